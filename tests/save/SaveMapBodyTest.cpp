// The map body: a round trip of the sample zoo, the size limits, the conversions of older versions and the
// missing-content failures.

#include "../animals/AnimalFixtures.h"
#include "TestFiles.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace kx1 {
namespace {

// The tests use the written bytes as a snapshot of a world: two worlds whose bodies are equal
// agree in everything the body stores. writeMapBody appends to the vector it is given, so it has
// to start empty here for the body to begin at byte 0.
std::vector<uint8_t> bodyOf(const World& world) {
    std::vector<uint8_t> out;
    SaveGame::writeMapBody(out, world);
    return out;
}

// The body does not hold its own version, so the caller has to pass the one whose layout the bytes
// follow. After a false result SaveGame::lastError() can tell which content was missing.
bool readBody(const std::vector<uint8_t>& bytes, World& world, uint32_t version = SaveGame::streamVersion) {
    SaveGame::Reader r(bytes);
    return SaveGame::readMapBody(r, world, version);
}

// A one-tile body in the layout of an older version, with the given path types, exhibits and filters written
// by the callers.
struct OldBody {
    uint32_t version;
    SaveGame::Writer w;
    explicit OldBody(uint32_t v, const std::vector<std::string>& paths = {}) : version(v) {
        w.i32(1);
        w.i32(1);
        // One tile is five 32-bit values and three bytes, 5 * 4 + 3 = 23 bytes. A map of 1 x 1 has
        // one such record.
        for (int i = 0; i < 5; ++i)
            w.i32(0);
        w.u8(0);
        w.u8(0);
        w.u8(14);
        w.u32(uint32_t(paths.size()));
        for (const std::string& p : paths)
            w.string(p);
        // The path grid has its own count, which must match the number of tiles, then a 16-bit
        // index into the names above for each tile. -1 stands for a tile without a path.
        w.u32(1);
        w.i16(-1);
        w.u32(0); // walkways
        w.u32(0); // pieces
    }
    // An exhibit of a version before 8 (no water cells), with or without the figures of version 2.
    void exhibit(bool third, int32_t fifthHeight, int32_t wall) {
        w.i32(1);
        w.string("Old");
        w.u8(0);
        w.u8(0);
        // This flag and the last of the five integers below are varied by the wall tests, because
        // the wall height that is loaded can depend on them as well as on the stored height.
        w.u8(third);
        for (int32_t v : {1, 0, 1, 0, fifthHeight})
            w.i32(v);
        w.f32(0);
        w.i32(wall);
        w.u8(1);
        w.u8(1);
        w.f32(100);
        w.f32(0);
        if (version >= 2)
            for (int i = 0; i < 8; ++i)
                w.f64(0);
        // The exhibit covers one tile, 0,0, which is the only one on the map, so it is not dropped
        // as lying off the map.
        w.u32(1);
        w.i32(0);
        w.i32(0);
        if (version >= 8)
            w.u32(0);
    }
};

// Builds a whole body around one exhibit, so that the wall height is the only thing the caller has
// to look at after loading.
std::vector<uint8_t> withExhibit(uint32_t version, bool third, int32_t fifth, int32_t wall) {
    OldBody b(version);
    b.w.u32(1);
    b.exhibit(third, fifth, wall);
    for (int i = 0; i < 3; ++i)
        b.w.i32(0);
    b.w.u32(0); // filters
    b.w.u32(0); // objects
    b.w.f32(0);
    b.w.u32(0);
    return b.w.bytes;
}

TEST(SaveMapBody, TheSampleZooComesBackAsItWasWritten) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World source(&game.resources);
    ASSERT_TRUE(source.loadFreeform("maps/samplesmall.zoo"));
    ASSERT_EQ(source.fences.exhibits.size(), 1u);
    Fences::Exhibit& pen = source.fences.exhibits[0];
    // The values set here are told apart from a fresh exhibit's by the checks below, and the id
    // lets the restored pen be looked up by number.
    pen.id = 7;
    pen.provisional = false;
    pen.enclosed = true;
    pen.name = "Pen";
    source.walkways[{3, 4}] = PathTile{"sampledirt", {2, 2, 3, 3}};
    ASSERT_FALSE(source.objects.objects.empty());
    source.objects.objects[0].usersThisMonth = 7; // this month's visitors are kept with last month's
    source.objects.objects[0].usersLastMonth = 3;
    const std::vector<uint8_t> bytes = bodyOf(source);

