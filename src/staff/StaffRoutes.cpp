// Where staff may stand and step, their routes over the ground and over raised walkways, and the checks that
// tell the player when keepers cannot get into an exhibit.

#include "animals/Animals.h"
#include "animals/Pathfinder.h"
#include "foundation/Extras.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "staff/Staff.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

// Judges single tiles and the borders between them, and builds staff routes on top of those two
// answers. findPath hands walkable and canStep to a tile search and turns the tiles into points,
// or passes the whole job to findLayeredPath when raised walkways are in use. gateReachable runs
// findPath on a throwaway member, and exhibitAccess gives it, together with accessStep, to the
// fences' access check before queueing a message for the player. The fence type and helicopter
// lists are caches held in the Staff object and rebuilt when a count changes.
const char kTraceFile[] = "src/Staff";
constexpr int kGroundLimit = 40000;
// The layered graph has two nodes per tile, ground and walkway, and its search gets twice the
// ground limit.
constexpr int kLayeredLimit = 80000;

int floorTile(float v) {
    // Rounds down instead of towards zero, so -0.5 falls in tile -1 and not in tile 0.
    return static_cast<int>(std::floor(v));
}

// Steps to the four sides, numbered as edgeCorners and the walkway calls number them. The side
// facing back from the neighbour is (i + 2) % 4.
const int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// A ground tile's two corner heights on one side, in the order the walkway interface uses.
std::pair<int, int> edgeCorners(const WorldMap::Tile& t, int side) {
    // Opposite sides list their corners in matching order, so the pairs of two neighbours compare
    // directly. Side 1 gives corners 1 and 2, and the neighbour's side 3 gives 0 and 3: corner 1
    // meets 0 and corner 2 meets 3.
    switch (side) {
    case 0:
        return {t.corner[0], t.corner[1]};
    case 1:
        return {t.corner[1], t.corner[2]};
    case 2:
        return {t.corner[3], t.corner[2]};
    default:
        return {t.corner[0], t.corner[3]};
    }
}

// Replaces the first "%s" at or after `from`; the position after the replacement, npos when none was made.
size_t fillMarker(std::string& text, size_t from, const std::string& value) {
    // A text of one character or none counts as no text, and a marker needs two characters after
    // the start position.
    if (text.size() <= 1 || from + 2 > text.size())
        return std::string::npos;
    size_t at = text.find("%s", from);
    if (at == std::string::npos)
        return std::string::npos;
    text.replace(at, 2, value);
    // Pointing past the inserted value lets a second call go on from here without filling a "%s"
    // that came in with the value itself.
    return at + value.size();
}

} // namespace

// A set hook answers alone. Otherwise viewingAreas decides, working from a copy of the fence types
// in its own format that carries just their file paths.
bool Staff::isHabitatFence(const Fences& fences, int type) {
    if (habitatFenceHook)
        return habitatFenceHook(type);
    // The number of types is the sole sign of change, so code that alters a type in place must
    // also reset fenceViewTypes_.
    if (fenceViewTypes_ != fences.types.size()) {
        fenceView_.types.clear();
        for (const FenceType& t : fences.types) {
            ViewingAreas::Zoo::FenceType v;
            v.file = t.path;
            fenceView_.types.push_back(v);
        }
        fenceViewTypes_ = fences.types.size();
        // Answers remembered for the earlier list must go with it, since they are tied to type
        // numbers.
        viewingAreas.habitatFenceCache.clear();
    }
    return viewingAreas.isHabitatFence(fenceView_, type);
}

