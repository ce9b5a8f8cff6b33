// The mouse on a busy map: the bulldozer's hover and its area preview over a 128 x 128 map full of paths,
// fences, decks and objects, and drawing the minimap (rebuilt, and from its cache) on the software renderer.

#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

// A blank 128 x 128 zoo with a path on every third tile, a fence on every fourth edge, a deck on every
// seventh tile and an object on every fifth.
void busyZoo(World& world) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    world.loadBlank(128, 128);
    Fences& f = world.fences;
    f.width = f.height = 128;
    f.insideGrid.assign(128 * 128, 1);
    f.reservedGrid.assign(128 * 128, 0);
    FenceType wood;
    wood.name = "wood";
    wood.price = 30;
    f.types = {wood};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int n = y * 128 + x;
            if (n % 3 == 0)
                world.map.setPath(x, y, "dirt");
            if (n % 4 == 0)
                f.place({uint8_t(n % 8 == 0), x, y}, 0, 0, world.map);
            if (n % 7 == 0)
                world.walkways[{x, y}] = {"dirt", {3, 3, 3, 3}};
            if (n % 5 == 0) {
                PlacedObjects::Object o;
                o.id = n + 1;
                o.subtype = "other";
                o.typeName = "rock";
                o.x = float(x) + 0.5f;
                o.y = float(y) + 0.5f;
                world.objects.objects.push_back(o);
            }
        }
    world.setViewport({0, 0, 1280, 720}, 1.0f);
    world.centerOn(64, 64);
    world.setBulldozerMode(true);
}

void BM_BulldozerHover(benchmark::State& state) {
    World world(nullptr);
    busyZoo(world);
    int i = 0;
    for (auto _ : state) {
        world.mouseMove(600 + (i % 80), 340 + (i % 40));
        ++i;
    }
}
BENCHMARK(BM_BulldozerHover);

void BM_BulldozerArea(benchmark::State& state) {
    World world(nullptr);
    busyZoo(world);
    world.mouseDown(400, 200);
    int i = 0;
    for (auto _ : state) {
        world.mouseMove(800 + (i % 64), 500 + (i % 32));
        ++i;
    }
    benchmark::DoNotOptimize(world.dragCost);
}
BENCHMARK(BM_BulldozerArea);

void BM_Minimap(benchmark::State& state) {
    World world(nullptr);
    busyZoo(world);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const bool rebuild = state.range(0) != 0;
    for (auto _ : state) {
        if (rebuild)
            world.map.setPath(1, 1, world.pathNameAt(1, 1).empty() ? "dirt" : "");
        world.drawMinimap(renderer, {0, 0, 200, 200});
    }
    SDL_DestroyTexture(world.minimapTexture);
    world.minimapTexture = nullptr;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Minimap)->Arg(0)->Arg(1);

} // namespace

} // namespace kx1
