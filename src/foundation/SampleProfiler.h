#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

// The sampling profiler: asked for by `KX_SAMPLE_PROFILE` (seconds to sample), it waits `KX_SAMPLE_DELAY`
// seconds (25 when unset), then samples the main thread's call stack about once a millisecond and writes
// a plain-text summary (`KX_SAMPLE_PROFILE_OUT`, else `KX_GAME_BENCH_OUT`/samples.txt, both taken in the start
// folder when relative, else samples.txt in the game folder).

namespace SampleProfiler {

// Reads the environment on the main thread and, when asked, starts the detached sampling thread.
void start();

// The summary of a list of samples (each innermost first, already named): the three tables in the text
// the output file holds.
std::string summary(const std::vector<std::vector<std::string>>& samples);

} // namespace SampleProfiler

} // namespace kx1
