// What a guest does next when it has finished something (leave, be sick, eat standing, a show, an
// attraction, scenery, an exhibit not yet seen, or a walk about), the picking of exhibits and scenery, and the
// walking machinery: routes over the shared route search, the pace, walks about, the step rule between
// tiles, the route test, the reachable-tile flood, the record of recent places and the ground height.

#include "animals/Animals.h"
#include "animals/Pathfinder.h"
#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Floor, not a plain cast, so a position just below zero stays off the map: -0.5 gives tile -1,
// where a cast would give 0.
int tileOf(float v) {
    return int(std::floor(v));
}

constexpr int kRouteLimit = 20000;
// Order is +x, -x, +y, -y. The last-resort loop in walkAbout starts at a random index in this
// table, so the order decides which sides it tries.
const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The tiles of the ring of half width w and half height h around (cx, cy), by x offset and then y offset.
template <class Keep> std::vector<std::pair<int, int>> ring(int cx, int cy, int w, int h, Keep keep) {
    std::vector<std::pair<int, int>> out;
    // The size test comes before keep, so keep runs for ring tiles alone. With w = 2 and h = 3 the
    // box has 35 tiles, the inside 15, and 20 are tested.
    for (int dx = -w; dx <= w; ++dx)
        for (int dy = -h; dy <= h; ++dy)
            if ((std::abs(dx) == w || std::abs(dy) == h) && keep(cx + dx, cy + dy))
                out.emplace_back(cx + dx, cy + dy);
    return out;
}

} // namespace

// Fences are checked first, then the ground. The two tiles must share a side: x is compared before
// y, so a diagonal pair would be judged as a step along x. Without a map, or with either tile off
// it, the step is refused.
bool Guests::stepAllowed(int x1, int y1, int x2, int y2, int allowedExhibit) const {
    if (!map)
        return false;
    if (fences) {
        const Fences::Edge edge = Fences::Edge::between(x1, y1, x2, y2);
        // A fence piece on the shared edge blocks the step unless it is a gate, has no tank, and
        // belongs to allowedExhibit. A negative allowedExhibit opens no gate at all.
        if (const Fences::Piece* piece = fences->at(edge))
            if (allowedExhibit < 0 || !piece->isGate || piece->tank >= 0 || fences->exhibitOf(edge) != allowedExhibit)
                return false;
    }
    const WorldMap::Tile* a = map->tile(x1, y1);
    const WorldMap::Tile* b = map->tile(x2, y2);
    if (!a || !b)
        return false;
    // Corners run round the tile: 0 at (x, y), 1 at (x+1, y), 2 at (x+1, y+1), 3 at (x, y+1). Both
    // ends of the shared edge must have equal heights, so a slope can be walked but a cliff edge
    // cannot. A step to +x compares corners 1 and 2 of the first tile with 0 and 3 of the second.
    const auto& c = a->corner;
    const auto& d = b->corner;
    if (x2 > x1)
        return c[1] == d[0] && c[2] == d[3];
    if (x2 < x1)
        return c[0] == d[1] && c[3] == d[2];
    if (y2 > y1)
        return c[3] == d[0] && c[2] == d[1];
    return c[0] == d[3] && c[1] == d[2];
}

// The pace is derived from the id, not drawn, so a guest keeps the same base rate from one walk to
// the next and no random number is used up.
float Guests::pace(const Guest& g) const {
    uint32_t a = 0;
    if (!g.steadyPace) {
        uint32_t h = uint32_t(g.id) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        // Gives 0 to 10, so the base rate below runs from 28 to 38. A guest with steadyPace keeps
        // 0 and walks at 28.
        a = h % 11;
    }
    int rate = int(a) + 28;
    const int t = int(g.tired);
    // A high value of tired raises the rate and a low one lowers it, both cut to whole numbers: 38
    // becomes 41 at 75 or more, 28 becomes 25 at 19 or less.
    if (t >= 75)
        rate = int(float(rate) * 1.1f);
    else if (t <= 19)
        rate = int(float(rate) * 0.9f);
    return speedFromRate(rate);
}

