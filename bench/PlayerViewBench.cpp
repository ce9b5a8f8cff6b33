// What the player sees: the World's frame of the large zoo at every step of the mouse wheel's zoom, from the
// farthest out (0.1) to the closest in (3.0), with the day and night lighting off and on, while the zoo runs
// and the hour moves as the frame loop moves it at a game speed (one 1/60 s step a frame at 1x, five at 5x,
// the fastest speed of the HUD). Lit and unlit frames are drawn in alternating blocks of the same run, so that
// the load of a shared machine falls on both; the lighting's clock goes on only while it is on, as if it had
// stayed on. Each zoom step prints the mean frame and the mean of its slowest tenth, unlit and lit, and their
// ratios; the counters hold the worst ratios of the run.
//
// Ranges: width, height, the speed, the start hour of the lighting's clock, and the renderer (0: the processor,
// a software renderer whose frame the lighting multiplies on the cores; 1: SDL's OpenGL renderer in a hidden
// window, run under Xvfb, each frame ended by a one-pixel read-back so that the card's work is inside it).

#include "GlWindow.h"
#include "LargeZoo.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "render/ArtScaler.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using benchzoo::LargeZoo;

constexpr int kBlock = 10;   // frames drawn before the lighting is switched
constexpr int kSkipped = 2;  // first frames of a block left out of the figures
constexpr int kRounds = 4;   // lit and unlit blocks per zoom step
constexpr int kSettle = 240; // most frames waited per zoom step for the lighting's background builds
constexpr double kStep = 1.0 / 60;

struct Times {
    std::vector<double> ms;
    double mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
    // The mean of the slowest tenth of the frames (at least one frame).
    double slowestTenth() const {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        const size_t n = std::max<size_t>(1, sorted.size() / 10);
        return std::accumulate(sorted.begin(), sorted.begin() + std::ptrdiff_t(n), 0.0) / double(n);
    }
};

// The renderer of a run and what ends a frame on it.
struct Target {
    std::unique_ptr<benchzoo::GlWindow> gl;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;

