// The hand-off suites that this build does not hold yet. Each answers that it is not here, so that its mode
// fails rather than passing on nothing; a suite that is built replaces its entry here.

#include "checks/HandOffSuites.h"

#include <SDL.h>

namespace kx1 {

namespace {

// Unused while every hand-off suite is built.
[[maybe_unused]] int notBuilt(const char* suite) {
    SDL_Log("[PanelShots] the %s: not part of this build", suite);
    return 1;
}

} // namespace

} // namespace kx1
