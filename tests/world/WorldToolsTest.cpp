/*
 * Checks the state behind the build tools: choosing a type and its preview, laying out and pricing
 * fences, deciding whether an object fits, and undoing the last press. The tests set the World's
 * fields and fill its footprint and characteristics caches themselves, so the sizes and traits
 * they rely on are in plain sight. In these cases objectFit answers 0 for a fit, 1 where the
 * ground, the water or the map's edge refuses, and 2 where a fence or another object is in the
 * way. Undo works on groups: pushUndo adds to the current one, or starts afresh when newUndoGroup
 * was set before it, and undo returns the sums of money by kind.
 */
#include "BuildToolsFixture.h"
#include "world/WorldUndo.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kx1 {
namespace {

using buildtest::BlankZoo;

class WorldTools : public BlankZoo {};

TEST_F(WorldTools, SelectingAnObjectRebuildsTheGhostOnlyForANewType) {
    World& w = *world;
    w.bulldozerOn = true;
    EXPECT_EQ(w.selectObject("scenery/building/hut.ai", 300, 2), 2);
    // ghost points at the World's own ghostObject and is null when nothing is chosen, so the
    // pointer tells whether there is a choice.
    ASSERT_EQ(w.ghost, &w.ghostObject);
    // The path is split at its slashes and at the dot: the part after the first slash is the
    // subtype, and the extension keeps its dot.
    EXPECT_EQ(std::tie(w.ghostObject.subtype, w.ghostObject.typeName, w.ghostObject.definitionExtension),
              std::make_tuple("building", "hut", ".ai"));
    EXPECT_FALSE(w.bulldozerOn);

    // Two markers tell the cases apart: a rebuilt ghost would lose the label, and a changed choice
    // drops the drag cost. The same choice keeps both, while a new price keeps the ghost but sets
    // the cost back to -1, since it was reckoned at the old price.
    w.ghostObject.label = "kept";
    w.dragCost = 7;
    EXPECT_EQ(w.selectObject("scenery/building/hut.ai", 300, 2), 2); // the same choice changes nothing
    EXPECT_EQ(w.dragCost, 7);
    EXPECT_EQ(w.selectObject("scenery/building/hut.ai", 250, 2), 2);
    EXPECT_EQ(w.objectPrice, 250);
    EXPECT_EQ(w.ghostObject.label, "kept");
    EXPECT_EQ(w.dragCost, -1);

    // Chosen again while its ghost stood on the map: the hover shows it again and 0 is answered.
    w.objectPending = true;
    // The repeated hover needs a pointer position, and the last one starts at -1.
    w.lastMouseX = w.lastMouseY = 10;
    EXPECT_EQ(w.selectObject("scenery/building/hut.ai", 250, 4), 0);

    w.selectObject("scenery/other", 5, 0); // a path lacking the second "/" keeps the default names
    EXPECT_EQ(w.ghostObject.typeName, "");
    w.selectObject("", 0, 0);
    EXPECT_EQ(w.ghost, nullptr);
}

TEST_F(WorldTools, AnimalAndStaffSelectorsKeepTheirPreviewWhenOnlyTheFacingChanges) {
    World& w = *world;
    w.selectAnimal(3, 1, 2);
    // Stands for a preview the hover has already built. Turning the animal keeps it, while
    // choosing the other sex drops it to -1, as it would show the wrong animal.
    w.animals.preview.type = 3;
    w.selectAnimal(3, 1, 6);
    EXPECT_EQ(w.animalFacing, 6);
    EXPECT_EQ(w.animals.preview.type, 3);
    w.selectAnimal(3, 0, 6);
    EXPECT_EQ(w.animals.preview.type, -1);
    EXPECT_EQ(w.animalSex, 0);

    w.bulldozerOn = true;
    w.selectStaff(2, 4);
    EXPECT_EQ(std::tie(w.staffType, w.staffFacing), std::make_tuple(2, 4));
    EXPECT_FALSE(w.bulldozerOn);
    // As with the animals, a preview of the same type survives a mere change of facing.
    w.staff.ghostType = 2;
    w.selectStaff(2, 0);
    EXPECT_EQ(w.staffFacing, 0);
    EXPECT_EQ(w.staff.ghostType, 2);
    // Put away, the hire tool leaves no preview standing on the map.
    w.selectStaff(-1, 0);
    EXPECT_EQ(w.staff.ghostType, -1);
}

TEST_F(WorldTools, FenceShapesCycleBothWays) {
    struct Case {
        int from, step, to;
    };
    // The four shapes wrap at both ends, also for steps longer than a full round: 1 - 6 = -5 comes
    // to 3, and 2 + 5 = 7 comes to 3. A bare % would give -1 for the first.
    for (const Case& c : {Case{0, -1, 3}, Case{3, 1, 0}, Case{1, -6, 3}, Case{2, 5, 3}}) {
        world->fenceShape = c.from;
        world->cycleFenceShape(c.step);
        EXPECT_EQ(world->fenceShape, c.to) << c.from << " by " << c.step;
    }
}

TEST_F(WorldTools, PricesAreAffordableUpToTheToolCash) {
    world->toolCash = 100;
    EXPECT_TRUE(world->canAfford(100));
    EXPECT_FALSE(world->canAfford(100.5));
    EXPECT_TRUE(world->canAfford(-40)); // a lowered wall gives money back
    // An empty purse is a real limit and not a sign for unlimited: only what costs nothing passes.
    world->toolCash = 0;
    EXPECT_TRUE(world->canAfford(0));
    EXPECT_FALSE(world->canAfford(1));
}

TEST_F(WorldTools, TheNearestEdgeFollowsTheTilesDiagonals) {
    struct Case {
        float x, y;
        Fences::Edge edge;
    };
    // An edge is {side, x, y}: side 0 is the west edge of tile (x, y) and side 1 its north edge.
    // The south edge of tile (5, 5) is thus {1, 5, 6} and its east edge {0, 6, 5}. In the exact
    // middle, where all four are equally near, the north edge wins.
    for (const Case& c : {Case{5.5f, 5.1f, {1, 5, 5}}, Case{5.5f, 5.9f, {1, 5, 6}}, Case{5.1f, 5.5f, {0, 5, 5}},
                          Case{5.9f, 5.5f, {0, 6, 5}}, Case{5.5f, 5.5f, {1, 5, 5}},
                          Case{4.999f, 5.5f, {0, 5, 5}}}) { // rounded to 5.0 first: the west edge of tile 5
        Fences::Edge e = world->nearestEdge(c.x, c.y);
        EXPECT_TRUE(e == c.edge) << c.x << "," << c.y << " gave " << int(e.side) << " " << e.x << "," << e.y;
    }
    // The point is given in 64ths of a tile, and the answers count eighths of a turn: 0 north, 2
    // east, 4 south, 6 west.
    EXPECT_EQ(World::tileTriangle(32, 0), 0);
    EXPECT_EQ(World::tileTriangle(63, 32), 2);
    EXPECT_EQ(World::tileTriangle(32, 63), 4);
    EXPECT_EQ(World::tileTriangle(0, 32), 6);
}

TEST_F(WorldTools, TheTankRimIsPickedOnTheTanksGroundPlane) {
    World& w = *world;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            w.map.tile(x, y)->corner = {4, 4, 4, 4};
    // The whole map now lies flat at height 4. With no tank under the pointer the pick is the
    // plain ground point.
    World::ScreenPoint p = w.worldToScreen(6.5f, 6.5f, 4);
    float x = 0, y = 0;
    ASSERT_TRUE(w.screenToTankRim(p.x, p.y, x, y));
    EXPECT_NEAR(x, 6.5f, 0.2f);
    EXPECT_NEAR(y, 6.5f, 0.2f);

    Fences::Exhibit& tank = exhibit(5, 5, 8, 8, true);
    tank.groundHeight = 0; // the pointer meets the lower plane farther along the view
    // The grid holds one tank id for each of the 16 x 16 tiles, row by row, with -1 for none. Tile
    // (5, 6) is at 6 * 16 + 5 = 101.
    w.tankGrid.assign(256, -1);
    for (int ty = 5; ty <= 8; ++ty)
        for (int tx = 5; tx <= 8; ++tx)
            w.tankGrid[size_t(ty * 16 + tx)] = tank.id;
    ASSERT_TRUE(w.screenToTankRim(p.x, p.y, x, y));
    // The same pixel on a plane 4 lower must land more than a tile away in all, far beyond the 0.2
    // that rounding may cost.
    EXPECT_GT(std::abs(x - 6.5f) + std::abs(y - 6.5f), 1.0f);
}

TEST_F(WorldTools, FenceDragsLayTheirShapeOnce) {
    World& w = *world;
    w.selectFence(0);
    w.fenceAnchor = {2, 2};
    w.fenceShape = 0;
    w.layoutFenceDrag(4, 4);
    std::vector<Fences::Edge> bend;
    for (const auto& p : w.fenceDragPieces)
        bend.push_back(p.edge);
    // The anchor and the target are tile corners. From (2, 2) to (4, 4) the run goes two edges
    // along x on line y = 2, then two along y on line x = 4.
    EXPECT_EQ(bend, (std::vector<Fences::Edge>{{1, 2, 2}, {1, 3, 2}, {0, 4, 2}, {0, 4, 3}}));
    w.fenceTurn = 1; // the same shape turned: along y first
    w.layoutFenceDrag(4, 4);
    EXPECT_TRUE(w.fenceDragPieces.front().edge == (Fences::Edge{0, 2, 2}));

    w.fenceShape = 3;
    w.layoutFenceDrag(4, 3);
    // Shape 3 closes a rectangle, here 2 wide and 1 high: 2 * (2 + 1) = 6 pieces at 30 each make
    // 180.
    EXPECT_EQ(w.fenceDragPieces.size(), 6u);
    EXPECT_EQ(w.fenceDragCost(), 180);
    w.fences.previewType = 0;
    w.fences.place({1, 2, 2}, 0, 1, w.map); // a sound piece of the same type costs nothing
    // The piece just placed lies on the rectangle's north side, so five of the six are still to be
    // paid: 5 * 30 = 150.
    EXPECT_EQ(w.fenceDragCost(), 150);

    w.fenceShape = 2; // straight keeps the longer axis
    w.layoutFenceDrag(3, 6);
    // From (2, 2) to (3, 6) the drag covers 1 along x and 4 along y, so four side 0 pieces remain
    // and the x offset is dropped.
    EXPECT_EQ(w.fenceDragPieces.size(), 4u);
    EXPECT_EQ(w.fenceDragPieces.back().edge.side, 0);
}

TEST_F(WorldTools, FootprintsCoverTheTilesTheyOverlap) {
    World& w = *world;
    // Footprints are counted in half tiles: {4, 2} is two tiles by one. An entry of {0, 0} still
    // takes up room, as the cases below show: at x = 10.0 it is stopped by the fence just as the
    // half-tile type is.
    w.footprintCache["s/narrow"] = {1, 1};
    w.footprintCache["s/long"] = {4, 2};
    w.footprintCache["s/square"] = {4, 4};
    w.footprintCache["s/none"] = {0, 0};
    w.fences.pieces[{0, 10, 3}] = Fences::Piece{}; // between columns 9 and 10
    struct Case {
        const char* type;
        double x, y;
        int facing, fit;
    };
    // The half-tile type at x = 10.0 spans 9.75 to 10.25 and so has the fence inside it; at x =
    // 0.2 it starts at -0.05, off the map. Facings 2 and 6 swap the sides of the long type: at
    // (0.5, 1.0) it then spans 0 to 1 by 0 to 2 and fits, while facing 0 would start at x = -0.5.
    // At y = 15.9 its far end is 16.9, past the map's 16.
    for (const Case& c :
         {Case{"s/narrow", 10.5, 3.5, 0, 0}, Case{"s/narrow", 10.0, 3.5, 0, 2}, Case{"s/none", 10.0, 3.5, 0, 2},
          Case{"s/none", 0.25, 0.25, 0, 0}, Case{"s/narrow", 0.2, 0.5, 0, 1}, Case{"s/long", 0.5, 1.0, 2, 0},
          Case{"s/long", 0.5, 1.0, 0, 1}, Case{"s/long", 0.5, 1.0, 6, 0}, Case{"s/long", 0.5, 15.9, 2, 1}})
        EXPECT_EQ(w.objectFit(c.type, c.x, c.y, c.facing), c.fit) << c.type << " at " << c.x << "," << c.y;
}

TEST_F(WorldTools, FencesInsideTheFootprintBlockAndThoseOnItsOutlineDoNot) {
    World& w = *world;
    w.footprintCache["s/square"] = {4, 4}; // 2 x 2 tiles: columns and rows 4 and 5 at (5, 5)
    struct Case {
        Fences::Edge edge;
        int fit;
    };
    // The square spans 4 to 6 on both axes. The first four edges lie on its west, east, north and
    // south outline; the last two lie on the inner lines x = 5 and y = 5.
    for (const Case& c : {Case{{0, 4, 4}, 0}, Case{{0, 6, 5}, 0}, Case{{1, 4, 4}, 0}, Case{{1, 5, 6}, 0},
                          Case{{0, 5, 4}, 2}, Case{{1, 4, 5}, 2}}) {
        // Each case stands alone with a single fence, so an earlier blocking piece cannot decide a
        // later one.
        w.fences.pieces.clear();
        w.fences.pieces[c.edge] = Fences::Piece{};
        EXPECT_EQ(w.objectFit("s/square", 5.0, 5.0, 0), c.fit)
            << int(c.edge.side) << " " << c.edge.x << "," << c.edge.y;
    }
}

TEST_F(WorldTools, ObjectsExactlyOneTileApartDoNotOverlap) {
    World& w = *world;
    w.footprintCache["scenery/other/rock.ai"] = {2, 2};
    PlacedObjects::Object rock;
    // Subtype and name spell the cached path, so the standing rock has the same one-tile size as
    // the one being tried.
    rock.subtype = "other";
    rock.typeName = "rock";
    rock.x = rock.y = 5.5f;
    w.objects.objects.push_back(rock);
    // The rock covers 5 to 6 and the new one 6 to 7: a shared border is no overlap. At 6.45 the
    // new one starts at 5.95 and cuts in by 0.05.
    EXPECT_EQ(w.objectFit("scenery/other/rock.ai", 6.5, 5.5, 0), 0);
    EXPECT_EQ(w.objectFit("scenery/other/rock.ai", 6.45, 5.5, 0), 2);
    EXPECT_EQ(w.objectFit("scenery/other/rock.ai", 5.5, 6.5, 0), 0);
}

TEST_F(WorldTools, GroundWaterAndTanksRefuseWithTheirReasons) {
    World& w = *world;
    // Puts a made-up type into both caches. Its footprint of one whole tile means that a centre at
    // n + 0.5 touches tile n alone.
    auto type = [&w](const char* name, auto set) {
        World::Characteristics c;
        set(c);
        w.characteristicsCache[name] = c;
        w.footprintCache[name] = {2, 2};
    };
    type("plain", [](World::Characteristics&) {});
    type("fish", [](World::Characteristics& c) { c.conlyswims = true; });
    type("duck", [](World::Characteristics& c) { c.cswims = true; });
    type("buoy", [](World::Characteristics& c) {
        c.csurface = true;
        c.cdepth = 3;
    });
    type("kelp", [](World::Characteristics& c) { // grows only under water
        c.cunderwater = true;
        c.conlyswims = true;
    });
    // This tile refuses a type that cannot swim and takes those that can.
    w.map.tile(1, 1)->terrain = 9;
    // Takes tile (2, 2) out of the zoo's inside. The grid counts only once allInside is off.
    w.fences.insideGrid[2 * 16 + 2] = 0;
    w.fences.allInside = false;
    Fences::Exhibit& tank = exhibit(8, 8, 11, 11, true);
    tank.filled = true;
    tank.fillLevel = 1;
    tank.wallHeight = 4; // water up to one step below the wall top: 6 half steps, halved to 3

    struct Case {
        const char* type;
        double x, y;
        int fit, message;
    };
    // The message tells the refusals apart: 10564 for a type that needs water on dry land, 10559
    // for a land type in a filled tank. A refusal by the terrain or by the zoo's bounds leaves 0.
    for (const Case& c :
         {Case{"plain", 1.5, 1.5, 1, 0}, Case{"duck", 1.5, 1.5, 0, 0}, Case{"fish", 1.5, 1.5, 0, 0},
          Case{"fish", 4.5, 4.5, 1, 10564}, Case{"plain", 2.5, 2.5, 1, 0}, Case{"plain", 9.5, 9.5, 1, 10559},
          Case{"buoy", 9.5, 9.5, 0, 0}, Case{"kelp", 4.5, 4.5, 1, 10564}, Case{"kelp", 9.5, 9.5, 0, 0}}) {
        EXPECT_EQ(w.objectFit(c.type, c.x, c.y, 0), c.fit) << c.type << " at " << c.x;
        // The cases share one World, so a 0 after a 10564 also shows that each call clears the
        // message of the one before.
        EXPECT_EQ(w.fitMessage, c.message) << c.type << " at " << c.x;
    }
    // The depth is the tank's water depth, not the wall height times the fill level.
    Fences::Exhibit& t = w.fences.exhibits.back();
    t.wallHeight = 3; // 4 half steps: 2 is below the depth of 3
    EXPECT_EQ(w.objectFit("buoy", 9.5, 9.5, 0), 1);
    EXPECT_EQ(w.fitMessage, 10560);
    // The wall alone would now give a depth of 7, enough for the buoy, so the refusal proves that
    // the set surface was used.
    t.wallHeight = 8;
    t.waterSurface = float(t.floorHeight) + 2.5f; // a surface that is set wins: 5 half steps, still 2 when halved
    EXPECT_EQ(w.objectFit("buoy", 9.5, 9.5, 0), 1);
    EXPECT_EQ(w.fitMessage, 10560);
    // A drained tank's floor is dry land to a type that only swims.
    t.fillLevel = 0;
    // filled is still true here; the fill level of 0 is what makes the tank dry.
    EXPECT_EQ(w.objectFit("kelp", 9.5, 9.5, 0), 1);
    EXPECT_EQ(w.fitMessage, 10564);
}

TEST_F(WorldTools, TypeIntegersAreCachedPerKey) {
    // Both answers equal the fallback passed as third argument. They are cached all the same, one
    // entry for each key, though the type is the same.
    EXPECT_EQ(world->typeInteger("scenery/other/rock.ai", "crubbleable", 1), 1);
    EXPECT_EQ(world->typeInteger("scenery/other/rock.ai", "cforcessceneryrubble", 0), 0);
    EXPECT_EQ(world->typeIntegerCache.size(), 2u);
}

// --- Undo ---

PlacedObjects::Object object(int id) {
    PlacedObjects::Object o;
    o.id = id;
    o.subtype = "other";
    o.typeName = "rock";
    return o;
}

// The caller fills in what the kind needs besides the money, such as an id, an edge or a path
// name.
World::UndoStep step(int kind, float money) {
    World::UndoStep s;
    s.kind = kind;
    s.money = money;
    return s;
}

TEST_F(WorldTools, UndoTakesBackOnlyTheLastPressAndRelease) {
    World& w = *world;
    for (int id : {1, 2}) {
        w.objects.objects.push_back(object(id));
        // The flag makes the next push drop the earlier group, so the first object can no longer
        // be undone.
        w.newUndoGroup = true; // each press opens a group
        World::UndoStep s = step(World::ObjectPlaced, 100.0f * float(id));
        s.id = id;
        w.pushUndo(s);
    }
    // Raising the flag does not empty the group by itself; only a push does. The undo below still
    // finds the second object and its 200.
    w.newUndoGroup = true; // a press that recorded nothing replaces nothing
    World::UndoTotals t = w.undo();
    EXPECT_EQ(t.built, 200);
    ASSERT_EQ(w.objects.objects.size(), 1u);
    EXPECT_EQ(w.objects.objects[0].id, 1);
    EXPECT_TRUE(w.undoSteps.empty());
    EXPECT_EQ(w.undo().built, 0); // a second undo does nothing
}

TEST_F(WorldTools, UndoSkipsStepsWhoseSubjectIsGone) {
    World& w = *world;
    World::UndoStep placed = step(World::ObjectPlaced, 100);
    placed.id = 99;
    w.pushUndo(placed);
    World::UndoStep adopted = step(World::AnimalAdopted, 500);
    adopted.id = 4;
    w.pushUndo(adopted);
    World::UndoStep hired = step(World::StaffHired, 200);
    hired.id = 3;
    w.pushUndo(hired);
    World::UndoTotals t = w.undo();
    // None of the three ids exists, so no money may move: otherwise the player would be repaid for
    // something still spent or long since sold.
    EXPECT_EQ(std::tie(t.built, t.animals, t.staff, t.refundsTaken), std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(WorldTools, AFenceDragOfSixPiecesIsOneGroup) {
    World& w = *world;
    w.fences.previewType = 0;
    // The flag is raised once, before the drag. The first push has to lower it; if it stayed up,
    // each piece would replace the one before and the undo would give 30 instead of 6 * 30 = 180.
    w.newUndoGroup = true;
    for (int x = 2; x < 8; ++x) {
        Fences::Edge e{1, x, 4};
        w.fences.place(e, 0, 1, w.map);
        World::UndoStep s = step(World::FenceLaid, 30);
        s.edge = e;
        w.pushUndo(s);
    }
    ASSERT_EQ(w.fences.pieces.size(), 6u);
    EXPECT_EQ(w.undo().built, 180);
    EXPECT_TRUE(w.fences.pieces.empty());
}

TEST_F(WorldTools, UndoingARetypeGivesBackTheOldTypeAndLife) {
    World& w = *world;
    const Fences::Edge e{0, 5, 5};
    w.fences.previewType = 0;
    w.fences.place(e, 0, 1, w.map);
    w.fences.setLife(e, 4);
    World::UndoStep s = step(World::FenceLaid, 50);
    s.edge = e;
    // The old type and life travel in the step because the retyped piece no longer knows them. A
    // step without an old type, as in the drag above, takes the piece away instead.
    s.oldFenceType = 0;
    s.oldLife = 4;
    setFencePieceType(w.fences, e, 1);
    ASSERT_EQ(w.fences.at(e)->type, 1);
    // The new type brings its own life of 20, so the 4 found after the undo can only come from the
    // step.
    EXPECT_EQ(w.fences.at(e)->life, 20);
    w.pushUndo(s);
    EXPECT_EQ(w.undo().built, 50);
    EXPECT_EQ(w.fences.at(e)->type, 0);
    EXPECT_EQ(w.fences.at(e)->life, 4);

    setFencePieceType(w.fences, e, 7);         // no such type
    setFencePieceType(w.fences, {0, 9, 9}, 1); // no piece there
    EXPECT_EQ(w.fences.at(e)->type, 0);
    EXPECT_EQ(w.fences.pieces.size(), 1u);
}

TEST_F(WorldTools, UndoingRemovalsTakesTheRefundsBack) {
    World& w = *world;
    World::UndoStep removed = step(World::ObjectRemoved, 80);
    // The step holds the whole object, as nothing is left on the map to rebuild it from; id and
    // position must come back unchanged.
    removed.object = object(12);
    removed.object.x = 3.5f;
    w.pushUndo(removed);
    World::UndoStep path = step(World::PathRemoved, 8);
    path.x = path.y = 6;
    path.pathName = "path";
    w.pushUndo(path);
    World::UndoStep fence = step(World::FenceRemoved, 24);
    fence.edge = {1, 3, 3};
    fence.oldFenceType = 0;
    w.pushUndo(fence);

    // Refunds count as negative money: 80 + 8 + 24 = 112 is taken back from the player.
    EXPECT_EQ(w.undo().refundsTaken, -112);
    ASSERT_EQ(w.objects.objects.size(), 1u);
    EXPECT_EQ(w.objects.objects[0].id, 12);
    EXPECT_EQ(w.objects.objects[0].x, 3.5f);
    EXPECT_EQ(w.pathNameAt(6, 6), "path");
    ASSERT_NE(w.fences.at({1, 3, 3}), nullptr);
    EXPECT_EQ(w.fences.at({1, 3, 3})->type, 0);
}

TEST_F(WorldTools, PickingUpOrRemovingAMissingAnimalDoesNothing) {
    // An id may outlast its animal, so both calls must put up with one that is gone; -1 means the
    // hand is empty.
    world->pickUpAnimal(42);
    EXPECT_EQ(world->animals.held, -1);
    world->removeAnimal(42);
    EXPECT_TRUE(world->animals.members.empty());
}

TEST_F(WorldTools, TheHandTakesAStaffMemberWhereItStands) {
    Staff::Member m;
    m.id = 7;
    m.x = 4.5f;
    m.y = 5.5f;
    world->staff.members.push_back(m);
    world->assignStaff = 3;
    world->pickUpStaff(7);
    EXPECT_EQ(world->staff.heldId, 7);
    // Taking someone up also ends an assignment in progress, here set to 3 beforehand.
    EXPECT_EQ(world->assignStaff, -1);
    // Picking up alone moves nobody: the member keeps its place while it is held.
    EXPECT_EQ(world->staff.members[0].x, 4.5f);
    EXPECT_EQ(world->staff.members[0].y, 5.5f);
}

} // namespace
} // namespace kx1
