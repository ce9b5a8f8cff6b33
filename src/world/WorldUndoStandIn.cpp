// The first form of the tools' undo and terrain stroke: nothing is recorded, so nothing is taken back or
// pending.

#include "world/World.h"

namespace kx1 {

bool World::undoLastEdit(UndoRefund& refund) {
    refund = UndoRefund{};
    return false;
}

double World::terrainStrokeCost() const {
    return 0;
}

int World::finishTerrainStroke() {
    return 0;
}

void World::revertTerrainStroke() {}

void World::setBulldozer(bool) {}

} // namespace kx1
