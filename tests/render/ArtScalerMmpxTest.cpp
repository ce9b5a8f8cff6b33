// MMPX on the row workers against the plain one-thread reference: identical pixels at any thread count,
// edge rule and factor; and the row workers' own guarantees.

#include "ReferencePaths.h"
#include "foundation/Fnv1a.h"
#include "render/ArtScaler.h"
#include "render/ArtScalerWorkers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

namespace kx1 {
namespace {

std::vector<uint32_t> mmpxPixelsOf(SDL_Surface* s) {
    std::vector<uint32_t> out;
    for (int y = 0; s && y < s->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

struct Picture {
    const char* name;
    int w, h;
    std::function<uint32_t(int, int)> pixel;
};

uint32_t hashOf(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return v ^ (v >> 13);
}

// Flat areas with edges, slopes and single pixels (the kernel's early exit and every rule family), noise
// of few colours, and transparent pixels whose colour bytes are not 0.
const Picture pictures[] = {
    {"sprites", 131, 97,
     [](int x, int y) -> uint32_t {
         int cx = x % 40 - 20, cy = y % 40 - 20, d = cx * cx + cy * cy;
         if (d > 361)
             return 0x00123456u; // transparent with colour bytes
         if (x == y || x + 2 * y == 120)
             return 0xFF202020u;
         return d > 300 ? 0xFF2040C0u : (cx > cy ? 0xFF30A050u : 0x80E0D060u);
     }},
    {"noise", 70, 66, [](int x, int y) -> uint32_t { return 0xFF000000u | (hashOf(x, y) >> 9) % 3 * 0x404040u; }},
    {"flat with dots", 200, 64,
     [](int x, int y) -> uint32_t { return hashOf(x, y) % 97 == 0 ? 0xFFFFFFFFu : 0xFF102030u; }},
    {"one column", 1, 80, [](int, int y) -> uint32_t { return y % 3 ? 0xFF0000FFu : 0xFF00FF00u; }},
    // Colours whose lumas order differently once alpha weighs them, transparent ones 0: read in place.
    {"noise with alpha", 77, 45,
     [](int x, int y) -> uint32_t {
         const uint32_t colours[] = {0u, 0x40FFFFFFu, 0xFF808080u, 0xFF202020u, 0xC0A0A0A0u};
         return colours[(hashOf(x, y) >> 7) % 5];
     }},
};

SDL_Surface* surfaceOf(const Picture& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = p.pixel(x, y);
    return s;
}

// The reference of upscaleSurface in MMPX mode: transparent pixels made 0, then 2x passes.
std::vector<uint32_t> expected(const Picture& p, int passes, bool wrap) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            uint32_t v = p.pixel(x, y);
            pixels.push_back((v >> 24) == 0 ? 0 : v);
        }
    int w = p.w, h = p.h;
    for (int i = 0; i < passes; ++i, w *= 2, h *= 2)
        pixels = reference::mmpx2x(pixels, w, h, wrap);
    return pixels;
}

class MmpxWorkers : public ::testing::Test {
protected:
    void TearDown() override {
        ArtScaler::setHardwareThreads(0);
        ArtScaler::init(ArtScaler::Off, 1, 0.2f);
    }
};

TEST_F(MmpxWorkers, SameAsTheReferenceAtEveryThreadCount) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    for (const Picture& p : pictures) {
        SDL_Surface* in = surfaceOf(p);
        for (int factor : {2, 4})
            for (bool wrap : {false, true}) {
                const std::vector<uint32_t> want = expected(p, factor == 2 ? 1 : 2, wrap);
                for (int threads : {1, 2, 3, 8, 16}) {
                    ArtScaler::setHardwareThreads(threads);
                    SDL_Surface* out = upscaleSurface(in, factor, wrap);
                    ASSERT_NE(out, nullptr);
                    EXPECT_EQ(out->w, p.w * factor);
                    EXPECT_TRUE(mmpxPixelsOf(out) == want)
                        << p.name << " x" << factor << " wrap " << wrap << " threads " << threads;
                    SDL_FreeSurface(out);
                }
            }
        SDL_FreeSurface(in);
    }
}

// A surface whose rows are further apart than its width, read in place: the bytes between rows are not
// pixels of the picture.
TEST_F(MmpxWorkers, PaddedRowsMatchTheReference) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    const Picture& p = pictures[4];
    const int stride = p.w + 5;
    std::vector<uint32_t> memory(static_cast<size_t>(stride) * p.h, 0xFF00FFFFu);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            memory[static_cast<size_t>(y) * stride + x] = p.pixel(x, y);
    SDL_Surface* in =
        SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), p.w, p.h, 32, stride * 4, SDL_PIXELFORMAT_ABGR8888);
    for (int factor : {2, 4})
        for (int threads : {1, 8}) {
            ArtScaler::setHardwareThreads(threads);
            SDL_Surface* out = upscaleSurface(in, factor, false);
            EXPECT_TRUE(mmpxPixelsOf(out) == expected(p, factor == 2 ? 1 : 2, false))
                << "x" << factor << " threads " << threads;
            SDL_FreeSurface(out);
        }
    SDL_FreeSurface(in);
}

