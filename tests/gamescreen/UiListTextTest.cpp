// The game screen's money texts, the removal of layout sections, the building list's row order and the
// point beside an exhibit's gate.

#include "ZooKit.h"
#include "gamescreen/UiGameScreen.h"

#include <gtest/gtest.h>

#include <climits>

namespace kx1 {

namespace {

TEST(MoneyTexts, CentsPlainAndGrouped) {
    struct Case {
        int64_t amount;
        const char* cents;
        const char* plain;
        const char* grouped;
    };
    const Case cases[] = {
        {0, "$0.00", "$0", "$0"},
        {5, "$0.05", "$5", "$5"},
        {999, "$9.99", "$999", "$999"},
        {1000, "$10.00", "$1000", "$1,000"},
        {123456, "$1234.56", "$123456", "$123,456"},
        {1234567, "$12345.67", "$1234567", "$1,234,567"},
        {2147483647, "$21474836.47", "$2147483647", "$2,147,483,647"},
        {-20, "-$0.20", "$-20", "$0"},
        {-1250, "-$12.50", "$-1250", "$0"},
        // The magnitude of the most negative 32-bit amount, as callers hand it over, and that amount itself.
        {2147483648LL, "$21474836.48", "$2147483648", "$2,147,483,648"},
        {INT_MIN, "-$21474836.48", "$-2147483648", "$0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centsText(c.amount), c.cents) << c.amount;
        EXPECT_EQ(plainDollarText(c.amount), c.plain) << c.amount;
        EXPECT_EQ(UiGameScreen::dollarTextGrouped(c.amount), c.grouped) << c.amount;
    }
}

TEST(RemoveLayoutSections, DropsTheNamedSectionsUpToTheNextHeader) {
    EXPECT_EQ(removeLayoutSections("x=1\n[a]\ny=2\n[b]\nz=3", {"a"}), "x=1\n[b]\nz=3");
    // A bracket line without "]" changes nothing and is copied; names compare exactly; CR LF lines stay whole.
    EXPECT_EQ(removeLayoutSections("[A]\r\nk=1\r\n[a]\r\n[broken\r\nk=2\r\n[c]\r\n", {"a"}), "[A]\r\nk=1\r\n[c]\r\n");
    EXPECT_EQ(removeLayoutSections("", {"a"}), "");
}

TEST(ListRowOrder, KeysCompareInTheAskedDirectionAndNamesAlwaysAscend) {
    UiGameScreen::ListRow a{"Zed", "cafe", 3, 10, 50.0, 5.0};
    UiGameScreen::ListRow b{"Amy", "cafe", 5, 10, 50.0, 2.5};
    EXPECT_TRUE(a.before(b, 1, true));
    EXPECT_FALSE(a.before(b, 1, false));
    EXPECT_FALSE(a.before(b, 2, true)); // equal guests: neither comes first
    EXPECT_FALSE(b.before(a, 2, true));
    EXPECT_FALSE(a.before(b, 3, false));
    EXPECT_FALSE(b.before(a, 3, false));
    EXPECT_TRUE(a.before(b, 4, false));
    // Any other key: type, then name, ascending whatever the flag says.
    EXPECT_TRUE(b.before(a, 0, false));
    UiGameScreen::ListRow c{"Bob", "bakery"};
    EXPECT_TRUE(c.before(a, 9, false));
}

TEST(ExhibitGatePoint, OutsideTheGateOfAnEnclosureInsideTheGateOfATank) {
    UiGameScreen screen(nullptr);
    float x = -1, y = -1;
    EXPECT_FALSE(screen.exhibitGatePoint(1, x, y)); // no fences bound

    testkit::ZooKit zoo;
    int pen = zoo.exhibit(3, 3, 5, 5);
    zoo.fence(5, 4, 6, 4, true); // the gate on the right side: its near tile lies inside
    int tank = zoo.tank(10, 3, 12, 5);
    zoo.fence(9, 4, 10, 4, true); // the gate on the left side: its near tile lies outside
    int bare = zoo.exhibit(15, 15, 16, 16);
    screen.setFences(&zoo.fences, {});

    ASSERT_TRUE(screen.exhibitGatePoint(pen, x, y));
    EXPECT_FLOAT_EQ(x, 6.5f);
    EXPECT_FLOAT_EQ(y, 4.5f);
    ASSERT_TRUE(screen.exhibitGatePoint(tank, x, y));
    EXPECT_FLOAT_EQ(x, 10.5f);
    EXPECT_FLOAT_EQ(y, 4.5f);
    EXPECT_FALSE(screen.exhibitGatePoint(bare, x, y));
}

} // namespace

} // namespace kx1
