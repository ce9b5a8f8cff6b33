#pragma once
// The base game's program held in memory, for reads by address through its section table.

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

struct ExeSection {
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t rawOffset = 0;
    uint32_t rawSize = 0;
};

struct ExeImage {
    std::vector<uint8_t> bytes;
    std::vector<ExeSection> sections;
    uint32_t imageBase = 0x400000;

    // Reads the file and its section table; false when it can't be read or is shorter than 1024 bytes.
    bool load(const std::string& path);
    // Reads the file's bytes as they are; false, with the image unchanged, when it can't be opened.
    bool loadBytes(std::vector<uint8_t> data);

    // The file offset of `count` bytes at an address of the program (the first section that spans them
    // decides), or -1 when none does or the file ends before them.
    int64_t offsetOf(uint32_t address, uint32_t count) const;
    // Little-endian reads at an address; 0 when the address lies outside the program's file.
    uint32_t u32(uint32_t address) const;
    uint16_t u16(uint32_t address) const;
    uint8_t u8(uint32_t address) const;
    // At most `count` bytes at the address, fewer where the file ends.
    std::vector<uint8_t> read(uint32_t address, uint32_t count) const;
    // The little-endian value of `size` bytes at the file offset, 0 when any of them lies past the end.
    uint32_t at(uint64_t offset, unsigned size) const;
};

} // namespace kx1
