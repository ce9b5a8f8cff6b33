// Offscreen layers on the software renderer (which cannot blend a layer, so every layer ends in a refusal),
// the checks of the own upload path, and the texture-upload entry.

#include "render/OffscreenLayers.h"

#include "Canvas.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace kx1 {
namespace {

// The callback counts its calls, so the test can tell a refusal made beforehand from a picture
// that was drawn and then thrown away.
TEST(OffscreenLayers, ZoomOrScaleRefuseBeforeThePoolIsTouched) {
    rendertest::Canvas canvas(64, 48);
    struct Case {
        float zoom, scale;
    } cases[] = {{1.002f, 1.0f}, {1.0f, 1.5f}, {1.0f, 0.5f}};
    for (const Case& c : cases) {
        drawnZoom = c.zoom;
        RenderScale::setScale(canvas.renderer, c.scale, c.scale);
        GpuTankLayer layer;
        int calls = 0;
        EXPECT_FALSE(layer.render(canvas.renderer, LayerDrawable{[&](SDL_Renderer*) { ++calls; }}));
        // The flag stays false because no attempt was made, unlike a layer whose creation was
        // tried and failed.
        EXPECT_FALSE(layer.rendered) << c.zoom << " " << c.scale;
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(offscreenLayerCount(), 0u);
    }
    // The zoom is a global shared with other tests, so it must be put back to 1.
    drawnZoom = 1.0f;
    RenderScale::setScale(canvas.renderer, 1, 1);
}

TEST(OffscreenLayers, ALayerThatCannotBeMadeTriesOnceAndLeavesThePoolEmpty) {
    rendertest::Canvas canvas(64, 48);
    // Still close enough to 1 to be accepted, whereas 1.002 is refused outright. The two tests
    // together pin the tolerance between these values.
    drawnZoom = 1.001f;
    GpuTankLayer layer;
    int calls = 0;
    const LayerDrawable d{[&](SDL_Renderer*) { ++calls; }};
    // The software renderer refuses the layer's premultiplied blending.
    EXPECT_FALSE(layer.render(canvas.renderer, d));
    // The flag records the attempt and not its success. With it set and no texture, the second
    // call answers false without trying again.
    EXPECT_TRUE(layer.rendered);
    EXPECT_EQ(layer.texture, nullptr);
    EXPECT_FALSE(layer.render(canvas.renderer, d));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(offscreenLayerCount(), 0u);
    EXPECT_EQ(offscreenLayerBytes(), 0u);
    drawnZoom = 1.0f;
}

// Only the left edge lies outside, by one pixel. The refusal comes before any attempt, so the
// layer is not marked as rendered.
TEST(OffscreenLayers, AViewportOutsideTheTargetIsRefused) {
    rendertest::Canvas canvas(64, 48);
    const SDL_Rect negative{-1, 0, 10, 10};
    RenderScale::setViewport(canvas.renderer, &negative);
    GpuTankLayer layer;
    EXPECT_FALSE(layer.render(canvas.renderer, LayerDrawable{[](SDL_Renderer*) {}}));
    EXPECT_FALSE(layer.rendered);
}

// The last pixel, (99, 49), is still allowed. 91 + 10 = 101 and 41 + 10 = 51 pass the right and
// bottom edges by one. With INT_MAX the sum 1 + w would overflow an int, so the check must not add
// the two in that type.
TEST(OwnUpload, TheRegionMustLieWhollyInsideTheTexture) {
    struct Case {
        std::optional<SDL_Rect> rect;
        bool ok;
    } cases[] = {
        {std::nullopt, true},
        {SDL_Rect{0, 0, 100, 50}, true},
        {SDL_Rect{99, 49, 1, 1}, true},
        {SDL_Rect{-1, 0, 10, 10}, false},
        {SDL_Rect{0, -1, 10, 10}, false},
        {SDL_Rect{0, 0, 0, 10}, false},
        {SDL_Rect{0, 0, 10, -3}, false},
        {SDL_Rect{91, 0, 10, 10}, false},
        {SDL_Rect{0, 41, 10, 10}, false},
        {SDL_Rect{1, 1, INT_MAX, 1}, false},
    };
    for (const Case& c : cases) {
        // A null rectangle asks for the whole texture, which is why 100 x 50 is expected back. The
        // -99 in the message below marks that case.
        const std::optional<SDL_Rect> r = OwnUpload::region(100, 50, c.rect ? &*c.rect : nullptr);
        EXPECT_EQ(r.has_value(), c.ok) << (c.rect ? c.rect->x : -99) << "," << (c.rect ? c.rect->w : -99);
        if (r && !c.rect) {
            EXPECT_EQ(r->w, 100);
            EXPECT_EQ(r->h, 50);
        }
    }
}

// Each row is rounded up to a multiple of 64 pixels, or 256 bytes, and the total to a multiple of
// 512. For 65 x 3 a row takes 128 pixels, or 512 bytes, and three rows make 1536, already three
// whole blocks. A size of zero or one above 256 MiB gives no value.
TEST(OwnUpload, BlockSizesPadRowsAndBlocksAndCapInSixtyFourBits) {
    struct Case {
        int w, h;
        std::optional<uint64_t> size;
    } cases[] = {
        {1, 1, 512},                  // one 64-pixel row is 256 bytes, padded to a block
        {64, 2, 512},                 // exactly one block
        {65, 3, 128 * 3 * 4},         // two rows' worth of pixels per row, 1536 bytes
        {8192, 8192, 256ull << 20},   // exactly the cap
        {8192, 8193, std::nullopt},   // one row more
        {65536, 16384, std::nullopt}, // 2^32 bytes: wraps to 0 in 32 bits
        {INT_MAX, INT_MAX, std::nullopt},
        {0, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnUpload::blockSize(c.w, c.h), c.size) << c.w << " x " << c.h;
}

// Pending is the number of bytes already taken by the waiting batch, and a new upload goes right
// behind them. In the third case 16 MiB - 512 + 1024 is 512 bytes too many, so the batch is
// submitted first. In the last case nothing is pending, so the buffer grows without a submit.
TEST(OwnUpload, AnUploadThatDoesNotFitSubmitsTheBatchAndStartsAtOffsetZero) {
    const uint64_t mib = 1ull << 20;
    struct Case {
        uint64_t capacity, pending, size;
        bool submit;
        uint64_t newCapacity, offset;
    } cases[] = {
        {0, 0, 512, false, 16 * mib, 0},                     // the first buffer is at least 16 MiB
        {16 * mib, 4096, 512, false, 16 * mib, 4096},        // behind the pending batch
        {16 * mib, 16 * mib - 512, 1024, true, 16 * mib, 0}, // full: submitted, the buffer kept
        {16 * mib, 512, 20 * mib + 1, true, 21 * mib, 0},    // too small: a whole number of MiB
        {16 * mib, 0, 17 * mib, false, 17 * mib, 0},
    };
    for (const Case& c : cases) {
        const OwnUpload::Placement p = OwnUpload::place(c.capacity, c.pending, c.size);
        EXPECT_EQ(p.submitFirst, c.submit) << c.capacity << " " << c.pending << " " << c.size;
        EXPECT_EQ(p.capacity, c.newCapacity);
        EXPECT_EQ(p.offset, c.offset);
    }
}

TEST(UploadTexture, ThePlainUpdateWritesTheRegion) {
    rendertest::Canvas canvas(8, 8);
    SDL_Texture* t = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_TRUE(t);
    std::vector<uint32_t> black(64, 0xff000000u), red(4, 0xffff0000u);
    // The last argument is the length of a source row in bytes: 8 pixels of 4 bytes here, and 2
    // pixels, so 8 bytes, for the small region.
    ASSERT_TRUE(uploadTexture(canvas.renderer, t, nullptr, black.data(), 32));
    const SDL_Rect rect{2, 3, 2, 2};
    ASSERT_TRUE(uploadTexture(canvas.renderer, t, &rect, red.data(), 8));
    // Null pixels are refused, and the own upload path declines the software renderer. Neither
    // call may disturb what the two good uploads wrote, which the comparison below confirms.
    EXPECT_FALSE(uploadTexture(canvas.renderer, t, &rect, nullptr, 8));
    EXPECT_FALSE(ownUploadTexture(canvas.renderer, t, &rect, red.data(), 8));
    SDL_RenderCopy(canvas.renderer, t, nullptr, nullptr);
    const std::vector<uint32_t> p = canvas.pixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 3 && y < 5;
            EXPECT_EQ(p[size_t(y) * 8 + size_t(x)], inside ? 0xffff0000u : 0xff000000u) << x << "," << y;
        }
    SDL_DestroyTexture(t);
}

} // namespace
} // namespace kx1
