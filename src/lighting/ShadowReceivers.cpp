// Shadow receivers: quarter-tile quads laid over the ground and the terrain walls in view, sharing their corner
// points, with what the terrain hides from the viewer dropped or trimmed. The set follows the view: a finished
// background build is adopted when it fits, one is started before the view reaches the set's edge, and the set
// is rebuilt at once when it no longer covers the view. The points' sun values survive a rebuild wherever a
// point of the same place and normal exists again.

#include "lighting/DayNightLighting.h"
#include "lighting/SlowPaths.h"
#include "lighting/TerrainSample.h"
#include "lighting/WorkerPool.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace kx1 {

namespace {

using Point = LightingAssets::Point;
using Receiver = DayNightLighting::Receiver;
using ReceiverPoint = DayNightLighting::ReceiverPoint;
using GroundView = DayNightLighting::GroundView;

// Polls without blocking. valid() is asked first because wait_for() on a future without shared
// state is undefined, and both an empty slot and a result already taken by get() are in that
// state.
bool finished(const DayNightLighting::ReceiverFuture& future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The hash key of a corner: quarter tiles in x and y, sixteenths of a height unit in z.
uint64_t pointKey(const Point& p) {
    // The point (1.25, 2, 3) gives kx = 5, ky = 8 and kz = 48. Quarter steps in x and y match the
    // quad grid, so two quads that compute one corner separately still get one key. The 16-bit
    // masks keep places apart across 16384 tiles; beyond that the keys repeat.
    const uint64_t kx = static_cast<uint64_t>(std::lround(4.0f * p.x)) & 0xffffu;
    const uint64_t ky = static_cast<uint64_t>(std::lround(4.0f * p.y)) & 0xffffu;
    // The step through int32_t and uint32_t keeps a negative height to its 32 bits; widened
    // directly, its sign bits would survive the shift by 32 as a different pattern of the same
    // kind, but the 32-bit form makes the layout explicit.
    const uint64_t kz = static_cast<uint32_t>(static_cast<int32_t>(std::lround(16.0f * p.z)));
    return kx | (ky << 16) | (kz << 32);
}

// Linear part of the projection only: the result is the offset from the screen place of the
// world's origin, so it stays right while the view scrolls. The flat branch of prepareReceivers
// produces the same offsets by subtracting worldToScreen(0, 0, 0).
void screenOf(const GroundView& view, const Point& p, float (&out)[2]) {
    out[0] = view.xAxis[0] * p.x + view.yAxis[0] * p.y + view.zAxis[0] * p.z;
    out[1] = view.xAxis[1] * p.x + view.yAxis[1] * p.y + view.zAxis[1] * p.z;
}

// Quads whose corners are merged through the point hash.
class QuadSink {
public:
    // `expected` is a reservation, not a limit. The index starts empty, so points already in the
    // vector are not merged with the new ones, while the indices handed out still count from the
    // vector's start. The sink holds references: the view and both vectors must outlive it.
    QuadSink(const GroundView& view, std::vector<Receiver>& receivers, std::vector<ReceiverPoint>& points,
             size_t expected)
        : view(view), receivers(receivers), points(points) {
        index.reserve(expected);
        points.reserve(points.size() + expected);
    }

    // Appends one quad and gives each corner a point index. The index offered to try_emplace is
    // the one a push_back would create, so it is right exactly when the key was new. The first
    // quad to reach a corner sets the point's position and normal; later quads share that point
    // but keep their own corner positions and normal in the receiver.
    void add(const Point (&corner)[4], const Point& normal) {
        Receiver r;
        for (int k = 0; k < 4; ++k) {
            r.corner[k] = corner[k];
            screenOf(view, corner[k], r.screen[k]);
            const auto [at, added] = index.try_emplace(pointKey(corner[k]), static_cast<uint32_t>(points.size()));
            if (added)
                points.push_back({corner[k], normal});
            r.point[k] = at->second;
        }
        r.normal = normal;
        receivers.push_back(r);
    }

private:
    const GroundView& view;
    std::vector<Receiver>& receivers;
    std::vector<ReceiverPoint>& points;
    std::unordered_map<uint64_t, uint32_t> index;
};

// Works in three passes: cut the ground and walls of the rectangle into quads with merged points,
// find the clearance of each new point, then copy the fully seen quads to `out`, drop the fully
// hidden ones and trim the rest. Terrain needs tile(i, j) with four corner heights and must be
// accepted by terrainClearance, which lets the live map and a background copy share this code.
template <class Terrain>
void buildReceivers(const Terrain& map, const GroundView& view, const std::vector<float>& heights, int gridWidth,
                    int gridHeight, float minHeight, int x0, int y0, int x1, int y1, std::vector<Receiver>& out,
                    std::vector<ReceiverPoint>& points) {
    const size_t w = static_cast<size_t>(std::max(0, x1 - x0)), h = static_cast<size_t>(std::max(0, y1 - y0));
    // `points` may already hold entries, while the clearance array below covers just the new ones,
    // so its lookups subtract firstPoint.
    const size_t firstPoint = points.size();
    std::vector<Receiver> built;
    built.reserve(16 * w * h);
    QuadSink sink(view, built, points, (4 * w + 1) * (4 * h + 1));

    // Facing values of the walls towards +x and +y per rotation.
    static constexpr int kFacingX[4] = {-1, -1, 1, 1}, kFacingY[4] = {1, -1, -1, 1};
    // The facing signs agree with the screen-y parts of the axes in GroundView::of: a wall is seen
    // when its normal points down the screen. At rotation 0 the x axis runs up the screen and the
    // y axis down, hence -1 and 1. The two tables have to change together.
    const int rotation = view.rotation & 3;
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            const auto* t = map.tile(i, j);
            if (!t)
                continue;
            const float c0 = static_cast<float>(t->corner[0]), c1 = static_cast<float>(t->corner[1]);
            const float c2 = static_cast<float>(t->corner[2]), c3 = static_cast<float>(t->corner[3]);
            // The corners run (0,0), (1,0), (1,1), (0,1), so m sums the rises of the two edges
            // along x and n those along y. Heights 0, 1, 1, 0 give m = 0.5, n = 0 and a normal of
            // about (-0.45, 0, 0.89). One normal serves the whole tile, even a twisted one.
            const float m = 0.25f * (c1 + c2 - c0 - c3), n = 0.25f * (c2 + c3 - c0 - c1);
            const float length = std::sqrt(m * m + n * n + 1);
            const Point normal{-m / length, -n / length, 1 / length};
            // Bilinear height between the four corners, with s along x and u along y. On an edge
            // it depends on that edge's two corners alone, so neighbours with equal edge heights
            // produce equal points there and the hash merges them.
            auto at = [&](float s, float u) {
                return Point{static_cast<float>(i) + s, static_cast<float>(j) + u,
                             (c0 * (1 - s) + c1 * s) * (1 - u) + (c3 * (1 - s) + c2 * s) * u};
            };
            for (int v = 0; v < 4; ++v)
                for (int u = 0; u < 4; ++u) {
                    const float s = u * 0.25f, r = v * 0.25f;
                    const Point q[4] = {at(s, r), at(s + 0.25f, r), at(s + 0.25f, r + 0.25f), at(s, r + 0.25f)};
                    sink.add(q, normal);
                }

            for (int side = 0; side < 2; ++side) {
                // Looking just towards +x and +y handles an edge between two tiles once. For the
                // last column or row this reads a tile outside the rectangle, which is why a
                // terrain copy needs a rim of at least 1.
                const auto* o = side == 0 ? map.tile(i + 1, j) : map.tile(i, j + 1);
                if (!o)
                    continue;
                // This tile's edge heights from e = 0 to 1, and the neighbour's.
                const float a0 = side == 0 ? c1 : c3, a1 = c2;
                // The neighbour's side of the same edge: its x = 0 side (corners 0 and 3) for the
                // +x neighbour, its y = 0 side (corners 0 and 1) for the +y one, in the same
                // direction as a0 and a1.
                const float b0 = static_cast<float>(o->corner[0]);
                const float b1 = static_cast<float>(side == 0 ? o->corner[3] : o->corner[1]);
                if (a0 == b0 && a1 == b1)
                    continue;
                // The wall faces away from the tile whose edge is higher on average: d is 1 when
                // this tile stands higher, -1 when the neighbour does. Edges that cross with equal
                // sums count as 1. With rotation 0 and side 0 the facing value is -1, so the wall
                // is kept when the neighbour is the higher one.
                const float d = a0 + a1 >= b0 + b1 ? 1.0f : -1.0f;
                if (d * static_cast<float>(side == 0 ? kFacingX[rotation] : kFacingY[rotation]) <= 0)
                    continue;
                const Point wallNormal = side == 0 ? Point{d, 0, 0} : Point{0, d, 0};
                // e runs along the edge and beta from this tile's height (0) to the neighbour's
                // (1): with a = 2 and b = 0, beta 0.25 gives z = 1.5. Where the two edges meet at
                // one end, the points there coincide and the quads narrow to triangles.
                auto wall = [&](float e, float beta) {
                    const float a = a0 + (a1 - a0) * e, b = b0 + (b1 - b0) * e;
                    const float z = a + beta * (b - a);
                    return side == 0 ? Point{static_cast<float>(i + 1), static_cast<float>(j) + e, z}
                                     : Point{static_cast<float>(i) + e, static_cast<float>(j + 1), z};
                };
                for (int e = 0; e < 4; ++e)
                    for (int b = 0; b < 4; ++b) {
                        const float f = e * 0.25f, g = b * 0.25f;
                        const Point q[4] = {wall(f, g), wall(f + 0.25f, g), wall(f + 0.25f, g + 0.25f),
                                            wall(f, g + 0.25f)};
                        sink.add(q, wallNormal);
                    }
            }
        }
    }

