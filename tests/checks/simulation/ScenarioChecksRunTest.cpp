// The scenario checks run as the program before any map is loaded: one line per scenario of the list, the
// catalogue when the list holds Small Zoo and the first tutorial (the sample game as shipped, and the sample's
// scenario-check set laid into a copy of the game), the summary and the exit code; the player's settings come back byte
// for byte, also when the run is stopped; a page with an unresolved text fails its scenario's line.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// The settings as the program itself leaves them, so that the start-up writes nothing and every change would be
// the mode's.
const char kSettings[] = "[scenario]\r\nzz=1\r\n\r\n[user]\r\nedgescroll=1\r\n";

std::vector<std::string> reportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t scenarioLines(const std::vector<std::string>& lines) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("PASS scenario/") || l.starts_with("FAIL scenario/");
    }));
}

// The report's last line, "passes/checks pass", and its counts.
std::string summaryOf(const std::string& text) {
    const std::vector<std::string> lines = reportLines(text);
    size_t passes = 0, checks = 0;
    for (const std::string& l : lines) {
        passes += l.starts_with("PASS ") ? 1 : 0;
        checks += l.starts_with("PASS ") || l.starts_with("FAIL ") ? 1 : 0;
    }
    return std::to_string(passes) + "/" + std::to_string(checks) + " pass";
}

class ScenarioChecksRun : public PanelShotsRun {
protected:
    static void SetUpTestSuite() {
        PanelShotsRun::SetUpTestSuite();
        checksGame = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*checksGame / "game", &error)) << error;
        std::error_code ec;
        fs::copy_file(*checksGame / "game/scenario-checks/scenchecks.kxd", *checksGame / "game/scenchecks.kxd", ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    static void TearDownTestSuite() {
        delete checksGame;
        checksGame = nullptr;
        PanelShotsRun::TearDownTestSuite();
    }
    // The mode on a game folder with its own scratch settings and temporary folder.
    platform::ProcessResult checks(const fs::path& game, const std::string& name, const std::string& closeAfter = {},
                                   std::map<std::string, std::optional<std::string>> more = {}) {
        out = (*dir / name).string();
        fs::create_directories(*dir / (name + "-tmp"));
        testkit::writeFile(*dir / (name + ".ini"), kSettings);
        std::map<std::string, std::optional<std::string>> env = {{"KX_SCENARIO_CHECKS", "1"},
                                                                 {"KX1_GAME_DIR", game.string()},
                                                                 {"KX1_CONFIG_PATH", (*dir / (name + ".ini")).string()},
                                                                 {"TMPDIR", (*dir / (name + "-tmp")).string()},
                                                                 {"HOME", (*dir / "home").string()},
                                                                 {"KX1_MODS_CONFIG", (*dir / "mods.cfg").string()},
                                                                 {"SDL_VIDEODRIVER", "dummy"},
                                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                                 {"SDL_RENDER_DRIVER", "software"},
                                                                 {"KX1_UPDATE_FEED", "http://127.0.0.1:9/"},
                                                                 {"DISPLAY", std::nullopt},
                                                                 {"XDG_DATA_HOME", std::nullopt}};
        env.merge(more);
        return testkit::runEngineUntil({KX1_ENGINE_PATH, "--panel-shots", out, "samplesmall"}, env,
                                       dir->path().string(), closeAfter);
    }
    std::string report() const { return testkit::readFile(fs::path(out) / "scenario-checks.txt"); }
    bool settingsKept(const std::string& name) const { return testkit::readFile(*dir / (name + ".ini")) == kSettings; }
    bool tmpEmpty(const std::string& name) const {
        std::error_code ec;
        return fs::is_empty(*dir / (name + "-tmp"), ec);
    }

    static inline testkit::TempDir* checksGame = nullptr;
};

