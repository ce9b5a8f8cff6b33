// World probes and builders: screen points of tiles, geometry, where guests can walk, zoo summaries, placing
// buildings, laying tanks, paths and fences, and driving the simulation.

#include "checks/PanelShots.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "worldcore/Walkways.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

namespace kx1 {

namespace {

// Projects tiles to screen points and back, tests geometry, sums up the zoo, and builds in it
// through the world's own objects, fences and map. buildReachMap must run before reachable and
// placeBuilding can find anything, and again once ground, paths or fences have changed. The
// building placers try a spot with objectFit, add the object, look at its doors or surroundings
// and rebuild the index once it stays. Path and fence drawing goes through mouse events whose
// results are passed to the shell. The simulation drivers step the world in bounded loops, so a
// result that never comes ends in a neutral answer.
bool waterTerrain(int t) {
    return t == 9 || t == 10;
}

World::ScreenPoint midpoint(const World::ScreenPoint& a, const World::ScreenPoint& b) {
    World::ScreenPoint p;
    // The middle is valid only if both ends are.
    p.ok = a.ok && b.ok;
    p.x = a.x + (b.x - a.x) / 2;
    p.y = a.y + (b.y - a.y) / 2;
    return p;
}

} // namespace

World::ScreenPoint PanelShots::tileToScreen(int x, int y) const {
    const WorldMap::Tile* t = world ? world->map.tile(x, y) : nullptr;
    if (!t)
        return {}; // a tile off the map has no point on screen
    // The first corner's height stands for the whole tile, so on a slope the point differs from
    // the one tileToScreenMean gives.
    return world->worldToScreen(x + 0.5f, y + 0.5f, static_cast<float>(t->corner[0]));
}

World::ScreenPoint PanelShots::tileToScreenAt(int x, int y, float h) const {
    // The caller sets the height and no tile is looked up, so points off the map are projected as
    // well.
    return world ? world->worldToScreen(x + 0.5f, y + 0.5f, h) : World::ScreenPoint{};
}

World::ScreenPoint PanelShots::tileToScreenMean(int x, int y) const {
    if (!world)
        return {};
    const WorldMap::Tile* t = world->map.tile(x, y);
    // Dividing by 4.0f keeps fractions: corners 0, 0, 0, 1 give 0.25. Off the map the height is 0.
    const float h = t ? (t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4.0f : 0.0f;
    return world->worldToScreen(x + 0.5f, y + 0.5f, h);
}

World::ScreenPoint PanelShots::tileCentreOnScreen(float x, float y) const {
    return tileCentreOnScreenI(static_cast<int>(x), static_cast<int>(y));
}

World::ScreenPoint PanelShots::tileCentreOnScreenI(int x, int y) const {
    if (!world)
        return {};
    // The points of (x, y) and (x + 1, y + 1) are opposite corners of the tile, so their middle is
    // its centre on screen.
    return midpoint(world->tileToScreen(x, y), world->tileToScreen(x + 1, y + 1));
}

bool PanelShots::cornerVisible(int x, int y) const {
    if (!world)
        return false;
    const World::ScreenPoint p = world->tileToScreen(x, y);
    // Projects the corner and picks the world at that same pixel. If something stands in front,
    // the pick lands elsewhere and the test fails.
    const WorldRenderer::Pick pick = world->screenToWorld(p.x, p.y);
    // Rounding absorbs small errors of the pick: 10.97 still counts as corner 11.
    return pick.found && std::lround(pick.x) == x && std::lround(pick.y) == y;
}

bool PanelShots::tileVisible(int x, int y) const {
    if (!world)
        return false;
    const World::ScreenPoint p = tileCentreOnScreenI(x, y);
    const WorldRenderer::Pick pick = world->screenToWorld(p.x, p.y);
    // Takes the floor because the pick should land inside the tile: 11.5 belongs to tile 11. A
    // plain cast would turn -0.5 into tile 0.
    return pick.found && static_cast<int>(std::floor(pick.x)) == x && static_cast<int>(std::floor(pick.y)) == y;
}

bool PanelShots::insideQuad(const TilePoint (&q)[4], int x, int y) {
    bool negative = false, positive = false;
    for (int i = 0; i < 4; ++i) {
        const TilePoint& a = q[i];
        const TilePoint& b = q[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies. For the square (0,0), (4,0),
        // (4,4), (0,4) and the point (2,1) the values are 4, 8, 12 and 8, so it is inside. Either
        // winding works, but the quad must be convex; a point on an edge gives 0 and counts as
        // inside.
        const long cross = static_cast<long>(b.x - a.x) * (y - a.y) - static_cast<long>(b.y - a.y) * (x - a.x);
        negative |= cross < 0;
        positive |= cross > 0;
    }
    return !(negative && positive);
}

bool PanelShots::wellInside(const std::vector<ScreenPointF>& poly, float x, float y) {
    if (poly.size() < 3)
        return false;
    for (size_t i = 0; i < poly.size(); ++i) {
        const ScreenPointF& a = poly[i];
        const ScreenPointF& b = poly[(i + 1) % poly.size()];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Skips edges of nearly no length, which would otherwise lead to a division by about zero.
        if (length <= 0.01f)
            continue;
        // This is the signed distance from the edge, and less than 2 fails. For the edge (0,0) to
        // (10,0) the point (5,1) gives 1 and is refused. The sign relies on the winding convexHull
        // produces; the reverse order would refuse inner points.
        if (((y - a.y) * dx - (x - a.x) * dy) / length < 2)
            return false;
    }
    return true;
}

std::vector<PanelShots::ScreenPointF> PanelShots::convexHull(std::vector<ScreenPointF> p) {
    // The chains below need the points ordered by x, then by y.
    std::sort(p.begin(), p.end(),
              [](const ScreenPointF& a, const ScreenPointF& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3)
        return p;
    auto cross = [](const ScreenPointF& o, const ScreenPointF& a, const ScreenPointF& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<ScreenPointF> hull;
    for (const ScreenPointF& q : p) { // the lower chain
        // A value of 0 or less is a turn the wrong way, a point on a straight line or a duplicate,
        // so the middle point goes. The corners of a 4 by 4 square plus (2,2) come out as (0,0),
        // (4,0), (4,4), (0,4).
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.back(), q) <= 0)
            hull.pop_back();
        hull.push_back(q);
    }
    // The extra 1 protects the last point of the lower chain, where the upper chain begins, from
    // being popped.
    const size_t lower = hull.size() + 1;
    // The first i is p.size() - 2, because the last point is already in the hull.
    for (size_t i = p.size() - 1; i-- > 0;) { // the upper chain
        while (hull.size() >= lower && cross(hull[hull.size() - 2], hull.back(), p[i]) <= 0)
            hull.pop_back();
        hull.push_back(p[i]);
    }
    hull.pop_back(); // the first point is not repeated
    return hull;
}

std::vector<PanelShots::ScreenPointF> PanelShots::columnOutline(int x, int y, float base, float raise) const {
    std::vector<ScreenPointF> points;
    if (!world)
        return points;
    static const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Projects the four corners at the top and at the foot; the hull of these eight points is the
    // column's silhouette. Without a world the list is empty, which wellInside refuses.
    for (float h : {base + raise, base})
        for (const auto& c : corners) {
            const World::ScreenPoint p =
                world->worldToScreen(static_cast<float>(x + c[0]), static_cast<float>(y + c[1]), h);
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        }
    return convexHull(points);
}

int PanelShots::ridgeHeight(int base, int start, int x) {
    // Climbs one step per tile to 4 at start + 4 and falls back to 0 at start + 8. With base 5 and
    // start 10, x 12 gives 7, x 14 gives 9, x 17 gives 6, and x 9 or 18 gives 5.
    return base + std::max(0, std::min(start + 8 - x, x - start));
}

bool PanelShots::tilesMeetLevel(int x1, int y1, int x2, int y2) const {
    const WorldMap::Tile* a = world ? world->map.tile(x1, y1) : nullptr;
    const WorldMap::Tile* b = world ? world->map.tile(x2, y2) : nullptr;
    if (!a || !b)
        return false;
    // Corners run 0 at (x, y), 1 at (x+1, y), 2 at (x+1, y+1), 3 at (x, y+1). Two neighbours meet
    // level if both corners of their shared edge have equal heights. The tiles must be direct
    // neighbours, as x is compared first and a diagonal pair would be judged as if side by side.
    const auto& c = a->corner;
    const auto& d = b->corner;
    if (x1 < x2)
        return c[1] == d[0] && c[2] == d[3];
    if (x2 < x1)
        return c[0] == d[1] && c[3] == d[2];
    if (y1 < y2)
        return c[3] == d[0] && c[2] == d[1];
    return c[0] == d[3] && c[1] == d[2];
}

bool PanelShots::canStep(int x1, int y1, int x2, int y2) const {
    if (!world || !world->map.tile(x1, y1) || !world->map.tile(x2, y2))
        return false;
    // Only the tile stepped onto is asked for access, so the answer may differ in the opposite
    // direction.
    if (world->fences.tileAccess(x2, y2, world->map, false) != 0)
        return false;
    return tilesMeetLevel(x1, y1, x2, y2);
}

void PanelShots::buildReachMap(int sx, int sy) {
    reached_.clear();
    if (!world)
        return;
    const WorldMap& m = world->map;
    const int w = m.width, h = m.height;
    // In reach_, -2 means not reached, -1 marks the start, and other values are the index of the
    // tile it was reached from. A start off the map leaves everything at -2.
    reach_.assign(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)), -2);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
        return;
    // Row by row: on a map 100 wide, tile (11, 42) has index 4211.
    auto at = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
    reach_[at(sx, sy)] = -1;
    std::deque<TilePoint> queue{{sx, sy}};
    while (!queue.empty()) {
        // First in, first out, so reached_ ends up ordered by number of steps and the stored
        // predecessors form a shortest way back. The start tile itself is not tested for
        // obstacles.
        const TilePoint t = queue.front();
        queue.pop_front();
        reached_.push_back(t);
        for (const TilePoint n :
             {TilePoint{t.x + 1, t.y}, TilePoint{t.x - 1, t.y}, TilePoint{t.x, t.y + 1}, TilePoint{t.x, t.y - 1}}) {
            // The bounds come first, because at() on a tile off the map would give a wrong index.
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || reach_[at(n.x, n.y)] != -2)
                continue;
            const WorldMap::Tile* tile = m.tile(n.x, n.y);
            if (!tile || world->fences.exhibitAt(n.x, n.y) >= 0 || waterTerrain(tile->terrain))
                continue;
            // A path overrides the blocker: only tiles without one are asked.
            if (m.pathAt(n.x, n.y) < 0 && world->pathBlocker(n.x, n.y) != 0)
                continue;
            if (!tilesMeetLevel(t.x, t.y, n.x, n.y))
                continue;
            const Fences::Piece* piece = world->fences.at(Fences::Edge::between(t.x, t.y, n.x, n.y));
            // A fence between two tiles stops the walk unless it is a gate or there is a path on
            // both sides.
            if (piece && !piece->isGate && (m.pathAt(t.x, t.y) < 0 || m.pathAt(n.x, n.y) < 0))
                continue;
            // Marked when queued rather than when taken out, so no tile enters the queue twice.
            reach_[at(n.x, n.y)] = t.x + t.y * w;
            queue.push_back(n);
        }
    }
}

