// The World's frame of the large zoo at each step of the mouse wheel's zoom, with the lighting off and on, on
// SDL's OpenGL renderer in a hidden 1280 x 720 window (Mesa's llvmpipe under Xvfb), set up as the program sets
// up its renderer: the display settings read, the card's upscaler where it links and the art upscaling that
// follows from it. Each frame ends with a one-pixel read-back, so that the card's work is inside the figure.

#include "BenchPairs.h"
#include "GlWindow.h"
#include "LargeZoo.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/ArtScaler.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace kx1 {

namespace {

using benchzoo::LargeZoo;

// Range 0: the zoom in tenths (the wheel moves it by one tenth); range 1: 1 with the day and night lighting.
void BM_ZoomFrameGl(benchmark::State& state) {
    benchzoo::GlWindow gl;
    SDL_Renderer* renderer = gl.renderer;
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
    } else {
        LargeZoo zoo;
        if (!zoo.ok) {
            state.SkipWithError("the large zoo could not be made");
        } else {
            Display::load(gl.window, renderer);
            Display::noteRenderer(renderer);
            const bool onCard = GpuFsr::init(renderer, 0.2f);
            const int artKind = Display::startupArtUpscale();
            ArtScaler::init(artKind == Display::MmpxKind                                           ? ArtScaler::Mmpx
                            : (artKind == Display::Fsr || artKind == Display::Stylized) && !onCard ? ArtScaler::Fsr
                                                                                                   : ArtScaler::Off,
                            0, 0.2f);
            World& w = *zoo.world;
            const bool saved = ExtraFlags::daynight;
            ExtraFlags::daynight = state.range(1) != 0;
            w.lightingHour() = 21;
            w.centerOn(40.0f, 40.0f);
            w.renderer.zoom = float(state.range(0)) / 10.0f;
            uint32_t pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            // Frames until the lighting's models are built and the zoomed art is made.
            for (int i = 0; i < 400; ++i) {
                w.draw(renderer);
                RenderScale::readPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
                if (i > 30 && w.lighting.pendingModels.empty())
                    break;
                if (ExtraFlags::daynight)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (auto _ : state) {
                w.draw(renderer);
                RenderScale::readPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            }
            state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["card_upscaler"] = onCard ? 1 : 0;
            state.counters["zoomed_in_MB"] = double(Animation::totalZoomedInBytes()) / 1048576.0;
            ExtraFlags::daynight = saved;
            w.renderer.zoom = 1.0f;
        }
    }
}
BENCHMARK(BM_ZoomFrameGl)
    ->ArgNames({"zoom_tenths", "lit"})
    ->ArgsProduct({{5, 8, 9, 10, 11, 12, 15, 20, 30}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

KX1_BENCH_PAIR("frame two wheel steps in (1.2) vs unzoomed, unlit", "BM_ZoomFrameGl/zoom_tenths:12/lit:0/real_time",
               "BM_ZoomFrameGl/zoom_tenths:10/lit:0/real_time");
KX1_BENCH_PAIR("frame two wheel steps in (1.2) vs unzoomed, lit", "BM_ZoomFrameGl/zoom_tenths:12/lit:1/real_time",
               "BM_ZoomFrameGl/zoom_tenths:10/lit:1/real_time");
KX1_BENCH_PAIR("lit vs unlit frame, unzoomed", "BM_ZoomFrameGl/zoom_tenths:10/lit:1/real_time",
               "BM_ZoomFrameGl/zoom_tenths:10/lit:0/real_time");

} // namespace

} // namespace kx1