TEST_F(ScenarioChecksRun, TheSampleGameAsShippedPassesEveryLine) {
    std::string error;
    const fs::path game = testkit::sampleGameToRead(*dir / "spare", &error);
    ASSERT_FALSE(game.empty()) << error;
    const platform::ProcessResult r = checks(game, "shipped");
    const std::string text = report();
    const std::vector<std::string> lines = reportLines(text);
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    // The sample's own three zoos first, then the set's six.
    EXPECT_EQ(scenarioLines(lines), 9u) << text;
    for (const char* line : {"PASS scenario/sample/lakeside.scn [page: 6 lines]: 5 goals, ",
                             "PASS scenario/sample/isle.scn [page: 1 lines]: 1 goals, ",
                             "PASS scenario/scn01a/scn01a.scn [page: 1 lines]: 8 goals, ",
                             "PASS scenario/scn03/scn03.scn [page: 3 lines]: 2 goals, ",
                             "PASS Small Zoo won: ", "PASS Tutorial 1 runs to its end: 8 of 8 goals met"})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << "\n" << text;
    EXPECT_LT(text.find("\nPASS scenario/sample/isle.scn"), text.find("\nPASS scenario/scn01a/scn01a.scn")) << text;
    EXPECT_EQ(text.find("\nFAIL "), std::string::npos) << text;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), summaryOf(text));
    EXPECT_TRUE(settingsKept("shipped"));
    EXPECT_TRUE(tmpEmpty("shipped"));
}

TEST_F(ScenarioChecksRun, WithoutSmallZooEachScenarioHasALineAndTheCatalogueOneFailure) {
    // The sample game without the scenario set it ships beside its own zoos.
    const fs::path game = *dir / "plain-game";
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
    std::error_code ec;
    ASSERT_TRUE(fs::remove(game / "scenarioset.kxd", ec)) << ec.message();
    // The scenario checks come first of all switches, before the map is loaded.
    const platform::ProcessResult r = checks(game, "plain", {}, {{"KX_START_ONLY", "1"}});
    const std::string text = report();
    const std::vector<std::string> lines = reportLines(text);
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    // The sample's three scenarios pass, each page with its name, story and goal lines.
    EXPECT_EQ(scenarioLines(lines), 3u) << text;
    for (const char* line : {"PASS scenario/sample/lakeside.scn [page: 6 lines]: 5 goals, ",
                             "PASS scenario/sample/ridge.scn [page: 1 lines]: 1 goals, ",
                             "PASS scenario/sample/isle.scn [page: 1 lines]: 1 goals, "})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find("\nFAIL Small Zoo and tutorial 1 in the list\n\n"), std::string::npos) << text;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), summaryOf(text)) << text;
    EXPECT_EQ(lines.back(), "3/4 pass");
    EXPECT_TRUE(text.ends_with("\n\n3/4 pass\n"));
    EXPECT_EQ(files(), std::set<std::string>{"scenario-checks.txt"});
    EXPECT_EQ(r.err.find("[PanelShots] map loaded"), std::string::npos) << r.err;
    EXPECT_TRUE(settingsKept("plain"));
}

