// Compressed high-definition textures on SDL's OpenGL renderer (Mesa under Xvfb).

#include "GlWindow.h"
#include "TestFiles.h"
#include "render/Bc7Encoder.h"
#include "render/GpuCompressed.h"
#include "render/TextureTags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

// Gives each test its own hidden OpenGL window. The remembered answers about renderers are cleared
// before and after, so no test sees what another one found out.
class GpuCompressedGl : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp and the test body doesn't run, but TearDown still does; gl is then
        // empty, and resetting it does nothing.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        GpuCompressed::forgetRenderers();
        gl = std::make_unique<rendertest::GlWindow>(64, 64);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer goes first, then the replaced extension query and the remembered answers,
        // so the next test asks the driver anew.
        gl.reset();
        GpuCompressed::setExtensionQuery(nullptr);
        GpuCompressed::forgetRenderers();
    }
    std::unique_ptr<rendertest::GlWindow> gl;
};

// Every channel varies, and the left third is transparent. At width 30 the alpha edge lies at x =
// 10, inside the block column covering x 8 to 11, so those blocks must hold both alpha values. The
// caller frees the surface.
SDL_Surface* gradient(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found through pitch, as SDL may make them longer than w * 4 bytes.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x * y) & 0xFF);
            p[3] = static_cast<uint8_t>(x < w / 3 ? 0 : 255);
        }
    return s;
}

TEST_F(GpuCompressedGl, EncodedBlocksDrawAsTheyDecode) {
    testkit::LogCapture log;
    ASSERT_TRUE(GpuCompressed::available(gl->renderer));
    EXPECT_TRUE(log.contains("[GpuCompressed] opengl: zoomed-in HD art held compressed (BC7)"));
    EXPECT_EQ(GpuCompressed::check(gl->renderer), "");
    EXPECT_EQ(log.count("[GpuCompressed]"), 1u); // asked again: the answer is remembered

    // A texture of an odd-sized picture: tagged with its padding, one byte per pixel, and drawn at its size
    // it reads back as the blocks decode.
    SDL_Surface* picture = gradient(30, 22);
    SDL_Texture* t = GpuCompressed::encodeAndCreate(gl->renderer, picture, 1, true);
    ASSERT_TRUE(t);
    int w = 0, h = 0;
    textureLogicalSize(t, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 22);
    // The padded size counts: 30 x 22 becomes 32 x 24, which is 48 blocks of 16 bytes, or 768
    // bytes.
    EXPECT_EQ(textureBytes(t), 32 * 24);
    HdArt::Blocks blocks;
    // The texture doesn't give its blocks back, so the picture is encoded again; the comparison
    // relies on both encodings being equal.
    ASSERT_TRUE(GpuCompressed::encodeBc7(picture, true, &blocks, 1));
    SDL_Texture* target = SDL_CreateTexture(gl->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 30, 22);
    RenderScale::setRenderTarget(gl->renderer, target);
    // Without blending, alpha is copied as it is; blending would lose the colours of the
    // transparent third.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    // Nearest sampling keeps neighbouring texels from mixing, so each pixel can be compared with
    // one decoded texel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_Rect rect{0, 0, 30, 22};
    ASSERT_EQ(RenderScale::renderTexture(gl->renderer, t, &rect, &rect), 0);
    std::vector<uint8_t> back(30 * 22 * 4);
    ASSERT_EQ(RenderScale::readPixels(gl->renderer, &rect, SDL_PIXELFORMAT_ABGR8888, back.data(), 120), 0);
    // The target must no longer be in use when it is destroyed below.
    RenderScale::setRenderTarget(gl->renderer, nullptr);
    int worst = 0;
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            uint8_t px[64];
            // Blocks lie row by row, 8 to a row and 16 bytes each: bx = 1, by = 2 starts at byte
            // 16 * 17 = 272.
            ASSERT_TRUE(Bc7Encoder::decodeBlock(&blocks.blocks[16 * (by * 8 + bx)], px));
            for (int i = 0; i < 16; ++i) {
                // Texels lie row by row within a block: i = 6 is column 2 of row 1.
                const int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Columns 30 and 31 and rows 22 and 23 are padding and were not drawn.
                if (x < 30 && y < 22)
                    for (int c = 0; c < 4; ++c)
                        worst = std::max(worst, std::abs(px[i * 4 + c] - back[(y * 30 + x) * 4 + c]));
            }
        }
    // Allows one step per channel for rounding on the way through the card.
    EXPECT_LE(worst, 1);
    SDL_DestroyTexture(target);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(picture);
}

