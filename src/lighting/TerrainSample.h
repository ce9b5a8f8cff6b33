#pragma once
// Terrain height and view-ray clearance over anything that offers the map's sizes, height range and tiles with
// four corner heights: the live map, or a copy of its corner heights that a background build reads instead.

#include "lighting/LightingModel.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

// Per rotation, the tile step towards the viewer.
inline constexpr int kTowardsViewer[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};

// The bilinear terrain height at fractional tile coordinates; 0 outside the map or where no tile is held.
template <class Terrain> float terrainHeightAt(const Terrain& map, float x, float y) {
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(map.width) && y < static_cast<float>(map.height)))
        return 0;
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const auto* t = map.tile(static_cast<int>(fx0), static_cast<int>(fy0));
    if (!t)
        return 0;
    const float fx = x - fx0, fy = y - fy0;
    const float h0 = static_cast<float>(t->corner[0]), h1 = static_cast<float>(t->corner[1]);
    const float h2 = static_cast<float>(t->corner[2]), h3 = static_cast<float>(t->corner[3]);
    return (h0 * (1 - fx) + h1 * fx) * (1 - fy) + (h3 * (1 - fx) + h2 * fx) * fy;
}

// No bound on the terrain ahead: the march takes all of its samples.
struct NoTerrainReach {
    float operator()(int, int) const { return 1e30f; }
};

// The smallest margin of the line of sight from p towards the viewer above the terrain (negative when the
// terrain hides p); `scale` is tile rows per height unit. `reach(column, row)`, when given, bounds what the
// rest of the line can meet from that tile on: every terrain height ahead, less the rise of the line to get
// there. The march ends once no later sample can come closer than the margin found, which leaves the answer
// as it was.
template <class Terrain, class Reach = NoTerrainReach>
float terrainClearance(const Terrain& map, int rotation, float scale, const LightingAssets::Point& p,
                       const Reach& reach = {}) {
    const float top = static_cast<float>(map.maxHeight);
    if (p.z >= top - 0.001f)
        return p.z - top + 0.02f;
    const int r = rotation & 3;
    const float dx = static_cast<float>(kTowardsViewer[r][0]), dy = static_cast<float>(kTowardsViewer[r][1]);
    const float rise = top - p.z + 0.15f;
    float smallest = 1e20f;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) * rise / 24 + 0.01f;
        const float sx = p.x + dx * scale * t, sy = p.y + dy * scale * t;
        const int column = static_cast<int>(std::floor(sx)), row = static_cast<int>(std::floor(sy));
        if (!map.tile(column, row))
            continue;
        smallest = std::min(smallest, p.z + t - terrainHeightAt(map, sx, sy));
        // Later samples lie further along (t only grows); the small allowance covers the rounding of the
        // bilinear height and of the samples' places.
        const float ahead = reach(column, row);
        if (std::isfinite(ahead) && p.z + t - (ahead + std::fabs(ahead) * 1e-6f + 0.001f) >= smallest)
            break;
    }
    return smallest + 0.01f;
}

} // namespace kx1
