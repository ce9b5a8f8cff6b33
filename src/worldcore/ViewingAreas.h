#pragma once
// Where guests watch each exhibit: short runs of path tiles beside its habitat fence (the viewing areas),
// the exhibit tiles each run can see past the ground, tall objects and fences, and the guests on each run.
// Main thread only.

#include "worldcore/WorldMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class ResourceManager;

class ViewingAreas {
public:
    using TilePos = std::pair<int, int>;
    struct Area {
        int32_t exhibit = 0;
        std::vector<TilePos> tiles;
        std::vector<TilePos> visible;
        int32_t guests = 0;
    };
    // What the fences and placed objects of the zoo show of themselves, filled by the World.
    struct Zoo {
        struct Exhibit {
            int32_t id = 0;
            std::vector<TilePos> tiles; // in the order of its tile set
            bool tank = false;
            float purity = 100;
            int32_t wallHeight = 0;
        };
        struct FenceType {
            bool seeThrough = false;
            bool tankWall = false;
            int32_t height = 0;
            bool gateSeeThrough = false;
            int32_t gateHeight = 0;
            std::string file; // its definition file
        };
        struct Piece {
            int32_t type = -1;
            int32_t x = 0, y = 0, side = 0; // the tile and side (0, 2, 4, 6) it belongs to
            int32_t tank = -1;              // the tank it walls, -1 none
            bool gate = false;
        };
        struct Object {
            std::string path, name, kind;
            float x = 0, y = 0;
            int32_t rotation = 0;
            bool unpickable = false; // either flag that keeps the player from picking it up
        };
        struct Guest {
            float x = 0, y = 0;
            bool hidden = false;
            int32_t building = -1;
        };
        std::vector<Exhibit> exhibits; // open regions left out
        // Pieces by edge: (side flag, y, x).
        std::map<std::array<int32_t, 3>, Piece> pieces;
        std::vector<FenceType> types;
        std::vector<Object> objects;
        std::function<int(int x, int y)> exhibitAt;
        std::function<bool(int x, int y)> insideZoo;
        void listHooks(HookList& out) const;

        const Exhibit* exhibit(int id) const;
        const Piece* at(int sideFlag, int x, int y) const;
    };

    void rebuild(const WorldMap& map, const Zoo& zoo);
    void countGuests(const std::vector<Zoo::Guest>& guests);
    std::vector<int> areasOf(int exhibit) const;
    int areaAt(int x, int y, int slot) const;
    void clear();
    bool isHabitatFence(const Zoo& zoo, int type);

    ResourceManager* resources = nullptr;
    std::vector<Area> areas;
    std::map<TilePos, std::array<int32_t, 8>> tileAreas;
    std::vector<std::pair<int32_t, int64_t>> exhibitSnapshot;
    uint64_t fenceHash = 0;
    std::set<TilePos> pathTiles;
    bool built = false;
    std::map<int, bool> habitatFenceCache;
    std::map<TilePos, int32_t> occluders;
    struct Traits {
        bool blocks = true;
        int32_t height = 0;
        int32_t fx = 0, fy = 0;
    };
    std::map<std::string, Traits> sightTraits;
    uint64_t sightHash = 0;

    // The pieces of the line of sight, offered to the checks.
    bool lineOfSight(int x0, int y0, int z0, int x1, int y1, int z1) const;
    bool fenceBlocks(int x, int y, int side, int ground) const;

private:
    void buildExhibit(int exhibit);
    void addViewTile(int exhibit, TilePos tile);
    void newArea(int exhibit, TilePos tile);
    void addTileToArea(int area, TilePos tile);
    void findVisibleTiles(int area);
    bool fenceBetween(TilePos t, TilePos previous, int ground) const;
    bool habitatFenceSide(TilePos tile, int side);
    void rebuildOccluders();
    bool readSightTraits(const std::string& path, Traits& traits);
    int heightAt(int x, int y) const;

    const WorldMap* map_ = nullptr;
    const Zoo* zoo_ = nullptr;
};

} // namespace kx1
