// Fence pieces on an 8x8 map: the type lookup, the fit test, prices and life, gates, exhibits made and kept
// across cuts and joins, tanks, the zoo wall and the entrance, and the pieces of a base-game map.

#include "objects/Fences.h"

#include "TestFiles.h"
#include "foundation/Extras.h"
#include "objects/FencesQueries.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using Edge = Fences::Edge;

// Key falls back to the name, so a lookup by either finds the type unless a test passes its own
// key. The two prices are the base of the sums in EconomyTable: 80 is 80% of 100, and 120 is 80%
// of 150.
FenceType fenceType(const std::string& name, const std::string& key = "") {
    FenceType t;
    t.name = name;
    t.key = key.empty() ? name : key;
    t.price = 100;
    t.gatePrice = 150;
    t.height = 3;
    return t;
}

// The values are indexes into the types vector that reset() fills, so both lists must stay in the
// same order. With five types, 5 is the first index out of range.
enum : int { Plain, Wall, Tank, Electric, Show };

struct FencesTest : ::testing::Test {
    FencesTest() {
        // The map is made once per test. reset() renews only the fence system, so terrain, paths
        // and corners changed by a test last until its end.
        map.makeBlank(8, 8, 0);
        reset();
    }
    // An empty system with the test types, the whole map inside the zoo.
    void reset() {
        // Assigning a new system drops all pieces and exhibits and starts exhibit ids again at 1.
        // Pointers and references taken from the old contents must not be used after this.
        f = Fences();
        FenceType wall = fenceType("zoowall");
        wall.zooWall = wall.indestructible = true;
        FenceType tank = fenceType("glass");
        tank.tankWall = tank.indestructible = true;
        FenceType electric = fenceType("electric");
        electric.electrified = true;
        FenceType show = fenceType("showglass");
        show.tankWall = show.showFence = show.indestructible = true;
        f.types = {fenceType("wood"), wall, tank, electric, show};
        f.width = f.height = 8;
        // Both grids hold one cell per tile, 8 * 8 = 64, addressed as y * 8 + x.
        f.insideGrid.assign(64, 1);
        f.reservedGrid.assign(64, 0);
    }

    // Lays pieces of a type round the rectangle of tiles [x0, x1] x [y0, y1].
    void ring(int x0, int y0, int x1, int y1, int type = Plain) {
        // An edge of side 1 is the north side of tile (x, y) and one of side 0 its west side, so
        // the south and east walls are laid at y1 + 1 and x1 + 1. A ring of w by h tiles takes 2w
        // + 2h pieces. The preview type stays set afterwards.
        f.previewType = type;
        for (int x = x0; x <= x1; ++x) {
            f.place({1, x, y0}, type, 1, map);
            f.place({1, x, y1 + 1}, type, 1, map);
        }
        for (int y = y0; y <= y1; ++y) {
            f.place({0, x0, y}, type, 1, map);
            f.place({0, x1 + 1, y}, type, 1, map);
        }
    }
    // The returned ids are those of exhibits made by this pass; an exhibit that merely stays,
    // shrinks or grows by a join is not listed.
    std::vector<int> update(int day = 5, int month = 2, int year = 3) {
        std::vector<int> ids;
        f.updateExhibits(ids, map, day, month, year, false);
        return ids;
    }
    void finishAll() {
        // Names come out as E1, E2 and so on. The loop holds a reference into the exhibit list
        // while finishExhibit runs, so that call must not add or remove records.
        for (Fences::Exhibit& e : f.exhibits)
            if (!e.enclosed)
                f.finishExhibit(e.id, std::string(1, 'E').append(std::to_string(e.id)), map);
    }

    WorldMap map;
    Fences f;
};

TEST_F(FencesTest, TypeIndexMatchesNameBeforeKeyAndExactly) {
    Fences empty;
    EXPECT_EQ(empty.typeIndex("fence"), -1);
    // These land at indexes 5 and 6, after the five types of the fixture. "wood" is now the name
    // of type 0 and the key of type 5, and the table expects 0.
    f.types.push_back(fenceType("other", "wood"));
    f.types.push_back(fenceType("fence"));
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"wood", 0}, {"fence", 6}, {"Fence", -1}, {"other", 5}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(f.typeIndex(c.name), c.index) << c.name;
    // A name that is one type's name and an earlier type's key finds the type by name.
    f.types[0].key = "fence";
    EXPECT_EQ(f.typeIndex("fence"), 6);
}

