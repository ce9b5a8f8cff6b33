// Map design files: versions, the view, the shows, damaged files, and the sample map's design laid over its
// map the way a freeform game starts.

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Extras.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace kx1 {
namespace {

// A design of a blank 16 x 16 map: the header of the version, the body, then the view and the shows block.
std::vector<uint8_t> blankDesign(uint32_t version, uint32_t rotation, int32_t camX = 120, int32_t camY = -40,
                                 float zoom = 2.0f) {
    World blank(nullptr);
    EXPECT_TRUE(blank.loadBlank(16, 16));
    SaveGame::Writer w;
    w.bytes = {'S', '1', 'M', 'P'};
    w.u32(version);
    w.string("Blank");
    SaveGame::writeMapBody(w.bytes, blank);
    w.i32(camX);
    w.i32(camY);
    w.f32(zoom);
    w.u32(rotation);
    if (version >= 10)
        w.string(blank.shows.write(false));
    return w.bytes;
}

TEST(SaveMapDesign, OnlyVersionsFrom8ToTheCurrentLoad) {
    const uint32_t current = SaveGame::streamVersion;
    for (auto [version, loads] : {std::pair{7u, false}, std::pair{8u, true}, std::pair{29u, true},
                                  std::pair{current, true}, std::pair{current + 1, false}}) {
        World world(nullptr);
        ASSERT_TRUE(world.loadBlank(20, 20));
        world.shows.tanks[5] = {};
        EXPECT_EQ(SaveGame::loadMapDesign(blankDesign(version, 0), world), loads) << version;
        EXPECT_EQ(world.map.width, loads ? 16 : 20) << version;
        // Designs before the shows block had no shows: those of the world are cleared.
        if (version == 8) {
            EXPECT_TRUE(world.shows.tanks.empty());
        }
    }
    std::vector<uint8_t> otherMagic = blankDesign(29, 0);
    otherMagic[3] = 'Q';
    World world(nullptr);
    EXPECT_FALSE(SaveGame::loadMapDesign(otherMagic, world));
    EXPECT_FALSE(SaveGame::loadMapDesign({'S', '1', 'M'}, world));
}

TEST(SaveMapDesign, TheStoredViewIsTurnedToAndShown) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    world.rotateView(3);
    ASSERT_TRUE(SaveGame::loadMapDesign(blankDesign(29, 2), world));
    EXPECT_EQ(world.renderer.rotation, 2);
    EXPECT_EQ(world.getCamera(), (std::pair{120, -40}));
    EXPECT_EQ(world.renderer.zoom, 2.0f);

    // A rotation of 4 leaves the view as it was.
    world.setCamera(5, 6);
    ASSERT_TRUE(SaveGame::loadMapDesign(blankDesign(29, 4), world));
    EXPECT_EQ(world.renderer.rotation, 2);
    EXPECT_EQ(world.getCamera(), (std::pair{5, 6}));
}

TEST(SaveMapDesign, SavedDesignsReloadAndCutOnesFail) {
    World source(nullptr);
    ASSERT_TRUE(source.loadBlank(16, 16));
    source.map.rows[3][4].corner = {1, 2, 2, 1};
    testkit::TempDir dir;
    const std::string path = (dir / "zoo.kx1map").string();
    ASSERT_TRUE(SaveGame::saveMapDesign(path, source, "Hills"));
    EXPECT_FALSE(SaveGame::saveMapDesign((dir / "none" / "zoo.kx1map").string(), source, "Hills"));
    EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
    // A save that cannot be written leaves the design that was there whole, and no temporary file.
    const std::vector<uint8_t> bytes = testkit::readBytes(path);
    source.map.rows[3][4].corner = {0, 0, 0, 0};
    std::filesystem::create_directory(path + ".writing");
    EXPECT_FALSE(SaveGame::saveMapDesign(path, source, "A longer name than before"));
    std::filesystem::remove(path + ".writing");
    const std::string folder = (dir / "folder.kx1map").string();
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(SaveGame::saveMapDesign(folder, source, "Hills"));
    EXPECT_FALSE(std::filesystem::exists(folder + ".writing"));
    EXPECT_EQ(testkit::readBytes(path), bytes);
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(std::memcmp(bytes.data(), "S1MP\x20\0\0\0", 8), 0); // version 32

    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    ASSERT_TRUE(SaveGame::loadMapDesign(bytes, world));
    EXPECT_EQ(world.map.rows[3][4].corner, (std::array<int32_t, 4>{1, 2, 2, 1}));
    EXPECT_EQ(world.map.maxHeight, 2);
    // A cut design changes nothing in the world it was to be laid over.
    World other(nullptr);
    ASSERT_TRUE(other.loadBlank(20, 20));
    other.map.rows[5][5].corner = {3, 3, 3, 3};
    other.walkways[{2, 2}] = PathTile{"stone", {1, 1, 1, 1}};
    other.setCamera(7, 8);
    std::vector<uint8_t> before;
    SaveGame::writeMapBody(before, other);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ASSERT_FALSE(SaveGame::loadMapDesign(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), other))
            << cut;
        std::vector<uint8_t> after;
        SaveGame::writeMapBody(after, other);
        ASSERT_EQ(after, before) << cut;
        ASSERT_EQ(other.getCamera(), (std::pair{7, 8})) << cut;
    }
}

