/*
 * Keeps a square height map, sheared by height, and tells how far a point is shaded by what stands
 * higher at the same pixel. After reset, triangles leave their greatest height and an id in each
 * pixel. For moving things, restoreTerrain first puts the saved static layers back, then boxRect
 * marks the area and addTriangle draws into it. shadowAt reads the result, while a 64 by 64 grid
 * of box tops and a mask of touched 4 by 4 pixel tiles rule points out cheaply, singly in
 * coarseOccluded or in bulk through SunCellIndex, whose rebuild must come before collect.
 */
#include "lighting/SunDepth.h"

#include "lighting/SlowPaths.h"
#include "lighting/TerrainSample.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kx1 {

namespace {

// Loses to every finite height in addTriangle, clamps to no shade in shadowAt, and fails the
// isfinite tests that skip coarse cells without a box.
constexpr float kEmpty = -std::numeric_limits<float>::infinity();

// Shared by all maps, so no two resets get the same number and an index built for one cannot pass
// as current for another. The first number given out is 1.
std::atomic<uint64_t> generations{0};

bool variableSet(const char* name) {
    return std::getenv(name) != nullptr;
}

// v held to lo..hi in floating point before it is converted, so that far-off points (and values that are not
// numbers, which count as lo) convert safely.
int heldIn(float v, int lo, int hi) {
    return v >= static_cast<float>(hi) ? hi : v > static_cast<float>(lo) ? static_cast<int>(v) : lo;
}
int floorIn(float v, int lo, int hi) {
    return heldIn(std::floor(v), lo, hi);
}
int ceilIn(float v, int lo, int hi) {
    return heldIn(std::ceil(v), lo, hi);
}

} // namespace