TEST_F(FencesTest, FitCheckTable) {
    // Written straight into the container, so none of the checks or renewals of place() take part
    // and the piece keeps its default life of -1.
    f.pieces[{1, 3, 3}] = Fences::Piece{Plain};
    f.reservedGrid[6 * 8 + 6] = 1; // an entrance building's tile
    map.tile(1, 6)->terrain = 9;   // water
    // Code 0 means the piece fits. Code 1 is expected on the map's border, off the map and beside
    // water; code 2 where something already there is in the way. For example, edge {0, 6, 6} parts
    // tiles (5, 6) and (6, 6), and the second is the reserved one.
    struct Case {
        Edge edge;
        int preview;
        int code;
    } cases[] = {
        {{1, 3, 0}, Plain, 1},  {{1, 3, 8}, Plain, 1}, {{0, 0, 3}, Plain, 1}, {{0, 8, 3}, Plain, 1},
        {{1, -1, 3}, Plain, 1}, {{1, 3, 3}, -1, 2},    {{1, 3, 3}, Plain, 0}, {{1, 3, 3}, Wall, 2},
        {{1, 3, 3}, Tank, 2},   {{1, 4, 4}, -1, 0},    {{0, 6, 6}, Plain, 2}, {{1, 1, 6}, Plain, 1},
    };
    // The address of f serves only as a value that is not null. It points to no Animation, so the
    // code under test may compare it but must not follow it.
    f.types[Tank].wallArt[3] = reinterpret_cast<Animation*>(&f); // a tank wall's middle art: never a retype
    for (const Case& c : cases) {
        f.previewType = c.preview;
        EXPECT_EQ(f.fitCheck(c.edge, map), c.code) << int(c.edge.side) << " " << c.edge.x << "," << c.edge.y;
    }
    // Cleared before real tank walls are laid further down, so that the made-up pointer is gone by
    // the time they use this type.
    f.types[Tank].wallArt[3] = nullptr;

    // The edge {1, 5, 5} is bare and would fit; only the hook turns it down. It is taken off again
    // because the later checks use the same system.
    f.edgeBlocked = [](const Edge& e) { return e.x == 5; };
    EXPECT_EQ(f.fitCheck({1, 5, 5}, map), 2);
    f.edgeBlocked = nullptr;

    // The path rule: both tiles on a path.
    FeatureFlags saved = featureFlags();
    // The flags are shared by the whole process, so they are copied first and put back after the
    // two checks. EXPECT does not leave the test on failure, which means the restoring line is
    // still reached.
    ExtraFlags::nofenceonpath = true;
    map.setPath(2, 1, "gravel");
    EXPECT_EQ(f.fitCheck({1, 2, 2}, map), 0);
    map.setPath(2, 2, "gravel");
    EXPECT_EQ(f.fitCheck({1, 2, 2}, map), 2);
    featureFlags() = saved;

    // Beside an enclosed tank only a tank wall of the tank's kind.
    ring(1, 1, 2, 2, Tank);
    update();
    finishAll();
    ASSERT_TRUE(f.exhibit(1) && f.exhibit(1)->isTank);
    // The edge {1, 1, 2} lies inside the tank, between tiles (1, 1) and (1, 2). Show is a tank
    // wall too but is refused, so being a tank wall is not enough. No preview type (-1), which
    // fits on a bare edge elsewhere, is refused here as well.
    struct Beside {
        int preview;
        int code;
    } beside[] = {{Plain, 2}, {-1, 2}, {Tank, 0}, {Show, 2}};
    for (const Beside& b : beside) {
        f.previewType = b.preview;
        EXPECT_EQ(f.fitCheck({1, 1, 2}, map), b.code) << b.preview;
    }
}

