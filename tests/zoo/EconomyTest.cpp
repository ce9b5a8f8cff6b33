// The economy constants: defaults, economy.cfg and a scenario's own economy file key by key, and the forms
// of their values.

#include "zoo/Economy.h"

#include "ZooFixtures.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kx1 {

namespace {

using kx1::Economy;
using kx1::economy;

// Comparing bytes takes in each field, also one added later, without naming it. This needs Economy
// to hold plain values: a string or a pointer would compare by address, and padding bytes and the
// sign of a zero count too.
bool same(const Economy& a, const Economy& b) {
    return std::memcmp(&a, &b, sizeof(Economy)) == 0;
}

// `economy` is a global that loadEconomy overwrites, so the fixture copies it when it is built and
// puts the copy back after each test.
class EconomyFiles : public ::testing::Test {
protected:
    void TearDown() override { economy = saved; }
    Economy saved = economy;
};

// Most values differ from the defaults, so a check can tell where a number came from: 75.5 against
// 100 for the highest price, 5 against 3 for the donations. The rest try out the forms: blanks
// around list entries, no digits, trailing letters and nothing at all.
const char kBase[] = "[characteristics]\r\n"
                     "cMaxAdultAdmissionPrice = 75.5\r\n"
                     "cDonationChance = 0\r\n"
                     "cDonationsAvail = 5\r\n"
                     "cAdultAdmission = 44; 30 ;20;9;0\r\n"
                     "cCreateGuestChanceMed = 25\r\n"
                     "cSpeciesAvailable = 20\r\n"
                     "cMembershipJoinFactor = abc\r\n"
                     "cEndowmentGiftLow = 12xyz\r\n"
                     "cPctTired =\r\n"
                     "[checks]\r\nmessage = 9000\r\n";

TEST_F(EconomyFiles, WithoutFilesEveryFieldIsItsDefault) {
    // The section and key are right but the file name is not, so the 50 must not be picked up.
    zootest::ZooGame game(zootest::Entries{{"other.cfg", "[characteristics]\r\ncDonationChance = 50\r\n"}});
    // A value that is neither the default nor in the file shows that loading starts by putting the
    // defaults back.
    economy.cDonationChance = 99;
    ZooSim::loadEconomy(&game.resources(), "");
    EXPECT_TRUE(same(economy, Economy{}));
    // The comparison above would still hold if a default were changed, so the main ones are
    // written out as numbers.
    EXPECT_EQ(economy.cMinAdultAdmissionPrice, 0);
    EXPECT_EQ(economy.cMaxAdultAdmissionPrice, 100);
    EXPECT_EQ(economy.cDonationsAvail, 3);
    EXPECT_EQ(economy.cDonationLow, 10000);
    EXPECT_EQ(economy.cDonationHigh, 20000);
    EXPECT_EQ(economy.cDonationChance, 0);
    EXPECT_EQ(economy.adviceInterval, 10000);
    economy.cDonationChance = 99;
    // Without a resource manager the scenario path is of no use, and the defaults are restored all
    // the same.
    ZooSim::loadEconomy(nullptr, "scenarios/a.scn");
    EXPECT_TRUE(same(economy, Economy{}));
}

TEST_F(EconomyFiles, TheScenarioFileOverridesTheBaseFileKeyByKey) {
    // A scenario names its economy file under `economy` in [start]. rich.scn has one that changes
    // many keys, plain.scn names none, and zero.scn has one whose two values are both refused.
    zootest::ZooGame game({{"economy.cfg", kBase},
                           {"scenarios/rich.scn", "[start]\r\neconomy = scenarios/rich.cfg\r\n"},
                           {"scenarios/rich.cfg", "[characteristics]\r\ncDonationChance = 100\r\n"
                                                  "cDonationLow = 15000\r\ncDonationHigh = 20000\r\n"
                                                  "cDonationsAvail = 3\r\ncMinAdultAdmissionPrice = 0\r\n"
                                                  "cMaxAdultAdmissionPrice = 0\r\n"
                                                  "cAdultAdmission = 1;2;3;4\r\n"
                                                  "[checks]\r\nmessage = -5\r\n"},
                           {"scenarios/plain.scn", "[start]\r\nname = plain\r\n"},
                           {"scenarios/zero.scn", "[start]\r\neconomy = scenarios/zero.cfg\r\n"},
                           {"scenarios/zero.cfg", "[checks]\r\nmessage = 0\r\n"
                                                  "[characteristics]\r\ncAdultAdmission = 1;2;3;4;5;6\r\n"}});
    ResourceManager* r = &game.resources();

    ZooSim::loadEconomy(r, "");
    EXPECT_FLOAT_EQ(economy.cMaxAdultAdmissionPrice, 75.5f);
    EXPECT_EQ(economy.cDonationsAvail, 5);
    const float bands[5] = {44, 30, 20, 9, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(economy.cAdultAdmission[i], bands[i]);
    // The "Med" key sets entry 2 of the array alone; entry 0 stays at its default of 1.
    EXPECT_EQ(economy.cCreateGuestChance[2], 25);
    EXPECT_EQ(economy.cCreateGuestChance[0], 1);
    EXPECT_EQ(economy.cMembershipJoinFactor, 0); // "abc" has no digits
    EXPECT_EQ(economy.cEndowmentGiftLow, 12);    // the leading digits
    EXPECT_FLOAT_EQ(economy.cPctTired, 0.3f);    // an empty value keeps the default
    EXPECT_EQ(economy.adviceInterval, 9000);

    ZooSim::loadEconomy(r, "scenarios/rich.scn");
    EXPECT_EQ(economy.cDonationChance, 100);
    EXPECT_EQ(economy.cDonationLow, 15000);
    EXPECT_EQ(economy.cDonationHigh, 20000);
    EXPECT_EQ(economy.cDonationsAvail, 3);
    EXPECT_EQ(economy.cSpeciesAvailable, 20);  // absent from the scenario: the base file's value
    EXPECT_EQ(economy.cAdultAdmission[0], 44); // four bands are ignored
    EXPECT_EQ(economy.adviceInterval, 9000);   // so is a negative interval
    // The scenario sets both limits to 0, and a highest price of 0 is taken literally: 22 is cut
    // to 0.
    EXPECT_EQ(kx1::clampAdmissionPrice(22), 0);

    // A second scenario starts again from the defaults and the base file.
    ZooSim::loadEconomy(r, "scenarios/plain.scn");
    // The 100 and the 3 of the scenario before are gone.
    EXPECT_EQ(economy.cDonationChance, 0);
    EXPECT_EQ(economy.cDonationsAvail, 5);
    // The limits are now 0, from the defaults, and 75.5, from the base file: 22 lies between them,
    // 90 is cut to 75.5 and -3 is raised to 0.
    EXPECT_FLOAT_EQ(kx1::clampAdmissionPrice(22), 22);
    EXPECT_FLOAT_EQ(kx1::clampAdmissionPrice(90), 75.5f);
    EXPECT_FLOAT_EQ(kx1::clampAdmissionPrice(-3), 0);

    ZooSim::loadEconomy(r, "scenarios/zero.scn");
    // An interval of 0 is refused like the negative one, and six bands are refused like four: a
    // list counts only with five.
    EXPECT_EQ(economy.adviceInterval, 9000);
    EXPECT_EQ(economy.cAdultAdmission[1], 30);
    // A scenario that does not exist still gets the base file, hence 5 and not the default 3.
    ZooSim::loadEconomy(r, "scenarios/missing.scn");
    EXPECT_EQ(economy.cDonationsAvail, 5);
}

// Every reader opened is deleted again: the sanitizer build fails this test on a reader left behind.
TEST_F(EconomyFiles, RepeatedLoadsLeaveNothingBehind) {
    zootest::ZooGame game({{"economy.cfg", kBase},
                           {"scenarios/rich.scn", "[start]\r\neconomy = scenarios/rich.cfg\r\n"},
                           {"scenarios/rich.cfg", "[characteristics]\r\ncDonationChance = 100\r\n"}});
    // Loads with and without a scenario take turns, so a value left over from the load before
    // would show as 100 in place of 0.
    for (int i = 0; i < 3; ++i) {
        ZooSim::loadEconomy(&game.resources(), "scenarios/rich.scn");
        EXPECT_EQ(economy.cDonationChance, 100);
        ZooSim::loadEconomy(&game.resources(), "");
        EXPECT_EQ(economy.cDonationChance, 0);
    }
}

TEST(EconomyValues, NumbersAreReadAsTheirLeadingDigits) {
    // Each text goes through both readers. Leading blanks are skipped and reading stops at the
    // first character that does not fit. A whole number too large for int stops at 2147483647.
    // "nan" gives 0 in both, and "1e400" gives 1 as a whole number, ending at the "e", but 0 as a
    // decimal, as it is too large for a float.
    struct Case {
        const char* text;
        int integer;
        float decimal;
    } cases[] = {{"42", 42, 42},
                 {"-7", -7, -7},
                 {"abc", 0, 0},
                 {"12.75", 12, 12.75f},
                 {"  9x", 9, 9},
                 {"", 0, 0},
                 {"99999999999", 2147483647, 99999999999.0f},
                 {"nan", 0, 0},
                 {"1e400", 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(kx1::economyInt(c.text), c.integer) << c.text;
        EXPECT_FLOAT_EQ(kx1::economyFloat(c.text), c.decimal) << c.text;
    }
}

} // namespace

} // namespace kx1
