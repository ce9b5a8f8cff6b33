// The diagnostic panel: its outline by frame rate, the renderer and size lines, drawn on the software
// renderer.

#include "shell/DiagOverlay.h"

#include "../render/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

uint32_t at(rendertest::Canvas& c, int x, int y) {
    return c.pixels()[static_cast<size_t>(y) * c.surface->w + x] & 0xFFFFFF;
}

TEST(DiagOverlay, OutlineRedBelow30AndTheFiguresOfTheRenderer) {
    rendertest::Canvas canvas(320, 160);
    DiagOverlay overlay;
    EXPECT_NE(overlay.font, nullptr); // the build's monospace face stands in for the system one
    overlay.fps = 25;
    overlay.draw(canvas.renderer);
    EXPECT_EQ(at(canvas, 10, 60), 0xFF0000u);
    EXPECT_EQ(overlay.gpuName, "software");
    EXPECT_EQ(overlay.resolution, "320x160");
    overlay.fps = 30;
    overlay.draw(canvas.renderer);
    EXPECT_EQ(at(canvas, 10, 60), 0x00FF00u);
    // Text was drawn inside the panel (white and grey lines over its dark fill).
    std::vector<uint32_t> p = canvas.pixels();
    int bright = 0;
    for (int y = 12; y < 118; ++y)
        for (int x = 12; x < 268; ++x)
            bright += (p[static_cast<size_t>(y) * 320 + x] & 0xFF) > 150 ? 1 : 0;
    EXPECT_GT(bright, 50);
}

// The panel lives as long as the program, past the window and font manager that started the font library:
// its font stays usable when they let the library go (an engine shut down and started again in one process).
TEST(DiagOverlay, ItsFontOutlivesTheOtherHoldsOnTheFontLibrary) {
    ASSERT_EQ(TTF_Init(), 0); // the window's hold
    const int held = TTF_WasInit();
    rendertest::Canvas canvas(320, 160);
    {
        DiagOverlay overlay;
        ASSERT_NE(overlay.font, nullptr);
        EXPECT_EQ(TTF_WasInit(), held + 1);
        TTF_Quit();
        EXPECT_GE(TTF_WasInit(), 1);
        overlay.fps = 30;
        overlay.draw(canvas.renderer);
        std::vector<uint32_t> p = canvas.pixels();
        int bright = 0;
        for (int y = 12; y < 118; ++y)
            for (int x = 12; x < 268; ++x)
                bright += (p[static_cast<size_t>(y) * 320 + x] & 0xFF) > 150 ? 1 : 0;
        EXPECT_GT(bright, 50);
    }
    EXPECT_EQ(TTF_WasInit(), held - 1);
}

TEST(DiagOverlay, MeasurementsEveryHalfSecondAndNoNotANumber) {
    DiagOverlay overlay;
    overlay.lastTicks = SDL_GetTicks();
    overlay.tick();
    EXPECT_EQ(overlay.frames, 1); // within 500 ms only counted
    overlay.lastTicks = SDL_GetTicks() - 1000;
    overlay.frames = 49;
    overlay.tick();
    EXPECT_NEAR(overlay.fps, 50.0f, 2.0f);
    EXPECT_EQ(overlay.frames, 0);
    EXPECT_GT(overlay.ramMb, 0u);
    // A second sample at the same wall time keeps the figure a number.
    overlay.lastWallTime = ~0ULL;
    overlay.refresh();
    EXPECT_FALSE(std::isnan(overlay.cpuPercent));
    EXPECT_GT(processMemoryMb(), 0.0);
}

} // namespace

} // namespace kx1
