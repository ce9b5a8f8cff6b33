// The staff system's members and their step: lookups, the monthly cost, entry into the occupancy index,
// animation playing and timing, walking speeds, the walk along a route with the push-aside of other staff,
// arrival at work, the end of a piece of work, the idle chooser, the predator check and compost delivery.

#include "staff/Staff.h"

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/HookList.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "objects/PlacedObjects.h"
#include "render/SoundManager.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"
#include "zoo/Economy.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Passed as the source name with the trace steps logged from this file.
const char kTraceFile[] = "src/Staff";

// Kinds that serve exhibits from inside. update uses this to drop exhibits under two tiles and to
// end pointless visits, and idleStep uses it to choose between wandering and standing still.
bool keeperLike(int kind) {
    return kind == Staff::Keeper || kind == Staff::Scientist || kind == Staff::Marine;
}

// Status text for a member with nothing to do, chosen by kind; arrive uses it once a flight is
// over.
int idleText(int kind) {
    return kind == Staff::Guide ? 10402 : kind == Staff::Maintenance ? 10506 : 10304;
}

// Rounds down rather than toward zero, so -0.5 lands on tile -1 and not on tile 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

// Sets the facing as a unit vector toward the point. Within 0.001 of the member the old facing
// stays, which also avoids dividing by zero.
void turnToward(Staff::Member& m, float tx, float ty) {
    float dx = tx - m.x, dy = ty - m.y, d = std::hypot(dx, dy);
    if (d > 0.001f) {
        m.dirX = dx / d;
        m.dirY = dy / d;
    }
}

} // namespace

// The table is indexed by the task value, so its order must match the task numbering from 0 to 9.
// Values outside that range are clamped to the nearest end.
const char* staffTaskName(int task) {
    static const char* const names[] = {"nothing",          "fix a fence",       "service a filter", "sweep litter",
                                        "visit an exhibit", "catch an animal",   "give a tour",      "empty a bin",
                                        "bag dung",         "run from an animal"};
    return names[std::clamp(task, 0, 9)];
}

Staff::Staff() = default;

// Draws a whole number from lo to hi, both included, without bias. The 32-bit draw is multiplied
// by the count n and the upper half of the product is the result. Needs lo <= hi: a hi of lo - 1
// would make n zero and divide by it.
int Staff::drawBetween(int lo, int hi) {
    const uint64_t n = static_cast<uint64_t>(int64_t(hi) - int64_t(lo) + 1);
    // 2^32 mod n is the size of the uneven remainder. Products whose low half falls below it are
    // drawn again, so each result has the same number of source values. For drawBetween(0, 3), n
    // is 4 and the threshold 0, so one draw is enough.
    const uint64_t threshold = (uint64_t(1) << 32) % n;
    uint64_t m = uint64_t(uint32_t(rng())) * n;
    while ((m & 0xffffffffu) < threshold)
        m = uint64_t(uint32_t(rng())) * n;
    return static_cast<int>(int64_t(lo) + int64_t(m >> 32));
}

// Uses the top 24 bits of a draw, which a float holds exactly, so the result runs from 0 up to but
// never reaching 1.
float Staff::drawUnit() {
    return static_cast<float>(uint32_t(rng()) >> 8) / 16777216.0f;
}

// Empties the system for a new or loaded zoo. Targets are dropped and loop sounds stopped while
// the members still exist, because the track numbers are lost once the list is cleared.
void Staff::clear() {
    for (Member& m : members) {
        dropTarget(m);
        if (m.loopTrack >= 0)
            SoundManager::instance().stop(m.loopTrack);
    }
    members.clear();
    hiredCount.clear();
    lastVisit.clear();
    messages.clear();
    // -1 means no member, so none of these ids can match someone hired later.
    ringId = selectedId = heldId = -1;
    jobs.clear();
    pilesSeen.clear();
    binsSeen.clear();
    fenceLevels.clear();
    filterLevels.clear();
}

// Linear search by id, null when there is no such member. The pointer leads into the member list,
// so look it up again after members are added or removed.
Staff::Member* Staff::member(int id) {
    for (Member& m : members)
        if (m.id == id)
            return &m;
    return nullptr;
}

const Staff::Member* Staff::member(int id) const {
    return const_cast<Staff*>(this)->member(id);
}

// Finds a type by path or base path, ignoring ASCII case in the name given. The stored paths are
// compared as they are, so they must already be lower case. The first match wins and -1 means
// none.
int Staff::typeIndex(const std::string& name) const {
    std::string n = name;
    for (char& c : n)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // An empty base path is skipped, otherwise an empty name would match the first type that has
    // none.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].path == n || (!types[i].basePath.empty() && types[i].basePath == n))
            return static_cast<int>(i);
    return -1;
}

// Null when the member's type index is out of range; callers must test for it.
const Staff::Type* Staff::typeOf(const Member& m) const {
    return m.type >= 0 && size_t(m.type) < types.size() ? &types[size_t(m.type)] : nullptr;
}

