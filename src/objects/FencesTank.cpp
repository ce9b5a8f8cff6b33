// Tanks and their water: the floor sunk under a new tank and the ground put back when it goes, filling and
// draining, the floor and wall limits and their prices, and the step that moves the water, ages its purity,
// spawns the surface ripples and wears the zoo's fences.

#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "objects/MonthsOpen.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx1 {

namespace {

constexpr int kSand = 2;
constexpr int kGunnite = 17;
constexpr int kGrass = 0;
// Tank floors stay between -12 and 12, both when sunk and when adjusted.
constexpr int kFloorLimit = 12;
constexpr int kMaxWall = 20;
// Water moves one whole height step per 67 ms, about 15 steps a second.
constexpr float kWaterStepMs = 67;

// The ripples of every tank draw from one sequence, whichever zoo they belong to.
std::mt19937& rippleGenerator() {
    // The fixed seed gives the same sequence in each run of the program.
    static std::mt19937 generator(12345);
    return generator;
}

void setFlat(WorldMap::Tile& t, int height) {
    t.height = height;
    t.corner = {height, height, height, height};
}

double saltFactor(bool salt) {
    return salt ? 1.5 : 1.0;
}

} // namespace

// Counts started months of 30 days: days 1 to 30 give 1 and day 31 gives 2, since 31 + 29.9 cuts
// to 60. Day 0 gives 0. Dates that are not finite also give 0, and the clamp keeps the conversion
// to int in range.
int monthsBetween(double fromDay, double toDay) {
    const double diff = toDay - fromDay;
    if (!std::isfinite(diff))
        return 0;
    const double d = std::trunc(std::clamp(diff, -1e9, 1e9));
    return int(std::trunc(d + 29.899999618530273)) / 30;
}

int monthsOpen(double openedDay, double today) {
    return std::max(1, monthsBetween(openedDay, today));
}

// Water stops one step below the rim, so a wall of 5 holds 4 steps.
int Fences::availableSteps(const Exhibit& e) {
    return std::max(e.wallHeight - 1, 0);
}

// Rounding recovers the whole step from the stored fraction: 3 of 4 steps is kept as 0.75 and
// comes back as 3.
int Fences::heldSteps(const Exhibit& e) {
    const int available = availableSteps(e);
    return available > 0 ? int(std::lround(float(available) * e.fillLevel)) : 0;
}

// The height the water should reach: a floor at -4, a wall of 5 and half a fill give -2.
float Fences::targetSurface(const Exhibit& e) {
    const float floor = float(e.floorHeight);
    return (floor + float(e.wallHeight) - 1 - floor) * e.fillLevel + floor;
}

// The inverse of `heldSteps`. Steps beyond the wall are cut off, and a wall with no room for water
// gives 0 instead of a division by zero.
void Fences::setWaterSteps(Exhibit& e, int steps) {
    const int m = availableSteps(e);
    e.fillLevel = m == 0 ? 0.0f : float(std::clamp(steps, 0, m)) / float(m);
}

void Fences::lowerTankFloor(Exhibit& tank) {
    if (map)
        lowerTankFloor(tank, *map);
    else
        startTank(tank);
}

// Measures the ground, then saves and flattens the tiles, then starts the tank. It should run once
// per tank before a restore: a second run would save the sunk ground over the original.
void Fences::lowerTankFloor(Exhibit& tank, WorldMap& m) {
    int highest = std::numeric_limits<int>::min();
    long long sum = 0;
    long long count = 0;
    for (const auto& [x, y] : tank.tiles)
        if (const WorldMap::Tile* t = m.tile(x, y)) {
            for (int c : t->corner)
                highest = std::max(highest, c);
            sum += t->height;
            ++count;
        }
    tank.groundHeight = count ? highest : 0;
    const long long average = count ? sum / count : 0;
    // The floor lies 8 below the average tile height for a show tank and 4 for others, so level
    // ground at 0 gives -8 or -4. groundHeight takes the highest corner instead, as the line the
    // pit is seen against.
    tank.floorHeight = int(std::clamp<long long>(average - (tank.isShowTank ? 8 : 4), -kFloorLimit, kFloorLimit));

    for (const auto& [x, y] : tank.tiles)
        if (WorldMap::Tile* t = m.tile(x, y)) {
            // Saved before the tile is flattened, as `restoreTankFloor` has no other source for
            // the old shape and terrain.
            tank.savedTiles[{x, y}] =
                SavedTile{t->height, {t->corner[0], t->corner[1], t->corner[2], t->corner[3]}, int(t->terrain)};
            setFlat(*t, tank.floorHeight);
            t->terrain = uint8_t(tank.isShowTank ? kGunnite : kSand);
        }
    // A separate pass, so the refresh meets tiles that are all at their new height.
    for (const auto& [x, y] : tank.tiles)
        if (m.tile(x, y))
            m.refreshAround(x, y);
    for (const auto& [x, y] : tank.tiles)
        if (m.pathAt(x, y) >= 0)
            m.setPath(x, y, "");
    m.touch();
    SDL_Log("[Fences] tank %d: %zu tiles sunk from %d to %d", tank.id, tank.tiles.size(), tank.groundHeight,
            tank.floorHeight);
    startTank(tank);
}

