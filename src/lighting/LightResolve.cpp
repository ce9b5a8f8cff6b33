// Multiplies the frame by the stretched light picture in place, split over the worker pool by rows: the
// same bilinear stretch and multiply as SDL's scaled modulate copy, without its full-size intermediate
// picture and on every core.

#include "lighting/LightResolve.h"

#include "lighting/WorkerPool.h"

#include <algorithm>
#include <vector>

namespace kx1 {

namespace {

// One output column or row: the two source pixels it lies between and the weight of the second, in 1/256.
struct Tap {
    int first, second;
    uint32_t weight;
};

// Pixel centres map onto pixel centres; outside the outer centres the edge pixel is used alone.
Tap tapFor(int64_t at, int64_t outSize, int64_t inSize) {
    const int64_t fixed = ((2 * at + 1) * inSize * 256) / (2 * outSize) - 128;
    if (fixed <= 0)
        return {0, 0, 0};
    const int64_t first = fixed >> 8;
    if (first >= inSize - 1)
        return {static_cast<int>(inSize - 1), static_cast<int>(inSize - 1), 0};
    return {static_cast<int>(first), static_cast<int>(first + 1), static_cast<uint32_t>(fixed & 0xFF)};
}

// Part of an output row: the two stretched light rows blended by weight and multiplied into the frame's bytes.
// (d x l + 255) / 256 is d x l / 255 within one, and exactly d where the light is 255. Byte pointers that
// cannot overlap, so that the loop runs on vectors.
inline void blendMultiply(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                          size_t bytes, uint16_t wa, uint16_t wb) {
    // Every sum fits 16 bits (at most 255 x 256 + 128), so the vectors hold 16-bit lanes.
    for (size_t i = 0; i < bytes; ++i) {
        const uint16_t mix =
            static_cast<uint16_t>(static_cast<uint16_t>(a[i] * wa) + static_cast<uint16_t>(b[i] * wb) + 128);
        const uint16_t l = static_cast<uint16_t>(mix >> 8);
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(out[i] * l + 255) >> 8);
    }
}

// Whether both light rows are white over a block: the blend is then 255 and the frame's bytes stay.
inline bool whiteBlock(const uint8_t* __restrict a, const uint8_t* __restrict b, size_t bytes) {
    uint8_t all = 0xFF;
    for (size_t i = 0; i < bytes; ++i)
        all &= static_cast<uint8_t>(a[i] & b[i]);
    return all == 0xFF;
}

// One output row, in blocks of 16 pixels of which the white ones are left alone (by day most of the light is
// white). Built for AVX2 as well, chosen when the processor has it.
__attribute__((target_clones("avx2", "default"))) void multiplyRow(uint8_t* __restrict out, const uint8_t* __restrict a,
                                                                   const uint8_t* __restrict b, size_t bytes,
                                                                   uint32_t weight) {
    const uint16_t wb = static_cast<uint16_t>(weight), wa = static_cast<uint16_t>(256 - weight);
    constexpr size_t kBlock = 64;
    size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock)
        if (!whiteBlock(a + i, b + i, kBlock))
            blendMultiply(out + i, a + i, b + i, kBlock, wa, wb);
    blendMultiply(out + i, a + i, b + i, bytes - i, wa, wb);
}

// An output row on a light row of its own (weight 0, a third of the rows at three times the light's size): the
// blend gives the light row's bytes exactly, so they multiply the frame's bytes straight.
__attribute__((target_clones("avx2", "default"))) void multiplyRowOn(uint8_t* __restrict out,
                                                                     const uint8_t* __restrict a, size_t bytes) {
    constexpr size_t kBlock = 64;
    auto multiply = [](uint8_t* __restrict o, const uint8_t* __restrict l, size_t n) {
        for (size_t i = 0; i < n; ++i)
            o[i] = static_cast<uint8_t>(static_cast<uint16_t>(o[i] * l[i] + 255) >> 8);
    };
    size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock)
        if (!whiteBlock(a + i, a + i, kBlock))
            multiply(out + i, a + i, kBlock);
    multiply(out + i, a + i, bytes - i);
}