// Whether (x, y) lies under a placed filter or under the base of a helicopter other than the held member.
bool Staff::footprintHas(const Fences& fences, int x, int y, bool turned, bool) const {
    for (const Fences::Filter& f : fences.filters) {
        auto it = fences.filterTypes.find(f.type);
        // A filter of an unknown type still covers ground, with the default type's footprint.
        const Fences::FilterType& type = it != fences.filterTypes.end() ? it->second : fences.defaultFilterType;
        // The far edges are outside: a filter at x 4 with a footprint of 2 covers columns 4 and 5.
        if (x >= f.x && y >= f.y && x < f.x + type.footprintX && y < f.y + type.footprintY)
            return true;
    }
    // Keeps the positions of the helicopters so that a route search, which asks this for many
    // tiles, need not go through the whole staff each time.
    if (heliIndexFor_ != members.size()) {
        heliIndices_.clear();
        for (size_t i = 0; i < members.size(); ++i)
            if (const Type* t = typeOf(members[i]); t && t->kind == Helicopter)
                heliIndices_.push_back(i);
        heliIndexFor_ = members.size();
    }
    for (size_t i : heliIndices_) {
        if (i >= members.size())
            continue;
        const Member& m = members[i];
        const Type* t = typeOf(m);
        if (m.id == heldId || !t || t->kind != Helicopter)
            continue;
        int w = t ? t->baseWidth : 1, h = t ? t->baseDepth : 1;
        const int f = m.facing;
        // Facings 2, 3, 6 and 7 swap the sides when the caller asks for it: a base 5 wide and 4
        // deep then covers 4 by 5.
        if (turned && (f == 2 || f == 3 || f == 6 || f == 7))
            std::swap(w, h);
        // The base is centred on the member. At x 10.5 with width 5 the first column is floor(10.5
        // - 2.5) = 8 and the last is 12.
        const int bx = floorTile(m.x - float(w) / 2), by = floorTile(m.y - float(h) / 2);
        if (x >= bx && y >= by && x < bx + w && y < by + h)
            return true;
    }
    return false;
}

// Tells whether a member belonging to the given exhibit may stand on a tile, with -1 for one
// outside. The block index is asked first, then the tile is judged by the rules for open ground or
// for the inside of an exhibit.
bool Staff::walkable(int x, int y, const WorldMap& map, const Fences& fences, int exhibit) const {
    const int t = fences.exhibitAt(x, y);
    const uint8_t code = index ? index->blockAt(x, y) : 0;
    const uint8_t corners = index ? index->cornersAt(x, y) : 0;
    // A corner value other than 0 and 15 marks a tile as covered in part, which keeps it open for
    // codes 1 and 2. Code 2 with corners 5 passes this test, code 3 with corners 5 does not.
    const bool partly = index && corners != 0 && corners != 15 && (code == 1 || code == 2);
    if (code != 0 && !partly) {
        const Fences::Exhibit* e = fences.exhibit(t);
        // The one full block that is let through is code 1 inside the member's own tank while that
        // tank holds water.
        if (!(t == exhibit && e && e->isTank && e->fillLevel > 0 && code == 1))
            return false;
    }
    // Open ground is accepted whatever the exhibit argument is, so a route can lead out of an
    // exhibit. Whether the border itself may be crossed is left to canStep.
    if (t < 0)
        return fences.tileAccess(x, y, map, false) == 0 && !footprintHas(fences, x, y, true, true);
    // With exhibit -1 this closes the inside of every exhibit.
    if (t != exhibit)
        return false;
    const Fences::Exhibit* e = fences.exhibit(t);
    // Water stops a member in an ordinary exhibit but not in a tank.
    return (e && e->isTank) || !map.isWater(x, y);
}

bool Staff::blocked(float x, float y, const WorldMap& map, const Fences& fences) const {
    // Asks as a member outside, so a point inside an exhibit counts as blocked even for a keeper
    // working there.
    return !walkable(floorTile(x), floorTile(y), map, fences, -1);
}

// Compares the two corners each tile has on the shared border, so slopes are fine as long as the
// edges meet. A ramp with corners 0, 1, 1, 0 leads in the +x direction to a tile whose corners 0
// and 3 are both 1. The tiles must be side by side, as a diagonal pair would be compared along x
// alone.
bool Staff::sameLevel(int x0, int y0, int x1, int y1, const WorldMap& map) {
    const WorldMap::Tile* a = map.tile(x0, y0);
    const WorldMap::Tile* b = map.tile(x1, y1);
    if (!a || !b)
        return false;
    int p0, p1, q0, q1;
    if (x0 < x1) {
        p0 = 1, p1 = 2, q0 = 0, q1 = 3;
    } else if (x1 < x0) {
        p0 = 0, p1 = 3, q0 = 1, q1 = 2;
    } else if (y0 < y1) {
        p0 = 3, p1 = 2, q0 = 0, q1 = 1;
    } else {
        p0 = 0, p1 = 1, q0 = 3, q1 = 2;
    }
    return a->corner[size_t(p0)] == b->corner[size_t(q0)] && a->corner[size_t(p1)] == b->corner[size_t(q1)];
}

