// Layouts: finding elements by id, which screens do many times a frame, over a screen of 500 elements; and
// building and drawing such a screen.

#include "LytWriter.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiLayout.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace kx1 {

namespace {

void quietLog(void*, int, SDL_LogPriority, const char*) {}

// 500 elements: 50 panels at the top, each with 9 elements anchored to it, a third of those anchored one level
// deeper, as screens nest their parts.
std::string screenOf500() {
    testkit::LytWriter lyt;
    lyt.layoutInfo({{"id", "1"}});
    int id = 1000;
    for (int panel = 0; panel < 50; ++panel) {
        int panelId = id++;
        lyt.element("panel" + std::to_string(panelId), "UIImage",
                    {{"id", std::to_string(panelId)}, {"x", std::to_string(panel % 10 * 80)}, {"y", "0"}});
        int last = panelId;
        for (int k = 0; k < 9; ++k) {
            int own = id++;
            int anchor = k % 3 == 2 ? last : panelId;
            const char* type = k % 3 == 0 ? "UIButton" : k % 3 == 1 ? "UIImage" : "UIScrollBar";
            std::string name = "e";
            name += std::to_string(own);
            lyt.element(name, type,
                        {{"id", std::to_string(own)}, {"anchor", std::to_string(anchor)}, {"x", "2"}, {"y", "2"}});
            last = own;
        }
    }
    return lyt.text();
}

struct LayoutBench {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<ResourceManager> resources;
    std::string text = screenOf500();
    LayoutBench() {
        SDL_LogSetOutputFunction(quietLog, nullptr);
        FontManager::installFactory();
        resources = std::make_unique<ResourceManager>(nullptr);
    }
    ~LayoutBench() {
        resources.reset();
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::unique_ptr<UiLayout> build() {
        return std::make_unique<UiLayout>(new IniReader(text.data(), text.size()), resources.get());
    }
};

// One look-up of an element near the start, one in the middle, one of the last and one that is missing.
void BM_FindElement(benchmark::State& state) {
    LayoutBench b;
    auto layout = b.build();
    const int wanted = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout->findElement(wanted));
}
BENCHMARK(BM_FindElement)->Arg(1001)->Arg(1250)->Arg(1499)->Arg(99999);

void BM_BuildLayout500(benchmark::State& state) {
    LayoutBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.build());
}
BENCHMARK(BM_BuildLayout500)->Unit(benchmark::kMicrosecond);

// A frame of the screen: its elements collected, ordered by layer and drawn (buttons as flat boxes).
void BM_DrawLayout500(benchmark::State& state) {
    LayoutBench b;
    auto layout = b.build();
    const SDL_Rect screen{0, 0, 800, 600};
    for (auto _ : state) {
        layout->draw(b.renderer, &screen);
        SDL_RenderFlush(b.renderer);
    }
}
BENCHMARK(BM_DrawLayout500)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