// Summed in 64 bits and clamped at the end, so a large staff can't overflow the int result.
// Members without a valid type cost nothing.
int Staff::monthlyCost() const {
    int64_t total = 0;
    for (const Member& m : members)
        if (const Type* t = typeOf(m))
            total += t->monthlyCost;
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Walking staff go in as units of kind 0, the kind walkStep looks for when it steps around
// colleagues. A helicopter blocks a rectangle of tiles instead, and the member in the player's
// hand takes up no room.
void Staff::addToGrid(WorldIndex& grid) const {
    for (const Member& m : members) {
        if (m.id == heldId)
            continue;
        const Type* t = typeOf(m);
        if (!t || t->kind != Helicopter) {
            grid.addUnit(0, m.id, m.x, m.y);
            continue;
        }
        // The footprint is centred on the member and its sides swap for facings 2, 3, 6 and 7. A
        // base 4 wide and 2 deep at (10, 10) starts at tile (8, 9), or at (9, 8) when swapped.
        int w = t->baseWidth, h = t->baseDepth;
        if ((m.facing & 6) == 2 || (m.facing & 6) == 6)
            std::swap(w, h);
        grid.fillBlock(floorTile(m.x - float(w) / 2), floorTile(m.y - float(h) / 2), w, h, WorldIndex::StaffBase);
    }
}

// Starts an animation that runs count times. update counts playsLeft down and calls playOver at
// zero. Clearing the route makes the member stand still, and clearing the sequence keeps an older
// behaviour set from taking over.
void Staff::play(Member& m, const std::string& anim, int count) {
    workSound(m, anim);
    m.anim = anim;
    m.animTime = 0;
    m.playsLeft = count;
    m.sequence.clear();
    m.reverse = false;
    m.route.clear();
}

// Plays a named behaviour set step by step, each step once, so count matters only for the
// fallback. The fallback is used when the type is unknown or lacks the set.
void Staff::playSet(Member& m, const std::string& set, const std::string& fallback, int count) {
    const Type* t = typeOf(m);
    // Without a type the iterator is only default-built; the next test checks the type first, so
    // it is never compared.
    auto it = t ? t->behaviours.find(set) : decltype(t->behaviours.end()){};
    if (!t || it == t->behaviours.end()) {
        play(m, fallback, count);
        return;
    }
    m.sequence = it->second;
    m.animTime = 0;
    m.playsLeft = static_cast<int32_t>(m.sequence.size());
    m.route.clear();
    nextStep(m);
}

// Loads the step that playsLeft points at, counting from the end: with 3 steps, playsLeft 3, 2 and
// 1 give steps 0, 1 and 2. Out of that range nothing changes, which covers the call made after the
// last step.
void Staff::nextStep(Member& m) {
    const int steps = static_cast<int>(m.sequence.size());
    if (m.playsLeft < 1 || m.playsLeft > steps)
        return;
    const Step& s = m.sequence[size_t(steps - m.playsLeft)];
    m.anim = s.anim;
    m.reverse = s.reverse;
    const Type* t = typeOf(m);
    if (!t || s.sound.empty())
        return;
    auto it = t->sounds.find(s.sound);
    // The hook supplies the position to play at and can refuse by returning false; the step then
    // runs silently.
    float sx = 0, sy = 0;
    if (it != t->sounds.end() && soundAtHook && soundAtHook(m.x, m.y, sx, sy))
        SoundManager::instance().playAt(it->second.name, sx, sy, it->second.attenuation);
}

// Length of one play in seconds. Missing art counts as one second, so timed work still comes to an
// end. A frame time of 0 is taken as 100 ms: 12 such frames last 1.2 seconds.
float Staff::animSeconds(const Member& m, const std::string& anim) {
    const Animation* art = animation(m, anim);
    if (!art)
        return 1.0f;
    const float frames = float(std::max<int32_t>(1, art->maxFrames));
    const float ms = art->frameTime ? float(art->frameTime) : 100.0f;
    return frames * ms / 1000.0f;
}

// Fleeing takes precedence over fast. The stored walkSpeed is used for the plain case, and any
// multiplier goes through speedFromRate with the matching rate.
float Staff::tileSpeed(const Member& m, bool fleeing, bool fast) const {
    const Type* t = typeOf(m);
    if (!t)
        return speedFromRate(33);
    // The multiplier joins the cheat's doubling, limited to one type name, with the member's own
    // speedFactor, which arrive resets to 1. It is 64 bits wide so that the product with a rate
    // can't overflow.
    const int64_t c = RenameCheats::flags().fastScientists && t->nameId == 9551 ? 2 : 1;
    const int64_t f = c * int64_t(m.speedFactor);
    // A flee rate below 1 means none is set, and the fast rate stands in.
    if (fleeing)
        return speedFromRate(f * int64_t(t->fleeRate < 1 ? t->fastRate : t->fleeRate));
    if (fast)
        return speedFromRate(f * int64_t(t->fastRate));
    return f == 1 ? t->walkSpeed : speedFromRate(f * int64_t(t->slowRate));
}

// Returns the id of an animal that preys on this member, or -1. Members standing inside an exhibit
// are never threatened. An animal noticed earlier is preferred to a nearer new one.
int Staff::predatorNear(const Member& m, const Fences& fences) const {
    const Type* t = typeOf(m);
    if (!animals || !t || fences.exhibitAt(floorTile(m.x), floorTile(m.y)) >= 0)
        return -1;
    // Crated and tranquilised animals and eggs are no threat. The prey list depends on the animal:
    // index 2 for a baby, 1 for a female, 0 otherwise.
    auto qualifies = [&](const Animals::Member& a) {
        if (a.type < 0 || size_t(a.type) >= animals->types.size() || a.crated || a.egg || a.tranquilised)
            return false;
        const auto& prey = animals->types[size_t(a.type)].prey;
        return prey[a.baby ? 2 : a.female ? 1 : 0].count(t->nameId) > 0;
    };
    const int mx = floorTile(m.x), my = floorTile(m.y);
    // The known predator is kept while it is inside a square of tiles, a wider area than the
    // circle used for new ones, and it need not still be marked as escaped. With radius 5, an
    // animal 5 tiles off on both axes is kept.
    if (m.predator >= 0)
        if (const Animals::Member* a = animals->member(m.predator))
            if (qualifies(*a) && std::abs(floorTile(a->x) - mx) <= predatorRadius &&
                std::abs(floorTile(a->y) - my) <= predatorRadius)
                return a->id;
    int best = -1;
    // Starting at the radius squared with a strict comparison leaves out the rim. With radius 5,
    // offsets of 4 and 2 give 20 and count, while 5 and 0 give 25 and don't. On a tie the earlier
    // animal stays.
    int64_t bestD = int64_t(predatorRadius) * predatorRadius;
    for (const Animals::Member& a : animals->members) {
        if (!a.escaped || !qualifies(a))
            continue;
        int64_t dx = floorTile(a.x) - mx, dy = floorTile(a.y) - my;
        int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = a.id;
        }
    }
    return best;
}

