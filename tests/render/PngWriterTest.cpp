// The fast PNG writer: what it writes reads back (through the image library) as the very pixels it was given,
// in RGBA or RGB, whatever the surface's format and pitch; and a file that cannot be written is refused.

#include "render/PngWriter.h"

#include "TestFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {
namespace {

// The surface's pixels as RGBA bytes, row after row.
std::vector<uint8_t> pngWriterRgba(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<uint8_t> out;
    for (int y = 0; c && y < c->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        out.insert(out.end(), row, row + c->w * 4);
    }
    SDL_FreeSurface(c);
    return out;
}

// A picture with every byte varying, so that a swapped channel or a shifted row shows.
SDL_Surface* pngWriterPattern(Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Rect px{x, y, 1, 1};
            const Uint8 a = s->format->Amask ? Uint8(255 - (x * 7 + y) % 256) : 255;
            SDL_FillRect(s, &px, SDL_MapRGBA(s->format, Uint8(x * 13), Uint8(y * 29), Uint8((x ^ y) * 5), a));
        }
    return s;
}

TEST(PngWriter, WhatItWritesReadsBackAsTheSamePixels) {
    testkit::TempDir dir;
    struct Case {
        const char* name;
        Uint32 format;
        int w, h;
        int channels; // of the file
    };
    for (const Case& c :
         {Case{"abgr", SDL_PIXELFORMAT_ABGR8888, 37, 19, 4}, Case{"argb", SDL_PIXELFORMAT_ARGB8888, 5, 300, 4},
          Case{"rgb", SDL_PIXELFORMAT_RGB888, 64, 3, 3}, Case{"one", SDL_PIXELFORMAT_ABGR8888, 1, 1, 4}}) {
        SDL_Surface* s = pngWriterPattern(c.format, c.w, c.h);
        const std::string path = (dir / (std::string(c.name) + ".png")).string();
        ASSERT_TRUE(writePng(s, path)) << c.name;
        SDL_Surface* back = IMG_Load(path.c_str());
        ASSERT_NE(back, nullptr) << c.name << ": " << IMG_GetError();
        EXPECT_EQ(back->w, c.w) << c.name;
        EXPECT_EQ(back->h, c.h) << c.name;
        EXPECT_EQ(back->format->BytesPerPixel, c.channels) << c.name;
        EXPECT_EQ(pngWriterRgba(back), pngWriterRgba(s)) << c.name;
        SDL_FreeSurface(back);
        SDL_FreeSurface(s);
    }
}

TEST(PngWriter, ASurfaceOverABufferWithAWiderPitchIsReadRowByRow) {
    testkit::TempDir dir;
    std::vector<uint8_t> buffer(size_t(40) * 6, 0xee);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 4; ++k)
                buffer[size_t(y) * 40 + size_t(x) * 4 + size_t(k)] = Uint8(y * 40 + x * 4 + k);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), 8, 6, 32, 40, SDL_PIXELFORMAT_ABGR8888);
    const std::string path = (dir / "pitch.png").string();
    ASSERT_TRUE(writePng(s, path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pngWriterRgba(back), pngWriterRgba(s));
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
}

TEST(PngWriter, NothingToWriteOrNowhereToWriteItIsRefused) {
    testkit::TempDir dir;
    EXPECT_TRUE(pngBytes(nullptr).empty());
    EXPECT_FALSE(writePng(nullptr, (dir / "none.png").string()));
    SDL_Surface* s = pngWriterPattern(SDL_PIXELFORMAT_ABGR8888, 4, 4);
    EXPECT_FALSE(writePng(s, (dir / "missing" / "folder.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    SDL_FreeSurface(s);
}

} // namespace
} // namespace kx1
