#include "foundation/SampleProfiler.h"

namespace kx1 {

namespace SampleProfiler {

void start() {}

} // namespace SampleProfiler

} // namespace kx1