// Tells whether the border between two side-by-side tiles can be crossed. It doesn't ask whether
// the tiles can be stood on; the searches pair it with walkable for that.
bool Staff::canStep(int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences, int exhibit) {
    if (!sameLevel(x0, y0, x1, y1, map))
        return false;
    const Fences::Edge edge = Fences::Edge::between(x0, y0, x1, y1);
    const Fences::Piece* p = fences.at(edge);
    if (!p)
        return true;
    // A gate opens just for members of the exhibit it belongs to, so with exhibit -1 each gate is
    // a wall.
    if (p->isGate)
        return exhibit >= 0 && exhibit == fences.exhibitOf(edge);
    // Pieces that are neither tank walls nor habitat fences don't hold staff back.
    return p->tank < 0 && p->otherTank < 0 && !isHabitatFence(fences, p->type);
}

// Rates one step for the fences' access check: 0 is free, 3 is occupied, 1 is a border between two
// tanks and 4 is closed. The order of the tests matters, as a border between two tanks reports 1
// even where the later tests would report 4.
int Staff::accessStep(int exhibit, int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences,
                      int& cost) const {
    // Stays at 20 for each result of 1 or 4.
    cost = 20;
    const Fences::Piece* p = fences.at(Fences::Edge::between(x0, y0, x1, y1));
    if (p && p->tank >= 0 && p->otherTank >= 0)
        return 1;
    if (p && fences.validType(p->type) && fences.types[size_t(p->type)].zooWall)
        return 4;
    if (!map.tile(x0, y0) || !map.tile(x1, y1))
        return 4;
    if (map.isWater(x1, y1))
        return 4;
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    // In a tank the step may start in water and cross uneven ground; elsewhere either one closes
    // it. A step into water was refused above for both.
    if (!(e && e->isTank) && (map.isWater(x0, y0) || !sameLevel(x0, y0, x1, y1, map)))
        return 4;
    cost = 1;
    auto occupied = [&](int x, int y) {
        // Stricter than walkable: any block code counts, even on a partly covered tile. Helicopter
        // bases are taken with their sides unswapped.
        return (index && index->blockAt(x, y) != 0) || footprintHas(fences, x, y, false, true);
    };
    return occupied(x0, y0) || occupied(x1, y1) ? 3 : 0;
}

