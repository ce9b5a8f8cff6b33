// The graphics card's passes on SDL's OpenGL renderer (Mesa's llvmpipe under Xvfb) at 1280x720 and 1920x1080:
// the world layer's upscaling (EASU then RCAS from half the size), each post effect and the final colour pass.
// Each iteration ends with a one-pixel read-back, which waits until the pass is drawn; the baseline measures that
// read-back over a cleared frame alone. Run under xvfb-run; without a display the benchmarks are skipped.

#include "render/GpuFsr.h"
#include "render/GraphicsEffects.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

void quietLog(void*, int, SDL_LogPriority, const char*) {}

class GlFrame {
public:
    GlFrame(int w, int h) : w_(w), h_(h) {
        if (!std::getenv("DISPLAY"))
            return;
        SDL_LogSetOutputFunction(quietLog, nullptr);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        videoUp_ = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window_ = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ && !GpuFsr::init(renderer_, 0.2f)) {
            RenderScale::destroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    ~GlFrame() {
        if (renderer_)
            RenderScale::destroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoUp_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_LogSetOutputFunction(nullptr, nullptr);
    }
    GlFrame(const GlFrame&) = delete;
    GlFrame& operator=(const GlFrame&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // A frame with something on it: two colours split by a diagonal band.
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 40, 110, 60, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, 220, 200, 150, 255);
        for (int y = 0; y < h_; y += 8) {
            const SDL_Rect band{y * w_ / h_ / 2, y, w_ / 3, 8};
            RenderScale::fillRect(renderer_, &band);
        }
    }
    // Waits for the drawing so far.
    void finish() {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        RenderScale::readPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    int w_, h_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

std::unique_ptr<GlFrame> open(benchmark::State& state) {
    auto frame = std::make_unique<GlFrame>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!frame->renderer())
        state.SkipWithError("no OpenGL renderer with shader passes (run under xvfb-run)");
    return frame;
}

void BM_GpuReadBackBaseline(benchmark::State& state) {
    std::unique_ptr<GlFrame> frame = open(state);
    if (!frame->renderer())
        return;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(frame->renderer(), 40, 110, 60, 255);
        SDL_RenderClear(frame->renderer());
        frame->finish();
    }
}
BENCHMARK(BM_GpuReadBackBaseline)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The world at zoom 2: drawn into layer 0 at half the size, then EASU and RCAS onto the window.
void BM_GpuLayerUpscale(benchmark::State& state) {
    std::unique_ptr<GlFrame> frame = open(state);
    if (!frame->renderer())
        return;
    SDL_Renderer* r = frame->renderer();
    for (auto _ : state) {
        GpuFsr::beginLayer(r, 0, frame->w() / 2, frame->h() / 2, 0xff000000u);
        SDL_SetRenderDrawColor(r, 220, 200, 150, 255);
        const SDL_Rect block{frame->w() / 8, frame->h() / 8, frame->w() / 4, frame->h() / 4};
        RenderScale::fillRect(r, &block);
        GpuFsr::drawLayer(r, 0, frame->w() / 2.0f, frame->h() / 2.0f, false);
        frame->finish();
    }
}
BENCHMARK(BM_GpuLayerUpscale)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One post effect over the frame: range(2) is FXAA, bloom, tilt-shift or the colour grade.
void BM_GpuEffect(benchmark::State& state) {
    std::unique_ptr<GlFrame> frame = open(state);
    if (!frame->renderer())
        return;
    GraphicsEffects::forget();
    GraphicsEffects::Settings s;
    const int id = static_cast<int>(state.range(2));
    s.fxaa = id == GraphicsEffects::Fxaa;
    s.bloom = id == GraphicsEffects::Bloom ? 2 : 0;
    s.tiltshift = id == GraphicsEffects::TiltShift ? 2 : 0;
    s.contrast = s.vibrance = id == GraphicsEffects::Grade ? 50 : 0;
    s.vignette = s.grain = id == GraphicsEffects::Grade;
    const GraphicsEffects::Pass pass = GraphicsEffects::passes(s).at(0);
    const int handle = GraphicsEffects::effect(id).compile();
    if (!handle) {
        state.SkipWithError("the effect did not compile");
        return;
    }
    frame->draw();
    for (auto _ : state) {
        GpuFsr::applyShader(frame->renderer(), handle, pass.params, pass.linear);
        frame->finish();
    }
    GraphicsEffects::forget();
}
BENCHMARK(BM_GpuEffect)
    ->ArgNames({"w", "h", "effect"})
    ->ArgsProduct({{1280}, {720}, {0, 1, 2, 3}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The final colour pass with a colour filter and brightness on.
void BM_GpuColourPass(benchmark::State& state) {
    std::unique_ptr<GlFrame> frame = open(state);
    if (!frame->renderer())
        return;
    GpuFsr::setColour(1, 1, 1.2f);
    frame->draw();
    for (auto _ : state) {
        GpuFsr::presentFrame(frame->renderer());
        frame->finish();
    }
    GpuFsr::setColour(0, 1, 1);
}
BENCHMARK(BM_GpuColourPass)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
