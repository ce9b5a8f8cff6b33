// The art scaler's run settings, the row threads, and the surface operations around the MMPX and FSR
// kernels: format conversion, premultiplied alpha, edge handling and rounding.

#include "render/ArtScaler.h"

#include "foundation/UnclearedSurface.h"
#include "platform/LargeBlocks.h"
#include "render/ArtScalerWorkers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

namespace ArtScaler {

namespace {

// Written once at start-up before any art is loaded; read without locks afterwards.
int runMode = Off;
int runFactor = 1;
float runSharpness = 0.2f;
std::atomic<int> hardwareThreads{0};

} // namespace

void init(int mode, int factor, float sharpness) {
    runMode = (mode == Mmpx || mode == Fsr) ? mode : Off;
    runSharpness = sharpness < 0 ? 0.0f : sharpness;
    runFactor = runFactorFor(runMode, factor);
    const char* name = runMode == Mmpx ? "mmpx" : runMode == Fsr ? "fsr" : "off";
    SDL_Log("[ArtScaler] art upscaling: %s x%d (sharpness %.2f)", name, runFactor, static_cast<double>(runSharpness));
}

int runFactorFor(int mode, int factor) {
    if (mode != Mmpx && mode != Fsr)
        return 1;
    if (factor <= 0) {
        int height = 1080;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0)
            height = desktop.h;
        factor = factorForDesktopHeight(height);
    }
    return std::clamp(factor, 2, 4);
}

int mode() {
    return runMode;
}

int factor() {
    return runFactor;
}

float sharpness() {
    return runSharpness;
}

int loadFactor() {
    return runMode != Off ? 3 : 1;
}

int factorForDesktopHeight(int height) {
    if (height <= 0)
        height = 1080;
    return (height + 599) / 600;
}

int rowThreads(int rows) {
    if (rows < 64)
        return 1;
    int hw = hardwareThreads.load();
    if (hw <= 0)
        hw = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hw, 1, 16);
}

void setHardwareThreads(int threads) {
    hardwareThreads.store(threads);
}

} // namespace ArtScaler

