#pragma once
// Whether a walkway deck may stand over a tile: inside the zoo, outside exhibits, above the ground, nearly
// flat and clear of the fences along its edges.

#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <array>
#include <cstdint>

namespace kx1 {

bool deckFits(int x, int y, const std::array<int32_t, 4>& corner, const WorldMap& map, const Fences& fences);

} // namespace kx1
