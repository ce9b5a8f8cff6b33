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

#if defined(__SSE2__)
using Lanes = __m128i;

inline Lanes eq(Lanes a, Lanes b) {
    return _mm_cmpeq_epi32(a, b);
}
inline Lanes both(Lanes a, Lanes b) {
    return _mm_and_si128(a, b);
}
inline Lanes either(Lanes a, Lanes b) {
    return _mm_or_si128(a, b);
}
// Where `mask` holds and `unless` does not.
inline Lanes butNot(Lanes mask, Lanes unless) {
    return _mm_andnot_si128(unless, mask);
}
// `yes` where `mask` holds, `otherwise` elsewhere.
inline Lanes pick(Lanes mask, Lanes yes, Lanes otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, otherwise));
}
inline Lanes no(Lanes a) {
    return _mm_andnot_si128(a, _mm_set1_epi32(-1));
}
// Both outputs take `value` where `mask` holds.
inline void pickBoth(Lanes mask, Lanes value, Lanes& a, Lanes& b) {
    a = pick(mask, value, a);
    b = pick(mask, value, b);
}
// The luma of four pixels (at most 766 * 256, so signed comparisons order them).
inline Lanes luma4(Lanes c) {
    const Lanes bytes = _mm_set1_epi32(0xFF);
    const Lanes sum = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(c, bytes), _mm_and_si128(_mm_srli_epi32(c, 8), bytes)),
                                    _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(c, 16), bytes), _mm_set1_epi32(1)));
    const Lanes weight = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(c, 24));
    // Both fit the low 16 bits of their lane, the high ones 0: one multiply-add gives the product.
    return _mm_madd_epi16(sum, weight);
}

