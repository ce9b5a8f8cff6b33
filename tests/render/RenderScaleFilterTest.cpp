// The world frame's sprite filtering: a texture drawn scaled under a chosen filtering takes its scale mode,
// and has its own mode back afterwards.

#include "Canvas.h"
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

using rendertest::Canvas;

namespace {

// A black and a white texel, stretched over 16 x 1 pixels at the layer's scale; answers the red values seen.
std::set<int> stretchedShades(Canvas& canvas, SDL_Texture* texture) {
    canvas.clear();
    RenderScale::setScale(canvas.renderer, 2, 1);
    const SDL_Rect dst{0, 0, 8, 1};
    EXPECT_EQ(RenderScale::renderTexture(canvas.renderer, texture, nullptr, &dst), 0);
    RenderScale::setScale(canvas.renderer, 1, 1);
    std::set<int> shades;
    const std::vector<uint32_t> p = canvas.pixels();
    for (int x = 0; x < 16; ++x)
        shades.insert(int(p[size_t(x)] >> 16 & 0xFF));
    return shades;
}

TEST(RenderScaleFilter, ScaledTexturesTakeTheChosenFilteringForTheFrame) {
    Canvas canvas(16, 1);
    ASSERT_TRUE(canvas.renderer);
    SDL_Surface* texels = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(texels);
    static_cast<uint32_t*>(texels->pixels)[0] = 0xFF000000u;
    static_cast<uint32_t*>(texels->pixels)[1] = 0xFFFFFFFFu;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, texels);
    SDL_FreeSurface(texels);
    ASSERT_TRUE(texture);
    ASSERT_EQ(SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest), 0);

    const std::set<int> sharp{0, 255};
    // Without a choice the texture's own mode holds.
    EXPECT_EQ(stretchedShades(canvas, texture), sharp);

    RenderScale::spriteFilter = RenderScale::SpriteFilter::Linear;
    const std::set<int> smooth = stretchedShades(canvas, texture);
    EXPECT_GT(smooth.size(), 2u) << "linear filtering blends the two texels";
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    ASSERT_EQ(SDL_GetTextureScaleMode(texture, &mode), 0);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);

    // The end of the frame gives the texture its own mode back.
    RenderScale::restoreSpriteFiltering();
    RenderScale::spriteFilter = RenderScale::SpriteFilter::Own;
    ASSERT_EQ(SDL_GetTextureScaleMode(texture, &mode), 0);
    EXPECT_EQ(mode, SDL_ScaleModeNearest);
    EXPECT_EQ(stretchedShades(canvas, texture), sharp);

    // A linear texture is drawn sharp under the nearest choice, and is linear again afterwards.
    ASSERT_EQ(SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear), 0);
    RenderScale::spriteFilter = RenderScale::SpriteFilter::Nearest;
    EXPECT_EQ(stretchedShades(canvas, texture), sharp);
    RenderScale::restoreSpriteFiltering();
    RenderScale::spriteFilter = RenderScale::SpriteFilter::Own;
    ASSERT_EQ(SDL_GetTextureScaleMode(texture, &mode), 0);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);
    SDL_DestroyTexture(texture);
}

} // namespace
} // namespace kx1
