#pragma once
// Small worlds for the animal tests: a map of flat tiles and fences answered from tables.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "animals/Animals.h"
#include "animals/FenceQueries.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "worldcore/WorldMap.h"

#include <map>
#include <utility>

namespace kx1::animaltest {

// Puts the program-wide catalogue back as it was when the test ends.
class SavedCatalog {
public:
    SavedCatalog() : items_(ItemCatalog::instance()->items), built_(ItemCatalog::instance()->built) {}
    ~SavedCatalog() {
        ItemCatalog::instance()->items = items_;
        ItemCatalog::instance()->built = built_;
    }

private:
    std::vector<ItemCatalog::Item> items_;
    bool built_;
};

// The sample game folder written to a temporary folder and loaded as the game loads it: the folder is the
// working directory, no mods are switched on, the resources are loaded and the catalogue is built (and put
// back when the test ends). `ok` is false, with `error` saying why, when the folder could not be made.
struct LoadedSampleGame {
    LoadedSampleGame() {
        forgetLooseFiles();
        resources.load(&progress, nullptr);
        ItemCatalog::instance()->build(&resources, true);
    }
    testkit::TempDir dir;
    std::string error;
    bool written = testkit::copySampleGame(dir / "game", &error);
    testkit::TempDir user;
    testkit::ScopedCwd cwd{dir / "game"};
    testkit::SwitchedOnMods mods{user / "mods.cfg", dir / "game" / "mods", {}};
    testkit::ScopedEnv configPath{"KX1_CONFIG_PATH", std::nullopt};
    bool ok = written && Paths::init();
    SavedCatalog saved;
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
    float progress = 0;
};

// A map of flat land tiles at one height.
inline WorldMap flatMap(int width, int height, int level = 0) {
    WorldMap map;
    map.makeBlank(width, height, level);
    return map;
}

inline WorldMap::Tile& tileAt(WorldMap& map, int x, int y) {
    return *map.tile(x, y);
}

inline void setCorners(WorldMap& map, int x, int y, int c0, int c1, int c2, int c3) {
    WorldMap::Tile& t = tileAt(map, x, y);
    t.corner[0] = c0;
    t.corner[1] = c1;
    t.corner[2] = c2;
    t.corner[3] = c3;
    t.height = c0;
}

class TableFences : public FenceQueries {
public:
    int exhibitAt(int x, int y) const override {
        auto it = tiles.find({x, y});
        return it == tiles.end() ? -1 : it->second;
    }
    std::optional<Exhibit> exhibit(int id) const override {
        auto it = exhibits.find(id);
        return it == exhibits.end() ? std::nullopt : std::optional<Exhibit>(it->second);
    }
    std::vector<int> exhibitIds() const override {
        std::vector<int> ids;
        for (const auto& [id, e] : exhibits)
            ids.push_back(id);
        return ids;
    }
    std::optional<Piece> at(const FenceEdge& edge) const override {
        auto it = pieces.find(edge);
        return it == pieces.end() ? std::nullopt : std::optional<Piece>(it->second);
    }
    bool insideZoo(int x, int y) const override { return !outside.count({x, y}); }
    std::vector<FenceEdge> wallsOf(int tank) const override {
        std::vector<FenceEdge> out;
        for (const auto& [edge, piece] : pieces)
            if (piece.firstTank == tank || piece.secondTank == tank)
                out.push_back(edge);
        return out;
    }

    std::vector<std::pair<int, int>> tilesOf(int exhibit) const override {
        std::vector<std::pair<int, int>> out;
        for (const auto& [tile, id] : tiles)
            if (id == exhibit)
                out.push_back(tile);
        return out;
    }

    // Gives every tile of the rectangle to the exhibit.
    void area(int id, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                tiles[{x, y}] = id;
    }
    Exhibit& land(int id) {
        Exhibit& e = exhibits[id];
        e.enclosed = true;
        return e;
    }
    Exhibit& tank(int id, float wallTop, bool show = false) {
        Exhibit& e = exhibits[id];
        e.isTank = true;
        e.isShowTank = show;
        e.enclosed = true;
        e.wallTop = wallTop;
        return e;
    }
    void wall(const FenceEdge& edge, int tank = -1, int secondTank = -1) {
        Piece& p = pieces[edge];
        p.firstTank = tank;
        p.secondTank = secondTank;
    }

    std::map<std::pair<int, int>, int> tiles;
    std::map<int, Exhibit> exhibits;
    std::map<FenceEdge, Piece> pieces;
    std::set<std::pair<int, int>> outside;
};

} // namespace kx1::animaltest
