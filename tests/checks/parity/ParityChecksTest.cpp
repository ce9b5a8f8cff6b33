// The parity suite on the running program's world: its check writer and frame fingerprints, the chapters on
// Basic Grass and on maps too small or too full for their fixtures, and a seeded fault that one line catches.

#include "checks/parity/ParityChecks.h"

#include "../CheckZoo.h"
#include "checks/HandOffSuites.h"

#include <SDL.h>

#include <sstream>

namespace kx1 {

namespace {

std::vector<std::string> linesOf(const std::string& text, const std::string& prefix = "") {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

bool sameTiles(const WorldMap& a, const WorldMap& b) {
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const WorldMap::Tile &p = *a.tile(x, y), &q = *b.tile(x, y);
            if (p.height != q.height || p.corner != q.corner || p.terrain != q.terrain || p.edges != q.edges ||
                p.cliffTerrain != q.cliffTerrain || a.pathAt(x, y) != b.pathAt(x, y))
                return false;
        }
    return true;
}

TEST(ParityKit, RecordCheckCountsAndWritesEachLine) {
    int total = 0, passed = 0;
    std::ostringstream out;
    ParityCheckContext check{total, passed, out};
    recordCheck(check, "one", true);
    recordCheck(check, "two", false);
    EXPECT_EQ(out.str(), "PASS one\nFAIL two\n");
    EXPECT_EQ(total, 2);
    EXPECT_EQ(passed, 1);
}

TEST(ParityKit, AFrameFingerprintLeavesOutTheRowPadding) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(image, nullptr);
    ASSERT_GT(image->pitch, 9); // rows padded to a multiple of four bytes
    auto* bytes = static_cast<uint8_t*>(image->pixels);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < image->pitch; ++i)
            bytes[y * image->pitch + i] = uint8_t(i < 9 ? 'a' + y * 9 + i : '#');
    std::vector<std::string> out;
    frameFingerprint(out, "SE", 7, image);
    frameFingerprint(out, "N", 0, nullptr);
    SDL_FreeSurface(image);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "SE/7/3x2:abcdefghijklmnopqr");
    EXPECT_EQ(out[1], "N/0/0x0:");
}

class ParityChapters : public testkit::CheckZoo {
protected:
    void SetUp() override {
        CheckZoo::SetUp();
        ASSERT_TRUE(world().loadFreeform(kParityMap));
        clearForParityChapter(world());
    }
    World& w() { return world(); }
    ResourceManager* rm() { return &run_->engine->resources(); }
};

