// The speed and timing checks' entry, their recorder, the clock probes, the camera checks and the show
// management stage.

#include "checks/timing/SpeedChecks.h"

#include "checks/HandOffSuites.h"
#include "checks/ShowChecks.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "render/RenderScale.h"
#include "ui/GameClock.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace kx1 {

namespace {

constexpr double kFloatFrame = 0.01666666753590107;

} // namespace

// Counts and writes one result, then hands ok back unchanged so that a caller can act on it. The
// flush after each line keeps the results already found if a later check brings the process down.
bool SpeedRecorder::check(bool ok, const std::string& line) {
    ++(ok ? passed : failed);
    report << (ok ? "PASS " : "FAIL ") << line << "\n";
    report.flush();
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[SpeedCheck] %s %s", ok ? "PASS" : "FAIL", line.c_str());
    return ok;
}

void SpeedRecorder::text(const std::string& line) {
    report << line;
    report.flush();
}

// Writes the counts as they stand at this moment and resets nothing, so it belongs after the last
// check that it is to cover.
void SpeedRecorder::total(const std::string& tail) {
    report << "TOTAL " << passed << " passed, " << failed << " failed." << tail << "\n";
    report.flush();
}

int leadingInt(const char* text) {
    return text ? std::atoi(text) : 0;
}

SpeedSettings SpeedSettings::fromEnvironment() {
    SpeedSettings s;
    // A number below 5, or text that is no number and so reads as 0, gives 5 seconds. The default
    // of 360 stays only when the variable is unset.
    if (const char* v = std::getenv("KX_SPEED_SECONDS"))
        s.seconds = std::max(leadingInt(v), 5);
    // For these two switches only the presence of the variable counts, so setting one to 0 still
    // turns it on.
    s.showSoak = std::getenv("KX_SPEED_SHOW_SOAK") != nullptr;
    s.management = std::getenv("KX_SPEED_MANAGEMENT") != nullptr;
    // The separate flag tells a requested 0 from a variable that was not set, since hz is 0 in
    // both cases.
    if (const char* v = std::getenv("KX_SPEED_HZ")) {
        s.hzSet = true;
        s.hz = leadingInt(v);
    }
    if (const char* v = std::getenv("KX_SPEED_RATE")) {
        s.rateSet = true;
        s.rate = leadingInt(v);
    }
    if (const char* v = std::getenv("KX_SPEED_GUESTS"))
        s.guests = leadingInt(v);
    if (const char* v = std::getenv("KX_FENCE_COMPARE")) {
        s.fenceCompare = true;
        std::istringstream words(v);
        // Words are split at commas and not trimmed: "day, night" yields "day" and " night", and
        // the second matches no lighting hour.
        for (std::string word; std::getline(words, word, ',');)
            s.fenceParts.push_back(word);
    }
    if (const char* v = std::getenv("KX_SPEED_PIXELS_AT")) {
        s.pixelsAtSet = true;
        s.pixelsAt = leadingInt(v);
    }
    return s;
}

bool SpeedSettings::fenceView(bool centred, const char* hourWord) const {
    auto named = [&](const std::string& word) {
        return std::find(fenceParts.begin(), fenceParts.end(), word) != fenceParts.end();
    };
    // A view is compared when each group names its word or names none of the group's words.
    auto inGroup = [&](std::initializer_list<const char*> group, const char* word) {
        return named(word) || std::none_of(group.begin(), group.end(), named);
    };
    // The two groups are judged apart and both must agree. With "centred,day" only the centred day
    // view passes; with "night" alone both viewports pass, but only at night.
    return inGroup({"uncentred", "centred"}, centred ? "centred" : "uncentred") &&
           inGroup({"off", "day", "sunset", "night"}, hourWord);
}

// Takes the steps due by the end of this frame minus those due by its start, each rounded down by
// itself. The remainders therefore never add up to a drift: speed 2 at 50 Hz has totals of 2, 4
// and 7 after three frames, giving 2, 2 and 3 steps.
int stepsForFrame(int frame, int speed, int hz) {
    if (hz <= 0)
        return 0;
    // The products grow with the frame number, so they are formed in 64 bits to keep a long run
    // from overflowing int.
    const int64_t s = speed, f = frame;
    return static_cast<int>(s * (f + 1) * 60 / hz - s * f * 60 / hz);
}

