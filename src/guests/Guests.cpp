// The guest system's frame: admission at the gate, the once-a-second status tick, walking along routes, what
// a guest does when a walk or a play ends, the removal of guests who left, and the lookups the World, the
// animals and the economy use.

#include "guests/Guests.h"

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/HookList.h"
#include "foundation/IdCounter.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "render/SoundManager.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"
#include "zoo/Economy.h"
#include "zoo/RenameCheats.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

// Emptying the route matters because the update walks a remaining route before it looks at the
// timer. With 0 seconds the guest is ready for its next decision at the next update.
void Guests::stand(Guest& g, float seconds) {
    g.animation = "stand";
    g.playIndex = -1;
    g.playReverse = false;
    g.animTime = 0;
    g.animLength = seconds;
    g.route.clear();
    g.routeIndex = 0;
}

// Frames times frame time, in seconds: 10 frames of 100 ms last 1.0. Lengths are cached by
// animation path, so the art is loaded once per path.
float Guests::playLength(const Guest& g, const std::string& name, float fallback) const {
    const Type* t = typeOf(g);
    if (!t || !resources)
        return fallback;
    auto found = t->animations.find(name);
    if (found == t->animations.end())
        return fallback;
    auto known = playLengths.find(found->second);
    if (known == playLengths.end()) {
        std::unique_ptr<Animation> art(resources->getAnimation(found->second));
        // Art that is missing or has no frames is remembered as -1, not as the fallback, because
        // each caller brings its own fallback.
        const float length =
            art && art->maxFrames > 0 ? float(art->maxFrames) * float(art->frameTime) / 1000.0f : -1.0f;
        known = playLengths.emplace(found->second, length).first;
    }
    return known->second < 0 ? fallback : known->second;
}

// Silent when the key has no sound name. A key without a level counts as level 0, to which the
// caller's extra is added.
void Guests::playSound(const std::string& key, int extra) {
    if (!soundsOn)
        return;
    auto name = soundNames.find(key);
    if (name == soundNames.end())
        return;
    auto level = soundLevels.find(key);
    SoundManager::instance().play(name->second, (level == soundLevels.end() ? 0 : level->second) + extra);
}

// Rebuilds both flags from the guests' present states at each update, so no code has to clear them
// when a guest leaves a building. The caller checks that objects is set.
void Guests::flagBuildings() {
    std::vector<PlacedObjects::Object>& list = objects->objects;
    for (PlacedObjects::Object& o : list)
        o.occupied = false;
    for (const Guest& g : guests)
        if (g.state == 5 && g.building >= 0 && size_t(g.building) < list.size())
            list[size_t(g.building)].occupied = true;
    // Undoes only the hiding done here last time, before hiding anew. The buildings are remembered
    // by id because list positions can shift between updates.
    for (int32_t id : hiddenBuildings)
        for (PlacedObjects::Object& o : list)
            if (o.id == id)
                o.hidden = false;
    hiddenBuildings.clear();
    for (const Guest& g : guests) {
        if (g.state != 5 || !g.inside || g.building < 0 || size_t(g.building) >= list.size())
            continue;
        PlacedObjects::Object& o = list[size_t(g.building)];
        if (!buildingInfo(o.definitionPath()).hideBuilding)
            continue;
        o.hidden = true;
        hiddenBuildings.push_back(o.id);
    }
}

