// Ground art of the sample game folder read through the sprite database: terrain definitions, ground
// textures, the cliff fringe atlas and path pieces.

#include "worldcore/SpriteDatabase.h"

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "SampleGameParts.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx1 {

namespace {

// One copy of the sample game serves the whole suite, while resources, database, renderer and
// surface are made anew for each test. Members are built in declaration order, so the working
// directory is already the game folder when the config gets the relative name zoo.ini, and config
// exists before resources takes its address.
struct SpriteDatabaseSample : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*folder / "game", &error)) << error;
        // Loose fringe pieces whose first pixels test the colour key.
        std::filesystem::create_directories(*folder / "game" / "keytest");
        // The name l0011 belongs to the left piece of slot 0, so these pixels land at the top left
        // corner of the atlas, where the colour key test reads them.
        std::ofstream(*folder / "game" / "keytest" / "l0011.bmp", std::ios::binary)
            << sample::bmpFile(32, 64, [](int x, int y) {
                   // The first three pixels and the fill lie on both sides of the key's limit:
                   // against (255, 0, 128), blue 136 and red 247 are 8 off, while (248, 7, 121) is
                   // 7 off in each channel.
                   if (y == 0 && x == 0)
                       return sample::Rgb{255, 0, 128};
                   if (y == 0 && x == 1)
                       return sample::Rgb{255, 0, 136};
                   if (y == 0 && x == 2)
                       return sample::Rgb{247, 0, 128};
                   return sample::Rgb{248, 7, 121};
               });
        std::filesystem::create_directories(*folder / "game" / "keytest" / "deep");
        std::ofstream(*folder / "game" / "keytest" / "deep" / "r0110.bmp", std::ios::binary)
            << sample::bmpFile(32, 64, [](int, int) {
                   return sample::Rgb{9, 9, 9};
               });
        std::ofstream(*folder / "game" / "keytest" / "small.bmp", std::ios::binary)
            << sample::bmpFile(32, 32, [](int, int) {
                   return sample::Rgb{1, 2, 3};
               });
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
        // As large as the atlas, ten pieces of 32 by 64, so that a plain copy puts each atlas
        // pixel at the same position on the surface.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 64, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        // SDL frees a renderer's textures along with it, so the database must let go of its cached
        // ones first.
        db.clearCache();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The fringe table of the sample, with sections replaced.
    void fringeTable(std::map<int, std::string> images) {
        static const char* codes[5] = {"0011", "0001", "0010", "0110", "1011"};
        for (int i = 0; i < 10; ++i) {
            // Sections run from 1 to 5 for the left pieces and from 11 to 15 for the right ones: i
            // = 8 gives section 14 and the file r0110.bmp, as codes[3] is 0110.
            int section = i < 5 ? i + 1 : i + 6;
            if (!images.count(section))
                images[section] = std::string("terrain/fringe/") + (i < 5 ? "l" : "r") + codes[i % 5] + ".bmp";
        }
        // The hook holds its own copy of images, since it runs after this function has returned.
        // Its counter tells how often the table was fetched.
        resources.setTextHook("fringe.cfg", [this, images](ResourceManager*) {
            ++fringeReads;
            std::string text;
            for (const auto& [section, image] : images)
                text.append("[").append(std::to_string(section)).append("]\nimage=").append(image).append("\n");
            return text;
        });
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
    int fringeReads = 0;
};
testkit::TempDir* SpriteDatabaseSample::folder = nullptr;

TEST_F(SpriteDatabaseSample, TerrainDefinitionsNameTypesAndBlends) {
    testkit::LogCapture log;
    db.loadTerrainTypes();
    EXPECT_TRUE(log.contains("[SpriteDatabase] Loaded 18 terrain definitions"));
    EXPECT_EQ(db.terrainById(0), "grass");
    // Type 42 is not defined: its name is empty, yet it counts as blending.
    EXPECT_EQ(db.terrainById(42), "");
    EXPECT_FALSE(db.terrainBlends(9));
    EXPECT_TRUE(db.terrainBlends(42));

    // A later file replaces types one by one; a section without a type is not counted.
    resources.setTextHook("terrain/tiletex.cfg", [](ResourceManager*) {
        return std::string("[ttgrass]\ntype=0\nblend=0\n[plain]\ntype=20\n[notype]\ntexture=x.bmp\n");
    });
    // Two of the three sections carry a type. The new entry for type 0 names no texture, so the
    // path from the first load must survive.
    EXPECT_EQ(db.loadTerrainFile("terrain/tiletex.cfg"), 2);
    EXPECT_FALSE(db.terrainBlends(0));
    EXPECT_EQ(db.terrainById(20), "plain");
    EXPECT_EQ(db.textures.at(0), "terrain/textures/grass.bmp");
}

