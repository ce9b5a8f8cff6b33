#pragma once
// The zoo's ground: a grid of tiles, each with four corner heights, a terrain type, edge codes that tell how it
// meets its four neighbours, and an optional path. Filled from a decoded archive or made blank.

#include "worldcore/ZooReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class WorldMap {
public:
    static constexpr int maxSize = 512;
    // The largest height (in steps, either sign) that a loaded tile keeps.
    static constexpr int32_t maxHeightSteps = 1 << 20;

    struct Tile {
        int32_t height = 0;              // always equal to corner 0
        std::array<int32_t, 4> corner{}; // grid points (x, y), (x+1, y), (x+1, y+1), (x, y+1)
        uint8_t terrain = 0;
        uint8_t edges = 0; // two bits per edge: bits 6-7 toward y-1, 4-5 x+1, 2-3 y+1, 0-1 x-1
        uint8_t cliffTerrain = 14;
        int32_t scratch = 0; // copied with the tile, never saved or read here
    };

    // The archive's names of an entity: class, type and item.
    using ObjectNames = std::array<std::string, 3>;

    static const char* terrainName(int type);
    // Whether a facing (0 to 7) turns a footprint a quarter: its two sides are then exchanged.
    static bool footprintTurned(int facing) { return (facing & 6) == 2 || (facing & 6) == 6; }
    // A type's footprint sides (each at least 1) as they lie on the map at a facing: x side first.
    static std::array<int, 2> footprint(int sideX, int sideY, int facing) {
        sideX = sideX < 1 ? 1 : sideX;
        sideY = sideY < 1 ? 1 : sideY;
        return footprintTurned(facing) ? std::array<int, 2>{sideY, sideX} : std::array<int, 2>{sideX, sideY};
    }

    Tile* tile(int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height ? &rows[size_t(y)][size_t(x)] : nullptr;
    }
    const Tile* tile(int x, int y) const { return const_cast<WorldMap*>(this)->tile(x, y); }
    int pathAt(int x, int y) const;
    bool isWater(int x, int y) const;
    bool isPlainTile(int x, int y) const;

    // Fills the map from a decoded archive; false, with the map unchanged, when its size is unusable.
    bool load(const kx1::ZooReader& reader);
    // A new map of one height; false, with the map unchanged, for a negative or oversized size.
    bool makeBlank(int w, int h, int level);
    // Moves the shared grid point (x, y) by delta steps in every tile that has it.
    void raiseVertex(int x, int y, int delta);
    // Lays (non-empty name) or removes (empty name) the path of a tile.
    void setPath(int x, int y, const std::string& name);
    // Recomputes the edge codes of one tile and the facing codes of its neighbours.
    void updateCliffs(int x, int y);
    void refreshAround(int x, int y);
    // Records an edit: raises the revision and widens the height range over every corner.
    void touch();

    int32_t width = 0;
    int32_t height = 0;
    int32_t minHeight = 0;
    int32_t maxHeight = 0;
    uint32_t revision = 0;
    std::vector<int16_t> pathGrid;
    std::vector<std::string> pathNames;
    std::string entranceType;
    std::vector<ObjectNames> objects;
    std::vector<std::vector<Tile>> rows;

private:
    int16_t pathIndex(const std::string& name);
    void widen(int32_t h);
};

} // namespace kx1
