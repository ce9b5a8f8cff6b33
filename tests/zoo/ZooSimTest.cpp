// The zoo's books and calendar: booking, the monthly costs charged in ticks, the calendar with its leap years,
// the foundation gifts and the sale question.

#include "zoo/ZooSim.h"

#include "ZooFixtures.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

// Index of the marketing entry in a month's amounts, also passed as the first argument of
// setMonthlyCost.
constexpr int kMarketing = 11;

// Opens the books with the given cash and a rating of 40, which the first month's rating slot then
// shows.
ZooSim started(double cash) {
    ZooSim sim;
    sim.start(cash, 40);
    return sim;
}

TEST(ZooSimBooks, MarketingTicksStopWhenTheCashCannotCoverThem) {
    ZooSim sim = started(250);
    // A monthly cost is charged in 120 parts, one for every 3 units of time, so each tick here is
    // 12000 / 120 = 100.
    sim.setMonthlyCost(kMarketing, 0, 12000);
    for (int i = 0; i < 300; ++i) {
        sim.update(0.1);
        EXPECT_GE(sim.cash, 0);
    }
    // Ten ticks fell due, of $100 each; only the first two could be paid and none is owed later.
    EXPECT_DOUBLE_EQ(sim.cash, 50);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[kMarketing], -200);
    // The 300 steps add up to about 30 units. A day lasts 12, so two whole days have passed.
    EXPECT_EQ(sim.dayCount, 2);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[ZooSim::ratingSlot], 40);

    // Below zero nothing is paid at all.
    sim.setCash(-10);
    sim.update(30);
    EXPECT_DOUBLE_EQ(sim.cash, -10);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[kMarketing], -200);
}

TEST(ZooSimBooks, AMonthOfTicksChargesTheWholeMonthlyAmountUnrounded) {
    ZooSim sim = started(100000);
    sim.setMonthlyCost(8, 3, 1200);
    // The first two arguments together identify a cost.
    sim.setMonthlyCost(8, 3, 1200); // the same cost is replaced, not added
    EXPECT_EQ(sim.monthlyCosts.size(), 1u);
    sim.update(360);
    EXPECT_DOUBLE_EQ(sim.cash, 100000 - 1200);
    EXPECT_EQ(sim.dayCount, 30);
    // 360 units are 30 days and 120 ticks of 10 each. January has 31 days, so the first month is
    // still open.
    EXPECT_EQ(sim.months.size(), 1u);

    ZooSim tick = started(100000);
    tick.setMonthlyCost(9, 0, 1000);
    tick.update(3);
    EXPECT_NEAR(tick.months.back().amounts[9], -1000.0 / 120, 1e-9);
    // A tick is 8.333..., and rounding it to cents would make a full month of ticks miss the
    // monthly amount.
    EXPECT_NE(tick.months.back().amounts[9], -8.33);
}

TEST(ZooSimBooks, UnlimitedMoneyBooksEveryAmountButKeepsTheCash) {
    ZooSim sim = started(1000);
    sim.unlimitedMoney = true;
    sim.setMonthlyCost(kMarketing, 0, 12000);
    sim.spend(6, 5000);
    // A full January is 31 days, or 124 ticks rather than 120, so 12400 is booked. The last tick
    // falls on the month's end and still belongs to January, which is why months[0] is read and
    // not the newest month.
    sim.update(31 * 12);
    EXPECT_DOUBLE_EQ(sim.cash, 1000);
    EXPECT_DOUBLE_EQ(sim.months[0].amounts[6], -5000);
    EXPECT_NEAR(sim.months[0].amounts[kMarketing], -12000.0 * 124 / 120, 1e-6);
    EXPECT_TRUE(sim.pay(10, 0, 1e9));
    EXPECT_DOUBLE_EQ(sim.cash, 1000);
    sim.earn(1, 20);
    EXPECT_DOUBLE_EQ(sim.cash, 1020);
    sim.spend(5, -30); // a refund still reaches the cash
    EXPECT_DOUBLE_EQ(sim.cash, 1050);
    EXPECT_TRUE(sim.canAfford(1e9));
    sim.unlimitedMoney = false;
    EXPECT_FALSE(sim.canAfford(1e9));
    // Having exactly the price is enough, and a negative price can be afforded whatever the cash.
    EXPECT_TRUE(sim.canAfford(1050));
    EXPECT_TRUE(sim.canAfford(-5));
}

