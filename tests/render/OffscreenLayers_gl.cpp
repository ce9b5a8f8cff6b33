// The pool of offscreen layers on OpenGL (Mesa under Xvfb), where layers can be made: reuse and its counters,
// the size limits, a layer drawn again without its picture, and a release of the pool under a live layer.

#include "GlWindow.h"
#include "StateFixture.h"
#include "TestFiles.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace kx1 {
namespace {

constexpr int kWidth = 160, kHeight = 120;

// Pixels whose colour differs by more than blending's rounding.
size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // A pixel counts once however many of its channels differ, hence the break. Alpha, at shift
    // 24, is not compared. Images of different lengths add one, so a shorter or empty image can
    // never pass as equal.
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2) {
                ++n;
                break;
            }
    return n + (a.size() != b.size() ? 1 : 0);
}

class OffscreenLayersGl : public testkit::StateTest {
protected:
    void SetUp() override {
        // Without a display the test is skipped before the window is made, so gl stays empty and
        // TearDown's reset does nothing.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(kWidth, kHeight);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        renderer = gl->renderer;
        // The zoom and the layer counters are global, so each test starts from known values
        // instead of those left by the one before.
        drawnZoom = 1.0f;
        resetOffscreenLayerStats();
    }
    void TearDown() override { gl.reset(); }
    std::vector<uint32_t> read() {
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), kWidth * 4);
        return out;
    }
    // SDL clears the whole target whatever viewport and clip are set, so the tests can call this
    // without resetting them first.
    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // A red square at (10, 20) of the current viewport and a half-transparent green one beside it.
    LayerDrawable picture(int* calls) {
        // The callback keeps the pointer and not the count, so the caller's variable must outlive
        // every render that uses the drawable.
        return LayerDrawable{[calls](SDL_Renderer* r) {
            ++*calls;
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
            const SDL_Rect a{10, 20, 8, 8};
            RenderScale::fillRect(r, &a);
            SDL_SetRenderDrawColor(r, 0, 255, 0, 128);
            const SDL_Rect b{20, 20, 8, 8};
            RenderScale::fillRect(r, &b);
        }};
    }

    std::unique_ptr<rendertest::GlWindow> gl;
    SDL_Renderer* renderer = nullptr;
};

