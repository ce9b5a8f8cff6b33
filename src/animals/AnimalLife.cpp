// An animal's way into and out of the zoo: adoption, the player's hand, crates and escapes, the vet's dart,
// sale prices, and the pass after each update that carries out the births, removals and deaths the status
// tick decided.

#include "animals/Animals.h"
#include "foundation/IdCounter.h"
#include "foundation/LabTrace.h"
#include "worldcore/WorldRenderer.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx1 {

namespace {

// Every path here works on the shared members list by id. adopt tests the spot with canPlace,
// fills a new record and appends it; box and tranquilise drop what an animal was doing, and drop
// puts it down at a new point. relocate then matches each animal that isn't held to the exhibit
// under it, opens crates and notices escapes. processPending carries out queued births through
// adopt, then removals, then deaths. A change of exhibit has to go through markDirty for both the
// old and the new one, or the cached per-exhibit index and the ratings go stale.
constexpr const char* kTraceFile = "src/Animals";

// Floor, not a plain cast, keeps points just off the map off it: -0.3 becomes tile -1, where a
// cast would give tile 0.
int tileOf(float v) {
    return static_cast<int>(std::floor(v));
}

bool isWaterTerrain(int terrain) {
    return terrain == 9 || terrain == 10;
}

// The animal stands still with an empty route.
void standStill(Animals::Member& m) {
    // Callers clear the plan themselves, since only the route and the animation are reset here.
    m.animation = "stand";
    m.animMode = 1;
    m.animElapsed = 0;
    m.animDuration = 1;
    m.route.clear();
    m.routeIndex = 0;
    m.stepRunning = true;
}

} // namespace

// Picks one of three consecutive string ids, from 3116 or, with wakeBand, from 3119. Both limits
// belong to the middle band: 720 and 4320 each give base + 1, so an elapsed time of 1000 with
// wakeBand set gives 3120.
int ageText(double elapsed, bool wakeBand) {
    int base = wakeBand ? 3119 : 3116;
    if (elapsed < 720)
        return base;
    return elapsed <= 4320 ? base + 1 : base + 2;
}

std::string Animals::uiText(const Member& m, int stringId) const {
    if (!resources)
        return "";
    std::string text;
    // A female's wording sits 30000 above the common id, so 10007 is looked up as 40007 first. An
    // empty result falls back to the common text, so strings without a female form still work.
    if (m.female)
        text = resources->getString(static_cast<uint32_t>(stringId + 30000));
    if (text.empty())
        text = resources->getString(static_cast<uint32_t>(stringId));
    // The name goes in as plain text: a name holding "%s" or "%d" stays as it is.
    if (text.size() > 1) {
        // The first "%s" alone is replaced. Without resources the function has already returned an
        // empty string, so callers needn't test before building a text.
        size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, m.name);
    }
    return text;
}

// Besides noting the exhibit, this drops the index behind inExhibit. The checks there can't see an
// animal changing exhibit within one tick, because neither the time nor the list's address or size
// changes then.
void Animals::markDirty(int exhibit) {
    dirtyExhibits.insert(exhibit);
    exhibitIndexValid_ = false;
    markRatingsDirty(exhibit);
}

// Returns positions in members, not ids, so they hold only until the list changes. The index is
// rebuilt when marked invalid, when the time moves on, or when the list has been reallocated or
// resized. Don't keep the returned reference across a later call, because a rebuild clears the map
// it points into.
const std::vector<size_t>& Animals::inExhibit(int exhibit) {
    if (!exhibitIndexValid_ || exhibitIndexTime_ != now || exhibitIndexList_ != members.data() ||
        exhibitIndexSize_ != members.size()) {
        exhibitIndex_.clear();
        for (size_t i = 0; i < members.size(); ++i)
            exhibitIndex_[members[i].exhibit].push_back(i);
        exhibitIndexValid_ = true;
        exhibitIndexTime_ = now;
        exhibitIndexList_ = members.data();
        exhibitIndexSize_ = members.size();
    }
    // An exhibit with no animals gets this shared empty list, so the lookup adds no entry to the
    // index and the reference stays valid.
    static const std::vector<size_t> none;
    auto found = exhibitIndex_.find(exhibit);
    return found == exhibitIndex_.end() ? none : found->second;
}