namespace {

// At most this many threads for the rows of this thread's calls (0: as many as rowThreads gives).
thread_local int rowThreadLimit = 0;
// FSR's strips: this many a share of the row workers, so that a share whose rows go quickly takes on more,
// and at least this many rows each, so that the rows a strip enlarges for its neighbours stay few.
constexpr int kStripsPerShare = 4;
constexpr int kStripRows = 16;
// The premultiplied source rows a strip holds at once (its enlarged rows read four), and its enlarged rows
// (its sharpened rows read three).
constexpr int kHeldSources = 8;
constexpr int kHeldEnlarged = 3;

// The threads a call of this thread runs `rows` rows on.
int threadsFor(int rows) {
    const int n = ArtScaler::rowThreads(rows);
    return rowThreadLimit > 0 ? std::min(n, rowThreadLimit) : n;
}

// Runs job(share, item) for the items 0 to count - 1 on `shares` shares of the persistent row workers,
// each share taking `step` items at a time from one counter, so that a thread that starts late finds the
// items already taken by the others instead of holding up the call.
template <class Job> void claimOnWorkers(int shares, int count, int step, const Job& job) {
    std::atomic<int> next{0};
    kx1::RowWorkers::run(shares, [&job, &next, count, step](int share) {
        for (int first = next.fetch_add(step, std::memory_order_relaxed); first < count;
             first = next.fetch_add(step, std::memory_order_relaxed))
            for (int item = first, end = std::min(first + step, count); item < end; ++item)
                job(share, item);
    });
}

void runRows(int rows, const RowJob& job) {
    if (rows <= 0)
        return;
    const int n = threadsFor(rows);
    // About 32 claims a thread (a row each for a 256-row picture on 8): a thread the system stops for a
    // while then holds up the call by one short claim at most, and the claims still cost next to nothing.
    claimOnWorkers(n, rows, std::max(1, rows / (n * 32)), [&job](int, int row) { job(row); });
}

// Gives the blocks their memory a MiB at a time on the row workers (platform::prefaultBlock): one thread
// giving them all costs milliseconds per picture, which the workers would spend waiting for it. Blocks
// below a MiB are left to fault in as they are written, as prefaultBlock leaves them.
void prefaultOnWorkers(std::initializer_list<std::pair<void*, size_t>> blocks) {
    constexpr size_t kPiece = size_t{1} << 20;
    std::vector<std::pair<char*, size_t>> pieces;
    for (const auto& [block, bytes] : blocks) {
        if (!block || bytes < kPiece)
            continue;
        char* at = static_cast<char*>(block);
        size_t left = bytes;
        // The last piece takes the remainder, so that it too is a MiB or more.
        while (left >= 2 * kPiece) {
            pieces.emplace_back(at, kPiece);
            at += kPiece;
            left -= kPiece;
        }
        pieces.emplace_back(at, left);
    }
    if (pieces.empty())
        return;
    const int count = static_cast<int>(pieces.size());
    claimOnWorkers(std::min(threadsFor(64), count), count, 1, [&pieces](int, int i) {
        platform::prefaultBlock(pieces[static_cast<size_t>(i)].first, pieces[static_cast<size_t>(i)].second);
    });
}

int edgeIndex(int v, int size, bool wrap) {
    if (wrap) {
        int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

// Copies w pixels, every fully transparent one made 0.
void copyClearingTransparent(uint32_t* out, const uint32_t* in, int w) {
    for (int x = 0; x < w; ++x) {
        uint32_t p = in[x];
        out[x] = (p >> 24) == 0 ? 0 : p;
    }
}

// Where red is in a pixel of a 24-bit surface read from its bytes (R, G, B: 0; B, G, R: 2), or -1 for any
// other surface, and for one with a colour key or run-length coded.
int trueColourRed(SDL_Surface* surface) {
    const Uint32 format = surface->format ? surface->format->format : 0;
    if ((format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_BGR24) || SDL_MUSTLOCK(surface) ||
        SDL_HasColorKey(surface) || !surface->pixels)
        return -1;
    return format == SDL_PIXELFORMAT_RGB24 ? 0 : 2;
}

// A pixel buffer a calling thread keeps from one call to the next: pictures come one after another at a few
// sizes, and a fresh buffer costs its allocation and the first touch of every page, which on a busy machine
// takes longer than the kernel. Buffers above kKeptPixels are given back after the call.
constexpr size_t kKeptPixels = size_t{1} << 20;
struct HeldPixels {
    std::unique_ptr<uint32_t[]> data;
    size_t capacity = 0;
    // Room for `count` pixels, left as the last call wrote them.
    uint32_t* take(size_t count) {
        if (count > capacity) {
            data.reset();
            data.reset(new uint32_t[count]);
            capacity = count;
        }
        return data.get();
    }
    void trim() {
        if (capacity > kKeptPixels) {
            data.reset();
            capacity = 0;
        }
    }
};
// The read copy of a picture, the two buffers that MMPX's passes before the last one alternate between, and
// MMPX's edge tables. One set a thread; a call made while the thread's set is in use takes a set of its own.
struct HeldSet {
    HeldPixels read, passes[2];
    std::vector<int> columns, rows;
    bool busy = false;
    void trim() {
        read.trim();
        passes[0].trim();
        passes[1].trim();
        if (columns.capacity() > kKeptPixels || rows.capacity() > kKeptPixels) {
            columns = {};
            rows = {};
        }
    }
};
thread_local HeldSet heldSet;

// The pixels of a 24-bit surface as SDL's conversion to R, G, B, A bytes gives them, opaque, made on the
// row workers: the pictures of the screens come as such bitmaps, and SDL's general conversion of one takes
// milliseconds on one thread. False for any other surface.
bool readTrueColour(SDL_Surface* surface, HeldSet& held, uint32_t*& pixels, int& w, int& h) {
    const int red = trueColourRed(surface), blue = 2 - red;
    if (red < 0)
        return false;
    w = surface->w;
    h = surface->h;
    pixels = held.read.take(static_cast<size_t>(w) * h);
    uint32_t* to = pixels;
    const uint8_t* from = static_cast<const uint8_t*>(surface->pixels);
    const int pitch = surface->pitch, width = w;
    runRows(h, [=](int y) {
        const uint8_t* in = from + static_cast<size_t>(y) * pitch;
        uint32_t* out = to + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = uint32_t{in[red]} | uint32_t{in[1]} << 8 | uint32_t{in[blue]} << 16 | 0xFF000000u;
    });
    return true;
}

// A 32-bit surface with an alpha channel in another byte order, read straight into `to` (w pixels a row) by
// SDL's pixel conversion, the same bytes its surface conversion gives, without making a surface per call.
bool convertPackedAlpha(SDL_Surface* surface, uint32_t* to) {
    const SDL_PixelFormat* f = surface->format;
    if (!f || f->BitsPerPixel != 32 || f->Amask == 0 || SDL_ISPIXELFORMAT_INDEXED(f->format) || SDL_MUSTLOCK(surface) ||
        SDL_HasColorKey(surface) || !surface->pixels)
        return false;
    return SDL_ConvertPixels(surface->w, surface->h, f->format, surface->pixels, surface->pitch,
                             SDL_PIXELFORMAT_ABGR8888, to, surface->w * 4) == 0;
}

// The R, G, B, A pixels of the 256 indexes of a palette as SDL's surface conversion makes them, kept by each
// thread for the last palette it saw (compared by its colours): an 8-bit picture is then read by a look-up
// instead of a surface conversion each.
struct PaletteTable {
    std::vector<SDL_Color> colours;
    uint32_t pixels[256] = {};
    bool valid = false;
};
thread_local PaletteTable paletteTable;

const uint32_t* tableOf(const SDL_Palette* palette) {
    PaletteTable& t = paletteTable;
    const size_t n = static_cast<size_t>(std::max(palette->ncolors, 0));
    if (t.valid && t.colours.size() == n && std::memcmp(t.colours.data(), palette->colors, n * sizeof(SDL_Color)) == 0)
        return t.pixels;
    t.valid = false;
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 8, SDL_PIXELFORMAT_INDEX8);
    if (!strip)
        return nullptr;
    for (int i = 0; i < 256; ++i)
        static_cast<uint8_t*>(strip->pixels)[i] = static_cast<uint8_t>(i);
    SDL_Surface* rgba = nullptr;
    if (SDL_SetPaletteColors(strip->format->palette, palette->colors, 0, static_cast<int>(std::min<size_t>(n, 256))) ==
        0)
        rgba = SDL_ConvertSurfaceFormat(strip, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(strip);
    if (!rgba)
        return nullptr;
    std::memcpy(t.pixels, rgba->pixels, sizeof t.pixels);
    SDL_FreeSurface(rgba);
    // Indexes past the palette's colours come out as 0, as SDL's own colour map leaves them.
    for (size_t i = n; i < 256; ++i)
        t.pixels[i] = 0;
    t.colours.assign(palette->colors, palette->colors + n);
    t.valid = true;
    return t.pixels;
}

// An 8-bit palette surface without a colour key, read into `to` (w pixels a row) through its palette's table.
bool convertIndexed(SDL_Surface* surface, uint32_t* to) {
    const SDL_PixelFormat* f = surface->format;
    if (!f || f->format != SDL_PIXELFORMAT_INDEX8 || !f->palette || f->palette->ncolors > 256 ||
        SDL_MUSTLOCK(surface) || SDL_HasColorKey(surface) || !surface->pixels)
        return false;
    const uint32_t* table = tableOf(f->palette);
    if (!table)
        return false;
    const uint8_t* from = static_cast<const uint8_t*>(surface->pixels);
    const int pitch = surface->pitch, width = surface->w;
    runRows(surface->h, [=](int y) {
        const uint8_t* in = from + static_cast<size_t>(y) * pitch;
        uint32_t* out = to + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    });
    return true;
}

// The surface's pixels as R, G, B, A bytes (little-endian 32-bit), every fully transparent pixel made 0, in
// the thread's held buffer. Surfaces already in that format (no colour key, not run-length coded) are read
// directly, as the conversion would copy them; 24-bit ones, 32-bit ones with alpha and 8-bit ones without a
// colour key are converted here; others go through SDL's surface conversion first.
bool readPixels(SDL_Surface* surface, HeldSet& held, uint32_t*& pixels, int& w, int& h) {
    if (readTrueColour(surface, held, pixels, w, h))
        return true;
    SDL_Surface* rgba = surface;
    const bool plain = surface->format && surface->format->format == SDL_PIXELFORMAT_ABGR8888 &&
                       !SDL_MUSTLOCK(surface) && !SDL_HasColorKey(surface);
    if (!plain && surface->w > 0 && surface->h > 0 && surface->format &&
        surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        uint32_t* to = held.read.take(static_cast<size_t>(surface->w) * surface->h);
        if (convertPackedAlpha(surface, to) || convertIndexed(surface, to)) {
            w = surface->w;
            h = surface->h;
            pixels = to;
            const int width = w;
            runRows(h, [=](int y) {
                uint32_t* row = to + static_cast<size_t>(y) * width;
                copyClearingTransparent(row, row, width);
            });
            return true;
        }
    }
    if (!plain) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (!rgba)
            return false;
    }
    w = rgba->w;
    h = rgba->h;
    bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    // Every pixel is copied below: no need to clear them first.
    pixels = held.read.take(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        copyClearingTransparent(pixels + static_cast<size_t>(y) * w,
                                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                                  static_cast<size_t>(y) * rgba->pitch),
                                w);
    if (locked)
        SDL_UnlockSurface(rgba);
    if (rgba != surface)
        SDL_FreeSurface(rgba);
    return true;
}

// byte / 255 for every byte, the same floats the division gives, looked up instead of divided.
struct ByteFractions {
    float of[256];
    ByteFractions() {
        for (int i = 0; i < 256; ++i)
            of[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteFractions byteFractions;

void toPremultiplied(const uint32_t* pixels, size_t count, float* out) {
    const float* f = byteFractions.of;
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        float a = f[p >> 24];
        out[i * 4 + 0] = f[p & 0xFF] * a;
        out[i * 4 + 1] = f[(p >> 8) & 0xFF] * a;
        out[i * 4 + 2] = f[(p >> 16) & 0xFF] * a;
        out[i * 4 + 3] = a;
    }
}

// The same for `count` opaque pixels of 24-bit bytes whose red is at `red` (0 or 2) and blue at the other
// end: what toPremultiplied gives for them converted to R, G, B, A bytes (alpha 1, so each colour is its
// byte fraction times 1).
void toPremultipliedTrueColour(const uint8_t* bytes, size_t count, int red, float* out) {
    const float* f = byteFractions.of;
    const int blue = 2 - red;
    for (size_t i = 0; i < count; ++i, bytes += 3) {
        out[i * 4 + 0] = f[bytes[red]];
        out[i * 4 + 1] = f[bytes[1]];
        out[i * 4 + 2] = f[bytes[blue]];
        out[i * 4 + 3] = 1.0f;
    }
}

// lround(v x 255) for v in 0..1: the whole part and one more when the fraction is a half or above (the
// fraction of a float below 256 is exact), without the library call; anything else goes to lround.
uint32_t roundByte(float v) {
    const float x = v * 255.0f;
    if (!(x >= 0.0f && x < 256.0f))
        return static_cast<uint32_t>(std::lround(x));
    const uint32_t whole = static_cast<uint32_t>(x);
    return whole + (x - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

uint32_t fromPremultiplied(const float* c) {
    float a = std::clamp(c[3], 0.0f, 1.0f);
    uint32_t alpha = roundByte(a);
    if (alpha == 0)
        return 0;
    uint32_t r = roundByte(std::clamp(c[0] / a, 0.0f, 1.0f));
    uint32_t g = roundByte(std::clamp(c[1] / a, 0.0f, 1.0f));
    uint32_t b = roundByte(std::clamp(c[2] / a, 0.0f, 1.0f));
    return r | (g << 8) | (b << 16) | (alpha << 24);
}

#if defined(__SSE2__)
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));

template <class F> struct IntsOf;
template <> struct IntsOf<F4> {
    using I = I4;
    static constexpr int n = 4;
};
template <> struct IntsOf<F8> {
    using I = I8;
    static constexpr int n = 8;
};

#define KX1_ROW_LANE __attribute__((always_inline)) inline

// R, G, B, A of four or eight pixels stored one after another, as channel vectors.
KX1_ROW_LANE void loadChannels(const float* in, F4* ch) {
    __m128 p0 = _mm_loadu_ps(in), p1 = _mm_loadu_ps(in + 4), p2 = _mm_loadu_ps(in + 8), p3 = _mm_loadu_ps(in + 12);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    ch[0] = (F4)p0, ch[1] = (F4)p1, ch[2] = (F4)p2, ch[3] = (F4)p3;
}
KX1_ROW_LANE void loadChannels(const float* in, F8* ch) {
    F4 lo[4], hi[4];
    loadChannels(in, lo);
    loadChannels(in + 16, hi);
    for (int c = 0; c < 4; ++c)
        ch[c] = __builtin_shufflevector(lo[c], hi[c], 0, 1, 2, 3, 4, 5, 6, 7);
}

// std::clamp(v, 0, 1) in place.
template <class F> KX1_ROW_LANE void clamp01(F& v) {
    const F zero = F{} + 0.0f, one = F{} + 1.0f;
    v = v < zero ? zero : (one < v ? one : v);
}

// roundByte's fast path into `out`; `ok` loses the lanes it does not take, whose results are not used.
template <class F, class I> KX1_ROW_LANE void roundLanes(const F& v, I& ok, I& out) {
    const F scaled = v * 255.0f;
    ok &= (scaled >= 0.0f) & (scaled < 256.0f);
    const F inRange = ok ? scaled : F{}; // the conversion below is only asked for values it can hold
    const I whole = __builtin_convertvector(inRange, I);
    const F fraction = scaled - __builtin_convertvector(whole, F);
    out = whole - (I)(fraction >= 0.5f); // a true compare is -1
}

// fromPremultiplied of pixels x to x + n - 1 (n = 4 or 8), one a lane; false, with nothing stored, when a
// channel of one of them is not for the fast rounding.
template <class F> KX1_ROW_LANE bool fromPremultipliedLanes(const float* in, uint32_t* out) {
    using I = typename IntsOf<F>::I;
    F ch[4];
    loadChannels(in, ch);
    F a = ch[3];
    clamp01(a);
    I ok = I{} - 1, alpha, r, g, b;
    roundLanes(a, ok, alpha);
    const I opaque = alpha != 0;
    I channelsOk = I{} - 1;
    for (int c = 0; c < 3; ++c) {
        ch[c] = ch[c] / a;
        clamp01(ch[c]);
    }
    roundLanes(ch[0], channelsOk, r);
    roundLanes(ch[1], channelsOk, g);
    roundLanes(ch[2], channelsOk, b);
    // Channels count only where the pixel is not transparent.
    ok &= channelsOk | ~opaque;
    for (int k = 0; k < IntsOf<F>::n; ++k)
        if (!ok[k])
            return false;
    const I packed = (r | (g << 8) | (b << 16) | (alpha << 24)) & opaque;
    std::memcpy(out, &packed, sizeof packed);
    return true;
}

// The pixels of a row from x on in whole groups, eight a group where the processor has 256-bit vectors (the
// same bits either way), then four; a group the fast rounding does not take goes pixel by pixel.
KX1_AVX2_CLONES int fromPremultipliedGroups(const float* in, uint32_t* out, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8)
        if (!fromPremultipliedLanes<F8>(in + static_cast<size_t>(x) * 4, out + x))
            for (int k = 0; k < 8; ++k)
                out[x + k] = fromPremultiplied(in + static_cast<size_t>(x + k) * 4);
    for (; x + 4 <= n; x += 4)
        if (!fromPremultipliedLanes<F4>(in + static_cast<size_t>(x) * 4, out + x))
            for (int k = 0; k < 4; ++k)
                out[x + k] = fromPremultiplied(in + static_cast<size_t>(x + k) * 4);
    return x;
}
#endif

// fromPremultiplied of a row of n pixels: in groups with the same operations a lane, and pixel by pixel
// for the rest.
void fromPremultipliedRow(const float* in, uint32_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    x = fromPremultipliedGroups(in, out, n);
#endif
    for (; x < n; ++x)
        out[x] = fromPremultiplied(in + static_cast<size_t>(x) * 4);
}

// Buffers that every row writes before anything reads them: no need to clear them first.
template <class T> std::unique_ptr<T[]> uninitialised(size_t count) {
    return std::unique_ptr<T[]>(new T[count]);
}

// One MMPX 2x pass: w x h -> 2w x 2h into `dst`, source rows `stride` pixels apart (0: w).
void mmpxPass(HeldSet& held, const uint32_t* src, uint32_t* dst, int w, int h, bool wrap, size_t stride = 0) {
    std::vector<int>& columns = held.columns;
    std::vector<int>& rowsAt = held.rows;
    columns.resize(static_cast<size_t>(w) + 6);
    rowsAt.resize(static_cast<size_t>(h) + 6);
    for (int x = -3; x < w + 3; ++x)
        columns[x + 3] = edgeIndex(x, w, wrap);
    for (int y = -3; y < h + 3; ++y)
        rowsAt[y + 3] = edgeIndex(y, h, wrap);
    MmpxImage image{src, dst, w, h, columns.data(), rowsAt.data(), stride};
    runMmpxRows(h, [&image](int row) { mmpxKernel(image, row); });
}

uint32_t* surfaceRow(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}

// True when every fully transparent pixel of a 32-bit surface is already 0 (as decoded art has them), so
// that MMPX can read its rows where they are: the copy clearing them would change nothing.
bool transparentPixelsClear(SDL_Surface* surface) {
    if (!surface->pixels || surface->pitch % 4 != 0)
        return false;
    for (int y = 0; y < surface->h; ++y) {
        const uint32_t* row = surfaceRow(surface, y);
        uint32_t coloured = 0;
        for (int x = 0; x < surface->w; ++x)
            coloured |= (row[x] >> 24) == 0 ? row[x] : 0;
        if (coloured)
            return false;
    }
    return true;
}

SDL_Surface* upscale(SDL_Surface* surface, int mode, int factor, bool wrap, float sharpness) {
    const bool mmpx = mode == ArtScaler::Mmpx;
    HeldSet own;
    HeldSet& buffers = heldSet.busy ? own : heldSet;
    // Whatever way the call leaves, the set is free again and gives back what is more than it keeps.
    struct Release {
        HeldSet& set;
        ~Release() {
            set.busy = false;
            set.trim();
        }
    } release{buffers};
    buffers.busy = true;
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    const bool rgba = surface->format && surface->format->format == SDL_PIXELFORMAT_ABGR8888 &&
                      !SDL_MUSTLOCK(surface) && !SDL_HasColorKey(surface);
    // FSR reads an RGBA surface's rows where they are: a fully transparent pixel is made 0 by the
    // premultiplication anyway, so the cleared copy would only cost its memory. MMPX does when its fully
    // transparent pixels are 0 already.
    const bool direct = !mmpx && rgba;
    const bool mmpxDirect = mmpx && rgba && transparentPixelsClear(surface);
    // 24-bit rows too, made floats from their bytes without the 32-bit copy.
    const int red = mmpx ? -1 : trueColourRed(surface);
    const bool trueColour = red >= 0;
    if (direct || trueColour || mmpxDirect) {
        w = surface->w;
        h = surface->h;
    } else if (!readPixels(surface, buffers, pixels, w, h)) {
        return nullptr;
    }
    auto surfaceBytes = [surface](int y) {
        return static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    };
    auto sourceRow = [&](int y) -> const uint32_t* {
        return direct ? reinterpret_cast<const uint32_t*>(surfaceBytes(y)) : pixels + static_cast<size_t>(y) * w;
    };
    // MMPX reaches the factor in 2x passes; FSR scales by the factor itself.
    int scale = 1;
    if (mmpx) {
        while (scale < factor && w > 0 && h > 0)
            scale *= 2;
    } else {
        scale = std::max(factor, 1);
    }
    const int ow = w * scale, oh = h * scale;
    // Every pixel of the output is written below, so it need not be cleared first.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> holder(
        ow > 0 && oh > 0 ? kx1::createUnclearedSurface(ow, oh)
                         : SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ABGR8888),
        SDL_FreeSurface);
    SDL_Surface* out = holder.get();
    if (!out)
        return nullptr;
    if (ow == 0 || oh == 0)
        return holder.release();

    if (mmpx) {
        // The last pass writes into the surface itself when its rows are packed.
        const bool packed = out->pitch == ow * 4;
        const uint32_t* src = mmpxDirect ? static_cast<const uint32_t*>(surface->pixels) : pixels;
        size_t stride = mmpxDirect ? static_cast<size_t>(surface->pitch / 4) : 0;
        int turn = 0;
        for (int s = 1; s < scale; s *= 2) {
            const bool last = s * 2 >= scale;
            uint32_t* dst = nullptr;
            if (last && packed)
                dst = static_cast<uint32_t*>(out->pixels);
            else
                dst = buffers.passes[turn++ % 2].take(static_cast<size_t>(w) * s * h * s * 4);
            mmpxPass(buffers, src, dst, w * s, h * s, wrap, stride);
            stride = 0;
            src = dst;
        }
        if (src != out->pixels)
            for (int y = 0; y < oh; ++y)
                std::memcpy(surfaceRow(out, y), src + static_cast<size_t>(y) * ow, static_cast<size_t>(ow) * 4);
        return holder.release();
    }

    // EASU and RCAS go strip by strip, each strip of output rows on one share from its first row to its
    // last: a source row is made premultiplied floats when the strip's enlarged rows first need it (a few
    // are held at a time), an enlarged row is held while the three sharpened rows that read it are made,
    // and each sharpened row is turned back into bytes at once. A strip also enlarges the rows just above
    // and below it, so strips need nothing of one another and all run in one go; no float picture exists
    // whole. Every row is computed from the same inputs whichever strip makes it, so the bytes do not
    // depend on the strips.
    const size_t rowFloats = static_cast<size_t>(ow) * 4, sourceFloats = static_cast<size_t>(w) * 4;
    const EasuImage e{nullptr, w, h, nullptr, ow, oh, wrap};
    const RcasImage r{nullptr, nullptr, ow, oh, wrap, std::exp2(-sharpness)};
    const int threads = std::max(1, threadsFor(oh));
    const int stripRows = std::max(kStripRows, (oh + kStripsPerShare * threads - 1) / (kStripsPerShare * threads));
    const int strips = (oh + stripRows - 1) / stripRows;
    const int shares = std::min(threads, strips);
    // A share's buffers: the source rows it holds, its enlarged rows and its sharpened row, and where each
    // source and enlarged row of the picture is held while it is.
    const size_t shareFloats = kHeldSources * sourceFloats + (kHeldEnlarged + 1) * rowFloats;
    auto scratch = uninitialised<float>(shareFloats * static_cast<size_t>(shares));
    auto places = uninitialised<float*>((static_cast<size_t>(h) + oh) * static_cast<size_t>(shares));
    prefaultOnWorkers({{out->pixels, static_cast<size_t>(out->pitch) * static_cast<size_t>(oh)}});
    auto premultiply = [&](int s, float* to) {
        if (trueColour)
            toPremultipliedTrueColour(surfaceBytes(s), static_cast<size_t>(w), red, to);
        else
            toPremultiplied(sourceRow(s), static_cast<size_t>(w), to);
    };
    auto strip = [&](int share, int index) {
        float* const sources = scratch.get() + static_cast<size_t>(share) * shareFloats;
        float* const enlarged = sources + kHeldSources * sourceFloats;
        float* const line = enlarged + kHeldEnlarged * rowFloats;
        float** const sourceAt = places.get() + (static_cast<size_t>(h) + oh) * static_cast<size_t>(share);
        float** const enlargedAt = sourceAt + h;
        // Which row each held slot has (-1: none), and when it was last wanted.
        int heldSource[kHeldSources], sourceUse[kHeldSources], heldEnlarged[kHeldEnlarged];
        std::fill(std::begin(heldSource), std::end(heldSource), -1);
        std::fill(std::begin(sourceUse), std::end(sourceUse), 0);
        std::fill(std::begin(heldEnlarged), std::end(heldEnlarged), -1);
        int clock = 0;
        // Puts `row` in a slot none of the `keep` rows holds, unless it is held already; answers the slot.
        auto hold = [](int* held, int slots, int row, const int* keep, int kept, const int* use) {
            int free = -1;
            for (int i = 0; i < slots; ++i) {
                if (held[i] == row)
                    return std::make_pair(i, false);
                if (std::find(keep, keep + kept, held[i]) != keep + kept)
                    continue;
                if (free < 0 || (use && use[i] < use[free]))
                    free = i;
            }
            held[free] = row;
            return std::make_pair(free, true);
        };
        auto enlarge = [&](int row, float* into) {
            int four[4];
            easuSourceRows(e, row, four);
            for (int s : four) {
                const auto [slot, fresh] = hold(heldSource, kHeldSources, s, four, 4, sourceUse);
                sourceUse[slot] = ++clock;
                float* at = sources + static_cast<size_t>(slot) * sourceFloats;
                if (fresh)
                    premultiply(s, at);
                sourceAt[s] = at;
            }
            EasuImage mine = e;
            mine.srcRows = sourceAt;
            mine.dstRows = enlargedAt;
            enlargedAt[row] = into;
            easuKernel(mine, row);
        };
        const int first = index * stripRows, last = std::min(first + stripRows, oh);
        for (int y = first; y < last; ++y) {
            const int three[3] = {edgeIndex(y - 1, oh, wrap), y, edgeIndex(y + 1, oh, wrap)};
            for (int row : three) {
                const auto [slot, fresh] = hold(heldEnlarged, kHeldEnlarged, row, three, 3, nullptr);
                float* at = enlarged + static_cast<size_t>(slot) * rowFloats;
                enlargedAt[row] = at;
                if (fresh)
                    enlarge(row, at);
            }
            RcasImage sharp = r;
            sharp.srcRows = enlargedAt;
            sharp.dst = line;
            sharp.rowOnly = true;
            rcasKernel(sharp, y);
            fromPremultipliedRow(line, surfaceRow(out, y), ow);
        }
    };
    claimOnWorkers(shares, strips, 1, strip);
    return holder.release();
}

} // namespace

