// The frame's draw list: fence ordering of unit records and the layered drawing of batched sprites.

#include "objects/DrawList.h"

#include "../assets/AnimationFixtures.h"
#include "StateFixture.h"
#include "render/RenderScale.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// A fence half along x (axis 0) on line y = 5 starting at x = 10, covering screen x 100..140, at depth 15.
Drawable fenceHalf() {
    Drawable f;
    f.depth = 15;
    f.fenceAxis = 0;
    f.fenceLine = 5;
    f.fenceStart = 10;
    f.fenceLeft = 100;
    f.fenceRight = 140;
    f.highSideNear = true;
    return f;
}

Drawable unit(float worldX, float worldY, float depth, float left = 110, float right = 130) {
    Drawable r;
    r.depth = depth;
    r.orderAgainstFences = true;
    r.worldX = worldX;
    r.worldY = worldY;
    r.clipLeft = left;
    r.clipRight = right;
    return r;
}

TEST(DrawListOrdering, UnitsMoveToTheirSideOfNearbyFenceHalves) {
    struct Case {
        const char* what;
        Drawable record;
        float depth; // after the sort
    } cases[] = {
        {"behind (low side) goes under the fence", unit(11, 4, 20), 15 - 0.002f},
        {"in front (high side) goes over it", unit(11, 6, 10), 15 + 0.002f},
        {"already far behind keeps its depth", unit(11, 4, 2), 2},
        {"already far in front keeps its depth", unit(11, 6, 40), 40},
        {"exactly 3 across is adjusted", unit(11, 2, 20), 15 - 0.002f},
        {"3.01 across is not", unit(11, 1.99f, 20), 20},
        {"3 before the start is adjusted", unit(7, 4, 20), 15 - 0.002f},
        {"4 after the start is adjusted", unit(14, 4, 20), 15 - 0.002f},
        {"beyond 4 after the start is not", unit(14.01f, 4, 20), 20},
        {"touching screen ranges are not", unit(11, 4, 20, 60, 100), 20},
        {"touching on the right are not", unit(11, 4, 20, 140, 180), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Drawable> list = {fenceHalf(), c.record};
        sortAgainstFences(list);
        EXPECT_FLOAT_EQ(list[1].depth, c.depth);
        EXPECT_FLOAT_EQ(list[0].depth, 15); // fence halves never move
    }

    // A fence whose low side is nearer flips the rule.
    std::vector<Drawable> flipped = {fenceHalf(), unit(11, 4, 20)};
    flipped[0].highSideNear = false;
    sortAgainstFences(flipped);
    EXPECT_FLOAT_EQ(flipped[1].depth, 20);

    // Along y (axis 1) the across coordinate is x.
    std::vector<Drawable> axis1 = {fenceHalf(), unit(4, 11, 20)};
    axis1[0].fenceAxis = 1;
    sortAgainstFences(axis1);
    EXPECT_FLOAT_EQ(axis1[1].depth, 15 - 0.002f);
}

TEST(DrawListOrdering, ListsWithoutHalvesOrFlaggedRecordsStayAsTheyAre) {
    std::vector<Drawable> noHalves = {unit(11, 4, 20), unit(11, 6, 3)};
    sortAgainstFences(noHalves);
    EXPECT_FLOAT_EQ(noHalves[0].depth, 20);
    EXPECT_FLOAT_EQ(noHalves[1].depth, 3);

    Drawable plain = unit(11, 4, 20);
    plain.orderAgainstFences = false;
    std::vector<Drawable> noFlags = {fenceHalf(), plain};
    sortAgainstFences(noFlags);
    EXPECT_FLOAT_EQ(noFlags[1].depth, 20);

    // Two halves: the second sees the depth the first left.
    Drawable near = fenceHalf();
    near.depth = 30;
    std::vector<Drawable> two = {fenceHalf(), near, unit(11, 6, 10)};
    sortAgainstFences(two);
    EXPECT_FLOAT_EQ(two[2].depth, 30 + 0.002f);
}

class DrawListLayers : public testkit::StateTest {};

TEST_F(DrawListLayers, DirectAtScaleOneLayeredAboveAndNothingOutsideTheViewport) {
    animtest::Canvas canvas(64, 64);
    SDL_Renderer* r = canvas.renderer;
    LayeredDrawStats& stats = layeredDrawStats();
    const LayeredDrawStats before = stats;
    auto square = [&] {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 200, 10, 10, 255);
        SDL_Rect rect{4, 4, 4, 4};
        RenderScale::fillRect(r, &rect);
    };

    int calls = 0;
    for (float scale : {1.0f, 1.001f}) {
        RenderScale::setScale(r, scale, scale);
        drawLayered(r, [&] { ++calls; });
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stats.direct, before.direct + 2);
    EXPECT_EQ(stats.layered, before.layered);

    // At scale 2 the software renderer cannot compose the layer: the sprites are drawn straight to the target,
    // scaled as always, and the frame goes on without an error.
    RenderScale::setScale(r, 2, 2);
    SDL_ClearError();
    drawLayered(r, square);
    EXPECT_EQ(stats.layered, before.layered + 1);
    EXPECT_STREQ(SDL_GetError(), "");
    const std::array<int, 4> covered = canvas.covered();
    EXPECT_EQ(covered, (std::array<int, 4>{8, 8, 8, 8}));
    EXPECT_FALSE(Animation::layerDrawing);

    // A clip wholly outside the viewport draws nothing.
    canvas.clear();
    calls = 0;
    SDL_Rect outside{100, 100, 10, 10};
    RenderScale::setClipRect(r, &outside);
    drawLayered(r, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    RenderScale::setClipRect(r, nullptr);
    RenderScale::setScale(r, 1, 1);
}

TEST_F(DrawListLayers, ClippedRecordsDrawInsideTheirClipAndRestoreTheOldOne) {
    animtest::Canvas canvas(64, 64);
    SDL_Renderer* r = canvas.renderer;
    auto fill = [&] {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 10, 200, 10, 255);
        SDL_Rect all{0, 0, 64, 64};
        RenderScale::fillRect(r, &all);
    };
    RenderScale::setScale(r, 2, 2);
    // Logical x 5..10, no lower limit: output 10..20 over the whole height.
    paintClipped(r, true, 5, 10, 1e9f, fill);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{10, 0, 10, 64}));
    EXPECT_FALSE(RenderScale::clipEnabled(r));

    // Open edges and a lower edge; intersected with a clip already set.
    canvas.clear();
    SDL_Rect active{0, 0, 8, 32};
    RenderScale::setClipRect(r, &active);
    paintClipped(r, true, -1e9f, 1e9f, 10, fill);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{0, 0, 16, 20}));
    EXPECT_TRUE(RenderScale::clipEnabled(r));

    // Narrower than one output pixel: nothing.
    canvas.clear();
    RenderScale::setClipRect(r, nullptr);
    paintClipped(r, true, 5, 5.2f, 1e9f, fill);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{0, 0, 0, 0}));
    RenderScale::setScale(r, 1, 1);
}

} // namespace

} // namespace kx1
