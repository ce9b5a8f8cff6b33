// Art upscaling at load time and the render-scale layer's cost per texture draw.

#include "BenchPairs.h"
#include "BusyLoops.h"
#include "ReferencePaths.h"
#include "platform/ProcessStats.h"
#include "render/ArtScaler.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

// Times art upscaling through upscaleSurface and what a texture draw costs through RenderScale.
// The upscaling benchmarks share ArtScaler's settings, which belong to no object: each sets mode,
// factor and row threads, upscales a generated picture in the timed loop, then sets the threads to
// 0 and the mode to Off so the next benchmark doesn't inherit them. The kernel benchmarks call the
// reference MMPX pass directly and touch no settings. The KX1_BENCH_PAIR lines name two results by
// full benchmark name, so those strings have to follow the registered argument names and values.
// SDL's log output goes to a callback that drops it.
void quietLog(void*, int, SDL_LogPriority, const char*) {}

// A 256x256 sprite sheet: 16 sprites of a few colours on a transparent background.
SDL_Surface* spriteSheet() {
    // As a packed 32-bit value ABGR8888 has alpha in the top byte and red in the lowest, so
    // 0xFF2040C0 is red 192, green 64, blue 32. The caller owns the surface and frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ABGR8888);
    const uint32_t colours[] = {0xFF2040C0u, 0xFF30A050u, 0xFFE0D060u, 0xFF202020u};
    for (int y = 0; y < 256; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 256; ++x) {
            // Offsets from the centre of the 64-pixel cell, -32 to 31. d is the squared distance,
            // so the limits below are squared radii.
            int cx = x % 64 - 32, cy = y % 64 - 32;
            int d = cx * cx + cy * cy;
            // Beyond radius 30 (900) the pixel is fully transparent, from there in to about 28
            // (780) it is the dark outline, and further in the cell's diagonal splits the disc
            // into two colours. In the first cell (0, 0) has d = 2048 and stays 0, (32, 32) has cx
            // = cy = 0 and takes colours[0], and (40, 32) has cx = 8 > cy = 0 and takes
            // colours[1].
            row[x] = d > 900 ? 0u : d > 780 ? colours[3] : colours[((x / 64) + (y / 64) + (cx > cy)) % 3];
        }
    }
    return s;
}

// An 800x600 picture as the start-up screens show: a sky whose colour changes every few rows, hills, a
// sun and a striped field, with next to no area flat across a filter's taps.
SDL_Surface* startScreenPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < 600; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 800; ++x) {
            // The hill line lies between rows 330 and 369 and shifts with both x and y: at x = 0,
            // y = 60 it is 330 + (0 + 20) % 40 = 350. The sun is centred on (620, 120), and 2500
            // is its radius of 50 squared.
            const int hill = 330 + (x * 7 / 13 + y / 3) % 40, sunX = x - 620, sunY = y - 120;
            uint32_t r = 0, g = 0, b = 0;
            if (sunX * sunX + sunY * sunY < 2500)
                r = 255, g = 220, b = 90;
            else if (y < hill)
                r = 120 + y / 6, g = 170 + y / 8, b = 235;
            else
                r = 60 + 10 * ((x / 40 + y / 40) % 2), g = 135 + 15 * ((x / 40 + y / 40) % 2), b = 60;
            // The channels stay below 256, so none spills into its neighbour; the sky's red, for
            // one, reaches at most 120 + 368 / 6 = 181. At x = 0, y = 60 the sky is 130, 177, 235
            // and packs to 0xFFEBB182.
            row[x] = 0xFF000000u | r | g << 8 | b << 16;
        }
    }
    return s;
}

