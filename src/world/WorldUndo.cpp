// The undo record of the map tools: the steps of the last press and release, taken back as one group, and
// lifting or removing an animal.

#include "world/WorldUndo.h"

#include "world/World.h"

#include <algorithm>

namespace kx1 {

// Tool edits are recorded with pushUndo, and undo walks the recorded steps from newest to oldest,
// putting back what each one changed. A step whose target is gone or whose place is taken is
// skipped together with its money. Fence steps just change pieces inside the loop; exhibits, tanks
// and animals are brought in line once, after it. undoLastEdit hands the summed money to the
// caller as a refund. Lifting or removing an animal follows a fixed order of its own: snapshot of
// the exhibit, then the change, then the reaction.
void setFencePieceType(Fences& fences, const Fences::Edge& edge, int type) {
    Fences::Piece* piece = fences.at(edge);
    if (!piece || !fences.validType(type))
        return;
    piece->type = type;
    // Life follows the new type here, so an older, partly worn life has to be set after this call,
    // as undo does with setLife.
    piece->life = float(fences.types[size_t(type)].life);
}

// The old group is dropped when the first step of the new one arrives, not when the flag is
// raised. A press that records nothing therefore leaves the earlier group ready to be undone.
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
    // Newest first matters when one drag touches an edge twice. An empty edge fenced with type 3
    // and then type 5 holds the old types -1 and 3: going backwards sets 3, then removes the
    // piece.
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
            // A negative oldTerrain means there is no terrain to put back. The tile is written
            // directly, so touch() follows by hand.
            if (s.oldTerrain >= 0) {
                map.tile(s.x, s.y)->terrain = uint8_t(s.oldTerrain);
                map.touch();
            }
            totals.built += s.money;
            break;
        case FenceLaid:
            if (!fences.at(s.edge))
                break;
            // A negative old type marks an edge that was empty before the drag, so the piece goes;
            // otherwise the earlier type comes back, with its earlier life if one was recorded.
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
            // Two removals worth 30 and 20 leave refundsTaken at -50, which undoLastEdit negates
            // to 50.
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
            // The edge is looked up again after placing, so money is counted just for a piece that
            // really stands.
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
        fences.updateExhibits(fresh, map, zooDay, zooMonth, zooYear, false);
        fences.dropStrayGates();
        std::vector<std::set<std::pair<int, int>>> removed;
        // Swapping empties the fences' list, so the next update does not handle the same areas a
        // second time.
        removed.swap(fences.removedTanks);
        for (const auto& area : removed) {
            animals.boxInArea(area);
            piles.removeCovered(std::vector<std::pair<int, int>>(area.begin(), area.end()));
        }
        animals.relocate(&map, fenceAnswers);
    }
    animals.markDirty(-1);
    rebuildIndex();
    return totals;
}

void World::pickUpAnimal(int id) {
    const Animals::Member* m = animals.member(id);
    if (!m)
        return;
    const int exhibit = m->exhibit, type = m->type;
    // The exhibit is rated before and after, so its animals react to the one that left.
    animals.takeSnapshot(exhibit, map, fenceAnswers, 2);
    animals.held = id;
    animals.markDirty(exhibit);
    animals.react(exhibit, 2, std::string(), type, true, map, fenceAnswers);
    if (const Animals::Member* still = animals.member(id))
        animals.playSound(*still, "pickupsound");
}

void World::removeAnimal(int id) {
    const Animals::Member* m = animals.member(id);
    if (!m)
        return;
    // Both values are copied out because m must not be used once the member is removed, and the
    // reaction still needs them.
    const int exhibit = m->exhibit, type = m->type;
    animals.takeSnapshot(exhibit, map, fenceAnswers, 2);
    animals.remove(id);
    animals.react(exhibit, 2, std::string(), type, true, map, fenceAnswers);
}

void World::pickUpStaff(int id) {
    assignStaff = -1;
    staff.heldId = id;
    for (const Staff::Member& m : staff.members)
        if (m.id == id) {
            // Moving the member to where it stands ends its task and its sound.
            staff.moveTo(id, m.x, m.y);
            break;
        }
    rebuildIndex();
}

} // namespace kx1

namespace kx1 {

bool World::undoLastEdit(UndoRefund& refund) {
    // The refund is cleared first, so a caller that gets false reads zero amounts.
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
