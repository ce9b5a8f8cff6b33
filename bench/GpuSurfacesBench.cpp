// The processor side of the card's surface path on a steady frame: 300,000 static surfaces and 2,000 moving
// ones ordered in 32 bands (the static faces and lights are already on the card).

#include "lighting/GpuSurfacesOrder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

using namespace GpuSurfaces;

// Takes every upload and draw without doing anything.
struct NullCard : Backend {
    // Each call that can fail reports success, so the caller sees a working card.
    bool upload(Array, const void*, size_t, size_t) override { return true; }
    bool makeSunSlot(int, int) override { return true; }
    void releaseSunSlot(int) override {}
    bool uploadSunRects(std::span<const SunRect>, const LightingAssets::SunDepth* const[2]) override { return true; }
    bool setSunMaps(const SunMaps&, const std::array<int, 2>&) override { return true; }
    bool drawSurfaces(SDL_Renderer*, SDL_Texture*, std::span<const OrderEntry>, std::span<const Face>,
                      std::span<const Shape>, const SurfaceBlock&) override {
        return true;
    }
    bool drawGround(SDL_Renderer*, std::span<const uint32_t>, const GroundBlock&) override { return true; }
};

void BM_SurfaceOrderSteadyFrame(benchmark::State& state) {
    useBackend(std::make_unique<NullCard>());
    const size_t statics = 300000, moving = 2000, instances = 3000;
    std::vector<DayNightLighting::ProjectedSurface> s(statics), m(moving);
    // Static depths run from 0 to just under 3000 in steps of 0.01. The moving ones below step by
    // 1.5 up to 2998.5, so they fall among the static surfaces through the whole range and not at
    // one end.
    for (size_t j = 0; j < statics; ++j) {
        s[j].depth = float(j) * 0.01f;
        // Each of the 3,000 instances gets 100 surfaces, spread through the depths: instance 0
        // holds surfaces 0, 3000, 6000 and so on.
        s[j].instance = j % instances;
        s[j].bounds[0] = float(j % 2000);
        s[j].bounds[1] = float((j / 2000) % 1500);
        s[j].bounds[2] = s[j].bounds[3] = 8;
    }
    for (size_t i = 0; i < moving; ++i) {
        m[i].depth = float(i) * 1.5f;
        // Moving instances are numbered 3000 to 3099, after the static ones, which is why shapes
        // needs instances + 100 entries.
        m[i].instance = instances + i % 100;
        m[i].bounds[0] = float(i % 1200);
        m[i].bounds[2] = m[i].bounds[3] = 8;
    }
    std::vector<ShapeSource> shapes(instances + 100);
    for (ShapeSource& sh : shapes)
        sh.texture = true;
    std::vector<uint8_t> near(statics, 3);
    SurfaceFrame f;
    f.statics = s;
    f.moving = m;
    f.shapes = shapes;
    f.nearCorners = near;
    f.projectionGeneration = 1;
    f.viewMaxX = 1280;
    f.viewMaxY = 720;
    f.sunElevation = 0.5f;
    SurfaceBuffers buffers;
    // An untimed first call takes the one-off work out of the figure; the loop then repeats
    // prepare with the same unchanged frame.
    buffers.prepare(f);
    for (auto _ : state) {
        buffers.prepare(f);
        benchmark::DoNotOptimize(buffers.order.data());
    }
    state.counters["entries"] = double(buffers.order.size());
    reset();
}
BENCHMARK(BM_SurfaceOrderSteadyFrame)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
