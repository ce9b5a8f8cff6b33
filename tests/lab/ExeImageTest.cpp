// The base game's program in memory: its header and sections read with bounds, and reads by address that
// never leave the file.

#include "lab/ExeImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kx1 {

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = uint8_t(v >> (8 * k));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A 4 KiB program: header at 0x80, image base 0x400000, one section at 0x1000 with its bytes at 0x400.
std::vector<uint8_t> program() {
    std::vector<uint8_t> b(4096, 0);
    put32(b, 60, 0x80);
    put16(b, 0x80 + 6, 1);
    put16(b, 0x80 + 20, 0xe0);
    put32(b, 0x80 + 52, 0x400000);
    size_t s = 0x80 + 24 + 0xe0;
    put32(b, s + 8, 0x200);   // virtual size
    put32(b, s + 12, 0x1000); // virtual address
    put32(b, s + 16, 0x200);  // raw size
    put32(b, s + 20, 0x400);  // raw offset
    put32(b, 0x410, 0xdeadbeef);
    return b;
}

TEST(ExeImage, ReadsByAddressInsideTheFileOnly) {
    ExeImage image;
    ASSERT_TRUE(image.loadBytes(program()));
    ASSERT_EQ(image.sections.size(), 1u);
    EXPECT_EQ(image.imageBase, 0x400000u);
    EXPECT_EQ(image.u32(0x401010), 0xdeadbeefu);
    EXPECT_EQ(image.u16(0x401012), 0xdeadu);
    for (uint32_t address : {image.imageBase - 2, 0u, 0xfffffffeu, 0x4011feu, 0x401200u})
        EXPECT_EQ(image.u32(address), 0u) << std::hex << address;
    EXPECT_EQ(image.read(0x4011fe, 16).size(), 2u);

    // A section whose raw bytes would lie past the end of the file, or wrap a 32-bit sum, reads 0.
    std::vector<uint8_t> b = program();
    put32(b, 0x80 + 24 + 0xe0 + 20, 0xfffffff0);
    ASSERT_TRUE(image.loadBytes(b));
    EXPECT_EQ(image.u32(0x401010), 0u);
    EXPECT_TRUE(image.read(0x401010, 4).empty());
}

TEST(ExeImage, ShortOrCutFiles) {
    ExeImage image;
    EXPECT_FALSE(image.loadBytes(std::vector<uint8_t>(1023, 0)));
    EXPECT_TRUE(image.sections.empty());
    EXPECT_EQ(image.imageBase, 0x400000u);
    EXPECT_FALSE(image.load("/nonexistent/zoo.exe"));

    // The section table runs past the end: the missing values read 0.
    std::vector<uint8_t> b(1024, 0);
    put32(b, 60, 1024 - 24 - 8);
    put16(b, 1024 - 24 - 8 + 6, 2);
    ASSERT_TRUE(image.loadBytes(b));
    ASSERT_EQ(image.sections.size(), 2u);
    EXPECT_EQ(image.imageBase, 0u);
    EXPECT_EQ(image.sections[1].rawOffset, 0u);

    // A header offset far outside the file gives image base 0 and no sections.
    put32(b, 60, 0xfffffff0);
    ASSERT_TRUE(image.loadBytes(b));
    EXPECT_TRUE(image.sections.empty());
    EXPECT_EQ(image.u32(0x400000), 0u);
}

} // namespace

} // namespace kx1
