// The recent place of a building, and the steps of a guest in water in the least form that the update and the
// tick need: a guest in water swims straight to the nearest path.

#include "guests/Guests.h"
#include "objects/PlacedObjects.h"

#include <cmath>

namespace kx1 {

void Guests::recentBuilding(Guest& g, const PlacedObjects::Object& object) {
    recentTile(g, int(std::floor(object.x)), int(std::floor(object.y)));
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