TEST(ZooSimBooks, PayRefusesWhatTheCashCannotCover) {
    // A ZooSim that was never started has no month to book into. The calls below must cope with
    // that and not open one.
    ZooSim empty;
    EXPECT_FALSE(empty.pay(6, 0, 1));
    EXPECT_TRUE(empty.pay(6, 0, 0));
    empty.earn(1, 50);
    empty.spend(6, 50);
    empty.tally(0, 3);
    empty.update(100);
    EXPECT_DOUBLE_EQ(empty.cash, 0);
    EXPECT_TRUE(empty.months.empty());

    ZooSim sim = started(500);
    // takeChanged() reads the mark and clears it. Clearing it here lets the next checks show that
    // a refused payment leaves no mark and a successful one does.
    sim.takeChanged();
    EXPECT_FALSE(sim.pay(6, 0, 501));
    EXPECT_FALSE(sim.takeChanged());
    EXPECT_TRUE(sim.pay(6, 0, 500));
    EXPECT_DOUBLE_EQ(sim.cash, 0);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[6], -500);
    EXPECT_TRUE(sim.takeChanged());
    EXPECT_TRUE(sim.pay(6, 0, -20)); // nothing is booked for a negative amount
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[6], -500);

    // Spending never refuses.
    sim.spend(9, 70);
    EXPECT_DOUBLE_EQ(sim.cash, -70);
    // tally() adds to its slot, so 4 and 2 give 6, while setMonthStat() writes the 17 to slot 13.
    sim.tally(0, 4);
    sim.tally(0, 2);
    sim.setMonthStat(17);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[0], 6);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[13], 17);
    // Only the money counts: -500 and -70. The tally of 6, the 17 and the rating of 40 stay out of
    // the total.
    EXPECT_DOUBLE_EQ(sim.months.back().total(), -570);
}

TEST(ZooSimCalendar, LeapYearsAndMonthLengths) {
    struct Case {
        int month, year, days;
    } cases[] = {{1, 4, 29}, {1, 100, 28}, {1, 400, 29}, {1, 1, 28}, {0, 1, 31}, {3, 1, 30}, {11, 7, 31}};
    // Months are numbered from 0, so month 1 is February. Year 100 is no leap year, but year 400
    // is.
    for (const Case& c : cases)
        EXPECT_EQ(ZooSim::daysInMonth(c.month, c.year), c.days) << c.month << " " << c.year;
    EXPECT_EQ(ZooSim::monthsToDays(0), 0);
    EXPECT_EQ(ZooSim::monthsToDays(-5), 0);
    EXPECT_EQ(ZooSim::monthsToDays(2), 59);
    // Counting starts in January of year 1, so the fourth year is the leap year. 4800 months are a
    // full 400-year cycle of 146097 days.
    EXPECT_EQ(ZooSim::monthsToDays(48), 3 * 365 + 366);
    EXPECT_EQ(ZooSim::monthsToDays(4800), 146097);
    EXPECT_EQ(ZooSim::monthsToDays(4801), 146097 + 31);
}

