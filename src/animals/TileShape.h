#pragma once
// The shape of a map tile as the animal code reads it from its corner heights.

#include "worldcore/WorldMap.h"

#include <algorithm>

namespace kx1 {

inline bool isWaterTerrain(int terrain) {
    return terrain == 9 || terrain == 10;
}

inline int lowestCorner(const WorldMap::Tile& tile) {
    return std::min(std::min(tile.corner[0], tile.corner[1]), std::min(tile.corner[2], tile.corner[3]));
}

// The tile's height: the map's own where its tiles keep one, else the lowest corner.
template <class Tile> int tileHeight(const Tile& tile) {
    if constexpr (requires { tile.height; })
        return static_cast<int>(tile.height);
    else
        return lowestCorner(tile);
}

// The highest corner minus the lowest.
inline int cornerSpread(const WorldMap::Tile& tile) {
    int high = std::max(std::max(tile.corner[0], tile.corner[1]), std::max(tile.corner[2], tile.corner[3]));
    return high - lowestCorner(tile);
}

// All four corners at the tile's height.
inline bool isFlat(const WorldMap::Tile& tile) {
    return cornerSpread(tile) == 0 && lowestCorner(tile) == tileHeight(tile);
}

// Flat, or a plain one-step ramp: two neighbouring corners one step above the other two.
inline bool isPlain(const WorldMap::Tile& tile) {
    if (isFlat(tile))
        return true;
    if (cornerSpread(tile) != 1)
        return false;
    int base = lowestCorner(tile);
    for (int c = 0; c < 4; ++c) {
        int next = (c + 1) % 4;
        int high = 0;
        for (int k = 0; k < 4; ++k)
            high += tile.corner[k] > base ? 1 : 0;
        if (high == 2 && tile.corner[c] > base && tile.corner[next] > base)
            return true;
    }
    return false;
}

// The map's own plain-tile test where it has one; false outside the map.
template <class Map> bool isPlainTile(const Map& map, int x, int y) {
    if constexpr (requires { map.isPlainTile(x, y); }) {
        return map.isPlainTile(x, y);
    } else {
        const WorldMap::Tile* tile = map.tile(x, y);
        return tile && isPlain(*tile);
    }
}

} // namespace kx1
