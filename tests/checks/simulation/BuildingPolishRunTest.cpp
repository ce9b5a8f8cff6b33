// The building polish checks as the program runs them (KX_POLISH_CHECKS): on Basic Grass the whole mission,
// the art, the audit and the nine stores pass with the dummy audio driver and no saved file is left behind; a
// map one tile too narrow gives exactly the refusal and exit code 1.

#include "../PanelShotsRun.h"
#include "ZooWriter.h"

#include <regex>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::runPanelShotsProgram;

// Starts the program as a separate process on a copied sample game and judges it by its exit code,
// its error output and the report file it writes. Both tests share one game copy, made once for
// the suite. run() must come first in a test, because it sets the output folder that report() and
// lines() read from and the temporary folder examined at the end.
class BuildingPolishRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
        // Lists both maps whose names the tests pass to run(): ff01 and narrow.
        testkit::writeFile(*dir / "game/freeform.cfg", "[freeform]\r\nfreeform=freeform/ff01.scn\r\n"
                                                       "freeform=freeform/narrow.scn\r\n");
        testkit::writeFile(*dir / "game/freeform/narrow.scn", "[freeform]\r\nname=18008\r\n");
        testkit::writeFile(*dir / "game/maps/narrow.zoo", testkit::flatGatedZoo(54, 80));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    platform::ProcessResult run(const std::string& map) {
        // Naming both folders after the current test keeps one run's files from being mistaken for
        // the other's.
        out = (*dir / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        tmp = *dir / (std::string("tmp-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(tmp);
        return runPanelShotsProgram(
            dir->path(), *dir / "game", out, map, {{"KX_POLISH_CHECKS", "1"}, {"TMPDIR", tmp.string()}},
            {"KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK", "KX_SCENARIO_CHECKS", "KX_FLAT_LAB", "KX_AUDIO_CHECKS",
             "KX_LIGHTING_BENCH", "KX_SHOW_CHECKS", "KX_ACTIVITY_CHECKS"});
    }
    std::string report() const { return testkit::readFile(fs::path(out) / "polish-checks.txt"); }
    // Searching backwards from position 0 can match only at the start of a line, so the summary
    // "56/56 checks passed" is not counted under "PASS ".
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> found;
        std::istringstream in(report());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

    static inline testkit::TempDir* dir = nullptr;
    std::string out;
    fs::path tmp;
};

TEST_F(BuildingPolishRun, BasicGrassPassesEveryLineAndLeavesNoSave) {
    const platform::ProcessResult r = run("ff01");
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_TRUE(lines("FAIL ").empty()) << text;
    EXPECT_EQ(lines("PASS ").size(), 56u) << text;
    // The newlines on both sides pin the summary to a whole line, so "156/56 checks passed" would
    // not match.
    EXPECT_NE(text.find("\n56/56 checks passed\n"), std::string::npos) << text;
    // Five round trips of two lines each, in the order the phases first came.
    const std::vector<std::string> trips = lines("PASS BRT flight phase ");
    // Four flight phases give 4 x 2 = 8 lines; the fifth trip is the darted dinosaur's, counted
    // below. This must be an ASSERT, since the next lines index the vector.
    ASSERT_EQ(trips.size(), 8u) << text;
    EXPECT_EQ(trips[0], "PASS BRT flight phase 1 full-file .kx1save restores actors and safely parks BRT");
    EXPECT_EQ(trips[1], "PASS BRT flight phase 1 full-file .zoo restores actors and safely parks BRT");
    EXPECT_EQ(lines("PASS darted dinosaur awaiting containment full-file ").size(), 2u) << text;
    EXPECT_EQ(lines("PASS rotor loop stops on landing").size(), 1u) << text;
    EXPECT_EQ(lines("BUILDING AUDIT ").size(), 1u) << text;
    EXPECT_NE(r.err.find("[BuildingPolish] PASS helicopter darts the dinosaur"), std::string::npos) << r.err;
    std::error_code ec;
    // With an error code, is_empty returns false on failure instead of throwing, so a missing
    // folder fails here too.
    EXPECT_TRUE(fs::is_empty(tmp, ec)) << "a round-trip file or folder was left";
}

TEST_F(BuildingPolishRun, ANarrowMapIsRefusedAndFailsTheMode) {
    const platform::ProcessResult r = run("narrow");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Comparing the whole file also proves that no check line or summary was written.
    EXPECT_EQ(report(), "Load flat Basic Grass (ff01) in the Test Zoo first.\n");
    EXPECT_EQ(r.err.find("[BuildingPolish] "), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
