#pragma once
// KX_LIGHTING_SLOW_PATHS (any value): the lighting's reference paths in place of its shortcuts, for comparisons.
// The variable is read once; the lighting reads it on the main thread when it is made, before any of its
// background tasks can start, so no task ever reads the environment.

namespace kx1 {

bool lightingSlowPaths();

} // namespace kx1
