// The steps of a guest's visit that belong to buildings, viewing exhibits, scenery, eating and water, in the
// least form that the update, the tick and the decisions need: no building takes a guest in yet, an exhibit
// reached counts as seen, and a guest in water swims straight to the nearest path.

#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"

#include <cmath>

namespace kx1 {

void Guests::recentBuilding(Guest& g, const PlacedObjects::Object& object) {
    recentTile(g, int(std::floor(object.x)), int(std::floor(object.y)));
}

bool Guests::seekBuilding(Guest&, const std::string&, int, int) {
    searchFull = false;
    searchRouteFailed = false;
    return false;
}

void Guests::useBuilding(Guest& g) {
    g.building = -1;
    g.errand.clear();
    g.justDone = true;
    stand(g, 1);
}

void Guests::gawkScenery(Guest& g) {
    if (objects)
        for (const PlacedObjects::Object& o : objects->objects)
            if (o.id == g.scenery) {
                recentBuilding(g, o);
                break;
            }
    g.scenery = -1;
    stand(g, 1);
}

bool Guests::viewBegin(Guest& g) {
    // The exhibit counts as seen: its first tile joins the recent places.
    if (const Fences::Exhibit* e = fences ? fences->exhibit(g.exhibit) : nullptr; e && !e->tiles.empty())
        recentTile(g, e->tiles.begin()->first, e->tiles.begin()->second);
    g.exhibit = -1;
    return false;
}

void Guests::viewDone(Guest& g) {
    g.viewUntil = 0;
    g.viewSide = -1;
    g.exhibit = -1;
}

void Guests::viewExtras(Guest&) {}

void Guests::viewing(Guest&) {}

void Guests::eatStanding(Guest& g) {
    g.carrying[0] = 0;
    g.eatStep = 0;
    stand(g, 1);
}

void Guests::goEat(Guest& g) {
    g.eatStep = -2;
    decide(g);
}

bool Guests::buildingSetLine(Guest& g) {
    g.setLine = -1;
    return false;
}

bool Guests::outNow(Guest& g) {
    g.state = 1;
    g.building = -1;
    g.inside = false;
    return false;
}

void Guests::waterNext(Guest& g) {
    if (walkable(int(std::floor(g.x)), int(std::floor(g.y)))) {
        g.state = 1;
        g.task = 0;
        g.inWaterFlag = false;
        decide(g);
        return;
    }
    swimToPath(g);
}

void Guests::caughtNext(Guest& g) {
    g.state = 1;
    decide(g);
}

void Guests::enterWater(Guest& g) {
    g.inWaterFlag = true;
    swimToPath(g);
}

bool Guests::waterTo(Guest& g, int x, int y) {
    std::vector<Move> set = behaviorSet(g, "binwater");
    const Move move = set.empty() ? Move{"swim", "", 56, 0, "fmove"} : set.front();
    g.route = {Point{float(x) + 0.5f, float(y) + 0.5f}};
    g.routeIndex = 0;
    g.speed = speedFromRate(move.rate);
    g.animation = move.anim.empty() ? "swim" : move.anim;
    g.animTime = 0;
    g.playReverse = false;
    return true;
}

void Guests::inWater(Guest& g) {
    stand(g, 1);
    g.animation = "swim";
}

} // namespace kx1
