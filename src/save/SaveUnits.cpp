// The saved unit records: animals, staff and guests with the trailers that follow each list. Every record is
// read into a fresh default record; a field added by a later version keeps the default when the stream is older.
// Types are stored by name so that a save survives a reordered type list; ids are stored as they are.

#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace kx1 {

namespace SaveGame {

namespace {

using TourTable = std::map<int32_t, std::vector<std::pair<int, bool>>>;

// Fails the decode for a record that no writer makes: a value that would put a unit outside the world or give two
// units one id. Like any damaged stream it leaves the last error to the caller.
void damaged(Reader& r, const char* what, int32_t id) {
    // Only the first failure is logged; after it the fields may be zeros from short reads.
    if (r.failed)
        return;
    SDL_Log("[Save] damaged unit record: %s (id %d)", what, id);
    r.failed = true;
}

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A position off the map (a unit carried past its edge, or a damaged record) is put on its nearest edge.
void keepOnMap(const WorldMap& map, float& x, float& y) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. On a
    // map 80 wide, -3.5 becomes 0 and 85 becomes 80. A NaN would pass through unchanged, so
    // callers run allFinite first.
    x = std::clamp(x, 0.0f, float(std::max(map.width, 0)));
    y = std::clamp(y, 0.0f, float(std::max(map.height, 0)));
}

int floorTile(float v) {
    // Rounds down, where a plain cast rounds towards zero: -0.5 is tile -1, not 0.
    return int(std::floor(v));
}

// A unit's id: not negative, not the last one there is, and not given twice in its list.
void checkId(Reader& r, std::set<int32_t>& seen, int32_t id, const char* kind) {
    // INT32_MAX is refused because the next id could not go above it. The insert both records the
    // id and detects a duplicate; the caller clears the set between lists, so an animal and a
    // staff member may share an id.
    if (id < 0 || id == INT32_MAX || !seen.insert(id).second)
        damaged(r, kind, id);
}

// ---- Animals ----

void writeAnimal(Writer& w, const Animals& animals, const Animals::Member& m) {
    // The order of the writes here is the stream format, and readAnimal must follow it field by
    // field. A new field goes at the end, behind a version test in the reader. A type index
    // outside the list is stored as an empty name instead of being used to index the list.
    const bool known = m.type >= 0 && size_t(m.type) < animals.types.size();
    w.string(known ? animals.types[size_t(m.type)].file : std::string());
    w.i32(m.id);
    w.flag(m.female);
    w.flag(m.baby);
    w.string(m.name);
    w.f32(m.x);
    w.f32(m.y);
    w.f32(m.happiness);
    w.f32(m.hunger);
    w.f32(m.health);
    w.f32(m.energy);
    w.f32(m.dirty);
    w.flag(m.sick);
    w.flag(m.escaped);
    w.flag(m.crated);
    w.flag(m.tranquilised);
    w.f64(m.lastMeal);
    w.f64(m.lastWake);
    w.i32(m.life);
    w.i32(m.mother);
    w.i32(m.father);
    w.f32(m.facingX);
    w.f32(m.facingY);
    w.flag(m.egg);
    w.i32(m.hatchIn);
    w.flag(m.sleeping);
    w.i32(m.growth);
    w.flag(m.dying);
    w.i32(m.hasDieSet);
    w.flag(m.hungerNoted);
    // The order of this list is part of the format and has to match the pointer list in
    // readAnimal.
    for (int32_t v :
         {m.hungerCountdown, m.healthCountdown, m.habitatCountdown, m.tirednessCountdown, m.lifeCountdown, m.sickChecks,
          m.breedCounter, m.unhappyCountdown, m.captivityCountdown, m.companyCountdown, m.angryOtherCountdown})
        w.i32(v);
    w.f32(m.height);
    w.f32(m.targetHeight);
    w.i32(m.mate);
    w.i32(m.mourning);
    w.i32(m.breath);
    w.i32(m.breathCountdown);
    // Takes four bytes, unlike the one-byte flags above; the reader takes four as well.
    w.i32(m.inWater ? 1 : 0);
    w.i32(m.fenceTestCountdown);
}

// Reads the whole record first, then checks it, then derives what is not stored, and adds the
// animal last. A record that fails therefore never reaches the member list.
void readAnimal(Reader& r, World& world, uint32_t v, std::set<int32_t>& ids) {
    Animals& animals = world.animals;
    const std::string species = r.string();
    const int type = animals.typeIndex(species);
    // An unknown species sets the failure flag, which ends the whole load and not just this
    // animal. If the name itself was cut short, missing() stays silent and the earlier failure
    // stands.
    if (type < 0)
        r.missing(species);
    Animals::Member m;
    m.type = type;
    r.i32(m.id);
    r.flag(m.female);
    r.flag(m.baby);
    m.name = r.string();
    r.f32(m.x);
    r.f32(m.y);
    r.f32(m.happiness);
    r.f32(m.hunger);
    r.f32(m.health);
    r.f32(m.energy);
    r.f32(m.dirty);
    r.flag(m.sick);
    r.flag(m.escaped);
    r.flag(m.crated);
    // The version tests mirror how the record grew. A version 11 record has this flag but ends
    // after the father; version 12 adds the block up to targetHeight, version 15 the next five
    // values and version 28 the last countdown.
    if (v >= 11)
        r.flag(m.tranquilised);
    r.f64(m.lastMeal);
    r.f64(m.lastWake);
    r.i32(m.life);
    r.i32(m.mother);
    r.i32(m.father);
    if (v >= 12) {
        r.f32(m.facingX);
        r.f32(m.facingY);
        r.flag(m.egg);
        r.i32(m.hatchIn);
        r.flag(m.sleeping);
        r.i32(m.growth);
        r.flag(m.dying);
        r.i32(m.hasDieSet);
        r.flag(m.hungerNoted);
        for (int32_t* p : {&m.hungerCountdown, &m.healthCountdown, &m.habitatCountdown, &m.tirednessCountdown,
                           &m.lifeCountdown, &m.sickChecks, &m.breedCounter, &m.unhappyCountdown, &m.captivityCountdown,
                           &m.companyCountdown, &m.angryOtherCountdown})
            r.i32(*p);
        r.f32(m.height);
        r.f32(m.targetHeight);
    }
    if (v >= 15) {
        r.i32(m.mate);
        r.i32(m.mourning);
        r.i32(m.breath);
        r.i32(m.breathCountdown);
        m.inWater = r.i32() != 0;
    }
    if (v >= 28)
        r.i32(m.fenceTestCountdown);
    if (r.failed)
        return;
    checkId(r, ids, m.id, "animal id");
    // Has to come before the position is used: clamping keeps a NaN, and converting a NaN to a
    // tile number is undefined.
    if (!allFinite({m.x, m.y, m.happiness, m.hunger, m.health, m.energy, m.dirty, m.facingX, m.facingY, m.height,
                    m.targetHeight, m.lastMeal, m.lastWake}))
        damaged(r, "animal value not finite", m.id);
    if (r.failed || type < 0)
        return;
    keepOnMap(world.map, m.x, m.y);
    // The exhibit is not stored but looked up from the tile under the corrected position, so the
    // fences must be loaded before the units.
    m.exhibit = world.fences.exhibitAt(floorTile(m.x), floorTile(m.y));
    // Derived too, as the complement of hunger: hunger 30 gives food 70.
    m.food = 100 - m.hunger;
    // The animation is not in the record, so eggs and dying animals get theirs again here. An egg
    // takes the first branch even if it is also marked dying, and "bdie" is queued only when set()
    // accepts it.
    if (m.egg)
        animals.play(m, "egg_idle", 1, 3600.0f);
    else if (m.dying && m.hasDieSet != 0 && animals.set(m, "bdie"))
        animals.queue(m, "bdie");
    animals.members.push_back(std::move(m));
}

// ---- Staff ----

// Field 6 of a staff record: the member's position, or the point outside its exhibit while it is inside one, in a
// tank or climbing, so that a member loaded without its task stands outside.
std::pair<float, float> standingPoint(const Staff::Member& m) {
    if (m.inExhibit >= 0 || m.inTank != 0 || m.climbing)
        return {m.gateOutX, m.gateOutY};
    return {m.x, m.y};
}

void writeTask(Writer& w, const World& world, const Staff::Member& m) {
    const Staff& staff = world.staff;
    // The actual position. The reader lets it replace the standing point stored earlier in the
    // record, which may be the gate.
    w.f32(m.x);
    w.f32(m.y);
    w.i32(m.layer);
    w.i32(m.task);
    w.i32(m.goalX);
    w.i32(m.goalY);
    w.flag(m.predatorSeen);
    w.i32(m.target);
    w.i32(m.filter);
    w.i32(m.animal);
    w.f32(m.rerouteTime);
    w.i32(m.statusText);
    w.string(m.placeName);
    w.i32(m.visitExhibit);
    w.i32(m.visitPhase);
    // Capped at the number of points; the size itself is a valid value, one past the last point.
    w.u32(uint32_t(std::min<uint64_t>(m.routeIndex, m.route.size())));
    w.u32(uint32_t(m.route.size()));
    for (size_t i = 0; i < m.route.size(); ++i) {
        w.f32(m.route[i].x);
        w.f32(m.route[i].y);
        // The layer list can be shorter than the route; points without a layer of their own get
        // the member's current one. Each point so takes 12 bytes, the element size the reader
        // checks with.
        w.i32(i < m.routeLayers.size() ? m.routeLayers[i] : m.layer);
    }
    w.string(m.food);
    w.f32(m.chaseMs);
    w.i32(m.playsLeft);
    w.flag(m.reverse);
    w.u32(uint32_t(m.sequence.size()));
    for (const Staff::Step& s : m.sequence) {
        w.string(s.anim);
        w.string(s.sound);
        w.flag(s.reverse);
    }
    w.f32(m.animTime);
    w.i32(m.chaseCheck);
    for (int32_t v : {m.heliPhase, m.heliDarts, m.facing, m.wandersLeft})
        w.i32(v);
    for (float v : {m.gateOutX, m.gateOutY, m.gateInX, m.gateInY, m.dropX, m.dropY})
        w.f32(v);
    w.i32(m.feedAnimal);
    w.string(m.anim);
    w.i32(m.inExhibit);
    w.i32(m.inTank);
    w.f32(m.elevation);
    w.flag(m.climbing);
    w.flag(m.climbReverse);
    w.flag(m.climbFlag);
    w.i32(m.fence.x);
    w.i32(m.fence.y);
    w.f32(m.climbTime);
    w.i32(m.climbEndLevel);
    w.i32(m.predator);
    w.f32(m.crowdCheck);
    w.f32(m.talkTime);
    w.i32(m.fence.side);
    w.flag(m.talking);
    w.u32(uint32_t(m.group.size()));
    for (int guest : m.group) {
        const auto& list = world.guests.guests;
        // The guest record has no field for the tour bonus, so it travels with the guide's group.
        // An id that is no longer in the guest list is still written, with the bonus as false.
        const auto g = std::find_if(list.begin(), list.end(), [&](const Guests::Guest& x) { return x.id == guest; });
        w.i32(guest);
        w.flag(g != list.end() && g->tourBonusGiven);
    }
    w.flag(m.underwater);
    // Zeros that hold their places in the format. readTask reads and drops them, together with the
    // kind between them, so the number and width of these writes must not change on one side only.
    w.i32(0);
    w.u8(0);
    w.i32(0);
    const Staff::Type* t = staff.typeOf(m);
    w.i32(t ? t->kind : 0);
    for (int i = 0; i < 5; ++i)
        w.i32(0);
    for (float v : {m.climbFromX, m.climbFromY, m.climbFromZ, m.climbToX, m.climbToY, m.climbToZ})
        w.f32(v);
}

void readTask(Reader& r, uint32_t v, Staff::Member& m, std::vector<std::pair<int, bool>>& group) {
    r.f32(m.x);
    r.f32(m.y);
    r.i32(m.layer);
    r.i32(m.task);
    // A task number outside 0 to 9 is replaced by no task and does not fail the load.
    if (m.task < 0 || m.task >= 10)
        m.task = Staff::None;
    r.i32(m.goalX);
    r.i32(m.goalY);
    r.flag(m.predatorSeen);
    r.i32(m.target);
    r.i32(m.filter);
    r.i32(m.animal);
    r.f32(m.rerouteTime);
    r.i32(m.statusText);
    m.placeName = r.string();
    r.i32(m.visitExhibit);
    r.i32(m.visitPhase);
    // The index comes before the points in the stream, so it is kept aside and capped once the
    // route is known: index 7 with 5 points becomes 5.
    const uint32_t inUse = r.u32();
    const uint32_t points = r.count(1000000, 12);
    for (uint32_t i = 0; i < points && !r.failed; ++i) {
        Staff::Point p;
        r.f32(p.x);
        r.f32(p.y);
        m.route.push_back(p);
        m.routeLayers.push_back(r.i32());
    }
    m.routeIndex = std::min<uint64_t>(inUse, m.route.size());
    m.food = r.string();
    r.f32(m.chaseMs);
    r.i32(m.playsLeft);
    r.flag(m.reverse);
    // Nine bytes is the smallest step: two empty strings of 4 bytes each and a flag.
    const uint32_t steps = r.count(1000, 9);
    for (uint32_t i = 0; i < steps && !r.failed; ++i) {
        Staff::Step s;
        s.anim = r.string();
        s.sound = r.string();
        r.flag(s.reverse);
        m.sequence.push_back(std::move(s));
    }
    // With a sequence present, the plays left cannot exceed its length: 4 left with 3 steps
    // becomes 0. Without one, any number from 0 up is kept.
    if (m.playsLeft < 0 || (!m.sequence.empty() && size_t(m.playsLeft) > m.sequence.size()))
        m.playsLeft = 0;
    r.f32(m.animTime);
    r.i32(m.chaseCheck);
    for (int32_t* p : {&m.heliPhase, &m.heliDarts, &m.facing, &m.wandersLeft})
        r.i32(*p);
    for (float* p : {&m.gateOutX, &m.gateOutY, &m.gateInX, &m.gateInY, &m.dropX, &m.dropY})
        r.f32(*p);
    r.i32(m.feedAnimal);
    m.anim = r.string();
    r.i32(m.inExhibit);
    r.i32(m.inTank);
    r.f32(m.elevation);
    r.flag(m.climbing);
    r.flag(m.climbReverse);
    r.flag(m.climbFlag);
    r.i32(m.fence.x);
    r.i32(m.fence.y);
    r.f32(m.climbTime);
    r.i32(m.climbEndLevel);
    r.i32(m.predator);
    r.f32(m.crowdCheck);
    r.f32(m.talkTime);
    // The side is stored in four bytes here, although the legacy task holds it in one.
    m.fence.side = uint8_t(r.i32());
    r.flag(m.talking);
    // Five bytes each: an id and a flag. The guests come after the staff in the stream, so the ids
    // cannot be matched yet; they are collected in group and used at the end of readUnits.
    const uint32_t followers = r.count(100000, 5);
    for (uint32_t i = 0; i < followers && !r.failed; ++i) {
        const int guest = r.i32();
        const bool bonusGiven = r.u8() != 0;
        group.emplace_back(guest, bonusGiven);
    }
    r.flag(m.underwater);
    r.i32();
    r.u8();
    r.i32();
    r.i32(); // the kind, taken from the type
    for (int i = 0; i < 5; ++i)
        r.i32();
    if (v >= 31)
        for (float* p : {&m.climbFromX, &m.climbFromY, &m.climbFromZ, &m.climbToX, &m.climbToY, &m.climbToZ})
            r.f32(*p);
}

Staff::SavedTask readLegacyTask(Reader& r) {
    Staff::SavedTask t;
    r.i32(t.task);
    // A record without a task ends right after this number. Reading on would eat into the next
    // staff member.
    if (t.task <= 0)
        return t;
    r.i32(t.target);
    r.i32(t.filter);
    t.fence.side = r.u8();
    r.i32(t.fence.x);
    r.i32(t.fence.y);
    r.i32(t.statusText);
    r.i32(t.goalX);
    r.i32(t.goalY);
    t.standing = r.u8() != 0;
    r.i32(t.layer);
    t.routeIndex = r.u32();
    const uint32_t points = r.count(1000000, 12);
    for (uint32_t i = 0; i < points && !r.failed; ++i) {
        Staff::Point p;
        r.f32(p.x);
        r.f32(p.y);
        t.route.push_back(p);
        t.routeLayers.push_back(r.i32());
    }
    return t;
}

void writeStaffMember(Writer& w, const World& world, const Staff::Member& m) {
    const Staff& staff = world.staff;
    const Staff::Type* t = staff.typeOf(m);
    w.string(t ? t->path : std::string());
    w.i32(m.id);
    w.flag(m.female);
    w.i32(m.hair);
    w.i32(m.skin);
    w.string(m.name);
    // While the member is inside an exhibit, in a tank or climbing, this is the outer gate point
    // and not its real position.
    const auto [sx, sy] = standingPoint(m);
    w.f32(sx);
    w.f32(sy);
    for (bool duty : {m.dutyBins, m.dutyLitter, m.dutyFences, m.dutyFilters})
        w.flag(duty);
    w.u32(uint32_t(m.exhibits.size()));
    for (int32_t e : m.exhibits)
        w.i32(e);
    for (float v : {m.dirX, m.dirY, m.idleTime, m.workCheck})
        w.f32(v);
    w.i32(m.speedFactor);
    w.i32(m.tank);
    w.i32(m.showTank);
    w.f32(m.unreachableClear);
    // The flag tells the reader whether a task block follows, so flag and block must depend on the
    // same answer.
    const bool task = staff.savesTask(m);
    w.flag(task);
    if (task)
        writeTask(w, world, m);
}

void readStaffMember(Reader& r, World& world, uint32_t v, std::set<int32_t>& ids, TourTable& tours) {
    Staff& staff = world.staff;
    const std::string typeName = r.string();
    const int type = staff.typeIndex(typeName);
    if (type < 0)
        r.missing(typeName);
    Staff::Member m;
    // Keeps the index from being negative while the remaining fields are read. With an unknown
    // type the function returns before the member is used.
    m.type = std::max(type, 0);
    r.i32(m.id);
    r.flag(m.female);
    r.i32(m.hair);
    r.i32(m.skin);
    m.name = r.string();
    r.f32(m.x);
    r.f32(m.y);
    for (bool* duty : {&m.dutyBins, &m.dutyLitter, &m.dutyFences, &m.dutyFilters})
        r.flag(*duty);
    const uint32_t exhibits = r.count(1000000, 4);
    for (uint32_t i = 0; i < exhibits && !r.failed; ++i)
        m.exhibits.push_back(r.i32());
    if (v >= 12)
        for (float* p : {&m.dirX, &m.dirY, &m.idleTime, &m.workCheck})
            r.f32(*p);
    if (v >= 23)
        r.i32(m.speedFactor);
    bool hasTask = false;
    std::vector<std::pair<int, bool>> group;
    Staff::SavedTask legacy;
    // The record has three layouts after the speed factor. From version 26 on come the tanks and
    // an optional full task; versions 24 and 25 have the short legacy task; older ones have
    // nothing, and the member starts without a task.
    if (v >= 26) {
        r.i32(m.tank);
        r.i32(m.showTank);
        r.f32(m.unreachableClear);
        hasTask = r.u8() == 1;
        if (hasTask)
            readTask(r, v, m, group);
    } else if (v == 24 || v == 25) {
        legacy = readLegacyTask(r);
    }
    if (r.failed)
        return;
    checkId(r, ids, m.id, "staff id");
    bool finite =
        allFinite({m.x,           m.y,          m.dirX,      m.dirY,      m.idleTime,   m.workCheck, m.unreachableClear,
                   m.rerouteTime, m.chaseMs,    m.animTime,  m.gateOutX,  m.gateOutY,   m.gateInX,   m.gateInY,
                   m.dropX,       m.dropY,      m.elevation, m.climbTime, m.crowdCheck, m.talkTime,  m.climbFromX,
                   m.climbFromY,  m.climbFromZ, m.climbToX,  m.climbToY,  m.climbToZ});
    // Only one of the two routes can have points, depending on the version; the other is empty and
    // passes.
    for (const std::vector<Staff::Point>* route : {&m.route, &legacy.route})
        for (const Staff::Point& p : *route)
            finite = finite && allFinite({p.x, p.y});
    if (!finite)
        damaged(r, "staff value not finite", m.id);
    if (r.failed || type < 0)
        return;
    keepOnMap(world.map, m.x, m.y);
    // These points are clamped only after the finite check, for the same reason as an animal's
    // position.
    keepOnMap(world.map, m.gateOutX, m.gateOutY);
    keepOnMap(world.map, m.gateInX, m.gateInY);
    keepOnMap(world.map, m.dropX, m.dropY);
    keepOnMap(world.map, m.climbFromX, m.climbFromY);
    keepOnMap(world.map, m.climbToX, m.climbToY);
    for (std::vector<Staff::Point>* route : {&m.route, &legacy.route})
        for (Staff::Point& p : *route)
            keepOnMap(world.map, p.x, p.y);
    // Streams before version 31 lack the climb's end points: a member saved mid-climb finishes it where it stands.
    if (m.climbing && v < 31) {
        // Both ends of the climb are set to the corrected position, at ground height plus
        // elevation: ground 2 and elevation 0.5 give 2.5. This runs before resume(), so the member
        // is complete by then.
        m.climbFromX = m.climbToX = m.x;
        m.climbFromY = m.climbToY = m.y;
        m.climbFromZ = m.climbToZ = Animals::groundHeight(world.map, m.x, m.y) + m.elevation;
    }
    if (hasTask) {
        // Kept by member id until the guests are loaded. checkId has made the id unique, so no
        // group overwrites another.
        tours[m.id] = std::move(group);
        staff.resume(m);
    } else if (v == 24 || v == 25) {
        staff.restoreTask(m, legacy);
    }
    staff.members.push_back(std::move(m));
}

// ---- Guests ----

void writeGuest(Writer& w, const World& world, const Guests::Guest& g) {
    const Animals& animals = world.animals;
    w.i32(g.id);
    // Unlike species and staff types, the guest type is stored as a plain index, so the order of
    // the guest types matters to old saves.
    w.i32(g.type);
    for (int32_t c : g.colourChoice)
        w.i32(c);
    w.f32(g.x);
    w.f32(g.y);
    for (float need : {g.happiness, g.hunger, g.thirst, g.bathroom, g.tired})
        w.f32(need);
    // Still written for the layout's sake; from version 14 on the reader replaces it with the
    // species name stored further down.
    w.i32(g.favouriteAnimal);
    w.flag(g.leaving);
    w.flag(g.afraid);
    w.string(g.name);
    w.f64(g.arrived);
    w.f32(g.dirX);
    w.f32(g.dirY);
    for (int32_t item : g.carrying)
        w.i32(item);
    w.flag(g.hasLitter);
    w.flag(g.sick);
    w.flag(g.boughtSouvenir);
    for (int32_t c : {g.viewCheck, g.leaveCheck, g.hungerCheck, g.thirstCheck, g.bathroomCheck, g.energyCheck,
                      g.chaseCheck, g.trashCheck, g.souvenirCheck})
        w.i32(c);
    w.u32(uint32_t(g.recentTiles.size()));
    for (const Guests::Tile& t : g.recentTiles) {
        w.i32(t.x);
        w.i32(t.y);
    }
    w.u32(uint32_t(g.thoughts.size()));
    for (const std::string& t : g.thoughts)
        w.string(t);
    const bool known = g.favouriteAnimal >= 0 && size_t(g.favouriteAnimal) < animals.types.size();
    w.string(known ? animals.types[size_t(g.favouriteAnimal)].file : std::string());
    w.i32(g.visits);
    w.u32(uint32_t(g.recentKinds.size()));
    for (int32_t k : g.recentKinds)
        w.i32(k);
    w.flag(g.steadyPace);
}

// The tile of a placed object, for the visited places of streams before version 20.
bool objectTile(const World& world, int32_t id, Guests::Tile& out) {
    // A linear search by id. When nothing matches, out is left untouched.
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.id == id) {
            out = {floorTile(o.x), floorTile(o.y)};
            return true;
        }
    return false;
}

