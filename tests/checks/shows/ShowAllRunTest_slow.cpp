// The show-all suite run as the program on the sample game's flat park: every species with tricks puts on its
// whole show, each schedule word falls due at its interval, and the report ends with its tally.

#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class ShowAllRun : public UnattendedRun {};

TEST_F(ShowAllRun, EveryShowRunsAndEachScheduleFallsDueOnTime) {
    const platform::ProcessResult r = run("sampleflat", {{"KX_SHOW_ALL", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> report = lines("show-all-checks.txt");
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[report.size() - 2], "");
    EXPECT_TRUE(std::regex_match(report.back(), std::regex("[1-9][0-9]* checks, 0 failures"))) << report.back();
    EXPECT_NE(r.err.find("[ShowAll] " + report.back()), std::string::npos) << r.err;
    const std::string text = testkit::readFile(out / "show-all-checks.txt");
    for (const std::string& line : report)
        EXPECT_NE(line.rfind("FAIL ", 0), 0u) << line;
    for (const char* line :
         {"PASS show toy placed: scenery/toys/orcaball.ai\n", "PASS orca.ai trick ballplay (toy 6801) available\n",
          // A sea performer's ring trick at its own show ring.
          "PASS show toy placed: scenery/showtoys/slring.ai\n", "PASS sealion.ai trick ringtoss (toy 6922) available\n",
          "PASS sealion.ai: the show completes\n", "PASS orca.ai: the show completes\n",
          "PASS dolphin.ai: every trick performed by both (4 of 4, 0 skipped)\n",
          "PASS Never: no show starts in 200 seconds\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // Each schedule's show falls due within 6 seconds of its interval (the check allows no more).
    for (const char* due : {"PASS Continuous: the next show falls due 65 seconds after the last (",
                            "PASS Frequent: the next show falls due 90 seconds after the last (",
                            "PASS Infrequent: the next show falls due 120 seconds after the last ("})
        EXPECT_NE(text.find(due), std::string::npos) << due << text;
}

} // namespace

} // namespace kx1
