// The finance suite's own parts: its number forms, the months-open rule it reads, a fault in the books' ticks
// turning exactly its line to FAIL, and the research tree put back after the funding checks.

#include "checks/simulation/FinanceChecks.h"

#include "TestFiles.h"
#include "objects/MonthsOpen.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace kx1 {

namespace {

TEST(FinanceChecks, MoneyAndMonthsOpenFollowTheGamesRounding) {
    // Halves round away from zero, so -0.5 gives -1 and 2.5 gives 3. The 1e30 row pins a cap at
    // 9200000000000000000, which still fits a signed 64-bit integer, where 1e30 itself would not.
    const std::pair<double, const char*> money[] = {
        {-0.5, "-1"}, {2.5, "3"}, {0.49, "0"}, {-1234567.4, "-1234567"}, {1e30, "9200000000000000000"}};
    for (const auto& [amount, text] : money)
        EXPECT_EQ(financeMoney(amount), text) << amount;
    EXPECT_EQ(financeFloating(1000.0 / 120), "8.333333");
    // The rows fit (whole days - 1) / 30 + 1 with a floor of one month: 30 days give 1, 31 give 2,
    // 60 still 2 and 61 give 3. A negative span also gives 1.
    const std::pair<double, int> months[] = {{0, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {30.9, 1}, {-5, 1}};
    for (const auto& [days, expected] : months) {
        EXPECT_EQ(monthsOpen(100, 100 + days), expected) << days;
        // At 30.9 days this runs from 1000.25 to 1031.15. The elapsed time is cut to 30 whole
        // days, one month; subtracting the day numbers, 1031 - 1000, would give 31 days and so two
        // months.
        EXPECT_EQ(monthsOpen(1000.25, 1000.25 + days), expected) << days; // whole days only, any start
    }
}

// Books that take every tick to whole dollars: they lose the 120th's fraction.
class RoundingBooks : public FinanceChecks {
public:
    using FinanceChecks::FinanceChecks;

protected:
    void step(ZooSim& sim, double units) override {
        // The real tick runs first and only the cash it leaves is rounded. From a whole-dollar
        // balance, a $1,000 month moves 1000 / 120 = 8.333333 a tick, which becomes $8; sums that
        // are whole already are unchanged, so checks on those still pass.
        FinanceChecks::step(sim, units);
        sim.cash = std::round(sim.cash);
    }
};

TEST(FinanceChecks, BooksThatRoundTheirTicksFailTheTickCheckOnly) {
    testkit::TempDir dir;
    RoundingBooks suite(nullptr, nullptr, nullptr, nullptr, dir.path().string());
    suite.marketingAndUnlimitedMoney();
    EXPECT_EQ(suite.finish(), 1);
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    // Eleven checks, a blank line and the summary make 13 lines. A wrong size has to stop the test
    // here, because the fixed indexes below would read past a shorter report.
    ASSERT_EQ(report.size(), 13u);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(report[i].rfind(i == 6 ? "FAIL " : "PASS ", 0), 0u) << report[i];
    EXPECT_EQ(report[6], "FAIL one tick of $1,000 a month: $8.000000 (a 120th, not rounded to whole dollars)");
    EXPECT_EQ(report[0], "PASS marketing pays its ticks while the zoo has them, then stops: $250 leaves $50");
    EXPECT_EQ(report[11], "");
    EXPECT_EQ(report[12], "10/11 pass");
}

TEST(FinanceChecks, TheRealBooksPassAndAnUnwritableReportFails) {
    testkit::TempDir dir;
    {
        FinanceChecks suite(nullptr, nullptr, nullptr, nullptr, dir.path().string());
        suite.marketingAndUnlimitedMoney();
        // The report is read back only after finish, as the summary line has to be in the file.
        EXPECT_EQ(suite.finish(), 0);
        const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back(), "11/11 pass");
    }
    // The output folder is a file: every check still runs and counts, and the suite fails.
    testkit::writeFile(dir / "file", "x");
    // A path that names a regular file cannot hold finance-checks.txt, so the report never opens.
    FinanceChecks suite(nullptr, nullptr, nullptr, nullptr, (dir / "file").string());
    EXPECT_FALSE(suite.reportOpen());
    suite.marketingAndUnlimitedMoney();
    EXPECT_EQ(suite.checks(), 11);
    // The missing report is not counted as a failed check: failures stays at 0 with all 11 checks
    // run, and finish alone turns it into the exit value 1.
    EXPECT_EQ(suite.failures(), 0);
    EXPECT_EQ(suite.finish(), 1);
}

TEST(FinanceChecks, WithoutTheGamesEconomyFilesTheConstantChecksFailAndTheRestGoOn) {
    // No game data: the built-in defaults stand in for economy.cfg and the scenario files.
    const Economy saved = economy;
    testkit::TempDir dir;
    FinanceChecks suite(nullptr, nullptr, nullptr, nullptr, dir.path().string());
    suite.economyAndDonations();
    const Economy after = economy;
    economy = saved;
    EXPECT_EQ(suite.finish(), 1);
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    // Seven checks, the NOTE, a blank line and the summary make ten lines. The NOTE counts neither
    // as a pass nor as a check, hence 3/7.
    ASSERT_EQ(report.size(), 10u);
    const char* expected[] = {
        "FAIL economy.cfg: species available 44; members join over 80 happy, 50%, lapse factor 0, give $10000-$20000",
        "FAIL economy.cfg: admission bands 50 20 10 5 0; arrival chances 1 1 1 1 1",
        "NOTE arrival table cells (0x42456c, 0x42457c, 0x42458c, 0x42452e)",
        "PASS freeform's economy: no foundation ever gives (chance 0)",
        "FAIL Tutorial 2's economy over it: chance 0, $10000-$20000, 3 of them",
        "FAIL under $1,000: three donations, then 15003 once, then nothing",
        "PASS each $15,000-$19,999, added to the cash",
        "PASS $1,000 or more: none",
        "",
        "3/7 pass"};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(report[i], expected[i]);
    EXPECT_EQ(after.cSpeciesAvailable, Economy{}.cSpeciesAvailable); // put back to the free-form economy
}

Research::Branch researchBranch() {
    Research::Branch b;
    b.name = "Test";
    // The figures are chosen to divide evenly by 120: a month at the second level costs 2400, so
    // 20 a tick, and does 600 of work, so 5 a tick.
    b.fundingLevels = {{"none", "none", 0, 0}, {"high", "high", 2400, 600}};
    for (int c = 0; c < 2; ++c) {
        Research::Category category;
        for (int p = 0; p < 2; ++p) {
            ResearchProgram program;
            program.id = 10 * c + p;
            program.cost = 1000;
            category.programs.push_back(program);
        }
        b.categories.push_back(category);
    }
    // A start other than zero tells a restored program from one that was merely reset; the test
    // expects exactly 40 again afterwards.
    b.categories[0].programs[0].progress = 40; // already begun
    b.enabled = {true, true};
    b.currentCategory = 0;
    b.currentProgram = 0;
    return b;
}

TEST(FinanceChecks, TheFundingChecksPassAndPutTheResearchTreeBack) {
    Research& research = Research::instance();
    const std::vector<Research::Branch> before = research.branches;
    const float clock = research.tickClock;
    research.branches = {researchBranch()};
    // Like the progress of 40, an odd clock value shows that the suite put the clock back and did
    // not just clear it.
    research.tickClock = 1.5f;
    testkit::TempDir dir;
    FinanceChecks suite(nullptr, nullptr, nullptr, nullptr, dir.path().string());
    suite.researchFunding();
    // This reference points into research.branches, so the values to compare are copied out before
    // the assignment of `before` replaces the elements under it.
    const Research::Branch& b = research.branches.at(0);
    const float progress = b.categories[0].programs[0].progress;
    const bool done = b.categories[1].programs[1].done;
    const int level = b.fundingLevel, category = b.currentCategory;
    const float after = research.tickClock;
    research.branches = before;
    research.tickClock = clock;

    EXPECT_EQ(suite.finish(), 0) << testkit::readFile(dir / "finance-checks.txt");
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    // Eight checks, a blank line and the summary.
    ASSERT_EQ(report.size(), 10u);
    EXPECT_EQ(report[1], "PASS a paid tick asks a 120th of the month's cost ($20.000000 of $2400.000000, 1 asked)");
    EXPECT_EQ(report[2], "PASS and the program gains a 120th of the month's work (5.000000 of 600.000000)");
    EXPECT_EQ(report[9], "8/8 pass");
    EXPECT_EQ(progress, 40);
    EXPECT_FALSE(done);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(after, 1.5f);
}

TEST(FinanceChecks, WithoutAResearchTreeOnlyTheFirstFundingCheckIsWritten) {
    Research& research = Research::instance();
    const std::vector<Research::Branch> before = research.branches;
    // With no branch there is no program to fund, so the section stops after its first failed
    // check; the report is that line, a blank one and the summary.
    research.branches.clear();
    testkit::TempDir dir;
    FinanceChecks suite(nullptr, nullptr, nullptr, nullptr, dir.path().string());
    suite.researchFunding();
    research.branches = before;
    EXPECT_EQ(suite.finish(), 1);
    const std::vector<std::string> report = testkit::readLines(dir / "finance-checks.txt");
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "FAIL a research program to work on");
}

} // namespace

} // namespace kx1
