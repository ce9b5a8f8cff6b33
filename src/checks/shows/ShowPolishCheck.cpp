// The show polish check: on the show start check's two tanks, the show gating stage, an orca show before a full
// grandstand with the specialist climbing onto the platform and down again and a save round trip in every new
// phase, then a dolphin show and the shows of four more species that a roaming specialist takes on by itself.

#include "checks/shows/ShowPolishParts.h"
#include "world/World.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

constexpr int kShowTank = 1;
constexpr int kHomeTank = 2;
const char* const kOtherSpecies[] = {"animals/gwshark.ai", "animals/jellyfsh.ai", "animals/sealion.ai",
                                     "animals/seaotter.ai"};

struct PolishRun {
    PolishRun(World& w, ResourceManager* rm, bool d) : world(w), resources(rm), demo(d), report(nullptr) {}

    World& world;
    ResourceManager* resources;
    bool demo;
    ShowCheckReport report;
    int showTank = kShowTank;
    int specialist = -1;
    int stand = -1;
    Shows::TankShow* tankShow = nullptr;
    Staff::Member* specialistMember = nullptr;

    // Every animal content, so that hunger or tiredness never takes a performer out of a show.
    void keepContent() {
        for (Animals::Member& a : world.animals.members) {
            a.happiness = 100;
            a.pending = 0;
            a.hunger = 0;
            a.energy = 0;
        }
    }
    int seated() const {
        int n = 0;
        for (const Guests::Guest& g : world.guests.guests)
            n += g.showTank == kShowTank && g.seat >= 0 ? 1 : 0;
        return n;
    }
    // The species' plain tricks that the show tank can hold, in file order.
    void addPlainProgram(const std::string& species) {
        Shows& shows = world.shows;
        const std::vector<Shows::Trick> tricks = shows.tricksFor(species);
        for (const Shows::Trick& t : tricks)
            if (t.visible && t.type == 0 && shows.trickProblem(kShowTank, species, t).empty())
                shows.addTrick(kShowTank, t.key);
    }
    int adoptPair(const std::string& species, bool force) {
        const int type = world.animals.typeIndex(species);
        int adopted = 0;
        for (const auto& [female, x] : {std::pair{false, 34.5f}, std::pair{true, 36.5f}}) {
            const int id = world.animals.adopt(type, female, x, 31.5f, &world.map, &world.fenceAnswers, force, -1);
            (female ? second : first) = id;
            adopted += id >= 0 ? 1 : 0;
        }
        return adopted;
    }
    bool bothHome() const {
        for (int id : {first, second}) {
            const Animals::Member* a = world.animals.member(id);
            if (!a || a->exhibit != kHomeTank || a->crated)
                return false;
        }
        return true;
    }
    const PlacedObjects::Object* standObject() const {
        for (const PlacedObjects::Object& o : world.objects.objects)
            if (o.id == stand)
                return &o;
        return nullptr;
    }
    int first = -1, second = -1;
};

// The seats of the stand stay inside its footprint in every facing, twelve different places each.
bool seatsInsideFootprint(PolishRun& run, PlacedObjects::Object& stand) {
    bool all = true;
    for (int facing : {0, 2, 4, 6}) {
        stand.facing = facing;
        std::set<std::pair<long, long>> places;
        bool good = true;
        const float limitX = facing == 2 || facing == 6 ? 2.0f : 0.5f;
        const float limitY = facing == 2 || facing == 6 ? 0.5f : 2.0f;
        for (int seat = 0; seat < 12; ++seat) {
            Guests::Guest g;
            const bool taken = run.world.guests.takeSeat(g, stand, seat);
            good = good && taken && g.heightOffset >= 0 && g.heightOffset < 4.0f && std::fabs(g.x - stand.x) < limitX &&
                   std::fabs(g.y - stand.y) < limitY;
            places.insert({std::lround(double(g.x) * 1000.0), std::lround(double(g.y) * 1000.0)});
        }
        all = all && good && places.size() == 12;
    }
    stand.facing = 6;
    return all;
}

