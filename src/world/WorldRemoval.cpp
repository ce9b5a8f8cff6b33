// The bulldozer's removals: one click, the marked area, fence pieces with what follows from taking them off,
// and the removals the player confirmed.

#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "world/World.h"
#include "world/WorldMouse.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

const Fences::Edge kNoEdge{0, -1, -1};

bool noEdge(const Fences::Edge& e) {
    // Both coordinates must be negative; an edge with just one negative coordinate still counts as
    // a real one.
    return e.x < 0 && e.y < 0;
}

// The undo step of a removed piece: its type when it is neither a gate nor a tank wall, else none.
int undoType(const Fences& fences, const Fences::Piece& piece) {
    // A return of -1 tells the removal code to push no undo step for this piece.
    if (piece.isGate || !fences.validType(piece.type) || fences.types[size_t(piece.type)].tankWall)
        return -1;
    return piece.type;
}

bool indestructible(const Fences& fences, const Fences::Piece& piece) {
    return fences.validType(piece.type) && fences.types[size_t(piece.type)].indestructible;
}

// Whether the piece's two sides lie in different exhibits (or one in none).
bool bordersExhibit(const Fences& fences, const Fences::Edge& e) {
    const auto [nx, ny] = e.nearTile();
    return fences.exhibitAt(nx, ny) != fences.exhibitAt(e.x, e.y);
}

} // namespace

// Leaving the mode forgets everything hovered, so no stale target stays highlighted or can be
// acted on later. Entering it keeps the current hover state.
void World::setBulldozerMode(bool on) {
    bulldozerOn = on;
    if (on)
        return;
    hoveredFence = kNoEdge;
    hoveredWalkwayX = hoveredWalkwayY = -1;
    hoveredPathX = hoveredPathY = -1;
    hoveredFilter = hoveredObject = -1;
    toolMessage.clear();
}

bool World::fenceEdgeAt(int px, int py, Fences::Edge& edge) {
    const float m = pickScale();
    // The pointer is taken relative to the viewport and divided by the pick scale, which is the
    // space scaledView projects into.
    return fences.pickPiece(double(float(px - viewport.x) / m), double(float(py - viewport.y) / m), scaledView(), map,
                            edge);
}

// Takes one piece off and settles what depends on it. The refund is asked for while the piece
// still stands, and the exhibits are worked out anew only after it is gone. Animals in tanks that
// ceased to exist are boxed and piles there removed before the remaining animals are relocated.
// Undo steps are the caller's job.
int World::removeFence(const Fences::Edge& edge) {
    const int refund = fences.refund(edge);
    fences.remove(edge, map, true);
    hoveredFence = kNoEdge;
    std::vector<int> fresh;
    fences.updateExhibits(fresh, map, zooDay, zooMonth, zooYear, false);
    fences.dropStrayGates();
    for (const auto& area : fences.removedTanks) {
        animals.boxInArea(area);
        piles.removeCovered(std::vector<std::pair<int, int>>(area.begin(), area.end()));
    }
    fences.removedTanks.clear();
    animals.markDirty(-1);
    animals.relocate(&map, fenceAnswers);
    return refund;
}

