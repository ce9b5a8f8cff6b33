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

inline void clear(uint32_t* pixels, size_t count) {
    std::memset(pixels, 0, count * 4);
}

// One load of the index, one of its colour and one store a pixel. The empty statement keeps the
// vectoriser from turning the loop into an emulated gather, which costs several times more per pixel
// (and the hardware gather of the processors at hand is no faster than this loop).
inline void place(uint32_t* out, const unsigned char* in, size_t n, const uint32_t* table) {
#pragma GCC unroll 8
    for (size_t i = 0; i < n; ++i) {
        uint32_t colour = table[in[i]];
        __asm__("" : "+r"(colour));
        out[i] = colour;
    }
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
    SDL_Surface* surface = kx1::createUnclearedSurface(width, height);
    if (!surface)
        return nullptr;
    // Each index's pixel, opaque; magenta as transparent black where asked.
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t colour = pallet.colors[i] & 0x00FFFFFF;
        table[i] = magentaTransparent && colour == kMagenta ? 0 : colour | 0xFF000000u;
    }
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
    const size_t stride = static_cast<size_t>(surface->pitch) / 4;
    const size_t w = static_cast<size_t>(width);
    size_t c = rows;
    int r = 0;
    for (; r < height && c < size; ++r) {
        uint32_t* row = pixels + static_cast<size_t>(r) * stride;
        unsigned runs = d[c++];
        size_t x = 0;      // where the next index lands
        size_t filled = 0; // pixels of the row written so far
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
                clear(row + filled, x - filled);
                size_t placed = std::min(available, w - x);
                place(row + x, d + c, placed, table);
                filled = x + placed;
            }
            x += available;
            c += available;
        }
        clear(row + filled, w - filled);
    }
    // Rows the data does not reach stay transparent.
    if (r < height)
        std::memset(pixels + static_cast<size_t>(r) * stride, 0, static_cast<size_t>(height - r) * stride * 4);
    return surface;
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