// The seats, projected in each of the four views, that fall on the stand's drawn frame.
int seatsOnArtwork(PolishRun& run, const PlacedObjects::Object& stand) {
    World& world = run.world;
    WorldRenderer& view = world.renderer;
    int count = 0;
    for (int turn = 0; turn < 4; ++turn) {
        const double a = double(stand.facing) * M_PI * 0.25;
        const int direction = view.facing(float(std::sin(a)), float(-std::cos(a)));
        const WorldRenderer::Screen at = view.worldToScreen(stand.x, stand.y, 0);
        float left = 0, top = 0, right = 0, bottom = 0;
        if (stand.idleArt &&
            stand.idleArt->frameBounds(at.x, at.y, CompassDirection(direction), &left, &top, &right, &bottom))
            for (int seat = 0; seat < 12; ++seat) {
                Guests::Guest g;
                if (!world.guests.takeSeat(g, stand, seat))
                    continue;
                const WorldRenderer::Screen s =
                    view.worldToScreen(g.x, g.y, world.guests.groundHeight(g.x, g.y) + g.heightOffset);
                count += left <= s.x && s.x < right && top <= s.y && s.y < bottom ? 1 : 0;
            }
        view.rotate(1);
    }
    return count;
}

// Twelve guests at the stand's first door, each already bound for its show as a guest who picked it would be.
void seatAudience(PolishRun& run, const std::pair<int, int>& door) {
    Guests& guests = run.world.guests;
    int index = -1;
    for (size_t i = 0; i < run.world.objects.objects.size(); ++i)
        if (run.world.objects.objects[i].id == run.stand)
            index = int(i);
    for (int i = 0; i < 12; ++i) {
        const size_t before = guests.guests.size();
        guests.admit(0);
        if (guests.guests.size() == before)
            continue;
        Guests::Guest& g = guests.guests.back();
        if (size_t(i % 4) < guests.types.size())
            g.type = i % 4;
        g.x = g.returnX = float(door.first) + 0.5f;
        g.y = g.returnY = float(door.second) + 0.5f;
        g.showTank = kShowTank;
        g.exhibit = kShowTank;
        g.grandstand = run.stand;
        g.building = index;
        g.seat = -1;
        g.errand = "show";
        g.state = 1;
        g.hunger = g.thirst = g.bathroom = g.tired = 0;
        g.justDone = false;
        g.route.clear();
        g.routeIndex = 0;
    }
}

struct OrcaShow {
    bool climbedUp = false, climbedDown = false, performed = false, onPlatform = false, twelve = false,
         restored = false, demoStopped = false;
};

void runOrcaShow(PolishRun& run, ShowSaveContext& context, OrcaShow& seen) {
    World& world = run.world;
    Shows& shows = world.shows;
    std::set<int> phases;
    for (int step = 0; step < 6000; ++step) {
        if (const Shows::TankShow* s = shows.tank(kShowTank); s && s->completed != 0 && s->state == 0)
            break;
        run.keepContent();
        showWorldStep(world);
        if (const Staff::Member* m = world.staff.member(run.specialist); m && m->climbing)
            (m->climbReverse ? seen.climbedDown : seen.climbedUp) = true;
        const Shows::TankShow* s = shows.tank(kShowTank);
        const int phase = s ? s->state : 0;
        if (!run.demo && phase != 0 && phases.insert(phase).second)
            showSaveRoundTrip(context, "orca phase " + std::to_string(phase));
        if (phase != 2)
            continue;
        seen.performed = true;
        const Fences::Exhibit* tank = world.fences.exhibit(kShowTank);
        if (const Staff::Member* m = world.staff.member(run.specialist); m && tank)
            seen.onPlatform =
                seen.onPlatform || (std::hypot(m->x - m->gateInX, m->y - m->gateInY) < 0.01f &&
                                    std::fabs(world.staff.height(*m, world.map) - (tank->wallTop() - 0.5f)) < 0.01f);
        const int sitting = run.seated();
        seen.twelve = seen.twelve || sitting == 12;
        if (!seen.restored && sitting == 12) {
            seen.restored = true;
            const bool read = shows.read(shows.write(true));
            run.tankShow = shows.tank(kShowTank);
            run.specialistMember = world.staff.member(run.specialist);
            const Staff::Member* m = run.specialistMember;
            run.report.record(read && run.seated() == 12 && m && m->visitPhase == 2 &&
                                  std::fabs(m->x - m->gateInX) < 0.01f && std::fabs(m->y - m->gateInY) < 0.01f,
                              "active-show restore retains twelve seated guests and platform specialist");
        }
        if (run.demo && sitting == 12) {
            world.centerOn(48.0f, 29.0f);
            run.report.out << "DEMO paused during performance with twelve seated guests\n";
            seen.demoStopped = true;
            break;
        }
    }
}

