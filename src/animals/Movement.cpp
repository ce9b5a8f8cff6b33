// The animals' frame: the animation clock, the status-tick accumulator, crates, dust balls and chases, and
// the movement layer under them: route following with gait speeds, tank heights, fence crossings, walk-abouts
// and route planning through the shared route search.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

constexpr const char* kTraceFile = "src/Animals";
constexpr int kRouteLimit = 4000;
// The longest step one update takes: the clock's longest frame at its fastest speed. A frame time that is
// not a number, negative or longer counts as this much or nothing, so the tick loop stays bounded.
constexpr float kLongestStep = 5.0f;

bool isWaterTerrain(int terrain) {
    return terrain == 9 || terrain == 10;
}

// The word must stand whole, start the name before an underscore, or follow one, so "eat_hay"
// counts and "beaten" does not. update uses this to decide whether a finished animation consumes
// food.
bool isEating(const std::string& name) {
    return name == "eat" || name.rfind("eat_", 0) == 0 || name.find("_eat") != std::string::npos ||
           name.find("_feed") != std::string::npos || name == "feed" || name.rfind("feed_", 0) == 0;
}

int tileOf(float v) {
    // Floor rather than a plain cast, which rounds towards zero: -0.5 must give tile -1, not tile
    // 0.
    return static_cast<int>(std::floor(v));
}

// Whether the tile lies in a tank, from the fences' records.
int tankLevel(const FenceQueries& fences, int x, int y) {
    int id = fences.exhibitAt(x, y);
    if (id < 0)
        return -1;
    std::optional<FenceQueries::Exhibit> e = fences.exhibit(id);
    if (!e || !e->isTank || e->waterDepth <= 0)
        return -1;
    // Heights run at half the water depth, rounded down, so a depth of 5 gives level 2. A tank
    // without water has already returned -1 like dry land, which makes update skip its height
    // clamp.
    return e->waterDepth / 2;
}

} // namespace

// Turns the animal towards the point and returns the distance. Closer than 0.001 it keeps its old
// facing, since dividing by almost nothing would give a meaningless direction.
float Animals::face(Member& m, float x, float y) const {
    float dx = x - m.x, dy = y - m.y;
    float d = std::hypot(dx, dy);
    if (d > 0.001f) {
        m.facingX = dx / d;
        m.facingY = dy / d;
    }
    return d;
}

bool Animals::busy(const Member& m) const {
    if (m.crated || m.tranquilised || m.dying || m.id == held || m.caughtBy >= 0 || m.caughtPrey >= 0 ||
        m.building >= 0 || m.inside)
        return true;
    // An animal also counts as busy while staff are on their way to it, after an escape, without
    // an exhibit, or in a show tank.
    return !(m.staffComing < 0 && !m.escaped && m.exhibit >= 0 && m.showTank < 0);
}

// Animals still walking to the building have it set but are not inside yet, so they are not
// counted.
int Animals::shelterCount(int building) const {
    return static_cast<int>(std::count_if(members.begin(), members.end(),
                                          [&](const Member& m) { return m.inside && m.building == building; }));
}

bool Animals::buildingHasRoom(int building, const ObjectInfo& objectInfo, const Member& m) const {
    for (size_t slot = 0; slot < objectInfo.slots.size(); ++slot)
        if (hasRoom(building, objectInfo, static_cast<int>(slot), m))
            return true;
    return false;
}

// The exhibit is marked dirty before the erase, while the record can still be read. Erasing shifts
// the later members, so pointers and indices into the list go stale; that is why update carries
// out removals before its pass and not during it.
void Animals::remove(int id) {
    if (const Member* gone = member(id))
        markDirty(gone->exhibit);
    auto first = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.id == id; });
    if (first != members.end())
        members.erase(first);
    if (selected == id)
        selected = -1;
    if (followed == id)
        followed = -1;
    if (held == id)
        held = -1;
}

// A gait of 0 or more picks a rate from the type's table, with values above 2 treated as 2 and a
// separate table in water; a negative gait takes the given rate as it is. The rate is a
// percentage: update advances the animation by rate * dt / 100, so 150 over 0.1 seconds adds 0.15.
void Animals::setGait(Member& m, int gait, int rate) {
    const Type* type = typeOf(m);
    if (gait >= 0 && type) {
        size_t g = static_cast<size_t>(std::clamp(gait, 0, 2));
        bool water = (tankAt && tankAt(m.x, m.y) >= 0) || onWater(m);
        m.gaitRate = water ? type->animSpeedWater[g] : type->animSpeed[g];
    } else if (gait < 0) {
        m.gaitRate = rate;
    }
    // update applies the rate while the timed animation is the one being played, so it has to
    // follow the movement animation. A play time of -1 means no countdown to the gait word.
    m.timedAnimation = m.moveAnimation;
    m.movePlayTime = -1;
}