void runClockProbes(SpeedRecorder& rec) {
    for (int n : {1, 2, 5}) {
        GameClock clock;
        double simulated = 0, real = 0, largest = 0;
        const GameClock::Step sumProbe = [&](float dt, float realDt) {
            simulated += dt;
            real += realDt;
            largest = std::max(largest, static_cast<double>(dt));
            return true;
        };
        // 600 frames of 1/60 s are 10 real seconds, so the steps must add up to 10, 20 and 50
        // simulated seconds at the three speeds.
        for (int i = 0; i < 600; ++i)
            clock.advance(1.0 / 60.0, static_cast<float>(n), false, sumProbe);
        const std::string nx = std::to_string(n) + "x";
        rec.check(std::fabs(simulated - 10.0 * n) < 0.001 && clock.accumulator < 1.0 / 60.0,
                  "production timing reaches requested " + nx);
        // Real time may reach only one step of a frame. If all five steps at 5x carried it, this
        // sum would be 50 instead of 10.
        rec.check(std::fabs(real - 10.0) < 0.001, "camera receives real time once per frame at " + nx);
        // At 1x the step is the frame's own variable length, so the limit of one tick applies only
        // to the faster speeds.
        if (n > 1)
            rec.check(largest <= kFloatFrame, "production acceleration never enlarges movement delta");
    }

    // The checks from here on share this one clock, and their order matters: several start from
    // the time that the check before them left behind.
    GameClock clock;
    int calls = 0;
    float lastDt = 0;
    const GameClock::Step countProbe = [&](float dt, float) {
        ++calls;
        lastDt = dt;
        return true;
    };
    const GameClock::Step acceptProbe = [](float, float) { return true; };
    const GameClock::Step refuseProbe = [](float, float) { return false; };
    const GameClock::Step slowProbe = [](float, float) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    };

    clock.advance(0.123, 1, false, countProbe);
    rec.check(calls == 1 && std::fabs(lastDt - 0.123) < 0.000001,
              "normal 1x retains the original single variable update");
    // Three seconds at 5x ask for 900 ticks. At most 64 may run, at most 2 may stay in the
    // accumulator, and time given up must show in overflow.
    GameClock::Result r = clock.advance(3.0, 5, false, acceptProbe);
    rec.check(r.steps <= 64 && clock.accumulator <= 2 && clock.overflow > 0,
              "stalls have bounded catch-up and report lost time");
    clock.advance(0.5, 5, true, refuseProbe);
    rec.check(clock.accumulator == 0, "pause clears fast-forward backlog");
    // One frame at 5x is worth exactly five ticks; a sixth would be time kept from before the
    // pause.
    r = clock.advance(1.0 / 60.0, 5, false, acceptProbe);
    rec.check(r.steps == 5, "resume has no stored-time burst");
    // Half a simulated second is due, but the first step refuses. The rest has to be dropped, not
    // saved for the next frame.
    clock.advance(0.1, 5, false, refuseProbe);
    rec.check(clock.accumulator == 0, "a modal appearing within a tick stops catch-up");
    // 75 ticks are due and each sleeps for at least 2 ms. Sixteen of them would take 32 ms or
    // more, so the clock has to stop earlier and report the backlog.
    r = clock.advance(0.25, 5, false, slowProbe);
    rec.check(r.backlog && r.steps < 16, "simulation CPU budget protects input and rendering");
    // The backlog of the slow run is what gives this check its meaning: at 1x it must vanish
    // without adding a step.
    r = clock.advance(1.0 / 60.0, 1, false, acceptProbe);
    rec.check(r.steps == 1 && clock.accumulator == 0, "switching to 1x drops pending accelerated work");
}

void runCameraChecks(SpeedRecorder& rec, ResourceManager* resources) {
    std::vector<Uint8> held(512, 0), released(512, 0);
    held[SDL_SCANCODE_RIGHT] = 1;
    for (int n : {1, 2, 5}) {
        auto world = std::make_unique<World>(resources);
        // The view is kept over the map: on 16 x 16 tiles its edge stops the camera before the 600 pixels that
        // the two passes move it, so the map is 32 tiles square.
        world->loadBlank(32, 32);
        world->edgeScrollAllowed = false;
        world->paused = false;
        GameClock clock;
        const int startX = world->getCamera().first;
        const GameClock::Step cameraStep = [&](float dt, float realDt) {
            // The key counts as held only in the step that carries real time, and the frame's
            // other steps see it released. Otherwise 5x could pan several times per frame.
            world->update(realDt > 0 ? held.data() : released.data(), dt, realDt);
            return true;
        };
        const GameClock::Step pausedCameraStep = [&](float dt, float realDt) {
            world->update(held.data(), dt, realDt);
            return true;
        };
        for (int i = 0; i < 60; ++i)
            clock.advance(1.0 / 60.0, static_cast<float>(n), false, cameraStep);
        // One real second with the right key held lowers the camera's x by 300 pixels, whatever
        // the speed. The paused pass below adds another 300, hence 600 from the same start.
        rec.check(world->getCamera().first == startX - 300,
                  "real world camera distance stays normal at " + std::to_string(n) + "x");
        const double worldClock = world->worldClock;
        // The pause is set in the world here and also passed to the clock below, as the two are
        // separate inputs.
        world->paused = true;
        for (int i = 0; i < 60; ++i)
            clock.advance(1.0 / 60.0, static_cast<float>(n), true, pausedCameraStep);
        rec.check(world->worldClock == worldClock && world->getCamera().first == startX - 600,
                  "paused world still pans normally without advancing");
    }
}