bool PanelShots::reachable(int x, int y) const {
    if (!world || x < 0 || y < 0 || x >= world->map.width || y >= world->map.height)
        return false;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(world->map.width) + static_cast<size_t>(x);
    // The size test covers a call made before buildReachMap has filled the map. The start tile's
    // -1 counts as reached.
    return i < reach_.size() && reach_[i] != -2;
}

PanelShots::ZooCounts PanelShots::zooCounts() const {
    ZooCounts c;
    if (!world)
        return c;
    c.animals = static_cast<int64_t>(world->animals.members.size());
    c.staff = static_cast<int64_t>(world->staff.members.size());
    c.guests = static_cast<int64_t>(world->guests.guests.size());
    c.objects = static_cast<int64_t>(world->objects.objects.size());
    c.exhibits = static_cast<int64_t>(world->fences.exhibits.size());
    if (const ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr) {
        c.months = static_cast<int64_t>(sim->months.size());
        c.cash = sim->cash;
        // The last entry supplies the month's figures; with no months these fields keep their
        // defaults.
        if (!sim->months.empty()) {
            c.monthTotal = sim->months.back().total();
            c.year = sim->months.back().year;
            c.month = sim->months.back().month;
        }
        // dayCount starts from 0 while the day is counted from 1.
        c.day = static_cast<int>(sim->dayCount) + 1;
    }
    return c;
}

