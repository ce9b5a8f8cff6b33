// Where a water filter may stand, how high it stands and what state it is in.

#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <algorithm>

namespace kx1 {

namespace {

// Looks up the exact path, with `defaultFilterType` for one the table does not hold.
const Fences::FilterType& typeOf(const Fences& fences, const std::string& path) {
    auto found = fences.filterTypes.find(path);
    return found != fences.filterTypes.end() ? found->second : fences.defaultFilterType;
}

bool inFootprint(int x, int y, int fx, int fy, int w, int h) {
    return x >= fx && y >= fy && x < fx + w && y < fy + h;
}

} // namespace

// Returns 3 without water in the tank, 2 when broken, 1 when decayed and 0 when healthy. The tank
// is tested first, so a broken filter at a dry tank reports 3.
int Fences::filterState(const Filter& filter) const {
    const Exhibit* tank = filter.tank >= 0 ? exhibit(filter.tank) : nullptr;
    if (!tank || !tank->isTank || tank->fillLevel <= 0)
        return 3;
    if (filter.health <= 0)
        return 2;
    if (filter.health <= float(typeOf(*this, filter.type).decayedHealth))
        return 1;
    return 0;
}

float Fences::filterHeight(const Filter& filter, const WorldMap& m) const {
    const FilterType& type = typeOf(*this, filter.type);
    // The filter stands on the highest corner under its footprint, so no part of the ground rises
    // through its base. Starting at 0 means ground below zero still gives 0, and tiles off the map
    // are skipped.
    int highest = 0;
    for (int y = filter.y; y < filter.y + type.footprintY; ++y)
        for (int x = filter.x; x < filter.x + type.footprintX; ++x)
            if (const WorldMap::Tile* t = m.tile(x, y))
                highest = std::max({highest, t->corner[0], t->corner[1], t->corner[2], t->corner[3]});
    return float(highest);
}

// Returns 0 when the filter fits, 2 when a tank is in reach but the spot is taken, and 1 when it
// cannot go here at all. The early returns leave `tank` unwritten, so the caller must give it a
// starting value.
int Fences::filterFits(int x, int y, const WorldMap& m, int* tank) const {
    const FilterType& type = typeOf(*this, defaultFilterPath);
    if (type.path.empty())
        return 1;
    const int w = type.footprintX, h = type.footprintY;
    bool blocked = false;
    for (int ty = y; ty < y + h; ++ty)
        for (int tx = x; tx < x + w; ++tx) {
            const int access = tileAccess(tx, ty, m, false);
            if (access == 1)
                return 1;
            // A blocked tile is only noted, since the tank search must still run to tell 2 from 1.
            if (access == 2 || exhibitAt(tx, ty) >= 0)
                blocked = true;
            // A fence between two tiles of the footprint also blocks. For a footprint 2 wide and 1
            // deep at (4, 7) that is the piece on side 0 of (5, 7).
            if ((tx + 1 < x + w && at({0, tx + 1, ty})) || (ty + 1 < y + h && at({1, tx, ty + 1})))
                blocked = true;
            for (const Filter& other : filters) {
                const FilterType& o = typeOf(*this, other.type);
                if (inFootprint(tx, ty, other.x, other.y, o.footprintX, o.footprintY))
                    blocked = true;
            }
        }

    int found = -1;
    for (int ty = y; ty < y + h && found < 0; ++ty)
        for (int tx = x; tx < x + w && found < 0; ++tx) {
            static const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int nx = tx + step[0], ny = ty + step[1];
                // Only neighbours outside the footprint can belong to the tank beside it.
                if (inFootprint(nx, ny, x, y, w, h))
                    continue;
                const int t = exhibitAt(nx, ny);
                const Exhibit* e = t >= 0 ? exhibit(t) : nullptr;
                if (!e || !e->isTank)
                    continue;
                // A tank counts only across a standing wall that names it in `tank`; being the
                // wall's otherTank is not enough.
                const Piece* wall = at(Edge::between(tx, ty, nx, ny));
                if (!wall || wall->tank != t)
                    continue;
                // One filter per tank: a tank already served is passed over and the search goes on
                // to other neighbours.
                if (std::any_of(filters.begin(), filters.end(), [t](const Filter& f) { return f.tank == t; }))
                    continue;
                found = t;
                break;
            }
        }
    if (tank)
        *tank = found;
    if (found < 0)
        return 1;
    return blocked ? 2 : 0;
}

} // namespace kx1