namespace {

void writeDevice(std::ofstream& device, SDL_Renderer* renderer) {
    RendererInfo info;
    const bool got = renderer && getRendererInfo(renderer, &info) == 0;
    const std::string name = got && info.name ? info.name : "";
    // Without a renderer, or when its query fails, the name is empty and accelerated is 0.
    device << "SDL renderer=" << name << "\naccelerated=" << (got && name != "software" ? 1 : 0) << "\n";
    // OpenGL can answer queries only while a context is current, so with other renderers the file
    // ends after the two lines above.
    if (!SDL_GL_GetCurrentContext())
        return;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get)
        return;
    for (unsigned int e : {7936u, 7937u, 7938u}) {
        const unsigned char* text = get(e);
        device << e << "=" << (text ? reinterpret_cast<const char*>(text) : "") << "\n";
    }
}

void managementStage(SpeedRun& run) {
    auto world = std::make_unique<World>(run.resources);
    world->loadBlank(128, 128);
    world->mapEdit = true;
    world->guests.entranceX = 20;
    world->guests.entranceY = 49;
    world->toolCash = 1000000;
    world->setViewport({0, 0, 1280, 720}, 1.0f);
    if (run.renderer)
        world->draw(run.renderer);
    const std::string report = showManagementCheck(*world);
    run.rec.text(report);
    // The closing sentence must be there as well as no failure, so a report that broke off early
    // does not pass. The whole report counts as one check, however many lines it holds.
    run.rec.check(report.find("FAIL ") == std::string::npos &&
                      report.find("show-management checks passed") != std::string::npos,
                  "existing show startup, linked homes, platform relocation and feeding checks");
    run.rec.total("");
}

} // namespace

int runSpeedChecks(ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir) {
    SpeedRun run;
    run.resources = resources;
    run.renderer = renderer;
    run.outDir = outDir;
    run.dayNightAtStart = ExtraFlags::daynight;
    if (const char* v = std::getenv("KX_GPU_TANK"))
        Fences::useGpuTankLayer(std::string(v) != "0");
    // This comes after KX_GPU_TANK and so overrides it: the reference run has both the portal
    // cache and the tank layer off.
    if (std::getenv("KX_FENCE_REFERENCE")) {
        Fences::usePortalCache(false);
        Fences::useGpuTankLayer(false);
    }
    run.settings = SpeedSettings::fromEnvironment();

    run.rec.report.open(outDir + "/speed-checks.txt", std::ios::trunc);
    run.frames.open(outDir + "/speed-frames.csv", std::ios::trunc);
    run.summary.open(outDir + "/speed-summary.csv", std::ios::trunc);
    run.phases.open(outDir + "/speed-phases.csv", std::ios::trunc);
    run.device.open(outDir + "/device.txt", std::ios::trunc);
    run.phases << "speed,lighting,phase,total_ms,frames\n";
    run.frames << "speed,lighting,frame,input_seconds,steps,simulation_ms,render_ms,total_ms,backlog_seconds\n";
    run.summary << "speed,input_hz,game_seconds,virtual_real_seconds,steps,max_step_ms,simulation_cpu_ms,"
                   "completed_shows,animals,staff,guests\n";
    writeDevice(run.device, renderer);
    run.device.close();
    // Tested before any probe starts, because without the report no result could be kept.
    if (!run.rec.report) {
        SDL_Log("[SpeedCheck] can't write %s/speed-checks.txt", outDir.c_str());
        return 1;
    }

    runClockProbes(run.rec);
    runCameraChecks(run.rec, resources);

    if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr) {
        SDL_SetWindowSize(window, 1280, 720);
        SDL_HideWindow(window);
    }
    // Waiting for the display's refresh would otherwise be able to enter the measured render
    // times.
    if (renderer)
        SDL_RenderSetVSync(renderer, 0);

    bool fixture = true;
    if (run.settings.management)
        managementStage(run);
    else
        fixture = runSoakMatrix(run);

    run.frames.close();
    run.summary.close();
    run.phases.close();
    // Closing writes out what is still buffered and sets the stream's fail state if that goes
    // wrong, so it has to come before the test of fail() below.
    run.rec.report.close();
    if (!fixture)
        return 1;
    // A report that did not reach the disk is a failure, whatever it says.
    if (run.rec.report.fail())
        return 1;
    return run.rec.failed > 0 ? 1 : 0;
}

} // namespace kx1
