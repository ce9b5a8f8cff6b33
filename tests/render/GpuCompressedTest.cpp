// Compressed textures without OpenGL: the encoding into a block record, and the software renderer.

#include "render/GpuCompressed.h"

#include "Canvas.h"
#include "TestFiles.h"
#include "render/Bc7Encoder.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(GpuCompressed, EncodingPadsByRepeatingTheEdges) {
    HdArt::Blocks out;
    EXPECT_FALSE(GpuCompressed::encodeBc7(nullptr, false, &out, 1));

    struct Size {
        int w, h, pw, ph;
    };
    for (Size s : {Size{1, 1, 4, 4}, Size{30, 22, 32, 24}, Size{8, 4, 8, 4}}) {
        // Opaque colours in the 24-bit format the surface is converted from.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
                p[0] = static_cast<uint8_t>(x == s.w - 1 ? 250 : 10);
                p[1] = static_cast<uint8_t>(y == s.h - 1 ? 240 : 20);
                p[2] = 30;
            }
        ASSERT_TRUE(GpuCompressed::encodeBc7(surface, true, &out, 1));
        EXPECT_EQ(out.width, s.w);
        EXPECT_EQ(out.height, s.h);
        EXPECT_EQ(out.paddedWidth, s.pw);
        EXPECT_EQ(out.paddedHeight, s.ph);
        EXPECT_EQ(out.bestQuality, 1);
        ASSERT_EQ(out.blocks.size(), static_cast<size_t>(s.pw * s.ph));
        // The last block holds only the repeated corner pixel.
        uint8_t px[64];
        ASSERT_TRUE(Bc7Encoder::decodeBlock(&out.blocks[out.blocks.size() - 16], px));
        EXPECT_NEAR(px[60], 250, 2);
        EXPECT_NEAR(px[61], 240, 2);
        EXPECT_NEAR(px[63], 255, 1); // one p-bit serves every channel of an endpoint
        SDL_FreeSurface(surface);
    }
}

TEST(GpuCompressed, OtherRenderersHaveNoCompressedTextures) {
    GpuCompressed::forgetRenderers();
    rendertest::Canvas canvas(8, 8);
    testkit::LogCapture log;
    EXPECT_FALSE(GpuCompressed::available(canvas.renderer));
    EXPECT_FALSE(GpuCompressed::available(canvas.renderer));
    EXPECT_EQ(log.count("[GpuCompressed] software: no BC7 here - uncompressed"), 1u);
    EXPECT_FALSE(GpuCompressed::available(nullptr));
    HdArt::Blocks blocks;
    blocks.width = blocks.height = blocks.paddedWidth = blocks.paddedHeight = 4;
    blocks.blocks.assign(16, 0x40);
    EXPECT_EQ(GpuCompressed::createFromBlocks(canvas.renderer, blocks, 2), nullptr);
    EXPECT_EQ(GpuCompressed::createTexture(canvas.renderer, 4, 4, blocks.blocks), nullptr);
    // Only the encoder is checked, and passes.
    EXPECT_EQ(GpuCompressed::check(canvas.renderer), "");
    GpuCompressed::forgetRenderers();
}

} // namespace

} // namespace kx1
