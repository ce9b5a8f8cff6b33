// A lit frame of the large zoo at noon on SDL's OpenGL renderer (Mesa's llvmpipe under Xvfb): the sun maps built
// on the processor and handed to the card (KX_LIGHTING_GPU "1"), the sun atlases built on the card ("atlas"), and
// the whole lighting on the processor (the switch off). Each frame ends with a one-pixel read-back, so that the
// card's work is inside the figure.

#include "GlWindow.h"
#include "LargeZoo.h"
#include "foundation/Extras.h"
#include "lighting/GpuLighting.h"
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

// Range 0: 0 the processor's sun maps uploaded, 1 the card's atlases, 2 no card at all.
void BM_LargeZooLitFrameGl(benchmark::State& state) {
    benchzoo::GlWindow gl;
    SDL_Renderer* renderer = gl.renderer;
    if (!gl.error.empty()) {
        state.SkipWithError(gl.error.c_str());
    } else {
        LargeZoo zoo;
        if (!zoo.ok) {
            state.SkipWithError("the large zoo could not be made");
        } else {
            const char* const modes[] = {"1", "atlas", "0"};
            GpuLighting::overrideSwitch(std::string(modes[state.range(0)]));
            World& w = *zoo.world;
            const bool saved = ExtraFlags::daynight;
            ExtraFlags::daynight = true;
            w.lightingHour() = 12;
            w.centerOn(40.0f, 40.0f);
            // Frames until the models are built and the sun jobs have settled.
            for (int i = 0; i < 400; ++i) {
                w.draw(renderer);
                if (i > 8 && w.lighting.pendingModels.empty())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            uint32_t pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            for (auto _ : state) {
                w.draw(renderer);
                RenderScale::readPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            }
            const GpuLighting::Stats& stats = w.lighting.gpuLighting.stats();
            state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["card_atlas"] = w.lighting.gpuAtlasBuilt ? 1 : 0;
            state.counters["card_sun"] = w.lighting.gpuSunReady ? 1 : 0;
            state.counters["dispatches"] = double(stats.atlasDispatches);
            state.counters["ground_draws"] = double(stats.groundDraws);
            state.counters["casters"] = double(w.lighting.casterTriangles.size());
            state.counters["surfaces"] = double(w.lighting.projectedSurfaces.size());
            ExtraFlags::daynight = saved;
            GpuLighting::overrideSwitch(std::nullopt);
        }
    }
}
BENCHMARK(BM_LargeZooLitFrameGl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