void Fences::startTank(Exhibit& tank) {
    for (const Edge& edge : boundary(tank)) {
        Piece* p = at(edge);
        if (!p)
            continue;
        // A wall already owned by another existing exhibit becomes shared. An id left by an
        // exhibit that is gone is simply replaced.
        if (p->tank >= 0 && p->tank != tank.id && exhibit(p->tank))
            p->otherTank = tank.id;
        else
            p->tank = tank.id;
    }
    tank.fillLevel = 0;
    // The same 9 and 5 are the heights that `wallCost` treats as free.
    tank.wallHeight = tank.isShowTank ? 9 : 5;
    tank.salt = true;
    // A non-empty answer is the reason why the tank may not be filled; it then starts dry.
    const std::string blocker = tankBlocker ? tankBlocker(tank.id) : std::string();
    tank.filled = blocker.empty();
    if (tank.filled) {
        // Marks the surface as unset, so the next `update` puts it straight at its target instead
        // of raising it from an old height.
        tank.waterSurface = -1e9f;
        if (worldPaused)
            tank.fillLevel = 1;
    }
}

void Fences::restoreTankFloor(Exhibit& tank) {
    if (map)
        restoreTankFloor(tank, *map);
}

void Fences::restoreTankFloor(Exhibit& tank, WorldMap& m) {
    // With the flag off the ground stays sunk and the saved tiles are kept.
    if (!ExtraFlags::tankgroundback)
        return;
    for (const auto& [x, y] : tank.tiles) {
        WorldMap::Tile* t = m.tile(x, y);
        if (!t)
            continue;
        auto saved = tank.savedTiles.find({x, y});
        if (saved != tank.savedTiles.end()) {
            t->height = saved->second.height;
            for (size_t i = 0; i < 4; ++i)
                t->corner[i] = saved->second.corner[i];
            t->terrain = uint8_t(saved->second.terrain);
        } else {
            // A tile with no saved state becomes flat grass at the tank's ground height.
            setFlat(*t, tank.groundHeight);
            t->terrain = uint8_t(kGrass);
        }
    }
    for (const auto& [x, y] : tank.tiles)
        if (m.tile(x, y))
            m.refreshAround(x, y);
    tank.savedTiles.clear();
    m.touch();
}

// Accepts a tank, or an exhibit whose floor differs from its ground, which becomes a tank by being
// filled. Returns false with no reason for anything else.
bool Fences::fillTank(int tank, bool salt, std::string* reason) {
    Exhibit* e = exhibit(tank);
    if (!e || (!e->isTank && e->floorHeight == e->groundHeight))
        return false;
    const std::string blocker = tankBlocker ? tankBlocker(tank) : std::string();
    if (!blocker.empty()) {
        // A refusal leaves the tank as it was, its water kind included; the caller learns why.
        if (refusals.size() < maxCheckList)
            refusals.push_back(blocker);
        if (reason)
            *reason = blocker;
        return false;
    }
    e->isTank = true;
    e->salt = salt;
    e->filled = true;
    if (worldPaused) {
        e->fillLevel = 1;
        e->waterSurface = -1e9f;
    }
    e->purity = 100;
    if (e->wallHeight < 1)
        e->wallHeight = 5;
    for (const Edge& edge : boundary(*e)) {
        Piece* p = at(edge);
        if (!p || !validType(p->type) || !types[size_t(p->type)].tankWall)
            continue;
        // This tank takes a wall that is free, already its own or left by a missing exhibit;
        // otherwise it becomes the second owner. The inner test keeps one tank from holding both
        // places on a piece.
        if (p->tank < 0 || p->tank == tank || !exhibit(p->tank)) {
            if (p->otherTank != tank)
                p->tank = tank;
        } else {
            p->otherTank = tank;
        }
    }
    return true;
}

void Fences::drainTank(int tank) {
    Exhibit* e = exhibit(tank);
    if (!e)
        return;
    // Only the wish changes; `update` then lowers the water step by step. In a paused world the
    // tank is emptied at once.
    e->filled = false;
    if (worldPaused)
        e->fillLevel = 0;
}