    // Visibility of every new point: the ground grid where it answers, else the view ray.
    const bool gridUsable =
        !lightingSlowPaths() && !heights.empty() &&
        heights.size() == static_cast<size_t>(std::max(gridWidth, 0)) * static_cast<size_t>(std::max(gridHeight, 0));
    // Taken after the sink has finished: from here to the trimming the points must keep their
    // number and order, since clearance is indexed alongside them.
    const size_t count = points.size() - firstPoint;
    std::vector<float> clearance(count);
    parallelFor(
        count,
        [&](size_t begin, size_t end) {
            for (size_t a = begin; a < end; ++a) {
                const Point& p = points[firstPoint + a].position;
                if (gridUsable && p.z >= minHeight) {
                    const float fx = std::floor(p.x), fy = std::floor(p.y);
                    if (fx >= 0 && fy >= 0 && fx < static_cast<float>(gridWidth) &&
                        fy < static_cast<float>(gridHeight)) {
                        // The grid is trusted only to say "seen". A point at height 3 over a grid
                        // value of 3 gives c = 0.01, above 0.005, and is settled without a ray; a
                        // grid value of 3.2 gives -0.19 and leaves the decision to
                        // terrainClearance. The small lift keeps rounding from sending points
                        // level with the grid to the slower path.
                        const float c =
                            p.z + 0.01f -
                            heights[static_cast<size_t>(fy) * static_cast<size_t>(gridWidth) + static_cast<size_t>(fx)];
                        if (c > 0.005f) {
                            clearance[a] = c;
                            continue;
                        }
                    }
                }
                clearance[a] = terrainClearance(map, view.rotation, view.heightRatio, p);
            }
        },
        4096);

