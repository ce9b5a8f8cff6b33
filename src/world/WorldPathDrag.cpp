// The shapes of a path drag: the follow-the-pointer trail, bends and straight runs, the bridge that a ground
// drag over uneven ground becomes, and the rising and falling deck of a walkway drag.

#include "foundation/Extras.h"
#include "world/World.h"
#include "world/WorldWalkways.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx1 {

namespace {
using Corners = std::array<int32_t, 4>;

// A tile off the map gives four zero heights, so callers need no null check but cannot tell it
// from flat ground at height 0.
Corners groundCorners(const WorldMap& map, int x, int y) {
    const WorldMap::Tile* t = map.tile(x, y);
    return t ? t->corner : Corners{};
}

// The two heights of a tile's edge in direction dir, taken from a set of corners.
std::pair<int, int> edgeOf(const Corners& c, int dir) {
    int a, b;
    edgeCorners(dir, a, b);
    return {c[size_t(a)], c[size_t(b)]};
}

int higherOf(std::pair<int, int> edge) {
    return std::max(edge.first, edge.second);
}

// Directions run from 0 to 3 and opposite ones differ by two, so a step in direction 1 enters the
// next tile through its edge 3.
int entryOf(int dir) {
    return (dir + 2) % 4;
}
} // namespace

// Walks from the last drag tile to the new one in single steps along the axis with more distance
// left, so a fast pointer leaves no holes. From (2,2) to (4,3) it appends (3,2), (4,2) and (4,3).
// A tile already pending is not added again, which keeps it from being priced twice. A negative
// lastDragX starts a new trail.
void World::addPathTrail(int x, int y) {
    auto append = [this](int tx, int ty) {
        for (const PathDragTile& p : pendingTiles)
            if (p.x == tx && p.y == ty)
                return;
        pendingTiles.push_back({tx, ty, pathBlocker(tx, ty)});
    };
    if (lastDragX < 0) {
        append(x, y);
    } else {
        int cx = lastDragX, cy = lastDragY;
        while (cx != x || cy != y) {
            if (std::abs(cx - x) < std::abs(cy - y))
                cy += y > cy ? 1 : -1;
            else
                cx += x > cx ? 1 : -1;
            append(cx, cy);
        }
    }
    lastDragX = x;
    lastDragY = y;
}

// Builds the run as two legs, one for each axis, where 0 is x and 1 is y; a leg may be empty. From
// (0,0) to (3,1) with no orientation set, the longer axis is x, so the default shape goes to (3,0)
// and then (3,1). Shape 1 takes the y leg first, through (0,1), and shape 2 drops the shorter axis
// and ends at (3,0).
std::vector<std::pair<int, int>> World::shapedTileLine(int sx, int sy, int tx, int ty, int orientation) const {
    // The start tile is in the list from the outset, so the result is never empty even when start
    // and end are the same.
    std::vector<std::pair<int, int>> line{{sx, sy}};
    const int major = std::abs(sx - tx) < std::abs(sy - ty) ? 1 : 0;
    const int bend = orientation == 0 || orientation == 1 ? orientation : major;
    int first;
    switch (pathShape) {
    case 1:
        first = 1 - bend;
        break;
    case 2:
        first = major;
        if (major == 1)
            tx = sx;
        else
            ty = sy;
        break;
    default:
        first = bend;
        break;
    }
    int x = sx, y = sy;
    for (int axis : {first, 1 - first}) {
        int& c = axis == 0 ? x : y;
        const int target = axis == 0 ? tx : ty;
        while (c != target) {
            c += target > c ? 1 : -1;
            line.push_back({x, y});
        }
    }
    return line;
}

void World::shapePathDrag(int x, int y) {
    // The orientation is settled by the first move off the start tile and then kept, so the bend
    // does not flip when the pointer later crosses the diagonal.
    if (dragOrientation < 0 && (x != dragStartX || y != dragStartY))
        dragOrientation = std::abs(dragStartX - x) < std::abs(dragStartY - y) ? 1 : 0;
    pendingTiles.clear();
    for (auto [tx, ty] : shapedTileLine(dragStartX, dragStartY, x, y, dragOrientation))
        pendingTiles.push_back({tx, ty, pathBlocker(tx, ty)});
    // cyclePathShape reads this position to lay out the same drag again in another shape.
    lastDragX = x;
    lastDragY = y;
}

