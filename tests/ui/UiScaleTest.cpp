/*
 * Checks how a window size and a configured scale become a UiTransform: one scale plus the offsets
 * that centre an 800x600 layout. The size calculations are tested from a table and by direct
 * calls, the renderer versions with a software renderer, a texture target and a null renderer.
 * Results can depend on the globals configuredUiScale and artFilterKind, which tests set before
 * the call and the fixtures restore.
 */
#include "ui/UiScale.h"

#include "TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kx1 {

namespace {

// The scale settings are program-wide: each test leaves them as it found them.
class UiScaleTest : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body early, so the globals
    // are restored then too.
    void TearDown() override {
        configuredUiScale = savedScale;
        artFilterKind = savedKind;
    }
    float savedScale = configuredUiScale;
    int savedKind = artFilterKind;
};

struct TransformCase {
    const char* what;
    int w, h;
    float configured;
    float scale, offsetX, offsetY;
};
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class UiTransformCases : public ::testing::TestWithParam<TransformCase> {
protected:
    void TearDown() override { configuredUiScale = saved; }
    float saved = configuredUiScale;
};

TEST_P(UiTransformCases, ScaleAndCentredOffsets) {
    const TransformCase& c = GetParam();
    configuredUiScale = c.configured;
    UiTransform t = uiTransformFor(c.w, c.h);
    EXPECT_FLOAT_EQ(t.scale, c.scale);
    // Half the spare width, cut to whole layout units: 1920 at 1.8 leaves (1920 - 1440) / 2 = 240,
    // or 133.3 units, and 133 * 1.8 is 239.4. A window smaller than the layout gives a negative
    // offset: (300 - 400) / 2 = -50.
    EXPECT_FLOAT_EQ(t.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(t.offsetY, c.offsetY);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UiTransformCases, ::testing::Values(
    // Automatic: whole numbers from 1 up, the fitting scale below 1, never under 0.5.
    TransformCase{"800x600",                800,  600,  0,    1,    0,     0},
    TransformCase{"1600x1200",              1600, 1200, 0,    2,    0,     0},
    TransformCase{"1920x1080",              1920, 1080, 0,    1,    560,   240},
    TransformCase{"640x480",                640,  480,  0,    0.8f, 0,     0},
    TransformCase{"300x200 at the floor",   300,  200,  0,    0.5f, -50,   -50},
    // Configured: kept within 0.5 and the largest step the window offers.
    TransformCase{"1920x1080 at 1.5",       1920, 1080, 1.5f, 1.5f, 360,   90},
    TransformCase{"1920x1080, 3 is cut",    1920, 1080, 3,    1.8f, 239.4f, 0},
    TransformCase{"1920x1080, 0.3 raised",  1920, 1080, 0.3f, 0.5f, 760,   390},
    TransformCase{"640x480, 2 is cut",      640,  480,  2,    0.8f, 0,     0}),
    testkit::CaseName());
// clang-format on

TEST_F(UiScaleTest, AutomaticScaleAndLargestStep) {
    // Both sides fit 1.28 times, which comes down to the step 1.25; the automatic scale goes down
    // to the whole number 1.
    EXPECT_FLOAT_EQ(uiScaleStep(1024, 768), 1.25f);
    EXPECT_FLOAT_EQ(uiScaleFor(1024, 768), 1.0f);
    EXPECT_FLOAT_EQ(uiScaleStep(1920, 1080), 1.8f);
    EXPECT_FLOAT_EQ(uiScaleStep(300, 200), 0.5f);
    EXPECT_FLOAT_EQ(uiScaleFor(0, 0), 0.5f);
}

TEST_F(UiScaleTest, RendererOutputAndItsTarget) {
    configuredUiScale = 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    UiTransform t = uiTransform(renderer);
    EXPECT_FLOAT_EQ(t.scale, 1);
    EXPECT_FLOAT_EQ(t.offsetX, 560);
    EXPECT_FLOAT_EQ(t.offsetY, 240);

    // While a texture is the target, its size is the output.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0) << SDL_GetError();
    EXPECT_FLOAT_EQ(uiTransform(renderer).scale, 0.8f);
    SDL_SetRenderTarget(renderer, nullptr);

    // The texture belongs to the renderer and the renderer draws into the surface, so they are
    // released in this order.
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(UiScaleTest, FailedSizeQueryMeans800x600) {
    configuredUiScale = 0;
    int w = 0, h = 0;
    // Both sizes start at 0, so 800x600 can only have been written by the call.
    uiOutputSize(nullptr, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    UiTransform t = uiTransform(nullptr);
    EXPECT_FLOAT_EQ(t.scale, 1);
    EXPECT_FLOAT_EQ(t.offsetX, 0);
    EXPECT_FLOAT_EQ(t.offsetY, 0);
}

TEST_F(UiScaleTest, FilteringByArtKind) {
    // Kind 1 is never filtered and kind 2 is filtered even at scale 1. Kind 0 depends on the
    // scale: 1.995 is close enough to 2 to count as whole, 1.5 is not.
    struct Case {
        int kind;
        float scale;
        bool filtered;
    } cases[] = {{0, 1.995f, false}, {1, 1.995f, false}, {2, 1.995f, true}, {0, 1.5f, true},
                 {1, 1.5f, false},   {2, 1.5f, true},    {0, 1.0f, false},  {2, 1.0f, true}};
    for (const Case& c : cases) {
        artFilterKind = c.kind;
        EXPECT_EQ(needsFilteredScaling(c.scale), c.filtered) << "kind " << c.kind << " scale " << c.scale;
    }
}

} // namespace

} // namespace kx1
