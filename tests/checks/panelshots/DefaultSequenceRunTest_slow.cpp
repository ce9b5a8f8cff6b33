// The default sequence's opening and tank blocks and the tank laboratory, each run as the program on the sample
// game: exit codes, verdict lines, the pictures, and the settings the opening changes and puts back.

#include "../PanelShotsRun.h"
#include "../SavedZooLoad.h"
#include "checks/panelshots/TankLab.h"
#include "foundation/IniReader.h"

#include <csignal>
#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

class DefaultSequenceRun : public testkit::PanelShotsRun {
protected:
    // A run with its own settings file, which starts with the given text.
    platform::ProcessResult runWithConfig(const std::string& map, Env env, const std::string& config) {
        configPath =
            (*dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini")).string();
        testkit::writeFile(configPath, config);
        env.emplace("KX1_CONFIG_PATH", configPath);
        return run(map, env);
    }
    std::string setting(const std::string& section, const std::string& key) const {
        const IniReader ini(configPath);
        return ini.get(section, key, "(none)");
    }
    bool has(const std::string& verdict) const {
        const std::vector<std::string> v = verdicts();
        return std::find(v.begin(), v.end(), verdict) != v.end();
    }
    // A picture of the run, decoded: its size and bits per pixel; 0, 0, 0 when it does not decode.
    std::array<int, 3> picture(const std::string& name) const {
        SDL_Surface* s = SDL_LoadBMP((fs::path(out) / name).string().c_str());
        if (!s)
            return {0, 0, 0};
        std::array<int, 3> r{s->w, s->h, s->format->BitsPerPixel};
        SDL_FreeSurface(s);
        return r;
    }
    // Runs into the opening, each ended by the signal at one of three points, and compares the settings file.
    void killMidway(int signal);
    std::string configPath;
};

const char kConfig[] = "[UI]\r\nMSStartingCash=65000\r\n[Extras]\r\nhotkeys=1\r\n";

TEST_F(DefaultSequenceRun, TheOpeningAndTankBlocksRecordTheirVerdictsAndPutTheSettingsBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the whole sequence is a run of minutes: the release build runs it";
#endif
    const platform::ProcessResult r = runWithConfig("samplewalled", {}, kConfig);
    const std::vector<std::string> v = verdicts();
    ASSERT_FALSE(v.empty()) << r.err;
    int failed = 0;
    for (const std::string& line : v)
        failed += line.ends_with(" FAILED") ? 1 : 0;
    // The exit code follows the verdicts; the summary counts them.
    EXPECT_EQ(r.exitCode, failed > 0 ? 1 : 0) << r.err;
    EXPECT_EQ(timings().back(), std::to_string(v.size() - failed) + " ok, " + std::to_string(failed) + " FAILED");
    // The whole sequence on the walled park: a verdict that turns to FAILED, or one that goes missing, moves
    // this count.
    EXPECT_EQ(timings().back(), "312 ok, 0 FAILED");
    for (const char* verdict : {
             "a new zoo rates 37 (the original 37) ok",
             "zoom buttons: normal, double (Zoom In greys), half (Zoom Out greys) ok",
             "the Message List open holds the message bar, closed lets it go ok",
             "starting cash: Up greys at the most, Down at the least, the other arrow comes back ok",
             "the Help window: about, a topic picked, the topic it was left on ok",
             "back on fences after terraform: the grid, not terraform ok",
             "fences show their type, no rotate arrows ok",
             "marketing + gives $200 min ok",
             "marketing min: +5 to the arrival rating ok",
             "admission up gives $22.25 / $11.13 ok",
             "and back ok",
             "typed admission $130 kept to $100.00 / $50.00 ok",
             "Extras: a switch flips its extra and is kept in zoo.ini ok",
             "the Options window opens in place of the Game Options panel ok",
             "Esc closes the Options window ok",
             "a tank made ok",
             "a tank wall's hint: Tank wall ok",
             "the platform lit and named (Tank 2) ok",
             "clicking the platform opens its tank ok",
             "dragging shows the price ($618) ok",
             "a tank wall dragged up three steps (3, $618) ok",
             "the water follows the walls up ok",
             "2 x 2 tank steps as the original ($206, $32) ok",
             "drained 2 x 2 prices as the original ($200, $30 / $20) ok",
             "filter cleans: purity 59 ok",
             "filter upkeep $50 ok",
             "filter panel: broken shows Broken, upkeep $1234 ok",
             "filter Sell asks, then gives $800 back on Recycling Benefit (80% of $1000) ok",
             "chain-link refund $56 ok",
             "deleting a tank: the clicked wall's 80% back ($100) ok",
             "exhibits made (3) ok",
             // The research window's funding, a step up from none: its cost a day.
             "research funding shown a day, as the original ($13 min) ok",
         })
        EXPECT_TRUE(has(verdict)) << verdict << "\n" << r.err;
    for (const char* name : {"rotate0.bmp", "rotate1.bmp", "rotate2.bmp", "rotate3.bmp", "fence_exhibit.bmp",
                             "fence_tank.bmp", "tank_made.bmp", "filter_panel.bmp"})
        EXPECT_GT(picture(name)[0], 0) << name;
    // The settings file is as it was, byte for byte: what the opening switched (the starting cash, the Extras
    // switches, one of them back to its default) was never written to it.
    EXPECT_EQ(testkit::readFile(configPath), kConfig);
}

// A run ended in the middle, by the termination signal or killed outright, while the opening has the starting
// cash or an Extras switch changed, leaves zoo.ini byte for byte as it was.
void DefaultSequenceRun::killMidway(int signal) {
    for (const char* when : {"[PanelShots] zoom buttons:", "[PanelShots] gameopts_extras_test at",
                             "[PanelShots] gameopts_extras_page2 at"}) {
        configPath = (*dir / "killed.ini").string();
        testkit::writeFile(configPath, kConfig);
        out = (*dir / "killed").string();
        // A run killed outright leaves its private folder behind: in the test's own.
        const fs::path temp = *dir / "killed-temp";
        fs::create_directories(temp);
        const platform::ProcessResult r =
            testkit::runEngineUntil({KX1_ENGINE_PATH, "--panel-shots", out, "samplewalled"},
                                    {{"HOME", (*dir / "home").string()},
                                     {"KX1_GAME_DIR", (*dir / "game").string()},
                                     {"KX1_CONFIG_PATH", configPath},
                                     {"KX1_MODS_CONFIG", (*dir / "mods.cfg").string()},
                                     {"SDL_VIDEODRIVER", "dummy"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"SDL_RENDER_DRIVER", "software"},
                                     {"KX1_UPDATE_FEED", "http://127.0.0.1:9/"},
                                     {"TMPDIR", temp.string()},
                                     {"DISPLAY", std::nullopt}},
                                    dir->path().string(), when, testkit::kChildLimitMs, signal);
        EXPECT_NE(r.err.find(when), std::string::npos) << r.err;
        // The run ends there, not at the sequence's end.
        EXPECT_EQ(r.exitCode, 128 + signal) << when << "\n" << r.err;
        EXPECT_EQ(r.err.find(" ok, 0 FAILED"), std::string::npos) << when << " signal " << signal;
        EXPECT_EQ(testkit::readFile(configPath), kConfig) << when << " signal " << signal;
    }
}

// Three runs each, so that each test ends within two minutes.
TEST_F(DefaultSequenceRun, ARunEndedByTheTerminationSignalLeavesTheSettingsAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "three runs into the opening take minutes here: the release build runs them";
#endif
    killMidway(SIGTERM);
}

TEST_F(DefaultSequenceRun, AKilledRunLeavesTheSettingsAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "three runs into the opening take minutes here: the release build runs them";
#endif
    killMidway(SIGKILL);
}

// The twin of the small map has no zoo wall: nothing can be walked to, so neither the exhibit nor the tank has
// a spot. Those are failed verdicts, the steps that need them are left out, and the run fails.
TEST_F(DefaultSequenceRun, AMapWithoutFreeSpotsFailsTheExhibitAndTheTank) {
    const platform::ProcessResult r = run("samplesmall", {});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] reachable from the entrance: 0 tiles"), std::string::npos) << r.err;
    EXPECT_TRUE(has("a free spot for the chain-link exhibit FAILED")) << r.err;
    EXPECT_TRUE(has("a tank made FAILED")) << r.err;
    EXPECT_TRUE(has("a tank to adjust FAILED")) << r.err;
    EXPECT_EQ(r.err.find("chain-link spot"), std::string::npos);
    EXPECT_EQ(r.err.find("the bulldozer picks a path tile"), std::string::npos);
    EXPECT_FALSE(files().count("fence_exhibit.bmp"));
}