// Searches tile by tile, turns the tiles into points, smooths them and stores them as the guest's
// route. A search that fails returns before anything in the guest has changed, so callers can try
// another target.
bool Guests::walkTo(Guest& g, int x, int y, float speed, bool run, int allowed) {
    if (!map)
        return false;
    const Type* type = typeOf(g);
    const int gx = tileOf(g.x), gy = tileOf(g.y);
    // Leaving the paths is allowed when running, or when either end is not a path tile. Otherwise
    // the search is held to path tiles.
    const bool free = run || !walkable(gx, gy) || !walkable(x, y);
    auto setSpeed = [&] {
        // The exact float comparison works because callers pass the type's walkSpeed itself; that
        // value means "use the guest's own pace". Another speed is taken as given, and above 1.2
        // times walkSpeed it brings the running animation.
        if (type && speed == type->walkSpeed) {
            g.speed = pace(g);
            g.animation = "walk";
        } else {
            g.speed = speed;
            g.animation = type && speed > 1.2f * type->walkSpeed ? "run_terror" : "walk";
        }
    };
    // Already on the target tile: a one-point route to its middle, with no search.
    if (x == gx && y == gy) {
        g.route = {Point{float(x) + 0.5f, float(y) + 0.5f}};
        g.routeIndex = 0;
        setSpeed();
        g.animTime = 0;
        g.playReverse = false;
        return true;
    }
    Pathfinder::CanEnter enter = [this, free, allowed](int tx, int ty) {
        if (!free)
            return walkable(tx, ty);
        // Tiles of the allowed exhibit are accepted even where canStand refuses, so a guest inside
        // can cross it to the gate.
        return canStand(tx, ty) || (allowed >= 0 && fences && fences->exhibitAt(tx, ty) == allowed);
    };
    Pathfinder::CanStep step = [this, allowed](int x0, int y0, int x1, int y1) {
        return stepAllowed(x0, y0, x1, y1, allowed);
    };
    Pathfinder::Cost cost;
    if (free) {
        // The floor of 1 keeps ground off the paths from costing less than a path tile, whatever
        // the settings say. When the search is held to paths, the cost function stays empty.
        const int c = std::max(run ? nonPathCostEmergency : nonPathCost, 1);
        cost = [this, c](int tx, int ty) { return walkable(tx, ty) ? 1.0f : float(c); };
    }
    Pathfinder::Route tiles;
    if (!Pathfinder::find(map->width, map->height, gx, gy, x, y, enter, step, tiles, kRouteLimit, cost))
        return false;
    // The first point is the guest's exact position and stands in for the first tile of the
    // search, which is why the loop below starts at 1.
    std::vector<Pathfinder::Point> points{{g.x, g.y}};
    for (size_t i = 1; i < tiles.size(); ++i) {
        // Two draws for each tile after the first place the point between 0.3 and 0.7 of the tile
        // on both axes, so guests on the same route do not walk in one line. A u of 0.5 gives the
        // middle.
        const float u = frac24(random());
        const float v = frac24(random());
        points.push_back(
            {float(tiles[i].first) + 0.3f + (0.7f - 0.3f) * u, float(tiles[i].second) + 0.3f + (0.7f - 0.3f) * v});
    }
    // Smoothing gets the same enter and step tests as the search, so both work by one set of rules
    // for fences, heights and ground.
    Pathfinder::smooth(points, enter, step);
    g.route.clear();
    for (size_t i = 1; i < points.size(); ++i)
        g.route.push_back({points[i].x, points[i].y});
    g.routeIndex = 0;
    setSpeed();
    if (g.route.empty())
        return false;
    g.animTime = 0;
    g.playReverse = false;
    return true;
}

