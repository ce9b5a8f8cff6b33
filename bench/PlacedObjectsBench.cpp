// The ground painter with a large zoo: 5,000 placed objects spread over a 100 x 100 map, most of them off the
// screen, painted on the software renderer with sprite pruning on and off; and the fence ordering of many unit
// records against many fence halves.

#include "../tests/assets/AnimationFixtures.h"
#include "objects/DrawList.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace kx1 {

namespace {

void PlacedObjectsDraw(benchmark::State& state) {
    const bool pruning = state.range(0) != 0;
    const Pallet palette = animtest::ramp();
    std::unique_ptr<Animation> art =
        animtest::animation({{"NE", animtest::direction({animtest::solid(24, 32, 9, 12, 32)}, &palette, 24, 32)},
                             {"SE", animtest::direction({animtest::solid(24, 32, 19, 12, 32)}, &palette, 24, 32)},
                             {"SW", animtest::direction({animtest::solid(24, 32, 29, 12, 32)}, &palette, 24, 32)},
                             {"NW", animtest::direction({animtest::solid(24, 32, 39, 12, 32)}, &palette, 24, 32)}});
    PlacedObjects objects;
    // A fixed seed gives the runs with and without pruning the same scene, so their times can be
    // compared.
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        PlacedObjects::Object o;
        o.entityClass = "objects";
        o.subtype = "foliage";
        o.typeName = "bush";
        // Positions have hundredths of a tile, from 0 to 99.99: a draw of 4217 gives 42.17.
        o.x = float(rng() % 10000) / 100;
        o.y = float(rng() % 10000) / 100;
        o.facing = int(rng() % 8);
        // The objects share one animation through a plain pointer. It is declared before them, so
        // it is destroyed after them.
        o.idleArt = art.get();
        objects.objects.push_back(o);
    }
    WorldMap map;
    WorldRenderer view;
    view.rotation = 3;
    view.halfWidth = 640;
    view.halfHeight = 360;
    view.camX = -1600;
    view.camY = -800;
    animtest::Canvas canvas(1280, 720);
    // The switch is shared by the whole program, so the earlier value is kept and put back after
    // the loop.
    const bool was = PlacedObjects::spritePruning();
    PlacedObjects::useSpritePruning(pruning);
    // Empty, so the draw call gets no other records to paint among the placed objects.
    const std::vector<Drawable> list;
    for (auto _ : state)
        objects.draw(canvas.renderer, view, map, list, {});
    PlacedObjects::useSpritePruning(was);
    // Counts the placed objects, on the screen or not, so the rate is per object held rather than
    // per sprite painted.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(PlacedObjectsDraw)->ArgName("pruning")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The number of fence halves stays at 2,000 while the range sets the number of flagged records, so
// the two runs show how the cost grows with the records.
void SortAgainstFences(benchmark::State& state) {
    std::mt19937 rng(11);
    std::vector<Drawable> list;
    for (int i = 0; i < 2000; ++i) {
        Drawable f;
        f.fenceAxis = int(rng() % 2);
        f.fenceLine = float(rng() % 100);
        f.fenceStart = float(rng() % 100);
        f.fenceLeft = float(rng() % 1280);
        f.fenceRight = f.fenceLeft + 32;
        // A fence's line and start are its two ground coordinates, whichever its axis, so their
        // sum is on the same scale as the x + y depth of the records below.
        f.depth = f.fenceLine + f.fenceStart;
        list.push_back(f);
    }
    for (int i = 0; i < int(state.range(0)); ++i) {
        Drawable r;
        r.orderAgainstFences = true;
        r.worldX = float(rng() % 10000) / 100;
        r.worldY = float(rng() % 10000) / 100;
        // The screen spans decide which pairs overlap: 24 pixels for a record against 32 for a
        // fence half, both starting somewhere from 0 to 1279.
        r.clipLeft = float(rng() % 1280);
        r.clipRight = r.clipLeft + 24;
        r.depth = r.worldX + r.worldY;
        list.push_back(r);
    }
    for (auto _ : state) {
        // The sort works in place, so each iteration needs a fresh copy in the unsorted order. The
        // copying is part of the measured time.
        std::vector<Drawable> copy = list;
        sortAgainstFences(copy);
        benchmark::DoNotOptimize(copy.data());
    }
    // Items are the flagged records alone, without the fence halves.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SortAgainstFences)->ArgName("flagged")->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