// Removes one thing under the pointer, or asks first. A filter goes before an object, then a
// walkway, then a fence, and the ground path is reached only if no fence is hovered. When a
// question is raised, nothing is removed yet; the target is kept in a held member.
World::ToolResult World::bulldozeClick(ToolResult& result, int px, int py) {
    result = ToolResult();
    const WorldRenderer::Pick ground = screenToWorld(px, py);
    // The hover state is refreshed for this exact point first, because the choices below act on it
    // and not on the coordinates.
    mouseMove(px, py);
    if (hoveredFilter >= 0 && size_t(hoveredFilter) < fences.filters.size()) {
        const Fences::Filter& f = fences.filters[size_t(hoveredFilter)];
        const float value = fences.filterSellValue(hoveredFilter);
        if (ZooSim::sellNeedsConfirm(resources, f.type)) {
            // The held object and held filter exclude each other: each question resets the other's
            // fields, so the confirmation cannot hit an earlier target.
            heldObjectId = 0;
            heldFilterX = f.x;
            heldFilterY = f.y;
            result.hoveredQuestion = ZooSim::sellText(resources, f.name, value);
        } else {
            result.refund = value;
            // The value was worked out beforehand, because the index no longer names this filter
            // once it is removed.
            fences.removeFilter(hoveredFilter);
            hoveredFilter = -1;
            rebuildIndex();
        }
        return result;
    }
    if (hoveredObject >= 0 && size_t(hoveredObject) < objects.objects.size()) {
        const PlacedObjects::Object& o = objects.objects[size_t(hoveredObject)];
        if (ZooSim::sellNeedsConfirm(resources, o.definitionPath())) {
            heldObjectId = o.id;
            heldFilterX = heldFilterY = -1;
            float value = 0;
            if (const ItemCatalog* catalog = ItemCatalog::instance())
                for (const ItemCatalog::Item& item : catalog->items)
                    if (item.file == o.definitionPath())
                        value = float(item.cost) * 0.8f;
            result.hoveredQuestion = ZooSim::sellText(
                resources, o.displayName.empty() ? typeDisplayName(o.definitionPath()) : o.displayName, value);
        } else {
            result.refund = bulldozeObject(hoveredObject);
        }
        return result;
    }
    int wx = -1, wy = -1;
    if (walkwayAtScreen(px, py, wx, wy)) {
        if (const PathTile* deck = walkwayAt(walkways, wx, wy)) {
            // Decks cost twice the path price to build and so refund twice the path refund. The
            // name is read before the entry is erased.
            result.refund = pathRefund(deck->name) * 2;
            walkways.erase({wx, wy});
        }
        return result;
    }
    if (noEdge(hoveredFence)) {
        if (!ground.found)
            return result;
        const int tx = int(std::floor(ground.x)), ty = int(std::floor(ground.y));
        const std::string name = pathNameAt(tx, ty);
        if (name.empty())
            return result;
        map.setPath(tx, ty, "");
        result.refund = pathRefund(name);
        UndoStep step;
        step.kind = PathRemoved;
        step.x = tx;
        step.y = ty;
        step.pathName = name;
        step.money = result.refund;
        pushUndo(std::move(step));
        return result;
    }
    const Fences::Edge edge = hoveredFence;
    const Fences::Piece* piece = fences.at(edge);
    if (piece && piece->tank >= 0) {
        // Only the edge is kept here; deleteHoveredFence removes it after the player agrees.
        heldTankWall = edge;
        result.confirmHoveredFence = true;
        return result;
    }
    if (piece && indestructible(fences, *piece)) {
        // An indestructible piece never goes by one click.
        SoundManager::instance().play("sounds/noplace", 0);
        return result;
    }
    if (piece) {
        const auto [nx, ny] = edge.nearTile();
        const int nearSide = fences.exhibitAt(nx, ny), farSide = fences.exhibitAt(edge.x, edge.y);
        // Different exhibits on the two sides mean the piece is part of a border, so removing it
        // would open or merge exhibits and has to be confirmed.
        if (nearSide != farSide) {
            heldBorderEdge = edge;
            // deleteSelectedFences prefers the list over the single edge, so a list left from an
            // earlier area removal must be emptied or it would be removed instead.
            heldBorderEdges.clear();
            if (nearSide >= 0 && farSide >= 0) {
                const Fences::Exhibit* far = fences.exhibit(nearSide);
                const Fences::Exhibit* near = fences.exhibit(farSide);
                std::string text = resources ? resources->getString(156) : std::string();
                size_t at = text.find("%s");
                if (at != std::string::npos) {
                    text.replace(at, 2, far ? far->name : std::string());
                    // The search resumes after the inserted name, so a "%s" inside that name is
                    // not taken for the second placeholder.
                    at = text.find("%s", at + (far ? far->name.size() : 0));
                    if (at != std::string::npos)
                        text.replace(at, 2, near ? near->name : std::string());
                }
                result.selectedFencesQuestion = text.empty() ? std::string("156") : text;
            } else {
                result.confirmSelectedFences = true;
            }
            return result;
        }
    }
    // The type is noted before removeFence, since the piece cannot be looked up afterwards.
    UndoStep step;
    step.kind = FenceRemoved;
    step.edge = edge;
    // Gates and tank walls are recorded too, so that every removal and its refund can be taken back.
    step.oldFenceType = piece && fences.validType(piece->type) ? piece->type : -1;
    const int refund = removeFence(edge);
    result.refund = float(refund);
    step.money = float(refund);
    if (step.oldFenceType >= 0)
        pushUndo(std::move(step));
    dragCost = -1;
    return result;
}