void Guests::wander(Guest& g) {
    const bool walked = walkAbout(g);
    LabTrace::step("src/Guests", __LINE__, "Guests::wander", "0x43dd1d", "Task 1: a walk about (walkOnWhenRouteDone)",
                   {{"walk about", std::string(walked ? "yes" : "none yet")}});
    if (!walked)
        stand(g, 0.067f);
}

// Tries targets in order: a path tile on a ring if outside all exhibits, or a tile by the gate if
// inside one; then a suitable tile on a second ring; then a neighbouring tile. The first one with
// a route wins. False means no walk was started and the caller must give the guest something else
// to do.
bool Guests::walkAbout(Guest& g) {
    if (!map || !fences)
        return false;
    const Type* type = typeOf(g);
    if (!type)
        return false;
    const int gx = tileOf(g.x), gy = tileOf(g.y);
    const int e = fences->exhibitAt(gx, gy);
    // No walk about starts from inside a tank.
    if (e >= 0)
        if (const Fences::Exhibit* ex = fences->exhibit(e); ex && ex->isTank)
            return false;
    const bool onPath = walkable(gx, gy);
    const float speed = type->walkSpeed;
    // Half sizes of 2 to 10 tiles for the later ring. They are drawn before the branch, even if
    // that ring is not reached, so moving them would change the random numbers that follow.
    const int w = uniformInt(random, 0, 8) + 2;
    const int h = uniformInt(random, 0, 8) + 2;
    auto onMap = [this](int x, int y) { return map->tile(x, y) != nullptr; };

    if (e < 0) {
        const int w2 = uniformInt(random, 0, 8) + 2;
        const int h2 = uniformInt(random, 0, 8) + 2;
        const auto tiles =
            ring(gx, gy, w2, h2, [&](int x, int y) { return walkable(x, y) && fences->insideZoo(x, y); });
        LabTrace::step("src/Guests", __LINE__, "Guests::walkAbout", "0x428cc9",
                       "Walk about: first a path tile on a ring round it",
                       {{"half width", w2}, {"half height", h2}, {"tiles", int(tiles.size())}});
        if (!tiles.empty()) {
            const auto [tx, ty] = tiles[size_t(uniformInt(random, 0, int(tiles.size()) - 1))];
            if (walkTo(g, tx, ty, speed, false, -1))
                return true;
        }
    } else {
        int ox = 0, oy = 0;
        if (fences->gateTile(e, ox, oy)) {
            // The value for the gate's outer tile may itself be another exhibit. Neighbours must
            // match it, which keeps out tiles back inside the one being left.
            const int outside = fences->exhibitAt(ox, oy);
            std::vector<std::pair<int, int>> tiles;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int x = ox + dx, y = oy + dy;
                    if (onMap(x, y) && fences->exhibitAt(x, y) == outside && (walkable(x, y) || canStand(x, y)))
                        tiles.emplace_back(x, y);
                }
            LabTrace::step("src/Guests", __LINE__, "Guests::walkAbout", "0x49ebce",
                           "Walk about from inside a habitat: a tile by its gate, outside",
                           {{"gate x", ox}, {"gate y", oy}, {"tiles", int(tiles.size())}});
            if (!tiles.empty()) {
                const auto [tx, ty] = tiles[size_t(uniformInt(random, 0, int(tiles.size()) - 1))];
                // The guest's own tile is refused here, since walkTo would accept it as a
                // one-point route. Passing e lets the route go through this exhibit's gate.
                if ((tx != gx || ty != gy) && walkTo(g, tx, ty, speed, false, e))
                    return true;
            }
        }
    }

    // A guest on a path stays on paths. One off the paths may use any tile of its own exhibit, or
    // ground it can stand on.
    auto suits = [&](int x, int y) {
        if (onPath)
            return walkable(x, y);
        if (e >= 0 && fences->exhibitAt(x, y) == e)
            return true;
        return canStand(x, y);
    };
    const auto tiles =
        ring(gx, gy, w, h, [&](int x, int y) { return onMap(x, y) && fences->insideZoo(x, y) && suits(x, y); });
    LabTrace::step("src/Guests", __LINE__, "Guests::walkAbout", "0x43d948",
                   "Walk about: a tile on a ring round it, at random",
                   {{"half width", w}, {"half height", h}, {"tiles", int(tiles.size())}});
    if (!tiles.empty()) {
        const auto [tx, ty] = tiles[size_t(uniformInt(random, 0, int(tiles.size()) - 1))];
        if (walkTo(g, tx, ty, speed, false, e))
            return true;
    }
    // The loop runs from the drawn side to the last without wrapping round: a start of 2 tries +y
    // and then -y.
    const int start = int(random() >> 30);
    for (int j = start; j < 4; ++j) {
        const int x = gx + kSides[j][0], y = gy + kSides[j][1];
        if (onMap(x, y) && fences->insideZoo(x, y) && suits(x, y) && stepAllowed(gx, gy, x, y, -1) &&
            walkTo(g, x, y, speed, false, e))
            return true;
    }
    return false;
}