    World target(&game.resources);
    // The blank map has another size in both directions than the 32 x 32 sample, so a width or
    // height that is left over or swapped shows.
    ASSERT_TRUE(target.loadBlank(40, 20));
    ASSERT_TRUE(readBody(bytes, target));
    EXPECT_EQ(target.map.width, 32); // the stored size replaces the blank map's
    EXPECT_EQ(target.map.height, 32);
    // Writing the restored world again compares all that the body stores at once. The checks after
    // it look at single values and at things worked out on loading, such as the exhibit under a
    // tile and the art of an object, which is a pointer and has to be found anew.
    EXPECT_EQ(bodyOf(target), bytes);
    const Fences::Exhibit* restored = target.fences.exhibit(7);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->name, "Pen");
    EXPECT_TRUE(restored->enclosed);
    EXPECT_FALSE(restored->provisional);
    EXPECT_TRUE(std::isnan(restored->openedAt));
    EXPECT_EQ(target.fences.exhibitAt(20, 20), 7);
    ASSERT_EQ(target.objects.objects.size(), source.objects.objects.size());
    EXPECT_NE(target.objects.objects[0].idleArt, nullptr);
    EXPECT_EQ(target.objects.objects[0].usersThisMonth, 7);
    EXPECT_EQ(target.objects.objects[0].usersLastMonth, 3u);
    EXPECT_EQ(target.map.minHeight, source.map.minHeight);
    EXPECT_EQ(target.map.maxHeight, source.map.maxHeight);
}

TEST(SaveMapBody, SizesOfOneTo512Load) {
    World blank(nullptr);
    ASSERT_TRUE(blank.loadBlank(512, 16));
    std::vector<uint8_t> bytes = bodyOf(blank);
    World target(nullptr);
    ASSERT_TRUE(target.loadBlank(16, 16));
    EXPECT_TRUE(readBody(bytes, target));
    EXPECT_EQ(target.map.width, 512);
    for (int32_t width : {513, 0, -1}) {
        std::vector<uint8_t> bad = bytes;
        // The width is the first value of the body, so copying four bytes over its start changes
        // the width alone. The tiles that follow are still those of a 512 x 16 map.
        SaveGame::Writer w;
        w.i32(width);
        std::copy(w.bytes.begin(), w.bytes.end(), bad.begin());
        World other(nullptr);
        ASSERT_TRUE(other.loadBlank(16, 16));
        EXPECT_FALSE(readBody(bad, other)) << width;
        // A refused size must leave the world with the 16 tiles it had before.
        EXPECT_EQ(other.map.width, 16) << width;
    }
}

TEST(SaveMapBody, ADamagedPathGridFails) {
    World blank(nullptr);
    ASSERT_TRUE(blank.loadBlank(16, 16));
    blank.map.pathNames = {"sampledirt"};
    const std::vector<uint8_t> good = bodyOf(blank);
    // For 16 x 16 tiles this is 8 + 5888 + 4 + 4 + 10 = 5914: the two sizes, 256 tiles of 23
    // bytes, the count of names, the length of the name and its ten letters. The first index
    // follows the grid's count, at 5918. A change to the tile record or to the name moves both.
    const size_t grid = 8 + 16 * 16 * 23 + 4 + 4 + 10; // size, tiles, one path name, then the grid's count
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // The numbers are stored low byte first. 0xff makes the count 255 where the map has 256 tiles;
    // {1, 0} is index 1 where the only name has index 0; {0xfe, 0xff} is -2, one below the -1 of a
    // tile without a path.
    const Case cases[] = {
        {"a grid shorter than the map", grid, {0xff, 0, 0, 0}},
        {"an index past the path types", grid + 4, {1, 0}},
        {"an index below -1", grid + 4, {0xfe, 0xff}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + long(c.at));
        World target(nullptr);
        ASSERT_TRUE(target.loadBlank(16, 16));
        EXPECT_FALSE(readBody(bad, target)) << c.what;
    }
}

