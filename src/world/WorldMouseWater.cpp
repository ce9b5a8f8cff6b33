// Picking on tank water: the pointer meets the water surface (or a chosen depth) of the frontmost tank under it.

#include "world/World.h"

#include <cmath>

namespace kx1 {

// The ground pick fills wx and wy first, so they hold its point even when the result is false, and
// a tank hit then overrides it. Tanks without a fill level above zero are passed over.
bool World::screenToWater(int x, int y, const std::function<float(const Fences::Exhibit&)>& height, float& wx,
                          float& wy) {
    const WorldRenderer::Pick ground = screenToWorld(x, y);
    wx = ground.x;
    wy = ground.y;
    bool found = ground.found;
    const WorldRenderer view = scaledView();
    const float m = pickScale();
    const float sx = float(x - viewport.x) / m, sy = float(y - viewport.y) / m;
    bool inTank = false;
    float bestDepth = 0;
    for (const Fences::Exhibit& tank : fences.exhibits) {
        if (!tank.isTank || !(tank.fillLevel > 0))
            continue;
        const float h = height(tank);
        // One pointer position meets a different world point at each height, so the point is
        // worked out at this tank's own height and counts only if its floored tile belongs to the
        // tank.
        const WorldRenderer::Point p = view.screenToWorld(sx, sy, h);
        if (!tank.tiles.count({int(std::floor(p.x)), int(std::floor(p.y))}))
            continue;
        const float depth = view.worldToScreen(p.x, p.y, h).depth;
        // The greater depth wins, and on a tie the tank met first stays.
        if (!inTank || depth > bestDepth) {
            inTank = true;
            bestDepth = depth;
            wx = p.x;
            wy = p.y;
        }
    }
    return found || inTank;
}

bool World::animalPoint(int type, int x, int y, const WorldRenderer::Pick& ground, float& wx, float& wy) {
    // A type index out of range counts as a land animal and takes the ground point as picked,
    // failing when that pick failed.
    const bool water = type >= 0 && size_t(type) < animals.types.size() &&
                       (animals.types[size_t(type)].cswims || animals.types[size_t(type)].cunderwater);
    if (!water) {
        wx = ground.x;
        wy = ground.y;
        return ground.found;
    }
    return screenToWater(
        x, y,
        [this, type](const Fences::Exhibit& tank) {
            return float(tank.floorHeight) + animals.preferredDepth(type, tank.id);
        },
        wx, wy);
}

} // namespace kx1