    // Points of dropped quads stay in `points`, because the kept receivers refer to theirs by
    // index and removing any would shift the rest.
    out.reserve(out.size() + built.size());
    std::vector<size_t> partial;
    for (size_t r = 0; r < built.size(); ++r) {
        int hidden = 0;
        for (uint32_t k : built[r].point)
            hidden += clearance[k - firstPoint] < 0 ? 1 : 0;
        if (hidden == 0)
            out.push_back(built[r]);
        else if (hidden < 4)
            partial.push_back(r);
    }

    // A partly hidden receiver is trimmed at the visibility line, found by bisection along its edges.
    for (size_t r : partial) {
        const Receiver& q = built[r];
        // Walking the four edges emits a seen corner and a crossing wherever visibility changes.
        // One seen corner gives 3 points, three give 5, and two seen corners opposite each other
        // give 6, so eight places are enough.
        Point emitted[8];
        int m = 0;
        for (int k = 0; k < 4; ++k) {
            const int l = (k + 1) & 3;
            const bool seenA = clearance[q.point[k] - firstPoint] >= 0;
            const bool seenB = clearance[q.point[l] - firstPoint] >= 0;
            if (seenA)
                emitted[m++] = q.corner[k];
            if (seenA == seenB)
                continue;
            const Point& seen = seenA ? q.corner[k] : q.corner[l];
            const Point& hiddenEnd = seenA ? q.corner[l] : q.corner[k];
            // lo is the seen corner or a place tested as seen, hi the hidden corner or a place
            // tested as hidden. Ten halvings narrow the gap to 1/1024 of the edge, and emitting lo
            // keeps the trimmed corner on the seen side.
            float lo = 0, hi = 1;
            auto lerp = [&](float t) {
                return Point{seen.x + (hiddenEnd.x - seen.x) * t, seen.y + (hiddenEnd.y - seen.y) * t,
                             seen.z + (hiddenEnd.z - seen.z) * t};
            };
            for (int step = 0; step < 10; ++step) {
                const float mid = (lo + hi) * 0.5f;
                if (terrainClearance(map, view.rotation, view.heightRatio, lerp(mid)) >= 0)
                    lo = mid;
                else
                    hi = mid;
            }
            emitted[m++] = lerp(lo);
        }
        if (m <= 2)
            continue;
        // Trimmed corners lie off the quarter grid, so they bypass the hash and get fresh points
        // of their own. They have no clearance entry and need none: the entries are looked up for
        // the untrimmed quads in `built`.
        const uint32_t base = static_cast<uint32_t>(points.size());
        for (int k = 0; k < m; ++k)
            points.push_back({emitted[k], q.normal});
        // Splits the polygon into quads that fan out from corner 0. Five corners give 0-1-2-3 and
        // 0-3-4-4, six give 0-1-2-3 and 0-3-4-5; a leftover triangle repeats its last corner so
        // that it still fits a four-cornered receiver.
        for (int c = 1; c + 1 < m; c += 2) {
            const int idx[4] = {0, c, c + 1, std::min(c + 2, m - 1)};
            Receiver t;
            for (int k = 0; k < 4; ++k) {
                t.corner[k] = emitted[idx[k]];
                t.point[k] = base + static_cast<uint32_t>(idx[k]);
                screenOf(view, t.corner[k], t.screen[k]);
            }
            t.normal = q.normal;
            out.push_back(t);
        }
    }
}