// The clip is relative to the viewport and covers x 5 to 34 and y 5 to 44, so both squares fit
// inside it. The red one lands at (40, 30) of the window, and a layer that ignored the viewport's
// offset would show it elsewhere.
TEST_F(OffscreenLayersGl, ALayerDrawsWhatTheDirectDrawingDrawsAndRendersOnlyOnce) {
    const SDL_Rect view{30, 10, 100, 80};
    const SDL_Rect clip{5, 5, 30, 40};
    int calls = 0;
    clear();
    RenderScale::setViewport(renderer, &view);
    RenderScale::setClipRect(renderer, &clip);
    picture(&calls).draw(renderer);
    const std::vector<uint32_t> direct = read();

    clear();
    GpuTankLayer layer;
    calls = 0;
    ASSERT_TRUE(layer.render(renderer, picture(&calls)));
    EXPECT_EQ(calls, 1);
    // The layer is as large as the whole target, 160 * 120 * 4 = 76800 bytes, and not just the
    // viewport, which would need 32000.
    EXPECT_EQ(layer.bytes, uint64_t(kWidth) * kHeight * 4);
    // The viewport and clip came back; the layer went through the same clip.
    EXPECT_TRUE(RenderScale::clipEnabled(renderer));
    SDL_Rect after{};
    RenderScale::getViewport(renderer, &after);
    EXPECT_EQ(after.x, view.x);
    EXPECT_EQ(after.w, view.w);
    EXPECT_EQ(differing(read(), direct), 0u);

    clear();
    // A fresh drawable is passed, but the layer has its texture already and copies that, so the
    // count stays at 1 while the screen fills again after the clear.
    ASSERT_TRUE(layer.render(renderer, picture(&calls)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(differing(read(), direct), 0u);
    EXPECT_EQ(offscreenLayerStats().renders, 1u);
    EXPECT_EQ(offscreenLayerStats().draws, 2u);
    RenderScale::setClipRect(renderer, nullptr);
    RenderScale::setViewport(renderer, nullptr);
}

TEST_F(OffscreenLayersGl, FreeEntriesOfTheSameSizeAreReused) {
    int calls = 0;
    const uint64_t one = uint64_t(kWidth) * kHeight * 4;
    {
        // Both layers live at the same time, so they cannot share an entry. Holding them by
        // pointer lets the test destroy them in a chosen order before the third one is made.
        auto a = std::make_unique<GpuTankLayer>();
        auto b = std::make_unique<GpuTankLayer>();
        ASSERT_TRUE(a->render(renderer, picture(&calls)));
        ASSERT_TRUE(b->render(renderer, picture(&calls)));
        EXPECT_NE(a->texture, b->texture);
        EXPECT_EQ(offscreenLayerCount(), 2u);
        EXPECT_EQ(offscreenLayerStats().peak, 2 * one);
        SDL_Texture* first = a->texture;
        a.reset();
        b.reset();
        GpuTankLayer c;
        ASSERT_TRUE(c.render(renderer, picture(&calls)));
        // The third layer takes over a's entry, so no further texture is made, but its picture is
        // still drawn afresh, which makes three renders in all.
        EXPECT_EQ(c.texture, first);
        EXPECT_EQ(offscreenLayerCount(), 2u);
    }
    EXPECT_EQ(offscreenLayerStats().renders, 3u);
    // Destroying a layer only frees its entry for reuse; the pool goes on holding both textures, 2
    // * 76800 bytes.
    EXPECT_EQ(offscreenLayerBytes(), 2 * one);
    // Resetting the counters clears the peak but not the bytes held, which describe textures that
    // still exist.
    resetOffscreenLayerStats();
    EXPECT_EQ(offscreenLayerStats().peak, 0u);
    EXPECT_EQ(offscreenLayerBytes(), 2 * one);

    // A layer of another size replaces the free entries of this renderer.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 32);
    ASSERT_TRUE(target);
    // A layer takes its size from the current render target, so a small target is enough to ask
    // for another size.
    ASSERT_TRUE(RenderScale::setRenderTarget(renderer, target));
    {
        GpuTankLayer small;
        EXPECT_TRUE(small.render(renderer, picture(&calls)));
        EXPECT_EQ(small.bytes, 64u * 32u * 4u);
        // The two free 160 x 120 entries are gone and only the new one of 64 * 32 * 4 = 8192 bytes
        // is left.
        EXPECT_EQ(offscreenLayerCount(), 1u);
        EXPECT_EQ(offscreenLayerBytes(), 64u * 32u * 4u);
    }
    RenderScale::setRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    releaseOffscreenLayers(renderer);
    EXPECT_EQ(offscreenLayerCount(), 0u);
    EXPECT_EQ(offscreenLayerBytes(), 0u);
}

// 4096 * 2048 * 4 is exactly 32 MiB and allowed. One row more adds 16384 bytes and is refused
// before the picture is drawn, so its callback never runs.
TEST_F(OffscreenLayersGl, ALayerMayHoldThirtyTwoMebibytesAndNoMore) {
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {{4096, 2048, true}, {4096, 2049, false}};
    for (const Case& c : cases) {
        SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, c.w, c.h);
        ASSERT_TRUE(target) << SDL_GetError();
        ASSERT_TRUE(RenderScale::setRenderTarget(renderer, target));
        int calls = 0;
        {
            // The inner scope ends the layer before the target is destroyed and the pool released,
            // so no live layer is left holding an entry.
            GpuTankLayer layer;
            EXPECT_EQ(layer.render(renderer, picture(&calls)), c.ok) << c.h;
            EXPECT_EQ(calls, c.ok ? 1 : 0);
        }
        RenderScale::setRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(target);
        releaseOffscreenLayers(renderer);
    }
}

TEST_F(OffscreenLayersGl, AReleasedPoolLeavesALiveLayerAnsweringFalse) {
    int calls = 0;
    auto layer = std::make_unique<GpuTankLayer>();
    ASSERT_TRUE(layer->render(renderer, picture(&calls)));
    releaseOffscreenLayers(renderer);
    EXPECT_EQ(offscreenLayerCount(), 0u);
    // The layer's texture is gone: it must neither draw it nor render again.
    const uint64_t draws = offscreenLayerStats().draws;
    // Had the layer rendered again, the callback count would be 2, and had it drawn its old
    // texture, the draw counter would have moved. Both stay as they were.
    EXPECT_FALSE(layer->render(renderer, picture(&calls)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(offscreenLayerStats().draws, draws);

    // A new layer gets a new entry; destroying the old one must not free it.
    GpuTankLayer fresh;
    ASSERT_TRUE(fresh.render(renderer, picture(&calls)));
    // If the old layer gave back an entry it no longer owns, the pool could take the one used by
    // fresh as free and hand it to other. Different textures and a count of 2 show that this did
    // not happen.
    layer.reset();
    GpuTankLayer other;
    ASSERT_TRUE(other.render(renderer, picture(&calls)));
    EXPECT_NE(other.texture, fresh.texture);
    EXPECT_EQ(offscreenLayerCount(), 2u);
}

} // namespace
} // namespace kx1
