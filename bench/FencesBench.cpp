// The fences' per-action and per-frame paths on a 512x512 map with 200 finished exhibits: working the
// exhibits out again after one fence action, and the exhibit lookup of 500 units in one frame.

#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

struct BigZoo {
    BigZoo() {
        map.makeBlank(512, 512, 0);
        FenceType wood;
        wood.name = wood.key = "wood";
        fences.types.push_back(wood);
        fences.width = fences.height = 512;
        fences.insideGrid.assign(512 * 512, 1);
        fences.previewType = 0;
        // 200 exhibits of 12 by 12 tiles in a 20 by 10 grid of cells 24 tiles apart.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 20; ++col) {
                const int x0 = 8 + col * 24, y0 = 8 + row * 24, x1 = x0 + 11, y1 = y0 + 11;
                for (int x = x0; x <= x1; ++x) {
                    fences.place({1, x, y0}, 0, 1, map);
                    fences.place({1, x, y1 + 1}, 0, 1, map);
                }
                for (int y = y0; y <= y1; ++y) {
                    fences.place({0, x0, y}, 0, 1, map);
                    fences.place({0, x1 + 1, y}, 0, 1, map);
                }
            }
        std::vector<int> ids;
        fences.updateExhibits(ids, map, 1, 0, 1, false);
        for (int id : ids)
            fences.finishExhibit(id, "Exhibit", map);
    }
    WorldMap map;
    Fences fences;
};

BigZoo& zoo() {
    static BigZoo z;
    return z;
}

// One fence action: a piece taken out of one exhibit's ring and laid again, each followed by the recount.
void BM_FencesUpdateAfterAction(benchmark::State& state) {
    BigZoo& z = zoo();
    std::vector<int> ids;
    const Fences::Edge edge{1, 12, 8};
    for (auto _ : state) {
        z.fences.remove(edge, z.map, true);
        z.fences.updateExhibits(ids, z.map, 1, 0, 1, false);
        z.fences.place(edge, 0, 1, z.map);
        z.fences.updateExhibits(ids, z.map, 1, 0, 1, false);
        benchmark::DoNotOptimize(z.fences.exhibits.size());
    }
    state.counters["exhibits"] = static_cast<double>(z.fences.exhibits.size());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FencesUpdateAfterAction)->Unit(benchmark::kMillisecond);

// 500 units asking which exhibit holds their tile, as once per frame.
void BM_FencesExhibitAtPerFrame(benchmark::State& state) {
    BigZoo& z = zoo();
    std::vector<std::pair<int, int>> units;
    for (int i = 0; i < 500; ++i)
        units.push_back({(i * 97) % 512, (i * 61) % 256});
    for (auto _ : state) {
        int found = 0;
        for (auto [x, y] : units)
            found += z.fences.exhibitAt(x, y) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FencesExhibitAtPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
