/*
 * Checks the small number attached to a texture that records its scale factor, its padding and a
 * compressed flag, and the sizes worked out from it. The tests write a tag, then read it back raw
 * and through the helpers for logical size, source rectangle, used fraction and bytes. A texture
 * without a tag counts as factor 1 with no padding, and a null texture gives harmless answers.
 */
#include "render/TextureTags.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class TextureTags : public ::testing::Test {
protected:
    // Each texture is recorded for TearDown, a failed one as null, which is skipped there. Tests
    // must not destroy these textures themselves.
    SDL_Texture* make(int w, int h, int access = SDL_TEXTUREACCESS_STATIC) {
        SDL_Texture* t = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ABGR8888, access, w, h);
        made.push_back(t);
        return t;
    }
    void TearDown() override {
        for (SDL_Texture* t : made)
            if (t)
                SDL_DestroyTexture(t);
    }
    rendertest::Canvas canvas{4, 4};
    std::vector<SDL_Texture*> made;
};

TEST_F(TextureTags, PaddedScaledTexture) {
    SDL_Texture* t = make(256, 128);
    // Factor 4 with 2 columns and 3 rows of padding: the used part is 254 x 125, and dividing by 4
    // and dropping the remainder gives the logical 63 x 31.
    setTextureScaleInfo(t, 4, 2, 3, 0);
    EXPECT_EQ(textureFactor(t), 4);
    int w = 0, h = 0;
    textureLogicalSize(t, &w, &h);
    EXPECT_EQ(w, 63);
    EXPECT_EQ(h, 31);
    SDL_Rect src{};
    ASSERT_TRUE(textureSourceRect(t, &src));
    EXPECT_EQ(src.w, 254);
    EXPECT_EQ(src.h, 125);
    EXPECT_EQ(src.x, 0);
    float fx = 0, fy = 0;
    ASSERT_TRUE(textureUsedFraction(t, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, 254.0f / 256.0f);
    EXPECT_FLOAT_EQ(fy, 125.0f / 128.0f);
    SDL_Rect native{1, 2, 10, 5}, out{};
    EXPECT_EQ(scaleRectByFactor(&out, t, &native), &out);
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.y, 8);
    EXPECT_EQ(out.w, 40);
    EXPECT_EQ(out.h, 20);
    // The bytes count the whole texture, padding included, at 4 bytes a pixel.
    EXPECT_EQ(textureBytes(t), 256 * 128 * 4);
}

TEST_F(TextureTags, FieldsAreClampedAndMasked) {
    SDL_Texture* t = make(64, 64);
    setTextureScaleInfo(t, 300, 5, 6, textureFlagCompressed);
    // The low 8 bits hold the factor, capped at 255; the next two pairs hold the padding, of which
    // only the low two bits survive (5 becomes 1, 6 becomes 2); bit 12 is the compressed flag.
    EXPECT_EQ(getTextureUserData(t), 255u | (1u << 8) | (2u << 10) | (1u << 12));
    EXPECT_EQ(textureFactor(t), 255);
    // With the compressed flag a pixel counts as one byte instead of four.
    EXPECT_EQ(textureBytes(t), 64 * 64);
    for (int factor : {0, -7}) {
        setTextureScaleInfo(t, factor, 0, 0, 0);
        EXPECT_EQ(getTextureUserData(t), 1u);
        EXPECT_EQ(textureFactor(t), 1);
    }
    // setTextureFactor: 1 changes nothing; above 1 replaces padding and flags, and never spills over.
    setTextureScaleInfo(t, 2, 1, 1, textureFlagCompressed);
    uint64_t before = getTextureUserData(t);
    setTextureFactor(t, 1);
    EXPECT_EQ(getTextureUserData(t), before);
    setTextureFactor(t, 3);
    EXPECT_EQ(getTextureUserData(t), 3u);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(t, &mode);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);
    // Uncapped, 1000 would set bits 8 and 9 as well and read back as a horizontal padding of 3.
    setTextureFactor(t, 1000);
    EXPECT_EQ(getTextureUserData(t), 255u);
}

TEST_F(TextureTags, UntaggedAndNull) {
    SDL_Texture* t = make(30, 20, SDL_TEXTUREACCESS_TARGET);
    EXPECT_EQ(textureFactor(t), 1);
    int w = 0, h = 0;
    textureLogicalSize(t, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    // The sevens show that a false answer leaves the caller's rectangle untouched.
    SDL_Rect keep{7, 7, 7, 7};
    EXPECT_FALSE(textureSourceRect(t, &keep));
    EXPECT_EQ(keep.x, 7);
    float fx = 9;
    EXPECT_FALSE(textureUsedFraction(t, &fx, nullptr));
    EXPECT_EQ(fx, 9);
    EXPECT_EQ(textureBytes(t), 30 * 20 * 4);
    uint32_t format = 0;
    int access = -1;
    EXPECT_EQ(queryTexture(t, &format, &access, &w, nullptr), 0);
    EXPECT_EQ(format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
    EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);

    EXPECT_EQ(setTextureUserData(nullptr, 5), -1);
    EXPECT_EQ(getTextureUserData(nullptr), 0u);
    EXPECT_EQ(textureFactor(nullptr), 1);
    // w and h still hold 30 and 20 from above, so a sum of 0 means both were overwritten.
    textureLogicalSize(nullptr, &w, &h);
    EXPECT_EQ(w + h, 0);
    EXPECT_FALSE(textureSourceRect(nullptr, &keep));
    EXPECT_EQ(textureBytes(nullptr), 0);
    EXPECT_EQ(queryTexture(nullptr, &format, nullptr, nullptr, nullptr), -1);
}

TEST_F(TextureTags, DiesWithTheTexture) {
    // The tag belongs to the texture: textures made after a tagged one is destroyed, at its address
    // or not, read untagged.
    SDL_Texture* first = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    setTextureScaleInfo(first, 4, 1, 1, textureFlagCompressed);
    SDL_DestroyTexture(first);
    // Eight textures of the same size make it likely that one lands on the freed address, where a
    // tag kept by address would show up again. The old pointer is only compared, never followed.
    for (int i = 0; i < 8; ++i) {
        SDL_Texture* t = make(8, 8);
        EXPECT_EQ(getTextureUserData(t), 0u) << (t == first ? "same address" : "other address");
        EXPECT_EQ(textureFactor(t), 1);
    }
}

} // namespace

} // namespace kx1