// A surface in another format, and one with a colour key, take SDL's conversion first: the key becomes
// transparent black as before.
TEST_F(MmpxWorkers, ConvertedInputsMatchTheReference) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    const Picture& p = pictures[0];
    SDL_Surface* in = surfaceOf(p);
    const std::vector<uint32_t> want = expected(p, 1, false);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* out = upscaleSurface(argb, 2, false);
    EXPECT_TRUE(mmpxPixelsOf(out) == want);
    SDL_FreeSurface(out);
    SDL_FreeSurface(argb);

    SDL_SetColorKey(in, SDL_TRUE, 0xFF202020u);
    out = upscaleSurface(in, 2, false);
    Picture keyed = p;
    keyed.pixel = [&p](int x, int y) { return p.pixel(x, y) == 0xFF202020u ? 0u : p.pixel(x, y); };
    EXPECT_TRUE(mmpxPixelsOf(out) == expected(keyed, 1, false));
    SDL_FreeSurface(out);
    SDL_FreeSurface(in);
}

// The buffers a thread keeps between calls hold nothing over: pictures of growing and shrinking sizes, at
// factors of one to three passes, each as the reference makes it.
TEST_F(MmpxWorkers, CallsInARowOfOtherSizesMatchTheReference) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    const struct { int picture, factor; } calls[] = {{2, 8}, {3, 2}, {0, 4}, {1, 8}, {4, 2}, {2, 4}, {3, 8}, {0, 2}};
    for (int threads : {1, 8}) {
        ArtScaler::setHardwareThreads(threads);
        for (const auto& c : calls) {
            const Picture& p = pictures[c.picture];
            SDL_Surface* in = surfaceOf(p);
            SDL_Surface* out = upscaleSurface(in, c.factor, false);
            ASSERT_NE(out, nullptr);
            EXPECT_TRUE(mmpxPixelsOf(out) == expected(p,
                                                      c.factor == 2   ? 1
                                                      : c.factor == 4 ? 2
                                                                      : 3,
                                                      false))
                << p.name << " x" << c.factor << " threads " << threads;
            SDL_FreeSurface(out);
            SDL_FreeSurface(in);
        }
    }
}

// An 8-bit picture is read through its palette as SDL's conversion reads it, and a palette whose colours
// change is read anew.
TEST_F(MmpxWorkers, PaletteInputsMatchSdlsConversion) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, 90, 70, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(in, nullptr);
    for (int y = 0; y < in->h; ++y)
        for (int x = 0; x < in->w; ++x)
            static_cast<uint8_t*>(in->pixels)[y * in->pitch + x] = static_cast<uint8_t>(hashOf(x / 3, y / 3) % 7);
    for (int round = 0; round < 2; ++round) {
        SDL_Color colours[7];
        for (int i = 0; i < 7; ++i)
            colours[i] = {static_cast<Uint8>(40 * i + round), static_cast<Uint8>(200 - 20 * i), 90,
                          static_cast<Uint8>(i == 0   ? 0
                                             : i == 3 ? 128
                                                      : 255)};
        SDL_SetPaletteColors(in->format->palette, colours, 0, 7);
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ABGR8888, 0);
        const std::vector<uint32_t> read = mmpxPixelsOf(converted);
        const Picture p{"palette", in->w, in->h, [&read, w = in->w](int x, int y) { return read[y * w + x]; }};
        for (int threads : {1, 8}) {
            ArtScaler::setHardwareThreads(threads);
            SDL_Surface* out = upscaleSurface(in, 2, false);
            EXPECT_TRUE(mmpxPixelsOf(out) == expected(p, 1, false)) << "round " << round << " threads " << threads;
            SDL_FreeSurface(out);
        }
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(in);
}

// FSR's output bytes, pinned by their hashes as the straightforward kernels gave them: flat areas and
// transparent ones take a shortcut, which must not change a byte.
TEST_F(MmpxWorkers, FsrBytesAsBefore) {
    struct Pinned {
        int picture, factor;
        bool wrap;
        uint64_t hash;
    };
    const Pinned pinned[] = {
        {0, 2, false, 11349234818564634977ull}, {0, 3, true, 9519658124111479859ull},
        {1, 2, true, 16260745399755071108ull},  {2, 3, false, 10286664149136502262ull},
        {3, 4, false, 17639684864865513237ull},
    };
    for (const Pinned& p : pinned) {
        ArtScaler::init(ArtScaler::Fsr, p.factor, 0.2f);
        ArtScaler::setHardwareThreads(p.picture == 2 ? 3 : 8);
        SDL_Surface* in = surfaceOf(pictures[p.picture]);
        SDL_Surface* out = upscaleSurface(in, p.factor, p.wrap);
        const std::vector<uint32_t> pixels = mmpxPixelsOf(out);
        const uint64_t hash =
            Fnv1aHash()(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4));
        EXPECT_EQ(hash, p.hash) << pictures[p.picture].name << " x" << p.factor << " wrap " << p.wrap;
        SDL_FreeSurface(out);
        SDL_FreeSurface(in);
    }
}

