#pragma once
// Small helpers of the mouse on the map that need no zoo: the footprint snap of the place tool and the
// catalogue lookup by item file.

#include "foundation/ItemCatalog.h"

#include <string>

namespace kx1 {

// A ghost coordinate on a footprint side of `size` half tiles: a side of 1 lands on a quarter tile, sides
// 2, 3, 6, 7 ... on a tile's middle and sides 4, 5, 8, 9 ... on a whole number.
float snapToFootprint(float v, int size);

// The first catalogue item whose file is `name`; null when none (or no catalogue).
const ItemCatalog::Item* catalogueItemNamed(const std::string& name);

// The refund of a ground path tile of that type (80% of its catalogue price); a walkway deck returns twice that.
float pathRefund(const std::string& pathName);

} // namespace kx1
