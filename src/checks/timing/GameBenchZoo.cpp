// The zoo mode of the game benchmark: a saved zoo run through fixed day and night phases with still and
// panning cameras, frame statistics per recorded phase, and a last phase of captures by day and by night.

#include "checks/timing/GameBench.h"
#include "foundation/Extras.h"
#include "render/Display.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

// Two halves of 83 frames, day then night, so the two constants change together. In each half,
// frames 0 to 47 walk the camera, 48 to 79 hold eight saved views for four frames each, and 80 to
// 82 run with daynight off.
constexpr int shotsFrames = 166;
constexpr int halfFrames = 83;

double secondsSince(uint64_t counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The phase is recognised by its name here, while updateZoo jumps to it by index 6; renaming or
// moving it affects both.
bool isShots(const GameBench::Phase& p) {
    return std::string(p.name) == "shots";
}

// SDL's array of held keys: the bench holds the arrows itself so that the world's own scrolling moves the view.
Uint8* heldKeys() {
    return const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
}

// Writes both keys on each call, so passing false releases an arrow held earlier. No key event is
// posted; only code that reads the key array sees the change.
void holdArrows(bool right, bool left) {
    Uint8* keys = heldKeys();
    keys[SDL_SCANCODE_RIGHT] = right ? 1 : 0;
    keys[SDL_SCANCODE_LEFT] = left ? 1 : 0;
}

} // namespace

// The order matters: an unrecorded warm-up precedes the recorded phases of each time of day, and
// updateZoo relies on there being seven entries with the shots last. The shots phase has 0 seconds
// because it ends by frame count.
const std::array<GameBench::Phase, 7>& GameBench::zooPhases() {
    static const std::array<Phase, 7> phases{{
        {"warmup-day", 12.0, 12.0, false, false},
        {"day-still", 15.0, 12.0, false, true},
        {"day-pan", 15.0, 12.0, true, true},
        {"warmup-night", 6.0, 0.0, false, false},
        {"night-still", 15.0, 0.0, false, true},
        {"night-pan", 15.0, 0.0, true, true},
        {"shots", 0.0, 12.0, false, false},
    }};
    return phases;
}

bool GameBench::startZoo(World& world, SDL_Renderer* renderer) {
    if (!makeOutputFolder())
        return false;
    zooMode = true;
    const char* nameText = std::getenv("KX_GAME_BENCH_NAME");
    name = nameText ? nameText : "zoo";
    const std::string folder = outputFolder + "/";
    framesFile.open(folder + "frames.csv", std::ios::trunc);
    statusFile.open(folder + "status.txt", std::ios::trunc);
    checksFile.open(folder + "checks.txt", std::ios::trunc);
    framesFile << "phase,elapsed_seconds,frame_ms,hour,camera_x,camera_y\n";
    framesFile.setf(std::ios::fixed);
    framesFile.precision(4);

    ExtraFlags::daynight = true;
    world.edgeScrollAllowed = false;
    world.paused = false;
    const char* fpsText = std::getenv("KX_GAME_BENCH_FPS");
    int fps = fpsText ? std::atoi(fpsText) : 0;
    // Unset, non-numeric and negative values all end as 0, whereas the cycle bench defaults to 60.
    fps = fps < 1 ? 0 : fps;
    // The limit and vsync hold for this run only; the player's settings stay as they were.
    Display::useRunFpsLimit(fps);
    Display::useRunVsync(false);

    int w = 0, h = 0;
    SDL_RendererInfo info{};
    const char* rendererName = "";
    if (renderer) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name)
            rendererName = info.name;
    }
    const char* zoo = std::getenv("KX_GAME_BENCH_ZOO");
    statusFile << "name=" << name << "\nzoo=" << (zoo ? zoo : "") << "\nrenderer=" << rendererName << "\noutput=" << w
               << "x" << h << "\nzoom=" << world.renderer.zoom << "\nfps_limit=" << fps
               << "\nanimals=" << world.animals.members.size() << "\nguests=" << world.guests.guests.size()
               << "\nobjects=" << world.objects.objects.size() << "\n";
    statusFile.flush();
    phase = 0;
    phaseFrames = 0;
    // One reading starts all three clocks, after the setup work, so that work does not count
    // towards the first phase.
    start = lastFrame = phaseStart = SDL_GetPerformanceCounter();
    SDL_Log("[GameBench] zoo %s: %dx%d on %s", name.c_str(), w, h, *rendererName ? rendererName : "?");
    return true;
}

