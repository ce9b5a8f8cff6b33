#include "render/Embed.h"

namespace kx1 {

namespace Embed {

Hooks hooks;

bool active() {
    return hooks.active && hooks.active();
}

std::string takeShotPath() {
    return hooks.takeShotPath ? hooks.takeShotPath() : std::string();
}

bool attach(SDL_Window*, const std::string&) {
    return false;
}

bool hidden() {
    return false;
}

bool quitRequested() {
    return false;
}

const Uint8* keyboardState() {
    return SDL_GetKeyboardState(nullptr);
}

bool takeSnapRequest() {
    return false;
}

bool takeElementsRequest() {
    return false;
}

std::string takeFeatureLines() {
    return {};
}

bool takeTerrainRequest(int&, int&, int&, int&) {
    return false;
}

} // namespace Embed

} // namespace kx1