float Animals::tankTargetHeight(Member& m, const std::string& where) {
    const Type* type = typeOf(m);
    int tank = tankAt ? tankAt(m.x, m.y) : m.exhibit;
    int level = tankDepth && tank >= 0 ? tankDepth(tank) : 0;
    int lowest = type ? type->cdepth : 0;
    int nowH = std::max(static_cast<int>(std::trunc(m.height)), 0);
    // The present height is brought into range before a target is drawn from it: down to the water
    // level if above it, otherwise up to the type's lowest depth.
    nowH = nowH > level ? level : std::max(nowH, lowest);
    int result;
    // A surface type goes to the water level whatever target was asked for. With level 6, lowest 1
    // and a present height of 4, a dive picks 1 to 3, a rise 5 or 6, and an unnamed target 1 to 6.
    // Where there is no room to dive or rise, the present height is kept.
    if (where == "surface" || (type && type->csurface))
        result = level;
    else if (where == "dive")
        result = lowest >= nowH ? nowH : lowest + randomInt(0, nowH - lowest - 1);
    else if (where == "rise")
        result = nowH >= level ? nowH : level - randomInt(0, level - nowH - 1);
    else if (where == "level")
        result = nowH;
    else if (where == "floor")
        result = lowest;
    else
        result = lowest + 1 >= level ? nowH : lowest + randomInt(0, level - lowest);
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::tankTargetHeight", "0x43dc11", "Its height in the tank",
                       {{"name", m.name},
                        {"target", where.empty() ? std::string("anywhere") : where},
                        {"lowest (cDepth)", lowest},
                        {"water level", level},
                        {"now", nowH},
                        {"goes to", result}});
    return static_cast<float>(result);
}

// Gives the resting height for a type in a tank, or 0 when the type, tank or water level is
// unavailable or the type does not live under water.
float Animals::preferredDepth(int typeIndex, int tank) const {
    if (typeIndex < 0 || typeIndex >= static_cast<int>(types.size()) || tank < 0 || !tankWaterLevel)
        return 0;
    const Type& type = types[static_cast<size_t>(typeIndex)];
    if (!type.cunderwater)
        return 0;
    float s = std::max(tankWaterLevel(tank), 0.0f);
    if (type.csurface)
        return s;
    // The type's depth is held between two units below the surface and the surface itself. With
    // water at 6, a depth of 1 gives 4 and a depth of 5 gives 5; with water at 1, a depth of 3
    // gives 1.
    return std::max(std::min(static_cast<float>(std::max(type.cdepth, 0)), s), s - 2.0f);
}

// Plans over tiles, then turns the result into points that begin where the animal stands and end
// at the exact spot asked for. The member is changed only once a route is found, so after a
// failure its old route and animation are intact. Callers set moveAnimation beforehand, because it
// is copied here.
bool Animals::walkTo(Member& m, float x, float y, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    // Infinite or not-a-number coordinates must stop here, as converting them to a tile number is
    // undefined.
    if (!type || !std::isfinite(x) || !std::isfinite(y))
        return false;
    int sx = tileOf(m.x), sy = tileOf(m.y);
    int gx = tileOf(x), gy = tileOf(y);
    bool inShow = m.showTank >= 0;
    Pathfinder::CanEnter canEnter = [&](int tx, int ty) {
        // The tile under the animal is always allowed. Without this, one standing where staysIn
        // refuses it could never walk off.
        if (tx == sx && ty == sy)
            return true;
        if (staysIn(tx, ty, *type, m.exhibit, map, fences))
            return true;
        // A performer may also use the tiles of its show tank and its home tank, which lie outside
        // its exhibit.
        return inShow && (staysIn(tx, ty, *type, m.showTank, map, fences) ||
                          (m.homeTank >= 0 && staysIn(tx, ty, *type, m.homeTank, map, fences)));
    };
    bool amphibious = type->cunderwater && type->cswims && !type->conlyunderwater;
    Pathfinder::CanStep canStepFn = [&](int x0, int y0, int x1, int y1) {
        if (amphibious) {
            // A land join is tried before the ordinary step test, so an amphibious animal can pass
            // between the tank and the land level with its wall top.
            int tank = -1, land = -1;
            if (landJoin(fences, edgeBetween(x0, y0, x1, y1), map, tank, land))
                return true;
        }
        if (canStep(x0, y0, x1, y1, map, fences, type->cclimbscliffs))
            return true;
        // A performer passes through the portal between its show tank and a holding tank.
        int show = -1, holding = -1;
        return inShow && fences.showPortal(edgeBetween(x0, y0, x1, y1), &show, &holding) &&
               (show == m.showTank || holding == m.showTank);
    };
    Pathfinder::Route tiles;
    if (!Pathfinder::find(map.width, map.height, sx, sy, gx, gy, canEnter, canStepFn, tiles, kRouteLimit))
        return false;
    std::vector<Pathfinder::Point> points;
    points.push_back({m.x, m.y});
    // The first and last tiles are skipped because the exact start and goal stand in for them: a
    // route of five tiles adds the centres of the middle three. A route within one tile becomes a
    // straight line.
    for (size_t i = 1; i + 1 < tiles.size(); ++i)
        points.push_back({static_cast<float>(tiles[i].first) + 0.5f, static_cast<float>(tiles[i].second) + 0.5f});
    points.push_back({x, y});
    Pathfinder::smooth(points, canEnter, canStepFn);
    // The start was needed for smoothing but is no place to walk to, so followRoute begins with
    // the next point.
    points.erase(points.begin());
    m.route = std::move(points);
    m.routeIndex = 0;
    m.animation = m.moveAnimation;
    m.animMode = 1;
    m.animElapsed = 0;
    m.stepRunning = true;
    return true;
}

