/*
 * Holds two independent picture routines. One decodes rows of skip-and-count runs of palette
 * indices into a new SDL surface. The other doubles a picture's size: it first tabulates which
 * source column and row stands for each coordinate, including those just outside the picture, then
 * lets a kernel turn each source pixel into a 2 x 2 block chosen from its neighbourhood.
 */
#include "ReferencePaths.h"

#include <algorithm>
#include <cstring>

namespace kx1 {
namespace reference {

namespace {

constexpr uint32_t kMagenta = 0x00FF00FF;

// Borrows its pointers from the caller. The two index tables start at coordinate -3, so entry i
// stands for coordinate i - 3, and they hold w + 6 and h + 6 entries.
struct Image {
    const uint32_t* src = nullptr;
    uint32_t* dst = nullptr;
    int w = 0, h = 0;
    const int* columns = nullptr;
    const int* rowsAt = nullptr;
};

using Pixel = uint32_t;

// The published luma: brighter and more opaque pixels weigh more; alpha is the top byte.
inline uint32_t luma(Pixel c) {
    uint32_t alpha = c >> 24;
    // For opaque pixels the factor is 1: white gives 766 and black 1. Fully transparent black
    // gives 1 * 256 = 256.
    return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) + 1) * (256 - alpha);
}

inline bool allEq2(Pixel b, Pixel a0, Pixel a1) {
    return ((b ^ a0) | (b ^ a1)) == 0;
}
inline bool allEq3(Pixel b, Pixel a0, Pixel a1, Pixel a2) {
    return ((b ^ a0) | (b ^ a1) | (b ^ a2)) == 0;
}
inline bool allEq4(Pixel b, Pixel a0, Pixel a1, Pixel a2, Pixel a3) {
    return ((b ^ a0) | (b ^ a1) | (b ^ a2) | (b ^ a3)) == 0;
}
inline bool anyEq3(Pixel b, Pixel a0, Pixel a1, Pixel a2) {
    return b == a0 || b == a1 || b == a2;
}
inline bool noneEq2(Pixel b, Pixel a0, Pixel a1) {
    return b != a0 && b != a1;
}
inline bool noneEq4(Pixel b, Pixel a0, Pixel a1, Pixel a2, Pixel a3) {
    return b != a0 && b != a1 && b != a2 && b != a3;
}

void kernelRow(const Image& image, int y) {
    const int w = image.w;
    const Pixel* rows[7];
    for (int k = 0; k < 7; ++k)
        rows[k] = image.src + static_cast<size_t>(image.rowsAt[y + k]) * w;
    const int* col = image.columns + 3;
    // Source pixel at (x + dx, y + dy) under the edge rule.
    auto src = [&](int x, int dy) { return rows[dy + 3][col[x]]; };

    Pixel* out0 = image.dst + static_cast<size_t>(2 * y) * (2 * w);
    Pixel* out1 = out0 + 2 * w;

    for (int x = 0; x < w; ++x) {
        Pixel A = src(x - 1, -1), B = src(x, -1), C = src(x + 1, -1);
        Pixel D = src(x - 1, 0), E = src(x, 0), F = src(x + 1, 0);
        Pixel G = src(x - 1, 1), H = src(x, 1), I = src(x + 1, 1);

        // J and K are the upper two output pixels, L and M the lower two. They start as copies of
        // E and the rules overwrite them in turn, so the order of the rules matters: where several
        // match, the last one wins.
        Pixel J = E, K = E, L = E, M = E;

        if (((A ^ E) | (B ^ E) | (C ^ E) | (D ^ E) | (F ^ E) | (G ^ E) | (H ^ E) | (I ^ E)) != 0) {
            Pixel P = src(x, -2), S = src(x, 2);
            Pixel Q = src(x - 2, 0), R = src(x + 2, 0);
            uint32_t Bl = luma(B), Dl = luma(D), El = luma(E), Fl = luma(F), Hl = luma(H);

            // 1:1 slope rules
            if ((D == B && D != H && D != F) && (El >= Dl || E == A) && anyEq3(E, A, C, G) &&
                ((El < Dl) || A != D || E != P || E != Q))
                J = D;
            // The preceding rule turned to the upper right corner. With opaque pixels, B and F
            // black and the other neighbours white like E, E's luma 766 is at least B's 1, E
            // equals A, and C differs from B, so K turns black.
            if ((B == F && B != D && B != H) && (El >= Bl || E == C) && anyEq3(E, A, C, I) &&
                ((El < Bl) || C != B || E != P || E != R))
                K = B;
            if ((H == D && H != F && H != B) && (El >= Hl || E == G) && anyEq3(E, A, G, I) &&
                ((El < Hl) || G != H || E != S || E != Q))
                L = H;
            if ((F == H && F != B && F != D) && (El >= Fl || E == I) && anyEq3(E, C, G, I) &&
                ((El < Fl) || I != H || E != R || E != S))
                M = F;

            // Intersection rules
            if ((E != F && allEq4(E, C, I, D, Q) && allEq2(F, B, H)) && (F != src(x + 3, 0)))
                K = M = F;
            // The test three pixels away is the farthest any rule reaches and sets the margin of 3
            // in the index tables.
            if ((E != D && allEq4(E, A, G, F, R) && allEq2(D, B, H)) && (D != src(x - 3, 0)))
                J = L = D;
            if ((E != H && allEq4(E, G, I, B, P) && allEq2(H, D, F)) && (H != src(x, 3)))
                L = M = H;
            if ((E != B && allEq4(E, A, C, H, S) && allEq2(B, D, F)) && (B != src(x, -3)))
                J = K = B;

            // Triangle tip rules
            if (Bl < El && allEq4(E, G, H, I, S) && noneEq4(E, A, D, C, F))
                J = K = B;
            if (Hl < El && allEq4(E, A, B, C, P) && noneEq4(E, D, G, I, F))
                L = M = H;
            if (Fl < El && allEq4(E, A, D, G, Q) && noneEq4(E, B, C, I, H))
                K = M = F;
            if (Dl < El && allEq4(E, C, F, I, R) && noneEq4(E, B, A, G, H))
                J = L = D;

            // 2:1 slope rules
            if (H != B) {
                // The 2:1 rules copy one output pixel to another instead of taking a source pixel,
                // so they must follow the rules that may have changed J, K, L or M.
                if (H != A && H != E && H != C) {
                    if (allEq3(H, G, F, R) && noneEq2(H, D, src(x + 2, -1)))
                        L = M;
                    if (allEq3(H, I, D, Q) && noneEq2(H, F, src(x - 2, -1)))
                        M = L;
                }
                if (B != I && B != G && B != E) {
                    if (allEq3(B, A, F, R) && noneEq2(B, D, src(x + 2, 1)))
                        J = K;
                    if (allEq3(B, C, D, Q) && noneEq2(B, F, src(x - 2, 1)))
                        K = J;
                }
            }
            if (F != D) {
                if (D != I && D != E && D != C) {
                    if (allEq3(D, A, H, S) && noneEq2(D, B, src(x + 1, 2)))
                        J = L;
                    if (allEq3(D, G, B, P) && noneEq2(D, H, src(x + 1, -2)))
                        L = J;
                }
                if (F != E && F != A && F != G) {
                    if (allEq3(F, C, H, S) && noneEq2(F, B, src(x - 1, 2)))
                        K = M;
                    if (allEq3(F, I, B, P) && noneEq2(F, H, src(x - 1, -2)))
                        M = K;
                }
            }
        }

        out0[2 * x] = J;
        out0[2 * x + 1] = K;
        out1[2 * x] = L;
        out1[2 * x + 1] = M;
    }
}

// The size must be at least 1. C++ gives a remainder the sign of the dividend, hence the
// correction: with size 5, index -1 becomes 4 when wrapping and 0 when clamping.
int edgeIndex(int v, int size, bool wrap) {
    if (wrap) {
        int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

} // namespace

// `rows` is the offset of the first row in the data, not a count. A row is a byte with its number
// of runs, then per run a skip, a count and that many indices: 1, 2, 3, 7, 7, 9 puts three pixels
// at x = 2 to 4. Data that ends early still yields a surface, its remaining pixels transparent.
// The caller frees it.
SDL_Surface* decodeRows(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                        bool magentaTransparent) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return nullptr;
    // New surfaces come zero-filled: transparent black.
    // Each index's pixel, opaque; magenta left as transparent black where asked (the surface's own value,
    // and x only grows along a row, so writing it is the same as leaving the pixel alone).
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t colour = pallet.colors[i] & 0x00FFFFFF;
        table[i] = magentaTransparent && colour == kMagenta ? 0 : colour | 0xFF000000u;
    }
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
    size_t stride = static_cast<size_t>(surface->pitch) / 4;
    size_t w = static_cast<size_t>(width);
    size_t c = rows;
    for (int r = 0; r < height && c < size; ++r) {
        uint32_t* row = pixels + static_cast<size_t>(r) * stride;
        unsigned runs = d[c++];
        size_t x = 0;
        for (unsigned k = 0; k < runs; ++k) {
            // A run's skip and count must both be there; setting c to the size ends the row loop
            // as well.
            if (c + 2 > size) {
                c = size;
                break;
            }
            x += d[c];
            size_t count = d[c + 1];
            c += 2;
            // Indices beyond the data end the decode; those beyond the width are passed over.
            size_t available = std::min(count, size - c);
            // Only the drawing is clipped. With width 10, x = 8 and 5 indices, 2 are drawn but c
            // moves on by 5, so the next run is read from the right place.
            if (x < w) {
                size_t placed = std::min(available, w - x);
                for (size_t i = 0; i < placed; ++i)
                    row[x + i] = table[d[c + i]];
            }
            x += available;
            c += available;
        }
    }
    return surface;
}

std::vector<uint32_t> mmpx2x(const std::vector<uint32_t>& pixels, int w, int h, bool wrap) {
    // Twice the width and height, so four pixels for each source pixel. w and h must be at least
    // 1, and the input must hold w * h pixels.
    std::vector<uint32_t> out(static_cast<size_t>(w) * h * 4);
    std::vector<int> columns(static_cast<size_t>(w) + 6), rowsAt(static_cast<size_t>(h) + 6);
    for (int x = -3; x < w + 3; ++x)
        columns[x + 3] = edgeIndex(x, w, wrap);
    for (int y = -3; y < h + 3; ++y)
        rowsAt[y + 3] = edgeIndex(y, h, wrap);
    Image image{pixels.data(), out.data(), w, h, columns.data(), rowsAt.data()};
    for (int y = 0; y < h; ++y)
        kernelRow(image, y);
    return out;
}

} // namespace reference
} // namespace kx1
