#pragma once
// Where the build wrote the sample game folder that the tests and benchmarks share (see SampleGameCopy.h).

#include <filesystem>

namespace kx1 {

namespace testkit {

// The build's sample game folder, or an empty path when the build wrote none.
std::filesystem::path builtSampleGame();

} // namespace testkit

} // namespace kx1