namespace LightingAssets {

void SunDepth::reset(int newResolution, float newOriginX, float newOriginY, float newExtent, double newHour,
                     float newShiftX, float newShiftY) {
    generation = generations.fetch_add(1) + 1;
    // The two comparison switches count only while the bench variable is set too; otherwise both
    // tests stay on.
    const bool bench = variableSet("KX_LIGHTING_BENCH");
    heightTest = !(bench && variableSet("KX_BENCH_FULL_ACTOR_SAMPLING"));
    tileTest = !(bench && variableSet("KX_BENCH_COARSE_ACTORS"));
    trackTiles = false;
    resolution = std::max(newResolution, 0);
    // Rounded up so that a partial last tile has its own flag: 1022 pixels give 1025 / 4 = 256
    // tiles.
    tileWidth = (resolution + 3) / 4;
    tileTouched.assign(static_cast<size_t>(tileWidth) * tileWidth, 0);
    originX = newOriginX;
    originY = newOriginY;
    extent = newExtent;
    hour = newHour;
    shiftX = newShiftX;
    shiftY = newShiftY;
    pixelsPerUnit = static_cast<float>(resolution) / extent;
    coarsePerUnit = 64.0f / extent;
    heights.assign(static_cast<size_t>(resolution) * resolution, kEmpty);
    ids.assign(heights.size(), 0);
    currentId = 0;
}

void SunDepth::terrain(const WorldMap& map) {
    // A flat map yields no triangles from forEachTerrainTriangle, so its one height is filled in
    // directly below, over every pixel, leaving the ids alone.
    if (map.minHeight != map.maxHeight) {
        forEachTerrainTriangle(map, [this](const Point(&q)[4]) {
            addTriangle(q[0], q[1], q[2]);
            addTriangle(q[3], q[2], q[0]);
        });
        return;
    }
    std::fill(heights.begin(), heights.end(), static_cast<float>(map.minHeight));
}

void SunDepth::addTriangleRecord(const float (&record)[12]) {
    const Point p0{record[0], record[1], record[2]}, p1{record[3], record[4], record[5]},
        p2{record[6], record[7], record[8]}, p3{record[9], record[10], record[11]};
    addTriangle(p0, p1, p2);
    addTriangle(p0, p2, p3);
}

// Projects the corners to pixels, then walks the clipped bounding box and interpolates the height
// from each pixel centre's weights towards b and c. Either winding works, because dividing by the
// signed area cancels its sign.
void SunDepth::addTriangle(Point a, Point b, Point c) {
    if (resolution <= 0 || heights.size() != static_cast<size_t>(resolution) * resolution)
        return;
    const float x0 = pixelX(a), y0 = pixelY(a), x1 = pixelX(b), y1 = pixelY(b), x2 = pixelX(c), y2 = pixelY(c);
    const float area = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
    // Written as a negated comparison so that an area that is not a number is rejected along with
    // slivers, before the division by it.
    if (!(std::fabs(area) >= 1e-6f))
        return;
    const int last = resolution - 1;
    const float minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const float minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    // Wholly off the map (or not a number): nothing to write.
    if (!(maxX >= 0 && maxY >= 0 && minX <= static_cast<float>(last) + 1 && minY <= static_cast<float>(last) + 1))
        return;
    const int c0 = floorIn(minX, 0, last), c1 = ceilIn(maxX, 0, last);
    const int r0 = floorIn(minY, 0, last), r1 = ceilIn(maxY, 0, last);
    const float e1x = x1 - x0, e1y = y1 - y0, e2x = x2 - x0, e2y = y2 - y0;
    const float inv = 1.0f / area;
    const float dz1 = b.z - a.z, dz2 = c.z - a.z;
    // The weights towards b and c step by these per pixel along a row.
    const float stepB = e2y * inv, stepC = -e1y * inv;
    for (int row = r0; row <= r1; ++row) {
        const float ry = static_cast<float>(row) + 0.5f - y0;
        const float rx = static_cast<float>(c0) + 0.5f - x0;
        // With corners at pixels (0, 0), (4, 0) and (0, 4) the area is 16; the centre (0.5, 0.5)
        // gets wb = 0.5 * 4 / 16 = 0.125 and wc = 0.125, and wb grows by 0.25 per column.
        float wb = (rx * e2y - ry * e2x) * inv;
        float wc = (e1x * ry - e1y * rx) * inv;
        float* heightRow = &heights[static_cast<size_t>(row) * resolution];
        uint32_t* idRow = &ids[static_cast<size_t>(row) * resolution];
        for (int column = c0; column <= c1; ++column, wb += stepB, wc += stepC) {
            // The small tolerance keeps pixels on an edge shared by two triangles from being
            // missed by both through rounding in the stepped weights.
            if (wb < -1e-5f || wc < -1e-5f || wb + wc > 1.00001f)
                continue;
            const float height = a.z + wb * dz1 + wc * dz2;
            // Strictly higher, so at equal heights the first one drawn keeps its id. Drawing order
            // therefore matters only for ties.
            if (height > heightRow[column]) {
                heightRow[column] = height;
                idRow[column] = currentId;
                if (trackTiles)
                    tileTouched[static_cast<size_t>(row / 4) * tileWidth + column / 4] = 1;
            }
        }
    }
}

// Projects all eight corners, since height moves a point across the map, and records their
// bounding rectangle for restoreTerrain. The box has to enclose the triangles drawn for it, or
// their pixels outlast the next restore and their height is missing from the coarse grid.
void SunDepth::boxRect(const Point& low, const Point& high) {
    if (resolution <= 0)
        return;
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (int i = 0; i < 8; ++i) {
        const Point corner{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
        const float px = pixelX(corner), py = pixelY(corner);
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    if (!(minX <= maxX && minY <= maxY))
        return; // not a number
    // The end is exclusive, while addTriangle writes up to and including ceil(maxX); the margin of
    // 2 covers that column and one pixel is spare at the low side.
    const int x0 = floorIn(minX - 1, 0, resolution), x1 = ceilIn(maxX + 2, 0, resolution);
    const int y0 = floorIn(minY - 1, 0, resolution), y1 = ceilIn(maxY + 2, 0, resolution);
    if (x0 >= x1 || y0 >= y1)
        return;
    dirtyRects.push_back({x0, y0, x1 - x0, y1 - y0});
    // At 1024 pixels, rows 100 to 140 fall in cells 6 to 8. An end at the map's edge would give
    // 64, hence the cap at 63.
    const int cy1 = std::min(y1 * 64 / resolution, 63), cx1 = std::min(x1 * 64 / resolution, 63);
    for (int cy = y0 * 64 / resolution; cy <= cy1; ++cy)
        for (int cx = x0 * 64 / resolution; cx <= cx1; ++cx) {
            float& top = coarse[static_cast<size_t>(cy) * 64 + cx];
            top = std::max(top, high.z);
        }
}

// Undoes the last round of drawing by copying back only the recorded rectangles, so it must run
// before the next boxes are added. If the saved layers differ in size from the current ones
// nothing is copied, but the marks are still cleared. From here on addTriangle flags the tiles it
// changes.
void SunDepth::restoreTerrain() {
    const size_t size = static_cast<size_t>(resolution) * resolution;
    if (staticHeights.size() == size && staticIds.size() == size && heights.size() == size && ids.size() == size)
        for (const Rect& r : dirtyRects)
            for (int row = r.y; row < r.y + r.height; ++row) {
                const size_t at = static_cast<size_t>(row) * resolution + r.x;
                std::copy_n(&staticHeights[at], r.width, &heights[at]);
                std::copy_n(&staticIds[at], r.width, &ids[at]);
            }
    std::fill(tileTouched.begin(), tileTouched.end(), 0);
    trackTiles = true;
    dirtyRects.clear();
    coarse.fill(kEmpty);
}

bool SunDepth::coarseOccluded(const Point& p) const {
    // Floored before the range test, because a plain conversion would turn -0.5 into cell 0
    // instead of rejecting it.
    const float fx = std::floor((p.x + p.z * shiftX - originX) * coarsePerUnit);
    const float fy = std::floor((p.y + p.z * shiftY - originY) * coarsePerUnit);
    if (!(fx >= 0 && fx < 64 && fy >= 0 && fy < 64))
        return false;
    const float h = coarse[static_cast<size_t>(fy) * 64 + static_cast<size_t>(fx)];
    if (!std::isfinite(h))
        return false;
    // Nothing in this cell reaches above h, so a point at or over it cannot be shaded by a box.
    if (heightTest && p.z >= h + 0.001f)
        return false;
    if (!tileTest)
        return true;
    if (resolution <= 0 || tileTouched.empty())
        return false;
    const int last = resolution - 1;
    // The point lies among four pixel centres, which may straddle tiles: at pixel position 7.8, px
    // is 7 and qx is 8, so tiles 1 and 2 are both checked.
    const int px = floorIn(pixelX(p) - 0.5f, 0, last), py = floorIn(pixelY(p) - 0.5f, 0, last);
    const int qx = std::min(px + 1, last), qy = std::min(py + 1, last);
    for (int ty = py / 4; ty <= qy / 4; ++ty)
        for (int tx = px / 4; tx <= qx / 4; ++tx)
            if (tileTouched[static_cast<size_t>(ty) * tileWidth + tx])
                return true;
    return false;
}

float SunDepth::shadowAt(const Point& p, const std::array<float, 2>& spread, uint32_t ignoredId,
                         bool staticOnly) const {
    const size_t size = static_cast<size_t>(resolution) * resolution;
    if (resolution <= 0 || heights.empty())
        return 0;
    const std::vector<float>& h = staticOnly ? staticHeights : heights;
    const std::vector<uint32_t>& id = staticOnly ? staticIds : ids;
    // A layer not yet saved (or not of this map's size) holds nothing.
    if (h.size() != size || id.size() != size)
        return 0;
    // A height difference up to r counts as no shade, which keeps a surface from shading itself;
    // shade then rises to full over max(r / 2, 0.08). With no spread and pixels 0.125 wide, r is
    // 0.1875, and shade is full at 0.28125 above the point.
    const float r = (std::hypot(spread[0], spread[1]) + 0.35f) * (extent / static_cast<float>(resolution)) * 2 + 0.1f;
    const float w = 1.0f / std::max(r * 0.5f, 0.08f);
    const auto pixel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= resolution || y >= resolution)
            return 0.0f;
        const size_t at = static_cast<size_t>(y) * resolution + x;
        if (id[at] == ignoredId)
            return 0.0f;
        float opacityOf = 1;
        if (opacity && id[at] < opacity->size())
            opacityOf = (*opacity)[id[at]];
        // Heights are compared before sample blends the results; blending the heights first would
        // invent surfaces between a roof and the ground.
        return std::clamp((h[at] - p.z - r) * w, 0.0f, 1.0f) * opacityOf;
    };
    const auto sample = [&](float fx, float fy) {
        // Checked before the conversion to int, which far-off values would overflow. Positions
        // just outside still pass, so shade fades out across the border pixel.
        if (!(fx > -2 && fy > -2 && fx < static_cast<float>(resolution) + 1 && fy < static_cast<float>(resolution) + 1))
            return 0.0f;
        const float x0 = std::floor(fx), y0 = std::floor(fy);
        const float tx = fx - x0, ty = fy - y0;
        const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
        return pixel(ix, iy) * (1 - tx) * (1 - ty) + pixel(ix + 1, iy) * tx * (1 - ty) +
               pixel(ix, iy + 1) * (1 - tx) * ty + pixel(ix + 1, iy + 1) * tx * ty;
    };
    const float sx = pixelX(p) - 0.5f, sy = pixelY(p) - 0.5f;
    if (softness <= 0)
        return sample(sx, sy);
    const float k = softness;
    // The weights add up to one: 4 * 0.15 + 0.4.
    return 0.15f * (sample(sx - k, sy - k) + sample(sx + k, sy - k) + sample(sx - k, sy + k) + sample(sx + k, sy + k)) +
           0.4f * sample(sx, sy);
}

} // namespace LightingAssets