TEST_F(SpriteDatabaseSample, GroundTexturesAreCachedPerRenderer) {
    db.loadTerrainTypes();
    SDL_Texture* grass = db.groundTexture(renderer, 0, 0);
    ASSERT_TRUE(grass);
    EXPECT_EQ(db.groundTexture(renderer, 0, 0), grass);
    EXPECT_EQ(db.groundTexture(renderer, 77, 0), nullptr);
    EXPECT_EQ(db.groundTexture(renderer, 77, 0), nullptr);
    EXPECT_EQ(db.groundTexture(nullptr, 0, 0), nullptr);

    // An SDL texture works only with the renderer that made it, so a request for a second renderer
    // cannot be met from the first one's textures; the change shows as one step of generation.
    uint32_t generation = db.generation;
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* second = SDL_CreateSoftwareRenderer(other);
    EXPECT_TRUE(db.groundTexture(second, 0, 0));
    EXPECT_EQ(db.generation, generation + 1);
    // Done while the second renderer still exists, because its textures die with it and TearDown
    // clears the cache too late for them.
    db.clearCache();
    SDL_DestroyRenderer(second);
    SDL_FreeSurface(other);
}

TEST(SpriteDatabase, FringeSlots) {
    // The side picks the half and the code the place within it: right with 0110 is 5 + 3 = 8. A
    // code outside the five gives -1 on either side.
    EXPECT_EQ(SpriteDatabase::fringeSlot(true, "0110"), 8);
    EXPECT_EQ(SpriteDatabase::fringeSlot(false, "0011"), 0);
    EXPECT_EQ(SpriteDatabase::fringeSlot(false, "1011"), 4);
    EXPECT_EQ(SpriteDatabase::fringeSlot(false, "1111"), -1);
    EXPECT_EQ(SpriteDatabase::fringeSlot(true, "1111"), -1);
}

TEST_F(SpriteDatabaseSample, TheSampleFringeMakesAnAtlas) {
    SDL_Texture* atlas = db.fringeTexture(renderer);
    ASSERT_TRUE(atlas);
    int w = 0, h = 0;
    SDL_QueryTexture(atlas, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 64);
}

TEST_F(SpriteDatabaseSample, AnIncompleteFringeIsCountedAndNotReadAgain) {
    // Section 14 names a file too short to carry a code; the piece of section 13 is of the wrong size.
    fringeTable({{14, "any/folder/r01.bmp"}, {13, "keytest/small.bmp"}});
    testkit::LogCapture log;
    EXPECT_EQ(db.fringeTexture(renderer), nullptr);
    EXPECT_TRUE(log.contains("[SpriteDatabase] fringe.cfg: 8 of 10 cliff pieces"));
    // The failure is remembered, so the second call returns null without fetching the table again.
    EXPECT_EQ(db.fringeTexture(renderer), nullptr);
    EXPECT_EQ(fringeReads, 1);
}

TEST_F(SpriteDatabaseSample, FringePiecesNamedFromAnyFolderFillTheirSlot) {
    fringeTable({{14, "keytest/deep/r0110.bmp"}});
    // An atlas is refused when pieces are missing, so getting one proves that r0110.bmp was placed
    // by its file name, whatever its folder.
    EXPECT_TRUE(db.fringeTexture(renderer));
}

TEST_F(SpriteDatabaseSample, TheColourKeyClearsOnlyNearMagenta) {
    fringeTable({{1, "keytest/l0011.bmp"}});
    SDL_Texture* atlas = db.fringeTexture(renderer);
    ASSERT_TRUE(atlas);
    // Without blending, the copy carries the alpha over too, and a cleared pixel reads as four
    // zeros.
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, atlas, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, and ABGR8888 lies in memory as R, G, B, A on a little-endian
        // machine.
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + 4 * x;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(1, 0), (std::array<int, 4>{255, 0, 136, 255}));
    EXPECT_EQ(pixel(2, 0), (std::array<int, 4>{247, 0, 128, 255}));
    EXPECT_EQ(pixel(5, 5), (std::array<int, 4>{0, 0, 0, 0})); // (248, 7, 121): the edge of the key
}

TEST_F(SpriteDatabaseSample, PathPieces) {
    EXPECT_EQ(db.pathArt(renderer, "", 5, false).texture, nullptr);
    EXPECT_EQ(db.pathArt(renderer, "", 5, false).width, 0);
    const SpriteDatabase::PathArt& piece = db.pathArt(renderer, "sampleasphalt", 20, false);
    ASSERT_TRUE(piece.texture);
    EXPECT_EQ(piece.textureWidth, 64);
    EXPECT_EQ(piece.textureHeight, 32);
    EXPECT_EQ(db.pathFolders.at("sampleasphalt"), "paths/sampleasphalt/idle");

    testkit::LogCapture log;
    // A missing piece is remembered as well: three requests for number 99 leave one line in the
    // log.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db.pathArt(renderer, "sampleasphalt", 99, true).texture, nullptr);
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string("[SpriteDatabase] Missing path art paths/sampleasphalt/idle/99")),
              1);
}

} // namespace

} // namespace kx1
