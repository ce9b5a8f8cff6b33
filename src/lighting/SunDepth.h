#pragma once
// The sun's view of the world as a height map: every world point (x, y, z) is shifted along the sun by z
// times a per-height shift and rasterised onto a square pixel grid; each pixel keeps the highest height
// written into it and the id of what wrote it. A point lies in shadow where the map holds something clearly
// higher at its own shifted position. A static layer (terrain and static models) is saved once per sun
// result; actors are drawn over the live layer each frame and undone over just the rectangles they touched.
// A 64 x 64 grid of actor tops and a grid of touched 4 x 4-pixel tiles let callers skip points no actor can
// shade. Written by one thread at a time; the samplers may run on many at once.

#include "lighting/LightingModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kx1 {

class WorldMap;

namespace LightingAssets {

struct SunDepth {
    struct Rect {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    int32_t resolution = 0;         // pixels per side; 0: not set
    float originX = 0, originY = 0; // world position of pixel (0, 0)'s corner, in shifted coordinates
    float extent = 0;               // world units covered by one side
    float shiftX = 0, shiftY = 0;   // horizontal shift per height unit along the sun
    float pixelsPerUnit = 0;
    float coarsePerUnit = 0;
    double hour = -1;
    uint64_t generation = 0; // new at every reset, from a process-wide counter
    bool heightTest = true;  // coarse tests skip points above the coarse cell's actor top
    bool tileTest = true;    // coarse tests also require a touched tile
    bool trackTiles = false; // addTriangle flags the tiles it writes
    int32_t tileWidth = 0;
    std::vector<uint8_t> tileTouched;
    std::vector<float> staticHeights;
    std::vector<float> heights; // -infinity: nothing
    std::vector<uint32_t> staticIds;
    std::vector<uint32_t> ids; // 0: terrain
    uint32_t currentId = 0;
    std::vector<Rect> dirtyRects;
    std::array<float, 64 * 64> coarse{};         // highest actor top per coarse cell; -infinity: none
    const std::vector<float>* opacity = nullptr; // by id; ids beyond it and no table count as 1
    float softness = 0;                          // tap offset of the five-tap filter in pixels; 0: one tap

    // Starts a new map; the coarse grid, the dirty list and the static layer are left as they are.
    void reset(int resolution, float originX, float originY, float extent, double hour, float shiftX, float shiftY);
    // Writes the terrain into the live heights (one fill for a flat map).
    void terrain(const WorldMap& map);
    // Rasterises a triangle, keeping the highest height per pixel and writing `currentId` where it raises it.
    void addTriangle(Point a, Point b, Point c);
    // A four-corner caster as one record of twelve floats (corners 0 to 3, each x, y, z): the triangles of
    // corners 0, 1, 2 and 0, 2, 3, written with `currentId`.
    void addTriangleRecord(const float (&record)[12]);
    // Records the sun footprint of a box as dirty and raises the coarse grid under it to the box's top.
    void boxRect(const Point& low, const Point& high);
    // Copies the static layer back over the dirty rectangles and forgets the actors.
    void restoreTerrain();
    // Saves the live layer as the static layer and empties the dirty list.
    void saveTerrain();
    // Whether an actor may shade the point (false: certainly not).
    bool coarseOccluded(const Point& p) const;
    // The fraction of sunlight blocked at the point, 0 to 1. `spread` widens the bias; texels of the ignored id
    // (all ones: none) never shade; the static-only flag reads the saved layer without this frame's actors.
    float shadowAt(const Point& p, const std::array<float, 2>& spread, uint32_t ignoredId, bool staticOnly) const;

    // The pixel coordinates of a world point.
    float pixelX(const Point& p) const { return (p.x + p.z * shiftX - originX) * pixelsPerUnit; }
    float pixelY(const Point& p) const { return (p.y + p.z * shiftY - originY) * pixelsPerUnit; }
};

} // namespace LightingAssets

// Sample points bucketed by the coarse cell of a sun depth map they fall in, with the touched tiles around
// each, so that the points an actor may shade are found without testing every one.
struct SunCellIndex {
    struct Footprint {
        float height = 0;
        int32_t tiles[4] = {-1, -1, -1, -1};
    };
    using PointOf = std::function<LightingAssets::Point(uint32_t item)>;

    uint64_t builtFor = 0; // generation of the map the buckets were made for
    uint64_t itemKey = 0;
    uint64_t itemCount = ~0ull;   // never built
    std::vector<int32_t> offsets; // 4097 bucket starts
    std::vector<uint32_t> items;
    std::vector<Footprint> footprints;

    // Rebuilds only when the map was reset or the caller's items changed.
    void rebuild(const LightingAssets::SunDepth& map, uint64_t key, uint64_t count, const PointOf& pointOf);
    // Sets the flag of every item that the actors drawn into the map this frame may shade; set flags stay.
    void collect(const LightingAssets::SunDepth& map, const PointOf& pointOf, std::vector<uint8_t>& flags) const;
};

// Each tile's top quad and each wall between neighbouring tiles whose shared corners differ; nothing for a flat
// map or one without rows.
void forEachTerrainTriangle(const WorldMap& map, const std::function<void(const LightingAssets::Point (&)[4])>& quad);
// The bilinear terrain height at fractional tile coordinates; 0 outside the map.
float groundHeightAt(const WorldMap& map, float x, float y);

} // namespace kx1