// Uses the rules walkTo applies to a walk held to paths, with no gate opened, but draws no random
// numbers and leaves guests alone. The tiles found come back in the last argument.
bool Guests::testRoute(int x1, int y1, int x2, int y2, std::vector<std::pair<int, int>>& tiles) const {
    if (!map || !fences)
        return false;
    return Pathfinder::find(
        map->width, map->height, x1, y1, x2, y2, [this](int x, int y) { return walkable(x, y); },
        [this](int a, int b, int c, int d) { return stepAllowed(a, b, c, d, -1); }, tiles, kRouteLimit);
}

// Flood fill over path tiles with its own stack, so a large zoo does not deepen the call stack.
// The result is empty if the start is not a path tile.
std::set<std::pair<int, int>> Guests::reachable(int x, int y) const {
    std::set<std::pair<int, int>> seen;
    if (!walkable(x, y))
        return seen;
    std::vector<std::pair<int, int>> stack{{x, y}};
    seen.insert({x, y});
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        for (const auto& s : kSides) {
            const int nx = cx + s[0], ny = cy + s[1];
            if (seen.count({nx, ny}) || !walkable(nx, ny) || !stepAllowed(cx, cy, nx, ny, -1))
                continue;
            // Marked when pushed, not when popped, so a tile reached from two sides is stacked
            // once.
            seen.insert({nx, ny});
            stack.emplace_back(nx, ny);
        }
    }
    return seen;
}

// Keeps the last ten places, oldest first: the eleventh pushes out the first. Repeats are stored
// too. visits goes on counting past ten until decide resets it.
void Guests::recentTile(Guest& g, int x, int y) {
    g.recentTiles.push_back({x, y});
    ++g.visits;
    if (g.recentTiles.size() >= 11)
        g.recentTiles.erase(g.recentTiles.begin());
}

// Looks up the stored tiles in the fences as they are now, so a changed enclosure can change the
// answer. An exhibit counts as unseen again once its tiles have dropped out of the list.
bool Guests::visited(const Guest& g, int exhibit) const {
    if (!fences)
        return false;
    for (const Tile& t : g.recentTiles)
        if (fences->exhibitAt(t.x, t.y) == exhibit)
            return true;
    return false;
}

std::set<std::string> Guests::recentKindsOfObjects(const Guest& g) {
    std::set<std::string> kinds;
    std::vector<int32_t> recent;
    recentKinds(g, recent);
    const ObjectDigest& d = objectDigest();
    for (const int32_t kind : recent)
        kinds.insert(d.kinds[size_t(kind)].path);
    return kinds;
}