void runMmpxRows(int rows, const RowJob& job) {
    runRows(rows, job);
}

namespace {

SDL_Surface* upscaleWith(SDL_Surface* surface, int mode, int factor, bool wrap, float sharpness) {
    try {
        return upscale(surface, mode, factor, wrap, sharpness);
    } catch (const std::bad_alloc&) {
        // Too large to enlarge: callers then make the texture from the native surface.
        return nullptr;
    }
}

} // namespace

SDL_Surface* upscaleSurface(SDL_Surface* surface, int factor, bool wrap) {
    if (!surface)
        return nullptr;
    return upscaleWith(surface, ArtScaler::mode(), factor, wrap, ArtScaler::sharpness());
}

SDL_Surface* upscaleSurfaceWith(SDL_Surface* surface, int mode, int factor, float sharpness, bool wrap, int threads) {
    if (!surface || (mode != ArtScaler::Mmpx && mode != ArtScaler::Fsr))
        return nullptr;
    const int outer = rowThreadLimit;
    rowThreadLimit = threads;
    SDL_Surface* out = upscaleWith(surface, mode, factor, wrap, sharpness < 0 ? 0.0f : sharpness);
    rowThreadLimit = outer;
    return out;
}

SDL_Surface* upscaleSurfaceBy(SDL_Surface* surface, int factor) {
    if (!surface)
        return nullptr;
    return upscaleSurface(surface, factor, false);
}

