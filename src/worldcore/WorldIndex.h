#pragma once
// What stands on each tile of the zoo: an occupancy code, the half-tile cells that objects cover and the tiles
// that keep animals and guests off their edges, built from the placed objects and the water filters; and the
// animals, guests and staff registered on each tile in the current step.

#include "worldcore/WorldMap.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;

class WorldIndex {
public:
    enum : uint8_t { Free = 0, Object = 1, Building = 2, WaterFilter = 3, StaffBase = 4 };

    struct Unit {
        uint8_t kind = 0; // 0 staff, 1 guest, 2 animal
        int32_t id = 0;
        float x = 0, y = 0;
    };
    // A placed object as the index needs it: its type, where it stands and how it is turned.
    struct Placed {
        std::string group, name, kind;
        float x = 0, y = 0; // centre, in tiles
        int facing = 0;     // 0 to 7
        bool held = false;  // picked up by the player
    };
    // A water filter's block of tiles, with the footprint of its type already looked up.
    struct Filter {
        int x = 0, y = 0, w = 1, h = 1;
    };

    // The largest footprint side (in half tiles) that a type file may give; a larger one is cut to it so that a
    // damaged file cannot make a build walk far beyond the grid.
    static constexpr int32_t kMaxFootprint = 2 * WorldMap::maxSize;

    void build(const WorldMap& map, const std::vector<Placed>& objects, const std::vector<Filter>& filters,
               ResourceManager* resources);
    void clearUnits();
    void addUnit(uint8_t kind, int32_t id, float x, float y);
    std::vector<Unit> unitsNear(float x, float y, float radius) const;
    uint8_t blockAt(int x, int y) const;
    uint8_t cornersAt(int x, int y) const;
    bool avoidsEdgeAt(int x, int y) const;
    void fillBlock(int x, int y, int w, int h, uint8_t code);
    bool typeAvoidsEdges(const std::string& group, const std::string& name, ResourceManager* resources);
    // Forgets the footprints and edge flags read from type files, for a reload of the game's data or mods.
    void forgetTypes();

    int32_t width = 0, height = 0;
    std::vector<uint8_t> occupancy;
    std::vector<uint8_t> quarterCells;
    std::vector<uint8_t> avoidEdges;
    std::map<std::string, bool> avoidEdgeCache;
    std::vector<Unit> units;
    std::vector<int32_t> heads;
    std::vector<int32_t> links;
    std::vector<std::pair<int32_t, int32_t>> footprintValues;
    std::vector<std::string> footprintKeys;

private:
    bool onGrid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t at(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

// The footprint of a scenery type in half tiles (x side, y side), cached in the index; (0, 0) when no file
// gives one.
std::pair<int32_t, int32_t> objectFootprint(WorldIndex& index, const std::string& group, const std::string& name,
                                            ResourceManager* resources);

} // namespace kx1
