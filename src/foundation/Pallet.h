#pragma once
// One palette of the game's art: pixel value n of a graphic has colour n. Colours are R in bits 0-7, G in
// 8-15, B in 16-23 and the file's fourth byte in 24-31, which nothing uses; colours after `count` are 0.

#include <cstddef>
#include <cstdint>

namespace kx1 {

struct Pallet {
    uint32_t count = 0;
    uint32_t colors[256] = {};
};

// The colours of a .pal file: a 32-bit count, then that many colours of four bytes (R, G, B, unused).
// Reads min(count, 256, what the data holds) colours and stores that number as the count.
Pallet decodePallet(const char* data, size_t size);

} // namespace kx1
