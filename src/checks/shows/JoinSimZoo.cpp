// The joined-tank fixture zoo: a show tank and a home tank that share a wall, two orcas at home, a marine
// specialist beside the show tank whose water is murky, saved to a file. With KX_JOIN_SIM it then plays 300 zoo
// seconds and checks that the specialist visits the show tank first and then hops over to the home tank without
// going idle between the two.

#include "checks/FenceRectangle.h"
#include "checks/ShowChecks.h"
#include "checks/shows/JoinedFixtures.h"
#include "save/SaveGame.h"
#include "world/World.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace kx1 {

namespace {

bool present(const char* variable) {
    return std::getenv(variable) != nullptr;
}

void steps(World& world, int n) {
    for (int i = 0; i < n; ++i)
        showWorldStep(world);
}

void murky(World& world, int tank) {
    if (Fences::Exhibit* e = world.fences.exhibit(tank))
        e->purity = 20;
}

// The specialist's visits as its job, visit target and status change: the first exhibit visited, the next
// other one, and whether the specialist was idle between the two.
struct HopWatch {
    int lastJob = -1, lastVisit = -2, lastStatus = -1;
    int first = -1, second = -1;
    bool idle = false, idleAtSecond = false;

    void step(int i, const Staff::Member& m) {
        if (m.task == lastJob && m.visitExhibit == lastVisit && m.statusText == lastStatus)
            return;
        lastJob = m.task;
        lastVisit = m.visitExhibit;
        lastStatus = m.statusText;
        SDL_Log("[JoinSim] %.2f s job %d visit %d status %d pos %.1f,%.1f tank %d", double(i) * 0.05, m.task,
                m.visitExhibit, int(m.statusText), double(m.x), double(m.y), m.tank);
        if (m.task == Staff::None) {
            if (first >= 0 && second < 0)
                idle = true;
        } else if (m.task == Staff::Visit) {
            if (first < 0) {
                first = m.visitExhibit;
            } else if (second < 0 && m.visitExhibit != first) {
                second = m.visitExhibit;
                idleAtSecond = idle;
            }
        }
    }
};

} // namespace

std::string runJoinSim(World& world, ZooSim& sim, UiGameScreen* screen, const std::string& scenario,
                       const std::string& savePath) {
    PausedFlagGuard paused(world);
    Fences& fences = world.fences;
    world.shows.clear();
    world.animals.clear();
    world.staff.clear();
    int tag = 10;
    auto joinName = [](int id) { return "Join test " + std::to_string(id); };
    const int show = fenceRectangle(world, tag, 42, 24, 10, 10, fences.typeIndex("tankwal3"), joinName);
    const int home = fenceRectangle(world, tag, 28, 24, 14, 14, fences.typeIndex("tankwal2"), joinName);
    if (show < 0 || home < 0)
        return "the tanks didn't form";
    for (int tank : {show, home})
        for (;;) {
            const Fences::Exhibit* e = fences.exhibit(tank);
            const Fences::Exhibit* h = fences.exhibit(home);
            if (!e || !h || !(e->wallTop() < float(h->floorHeight + 10)) || !fences.canAdjustTankWalls(tank, 1))
                break;
            fences.adjustTankWalls(tank, 1);
        }
    steps(world, 100);
    world.shows.refresh();

    Animals& animals = world.animals;
    const int orca = animals.typeIndex("animals/orca.ai");
    auto adopt = [&](float x, float y) {
        return orca < 0 ? -1 : animals.adopt(orca, false, x, y, &world.map, &world.fenceAnswers, false, -1);
    };
    const int a = adopt(34.5f, 31.5f);
    const int b = adopt(36.5f, 31.5f);
    if (a < 0 || b < 0)
        return "no orcas";
    steps(world, 40);
    if (present("KX_JOIN_SHOWANIMAL") && adopt(46.5f, 29.5f) < 0)
        return "no third orca";
    murky(world, show);

    Staff& staff = world.staff;
    const int trainer = staff.typeIndex("staff/trainer.ai");
    auto hire = [&](float x, float y) { return trainer < 0 ? -1 : staff.hire(trainer, x, y, world.map, fences, 0); };
    const int specialist = hire(54.5f, 24.5f);
    if (specialist < 0)
        return "no specialist hired";
    if (present("KX_JOIN_TWO")) {
        murky(world, home);
        if (hire(54.5f, 26.5f) < 0)
            return "no second specialist hired";
    }

    world.rebuildIndex();
    if (!screen)
        return "save failed: no game screen";
    if (!SaveGame::save(savePath, world, sim, *screen, scenario))
        return "save failed: " + SaveGame::lastError();

    if (present("KX_JOIN_SIM")) {
        HopWatch watch;
        for (int i = 0; i < 6000; ++i) {
            showWorldStep(world);
            if (const Staff::Member* m = staff.member(specialist))
                watch.step(i, *m);
        }
        const bool pass = watch.first == show && watch.second == home && !watch.idleAtSecond;
        SDL_Log("[JoinSim] %s the specialist's first visit %d (show tank %d), then %d (home tank %d), idle between: %d",
                pass ? "PASS" : "FAIL", watch.first, show, watch.second, home, watch.idleAtSecond ? 1 : 0);
        if (!pass)
            return "the hop check failed";
    }
    return "ok show tank #" + std::to_string(show) + " home #" + std::to_string(home) + ", orcas " + std::to_string(a) +
           "," + std::to_string(b) + ", specialist " + std::to_string(specialist);
}

} // namespace kx1
