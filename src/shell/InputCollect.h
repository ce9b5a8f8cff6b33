#pragma once
// Turns SDL's pending events into the frame's Input records and maps them into the layout space.

#include "ui/Input.h"
#include "ui/UiScale.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace kx1 {

// What collection does to the window and the diagnostic overlay, through their owners.
struct InputHooks {
    std::function<void(SDL_Window*)> geometryChanged;         // the window moved, resized, maximized or restored
    std::function<void()> toggleDiagOverlay;                  // F3
    std::function<void(SDL_Window*, int mode)> setWindowMode; // 0 windowed, 1 borderless full screen
};
extern InputHooks inputHooks;

// The window position of the most recent mouse motion, button press or release (wheel turns leave it).
struct MousePosition {
    int x = 0, y = 0;
};
extern MousePosition lastMousePosition;

// Appends the record of one SDL event, if it makes one, and carries out what the event asks of the shell.
void translateEvent(const SDL_Event& event, std::vector<Input>& out);

// Empties SDL's queue into the frame's records, in queue order.
std::vector<Input> collectInput();

// A copy of the records with every mouse position, taken from the window pair, in layout units.
std::vector<Input> toLayoutSpace(const std::vector<Input>& inputs, const UiTransform& transform);

// The keyboard's state for the simulation: one entry per SDL scancode (512), non-zero while the key is held.
const Uint8* keyboardState();
// The same array with every key up, for frames whose keys belong to something else.
const Uint8* releasedKeys();

// Takes the keyboard's events away while another part has the keyboard: only mouse presses, releases and
// motion stay, and a quit request, which must never be lost.
void dropKeyboardInput(std::vector<Input>& inputs);

} // namespace kx1