TEST(ZooSimCalendar, MonthsRollAtTheirLastDayBoundaryAndYearsAfterDecember) {
    ZooSim sim = started(0);
    sim.update(30 * 12 + 6); // thirty and a half days
    EXPECT_EQ(sim.currentMonth(), 0);
    EXPECT_DOUBLE_EQ(sim.dayOfMonth, 30.5);
    EXPECT_DOUBLE_EQ(sim.dayClock(), 30.5);
    // The weekday runs one ahead of the whole days passed: after 30 of them it is 31 % 7 = 3.
    EXPECT_EQ(sim.weekday(), 31 % 7);
    sim.update(6);
    EXPECT_EQ(sim.currentMonth(), 1);
    EXPECT_EQ(sim.dayOfMonth, 0);
    EXPECT_EQ(sim.dayCount, 31);
    EXPECT_EQ(sim.months.size(), 2u);

    // Through February of 2004 and into the next year; one long step crosses many months.
    ZooSim late = started(0);
    // The opened month is turned into December of year 3, so the three months stepped over are
    // December, January and a 29-day February, and the fourth entry is March.
    late.months.back().month = 11;
    late.months.back().year = 3;
    late.rating = 55;
    late.update(12.0 * (31 + 31 + 29));
    ASSERT_EQ(late.months.size(), 4u);
    EXPECT_EQ(late.months[1].month, 0);
    EXPECT_EQ(late.months[1].year, 4);
    EXPECT_EQ(late.months[3].month, 2);
    EXPECT_EQ(late.months[3].year, 4);
    // A new month starts with the current rating in its slot and its other amounts empty.
    EXPECT_DOUBLE_EQ(late.months[3].amounts[ZooSim::ratingSlot], 55);
    EXPECT_EQ(late.months[3].amounts[1], 0);

    // Nothing moves for no time, negative or endless time, or a day restored outside its month.
    ZooSim odd = started(0);
    for (double t : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")})
        odd.update(t);
    EXPECT_EQ(odd.dayCount, 0);
    // The bad day must be dropped, not rolled off month by month. One day of time then leaves the
    // day at 1.
    odd.dayOfMonth = 1e300;
    odd.update(12);
    EXPECT_EQ(odd.dayCount, 1);
    EXPECT_DOUBLE_EQ(odd.dayOfMonth, 1);
}

TEST(ZooSimGifts, TheSeededSequenceGivesEachGiftThenSaysTheyAreUsedUp) {
    // The economy is global, so it is saved here and put back on the last line. The checks are
    // EXPECTs, which carry on after a failure, so that line is still reached.
    kx1::Economy saved = kx1::economy;
    kx1::economy.cDonationChance = 100;
    kx1::economy.cDonationsAvail = 3;
    kx1::economy.cDonationLow = 15000;
    kx1::economy.cDonationHigh = 20000;

    // The same draws as the gift roll: the chance first, then the amount.
    std::srand(77);
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) {
        std::rand();
        expected.push_back(15000 + std::rand() % 5000);
    }

    // Seeding again replays the same draws. Nothing else may call rand() between here and the
    // gifts, or the amounts shift.
    std::srand(77);
    ZooSim sim = started(10);
    double cash = 10;
    for (int i = 0; i < 3; ++i) {
        int amount = 0;
        EXPECT_EQ(sim.endowment(amount), 15002);
        EXPECT_EQ(amount, expected[size_t(i)]);
        EXPECT_GE(amount, 15000);
        EXPECT_LT(amount, 20000);
        cash += amount;
        EXPECT_DOUBLE_EQ(sim.cash, cash);
        // Gifts go only to a zoo short of cash; the one with 1000 below gets none. Resetting to 10
        // keeps this zoo eligible for the next gift.
        sim.setCash(10);
        cash = 10;
    }
    int amount = -1;
    // The notice that the gifts are used up comes once and leaves the amount untouched; later
    // calls return 0.
    EXPECT_EQ(sim.endowment(amount), 15003);
    EXPECT_EQ(amount, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sim.endowment(amount), 0);
    // Setting the cash by hand is not booked, so slot 2 holds just the three gifts.
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[2], expected[0] + expected[1] + expected[2]);

    ZooSim rich = started(1000);
    EXPECT_EQ(rich.endowment(amount), 0);
    kx1::economy.cDonationChance = 0;
    ZooSim poor = started(0);
    EXPECT_EQ(poor.endowment(amount), 0);
    EXPECT_EQ(poor.giftsGiven, 0);
    kx1::economy = saved;
}

TEST(ZooSimSales, TheQuestionEndsInTheTruncatedGroupedRefund) {
    zootest::ZooGame game({{"scenery/building/kiosk.ai", "[Characteristics/Integers]\r\ncNeedsConfirm = 1\r\n"},
                           {"scenery/other/bin.ai", "[characteristics/integers]\r\ncneedsconfirm = 0\r\n"}},
                          {{154, u"Sell the %s for "}});
    ResourceManager* r = &game.resources();
    // Cents are cut off, not rounded, and a minus sign goes after the dollar sign. A refund too
    // large for 64 bits stops at the largest unsigned value, 2^64 - 1.
    struct Case {
        float refund;
        const char* tail;
    } cases[] = {{1234.9f, "$1,234"},
                 {999.99f, "$999"},
                 {0.5f, "$0"},
                 {-1234567.0f, "$-1,234,567"},
                 {1e30f, "$18,446,744,073,709,551,615"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZooSim::sellText(r, "kiosk", c.refund), std::string("Sell the kiosk for ") + c.tail);
    // Without resources there is no question text, and only the refund remains.
    EXPECT_EQ(ZooSim::sellText(nullptr, "kiosk", 1234.9f), "$1,234");

    // No setting has been written yet, so this is the default. A sale is confirmed only if both
    // the setting and the type file ask for it; a missing file or null resources mean no.
    EXPECT_TRUE(ZooSim::confirmSell());
    EXPECT_TRUE(ZooSim::sellNeedsConfirm(r, "scenery/building/kiosk.ai"));
    EXPECT_FALSE(ZooSim::sellNeedsConfirm(r, "scenery/other/bin.ai"));
    EXPECT_FALSE(ZooSim::sellNeedsConfirm(r, "scenery/missing.ai"));
    EXPECT_FALSE(ZooSim::sellNeedsConfirm(nullptr, "scenery/building/kiosk.ai"));
    ASSERT_TRUE(writeSettingInt("UI", "confirmSell", 0));
    EXPECT_FALSE(ZooSim::confirmSell());
    // With the setting off, the 1 in the kiosk's file no longer matters.
    EXPECT_FALSE(ZooSim::sellNeedsConfirm(r, "scenery/building/kiosk.ai"));
}

} // namespace

} // namespace kx1