TEST_F(DefaultSequenceRun, TheTankLabDrawsItsSheetsBuildsTheTanksAndShootsThem) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_TANK_LAB", "atltank"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::smatch spot;
    EXPECT_TRUE(std::regex_search(r.err, spot, std::regex("\\[TankLab\\] spot [0-9]+,[0-9]+: atltank, atltank")))
        << r.err;
    EXPECT_NE(r.err.find("[TankLab] type atltank (Deep Sea Tank Wall) [0] "), std::string::npos) << r.err;
    // Four directions of nineteen columns fit the pieces sheet, and the rows above the water row.
    const std::array<int, 3> pieces = picture("tankpieces.bmp");
    EXPECT_GE(pieces[0], 4 * 19 * 48);
    EXPECT_EQ(pieces[2], 24);
    EXPECT_EQ(picture("waterparts.bmp"), (std::array<int, 3>{760, 200, 24}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(picture("tanklab_rot" + std::to_string(k) + ".bmp")[0], 0) << k;
        EXPECT_GT(picture("tanklab_step" + std::to_string(k) + ".bmp")[0], 0) << k;
    }
    EXPECT_TRUE(files().count("tanklab_mousedown.bmp"));
    // The opening's tank and the laboratory's two, side by side; four tiles of each of those on the patch's row.
    EXPECT_EQ(count(r.err, "[TankLab] made: tank "), 3u) << r.err;
    EXPECT_EQ(count(r.err, " tile heights -2 -2 -2 -2\n"), 2u) << r.err;
}