    Target(int width, int height, bool onCard) {
        if (onCard) {
            gl = std::make_unique<benchzoo::GlWindow>(width, height);
            error = gl->error;
            renderer = gl->renderer;
            return;
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
        if (!renderer)
            error = "no software renderer";
    }
    ~Target() {
        if (!gl && renderer)
            RenderScale::destroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    void finish() {
        if (!gl)
            return;
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        RenderScale::readPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
};

// The card's set-up as the program makes it: display settings, the card's upscaler and the art upscaling.
void setUpLikeTheProgram(Target& target) {
    if (!target.gl)
        return;
    Display::load(target.gl->window, target.renderer);
    Display::noteRenderer(target.renderer);
    const bool onCard = GpuFsr::init(target.renderer, 0.2f);
    const int artKind = Display::startupArtUpscale();
    ArtScaler::init(artKind == Display::MmpxKind                                           ? ArtScaler::Mmpx
                    : (artKind == Display::Fsr || artKind == Display::Stylized) && !onCard ? ArtScaler::Fsr
                                                                                           : ArtScaler::Off,
                    0, 0.2f);
}

void BM_PlayerView(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), speed = int(state.range(2));
    const double startHour = double(state.range(3));
    Target target(width, height, state.range(4) != 0);
    if (!target.error.empty()) {
        state.SkipWithError(target.error.c_str());
        return;
    }
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    setUpLikeTheProgram(target);
    World& w = *zoo.world;
    const bool savedLighting = ExtraFlags::daynight;
    const float savedZoom = programZoom();
    w.lightingHour() = -1;
    w.centerOn(40.0f, 40.0f);
    // The world clock whose cycle hour is the start hour (clock 0 is noon, 30 s an hour).
    const double startClock = (startHour - 12) * 30;
    double litClock = startClock;

    // With KX1_BENCH_SCOPES set, each zoom step also prints the frame profile's scopes of its measured frames.
    const bool scopes = std::getenv("KX1_BENCH_SCOPES") != nullptr;
    FrameProfileState& profile = frameProfileState();
    std::map<std::string, double> scopeTotals[2];
    auto frame = [&](bool lit, bool measured) {
        ExtraFlags::daynight = lit;
        for (int s = 0; s < speed; ++s)
            w.update(nullptr, float(kStep), float(kStep));
        profile.reset();
        profile.recording = scopes && measured;
        const auto start = std::chrono::steady_clock::now();
        w.draw(target.renderer);
        target.finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        profile.recording = false;
        for (const auto& [name, total] : profile.runTotals)
            scopeTotals[lit][name] += total;
        return ms;
    };
    // Frames until the lighting's models of this view are built, as the first seconds at a zoom would.
    auto settle = [&] {
        for (int i = 0; i < kSettle; ++i) {
            frame(true, false);
            for (auto& [key, pending] : w.lighting.pendingModels)
                pending.model.wait();
            for (auto& [key, pending] : w.lighting.pendingActorModels)
                pending.model.wait();
            if (i > 8 && w.lighting.pendingModels.empty() && w.lighting.pendingActorModels.empty())
                break;
        }
    };

    double worstMean = 0, worstTenth = 0, worstMeanZoom = 0, worstTenthZoom = 0;
    std::printf("\n%dx%d at %dx from %02d:00, %s:\n%6s %10s %10s %10s %10s %7s %7s\n", width, height, speed,
                int(startHour), target.gl ? "OpenGL" : "processor", "zoom", "unlit ms", "tenth", "lit ms", "tenth",
                "mean x", "tenth x");
    // KX1_BENCH_ZOOMS ("5,10,30": tenths) measures only those steps.
    std::vector<int> steps;
    if (const char* only = std::getenv("KX1_BENCH_ZOOMS"))
        for (const char* p = only; *p;) {
            char* end = nullptr;
            const long tenths = std::strtol(p, &end, 10);
            if (end == p)
                break;
            if (tenths >= 1 && tenths <= 30)
                steps.push_back(int(tenths));
            p = *end ? end + 1 : end;
        }
    if (steps.empty())
        for (int tenths = 1; tenths <= 30; ++tenths)
            steps.push_back(tenths);
    for (auto _ : state) {
        for (const int tenths : steps) {
            const float zoom = float(tenths) / 10;
            programZoom() = zoom;
            w.renderer.zoom = zoom;
            w.worldClock = litClock = startClock;
            settle();
            litClock = w.worldClock;
            frame(false, false);
            Times times[2];
            scopeTotals[0].clear();
            scopeTotals[1].clear();
            for (int round = 0; round < kRounds; ++round)
                for (const bool lit : {false, true}) {
                    const double clock = w.worldClock;
                    if (lit)
                        w.worldClock = litClock;
                    for (int i = 0; i < kBlock; ++i) {
                        const double ms = frame(lit, i >= kSkipped);
                        if (i >= kSkipped)
                            times[lit].ms.push_back(ms);
                    }
                    if (lit) {
                        litClock = w.worldClock;
                        w.worldClock = clock;
                    }
                }
            const double meanRatio = times[1].mean() / std::max(times[0].mean(), 1e-9);
            const double tenthRatio = times[1].slowestTenth() / std::max(times[0].slowestTenth(), 1e-9);
            std::printf("%6.1f %10.2f %10.2f %10.2f %10.2f %7.2f %7.2f\n", double(zoom), times[0].mean(),
                        times[0].slowestTenth(), times[1].mean(), times[1].slowestTenth(), meanRatio, tenthRatio);
            if (scopes)
                std::printf("       surfaces %u projected, %u drawn; %u actors, %u actor faces\n",
                            w.lighting.statistics.projectedSurfaces, w.lighting.surfacesDrawn,
                            w.lighting.statistics.actors, w.lighting.statistics.actorFaceCount);
            for (int lit = 0; scopes && lit < 2; ++lit) {
                std::printf("       %s:", lit ? "lit" : "unlit");
                for (const auto& [name, total] : scopeTotals[lit])
                    if (total / double(times[lit].ms.size()) >= 0.05)
                        std::printf(" %s %.2f;", name.c_str(), total / double(times[lit].ms.size()));
                std::printf("\n");
            }
            std::fflush(stdout);
            if (meanRatio > worstMean)
                worstMean = meanRatio, worstMeanZoom = zoom;
            if (tenthRatio > worstTenth)
                worstTenth = tenthRatio, worstTenthZoom = zoom;
        }
    }
    state.counters["lighting_MB"] = double(w.lighting.heldBytes()) / 1048576.0;
    state.counters["worst_mean_x"] = worstMean;
    state.counters["at_zoom"] = worstMeanZoom;
    state.counters["worst_tenth_x"] = worstTenth;
    state.counters["tenth_at_zoom"] = worstTenthZoom;
    ExtraFlags::daynight = savedLighting;
    programZoom() = savedZoom;
}
BENCHMARK(BM_PlayerView)
    ->ArgNames({"w", "h", "speed", "hour", "gl"})
    ->ArgsProduct({{1920}, {1080}, {1, 5}, {10, 22}, {0, 1}})
    ->ArgsProduct({{1280}, {720}, {1, 5}, {10, 22}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

} // namespace kx1
