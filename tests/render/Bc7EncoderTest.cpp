/*
 * Encodes made-up pictures with Bc7Encoder and judges the 16-byte blocks by their mode, by their
 * decoded pixels and by blockError(). One group of tests covers whole pictures: quality, thread
 * count, odd sizes and row pitch. The other feeds single blocks whose best mode or partition is
 * known beforehand, and checks the decoder's refusals and the partition table. The pictures come
 * from a generator with a fixed seed, so separate calls give the same pixels and results can be
 * compared byte for byte.
 */
#include "render/Bc7Encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kx1 {

namespace {

// A BC7 block stores its mode as the position of the lowest set bit: 0x40 is mode 6. Zero has no
// set bit, and __builtin_ctz(0) is undefined, so it is answered separately with -1.
int modeOf(const uint8_t* block) {
    return block[0] == 0 ? -1 : __builtin_ctz(block[0]);
}

// The made-up picture of the compressed-texture check: transparent, half-transparent and opaque columns,
// ramps and noise; padded by repeating its last column and row.
std::vector<uint8_t> checkPicture(int width, int height, int paddedW, int paddedH) {
    std::vector<uint8_t> px(static_cast<size_t>(paddedW) * paddedH * 4);
    uint32_t state = 12345;
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits, 0 to 15, become noise from -8 to 7.
            const int n = static_cast<int>(state >> 28) - 8;
            uint8_t* p = &picture[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(8 * x + n, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(11 * y + n, 0, 255));
            // Needs no clamp for the 30x22 picture used here: the smallest value is 200 - 87 - 42
            // = 71.
            p[2] = static_cast<uint8_t>(200 - 3 * x - 2 * y);
            // Columns 5 to 9 step through alpha 42, 84, 126, 168 and 210.
            p[3] = static_cast<uint8_t>(x < 5 ? 0 : x < 10 ? 42 * (x - 4) : 255);
        }
    // A padded size below the picture's, such as 3x8 or 10x9, simply crops its top left corner.
    for (int y = 0; y < paddedH; ++y)
        for (int x = 0; x < paddedW; ++x)
            std::memcpy(&px[(static_cast<size_t>(y) * paddedW + x) * 4],
                        &picture[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4],
                        4);
    return px;
}

// Gathers block (bx, by) into 16 consecutive RGBA pixels. `width` is the row length in pixels, and
// the block must lie wholly inside the picture, since nothing is checked.
void blockPixels(const std::vector<uint8_t>& px, int width, int bx, int by, uint8_t out[64]) {
    for (int row = 0; row < 4; ++row)
        std::memcpy(out + row * 16, &px[(static_cast<size_t>(by * 4 + row) * width + bx * 4) * 4], 16);
}

TEST(Bc7Encoder, MadeUpPictureEncodesCloseInAllowedModes) {
    const std::vector<uint8_t> px = checkPicture(30, 22, 32, 24);
    // 8 * 6 blocks of 16 bytes make 768, one byte per pixel.
    std::vector<uint8_t> blocks(32 * 24);
    Bc7Encoder::encode(px.data(), 32, 24, 32 * 4, blocks.data(), 1, true);

    double sum = 0;
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            SCOPED_TRACE(testing::Message() << "block " << bx << "," << by);
            const uint8_t* block = &blocks[16 * (by * 8 + bx)];
            uint8_t source[64], decoded[64];
            blockPixels(px, 32, bx, by, source);
            ASSERT_TRUE(Bc7Encoder::decodeBlock(block, decoded));
            const int mode = modeOf(block);
            EXPECT_TRUE(mode == 1 || mode == 3 || mode == 5 || mode == 6 || mode == 7) << mode;
            // Modes 1 and 3 store no alpha and would turn a transparent pixel opaque, so they are
            // allowed for fully opaque blocks only. Mode 6 may appear in either kind.
            bool opaque = true;
            for (int i = 0; i < 16; ++i)
                opaque = opaque && source[i * 4 + 3] == 255;
            if (opaque)
                EXPECT_TRUE(mode != 5 && mode != 7) << mode;
            else
                EXPECT_TRUE(mode != 1 && mode != 3) << mode;
            // Plain mode 6 is the yardstick: whichever mode the encoder picked must not be worse.
            uint8_t mode6[16];
            Bc7Encoder::encodeMode6(source, mode6);
            EXPECT_LE(Bc7Encoder::blockError(source, block), Bc7Encoder::blockError(source, mode6));
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Padding pixels are left out, so the sum covers 30 * 22 * 4 = 2640 channel
                // values.
                if (x >= 30 || y >= 22)
                    continue;
                for (int c = 0; c < 4; ++c) {
                    const double d = source[i * 4 + c] - decoded[i * 4 + c];
                    sum += d * d;
                }
            }
        }
    // 65025 is 255 squared, and the floor avoids dividing by zero on a perfect match. The 32 dB
    // limit allows a mean squared error of about 41.
    const double psnr = 10 * std::log10(65025.0 / std::max(sum / 2640.0, 1e-9));
    EXPECT_GE(psnr, 32.0);
}

