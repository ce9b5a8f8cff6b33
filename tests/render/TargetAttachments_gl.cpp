// Render targets on SDL's OpenGL renderer (Mesa under Xvfb, whose textures live in the process's heap): a
// destroyed target gives its memory back whatever its size, and a target keeps its picture when drawing moves
// to another target and comes back.

#include "GlWindow.h"
#include "HeapInUse.h"
#include "render/RenderScale.h"
#include "render/TargetAttachments.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace kx1 {
namespace {

class TargetAttachmentsGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(64, 64);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        renderer = gl->renderer;
        ASSERT_TRUE(RenderScale::usesGlFramebuffers(renderer));
    }
    void TearDown() override { gl.reset(); }

    SDL_Texture* target(int w, int h) {
        return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    void fill(const SDL_Rect* rect, Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderFillRect(renderer, rect);
    }

    std::unique_ptr<rendertest::GlWindow> gl;
    SDL_Renderer* renderer = nullptr;
};

// Each zoom step and window size makes a layer of a size of its own: sixteen 4 MB targets, each drawn into and
// destroyed, leave at most two of them behind.
TEST_F(TargetAttachmentsGl, ADestroyedTargetOfEachNewSizeGivesItsMemoryBack) {
    constexpr int kSide = 1024;
    constexpr size_t kTextureBytes = size_t(kSide) * kSide * 4;
    // The first target of a size makes the driver's own structures; they stay, and are not what is measured.
    for (int i = 0; i < 2; ++i) {
        SDL_Texture* t = target(kSide - 1 - i, kSide);
        ASSERT_TRUE(RenderScale::setRenderTarget(renderer, t));
        fill(nullptr, 10, 20, 30);
        RenderScale::setRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(t);
    }
    SDL_RenderPresent(renderer);
    const size_t before = testkit::heapInUse();
    for (int i = 0; i < 16; ++i) {
        SDL_Texture* t = target(kSide + i, kSide);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        ASSERT_TRUE(RenderScale::setRenderTarget(renderer, t));
        fill(nullptr, 200, 100, 50);
        RenderScale::setRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        SDL_DestroyTexture(t);
        SDL_RenderPresent(renderer);
    }
    const size_t after = testkit::heapInUse();
    EXPECT_LT(after, before + 2 * kTextureBytes)
        << "held " << (after - before) / 1024 << " KB more after 16 targets of 4096 KB";
}

// A target left for another one and for the window, then drawn into again, still holds what was drawn first.
TEST_F(TargetAttachmentsGl, ATargetKeepsItsPictureWhenDrawingMovesAwayAndBack) {
    SDL_Texture* first = target(32, 32);
    SDL_Texture* second = target(32, 32);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, first));
    fill(nullptr, 255, 0, 0);
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, second));
    fill(nullptr, 0, 255, 0);
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, nullptr));
    fill(nullptr, 0, 0, 0);
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, first));
    const SDL_Rect corner{0, 0, 8, 8};
    fill(&corner, 0, 0, 255);
    std::vector<uint32_t> pixels(32 * 32);
    ASSERT_EQ(RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), 32 * 4), 0);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u) << "the corner drawn last (ABGR: blue in the third byte)";
    EXPECT_EQ(pixels[31 * 32 + 31] & 0xFFFFFF, 0x0000FFu) << "the red drawn before drawing moved away";
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, second));
    ASSERT_EQ(RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), 32 * 4), 0);
    EXPECT_EQ(pixels[5 * 32 + 5] & 0xFFFFFF, 0x00FF00u);
    RenderScale::setRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(first);
    SDL_DestroyTexture(second);
}

} // namespace
} // namespace kx1
