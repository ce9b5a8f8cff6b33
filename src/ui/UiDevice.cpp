/*
 * Offers the clock, mouse button and keyboard reads as replaceable function pointers that start
 * out bound to SDL.
 */
#include "ui/UiDevice.h"

#include <SDL.h>

namespace kx1 {

namespace UiDevice {

namespace {

uint32_t sdlTicks() {
    return SDL_GetTicks();
}

uint32_t sdlMouseButtons() {
    return SDL_GetMouseState(nullptr, nullptr);
}

bool sdlAnyKeyHeld() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // A null key array ends the loop at once, and no key counts as held.
    for (int i = 0; keys && i < count; ++i)
        if (keys[i])
            return true;
    return false;
}

} // namespace

uint32_t (*ticks)() = sdlTicks;
uint32_t (*mouseButtons)() = sdlMouseButtons;
bool (*anyKeyHeld)() = sdlAnyKeyHeld;

} // namespace UiDevice

} // namespace kx1
