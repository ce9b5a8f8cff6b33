// The spatial index of the lighting: which model instances touch each 4 x 4-tile cell and which lights reach
// it, and the queries built on it (segment occlusion, lamp exposure at a point, the index self-check).

#include "lighting/DayNightLighting.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Given as the second skip id of segmentBlocked when only one owner is to be left out.
constexpr uint64_t kNoOwner = ~uint64_t{0};

// Both parts count: a light with a sweep but no cone is steady, and so still adds to lampLightAt.
bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

bool finite(const LightingAssets::Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The x, y box of an instance's footprint: its grid rectangle turned into the world, widened by the quads of
// a model without solid cells, whose quads are what blocks.
bool footprint(const DayNightLighting::Instance& instance, float& loX, float& loY, float& hiX, float& hiY) {
    // The model is dereferenced at once, so callers test it for null first.
    const LightingAssets::Model& m = *instance.model;
    if (!std::isfinite(instance.x) || !std::isfinite(instance.y) || !std::isfinite(instance.z) ||
        !std::isfinite(instance.cosA) || !std::isfinite(instance.sinA))
        return false;
    // The box starts inside out, so the first corner sets its sides. A NaN loses each comparison
    // and changes nothing; if no corner counts, low stays above high and the final test fails.
    loX = loY = 1e20f;
    hiX = hiY = -1e20f;
    auto add = [&](float mx, float my) {
        const LightingAssets::Point w = instance.toWorld({mx, my, 0});
        loX = std::min(loX, w.x);
        loY = std::min(loY, w.y);
        hiX = std::max(hiX, w.x);
        hiY = std::max(hiY, w.y);
    };
    const float ox = m.origin.x, oy = m.origin.y;
    const float ex = ox + static_cast<float>(m.nx) * m.cell.x, ey = oy + static_cast<float>(m.ny) * m.cell.y;
    add(ox, oy);
    add(ex, oy);
    add(ox, ey);
    add(ex, ey);
    if (m.solid.empty())
        for (const LightingAssets::SurfaceQuad& q : m.quads)
            for (const LightingAssets::Point& c : q.corners)
                add(c.x, c.y);
    return std::isfinite(loX) && std::isfinite(loY) && std::isfinite(hiX) && std::isfinite(hiY) && loX <= hiX &&
           loY <= hiY && hiX - loX < 1e19f && hiY - loY < 1e19f;
}

} // namespace

// FNV-1a over the key's eight bytes, lowest first, so that neighbouring cells, whose keys differ
// in few bits, spread over the buckets.
size_t DayNightLighting::CellHash::operator()(uint64_t key) const {
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((key >> (8 * i)) & 0xff)) * 1099511628211ull;
    return static_cast<size_t>(h);
}

int32_t DayNightLighting::cellOf(float v) {
    // Floor, not truncation, keeps the cells even across zero: -0.5 falls in cell -1, 3.9 in 0 and
    // 4 in 1. The result must fit int32_t; boundedCell takes values that may not.
    return static_cast<int32_t>(std::floor(v * 0.25f));
}

uint64_t DayNightLighting::cellKey(int32_t cx, int32_t cy) {
    // The casts to uint32_t stop a negative cy from being sign-extended over cx: cell (2, -1)
    // gives 0x00000002FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

namespace {

// cellOf kept to [low, high]; the value must not be NaN.
int32_t boundedCell(float v, int32_t low, int32_t high) {
    // Compared as float before the cast, because casting a float outside the range of int32_t is
    // undefined.
    const float c = std::floor(v * 0.25f);
    if (c <= static_cast<float>(low))
        return low;
    if (c >= static_cast<float>(high))
        return high;
    return static_cast<int32_t>(c);
}

} // namespace

// Rebuilds both maps from scratch. They hold positions in instances and lights, so a change to the
// order of those vectors, or to a place, reach or selection in them, needs another run before the
// next query.
void DayNightLighting::indexInstances() {
    instanceCells.clear();
    lightCells.clear();
    // Nothing lies or shines beyond the map: cells from one before it to one after it. Without a map, the
    // largest map there can be.
    const int32_t side = map ? std::max(map->width, map->height) : WorldMap::maxSize;
    cellLow = -1;
    cellHigh = cellOf(static_cast<float>(side)) + 1;
    // A box beyond the range is pulled onto the border cells. The queries clamp their points the
    // same way, so both still meet there.
    auto enter = [&](CellMap& cells, size_t index, float loX, float loY, float hiX, float hiY) {
        const int32_t x0 = boundedCell(loX, cellLow, cellHigh), x1 = boundedCell(hiX, cellLow, cellHigh);
        const int32_t y0 = boundedCell(loY, cellLow, cellHigh), y1 = boundedCell(hiY, cellLow, cellHigh);
        for (int32_t cy = y0; cy <= y1; ++cy)
            for (int32_t cx = x0; cx <= x1; ++cx)
                cells[cellKey(cx, cy)].push_back(index);
    };
    // Going up by index leaves each cell's list ascending and without duplicates. The loop over
    // the lights does the same, and occlusionIndexMatches needs that for its binary search.
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        float loX, loY, hiX, hiY;
        if (!instance.selected || !instance.model || !footprint(instance, loX, loY, hiX, hiY))
            continue;
        enter(instanceCells, i, loX, loY, hiX, hiY);
    }
    for (size_t l = 0; l < lights.size(); ++l) {
        const Light& light = lights[l];
        if (!std::isfinite(light.x) || !std::isfinite(light.y) || !std::isfinite(light.reach) ||
            !std::isfinite(light.x - light.reach) || !std::isfinite(light.y + light.reach))
            continue;
        const float r = std::max(light.reach, 0.0f);
        enter(lightCells, l, light.x - r, light.y - r, light.x + r, light.y + r);
    }
}