std::string PanelShots::describeZoo() const {
    if (!world)
        return std::string();
    const ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    const double cash = sim ? sim->cash : 0;
    int enclosed = 0;
    // Counts enclosed exhibits only, unlike zooCounts, which takes the whole list.
    for (const Fences::Exhibit& e : world->fences.exhibits)
        enclosed += e.enclosed ? 1 : 0;
    std::string out = "cash " + std::to_string(static_cast<long long>(std::llround(cash)));
    out += " animals " + std::to_string(world->animals.members.size());
    out += " fences " + std::to_string(world->fences.pieces.size());
    out += " exhibits " + std::to_string(enclosed);
    out += " objects " + std::to_string(world->objects.objects.size());
    out += " staff " + std::to_string(world->staff.members.size());
    out += " guests " + std::to_string(world->guests.guests.size());
    long long ground = 0;
    const WorldMap& m = world->map;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const WorldMap::Tile* t = m.tile(x, y);
            // Folds paths, heights and terrain into one sum: a tile with a path, corner height 2
            // and terrain 1 adds 7 + 6 + 1 = 14. Changes can cancel out, so equal sums do not
            // prove equal ground.
            ground += (m.pathAt(x, y) >= 0 ? 7 : 0) + 3LL * t->corner[0] + t->terrain;
        }
    out += " ground " + std::to_string(ground);
    for (const Fences::Exhibit& e : world->fences.exhibits)
        if (e.isTank)
            out += " tank" + std::to_string(e.id) + ":" + std::to_string(e.wallHeight) + "/" +
                   std::to_string(e.floorHeight) + (e.salt ? "s" : "f") +
                   std::to_string(static_cast<int>(e.fillLevel * 100));
    int shared = 0;
    for (const auto& [edge, piece] : world->fences.pieces)
        shared += piece.otherTank >= 0 ? 1 : 0;
    out += " shared " + std::to_string(shared);
    for (const Animals::Member& a : world->animals.members) {
        char buf[96];
        // Positions are rounded to whole tiles, so a small step by an animal need not change the
        // text.
        std::snprintf(buf, sizeof buf, " a%d@%.0f,%.0f%s", a.type, a.x, a.y, a.female ? "f" : "m");
        out += buf;
    }
    return out;
}

