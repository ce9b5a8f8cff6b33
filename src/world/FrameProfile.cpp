/*
 * Only startFrameProfile acts, by logging a line; the other calls are empty.
 */
#include "world/FrameProfile.h"

#include <SDL.h>

namespace kx1 {

void beginFrameProfile() {}
void profileMark(const char*) {}
void frameProfileReport() {}

void startFrameProfile() {
    SDL_Log("[FrameProfile] recording 240 visible frames");
}

} // namespace kx1