TEST(SaveMapBody, OlderVersionsConvertTheirWallsPathsAndFilters) {
    struct Case {
        uint32_t version;
        bool third;
        int32_t fifth, stored, wall;
    };
    // A stored 8 loads as 4 in version 6 but stays 8 in version 7, and a stored 1 stays 1 where
    // half of it would round down to 0. In the version 4 row, with the flag off and a fifth value
    // of 6, a stored 10 gives 8 and not 5.
    const Case walls[] = {{4, false, 6, 10, 8}, {6, true, 0, 8, 4}, {6, true, 0, 1, 1}, {7, true, 0, 8, 8}};
    for (const Case& c : walls) {
        World world(nullptr);
        ASSERT_TRUE(readBody(withExhibit(c.version, c.third, c.fifth, c.stored), world, c.version)) << c.version;
        ASSERT_EQ(world.fences.exhibits.size(), 1u);
        EXPECT_EQ(world.fences.exhibits[0].wallHeight, c.wall) << c.version << " " << c.stored;
    }

    // "road" becomes "path" up to version 12 when no road type exists.
    for (auto [version, name] : {std::pair{12u, "path"}, std::pair{13u, "road"}}) {
        // The single tile holds -1, so no tile uses the name and the test sees only what becomes
        // of the list of names.
        OldBody b(version, {"road"});
        b.w.u32(0);
        for (int i = 0; i < 3; ++i)
            b.w.i32(0);
        b.w.u32(0);
        b.w.u32(0);
        b.w.f32(0);
        b.w.u32(0);
        World world(nullptr);
        EXPECT_TRUE(readBody(b.w.bytes, world, version));
        ASSERT_EQ(world.map.pathNames.size(), 1u);
        EXPECT_EQ(world.map.pathNames[0], name);
    }

    // A filter of version 8 names no type file: it is the default one, which this world's data lacks.
    OldBody b(8);
    b.w.u32(0);
    for (int i = 0; i < 3; ++i)
        b.w.i32(0);
    b.w.u32(1);
    for (int i = 0; i < 3; ++i)
        b.w.i32(0);
    for (int i = 0; i < 5; ++i)
        b.w.f32(0);
    // This text is not taken for the type file: the error below names filter1.ai instead.
    b.w.string("Filter");
    b.w.i32(0);
    for (int i = 0; i < 3; ++i)
        b.w.f64(0);
    b.w.u32(0);
    b.w.f32(0);
    b.w.u32(0);
    World world(nullptr);
    EXPECT_FALSE(readBody(b.w.bytes, world, 8));
    EXPECT_EQ(SaveGame::lastError(), "Missing content: filter1.ai. Enable its mod and try again.");
}

TEST(SaveMapBody, ContentNoDataProvidesIsMissing) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    struct Case {
        const char* what;
        std::function<void(World&)> add;
        const char* file;
    };
    const Case cases[] = {
        {"an object",
         [](World& w) {
             // A copy of a real object keeps its other fields valid, so the type name is the only
             // reason to refuse the body. The error adds ".ai" to that name.
             PlacedObjects::Object o = w.objects.objects.front();
             o.typeName = "!missingthing";
             o.id = 900;
             w.objects.objects.push_back(o);
         },
         "!missingthing.ai"},
        {"a path", [](World& w) { w.map.setPath(10, 10, "!missingpath"); }, "!missingpath.ai"},
        {"a filter",
         [](World& w) {
             Fences::Filter f;
             // The type is a full path here, while the expected message gives the file name
             // without its folders.
             f.type = "scenery/other/!missingfilter.ai";
             w.fences.filters.push_back(f);
         },
         "!missingfilter.ai"},
        {"a fence type",
         [](World& w) {
             Fences::Piece p = w.fences.pieces.begin()->second;
             // Pieces refer to their type by index. The copied type is renamed at the end of the
             // list and the copied piece is pointed at that last index, so the map's own pieces
             // keep their types.
             w.fences.types.push_back(w.fences.types[size_t(p.type)]);
             w.fences.types.back().name = "!missingfence";
             p.type = int(w.fences.types.size()) - 1;
             w.fences.pieces[{1, 2, 2}] = p;
         },
         "!missingfence.ai"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh source, so that one missing type cannot hide behind that
        // of the case before.
        World source(&game.resources);
        ASSERT_TRUE(source.loadFreeform("maps/samplesmall.zoo"));
        c.add(source);
        const std::vector<uint8_t> bytes = bodyOf(source);
        World target(&game.resources);
        ASSERT_TRUE(target.loadFreeform("maps/samplesmall.zoo"));
        // The source has no such walkway, so a read that replaced the walkways before it found the
        // missing content would show in the comparison below.
        target.walkways[{1, 1}] = PathTile{"sampledirt", {2, 2, 2, 2}};
        const std::vector<uint8_t> before = bodyOf(target);
        EXPECT_FALSE(readBody(bytes, target)) << c.what;
        EXPECT_EQ(SaveGame::lastError(), std::string("Missing content: ") + c.file + ". Enable its mod and try again.")
            << c.what;
        // The body is read whole before the world changes.
        EXPECT_EQ(bodyOf(target), before) << c.what;
    }
}