TEST_F(FencesTest, EconomyTable) {
    const Edge e{1, 3, 3};
    f.previewType = Plain;
    f.place(e, Plain, 1, map);
    ASSERT_NE(f.at(e), nullptr);
    EXPECT_EQ(f.at(e)->life, 10);
    // Life -1 counts as full. Wear starts between 6 and 5: from 5 down the refund halves from 80
    // to 40, and laying or gating costs the full price again. At 0 nothing is refunded. A gate is
    // reckoned from 150, giving 120 and 60.
    struct Case {
        float life;
        bool gate;
        int refund, layCost, gateCost;
        bool worn;
    } cases[] = {
        {-1, false, 80, 0, 0, false},   {10, false, 80, 0, 0, false},   {6, false, 80, 0, 0, false},
        {5, false, 40, 100, 150, true}, {1, false, 40, 100, 150, true}, {0, false, 0, 100, 150, true},
        {10, true, 120, 0, 0, false},   {3, true, 60, 100, 150, true},
    };
    for (const Case& c : cases) {
        f.at(e)->life = c.life;
        f.at(e)->isGate = c.gate;
        EXPECT_EQ(f.refund(e), c.refund) << c.life << c.gate;
        EXPECT_EQ(f.layCost(e, Plain), c.layCost) << c.life;
        EXPECT_EQ(f.gateCost(e), c.gateCost) << c.life;
        EXPECT_EQ(f.worn(e), c.worn) << c.life;
    }
    // The last table row left the piece at life 3. An index outside the types costs nothing, and a
    // bare edge refunds nothing.
    EXPECT_EQ(f.layCost(e, Wall), 100);
    EXPECT_EQ(f.layCost(e, 99), 0);
    EXPECT_EQ(f.refund({1, 5, 5}), 0);

    // Strength 200, 25 lost per life point: at life 6 the fence holds 100.
    f.at(e)->isGate = false;
    f.at(e)->life = 6;
    // 200 - (10 - 6) * 25 = 100, and the push must be greater than that: 101 gets through, 100
    // does not. The last argument is measured against the height of 3, where reaching it is
    // enough: 3 passes and 2 does not.
    EXPECT_TRUE(f.passable(e, false, false, 101, 0));
    EXPECT_FALSE(f.passable(e, false, false, 100, 0));
    EXPECT_TRUE(f.passable(e, false, false, 0, 3));
    EXPECT_FALSE(f.passable(e, false, false, 0, 2));
    EXPECT_FALSE(f.passable(e, true, true, 0, 0)); // neither climbable nor jumpable
    f.at(e)->life = 0;
    // A broken fence stops nothing, even with no strength and no height given. Making the same
    // piece a gate closes it again.
    EXPECT_TRUE(f.passable(e, false, false, 0, 0));
    f.at(e)->isGate = true;
    EXPECT_FALSE(f.passable(e, false, false, 1000, 100)); // a gate, even broken
    EXPECT_TRUE(f.passable({1, 5, 5}, false, false, 0, 0));

    const Edge wire{1, 4, 4};
    f.previewType = Electric;
    f.place(wire, Electric, 1, map);
    // A live wire holds against 1000 and 100, numbers that beat any plain piece here. It goes dead
    // at life 5, the same limit at which a fence counts as worn, and a gate is not live even at
    // full life.
    EXPECT_TRUE(f.live(wire));
    EXPECT_FALSE(f.passable(wire, false, false, 1000, 100));
    f.at(wire)->life = 5;
    EXPECT_FALSE(f.live(wire));
    f.at(wire)->life = -1;
    f.at(wire)->isGate = true;
    EXPECT_FALSE(f.live(wire));
}

TEST_F(FencesTest, BadTypesAndUnbreakablePiecesChangeNothing) {
    // The values lie just below the range, just past its end and far beyond it.
    for (int bad : {-1, 5, 1000}) {
        f.previewType = bad;
        f.place({1, 3, 3}, bad, 1, map);
        EXPECT_TRUE(f.pieces.empty()) << bad;
    }
    f.previewType = Plain;
    f.place({1, 3, 3}, Plain, 1, map);
    // The stroke is checked along with the type: a refused call must leave the old stroke 1 and
    // not stamp its own 2.
    f.place({1, 3, 3}, -1, 2, map);
    ASSERT_EQ(f.at({1, 3, 3})->type, Plain);
    EXPECT_EQ(f.at({1, 3, 3})->stroke, 1);

    // Four separate reasons not to break: an indestructible zoo wall, a gate, a plain piece that
    // belongs to a tank, and an indestructible tank wall. No exhibit 7 exists, so the piece's tank
    // number alone must protect it.
    f.pieces[{1, 5, 5}] = Fences::Piece{Wall};
    Fences::Piece gate{Plain};
    gate.isGate = true;
    f.pieces[{1, 5, 6}] = gate;
    Fences::Piece walled{Plain};
    walled.tank = 7;
    f.pieces[{1, 5, 4}] = walled;
    f.pieces[{1, 6, 5}] = Fences::Piece{Tank};
    for (const Edge& e : {Edge{1, 5, 5}, Edge{1, 5, 6}, Edge{1, 5, 4}, Edge{1, 6, 5}}) {
        f.breakFence(e);
        EXPECT_EQ(f.at(e)->life, -1) << e.x << "," << e.y;
        EXPECT_FALSE(f.broken(e));
    }
    f.breakFence({1, 3, 3});
    EXPECT_TRUE(f.broken({1, 3, 3}));
    f.breakFence({1, 1, 1}); // bare edge
    // One piece from place() and four set by hand. Breaking a bare edge must not create a sixth
    // entry.
    EXPECT_EQ(f.pieces.size(), 5u);
}

TEST_F(FencesTest, RelayingRenewsAPieceAndKeepsItsGateAndTanks) {
    f.previewType = Plain;
    f.place({1, 3, 3}, Plain, 1, map);
    // The reference is kept across the later place() calls, so the checks through it hold only if
    // the record is renewed where it is and not erased and inserted again.
    Fences::Piece& p = *f.at({1, 3, 3});
    p.life = 2;
    p.isGate = true;
    p.ageMs = 500;
    f.place({1, 3, 3}, Plain, 9, map);
    EXPECT_EQ(p.life, 10);
    EXPECT_EQ(p.id, 1);
    EXPECT_EQ(p.stroke, 9);
    EXPECT_TRUE(p.isGate);
    EXPECT_EQ(p.ageMs, 0);
    EXPECT_EQ(p.tileX, 3);
    EXPECT_EQ(p.tileY, 2);
    EXPECT_EQ(p.facing, 4);
    // A zoo wall and a piece that walls a tank are never retyped.
    f.pieces[{1, 4, 4}] = Fences::Piece{Wall};
    f.place({1, 4, 4}, Plain, 1, map);
    EXPECT_EQ(f.at({1, 4, 4})->type, Wall);
    p.tank = 3;
    f.place({1, 3, 3}, Electric, 1, map);
    EXPECT_EQ(p.type, Plain);
}