// Runs one frame, with dt in seconds. Building flags and blocks are brought up to date first, then
// come admissions, then each guest's status ticks and movement, and the removals come last.
void Guests::update(float dt, int rating, double admissionPrice) {
    if (!map || !fences || !animals)
        return;
    // Marks the object digest as stepping for the length of this call; its destructor resets the
    // marks on leaving.
    DigestStep digestStep(digest);
    cheatTick();
    if (objects)
        flagBuildings();
    time += dt;
    blocksMs += dt * 1000.0f;
    if (blocks.empty() || blocksMs >= 7500.0f) {
        blocksMs = 0;
        refreshBlocks();
    }
    admitMs += dt * 1000.0f;
    // Keeps the remainder, so a long frame makes up its draws: 5 seconds from zero give two draws
    // and leave 1000 ms.
    while (admitMs >= 2000.0f) {
        admitMs -= 2000.0f;
        admissionDraw(rating, admissionPrice);
    }
    // Guests admitted or removed by the steps below must not move the ones being stepped: step by index.
    for (size_t i = 0; i < guests.size(); ++i) {
        // A guest in the hand is frozen: no ticks, no walking and no animation time.
        if (guests[i].id == held)
            continue;
        if (!types.empty() && !typeOf(guests[i])) {
            SDL_Log("[Guests] A guest of an unknown type %d: it takes the first", guests[i].type);
            guests[i].type = 0;
        }
        LabTrace::Who who("guest", guests[i].id);
        guests[i].animTime += dt;
        guests[i].tickMs += dt * 1000.0f;
        while (guests[i].tickMs >= 1000.0f) {
            guests[i].tickMs -= 1000.0f;
            tick(guests[i]);
        }
        // Taken only after the ticks, since a reference held across a call that adds a guest would
        // dangle if the vector grew.
        Guest& g = guests[i];
        if (g.showTank >= 0)
            continue;
        // The order is a priority: a route is finished first, then a timed viewing goes on, and
        // only a guest with neither reacts to the end of its animation.
        if (g.routeIndex < g.route.size())
            walkStep(g, dt);
        else if (g.state == 2 && g.exhibit >= 0 && g.viewUntil > 0)
            viewGoesOn(g, dt);
        else if (g.animTime >= g.animLength)
            stepOver(g);
    }
    // Guests are marked for removal by a far negative x. Erasing moves the later ones down, so
    // pointers and indices into the list do not survive an update, while ids do.
    guests.erase(std::remove_if(guests.begin(), guests.end(), [](const Guest& g) { return g.x < -100; }), guests.end());
    outfitSweep -= dt;
    if (outfitSweep <= 0) {
        outfitSweep = 15;
        sweepOutfits();
    }
}

// Nobody comes while there is no entrance, an animal is loose, or no exhibit holds an animal. The
// update has already checked the fences and animals pointers.
void Guests::admissionDraw(int rating, double price) {
    if (entranceX < 0 || animals->escapedCount() >= 1)
        return;
    bool withAnimals = false;
    for (const Fences::Exhibit& e : fences->exhibits)
        withAnimals = withAnimals || e.animalCount > 0;
    if (!withAnimals)
        return;
    // The first threshold that the price exceeds sets the band, so the table is expected to run
    // from high to low. With 40, 30, 20, 10, a price of 25 gives band 2, and a price of 10 exceeds
    // none and gives band 4.
    int priceBand = 4;
    for (int i = 0; i < 4; ++i)
        if (price > double(economy.cAdultAdmission[i])) {
            priceBand = i;
            break;
        }
    const int ratingBand = rating >= 81 ? 0 : rating >= 60 ? 1 : rating >= 30 ? 2 : 3;
    static const int chances[4][5] = {{0, 2, 3, 3, 4}, {-1, 1, 2, 3, 4}, {-1, 0, 2, 2, 3}, {-1, -1, 0, 1, 2}};
    static const bool tell[4][5] = {{false, false, false, true, true},
                                    {false, false, false, false, true},
                                    {false, false, false, false, true},
                                    {false, false, false, false, false}};
    // Rating picks the row and price the column: rating 65 is row 1, and with price band 2 the
    // entry is 2, the index into cCreateGuestChance. An entry of -1 means no chance at all.
    const int which = chances[ratingBand][priceBand];
    const int chance = which < 0 ? 0 : economy.cCreateGuestChance[which];
    // Rolled even when the chance is 0, so the generator advances equally in each draw. Rolls run
    // from 0 to 99, so a chance of 30 passes for 0 to 29.
    const int roll = uniformInt(random, 0, 99);
    LabTrace::step("src/Guests", __LINE__, "Guests::update", "0x424375",
                   "A guest at the gate? (admission and rating bands, cCreateGuestChance)",
                   {{"admission", float(price)},
                    {"admission band", priceBand},
                    {"rating", rating},
                    {"chance", chance},
                    {"roll", roll}});
    // admit stands behind the roll because it really adds a guest. At a price of 0 the guest still
    // comes in, but the result 0 keeps the message back.
    if (chance > 0 && roll < chance && admit(price) > 0 && tell[ratingBand][priceBand] && guests.size() > 10)
        messages.push_back(10017);
}