bool PanelShots::placeObject(const std::string& file, float x, float y) {
    if (!world)
        return false;
    for (int facing : {4, 0, 2, 6}) {
        // objectFit answers 0 when the object fits; add runs only then.
        if (world->objectFit(file, x, y, facing) != 0 || !world->objects.add(file, x, y, facing))
            continue;
        bool onPath = false;
        // The new object is the last in the list, so back() is the one just added. It may stay
        // only if a door tile has a path.
        for (const auto& [tx, ty] : world->guests.doors(world->objects.objects.back()))
            onPath |= world->map.pathAt(tx, ty) >= 0;
        if (onPath) {
            world->rebuildIndex();
            return true;
        }
        // Takes the rejected object out again, so the next facing is tried on unchanged ground.
        world->objects.remove(static_cast<int>(world->objects.objects.size()) - 1);
    }
    return false;
}

namespace {

// The building's footprint from its definition; 2 by 2 when it cannot be read.
std::pair<int, int> footprintOf(ResourceManager* resources, const std::string& file) {
    // The unique_ptr owns the reader and frees it on every return.
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(file) : nullptr);
    if (!ini)
        return {2, 2};
    return {ini->getInt("characteristics/integers", "cfootprintx", 2),
            ini->getInt("characteristics/integers", "cfootprinty", 2)};
}

// The one-tile ring round the footprint of a building at a point.
std::vector<PanelShots::TilePoint> ringAround(float px, float py, int fx, int fy) {
    // fx / 4 is half the width in tiles, so two footprint units make one tile. With px 11.5 and fx
    // 2 the building covers tile 11 and the ring runs from 10 to 12. Taking off 0.01 keeps a
    // building that ends exactly on a tile border from claiming the next tile.
    const int x0 = static_cast<int>(std::floor(px - fx / 4.0f)) - 1;
    const int x1 = static_cast<int>(std::floor(px + fx / 4.0f - 0.01f)) + 1;
    const int y0 = static_cast<int>(std::floor(py - fy / 4.0f)) - 1;
    const int y1 = static_cast<int>(std::floor(py + fy / 4.0f - 0.01f)) + 1;
    std::vector<PanelShots::TilePoint> ring;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x == x0 || x == x1 || y == y0 || y == y1)
                ring.push_back({x, y});
    return ring;
}

// The positions of ring r round (cx, cy), row by row.
template <class F> bool onRing(int cx, int cy, int r, F visit) {
    // Ring r holds the positions whose larger distance in x or y is exactly r. The walk stops as
    // soon as visit returns true.
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (std::max(std::abs(x - cx), std::abs(y - cy)) == r && visit(x, y))
                return true;
    return false;
}

} // namespace