// Returns the new animal's id, or -1 when refused. With restored set, a bad spot doesn't stop the
// adoption, and only an unknown type does; births use this as well. The append at the end may move
// all records, so callers must look up any Member pointer again afterwards.
int Animals::adopt(int typeIndex, bool female, float x, float y, WorldMap* map, const FenceQueries* fences,
                   bool restored, int facing) {
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::adopt", "", "Adopt an animal");
    bool valid = typeIndex >= 0 && typeIndex < static_cast<int>(types.size());
    const Type* type = valid ? &types[static_cast<size_t>(typeIndex)] : nullptr;
    // A negative facing means no direction was asked for. The fit test then uses 4, while the
    // animal itself gets a random facing further down.
    int direction = facing < 0 ? 4 : facing;
    bool asEgg = !restored && type && type->clayseggs;
    // Starting from 1 means a new adoption without a map or fences is refused, as nothing could
    // test the spot.
    int verdict = 1;
    placeVerdict = 0;
    if (valid && map && fences)
        verdict = canPlace(typeIndex, x, y, *map, *fences, direction, asEgg);
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::adopt", "", "Can it go there?",
                       {{"species", type ? type->species : std::string("?")},
                        {"x", x},
                        {"y", y},
                        {"fit", std::string(verdict == 0   ? "yes"
                                            : verdict == 2 ? "another's there"
                                                           : "no")},
                        {"message", placeVerdict}});
    if (!valid || (verdict != 0 && !restored))
        return -1;

    Member m;
    m.id = takeNextId(nextId, members);
    m.type = typeIndex;
    m.female = female;
    m.x = x;
    m.y = y;
    m.exhibit = fences ? fences->exhibitAt(tileOf(x), tileOf(y)) : -1;
    // A species that lives both in water and on land may use exhibits that are joined, so its home
    // is chosen among those rather than being simply the one under its feet.
    if (type->cunderwater && !type->conlyunderwater && map && fences)
        m.exhibit = bestJoinedExhibit(m.exhibit, typeIndex, *map, *fences);
    if (tankAt) {
        int tank = tankAt(x, y);
        // Height and target are set together so the animal starts at its depth instead of moving
        // there from the surface.
        if (tank >= 0)
            m.height = m.targetHeight = preferredDepth(typeIndex, tank);
    }

    // Counted after the refusal above, so a refused adoption uses up no number. The third of a
    // species gets the species name followed by 3.
    int n = ++adoptedOfType[typeIndex];
    std::string base = type->speciesName;
    if (base.empty())
        base = resources ? resources->getString(static_cast<uint32_t>(type->nameId)) : type->species;
    m.name = base + " " + std::to_string(n);
    // Restored animals, and newborns adopted the same way, keep the numbered name at this point.
    if (!restored)
        RenameCheats::applyNameTable(m.name, type->species, female ? "f" : "m", nullptr, 0);

    m.happiness = static_cast<float>(std::clamp(type->cinitialhappiness, -100, 100));
    m.energy = 0;
    m.health = static_cast<float>(type->cmaxhits);
    m.life = type->ctimedeath - 1;
    m.breedCounter = type->creproductioninterval;
    m.mourning = 2;

    // Each countdown starts at a random point in its own range, so animals adopted together don't
    // start in step.
    m.habitatCountdown = randomInt(0, 19);
    m.captivityCountdown = randomInt(0, 19);
    m.companyCountdown = randomInt(0, 29);
    m.angryOtherCountdown = randomInt(0, 39);
    m.hungerCountdown = randomInt(0, 29);
    m.fenceTestCountdown = randomInt(0, 4);
    m.murkyCountdown = randomInt(0, 4);
    m.breathCountdown = randomInt(0, 29);
    m.healthCountdown = randomInt(0, 29);
    m.tirednessCountdown = randomInt(0, 29);
    m.lifeCountdown = randomInt(0, 19);
    m.unhappyCountdown = randomInt(0, 9);

    markDirty(m.exhibit);
    m.lastMeal = now;
    m.lastWake = now;

    if (facing < 0) {
        double a = static_cast<double>(randomFraction()) * 2.0 * std::numbers::pi;
        m.facingX = static_cast<float>(std::cos(a));
        m.facingY = static_cast<float>(std::sin(a));
    } else {
        // Uses the same numbering as direction(): 0 points to -y and each step turns 45 degrees
        // towards +x. Facing 2 gives (1, 0) and facing 4 gives (0, 1).
        double a = static_cast<double>(facing % 8) * std::numbers::pi / 4.0;
        m.facingX = static_cast<float>(std::sin(a));
        m.facingY = static_cast<float>(-std::cos(a));
    }
    standStill(m);
    if (map) {
        const WorldMap::Tile* tile = map->tile(tileOf(x), tileOf(y));
        m.inWater = tile && isWaterTerrain(tile->terrain);
    }
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::adopt", "", "Its starting values",
                       {{"name", m.name},
                        {"exhibit", m.exhibit},
                        {"happiness (cInitialHappiness)", m.happiness},
                        {"health (cMaxHits)", m.health},
                        {"energy", m.energy},
                        {"life (cTimeDeath)", m.life}});
    if (asEgg)
        becomeEgg(m);
    members.push_back(std::move(m));
    // The id is read from the stored record because m has been moved from.
    return members.back().id;
}

