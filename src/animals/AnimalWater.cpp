// The status tick's moves: into and out of the water of the exhibit, to a drinking place, after prey or a
// playmate, away from a hunter, and a loose man-eater's run at a guest.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Each tick function spends countdowns held on the member, gathers candidates from its exhibit or
// from callbacks, and turns a choice into a route through walkTo, queued behaviour sets or an id
// to pursue. waterTick moves an animal between land, water and tank, and may set a playmate as
// target with playChase on. huntTick carries that target further, since play and real prey share
// the field and differ by that flag, and it puts running from a hunter ahead of seeking prey.
// guestHuntTick takes escaped animals, which the other two turn away. Ids rather than pointers are
// kept between ticks, so they are looked up again before use.
constexpr const char* kTraceFile = "src/Animals";

// Floors rather than truncates, so coordinates below zero land in the right tile: -0.5 gives -1,
// where a plain cast would give 0.
int tileOf(float v) {
    return static_cast<int>(std::floor(v));
}

// Both kinds count as water when tiles are sorted and when a dry side is sought, but the drinking
// search in waterTick accepts terrain 9 only.
bool isWaterTerrain(int terrain) {
    return terrain == 9 || terrain == 10;
}

// Left without the square root, so limits compared with it must be squared too: 49 stands for 7
// tiles, 9 for 3.
float squaredDistance(const Animals::Member& a, const Animals::Member& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Tests a square, not a circle: with reach 5 an animal at offset (5, 5) is within, though it is
// about 7.07 tiles away.
bool withinBoth(const Animals::Member& a, const Animals::Member& b, float reach) {
    return std::fabs(a.x - b.x) <= reach && std::fabs(a.y - b.y) <= reach;
}

bool planHolds(const Animals::Member& m, const char* set) {
    return std::any_of(m.plan.begin(), m.plan.end(), [&](const Animals::PlanEntry& e) { return e.set == set; });
}

} // namespace

// Looks through the whole plan, so a fight step still waiting behind others counts as well.
// huntTick relies on this to leave a fighting animal's plan alone.
bool Animals::inFight(const Member& m) const {
    return planHolds(m, "bpreattack") || planHolds(m, "bdefense");
}

// Tries tiles straight away from the threat and 45 degrees to either side, from 9 tiles out down
// to 1, and takes the first that staysIn allows and walkTo can reach. The plan is cleared before
// walkTo is tried, so a false result can still leave the animal with an empty plan and the running
// gait set.
bool Animals::flee(Member& m, const Member& threat, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return false;
    double dx = m.x - threat.x, dy = m.y - threat.y;
    // When the two stand almost on the same spot there is no direction to run from, so a random
    // angle over the full circle is used.
    double a =
        std::fabs(dx) + std::fabs(dy) < 0.01 ? static_cast<double>(randomFraction()) * 6.2832 : std::atan2(dy, dx);
    int sx = tileOf(m.x), sy = tileOf(m.y);
    std::string gait;
    float speed = 0;
    moveStyle(m, "brunfrompredator", gait, speed);
    for (int d = 9; d >= 1; --d)
        for (double offset : {0.0, 0.7854, -0.7854}) {
            double b = a + offset;
            // Stretches the step so that the longer axis covers exactly d tiles, which puts the
            // goals on a square ring. At 45 degrees with d = 9, s is about 12.73 and the goal lies
            // 9 tiles off on both axes.
            double s = d / std::max(std::fabs(std::sin(b)), std::fabs(std::cos(b)));
            int tx = sx + static_cast<int>(std::lround(std::cos(b) * s));
            int ty = sy + static_cast<int>(std::lround(std::sin(b) * s));
            if (!staysIn(tx, ty, *type, m.exhibit, map, fences))
                continue;
            m.plan.clear();
            m.moveAnimation = gait;
            m.moveSpeed = speed;
            bool water = (tankAt && tankAt(m.x, m.y) >= 0) || onWater(m);
            m.gaitRate = water ? type->animSpeedWater[2] : type->animSpeed[2];
            m.timedAnimation = m.moveAnimation;
            m.movePlayTime = -1;
            if (walkTo(m, static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f, map, fences))
                return true;
        }
    return false;
}