// The bucket of a position for the point matching.
int32_t quarter(float v) {
    // Nearest quarter tile, so 1.25 falls in bucket 5. Trimmed points off the grid share buckets
    // with others; samePoints settles that by comparing the exact positions.
    return static_cast<int32_t>(std::lround(4.0f * v));
}

// For each new point, an old point with exactly the same position and normal, or -1.
template <class OldAt, class NewAt>
void samePoints(size_t oldCount, OldAt oldPoint, size_t newCount, NewAt newPoint, std::vector<int32_t>& match,
                std::vector<int32_t>& grid, std::vector<int32_t>& next) {
    // Filled before the early return, so the caller can index match by new point even when there
    // was nothing to compare with.
    match.assign(newCount, -1);
    if (oldCount == 0 || newCount == 0)
        return;
    int32_t loX = INT32_MAX, loY = INT32_MAX, hiX = INT32_MIN, hiY = INT32_MIN;
    for (size_t i = 0; i < oldCount; ++i) {
        const Point& p = oldPoint(i).first;
        const int32_t kx = quarter(p.x), ky = quarter(p.y);
        loX = std::min(loX, kx);
        hiX = std::max(hiX, kx);
        loY = std::min(loY, ky);
        hiY = std::max(hiY, ky);
    }
    // 64-bit, so that neither the extents nor their product overflow before the grid is sized.
    const int64_t gw = int64_t{hiX} - loX + 1, gh = int64_t{hiY} - loY + 1;
    grid.assign(static_cast<size_t>(gw * gh), -1);
    next.assign(oldCount, -1);
    for (size_t i = 0; i < oldCount; ++i) {
        const Point& p = oldPoint(i).first;
        const size_t b = static_cast<size_t>((int64_t{quarter(p.y)} - loY) * gw + (int64_t{quarter(p.x)} - loX));
        // Each bucket is a linked list held in two arrays: grid has the latest old point of the
        // bucket, next the one before it, and -1 ends the chain. Points stacked at one x and y, as
        // on a wall, share a chain.
        next[i] = grid[b];
        grid[b] = static_cast<int32_t>(i);
    }
    parallelFor(
        newCount,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const auto [p, n] = newPoint(i);
                const int64_t kx = quarter(p.x), ky = quarter(p.y);
                // Outside the old points' bounds there is no bucket to read and no match to find,
                // so the entry stays -1.
                if (kx < loX || kx > hiX || ky < loY || ky > hiY)
                    continue;
                for (int32_t o = grid[static_cast<size_t>((ky - loY) * gw + (kx - loX))]; o >= 0;
                     o = next[static_cast<size_t>(o)]) {
                    const auto [q, m] = oldPoint(static_cast<size_t>(o));
                    // Exact float comparison is intended: an unchanged tile yields the same
                    // numbers through the same arithmetic, and a near match could carry over the
                    // sun value of another place. With several equal old points, the one with the
                    // highest index is found first.
                    if (q.x == p.x && q.y == p.y && q.z == p.z && m.x == n.x && m.y == n.y && m.z == n.z) {
                        match[i] = o;
                        break;
                    }
                }
            }
        },
        4096);
}

} // namespace

