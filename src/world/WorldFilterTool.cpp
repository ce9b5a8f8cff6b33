// The water filter tool: its ghost on a tank's floor, placing a filter, and the bulldozer's view of filters.

#include "render/SoundManager.h"
#include "world/World.h"
#include "world/WorldMouse.h"

#include <cmath>

namespace kx1 {

// The ghost's tile, its fit code and the cost are kept in shared fields, with -1 in both
// coordinates when the pointer is on no tank. Placing reads those fields, so it calls mouseMove
// for the press point first. The bulldozer's hover goes by the filter found under the pointer and
// shows its sell value as the cost.
void World::filterGhostMove(int x, int y) {
    float wx = 0, wy = 0;
    if (!screenToTankRim(x, y, wx, wy)) {
        fences.filterPreviewX = fences.filterPreviewY = -1;
        dragCost = -1;
        return;
    }
    const Fences::FilterType& type = fences.filterType(fences.defaultFilterPath);
    // Centres the footprint on the pointer: a width of 3 at wx = 7.4 gives floor(6.4) = 6,
    // covering tiles 6 to 8.
    fences.filterPreviewX = int(std::floor(wx - float(type.footprintX - 1) * 0.5f));
    fences.filterPreviewY = int(std::floor(wy - float(type.footprintY - 1) * 0.5f));
    fences.filterPreviewFit = fences.filterFits(fences.filterPreviewX, fences.filterPreviewY, map, nullptr);
    dragCost = fences.filterPreviewFit == 0 ? type.price : 0;
}

void World::placeFilterAtPress(ToolResult& result, int x, int y) {
    mouseMove(x, y);
    if (fences.filterPreviewX < 0 && fences.filterPreviewY < 0)
        return;
    const int price = fences.filterType(fences.defaultFilterPath).price;
    // Money is tested only where the filter fits, so a bad spot never reports a lack of funds.
    if (fences.filterPreviewFit == 0 && !canAfford(price)) {
        SoundManager::instance().play("sounds/noplace", 0);
        result.statusText = 10002;
    } else if (fences.placeFilter(fences.filterPreviewX, fences.filterPreviewY, map)) {
        result.cost = price;
        rebuildIndex();
    } else if (fences.filterPreviewFit == 1) {
        result.statusText = 10517;
    }
    mouseMove(x, y);
}

bool World::hoverFilterForBulldozer(double vx, double vy) {
    const int index = fences.filterAt(float(vx), float(vy), scaledView(), map);
    if (index < 0)
        return false;
    hoveredFilter = index;
    dragCost = int(std::lround(fences.filterSellValue(index)));
    const ItemCatalog::Item* item = catalogueItemNamed(fences.filters[size_t(index)].type);
    toolMessage = item ? item->name : std::string();
    return true;
}

} // namespace kx1