void Animals::waterTick(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    // A negative countdown means not started. The random start spreads the animals out, so they
    // don't all search their exhibits in the same tick.
    if (m.waterMoveCountdown < 0)
        m.waterMoveCountdown = randomInt(0, 39);
    if (m.drinkCountdown < 0)
        m.drinkCountdown = randomInt(0, 29);
    // Counted before the state checks below, so a move that falls due while the animal sleeps or
    // is crated is lost and the next comes 39 ticks later.
    bool moveDue = --m.waterMoveCountdown <= 0;
    if (moveDue)
        m.waterMoveCountdown = 39;
    bool drinkDue = --m.drinkCountdown <= 0;
    if (drinkDue)
        m.drinkCountdown = 29;
    if (m.exhibit < 0 || m.escaped || m.crated || m.dying || m.sleeping || m.building >= 0 || m.buildingGoal >= 0 ||
        m.inside || m.showTank >= 0)
        return;

    bool inTank = tankAt && tankAt(m.x, m.y) >= 0;
    bool inWaterTile = onWater(m);
    if (moveDue) {
        std::set<int> group{m.exhibit};
        // Species that use tanks but can also leave them may pick a tile in a joined exhibit,
        // others only in their own.
        if (type->cunderwater && !type->conlyunderwater) {
            std::set<int> joined = joinedExhibits(fences, m.exhibit, map);
            group.insert(joined.begin(), joined.end());
        }
        std::vector<std::pair<int, int>> tanks, water, land;
        for (int e : group)
            for (const auto& [tx, ty] : fences.tilesOf(e)) {
                const WorldMap::Tile* tile = map.tile(tx, ty);
                // The tank test comes first, so a tank tile is never listed as water or land,
                // whatever its terrain.
                if (tankAt && tankAt(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f) >= 0)
                    tanks.push_back({tx, ty});
                else if (tile && isWaterTerrain(tile->terrain))
                    water.push_back({tx, ty});
                else
                    land.push_back({tx, ty});
            }
        const std::vector<std::pair<int, int>>* chosen = nullptr;
        // From dry ground the tank is rolled for first, and a failed roll or too few tiles falls
        // through to open water with a roll of its own. A chance of 30 passes on 0 to 29, so 30
        // times in 100. The tile count must exceed the needed number: with 4 needed, 4 tiles are
        // too few and 5 will do.
        if (!inTank && !inWaterTile) {
            if (type->cunderwater && randomInt(0, 99) < type->centertankchance &&
                static_cast<int>(tanks.size()) > type->cunderwaterneeded)
                chosen = &tanks;
            else if (type->cswims && randomInt(0, 99) < type->centerwaterchance &&
                     static_cast<int>(water.size()) > type->cwaterneeded)
                chosen = &water;
        } else if (!type->conlyunderwater && randomInt(0, 99) < type->centerlandchance &&
                   static_cast<int>(land.size()) > type->clandneeded) {
            chosen = &land;
        }
        // A needed count below zero would let an empty list be chosen, and the random index must
        // not be drawn from one.
        if (chosen && !chosen->empty()) {
            auto [tx, ty] = (*chosen)[static_cast<size_t>(randomInt(0, static_cast<int>(chosen->size()) - 1))];
            float cx = static_cast<float>(tx) + 0.5f, cy = static_cast<float>(ty) + 0.5f;
            bool was = m.inWater;
            // Set to the state at the destination before walkTo is called, and put back if no
            // route is found. Until the route ends the flag therefore tells where the animal is
            // going, not where it stands.
            m.inWater = chosen != &land;
            m.plan.clear();
            m.moveAnimation = "walk";
            m.moveSpeed = m.baby ? type->baby.slowSpeed : type->slowSpeed;
            // An animal already in a tank uses that tank, even when it is leaving for land;
            // otherwise the tank at the goal counts. Without the tankDepth callback the height is
            // half the exhibit's water depth, so 6 gives 3.
            int tank = inTank ? tankAt(m.x, m.y) : tankAt ? tankAt(cx, cy) : -1;
            if (tank >= 0) {
                std::optional<FenceQueries::Exhibit> record = fences.exhibit(tank);
                int depth = tankDepth ? tankDepth(tank) : record ? record->waterDepth / 2 : 0;
                m.targetHeight = static_cast<float>(depth);
            }
            if (!walkTo(m, cx, cy, map, fences))
                m.inWater = was;
        } else if (m.routeIndex >= m.route.size()) {
            // With no move chosen and no route left, the flag is matched again to the tile the
            // animal stands on. During a route it must stay, as it describes the goal.
            m.inWater = inTank || inWaterTile;
        }
    }

    if (!drinkDue || m.hunger >= static_cast<float>(type->chungerthreshold))
        return;
    const std::vector<size_t>& here = inExhibit(m.exhibit);
    bool company = std::any_of(here.begin(), here.end(), [&](size_t i) {
        const Member& o = members[i];
        return o.id != m.id && o.type == m.type && o.exhibit == m.exhibit;
    });
    int chaseChance = m.baby ? type->baby.cchaseanimalchance : type->cchaseanimalchance;
    // Drinking and play share one draw, weighted by their chances. With 30 for drinking and 20 for
    // play, r runs from 1 to 50: up to 30 means drink, 31 to 50 means play. Without another of its
    // type in the exhibit the play share is zero. The sum must be positive before the draw.
    int e = (company ? chaseChance : 0) + type->cdrinkwaterchance;
    if (e <= 0 || m.target >= 0 || m.fleeingFrom >= 0)
        return;
    int r = randomInt(1, e);
    if (r > type->cdrinkwaterchance) {
        // A baby whose draw falls in the play share does nothing this time; it doesn't go on to
        // drink.
        if (m.baby)
            return;
        const Member* best = nullptr;
        for (size_t i : here)
            if (const Member& o = members[i]; o.id != m.id && o.type == m.type && o.exhibit == m.exhibit && !o.baby &&
                                              withinBoth(m, o, 5) && !busy(o) &&
                                              (!best || squaredDistance(m, o) < squaredDistance(m, *best)))
                best = &o;
        // Only the target is set here; huntTick does the running and ends the game once more than
        // 10 units of now have passed since chaseTime.
        if (best) {
            m.target = best->id;
            m.playChase = true;
            m.chaseTime = now;
        }
        return;
    }
    if (type->cdrinkwaterchance <= 0 || inWaterTile || m.inWater)
        return;
    // The nearest fresh water of the exhibit, then the side of it nearest the animal where it may stand.
    bool found = false;
    int wx = 0, wy = 0;
    float best = 0;
    for (const auto& [tx, ty] : fences.tilesOf(m.exhibit)) {
        const WorldMap::Tile* tile = map.tile(tx, ty);
        if (!tile || tile->terrain != 9)
            continue;
        float d = std::hypot(static_cast<float>(tx) + 0.5f - m.x, static_cast<float>(ty) + 0.5f - m.y);
        if (!found || d < best) {
            found = true;
            best = d;
            wx = tx;
            wy = ty;
        }
    }
    if (!found)
        return;
    static constexpr int kSides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    bool approach = false;
    float ax = 0, ay = 0;
    best = 0;
    for (const auto& side : kSides) {
        int nx = wx + side[0], ny = wy + side[1];
        const WorldMap::Tile* tile = map.tile(nx, ny);
        // The side must be dry ground where the animal may stay, so it drinks from the edge and
        // isn't sent into the water.
        if (!tile || isWaterTerrain(tile->terrain) || !staysIn(nx, ny, *type, m.exhibit, map, fences))
            continue;
        float cx = static_cast<float>(nx) + 0.5f, cy = static_cast<float>(ny) + 0.5f;
        float d = std::hypot(cx - m.x, cy - m.y);
        if (!approach || d < best) {
            approach = true;
            best = d;
            // Moves the stop from the tile's centre 0.4 towards the water. For water at (10, 5)
            // and the side (10, 4), the centre (10.5, 4.5) becomes (10.5, 4.9), just short of the
            // shared edge at 5.
            ax = cx + 0.4f * static_cast<float>(wx - nx);
            ay = cy + 0.4f * static_cast<float>(wy - ny);
        }
    }
    const BehaviourSet* drink = set(m, "bfindotherfood");
    // Checked before anything is cleared, so an animal that can't drink keeps its present plan and
    // route.
    if (!approach || !drink)
        return;
    m.plan.clear();
    m.route.clear();
    m.routeIndex = 0;
    m.foodPile = -1;
    m.drinkX = static_cast<float>(wx) + 0.5f;
    m.drinkY = static_cast<float>(wy) + 0.5f;
    m.approachX = ax;
    m.approachY = ay;
    // The set may already name "beat" in a command's arguments. It is queued separately, ahead of
    // the drinking set, only when it doesn't and the animal has such a set.
    bool namesBeat = std::any_of(drink->begin(), drink->end(), [](const Command& c) {
        return std::find(c.args.begin(), c.args.end(), "beat") != c.args.end();
    });
    if (!namesBeat && set(m, "beat"))
        queue(m, "beat");
    queue(m, "bfindotherfood");
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::waterTick", "0x4a0c55", "Going to drink water",
                       {{"x", m.drinkX}, {"y", m.drinkY}});
}

