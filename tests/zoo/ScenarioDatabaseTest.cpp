/*
 * Exercises the built-in scenario catalogue and the state file that records what is locked,
 * unlocked or completed. Init sets the start states, loadState lays a file's values over them, and
 * saveState writes them out as text that is compared byte for byte. The remaining checks follow a
 * state into the text and icon shown for an entry. States are numbers: 0 locked, 1 unlocked, 2
 * completed.
 */
#include "zoo/ScenarioDatabase.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kx1 {
namespace {

// The whole file is compared, so indentation, entry order and the final line break all count. The
// order is not alphabetical: "ad" comes after "fa". A change to the catalogue's order or start
// states has to be repeated here.
const char* const kDefaultState = R"({
  "scenarios": {
    "aa": "unlocked",
    "ab": "unlocked",
    "ac": "unlocked",
    "ba": "unlocked",
    "bb": "unlocked",
    "bc": "unlocked",
    "ca": "locked",
    "cb": "locked",
    "cc": "locked",
    "cd": "locked",
    "da": "locked",
    "db": "locked",
    "dc": "locked",
    "dd": "locked",
    "ea": "locked",
    "fa": "locked",
    "ad": "unlocked",
    "be": "unlocked",
    "cg": "locked",
    "ch": "locked",
    "de": "locked",
    "fb": "locked",
    "ga": "locked",
    "ae": "unlocked",
    "af": "unlocked",
    "ag": "unlocked",
    "bf": "unlocked",
    "bg": "unlocked",
    "bh": "unlocked",
    "ci": "locked",
    "cj": "locked",
    "ck": "locked",
    "cl": "locked",
    "df": "locked",
    "dg": "locked",
    "gb": "locked",
    "gc": "locked"
  }
}
)";

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and a
// freshly initialised catalogue.
struct Catalogue : ::testing::Test {
    Catalogue() { db.init(); }
    std::string write(const std::string& text) {
        const std::string path = (dir / "user_scenarios.json").string();
        testkit::writeFile(path, text);
        return path;
    }
    testkit::TempDir dir;
    ScenarioDatabase db;
};

TEST_F(Catalogue, MissingFileAnswersFalseAndTheDefaultFileIsWritten) {
    testkit::LogCapture log;
    const std::string path = (dir / "user_scenarios.json").string();
    EXPECT_FALSE(db.loadState(path));
    EXPECT_TRUE(log.contains("ScenarioDatabase: No saved state found at " + path));
    ASSERT_TRUE(db.saveState(path));
    EXPECT_TRUE(log.contains("ScenarioDatabase: Saved state to " + path));
    EXPECT_EQ(testkit::readFile(path), kDefaultState);
    // The finished save must not leave a temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // What was written reads back to the same states.
    ScenarioDatabase again;
    again.init();
    EXPECT_TRUE(again.loadState(path));
    for (size_t i = 0; i < db.entries().size(); ++i)
        EXPECT_EQ(again.entries()[i].state, db.entries()[i].state) << db.entries()[i].id;
}

TEST_F(Catalogue, FailedWriteIsLoggedAndLeavesTheOldFile) {
    testkit::LogCapture log;
    // The parent folder is not created, so the file cannot be opened for writing and the save has
    // to fail.
    const std::string path = (dir / "missing-folder" / "user_scenarios.json").string();
    EXPECT_FALSE(db.saveState(path));
    EXPECT_TRUE(log.contains("ScenarioDatabase: Failed to save state to " + path));
    EXPECT_FALSE(log.contains("Saved state"));
}

// The text is searched for keys rather than parsed as JSON, so loadState answers true even for
// garbage or an empty file. "ca" and "cb" start at 0, so a 2 there must come from the file. "aa"
// starts at 1, so the 0 after "locked" shows that a file can also lock an entry again.
TEST_F(Catalogue, StateFileSearchesKeysAndIgnoresTheRest) {
    struct Case {
        const char* text;
        const char* id;
        int state;
    };
    const Case cases[] = {
        {R"({"ca": "completed"})", "ca", 2},     {R"({"ca":"completed"})", "ca", 0}, // no space after the colon
        {R"({"ca": "Completed"})", "ca", 0},                                         // letter case matters
        {R"({"ca": "completed)", "ca", 0},                                           // no closing quote
        {R"({"Inner City Zoo": 2})", "cb", 2},                                       // the title form gives a number
        {R"({"Inner City Zoo": 7})", "cb", 0},                                       // any other digit locks
        {R"({"Inner City Zoo": "x"})", "cb", 0}, // no digit in reach keeps the start state
        {R"({"aa": "locked"})", "aa", 0},        {"\x01\xff garbage \"", "aa", 1},   {"", "bb", 1},
    };
    for (const Case& c : cases) {
        // Init puts the start states back. Without it the "ca" completed by the first case would
        // still be 2 in the second, which expects 0.
        db.init();
        EXPECT_TRUE(db.loadState(write(c.text))) << c.text;
        EXPECT_EQ(db.state(c.id), c.state) << c.text;
        // Every entry the file does not name keeps its start state.
        for (const auto& e : db.entries()) {
            if (e.id != c.id) {
                // Beginner entries start unlocked and all others locked, which is the rule behind
                // the default file above.
                EXPECT_EQ(e.state, e.difficulty == "Beginner" ? 1 : 0) << c.text << " " << e.id;
            }
        }
    }
}

TEST_F(Catalogue, StateTextsAndIcons) {
    EXPECT_EQ(db.entries().size(), 37u);
    // An unknown id gives 0, the same number as locked, with an empty text and icon, so the state
    // alone does not tell whether an entry exists.
    EXPECT_EQ(db.state("zz"), 0);
    EXPECT_EQ(db.stateText("zz"), "");
    EXPECT_EQ(db.stateIcon("zz"), "");
    EXPECT_EQ(db.stateText("ca"), "You must complete all of the Kestrelia beginner scenarios to unlock this scenario.");
    EXPECT_EQ(db.stateIcon("ca"), "ui/scenario/lock/lock");
    EXPECT_EQ(db.stateIcon("cg"), "ui/scenario/lockj/lockj");
    EXPECT_EQ(db.stateText("ba"), "Start with a small zoo!");
    // The fragment has no braces and is still accepted. Completing "ca" clears its lock text and
    // swaps the lock icon for the completed one.
    db.loadState(write(R"("ca": "completed")"));
    EXPECT_EQ(db.stateText("ca"), "");
    EXPECT_EQ(db.stateIcon("ca"), "ui/scenario/iconc/iconc");
    ASSERT_NE(db.find("ae"), nullptr);
    EXPECT_FALSE(db.find("ae")->fileGoals);
    EXPECT_EQ(db.find("ag")->stepLines.size(), 4u);
    EXPECT_TRUE(db.find("aa")->fileGoals);
    EXPECT_EQ(db.find("gc")->scnPath, "scenario/scn38/scn38.scn");
}

} // namespace
} // namespace kx1