// Crating also ends an escape, a chase and the dart's effect, so none of those states survives
// inside the crate. The animal keeps its place and exhibit; relocate decides when the crate opens.
void Animals::box(int id) {
    Member* m = member(id);
    if (!m)
        return;
    m->crated = true;
    m->tranquilised = false;
    m->escaped = false;
    m->chasedGuest = -1;
    m->eatenGuest = -1;
    m->hidden = false;
    m->staffComing = -1;
    m->plan.clear();
    standStill(*m);
}

void Animals::boxInArea(const std::set<std::pair<int, int>>& removedTiles) {
    std::vector<int> ids;
    for (const Member& m : members) {
        const Type* type = typeOf(m);
        // Applies just to species that live underwater and stand on a removed tile. The animal in
        // the player's hand is left out, as its position is still changing.
        if (!m.crated && m.id != held && type && type->cunderwater && removedTiles.count({tileOf(m.x), tileOf(m.y)}))
            ids.push_back(m.id);
    }
    for (int id : ids)
        box(id);
}

// Returns the id of the animal whose screen box holds the point and whose middle is nearest, or
// -1. On a tie the earlier one in the list wins. The held animal is passed over so it can't hide
// those beneath it.
int Animals::pick(float screenX, float screenY, const WorldRenderer& view, const WorldMap& map) {
    int best = -1;
    float bestDistance = 0;
    for (const Member& m : members) {
        if (m.id == held)
            continue;
        // An animal in a tank is drawn at its swimming height, so its box must be lifted by the
        // same amount.
        float lift = tankAt && tankAt(m.x, m.y) >= 0 ? m.height : 0.0f;
        WorldRenderer::Screen s = view.worldToScreen(m.x, m.y, groundHeight(map, m.x, m.y) + lift);
        int w = 24, h = 24;
        if (Animation* art = animation(m, m.animation, true))
            art->frameSize(static_cast<CompassDirection>(view.facing(m.facingX, m.facingY)), &w, &h);
        // The box stands on the animal's feet and is a little smaller than the frame, with a
        // minimum size so tiny animals can still be hit. Without art, the 24 by 24 default gives
        // 9.6 to each side and 21.6 upwards.
        float halfWidth = std::max(0.4f * static_cast<float>(w), 8.0f);
        float height = std::max(0.9f * static_cast<float>(h), 12.0f);
        if (screenX < s.x - halfWidth || screenX > s.x + halfWidth || screenY < s.y - height || screenY > s.y + 6)
            continue;
        float distance = std::fabs(screenY - (s.y - height / 2)) + std::fabs(screenX - s.x);
        if (best < 0 || distance < bestDistance) {
            best = m.id;
            bestDistance = distance;
        }
    }
    return best;
}

