// The everything zoo's first-fit tile allocation on a 512x512 map: one block on an empty map, the last block
// that fits on a map used up to its far corner, a whole fixture's worth of exhibits and tanks, and the path
// spots laid for the staff and the guests.

#include "checks/simulation/EverythingZoo.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

using everything::Grid;

void BM_EverythingReserveOnAnEmptyMap(benchmark::State& state) {
    for (auto _ : state) {
        Grid grid(512, 512, 0);
        int x = 0, y = 0;
        benchmark::DoNotOptimize(grid.reserve(4, 4, 1, x, y));
    }
}
BENCHMARK(BM_EverythingReserveOnAnEmptyMap);

// Everything used but a 6 x 6 corner at the bottom right: the search walks every position before it.
void BM_EverythingReserveTheLastCorner(benchmark::State& state) {
    Grid full(512, 512, 1);
    for (int y = 506; y < 512; ++y)
        for (int x = 506; x < 512; ++x)
            full.at(x, y) = 0;
    for (auto _ : state) {
        Grid grid = full;
        int x = 0, y = 0;
        benchmark::DoNotOptimize(grid.reserve(4, 4, 1, x, y));
    }
}
BENCHMARK(BM_EverythingReserveTheLastCorner)->Unit(benchmark::kMillisecond);

// What a run asks of the map: two show tanks, 40 fence exhibits, 200 species exhibits of 4 to 8 tiles, 10 sea
// tanks, 300 scenery blocks of 1 to 3 tiles and 20 paths of 4 tiles.
void BM_EverythingFixtureOnA512Map(benchmark::State& state) {
    int placed = 0;
    for (auto _ : state) {
        Grid grid(512, 512, 0);
        int x = 0, y = 0;
        placed = grid.reserve(32, 17, 1, x, y);
        for (int i = 0; i < 40; ++i)
            placed += grid.reserve(4, 4, 1, x, y);
        for (int i = 0; i < 200; ++i)
            placed += grid.reserve(5 + i % 5, 5 + i % 5, 1, x, y);
        for (int i = 0; i < 10; ++i)
            placed += grid.reserve(17, 17, 1, x, y);
        for (int i = 0; i < 300; ++i)
            placed += grid.reserve(1 + i % 3, 1 + (i / 3) % 3, 1, x, y);
        for (int i = 0; i < 20; ++i)
            placed += grid.reserve(4, 1, 1, x, y);
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
}
BENCHMARK(BM_EverythingFixtureOnA512Map)->Unit(benchmark::kMillisecond);

void BM_EverythingPathSpotsForStaffAndGuests(benchmark::State& state) {
    for (auto _ : state) {
        Grid grid(512, 512, 0);
        std::vector<everything::Tile> spots;
        everything::layPathSpots(grid, 62, spots, nullptr);
        benchmark::DoNotOptimize(spots.data());
    }
}
BENCHMARK(BM_EverythingPathSpotsForStaffAndGuests);

} // namespace

} // namespace kx1