int PanelShots::placeBuilding(const std::string& file) {
    if (!world)
        return -1;
    const std::pair<int, int> footprint = footprintOf(resources, file);
    const int fx = footprint.first, fy = footprint.second;
    int placed = -1;
    // Growing rings find a spot near (11, 42) first; the centre itself is not tried, as r starts
    // at 1.
    for (int r = 1; r <= 39 && placed < 0; ++r)
        onRing(11, 42, r, [&](int x, int y) {
            for (float u : {0.0f, 0.5f}) {
                const float px = x + u, py = y + u;
                // Tested with facing 4 alone, though placeObject may settle on another facing
                // later.
                if (world->objectFit(file, px, py, 4) != 0)
                    continue;
                bool nearReach = false;
                // One reachable tile in the ring is enough. This reads the reach map, which must
                // have been built beforehand.
                for (const TilePoint& t : ringAround(px, py, fx, fy))
                    nearReach |= reachable(t.x, t.y);
                if (!nearReach || !placeObject(file, px, py))
                    continue;
                world->rebuildIndex();
                placed = world->objects.objects.back().id;
                buildings.push_back(placed);
                return true;
            }
            return false;
        });
    return placed;
}

int PanelShots::placeWithPathRing(const std::string& file) {
    if (!world)
        return -1;
    WorldMap& m = world->map;
    const std::pair<int, int> footprint = footprintOf(resources, file);
    const int fx = footprint.first, fy = footprint.second;
    const std::string pathType = m.pathNames.empty() ? std::string("stnepath") : m.pathNames.front();
    for (int r = 1; r <= 59; ++r) {
        std::vector<TilePoint> ring;
        bool found = onRing(11, 42, r, [&](int x, int y) {
            // Shifts the building by half a tile when its width in tiles is odd: fx 2 is one tile,
            // centred at x + 0.5, and fx 4 is two tiles, centred on the border at x.
            const float px = x + ((fx / 2) % 2 ? 0.5f : 0.0f), py = y + ((fy / 2) % 2 ? 0.5f : 0.0f);
            if (world->objectFit(file, px, py, 4) != 0)
                return false;
            // ring lives outside the lambda, so on success it holds the tiles round the spot that
            // was taken.
            ring = ringAround(px, py, fx, fy);
            // The ring tiles must exist, lie inside the zoo, belong to no exhibit and be flat,
            // since a path is laid on them next.
            for (const TilePoint& t : ring) {
                const WorldMap::Tile* tile = m.tile(t.x, t.y);
                if (!tile || !world->fences.insideZoo(t.x, t.y) || world->fences.exhibitAt(t.x, t.y) >= 0 ||
                    tile->corner[0] != tile->corner[1] || tile->corner[0] != tile->corner[2] ||
                    tile->corner[0] != tile->corner[3])
                    return false;
            }
            return world->objects.add(file, px, py, 4);
        });
        if (!found)
            continue;
        // Existing paths are kept and not recorded, so laidPaths lists only tiles this method
        // paved.
        for (const TilePoint& t : ring)
            if (m.pathAt(t.x, t.y) < 0) {
                m.setPath(t.x, t.y, pathType);
                laidPaths.push_back(t);
            }
        world->rebuildIndex();
        // This reference points into the object list, so no object may be added or removed while
        // it is in use.
        const PlacedObjects::Object& building = world->objects.objects.back();
        std::vector<TilePoint> doors;
        for (const auto& [x, y] : world->guests.doors(building))
            doors.push_back({x, y});
        std::vector<TilePoint> spots;
        for (const TilePoint& t : ring) {
            bool byDoor = false, isDoor = false;
            for (const TilePoint& d : doors) {
                // A sum of 1 means the tiles share an edge; diagonal neighbours do not count.
                byDoor |= std::abs(d.x - t.x) + std::abs(d.y - t.y) == 1;
                isDoor |= d == t;
            }
            if (byDoor && !isDoor && m.pathAt(t.x, t.y) >= 0)
                spots.push_back(t);
        }
        // Without a paved tile beside a door the guests go to the doors, and without doors to the
        // ring.
        if (spots.empty())
            spots = doors;
        if (spots.empty())
            spots = ring;
        int k = 0;
        for (Guests::Guest& g : world->guests.guests) {
            if (k == 4)
                break;
            if (g.x <= -999)
                continue;
            // Moves at most four guests, stepping through the spots by three: five spots give 0,
            // 3, 1, 4, while three spots put them all on the first.
            const TilePoint& spot = spots[static_cast<size_t>(3 * k) % spots.size()];
            g.x = spot.x + 0.5f;
            g.y = spot.y + 0.5f;
            // Route, building and timer are reset along with the position, so the guest does not
            // carry on with a walk or visit begun elsewhere.
            g.route.clear();
            g.routeIndex = 0;
            g.building = -1;
            g.state = 1;
            g.tickMs = 0;
            ++k;
        }
        buildings.push_back(building.id);
        return building.id;
    }
    return -1;
}