// Answers whether a route exists and hands back its tiles without touching the animal. Edges are
// judged by canStep alone, without walkTo's extra checks for land joins and show portals.
bool Animals::testRoute(int id, int goalX, int goalY, const WorldMap& map, const FenceQueries& fences,
                        Pathfinder::Route& tiles) const {
    const Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return false;
    int sx = tileOf(m->x), sy = tileOf(m->y);
    auto canEnter = [&](int tx, int ty) {
        return (tx == sx && ty == sy) || staysIn(tx, ty, *type, m->exhibit, map, fences);
    };
    auto canStepFn = [&](int x0, int y0, int x1, int y1) {
        return canStep(x0, y0, x1, y1, map, fences, type->cclimbscliffs);
    };
    return Pathfinder::find(map.width, map.height, sx, sy, goalX, goalY, canEnter, canStepFn, tiles, kRouteLimit);
}

// Gathers the fence edges this animal could get through, picks one at random and routes it there
// and one tile beyond. It returns false with nothing changed when the home is a tank, no edge
// gives way or the inside tile can't be reached.
bool Animals::breakOut(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type || m.exhibit < 0)
        return false;
    std::optional<FenceQueries::Exhibit> home = fences.exhibit(m.exhibit);
    if (!home || home->isTank)
        return false;
    bool climber = m.baby ? type->baby.cisclimber : type->cisclimber;
    bool jumper = m.baby ? type->baby.cisjumper : type->cisjumper;
    int bash = m.baby ? type->baby.cbashstrength : type->cbashstrength;
    struct Candidate {
        FenceEdge edge;
        int ix, iy, ox, oy;
    };
    std::vector<Candidate> candidates;
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            if (fences.exhibitAt(x, y) != m.exhibit)
                continue;
            for (const auto& step : kSteps) {
                int nx = x + step[0], ny = y + step[1];
                // The far tile must be on the map, in no exhibit and inside the zoo, so a
                // break-out never leads into a neighbouring exhibit or off the grounds.
                if (!map.tile(nx, ny) || fences.exhibitAt(nx, ny) >= 0 || !fences.insideZoo(nx, ny))
                    continue;
                FenceEdge edge = edgeBetween(x, y, nx, ny);
                // Candidates are edges, not tiles, so a corner tile with two weak sides is entered
                // twice and is twice as likely to be chosen.
                if (fences.passable(edge, climber, jumper, bash, type->ccrushesfences))
                    candidates.push_back({edge, x, y, nx, ny});
            }
        }
    if (candidates.empty())
        return false;
    const Candidate& c = candidates[static_cast<size_t>(randomInt(0, static_cast<int>(candidates.size()) - 1))];
    if (!walkTo(m, static_cast<float>(c.ix) + 0.5f, static_cast<float>(c.iy) + 0.5f, map, fences))
        return false;
    // The outside point is added after planning, since the route search keeps to tiles the animal
    // may stay in and would refuse this one. Its index is noted below so followRoute can tell the
    // crossing leg from the walk up to the fence.
    m.route.push_back({static_cast<float>(c.ox) + 0.5f, static_cast<float>(c.oy) + 0.5f});
    m.crossing = c.edge;
    m.crossInsideX = c.ix;
    m.crossInsideY = c.iy;
    m.crossingIndex = static_cast<int>(m.route.size()) - 1;
    std::optional<FenceQueries::Piece> piece = fences.at(c.edge);
    bool standing = piece && !piece->broken;
    m.breakOutAnimation.clear();
    bool climbs = false;
    if (standing) {
        // The edge is tested again with one ability at a time and no bashing strength, to learn
        // what gets the animal over. Jumping is tried first, so an animal able to do both jumps.
        if (jumper && fences.passable(c.edge, false, true, 0, 0))
            m.breakOutAnimation = "jump_high";
        else if (climber && fences.passable(c.edge, true, false, 0, 0)) {
            m.breakOutAnimation = "climb_up";
            climbs = true;
        }
    }
    // This flag decides whether the piece goes on the broken list once the animal is across. A
    // piece already broken or gone is not reported again, and a climbed one stays whole.
    m.crossingBreaks = standing && !climbs && bash >= 1;
    return true;
}

