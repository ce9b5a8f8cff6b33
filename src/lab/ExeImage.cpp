/*
 * Keeps a whole executable in memory and turns program addresses into file offsets. loadBytes
 * takes the image base and section table from the headers; offsetOf then maps addresses through
 * that table, and the reads by address build on it. With no sections loaded, these reads give 0 or
 * an empty vector.
 */
#include "lab/ExeImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kx1 {

bool ExeImage::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadBytes(std::move(data));
}

bool ExeImage::loadBytes(std::vector<uint8_t> data) {
    // The old image is replaced even on failure: input under 1024 bytes stays stored, with no
    // sections and the previous imageBase.
    bytes = std::move(data);
    sections.clear();
    if (bytes.size() < 1024)
        return false;
    uint64_t p = at(60, 4);
    uint32_t count = at(p + 6, 2);
    uint32_t optionalSize = at(p + 20, 2);
    imageBase = at(p + 52, 4);
    // The table follows a 4-byte signature, the 20-byte file header and the optional header: p =
    // 128 and optionalSize = 224 put it at 376.
    uint64_t table = p + 24 + optionalSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t s = table + uint64_t(i) * 40;
        sections.push_back({at(s + 12, 4), at(s + 8, 4), at(s + 20, 4), at(s + 16, 4)});
    }
    return true;
}

uint32_t ExeImage::at(uint64_t offset, unsigned size) const {
    // Comparing offset first keeps the subtraction from wrapping. The result holds 32 bits, so
    // size must not exceed 4.
    if (offset > bytes.size() || bytes.size() - offset < size)
        return 0;
    uint32_t v = 0;
    for (unsigned k = 0; k < size; ++k)
        v |= uint32_t(bytes[offset + k]) << (8 * k);
    return v;
}

int64_t ExeImage::offsetOf(uint32_t address, uint32_t count) const {
    // All sums in 64 bits: an address below the image base or a section reaching past 4 GiB never wraps.
    int64_t r = int64_t(address) - int64_t(imageBase);
    if (r < 0)
        return -1;
    for (const ExeSection& s : sections) {
        int64_t extent = std::max(s.virtualSize, s.rawSize);
        if (r < int64_t(s.virtualAddress) || r + count > int64_t(s.virtualAddress) + extent)
            continue;
        // With imageBase 0x400000, virtualAddress 0x1000 and rawOffset 0x400, address 0x401010
        // gives r = 0x1010 and offset 0x410.
        int64_t offset = int64_t(s.rawOffset) - int64_t(s.virtualAddress) + r;
        if (offset < 0 || offset + count > int64_t(bytes.size()))
            return -1;
        return offset;
    }
    return -1;
}

uint32_t ExeImage::u32(uint32_t address) const {
    int64_t o = offsetOf(address, 4);
    return o < 0 ? 0 : at(uint64_t(o), 4);
}

uint16_t ExeImage::u16(uint32_t address) const {
    int64_t o = offsetOf(address, 2);
    return o < 0 ? 0 : uint16_t(at(uint64_t(o), 2));
}

uint8_t ExeImage::u8(uint32_t address) const {
    int64_t o = offsetOf(address, 1);
    return o < 0 ? 0 : uint8_t(at(uint64_t(o), 1));
}

std::vector<uint8_t> ExeImage::read(uint32_t address, uint32_t count) const {
    std::vector<uint8_t> out;
    int64_t r = int64_t(address) - int64_t(imageBase);
    // Asking for one byte makes offsetOf choose the same section as the loop below.
    int64_t o = offsetOf(address, 1);
    if (o < 0)
        return out;
    // The section that holds the first byte bounds the read, as the file's end does.
    for (const ExeSection& s : sections) {
        int64_t end = int64_t(s.virtualAddress) + std::max(s.virtualSize, s.rawSize);
        if (r < int64_t(s.virtualAddress) || r + 1 > end)
            continue;
        int64_t n = std::min({int64_t(count), end - r, int64_t(bytes.size()) - o});
        out.assign(bytes.begin() + o, bytes.begin() + o + n);
        break;
    }
    return out;
}

} // namespace kx1
