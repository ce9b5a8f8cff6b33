#include "lighting/DayNightLighting.h"

namespace kx1 {

void DayNightLighting::chooseHour(double worldClock) {
    hour = hourOverride >= 0 ? hourOverride : cycleHour(worldClock);
    sky = skyAtHour(hour);
    phaseClock = clockOverride >= 0 ? clockOverride : worldClock;
}

} // namespace kx1
