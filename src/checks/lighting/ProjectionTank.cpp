/*
 * Rings a rectangle of tiles with tank wall pieces, has the fence code turn the closed ring into a
 * named exhibit, then fills it. The walls have to be placed before the exhibit update, and the
 * tank is found afterwards by a tile just inside the corner.
 */
#include "checks/lighting/ProjectionParts.h"
#include "world/World.h"

#include <vector>

namespace kx1 {

namespace ProjectionChecks {

void buildSaltTank(World& world, const TankRect& rect, const std::string& name) {
    int wall = world.fences.typeIndex("tankwal2");
    if (wall < 0)
        wall = world.fences.typeIndex("tankwall");
    if (wall < 0)
        return;
    // Piece counts are half-open: x0 = 2 and x1 = 5 give pieces at 2, 3 and 4, with the far wall
    // on edge 5.
    for (int x = rect.x0; x < rect.x1; ++x) {
        world.fences.place({1, x, rect.y0}, wall, 1, world.map);
        world.fences.place({1, x, rect.y1}, wall, 2, world.map);
    }
    for (int y = rect.y0; y < rect.y1; ++y) {
        world.fences.place({0, rect.x0, y}, wall, 3, world.map);
        world.fences.place({0, rect.x1, y}, wall, 4, world.map);
    }
    std::vector<int> fresh;
    world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (const int id : fresh)
        world.fences.finishExhibit(id, name, world.map);
    const int tank = world.fences.exhibitAt(rect.x0 + 1, rect.y0 + 1);
    if (tank >= 0)
        world.fences.fillTank(tank, true);
}

} // namespace ProjectionChecks

} // namespace kx1