// Tries in turn a break-out, a tile in a requested direction, a tile on a ring round the animal
// and a direct neighbour, stopping at the first that yields a route. False means none did and the
// animal stays put.
bool Animals::walkSomewhere(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return false;
    auto target = [&](int tx, int ty) {
        // The spot lies between 0.15 and 0.85 of the tile on both axes, clear of its edges. The y
        // draw comes before the x draw; swapping them would change what a given random sequence
        // produces.
        float fy = randomFraction() * 0.7f + 0.15f;
        float fx = randomFraction() * 0.7f + 0.15f;
        return walkTo(m, static_cast<float>(tx) + fx, static_cast<float>(ty) + fy, map, fences);
    };
    int ax = tileOf(m.x), ay = tileOf(m.y);
    if (m.exhibit >= 0 && breakOut(m, map, fences))
        return true;
    std::vector<std::pair<int, int>> exhibitTiles;
    if (m.exhibit >= 0 && fences.exhibit(m.exhibit)) {
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (fences.exhibitAt(x, y) == m.exhibit)
                    exhibitTiles.push_back({x, y});
    }
    if (m.awayDirection >= 0) {
        int away = m.awayDirection;
        // The direction is used up whether or not a tile is found, so one request steers a single
        // walk-about.
        m.awayDirection = -1;
        std::vector<std::pair<int, int>> ahead;
        for (const auto& [x, y] : exhibitTiles) {
            int d = direction(x - ax, y - ay);
            if (d >= 0 && facingBetween(away, d))
                ahead.push_back({x, y});
        }
        // No tile that way: the walk-about goes on as without a direction.
        if (!ahead.empty()) {
            auto [tx, ty] = ahead[static_cast<size_t>(randomInt(0, static_cast<int>(ahead.size()) - 1))];
            if (staysIn(tx, ty, *type, m.exhibit, map, fences) && target(tx, ty))
                return true;
        }
    }
    // A home exhibit with no tiles on the map leaves nowhere to go. An animal without an exhibit
    // has an empty list too, but goes on to the ring.
    if (m.exhibit >= 0 && exhibitTiles.empty())
        return false;
    // True when the tile's wetness matches the animal's present state, not when the tile is wet.
    // It keeps a swimmer's walk-about in the water while it is in water, and on land while it is
    // on land.
    auto waterState = [&](int x, int y) {
        const WorldMap::Tile* tile = map.tile(x, y);
        bool water = (tile && isWaterTerrain(tile->terrain)) ||
                     (tankAt && tankAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) >= 0);
        return water == m.inWater;
    };
    int hw = 2 + randomInt(0, 4);
    int hh = 2 + randomInt(0, 4);
    std::vector<std::pair<int, int>> ring;
    for (int dy = -hh; dy <= hh; ++dy)
        for (int dx = -hw; dx <= hw; ++dx) {
            // Keeps just the rim of the rectangle. Both half sizes run from 2 to 6; with 2 and 3
            // the box holds 5 by 7 tiles, of which the inner 3 by 5 are skipped, leaving 20.
            if (std::abs(dx) != hw && std::abs(dy) != hh)
                continue;
            int x = ax + dx, y = ay + dy;
            if (!staysIn(x, y, *type, m.exhibit, map, fences))
                continue;
            if (type->cswims && !waterState(x, y))
                continue;
            ring.push_back({x, y});
        }
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::walkSomewhere", "0x43d948",
                       "Walk about: a tile on a ring round it, at random",
                       {{"half width", hw}, {"half height", hh}, {"tiles", static_cast<int>(ring.size())}});
    // One ring tile gets one attempt. If no route leads there, the neighbours below are tried
    // rather than another ring tile.
    if (!ring.empty()) {
        auto [tx, ty] = ring[static_cast<size_t>(randomInt(0, static_cast<int>(ring.size()) - 1))];
        if (target(tx, ty))
            return true;
    }
    static constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The starting entry is random and the loop does not wrap round: a start at 2 tries entries 2
    // and 3, then gives up.
    for (uint32_t i = random() >> 30; i < 4; ++i) {
        int x = ax + kNeighbours[i][0], y = ay + kNeighbours[i][1];
        if (!staysIn(x, y, *type, m.exhibit, map, fences) || (type->cswims && !waterState(x, y)) ||
            !canStep(ax, ay, x, y, map, fences, type->cclimbscliffs))
            continue;
        if (target(x, y))
            return true;
    }
    return false;
}

// Heads for a point just short of the prey, on the hunter's side. The chase ends by clearing the
// target when the prey no longer exists or no route leads to it.
void Animals::chase(Member& m, const WorldMap& map, const FenceQueries& fences) {
    Member* prey = m.target >= 0 ? member(m.target) : nullptr;
    if (!prey) {
        m.target = -1;
        return;
    }
    float dx = m.x - prey->x, dy = m.y - prey->y;
    float d = std::hypot(dx, dy);
    // Standing on the same spot gives no direction, so one along x is chosen instead of dividing
    // by zero.
    if (d < 0.001f) {
        dx = 1;
        dy = 0;
    } else {
        dx /= d;
        dy /= d;
    }
    // The two body radii plus a small gap keep the animals from overlapping. With radii of 0.5 the
    // reach is 1.12, so a hunter at x 0 chasing prey at x 10 aims for 8.88.
    float reach = bodyRadius(*prey) + bodyRadius(m) + 0.12f;
    float aimX = prey->x + dx * reach, aimY = prey->y + dy * reach;
    if (tankAt && tankAt(m.x, m.y) >= 0)
        m.targetHeight = prey->height;
    std::string anim;
    float speed = 0;
    moveStyle(m, "bchaseprey", anim, speed);
    // The old plan is dropped and the chase style set before walkTo, which copies the movement
    // animation into the one being played. The rate of 100 runs it at normal speed.
    m.plan.clear();
    m.moveAnimation = anim;
    m.moveSpeed = speed;
    m.gaitRate = 100;
    m.timedAnimation = m.moveAnimation;
    m.movePlayTime = -1;
    if (!walkTo(m, aimX, aimY, map, fences))
        m.target = -1;
}

