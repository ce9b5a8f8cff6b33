#pragma once
// Animations built in code for the animation tests: direction records decoded from graphic files that the
// art writer makes, palettes given colour by colour, and a software renderer over a surface whose pixels
// are read back through the render-scale layer.

#include "ArtWriter.h"
#include "assets/Animation.h"
#include "foundation/AniFile.h"
#include "foundation/Pallet.h"
#include "render/RenderScale.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace animtest {

// A palette of the colours (R in the low byte, as .pal files store them).
inline Pallet pallet(const std::vector<uint32_t>& colours) {
    Pallet p;
    p.count = static_cast<uint32_t>(colours.size());
    for (size_t i = 0; i < colours.size() && i < 256; ++i)
        p.colors[i] = colours[i];
    return p;
}

// 256 distinct colours, none black: index i is (i, 255 - i, 7).
inline Pallet ramp() {
    std::vector<uint32_t> c;
    for (uint32_t i = 0; i < 256; ++i)
        c.push_back(testkit::rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7));
    return pallet(c);
}

// The ramp, shared by the tests that only read it.
inline Pallet rampColours = ramp();

// The colour a pixel of index `i` of the palette is unpacked to.
inline uint32_t shown(const Pallet& p, int i) {
    return p.colors[i] | 0xFF000000u;
}

// A frame w x h of one index, anchored at (x, y).
inline testkit::ArtFrame solid(int w, int h, int index, int16_t x = 0, int16_t y = 0) {
    return testkit::frameFromPicture(
        w, h, [index](int, int) { return index; }, x, y);
}

// The record of a graphic file with these frames (the extra frame last when `extra`), its palette and the
// canvas size of the description.
inline AniFile::Direction* direction(const std::vector<testkit::ArtFrame>& frames, const Pallet* palette,
                                     uint16_t w = 0, uint16_t h = 0, bool extra = false, uint32_t frameTime = 100) {
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = "p.pal";
    f.frames = frames;
    f.extraFrame = extra;
    f.frameTime = frameTime;
    std::string bytes = testkit::graphicFile(f);
    AniFile::Direction* d = AniFile::decodeDirection(bytes.data(), bytes.size(), nullptr);
    if (d) {
        d->palette = palette;
        d->width = w;
        d->height = h;
    }
    return d;
}

inline std::unique_ptr<Animation> animation(const std::vector<std::pair<std::string, AniFile::Direction*>>& list) {
    AniFile::DirectionMap map;
    for (const auto& [name, d] : list)
        map[name] = d;
    return std::make_unique<Animation>(map);
}

// The pixel (x, y) of a surface of 32-bit pixels.
inline uint32_t pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
}

// Every pixel of a surface, row by row.
inline std::vector<uint32_t> pixels(SDL_Surface* s) {
    std::vector<uint32_t> out;
    if (!s)
        return out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(pixel(s, x, y));
    return out;
}

// A new ABGR8888 surface from rows of pixels.
inline SDL_Surface* surfaceOf(int w, int h, const std::vector<uint32_t>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = px[static_cast<size_t>(y * w + x)];
    return s;
}

// A software renderer over a transparent ABGR8888 surface. Make it before the art drawn on it: the art destroys its
// textures when it goes, and they must go before their renderer.
struct Canvas {
    explicit Canvas(int w = 256, int h = 256) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        clear();
    }
    ~Canvas() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void clear() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    }
    // The output read back, 0xAABBGGRR per pixel.
    std::vector<uint32_t> read() {
        std::vector<uint32_t> out(static_cast<size_t>(surface->w) * surface->h);
        SDL_Rect all{0, 0, surface->w, surface->h};
        RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ABGR8888, out.data(), surface->w * 4);
        return out;
    }
    uint32_t at(int x, int y) { return read()[static_cast<size_t>(y * surface->w + x)]; }
    // The smallest rectangle (x, y, w, h) holding every pixel that is not transparent; zeros when none.
    std::array<int, 4> covered() {
        std::vector<uint32_t> p = read();
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (p[static_cast<size_t>(y * surface->w + x)] >> 24) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0)
            return {0, 0, 0, 0};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

} // namespace animtest

} // namespace kx1