bool PanelShots::placeForAudit(const std::string& file, bool nearWater, size_t first,
                               const std::vector<TilePoint>& paths) {
    if (!world)
        return false;
    WorldMap& m = world->map;
    world->selectObject(file, 0, 0);
    auto byWater = [&](int x, int y) {
        // Looks for water in the 5 by 5 tiles round the spot.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (const WorldMap::Tile* t = m.tile(x + dx, y + dy); t && waterTerrain(t->terrain))
                    return true;
        return false;
    };
    // Starts at index first, so earlier paths are passed over, and tries one tile, then two tiles
    // away from each path.
    for (size_t i = first; i < paths.size(); ++i)
        for (int d : {1, 2})
            for (const TilePoint n : {TilePoint{paths[i].x + d, paths[i].y}, TilePoint{paths[i].x - d, paths[i].y},
                                      TilePoint{paths[i].x, paths[i].y + d}, TilePoint{paths[i].x, paths[i].y - d}}) {
                if (!m.tile(n.x, n.y) || m.pathAt(n.x, n.y) >= 0 || (nearWater && !byWater(n.x, n.y)))
                    continue;
                // 0.5 centres the object on the tile and 1.0 on its far corner, which suits
                // footprints of odd and even width.
                for (float offset : {0.5f, 1.0f})
                    for (int facing : {4, 0, 2, 6}) {
                        const float x = n.x + offset, y = n.y + offset;
                        if (world->objectFit(file, x, y, facing) != 0 || !world->objects.add(file, x, y, facing))
                            continue;
                        bool onPath = false;
                        for (const auto& [dx, dy] : world->guests.doors(world->objects.objects.back()))
                            onPath |= m.pathAt(dx, dy) >= 0;
                        if (!onPath) {
                            world->objects.remove(static_cast<int>(world->objects.objects.size()) - 1);
                            continue;
                        }
                        world->rebuildIndex();
                        world->selectObject("", 0, 0);
                        audited.push_back({file, x, y});
                        SDL_Log("[Audit] %s at %.1f,%.1f facing %d", file.c_str(), x, y, facing);
                        return true;
                    }
            }
    // The selection made at the start is undone on failure too, as it is on success.
    world->selectObject("", 0, 0);
    SDL_Log("[Audit] no spot for %s", file.c_str());
    return false;
}

bool PanelShots::dungCleared(int exhibit) {
    if (!world)
        return false;
    const Animals::Member* last = nullptr;
    // The last animal found in the exhibit decides where the pile goes; an exhibit without animals
    // answers false.
    for (const Animals::Member& a : world->animals.members)
        if (a.exhibit == exhibit)
            last = &a;
    if (!last)
        return false;
    world->piles.add(1, exhibit, last->x + 0.3f, last->y);
    for (Staff::Member& s : world->staff.members)
        s.workCheck = 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < 3000; ++i) {
        world->update(keys, 0.1f, -1.0f);
        // All piles of kind 1 in the exhibit must be gone, including those that lay there before.
        if (world->piles.idsOf(1, exhibit).empty())
            return true;
    }
    return false;
}