void readGuest(Reader& r, World& world, uint32_t v, std::set<int32_t>& ids) {
    Guests& guests = world.guests;
    Guests::Guest g;
    r.i32(g.id);
    r.i32(g.type);
    for (int32_t& c : g.colourChoice)
        r.i32(c);
    r.f32(g.x);
    r.f32(g.y);
    for (float* need : {&g.happiness, &g.hunger, &g.thirst, &g.bathroom, &g.tired})
        r.f32(*need);
    r.i32(g.favouriteAnimal);
    r.flag(g.leaving);
    r.flag(g.afraid);
    g.name = r.string();
    r.f64(g.arrived);
    if (v >= 12) {
        r.f32(g.dirX);
        r.f32(g.dirY);
        for (int32_t& item : g.carrying)
            r.i32(item);
        r.flag(g.hasLitter);
        r.flag(g.sick);
        r.flag(g.boughtSouvenir);
        for (int32_t* c : {&g.viewCheck, &g.leaveCheck, &g.hungerCheck, &g.thirstCheck, &g.bathroomCheck,
                           &g.energyCheck, &g.chaseCheck, &g.trashCheck, &g.souvenirCheck})
            r.i32(*c);
        // From version 20 on a place is a tile of two numbers, 8 bytes. Before that it is a 4-byte
        // object id, turned into the object's present tile, which needs the objects loaded first;
        // ids that match nothing are dropped.
        const uint32_t places = r.count(100000, v >= 20 ? 8 : 4);
        for (uint32_t i = 0; i < places && !r.failed; ++i) {
            Guests::Tile t;
            if (v >= 20) {
                r.i32(t.x);
                r.i32(t.y);
                g.recentTiles.push_back(t);
            } else if (objectTile(world, int32_t(r.u32()), t)) {
                g.recentTiles.push_back(t);
            }
        }
        // More than ten thoughts fail the load. Four bytes is the smallest string, its length
        // alone.
        const uint32_t thoughts = r.count(10, 4);
        for (uint32_t i = 0; i < thoughts && !r.failed; ++i)
            g.thoughts.push_back(r.string());
    }
    if (v >= 14) {
        const std::string favourite = r.string();
        // A favourite species that is not found does not fail the load, whereas an animal of that
        // species does.
        g.favouriteAnimal = favourite.empty() ? -1 : world.animals.typeIndex(favourite);
        if (v >= 20) {
            r.i32(g.visits);
        } else {
            // Versions 14 to 19 list visited exhibits by id. Each stands in as the first tile of
            // its set, added behind the places read above; exhibits that are gone or have no tiles
            // are skipped.
            const uint32_t exhibits = r.count(10000, 4);
            for (uint32_t i = 0; i < exhibits && !r.failed; ++i) {
                const Fences::Exhibit* e = world.fences.exhibit(r.i32());
                if (e && !e->tiles.empty())
                    g.recentTiles.push_back({e->tiles.begin()->first, e->tiles.begin()->second});
            }
        }
    } else if (g.favouriteAnimal < -1 || g.favouriteAnimal >= int(world.animals.types.size())) {
        // Before version 14 only the index was stored, so one outside the present type list is
        // cleared.
        g.favouriteAnimal = -1;
    }
    if (v >= 18) {
        const uint32_t recent = r.count(5, 4);
        for (uint32_t i = 0; i < recent && !r.failed; ++i)
            g.recentKinds.push_back(r.i32());
    }
    if (v >= 22)
        r.flag(g.steadyPace);
    if (r.failed)
        return;
    checkId(r, ids, g.id, "guest id");
    if (!allFinite({g.x, g.y, g.dirX, g.dirY, g.happiness, g.hunger, g.thirst, g.bathroom, g.tired, g.arrived}))
        damaged(r, "guest value not finite", g.id);
    // A guest below -100 has left the zoo, and the update that saw it go would have removed it.
    if (r.failed || g.x < -100)
        return;
    keepOnMap(world.map, g.x, g.y);
    // Keeps the last ten entries: with 13, the first three go. Older streams can exceed ten
    // because places and exhibits share the list.
    if (g.recentTiles.size() > 10)
        g.recentTiles.erase(g.recentTiles.begin(), g.recentTiles.end() - 10);
    // These three values are not in the record, so each loaded guest gets the same start, except
    // that eatSoon depends on the first carried item.
    g.justDone = true;
    g.tickMs = 500;
    g.eatSoon = g.carrying[0] != 0;
    // A guest whose type index is out of range is left out without failing the load.
    if (g.type >= 0 && size_t(g.type) < guests.types.size())
        guests.guests.push_back(std::move(g));
}

