// Drawing 40 animals inside a 20 x 20 tank at render scale 2 on a 1280 x 720 software target: sprites wholly
// in the water drawn once (the fast path) against once per one-pixel water column, and with the tank draw
// cache keeping the list and outline between calls as a frame's strips do.

#include "../tests/assets/AnimationFixtures.h"
#include "animals/AnimalTank.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

struct TankHerd {
    TankHerd() {
        map.makeBlank(64, 64, 0);
        Fences::Exhibit e;
        e.id = 1;
        e.isTank = e.enclosed = true;
        e.wallHeight = 5;
        e.fillLevel = 1;
        e.waterSurface = 4;
        for (int x = 20; x < 40; ++x)
            for (int y = 20; y < 40; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        animals.fences = &fences;
        animals.tankAt = [](float x, float y) { return x >= 20 && x < 40 && y >= 20 && y < 40 ? 1 : -1; };
        animals.types.resize(1);
        animals.types[0].file = "animals/fish/fish.ai";
        animals.types[0].animations[0]["swim"] = "animals/fish/swim";
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        std::vector<testkit::ArtFrame> f{animtest::solid(24, 16, 40, 12, 16)};
        list.push_back({"N", animtest::direction(f, &palette, 24, 16)});
        swim = animtest::animation(list);
        animals.loadedArt["animals/fish/swim"] = swim.get();
        animals.panelArt[swim.get()] = nullptr;
        for (int i = 0; i < 40; ++i) {
            Animals::Member m;
            m.id = animals.nextId++;
            m.type = 0;
            m.x = 21.5f + float(i % 8) * 2;
            m.y = 21.5f + float(i / 8) * 3;
            // Most swim deep; every fifth one breaks the surface and is cut at the water.
            m.height = i % 5 == 0 ? 4.5f : 1.5f;
            m.animation = "swim";
            animals.members.push_back(m);
        }
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 64;
        view.halfWidth = 320;
        view.halfHeight = 180;
        view.centerOn(30, 30, 0);
    }
    Pallet palette = animtest::ramp();
    std::unique_ptr<Animation> swim;
    WorldMap map;
    Fences fences;
    Animals animals;
    WorldRenderer view;
};

void BM_AnimalsDrawTankContents(benchmark::State& state) {
    TankHerd herd;
    animtest::Canvas canvas(1280, 720);
    RenderScale::setScale(canvas.renderer, 2, 2);
    useClipFastPath(state.range(0) != 0);
    useTankDrawCache(state.range(1) != 0);
    for (auto _ : state) {
        drawTankContents(herd.animals, canvas.renderer, herd.view, herd.map, 1, false);
        drawTankContents(herd.animals, canvas.renderer, herd.view, herd.map, 1, true);
    }
    useTankDrawCache(false);
    useClipFastPath(true);
    state.SetLabel(std::string(state.range(0) ? "fast path" : "columns") + (state.range(1) ? ", cached" : ""));
}
BENCHMARK(BM_AnimalsDrawTankContents)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
