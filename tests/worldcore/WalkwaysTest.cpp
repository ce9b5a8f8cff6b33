/*
 * Places decks in a walkway map and checks the questions asked of it: height at a point, heights
 * along an edge, links to neighbours, and whether a new deck fits over ground and fences.
 * Everything rests on one corner order, 0 north-west, 1 north-east, 2 south-east, 3 south-west,
 * and on directions counted 0 north, 1 east, 2 south, 3 west. Links are worked out from the stored
 * corners on demand, so changing a corner changes the answer at once.
 */
#include "worldcore/Walkways.h"

#include "objects/Fences.h"
#include "world/WorldWalkways.h"

#include <gtest/gtest.h>

#include <array>

namespace kx1 {
namespace {

using Corners = std::array<int32_t, 4>;

TEST(Walkways, HeightsAlongADeck) {
    WalkwayMap decks;
    // The deck climbs from 4 in the north to 6 in the south, so its middle lies at 5 and its
    // south-east corner at 6.
    setPathTile(decks, 3, 3, {"path", {4, 4, 6, 6}});
    EXPECT_EQ(walkwayHeightAt(decks, 3, 3, 0.5f, 0.5f), 5.0f);
    EXPECT_EQ(walkwayHeightAt(decks, 3, 3, 1.0f, 1.0f), 6.0f);
    EXPECT_EQ(walkwayHeightAt(decks, 4, 3, 0.5f, 0.5f), 0.0f);
    int a = -1, b = -1;
    EXPECT_TRUE(walkwayEdgeHeights(decks, 3, 3, 2, a, b));
    // Both heights are packed into one number: corners 2 and 3 are 6 each, giving 66. The failed
    // call below must leave a and b untouched, so the same 66 is expected again.
    EXPECT_EQ(a * 10 + b, 66);
    EXPECT_FALSE(walkwayEdgeHeights(decks, 0, 0, 2, a, b));
    EXPECT_EQ(a * 10 + b, 66);
    setPathTile(decks, 3, 3, {"brkpath", {1, 1, 1, 1}}); // replaces the deck
    EXPECT_EQ(walkwayAt(decks, 3, 3)->name, "brkpath");
    EXPECT_EQ(decks.size(), 1u);
}

TEST(Walkways, RampsRiseTowardTheirDirection) {
    struct Case {
        int dir;
        Corners corners;
    };
    // The two corners on the side the ramp faces get the high value. Direction -3 wraps to 1, so
    // its corners equal those of the east ramp.
    for (const Case& c : {Case{0, {4, 4, 3, 3}}, Case{1, {3, 4, 4, 3}}, Case{2, {3, 3, 4, 4}}, Case{3, {4, 3, 3, 4}},
                          Case{-3, {3, 4, 4, 3}}}) {
        Corners got{};
        setRampHeights(c.dir, 3, 4, got);
        EXPECT_EQ(got, c.corners) << c.dir;
    }
}

// The east edge of (2, 2) is 4, 4 and so is the west edge of (3, 2). Its south edge is 3, 4 from
// west to east, as is the north edge of (2, 3), so a sloped edge connects as well when both ends
// agree.
TEST(Walkways, DecksConnectBothWaysOnlyWhileTheirSharedCornersMatch) {
    WalkwayMap decks;
    setPathTile(decks, 2, 2, {"path", {3, 4, 4, 3}});
    setPathTile(decks, 3, 2, {"path", {4, 4, 4, 4}});
    setPathTile(decks, 2, 3, {"path", {3, 4, 4, 3}});
    EXPECT_TRUE(walkwayConnects(decks, 2, 2, 1));
    EXPECT_TRUE(walkwayConnects(decks, 3, 2, 3));
    EXPECT_TRUE(walkwayConnects(decks, 2, 2, 2));
    EXPECT_TRUE(walkwayConnects(decks, 2, 3, 4));  // directions wrap
    EXPECT_FALSE(walkwayConnects(decks, 2, 2, 0)); // no neighbour
    // Corner 3 of (3, 2) meets corner 2 of (2, 2), which stays at 4. One differing corner is
    // enough to break the link from both sides.
    decks[{3, 2}].corner[3] = 5;
    EXPECT_FALSE(walkwayConnects(decks, 2, 2, 1));
    EXPECT_FALSE(walkwayConnects(decks, 3, 2, 3));
}

TEST(Walkways, NamesOfPathTypesAndShapes) {
    EXPECT_TRUE(isBasePathName("dkpath"));
    // Names are compared with their case and as a whole, so neither a capital nor a longer name
    // ending in "path" is accepted.
    EXPECT_FALSE(isBasePathName("Path"));
    EXPECT_FALSE(isBasePathName("rockpath"));
    EXPECT_STREQ(pathShapeName(1), "Bend (other way)");
    EXPECT_STREQ(pathShapeName(3), "Rectangle");
    EXPECT_STREQ(pathShapeName(-1), "Rectangle");
    // North is toward smaller y, so the step from (4, 4) to (4, 3) is direction 0.
    EXPECT_EQ(stepDirection(4, 4, 4, 3), 0);
    EXPECT_EQ(stepDirection(4, 4, 3, 4), 3);
}

TEST(Walkways, DecksFitAboveTheGroundAndClearOfFences) {
    WorldMap map;
    map.makeBlank(8, 8, 0);
    Fences fences;
    fences.width = fences.height = 8;
    // One entry per tile, 8 * 8 = 64, so the grid has to grow with width and height.
    fences.insideGrid.assign(64, 1);
    FenceType low, high;
    low.height = 1;
    high.height = 5;
    fences.types = {low, high};
    Fences::Exhibit pen;
    pen.id = 1;
    pen.enclosed = true;
    pen.tiles = {{6, 6}};
    fences.exhibits.push_back(pen);

    struct Case {
        int x, y;
        Corners deck;
        int fenceType; // on the north edge of the tile, -1 none
        bool fits;
    };
    // A side may rise by 1 but not by 2, and a flat deck at ground level is refused. Over the low
    // fence of height 1 the answer turns between deck 2 and 3, over the high one of height 5
    // between 5 and 6, so the clearance is not one fixed step above the fence.
    for (const Case& c :
         {Case{2, 2, {1, 1, 1, 1}, -1, true}, Case{2, 2, {1, 2, 2, 1}, -1, true}, Case{2, 2, {1, 3, 3, 1}, -1, false},
          Case{2, 2, {0, 0, 0, 0}, -1, false}, Case{6, 6, {2, 2, 2, 2}, -1, false}, Case{9, 2, {2, 2, 2, 2}, -1, false},
          Case{2, 2, {5, 5, 5, 5}, 1, false}, Case{2, 2, {6, 6, 6, 6}, 1, true}, Case{2, 2, {2, 2, 2, 2}, 0, false},
          Case{2, 2, {3, 3, 3, 3}, 0, true}}) {
        // Cleared for each case, or the fence of an earlier one would still stand on tile (2, 2).
        fences.pieces.clear();
        if (c.fenceType >= 0) {
            Fences::Piece p;
            p.type = c.fenceType;
            fences.pieces[{1, c.x, c.y}] = p;
        }
        EXPECT_EQ(deckFits(c.x, c.y, c.deck, map, fences), c.fits)
            << c.x << "," << c.y << " deck " << c.deck[0] << " fence " << c.fenceType;
    }
    map.tile(3, 3)->corner = {0, 1, 1, 0};
    EXPECT_FALSE(deckFits(3, 3, {1, 0, 1, 1}, map, fences)); // a corner below the ground
}

} // namespace
} // namespace kx1
