// The tool modes of the command line and the environment, each started as a separate process on the sample
// game folder: every one ends the program with its exit code and without the shutdown's memory report; a
// tool that this build lacks says so on standard error and fails.

#include "EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Json.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

struct ToolCase {
    const char* what;
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> env;
    int exitCode;
    std::string err; // a line standard error holds
};
void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.what;
}

class ToolModes : public ::testing::TestWithParam<ToolCase> {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
        testkit::writeFile(*dir / "file", "not a folder");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static platform::ProcessResult run(std::vector<std::string> args,
                                       std::map<std::string, std::optional<std::string>> env) {
        for (std::string& a : args)
            if (a.rfind("DIR/", 0) == 0)
                a = (*dir / a.substr(4)).string();
        for (const char* name : {"KX_DUMP_CATALOG", "KX_CHECK_PREVIEWS", "KX_AUDIO_CHECKS", "KX_GAME_BENCH_ZOO",
                                 "KX_GAME_BENCH_OUT", "KX1_CONFIG_PATH", "XDG_DATA_HOME", "DISPLAY"})
            env.emplace(name, std::nullopt);
        env.emplace("HOME", (*dir / "home").string());
        env.emplace("KX1_GAME_DIR", (*dir / "game").string());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/"); // no update check leaves this machine
        args.insert(args.begin(), KX1_ENGINE_PATH);
        // The map tools end the program themselves (their runs build a start screen of their own); another tool
        // that does not end it reaches the frame loop, where closing the window ends it with 0.
        const bool mapTool = std::any_of(args.begin(), args.end(), [](const std::string& a) {
            return a == "--panel-shots" || a == "--render-maps";
        });
        return testkit::runEngineUntil(args, env, dir->path().string(), mapTool ? "" : "[Menu] ");
    }
    static testkit::TempDir* dir;
};
testkit::TempDir* ToolModes::dir = nullptr;

TEST_P(ToolModes, EndsWithItsExitCode) {
    const ToolCase& c = GetParam();
    platform::ProcessResult r = run(c.args, c.env);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Writing final memory report..."), std::string::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, ToolModes, ::testing::Values(
    ToolCase{"check update", {"--check-update"}, {}, 2, "INFO: [Updater] no feed answered"},
    ToolCase{"check and install", {"--check-update", "--install"}, {}, 2, "INFO: [Updater] KX1_UPDATE_FEED: couldn't reach it"},
    ToolCase{"update window checks", {"--update-ui-checks", "DIR/ui"}, {}, 0, "INFO: KX1-Engine "},
    ToolCase{"hd index", {"--hd-index", "DIR/index.txt"}, {}, 0, "INFO: KX1-Engine "},
    ToolCase{"hd index into a file", {"--hd-index", "DIR/file/index.txt"}, {}, 1, "INFO: KX1-Engine "},
    ToolCase{"hd survey alone", {"--hd-survey"}, {}, 0, "[HdArt] survey all "},
    ToolCase{"hd survey of the interface", {"--hd-survey", "ui/"}, {}, 0, "[HdArt] survey ui "},
    // Nothing to finish in folders that do not exist.
    ToolCase{"hd finish", {"--hd-finish", "DIR/a", "DIR/b", "DIR/c"}, {}, 1, "[HdArt] finished 0 frames into "},
    // A shot run of the Lab window ends by itself after its seconds.
    ToolCase{"lab", {"--lab"}, {{"KX_LAB_SHOTS", "labshots"}, {"KX_LAB_SECONDS", "1"}}, 0,
             "[Lab] Pick a script and press Build & Run (or double-click it)."},
    ToolCase{"lab host", {"x", "--lab-host", "18499"}, {}, 0, "INFO: [Lab] host on 127.0.0.1:18499"},
    // Without a map argument the harness looks for "deathmtn", which the sample game does not have.
    ToolCase{"panel shots", {"--panel-shots", "DIR/shots"}, {}, 1, "[PanelShots] map deathmtn not found"},
    // The folder cannot be made: no picture is written, no map counts, and the tool fails.
    ToolCase{"render maps into a file", {"--render-maps", "DIR/file/maps", "16", "9"}, {}, 1,
             "[RenderCheck] Rendered 0 maps to "},
    // The folder cannot be made: the reason is logged and fails the tool.
    ToolCase{"audio checks in a file", {"--panel-shots", "DIR/file/audio"}, {{"KX_AUDIO_CHECKS", "1"}}, 1,
             "[AudioChecks] can't make the output folder "},
    // A tool without its values is refused at once: the game does not start in its place.
    ToolCase{"panel shots alone", {"--panel-shots"}, {}, 1, "[Startup] --panel-shots needs an output folder after it"},
    ToolCase{"hd finish short of a folder", {"--hd-finish", "DIR/a", "DIR/b"}, {}, 1,
             "[Startup] --hd-finish needs three folders"},
    ToolCase{"bench zoo without output", {}, {{"KX_GAME_BENCH_ZOO", "DIR/zoo.kx1save"}}, 1, "KX1-Engine "},
    // An empty output folder: the bench does not start and the program ends before its frame loop.
    ToolCase{"bench cycle without a folder", {}, {{"KX_GAME_BENCH_OUT", ""}}, 1,
             "[GameBench] the cycle bench did not start"},
    ToolCase{"dump catalogue", {}, {{"KX_DUMP_CATALOG", "1"}}, 0, "[ItemCatalog] 371 items"},
    ToolCase{"check previews", {}, {{"KX_CHECK_PREVIEWS", "1"}}, 0, "[PREVIEW] checked 64"}),
    testkit::CaseName());
// clang-format on

