// Tanks and their water on an 8 x 8 map: the floor sunk and the ground put back, fills, drains, limits and
// prices, the water's step-by-step rise, purity and ripples; then water filters and the show portal between
// two tanks.

#include "../assets/AnimationFixtures.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kx1 {
namespace {

using Edge = Fences::Edge;

// Indices into the fence types, in the order the TankZoo constructor lists them. A type pushed on
// later gets index 3.
enum : int { TankPlain, TankGlass, TankShowGlass };

FenceType fenceType(const std::string& name, int price) {
    FenceType t;
    t.name = t.key = name;
    t.price = price;
    return t;
}

// A small world with its fences, kept apart from gtest so that a test can build further ones of
// its own beside the fixture. Laying a ring of fence and calling update turns it into an exhibit;
// run then lets game time pass. The fences hold a pointer to the map member, so a copy would still
// point at the first object's map.
struct TankZoo {
    explicit TankZoo(int size = 8) : size(size) {
        map.makeBlank(size, size, 0);
        FenceType glass = fenceType("glass", 100);
        glass.tankWall = glass.indestructible = true;
        FenceType show = fenceType("showglass", 200);
        show.tankWall = show.showFence = show.indestructible = true;
        f.types = {fenceType("wood", 50), glass, show};
        f.width = f.height = size;
        f.insideGrid.assign(size_t(size * size), 1);
        f.reservedGrid.assign(size_t(size * size), 0);
        f.map = &map;
        f.worldPaused = false;
        // A global switch that one test turns off. It is set here and again in the destructor, so
        // no test inherits another's choice.
        ExtraFlags::tankgroundback = true;
    }
    ~TankZoo() { ExtraFlags::tankgroundback = true; }

    // An edge is {1, x, y} for the side of a tile along x and {0, x, y} for the side along y. The
    // far sides lie at x1 + 1 and y1 + 1, so the ring 2, 2 to 3, 3 has 8 edges, with {1, 2, 4} and
    // {0, 4, 2} among the far ones.
    void ring(int x0, int y0, int x1, int y1, int type) {
        for (int x = x0; x <= x1; ++x) {
            f.place({1, x, y0}, type, 1, map);
            f.place({1, x, y1 + 1}, type, 1, map);
        }
        for (int y = y0; y <= y1; ++y) {
            f.place({0, x0, y}, type, 1, map);
            f.place({0, x1 + 1, y}, type, 1, map);
        }
    }
    // The exhibits of the rings laid so far, named and enclosed; the new ids.
    std::vector<int> update() {
        std::vector<int> ids;
        f.updateExhibits(ids, map, 1, 0, 1, false);
        for (int id : ids)
            f.finishExhibit(id, "E", map);
        return ids;
    }
    // Expects exactly one new exhibit from the ring. Having none fails the test without stopping
    // it and gives -1, which e() must not be handed.
    int tank(int x0, int y0, int x1, int y1, int type = TankGlass) {
        ring(x0, y0, x1, y1, type);
        std::vector<int> ids = update();
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? -1 : ids[0];
    }
    // The id must belong to a living exhibit, because the pointer is followed unchecked.
    Fences::Exhibit& e(int id) { return *f.exhibit(id); }
    // Runs the fence step for a span of game time in steps of `step` seconds.
    void run(float seconds, float step = 0.001f) {
        // Rounding keeps the number of steps exact: 0.267 s in steps of 0.001 s is 267 updates,
        // even if the float division comes out a hair below and would be cut to 266.
        for (int i = 0, n = int(std::lround(seconds / step)); i < n; ++i)
            f.update(step);
    }

