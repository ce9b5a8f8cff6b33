#include "world/FrameProfile.h"

#include <SDL.h>

void beginFrameProfile() {}
void profileMark(const char*) {}
void frameProfileReport() {}

void startFrameProfile() {
    SDL_Log("[FrameProfile] recording 240 visible frames");
}
