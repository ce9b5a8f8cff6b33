// Light materials of sprite frames: the first lookup of a frame (the restaurant's regions mapped over a
// 256 x 200 frame, halos blurred) against the cached answer the lighting relies on every drawn frame.

#include "assets/Animation.h"
#include "lighting/LightMaterial.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace kx1 {

namespace {

struct LitFrame {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    Animation animation;

    LitFrame() {
        // Warm, bright pixels everywhere but a transparent border: every region finds light.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 256, 200, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x)
                static_cast<uint32_t*>(frame->pixels)[y * frame->pitch / 4 + x] =
                    (x < 4 || y < 4) ? 0u : 0xFF40C0F0u + static_cast<uint32_t>((x ^ y) & 15);
        animation.sources["SE"] = {frame};
        animation.origins["SE"] = {128, 190};
    }
    ~LitFrame() {
        trimArtCache(&animation);
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

void BM_LightMaterialCold(benchmark::State& state) {
    LitFrame lit;
    size_t made = 0;
    for (auto _ : state) {
        trimArtCache(&lit.animation);
        made = findLightMaterial(lit.animation, lit.renderer, CompassDirection::SE, 0, 108)->size();
    }
    state.counters["materials"] = static_cast<double>(made);
}
BENCHMARK(BM_LightMaterialCold)->Unit(benchmark::kMillisecond);

void BM_LightMaterialWarm(benchmark::State& state) {
    LitFrame lit;
    findLightMaterial(lit.animation, lit.renderer, CompassDirection::SE, 0, 108);
    for (auto _ : state)
        benchmark::DoNotOptimize(findLightMaterial(lit.animation, lit.renderer, CompassDirection::SE, 0, 108));
}
BENCHMARK(BM_LightMaterialWarm);

} // namespace

} // namespace kx1
