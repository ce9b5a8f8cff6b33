/*
 * Feeds hand-made archives and blank maps to the map and checks corner heights, edges, paths,
 * objects and log lines. A map needs a successful load or makeBlank before edits take effect, and
 * a refused one leaves the earlier map in place. Height edits reach the corners at once, while the
 * edge codes wait for refreshAround or updateCliffs. The revision counter rises once per load,
 * blank map or path change that took effect, so it shows whether a call did anything.
 */
#include "worldcore/WorldMap.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <climits>

namespace kx1 {
namespace {

using testkit::LogCapture;

// A decoded archive of w x h flat tiles at height 0.
ZooReader flatReader(int w, int h) {
    ZooReader r;
    r.width = w;
    r.height = h;
    r.tiles.assign(size_t(w) * size_t(h), ZooReader::Tile{});
    return r;
}

// Positions are in archive units, 64 to a tile.
ZooReader::Entity entity(const std::string& cls, const std::string& item, int x, int y, const std::string& name = "") {
    ZooReader::Entity e;
    e.className = cls;
    e.itemName = item;
    e.x = x;
    e.y = y;
    e.name = name;
    return e;
}

TEST(WorldMap, CornersFromTheSlopeByte) {
    struct Case {
        uint8_t slope;
        std::array<int32_t, 4> corners;
    };
    // The byte holds four two-bit offsets: bits 0-1 for corner 0, 6-7 for corner 1, 4-5 for corner
    // 2 and 2-3 for corner 3. Corner 0 stays at the tile height, and the others get height + own
    // offset - base offset. 0xd5 has offsets 1, 3, 1, 1, so corner 1 is 5 + 3 - 1 = 7 and the rest
    // are 5.
    const Case cases[] = {
        {0x00, {5, 5, 5, 5}}, {0x03, {5, 2, 2, 2}}, // the base corner's own offset is taken off every other corner
        {0x40, {5, 6, 5, 5}}, {0x10, {5, 5, 6, 5}}, {0x04, {5, 5, 5, 6}}, {0xd5, {5, 7, 5, 5}},
    };
    for (const Case& c : cases) {
        ZooReader r = flatReader(2, 1);
        // The second tile is used, so x has to find its place in the flat tile list, and tile (0,
        // 0) remains as dry ground to compare with.
        r.tiles[1] = {5, c.slope, 9, 0x5a};
        WorldMap map;
        ASSERT_TRUE(map.load(r));
        const WorldMap::Tile* t = map.tile(1, 0);
        EXPECT_EQ(t->corner, c.corners) << int(c.slope);
        EXPECT_EQ(t->height, 5);
        EXPECT_EQ(t->terrain, 9);
        EXPECT_EQ(t->edges, 0x5a);
        EXPECT_EQ(t->cliffTerrain, 14);
        EXPECT_TRUE(map.isWater(1, 0));
        EXPECT_FALSE(map.isWater(0, 0));
    }
}

TEST(WorldMap, ExtremeArchiveHeightsAreHeldBack) {
    ZooReader r = flatReader(2, 1);
    r.tiles[0] = {INT32_MIN, 0x03, 0, 0};
    r.tiles[1] = {INT32_MAX, 0xc0, 0, 0};
    WorldMap map;
    ASSERT_TRUE(map.load(r));
    // The height is limited first and the offset applied afterwards, so a corner may pass the
    // limit by up to 3. In the other order the sum would overflow at the ends of the int32 range.
    EXPECT_EQ(map.tile(0, 0)->corner[1], -WorldMap::maxHeightSteps - 3);
    EXPECT_EQ(map.tile(1, 0)->corner[1], WorldMap::maxHeightSteps + 3);
}

TEST(WorldMap, LoadPathsEntranceAndObjects) {
    ZooReader r = flatReader(3, 2);
    // (64, 64) is tile (1, 1) and (130, 10) is tile (2, 0). The two dirt paths fall in columns -1
    // and 3 of a map three wide, so neither is placed and "dirt" gets no entry in pathNames.
    // Rounding -1 toward zero would wrongly put one on (0, 0).
    r.entities = {entity("paths", "asphalt", 64, 64),
                  entity("paths", "dirt", -1, 0),
                  entity("paths", "dirt", 64 * 3, 0),
                  entity("paths", "asphalt", 130, 10),
                  entity("building", "gate", 0, 0, "a"),
                  entity("building", "zoogate", 0, 0, ""),
                  entity("building", "eastgate", 0, 0, "Main Gate"),
                  entity("building", "northgate", 0, 0, "b")};
    WorldMap map;
    LogCapture log;
    ASSERT_TRUE(map.load(r));
    EXPECT_EQ(map.pathNames, (std::vector<std::string>{"asphalt"}));
    EXPECT_EQ(map.pathAt(1, 1), 0);
    EXPECT_EQ(map.pathAt(2, 0), 0);
    EXPECT_EQ(map.pathAt(0, 0), -1); // x = -1 lies in column -1
    EXPECT_EQ(map.pathAt(9, 9), -1);
    // The third of four buildings supplies the entrance, so neither the first nor the last simply
    // wins, and it is the entity's name that is kept, not its item name.
    EXPECT_EQ(map.entranceType, "Main Gate");
    // All entities are recorded, including the paths that lie off the map.
    ASSERT_EQ(map.objects.size(), 8u);
    EXPECT_EQ(map.objects[4], (WorldMap::ObjectNames{"building", "", "gate"}));
    // Placing the paths during a load does not count as separate changes.
    EXPECT_EQ(map.revision, 1u);
    EXPECT_TRUE(log.contains("[WorldMap] Loaded 3x2, heights 0..0"));
    EXPECT_TRUE(log.contains("[WorldMap]   Type  0 (Grass): 6 tiles"));
}

TEST(WorldMap, DumpOfTheObjects) {
    ZooReader r = flatReader(1, 1);
    ZooReader::Entity e = entity("objects", "rock", 3, 4, "Rocky");
    e.typeName = "scenery";
    e.id = 9;
    e.payload = {0xab, 0x01};
    r.entities = {e};
    // Set before load, because the dump is written while the archive is read.
    testkit::ScopedEnv env("KX_DUMP_OBJECTS", "");
    LogCapture log;
    WorldMap map;
    ASSERT_TRUE(map.load(r));
    // The payload is printed as its byte count, then each byte as two hex digits with a space
    // behind it, the last one included.
    EXPECT_TRUE(log.contains("[OBJ] objects/scenery/rock at 3,4 z 0 id 9 'Rocky' payload 2: ab 01 "));
}

TEST(WorldMap, RefusedSizesLeaveTheMapAsItWas) {
    WorldMap map;
    ASSERT_TRUE(map.makeBlank(4, 3, 2));
    map.setPath(1, 1, "dirt");
    uint32_t revision = map.revision;
    LogCapture log;
    for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-1, 5}, {513, 2}}) {
        // Negative sizes are raised to 0 for building the list, since size_t(-1) would ask for an
        // enormous one. The real numbers are put back below. For 513 x 2 the tiles are complete,
        // so the width alone causes the refusal.
        ZooReader r = flatReader(std::max(w, 0), std::max(h, 0));
        r.width = w;
        r.height = h;
        EXPECT_FALSE(map.load(r));
        EXPECT_TRUE(
            log.contains("[WorldMap] ERROR: Invalid map dimensions " + std::to_string(w) + "x" + std::to_string(h)));
    }
    ZooReader missingTiles = flatReader(2, 2);
    // Three tiles for a 2 x 2 map: the sizes are valid, but the list does not match them.
    missingTiles.tiles.pop_back();
    EXPECT_FALSE(map.load(missingTiles));
    EXPECT_FALSE(map.makeBlank(-4, 4, 0));
    EXPECT_FALSE(map.makeBlank(4, 100000, 0));
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.rows.size(), 3u);
    EXPECT_EQ(map.pathAt(1, 1), 0);
    EXPECT_EQ(map.revision, revision);
}

