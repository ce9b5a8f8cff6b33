// The zoo's per-step paths: a year of the books in simulation steps, a sky of flyers and a frame of fireworks.

#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "zoo/Ambient.h"
#include "zoo/Celebrations.h"
#include "zoo/ZooSim.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <limits>

namespace kx1 {

namespace {

// One game year of 1/60 s steps with a few monthly costs.
void BM_ZooSimYearOfSteps(benchmark::State& state) {
    for (auto _ : state) {
        ZooSim sim;
        sim.start(1e6, 50);
        for (int id = 0; id < 8; ++id)
            sim.setMonthlyCost(8, id, 1000 + id);
        for (int i = 0; i < 365 * 12 * 60; ++i)
            sim.update(1.0 / 60);
        benchmark::DoNotOptimize(sim.cash);
    }
}
BENCHMARK(BM_ZooSimYearOfSteps)->Unit(benchmark::kMillisecond);

// One simulation step of a sky of flyers, every one of them heard.
void BM_AmbientStep(benchmark::State& state) {
    WorldMap map;
    map.width = map.height = 256;
    kx1::Ambient sky;
    sky.sounds = {};
    sky.listener = [](float x, float y, float& dx, float& dy) {
        dx = x;
        dy = y;
        return true;
    };
    kx1::Ambient::FlyerType gull;
    gull.name = "gull";
    gull.speed = 1;
    gull.chance = 50;
    gull.sounds = {{"a", 1}, {"b", 2}};
    sky.types = {gull};
    // The flyers hover where they were sent, so that the sky stays full however long the run.
    for (int64_t i = 0; i < state.range(0); ++i) {
        kx1::Ambient::Flyer& f = sky.flyers[size_t(sky.spawn(map, 0))];
        f.vx = f.vy = 0;
        f.timeLeft = std::numeric_limits<float>::infinity();
    }
    for (auto _ : state) {
        sky.update(1.0f / 60, map);
        benchmark::DoNotOptimize(sky.flyers.data());
    }
}
BENCHMARK(BM_AmbientStep)->Arg(16)->Arg(256);

// A frame of the birthday fireworks two seconds after they began, drawn into a software renderer.
void BM_FireworksFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const bool saved = ExtraFlags::celebrations;
    ExtraFlags::celebrations = true;
    kx1::Celebrations::reset();
    kx1::Celebrations::Zoo zoo;
    kx1::Celebrations::update(zoo, 1, 0, 2, nullptr);
    for (int i = 0; i < 100; ++i)
        kx1::Celebrations::updateFireworks(0.02f);
    for (auto _ : state)
        kx1::Celebrations::drawFireworks(renderer, {0, 0, 800, 600});
    state.counters["bursts"] = kx1::Celebrations::fireworkCount();
    kx1::Celebrations::reset();
    ExtraFlags::celebrations = saved;
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_FireworksFrame)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
