// Staff on the map: the hand carrying a staff member and putting it down, and the hire tool's ghost and press.

#include "foundation/LabTrace.h"
#include "render/SoundManager.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

// Off the ground the member stays at the last spot found.
void World::carryStaff(const WorldRenderer::Pick& ground) {
    if (ground.found)
        staff.moveTo(staff.heldId, ground.x, ground.y);
}

// Empties the hand first and fills it again only if the spot is refused. An id without a member
// just leaves the hand empty.
void World::putDownStaff(ToolResult& result) {
    const int id = staff.heldId;
    staff.heldId = -1;
    Staff::Member* m = staff.member(id);
    if (!m)
        return;
    const float x = m->x, y = m->y;
    // Parked off the map while asked, so that the member does not block its own spot; its position is put
    // back exactly whatever the answer.
    m->x = m->y = -1000;
    // 0 means the spot is free; any other answer is a refusal.
    const int fit = staff.canPlace(m->type, x, y, map, fences, 0);
    // Looked up again rather than relying on the pointer from before the call.
    m = staff.member(id);
    if (m) {
        m->x = x;
        m->y = y;
    }
    if (fit != 0) {
        staff.heldId = id;
    } else if (m) {
        staff.placed(id, map, fences);
        result.openStaff = id;
    }
    // The position was moved away and back, so the index is rebuilt after a refusal too.
    rebuildIndex();
}

// Updates the ghost under the pointer and the price shown with it. dragCost is -1 without a ghost,
// 0 where the member cannot stand, and the full price where it can.
void World::hireGhostMove(const WorldRenderer::Pick& ground) {
    if (!ground.found || staffType < 0 || size_t(staffType) >= staff.types.size()) {
        staff.ghostType = -1;
        dragCost = -1;
        return;
    }
    const int direction = directionForFacing(staffFacing);
    const auto [cx, cy] = staff.placementCenter(staffType, ground.x, ground.y, direction);
    staff.ghostType = staffType;
    staff.ghostFacing = direction;
    staff.ghostX = cx;
    staff.ghostY = cy;
    int fit = staff.canPlace(staffType, ground.x, ground.y, map, fences, direction);
    // An animal nearby turns a free spot into refusal 2, the code hireAtPress also treats as
    // blocked; other refusals keep their own code.
    if (fit == 0 && animalNear(cx, cy))
        fit = 2;
    staff.ghostResult = fit;
    const int price = staff.types[size_t(staffType)].purchaseCost;
    dragCost = fit == 0 ? price : 0;
    // Set only on a free spot, so a refused place is not also marked as too dear.
    staff.ghostTooDear = fit == 0 && !canAfford(price);
}

// Checks money first, then the spot, and hires last. Each refusal plays the same sound, but only a
// blocked spot sets a status text.
void World::hireAtPress(ToolResult& result, const WorldRenderer::Pick& ground, int px, int py) {
    if (!ground.found || staffType < 0 || size_t(staffType) >= staff.types.size())
        return;
    const Staff::Type& type = staff.types[size_t(staffType)];
    if (!canAfford(type.purchaseCost)) {
        SoundManager::instance().play("sounds/noplace", 0);
        return;
    }
    const int direction = directionForFacing(staffFacing);
    const auto [cx, cy] = staff.placementCenter(staffType, ground.x, ground.y, direction);
    // Only answer 2 is turned away here. Other refusals go on to hire, where a negative id means
    // that nobody was hired.
    if (animalNear(cx, cy) || staff.canPlace(staffType, ground.x, ground.y, map, fences, direction) == 2) {
        SoundManager::instance().play("sounds/noplace", 0);
        result.statusText = 10555;
        mouseMove(px, py);
        return;
    }
    const int id = staff.hire(staffType, ground.x, ground.y, map, fences, direction);
    if (LabTrace::enabled)
        LabTrace::step("src/World", 0, "World::mouseDown", "", id >= 0 ? "Hired" : "Can't go there",
                       {{"staff", id}, {"type", type.stem}, {"x", ground.x}, {"y", ground.y}});
    SoundManager::instance().play(id >= 0 ? "sounds/place" : "sounds/noplace", 0);
    // Cost, opened member and undo step are recorded only for a successful hire, so a failed one
    // charges nothing.
    if (id >= 0) {
        staff.placed(id, map, fences);
        result.staffCost = type.purchaseCost;
        result.openStaff = id;
        // The id and the price paid go into the step, tying the undo to this member and this sum.
        UndoStep step;
        step.kind = StaffHired;
        step.id = id;
        step.money = float(type.purchaseCost);
        pushUndo(std::move(step));
    }
    mouseMove(px, py);
}

} // namespace kx1