// Gathers the flagged animal types once and rebuilds the set when the number of types changes, so
// the definition files are not read again for each guest. A flag in one of the three sections is
// enough.
bool Guests::specialAnimal(int type) {
    if (specialAnimalsFor != animals->types.size()) {
        specialAnimalsFor = animals->types.size();
        specialAnimals.clear();
        for (size_t i = 0; i < animals->types.size() && resources; ++i) {
            std::unique_ptr<IniReader> ini(resources->getIniReader(animals->types[i].file));
            if (!ini)
                continue;
            for (const char* section :
                 {"characteristics/integers", "m/characteristics/integers", "f/characteristics/integers"})
                if (ini->getIntOr(section, "cisspecialanimal", 0) == 1) {
                    specialAnimals.insert(int32_t(i));
                    break;
                }
        }
    }
    return specialAnimals.count(type) > 0;
}

// Creates a guest at the gate and returns what it paid. A result of 0 can mean refused or let in
// free, so it does not tell whether a guest was added. The order of the random draws is part of
// the behaviour: moving one changes the guests that follow.
double Guests::admit(double price) {
    if (entranceX < 0 || types.empty() || guests.size() >= maxGuests)
        return 0;
    Guest g;
    g.id = takeNextId(nextId, guests);
    highestId = std::max(highestId, g.id);
    g.type = uniformInt(random, 0, int(types.size()) - 1);
    const Type& t = types[size_t(g.type)];
    // An empty palette group takes 0 without a draw, since the range would otherwise run from 0 to
    // -1.
    for (size_t i = 0; i < 4; ++i)
        g.colourChoice[i] =
            t.replacePalettes[i].empty() ? 0 : uniformInt(random, 0, int(t.replacePalettes[i].size()) - 1);
    const float u = frac24(random());
    // Lands in the middle of the gate tile: with entranceX 12 and a fraction of 0.5, x is 12.5.
    g.x = float(entranceX) + 0.3f + (0.7f - 0.3f) * u;
    const float v = frac24(random());
    g.y = float(entranceY) + 0.3f + (0.7f - 0.3f) * v;
    g.happiness = float(t.initialHappiness);
    // Not lowered when guests leave, so a number is not given out twice until clear resets it.
    ++nameCount;
    std::string base = resources ? resources->getString(9507) : std::string();
    g.name = (base.empty() ? std::string("Guest") : base) + " " + std::to_string(nameCount);
    RenameCheats::applyNameTable(g.name, t.name, t.female ? "f" : "m", g.colourChoice.data(), 4);
    g.arrived = time;
    // About one guest in randomStatNth starts with a need. With the default limits, hunger or
    // thirst starts at 41 to 49, while the equal limits of the other two leave them at 0.
    if (randomStatNth > 0 && uniformInt(random, 0, randomStatNth - 1) == 0) {
        const int need = uniformInt(random, 0, 3);
        float* values[] = {&g.hunger, &g.thirst, &g.tired, &g.bathroom};
        // The rule lists are in the order hunger, thirst, energy, bathroom, as the needs are drawn.
        if (randomMin[size_t(need)] < randomMax[size_t(need)])
            *values[need] = float(uniformInt(random, randomMin[size_t(need)], randomMax[size_t(need)] - 1));
    }
    // Starts a countdown at a random point of its period, so guests who arrive together do not all
    // make the same check in the same second.
    auto spread = [this](int32_t& countdown, int period) {
        countdown = period < 1 ? 0 : uniformInt(random, 0, period - 1);
    };
    spread(g.hungerCheck, t.hungerCheck);
    spread(g.thirstCheck, t.thirstyCheck);
    spread(g.bathroomCheck, t.bathroomCheck);
    spread(g.leaveCheck, t.leaveZooCheck);
    spread(g.souvenirCheck, t.buySouvenirCheck);
    spread(g.energyCheck, t.energyCheck);
    spread(g.chaseCheck, t.chaseCheck);
    spread(g.trashCheck, t.trashCheck);
    spread(g.viewCheck, t.viewingAreaCheck);
    spread(g.environmentCheck, t.environmentEffectCheck);
    g.sawAnimalReset = t.sawAnimalReset;
    // The favourite is drawn from the types not flagged as special; if there are none, it stays
    // -1.
    if (animals && !animals->types.empty()) {
        std::vector<int32_t> plain;
        for (size_t i = 0; i < animals->types.size(); ++i)
            if (!specialAnimal(int(i)))
                plain.push_back(int32_t(i));
        if (!plain.empty())
            g.favouriteAnimal = plain[size_t(uniformInt(random, 0, int(plain.size()) - 1))];
    }
    // A child pays half: at a price of 20 and a multiple of 1, 10 is booked.
    double paid = price * double(economy.cAdmissionMultiple);
    if (t.child)
        paid /= 2;
    LabTrace::step("src/Guests", __LINE__, "Guests::admit", "0x424375", "Arrives at the gate",
                   {{"name", g.name},
                    {"type", t.name},
                    {"happiness", g.happiness},
                    {"hunger", g.hunger},
                    {"thirst", g.thirst},
                    {"admission paid", float(paid)}});
    // Can move the whole list, so Guest references taken before this call are no longer valid. The
    // hook runs after the totals, when the new guest is already counted.
    guests.push_back(std::move(g));
    admissionTotal += paid;
    ++admissionCount;
    if (onAdmitted)
        onAdmitted();
    return paid;
}