// A name that is no tank wall of the game (unknown, or a plain fence) is a failed verdict naming it, and the lab
// stops there: no tank of its own, no shots of one.
TEST_F(DefaultSequenceRun, TheTankLabRefusesAWallTypeThatIsNoTankWall) {
    for (const auto& [value, refused] : std::vector<std::pair<std::string, std::string>>{
             {"nosuchwall", "nosuchwall"}, {"atltank,chainlnk", "chainlnk"}}) {
        const platform::ProcessResult r =
            run("samplewalled", {{"KX_TANK_LAB", value}}, (*dir / ("refused-" + refused)).string());
        EXPECT_EQ(r.exitCode, 1) << value << "\n" << r.err;
        EXPECT_TRUE(has("the tank wall type \"" + refused + "\" is one of the game's FAILED")) << value << "\n"
                                                                                               << r.err;
        EXPECT_EQ(r.err.find("[TankLab] spot "), std::string::npos) << value;
        EXPECT_FALSE(files().count("tanklab_rot0.bmp")) << value;
        EXPECT_FALSE(files().count("tanklab_step0.bmp")) << value;
    }
}

TEST_F(DefaultSequenceRun, TheTankLabFurnishesTheFirstTankAndSellsItsFilter) {
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_TANK_LAB", "atltank"}, {"KX_TANK_LAB_OBJ", "1"}, {"KX_TANK_LAB_ONE", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(files().count("tankswim" + std::to_string(k) + ".bmp")) << k;
    EXPECT_NE(r.err.find("[TankLab] filter placed: 1"), std::string::npos) << r.err;
    EXPECT_TRUE(has("a filter sells for $800.000000, worn $400.000000, broken $0.000000 (cost $1000) ok")) << r.err;
    EXPECT_NE(r.err.find("[TankLab] filter serviced: "), std::string::npos);
    EXPECT_TRUE(files().count("tankfilter_serviced.bmp"));
    EXPECT_FALSE(files().count("tanklab_step0.bmp"));
}

// A flat column tile, and a column raised three steps with a second one of two in front of it: either hides the
// sunk tank's corner behind it, so no pixel of it changes once the tanks stand there.
TEST_F(DefaultSequenceRun, TheTankLabColumnTestReadsItsNumbers) {
    for (const char* column : {"0,1,0", "3,2,2"}) {
        const platform::ProcessResult r =
            run("samplewalled", {{"KX_TANK_LAB", "atltank"}, {"KX_TANK_LAB_COLUMN", column}},
                (*dir / ("tanklab-column-" + std::string(column))).string());
        ASSERT_EQ(r.exitCode, 0) << column << r.err;
        // A distance of 1 is read as 2: the column stands one tile out from the corner's outer tile.
        const TankLabColumn numbers = tankLabColumn(column);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, std::regex("\\[TankLab\\] spot ([0-9]+),([0-9]+)"))) << r.err;
        std::smatch c;
        ASSERT_TRUE(std::regex_search(r.err, c,
                                      std::regex("\\[TankLab\\] column (-?[0-9]+),(-?[0-9]+) raised " +
                                                 std::to_string(numbers.raise) + " \\(step " +
                                                 std::to_string(numbers.second) + "\\): ([0-9]+) pixels")))
            << r.err;
        const int sx = std::stoi(m[1]), sy = std::stoi(m[2]), cx = std::stoi(c[1]), cy = std::stoi(c[2]);
        EXPECT_TRUE((cx == sx - 2 || cx == sx + 9) && (cy == sy - 2 || cy == sy + 5)) << cx << "," << cy;
        EXPECT_TRUE(has("a rock column in front of a sunk tank's corner hides its wall (0 of " + c[3].str() +
                        " pixels changed) ok"))
            << column << r.err;
    }
}

