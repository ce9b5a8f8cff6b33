#pragma once
// Connects the HD art's material seeds to the day-night lighting, which is built above the animations.

namespace kx1 {

void installHdArtLinks();

} // namespace kx1
