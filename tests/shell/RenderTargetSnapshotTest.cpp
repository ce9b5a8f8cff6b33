// The render-target snapshot on a software renderer: the picture is a BMP of the target's pixels, a path it
// cannot write gives false with one log line naming it, and the renderer draws to its own target again.

#include "TestFiles.h"
#include "render/RenderScale.h"
#include "shell/RenderMaps.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace kx1 {

namespace {

struct SoftwareTarget {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Texture* target =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 20, 10) : nullptr;
    ~SoftwareTarget() {
        if (target)
            SDL_DestroyTexture(target);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    void paint(uint8_t r, uint8_t g, uint8_t b) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
    }
};

TEST(RenderTargetSnapshot, WritesTheTargetAsABitmapAndPutsTheFrameBack) {
    SoftwareTarget t;
    ASSERT_TRUE(t.target) << SDL_GetError();
    t.paint(200, 40, 10);
    testkit::TempDir dir;
    const std::string path = (dir / "shot.bmp").string();
    testkit::LogCapture log;
    // The frame renderer's read-back hook runs once before the pixels are read.
    SDL_Renderer* frame = RenderScale::frameRenderer;
    std::function<void()> hook = RenderScale::readBackHook;
    int readBacks = 0;
    RenderScale::frameRenderer = t.renderer;
    RenderScale::readBackHook = [&] { ++readBacks; };
    const bool saved = saveRenderTarget(t.renderer, t.target, path);
    RenderScale::frameRenderer = frame;
    RenderScale::readBackHook = hook;
    ASSERT_TRUE(saved);
    EXPECT_EQ(readBacks, 1);
    EXPECT_EQ(log.count("[RenderCheck]"), 0u);
    EXPECT_EQ(SDL_GetRenderTarget(t.renderer), nullptr);
    // A Windows bitmap: "BM", then the picture's size and its pixels.
    const std::string bytes = testkit::readFile(path);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    SDL_Surface* back = SDL_LoadBMP(path.c_str());
    ASSERT_TRUE(back) << SDL_GetError();
    EXPECT_EQ(back->w, 20);
    EXPECT_EQ(back->h, 10);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    const uint32_t corner = static_cast<const uint32_t*>(argb->pixels)[argb->pitch / 4 * 9 + 19];
    EXPECT_EQ(corner & 0xffffffu, 0xc8280au);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);
}

TEST(RenderTargetSnapshot, AFolderThatIsNotThereGivesFalseAndOneLine) {
    SoftwareTarget t;
    ASSERT_TRUE(t.target) << SDL_GetError();
    t.paint(1, 2, 3);
    testkit::TempDir dir;
    const std::string path = (dir / "no" / "such" / "shot.bmp").string();
    testkit::LogCapture log;
    EXPECT_FALSE(saveRenderTarget(t.renderer, t.target, path));
    EXPECT_EQ(log.count("[RenderCheck] Failed to save "), 1u);
    EXPECT_TRUE(log.contains("[RenderCheck] Failed to save " + path + ": "));
    EXPECT_EQ(SDL_GetRenderTarget(t.renderer), nullptr);
    // The renderer draws to its frame again.
    SDL_SetRenderDrawColor(t.renderer, 0, 0, 255, 255);
    SDL_RenderClear(t.renderer);
    SDL_RenderPresent(t.renderer);
    EXPECT_EQ(static_cast<const uint32_t*>(t.frame->pixels)[0] & 0xffffffu, 0x0000ffu);
    // No target at all is a failure too, with its line.
    log.clear();
    EXPECT_FALSE(saveRenderTarget(t.renderer, nullptr, path));
    EXPECT_EQ(log.count("[RenderCheck] Failed to save " + path + ": "), 1u);
}

} // namespace

} // namespace kx1
