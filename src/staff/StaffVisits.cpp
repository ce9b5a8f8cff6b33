// Keepers at exhibits: which exhibit a keeper, scientist or marine specialist visits next, whether an
// exhibit needs a visit, and the visit itself, a phase machine advanced each time the member finishes a
// walk, a climb or an animation. A visit feeds the animals, heals the sick ones, rakes up dung and, in a
// tank, climbs over the wall, dives and sweeps murky water.

#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "staff/Staff.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

namespace kx1 {

namespace {

const char kTraceFile[] = "src/Staff";

// Uses floor, not a plain cast, so that positions left of or above zero land on the right tile:
// -0.5 gives tile -1, where a cast would give 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

// Packs x into the high 32 bits and y into the low 32. Both go through uint32_t first, because a
// negative y would otherwise sign-extend over the x half: (1, -1) gives 0x00000001FFFFFFFF.
uint64_t tileKey(int x, int y) {
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

bool keeperLike(int kind) {
    return kind == Staff::Keeper || kind == Staff::Scientist || kind == Staff::Marine;
}

// Only a tank with water in it can be murky, and a purity of exactly 60 does not count.
bool murky(const Fences::Exhibit& e) {
    return e.isTank && e.fillLevel > 0 && e.purity < 60;
}

// Widens to 64 bits before multiplying, so large tile offsets cannot overflow an int.
int64_t squared(int dx, int dy) {
    return int64_t(dx) * dx + int64_t(dy) * dy;
}

// The gate pieces of an exhibit in piece-map order, each with its outside and inside tile.
struct Gate {
    std::pair<int, int> outside, inside;
};

// Looks at the tile on either side of each gate piece and keeps the gates that lead into this
// exhibit. With outsideInNoExhibit set, a gate that opens into a neighbouring exhibit is dropped
// as well; keeperWork accepts those gates, visitStep's check of a tank's gate does not.
std::vector<Gate> gatesOf(const Fences& fences, int exhibit, bool outsideInNoExhibit) {
    std::vector<Gate> out;
    for (const auto& [edge, piece] : fences.pieces) {
        if (!piece.isGate)
            continue;
        const auto near = edge.nearTile(), far = edge.farTile();
        const bool inNear = fences.exhibitAt(near.first, near.second) == exhibit;
        const bool inFar = fences.exhibitAt(far.first, far.second) == exhibit;
        // Equal flags mean that both sides lie in the exhibit or neither does, so the gate does
        // not lead in or out of it.
        if (inNear == inFar)
            continue;
        Gate g{inNear ? far : near, inNear ? near : far};
        if (outsideInNoExhibit && fences.exhibitAt(g.outside.first, g.outside.second) >= 0)
            continue;
        out.push_back(g);
    }
    return out;
}

} // namespace

// True at 85% of full health or less. With cmaxhits 200, a health of 170 needs healing (17000 <=
// 17000) and 171 does not. Multiplying both sides avoids a division by cmaxhits.
bool Staff::needsHealing(const Animals::Member& a, const Animals::Type& t) {
    return double(a.health) * 100.0 <= double(t.cmaxhits) * 85.0;
}

// Returns the ids of the dung piles in the exhibit that this member's type may clean, which are
// those whose name id is on the type's dirt list. Without piles or a type the result is empty, so
// callers read it as no dung.
std::vector<int> Staff::dungPiles(const Member& m, int exhibit) const {
    std::vector<int> out;
    const Type* t = typeOf(m);
    if (!piles || !t)
        return out;
    // One walk over the piles in their order (looking each id up again would cost the square of their number).
    for (const Piles::Pile& p : piles->piles)
        if (p.kind == Piles::Dung && p.exhibit == exhibit &&
            std::find(t->dirt.begin(), t->dirt.end(), piles->dungNameId(p)) != t->dirt.end())
            out.push_back(p.id);
    return out;
}

bool Staff::dungIn(const Member& m, const Fences::Exhibit& exhibit) const {
    return !dungPiles(m, exhibit.id).empty();
}

// Hungry to its type's threshold with none of its own keeper food lying in the exhibit. Other
// kinds of food there do not help it. When no piles are attached, hunger alone decides.
bool Staff::starving(const Animals::Member& a) const {
    if (!animals || a.type < 0 || size_t(a.type) >= animals->types.size())
        return false;
    const Animals::Type& t = animals->types[size_t(a.type)];
    return a.hunger >= float(t.chungerthreshold) &&
           (!piles || piles->foodNamed(a.exhibit, animals->keeperFood(a.type)) <= 0);
}

// Decides in three tiers: an exhibit with no residents needs a visit only for murky water, one
// with only extra animals is judged by the amount of food and dung or murk, and one with real
// animals is judged animal by animal. keeperWork calls it for each candidate before looking at
// which keepers are already there.
bool Staff::needsVisit(const Member& m, int exhibit, const Fences& fences) {
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    if (!e || !piles)
        return false;
    const int residents = e->animalCount + e->extraAnimals;
    if (residents <= 0)
        return murky(*e);
    if (e->animalCount <= 0 || !animals) {
        // Extra animals have no hunger of their own to read, so each is reckoned at 60 units of
        // food and the exhibit is hungry below half of that: four residents call for a visit when
        // less than 120 lies there. Show tanks are not fed.
        const bool hungry = !e->isShowTank && piles->foodIn(exhibit) < float(residents) * 60.0f * 0.5f;
        return e->isTank ? hungry || murky(*e) : hungry || dungIn(m, *e);
    }
    bool heal = false, starve = false;
    for (const Animals::Member& a : animals->members) {
        // Crated animals are ignored, and the bounds check on the type protects the lookup on the
        // next line.
        if (a.exhibit != exhibit || a.crated || a.type < 0 || size_t(a.type) >= animals->types.size())
            continue;
        heal = heal || needsHealing(a, animals->types[size_t(a.type)]);
        starve = starve || (!e->isShowTank && starving(a));
    }
    const bool dung = dungIn(m, *e);
    auto last = lastVisit.find(exhibit);
    // An exhibit with no entry in lastVisit is due at once; otherwise more than 90 units of clock
    // must have passed since the recorded visit.
    const bool due = last == lastVisit.end() || clock - last->second > 90.0;
    const bool visit = heal || starve || dung || due || murky(*e);
    LabTrace::step(kTraceFile, __LINE__, "Staff::needsVisit", "0x49d202",
                   "Does it need a visit? (one to heal, one starving, dung, murky water, or due)",
                   {{"exhibit", exhibit},
                    {"to heal", int(heal)},
                    {"starving", int(starve)},
                    {"dung", int(dung)},
                    {"murky", int(murky(*e))},
                    {"due", int(due)},
                    {"food there", piles->foodIn(exhibit)},
                    {"visit", std::string(visit ? "yes" : "no")}});
    return visit;
}

// Names the food to put down and sets carnivore for the choice of feeding animation. The first
// animal found in the exhibit decides; only when there is none do the exhibit's own flags. On
// every path carnivore ends up true exactly when the food is "carnchow", so "dinocarn" and "fish"
// leave it false.
std::string Staff::foodFor(int exhibit, const Fences& fences, bool& carnivore) const {
    const Fences::Exhibit* e = fences.exhibit(exhibit);
    if (!e) {
        carnivore = false;
        return "herbchow";
    }
    carnivore = !e->isTank && e->carnivores && !e->dinosaurs;
    if (animals)
        for (const Animals::Member& a : animals->members)
            if (a.exhibit == exhibit) {
                std::string food = animals->keeperFood(a.type);
                carnivore = food == "carnchow";
                return food;
            }
    if (e->isTank)
        return "fish";
    if (e->carnivores)
        return e->dinosaurs ? "dinocarn" : "carnchow";
    return e->dinosaurs ? "dinogras" : "herbchow";
}

// Picks the animal whose food is to be put down next, or -1 if none qualifies. The first one at
// its hunger threshold wins outright; if nobody is that hungry, one of the rest is drawn at
// random. Animals whose food is already lying there are passed over, which is how repeated calls
// within a visit move on to other foods and finally give -1.
int Staff::animalToFeed(const Member& m, int exhibit) {
    if (!animals)
        return -1;
    std::vector<int> candidates;
    // Animals given up on earlier in this visit, copied to a set so that the loop does not search
    // the list for each animal.
    const std::unordered_set<int32_t> tried(m.unreachableAnimals.begin(), m.unreachableAnimals.end());
    for (const Animals::Member& a : animals->members) {
        if (a.exhibit != exhibit || a.crated || a.egg || !caresFor(m, a.type) || tried.count(a.id))
            continue;
        if (piles && piles->foodNamed(exhibit, animals->keeperFood(a.type)) > 0)
            continue;
        if (a.hunger >= float(animals->types[size_t(a.type)].chungerthreshold))
            return a.id;
        candidates.push_back(a.id);
    }
    if (candidates.empty())
        return -1;
    return candidates[size_t(drawBetween(0, int(candidates.size()) - 1))];
}

// Turns the member toward a point and returns the distance to it. Closer than 0.001 the old
// direction is kept, since dividing by so small a distance would give no usable heading.
float Staff::faceToward(Member& m, float x, float y) {
    const float dx = x - m.x, dy = y - m.y, d = std::hypot(dx, dy);
    if (d > 0.001f) {
        m.dirX = dx / d;
        m.dirY = dy / d;
    }
    return d;
}

// Starts a climb from where the member is to (x, y); height is measured from the ground at the
// target, and climbAt converts from absolute heights. The caller sets visitPhase to what follows
// the climb. Returns the horizontal distance, which is 0 for a straight dive.
float Staff::climbTo(Member& m, float x, float y, float height, bool reverse, bool flag, int endLevel,
                     const WorldMap& map) {
    m.climbFromX = m.x;
    m.climbFromY = m.y;
    // Elevation is relative to the ground, so the ground height is added to get the absolute
    // height that the climb starts from.
    m.climbFromZ = Animals::groundHeight(map, m.x, m.y) + m.elevation;
    m.climbToX = x;
    m.climbToY = y;
    m.climbToZ = Animals::groundHeight(map, x, y) + height;
    m.climbTime = 0;
    m.climbing = true;
    m.climbReverse = reverse;
    m.climbFlag = flag;
    m.climbEndLevel = endLevel;
    m.inTank = 1;
    m.anim = "climb";
    m.animTime = 0;
    // The old route belongs to the walk that has just ended; clearing it leaves no waypoints to
    // follow during or after the climb.
    m.route.clear();
    m.routeIndex = 0;
    const float dx = x - m.x, dy = y - m.y, d = std::hypot(dx, dy);
    // In reverse the member faces away from where it is going, as on a ladder climbed down
    // backwards. A purely vertical climb has no horizontal direction, so the facing stays as it
    // was.
    if (d > 0.01f) {
        m.dirX = (reverse ? -dx : dx) / d;
        m.dirY = (reverse ? -dy : dy) / d;
    }
    return d;
}

// Reads a food's purchase cost once and keeps it by name. A missing file or key gives 0, and that
// is remembered too, so the lookup is not repeated. The hook runs on each call and its result is
// not stored, which keeps the cache at the plain price.
int Staff::foodPrice(const std::string& food) {
    auto it = foodPrices.find(food);
    int price = 0;
    if (it != foodPrices.end()) {
        price = it->second;
    } else {
        const std::string path = foodItemPath(food);
        if (resources && resources->exists(path))
            if (std::unique_ptr<IniReader> ini{resources->getIniReader(path)})
                price = ini->getIntOr("characteristics/integers", "cpurchasecost", 0);
        foodPrices[food] = price;
    }
    return foodPriceHook ? foodPriceHook(food, price) : price;
}

// The keepers' total is charged in any case; the exhibit's month and lifetime expenses only when
// there is an exhibit.
void Staff::bill(Fences::Exhibit* e, double amount) {
    keeperSpending += amount;
    if (e) {
        e->monthExpense += amount;
        e->totalExpense += amount;
    }
}

// Ends a visit from any phase, finished or broken off, and clears its state. For a tank it then
// looks at once for other work, so on return the member may already be on the way to another
// exhibit. Callers must therefore not set up visit state afterwards on the assumption that the
// member is idle.
void Staff::endVisit(Member& m, const WorldMap& map, Fences& fences) {
    // Kept before the reset below, because the tank check and the skip argument at the end still
    // need it.
    const int visited = m.visitExhibit;
    // A member still in the tank or on its wall is set down on the outside gate point, since it
    // cannot walk out from there. Phase 29 clears both fields first, so a normal exit stays where
    // the climb ended.
    if (m.tank >= 0 || m.inTank != 0) {
        m.x = m.gateOutX;
        m.y = m.gateOutY;
        m.tank = -1;
        m.inTank = 0;
        m.elevation = 0;
        m.underwater = false;
        m.climbing = false;
    }
    m.task = None;
    m.visitExhibit = -1;
    m.inExhibit = -1;
    m.anim = "idle";
    m.animTime = 0;
    m.idleTime = 0.5f;
    m.statusText = 10304;
    m.placeName.clear();
    m.unreachable.clear();
    m.unreachableAnimals.clear();
    const Fences::Exhibit* e = fences.exhibit(visited);
    const Type* t = typeOf(m);
    // Runs after the reset because keeperWork writes the same task, status and visit fields. The
    // tank just left is skipped so that the member does not turn straight round.
    if (e && e->isTank && t && keeperLike(t->kind) && !m.predatorSeen)
        keeperWork(m, map, fences, visited);
}

// Ranks the member's exhibits by urgency and sends it to the first that needs a visit and is not
// taken by others. On success it has a route to the gate, the gate points are stored, the phase is
// 0 and the result is true; visitStep takes over when the walk ends.
bool Staff::keeperWork(Member& m, const WorldMap& map, Fences& fences, int skip) {
    const Type* t = typeOf(m);
    if (!t)
        return false;
    // Drops assigned exhibits that no longer exist. If that empties the list, or it was empty
    // already, the member chooses from all enclosed exhibits that suit its kind.
    std::erase_if(m.exhibits, [&](int id) { return !fences.exhibit(id); });
    std::vector<int> candidates = m.exhibits;
    if (candidates.empty())
        for (const Fences::Exhibit& e : fences.exhibits) {
            if (!e.enclosed)
                continue;
            // Marine specialists take tanks and nobody else does. Scientists take exhibits with a
            // dinosaur, keepers those with at least one other animal, so a pen of three animals
            // with two dinosaurs suits both. With no real animals, the dinosaurs flag decides for
            // the extra ones; an empty pen suits neither.
            bool suits;
            if (t->kind == Marine)
                suits = e.isTank;
            else if (e.isTank)
                suits = false;
            else if (t->kind == Scientist)
                suits = e.dinosaurCount > 0 || (e.animalCount <= 0 && e.extraAnimals > 0 && e.dinosaurs);
            else
                suits = e.dinosaurCount < e.animalCount || (e.animalCount <= 0 && e.extraAnimals > 0 && !e.dinosaurs);
            if (suits)
                candidates.push_back(e.id);
        }
    struct Rank {
        int id, heal = 0, starve = 0, dung = 0;
        double since;
    };
    std::vector<Rank> ranks;
    for (int id : candidates) {
        // The huge starting value stands for no recorded visit: it sorts ahead of exhibits that
        // are otherwise equal and passes the 1000 test in the second pass.
        Rank r{id, 0, 0, 0, 1e300};
        if (animals)
            for (const Animals::Member& a : animals->members) {
                if (a.exhibit != id || a.crated || a.type < 0 || size_t(a.type) >= animals->types.size())
                    continue;
                r.heal += needsHealing(a, animals->types[size_t(a.type)]) ? 1 : 0;
                r.starve += starving(a) ? 1 : 0;
            }
        r.dung = int(dungPiles(m, id).size());
        if (auto it = lastVisit.find(id); it != lastVisit.end())
            r.since = clock - it->second;
        ranks.push_back(r);
    }
    // Compares strictly in order: sick animals, starving animals, dung piles, then time since the
    // last visit. One sick animal therefore outranks ten dung piles. The sort is stable, so full
    // ties keep the candidates' order.
    std::stable_sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
        if (a.heal != b.heal)
            return a.heal > b.heal;
        if (a.starve != b.starve)
            return a.starve > b.starve;
        if (a.dung != b.dung)
            return a.dung > b.dung;
        return a.since > b.since;
    });
    // The exhibit the member is in already is passed over below; in a tank the tank field is used
    // instead of the tile.
    const int standing = m.tank >= 0 ? m.tank : fences.exhibitAt(floorTile(m.x), floorTile(m.y));
    // The first pass takes only exhibits that no other keeper is headed for. The second allows one
    // other, but only after more than 1000 units without a visit: with one keeper headed there,
    // 1200 qualifies and 900 does not. Ranking order holds within each pass, so a free exhibit low
    // in the ranking beats a shared one at the top.
    for (int pass = 1; pass <= 2; ++pass)
        for (const Rank& r : ranks) {
            if (r.id == standing || r.id == skip || !needsVisit(m, r.id, fences))
                continue;
            int inside = 0, count = 0;
            keepersAt(r.id, m.id, fences, inside, count);
            const Fences::Exhibit* e = fences.exhibit(r.id);
            LabTrace::step(
                kTraceFile, __LINE__, "Staff::keeperWork", "0x49d7c7",
                "Keepers there: at their duties (+0xf0) and headed for it (+0xf4)",
                {{"pass", pass}, {"exhibit", e ? e->name : std::string()}, {"at duties", inside}, {"headed", count}});
            const bool take = pass == 1 ? count == 0 : count < 2 && r.since > 1000.0;
            if (!take)
                continue;
            bool blocked = false;
            for (const Gate& g : gatesOf(fences, r.id, false)) {
                // Remembers that a gate was obstructed outside, so that pathTrouble can tell that
                // from a gate with no route to it.
                if (!walkable(g.outside.first, g.outside.second, map, fences, -1)) {
                    blocked = true;
                    continue;
                }
                // Gate points are tile centres. They are stored before the path search because the
                // outside one is its destination, and visitStep later uses both to enter, climb
                // and leave.
                m.gateOutX = float(g.outside.first) + 0.5f;
                m.gateOutY = float(g.outside.second) + 0.5f;
                m.gateInX = float(g.inside.first) + 0.5f;
                m.gateInY = float(g.inside.second) + 0.5f;
                m.inExhibit = -1;
                m.statusText = 10303;
                m.placeName = e->name;
                if (findPath(m, g.outside.first, g.outside.second, map, fences, m.gateOutX, m.gateOutY)) {
                    m.task = Visit;
                    m.visitExhibit = r.id;
                    m.visitPhase = 0;
                    m.unreachable.clear();
                    m.unreachableAnimals.clear();
                    LabTrace::step(kTraceFile, __LINE__, "Staff::keeperWork", "",
                                   "Off to visit the exhibit, by its gate",
                                   {{"exhibit", e->name}, {"gate x", g.outside.first}, {"gate y", g.outside.second}});
                    return true;
                }
                // The status was set for a walk that did not come about, so it is put back before
                // the next gate is tried.
                m.statusText = 10304;
                m.placeName.clear();
            }
            // The first exhibit taken settles the call: if none of its gates can be reached, the
            // trouble is reported and lower-ranked exhibits are not tried this time.
            pathTrouble(m, e->name, blocked);
            m.statusText = 10304;
            m.placeName.clear();
            return false;
        }
    return false;
}

