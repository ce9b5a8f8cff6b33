// The route search on a 512x512 map: open ground, a maze and an unreachable goal at the staff's limit. The
// search keeps its arrays between calls, so the cost follows the tiles it visits, not the map's size; the
// counters show the tiles looked at and the heap allocations of one search.

#include "animals/Pathfinder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<uint64_t> allocations{0};
} // namespace

// Counts every allocation of the benchmark program. Weak, so that another counting operator of the program wins.
__attribute__((weak)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The non-throwing forms too (std::stable_sort's buffer takes one), so that every delete above frees what
// malloc gave.
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kx1 {

namespace {

using kx1::Pathfinder;

constexpr int kSize = 512;

struct Map {
    std::vector<char> blocked = std::vector<char>(kSize * kSize, 0);
    bool open(int x, int y) const { return !blocked[static_cast<size_t>(y) * kSize + x]; }
};

Map openGround() {
    return Map{};
}

// Walls every fourth column with a gap at alternating ends: a long serpentine.
Map serpentine() {
    Map m;
    for (int x = 3; x < kSize; x += 4)
        for (int y = 0; y < kSize; ++y)
            m.blocked[static_cast<size_t>(y) * kSize + x] = 1;
    for (int x = 3, i = 0; x < kSize; x += 4, ++i)
        m.blocked[static_cast<size_t>(i % 2 ? 0 : kSize - 1) * kSize + x] = 0;
    return m;
}

// The goal sits inside a closed box.
Map boxedGoal() {
    Map m;
    for (int i = 500; i <= 510; ++i) {
        m.blocked[static_cast<size_t>(500) * kSize + i] = 1;
        m.blocked[static_cast<size_t>(510) * kSize + i] = 1;
        m.blocked[static_cast<size_t>(i) * kSize + 500] = 1;
        m.blocked[static_cast<size_t>(i) * kSize + 510] = 1;
    }
    return m;
}

void run(benchmark::State& state, const Map& map, int toX, int toY, int limit) {
    Pathfinder::CanEnter enter = [&map](int x, int y) { return map.open(x, y); };
    Pathfinder::CanStep step = [](int, int, int, int) { return true; };
    Pathfinder::Route route;
    Pathfinder::Search record;
    // Untimed, for the counters: the allocations of the thread's first search and of a warm one, and the tiles
    // looked at. A search on another grid size first makes the next one remake its arrays.
    Pathfinder::astar(2, 2, 0, 0, 1, 1, enter, step, route, limit, {}, nullptr);
    uint64_t first = allocations.load();
    Pathfinder::astar(kSize, kSize, 1, 1, toX, toY, enter, step, route, limit, {}, nullptr);
    first = allocations.load() - first;
    uint64_t before = allocations.load();
    Pathfinder::astar(kSize, kSize, 1, 1, toX, toY, enter, step, route, limit, {}, nullptr);
    uint64_t perSearch = allocations.load() - before;
    Pathfinder::astar(kSize, kSize, 1, 1, toX, toY, enter, step, route, limit, {}, &record);
    for (auto _ : state) {
        bool found = Pathfinder::find(kSize, kSize, 1, 1, toX, toY, enter, step, route, limit);
        benchmark::DoNotOptimize(found);
    }
    state.counters["tiles looked at"] = static_cast<double>(record.looked.size());
    state.counters["route tiles"] = static_cast<double>(route.size());
    state.counters["allocations"] = static_cast<double>(perSearch);
    state.counters["first allocations"] = static_cast<double>(first);
    state.counters["ns per tile"] =
        benchmark::Counter(static_cast<double>(record.looked.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FindOpenGround(benchmark::State& state) {
    static const Map map = openGround();
    run(state, map, 500, 400, 40000);
}
BENCHMARK(BM_FindOpenGround)->Unit(benchmark::kMicrosecond);

void BM_FindMaze(benchmark::State& state) {
    static const Map map = serpentine();
    run(state, map, 60, 500, 40000);
}
BENCHMARK(BM_FindMaze)->Unit(benchmark::kMicrosecond);

void BM_FindUnreachableAtLimit(benchmark::State& state) {
    static const Map map = boxedGoal();
    run(state, map, 505, 505, 40000);
}
BENCHMARK(BM_FindUnreachableAtLimit)->Unit(benchmark::kMicrosecond);

// A short walk on the big map: the cost must not contain a clearing of the map's 262144 tiles.
void BM_FindShortWalkOnBigMap(benchmark::State& state) {
    static const Map map = openGround();
    run(state, map, 9, 6, 40000);
}
BENCHMARK(BM_FindShortWalkOnBigMap)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
