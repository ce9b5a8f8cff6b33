// The fence drawing of a large zoo: 200 fenced exhibits (9,600 pieces) on a 512x512 map turned into draw-list
// records each frame, alone and painted with the placed objects' painter on a 1280x720 software target.

#include "../tests/assets/AnimationFixtures.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

struct DrawnZoo {
    DrawnZoo() {
        // Four views share one palette, passed by address, so the palette member has to outlive
        // what is made from it.
        for (const char* name : {"NE", "SE", "SW", "NW"})
            views.push_back({name, animtest::direction({animtest::solid(32, 24, 9, 16, 24)}, &palette, 32, 24)});
        art = animtest::animation(views);
        map.makeBlank(512, 512, 0);
        FenceType wood;
        wood.name = wood.key = "wood";
        wood.fenceArt = {art.get(), nullptr, nullptr};
        wood.gateArt = wood.fenceArt;
        fences.types.push_back(wood);
        fences.width = fences.height = 512;
        fences.insideGrid.assign(512 * 512, 1);
        // 200 exhibits of 12 by 12 tiles in a 20 by 10 grid of cells 24 tiles apart, one gate each.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 20; ++col) {
                // The first exhibit covers tiles 8 to 19 both ways. The last, at col 19 and row 9,
                // covers x 464 to 475 and y 224 to 235, so its far edges at 476 and 236 are still
                // on the map.
                const int x0 = 8 + col * 24, y0 = 8 + row * 24, x1 = x0 + 11, y1 = y0 + 11;
                // An edge is side, x, y. The far run lies at y1 + 1, the near edge of the next row
                // of tiles, and the loop below does the same with x1 + 1. Four runs of 12 make 48
                // pieces an exhibit.
                for (int x = x0; x <= x1; ++x) {
                    fences.place({1, x, y0}, 0, 1, map);
                    fences.place({1, x, y1 + 1}, 0, 1, map);
                }
                for (int y = y0; y <= y1; ++y) {
                    fences.place({0, x0, y}, 0, 1, map);
                    fences.place({0, x1 + 1, y}, 0, 1, map);
                }
                // The lookup is dereferenced unchecked, which holds because the loop above has
                // just laid this edge: x0 + 5 is within x0 to x1.
                fences.at({1, x0 + 5, y1 + 1})->isGate = true;
            }
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 512;
        // Half of 1280 x 720, matching the canvas that FencesCollectAndPaint draws on.
        view.halfWidth = 640;
        view.halfHeight = 360;
        view.centerOn(128, 64, 0);
    }
    Pallet palette = animtest::ramp();
    std::vector<std::pair<std::string, AniFile::Direction*>> views;
    std::unique_ptr<Animation> art;
    WorldMap map;
    Fences fences;
    WorldRenderer view;
};

// One zoo serves both benchmarks and is built at the first call, ahead of the timed loops.
DrawnZoo& drawnZoo() {
    static DrawnZoo z;
    return z;
}

void FencesCollect(benchmark::State& state) {
    DrawnZoo& z = drawnZoo();
    std::vector<Drawable> list;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later frames reuse the memory instead of timing
        // its growth.
        list.clear();
        z.fences.collect(z.view, z.map, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["records"] = double(list.size());
    state.SetItemsProcessed(state.iterations() * int64_t(z.fences.pieces.size()));
}
BENCHMARK(FencesCollect)->Unit(benchmark::kMillisecond);

void FencesCollectAndPaint(benchmark::State& state) {
    DrawnZoo& z = drawnZoo();
    animtest::Canvas canvas(1280, 720);
    PlacedObjects objects;
    std::vector<Drawable> list;
    for (auto _ : state) {
        list.clear();
        z.fences.collect(z.view, z.map, list);
        // The list is rebuilt each frame, so it has to be ordered again before draw receives it.
        sortAgainstFences(list);
        objects.draw(canvas.renderer, z.view, z.map, list, {});
    }
    state.SetItemsProcessed(state.iterations() * int64_t(z.fences.pieces.size()));
}
BENCHMARK(FencesCollectAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
