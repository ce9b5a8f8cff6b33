// The recent place of a building.

#include "guests/Guests.h"
#include "objects/PlacedObjects.h"

#include <cmath>

namespace kx1 {

void Guests::recentBuilding(Guest& g, const PlacedObjects::Object& object) {
    recentTile(g, int(std::floor(object.x)), int(std::floor(object.y)));
}

} // namespace kx1
