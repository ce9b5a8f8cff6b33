// The picture decoder against the plain reference decoder: the same pixels, transparent ones included,
// for the sample game's art and the fuzz seeds, whole and cut at every length.

#include "ReferencePaths.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/GraphicFile.h"
#include "foundation/KxdFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace kx1 {
namespace {

// Every colour distinct and not black, with magenta at one index, so that any misplaced index shows.
Pallet testPallet() {
    Pallet p;
    p.count = 256;
    for (uint32_t i = 0; i < 256; ++i)
        p.colors[i] = (i * 0x00030507u + 0x00102030u) & 0x00FFFFFF;
    p.colors[7] = 0x00FF00FF;
    return p;
}

// Empty when both decoders agree, else where they part.
std::string compare(const std::string& bytes, size_t rows, int width, int height, bool magenta) {
    static const Pallet pallet = testPallet();
    SDL_Surface* fast = GraphicFile::decodeRows(bytes.data(), bytes.size(), rows, width, height, pallet, magenta);
    SDL_Surface* slow = reference::decodeRows(bytes.data(), bytes.size(), rows, width, height, pallet, magenta);
    std::string difference;
    if (!fast || !slow) {
        if (!fast != !slow)
            difference = "one decoder made no surface";
    } else if (fast->format->format != SDL_PIXELFORMAT_ABGR8888 || fast->w != slow->w || fast->h != slow->h) {
        difference = "surfaces of another shape";
    } else {
        for (int y = 0; y < height && difference.empty(); ++y)
            if (std::memcmp(static_cast<char*>(fast->pixels) + y * fast->pitch,
                            static_cast<char*>(slow->pixels) + y * slow->pitch, static_cast<size_t>(width) * 4))
                difference = "row " + std::to_string(y);
        // Into a buffer that holds another picture's pixels: every pixel is written.
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<uint32_t> warm(count + GraphicFile::kDecodeSlack, 0xDEADBEEFu);
        if (difference.empty() &&
            !GraphicFile::decodeRowsInto(bytes.data(), bytes.size(), rows, width, height, pallet, magenta, warm.data()))
            difference = "no picture into a buffer";
        for (int y = 0; y < height && difference.empty(); ++y)
            if (std::memcmp(warm.data() + static_cast<size_t>(y) * width,
                            static_cast<char*>(slow->pixels) + y * slow->pitch, static_cast<size_t>(width) * 4))
                difference = "row " + std::to_string(y) + " into a buffer";
    }
    SDL_FreeSurface(fast);
    SDL_FreeSurface(slow);
    return difference;
}

// Both decoders over the picture in `bytes`, with and without magenta transparency; false when the data
// holds no picture the loader would decode.
bool expectSame(const std::string& bytes, const std::string& what) {
    GraphicFile::Header h;
    if (!GraphicFile::readHeader(bytes.data(), bytes.size(), &h) || h.width <= 0 || h.height <= 0 || h.width >= 4096 ||
        h.height >= 4096 || h.width * h.height > (1 << 20))
        return false;
    for (bool magenta : {false, true})
        EXPECT_EQ(compare(bytes, h.rows, h.width, h.height, magenta), "") << what << " magenta " << magenta;
    return true;
}

TEST(GraphicFileFast, SampleArtDecodesAsThePlainDecoder) {
    testkit::TempDir dir;
    std::string error;
    const std::filesystem::path game = testkit::sampleGameToRead(dir.path(), &error);
    ASSERT_FALSE(game.empty()) << error;
    int pictures = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(game)) {
        if (upperExtension(file.path().string()) != "KXD")
            continue;
        KxdFile archive(file.path().string());
        for (const std::string& name : archive.listEntries()) {
            int size = 0;
            char* data = archive.readEntry(name, &size);
            if (!data)
                continue;
            std::string bytes(data, static_cast<size_t>(size));
            std::free(data);
            pictures += expectSame(bytes, name);
        }
    }
    EXPECT_GT(pictures, 10);
}

TEST(GraphicFileFast, FuzzSeedsDecodeAsThePlainDecoderWholeAndCut) {
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(KX1_ART_FUZZ_CORPUS)) {
        const std::string bytes = testkit::readFile(file.path());
        for (size_t n = bytes.size(); n > 0; --n)
            pictures +=
                expectSame(bytes.substr(0, n), file.path().filename().string() + " cut to " + std::to_string(n));
    }
    EXPECT_GT(pictures, 0);
}

