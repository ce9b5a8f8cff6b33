/*
 * Checks the bytes that the packer writes for a direction's frames and that they unpack to the
 * same pixels. A frame is begun with its size, pixels are put into the current row, packRow closes
 * that row and finishFrame closes the frame and returns its shadow spans; take hands over the
 * finished direction. The palette is shared by all frames of a packer, so one colour too many
 * changes frames that were finished long before. A second encoder in this test gives the expected
 * bytes for that case.
 */
#include "assets/FramePacker.h"

#include "AnimationFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using Bytes = std::vector<uint8_t>;

// Packs pictures (w x h colours each, 0 transparent) as frames of one direction.
Animation::PackedDirection pack(int w, int h, const std::vector<std::vector<uint32_t>>& pictures) {
    FramePacker packer;
    for (const std::vector<uint32_t>& p : pictures) {
        packer.beginFrame(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                if (uint32_t c = p[static_cast<size_t>(y * w + x)])
                    packer.put(x, c, false);
            // Closes the row even when nothing was put, since an empty row still needs its run
            // count of 0.
            packer.packRow(y);
        }
        packer.finishFrame();
    }
    return packer.take();
}

std::vector<uint32_t> unpacked(const Animation::PackedDirection& d, size_t frame) {
    // The surface belongs to the caller, so its pixels are copied out before it is freed.
    SDL_Surface* s = Animation::unpackFrame(d, frame);
    std::vector<uint32_t> out = animtest::pixels(s);
    SDL_FreeSurface(s);
    return out;
}

// The row encoding with 4-byte colours, written out independently of the packer.
Bytes directEncoding(int w, int h, const std::vector<uint32_t>& p) {
    Bytes out;
    // Writes 16 bits with the low byte first; larger values would lose their upper bits.
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (int y = 0; y < h; ++y) {
        // First and last x of each run, both inclusive. A pixel opens a run at x 0 or after a
        // transparent one, so a run never crosses into the next row.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < w; ++x)
            if (p[static_cast<size_t>(y * w + x)] && (x == 0 || !p[static_cast<size_t>(y * w + x - 1)]))
                runs.push_back({x, x});
            else if (p[static_cast<size_t>(y * w + x)])
                runs.back().second = x;
        u16(static_cast<unsigned>(runs.size()));
        int end = 0;
        for (auto [a, b] : runs) {
            // The skip counts from the end of the previous run, not from the row's start: runs 2
            // to 4 and 6 to 7 give skips 2 and 1 and lengths 3 and 2.
            u16(static_cast<unsigned>(a - end));
            u16(static_cast<unsigned>(b - a + 1));
            for (int x = a; x <= b; ++x)
                for (int k = 0; k < 4; ++k)
                    out.push_back(static_cast<uint8_t>(p[static_cast<size_t>(y * w + x)] >> (8 * k)));
            end = b + 1;
        }
    }
    return out;
}

