/*
 * Times the ordinary frame loop over a fixture zoo that it builds itself, and holds the output and
 * capture helpers that the zoo mode shares. startCycle opens the result files, builds the world
 * and starts the clock; after that one state number drives the hooks. State 0 is the paused
 * warm-up, 1 the measurement, 2 to 4 the closing captures and 5 the end. beginFrame moves the view
 * and leaves state 0, update writes the rows and leaves state 1, and afterDraw steps through the
 * captures. beginFrame has to run before endFrame, and endFrame before update, because the row
 * uses the simulation time stored between them.
 */
#include "checks/timing/GameBench.h"

#include "checks/ShowFixtures.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "lighting/TimeOfDay.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/RenderScale.h"
#include "render/Window.h"
#include "ui/UiScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "zoo/Research.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kx1 {

namespace {

double secondsSince(uint64_t counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The fallback stands only for an unset variable. A set one without a leading number goes through
// atoi and gives 0, so callers bound the result themselves.
int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

const char* rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name)
        return info.name;
    return "";
}

// The driver's renderer string when an OpenGL context is current; empty otherwise.
std::string glRendererString() {
    if (!SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so this file needs no OpenGL header; a failed lookup gives an empty
    // string.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get)
        return {};
    const unsigned char* text = get(0x1F01);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// A fenced paddock of 14 columns and `depth` rows with its corner at (x0, y0); the exhibit id, -1 when none formed.
int buildPaddock(World& world, int x0, int y0, int depth, int tag, const char* name) {
    // Clears the paths over the paddock and one tile around it, places the four fence runs, then
    // has the exhibits recomputed and names each new one. With corner (4, 6) and depth 14 the
    // inside is columns 4 to 17 and rows 6 to 19. The literal 18 below equals x0 + 14 for the x0
    // of 4 that both callers pass.
    const int type = world.fences.typeIndex("chainlnk");
    for (int x = x0 - 1; x <= 18; ++x)
        for (int y = y0 - 1; y <= y0 + depth; ++y)
            world.map.setPath(x, y, "");
    for (int x = x0; x < x0 + 14; ++x) {
        // The second run lies one past the last row, at y0 + depth, so the fences enclose exactly
        // `depth` rows. Each side has its own tag, tag to tag + 3, which is why the callers' tags
        // must lie at least 4 apart.
        world.fences.place({1, x, y0}, type, tag, world.map);
        world.fences.place({1, x, y0 + depth}, type, tag + 1, world.map);
    }
    for (int y = y0; y < y0 + depth; ++y) {
        world.fences.place({0, x0, y}, type, tag + 2, world.map);
        world.fences.place({0, x0 + 14, y}, type, tag + 3, world.map);
    }
    std::vector<int> fresh;
    world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        world.fences.finishExhibit(id, name, world.map);
    // Asks by the corner tile inside the fence, so the answer does not depend on the order or
    // number of the entries in fresh.
    return world.fences.exhibitAt(x0, y0);
}

} // namespace

// A zoom of 0.5 gives 20 and a zoom of 4 gives 3, from 2.5. Zero or a negative zoom counts as 1
// and gives 10, which avoids the division; the lower bound of 1 keeps the camera moving at very
// large zooms.
int GameBench::walkStep(float zoom) {
    const double step = zoom > 0 ? std::round(10.0 / zoom) : 10.0;
    return std::max(1, static_cast<int>(step));
}

// Takes the times by value because it sorts them; the caller's list keeps its order. For 10, 10
// and 40 ms the sum is 60, so the mean is 20, fps is 3 * 1000 / 60 = 50, the median is 10 and one
// frame is slow.
GameBench::FrameStats GameBench::frameStats(std::vector<double> times) {
    FrameStats s;
    s.n = times.size();
    if (times.empty())
        return s;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    double sum = 0;
    for (double t : times) {
        sum += t;
        s.slow += t > 33.333 ? 1 : 0;
    }
    // With an even count this is the upper of the two middle values, not their average. The
    // percentiles are picked by index too: of 200 sorted times, p95 is element 190 and p99 element
    // 198.
    s.median = times[n / 2];
    s.p95 = times[std::min(n * 95 / 100, n - 1)];
    s.p99 = times[std::min(n * 99 / 100, n - 1)];
    s.mean = sum / static_cast<double>(n);
    s.fps = sum > 0 ? static_cast<double>(n) * 1000.0 / sum : 0;
    s.max = times.back();
    return s;
}

std::string GameBench::statsLine(const char* phaseName, const FrameStats& s) {
    char line[256];
    // snprintf cuts an overlong line at the buffer's size instead of writing past it. The fixed
    // widths keep the phases' lines aligned under each other in status.txt.
    std::snprintf(line, sizeof line,
                  "%-12s frames %5zu  fps %6.1f  median %6.2f ms  mean %6.2f  p95 %6.2f  p99 %6.2f  max %6.1f  "
                  ">33ms %zu\n",
                  phaseName, s.n, s.fps, s.median, s.mean, s.p95, s.p99, s.max, s.slow);
    return line;
}

bool GameBench::makeOutputFolder() {
    const std::string folder = Paths::userPathFromEnv("KX_GAME_BENCH_OUT").value_or("");
    if (folder.empty()) {
        SDL_Log("[GameBench] KX_GAME_BENCH_OUT names no output folder");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // When creation failed, ec keeps that error because is_directory is not evaluated. The second
    // test also catches a path that exists but is not a folder, where ec may hold no error to
    // print.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        SDL_Log("[GameBench] can't make the output folder %s: %s", folder.c_str(),
                ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    // Set only after the folder exists, since a non-empty outputFolder is what makes active() true
    // and switches the hooks on.
    outputFolder = folder;
    return true;
}

// Flushes each line, so the results so far are in the file even if the run dies later. One failed
// check keeps `failed` set; a later pass does not clear it.
void GameBench::checkLine(bool ok, const std::string& text) {
    checksFile << (ok ? "PASS " : "FAIL ") << text << "\n";
    checksFile.flush();
    failed = failed || !ok;
}

void GameBench::turnTo(World& world, int r) {
    if (r == rotation)
        return;
    // rotateView gets the difference from the current rotation, brought into 0 to 3: from 3 to 0
    // it is (0 - 3 + 4) % 4 = 1. This relies on `rotation` matching the view, so during a run the
    // view should turn only through here.
    world.rotateView((r - rotation + 4) % 4);
    rotation = r;
}

bool GameBench::startCycle(World& world, ResourceManager* resources, SDL_Renderer* renderer) {
    if (!makeOutputFolder())
        return false;
    const char* nameText = std::getenv("KX_GAME_BENCH_NAME");
    name = nameText ? nameText : "baseline";
    const int rate = envInt("KX_GAME_BENCH_RATE", 1);
    // Only 2 and 5 are accepted besides 1; anything else becomes 1. The value is written to the
    // results and sets the timeout in update.
    requestedRate = rate == 2 || rate == 5 ? rate : 1;
    speedControl = std::getenv("KX_GAME_BENCH_CONTROL") != nullptr;
    lighting = std::getenv("KX_GAME_BENCH_LIGHTING") != nullptr;
    cycleRequired = lighting;
    minimumSeconds = std::max(1, envInt("KX_GAME_BENCH_SECONDS", 180));
    smoke = std::getenv("KX_GAME_BENCH_SMOKE") != nullptr;
    // A smoke run shortens the warm-up and drops the full-cycle requirement, even with lighting
    // on. This has to follow the assignment of cycleRequired above.
    if (smoke) {
        warmupSeconds = 2.0;
        cycleRequired = false;
    }
    int fps = envInt("KX_GAME_BENCH_FPS", 60);
    fps = fps < 1 ? 0 : fps;

    const std::string folder = outputFolder + "/";
    framesFile.open(folder + "frames.csv", std::ios::trunc);
    statusFile.open(folder + "status.txt", std::ios::trunc);
    checksFile.open(folder + "checks.txt", std::ios::trunc);
    framesFile << "elapsed_seconds,frame_ms,simulation_ms,game_seconds,hour,requested_rate,pending_seconds,"
                  "discarded_seconds,moving,rotation,lights,faces,actors,guests,animals,paused\n";
    framesFile.setf(std::ios::fixed);
    framesFile.precision(6);

    // Switches every extra off first, so the settings the program started with don't affect the
    // run; the two flags the bench controls are then set from the environment.
    for (Extra& e : extras())
        *e.flag = false;
    ExtraFlags::daynight = lighting;
    ExtraFlags::fastforward = speedControl;

    // A fixed seed ahead of the world's construction gives code that draws from std::rand the same
    // sequence in each run.
    std::srand(7026);
    world.loadBlank(80, 80);
    world.toolCash = 1000000;
    world.edgeScrollAllowed = false;
    world.mapEdit = true;
    for (Research::Branch& b : Research::instance().branches)
        for (Research::Category& c : b.categories)
            for (ResearchProgram& p : c.programs)
                if (p.effect == 6)
                    p.done = true;

    statusFile << dolphinShowFixture(world, resources);

    const int zebraPaddock = buildPaddock(world, 4, 6, 14, 3000, "Zebra paddock");
    const int dinoPaddock = buildPaddock(world, 4, 28, 14, 3010, "Dinosaur paddock");
    const int zebra = world.animals.typeIndex("animals/zebra.ai");
    const int ankylo = world.animals.typeIndex("animals/ankylo.ai");
    if (zebraPaddock < 0 || dinoPaddock < 0 || zebra < 0 || ankylo < 0) {
        checkLine(false, "stock fixture construction");
        SDL_Log("[GameBench] stock fixture construction failed: paddocks %d %d, types %d %d", zebraPaddock, dinoPaddock,
                zebra, ankylo);
        // Makes active() false again, so the hooks stay idle after a failed start. The FAIL line
        // is already written by then.
        outputFolder.clear();
        return false;
    }
    for (int i = 0; i < 4; ++i)
        world.animals.adopt(zebra, i % 2 == 1, 7.5f + 2.0f * static_cast<float>(i), 12.5f, &world.map,
                            &world.fenceAnswers, true, -1);
    world.animals.adopt(ankylo, false, 8.5f, 35.5f, &world.map, &world.fenceAnswers, true, -1);
    world.animals.adopt(ankylo, true, 11.5f, 35.5f, &world.map, &world.fenceAnswers, true, -1);
    // Unlike the animals, a missing staff type does not fail the start; the hire is skipped and
    // the staff count in status.txt is lower.
    if (int keeper = world.staff.typeIndex("staff/keeper.ai"); keeper >= 0)
        world.staff.hire(keeper, 20.5f, 15.5f, world.map, world.fences, 0);
    if (int scientist = world.staff.typeIndex("staff/scient.ai"); scientist >= 0)
        world.staff.hire(scientist, 20.5f, 35.5f, world.map, world.fences, 0);
    world.objects.add("scenery/building/carousal.ai", 24.5f, 14.5f, 0);
    world.objects.add("scenery/building/lightho.ai", 48.5f, 14.5f, 0);
    world.objects.add("scenery/building/helibase.ai", 60.5f, 49.5f, 0);
    // Two rows of six lamps: x runs 21, 29, 37, 45, 53, 61, and the integer division j / 6 puts
    // the first six at y 19 and the rest at y 45.
    for (int j = 0; j < 12; ++j)
        world.objects.add("scenery/other/lamp.ai", static_cast<float>(21 + 8 * (j % 6)),
                          static_cast<float>(19 + 26 * (j / 6)), 0);
    world.guests.entranceX = 20;
    world.guests.entranceY = 49;
    for (int i = 0; i < 300; ++i)
        world.guests.admit(0);
    world.rebuildIndex();

    // The world stands still during the warm-up; beginFrame releases it when the measurement
    // starts.
    world.paused = true;
    world.stepZoom(-1);
    world.setViewport({0, 0, 1280, 720}, 1.0f);
    world.centerOn(36, 32);

    // The bench's window size is not the player's: geometry changes from here on are not saved.
    Window::resetGeometryState();
    if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr)
        SDL_SetWindowSize(window, 1280, 720);
    // The limit and vsync hold for this run only; the player's settings stay as they were.
    Display::useRunFpsLimit(fps);
    Display::useRunVsync(false);
    configuredUiScale = 1;

    // Width, height, vsync and zoom are written as literals, not read back, so they must be
    // changed together with the calls above. The counts come from the world itself and show what
    // was really placed.
    statusFile << "\nname=" << name << "\nrenderer=" << rendererName(renderer)
               << "\nwidth=1280\nheight=720\nfps_limit=" << fps << "\nvsync=0\nHD_pack=off\n"
               << "zoom=0.5\nwarmup_seconds=" << warmupSeconds << "\nminimum_seconds=" << minimumSeconds
               << "\nfull_cycle_required=" << (cycleRequired ? 1 : 0) << "\nrequested_rate=" << requestedRate
               << "\nlighting=" << (lighting ? 1 : 0) << "\nspeed_control=" << (speedControl ? 1 : 0)
               << "\nanimals=" << world.animals.members.size() << "\nstaff=" << world.staff.members.size()
               << "\nguests=" << world.guests.guests.size() << "\nobjects=" << world.objects.objects.size()
               << "\nfences=" << world.fences.pieces.size() << "\n";
    if (std::string gpu = glRendererString(); !gpu.empty())
        statusFile << "GPU=" << gpu << "\n";
    statusFile.flush();
    // Taken last, so building the fixture does not use up warm-up time.
    start = SDL_GetPerformanceCounter();
    return true;
}

void GameBench::beginFrame(World& world) {
    if (!active())
        return;
    if (zooMode) {
        beginZooFrame(world);
        return;
    }
    simulationMs = 0;
    if (state == 0) {
        const double t = secondsSince(start);
        // Shows each of the four rotations for 5 seconds, so the 20-second warm-up covers them
        // all. At 12 seconds r is 2 and, with lighting, the hour is 12. A 2-second smoke warm-up
        // sees rotation 0 only.
        const int r = static_cast<int>(t / 5) % 4;
        turnTo(world, r);
        if (lighting)
            world.lightingHour() = r * 6;
        world.centerOn(36, 32);
        if (t >= warmupSeconds) {
            // Undoes the warm-up's rotation and fixed hour before the clock runs. Both time marks
            // come from one reading, so the first frame time does not include the warm-up.
            turnTo(world, 0);
            world.lightingHour() = -1;
            world.paused = false;
            measureStart = lastFrame = SDL_GetPerformanceCounter();
            gameSecondsAtStart = world.worldClock;
            state = 1;
            if (std::getenv("KX_GAME_BENCH_PROFILE"))
                startFrameProfile();
            statusFile << "measurement_started=1\n";
            statusFile.flush();
            SDL_Log("[GameBench] %s measurement started", name.c_str());
        }
    } else if (state == 1) {
        const double t = secondsSince(measureStart);
        // The rotation changes every 90 seconds. In each such stretch the camera rests for 30
        // seconds and then goes once round an ellipse in 60: at second 45, g is a quarter turn and
        // the centre is (44, 32). The `moving` column in update uses the same 90 and 30.
        turnTo(world, static_cast<int>(t / 90) % 4);
        const double f = std::fmod(t, 90.0);
        if (f < 30) {
            world.centerOn(36, 32);
        } else {
            const double g = (f - 30) * 2 * M_PI / 60;
            world.centerOn(static_cast<float>(36 + 8 * std::sin(g)), static_cast<float>(32 + 6 * std::cos(g)));
        }
    }
}

void GameBench::markFrameStart() {
    if (active() && !zooMode)
        frameStart = SDL_GetPerformanceCounter();
}

void GameBench::endFrame() {
    // beginFrame sets this to 0, so a frame in which endFrame does not run is recorded with no
    // simulation time.
    if (active())
        simulationMs = secondsSince(frameStart) * 1000;
}

// One failure clears captureOk for good and so withholds the closing PASS line, but the sequence
// in afterDraw still goes on to its end.
bool GameBench::capture(SDL_Renderer* renderer, const std::string& shot) {
    const bool ok = takeShot(renderer, shot.c_str());
    if (!ok) {
        checkLine(false, "capture " + shot);
        captureOk = false;
    }
    return ok;
}

void GameBench::afterDraw(World& world, SDL_Renderer* renderer) {
    if (!active())
        return;
    if (zooMode) {
        zooCaptures(world, renderer);
        return;
    }
    // The world is paused and daynight is off here, set by update. Each switch of the flag is
    // followed by four draws, and the fourth is captured, so the picture is not taken on the first
    // frame after the change.
    if (state == 2) {
        capture(renderer, "daylight-before");
        ExtraFlags::daynight = true;
        state = 3;
        captureFrames = 0;
    } else if (state == 3) {
        if (++captureFrames == 4) {
            capture(renderer, "night-before-switch-off");
            ExtraFlags::daynight = false;
            state = 4;
            captureFrames = 0;
        }
    } else if (state == 4) {
        if (++captureFrames == 4) {
            capture(renderer, "daylight-after-switch-off");
            if (captureOk) {
                checksFile << "PASS night-to-off capture sequence complete\n";
                checksFile.flush();
            }
            state = 5;
        }
    }
}

bool GameBench::update(World& world, double pending, double discarded) {
    if (!active())
        return false;
    if (zooMode)
        return updateZoo(world);
    if (state == 5) {
        statusFile << "complete=1\n";
        statusFile.flush();
        return true;
    }
    // Warm-up frames and the frames of the capture sequence are not recorded.
    if (state != 1)
        return false;
    const double d = secondsSince(measureStart);
    const double frameMs = secondsSince(lastFrame) * 1000;
    lastFrame = SDL_GetPerformanceCounter();
    const double h = world.worldClock - gameSecondsAtStart;
    const DayNightLighting::Statistics& stats = world.lighting.statistics;
    framesFile << d << ',' << frameMs << ',' << simulationMs << ',' << h << ',' << cycleHour(world.worldClock) << ','
               << requestedRate << ',' << pending << ',' << discarded << ',' << (std::fmod(d, 90.0) >= 30 ? 1 : 0)
               << ',' << rotation << ',' << (lighting ? stats.lights : 0) << ','
               << (lighting ? stats.actorFaceCount : 0) << ',' << (lighting ? stats.actors : 0) << ','
               << world.guests.guests.size() << ',' << world.animals.members.size() << ',' << (world.paused ? 1 : 0)
               << '\n';
    // progressMark starts at -1, so the first measured frame reports at once and then each new
    // 30-second stretch does. Flushing here limits how many rows an aborted run can lose.
    if (const int mark = static_cast<int>(d / 30); mark != progressMark) {
        progressMark = mark;
        framesFile.flush();
        statusFile << "progress_seconds=" << d << " game_seconds=" << h << "\n";
        statusFile.flush();
        SDL_Log("[GameBench] %s %.0f s real / %.1f s game", name.c_str(), d, h);
    }
    // Twice the 720 game seconds of a cycle at the requested rate, but at least 360, plus the
    // minimum time. With a minimum of 180, rate 1 allows 1620 seconds and rate 5 allows 360 + 180
    // = 540, as 1440 / 5 is only 288.
    const double timeout = std::max(1440.0 / requestedRate, 360.0) + minimumSeconds;
    if (!((d >= minimumSeconds && (!cycleRequired || h >= 720)) || d > timeout))
        return false;
    // A run that times out short of the cycle gets this FAIL line and a second one from the cycle
    // check below.
    if (d > timeout && cycleRequired && h < 720)
        checkLine(false, "cycle completion timed out");
    framesFile.flush();
    statusFile << "elapsed_seconds=" << d << "\ngame_seconds=" << h << "\nachieved_rate=" << (d > 0 ? h / d : 0)
               << "\ndiscarded_seconds=" << discarded << "\npending_seconds=" << pending << "\n";
    statusFile.flush();
    checkLine(h > 0, "simulation advances");
    checkLine(d >= minimumSeconds, "minimum wall-clock duration");
    if (cycleRequired)
        checkLine(h >= 720, "full natural day/night cycle");
    // Freezes the scene so the three captures differ in lighting rather than in simulation
    // progress. Returning false keeps the loop running for them; the run ends when state reaches
    // 5.
    world.paused = true;
    ExtraFlags::daynight = false;
    world.lightingHour() = 0;
    state = 2;
    return false;
}

bool GameBench::takeShot(SDL_Renderer* renderer, const char* shot) {
    static const bool finished = std::getenv("KX_GAME_BENCH_SHOT_FINISHED") != nullptr;
    if (!renderer)
        return false;
    if (finished)
        GpuFsr::presentFrame(renderer);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    // The deleter frees the surface on every return path. Its size and format must match those
    // passed to readPixels, which writes straight into its pixels.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
    if (!surface)
        return false;
    // The layer's read-back runs the frame renderer's hook and reads the whole target at the surface's pitch.
    RenderScale::setViewport(renderer, nullptr);
    const SDL_Rect whole{0, 0, w, h};
    if (RenderScale::readPixels(renderer, &whole, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) != 0) {
        SDL_Log("[GameBench] can't read the frame for %s: %s", shot, SDL_GetError());
        return false;
    }
    const std::string path = outputFolder + "/" + shot + ".png";
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        SDL_Log("[GameBench] can't save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace kx1
