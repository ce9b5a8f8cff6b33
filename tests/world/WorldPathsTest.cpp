/*
 * Drives the path tool through the world's own state, from the shape of a drag to the tiles laid
 * and the money booked. A drag fills pendingTiles for a ground path or walkwayPlan for decks and
 * bridges; pathDragCost prices whichever is in use, and laying turns it into map paths, decks and
 * a cost. Many tests write a plan or the drag fields directly, so they can check layout, price and
 * building apart from the mouse. The sums rest on the fixture's prices: 10 for a ground tile, 5
 * more where water becomes dirt, 20 for a new deck.
 */
#include "BuildToolsFixture.h"
#include "StateGuard.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kx1 {
namespace {

using Corners = std::array<int32_t, 4>;
using Tiles = std::vector<std::pair<int, int>>;

// Selects "path" at 10 before each test. Tests that need another type select it themselves, and
// the corner values they compare are ground or deck levels.
class WorldPaths : public buildtest::BlankZoo {
protected:
    void SetUp() override {
        BlankZoo::SetUp();
        // Terrain 3 is what a path turns a water tile into, so its cost of 5 joins the path's 10:
        // a tile on water costs 15.
        world->terrain.costs[3] = {5, 0};
        world->selectPath("path", 10);
    }
    // Keeps the order in which the trail was laid, since the tests compare whole sequences, and
    // drops each tile's refusal code.
    Tiles pending() const {
        Tiles out;
        for (const PathDragTile& p : world->pendingTiles)
            out.push_back({p.x, p.y});
        return out;
    }
    // Corners run round the tile: 0 and 3 lie on the low x side, 1 and 2 on the high x side, 0 and
    // 1 on the low y side. {0, 1, 1, 0} therefore climbs toward higher x and {1, 1, 2, 2} toward
    // higher y. The tile's height follows corner 0, so both fields have to be set together.
    void setGround(int x, int y, Corners c) {
        world->map.tile(x, y)->corner = c;
        world->map.tile(x, y)->height = c[0];
    }
    // The tile comes out as allowed; a test that wants a refused one clears the field afterwards.
    WalkwayPlanTile plan(int x, int y, Corners c, bool onGround) {
        WalkwayPlanTile p;
        p.x = x;
        p.y = y;
        p.corner = c;
        p.onGround = onGround;
        p.allowed = 1;
        return p;
    }
    // As a member it is built before SetUp and destroyed after TearDown. Several tests switch
    // feature flags and leave them switched.
    testkit::StateGuard flags;
};

// The staff read the world's own decks: their routes and standing heights follow what the path tool lays.
TEST_F(WorldPaths, TheStaffReadTheWorldsDecks) {
    World& w = *world;
    const StaffWalkways* decks = w.staff.walkways;
    ASSERT_TRUE(decks);
    // The pointer is taken while no deck stands, and the same pointer must see the decks laid
    // below.
    EXPECT_FALSE(decks->any());
    setPathTile(w.pathTiles(), 4, 4, {"path", {1, 2, 2, 1}});
    setPathTile(w.pathTiles(), 5, 4, {"path", {2, 2, 2, 2}});
    setPathTile(w.pathTiles(), 6, 4, {"path", {3, 3, 3, 3}});
    EXPECT_TRUE(decks->any());
    EXPECT_TRUE(decks->at(5, 4));
    EXPECT_FALSE(decks->at(5, 5));
    // Edge 1 is the high x side, so the pair is corners 1 and 2 of {1, 2, 2, 1}. The deck at (5,
    // 4) also stands at 2 along that edge, hence the join.
    EXPECT_EQ(decks->edgeHeights(4, 4, 1), std::make_pair(2, 2));
    EXPECT_TRUE(decks->connects(4, 4, 1));
    EXPECT_FALSE(decks->connects(5, 4, 1)) << "a step of one level is no join";
    // The middle of a ramp lies halfway between its low edge at 1 and its high edge at 2.
    EXPECT_FLOAT_EQ(decks->heightAt(4, 4, 0.5f, 0.5f), 1.5f);
}

TEST_F(WorldPaths, RefusalCodesOfAGroundPathTile) {
    World& w = *world;
    exhibit(1, 1, 2, 2);
    setGround(4, 1, {0, 1, 1, 0}); // a one-step ramp is plain
    setGround(5, 1, {0, 2, 2, 0});
    // The grids are indexed y * 16 + x, so this is tile (6, 1) and the next line is (7, 1).
    w.fences.insideGrid[1 * 16 + 6] = 0;
    w.fences.reservedGrid[1 * 16 + 7] = 1;
    w.index.build(w.map, {}, {}, nullptr);
    w.index.fillBlock(8, 1, 1, 1, 1);
    w.map.setPath(9, 1, "path");
    w.map.setPath(10, 1, "brkpath");
    // A deck needs three levels of room above a ground path. At 2 over ground 0 it blocks, at 3 it
    // does not; at tile 13 the ground itself is at 1, so a deck at 3 leaves only two levels and
    // blocks again.
    setPathTile(w.pathTiles(), 11, 1, {"path", {2, 2, 2, 2}});
    setPathTile(w.pathTiles(), 12, 1, {"path", {3, 3, 3, 3}});
    setGround(13, 1, {1, 1, 1, 1});
    setPathTile(w.pathTiles(), 13, 1, {"path", {3, 3, 3, 3}});
    struct Case {
        int x, code;
    };
    // Code 1 is for ground that cannot take a path: in the exhibit, too steep, outside the zoo or
    // past the map's last column, 15. Code 2 is for a tile already taken: kept clear, filled in
    // the index, under a low deck or holding the same path type. A different path type gives 0,
    // because it can be replaced. Tile 1 is asked in row 2, the others in row 1.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 0}, Case{5, 1}, Case{6, 1}, Case{7, 2}, Case{8, 2},
                          Case{9, 2}, Case{10, 0}, Case{11, 2}, Case{12, 0}, Case{13, 2}, Case{16, 1}})
        EXPECT_EQ(w.pathBlocker(c.x, c.x == 1 ? 2 : 1), c.code) << "tile " << c.x;
    // With elevated paths switched off the low deck over tile 11 no longer counts.
    featureFlags().elevatedpaths = false;
    EXPECT_EQ(w.pathBlocker(11, 1), 0);
}

