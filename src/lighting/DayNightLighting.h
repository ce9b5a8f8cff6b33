#pragma once
// The day-night lighting of a world. This first form holds the hour override and the per-surface cache that
// the animation release hook keeps clean; it draws nothing yet.

#include <SDL.h>

#include <unordered_map>

namespace kx1 {

class DayNightLighting {
public:
    // Erases everything kept for a surface that is being released.
    void forgetSurface(SDL_Surface* surface) { surfaceCache.erase(surface); }

    double hourOverride = -1.0; // 0 or more fixes the hour shown; negative follows the clock
    std::unordered_map<SDL_Surface*, int> surfaceCache;
};

} // namespace kx1