using LightingAssets::Point;
using LightingAssets::SunDepth;

namespace {

// The coarse cell of a point, or -1 outside the grid.
int coarseCell(const SunDepth& map, const Point& p) {
    // Has to match the mapping in coarseOccluded, or collect would test items against the wrong
    // cell's top.
    const float fx = std::floor((p.x + p.z * map.shiftX - map.originX) * map.coarsePerUnit);
    const float fy = std::floor((p.y + p.z * map.shiftY - map.originY) * map.coarsePerUnit);
    if (!(fx >= 0 && fx < 64 && fy >= 0 && fy < 64))
        return -1;
    return static_cast<int>(fy) * 64 + static_cast<int>(fx);
}

bool anyTileTouched(const SunDepth& map, int x0, int y0, int x1, int y1) {
    for (int ty = y0 / 4; ty <= y1 / 4; ++ty)
        for (int tx = x0 / 4; tx <= x1 / 4; ++tx)
            if (map.tileTouched[static_cast<size_t>(ty) * map.tileWidth + tx])
                return true;
    return false;
}

} // namespace

// Sorts the items by coarse cell with a counting sort, leaving out those off the grid. Moved
// points are not noticed by themselves: the caller must pass a new key, or the old index stays.
void SunCellIndex::rebuild(const SunDepth& map, uint64_t key, uint64_t count, const PointOf& pointOf) {
    if (builtFor == map.generation && itemKey == key && itemCount == count)
        return;
    builtFor = map.generation;
    itemKey = key;
    itemCount = count;
    offsets.assign(4097, 0);
    std::vector<int> cells(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        cells[i] = coarseCell(map, pointOf(static_cast<uint32_t>(i)));
        if (cells[i] >= 0)
            ++offsets[static_cast<size_t>(cells[i]) + 1];
    }
    // For items in cells 5, 2, 5 the running sums give offsets[2] = 0, offsets[5] = 1 and
    // offsets[6] = 3, so items becomes 1, 0, 2.
    for (size_t c = 1; c < offsets.size(); ++c)
        offsets[c] += offsets[c - 1];
    items.assign(static_cast<size_t>(offsets.back()), 0);
    std::vector<int32_t> fill(offsets.begin(), offsets.end() - 1);
    for (uint64_t i = 0; i < count; ++i)
        if (cells[i] >= 0)
            items[static_cast<size_t>(fill[static_cast<size_t>(cells[i])]++)] = static_cast<uint32_t>(i);
    footprints.clear();
    if (lightingSlowPaths() || map.resolution <= 0)
        return;
    // Runs parallel to items, so it is indexed by place in the sorted list and not by item number.
    footprints.resize(items.size());
    const int last = map.resolution - 1;
    for (size_t e = 0; e < items.size(); ++e) {
        const Point p = pointOf(items[e]);
        Footprint& f = footprints[e];
        f.height = p.z;
        const int px = floorIn(map.pixelX(p) - 0.5f, 0, last), py = floorIn(map.pixelY(p) - 0.5f, 0, last);
        int n = 0;
        for (int y : {py, std::min(py + 1, last)})
            for (int x : {px, std::min(px + 1, last)}) {
                const int32_t tile = (y / 4) * map.tileWidth + x / 4;
                if (std::find(f.tiles, f.tiles + n, tile) == f.tiles + n)
                    f.tiles[n++] = tile;
            }
    }
}