// Finds a route to the goal tile and stores it in the member, ending at the exact target point. On
// false the route, its tiles and the goal are left as they were.
bool Staff::findPath(Member& m, int goalX, int goalY, const WorldMap& map, const Fences& fences, float targetX,
                     float targetY) {
    if (ExtraFlags::elevatedpaths && walkways && walkways->any())
        return findLayeredPath(m, goalX, goalY, map, fences, targetX, targetY);
    // Done before the search, so a failed search over the ground also leaves the member on layer 0
    // without route layers.
    m.routeLayers.clear();
    m.layer = 0;
    const int sx = floorTile(m.x), sy = floorTile(m.y);
    const int exhibit = m.inExhibit >= 0 ? m.inExhibit : fences.exhibitAt(sx, sy);
    const bool paths = ExtraFlags::staffpaths;
    auto enter = [&](int x, int y) { return walkable(x, y, map, fences, exhibit); };
    auto step = [&](int x0, int y0, int x1, int y1) { return canStep(x0, y0, x1, y1, map, fences, exhibit); };
    // With staffpaths a tile off the paths weighs as much as six on them, otherwise as much as
    // two, so longer ways along paths can win.
    auto cost = [&](int x, int y) { return map.pathAt(x, y) >= 0 ? 1.0f : paths ? 6.0f : 2.0f; };
    Pathfinder::Route tiles;
    // A goal no member may stand on has no route: answered without searching the whole map.
    const bool open = (sx == goalX && sy == goalY) || enter(goalX, goalY);
    if (!open ||
        !Pathfinder::find(map.width, map.height, sx, sy, goalX, goalY, enter, step, tiles, kGroundLimit, cost)) {
        if (showPaths)
            SDL_Log("[Path] %s: %d,%d -> %d,%d  NO ROUTE  (%s)", m.name.c_str(), sx, sy, goalX, goalY,
                    displayName(m).c_str());
        return false;
    }

    // Without staffpaths each tile counts as being on a path. The route is then one single leg
    // through tile centres, and the random points below aren't used.
    auto onPath = [&](int x, int y) { return !paths || map.pathAt(x, y) >= 0; };
    std::vector<Point> route;
    // A leg opens with the point where the member already is, which flush skips when it copies the
    // leg to the route.
    std::vector<Pathfinder::Point> leg{{m.x, m.y}};
    bool legFlag = onPath(tiles.front().first, tiles.front().second);
    auto flush = [&] {
        if (ExtraFlags::smoothroutes) {
            const bool flag = legFlag;
            // Smoothing may only cross tiles of the leg's own kind, so a stretch along a path
            // isn't cut short over the grass.
            Pathfinder::smooth(
                leg, [&](int x, int y) { return enter(x, y) && onPath(x, y) == flag; }, step);
        }
        for (size_t i = 1; i < leg.size(); ++i)
            route.push_back({leg[i].x, leg[i].y});
    };
    for (size_t i = 1; i < tiles.size(); ++i) {
        const auto [tx, ty] = tiles[i];
        const bool flag = onPath(tx, ty);
        Pathfinder::Point w;
        if (i + 1 == tiles.size()) {
            w = {targetX, targetY};
        } else if (flag) {
            w = {float(tx) + 0.5f, float(ty) + 0.5f};
        } else {
            // Off the paths a point falls 0.4 to 0.6 into the tile, so members don't all tread the
            // same line. The first draw goes to y and the second to x; swapping them changes the
            // points drawn from the same sequence.
            const float u1 = drawUnit(), u2 = drawUnit();
            w.y = float(ty) + 0.4f + (0.6f - 0.4f) * u1;
            w.x = float(tx) + 0.4f + (0.6f - 0.4f) * u2;
        }
        // The new leg starts from the last point of the old one. For tiles path, path, grass,
        // grass the first leg adds one point and the second adds two, so without smoothing the
        // route has three points and no repeats.
        if (flag != legFlag) {
            flush();
            Pathfinder::Point last = leg.back();
            leg = {last};
            legFlag = flag;
        }
        leg.push_back(w);
    }
    flush();
    // When start and goal are the same tile the leg has no second point, and the member still has
    // to walk to the target inside that tile.
    if (route.empty())
        route.push_back({targetX, targetY});

    m.route = std::move(route);
    m.routeIndex = 0;
    // Includes the start tile and isn't smoothed, so its positions don't match those in route.
    m.routeTiles.clear();
    int onPaths = 0;
    for (const auto& [x, y] : tiles) {
        m.routeTiles.push_back({x, y});
        onPaths += map.pathAt(x, y) >= 0 ? 1 : 0;
    }
    m.goalX = goalX;
    m.goalY = goalY;
    if (showPaths)
        SDL_Log("[Path] %s: %d,%d -> %d,%d  %zu tiles (%d on paths), %zu legs  (%s)", m.name.c_str(), sx, sy, goalX,
                goalY, tiles.size(), onPaths, m.route.size(), displayName(m).c_str());
    return true;
}

