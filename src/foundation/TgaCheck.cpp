#include "foundation/TgaCheck.h"

#include <cstdint>

namespace kx1 {

bool tgaPixelsComplete(const unsigned char* data, size_t size) {
    constexpr size_t kHeader = 18;
    if (!data || size < kHeader)
        return false;
    auto u16 = [&](size_t at) { return static_cast<size_t>(data[at] | data[at + 1] << 8); };
    const unsigned type = data[2];
    const bool raw = type == 1 || type == 2 || type == 3;
    const bool rle = type == 9 || type == 10 || type == 11;
    if (!raw && !rle)
        return true;
    const size_t width = u16(12), height = u16(14);
    const size_t bytesPerPixel = (static_cast<size_t>(data[16]) + 7) / 8;
    const size_t mapBytes = data[1] == 1 ? u16(5) * ((static_cast<size_t>(data[7]) + 7) / 8) : 0;
    size_t at = kHeader + data[0] + mapBytes;
    if (at > size)
        return false;
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (raw)
        return pixels * bytesPerPixel <= size - at;
    // Run-length packets: a header byte, then one pixel for a run or n pixels for a raw packet. A packet may
    // reach past the picture's last pixel; the decoder stops there.
    for (uint64_t done = 0; done < pixels;) {
        if (at >= size)
            return false;
        const unsigned packet = data[at++];
        const uint64_t count = (packet & 0x7Fu) + 1;
        const size_t stored = (packet & 0x80u) ? bytesPerPixel : static_cast<size_t>(count) * bytesPerPixel;
        if (stored > size - at)
            return false;
        at += stored;
        done += count;
    }
    return true;
}

} // namespace kx1
