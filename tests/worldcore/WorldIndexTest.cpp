// The occupancy grids built from placed objects and filters, and the per-tile unit lists.

#include "worldcore/WorldIndex.h"

#include "foundation/IniReader.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Each test gets a fresh map and index, so cached footprints and units never carry over from one
// test to the next.
struct WorldIndexFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(map.makeBlank(16, 16, 0)); }
    // Footprints given straight to the cache, as a type file would give them.
    void type(const std::string& name, int fx, int fy) {
        // Keys and values are parallel lists: entry i of one belongs to entry i of the other, so
        // both must be pushed together.
        index.footprintKeys.push_back("scenery/" + name);
        index.footprintValues.push_back({fx, fy});
        index.avoidEdgeCache["scenery/" + name] = name == "hedge";
    }
    WorldIndex::Placed at(const std::string& name, float x, float y, int facing = 0, const char* kind = "scenery") {
        return {"scenery", name, kind, x, y, facing, false};
    }
    WorldMap map;
    WorldIndex index;
};

// Footprints count half tiles. The 2 x 2 statue centred on (10.5, 7.5) fills exactly tile (10, 7)
// with all four quarter bits, 0xf, while the 1 x 1 lamp takes only the first quarter of (3, 4),
// bit 1, yet its tile is reported as occupied.
TEST_F(WorldIndexFixture, FootprintsSetTilesAndQuarterCells) {
    type("statue", 2, 2);
    type("lamp", 1, 1);
    index.build(map, {at("statue", 10.5f, 7.5f), at("lamp", 3.25f, 4.25f)}, {}, nullptr);
    EXPECT_EQ(index.blockAt(10, 7), WorldIndex::Object);
    EXPECT_EQ(index.cornersAt(10, 7), 0xf);
    for (auto [x, y] : {std::pair{9, 7}, {11, 7}, {10, 6}, {10, 8}})
        EXPECT_EQ(index.blockAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(index.blockAt(3, 4), WorldIndex::Object);
    EXPECT_EQ(index.cornersAt(3, 4), 1);
    EXPECT_EQ(index.blockAt(-1, 0), 0);
    EXPECT_EQ(index.cornersAt(99, 0), 0);
}

TEST_F(WorldIndexFixture, QuarterTurnedFootprintsCoverTheTurnedTiles) {
    type("bench", 4, 2);
    for (int facing : {0, 4, 1, 5}) { // 1 and 5 are no quarter turn: the sides stay
        SCOPED_TRACE(facing);
        // Four half tiles by two make 2 x 1 tiles: around (8.0, 8.5) they span x 7..9 and y 8..9.
        // The turned case below moves the centre to (8.5, 8.0) so that its span again ends on tile
        // borders.
        index.build(map, {at("bench", 8.0f, 8.5f, facing)}, {}, nullptr);
        EXPECT_EQ(index.blockAt(7, 8), 1);
        EXPECT_EQ(index.blockAt(8, 8), 1);
        EXPECT_EQ(index.blockAt(8, 7), 0);
    }
    for (int facing : {2, 3, 6, 7}) {
        SCOPED_TRACE(facing);
        index.build(map, {at("bench", 8.5f, 8.0f, facing)}, {}, nullptr);
        EXPECT_EQ(index.blockAt(8, 7), 1);
        EXPECT_EQ(index.blockAt(8, 8), 1);
        EXPECT_EQ(index.blockAt(7, 8), 0);
    }
}

TEST_F(WorldIndexFixture, LaterObjectsAndFiltersWriteTheirCode) {
    type("hut", 2, 2);
    type("bench", 2, 2);
    type("hedge", 2, 2);
    WorldIndex::Placed held = at("bench", 1.5f, 1.5f);
    held.held = true;
    // Objects are written in list order and filters after them. On (5, 5) the bench therefore
    // replaces the hut, on (2, 2) the filter replaces the bench, the filter at (15, 15) is cut at
    // the map's edge, and the held bench leaves no mark.
    index.build(map,
                {at("hut", 5.5f, 5.5f, 0, "building"), at("bench", 5.5f, 5.5f), at("bench", 2.5f, 2.5f),
                 at("hut", 6.5f, 6.5f, 0, "building"), at("hedge", 9.5f, 9.5f), held},
                {{2, 2, 2, 1}, {15, 15, 4, 4}}, nullptr);
    EXPECT_EQ(index.blockAt(5, 5), WorldIndex::Object);
    EXPECT_EQ(index.blockAt(6, 6), WorldIndex::Building);
    EXPECT_EQ(index.blockAt(2, 2), WorldIndex::WaterFilter);
    EXPECT_EQ(index.blockAt(3, 2), WorldIndex::WaterFilter);
    EXPECT_EQ(index.blockAt(15, 15), WorldIndex::WaterFilter);
    EXPECT_EQ(index.blockAt(1, 1), 0);
    EXPECT_TRUE(index.avoidsEdgeAt(9, 9));
    EXPECT_FALSE(index.avoidsEdgeAt(5, 5));
}

TEST_F(WorldIndexFixture, HugeFootprintsStayBounded) {
    // A damaged type file: its footprint is cut to the largest map before the build walks it.
    type("wall", 2'000'000'000, 2);
    index.build(map, {at("wall", 8.0f, 8.5f)}, {}, nullptr);
    EXPECT_EQ(index.blockAt(0, 8), 1);
    EXPECT_EQ(index.blockAt(15, 8), 1);
}

TEST_F(WorldIndexFixture, UnitsNearAnswerTheNearestFirst) {
    // Even without objects the build is needed: it prepares the grid the units are sorted into,
    // and an index never built drops them.
    index.build(map, {}, {}, nullptr);
    index.clearUnits();
    index.addUnit(2, 1, 5.0f, 5.0f);
    index.addUnit(1, 2, 6.5f, 5.0f);
    index.addUnit(0, 3, 5.25f, 5.0f);
    index.addUnit(1, 4, -0.5f, 3.0f); // off the grid
    index.addUnit(1, 5, 12.0f, 12.0f);
    index.addUnit(1, 2, 6.5f, 5.0f); // twice in one step: listed twice
    // The distances are 0, 0.25 and 1.5 twice, all within 2, while unit 5 is far outside.
    std::vector<WorldIndex::Unit> near = index.unitsNear(5.0f, 5.0f, 2.0f);
    std::vector<int> ids;
    for (const auto& u : near)
        ids.push_back(u.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2, 2}));
    // The radius is inclusive, so 0 still finds a unit standing exactly on the point.
    ASSERT_EQ(index.unitsNear(5.25f, 5.0f, 0).size(), 1u);
    EXPECT_EQ(index.unitsNear(5.25f, 5.0f, 0)[0].id, 3);
    // The unit off the grid was never listed, so even a search centred on it finds nothing.
    EXPECT_TRUE(index.unitsNear(-0.5f, 3.0f, 0.1f).empty());
    index.clearUnits();
    EXPECT_TRUE(index.unitsNear(5.0f, 5.0f, 10.0f).empty());
}