// A show of the species in the show tank that the roaming specialist takes by itself; answers whether phase 2
// was seen, and fills the counts before and after.
struct SpeciesShow {
    int completed = 0, tricks = 0, skipped = 0, expected = 0;
    bool performed = false;
};

SpeciesShow runSpeciesShow(PolishRun& run, ShowSaveContext* context, int steps, const std::string& label) {
    World& world = run.world;
    Shows& shows = world.shows;
    SpeciesShow show;
    Shows::TankShow* s = shows.tank(kShowTank);
    if (!s)
        return show;
    show.completed = s->completed;
    show.tricks = s->tricks;
    show.skipped = s->skipped;
    show.expected = 2 * int(s->script.size());
    s->clock = float(shows.continuousShowInterval);
    std::set<int> phases;
    for (int step = 0; step < steps; ++step) {
        s = shows.tank(kShowTank);
        if (s && s->completed != show.completed && s->state == 0)
            break;
        run.keepContent();
        showWorldStep(world);
        s = shows.tank(kShowTank);
        const int phase = s ? s->state : 0;
        show.performed = show.performed || phase == 2;
        if (context && phase != 0 && phases.insert(phase).second)
            showSaveRoundTrip(*context, label + std::to_string(phase));
    }
    return show;
}

void roam(PolishRun& run) {
    if (Staff::Member* m = run.world.staff.member(run.specialist))
        m->exhibits.clear();
}

bool roaming(const PolishRun& run) {
    const Staff::Member* m = run.world.staff.member(run.specialist);
    return m && m->exhibits.empty();
}

void laterShows(PolishRun& run, ShowSaveContext& context) {
    World& world = run.world;
    Shows& shows = world.shows;
    world.animals.clear();
    world.guests.clear();
    roam(run);
    run.adoptPair("animals/dolphin.ai", false);
    shows.setSpecies(kShowTank, "animals/dolphin.ai");
    run.addPlainProgram("animals/dolphin.ai");
    const SpeciesShow dolphins = runSpeciesShow(run, &context, 8000, "dolphin phase ");
    const Shows::TankShow* s = shows.tank(kShowTank);
    run.report.record(dolphins.performed && roaming(run),
                      "roaming specialist automatically takes the scheduled dolphin show");
    run.report.record(dolphins.performed && dolphins.expected > 0 && s &&
                          s->tricks - dolphins.tricks == dolphins.expected && s->skipped == dolphins.skipped,
                      "dolphins perform their available plain-trick program");
    run.report.record(s && s->completed == dolphins.completed + 1 && s->state == 0 && run.bothHome(),
                      "dolphin show completes and returns both animals home");

    for (const char* species : kOtherSpecies) {
        world.animals.clear();
        world.guests.clear();
        world.piles.clear();
        roam(run);
        const int adopted = run.adoptPair(species, true);
        const bool chosen = shows.setSpecies(kShowTank, species);
        run.addPlainProgram(species);
        const SpeciesShow show = runSpeciesShow(run, nullptr, 12000, "");
        s = shows.tank(kShowTank);
        const std::string name = species;
        run.report.record(chosen && adopted == 2 && show.expected >= 1 && show.performed && s &&
                              s->tricks - show.tricks == show.expected && s->skipped == show.skipped,
                          name + " automatically performs its plain-trick program");
        run.report.record(s && s->completed == show.completed + 1 && s->state == 0 && run.bothHome(),
                          name + " completes and returns both adults home");
        run.report.out << name << ' ' << shows.describe();
    }
}

} // namespace

