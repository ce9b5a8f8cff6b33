// The wall-height drag: a press near the top of a tank wall with the hand raises or lowers the tank's walls
// live as the pointer moves up or down, and the release books the price of the new height.

#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void World::beginWallDrag(int exhibit, int pressY) {
    wallDragExhibit = exhibit;
    wallPressY = pressY;
    wallSteps = 0;
    dragCost = 0;
}

void World::wallDragMove(int y) {
    const Fences::Exhibit* tank = fences.exhibit(wallDragExhibit);
    if (!tank) {
        dragCost = 0;
        return;
    }
    const WorldRenderer view = scaledView();
    const float m = pickScale();
    const float rise = view.worldToScreen(0, 0, 0).y - view.worldToScreen(0, 0, 1).y;
    const float perStep = std::max(rise * m, 1.0f);
    const int target = int(float(wallPressY - y) / perStep);
    const int start = tank->wallHeight - wallSteps;
    const int id = wallDragExhibit;
    // Raising past the start height is paid for: a step the cash cannot cover stops the raise.
    while (wallSteps < target) {
        if (!fences.canAdjustTankWalls(id, 1))
            break;
        if (wallSteps >= 0) {
            const double cost = fences.wallCost(id, start, start + wallSteps + 1);
            if (cost > 0 && cost > toolCash)
                break;
        }
        fences.adjustTankWalls(id, 1);
        ++wallSteps;
    }
    while (wallSteps > target) {
        if (!fences.canAdjustTankWalls(id, -1))
            break;
        if (wallSteps <= 0) {
            const double cost = fences.wallCost(id, start, start + wallSteps - 1);
            if (cost > 0 && cost > toolCash)
                break;
        }
        fences.adjustTankWalls(id, -1);
        --wallSteps;
    }
    dragCost = int(std::abs(fences.wallCost(id, start, fences.exhibit(id)->wallHeight)));
}

double World::wallHeightCost() const {
    const Fences::Exhibit* tank = wallDragExhibit >= 0 ? fences.exhibit(wallDragExhibit) : nullptr;
    if (!tank)
        return 0;
    return fences.wallCost(wallDragExhibit, tank->wallHeight - wallSteps, tank->wallHeight);
}

} // namespace kx1
