// The once-a-second status tick of 2,000 animals in 50 fenced exhibits with food down and guests watching:
// one pass ticks every animal once, as one simulated second does. With the argument 1 every tenth animal is a
// predator of the others, and its chases and their flights plan routes on most ticks.

#include "GridFences.h"
#include "animals/Animals.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

void BM_AnimalsStatusTick(benchmark::State& state) {
    WorldMap map;
    map.makeBlank(10 * GridFences::kSize, 5 * GridFences::kSize, 0);
    GridFences fences;
    Piles piles;
    Animals animals;
    animals.worldMap = &map;
    animals.fenceQueries = &fences;
    animals.piles = &piles;
    animals.types.resize(2);
    for (int t = 0; t < 2; ++t) {
        Animals::Type& type = animals.types[static_cast<size_t>(t)];
        type.file = t == 0 ? "animals/grazer/grazer.ai" : "animals/hunter/hunter.ai";
        type.nameId = 100 + t;
        type.slowSpeed = 0.5f;
        type.fastSpeed = 1.5f;
        type.creproductionchance = 5;
        type.creproductioninterval = 200;
        type.chappyreproducethreshold = 0;
        type.cdrinkwaterchance = 5;
        type.cchaseanimalchance = 5;
    }
    animals.types[1].prey[0] = {100};
    animals.types[1].prey[1] = {100};
    animals.viewAreas = [](int exhibit) {
        Animals::ViewArea area;
        int x0 = (exhibit - 1) % 10 * GridFences::kSize, y0 = (exhibit - 1) / 10 * GridFences::kSize;
        area.tiles = {{x0 - 1, y0}, {x0 - 1, y0 + 1}};
        for (int y = y0; y < y0 + GridFences::kSize; ++y)
            area.seenTiles.push_back({x0, y});
        area.guests = 12;
        return std::vector<Animals::ViewArea>{area};
    };
    for (int e = 1; e <= 50; ++e) {
        int x0 = (e - 1) % 10 * GridFences::kSize, y0 = (e - 1) / 10 * GridFences::kSize;
        piles.addFood(e, static_cast<float>(x0) + 4.5f, static_cast<float>(y0) + 4.5f, 1, "herbchow");
        for (int i = 0; i < 40; ++i) {
            float x = static_cast<float>(x0) + 0.5f + static_cast<float>(i % 8);
            float y = static_cast<float>(y0) + 0.5f + static_cast<float>(i / 8);
            bool predator = state.range(0) == 1 && i % 10 == 0;
            animals.adopt(predator ? 1 : 0, i % 2 == 1, x, y, &map, &fences, true, -1);
        }
    }
    animals.members.reserve(animals.members.size() + 4096);
    double now = 0;
    for (auto _ : state) {
        now += 1;
        animals.now = now;
        for (size_t i = 0; i < animals.members.size(); ++i)
            animals.tick(animals.members[i], map, fences);
        // Births and deaths stay out of the measured pass; the herd keeps its size.
        animals.births.clear();
        animals.messages.clear();
        benchmark::DoNotOptimize(animals.members.data());
    }
    state.counters["animals"] = static_cast<double>(animals.members.size());
}
BENCHMARK(BM_AnimalsStatusTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
