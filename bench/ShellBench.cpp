// The shell's per-frame work: the game clock's fast path, the layout-space copy of a frame's input and the
// drawing of a screen at the UI scale on each of its paths, against the same drawing without the scale.

#include "render/RenderScale.h"
#include "shell/InputCollect.h"
#include "ui/GameClock.h"
#include "ui/UiScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace kx1 {

namespace {

// Frames at speed 20: 64 steps a frame at most, within the 8 ms budget.
void BM_GameClockFastFrame(benchmark::State& state) {
    GameClock clock;
    int steps = 0;
    auto step = [&](float, float) {
        ++steps;
        return true;
    };
    for (auto _ : state) {
        clock.advance(0.25, 20.0f, false, step);
        benchmark::DoNotOptimize(clock.accumulator);
    }
    state.counters["steps/frame"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameClockFastFrame);

// A busy frame's input: 64 mouse motions and presses mapped into the layout space.
void BM_InputToLayoutSpace(benchmark::State& state) {
    std::vector<Input> inputs(64);
    for (size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].category = InputCategory::Mouse;
        inputs[i].kind = i % 2 ? InputKind::Motion : InputKind::LeftDown;
        inputs[i].x = inputs[i].x2 = static_cast<int>(i * 17 % 1920);
        inputs[i].y = inputs[i].y2 = static_cast<int>(i * 29 % 1080);
    }
    UiTransform t = uiTransformFor(1920, 1080);
    for (auto _ : state)
        benchmark::DoNotOptimize(toLayoutSpace(inputs, t));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}
BENCHMARK(BM_InputToLayoutSpace);

// A screen of 40 filled boxes drawn into the centred area of a 1600x1200 software target: directly at
// scale 1 and 2, through the smooth layer at 2, and without drawAtUiScale at all.
void BM_DrawAtUiScale(benchmark::State& state) {
    const float scale = state.range(0) / 10.0f;
    const bool smooth = state.range(1) == 2;
    const bool bare = state.range(1) == 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    int saved = artFilterKind;
    artFilterKind = smooth ? 2 : 0;
    UiTransform t{scale, 0, 0};
    auto screen = [&](SDL_Renderer* r) {
        drawInCentredArea(r, t, [&] {
            for (int i = 0; i < 40; ++i) {
                SDL_Rect box{(i % 8) * 100, (i / 8) * 120, 90, 110};
                SDL_SetRenderDrawColor(r, static_cast<Uint8>(i * 6), 90, 160, 255);
                RenderScale::fillRect(r, &box);
            }
        });
    };
    for (auto _ : state) {
        if (bare)
            screen(renderer);
        else
            drawAtUiScale(renderer, nullptr, scale, screen);
        SDL_RenderFlush(renderer);
    }
    artFilterKind = saved;
    releaseUiSmoothTarget();
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawAtUiScale)
    ->ArgNames({"scale10", "path"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({20, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