float Guests::groundHeight(float x, float y) const {
    if (!map)
        return 0;
    const int tx = tileOf(x), ty = tileOf(y);
    const WorldMap::Tile* t = map->tile(tx, ty);
    if (!t)
        return 0;
    // Fractions inside the tile weight the four corners: first along x on both edges, then between
    // them along y. Corners 0, 2, 2, 0 at the middle give 1.
    const float fx = x - float(tx), fy = y - float(ty);
    const auto& c = t->corner;
    return (float(c[0]) * (1 - fx) + float(c[1]) * fx) * (1 - fy) + (float(c[3]) * (1 - fx) + float(c[2]) * fx) * fy;
}

// Unlike the unseen count in decide, this includes show tanks and places already visited, as it is
// the total that visits is measured against.
int Guests::placesToSee() {
    int n = 0;
    if (fences && animals)
        for (const Fences::Exhibit& e : fences->exhibits)
            n += e.enclosed && animals->countIn(e.id) > 0;
    if (objects)
        n += int(objectDigest().fun.size());
    return n;
}

// Returns the id of the best-scoring exhibit and a tile to view it from, or -1. outX and outY are
// written only when a candidate takes the lead, so they mean nothing after -1.
int Guests::pickExhibit(Guest& g, int& outX, int& outY) {
    if (!fences || !animals)
        return -1;
    const int gx = tileOf(g.x), gy = tileOf(g.y);
    int bestId = -1;
    double best = -1e30;
    for (const Fences::Exhibit& e : fences->exhibits) {
        if (!e.enclosed || e.isShowTank || visited(g, e.id))
            continue;
        int sum = 0;
        bool favourite = false, any = false;
        std::set<std::pair<int, int>> animalTiles;
        for (const Animals::Member& m : animals->members) {
            // The animal being held is left out, and the type index is checked because it is used
            // to index types just below.
            if (m.exhibit != e.id || m.id == animals->held || m.type < 0 || size_t(m.type) >= animals->types.size())
                continue;
            any = true;
            const Animals::Type& t = animals->types[size_t(m.type)];
            // Added per animal, not per species, so a crowded exhibit draws more strongly.
            sum += m.baby ? t.baby.cattractiveness : t.cattractiveness;
            favourite = favourite || m.type == g.favouriteAnimal;
            animalTiles.insert({tileOf(m.x), tileOf(m.y)});
        }
        if (!any)
            continue;
        std::vector<std::pair<int, int>> candidates;
        // With view areas, only those that see a tile with an animal on it count, and an exhibit
        // with none is passed over. An area is drawn first and a tile within it second, so a large
        // area is no likelier than a small one.
        if (viewAreas) {
            std::vector<ViewArea> usable;
            for (ViewArea& a : viewAreas(e.id)) {
                if (a.tiles.empty())
                    continue;
                bool sees = false;
                for (const auto& s : a.seen)
                    sees = sees || animalTiles.count(s) > 0;
                if (sees)
                    usable.push_back(std::move(a));
            }
            if (usable.empty())
                continue;
            candidates = usable[size_t(uniformInt(random, 0, int(usable.size()) - 1))].tiles;
        } else {
            // A path tile that touches two tiles of the exhibit is listed twice and is twice as
            // likely to be drawn.
            for (const auto& [x, y] : e.tiles)
                for (const auto& s : kSides)
                    if (walkable(x + s[0], y + s[1]))
                        candidates.emplace_back(x + s[0], y + s[1]);
        }
        if (candidates.empty())
            continue;
        const auto [cx, cy] = candidates[size_t(uniformInt(random, 0, int(candidates.size()) - 1))];
        const int64_t dx = cx - gx, dy = cy - gy;
        const int64_t d2 = dx * dx + dy * dy;
        // The distance part grows with distance, from 0 at the spot to 99 once the squared
        // distance reaches 990. A favourite with a sum of 40 at squared distance 100 scores 500 +
        // 40 + 10 = 550.
        const int score = (favourite ? 500 : 0) + sum + 100 - int((1000 - std::min<int64_t>(d2, 990)) / 10);
        // Strictly greater, so the earlier exhibit wins a tie.
        if (double(score) > best) {
            best = score;
            bestId = e.id;
            outX = cx;
            outY = cy;
        }
    }
    return bestId;
}

