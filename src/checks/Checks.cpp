/*
 * Refuses the one-argument camera-render check by throwing std::runtime_error instead of answering
 * a report.
 */
#include "checks/Checks.h"

#include <stdexcept>

namespace kx1 {

std::string runCameraRenderChecks(SDL_Renderer*) {
    throw std::runtime_error("the camera-render checks are not part of this build yet");
}

} // namespace kx1