TEST_F(WorldPaths, APathOnWaterPaysForDirtAndItsUndoBringsTheWaterBack) {
    World& w = *world;
    for (int water : {9, 10}) {
        // The tile starts with water and an older path, so the undo has two things to bring back.
        // Each pass ends with its step undone, which is why the second pass again finds exactly
        // one.
        w.map.tile(3, 3)->terrain = uint8_t(water);
        w.map.setPath(3, 3, "brkpath");
        w.newUndoGroup = true;
        EXPECT_EQ(w.layPathTile(3, 3, true), 15);
        EXPECT_EQ(w.map.tile(3, 3)->terrain, 3);
        EXPECT_EQ(w.pathNameAt(3, 3), "path");
        ASSERT_EQ(w.undoSteps.size(), 1u);
        EXPECT_EQ(w.undoSteps[0].oldTerrain, water);
        EXPECT_EQ(w.undoSteps[0].pathName, "brkpath");
        // The undo reports the full 15, dirt included, not just the price of the path.
        EXPECT_EQ(w.undo().built, 15);
        EXPECT_EQ(w.map.tile(3, 3)->terrain, water);
        EXPECT_EQ(w.pathNameAt(3, 3), "brkpath");
    }
    EXPECT_EQ(w.layPathTile(4, 4, false), 10); // dry ground: the path alone, and no undo step
    EXPECT_TRUE(w.undoSteps.empty());
}

TEST_F(WorldPaths, WaterThatMayNotBecomeDirtTakesNoPath) {
    World& w = *world;
    w.map.tile(3, 3)->terrain = 9;
    // With this answer from the hook the water may not change, and the path must not be laid
    // without its dirt.
    w.terrain.waterHook = [](int, int) { return TerrainTool::OnTile{1, 1, 0}; };
    // Read after the tile is set up, so an equal value at the end shows that the refused call left
    // the map's revision alone.
    const uint32_t revision = w.map.revision;
    EXPECT_EQ(w.layPathTile(3, 3, true), 0);
    EXPECT_EQ(w.map.tile(3, 3)->terrain, 9);
    EXPECT_EQ(w.map.pathAt(3, 3), -1);
    EXPECT_TRUE(w.undoSteps.empty());
    EXPECT_EQ(w.map.revision, revision);
}