void GameBench::beginZooFrame(World& world) {
    // Kept between calls and phases. The first pan frame sees a time difference of 0, and the
    // first frame of the later pan phase sees a long gap, which the 0.1-second cap below cuts
    // down.
    static uint64_t lastPanFrame = 0;
    const bool shotsOnly = std::getenv("KX_GAME_BENCH_SHOTS_ONLY") != nullptr;
    const bool keys = std::getenv("KX_GAME_BENCH_KEYS") != nullptr;
    const Phase& p = zooPhases()[static_cast<size_t>(phase)];
    const double t = secondsSince(phaseStart);
    auto [camX, camY] = world.getCamera();

    if (!isShots(p)) {
        // The hour moves on by one every 30 seconds, so a 15-second phase starting at 12 ends near
        // 12.5; fmod wraps it at 24.
        world.lightingHour() = std::fmod(t / 30 + p.hour, 24.0);
        if (shotsOnly) {
            world.paused = true;
            world.lightingHour() = p.hour;
        }
        // Alternates the direction every 2.5 seconds: at t = 6 the segment is 2, which is even, so
        // the view goes right. A 15-second pan has three segments each way and ends near where it
        // began.
        const bool evenSegment = static_cast<long long>(t / 2.5) % 2 == 0;
        if (keys) {
            // Outside the pan phases both arguments are false, which releases the arrows. The
            // return leaves the movement to the world's scrolling, so setCamera does not add to
            // it.
            holdArrows(p.pan && evenSegment, p.pan && !evenSegment);
            return;
        }
        if (p.pan) {
            if ((evenSegment && panDirection < 0) || (!evenSegment && panDirection > 0))
                panDirection = -panDirection;
            const uint64_t now = SDL_GetPerformanceCounter();
            const double dt = lastPanFrame ? static_cast<double>(now - lastPanFrame) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency())
                                           : 0.0;
            lastPanFrame = now;
            const float zoom = world.renderer.zoom > 0 ? world.renderer.zoom : 1.0f;
            // The speed is 600 / zoom per second, whatever the frame rate. The camera takes whole
            // numbers, so the fraction is carried over: 9.96 moves 9 and leaves 0.96, and the next
            // 9.96 makes 10.92, which moves 10.
            const float v = static_cast<float>(std::min(0.1, dt) * 600.0 / zoom) + panRemainder;
            const int step = static_cast<int>(v);
            panRemainder = v - static_cast<float>(step);
            // The vertical half truncates towards zero, so 9 gives 4 and -9 gives -4, the same
            // size both ways.
            world.setCamera(camX + step * panDirection, camY + (step * panDirection) / 2);
        }
        return;
    }

    static const bool running = std::getenv("KX_GAME_BENCH_SHOT_RUNNING") != nullptr;
    static const bool keysInShots = keys;
    // phaseFrames grows only in updateZoo, so this method and zooCaptures see the same number
    // within a frame. Frame 130 is s = 47 of the night half.
    const int l = phaseFrames;
    const int s = l % halfFrames;
    double hour = 0;
    if (l < halfFrames) {
        const char* hourText = std::getenv("KX_GAME_BENCH_SHOT_HOUR");
        hour = hourText ? std::atof(hourText) : 12.0;
    }
    if (running) {
        hour += t / 30;
        world.paused = false;
    } else {
        world.paused = true;
    }
    world.lightingHour() = hour;
    // Lighting goes off for the last three frames of each half, and zooCaptures takes its "-off"
    // picture on the third. KX_GAME_BENCH_SHOT_OFF keeps it off throughout.
    ExtraFlags::daynight = s < 80 && std::getenv("KX_GAME_BENCH_SHOT_OFF") == nullptr;
    // Emptied for each half, so the night's held views replay the night's own walk.
    if (s == 0)
        savedCamera.clear();
    if (keysInShots)
        holdArrows(s < 48, false);
    if (s < 48) {
        const char* stepText = std::getenv("KX_GAME_BENCH_SHOT_STEP");
        const int step = stepText ? std::atoi(stepText) : walkStep(world.renderer.zoom);
        const char* stepYText = std::getenv("KX_GAME_BENCH_SHOT_STEPY");
        const int stepY = stepYText ? std::atoi(stepYText) : step / 2;
        if (!keysInShots)
            world.setCamera(camX + step, camY + stepY);
    } else if (s < 80 && (s - 48) % 4 == 0) {
        // Frames 48, 52 and so on to 76 select views 0 to 7, which zooCaptures saved at frames 40
        // to 47. The size check leaves the camera alone if a view is absent.
        const size_t index = static_cast<size_t>((s - 48) / 4);
        if (index < savedCamera.size())
            world.setCamera(savedCamera[index].first, savedCamera[index].second);
    }
}

