/*
 * Checks a World built without resources: what it logs from construction to teardown, the starting
 * values of its parts, the hook that clears cached lighting surfaces, and the conversions between
 * window pixels and map points. The view tests share a fixture with sloped ground and a viewport
 * set away from the window's corner. Several go out through worldToScreen and back through
 * screenToWorld or centreTile, so an error in one direction shows as a mismatch. The zoom is
 * program-wide state that a World reads again at each step.
 */
#include "world/World.h"

#include "../assets/AnimationFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kx1 {
namespace {

using testkit::LogCapture;

// A fragment that is not found gives lines.size(), which sorts after every real line. The chain of
// comparisons in the test below therefore also proves that all three lines were logged.
size_t indexOf(const std::vector<std::string>& lines, const std::string& fragment) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(fragment) != std::string::npos)
            return i;
    return lines.size();
}

TEST(World, ConstructionAndTeardownLogInOrder) {
    LogCapture log;
    auto world = std::make_unique<World>(nullptr);
    // The World is destroyed before the log is read, so that the lines of its teardown are in it.
    world.reset();
    auto lines = log.lines();
    size_t sprites = indexOf(lines, "[SpriteManager] ");
    size_t built = indexOf(lines, "[World] World systems initialized");
    size_t cleared = indexOf(lines, "[EntityManager] Cleared all entities");
    EXPECT_LT(sprites, built);
    EXPECT_LT(built, cleared);
    EXPECT_LT(cleared, lines.size());
}

TEST(World, DefaultsOfTheParts) {
    World world(nullptr);
    // Prices are held against toolCash, so until a balance is set any ordinary price passes.
    EXPECT_EQ(world.toolCash, 1e300);
    EXPECT_EQ(world.lastMouseX, -1);
    EXPECT_EQ(world.guestParamA, 50);
    EXPECT_EQ(world.guestParamB, 22.0);
    EXPECT_EQ(world.shows.continuousShowInterval, 65);
    EXPECT_EQ(world.shows.maxShowAdmission, 12.0);
    EXPECT_EQ(world.shows.maxDistToGoToShow, 150);
    EXPECT_EQ(world.renderer.halfWidth, 640);
    EXPECT_EQ(world.viewW, 1280);
    EXPECT_EQ(world.reader.worldClock, -1.0);
    EXPECT_FALSE(world.assigningStaff());
    // lightingHour gives a reference: assigning to it sets the hour override inside lighting.
    world.lightingHour() = 14.5;
    EXPECT_EQ(world.lighting.hourOverride, 14.5);
    world.setGuestParams(7, 3.5);
    EXPECT_EQ(world.guestParamA, 7);
    EXPECT_EQ(world.guestParamB, 3.5);
}

// Destroying the older World must not unhook the newer one. Its surfaceCache is keyed by source
// frame pointers, so a missed release would leave entries for surfaces that are gone.
TEST(World, TheOlderWorldLeavesTheNewerOnesReleaseHook) {
    Pallet colours = animtest::ramp();
    std::unique_ptr<Animation> a = animtest::animation(
        {{"N", animtest::direction({animtest::solid(4, 4, 3), animtest::solid(4, 4, 5)}, &colours, 4, 4)}});
    auto older = std::make_unique<World>(nullptr);
    auto newer = std::make_unique<World>(nullptr); // as loading a zoo builds the next World first
    older.reset();
    SDL_Surface* first = a->sourceFrame("N", 0);
    ASSERT_TRUE(first);
    // The value is only a marker; the test asks whether the entry is still there after the
    // release.
    newer->lighting.surfaceCache[first] = 1;
    a->releaseSources();
    EXPECT_TRUE(newer->lighting.surfaceCache.empty());
    // Once the last World is gone nothing calls back into it.
    newer.reset();
    // A frame is fetched first so that the release has something to let go while no World exists.
    ASSERT_TRUE(a->sourceFrame("N", 1));
    a->releaseSources();
    // A World built after all others are gone must hook itself up afresh.
    World again(nullptr);
    SDL_Surface* second = a->sourceFrame("N", 0);
    again.lighting.surfaceCache[second] = 2;
    a->releaseSources();
    EXPECT_TRUE(again.lighting.surfaceCache.empty());
}

