// The building tools on a 512 x 512 blank zoo: a ground drag across the whole map that turns into a bridge
// over a plateau (the level relaxation), the search for a walkway's end under the pointer, the placement test
// of a large building among 2,000 objects, and one raise of the terrain brush.

#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace kx1 {

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

std::unique_ptr<World> openZoo() {
    SDL_LogSetOutputFunction(quiet, nullptr);
    auto world = std::make_unique<World>(nullptr);
    if (!world->loadBlank(512, 512))
        return nullptr;
    Fences& f = world->fences;
    f.width = f.height = 512;
    f.insideGrid.assign(512 * 512, 1);
    f.reservedGrid.assign(512 * 512, 0);
    world->selectPath("path", 10);
    return world;
}

void BM_PathDragBridge(benchmark::State& state) {
    auto world = openZoo();
    if (!world) {
        state.SkipWithError("no map");
        return;
    }
    // A plateau four steps up across the middle of the row: the drag must climb onto it and down again.
    for (int x = 200; x < 300; ++x)
        world->map.tile(x, 256)->corner = {4, 4, 4, 4};
    world->pathDragOn = true;
    world->addPathTrail(0, 256);
    world->addPathTrail(511, 256);
    for (auto _ : state) {
        world->bridgePathDrag();
        benchmark::DoNotOptimize(world->walkwayPlan.data());
    }
    state.counters["tiles"] = double(world->walkwayPlan.size());
}
BENCHMARK(BM_PathDragBridge)->Unit(benchmark::kMicrosecond);

void BM_WalkwayDragEnd(benchmark::State& state) {
    auto world = openZoo();
    if (!world) {
        state.SkipWithError("no map");
        return;
    }
    world->walkwayHeight = 4;
    world->beginWalkwayDrag(256, 256, false);
    int i = 0;
    for (auto _ : state) {
        world->walkwayDragEnd(400 + (i % 50), 300 + (i % 30));
        ++i;
        benchmark::DoNotOptimize(world->walkwayEndX);
    }
}
BENCHMARK(BM_WalkwayDragEnd)->Unit(benchmark::kMicrosecond);

void BM_ObjectFitAmong2000(benchmark::State& state) {
    auto world = openZoo();
    if (!world) {
        state.SkipWithError("no map");
        return;
    }
    world->footprintCache["scenery/building/big.ai"] = {8, 8};
    world->footprintCache["scenery/other/tree.ai"] = {2, 2};
    for (int i = 0; i < 2000; ++i) {
        PlacedObjects::Object tree;
        tree.subtype = "other";
        tree.typeName = "tree";
        tree.x = float(i % 50) * 2 + 0.5f;
        tree.y = float(i / 50) * 2 + 0.5f;
        world->objects.objects.push_back(tree);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(world->objectFit("scenery/building/big.ai", 300.0, 300.0, 2));
}
BENCHMARK(BM_ObjectFitAmong2000)->Unit(benchmark::kMicrosecond);

void BM_TerrainBrushRaise(benchmark::State& state) {
    auto world = openZoo();
    if (!world) {
        state.SkipWithError("no map");
        return;
    }
    world->setTerrainTool(true, false, 0, 5, 0);
    TerrainTool& tool = world->terrainTool();
    for (auto _ : state) {
        tool.begin(256, 256, 100, 200);
        tool.drag(256, 256, 100, 184, 16);
        tool.endDrag();
        tool.revert();
    }
}
BENCHMARK(BM_TerrainBrushRaise)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