PanelShots::TilePoint PanelShots::findFreeSpot(int n, int ax, int ay, const std::vector<uint8_t>& allowed) {
    if (!world)
        return {};
    WorldMap& m = world->map;
    auto allowedAt = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x);
        // A list shorter than the map allows nothing beyond its end, and an empty one allows no
        // tile at all.
        return i < allowed.size() && allowed[i] != 0;
    };
    auto flatBox = [&](int x, int y) {
        // Covers the n by n square at (x + 1, y) plus a margin of one tile. With n 4, x 13 and y
        // 40 that is 13 to 18 by 39 to 44 round the square 14 to 17 by 40 to 43.
        for (int ty = y - 1; ty <= y + n; ++ty)
            for (int tx = x; tx <= x + n + 1; ++tx) {
                const WorldMap::Tile* t = m.tile(tx, ty);
                if (!t || waterTerrain(t->terrain) || !allowedAt(tx, ty))
                    return false;
                // Compares only to the right and downwards, which visits each shared edge inside
                // the box once.
                if (tx + 1 <= x + n + 1 && m.tile(tx + 1, ty) && !tilesMeetLevel(tx, ty, tx + 1, ty))
                    return false;
                if (ty + 1 <= y + n && m.tile(tx, ty + 1) && !tilesMeetLevel(tx, ty, tx, ty + 1))
                    return false;
                for (uint8_t side : {uint8_t{1}, uint8_t{0}})
                    if (world->fences.at(Fences::Edge{side, tx, ty}) ||
                        world->fences.at(Fences::Edge{side, tx + 1, ty + 1}))
                        return false;
            }
        return true;
    };
    // The search box grows by one tile on each side per round, from 11 to 15 by 38 to 42 at first.
    for (int k = 0; k < 28; ++k)
        for (int y = 40 - 2 - k; y <= 40 + 2 + k; ++y)
            for (int x = 13 - 2 - k; x <= 13 + 2 + k; ++x) {
                // Keeps clear of the spot (ax, ay): with n 4, a square less than 7 away in both
                // directions is refused.
                if (std::abs(x + 1 - ax) < n + 3 && std::abs(y - ay) < n + 3)
                    continue;
                if (!flatBox(x, y))
                    continue;
                bool taken = false;
                for (const PlacedObjects::Object& o : world->objects.objects)
                    taken |= x - 2 < o.x && o.x < x + n + 4 && y - 3 < o.y && o.y < y + n + 3;
                if (taken)
                    continue;
                // Only the square itself is touched; paths in the margin stay.
                for (int ty = y; ty < y + n; ++ty)
                    for (int tx = x + 1; tx <= x + n; ++tx)
                        if (m.pathAt(tx, ty) >= 0)
                            m.setPath(tx, ty, "");
                return {x + 1, y};
            }
    return {};
}

int PanelShots::layTank(int x, int y, const char* name, int fenceType) {
    if (!world)
        return -1;
    Fences& f = world->fences;
    const int t = tankTag;
    for (int k = 0; k < 4; ++k) {
        // The four sides of a 4 by 4 square, each with its own tag. The far sides lie at + 4
        // because an edge belongs to the tile it borders at its lower coordinate.
        f.place(Fences::Edge{1, x + k, y}, fenceType, t, world->map);
        f.place(Fences::Edge{1, x + k, y + 4}, fenceType, t + 1, world->map);
        f.place(Fences::Edge{0, x, y + k}, fenceType, t + 2, world->map);
        f.place(Fences::Edge{0, x + 4, y + k}, fenceType, t + 3, world->map);
    }
    tankTag += 4;
    std::vector<int> created;
    // Runs once all walls stand, since exhibits are worked out from the fences.
    f.updateExhibits(created, world->map, 1, 0, 1, false);
    for (int id : created)
        f.finishExhibit(id, name ? name : "", world->map);
    // Asks an inner tile for the id, because created may hold several ids or none.
    return f.exhibitAt(x + 1, y + 1);
}

void PanelShots::drawPath(int x0, int y0, int x1, int y1) {
    if (!world)
        return;
    auto point = [&](int x, int y) {
        const WorldMap::Tile* t = world->map.tile(x, y);
        return world->worldToScreen(x + 0.5f, y + 0.5f, t ? static_cast<float>(t->corner[0]) : 0.0f);
    };
    World::ScreenPoint p = point(x0, y0);
    world->mouseMove(p.x, p.y);
    // The pick is taken before the press, so the record names the tile under the pointer, counted
    // from the path origin.
    const WorldRenderer::Pick pick = world->screenToWorld(p.x, p.y);
    pathRecord = "pressed " + std::to_string(static_cast<int>(std::floor(pick.x - pathOriginX))) + "," +
                 std::to_string(static_cast<int>(std::floor(pick.y - pathOriginY)));
    const World::ToolResult down = world->mouseDown(p.x, p.y);
    if (shell.handleToolResult)
        shell.handleToolResult(down, resources);
    const int dx = x1 - x0, dy = y1 - y0, m = std::abs(dx) + std::abs(dy);
    // When start and end are the same, m is 0, the loop is skipped and no division by zero occurs.
    // For 2 right and 2 down, m is 4 and the offsets are 0,0, then 1,1 twice, then 2,2.
    for (int i = 1; i <= m; ++i) {
        p = point(x0 + i * dx / m, y0 + i * dy / m);
        world->mouseMove(p.x, p.y);
    }
    // No mouse release is sent, so the drag is still held on return; the shell is told where the
    // pointer stopped.
    if (shell.setLastMouse)
        shell.setLastMouse(p.x, p.y);
}