// Rows of runs of every length from 0 to 40 at every offset, up to and past the width, over widths of 1 to
// 70: the decoder writes and reads whole blocks of pixels, and no block may leave its mark on a pixel that
// the runs do not give, nor read past the data. Each picture is also cut short inside its last rows.
TEST(GraphicFileFast, RunsOfEveryLengthDecodeAsThePlainDecoder) {
    std::mt19937 random(18);
    for (int width = 1; width <= 70; ++width) {
        const int height = 6;
        std::string rows;
        for (int y = 0; y < height; ++y) {
            const unsigned runs = random() % 5;
            rows.push_back(static_cast<char>(runs));
            for (unsigned k = 0; k < runs; ++k) {
                const unsigned skip = random() % 12, count = random() % 41;
                rows.push_back(static_cast<char>(skip));
                rows.push_back(static_cast<char>(count));
                for (unsigned i = 0; i < count; ++i)
                    rows.push_back(static_cast<char>(random() % 256));
            }
        }
        for (size_t cut = rows.size(); cut + 48 >= rows.size() && cut > 0; --cut)
            for (bool magenta : {false, true})
                EXPECT_EQ(compare(rows.substr(0, cut), 0, width, height, magenta), "")
                    << "width " << width << " cut to " << cut << " magenta " << magenta;
    }
}

// Runs of 249 to 255 indices, whose last block reads up to 7 indices past them, in a picture wide enough
// to place them whole, cut at every length over their last rows: near the data's end the decoder must fall
// back to reading exactly what is left, wherever a run starts.
TEST(GraphicFileFast, LongRunsNearTheDataEndDecodeAsThePlainDecoder) {
    std::mt19937 random(255);
    const int width = 300, height = 7;
    std::string rows;
    for (int y = 0; y < height; ++y) {
        const unsigned length = 249 + static_cast<unsigned>(y), second = y % 2 ? 5 : 0;
        rows.push_back(static_cast<char>(second ? 2 : 1));
        for (unsigned count : {length, second}) {
            if (count == 0)
                continue;
            rows.push_back(static_cast<char>(y % 8)); // skip
            rows.push_back(static_cast<char>(count));
            for (unsigned i = 0; i < count; ++i)
                rows.push_back(static_cast<char>(random() % 256));
        }
    }
    for (size_t cut = rows.size(); cut + 800 >= rows.size() && cut > 0; --cut)
        EXPECT_EQ(compare(rows.substr(0, cut), 0, width, height, cut % 2 == 0), "") << "cut to " << cut;
}

// Rows the data does not reach, a skip past the width, an empty row and indices past the width all leave
// their pixels transparent, as a zero-filled surface would, even where the memory held other bytes before.
TEST(GraphicFileFast, UnwrittenPixelsAreTransparent) {
    const std::string rows = std::string("\x02\x01\x02\x05\x06\x03\x01\x08", 8) + // 2 at x 1, then one past x 6
                             std::string("\x00", 1) +                             // an empty row
                             std::string("\x01\x09\x02\x01\x02", 5) +             // a skip past the width
                             std::string("\x01\x04\x05\x01\x02\x03\x04\x05", 8);  // 5 indices from x 4
    const int width = 6, height = 6;
    EXPECT_EQ(compare(rows, 0, width, height, false), "");
    SDL_Surface* dirty = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty->pixels, 0xAB, static_cast<size_t>(dirty->pitch) * height);
    SDL_FreeSurface(dirty);
    SDL_Surface* s = GraphicFile::decodeRows(rows.data(), rows.size(), 0, width, height, testPallet(), false);
    ASSERT_NE(s, nullptr);
    const uint32_t* p = static_cast<const uint32_t*>(s->pixels);
    const size_t stride = static_cast<size_t>(s->pitch) / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool placed = (y == 0 && (x == 1 || x == 2)) || (y == 3 && x >= 4);
            EXPECT_EQ(p[y * stride + x] >> 24, placed ? 0xFFu : 0u) << x << "," << y;
            if (!placed) {
                EXPECT_EQ(p[y * stride + x], 0u) << x << "," << y;
            }
        }
    SDL_FreeSurface(s);
}

} // namespace
} // namespace kx1