// Needs a remaining route point, which the update checks before calling.
void Guests::walkStep(Guest& g, float dt) {
    const Point target = g.route[g.routeIndex];
    const float dx = target.x - g.x, dy = target.y - g.y;
    const float d = std::hypot(dx, dy);
    // Keeps the old facing when the guest already stands on the target, which also avoids dividing
    // by almost zero.
    if (d > 0.0001f) {
        g.dirX = dx / d;
        g.dirY = dy / d;
    }
    const float stepLength = dt * g.speed;
    if (d > stepLength) {
        g.x += g.dirX * stepLength;
        g.y += g.dirY * stepLength;
        return;
    }
    // Closer than one step, the guest snaps onto the point and the rest of the step is dropped. At
    // speed 0.55 and dt 0.1 a step is 0.055 tiles, so a point 0.04 away is reached now.
    g.x = target.x;
    g.y = target.y;
    ++g.routeIndex;
    if (g.routeIndex < g.route.size())
        return;
    // Emptied before the arrival is handled, because the calls below may give the guest a new
    // route.
    g.route.clear();
    g.routeIndex = 0;
    switch (g.state) {
    case 7:
        // Lets the next update run waterNext, which finds out whether the swim ended on land.
        g.animLength = 0;
        return;
    case 3:
        // Out through the gate: marked for removal. Only a guest happier than the threshold rolls
        // for membership.
        g.x = -1000;
        if (g.happiness > float(economy.cMembershipJoinHappiness) &&
            uniformInt(random, 0, 99) < economy.cMembershipJoinChance)
            ++newMembers;
        return;
    case 1:
        // The goals are tested in a fixed order, since a building index outranks a scenery or
        // exhibit id that is still set.
        if (g.building >= 0) {
            useBuilding(g);
        } else if (g.scenery >= 0) {
            gawkScenery(g);
        } else if (g.exhibit >= 0 && fences->exhibit(g.exhibit)) {
            if (!viewBegin(g))
                stand(g, 0);
        } else if (g.eatStep == -2 && !g.leaving) {
            eatStanding(g);
        } else {
            stand(g, 1);
        }
        return;
    case 4:
        // A guest that has finished fleeing is free again, then pauses for a second like the
        // others.
        g.state = 1;
        [[fallthrough]];
    default:
        stand(g, 1);
    }
}

