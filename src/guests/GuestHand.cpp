// The player's hand and the guests: which guest is drawn under the pointer, lifting one, where it may be put
// down (and why not), putting it down on land, into a lake or into a tank, and what a guest put down on land
// does next: straight to a building near it when it is in need, else it looks at its needs on its next tick.

#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <cmath>

namespace kx1 {

namespace {

int tileOf(float v) {
    return int(std::floor(v));
}

} // namespace

// Tests the pointer against a box around each guest's screen position, 7 to either side, 26 above
// and 3 below, and returns the id of the best match or -1. The held guest is passed over so that
// it can't hide one beneath it.
int Guests::pick(float screenX, float screenY, const WorldRenderer& view) const {
    if (guestsHidden)
        return -1;
    int best = -1;
    float bestScore = 0;
    for (const Guest& g : guests) {
        if (g.id == held)
            continue;
        const WorldRenderer::Screen s = view.worldToScreen(g.x, g.y, groundHeight(g.x, g.y) + g.heightOffset);
        if (screenX < s.x - 7 || screenX > s.x + 7 || screenY < s.y - 26 || screenY > s.y + 3)
            continue;
        // Distance to a point 12 above the guest's position, both axes added: a pointer 2 to the
        // side and 20 above scores 2 + 8 = 10. The lowest score wins, and on a tie the earlier
        // guest stays.
        const float score = std::fabs(screenY - (s.y - 12)) + std::fabs(screenX - s.x);
        if (best < 0 || score < bestScore) {
            best = g.id;
            bestScore = score;
        }
    }
    return best;
}

// Takes a guest into the hand. An unknown id, or a guest at x -999 or less, changes nothing.
void Guests::pickUp(int id) {
    Guest* g = guest(id);
    if (!g || g->x <= -999)
        return;
    g->ride = 0;
    g->route.clear();
    g->routeIndex = 0;
    g->hidden = false;
    held = id;
    // Remembered for putBack, which returns the guest to this exact position.
    heldFromX = g->x;
    heldFromY = g->y;
    if (lastPutDown == id)
        lastPutDown = -1;
    int refusal = 0;
    // Gives the hand a verdict for the starting position straight away.
    heldMayPutDown = canPutDown(g->x, g->y, refusal);
    heldRefusal = refusal;
}

// Tells whether a guest may be put at this point. The refusal number names a reason where there is
// one; it stays 0 for a place off the map or a tile that is not plain. The tests run in order, so
// a blocked tile outside the zoo reports 10311, not 10555.
bool Guests::canPutDown(float x, float y, int& refusal) const {
    refusal = 0;
    const int tx = tileOf(x), ty = tileOf(y);
    if (!map || !fences || !map->tile(tx, ty))
        return false;
    if (!fences->insideZoo(tx, ty)) {
        refusal = 10311;
        return false;
    }
    if (index && index->blockAt(tx, ty) != 0) {
        refusal = 10555;
        return false;
    }
    if (!map->isPlainTile(tx, ty))
        return false;
    const Fences::Exhibit* e = fences->exhibit(fences->exhibitAt(tx, ty));
    // An ordinary tank passes; a show tank is refused.
    if (e && e->isTank && e->isShowTank) {
        refusal = 10561;
        return false;
    }
    return true;
}

// Does not ask canPutDown itself, so a caller that cares must do so first; putBack relies on this
// to return a guest unconditionally.
void Guests::putDown(int id, float x, float y) {
    // Done before the lookup, so the hand is emptied even if the guest no longer exists.
    if (held == id)
        held = -1;
    Guest* found = guest(id);
    if (!found)
        return;
    Guest& g = *found;
    g.x = x;
    g.y = y;
    g.route.clear();
    g.routeIndex = 0;
    // Has to be reset before landed runs, because nearNeedBuilding counts guests by this field and
    // would otherwise count this one as a user of its former building.
    g.building = -1;
    g.errand.clear();
    g.hidden = false;
    g.eatStep = -1;
    g.slot = -1;
    g.setLine = -1;
    g.ride = 0;
    g.setName.clear();
    g.task = 0;
    const int tx = tileOf(x), ty = tileOf(y);
    const WorldMap::Tile* tile = map ? map->tile(tx, ty) : nullptr;
    const bool water = tile && (tile->terrain == 9 || tile->terrain == 10);
    const Fences::Exhibit* e = fences ? fences->exhibit(fences->exhibitAt(tx, ty)) : nullptr;
    const bool tank = e && e->isTank;
    g.inWaterFlag = water || tank;
    LabTrace::step("src/Guests", __LINE__, "Guests::putDown", "0x4d923c", "Put down",
                   {{"x", x}, {"y", y}, {"water", water ? 1 : 0}, {"tank", tank ? 1 : 0}});
    // Swimming is for open water that swimmable accepts. A guest in a tank goes through landed
    // although its water flag is set.
    if (!tank && water && swimmable(tx, ty))
        enterWater(g);
    else
        landed(g);
    lastPutDown = id;
    // The guest just put down stands under the pointer: it is the highlighted one.
    selected = id;
}

void Guests::putBack() {
    if (held >= 0)
        putDown(held, heldFromX, heldFromY);
}

// Stands the guest up, then sends it to a building or leaves the choice to its next tick. play
// clears the route, so it must come before any walk is started.
void Guests::landed(Guest& g) {
    g.state = 1;
    play(g, "stand", 0);
    const Type* t = typeOf(g);
    const bool inNeed = t && (g.hunger >= float(t->hungerThreshold) || g.thirst >= float(t->thirstThreshold) ||
                              g.tired >= float(t->energyThreshold) || g.bathroom >= float(t->bathroomThreshold));
    if (inNeed && nearNeedBuilding(g)) {
        LabTrace::step("src/Guests", __LINE__, "Guests::landed", "0x46b6a3",
                       "Put down on land in need, a building near: straight there", {{"goal", g.errand}});
        return;
    }
    g.justDone = true;
    LabTrace::step("src/Guests", __LINE__, "Guests::landed", "0x46b6a3",
                   "Put down on land: its needs looked at next tick (+0x33e)",
                   {{"in need", std::string(inNeed ? "yes" : "no")}});
}

// Picks at random among the nearest buildings with room that satisfy some need, and sends the
// guest there.
bool Guests::nearNeedBuilding(Guest& g) {
    if (!objects || !fences)
        return false;
    const int tx = tileOf(g.x), ty = tileOf(g.y);
    // Buildings must have the same exhibit number as the guest's tile, so a guest inside an
    // exhibit is not sent to one beyond its fence.
    const int home = fences->exhibitAt(tx, ty);
    // A squared distance, so the limit is 10 tiles and is itself included: 6 across and 8 down
    // gives 100 and passes, 7 and 8 gives 113 and does not.
    int64_t best = 100;
    std::vector<std::pair<int, std::string>> candidates;
    for (size_t i = 0; i < objects->objects.size(); ++i) {
        const PlacedObjects::Object& o = objects->objects[i];
        if (o.excluded)
            continue;
        const BuildingInfo& info = buildingInfo(o.definitionPath());
        std::string need;
        // A building that satisfies several needs is listed under the first in this order.
        for (const char* n : {"drink", "food", "bathroom", "energy"})
            if (info.satisfies.count(n)) {
                need = n;
                break;
            }
        if (need.empty())
            continue;
        const int ox = tileOf(o.x), oy = tileOf(o.y);
        if (fences->exhibitAt(ox, oy) != home)
            continue;
        int users = 0;
        for (const Guest& other : guests)
            users += other.building == int32_t(i);
        if (users >= info.capacity)
            continue;
        const int64_t dx = ox - tx, dy = oy - ty;
        const int64_t d = dx * dx + dy * dy;
        if (d > best)
            continue;
        // A nearer building throws out those found so far; one equally near joins them for the
        // draw.
        if (d < best) {
            candidates.clear();
            best = d;
        }
        candidates.push_back({int(i), need});
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::nearNeedBuilding", "0x46b818",
                   "Put down in need: buildings within 10 tiles in its habitat with room",
                   {{"nearest", int(candidates.size())}, {"squared distance", candidates.empty() ? 0 : int(best)}});
    if (candidates.empty())
        return false;
    const std::pair<int, std::string>& chosen = candidates[size_t(uniformInt(random, 0, int(candidates.size()) - 1))];
    // The first member is the index in the object list, the same number a guest's building field
    // is compared with above.
    return seekBuilding(g, chosen.second, 1000, false, chosen.first);
}

} // namespace kx1