// Searches ground and walkways as one graph and stores a point and a layer per step. Unlike
// findPath it does no smoothing, because route and routeLayers must stay in step.
bool Staff::findLayeredPath(Member& m, int goalX, int goalY, const WorldMap& map, const Fences& fences, float targetX,
                            float targetY) {
    const int w = map.width, h = map.height;
    const int sx = floorTile(m.x), sy = floorTile(m.y);
    if (!map.tile(sx, sy) || !map.tile(goalX, goalY) || !walkways)
        return false;
    const int exhibit = m.inExhibit >= 0 ? m.inExhibit : fences.exhibitAt(sx, sy);
    const int plane = w * h;
    const bool paths = ExtraFlags::staffpaths;
    // A node is layer * plane + y * w + x. On a 100 by 80 map, tile (3, 2) is node 203 on the
    // ground and 8203 on the walkway. A member marked as raised where no walkway stands starts
    // from the ground.
    const int start = (m.layer == 1 && walkways->at(sx, sy) ? plane : 0) + sy * w + sx;
    // The goal is a ground node, so a route can't end on a walkway.
    const int goal = goalY * w + goalX;
    auto tileCost = [&](int x, int y) { return paths && map.pathAt(x, y) < 0 ? 6.0f : 1.0f; };
    // The goal tile is accepted even when it isn't walkable, so a caller that cares must test it
    // first, as goTo and gateReachable do.
    auto standable = [&](int x, int y) { return (x == goalX && y == goalY) || walkable(x, y, map, fences, exhibit); };
    auto step = [&](int x0, int y0, int x1, int y1) { return canStep(x0, y0, x1, y1, map, fences, exhibit); };
    auto fenced = [&](int x0, int y0, int x1, int y1) {
        // Any piece counts here, gates and low fences included, unlike in canStep.
        return fences.at(Fences::Edge::between(x0, y0, x1, y1)) != nullptr;
    };

    auto neighbours = [&](int node, std::vector<std::pair<int, float>>& out) {
        const int layer = node / plane, rest = node % plane, x = rest % w, y = rest / w;
        const WorldMap::Tile* here = map.tile(x, y);
        if (!here)
            return;
        if (layer == 0) {
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if ((nx == x && ny == y) || !map.tile(nx, ny) || !standable(nx, ny))
                        continue;
                    const bool diagonal = nx != x && ny != y;
                    // A diagonal needs both side tiles walkable and all four straight steps around
                    // the corner open, so nobody cuts through a fence end or a blocked corner.
                    if (!diagonal) {
                        if (!step(x, y, nx, ny))
                            continue;
                    } else if (!walkable(nx, y, map, fences, exhibit) || !walkable(x, ny, map, fences, exhibit) ||
                               !step(x, y, nx, y) || !step(nx, y, nx, ny) || !step(x, y, x, ny) ||
                               !step(x, ny, nx, ny)) {
                        continue;
                    }
                    out.push_back({ny * w + nx, tileCost(nx, ny) * (diagonal ? 1.4142135f : 1.0f)});
                }
            for (int i = 0; i < 4; ++i) {
                const int nx = x + kStep[i][0], ny = y + kStep[i][1];
                if (!map.tile(nx, ny) || !walkways->at(nx, ny) || fenced(x, y, nx, ny))
                    continue;
                // A member gets on where the walkway's near edge lies exactly at the height of the
                // ground tile's edge, as at the foot of a ramp.
                if (walkways->edgeHeights(nx, ny, (i + 2) % 4) == edgeCorners(*here, i))
                    out.push_back({plane + ny * w + nx, 1.0f});
            }
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const int nx = x + kStep[i][0], ny = y + kStep[i][1];
            const WorldMap::Tile* there = map.tile(nx, ny);
            if (!there)
                continue;
            const std::pair<int, int> mine = walkways->edgeHeights(x, y, i);
            if (walkways->connects(x, y, i) && walkways->at(nx, ny)) {
                if (fenced(x, y, nx, ny)) {
                    const std::pair<int, int> ground = edgeCorners(*here, i);
                    // A walkway crosses a fence if its lower edge corner is at least 3 above the
                    // higher ground corner. An edge at 5 and 5 over ground at 2 and 1 passes with
                    // 3; ground at 3 leaves 2 and is refused.
                    if (std::min(mine.first, mine.second) - std::max(ground.first, ground.second) < 3)
                        continue;
                }
                // Getting off mirrors getting on: equal edge heights, no fence between, and a tile
                // that can be stood on.
                out.push_back({plane + ny * w + nx, 1.0f});
            } else if (!walkways->at(nx, ny) && edgeCorners(*there, (i + 2) % 4) == mine && !fenced(x, y, nx, ny) &&
                       standable(nx, ny)) {
                out.push_back({ny * w + nx, tileCost(nx, ny)});
            }
        }
    };
    auto heuristic = [&](int node) {
        const int rest = node % plane;
        const float dx = float(std::abs(rest % w - goalX)), dy = float(std::abs(rest / w - goalY));
        // Distance with diagonal steps, whatever the layer: 3 across and 4 down give 4 + 0.414 *
        // 3, about 5.24. Steps cost at least 1 per straight tile, so lowering tileCost below 1
        // would make this estimate too high.
        return std::max(dx, dy) + 0.41421357f * std::min(dx, dy);
    };
    std::vector<int> nodes;
    if (!Pathfinder::graphSearch(2 * plane, start, goal, neighbours, heuristic, nodes, kLayeredLimit) ||
        nodes.empty()) {
        if (showPaths)
            SDL_Log("[Path] %s: %d,%d -> %d,%d  NO ROUTE  (%s)", m.name.c_str(), sx, sy, goalX, goalY,
                    displayName(m).c_str());
        return false;
    }
    // Cleared after the search has succeeded, so a failed one keeps the member's earlier route.
    m.route.clear();
    m.routeLayers.clear();
    m.routeTiles.clear();
    int raised = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int layer = nodes[i] / plane, rest = nodes[i] % plane, x = rest % w, y = rest / w;
        m.routeTiles.push_back({x, y});
        raised += layer;
        // The start node is kept in routeTiles but gives no point, since the member is already
        // there.
        if (i == 0)
            continue;
        Point p;
        if (i + 1 == nodes.size()) {
            p = {targetX, targetY};
        } else if (layer == 0 && map.pathAt(x, y) < 0) {
            p.x = float(x) + 0.4f + (0.6f - 0.4f) * drawUnit();
            p.y = float(y) + 0.4f + (0.6f - 0.4f) * drawUnit();
        } else {
            p = {float(x) + 0.5f, float(y) + 0.5f};
        }
        m.route.push_back(p);
        m.routeLayers.push_back(layer);
    }
    // Start and goal were the same ground node, so the one point left is on layer 0.
    if (m.route.empty()) {
        m.route.push_back({targetX, targetY});
        m.routeLayers.push_back(0);
    }
    m.routeIndex = 0;
    m.goalX = goalX;
    m.goalY = goalY;
    if (showPaths)
        SDL_Log("[Path] %s: %d,%d -> %d,%d  %zu tiles (%d on walkways), %zu points  (%s)", m.name.c_str(), sx, sy,
                goalX, goalY, nodes.size(), raised, m.route.size(), displayName(m).c_str());
    return true;
}

