#pragma once
// The ground around a tank that is painted again over its view: tiles raised above the tank's floor on
// screen, and the tiles in front that hide tiles already painted again.

#include "objects/Fences.h"

#include <set>
#include <utility>
#include <vector>

namespace kx1 {

class WorldMap;
class WorldRenderer;

// A tank's tile centres on screen filed by their screen x, each column with the smallest depth among its
// points: whether some tile within a screen reach lies behind a point is then asked per column, not per tile.
class TankCentreColumns {
public:
    void add(float x, float depth);
    // True when some added point q has |x - q.x| <= reach and q.depth < depth.
    bool anyBehind(float x, float depth, float reach) const;

private:
    std::vector<std::pair<float, float>> columns; // screen x, smallest depth
};

// Adds to `redraw` the raised tiles near the tank whose top face reaches above its floor on screen, then,
// when the ground around rises above the tank's ground, every tile in front that hides a tile of `redraw`.
// Tiles of `tankTiles` are never added.
void addRaisedTerrain(const Fences::Exhibit& tank, const WorldRenderer& view, const WorldMap& map,
                      const std::set<std::pair<int, int>>& tankTiles, std::set<std::pair<int, int>>& redraw);

} // namespace kx1
