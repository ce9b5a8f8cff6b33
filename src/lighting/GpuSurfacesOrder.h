#pragma once
// The processor side of the card's surface path: the flat card buffers of the projected surfaces and their
// drawing order. The order merges the static and moving surfaces by depth exactly as the processor path visits
// them, built in 32 bands located by lower-bound searches so that it spreads over the worker pool without a
// sort. Owned by the lighting of one world; main thread, with the loops on the worker pool.

#include "lighting/DayNightLighting.h"
#include "lighting/GpuSurfaces.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kx1 {

namespace GpuSurfaces {

// One instance's mask placement and sky colour as the shapes read them.
struct ShapeSource {
    bool texture = false, mapped = false, mirrored = false;
    float bounds[4] = {0, 0, 0, 0}; // x, y, w, h in screen units at zoom 1, absolute
    float uv[4] = {0, 0, 0, 0};     // mask origin u, v and size u, v
    float sky[3] = {0, 0, 0};       // 0..255
};

// What one frame of the surface draw hands in.
struct SurfaceFrame {
    std::span<const DayNightLighting::ProjectedSurface> statics; // ascending depth key
    std::span<const DayNightLighting::ProjectedSurface> moving;  // ascending depth key
    std::span<const ShapeSource> shapes;                         // per instance: static instances, then actors
    std::span<const uint8_t> nearCorners; // per static surface, bit c: corner c samples the sun live
    uint64_t projectionGeneration = 0;
    uint64_t lightListHash = 0, irradianceSerial = 0;
    uint64_t projectedSunGeneration[2] = {0, 0};
    // One set of four per static surface and slot; a shorter list leaves the later face lights at 0.
    std::span<const DayNightLighting::CornerValues> projectedSun[2];
    const std::vector<std::vector<DayNightLighting::Rgb>>* surfaceLight = nullptr; // (instance, quad)
    float viewMinX = 0, viewMinY = 0, viewMaxX = 0, viewMaxY = 0;
    float sunElevation = 0; // the sun counts as up above 0.001
    SurfaceConstants constants;
};

class SurfaceBuffers {
public:
    struct Box {
        float depth = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
        uint32_t instance = 0, visible = 0;
    };
    static constexpr int kBands = 32;

    // The keys of the static faces and of the face lights for a frame (both begin with this owner's identity).
    uint64_t staticsKeyOf(const SurfaceFrame& f) const;
    uint64_t lightsKeyOf(const SurfaceFrame& f) const;
    // Uploads the static faces and lights whose keys differ from the card's, then builds the shapes, boxes,
    // moving faces and the order for the frame; false when an upload failed.
    bool prepare(const SurfaceFrame& f);
    // prepare, the sun maps while the sun is up, then the one draw; false: draw the frame on the processor.
    bool draw(SDL_Renderer* renderer, SDL_Texture* mask, const SurfaceFrame& f,
              const std::array<LightingAssets::SunDepth, 2>& sunSlots, const std::vector<float>& sunOpacity,
              uint64_t sunVersion);

    std::vector<Face> staticFaces, movingFaces;
    std::vector<FaceLight> faceLights;
    std::vector<Shape> shapes;
    std::vector<OrderEntry> order;
    std::vector<Box> boxes;
    uint64_t boxesSerial = kNone;
    size_t boxesCount = 0;

private:
    Identity identity_;
    std::vector<uint8_t> maskPresent_, movingDrawn_;
    std::vector<uint32_t> insertAt_, prefix_;
};

} // namespace GpuSurfaces

} // namespace kx1