namespace {
// Whether a placed object stands on the tile: its position floors to the tile.
bool objectOnTile(const PlacedObjects& objects, int x, int y) {
    for (const PlacedObjects::Object& o : objects.objects)
        if (!o.hidden && int(std::floor(o.x)) == x && int(std::floor(o.y)) == y)
            return true;
    return false;
}
} // namespace

// Gives the pending ground drag a height profile and, where the ground calls for it, a walkway
// plan with one entry per pending tile. The early returns leave bridgeOn false, the plan empty and
// the tiles' own codes as they were, so the drag stays an ordinary ground path.
void World::bridgePathDrag() {
    bridgeOn = false;
    walkwayPlan.clear();
    if (!ExtraFlags::elevatedpaths || !isBasePathName(pathType) || pendingTiles.size() < 2)
        return;
    const size_t n = pendingTiles.size();
    std::vector<int> d(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const PathDragTile &a = pendingTiles[i], &b = pendingTiles[i + 1];
        // Every step must lead to an edge neighbour. A trail that crosses itself can break this,
        // because addPathTrail skips tiles it already has and so leaves a gap between two entries.
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1)
            return;
        d[i] = stepDirection(a.x, a.y, b.x, b.y);
    }
    // The first tile has no step into it and borrows the direction of the step out. The last tile
    // likewise reuses the step that reached it, so both ends count as straight.
    auto entryDir = [&d](size_t i) { return entryOf(d[i == 0 ? 0 : i - 1]); };
    auto exitDir = [&d, n](size_t i) { return d[i + 1 < n ? i : n - 2]; };

    bool need = false;
    for (size_t i = 0; i < n && !need; ++i) {
        const PathDragTile& p = pendingTiles[i];
        need = walkwayAt(walkways, p.x, p.y) || !map.isPlainTile(p.x, p.y);
    }
    for (size_t i = 0; i + 1 < n && !need; ++i) {
        const PathDragTile &a = pendingTiles[i], &b = pendingTiles[i + 1];
        // Two plain tiles can still meet at different heights, so the shared edge is compared as
        // seen from both tiles; one mismatch is enough to need a bridge.
        need = edgeOf(groundCorners(map, a.x, a.y), d[i]) != edgeOf(groundCorners(map, b.x, b.y), entryOf(d[i]));
    }
    if (!need)
        return;

    // Levels at the boundaries between tiles: boundary i is tile i's entry edge, i + 1 its exit edge.
    constexpr int none = std::numeric_limits<int>::min();
    // The smallest int marks a boundary without a value and also loses to any real height in
    // std::max. An inner boundary belongs to two tiles, so the higher of their two ground edges is
    // the one that counts.
    std::vector<int> ground(n + 1, none), fixed(n + 1, none), level(n + 1);
    std::vector<bool> bad(n, false);
    for (size_t i = 0; i < n; ++i) {
        const Corners g = groundCorners(map, pendingTiles[i].x, pendingTiles[i].y);
        ground[i] = std::max(ground[i], higherOf(edgeOf(g, entryDir(i))));
        ground[i + 1] = std::max(ground[i + 1], higherOf(edgeOf(g, exitDir(i))));
    }
    // Decks already standing cannot move, so they pin the boundaries on both their sides. A deck
    // edge that slopes sideways, or two decks that disagree at one boundary, makes the tile bad;
    // on a disagreement the first height stays.
    for (size_t i = 0; i < n; ++i) {
        const PathTile* deck = walkwayAt(walkways, pendingTiles[i].x, pendingTiles[i].y);
        if (!deck)
            continue;
        const std::pair<size_t, int> sides[2] = {{i, entryDir(i)}, {i + 1, exitDir(i)}};
        for (auto [b, dir] : sides) {
            const auto edge = edgeOf(deck->corner, dir);
            if (edge.first != edge.second)
                bad[i] = true;
            const int value = higherOf(edge);
            if (fixed[b] != none && fixed[b] != value)
                bad[i] = true;
            else
                fixed[b] = value;
        }
    }
    for (size_t b = 0; b <= n; ++b)
        level[b] = fixed[b] != none ? fixed[b] : ground[b];

    // Raises the free boundaries until neighbours differ by at most one level, never lowering any.
    // On a straight run the levels 0,0,3,0,0 become 1,2,3,2,1. Pinned boundaries stay put, so too
    // steep a step can remain next to them, and the steep test below refuses it. The pass limit
    // bounds the loop if it does not settle earlier.
    for (size_t pass = 0; pass < 4 * n + 8; ++pass) {
        bool changed = false;
        for (size_t b = 0; b <= n; ++b) {
            if (fixed[b] != none)
                continue;
            int want = level[b];
            if (b > 0)
                want = std::max(want, level[b - 1] - 1);
            if (b < n)
                want = std::max(want, level[b + 1] - 1);
            if (want != level[b]) {
                level[b] = want;
                changed = true;
            }
        }
        // A tile where the run turns has to be level, so its lower free boundary is lifted to the
        // higher one. That can make a neighbour too low again, which is why this sits inside the
        // repeated pass.
        for (size_t k = 1; k + 1 < n; ++k) {
            if (d[k - 1] == d[k] || level[k] == level[k + 1])
                continue;
            const int top = std::max(level[k], level[k + 1]);
            for (size_t b : {k, k + 1})
                if (fixed[b] == none && level[b] != top) {
                    level[b] = top;
                    changed = true;
                }
        }
        if (!changed)
            break;
    }

    for (size_t i = 0; i < n; ++i) {
        PathDragTile& p = pendingTiles[i];
        WalkwayPlanTile plan;
        plan.x = p.x;
        plan.y = p.y;
        const bool steep = std::abs(level[i] - level[i + 1]) > 1;
        if (const PathTile* deck = walkwayAt(walkways, p.x, p.y)) {
            plan.corner = deck->corner;
            plan.allowed = !bad[i] && !steep;
        } else {
            setRampHeights(exitDir(i), level[i], level[i + 1], plan.corner);
            const bool ok = !bad[i] && !steep;
            // When the ramp matches the terrain exactly, the tile becomes ground path instead of a
            // deck. Code 2 is let through only where a path already lies, since the run may pass
            // over it.
            if (plan.corner == groundCorners(map, p.x, p.y)) {
                plan.onGround = 1;
                plan.allowed = ok && (p.code == 0 || (p.code == 2 && map.pathAt(p.x, p.y) >= 0));
            } else {
                plan.allowed = ok && !objectOnTile(objects, p.x, p.y) && deckFits(p.x, p.y, plan.corner, map, fences);
            }
        }
        // The codes now follow the plan, replacing what pathBlocker said of the bare ground: a
        // tile refused as too steep can become allowed once a deck spans it.
        p.code = plan.allowed ? 0 : 1;
        walkwayPlan.push_back(plan);
    }
    bridgeOn = true;
}

