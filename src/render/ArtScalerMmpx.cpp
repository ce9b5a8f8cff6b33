// MMPX 2x (style-preserving pixel-art magnification) on whole 32-bit pixels, rule for rule as published.

#include "render/ArtScaler.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kx1 {

namespace {

using Pixel = uint32_t;

// The published luma: brighter and more opaque pixels weigh more; alpha is the top byte.
inline uint32_t luma(Pixel c) {
    uint32_t alpha = c >> 24;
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

// True when the 4 pixels at x to x + 3 of row `mid` and their neighbours (columns x - 1 to x + 4 of
// rows `up`, `mid` and `down`, all inside the picture) are one colour: MMPX leaves such pixels as they are.
inline bool flat4(const Pixel* up, const Pixel* mid, const Pixel* down, int x) {
#if defined(__SSE2__)
    const __m128i e = _mm_set1_epi32(static_cast<int>(mid[x]));
    auto same = [&e](const Pixel* p) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), e);
    };
    __m128i all = _mm_and_si128(_mm_and_si128(same(up + x - 1), same(up + x + 1)),
                                _mm_and_si128(same(mid + x - 1), same(mid + x + 1)));
    all = _mm_and_si128(all, _mm_and_si128(same(down + x - 1), same(down + x + 1)));
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    const Pixel e = mid[x];
    Pixel diff = 0;
    for (int k = -1; k <= 4; ++k)
        diff |= (up[x + k] ^ e) | (mid[x + k] ^ e) | (down[x + k] ^ e);
    return diff == 0;
#endif
}

inline void fill8(Pixel* out, Pixel value) {
    const Pixel block[8] = {value, value, value, value, value, value, value, value};
    std::memcpy(out, block, sizeof block);
}

} // namespace

void mmpxKernel(const MmpxImage& image, int y) {
    const int w = image.w;
    const Pixel* rows[7];
    for (int k = 0; k < 7; ++k)
        rows[k] = image.src + static_cast<size_t>(image.rowsAt[y + k]) * w;
    const int* col = image.columns + 3;
    // Source pixel at (x + dx, y + dy) under the edge rule.
    auto src = [&](int x, int dy) { return rows[dy + 3][col[x]]; };

    Pixel* out0 = image.dst + static_cast<size_t>(2 * y) * (2 * w);
    Pixel* out1 = out0 + 2 * w;

    // Every rule of one pixel.
    auto rules = [&](int x) {
        Pixel A = src(x - 1, -1), B = src(x, -1), C = src(x + 1, -1);
        Pixel D = src(x - 1, 0), E = src(x, 0), F = src(x + 1, 0);
        Pixel G = src(x - 1, 1), H = src(x, 1), I = src(x + 1, 1);

        Pixel J = E, K = E, L = E, M = E;

        if (((A ^ E) | (B ^ E) | (C ^ E) | (D ^ E) | (F ^ E) | (G ^ E) | (H ^ E) | (I ^ E)) != 0) {
            Pixel P = src(x, -2), S = src(x, 2);
            Pixel Q = src(x - 2, 0), R = src(x + 2, 0);
            uint32_t Bl = luma(B), Dl = luma(D), El = luma(E), Fl = luma(F), Hl = luma(H);

            // 1:1 slope rules
            if ((D == B && D != H && D != F) && (El >= Dl || E == A) && anyEq3(E, A, C, G) &&
                ((El < Dl) || A != D || E != P || E != Q))
                J = D;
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
    };

    // Flat stretches inside the picture go four pixels at a time; the rules take the edges and, four pixels
    // at a time, whatever is not flat.
    int x = 0;
    if (w > 0)
        rules(x++);
    while (x < w) {
        if (x + 5 <= w && flat4(rows[2], rows[3], rows[4], x)) {
            fill8(out0 + 2 * x, rows[3][x]);
            fill8(out1 + 2 * x, rows[3][x]);
            x += 4;
            continue;
        }
        for (int end = x + 4 < w ? x + 4 : w; x < end; ++x)
            rules(x);
    }
}

} // namespace kx1