bool Staff::testRoute(int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences,
                      std::vector<std::pair<int, int>>& tiles) {
    // The start tile sets the exhibit, so a route that begins inside one may use its gate.
    const int exhibit = fences.exhibitAt(x0, y0);
    const bool paths = ExtraFlags::staffpaths;
    return Pathfinder::find(
        map.width, map.height, x0, y0, x1, y1, [&](int x, int y) { return walkable(x, y, map, fences, exhibit); },
        [&](int a, int b, int c, int d) { return canStep(a, b, c, d, map, fences, exhibit); }, tiles, kGroundLimit,
        [&](int x, int y) { return paths && map.pathAt(x, y) < 0 ? 6.0f : 1.0f; });
}

bool Staff::goTo(Member& m, int x, int y, const WorldMap& map, const Fences& fences) {
    // Goals inside exhibits are refused by the -1, though the member itself may set out from
    // inside one.
    return walkable(x, y, map, fences, -1) && findPath(m, x, y, map, fences, float(x) + 0.5f, float(y) + 0.5f);
}

// Tells whether staff of the needed kind could walk from the zoo entrance to the given tile.
// Without a known entrance it settles for the tile being walkable.
bool Staff::gateReachable(int exhibit, int x, int y, const WorldMap& map, const Fences& fences) {
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    if (!e)
        return false;
    if (!guests || guests->entranceX < 0)
        return walkable(x, y, map, fences, -1);
    const int wanted = e->isTank ? Marine : Keeper;
    int type = -1;
    for (size_t i = 0; i < types.size() && type < 0; ++i)
        if (types[i].kind == wanted)
            type = int(i);
    // No type of the needed kind means no one could come, so the gate counts as unreachable.
    if (type < 0)
        return false;
    int sx = guests->entranceX, sy = guests->entranceY;
    if (!walkable(sx, sy, map, fences, -1)) {
        bool found = false;
        // Looks for a start near a blocked entrance, first in the 3 by 3 square and then in the 5
        // by 5 one, row by row. If nothing fits, the start stays on the entrance tile.
        for (int r = 1; r <= 2 && !found; ++r)
            for (int yy = guests->entranceY - r; yy <= guests->entranceY + r && !found; ++yy)
                for (int xx = guests->entranceX - r; xx <= guests->entranceX + r && !found; ++xx)
                    if (fences.insideZoo(xx, yy) && fences.exhibitAt(xx, yy) < 0 && walkable(xx, yy, map, fences, -1)) {
                        sx = xx;
                        sy = yy;
                        found = true;
                    }
    }
    // Needed for the layered search, which takes its goal tile unchecked.
    if (!walkable(x, y, map, fences, -1))
        return false;
    // findPath writes its result into the member it is given, so a scratch one keeps real staff
    // undisturbed.
    Member scratch;
    scratch.type = type;
    scratch.x = float(sx) + 0.5f;
    scratch.y = float(sy) + 0.5f;
    return findPath(scratch, x, y, map, fences, float(x) + 0.5f, float(y) + 0.5f);
}

