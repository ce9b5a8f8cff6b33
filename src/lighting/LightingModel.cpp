/*
 * Answers whether a straight segment is blocked by a model, and holds the shape building and the
 * checks that go with it. The box and slab builders append faces through addQuad and leave the
 * cell grid alone, so a model made only with them is tested against its quads. The segment test
 * first clips against the grid's bounds, then either tries two triangles for each quad or walks
 * from cell to cell. It does not call valid itself.
 */
#include "lighting/LightingModel.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace LightingAssets {

namespace {

float axis(const Point& p, int a) {
    return a == 0 ? p.x : a == 1 ? p.y : p.z;
}

// The limit is exclusive: 999.9 passes, while 1000, an infinity or a NaN fails.
bool bounded(const Point& p) {
    for (float v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) >= 1000.0f)
            return false;
    return true;
}

Point minus(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Moller-Trumbore: a hit strictly inside the segment's parameter range 0.001 .. 0.999.
bool hitsTriangle(const Point& a, const Point& d, const Point& p0, const Point& p1, const Point& p2) {
    const Point e1 = minus(p1, p0), e2 = minus(p2, p0);
    const Point h = cross(d, e2);
    const float det = dot(e1, h);
    // Near zero the segment runs parallel to the triangle or the triangle has no area, and the
    // division below would blow up. The sign is ignored, so both faces of a triangle block.
    if (std::fabs(det) < 1e-8f)
        return false;
    const float inv = 1.0f / det;
    const Point s = minus(a, p0);
    const float u = dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Point q = cross(s, e1);
    const float v = dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = dot(e2, q) * inv;
    return t > 0.001f && t < 0.999f;
}

} // namespace

void Model::addQuad(const Point& a, const Point& b, const Point& c, const Point& d, const Point& normal) {
    quads.push_back({{a, b, c, d}, normal, normal});
}

void Model::addBox(float x0, float y0, float x1, float y1, float z0, float z1) {
    if (z0 >= z1 || x0 >= x1 || y0 >= y1)
        return;
    addQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
    addQuad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {0, 1, 0});
    addQuad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {-1, 0, 0});
    addQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
    addQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
    addQuad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {0, 0, -1});
}

