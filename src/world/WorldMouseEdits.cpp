// What follows an edit made with the mouse: a carried animal put down with its exhibit's reaction, a zoo gate
// placed in map editing opening the zoo wall, and the catalogue item a placed object stands for.

#include "render/SoundManager.h"
#include "world/World.h"
#include "world/WorldMouse.h"

#include <cmath>

namespace kx1 {

// Carries out what an edit with the mouse sets off in the animals, fences and objects. Putting an
// animal down runs in a fixed order: check the spot, snapshot the exhibit, drop, then let the
// exhibit react to the change. A failed check leaves the animal in the hand with a message and a
// sound. Opening the zoo wall removes the wall pieces under an object's footprint.
void World::putDownAnimal(ToolResult& result) {
    const Animals::Member* a = animals.member(animals.held);
    if (!a) {
        animals.held = -1;
        return;
    }
    if (!animals.canDrop(a->id, a->x, a->y, map, fenceAnswers)) {
        result.statusText = 10108;
        SoundManager::instance().play("sounds/noplace", 0);
        return;
    }
    // Id and type are copied before the drop, and the member is looked up again by id afterwards,
    // so the old pointer is not relied on.
    const int id = a->id, type = a->type;
    const int exhibit = fences.exhibitAt(int(std::floor(a->x)), int(std::floor(a->y)));
    animals.takeSnapshot(exhibit, map, fenceAnswers, 2);
    animals.drop(id, a->x, a->y, fenceAnswers);
    animals.markDirty(-1);
    animals.react(exhibit, 2, std::string(), type, false, map, fenceAnswers);
    if (const Animals::Member* placed = animals.member(id))
        animals.playSound(*placed, "placesound");
}

void World::openZooWall(const PlacedObjects::Object& object) {
    const auto [fw, fh] = footprintOf(object);
    // Half tiles round up to tiles: a side of 3 or 4 gives 2, so x = 10 covers tiles 9 and 10.
    const int w = (fw + 1) / 2, h = (fh + 1) / 2;
    const int x0 = int(std::floor(object.x - float(w) / 2)), y0 = int(std::floor(object.y - float(h) / 2));
    const bool turned = WorldMap::footprintTurned(object.facing);
    std::vector<Fences::Edge> walls;
    for (const auto& [edge, piece] : fences.pieces) {
        if (!fences.validType(piece.type) || !fences.types[size_t(piece.type)].zooWall)
            continue;
        const bool across = !turned
                                ? edge.side == 1 && edge.y >= y0 && edge.y <= y0 + h && edge.x >= x0 && edge.x < x0 + w
                                : edge.side == 0 && edge.x >= x0 && edge.x <= x0 + w && edge.y >= y0 && edge.y < y0 + h;
        if (across)
            walls.push_back(edge);
    }
    // Removal waits until the loop over the pieces has ended, as it could upset that iteration.
    for (const Fences::Edge& edge : walls)
        fences.remove(edge, map, true);
    syncFenceBuildings();
}

int World::objectItemId(const PlacedObjects::Object& object) const {
    if (object.itemId != 0)
        return object.itemId;
    // Objects without a stored item id are matched by definition file; 0 means no item.
    const ItemCatalog::Item* item = catalogueItemNamed(object.definitionPath());
    return item ? item->nameId : 0;
}

} // namespace kx1
