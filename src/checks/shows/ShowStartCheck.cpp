// The show start check: a show tank joined to a home tank on a blank map, an orca and a marine specialist, and
// the show state driven through its start rules (species, tricks, a show toy, the specialist's assignment, the
// busy reason, the Never and Continuous schedules, a save and restore of the show state, one continuous show and
// a show started from a specialist of the home tank). It leaves a filter and a held whale shark to look at.

#include "checks/ShowChecks.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kx1 {

// Runs the world by hand in fixed steps of 0.05 s and judges the show rules by reading the show,
// staff and animal records between steps. The scenario is one chain: each block works on the
// tanks, orca, specialist and schedule that earlier blocks left behind, so blocks cannot be
// reordered or dropped on their own. Records are looked up again by id after updates instead of
// being kept. A failed set-up step returns early with the lines written so far.
void showWorldStep(World& world) {
    world.update(SDL_GetKeyboardState(nullptr), 0.05f, -1.0f);
}

// Rounds up to whole steps of a twentieth of a second: 0.1 s gives 2 steps, 1.0 s gives 20, and
// zero or less gives none. Comparing as float keeps a product a hair above a whole number in
// double from costing an extra step.
int advanceWorld(World& world, double seconds) {
    int steps = 0;
    while (float(steps) < float(seconds * 20.0)) {
        showWorldStep(world);
        ++steps;
    }
    return steps;
}

// The old flag is stored by the initializer list before the body clears it; the other way round
// the destructor would put back false. The world must outlive the guard.
PausedFlagGuard::PausedFlagGuard(World& world) : world_(world), saved_(world.paused) {
    world.paused = false;
}

PausedFlagGuard::~PausedFlagGuard() {
    world_.paused = saved_;
}

// Hands the verdict back so that a caller can stop when a later step depends on it. The log line
// is written only with a prefix; this check passes none and relies on the text alone.
bool ShowCheckReport::record(bool ok, const std::string& text) {
    ++total;
    if (ok)
        ++passed;
    out << (ok ? "PASS " : "FAIL ") << text << '\n';
    if (prefix)
        SDL_Log("%s %s %s", prefix, ok ? "PASS" : "FAIL", text.c_str());
    return ok;
}

namespace {

// Lays the rectangle's pieces with four tags from the next one (north, south, west, east rows) and answers the
// exhibit holding its first corner tile; each area it closed is named "Show regression".
struct TankBuilder {
    World& world;
    // Moves on by four per rectangle: the first tank uses 800 to 803, the second 804 to 807.
    int nextTag = 800;

    // The far rows sit on the edges at y + height and x + width. For build(42, 24, 10, 10) that
    // means rows at y 24 and 34 and columns at x 42 and 52, 40 pieces in total.
    int build(int x, int y, int width, int height, int fenceType) {
        Fences& fences = world.fences;
        const int t = nextTag;
        nextTag += 4;
        for (int i = x; i < x + width; ++i) {
            fences.place({1, i, y}, fenceType, t, world.map);
            fences.place({1, i, y + height}, fenceType, t + 1, world.map);
        }
        for (int j = y; j < y + height; ++j) {
            fences.place({0, x, j}, fenceType, t + 2, world.map);
            fences.place({0, x + width, j}, fenceType, t + 3, world.map);
        }
        std::vector<int> fresh;
        fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
        for (int id : fresh)
            fences.finishExhibit(id, "Show regression", world.map);
        return fences.exhibitAt(x, y);
    }
};

float wallTop(const Fences::Exhibit& e) {
    return float(e.floorHeight + e.wallHeight);
}

void stepMany(World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        showWorldStep(world);
}

} // namespace

