// The hand-off suites that this build does not hold yet. Each answers that it is not here, so that its mode
// fails rather than passing on nothing; a suite that is built replaces its entry here.

#include "checks/HandOffSuites.h"
#include "checks/LightingReviewFilm.h"

#include <SDL.h>

namespace kx1 {

namespace {

int notBuilt(const char* suite) {
    SDL_Log("[PanelShots] the %s: not part of this build", suite);
    return 1;
}

} // namespace

int runLightingCatalogueVideo(World&, ResourceManager*, SDL_Renderer*, const std::function<void()>&) {
    return notBuilt("lighting catalogue video");
}

} // namespace kx1