TEST_F(WorldPaths, AWalkwayPlanCostsTwiceThePriceForEachNewDeck) {
    World& w = *world;
    w.walkwayPlan = {plan(3, 4, {1, 1, 1, 1}, false), plan(4, 4, {1, 1, 1, 1}, false), plan(5, 4, {0, 0, 0, 0}, true)};
    World::ToolResult result;
    // Two new decks at 20 and one ground tile at 10.
    EXPECT_EQ(w.layWalkway(result), 50);
    EXPECT_EQ(result.statusText, 0);
    EXPECT_EQ(w.pathTiles().size(), 2u);
    EXPECT_EQ(walkwayAt(w.pathTiles(), 4, 4)->corner, (Corners{1, 1, 1, 1}));
    EXPECT_EQ(w.pathNameAt(5, 4), "path");
    EXPECT_TRUE(w.walkwayPlan.empty());
    EXPECT_TRUE(w.undoSteps.empty()); // walkways record no undo steps

    w.walkwayPlan = {plan(3, 4, {1, 1, 1, 1}, false), plan(4, 4, {1, 1, 1, 1}, false), plan(6, 4, {0, 0, 0, 0}, true)};
    EXPECT_EQ(w.layWalkway(result), 10); // over the decks already there only the ground tile costs
}

TEST_F(WorldPaths, AWalkwayOrBridgeShowsThePriceItBooks) {
    World& w = *world;
    w.map.tile(5, 4)->terrain = 9;   // a ground tile on water pays for its dirt
    w.map.setPath(6, 4, "stnepath"); // another path type is replaced, and paid for
    w.map.setPath(7, 4, "path");     // the same type is already there: free
    w.bridgeOn = true;
    w.walkwayPlan = {plan(3, 4, {1, 1, 1, 1}, false), plan(5, 4, {0, 0, 0, 0}, true), plan(6, 4, {0, 0, 0, 0}, true),
                     plan(7, 4, {0, 0, 0, 0}, true)};
    // No tiles are pending, so the sum comes from the plan alone: the deck, the water tile and the
    // replaced path. The tile at (7, 4) adds nothing.
    EXPECT_EQ(w.pathDragCost(), 20 + 15 + 10);
    w.toolCash = 45; // exactly the shown price is enough
    World::ToolResult result;
    EXPECT_EQ(w.layWalkway(result), 45);
    EXPECT_EQ(result.statusText, 0);
    EXPECT_EQ(w.pathNameAt(6, 4), "path");

    // The first tile of a walkway drag is priced the same way.
    w.bridgeOn = false;
    w.map.tile(2, 6)->terrain = 9;
    w.beginWalkwayDrag(2, 6, false);
    EXPECT_EQ(w.dragCost, 15);
}

TEST_F(WorldPaths, AWalkwayBeyondTheCashIsNotBuiltAtAll) {
    World& w = *world;
    // One short of the 50 this plan costs. The price is checked for the whole plan before
    // building, so not even the tiles the cash would cover are laid.
    w.toolCash = 49;
    w.walkwayPlan = {plan(3, 4, {1, 1, 1, 1}, false), plan(4, 4, {1, 1, 1, 1}, false), plan(5, 4, {0, 0, 0, 0}, true)};
    w.pendingTiles = {{3, 4, 0}};
    World::ToolResult result;
    EXPECT_EQ(w.layWalkway(result), 0);
    EXPECT_EQ(result.statusText, 10002);
    EXPECT_TRUE(w.pathTiles().empty());
    EXPECT_EQ(w.map.pathAt(5, 4), -1);
    // A refusal for lack of cash still ends the drag: both the plan and the pending tiles are
    // dropped.
    EXPECT_TRUE(w.walkwayPlan.empty());
    EXPECT_TRUE(w.pendingTiles.empty());

    // A plan that costs nothing is built even without money.
    w.toolCash = 0;
    // The deck at (3, 4) already stands and is free, and the refused tile is neither priced nor
    // built, so the total is 0.
    setPathTile(w.pathTiles(), 3, 4, {"path", {1, 1, 1, 1}});
    WalkwayPlanTile refused = plan(7, 4, {1, 1, 1, 1}, false);
    refused.allowed = 0;
    w.walkwayPlan = {plan(3, 4, {1, 1, 1, 1}, false), refused};
    // A fresh result, since the first one still holds 10002.
    World::ToolResult free;
    EXPECT_EQ(w.layWalkway(free), 0);
    EXPECT_EQ(free.statusText, 0);
    EXPECT_EQ(walkwayAt(w.pathTiles(), 7, 4), nullptr);
}