TEST_F(FencesTest, DrawingTileAndFacingOfEveryEdgeKind) {
    // A piece is drawn on the tile north of a side 1 edge and on the tile east of a side 0 edge.
    // On the border that tile may not exist: {1, 2, 0} has none to the north and uses (2, 0), {0,
    // 8, 3} has none to the east and uses (7, 3), and the facing turns round.
    struct Case {
        Edge edge;
        int x, y, facing;
    } cases[] = {{{1, 2, 3}, 2, 2, 4}, {{1, 2, 0}, 2, 0, 0}, {{0, 2, 3}, 2, 3, 6}, {{0, 8, 3}, 7, 3, 2}};
    for (const Case& c : cases) {
        Fences::Piece p = f.pieceFor(c.edge, map);
        EXPECT_EQ(p.tileX, c.x);
        EXPECT_EQ(p.tileY, c.y);
        EXPECT_EQ(p.facing, c.facing);
        // pieceFor works out only where and how a piece stands; the type is left at -1 for the
        // caller to fill in.
        EXPECT_EQ(p.type, -1);
    }
}

TEST_F(FencesTest, EdgeHeightsTakeTheHigherCornerAtEachEnd) {
    // The edge runs from (2, 3) to (3, 3) between these two tiles. The expected heights 2 and 3
    // are those of the south tile, so the 4 on the north tile must not win.
    map.tile(2, 2)->corner = {1, 4, 0, 0};
    map.tile(2, 3)->corner = {2, 3, 0, 0};
    int x0, y0, x1, y1, h0, h1;
    f.edgeHeights({1, 2, 3}, Fences::Piece{}, map, x0, y0, x1, y1, h0, h1);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1, h0, h1}), std::vector<int>({2, 3, 3, 3, 2, 3}));
    // Off the map there is no tile to read, and the heights must come out as 0.
    f.edgeHeights({1, 20, 20}, Fences::Piece{}, map, x0, y0, x1, y1, h0, h1);
    EXPECT_EQ(h0, 0);
    EXPECT_EQ(h1, 0);
}

TEST_F(FencesTest, AClosedRingMakesOneNewExhibitWithTheDate) {
    ring(2, 2, 4, 4);
    std::vector<int> ids = update(5, 2, 3);
    ASSERT_EQ(ids, std::vector<int>({1}));
    const Fences::Exhibit& e = *f.exhibit(1);
    EXPECT_EQ(e.tiles.size(), 9u);
    EXPECT_EQ(e.builtDay, 5);
    EXPECT_EQ(e.builtMonth, 2);
    EXPECT_EQ(e.builtYear, 3);
    EXPECT_FALSE(e.enclosed);
    EXPECT_FALSE(e.isTank);
    EXPECT_TRUE(e.hasLastPiece);
    EXPECT_EQ(f.exhibitAt(3, 3), -1); // not seen until finished
    EXPECT_TRUE(update().empty());    // nothing changed: the same record stays

    // Finishing names it and turns the piece the walk found into a gate, which costs its gate price.
    EXPECT_EQ(f.finishExhibit(1, "Lions", map), 150);
    EXPECT_EQ(f.exhibitAt(3, 3), 1);
    EXPECT_EQ(f.exhibit(1)->name, "Lions");
    int gates = 0;
    for (const auto& [edge, p] : f.pieces)
        gates += p.isGate;
    EXPECT_EQ(gates, 1);
    // The gate tile is the one a visitor stands on outside the gate, so no exhibit may be found
    // there.
    int gx = -1, gy = -1;
    ASSERT_TRUE(f.gateTile(1, gx, gy));
    EXPECT_EQ(f.exhibitAt(gx, gy), -1);
    EXPECT_EQ(f.finishExhibit(1, "Lions", map), 0); // it has its gate
    EXPECT_EQ(f.finishExhibit(42, "None", map), 0);
    EXPECT_EQ(f.condition(1), 0);
    // Any boundary piece but the gate will do; the loop ends with the last one. Its life then
    // drives the condition from 0 to 1 when worn (3) and to 2 when broken (0).
    Fences::Piece* fence = nullptr;
    for (const Edge& edge : f.boundary(*f.exhibit(1)))
        if (!f.at(edge)->isGate)
            fence = f.at(edge);
    fence->life = 3;
    EXPECT_EQ(f.condition(1), 1);
    fence->life = 0;
    EXPECT_EQ(f.condition(1), 2);

    // A ring on the map's border encloses nothing.
    Fences border;
    border.types = f.types;
    border.width = border.height = 8;
    border.insideGrid.assign(64, 1);
    border.previewType = Plain;
    // Six pieces close off the corner tiles 0..2 by 0..2 on the south and east, with the map's
    // border as the other two sides. The border does not count as a fence.
    for (int x = 0; x <= 2; ++x)
        border.place({1, x, 3}, Plain, 1, map);
    for (int y = 0; y <= 2; ++y)
        border.place({0, 3, y}, Plain, 1, map);
    std::vector<int> none;
    border.updateExhibits(none, map, 1, 0, 1, false);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(border.exhibits.empty());
}