// Gives the answers of coarseOccluded but drops whole cells first. It only ever sets flags, so the
// caller clears them beforehand.
void SunCellIndex::collect(const SunDepth& map, const PointOf& pointOf, std::vector<uint8_t>& flags) const {
    if (offsets.size() != 4097)
        return;
    const bool slow = lightingSlowPaths() || footprints.size() != items.size();
    for (int c = 0; c < 4096; ++c) {
        const int32_t begin = offsets[static_cast<size_t>(c)], end = offsets[static_cast<size_t>(c) + 1];
        const float top = map.coarse[static_cast<size_t>(c)];
        if (begin == end || !std::isfinite(top))
            continue;
        if (slow) {
            for (int32_t e = begin; e < end; ++e) {
                const uint32_t item = items[static_cast<size_t>(e)];
                if (item < flags.size() && !flags[item] && map.coarseOccluded(pointOf(item)))
                    flags[item] = 1;
            }
            continue;
        }
        if (map.tileTest) {
            if (map.resolution <= 0 || map.tileTouched.empty())
                continue;
            const int last = map.resolution - 1, cx = c % 64, cy = c / 64;
            // Covers the cell's pixels with slack for rounding and neighbouring pixels: at
            // resolution 1000, cell 10 spans 156.25 to 171.875 and gives 154 to 174. Too narrow a
            // range would drop items whose tiles were touched.
            const int x0 = std::clamp(cx * map.resolution / 64 - 2, 0, last);
            const int x1 = std::clamp(((cx + 1) * map.resolution + 63) / 64 + 2, 0, last);
            const int y0 = std::clamp(cy * map.resolution / 64 - 2, 0, last);
            const int y1 = std::clamp(((cy + 1) * map.resolution + 63) / 64 + 2, 0, last);
            if (!anyTileTouched(map, x0, y0, x1, y1))
                continue;
        }
        for (int32_t e = begin; e < end; ++e) {
            const uint32_t item = items[static_cast<size_t>(e)];
            if (item >= flags.size() || flags[item])
                continue;
            const Footprint& f = footprints[static_cast<size_t>(e)];
            if (map.heightTest && f.height >= top + 0.001f)
                continue;
            bool touched = !map.tileTest;
            for (int t = 0; t < 4 && !touched && f.tiles[t] >= 0; ++t)
                touched = static_cast<size_t>(f.tiles[t]) < map.tileTouched.size() &&
                          map.tileTouched[static_cast<size_t>(f.tiles[t])];
            if (touched)
                flags[item] = 1;
        }
    }
}

