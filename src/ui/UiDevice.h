#pragma once
// What the screen elements read of the machine beside the frame's events: the millisecond clock, the mouse
// buttons held and whether any key is held. SDL's own by default; tests put in their own to drive time.

#include <cstdint>

namespace kx1 {

namespace UiDevice {

extern uint32_t (*ticks)();        // SDL_GetTicks
extern uint32_t (*mouseButtons)(); // the SDL_BUTTON masks of the buttons held now
extern bool (*anyKeyHeld)();       // some entry of SDL's keyboard state is down

} // namespace UiDevice

} // namespace kx1
