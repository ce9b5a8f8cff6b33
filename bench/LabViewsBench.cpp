// What the Lab host spends on the app: one frame of the scene (drawn, read back and made opaque) on the
// software renderer at 800 x 600 and 1920 x 1080, and one state message of a zoo of 1,000 animals and 2,000
// guests, in the large zoo of the benchmarks.

#include "LargeZoo.h"
#include "lab/LabApp.h"
#include "lab/LabViews.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

using benchzoo::LargeZoo;

// The frame path without a connection: drawing the view, the read-back and the alpha pass.
void BM_LabFrame(benchmark::State& state) {
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(target);
    {
        LabApp lab(nullptr, renderer, zoo.resources.get(), nullptr, zoo.world.get());
        lab.viewportWidth = w;
        lab.viewportHeight = h;
        zoo.world->centerOn(40.0f, 40.0f);
        sendFrame(lab); // the ground picture of the view is made here, not in a measured frame
        for (auto _ : state)
            if (!sendFrame(lab))
                state.SkipWithError("no frame");
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["MB/frame"] = double(w) * h * 4 / 1e6;
        lab.views.releaseTextures();
    }
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_LabFrame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The read-back and the alpha pass alone, the part of a frame beyond the world's own drawing.
void BM_LabFrameReadBack(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(target);
    SDL_SetRenderDrawColor(renderer, 40, 90, 40, 255);
    SDL_RenderClear(renderer);
    for (auto _ : state) {
        std::vector<uint8_t> pixels = readFrame(renderer, w, h);
        setOpaque(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_LabFrameReadBack)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One state message of the large zoo grown to 1,000 animals and 2,000 guests.
void BM_LabStateMessage(benchmark::State& state) {
    LargeZoo zoo;
    if (!zoo.ok) {
        state.SkipWithError("the large zoo could not be made");
        return;
    }
    World& w = *zoo.world;
    const int ambler = w.animals.typeIndex("animals/ambler/ambler.ai");
    for (int i = 0; ambler >= 0 && w.animals.members.size() < 1000; ++i)
        w.animals.adopt(ambler, i % 2 == 0, float(10 + i % 100) + 0.5f, float(10 + i / 100) + 0.5f, &w.map,
                        &w.fenceAnswers, true, i % 8);
    for (size_t i = 0; w.guests.guests.size() < 2000; ++i) {
        Guests::Guest copy = w.guests.guests[i];
        copy.id = w.guests.nextId++;
        w.guests.guests.push_back(copy);
    }
    if (w.animals.members.size() != 1000) {
        state.SkipWithError("the animals could not be adopted");
        return;
    }
    LabApp lab(nullptr, nullptr, zoo.resources.get(), nullptr, &w);
    lab.viewportWidth = 1280;
    lab.viewportHeight = 720;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string message = stateMessage(lab);
        bytes = message.size();
        benchmark::DoNotOptimize(message.data());
    }
    state.counters["KB"] = double(bytes) / 1024;
    state.counters["animals"] = double(w.animals.members.size());
    state.counters["guests"] = double(w.guests.guests.size());
}
BENCHMARK(BM_LabStateMessage)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
