#include "foundation/GraphicFile.h"

#include "foundation/ByteRead.h"
#include "foundation/Pallet.h"
#include "foundation/UnclearedSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kx1 {

namespace {

bool isFormB(const char* data, size_t size) {
    return size >= 4 && std::memcmp(data, "FAXK", 4) == 0;
}

constexpr uint32_t kMagenta = 0x00FF00FF; // R 255, G 0, B 255

// Pixels a writer below may store past the end of what it was asked for: it works in blocks of 8.
constexpr size_t kBlock = 8;

// The longest a run can be: its skip and count bytes, 255 indices, and the block's read past them.
constexpr size_t kLongestRun = 2 + 255 + kBlock;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KX1_BLOCKS_SSE2 1
#if defined(__SANITIZE_ADDRESS__)
#define KX1_BLOCKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX1_BLOCKS_CHECKED 1
#endif
#endif
#endif

// Eight transparent pixels.
inline void clearBlock(uint32_t* out) {
#ifdef KX1_BLOCKS_SSE2
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_setzero_si128());
#else
    std::memset(out, 0, kBlock * 4);
#endif
}

#if defined(KX1_BLOCKS_SSE2) && !defined(KX1_BLOCKS_CHECKED)
// Four colours into x0..x3 from the four low bytes of v, two at a time from its two lowest bytes.
#define KX1_FOUR_COLOURS                                                                                               \
    "movzbl %b[v], %[a]\n\t"                                                                                           \
    "movd (%[t],%q[a],4), %[x0]\n\t"                                                                                   \
    "movzbl %h[v], %[a]\n\t"                                                                                           \
    "movd (%[t],%q[a],4), %[x1]\n\t"                                                                                   \
    "shrq $16, %q[v]\n\t"                                                                                              \
    "movzbl %b[v], %[a]\n\t"                                                                                           \
    "movd (%[t],%q[a],4), %[x2]\n\t"                                                                                   \
    "movzbl %h[v], %[a]\n\t"                                                                                           \
    "movd (%[t],%q[a],4), %[x3]\n\t"                                                                                   \
    "punpckldq %[x1], %[x0]\n\t"                                                                                       \
    "punpckldq %[x3], %[x2]\n\t"                                                                                       \
    "punpcklqdq %[x2], %[x0]\n\t"
#endif

// The colours of eight indices, read in one load. On x86-64 the indices are taken two at a time from the
// low bytes of one register (the compiler shifts and masks each one, a third more instructions in the
// hottest loop), and four colours go out in one 16-byte store; a sanitised build uses the same loads and
// stores written in intrinsics, so that the sanitiser sees them.
inline void placeBlock(uint32_t* out, const unsigned char* in, const uint32_t* table) {
    uint64_t v;
    std::memcpy(&v, in, 8);
#if defined(KX1_BLOCKS_SSE2) && !defined(KX1_BLOCKS_CHECKED)
    uint32_t a;
    __m128i x0, x1, x2, x3;
    __asm__(KX1_FOUR_COLOURS "movups %[x0], (%[o])\n\t"
                             "shrq $16, %q[v]\n\t" KX1_FOUR_COLOURS "movups %[x0], 16(%[o])\n\t"
            : [v] "+Q"(v), [a] "=&R"(a), [x0] "=&x"(x0), [x1] "=&x"(x1), [x2] "=&x"(x2), [x3] "=&x"(x3),
              [pixels] "=m"(*reinterpret_cast<uint32_t(*)[kBlock]>(out))
            : [t] "r"(table), [o] "r"(out), [colours] "m"(*reinterpret_cast<const uint32_t(*)[256]>(table)));
#elif defined(KX1_BLOCKS_SSE2)
    __m128i p[8];
    for (int k = 0; k < 8; ++k)
        p[k] = _mm_cvtsi32_si128(static_cast<int>(table[(v >> (8 * k)) & 255]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_unpacklo_epi64(_mm_unpacklo_epi32(p[0], p[1]), _mm_unpacklo_epi32(p[2], p[3])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_unpacklo_epi64(_mm_unpacklo_epi32(p[4], p[5]), _mm_unpacklo_epi32(p[6], p[7])));
#else
    for (int k = 0; k < 8; ++k)
        out[k] = table[(v >> (8 * k)) & 255];
#endif
}

// Clears from `from` to `to` (at least one block is written, so up to 7 pixels past `to`).
inline void clearRange(uint32_t* from, const uint32_t* to) {
    do {
        clearBlock(from);
        from += kBlock;
    } while (from < to);
}

// The colours of the indices from `in` for the pixels from `out` to `end`, in blocks (at least one): reads
// up to 7 indices and writes up to 7 pixels past them.
inline void placeBlocks(uint32_t* out, const uint32_t* end, const unsigned char* in, const uint32_t* table) {
    do {
        placeBlock(out, in, table);
        out += kBlock;
        in += kBlock;
    } while (out < end);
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
    // Rows are packed, so the picture is one range of pixels: the transparent pixels between a row's last
    // run and the next row's first are one gap, and a block written past a run lands on pixels written
    // after it; the slack takes the last one's.
    static_assert(kDecodeSlack >= kBlock - 1, "the slack takes a block's overrun");
    // Each index's pixel, opaque; magenta as transparent black where asked.
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t colour = pallet.colors[i] & 0x00FFFFFF;
        table[i] = magentaTransparent && colour == kMagenta ? 0 : colour | 0xFF000000u;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data) + std::min(rows, size);
    const unsigned char* const dataEnd = reinterpret_cast<const unsigned char*>(data) + size;
    // A run that starts before `whole` lies inside the data, with its last block's read.
    const unsigned char* const whole = size > kLongestRun ? dataEnd - kLongestRun : p;
    const size_t w = static_cast<size_t>(width), end = w * static_cast<size_t>(height);
    size_t filled = 0; // pixels of the picture written so far; blocks may have gone further
    // Positions count from the picture's first pixel; a row's runs are placed up to its end.
    for (size_t rowEnd = w; rowEnd <= end && p < dataEnd; rowEnd += w) {
        unsigned runs = *p++;
        size_t at = rowEnd - w; // where the next index lands
        for (; runs > 0; --runs) {
            size_t count = 0;
            if (p < whole) [[likely]] {
                at += p[0];
                count = p[1];
                p += 2;
                if (at < rowEnd) {
                    const size_t placed = std::min(count, rowEnd - at);
                    uint32_t* const run = pixels + at;
                    clearRange(pixels + filled, run);
                    placeBlocks(run, run + placed, p, table);
                    filled = at + placed;
                }
            } else {
                if (dataEnd - p < 2) {
                    p = dataEnd;
                    break;
                }
                at += p[0];
                // Indices beyond the data end the decode.
                count = std::min<size_t>(p[1], static_cast<size_t>(dataEnd - p - 2));
                p += 2;
                if (at < rowEnd) {
                    const size_t placed = std::min(count, rowEnd - at);
                    clearRange(pixels + filled, pixels + at);
                    if (static_cast<size_t>(dataEnd - p) >= placed + kBlock)
                        placeBlocks(pixels + at, pixels + at + placed, p, table);
                    else
                        placeExact(pixels + at, p, placed, table);
                    filled = at + placed;
                }
            }
            // Indices beyond the width are passed over.
            at += count;
            p += count;
        }
    }
    // The rest of the picture, and rows the data does not reach, stay transparent.
    if (filled < end)
        clearRange(pixels + filled, pixels + end);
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
