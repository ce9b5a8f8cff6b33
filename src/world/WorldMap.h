#pragma once
// The map of a world: tiles with their corner heights and terrain. Empty until a map loads.

#include <vector>

namespace kx1 {

struct WorldMap {
    struct Tile {
        int heights[4] = {};
        int terrain = 0;
    };

    // The tile, or null outside the map.
    const Tile* tile(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return nullptr;
        return &tiles[static_cast<size_t>(y) * width + x];
    }

    int width = 0;
    int height = 0;
    std::vector<Tile> tiles;
};

} // namespace kx1
