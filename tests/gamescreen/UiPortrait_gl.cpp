// The portrait oval on OpenGL (Mesa under Xvfb): the picture is cut to the inset ellipse, and the textures
// are kept for one size and remade for another.

#include "DisplayLibraries.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

// Draws a masked portrait through a real OpenGL renderer and reads single pixels back to see what
// the mask cut away. SetUp makes a hidden window and renderer, or skips the test without an X
// display. The game screen keeps its textures between calls, so it must be released before the
// renderer they belong to.
class UiPortraitGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        testkit::keepDisplayLibrariesLoaded();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("portrait", 0, 0, 128, 128, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_TRUE(window) << SDL_GetError();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_TRUE(renderer) << SDL_GetError();
    }
    // Runs even when SetUp stopped early, hence the null checks.
    void TearDown() override {
        screen.reset();
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Reads one pixel, four bytes, and drops the alpha so that colours compare as plain RGB.
    uint32_t at(int x, int y) {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    }
    void clearBlue() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
    }

    // As a member it is set before SetUp runs, so SDL already sees the x11 driver when video
    // starts.
    testkit::ScopedEnv video{"SDL_VIDEODRIVER", "x11"};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<UiGameScreen> screen = std::make_unique<UiGameScreen>(nullptr);
};

TEST_F(UiPortraitGl, CutsThePictureToTheOvalAndKeepsTheTexturesForOneSize) {
    clearBlue();
    const SDL_Rect oval{20, 30, 60, 40};
    std::vector<std::pair<float, float>> offsets;
    auto paint = [&](float dx, float dy) {
        offsets.push_back({dx, dy});
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        // Paints five pixels beyond the oval on each side, so any blue left inside its rectangle
        // is the work of the mask.
        SDL_Rect r{static_cast<int>(oval.x + dx) - 5, static_cast<int>(oval.y + dy) - 5, oval.w + 10, oval.h + 10};
        RenderScale::fillRect(renderer, &r);
    };
    screen->drawMaskedPortrait(renderer, oval, paint);
    ASSERT_EQ(offsets.size(), 1u);
    // The picture is painted once, into a texture whose origin is the oval's corner, so the offset
    // is minus that corner: (-20, -30).
    EXPECT_EQ(offsets[0], std::make_pair(-20.0f, -30.0f));
    EXPECT_EQ(at(50, 50), 0xFF0000u);     // the centre
    EXPECT_EQ(at(21, 31), 0x0000FFu);     // the oval's corner, outside the ellipse
    EXPECT_EQ(at(15, 50), 0x0000FFu);     // outside the oval's rectangle
    EXPECT_EQ(at(oval.x, 50), 0x0000FFu); // the outer pixel of the two-pixel inset band

    SDL_Texture* target = screen->portraitTarget;
    SDL_Texture* mask = screen->portraitMask;
    ASSERT_TRUE(target && mask);
    screen->drawMaskedPortrait(renderer, oval, paint);
    // The same pointers after a second call of equal size show that nothing was remade.
    EXPECT_EQ(screen->portraitTarget, target);
    EXPECT_EQ(screen->portraitMask, mask);
    screen->drawMaskedPortrait(renderer, {10, 10, 30, 30}, paint);
    EXPECT_TRUE(screen->portraitTarget);
    // The size is compared and not the pointer, since a new texture may land at the old address.
    EXPECT_EQ(screen->portraitW, 30);
    EXPECT_EQ(screen->portraitH, 30);
}

TEST_F(UiPortraitGl, ARendererGoneTakesItsTexturesAlong) {
    screen->drawMaskedPortrait(renderer, {0, 0, 20, 20}, [](float, float) {});
    ASSERT_TRUE(screen->portraitTarget);
    RenderScale::destroyRenderer(renderer);
    // Cleared so that TearDown does not destroy it twice. The textures died with the renderer, so
    // the screen must have dropped its pointers too.
    renderer = nullptr;
    EXPECT_FALSE(screen->portraitTarget);
    EXPECT_FALSE(screen->portraitMask);
}

} // namespace

} // namespace kx1
