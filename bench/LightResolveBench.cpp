// The lighting's last step at 1920 x 1080: the 640 x 360 light picture stretched over the frame and
// multiplied in, on the processor's cores and through SDL's scaled modulate copy.

#include "BenchPairs.h"
#include "lighting/LightResolve.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace kx1 {

namespace {

// The caller frees the surface. Its fill is one opaque colour, so differences in the result come
// from the light alone.
SDL_Surface* frame1080() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFC8A078u);
    return s;
}

// Red grows with the column from 82 to 181 and green with the row from 103 to 202, each starting
// again after 100 pixels; blue stays at 148. The pixel at x 250, y 130 gets red 82 + 50 = 132 and
// green 103 + 30 = 133.
std::vector<uint32_t> nightLight() {
    std::vector<uint32_t> light(640 * 360);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x)
            light[static_cast<size_t>(y) * 640 + x] =
                0xFF000000u | uint32_t(82 + x % 100) << 16 | uint32_t(103 + y % 100) << 8 | 148u;
    return light;
}

void BM_LightResolveCores(benchmark::State& state) {
    SDL_Surface* frame = frame1080();
    const std::vector<uint32_t> light = nightLight();
    for (auto _ : state) {
        multiplyByLight(frame, {0, 0, 1920, 1080}, light.data(), 640, 360);
        // Makes the compiler treat the frame's pixels as read, so the writes count as used.
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_LightResolveCores)->Unit(benchmark::kMillisecond);

void BM_LightResolveSdl(benchmark::State& state) {
    SDL_Surface* frame = frame1080();
    const std::vector<uint32_t> pixels = nightLight();
    SDL_Surface* light = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 640, 360);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    // Modulate multiplies the frame's colour by the texture's and keeps the frame's alpha; the
    // linear filter smooths the threefold stretch each way.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_MOD);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // SDL may queue the copy, so the flush makes the drawing happen inside the iteration that
        // is timed.
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(texture);
    // The renderer draws into the frame's pixels, so it must go before the frame is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(light);
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_LightResolveSdl)->Unit(benchmark::kMillisecond);

KX1_BENCH_PAIR("light multiply 1920x1080, cores against SDL", "BM_LightResolveCores", "BM_LightResolveSdl");

} // namespace

} // namespace kx1
