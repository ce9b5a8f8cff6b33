// The water of a tank as the other systems read it: its depth.

#include "objects/Fences.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

int Fences::waterDepth(const Exhibit& tank) {
    if (!tank.isTank || !(tank.fillLevel > 0))
        return 0;
    const float target = float(tank.floorHeight) + float(tank.wallHeight - 1) * tank.fillLevel;
    const float surface = tank.waterSurface > -1e8f ? tank.waterSurface : target;
    const long depth = std::lround((surface - float(tank.floorHeight)) * 2);
    return depth < 1 ? 0 : int(std::min(depth, 1000000L));
}

} // namespace kx1
