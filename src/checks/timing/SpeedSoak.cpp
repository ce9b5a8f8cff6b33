// The soak matrix of the speed checks: the same stock fixture zoo simulated for the same game time at every
// display rate and speed through the shared clock, checked against the 1x, 60 Hz run.

#include "checks/ShowFixtures.h"
#include "checks/timing/SpeedChecks.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "ui/GameClock.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace kx1 {

// Fences a w by h rectangle of tiles and answers the exhibit id at its first tile; the caller
// takes a negative id as failure. The four sides use tag to tag + 3, so two exhibits need base
// tags at least four apart, as 3000 and 3010 are.
int makeSpeedExhibit(World& world, int x, int y, int w, int h, int tag) {
    const int type = world.fences.typeIndex("chainlnk");
    // Paths are cleared one tile beyond the rectangle before the fences go up: with x = 4 and w =
    // 14 that is columns 3 to 18.
    for (int c = x - 1; c <= x + w; ++c)
        for (int r = y - 1; r <= y + h; ++r)
            world.map.setPath(c, r, "");
    for (int c = x; c < x + w; ++c) {
        // The far side is placed as the near edge of the row just outside: y = 6 and h = 14 put
        // the two fences on rows 6 and 20.
        world.fences.place({1, c, y}, type, tag, world.map);
        world.fences.place({1, c, y + h}, type, tag + 1, world.map);
    }
    for (int r = y; r < y + h; ++r) {
        world.fences.place({0, x, r}, type, tag + 2, world.map);
        world.fences.place({0, x + w, r}, type, tag + 3, world.map);
    }
    std::vector<int> fresh;
    // Collects the ids of exhibits this update finds new, so that the loop below finishes those
    // and leaves older ones alone.
    world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        world.fences.finishExhibit(id, "Speed test", world.map);
    for (int c = x; c < x + w; ++c)
        for (int r = y; r < y + h; ++r)
            world.map.setPath(c, r, "");
    return world.fences.exhibitAt(x, y);
}

// A text snapshot that the soak compares as a whole string, so the order of the members counts as
// well as their values. Two runs match only if they list the same actors in the same order.
std::string speedStateDump(const World& world, const ZooSim& sim) {
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different floats apart, so a small drift
    // in a float is not rounded away.
    out.precision(9);
    out << world.worldClock << ' ' << sim.cash << ' ' << static_cast<int>(sim.dayOfMonth + 1) << '\n';
    for (const Animals::Member& a : world.animals.members)
        out << a.id << ' ' << a.type << ' ' << a.x << ' ' << a.y << ' ' << a.animation << ' ' << a.animElapsed << ' '
            << a.hunger << ' ' << a.health << ' ' << (a.crated ? 1 : 0) << ' ' << a.exhibit << '\n';
    for (const Staff::Member& s : world.staff.members)
        out << s.id << ' ' << s.x << ' ' << s.y << ' ' << s.anim << ' ' << s.animTime << ' ' << s.task << '\n';
    for (const Guests::Guest& g : world.guests.guests)
        out << g.id << ' ' << g.x << ' ' << g.y << ' ' << g.animation << ' ' << g.reactionLeft << ' ' << g.state << ' '
            << g.hunger << ' ' << g.happiness << '\n';
    out << world.shows.write(true);
    return out.str();
}

namespace {

// The counters of one soak run and the step that feeds the world and its books.
struct SoakRun {
    // Both are borrowed, so the world and the books must outlive the run.
    World& world;
    ZooSim& sim;
    int total = 0;
    int done = 0;
    // This flag and the next latch: once a step turns one false it stays false, so a passing fault
    // is still reported at the end.
    bool finite = true;
    bool uncrated = true;
    int completedShows = 0;
    // Handed to the world as its key state with all entries zero, so no key counts as held during
    // a soak.
    std::vector<Uint8> released = std::vector<Uint8>(512, 0);

    // The world moves first and the books follow with the same dt; the health checks then look at
    // the state after both.
    void step(float dt, float realDt) {
        world.update(released.data(), dt, realDt);
        sim.update(dt);
        for (const Animals::Member& a : world.animals.members) {
            finite = finite && std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.health) &&
                     std::isfinite(a.animElapsed);
            // The type index is checked before the lookup; an animal with an index outside the
            // table simply does not count as a swimmer.
            const bool swimmer = a.type >= 0 && a.type < static_cast<int>(world.animals.types.size()) &&
                                 world.animals.types[static_cast<size_t>(a.type)].cswims;
            if (swimmer)
                uncrated = uncrated && !a.crated;
        }
        // Keeps the highest count of any single tank, not a sum: tanks at 1 and 2 completed shows
        // give 2.
        for (const auto& [tank, show] : world.shows.tanks)
            completedShows = std::max(completedShows, show.completed);
    }
};

