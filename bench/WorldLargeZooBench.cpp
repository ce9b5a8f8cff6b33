// One World step and one World frame of a generated large zoo on the sample game folder: a 128 x 128 map
// with a grid of paths, 16 fenced exhibits holding 200 animals, 2,000 pieces of scenery, 50 staff and 1,000
// guests. The overview's budget is 8 ms of steps in a frame of fixed 1/60 s steps.

#include "LargeZoo.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

namespace {

using benchzoo::LargeZoo;

void counts(benchmark::State& state, World& w) {
    state.counters["guests"] = double(w.guests.guests.size());
    state.counters["animals"] = double(w.animals.members.size());
    state.counters["staff"] = double(w.staff.members.size());
    state.counters["objects"] = double(w.objects.objects.size());
}

// Steps of the running zoo one after another, as the frame loop makes them.
void BM_LargeZooStep(benchmark::State& state) {
    // Made afresh for each benchmark: its resources must go before the thread's own stores at exit.
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    World& w = *zoo.world;
    for (auto _ : state)
        w.update(nullptr, 1.0f / 60, 1.0f / 60);
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    counts(state, w);
}
BENCHMARK(BM_LargeZooStep)->Unit(benchmark::kMicrosecond);

// The first step of a fresh zoo, in which every guest admitted at once makes its first choice.
void BM_LargeZooFirstStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            LargeZoo zoo;
            if (!zoo.ok) {
                state.SkipWithError("the large zoo could not be made");
                break;
            }
            state.ResumeTiming();
            zoo.world->update(nullptr, 1.0f / 60, 1.0f / 60);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeZooFirstStep)->Iterations(3)->Unit(benchmark::kMillisecond);

// One frame over exhibits, scenery and guests on the software renderer.
void BM_LargeZooDraw(benchmark::State& state) {
    // Made afresh for each benchmark: its resources must go before the thread's own stores at exit.
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    World& w = *zoo.world;
    const int width = int(state.range(0)), height = int(state.range(1));
    // The third argument draws the zoo at midnight with the day-night lighting on.
    const bool savedLighting = ExtraFlags::daynight;
    ExtraFlags::daynight = state.range(2) != 0;
    w.lightingHour() = ExtraFlags::daynight ? 0 : -1;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The fourth argument draws on SDL's own software renderer, whose output surface the lighting does not know:
    // it reads the frame back for its multiply.
    SDL_Renderer* renderer =
        state.range(3) != 0 ? SDL_CreateSoftwareRenderer(target) : RenderScale::createSoftwareRenderer(target);
    w.draw(renderer);
    w.centerOn(40.0f, 40.0f);
    // The new view's ground is recorded by the first of these frames and its picture made by the second, so that
    // no measured frame makes either.
    w.draw(renderer);
    w.draw(renderer);
    // The frame profile's scopes, averaged over the measured frames.
    FrameProfileState& profile = frameProfileState();
    profile.reset();
    profile.recording = true;
    for (auto _ : state)
        w.draw(renderer);
    profile.recording = false;
    if (ExtraFlags::daynight) {
        for (const char* scope : {"lighting composite", "lighting target resolve"})
            state.counters[scope] = profile.runTotals[scope] / double(std::max<int64_t>(1, state.iterations()));
        state.counters["lighting_MB"] = double(w.lighting.heldBytes()) / 1048576.0;
    }
    if (std::getenv("KX1_BENCH_SCOPES"))
        std::fprintf(stderr, "%dx%d lighting %d, %lld frames:\n", width, height, int(ExtraFlags::daynight),
                     static_cast<long long>(state.iterations()));
    if (std::getenv("KX1_BENCH_SCOPES"))
        for (const auto& [name, ms] : profile.runTotals)
            std::fprintf(stderr, "%8.3f ms  %s\n", ms / double(std::max<int64_t>(1, state.iterations())), name.c_str());
    profile.reset();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    counts(state, w);
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
    ExtraFlags::daynight = savedLighting;
}
BENCHMARK(BM_LargeZooDraw)
    ->Args({1280, 720, 0, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({1280, 720, 1, 0})
    ->Args({1920, 1080, 1, 0})
    ->Args({1920, 1080, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The lighting's actor step of one frame at midnight in the large zoo: the candidates of every unit near the
// view, their instances and the projection of their faces, once the background model builds have settled.
void BM_LargeZooLightingActors(benchmark::State& state) {
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    World& w = *zoo.world;
    const bool savedLighting = ExtraFlags::daynight;
    ExtraFlags::daynight = true;
    w.lightingHour() = double(state.range(0));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    w.centerOn(float(state.range(1)), float(state.range(2)));
    DayNightLighting::ActorScene scene;
    scene.map = &w.map;
    scene.view = &w.renderer;
    scene.fences = &w.fences;
    scene.animals = &w.animals;
    scene.piles = &w.piles;
    scene.ambient = &w.ambient;
    scene.objects = &w.objects;
    scene.staff = &w.staff;
    scene.guests = &w.guests;
    // Frames until every actor model is built: the measured step then only finds them in the cache.
    for (int frame = 0; frame < 400; ++frame) {
        w.draw(renderer);
        for (auto& [key, pending] : w.lighting.pendingActorModels)
            pending.model.wait();
        if (frame > 2 && w.lighting.pendingActorModels.empty() && w.lighting.statistics.actorBuilds == 0)
            break;
    }
    w.draw(renderer);
    for (auto _ : state) {
        w.lighting.sprites.clear();
        w.lighting.collectActors(scene);
    }
    state.counters["instances"] = double(w.lighting.actorInstances.size());
    state.counters["faces"] = double(w.lighting.actorFaces.size());
    state.counters["models"] = double(w.lighting.actorModels.size());
    counts(state, w);
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
    ExtraFlags::daynight = savedLighting;
}
// Midnight and dusk over the guests by the entrance, and midnight over the exhibits.
BENCHMARK(BM_LargeZooLightingActors)
    ->Args({0, 12, 12})
    ->Args({18, 12, 12})
    ->Args({0, 30, 22})
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