TEST(WorldMap, BlankMap) {
    WorldMap map;
    LogCapture log;
    ASSERT_TRUE(map.makeBlank(3, 2, -1));
    EXPECT_TRUE(log.contains("[WorldMap] A blank map, 3x2, at height -1"));
    EXPECT_EQ(map.tile(2, 1)->corner, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    // Both ends of the range start from the map's own level, not from 0.
    EXPECT_EQ(map.minHeight, -1);
    EXPECT_EQ(map.maxHeight, -1);
    EXPECT_EQ(map.pathGrid.size(), 6u);
    EXPECT_EQ(map.tile(3, 0), nullptr);
    EXPECT_EQ(map.tile(0, -1), nullptr);
    // An empty blank map is accepted and counts as a revision, although load refuses a size of 0.
    ASSERT_TRUE(map.makeBlank(0, 0, 0));
    EXPECT_TRUE(map.rows.empty());
    EXPECT_EQ(map.revision, 2u);
}

TEST(WorldMap, RaiseVertexAndCliffs) {
    WorldMap map;
    map.makeBlank(3, 3, 0);
    // The map's corner point belongs to one tile only. The tile's height follows its corner 0.
    map.raiseVertex(0, 0, 1);
    EXPECT_EQ(map.tile(0, 0)->corner, (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(map.tile(0, 0)->height, 1);
    EXPECT_EQ(map.tile(0, 0)->edges, 0); // not refreshed until asked
    EXPECT_EQ(map.maxHeight, 1);

    // The point is corner 0 of the tile south-east of it, 1 of the south-west one, 2 of the
    // north-west one and 3 of the north-east one. All four must move together or the ground would
    // tear.
    map.raiseVertex(1, 1, 2); // shared by four tiles
    EXPECT_EQ(map.tile(1, 1)->corner[0], 2);
    EXPECT_EQ(map.tile(0, 1)->corner[1], 2);
    EXPECT_EQ(map.tile(0, 0)->corner[2], 2);
    EXPECT_EQ(map.tile(1, 0)->corner[3], 2);
    map.refreshAround(0, 0);
    // Tile (0, 0): its north and west edges lie off the map, its east edge slopes toward the shared point.
    EXPECT_EQ(map.tile(0, 0)->edges, (1 << 4) | (1 << 2));
    // The refresh reaches the neighbour too. Edge codes take two bits each: north 6-7, east 4-5,
    // south 2-3, west 0-1, with 1 for a sloping edge.
    EXPECT_EQ(map.tile(1, 0)->edges & 3, 1);

    map.raiseVertex(1, 1, -5);
    EXPECT_EQ(map.maxHeight, 2); // lowering never lowers the top of the range
    EXPECT_EQ(map.minHeight, -3);

    // A cliff: tile (2, 2) alone is raised, so it no longer meets its neighbours.
    WorldMap cliff;
    cliff.makeBlank(3, 3, 0);
    // Written directly, because raiseVertex moves all tiles at a point and so could never open a
    // gap between them.
    cliff.tile(2, 2)->corner = {4, 4, 4, 4};
    cliff.tile(2, 2)->height = 4;
    cliff.updateCliffs(2, 2);
    // North and west edges get 3, the high side of a cliff, and the facing edges of the two
    // neighbours get 2, the low side. East and south lie off the map and stay 0.
    EXPECT_EQ(cliff.tile(2, 2)->edges, (3 << 6) | 3);
    EXPECT_EQ((cliff.tile(2, 1)->edges >> 2) & 3, 2);
    EXPECT_EQ((cliff.tile(1, 2)->edges >> 4) & 3, 2);
}

TEST(WorldMap, PlainTiles) {
    struct Case {
        std::array<int32_t, 4> corners;
        bool plain;
    };
    // Plain means flat, or one whole side raised by exactly 1. Opposite corners, one corner, three
    // corners or a side raised by 2 are not.
    const Case cases[] = {
        {{0, 0, 0, 0}, true},  {{1, 1, 0, 0}, true},  {{0, 1, 1, 0}, true},  {{1, 0, 0, 1}, true},
        {{1, 0, 1, 0}, false}, {{1, 0, 0, 0}, false}, {{1, 1, 1, 0}, false}, {{2, 2, 0, 0}, false},
    };
    WorldMap map;
    map.makeBlank(1, 1, 0);
    for (const Case& c : cases) {
        map.tile(0, 0)->corner = c.corners;
        EXPECT_EQ(map.isPlainTile(0, 0), c.plain) << c.corners[0] << c.corners[1] << c.corners[2] << c.corners[3];
    }
    EXPECT_FALSE(map.isPlainTile(1, 0));
}

TEST(WorldMap, Paths) {
    WorldMap map;
    map.setPath(0, 0, "dirt"); // no map yet: nothing happens
    EXPECT_EQ(map.revision, 0u);
    map.makeBlank(2, 2, 0);
    map.setPath(0, 0, "dirt");
    map.setPath(1, 0, "stone");
    map.setPath(1, 1, "dirt");
    map.setPath(5, 5, "dirt");
    // A path tile stores an index into pathNames, given in order of first use: dirt is 0, stone 1,
    // and the second dirt tile reuses 0.
    EXPECT_EQ(map.pathAt(1, 1), 0);
    EXPECT_EQ(map.pathAt(1, 0), 1);
    map.setPath(1, 0, "");
    EXPECT_EQ(map.pathAt(1, 0), -1);
    // Removing the last stone path keeps its name, so the indices stored on other tiles stay
    // valid.
    EXPECT_EQ(map.pathNames.size(), 2u);
    // One for the blank map, three for the placed paths and one for the removal. The call at (5,
    // 5) is off the map and adds nothing.
    EXPECT_EQ(map.revision, 5u);
}

TEST(WorldMap, FootprintTurnsAtQuarterFacings) {
    for (int facing = 0; facing < 8; ++facing) {
        // These are the facings with bit 1 set. The sides 3 and 1 differ, so a missed swap shows.
        bool turned = facing == 2 || facing == 3 || facing == 6 || facing == 7;
        EXPECT_EQ(WorldMap::footprint(3, 1, facing), (turned ? std::array<int, 2>{1, 3} : std::array<int, 2>{3, 1}))
            << facing;
    }
    // Sides below 1 are lifted to 1, so an object always covers at least one tile.
    EXPECT_EQ(WorldMap::footprint(0, -2, 0), (std::array<int, 2>{1, 1}));
}

} // namespace
} // namespace kx1
