#pragma once
// Making the game screen for a game and the hooks through which it acts on the zoo's books and the world.

#include "worldcore/WorldMap.h"

#include <string>
#include <vector>

namespace kx1 {

class ItemCatalog;
class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

extern UiGameScreen* prebuiltHud;

// Builds a game screen ahead of a game (while the freeform picker is open); nothing when one waits.
void prebuildHud(ResourceManager* resources);
// The refund of selling a building of that type: 80 % of the cost of the catalogue item of that name,
// booked once as income of category 5. Answers the amount booked (0 when no item has the name).
double bookBuildingSale(ZooSim& sim, const ItemCatalog& catalog, const std::string& typeName);
// Settles a confirmed terrain stroke of that cost: true when it may be finished (money is unlimited or the
// cash covers it); the caller then books what the finish costs. False leaves it pending, unbooked.
bool strokeAffordable(const ZooSim& sim, double cost);
// What a loaded map's objects are worth: each object's catalogue cost by its item name, else by its type
// name, matched against the catalogue items' base names.
double objectsValue(const ItemCatalog& catalog, const std::vector<WorldMap::ObjectNames>& objects);
// The terrain stroke confirmed (true: finished and booked when it can be paid, else left pending) or put back.
void settleTerrainStroke(World* world, bool apply);

} // namespace kx1
