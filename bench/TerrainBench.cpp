// The ground of a frame on the software renderer, drawn afresh and replayed, and the occupancy index rebuild.

#include "SampleMaps.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace kx1 {

namespace {

// Times the drawing of terrain and the rebuilding of the occupancy index. Maps come from a
// generated zoo file read in memory; if reading fails, an empty map is returned. drawGround serves
// both frame benchmarks: WorldRenderer records what it draws, and the replay flag decides whether
// that recording is kept or dropped before each timed frame. The index benchmark uses a blank map
// with objects and units at pseudo-random places instead.
WorldMap sampleMap(uint32_t size) {
    std::string bytes = testkit::zooFile(sample::largeMap(106, size));
    ZooReader reader;
    WorldMap map;
    if (reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
        map.load(reader);
    return map;
}

// Ground without art files: every tile in its fallback colour, cliffs plain.
void drawGround(benchmark::State& state, bool replay) {
    const uint32_t size = uint32_t(state.range(0));
    // The second argument is the zoom in percent, so 50 gives 0.5.
    const float zoom = float(state.range(1)) / 100;
    WorldMap map = sampleMap(size);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SpriteDatabase sprites;
    WorldRenderer view;
    view.mapWidth = map.width;
    view.mapHeight = map.height;
    view.zoom = zoom;
    view.centerOn(float(size) / 2, float(size) / 2, 4);
    // This untimed draw makes the recording, so the replayed case has one to use from its first
    // timed frame on.
    view.drawTerrain(renderer, map, sprites);
    for (auto _ : state) {
        // Marks the recording as stale, which forces the next call to build the ground's batches
        // again.
        if (!replay)
            view.cacheValid = false;
        view.drawTerrain(renderer, map, sprites);
    }
    // Both counters read the recording left by the last draw. Three vertices make one triangle.
    state.counters["flushes"] = double(view.recordedBatches.size());
    state.counters["triangles"] = double(view.recordedVertices.size() / 3);
    // The renderer draws into the surface, so it has to be destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_TerrainFirstFrame(benchmark::State& state) {
    drawGround(state, false);
}
void BM_TerrainReplayedFrame(benchmark::State& state) {
    drawGround(state, true);
}
BENCHMARK(BM_TerrainFirstFrame)->Args({128, 100})->Args({512, 100})->Args({512, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainReplayedFrame)->Args({128, 100})->Args({512, 100})->Args({512, 50})->Unit(benchmark::kMillisecond);

// The shading and blend data of a whole map, made once per map revision.
void BM_TerrainPrepare512(benchmark::State& state) {
    WorldMap map = sampleMap(512);
    SpriteDatabase sprites;
    WorldRenderer view;
    for (auto _ : state)
        view.prepareGround(map, sprites);
}
BENCHMARK(BM_TerrainPrepare512)->Unit(benchmark::kMillisecond);

// A rebuild of the index of a 512 x 512 map with 2,000 objects and 1,000 units registered after it.
void BM_WorldIndexRebuild(benchmark::State& state) {
    WorldMap map;
    map.makeBlank(512, 512, 0);
    WorldIndex index;
    const char* names[4] = {"bench", "hut", "rock", "tree"};
    const int sides[4][2] = {{2, 1}, {4, 4}, {2, 2}, {1, 1}};
    for (int t = 0; t < 4; ++t) {
        // Keys and values are parallel lists: entry t of one belongs to entry t of the other, so
        // they must be filled together. Only the tree gets a true avoid-edge entry.
        index.footprintKeys.push_back(std::string("scenery/") + names[t]);
        index.footprintValues.push_back({sides[t][0], sides[t][1]});
        index.avoidEdgeCache[std::string("scenery/") + names[t]] = t == 3;
    }
    std::vector<WorldIndex::Placed> objects;
    uint32_t r = 12345;
    // The comma steps the generator first and then returns a coordinate from 0 to 511.99 in
    // hundredths: a remainder of 25,600 gives 256. The fixed seed repeats the same layout in each
    // run.
    auto next = [&] { return r = r * 1103515245u + 12345u, float((r >> 8) % 51200) / 100; };
    for (int i = 0; i < 2000; ++i)
        objects.push_back({"scenery", names[i % 4], i % 4 == 1 ? "building" : "scenery", next(), next(), i % 8, false});
    std::vector<std::pair<float, float>> units;
    for (int i = 0; i < 1000; ++i)
        units.push_back({next(), next()});
    for (auto _ : state) {
        index.build(map, objects, {{100, 100, 2, 2}}, nullptr);
        // Units are cleared before they are added again; otherwise those of earlier iterations
        // could pile up.
        index.clearUnits();
        for (size_t i = 0; i < units.size(); ++i)
            index.addUnit(uint8_t(i % 3), int32_t(i), units[i].first, units[i].second);
        benchmark::DoNotOptimize(index.units.data());
    }
}
BENCHMARK(BM_WorldIndexRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kx1
