/*
 * Setting the renderer is accepted and ignored, while the four operations that return an int all
 * go through one helper that throws std::runtime_error, so callers must expect an exception, not
 * an error code.
 */
#include "render/HdArt.h"

#include <stdexcept>

namespace kx1 {

namespace HdArt {

namespace {
[[noreturn]] void unavailable() {
    throw std::runtime_error("the high-definition art tools are not part of this build yet");
}
} // namespace

void setRenderer(SDL_Renderer*) {}

int index(ResourceManager*, const std::string&) {
    unavailable();
}

int exportFrames(ResourceManager*, const std::string&, const std::vector<std::string>&) {
    unavailable();
}

int survey(ResourceManager*, const std::vector<std::string>&) {
    unavailable();
}

int finish(const std::string&, const std::string&, const std::string&) {
    unavailable();
}

} // namespace HdArt

} // namespace kx1