// Needs a map without exhibits and answers the refusal text before anything is changed. After that
// it clears the world's shows, animals, staff and guests, which are not put back.
std::string showStartCheck(World& world) {
    Fences& fences = world.fences;
    if (!fences.exhibits.empty())
        return kShowNeedsBlankMap;
    PausedFlagGuard paused(world);
    ShowCheckReport report(nullptr);
    Shows& shows = world.shows;
    Animals& animals = world.animals;
    Staff& staff = world.staff;
    shows.clear();
    animals.clear();
    staff.clear();
    world.guests.clear();

    TankBuilder builder{world};
    const int showTank = builder.build(42, 24, 10, 10, fences.typeIndex("tankwal3"));
    // The home tank spans x 28 to 42, so its east column falls on the show tank's west edges at x
    // 42. That shared wall is what links the two tanks.
    const int homeTank = builder.build(28, 24, 14, 14, fences.typeIndex("tankwal2"));
    if (!report.record(showTank >= 0 && homeTank >= 0 && showTank != homeTank, "linked show and home tanks created"))
        return report.text();

    // Raises each tank until its wall top reaches the home floor plus 10, or until no further
    // raise is allowed. Both tanks are measured from the home floor, so they aim at one common
    // height. The exhibits are fetched again on each pass, after the previous adjustment.
    for (int tank : {showTank, homeTank}) {
        for (;;) {
            const Fences::Exhibit* e = fences.exhibit(tank);
            const Fences::Exhibit* home = fences.exhibit(homeTank);
            if (!e || !home || !(wallTop(*e) < float(home->floorHeight + 10)) || !fences.canAdjustTankWalls(tank, 1))
                break;
            fences.adjustTankWalls(tank, 1);
        }
    }
    stepMany(world, 100);
    shows.refresh();

    // The orca starts inside the home tank, while the specialist is hired at x 54.5, just outside
    // the show tank's east wall at x 52.
    const int orca = animals.adopt(animals.typeIndex("animals/orca.ai"), false, 34.5f, 31.5f, &world.map,
                                   &world.fenceAnswers, false, -1);
    const int specialist = staff.hire(staff.typeIndex("staff/trainer.ai"), 54.5f, 24.5f, world.map, fences, 0);
    if (!report.record(orca >= 0 && specialist >= 0, "performer and specialist placed"))
        return report.text();
    advanceWorld(world, 0.1);

    report.record(shows.setSpecies(showTank, "animals/orca.ai"), "performer species selected");
    report.record(shows.addTrick(showTank, "finswim"), "plain trick added");
    report.record(world.objects.add("scenery/toys/orcaball.ai", 47.5f, 29.5f, 0), "show object placed");
    world.rebuildIndex();
    bool toy = false;
    // An empty problem text counts as permission, so the trick has to be both offered for the
    // species and accepted with the ball lying in the show tank.
    for (const Shows::Trick& t : shows.tricksFor("animals/orca.ai"))
        if (t.key == "ballplay" && shows.trickProblem(showTank, "animals/orca.ai", t).empty())
            toy = true;
    report.record(toy, "placed show toy recognized by its name id");
    report.record(staff.assign(specialist, showTank, fences) == 0, "specialist assigned to show tank");
    auto idle = [&]() -> Staff::Member* {
        Staff::Member* m = staff.member(specialist);
        if (m) {
            m->task = Staff::None;
            m->idleTime = m->workCheck = 100000.0f;
            m->climbing = false;
        }
        return m;
    };
    idle();
    // The lines below use the tank's show record directly, so a missing one has to end the check
    // here.
    if (!shows.tank(showTank))
        return report.text();

    // Continuous and due at once, while the only specialist is at work in the home tank.
    shows.setFrequency(showTank, 0);
    shows.tank(showTank)->clock = float(shows.continuousShowInterval);
    if (Staff::Member* m = staff.member(specialist)) {
        m->task = Staff::Visit;
        m->tank = homeTank;
        m->visitExhibit = homeTank;
        m->target = homeTank;
    }
    // Only the shows are updated, not the world, so the staff update gets no chance to change the
    // task set by hand above.
    shows.update(0.1f);
    {
        const Shows::TankShow* s = shows.tank(showTank);
        report.record(s && s->state == 0 && s->status.find("busy") != std::string::npos,
                      "automatic start exposes busy specialist reason");
    }

    // Takes back the pretended visit; otherwise the specialist would still count as busy when the
    // continuous show is due further down.
    if (Staff::Member* m = staff.member(specialist)) {
        m->task = Staff::None;
        m->tank = -1;
        m->visitExhibit = -1;
        m->target = -1;
        m->route.clear();
        m->routeIndex = 0;
    }
    {
        // The clocks are compared exactly because the value has to stay untouched, even over 200
        // s. The -1 only stands for a missing tank, which the check on s rejects anyway.
        const float clock = shows.tank(showTank) ? shows.tank(showTank)->clock : -1.0f;
        const bool set = shows.setFrequency(showTank, -1);
        shows.update(200.0f);
        const Shows::TankShow* s = shows.tank(showTank);
        report.record(set && s && s->frequency == -1 && s->state == 0 && s->clock == clock,
                      "Never disables scheduled starts without advancing their clock");
    }
    {
        const bool read = shows.read(shows.write(true));
        const Shows::TankShow* s = shows.tank(showTank);
        report.record(read && s && s->frequency == -1, "Never schedule survives show-state restore");
    }
    {
        // Goes back from Never to continuous, which the long run below also needs. The zero-time
        // update stands for a paused game.
        shows.setFrequency(showTank, 0);
        const float clock = shows.tank(showTank) ? shows.tank(showTank)->clock : -1.0f;
        shows.update(0.0f);
        const Shows::TankShow* s = shows.tank(showTank);
        report.record(s && s->clock == clock, "paused continuous schedule does not advance");
    }
    bool gathering = false, performing = false;
    // Gives the show at most 240 simulated seconds, so one that never finishes fails instead of
    // hanging. The two flags latch because the state moves on from gathering (1) to performing (2)
    // and back to 0 before the loop ends.
    for (int pass = 0; pass < 240; ++pass) {
        const Shows::TankShow* s = shows.tank(showTank);
        if (s && s->completed >= 1 && s->state == 0)
            break;
        advanceWorld(world, 1.0);
        s = shows.tank(showTank);
        gathering = gathering || (s && s->state == 1);
        performing = performing || (s && s->state == 2);
    }
    report.record(gathering, "continuous mode starts with show-tank-only assignment");
    report.record(performing, "continuous show reaches performance");
    {
        const Shows::TankShow* s = shows.tank(showTank);
        const Animals::Member* a = animals.member(orca);
        report.record(s && s->completed >= 1 && a && a->exhibit == homeTank && !a->crated,
                      "continuous show completes and returns performer home");
    }
    report.out << shows.describe();

    shows.cancel(showTank, "regression reset");
    if (Staff::Member* m = staff.member(specialist)) {
        // Drops the show tank from the specialist's assignments, so that the start below can rest
        // only on the home tank.
        m->exhibits.clear();
        m->showTank = -1;
        m->climbing = false;
        m->task = Staff::None;
        m->route.clear();
        m->routeIndex = 0;
        m->elevation = 0;
        m->idleTime = m->workCheck = 100000.0f;
    }
    report.record(staff.assign(specialist, homeTank, fences) == 0, "specialist assigned to home tank");
    if (Shows::TankShow* s = shows.tank(showTank))
        s->clock = 0;
    std::string reason;
    report.record(shows.start(showTank, reason), "home-tank assignment also starts a show");
    report.out << "Start reason: " << reason << '\n';
    shows.cancel(showTank, "regression finished");

    if (fences.filterTypes.count("scenery/other/filter1.ai"))
        fences.defaultFilterPath = "scenery/other/filter1.ai";
    bool filter = false;
    // Tries tiles in a margin around the home tank, row by row, and stops both loops at the first
    // success. Column 43 already reaches into the show tank, hence the comparison of inTank with
    // the home tank.
    for (int y = 20; y <= 41 && !filter; ++y)
        for (int x = 20; x <= 43 && !filter; ++x) {
            int inTank = -1;
            if (fences.filterFits(x, y, world.map, &inTank) == 0 && inTank == homeTank &&
                fences.placeFilter(x, y, world.map)) {
                filter = true;
                report.out << "Filter at " << x << "," << y << '\n';
            }
        }
    report.record(filter, "outside tank filter placed for render inspection");

    const int shark = animals.adopt(animals.typeIndex("animals/whleshrk.ai"), false, 35.5f, 31.5f, &world.map,
                                    &world.fenceAnswers, true, -1);
    report.record(shark >= 0, "large swimmer available for wall inspection");
    if (Animals::Member* a = animals.member(shark)) {
        // Puts the shark 1.2 tiles from the home tank's north wall at y 24, facing it, and 2.2
        // tiles from the west wall at x 28.
        a->x = 30.2f;
        a->y = 25.2f;
        a->facingX = 0;
        a->facingY = -1;
        const Fences::Exhibit* home = fences.exhibit(homeTank);
        // Half the water depth less 2, never below 0: a depth of 10 gives 3, a depth of 4 or less
        // gives 0. Height and target are set alike so that there is no difference left to swim.
        const float depth = std::max(0.0f, float(home ? Fences::waterDepth(*home) / 2 : 0) - 2.0f);
        a->height = a->targetHeight = depth;
        animals.hold(shark, "subswim", 300.0f);
    }

    world.rebuildIndex();
    world.centerOn(35.0f, 31.0f);
    report.out << report.passed << "/" << report.total << " show-start checks passed\n";
    return report.text();
}

} // namespace kx1