// Returns 0 when nothing is inside or the exhibit is unknown, 1 when it is occupied and has a
// gate, and 2 when it is occupied without one.
int Fences::drainable(int tank) const {
    const Exhibit* e = exhibit(tank);
    if (!e)
        return 0;
    if (e->animalCount < 1 && !(tankOccupied && tankOccupied(tank)))
        return 0;
    return hasGate(tank) ? 1 : 2;
}

bool Fences::hasGate(int tank) const {
    for (const auto& [edge, p] : pieces)
        if (p.isGate && (p.tank == tank || p.otherTank == tank))
            return true;
    return false;
}

int Fences::tankOf(const Edge& edge) const {
    const Piece* p = at(edge);
    return p ? p->tank : -1;
}

int Fences::fillCost(int tank, bool salt) const {
    const Exhibit* e = exhibit(tank);
    if (!e)
        return 0;
    // Priced by wall height, not by the water held: a wall of 5 around 20 tiles costs 100, or 150
    // with salt.
    return int(std::lround(double(std::max(e->wallHeight, 0)) * double(e->tiles.size()) * saltFactor(salt)));
}

// The price of one height step: a fifth of each wall piece's price, plus one layer of water if the
// tank is filled. Ten pieces at 50 around 6 salt tiles give 100 + 9 = 109. A shared wall counts in
// full for either tank.
double Fences::wallStepPrice(const Exhibit& e) const {
    double sum = 0;
    for (const auto& [edge, p] : pieces)
        if ((p.tank == e.id || p.otherTank == e.id) && validType(p.type))
            sum += double(types[size_t(p.type)].price) / 5.0;
    if (e.filled)
        sum += double(e.tiles.size()) * saltFactor(e.salt);
    return sum;
}

double Fences::wallCost(int tank, int fromHeight, int toHeight) const {
    const Exhibit* e = exhibit(tank);
    if (!e)
        return 0;
    const int free = e->isShowTank ? 9 : 5;
    // Steps up to the free height cost nothing: an ordinary tank going from 3 to 6 pays for one
    // step. Lowering gives a negative cost.
    const int steps = std::max(toHeight, free) - std::max(fromHeight, free);
    return double(steps) * wallStepPrice(*e);
}

double Fences::wallValue(int id) const {
    const Exhibit* e = exhibit(id);
    return e ? wallStepPrice(*e) : 0.0;
}

int Fences::baseStepCost(int tank) const {
    const Exhibit* e = exhibit(tank);
    return e ? 8 * int(e->tiles.size()) : 0;
}

bool Fences::canAdjustTankFloor(int tank, int steps) const {
    const Exhibit* e = exhibit(tank);
    if (!e || !e->isTank || !map)
        return false;
    // The wider type keeps a huge step count from overflowing before the limits are tested.
    const long long floor = (long long)e->floorHeight + steps;
    return floor >= -kFloorLimit && floor <= kFloorLimit;
}

void Fences::adjustTankFloor(int tank, int steps) {
    if (!canAdjustTankFloor(tank, steps))
        return;
    // The check above has established that both the exhibit and the map exist. groundHeight and
    // the saved tiles are left alone, so a later restore still finds the original ground.
    Exhibit& e = *exhibit(tank);
    e.floorHeight += steps;
    for (const auto& [x, y] : e.tiles)
        if (WorldMap::Tile* t = map->tile(x, y))
            setFlat(*t, e.floorHeight);
    for (const auto& [x, y] : e.tiles)
        if (map->tile(x, y))
            map->refreshAround(x, y);
    map->touch();
}

int Fences::minWallHeight(int tank) const {
    const int content = tankContentHeight ? tankContentHeight(tank) : 0;
    // The wall must rise one above the tallest content and be at least 2, which leaves room for
    // one step of water.
    return std::max(content + 1, 2);
}

bool Fences::canAdjustTankWalls(int tank, int steps) const {
    const Exhibit* e = exhibit(tank);
    if (!e || !e->isTank)
        return false;
    const long long height = (long long)e->wallHeight + steps;
    // Raising is held only to the upper limit and lowering only to the lower one, so a wall that
    // is too low for its content can still be raised.
    return steps > 0 ? height <= kMaxWall : height >= minWallHeight(tank);
}

