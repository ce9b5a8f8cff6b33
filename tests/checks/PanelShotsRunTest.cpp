// The panel-shot harness in the program, started on the sample game as a separate process (headless video,
// software renderer, a scratch settings file): the exit codes, the pictures and the timing file of each mode
// built so far, and the refusals. The game copy carries two fixtures: a second map named like the small
// meadow, which is loaded in its place, and which has no gate.

#include "../shell/EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "ZooWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// A flat 20 x 20 map at height 3 without a gate, the tile under its middle at height 5.
std::string gatelessMap() {
    testkit::ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = 20;
    s.viewX = s.viewY = 10;
    s.tiles = testkit::flatTiles(20, 20);
    for (testkit::ZooTileSpec& t : s.tiles)
        t.height = 3;
    s.tiles[10 * 20 + 10].height = 5;
    uint32_t id = 1;
    for (uint32_t x = 0; x < 20; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, 15.5, id++));
    s.savedView = {0, 0, 32 * 20 - 608, -360 - 16 * 3, 0};
    s.booksMonths.assign(31, {});
    s.booksTable.assign(31, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(31, 0);
    s.date = {2001, 1, 1, 0, 0, 0, 0, 0};
    s.cash = 75000.0f;
    s.clockDays = 1;
    return testkit::zooFile(s);
}

class PanelShotsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
        testkit::writeFile(*dir / "file", "not a folder");
        // Loose files of the game folder come before its archives: the list gains a second "samplesmall".
        testkit::writeFile(*dir / "game/freeform.cfg", "[freeform]\r\nfreeform=freeform/samplesmall.scn\r\n"
                                                       "freeform=freeform/samplewalled.scn\r\n"
                                                       "freeform=freeform/twin/samplesmall.scn\r\n");
        testkit::writeFile(*dir / "game/freeform/twin/samplesmall.scn", "[freeform]\r\nname=18005\r\n");
        testkit::writeFile(*dir / "game/maps/twin/samplesmall.zoo", gatelessMap());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // The program with `--panel-shots OUT MAP` and the switches; OUT is a fresh folder of the test's name.
    platform::ProcessResult run(const std::string& map, std::map<std::string, std::optional<std::string>> env,
                                std::string out = {}) {
        if (out.empty())
            out = (*dir / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        this->out = out;
        for (const char* name : {"KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK", "KX_SCENARIO_CHECKS", "KX_FLAT_LAB",
                                 "KX_AUDIO_CHECKS", "KX_LIGHTING_BENCH", "KX_SHOW_CHECKS", "XDG_DATA_HOME", "DISPLAY"})
            env.emplace(name, std::nullopt);
        env.emplace("HOME", (*dir / "home").string());
        env.emplace("KX1_GAME_DIR", (*dir / "game").string());
        env.emplace("KX1_CONFIG_PATH", (*dir / "zoo.ini").string());
        env.emplace("KX1_MODS_CONFIG", (*dir / "mods.cfg").string());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
        return testkit::runEngineUntil({KX1_ENGINE_PATH, "--panel-shots", out, map}, env, dir->path().string(),
                                       "[Menu] ");
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    std::vector<std::string> timings() const {
        std::vector<std::string> lines;
        std::istringstream in(testkit::readFile(fs::path(out) / "timings.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    static inline testkit::TempDir* dir = nullptr;
    std::string out;
};

struct Refusal {
    const char* what;
    const char* map;
    std::map<std::string, std::optional<std::string>> env;
    bool outIsInFile;
    std::string line;   // a line standard error holds
    std::string absent; // a line it must not hold
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.what;
}

class PanelShotsRefusal : public PanelShotsRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PanelShotsRefusal, EndsWithExitOneAndItsReason) {
    const Refusal& c = GetParam();
    const platform::ProcessResult r = run(c.map, c.env, c.outIsInFile ? (*dir / "file" / "shots").string() : "");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    if (!c.absent.empty())
        EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    // Nothing but the timing file of a run that got that far.
    for (const std::string& name : files())
        EXPECT_EQ(name, "timings.txt");
    if (std::string(c.map) == "nosuch")
        EXPECT_FALSE(fs::exists(fs::path(out) / "timings.txt"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, PanelShotsRefusal, ::testing::Values(
    Refusal{"unknown map", "nosuch", {}, false, "[PanelShots] map nosuch not found", "[PanelShots] map loaded"},
    Refusal{"output folder in a file", "samplewalled", {}, true, "[PanelShots] can't make the output folder ", ""},
    Refusal{"mode not built", "samplewalled", {{"KX_SOAK", "1"}}, false,
            "[PanelShots] KX_SOAK (the soak mode) is not part of this build", "[PanelShots] none at"},
    // The scenario checks come first of all, before the map is loaded.
    Refusal{"scenario checks first", "samplewalled", {{"KX_SCENARIO_CHECKS", "1"}, {"KX_START_ONLY", "1"}}, false,
            "[PanelShots] KX_SCENARIO_CHECKS (the scenario checks) is not part of this build",
            "[PanelShots] map loaded"}),
    testkit::CaseName());
// clang-format on

TEST_F(PanelShotsRun, StartOnlyShootsTheFirstRowAndLogsTheEntrances) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_START_ONLY", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(files(), std::set<std::string>({"none.bmp", "timings.txt"}));
    // The picture decodes at the window's size.
    std::smatch size;
    ASSERT_TRUE(std::regex_search(r.err, size, std::regex("\\[Window\\] ([0-9]+)x([0-9]+) at"))) << r.err;
    SDL_Surface* picture = SDL_LoadBMP((fs::path(out) / "none.bmp").string().c_str());
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_EQ(picture->w, std::stoi(size[1]));
    EXPECT_EQ(picture->h, std::stoi(size[2]));
    SDL_FreeSurface(picture);
    const std::vector<std::string> lines = timings();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, std::regex("(map loaded|screen built|none) [0-9]+ ms"))) << line;
    EXPECT_EQ(count(r.err, "[PanelShots] entrance "), 1u) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] entrance zoogate at 2.5,24.5 screen800 "), std::string::npos) << r.err;
}

TEST_F(PanelShotsRun, TheLaterOfTwoMapsOfOneNameLoadsAndAGatelessMapFlattensAroundItsMiddle) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_START_ONLY", "1"}, {"KX_FLAT_LAB", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[World] Resolved path: maps/twin/samplesmall.zoo"), std::string::npos) << r.err;
    // Every tile but the 8 x 8 round the middle, at the middle tile's height.
    EXPECT_NE(r.err.find("[FlatLab] 336 tiles flat at 5, 0 objects cleared"), std::string::npos) << r.err;
    EXPECT_EQ(count(r.err, "[PanelShots] entrance "), 0u);
}