TEST_F(WorldPaths, TheWalkwayDebugLinesOnlyWhileSwitchedOn) {
    World& w = *world;
    for (bool on : {false, true}) {
        // A new capture for each pass keeps the counts of the two passes apart.
        testkit::LogCapture log;
        w.pathDebug = on;
        WalkwayPlanTile refused = plan(7, 4, {1, 2, 2, 1}, false);
        refused.allowed = 0;
        w.walkwayPlan = {refused, plan(5, 4, {0, 0, 0, 0}, true)};
        World::ToolResult result;
        w.layWalkway(result);
        // One line per plan tile, the refused one included.
        EXPECT_EQ(log.count("[Walkway] "), on ? 2u : 0u);
        EXPECT_EQ(log.contains("[Walkway] 7,4 heights 1 2 2 1 deck NO"), on);
        EXPECT_EQ(log.contains("[Walkway] 5,4 heights 0 0 0 0 ground ok"), on);
    }
}

TEST_F(WorldPaths, TheTrailFollowsThePointerTileByTile) {
    World& w = *world;
    w.addPathTrail(0, 0);
    w.addPathTrail(3, 3);
    // A diagonal move is filled in with side steps, x before y, so that neighbouring tiles share
    // an edge.
    EXPECT_EQ(pending(), (Tiles{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}));
    w.addPathTrail(1, 3); // back over tiles it already holds adds only new ones
    EXPECT_EQ(pending().back(), (std::pair{1, 3}));
    // Going from (3, 3) to (1, 3) adds (2, 3) and (1, 3) to the seven tiles held.
    EXPECT_EQ(pending().size(), 9u);
    EXPECT_EQ(w.pathDragCost(), 90);
    w.map.tile(2, 3)->terrain = 9;
    // The tile at (2, 3) is in the trail, so its water adds 5 for dirt.
    EXPECT_EQ(w.pathDragCost(), 95);
}