// FSR x2 of the start-up screens' picture. Arguments: row threads.
void BM_UpscaleStartScreen(benchmark::State& state) {
    SDL_LogSetOutputFunction(quietLog, nullptr);
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    ArtScaler::setHardwareThreads(static_cast<int>(state.range(0)));
    SDL_Surface* picture = startScreenPicture();
    for (auto _ : state) {
        // The result belongs to the caller. Freeing it is part of the timed work, since kept
        // surfaces would pile up with the iterations.
        SDL_Surface* out = upscaleSurface(picture, 2, false);
        benchmark::DoNotOptimize(out);
        SDL_FreeSurface(out);
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
    SDL_FreeSurface(picture);
    ArtScaler::setHardwareThreads(0);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}
// Row threads need the wall clock: by default the library goes by the CPU time of the benchmark's
// own thread, which leaves out work done on others. UseRealTime also adds the /real_time ending
// that the pair's names carry.
BENCHMARK(BM_UpscaleStartScreen)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

KX1_BENCH_PAIR("fsr x2 800x600 start screen, 8 threads vs 1", "BM_UpscaleStartScreen/threads:8/real_time",
               "BM_UpscaleStartScreen/threads:1/real_time");

// Arguments: mode (1 MMPX, 2 FSR), factor, row threads.
void BM_UpscaleSurface(benchmark::State& state) {
    SDL_LogSetOutputFunction(quietLog, nullptr);
    const int mode = static_cast<int>(state.range(0)), factor = static_cast<int>(state.range(1));
    // The factor goes both to the settings here and to the call in the loop, from one variable so
    // that the two agree.
    ArtScaler::init(mode, factor, 0.2f);
    ArtScaler::setHardwareThreads(static_cast<int>(state.range(2)));
    SDL_Surface* sheet = spriteSheet();
    for (auto _ : state) {
        SDL_Surface* out = upscaleSurface(sheet, factor, false);
        benchmark::DoNotOptimize(out);
        SDL_FreeSurface(out);
    }
    // Items are source pixels, 65,536 a call whatever the factor, so at an equal rate a x4 run has
    // produced four times the output of a x2 run.
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    SDL_FreeSurface(sheet);
    ArtScaler::setHardwareThreads(0);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}
// The mode's enum value enters the name as a number: Mmpx at factor 2 with 8 threads is reported
// as BM_UpscaleSurface/mode:1/factor:2/threads:8/real_time. A change to the enum's values would
// have to reach the pair strings too.
BENCHMARK(BM_UpscaleSurface)
    ->ArgNames({"mode", "factor", "threads"})
    ->Args({ArtScaler::Mmpx, 2, 1})
    ->Args({ArtScaler::Mmpx, 2, 8})
    ->Args({ArtScaler::Mmpx, 4, 1})
    ->Args({ArtScaler::Mmpx, 4, 8})
    ->Args({ArtScaler::Fsr, 2, 1})
    ->Args({ArtScaler::Fsr, 2, 8})
    ->Args({ArtScaler::Fsr, 3, 1})
    ->Args({ArtScaler::Fsr, 3, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

KX1_BENCH_PAIR("mmpx x2 256 px, 8 threads vs 1", "BM_UpscaleSurface/mode:1/factor:2/threads:8/real_time",
               "BM_UpscaleSurface/mode:1/factor:2/threads:1/real_time");
KX1_BENCH_PAIR("mmpx x4 256 px, 8 threads vs 1", "BM_UpscaleSurface/mode:1/factor:4/threads:8/real_time",
               "BM_UpscaleSurface/mode:1/factor:4/threads:1/real_time");
KX1_BENCH_PAIR("fsr x2 256 px, 8 threads vs 1", "BM_UpscaleSurface/mode:2/factor:2/threads:8/real_time",
               "BM_UpscaleSurface/mode:2/factor:2/threads:1/real_time");
// One thread on both sides, so that a gain from threading doesn't hide what the call costs beyond
// the plain pass.
KX1_BENCH_PAIR("mmpx x2 256 px, 1 thread vs plain kernel", "BM_UpscaleSurface/mode:1/factor:2/threads:1/real_time",
               "BM_MmpxReference/real_time");

// MMPX x2 of the sprite sheet with a busy loop on every processor beside it. Arguments: row threads.
void BM_MmpxBusyMachine(benchmark::State& state) {
    SDL_LogSetOutputFunction(quietLog, nullptr);
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    ArtScaler::setHardwareThreads(static_cast<int>(state.range(0)));
    SDL_Surface* sheet = spriteSheet();
    {
        // busy lives for this block only: the sheet is drawn before it exists, and it is destroyed
        // before the surface is freed and the settings are reset.
        BusyLoops busy(platform::processorCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the loops running before the first call
        for (auto _ : state) {
            SDL_Surface* out = upscaleSurface(sheet, 2, false);
            benchmark::DoNotOptimize(out);
            SDL_FreeSurface(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    SDL_FreeSurface(sheet);
    ArtScaler::setHardwareThreads(0);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}
BENCHMARK(BM_MmpxBusyMachine)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

KX1_BENCH_PAIR("mmpx x2 256 px beside a busy loop on every processor, 8 threads vs 1",
               "BM_MmpxBusyMachine/threads:8/real_time", "BM_MmpxBusyMachine/threads:1/real_time");

// The plain MMPX pass beside the same busy loops: the call above should stay within twice this.
void BM_MmpxKernelBusyMachine(benchmark::State& state) {
    SDL_Surface* sheet = spriteSheet();
    // One copy of the whole buffer works because a row of 256 pixels at 4 bytes is 1024 bytes,
    // with no padding before the next row. A size or format with padded rows would have to be
    // copied row by row by pitch.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(sheet->pixels),
                                 static_cast<const uint32_t*>(sheet->pixels) + 256 * 256);
    {
        BusyLoops busy(platform::processorCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (auto _ : state)
            benchmark::DoNotOptimize(kx1::reference::mmpx2x(pixels, 256, 256, false));
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    SDL_FreeSurface(sheet);
}
BENCHMARK(BM_MmpxKernelBusyMachine)->Unit(benchmark::kMillisecond)->UseRealTime();

// MMPX x2 of the sprite sheet in SDL's other common formats, beside a busy loop on every processor: the
// format's reading is part of the call. Arguments: format (0 ARGB8888, 1 8-bit palette), row threads.
void BM_MmpxBusyMachineFormats(benchmark::State& state) {
    SDL_LogSetOutputFunction(quietLog, nullptr);
    ArtScaler::init(ArtScaler::Mmpx, 2, 0.2f);
    ArtScaler::setHardwareThreads(static_cast<int>(state.range(1)));
    SDL_Surface* sheet = spriteSheet();
    SDL_Surface* picture = nullptr;
    if (state.range(0) == 0) {
        // Converted once, before the busy loops start, so the timing holds how upscaleSurface
        // reads the format and not this conversion.
        picture = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_ARGB8888, 0);
    } else {
        picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 8, SDL_PIXELFORMAT_INDEX8);
        // Entry 0 has alpha 0 and stands for the sheet's transparent background. The four entries
        // cover the whole range of indices written below.
        const SDL_Color colours[4] = {{0, 0, 0, 0}, {32, 64, 192, 255}, {48, 160, 80, 255}, {224, 208, 96, 255}};
        SDL_SetPaletteColors(picture->format->palette, colours, 0, 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Source and destination are each stepped by their own pitch, as a row takes 4
                // bytes a pixel in one and 1 byte in the other. A zero pixel becomes index 0, and
                // the others can't: 1 + remainder gives 1 to 3. For 0xFF30A050 the shifted value
                // 0xFF30A0 leaves 1 when divided by 3, so the index is 2.
                const uint32_t p =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch)[x];
                static_cast<uint8_t*>(picture->pixels)[y * picture->pitch + x] =
                    static_cast<uint8_t>(p == 0 ? 0 : 1 + (p >> 8) % 3);
            }
    }
    {
        BusyLoops busy(platform::processorCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (auto _ : state) {
            SDL_Surface* out = upscaleSurface(picture, 2, false);
            benchmark::DoNotOptimize(out);
            SDL_FreeSurface(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(sheet);
    ArtScaler::setHardwareThreads(0);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}
BENCHMARK(BM_MmpxBusyMachineFormats)
    ->ArgNames({"format", "threads"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both sides run beside the same number of busy loops, so the ratio shows what the call adds under
// load and not the load itself.
KX1_BENCH_PAIR("mmpx x2 256 px call vs its kernel, beside a busy loop on every processor, 1 thread",
               "BM_MmpxBusyMachine/threads:1/real_time", "BM_MmpxKernelBusyMachine/real_time");
KX1_BENCH_PAIR("mmpx x2 256 px call vs its kernel, beside a busy loop on every processor, 8 threads",
               "BM_MmpxBusyMachine/threads:8/real_time", "BM_MmpxKernelBusyMachine/real_time");
KX1_BENCH_PAIR("mmpx x2 256 px 8-bit palette call vs the kernel, busy loop on every processor, 8 threads",
               "BM_MmpxBusyMachineFormats/format:1/threads:8/real_time", "BM_MmpxKernelBusyMachine/real_time");

// The plain MMPX pass on the calling thread, over pixels already read: the kernel's cost alone.
void BM_MmpxReference(benchmark::State& state) {
    SDL_Surface* sheet = spriteSheet();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(sheet->pixels),
                                 static_cast<const uint32_t*>(sheet->pixels) + 256 * 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(kx1::reference::mmpx2x(pixels, 256, 256, false));
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    SDL_FreeSurface(sheet);
}
// The pass runs on the calling thread, but it is paired with a wall-clock result and so has to be
// measured by the same clock.
BENCHMARK(BM_MmpxReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small sprite drawn over and over on the software renderer, at the scale given.
struct DrawFixture {
    // Members are initialised in the order declared, and the software renderer is created on
    // target, so target has to stay first.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture = nullptr;
    DrawFixture() {
        SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sprite, nullptr, 0xFF80C040u);
        texture = SDL_CreateTextureFromSurface(renderer, sprite);
        // The texture has its own copy of the pixels, so the sprite isn't needed after this.
        SDL_FreeSurface(sprite);
    }
    ~DrawFixture() {
        // The reverse of creation: the texture belongs to the renderer, and the renderer draws
        // into target's pixels, so target goes last.
        SDL_DestroyTexture(texture);
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

// The bare SDL call with the destination the layer would send at that scale.
void BM_TextureDrawBareSdl(benchmark::State& state) {
    DrawFixture f;
    const float scale = static_cast<float>(state.range(0));
    SDL_Rect src{0, 0, 4, 4};
    // Position and size are both multiplied by hand: at scale 2 the rectangle (10, 12, 4, 4)
    // becomes (20, 24, 8, 8). BM_TextureDrawRenderScale passes the unscaled rectangle, so a change
    // to one has to be made in the other.
    SDL_FRect dst{10 * scale, 12 * scale, 4 * scale, 4 * scale};
    for (auto _ : state)
        benchmark::DoNotOptimize(SDL_RenderCopyF(f.renderer, f.texture, &src, &dst));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextureDrawBareSdl)->ArgName("scale")->Arg(1)->Arg(2);

// The same draw as the bare call, but with an integer rectangle that the layer scales. At equal
// scale the difference between the two results is the layer's cost per draw.
void BM_TextureDrawRenderScale(benchmark::State& state) {
    DrawFixture f;
    const float scale = static_cast<float>(state.range(0));
    // Set once ahead of the loop, so that only the per-draw work is timed.
    RenderScale::setScale(f.renderer, scale, scale);
    SDL_Rect src{0, 0, 4, 4};
    SDL_Rect dst{10, 12, 4, 4};
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderScale::renderTexture(f.renderer, f.texture, &src, &dst));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextureDrawRenderScale)->ArgName("scale")->Arg(1)->Arg(2);

} // namespace

} // namespace kx1