TEST_F(ParityChapters, TheWholeSuitePassesOnItsFlatMap) {
    const std::string text = runParityChecks(w(), rm());
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(text.find("FAIL "), std::string::npos) << text;
    const std::string last = lines.back();
    const std::string count = last.substr(0, last.find('/'));
    EXPECT_EQ(last, count + "/" + count + " parity checks passed") << text;
    for (const char* line : {"PICKUP room at 3,3 on a 72x72 map", "TERRAIN room at 3,3",
                             "     cliff: sides 3333, neighbours 2222", "PANELS least over the orca: cave 7"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find("a step $206, base step $32"), std::string::npos) << text;
    EXPECT_TRUE(w().fences.exhibits.empty());
}

TEST_F(ParityChapters, TheTerrainChapterPutsItsTilesBackAndRepeatsItself) {
    WorldMap before = w().map;
    int passed = 0, total = 0;
    const std::string first = terrainParityChecks(w(), rm(), passed, total);
    // Nineteen checks: the guest-admitted check counts only when no guest came.
    EXPECT_EQ(passed, 19) << first;
    EXPECT_EQ(total, 19);
    EXPECT_TRUE(sameTiles(before, w().map));
    EXPECT_TRUE(w().fences.exhibits.empty());
    EXPECT_TRUE(w().guests.guests.empty());
    const size_t objects = w().objects.objects.size();
    EXPECT_EQ(terrainParityChecks(w(), rm(), passed, total), first);
    EXPECT_EQ(w().objects.objects.size(), objects);
}

// Water allowed under anything: the bench no longer keeps the lake away, and its line says so.
TEST_F(ParityChapters, PaintThatAllowsWaterUnderTheBenchFailsThatLine) {
    TerrainTool& tool = w().terrainTool();
    const auto hook = tool.waterHook;
    tool.waterHook = [hook](int x, int y) {
        TerrainTool::OnTile on = hook ? hook(x, y) : TerrainTool::OnTile{};
        on.allowWater = 1;
        return on;
    };
    int passed = 0, total = 0;
    const std::string text = terrainParityChecks(w(), rm(), passed, total);
    tool.waterHook = hook;
    EXPECT_NE(text.find("FAIL #292: no lake under a bench (cSwims 0)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PASS #292: a lake onto open flat grass\n"), std::string::npos) << text;
    EXPECT_EQ(total, 19);
}

TEST_F(ParityChapters, MapsTooSmallForAFixtureGiveTheRoomLineAndOneFailure) {
    ASSERT_TRUE(w().map.makeBlank(15, 15, 0));
    int passed = 0, total = 0;
    const std::string terrain = terrainParityChecks(w(), rm(), passed, total);
    EXPECT_EQ(linesOf(terrain, "PASS ").size() + linesOf(terrain, "FAIL ").size(), 2u) << terrain;
    EXPECT_NE(terrain.find("TERRAIN room at -1,-1\nFAIL #294/#292: room for the terrain fixture\n"), std::string::npos)
        << terrain;
    ASSERT_TRUE(w().map.makeBlank(14, 14, 0));
    passed = total = 0;
    EXPECT_EQ(runPanelMessageChecks(w(), rm(), passed, total),
              "PANELS room at -1,-1\nFAIL #238/#239: room for the tank and paddock fixture\n");
    EXPECT_EQ(total, 1);
    EXPECT_EQ(passed, 0);
}

// No guest can come (no guest types): one failed line, and the fixture still comes down, the ground and the
// room's paths as they were; a path whose index names no path comes back as "path".
TEST_F(ParityChapters, WithoutAGuestThePickUpFixtureStillComesDown) {
    WorldMap& map = w().map;
    map.setPath(5, 5, "sampleasphalt");
    const size_t at = size_t(6) * size_t(map.width) + 5;
    ASSERT_LT(at, map.pathGrid.size());
    map.pathGrid[at] = int16_t(map.pathNames.size() + 3);
    const WorldMap before = map;
    std::vector<Guests::Type> types;
    std::swap(types, w().guests.types);
    int passed = 0, total = 0;
    const std::string text = pickupParityChecks(w(), rm(), passed, total);
    std::swap(types, w().guests.types);
    EXPECT_EQ(linesOf(text, "FAIL "), std::vector<std::string>{"FAIL #227: a guest admitted for the pick-up fixture"})
        << text;
    EXPECT_EQ(linesOf(text, "PASS ").back(), "PASS #227: the fixture taken down (no exhibit left)");
    EXPECT_EQ(map.pathNames[size_t(map.pathAt(5, 5))], "sampleasphalt");
    ASSERT_GE(map.pathAt(5, 6), 0);
    EXPECT_EQ(map.pathNames[size_t(map.pathAt(5, 6))], "path");
    map.setPath(5, 6, "");
    WorldMap expected = before;
    expected.setPath(5, 6, "");
    EXPECT_TRUE(sameTiles(expected, map));
}

// On a blank map every tile is inside the zoo: the room is the first corner, and only the refusal that needs a
// tile outside the zoo fails. An exhibit at (1,1) moves the room one tile east.
TEST_F(ParityChapters, ThePickUpRoomOnABlankMap) {
    ASSERT_TRUE(w().loadBlank(64, 64));
    clearForParityChapter(w());
    int passed = 0, total = 0;
    const std::string text = pickupParityChecks(w(), rm(), passed, total);
    EXPECT_EQ(linesOf(text, "PICKUP room").front(), "PICKUP room at 2,2 on a 64x64 map");
    const std::vector<std::string> failed = linesOf(text, "FAIL ");
    ASSERT_EQ(failed.size(), 1u) << text;
    EXPECT_EQ(failed[0].rfind("FAIL #227: not over a building", 0), 0u) << text;
    EXPECT_TRUE(w().fences.exhibits.empty());

    const int chain = w().fences.typeIndex("chainlnk");
    for (const Fences::Edge& e :
         {Fences::Edge{1, 1, 1}, Fences::Edge{1, 1, 2}, Fences::Edge{0, 1, 1}, Fences::Edge{0, 2, 1}})
        w().fences.place(e, chain, 1, w().map);
    std::vector<int> ids;
    w().fences.updateExhibits(ids, w().map, 1, 0, 1, false);
    for (int id : ids)
        w().fences.finishExhibit(id, "Corner pen", w().map);
    ASSERT_GE(w().fences.exhibitAt(1, 1), 0) << ids.size();
    w().rebuildIndex();
    const std::string moved = pickupParityChecks(w(), rm(), passed, total);
    EXPECT_EQ(linesOf(moved, "PICKUP room").front(), "PICKUP room at 3,2 on a 64x64 map") << moved;
}

} // namespace

} // namespace kx1