// Refreshes depth and dropFits at the animal's present spot without letting go of it. The id
// should be the held one: canPlace skips only that animal, and another would be found blocking its
// own place.
void Animals::settle(int id, WorldMap* map, const FenceQueries* fences) {
    Member* m = member(id);
    if (!m)
        return;
    int tank = tankAt ? tankAt(m->x, m->y) : -1;
    m->height = m->targetHeight = preferredDepth(m->type, tank);
    dropFits = map && fences && canPlace(m->type, m->x, m->y, *map, *fences, 4, false) == 0;
}

// Puts the animal down without testing the spot, so ask canDrop first. An unknown id changes
// nothing, and the hand isn't emptied either.
void Animals::drop(int id, float x, float y, const FenceQueries& fences) {
    Member* m = member(id);
    if (!m)
        return;
    m->x = x;
    m->y = y;
    int tank = tankAt ? tankAt(x, y) : -1;
    m->height = m->targetHeight = preferredDepth(m->type, tank);
    // Called once before and once after the change, since the exhibit it leaves and the one it
    // enters both have a new set of animals.
    markDirty(m->exhibit);
    m->exhibit = fences.exhibitAt(tileOf(x), tileOf(y));
    markDirty(m->exhibit);
    m->plan.clear();
    m->foodPile = -1;
    standStill(*m);
    held = -1;
}

void Animals::relocate(WorldMap* map, const FenceQueries& fences) {
    for (Member& m : members) {
        if (m.id == held)
            continue;
        const Type* type = typeOf(m);
        bool underwater = type && type->cunderwater;
        bool onlyUnderwater = type && type->conlyunderwater;
        int e = fences.exhibitAt(tileOf(m.x), tileOf(m.y));
        std::optional<FenceQueries::Exhibit> record = e >= 0 ? fences.exhibit(e) : std::nullopt;
        int place = e;
        if (!underwater) {
            // A land animal standing over a tank counts as being in no exhibit.
            if (record && record->isTank)
                place = -1;
        } else if (!onlyUnderwater && map) {
            place = bestJoinedExhibit(e, m.type, *map, fences);
        }

        // A crate opens by itself once it stands in a suitable exhibit. The continue statements in
        // this block also skip the exhibit update below, so a waiting crate keeps its old exhibit.
        if (m.crated && place >= 0) {
            std::optional<FenceQueries::Exhibit> at = fences.exhibit(place);
            // In a show tank the crate stays shut until the animal has been assigned one through
            // showTank.
            if (at && at->isShowTank && m.showTank < 0)
                continue;
            bool landForSwimmer = at && !at->isTank && onlyUnderwater;
            int depth = 0;
            // Without the tankDepth callback, half the exhibit's waterDepth stands in, with
            // integer division: 7 gives 3, and 1 gives 0, which counts as dry.
            if (at && at->isTank)
                depth = tankDepth ? tankDepth(place) : at->waterDepth / 2;
            bool dryTank = at && at->isTank && (!at->filled || depth <= 0);
            if (landForSwimmer || dryTank || (!at && onlyUnderwater)) {
                // Resetting the time makes the wait start over once the place becomes suitable, so
                // refilling a tank doesn't open the crate at once.
                m.crateTime = 0;
                continue;
            }
            if (m.crateTime < 2)
                continue;
            m.crated = false;
            m.escaped = false;
            m.crateTime = 0;
            standStill(m);
            // Needed here because the exhibit may be the one already recorded, in which case the
            // code below is skipped, yet an animal out of its crate changes the exhibit.
            markDirty(place);
        }

        if (place == m.exhibit)
            continue;
        markDirty(m.exhibit);
        markDirty(place);
        m.exhibit = place;
        // True while the crossing step still lies ahead or is being walked. With crossingIndex 3
        // and a route of 5 steps, routeIndex 2 keeps the route and routeIndex 4 clears it.
        // Clearing it too early would strand the animal halfway through its crossing.
        bool crossing =
            m.crossingIndex >= 0 && m.crossingIndex >= static_cast<int>(m.routeIndex) && m.routeIndex < m.route.size();
        if (!crossing) {
            m.route.clear();
            m.routeIndex = 0;
            m.crossingIndex = -1;
            m.stepRunning = false;
        }
        m.plan.clear();
        m.foodPile = -1;
        if (place >= 0) {
            // Reaching any exhibit ends the escape. The flag also limits the message to one per
            // escape, and a crated animal outside doesn't count as escaped.
            m.escaped = false;
        } else if (!m.escaped && !m.crated) {
            m.escaped = true;
            if (resources)
                events.push_back(uiText(m, 10007));
        }
    }
}