void Animals::testFence(Member& m, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    int chance = m.baby ? type->baby.ctestfencechance : type->ctestfencechance;
    // A negative value means not yet set up, and is filled from the type's chance. Zero means used
    // up and is not refilled.
    if (m.fenceChanceLeft < 0 && chance > 0)
        m.fenceChanceLeft = chance;
    // From 4 the countdown holds back four calls and lets the fifth through, so the rest of the
    // test runs on one call in five.
    if (--m.fenceTestCountdown >= 0)
        return;
    m.fenceTestCountdown = 4;
    if (m.fenceChanceLeft <= 0 || chance <= 0 || m.exhibit < 0 || m.escaped || m.crated || m.tranquilised || m.dying ||
        m.sleeping || m.building >= 0 || m.target >= 0 || m.fleeingFrom >= 0 || m.caughtBy >= 0 || m.crossing.x >= 0 ||
        !set(m, "btestfence"))
        return;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::testFence", "0x438ebc", "Tests an electric fence");
    int roll = randomInt(0, 99);
    // The draw is from 0 to 99 against the type's full chance, so 30 succeeds for rolls 0 to 29.
    // The chance left merely gates whether the animal still tests at all.
    if (roll >= chance)
        return;
    static constexpr int kDirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr const char* kLetters[4] = {"N", "E", "S", "W"};
    int offset = std::max(type->ctestfenceoffset, 0);
    int ax = tileOf(m.x), ay = tileOf(m.y);
    for (int i = 0; i < 4; ++i) {
        // Looks offset tiles ahead, which must still be in the same exhibit, and tests the edge
        // just past that tile. From tile (5, 5) with offset 2, north means the edge between (5, 3)
        // and (5, 2). The first live fence in the order north, east, south, west is taken.
        int tx = ax + kDirs[i][0] * offset, ty = ay + kDirs[i][1] * offset;
        if (fences.exhibitAt(tx, ty) != m.exhibit)
            continue;
        FenceEdge edge = edgeBetween(tx, ty, tx + kDirs[i][0], ty + kDirs[i][1]);
        if (!fences.live(edge))
            continue;
        // The current walk and plan are dropped so that the queued fence test is what the animal
        // does next.
        m.plan.clear();
        m.route.clear();
        m.routeIndex = 0;
        m.stepRunning = false;
        face(m, m.x + static_cast<float>(kDirs[i][0]), m.y + static_cast<float>(kDirs[i][1]));
        queue(m, "btestfence");
        // The drop wears the habit out. With a chance of 30, a drop of 10 and a minimum of 15, the
        // first test leaves 20 and the second 10, which becomes 0 and ends the testing.
        m.fenceChanceLeft -= type->ctestfencechancedrop;
        if (m.fenceChanceLeft < type->cmintestfencechance)
            m.fenceChanceLeft = 0;
        float before = m.pending;
        m.pending += static_cast<float>(type->czaphappinesschange);
        if (LabTrace::enabled)
            LabTrace::step(kTraceFile, __LINE__, "Animals::testFence", "0x438ebc", "Zapped testing the fence",
                           {{"facing", std::string(kLetters[i])},
                            {"roll", roll},
                            {"cTestFenceChance", chance},
                            {"chance left", m.fenceChanceLeft},
                            {"cZapHappinessChange", type->czaphappinesschange},
                            {"pending", m.pending, before}});
        return;
    }
}