void Model::addSlab(const std::array<float, 4>& top, float thickness, const std::array<float, 4>* bottom) {
    static constexpr float cx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, cy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    // e and f are the negated slopes along y and x, each averaged over two opposite edges. A top
    // of {0, 1, 1, 0} rises by 1 along x, so f = -1, e = 0 and the normal is about (-0.71, 0,
    // 0.71).
    const float e = -((top[3] - top[0]) + (top[2] - top[1])) / 2;
    const float f = -((top[1] - top[0]) + (top[2] - top[3])) / 2;
    const float len = std::sqrt(e * e + f * f + 1);
    const Point up{f / len, e / len, 1 / len};
    auto at = [&](int i, float z) { return Point{cx[i], cy[i], z}; };
    addQuad(at(0, top[0]), at(1, top[1]), at(2, top[2]), at(3, top[3]), up);
    if (thickness <= 0)
        return;
    std::array<float, 4> low{};
    for (int i = 0; i < 4; ++i)
        low[i] = bottom ? (*bottom)[i] : top[i] - thickness;
    // The corners run in reverse so that the underside is wound to face down.
    addQuad(at(3, low[3]), at(2, low[2]), at(1, low[1]), at(0, low[0]), {-up.x, -up.y, -up.z});
    static constexpr int sides[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
    static constexpr Point normals[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int d = 0; d < 4; ++d) {
        const int a = sides[d][0], b = sides[d][1];
        addQuad(at(a, low[a]), at(b, low[b]), at(b, top[b]), at(a, top[a]), normals[d]);
    }
}

bool Model::solidAt(int x, int y, int z) const {
    if (solid.empty() || x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz)
        return false;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(nx) * (y + static_cast<size_t>(ny) * z);
    // Guards against a cell list shorter than the grid's dimensions promise.
    return index < solid.size() && solid[index] != 0;
}

bool Model::valid() const {
    // Tested first, so the cell product below has no negative factor and is at most 64 x 64 x 96 =
    // 393216.
    if (nx < 1 || nx > 64 || ny < 1 || ny > 64 || nz < 1 || nz > 96)
        return false;
    if (!bounded(origin) || !bounded(cell) || !(cell.x > 0) || !(cell.y > 0) || !(cell.z > 0))
        return false;
    // A model of quads alone fails here, since even the smallest grid needs one cell entry.
    if (solid.size() != static_cast<size_t>(nx) * ny * nz || quads.size() > 100000)
        return false;
    if (solidCount < 0 || static_cast<size_t>(solidCount) > solid.size())
        return false;
    for (const SurfaceQuad& q : quads)
        if (!bounded(q.corners[0]) || !bounded(q.corners[1]) || !bounded(q.corners[2]) || !bounded(q.corners[3]) ||
            !bounded(q.normal) || !bounded(q.faceNormal))
            return false;
    return true;
}

bool Model::intersects(const Point& a, const Point& b) const {
    const Point d = minus(b, a);
    const int n[3] = {nx, ny, nz};
    float t0 = 0, t1 = 1;
    // Skipped for a model of quads without a grid. With dimensions set but no cells, the grid
    // still serves as the bounding box of the quads.
    if (!solid.empty() || (nx > 0 && ny > 0 && nz > 0)) {
        for (int k = 0; k < 3; ++k) {
            const float lo = axis(origin, k), hi = lo + static_cast<float>(n[k]) * axis(cell, k);
            const float start = axis(a, k), delta = axis(d, k);
            // Without movement along this axis there is no crossing to compute: the segment lies
            // between the two planes or misses.
            if (std::fabs(delta) < 1e-8f) {
                if (start < lo || start > hi)
                    return false;
                continue;
            }
            float enter = (lo - start) / delta, leave = (hi - start) / delta;
            // Movement towards lower values meets the far plane first. From 6 with delta -4
            // against 0 to 4, the pair 1.5 and 0.5 becomes 0.5 and 1.5.
            if (enter > leave)
                std::swap(enter, leave);
            t0 = std::max(t0, enter);
            t1 = std::min(t1, leave);
            if (t0 > t1)
                return false;
        }
    }
    if (solid.empty()) {
        for (const SurfaceQuad& q : quads)
            if (hitsTriangle(a, d, q.corners[0], q.corners[1], q.corners[2]) ||
                hitsTriangle(a, d, q.corners[0], q.corners[2], q.corners[3]))
                return true;
        return false;
    }

    // The clamp below needs an upper bound of at least 0, so every dimension must be positive.
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return false;
    t0 = std::max(0.001f, t0);
    t1 = std::min(0.999f, t1);
    if (t0 >= t1)
        return false;
    // A small push past the entry plane, so that rounding down picks the cell being entered.
    const float t = t0 + 1e-6f;
    int index[3], step[3];
    float next[3], increment[3];
    for (int k = 0; k < 3; ++k) {
        const float o = axis(origin, k), c = axis(cell, k), delta = axis(d, k);
        const float at = (axis(a, k) + t * delta - o) / c;
        index[k] = std::isfinite(at) ? static_cast<int>(std::clamp(std::floor(at), 0.0f, float(n[k] - 1))) : 0;
        step[k] = delta >= 0 ? 1 : -1;
        if (std::fabs(delta) < 1e-8f) {
            // A crossing this far off is never reached, so the walk does not step along this axis.
            next[k] = increment[k] = 1e20f;
        } else {
            // The segment parameter of the next cell border on this axis. With origin 0, cell 1,
            // start 0.5 and delta 4 in cell 0 it is 0.125, and later borders follow every 0.25.
            next[k] = (static_cast<float>(index[k] + (delta >= 0 ? 1 : 0)) * c + o - axis(a, k)) / delta;
            increment[k] = std::fabs(c / delta);
        }
    }
    // Each axis moves one way only, so a walk visits at most nx + ny + nz - 2 cells; the count
    // merely guarantees an end.
    for (int steps = nx + ny + nz + 3; steps > 0; --steps) {
        if (solidAt(index[0], index[1], index[2]))
            return true;
        int k;
        // Picks the axis whose border comes first; on a tie the later axis wins.
        if (next[1] > next[0])
            k = next[2] > next[0] ? 0 : 2;
        else
            k = next[2] > next[1] ? 1 : 2;
        if (next[k] > t1)
            return false;
        next[k] += increment[k];
        index[k] += step[k];
        if (index[k] < 0 || index[k] >= n[k])
            return false;
    }
    return false;
}

} // namespace LightingAssets

} // namespace kx1
