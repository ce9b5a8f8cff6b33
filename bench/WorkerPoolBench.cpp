// parallelFor over a frame-sized loop (one light sample per pixel of a 256 x 256 field) on pools of 1 and 8
// hardware threads, on an idle machine and beside a busy loop on every processor.

#include "BenchPairs.h"
#include "BusyLoops.h"
#include "lighting/WorkerPool.h"
#include "platform/ProcessStats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

// Times one kernel on a pool whose thread count comes from the benchmark argument, with or without
// competing load. Both benchmarks go through one runner that sets up the pool, field and load
// before timing starts, and the registered pairs then compare their results by name.
constexpr size_t kSide = 256;

void lightField(WorkerPool& pool, std::vector<float>& field) {
    parallelFor(
        pool, kSide,
        [&](size_t begin, size_t end) {
            // Each call writes only rows begin to end - 1, so ranges that do not overlap share the
            // field without a lock.
            for (size_t y = begin; y < end; ++y)
                for (size_t x = 0; x < kSide; ++x) {
                    const float dx = static_cast<float>(x) - 128.0f, dy = static_cast<float>(y) - 96.0f;
                    const float d2 = dx * dx + dy * dy;
                    // The floor of 0.16 holds within 4 pixels of (128, 96) and avoids dividing by
                    // zero at that sample, which gives 1.8 / 0.16 = 11.25.
                    field[y * kSide + x] = 1.8f / std::max(d2 * 0.01f, 0.16f) * std::exp(-d2 * 0.0004f);
                }
        },
        8);
}

void runLightField(benchmark::State& state, bool busyMachine) {
    WorkerPool pool(static_cast<unsigned>(state.range(0)));
    std::vector<float> field(kSide * kSide);
    // Declared after the pool, so the loops are destroyed before it; a count of 0 stands for the
    // idle machine.
    BusyLoops busy(busyMachine ? platform::processorCount() : 0);
    if (busyMachine)
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the loops running before the first call
    for (auto _ : state) {
        lightField(pool, field);
        benchmark::DoNotOptimize(field.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide * kSide));
}

void BM_ParallelForField(benchmark::State& state) {
    runLightField(state, false);
}
// Wall time is measured because CPU time of the calling thread would miss work done on the pool's
// threads.
BENCHMARK(BM_ParallelForField)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ParallelForFieldBusyMachine(benchmark::State& state) {
    runLightField(state, true);
}
BENCHMARK(BM_ParallelForFieldBusyMachine)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// These names must match the registered ones, including the parts added by ArgName and
// UseRealTime.
KX1_BENCH_PAIR("parallelFor 256 x 256 light field, 8 threads vs 1", "BM_ParallelForField/threads:8/real_time",
               "BM_ParallelForField/threads:1/real_time");
KX1_BENCH_PAIR("parallelFor 256 x 256 light field beside a busy loop on every processor, 8 threads vs 1",
               "BM_ParallelForFieldBusyMachine/threads:8/real_time",
               "BM_ParallelForFieldBusyMachine/threads:1/real_time");

} // namespace

} // namespace kx1