// Counters by type index, stored by type name.
template <class Name> void writeCounters(Writer& w, const std::map<int32_t, int32_t>& counters, Name name) {
    // Collected first because the count precedes the entries, and types without a name are
    // dropped: three counters with one unknown type give a count of 2.
    std::vector<std::pair<std::string, int32_t>> named;
    for (const auto& [type, n] : counters)
        if (const std::string* s = name(type))
            named.emplace_back(*s, n);
    w.u32(uint32_t(named.size()));
    for (const auto& [s, n] : named) {
        w.string(s);
        w.i32(n);
    }
}

template <class Index> void readCounters(Reader& r, std::map<int32_t, int32_t>& counters, Index index) {
    counters.clear();
    const uint32_t n = r.count(1000000, 1);
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        const std::string name = r.string();
        const int32_t value = r.i32();
        const int type = index(name);
        // A name that is not known here is skipped after its value has been read, so the stream
        // stays aligned.
        if (!r.failed && type >= 0)
            counters[type] = value;
    }
}

// The next id after every id in use, so that no id is given out twice, and never one below 1.
template <class List> int32_t nextAfter(int32_t next, const List& list) {
    next = std::max(next, 1);
    // With next at 5 and ids 3, 9 and 6 the result is 10. Leaving out INT32_MAX keeps the addition
    // from overflowing.
    for (const auto& unit : list)
        if (unit.id >= next && unit.id < INT32_MAX)
            next = unit.id + 1;
    return next;
}

} // namespace