TEST_F(GpuCompressedGl, BlocksThatDoNotFitTheirSizeAreNoTexture) {
    ASSERT_TRUE(GpuCompressed::available(gl->renderer));
    testkit::LogCapture log;
    HdArt::Blocks stale;
    stale.width = stale.height = 8;
    stale.paddedWidth = stale.paddedHeight = 8;
    stale.blocks.assign(32, 0x40); // the bytes of 8x4 pixels
    EXPECT_EQ(GpuCompressed::createFromBlocks(gl->renderer, stale, 2), nullptr);
    // 6 x 8 matches the 48 bytes below, so here only the width can be the reason for refusal.
    stale.paddedWidth = 6; // no multiple of 4
    stale.blocks.assign(48, 0x40);
    EXPECT_EQ(GpuCompressed::createFromBlocks(gl->renderer, stale, 2), nullptr);
    EXPECT_EQ(GpuCompressed::createTexture(gl->renderer, 0, 0, {}), nullptr);
    EXPECT_EQ(log.count("[GpuCompressed]"), 0u);
    EXPECT_TRUE(GpuCompressed::available(gl->renderer)); // the driver was never asked

    stale.paddedWidth = 8;
    // Now 8 x 8 padded pixels have their 64 bytes. BC7 gives the mode by the number of zero bits
    // below the lowest set bit, six in 0x40.
    stale.blocks.assign(64, 0x40); // mode 6 blocks
    SDL_Texture* t = GpuCompressed::createFromBlocks(gl->renderer, stale, 2);
    ASSERT_TRUE(t);
    // The factor passed to createFromBlocks comes back from the texture's tag.
    EXPECT_EQ(textureFactor(t), 2);
    SDL_DestroyTexture(t);
}

TEST_F(GpuCompressedGl, WithoutTheExtensionTexturesStayUncompressed) {
    // Must be set before the first call of available, whose answer is then remembered for this
    // renderer.
    GpuCompressed::setExtensionQuery([](const char*) { return false; });
    testkit::LogCapture log;
    EXPECT_FALSE(GpuCompressed::available(gl->renderer));
    EXPECT_FALSE(GpuCompressed::available(gl->renderer));
    EXPECT_EQ(log.count("[GpuCompressed] opengl: no BC7 here - uncompressed"), 1u);
    SDL_Surface* picture = gradient(16, 16);
    EXPECT_EQ(GpuCompressed::encodeAndCreate(gl->renderer, picture, 2, false), nullptr);
    // The encoder checks still run and pass.
    EXPECT_EQ(GpuCompressed::check(gl->renderer), "");
    SDL_FreeSurface(picture);
}

TEST_F(GpuCompressedGl, ARefusedUploadSwitchesCompressionOffOnce) {
    ASSERT_TRUE(GpuCompressed::available(gl->renderer));
    testkit::LogCapture log;
    // Besides logging, this call marks the renderer as having no compressed textures, which is why
    // available turns from true to false below. The repeat adds no second line.
    GpuCompressed::logOnce(gl->renderer, "the driver didn't take the compressed texture");
    GpuCompressed::logOnce(gl->renderer, "the driver didn't take the compressed texture");
    EXPECT_EQ(log.count("[GpuCompressed] opengl: the driver didn't take the compressed texture - zoomed-in HD art "
                        "stays uncompressed"),
              1u);
    EXPECT_FALSE(GpuCompressed::available(gl->renderer));
    EXPECT_EQ(log.count("[GpuCompressed]"), 1u);
}

} // namespace

} // namespace kx1
