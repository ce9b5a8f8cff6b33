// The ground of the sample maps drawn on the software renderer: replay of unchanged frames, invalidation,
// cliff fringes, path pieces and a stored picture of the small map.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "SampleMaps.h"
#include "foundation/Fnv1a.h"
#include "foundation/Paths.h"
#include "render/RenderScale.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kx1 {

namespace {

// Each test draws with a fresh view, map, database and software renderer over one shared copy of
// the sample game. The renderer writes into surface, whose pixels the tests read back, while the
// counters and recorded batches of view tell in which way a frame was produced.
struct TerrainDrawing : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*folder / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(Paths::init());
        forgetLooseFiles();
        float progress = 0;
        resources.loadResourceMap(&progress, 50);
        resources.loadPalettes(&progress, 100);
        db.initialise(&resources);
        db.loadTerrainTypes();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        // Half of the 640 by 400 surface, so that the view covers it fully.
        view.halfWidth = 320;
        view.halfHeight = 200;
    }
    void TearDown() override {
        db.clearCache();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void loadSmallMap() {
        // Keeps the file's bytes alive until map.load is done, as the reader is given only a
        // pointer and a length.
        std::string bytes = testkit::zooFile(sample::smallMap(106));
        ZooReader reader;
        ASSERT_TRUE(reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        ASSERT_TRUE(map.load(reader));
        view.rotation = 0;
        view.mapWidth = map.width;
        view.mapHeight = map.height;
        view.centerOn(16, 16, 2);
    }
    // Searches the batches recorded for the frame, which tells what a draw used without looking at
    // pixels.
    bool usedTexture(SDL_Texture* texture) const {
        return std::any_of(view.recordedBatches.begin(), view.recordedBatches.end(),
                           [&](const WorldRenderer::RecordedBatch& b) { return b.texture == texture; });
    }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    testkit::ScopedCwd cwd{*folder / "game"};
    testkit::SwitchedOnMods mods{user / "mods.cfg", *folder / "game" / "mods", {}};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
    SpriteDatabase db;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    WorldMap map;
    WorldRenderer view;
};
testkit::TempDir* TerrainDrawing::folder = nullptr;

TEST_F(TerrainDrawing, AnUnchangedFrameIsReplayedAndAnEditRedraws) {
    loadSmallMap();
    view.drawTerrain(renderer, map, db);
    ASSERT_TRUE(view.cacheValid);
    const size_t flushes = view.recordedBatches.size();
    ASSERT_GT(flushes, 0u);
    const uint64_t calls = view.geometryCalls;
    // Each recorded batch cost one geometry call, so a replay must add exactly the same number
    // once more.
    EXPECT_EQ(calls, flushes);

    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
    EXPECT_EQ(view.geometryCalls, calls + flushes);

    // An edit moves the map's revision on, and the record holds only for the revision it was
    // prepared from, so this frame is drawn anew and replayCount stays at 1.
    map.raiseVertex(10, 10, 1);
    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
    EXPECT_EQ(view.preparedRevision, map.revision);
    view.camX += 5;
    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
}

TEST_F(TerrainDrawing, AnUnchangedFrameOverClearedBlackIsShownFromAPictureWithTheSamePixels) {
    loadSmallMap();
    // A viewport off the corner and a scale: the picture must land where the batches would.
    const SDL_Rect area{30, 20, 580, 360};
    // Clears to black, draws with viewport and scale set, then puts both back and returns a copy
    // of the pixels. The flag is the caller's promise that the ground falls on cleared black; it
    // is raised for this one draw, so that later draws start without it.
    auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        RenderScale::setViewport(renderer, &area);
        RenderScale::setScale(renderer, 1.5f, 1.5f);
        view.groundOnClearedBlack = true;
        view.drawTerrain(renderer, map, db);
        view.groundOnClearedBlack = false;
        RenderScale::setScale(renderer, 1, 1);
        RenderScale::setViewport(renderer, nullptr);
        return std::string(static_cast<const char*>(surface->pixels), size_t(surface->pitch) * size_t(surface->h));
    };
    // At scale 1.5 the area shows 580 / 1.5 by 360 / 1.5 units, and half of that is a third of
    // each side: 193 by 120.
    view.halfWidth = int(area.w / 3.0f), view.halfHeight = int(area.h / 3.0f);
    view.centerOn(16, 16, 2);
    const std::string fresh = frame();
    // Two counters tell the ways of showing a frame apart: filling the picture raises both
    // geometryCalls and pictureCopies, a copy alone raises only pictureCopies, and a batch replay,
    // like a fresh draw, raises only geometryCalls.
    const uint64_t calls = view.geometryCalls;
    EXPECT_EQ(frame(), fresh); // the picture is drawn from the record, then copied
    EXPECT_EQ(view.pictureCopies, 1u);
    const uint64_t afterFill = view.geometryCalls;
    EXPECT_EQ(frame(), fresh); // copied alone
    EXPECT_EQ(view.pictureCopies, 2u);
    EXPECT_EQ(view.geometryCalls, afterFill);
    EXPECT_GT(afterFill, calls);

    // An edit draws afresh, and the next unchanged frame shows the new ground, not the old picture.
    map.raiseVertex(16, 16, 2);
    // A fresh draw makes no copy, so after the edit only the repeated frame takes pictureCopies
    // from 2 to 3.
    const std::string edited = frame();
    EXPECT_NE(edited, fresh);
    EXPECT_EQ(frame(), edited);
    EXPECT_EQ(view.pictureCopies, 3u);

    // Without the promise of a cleared frame the record is replayed batch by batch.
    const uint64_t before = view.geometryCalls;
    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.pictureCopies, 3u);
    EXPECT_GT(view.geometryCalls, before);
}

