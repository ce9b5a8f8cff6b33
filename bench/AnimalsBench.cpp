// One simulation step of the animals: 500 animals in 50 fenced exhibits walking about, against the budget of
// 8 ms for every system at 64 steps a frame.

#include "GridFences.h"
#include "animals/Animals.h"
#include "worldcore/WorldMap.h"

#include <benchmark/benchmark.h>

#include <map>

namespace kx1 {

namespace {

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
