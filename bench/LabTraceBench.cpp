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

// The Lab host's listener installed, with the trace mode off and no breakpoints: the host then switches
// tracing off, and the listener must cost nothing more than the flag test.
void BM_TraceOffWithListener(benchmark::State& state) {
    int heard = 0;
    LabTrace::onStep = [&heard](const LabTrace::Step&) { ++heard; };
    LabTrace::enabled = false;
    int unit = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decide(++unit));
    LabTrace::onStep = nullptr;
    if (heard != 0)
        state.SkipWithError("a step reached the listener while tracing was off");
}
BENCHMARK(BM_TraceOffWithListener);

void BM_TraceAbsent(benchmark::State& state) {
    int unit = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decideUntraced(++unit));
}
BENCHMARK(BM_TraceAbsent);

} // namespace

} // namespace kx1
