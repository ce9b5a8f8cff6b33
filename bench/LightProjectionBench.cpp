// The lighting's index of instances and lamps, its lamp light on the ground and surfaces, and the projection
// of the lit surfaces, on the large zoo at midnight after its models are built.

#include "LargeZoo.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace kx1 {

namespace {

using benchzoo::LargeZoo;

// Draws the zoo at midnight until the lighting has every model it asked for.
struct LitZoo {
    LitZoo() {
        if (!zoo.ok)
            return;
        saved = ExtraFlags::daynight;
        ExtraFlags::daynight = true;
        zoo.world->lightingHour() = 0;
        target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        zoo.world->centerOn(40.0f, 40.0f);
        for (int i = 0; i < 400; ++i) {
            zoo.world->draw(renderer);
            if (i > 4 && zoo.world->lighting.pendingModels.empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ok = !zoo.world->lighting.instances.empty();
    }
    ~LitZoo() {
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (target)
            SDL_FreeSurface(target);
        ExtraFlags::daynight = saved;
    }
    void counters(benchmark::State& state) const {
        const DayNightLighting& l = zoo.world->lighting;
        state.counters["instances"] = double(l.instances.size());
        state.counters["lights"] = double(l.lights.size());
        state.counters["surfaces"] = double(l.projectedSurfaces.size());
    }
    LargeZoo zoo;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool saved = false, ok = false;
};

void BM_LightIndexBuild(benchmark::State& state) {
    LitZoo lit;
    if (!lit.ok) {
        state.SkipWithError("the large zoo could not be lit");
        return;
    }
    DayNightLighting& l = lit.zoo.world->lighting;
    for (auto _ : state)
        l.indexInstances();
    state.counters["cells"] = double(l.instanceCells.size() + l.lightCells.size());
    lit.counters(state);
}
BENCHMARK(BM_LightIndexBuild)->Unit(benchmark::kMicrosecond);

// Range 0: every cache emptied first (all lamps and surfaces computed), or the caches kept (all found).
void BM_IrradianceBuild(benchmark::State& state) {
    LitZoo lit;
    if (!lit.ok) {
        state.SkipWithError("the large zoo could not be lit");
        return;
    }
    DayNightLighting& l = lit.zoo.world->lighting;
    const WorldMap& map = lit.zoo.world->map;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            l.lightFieldCache.clear();
            l.surfaceLightCache.clear();
        }
        l.buildIrradiance(map);
    }
    lit.counters(state);
}
BENCHMARK(BM_IrradianceBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every selected instance projected anew, as after a turn of the view.
void BM_ModelProjectionCold(benchmark::State& state) {
    LitZoo lit;
    if (!lit.ok) {
        state.SkipWithError("the large zoo could not be lit");
        return;
    }
    World& w = *lit.zoo.world;
    for (auto _ : state) {
        w.lighting.forgetProjections();
        w.lighting.projectModels(w.renderer);
    }
    lit.counters(state);
}
BENCHMARK(BM_ModelProjectionCold)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