// Returns the text id of the message it queued, or 0 when there was nothing to tell or the check
// couldn't run.
int Staff::exhibitAccess(int exhibit, const WorldMap& map, Fences& fences) {
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    if (!e || !resources || !guests || guests->entranceX < 0)
        return 0;
    // Copied so that the name doesn't depend on the exhibit pointer after the access check has
    // run.
    const std::string name = e->name;
    const Fences::AccessResult result = fences.access(
        exhibit, map,
        [&](int ex, int x0, int y0, int x1, int y1, int& cost) {
            return accessStep(ex, x0, y0, x1, y1, map, fences, cost);
        },
        [&](int ex, int x, int y) { return gateReachable(ex, x, y, map, fences); });
    LabTrace::step(kTraceFile, __LINE__, "Staff::exhibitAccess", "0x44e4eb", "A new exhibit's staff access check",
                   {{"exhibit", name},
                    {"code", result.code},
                    {"gate x", result.found ? int(result.gate.x) : -1},
                    {"gate y", result.found ? int(result.gate.y) : -1}});
    SDL_Log("[Staff] access check of %s: code %d", name.c_str(), result.code);
    int id = 0;
    // Result codes outside 1, 3, 4 and 6 give no message.
    if (result.code == 1 || result.code == 3)
        id = 11001;
    else if (result.code == 4 || result.code == 6)
        id = 11000;
    if (!id)
        return 0;
    std::string text = resources->getString(uint32_t(id));
    if (text.size() > 1)
        fillMarker(text, 0, name);
    SDL_Log("[Staff] %s", text.c_str());
    messages.push_back({text, 5, -1});
    return id;
}

// Queues the message tied to this member. The text for a blocked gate names just the exhibit; the
// other one names the member first and then the exhibit.
void Staff::pathTrouble(const Member& m, const std::string& placeName, bool gateBlocked) {
    const int id = gateBlocked ? 11001 : 11004;
    LabTrace::step(kTraceFile, __LINE__, "Staff::pathTrouble", "0x4e85e8",
                   "No way to the exhibit's gate: the keeper says so", {{"exhibit", placeName}, {"message", id}});
    if (!resources)
        return;
    std::string text = resources->getString(uint32_t(id));
    if (gateBlocked) {
        fillMarker(text, 0, placeName);
    } else {
        // The second search starts behind the member's name. "%s cannot reach %s" with Ann gives
        // position 3, and the exhibit then fills the remaining marker.
        size_t at = fillMarker(text, 0, m.name);
        if (at != std::string::npos)
            fillMarker(text, at, placeName);
    }
    SDL_Log("[Staff] %s", text.c_str());
    messages.push_back({text, 2, m.id});
}

float Staff::height(const Member& m, const WorldMap& map) const {
    const int x = floorTile(m.x), y = floorTile(m.y);
    // A member marked as raised where no walkway stands falls back to ground height. The walkway
    // takes the position inside the tile, from 0 up to 1, and elevation isn't added there.
    if (m.layer == 1 && walkways && walkways->at(x, y))
        return walkways->heightAt(x, y, m.x - float(x), m.y - float(y));
    return Animals::groundHeight(map, m.x, m.y) + m.elevation;
}

} // namespace kx1
