#include "world/WorldTerrainTool.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace kx1 {
namespace {

using Corners = std::array<int32_t, 4>;

struct Brush {
    WorldMap map;
    TerrainTool tool;

    explicit Brush(int size = 10, int brush = 3, int mode = 0) {
        map.makeBlank(size, size, 0);
        tool.map = &map;
        tool.setActive(true);
        tool.paintMode = false;
        tool.brushSize = brush;
        tool.brushMode = mode;
    }
    Corners at(int x, int y) { return map.tile(x, y)->corner; }
    // One raise of the pointer by `pixels` at the tile.
    void raise(int x, int y, float pixels) {
        tool.begin(x, y, 100, 200);
        tool.drag(x, y, 100, 200 - pixels, 16);
    }
};

TEST(TerrainTool, BrushRectanglesStayOnTheMap) {
    struct Case {
        int size, cx, cy;
        int x0, x1, y0, y1;
    };
    for (const Case& c :
         {Case{2, 0, 0, 0, 2, 0, 2}, Case{5, 1, 1, 0, 5, 0, 5}, Case{1, 4, 4, 4, 5, 4, 5}, Case{3, 9, 9, 7, 10, 7, 10},
          Case{4, 5, 2, 4, 8, 1, 5}, Case{12, 1, 1, -2, 10, -2, 10}}) { // larger than the map: it ends at the far edge
        Brush b(10, c.size);
        b.tool.placeBrush(c.cx, c.cy);
        EXPECT_EQ(std::tie(b.tool.x0, b.tool.x1, b.tool.y0, b.tool.y1), std::tie(c.x0, c.x1, c.y0, c.y1))
            << "size " << c.size << " at " << c.cx << "," << c.cy;
    }
}

TEST(TerrainTool, SmoothRaiseLiftsTheBrushAndSlopesTheRingAroundIt) {
    Brush b(10, 3, 0);
    b.raise(5, 5, 16);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            EXPECT_EQ(b.at(x, y), (Corners{1, 1, 1, 1})) << x << "," << y;
    EXPECT_EQ(b.at(3, 5), (Corners{0, 1, 1, 0})); // west neighbour: its east corners only
    EXPECT_EQ(b.at(5, 7), (Corners{1, 1, 0, 0})); // south neighbour: its north corners only
    EXPECT_EQ(b.at(3, 3), (Corners{0, 0, 1, 0})); // the diagonal neighbour shares one grid point
    EXPECT_EQ(b.at(2, 5), (Corners{0, 0, 0, 0}));
    EXPECT_EQ(b.map.tile(5, 5)->height, 1);
    EXPECT_EQ(b.tool.sound, "sounds/terrup");
}

TEST(TerrainTool, SharpRaiseLeavesCliffsAtTheBrushBorder) {
    Brush b(10, 3, 1);
    b.raise(5, 5, 16);
    EXPECT_EQ(b.at(4, 5), (Corners{1, 1, 1, 1}));
    EXPECT_EQ(b.at(3, 5), (Corners{0, 0, 0, 0}));
    // The west edge of the raised tile (bits 0-1) is the high side of a cliff, its neighbour's east (bits 4-5) the low.
    EXPECT_EQ(b.map.tile(4, 5)->edges & 3, 3);
    EXPECT_EQ((b.map.tile(3, 5)->edges >> 4) & 3, 2);
    EXPECT_EQ((b.map.tile(5, 5)->edges >> 4) & 3, 0); // inside the brush: no cliff
}

TEST(TerrainTool, PointerStepsRoundHalfADownward) {
    struct Case {
        float pixels;
        int height;
    };
    // 40 / 16 = 2 with 8 left, which is not above half a step; 25 leaves 9, which is.
    for (const Case& c : {Case{40, 2}, Case{25, 2}, Case{15, 0}, Case{16, 1}, Case{400, 12}}) {
        Brush b(10, 1, 1);
        b.raise(5, 5, c.pixels);
        EXPECT_EQ(b.at(5, 5)[0], c.height) << c.pixels << " px";
    }
}

TEST(TerrainTool, FlatteningToTheGroundsOwnLevelChangesNothing) {
    Brush b(10, 3, 3);
    const uint32_t revision = b.map.revision;
    b.tool.begin(5, 5, 100, 100);
    EXPECT_EQ(b.tool.sound, "");
    EXPECT_EQ(b.map.revision, revision);
    EXPECT_EQ(b.tool.finish(), 0);
}

TEST(TerrainTool, SharpFlattenRaisesTheBrushToTheTarget) {
    Brush b(10, 2, 3);
    b.map.tile(5, 5)->corner = {2, 2, 2, 2};
    b.tool.begin(5, 5, 100, 100);
    EXPECT_EQ(b.at(6, 6), (Corners{2, 2, 2, 2}));
    EXPECT_EQ(b.at(7, 6), (Corners{0, 0, 0, 0}));
    EXPECT_EQ(b.tool.sound, "sounds/terrflat");
}

TEST(TerrainTool, WaterBesideASmoothRaiseRisesOnlyUnderSomething) {
    for (bool occupied : {false, true}) {
        Brush b(10, 1, 0);
        b.map.tile(6, 5)->terrain = 9;
        b.tool.occupied = [occupied](int x, int y) { return occupied && x == 6 && y == 5; };
        b.raise(5, 5, 16);
        // Under an object the water tile is not reshapable and so moves whole.
        EXPECT_EQ(b.at(6, 5), occupied ? (Corners{1, 1, 1, 1}) : (Corners{0, 0, 0, 0})) << occupied;
    }
}

TEST(TerrainTool, PaintingWaterAndLandAsksTheWaterHook) {
    Brush b;
    b.tool.paintMode = true;
    b.map.tile(2, 2)->corner = {0, 1, 1, 0};
    EXPECT_FALSE(b.tool.canPaint(2, 2, 9)); // fresh water needs flat ground
    EXPECT_TRUE(b.tool.canPaint(3, 3, 9));
    EXPECT_TRUE(b.tool.canPaint(2, 2, 3));  // land to land
    EXPECT_FALSE(b.tool.canPaint(3, 3, 0)); // already that terrain

    b.map.tile(4, 4)->terrain = 10;
    b.tool.waterHook = [](int, int) { return TerrainTool::OnTile{1, 1, 0}; };
    EXPECT_FALSE(b.tool.canPaint(4, 4, 3)); // something that only swims keeps the water
    EXPECT_TRUE(b.tool.canPaint(4, 4, 9));  // water to water
    b.tool.waterHook = [](int, int) { return TerrainTool::OnTile{0, 0, 0}; };
    EXPECT_FALSE(b.tool.canPaint(3, 3, 9));
    EXPECT_TRUE(b.tool.canPaint(4, 4, 3));
    b.tool.costs[9] = {1, 0}; // the table can say a type is not water
    EXPECT_TRUE(b.tool.canPaint(3, 3, 9));
}

TEST(TerrainTool, StrokePriceCountsTheLargestCornerChangeAndTheNewTerrain) {
    Brush b;
    b.tool.costs[5] = {5, 0};
    b.tool.saved[{1, 1}] = {{0, 0, 0, 0}, 0, 0};
    b.map.tile(1, 1)->corner = {2, 1, 0, 0};
    b.map.tile(1, 1)->terrain = 5;
    b.tool.saved[{2, 2}] = {{0, 0, 0, 0}, 0, 0};   // back to its old state
    b.tool.saved[{40, 40}] = {{0, 0, 0, 0}, 3, 0}; // no longer on the map
    EXPECT_EQ(b.tool.strokeCost(), 21.0f);
    EXPECT_EQ(b.tool.finish(), 21);
    EXPECT_TRUE(b.tool.saved.empty());
}

TEST(TerrainTool, RevertPutsEveryTileBackExactly) {
    Brush b(10, 3, 0);
    b.map.tile(8, 8)->terrain = 9;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            b.map.updateCliffs(x, y);
    const auto before = b.map.rows;
    b.raise(5, 5, 48);
    b.tool.endDrag();
    b.tool.paintMode = true;
    b.tool.texture = 4;
    b.tool.begin(1, 1, 0, 0);
    ASSERT_NE(b.at(5, 5), before[5][5].corner);
    ASSERT_EQ(b.map.tile(1, 1)->terrain, 4);
    ASSERT_GT(b.tool.strokeCost(), 0);
    b.tool.revert();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const WorldMap::Tile &now = *b.map.tile(x, y), &was = before[size_t(y)][size_t(x)];
            EXPECT_EQ(std::tie(now.corner, now.terrain, now.height, now.edges),
                      std::tie(was.corner, was.terrain, was.height, was.edges))
                << x << "," << y;
        }
    EXPECT_TRUE(b.tool.saved.empty());
}

TEST(TerrainTool, SwitchingOnForgetsAnOldStrokeAndOffEndsOne) {
    Brush b(10, 1, 1);
    b.raise(5, 5, 16);
    EXPECT_TRUE(b.tool.stroking);
    b.tool.setActive(false);
    EXPECT_FALSE(b.tool.stroking);
    EXPECT_FALSE(b.tool.saved.empty());
    b.tool.setActive(true);
    EXPECT_TRUE(b.tool.saved.empty());
}

} // namespace
} // namespace kx1
