// The activity checks as the program runs them (KX_ACTIVITY_CHECKS): on Basic Grass every line passes and the
// mode ends with 0; a map one tile too narrow gives exactly the refusal and exit code 1; without the dolphin's art the
// first line fails with no frames while the suite goes on to its summary.

#include "../PanelShotsRun.h"
#include "ArtWriter.h"
#include "ZooWriter.h"

#include <regex>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::runPanelShotsProgram;

class ActivityChecksRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
        // Basic Grass is no map of the list; the copy lists it, and a map one tile narrower than the suite needs.
        testkit::writeFile(*dir / "game/freeform.cfg", "[freeform]\r\nfreeform=freeform/ff01.scn\r\n"
                                                       "freeform=freeform/narrow.scn\r\n");
        testkit::writeFile(*dir / "game/freeform/narrow.scn", "[freeform]\r\nname=18008\r\n");
        testkit::writeFile(*dir / "game/maps/narrow.zoo", testkit::flatGatedZoo(54, 72));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    platform::ProcessResult run(const std::string& map) {
        out = (*dir / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        return runPanelShotsProgram(dir->path(), *dir / "game", out, map, {{"KX_ACTIVITY_CHECKS", "1"}},
                                    {"KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK", "KX_SCENARIO_CHECKS",
                                     "KX_FLAT_LAB", "KX_AUDIO_CHECKS", "KX_LIGHTING_BENCH", "KX_SHOW_CHECKS"});
    }
    std::string report() const { return testkit::readFile(fs::path(out) / "activity-checks.txt"); }

    static inline testkit::TempDir* dir = nullptr;
    std::string out;
};

// "N/M checks passed" as its two numbers; {-1, -1} without the line.
std::pair<int, int> summary(const std::string& text) {
    std::smatch m;
    static const std::regex line(R"((\d+)/(\d+) checks passed\n)");
    if (!std::regex_search(text, m, line))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(ActivityChecksRun, BasicGrassPassesEveryLine) {
    const platform::ProcessResult r = run("ff01");
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(text.rfind("PASS art loaded ahead on another thread matches art loaded at once (32 frames)\n", 0), 0u)
        << text;
    EXPECT_EQ(count(text, "FAIL "), 0u) << text;
    for (const char* line :
         {"\nBUILDING icecstnd idle=1 used=2 bg=0\n", "\nAUDIT ", "\nGATE AUDIT ",
          "\nPASS BRT beacon frames advance through all four map rotations\n",
          "\nWHALECLIP fast path differs at: none\n", "\nPASS pump clocks and costs survive both save formats\n",
          "\nPASS marine portal holds its fully open and closed frames\n",
          "\nPASS male side 0 faces the ladder on ascent and descent\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // The #285 line once per climbing phase of the first run, each save with its own three lines.
    const size_t phases =
        count(text, "PASS an interrupted specialist keeps its climb across a save (#285, 0x454aaf)\n");
    EXPECT_GE(phases, 4u) << text;
    EXPECT_EQ(count(text, "PASS specialist ladder phase "), 3 * phases) << text;
    const auto [passed, total] = summary(text);
    // outfits, art ahead, nine building lines, six gate and beacon lines; six tank drawing lines and the dolphin;
    // the #285 lines and their saves, 32 ladder lines; seven pump lines with the save's three; three portal lines
    EXPECT_EQ(total, 17 + 7 + int(4 * phases) + 32 + 7 + 3) << text;
    EXPECT_EQ(passed, total);
    EXPECT_NE(text.find("PASS optimized whale clipping matches exact pixel clips"), std::string::npos) << text;
    EXPECT_NE(r.err.find("[ActivityPolish] PASS land gates freeze while paused"), std::string::npos);
}

TEST_F(ActivityChecksRun, ANarrowMapIsRefusedAndFailsTheMode) {
    const platform::ProcessResult r = run("narrow");
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_EQ(text.rfind("Load flat Basic Grass (ff01), with no exhibits, in the Test Zoo first.\nPASS ", 0), 0u)
        << text;
    EXPECT_EQ(text.find("BUILDING "), std::string::npos) << text;
    // The first two checks were run and logged before the refusal.
    EXPECT_NE(r.err.find("[ActivityPolish] PASS art loaded ahead"), std::string::npos);
}

TEST_F(ActivityChecksRun, WithoutTheDolphinArtTheFirstLineFailsAndTheSuiteGoesOn) {
    // A loose description in front of the archive's, naming a view that has no file.
    const fs::path ani = *dir / "game/animals/dolphin/m/belyflop/belyflop.ani";
    testkit::writeFile(ani, testkit::aniFile({{"animals", "dolphin", "m", "gone"}, {"N"}, -4, 4, -4, 4}));
    const platform::ProcessResult r = run("ff01");
    std::error_code ec;
    fs::remove(ani, ec);
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_EQ(text.rfind("FAIL art loaded ahead on another thread matches art loaded at once (0 frames)\n", 0), 0u)
        << text;
    const auto [passed, total] = summary(text);
    EXPECT_EQ(total, 86) << text;
    EXPECT_EQ(passed, 85) << text; // all but the art line
}

} // namespace

} // namespace kx1
