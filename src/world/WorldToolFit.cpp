// Whether an object's footprint may stand at a point, and the cached footprints and integers of object types.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <cmath>
#include <memory>

namespace kx1 {

namespace {
// Whether a tile lies within `radius` tiles of the tank's gate approach.
bool byGateWithin(const Fences& fences, const Fences::Exhibit& tank, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (fences.byGate(tank, x + dx, y + dy))
                return true;
    return false;
}

bool waterTerrain(int terrain) {
    return terrain == 9 || terrain == 10;
}

// Half extents of a footprint in tiles, each side at least one half tile, turned a quarter at facings whose
// quarter turn is 1 or 3.
std::pair<double, double> halfExtents(std::pair<int, int> footprint, int facing) {
    int w = std::max(footprint.first, 1), h = std::max(footprint.second, 1);
    const int quarter = ((facing / 2) % 4 + 4) % 4;
    if (quarter == 1 || quarter == 3)
        std::swap(w, h);
    return {w * 0.25, h * 0.25};
}
} // namespace

std::pair<int, int> World::footprintOf(const std::string& typePath) {
    if (auto it = footprintCache.find(typePath); it != footprintCache.end())
        return it->second;
    std::pair<int, int> footprint{0, 0};
    if (resources)
        if (std::unique_ptr<IniReader> ini{resources->getIniReader(PlacedObjects::typePath(resources, typePath))})
            footprint = {ini->getIntOr("characteristics/integers", "cfootprintx", 0),
                         ini->getIntOr("characteristics/integers", "cfootprinty", 0)};
    footprintCache[typePath] = footprint;
    return footprint;
}

int World::typeInteger(const std::string& typePath, const std::string& key, int def) {
    const std::string cacheKey = typePath + "|" + key;
    if (auto it = typeIntegerCache.find(cacheKey); it != typeIntegerCache.end())
        return it->second;
    int value = def;
    if (resources)
        if (std::unique_ptr<IniReader> ini{resources->getIniReader(typePath)})
            value = ini->getIntOr("characteristics/integers", key, def);
    typeIntegerCache[cacheKey] = value;
    return value;
}

int World::objectFit(const std::string& typePath, double x, double y, int facing) {
    fitMessage = 0;
    const Characteristics c = characteristics(typePath);
    const auto [hx, hy] = halfExtents(footprintOf(typePath), facing);
    const int x0 = int(std::floor(x - hx + 0.01)), x1 = int(std::floor(x + hx - 0.01));
    const int y0 = int(std::floor(y - hy + 0.01)), y1 = int(std::floor(y + hy - 0.01));

    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx) {
            const WorldMap::Tile* t = map.tile(tx, ty);
            if (!t || !fences.insideZoo(tx, ty))
                return 1;
            const int id = fences.exhibitAt(tx, ty);
            const Fences::Exhibit* tank = id >= 0 ? fences.exhibit(id) : nullptr;
            if (tank && !tank->isTank)
                tank = nullptr;
            // The floor of a tank holding water is under water, whatever the terrain painted on it, so a
            // type that only swims may stand there; any other ground without water terrain is land.
            const bool underWater = tank && tank->filled && Fences::waterDepth(*tank) > 0;
            if (waterTerrain(t->terrain)) {
                if (!c.cswims && !c.conlyswims)
                    return 1;
            } else if (c.conlyswims && !underWater) {
                fitMessage = 10564;
                return 1;
            }
            if (tank) {
                if (!c.cunderwater && !c.csurface) {
                    fitMessage = 10559;
                    return 1;
                }
                if (c.csurface && Fences::waterDepth(*tank) / 2 < c.cdepth) {
                    fitMessage = 10560;
                    return 1;
                }
                if (fences.byGate(*tank, tx, ty)) {
                    fitMessage = 10562;
                    return 2;
                }
                if (c.cavoidedges > 0 && byGateWithin(fences, *tank, tx, ty, c.cavoidedges - 1)) {
                    fitMessage = 10599;
                    return 2;
                }
            }
            // Pieces between two tiles of the footprint block it; those on its outline do not.
            if (tx != x1 && fences.at(Fences::Edge{0, tx + 1, ty}))
                return 2;
            if (ty != y1 && fences.at(Fences::Edge{1, tx, ty + 1}))
                return 2;
        }

    for (const PlacedObjects::Object& o : objects.objects) {
        const auto [ohx, ohy] = halfExtents(footprintOf(o.definitionPath()), o.facing);
        if (std::fabs(double(o.x) - x) < ohx + hx - 0.01 && std::fabs(double(o.y) - y) < ohy + hy - 0.01)
            return 2;
    }
    return 0;
}

} // namespace kx1
