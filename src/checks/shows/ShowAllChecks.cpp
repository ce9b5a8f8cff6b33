// The show-all suite: the fixture (a home tank and a show tank of salt water, every show toy of the catalogue
// in the show tank, a marine specialist beside it), one whole show for every species that knows tricks, and the
// schedule words Never, Continuous, Frequent and Infrequent against the intervals of shows.cfg.
//
// The show tank's record lives in a map inside Shows that a refresh or a loaded game may rebuild, so the suite
// keeps only the tank's id and asks Shows for the record at every use; a record that is gone fails the line.

#include "checks/shows/ShowAllChecks.h"

#include "checks/CheckKit.h"
#include "checks/FenceRectangle.h"
#include "checks/HandOffSuites.h"
#include "checks/ShowChecks.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"
#include "zoo/Research.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// The show tank's tiles, one cell a tile, from tile (38, 26).
constexpr int kGridX = 38, kGridY = 26, kGridColumns = 24, kGridRows = 18;
// Where the specialist is hired and put back before each species: just east of the show tank.
constexpr float kSpecialistX = 63.5f, kSpecialistY = 28.5f;
// Research projects of this effect unlock a show trick.
constexpr int kTrickResearch = 6;

// One toy placed for the tricks: its catalogue name, whether its file sets chidebuilding, and the
// id of the placed object, by which speciesShow finds it again from a performer's showObject.
struct ShowToy {
    std::string name;
    bool hides = false;
    int object = -1;
};

