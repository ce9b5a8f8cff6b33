// The saved games' reader: short reads, strings, counts and the missing-content report.

#include "save/SaveStream.h"

#include "save/SaveGame.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// Checks that saved values come back from the reader as the writer stored them, and how the reader
// behaves when bytes run out. A Writer appends to its byte vector, and a Reader walks such a
// vector with a position and a failed flag, so values must be read in the order they were written.
// The text of a missing-content report is not kept per reader: it is fetched through
// SaveGame::lastError().
TEST(SaveStream, WrittenValuesReadBackLittleEndian) {
    SaveGame::Writer w;
    w.u8(7);
    w.i16(-2);
    w.u32(0x01020304);
    w.f32(1.5f);
    w.u64(0x1122334455667788ull);
    w.f64(-0.25);
    w.string("pen");
    w.edge({0, -3, 9});
    // Index 3 comes after one byte of u8 and two of i16, so nothing is stored between the values.
    EXPECT_EQ(w.bytes[3], 0x04); // the u32's low byte first
    SaveGame::Reader r(w.bytes);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 0x01020304u);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.u64(), 0x1122334455667788ull);
    EXPECT_EQ(r.f64(), -0.25);
    EXPECT_EQ(r.string(), "pen");
    const Fences::Edge e = r.edge();
    EXPECT_EQ(e, (Fences::Edge{0, -3, 9}));
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(SaveStream, AShortReadYieldsZeroKeepsItsPlaceAndLetsASmallerReadSucceed) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    SaveGame::Reader r(bytes);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_EQ(r.position, 2u);
    EXPECT_EQ(r.block()[0], 0.0);
    EXPECT_EQ(r.position, 2u);
}

TEST(SaveStream, StringsAndCountsBeyondTheBytesFail) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool count;
        uint32_t maximum, size;
        uint64_t position; // after the read
    };
    // Each case ends at position 4 because the length itself is read before it is refused. In the
    // last one, 2 items of 2 bytes need 4 and only 3 are left.
    const Case cases[] = {
        {"a string longer than the bytes left", {5, 0, 0, 0, 'a', 'b'}, false, 0, 0, 4},
        {"a count above its maximum", {3, 0, 0, 0, 0, 0, 0}, true, 2, 1, 4},
        {"a count the bytes cannot hold", {2, 0, 0, 0, 0, 0, 0}, true, 10, 2, 4},
    };
    for (const Case& c : cases) {
        SaveGame::Reader r(c.bytes);
        if (c.count)
            EXPECT_EQ(r.count(c.maximum, c.size), 0u) << c.what;
        else
            EXPECT_EQ(r.string(), "") << c.what;
        EXPECT_TRUE(r.failed) << c.what;
        EXPECT_EQ(r.position, c.position) << c.what;
    }
    // After a failure a string is not read even when its bytes are there.
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 'x'};
    SaveGame::Reader r(bytes);
    r.failed = true;
    EXPECT_EQ(r.string(), "");
}

TEST(SaveStream, OnlyTheFirstMissingContentIsReported) {
    const std::vector<uint8_t> none;
    SaveGame::Reader r(none);
    r.missing("scenery/other/first.ai");
    r.missing("paths/second.ai");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(SaveGame::lastError(), "Missing content: first.ai. Enable its mod and try again.");
    // A second reader is needed, since the first has already made its one report.
    SaveGame::Reader fresh(none);
    EXPECT_FALSE(fresh.require(nullptr, "paths\\third.ai"));
    EXPECT_EQ(SaveGame::lastError(), "Missing content: third.ai. Enable its mod and try again.");
}

} // namespace
} // namespace kx1