TEST(FramePacker, RowsEncodeAsRunsWithSkipsLengthsAndIndices) {
    const uint32_t A = 0xFF0000FF, B = 0xFF00FF00, C = 0xFFFF0000;
    FramePacker packer;
    packer.beginFrame(10, 5);
    // Row 0: 2 transparent, 3 opaque, 1 transparent, 2 opaque.
    for (auto [x, c] : std::vector<std::pair<int, uint32_t>>{{2, A}, {3, A}, {4, B}, {6, B}, {7, C}})
        packer.put(x, c, false);
    packer.packRow(0);
    packer.packRow(1); // nothing put: an empty row
    packer.put(0, C, false);
    packer.put(0, A, false); // a later pixel at x replaces the earlier
    packer.packRow(2);
    // Two baked-shadow pixels at the end of row 3 and one at the start of row 4 make one span.
    packer.put(8, 0xFF000000, true);
    packer.put(9, 0xFF000000, true);
    packer.packRow(3);
    packer.put(0, 0xFF000000, true);
    packer.put(1, 0xFF000000, true);
    packer.put(1, B, false); // covered by a colour: no longer shadow
    packer.packRow(4);
    Animation::Spans spans = packer.finishFrame();
    Animation::PackedDirection d = packer.take();

    // Row 3 gives offsets 38 and 39 and row 4 gives 40; pixel 41 was covered by B and ends the
    // span.
    EXPECT_EQ(spans, (Animation::Spans{(38ull << 32) | 3}));
    ASSERT_TRUE(d.paletted);
    // Entries follow first use, so black comes last with index 3. In row 4 the shadow and the
    // colour B share one run, as both are opaque.
    EXPECT_EQ(d.palette, (std::vector<uint32_t>{A, B, C, 0xFF000000}));
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_TRUE(d.frames[0].valid);
    EXPECT_EQ(d.frames[0].width, 10);
    EXPECT_EQ(d.frames[0].height, 5);
    const Bytes expected = {
        0x02, 0x00, 0x02, 0x00, 0x03, 0x00, 0, 0, 1, 0x01, 0x00, 0x02, 0x00, 1, 2, // row 0
        0x00, 0x00,                                                                // row 1
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0,                                     // row 2
        0x01, 0x00, 0x08, 0x00, 0x02, 0x00, 3, 3,                                  // row 3
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 3, 1,                                  // row 4
    };
    EXPECT_EQ(d.frames[0].bytes, expected);
    // The finished bytes hold no spare capacity.
    EXPECT_EQ(d.frames[0].bytes.capacity(), expected.size());
}

TEST(FramePacker, TwoHundredFiftySeventhColourWidensEveryFramePackedSoFar) {
    const int w = 16, h = 8;
    // Alpha is always 255, so no colour can be mistaken for the transparent value 0.
    auto colour = [](uint32_t i) { return 0xFF000000u | (i * 0x010203u + 1); };
    // Frames 0..2 use 256 distinct colours between them, with holes; frame 3 repeats old colours in rows
    // 0..4 and brings a new one in row 5.
    std::vector<std::vector<uint32_t>> pictures(4, std::vector<uint32_t>(w * h, 0));
    uint32_t next = 0;
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < w * h && next < 256; ++i)
            if ((i + f) % 3 != 0)
                pictures[static_cast<size_t>(f)][static_cast<size_t>(i)] = colour(next++ % 256);
    // Every third pixel is a hole, so the frames take 85, 86 and 85 colours, which is exactly 256.
    ASSERT_EQ(next, 256u);
    for (int i = 0; i < 5 * w; ++i)
        pictures[3][static_cast<size_t>(i)] = colour(static_cast<uint32_t>(i % 256));
    std::vector<std::vector<uint32_t>> paletted(pictures.begin(), pictures.begin() + 3);

    Animation::PackedDirection kept = pack(w, h, paletted);
    EXPECT_TRUE(kept.paletted);
    EXPECT_EQ(kept.palette.size(), 256u);

    // The 257th colour arrives while frame 3 is half packed: rows 0 to 4 are already written as
    // indices and must be widened along with the finished frames.
    pictures[3][static_cast<size_t>(5 * w + 7)] = 0xFF123456;
    Animation::PackedDirection widened = pack(w, h, pictures);
    EXPECT_FALSE(widened.paletted);
    EXPECT_TRUE(widened.palette.empty());
    ASSERT_EQ(widened.frames.size(), 4u);
    for (size_t f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        // Widened frames must match byte for byte what direct encoding would have given from the
        // start.
        EXPECT_EQ(widened.frames[f].bytes, directEncoding(w, h, pictures[f]));
        EXPECT_EQ(unpacked(widened, f), pictures[f]);
        if (f < 3) {
            EXPECT_EQ(unpacked(kept, f), pictures[f]);
        }
    }
}

} // namespace

} // namespace kx1
