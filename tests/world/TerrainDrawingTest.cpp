// The ground of the sample maps drawn on the software renderer: replay of unchanged frames, invalidation,
// cliff fringes, path pieces and a stored picture of the small map.

#include "../foundation/ResourceFixtures.h"
#include "SampleGame.h"
#include "SampleMaps.h"
#include "foundation/Fnv1a.h"
#include "foundation/Paths.h"
#include "world/SpriteDatabase.h"
#include "world/WorldRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

// Each test gets its own resources, sprite database, map, view and 640 x 400 software renderer,
// while the sample game on disk is written once and shared. A test fills the map, points the view
// at it and calls drawTerrain, then judges the result by the view's counters and recorded batches,
// the database's cache or the surface's pixels.
struct TerrainDrawing : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(sample::writeSampleGame(*folder / "game", &error)) << error;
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
        view.halfWidth = 320;
        view.halfHeight = 200;
    }
    // SDL destroys a renderer's textures along with it, so the database lets go of its cached ones
    // first. The surface goes last because the software renderer draws into it.
    void TearDown() override {
        db.clearCache();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void loadSmallMap() {
        std::string bytes = testkit::zooFile(sample::smallMap(106));
        ZooReader reader;
        ASSERT_TRUE(reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        ASSERT_TRUE(map.load(reader));
        view.rotation = 0;
        view.mapWidth = map.width;
        view.mapHeight = map.height;
        view.centerOn(16, 16, 2);
    }
    // Textures are matched by pointer among the batches of the last prepared frame.
    bool usedTexture(SDL_Texture* texture) const {
        return std::any_of(view.recordedBatches.begin(), view.recordedBatches.end(),
                           [&](const WorldRenderer::RecordedBatch& b) { return b.texture == texture; });
    }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    // Members are built in the order declared: folder must already be set here, and the working
    // directory is changed before config opens its relative "zoo.ini".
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
    // One geometry call for each recorded batch. The counter runs on over frames, so a replay of 7
    // batches would take it from 7 to 14.
    EXPECT_EQ(calls, flushes);

    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
    EXPECT_EQ(view.geometryCalls, calls + flushes);

    // The replay count staying at 1 shows that the edit made the view prepare the frame anew.
    map.raiseVertex(10, 10, 1);
    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
    EXPECT_EQ(view.preparedRevision, map.revision);
    // The map is unchanged this time: a camera move alone must also rule out a replay.
    view.camX += 5;
    view.drawTerrain(renderer, map, db);
    EXPECT_EQ(view.replayCount, 1u);
}

TEST_F(TerrainDrawing, CliffsUseTheFringeOnlyAtTheUsualProportions) {
    loadSmallMap();
    view.centerOn(6, 24, 4); // the raised shelf
    SDL_Texture* fringe = db.fringeTexture(renderer);
    ASSERT_TRUE(fringe);
    view.drawTerrain(renderer, map, db);
    EXPECT_TRUE(usedTexture(fringe));

    view.setTileSize(64, 40); // the height scale is then no longer a quarter of the tile width
    // A new tile size moves the shelf on the screen, so the view is centred again after each
    // change.
    view.centerOn(6, 24, 4);
    view.drawTerrain(renderer, map, db);
    EXPECT_FALSE(usedTexture(fringe));
    view.setTileSize(128, 64);
    view.centerOn(6, 24, 4);
    view.drawTerrain(renderer, map, db);
    EXPECT_TRUE(usedTexture(fringe));
}

TEST_F(TerrainDrawing, PathPiecesFollowSlopeAndNeighbours) {
    // Rotation 3 puts view cells on the world's own axes.
    ASSERT_TRUE(map.makeBlank(8, 8, 0));
    // One lone tile at 1,1 and a plus sign around 4,4, whose arms each touch the centre from a
    // different side.
    for (auto [x, y] : {std::pair{1, 1}, {4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}})
        map.setPath(x, y, "sampleasphalt");
    map.setPath(1, 6, "sampledirt");
    // The two vertices are the ends of one edge of the dirt tile, so it slopes evenly.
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
    // One lone piece, one centre, four different arms and one slope: 1 + 1 + 4 + 1 = 7.
    EXPECT_EQ(db.pathArtCache.size(), 7u);  // the four arms each have one open side
}

TEST_F(TerrainDrawing, TheSmallMapDrawsTheStoredPicture) {
    loadSmallMap();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    testkit::LogCapture log;
    view.drawTerrain(renderer, map, db);
    // SDL may still hold queued draws, and the pixels are read straight from the surface below.
    SDL_RenderFlush(renderer);
    EXPECT_FALSE(log.contains("SDL_RenderGeometry failed"));
    const std::filesystem::path artifacts = std::filesystem::path(KX1_TEST_ARTIFACTS);
    std::filesystem::create_directories(artifacts);
    SDL_SaveBMP(surface, (artifacts / "terrain-small-map.bmp").string().c_str());
    std::string_view pixels(static_cast<const char*>(surface->pixels), size_t(surface->pitch) * size_t(surface->h));
    size_t black = 0;
    // Alpha, the fourth byte, is left out. Of 640 x 400 = 256000 pixels fewer than 25600 may be
    // black.
    for (size_t i = 0; i < pixels.size(); i += 4)
        black += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
    EXPECT_LT(black, pixels.size() / 4 / 10); // the map fills the screen
    // The hash covers every byte, alpha included, so even a one-step colour change fails; the
    // saved bitmap shows what was drawn.
    EXPECT_EQ(uint64_t(Fnv1aHash{}(pixels)), 12807802239817045832ull) << "picture changed";
}

} // namespace

} // namespace kx1
