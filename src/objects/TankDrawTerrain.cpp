// The raised ground around a tank: tiles whose top face stands above the tank's floor on screen, and the
// tiles in front of those that would otherwise be painted over by them.

#include "objects/TankTerrain.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace kx1 {

namespace {

// Corners run round the tile as (0,0), (1,0), (1,1), (0,1), so consecutive indices always share an
// edge. outline() and the side tables in lowerOutline() depend on this order.
constexpr int kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};
// Upper limit, in tiles, on how far from the tank's bounding box raised ground is looked for.
constexpr int kReach = 16;

int highestCorner(const WorldMap::Tile& t) {
    return std::max({t.corner[0], t.corner[1], t.corner[2], t.corner[3]});
}

// A tile's four corners on screen at their heights.
std::array<SDL_FPoint, 4> topFace(const WorldRenderer& view, int x, int y, const WorldMap::Tile& t) {
    std::array<SDL_FPoint, 4> q;
    for (size_t i = 0; i < 4; ++i) {
        const WorldRenderer::Screen s =
            view.worldToScreen(float(x + kCornerX[i]), float(y + kCornerY[i]), float(t.corner[i]));
        q[i] = {s.x, s.y};
    }
    return q;
}

// Taken at height 0 for every tile, so that comparing two tiles' depths or columns does not
// involve how high either stands.
WorldRenderer::Screen centre(const WorldRenderer& view, int x, int y) {
    return view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
}

struct Segment {
    SDL_FPoint a, b;
};

// The y of the segments over screen x: the smallest (upper) or the largest (lower); false when none spans x.
bool along(const std::vector<Segment>& segments, float x, bool upper, float& y) {
    bool any = false;
    for (const Segment& s : segments) {
        const float lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
        if (x < lo || x > hi)
            continue;
        // A segment that is vertical on screen would divide by zero, so it gives its upper or
        // lower end instead. Others are interpolated: from (0, 10) to (20, 20), x = 5 gives 12.5.
        const float v = hi - lo < 1e-6f ? (upper ? std::min(s.a.y, s.b.y) : std::max(s.a.y, s.b.y))
                                        : s.a.y + (s.b.y - s.a.y) * (x - s.a.x) / (s.b.x - s.a.x);
        // The first segment found sets y outright, because the caller's value means nothing until
        // then.
        y = !any ? v : upper ? std::min(y, v) : std::max(y, v);
        any = true;
    }
    return any;
}

std::vector<Segment> outline(const std::array<SDL_FPoint, 4>& q) {
    return {{q[0], q[1]}, {q[1], q[2]}, {q[2], q[3]}, {q[3], q[0]}};
}

// The lower outline of a tile on screen: the edges it shares with the neighbours in front of it, each end at
// the lower of the two tiles' heights there.
std::vector<Segment> lowerOutline(const WorldRenderer& view, const WorldMap& m, int x, int y) {
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The corners of the tile on each side, and the neighbour's corners at the same grid points.
    static constexpr int kOwn[4][2] = {{1, 2}, {0, 3}, {3, 2}, {0, 1}};
    static constexpr int kTheirs[4][2] = {{0, 3}, {1, 2}, {0, 1}, {3, 2}};
    std::vector<Segment> out;
    const WorldMap::Tile* tile = m.tile(x, y);
    if (!tile)
        return out;
    const float depth = centre(view, x, y).depth;
    for (size_t s = 0; s < 4; ++s) {
        const int nx = x + kSteps[s][0], ny = y + kSteps[s][1];
        // Only sides whose neighbour has a strictly greater depth count, since greater depth is
        // nearer the viewer. A tile with no such side gives an empty outline.
        if (!(centre(view, nx, ny).depth > depth))
            continue;
        const WorldMap::Tile* other = m.tile(nx, ny);
        SDL_FPoint ends[2];
        for (size_t k = 0; k < 2; ++k) {
            const int c = kOwn[s][k];
            int h = tile->corner[size_t(c)];
            // Where the neighbour lies lower, the edge drops to its height, so the exposed side of
            // this tile counts as part of what can be hidden. Off the map there is no neighbour
            // and the tile's own height stands.
            if (other)
                h = std::min(h, other->corner[size_t(kTheirs[s][k])]);
            const WorldRenderer::Screen p =
                view.worldToScreen(float(x + kCornerX[c]), float(y + kCornerY[c]), float(h));
            ends[k] = {p.x, p.y};
        }
        out.push_back({ends[0], ends[1]});
    }
    return out;
}