TEST_F(TerrainDrawing, CliffsUseTheFringeOnlyAtTheUsualProportions) {
    loadSmallMap();
    view.centerOn(6, 24, 4); // the raised shelf
    SDL_Texture* fringe = db.fringeTexture(renderer);
    ASSERT_TRUE(fringe);
    view.drawTerrain(renderer, map, db);
    EXPECT_TRUE(usedTexture(fringe));

    view.setTileSize(64, 40); // the height scale is then no longer a quarter of the tile width
    view.centerOn(6, 24, 4);
    view.drawTerrain(renderer, map, db);
    EXPECT_FALSE(usedTexture(fringe));
    // A tile of 128 by 64 is two to one, unlike 64 by 40, and the fringe returns: the shape of the
    // tile decides, not its size.
    view.setTileSize(128, 64);
    view.centerOn(6, 24, 4);
    view.drawTerrain(renderer, map, db);
    EXPECT_TRUE(usedTexture(fringe));
}

TEST_F(TerrainDrawing, PathPiecesFollowSlopeAndNeighbours) {
    // Rotation 3 puts view cells on the world's own axes.
    ASSERT_TRUE(map.makeBlank(8, 8, 0));
    // (1, 1) stands alone, (4, 4) has a path on all four sides, and the other four tiles touch
    // only that centre. With the dirt tile this makes seven different pieces.
    for (auto [x, y] : {std::pair{1, 1}, {4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}})
        map.setPath(x, y, "sampleasphalt");
    map.setPath(1, 6, "sampledirt");
    // Both corners of the tile's edge at y = 6 go up by one, which makes an even slope.
    map.raiseVertex(1, 6, 1);
    map.raiseVertex(2, 6, 1);
    view.rotation = 3;
    view.mapWidth = view.mapHeight = 8;
    view.centerOn(4, 4, 0);
    view.drawTerrain(renderer, map, db);
    auto asked = [&](const std::string& key) { return db.pathArtCache.count(key) == 1; };
    EXPECT_TRUE(asked("sampleasphalt#5"));  // alone
    EXPECT_TRUE(asked("sampleasphalt#20")); // joined on all four sides
    EXPECT_TRUE(asked("sampledirt#4"));     // raised along its back edge
    EXPECT_EQ(db.pathArtCache.size(), 7u);  // the four arms each have one open side
}

