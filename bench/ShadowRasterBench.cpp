// The processor's shadow raster on a 1920 x 1080 frame: the ground's receiver quads of a sunlit view (tile
// diamonds with an alpha at each corner) and the units' sprite shadows laid along the sun, as one pass.

#include "lighting/ShadowRaster.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace kx1 {

namespace {

struct Lcg {
    uint32_t state;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1 << 24);
    }
};

// Receivers over the frame: `count` tile diamonds 64 x 32, a third of their corners in full shadow.
void groundQuads(int count, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    Lcg rng{3};
    for (int q = 0; q < count; ++q) {
        const float x = float(q % 60) * 32 + float((q / 60) % 2) * 16, y = float(q / 60) * 16 * 2.2f;
        const int n = int(vertices.size());
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {32.0f, 16.0f}, {0.0f, 32.0f}, {-32.0f, 16.0f}}) {
            const float a = rng.next(0, 3) < 1 ? 0.0f : rng.next(0, 100);
            vertices.push_back({{x + dx, y + dy}, {0, 0, 0, Uint8(a)}, {0, 0}});
        }
        for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
            indices.push_back(i);
    }
}

void BM_ShadowRaster(benchmark::State& state) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(frame, nullptr, 0xFF60A040u);
    SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(frame);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    groundQuads(int(state.range(0)), vertices, indices);
    // A unit's silhouette: opaque inside an ellipse, clear around it.
    ShadowTexels texels;
    texels.width = 48;
    texels.height = 64;
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x) {
            const float u = (float(x) - 24) / 22, v = (float(y) - 32) / 30;
            texels.alpha.push_back(u * u + v * v < 1 ? 255 : 0);
        }
    std::vector<std::array<SDL_Vertex, 4>> sprites;
    Lcg rng{9};
    for (int s = 0; s < int(state.range(1)); ++s) {
        const float x = rng.next(0, 1900), y = rng.next(0, 1060), ax = rng.next(30, 50), by = rng.next(10, 20);
        sprites.push_back({SDL_Vertex{{x, y}, {0, 0, 0, 90}, {0, 0}},
                           SDL_Vertex{{x + ax, y + 4}, {0, 0, 0, 90}, {1, 0}},
                           SDL_Vertex{{x + ax + 20, y + by}, {0, 0, 0, 40}, {1, 1}},
                           SDL_Vertex{{x + 20, y + by}, {0, 0, 0, 40}, {0, 1}}});
    }
    ShadowRaster raster;
    for (auto _ : state) {
        raster.begin(renderer);
        raster.queue(vertices.data(), indices.data(), indices.size());
        for (const auto& quad : sprites)
            raster.queueSprite(reinterpret_cast<const SDL_Vertex(&)[4]>(*quad.data()), texels);
        raster.end();
        benchmark::ClobberMemory();
    }
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(frame);
}
// About the shaded ground and the units of the large zoo's view at zoom 1.
BENCHMARK(BM_ShadowRaster)->Args({1000, 0})->Args({0, 480})->Args({1000, 480})->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
