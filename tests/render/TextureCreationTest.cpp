/*
 * Checks how textures are made from surfaces: scaled by the art scaler, taken from HD art, or
 * supplied by an upload hook, and how surfaces are released afterwards. The factor a texture was
 * made with is stored in its tag, and the tests read it back to recover the logical size. The
 * scaler, the hook and the frame renderer are global, so the fixture puts them back after each
 * test.
 */
#include "render/TextureCreation.h"

#include "Canvas.h"
#include "TestFiles.h"
#include "render/ArtScaler.h"
#include "render/TextureTags.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx1 {

namespace {

// Holds a renderer and a 10 x 6 surface that stands for art in its original size.
class TextureCreation : public ::testing::Test {
protected:
    void SetUp() override {
        native = SDL_CreateRGBSurfaceWithFormat(0, 10, 6, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(native, nullptr, 0xFF3366CC);
    }
    // Clearing the hook matters most: the hook test installs a lambda that refers to its own local
    // variables, which are gone by now.
    void TearDown() override {
        SDL_FreeSurface(native);
        ArtScaler::init(ArtScaler::Off, 1, 0.2f);
        textureCreationHook = nullptr;
        RenderScale::frameRenderer = nullptr;
    }
    // Reads the real pixel size from SDL, not the logical size that the tag gives.
    static void expectSize(SDL_Texture* t, int w, int h) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        EXPECT_EQ(tw, w);
        EXPECT_EQ(th, h);
    }
    rendertest::Canvas canvas{4, 4};
    SDL_Surface* native = nullptr;
};

TEST_F(TextureCreation, ScaledTextureFollowsTheArtScaler) {
    struct Case {
        int mode, factor, size, tag;
    } cases[] = {
        {ArtScaler::Off, 4, 1, 0},  // off: any factor ignored, untagged native size
        {ArtScaler::Mmpx, 3, 4, 4}, // powers of two: asked 3, made and tagged 4
        {ArtScaler::Mmpx, 2, 2, 2}, {ArtScaler::Fsr, 3, 3, 3}, {ArtScaler::Fsr, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The scaler's own factor is 2 throughout, so the results for 1, 3 and 4 show that the
        // factor passed in wins over it.
        ArtScaler::init(c.mode, 2, 0.2f);
        SDL_Texture* t = createScaledTexture(canvas.renderer, native, c.factor, false);
        ASSERT_TRUE(t);
        expectSize(t, 10 * c.size, 6 * c.size);
        EXPECT_EQ(getTextureUserData(t), static_cast<uint64_t>(c.tag)) << c.mode << " x" << c.factor;
        int w = 0, h = 0;
        // The tag undoes the scaling: Mmpx asked for 3 makes 40 x 24 with tag 4, and 40 / 4 by 24
        // / 4 is 10 x 6 again. An untagged texture reports its real size.
        textureLogicalSize(t, &w, &h);
        EXPECT_EQ(w, 10);
        EXPECT_EQ(h, 6);
        if (c.tag) {
            SDL_BlendMode blend;
            SDL_GetTextureBlendMode(t, &blend);
            EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
        }
        SDL_DestroyTexture(t);
    }
    // Factor 0 takes the scaler's own.
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    SDL_Texture* t = createScaledTexture(canvas.renderer, native, 0, true);
    EXPECT_EQ(textureFactor(t), 2);
    SDL_DestroyTexture(t);
    EXPECT_EQ(createScaledTexture(nullptr, native, 2, false), nullptr);
    EXPECT_EQ(createScaledTexture(canvas.renderer, nullptr, 2, false), nullptr);
}

TEST_F(TextureCreation, HdArtMustBeAWholeMultiple) {
    testkit::LogCapture log;
    SDL_Surface* wrongWidth = SDL_CreateRGBSurfaceWithFormat(0, 130, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_EQ(createHdTexture(canvas.renderer, wrongWidth, 64, 32, "zebra_0"), nullptr);
    EXPECT_TRUE(
        log.contains("[ArtScaler] HD art zebra_0 is 130x64, not a whole multiple of the original 64x32 - ignored"));
    // Each side alone is a whole multiple here, 128 / 64 = 2 and 96 / 32 = 3, but one factor has
    // to serve both, so the art is refused.
    SDL_Surface* wrongHeight = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_EQ(createHdTexture(canvas.renderer, wrongHeight, 64, 32, "lion_0"), nullptr);
    EXPECT_EQ(log.count("not a whole multiple"), 2u);

    SDL_Surface* good = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* t = createHdTexture(canvas.renderer, good, 64, 32, "tiger_0");
    ASSERT_TRUE(t);
    EXPECT_EQ(textureFactor(t), 2);
    SDL_DestroyTexture(t);
    log.clear();
    // An original width of 0 allows no factor at all; it is refused without a log line.
    EXPECT_EQ(createHdTexture(canvas.renderer, good, 0, 32, "x"), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(loadHdArtSurface("tiger_0"), nullptr);

    // createHdTexture leaves the surface with its caller, whether it succeeds or not, so all three
    // are freed here.
    for (SDL_Surface* s : {wrongWidth, wrongHeight, good})
        SDL_FreeSurface(s);
}

TEST_F(TextureCreation, UploadHookOnlyForTheFrameRenderer) {
    int asked = 0;
    SDL_Texture* hooked = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    bool answer = true;
    textureCreationHook = [&](SDL_Renderer*, SDL_Surface*) {
        ++asked;
        return answer ? hooked : nullptr;
    };
    // No frame renderer is set yet, so the hook must not even be asked.
    SDL_Texture* plain = createTexture(canvas.renderer, native);
    EXPECT_NE(plain, hooked);
    EXPECT_EQ(asked, 0);
    SDL_DestroyTexture(plain);

    RenderScale::frameRenderer = canvas.renderer;
    EXPECT_EQ(createTexture(canvas.renderer, native), hooked);
    answer = false; // a null answer falls back to SDL's own texture creation
    // The hook is asked on this path too, which makes the count 2, and the factor is tagged onto
    // the texture SDL made instead.
    SDL_Texture* fallback = createTextureWithFactor(canvas.renderer, native, 2);
    ASSERT_TRUE(fallback);
    EXPECT_NE(fallback, hooked);
    EXPECT_EQ(textureFactor(fallback), 2);
    EXPECT_EQ(asked, 2);
    SDL_DestroyTexture(fallback);
    SDL_DestroyTexture(hooked);
    EXPECT_EQ(createTexture(canvas.renderer, nullptr), nullptr);
}

// Released surfaces of every kind: large ones (their pixels freed on another thread), small ones, one
// still referenced elsewhere, and one over pixels of the caller's, which stay the caller's.
TEST(ReleaseSurface, FreesWhatTheSurfaceOwnsAndNothingElse) {
    releaseSurface(nullptr);
    releaseSurface(SDL_CreateRGBSurfaceWithFormat(0, 700, 700, 32, SDL_PIXELFORMAT_ABGR8888));
    releaseSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888));

    SDL_Surface* shared = SDL_CreateRGBSurfaceWithFormat(0, 700, 700, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(shared);
    // Stands for a second owner: the first release may only lower the count from 2 to 1, and the
    // second one frees the surface.
    ++shared->refcount;
    releaseSurface(shared);
    ASSERT_EQ(shared->refcount, 1);
    // Writes the last pixel, which would touch freed memory if the first release had let the
    // pixels go.
    static_cast<uint32_t*>(shared->pixels)[700 * 700 - 1] = 7; // still the surface's own
    releaseSurface(shared);

    // As large as the surfaces whose pixels are freed on another thread, but here the vector owns
    // the pixels; freeing them with the surface would free them twice.
    std::vector<uint32_t> mine(700 * 700, 0x11223344u);
    releaseSurface(SDL_CreateRGBSurfaceWithFormatFrom(mine.data(), 700, 700, 32, 700 * 4, SDL_PIXELFORMAT_ABGR8888));
    EXPECT_EQ(mine.back(), 0x11223344u);
}

} // namespace

} // namespace kx1
