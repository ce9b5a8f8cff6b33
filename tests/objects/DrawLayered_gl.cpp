// Layered drawing on OpenGL (Mesa under Xvfb), where the layer can be composed.

#include "DisplayLibraries.h"
#include "StateFixture.h"
#include "TestFiles.h"
#include "objects/DrawList.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

class DrawLayeredGl : public testkit::StateTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        testkit::keepDisplayLibrariesLoaded();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("layers", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_TRUE(window) << SDL_GetError();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_TRUE(renderer) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    uint32_t at(int x, int y) {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &p, 4);
        return p;
    }

    testkit::ScopedEnv video{"SDL_VIDEODRIVER", "x11"};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(DrawLayeredGl, ComposesAboveScaleOneWithTheAutomaticFiltering) {
    LayeredDrawStats& stats = layeredDrawStats();
    auto square = [&] {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 200, 10, 10, 255);
        SDL_Rect r{4, 4, 4, 4};
        RenderScale::fillRect(renderer, &r);
    };
    struct Case {
        float scale;
        SDL_ScaleMode filter;
    } cases[] = {{2, SDL_ScaleModeNearest}, {1.5f, SDL_ScaleModeLinear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        RenderScale::setScale(renderer, c.scale, c.scale);
        const uint64_t layered = stats.layered;
        drawLayered(renderer, square);
        EXPECT_EQ(stats.layered, layered + 1);
        EXPECT_EQ(stats.lastFilter, c.filter);
        // Back on the window at its scale: the square lands where it would have been drawn directly.
        EXPECT_EQ(RenderScale::getRenderTarget(renderer), nullptr);
        const int mid = int(6 * c.scale);
        EXPECT_EQ(at(mid, mid) & 0xFFFFFFu, 0x0A0AC8u);
        EXPECT_EQ(at(1, 1) & 0xFFFFFFu, 0u);
    }
    RenderScale::setScale(renderer, 1, 1);
}

// The layer keeps only what the last call drew: a later call elsewhere shows nothing of an earlier one, and
// around what a call draws the target keeps its own pixels exactly, inside the call's clip or not.
TEST_F(DrawLayeredGl, EachCallShowsOnlyWhatItDrewAndLeavesTheRestOfTheTarget) {
    auto square = [&](int x, int y) {
        return [this, x, y] {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 200, 10, 10, 255);
            SDL_Rect r{x, y, 4, 4};
            RenderScale::fillRect(renderer, &r);
        };
    };
    SDL_SetRenderDrawColor(renderer, 40, 50, 60, 255);
    SDL_RenderClear(renderer);
    RenderScale::setScale(renderer, 1.5f, 1.5f);
    drawLayered(renderer, square(2, 2));
    // Cleared again: a call that draws a square elsewhere, then one that draws nothing.
    SDL_SetRenderDrawColor(renderer, 40, 50, 60, 255);
    SDL_RenderClear(renderer);
    drawLayered(renderer, square(30, 30));
    drawLayered(renderer, [] {});
    const SDL_Rect clip{0, 0, 20, 20};
    RenderScale::setClipRect(renderer, &clip);
    drawLayered(renderer, [] {});
    RenderScale::setClipRect(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The second square covers output 45..51 with its filtered edge one pixel either side.
            if (x >= 44 && x <= 51 && y >= 44 && y <= 51)
                continue;
            ASSERT_EQ(at(x, y) & 0xFFFFFFu, 0x3C3228u) << x << "," << y;
        }
    EXPECT_EQ(at(48, 48) & 0xFFFFFFu, 0x0A0AC8u);
}

} // namespace

} // namespace kx1