std::string PanelShots::pathPreview(int x0, int y, int baseHeight) const {
    std::string out;
    if (!world)
        return out;
    for (int x = x0; x < x0 + 12; ++x) {
        if (const PathTile* deck = walkwayAt(world->walkways, x, y)) {
            // A deck is shown by its highest corner above baseHeight and takes precedence over a
            // path below. A height of 10 or more, or a negative one, takes two or more characters,
            // so the text can be longer than the 12 tiles.
            out += std::to_string(*std::max_element(deck->corner.begin(), deck->corner.end()) - baseHeight);
        } else {
            out += world->map.pathAt(x, y) >= 0 ? "p" : "-";
        }
    }
    return out;
}

void PanelShots::dragFence(const char* fenceType, std::vector<TilePoint>& points) {
    if (!world)
        return;
    world->selectFence(world->fences.typeIndex(fenceType ? fenceType : ""));
    // Each pair of neighbouring points is a press, move and release of its own, so three points
    // make two drags. Fewer than two points draw nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const World::ScreenPoint a = world->tileToScreen(points[i].x, points[i].y);
        const World::ScreenPoint b = world->tileToScreen(points[i + 1].x, points[i + 1].y);
        const World::ToolResult down = world->mouseDown(a.x, a.y);
        if (shell.handleToolResult)
            shell.handleToolResult(down, resources);
        world->mouseMove(b.x, b.y);
        const World::ToolResult up = world->mouseUp(b.x, b.y);
        if (shell.handleToolResult)
            shell.handleToolResult(up, resources);
    }
    world->selectFence(-1);
    // Empties the caller's list, so the next fence starts from fresh points.
    points.clear();
}

void PanelShots::raiseColumn(const std::vector<ColumnTile>& tiles, float base, bool raise) {
    if (!world)
        return;
    const int h = static_cast<int>(base);
    for (const ColumnTile& c : tiles)
        if (WorldMap::Tile* t = world->map.tile(c.x, c.y)) {
            // Lowering sets the tiles to the flat base, not to whatever heights they had before.
            // With base 3 and amount 2, raising gives 5.
            const int v = raise ? h + c.amount : h;
            t->corner = {v, v, v, v};
            t->height = v;
        }
    // Called once after all tiles are written, so the map is marked as changed with the final
    // heights in place.
    world->map.touch();
}

void PanelShots::play(int n) {
    if (!world)
        return;
    int count = 0;
    SDL_GetKeyboardState(&count);
    // An array of released keys replaces the live keyboard, so keys held during the run cannot
    // steer the world.
    const std::vector<Uint8> released(static_cast<size_t>(count > 0 ? count : SDL_NUM_SCANCODES), 0);
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    playedSteps = 0;
    // One unit of n is 3600 steps of 0.1, which makes 360 of simulated time.
    for (int i = 0; i < n * 3600; ++i) {
        world->update(released.data(), 0.1f, 0.1f);
        if (sim)
            sim->update(0.1);
        if (shell.worldInputs)
            shell.worldInputs(renderer, resources, {});
        // Open dialogs are looked for every 100 steps and get at most four presses each time.
        if (i % 100 == 0)
            for (int k = 0; k < 4 && hud() && hud()->dialogOpen(); ++k)
                pressEnter();
        ++playedSteps;
    }
}

double PanelShots::runUntilUsed(int objectId, const std::function<void()>& hook) {
    if (!world)
        return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < 4000; ++i) {
        if (hook) // an empty hook is no step of its own
            hook();
        world->update(keys, 0.1f, -1.0f);
        // The guests' totals are zeroed after each step so they do not build up during the wait;
        // the object's own income is what is read.
        world->guests.spent = 0;
        world->guests.admissionTotal = 0;
        world->guests.admissionCount = 0;
        for (const PlacedObjects::Object& o : world->objects.objects)
            if (o.id == objectId && o.income > 0)
                return o.income;
    }
    return 0;
}

} // namespace kx1
