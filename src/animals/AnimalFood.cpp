// What animals eat and where they rest: the food piles they choose and eat from, the dung they drop, a
// keeper's visit, which animals they hunt and the stand-off before a chase, a guest eaten by a man-eater,
// and the buildings and shelters of their exhibit.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx1 {

namespace {

constexpr const char* kTraceFile = "src/Animals";

// The order is part of the data: keeperFood uses ckeeperfoodtype as an index into this table.
const char* const kStandardFoods[14] = {"herbchow", "carnchow", "fruichow", "bambchow", "graschow",
                                        "fishchow", "inschow",  "dinocarn", "dinogras", "krill",
                                        "fish",     "chum",     "seagrass", "urchin"};

// Rounds down rather than toward zero, so -0.5 lies in tile -1 and not in tile 0.
int tileOf(float v) {
    return static_cast<int>(std::floor(v));
}

// Compares whole tiles, so everything on one tile is equally far away. chooseFood and useShelter
// rely on this for their ties.
int squaredTileDistance(float ax, float ay, float bx, float by) {
    int dx = tileOf(ax) - tileOf(bx), dy = tileOf(ay) - tileOf(by);
    return dx * dx + dy * dy;
}

} // namespace

// The species' own food name comes before the standard table. An index outside the table is
// clamped: -1 gives "herbchow", 20 gives "urchin". An unknown type also gets "herbchow".
std::string Animals::keeperFood(int type) const {
    if (type < 0 || type >= static_cast<int>(types.size()))
        return "herbchow";
    const Type& t = types[static_cast<size_t>(type)];
    if (!t.keeperFood.empty())
        return t.keeperFood;
    return kStandardFoods[std::clamp(t.ckeeperfoodtype, 0, 13)];
}

// Copies the pile's values, so the caller holds no pointer into the pile list. On false, `out` is
// unchanged.
bool Animals::findPile(int id, PileInfo& out) const {
    const Piles::Pile* pile = piles && id >= 0 ? piles->find(id) : nullptr;
    if (!pile)
        return false;
    out = {pile->x, pile->y, pile->amount, pile->exhibit};
    return true;
}

// Measures the exact straight distance, not tiles, and makes no random choice, unlike chooseFood.
// Of two equally near piles the earlier in the list stays. Returns -1 when the exhibit has nothing
// this animal may eat.
int Animals::nearestFood(const Member& m) const {
    if (!piles)
        return -1;
    int best = -1;
    float bestDistance = 0;
    for (const Piles::Pile& p : piles->piles) {
        if (p.exhibit != m.exhibit || !(p.amount > 0) || !ownFood(m, p))
            continue;
        float d = std::hypot(p.x - m.x, p.y - m.y);
        if (best < 0 || d < bestDistance) {
            best = p.id;
            bestDistance = d;
        }
    }
    return best;
}

int Animals::chooseFood(Member& m) {
    if (!piles)
        return -1;
    std::vector<const Piles::Pile*> edible;
    for (const Piles::Pile& p : piles->piles)
        if (p.exhibit == m.exhibit && p.amount > 0 && ownFood(m, p))
            edible.push_back(&p);
    if (edible.empty())
        return -1;
    // 2 to the power 30 is a quarter of the 32-bit range. If random() fills that range evenly, the
    // nearest pile is taken in 3/4 of the cases, the smallest in 3/16 and a random one in 1/16.
    constexpr uint32_t kQuarter = 1u << 30;
    const Piles::Pile* chosen = nullptr;
    const char* sentence;
    const char* address;
    if (random() >= kQuarter) {
        // Only a strictly nearer pile replaces the choice, so among piles at the same tile
        // distance the first in the list wins.
        for (const Piles::Pile* p : edible)
            if (!chosen ||
                squaredTileDistance(p->x, p->y, m.x, m.y) < squaredTileDistance(chosen->x, chosen->y, m.x, m.y))
                chosen = p;
        sentence = "Picks the nearest food";
        address = "0x49fe15";
    } else if (random() >= kQuarter) {
        for (const Piles::Pile* p : edible)
            if (!chosen || p->amount < chosen->amount)
                chosen = p;
        sentence = "Picks the food with the fewest units left";
        address = "0x4a0025";
    } else {
        chosen = edible[static_cast<size_t>(randomInt(0, static_cast<int>(edible.size()) - 1))];
        sentence = "Picks a food at random";
        address = "0x4a01f9";
    }
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::chooseFood", address, sentence, {{"food", chosen->id}});
    return chosen->id;
}