void Fences::adjustTankWalls(int tank, int steps) {
    if (!canAdjustTankWalls(tank, steps))
        return;
    Exhibit& e = *exhibit(tank);
    // The water keeps its steps, not its fraction: a full wall of 5 holds 4 steps, and raised to 7
    // it is 4/6 full. Read this before the height changes, as the fraction depends on it.
    const int held = heldSteps(e);
    e.wallHeight = std::max(e.wallHeight + steps, minWallHeight(tank));
    setWaterSteps(e, held);
}

void Fences::setPurity(int tank, float percent) {
    Exhibit* e = exhibit(tank);
    // A NaN would pass through the clamp and stay in the purity, so it is refused.
    if (!e || std::isnan(percent))
        return;
    const float old = e->purity;
    e->purity = std::clamp(percent, 0.0f, 100.0f);
    // Reported only when purity crosses from above 1 to 1 or less, so a tank that stays murky is
    // not listed again.
    if (old > 1 && e->purity <= 1 && murkyTanks.size() < maxCheckList)
        murkyTanks.push_back(tank);
}

void Fences::update(float dt) {
    // Rejects zero, negative and NaN steps, and infinite ones, which would keep the catch-up loops
    // below from ending.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    const float ms = dt * 1000;
    clockMs += ms;

    for (auto& [edge, p] : pieces) {
        p.ageMs += double(ms);
        if (!validType(p.type))
            continue;
        const FenceType& type = types[size_t(p.type)];
        // Negative life means the piece has not been given its type's life yet.
        if (p.life < 0 || type.indestructible)
            p.life = float(type.life);
        if (type.indestructible || p.tank >= 0 || type.decayDelta <= 0 || !(maxDecayTime > 0))
            continue;
        // Drawn once per piece, between the shortest and longest time, so that pieces built
        // together do not all fail together.
        if (!(p.decayPeriod > 0)) {
            const double u = double(rng() >> 8) * (1.0 / 16777216.0);
            p.decayPeriod = minDecayTime + (maxDecayTime - minDecayTime) * float(u);
        }
        // One point of life is lost per decayPeriod seconds: with a period of 20, a second costs
        // 0.05.
        p.life = std::max(p.life - dt / std::max(p.decayPeriod, 1.0f), 0.0f);
    }

    for (Exhibit& e : exhibits) {
        if (!e.isTank)
            continue;
        e.waterStepTimer += ms;
        // Whole steps only, with the remainder carried over, so the filling speed does not depend
        // on the frame rate. A wall of 5 fills in 4 steps, or 268 ms.
        while (e.waterStepTimer >= kWaterStepMs) {
            e.waterStepTimer -= kWaterStepMs;
            const int held = heldSteps(e);
            if (e.filled && held < availableSteps(e))
                setWaterSteps(e, held + 1);
            else if (!e.filled && held > 0)
                setWaterSteps(e, held - 1);
        }
        const float target = targetSurface(e);
        // A falling surface drops to its target at once, while a rising one climbs smoothly by at
        // most one height per 67 ms. The first test also catches the unset marker.
        if (!(e.waterSurface > -1e8f) || e.waterSurface > target)
            e.waterSurface = target;
        else
            e.waterSurface = std::min(e.waterSurface + ms / kWaterStepMs, target);

        for (Ripple& r : e.ripples)
            r.ageMs += ms;
        std::erase_if(e.ripples, [](const Ripple& r) { return r.ageMs > 4000; });

        if (e.fillLevel > 0 && e.purity >= 60 && !e.tiles.empty()) {
            e.rippleTimer -= ms;
            if (!(e.rippleTimer > 0)) {
                const size_t n = e.tiles.size();
                // Larger tanks ripple more often: 20 tiles give one every 2 seconds, 40 tiles one
                // a second.
                e.rippleTimer = 40000.0f / float(n);
                std::mt19937& g = rippleGenerator();
                const size_t pick = size_t(g()) % n;
                auto tile = std::next(e.tiles.begin(), long(pick));
                Ripple r;
                r.x = tile->first;
                r.y = tile->second;
                // The top three bits of the 32-bit draw give a direction from 0 to 7.
                r.direction = int(g() >> 29);
                e.ripples.push_back(r);
            }
        } else {
            e.ripples.clear();
        }

        if (e.fillLevel <= 0) {
            // A dry tank forgets its dirt, so its next filling starts clean.
            e.purity = 100;
            e.purityTimer = 0;
        } else {
            e.purityTimer += dt;
            while (e.purityTimer >= 30) {
                e.purityTimer -= 30;
                // One point is lost every 30 seconds. Going through `setPurity` is what gets a
                // murky tank reported.
                setPurity(e.id, e.purity - 1);
            }
        }
    }

    // Filters run last, so they work on this step's water level and purity.
    updateFilters(dt);
}

} // namespace kx1