// One light row stretched to the output's width: the two source pixels of every column gathered into `first`
// and `second`, then blended by the columns' weights (one a byte, in 1/256) over bytes, which runs on vectors.
// Each sum is at most 255 x 256 + 128, so it fits 16 bits.
__attribute__((target_clones("avx2", "default"))) void
stretchRow(uint32_t* __restrict out, const uint32_t* __restrict in, const Tap* __restrict taps,
           const uint16_t* __restrict weights, uint32_t* __restrict first, uint32_t* __restrict second,
           size_t columns) {
    for (size_t i = 0; i < columns; ++i) {
        first[i] = in[taps[i].first];
        second[i] = in[taps[i].second];
    }
    const auto* p = reinterpret_cast<const uint8_t*>(first);
    const auto* q = reinterpret_cast<const uint8_t*>(second);
    auto* o = reinterpret_cast<uint8_t*>(out);
    for (size_t i = 0; i < columns * 4; ++i) {
        const uint16_t w = weights[i];
        o[i] = static_cast<uint8_t>(
            static_cast<uint16_t>(static_cast<uint16_t>(p[i] * (256 - w)) + static_cast<uint16_t>(q[i] * w) + 128) >>
            8);
    }
}

// The multiply's buffers, kept between calls: the columns' taps and weights, the stretched light rows and the
// light rows they were stretched from, with the stretch they were made for. From frame to frame most of the
// light picture stays as it was, and a row that did not change keeps its stretched row.
struct ResolveBuffers {
    std::vector<Tap> taps;
    std::vector<uint16_t> weights;
    std::vector<uint32_t> stretched;
    std::vector<uint32_t> source;
    struct Stretch {
        int x0 = 0, x1 = 0, toX = 0, toW = 0, width = 0, firstRow = 0, rows = 0;
        bool operator==(const Stretch&) const = default;
    } stretch;
};

ResolveBuffers& resolveBuffers() {
    static ResolveBuffers buffers;
    return buffers;
}

} // namespace

uint64_t lightResolveBytes() {
    const ResolveBuffers& b = resolveBuffers();
    return b.taps.capacity() * sizeof(Tap) + b.weights.capacity() * sizeof(uint16_t) +
           (b.stretched.capacity() + b.source.capacity()) * sizeof(uint32_t);
}

void releaseLightResolveBuffers() {
    resolveBuffers() = ResolveBuffers{};
}