// Cuts a finished 2x4 exhibit (tiles x 2..3, y 1..4) across at y = 3 into two halves of four tiles.
struct FencesCut : FencesTest {
    // Finishing gives the pen a gate, and a gate decides which part keeps the record. All are
    // cleared so that each test starts without one and sets its own where needed.
    void SetUp() override {
        ring(2, 1, 3, 4);
        update();
        f.finishExhibit(1, "Pen", map);
        for (auto& [edge, p] : f.pieces)
            p.isGate = false;
    }
    void cut() {
        f.previewType = Plain;
        f.place({1, 2, 3}, Plain, 2, map);
        f.place({1, 3, 3}, Plain, 2, map);
    }
};

TEST_F(FencesCut, ThePartWithTheGateKeepsTheRecord) {
    // This edge is the outer south side of tile (2, 4). The tile set is ordered, so its first
    // element tells the halves apart: (2, 3) for the south one and (2, 1) for the north one.
    f.at({1, 2, 5})->isGate = true; // on the south side
    cut();
    std::vector<int> ids = update();
    ASSERT_EQ(ids, std::vector<int>({2}));
    EXPECT_EQ(*f.exhibit(1)->tiles.begin(), std::pair(2, 3));
    EXPECT_EQ(f.exhibit(1)->name, "Pen");
    EXPECT_EQ(*f.exhibit(2)->tiles.begin(), std::pair(2, 1));
}

TEST_F(FencesCut, WithoutAGateTheLargerPartThenTheFirstRegionKeepsIt) {
    f.place({1, 2, 2}, Plain, 2, map); // the north part: one row of two tiles
    f.place({1, 3, 2}, Plain, 2, map);
    ASSERT_EQ(update(), std::vector<int>({2}));
    EXPECT_EQ(f.exhibit(1)->tiles.size(), 6u);
    EXPECT_EQ(f.exhibit(2)->tiles.size(), 2u);

    // SetUp() has to be called by hand here, as the framework runs it only once before the test
    // body.
    reset();
    SetUp();
    cut();
    ASSERT_EQ(update(), std::vector<int>({2}));
    EXPECT_EQ(*f.exhibit(1)->tiles.begin(), std::pair(2, 1)); // equal halves: the smaller region index
}

TEST_F(FencesTest, RemovingThePieceBetweenTwoExhibitsJoinsThem) {
    // A 3x2 exhibit west of a 1x2 one; the wall between them at x = 4.
    auto build = [&] {
        // Both rings lay the two edges at x = 4; the second pass renews the pieces already there,
        // so a single wall parts the exhibits. Clearing the gates leaves size alone to decide the
        // join, 6 tiles against 2.
        ring(1, 1, 3, 2);
        ring(4, 1, 4, 2);
        update();
        finishAll();
        for (auto& [edge, p] : f.pieces)
            p.isGate = false;
        ASSERT_EQ(f.exhibits.size(), 2u);
    };
    build();
    f.remove({0, 4, 1}, map, true);
    f.remove({0, 4, 2}, map, true);
    EXPECT_TRUE(update().empty());
    ASSERT_EQ(f.exhibits.size(), 1u);
    EXPECT_EQ(f.exhibits[0].id, 1); // more tiles
    EXPECT_EQ(f.exhibits[0].tiles.size(), 8u);

    // When the removed piece was the larger one's gate, the other keeps its record.
    reset();
    build();
    f.at({0, 4, 2})->isGate = true;
    f.remove({0, 4, 1}, map, true);
    f.remove({0, 4, 2}, map, true);
    EXPECT_TRUE(update().empty());
    ASSERT_EQ(f.exhibits.size(), 1u);
    EXPECT_EQ(f.exhibits[0].id, 2);

    // Equal sizes: the one that held the removed piece's drawing tile.
    reset();
    ring(1, 1, 2, 2);
    ring(3, 1, 4, 2);
    update();
    finishAll();
    // Only one of the two pieces in the wall is taken. The gap is enough to join the regions,
    // while {0, 3, 1} stays standing inside the joined exhibit.
    f.remove({0, 3, 2}, map, true); // drawn on tile (3, 2), of the east exhibit
    update();
    ASSERT_EQ(f.exhibits.size(), 1u);
    EXPECT_EQ(f.exhibits[0].id, 2);
}

