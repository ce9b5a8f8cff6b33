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

// One output row: the two stretched light rows blended by weight and multiplied into the frame's bytes.
// (d x l + 255) / 256 is d x l / 255 within one, and exactly d where the light is 255. Byte pointers that
// cannot overlap, so that the loop runs on vectors.
void multiplyRow(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, size_t bytes,
                 uint32_t weight) {
    const uint16_t wb = static_cast<uint16_t>(weight), wa = static_cast<uint16_t>(256 - weight);
    // Every sum fits 16 bits (at most 255 x 256 + 128), so the vectors hold 16-bit lanes.
    for (size_t i = 0; i < bytes; ++i) {
        const uint16_t mix =
            static_cast<uint16_t>(static_cast<uint16_t>(a[i] * wa) + static_cast<uint16_t>(b[i] * wb) + 128);
        const uint16_t l = static_cast<uint16_t>(mix >> 8);
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(out[i] * l + 255) >> 8);
    }
}

// One light row stretched to the output's width. Two channels at a time in the 16-bit halves of a word: each
// half holds at most 255 x 256 + 128, so nothing carries into the other.
void stretchRow(uint32_t* __restrict out, const uint32_t* __restrict in, const Tap* __restrict taps, size_t columns) {
    for (size_t i = 0; i < columns; ++i) {
        const Tap h = taps[i];
        const uint32_t p = in[h.first], q = in[h.second];
        const uint32_t wq = h.weight, wp = 256 - h.weight;
        const uint32_t even = ((p & 0x00FF00FFu) * wp + (q & 0x00FF00FFu) * wq + 0x00800080u) >> 8 & 0x00FF00FFu;
        const uint32_t odd = ((p >> 8 & 0x00FF00FFu) * wp + (q >> 8 & 0x00FF00FFu) * wq + 0x00800080u) & 0xFF00FF00u;
        out[i] = even | odd;
    }
}

} // namespace

void multiplyByLight(SDL_Surface* frame, const SDL_Rect& to, const uint32_t* light, int width, int height) {
    if (!frame || !light || width <= 0 || height <= 0 || to.w <= 0 || to.h <= 0 || frame->format->BytesPerPixel != 4)
        return;
    const int x0 = std::max(0, to.x), x1 = static_cast<int>(std::min<int64_t>(frame->w, int64_t{to.x} + to.w));
    const int y0 = std::max(0, to.y), y1 = static_cast<int>(std::min<int64_t>(frame->h, int64_t{to.y} + to.h));
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t columns = static_cast<size_t>(x1 - x0);
    const size_t rowBytes = columns * 4;
    // The light's rows stretched to the frame's width first: a third of the work of stretching every output
    // row at 1920 x 1080, and it leaves the per-row blend and multiply a straight run over bytes.
    static std::vector<Tap> taps;
    static std::vector<uint32_t> stretched;
    taps.resize(columns);
    for (int x = x0; x < x1; ++x)
        taps[static_cast<size_t>(x - x0)] = tapFor(int64_t{x} - to.x, to.w, width);
    const int firstRow = tapFor(int64_t{y0} - to.y, to.h, height).first;
    const int lastRow = tapFor(int64_t{y1} - 1 - to.y, to.h, height).second;
    stretched.resize(static_cast<size_t>(lastRow - firstRow + 1) * columns);
    parallelFor(
        static_cast<size_t>(lastRow - firstRow + 1),
        [&](size_t begin, size_t end) {
            for (size_t r = begin; r < end; ++r) {
                stretchRow(stretched.data() + r * columns, light + (firstRow + r) * static_cast<size_t>(width),
                           taps.data(), columns);
            }
        },
        8);

    const bool mustLock = SDL_MUSTLOCK(frame);
    if (mustLock && SDL_LockSurface(frame) != 0)
        return;
    auto* const pixels = static_cast<uint8_t*>(frame->pixels);
    const int pitch = frame->pitch;
    parallelFor(
        static_cast<size_t>(y1 - y0),
        [&](size_t begin, size_t end) {
            for (size_t r = begin; r < end; ++r) {
                const int y = y0 + static_cast<int>(r);
                const Tap v = tapFor(int64_t{y} - to.y, to.h, height);
                const auto* a = reinterpret_cast<const uint8_t*>(stretched.data() + (v.first - firstRow) * columns);
                const auto* b = reinterpret_cast<const uint8_t*>(stretched.data() + (v.second - firstRow) * columns);
                multiplyRow(pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x0) * 4, a, b, rowBytes,
                            v.weight);
            }
        },
        16);
    if (mustLock)
        SDL_UnlockSurface(frame);
}

} // namespace kx1