TEST(WorldIndex, AnIndexNeverBuiltAnswersNothing) {
    WorldIndex index;
    index.addUnit(1, 1, 0.5f, 0.5f);
    EXPECT_TRUE(index.unitsNear(0.5f, 0.5f, 1).empty());
    EXPECT_EQ(index.blockAt(0, 0), 0);
    EXPECT_FALSE(index.avoidsEdgeAt(0, 0));
    // Nothing is checked afterwards: the call only has to return without writing to grids that do
    // not exist.
    index.fillBlock(0, 0, 4, 4, WorldIndex::StaffBase);
}

TEST(WorldIndex, TypesFoundNowhereAreLookedUpOnceUntilForgotten) {
    WorldIndex index;
    EXPECT_EQ(objectFootprint(index, "Scenery", "Nothing", nullptr), (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(objectFootprint(index, "scenery", "nothing", nullptr), (std::pair<int32_t, int32_t>{0, 0}));
    // The key ignores case, so both spellings share one entry. The miss itself is stored as 0 x 0,
    // which saves a second search until forgetTypes drops it.
    EXPECT_EQ(index.footprintKeys.size(), 1u);
    index.forgetTypes();
    EXPECT_TRUE(index.footprintKeys.empty());
}

} // namespace

} // namespace kx1
