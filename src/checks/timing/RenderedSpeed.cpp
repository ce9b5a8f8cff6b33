// The rendered driver of the speed checks: the soaked zoo run as the game runs it, the real time of each frame
// handed to the shared clock at the requested speed, the world drawn and presented, with the lighting off and
// then on.

#include "checks/timing/SpeedChecks.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <SDL.h>

#include <cmath>
#include <sstream>

namespace kx1 {

namespace {

// Without a renderer nothing is drawn, and the driver then times little more than the simulation.
void drawFrame(SDL_Renderer* renderer, World& world) {
    if (!renderer)
        return;
    RenderScale::setRenderTarget(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
    RenderScale::setViewport(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    world.setViewport({0, 0, 1280, 720}, 1.0f);
    world.draw(renderer);
    RenderScale::renderPresent(renderer);
}

} // namespace

// For each lighting, 24 unrecorded frames warm things up and 120 measured ones follow. Both loops
// feed the clock the same way, so the measured part starts at a realistic frame time.
void runRenderedDriver(SpeedRun& run, World& world, GameClock& clock, int speed, const GameClock::Step& step) {
    const float n = static_cast<float>(speed);
    for (bool lit : {false, true}) {
        const char* label = lit ? "night" : "off";
        const char* word = lit ? "night" : "daylight";
        ExtraFlags::daynight = lit;
        world.lightingHour() = 0;
        clock.accumulator = 0;
        clock.overflow = 0;
        clock.speed = 1;
        // The first frame is assumed to have taken a sixtieth of a second; after that each frame's
        // input is the real duration of the one before.
        double input = 1.0 / 60.0;
        for (int i = 0; i < 24; ++i) {
            const uint64_t t0 = SDL_GetPerformanceCounter();
            clock.advance(input, n, world.paused, step);
            drawFrame(run.renderer, world);
            input = msSince(t0) / 1000.0;
        }
        // Cleared again after the warm-up, because time left over from it would appear in the
        // balance below without being part of sum.
        clock.accumulator = 0;
        clock.overflow = 0;
        clock.speed = 1;
        FrameProfileState& profile = frameProfileState();
        // Totals are emptied and recording switched on only here, so the phases cover the measured
        // frames alone.
        profile.runTotals.clear();
        profile.recording = true;
        const double clockStart = world.worldClock;
        double sum = 0;
        for (int i = 0; i < 120; ++i) {
            // Events are pumped before the timer starts, so their cost stays out of the frame
            // time.
            SDL_PumpEvents();
            const uint64_t t0 = SDL_GetPerformanceCounter();
            // Counts what is handed to the clock, so the duration of the last frame, which is
            // never handed over, is left out.
            sum += input;
            const int steps = clock.advance(input, n, world.paused, step).steps;
            const double simulationMs = msSince(t0);
            const uint64_t t1 = SDL_GetPerformanceCounter();
            drawFrame(run.renderer, world);
            const double renderMs = msSince(t1);
            const double totalMs = msSince(t0);
            run.frames << speed << ',' << label << ',' << i << ',' << input << ',' << steps << ',' << simulationMs
                       << ',' << renderMs << ',' << totalMs << ',' << clock.accumulator << '\n';
            input = totalMs / 1000.0;
        }
        profile.recording = false;
        // The closing 120 is the number of measured frames and must follow the loop count above.
        for (const auto& [scope, ms] : profile.runTotals)
            run.phases << speed << ',' << label << ',' << scope << ',' << ms << ",120\n";
        run.phases.flush();
        run.frames.flush();

        const double advance = world.worldClock - clockStart;
        const double pending = clock.accumulator, discarded = clock.overflow;
        const std::string nx = std::to_string(speed) + "x ";
        // All time handed over, multiplied by the speed, must be found again as advanced, waiting
        // or discarded. At speed 4 with 2 s of input that is 8 s, for example 7.99 advanced and
        // 0.01 waiting.
        run.rec.check(std::fabs(advance + pending + discarded - speed * sum) < 0.001,
                      "rendered driver accounts for elapsed time at " + nx + word);
        // Balancing is not enough, since discarded time balances too: here less than about a
        // sixtieth of a second may be waiting and nothing may have been dropped.
        run.rec.check(pending < 0.01666666753590107 && discarded == 0,
                      "rendered driver keeps up without accumulating simulation debt");
        std::ostringstream ratio;
        ratio << "Rendered ratio " << nx << label << ": " << (sum > 0 ? advance / sum : 0) << "x, pending=" << pending
              << "s, discarded=" << discarded << "s\n";
        run.rec.text(ratio.str());
    }
}

} // namespace kx1