// A 20 x 20 world whose ground rises toward the east, seen through a viewport.
class WorldView : public ::testing::Test {
protected:
    void SetUp() override {
        programZoom() = 1.0f;
        world.map.makeBlank(20, 20, 0);
        // A map of 20 tiles has 21 vertices along each side, hence the inclusive bounds. The
        // integer division makes terraces: columns 0 to 3 are raised by 0, 4 to 7 by 1, and column
        // 20 by 5.
        for (int y = 0; y <= 20; ++y)
            for (int x = 0; x <= 20; ++x)
                world.map.raiseVertex(x, y, x / 4);
        world.renderer.startView(world.map, 10, 10);
        world.setViewport({100, 50, 800, 600}, 1.0f);
        // Half of the 800 x 600 viewport. The centring comes last because it works from the view
        // set up before it.
        world.renderer.halfWidth = 400;
        world.renderer.halfHeight = 300;
        world.centerOn(10, 10);
    }
    // The program zoom outlives the World, so a test ending at 0.5 would otherwise pass that zoom
    // on to later tests.
    void TearDown() override { programZoom() = 1.0f; }
    World world{nullptr};
};

TEST_F(WorldView, StepZoomClampsAndSetsTheProgramZoom) {
    world.stepZoom(1);
    EXPECT_EQ(world.renderer.zoom, 2.0f);
    world.stepZoom(1);
    EXPECT_EQ(world.renderer.zoom, 2.0f);
    EXPECT_EQ(programZoom(), 2.0f);
    // These are enough steps to reach the lower end at 0.5. A step past either end leaves the zoom
    // at that end.
    for (int i = 0; i < 4; ++i)
        world.stepZoom(-1);
    EXPECT_EQ(world.renderer.zoom, 0.5f);
    EXPECT_EQ(programZoom(), 0.5f);
    // A zoom written to the renderer alone lasts only until the next update, which puts back the
    // 0.5 left by stepZoom.
    world.renderer.zoom = 1.0f;
    world.update(nullptr, 0.1f, 0.1f); // every step takes the program-wide zoom
    EXPECT_EQ(world.renderer.zoom, 0.5f);
}

TEST_F(WorldView, WindowPixelsAndWorldPoints) {
    for (float scale : {1.0f, 2.0f})
        for (float zoom : {0.5f, 1.0f, 2.0f}) {
            world.setViewport({100, 50, 800, 600}, scale);
            world.renderer.zoom = zoom;
            // The height must be that of the tile under the point, here (6, 12), or the way back
            // would meet the ground elsewhere. Window points are whole pixels, so the result is
            // compared within 0.2 of a tile.
            World::ScreenPoint p = world.worldToScreen(6.5f, 12.25f, float(world.map.tile(6, 12)->height));
            WorldRenderer::Pick back = world.screenToWorld(p.x, p.y);
            ASSERT_TRUE(back.found);
            EXPECT_NEAR(back.x, 6.5f, 0.2f) << scale << " " << zoom;
            EXPECT_NEAR(back.y, 12.25f, 0.2f) << scale << " " << zoom;
        }
    // Viewport scale 2, zoom 1: window pixel (x + 2 sx, y + 2 sy) is the logical point (sx, sy).
    world.setViewport({100, 50, 800, 600}, 2.0f);
    world.renderer.zoom = 1.0f;
    // The expected pixel is worked out on a copy of the renderer whose zoom is zoom times viewport
    // scale, 1 x 2 = 2. Its point is then doubled and moved by the viewport's corner (100, 50).
    WorldRenderer scaled = world.renderer;
    scaled.zoom = 2.0f;
    WorldRenderer::Screen s = scaled.worldToScreen(8, 8, float(world.map.tile(8, 8)->height));
    WorldRenderer::Pick pick = world.screenToWorld(int(std::lround(100 + 2 * s.x)), int(std::lround(50 + 2 * s.y)));
    EXPECT_NEAR(pick.x, 8, 0.2f);
    EXPECT_NEAR(pick.y, 8, 0.2f);
    EXPECT_FALSE(world.screenToWorld(-100000, -100000).found);

    // A scale of 0 would leave no way back from window pixels to map points, so it becomes 1.
    world.setViewport({0, 0, 0, 0}, 0.0f);
    EXPECT_EQ(world.viewportScale, 1.0f);
}

