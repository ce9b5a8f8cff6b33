/*
 * Loads blank, archived and broken maps into a World built without resources, and checks what each
 * load changes or leaves alone. The tests read the World's state directly and match the lines it
 * logs, so the wording of those lines is fixed here too. Archives are written to a temporary
 * folder from sample map data. Several tests plant values by hand before a load, so that a reset,
 * or the lack of one, shows.
 */
#include "SampleMaps.h"
#include "TestFiles.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kx1 {
namespace {

using testkit::LogCapture;

// Folds the map's size and each tile's corners 0 and 2 and terrain into one number; a change to
// the other corners alone does not show. Corners 1 and 2 with terrain 3 add 7 + 6 + 3 = 16 for
// that tile. The multiplication by 31 makes the order of tiles count, and unsigned overflow simply
// wraps.
size_t tileHash(const WorldMap& map) {
    size_t h = size_t(map.width) * 1000003u + size_t(map.height);
    for (const auto& row : map.rows)
        for (const WorldMap::Tile& t : row)
            h = h * 31 + std::hash<int>()(t.corner[0] * 7 + t.corner[2] * 3 + t.terrain);
    return h;
}

TEST(WorldLoad, BlankMapsWithinTheirBounds) {
    World world(nullptr);
    LogCapture log;
    // Each size misses one bound by one tile: 15 is below the least side of 16, and 513 above the
    // greatest of 512.
    for (auto [w, h] : {std::pair{15, 16}, {16, 15}, {513, 16}, {16, 513}}) {
        EXPECT_FALSE(world.loadBlank(w, h)) << w << "x" << h;
        // A refused size must not log even the loading line, so the same capture is still empty
        // when the good load below starts.
        EXPECT_TRUE(log.lines().empty());
    }
    ASSERT_TRUE(world.loadBlank(16, 512));
    EXPECT_TRUE(log.contains("[World] Loading map: (a blank map)"));
    EXPECT_TRUE(log.contains("[World]   Map: 16x512 tiles"));
    EXPECT_TRUE(log.contains("[World]   Format version: 0, heights 0..0"));
    EXPECT_TRUE(log.contains("[World] === WORLD LOADED ==="));
    EXPECT_EQ(world.pendingBlankW, 0);
    EXPECT_EQ(world.mapSources, (std::vector<std::string>{"", "", ""}));
    // An empty name without a pending blank size reads nothing.
    log.clear();
    EXPECT_FALSE(world.loadFreeform(""));
    EXPECT_TRUE(log.contains("[World] ERROR: Failed to load file!"));
}

TEST(WorldLoad, FailedLoadsLeaveTheZooAsItWas) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "small.zoo", testkit::zooFile(sample::smallMap(106)));
    testkit::writeFile(dir / "notamap.zoo", std::string("this is not a zoo at all, only some text"));
    std::filesystem::create_directory(dir / "folder.zoo");
    World world(nullptr);
    ASSERT_TRUE(world.loadFreeform((dir / "small.zoo").string()));
    EXPECT_EQ(world.map.width, 32);
    EXPECT_EQ(world.reader.version, 106u);
    // The pile is planted so that a failed load which cleared the zoo before reading the file
    // would be noticed.
    world.piles.addFood(1, 3, 3, 1, "hay");
    const size_t hash = tileHash(world.map);
    const auto sources = world.mapSources;
    const size_t entities = world.reader.entities.size();

    struct Case {
        std::string name, line;
    } cases[] = {{(dir / "missing.zoo").string(), "[World] ERROR: Failed to load file!"},
                 {(dir / "notamap.zoo").string(), "[World] ERROR: ZooReader failed to parse!"},
                 {(dir / "folder.zoo").string(), "[World] ERROR: Failed to load file!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps an earlier case's error line from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(world.loadFreeform(c.name));
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_FALSE(log.contains("WORLD LOADED"));
        EXPECT_EQ(tileHash(world.map), hash);
        EXPECT_EQ(world.mapSources, sources);
        EXPECT_EQ(world.reader.entities.size(), entities);
        EXPECT_EQ(world.reader.version, 106u);
        EXPECT_EQ(world.piles.piles.size(), 1u);
    }
}

TEST(WorldLoad, ANewZooHasNoWalkwaysAndNoChosenObject) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(20, 20));
    world.walkways[{3, 4}] = PathTile{"stnepath", {2, 2, 2, 2}};
    world.selectObject("objects/bench/bench.ai", 40, 0);
    // Set by hand, since no mouse has moved here, so that the load has a pending object to drop.
    world.objectPending = true;
    ASSERT_TRUE(world.ghost);

    ASSERT_TRUE(world.loadBlank(16, 16));
    EXPECT_TRUE(world.walkways.empty());
    EXPECT_TRUE(world.objectType.empty());
    EXPECT_FALSE(world.objectPending);
    EXPECT_EQ(world.ghost, nullptr);
    // Choosing the same type again gives it a ghost afresh.
    world.selectObject("objects/bench/bench.ai", 40, 0);
    EXPECT_EQ(world.objectType, "objects/bench/bench.ai");
    EXPECT_TRUE(world.ghost);
}

TEST(WorldLoad, ScenarioNamesResolveToTheirMaps) {
    // Names under freeform/ lead to maps/, while scenario/ keeps its folder; the last case shows
    // that whatever follows .scn is dropped as well.
    struct Case {
        std::string name, path;
    } cases[] = {{"freeform/ff01.scn", "maps/ff01.zoo"},
                 {"scenario/tutorial.scn", "scenario/tutorial.zoo"},
                 {"freeform/ff02.scn.bak", "maps/ff02.zoo"}};
    World world(nullptr);
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(world.loadFreeform(c.name)); // no such map file
        EXPECT_TRUE(log.contains("[World] Resolved path: " + c.path)) << c.name;
        EXPECT_TRUE(log.contains("[World] ERROR: Failed to load file!"));
    }
    // A blank map loaded before does not carry over.
    ASSERT_TRUE(world.loadBlank(20, 20));
    LogCapture log;
    EXPECT_FALSE(world.loadFreeform("maps/none.zoo"));
    EXPECT_EQ(world.map.width, 20);
}

TEST(WorldLoad, TheViewOfAnExactArchive) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "small.zoo", testkit::zooFile(sample::smallMap(106)));
    World world(nullptr);
    // An entrance no load has set, so that the -1 expected below proves the reset.
    world.guests.entranceX = 5;
    ASSERT_TRUE(world.loadFreeform((dir / "small.zoo").string()));
    EXPECT_TRUE(world.reader.exact);
    EXPECT_EQ(world.guests.entranceX, -1);
    EXPECT_EQ(world.renderer.mapWidth, 32);
    EXPECT_EQ(world.defaultZoom, world.renderer.zoom);
    EXPECT_EQ(world.mapSources[0], world.mapSources[1]);
}

} // namespace
} // namespace kx1