// Runs one frame for all the animals: queued removals first, then for each its animation clock,
// its one-second ticks and finally its movement. The special states are checked in order, and
// those that hold an animal in place skip the rest of its frame, so moving a block changes which
// state wins.
void Animals::update(float dt, double gameTime, WorldMap& map, const FenceQueries& fences) {
    // Written as a negation because a comparison with not-a-number is false; testing for dt <= 0
    // would let it through.
    if (!(dt > 0))
        dt = 0;
    dt = std::min(dt, kLongestStep);
    now = gameTime;
    // Bare pointers to the caller's objects are kept here, so they hold good only as long as those
    // objects live.
    worldMap = &map;
    fenceQueries = &fences;

    if (typeArtQueued.size() != types.size())
        typeArtQueued.resize(types.size(), false);
    for (const Member& m : members) {
        // A type's artwork is queued when its first animal turns up. The flag stops repeats per
        // type, and the set of paths stops them where types share a picture.
        if (m.type < 0 || m.type >= static_cast<int>(types.size()) || typeArtQueued[static_cast<size_t>(m.type)])
            continue;
        typeArtQueued[static_cast<size_t>(m.type)] = true;
        for (const auto& table : types[static_cast<size_t>(m.type)].animations)
            for (const auto& [action, path] : table)
                if (!loadedArt.count(path) && artQueued.insert(path).second)
                    artQueue.push_back(path);
    }

    std::vector<int> removals;
    // Swapping empties the waiting list before the removals run, so whatever this pass adds to it
    // is dealt with at the start of the next update.
    removals.swap(removeNext);
    for (int id : removals)
        remove(id);

    // Members may be added while the pass runs (never removed): walk by index.
    for (size_t i = 0; i < members.size(); ++i) {
        Member* mp = &members[i];
        LabTrace::Who who("animal", mp->id);
        const Type* type = typeOf(*mp);

        bool walking = mp->routeIndex < mp->route.size();
        // While a route is followed with the timed animation playing, its clock runs at the gait
        // rate; otherwise it follows real time.
        if (walking && !mp->timedAnimation.empty() && mp->timedAnimation == mp->animation) {
            float advance = static_cast<float>(mp->gaitRate) * dt / 100.0f;
            mp->animElapsed += advance;
            // When the play time runs out, the gait word becomes the animation for the rest of the
            // walk. All three names change together, or the rate would stop being applied.
            if (mp->movePlayTime >= 0) {
                mp->movePlayTime -= advance;
                if (mp->movePlayTime <= 0) {
                    mp->movePlayTime = -1;
                    mp->timedAnimation = mp->gaitWord;
                    mp->animation = mp->gaitWord;
                    mp->moveAnimation = mp->animation;
                    mp->animElapsed = 0;
                }
            }
        } else {
            mp->animElapsed += dt;
        }

        if (type && type->cunderwater && !mp->performing && !mp->crated) {
            int level = tankLevel(fences, tileOf(mp->x), tileOf(mp->y));
            if (level >= 0) {
                // The water level can change under an animal, so both the height and its target
                // are brought back into range each frame. Performers and crated animals are left
                // alone.
                mp->height = std::clamp(mp->height, 0.0f, static_cast<float>(level));
                mp->targetHeight = std::clamp(mp->targetHeight, 0.0f, static_cast<float>(level));
            }
        }

        for (ReactionMark& mark : mp->reactionMarks)
            mark.ms += dt * 1000.0f;
        std::erase_if(mp->reactionMarks, [](const ReactionMark& mark) { return mark.ms >= 1250.0f; });

        if (mp->id != held) {
            mp->tickTimer += dt * 1000.0f;
            // Leftover milliseconds carry over to the next frame. With the step capped at five
            // seconds, at most five ticks run here: 999 left over plus 5000 makes five, with 999
            // remaining.
            while (mp->tickTimer >= 1000.0f) {
                mp->tickTimer -= 1000.0f;
                tick(*mp, map, fences);
                mp = &members[i]; // the tick may add animals
            }
        }
        // Food is the reverse of hunger, and is refreshed before the held check so that it stays
        // current for an animal being carried.
        mp->food = std::clamp(100.0f - mp->hunger, 0.0f, 100.0f);
        if (mp->id == held)
            continue;
        Member& m = *mp;

        if (m.inside) {
            // A timed stay ends when its clock runs out. Without one, the animal leaves once its
            // plan is empty and no step is running.
            if (m.insideTime > 0) {
                m.insideTime -= dt;
                if (m.insideTime <= 0)
                    leaveBuilding(m);
                continue;
            }
            if (m.plan.empty() && !m.stepRunning)
                leaveBuilding(m);
        }

        if (m.crated) {
            int tx = tileOf(m.x), ty = tileOf(m.y);
            bool inExhibit = fences.exhibitAt(tx, ty) >= 0;
            // Counts unbroken time in a crate within an exhibit; standing outside one puts it back
            // to zero.
            m.crateTime = inExhibit ? m.crateTime + dt : 0;
            if (m.boxAnimTime > 0) {
                m.boxAnimTime -= dt;
                m.animElapsed += dt;
            }
            m.rattleTimer += dt;
            // Every two seconds a crate outside an exhibit has a one in five chance to rattle,
            // provided its art exists. Table 2 serves the young, 1 females and 0 the rest, with 0
            // also the fallback.
            while (m.rattleTimer >= 2) {
                m.rattleTimer -= 2;
                if (inExhibit || !type)
                    continue;
                bool hasBox = type->animations[m.baby     ? 2
                                               : m.female ? 1
                                                          : 0]
                                  .count("box_used") ||
                              type->animations[0].count("box_used");
                if (randomInt(0, 99) < 20 && hasBox) {
                    float length = animLength(m, "box_used");
                    m.animation = "box_used";
                    m.animMode = 0;
                    m.animElapsed = 0;
                    m.animDuration = length;
                    m.route.clear();
                    m.routeIndex = 0;
                    m.stepRunning = true;
                    m.boxAnimTime = length;
                    ++m.rattles;
                    playSound(m, "placesound");
                }
            }
            continue;
        }

        if (m.caughtBy >= 0) {
            // Caught prey stays frozen until the dust ball ends and it is removed. If its catcher
            // has vanished it is released, and moves again from the next frame.
            if (!member(m.caughtBy))
                m.caughtBy = -1;
            continue;
        }

        if (m.caughtPrey >= 0) {
            m.dustBallTime -= dt;
            if (m.dustBallTime <= 0) {
                if (LabTrace::enabled) {
                    const Member* prey = member(m.caughtPrey);
                    LabTrace::step(kTraceFile, __LINE__, "Animals::update", "0x588d47",
                                   "The dust ball's over: its prey is gone",
                                   {{"prey", prey ? prey->name : std::string("?")}});
                }
                // The prey is queued for removal rather than erased, since the loop is still
                // walking the list and m refers into it.
                removeNext.push_back(m.caughtPrey);
                m.caughtPrey = -1;
                m.plan.clear();
                m.stepRunning = false;
                if (set(m, "bcaughtprey"))
                    queue(m, "bcaughtprey");
                else if (set(m, "baftercaught"))
                    queue(m, "baftercaught");
            }
            continue;
        }

        // Contact is checked only for a hunter free to act, and not while an attack or defence
        // display is still in its plan.
        if (m.target >= 0 && !m.tranquilised && !m.dying && m.building < 0 && !m.inside && m.staffComing < 0 &&
            !m.escaped && m.exhibit >= 0 && m.showTank < 0 &&
            std::none_of(m.plan.begin(), m.plan.end(),
                         [](const PlanEntry& e) { return e.set == "bpreattack" || e.set == "bdefense"; })) {
            if (Member* prey = member(m.target)) {
                float ratio = overlap(m, m.x, m.y, levelAt(m, m.x, m.y, m.height), *prey, prey->x, prey->y,
                                      levelAt(*prey, prey->x, prey->y, prey->height));
                // A lower ratio means closer, and up to 1.08 counts as a catch. What follows
                // depends on the chase: play just ends, an egg is broken and eaten, and other prey
                // goes under a dust ball.
                if (ratio <= 1.08f) {
                    if (m.playChase) {
                        m.target = -1;
                        m.playChase = false;
                    } else if (prey->egg) {
                        prey->eggBreaking = true;
                        prey->hatchIn = 15;
                        prey->plan.clear();
                        prey->stepRunning = false;
                        queue(*prey, "beatenegg");
                        if (LabTrace::enabled)
                            LabTrace::step(kTraceFile, __LINE__, "Animals::update", "0x4a6043", "Eats an egg",
                                           {{"egg", prey->name}});
                        m.target = -1;
                        m.route.clear();
                        m.routeIndex = 0;
                        m.plan.clear();
                        m.stepRunning = false;
                        queue(m, "bcaughtegg");
                    } else {
                        catchPrey(m, *prey);
                        continue;
                    }
                }
            }
        }

        if (m.eatenGuest >= 0) {
            // The hidden animal waits as long as the callback says the guest is still held. When
            // it no longer does, or no callback is set, the animal reappears and goes on with its
            // frame.
            if (guestHeld && guestHeld(m.eatenGuest, m.id))
                continue;
            m.eatenGuest = -1;
            m.hidden = false;
        }

        if (m.chasedGuest >= 0 && guestPosition && !m.tranquilised) {
            float gx = 0, gy = 0;
            if (guestPosition(m.chasedGuest, gx, gy) && std::hypot(gx - m.x, gy - m.y) < 0.6f) {
                if (LabTrace::enabled)
                    LabTrace::step(kTraceFile, __LINE__, "Animals::update", "0x4a6043", "Catches a guest",
                                   {{"guest", m.chasedGuest}});
                int guest = m.chasedGuest;
                // The animal is put into its waiting state before the callback runs, so the
                // callback receives it already hidden and with the chase over.
                m.eatenGuest = guest;
                m.chasedGuest = -1;
                m.plan.clear();
                play(m, "stand", 1, 3600.0f);
                m.hidden = true;
                if (catchGuest)
                    catchGuest(guest, m);
                continue;
            }
        }

        if (m.tranquilised) {
            // The current animation is allowed to finish first. Checking the two sleeping names
            // keeps the long pose from being started again once it is on.
            if (m.animElapsed >= m.animDuration && m.animation != "sleep" && m.animation != "lie_idle") {
                bool hasSleep = type && (type->animations[m.baby     ? 2
                                                          : m.female ? 1
                                                                     : 0]
                                             .count("sleep") ||
                                         type->animations[0].count("sleep"));
                play(m, hasSleep ? "sleep" : "lie_idle", 1, 3600.0f);
            }
            continue;
        }

        // Tests the position reached last frame, before this frame's movement.
        if (m.crossing.x >= 0)
            crossedFence(m);
        walkStep(m, dt, map, fences);
        if (m.routeIndex < m.route.size())
            followRoute(m, dt);
        else if (!(m.stepRunning && m.animElapsed < m.animDuration)) {
            // Food is consumed when an eating animation ends, not when it starts, so one cut short
            // by a cleared step gives nothing.
            if (m.stepRunning && isEating(m.animation))
                consumeFood(m);
            m.stepRunning = false;
            nextStep(m, map, fences);
        }
    }
}