void sharpenSurface(SDL_Surface* surface, float sharpness) {
    if (!surface || !surface->format || surface->format->format != SDL_PIXELFORMAT_ABGR8888 || surface->w <= 2 ||
        surface->h <= 2)
        return;
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_MUSTLOCK(surface) && !locked)
        return;
    const int w = surface->w, h = surface->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(w) * 4);
    std::vector<float> source(pixels.size() * 4), sharpened(pixels.size() * 4);
    toPremultiplied(pixels.data(), pixels.size(), source.data());
    RcasImage r{source.data(), sharpened.data(), w, h, false, std::exp2(-sharpness)};
    for (int y = 0; y < h; ++y)
        rcasKernel(r, y);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t alpha = row[x] >> 24;
            if (alpha == 0)
                continue;
            const float* c = &sharpened[(static_cast<size_t>(y) * w + x) * 4];
            float a = std::clamp(c[3], 0.0f, 1.0f);
            auto channel = [a](float v) { return a > 0 ? roundByte(std::clamp(v / a, 0.0f, 1.0f)) : 0u; };
            row[x] = channel(c[0]) | (channel(c[1]) << 8) | (channel(c[2]) << 16) | (alpha << 24);
        }
    }
    if (locked)
        SDL_UnlockSurface(surface);
}

} // namespace kx1