// Stops whatever the animal was doing and starts lie_down. Plan and route both go, or the animal
// could carry on walking while darted.
void Animals::tranquilise(int id) {
    Member* m = member(id);
    if (!m)
        return;
    m->tranquilised = true;
    m->chasedGuest = -1;
    m->eatenGuest = -1;
    m->hidden = false;
    m->plan.clear();
    m->route.clear();
    m->routeIndex = 0;
    if (const Type* type = typeOf(*m))
        m->energy = static_cast<float>(type->cmaxenergy);
    m->animation = "lie_down";
    m->animMode = 0;
    m->animElapsed = 0;
    m->animDuration = 1;
    if (Animation* art = animation(*m, "lie_down", true)) {
        // Missing art leaves the duration at 1 second. Otherwise it is frames times milliseconds
        // over 1000, with 100 ms used when no frame time is set: 12 such frames last 1.2 seconds.
        int frames = art->maxFrames < 2 ? 1 : art->maxFrames;
        int ms = art->frameTime == 0 ? 100 : static_cast<int>(art->frameTime);
        m->animDuration = static_cast<float>(frames) * static_cast<float>(ms) / 1000.0f;
    }
    m->route.clear();
    m->routeIndex = 0;
    m->stepRunning = true;
}

// Health and happiness each contribute up to about half of 80 percent of the cost. With cost 1000,
// health 100 of 100, minHits 0 and happiness 0, the sum is 1 + 0.5, giving about 600, or 300 when
// sick.
double Animals::sellValueOf(int cost, int happiness, int health, int minHits, int maxHits, bool sick) {
    // Keeps the division below from meeting a zero or negative maximum.
    double m = maxHits < 2 ? 1.0 : static_cast<double>(maxHits);
    double value = (static_cast<double>(health - minHits) / m +
                    static_cast<double>(happiness + 100) * static_cast<double>(0.005f)) *
                   (static_cast<double>(cost) * static_cast<double>(0.8f)) * 0.5;
    if (sick)
        value /= 2;
    // Health below the lowest hit points would price the animal below nothing.
    value = std::max(value, 0.0);
    return static_cast<double>(static_cast<float>(value));
}

double Animals::sellValue(int id) {
    const Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return 0;
    // Both are rounded to whole numbers first, so the price moves in steps and not with every
    // small change.
    int happiness = static_cast<int>(std::round(m->happiness));
    int health = static_cast<int>(std::round(m->health));
    double value = sellValueOf(type->cost, happiness, health, type->cminhits, type->cmaxhits, m->sick);
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::sellValue", "0x48d21d", "Its sell value",
                       {{"cost", type->cost},
                        {"happiness", happiness},
                        {"health", health},
                        {"cMinHits", type->cminhits},
                        {"cMaxHits", type->cmaxhits},
                        {"sick", m->sick ? 1 : 0},
                        {"value", static_cast<float>(value)}});
    return value;
}

