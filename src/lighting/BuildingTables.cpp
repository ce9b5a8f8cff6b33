// The building fixture tables, ids 200 to 288, appended in one fixed order.

#include "lighting/FixtureTables.h"

namespace kx1 {

namespace LightingAssets {

void addBuildingTables(std::vector<Definition>& registry) {
    addWindowPanes(registry);
}

} // namespace LightingAssets

} // namespace kx1