// Ends the viewing when its time is up, even in the middle of a play. Until then it either works
// through the tapTankPlays list or calls viewExtras whenever an animation ends.
void Guests::viewGoesOn(Guest& g, float dt) {
    if (g.viewUntil <= time) {
        viewDone(g);
        g.state = 1;
        decide(g);
        return;
    }
    if (g.playIndex >= 0) {
        g.extrasMs += dt * 1000.0f;
        if (g.animTime >= g.animLength) {
            const Type* t = typeOf(g);
            // Moves to the next play of the list; after the last one playIndex returns to -1, and
            // the guest is back to ordinary viewing.
            const size_t next = size_t(g.playIndex) + 1;
            if (t && next < t->tapTankPlays.size()) {
                g.playIndex = int32_t(next);
                g.animation = t->tapTankPlays[next];
                g.animTime = 0;
                g.animLength = playLength(g, g.animation, 1);
            } else {
                g.playIndex = -1;
                viewExtras(g);
                return;
            }
        }
        // While the list runs, viewExtras is called at most once per 67 ms, whatever the frame
        // rate.
        if (g.extrasMs >= 67) {
            g.extrasMs = 0;
            viewExtras(g);
        }
    } else if (g.animTime >= g.animLength) {
        viewExtras(g);
    }
}

// Decides what follows when a play has ended and no route is left. Water and caught guests have
// their own sequences and must not reach decide from here.
void Guests::stepOver(Guest& g) {
    if (g.state == 7) {
        waterNext(g);
        return;
    }
    if (g.state == 6) {
        caughtNext(g);
        return;
    }
    // A guest following a building's set moves on one line; only when no further line starts does
    // it go on to the check for leaving.
    if (g.state == 5 && g.setLine >= 0) {
        ++g.setLine;
        if (buildingSetLine(g))
            return;
    }
    if (g.state == 5 && outNow(g))
        return;
    // State 2 without an exhibit is a look at scenery, which ends with its animation instead of
    // with viewUntil.
    if (g.state == 2 && g.exhibit < 0)
        g.justDone = true;
    if (g.eatSoon) {
        // Cleared whether or not the guest can eat now, so the wish is tried once. It needs food
        // in hand and a free guest with no building as its goal.
        g.eatSoon = false;
        if (g.carrying[0] != 0 && g.state == 1 && g.building < 0) {
            goEat(g);
            return;
        }
    }
    decide(g);
}

// Empties the zoo of guests and restarts ids and names, but keeps the loaded types and rules and
// does not reseed the generator.
void Guests::clear() {
    guests.clear();
    held = -1;
    thoughtLog.clear();
    events.clear();
    nextId = 1;
    highestId = 0;
    nameCount = 0;
    admissionTotal = 0;
    admissionCount = 0;
    if (crowdTrack >= 0)
        SoundManager::instance().stop(crowdTrack);
    crowdTrack = -1;
    crowdLevel = -1;
}

// The pointer holds only until the guest list changes; keep the id for longer use. Returns null
// for an unknown id.
Guests::Guest* Guests::guest(int id) {
    for (Guest& g : guests)
        if (g.id == id)
            return &g;
    return nullptr;
}

