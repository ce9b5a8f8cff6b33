// The map-rendering tool: the program on the sample game with "--render-maps" writes pictures of every
// freeform map and ends with its result; the sizes, the filter and a map that does not load.

#include "shell/RenderMaps.h"

#include "../zoo/ScenarioFixture.h"
#include "EngineRun.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// The tool leaves its arguments in program-wide settings, which would carry over into the next
// test. The destructor sets them back to no fixed width, no filter and no turn. Tests declare it
// first, so it is destroyed last, after the engine run.
struct RenderSettings {
    ~RenderSettings() {
        renderTileWidth = 0;
        renderMapFilter.clear();
        renderQuarterTurns = 0;
    }
};

TEST(RenderMaps, TileAndPictureSizesAndTheFilter) {
    // A wanted width of zero or less lets the map's size decide: 2400 / (100 + 100) = 12.
    EXPECT_EQ(renderTileWidthFor(0, 100, 100), 12);
    // The width is 12 x (100 + 100) / 2 + 16 = 1216.
    EXPECT_EQ(renderPictureSize(12, 100, 100, 0, 0, 0).width, 1216);
    // 2400 / 1024 would be about 2, but the answer does not go that low.
    EXPECT_EQ(renderTileWidthFor(0, 512, 512), 4);
    EXPECT_EQ(renderTileWidthFor(0, 70, 80), 16); // 2400 / 150 = 16
    EXPECT_EQ(renderTileWidthFor(0, 61, 80), 16); // 17 made even
    EXPECT_EQ(renderTileWidthFor(32, 100, 100), 32);
    EXPECT_EQ(renderTileWidthFor(-4, 100, 100), 12);
    // Heights 2 to 5 at 6 pixels a step: 6 x 200 / 2 + 16 + 4 x 6.
    EXPECT_EQ(renderPictureSize(12, 100, 100, 2, 5, 6.0f).height, 640);

    // An empty filter lets every name through. Otherwise a name has to equal one whole entry of
    // the comma-separated list, case included: "hil" does not match "hill", nor "lake" the entry
    // "lakeside".
    for (auto [filter, name, passes] : {std::tuple{"", "lake", true},
                                        {"lake,hill", "hill", true},
                                        {"lake,hill", "lake", true},
                                        {"lake,hill", "hil", false},
                                        {"lake", "Lake", false},
                                        {"lakeside", "lake", false}})
        EXPECT_EQ(renderFilterPasses(filter, name), passes) << filter << " / " << name;
}

// The program's exit code for the tool's arguments.
int renderTool(testkit::EngineRun& run) {
    // startUp() gives a value when the program is to end at once, as it does after rendering. No
    // value fails the check, and the -1 then differs from both codes the tests expect, 0 and 1.
    std::optional<int> code = run.engine->startUp();
    EXPECT_TRUE(code.has_value());
    return code.value_or(-1);
}