// Takes one mouthful from the pile the animal was sent to. The pile is looked up again by its id,
// because it may have vanished or been emptied since it was chosen.
void Animals::consumeFood(Member& m) {
    const Type* type = typeOf(m);
    if (!piles || !type || m.foodPile < 0)
        return;
    const Piles::Pile* pile = piles->find(m.foodPile);
    if (!pile) {
        m.foodPile = -1; // eaten up or cleared away meanwhile
        return;
    }
    // Another species' food is never eaten, whatever pile the animal was sent to.
    if (pile->exhibit != m.exhibit || !ownFood(m, *pile))
        return;
    // The animal must be within its body radius plus 1.1 units of the pile. Out of reach it eats
    // nothing but keeps its pile, so it can still arrive.
    if (std::hypot(pile->x - m.x, pile->y - m.y) > bodyRadius(m) + 1.1f)
        return;
    float eaten = piles->eat(m.foodPile, static_cast<float>(type->ckeeperfoodunitseaten));
    // Nothing came out of the pile, so the animal lets go of it and is free to choose another.
    if (!(eaten > 0)) {
        m.foodPile = -1;
        return;
    }
    m.ateThisBeat = true;
    m.hungerNoted = false;
    if (!type->ckeepmoving)
        m.eating = true;
    float before = m.hunger;
    // Hunger falls by the units really eaten times their value, not below 0: hunger 40, 3 units
    // worth 5 each, leaves 25. `food` is then set to its complement, here 75, so the two must be
    // changed together.
    m.hunger = std::max(m.hunger - static_cast<float>(type->cfoodunitvalue) * eaten, 0.0f);
    m.food = std::clamp(100.0f - m.hunger, 0.0f, 100.0f);
    m.lastMeal = now;
    if (LabTrace::enabled)
        LabTrace::step("src/AnimalAwareness", __LINE__, "Animals::consumeFood", "", "Eats a mouthful",
                       {{"hunger", m.hunger, before}, {"food eaten", eaten}});
}

// On land it adds a pile, in a tank it dirties the water, and on other water it does nothing. True
// means that dung was dropped, false that the caller should treat it as still to come.
bool Animals::dropDung(Member& m, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return false;
    bool tracing = LabTrace::enabled;
    auto onWaterStep = [&] {
        if (tracing)
            LabTrace::step(kTraceFile, __LINE__, "Animals::dropDung", "0x4a8f89",
                           "On water: no dung, the meter stays full", {});
        return false;
    };
    // The position decides first whether the animal is in a tank; the exhibit's record is
    // consulted only after that.
    int tank = tankAt ? tankAt(m.x, m.y) : -1;
    if (tank < 0) {
        if (onWater(m))
            return onWaterStep();
        if (!piles)
            return false;
        piles->addDung(m.exhibit, m.x, m.y, type->cdinozoodoo, m.baby ? type->babyDungSize : type->dungSize);
        // Tells the exhibit that it changed, which only the land case needs here: the tank case
        // passes its new purity to setTankPurity.
        markDirty(m.exhibit);
        if (tracing)
            LabTrace::step(kTraceFile, __LINE__, "Animals::dropDung", "0x4a8f89", "Drops a dung pile",
                           {{"x", m.x}, {"y", m.y}});
        return true;
    }
    std::optional<FenceQueries::Exhibit> record = m.exhibit >= 0 ? fences.exhibit(m.exhibit) : std::nullopt;
    // The animal stands in a tank but its exhibit has no record as one, so there is no purity to
    // change and it counts as plain water.
    if (!record || !record->isTank)
        return onWaterStep();
    // Reading and writing the purity are both callbacks; without either one nothing is dropped.
    if (!tankPurity || !setTankPurity)
        return false;
    float before = tankPurity(m.exhibit);
    // The impact is subtracted: purity 80 with an impact of 5 becomes 75. No lower limit is
    // applied here.
    float after = before - static_cast<float>(type->cpoowaterimpact);
    setTankPurity(m.exhibit, after);
    if (tracing)
        LabTrace::step(kTraceFile, __LINE__, "Animals::dropDung", "0x4a8f89",
                       "Dung in the tank's water: no pile, the water dirtier",
                       {{"purity", after, before}, {"cPooWaterImpact", type->cpoowaterimpact}});
    return true;
}