int Guests::pickScenery(Guest& g, int& outX, int& outY) {
    if (!objects || !fences)
        return -1;
    const int gx = tileOf(g.x), gy = tileOf(g.y);
    std::vector<int32_t> recent;
    recentKinds(g, recent);
    const ObjectDigest& d = objectDigest();
    int winner = -1;
    int64_t best = -1;
    for (size_t i = 0; i < d.entries.size(); ++i) {
        const ObjectDigest::Entry& e = d.entries[i];
        const BuildingInfo& info = *d.kinds[size_t(e.kind)].info;
        // The binary search relies on recentKinds giving its list in sorted order.
        if (e.excluded || info.estheticWeight <= 0 || std::binary_search(recent.begin(), recent.end(), e.kind) ||
            !fences->insideZoo(e.tx, e.ty))
            continue;
        const int64_t dx = e.tx - gx, dy = e.ty - gy;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= 1000)
            continue;
        // Here nearer is better, unlike in pickExhibit. Weight 20 at squared distance 100 gives
        // (1200 - 100) / 200 = 5. The lowest possible score is 0, so starting best at -1 lets any
        // object that passed the tests win.
        const int64_t score = ((int64_t(info.estheticWeight) * 5 + 500) * 2 - d2) / 200;
        if (score > best) {
            best = score;
            winner = int(i);
        }
    }
    if (winner < 0)
        return -1;
    // The digest's entries and the object list share one index, so the two must stay in step.
    const PlacedObjects::Object& o = objects->objects[size_t(winner)];
    const BuildingInfo& info = buildingInfo(o.definitionPath());
    // Wraps a negative facing into 0 to 7, then drops the lowest bit to leave 0, 2, 4 or 6: -1
    // becomes 7 and then 6.
    const int turn = (o.facing % 8 + 8) % 8 & 6;
    // Two footprint units make one tile, rounded up: 3 units take 2 tiles. Width and height swap
    // when the object is turned sideways.
    int w = (std::clamp(info.footprintX, 1, 2 * WorldMap::maxSize) + 1) / 2;
    int h = (std::clamp(info.footprintY, 1, 2 * WorldMap::maxSize) + 1) / 2;
    if (turn == 2 || turn == 6)
        std::swap(w, h);
    const int left = int(std::floor(o.x - float(w) / 2)), top = int(std::floor(o.y - float(h) / 2));
    std::vector<std::pair<int, int>> candidates;
    // Walks the box one tile larger than the footprint on all sides and keeps its rim, corners
    // included.
    for (int y = top - 1; y <= top + h; ++y)
        for (int x = left - 1; x <= left + w; ++x) {
            const bool edge = x == left - 1 || x == left + w || y == top - 1 || y == top + h;
            if (!edge)
                continue;
            if (info.gawkOnlyFromFront) {
                const bool front = turn == 0   ? y == top - 1
                                   : turn == 2 ? x == left + w
                                   : turn == 4 ? y == top + h
                                               : x == left - 1;
                if (!front)
                    continue;
            }
            if (walkable(x, y))
                candidates.emplace_back(x, y);
        }
    // Only the winner is examined. If no path runs beside it, the answer is -1 and the next best
    // object is not tried.
    if (candidates.empty())
        return -1;
    const auto [cx, cy] = candidates[size_t(uniformInt(random, 0, int(candidates.size()) - 1))];
    outX = cx;
    outY = cy;
    return o.id;
}