// Records whose tiles lie off the map (which no writer makes) are dropped: nothing reaches past the map or the
// fences' grids sized from it. Pieces on the map's own border edges stay.
TEST(SaveMapBody, RecordsOffTheMapAreDropped) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World source(&game.resources);
    ASSERT_TRUE(source.loadFreeform("maps/samplesmall.zoo"));
    ASSERT_EQ(source.map.width, 32);
    const Fences::Piece piece = source.fences.pieces.begin()->second;
    // On a map of 32 x 32, side 1 may have x from 0 to 31 and y from 0 to 32, and side 0 the
    // reverse, since the far border needs one more line of edges than there are tiles. The dropped
    // ones go one step past a limit or, in the last, use side 2.
    const Fences::Edge kept[] = {{1, 31, 32}, {0, 32, 31}, {1, 0, 0}, {0, 0, 0}};
    const Fences::Edge dropped[] = {{1, 32, 5}, {0, 5, 32}, {1, -1, 3}, {0, 3, -1}, {1, 3, 33}, {2, 3, 3}};
    for (const Fences::Edge& e : kept)
        source.fences.pieces[e] = piece;
    for (const Fences::Edge& e : dropped)
        source.fences.pieces[e] = piece;
    for (std::pair<int, int> at : {std::pair{32, 3}, std::pair{-1, 0}, std::pair{3, 40}})
        source.walkways[at] = PathTile{"sampledirt", {2, 2, 2, 2}};
    Fences::Exhibit& pen = source.fences.exhibits.front();
    // Counted before the two tiles off the map go in, so it is the number that must be left after
    // loading.
    const size_t tiles = pen.tiles.size();
    pen.tiles.insert({50, 50});
    pen.tiles.insert({-2, 4});
    pen.savedTiles[{-3, 4}] = {};
    pen.savedTiles[{4, 32}] = {};
    // The only saved tile on the map, and so the one that the count of 1 below stands for.
    pen.savedTiles[{20, 20}] = {};
    // A filter type the data then provides, on a tile east of the map.
    std::filesystem::create_directories("scenery/other");
    // The type has to exist, or the body would be refused for missing content and the dropping of
    // the filter would not be reached.
    testkit::writeFile("scenery/other/samplefilter.ai", "[characteristics/integers]\r\n");
    forgetLooseFiles();
    Fences::Filter filter;
    filter.type = "scenery/other/samplefilter.ai";
    // The columns run from 0 to 31, so 32 is the first one past the east edge.
    filter.x = 32;
    source.fences.filters.push_back(filter);

    World target(&game.resources);
    ASSERT_TRUE(target.loadFreeform("maps/samplesmall.zoo"));
    ASSERT_TRUE(readBody(bodyOf(source), target)) << SaveGame::lastError();
    for (const Fences::Edge& e : kept)
        EXPECT_NE(target.fences.at(e), nullptr) << int(e.side) << " " << e.x << " " << e.y;
    for (const Fences::Edge& e : dropped)
        EXPECT_EQ(target.fences.at(e), nullptr) << int(e.side) << " " << e.x << " " << e.y;
    EXPECT_TRUE(target.walkways.empty());
    EXPECT_EQ(target.fences.exhibits.front().tiles.size(), tiles);
    EXPECT_EQ(target.fences.exhibits.front().savedTiles.size(), 1u);
    EXPECT_TRUE(target.fences.filters.empty());
}

// The body does not carry the second pieces of edges (a tank wall beside a fence): those that the world's map put
// there stay only on edges where the body has a piece, so that a wall the player took away stays away.
TEST(SaveMapBody, SecondPiecesStayOnlyWhereTheBodyHasAPiece) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World source(&game.resources);
    ASSERT_TRUE(source.loadFreeform("maps/samplesmall.zoo"));
    const auto [onEdge, piece] = *source.fences.pieces.begin();
    const Fences::Edge bare{1, 3, 3};
    // The test needs an edge without a piece in the body; if the sample map ever gets a fence
    // here, another edge has to be chosen.
    ASSERT_EQ(source.fences.at(bare), nullptr);
    const std::vector<uint8_t> bytes = bodyOf(source);

    World target(&game.resources);
    ASSERT_TRUE(target.loadFreeform("maps/samplesmall.zoo"));
    // One second piece goes on an edge that the body fills and one on the bare edge. Of these two,
    // only the first may be left after the read.
    target.fences.stackedPieces[onEdge] = piece;
    target.fences.stackedPieces[bare] = piece;
    ASSERT_TRUE(readBody(bytes, target));
    EXPECT_EQ(target.fences.stackedPieces.size(), 1u);
    EXPECT_EQ(target.fences.stackedPieces.count(onEdge), 1u);
}

} // namespace
} // namespace kx1