// Runs a search for hunters and prey every second tick, while the fleeing and chasing below it go
// on in each tick. An animal that isn't able to take part loses both its target and its hunter at
// once.
void Animals::huntTick(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    bool able = !m.crated && !m.tranquilised && !m.dying && m.id != held && m.caughtBy < 0 && m.caughtPrey < 0 &&
                m.building < 0 && !m.inside && m.staffComing < 0 && m.exhibit >= 0 && !m.escaped && m.showTank < 0;
    if (!able) {
        m.target = -1;
        m.fleeingFrom = -1;
        return;
    }
    bool tracing = LabTrace::enabled;
    if (--m.huntCountdown <= 0) {
        m.huntCountdown = 2;
        if (m.sleeping || inFight(m)) {
            m.fleeingFrom = -1;
        } else {
            const Member* hunter = nullptr;
            // Whoever has this animal as target counts, a playmate at tag included, so the chased
            // one runs in play too. The distance must be under 7 tiles, measured as a circle, and
            // the nearest wins.
            for (size_t i : inExhibit(m.exhibit))
                if (const Member& o = members[i]; o.id != m.id && o.exhibit == m.exhibit && !busy(o) &&
                                                  (o.target == m.id || hunts(o, m)) && squaredDistance(m, o) < 49 &&
                                                  (!hunter || squaredDistance(m, o) < squaredDistance(m, *hunter)))
                    hunter = &o;
            if (hunter) {
                // A run from the same hunter that still has route left is allowed to finish;
                // planning it anew at each search would keep replacing the route.
                bool running = m.fleeingFrom == hunter->id && m.routeIndex < m.route.size();
                if (!running) {
                    if (tracing)
                        LabTrace::step(
                            kTraceFile, __LINE__, "Animals::tick", "0x438514",
                            "A hunter's near: runs from it (within 7)",
                            {{"hunter", hunter->name}, {"distance", std::sqrt(squaredDistance(m, *hunter))}});
                    m.target = -1;
                    m.fleeingFrom = hunter->id;
                    const Member threat = *hunter;
                    flee(m, threat, map, fences);
                }
            } else {
                bool listsPrey = !type->prey[m.female ? 1 : 0].empty();
                // Prey is sought only when no hunter is near. A game of tag may be dropped for
                // real prey, but a hunt already under way isn't swapped for a nearer animal.
                if (!m.baby && !occupied(m) && (m.target < 0 || m.playChase) && (listsPrey || type->ceatseggs)) {
                    const Member* prey = nullptr;
                    for (size_t i : inExhibit(m.exhibit)) {
                        const Member& o = members[i];
                        if (o.exhibit != m.exhibit || !withinBoth(m, o, 5) || !hunts(m, o) || o.crated || o.dying ||
                            o.id == held || o.caughtBy >= 0 || o.staffComing >= 0)
                            continue;
                        // Looks at the last plan entry alone: prey that ends its plan caught or
                        // defending itself is passed over.
                        if (!o.plan.empty() && (o.plan.back().set == "bcaughtby" || o.plan.back().set == "bdefense"))
                            continue;
                        if (!prey || squaredDistance(m, o) < squaredDistance(m, *prey))
                            prey = &o;
                    }
                    if (prey) {
                        // New prey restarts the clock and allows a fresh stand-off. If the
                        // playmate itself turns out to be prey, both stay as they were and only
                        // playChase changes, which lifts the time limit on the chase.
                        if (m.target != prey->id) {
                            m.chaseTime = now;
                            m.standOffDone = false;
                        }
                        m.target = prey->id;
                        m.playChase = false;
                        if (tracing)
                            LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x438514",
                                           "Goes after prey it lists (cPrey, within 5: cPreyRadius)",
                                           {{"prey", prey->name},
                                            {"distance", std::sqrt(squaredDistance(m, *prey))},
                                            {"at play (tag)", 0}});
                    }
                }
            }
        }
    }

    // Outside the search as well, a run that has come to its end is renewed from the hunter's
    // present position. If the hunter's id no longer finds a member, the flight is over.
    if (m.fleeingFrom >= 0 && m.routeIndex >= m.route.size() && !inFight(m)) {
        if (const Member* hunter = member(m.fleeingFrom)) {
            const Member threat = *hunter;
            flee(m, threat, map, fences);
        } else {
            m.fleeingFrom = -1;
        }
    }
    if (m.target < 0)
        return;
    Member* prey = member(m.target);
    // The prey may have changed since it was chosen, so its state is tested again each tick. The
    // time limit binds play alone: begun at 100, a game goes on at 110 and stops at 111.
    if (!prey || prey->crated || prey->exhibit != m.exhibit || prey->caughtBy >= 0 ||
        (m.playChase && now - m.chaseTime > 10)) {
        m.target = -1;
        m.playChase = false;
        return;
    }
    if (inFight(m))
        return;
    // Within 3 tiles, real prey may lead to a stand-off instead of more running. standOffDone
    // keeps it from being repeated against the same prey; play never comes here.
    if (!m.playChase && !m.standOffDone && squaredDistance(m, *prey) <= 9 && bothPreattack(m, *prey)) {
        standOff(m, *prey);
        return;
    }
    chase(m, map, fences);
}

