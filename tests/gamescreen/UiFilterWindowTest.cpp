// The tank filter window: condition by health, months since the last service, running costs, following the
// filter when the list changes, closing when it goes; renaming and selling, with and without the question.

#include "ExhibitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using exwintest::ExhibitWindows;

constexpr int kSales = 5;
const char kFilterPath[] = "scenery/other/filter1.ai";

struct FilterWindow : ::testing::Test, ExhibitWindows {
    FilterWindow()
        : ExhibitWindows(zootest::Entries{{kFilterPath, "[Characteristics/Integers]\r\ncNeedsConfirm = 1\r\n"}}) {
        Fences::FilterType type;
        type.price = 1000;
        type.decayedHealth = 5;
        fences.filterTypes[kFilterPath] = type;
    }
    Fences::Filter& addFilter(const std::string& name, int x, double servicedDay = 0) {
        Fences::Filter f;
        f.type = kFilterPath;
        f.name = name;
        f.x = x;
        f.y = 1;
        f.servicedDay = f.placedDay = servicedDay;
        fences.filters.push_back(f);
        return fences.filters.back();
    }
};

TEST_F(FilterWindow, ConditionByHealth) {
    addFilter("F1", 1);
    screen->showFilter(0);
    ASSERT_TRUE(screen->isPanelOpen(46));
    EXPECT_EQ(text(4904), "F1");
    for (auto [health, shown] : {std::pair{0.9f, "Broken"}, {5.0f, "Decayed"}, {5.9f, "Decayed"}, {6.0f, "Working"}}) {
        fences.filters[0].health = health;
        frame();
        EXPECT_EQ(text(4913), shown) << health;
    }
}

TEST_F(FilterWindow, MonthsSinceTheLastService) {
    addFilter("F1", 1, 10.0);
    screen->showFilter(0);
    for (auto [now, months] : {std::pair{10.0, "0"}, {10.9, "0"}, {11.0, "1"}, {40.5, "1"}, {41.0, "2"}}) {
        fences.gameDay = now;
        frame();
        EXPECT_EQ(text(4916), std::string("Serviced ") + months + " months ago") << now;
    }
    // With the books bound, a filter never serviced counts from the first day of the month it was placed in.
    books.start(0, 50);
    screen->setZooSim(&books);
    books.dayCount = 45;
    fences.filters[0].servicedDay = -1e300;
    fences.filters[0].placedMonth = fences.ledgerMonths;
    frame();
    EXPECT_EQ(text(4916), "Serviced 2 months ago");
    // A month later in the books, with the fences' month scale unchanged: the count starts at day 31.
    books.months.back().month = 1;
    frame();
    EXPECT_EQ(text(4916), "Serviced 1 months ago");
}

TEST_F(FilterWindow, RunningCostsAndMonthsInService) {
    Fences::Filter& f = addFilter("F1", 1);
    f.lastMonthUpkeep = 12.99;
    f.monthUpkeep = -20.5;
    f.totalUpkeep = 300;
    f.monthNumber = 4;
    screen->showFilter(0);
    EXPECT_EQ(text(4921), "$12");
    EXPECT_EQ(text(4923), "$-20");
    EXPECT_EQ(text(4925), "$300");
    EXPECT_EQ(text(4918), "4");
}

TEST_F(FilterWindow, FollowsItsFilterAndClosesWhenItGoes) {
    addFilter("First", 1);
    addFilter("Second", 3);
    screen->showFilter(1);
    fences.removeFilter(0);
    frame();
    EXPECT_TRUE(screen->isPanelOpen(46));
    EXPECT_EQ(text(4904), "Second");
    commit(4904, "Kept");
    EXPECT_EQ(fences.filters[0].name, "Kept");
    commit(4904, "  ");
    EXPECT_EQ(fences.filters[0].name, "Kept");

    fences.removeFilter(0);
    frame();
    EXPECT_FALSE(screen->isPanelOpen(46));
}

TEST_F(FilterWindow, SellingRefundsBySaleValue) {
    books.start(0, 50);
    screen->setZooSim(&books);
    struct Case {
        float health;
        double refund;
    } cases[] = {{4.0f, 400}, {8.0f, 800}, {0.0f, 0}};
    for (const Case& c : cases) {
        addFilter("F", 1).health = c.health;
        double before = books.months.back().amounts[kSales];
        screen->showFilter(0);
        press(4906);
        EXPECT_TRUE(fences.filters.empty()) << c.health;
        EXPECT_FALSE(screen->isPanelOpen(46));
        EXPECT_EQ(screen->shownFilter, -1);
        EXPECT_DOUBLE_EQ(books.months.back().amounts[kSales] - before, c.refund) << c.health;
    }
}

TEST_F(FilterWindow, TheQuestionSellsOnlyTheFilterItAskedAbout) {
    ASSERT_TRUE(writeSettingInt("UI", "confirmSell", 1));
    books.start(0, 50);
    screen->setZooSim(&books);
    // Meanwhile the filter is sold another way and a new one stands at the same place, placed on a later day
    // or on the same day.
    for (double placed : {7.0, 0.0}) {
        SCOPED_TRACE(placed);
        fences.filters.clear();
        addFilter("Old", 1).health = 8;
        screen->showFilter(0);
        press(4906);
        ASSERT_TRUE(screen->dialogOpen());
        fences.removeFilter(0);
        addFilter("New", 1, placed).health = 8;
        const double before = books.months.back().amounts[kSales];
        screen->answerDialog(true);
        ASSERT_EQ(fences.filters.size(), 1u);
        EXPECT_EQ(fences.filters[0].name, "New");
        EXPECT_EQ(books.months.back().amounts[kSales], before);
        EXPECT_FALSE(screen->isPanelOpen(46));
    }

    screen->showFilter(0);
    press(4906);
    screen->answerDialog(true);
    EXPECT_TRUE(fences.filters.empty());
}

} // namespace
} // namespace kx1