TEST_F(TerrainDrawing, TheSmallMapDrawsTheStoredPicture) {
    loadSmallMap();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    testkit::LogCapture log;
    view.drawTerrain(renderer, map, db);
    // Drawing may still be queued in the renderer; the flush brings it to the surface before the
    // pixels are saved and hashed.
    SDL_RenderFlush(renderer);
    EXPECT_FALSE(log.contains("SDL_RenderGeometry failed"));
    const std::filesystem::path artifacts = std::filesystem::path(KX1_TEST_ARTIFACTS);
    std::filesystem::create_directories(artifacts);
    // Saved ahead of the pixel checks, so a run that fails them still leaves its picture to look
    // at.
    SDL_SaveBMP(surface, (artifacts / "terrain-small-map.bmp").string().c_str());
    std::string_view pixels(static_cast<const char*>(surface->pixels), size_t(surface->pitch) * size_t(surface->h));
    size_t black = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        black += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
    EXPECT_LT(black, pixels.size() / 4 / 10); // the map fills the screen
    // The hash covers each byte of the surface, so even a small change of the drawing fails here,
    // and a wanted one needs a new number.
    EXPECT_EQ(uint64_t(Fnv1aHash{}(pixels)), 15452397843858558290ull) << "picture changed";
}

TEST_F(TerrainDrawing, AnOrderedSetOfTilesDrawsAsItsListAndLeavesTheFrameCacheAlone) {
    loadSmallMap();
    view.drawTerrain(renderer, map, db);
    const uint32_t replays = view.replayCount;
    const size_t recorded = view.recordedBatches.size();
    // Runs one drawing call on a blank surface and returns its pixels. Taking w * h values in a
    // row relies on rows without padding: 640 pixels of 4 bytes give a pitch of 2560.
    auto drawn = [&](auto draw) {
        SDL_FillRect(surface, nullptr, 0);
        draw();
        SDL_RenderFlush(renderer);
        const uint32_t* p = static_cast<const uint32_t*>(surface->pixels);
        return std::vector<uint32_t>(p, p + surface->w * surface->h);
    };
    const std::set<std::pair<int, int>> set = {{16, 16}, {15, 17}, {16, 15}, {17, 16}};
    // Built from the set, so both go through the tiles in the same order, by x and then y: (15,
    // 17), (16, 15), (16, 16), (17, 16).
    const WorldRenderer::TileList list(set.begin(), set.end());
    const std::vector<uint32_t> fromList = drawn([&] { view.drawTerrainTiles(renderer, map, db, list); });
    const std::vector<uint32_t> fromSet = drawn([&] { view.drawTerrainReplay(renderer, map, db, set); });
    EXPECT_EQ(fromSet, fromList);
    EXPECT_GT(std::count_if(fromSet.begin(), fromSet.end(), [](uint32_t c) { return c != 0; }), 1000);
    const std::vector<uint32_t> none = drawn([&] { view.drawTerrainReplay(renderer, map, db, {}); });
    EXPECT_EQ(std::count(none.begin(), none.end(), 0u), long(none.size()));
    // Drawing single tiles must leave the record of the whole frame as it was, or the next
    // unchanged frame would replay the wrong batches.
    EXPECT_TRUE(view.cacheValid);
    EXPECT_EQ(view.replayCount, replays);
    EXPECT_EQ(view.recordedBatches.size(), recorded);
}

// Walkway pieces on an 8 x 8 flat map at the rotation that keeps the world's axes; terrain type 20 has no
// texture and draws magenta.
struct WalkwayPieces : TerrainDrawing {
    void SetUp() override {
        TerrainDrawing::SetUp();
        ASSERT_TRUE(map.makeBlank(8, 8, 0));
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 8;
        view.centerOn(4, 4, 0);
        SDL_FillRect(surface, nullptr, 0);
    }
    // Reads the pixel where a world point lands, with the alpha masked off. The flush lets a test
    // call it right after a draw. The point must project inside the surface, as the index is used
    // unchecked.
    uint32_t at(float x, float y, float h) {
        SDL_RenderFlush(renderer);
        const WorldRenderer::Screen s = view.worldToScreen(x, y, h);
        return static_cast<const uint32_t*>(surface->pixels)[int(s.y) * surface->w + int(s.x)] & 0xFFFFFF;
    }
    // ABGR8888 keeps red in the lowest byte: rgb(111, 0, 111) is 0x6F006F.
    static uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
};