// Appends to out without clearing it. The order is animals, staff, guests, each list followed by
// its own trailer, with the world clock last; readUnits depends on exactly this order.
void writeUnits(std::vector<uint8_t>& out, const World& world) {
    Writer w;
    const Animals& animals = world.animals;
    w.u32(uint32_t(animals.members.size()));
    for (const Animals::Member& m : animals.members)
        writeAnimal(w, animals, m);
    w.i32(animals.nextId);
    writeCounters(w, animals.adoptedOfType, [&](int32_t type) {
        return type >= 0 && size_t(type) < animals.types.size() ? &animals.types[size_t(type)].file : nullptr;
    });
    w.f64(animals.now);

    const Staff& staff = world.staff;
    w.u32(uint32_t(staff.members.size()));
    for (const Staff::Member& m : staff.members)
        writeStaffMember(w, world, m);
    w.i32(staff.nextId);
    writeCounters(w, staff.hiredCount, [&](int32_t type) {
        return type >= 0 && size_t(type) < staff.types.size() ? &staff.types[size_t(type)].path : nullptr;
    });

    const Guests& guests = world.guests;
    w.u32(uint32_t(guests.guests.size()));
    for (const Guests::Guest& g : guests.guests)
        writeGuest(w, world, g);
    w.i32(guests.nextId);
    w.i32(guests.highestId);
    w.f64(guests.time);
    w.f64(world.worldClock);
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
}