std::string showPolishCheck(World& world, ResourceManager* resources, bool demo) {
    if (!world.fences.exhibits.empty())
        return kShowNeedsBlankMap;
    PolishRun run(world, resources, demo);
    run.report.out << showStartCheck(world);
    if (!world.fences.exhibit(kShowTank) || !world.fences.exhibit(kHomeTank))
        return run.report.text();

    PausedFlagGuard paused(world);
    Shows& shows = world.shows;
    Staff& staff = world.staff;
    shows.cancel(kShowTank, "Polish fixture");
    world.animals.clear();
    staff.clear();
    world.guests.clear();
    shows.clear();
    shows.refresh();

    showGatingChecks(world, run.report);

    run.adoptPair("animals/orca.ai", false);
    run.specialist = staff.hire(staff.typeIndex("staff/trainer.ai"), 54.5f, 24.5f, world.map, world.fences, 0);
    advanceWorld(world, 0.1);
    run.report.record(staff.assign(run.specialist, kShowTank, world.fences) == 0, "show specialist assigned");
    if (Staff::Member* m = staff.member(run.specialist))
        m->idleTime = m->workCheck = 100000.0f;

    // The stand is the object this add appended; a failed add leaves no stand to seat anyone on.
    const size_t objectsBefore = world.objects.objects.size();
    const bool placed = world.objects.add("scenery/building/gstand.ai", 55.5f, 29.5f, 6) &&
                        world.objects.objects.size() > objectsBefore;
    run.report.record(placed, "grandstand available");
    if (placed)
        run.stand = world.objects.objects.back().id;
    PlacedObjects::Object* stand = const_cast<PlacedObjects::Object*>(run.standObject());
    run.report.record(stand && seatsInsideFootprint(run, *stand),
                      "all twelve seats stay inside the rotated stand footprint");
    run.report.record(stand && seatsOnArtwork(run, *stand) == 48,
                      "all seat anchors project onto the stand artwork in every view");
    const std::vector<std::pair<int32_t, int32_t>> doors =
        stand ? world.guests.doors(*stand) : std::vector<std::pair<int32_t, int32_t>>{};
    if (!run.report.record(!doors.empty(), "grandstand entrance exists"))
        return run.report.text();
    for (const auto& [x, y] : doors)
        world.map.setPath(x, y, "path");
    world.rebuildIndex();
    seatAudience(run, doors.front());

    shows.setSpecies(kShowTank, "animals/orca.ai");
    for (const char* trick : {"finswim", "ballplay", "spit"})
        shows.addTrick(kShowTank, trick);
    run.tankShow = shows.tank(kShowTank);
    shows.setFrequency(kShowTank, 0);
    if (Shows::TankShow* s = shows.tank(kShowTank))
        s->clock = float(shows.continuousShowInterval);
    run.specialistMember = staff.member(run.specialist);
    ShowSaveContext context{world,     resources, run.showTank, run.specialist, run.tankShow, run.specialistMember,
                            run.report};

    OrcaShow orca;
    runOrcaShow(run, context, orca);
    run.report.record(orca.climbedUp && orca.onPlatform && orca.performed,
                      "specialist climbs onto the platform before performance");
    run.report.record(orca.twelve, "twelve guests reach separate grandstand seats");
    if (!demo) {
        const Shows::TankShow* s = shows.tank(kShowTank);
        run.report.record(s && s->completed == 1 && s->tricks == 6 && s->skipped == 0,
                          "six orca tricks complete without skips");
        run.report.record(run.bothHome(), "both orcas return home unboxed");
        const Staff::Member* m = staff.member(run.specialist);
        run.report.record(orca.climbedDown && m && m->showTank == -1 && std::fabs(m->elevation) < 0.01f && !m->climbing,
                          "specialist descends before being released");
        laterShows(run, context);
    }

    run.report.out << shows.describe();
    run.report.out << run.report.passed << "/" << run.report.total << " show-polish checks passed\n";
    world.centerOn(48.0f, 29.0f);
    return run.report.text();
}

} // namespace kx1