// Credits the compost building nearest to the point, measured along the axes and with no distance
// limit. Without such a building nothing is earned.
void Staff::deliverCompost(float x, float y) {
    if (!objects)
        return;
    PlacedObjects::Object* best = nullptr;
    float bestD = 0;
    for (PlacedObjects::Object& o : objects->objects) {
        if (o.typeName != "compost")
            continue;
        float d = std::fabs(o.x - x) + std::fabs(o.y - y);
        if (!best || d < bestD) {
            best = &o;
            bestD = d;
        }
    }
    if (!best)
        return;
    best->usersThisMonth += 1;
    best->usersTotal += 1;
    // A NaN or negative price adds nothing to the building's income. The recycling amount below is
    // a separate sum, collected in compostIncome.
    best->income += std::isnan(best->price) ? 0.0 : std::max(0.0, double(best->price));
    compostIncome += economy.cZooDooRecyclingAmount;
}

std::string Staff::displayName(const Member& m) const {
    // What the member is doing: the text of its status, naming the place it works at or goes to.
    if (m.statusText == 0 || !resources)
        return {};
    // Only the first %s is replaced by the place name; text without one is returned unchanged.
    std::string text = resources->getString(static_cast<uint32_t>(m.statusText));
    if (text.size() > 1)
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, m.placeName);
    return text;
}

