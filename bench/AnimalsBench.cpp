// One simulation step of the animals: 500 animals in 50 fenced exhibits walking about, against the budget of
// 8 ms for every system at 64 steps a frame.

#include "animals/Animals.h"
#include "animals/FenceQueries.h"
#include "world/WorldMap.h"

#include <benchmark/benchmark.h>

#include <map>

namespace kx1 {

namespace {

// Ten by five exhibits of 8 x 8 tiles, side by side, each walled on its border.
class GridFences : public FenceQueries {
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
};

void BM_AnimalsUpdateStep(benchmark::State& state) {
    WorldMap map;
    map.makeBlank(10 * GridFences::kSize, 5 * GridFences::kSize, 0);
    GridFences fences;
    Animals animals;
    animals.types.resize(1);
    Animals::Type& type = animals.types[0];
    type.file = "animals/bench/bench.ai";
    type.slowSpeed = 0.5f;
    type.fastSpeed = 1.5f;
    type.cfootprintx = 2;
    type.cfootprinty = 2;
    type.ambient = {{-100, 100, "bwalk"}};
    Animals::Command walk{"fwalk", {"0", "4"}};
    Animals::Command stand{"fplay", {"stand"}};
    type.behaviourSets[0]["bwalk"] = {walk, stand};
    type.animations[0]["stand"] = "animals/bench/stand";
    type.animations[0]["walk"] = "animals/bench/walk";
    for (int e = 0; e < 50; ++e)
        for (int i = 0; i < 10; ++i) {
            Animals::Member m;
            m.id = animals.nextId++;
            m.type = 0;
            m.exhibit = e + 1;
            m.x = static_cast<float>((e % 10) * GridFences::kSize + 1 + (i % 5)) + 0.5f;
            m.y = static_cast<float>((e / 10) * GridFences::kSize + 2 + (i / 5) * 3) + 0.5f;
            animals.members.push_back(m);
        }
    double now = 0;
    // Past the first choices, so that the steps measured are the walking ones.
    for (int i = 0; i < 120; ++i)
        animals.update(1.0f / 60.0f, now += 1.0 / 60.0, map, fences);
    for (auto _ : state) {
        animals.update(1.0f / 60.0f, now += 1.0 / 60.0, map, fences);
        benchmark::DoNotOptimize(animals.members.data());
    }
    state.counters["animals"] = static_cast<double>(animals.members.size());
}
BENCHMARK(BM_AnimalsUpdateStep)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