LightMultiply stretchLight(int frameWidth, int frameHeight, const SDL_Rect& to, const uint32_t* light, int width,
                           int height) {
    if (!light || width <= 0 || height <= 0 || to.w <= 0 || to.h <= 0)
        return {};
    const int x0 = std::max(0, to.x), x1 = static_cast<int>(std::min<int64_t>(frameWidth, int64_t{to.x} + to.w));
    const int y0 = std::max(0, to.y), y1 = static_cast<int>(std::min<int64_t>(frameHeight, int64_t{to.y} + to.h));
    if (x0 >= x1 || y0 >= y1)
        return {};
    const size_t columns = static_cast<size_t>(x1 - x0);
    const size_t rowBytes = columns * 4;
    // The light's rows stretched to the frame's width first: a third of the work of stretching every output
    // row at 1920 x 1080, and it leaves the per-row blend and multiply a straight run over bytes.
    std::vector<Tap>& taps = resolveBuffers().taps;
    std::vector<uint16_t>& weights = resolveBuffers().weights;
    std::vector<uint32_t>& stretched = resolveBuffers().stretched;
    std::vector<uint32_t>& source = resolveBuffers().source;
    taps.resize(columns);
    weights.resize(rowBytes);
    for (int x = x0; x < x1; ++x) {
        const size_t i = static_cast<size_t>(x - x0);
        taps[i] = tapFor(int64_t{x} - to.x, to.w, width);
        std::fill_n(weights.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, static_cast<uint16_t>(taps[i].weight));
    }
    const int firstRow = tapFor(int64_t{y0} - to.y, to.h, height).first;
    const int lastRow = tapFor(int64_t{y1} - 1 - to.y, to.h, height).second;
    const int rows = lastRow - firstRow + 1;
    const ResolveBuffers::Stretch stretch{x0, x1, to.x, to.w, width, firstRow, rows};
    // A different stretch remakes every row; the same one remakes only the light rows that changed.
    const bool kept = resolveBuffers().stretch == stretch;
    resolveBuffers().stretch = stretch;
    const size_t stretchedSize = static_cast<size_t>(rows) * columns;
    const size_t sourceSize = static_cast<size_t>(rows) * static_cast<size_t>(width);
    // Rows that are all made anew need nothing of the old ones: buffers of a stretch more than twice as large
    // are given back, so that they follow the view rather than the largest one seen.
    if (!kept && stretched.capacity() > 2 * stretchedSize)
        std::vector<uint32_t>().swap(stretched);
    if (!kept && source.capacity() > 2 * sourceSize)
        std::vector<uint32_t>().swap(source);
    stretched.resize(stretchedSize);
    source.resize(sourceSize);
    parallelFor(
        static_cast<size_t>(rows),
        [&](size_t begin, size_t end) {
            std::vector<uint32_t> gathered;
            for (size_t r = begin; r < end; ++r) {
                const uint32_t* in = light + (firstRow + r) * static_cast<size_t>(width);
                uint32_t* was = source.data() + r * static_cast<size_t>(width);
                if (kept && std::equal(in, in + width, was))
                    continue;
                std::copy(in, in + width, was);
                gathered.resize(2 * columns);
                stretchRow(stretched.data() + r * columns, in, taps.data(), weights.data(), gathered.data(),
                           gathered.data() + columns, columns);
            }
        },
        8);
    return {x0, x1, y0, y1, to.y, to.h, height, firstRow, columns, stretched.data()};
}

void multiplyRows(const LightMultiply& m, uint8_t* rows, int pitch, int firstRow, int begin, int end) {
    const size_t rowBytes = m.columns * 4;
    for (int y = std::max(begin, m.y0); y < std::min(end, m.y1); ++y) {
        const Tap v = tapFor(int64_t{y} - m.toY, m.toH, m.height);
        const auto* a = reinterpret_cast<const uint8_t*>(m.stretched + (v.first - m.firstRow) * m.columns);
        const auto* b = reinterpret_cast<const uint8_t*>(m.stretched + (v.second - m.firstRow) * m.columns);
        uint8_t* out = rows + static_cast<ptrdiff_t>(y - firstRow) * pitch + static_cast<ptrdiff_t>(m.x0) * 4;
        if (v.weight == 0)
            multiplyRowOn(out, a, rowBytes);
        else
            multiplyRow(out, a, b, rowBytes, v.weight);
    }
}

void multiplyByLight(SDL_Surface* frame, const SDL_Rect& to, const uint32_t* light, int width, int height) {
    if (!frame || frame->format->BytesPerPixel != 4)
        return;
    const LightMultiply m = stretchLight(frame->w, frame->h, to, light, width, height);
    if (m.empty())
        return;
    const bool mustLock = SDL_MUSTLOCK(frame);
    if (mustLock && SDL_LockSurface(frame) != 0)
        return;
    auto* const pixels = static_cast<uint8_t*>(frame->pixels);
    const int pitch = frame->pitch;
    parallelFor(
        static_cast<size_t>(m.y1 - m.y0),
        [&](size_t begin, size_t end) {
            multiplyRows(m, pixels, pitch, 0, m.y0 + static_cast<int>(begin), m.y0 + static_cast<int>(end));
        },
        16);
    if (mustLock)
        SDL_UnlockSurface(frame);
}

} // namespace kx1
