// The per-frame cost of text: the rendered-text cache when a screen's texts stay the same, a text that
// changes every frame (money, clocks), and a wrapped multi-line text element.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiText.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

void quietLog(void*, int, SDL_LogPriority, const char*) {}

// A software canvas and a resource manager whose font 100 is a sans face at 12 points.
struct TextBench {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<ResourceManager> resources;
    TextBench() {
        SDL_LogSetOutputFunction(quietLog, nullptr);
        FontManager::installFactory();
        resources = std::make_unique<ResourceManager>(nullptr);
        fonts().lookup = [](uint32_t id) {
            return id == 100 ? std::string("Tahoma") : std::string(id == 101 ? "12" : "");
        };
    }
    ~TextBench() {
        resources.reset();
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    FontManager& fonts() { return *resources->fontManager(); }
    void draw(SDL_Texture* t, int y) {
        SDL_Rect at{10, y, 0, 0};
        fonts().textSize(t, &at.w, &at.h);
        RenderScale::renderTexture(renderer, t, nullptr, &at);
    }
};

// A frame of a screen: 200 different texts that were all drawn before.
void BM_CachedTextsFrame(benchmark::State& state) {
    TextBench b;
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i)
        texts.push_back("Label number " + std::to_string(i));
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i)
            b.draw(b.fonts().renderText(b.renderer, 100, texts[i], 0xffade4ff, 0, true), static_cast<int>(i % 40) * 15);
        SDL_RenderFlush(b.renderer);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CachedTextsFrame)->Unit(benchmark::kMicrosecond);

// One text that is new every frame, rendered, drawn, and an old one evicted once the cache is full.
void BM_ChangingText(benchmark::State& state) {
    TextBench b;
    b.fonts().scale = static_cast<float>(state.range(0)) / 100.0f;
    int value = 0;
    for (auto _ : state) {
        std::string text = "$";
        text += std::to_string(value++);
        b.draw(b.fonts().renderText(b.renderer, 100, text, 0xffffffff, 0, true), 10);
        SDL_RenderFlush(b.renderer);
    }
    state.counters["cached"] = static_cast<double>(b.fonts().cachedTexts());
}
BENCHMARK(BM_ChangingText)->ArgName("scale%")->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// A text element of twelve wrapped lines drawn every frame, its lines already measured.
void BM_WrappedTextElement(benchmark::State& state) {
    TextBench b;
    std::string keys = "[story]\ntype = UIText\nfont = 100\nx = 20\ny = 20\ndx = 300\ndy = 400\n";
    IniReader ini(keys.data(), keys.size());
    UiText text(&ini, b.resources.get(), "story");
    std::string story;
    for (int i = 0; i < 40; ++i)
        story += "zebras graze beside the lake ";
    text.setText(story);
    SDL_Rect screen{0, 0, 800, 600};
    for (auto _ : state) {
        text.draw(b.renderer, &screen);
        SDL_RenderFlush(b.renderer);
    }
    state.counters["lines"] = static_cast<double>(text.lines.size());
}
BENCHMARK(BM_WrappedTextElement)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
