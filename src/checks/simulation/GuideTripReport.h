#pragma once
// The tour guides of a loaded zoo followed for a while: their assignments, the exhibits' viewing areas, every
// trip and talk, and a summary per guide, as plain text.

#include <string>

namespace kx1 {

class World;

// Plays the zoo for `seconds` (30 steps of 1/30 s a second) and answers the report; writes and logs nothing.
std::string guideTripReport(World& world, int seconds);

} // namespace kx1