// On true, decide has already run again and set the guest on its way out, so the caller must
// return at once. Setting leaving first sends that inner call into the leaving branch and stops it
// from coming back here. A chance of 0 never passes the roll, and 100 always does.
bool Guests::leaveWhenDone(Guest& g) {
    const Type& t = types[size_t(g.type)];
    const int roll = uniformInt(random, 0, 99);
    LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x4a6acc", "Seen everything: leaves? (cLeaveChanceDone)",
                   {{"roll", roll}, {"cLeaveChanceDone", t.leaveChanceDone}});
    if (roll >= t.leaveChanceDone)
        return false;
    think(g, 10238, "");
    g.leaving = true;
    decide(g);
    return true;
}

// The cases are tested in order of urgency, and the first that applies gives the guest a route or
// a stand and returns. What falls through them all ends in an exhibit or a walk about.
void Guests::decide(Guest& g) {
    LabTrace::Scope scope("src/Guests", __LINE__, "Guests::decide", "", "Decides where to go next");
    const Type* type = typeOf(g);
    if (!type)
        return;
    const Type& t = *type;
    // Must come before the eating cases, which are skipped for a guest that is leaving.
    if (g.attacked && !g.leaving) {
        LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x422498", "Attacked by a predator: leaving the zoo",
                       {});
        g.leaving = true;
    }
    if (g.eatStep == -2 && !g.leaving && g.carrying[0] != 0) {
        if (!walkAbout(g))
            stand(g, 0.067f);
        return;
    }
    // Step 0 becomes 1 for one idle spell. On the next call 1 matches neither eating case and is
    // reset to -1 below.
    if (g.eatStep == 0 && !g.leaving) {
        g.eatStep = 1;
        stand(g, playLength(g, "idle", 1));
        g.animation = "idle";
        return;
    }
    g.eatStep = -1;
    if (g.leaving) {
        g.tourGuide = -1;
        g.tourBonusGiven = false;
        LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x4a6889", "Leaving: off to the gate",
                       {{"happiness", g.happiness}, {"afraid", int(g.afraid)}, {"attacked", int(g.attacked)}});
        g.state = 3;
        if (g.afraid)
            think(g, 10247, "");
        const bool run = g.afraid || g.attacked;
        // With no route to the entrance, the guest is put at x -1000, off the map.
        if (!walkTo(g, entranceX, entranceY, run ? t.runSpeed : t.walkSpeed, run, -1))
            g.x = -1000;
        return;
    }
    // The flag was set when the puke animation began, so reaching this point means that stand is
    // over.
    if (g.sick) {
        g.sick = false;
        if (!g.sickDone)
            g.justDone = true;
        g.sickDone = false;
    }
    if (g.smellSick && g.building < 0) {
        const int roll = uniformInt(random, 0, 99);
        LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x5b0509", "Smell-sick: is it sick? (cSickChance)",
                       {{"roll", roll}, {"cSickChance", t.sickChance}});
        if (roll < t.sickChance && t.animations.count("puke")) {
            g.state = 1;
            g.exhibit = -1;
            g.scenery = -1;
            g.tourGuide = -1;
            g.tourBonusGiven = false;
            g.sick = true;
            stand(g, playLength(g, "puke", 2));
            g.animation = "puke";
            playSound(t.name + "_puke", 600);
            think(g, 10285, "");
            return;
        }
    }
    // The old scenery target is dropped before choosing, and set again only once a walk to a new
    // one has started.
    g.state = 1;
    g.scenery = -1;
    if (showChoice && showChoice(g))
        return;

    if (objects) {
        std::vector<int> attractions;
        int unseen = 0, scenery = 0;
        // Counts what is left to pick and returns the total. It is a lambda because it must run
        // again after the recent places are forgotten, which can change the counts.
        auto build = [&] {
            attractions.clear();
            std::vector<int32_t> recent;
            recentKinds(g, recent);
            const ObjectDigest& d = objectDigest();
            for (const int32_t i : d.fun)
                if (!std::binary_search(recent.begin(), recent.end(), d.entries[size_t(i)].kind))
                    attractions.push_back(i);
            unseen = 0;
            if (fences && animals)
                for (const Fences::Exhibit& e : fences->exhibits)
                    unseen += e.enclosed && !e.isShowTank && !visited(g, e.id) && animals->countIn(e.id) > 0;
            scenery = sceneryValue(g);
            return int(attractions.size()) + unseen + scenery;
        };
        int n = build();
        if (n < 1) {
            LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x43a6e4",
                           "Nothing left to pick: its visit count back to 0", {{"visits", g.visits}});
            g.visits = 0;
            if (!leaveWhenDone(g)) {
                g.exhibit = -1;
                wander(g);
            }
            return;
        }
        const int places = placesToSee();
        LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x4281be", "Places to visit against its visit count",
                       {{"places", places}, {"visits", g.visits}});
        // As many visits as there are places: the guest forgets where it has been and may leave.
        // If it stays, places it had seen can be picked again, hence the second build.
        if (g.visits >= places) {
            g.recentTiles.clear();
            g.visits = 0;
            if (leaveWhenDone(g))
                return;
            n = build();
        }
        if (n >= 1) {
            // One draw over three groups laid end to end. With 3 exhibits unseen, 2 attractions
            // and a scenery value of 4, c runs from 0 to 8: 0 to 2 is an exhibit, 3 and 4 an
            // attraction, 5 to 8 scenery. The exhibit case has no branch here and falls through to
            // pickExhibit.
            const int c = uniformInt(random, 0, n - 1);
            const int a = int(attractions.size());
            if (c >= unseen && c < unseen + a) {
                int pick = attractions[size_t(c - unseen)];
                // With this setting the draw still decides that it will be an attraction, but the
                // score decides which. It uses the distance part of pickExhibit, so a further one
                // wins, and the first in the list wins a tie.
                if (useAttractionAttractiveness) {
                    int bestScore = -1;
                    for (int index : attractions) {
                        const PlacedObjects::Object& o = objects->objects[size_t(index)];
                        const int64_t dx = tileOf(o.x) - tileOf(g.x), dy = tileOf(o.y) - tileOf(g.y);
                        const int score = 100 - int((1000 - std::min<int64_t>(dx * dx + dy * dy, 990)) / 10);
                        if (score > bestScore) {
                            bestScore = score;
                            pick = index;
                        }
                    }
                }
                LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x4282e1",
                               useAttractionAttractiveness ? "Picks the attraction scoring highest (the furthest)"
                                                           : "Picks an attraction it hasn't been to (the one drawn)",
                               {{"attraction", objects->objects[size_t(pick)].id},
                                {"index", pick},
                                {"attractions left", a},
                                {"exhibits unseen", unseen}});
                if (seekBuilding(g, "fun", 1000, true, pick))
                    return;
            } else if (c >= unseen + a) {
                int sx = 0, sy = 0;
                const int object = pickScenery(g, sx, sy);
                LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x42945f", "Picks scenery to look at",
                               {{"object", object}, {"scenery weight", scenery}, {"to x", sx}, {"to y", sy}});
                if (object >= 0 && walkTo(g, sx, sy, t.walkSpeed, false, -1)) {
                    g.scenery = object;
                    g.exhibit = -1;
                    return;
                }
            }
        }
    }

    int ex = 0, ey = 0;
    // Also reached when the attraction or scenery chosen above could not be walked to, so a failed
    // pick still gets an exhibit or a walk about.
    const int exhibit = pickExhibit(g, ex, ey);
    LabTrace::step("src/Guests", __LINE__, "Guests::decide", "0x428917",
                   "Picks an exhibit it hasn't seen (attractiveness, favourite, distance)",
                   {{"exhibit", exhibit}, {"visits", g.visits}, {"to x", ex}, {"to y", ey}});
    if (exhibit >= 0 && walkTo(g, ex, ey, t.walkSpeed, false, -1)) {
        g.exhibit = exhibit;
        return;
    }
    g.exhibit = -1;
    wander(g);
}

} // namespace kx1