// Steps each member once, after the job list is brought up to date so idle members see current
// jobs. The numbered stages are in order of precedence: a stage that handles the member ends its
// turn with continue, so moving one changes what can interrupt what.
void Staff::update(float dt, const WorldMap& map, Fences& fences) {
    clock += dt;
    noteJobs(map, fences);
    for (size_t i = 0; i < members.size(); ++i) {
        // m, and t below, are references into the lists, so nothing called in this loop may add or
        // remove members or types.
        Member& m = members[i];
        LabTrace::Who who("staff", m.id);
        const Type* tp = typeOf(m);
        if (!tp)
            continue; // a member whose type is gone is left as it stands
        const Type& t = *tp;

        // 1. The helicopter's loop sound fades.
        if (t.kind == Helicopter && m.loopTrack >= 0 && m.loopFading) {
            // The fade runs over 4000 ms, down to 0 when fading in and up to 4000 when fading out.
            // Three quarters of it is added to the type's attenuation, so a half-done fade of 2000
            // adds 1500.
            m.loopFade = std::clamp(m.loopFade + dt * 1000.0f * (m.loopFadeIn ? -1.0f : 1.0f), 0.0f, 4000.0f);
            SoundManager::instance().setTrackAttenuation(m.loopTrack,
                                                         t.loopAttenuation + int(std::trunc(m.loopFade * 0.75f)));
            if (m.loopFadeIn && m.loopFade <= 0)
                m.loopFading = false;
            else if (!m.loopFadeIn && m.loopFade >= 4000.0f) {
                // Fully faded out, the track is stopped and its number forgotten, so later code
                // won't touch a track that may have been reused.
                m.loopFading = false;
                SoundManager::instance().stop(m.loopTrack);
                m.loopTrack = -1;
            }
        }
        // 2. A tour guide's crowd tick.
        bool crowdStep = false;
        if (t.kind == Guide) {
            m.crowdCheck -= dt;
            if (m.crowdCheck <= 0) {
                // Adding the interval instead of setting it keeps the overshoot, so the average
                // pace doesn't depend on the frame rate. The tick is used in stage 12.
                m.crowdCheck += float(t.crowdCheck);
                crowdStep = true;
            }
        }
        // 3. Exhibits that are gone, or too small for keepers, are no longer assigned.
        std::erase_if(m.exhibits, [&](int id) {
            const Fences::Exhibit* e = fences.exhibit(id);
            return !e || (keeperLike(t.kind) && e->tiles.size() < 2);
        });
        // 4. A visit to an exhibit with nothing to do there ends before it starts.
        if (keeperLike(t.kind) && m.task == Visit && m.visitPhase == 0 && m.inExhibit < 0 && !m.climbing) {
            if (const Fences::Exhibit* e = fences.exhibit(m.visitExhibit)) {
                // Zero means there is still a reason to go. The test applies only on the way
                // there; once the member is climbing or inside, visitStep decides.
                int answer = mayServe(m, *e);
                if (answer != 0) {
                    LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x423f75",
                                   "Going to the habitat: nothing there needs it now, the job ends",
                                   {{"exhibit", e->name}, {"answer", answer}});
                    m.task = None;
                    m.visitExhibit = -1;
                    m.route.clear();
                    m.routeIndex = 0;
                    m.anim = "idle";
                    m.animTime = 0;
                    // A short pause before the idle code runs again, so the member doesn't pick
                    // its next action in the same instant.
                    m.idleTime = 0.5f;
                    m.statusText = 10304;
                    m.placeName.clear();
                    m.unreachable.clear();
                    m.unreachableAnimals.clear();
                    continue;
                }
            }
        }
        // 5. Clocks.
        m.animTime += dt;
        // These clocks also run for held members and show performers, whose turns end further
        // down. workCheck keeps falling during work, so it is often well below zero when the
        // member becomes idle.
        m.age += dt;
        m.workCheck -= dt;
        if (t.kind == Maintenance) {
            // Tiles that could not be reached are forgotten at intervals, so a path built since
            // then gets a new try. The interval is set in milliseconds and counted in seconds.
            m.unreachableClear -= dt;
            if (m.unreachableClear <= 0) {
                m.unreachable.clear();
                m.unreachableClear = float(t.clearInvalidListInterval) / 1000.0f;
            }
        }
        // 6. Held by the player's hand.
        if (m.id == heldId) {
            // Picking up a helicopter abandons its mission: target, sound and phase are reset.
            // Other staff keep their task and go on with it once put down.
            if (t.kind == Helicopter) {
                dropTarget(m);
                if (m.loopTrack >= 0)
                    SoundManager::instance().stop(m.loopTrack);
                m.loopTrack = -1;
                m.heliPhase = 0;
                m.anim = "idle";
            }
            continue;
        }
        // 7. A show performer is driven by the show.
        if (m.showTank >= 0)
            continue;
        // 8. The helicopter.
        if (t.kind == Helicopter) {
            helicopterStep(m, dt, map, fences);
            continue;
        }
        // 9. Climbing.
        if (m.climbing) {
            m.climbTime += dt;
            // The minimum of 0.1 seconds keeps the division below from blowing up on a very short
            // animation.
            float d = std::max(animSeconds(m, "climb"), 0.1f);
            float p = std::min(1.0f, m.climbTime / d);
            m.x = m.climbFromX + (m.climbToX - m.climbFromX) * p;
            m.y = m.climbFromY + (m.climbToY - m.climbFromY) * p;
            float z = m.climbFromZ + (m.climbToZ - m.climbFromZ) * p;
            // The height runs in a straight line between the two ends, but elevation is stored
            // relative to the ground under the member, so the ground is taken away at each point
            // of the climb.
            float diff = z - Animals::groundHeight(map, m.x, m.y);
            m.elevation = diff;
            if (p >= 1.0f) {
                m.climbing = false;
                m.inTank = m.climbEndLevel;
                // Height above ground is kept only when the climb ends in a tank; on land the
                // member is set back on the ground.
                m.elevation = m.climbEndLevel != 0 && diff > 0 ? diff : 0;
                m.anim = "idle";
                m.animTime = 0;
                if (m.task == Visit)
                    visitStep(m, map, fences);
            }
            continue;
        }
        // 10. Predators.
        if (t.kind <= Marine && m.tank < 0 && m.inTank == 0) {
            bool checked = false;
            m.chaseMs += dt * 1000.0f;
            // Whole seconds are taken off one by one, so a long frame still counts each of them.
            // With a type value of 3, the countdown restarts at 2 and falls below zero again three
            // seconds later.
            while (m.chaseMs >= 1000.0f) {
                m.chaseMs -= 1000.0f;
                if (--m.chaseCheck < 0) {
                    m.chaseCheck = t.chaseCheck - 1;
                    checked = true;
                    // A member already fleeing keeps its predator; the flee call below then runs
                    // again for the same animal.
                    if (m.task != Flee) {
                        m.predator = predatorNear(m, fences);
                        m.predatorSeen = m.predator >= 0;
                    }
                }
            }
            if (checked && m.predatorSeen) {
                const Animals::Member* a = animals ? animals->member(m.predator) : nullptr;
                LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x440602", "Saw escaped animal",
                               {{"animal", a ? a->name : std::string()}});
                flee(m, map, fences);
                // flee can leave the task as it was; the member then carries on with its turn as
                // usual.
                if (m.task == Flee)
                    continue;
            }
        }
        // 11. Animations in progress.
        if (m.playsLeft >= 1) {
            float d = animSeconds(m, m.anim);
            if (m.animTime >= d) {
                // The remainder carries over into the next play, so a run of plays keeps its total
                // length.
                m.animTime -= d;
                // The sound is repeated only for a plain repeated animation; steps of a sequence
                // bring their own in nextStep.
                if (m.playsLeft > 1 && m.sequence.empty())
                    workSound(m, m.anim);
                m.playsLeft -= 1;
                if (!m.sequence.empty())
                    nextStep(m);
                if (m.playsLeft == 0)
                    playOver(m, t, map, fences);
            }
            continue;
        }
        // 12. Tour talk.
        if (m.task == Tour) {
            // The guide gathers followers while walking or talking, but not when it has reached
            // the end of its route and the talk hasn't begun.
            if (crowdStep && !(m.routeIndex >= m.route.size() && !m.talking))
                gatherGroup(m, map, fences);
            if (m.talking) {
                m.talkTime -= dt;
                if (m.anim != "speak") {
                    m.anim = "speak";
                    m.animTime = 0;
                }
                if (m.talkTime <= 0) {
                    m.talking = false;
                    // The guests are released by guide id before the guide's own list is emptied,
                    // so the hook still finds the group whole.
                    if (releaseGroupHook)
                        releaseGroupHook(m.id);
                    m.group.clear();
                    m.task = None;
                    m.anim = "idle";
                    m.idleTime = 0.5f;
                    m.statusText = 10402;
                    m.placeName.clear();
                    m.workCheck = 0;
                }
                continue;
            }
        }
        // 13. Catching.
        if (m.task == Catch) {
            catchStep(m, dt, map, fences);
            // If the catch is still on and no animation has begun, the turn goes on so the member
            // can walk its route in this same update.
            if (m.task != Catch || m.playsLeft != 0)
                continue;
        }
        // 14. Walking, or the bin search of a bin job without a destination.
        if (t.kind == Maintenance && m.task == EmptyBin && m.route.empty() && m.playsLeft == 0) {
            binWithoutDestination(m, map, fences);
            continue;
        }
        if (m.routeIndex < m.route.size()) {
            walkStep(m, t, dt, map, fences);
            continue;
        }
        // 15. Idle.
        idle(m, t, dt, map, fences);
    }
}