// Compares which side of the edge line the inside tile and the present tile lie on. For a side 0
// edge at x 5 with inside tile 5, standing on tile 4 means it is across. An x of -1 then marks
// that no crossing is under way, which stops the piece being reported twice.
void Animals::crossedFence(Member& m) {
    int tx = tileOf(m.x), ty = tileOf(m.y);
    bool crossed = m.crossing.side == 1 ? (m.crossInsideY < m.crossing.y) != (ty < m.crossing.y)
                                        : (m.crossInsideX < m.crossing.x) != (tx < m.crossing.x);
    if (!crossed)
        return;
    if (m.crossingBreaks)
        brokenFences.push_back(m.crossing);
    m.crossing = FenceEdge{0, -1, -1};
    m.crossingBreaks = false;
}

// Puts the prey under the hunter and freezes both through caughtBy and caughtPrey, which update
// checks before any movement. The prey stays in the list until the ball is over, so its id can
// still be looked up.
void Animals::catchPrey(Member& m, Member& prey) {
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::update", "0x4a6043", "Catches its prey: under a dust ball",
                       {{"prey", prey.name}, {"chased for (s)", static_cast<float>(now - m.chaseTime)}});
    prey.caughtBy = m.id;
    prey.x = m.x;
    prey.y = m.y;
    prey.route.clear();
    prey.routeIndex = 0;
    prey.plan.clear();
    prey.target = -1;
    prey.fleeingFrom = -1;
    play(prey, "stand", 1, 3600.0f);
    m.target = -1;
    m.caughtPrey = prey.id;
    m.plan.clear();
    std::string ball = ballAnimation(m);
    play(m, ball, 1, 0);
    // The ball lasts as long as its art, but at least one second, so very short art still shows
    // one.
    float length = std::max(animLength(m, ball), 1.0f);
    m.animDuration = length;
    m.dustBallTime = length;
    playSound(m, "dustball");
}

std::string Animals::ballAnimation(const Member& m) const {
    std::string name;
    int tank = tankAt ? tankAt(m.x, m.y) : -1;
    if (tank >= 0)
        name = tankWaterLevel && submerged(m) ? "submergedball" : "surfaceball";
    else
        name = onWater(m) ? "waterball" : "dustball";
    const Type* type = typeOf(m);
    // A water ball without art in either the animal's own table or table 0 falls back to the plain
    // dust ball.
    if (name != "dustball" && !(type && (type->animations[m.baby     ? 2
                                                          : m.female ? 1
                                                                     : 0]
                                             .count(name) ||
                                         type->animations[0].count(name))))
        name = "dustball";
    return name;
}

