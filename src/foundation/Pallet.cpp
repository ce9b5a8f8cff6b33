/*
 * Turns the raw bytes of a palette file into a fixed table of 256 colours, which stays empty when
 * the data is too short to hold the count.
 */
#include "foundation/Pallet.h"

#include <algorithm>

namespace kx1 {

namespace {

uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

Pallet decodePallet(const char* data, size_t size) {
    Pallet pallet;
    if (!data || size < 4)
        return pallet;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // A count of 300 in 404 bytes of data gives min(300, 256, 100) = 100 colours.
    size_t count = std::min<size_t>({get32(bytes), 256, (size - 4) / 4});
    for (size_t i = 0; i < count; ++i)
        pallet.colors[i] = get32(bytes + 4 + 4 * i);
    pallet.count = static_cast<uint32_t>(count);
    return pallet;
}

} // namespace kx1
