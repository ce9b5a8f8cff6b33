#include "worldcore/WorldRenderer.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

using testkit::LogCapture;

WorldMap flatMap(int w, int h, int level = 0) {
    WorldMap map;
    map.makeBlank(w, h, level);
    return map;
}

WorldRenderer viewOf(const WorldMap& map, int rotation) {
    WorldRenderer r;
    r.mapWidth = map.width;
    r.mapHeight = map.height;
    r.rotation = rotation;
    r.camX = -37;
    r.camY = 91;
    return r;
}

TEST(WorldRenderer, WorldToScreenToWorldIsTheIdentity) {
    WorldMap map = flatMap(12, 9);
    const float points[][2] = {{0, 0}, {12, 9}, {3.25f, 7.5f}, {11.9f, 0.1f}, {-2, 14}};
    for (int rotation = 0; rotation < 4; ++rotation)
        for (float zoom : {1.0f, 0.5f, 2.0f, 0.0f})
            for (int h = -12; h <= 12; ++h)
                for (const auto& p : points) {
                    WorldRenderer r = viewOf(map, rotation);
                    r.zoom = zoom;
                    WorldRenderer::Screen s = r.worldToScreen(p[0], p[1], float(h));
                    WorldRenderer::Point back = r.screenToWorld(s.x, s.y, float(h));
                    EXPECT_NEAR(back.x, p[0], 1e-3) << rotation << " " << zoom << " " << h;
                    EXPECT_NEAR(back.y, p[1], 1e-3) << rotation << " " << zoom << " " << h;
                    WorldRenderer::Point v = r.toView(p[0], p[1]);
                    EXPECT_FLOAT_EQ(s.depth, v.x + v.y);
                }
}

TEST(WorldRenderer, Projections) {
    WorldMap map = flatMap(10, 10);
    WorldRenderer r = viewOf(map, 0);
    WorldRenderer::Screen s = r.worldToScreen(10, 0, 0); // view (0, 0)
    EXPECT_FLOAT_EQ(s.x, float(r.camX + r.halfWidth));
    EXPECT_FLOAT_EQ(s.y, float(r.camY + r.halfHeight));
    EXPECT_FLOAT_EQ(r.worldToScreen(10, 0, 2).y, s.y - 32); // 16 pixels per height step
    r.heightsOn = false;
    EXPECT_FLOAT_EQ(r.worldToScreen(10, 0, 2).y, s.y);

    // The view table per rotation: the map edge nearest the viewer.
    const float expect[4][2] = {{0, 10 - 3}, {10 - 3, 10 - 4}, {10 - 4, 3}, {3, 4}};
    for (int rotation = 0; rotation < 4; ++rotation) {
        r.rotation = rotation;
        WorldRenderer::Point v = r.toView(3, 4);
        EXPECT_EQ(v.x, rotation == 0 ? 4 : expect[rotation][0]) << rotation;
        EXPECT_EQ(v.y, expect[rotation][1]) << rotation;
    }
}

TEST(WorldRenderer, FacingAndRotation) {
    WorldRenderer r;
    r.rotation = 3;
    EXPECT_EQ(r.facing(1, 1), 1); // a tie goes to the u axis
    EXPECT_EQ(r.facing(0, -1), 0);
    EXPECT_EQ(r.facing(-1, 0), 3);
    r.rotation = 0;
    EXPECT_EQ(r.facing(0, -1), 3);
    LogCapture log;
    r.rotate(-1);
    EXPECT_EQ(r.rotation, 3);
    EXPECT_TRUE(log.contains("[WorldRenderer] View rotation 3"));
    r.rotate(6);
    EXPECT_EQ(r.rotation, 1);
}

TEST(WorldRenderer, CentringAndViewCells) {
    WorldMap map = flatMap(20, 14, 3);
    for (int rotation = 0; rotation < 4; ++rotation) {
        WorldRenderer r = viewOf(map, rotation);
        r.centerOn(5.5f, 7.25f, 3);
        WorldRenderer::Screen s = r.worldToScreen(5.5f, 7.25f, 3);
        EXPECT_NEAR(s.x, r.halfWidth, 0.5f);
        EXPECT_NEAR(s.y, r.halfHeight, 0.5f);
        WorldRenderer::Point e = r.viewExtents();
        EXPECT_EQ(e.x, rotation % 2 ? 20 : 14);
        // Every view cell names a tile whose centre lies in that cell.
        for (int ui = 0; ui < int(e.x); ui += 3)
            for (int vi = 0; vi < int(e.y); vi += 4) {
                WorldRenderer::Cell c = r.viewCellToTile(ui, vi);
                ASSERT_TRUE(c.inside);
                WorldRenderer::Point v = r.toView(float(c.x) + 0.5f, float(c.y) + 0.5f);
                EXPECT_EQ(int(std::floor(v.x)), ui);
                EXPECT_EQ(int(std::floor(v.y)), vi);
            }
        EXPECT_FALSE(r.viewCellToTile(int(e.x), 0).inside);
        EXPECT_FALSE(r.viewCellToTile(0, -1).inside);
    }
}

