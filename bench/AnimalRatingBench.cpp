// Rating 50 exhibits of 40 animals each with scenery, shelters and dung lying about (every record dirty, as
// after a month's step), and collecting 2,000 animals into the frame's draw list, a fifth of them long
// bodies cut into strips.

#include "GridFences.h"
#include "animals/Animals.h"
#include "assets/Animation.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kx1 {

namespace {

// Builds the fixed scene that both benchmarks below measure: 50 exhibits in a grid ten wide and
// five deep, populated once in the constructor, before any timing starts. The animals hold
// pointers to the map, fences, piles, objects and animation beside them, so a Herd must stay where
// it was constructed and not be copied or moved.
struct Herd {
    WorldMap map;
    GridFences fences;
    Piles piles;
    PlacedObjects objects;
    Animals animals;
    Animation stand;
    Herd() {
        map.makeBlank(10 * GridFences::kSize, 5 * GridFences::kSize, 0);
        animals.worldMap = &map;
        animals.fenceQueries = &fences;
        animals.piles = &piles;
        animals.objects = &objects;
        stand.maxFrames = 8;
        stand.frameTime = 100;
        animals.types.resize(2);
        for (int t = 0; t < 2; ++t) {
            Animals::Type& type = animals.types[size_t(t)];
            type.file = t == 0 ? "animals/grazer/grazer.ai" : "animals/long/long.ai";
            // Gives name ids 100 and 101, the keys that compatibleAnimals uses below, so both
            // types list the first at 3 and the second at -2.
            type.nameId = 100 + t;
            type.terrain[0] = 70;
            type.suitableObjects = {{7001, 5}, {7002, -2}};
            type.compatibleAnimals = {{100, 3}, {101, -2}};
            type.cneedshelter = true;
            type.cfootprintx = 2;
            // Both types are 2 wide, but the second is 6 deep instead of 2.
            type.cfootprinty = t == 0 ? 2 : 6;
            type.animations[0]["stand"] = "animals/bench/stand";
            type.animations[1]["stand"] = "animals/bench/stand";
        }
        // Registered under the path that both types name for "stand" in both animation slots, so
        // all animals share this one object.
        animals.loadedArt["animals/bench/stand"] = &stand;
        Animals::ObjectInfo tree, rock, hut;
        tree.nameId = 7001;
        tree.foliage = true;
        rock.nameId = 7002;
        rock.rock = true;
        hut.building = true;
        hut.shelter = true;
        hut.capacity = 4;
        hut.footprintX = hut.footprintY = 2;
        const std::pair<const char*, Animals::ObjectInfo*> kinds[] = {{"tree", &tree}, {"rock", &rock}, {"hut", &hut}};
        // The key combines the subtype and type name given to the placed objects below.
        for (const auto& [name, offer] : kinds)
            animals.objectInfo["scenery/bench/" + std::string(name) + ".ai"] = *offer;
        int id = 1;
        for (int e = 1; e <= 50; ++e) {
            // Exhibits count from 1: number 12 gives column 1, row 1, so its corner is one kSize
            // along both axes.
            int x0 = (e - 1) % 10 * GridFences::kSize, y0 = (e - 1) / 10 * GridFences::kSize;
            for (int i = 0; i < 6; ++i) {
                PlacedObjects::Object o;
                o.subtype = "bench";
                // Six objects over three kinds put two trees, two rocks and two huts in each
                // exhibit.
                o.typeName = kinds[i % 3].first;
                o.x = float(x0) + 1.5f + float(i);
                o.y = float(y0) + 6.0f;
                o.id = id++;
                objects.objects.push_back(o);
            }
            piles.addDung(e, float(x0) + 2.5f, float(y0) + 2.5f, false, 0);
            for (int i = 0; i < 40; ++i) {
                float x = float(x0) + 0.5f + float(i % 8);
                float y = float(y0) + 0.5f + float(i / 8);
                // Every fifth animal is of the second type: 8 of 40 here, 400 of 2,000 overall.
                int who = animals.adopt(i % 5 == 0 ? 1 : 0, i % 2 == 1, x, y, &map, &fences, true, -1);
                if (Animals::Member* m = animals.member(who))
                    m->exhibit = e;
            }
        }
    }
};

void BM_AnimalsRateFiftyExhibits(benchmark::State& state) {
    Herd herd;
    for (auto _ : state) {
        // Repeated inside the timed loop so that each pass starts from the same state; its own
        // cost is included.
        herd.animals.markDirty(-1);
        int sum = 0;
        for (int e = 1; e <= 50; ++e)
            sum += herd.animals.exhibitScore(e);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["animals"] = double(herd.animals.members.size());
}
BENCHMARK(BM_AnimalsRateFiftyExhibits)->Unit(benchmark::kMillisecond);

void BM_AnimalsCollectTwoThousand(benchmark::State& state) {
    Herd herd;
    WorldRenderer view;
    std::vector<Drawable> list;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes don't pay for growing it again.
        list.clear();
        herd.animals.collect(view, herd.map, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["animals"] = double(herd.animals.members.size());
    // The list still holds the last pass, so this is entries per pass, not a running total.
    state.counters["entries"] = double(list.size());
}
BENCHMARK(BM_AnimalsCollectTwoThousand)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