TEST(RenderMaps, EverySampleMapGetsItsPictures) {
    testkit::LogCapture log;
    testkit::TempDir out;
    // Only the folder is given, so no filter narrows the list and the tile width follows from each
    // map's size.
    testkit::EngineRun run({"--render-maps", out.path().string()});
    EXPECT_EQ(renderTool(run), 0);
    EXPECT_TRUE(log.contains("[RenderCheck] Meadow (freeform/samplesmall.scn)"));
    EXPECT_TRUE(log.contains("[RenderCheck] Rendered 9 maps to " + out.path().string()));
    // Every map of the list has a preview picture of its own.
    for (const char* map : {"samplesmall", "samplelarge", "samplewalled", "samplelab", "samplebooks", "samplebare",
                            "samplecramped", "sampleflat", "samplelandjoin"})
        for (const char* kind : {"_preview", "_flat", "_debug", "_textured"}) {
            const fs::path file = out / (std::string(map) + kind + ".bmp");
            SDL_Surface* picture = SDL_LoadBMP(file.string().c_str());
            // Ends the test at the first missing picture, since the conversion below needs a
            // surface.
            ASSERT_TRUE(picture) << file;
            // The ground covers a good part of the picture.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
            // Every third pixel in both directions is sampled, about a ninth of the picture, and
            // any value other than zero counts as lit.
            int lit = 0, all = 0;
            for (int y = 0; y < argb->h; y += 3)
                for (int x = 0; x < argb->w; x += 3, ++all)
                    lit += testkit::EngineRun::pixel(argb, x, y) != 0 ? 1 : 0;
            // Passes when more than a quarter of the samples are lit: with 900 samples, at least
            // 226.
            EXPECT_GT(lit * 4, all) << file;
            testkit::EngineRun::saveArtifact(argb, std::string("render-maps-") + map + kind + ".png");
            SDL_FreeSurface(argb);
            SDL_FreeSurface(picture);
        }
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST(RenderMaps, TheToolMakesItsFolderAndCountsWhatItWrote) {
    RenderSettings settings;
    testkit::TempDir out;
    // A plain file takes the place of a folder, so the second case cannot create "below" under it
    // and ends with code 1 and no maps. The first case needs two levels of folders made.
    std::ofstream(out / "file") << "in the way";
    struct Case {
        fs::path folder;
        int code;
        const char* count;
    } cases[] = {{out / "made" / "here", 0, "2"}, {out / "file" / "below", 1, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        testkit::LogCapture log;
        // The filter names two maps, which is where the count of 2 in the first case comes from.
        testkit::EngineRun run({"--render-maps", c.folder.string(), "16", "32", "", "samplesmall,samplelarge"});
        EXPECT_EQ(renderTool(run), c.code);
        EXPECT_TRUE(log.contains("[RenderCheck] Rendered " + std::string(c.count) + " maps to " + c.folder.string()));
        EXPECT_EQ(fs::exists(c.folder / "samplesmall_textured.bmp"), c.code == 0);
        EXPECT_EQ(run.engine->shutDown(), 0);
    }
}

TEST(RenderMaps, AFixedTileWidthAndAFilterRenderOneMapTextured) {
    RenderSettings settings;
    testkit::TempDir out;
    // The width 33 is odd and comes out as 32, which is checked both in the setting and in the
    // world's renderer.
    testkit::EngineRun run({"--render-maps", out.path().string(), "16", "33", "ignored", "samplesmall", "1"});
    EXPECT_EQ(renderTool(run), 0);
    EXPECT_EQ(renderTileWidth, 32);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out.path()))
        written.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so the names are sorted before they
    // are compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"samplesmall_preview.bmp", "samplesmall_textured.bmp"}));
    // The picture of the turned view, for a look.
    if (SDL_Surface* picture = SDL_LoadBMP((out / "samplesmall_textured.bmp").string().c_str())) {
        testkit::EngineRun::saveArtifact(picture, "render-maps-samplesmall-turned.png");
        SDL_FreeSurface(picture);
    }
    // Has to be read before shutDown(), while the world the tool drew is still there.
    EXPECT_EQ(gameWorld->renderer.tileWidth, 32);
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST(RenderMaps, NoMapRenderedEndsWithOne) {
    RenderSettings settings;
    testkit::LogCapture log;
    testkit::TempDir out;
    // "samp" is only the beginning of the sample maps' names, and the filter matches whole names,
    // so no map passes.
    testkit::EngineRun run({"--render-maps", out.path().string(), "16", "0", "", "samp"});
    EXPECT_EQ(renderTool(run), 1);
    EXPECT_TRUE(log.contains("[RenderCheck] Rendered 0 maps to "));
    EXPECT_TRUE(fs::is_empty(out.path()));
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST(RenderMaps, AMapThatDoesNotLoadIsLoggedAndSkipped) {
    RenderSettings settings;
    // Despite its name, gone.scn is present, but it holds nothing except a name. The map can
    // therefore be listed, which the check on getFreeform(0) confirms, and fails only when it is
    // loaded.
    testscenarios::ScenarioGame game(testscenarios::Files{{"freeform.cfg", "[freeform]\nfreeform=freeform/gone.scn\n"},
                                                          {"freeform/gone.scn", "[freeform]\nname=1\n"}});
    ScenarioManager scenarios(game.resources());
    scenarios.loadFreeformMaps();
    ASSERT_TRUE(scenarios.getFreeform(0));
    World world(game.resources());
    testkit::LogCapture log;
    testkit::TempDir out;
    // Called directly, without the engine. A null renderer is enough because the only map fails to
    // load, and with nothing rendered the result is 1.
    EXPECT_EQ(runRenderCheck(nullptr, game.resources(), &scenarios, &world, out.path().string()), 1);
    EXPECT_TRUE(log.contains("[RenderCheck]   map failed to load"));
    EXPECT_TRUE(log.contains("[RenderCheck] Rendered 0 maps to "));
}

TEST(RenderMaps, APictureTooLargeIsRefused) {
    RenderSettings settings;
    // At this width a 64 by 64 map needs 4000 x 128 / 2 + 16 = 256016 pixels across.
    renderTileWidth = 4000;
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(64, 64));
    testkit::LogCapture log;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    testkit::TempDir out;
    // The refusal is a false result with a log line, and no file is left at the path.
    EXPECT_FALSE(renderMapPass(renderer, &world, false, true, (out / "big.bmp").string()));
    EXPECT_TRUE(log.contains("too large"));
    EXPECT_FALSE(fs::exists(out / "big.bmp"));
    // The software renderer draws into the surface, so it goes first and the surface after it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

} // namespace kx1
