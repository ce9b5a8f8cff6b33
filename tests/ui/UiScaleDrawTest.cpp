// Drawing a screen at the UI scale: the three paths, the drawing values they set, and the centred area.

#include "render/RenderScale.h"
#include "ui/UiScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace kx1 {

namespace {

// What one call of the draw step saw.
struct Pass {
    int drawPass, filtering;
    float scale;
    bool toTarget;
};

class UiScaleDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        artFilterKind = savedKind;
        releaseUiSmoothTarget();
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Draws a red square at layout (10, 10) of 20 units and records the pass.
    std::vector<Pass> drawSquare(float scale) {
        std::vector<Pass> passes;
        drawAtUiScale(renderer, nullptr, scale, [&](SDL_Renderer* r) {
            float sx = 0, sy = 0;
            RenderScale::getScale(r, &sx, &sy);
            passes.push_back({uiDrawPass, uiLinearFiltering, sx, RenderScale::getRenderTarget(r) != nullptr});
            if (uiDrawPass != 2) {
                SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
                SDL_Rect square{10, 10, 20, 20};
                RenderScale::fillRect(r, &square);
            }
        });
        EXPECT_EQ(uiDrawPass, 0);
        EXPECT_EQ(uiLinearFiltering, 0);
        float sx = 0, sy = 0;
        RenderScale::getScale(renderer, &sx, &sy);
        EXPECT_EQ(sx, 1.0f);
        EXPECT_EQ(sy, 1.0f);
        return passes;
    }
    uint32_t pixel(int x, int y) {
        SDL_RenderFlush(renderer);
        return static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }

    int savedKind = artFilterKind;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(UiScaleDrawing, DirectPathFiltersOffWholeScales) {
    artFilterKind = 0;
    std::vector<Pass> passes = drawSquare(2.0f);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].drawPass, 0);
    EXPECT_EQ(passes[0].filtering, 0);
    EXPECT_EQ(passes[0].scale, 2.0f);
    EXPECT_EQ(pixel(21, 21), 0xFF0000u);
    EXPECT_EQ(pixel(59, 59), 0xFF0000u);
    EXPECT_EQ(pixel(61, 21), 0u);

    passes = drawSquare(1.5f);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].filtering, 1);
    artFilterKind = 1; // sharp art is never filtered
    EXPECT_EQ(drawSquare(1.5f)[0].filtering, 0);
}

TEST_F(UiScaleDrawing, SmoothPathDrawsArtIntoALayerAndTextSharpOverIt) {
    artFilterKind = 2;
    std::vector<Pass> passes = drawSquare(2.0f);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].drawPass, 1);
    EXPECT_EQ(passes[0].scale, 1.0f);
    EXPECT_TRUE(passes[0].toTarget);
    EXPECT_EQ(passes[1].drawPass, 2);
    EXPECT_EQ(passes[1].scale, 2.0f);
    EXPECT_FALSE(passes[1].toTarget);
    // The layer of 800x600 units is drawn over the whole output at twice its size.
    EXPECT_EQ(pixel(40, 40), 0xFF0000u);
    EXPECT_EQ(pixel(100, 100), 0u);

    // At scale 1 the direct path runs, filtered for smooth art.
    passes = drawSquare(1.0f);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].filtering, 1);
}

TEST_F(UiScaleDrawing, CentredAreaIsTheViewportAtTheCurrentScale) {
    UiTransform t{1.5f, 360.0f, 90.0f};
    SDL_Rect seen{};
    RenderScale::setScale(renderer, 1.5f, 1.5f);
    drawInCentredArea(renderer, t, [&] { SDL_RenderGetViewport(renderer, &seen); });
    RenderScale::setScale(renderer, 1, 1);
    EXPECT_EQ(seen.x, 360);
    EXPECT_EQ(seen.y, 90);
    EXPECT_EQ(seen.w, 1200);
    EXPECT_EQ(seen.h, 900);
    // Inside the smooth layer (scale 1) the area lies on whole layout units.
    drawInCentredArea(renderer, t, [&] { SDL_RenderGetViewport(renderer, &seen); });
    EXPECT_EQ(seen.x, 240);
    EXPECT_EQ(seen.y, 60);
    EXPECT_EQ(seen.w, 800);
    SDL_Rect after{};
    SDL_RenderGetViewport(renderer, &after);
    EXPECT_EQ(after.w, 1600);
    EXPECT_EQ(after.h, 1200);
}

} // namespace

} // namespace kx1
