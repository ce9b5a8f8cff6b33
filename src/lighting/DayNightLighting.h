#pragma once
// The day-night lighting of one World, held by value in it. This form holds the hour and sky of the frame,
// the hour and clock overrides, and the per-surface cache that the animation release hook keeps clean; it
// draws nothing yet.

#include "lighting/TimeOfDay.h"

#include <SDL.h>

#include <unordered_map>

namespace kx1 {

class DayNightLighting {
public:
    // Chooses the frame's hour: the hour override when it is 0 or more, else the cycle's hour of the world
    // clock; stores it with its sky. The clock override, when 0 or more, replaces the world clock as the phase
    // clock of flicker and sweeps without changing the hour.
    void chooseHour(double worldClock);

    // Erases everything kept for a surface that is being released.
    void forgetSurface(SDL_Surface* surface) { surfaceCache.erase(surface); }

    double hourOverride = -1.0;  // 0 or more fixes the hour shown; negative follows the clock
    double clockOverride = -1.0; // 0 or more fixes the phase clock; only the lighting checks set it
    double phaseClock = 0;
    double hour = 12;
    SkyState sky = [] {
        SkyState s;
        s.sunStrength = 1;
        return s;
    }();
    std::unordered_map<SDL_Surface*, int> surfaceCache;
};

} // namespace kx1
