#pragma once
// A software renderer over a surface (no window) for pixel checks.

#include "render/RenderScale.h"

#include <SDL.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kx1 {

namespace rendertest {

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        clear();
    }
    ~Canvas() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Opaque black everywhere, whatever viewport and clip are set.
    void clear() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderClear(renderer);
        RenderScale::reapply(renderer);
    }

    // The whole output as ARGB8888, read back through the layer.
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out(static_cast<size_t>(surface->w) * surface->h);
        SDL_Rect all{0, 0, surface->w, surface->h};
        RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), surface->w * 4);
        return out;
    }

    // The pixels whose red channel is not 0, with their red values.
    std::vector<std::pair<std::pair<int, int>, int>> lit() {
        std::vector<std::pair<std::pair<int, int>, int>> out;
        std::vector<uint32_t> p = pixels();
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (int red = (p[static_cast<size_t>(y) * surface->w + x] >> 16) & 0xFF)
                    out.push_back({{x, y}, red});
        return out;
    }
};

using PixelSet = std::set<std::pair<int, int>>;

} // namespace rendertest

} // namespace kx1