// Moves the animal towards one route point; update calls it only while a point remains. Reaching
// the point uses up the frame, and any distance left over is not carried to the next one.
void Animals::followRoute(Member& m, float dt) {
    const Type* type = typeOf(m);
    Pathfinder::Point p = m.route[m.routeIndex];
    float d = std::hypot(p.x - m.x, p.y - m.y);
    if (static_cast<int>(m.routeIndex) == m.crossingIndex && !m.breakOutAnimation.empty() && m.crossing.x >= 0) {
        Animation* art = animation(m, m.breakOutAnimation, false);
        // The crossing speed is set so the leg lasts one play of the art: ten frames of 100 ms
        // take one second, so a distance of 1.5 gives speed 1.5. One second stands in when there
        // is no art, and the speed never falls below 0.2.
        float g = 1;
        if (art && art->frameTime > 0 && art->maxFrames >= 1)
            g = static_cast<float>(art->frameTime) * static_cast<float>(art->maxFrames) / 1000.0f;
        m.animation = m.breakOutAnimation;
        m.animMode = 1;
        m.animElapsed = 0;
        m.moveSpeed = std::max(d / g, 0.2f);
        // Clearing the name makes this setup run once per crossing; otherwise the animation would
        // restart each frame.
        m.breakOutAnimation.clear();
    }
    bool swimmer = type && type->cswims && type->cunderwater && !type->conlyunderwater;
    int w = swimmer && tankAt ? tankAt(m.x, m.y) : -1;
    if (swimmer && tankAt && w >= 0 && !m.inWater) {
        const Pathfinder::Point& last = m.route.back();
        // A route ending outside the tank first brings the animal up to the top. It rises at two
        // units a second and returns without moving forward until it is there, so three units take
        // a second and a half.
        if (tankAt(last.x, last.y) < 0) {
            m.targetHeight = tankDepth ? static_cast<float>(tankDepth(w)) : 0.0f;
            float diff = m.targetHeight - m.height;
            float most = 2 * dt;
            m.height += std::clamp(diff, -most, most);
            if (std::fabs(m.targetHeight - m.height) > 0.001f)
                return;
        }
    }
    float step = dt * m.moveSpeed;
    if (d > 0.0001f) {
        m.facingX = (p.x - m.x) / d;
        m.facingY = (p.y - m.y) / d;
    }
    if (m.height != m.targetHeight) {
        // Height closes by the same share as the distance, so both arrive together: a step of 0.5
        // with 2 to go covers a quarter of the height left. At the point itself it takes the full
        // change.
        float f = d > 0 ? std::min(step / d, 1.0f) : 1.0f;
        m.height += (m.targetHeight - m.height) * f;
    }
    if (d <= step) {
        m.x = p.x;
        m.y = p.y;
        // Past the fence, the animal drops its crossing animation and carries on at its fast
        // speed.
        if (static_cast<int>(m.routeIndex) == m.crossingIndex) {
            m.crossingIndex = -1;
            m.animation = m.moveAnimation;
            m.moveSpeed = type ? (m.baby ? type->baby.fastSpeed : type->fastSpeed) : m.moveSpeed;
        }
        ++m.routeIndex;
    } else {
        m.x += (p.x - m.x) / d * step;
        m.y += (p.y - m.y) / d * step;
    }
    if (swimmer && tankAt) {
        int after = tankAt(m.x, m.y);
        // Comparing the tank before and after the move catches the moment of passing the wall:
        // going in places the animal at the top of the water, coming out puts it at height zero.
        if (w < 0 && after >= 0) {
            float level = tankDepth ? static_cast<float>(tankDepth(after)) : 0.0f;
            m.height = level;
            m.targetHeight = level;
        } else if (w >= 0 && after < 0) {
            m.height = 0;
            m.targetHeight = 0;
        }
    }
    int tx = tileOf(m.x), ty = tileOf(m.y);
    if (tx != m.lastTileX || ty != m.lastTileY) {
        // The first tile recorded is not an entry, so an animal does not wreck what stands where
        // it begins.
        bool known = m.lastTileX >= 0;
        m.lastTileX = tx;
        m.lastTileY = ty;
        if (known && m.rampaging && m.crossing.x < 0 && rubbleAt) {
            int hit = rubbleAt(tx, ty, m);
            if (hit > 0 && LabTrace::enabled)
                LabTrace::step(kTraceFile, __LINE__, "Animals::update", "0x437572",
                               "Rampages onto a tile: what stands there is rubble",
                               {{"tile x", tx}, {"tile y", ty}, {"objects", hit}});
        }
    }
    if (m.routeIndex >= m.route.size()) {
        m.route.clear();
        m.routeIndex = 0;
        m.stepRunning = false;
        if (m.building >= 0 && !m.inside)
            enterBuilding(m);
        // The outside point can be reached in this very frame, before crossedFence has looked at
        // the new position. Finishing the crossing here as well covers that, and whichever comes
        // first clears it, so the piece is listed once.
        if (m.crossing.x >= 0) {
            if (m.crossingBreaks)
                brokenFences.push_back(m.crossing);
            m.crossing = FenceEdge{0, -1, -1};
            m.crossingBreaks = false;
        }
    }
}

} // namespace kx1