// Runs phases until one starts a walk, climb or animation, then returns; the stored phase is what
// happens when that finishes. Using continue goes on to the next phase at once. On land: 0 enter,
// 1 choose a food place, 9 and 2 put it down, 3 choose a sick animal (8, 7) or dung (4, 5), 6
// leave. A tank adds 0, 30 and 20 to get in, 22, 23 and 25 to sweep, and 24, 27, 26 and 29 to get
// out, sharing the work phases between.
void Staff::visitStep(Member& m, const WorldMap& map, Fences& fences) {
    LabTrace::Scope scope(kTraceFile, __LINE__, "Staff::visitStep", "", "A keeper's visit: the next part");
    const int id = m.visitExhibit;
    Fences::Exhibit* e = fences.exhibit(id);
    const Type* t = typeOf(m);
    // The exhibit can vanish while the member walks or climbs, so it is looked up afresh on each
    // step.
    if (!e || !piles || !t) {
        endVisit(m, map, fences);
        return;
    }
    // Inside a tank the stored gate points are checked against the present gate, as walls can
    // change during a visit. If they differ by 0.01 or more, the visit is broken off. The new
    // points must be stored before endVisit, which sets the member down on the outside one.
    if (e->isTank && m.tank == id) {
        const std::vector<Gate> gates = gatesOf(fences, id, true);
        if (!gates.empty()) {
            const Gate& g = gates.front();
            const float ix = float(g.inside.first) + 0.5f, iy = float(g.inside.second) + 0.5f;
            const float ox = float(g.outside.first) + 0.5f, oy = float(g.outside.second) + 0.5f;
            if (std::fabs(ix - m.gateInX) >= 0.01f || std::fabs(iy - m.gateInY) >= 0.01f ||
                std::fabs(ox - m.gateOutX) >= 0.01f || std::fabs(oy - m.gateOutY) >= 0.01f) {
                m.gateInX = ix;
                m.gateInY = iy;
                m.gateOutX = ox;
                m.gateOutY = oy;
                m.route.clear();
                m.routeIndex = 0;
                m.playsLeft = 0;
                endVisit(m, map, fences);
                return;
            }
        }
    }
    const bool holds = e->animalCount > 0 && animals;
    const int residents = e->animalCount + e->extraAnimals;

    // The food, decided afresh where the keeper chooses a place for it.
    std::string food;
    bool carnivore = false;
    bool needsFood = false;
    float foodThere = 0;
    // Works out which food is wanted, how much is there and whether more is needed. Phases 1 and
    // 20 choose a new animal to feed; later phases reuse the food kept in the member, so what is
    // dropped in phase 2 is what was chosen in phase 1, although the local variables are rebuilt
    // on each step.
    auto decideFood = [&] {
        if (holds) {
            if (m.visitPhase == 1 || m.visitPhase == 20) {
                m.feedAnimal = e->isShowTank ? -1 : animalToFeed(m, id);
                const Animals::Member* a = animals->member(m.feedAnimal);
                m.food = a ? animals->keeperFood(a->type) : std::string();
            }
            food = !m.food.empty() ? m.food : foodFor(id, fences, carnivore);
            carnivore = food == "carnchow";
            // Adds up the need of all animals here that eat this food, not only the chosen one:
            // three that need 40 each want 120, so 100 lying there is too little and 120 is
            // enough.
            double need = 0;
            for (const Animals::Member& a : animals->members)
                if (a.exhibit == id && !a.crated && a.type >= 0 && size_t(a.type) < animals->types.size() &&
                    animals->keeperFood(a.type) == food)
                    need += animals->types[size_t(a.type)].cneededfood;
            foodThere = piles->foodNamed(id, food);
            needsFood = m.feedAnimal >= 0 && need > double(foodThere);
        } else {
            food = foodFor(id, fences, carnivore);
            foodThere = piles->foodIn(id);
            // The same half-of-60 rule for extra animals as in needsVisit, so a visit that began
            // for hunger finds food to put down.
            needsFood = foodThere < float(residents) * 60.0f * 0.5f;
        }
        if (e->isShowTank)
            needsFood = false;
        LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x507ff8",
                       "Food down? (what its animals need, cNeededFood each, against what's there)",
                       {{"phase", m.visitPhase},
                        {"needs food", std::string(needsFood ? "yes" : "no")},
                        {"food there", foodThere},
                        {"chow", food}});
    };
    decideFood();

    const float depth = e->isTank && waterDepthHook ? waterDepthHook(id) : 0.0f;
    // Where a tank visit goes when nothing is left to heal or clean: to the sweeping, or straight
    // to the way out.
    const int afterWork = murky(*e) ? 22 : 24;
    // The midpoint between the two gate tile centres lies on the wall, and climbs go over it. Rim
    // and surface are absolute heights: floor 1, wall 3 and depth 2 give a rim at 4 and a surface
    // at 3.
    const float midX = (m.gateOutX + m.gateInX) / 2, midY = (m.gateOutY + m.gateInY) / 2;
    const float rim = float(e->floorHeight + e->wallHeight);
    const float surface = float(e->floorHeight) + depth;
    // Takes an absolute height and subtracts the ground at the target, because climbTo adds it
    // back.
    auto climbAt = [&](float x, float y, float h, bool reverse, bool flag, int level) {
        climbTo(m, x, y, h - Animals::groundHeight(map, x, y), reverse, flag, level, map);
    };
    auto routeTo = [&](float x, float y) { return findPath(m, floorTile(x), floorTile(y), map, fences, x, y); };
    // Visits the uncrated animals of this exhibit. Its bounds check is what lets the callbacks
    // index the types without checking again.
    auto animalsHere = [&](auto&& fn) {
        if (animals)
            for (Animals::Member& a : animals->members)
                if (a.exhibit == id && !a.crated && a.type >= 0 && size_t(a.type) < animals->types.size())
                    fn(a);
    };
    // The tiles and animals tried this visit, as sets: a visit may try thousands of targets it cannot reach.
    std::unordered_set<uint64_t> listedTiles;
    size_t listedTilesFrom = 0;
    // Adds only the tiles appended since the last call, so repeated questions do not walk the
    // whole list again. If the list has become shorter than what was read, the set is built anew.
    auto listed = [&](int x, int y) {
        if (listedTilesFrom > m.unreachable.size()) {
            listedTiles.clear();
            listedTilesFrom = 0;
        }
        for (; listedTilesFrom < m.unreachable.size(); ++listedTilesFrom)
            listedTiles.insert(tileKey(m.unreachable[listedTilesFrom].x, m.unreachable[listedTilesFrom].y));
        return listedTiles.count(tileKey(x, y)) != 0;
    };
    const int mx = floorTile(m.x), my = floorTile(m.y);

    // Phase 3 ranks the sick animals and the dung piles once and walks the ranking, as long as passes of phase 3
    // follow each other with nothing but failed routes between them: then only the target just tried drops out.
    // Any other phase may change animals or piles, and the ranking is made again.
    struct Ranking {
        bool valid = false;
        // These point straight at the animals and piles, so the ranking must be dropped before
        // anything adds, removes or moves one.
        std::vector<const Animals::Member*> sick; // may be healed, nearest first
        size_t nextSick = 0;
        int dryLeft = 0;                      // of the sick ones from nextSick on, those not standing on water
        std::vector<const Piles::Pile*> dung; // nearest first
        size_t nextDung = 0;
    } ranking;
    // Collects the sick animals this member cares for and has not given up on, leaving out those
    // on a tile where a staff member stands, then the dung it may clean. Both lists are sorted by
    // distance from the member, with ties in their original order.
    auto rank = [&] {
        ranking = Ranking{};
        ranking.valid = true;
        if (animals) {
            const std::unordered_set<int32_t> tried(m.unreachableAnimals.begin(), m.unreachableAnimals.end());
            std::unordered_set<uint64_t> staffTiles;
            for (const Member& o : members)
                staffTiles.insert(tileKey(floorTile(o.x), floorTile(o.y)));
            std::vector<std::pair<int64_t, const Animals::Member*>> found;
            animalsHere([&](Animals::Member& a) {
                const int ax = floorTile(a.x), ay = floorTile(a.y);
                if (!needsHealing(a, animals->types[size_t(a.type)]) || !caresFor(m, a.type) || tried.count(a.id) ||
                    staffTiles.count(tileKey(ax, ay)))
                    return;
                found.push_back({squared(ax - mx, ay - my), &a});
                // Animals on water stay in the list but are not counted, so they are tried only
                // while a dry one is still to come. For water, dry, water the count is 1: the
                // first two are tried and the third is not.
                if (!map.isWater(ax, ay))
                    ++ranking.dryLeft;
            });
            std::stable_sort(found.begin(), found.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& f : found)
                ranking.sick.push_back(f.second);
        }
        std::vector<std::pair<float, const Piles::Pile*>> piled;
        const Type* type = typeOf(m);
        for (const Piles::Pile& p : piles->piles)
            if (type && p.kind == Piles::Dung && p.exhibit == id &&
                std::find(type->dirt.begin(), type->dirt.end(), piles->dungNameId(p)) != type->dirt.end())
                piled.push_back({std::hypot(p.x - m.x, p.y - m.y), &p});
        std::stable_sort(piled.begin(), piled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& p : piled)
            ranking.dung.push_back(p.second);
    };

    // The guard stops phases that keep handing on to each other without an end. A pass that put an animal or a
    // tile on the unreachable lists does not count: the lists only grow, so those passes end by themselves.
    size_t listedBefore = m.unreachable.size() + m.unreachableAnimals.size();
    for (int guard = 0; guard < 64;) {
        const size_t listedNow = m.unreachable.size() + m.unreachableAnimals.size();
        // A pass counts unless the lists together grew. When phase 1 empties a list of 20 tiles
        // and adds one animal, the total drops from 19 before that pass to 1, so it counts against
        // the 64.
        if (listedNow <= listedBefore)
            ++guard;
        listedBefore = listedNow;
        const int phase = m.visitPhase;
        if (phase != 3)
            ranking.valid = false;
        // Only the phases for entering, leaving and sweeping a tank are handled here. Feeding,
        // healing and raking under water fall through to the shared switch below.
        if (e->isTank && (phase == 0 || phase == 30 || phase == 20 || phase == 22 || phase == 23 || phase == 25 ||
                          phase == 24 || phase == 27 || phase == 26 || phase == 29)) {
            switch (phase) {
            case 0: {
                m.inExhibit = m.tank = id;
                m.statusText = 10303;
                m.placeName = e->name;
                if (animals)
                    animals->keeperFeeds(id);
                // The climb starts a fifth of the way from the wall to the outside gate point:
                // with gate points at x 10.5 and 11.5 the wall is at 11.0 and the start at 10.9.
                // The elevation makes up for any difference in ground height, so the member begins
                // level with the gate tile.
                const float sx = midX + (m.gateOutX - midX) * 0.2f, sy = midY + (m.gateOutY - midY) * 0.2f;
                const float ground = Animals::groundHeight(map, m.gateOutX, m.gateOutY);
                m.x = sx;
                m.y = sy;
                m.elevation = ground - Animals::groundHeight(map, sx, sy);
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x49ae22",
                               "Climbs up the tank's wall to its rim (Job20_ClimbUp, bClimbUp)",
                               {{"tank", e->name}, {"rim", rim}, {"ground", ground}, {"water depth", depth}});
                m.visitPhase = 30;
                climbAt(midX, midY, rim, false, false, 1);
                return;
            }
            case 30:
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x49a944",
                               "Climbs down the inside onto the water (Job21_ClimbDown, bClimbDown)",
                               {{"tank", e->name}, {"surface", surface}});
                m.visitPhase = 20;
                // Ends a fifth of the way in from the wall, at the water's surface, climbing
                // backwards.
                climbAt(midX + (m.gateInX - midX) * 0.2f, midY + (m.gateInY - midY) * 0.2f, surface, true, true, 2);
                return;
            // Looks for work from the surface. If there is any, the member dives straight down to
            // the floor and goes on with phase 1; if not, it climbs out at once through phase 27.
            case 20: {
                bool heal = false;
                animalsHere(
                    [&](Animals::Member& a) { heal = heal || needsHealing(a, animals->types[size_t(a.type)]); });
                const bool dung = dungIn(m, *e);
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x42400a",
                               "At the surface: work under the water? (heal, food, dung, murky water)",
                               {{"to heal", int(heal)},
                                {"needs food", std::string(needsFood ? "yes" : "no")},
                                {"dung", int(dung)},
                                {"purity", e->purity},
                                {"murky", int(murky(*e))}});
                if (heal || needsFood || dung || murky(*e)) {
                    m.visitPhase = 1;
                    climbTo(m, m.x, m.y, 0, true, true, 3, map);
                    return;
                }
                m.visitPhase = 27;
                continue;
            }
            // Begins the sweeping with a swim to a random tile. If the tank has no tiles or the
            // tile cannot be reached, the sweep is given up and the member heads for the way out.
            case 22: {
                m.statusText = 10327;
                m.placeName.clear();
                if (e->tiles.empty()) {
                    m.visitPhase = 24;
                    continue;
                }
                auto it = std::next(e->tiles.begin(), drawBetween(0, int(e->tiles.size()) - 1));
                if (routeTo(float(it->first) + 0.5f, float(it->second) + 0.5f)) {
                    m.visitPhase = 23;
                    return;
                }
                m.visitPhase = 24;
                continue;
            }
            // One sweep is a swim under water to another random tile. The next phase is set before
            // the route is tried, so a failed route goes straight on to 25 and still counts as a
            // sweep.
            case 23: {
                auto it = std::next(e->tiles.begin(), drawBetween(0, int(e->tiles.size()) - 1));
                m.visitPhase = 25;
                if (routeTo(float(it->first) + 0.5f, float(it->second) + 0.5f)) {
                    m.underwater = true;
                    return;
                }
                continue;
            }
            case 25:
                m.underwater = false;
                // Each sweep adds the type's percentage, capped at 100, and sweeping repeats until
                // the threshold is reached. From purity 40 with 15 a sweep and a threshold of 80
                // it goes 55, 70, 85 and stops after three.
                e->purity = std::min(100.0f, e->purity + float(t->cleanTankPct));
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x47f64a",
                               "A sweep of the tank (cCleanTankPct cleaner)",
                               {{"purity", e->purity},
                                {"cCleanTankPct", t->cleanTankPct},
                                {"cCleanTankThreshold", t->cleanTankThreshold}});
                m.visitPhase = e->purity < float(t->cleanTankThreshold) ? 23 : 24;
                continue;
            // Swims back to the inside gate point. If there is no route, the climb out starts from
            // wherever the member is, so it cannot get stuck in the tank.
            case 24:
                m.statusText = 10306;
                m.placeName.clear();
                m.visitPhase = 27;
                if (routeTo(m.gateInX, m.gateInY))
                    return;
                continue;
            case 27:
                m.visitPhase = 26;
                climbAt(midX, midY, rim, false, true, 1);
                return;
            case 26: {
                m.statusText = 10306;
                m.visitPhase = 29;
                const float ox = midX + (m.gateOutX - midX) * 0.2f, oy = midY + (m.gateOutY - midY) * 0.2f;
                climbAt(ox, oy, Animals::groundHeight(map, m.gateOutX, m.gateOutY), true, false, 0);
                return;
            }
            // The climb out has ended. Clearing the tank fields keeps endVisit from moving the
            // member, and the visit time must be recorded before endVisit, because that may call
            // keeperWork, which ranks exhibits by it.
            default: // 29
                m.tank = -1;
                m.inTank = 0;
                m.elevation = 0;
                lastVisit[id] = clock;
                endVisit(m, map, fences);
                return;
            }
        }
        switch (phase) {
        case 0: {
            int inside = 0, count = 0;
            keepersAt(id, m.id, fences, inside, count);
            // Others may have arrived during the walk to the gate, so the number at work is
            // checked again; with more than one inside the visit is dropped.
            if (inside > 1) {
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x49f644",
                               "Aborted going to habitat: more than one keeper at their duties there",
                               {{"exhibit", e->name}, {"at duties", inside}});
                endVisit(m, map, fences);
                return;
            }
            m.inExhibit = id;
            m.visitPhase = 1;
            m.statusText = 10303;
            m.placeName = e->name;
            if (animals)
                animals->keeperFeeds(id);
            if (!routeTo(m.gateInX, m.gateInY))
                endVisit(m, map, fences);
            return;
        }
        // Chooses one tile for the food: a random one close by if possible, otherwise the nearest
        // in the exhibit. The inside gate tile, unwalkable tiles, tiles already tried and tiles
        // with food or dung on them are left out. When no food is needed or no tile is left, the
        // visit goes on to phase 3.
        case 1: {
            if (!needsFood) {
                m.visitPhase = 3;
                continue;
            }
            std::vector<Tile> near, all;
            const int gx = floorTile(m.gateInX), gy = floorTile(m.gateInY);
            std::set<std::pair<int, int>> covered;
            for (const Piles::Pile& p : piles->piles)
                if (p.kind == Piles::Food || p.kind == Piles::Dung)
                    covered.insert({floorTile(p.x), floorTile(p.y)});
            for (auto [x, y] : e->tiles) {
                if ((x == gx && y == gy) || !walkable(x, y, map, fences, id) || listed(x, y) || covered.count({x, y}))
                    continue;
                all.push_back({x, y});
                // Close by means a squared tile distance under 10: an offset of (3, 0) gives 9 and
                // counts, (3, 1) gives 10 and does not.
                if (squared(x - mx, y - my) < 10)
                    near.push_back({x, y});
            }
            // Shuffles the close tiles evenly, swapping each new position with a random one up to
            // and including itself. Draws from the incomplete last block of the 32-bit range are
            // thrown away, as plain r % k would favour small results. For k = 3 only 4294967295 is
            // drawn again; for k = 4 every draw is accepted.
            for (size_t k = 2; k <= near.size(); ++k) {
                const uint32_t kk = uint32_t(k);
                uint32_t r = uint32_t(rng());
                while (!(r / kk < 4294967295u / kk || 4294967295u % kk == kk - 1))
                    r = uint32_t(rng());
                const size_t off = r % kk, tIdx = k - 1;
                if (off != tIdx)
                    std::swap(near[tIdx], near[off]);
            }
            std::stable_sort(all.begin(), all.end(), [&](const Tile& a, const Tile& b) {
                return squared(a.x - mx, a.y - my) < squared(b.x - mx, b.y - my);
            });
            // The sorted list goes behind the shuffled one, so the front is the nearest tile when
            // nothing is close by.
            near.insert(near.end(), all.begin(), all.end());
            if (near.empty()) {
                m.visitPhase = 3;
                continue;
            }
            const Tile first = near.front();
            const float cx = float(first.x) + 0.5f, cy = float(first.y) + 0.5f;
            if (findPath(m, first.x, first.y, map, fences, cx, cy)) {
                m.dropX = cx;
                m.dropY = cy;
                m.visitPhase = 9;
                m.statusText = 10300;
                m.placeName.clear();
                return;
            }
            m.unreachable.push_back(first);
            LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x4993b9",
                           "Couldn't reach place to put food: the tile on its list",
                           {{"x", first.x}, {"y", first.y}, {"tiles on the list", int(m.unreachable.size())}});
            // After 20 unreachable tiles the animal takes the blame instead. It goes on the
            // unreachable list, so animalToFeed will not choose it again this visit, and the tile
            // list starts over. The set built from that list must be emptied with it, or listed()
            // would still report the old tiles.
            if (m.unreachable.size() >= 20) {
                m.unreachable.clear();
                listedTiles.clear();
                listedTilesFrom = 0;
                if (animals)
                    for (const Animals::Member& a : animals->members)
                        if (a.exhibit == id && !a.crated && (m.feedAnimal < 0 || a.id == m.feedAnimal)) {
                            m.unreachableAnimals.push_back(a.id);
                            pathTrouble(m, a.name, false);
                            break;
                        }
            }
            m.visitPhase = 3;
            continue;
        }
        case 9:
            m.visitPhase = 2;
            if (e->isTank)
                play(m, "subfeed", 3);
            else
                playSet(m, carnivore ? "bfeedcarn" : "bfeedherb", carnivore ? "feedc" : "feedh", 3);
            return;
        case 2:
            // Puts down the food and charges its price to the exhibit; a show tank gets neither.
            if (!e->isShowTank) {
                piles->addFood(id, m.dropX, m.dropY, residents, food);
                bill(e, foodPrice(food));
            }
            LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x4e7a7d", "Puts the food down",
                           {{"chow", food}, {"x", m.dropX}, {"y", m.dropY}, {"food there now", piles->foodIn(id)}});
            // With real animals the phase goes back to 1 for another food. It has to be set before
            // decideFood, which chooses a new animal only in phases 1 and 20.
            m.visitPhase = holds ? 1 : 3;
            if (holds)
                decideFood();
            continue;
        // The hub of the work: sick animals first, then dung, then the way out. The healing and
        // raking phases come back here, and a failed route tries the next target at once.
        case 3: {
            if (!ranking.valid)
                rank();
            if (ranking.dryLeft > 0) {
                // Safe to index because dryLeft above zero means that a dry animal still lies at
                // or after nextSick. The index moves on before the route is tried, so a failure
                // does not pick the same animal again.
                const Animals::Member* best = ranking.sick[ranking.nextSick++];
                if (!map.isWater(floorTile(best->x), floorTile(best->y)))
                    --ranking.dryLeft;
                m.animal = best->id;
                m.visitPhase = 8;
                m.statusText = best->egg ? 10321 : 10301;
                if (findPath(m, floorTile(best->x), floorTile(best->y), map, fences, best->x + 0.3f, best->y + 0.3f))
                    return;
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x508b3c",
                               "Couldn't reach animal to heal: on its list, and it says so", {{"animal", best->name}});
                m.unreachableAnimals.push_back(best->id);
                m.animal = -1;
                pathTrouble(m, best->name, false);
                m.visitPhase = 3;
                continue;
            }
            const Piles::Pile* pile = nullptr;
            // Skips piles on tiles already found unreachable, so a second pile on such a tile
            // costs no further path search.
            while (ranking.nextDung < ranking.dung.size() && !pile) {
                const Piles::Pile* p = ranking.dung[ranking.nextDung];
                if (listed(floorTile(p->x), floorTile(p->y)))
                    ++ranking.nextDung;
                else
                    pile = p;
            }
            if (pile) {
                m.target = pile->id;
                m.visitPhase = 4;
                m.statusText = 10302;
                if (findPath(m, floorTile(pile->x), floorTile(pile->y), map, fences, pile->x + 0.2f, pile->y + 0.2f))
                    return;
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "0x412629",
                               "Couldn't reach dirt to clean: the tile on its list, the pile stays",
                               {{"pile", pile->id}});
                m.unreachable.push_back({floorTile(pile->x), floorTile(pile->y)});
                ++ranking.nextDung;
                m.target = -1;
                pathTrouble(m, e->name, false);
                m.visitPhase = 3;
                continue;
            }
            if (e->isTank) {
                m.visitPhase = afterWork;
                continue;
            }
            // With staffpaths on, the member walks out through the gate and the visit ends in
            // phase 6; otherwise it ends here and the member walks about from where it stands.
            if (ExtraFlags::staffpaths) {
                m.visitPhase = 6;
                m.statusText = 10304;
                m.placeName.clear();
                if (!routeTo(m.gateOutX, m.gateOutY))
                    endVisit(m, map, fences);
                return;
            }
            endVisit(m, map, fences);
            walkAbout(m, map, fences);
            return;
        }
        case 4: {
            // The pile may have gone during the walk, raked up by someone else for instance; then
            // another target is chosen.
            const Piles::Pile* p = piles->find(m.target);
            if (!p) {
                m.target = -1;
                m.visitPhase = 3;
                continue;
            }
            faceToward(m, p->x, p->y);
            m.visitPhase = 5;
            if (e->isTank)
                play(m, "subclean", 2);
            else
                playSet(m, "bclean", "clean", 4);
            return;
        }
        case 5:
            LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "", "Rakes up a dung pile", {{"pile", m.target}});
            if (const Piles::Pile* p = piles->find(m.target)) {
                // The compost is delivered before the removal, since p points at the pile being
                // removed.
                deliverCompost(p->x, p->y);
                piles->remove(m.target);
            }
            m.target = -1;
            m.visitPhase = 3;
            continue;
        // The animal is looked up by id after the walk and again in phase 7, as it may be gone by
        // either time. The animation plays regardless, but nothing is billed or healed without an
        // animal.
        case 8: {
            const Animals::Member* a = animals ? animals->member(m.animal) : nullptr;
            if (a)
                faceToward(m, a->x, a->y);
            m.visitPhase = 7;
            m.statusText = a && a->egg ? 10321 : 10301;
            if (e->isTank)
                play(m, "subheal", 1);
            else
                playSet(m, a && a->egg ? "bhealegg" : "bheal", "heal", 1);
            return;
        }
        case 7: {
            Animals::Member* a = animals ? animals->member(m.animal) : nullptr;
            if (a && a->type >= 0 && size_t(a->type) < animals->types.size()) {
                // The bill is a fifth of the price of the animal's type, so one that costs 1500 is
                // billed 300. It is worked out before the animal can change kind, and so uses the
                // old type's price.
                const double vet = 0.2 * double(animals->types[size_t(a->type)].cost);
                bill(e, vet);
                // The id and name are copied because becomeAnotherKind may alter the animal;
                // afterwards only the id is used to heal it.
                const int animalId = a->id;
                const std::string name = a->name;
                if (RenameCheats::flags().healToDinosaur && drawBetween(0, 32767) % 10 == 0)
                    animals->becomeAnotherKind(animalId);
                animals->heal(animalId);
                LabTrace::step(kTraceFile, __LINE__, "Staff::visitStep", "", "Heals an animal (20% of its price)",
                               {{"animal", name}, {"vet bill", float(vet)}});
            }
            m.animal = -1;
            m.visitPhase = 3;
            continue;
        }
        default: // 6, and any phase that is no land phase
            lastVisit[id] = clock;
            endVisit(m, map, fences);
            return;
        }
    }
    // Reached only when 64 passes have gone by without starting a walk, climb or animation; the
    // visit is then dropped without recording its time.
    endVisit(m, map, fences);
}

} // namespace kx1
