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

float actorViewClearance(const DayNightLighting& lighting, const LightingAssets::Point& p, const WorldRenderer& view) {
    if (!lighting.map)
        return 1;
    const WorldMap& map = *lighting.map;
    const int w = lighting.viewGroundWidth, h = lighting.viewGroundHeight;
    const size_t area = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    const size_t levels = area ? lighting.viewReach.size() / area : 0;
    // The view's reach grid bounds the march when it was made for this map and rotation.
    if (lighting.viewGroundMap != &map || lighting.viewGroundCounter != map.revision ||
        lighting.viewGroundRotation != view.rotation || w != map.width || h != map.height || levels == 0 ||
        lighting.viewReach.size() != levels * area)
        return viewClearance(map, view.rotation, viewScale(view), p);
    const float* reach = lighting.viewReach.data();
    return terrainClearance(map, view.rotation, viewScale(view), p, [=](int column, int row, float tiles) {
        if (column < 0 || row < 0 || column >= w || row >= h || !(tiles < 1e6f))
            return 1e30f;
        // The level whose window of 2^k tiles takes every tile the rest of the line crosses.
        const int steps = static_cast<int>(std::ceil(std::max(tiles, 0.0f) + 0.01f)) + 1;
        size_t k = 0;
        while (k + 1 < levels && (int64_t{1} << k) < steps)
            ++k;
        return reach[k * area + static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(column)];
    });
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
    // The reach, level k: the highest corner over 2^k tiles along the tile's diagonal towards the viewer and
    // the two diagonals beside it, which a line of sight starting anywhere in the tile can cross into. The top
    // level's window takes the whole map.
    const size_t area = viewGround.size();
    size_t levels = 1;
    while ((int64_t{1} << (levels - 1)) < std::max(w, h) + 1)
        ++levels;
    std::vector<float> diagonal(area), wider(area);
    auto index = [w](int c, int row) {
        return static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(c);
    };
    auto inside = [w, h](int c, int row) { return c >= 0 && row >= 0 && c < w && row < h; };
    for (int row = 0; row < h; ++row)
        for (int c = 0; c < w; ++c)
            diagonal[index(c, row)] = base(c, row);
    viewReach.assign(levels * area, kNone);
    for (size_t k = 0; k < levels; ++k) {
        float* level = viewReach.data() + k * area;
        for (int row = 0; row < h; ++row)
            for (int c = 0; c < w; ++c) {
                float reach = diagonal[index(c, row)];
                if (inside(c + dx, row))
                    reach = std::max(reach, diagonal[index(c + dx, row)]);
                if (inside(c, row + dy))
                    reach = std::max(reach, diagonal[index(c, row + dy)]);
                level[index(c, row)] = reach;
            }
        // The next level's diagonal windows are two of this level's, end to end.
        const int span = static_cast<int>(std::min<int64_t>(int64_t{1} << k, int64_t{1} << 30));
        for (int row = 0; row < h; ++row)
            for (int c = 0; c < w; ++c) {
                const int64_t c2 = c + int64_t{span} * dx, r2 = row + int64_t{span} * dy;
                float d = diagonal[index(c, row)];
                if (c2 >= 0 && r2 >= 0 && c2 < w && r2 < h)
                    d = std::max(d, diagonal[index(static_cast<int>(c2), static_cast<int>(r2))]);
                wider[index(c, row)] = d;
            }
        diagonal.swap(wider);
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