// Takes the higher end of the edge the run leaves by. The deck counts only if the drag began on
// it; otherwise the terrain below is measured, even if a deck stands over the tile.
int World::walkwayStartEdge(int direction) const {
    if (const PathTile* deck = startsOnWalkway ? walkwayAt(walkways, walkwayStartX, walkwayStartY) : nullptr)
        return higherOf(edgeOf(deck->corner, direction));
    return higherOf(edgeOf(groundCorners(map, walkwayStartX, walkwayStartY), direction));
}

// Rebuilds the whole plan from the start tile, end tile, shape and chosen height, so it can be
// called again after any of them changes. Both lists are emptied first, so an early return leaves
// nothing to draw, price or lay.
void World::layoutWalkwayDrag() {
    walkwayPlan.clear();
    pendingTiles.clear();
    if (!walkwayDragOn)
        return;
    const int sx = walkwayStartX, sy = walkwayStartY, ex = walkwayEndX, ey = walkwayEndY;
    const WorldMap::Tile* start = map.tile(sx, sy);
    if (!start)
        return;

    std::vector<std::pair<int, int>> tiles;
    if (ExtraFlags::pathmodes) {
        tiles = shapedTileLine(sx, sy, ex, ey, walkwayOrientation);
    } else {
        tiles.push_back({sx, sy});
        // The straight run follows the longer axis, x on a tie, and ignores the end tile's offset
        // on the other axis.
        const bool alongX = std::abs(ey - sy) <= std::abs(ex - sx);
        int x = sx, y = sy;
        while (alongX ? x != ex : y != ey) {
            (alongX ? x : y) += (alongX ? ex > x : ey > y) ? 1 : -1;
            tiles.push_back({x, y});
        }
    }
    const size_t n = tiles.size();
    // A single tile has no step, yet d[0] is read below, so the list keeps at least one entry with
    // direction 1 as its default.
    std::vector<int> d(std::max<size_t>(n, 2) - 1, 1);
    for (size_t k = 0; k + 1 < n; ++k)
        d[k] = stepDirection(tiles[k].first, tiles[k].second, tiles[k + 1].first, tiles[k + 1].second);
    // True only for an inner tile that the run enters and leaves in the same direction. The two
    // end tiles are never straight by this test.
    auto straight = [&d, n](size_t k) { return k > 0 && k + 1 < n && d[k - 1] == d[k]; };

    const int s = walkwayStartEdge(d[0]);
    // The wanted height is counted from the lowest ground corner of the start tile, even when the
    // drag begins on a deck.
    const int target = *std::min_element(start->corner.begin(), start->corner.end()) + walkwayHeight;

    // Joining an existing walkway or ground path at the end.
    bool join = false;
    int e = 0;
    const PathTile* endDeck = nullptr;
    if (n >= 2) {
        const auto [tx, ty] = tiles[n - 1];
        const int entry = entryOf(d[n - 2]);
        endDeck = walkwayAt(walkways, tx, ty);
        bool joinable = true;
        if (endDeck)
            e = higherOf(edgeOf(endDeck->corner, entry));
        else if (map.pathAt(tx, ty) >= 0)
            e = higherOf(edgeOf(groundCorners(map, tx, ty), entry));
        else
            joinable = false;
        int straights = 0;
        for (size_t k = 1; k + 1 < n; ++k)
            straights += straight(k) ? 1 : 0;
        // Only straight tiles can climb, one level each, so the end is joined only if there are
        // enough of them. Going from height 0 to 3 takes three straight tiles between the ends,
        // which is a run of at least five.
        join = joinable && std::abs(e - s) <= straights;
    }
    // A joined end tile keeps the height it has, so the profile stops one tile before it.
    const size_t profiled = join ? n - 1 : n;

    std::vector<int> h(profiled);
    h[0] = s;
    for (size_t k = 1; k < profiled; ++k) {
        // Bends stay level at the height reached so far. The last tile is not straight either, but
        // when it is not joined it may still ramp.
        if (!straight(k) && k + 1 < n) {
            h[k] = h[k - 1];
            continue;
        }
        // Moves at most one level towards the target for each tile. From 0 with a target of 2 the
        // heights run 0, 1, 2, 2.
        h[k] = std::clamp(target, h[k - 1] - 1, h[k - 1] + 1);
        if (join) {
            int after = 0;
            for (size_t j = k + 1; j + 1 < n; ++j)
                after += straight(j) ? 1 : 0;
            // Holds the height within reach of the end, given the straight tiles still to come.
            // With start 0, target 3, joined end 0 and four straight tiles, the heights go 0, 1,
            // 2, 1, 0: at the third tile one is left, so 3 is cut to 1.
            h[k] = std::clamp(h[k], e - after, e + after);
        }
    }

    const PathTile* startDeck = startsOnWalkway ? walkwayAt(walkways, sx, sy) : nullptr;
    WalkwayPlanTile first;
    first.x = sx;
    first.y = sy;
    first.corner = startDeck ? startDeck->corner : Corners{s, s, s, s};
    first.onGround = startDeck ? 0 : 1;
    // Blocker code 2 is accepted here, so a drag can start on a tile that already has a path; code
    // 1 refuses the start.
    first.allowed = startDeck || pathBlocker(sx, sy) != 1;
    walkwayPlan.push_back(first);
    for (size_t k = 1; k < profiled; ++k) {
        WalkwayPlanTile plan;
        plan.x = tiles[k].first;
        plan.y = tiles[k].second;
        if (straight(k) || k + 1 == n)
            setRampHeights(d[k - 1], h[k - 1], h[k], plan.corner);
        else
            plan.corner = {h[k], h[k], h[k], h[k]};
        const PathTile* deck = walkwayAt(walkways, plan.x, plan.y);
        if (plan.corner == groundCorners(map, plan.x, plan.y)) {
            plan.onGround = 1;
            const int code = pathBlocker(plan.x, plan.y);
            plan.allowed = code == 0 || (code == 2 && map.pathAt(plan.x, plan.y) >= 0);
        } else if (!deck) {
            plan.allowed = !objectOnTile(objects, plan.x, plan.y) && deckFits(plan.x, plan.y, plan.corner, map, fences);
        } else {
            // A run can pass through an existing deck only where its own corners come out
            // identical, because the standing deck is not rebuilt.
            plan.allowed = plan.corner == deck->corner;
        }
        walkwayPlan.push_back(plan);
    }
    if (join) {
        WalkwayPlanTile last;
        last.x = tiles[n - 1].first;
        last.y = tiles[n - 1].second;
        last.corner = endDeck ? endDeck->corner : Corners{};
        last.onGround = endDeck ? 0 : 1;
        last.allowed = 1;
        walkwayPlan.push_back(last);
    }
    // The pending tiles mirror the plan one for one, joined end included.
    for (const WalkwayPlanTile& p : walkwayPlan)
        pendingTiles.push_back({p.x, p.y, p.allowed ? 0 : 1});
}