    int size;
    WorldMap map;
    Fences f;
};

struct Tanks : ::testing::Test, TankZoo {};

TEST_F(Tanks, ANewTankSinksItsFloorClearsPathsAndStartsFilling) {
    // The ground, the path and the odd terrain must be there before the ring is laid, since
    // sinking the floor reads and replaces them.
    map.makeBlank(8, 8, 5);
    map.setPath(2, 3, "stone");
    map.rows[2][2].terrain = 4;
    testkit::LogCapture log;
    const int id = tank(2, 2, 3, 3);
    const Fences::Exhibit& t = e(id);
    EXPECT_TRUE(t.isTank);
    EXPECT_EQ(t.groundHeight, 5);
    EXPECT_EQ(t.floorHeight, 1);
    EXPECT_TRUE(log.contains("[Fences] tank " + std::to_string(id) + ": 4 tiles sunk from 5 to 1"));
    for (const auto& [x, y] : t.tiles) {
        EXPECT_EQ(map.tile(x, y)->corner, (std::array<int32_t, 4>{1, 1, 1, 1}));
        EXPECT_EQ(map.tile(x, y)->terrain, 2); // sand
    }
    EXPECT_LT(map.pathAt(2, 3), 0);
    // The copy was taken before the floor turned to sand, so it still has the old terrain.
    EXPECT_EQ(t.savedTiles.at({2, 2}).terrain, 4);
    // The flag says that the tank is to hold water; the level starts at 0 and climbs only as
    // updates run.
    EXPECT_TRUE(t.filled);
    EXPECT_EQ(t.fillLevel, 0);
    EXPECT_EQ(t.wallHeight, 5);
    for (const Edge& edge : f.boundary(t))
        EXPECT_EQ(f.at(edge)->tank, id);
}

// Glass tanks are sunk 4 and show tanks 8, within -12 to 12. From ground 5 that gives 1 and -3;
// from ground 20 the 16 is cut to 12, and from -10 the -14 is held at -12.
TEST_F(Tanks, FloorDepthByKindAndItsLimits) {
    struct Case {
        int ground;
        int type;
        int floor;
    } cases[] = {{5, TankGlass, 1}, {5, TankShowGlass, -3}, {20, TankGlass, 12}, {-10, TankGlass, -12}};
    for (const Case& c : cases) {
        TankZoo fresh;
        fresh.map.makeBlank(8, 8, c.ground);
        const int id = fresh.tank(2, 2, 4, 4, c.type);
        EXPECT_EQ(fresh.e(id).floorHeight, c.floor) << c.ground << " " << c.type;
        EXPECT_EQ(fresh.e(id).isShowTank, c.type == TankShowGlass);
        if (c.type == TankShowGlass) {
            EXPECT_EQ(fresh.map.tile(3, 3)->terrain, 17); // gunnite
        }
    }
}

// The blocker is set before the ring is laid, so the new tank finds it and stays empty. Only the
// refused call to fill adds to the refusals, hence a single entry.
TEST_F(Tanks, ABlockerKeepsTheTankEmptyAndRefusesAFillWithItsReason) {
    f.tankBlocker = [](int) { return std::string("Rock"); };
    const int id = tank(2, 2, 3, 3);
    EXPECT_FALSE(e(id).filled);
    // Salt is set first so that the refused fresh-water fill can be seen to leave the kind of
    // water alone.
    e(id).salt = true;
    std::string reason;
    EXPECT_FALSE(f.fillTank(id, false, &reason));
    EXPECT_EQ(reason, "Rock");
    EXPECT_TRUE(e(id).salt);
    EXPECT_FALSE(e(id).filled);
    EXPECT_EQ(f.refusals, std::vector<std::string>{"Rock"});

    f.tankBlocker = nullptr;
    EXPECT_TRUE(f.fillTank(id, false));
    EXPECT_FALSE(e(id).salt);
    EXPECT_TRUE(e(id).filled);
}

// A fill is refused for an exhibit whose floor was not lowered and for an unknown id. A lowered
// floor is enough: the fill itself then makes the exhibit a tank.
TEST_F(Tanks, FillNeedsASunkFloorAndGivesWallsOfFive) {
    Fences::Exhibit plain;
    plain.id = 40;
    f.exhibits.push_back(plain);
    EXPECT_FALSE(f.fillTank(40, true));
    EXPECT_FALSE(f.fillTank(99, true));
    f.exhibits.back().floorHeight = -2; // dug out, not yet a tank
    f.worldPaused = true;
    EXPECT_TRUE(f.fillTank(40, true));
    EXPECT_TRUE(f.exhibit(40)->isTank);
    EXPECT_EQ(f.exhibit(40)->wallHeight, 5);
    EXPECT_EQ(f.exhibit(40)->fillLevel, 1); // paused: full at once
}

TEST_F(Tanks, TakingATankAwayPutsTheGroundBackExactlyOrLeavesTheHole) {
    for (bool back : {true, false}) {
        TankZoo t;
        // This has to follow the making of the zoo, whose constructor sets the switch to true.
        ExtraFlags::tankgroundback = back;
        t.map.makeBlank(8, 8, 3);
        // One raised vertex makes the ground uneven, so putting the tiles back flat would not pass
        // for putting them back exactly.
        t.map.raiseVertex(3, 3, 2);
        const WorldMap before = t.map;
        const int id = t.tank(2, 2, 3, 3);
        t.e(id).savedTiles.erase({3, 3}); // a tile without its copy comes back flat as grass
        const int ground = t.e(id).groundHeight;
        t.f.remove({1, 2, 2}, t.map, true);
        t.update();
        for (int x = 2; x <= 3; ++x)
            for (int y = 2; y <= 3; ++y) {
                const WorldMap::Tile& now = *t.map.tile(x, y);
                // With the switch off the tiles keep their sand and lie level with each other, as
                // the tank floor left them.
                if (!back) {
                    EXPECT_EQ(now.terrain, 2);
                    EXPECT_EQ(now.height, t.map.tile(2, 2)->height);
                } else if (x == 3 && y == 3) {
                    EXPECT_EQ(now.corner, (std::array<int32_t, 4>{ground, ground, ground, ground}));
                    EXPECT_EQ(now.terrain, 0);
                } else {
                    EXPECT_EQ(now.corner, before.tile(x, y)->corner) << x << "," << y;
                    EXPECT_EQ(now.terrain, before.tile(x, y)->terrain);
                }
            }
        EXPECT_LT(t.map.tile(2, 2)->height, back ? 4 : 0);
    }
}

// No update runs while the wall is missing, so the exhibit is not looked at with a gap in its
// ring. One of 8 pieces is gone in between, and the new one must belong to the same tank.
TEST_F(Tanks, AWallTakenAndLaidAgainWithoutItsNeighboursKeepsTheTank) {
    const int id = tank(2, 2, 3, 3);
    // A copy, because the piece is about to leave the fences and its type is needed to lay it
    // again.
    const Fences::Piece piece = *f.at({1, 2, 2});
    f.remove({1, 2, 2}, map, false);
    EXPECT_TRUE(e(id).isTank);
    EXPECT_EQ(f.pieces.size(), 7u);
    f.previewType = piece.type; // the fence tool's type
    f.place({1, 2, 2}, piece.type, 2, map);
    update();
    ASSERT_TRUE(f.exhibit(id));
    EXPECT_TRUE(e(id).isTank);
    EXPECT_EQ(f.at({1, 2, 2})->tank, id);
    EXPECT_TRUE(f.removedTanks.empty());
}

// Water costs tiles times wall height, half as much again for salt: 10 x 5 is 50 and 75. A wall
// step costs a fifth of each piece's price, 14 x 20 = 280, and a step's water of 15 is added once
// a salt tank is filled.
TEST_F(Tanks, PricesOfFillsAndWalls) {
    const int id = tank(1, 1, 5, 2); // 10 tiles, 14 glass pieces at 100
    e(id).wallHeight = 5;
    EXPECT_EQ(f.fillCost(id, false), 50);
    EXPECT_EQ(f.fillCost(id, true), 75);
    EXPECT_EQ(f.baseStepCost(id), 80);
    e(id).filled = false;
    EXPECT_DOUBLE_EQ(f.wallValue(id), 14 * 20.0);
    // Only steps above 5 are charged, so going from 3 to 6 pays for one and going back returns
    // one.
    EXPECT_DOUBLE_EQ(f.wallCost(id, 3, 6), 14 * 20.0);
    EXPECT_DOUBLE_EQ(f.wallCost(id, 6, 3), -14 * 20.0);
    e(id).filled = true;
    e(id).salt = true;
    EXPECT_DOUBLE_EQ(f.wallCost(id, 5, 7), 2 * (14 * 20.0 + 15));
    // For a show tank the free height is 9 instead of 5: 9 to 12 pays for three steps, 3 to 9 for
    // none.
    e(id).isShowTank = true;
    EXPECT_DOUBLE_EQ(f.wallCost(id, 9, 12), 3 * (14 * 20.0 + 15));
    EXPECT_DOUBLE_EQ(f.wallCost(id, 3, 9), 0);

    Fences::Exhibit small;
    small.id = 50;
    small.wallHeight = 3;
    // The water price needs only tiles and a height, no walls: 7 x 3 x 1.5 = 31.5, rounded to 32.
    for (int i = 0; i < 7; ++i)
        small.tiles.insert({7, i});
    f.exhibits.push_back(small);
    EXPECT_EQ(f.fillCost(50, true), 32); // lround(31.5)
    EXPECT_EQ(f.fillCost(99, true), 0);
    EXPECT_EQ(f.wallCost(99, 1, 9), 0);
}

TEST_F(Tanks, FloorAndWallLimits) {
    const int id = tank(2, 2, 3, 3);
    int content = 0;
    // Captures content by reference, so each later assignment changes what the fences are told.
    f.tankContentHeight = [&](int) { return content; };
    // The walls must stand one step above the tallest content and never below 2: content 0 gives
    // 2, content 6 gives 7. The upper limit is 20, so walls of 5 may change by -3 to 15.
    EXPECT_EQ(f.minWallHeight(id), 2);
    content = 6;
    EXPECT_EQ(f.minWallHeight(id), 7);
    EXPECT_FALSE(f.canAdjustTankWalls(id, 0)); // walls of 5 under a content of 6
    content = 0;
    EXPECT_TRUE(f.canAdjustTankWalls(id, 0));
    EXPECT_TRUE(f.canAdjustTankWalls(id, 15));
    EXPECT_FALSE(f.canAdjustTankWalls(id, 16));
    EXPECT_TRUE(f.canAdjustTankWalls(id, -3));
    EXPECT_FALSE(f.canAdjustTankWalls(id, -4));

    // The water keeps its height when the walls rise, and is cut when they fall.
    e(id).fillLevel = 1; // 4 steps
    f.adjustTankWalls(id, 3);
    EXPECT_EQ(e(id).wallHeight, 8);
    EXPECT_EQ(Fences::heldSteps(e(id)), 4);
    // Water reaches one step below the wall top. Walls of 8 lowered to 3 have room for 2 steps, so
    // the 4 held are cut to 2.
    f.adjustTankWalls(id, -5);
    EXPECT_EQ(e(id).wallHeight, 3);
    EXPECT_EQ(Fences::heldSteps(e(id)), 2);
    // A change beyond the limits is dropped whole rather than cut down to fit.
    f.adjustTankWalls(id, 30);
    EXPECT_EQ(e(id).wallHeight, 3);

    const int floor = e(id).floorHeight; // -4
    // The limits hold for the resulting floor, -12 to 12, so from -4 a rise of 16 is allowed,
    // while a rise of 17 or a fall of 9 is not.
    EXPECT_TRUE(f.canAdjustTankFloor(id, 12 - floor));
    EXPECT_FALSE(f.canAdjustTankFloor(id, 13 - floor));
    EXPECT_FALSE(f.canAdjustTankFloor(id, -12 - floor - 1));
    f.adjustTankFloor(id, 2);
    EXPECT_EQ(e(id).floorHeight, floor + 2);
    EXPECT_EQ(map.tile(3, 3)->corner[2], floor + 2);
    EXPECT_EQ(map.tile(3, 3)->terrain, 2);
    EXPECT_FALSE(f.canAdjustTankFloor(99, 0));
}

// The answer is 0 for a tank that may be drained, 2 for an occupied one without a gate and 1 for
// an occupied one with a gate. Either the callback or an animal count makes it occupied; an
// unknown tank gives 0.
TEST_F(Tanks, DrainableByAnimalsAndGates) {
    const int id = tank(2, 2, 3, 3);
    // Cleared on every piece, so that the gate set further down is the only one.
    for (auto& [edge, piece] : f.pieces)
        piece.isGate = false;
    EXPECT_EQ(f.drainable(id), 0);
    bool occupied = true;
    f.tankOccupied = [&](int) { return occupied; };
    EXPECT_EQ(f.drainable(id), 2);
    f.at({1, 2, 2})->isGate = true;
    EXPECT_EQ(f.drainable(id), 1);
    occupied = false;
    e(id).animalCount = 1;
    EXPECT_EQ(f.drainable(id), 1);
    EXPECT_EQ(f.drainable(99), 0);
    EXPECT_EQ(f.tankOf({1, 2, 2}), id);
    EXPECT_EQ(f.tankOf({1, 6, 6}), -1);
}

TEST_F(Tanks, WaterRisesAStepPer67MsAndDrainsStepByStep) {
    const int id = tank(2, 2, 3, 3); // walls 5: 4 steps
    Fences::Exhibit& t = e(id);
    // Three steps take 201 ms and the fourth is due at 268 ms, so at 267 ms it is still one
    // millisecond away.
    run(0.267f);
    EXPECT_EQ(Fences::heldSteps(t), 3);
    run(0.001f);
    EXPECT_EQ(t.fillLevel, 1); // 4 steps in 268 ms
    // The drawn surface follows a step behind at the same rate.
    EXPECT_NEAR(t.waterSurface, float(t.floorHeight) + 3, 0.02f);
    run(0.067f);
    EXPECT_NEAR(t.waterSurface, float(t.floorHeight) + 4, 0.001f);
    // The depth is counted in half steps of the wall: 4 steps of water give 8.
    EXPECT_EQ(Fences::waterDepth(t), 8);

    f.drainTank(id);
    run(0.067f);
    EXPECT_EQ(Fences::heldSteps(t), 3);
    EXPECT_FLOAT_EQ(t.waterSurface, float(t.floorHeight) + 3); // the drawn surface falls at once
    run(0.3f);
    EXPECT_EQ(t.fillLevel, 0);
    EXPECT_EQ(t.purity, 100);

    // While the game is paused no steps would come, so filling and draining take effect at once.
    f.worldPaused = true;
    EXPECT_TRUE(f.fillTank(id, true));
    EXPECT_EQ(t.fillLevel, 1);
    f.drainTank(id);
    EXPECT_EQ(t.fillLevel, 0);
}

TEST_F(Tanks, PurityFallsAPointPer30SecondsAndQueuesMurkyTanksOnce) {
    const int id = tank(2, 2, 3, 3);
    e(id).fillLevel = 1;
    e(id).purity = 2;
    run(30, 0.5f);
    EXPECT_FLOAT_EQ(e(id).purity, 1);
    run(60, 0.5f);
    // Three points are due in 90 s but only 2 were left, so purity stops at 0.
    EXPECT_FLOAT_EQ(e(id).purity, 0);
    EXPECT_EQ(f.murkyTanks, std::vector<int>{id});
    // Cleaning the water lets the tank be queued again: it was listed once during the long fall,
    // and dropping from 5 to 0.5 lists it a second time.
    f.setPurity(id, 5);
    f.setPurity(id, 0.5f);
    EXPECT_EQ(f.murkyTanks, (std::vector<int>{id, id}));
    f.setPurity(id, 400);
    EXPECT_EQ(e(id).purity, 100);
}

TEST_F(Tanks, RipplesComeOnePerSecondOn40TilesAndVanishInDirtyWater) {
    // The tank reaches x = 8 and its far wall x = 9, which would not fit on the usual 8 x 8 map.
    TankZoo big(12);
    const int id = big.tank(1, 1, 8, 5); // 40 tiles
    Fences::Exhibit& t = big.e(id);
    t.fillLevel = 1;
    big.run(3.5f, 0.1f);
    // The first ripple comes at the start and then one a second, at 0, 1, 2 and 3 s, which makes 4
    // by 3.5 s.
    EXPECT_EQ(t.ripples.size(), 4u);
    for (const Fences::Ripple& r : t.ripples) {
        EXPECT_TRUE(t.tiles.count({r.x, r.y}));
        EXPECT_GE(r.direction, 0);
        EXPECT_LT(r.direction, 8);
    }
    big.run(10, 0.1f);
    EXPECT_EQ(t.ripples.size(), 4u); // each lasts 4 s
    t.purity = 59.9f;
    big.f.update(0.1f);
    EXPECT_TRUE(t.ripples.empty());
}

TEST_F(Tanks, FenceDecayDrawsAPeriodOnceAndSparesTanksAndStrongTypes) {
    f.minDecayTime = 10;
    f.maxDecayTime = 20;
    f.types[TankPlain].life = 10;
    FenceType tough = fenceType("stone", 10);
    tough.decayDelta = 0;
    f.types.push_back(tough);
    const int id = tank(2, 2, 3, 3);
    f.place({1, 6, 6}, TankPlain, 3, map);
    f.place({1, 6, 7}, 3, 3, map);
    // A negative life stands for one not yet set. The update takes the type's 10 in its place
    // before wearing it, which is why the result is 10 less one second's share.
    f.at({1, 6, 6})->life = -1;
    f.update(1);
    const Fences::Piece& wood = *f.at({1, 6, 6});
    EXPECT_GE(wood.decayPeriod, 10);
    EXPECT_LE(wood.decayPeriod, 20);
    EXPECT_NEAR(wood.life, 10 - 1 / wood.decayPeriod, 1e-4);
    // Kept to show that the period is drawn once and not again on later updates, even after the
    // life has run out at 0.
    const float period = wood.decayPeriod;
    f.update(1000);
    EXPECT_EQ(wood.life, 0);
    EXPECT_EQ(wood.decayPeriod, period);
    EXPECT_EQ(f.at({1, 6, 7})->life, 10);
    for (const Edge& edge : f.boundary(e(id)))
        EXPECT_EQ(f.at(edge)->life, 10);

    // A longest decay time of 0 turns wear off, even for a piece that already has a period.
    f.maxDecayTime = 0;
    f.at({1, 6, 6})->life = 10;
    f.update(1000);
    EXPECT_EQ(f.at({1, 6, 6})->life, 10);
}

// A begun month of 30 days counts in full: 30 days are 1 month, 31 days are 2. Huge spans give the
// same capped number. Purity changes its suffix at 1 and at 60, each bound belonging to the
// cleaner side.
TEST(TankWater, MonthsAndPuritySuffixes) {
    EXPECT_EQ(monthsBetween(10, 10), 0);
    EXPECT_EQ(monthsBetween(10, 11), 1);
    EXPECT_EQ(monthsBetween(0, 30), 1);
    EXPECT_EQ(monthsBetween(0, 31), 2);
    EXPECT_EQ(monthsBetween(0, 1e308), monthsBetween(0, 1e9));
    EXPECT_EQ(Fences::puritySuffix(0.5f), "es");
    EXPECT_EQ(Fences::puritySuffix(1), "hs");
    EXPECT_EQ(Fences::puritySuffix(59.99f), "ls");
    EXPECT_EQ(Fences::puritySuffix(60), "");
}

// Filters beside tanks. The tank at (2..3, 2..3); the ground east of it is open.
struct FilterZoo : TankZoo {
    FilterZoo() {
        f.defaultFilterType.path = f.defaultFilterPath;
        tankId = tank(2, 2, 3, 3);
        // Full from the start, because a filter cleans and charges only beside a tank with water.
        e(tankId).fillLevel = 1;
    }
    int tankId = -1;
};

struct Filters : ::testing::Test, FilterZoo {};

// The result is 0 where a filter fits, 1 where no free tank is beside it or it leaves the map, and
// 2 where something is in its way. A filter covers 2 x 2 tiles from the given corner, so one at 4,
// 3 clashes with one at 5, 4.
TEST_F(Filters, WhereAFilterFitsAndWhichWayItFaces) {
    int found = -7;
    EXPECT_EQ(f.filterFits(4, 3, map, &found), 0);
    EXPECT_EQ(found, tankId);
    ASSERT_TRUE(f.placeFilter(4, 3, map));
    const Fences::Filter& placed = f.filters[0];
    // The tank lies to the west of the filter, so it faces toward smaller x.
    EXPECT_EQ(placed.facingX, -1);
    EXPECT_EQ(placed.facingY, 0);
    EXPECT_EQ(placed.name, "Filter 1");
    EXPECT_EQ(placed.tank, tankId);
    // One filter per tank, at any wall.
    EXPECT_EQ(f.filterFits(2, 0, map, &found), 1);
    EXPECT_FALSE(f.placeFilter(2, 0, map));

    // Beside a land exhibit, across a fence, over another filter.
    FilterZoo other;
    other.ring(6, 0, 6, 0, TankPlain);
    other.update();
    EXPECT_EQ(other.f.filterFits(5, 0, other.map, nullptr), 1);
    other.f.place({0, 5, 2}, TankPlain, 1, other.map);
    EXPECT_EQ(other.f.filterFits(4, 2, other.map, nullptr), 2);
    other.f.filters.push_back({});
    other.f.filters.back().x = 5;
    other.f.filters.back().y = 4;
    EXPECT_EQ(other.f.filterFits(4, 3, other.map, nullptr), 2);
    EXPECT_EQ(other.f.filterFits(-1, 3, other.map, nullptr), 1);
}

TEST_F(Filters, CleaningWearAndUpkeep) {
    ASSERT_TRUE(f.placeFilter(4, 3, map));
    e(tankId).purity = 50;
    run(100, 0.5f);
    // Two cleanings of 10 against three points lost to age.
    EXPECT_FLOAT_EQ(e(tankId).purity, 67);
    EXPECT_EQ(f.takeFilterUpkeep(), 100);
    // Taking the upkeep clears it, so a second call finds nothing more to pay.
    EXPECT_EQ(f.takeFilterUpkeep(), 0);
    EXPECT_EQ(f.filters[0].totalUpkeep, 100);
    // Whole units toward zero either way; the fraction stays.
    for (auto [due, taken, left] : {std::tuple{2.75, 2, 0.75}, {-1.5, -1, -0.5}, {-0.5, 0, -0.5}}) {
        f.filterUpkeepDue = due;
        EXPECT_EQ(f.takeFilterUpkeep(), taken) << due;
        EXPECT_DOUBLE_EQ(f.filterUpkeepDue, left) << due;
    }
    f.filterUpkeepDue = 0;

    // Drained: it wears on but neither cleans nor charges.
    e(tankId).fillLevel = 0;
    e(tankId).filled = false;
    run(200, 0.5f);
    // After 300 s in all, dry time included, the health has gone from 10 to 9.
    EXPECT_FLOAT_EQ(f.filters[0].health, 9);
    EXPECT_EQ(f.filterState(f.filters[0]), 3);
    EXPECT_EQ(f.takeFilterUpkeep(), 0);

    f.filters[0].health = 5;
    e(tankId).fillLevel = 1;
    EXPECT_EQ(f.filterState(f.filters[0]), 1);
    // A filter sells for four fifths of its price of 200, scaled by health out of 10: 160 when
    // new, 80 at health 5 and nothing at 0. An index without a filter also gives 0.
    EXPECT_FLOAT_EQ(f.filterSellValue(0), 200 * 0.4f);
    f.filters[0].health = 0;
    EXPECT_EQ(f.filterState(f.filters[0]), 2);
    EXPECT_EQ(f.filterSellValue(0), 0);
    EXPECT_EQ(f.filterSellValue(3), 0);
    f.gameDay = 44;
    f.serviceFilter(0);
    EXPECT_EQ(f.filters[0].health, 10);
    EXPECT_EQ(f.filters[0].servicedDay, 44);
    EXPECT_FLOAT_EQ(f.filterSellValue(0), 160);
    f.removeFilter(7);
    f.removeFilter(0);
    EXPECT_TRUE(f.filters.empty());
}

// Day 31 falls in the second month, so the running upkeep of 30 moves to last month's figure and
// starts again from 0.
TEST_F(Filters, FilterMonthsRollOverWithTheDays) {
    ASSERT_TRUE(f.placeFilter(4, 3, map));
    f.filters[0].monthUpkeep = 30;
    f.gameDay = 31;
    f.update(3);
    EXPECT_EQ(f.filters[0].monthNumber, 2);
    EXPECT_EQ(f.filters[0].lastMonthUpkeep, 30);
    EXPECT_EQ(f.filters[0].monthUpkeep, 0);
}

TEST_F(Filters, PickingTheNearestWithin30Pixels) {
    WorldRenderer view;
    view.rotation = 3;
    view.mapWidth = view.mapHeight = 8;
    f.filters.resize(2);
    f.filters[0].x = 4;
    f.filters[1].x = 4;
    f.filters[0].y = 4;
    f.filters[1].y = 4;
    const WorldRenderer::Screen s = view.worldToScreen(5, 5, 1);
    // Both filters stand on the same spot here, so the distances tie and the first one wins. The
    // point measured from is the middle of the 2 x 2 tiles, one step above the ground.
    EXPECT_EQ(f.filterAt(s.x + 3, s.y, view, map), 0);
    f.filters[1].y = 5;
    const WorldRenderer::Screen t = view.worldToScreen(5, 6, 1);
    EXPECT_EQ(f.filterAt(t.x, t.y, view, map), 1);
    // Exactly 30 pixels away is already too far, and the other filter is farther still.
    EXPECT_EQ(f.filterAt(s.x + 30, s.y, view, map), -1);
}

// A show tank (x 1..3) and a holding tank (x 4..6) sharing the wall at x = 4, both filled and level.
struct PortalZoo : TankZoo {
    PortalZoo() {
        art = std::make_unique<Animation>(AniFile::DirectionMap{});
        art->maxFrames = 5;
        art->frameTime = 100;
        f.types[TankShowGlass].portalArt = art.get();
        f.types[TankShowGlass].portalOpenSound = "open";
        f.types[TankShowGlass].portalCloseSound = "shut";
        f.portalSound = [this](const std::string& name, int) { sounds.push_back(name); };
    }
    void build(int rows) {
        holding = tank(4, 1, 6, rows, TankGlass);
        show = tank(1, 1, 3, rows, TankShowGlass);
        for (int id : {show, holding})
            e(id).fillLevel = 1;
    }
    // Gives the row of the only portal on the shared wall, -1 if there is none and 100 if there
    // are several, so a comparison with a row also proves that it is the only one.
    int portalIndex(int rows) {
        int found = -1;
        for (int y = 1; y <= rows; ++y)
            if (f.showPortal({0, 4, y}, nullptr, nullptr))
                found = found < 0 ? y : 100;
        return found;
    }
    std::unique_ptr<Animation> art;
    std::vector<std::string> sounds;
    int show = -1, holding = -1;
};

struct Portals : ::testing::Test, PortalZoo {};

TEST_F(Portals, TheMiddleOfTheLongestSharedRun) {
    build(4);
    ASSERT_TRUE(e(show).isShowTank);
    int a = -1, b = -1;
    EXPECT_TRUE(f.showPortal({0, 4, 3}, &a, &b));
    EXPECT_EQ(a, show);
    EXPECT_EQ(b, holding);
    // Four shared edges give index 4 / 2 = 2, counted from row 1, so row 3. Five edges give index
    // 2 as well.
    EXPECT_EQ(portalIndex(4), 3); // index 2 of the run 1..4
    EXPECT_EQ(f.portalType({0, 4, 3}), &f.types[TankShowGlass]);
    EXPECT_EQ(f.portalType({0, 4, 2}), nullptr);

    // Walls tops a step apart: none, whatever the cache holds; levelled again, the same edge.
    e(show).floorHeight += 1;
    EXPECT_EQ(portalIndex(4), -1);
    e(show).floorHeight -= 1;
    EXPECT_EQ(portalIndex(4), 3);
    Fences::usePortalCache(false);
    EXPECT_EQ(portalIndex(4), 3);
    // The cache switch is shared by all fences, so it has to be turned on again for the tests that
    // follow.
    Fences::usePortalCache(true);
}

TEST_F(Portals, TwoSharedEdgesMakeNoPortalAndAnEmptyTankNone) {
    build(2);
    EXPECT_EQ(portalIndex(2), -1);
    PortalZoo other;
    other.build(5);
    EXPECT_EQ(other.portalIndex(5), 3);
    // The flag alone removes the portal, although the water level still stands at 1.
    other.e(other.holding).filled = false;
    EXPECT_EQ(other.portalIndex(5), -1);
}

TEST_F(Portals, OpeningPlaysItsSoundOnceAndReachesTheLastFrame) {
    build(4);
    Fences::Piece& portal = *f.at({0, 4, 3});
    bool open = true;
    // Captures open by reference, so the same callback later asks for the portal to shut.
    auto wants = [&](const Edge& edge) { return open && edge == Edge{0, 4, 3}; };
    // These 50 updates make 0.5 s, more than the 0.4 s needed, so the frame must stop at 4 and the
    // sound must not repeat.
    for (int i = 0; i < 50; ++i)
        f.updatePortals(0.01f, wants);
    EXPECT_FLOAT_EQ(portal.openFrame, 4); // 4 frames at 10 a second
    EXPECT_EQ(sounds, std::vector<std::string>{"open"});
    open = false;
    for (int i = 0; i < 50; ++i)
        f.updatePortals(0.01f, wants);
    EXPECT_FLOAT_EQ(portal.openFrame, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"open", "shut"}));
    // An empty callback keeps it shut.
    f.updatePortals(0.5f, nullptr);
    EXPECT_EQ(portal.openFrame, 0);
}

} // namespace
} // namespace kx1
