// The raised ground around a tank that is painted again over its view: raised tiles in front of the tank,
// and the tiles in front of those that hide them.

#include "objects/TankTerrain.h"

#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// A tank over tiles 4..7 x 4..7 with floor and ground 0 on a flat 16 x 16 map seen at the rotation that keeps
// the world's axes: screen x = 32 (x - y) + 256, screen y = 16 (x + y) + 16 - 16 h, depth x + y.
struct TankTerrain : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(map.makeBlank(16, 16, 0));
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 16;
        view.halfWidth = 256;
        view.halfHeight = 16;
        tank.id = 1;
        tank.isTank = true;
        tank.wallHeight = 5;
        for (int x = 4; x <= 7; ++x)
            for (int y = 4; y <= 7; ++y)
                tank.tiles.insert({x, y});
    }
    void raise(int x, int y, int h) { map.tile(x, y)->corner = {h, h, h, h}; }
    std::set<std::pair<int, int>> redrawn(std::set<std::pair<int, int>> start = {}) {
        addRaisedTerrain(tank, view, map, tank.tiles, start);
        return start;
    }

    WorldMap map;
    WorldRenderer view;
    Fences::Exhibit tank;
};

TEST_F(TankTerrain, RaisedTilesInFrontAreRedrawnAndTheTilesHidingThemToo) {
    EXPECT_TRUE(redrawn().empty()); // flat ground hides nothing

    // In front: its top (screen y 224) stands above the tank's floor corner beneath it (272).
    raise(8, 8, 3);
    // Behind the tank, and too far out for its height: neither is painted again.
    raise(3, 3, 3);
    raise(13, 13, 3);
    EXPECT_EQ(redrawn(), (std::set<std::pair<int, int>>{{8, 8}}));

    // A lower tile in front of the raised one reaches above its lower outline on screen and hides it; a flat
    // one does not.
    raise(9, 9, 2);
    EXPECT_EQ(redrawn(), (std::set<std::pair<int, int>>{{8, 8}, {9, 9}}));

    // The tiles of a tank are never added, even when they would hide one.
    std::set<std::pair<int, int>> tanks = tank.tiles;
    tanks.insert({9, 9});
    std::set<std::pair<int, int>> out;
    addRaisedTerrain(tank, view, map, tanks, out);
    EXPECT_EQ(out, (std::set<std::pair<int, int>>{{8, 8}}));
}

TEST_F(TankTerrain, HidingTilesAreSoughtOnlyWhenTheGroundRisesAboveTheTank) {
    // A redrawn tile given by the near pass, a tile in front standing at the tank's own ground level.
    tank.groundHeight = 2;
    raise(9, 9, 2);
    EXPECT_EQ(redrawn({{8, 8}}), (std::set<std::pair<int, int>>{{8, 8}}));
    raise(12, 2, 4); // ground above the tank's somewhere near: the search runs
    EXPECT_EQ(redrawn({{8, 8}}), (std::set<std::pair<int, int>>{{8, 8}, {9, 9}}));
}

} // namespace
} // namespace kx1
