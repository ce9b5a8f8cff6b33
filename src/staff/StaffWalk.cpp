// Staff with nothing to do walk somewhere: along the paths when staff keep to them, else the walk about
// out of an exhibit by its gate, toward one of the member's exhibits or to a tile on a ring round it. Also
// the walk to a tile on command.

#include "foundation/Extras.h"
#include "foundation/LabTrace.h"
#include "staff/Staff.h"
#include "worldcore/WorldMap.h"

#include <cmath>
#include <deque>

namespace kx1 {

namespace {

// Chooses a destination at random and hands it to findPath, whose result tells whether the member
// got a route. wander is the entry for idle members: with ExtraFlags::staffpaths off it leaves the
// choice to walkAbout, which tries several kinds of target in turn; with it on, it searches
// outward tile by tile itself. pickHabitat gives walkAbout an exhibit to head for. walkAbout sets
// the member's inExhibit before anything else, because its later walkable and canStep tests take
// that field. When there is nowhere to go, wander sets idleTime and wandersLeft instead.
const char kTraceFile[] = "src/Staff";

// Rounds down, not toward zero: -0.3 becomes tile -1, which onMap rejects, where a plain cast
// would give tile 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

const int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool onMap(const WorldMap& map, int x, int y) {
    return x >= 0 && y >= 0 && x < map.width && y < map.height;
}

// The tiles on the border of the rectangle of half sizes w, h round (mx, my), column by column from the left.
template <typename Keep> std::vector<Staff::Tile> ring(int mx, int my, int w, int h, Keep keep) {
    std::vector<Staff::Tile> out;
    // With w = 2 and h = 3 this yields 5 * 7 cells less the 3 * 5 inside, 20 tiles. keep is asked
    // about border tiles alone and has to test the map bounds itself, as both callers do through
    // onMap.
    for (int dx = -w; dx <= w; ++dx)
        for (int dy = -h; dy <= h; ++dy)
            if ((dx == -w || dx == w || dy == -h || dy == h) && keep(mx + dx, my + dy))
                out.push_back({mx + dx, my + dy});
    return out;
}

} // namespace

void Staff::wander(Member& m, const WorldMap& map, Fences& fences) {
    if (!ExtraFlags::staffpaths) {
        const bool walked = walkAbout(m, map, fences);
        LabTrace::step(kTraceFile, __LINE__, "Staff::wander", "0x43dd1d", "Task 1: a walk about (walkOnWhenRouteDone)",
                       {{"walk about", std::string(walked ? "yes" : "none yet")}});
        if (!walked) {
            m.idleTime = 0.067f;
            m.wandersLeft = 1;
        }
        return;
    }
    const int mx = floorTile(m.x), my = floorTile(m.y);
    const bool off = map.pathAt(mx, my) < 0;
    // Off the paths the search may go 15 tiles out to find one; on a path it stays within 8. The
    // limit holds for x and y separately, so the area is a square round the start.
    const int reach = off ? 15 : 8;
    std::vector<Tile> candidates;
    std::set<std::pair<int, int>> seen{{mx, my}};
    std::deque<Tile> queue{{mx, my}};
    while (!queue.empty()) {
        const Tile at = queue.front();
        queue.pop_front();
        // The queue gives tiles in order of steps from the start, so the first path tile taken out
        // needs the fewest steps. It becomes the sole candidate and the draw below has no choice
        // left.
        if (off && map.pathAt(at.x, at.y) >= 0) {
            candidates = {at};
            break;
        }
        // Near tiles are searched through but not chosen: from (5, 5), tile (6, 5) is passed over
        // while (6, 6) and (7, 5) count.
        if (!off && std::abs(at.x - mx) + std::abs(at.y - my) >= 2)
            candidates.push_back(at);
        for (const auto& n : kNeighbours) {
            const int x = at.x + n[0], y = at.y + n[1];
            if (!onMap(map, x, y) || seen.count({x, y}) || std::abs(x - mx) > reach || std::abs(y - my) > reach)
                continue;
            if (!off && map.pathAt(x, y) < 0)
                continue;
            // A tile enters seen only after passing both tests, so one that can't be entered from
            // this side may still be reached from another neighbour.
            if (!walkable(x, y, map, fences, m.inExhibit) || !canStep(at.x, at.y, x, y, map, fences, m.inExhibit))
                continue;
            seen.insert({x, y});
            queue.push_back({x, y});
        }
    }
    if (candidates.empty()) {
        m.idleTime = 4.0f;
        m.wandersLeft = 0;
        return;
    }
    const Tile to = candidates[size_t(drawBetween(0, int(candidates.size()) - 1))];
    findPath(m, to.x, to.y, map, fences, float(to.x) + 0.5f, float(to.y) + 0.5f);
}

// Draws one of the member's assigned exhibits that still exist. Only when there is none does it
// consider every finished enclosure: for a keeper kind those where mayServe returns 0, for a Guide
// those with animals. Other kinds, and an empty choice, give -1.
int Staff::pickHabitat(const Member& m, const Fences& fences) {
    const Type* t = typeOf(m);
    if (!t)
        return -1;
    const bool keeper = t->kind == Keeper || t->kind == Scientist || t->kind == Marine;
    if (!keeper && t->kind != Guide)
        return -1;
    std::vector<int> candidates;
    for (int id : m.exhibits)
        if (fences.exhibit(id))
            candidates.push_back(id);
    if (candidates.empty())
        for (const Fences::Exhibit& e : fences.exhibits) {
            if (!e.enclosed || e.provisional)
                continue;
            if (keeper ? mayServe(m, e) == 0 : e.animalCount > 0)
                candidates.push_back(e.id);
        }
    if (candidates.empty())
        return -1;
    return candidates[size_t(drawBetween(0, int(candidates.size()) - 1))];
}

// Returns true as soon as findPath accepts a target. The order is the gate, habitat or path
// target, then a ring tile, then a neighbouring tile; a failure at one stage falls through to the
// next.
bool Staff::walkAbout(Member& m, const WorldMap& map, Fences& fences) {
    const Type* t = typeOf(m);
    const int mx = floorTile(m.x), my = floorTile(m.y);
    const int d = fences.exhibitAt(mx, my);
    const Fences::Exhibit* here = fences.exhibit(d);
    // Inside a tank the field stays -1, as it does outside any exhibit.
    m.inExhibit = here && !here->isTank ? d : -1;
    const int w = 2 + drawBetween(0, 8);
    const int h = 2 + drawBetween(0, 8);
    auto go = [&](const Tile& to) {
        if (to.x == mx && to.y == my)
            return false;
        return findPath(m, to.x, to.y, map, fences, float(to.x) + 0.5f, float(to.y) + 0.5f);
    };
    auto pick = [&](const std::vector<Tile>& tiles) { return tiles[size_t(drawBetween(0, int(tiles.size()) - 1))]; };
    bool tryTarget = false;
    Tile target;
    if (here) {
        int gx = 0, gy = 0;
        if (fences.gateTile(d, gx, gy)) {
            // Of the 3 by 3 block round the gate tile, only tiles in the same exhibit as the gate
            // tile (or likewise in none) are kept, so the target can't land back across the fence.
            const int centre = fences.exhibitAt(gx, gy);
            std::vector<Tile> tiles;
            for (int x = gx - 1; x <= gx + 1; ++x)
                for (int y = gy - 1; y <= gy + 1; ++y)
                    if (onMap(map, x, y) && fences.exhibitAt(x, y) == centre &&
                        walkable(x, y, map, fences, m.inExhibit))
                        tiles.push_back({x, y});
            LabTrace::step(kTraceFile, __LINE__, "Staff::walkAbout", "0x49ebce",
                           "Walk about from inside a habitat: a tile by its gate, outside",
                           {{"gate x", gx}, {"gate y", gy}, {"tiles", int(tiles.size())}});
            if (!tiles.empty()) {
                target = pick(tiles);
                tryTarget = true;
            }
        }
    } else {
        const int habitat = pickHabitat(m, fences);
        int gx = 0, gy = 0;
        // A gate tile the member already stands on is not picked; the path ring then gets its
        // turn.
        const bool picked = habitat >= 0 && fences.gateTile(habitat, gx, gy) && !(gx == mx && gy == my);
        const Fences::Exhibit* he = fences.exhibit(habitat);
        LabTrace::step(
            kTraceFile, __LINE__, "Staff::walkAbout", "0x423a7e",
            "Walk about: first the tile past one of its habitats' gates",
            {{"habitat", he ? he->name : std::string("none")}, {"picked", std::string(picked ? "yes" : "no")}});
        if (picked) {
            target = {gx, gy};
            tryTarget = true;
        } else {
            const int w2 = 2 + drawBetween(0, 8);
            const int h2 = 2 + drawBetween(0, 8);
            std::vector<Tile> tiles = ring(mx, my, w2, h2, [&](int x, int y) {
                return onMap(map, x, y) && map.pathAt(x, y) >= 0 && walkable(x, y, map, fences, m.inExhibit);
            });
            LabTrace::step(kTraceFile, __LINE__, "Staff::walkAbout", "0x428cc9",
                           "Walk about: first a path tile on a ring round it",
                           {{"half width", w2}, {"half height", h2}, {"tiles", int(tiles.size())}});
            if (!tiles.empty()) {
                target = pick(tiles);
                tryTarget = true;
            }
        }
    }
    if (tryTarget && go(target))
        return true;
    // A Guide standing on a path is held to path tiles in both remaining stages; one that is off
    // the paths may go anywhere walkable.
    const bool pathsOnly = t && t->kind == Guide && map.pathAt(mx, my) >= 0;
    std::vector<Tile> tiles = ring(mx, my, w, h, [&](int x, int y) {
        return onMap(map, x, y) && walkable(x, y, map, fences, m.inExhibit) && (!pathsOnly || map.pathAt(x, y) >= 0);
    });
    LabTrace::step(kTraceFile, __LINE__, "Staff::walkAbout", "0x43d948",
                   "Walk about: a tile on a ring round it, at random",
                   {{"half width", w}, {"half height", h}, {"tiles", int(tiles.size())}});
    if (!tiles.empty()) {
        const Tile to = pick(tiles);
        if (findPath(m, to.x, to.y, map, fences, float(to.x) + 0.5f, float(to.y) + 0.5f))
            return true;
    }
    // The top two bits give a start from 0 to 3, and the loop runs on to 3 without wrapping: a
    // start of 2 tries (0, 1), then (0, -1).
    for (int i = int(uint32_t(rng()) >> 30); i <= 3; ++i) {
        const int x = mx + kNeighbours[i][0], y = my + kNeighbours[i][1];
        if (!onMap(map, x, y) || !walkable(x, y, map, fences, m.inExhibit) || (pathsOnly && map.pathAt(x, y) < 0) ||
            !canStep(mx, my, x, y, map, fences, m.inExhibit))
            continue;
        if (findPath(m, x, y, map, fences, float(x) + 0.5f, float(y) + 0.5f))
            return true;
    }
    return false;
}

// The old task and pending wanders are cleared before the route is sought, so they are gone even
// when this returns false for want of a route. An unknown id returns false and changes nothing.
bool Staff::walkTo(int id, int x, int y, const WorldMap& map, Fences& fences) {
    Member* m = member(id);
    if (!m)
        return false;
    m->task = None;
    m->playsLeft = 0;
    m->wandersLeft = 0;
    m->workCheck = 30.0f;
    return findPath(*m, x, y, map, fences, float(x) + 0.5f, float(y) + 0.5f);
}

} // namespace kx1