TEST_F(FencesTest, ARegionOfTankWallsIsATankAndGoesWithItsWalls) {
    ring(2, 2, 3, 3, Tank);
    f.previewType = Plain;
    ring(5, 5, 5, 5, Plain);
    std::vector<int> ids = update();
    ASSERT_EQ(ids.size(), 2u);
    finishAll();
    const Fences::Exhibit& tank = *f.exhibit(ids[0]);
    EXPECT_TRUE(tank.isTank);
    EXPECT_EQ(tank.wallHeight, 5);
    EXPECT_FALSE(f.exhibit(ids[1])->isTank);
    for (const Edge& e : f.boundary(tank))
        EXPECT_EQ(f.at(e)->tank, tank.id);
    int tankGates = 0;
    for (const Edge& e : f.boundary(tank))
        tankGates += f.at(e)->isGate;
    EXPECT_EQ(tankGates, 1);
    // Tile (1, 1) touches the tank only at a corner and still counts within distance 1.
    EXPECT_TRUE(f.nearTankWall(tank, 1, 1, 1));
    EXPECT_FALSE(f.nearTankWall(tank, 6, 6, 1));

    FencesQueries answers(f);
    ASSERT_TRUE(answers.exhibit(tank.id));
    EXPECT_TRUE(answers.exhibit(tank.id)->isTank);
    EXPECT_EQ(answers.wallsOf(tank.id).size(), 8u);
    EXPECT_EQ(answers.exhibitAt(2, 2), tank.id);

    // Taking one wall takes the whole tank's walls and queues its tiles.
    const int id = tank.id;
    f.remove({1, 2, 2}, map, true);
    EXPECT_EQ(f.removedTanks.size(), 1u);
    EXPECT_EQ(f.removedTanks[0].size(), 4u);
    // Removal happens in two steps: remove() takes the walls and clears the tank mark at once, but
    // the record stays until the next update finds no closed region for it.
    EXPECT_FALSE(f.exhibit(id)->isTank);
    EXPECT_EQ(f.pieces.size(), 4u); // only the plain ring
    update();
    EXPECT_EQ(f.exhibit(id), nullptr);
}

TEST_F(FencesTest, DropStrayGatesKeepsTheFirstGateOfEachExhibit) {
    ring(1, 1, 2, 2);
    ring(4, 4, 5, 5);
    update();
    finishAll();
    // Every piece becomes a gate, 17 with the loose one. Pieces are walked in edge order, side 0
    // before side 1 and then by x and y, which makes {0, 1, 1} and {0, 4, 4} the first of their
    // exhibits.
    for (auto& [edge, p] : f.pieces)
        p.isGate = true;
    Fences::Piece loose{Plain};
    loose.isGate = true;
    f.pieces[{1, 6, 1}] = loose; // touches no exhibit
    f.dropStrayGates();
    std::vector<Edge> gates;
    for (const auto& [edge, p] : f.pieces)
        if (p.isGate)
            gates.push_back(edge);
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[0], (Edge{0, 1, 1}));
    EXPECT_EQ(gates[1], (Edge{0, 4, 4}));
}

TEST_F(FencesTest, MoveGateNeedsAnEdgeBetweenAnExhibitAndTheOutside) {
    ring(2, 2, 3, 3);
    update();
    finishAll();
    Edge old{};
    for (const auto& [edge, p] : f.pieces)
        if (p.isGate)
            old = edge;
    ASSERT_TRUE(f.at(old)->isGate);
    Edge next{};
    for (const Edge& edge : f.boundary(*f.exhibit(1)))
        if (!(edge == old))
            next = edge;
    EXPECT_TRUE(f.canMoveGate(next));
    // Worn on purpose, to show that the move renews the piece which becomes the gate.
    f.at(next)->life = 2;
    f.moveGate(next);
    EXPECT_TRUE(f.at(next)->isGate);
    EXPECT_EQ(f.at(next)->life, 10);
    EXPECT_FALSE(f.at(old)->isGate);
    EXPECT_FALSE(f.canMoveGate({1, 6, 6})); // bare
    f.pieces[{1, 6, 6}] = Fences::Piece{Plain};
    EXPECT_FALSE(f.canMoveGate({1, 6, 6})); // outside on both sides
}