TEST_F(WalkwayPieces, ColumnsShowTheirTwoFrontSidesShadedAndTheirTopWhenAsked) {
    view.drawColumn(renderer, db, 4, 4, 5, 5, 2, 2, 20, true, 255);
    EXPECT_EQ(at(4.5f, 5, 1), 0u); // no height, nothing drawn

    // Magenta has 255 in red and blue, so 111 and 182 are shades of about 0.44 and 0.71 for the
    // two sides, while the top keeps the full 255.
    view.drawColumn(renderer, db, 4, 4, 5, 5, 0, 2, 20, false, 255);
    EXPECT_EQ(at(4.5f, 5, 1), rgb(111, 0, 111)); // the side toward the left neighbour of the lowest corner
    EXPECT_EQ(at(5, 4.5f, 1), rgb(182, 0, 182)); // the other side
    EXPECT_EQ(at(4.5f, 4.5f, 2), 0u);            // no top

    view.drawColumn(renderer, db, 4, 4, 5, 5, 0, 2, 20, true, 255);
    EXPECT_EQ(at(4.5f, 4.5f, 2), rgb(255, 0, 255));
}

TEST_F(WalkwayPieces, DeckSidesFollowTheDeckAndDeckPathsPickTheirPiece) {
    view.drawDeckSides(renderer, db, 4, 4, {2, 2, 4, 4}, {0, 0, 0, 0}, 20, 255);
    EXPECT_EQ(at(4.5f, 5, 2), rgb(111, 0, 111));
    // Along the right wall the deck rises from 2 at (5, 4) to 4 at (5, 5).
    EXPECT_EQ(at(5, 4.25f, 2.2f), rgb(182, 0, 182));
    // At y = 4.25 the deck stands at 2 + 0.25 * 2 = 2.5, so a point at 2.2 lies on the wall and
    // one at 2.9 above it. At y = 4.75 the deck is at 3.5, and 3.3 is wall again.
    EXPECT_EQ(at(5, 4.25f, 2.9f), 0u);
    EXPECT_EQ(at(5, 4.75f, 3.3f), rgb(182, 0, 182));

    std::set<std::pair<int, int>> asked;
    auto all = [&](int nx, int ny) {
        asked.insert({nx, ny});
        return true;
    };
    view.drawDeckPath(renderer, db, "sampleasphalt", 4, 4, {3, 3, 3, 3}, all, nullptr);
    // The callback is asked about the four side neighbours and not the diagonal ones. Four yeses
    // select piece 20; a null callback counts as no neighbours and selects piece 5.
    EXPECT_EQ(asked, (std::set<std::pair<int, int>>{{3, 4}, {5, 4}, {4, 3}, {4, 5}}));
    EXPECT_EQ(db.pathArtCache.count("sampleasphalt#20"), 1u);
    view.drawDeckPath(renderer, db, "sampleasphalt", 4, 4, {3, 3, 3, 3}, nullptr, nullptr);
    EXPECT_EQ(db.pathArtCache.count("sampleasphalt#5"), 1u);
    asked.clear();
    // Two corners at 4 and two at 3 make a slope, and the slope alone picks the piece, so the
    // callback is not asked.
    view.drawDeckPath(renderer, db, "sampledirt", 4, 4, {4, 4, 3, 3}, all, nullptr);
    EXPECT_EQ(db.pathArtCache.count("sampledirt#4"), 1u); // raised along its back edge
    EXPECT_TRUE(asked.empty());

    // A tint modulates the piece, at the mean deck height.
    SDL_FillRect(surface, nullptr, 0);
    const SDL_Color red{255, 0, 0, 255};
    // Modulation multiplies each channel, so pure red leaves green and blue at 0. The mean of the
    // four corners is 3, where the piece shows, and the same spot at ground level stays black.
    view.drawDeckPath(renderer, db, "sampleasphalt", 4, 4, {3, 3, 3, 3}, nullptr, &red);
    const uint32_t centre = at(4.5f, 4.5f, 3);
    EXPECT_NE(centre & 0xFF, 0u);
    EXPECT_EQ(centre & 0xFFFF00, 0u);
    EXPECT_EQ(at(4.5f, 4.5f, 0), 0u);
}

} // namespace

} // namespace kx1