// Replaces the units of the world in place. The lists are cleared as their turn comes, so when it
// returns false the world holds only part of the stream and must not be played on. Map, fences,
// objects and the type lists have to be ready beforehand, since the record readers look things up
// in them.
bool readUnits(Reader& reader, World& world, uint32_t version) {
    Reader& r = reader;
    Animals& animals = world.animals;
    animals.clear();
    std::set<int32_t> ids;
    // An element size of 1 is only a rough lower bound; a stream that ends early is caught by the
    // failure test in the loop.
    const uint32_t animalCount = r.count(1000000, 1);
    for (uint32_t i = 0; i < animalCount && !r.failed; ++i)
        readAnimal(r, world, version, ids);
    r.i32(animals.nextId);
    readCounters(r, animals.adoptedOfType, [&](const std::string& name) { return animals.typeIndex(name); });
    r.f64(animals.now);
    // Done after the members are read, so a stored next id that is too low is raised above them.
    animals.nextId = nextAfter(animals.nextId, animals.members);
    animals.markDirty(-1);

    Staff& staff = world.staff;
    staff.clear();
    TourTable tours;
    ids.clear();
    const uint32_t staffCount = r.count(1000000, 1);
    for (uint32_t i = 0; i < staffCount && !r.failed; ++i)
        readStaffMember(r, world, version, ids, tours);
    r.i32(staff.nextId);
    staff.nextId = nextAfter(staff.nextId, staff.members);
    readCounters(r, staff.hiredCount, [&](const std::string& name) { return staff.typeIndex(name); });

    Guests& guests = world.guests;
    guests.guests.clear();
    guests.held = -1;
    ids.clear();
    const uint32_t guestCount = r.count(1000000, 1);
    for (uint32_t i = 0; i < guestCount && !r.failed; ++i)
        readGuest(r, world, version, ids);
    r.i32(guests.nextId);
    // Older streams lack this value, so it is taken from the stored next id: 51 gives 50, and 0
    // gives 0. It has to be read before nextAfter changes nextId, and the 64-bit subtraction
    // cannot overflow.
    guests.highestId = version >= 29 ? r.i32() : int32_t(std::max<int64_t>(int64_t(guests.nextId) - 1, 0));
    guests.nextId = nextAfter(guests.nextId, guests.guests);
    // Tours can be restored only now that both staff and guests are in their lists. A guide
    // without a saved group, as from a legacy task, gets an empty one from the map lookup.
    if (!r.failed)
        for (Staff::Member& m : staff.members)
            if (m.task == Staff::Tour)
                staff.restoreTour(m, tours[m.id]);
    r.f64(guests.time);
    r.f64(world.worldClock);
    return !r.failed;
}

} // namespace SaveGame

} // namespace kx1
