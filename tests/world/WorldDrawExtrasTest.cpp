// The frame's smaller passes: the terrain brush outline, a path drag's pending tiles by their codes, the path
// debug view, and the fence piece the bulldozer points at shown as a tinted preview.

#include "../animals/AnimalFixtures.h"
#include "../assets/AnimationFixtures.h"
#include "../render/Canvas.h"
#include "BuildToolsFixture.h"
#include "SampleZooFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

// Runs one drawing pass at a time on a black canvas and compares the set of colours it leaves, so
// the tests ask what was painted, not where or how often.
class WorldDrawExtras : public buildtest::BlankZoo {
protected:
    void SetUp() override {
        BlankZoo::SetUp();
        world->setViewport({0, 0, 640, 480}, 1.0f);
        world->centerOn(8, 8);
        // Copied after centerOn so that it keeps the centre; the half sizes then match the 640 by
        // 480 canvas without touching the world's own renderer.
        view = world->renderer;
        view.halfWidth = 320;
        view.halfHeight = 240;
    }
    // The colours (0xRRGGBB) drawn over black by one pass.
    template <class Pass> std::set<uint32_t> colours(Pass pass) {
        rendertest::Canvas canvas(640, 480);
        pass(canvas.renderer);
        // SDL may still hold the draw calls in a queue; they must reach the surface before its
        // pixels are read.
        SDL_RenderFlush(canvas.renderer);
        std::set<uint32_t> seen;
        // Black counts as untouched, so an empty set means that the pass left nothing visible.
        for (uint32_t px : animtest::pixels(canvas.surface))
            if (px & 0xffffff)
                seen.insert(px & 0xffffff);
        return seen;
    }
    // The colour expected when r, g, b is blended over black at opacity a. For 49, 150, 24 at 225
    // the channels become 43, 132 and 21, with fractions cut off.
    static uint32_t over(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        auto mix = [a](uint8_t c) { return uint32_t(c * a / 255); };
        return mix(r) << 16 | mix(g) << 8 | mix(b);
    }
    // Allows 2 steps per channel, since the renderer may round a blend differently from over. The
    // channels are compared as signed numbers, because an unsigned difference below zero would
    // wrap.
    static bool near(const std::set<uint32_t>& seen, uint32_t want) {
        for (uint32_t c : seen) {
            const int dr = int(c >> 16) - int(want >> 16), dg = int(c >> 8 & 255) - int(want >> 8 & 255),
                      db = int(c & 255) - int(want & 255);
            if (std::abs(dr) <= 2 && std::abs(dg) <= 2 && std::abs(db) <= 2)
                return true;
        }
        return false;
    }
    WorldRenderer view;
};

} // namespace

TEST_F(WorldDrawExtras, TheTerrainBrushIsOutlinedOnlyWhenActiveWithAWidth) {
    world->terrain.x0 = 6, world->terrain.x1 = 9, world->terrain.y0 = 6, world->terrain.y1 = 8;
    auto outline = [&](SDL_Renderer* r) { world->drawTerrainToolOutline(r, view); };
    EXPECT_TRUE(colours(outline).empty()) << "the tool is not active";
    world->terrain.active = true;
    // An exact comparison: the outline is opaque, and a second colour would fail it too.
    EXPECT_EQ(colours(outline), (std::set<uint32_t>{0x3cff3c}));
    world->terrain.x1 = world->terrain.x0;
    EXPECT_TRUE(colours(outline).empty());
}

TEST_F(WorldDrawExtras, PendingPathTilesTakeTheColourOfTheirCode) {
    // The third number is the code that picks the colour.
    world->pendingTiles = {{5, 5, 0}, {7, 5, 2}, {9, 5, 1}, {99, 99, 0}};
    auto tiles = [&](SDL_Renderer* r) { world->drawPathDragTiles(r, view); };
    EXPECT_TRUE(colours(tiles).empty()) << "no path type chosen";
    world->pathType = "gravel";
    const std::set<uint32_t> seen = colours(tiles);
    EXPECT_TRUE(near(seen, over(49, 150, 24, 225)));
    EXPECT_TRUE(near(seen, over(165, 97, 24, 225)));
    EXPECT_TRUE(near(seen, over(170, 30, 24, 225)));
    // An armed walkway drag shows only the tiles its plan lays on the ground.
    world->walkwayDragOn = true;
    // The plan holds just (7, 5), so that pending tile's colour stays while the colour 49, 150, 24
    // from the earlier drag must vanish.
    WalkwayPlanTile ground;
    ground.x = 7, ground.y = 5, ground.onGround = 1;
    world->walkwayPlan = {ground};
    const std::set<uint32_t> walkway = colours(tiles);
    EXPECT_TRUE(near(walkway, over(165, 97, 24, 225)));
    EXPECT_FALSE(near(walkway, over(49, 150, 24, 225)));
}

TEST_F(WorldDrawExtras, ThePathDebugViewMarksBlockedTilesAndAStaffRoute) {
    auto debug = [&](SDL_Renderer* r) { world->drawPathDebug(r, view); };
    world->index.fillBlock(4, 4, 1, 1, 1);
    EXPECT_TRUE(colours(debug).empty()) << "the switch is off";
    world->pathDebug = true;
    EXPECT_TRUE(near(colours(debug), over(230, 40, 40, 90)));
    Staff::Member m;
    m.id = 7; // colour 1 of the six
    m.x = 8.5f, m.y = 8.5f;
    // The route's points are the centres of routeTiles, (9, 8) giving (9.5, 8.5), and the goal is
    // the last of them. Keep the three in step when changing the route.
    m.route = {{9.5f, 8.5f}, {10.5f, 8.5f}};
    m.routeTiles = {{9, 8}, {10, 8}};
    m.goalX = 10, m.goalY = 8;
    world->staff.members.push_back(m);
    const std::set<uint32_t> seen = colours(debug);
    // The staff colour 255, 220, 40 appears twice: blended at 110 on the route's tiles, about 110,
    // 94, 17, and unblended as 0xffdc28 for the line. The unblended colours can be looked up
    // exactly.
    EXPECT_TRUE(near(seen, over(255, 220, 40, 110)));
    EXPECT_TRUE(seen.count(0xffffff)) << "the goal tile outlined in white";
    EXPECT_TRUE(seen.count(0xffdc28)) << "the route drawn at full opacity";
}

TEST(WorldDrawExtrasSample, TheBulldozerShowsThePieceItPointsAtAsATintedPreview) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    const Fences::Edge gate{0, 18, 20};
    ASSERT_TRUE(world.fences.at(gate));
    // Kept for the last check: drawing a preview must leave the fences' own preview type, pieces
    // and remove flag as they were.
    const int typeBefore = world.fences.previewType;
    std::vector<Drawable> list;
    world.collectFencePreviews(world.renderer, list);
    EXPECT_TRUE(list.empty()) << "no bulldozer, no gate mover";
    world.bulldozerOn = true;
    world.hoveredFence = gate;
    // The list is still empty from the first call, so whatever it holds now comes from the hovered
    // gate.
    world.collectFencePreviews(world.renderer, list);
    ASSERT_FALSE(list.empty());
    // The number of entries is left open; what matters is that no part of the preview is drawn
    // untinted.
    for (const Drawable& d : list)
        EXPECT_TRUE(d.tinted);
    EXPECT_TRUE(world.fences.previewPieces.empty());
    EXPECT_FALSE(world.fences.previewRemove);
    EXPECT_EQ(world.fences.previewType, typeBefore);
}

} // namespace kx1
