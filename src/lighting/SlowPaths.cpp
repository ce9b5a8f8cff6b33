/*
 * Looks up one environment variable once and remembers whether it is set.
 */
#include "lighting/SlowPaths.h"

#include <cstdlib>

namespace kx1 {

bool lightingSlowPaths() {
    static const bool on = std::getenv("KX_LIGHTING_SLOW_PATHS") != nullptr;
    return on;
}

} // namespace kx1