TEST_F(ScenarioChecksRun, TheCatalogueRunsOnTheScenarioSetAndPutsTheSettingsBack) {
    const platform::ProcessResult r = checks(*checksGame / "game", "set");
    const std::string text = report();
    const std::vector<std::string> lines = reportLines(text);
    EXPECT_EQ(r.exitCode, 0) << text;
    EXPECT_EQ(scenarioLines(lines), 7u) << text; // the set takes the places of the sample's three
    // Tutorial 1's options button: its first press opens the options window, the second closes it and counts.
    for (const char* line :
         {"PASS scenario/scn01a/scn01a.scn [page: 1 lines]: 8 goals, 0 composites, limit 0 months (state 1), 1 "
          "popups, outcome 0, cash 75000",
          "PASS scenario/scn03/scn03.scn [page: 3 lines]: 2 goals, 0 composites, limit 6 months (state 0), 1 popups, "
          "outcome 0, cash 30000",
          "    | Finish within 6 months",
          "PASS scenario/scn04/scn04.scn [page: 1 lines]: 3 goals, 0 composites, limit 0 months (state 1), 1 popups, "
          "outcome 0, cash 75000",
          "PASS Forest Zoo: the gate's side piece holds tiles 14,41 and 15,41 (quarters 15, 15)",
          "PASS trigger 5: goals h and i each put a zebra (a male, a female) in a crate 3-20 tiles from the entrance "
          "(11); rules 2/0-3 and 4/2, 4/19 count them (1)",
          "PASS trigger 5: the first lands in the nearest ring with a full-score tile (ring 3, wanted 3)",
          "PASS a scenario without one has no reminder bar",
          "PASS rule 11: a list pick counts after a click, once - by its row (1 at 2, 0 at 1) and by its text "
          "(\"Tidewell\": 1, another's 0)",
          "PASS scenario page: the time limit shows its clock, each goal the icon of its state (pending, met, failed, "
          "met again)",
          "PASS Small Zoo won: \"Congratulations, you have won th...\" (16100), [scenario] ba = 1",
          "PASS Yes: play on (nothing queued)",
          "PASS a loss keeps 2 ([scenario] aa 2)",
          "PASS Tutorial 1 runs to its end: 8 of 8 goals met (waiting: ), 8 popups (8), 2 button clicks, 6 goals by "
          "hand, 8 rounds; first \"Welcome to Tutorial 1: the zoo...\"; the reminder bar put away",
          "PASS rule 10: a click before the goal's second look is lost, one after it counts (once)",
          "PASS the list: Small Zoo done (ui/scenario/iconc/iconc), Vizovurozode still locked (needs bb, bc too)",
          "PASS the Play button: greyed for a locked scenario, lit for an open one",
          "PASS tutorial 1 lost: 16105 (Yes plays the next)",
          "PASS Yes: tutorial 2 next (scenario/scn01/scn01.scn)",
          "PASS Tutorial 1's reminder bar shows the first goal still to do (\"Open the game options\"; 1 popups, 111) "
          "and a click brings its popup back",
          "PASS the Scenario information button is on in a scenario",
          "PASS the Scenario information button is greyed in a freeform zoo",
          "PASS No: to the scenario list (by the main menu)",
          "PASS lost after a win: 16101, the win kept (ba 1)",
          "PASS No after a tutorial: the main menu only",
          "PASS trigger 10: the Kids' map starts with every research program done (9 of 9)",
          "PASS Small Zoo: no animals at the start (0), foliage still (75); the first check (its map has an exhibit: "
          "goals c, d, e) makes the giraffe, moose and camel available (3)",
          "PASS freeform (hideall at the start): every item on, 55 animals; timed, 0 then 3 after the first check",
          "PASS trigger 9: scenario 32's [start] disable_animalsell greys Sell Animal",
          "PASS trigger 8: scenario 32's REMOVE_MANATEE takes away the manatees (2 -> 0, given 1)",
          "PASS scenario 32 saved and loaded: its [resume] disable_animalsell greys Sell Animal again"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << text;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), summaryOf(text));
    EXPECT_FALSE(files().count("timings.txt"));
    // The wins and losses went to the settings while the run lasted; the file is as it was, and the resume round
    // trip left nothing in the temporary folder.
    EXPECT_TRUE(settingsKept("set"));
    EXPECT_TRUE(tmpEmpty("set"));
}

TEST_F(ScenarioChecksRun, AStoppedRunPutsTheSettingsBackAndLeavesNoResumeFile) {
    // Stopped once the resume file is written: after the wins and losses of the catalogue.
    const platform::ProcessResult r = checks(*checksGame / "game", "stopped", "resume-check.kx1save");
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    EXPECT_NE(report().find("PASS Small Zoo won"), std::string::npos);
    EXPECT_TRUE(settingsKept("stopped"));
    EXPECT_TRUE(tmpEmpty("stopped"));
}

TEST_F(ScenarioChecksRun, APageWithAnUnresolvedTextFailsItsScenarioLine) {
    // Small Zoo's goal "c" names a text id the language library does not hold.
    const fs::path game = *checksGame / "game";
    const std::string scn = testkit::readFile(game / "scenario-checks/scn03-broken.scn");
    ASSERT_FALSE(scn.empty());
    testkit::writeFile(game / "scenario/scn03/scn03.scn", scn);
    const platform::ProcessResult r = checks(game, "broken");
    std::error_code ec;
    fs::remove(game / "scenario/scn03/scn03.scn", ec);
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 1) << text;
    EXPECT_NE(text.find("    | String #"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFAIL scenario/scn03/scn03.scn [page FAILED: name 'Small Zoo', "), std::string::npos) << text;
    EXPECT_NE(text.find("\nPASS scenario/scn01a/scn01a.scn [page: 1 lines]"), std::string::npos) << text;
    EXPECT_EQ(reportLines(text).back(), summaryOf(text));
}

} // namespace

} // namespace kx1
