// The undo record of the map tools: the steps of the last press and release, taken back as one group, and
// lifting or removing an animal.

#include "world/WorldUndo.h"

#include "world/World.h"

#include <algorithm>

namespace kx1 {

void setFencePieceType(Fences& fences, const Fences::Edge& edge, int type) {
    Fences::Piece* piece = fences.at(edge);
    if (!piece || !fences.validType(type))
        return;
    piece->type = type;
    piece->life = float(fences.types[size_t(type)].life);
}

void World::pushUndo(UndoStep step) {
    if (newUndoGroup) {
        undoSteps.clear();
        newUndoGroup = false;
    }
    undoSteps.push_back(std::move(step));
}

World::UndoTotals World::undo() {
    UndoTotals totals;
    bool fencesChanged = false;
    for (auto it = undoSteps.rbegin(); it != undoSteps.rend(); ++it) {
        UndoStep& s = *it;
        switch (s.kind) {
        case ObjectPlaced: {
            auto found = std::find_if(objects.objects.begin(), objects.objects.end(),
                                      [&s](const PlacedObjects::Object& o) { return o.id == s.id; });
            if (found == objects.objects.end())
                break;
            takeBackPlacement(int(found - objects.objects.begin()));
            totals.built += s.money;
            break;
        }
        case AnimalAdopted: {
            bool exists = std::any_of(animals.members.begin(), animals.members.end(),
                                      [&s](const Animals::Member& m) { return m.id == s.id; });
            if (!exists)
                break;
            animals.remove(s.id);
            totals.animals += s.money;
            break;
        }
        case StaffHired: {
            auto found = std::find_if(staff.members.begin(), staff.members.end(),
                                      [&s](const Staff::Member& m) { return m.id == s.id; });
            if (found == staff.members.end())
                break;
            staff.members.erase(found);
            totals.staff += s.money;
            break;
        }
        case PathLaid:
            if (!map.tile(s.x, s.y))
                break;
            map.setPath(s.x, s.y, s.pathName);
            if (s.oldTerrain >= 0) {
                map.tile(s.x, s.y)->terrain = uint8_t(s.oldTerrain);
                map.touch();
            }
            totals.built += s.money;
            break;
        case FenceLaid:
            if (!fences.at(s.edge))
                break;
            if (s.oldFenceType < 0) {
                fences.remove(s.edge, map, false);
            } else {
                setFencePieceType(fences, s.edge, s.oldFenceType);
                if (s.oldLife >= 0)
                    fences.setLife(s.edge, s.oldLife);
            }
            fencesChanged = true;
            totals.built += s.money;
            break;
        case ObjectRemoved:
            objects.objects.push_back(s.object);
            totals.refundsTaken -= s.money;
            break;
        case PathRemoved:
            if (!map.tile(s.x, s.y))
                break;
            map.setPath(s.x, s.y, s.pathName);
            totals.refundsTaken -= s.money;
            break;
        case FenceRemoved:
            if (fences.at(s.edge) || !fences.canPlace(s.edge, map))
                break;
            fences.place(s.edge, s.oldFenceType, 0, map);
            if (!fences.at(s.edge))
                break;
            fencesChanged = true;
            totals.refundsTaken -= s.money;
            break;
        default:
            break;
        }
    }
    undoSteps.clear();

    if (fencesChanged) {
        std::vector<int> fresh;
        fences.updateExhibits(fresh, map, 1, monthCount, 1, false);
        fences.dropStrayGates();
        for (const auto& area : fences.removedTanks)
            piles.removeCovered(std::vector<std::pair<int, int>>(area.begin(), area.end()));
        fences.removedTanks.clear();
    }
    rebuildIndex();
    return totals;
}

void World::pickUpAnimal(int id) {
    if (std::none_of(animals.members.begin(), animals.members.end(),
                     [id](const Animals::Member& m) { return m.id == id; }))
        return;
    animals.held = id;
}

void World::removeAnimal(int id) {
    if (std::none_of(animals.members.begin(), animals.members.end(),
                     [id](const Animals::Member& m) { return m.id == id; }))
        return;
    animals.remove(id);
}

} // namespace kx1

namespace kx1 {

bool World::undoLastEdit(UndoRefund& refund) {
    refund = UndoRefund{};
    if (undoSteps.empty())
        return false;
    const UndoTotals totals = undo();
    refund.construction = totals.built;
    refund.animals = totals.animals;
    refund.staff = totals.staff;
    refund.sales = -totals.refundsTaken; // undoing a sale takes its money back
    return true;
}

double World::terrainStrokeCost() const {
    return terrain.strokeCost();
}

int World::finishTerrainStroke() {
    return terrain.finish();
}

void World::revertTerrainStroke() {
    terrain.revert();
}

void World::setBulldozer(bool on) {
    setBulldozerMode(on);
}

} // namespace kx1