// Moves one step along the route and calls arrive at its end. The animation and speed depend on
// the task: fleeing uses the type's own, catching runs, and the rest walk or use the underwater
// movement.
void Staff::walkStep(Member& m, const Type& t, float dt, const WorldMap& map, Fences& fences) {
    // The pile may have gone while the member was on its way; it is looked up on each step so that
    // nobody walks to an empty spot. workCheck 0 lets the member look for other work after the
    // short pause.
    if ((m.task == SweepLitter || m.task == BagDung) && (!piles || !piles->find(m.target))) {
        if (m.task == SweepLitter)
            LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x52cef4",
                           "Done with trash piles: the litter's gone before it got there", {});
        else
            LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x4a25df",
                           "The dung's gone before it got there: the job ends", {});
        m.route.clear();
        m.routeIndex = 0;
        m.task = None;
        m.target = -1;
        m.anim = "idle";
        m.idleTime = 0.5f;
        m.workCheck = 0;
        m.statusText = 10506;
        return;
    }
    const Point w = m.route[size_t(m.routeIndex)];
    const float dx = w.x - m.x, dy = w.y - m.y;
    const float dist = std::hypot(dx, dy);
    std::string anim;
    float speed;
    if (m.task == Flee) {
        anim = t.fleeAnim;
        speed = tileSpeed(m, true, false);
    } else if (m.task == Catch) {
        anim = "run";
        speed = tileSpeed(m, false, true);
    } else {
        anim = m.underwater ? "subclean" : "walk";
        speed = tileSpeed(m, false, false);
    }
    if (anim != m.anim) {
        m.anim = anim;
        m.animTime = 0;
    }
    const float step = speed * dt;
    if (dist > 0.0001f) {
        m.dirX = dx / dist;
        m.dirY = dy / dist;
    }
    if (m.routeIndex < m.routeLayers.size())
        m.layer = m.routeLayers[size_t(m.routeIndex)];
    // Reaching a waypoint snaps to it and drops the rest of the step, so at most one waypoint is
    // passed per update. In the other branch dist is above step and therefore not zero, which
    // makes the divisions there valid.
    if (step >= dist) {
        m.x = w.x;
        m.y = w.y;
        m.routeIndex += 1;
    } else {
        float nx = m.x + step * dx / dist, ny = m.y + step * dy / dist;
        if (index) {
            for (const WorldIndex::Unit& u : index->unitsNear(m.x, m.y, 0.6f)) {
                if (u.kind != 0 || u.id == m.id)
                    continue;
                const float ux = u.x - m.x, uy = u.y - m.y, ul = std::hypot(ux, uy);
                // Only colleagues ahead count: the cosine of the angle to the walking direction
                // must be at least 0.3, roughly 72 degrees to either side. One at practically the
                // same spot is skipped, having no direction.
                if (ul < 0.001f || (ux * dx + uy * dy) / (ul * dist) < 0.3f)
                    continue;
                // The sign of the cross product tells which side the other is on, and the push
                // goes to the opposite side. Someone exactly ahead gives zero and so the positive
                // side.
                const float s = uy * dx - ux * dy > 0 ? -1.0f : 1.0f;
                // The push grows as the gap closes: at 0.3 tiles it is half a step, at 0.6
                // nothing. Pushes from several colleagues add up.
                const float push = (0.6f - ul) * step / 0.6f;
                const float cx = nx + s * push * -dy / dist, cy = ny + s * push * dx / dist;
                // A push onto a tile the member can't walk on is ignored, so crowding can't shove
                // it through a fence or out of its exhibit.
                if (walkable(floorTile(cx), floorTile(cy), map, fences, m.inExhibit)) {
                    nx = cx;
                    ny = cy;
                }
            }
        }
        m.x = nx;
        m.y = ny;
    }
    if (m.routeIndex >= m.route.size())
        arrive(m, t, map, fences);
}