// Births come first, so a mother who is removed or dies in this same pass still has her young.
// Removals come before deaths, so an animal due for both goes without a death message.
void Animals::processPending(WorldMap* map, const FenceQueries& fences) {
    std::vector<Birth> due;
    // Taking the queue away first means a birth queued during the loop waits for the next pass
    // instead of changing the list being walked.
    due.swap(births);
    for (const Birth& birth : due) {
        const Member* mother = member(birth.mother);
        if (!mother)
            continue;
        // Everything needed of the mother is copied now: adoption moves the records.
        const Member mum = *mother;
        std::string text = uiText(mum, 10032);
        bool valid = birth.type >= 0 && birth.type < static_cast<int>(types.size());
        bool laysEggs = valid && types[static_cast<size_t>(birth.type)].clayseggs;
        const Type* motherType = typeOf(mum);

        float bx = mum.x + 0.3f, by = mum.y;
        bool beside = true;
        // Eggs are laid on a free tile some way off; other young appear 0.3 tiles beside the
        // mother.
        if (laysEggs && map) {
            int mx = tileOf(mum.x), my = tileOf(mum.y);
            bool amphibious = motherType && motherType->cunderwater && !motherType->conlyunderwater;
            auto freeTile = [&](int tx, int ty) {
                if (tx < 0 || ty < 0 || tx >= map->width || ty >= map->height)
                    return false;
                int e = fences.exhibitAt(tx, ty);
                if (e < 0)
                    return false;
                const WorldMap::Tile* tile = map->tile(tx, ty);
                if (!tile || isWaterTerrain(tile->terrain))
                    return false;
                if (tankAt && tankAt(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f) >= 0)
                    return false;
                // For a species of both land and water, the mother's exhibit stands for a joined
                // group, so the tile's exhibit is turned into its group before comparing.
                if (amphibious)
                    e = joinedGroup(fences, e, *map);
                if (e != mum.exhibit)
                    return false;
                return std::none_of(members.begin(), members.end(),
                                    [&](const Member& o) { return tileOf(o.x) == tx && tileOf(o.y) == ty; });
            };
            // Searches diamond-shaped rings outwards, where k is the sum of the x and y distances,
            // and takes the first free tile. For k = 3 and dx = -1, rest is 2, so dy is -2 or 2.
            // If nothing is free up to 50, the egg stays beside the mother.
            for (int k = 3; k <= 50 && beside; ++k)
                for (int dx = -k; dx <= k && beside; ++dx) {
                    int rest = k - std::abs(dx);
                    for (int dy : {-rest, rest})
                        if (freeTile(mx + dx, my + dy)) {
                            bx = static_cast<float>(mx + dx) + 0.5f;
                            by = static_cast<float>(my + dy) + 0.5f;
                            beside = false;
                            break;
                        }
                }
        }
        bool female = (random() >> 31) & 1u;
        // Passing restored skips the placement refusal and also adopt's own egg step, which is why
        // becomeEgg is called below.
        int id = adopt(birth.type, female, bx, by, map, &fences, true, -1);
        Member* baby = member(id);
        if (!baby)
            continue;
        baby->baby = true;
        baby->growth = 0;
        if (beside) {
            baby->facingX = mum.facingX;
            baby->facingY = mum.facingY;
        }
        baby->mother = birth.mother;
        baby->father = birth.father;
        if (laysEggs)
            becomeEgg(*baby);
        if (resources)
            messages.push_back({text, 1, mum.id});
        markDirty(baby->exhibit);
    }

    // Ids are gathered first and removed afterwards, so the list doesn't change while it is being
    // walked.
    std::vector<int> gone;
    for (const Member& m : members)
        if (m.takenAway)
            gone.push_back(m.id);
    for (int id : gone)
        remove(id);

    std::vector<int> dead;
    for (const Member& m : members)
        if (m.dying && (m.hasDieSet == 0 || m.plan.empty()))
            dead.push_back(m.id);
    for (int id : dead) {
        const Member* m = member(id);
        if (!m)
            continue;
        std::string text = uiText(*m, 10242);
        if (resources)
            messages.push_back({text, 2, -1});
        // Text and exhibit are read before remove, after which m may no longer be used. Animals
        // outside share exhibit -1, so they lose the 20 points for each other too.
        int exhibit = m->exhibit;
        for (Member& other : members)
            if (other.id != id && other.exhibit == exhibit)
                other.pending -= 20;
        remove(id);
    }
}

} // namespace kx1
