#include "checks/Checks.h"

#include <stdexcept>

namespace kx1 {

std::string runAudioChecks(ResourceManager*, const std::string&) {
    throw std::runtime_error("the audio checks are not part of this build yet");
}

std::string runCameraRenderChecks(SDL_Renderer*) {
    throw std::runtime_error("the camera-render checks are not part of this build yet");
}

} // namespace kx1