// Each table row holds the turned x axis and then the turned y axis, which are projected with half
// tile sizes. For a 64 x 32 tile at rotation 0 the x axis becomes (32, -16) and the y axis (32,
// 16). Height moves a point in screen y alone. The view's position is left out on purpose of
// comparison: scrolling leaves two views equal.
DayNightLighting::GroundView DayNightLighting::GroundView::of(const WorldRenderer& view) {
    static constexpr int kAxes[4][4] = {{0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}, {1, 0, 0, 1}};
    GroundView g;
    g.rotation = view.rotation & 3;
    g.heightRatio = view.heightScale() / static_cast<float>(std::max(view.tileHeight, 1));
    const int* t = kAxes[g.rotation];
    const float w = static_cast<float>(view.tileWidth) / 2, h = static_cast<float>(view.tileHeight) / 2;
    g.xAxis[0] = static_cast<float>(t[0] - t[1]) * w;
    g.xAxis[1] = static_cast<float>(t[0] + t[1]) * h;
    g.yAxis[0] = static_cast<float>(t[2] - t[3]) * w;
    g.yAxis[1] = static_cast<float>(t[2] + t[3]) * h;
    g.zAxis[0] = 0;
    g.zAxis[1] = -view.heightScale();
    return g;
}

// Exact comparison, as a receiver's stored screen offsets hold just for the axes they were
// computed with. Any change of rotation, tile size or height scale therefore makes a set unfit.
bool DayNightLighting::GroundView::operator==(const GroundView& o) const {
    return rotation == o.rotation && heightRatio == o.heightRatio && xAxis[0] == o.xAxis[0] && xAxis[1] == o.xAxis[1] &&
           yAxis[0] == o.yAxis[0] && yAxis[1] == o.yAxis[1] && zAxis[0] == o.zAxis[0] && zAxis[1] == o.zAxis[1];
}

// Copies the corner heights of the rectangle widened by `rim` and cut to the map, so that a build
// on another thread need not read the live map. With x from 0 to 24, rim 5 and a map 100 wide,
// columns 0 to 28 are copied.
DayNightLighting::TerrainCopy DayNightLighting::TerrainCopy::of(const WorldMap& map, int x0, int y0, int x1, int y1,
                                                                int rim) {
    TerrainCopy c;
    c.width = map.width;
    c.height = map.height;
    c.minHeight = map.minHeight;
    c.maxHeight = map.maxHeight;
    c.x0 = std::clamp(x0 - rim, 0, std::max(map.width, 0));
    c.y0 = std::clamp(y0 - rim, 0, std::max(map.height, 0));
    // The lower bound is c.x0 rather than 0, so a rectangle lying off the map yields an empty copy
    // and not a negative size.
    c.x1 = std::clamp(x1 + rim, c.x0, std::max(map.width, 0));
    c.y1 = std::clamp(y1 + rim, c.y0, std::max(map.height, 0));
    c.tiles.resize(static_cast<size_t>(c.x1 - c.x0) * static_cast<size_t>(c.y1 - c.y0));
    for (int y = c.y0; y < c.y1; ++y)
        for (int x = c.x0; x < c.x1; ++x)
            if (const WorldMap::Tile* t = map.tile(x, y))
                c.tiles[static_cast<size_t>(y - c.y0) * static_cast<size_t>(c.x1 - c.x0) +
                        static_cast<size_t>(x - c.x0)]
                    .corner = t->corner;
    return c;
}

// Both overloads run the same template, so a set built at once from the map and one built in the
// background from a copy follow the same rules.
void DayNightLighting::buildGround(const WorldMap& map, const GroundView& view, const std::vector<float>& heights,
                                   int gridWidth, int gridHeight, float minHeight, int x0, int y0, int x1, int y1,
                                   std::vector<Receiver>& out, std::vector<ReceiverPoint>& points) {
    buildReceivers(map, view, heights, gridWidth, gridHeight, minHeight, x0, y0, x1, y1, out, points);
}

void DayNightLighting::buildGround(const TerrainCopy& map, const GroundView& view, const std::vector<float>& heights,
                                   int gridWidth, int gridHeight, float minHeight, int x0, int y0, int x1, int y1,
                                   std::vector<Receiver>& out, std::vector<ReceiverPoint>& points) {
    buildReceivers(map, view, heights, gridWidth, gridHeight, minHeight, x0, y0, x1, y1, out, points);
}

// Computes the sun value of one slot for the points listed in missedPoints, which Carry fills
// first. The list names a point once, so the parallel ranges write to different points.
void DayNightLighting::sampleMissed(int slot) {
    const LightingAssets::SunDepth& depth = sunSlots[static_cast<size_t>(slot)];
    parallelFor(
        missedPoints.size(),
        [&](size_t begin, size_t end) {
            for (size_t a = begin; a < end; ++a) {
                ReceiverPoint& p = receiverPoints[missedPoints[a]];
                const float v = depth.shadowAt(p.position, {p.normal.x, p.normal.y}, ~0u, true);
                (slot == 0 ? p.sun0 : p.sun1) = v;
            }
        },
        1024);
}