// Default stream formatting gives six significant digits, so 1234.5678 becomes "1234.57", where
// std::to_string would print "1234.567800".
std::string fmt(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

// Runs the selected combinations of display rate and speed one after another, each in a new world,
// and compares their final dumps. It answers false only when the paddock fixture cannot be made;
// other failed checks are left in the recorder and the matrix goes on.
bool runSoakMatrix(SpeedRun& run) {
    SpeedRecorder& rec = run.rec;
    const SpeedSettings& set = run.settings;
    const int seconds = set.seconds;
    // The soak is measured in steps of 1/60 s of game time, so 360 seconds are 21600 steps at
    // whatever speed or display rate.
    const int total = seconds * 60;
    std::string baseline;

    for (int hz : {60, 30, 15}) {
        for (int n : {1, 2, 5}) {
            // A rate or speed fixed in the settings drops the other combinations, and a show soak
            // keeps just the 60 Hz ones.
            if ((set.hzSet && set.hz != hz) || (set.rateSet && set.rate != n) || (set.showSoak && hz != 60))
                continue;
            const std::string label = std::to_string(n) + "x / " + std::to_string(hz) + "Hz";
            // The flag is shared by the whole program, which is why its value at the start is kept
            // in run.dayNightAtStart.
            ExtraFlags::daynight = false;
            auto world = std::make_unique<World>(run.resources);
            World& w = *world;
            rec.check(w.loadBlank(80, 80), "blank isolated test zoo loads");
            w.edgeScrollAllowed = false;
            w.mapEdit = true;
            // Reseeded for each combination and before anything is populated, so that runs drawing
            // on std::rand see the same sequence. Without this the dumps could differ for reasons
            // other than timing.
            std::srand(7026);
            for (Research::Branch& b : Research::instance().branches)
                for (Research::Category& c : b.categories)
                    for (ResearchProgram& p : c.programs)
                        if (p.effect == 6)
                            p.done = true;
            rec.text(dolphinShowFixture(w, run.resources) + "\n");
            const int land = makeSpeedExhibit(w, 4, 6, 14, 14, 3000);
            const int dino = makeSpeedExhibit(w, 4, 28, 14, 14, 3010);
            const int zebra = w.animals.typeIndex("animals/zebra.ai");
            const int dinoType = w.animals.typeIndex("animals/ankylo.ai");
            rec.text("Fixture land=" + std::to_string(land) + " dino=" + std::to_string(dino) +
                     " zooType=" + std::to_string(zebra) + " dinoType=" + std::to_string(dinoType) + "\n");
            if (!rec.check(land >= 0 && dino >= 0 && zebra >= 0 && dinoType >= 0,
                           "stock land and dinosaur paddocks available")) {
                ExtraFlags::daynight = run.dayNightAtStart;
                return false;
            }
            // The four stand at x = 7.5, 9.5, 11.5 and 13.5, inside the land paddock's columns 4
            // to 17; odd i passes true as the second argument.
            for (int i = 0; i < 4; ++i)
                w.animals.adopt(zebra, i % 2 == 1, 7.5f + 2.0f * static_cast<float>(i), 12.5f, &w.map, &w.fenceAnswers,
                                true, -1);
            w.animals.adopt(dinoType, false, 8.5f, 35.5f, &w.map, &w.fenceAnswers, true, -1);
            w.animals.adopt(dinoType, true, 11.5f, 35.5f, &w.map, &w.fenceAnswers, true, -1);
            const int keeperType = w.staff.typeIndex("staff/keeper.ai");
            // A missing type gives -1 without trying to hire. That fails the check below but does
            // not end the run, unlike a missing paddock.
            const int keeper = keeperType >= 0 ? w.staff.hire(keeperType, 20.5f, 15.5f, w.map, w.fences, 0) : -1;
            rec.check(keeper >= 0, "zookeeper hired alongside trainers and maintenance");
            const int scientistType = w.staff.typeIndex("staff/scient.ai");
            const int scientist =
                scientistType >= 0 ? w.staff.hire(scientistType, 20.5f, 35.5f, w.map, w.fences, 0) : -1;
            rec.check(scientist >= 0, "dinosaur scientist hired");
            w.guests.entranceX = 20;
            w.guests.entranceY = 49;
            const int guests = std::clamp(set.guests, 0, 1000);
            for (int i = 0; i < guests; ++i)
                w.guests.admit(0);
            w.rebuildIndex();
            w.centerOn(38, 32);
            w.paused = false;

            // The comparison uses the first selected combination's populated world and replaces
            // the soak: no steps are run here and no summary row is written.
            if (set.fenceCompare) {
                runNativeEquivalence(run, w);
                return true;
            }

            ZooSim sim;
            sim.start(1000000, 50);
            sim.setMonthlyCost(11, 0, 1200);
            const int startDays = sim.dayCount;

            SoakRun soak{w, sim};
            soak.total = total;
            const double clockStart = w.worldClock;
            const uint64_t stamp = SDL_GetPerformanceCounter();
            // A new clock for each combination, so no leftover frame time passes from one run to
            // the next.
            GameClock clock;
            // The step given to the clock. Its answer says whether stepping may go on, which ends
            // the run on exactly the total even when a fast frame asks for more; a step without
            // positive dt is let through uncounted.
            const GameClock::Step bounded = [&](float dt, float realDt) {
                if (!(dt > 0))
                    return true;
                if (soak.done >= soak.total)
                    return false;
                soak.step(dt, realDt);
                ++soak.done;
                return soak.done < soak.total;
            };
            int frames = 0, largest = 0;
            while (soak.done < total) {
                int steps = 0;
                // At 1x the steps are driven directly, capped at what remains; the faster speeds
                // go through the shared clock.
                if (n == 1) {
                    steps = std::min(total - soak.done, stepsForFrame(frames, 1, hz));
                    for (int i = 0; i < steps; ++i)
                        soak.step(1.0f / 60.0f, -1.0f);
                    soak.done += steps;
                } else {
                    // Each display frame offers 1/hz seconds at speed n: 5x at 15 Hz asks for a
                    // third of a second of game time, which is 20 steps of 1/60 s.
                    steps = clock.advance(1.0 / hz, static_cast<float>(n), false, bounded).steps;
                }
                // The loop can run for a long time without returning to an event loop, so SDL gets
                // a chance to handle the window's messages every 60 frames.
                if (++frames % 60 == 0)
                    SDL_PumpEvents();
                largest = std::max(largest, steps);
            }
            const double cpuMs = msSince(stamp);
            const double elapsed = w.worldClock - clockStart;
            // The display time the frames stand for, not the time the run took: 180 frames at 15
            // Hz are 12 seconds.
            const double realSeconds = static_cast<double>(frames) / hz;

            rec.check(std::fabs(elapsed - seconds) < 0.001, "world clock advances exact game time at " + label);
            // The last frame may be only partly used, so the slack is one frame's worth of game
            // time: a third of a second at 5x and 15 Hz.
            rec.check(std::fabs(n * realSeconds - seconds) <= static_cast<double>(n) / hz + 0.001,
                      "requested speed ratio preserved");
            rec.check(soak.finite, "animal positions, health and animation clocks remain finite");
            rec.check(soak.uncrated, "dolphins stay unboxed during accelerated simulation");
            const std::string dump = speedStateDump(w, sim);
            // The first combination that gets here sets the baseline and so matches itself; that
            // is 1x at 60 Hz unless the settings narrow the matrix.
            if (baseline.empty())
                baseline = dump;
            rec.check(dump == baseline, "animals, staff, guests, shows and books match the same-time 60Hz baseline");
            {
                // Written for matching and differing runs alike, so that a failed comparison can
                // be traced by comparing the files.
                std::ofstream state(run.outDir + "/state-" + std::to_string(n) + "x-" + std::to_string(hz) + "hz.txt",
                                    std::ios::trunc);
                state << dump;
            }
            // Whole days since the start: a run that crosses a month's end still counts every day.
            rec.check(seconds / 12 == sim.dayCount - startDays, "calendar advances with the accelerated zoo");
            // One more world update while paused must leave both the clock and the whole dump as
            // they were. The pause is lifted again because the rendered run below uses the same
            // world.
            w.paused = true;
            const double pausedClock = w.worldClock;
            w.update(soak.released.data(), static_cast<float>(n) * (1.0f / 60.0f), -1.0f);
            rec.check(w.worldClock == pausedClock && speedStateDump(w, sim) == dump,
                      "pause stops actor state and the world clock");
            w.paused = false;

            run.summary << n << ',' << hz << ',' << elapsed << ',' << realSeconds << ',' << soak.done << ','
                        << 16.666668f << ',' << cpuMs << ',' << soak.completedShows << ',' << w.animals.members.size()
                        << ',' << w.staff.members.size() << ',' << w.guests.guests.size() << '\n';
            // Flushed after each row so that finished combinations are kept if a later one ends
            // the program.
            run.summary.flush();
            rec.text("Maximum steps per display frame: " + std::to_string(largest) + "; simulation CPU: " + fmt(cpuMs) +
                     "ms; completed shows: " + std::to_string(soak.completedShows) + "\n");
            // Shorter soaks are not held to this, since a show may not have had time to finish.
            if (seconds >= 360)
                rec.check(soak.completedShows > 0, "automatic dolphin show completes on the shared timing path");
            // The rendered run steps this same world further, so it has to come after the dump,
            // the comparison and the summary row.
            if (hz == 60 && !set.showSoak) {
                const GameClock::Step renderedStep = [&](float dt, float realDt) {
                    soak.step(dt, realDt);
                    return !w.paused;
                };
                runRenderedDriver(run, w, clock, n, renderedStep);
            }
            SDL_Log("[SpeedCheck] %dx at %dHz complete", n, hz);
        }
    }
    ExtraFlags::daynight = run.dayNightAtStart;
    rec.total(" Shared production speed timing; no speed-button UI.");
    return true;
}

} // namespace kx1
