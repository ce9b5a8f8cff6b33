#pragma once
// The hour of the visual day and the sky at an hour. The day-night cycle is visual only: one hour is 30
// seconds of the world clock, so a day takes twelve minutes, and world clock 0 is noon.

#include <array>
#include <cstdint>
#include <string>

namespace kx1 {

struct SkyState {
    std::array<uint8_t, 4> ambient{0, 0, 0, 0}; // R, G, B, A: multiplies the scene; A is 255 once computed
    float night = 0;                            // 1 at night, 0 in full day
    float sunElevation = 0;                     // 0 at and below the horizon, 1 at noon
    float shadowLength = 0;                     // 0.35 .. 1.25
    float sunX = 0;                             // horizontal sun direction, -1 .. 1
    float sunY = 0;                             // -0.8 .. 0.8
    float sunStrength = 0;                      // strength of direct sunlight, 0 .. 1

    bool operator==(const SkyState&) const = default;
};

// The hour of the cycle, 0 to below 24, for a world clock in seconds.
double cycleHour(double seconds);
// "hh:mm" of an hour wrapped into the day; the minute is floored. An hour that is not finite gives "00:00".
std::string clockText(double hour);
// The sky at any hour, wrapped into the day.
SkyState skyAtHour(double hour);

} // namespace kx1
