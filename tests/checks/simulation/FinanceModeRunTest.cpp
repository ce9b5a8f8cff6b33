// The finance mode as the program runs it: the freeform gift, the advice, the census, the rating after a load
// and the price of painting terrain all pass on the counting house map; a map without the freeform goals fails the
// gift's lines and the run, while the other reports are still written.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class FinanceModeRun : public PanelShotsRun {};

TEST_F(FinanceModeRun, TheFinanceModePassesOnTheCountingHouse) {
    const platform::ProcessResult r = run("samplebooks", {{"KX_FINANCE_CHECKS", "1"}});
    const std::string goalsText = testkit::readFile(fs::path(out) / "finance-goals.txt");
    const std::string rating = testkit::readFile(fs::path(out) / "finance-rating.txt");
    const std::string terraform = testkit::readFile(fs::path(out) / "finance-terraform.txt");
    EXPECT_EQ(r.exitCode, 0) << goalsText << rating << terraform << r.err;
    for (const std::string* text : {&goalsText, &rating, &terraform})
        EXPECT_EQ(count(*text, "FAIL"), 0u) << *text;
    for (const char* line :
         {"PASS under $1,000: the popup, then $10000 given once it's read (0 while it was up), popup shown\n",
          "PASS only once: a second time under $1,000 gives $0\n",
          "PASS loaded back as an original zoo: goals from freeform/samplebooks.scn, lowmoney_donate 1, under "
          "$1,000 gives $0\n",
          "PASS census: 12 guests, 3 over 75 hungry, 4 over 75 thirsty (75 itself not), happiness 50 (12, 3, 4, "
          "50)\n",
          "PASS advice: gifts wanted, litter in hand\n"})
        EXPECT_NE(goalsText.find(line), std::string::npos) << line << goalsText;
    EXPECT_NE(rating.find("PASS a loaded zoo rated at once, paused (0x4534e6): saved 99, loaded 99, after one "),
              std::string::npos)
        << rating;
    EXPECT_EQ(count(terraform, "PASS"), 3u) << terraform;
    const std::set<std::string> names = files();
    for (const char* name : {"goals-control.zoo", "goals-granted.zoo", "goals-original.zoo", "rating-after-load.zoo",
                             "finance_lowmoney_popup.bmp", "finance_message_bar.bmp", "finance-checks.txt"})
        EXPECT_TRUE(names.count(name)) << name;
}

// The gateless twin of the meadow has no freeform goals: no gift comes, so its lines fail and the run exits 1;
// the census and the other two reports are still written.
TEST_F(FinanceModeRun, WithoutTheGiftGoalItsLinesFailTheRun) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_FINANCE_CHECKS", "1"}});
    const std::string goalsText = testkit::readFile(fs::path(out) / "finance-goals.txt");
    EXPECT_EQ(r.exitCode, 1) << goalsText << r.err;
    EXPECT_NE(goalsText.find("FAIL under $1,000: the popup, then $0 given once it's read (0 while it was up), popup "
                             "not shown\n"),
              std::string::npos)
        << goalsText;
    EXPECT_NE(goalsText.find("PASS census: "), std::string::npos) << goalsText;
    EXPECT_TRUE(files().count("finance-rating.txt"));
    EXPECT_TRUE(files().count("finance-terraform.txt"));
}

} // namespace

} // namespace kx1
