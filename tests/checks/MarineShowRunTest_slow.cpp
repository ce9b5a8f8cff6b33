// The marine show suite run as the program on the sample game's flat park: all ten stages write their checks,
// the mid-show save is left in the output folder, no temporary save is left behind, and the report ends with its
// tally. Frame pictures are taken only when asked for.

#include "UnattendedRun.h"

#include <set>

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class MarineShowRun : public UnattendedRun {};

TEST_F(MarineShowRun, TheTenStagesRunAndTheReportEndsWithItsTally) {
    // A temporary folder of the test's own, empty at the start, so that whatever is still in it
    // after the run was left by the program.
    const std::filesystem::path temp = *dir / "temp";
    std::filesystem::create_directories(temp);
    // The nullopt keeps KX_SHOW_FRAMES out of the program's environment, so a value set in the
    // caller's shell can't turn the pictures on.
    const platform::ProcessResult r =
        run("sampleflat", {{"KX_SHOW_CHECKS", "1"}, {"KX_SHOW_FRAMES", std::nullopt}, {"TMPDIR", temp.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> report = lines("marine-show-checks.txt");
    // An assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(report.empty());
    // The tally is exact: a check added to the suite or taken from it changes the 81 here.
    EXPECT_EQ(report.back(), "81 checks, 0 failures");
    EXPECT_NE(r.err.find("[ShowChecks] " + report.back()), std::string::npos) << r.err;
    // Searching backwards from position 0 can only match at the start of a line, so a check whose
    // text merely contains the word doesn't count, and each failed check is printed by name.
    for (const std::string& line : report)
        EXPECT_NE(line.rfind("FAIL ", 0), 0u) << line;
    // The report is read again as one text because the expected lines end in a newline: a check
    // whose wording goes on after the expected words doesn't match.
    const std::string text = testkit::readFile(out / "marine-show-checks.txt");
    for (const char* line :
         {"PASS two adjacent tanks formed\n", "PASS one portal in shared tank wall\n",
          "PASS show tank opens show script window\n", "PASS save during performance\n",
          "PASS show messages are the original's 11490, 11491, 11492 with their kinds\n",
          "PASS income drain cannot charge twice\n",
          "PASS the saved show's next start is the AI clock plus the time still to wait (0x4f2947), 65 s minus the "
          "10 s waited\n",
          "PASS animals/jellyfsh.ai completes and returns home\n", "PASS draining tank cancels safely\n",
          "PASS a wrecked show stand ends its show and lets its audience go (0x6127b8, #210)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::is_regular_file(out / "active-show.kx1save"));
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "a temporary save was left";
    // Pictures must be missing from both places, the report's lines and the output folder.
    EXPECT_EQ(text.find("show_frame_"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(out))
        EXPECT_EQ(entry.path().filename().string().rfind("show_frame_", 0), std::string::npos) << entry.path();
}

TEST_F(MarineShowRun, FramesAreTakenWhileTheFirstShowPerforms) {
    const platform::ProcessResult r = run("sampleflat", {{"KX_SHOW_CHECKS", "1"}, {"KX_SHOW_FRAMES", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Any number above zero will do; only names that begin with show_frame_ are counted, so the
    // report and the save beside them are not.
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        pictures += entry.path().filename().string().rfind("show_frame_", 0) == 0 ? 1 : 0;
    EXPECT_GT(pictures, 0);
    const std::string text = testkit::readFile(out / "marine-show-checks.txt");
    // The leading newline and five spaces tie the match to the start of an indented report line,
    // such as one opening with show_frame_012 animal 3. A failure prints at most the first 4000
    // characters of the report.
    EXPECT_TRUE(std::regex_search(text, std::regex("\n     show_frame_[0-9]{3} animal [0-9]+ anim \\S+ trick [01] ")))
        << text.substr(0, 4000);
}

} // namespace

} // namespace kx1
