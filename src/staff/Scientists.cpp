// Escaped animals and the staff who catch them: keepers dart and crate animals that are not dinosaurs,
// the recovery helicopter darts escaped dinosaurs from the air and scientists crate the tranquilised ones.
// Also the run from an animal that would hunt a member, and the helicopter's rotor loop.

#include "foundation/LabTrace.h"
#include "render/SoundManager.h"
#include "staff/Staff.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <cmath>

namespace kx1 {

namespace {

const char kTraceFile[] = "src/Staff";

// Rounds down also below zero, so a position of -0.3 lands on tile -1; a plain cast would put it
// on tile 0, inside the map.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

bool onWater(const WorldMap& map, float x, float y) {
    return map.isWater(floorTile(x), floorTile(y));
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Opposite directions in
// flee therefore reach mirrored tiles.
int roundAway(double v) {
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

} // namespace

// A claim counts only while the member who made it can still be found, so an animal whose catcher
// is gone may be taken by somebody else.
bool Staff::catcherElsewhere(const Animals::Member& a, int self) const {
    return a.staffComing >= 0 && a.staffComing != self && member(a.staffComing) != nullptr;
}

// Picks the nearest animal this kind of staff may catch and ties the two together: the animal's
// staffComing holds the member, the member's animal holds the target. True means a target was
// picked, even when the first catchStep below already gave it up for want of a path.
bool Staff::catchWork(Member& m, const WorldMap& map, Fences& fences) {
    const Type* t = typeOf(m);
    if (!animals || !t)
        return false;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Staff::catchWork", "0x50d05f", "An escaped animal to catch?");
    Animals::Member* best = nullptr;
    float bestD = 1e9f;
    for (Animals::Member& a : animals->members) {
        if (!a.escaped || a.crated || a.dying || a.id == animals->held || a.type < 0 ||
            size_t(a.type) >= animals->types.size())
            continue;
        const bool dino = animals->types[size_t(a.type)].dinosaur;
        // A dinosaur becomes work here only once it is tranquilised, and then only for a
        // scientist; until then it is quarry for helicopterStep.
        if (dino && !(t->kind == Scientist && a.tranquilised))
            continue;
        if (!dino && t->kind != Keeper)
            continue;
        if (catcherElsewhere(a, m.id) || onWater(map, a.x, a.y))
            continue;
        // Distance is counted along the axes, not straight, and the strict comparison below keeps
        // the earlier animal on a tie.
        const float d = std::fabs(a.y - m.y) + std::fabs(a.x - m.x);
        if (d < bestD) {
            bestD = d;
            best = &a;
        }
    }
    if (!best)
        return false;
    LabTrace::step(kTraceFile, __LINE__, "Staff::catchWork", "0x50d05f", "After the nearest escaped animal",
                   {{"animal", best->name}, {"distance", bestD}, {"tranquilised", int(best->tranquilised)}});
    best->staffComing = m.id;
    m.task = Catch;
    m.animal = best->id;
    // Phase 0 is going to dart, phase 1 going to crate. The status text follows it: 10308 for
    // darting, 10309 for crating.
    m.visitPhase = best->tranquilised ? 1 : 0;
    m.statusText = 10308 + m.visitPhase;
    m.placeName = best->name;
    // With no time left, the step below looks for a path at once although it is given a dt of 0.
    m.rerouteTime = 0;
    m.wandersLeft = 0;
    catchStep(m, 0, map, fences);
    return true;
}

// Checks the target afresh on each call, then crates, walks or fires by tile distance. A
// tranquilised animal stays valid here even if it no longer counts as escaped, which is wider than
// the choice made in catchWork.
void Staff::catchStep(Member& m, float dt, const WorldMap& map, Fences& fences) {
    const Type* t = typeOf(m);
    Animals::Member* a = animals && t ? animals->member(m.animal) : nullptr;
    auto end = [&] {
        m.task = None;
        m.route.clear();
        m.routeIndex = 0;
        m.anim = "idle";
        m.idleTime = 0.5f;
        m.statusText = 10304;
    };
    bool qualifies = a && !a->crated && !a->dying && (a->escaped || a->tranquilised) && a->type >= 0 &&
                     size_t(a->type) < animals->types.size();
    if (qualifies) {
        const bool dino = animals->types[size_t(a->type)].dinosaur;
        qualifies = dino ? t->kind == Scientist && a->tranquilised : t->kind == Keeper;
    }
    if (!qualifies) {
        // Only the member's own claim is lifted; another catcher may have taken the animal
        // meanwhile.
        if (a && a->staffComing == m.id)
            a->staffComing = -1;
        end();
        return;
    }
    const int64_t dx = floorTile(a->x) - floorTile(m.x), dy = floorTile(a->y) - floorTile(m.y);
    // Whole tiles in 64 bits, so the squares cannot overflow. A value of 0 is the same tile, 1 a
    // tile sharing a side, 2 a diagonal neighbour.
    const int64_t d2 = dx * dx + dy * dy;
    const int64_t r = int64_t(t->weaponRange);
    auto walk = [&] {
        m.rerouteTime -= dt;
        // The animal moves, so the path is searched again once a second, or sooner when the route
        // is used up. In between the member keeps the route it has.
        if (m.rerouteTime > 0 && m.routeIndex < m.route.size())
            return;
        m.rerouteTime = 1;
        if (!findPath(m, floorTile(a->x), floorTile(a->y), map, fences, a->x, a->y)) {
            // No path: the claim is given back so that others may try, and the member idles two
            // seconds before it looks for work.
            a->staffComing = -1;
            m.task = None;
            m.idleTime = 2;
            m.statusText = 10304;
        }
    };
    if (m.visitPhase == 1) {
        if (a->tranquilised && d2 <= 1) {
            LabTrace::step(kTraceFile, __LINE__, "Staff::catchStep", "0x50d345", "Crates it where it lies",
                           {{"animal", a->name}});
            // The claim goes before the animal is boxed, and nothing after the box call uses the
            // pointer.
            a->staffComing = -1;
            animals->box(a->id);
            end();
            return;
        }
        if (a->tranquilised) {
            walk();
            return;
        }
        // The animal woke before it was reached, so the member goes back to darting it.
        m.visitPhase = 0;
    }
    // Comparing squares spares the root. With a range of 5, an animal 3 and 4 tiles off gives 25
    // and is shot at; one 4 and 4 tiles off gives 32 and is walked to.
    if (d2 > r * r) {
        walk();
        return;
    }
    LabTrace::step(kTraceFile, __LINE__, "Staff::catchStep", "0x50cffd", "In range (cWeaponRange): fires a dart",
                   {{"animal", a->name}, {"tile distance", float(std::sqrt(double(d2)))}, {"cWeaponRange", int(r)}});
    faceToward(m, a->x, a->y);
    m.statusText = 10308;
    playSet(m, "bfireweapon", "fire", 1);
    SoundManager::instance().play("staff/gun", 1000);
}

// Drops whatever the member was doing, then tries tiles leading away from the animal, farthest
// first. True leaves it in the Flee task with a path; false leaves it without a task, idling for
// half a second.
bool Staff::flee(Member& m, const WorldMap& map, Fences& fences) {
    const Type* t = typeOf(m);
    const Animals::Member* a = animals ? animals->member(m.predator) : nullptr;
    if (!a || !t)
        return false;
    m.statusText = t->kind == Guide ? 10402 : 0;
    m.placeName.clear();
    if (t->kind == Guide && guests) {
        // The hook is called while the member's group is still filled; the list is emptied only
        // afterwards.
        if (releaseGroupHook)
            releaseGroupHook(m.id);
        m.group.clear();
        m.talking = false;
        m.visitExhibit = -1;
    }
    if (m.task == Catch) {
        // The animals pointer needs no test here, since the animal being fled from was found
        // through it.
        if (Animals::Member* target = animals->member(m.animal); target && target->staffComing == m.id)
            target->staffComing = -1;
        m.animal = -1;
    } else if (m.task == Visit) {
        m.inExhibit = m.visitExhibit = -1;
        m.visitPhase = 0;
        m.food.clear();
        m.feedAnimal = -1;
        m.unreachable.clear();
        m.unreachableAnimals.clear();
    } else if (m.task == Tour) {
        if (releaseGroupHook)
            releaseGroupHook(m.id);
        m.group.clear();
        m.talking = false;
    }
    m.task = None;
    m.target = -1;
    m.playsLeft = 0;
    m.sequence.clear();
    m.reverse = false;
    m.route.clear();
    m.routeIndex = 0;
    const double dx = double(m.x) - double(a->x), dy = double(m.y) - double(a->y);
    // Standing almost on the animal gives no direction to run in, so a random one is drawn: the
    // top 24 bits divided by 2^24 give 0 up to but not including 1, scaled to a full circle.
    const double angle = std::fabs(dx) + std::fabs(dy) < 0.01
                             ? double(uint32_t(rng()) >> 8) * (1.0 / 16777216.0) * 6.2832
                             : std::atan2(dy, dx);
    const int mx = floorTile(m.x), my = floorTile(m.y);
    // At each distance the straight line away is tried first, then 45 degrees to either side,
    // before coming one tile nearer.
    for (int g = predatorRadius + 2; g >= 1; --g)
        for (double offset : {0.0, 0.7854, -0.7854}) {
            const double an = angle + offset;
            // Stretches the direction so that its longer axis is exactly g tiles, which makes the
            // ring a square. At 45 degrees and g of 4, s is 5.66 and the tile lies 4 across and 4
            // down; a plain radius of 4 would give only 3 and 3.
            const double s = double(g) / std::max(std::fabs(std::sin(an)), std::fabs(std::cos(an)));
            const int cx = mx + roundAway(std::cos(an) * s), cy = my + roundAway(std::sin(an) * s);
            // The path search stands last, so it runs only for walkable tiles outside exhibits.
            if (fences.exhibitAt(cx, cy) >= 0 || !walkable(cx, cy, map, fences, -1) ||
                !findPath(m, cx, cy, map, fences, float(cx) + 0.5f, float(cy) + 0.5f))
                continue;
            m.task = Flee;
            m.idleTime = 0;
            LabTrace::step(kTraceFile, __LINE__, "Staff::flee", "0x4a557f",
                           "Runs from an animal that would hunt it (task 0x75, bRunFromPredator)",
                           {{"animal", a->name}, {"to x", cx}, {"to y", cy}});
            return true;
        }
    m.anim = "idle";
    m.idleTime = 0.5f;
    return false;
}

// Starts the loop unless one is already running, in which case the running track is only told to
// fade in again. The result is false when no track could be had.
bool Staff::startLoopSound(Member& m, const Type& t) {
    if (m.loopTrack < 0) {
        m.loopTrack = SoundManager::instance().playLoop(t.loopSound, t.loopAttenuation + 3000);
        m.loopFade = 4000;
    }
    m.loopFadeIn = true;
    m.loopFading = m.loopTrack >= 0;
    return m.loopTrack >= 0;
}

// What the helicopter may hunt: an escaped dinosaur still awake, hatched and on land. The type's
// range is tested before it is used as an index.
bool Staff::isQuarry(const Animals::Member& a, const WorldMap& map) const {
    return animals && a.type >= 0 && size_t(a.type) < animals->types.size() &&
           animals->types[size_t(a.type)].dinosaur && a.escaped && !a.crated && !a.tranquilised && !a.dying && !a.egg &&
           a.id != animals->held && !onWater(map, a.x, a.y);
}

// Runs the helicopter through its phases: 0 waits on the base, 1 warms up, 2 climbs, 3 chases, 4
// fires, 5 flies home, 6 descends, 7 winds down. The base stays in x and y all the while; only
// flightX, flightY and flightZ move.
void Staff::helicopterStep(Member& m, float dt, const WorldMap& map, Fences& fences) {
    const Type* tp = typeOf(m);
    if (!tp)
        return;
    const Type& t = *tp;
    // The base is centred only while parked.
    if (m.heliPhase == 0)
        std::tie(m.x, m.y) = placementCenter(m.type, m.x, m.y, m.facing);
    float slot[2], exit[2];
    facingOffset(slot, m.facing, t.slotX, t.slotY);
    facingOffset(exit, m.facing, t.exitX, t.exitY);
    const float g = Animals::groundHeight(map, m.x, m.y);
    const float px = m.x + slot[0], py = m.y + slot[1], pz = g + t.slotZ;
    const float ex = m.x + exit[0], ey = m.y + exit[1], ez = g + t.exitZ;
    const double theta = double(orientation(m)) * 3.14159265358979323846 / 4;
    // Eighths of a turn: orientation 0 heads along -y, orientation 2 along +x.
    const float headX = float(std::sin(theta)), headY = float(-std::cos(theta));
    Animals::Member* q = animals ? animals->member(m.animal) : nullptr;
    auto quarry = [&](const Animals::Member* a) { return a && isQuarry(*a, map); };
    auto start = [&](const char* anim) {
        m.anim = anim;
        m.animTime = 0;
    };
    auto nearest = [&]() -> Animals::Member* {
        if (!animals)
            return nullptr;
        Animals::Member* best = nullptr;
        int bestD = 0;
        // Measured from where the helicopter is now, not from its base, so a second target in the
        // air is the one closest to the first.
        const int fx = floorTile(m.flightX), fy = floorTile(m.flightY);
        for (Animals::Member& a : animals->members) {
            if (catcherElsewhere(a, m.id) || !isQuarry(a, map))
                continue;
            const int d = std::abs(floorTile(a.x) - fx) + std::abs(floorTile(a.y) - fy);
            if (!best || d < bestD) {
                best = &a;
                bestD = d;
            }
        }
        return best;
    };
    auto takeTarget = [&](Animals::Member& a) {
        // The old target is let go before m.animal is overwritten, and kept when the animal is the
        // same.
        if (a.id != m.animal)
            dropTarget(m);
        a.staffComing = m.id;
        m.task = Catch;
        m.animal = a.id;
        m.placeName = a.name;
    };
    auto pursue = [&](Animals::Member& a) {
        takeTarget(a);
        // Minus one in both means that no chase point is set; phase 3 then picks one from the
        // animal's position.
        m.chaseX = m.chaseY = -1;
        m.heliPhase = 3;
        start("fly");
        m.statusText = 10308;
    };
    auto retargetOrReturn = [&] {
        if (Animals::Member* n = nearest()) {
            pursue(*n);
            return;
        }
        dropTarget(m);
        m.placeName.clear();
        m.heliPhase = 5;
        start("fly");
        m.statusText = 10319;
    };
    auto stepOf = [&](int speed) {
        // The speed is rounded down to whole units per 67 milliseconds, at least one: 100 gives 6,
        // which is 89 a second once converted back.
        const int64_t px64 = std::max<int64_t>(int64_t(speed) * 67 / 1000, 1);
        return float(px64 * 1000 / 67) * dt;
    };
    auto flyTo = [&](float tx, float ty, float tz, int speed) {
        // A tile counts 64 units across and a height step 16, so the speed holds for the slanted
        // path; the moves below divide by the same factors.
        const float dx = (tx - m.flightX) * 64, dy = (ty - m.flightY) * 64, dz = (tz - m.flightZ) * 16;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz), s = stepOf(speed);
        // Arriving within one step sets the exact point, which also keeps a zero length out of the
        // divisions below.
        if (len <= s) {
            m.flightX = tx;
            m.flightY = ty;
            m.flightZ = tz;
            return true;
        }
        m.flightX += dx / len * s / 64;
        m.flightY += dy / len * s / 64;
        m.flightZ += dz / len * s / 16;
        return false;
    };
    // Moves across the map towards the point while height is corrected separately, to stay between
    // minHeight and maxHeight above the ground or a tank's water.
    auto flyLevel = [&](float tx, float ty, int speed) {
        const float dx = (tx - m.flightX) * 64, dy = (ty - m.flightY) * 64;
        const float len = std::sqrt(dx * dx + dy * dy), s = stepOf(speed);
        if (len <= s) {
            m.flightX = tx;
            m.flightY = ty;
        } else {
            m.flightX += dx / len * s / 64;
            m.flightY += dy / len * s / 64;
        }
        if (len > 0.001f) {
            m.dirX = dx / len;
            m.dirY = dy / len;
        }
        float ground = Animals::groundHeight(map, m.flightX, m.flightY);
        const Fences::Exhibit* e = fences.exhibit(fences.exhibitAt(floorTile(m.flightX), floorTile(m.flightY)));
        if (e && e->isTank && waterDepthHook)
            ground += waterDepthHook(e->id);
        const float h = (m.flightZ - ground) * 16;
        // Below the surface it climbs a full step. Otherwise it moves at most half a step and
        // never past the limit: with a minimum of 40, a height of 38 and a step of 10, it rises 2,
        // not 5.
        if (h < 0)
            m.flightZ += s / 16;
        else if (h < float(t.minHeight))
            m.flightZ += std::min(s / 2, float(t.minHeight) - h) / 16;
        else if (h > float(t.maxHeight))
            m.flightZ -= std::min(s / 2, h - float(t.maxHeight)) / 16;
        return len <= s;
    };
    // The length belongs to the animation current at the start of this step, so a case that starts
    // another one leaves before comparing with it.
    const float animLength = animSeconds(m, m.anim);
    switch (m.heliPhase) {
    case 0:
        // The flight position must be set before nearest() measures from it.
        m.flightX = px;
        m.flightY = py;
        m.flightZ = pz;
        m.dirX = headX;
        m.dirY = headY;
        if (m.anim != "idle")
            start("idle");
        m.statusText = 10316;
        if (Animals::Member* n = nearest()) {
            takeTarget(*n);
            m.heliPhase = 1;
            start("warmup");
            m.statusText = 10318;
            SDL_Log("[BRT] %s dispatched for %s", m.name.c_str(), n->name.c_str());
        }
        break;
    case 1:
        if (m.animTime >= animLength) {
            if (!t.loopSound.empty())
                startLoopSound(m, t);
            m.heliPhase = 2;
            start("level");
            m.statusText = 10318;
        }
        break;
    case 2:
        if (flyTo(ex, ey, ez, t.ascendSpeed)) {
            // The target may have been lost during warm-up and climb, so it is tested again here.
            if (quarry(q))
                pursue(*q);
            else
                retargetOrReturn();
        }
        break;
    case 3: {
        if (!quarry(q)) {
            retargetOrReturn();
            break;
        }
        const int64_t dx = floorTile(q->x) - floorTile(m.flightX), dy = floorTile(q->y) - floorTile(m.flightY);
        const int64_t r = int64_t(t.weaponRange);
        if (dx * dx + dy * dy > r * r) {
            // The chase goes in legs: the animal's tile is fixed as the goal and kept until the
            // helicopter is over it, then the next leg starts from the animal's new place.
            if (m.chaseX < 0 && m.chaseY < 0) {
                m.chaseX = float(floorTile(q->x)) + 0.5f;
                m.chaseY = float(floorTile(q->y)) + 0.5f;
            }
            flyLevel(m.chaseX, m.chaseY, t.chaseSpeed);
            if (floorTile(m.flightX) == floorTile(m.chaseX) && floorTile(m.flightY) == floorTile(m.chaseY))
                m.chaseX = m.chaseY = -1;
            break;
        }
        // Straight above the animal the length would be 0; the small minimum keeps the division
        // valid.
        const float fx = q->x - m.flightX, fy = q->y - m.flightY, len = std::max(std::hypot(fx, fy), 0.001f);
        m.dirX = fx / len;
        m.dirY = fy / len;
        m.heliPhase = 4;
        start("fire");
        m.statusText = 10308;
        SoundManager::instance().play(t.weaponSound, 1000);
        break;
    }
    case 4:
        if (m.animTime < animLength)
            break;
        // Firing has two parts: the fire animation, then a full run of the level one. The dart
        // takes effect only after both, and only if the animal is still quarry.
        if (m.anim == "fire") {
            start("level");
            break;
        }
        if (quarry(q)) {
            m.heliDarts += 1;
            animals->tranquilise(q->id);
            SDL_Log("[BRT] %s tranquilized %s; ready for scientist containment", m.name.c_str(), q->name.c_str());
        }
        dropTarget(m);
        retargetOrReturn();
        break;
    case 5:
        // On the way home a new escape is taken up at once. From phase 6 on, it waits until the
        // helicopter has landed.
        if (Animals::Member* n = nearest()) {
            pursue(*n);
            break;
        }
        flyLevel(ex, ey, t.flySpeed);
        if (floorTile(m.flightX) == floorTile(ex) && floorTile(m.flightY) == floorTile(ey)) {
            m.heliPhase = 6;
            start("level");
            m.statusText = 10317;
        }
        break;
    case 6:
        if (flyTo(px, py, pz, t.descendSpeed)) {
            m.dirX = headX;
            m.dirY = headY;
            m.heliPhase = 7;
            start("warmup");
            m.statusText = 10317;
        }
        break;
    case 7:
        if (m.animTime >= animLength) {
            // Turns the rotor loop's fade round to outward; the next start-up reuses the track if
            // it is still held.
            m.loopFading = true;
            m.loopFadeIn = false;
            m.heliPhase = 0;
            start("idle");
            m.statusText = 10316;
            m.placeName.clear();
            SDL_Log("[BRT] %s landed at its unchanged base", m.name.c_str());
        }
        break;
    // An unknown phase value is put back to the base instead of hanging.
    default:
        m.heliPhase = 0;
        break;
    }
}

} // namespace kx1