void spanOf(const std::array<SDL_FPoint, 4>& q, float& lo, float& hi) {
    lo = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    hi = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
}

} // namespace

void TankCentreColumns::add(float x, float depth) {
    // Tiles come in rows, so the column of the last point is the likeliest match.
    for (size_t i = columns.size(); i-- > 0;)
        if (columns[i].first == x) {
            columns[i].second = std::min(columns[i].second, depth);
            return;
        }
    columns.push_back({x, depth});
}

bool TankCentreColumns::anyBehind(float x, float depth, float reach) const {
    return std::any_of(columns.begin(), columns.end(), [&](const std::pair<float, float>& c) {
        return std::fabs(x - c.first) <= reach && c.second < depth;
    });
}

void addRaisedTerrain(const Fences::Exhibit& t, const WorldRenderer& view, const WorldMap& m,
                      const std::set<std::pair<int, int>>& tankTiles, std::set<std::pair<int, int>>& redraw) {
    if (t.tiles.empty())
        return;
    int bx0 = t.tiles.begin()->first, bx1 = bx0, by0 = t.tiles.begin()->second, by1 = by0;
    for (const auto& [x, y] : t.tiles) {
        bx0 = std::min(bx0, x);
        bx1 = std::max(bx1, x);
        by0 = std::min(by0, y);
        by1 = std::max(by1, y);
    }
    // Distance in tiles from the tank's bounding box, diagonals counting as one and 0 inside the
    // box. With columns 4 to 6, a tile at x = 9 in the tank's rows is 3 away.
    auto distance = [&](int x, int y) {
        const int dx = x < bx0 ? bx0 - x : x > bx1 ? x - bx1 : 0;
        const int dy = y < by0 ? by0 - y : y > by1 ? y - by1 : 0;
        return std::max(dx, dy);
    };
    // H starts at the tank's ground height, so it exceeds that only if some tile nearby really is
    // raised.
    int H = t.groundHeight;
    for (int y = std::max(by0 - kReach, 0); y <= std::min(by1 + kReach, m.height - 1); ++y)
        for (int x = std::max(bx0 - kReach, 0); x <= std::min(bx1 + kReach, m.width - 1); ++x)
            if (const WorldMap::Tile* tile = m.tile(x, y))
                H = std::max(H, highestCorner(*tile));
    // The same height allowance as the per-tile test below, taken for the highest corner, so no
    // tile outside this reach could pass that test. With H = 5 and a floor at 2, the search goes 4
    // tiles out.
    const int reach = std::min(kReach, H - t.floorHeight + 1);
    if (reach < 0)
        return;
    const float tw = float(view.tileWidth);

    TankCentreColumns own;
    std::vector<SDL_FPoint> floorCorners;
    floorCorners.reserve(t.tiles.size() * 4);
    for (const auto& [x, y] : t.tiles) {
        const WorldRenderer::Screen c = centre(view, x, y);
        own.add(c.x, c.depth);
        for (size_t i = 0; i < 4; ++i) {
            const WorldRenderer::Screen p =
                view.worldToScreen(float(x + kCornerX[i]), float(y + kCornerY[i]), float(t.floorHeight));
            floorCorners.push_back({p.x, p.y});
        }
    }
    const int x0 = std::max(bx0 - reach, 0), x1 = std::min(bx1 + reach, m.width - 1);
    const int y0 = std::max(by0 - reach, 0), y1 = std::min(by1 + reach, m.height - 1);

    // Raised tiles whose top face stands above the lowest floor corner of the tank beneath them on screen.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const WorldMap::Tile* tile = m.tile(x, y);
            if (!tile || tankTiles.count({x, y}) || redraw.count({x, y}))
                continue;
            const int c = highestCorner(*tile);
            // Each tile must be higher than the tank's ground and also high enough for its
            // distance: with the floor at 2, a tile with its top at 4 counts up to 3 tiles away.
            if (c <= t.groundHeight || c - t.floorHeight + 1 < distance(x, y))
                continue;
            const WorldRenderer::Screen p = centre(view, x, y);
            // Cheap rejection before any face is projected: some tank tile must lie behind this
            // one, within about one and a quarter tile widths sideways.
            if (!own.anyBehind(p.x, p.depth, tw * 1.25f + 1))
                continue;
            const std::array<SDL_FPoint, 4> face = topFace(view, x, y, *tile);
            float lo = 0, hi = 0;
            spanOf(face, lo, hi);
            const float top = std::min({face[0].y, face[1].y, face[2].y, face[3].y});
            // Screen y grows downward, so the lowest floor corner has the largest y. If no corner
            // lies within half a tile of the face's span, this stays at minus infinity and the
            // tile is not added.
            float lowest = -std::numeric_limits<float>::infinity();
            for (const SDL_FPoint& f : floorCorners)
                if (f.x >= lo - tw / 2 && f.x <= hi + tw / 2)
                    lowest = std::max(lowest, f.y);
            if (top < lowest)
                redraw.insert({x, y});
        }

    if (H <= t.groundHeight)
        return;
    // Tiles in front that hide a redrawn tile: filed by half-tile screen columns, searched from a work list.
    const float column = std::max(tw / 2, 1.0f);
    std::map<int, std::vector<std::pair<int, int>>> columns;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (m.tile(x, y) && !tankTiles.count({x, y}))
                columns[int(std::floor(centre(view, x, y).x / column))].push_back({x, y});
    // Starts from everything in redraw, including tiles the caller had already put there.
    std::vector<std::pair<int, int>> work(redraw.begin(), redraw.end());
    while (!work.empty()) {
        // The pair is copied, not referenced, because pop_back() and the later push_back() would
        // invalidate a reference into the list.
        const auto [ax, ay] = work.back();
        work.pop_back();
        const WorldMap::Tile* a = m.tile(ax, ay);
        if (!a)
            continue;
        const std::array<SDL_FPoint, 4> aFace = topFace(view, ax, ay, *a);
        float aLo = 0, aHi = 0;
        spanOf(aFace, aLo, aHi);
        const std::vector<Segment> lower = lowerOutline(view, m, ax, ay);
        if (lower.empty())
            continue;
        const float aDepth = centre(view, ax, ay).depth;
        // Tiles are filed by their centres but their faces extend to both sides, so two more
        // columns each way catch overlapping tiles centred outside this span. A face from 64 to
        // 128 with 32 pixel columns searches 0 to 6.
        const int c0 = int(std::floor(aLo / column)) - 2, c1 = int(std::floor(aHi / column)) + 2;
        for (auto it = columns.lower_bound(c0); it != columns.end() && it->first <= c1; ++it)
            for (const auto& [bx, by] : it->second) {
                // Skipping tiles already in redraw means each one enters the work list at most
                // once, so the loop ends.
                if (redraw.count({bx, by}) || !(centre(view, bx, by).depth > aDepth))
                    continue;
                const WorldMap::Tile* b = m.tile(bx, by);
                // b needs no null check, as only tiles that exist were filed in the columns.
                const std::array<SDL_FPoint, 4> bFace = topFace(view, bx, by, *b);
                float bLo = 0, bHi = 0;
                spanOf(bFace, bLo, bHi);
                // Half a pixel comes off each end so that tiles merely touching side by side do
                // not count: spans 0 to 64 and 64 to 128 give 64.5 and 63.5, and are skipped.
                const float from = std::max(aLo, bLo) + 0.5f, to = std::min(aHi, bHi) - 0.5f;
                if (from > to)
                    continue;
                const std::vector<Segment> bTop = outline(bFace);
                bool hides = false;
                for (int i = 0; i < 5 && !hides; ++i) {
                    // Five evenly spaced samples, both ends included. Spans 0 to 64 and 32 to 96
                    // are sampled at 32.5, 40.25, 48, 55.75 and 63.5.
                    const float x = from + (to - from) * float(i) / 4;
                    float top = 0, bottom = 0;
                    if (along(bTop, x, true, top) && along(lower, x, false, bottom))
                        hides = top < bottom - 0.5f;
                }
                if (hides) {
                    // A tile that is painted again can itself cover ground that must stay behind
                    // tiles further forward, so it goes on the work list to have its own front
                    // tiles checked.
                    redraw.insert({bx, by});
                    work.push_back({bx, by});
                }
            }
    }
}

} // namespace kx1
