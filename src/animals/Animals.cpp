// The animal records: lookups by id and type, the keeper kind, the small operations the World and the tools
// call directly, and the questions the status tick and the plan ask about one animal.

#include "animals/Animals.h"

#include "foundation/HookList.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// The object with that id, for object records that carry one.
template <class Object> Object* findObject(std::vector<Object>& list, int id) {
    // A record type without an id member still compiles: the search is dropped at compile time and
    // the answer is null.
    if constexpr (requires(Object o) { o.id; }) {
        for (Object& o : list)
            if (o.id == id)
                return &o;
    }
    return nullptr;
}

} // namespace

// The allowance grows with the area but never falls below that of one habitat size. With
// chabitatsize 100 and cnumberanimalsmax 100, 250 tiles give factor 2.5 and a limit of 250, so 251
// animals are crowded and 250 are not; 40 tiles still allow 100.
bool Animals::Type::crowded(int count, int tiles) const {
    float factor = std::max(static_cast<float>(tiles) / static_cast<float>(chabitatsize), 1.0f);
    return static_cast<float>(count) > factor * static_cast<float>(cnumberanimalsmax);
}

const Animals::Type* Animals::typeOf(const Member& m) const {
    if (m.type < 0 || m.type >= static_cast<int>(types.size()))
        return nullptr;
    return &types[static_cast<size_t>(m.type)];
}

// Points into the members vector, so adding or erasing an animal can invalidate the result.
Animals::Member* Animals::member(int id) {
    for (Member& m : members)
        if (m.id == id)
            return &m;
    return nullptr;
}

const Animals::Member* Animals::member(int id) const {
    for (const Member& m : members)
        if (m.id == id)
            return &m;
    return nullptr;
}

int Animals::typeIndex(const std::string& name) const {
    // Only the argument is lowered here; the match relies on Type::file already being lower case.
    std::string wanted = asciiLower(name);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].file == wanted)
            return static_cast<int>(i);
    return -1;
}

int Animals::countIn(int exhibit) const {
    int count = 0;
    for (const Member& m : members)
        if (m.exhibit == exhibit && m.id != held)
            ++count;
    return count;
}

int Animals::escapedCount() const {
    return static_cast<int>(std::count_if(members.begin(), members.end(), [](const Member& m) { return m.escaped; }));
}

bool Animals::isSelectable(int type) const {
    return type >= 0 && type < static_cast<int>(types.size()) && types[static_cast<size_t>(type)].expansion == 0;
}

int Animals::keeperKind(const Member& m) const {
    const Type* type = typeOf(m);
    if (!type)
        return 0;
    // Every other ckeeper value, the default 9500 included, means kind 0, as does an unknown type.
    return type->ckeeper == 9551 ? 1 : type->ckeeper == 9552 ? 2 : 0;
}

PlacedObjects::Object* Animals::objectById(int id) const {
    return objects ? findObject(objects->objects, id) : nullptr;
}

void Animals::clear() {
    members.clear();
    adoptedOfType.clear();
    nextId = 1;
    // Ids start at 1, so -1 matches no animal.
    selected = -1;
    followed = -1;
    held = -1;
}

void Animals::moveTo(int id, float x, float y) {
    if (Member* m = member(id)) {
        m->x = x;
        m->y = y;
    }
}

bool Animals::mateLost(Member& m) {
    if (m.mate < 0)
        return false;
    Member* mate = member(m.mate);
    // The mate is gone from the list; m.mate keeps its id, so asking again answers true again.
    if (!mate)
        return true;
    // A mate that is in no exhibit at the moment still counts as kept.
    if (mate->exhibit < 0 || mate->exhibit == m.exhibit)
        return false;
    // Cutting both links means a separation is reported once: asked afterwards, the former mate
    // has no mate and answers false.
    mate->mate = -1;
    m.mate = -1;
    return true;
}

bool Animals::mayDoTricks(const Member& m) const {
    // The hook is tested before it is called because calling an empty std::function throws.
    if (m.showTank < 0 || !m.performing || !tankAt || tankAt(m.x, m.y) != m.showTank || !fenceQueries)
        return false;
    std::optional<FenceQueries::Exhibit> tank = fenceQueries->exhibit(m.showTank);
    return tank && tank->isShowTank;
}

bool Animals::mayRest(const Member& m) const {
    const Type* type = typeOf(m);
    // Species that live only underwater skip the water test; for the others, and for an unknown
    // type, water terrain, a tank or the inWater flag each rule out rest.
    if (!(type && type->conlyunderwater)) {
        if (m.inWater || onWater(m) || (tankAt && tankAt(m.x, m.y) >= 0))
            return false;
    }
    return !m.egg && m.showTank < 0;
}

bool Animals::occupied(const Member& m) const {
    if (m.fleeingFrom >= 0 || m.drinkX >= 0 || m.breathState != 0 || m.approachedBuilding >= 0 || m.showTank >= 0)
        return true;
    if (!m.plan.empty()) {
        // These sets count only at the bottom of the plan, whereas bfindkeeperfood below counts at
        // any depth.
        const std::string& bottom = m.plan.front().set;
        if (bottom == "bsick" || bottom == "bsleep" || bottom == "beat" || bottom == "btestfence")
            return true;
    }
    return std::any_of(m.plan.begin(), m.plan.end(), [](const PlanEntry& e) { return e.set == "bfindkeeperfood"; });
}

bool Animals::onWater(const Member& m) const {
    if (!worldMap)
        return false;
    // Rounding down matters for negative positions: -0.5 belongs to tile -1, while a plain cast
    // would give 0.
    const WorldMap::Tile* tile = worldMap->tile(static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y)));
    return tile && (tile->terrain == 9 || tile->terrain == 10);
}

std::string Animals::foodName(const Member& m) const {
    return keeperFood(m.type);
}

bool Animals::ownFood(const Member& m, int pileKind, const std::string& pileName) const {
    return pileKind == 0 && pileName == foodName(m);
}

// The list is kept by hand, so a new hook member has to be added here to be reported.
void Animals::listHooks(HookList& out) const {
    out.owner("Animals");
    KX1_HOOK(out, habitatScore);
    KX1_HOOK(out, playSoundAt);
    KX1_HOOK(out, ratingOf);
    KX1_HOOK(out, soundPosition);
    KX1_HOOK(out, tankAt);
    KX1_HOOK(out, tankWaterLevel);
    KX1_HOOK(out, setTankPurity);
    KX1_HOOK(out, tankPurity);
    KX1_HOOK(out, tankDepth);
    KX1_HOOK(out, nearestGuest);
    KX1_HOOK(out, guestPosition);
    KX1_HOOK(out, catchGuest);
    KX1_HOOK(out, guestHeld);
    KX1_HOOK(out, removeGuest);
    KX1_HOOK(out, viewAreas);
    KX1_HOOK(out, rubbleAt);
    KX1_HOOK(out, guestsInside);
    KX1_HOOK(out, keepersAt);
    KX1_HOOK(out, blockAt);
    KX1_HOOK(out, playUiSound);
}

} // namespace kx1