// A refused shows block puts nothing of the design over the world; a zoom the view cannot take keeps the world's.
TEST(SaveMapDesign, ARefusedDesignLeavesTheWorldAsItWas) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(20, 20));
    world.shows.tanks[5] = {};
    const int rotation = world.renderer.rotation;
    std::vector<uint8_t> before;
    SaveGame::writeMapBody(before, world);
    std::vector<uint8_t> badShows = blankDesign(29, uint32_t(rotation + 1) % 4);
    const std::string block = World(nullptr).shows.write(false);
    ASSERT_GE(badShows.size(), block.size());
    badShows.resize(badShows.size() - block.size() - 4);
    SaveGame::Writer w;
    w.string("SHOWS9");
    badShows.insert(badShows.end(), w.bytes.begin(), w.bytes.end());
    EXPECT_FALSE(SaveGame::loadMapDesign(badShows, world));
    std::vector<uint8_t> after;
    SaveGame::writeMapBody(after, world);
    EXPECT_EQ(after, before);
    EXPECT_EQ(world.renderer.rotation, rotation);
    EXPECT_EQ(world.shows.tanks.count(5), 1u);

    for (float zoom : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, -1.0f}) {
        world.renderer.zoom = 1.5f;
        ASSERT_TRUE(SaveGame::loadMapDesign(blankDesign(29, 0, 1, 2, zoom), world)) << zoom;
        EXPECT_EQ(world.renderer.zoom, 1.5f) << zoom;
        EXPECT_EQ(world.getCamera(), (std::pair{1, 2}));
    }
}

// A scenario whose map is only a blank carrying a design: a design that does not load refuses the scenario
// before the running zoo is touched, a whole one gives its map.
TEST(SaveMapDesign, ADesignThatFailsLeavesTheRunningZooAsItWas) {
    const std::vector<uint8_t> whole = blankDesign(29, 0);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(whole.size() / 2));
    testkit::TempDir dir;
    testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
    auto scenario = [](const char* design) {
        return std::string("[start]\r\ndesign=") + design + "\r\nblank=16 16\r\n";
    };
    ASSERT_TRUE(
        testkit::writeZip(dir / "designs.kxd", {{"freeform/cut.scn", scenario("maps/cut.kx1map")},
                                                {"maps/cut.kx1map", std::string(cut.begin(), cut.end())},
                                                {"freeform/whole.scn", scenario("maps/whole.kx1map")},
                                                {"maps/whole.kx1map", std::string(whole.begin(), whole.end())}}));
    testkit::LoadedResources loaded(dir / "zoo.ini");
    ASSERT_TRUE(ExtraFlags::custommaps);
    World world(&loaded.resources);
    world.mapDesignLoader = SaveGame::loadMapDesign;
    ASSERT_TRUE(world.loadBlank(20, 24));
    world.piles.addFood(1, 3, 3, 1, "hay");
    const float zoom = programZoom();
    const auto sources = world.mapSources;

    testkit::LogCapture log;
    EXPECT_FALSE(world.loadFreeform("freeform/cut.scn"));
    EXPECT_TRUE(log.contains("[World] The map design maps/cut.kx1map couldn't be put over the map"));
    EXPECT_FALSE(log.contains("WORLD LOADED"));
    EXPECT_EQ(world.map.width, 20);
    EXPECT_EQ(world.map.height, 24);
    EXPECT_EQ(world.piles.piles.size(), 1u);
    EXPECT_EQ(world.mapSources, sources);
    EXPECT_EQ(programZoom(), zoom);

    ASSERT_TRUE(world.loadFreeform("freeform/whole.scn"));
    EXPECT_EQ(world.map.width, 16);
    EXPECT_TRUE(world.piles.piles.empty());
    EXPECT_EQ(world.mapSources.at(2), "maps/whole.kx1map");
    EXPECT_EQ(world.renderer.zoom, 2.0f);
}

// A freeform game on the small map: the scenario names the design, which makes the map's pen a finished
// exhibit with its gate, gives the hut that sells its type's price and changes nothing else that the map laid out.
TEST(SaveMapDesign, TheSampleDesignFinishesTheSmallMapsPen) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ASSERT_TRUE(ExtraFlags::custommaps);
    World plain(&game.resources);
    ASSERT_TRUE(plain.loadFreeform("maps/samplesmall.zoo"));
    World world(&game.resources);
    world.mapDesignLoader = SaveGame::loadMapDesign;
    ASSERT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
    EXPECT_EQ(world.mapSources.at(2), "maps/samplesmall.kx1map");

    ASSERT_EQ(world.fences.exhibits.size(), 1u);
    const Fences::Exhibit& pen = world.fences.exhibits[0];
    EXPECT_EQ(pen.id, 1);
    EXPECT_EQ(pen.name, "Sample Exhibit");
    EXPECT_TRUE(pen.enclosed);
    EXPECT_FALSE(pen.provisional);
    EXPECT_EQ(pen.tiles, plain.fences.exhibits.at(0).tiles);
    int gates = 0;
    for (const Fences::Edge& e : world.fences.boundary(pen))
        gates += world.fences.at(e) && world.fences.at(e)->isGate;
    EXPECT_EQ(gates, 1);

    // Everything but the exhibit is as the map itself laid it out.
    World finished(&game.resources);
    ASSERT_TRUE(finished.loadFreeform("maps/samplesmall.zoo"));
    finished.fences.exhibits = world.fences.exhibits;
    finished.fences.lastExhibitId = world.fences.lastExhibitId;
    for (PlacedObjects::Object& o : finished.objects.objects)
        if (o.typeName == "samplehut") {
            EXPECT_EQ(o.price, -1.0f) << "the map gives it no price of its own";
            o.price = 3.0f;
        }
    std::vector<uint8_t> expected, got;
    SaveGame::writeMapBody(expected, finished);
    SaveGame::writeMapBody(got, world);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(world.getCamera(), plain.getCamera());
    EXPECT_EQ(world.guests.entranceX, plain.guests.entranceX);
}

} // namespace
} // namespace kx1
