#pragma once

namespace kx1 {

// The sampling profiler, started at the end of start-up when its environment variables ask for it. This
// first form records nothing.

namespace SampleProfiler {

void start();

} // namespace SampleProfiler

} // namespace kx1
