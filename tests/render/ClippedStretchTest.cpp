#include "render/ClippedStretch.h"

#include "Canvas.h"
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kx1 {
namespace {

using rendertest::Canvas;

// A 13 x 9 texture whose every pixel differs, with a band of half-transparent pixels.
SDL_Texture* patternTexture(SDL_Renderer* r) {
    const int w = 13, h = 9;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = (uint32_t(y == 4 ? 0x80 : 0xFF) << 24) | uint32_t(x * 19) << 16 |
                                    uint32_t(y * 27) << 8 | uint32_t((x * 7 + y * 11) & 0xFF);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void setOutputClip(SDL_Renderer* r, int x, int y, int w, int h) {
    RenderScale::State& st = RenderScale::state(r);
    st.current.clipEnabled = true;
    st.current.clipX = x;
    st.current.clipY = y;
    st.current.clipW = w;
    st.current.clipH = h;
    RenderScale::applyClipRect(r, st);
}

struct StretchCase {
    float scale;
    SDL_RendererFlip flip;
    bool tinted;
};

class ClippedStretch : public ::testing::TestWithParam<StretchCase> {};

// A stretched sprite drawn through one-pixel clip columns, or under a clip that cuts it, shows the same
// pixels as the sprite drawn whole: the clip hides pixels and never moves them.
TEST_P(ClippedStretch, ClipOnlyHidesPixels) {
    const StretchCase c = GetParam();
    Canvas canvas(64, 48);
    SDL_Renderer* r = canvas.renderer;
    ASSERT_NE(r, nullptr);
    SDL_Texture* t = patternTexture(r);
    ASSERT_NE(t, nullptr);
    if (c.tinted) {
        SDL_SetTextureColorMod(t, 200, 120, 255);
        SDL_SetTextureAlphaMod(t, 170);
    }
    const SDL_FRect at{3.3f, 2.7f, 13.0f, 9.0f};
    auto draw = [&] { RenderScale::renderTextureRotated(r, t, nullptr, &at, 0, nullptr, c.flip); };

    canvas.clear();
    RenderScale::setScale(r, c.scale, c.scale);
    setOutputClip(r, 0, 0, 64, 48);
    draw();
    const std::vector<uint32_t> whole = canvas.pixels();

    canvas.clear();
    RenderScale::setScale(r, c.scale, c.scale);
    for (int x = 0; x < 64; ++x) {
        setOutputClip(r, x, 0, 1, 48);
        draw();
    }
    EXPECT_EQ(canvas.pixels(), whole) << "one-pixel columns";

    // A clip cutting off the sprite's top left: the pixels left inside are those of the whole sprite.
    canvas.clear();
    RenderScale::setScale(r, c.scale, c.scale);
    setOutputClip(r, 11, 9, 40, 30);
    draw();
    const std::vector<uint32_t> cut = canvas.pixels();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 11 && x < 51 && y >= 9 && y < 39;
            const size_t i = size_t(y) * 64 + x;
            ASSERT_EQ(cut[i], inside ? whole[i] : 0xFF000000u) << "at " << x << "," << y;
        }
    // The texture's own state is as the caller set it.
    Uint8 mr = 0, mg = 0, mb = 0, ma = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(t, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(t, &ma);
    SDL_GetTextureBlendMode(t, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(ma, c.tinted ? 170 : 255);
    EXPECT_EQ(mg, c.tinted ? 120 : 255);
    SDL_DestroyTexture(t);
}

INSTANTIATE_TEST_SUITE_P(Scales, ClippedStretch,
                         ::testing::Values(StretchCase{1.5f, SDL_FLIP_NONE, false},
                                           StretchCase{2.0f, SDL_FLIP_NONE, false},
                                           StretchCase{1.25f, SDL_FLIP_HORIZONTAL, false},
                                           StretchCase{2.0f, SDL_FLIP_HORIZONTAL, true},
                                           StretchCase{0.75f, SDL_FLIP_NONE, true}));

// The whole-then-clip route keeps the caller's clip, viewport and draw state, and stands aside where it is
// not needed (no clip, or no stretch).
TEST(ClippedStretchState, KeepsTheRendererStateAndStandsAside) {
    Canvas canvas(32, 32);
    SDL_Renderer* r = canvas.renderer;
    SDL_Texture* t = patternTexture(r);
    ASSERT_NE(t, nullptr);
    const SDL_FRect stretched{1, 1, 20, 14};
    const SDL_FRect same{1, 1, 13, 9};
    SDL_RenderSetClipRect(r, nullptr);
    EXPECT_FALSE(drawClippedStretch(r, t, nullptr, stretched, SDL_FLIP_NONE));
    setOutputClip(r, 2, 3, 20, 21);
    EXPECT_FALSE(drawClippedStretch(r, t, nullptr, same, SDL_FLIP_NONE));
    SDL_SetRenderDrawColor(r, 9, 8, 7, 6);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
    EXPECT_TRUE(drawClippedStretch(r, t, nullptr, stretched, SDL_FLIP_NONE));
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(r));
    EXPECT_EQ(clip.x, 2);
    EXPECT_EQ(clip.y, 3);
    EXPECT_EQ(clip.w, 20);
    EXPECT_EQ(clip.h, 21);
    EXPECT_EQ(SDL_GetRenderTarget(r), nullptr);
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    SDL_GetRenderDrawBlendMode(r, &mode);
    EXPECT_EQ(cr + cg + cb + ca, 9 + 8 + 7 + 6);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
    // Nothing outside the clip was touched.
    const std::vector<uint32_t> px = canvas.pixels();
    EXPECT_EQ(px[size_t(1) * 32 + 1], 0xFF000000u);
    EXPECT_NE(px[size_t(3) * 32 + 2], 0xFF000000u);
    SDL_DestroyTexture(t);
}

} // namespace
} // namespace kx1