TEST_F(FencesTest, AccessWithoutBoundaryPiecesAnswersSeven) {
    // An exhibit entered by hand with a tile but no fence pieces. Its access answer is the same 7
    // as for an id that does not exist, and finishing it costs 0, as there is no piece to turn
    // into a gate.
    Fences::Exhibit bare;
    bare.id = 9;
    bare.tiles = {{3, 3}};
    bare.enclosed = true;
    f.exhibits.push_back(bare);
    Fences::AccessResult r = f.access(9, map, nullptr, nullptr);
    EXPECT_EQ(r.code, 7);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(f.access(99, map, nullptr, nullptr).code, 7);
    EXPECT_EQ(f.finishExhibit(9, "Bare", map), 0);
}

TEST_F(FencesTest, TileAccessAndOutsideZoo) {
    Fences fresh;
    fresh.width = fresh.height = 8;
    EXPECT_EQ(fresh.tileAccess(3, 3, map, false), 1); // no zoo wall worked out yet
    fresh.reservedGrid.assign(64, 0);
    // A reserved tile answers 2 even while the inside grid is empty, so that check must not wait
    // for the zoo wall.
    fresh.reservedGrid[3 * 8 + 3] = 1;
    EXPECT_EQ(fresh.tileAccess(3, 3, map, false), 2);
    EXPECT_TRUE(fresh.outsideZoo({1, 4, 4}, map));
    EXPECT_FALSE(fresh.insideZoo(4, 4));

    f.insideGrid[2 * 8 + 2] = 0;
    map.tile(5, 5)->terrain = 10;
    struct Case {
        int x, y;
        bool waterOk;
        int code;
    } cases[] = {{3, 3, false, 0}, {2, 2, false, 1}, {5, 5, false, 1},
                 {5, 5, true, 0},  {-1, 0, true, 1}, {8, 0, true, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(f.tileAccess(c.x, c.y, map, c.waterOk), c.code) << c.x << "," << c.y;
    // One outside tile is enough: the edge parts (2, 2), cleared above, from (2, 3), which is
    // inside. Water alone does not make an edge outside.
    EXPECT_TRUE(f.outsideZoo({1, 2, 3}, map));
    EXPECT_FALSE(f.outsideZoo({1, 5, 5}, map)); // water and an inside tile
    f.allInside = true;
    EXPECT_EQ(f.tileAccess(2, 2, map, false), 0);
}

struct FencesEntrance : FencesTest {
    // Runs after the base constructor and undoes its filled grid, so that findEntrance has to work
    // the inside out by itself.
    FencesEntrance() { f.insideGrid.clear(); }
};

TEST_F(FencesEntrance, WithoutGatesTheWholeMapIsInside) {
    testkit::LogCapture log;
    f.findEntrance({});
    EXPECT_TRUE(log.contains("[Fences] entrance 0,0: no entrance piece on it, all of the map inside"));
    EXPECT_TRUE(log.contains("[Fences] 64 of 64 tiles inside the zoo wall"));
}

TEST_F(FencesEntrance, AZooWallRingKeepsItsInsideAndTheGateTiles) {
    // A zoo wall round tiles 2..5 x 2..5, broken where the gate building stands on its west side.
    for (int i = 2; i <= 5; ++i) {
        f.pieces[{1, i, 2}] = Fences::Piece{Wall};
        f.pieces[{1, i, 6}] = Fences::Piece{Wall};
        f.pieces[{0, 6, i}] = Fences::Piece{Wall};
        if (i != 3)
            f.pieces[{0, 2, i}] = Fences::Piece{Wall};
    }
    // At this edge the wall exists only among the stacked pieces; the main container has no entry
    // there, and the inside must still not leak out.
    f.stackedPieces[{0, 2, 3}] = Fences::Piece{Wall};
    testkit::LogCapture log;
    // A gate 2 by 2 tiles... the default footprint (6 by 2) turned: 1 wide, 3 deep at facing 6.
    f.findEntrance({{"zoogate", 2.0f, 3.5f, 6}});
    EXPECT_TRUE(log.contains("[Fences] entrance 2,3: zoogate facing 6"));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Tiles under the gate building count as inside even beyond the ring: (1, 3) lies west
            // of the wall at x = 2, yet it is reserved and so belongs to the zoo.
            const bool ring = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            const bool gate = f.reservedGrid[size_t(y * 8 + x)] == 1;
            EXPECT_EQ(f.insideZoo(x, y), ring || gate) << x << "," << y;
        }
    EXPECT_TRUE(f.reservedGrid[3 * 8 + 1]);
    EXPECT_TRUE(log.contains("of 64 tiles inside the zoo wall"));
}

TEST_F(FencesEntrance, IsGateReadsTheNameRuleWithoutFiles) {
    EXPECT_TRUE(f.isGate("zoogate"));
    EXPECT_FALSE(f.isGate("gatehouse"));
    // A cached answer goes before the name rule, so this entry turns the earlier false into true.
    f.gateCache["gatehouse"] = true;
    EXPECT_TRUE(f.isGate("gatehouse"));
}

// Positions are given in tiles and stored as 64 units to a tile, so 1.5 becomes 96. A piece stands
// at the middle of its edge: (1.5, 1.0) is the edge {1, 1, 1}, and (1.0, 1.5) is {0, 1, 1}.
ZooReader::Entity piece(const char* cls, const char* type, double x, double y, int facing, const char* set = "f") {
    ZooReader::Entity e;
    e.className = cls;
    e.typeName = type;
    e.itemName = set;
    e.x = static_cast<int32_t>(x * 64);
    e.y = static_cast<int32_t>(y * 64);
    e.facing = static_cast<uint8_t>(facing);
    return e;
}

TEST_F(FencesTest, MapPiecesMakeProvisionalExhibitsAndStackOnZooWalls) {
    ZooReader zoo;
    // Two rings: tiles 1..2 x 1..2 and tile 5,5, with a zoo wall laid over one edge of the first.
    for (int i = 1; i <= 2; ++i) {
        zoo.entities.push_back(piece("fences", "wood", i + 0.5, 1.0, 0));
        zoo.entities.push_back(piece("fences", "wood", i + 0.5, 3.0, 4, i == 2 ? "g" : "f"));
        zoo.entities.push_back(piece("fences", "wood", 1.0, i + 0.5, 2));
        zoo.entities.push_back(piece("fences", "wood", 3.0, i + 0.5, 6));
    }
    zoo.entities.push_back(piece("fences", "zoowall", 1.5, 1.0, 0));
    zoo.entities.push_back(piece("tankwall", "wood", 5.5, 5.0, 0));
    zoo.entities.push_back(piece("tankwall", "wood", 5.5, 6.0, 0));
    zoo.entities.push_back(piece("tankwall", "wood", 5.0, 5.5, 2));
    zoo.entities.push_back(piece("tankwall", "wood", 6.0, 5.5, 2));
    zoo.entities.push_back(piece("fences", "nosuchfence", 6.5, 2.0, 0));
    zoo.entities.push_back(piece("objects", "wood", 6.5, 3.0, 0));
    // Leftover counters from an earlier zoo. Loading must start both afresh: the zoo wall, ninth
    // in the list, gets id 8 and not one above 40, and the last exhibit id returns to 0.
    f.nextPieceId = 40;
    f.lastExhibitId = 7;
    testkit::LogCapture log;
    f.loadPieces(zoo, map);
    // Eight edges round the first ring and four round the second. The zoo wall shares an edge with
    // a wooden piece, which moves to the stacked ones, and the unknown type and the "objects"
    // entry add nothing.
    EXPECT_EQ(f.pieces.size(), 12u);
    ASSERT_EQ(f.stackedPieces.size(), 1u);
    EXPECT_EQ(f.stackedPieces.begin()->second.type, Plain);
    EXPECT_EQ(f.at({1, 1, 1})->type, Wall);
    EXPECT_EQ(f.at({1, 1, 1})->id, 8); // read later, it stands in front
    // The art set "g" makes a gate.
    EXPECT_TRUE(f.at({1, 2, 3})->isGate);
    EXPECT_FALSE(f.at({1, 1, 3})->isGate);
    EXPECT_EQ(f.lastExhibitId, 0);
    ASSERT_EQ(f.exhibits.size(), 2u);
    for (const Fences::Exhibit& e : f.exhibits) {
        EXPECT_TRUE(e.provisional);
        EXPECT_FALSE(e.enclosed);
        EXPECT_FALSE(e.isTank);
        // Provisional ids are the complement of a count from 1: ~1 = -2, then -3. This keeps them
        // clear of real ids and of -1, which means no exhibit.
        EXPECT_LE(e.id, -2);
    }
    EXPECT_EQ(f.exhibits[0].tiles.size(), 4u);
    EXPECT_EQ(f.exhibits[0].id, ~1);
    EXPECT_TRUE(log.contains("[Fences] 12 fence pieces from the map"));
    EXPECT_TRUE(log.contains("nosuchfence"));
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.loadedMap, &map);

    // An unchanged provisional region stays; a change makes it a new exhibit of the running zoo.
    EXPECT_TRUE(update().empty());
    f.remove({1, 5, 5}, map, true);
    f.previewType = Plain;
    f.place({1, 5, 5}, Plain, 1, map);
    EXPECT_TRUE(update().empty()); // the same tiles again
    // The east wall moves one column out with no update in between, so only the end state is seen:
    // 6 tiles where there were 4. The changed region then gets the first ordinary id, 1.
    f.remove({0, 3, 1}, map, true);
    f.remove({0, 3, 2}, map, true);
    f.place({0, 4, 1}, Plain, 1, map);
    f.place({0, 4, 2}, Plain, 1, map);
    f.place({1, 3, 1}, Plain, 1, map);
    f.place({1, 3, 3}, Plain, 1, map);
    EXPECT_EQ(update(), std::vector<int>({1}));
}

} // namespace
} // namespace kx1
