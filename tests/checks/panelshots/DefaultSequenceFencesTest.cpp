// The fence drag's shape with the drag modes off: the check takes a drag along x first, then along y, in one
// bend, of at least 10 pieces.

#include "checks/panelshots/DefaultSequence.h"

#include <gtest/gtest.h>

namespace kx1 {

TEST(DefaultSequenceFences, TheDragWithTheModesOffIsAnLAlongXFirst) {
    const struct {
        size_t pieces;
        int turns;
        bool firstAlongX, lastAlongX;
        bool ok;
    } cases[] = {
        {10, 1, true, false, true},  // the least that passes
        {11, 1, true, false, true},  // what the sample's drag lays
        {9, 1, true, false, false},  // one short, even with its one bend
        {10, 1, false, true, false}, // along y first
        {10, 2, true, false, false}, // two bends
        {10, 0, true, true, false},  // straight
    };
    for (const auto& c : cases)
        EXPECT_EQ(lShape(c.pieces, c.turns, c.firstAlongX, c.lastAlongX), c.ok)
            << c.pieces << " pieces, " << c.turns << " turns";
}

} // namespace kx1