TEST_F(DefaultSequenceRun, TheTankLabWithoutRoomBuildsNothingAndFails) {
    const std::string bare = (*dir / "bare.zoo").string();
    const platform::ProcessResult r = run("samplesmall", {{"KX_TANK_LAB", "atltank"}, {"KX_TANK_LAB_BARE", bare}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[TankLab] spot -1,-1: atltank, atltank"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[TankLab] made: "), std::string::npos);
    EXPECT_FALSE(fs::exists(bare));
    EXPECT_FALSE(files().count("tanklab_rot0.bmp"));
}

// A saved zoo it was told to write and could not (its folder is a file) fails the run; the rest goes on.
TEST_F(DefaultSequenceRun, TheTankLabFailsWhenTheBareGroundIsNotSaved) {
    const std::string bare = (*dir / "file" / "bare.zoo").string();
    const platform::ProcessResult r = run("samplewalled", {{"KX_TANK_LAB", "atltank"}, {"KX_TANK_LAB_BARE", bare}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[TankLab] bare ground saved " + bare + ": 0"), std::string::npos) << r.err;
    EXPECT_TRUE(files().count("tanklab_step3.bmp"));
}

// Both of the laboratory's saves name the map the run was started on, so each loads as the program loads a
// saved zoo: the bare ground as a combined zoo, the tanks with their path ring as an own saved zoo.
TEST_F(DefaultSequenceRun, TheTankLabsSavesLoad) {
    const fs::path bare = *dir / "bare.zoo", tanks = *dir / "tanks.kx1save";
    const platform::ProcessResult r = run("samplewalled", {{"KX_TANK_LAB", "atltank"},
                                                           {"KX_TANK_LAB_PATH", "1"},
                                                           {"KX_TANK_LAB_BARE", bare.string()},
                                                           {"KX_TANK_LAB_SAVE", tanks.string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[TankLab] bare ground saved " + bare.string() + ": 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[TankLab] saved " + tanks.string() + ": 1"), std::string::npos) << r.err;
    for (const fs::path& file : {bare, tanks})
        EXPECT_EQ(SaveGame::readScenarioOf(file.string()), "freeform/samplewalled.scn") << file;
    testkit::LoadedZoo before, after;
    ASSERT_TRUE(testkit::loadSavedZoo(bare.string(), before)) << before.error;
    ASSERT_TRUE(testkit::loadSavedZoo(tanks.string(), after)) << after.error;
    // The opening's tank stands on the bare ground; the laboratory's two are saved beside it.
    EXPECT_EQ(before.tanks, 1u);
    EXPECT_EQ(after.tanks, 3u);
}

TEST(TankLabSwitches, TypesAndColumnNumbers) {
    EXPECT_EQ(tankLabTypes("atltank"), std::make_pair(std::string("atltank"), std::string("atltank")));
    EXPECT_EQ(tankLabTypes("atltank,tankwall"), std::make_pair(std::string("atltank"), std::string("tankwall")));
    struct Case {
        const char* value;
        int raise, distance, second;
    };
    for (const Case& c : {Case{nullptr, 0, 2, 0}, Case{"3,4,1", 3, 4, 1}, Case{"0,1,0", 0, 2, 0}, Case{"2", 2, 2, 0},
                          Case{"x,y", 0, 2, 0}}) {
        const TankLabColumn col = tankLabColumn(c.value);
        EXPECT_EQ(col.raise, c.raise) << (c.value ? c.value : "unset");
        EXPECT_EQ(col.distance, c.distance) << (c.value ? c.value : "unset");
        EXPECT_EQ(col.second, c.second) << (c.value ? c.value : "unset");
    }
}

} // namespace

} // namespace kx1