TEST(WorldRenderer, StartView) {
    WorldMap map = flatMap(20, 20, 2);
    WorldRenderer r;
    LogCapture log;
    r.startView(map, 0, 5);
    EXPECT_EQ(r.rotation, 0);
    EXPECT_TRUE(log.contains("[WorldRenderer] Start view: tile (0,5), rotation 0"));
    r.startView(map, 19, 19);
    EXPECT_EQ(r.rotation, 2); // d2 = d3 = 0: the lower index
    r.startView(map, 10, 1);
    EXPECT_EQ(r.rotation, 1);
    // The tile's centre at its height lands at the screen centre.
    WorldRenderer::Screen s = r.worldToScreen(10.5f, 1.5f, 2);
    EXPECT_NEAR(s.x, r.halfWidth, 0.5f);
    EXPECT_NEAR(s.y, r.halfHeight, 0.5f);
}

TEST(WorldRenderer, StoredViewOfTheBaseGame) {
    WorldMap map = flatMap(30, 20);
    WorldRenderer r;
    EXPECT_FALSE(r.setView(map, 1, 0, 0, 1));
    EXPECT_FALSE(r.setView(map, 1, 0, 0, 3));
    EXPECT_FALSE(r.setView(map, 4, 0, 0, 0));
    EXPECT_FALSE(r.setView(map, -1, 0, 0, 0));
    EXPECT_FALSE(r.storedViewPending);
    EXPECT_EQ(r.zoom, 1.0f);
    for (auto [rot, step, zoom] : {std::tuple{0, 0, 1.0f}, {1, -2, 0.5f}, {2, 2, 2.0f}, {3, 0, 1.0f}}) {
        ASSERT_TRUE(r.setView(map, rot, 240, -60, step));
        EXPECT_EQ(r.rotation, (4 - rot) % 4);
        EXPECT_EQ(r.zoom, zoom);
        EXPECT_TRUE(r.storedViewPending);
        r.refreshExtents();
        EXPECT_FALSE(r.storedViewPending);
        // The map's origin corner lies storedX / z left of and storedY / z above the view's top-left corner.
        WorldRenderer::Screen origin = r.worldToScreen(0, 0, 0);
        EXPECT_NEAR(origin.x, -240 / zoom, 1.0f) << rot;
        EXPECT_NEAR(origin.y, 60 / zoom, 1.0f) << rot;
    }
}

TEST(WorldRenderer, PickGround) {
    WorldMap map = flatMap(16, 16);
    WorldRenderer r;
    r.mapWidth = r.mapHeight = 16;
    r.centerOn(8, 8, 0);
    // On flat ground at height 0 the search stops at lift 4 (error 4): the point a quarter step up.
    WorldRenderer::Screen s = r.worldToScreen(6.3f, 9.1f, 0);
    WorldRenderer::Pick pick = r.pickGround(s.x, s.y, map);
    ASSERT_TRUE(pick.found);
    WorldRenderer::Point quarter = r.screenToWorld(s.x, s.y, 0.25f);
    EXPECT_FLOAT_EQ(pick.x, std::rint(quarter.x * 64) / 64);
    EXPECT_FLOAT_EQ(pick.y, std::rint(quarter.y * 64) / 64);

    // On raised ground the pick finds the ground at its height (again a quarter step above it).
    WorldMap hill = flatMap(16, 16, 5);
    s = r.worldToScreen(6.5f, 9.5f, 5);
    pick = r.pickGround(s.x, s.y, hill);
    ASSERT_TRUE(pick.found);
    WorldRenderer::Point above = r.screenToWorld(s.x, s.y, 5.25f);
    EXPECT_FLOAT_EQ(pick.x, std::rint(above.x * 64) / 64);
    EXPECT_FLOAT_EQ(pick.y, std::rint(above.y * 64) / 64);

    // A point less than a tile beyond the left or upper edge is no point of the first tile: whatever the search
    // answers lies on the map.
    for (auto [x, y] : {std::pair{-0.5f, 8.5f}, {8.5f, -0.5f}, {-0.2f, -0.2f}}) {
        s = r.worldToScreen(x, y, 0);
        pick = r.pickGround(s.x, s.y, map);
        if (pick.found) {
            EXPECT_TRUE(map.tile(int(std::floor(pick.x)), int(std::floor(pick.y))))
                << x << "," << y << " -> " << pick.x << "," << pick.y;
        }
    }

    // Off the map: the height-0 point and false.
    s = r.worldToScreen(-30, -30, 0);
    pick = r.pickGround(s.x, s.y, map);
    EXPECT_FALSE(pick.found);
    EXPECT_NEAR(pick.x, -30, 1e-3);
    EXPECT_NEAR(pick.y, -30, 1e-3);
}

} // namespace
} // namespace kx1