// --hd-export writes each native frame once; --hd-finish takes enlarged copies back into an HD folder. Folders
// named relative are the start folder's (the program runs in the game folder).
TEST_F(ToolModes, HdExportThenFinish) {
    namespace fs = std::filesystem;
    platform::ProcessResult r = run({"--hd-export", "export", "animals/ambler/"}, {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(*dir / "game/export"));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(*dir / "export"))
        if (e.is_regular_file() && e.path().extension() == ".png")
            files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    EXPECT_NE(r.err.find("[HdArt] exported " + std::to_string(files.size()) + " frames to "), std::string::npos)
        << r.err;
    EXPECT_NE(std::find(files.begin(), files.end(), "animals~ambler~m~walk~N_0.png"), files.end());
    // Every line of the seeds' index has three columns.
    const std::string seeds = testkit::readFile(*dir / "export/material-seeds.tsv");
    size_t start = 0;
    while (start < seeds.size()) {
        const size_t end = seeds.find('\n', start);
        const std::string line = seeds.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        start = end == std::string::npos ? seeds.size() : end + 1;
    }
    r = run({"--hd-export", "DIR/export", "animals/ambler/"}, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("[HdArt] exported 0 frames to "), std::string::npos) << r.err;

    // One picture enlarged twice, one left at its size.
    fs::create_directories(*dir / "up");
    const std::string good = "animals~ambler~m~walk~N_0.png", bad = files.back() == good ? files.front() : files.back();
    SDL_Surface* native = IMG_Load((*dir / "export" / good).string().c_str());
    ASSERT_TRUE(native);
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, native->w * 2, native->h * 2, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_SetSurfaceBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(native, nullptr, big, nullptr);
    ASSERT_EQ(IMG_SavePNG(big, (*dir / "up" / good).string().c_str()), 0);
    SDL_FreeSurface(big);
    SDL_FreeSurface(native);
    fs::copy_file(*dir / "export" / bad, *dir / "up" / bad);
    r = run({"--hd-finish", "export", "DIR/up", "hd"}, {});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(*dir / "game/hd"));
    EXPECT_TRUE(fs::is_regular_file(*dir / "hd/animals/ambler/m/walk/N_0.png"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(*dir / "hd"), fs::recursive_directory_iterator()),
              5); // animals, ambler, m, walk and N_0.png
    size_t leftOut = 0;
    for (size_t at = r.err.find("- left out"); at != std::string::npos; at = r.err.find("- left out", at + 1))
        ++leftOut;
    EXPECT_EQ(leftOut, 1u) << r.err;
    EXPECT_NE(r.err.find("[HdArt] finished 1 frames into "), std::string::npos) << r.err;

    fs::remove(*dir / "up" / good);
    r = run({"--hd-finish", "DIR/export", "DIR/up", "DIR/hd2"}, {});
    EXPECT_EQ(r.exitCode, 1) << r.err;
}

// --import-mod adds the mod into the user's mods folder, switched off, and prints one line of JSON.
struct ImportModTool : ::testing::Test {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    }
    platform::ProcessResult run(const std::string& path) {
        return testkit::runEngineUntil({KX1_ENGINE_PATH, "--import-mod", path},
                                       {{"HOME", (dir / "home").string()},
                                        {"KX1_GAME_DIR", (dir / "game").string()},
                                        {"KX1_CONFIG_PATH", std::nullopt},
                                        {"KX1_MODS_CONFIG", std::nullopt},
                                        {"XDG_DATA_HOME", std::nullopt},
                                        {"SDL_VIDEODRIVER", "dummy"},
                                        {"SDL_AUDIODRIVER", "dummy"}},
                                       dir.path().string(), "[Menu] ");
    }
    std::filesystem::path user() const { return dir / "home" / ".local" / "share" / "kx1-engine"; }
    testkit::TempDir dir;
};

TEST_F(ImportModTool, AnOldDownloadIsAddedSwitchedOffTwice) {
    const std::filesystem::path kxd = dir / "big_cats-pack.kxd";
    ASSERT_TRUE(testkit::writeZip(kxd, {{"animals/bigcat/bigcat.ai", "[ai]"}, {"animals/bigcat/n.tga", "art"}}));
    platform::ProcessResult r = run(kxd.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{\"ok\": true, \"folder\": \"Big Cats Pack\", \"name\": \"Big Cats Pack\", \"message\": \"Big "
                     "Cats Pack is in your mods, switched off: switch it on when you want to use it.\"}\n");
    EXPECT_EQ(r.err.find("[Window]"), std::string::npos);
    const std::string manifest = testkit::readFile(user() / "mods" / "Big Cats Pack" / "mod.json");
    EXPECT_NE(manifest.find("\n  \"imported\": true,\n"), std::string::npos) << manifest;
    // The switches are the first start's, nothing switched on.
    EXPECT_EQ(testkit::readFile(user() / "mods.cfg"), "loadMods=1\r\n");

    r = run(kxd.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"folder\": \"Big Cats Pack (2)\""), std::string::npos) << r.out;
    EXPECT_EQ(testkit::readFile(user() / "mods.cfg"), "loadMods=1\r\n");
}

TEST_F(ImportModTool, RefusalsFail) {
    testkit::writeFile(dir / "manual.pdf", "%PDF");
    const std::string gone = (dir / "gone\n\"x\".kxd").string();
    platform::ProcessResult r = run(gone);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // One line, whatever the path holds.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    EXPECT_EQ(Json::parse(r.out)["message"].str(""), "Not added: there's nothing at " + gone + ".");
    EXPECT_FALSE(Json::parse(r.out)["ok"].truthy());

    r = run((dir / "manual.pdf").string());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "{\"ok\": false, \"folder\": \"\", \"name\": \"\", \"message\": \"Not added: pick a .kxd, a .zip, "
                     "or a mod's mod.json.\"}\n");
}

} // namespace

} // namespace kx1
