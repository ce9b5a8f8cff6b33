#pragma once
// The HUD texts the shell keeps up to date itself (cash, rating, date and clock, zoom buttons), the part of
// the window the world is drawn in, the build-mode status box at the mouse and the census advice.

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// Shows the clock on the date line whatever the extras say; only the check tools set it.
extern bool forceClockDisplay;

// Refreshes the date line and the clock; nothing without a game screen.
void updateDateText();
// The meter's share of a value from -100 to 100: 0 when nothing was counted.
int meterPercent(int value, int count);
// The part of the window the world is drawn in.
SDL_Rect gameViewport(SDL_Renderer* renderer);
// The lines of the build-mode status box for the world's current tool, in drawing order.
std::vector<std::string> buildModeLines(const World& world);

} // namespace kx1
