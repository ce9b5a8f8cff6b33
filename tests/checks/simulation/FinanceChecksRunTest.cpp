// The finance checks run as the program on the sample game: every check passes and the report ends with its
// summary; a report that cannot be written fails the run.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class FinanceChecksRun : public PanelShotsRun {};

TEST_F(FinanceChecksRun, TheFinanceChecksPassOnTheSampleGame) {
    const platform::ProcessResult r = run("samplebooks", {{"KX_FINANCE_CHECKS", "1"}});
    const std::string text = testkit::readFile(fs::path(out) / "finance-checks.txt");
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(count(text, "FAIL "), 0u) << text;
    const size_t checks = count(text, "PASS ");
    EXPECT_GE(checks, 19u) << text;
    const std::string n = std::to_string(checks);
    EXPECT_TRUE(text.size() > n.size() && text.ends_with("\n\n" + n + "/" + n + " pass\n")) << text;
    EXPECT_TRUE(r.err.find("[Finance] " + n + "/" + n + " pass") != std::string::npos ||
                r.out.find("[Finance] " + n + "/" + n + " pass") != std::string::npos);
}

// The suite's saved zoos live in the run's own scratch folder: a file of the same name in the output folder is
// left as it was, and none of them is left behind (the mode's own four saves are its outputs).
TEST_F(FinanceChecksRun, TheRunsSavedZoosLeaveTheOutputFolderAlone) {
    const fs::path folder = *dir / "finance-keeps";
    fs::create_directories(folder);
    const char* const saves[] = {"guests-row25.zoo", "opened-day.zoo", "filter-days.zoo"};
    for (const char* name : saves)
        testkit::writeFile(folder / name, "the player's own file");
    const platform::ProcessResult r = run("samplebooks", {{"KX_FINANCE_CHECKS", "1"}}, folder.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : saves)
        EXPECT_EQ(testkit::readFile(folder / name), "the player's own file") << name;
    const std::set<std::string> kept = {"guests-row25.zoo",     "opened-day.zoo",    "filter-days.zoo",
                                        "goals-control.zoo",    "goals-granted.zoo", "goals-original.zoo",
                                        "rating-after-load.zoo"};
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        EXPECT_TRUE(e.path().extension() != ".zoo" || kept.count(e.path().filename().string())) << e.path();
}

TEST_F(FinanceChecksRun, AReportThatCannotBeWrittenFailsTheRun) {
    const std::string folder = (*dir / "finance-unwritable").string();
    fs::create_directories(fs::path(folder) / "finance-checks.txt");
    const platform::ProcessResult r = run("samplebooks", {{"KX_FINANCE_CHECKS", "1"}}, folder);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("[Finance] PASS marketing never takes the cash below zero"), std::string::npos) << log;
    EXPECT_NE(log.find(" pass"), std::string::npos) << log;
}

} // namespace

} // namespace kx1
