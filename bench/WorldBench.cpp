// One World step and one World frame of the larger sample zoo (128 x 128, loaded from a file written once),
// against the budget of 1/60 s steps and frames; drawing on the software renderer at 1280 x 720 and
// 1920 x 1080.

#include "SampleMaps.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kx1 {

namespace {

// Measures the simulation step and the drawn frame separately, each on a World loaded before its
// timed loop from one shared map file. Each benchmark silences SDL's log, skips itself with an
// error if the map fails to load, and otherwise reports a rate beside the time per iteration. The
// drawing benchmarks also own their render target and must let the World go before the renderer.
void quiet(void*, int, SDL_LogPriority, const char*) {}

std::string largeZooFile() {
    // The static's initialiser runs on the first call only, so later benchmarks reuse the file.
    // The temporary stream closes at the end of its statement, which flushes the archive before
    // any caller opens it.
    static std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "kx1-bench-large.zoo").string();
        std::ofstream(p, std::ios::binary) << kx1::testkit::zooFile(kx1::sample::largeMap(106, 128));
        return p;
    }();
    return path;
}

void BM_WorldUpdate(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    World world(nullptr);
    if (!world.loadFreeform(largeZooFile())) {
        state.SkipWithError("the map did not load");
        return;
    }
    // With i below 40, i / 100 stays 0, so the piles lie in one row from x = 0.5 to 39.5, and the
    // last argument cycles through 0, 1 and 2.
    for (int i = 0; i < 40; ++i)
        world.piles.addDung(-1, float(i % 100) + 0.5f, float(i / 100) + 0.5f, false, i % 3);
    for (auto _ : state)
        world.update(nullptr, 1.0f / 60, 1.0f / 60);
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorldDraw(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        // The inner block ends the World's life before the renderer's, since SDL frees a
        // renderer's textures with it and a handle kept longer would dangle.
        World world(nullptr);
        if (!world.loadFreeform(largeZooFile())) {
            state.SkipWithError("the map did not load");
        } else {
            for (auto _ : state)
                world.draw(renderer);
            state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    SDL_DestroyRenderer(renderer);
    // Freed last: the software renderer draws into this surface but does not own it.
    SDL_FreeSurface(target);
}
BENCHMARK(BM_WorldDraw)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The same frame through SDL's OpenGL renderer in a hidden window (under Xvfb here: Mesa's llvmpipe); each
// frame is presented, so the figure includes the driver's work.
void BM_WorldDrawGl(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const int w = int(state.range(0)), h = int(state.range(1));
    // SDL reads this hint when a renderer is created, so it has to be set before that call.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // The hint is only a preference and SDL may choose another driver, so the name is checked to
    // keep other renderers out of these figures.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no OpenGL renderer (run under Xvfb)");
    } else {
        World world(nullptr);
        if (!world.loadFreeform(largeZooFile())) {
            state.SkipWithError("the map did not load");
        } else {
            for (auto _ : state) {
                world.draw(renderer);
                SDL_RenderPresent(renderer);
            }
            state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    // Success and failure both arrive here, so either pointer may be null. The renderer goes
    // before its window, and the window before the video subsystem.
    if (renderer)
        RenderScale::destroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WorldDrawGl)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