// Every rule of the four pixels at x to x + 3 of the row, whose neighbours (columns x - 3 to x + 6) are all
// inside the picture: the scalar rules lane by lane, each condition a mask, each assignment a selection
// made in the same order, so that the four results are exactly the scalar ones.
inline void rules4(const Pixel* const* rows, int x, Pixel* out0, Pixel* out1) {
    auto at = [rows, x](int dx, int dy) {
        return _mm_loadu_si128(reinterpret_cast<const Lanes*>(rows[dy + 3] + x + dx));
    };
    const Lanes A = at(-1, -1), B = at(0, -1), C = at(1, -1);
    const Lanes D = at(-1, 0), E = at(0, 0), F = at(1, 0);
    const Lanes G = at(-1, 1), H = at(0, 1), I = at(1, 1);
    const Lanes P = at(0, -2), S = at(0, 2), Q = at(-2, 0), R = at(2, 0);
    const Lanes Bl = luma4(B), Dl = luma4(D), El = luma4(E), Fl = luma4(F), Hl = luma4(H);

    const Lanes eA = eq(E, A), eB = eq(E, B), eC = eq(E, C), eD = eq(E, D), eF = eq(E, F), eG = eq(E, G), eH = eq(E, H),
                eI = eq(E, I), eP = eq(E, P), eQ = eq(E, Q), eR = eq(E, R), eS = eq(E, S);
    const Lanes DB = eq(D, B), DH = eq(D, H), DF = eq(D, F), BF = eq(B, F), BH = eq(B, H), FH = eq(F, H);
    const Lanes lessD = _mm_cmpgt_epi32(Dl, El), lessB = _mm_cmpgt_epi32(Bl, El), lessH = _mm_cmpgt_epi32(Hl, El),
                lessF = _mm_cmpgt_epi32(Fl, El); // El < Xl

    Lanes J = E, K = E, L = E, M = E;

    // 1:1 slope rules
    {
        Lanes c = butNot(butNot(DB, DH), DF);
        c = both(c, either(no(lessD), eA));
        c = both(c, either(either(eA, eC), eG));
        c = both(c, either(lessD, no(both(both(eq(A, D), eP), eQ))));
        J = pick(c, D, J);
    }
    {
        Lanes c = butNot(butNot(BF, eq(B, D)), BH);
        c = both(c, either(no(lessB), eC));
        c = both(c, either(either(eA, eC), eI));
        c = both(c, either(lessB, no(both(both(eq(C, B), eP), eR))));
        K = pick(c, B, K);
    }
    {
        Lanes c = butNot(butNot(DH, eq(H, F)), BH);
        c = both(c, either(no(lessH), eG));
        c = both(c, either(either(eA, eG), eI));
        c = both(c, either(lessH, no(both(both(eq(G, H), eS), eQ))));
        L = pick(c, H, L);
    }
    {
        Lanes c = butNot(butNot(FH, BF), DF);
        c = both(c, either(no(lessF), eI));
        c = both(c, either(either(eC, eG), eI));
        c = both(c, either(lessF, no(both(both(eq(I, H), eR), eS))));
        M = pick(c, F, M);
    }

    // Intersection rules
    pickBoth(butNot(both(both(both(eC, eI), both(eD, eQ)), both(BF, FH)), either(eF, eq(F, at(3, 0)))), F, K, M);
    pickBoth(butNot(both(both(both(eA, eG), both(eF, eR)), both(DB, DH)), either(eD, eq(D, at(-3, 0)))), D, J, L);
    pickBoth(butNot(both(both(both(eG, eI), both(eB, eP)), both(DH, FH)), either(eH, eq(H, at(0, 3)))), H, L, M);
    pickBoth(butNot(both(both(both(eA, eC), both(eH, eS)), both(DB, BF)), either(eB, eq(B, at(0, -3)))), B, J, K);

    // Triangle tip rules: a neighbour darker than E, E equal to four pixels and to none of four others.
    auto tip = [El](Lanes lumaOf, Lanes e0, Lanes e1, Lanes e2, Lanes e3, Lanes n0, Lanes n1, Lanes n2, Lanes n3) {
        return butNot(both(_mm_cmpgt_epi32(El, lumaOf), both(both(e0, e1), both(e2, e3))),
                      either(either(n0, n1), either(n2, n3)));
    };
    pickBoth(tip(Bl, eG, eH, eI, eS, eA, eD, eC, eF), B, J, K);
    pickBoth(tip(Hl, eA, eB, eC, eP, eD, eG, eI, eF), H, L, M);
    pickBoth(tip(Fl, eA, eD, eG, eQ, eB, eC, eI, eH), F, K, M);
    pickBoth(tip(Dl, eC, eF, eI, eR, eB, eA, eG, eH), D, J, L);

    // 2:1 slope rules
    {
        const Lanes hb = eq(H, B), fd = DF;
        const Lanes h = no(either(either(hb, eq(H, A)), either(eH, eq(H, C))));
        const Lanes b = no(either(either(hb, eq(B, I)), either(eq(B, G), eB)));
        const Lanes d = no(either(either(fd, eq(D, I)), either(eD, eq(D, C))));
        const Lanes f = no(either(either(fd, eF), either(eq(F, A), eq(F, G))));
        Lanes c = butNot(both(both(h, eq(H, G)), both(FH, eq(H, R))), either(DH, eq(H, at(2, -1))));
        L = pick(c, M, L);
        c = butNot(both(both(h, eq(H, I)), both(DH, eq(H, Q))), either(FH, eq(H, at(-2, -1))));
        M = pick(c, L, M);
        c = butNot(both(both(b, eq(B, A)), both(BF, eq(B, R))), either(DB, eq(B, at(2, 1))));
        J = pick(c, K, J);
        c = butNot(both(both(b, eq(B, C)), both(DB, eq(B, Q))), either(BF, eq(B, at(-2, 1))));
        K = pick(c, J, K);
        c = butNot(both(both(d, eq(D, A)), both(DH, eq(D, S))), either(DB, eq(D, at(1, 2))));
        J = pick(c, L, J);
        c = butNot(both(both(d, eq(D, G)), both(DB, eq(D, P))), either(DH, eq(D, at(1, -2))));
        L = pick(c, J, L);
        c = butNot(both(both(f, eq(F, C)), both(FH, eq(F, S))), either(BF, eq(F, at(-1, 2))));
        K = pick(c, M, K);
        c = butNot(both(both(f, eq(F, I)), both(BF, eq(F, P))), either(FH, eq(F, at(-1, -2))));
        M = pick(c, K, M);
    }

    _mm_storeu_si128(reinterpret_cast<Lanes*>(out0), _mm_unpacklo_epi32(J, K));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(out0 + 4), _mm_unpackhi_epi32(J, K));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(out1), _mm_unpacklo_epi32(L, M));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(out1 + 4), _mm_unpackhi_epi32(L, M));
}
#endif

inline void fill8(Pixel* out, Pixel value) {
    const Pixel block[8] = {value, value, value, value, value, value, value, value};
    std::memcpy(out, block, sizeof block);
}

} // namespace

void mmpxKernel(const MmpxImage& image, int y) {
    const int w = image.w;
    const size_t stride = image.srcStride ? image.srcStride : static_cast<size_t>(w);
    const Pixel* rows[7];
    for (int k = 0; k < 7; ++k)
        rows[k] = image.src + static_cast<size_t>(image.rowsAt[y + k]) * stride;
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
#if defined(__SSE2__)
        if (x >= 3 && x + 7 <= w) {
            rules4(rows, x, out0 + 2 * x, out1 + 2 * x);
            x += 4;
            continue;
        }
#endif
        for (int end = x + 4 < w ? x + 4 : w; x < end; ++x)
            rules(x);
    }
}

} // namespace kx1