// Adds the effect of a keeper's visit to every uncrated animal of the exhibit. It goes into
// `pending` and is not applied here.
void Animals::keeperFeeds(int exhibit) {
    for (Member& m : members) {
        const Type* type = typeOf(m);
        if (!type || m.exhibit != exhibit || m.crated)
            continue;
        // Amphibious means able to live under water but not bound to it; those species have a
        // change value of their own.
        bool amphibious = type->cunderwater && !type->conlyunderwater;
        m.pending += static_cast<float>(amphibious ? type->ckeeperarriveschangeamphibious : type->ckeeperarriveschange);
    }
}

// Living prey must be listed by name in the hunter's table for its sex, and young animals hunt
// none. Eggs follow another rule: any egg eater takes them, even a young one, unless the egg is
// breaking or of its own species.
bool Animals::hunts(const Member& hunter, const Member& prey) const {
    const Type* h = typeOf(hunter);
    const Type* p = typeOf(prey);
    if (!h || !p || hunter.id == prey.id)
        return false;
    if (!prey.egg) {
        if (hunter.baby)
            return false;
        return h->prey[hunter.female ? 1 : 0].count(p->nameId) > 0;
    }
    return !prey.eggBreaking && h->ceatseggs && prey.type != hunter.type;
}

// Both species must have the flag, and an egg can't stand off.
bool Animals::bothPreattack(const Member& hunter, const Member& prey) const {
    const Type* h = typeOf(hunter);
    const Type* p = typeOf(prey);
    return h && p && h->cpreattack && p->cpreattack && !prey.egg;
}

// Both animals drop their plan and route first, then turn to each other, and only then get their
// animations queued. Clearing after queueing could throw the new animations away.
void Animals::standOff(Member& hunter, Member& prey) {
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::standOff", "0x61b2d6",
                       "Stands off its prey before the chase: bPreattack against its bDefense",
                       {{"prey", prey.name},
                        {"distance", std::hypot(prey.x - hunter.x, prey.y - hunter.y)},
                        {"cDefenseRadius", 3}});
    // Only the hunter carries the mark that this stand-off has taken place.
    hunter.standOffDone = true;
    for (Member* m : {&hunter, &prey}) {
        m->plan.clear();
        m->route.clear();
        m->routeIndex = 0;
        m->stepRunning = false;
    }
    face(hunter, prey.x, prey.y);
    face(prey, hunter.x, hunter.y);
    queue(hunter, "bpreattack");
    queue(prey, "bdefense");
}

// Ends the hidden phase of a predator that caught a guest. The guest is removed only for a
// man-eating species, but the animal becomes visible again in any case.
void Animals::showPredator(int animal, int guest) {
    Member* m = member(animal);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!m)
        return;
    if (type && type->cismaneater && removeGuest) {
        if (LabTrace::enabled)
            LabTrace::step(kTraceFile, __LINE__, "Animals::showPredator", "0x50e648", "A man-eater: the guest is eaten",
                           {{"animal", m->name}});
        removeGuest(guest);
    }
    m->hidden = false;
    // The chase is dropped only when it concerned this very guest, so a call about another one
    // leaves the animal's plan and route alone.
    if (m->eatenGuest == guest) {
        m->eatenGuest = -1;
        m->chasedGuest = -1;
        m->plan.clear();
        m->route.clear();
        m->routeIndex = 0;
        m->stepRunning = false;
    }
}

