// The lighting's geometry: building the model of a building from its four views, and the sun depth of a
// 128 x 128 map's terrain.

#include "lighting/LightingModel.h"
#include "lighting/SunDepth.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

using namespace LightingAssets;

// The four views of a building two tiles square: walls three height units high under a roof rising to five.
struct BuildingViews {
    // The anchor is the pixel where the building's ground centre falls in each view. The walls
    // reach 64 pixels to either side of it, columns 16 to 144, so the picture holds them whole.
    static constexpr int kWidth = 160, kHeight = 176, kAnchorX = 80, kAnchorY = 120;
    SDL_Surface* views[4] = {};

    // Fills each view by projecting a dense cloud of points through the solid. All points share
    // one colour, so the order of writing doesn't matter and no depth test is needed; pixels that
    // no point hits stay transparent.
    BuildingViews() {
        for (int d = 0; d < 4; ++d) {
            views[d] = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            auto* pixels = static_cast<uint32_t*>(views[d]->pixels);
            // The steps keep neighbouring points less than a pixel apart: 0.03 of height is 0.48
            // of a row, and 0.015 of a tile is at most 0.48 of a column. Coarser steps would leave
            // holes in the silhouettes.
            for (float z = 0; z <= 5; z += 0.03f)
                for (float y = -1; y <= 1; y += 0.015f)
                    for (float x = -1; x <= 1; x += 0.015f) {
                        // Above the walls the half width shrinks by half a tile per height unit: 1
                        // at height 3, 0.5 at height 4, and just the ridge along y near 5.
                        if (z > 3 && std::fabs(x) > 1 - (z - 3) * 0.5f)
                            continue;
                        // Offsets from the anchor, one entry per view, each a quarter turn from
                        // the last. The point x 1, y 0 at height 3 lands in view 0 at column 80 +
                        // 32 = 112 and row 120 + 16 - 48 = 88.
                        const float h[4] = {32 * (x - y), -32 * (x + y), 32 * (y - x), 32 * (x + y)};
                        const float v[4] = {16 * (x + y), 16 * (x - y), -16 * (x + y), 16 * (y - x)};
                        const int column = static_cast<int>(h[d] + kAnchorX);
                        const int row = static_cast<int>(v[d] - 16 * z + kAnchorY);
                        if (column >= 0 && row >= 0 && column < kWidth && row < kHeight)
                            pixels[row * (views[d]->pitch / 4) + column] = 0xff6080a0u;
                    }
        }
    }
    ~BuildingViews() {
        for (SDL_Surface* s : views)
            SDL_FreeSurface(s);
    }
    // The returned function holds a pointer to this object and hands out surfaces it still owns,
    // so it must not outlive the object. It ignores the frame number, and the direction's value
    // indexes the four views directly.
    FrameSource source() const {
        return [this](CompassDirection d, int) {
            Animation::LightingFrame f;
            f.surface = views[static_cast<int>(d)];
            f.originX = kAnchorX;
            f.originY = kAnchorY;
            return f;
        };
    }
};

void BM_LightingModelOfABuilding(benchmark::State& state) {
    setenv("KX_LIGHTING_CACHE_DIR", "", 1);
    const BuildingViews building;
    Definition definition;
    definition.id = 250;
    Model cached;
    bool hit = false;
    // The preparation stays outside the timed loop, and the same job is built again in each
    // iteration.
    const auto job = prepareBuildFrom(building.source(), 1, definition, 1, 1, 0, false, cached, hit);
    for (auto _ : state) {
        Model model = buildModel(*job);
        benchmark::DoNotOptimize(model.solidCount);
        state.counters["quads"] = static_cast<double>(model.quads.size());
        state.counters["solid"] = model.solidCount;
    }
    // The environment belongs to the whole process, so the setting is removed before other
    // benchmarks run.
    unsetenv("KX_LIGHTING_CACHE_DIR");
}
BENCHMARK(BM_LightingModelOfABuilding)->Unit(benchmark::kMillisecond);

void BM_LightingSilhouettesOfABuilding(benchmark::State& state) {
    setenv("KX_LIGHTING_CACHE_DIR", "", 1);
    const BuildingViews building;
    Definition definition;
    definition.id = 250;
    Model cached;
    bool hit = false;
    // Here the preparation itself is timed, the step that the benchmark above leaves out.
    for (auto _ : state)
        benchmark::DoNotOptimize(prepareBuildFrom(building.source(), 1, definition, 1, 1, 0, false, cached, hit));
    unsetenv("KX_LIGHTING_CACHE_DIR");
}
BENCHMARK(BM_LightingSilhouettesOfABuilding)->Unit(benchmark::kMillisecond);

// The rolling terrain of a 128 x 128 map at 1024 pixels a side, the sun in the late afternoon.
void BM_SunDepthOfTheTerrain(benchmark::State& state) {
    WorldMap map;
    map.makeBlank(128, 128, 0);
    // Heights run from 0 to 8 around a middle of 4: the corner 0, 0 gives 4, and 14, 0 rounds to
    // 8.
    const auto hill = [](int x, int y) {
        return static_cast<int>(std::lround(4 + 4 * std::sin(x / 9.0) * std::cos(y / 7.0)));
    };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            WorldMap::Tile& t = *map.tile(x, y);
            // Corners go round the tile, and neighbours compute shared corners from the same
            // coordinates, so the ground has no gaps between tiles.
            t.corner = {hill(x, y), hill(x + 1, y), hill(x + 1, y + 1), hill(x, y + 1)};
            t.height = t.corner[0];
        }
    // The tiles were written directly, so the height range is set by hand to match what hill can
    // return.
    map.minHeight = 0;
    map.maxHeight = 8;
    SunDepth depth;
    for (auto _ : state) {
        depth.reset(1024, -16, -16, 160, 17, 0.6f, 0.3f);
        depth.terrain(map);
        benchmark::DoNotOptimize(depth.heights.data());
    }
}
BENCHMARK(BM_SunDepthOfTheTerrain)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
