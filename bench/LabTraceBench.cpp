// The trace hooks sit in the simulation's inner loops; while tracing is off they must cost one flag test.

#include "foundation/LabTrace.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

int decide(int unit) {
    LabTrace::Scope scope(__FILE__, __LINE__, "Bench::decide", "", "Decides for one unit");
    LabTrace::Who who("animal", unit);
    int score = unit * 3 + 1;
    if (LabTrace::enabled)
        LabTrace::step(__FILE__, __LINE__, "Bench::decide", "", "A score", {{"score", score}, {"unit", unit}});
    return score;
}

int decideUntraced(int unit) {
    return unit * 3 + 1;
}

void BM_TraceOff(benchmark::State& state) {
    LabTrace::enabled = false;
    int unit = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decide(++unit));
}
BENCHMARK(BM_TraceOff);

void BM_TraceAbsent(benchmark::State& state) {
    int unit = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decideUntraced(++unit));
}
BENCHMARK(BM_TraceAbsent);

} // namespace

} // namespace kx1