// Checks the building as a whole first, with guests and animals counted together, and then the
// slot: its own capacity, its species list, its return flag and its filter.
bool Animals::hasRoom(int building, const ObjectInfo& objectInfo, int slot, const Member& m) const {
    int inside = guestsInside ? guestsInside(building) : 0;
    inside += shelterCount(building);
    if (inside >= objectInfo.capacity || slot < 0 || slot >= static_cast<int>(objectInfo.slots.size()))
        return false;
    const ObjectInfo::Slot& s = objectInfo.slots[static_cast<size_t>(slot)];
    // Only animals already inside take up a place. Those still on their way reserve nothing, which
    // is why enterBuilding checks again on arrival.
    int inSlot = static_cast<int>(std::count_if(members.begin(), members.end(), [&](const Member& o) {
        return o.inside && o.building == building && o.buildingSlot == slot;
    }));
    if (inSlot >= s.capacity)
        return false;
    const Type* type = typeOf(m);
    // An empty list admits every species; otherwise the animal's type must be known and listed.
    if (!s.ids.empty() && !(type && std::find(s.ids.begin(), s.ids.end(), type->nameId) != s.ids.end()))
        return false;
    if (s.isReturnSlot)
        return false;
    char letter = m.baby ? 'y' : m.female ? 'f' : 'm';
    // The filter names who is kept out: "my" refuses adult males and all young and leaves adult
    // females. An empty filter refuses nobody.
    return s.filter.find(letter) == std::string::npos;
}

// Only picks a goal; goToBuilding does the walking. Candidates are resting places in the animal's
// own exhibit with room for it, and objects on tile edges are passed over.
bool Animals::useShelter(Member& m, const WorldMap&, const FenceQueries& fences) {
    if (!objects)
        return false;
    std::vector<int> nearest;
    int bestDistance = 0;
    for (const PlacedObjects::Object& o : objects->objects) {
        if (o.edgeObject || fences.exhibitAt(tileOf(o.x), tileOf(o.y)) != m.exhibit)
            continue;
        const ObjectInfo& offer = info(o.definitionPath());
        if (!offer.restsAnimals || !buildingHasRoom(o.id, offer, m))
            continue;
        int d = squaredTileDistance(o.x, o.y, m.x, m.y);
        // A nearer building empties the list and starts it anew, an equally near one joins it.
        // Squared distances 9, 4, 4 leave the last two, and one of them is drawn at random.
        if (nearest.empty() || d < bestDistance) {
            nearest.clear();
            bestDistance = d;
        }
        if (d == bestDistance)
            nearest.push_back(o.id);
    }
    if (nearest.empty())
        return false;
    m.buildingGoal = nearest[static_cast<size_t>(randomInt(0, static_cast<int>(nearest.size()) - 1))];
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::useShelter", "0x438f20", "Found a building: its goal",
                       {{"building", m.buildingGoal}});
    return true;
}