// Called once the last waypoint is reached. Work tasks turn to their target and start an animation
// whose end leads to playOver, where the work takes effect; visits, tours and flights are settled
// here.
void Staff::arrive(Member& m, const Type& t, const WorldMap& map, Fences& fences) {
    m.route.clear();
    m.routeIndex = 0;
    m.speedFactor = 1;
    switch (m.task) {
    case FixFence: {
        const Fences::Edge& e = m.fence;
        // Side 1 is an edge running along x, so its middle is half a tile along x; the other side
        // runs along y.
        if (e.side == 1)
            turnToward(m, float(e.x) + 0.5f, float(e.y));
        else
            turnToward(m, float(e.x), float(e.y) + 0.5f);
        m.statusText = 10510;
        playSet(m, "bfix", "fix", 2);
        break;
    }
    case ServiceFilter: {
        // Starting from the member's own position means a filter that no longer exists leaves the
        // facing unchanged.
        float tx = m.x, ty = m.y;
        if (m.filter >= 0 && size_t(m.filter) < fences.filters.size()) {
            const Fences::Filter& f = fences.filters[size_t(m.filter)];
            auto ft = fences.filterTypes.find(f.type);
            const Fences::FilterType& type = ft != fences.filterTypes.end() ? ft->second : fences.defaultFilterType;
            // Aims at the middle of the footprint: a filter at (4, 6) with a 2 by 2 footprint
            // gives (5, 7).
            tx = float(f.x) + float(type.footprintX) / 2;
            ty = float(f.y) + float(type.footprintY) / 2;
        }
        turnToward(m, tx, ty);
        m.statusText = 10516;
        playSet(m, "bfix", "fix", 2);
        break;
    }
    case SweepLitter:
        m.statusText = 10501;
        playSet(m, "bsweep", "sweep", 2);
        break;
    case Visit:
        visitStep(m, map, fences);
        break;
    case Tour:
        // With no followers left there is nobody to talk to, so the tour ends here.
        if (m.group.empty()) {
            m.task = None;
            m.anim = "idle";
            m.idleTime = 0.5f;
            m.statusText = 10402;
            m.placeName.clear();
        } else {
            LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x58ce7e",
                           "There with a group: the talk (cTourGuideBonus)",
                           {{"followers", int(m.group.size())},
                            {"cTourGuideBonus", t.tourBonus},
                            {"cInformGuestTime", t.informGuestTime}});
            m.talking = true;
            m.anim = "speak";
            m.animTime = 0;
            const float d = std::max(animSeconds(m, "speak"), 0.1f);
            // The talk is rounded up to whole plays of the animation, with at least one. An inform
            // time of 5 and a play of 2 seconds give 3 plays, or 6 seconds.
            m.talkTime = std::max(1.0f, std::ceil(float(t.informGuestTime) / d)) * d;
            m.statusText = 10401;
            m.placeName.clear();
            if (const Fences::Exhibit* e = fences.exhibit(m.visitExhibit); e && !e->tiles.empty()) {
                // Faces the average of the tile centres, which serves exhibits of irregular shape
                // too.
                double sx = 0, sy = 0;
                for (auto [x, y] : e->tiles) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                }
                turnToward(m, float(sx / double(e->tiles.size())), float(sy / double(e->tiles.size())));
            }
            if (tourBonusHook)
                tourBonusHook(m.id, t.tourBonus);
        }
        break;
    case EmptyBin:
        if (objects)
            for (const PlacedObjects::Object& o : objects->objects)
                if (o.id == m.target) {
                    turnToward(m, o.x, o.y);
                    break;
                }
        m.statusText = 10503;
        playSet(m, "bempty", "empty", 2);
        break;
    case BagDung: {
        const Piles::Pile* p = piles ? piles->find(m.target) : nullptr;
        m.statusText = 10505;
        playSet(m, p && p->kind == Piles::Dung && p->name == "dinopoo" ? "bbagdino" : "bbag", "sweep", 2);
        break;
    }
    case Flee:
        // Back to no task first, so the next predator check searches again. If the animal was seen
        // at the last check, flee picks another stretch to run straight away.
        m.task = None;
        m.anim = "idle";
        m.idleTime = 0.5f;
        m.statusText = idleText(t.kind);
        if (m.predatorSeen)
            flee(m, map, fences);
        break;
    default:
        m.anim = "idle";
        m.animTime = 0;
        // Without the staffpaths option, zero idle time makes the chooser in idleStep run on the
        // next idle turn. With it, a two-second pause follows the last wander of a series.
        if (!ExtraFlags::staffpaths && t.kind <= Marine && m.task == None) {
            m.wandersLeft = 0;
            m.idleTime = 0;
        } else if (m.wandersLeft < 1) {
            m.idleTime = 2.0f;
        }
        // Wandering may have led out of the exhibit or into another, so the exhibit is read again
        // from the tile. Tanks don't count.
        if (m.task == None && m.inExhibit >= 0) {
            int e = fences.exhibitAt(floorTile(m.x), floorTile(m.y));
            const Fences::Exhibit* ex = fences.exhibit(e);
            m.inExhibit = ex && !ex->isTank ? e : -1;
        }
        break;
    }
}

