// How far points stand above the terrain as the viewer sees them: a march along the line of sight, and a
// per-view ground grid that answers the same question with one lookup.

#include "lighting/DayNightLighting.h"
#include "lighting/SlowPaths.h"
#include "lighting/SunDepth.h"
#include "lighting/TerrainSample.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx1 {

namespace {

float viewScale(const WorldRenderer& view) {
    return view.heightScale() / static_cast<float>(std::max(view.tileHeight, 1));
}

} // namespace

float viewClearance(const WorldMap& map, int rotation, float scale, const LightingAssets::Point& p) {
    return terrainClearance(map, rotation, scale, p);
}

float boundedViewClearance(const DayNightLighting& lighting, const WorldMap& map, int rotation, float scale,
                           const LightingAssets::Point& p) {
    const int w = lighting.viewGroundWidth, h = lighting.viewGroundHeight;
    // The view's reach grid bounds the march when it was made for this map, rotation and height scale (a line
    // of sight that rises).
    if (!(scale > 0) || lighting.viewGroundMap != &map || lighting.viewGroundCounter != map.revision ||
        lighting.viewGroundRotation != rotation || lighting.viewGroundScale != scale || w != map.width ||
        h != map.height ||
        lighting.viewReach.size() != static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)))
        return viewClearance(map, rotation, scale, p);
    const float* reach = lighting.viewReach.data();
    return terrainClearance(map, rotation, scale, p, [reach, w, h](int column, int row) {
        if (column < 0 || row < 0 || column >= w || row >= h)
            return 1e30f;
        return reach[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(column)];
    });
}

float actorViewClearance(const DayNightLighting& lighting, const LightingAssets::Point& p, const WorldRenderer& view) {
    if (!lighting.map)
        return 1;
    return boundedViewClearance(lighting, *lighting.map, view.rotation, viewScale(view), p);
}

void DayNightLighting::updateGroundHeights(const WorldMap& worldMap, const WorldRenderer& frameView) {
    const float scale = viewScale(frameView);
    if (viewGroundMap == &worldMap && viewGroundCounter == worldMap.revision &&
        viewGroundRotation == frameView.rotation && viewGroundWidth == worldMap.width &&
        viewGroundHeight == worldMap.height && viewGroundScale == scale)
        return;
    viewGroundMap = &worldMap;
    viewGroundCounter = worldMap.revision;
    viewGroundRotation = frameView.rotation;
    viewGroundWidth = worldMap.width;
    viewGroundHeight = worldMap.height;
    viewGroundScale = scale;
    viewGroundFloor = static_cast<float>(worldMap.minHeight);
    const int w = std::max(worldMap.width, 0), h = std::max(worldMap.height, 0);
    viewGround.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
    viewReach.clear();
    if (viewGround.empty())
        return;
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    const float range = static_cast<float>(worldMap.maxHeight - worldMap.minHeight) + 0.16f;
    const int steps = static_cast<int>(std::ceil(range * scale)) + 1;
    const int r = frameView.rotation & 3;
    const int dx = kTowardsViewer[r][0], dy = kTowardsViewer[r][1];
    auto base = [&](int c, int row) {
        const WorldMap::Tile* t = worldMap.tile(c, row);
        if (!t)
            return kNone;
        return static_cast<float>(*std::max_element(t->corner.begin(), t->corner.end()));
    };
    // With the heights switched off (scale 0) only the tile itself counts; 0 / 0 never arises.
    auto along = [&](int k) {
        if (scale > 0)
            return std::max(static_cast<float>(k) / scale, 0.01f);
        return k > 0 ? std::numeric_limits<float>::infinity() : 0.01f;
    };
    // The reach. A line of sight from anywhere in a tile crosses tiles a steps along x and b along y towards
    // the viewer, |a - b| <= 1, and has risen at least (max(a, b) - 1) / scale by then. `diagonal` holds the
    // highest corner along a tile's diagonal less the rise of the line, one unit of 1 / scale a step; the
    // reach takes the tile itself and the diagonals that start beside it and before it.
    const float perStep = scale > 0 ? 1 / scale : std::numeric_limits<float>::infinity();
    std::vector<float> diagonal(viewGround.size(), kNone);
    auto index = [w](int c, int row) {
        return static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(c);
    };
    auto inside = [w, h](int c, int row) { return c >= 0 && row >= 0 && c < w && row < h; };
    for (int n = 0; n < h; ++n) {
        const int row = dy > 0 ? h - 1 - n : n;
        for (int m = 0; m < w; ++m) {
            const int c = dx > 0 ? w - 1 - m : m;
            float d = base(c, row);
            if (inside(c + dx, row + dy))
                d = std::max(d, diagonal[index(c + dx, row + dy)] - perStep);
            diagonal[index(c, row)] = d;
        }
    }
    viewReach.assign(viewGround.size(), kNone);
    for (int row = 0; row < h; ++row)
        for (int c = 0; c < w; ++c) {
            float reach = base(c, row);
            for (const auto& [ac, ar] : {std::pair{c + dx, row + dy}, std::pair{c + dx, row}, std::pair{c, row + dy}})
                if (inside(ac, ar))
                    reach = std::max(reach, diagonal[index(ac, ar)]);
            viewReach[index(c, row)] = reach;
        }
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            float g = kNone;
            for (int k = 0; k <= steps; ++k) {
                const int c = j + k * dx, row = i + k * dy;
                const float side = std::max(base(c, row + dy), base(c + dx, row)) - along(k);
                const float own = base(c, row) - along(k - 1);
                g = std::max({g, side, own});
            }
            viewGround[static_cast<size_t>(i) * static_cast<size_t>(w) + static_cast<size_t>(j)] = g;
        }
    }
}

float DayNightLighting::heightAboveGround(const Point& p) const {
    if (lightingSlowPaths() || viewGround.empty() || !(p.z >= viewGroundFloor))
        return -1;
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    // An index equal to the grid's width or height already lies outside it.
    if (!(fx >= 0) || !(fy >= 0) || fx >= static_cast<float>(viewGroundWidth) ||
        fy >= static_cast<float>(viewGroundHeight))
        return -1;
    const size_t index = static_cast<size_t>(fy) * static_cast<size_t>(viewGroundWidth) + static_cast<size_t>(fx);
    if (index >= viewGround.size())
        return -1;
    return p.z + 0.01f - viewGround[index];
}

} // namespace kx1
