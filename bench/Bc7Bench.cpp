// The BC7 encoder over a high-definition sprite: blocks a second, fast and best quality, on 1 and 8 threads.

#include "render/Bc7Encoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kx1 {

namespace {

// 512x512 pixels of sprite-like art: shaded round shapes with soft edges on a transparent background, an
// outline and some noise, so that flat, opaque, edge and transparent blocks all occur.
std::vector<uint8_t> spritePicture(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    uint32_t state = 7;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>(state >> 28) - 8;
            const double cx = (x % 128) - 64.0, cy = (y % 128) - 64.0;
            const double d = std::sqrt(cx * cx + cy * cy);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            const double shade = 1.0 - d / 64.0;
            p[0] = static_cast<uint8_t>(std::clamp(60 + 150 * shade + noise, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(40 + 120 * shade * ((x / 128) % 2) + noise, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(30 + 60 * shade * ((y / 128) % 2), 0.0, 255.0));
            p[3] = static_cast<uint8_t>(d > 60 ? 0 : d > 56 ? (60 - d) * 63 : 255);
            if (d > 54 && d <= 56)
                p[0] = p[1] = p[2] = 20;
        }
    return px;
}

void BM_Bc7Encode(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const bool best = state.range(1) != 0;
    constexpr int kSize = 512;
    const std::vector<uint8_t> px = spritePicture(kSize);
    std::vector<uint8_t> blocks(static_cast<size_t>(kSize) * kSize);
    for (auto _ : state) {
        Bc7Encoder::encode(px.data(), kSize, kSize, kSize * 4, blocks.data(), threads, best);
        benchmark::DoNotOptimize(blocks.data());
    }
    const int64_t perPicture = (kSize / 4) * (kSize / 4);
    state.SetItemsProcessed(state.iterations() * perPicture); // items = blocks
}
BENCHMARK(BM_Bc7Encode)
    ->ArgNames({"threads", "best"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace kx1