void Animals::guestHuntTick(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type || !type->preysOnGuests || !m.escaped || m.crated || (m.baby && !type->cbabiesattack) || m.tranquilised ||
        m.dying || m.eatenGuest >= 0)
        return;
    float gx = 0, gy = 0;
    if (m.chasedGuest < 0) {
        // Without a guest to chase, nearestGuest is asked on every second call only, with a reach
        // of 5. A guest whose position can't be had is not taken on.
        if (--m.guestSearchCountdown > 0)
            return;
        m.guestSearchCountdown = 2;
        int guest = nearestGuest ? nearestGuest(m.x, m.y, 5) : -1;
        if (guest < 0 || !guestPosition || !guestPosition(guest, gx, gy))
            return;
        m.chasedGuest = guest;
        m.chaseStart = now;
    }
    // The position is asked for again on each call and the route laid anew, as the guest moves.
    // The chase ends when the position can't be had or more than 10 units of now have passed, and
    // the search then starts over.
    if (guestPosition && guestPosition(m.chasedGuest, gx, gy) && now - m.chaseStart <= 10) {
        m.plan.clear();
        m.moveAnimation = "run";
        m.moveSpeed = m.baby ? type->baby.fastSpeed : type->fastSpeed;
        walkTo(m, gx, gy, map, fences);
    } else {
        m.chasedGuest = -1;
    }
}

} // namespace kx1