// The same for pictures with few flat areas, as drawn art has: soft slopes of colour and alpha and noise,
// at widths that leave a part group at the rows' ends, enlarged by every factor.
TEST_F(MmpxWorkers, FsrBytesOfSoftPicturesAsBefore) {
    const Picture soft[] = {
        {"slopes", 83, 41,
         [](int x, int y) -> uint32_t {
             return (0xA0u + static_cast<uint32_t>(x * y) % 96u) << 24 | static_cast<uint32_t>(x * 3) % 256u |
                    static_cast<uint32_t>(y * 5) % 256u << 8 | static_cast<uint32_t>((x + y) * 2) % 256u << 16;
         }},
        {"speckled sky", 45, 70,
         [](int x, int y) -> uint32_t {
             const uint32_t sky = 0xFF000000u | (120u + y) | (170u + y / 2) << 8 | 235u << 16;
             return hashOf(x, y) % 7 == 0 ? sky ^ (hashOf(y, x) & 0x3F3F3Fu) : (x > 30 && y > 50 ? 0u : sky);
         }},
    };
    struct Pinned {
        int picture, factor;
        bool wrap;
        uint64_t hash;
    };
    const Pinned pinned[] = {
        {0, 2, false, 9912843600105303471ull}, {0, 3, true, 1552812383972719104ull},
        {0, 4, false, 1155596904996505629ull}, {1, 2, true, 11168493674888630667ull},
        {1, 3, false, 9522121333351930897ull}, {1, 4, true, 10531487969079426964ull},
    };
    for (const Pinned& p : pinned) {
        ArtScaler::init(ArtScaler::Fsr, p.factor, 0.2f);
        ArtScaler::setHardwareThreads(p.factor == 3 ? 3 : 8);
        SDL_Surface* in = surfaceOf(soft[p.picture]);
        SDL_Surface* out = upscaleSurface(in, p.factor, p.wrap);
        const std::vector<uint32_t> pixels = mmpxPixelsOf(out);
        const uint64_t hash =
            Fnv1aHash()(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4));
        EXPECT_EQ(hash, p.hash) << soft[p.picture].name << " x" << p.factor << " wrap " << p.wrap;
        SDL_FreeSurface(out);
        SDL_FreeSurface(in);
    }
}

TEST(RowWorkers, EveryShareRunsOnceFromConcurrentAndNestedCalls) {
    constexpr int kCallers = 4, kShares = 16;
    std::vector<std::atomic<int>> counts(kCallers * kShares * kShares);
    auto call = [&](int caller) {
        for (int round = 0; round < 50; ++round)
            RowWorkers::run(kShares, [&, caller](int share) {
                // Each share splits again: those run on threads of their own, never deadlocking the pool.
                if (round == 0)
                    RowWorkers::run(kShares, [&, caller, share](int inner) {
                        counts[(caller * kShares + share) * kShares + inner].fetch_add(1);
                    });
                else
                    counts[(caller * kShares + share) * kShares].fetch_add(1);
            });
    };
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back(call, c);
    for (std::thread& t : callers)
        t.join();
    for (int c = 0; c < kCallers; ++c)
        for (int s = 0; s < kShares; ++s)
            for (int i = 0; i < kShares; ++i)
                EXPECT_EQ(counts[(c * kShares + s) * kShares + i].load(), i == 0 ? 50 : 1) << c << " " << s << " " << i;
    // The pool starts only workers that free processors can run: none at all on a busy machine.
    EXPECT_LE(RowWorkers::started(), 15);
}

TEST(RowWorkers, HelpersFollowTheProcessorsLeftFree) {
    struct Case {
        int wanted, processors, runnable, ownAwake, helpers;
    };
    const Case cases[] = {
        {7, 16, 1, 0, 7},  // a quiet machine: the caller alone runs
        {7, 16, 8, 7, 7},  // the pool's own workers spinning do not count against it
        {7, 16, 12, 0, 4}, // eleven other threads leave four processors for helpers
        {7, 15, 16, 0, 0}, // fifteen busy threads on fifteen processors: the caller alone
        {7, 15, 40, 3, 0}, // more than the machine can run
        {7, 8, -1, 0, 7},  // unknown load: as many as wanted
        {0, 16, 1, 0, 0},  // nothing wanted
        {3, 2, 1, 0, 1},   // two processors: one helper at most
        {7, 16, 0, 0, 7},  // a count without the caller reads as a quiet machine
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowWorkers::helpersFor(c.wanted, c.processors, c.runnable, c.ownAwake), c.helpers)
            << c.wanted << " " << c.processors << " " << c.runnable << " " << c.ownAwake;
}

} // namespace
} // namespace kx1