TEST_F(WorldView, TileToScreenReadsTheSharedCorner) {
    WorldMap& m = world.map;
    // One corner of one tile is changed at each end of the map, so the height used shows which
    // corner was read.
    m.tile(0, 0)->corner[0] = 7;
    m.tile(19, 19)->corner[2] = -3;
    World::ScreenPoint origin = world.tileToScreen(0, 0);
    World::ScreenPoint expected = world.worldToScreen(0, 0, 7);
    EXPECT_EQ(origin.x, expected.x);
    EXPECT_EQ(origin.y, expected.y);
    // (20, 20) is no tile of this map but its far corner point, so the height has to come from
    // corner 2 of tile (19, 19).
    World::ScreenPoint far = world.tileToScreen(20, 20);
    expected = world.worldToScreen(20, 20, -3);
    EXPECT_EQ(far.y, expected.y);
    // Beyond the map there is no corner to read, and height 0 is used.
    EXPECT_EQ(world.tileToScreen(40, 40).y, world.worldToScreen(40, 40, 0).y);
}

TEST_F(WorldView, RotateViewKeepsTheCentre) {
    // The turns add up to 1, 2, 1, 3 and 4 quarters from the start, so both directions, a half
    // turn and a full circle are covered.
    for (int step : {1, 1, -1, 2, 1}) {
        WorldRenderer::Pick before = world.centreTile();
        ASSERT_TRUE(before.found);
        const float h = float(world.map.tile(int(before.x), int(before.y))->height);
        world.rotateView(step);
        // The ground point that was under the viewport's centre is there again, up to the camera's rounding.
        World::ScreenPoint p = world.worldToScreen(before.x, before.y, h);
        // The viewport's left edge plus half its width; the next line does the same for the
        // height.
        EXPECT_NEAR(p.x, 100 + 400, 1) << world.renderer.rotation;
        EXPECT_NEAR(p.y, 50 + 300, 1) << world.renderer.rotation;
    }
    // Over the void the height-0 point at the centre is kept, clamped into the map.
    world.setCamera(100000, 100000);
    world.rotateView(1);
    WorldRenderer::Pick clamped = world.centreTile();
    EXPECT_TRUE(clamped.found);
    EXPECT_GE(clamped.x, 0.0f);
    EXPECT_LE(clamped.x, 20.0f);
}

TEST_F(WorldView, ZeroViewportUsesTheWholeOutput) {
    world.setViewport({0, 0, 0, 0}, 1.0f);
    // With an empty viewport the view takes its size from viewW and viewH. They match the half
    // sizes of 400 and 300 set by the fixture.
    world.viewW = 800;
    world.viewH = 600;
    world.centerOn(5, 15);
    WorldRenderer::Pick centre = world.centreTile();
    ASSERT_TRUE(centre.found);
    EXPECT_NEAR(centre.x, 5, 0.3f);
    EXPECT_NEAR(centre.y, 15, 0.3f);
}

TEST_F(WorldView, CentreOnAStaffMember) {
    Staff::Member keeper;
    keeper.id = 3;
    keeper.x = 4.5f;
    keeper.y = 16.5f;
    world.staff.members.push_back(keeper);
    auto camera = world.getCamera();
    // An id nobody has must leave the camera where it is.
    world.centerOnStaff(99);
    EXPECT_EQ(world.getCamera(), camera);
    world.centerOnStaff(3);
    WorldRenderer::Pick centre = world.centreTile();
    EXPECT_NEAR(centre.x, 4.5f, 0.3f);
    EXPECT_NEAR(centre.y, 16.5f, 0.3f);
}

TEST_F(WorldView, DirectionForFacing) {
    world.renderer.rotation = 0;
    EXPECT_EQ(world.directionForFacing(2), 0); // north, (0, -1), faces 3 on screen
    for (int rotation = 0; rotation < 4; ++rotation) {
        world.renderer.rotation = rotation;
        // Facings outside 0 to 3 wrap around, negative ones too: -1 counts as 3.
        for (int f = -4; f < 8; ++f) {
            int d = world.directionForFacing(f);
            EXPECT_TRUE(d == 0 || d == 2 || d == 4 || d == 6);
            // Directions are eighths of a turn clockwise from north, so 0 gives (0, -1) and 2
            // gives (1, 0). The facing on screen must come out one above the wrapped f: f = 2
            // expects 3, and f = -1 expects 0.
            double angle = d * 45.0 * M_PI / 180.0;
            EXPECT_EQ(world.renderer.facing(float(std::sin(angle)), float(-std::cos(angle))), ((f % 4 + 4) % 4 + 1) % 4)
                << rotation << " " << f;
        }
    }
}

} // namespace
} // namespace kx1
