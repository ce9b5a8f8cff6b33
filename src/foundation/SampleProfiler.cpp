#include "foundation/SampleProfiler.h"

namespace SampleProfiler {

void start() {}

} // namespace SampleProfiler
