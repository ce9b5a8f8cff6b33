// FSR 1 on the processor: EASU (edge-adaptive spatial upsampling) and RCAS (robust contrast-adaptive
// sharpening) in their published forms, over premultiplied RGBA floats with all four channels filtered.

#include "render/ArtScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#include <xmmintrin.h>
#endif

// ThreadSanitizer builds keep one version of each function: the processor-picking resolver of a cloned
// function runs while the program is being linked at start, before the sanitizer's runtime is ready.
#if defined(__SANITIZE_THREAD__)
#define KX1_AVX2_CLONES
#else
#define KX1_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace kx1 {

namespace {

// R, G, B, A as one vector, so that the four channels are weighted and clamped together.
typedef float Rgba __attribute__((vector_size(16)));

inline uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline float floatOf(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
// The published low-precision approximations of 1/x and 1/sqrt(x).
inline float prxLoRcp(float a) {
    return floatOf(0x7ef07ebbu - bitsOf(a));
}
inline float prxLoRsq(float a) {
    return floatOf(0x5f347d74u - (bitsOf(a) >> 1));
}
inline float saturate(float a) {
    return std::clamp(a, 0.0f, 1.0f);
}

inline int edge(int v, int size, bool wrap) {
    if (wrap) {
        int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

inline Rgba load(const float* img, int w, int x, int y) {
    Rgba c;
    std::memcpy(&c, img + (static_cast<size_t>(y) * w + x) * 4, sizeof c);
    return c;
}

inline Rgba vmin(Rgba a, Rgba b) {
    return a < b ? a : b;
}
inline Rgba vmax(Rgba a, Rgba b) {
    return a > b ? a : b;
}

inline bool same(const Rgba& a, const Rgba& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline float lumaOf(const Rgba& c) {
    return c[2] * 0.5f + (c[0] * 0.5f + c[1]);
}

// Accumulates direction and length from one bilinear corner of the '+' pattern around 'c':
//     a
//   b c d
//     e
inline void easuSet(float& dirX, float& dirY, float& len, float w, float lA, float lB, float lC, float lD, float lE) {
    float dc = lD - lC;
    float cb = lC - lB;
    float lenX = prxLoRcp(std::max(std::fabs(dc), std::fabs(cb)));
    float dx = lD - lB;
    dirX += dx * w;
    lenX = saturate(std::fabs(dx) * lenX);
    lenX *= lenX;
    len += lenX * w;

    float ec = lE - lC;
    float ca = lC - lA;
    float lenY = prxLoRcp(std::max(std::fabs(ec), std::fabs(ca)));
    float dy = lE - lA;
    dirY += dy * w;
    lenY = saturate(std::fabs(dy) * lenY);
    lenY *= lenY;
    len += lenY * w;
}

inline void easuTap(Rgba& acc, float& accW, float offX, float offY, float dirX, float dirY, float len2X, float len2Y,
                    float lob, float clp, const Rgba& c) {
    float vx = offX * dirX + offY * dirY;
    float vy = offX * (-dirY) + offY * dirX;
    vx *= len2X;
    vy *= len2Y;
    float d2 = std::min(vx * vx + vy * vy, clp);
    // Lanczos-2 approximation: (25/16 (2/5 x^2 - 1)^2 - (25/16 - 1)) (lob x^2 - 1)^2.
    float wB = 2.0f / 5.0f * d2 - 1.0f;
    float wA = lob * d2 - 1.0f;
    wB *= wB;
    wA *= wA;
    wB = 25.0f / 16.0f * wB - (25.0f / 16.0f - 1.0f);
    float w = wB * wA;
    acc += c * w;
    accW += w;
}

#if defined(__SSE2__)
// Four or eight output pixels at once, one per lane: the same operations in the same order as the
// one-pixel path, so every lane gives the bits that path gives.
// Everything the lanes use is inlined into the kernels, so no 256-bit vector crosses a call.
#define KX1_LANE __attribute__((always_inline)) inline
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
typedef uint32_t U8 __attribute__((vector_size(32)));

// The integer vectors of the same width as a float vector.
template <class V> struct LanesOf;
template <> struct LanesOf<F4> {
    using I = I4;
    using U = U4;
    static constexpr int n = 4;
};
template <> struct LanesOf<F8> {
    using I = I8;
    using U = U8;
    static constexpr int n = 8;
};

template <class V> KX1_LANE V splat(float v) {
    V out = {};
    return out + v;
}
template <class V> KX1_LANE V maxOf(V a, V b) { // std::max
    return a < b ? b : a;
}
template <class V> KX1_LANE V minOf(V a, V b) { // std::min
    return b < a ? b : a;
}
// The one-pixel path's vmin (a < b ? a : b) and vmax (a > b ? a : b).
template <class V> KX1_LANE V lowerOf(V a, V b) {
    return a < b ? a : b;
}
template <class V> KX1_LANE V higherOf(V a, V b) {
    return a > b ? a : b;
}
template <class V> KX1_LANE V absOf(V a) {
    using U = typename LanesOf<V>::U;
    return (V)((U)a & 0x7FFFFFFFu);
}
template <class V> KX1_LANE V rcpOf(V a) {
    using U = typename LanesOf<V>::U;
    return (V)(0x7ef07ebbu - (U)a);
}
template <class V> KX1_LANE V rsqOf(V a) {
    using U = typename LanesOf<V>::U;
    return (V)(0x5f347d74u - ((U)a >> 1));
}
template <class V> KX1_LANE V saturateOf(V a) { // std::clamp(a, 0, 1)
    const V zero = splat<V>(0), one = splat<V>(1);
    return a < zero ? zero : (one < a ? one : a);
}

template <class V> struct Taps {
    V ch[4]; // R, G, B, A of the pixels
};
using Taps4 = Taps<F4>;

// The same tap of four pixels, read at their own columns.
KX1_LANE Taps4 load4(const float* src, int w, const int* cols, int y) {
    __m128 p0 = _mm_loadu_ps(src + (static_cast<size_t>(y) * w + cols[0]) * 4);
    __m128 p1 = _mm_loadu_ps(src + (static_cast<size_t>(y) * w + cols[1]) * 4);
    __m128 p2 = _mm_loadu_ps(src + (static_cast<size_t>(y) * w + cols[2]) * 4);
    __m128 p3 = _mm_loadu_ps(src + (static_cast<size_t>(y) * w + cols[3]) * 4);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    return {{(F4)p0, (F4)p1, (F4)p2, (F4)p3}};
}

// The same tap of four or eight pixels; `cols` holds the pixels' columns.
template <class V> KX1_LANE Taps<V> loadLanes(const float* src, int w, const int* cols);
template <> KX1_LANE Taps<F4> loadLanes<F4>(const float* src, int w, const int* cols) {
    return load4(src, w, cols, 0);
}
template <> KX1_LANE Taps<F8> loadLanes<F8>(const float* src, int w, const int* cols) {
    const Taps4 lo = load4(src, w, cols, 0), hi = load4(src, w, cols + 4, 0);
    Taps<F8> out;
    for (int ch = 0; ch < 4; ++ch)
        out.ch[ch] = __builtin_shufflevector(lo.ch[ch], hi.ch[ch], 0, 1, 2, 3, 4, 5, 6, 7);
    return out;
}

// Channel vectors of four or eight pixels stored as RGBA floats, pixel after pixel.
KX1_LANE void store4(F4 r, F4 g, F4 b, F4 a, float* out) {
    __m128 pix[4] = {(__m128)r, (__m128)g, (__m128)b, (__m128)a};
    _MM_TRANSPOSE4_PS(pix[0], pix[1], pix[2], pix[3]);
    for (int p = 0; p < 4; ++p)
        _mm_storeu_ps(out + static_cast<size_t>(p) * 4, pix[p]);
}
KX1_LANE void storeLanes(const F4* ch, float* out) {
    store4(ch[0], ch[1], ch[2], ch[3], out);
}
KX1_LANE void storeLanes(const F8* ch, float* out) {
    F4 lo[4], hi[4];
    for (int c = 0; c < 4; ++c) {
        lo[c] = __builtin_shufflevector(ch[c], ch[c], 0, 1, 2, 3);
        hi[c] = __builtin_shufflevector(ch[c], ch[c], 4, 5, 6, 7);
    }
    store4(lo[0], lo[1], lo[2], lo[3], out);
    store4(hi[0], hi[1], hi[2], hi[3], out + 16);
}

template <class V> KX1_LANE V lumaLanes(const Taps<V>& t) {
    return t.ch[2] * 0.5f + (t.ch[0] * 0.5f + t.ch[1]);
}

template <class V> KX1_LANE void easuSetLanes(V& dirX, V& dirY, V& len, V w, V lA, V lB, V lC, V lD, V lE) {
    V dc = lD - lC;
    V cb = lC - lB;
    V lenX = rcpOf(maxOf(absOf(dc), absOf(cb)));
    V dx = lD - lB;
    dirX += dx * w;
    lenX = saturateOf(absOf(dx) * lenX);
    lenX *= lenX;
    len += lenX * w;

    V ec = lE - lC;
    V ca = lC - lA;
    V lenY = rcpOf(maxOf(absOf(ec), absOf(ca)));
    V dy = lE - lA;
    dirY += dy * w;
    lenY = saturateOf(absOf(dy) * lenY);
    lenY *= lenY;
    len += lenY * w;
}

template <class V>
KX1_LANE void easuTapLanes(V* acc, V& accW, V offX, float offY, V dirX, V dirY, V len2X, V len2Y, V lob, V clp,
                           const Taps<V>& c) {
    V vx = offX * dirX + offY * dirY;
    V vy = offX * (-dirY) + offY * dirX;
    vx *= len2X;
    vy *= len2Y;
    V d2 = minOf(vx * vx + vy * vy, clp);
    V wB = 2.0f / 5.0f * d2 - 1.0f;
    V wA = lob * d2 - 1.0f;
    wB *= wB;
    wA *= wA;
    wB = 25.0f / 16.0f * wB - (25.0f / 16.0f - 1.0f);
    V w = wB * wA;
    for (int ch = 0; ch < 4; ++ch)
        acc[ch] += c.ch[ch] * w;
    accW += w;
}

// Whether the four taps nearest each of the n pixels (f, g, j, k) are one colour for every pixel; they
// then come out as that colour, as one pixel does, and are stored. The filter's last step clamps each
// channel between the least and the greatest of those four taps, so whatever the twelve weights give, a
// pixel whose four are equal is that colour (the weights' sum is finite and positive).
template <class V>
KX1_LANE bool easuPinned(const Taps<V>& f, const Taps<V>& g, const Taps<V>& j, const Taps<V>& k, float* out) {
    using I = typename LanesOf<V>::I;
    constexpr int n = LanesOf<V>::n;
    I pinned = (I)splat<V>(0) == (I)splat<V>(0);
    for (const Taps<V>* t : {&g, &j, &k})
        for (int ch = 0; ch < 4; ++ch)
            pinned &= (I)t->ch[ch] == (I)f.ch[ch];
    bool all = true;
    for (int p = 0; p < n; ++p)
        all = all && pinned[p] != 0;
    if (all)
        storeLanes(f.ch, out);
    return all;
}

// EASU of n pixels (n = 4 or 8) from their twelve taps and the taps' lumas, one pixel a lane.
template <class V>
KX1_LANE void easuFilter(const Taps<V>& b, const Taps<V>& c, const Taps<V>& e, const Taps<V>& f, const Taps<V>& g,
                         const Taps<V>& hh, const Taps<V>& i, const Taps<V>& j, const Taps<V>& k, const Taps<V>& l,
                         const Taps<V>& nn, const Taps<V>& o, const V& bL, const V& cL, const V& eL, const V& fL,
                         const V& gL, const V& hL, const V& iL, const V& jL, const V& kL, const V& lL, const V& nL,
                         const V& oL, const V& fx, float fy, float* out) {
    using I = typename LanesOf<V>::I;
    V dirX = splat<V>(0), dirY = dirX, len = dirX;
    easuSetLanes(dirX, dirY, len, (1.0f - fx) * (1.0f - fy), bL, eL, fL, gL, jL);
    easuSetLanes(dirX, dirY, len, fx * (1.0f - fy), cL, fL, gL, hL, kL);
    easuSetLanes(dirX, dirY, len, (1.0f - fx) * fy, fL, iL, jL, kL, nL);
    easuSetLanes(dirX, dirY, len, fx * fy, gL, jL, kL, lL, oL);

    const V one = splat<V>(1);
    V dirR = dirX * dirX + dirY * dirY;
    I zero = dirR < 1.0f / 32768.0f;
    dirR = zero ? one : rsqOf(dirR);
    dirX = zero ? one : dirX;
    dirX *= dirR;
    dirY *= dirR;
    len = len * 0.5f;
    len *= len;
    V stretch = (dirX * dirX + dirY * dirY) * rcpOf(maxOf(absOf(dirX), absOf(dirY)));
    V len2X = 1.0f + (stretch - 1.0f) * len;
    V len2Y = 1.0f + -0.5f * len;
    V lob = 0.5f + ((1.0f / 4.0f - 0.04f) - 0.5f) * len;
    V clp = rcpOf(lob);

    V acc[4] = {};
    V accW = splat<V>(0);
    easuTapLanes(acc, accW, 0.0f - fx, -1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, b);
    easuTapLanes(acc, accW, 1.0f - fx, -1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, c);
    easuTapLanes(acc, accW, -1.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, i);
    easuTapLanes(acc, accW, 0.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, j);
    easuTapLanes(acc, accW, 0.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, f);
    easuTapLanes(acc, accW, -1.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, e);
    easuTapLanes(acc, accW, 1.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, k);
    easuTapLanes(acc, accW, 2.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, l);
    easuTapLanes(acc, accW, 2.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, hh);
    easuTapLanes(acc, accW, 1.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, g);
    easuTapLanes(acc, accW, 1.0f - fx, 2.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, o);
    easuTapLanes(acc, accW, 0.0f - fx, 2.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, nn);

    const V zeros = splat<V>(0);
    V inv = accW != zeros ? 1.0f / accW : zeros;
    V pix[4];
    for (int ch = 0; ch < 4; ++ch) {
        V mn = lowerOf(lowerOf(f.ch[ch], g.ch[ch]), lowerOf(j.ch[ch], k.ch[ch]));
        V mx = higherOf(higherOf(f.ch[ch], g.ch[ch]), higherOf(j.ch[ch], k.ch[ch]));
        pix[ch] = lowerOf(mx, higherOf(mn, acc[ch] * inv));
    }
    storeLanes(pix, out);
}

// Pixels x to x + n - 1 of the row: `fxs` their fractions, `rx` their four source columns each.
template <class V>
KX1_LANE void easuLanes(const EasuImage& image, const int (*rx)[4], const float* fxs, const float* const* rowAt,
                        float fy, float* out) {
    constexpr int n = LanesOf<V>::n;
    const int w = image.w;
    int cols[4][n]; // [tap column][pixel]
    for (int k = 0; k < 4; ++k)
        for (int p = 0; p < n; ++p)
            cols[k][p] = rx[p][k];
    Taps<V> b = loadLanes<V>(rowAt[0], w, cols[1]), c = loadLanes<V>(rowAt[0], w, cols[2]);
    Taps<V> e = loadLanes<V>(rowAt[1], w, cols[0]), f = loadLanes<V>(rowAt[1], w, cols[1]),
            g = loadLanes<V>(rowAt[1], w, cols[2]), hh = loadLanes<V>(rowAt[1], w, cols[3]);
    Taps<V> i = loadLanes<V>(rowAt[2], w, cols[0]), j = loadLanes<V>(rowAt[2], w, cols[1]),
            k = loadLanes<V>(rowAt[2], w, cols[2]), l = loadLanes<V>(rowAt[2], w, cols[3]);
    Taps<V> nn = loadLanes<V>(rowAt[3], w, cols[1]), o = loadLanes<V>(rowAt[3], w, cols[2]);
    V fx;
    for (int p = 0; p < n; ++p)
        fx[p] = fxs[p];
    if (easuPinned<V>(f, g, j, k, out))
        return;
    easuFilter<V>(b, c, e, f, g, hh, i, j, k, l, nn, o, lumaLanes(b), lumaLanes(c), lumaLanes(e), lumaLanes(f),
                  lumaLanes(g), lumaLanes(hh), lumaLanes(i), lumaLanes(j), lumaLanes(k), lumaLanes(l), lumaLanes(nn),
                  lumaLanes(o), fx, fy, out);
}

// A row's pixels from x on, as many as fill whole groups of `n` (n = 4 or 8): answers where they end.
template <class V>
KX1_LANE int easuGroups(const EasuImage& image, int x, float scaleX, const float* const* rowAt, float fy, float* out) {
    constexpr int n = LanesOf<V>::n;
    for (; x + n <= image.ow; x += n) {
        int rx[n][4];
        float fxs[n];
        for (int p = 0; p < n; ++p) {
            const float ppX = (static_cast<float>(x + p) + 0.5f) * scaleX - 0.5f;
            const float fpX = std::floor(ppX);
            fxs[p] = ppX - fpX;
            for (int k = 0; k < 4; ++k)
                rx[p][k] = edge(static_cast<int>(fpX) - 1 + k, image.w, image.wrap);
        }
        easuLanes<V>(image, rx, fxs, rowAt, fy, out + static_cast<size_t>(x) * 4);
    }
    return x;
}

// Eight pixels a group where the processor has 256-bit vectors (the same bits either way), then four.
KX1_AVX2_CLONES int easuRowLanes(const EasuImage& image, float scaleX, const float* const* rowAt, float fy,
                                 float* out) {
    int x = easuGroups<F8>(image, 0, scaleX, rowAt, fy, out);
    return easuGroups<F4>(image, x, scaleX, rowAt, fy, out);
}

// The row on processors with 256-bit vectors. For eight output pixels the source pixels under all their taps
// (at most eight columns a row when the picture is enlarged 2 times or more) are read once as channel
// vectors, and each tap is a permutation of them, as are the lumas, taken once a source pixel. The taps
// hold the values that reading them one by one gives, so every pixel has the same bits.
__attribute__((target("avx2"), always_inline)) inline F8 permuteLanes(F8 v, I8 at) {
    return (F8)_mm256_permutevar8x32_ps((__m256)v, (__m256i)at);
}
__attribute__((target("avx2"), always_inline)) inline Taps<F8> permuteTaps(const Taps<F8>& window, I8 at) {
    Taps<F8> t;
    for (int ch = 0; ch < 4; ++ch)
        t.ch[ch] = permuteLanes(window.ch[ch], at);
    return t;
}

__attribute__((target("avx2"))) int easuRowWindows(const EasuImage& image, float scaleX, const float* const* rowAt,
                                                   float fy, float* out) {
    const int w = image.w;
    int x = 0;
    for (; x + 8 <= image.ow; x += 8) {
        float fxs[8];
        int first[8]; // each pixel's first tap column
        for (int p = 0; p < 8; ++p) {
            const float ppX = (static_cast<float>(x + p) + 0.5f) * scaleX - 0.5f;
            const float fpX = std::floor(ppX);
            fxs[p] = ppX - fpX;
            first[p] = static_cast<int>(fpX) - 1;
        }
        const int base = first[0];
        if (first[7] + 3 - base > 7) {
            int rx[8][4];
            for (int p = 0; p < 8; ++p)
                for (int k = 0; k < 4; ++k)
                    rx[p][k] = edge(first[p] + k, w, image.wrap);
            easuLanes<F8>(image, rx, fxs, rowAt, fy, out + static_cast<size_t>(x) * 4);
            continue;
        }
        int cols[8];
        for (int c = 0; c < 8; ++c)
            cols[c] = edge(base + c, w, image.wrap);
        Taps<F8> window[4];
        for (int r = 0; r < 4; ++r)
            window[r] = loadLanes<F8>(rowAt[r], w, cols);
        int offsets[8];
        for (int p = 0; p < 8; ++p)
            offsets[p] = first[p] - base;
        I8 at[4]; // [tap column]: each pixel's place in the window
        std::memcpy(&at[0], offsets, sizeof at[0]);
        for (int k = 1; k < 4; ++k)
            at[k] = at[0] + k;
        const Taps<F8> b = permuteTaps(window[0], at[1]), c = permuteTaps(window[0], at[2]);
        const Taps<F8> e = permuteTaps(window[1], at[0]), f = permuteTaps(window[1], at[1]),
                       g = permuteTaps(window[1], at[2]), hh = permuteTaps(window[1], at[3]);
        const Taps<F8> i = permuteTaps(window[2], at[0]), j = permuteTaps(window[2], at[1]),
                       k = permuteTaps(window[2], at[2]), l = permuteTaps(window[2], at[3]);
        const Taps<F8> nn = permuteTaps(window[3], at[1]), o = permuteTaps(window[3], at[2]);
        if (easuPinned<F8>(f, g, j, k, out + static_cast<size_t>(x) * 4))
            continue;
        F8 rowLuma[4];
        for (int r = 0; r < 4; ++r) // lumaLanes, written out: no 256-bit vector crosses into a plain function
            rowLuma[r] = window[r].ch[2] * 0.5f + (window[r].ch[0] * 0.5f + window[r].ch[1]);
        F8 fx;
        for (int p = 0; p < 8; ++p)
            fx[p] = fxs[p];
        easuFilter<F8>(
            b, c, e, f, g, hh, i, j, k, l, nn, o, permuteLanes(rowLuma[0], at[1]), permuteLanes(rowLuma[0], at[2]),
            permuteLanes(rowLuma[1], at[0]), permuteLanes(rowLuma[1], at[1]), permuteLanes(rowLuma[1], at[2]),
            permuteLanes(rowLuma[1], at[3]), permuteLanes(rowLuma[2], at[0]), permuteLanes(rowLuma[2], at[1]),
            permuteLanes(rowLuma[2], at[2]), permuteLanes(rowLuma[2], at[3]), permuteLanes(rowLuma[3], at[1]),
            permuteLanes(rowLuma[3], at[2]), fx, fy, out + static_cast<size_t>(x) * 4);
    }
    return easuGroups<F4>(image, x, scaleX, rowAt, fy, out);
}

// n consecutive pixels from `row` on (n = 4 or 8) as channel vectors.
template <class V> KX1_LANE Taps<V> consecutive(const float* row);
template <> KX1_LANE Taps<F4> consecutive<F4>(const float* row) {
    __m128 p0 = _mm_loadu_ps(row), p1 = _mm_loadu_ps(row + 4), p2 = _mm_loadu_ps(row + 8), p3 = _mm_loadu_ps(row + 12);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    return Taps4{{(F4)p0, (F4)p1, (F4)p2, (F4)p3}};
}
template <> KX1_LANE Taps<F8> consecutive<F8>(const float* row) {
    const Taps4 lo = consecutive<F4>(row), hi = consecutive<F4>(row + 16);
    Taps<F8> out;
    for (int ch = 0; ch < 4; ++ch)
        out.ch[ch] = __builtin_shufflevector(lo.ch[ch], hi.ch[ch], 0, 1, 2, 3, 4, 5, 6, 7);
    return out;
}

// RCAS of pixels x to x + n - 1 of a row (n = 4 or 8), none of them at its ends: the one-pixel path's
// operations in its order, one pixel a lane.
template <class V>
KX1_LANE void rcasLanes(const float* up, const float* mid, const float* down, int x, float sharpen, float* out) {
    constexpr float limit = 0.25f - 1.0f / 16.0f;
    const Taps<V> b = consecutive<V>(up + static_cast<size_t>(x) * 4),
                  d = consecutive<V>(mid + static_cast<size_t>(x - 1) * 4),
                  e = consecutive<V>(mid + static_cast<size_t>(x) * 4),
                  f = consecutive<V>(mid + static_cast<size_t>(x + 1) * 4),
                  h = consecutive<V>(down + static_cast<size_t>(x) * 4);
    const V zero = splat<V>(0);
    V lobe = splat<V>(-1e30f);
    for (int ch = 0; ch < 3; ++ch) {
        V mn = minOf(minOf(b.ch[ch], d.ch[ch]), minOf(f.ch[ch], h.ch[ch]));
        V mx = maxOf(maxOf(b.ch[ch], d.ch[ch]), maxOf(f.ch[ch], h.ch[ch]));
        V hitMin = mx > zero ? minOf(mn, e.ch[ch]) / (4.0f * mx) : zero;
        V div = 4.0f * mn - 4.0f;
        const V never = splat<V>(-1e9f);
        V hitMax = div < -0.000001f ? (1.0f - maxOf(mx, e.ch[ch])) / div : never;
        lobe = maxOf(lobe, maxOf(-hitMin, hitMax));
    }
    const V low = splat<V>(-limit);
    lobe = lobe < low ? low : (zero < lobe ? zero : lobe); // std::clamp(lobe, -limit, 0)
    lobe = lobe * sharpen;
    V rcp = 1.0f / (4.0f * lobe + 1.0f);
    V pix[4];
    for (int ch = 0; ch < 3; ++ch)
        pix[ch] = (lobe * (b.ch[ch] + d.ch[ch] + f.ch[ch] + h.ch[ch]) + e.ch[ch]) * rcp;
    pix[3] = e.ch[3];
    storeLanes(pix, out + static_cast<size_t>(x) * 4);
}

// The pixels of a row from x on between its ends, eight at a time where the processor has 256-bit vectors
// (the same bits either way), then four: answers where they end.
KX1_AVX2_CLONES int rcasRowLanes(const float* up, const float* mid, const float* down, int x, int w, float sharpen,
                                 float* out) {
    for (; x >= 1 && x + 8 < w; x += 8)
        rcasLanes<F8>(up, mid, down, x, sharpen, out);
    for (; x >= 1 && x + 4 < w; x += 4)
        rcasLanes<F4>(up, mid, down, x, sharpen, out);
    return x;
}
#endif

} // namespace

void easuSourceRows(const EasuImage& image, int y, int rows[4]) {
    const float scaleY = static_cast<float>(image.h) / static_cast<float>(image.oh);
    const float ppY = (static_cast<float>(y) + 0.5f) * scaleY - 0.5f;
    const float fpY = std::floor(ppY);
    for (int k = 0; k < 4; ++k)
        rows[k] = edge(static_cast<int>(fpY) - 1 + k, image.h, image.wrap);
}

void easuKernel(const EasuImage& image, int y) {
    const int w = image.w, h = image.h;
    const float scaleX = static_cast<float>(w) / static_cast<float>(image.ow);
    const float scaleY = static_cast<float>(h) / static_cast<float>(image.oh);
    const float ppY = (static_cast<float>(y) + 0.5f) * scaleY - 0.5f;
    const float fpY = std::floor(ppY);
    const float fy = ppY - fpY;
    int ry[4];
    easuSourceRows(image, y, ry);
    // The four source rows, wherever they are held.
    const float* rowAt[4];
    for (int k = 0; k < 4; ++k)
        rowAt[k] = image.srcRows ? image.srcRows[ry[k]] : image.src + static_cast<size_t>(ry[k]) * w * 4;

    float* out = image.dstRows ? image.dstRows[y] : image.dst + static_cast<size_t>(y) * image.ow * 4;
    int x = 0;
#if defined(__SSE2__)
    static const bool windows = __builtin_cpu_supports("avx2");
    x = windows ? easuRowWindows(image, scaleX, rowAt, fy, out) : easuRowLanes(image, scaleX, rowAt, fy, out);
#endif
    for (; x < image.ow; ++x) {
        const float ppX = (static_cast<float>(x) + 0.5f) * scaleX - 0.5f;
        const float fpX = std::floor(ppX);
        const float fx = ppX - fpX;
        int rx[4];
        for (int k = 0; k < 4; ++k)
            rx[k] = edge(static_cast<int>(fpX) - 1 + k, w, image.wrap);

        // 12-tap kernel around f:
        //     b c
        //   e f g h
        //   i j k l
        //     n o
        auto at = [&](int dx, int dy) { return load(rowAt[dy + 1], w, rx[dx + 1], 0); };
        Rgba b = at(0, -1), c = at(1, -1);
        Rgba e = at(-1, 0), f = at(0, 0), g = at(1, 0), hh = at(2, 0);
        Rgba i = at(-1, 1), j = at(0, 1), k = at(1, 1), l = at(2, 1);
        Rgba n = at(0, 2), o = at(1, 2);

        // Where the four nearest taps are one colour the clamp to them at the end pins the pixel to it, so
        // flat and transparent areas, and the sides of their edges, skip the arithmetic.
        if (same(f, g) && same(f, j) && same(f, k)) {
            std::memcpy(out + static_cast<size_t>(x) * 4, &f, sizeof f);
            continue;
        }

        float bL = lumaOf(b), cL = lumaOf(c), eL = lumaOf(e), fL = lumaOf(f), gL = lumaOf(g), hL = lumaOf(hh);
        float iL = lumaOf(i), jL = lumaOf(j), kL = lumaOf(k), lL = lumaOf(l), nL = lumaOf(n), oL = lumaOf(o);

        float dirX = 0, dirY = 0, len = 0;
        easuSet(dirX, dirY, len, (1.0f - fx) * (1.0f - fy), bL, eL, fL, gL, jL);
        easuSet(dirX, dirY, len, fx * (1.0f - fy), cL, fL, gL, hL, kL);
        easuSet(dirX, dirY, len, (1.0f - fx) * fy, fL, iL, jL, kL, nL);
        easuSet(dirX, dirY, len, fx * fy, gL, jL, kL, lL, oL);

        // Normalise the direction, falling back to horizontal close to zero.
        float dirR = dirX * dirX + dirY * dirY;
        bool zero = dirR < 1.0f / 32768.0f;
        dirR = zero ? 1.0f : prxLoRsq(dirR);
        dirX = zero ? 1.0f : dirX;
        dirX *= dirR;
        dirY *= dirR;
        // Length from {0..2} to {0..1}, shaped with a square.
        len = len * 0.5f;
        len *= len;
        // Stretch from 1 on horizontal and vertical edges to sqrt(2) on diagonals.
        float stretch = (dirX * dirX + dirY * dirY) * prxLoRcp(std::max(std::fabs(dirX), std::fabs(dirY)));
        float len2X = 1.0f + (stretch - 1.0f) * len;
        float len2Y = 1.0f + -0.5f * len;
        // The negative lobe moves with the amount of edge; the window ends at its clipping point.
        float lob = 0.5f + ((1.0f / 4.0f - 0.04f) - 0.5f) * len;
        float clp = prxLoRcp(lob);

        Rgba acc = {0, 0, 0, 0};
        float accW = 0;
        easuTap(acc, accW, 0.0f - fx, -1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, b);
        easuTap(acc, accW, 1.0f - fx, -1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, c);
        easuTap(acc, accW, -1.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, i);
        easuTap(acc, accW, 0.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, j);
        easuTap(acc, accW, 0.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, f);
        easuTap(acc, accW, -1.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, e);
        easuTap(acc, accW, 1.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, k);
        easuTap(acc, accW, 2.0f - fx, 1.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, l);
        easuTap(acc, accW, 2.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, hh);
        easuTap(acc, accW, 1.0f - fx, 0.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, g);
        easuTap(acc, accW, 1.0f - fx, 2.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, o);
        easuTap(acc, accW, 0.0f - fx, 2.0f - fy, dirX, dirY, len2X, len2Y, lob, clp, n);

        // Normalise and de-ring against the four nearest pixels.
        float inv = accW != 0.0f ? 1.0f / accW : 0.0f;
        Rgba mn = vmin(vmin(f, g), vmin(j, k));
        Rgba mx = vmax(vmax(f, g), vmax(j, k));
        Rgba pix = vmin(mx, vmax(mn, acc * inv));
        std::memcpy(out + static_cast<size_t>(x) * 4, &pix, sizeof pix);
    }
}

void rcasKernel(const RcasImage& image, int y) {
    constexpr float limit = 0.25f - 1.0f / 16.0f;
    const int w = image.w, h = image.h;
    const int yUp = edge(y - 1, h, image.wrap), yDown = edge(y + 1, h, image.wrap);
    float* out = image.dst + (image.rowOnly ? 0 : static_cast<size_t>(y) * w * 4);
    const float* up = image.srcRows ? image.srcRows[yUp] : image.src + static_cast<size_t>(yUp) * w * 4;
    const float* mid = image.srcRows ? image.srcRows[y] : image.src + static_cast<size_t>(y) * w * 4;
    const float* down = image.srcRows ? image.srcRows[yDown] : image.src + static_cast<size_t>(yDown) * w * 4;
    for (int x = 0; x < w; ++x) {
#if defined(__SSE2__)
        // The pixels between the row's ends eight or four at a time.
        x = rcasRowLanes(up, mid, down, x, w, image.sharpen, out);
        if (x >= w)
            break;
#endif
        const int xLeft = edge(x - 1, w, image.wrap), xRight = edge(x + 1, w, image.wrap);
        //    b
        //  d e f
        //    h
        Rgba b = load(up, w, x, 0);
        Rgba d = load(mid, w, xLeft, 0);
        Rgba e = load(mid, w, x, 0);
        Rgba f = load(mid, w, xRight, 0);
        Rgba hh = load(down, w, x, 0);
        const Rgba& pb = b;
        const Rgba& pd = d;
        const Rgba& pe = e;
        const Rgba& pf = f;
        const Rgba& ph = hh;

        float lobe = -1e30f;
        for (int ch = 0; ch < 3; ++ch) {
            float mn = std::min(std::min(pb[ch], pd[ch]), std::min(pf[ch], ph[ch]));
            float mx = std::max(std::max(pb[ch], pd[ch]), std::max(pf[ch], ph[ch]));
            float hitMin = mx > 0.0f ? std::min(mn, pe[ch]) / (4.0f * mx) : 0.0f;
            float div = 4.0f * mn - 4.0f;
            float hitMax = div < -0.000001f ? (1.0f - std::max(mx, pe[ch])) / div : -1e9f;
            lobe = std::max(lobe, std::max(-hitMin, hitMax));
        }
        lobe = std::clamp(lobe, -limit, 0.0f) * image.sharpen;
        float rcp = 1.0f / (4.0f * lobe + 1.0f);
        for (int ch = 0; ch < 3; ++ch)
            out[x * 4 + ch] = (lobe * (pb[ch] + pd[ch] + pf[ch] + ph[ch]) + pe[ch]) * rcp;
        out[x * 4 + 3] = e[3];
    }
}

} // namespace kx1
