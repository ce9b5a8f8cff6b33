#pragma once
// The lighting model of one sprite-drawn item or actor frame: a coarse cell grid and a surface of quads that
// the day-night lighting uses for sun shadows, lamp occlusion and lit surfaces, reconstructed from the item's
// four view silhouettes.
//
// Model space has its origin at the item's anchor; x and y are in tiles, z in height units of 16 screen
// pixels. A model point (x, y, z) lands at this pixel offset from a view's anchor (down positive):
//   view 0: (32 (x - y), 16 (x + y) - 16 z)      view 1: (-32 (x + y), 16 (x - y) - 16 z)
//   view 2: (32 (y - x), -16 (x + y) - 16 z)     view 3: (32 (x + y), 16 (y - x) - 16 z)

#include "assets/Animation.h"
#include "lighting/LightingAssets.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kx1 {

namespace LightingAssets {

struct Point {
    float x = 0, y = 0, z = 0;
};

struct SurfaceQuad {
    Point corners[4]; // winding order
    Point normal;     // unit shading normal
    Point faceNormal; // flat normal of the facet
};

struct Model {
    Point origin; // minimum corner of the cell grid
    Point cell;   // edge lengths of one cell
    int32_t nx = 0, ny = 0, nz = 0;
    std::vector<uint8_t> solid; // nx x ny x nz, cell (x, y, z) at x + nx (y + ny z)
    std::vector<SurfaceQuad> quads;
    int32_t solidCount = 0;

    // Shape building: one quad with its normal as both normals; an axis-aligned box of six quads (nothing when
    // it is empty).
    void addQuad(const Point& a, const Point& b, const Point& c, const Point& d, const Point& normal);
    void addBox(float x0, float y0, float x1, float y1, float z0, float z1);
    // A slab over a tile (corners 0 (-0.5, -0.5), 1 (0.5, -0.5), 2 (0.5, 0.5), 3 (-0.5, 0.5)) with its top at
    // the corner heights; with a thickness above 0 also its bottom (at `bottom` when given, else the top less
    // the thickness) and its four sides.
    void addSlab(const std::array<float, 4>& top, float thickness, const std::array<float, 4>* bottom = nullptr);

    // False for an empty grid or a cell outside it.
    bool solidAt(int x, int y, int z) const;
    // Grid of 1..64 x 1..64 x 1..96 cells, finite bounded numbers and lists that agree with the grid: the only
    // models the cache writes or accepts.
    bool valid() const;
    // Whether the segment from a to b (model space) hits the model: its solid cells, or its quads when it has
    // none. Contact within 0.001 of either end does not count.
    bool intersects(const Point& a, const Point& b) const;
};

// One view of a build: the silhouette of the body with the anchor's pixel position.
struct Silhouette {
    int32_t width = 0, height = 0;
    float anchorX = 0, anchorY = 0;
    std::vector<uint8_t> mask; // width x height, row-major, 1 on the body
};

// Everything the background half of a build needs; never changed once made.
struct BuildJob {
    std::array<Silhouette, 4> silhouettes;
    float halfX = 0, halfY = 0;
    float pixelHeight = 0; // highest kept pixel above the anchor, over the four views
    int32_t definitionId = 0;
    bool actor = false;
    uint64_t key = 0;

    // Stores a model built from this job in the disk cache.
    void store(const Model& model) const;
};

// Owned copies of the four views of one actor frame, for a build on another thread.
struct ActorSnapshot {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::array<std::unique_ptr<SDL_Surface, SurfaceFree>, 4> surfaces;
    std::array<std::array<int32_t, 2>, 4> offsets{};
    std::array<bool, 4> mirrored{};
    std::array<Animation::Spans, 4> runs;
    std::array<bool, 4> hasRuns{};
};

// A view's frame by direction and frame index. Excluded pixel runs hold the first pixel (row-major) in their
// high 32 bits and the count in their low 32 bits.
using FrameSource = std::function<Animation::LightingFrame(CompassDirection direction, int frame)>;

// The main-thread half: the silhouettes and key of a build, with the cached model when the disk cache holds
// one (`hit`). Null when a view has no frame.
std::shared_ptr<const BuildJob> prepareBuild(Animation& animation, const Definition& definition, float halfX,
                                             float halfY, int frame, bool actor, Model& cached, bool& hit);
std::shared_ptr<BuildJob> prepareBuildFrom(const FrameSource& source, int frameCount, const Definition& definition,
                                           float halfX, float halfY, int frame, bool actor, Model& cached, bool& hit);
// The background half: carves the grid and meshes its surface. Touches nothing but the job.
Model buildModel(const BuildJob& job);
// The same with the calling thread's priority lowered for the build.
Model buildModelAtLowPriority(const BuildJob& job);
// A whole build on the calling thread, through the cache; an empty model when a view has no frame.
Model buildModelNow(Animation& animation, const Definition& definition, float halfX, float halfY, int frame,
                    bool actor);
// Copies the four views of an actor frame; null when one is missing or cannot be copied. Main thread.
std::shared_ptr<ActorSnapshot> snapshotActor(Animation& animation, int frame);
// An actor's whole build from its snapshot, on any thread, through the cache.
Model buildActorInBackground(const ActorSnapshot& snapshot, const Definition& definition, float halfX, float halfY,
                             int frame);

} // namespace LightingAssets

} // namespace kx1