TEST(Bc7Encoder, ThreadCountDoesNotChangeTheBytes) {
    std::vector<uint8_t> px = checkPicture(30, 22, 128, 96);
    // Different content in every block row, so that a block written in the wrong slot shows.
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = static_cast<uint8_t>(px[i] ^ ((i / 512) * 37));
    // The 0xAB filling makes a block that no thread wrote stand out.
    std::vector<uint8_t> one(128 * 96), sixteen(128 * 96, 0xAB);
    Bc7Encoder::encode(px.data(), 128, 96, 128 * 4, one.data(), 1, true);
    Bc7Encoder::encode(px.data(), 128, 96, 128 * 4, sixteen.data(), 16, true);
    EXPECT_EQ(one, sixteen);
    // A thread count of 0 leaves the number to the encoder.
    std::vector<uint8_t> automatic(128 * 96);
    Bc7Encoder::encode(px.data(), 128, 96, 128 * 4, automatic.data(), 0, true);
    EXPECT_EQ(one, automatic);
}

TEST(Bc7Encoder, PictureSizesAndPitch) {
    std::vector<uint8_t> out(64, 0xEE);
    const std::vector<uint8_t> tiny = checkPicture(30, 22, 3, 8);
    Bc7Encoder::encode(tiny.data(), 3, 8, 12, out.data(), 1, true);
    Bc7Encoder::encode(tiny.data(), 8, 3, 32, out.data(), 1, true);
    EXPECT_EQ(out, std::vector<uint8_t>(64, 0xEE)); // narrower or lower than 4: no blocks

    // 10x9 with a pitch of 40 bytes: the blocks of its first 8 columns and rows.
    const std::vector<uint8_t> big = checkPicture(30, 22, 10, 9);
    std::vector<uint8_t> crop(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        std::memcpy(&crop[static_cast<size_t>(y) * 32], &big[static_cast<size_t>(y) * 40], 32);
    // Two by two blocks fill 64 bytes; the 16 spare bytes show whether the leftover columns and
    // row start a fifth block.
    std::vector<uint8_t> fromBig(80, 0xEE), fromCrop(64);
    Bc7Encoder::encode(big.data(), 10, 9, 40, fromBig.data(), 1, true);
    Bc7Encoder::encode(crop.data(), 8, 8, 32, fromCrop.data(), 1, true);
    EXPECT_TRUE(std::equal(fromCrop.begin(), fromCrop.end(), fromBig.begin()));
    EXPECT_EQ(fromBig[64], 0xEE);
}

TEST(Bc7Encoder, FlatAndNearlyFlatBlocksStayMode6) {
    uint8_t flat[64], block[16];
    for (int i = 0; i < 16; ++i) {
        flat[i * 4] = 10;
        flat[i * 4 + 1] = 200;
        flat[i * 4 + 2] = 77;
        flat[i * 4 + 3] = 128;
    }
    Bc7Encoder::encodeBlock(flat, block, true);
    EXPECT_EQ(modeOf(block), 6);

    // A gentle ramp that mode 6 holds within 256.
    uint8_t ramp[64];
    // The colours lie evenly on one line from (100, 50, 30) to (115, 65, 30), which suits mode 6
    // with its single subset and 16 index steps.
    for (int i = 0; i < 16; ++i) {
        ramp[i * 4] = static_cast<uint8_t>(100 + i);
        ramp[i * 4 + 1] = static_cast<uint8_t>(50 + i);
        ramp[i * 4 + 2] = 30;
        ramp[i * 4 + 3] = 255;
    }
    Bc7Encoder::encodeBlock(ramp, block, true);
    EXPECT_EQ(modeOf(block), 6);
    EXPECT_LE(Bc7Encoder::blockError(ramp, block), 256);
}

TEST(Bc7Encoder, DecoderRefusesModesItDoesNotKnow) {
    uint8_t pixels[64], block[16] = {};
    std::memset(pixels, 0x5A, sizeof pixels);
    EXPECT_FALSE(Bc7Encoder::decodeBlock(block, pixels)); // first byte 0
    EXPECT_EQ(Bc7Encoder::blockError(pixels, block), 1 << 30);
    // 0xF1 has higher bits set as well, yet the lowest one alone decides the mode.
    for (uint8_t first : {uint8_t{0x01}, uint8_t{0x04}, uint8_t{0x10}, uint8_t{0xF1}}) { // modes 0, 2, 4, 0
        block[0] = first;
        EXPECT_FALSE(Bc7Encoder::decodeBlock(block, pixels)) << int(first);
    }
    // A refused block must leave the output buffer as it was.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(pixels[i], 0x5A);
}

// Two columns that differ only from green to blue beside two of another pair of colours: partition 0 fits
// each subset on a line exactly, which the ranking must find although green against blue is orthogonal to
// the grey axis.
TEST(Bc7Encoder, RankingFindsAPartitionAlongGreenAgainstBlue) {
    uint8_t px[64];
    for (int i = 0; i < 16; ++i) {
        const int x = i % 4, y = i / 4;
        uint8_t* p = px + i * 4;
        const bool odd = (y + x) % 2 == 1;
        // The left two columns alternate between two colours and the right two between two others.
        // That split is mask 0xCCCC, partition 0.
        if (x < 2) {
            p[0] = 0;
            p[1] = odd ? 254 : 0;
            p[2] = odd ? 0 : 254;
        } else {
            p[0] = odd ? 200 : 100;
            p[1] = odd ? 50 : 100;
            p[2] = odd ? 30 : 100;
        }
        p[3] = 255;
    }
    int best[2];
    ASSERT_EQ(Bc7Encoder::rankPartitions(px, 3, 2, best), 2);
    EXPECT_EQ(best[0], 0);
    uint8_t block[16];
    Bc7Encoder::encodeBlock(px, block, true);
    // An exact result is possible because mode 3 endpoints have 7 bits per channel plus one shared
    // lowest bit, and every channel of these four colours is even.
    EXPECT_EQ(Bc7Encoder::blockError(px, block), 0);
    EXPECT_EQ(modeOf(block), 3);
}

TEST(Bc7Encoder, PartitionTable) {
    const auto& masks = Bc7Encoder::partitionMasks();
    // Bit i tells the subset of pixel i, so 0xCCCC puts columns 2 and 3 of each row in the second
    // subset.
    EXPECT_EQ(masks[0], 0xCCCC);
    EXPECT_EQ(masks[1], 0x8888);
    EXPECT_EQ(masks[2], 0xEEEE);
    // BC7 drops the top index bit of each subset's anchor pixel, so an anchor lying in the other
    // subset would corrupt the indices.
    for (int p = 0; p < 64; ++p) {
        EXPECT_EQ(masks[static_cast<size_t>(p)] & 1, 0) << p;                                  // pixel 0: first
        EXPECT_NE((masks[static_cast<size_t>(p)] >> Bc7Encoder::secondAnchor(p)) & 1, 0) << p; // anchor: second
    }
}

} // namespace

} // namespace kx1
