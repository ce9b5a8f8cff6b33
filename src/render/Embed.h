#pragma once
// Embedded mode: the game window living inside another program's window. The Lab fills the hooks when it
// runs the window embedded; until then the window is never embedded and no shot is ever asked for.

#include <SDL.h>

#include <functional>
#include <string>

namespace kx1 {

namespace Embed {

// Filled by the Lab when it runs the window embedded; unset, the window is never embedded.
struct Hooks {
    std::function<bool()> active;              // embedded mode is on
    std::function<std::string()> takeShotPath; // the pending "shot" path, cleared on read; empty when none
};
extern Hooks hooks;

bool active();
std::string takeShotPath();

// Puts the window into the embedding app's window (given by its handle); false on failure.
bool attach(SDL_Window* window, const std::string& handle);
bool hidden();
bool quitRequested();
// SDL's key state merged with the keys the embedding app holds down (512 entries by scancode).
const Uint8* keyboardState();
// Each true once per request.
bool takeSnapRequest();
bool takeElementsRequest();
// The next pending feature line; empty when none.
std::string takeFeatureLines();
// True with the corners of a pending terrain request.
bool takeTerrainRequest(int& x0, int& y0, int& x1, int& y1);

} // namespace Embed

} // namespace kx1
