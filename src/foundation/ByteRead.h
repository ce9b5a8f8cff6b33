#pragma once
// Little-endian values read from a byte buffer without ever reading past its end.

#include <cstddef>
#include <cstdint>

namespace kx1 {

// The little-endian value of `bytes` bytes (1 to 4) at `at`; bytes past the end of the data read as zero.
inline uint32_t valueAt(const unsigned char* data, size_t size, uint64_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        if (at + i < size)
            v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return v;
}

} // namespace kx1