void Guests::addToGrid(WorldIndex& grid) const {
    for (const Guest& g : guests)
        if (g.id != held)
            grid.addUnit(1, g.id, g.x, g.y);
}

Guests::Census Guests::census() const {
    Census c;
    int64_t sum = 0;
    const float limit = float(uiThreshold);
    for (const Guest& g : guests) {
        // Written as a negated comparison so that a position that is not a number is skipped as
        // well.
        if (!(g.x > -999))
            continue;
        ++c.live;
        c.hungry += g.hunger > limit;
        c.thirsty += g.thirst > limit;
        c.bathroom += g.bathroom > limit;
        c.tired += g.tired > limit;
        c.souvenir += g.wantsSouvenir;
        c.litter += g.hasLitter;
        // Each happiness loses its fraction before it is summed, so 50.9 and 51.9 average to 50.
        sum += int64_t(g.happiness);
    }
    c.happiness = c.live > 0 ? int32_t(sum / c.live) : 0;
    return c;
}

int Guests::averageHappiness() const {
    if (guests.empty())
        return 0;
    double sum = 0;
    for (const Guest& g : guests)
        sum += g.happiness;
    // Shifts and halves the average, so -100 becomes 0, 50 becomes 75 and 100 stays 100. An empty
    // zoo gives 0.
    return int((sum / double(guests.size()) + 100) / 2);
}

// Finds the closest guest of kind 0 that is not hidden, attacked, caught or in water, or -1. The
// radius bounds a square, so a guest in its corner can be farther away than the radius; of two
// equally near, the earlier in the list wins.
int Guests::nearest(float x, float y, float radius) const {
    int best = -1;
    float bestD = 0;
    for (const Guest& g : guests) {
        const Type* t = typeOf(g);
        if (g.x < -999 || g.attacked || g.hidden || g.state == 6 || g.state == 7 || !t || t->kind != 0)
            continue;
        const float dx = g.x - x, dy = g.y - y;
        if (std::fabs(dx) > radius || std::fabs(dy) > radius)
            continue;
        const float d = dx * dx + dy * dy;
        if (best < 0 || d < bestD) {
            best = g.id;
            bestD = d;
        }
    }
    return best;
}

// On false x and y are left untouched, which also happens for a known guest who is hidden,
// attacked or already gone.
bool Guests::position(int id, float& x, float& y) const {
    for (const Guest& g : guests)
        if (g.id == id) {
            if (g.x < -999 || g.attacked || g.hidden)
                return false;
            x = g.x;
            y = g.y;
            return true;
        }
    return false;
}

bool Guests::isCaughtBy(int guestId, int animalId) const {
    for (const Guest& g : guests)
        if (g.id == guestId)
            return g.x > -999 && g.state == 6 && g.caughtBy == animalId;
    return false;
}

// A path tile inside an exhibit is refused; without fences only the path counts.
bool Guests::walkable(int x, int y) const {
    return map && map->pathAt(x, y) >= 0 && (!fences || fences->exhibitAt(x, y) < 0);
}

// A hook added to the class has to be added here too, or it will be absent from the list.
void Guests::listHooks(HookList& out) const {
    out.owner("Guests");
    KX1_HOOK(out, onAnimalCaught);
    KX1_HOOK(out, onPredatorAttack);
    KX1_HOOK(out, isGuiding);
    KX1_HOOK(out, onAdmitted);
    KX1_HOOK(out, playUseSound);
    KX1_HOOK(out, guideValue);
    KX1_HOOK(out, guideBonusAt);
    KX1_HOOK(out, viewAreas);
    KX1_HOOK(out, viewAreaAt);
    KX1_HOOK(out, exhibitRating);
    KX1_HOOK(out, dangerous);
    KX1_HOOK(out, showChoice);
    KX1_HOOK(out, showOver);
}

} // namespace kx1