// Empties the set and marks it as covering nothing. A running job is moved aside rather than
// destroyed, because the destructor of a future from std::async waits for its task;
// prepareReceivers discards it once it has finished.
void DayNightLighting::forgetReceivers() {
    if (receiverJob.valid())
        retiredReceiverJobs.push_back(std::move(receiverJob));
    receivers.clear();
    receiverPoints.clear();
    receiverSunGeneration[0] = receiverSunGeneration[1] = 0;
    builtRect[0] = builtRect[1] = 0;
    // A far edge of -1 cannot contain any view rectangle, and rotation -1 equals no real rotation,
    // so the next prepareReceivers must rebuild although builtView and builtMapVersion keep their
    // old values.
    builtRect[2] = builtRect[3] = -1;
    builtRotation = -1;
    ++receiverGeneration;
    shadeFrame = ~uint64_t{0};
}

// Waits without taking results: a finished receiverJob can still be adopted afterwards, and an
// exception from a build stays in its future.
void DayNightLighting::finishReceiverJobs() {
    if (receiverJob.valid())
        receiverJob.wait();
    for (ReceiverFuture& future : retiredReceiverJobs)
        if (future.valid())
            future.wait();
}

void DayNightLighting::prepareReceivers(const WorldMap& worldMap, const WorldRenderer& frameView) {
    std::erase_if(retiredReceiverJobs, [](ReceiverFuture& f) {
        if (!finished(f))
            return false;
        try {
            // get() rethrows what the build threw; the result is no longer wanted, so that is
            // swallowed along with it.
            f.get();
        } catch (...) {
        }
        return true;
    });

    // The rectangle the view shows, between the map's lowest and highest heights.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const int32_t level : {worldMap.minHeight, worldMap.maxHeight})
        for (int c = 0; c < 4; ++c) {
            // The bits of c pick the screen corner: bit 0 the right side, bit 1 the bottom. Both
            // height levels are needed because one screen corner meets the ground at different
            // places depending on the height there.
            const auto p =
                frameView.screenToWorld((c & 1) ? viewWidth : 0, (c & 2) ? viewHeight : 0, static_cast<float>(level));
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
    auto clampTo = [](float v, int low, int high) {
        // Clamped while still a float, since converting a value outside int's range is undefined.
        return static_cast<int>(std::clamp(v, static_cast<float>(low), static_cast<float>(high)));
    };
    const int mw = std::max(worldMap.width, 0), mh = std::max(worldMap.height, 0);
    // Snapping to multiples of 8 keeps the rectangle unchanged during small scrolls. A view from x
    // = 13.5 to 37 gives 8 - 2 = 6 and 40 + 2 = 42; the outer rectangle, which is what gets built,
    // then runs from 0 to 50 on a map wide enough.
    const int inner[4] = {clampTo(std::floor(lo[0] / 8) * 8 - 2, 0, mw), clampTo(std::floor(lo[1] / 8) * 8 - 2, 0, mh),
                          clampTo(std::ceil(hi[0] / 8) * 8 + 2, 0, mw), clampTo(std::ceil(hi[1] / 8) * 8 + 2, 0, mh)};
    const int outer[4] = {std::max(inner[0] - 8, 0), std::max(inner[1] - 8, 0), std::min(inner[2] + 8, mw),
                          std::min(inner[3] + 8, mh)};
    const GroundView current = GroundView::of(frameView);
    const uint64_t version = worldMap.revision;
    const bool flat = worldMap.minHeight == worldMap.maxHeight;
    auto contains = [&](const int32_t* r) {
        return r[0] <= inner[0] && r[1] <= inner[1] && r[2] >= inner[2] && r[3] >= inner[3];
    };
    auto area = [](const auto* r) {
        return static_cast<int64_t>(std::max(r[2] - r[0], 0)) * static_cast<int64_t>(std::max(r[3] - r[1], 0));
    };

    std::shared_ptr<ReceiverJob> job;
    auto take = [&] {
        try {
            // get() empties receiverJob, which frees the slot for a new build. A build that threw
            // counts as no job.
            job = receiverJob.get();
        } catch (...) {
            job = nullptr;
        }
    };
    if (finished(receiverJob))
        take();
    auto fits = [&](const ReceiverJob& j) {
        const int32_t r[4] = {j.x0, j.y0, j.x1, j.y1};
        return j.mapVersion == version && j.view == current && contains(r);
    };
    // The set must match the map revision and the view and cover the inner rectangle. The area
    // limit retires a set more than twice as large as one built now would be.
    const bool adequate = builtMapVersion == version && builtView == current && builtRotation == current.rotation &&
                          contains(builtRect) && area(builtRect) <= 2 * area(outer);

    if (adequate && !(job && fits(*job))) {
        // Near means within 4 tiles of an edge of the set that is not the map's edge. A set built
        // for inner[0] = 30 starts at 22; when the view moves one step to inner[0] = 22 it is
        // still covered, but 18 < 22 starts the next build before a further step would leave the
        // set.
        const bool near =
            (inner[0] - 4 < builtRect[0] && builtRect[0] > 0) || (inner[1] - 4 < builtRect[1] && builtRect[1] > 0) ||
            (inner[2] + 4 > builtRect[2] && builtRect[2] < mw) || (inner[3] + 4 > builtRect[3] && builtRect[3] < mh);
        const bool differs = !std::equal(outer, outer + 4, builtRect);
        if (near && differs && !receiverJob.valid() && !flat) {
            // Comes before the height grid is handed to the job, so that the build tests
            // visibility against this map and view.
            updateGroundHeights(worldMap, frameView);
            auto next = std::make_shared<ReceiverJob>();
            next->x0 = outer[0];
            next->y0 = outer[1];
            next->x1 = outer[2];
            next->y1 = outer[3];
            next->mapVersion = version;
            next->view = current;
            // Everything the build reads: its tiles, the neighbours of its walls and the reach of its view rays.
            const float reach =
                current.heightRatio * (static_cast<float>(worldMap.maxHeight - worldMap.minHeight) + 0.2f);
            // With a height ratio of 0.5 and heights from 0 to 10, reach is 5.1 and the rim 1 + 6
            // = 7 tiles. The 1 covers the neighbours read for walls; the cap keeps the conversion
            // to int in range.
            const int rim = 1 + static_cast<int>(std::ceil(std::min(reach, 4096.0f)));
            next->terrain = TerrainCopy::of(worldMap, outer[0], outer[1], outer[2], outer[3], rim);
            next->heights = viewGround;
            next->gridWidth = viewGroundWidth;
            next->gridHeight = viewGroundHeight;
            next->minHeight = viewGroundFloor;
            // The task shares ownership of the job, so its data stays alive even if the future is
            // retired meanwhile. receiverJob is empty here, as the condition above requires;
            // assigning over a running std::async future would block.
            receiverJob = std::async(std::launch::async, [next] {
                buildGround(next->terrain, next->view, next->heights, next->gridWidth, next->gridHeight,
                            next->minHeight, next->x0, next->y0, next->x1, next->y1, next->receivers, next->points);
                return next;
            });
        }
        return;
    }
    // The current set cannot be used, so a build still running is waited for, as it may cover the
    // view. If it does not fit, it is dropped just below and the set is built here.
    if (!adequate && !job && receiverJob.valid())
        take();
    if (job && !fits(*job))
        job = nullptr;

    // Adopt the job or rebuild; the points' sun values are carried over when this scope ends.
    const int32_t rect[4] = {job ? job->x0 : outer[0], job ? job->y0 : outer[1], job ? job->x1 : outer[2],
                             job ? job->y1 : outer[3]};
    // Moves sun values from previousPoints to the new points in its destructor, so one piece of
    // code serves the adopted, flat and directly built sets, after whichever branch has filled
    // receiverPoints.
    struct Carry {
        DayNightLighting& owner;
        bool carried[2];
        uint64_t generation[2];
        ~Carry() {
            if (carried[0] || carried[1]) {
                samePoints(
                    owner.previousPoints.size(),
                    [&](size_t i) {
                        return std::pair<const Point&, const Point&>{owner.previousPoints[i].position,
                                                                     owner.previousPoints[i].normal};
                    },
                    owner.receiverPoints.size(),
                    [&](size_t i) {
                        return std::pair<const Point&, const Point&>{owner.receiverPoints[i].position,
                                                                     owner.receiverPoints[i].normal};
                    },
                    owner.pointMatch, owner.matchGrid, owner.matchNext);
                owner.missedPoints.clear();
                for (size_t i = 0; i < owner.receiverPoints.size(); ++i) {
                    const int32_t m = owner.pointMatch[i];
                    if (m < 0) {
                        // No old point of this place and normal: its value has to be sampled. The
                        // list is shared by both slots, since a match does not depend on the slot.
                        owner.missedPoints.push_back(static_cast<uint32_t>(i));
                        continue;
                    }
                    const ReceiverPoint& old = owner.previousPoints[static_cast<size_t>(m)];
                    if (carried[0])
                        owner.receiverPoints[i].sun0 = old.sun0;
                    if (carried[1])
                        owner.receiverPoints[i].sun1 = old.sun1;
                }
                for (int k = 0; k < 2; ++k)
                    if (carried[k]) {
                        owner.sampleMissed(k);
                        // Set after the missing points are sampled, when the slot's values are
                        // complete. A slot that was not carried stays at 0, the mark for no usable
                        // values.
                        owner.receiverSunGeneration[k] = generation[k];
                    }
            }
            owner.previousPoints.clear();
        }
    };
    // The generations are saved here because they are zeroed below, before the destructor needs
    // them.
    Carry carry{*this, {false, false}, {receiverSunGeneration[0], receiverSunGeneration[1]}};
    // A slot's values are carried only if they were taken from the sun depth it holds now;
    // otherwise the old values describe another generation of that depth.
    for (int k = 0; k < 2; ++k)
        carry.carried[k] = receiverSunGeneration[k] != 0 && receiverSunGeneration[k] == sunSlots[k].generation &&
                           !receiverPoints.empty();

    // Must precede the clear below: it hands the old points to Carry without copying them.
    previousPoints.swap(receiverPoints);
    builtMapVersion = version;
    builtRotation = current.rotation;
    builtView = current;
    std::copy(rect, rect + 4, builtRect);
    receivers.clear();
    receiverPoints.clear();
    receiverSunGeneration[0] = receiverSunGeneration[1] = 0;
    ++receiverGeneration;
    ++receiverBuilds;
    shadeFrame = ~uint64_t{0};

    if (job) {
        // The receivers' indices refer to the job's own point list, so the two vectors have to be
        // adopted together.
        receivers = std::move(job->receivers);
        receiverPoints = std::move(job->points);
    } else if (flat) {
        // One height everywhere means no walls and nothing hidden, so the points form a plain grid
        // without hash or visibility test. A rectangle of 2 x 1 tiles gives nx = 8 and ny = 4: 45
        // points and 32 receivers.
        const int nx = 4 * std::max(0, rect[2] - rect[0]), ny = 4 * std::max(0, rect[3] - rect[1]);
        const float z = static_cast<float>(worldMap.minHeight);
        const auto o = frameView.worldToScreen(0, 0, 0);
        receiverPoints.resize(static_cast<size_t>(nx + 1) * static_cast<size_t>(ny + 1));
        std::vector<std::array<float, 2>> screen(receiverPoints.size());
        for (int i = 0; i <= ny; ++i)
            for (int k = 0; k <= nx; ++k) {
                const size_t a = static_cast<size_t>(i) * static_cast<size_t>(nx + 1) + static_cast<size_t>(k);
                const Point p{static_cast<float>(rect[0]) + k / 4.0f, static_cast<float>(rect[1]) + i / 4.0f, z};
                receiverPoints[a] = {p, {0, 0, 1}};
                const auto s = frameView.worldToScreen(p.x, p.y, p.z);
                screen[a] = {s.x - o.x, s.y - o.y};
            }
        receivers.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny));
        for (int i = 0; i < ny; ++i)
            for (int k = 0; k < nx; ++k) {
                Receiver r;
                const uint32_t a = static_cast<uint32_t>(i * (nx + 1) + k);
                // Rows are nx + 1 points long. With nx = 8 the first quad uses points 0, 1, 10 and
                // 9, the same corner order as in buildReceivers.
                const uint32_t idx[4] = {a, a + 1, a + static_cast<uint32_t>(nx) + 2,
                                         a + static_cast<uint32_t>(nx) + 1};
                for (int c = 0; c < 4; ++c) {
                    r.point[c] = idx[c];
                    r.corner[c] = receiverPoints[idx[c]].position;
                    r.screen[c][0] = screen[idx[c]][0];
                    r.screen[c][1] = screen[idx[c]][1];
                }
                r.normal = {0, 0, 1};
                receivers.push_back(r);
            }
    } else {
        // The grid has to be brought up to date before viewGround is read. The live map can be
        // read directly, as this build runs within the call.
        updateGroundHeights(worldMap, frameView);
        buildGround(worldMap, current, viewGround, viewGroundWidth, viewGroundHeight, viewGroundFloor, rect[0], rect[1],
                    rect[2], rect[3], receivers, receiverPoints);
    }
}

} // namespace kx1