// Takes candidates from every cell under the segment's bounding box, not just those the line
// crosses, and lets each model decide in its own space. An instance in several cells may be tested
// more than once, which costs time but cannot change the answer. Non-finite ends count as
// unblocked.
bool DayNightLighting::segmentBlocked(const Point& from, const Point& to, uint64_t skipA, uint64_t skipB) const {
    if (instanceCells.empty() || !finite(from) || !finite(to))
        return false;
    const int32_t x0 = boundedCell(std::min(from.x, to.x), cellLow, cellHigh);
    const int32_t x1 = boundedCell(std::max(from.x, to.x), cellLow, cellHigh);
    const int32_t y0 = boundedCell(std::min(from.y, to.y), cellLow, cellHigh);
    const int32_t y1 = boundedCell(std::max(from.y, to.y), cellLow, cellHigh);
    for (int32_t cy = y0; cy <= y1; ++cy) {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            const auto found = instanceCells.find(cellKey(cx, cy));
            if (found == instanceCells.end())
                continue;
            for (size_t i : found->second) {
                const Instance& instance = instances[i];
                if (instance.ownerId == skipA || instance.ownerId == skipB)
                    continue;
                if (instance.model->intersects(instance.toModel(from), instance.toModel(to)))
                    return true;
            }
        }
    }
    return false;
}

// Sums the lights listed for the point's cell, then effectLights, which the index does not hold;
// skipIndexed leaves only the latter.
std::array<float, 3> DayNightLighting::localLightAt(const Point& p, const Point& normal, uint64_t selfId,
                                                    bool skipIndexed, bool includeSweeping) const {
    std::array<float, 3> rgb{0, 0, 0};
    auto apply = [&](const Light& light) {
        if (light.ground || (!includeSweeping && sweeping(light)))
            return;
        const float intensity = lightReaching(light, p, normal, selfId, true);
        for (int c = 0; c < 3; ++c)
            rgb[c] += light.colour[c] * intensity / 255.0f;
    };
    if (!skipIndexed && std::isfinite(p.x) && std::isfinite(p.y)) {
        const auto found =
            lightCells.find(cellKey(boundedCell(p.x, cellLow, cellHigh), boundedCell(p.y, cellLow, cellHigh)));
        if (found != lightCells.end())
            for (size_t l : found->second)
                apply(lights[l]);
    }
    for (const Light& light : effectLights)
        apply(light);
    // Bends the open-ended sum towards 1 instead of clipping it: a channel sum of 1 gives about
    // 0.63, a sum of 2 about 0.86.
    for (float& c : rgb)
        c = 1 - std::exp(-c);
    return rgb;
}

// The same sum and curve as localLightAt, but from indexed lights alone: effectLights and sweeping
// lights never count here.
std::array<float, 3> DayNightLighting::lampLightAt(const Point& p, const Point& normal, uint64_t selfId) const {
    std::array<float, 3> rgb{0, 0, 0};
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
        const auto found =
            lightCells.find(cellKey(boundedCell(p.x, cellLow, cellHigh), boundedCell(p.y, cellLow, cellHigh)));
        if (found != lightCells.end())
            for (size_t l : found->second) {
                const Light& light = lights[l];
                if (light.ground || sweeping(light))
                    continue;
                const float intensity = lightReaching(light, p, normal, selfId, true);
                for (int c = 0; c < 3; ++c)
                    rgb[c] += light.colour[c] * intensity / 255.0f;
            }
    }
    for (float& c : rgb)
        c = 1 - std::exp(-c);
    return rgb;
}

// Checks the index against a plain search through all instances and lights, at 25 points of height
// 0 around each light. Without lights there is nothing to compare, and the answer is false.
bool DayNightLighting::occlusionIndexMatches() const {
    if (lights.empty())
        return false;
    for (const Light& light : lights) {
        const Point from{light.x, light.y, light.z};
        if (!finite(from) || !std::isfinite(light.reach))
            continue;
        // A reach of 8 puts the samples at -8, -4, 0, 4 and 8 from the light on both axes.
        for (int i = -2; i <= 2; ++i) {
            for (int j = -2; j <= 2; ++j) {
                const Point s{light.x + j * light.reach * 0.5f, light.y + i * light.reach * 0.5f, 0};
                bool exhaustive = false;
                for (const Instance& instance : instances) {
                    float loX, loY, hiX, hiY;
                    // Apart from the owner, these are the conditions indexInstances sets for
                    // entering an instance, so both searches have the same candidates.
                    if (instance.ownerId == light.ownerId || !instance.selected || !instance.model ||
                        !footprint(instance, loX, loY, hiX, hiY))
                        continue;
                    if (instance.model->intersects(instance.toModel(from), instance.toModel(s))) {
                        exhaustive = true;
                        break;
                    }
                }
                if (exhaustive != segmentBlocked(from, s, light.ownerId, kNoOwner))
                    return false;
                const auto found =
                    lightCells.find(cellKey(boundedCell(s.x, cellLow, cellHigh), boundedCell(s.y, cellLow, cellHigh)));
                for (size_t k = 0; k < lights.size(); ++k) {
                    const Light& other = lights[k];
                    // Lights at no finite place are left out of the index on purpose.
                    if (!std::isfinite(other.x) || !std::isfinite(other.y) || !std::isfinite(other.reach) ||
                        !(other.reach > std::hypot(other.x - s.x, other.y - s.y)))
                        continue;
                    // Checked one way only: a light missing from the cell fails, an entry too many
                    // does not.
                    if (found == lightCells.end() || !std::binary_search(found->second.begin(), found->second.end(), k))
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace kx1
