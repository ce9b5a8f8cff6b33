// The portrait oval: its mask, and the masked drawing on the software renderer, which has no blend modes
// for the cut and draws the portrait unclipped.

#include "../render/Canvas.h"
#include "gamescreen/UiGameScreen.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

uint8_t alphaAt(const std::vector<uint8_t>& mask, int w, int c, int r) {
    return mask[static_cast<size_t>(r * w + c)];
}

TEST(UiPortraitMask, IsAnEllipseInsetTwoPixels) {
    const int w = 40, h = 24;
    std::vector<uint8_t> mask = UiGameScreen::portraitMaskAlpha(w, h);
    ASSERT_EQ(mask.size(), size_t(w * h));
    EXPECT_EQ(alphaAt(mask, w, 19, 11), 255);
    EXPECT_EQ(alphaAt(mask, w, 20, 12), 255);
    // The corners and the outer pixels of the two-pixel bands along the sides lie outside the inset ellipse.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {39, 23}, {0, 12}, {39, 12}, {20, 0}, {20, 23}, {4, 3}})
        EXPECT_EQ(alphaAt(mask, w, c, r), 0) << c << "," << r;
    // The edge is soft over about a pixel: somewhere on the middle row between the band and the inside.
    bool partial = false;
    for (int c = 0; c < w / 2; ++c)
        partial = partial || (alphaAt(mask, w, c, 12) > 0 && alphaAt(mask, w, c, 12) < 255);
    EXPECT_TRUE(partial);
}

TEST(UiPortraitMask, AnOvalOfFourPixelsOrLessIsEmpty) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{4, 30}, {30, 4}, {1, 1}, {0, 10}}) {
        std::vector<uint8_t> mask = UiGameScreen::portraitMaskAlpha(w, h);
        EXPECT_EQ(mask.size(), size_t(w * h));
        for (uint8_t a : mask)
            ASSERT_EQ(a, 0) << w << "x" << h;
    }
    EXPECT_EQ(UiGameScreen::portraitMaskAlpha(5, 5)[12], 255);
}

TEST(UiPortraitSoftware, DrawsUnclippedAtTheScreenPlace) {
    rendertest::Canvas canvas(100, 100);
    UiGameScreen screen(nullptr);
    const SDL_Rect oval{20, 30, 40, 30};
    std::vector<std::pair<float, float>> offsets;
    auto paint = [&](float dx, float dy) {
        offsets.push_back({dx, dy});
        SDL_SetRenderDrawColor(canvas.renderer, 255, 0, 0, 255);
        SDL_Rect r{oval.x + static_cast<int>(dx), oval.y + static_cast<int>(dy), oval.w, oval.h};
        RenderScale::fillRect(canvas.renderer, &r);
    };
    screen.drawMaskedPortrait(canvas.renderer, oval, paint);
    screen.drawMaskedPortrait(canvas.renderer, oval, paint);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets[0], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(offsets[1], std::make_pair(0.0f, 0.0f));
    std::vector<uint32_t> px = canvas.pixels();
    EXPECT_EQ(px[size_t(30 * 100 + 20)] & 0xFFFFFF, 0xFF0000u); // the oval's corner: nothing cut
    EXPECT_EQ(px[size_t(10 * 100 + 10)] & 0xFFFFFF, 0u);
    EXPECT_FALSE(screen.portraitTarget);
}

} // namespace

} // namespace kx1
