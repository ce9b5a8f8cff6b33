/*
 * Answers whether a raised deck with four given corner heights may stand on one tile. The tile
 * itself is tested first, then the deck against the ground, then each side that carries a fence.
 * The first failed test rejects the deck.
 */
#include "world/WorldWalkways.h"

#include "worldcore/Walkways.h"

#include <algorithm>

namespace kx1 {

namespace {
// The fence edge on the side dir of tile (x, y).
Fences::Edge edgeOnSide(int x, int y, int dir) {
    switch (dir) {
    case 0:
        return {1, x, y};
    case 1:
        return {0, x + 1, y};
    case 2:
        return {1, x, y + 1};
    default:
        return {0, x, y};
    }
}
} // namespace

bool deckFits(int x, int y, const std::array<int32_t, 4>& corner, const WorldMap& map, const Fences& fences) {
    const WorldMap::Tile* t = map.tile(x, y);
    if (!t || !fences.insideZoo(x, y) || fences.exhibitAt(x, y) >= 0)
        return false;
    bool above = false;
    for (size_t k = 0; k < 4; ++k) {
        if (corner[k] < t->corner[k])
            return false;
        above = above || corner[k] > t->corner[k];
    }
    if (!above)
        return false;
    const auto [lo, hi] = std::minmax_element(corner.begin(), corner.end());
    // Heights 3, 3, 4, 4 pass and 3, 3, 4, 5 do not.
    if (*hi - *lo > 1)
        return false;
    for (int dir = 0; dir < 4; ++dir) {
        const Fences::Piece* piece = fences.at(edgeOnSide(x, y, dir));
        if (!piece)
            continue;
        int a, b;
        edgeCorners(dir, a, b);
        const int fenceHeight = fences.validType(piece->type) ? fences.types[size_t(piece->type)].height : 0;
        // A fence of height 2 needs 3 units of room and one of height 4 needs 5. An unknown fence
        // type counts as height 0 and still needs 3.
        const int clearance = std::max(3, fenceHeight + 1);
        const int deckLow = std::min(corner[size_t(a)], corner[size_t(b)]);
        const int groundHigh = std::max(t->corner[size_t(a)], t->corner[size_t(b)]);
        if (deckLow < groundHigh + clearance)
            return false;
    }
    return true;
}

} // namespace kx1