TEST_F(WorldPaths, ShapedDragsBendOnceOrRunStraight) {
    World& w = *world;
    w.pathDragOn = true;
    w.dragStartX = w.dragStartY = 5;
    // No axis is chosen yet. The first move off the start chooses it and later moves keep it, so
    // going to (7, 9) still runs along x first although y is now the longer way.
    w.dragOrientation = -1;
    w.pathShape = 0;
    w.shapePathDrag(7, 5); // first left the start to the right
    w.shapePathDrag(7, 9);
    EXPECT_EQ(pending(), (Tiles{{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}}));
    // The running drag is laid out again at once, toward the last pointer tile and without another
    // move.
    w.cyclePathShape(1); // "Bend (other way)" in the same drag goes along y first
    EXPECT_EQ(pending(), (Tiles{{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {6, 9}, {7, 9}}));

    w.pathShape = 2;
    struct Case {
        int tx, ty;
        std::pair<int, int> end;
    };
    // A straight line follows the longer axis and drops the other: (9, 7) is 4 by 2 and ends at
    // (9, 5). On a tie, as at (8, 8), x wins.
    for (const Case& c : {Case{9, 7, {9, 5}}, Case{7, 9, {5, 9}}, Case{8, 8, {8, 5}}}) {
        Tiles line = w.shapedTileLine(5, 5, c.tx, c.ty, 0);
        EXPECT_EQ(line.back(), c.end) << c.tx << "," << c.ty;
        EXPECT_EQ(line.size(), size_t(std::abs(c.end.first - 5) + std::abs(c.end.second - 5) + 1));
    }
}

TEST_F(WorldPaths, ShapeAndHeightSteps) {
    World& w = *world;
    w.pathShape = 0;
    w.cyclePathShape(-1);
    EXPECT_EQ(w.pathShape, 2);
    // The three shapes wrap round in both directions: two steps on from 2 pass 0 and end at 1.
    w.cyclePathShape(2);
    EXPECT_EQ(w.pathShape, 1);

    w.stepPathHeight(20);
    // Heights are held between 0 and 12, so a large step stops at the limit.
    EXPECT_EQ(w.pathHeight(), 12);
    w.stepPathHeight(-5);
    EXPECT_EQ(w.pathHeight(), 7);
    w.stepPathHeight(-30);
    EXPECT_EQ(w.pathHeight(), 0);
    // Raised to 3 first, so that the 0 below shows the height being dropped and not merely left
    // unraised.
    w.stepPathHeight(3);
    featureFlags().elevatedpaths = false;
    w.stepPathHeight(1);
    EXPECT_EQ(w.pathHeight(), 0);
    featureFlags().elevatedpaths = true;
    w.selectPath("rockpath", 4); // only base types rise
    w.stepPathHeight(2);
    EXPECT_EQ(w.pathHeight(), 0);
}

TEST_F(WorldPaths, ChoosingTheSamePathTypeKeepsItsPrice) {
    World& w = *world;
    w.bulldozerOn = true;
    // Choosing the type already selected changes nothing: the 99 is ignored and the bulldozer
    // stays on. Only another type takes the new price and ends bulldozing.
    w.selectPath("path", 99);
    EXPECT_EQ(w.pathPrice, 10);
    EXPECT_TRUE(w.bulldozerOn);
    w.selectPath("stnepath", 12);
    EXPECT_EQ(w.pathPrice, 12);
    EXPECT_FALSE(w.bulldozerOn);
    EXPECT_TRUE(w.renderer.gridForced);
}

TEST_F(WorldPaths, AWalkwayClimbsOneStepPerStraightTileAndStaysFlatAtTurns) {
    World& w = *world;
    featureFlags().pathmodes = true;
    // Four levels are asked for, but the three tiles after the start can climb only one each, so
    // the last one ends at 3.
    w.walkwayHeight = 4;
    w.pathShape = 0;
    w.beginWalkwayDrag(2, 5, false);
    EXPECT_EQ(w.dragCost, 10); // the first tile is a ground tile
    w.walkwayEndX = 5;
    // Orientation 0 runs along x first. The end and the orientation are set by hand here, in place
    // of walkwayDragEnd, before the layout is made.
    w.walkwayOrientation = 0;
    w.layoutWalkwayDrag();
    ASSERT_EQ(w.walkwayPlan.size(), 4u);
    EXPECT_EQ(w.walkwayPlan[0].corner, (Corners{0, 0, 0, 0}));
    EXPECT_TRUE(w.walkwayPlan[0].onGround);
    EXPECT_EQ(w.walkwayPlan[1].corner, (Corners{0, 1, 1, 0}));
    EXPECT_EQ(w.walkwayPlan[3].corner, (Corners{2, 3, 3, 2}));
    for (const WalkwayPlanTile& p : w.walkwayPlan)
        EXPECT_TRUE(p.allowed) << p.x;
    EXPECT_EQ(w.pathDragCost(), 70); // one ground tile and three decks

    w.walkwayEndX = 4;
    w.walkwayEndY = 7;
    w.layoutWalkwayDrag();
    ASSERT_EQ(w.walkwayPlan.size(), 5u);
    std::vector<Corners> corners;
    for (const WalkwayPlanTile& p : w.walkwayPlan)
        corners.push_back(p.corner);
    // (2,5) start, (3,5) climbs, (4,5) turns flat, (4,6) and (4,7) climb southward.
    EXPECT_EQ(corners, (std::vector<Corners>{{0, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}}));

    EXPECT_TRUE(w.cancelPathDrag());
    EXPECT_TRUE(w.walkwayPlan.empty());
    EXPECT_EQ(w.dragCost, -1);
    // The return value tells whether there was a drag to cancel, so a second call gives false.
    EXPECT_FALSE(w.cancelPathDrag());
}

TEST_F(WorldPaths, TheWalkwayEndIsTheCandidateNearestThePointer) {
    World& w = *world;
    w.beginWalkwayDrag(2, 5, false);
    World::ScreenPoint p = w.worldToScreen(9.5f, 7.5f, 0);
    w.walkwayDragEnd(p.x, p.y);
    EXPECT_EQ(std::pair(w.walkwayEndX, w.walkwayEndY), std::pair(9, 7));
    // The end is 7 tiles away along x and 2 along y, so the drag goes along x first.
    EXPECT_EQ(w.walkwayOrientation, 0);
    w.walkwayDragEnd(p.x, p.y + 400); // the orientation, once decided, stays
    EXPECT_EQ(w.walkwayOrientation, 0);

    w.pathShape = 2; // straight: only the start's row and column are candidates
    w.walkwayDragEnd(p.x, p.y);
    // Which of the two lines is nearer depends on the projection to the screen, so either is
    // accepted, but not the start tile itself.
    EXPECT_TRUE(w.walkwayEndX == 2 || w.walkwayEndY == 5);
    EXPECT_NE(std::pair(w.walkwayEndX, w.walkwayEndY), std::pair(2, 5));
}

TEST_F(WorldPaths, AWalkwayJoinsADeckAtItsEnd) {
    World& w = *world;
    featureFlags().pathmodes = true;
    setPathTile(w.pathTiles(), 6, 5, {"path", {2, 2, 2, 2}});
    w.walkwayHeight = 6;
    w.beginWalkwayDrag(2, 5, false);
    w.walkwayEndX = 6;
    w.walkwayOrientation = 0;
    w.layoutWalkwayDrag();
    ASSERT_EQ(w.walkwayPlan.size(), 5u);
    // Three straight tiles between: the levels climb to 2 to meet the deck instead of rising to 6.
    EXPECT_EQ(w.walkwayPlan[2].corner, (Corners{1, 2, 2, 1}));
    EXPECT_EQ(w.walkwayPlan[3].corner, (Corners{2, 2, 2, 2}));
    // The standing deck is part of the plan with its own corners, but costs nothing: only the
    // ground start and the three tiles between are paid for.
    EXPECT_EQ(w.walkwayPlan[4].corner, (Corners{2, 2, 2, 2}));
    EXPECT_FALSE(w.walkwayPlan[4].onGround);
    EXPECT_EQ(w.pathDragCost(), 10 + 3 * 20);
}

TEST_F(WorldPaths, AGroundDragOverACliffBecomesABridge) {
    World& w = *world;
    setGround(4, 5, {2, 2, 2, 2});
    w.pathDragOn = true;
    w.addPathTrail(2, 5);
    w.addPathTrail(4, 5);
    w.bridgePathDrag();
    ASSERT_TRUE(w.bridgeOn);
    ASSERT_EQ(w.walkwayPlan.size(), 3u);
    // Both tiles before the cliff become ramps, from 0 to 1 and from 1 to 2, so the path meets the
    // cliff top level. That is two decks at 20 and one ground tile at 10.
    EXPECT_EQ(w.walkwayPlan[0].corner, (Corners{0, 1, 1, 0}));
    EXPECT_EQ(w.walkwayPlan[1].corner, (Corners{1, 2, 2, 1}));
    EXPECT_TRUE(w.walkwayPlan[2].onGround);
    for (const PathDragTile& p : w.pendingTiles)
        EXPECT_EQ(p.code, 0);
    EXPECT_EQ(w.pathDragCost(), 50);

    // Flat ground needs no bridge.
    setGround(4, 5, {0, 0, 0, 0});
    // The same trail is judged again on the changed ground, and the earlier bridge and its plan
    // have to go.
    w.bridgePathDrag();
    EXPECT_FALSE(w.bridgeOn);
    EXPECT_TRUE(w.walkwayPlan.empty());
}

TEST_F(WorldPaths, ABridgeStepOfTwoIsRefusedAndCostsNothing) {
    World& w = *world;
    setPathTile(w.pathTiles(), 3, 5, {"path", {0, 0, 0, 0}}); // fixes the levels on both its edges at 0
    setGround(4, 5, {2, 2, 2, 2});
    w.pathDragOn = true;
    w.addPathTrail(2, 5);
    w.addPathTrail(4, 5);
    w.bridgePathDrag();
    ASSERT_EQ(w.walkwayPlan.size(), 3u);
    // The deck ends at 0 and the cliff starts at 2, too much for one join. The refusal also goes
    // into the pending tile at the same index, as code 1.
    EXPECT_FALSE(w.walkwayPlan[2].allowed);
    EXPECT_EQ(w.pendingTiles[2].code, 1);
    EXPECT_TRUE(w.walkwayPlan[1].allowed);
    EXPECT_TRUE(w.walkwayPlan[0].onGround);
    EXPECT_EQ(w.pathDragCost(), 10); // the first tile on the ground alone: the deck exists, the step is refused
}

TEST_F(WorldPaths, EscapeEndsTheRunningDrag) {
    World& w = *world;
    w.pathDragOn = true;
    w.addPathTrail(2, 2);
    w.dragCost = 10;
    w.assignStaff = 4;
    // One call ends both the drag and the staff assignment, which leaves nothing for the second
    // call to cancel.
    EXPECT_TRUE(w.cancelAction());
    EXPECT_FALSE(w.pathDragOn);
    EXPECT_TRUE(w.pendingTiles.empty());
    EXPECT_EQ(w.dragCost, -1);
    EXPECT_EQ(w.assignStaff, -1);
    EXPECT_FALSE(w.cancelAction());
}

} // namespace
} // namespace kx1