// Cuts at the first slash, so "scenery/a/b.ai" becomes "a/b.ai"; a name without a slash comes back
// whole.
std::string shortName(const std::string& full) {
    const size_t slash = full.find('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// Runs the suite once against a world it refills itself. The order in run matters: buildFixture
// sets the tank and specialist ids that the later steps use, and speciesShows fills the list from
// which schedules takes its species. World and probe are held by reference, so both must outlive
// the run.
class ShowAllRun {
public:
    ShowAllRun(World& world, ResourceManager* resources, const std::string& outDir, const ShowAllProbe& duringShow)
        : world_(world), resources_(resources), duringShow_(duringShow), report_(outDir + "/show-all-checks.txt") {}

    // Answers 0 when no check failed and the report was written, otherwise 1. A fixture that
    // cannot be built ends the run early, after closing the report with the lines gathered so far.
    int run() {
        if (!buildFixture()) {
            report_.close();
            return 1;
        }
        speciesShows();
        schedules();
        report_.line("");
        const std::string end =
            std::to_string(report_.checks()) + " checks, " + std::to_string(report_.failures()) + " failures";
        report_.line(end);
        SDL_Log("[ShowAll] %d checks, %d failures", report_.checks(), report_.failures());
        // Closing comes after the summary line, and its result counts: a run without failures
        // whose report could not be written still answers 1.
        const bool closed = report_.close();
        if (!closed)
            SDL_Log("[ShowAll] the report could not be written");
        return report_.failures() == 0 && closed ? 0 : 1;
    }

private:
    // Hands the verdict back so a caller can stop when later steps depend on it.
    bool check(const std::string& text, bool ok) {
        report_.check(text, ok);
        SDL_Log("[ShowAll] %s %s", ok ? "PASS" : "FAIL", text.c_str());
        return ok;
    }
    void note(const std::string& text) { report_.line("     " + text); }

    // Twenty world steps make one second, so runSeconds(5) makes 100 steps; a fraction of a step
    // is dropped.
    void runSeconds(double seconds) {
        const int n = int(seconds * 20.0);
        for (int i = 0; i < n; ++i)
            showWorldStep(world_);
    }

    // The show tank's record as Shows holds it now; null when the tank has no show.
    Shows::TankShow* record() { return world_.shows.tank(show_); }

    // Sets every animal in the world to full happiness, and with rested also puts hunger and
    // energy to 0. The loops call it again after each second, because the world steps between may
    // change these values.
    void cheerAll(bool rested) {
        for (Animals::Member& m : world_.animals.members) {
            m.happiness = 100;
            if (rested) {
                m.hunger = 0;
                m.energy = 0;
            }
        }
    }

    // Finds the first free block of w by h cells, row by row from the north-west corner, and marks
    // it taken. On an empty grid a 2 by 1 block gets tile (38, 26) and a 3 by 1 block after it
    // gets (40, 26). When nothing fits it answers false and leaves x and y as they were.
    bool claimRoom(int w, int h, int& x, int& y) {
        for (int r = 0; r + h <= kGridRows; ++r)
            for (int c = 0; c + w <= kGridColumns; ++c) {
                bool free = true;
                for (int j = 0; j < h && free; ++j)
                    for (int i = 0; i < w && free; ++i)
                        free = !grid_[r + j][c + i];
                if (!free)
                    continue;
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i)
                        grid_[r + j][c + i] = true;
                x = kGridX + c;
                y = kGridY + r;
                return true;
            }
        return false;
    }

    // The pointer stays good for the species shows, since toys_ grows only in placeToys. Null
    // means the object is not one of the suite's toys.
    const ShowToy* findToy(int object) const {
        for (const ShowToy& t : toys_)
            if (t.object == object)
                return &t;
        return nullptr;
    }

    // Looks the object up by id at each use, because a pointer into the world's vector would not
    // survive the vector growing or shrinking. Null when no object has that id.
    PlacedObjects::Object* placed(int id) {
        for (PlacedObjects::Object& o : world_.objects.objects)
            if (o.id == id)
                return &o;
        return nullptr;
    }

    // Steps the world until the tank is idle, for at most 600 seconds. The state is tested before
    // each second, so an idle tank or a lost record costs no time.
    void finishShow() {
        for (int i = 0; i < 600; ++i) {
            const Shows::TankShow* s = record();
            if (!s || s->state == 0)
                return;
            runSeconds(1);
            cheerAll(true);
        }
    }

    // Takes out the first trick until removeTrick refuses. The tank is reused from species to
    // species, so this keeps one species' tricks out of the next one's count.
    void emptyScript() {
        // Bounded: a script never holds more than the shows' maximum length.
        for (int i = 0; i < 1000 && world_.shows.removeTrick(show_, 0); ++i) {
        }
    }

    // A fresh pair of the species in the home tank with the specialist back at its post; answers whether both
    // were adopted, their ids in a and b.
    bool freshPair(const std::string& full, int& a, int& b) {
        Animals& animals = world_.animals;
        // Drops the pair of the species before, so the world holds just the two animals adopted
        // here and ids kept from an earlier pair must not be used again.
        animals.clear();
        world_.staff.moveTo(specialist_, kSpecialistX, kSpecialistY);
        const int t = animals.typeIndex(full);
        // Both spots lie well inside the home tank, which covers tiles 38 to 53 across and 8 to 25
        // down.
        a = animals.adopt(t, false, 42.5f, 14.5f, &world_.map, &world_.fenceAnswers, false, -1);
        b = animals.adopt(t, true, 48.5f, 18.5f, &world_.map, &world_.fenceAnswers, false, -1);
        return a >= 0 && b >= 0;
    }

    bool buildFixture();
    void placeToys();
    void speciesShows();
    void speciesShow(const std::string& full);
    void schedules();

    World& world_;
    ResourceManager* resources_;
    const ShowAllProbe& duringShow_;
    CheckReport report_;
    // Indexed row first; true marks a tile claimed by a toy. Cell [0][0] is tile (kGridX, kGridY).
    bool grid_[kGridRows][kGridColumns] = {};
    std::vector<ShowToy> toys_;
    // Species whose pair was adopted and chosen, in the order tested. A species stays listed even
    // if its show fails later.
    std::vector<std::string> showSpecies_;
    int home_ = -1, show_ = -1, specialist_ = -1;
};

// Empties the world, builds and fills the two tanks, then adds toys and specialist. Answers false
// as soon as something is missing that the shows cannot do without.
bool ShowAllRun::buildFixture() {
    World& w = world_;
    w.shows.clear();
    w.animals.clear();
    w.staff.clear();
    w.guests.clear();
    // Marks the projects done directly, so that no visible trick is held back for want of research
    // when speciesShow asks for it.
    for (Research::Branch& branch : Research::instance().branches)
        for (Research::Category& category : branch.categories)
            for (ResearchProgram& program : category.programs)
                if (program.effect == kTrickResearch)
                    program.done = true;

    int tag = 900;
    auto named = [](const char* name) { return [name](int) { return std::string(name); }; };
    // The home tank's 18 rows from row 8 end where the show tank begins, at row 26, so the two lie
    // edge to edge. The show tank's numbers must stay equal to the kGrid constants, or claimRoom
    // would hand out tiles outside it.
    home_ = fenceRectangle(w, tag, 38, 8, 16, 18, w.fences.typeIndex("tankwal2"), named("Show home"));
    show_ = fenceRectangle(w, tag, 38, 26, 24, 18, w.fences.typeIndex("tankwal3"), named("Show tank"));
    check("home and show tanks built", home_ >= 0 && show_ >= 0 && home_ != show_);
    const Fences::Exhibit* h = home_ >= 0 ? w.fences.exhibit(home_) : nullptr;
    const Fences::Exhibit* s = show_ >= 0 ? w.fences.exhibit(show_) : nullptr;
    check("both are tanks", h && s && h->isTank && s->isTank);
    if (home_ < 0 || show_ < 0)
        return false;

    // The show tank goes first, up to the highest wall it allows, because the home tank is then
    // raised to match it. Each tank is filled after its walls have their final height.
    while (w.fences.canAdjustTankWalls(show_, 1))
        w.fences.adjustTankWalls(show_, 1);
    w.fences.fillTank(show_, true);
    // Raises the home tank one step at a time until its wall top reaches the show tank's or it can
    // go no higher. Both exhibits are looked up again each round, after the walls have changed.
    for (;;) {
        const Fences::Exhibit* home = w.fences.exhibit(home_);
        const Fences::Exhibit* showTank = w.fences.exhibit(show_);
        if (!home || !showTank || !(home->wallTop() < showTank->wallTop()) || !w.fences.canAdjustTankWalls(home_, 1))
            break;
        w.fences.adjustTankWalls(home_, 1);
    }
    w.fences.fillTank(home_, true);

    // The world runs for five seconds with the filled tanks before Shows is refreshed; the record
    // is asked for only after that.
    runSeconds(5);
    w.shows.refresh();
    if (!check("the show tank is a show", record() != nullptr))
        return false;

    placeToys();
    w.rebuildIndex();
    note(std::to_string(toys_.size()) + " show toys in the show tank");

    specialist_ = w.staff.hire(w.staff.typeIndex("staff/trainer.ai"), kSpecialistX, kSpecialistY, w.map, w.fences, 0);
    if (!check("marine specialist hired", specialist_ >= 0))
        return false;
    runSeconds(1);
    return true;
}

// Places one of each scenery item whose cshow is not 0, packing them through claimRoom. Without a
// catalogue or resources it places nothing.
void ShowAllRun::placeToys() {
    const ItemCatalog* catalog = ItemCatalog::instance();
    if (!catalog || !resources_)
        return;
    const std::string section = "characteristics/integers";
    for (const ItemCatalog::Item& item : catalog->items) {
        const std::string& name = item.file;
        if (name.rfind("scenery/", 0) != 0)
            continue;
        std::unique_ptr<IniReader> ini(resources_->getIniReader(name));
        if (!ini)
            continue;
        const int show = ini->getInt(section, "cshow", 0);
        const int px = ini->getInt(section, "cplacementfootprintx", 0);
        const int fx0 = ini->getInt(section, "cfootprintx", 2);
        const int py = ini->getInt(section, "cplacementfootprinty", 0);
        const int fy0 = ini->getInt(section, "cfootprinty", 2);
        const bool hides = ini->getInt(section, "chidebuilding", 0) != 0;
        ini.reset();
        if (show == 0)
            continue;
        // The larger of the two footprints counts, and two units make one tile, rounded up: a
        // footprint of 3 gives (3 + 1) / 2 = 2 tiles, and the default of 2 gives 1. A toy takes at
        // least one tile.
        const int fx = std::max(px, fx0), fy = std::max(py, fy0);
        const int w = std::max(1, (fx + 1) / 2), h = std::max(1, (fy + 1) / 2);
        int x = 0, y = 0;
        // A toy without room is a failed line, and the loop goes on, since a smaller one may still
        // fit.
        if (!claimRoom(w, h, x, y)) {
            check("room in the show tank for " + name, false);
            continue;
        }
        // The position is the middle of the claimed block: two tiles from x 38 give 39.0, one tile
        // gives 38.5.
        const bool added = world_.objects.add(name, float(x) + float(w) * 0.5f, float(y) + float(h) * 0.5f, 0);
        check("show toy placed: " + name, added);
        // The new toy's id is read from the end of the object list, which relies on add putting
        // the object last.
        if (added && !world_.objects.objects.empty())
            toys_.push_back({name, hides, world_.objects.objects.back().id});
    }
}

void ShowAllRun::speciesShows() {
    // The type list is read by index: the checks clear and adopt animals, never types.
    for (size_t i = 0; i < world_.animals.types.size(); ++i) {
        const std::string full = world_.animals.types[i].file;
        if (!world_.shows.tricksFor(full).empty())
            speciesShow(full);
    }
    note(std::to_string(showSpecies_.size()) + " show species");
    // Nothing to put on a show leaves nothing tested: that is a failure, not a pass.
    check("at least one species puts on a show", !showSpecies_.empty());
}

// Tests one species from adoption to the animals' return home. It fills the script with each
// visible trick that is available, starts the show, samples it once a second, and then judges the
// counters and what was seen. It returns early where the rest would have nothing to test.
void ShowAllRun::speciesShow(const std::string& full) {
    Shows& shows = world_.shows;
    Animals& animals = world_.animals;
    const std::string shortN = shortName(full);

    emptyScript();
    int a = -1, b = -1;
    const bool pair = freshPair(full, a, b);
    runSeconds(1);
    cheerAll(false);
    const bool chosen = shows.setSpecies(show_, full);
    // Returning here also keeps the species out of showSpecies_, so schedules cannot pick one that
    // failed to be adopted or chosen.
    if (!check(shortN + ": a pair adopted and chosen for the show", pair && chosen))
        return;
    showSpecies_.push_back(full);

    int n = 0;
    const std::vector<Shows::Trick> tricks = shows.tricksFor(full);
    for (const Shows::Trick& trick : tricks) {
        if (!trick.visible)
            continue;
        // An empty problem text means the trick can be done, and only then is it added. n counts
        // the tricks the script accepted, which the time limit and the expected totals below are
        // built on.
        const std::string problem = shows.trickProblem(show_, full, trick);
        const bool ok = problem.empty() && shows.addTrick(show_, trick.key);
        std::string text = shortN + " trick " + trick.key;
        if (trick.type == 1)
            text += " (toy " + std::to_string(trick.building) + ")";
        text += " available";
        if (!problem.empty())
            text += ": " + problem;
        if (check(text, ok))
            ++n;
    }
    if (n == 0)
        return;

    // The record's counters run on from show to show, so their values before the start are kept
    // and later compared by difference: with 3 shows completed before, this one must bring the
    // count to 4.
    const Shows::TankShow* before = record();
    const int keptCompleted = before ? before->completed : 0;
    const int keptTricks = before ? before->tricks : 0;
    const int keptSkipped = before ? before->skipped : 0;
    std::string reason;
    const bool started = shows.start(show_, reason);
    if (!check(shortN + ": show of " + std::to_string(n) + " tricks starts" + (started ? "" : " (" + reason + ")"),
               started))
        return;

    // Once set, these flags stay set, so a fault seen in a single second fails the check after the
    // loop. The name kept is that of the last toy at fault.
    bool positionWrong = false, hidingWrong = false;
    std::string positionName, hidingName;
    std::set<std::string> trickAnimations;
    std::map<int, int> lastObject;
    // Sixty seconds for each trick and 640 besides: a show of 5 tricks may take up to 940 seconds
    // before the loop gives up.
    const int limit = n * 60 + 640;
    int step = 0;
    bool gone = false;
    for (int s = 0; s < limit; ++s) {
        step = s;
        runSeconds(1);
        cheerAll(false);
        // The probe is optional. It sees the world after the second has run and before the suite
        // takes its own sample.
        if (duringShow_)
            duringShow_(world_, full, s);
        const Shows::TankShow* rec = record();
        // A record that is gone, or one that shows another species, is no longer this show.
        if (!rec || rec->species != full) {
            gone = true;
            break;
        }
        for (const Shows::Performer& p : rec->performers) {
            const Animals::Member* m = animals.member(p.animal);
            if (!m)
                continue;
            if (m->performing)
                trickAnimations.insert(m->animation);
            const int cur = p.showObject;
            auto last = lastObject.find(p.animal);
            // True in the first sampled second on a new toy. Going from -1 to 17 is a taking, and
            // staying on 17 is not. The value is stored before the early continue below, so
            // leaving 17 and coming back to it counts as taking it again.
            const bool taking = cur >= 0 && (last == lastObject.end() ? 0 : last->second) != cur;
            lastObject[p.animal] = cur;
            if (cur < 0)
                continue;
            const PlacedObjects::Object* o = placed(cur);
            const ShowToy* toy = findToy(cur);
            if (!o || !toy)
                continue;
            // Facing counts eighths of a turn, and the matching direction is (sin, -cos): facing 0
            // gives (0, -1) and facing 2 gives (1, 0). The animal must stand on the toy's position
            // and look that way, each within 0.01.
            const float angle = float(o->facing) * 3.1415927f * 0.25f;
            if (std::hypot(m->x - o->x, m->y - o->y) > 0.01f ||
                std::hypot(m->facingX - std::sin(angle), m->facingY + std::cos(angle)) > 0.01f) {
                positionWrong = true;
                positionName = toy->name;
            }
            // A toy that does not hide is tested in every second it is in use. One that does is
            // tested only in the second it is taken, so its showing again later in the trick is no
            // failure.
            if ((!toy->hides && o->hidden) || (toy->hides && taking && !o->hidden)) {
                hidingWrong = true;
                hidingName = toy->name;
            }
        }
        // Ends the loop only when the completed count has risen and the tank is idle again; the
        // checks below need both.
        if (rec->completed > keptCompleted && rec->state == 0)
            break;
    }
    const Shows::TankShow* rec = record();
    if (gone)
        note(shortN + ": the show tank's show record was rebuilt or removed during the show");
    // A phase of -1 stands for a missing record.
    note(shortN + ": loop ended at step " + std::to_string(step) + " phase " + std::to_string(rec ? rec->state : -1));
    check(shortN + ": the show completes", rec && rec->completed == keptCompleted + 1 && rec->state == 0);
    // Each performance by each animal counts, so 5 tricks done by the pair must add 10 to the
    // record's tricks.
    const int d = rec ? rec->tricks - keptTricks : 0;
    const int k = rec ? rec->skipped - keptSkipped : 0;
    check(shortN + ": every trick performed by both (" + std::to_string(d) + " of " + std::to_string(2 * n) + ", " +
              std::to_string(k) + " skipped)",
          rec && d == 2 * n && k == 0);
    check(shortN + ": on its toy, facing as it does, while using it" +
              (positionWrong ? " (" + positionName + ")" : std::string()),
          !positionWrong);
    check(shortN + ": a toy hidden as the trick takes it if cHideBuilding, never if not" +
              (hidingWrong ? " (" + hidingName + ")" : std::string()),
          !hidingWrong);
    // Looks at every toy in the tank, not just those used in this show; a toy whose object is gone
    // is passed over.
    bool leftHidden = false;
    for (const ShowToy& toy : toys_)
        if (const PlacedObjects::Object* o = placed(toy.object); o && o->hidden)
            leftHidden = true;
    check(shortN + ": no toy left hidden after", !leftHidden);
    const Animals::Member* ma = animals.member(a);
    const Animals::Member* mb = animals.member(b);
    check(shortN + ": both back home",
          ma && mb && ma->exhibit == home_ && mb->exhibit == home_ && !ma->crated && !mb->crated);
    std::string seen = shortN + ": " + std::to_string(trickAnimations.size()) + " trick animations seen:";
    for (const std::string& name : trickAnimations)
        seen += " " + name;
    note(seen);
}

// Tests the timing with the first species that could be put on, since the intervals belong to the
// tank's schedule. First comes Never, then the three intervals in turn, each beginning from an
// idle tank.
void ShowAllRun::schedules() {
    if (showSpecies_.empty())
        return;
    Shows& shows = world_.shows;
    const std::string full = showSpecies_.front();
    emptyScript();
    int a = -1, b = -1;
    freshPair(full, a, b);
    runSeconds(1);
    shows.setSpecies(show_, full);
    const std::vector<Shows::Trick> tricks = shows.tricksFor(full);
    // One trick is enough for a show to start. Those of type 1, which use a toy, are passed over.
    for (const Shows::Trick& trick : tricks)
        if (trick.visible && trick.type == 0 && shows.trickProblem(show_, full, trick).empty()) {
            shows.addTrick(show_, trick.key);
            break;
        }

    // Frequency -1 is Never. A show already under way may still finish, so the tank is brought to
    // rest before the watch begins.
    shows.setFrequency(show_, -1);
    finishShow();
    {
        const Shows::TankShow* s = record();
        const int kept = s ? s->completed : 0;
        bool seen = false;
        for (int i = 0; i < 200 && !seen; ++i) {
            runSeconds(1);
            s = record();
            // The completed count is compared too, which catches a show that began and ended
            // between two samples. A lost record also counts as seen, so it fails the check
            // instead of passing as quiet.
            seen = !s || s->state != 0 || s->completed != kept;
        }
        check("Never: no show starts in 200 seconds", !seen);
    }

    const char* const names[] = {"Continuous", "Frequent", "Infrequent"};
    // The position in this list is the value given to setFrequency, so names and intervals must
    // keep the same order: 0, 1, 2.
    const int intervals[] = {shows.continuousShowInterval, shows.frequentShowInterval, shows.infrequentShowInterval};
    for (int f = 0; f < 3; ++f) {
        shows.setFrequency(show_, f);
        finishShow();
        const int interval = intervals[f];
        int start = -1, k = 0;
        bool running = false;
        std::string log, lastStatus;
        // Waits up to 300 seconds past the interval, so a show that falls due on time still has
        // room to begin. After the loop, k is the number of seconds run.
        for (k = 0; k < interval + 300 && !running; ++k) {
            runSeconds(1);
            cheerAll(true);
            const Shows::TankShow* s = record();
            const std::string status = s ? s->status : std::string();
            running = s && s->state != 0;
            // Notes the first second in which the tank is no longer waiting, either because a show
            // runs or because the status text has changed. This is the moment the show falls due,
            // which can come before it starts.
            if (start == -1 && (running || status.rfind("Waiting for next show", 0) != 0))
                start = k + 1;
            // Logs the status only when it changes, which keeps a long wait to a few entries in
            // the note.
            if (status != lastStatus) {
                log += " | " + std::to_string(k) + "s " + status;
                lastStatus = status;
            }
        }
        note(std::string(names[f]) + " waiting:" + log);
        cheerAll(false);
        const std::string when = start == -1 ? "never" : std::to_string(start) + " s";
        // Allows six seconds either way: with an interval of 60, a start noted at 54 to 66 passes.
        // A show that never fell due leaves start at -1 and fails.
        check(std::string(names[f]) + ": the next show falls due " + std::to_string(interval) +
                  " seconds after the last (" + when + ")",
              start >= 0 && std::abs(start - interval) <= 6);
        check(std::string(names[f]) + ": and a show starts" + (running ? " (" + std::to_string(k) + " s)" : ""),
              running);
        // Lets this show end before the next frequency is set, so its wait is not measured from
        // the middle of a show.
        finishShow();
    }
}

} // namespace

int runShowAllSuite(World& world, ResourceManager* resources, const std::string& outDir,
                    const ShowAllProbe& duringShow) {
    // Declared before the run, so the guard is held until the run has returned its result.
    PausedFlagGuard paused(world);
    return ShowAllRun(world, resources, outDir, duringShow).run();
}

// Entry point with the wider parameter list; it uses neither the screen nor the simulation and
// leaves the probe at its default.
int runShowAllChecks(World& world, UiGameScreen&, ZooSim&, ResourceManager* resources, const std::string& outDir) {
    return runShowAllSuite(world, resources, outDir);
}

} // namespace kx1
