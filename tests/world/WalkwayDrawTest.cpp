/*
 * Checks how walkway decks become looks, frame list entries and pixels. The tests write decks or
 * ground heights straight into a blank zoo, then ask deckLook, collectWalkways, drawWalkways or
 * deckClipTop for the result. Corner heights decide what joins: two tiles meet where both corners
 * of their shared edge agree. Corners run clockwise from the north-west and railings clockwise
 * from the north edge, with y growing to the south.
 */
#include "BuildToolsFixture.h"
#include "StateGuard.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kx1 {
namespace {

using Corners = std::array<int32_t, 4>;

class WalkwayDraw : public buildtest::BlankZoo {
protected:
    // Lay a deck on the tile first: the result of walkwayAt is dereferenced to get its corners.
    World::DeckLook look(int x, int y) { return world->deckLook(x, y, walkwayAt(world->pathTiles(), x, y)->corner); }
    void deck(int x, int y, Corners c) { setPathTile(world->pathTiles(), x, y, {"path", c}); }
    testkit::StateGuard flags;
};

TEST_F(WalkwayDraw, LowDecksAreSolidAndHighOnesStandOnPosts) {
    deck(3, 3, {1, 1, 1, 1});
    World::DeckLook low = look(3, 3);
    EXPECT_TRUE(low.fill);
    EXPECT_FALSE(low.supports);
    EXPECT_FALSE(low.slab);

    // The deck to the east has 5 at both shared corners, so a beam runs across. To the south,
    // corner 0 of (6, 7) is 6 where corner 3 of (6, 6) is 5, so that side gets none.
    deck(6, 6, {5, 5, 5, 5});
    deck(7, 6, {5, 5, 5, 5}); // joined to the east
    deck(6, 7, {6, 5, 5, 5}); // south, but one shared corner is higher
    World::DeckLook high = look(6, 6);
    EXPECT_FALSE(high.fill);
    EXPECT_TRUE(high.supports);
    EXPECT_TRUE(high.slab);
    EXPECT_TRUE(high.beamEast);
    EXPECT_FALSE(high.beamSouth);
    EXPECT_EQ(high.top, 5.0f);

    deck(10, 10, {3, 3, 3, 3});
    deck(11, 10, {3, 3, 3, 3});
    World::DeckLook shortPost = look(10, 10); // a post under 4 steps carries no beams
    EXPECT_TRUE(shortPost.supports);
    EXPECT_FALSE(shortPost.beamEast);
}

TEST_F(WalkwayDraw, RailingsStandOnEdgesThatJoinNothing) {
    deck(4, 4, {2, 2, 2, 2});
    deck(5, 4, {2, 2, 2, 2});
    EXPECT_EQ(look(4, 4).railing, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_FALSE(look(5, 4).railing[3]);
    // Corner 0 of (5, 4) meets corner 1 of (4, 4), now 3 against 2. One differing corner is enough
    // to part the decks, though the other still agrees at 2.
    world->pathTiles()[{5, 4}].corner[0] = 3; // the shared edge no longer matches: railings on both sides
    EXPECT_TRUE(look(4, 4).railing[1]);
    EXPECT_TRUE(look(5, 4).railing[3]);

    // A ramp down to a ground path at the same corner heights joins it.
    deck(8, 4, {0, 0, 1, 1});
    world->map.setPath(8, 3, "path");
    EXPECT_FALSE(look(8, 4).railing[0]);
    // This corner touches the deck's corner 0: 1 against 0, so the ramp no longer reaches the path
    // and its railing returns.
    world->map.tile(8, 3)->corner[3] = 1;
    EXPECT_TRUE(look(8, 4).railing[0]);
}

TEST_F(WalkwayDraw, DecksAndPlannedDecksEnterTheFrameList) {
    World& w = *world;
    deck(4, 4, {3, 3, 3, 3});
    deck(5, 4, {3, 3, 3, 3});
    w.walkwayDragOn = true;
    WalkwayPlanTile planned{6, 4, {3, 3, 3, 3}, 0, 1}, refused{7, 4, {3, 3, 3, 3}, 0, 0}, ground{8, 4, {}, 1, 1};
    w.walkwayPlan = {planned, refused, ground};
    w.bulldozerOn = true;
    w.hoveredWalkwayX = 5;
    w.hoveredWalkwayY = 4;
    std::vector<Drawable> list;
    w.collectWalkways(w.renderer, list);
    // Two laid decks and then two planned ones; the plan tile on the ground adds no entry. The
    // bulldozer's hovered deck at (5, 4) is the red second entry.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0].tinted);
    EXPECT_EQ(list[1].tint, (std::array<uint8_t, 4>{255, 70, 60, 255}));
    EXPECT_EQ(list[2].tint, (std::array<uint8_t, 4>{120, 255, 120, 230}));
    EXPECT_EQ(list[3].tint, (std::array<uint8_t, 4>{255, 90, 90, 230}));
    EXPECT_EQ(list[0].direction, 4);
    // Screen y grows downwards, so a deck 3 steps up has a smaller y than the ground below it.
    EXPECT_LT(list[0].y, w.renderer.worldToScreen(4.5f, 4.5f, 0).y); // anchored at the deck's height

    featureFlags().elevatedpaths = false;
    list.clear();
    w.collectWalkways(w.renderer, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(WalkwayDraw, ADeckPaintsOnTheScreen) {
    World& w = *world;
    deck(8, 8, {5, 5, 5, 5});
    w.renderer.centerOn(8.5f, 8.5f, 5);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    w.drawWalkways(target, w.renderer);
    SDL_RenderPresent(target);
    int painted = 0;
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    // The clear leaves opaque black, so the alpha byte is masked off; otherwise every pixel would
    // count as painted.
    for (int i = 0; i < 1280 * 720; ++i)
        painted += (pixels[i] & 0xFFFFFF) != 0;
    EXPECT_GT(painted, 500);
    // The software renderer draws into the surface, so it goes first.
    RenderScale::destroyRenderer(target);
    SDL_FreeSurface(surface);
}

TEST_F(WalkwayDraw, RisingGroundInFrontCutsTheSupports) {
    World& w = *world;
    w.renderer.centerOn(8.5f, 8.5f, 0);
    // On flat ground the cut lies at the ground under the tile's centre: nothing in front is higher.
    const float flat = w.deckClipTop(w.renderer, 8, 8, 0);
    EXPECT_FLOAT_EQ(flat, w.renderer.worldToScreen(8.5f, 8.5f, 0).y);
    // A ridge a few tiles in front, down the screen, hides what lies below its top.
    const WorldRenderer::Screen centre = w.renderer.worldToScreen(8.5f, 8.5f, 0);
    // Tiles are picked by their place on the screen at height 0, so raising one does not change
    // which others qualify.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            const WorldRenderer::Screen s = w.renderer.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
            if (s.y - centre.y > 40 && s.y - centre.y < 80 && std::abs(s.x - centre.x) < 48)
                w.map.tile(x, y)->corner = {6, 6, 6, 6};
        }
    const float ridge = w.deckClipTop(w.renderer, 8, 8, 0);
    EXPECT_LT(ridge, flat - 20);
    // The nearest ridge tile lies over 40 pixels below the centre and rises 6 steps, which bounds
    // how far up the cut can move; 1 pixel is slack.
    EXPECT_GT(ridge, centre.y + 40 - 6 * w.renderer.heightScale() - 1);
}

} // namespace
} // namespace kx1