// Runs when the last play of a work animation ends and carries out the work itself. Visits and
// catches have further stages and return early; other tasks take effect in the switch, then the
// job is struck off and the member becomes idle.
void Staff::playOver(Member& m, const Type& t, const WorldMap& map, Fences& fences) {
    m.sequence.clear();
    m.reverse = false;
    if (m.task == Visit) {
        visitStep(m, map, fences);
        return;
    }
    if (m.task == Catch) {
        // The animal may be gone by now, so it is looked up first. The phase is set before
        // catchStep, which is called with no elapsed time so the catch moves on at once.
        if (animals && animals->member(m.animal))
            animals->tranquilise(m.animal);
        m.visitPhase = 1;
        m.statusText = 10309;
        m.anim = "idle";
        catchStep(m, 0, map, fences);
        return;
    }
    switch (m.task) {
    case FixFence:
        fences.repair(m.fence);
        // A trained worker also mends the neighbours in line with the fence: along x for side 1,
        // along y otherwise.
        if (t.fixFenceModifier >= 1) {
            const Fences::Edge e = m.fence;
            if (e.side == 1) {
                fences.repair({1, e.x - 1, e.y});
                fences.repair({1, e.x + 1, e.y});
            } else {
                fences.repair({0, e.x, e.y - 1});
                fences.repair({0, e.x, e.y + 1});
            }
            LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x59a51d",
                           "Trained (cFixFenceModifier): the pieces either side mended too",
                           {{"cFixFenceModifier", t.fixFenceModifier}});
        }
        break;
    case ServiceFilter:
        serviceFilter(fences, m.filter);
        break;
    case SweepLitter:
        if (piles) {
            if (const Piles::Pile* p = piles->find(m.target)) {
                // The tile is copied before the loop removes piles, so the comparison doesn't rely
                // on the pile pointer staying valid.
                const int px = floorTile(p->x), py = floorTile(p->y);
                for (int id : piles->idsOf(Piles::Trash, -1)) {
                    const Piles::Pile* o = piles->find(id);
                    if (!o || id == m.target)
                        continue;
                    const int dx = std::abs(floorTile(o->x) - px), dy = std::abs(floorTile(o->y) - py);
                    // A cleaning radius of 1 or more covers the 3 by 3 block around the target;
                    // below that only the tile itself and its four direct neighbours are swept.
                    if (dx <= 1 && dy <= 1 && (t.cleanTrashRadius >= 1 || dx + dy <= 1))
                        piles->remove(id);
                }
            }
            piles->remove(m.target);
        }
        break;
    case EmptyBin:
        if (objects) {
            const PlacedObjects::Object* bin = nullptr;
            for (const PlacedObjects::Object& o : objects->objects)
                if (o.id == m.target)
                    bin = &o;
            if (bin) {
                const int bx = floorTile(bin->x), by = floorTile(bin->y);
                // Everything on the bin's tile that has fill levels is emptied, so bins sharing a
                // tile need one visit.
                for (PlacedObjects::Object& o : objects->objects)
                    if (o.fillLevels && floorTile(o.x) == bx && floorTile(o.y) == by)
                        o.fillAmount = 0;
            }
        }
        break;
    case BagDung:
        if (piles)
            if (const Piles::Pile* p = piles->find(m.target)) {
                // The position comes from the pile, so the delivery has to be made before the pile
                // is removed.
                deliverCompost(p->x, p->y);
                piles->remove(m.target);
            }
        break;
    default:
        break;
    }
    // Traced once the work has been carried out, after the trace of what a trained worker did besides.
    LabTrace::step(kTraceFile, __LINE__, "Staff::update", "", "The work's done", {{"job", staffTaskName(m.task)}});
    // The finished job leaves the list for good, so no other worker takes it up. Giving up a job,
    // as binWithoutDestination does, keeps it listed.
    if (t.kind == Maintenance && m.job >= 0) {
        const int id = m.job;
        std::erase_if(jobs, [id](const Job& j) { return j.id == id; });
        m.job = -1;
    }
    m.task = None;
    m.anim = "idle";
    m.idleTime = 0.5f;
    m.statusText = t.kind == Maintenance ? 10506 : 10304;
}

// What a member does without a task or route: finish its pause, then look for work, then wander.
// Without the staffpaths option idleStep does the choosing.
void Staff::idle(Member& m, const Type& t, float dt, const WorldMap& map, Fences& fences) {
    if (m.idleTime > 0) {
        m.idleTime -= dt;
        if (m.anim != "idle") {
            m.anim = "idle";
            m.animTime = 0;
        }
        return;
    }
    if (!ExtraFlags::staffpaths) {
        idleStep(m, map, fences);
        return;
    }
    if (m.workCheck <= 0) {
        m.workCheck = 3;
        const bool found = findWork(m, map, fences);
        LabTrace::step(kTraceFile, __LINE__, "Staff::update", "", "Looks for work (every 3 s)",
                       {{"found", found ? std::string(staffTaskName(m.task)) : std::string("nothing: wanders")},
                        {"duty", displayName(m)}});
        if (found)
            return;
    }
    // Counts down a series of wanders, 5 for keepers and scientists and 3 for others. Starting
    // from 0, a keeper stores 4, 3, 2, 1 and 0; the arrival that finds 0 brings the pause in
    // arrive, and the series starts over.
    int n = m.wandersLeft;
    if (n < 1)
        n = t.kind == Keeper || t.kind == Scientist ? 5 : 3;
    m.wandersLeft = n - 1;
    wander(m, map, fences);
}

void Staff::idleStep(Member& m, const WorldMap& map, Fences& fences) {
    const Type* t = typeOf(m);
    if (!t)
        return;
    // Here wandersLeft works as a flag: set after standing through one idle animation, it makes
    // the member stroll once before it looks for work again.
    if (m.wandersLeft >= 1) {
        m.wandersLeft = 0;
        wander(m, map, fences);
        return;
    }
    if (m.workCheck <= 0) {
        const bool found = findWork(m, map, fences);
        LabTrace::step(kTraceFile, __LINE__, "Staff::idleStep", "0x423d04", "The chooser, on arrival: work?",
                       {{"found", found ? std::string(staffTaskName(m.task)) : std::string("nothing")},
                        {"duty", resources ? displayName(m) : std::string()}});
        if (found)
            return;
    }
    // Provisional exhibits don't count, so keepers stroll about until the zoo has at least one
    // finished exhibit.
    bool finished = false;
    for (const Fences::Exhibit& e : fences.exhibits)
        finished = finished || !e.provisional;
    if (t->kind == Maintenance || t->kind == Helicopter || (keeperLike(t->kind) && !finished)) {
        wander(m, map, fences);
        return;
    }
    // Stands for one play of the idle animation, at least 0.1 seconds so that the pause can't be
    // zero.
    m.idleTime = std::max(animSeconds(m, "idle"), 0.1f);
    m.wandersLeft = 1;
    m.anim = "idle";
    m.animTime = 0;
    LabTrace::step(kTraceFile, __LINE__, "Staff::idleStep", "0x4a8763", "Nothing to do: one play of its idle animation",
                   {{"seconds", m.idleTime}});
}

