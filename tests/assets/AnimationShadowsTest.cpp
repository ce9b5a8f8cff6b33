/*
 * Checks how baked shadows are found while an animation is built, kept as spans for a direction
 * and frame, and used afterwards. Small drawn frames go through the fixtures into an Animation;
 * the tests then compare its shadowSpans, turn spans into a mask and cut that mask out of a larger
 * surface. The last test follows the spans through lightingFrame, which hands them out beside a
 * source surface, and ends with the switches that decide whether the lit sets apply.
 */
#include "AnimationFixtures.h"
#include "StateGuard.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using animtest::animation;
using animtest::direction;
using animtest::solid;
using testkit::rgb;
using D = CompassDirection;

// The start offset sits in the upper 32 bits and the length in the lower 32, so a length must stay
// below 2^32 or it would run into the offset.
constexpr uint64_t span(uint64_t offset, uint64_t length) {
    return (offset << 32) | length;
}

// 10 x 5 of index 2, with index 1 at the end of row 3 (two pixels) and at the start of row 4.
testkit::ArtFrame figure() {
    return testkit::frameFromPicture(10, 5,
                                     [](int x, int y) { return (y == 3 && x >= 8) || (y == 4 && x == 0) ? 1 : 2; });
}

using Switches = testkit::StateGuard;

TEST(AnimationShadows, IndexOneIsBakedShadowOnlyWhenPureBlack) {
    struct Case {
        const char* what;
        std::vector<uint32_t> palette;
        bool shadow;
    } cases[] = {
        {"black with a fourth byte", {rgb(9, 9, 9), rgb(0, 0, 0, 255), rgb(50, 60, 70)}, true},
        {"almost black", {rgb(9, 9, 9), rgb(0, 0, 1), rgb(50, 60, 70)}, false},
        {"one colour only", {rgb(0, 0, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pallet p = animtest::pallet(c.palette);
        std::unique_ptr<Animation> a = animation({{"N", direction({figure()}, &p, 10, 5)}});
        EXPECT_EQ(a->hasShadowPixels, c.shadow);
        ASSERT_EQ(a->shadowSpans["N"].size(), 1u);
        // Offsets count pixels row by row: x 8 in row 3 of a frame 10 wide is 3 x 10 + 8 = 38.
        // Pixel 40 is the first of row 4, so the three pixels form one span across the row break.
        EXPECT_EQ(a->shadowSpans["N"][0], c.shadow ? Animation::Spans{span(38, 3)} : Animation::Spans{});
    }
}

TEST(AnimationShadows, ShapeFramesAndFramesOverABackground) {
    Pallet p = animtest::pallet({rgb(9, 9, 9), rgb(0, 0, 0), rgb(50, 60, 70)});
    testkit::ArtFrame shape = solid(3, 2, 0);
    shape.shapeOnly = true;
    std::unique_ptr<Animation> a = animation({{"N", direction({shape}, &p, 3, 2)}});
    EXPECT_TRUE(a->hasShadowPixels);
    EXPECT_EQ(a->shadowSpans["N"][0], Animation::Spans{span(0, 6)}); // rows 0 and 1 meet

    // The background's shadow pixels that the frame's own colours cover are no shadow any more.
    std::unique_ptr<Animation> over = animation({{"N", direction({solid(2, 1, 2), solid(4, 1, 1)}, &p, 0, 0, true)}});
    ASSERT_EQ(over->shadowSpans["N"].size(), 1u);
    // The background is black from pixel 0 to 3 and the frame hides 0 and 1, which leaves two
    // pixels from offset 2.
    EXPECT_EQ(over->shadowSpans["N"][0], Animation::Spans{span(2, 2)});
}

TEST(AnimationShadows, MasksTakeShadowPixelsOutOfCopies) {
    Pallet p = animtest::pallet({rgb(9, 9, 9), rgb(0, 0, 0), rgb(50, 60, 70)});
    std::unique_ptr<Animation> a = animation({{"N", direction({solid(4, 3, 2)}, &p, 4, 3)}});
    // A span reaching past the end of the 12 pixels is left out; one of length 0 too.
    a->shadowSpans["N"][0] = {span(1, 2), span(6, 0), span(10, 5)};
    std::vector<uint8_t> mask = a->shadowMask("N", 0, 4, 3);
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(a->shadowMask("N", 1, 4, 3).empty());
    a->shadowSpans["N"][0] = {span(10, 5)};
    // With no usable span left the mask is empty, not twelve zeros.
    EXPECT_TRUE(a->shadowMask("N", 0, 4, 3).empty());

    // On a copy twice the size each mask pixel covers 2 x 2.
    std::vector<uint32_t> white(8 * 6, 0xFFFFFFFFu);
    SDL_Surface* big = animtest::surfaceOf(8, 6, white);
    Animation::applyShadowMask(big, mask, 4, 3);
    // Mask pixels 1 and 2 of row 0 become x 2 to 5 in rows 0 and 1, and those turn fully
    // transparent.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(animtest::pixel(big, x, y), (y < 2 && x >= 2 && x < 6) ? 0u : 0xFFFFFFFFu) << x << "," << y;
    SDL_FreeSurface(big);
}

TEST(AnimationShadows, LightingFramesAndWhenTheLitSetsApply) {
    Switches restore;
    Pallet p = animtest::pallet({rgb(9, 9, 9), rgb(0, 0, 0), rgb(50, 60, 70)});
    std::unique_ptr<Animation> a =
        animation({{"E", direction({figure(), solid(10, 5, 1)}, &p, 10, 5)}, {"N", direction({solid(1, 1, 2)}, &p)}});

    Animation::LightingFrame west = a->lightingFrame(D::W, 3); // 3 of 2 frames: frame 1
    EXPECT_TRUE(west.mirrored);
    // W gets the stored E surface itself, unflipped, with only the mirrored flag set. It stays in
    // the animation's slot, so the caller must not free it.
    EXPECT_EQ(west.surface, a->sources["E"][1]);
    ASSERT_TRUE(west.surface);
    EXPECT_EQ(west.originX, a->origins["E"].first);
    EXPECT_EQ(west.originY, a->origins["E"].second);
    EXPECT_EQ(west.shadowSpans, &a->shadowSpans["E"][1]);
    Animation::LightingFrame east = a->lightingFrame(D::E, -4);
    EXPECT_FALSE(east.mirrored);
    EXPECT_EQ(east.surface, a->sources["E"][0]);
    EXPECT_EQ(*east.shadowSpans, Animation::Spans{span(38, 3)});
    EXPECT_EQ(a->lightingFrame(D::G, 0).surface, a->sources["N"][0]); // G falls back to N
    EXPECT_FALSE(a->lightingFrame(D::SW, 0).surface);

    a->isWorld = true;
    Animation::lightingActive = true;
    ExtraFlags::daynight = true;
    // With all three switches on the lit sets apply; below, turning daynight off or
    // usesRealShadows on is each enough to stop them.
    EXPECT_TRUE(a->litSetsApply());
    ExtraFlags::daynight = false;
    EXPECT_FALSE(a->litSetsApply());
    ExtraFlags::daynight = true;
    a->usesRealShadows = true;
    EXPECT_FALSE(a->litSetsApply());
    EXPECT_EQ(a->lightingFrame(D::E, 0).shadowSpans, nullptr);
}

} // namespace

} // namespace kx1