bool Animals::goToBuilding(Member& m, const WorldMap& map, const FenceQueries& fences) {
    int goal = m.buildingGoal;
    // The goal is cleared before anything can fail, so a building that is gone or out of reach
    // isn't tried again until a new goal is set.
    m.buildingGoal = -1;
    const PlacedObjects::Object* o = objects ? objectById(goal) : nullptr;
    if (!o)
        return false;
    // The building's data and position are copied, so the walking attempts below read nothing more
    // from the object.
    const ObjectInfo offer = info(o->definitionPath());
    const float objectX = o->x, objectY = o->y;
    const double a = static_cast<double>(o->facing) * std::numbers::pi / 4.0;
    struct Candidate {
        float x, y, key;
        int slot;
    };
    std::vector<Candidate> candidates;
    for (size_t s = 0; s < offer.slots.size(); ++s) {
        if (!hasRoom(goal, offer, static_cast<int>(s), m))
            continue;
        for (const TilePoint& p : offer.slots[s].entrances) {
            // Turns the entrance with the building and scales it by 64 units to a tile. At facing
            // 0 an entrance at (64, 0) lies one tile below the object's x, and one at (0, 64) one
            // tile below its y.
            float X = static_cast<float>((p.y * std::sin(a) - p.x * std::cos(a)) / 64.0) + objectX;
            float Y = static_cast<float>((-p.y * std::cos(a) - p.x * std::sin(a)) / 64.0) + objectY;
            float dx = X - m.x, dy = Y - m.y;
            // The animal walks to the centre of the entrance's tile, while the sort key is the
            // squared distance to the exact entrance point.
            candidates.push_back({std::floor(X) + 0.5f, std::floor(Y) + 0.5f, dx * dx + dy * dy, static_cast<int>(s)});
        }
    }
    // Equally near entrances keep the order in which the slots list them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& l, const Candidate& r) { return l.key < r.key; });
    const Type* type = typeOf(m);
    for (const Candidate& c : candidates) {
        // Gait and speed are set and the old plan is emptied before each attempt. If none
        // succeeds, those changes stay.
        m.moveAnimation = "walk";
        m.moveSpeed = type ? (m.baby ? type->baby.slowSpeed : type->slowSpeed) : m.moveSpeed;
        m.plan.clear();
        if (walkTo(m, c.x, c.y, map, fences)) {
            // Building and slot are recorded once a way is found. `inside` isn't set here: the
            // animal enters in enterBuilding.
            m.building = goal;
            m.buildingSlot = c.slot;
            if (LabTrace::enabled)
                LabTrace::step(kTraceFile, __LINE__, "Animals::goToBuilding", "0x43b2f6", "Going to building",
                               {{"building", goal}, {"slot", c.slot}});
            return true;
        }
    }
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::goToBuilding", "0x5adc8a",
                       "No entrance with room it can reach: goal cleared", {{"building", goal}});
    return false;
}

void Animals::enterBuilding(Member& m) {
    const PlacedObjects::Object* o = objects ? objectById(m.building) : nullptr;
    if (!o) {
        m.building = -1;
        m.buildingSlot = -1;
        return;
    }
    const ObjectInfo& offer = info(o->definitionPath());
    // The room is checked on arrival, as others may have entered during the walk. Without a slot
    // only the number of sheltered animals is compared with the whole capacity.
    const bool full = m.buildingSlot < 0 ? shelterCount(m.building) >= offer.capacity
                                         : !hasRoom(m.building, offer, m.buildingSlot, m);
    if (full) {
        if (LabTrace::enabled)
            LabTrace::step(kTraceFile, __LINE__, "Animals::update", "", "At its building, but it is full",
                           {{"building", m.building}});
        // `inside` is not yet set by this visit, so leaving only forgets the building and brings
        // none of its benefits.
        leaveBuilding(m);
        return;
    }
    m.inside = true;
    if (offer.hideUser) {
        // This building hides its users: the positive insideTime keeps collectOne from drawing the
        // animal.
        m.insideTime = static_cast<float>(offer.timeInside);
        return;
    }
    m.insideTime = 0;
    // Builds the name of the resting animation from the building's type and the slot, in lower
    // case: type "Hut" with slot 1 gives "bhutanimalrest1". A missing slot counts as 0. An animal
    // without that animation leaves again.
    const std::string rest = asciiLower("b" + o->typeName + "animalrest" + std::to_string(std::max(m.buildingSlot, 0)));
    if (set(m, rest))
        queue(m, rest);
    else
        leaveBuilding(m);
}

// Applies the building's changes to mood, hunger and energy only if the animal was really inside
// and the building still stands. The fields are cleared in every case, so it may be called for an
// animal that never got in.
void Animals::leaveBuilding(Member& m) {
    if (m.inside) {
        if (const PlacedObjects::Object* o = objects ? objectById(m.building) : nullptr) {
            const ObjectInfo& offer = info(o->definitionPath());
            m.pending += static_cast<float>(m.baby ? offer.childChange : offer.adultChange);
            // Hunger stays within 0 to 100, while energy is only kept from falling below 0.
            m.hunger = std::clamp(m.hunger + static_cast<float>(offer.hungerChange), 0.0f, 100.0f);
            m.energy = std::max(0.0f, m.energy + static_cast<float>(offer.energyChange));
        }
    }
    m.building = -1;
    m.buildingSlot = -1;
    m.inside = false;
    m.insideTime = 0;
}

} // namespace kx1
