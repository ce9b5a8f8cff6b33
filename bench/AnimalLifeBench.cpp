// The once-a-second status tick of 2,000 animals in 50 fenced exhibits with food down and guests watching:
// one pass ticks every animal once, as one simulated second does. With the argument 1 every tenth animal is a
// predator of the others, and its chases and their flights plan routes on most ticks.

#include "animals/Animals.h"
#include "animals/FenceQueries.h"
#include "world/Piles.h"
#include "world/WorldMap.h"

#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

// Ten by five exhibits of 8 x 8 tiles, side by side.
class TickFences : public FenceQueries {
public:
    static constexpr int kSize = 8;
    int exhibitAt(int x, int y) const override {
        if (x < 0 || y < 0 || x >= 10 * kSize || y >= 5 * kSize)
            return -1;
        return 1 + x / kSize + 10 * (y / kSize);
    }
    std::optional<Exhibit> exhibit(int id) const override {
        if (id < 1 || id > 50)
            return std::nullopt;
        Exhibit e;
        e.enclosed = true;
        return e;
    }
    std::vector<int> exhibitIds() const override {
        std::vector<int> ids;
        for (int i = 1; i <= 50; ++i)
            ids.push_back(i);
        return ids;
    }
    std::optional<Piece> at(const FenceEdge& edge) const override {
        int along = edge.side == 0 ? edge.x : edge.y;
        if (along % kSize == 0)
            return Piece{};
        return std::nullopt;
    }
    bool insideZoo(int, int) const override { return true; }
    std::vector<FenceEdge> wallsOf(int) const override { return {}; }
    std::vector<std::pair<int, int>> tilesOf(int id) const override {
        std::vector<std::pair<int, int>> out;
        if (id < 1 || id > 50)
            return out;
        int x0 = (id - 1) % 10 * kSize, y0 = (id - 1) / 10 * kSize;
        for (int x = x0; x < x0 + kSize; ++x)
            for (int y = y0; y < y0 + kSize; ++y)
                out.push_back({x, y});
        return out;
    }
};

void BM_AnimalsStatusTick(benchmark::State& state) {
    WorldMap map;
    map.makeBlank(10 * TickFences::kSize, 5 * TickFences::kSize, 0);
    TickFences fences;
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
        int x0 = (exhibit - 1) % 10 * TickFences::kSize, y0 = (exhibit - 1) / 10 * TickFences::kSize;
        area.tiles = {{x0 - 1, y0}, {x0 - 1, y0 + 1}};
        for (int y = y0; y < y0 + TickFences::kSize; ++y)
            area.seenTiles.push_back({x0, y});
        area.guests = 12;
        return std::vector<Animals::ViewArea>{area};
    };
    for (int e = 1; e <= 50; ++e) {
        int x0 = (e - 1) % 10 * TickFences::kSize, y0 = (e - 1) / 10 * TickFences::kSize;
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