// Picks a bin for a maintenance worker whose bin job has no route. If neither the bin's tile nor
// one randomly chosen neighbour can be reached, the job is handed back.
void Staff::binWithoutDestination(Member& m, const WorldMap& map, Fences& fences) {
    const PlacedObjects::Object* chosen = nullptr;
    if (objects) {
        const int mx = floorTile(m.x), my = floorTile(m.y);
        int64_t best = INT32_MAX;
        for (const PlacedObjects::Object& o : objects->objects) {
            const int bx = floorTile(o.x), by = floorTile(o.y);
            // Only bins inside the zoo, outside exhibits and filled above 12 are considered.
            if (!o.fillLevels || !fences.insideZoo(bx, by) || fences.exhibitAt(bx, by) >= 0 || o.fillAmount <= 12)
                continue;
            const int64_t j = (uint32_t(rng()) >> 17) % 60;
            // Lowest score wins: squared distance plus a random 0 to 59 minus the fill. A bin 5
            // tiles away with fill 40 and draw 10 scores -5 and beats one 2 tiles away with fill
            // 20 and draw 30, which scores 14.
            const int64_t score = int64_t(mx - bx) * (mx - bx) + int64_t(my - by) * (my - by) + j - o.fillAmount;
            // Tested after the random draw, so the number of draws doesn't depend on which tiles
            // this worker has listed as unreachable.
            if (std::find(m.unreachable.begin(), m.unreachable.end(), Tile{bx, by}) != m.unreachable.end())
                continue;
            if (score < best) {
                best = score;
                chosen = &o;
            }
        }
    }
    bool reached = false;
    if (chosen) {
        const int bx = floorTile(chosen->x), by = floorTile(chosen->y);
        bool listed = false;
        reached = tryBinTile(m, bx, by, map, fences, listed);
        if (!reached) {
            static const int offsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            // One of the four direct neighbours is tried, not each in turn; a failure adds that
            // tile to the unreachable list as well.
            const int k = drawBetween(0, 3);
            reached = tryBinTile(m, bx + offsets[k][0], by + offsets[k][1], map, fences, listed);
        }
    }
    LabTrace::step(kTraceFile, __LINE__, "Staff::update", "0x4271a1",
                   reached ? "A can job with no destination: it picks a can itself (0x61b146)"
                           : "A can job with no destination and no can to go to: the job's off",
                   {{"can", chosen ? chosen->id : -1}});
    if (reached) {
        m.target = chosen->id;
        m.statusText = 10502;
        return;
    }
    // The job stays in the list but loses its worker, so it is open to be taken again.
    for (Job& j : jobs)
        if (j.id == m.job)
            j.worker = -1;
    m.job = -1;
    m.task = None;
    m.target = -1;
    m.anim = "idle";
    m.idleTime = 0.5f;
    m.workCheck = 0;
    m.statusText = 10506;
}

// Goes to a bin's tile or a neighbour; a failure puts the tile on the member's unreachable list.
bool Staff::tryBinTile(Member& m, int x, int y, const WorldMap& map, const Fences& fences, bool& wasListed) {
    if (goTo(m, x, y, map, fences))
        return true;
    // The tile is added only if it isn't listed yet, so repeated failures don't lengthen the list.
    // update empties the list at intervals.
    wasListed = std::find(m.unreachable.begin(), m.unreachable.end(), Tile{x, y}) != m.unreachable.end();
    if (!wasListed)
        m.unreachable.push_back({x, y});
    return false;
}

// Restores the filter to its type's starting health and notes the day. An index out of range is
// ignored, since the filter may have been removed during the work.
void Staff::serviceFilter(Fences& fences, int filter) {
    if (filter < 0 || size_t(filter) >= fences.filters.size())
        return;
    Fences::Filter& f = fences.filters[size_t(filter)];
    auto it = fences.filterTypes.find(f.type);
    // A filter whose type isn't known uses the default type's figures.
    const Fences::FilterType& type = it != fences.filterTypes.end() ? it->second : fences.defaultFilterType;
    f.health = float(type.startingHealth);
    f.servicedDay = fences.gameDay;
}

// Reports the hooks by name under the owner set first. The list is kept by hand, so a new hook has
// to be added here to show up.
void Staff::listHooks(HookList& out) const {
    out.owner("Staff");
    KX1_HOOK(out, foodPriceHook);
    KX1_HOOK(out, soundAtHook);
    KX1_HOOK(out, waterDepthHook);
    KX1_HOOK(out, habitatFenceHook);
    KX1_HOOK(out, joinGroupHook);
    KX1_HOOK(out, releaseGroupHook);
    KX1_HOOK(out, rejoinGroupHook);
    KX1_HOOK(out, tourBonusHook);
    KX1_HOOK(out, specialistRemovedHook);
    KX1_HOOK(out, refreshViewingAreas);
    KX1_HOOK(out, costHook);
}

} // namespace kx1
