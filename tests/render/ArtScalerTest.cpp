/*
 * Checks the art scaler on small made-up pictures: its settings, the size and colours of enlarged
 * surfaces, edge handling, threading, input formats and sharpening. Most tests paint a surface
 * from a function of x and y, set the mode with ArtScaler::init, enlarge it and compare the pixels
 * with a second result or a known colour. Mode, factor and thread count are global state, so init
 * must come before the upscale it is meant for, and the fixture resets them after each test.
 * Surfaces are freed by hand by the test that made them.
 */
#include "render/ArtScaler.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

// RGBA byte order in memory, as the art pipeline keeps it.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Red is the lowest byte: rgba(0x10, 0x20, 0x30, 0xFF) is 0xFF302010, which a little-endian
    // machine stores as 10 20 30 FF, matching SDL's ABGR8888.
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The caller owns the surface and must free it. Rows are stepped by pitch, which counts bytes, so
// the pointer is only cast to pixels after the row offset is added.
SDL_Surface* surfaceOf(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = pixel(x, y);
    return s;
}

// Copies just the w pixels of each row, so padding never enters a comparison and surfaces of
// different pitch can be compared. A null surface gives an empty vector.
std::vector<uint32_t> pixelsOf(SDL_Surface* s) {
    std::vector<uint32_t> out;
    if (!s)
        return out;
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// A sprite-like picture from a few colours with transparent parts: blobs, diagonals and noise.
uint32_t spritePixel(int x, int y) {
    static const uint32_t palette[] = {rgba(0, 0, 0, 0), rgba(200, 40, 40, 255), rgba(40, 160, 60, 255),
                                       rgba(30, 30, 200, 255), rgba(240, 220, 90, 128)};
    uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    // The first matching rule wins. This one fills cells of 5 by 7 pixels with a checkerboard of
    // the two opaque colours 1 and 2: at (0, 0) the sum is 0 and the pixel is palette[1].
    if ((x / 5 + y / 7) % 3 == 0)
        return palette[1 + (x + y) % 2];
    // Two crossing diagonals, seen only outside the filled cells: (5, 5) gives 1 + 0 = 1 above,
    // falls through and is drawn with palette[3].
    if (x == y || x + y == 40)
        return palette[3];
    // The transparent and the half-transparent colour come from this noise alone. It depends only
    // on x and y, so each run paints the same picture.
    return palette[(hash >> 7) % 5];
}

struct Upscale {
    int mode;
    int factor;
    int size; // output size of a 10x10 input
};
// MMPX enlarges in doublings, so a factor of 3 gives the size of 4: 10 pixels become 40, while FSR
// makes exactly 30.
const Upscale upscales[] = {{ArtScaler::Mmpx, 2, 20},
                            {ArtScaler::Mmpx, 3, 40},
                            {ArtScaler::Mmpx, 4, 40},
                            {ArtScaler::Fsr, 2, 20},
                            {ArtScaler::Fsr, 3, 30}};

class ArtScaling : public ::testing::Test {
protected:
    // The settings outlive a test. Without this reset a forced thread count would reach
    // RowThreadsGiveIdenticalBytes, which first expects the machine's own count.
    void TearDown() override {
        ArtScaler::setHardwareThreads(0);
        ArtScaler::init(ArtScaler::Off, 1, 0.2f);
    }
};

TEST_F(ArtScaling, InitStoresAndLogs) {
    testkit::LogCapture log;
    // Off overrides the factor asked for, 5 becoming 1, and a negative sharpness is raised to 0.
    ArtScaler::init(ArtScaler::Off, 5, -1);
    EXPECT_EQ(ArtScaler::mode(), ArtScaler::Off);
    EXPECT_EQ(ArtScaler::factor(), 1);
    EXPECT_EQ(ArtScaler::sharpness(), 0.0f);
    EXPECT_EQ(ArtScaler::loadFactor(), 1);
    EXPECT_TRUE(log.contains("[ArtScaler] art upscaling: off x1 (sharpness 0.00)"));

    ArtScaler::init(ArtScaler::Mmpx, 7, 0.5f);
    EXPECT_EQ(ArtScaler::factor(), 4);
    // The load factor may be lower than the factor: 7 is cut to 4, yet 3 is reported here, which
    // in this mode still gives a picture four times the size.
    EXPECT_EQ(ArtScaler::loadFactor(), 3);
    EXPECT_TRUE(log.contains("[ArtScaler] art upscaling: mmpx x4 (sharpness 0.50)"));
    ArtScaler::init(ArtScaler::Mmpx, 1, 0.5f);
    EXPECT_EQ(ArtScaler::factor(), 2);
    ArtScaler::init(ArtScaler::Fsr, 3, 0.2f);
    EXPECT_EQ(ArtScaler::factor(), 3);
    EXPECT_EQ(ArtScaler::loadFactor(), 3);
    EXPECT_TRUE(log.contains("[ArtScaler] art upscaling: fsr x3 (sharpness 0.20)"));
    // An unknown mode counts as Off, and so the factor falls back to 1 as well.
    ArtScaler::init(9, 3, 0.2f);
    EXPECT_EQ(ArtScaler::mode(), ArtScaler::Off);
    EXPECT_EQ(ArtScaler::factor(), 1);
}

TEST_F(ArtScaling, FactorFollowsTheDesktopHeight) {
    struct Case {
        // The cases fit the height divided by 600 and rounded up: 1440 / 600 = 2.4 gives 3, and
        // 601 already gives 2. Zero and negative heights count as unknown and give the 2 of a
        // 1080-line desktop.
        int height, factor;
    } cases[] = {{1080, 2}, {1440, 3}, {2160, 4}, {4320, 8}, {600, 1}, {601, 2}, {0, 2}, {-5, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ArtScaler::factorForDesktopHeight(c.height), c.factor) << c.height;

    // Without video the height is unknown (1080); SDL's dummy display has 768 lines. Either gives 2.
    ArtScaler::init(ArtScaler::Fsr, 0, 0.2f);
    EXPECT_EQ(ArtScaler::factor(), 2);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ArtScaler::init(ArtScaler::Fsr, 0, 0.2f);
    // A factor of 0 lets init choose by the desktop, but within 2 to 4: a height of 4320 alone
    // would give 8, and 600 would give 1.
    EXPECT_EQ(ArtScaler::factor(), std::clamp(ArtScaler::factorForDesktopHeight(desktop.h), 2, 4));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ArtScaling, UniformOpaquePictureKeepsItsColour) {
    const uint32_t colour = rgba(93, 171, 12, 255);
    SDL_Surface* in = surfaceOf(10, 10, [&](int, int) { return colour; });
    for (const Upscale& u : upscales) {
        ArtScaler::init(u.mode, u.factor, 0.2f);
        SDL_Surface* out = upscaleSurface(in, u.factor, false);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->w, u.size);
        EXPECT_EQ(out->h, u.size);
        EXPECT_EQ(out->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
        std::vector<uint32_t> p = pixelsOf(out);
        // Every pixel must match to the bit, so weighting and sharpening may not shift a flat
        // colour by even one step of rounding, at the edges either.
        EXPECT_EQ(std::count(p.begin(), p.end(), colour), static_cast<long>(p.size()))
            << "mode " << u.mode << " x" << u.factor;
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(in);
}

TEST_F(ArtScaling, MmpxKeepsThePaletteExactly) {
    SDL_Surface* in = surfaceOf(41, 37, spritePixel);
    std::vector<uint32_t> source = pixelsOf(in);
    std::set<uint32_t> palette(source.begin(), source.end());
    ArtScaler::init(ArtScaler::Mmpx, 4, 0.2f);
    for (int factor : {2, 4}) {
        SDL_Surface* out = upscaleSurface(in, factor, false);
        ASSERT_TRUE(out);
        std::vector<uint32_t> p = pixelsOf(out);
        std::set<uint32_t> used(p.begin(), p.end());
        // MMPX picks among source pixels and does not blend, so no new colour may appear.
        // std::includes needs both ranges sorted, which the sets provide.
        EXPECT_TRUE(std::includes(palette.begin(), palette.end(), used.begin(), used.end())) << "x" << factor;
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(in);
}

TEST_F(ArtScaling, RowThreadsGiveIdenticalBytes) {
    // Below 64 rows one thread does the work. From 64 on it is the processor count held to 1 to
    // 16, the lower bound also covering hardware_concurrency returning 0 for unknown.
    EXPECT_EQ(ArtScaler::rowThreads(63), 1);
    EXPECT_EQ(ArtScaler::rowThreads(64), std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16));
    ArtScaler::setHardwareThreads(40);
    EXPECT_EQ(ArtScaler::rowThreads(64), 16);

    // With 66 rows the picture is over the limit of 64, so the run set to 16 threads really is
    // split. At a lower height both runs could use one thread and the comparison would prove
    // nothing.
    SDL_Surface* in = surfaceOf(70, 66, spritePixel);
    for (const Upscale& u : upscales) {
        ArtScaler::init(u.mode, u.factor, 0.2f);
        ArtScaler::setHardwareThreads(1);
        SDL_Surface* one = upscaleSurface(in, u.factor, true);
        ArtScaler::setHardwareThreads(16);
        SDL_Surface* many = upscaleSurface(in, u.factor, true);
        ASSERT_TRUE(one && many);
        EXPECT_EQ(pixelsOf(one), pixelsOf(many)) << "mode " << u.mode << " x" << u.factor;
        SDL_FreeSurface(one);
        SDL_FreeSurface(many);
    }
    SDL_FreeSurface(in);
}

TEST_F(ArtScaling, WrapAndClampDifferOnlyAtTheEdges) {
    // A tile whose opposite edges differ, so that wrapping shows.
    SDL_Surface* in = surfaceOf(40, 40, [](int x, int y) { return spritePixel(x, y) | 0xFF000000u; });
    const int margin = 8; // output pixels whose kernels may reach past the edge
    for (const Upscale& u : upscales) {
        // MMPX at 3 gives the same size as at 4, which has its own row in the table.
        if (u.factor == 3 && u.mode == ArtScaler::Mmpx)
            continue;
        ArtScaler::init(u.mode, u.factor, 0.2f);
        SDL_Surface* wrapped = upscaleSurface(in, u.factor, true);
        SDL_Surface* clamped = upscaleSurface(in, u.factor, false);
        ASSERT_TRUE(wrapped && clamped);
        std::vector<uint32_t> a = pixelsOf(wrapped), b = pixelsOf(clamped);
        const int w = wrapped->w, h = wrapped->h;
        int edgeDiffs = 0, innerDiffs = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (a[y * w + x] != b[y * w + x]) {
                    // At x2 the output is 80 wide, so columns 0 to 7 and 72 to 79 are edge and 8
                    // to 71 are inner.
                    bool edge = x < margin || y < margin || x >= w - margin || y >= h - margin;
                    (edge ? edgeDiffs : innerDiffs)++;
                }
        // Without this check an ignored wrap flag would pass, as two equal pictures have no inner
        // differences either.
        EXPECT_GT(edgeDiffs, 0) << "mode " << u.mode << " x" << u.factor;
        EXPECT_EQ(innerDiffs, 0) << "mode " << u.mode << " x" << u.factor;
        SDL_FreeSurface(wrapped);
        SDL_FreeSurface(clamped);
    }
    SDL_FreeSurface(in);
}

TEST_F(ArtScaling, TransparentColourBytesBecomeTransparentBlack) {
    auto picture = [](uint32_t hidden) {
        return surfaceOf(12, 12, [hidden](int x, int y) {
            // Diagonal stripes put hidden pixels beside visible ones, where their colour could
            // bleed in. The solid columns 9 to 11 leave an area that stays fully transparent in
            // the output.
            if ((x + y) % 4 == 0 || x > 8)
                return hidden;
            return (x * y) % 3 ? rgba(250, 250, 250, 255) : rgba(10, 120, 40, 255);
        });
    };
    SDL_Surface* coloured = picture(rgba(200, 50, 30, 0));
    SDL_Surface* black = picture(0);
    for (const Upscale& u : upscales) {
        ArtScaler::init(u.mode, u.factor, 0.2f);
        SDL_Surface* a = upscaleSurface(coloured, u.factor, false);
        SDL_Surface* b = upscaleSurface(black, u.factor, false);
        ASSERT_TRUE(a && b);
        std::vector<uint32_t> pa = pixelsOf(a);
        EXPECT_EQ(pa, pixelsOf(b)) << "mode " << u.mode << " x" << u.factor;
        // A pixel with alpha 0 must be 0 in all four bytes. The count below makes sure that there
        // are such pixels to judge.
        EXPECT_TRUE(std::all_of(pa.begin(), pa.end(), [](uint32_t p) { return (p >> 24) != 0 || p == 0; }));
        EXPECT_TRUE(std::count(pa.begin(), pa.end(), 0u) > 0);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    SDL_FreeSurface(coloured);
    SDL_FreeSurface(black);
}

TEST_F(ArtScaling, InputInAnotherFormatAndNull) {
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(argb, nullptr, 0xFF102030); // R 0x10, G 0x20, B 0x30
    SDL_Surface* out = upscaleSurfaceBy(argb, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->w, 6);
    // The fill value 0xFF102030 has to come out as 0xFF302010: the same colour with red and blue
    // in each other's place.
    EXPECT_EQ(pixelsOf(out)[0], rgba(0x10, 0x20, 0x30, 0xFF));
    SDL_FreeSurface(out);
    SDL_FreeSurface(argb);
    EXPECT_EQ(upscaleSurfaceBy(nullptr, 2), nullptr);
    EXPECT_EQ(upscaleSurface(nullptr, 2, false), nullptr);
}

// 24-bit bitmaps (the screens' pictures) are read from their bytes: every mode and factor gives what the
// same picture in R, G, B, A bytes gives, for both byte orders, with rows padded (an odd width) and on
// one thread and several (several bands at 1, one at 16).
TEST_F(ArtScaling, TwentyFourBitPicturesEnlargeAsTheirRgbaCopies) {
    // A 24-bit picture has no alpha, so the copy it is compared with must be opaque throughout.
    auto opaque = [](int x, int y) { return spritePixel(x, y) | 0xFF000000u; };
    SDL_Surface* rgbaCopy = surfaceOf(71, 66, opaque);
    for (Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
        SDL_Surface* bytes = SDL_ConvertSurfaceFormat(rgbaCopy, format, 0);
        ASSERT_TRUE(bytes);
        // 71 pixels take 213 bytes, which SDL pads to a multiple of four. A reader that took w * 3
        // for the row length would drift further with each row.
        ASSERT_GT(bytes->pitch, bytes->w * 3);
        for (const Upscale& u : upscales)
            for (int threads : {1, 16}) {
                ArtScaler::init(u.mode, u.factor, 0.2f);
                ArtScaler::setHardwareThreads(threads);
                SDL_Surface* fromBytes = upscaleSurface(bytes, u.factor, false);
                SDL_Surface* fromRgba = upscaleSurface(rgbaCopy, u.factor, false);
                ASSERT_TRUE(fromBytes && fromRgba);
                EXPECT_EQ(pixelsOf(fromBytes), pixelsOf(fromRgba))
                    << SDL_GetPixelFormatName(format) << " mode " << u.mode << " x" << u.factor << " on " << threads;
                SDL_FreeSurface(fromBytes);
                SDL_FreeSurface(fromRgba);
            }
        SDL_FreeSurface(bytes);
    }
    SDL_FreeSurface(rgbaCopy);
}

TEST_F(ArtScaling, SharpenSurface) {
    // A soft vertical edge with a transparent corner.
    auto edge = [](int x, int y) -> uint32_t {
        if (x < 2 && y < 2)
            return rgba(90, 90, 90, 0);
        uint32_t v = x < 4 ? 60 : x == 4 ? 120 : 180;
        // One row of alpha 200 lets the alpha check below see a value other than 0 and 255.
        return rgba(v, v, v, y == 5 ? 200 : 255);
    };
    auto contrast = [](SDL_Surface* s) {
        std::vector<uint32_t> p = pixelsOf(s);
        // Red in row 3, clear of the transparent corner and the row of alpha 200, on either side
        // of the soft column 4. Before sharpening it is 180 - 60 = 120.
        return static_cast<int>(p[3 * s->w + 5] & 0xFF) - static_cast<int>(p[3 * s->w + 3] & 0xFF);
    };
    SDL_Surface* original = surfaceOf(9, 8, edge);
    SDL_Surface* strong = surfaceOf(9, 8, edge);
    SDL_Surface* weak = surfaceOf(9, 8, edge);
    // A lower value sharpens more, so 0 is the strong one. The call changes the surface in place,
    // which is why three equal copies are made.
    sharpenSurface(strong, 0.0f);
    sharpenSurface(weak, 2.0f);
    EXPECT_GT(contrast(strong), contrast(weak));
    EXPECT_GT(contrast(weak), contrast(original));
    std::vector<uint32_t> before = pixelsOf(original), after = pixelsOf(strong);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i] >> 24, before[i] >> 24);
        if ((before[i] >> 24) == 0) {
            // The hidden colour 90, 90, 90 has to stay too: sharpening, unlike upscaling, does not
            // turn transparent pixels black.
            EXPECT_EQ(after[i], before[i]);
        }
    }

    // Too narrow, or another pixel format: untouched.
    SDL_Surface* narrow = surfaceOf(2, 8, edge);
    std::vector<uint32_t> narrowBefore = pixelsOf(narrow);
    sharpenSurface(narrow, 0.0f);
    EXPECT_EQ(pixelsOf(narrow), narrowBefore);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(original, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<uint32_t> argbBefore = pixelsOf(argb);
    sharpenSurface(argb, 0.0f);
    EXPECT_EQ(pixelsOf(argb), argbBefore);
    // There is nothing to compare here; the test passes this line if the call returns.
    sharpenSurface(nullptr, 0.0f);

    for (SDL_Surface* s : {original, strong, weak, narrow, argb})
        SDL_FreeSurface(s);
}

} // namespace

} // namespace kx1
