/*
 * Lays four fence sides edge by edge, then has the world's fences work out which exhibits they
 * close and finishes each of those. Side 1 edges run along a row and side 0 edges along a column,
 * so the far sides sit at y + h and x + w.
 */
#include "checks/FenceRectangle.h"

#include "objects/Fences.h"
#include "world/World.h"

#include <vector>

namespace kx1 {

int fenceRectangle(World& world, int& tag, int x, int y, int w, int h, int fenceType,
                   const std::function<std::string(int id)>& nameOf) {
    Fences& fences = world.fences;
    const int t = tag;
    tag += 4;
    for (int i = x; i < x + w; ++i) {
        fences.place({1, i, y}, fenceType, t, world.map);
        fences.place({1, i, y + h}, fenceType, t + 1, world.map);
    }
    for (int j = y; j < y + h; ++j) {
        fences.place({0, x, j}, fenceType, t + 2, world.map);
        fences.place({0, x + w, j}, fenceType, t + 3, world.map);
    }
    std::vector<int> fresh;
    // Runs after the last piece is placed, since only a complete ring can close.
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, nameOf ? nameOf(id) : std::string(), world.map);
    return fences.exhibitAt(x, y);
}

} // namespace kx1