// Removes everything marked in the area and returns one refund for all of it. Fences on an exhibit
// border are not removed but held for confirmation, so their refund is not in the sum.
World::ToolResult World::bulldozeMarked(ToolResult& result) {
    result = ToolResult();
    float refund = 0;
    for (const auto& [x, y] : bulldozePaths) {
        const std::string name = pathNameAt(x, y);
        if (name.empty())
            continue;
        map.setPath(x, y, "");
        UndoStep step;
        step.kind = PathRemoved;
        step.x = x;
        step.y = y;
        step.pathName = name;
        step.money = pathRefund(name);
        refund += step.money;
        pushUndo(std::move(step));
    }
    for (const auto& [x, y] : bulldozeWalkways)
        if (const PathTile* deck = walkwayAt(walkways, x, y)) {
            refund += pathRefund(deck->name) * 2;
            walkways.erase({x, y});
        }
    // The marks are list positions, which shift as objects are removed, so they are turned into
    // ids first and each object is looked up afresh.
    std::vector<int> ids;
    for (int i : bulldozeObjects)
        if (i >= 0 && size_t(i) < objects.objects.size())
            ids.push_back(objects.objects[size_t(i)].id);
    for (int id : ids) {
        auto it = std::find_if(objects.objects.begin(), objects.objects.end(),
                               [id](const PlacedObjects::Object& o) { return o.id == id; });
        // An object can be gone by the time its turn comes, and is then passed over without a
        // refund.
        if (it == objects.objects.end())
            continue;
        // A full copy is needed because the undo step and removeObjectGroup use the object after
        // it has left the list.
        const PlacedObjects::Object snapshot = *it;
        UndoStep step;
        step.kind = ObjectRemoved;
        step.id = id;
        step.object = snapshot;
        step.money = bulldozeRefund(snapshot);
        refund += step.money;
        pushUndo(std::move(step));
        objects.remove(int(it - objects.objects.begin()));
        removeObjectGroup(snapshot);
        animals.markDirty(-1);
    }
    heldBorderEdges.clear();
    for (const Fences::Edge& edge : bulldozeFences) {
        const Fences::Piece* piece = fences.at(edge);
        if (!piece)
            continue;
        // Each removal updates the exhibits, so whether a piece is on a border is judged by the
        // state after the removals before it.
        if (!indestructible(fences, *piece) && bordersExhibit(fences, edge)) {
            heldBorderEdges.push_back(edge);
            continue;
        }
        UndoStep step;
        step.kind = FenceRemoved;
        step.edge = edge;
        step.oldFenceType = undoType(fences, *piece);
        step.money = float(removeFence(edge));
        refund += step.money;
        if (step.oldFenceType >= 0)
            pushUndo(std::move(step));
    }
    if (!heldBorderEdges.empty())
        result.confirmSelectedFences = true;
    // The marks can be cleared only now, as the loops above walk through those lists.
    clearAreaMarks();
    bulldozeDragOn = bulldozeAreaOn = bulldozeBlocked = false;
    rebuildIndex();
    dragCost = -1;
    result.refund = refund;
    return result;
}

// Carries out the confirmed removal of a tank wall. The held edge is reset afterwards, so a second
// call removes nothing and returns 0.
int World::deleteHoveredFence() {
    if (noEdge(heldTankWall))
        return 0;
    const int refund = removeFence(heldTankWall);
    heldTankWall = kNoEdge;
    return refund;
}

// Carries out the confirmed border removal: the list from an area if there is one, otherwise the
// single edge from a click. With neither held it returns 0.
int World::deleteSelectedFences() {
    if (heldBorderEdges.empty()) {
        if (noEdge(heldBorderEdge))
            return 0;
        const int refund = removeFence(heldBorderEdge);
        heldBorderEdge = kNoEdge;
        return refund;
    }
    int total = 0;
    for (const Fences::Edge& edge : heldBorderEdges) {
        const Fences::Piece* piece = fences.at(edge);
        // The edges were held while the question was open, so each is checked again and skipped if
        // its piece is gone.
        if (!piece)
            continue;
        UndoStep step;
        step.kind = FenceRemoved;
        step.edge = edge;
        step.oldFenceType = undoType(fences, *piece);
        const int refund = removeFence(edge);
        total += refund;
        step.money = float(refund);
        if (step.oldFenceType >= 0)
            pushUndo(std::move(step));
    }
    heldBorderEdges.clear();
    rebuildIndex();
    return total;
}

} // namespace kx1