void GameBench::zooCaptures(World& world, SDL_Renderer* renderer) {
    const Phase& p = zooPhases()[static_cast<size_t>(phase)];
    // Takes three consecutive frames of a moving view; a pan phase that ends before frame 200
    // yields none.
    if (p.pan && std::getenv("KX_GAME_BENCH_PAN_SHOTS") && phaseFrames >= 200 && phaseFrames <= 202)
        capture(renderer, std::string(p.name) + "-live" + std::to_string(phaseFrames - 200));
    if (!isShots(p))
        return;
    const int l = phaseFrames;
    const int s = l % halfFrames;
    // Each saved view belongs to the "-pan" picture of the same number, so "day-pan3" and
    // "day-held3" show one camera position, first moving and then at rest.
    if (s >= 40 && s <= 47)
        savedCamera.push_back(world.getCamera());
    const std::string prefix = l < halfFrames ? "day" : "night";
    // A held view is captured on its fourth frame: 51 gives held0 and 79 gives held7. With the
    // final "-off" picture each half makes 17 captures.
    if (s >= 40 && s < 48)
        capture(renderer, prefix + "-pan" + std::to_string(s - 40));
    else if (s >= 48 && s < 80 && (s - 48) % 4 == 3)
        capture(renderer, prefix + "-held" + std::to_string((s - 48) / 4));
    else if (s == 82)
        capture(renderer, prefix + "-off");
}

bool GameBench::updateZoo(World& world) {
    static const bool shotsOnly = std::getenv("KX_GAME_BENCH_SHOTS_ONLY") != nullptr;
    const double frameMs = secondsSince(lastFrame) * 1000;
    lastFrame = SDL_GetPerformanceCounter();
    ++phaseFrames;
    const Phase& p = zooPhases()[static_cast<size_t>(phase)];
    const double t = secondsSince(phaseStart);
    if (p.record) {
        frameTimes.push_back(frameMs);
        auto [camX, camY] = world.getCamera();
        framesFile << p.name << ',' << t << ',' << frameMs << ',' << world.lightingHour() << ',' << camX << ',' << camY
                   << '\n';
    }
    // Counting frames lets the shots finish their whole sequence at any frame rate; the other
    // phases end by time.
    const bool ended = isShots(p) ? phaseFrames >= shotsFrames : t >= p.seconds;
    if (!ended)
        return false;
    if (p.record && !frameTimes.empty()) {
        const std::string line = statsLine(p.name, frameStats(frameTimes));
        statusFile << line;
        statusFile.flush();
        SDL_Log("[GameBench] %s", line.c_str());
    }
    frameTimes.clear();
    phaseFrames = 0;
    ++phase;
    // With shots only, the first phase still runs to its end and then the rest up to the shots are
    // skipped.
    if (shotsOnly && phase < 6)
        phase = 6;
    if (phase >= 7) {
        statusFile << "complete=1\n";
        statusFile.flush();
        framesFile.flush();
        return true;
    }
    phaseStart = SDL_GetPerformanceCounter();
    const Phase& next = zooPhases()[static_cast<size_t>(phase)];
    // Starts a profile at each recorded phase, so warm-up frames ahead of it are not part of that
    // start.
    if (next.record && std::getenv("KX_GAME_BENCH_PROFILE"))
        startFrameProfile();
    SDL_Log("[GameBench] phase %s", next.name);
    return false;
}

} // namespace kx1