// Finds the end tile by searching up to 48 tiles each way from the start for the tile whose
// centre, at the height a deck would have there, lands nearest the pointer on screen. A plain
// ground pick would miss, because a raised deck is drawn away from the ground under it.
void World::walkwayDragEnd(int px, int py) {
    const int sx = walkwayStartX, sy = walkwayStartY;
    const WorldMap::Tile* start = map.tile(sx, sy);
    if (!start)
        return;
    auto mean = [](const Corners& c) { return float(c[0] + c[1] + c[2] + c[3]) / 4.0f; };
    // The run's direction is not known before the end is found, so the start height is read at the
    // edge in direction 1.
    const int s = walkwayStartEdge(1);
    const int target = *std::min_element(start->corner.begin(), start->corner.end()) + walkwayHeight;
    // The view's projection, as worldToScreen makes it, set up once for the whole search.
    const WorldRenderer view = scaledView();
    const float m = pickScale();
    double best = std::numeric_limits<double>::infinity();
    int bx = sx, by = sy;
    for (int y = std::max(0, sy - 48); y <= std::min(map.height - 1, sy + 48); ++y)
        for (int x = std::max(0, sx - 48); x <= std::min(map.width - 1, sx + 48); ++x) {
            // The straight shape cannot leave the start's row and column, so other tiles are no
            // candidates.
            if (pathShape == 2 && x != sx && y != sy)
                continue;
            float b;
            const PathTile* deck = walkwayAt(walkways, x, y);
            if (x == sx && y == sy)
                b = startsOnWalkway && deck ? walkwayHeightAt(walkways, x, y, 0.5f, 0.5f) : mean(start->corner);
            else if (deck)
                b = walkwayHeightAt(walkways, x, y, 0.5f, 0.5f);
            else if (map.pathAt(x, y) >= 0)
                b = mean(map.tile(x, y)->corner);
            else {
                // Estimates the height after v steps at one level each. With a start of 0 and a
                // target of 5, a tile two steps away is tried at height 2.
                const int v = std::abs(x - sx) + std::abs(y - sy);
                b = float(std::clamp(target, s - v, s + v));
            }
            const WorldRenderer::Screen p = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, b);
            const double dx = double(std::lround(float(viewport.x) + m * p.x) - px);
            const double dy = double(std::lround(float(viewport.y) + m * p.y) - py);
            const double dist = dx * dx + dy * dy;
            // On equal distances the tile scanned first stays, so the choice is stable for a given
            // pointer position.
            if (dist < best) {
                best = dist;
                bx = x;
                by = y;
            }
        }
    walkwayEndX = bx;
    walkwayEndY = by;
    if ((bx != sx || by != sy) && walkwayOrientation < 0)
        walkwayOrientation = std::abs(sx - bx) < std::abs(sy - by) ? 1 : 0;
}

// The state has to be set before layoutWalkwayDrag, which reads it. Start and end are the same
// tile, so the first plan holds that tile alone, and the cost shown is its price on the ground or
// 0 on a deck.
void World::beginWalkwayDrag(int x, int y, bool onWalkway) {
    pathDragOn = walkwayDragOn = true;
    startsOnWalkway = onWalkway;
    walkwayStartX = walkwayEndX = x;
    walkwayStartY = walkwayEndY = y;
    walkwayOrientation = -1;
    walkwayPressed = true;
    walkwayReleased = walkwayMoved = false;
    layoutWalkwayDrag();
    const WalkwayPlanTile* first = walkwayPlan.empty() ? nullptr : &walkwayPlan.front();
    dragCost = first && first->onGround ? int(walkwayTileCost(*first)) : 0;
}

} // namespace kx1
