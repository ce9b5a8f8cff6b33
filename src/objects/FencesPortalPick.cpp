// Picking a show portal with the hand: the fence piece under the point, when it is a show tank's portal.

#include "objects/Fences.h"

namespace kx1 {

int Fences::portalAt(double x, double y, const WorldRenderer& view, const WorldMap& m) const {
    Edge edge;
    const float offset = pickOffset;
    const bool hit = pickPiece(x, y, view, m, edge);
    // The hand's own fence pick compares the distance afterwards; this look does not change it.
    pickOffset = offset;
    int show = -1, holding = -1;
    if (!hit || !showPortal(edge, &show, &holding))
        return -1;
    return show;
}

} // namespace kx1
