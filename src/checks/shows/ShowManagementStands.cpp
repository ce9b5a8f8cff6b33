// The show management check, second half: grandstand links and shared prices, the guests' choice of a show,
// food in show tanks, cancelled, restored and interrupted shows, a fired specialist, performers whose way home
// is gone and feeding past plants around the home tank's ladder. It ends with the summary line.

#include "checks/shows/ShowManagementParts.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kx1 {

namespace {

const PlacedObjects::Object* objectWithId(const World& world, int id) {
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

double admissionOf(const World& world, int stand) {
    const PlacedObjects::Object* o = objectWithId(world, stand);
    return o ? double(o->price) : -1.0;
}

int placeStand(World& world, float x, float y) {
    const size_t before = world.objects.objects.size();
    if (!world.objects.add("scenery/building/gstand.ai", x, y, 6) || world.objects.objects.size() == before)
        return -1;
    return world.objects.objects.back().id;
}

// A trainer at the point; an idle one takes no work of its own accord.
void hireTrainer(ShowManagementRun& run, float x, float y, bool idle = true) {
    World& world = run.world;
    run.trainer = world.staff.hire(world.staff.typeIndex("staff/trainer.ai"), x, y, world.map, world.fences, 0);
    if (Staff::Member* m = world.staff.member(run.trainer); m && idle)
        m->idleTime = m->workCheck = 100000.0f;
}

// A guest standing at the first door of grandstand s0 with nothing to do.
void resetGuest(World& world, int id, const std::pair<int, int>& door) {
    Guests::Guest* g = world.guests.guest(id);
    if (!g)
        return;
    g->x = float(door.first) + 0.5f;
    g->y = float(door.second) + 0.5f;
    g->state = 1;
    g->building = -1;
    g->errand.clear();
    g->showTank = g->grandstand = g->seat = -1;
    g->route.clear();
    g->routeIndex = 0;
    g->exhibit = g->scenery = -1;
    g->standSet.clear();
    g->standSetPos = 0;
    g->reactionLeft = 0;
    g->leaving = false;
    g->slot = -1;
    g->inside = false;
    g->recentTiles.clear();
}

void standLinks(ShowManagementRun& run, int& s0, int& s1, int& s2) {
    World& world = run.world;
    Shows& shows = world.shows;
    world.staff.clear();
    const int tank2 = run.buildTank(24, 44, 10, 10, "tankwal3");
    advanceWorld(world, 5.0);
    s0 = placeStand(world, 55.5f, 25.5f);
    s1 = placeStand(world, 55.5f, 31.5f);
    s2 = placeStand(world, 37.5f, 49.5f);
    world.rebuildIndex();
    shows.refresh();
    const int t0 = shows.tankOfGrandstand(s0), t1 = shows.tankOfGrandstand(s1), t2 = shows.tankOfGrandstand(s2);
    run.report.out << "STAND LINKS other=" << tank2 << " exists=" << (shows.tank(tank2) ? 1 : 0) << " ids=" << s0 << ","
                   << s1 << "," << s2 << " links=" << t0 << "," << t1 << "," << t2 << '\n';
    run.report.record(tank2 >= 0 && shows.tank(tank2) && t0 == 1 && t1 == 1 && t2 == tank2,
                      "each grandstand links to exactly the show tank it faces");
    shows.setPrice(tank2, 6.5);
    shows.setPrice(1, 8.25);
    run.report.record(admissionOf(world, s0) == 8.25 && admissionOf(world, s1) == 8.25 && admissionOf(world, s2) == 6.5,
                      "show admission updates all its stands without changing another show");
    shows.setGrandstandPrice(s0, 9.0);
    const Shows::TankShow* show = shows.tank(1);
    run.report.record(show && show->admission == 9.0 && admissionOf(world, s1) == 9.0 && admissionOf(world, s2) == 6.5,
                      "editing a linked stand updates that show and its other stands");
    const bool read = shows.read(shows.write(false));
    show = shows.tank(1);
    run.report.record(read && show && show->admission == 9.0 && shows.tankOfGrandstand(s0) == 1 &&
                          admissionOf(world, s1) == 9.0,
                      "show prices and stand links rebuild after restore");
}

// False when the grandstand s0 has no doors: the run ends there.
bool showPick(ShowManagementRun& run, int s0, int s1, int tank2) {
    World& world = run.world;
    Shows& shows = world.shows;
    Guests& guests = world.guests;
    shows.setPrice(1, 5.5);
    guests.clear();
    const PlacedObjects::Object* o0 = objectWithId(world, s0);
    const std::vector<std::pair<int32_t, int32_t>> d0 =
        o0 ? guests.doors(*o0) : std::vector<std::pair<int32_t, int32_t>>{};
    if (d0.empty()) {
        run.report.record(false, "the grandstand in front of the show tank has entrances for its guests");
        return false;
    }
    for (const auto& [x, y] : d0)
        world.map.setPath(x, y, "path");
    const PlacedObjects::Object* o1 = objectWithId(world, s1);
    const std::vector<std::pair<int32_t, int32_t>> d1 =
        o1 ? guests.doors(*o1) : std::vector<std::pair<int32_t, int32_t>>{};
    for (const auto& [x, y] : d1)
        world.map.setPath(x, y, "path");
    const auto [x0, y0] = d0.front();
    if (!d1.empty()) {
        const auto [x1, y1] = d1.front();
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            world.map.setPath(x, y0, "path");
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            world.map.setPath(x1, y, "path");
    }
    world.rebuildIndex();
    guests.random.seed(2001);
    guests.admit(0);
    const int guestId = guests.guests.empty() ? -1 : guests.guests.back().id;
    int nearest = INT_MAX;
    for (const PlacedObjects::Object* o : {o0, objectWithId(world, s1)})
        if (o)
            nearest = std::min(nearest, std::abs(int(std::floor(o->y)) - y0) + std::abs(int(std::floor(o->x)) - x0));

    Shows::TankShow* other = shows.tank(tank2);
    const int otherPhase = other ? other->state : 0;
    if (other)
        other->state = 0;
    auto setPhase = [&](int phase) {
        if (Shows::TankShow* s = shows.tank(1))
            s->state = phase;
    };
    auto decide = [&]() -> Guests::Guest* {
        resetGuest(world, guestId, d0.front());
        Guests::Guest* g = guests.guest(guestId);
        if (g)
            guests.decide(*g);
        return guests.guest(guestId);
    };
    setPhase(0);
    Guests::Guest* g = decide();
    const bool closed = g && g->showTank < 0;
    bool gathering = true, performing = true;
    for (int i = 0; i < 20; ++i) {
        setPhase(1);
        g = decide();
        gathering =
            gathering && g && g->showTank == 1 && g->errand == "show" && (g->grandstand == s0 || g->grandstand == s1);
        setPhase(2);
        g = decide();
        performing = performing && g && g->showTank == 1;
    }
    bool seen = true;
    const Fences::Exhibit* tank = world.fences.exhibit(1);
    if (tank && !tank->tiles.empty())
        for (int i = 0; i < 20; ++i) {
            resetGuest(world, guestId, d0.front());
            g = guests.guest(guestId);
            if (g) {
                guests.recentTile(*g, tank->tiles.begin()->first, tank->tiles.begin()->second);
                guests.decide(*g);
            }
            g = guests.guest(guestId);
            seen = seen && g && g->showTank < 0;
        }
    const int saved = shows.maxDistToGoToShow;
    bool past = true, inside = true;
    for (int i = 0; i < 20; ++i) {
        shows.maxDistToGoToShow = nearest == INT_MAX ? INT_MAX : nearest - 1;
        g = decide();
        past = past && g && g->showTank < 0;
        shows.maxDistToGoToShow = nearest == INT_MAX ? INT_MAX : nearest + 14;
        g = decide();
        inside = inside && g && g->showTank == 1;
    }
    shows.maxDistToGoToShow = saved;
    if ((other = shows.tank(tank2)))
        other->state = otherPhase;
    run.report.out << "SHOW PICK nearest " << nearest << " tiles: closed " << closed << ", gathering " << gathering
                   << ", performing " << performing << ", seen " << seen << ", past maxDistToGoToShow " << past
                   << ", within " << inside << " (maxDistToGoToShow " << saved << ")\n";
    run.report.record(closed, "a grandstand whose show hasn't started isn't picked (+0x19c, 0x434cca)");
    run.report.record(gathering && performing,
                      "a guest picks the open grandstand near it while the show gathers or performs (0x440f0c)");
    run.report.record(seen, "a show whose tank the guest has visited is passed over (0x5a2bcd)");
    run.report.record(past && inside,
                      "no show past zoo.ini [AI] maxDistToGoToShow: tiles + rand % 15 against it (0x440f0c)");
    run.report.record(saved == 150, "maxDistToGoToShow is 150 with the game's zoo.ini (no [AI] section)");
    return true;
}

void showTankFood(ShowManagementRun& run) {
    World& world = run.world;
    world.shows.cancel(1, "Management fixture complete");
    world.guests.clear();
    world.piles.clear();
    world.piles.addFood(1, 47.5f, 29.5f, 2, "fish");
    world.piles.addFood(2, 34.5f, 31.5f, 2, "fish");
    world.shows.refresh();
    run.report.record(world.piles.foodIn(1) == 0 && world.piles.foodIn(2) > 0,
                      "legacy show-tank food is removed while home food is preserved");
    world.piles.addFood(1, 47.5f, 29.5f, 2, "fish");
    world.piles.update(0.1f);
    run.report.record(world.piles.foodIn(1) == 0,
                      "show-tank food is rejected by the item update as well as specialist tasks");
}

void orcaShow(World& world) {
    if (Shows::TankShow* s = world.shows.tank(1)) {
        s->frequency = -1;
        s->script = {"finswim"};
        s->species = "animals/orca.ai";
    }
}

int phaseOf(World& world) {
    const Shows::TankShow* s = world.shows.tank(1);
    return s ? s->state : -1;
}

void cancelledShow(ShowManagementRun& run) {
    World& world = run.world;
    Animals& animals = world.animals;
    hireTrainer(run, 54.5f, 24.5f);
    orcaShow(world);
    std::string reason;
    const bool started = world.shows.start(1, reason);
    for (int i = 0; started && i < 2400 && phaseOf(world) != 2; ++i)
        showWorldStep(world);
    const bool entered = started && phaseOf(world) == 2;
    world.shows.cancel(1, "Cancellation return regression");
    const Shows::TankShow* s = world.shows.tank(1);
    auto homes = [&]() {
        const Animals::Member* a = animals.member(run.orcaA);
        const Animals::Member* b = animals.member(run.orcaB);
        return a && b && a->homeTank == 2 && b->homeTank == run.home2;
    };
    auto uncrated = [&]() {
        const Animals::Member* a = animals.member(run.orcaA);
        const Animals::Member* b = animals.member(run.orcaB);
        return a && b && !a->crated && !b->crated;
    };
    run.report.record(entered && s && s->state == 3 && s->specialist < 0 && homes() && uncrated(),
                      "cancelling an entered show keeps live performers reserved for return");
    const bool ok = world.shows.read(world.shows.write(true));
    run.report.record(ok && phaseOf(world) == 3 && homes(),
                      "an interrupted show's separate home assignments survive restore");
    for (int i = 0; i < 3600 && phaseOf(world) != 0; ++i)
        showWorldStep(world);
    const Animals::Member* a = animals.member(run.orcaA);
    const Animals::Member* b = animals.member(run.orcaB);
    run.report.record(phaseOf(world) == 0 && a && b && a->exhibit == 2 && b->exhibit == run.home2 && uncrated(),
                      "cancelled performers swim home without reopening capsules in the show tank");
}

void firedSpecialist(ShowManagementRun& run) {
    World& world = run.world;
    orcaShow(world);
    hireTrainer(run, 54.5f, 24.5f);
    for (Animals::Member& a : world.animals.members) {
        a.happiness = 100;
        a.hunger = 0;
        a.energy = 0;
    }
    std::string reason;
    const bool ok = world.shows.start(1, reason);
    const Shows::TankShow* s = world.shows.tank(1);
    const bool started = ok && s && s->specialist >= 0;
    int spec = s ? s->specialist : -1;
    bool pass = false;
    if (started) {
        advanceWorld(world, 1.0);
        s = world.shows.tank(1);
        spec = s ? s->specialist : -1;
        if (spec >= 0 && phaseOf(world) != 0) {
            world.staff.fire(spec);
            s = world.shows.tank(1);
            pass = !world.staff.member(spec) && s && s->specialist < 0 && s->state != 1 && s->state != 2;
        }
    }
    run.report.record(pass, "firing the specialist working a show stops it at once (keeperRemoved 0x458759)");
    for (int i = 0; i < 3600 && phaseOf(world) != 0; ++i)
        showWorldStep(world);
    run.report.out << "FIRED SPECIALIST: started " << (started ? 1 : 0) << " (" << reason << ") trainer " << spec
                   << " phase " << phaseOf(world) << '\n';
    SDL_Log("[ShowCheck] fired specialist: started %d (%s) trainer %d", started ? 1 : 0, reason.c_str(), spec);
}

// Orca A back in the show tank as a performer of show tank 1 going home to tank 2 through `portal`.
bool strandedPerformer(ShowManagementRun& run, const Fences::Edge& portal) {
    World& world = run.world;
    Animals::Member* a = world.animals.member(run.orcaA);
    Shows::TankShow* s = world.shows.tank(1);
    if (!a || !s)
        return false;
    a->x = 47.5f;
    a->y = 29.5f;
    a->exhibit = 1;
    a->showTank = 1;
    a->homeTank = 2;
    Shows::Performer p;
    p.animal = run.orcaA;
    p.home = 2;
    p.portal = portal;
    s->performers = {p};
    s->state = 2;
    s->specialist = -1;
    return true;
}

void wayHomeGone(ShowManagementRun& run) {
    World& world = run.world;
    bool pass = false;
    if (world.animals.member(run.orcaA)) {
        Animals::Member* a = world.animals.member(run.orcaA);
        a->crated = false;
        strandedPerformer(run, Fences::Edge{1, -9, -9});
        world.shows.cancel(1, "Link-gone regression");
        run.steps(60);
        a = world.animals.member(run.orcaA);
        pass = a && !a->crated && a->showTank < 0 && a->homeTank < 0 && a->exhibit == 1 && phaseOf(world) == 0;
    }
    run.report.record(pass, "with the way home gone the animal is left in the show tank, not crated (Task86 give-up)");
}

void removedPortal(ShowManagementRun& run) {
    World& world = run.world;
    const char* texts[] = {"an unavailable portal leaves one closed capsule instead of an unbox loop",
                           "placing that capsule back in the home tank releases the animal",
                           "a crate in a tank that isn't filled stays shut, and opens once it is (0x4377fc)"};
    if (!world.animals.member(run.orcaA)) {
        run.report.record(false, texts[0]);
        run.report.record(false, texts[1]);
        return;
    }
    strandedPerformer(run, run.links.empty() ? Fences::Edge{1, -9, -9} : run.links.front().edge);
    world.fences.drainTank(1);
    world.shows.cancel(1, "Removed-portal regression");
    run.steps(60);
    Animals::Member* a = world.animals.member(run.orcaA);
    run.report.record(a && a->crated && a->showTank < 0 && phaseOf(world) == 0, texts[0]);
    if ((a = world.animals.member(run.orcaA))) {
        a->x = 34.5f;
        a->y = 31.5f;
    }
    run.steps(60);
    a = world.animals.member(run.orcaA);
    run.report.record(a && !a->crated && a->exhibit == 2, texts[1]);
    Fences::Exhibit* home = world.fences.exhibit(2);
    const bool filled = home ? home->filled : false;
    if (home)
        home->filled = false;
    if ((a = world.animals.member(run.orcaA))) {
        a->crated = true;
        a->crateTime = 0;
    }
    run.steps(60);
    a = world.animals.member(run.orcaA);
    const bool shut = a && a->crated;
    if ((home = world.fences.exhibit(2)))
        home->filled = filled;
    run.steps(60);
    a = world.animals.member(run.orcaA);
    run.report.record(shut && a && !a->crated, texts[2]);
}

void feedingPastPlants(ShowManagementRun& run) {
    World& world = run.world;
    world.staff.clear();
    world.piles.clear();
    bool gate = false;
    std::pair<int, int> inside, bank;
    for (const auto& [edge, piece] : world.fences.pieces)
        if (piece.isGate && world.fences.exhibitOf(edge) == 2) {
            const auto [in, out] = run.insideAndBank(edge, 2);
            inside = in;
            bank = out;
            gate = true;
            break;
        }
    if (gate)
        for (int y = inside.second - 1; y <= inside.second + 1; ++y)
            for (int x = inside.first - 1; x <= inside.first + 1; ++x)
                if (world.fences.exhibitAt(x, y) == 2)
                    world.objects.add("scenery/foliage/britstar.ai", float(x) + 0.5f, float(y) + 0.5f, 0);
    world.rebuildIndex();
    for (Animals::Member& a : world.animals.members) {
        a.hunger = 100;
        a.health = 400;
    }
    advanceWorld(world, 0.1);
    bool hired = false;
    if (gate) {
        hireTrainer(run, float(bank.first) + 0.5f, float(bank.second) + 0.5f, false);
        hired = world.staff.member(run.trainer) != nullptr;
        if (hired)
            world.staff.assign(run.trainer, 2, world.fences);
    }
    for (int i = 0; i < 2400 && world.piles.foodIn(2) <= 0; ++i)
        showWorldStep(world);
    run.report.record(hired && world.piles.foodIn(2) > 0 && world.piles.foodIn(1) == 0,
                      "automatic home-tank feeding can route past plants surrounding the ladder");
}

} // namespace

bool showManagementStands(ShowManagementRun& run) {
    World& world = run.world;
    int s0 = -1, s1 = -1, s2 = -1;
    standLinks(run, s0, s1, s2);
    const int tank2 = world.fences.exhibitAt(24, 44);
    if (!showPick(run, s0, s1, tank2))
        return false;
    showTankFood(run);
    cancelledShow(run);
    firedSpecialist(run);
    wayHomeGone(run);
    removedPortal(run);
    feedingPastPlants(run);
    world.centerOn(48.0f, 29.0f);
    run.report.out << run.report.passed << "/" << run.report.total << " show-management checks passed\n";
    return true;
}

} // namespace kx1