TEST_F(PanelShotsRun, CataloguePagesShootEveryList) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_CATALOG_PAGES", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::set<std::string> names = files();
    for (const char* list : {"animals", "shelters", "toys", "showtoys", "structures", "scenery", "fence", "paths",
                             "foliage", "rocks", "staff"})
        EXPECT_TRUE(names.count(std::string("cp_") + list + "_00.bmp")) << list;
    EXPECT_TRUE(names.count("scenario_page.bmp")); // the first panel pass came first
}

TEST_F(PanelShotsRun, TheDefaultSequenceShootsThePanelTableAndEndsCleanly) {
    const platform::ProcessResult r = run("samplewalled", {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::set<std::string> names = files();
    // 41 rows, the graphs page twice under one name.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".bmp"); }), 40);
    for (const char* shot :
         {"none", "animals", "staff", "research", "gameopts_extras", "escmenu", "zoo_rating_bar", "scenario_page"})
        EXPECT_TRUE(names.count(std::string(shot) + ".bmp")) << shot;
    const std::vector<std::string> lines = timings();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "0 ok, 0 FAILED");
    EXPECT_EQ(lines.size(), 2u + 41u + 1u);
    EXPECT_NE(r.err.find("[PanelShots] 0 ok, 0 FAILED"), std::string::npos);
}

} // namespace

} // namespace kx1
