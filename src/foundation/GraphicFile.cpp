#include "foundation/GraphicFile.h"

#include "foundation/ByteRead.h"
#include "foundation/Pallet.h"
#include "foundation/UnclearedSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kx1 {

namespace {

bool isFormB(const char* data, size_t size) {
    return size >= 4 && std::memcmp(data, "FAXK", 4) == 0;
}

constexpr uint32_t kMagenta = 0x00FF00FF; // R 255, G 0, B 255

// Pixels a writer below may store past the end of what it was asked for: it works in blocks of 8.
constexpr size_t kBlock = 8;

// Clears `count` pixels (at least one block is written, so up to 7 pixels past them).
inline void clearBlocks(uint32_t* out, size_t count) {
    const uint64_t zero = 0;
    size_t i = 0;
    do {
        std::memcpy(out + i, &zero, 8);
        std::memcpy(out + i + 2, &zero, 8);
        std::memcpy(out + i + 4, &zero, 8);
        std::memcpy(out + i + 6, &zero, 8);
        i += kBlock;
    } while (i < count);
}

// The colours of `count` indices (count at least 1), 8 a block, two pixels a 64-bit store; the empty
// statement keeps the compiler from moving the pairs through vector registers, which is slower. Reads up
// to 7 indices and writes up to 7 pixels past the count.
inline void placeBlocks(uint32_t* out, const unsigned char* in, size_t count, const uint32_t* table) {
    size_t i = 0;
    do {
#pragma GCC unroll 4
        for (size_t k = 0; k < kBlock; k += 2) {
            uint64_t two = table[in[i + k]] | static_cast<uint64_t>(table[in[i + k + 1]]) << 32;
            __asm__("" : "+r"(two));
            std::memcpy(out + i + k, &two, 8);
        }
        i += kBlock;
    } while (i < count);
}

// The same for the last indices of the data, where no index past the count may be read.
inline void placeExact(uint32_t* out, const unsigned char* in, size_t count, const uint32_t* table) {
    for (size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

} // namespace

namespace GraphicFile {

bool readHeader(const char* data, size_t size, Header* header) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint64_t nameStart = 8, length = 0;
    if (size >= 9 && isFormB(data, size)) {
        nameStart = 17;
        length = valueAt(d, size, 13, 4);
    } else {
        length = valueAt(d, size, 4, 4);
    }
    if (nameStart > size || length < 1 || length > 255 || size < nameStart + length + 18)
        return false;
    const char* name = data + nameStart;
    const void* nul = std::memchr(name, 0, length);
    header->palletName.assign(name, nul ? static_cast<const char*>(nul) - name : length);
    uint64_t p = nameStart + length;
    header->frameCount = valueAt(d, size, p, 4);
    header->height = static_cast<int>(valueAt(d, size, p + 8, 2));
    header->width = static_cast<int>(valueAt(d, size, p + 10, 2));
    header->y = static_cast<int16_t>(valueAt(d, size, p + 12, 2));
    header->x = static_cast<int16_t>(valueAt(d, size, p + 14, 2));
    header->rows = static_cast<size_t>(p + 18);
    return true;
}

SDL_Surface* decodeRows(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                        bool magentaTransparent) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* surface = kx1::createUnclearedSurface(width, height, kDecodeSlack * 4);
    if (!surface)
        return nullptr;
    decodeRowsInto(data, size, rows, width, height, pallet, magentaTransparent,
                   static_cast<uint32_t*>(surface->pixels));
    return surface;
}

bool decodeRowsInto(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                    bool magentaTransparent, uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    // Rows are packed, so a block written past a row's end lands on the next row, which is written after
    // it; the slack takes the last row's.
    static_assert(kDecodeSlack >= kBlock - 1, "the slack takes a block's overrun");
    // Each index's pixel, opaque; magenta as transparent black where asked.
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t colour = pallet.colors[i] & 0x00FFFFFF;
        table[i] = magentaTransparent && colour == kMagenta ? 0 : colour | 0xFF000000u;
    }
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    const size_t w = static_cast<size_t>(width);
    size_t c = rows;
    int r = 0;
    for (; r < height && c < size; ++r) {
        uint32_t* row = pixels + static_cast<size_t>(r) * w;
        unsigned runs = d[c++];
        size_t x = 0;      // where the next index lands
        size_t filled = 0; // pixels of the row written so far; blocks may have gone further
        for (unsigned k = 0; k < runs; ++k) {
            if (c + 2 > size) {
                c = size;
                break;
            }
            x += d[c];
            size_t count = d[c + 1];
            c += 2;
            // Indices beyond the data end the decode; those beyond the width are passed over.
            size_t available = std::min(count, size - c);
            if (x < w) {
                if (x > filled)
                    clearBlocks(row + filled, x - filled);
                size_t placed = std::min(available, w - x);
                if (placed > 0) {
                    if (size - c >= placed + kBlock)
                        placeBlocks(row + x, d + c, placed, table);
                    else
                        placeExact(row + x, d + c, placed, table);
                }
                filled = x + placed;
            }
            x += available;
            c += available;
        }
        if (filled < w)
            clearBlocks(row + filled, w - filled);
    }
    // Rows the data does not reach stay transparent.
    if (r < height)
        std::memset(pixels + static_cast<size_t>(r) * w, 0, static_cast<size_t>(height - r) * w * 4);
    return true;
}

SDL_Surface* decodePreview(const char* data, size_t size, const Pallet& pallet, int* x, int* y) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    if (size < 64)
        return nullptr;
    uint64_t p = 17 + uint64_t(d[13]);
    if (p >= size)
        return nullptr;
    if (d[p] == 0)
        ++p; // a terminating NUL that the length did not count
    if (p + 20 >= size)
        return nullptr;

    int w4 = static_cast<int>(valueAt(d, size, p + 8, 4));
    int h4 = static_cast<int>(valueAt(d, size, p + 12, 4));
    int w2 = static_cast<int>(valueAt(d, size, p + 8, 2));
    int h2 = static_cast<int>(valueAt(d, size, p + 10, 2));
    bool wide = w4 >= 1 && w4 <= 2047 && h4 >= 1 && h4 <= 2047;
    int first = wide ? w4 : w2;
    int second = wide ? h4 : h2;
    uint64_t rows = p + (wide ? 28 : 18);
    if (!wide) {
        if (y)
            *y = static_cast<int16_t>(valueAt(d, size, p + 12, 2));
        if (x)
            *x = static_cast<int16_t>(valueAt(d, size, p + 14, 2));
    }
    SDL_Log("KX1 Decoder: Raw dimensions from header: %dx%d (w2=%d h2=%d, w4=%d h4=%d)", first, second, w2, h2, w4, h4);
    int width = first, height = second;
    if (second > first && second > 200) {
        SDL_Log("KX1 Decoder: Auto-fixing swapped dimensions: %dx%d -> %dx%d", first, second, second, first);
        width = second;
        height = first;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        SDL_Log("KX1 Decoder: Invalid dimensions detected (%dx%d)", width, height);
        return nullptr;
    }
    SDL_Log("KX1 Decoder: Final dimensions: %dx%d using %s-byte header", width, height, wide ? "4" : "2");
    return decodeRows(data, size, static_cast<size_t>(rows), width, height, pallet, true);
}

} // namespace GraphicFile

} // namespace kx1