// Hands over each tile's top, then a wall wherever its edge differs in height from a neighbour's.
// Corners run round the tile, so a quad splits along 0 to 2.
void forEachTerrainTriangle(const WorldMap& map, const std::function<void(const Point (&)[4])>& quad) {
    if (map.minHeight == map.maxHeight || map.rows.empty())
        return;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const WorldMap::Tile* t = map.tile(x, y);
            if (!t)
                continue;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float h0 = static_cast<float>(t->corner[0]), h1 = static_cast<float>(t->corner[1]);
            const float h2 = static_cast<float>(t->corner[2]), h3 = static_cast<float>(t->corner[3]);
            const Point top[4] = {{fx, fy, h0}, {fx + 1, fy, h1}, {fx + 1, fy + 1, h2}, {fx, fy + 1, h3}};
            quad(top);
            // Only the neighbours at x + 1 and y + 1 are looked at, so each shared edge gets at
            // most one wall. This tile's corners 1 and 2 meet the neighbour's 0 and 3.
            if (const WorldMap::Tile* e = map.tile(x + 1, y);
                e && (t->corner[1] != e->corner[0] || t->corner[2] != e->corner[3])) {
                const Point wall[4] = {{fx + 1, fy, h1},
                                       {fx + 1, fy + 1, h2},
                                       {fx + 1, fy + 1, static_cast<float>(e->corner[3])},
                                       {fx + 1, fy, static_cast<float>(e->corner[0])}};
                quad(wall);
            }
            if (const WorldMap::Tile* s = map.tile(x, y + 1);
                s && (t->corner[3] != s->corner[0] || t->corner[2] != s->corner[1])) {
                const Point wall[4] = {{fx, fy + 1, h3},
                                       {fx + 1, fy + 1, h2},
                                       {fx + 1, fy + 1, static_cast<float>(s->corner[1])},
                                       {fx, fy + 1, static_cast<float>(s->corner[0])}};
                quad(wall);
            }
        }
}

float groundHeightAt(const WorldMap& map, float x, float y) {
    return terrainHeightAt(map, x, y);
}

} // namespace kx1
