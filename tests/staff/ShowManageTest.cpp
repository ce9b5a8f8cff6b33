// Setting up a show tank's show and the "shows" console command.

#include "ShowFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using showtest::MarineZoo;

// Adds the dolphin before wiring and refreshing, and looks the show up last: a tank has a show
// record only once refresh has recognised its walls. The tests then change that record directly
// through the pointer.
struct ReadyZoo : MarineZoo {
    ReadyZoo() {
        addDolphin();
        wire();
        shows.refresh();
        show = shows.tank(showTank);
    }
    // Writes the script straight into the record, past addTrick's checks, so that a test can use
    // repeats, hidden or unknown keys. scriptTricks fills the list with one value for each trick
    // it could resolve.
    std::vector<int> satisfactions(const std::vector<std::string>& script) {
        show->script = script;
        std::vector<int> out;
        shows.scriptTricks(*show, &out);
        return out;
    }
    // Same route as satisfactions, but returns the keys in playing order, with the "fish" rewards
    // that scriptTricks puts in by itself.
    std::vector<std::string> played(const std::vector<std::string>& script) {
        show->script = script;
        std::vector<std::string> out;
        for (const Shows::Trick& t : shows.scriptTricks(*show, nullptr))
            out.push_back(t.key);
        return out;
    }
    // Null when refresh found no show at the tank, which is why the first test asserts it before
    // use.
    Shows::TankShow* show = nullptr;
};

TEST(ShowScript, SatisfactionsAndRewards) {
    ReadyZoo zoo;
    ASSERT_TRUE(zoo.show);
    // Trick keys are looked up in the species' own list, so the species must be set before any
    // script is resolved.
    zoo.show->species = showtest::kDolphinFile;
    // The second use repeats the previous trick; the third is a repeat and a third use, lowered once. Each
    // jump has complexity 2: the reward follows every third trick with the threshold at 5.
    EXPECT_EQ(zoo.played({"tricks/jump", "tricks/jump", "tricks/jump"}),
              (std::vector<std::string>{"tricks/jump", "tricks/jump", "tricks/jump", "fish"}));
    // Three jumps add up to a complexity of 6, far below 100, so no fish gets between the values
    // checked next.
    zoo.shows.returnToKeeperThreshold = 100;
    // From 10 to 8 for the repeat, then to 6: the third use drops by 2 from the second, not by 4,
    // although two reasons to lower it apply.
    EXPECT_EQ(zoo.satisfactions({"tricks/jump", "tricks/jump", "tricks/jump"}), (std::vector<int>{10, 8, 6}));
    // Not a repeat and not a third use: unchanged; an unknown key changes nothing.
    EXPECT_EQ(zoo.satisfactions({"tricks/jump", "spin", "nothing", "tricks/jump"}), (std::vector<int>{10, 5, 10}));
    // The sum starts again after each fish. Spin also counts 2, so the sum is 4 after two tricks
    // and 6 after three, which passes 5; the same happens over the last three spins.
    zoo.shows.returnToKeeperThreshold = 5;
    EXPECT_EQ(zoo.played({"spin", "tricks/jump", "spin", "spin", "spin", "spin"}),
              (std::vector<std::string>{"spin", "tricks/jump", "spin", "fish", "spin", "spin", "spin", "fish"}));
    zoo.show->script = {"tricks/jump", "spin"};
    zoo.shows.returnToKeeperThreshold = 100;
    // The sum of the values 10 and 5. The home tank has no show, so it gives 0 instead of failing.
    EXPECT_EQ(zoo.shows.scriptSatisfaction(zoo.showTank), 15);
    EXPECT_EQ(zoo.shows.scriptSatisfaction(zoo.homeTank), 0);
}

TEST(ShowScript, EditsAndTheirRefusals) {
    ReadyZoo zoo;
    Shows& s = zoo.shows;
    const int t = zoo.showTank;
    // A refused species leaves the selection alone. A valid one has to be chosen before tricks can
    // be added, as keys and ids belong to a species.
    EXPECT_FALSE(s.setSpecies(t, "animals/none/none.ai"));
    ASSERT_TRUE(s.setSpecies(t, showtest::kDolphinFile));
    // The name is stored in its normal form, lower case with forward slashes, and an id is stored
    // as the key it stands for: 7002 becomes "spin".
    EXPECT_TRUE(s.addTrick(t, "Tricks\\Jump"));
    EXPECT_TRUE(s.addTrick(t, "7002"));
    EXPECT_FALSE(s.addTrick(t, "wave"));    // hidden
    EXPECT_FALSE(s.addTrick(t, "dive"));    // too deep
    EXPECT_FALSE(s.addTrick(t, "missing")); // no such trick
    EXPECT_EQ(zoo.show->script, (std::vector<std::string>{"tricks/jump", "spin"}));
    // The same species keeps the script.
    EXPECT_TRUE(s.setSpecies(t, showtest::kDolphinFile));
    EXPECT_EQ(zoo.show->script.size(), 2u);
    // The last argument is a step, not a target. Index 0 - 1 and index 1 + 1 both fall outside the
    // two entries and are refused; a step of 0 is accepted and changes nothing, so only the last
    // call swaps the tricks.
    EXPECT_FALSE(s.moveTrick(t, 0, -1));
    EXPECT_FALSE(s.moveTrick(t, 1, 1));
    EXPECT_TRUE(s.moveTrick(t, 1, 0));
    EXPECT_TRUE(s.moveTrick(t, 1, -1));
    EXPECT_EQ(zoo.show->script, (std::vector<std::string>{"spin", "tricks/jump"}));
    // Two entries have the indices 0 and 1, so 2 is just past the end. Removing 0 afterwards
    // leaves only the jump.
    EXPECT_FALSE(s.removeTrick(t, 2));
    EXPECT_TRUE(s.removeTrick(t, 0));
    // One trick is left, so the script is full at a length of 1. Spin itself was accepted earlier,
    // hence the refusal comes from the length alone.
    s.maxLength = 1;
    EXPECT_FALSE(s.addTrick(t, "spin"));
    // No edits while a show is under way.
    s.maxLength = 20;
    // The length limit is back at 20, so the two refusals below can only come from the state.
    zoo.show->state = 2;
    EXPECT_FALSE(s.addTrick(t, "spin"));
    EXPECT_FALSE(s.removeTrick(t, 0));
    zoo.show->state = 0;
    // 3 lies above the highest frequency, 2, while -1 is a valid setting.
    EXPECT_FALSE(s.setFrequency(t, 3));
    EXPECT_TRUE(s.setFrequency(t, -1));
    // Too high a price is not refused but lowered to the maximum admission, 12. NaN cannot be
    // clamped, since every ordering comparison with it is false, so it is refused and the 12
    // stays.
    EXPECT_TRUE(s.setPrice(t, 100));
    EXPECT_DOUBLE_EQ(zoo.show->admission, 12);
    EXPECT_FALSE(s.setPrice(t, std::nan("")));
    EXPECT_DOUBLE_EQ(zoo.show->admission, 12);
}

TEST(ShowScript, MonthsOpenAndMonthCounters) {
    ReadyZoo zoo;
    // The current day has to be set first, as the age is the distance from openedDay to it. Half a
    // day counts as 1 month, 45 days as 2 and exactly 30 still as 1. A negative openedDay gives 1,
    // not the count for 101 days.
    zoo.day = 100;
    zoo.show->openedDay = 99.5;
    EXPECT_EQ(zoo.shows.monthsOpen(*zoo.show), 1);
    zoo.show->openedDay = 55;
    EXPECT_EQ(zoo.shows.monthsOpen(*zoo.show), 2);
    zoo.show->openedDay = 70;
    EXPECT_EQ(zoo.shows.monthsOpen(*zoo.show), 1);
    zoo.show->openedDay = -1;
    EXPECT_EQ(zoo.shows.monthsOpen(*zoo.show), 1);

    // A building counts as a grandstand by what it satisfies. This one faces the show tank, so its
    // upkeep of 12.5 is charged to that tank's show.
    zoo.guests.buildingInfos["scenery/building/stand.ai"].satisfies = {"grandstand"};
    zoo.file("scenery/building/stand.ai", "[characteristics/floats]\ncupkeep = 12.5\n");
    zoo.kit.object("building", "stand", 3.5f, -0.5f, 4);
    zoo.show->visitorsThisMonth = 4;
    zoo.show->incomeThisMonth = 22;
    // Moves this month's figures to last month and clears them; the second call therefore moves
    // zeros.
    zoo.shows.newMonth();
    EXPECT_EQ(zoo.show->visitorsLastMonth, 4);
    EXPECT_DOUBLE_EQ(zoo.show->incomeLastMonth, 22);
    zoo.shows.newMonth();
    EXPECT_EQ(zoo.show->visitorsLastMonth, 0);
    EXPECT_DOUBLE_EQ(zoo.show->incomeLastMonth, 0);
    // Upkeep is charged by newMonth itself. The first call charges 12.5 to the month that begins,
    // the second moves that amount to last month and charges again, so the total is 25.
    EXPECT_DOUBLE_EQ(zoo.show->upkeepLastMonth, 12.5);
    EXPECT_DOUBLE_EQ(zoo.show->upkeepThisMonth, 12.5);
    EXPECT_DOUBLE_EQ(zoo.show->upkeepTotal, 25);
}

TEST(ShowsCommand, Replies) {
    {
        // Built with false, the zoo has no tanks, which gives the reply for an empty list.
        MarineZoo empty(false);
        empty.wire();
        EXPECT_EQ(empty.shows.command({"shows"}), "No show tanks.\n");
    }
    ReadyZoo zoo;
    const std::string t = std::to_string(zoo.showTank);
    const std::string usage = "shows [tank] [species [file]|tricks|add key|remove index|script|frequency 0..2|price "
                              "amount|run|cancel]\n";
    // The cases share one zoo and run in order: "script" lists the spin added before it, and the
    // first "species" reply names the dolphin although no case has selected it yet. 4294967296 and
    // 4294967298 would wrap to 0 and 2, a valid index and a valid frequency, so they must be
    // refused before being narrowed. "run" fails because nobody was hired.
    struct Case {
        std::vector<std::string> words;
        std::string reply;
    } cases[] = {
        {{"shows", "99"}, "No such show tank.\n"},
        {{"shows", "banana"}, "No such show tank.\n"},
        {{"shows", "4294967297"}, "No such show tank.\n"}, // 2^32 + 1 does not wrap onto tank 1
        {{"shows", t, "species"}, std::string(showtest::kDolphinFile) + "\n"},
        {{"shows", t, "species", "animals/none/none.ai"}, "Species unavailable.\n"},
        {{"shows", t, "species", showtest::kDolphinFile}, "Species selected.\n"},
        {{"shows", t, "add"}, usage},
        {{"shows", t, "add", "spin"}, "Trick added.\n"},
        {{"shows", t, "add", "dive"}, "Trick unavailable or script full.\n"},
        {{"shows", t, "script"}, "spin\n"},
        {{"shows", t, "remove", "4294967296"}, "Cannot remove trick.\n"},
        {{"shows", t, "frequency", "4294967298"}, "Invalid frequency.\n"},
        {{"shows", t, "frequency", "2"}, "Frequency set.\n"},
        {{"shows", t, "price", "7.5"}, "Admission set.\n"},
        {{"shows", t, "price", "nan"}, "Invalid admission.\n"},
        {{"shows", t, "portals"},
         "Portal home=" + std::to_string(zoo.homeTank) + " x=8 y=5 alongX=0 openFrame=0 art=0\n"},
        {{"shows", t, "bogus"}, usage},
        {{"shows", t, "cancel"}, "Show cancelled.\n"},
        {{"shows", t, "run"}, "No marine specialist available for this show tank.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoo.shows.command(c.words), c.reply) << c.words.back();
    // Still the 7.5 set before the "nan" case, so the refused price changed nothing.
    EXPECT_DOUBLE_EQ(zoo.show->admission, 7.5);
    EXPECT_EQ(zoo.show->frequency, 2);
    // Text that is no number reads as 0.
    EXPECT_EQ(zoo.shows.command({"shows", t, "price", "cheap"}), "Admission set.\n");
    EXPECT_DOUBLE_EQ(zoo.show->admission, 0);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the status and leaves the rest of the line open. The script count of 1 is the
    // spin that the refused removal left in place.
    const std::string status = zoo.shows.command({"shows"});
    EXPECT_EQ(
        status.rfind("Show " + t + " waiting species=" + showtest::kDolphinFile + " script=1 staff=-1 actors=0", 0), 0u)
        << status;
    // With a single show tank, the bare command, "list" and the tank's own number give the same
    // text.
    EXPECT_EQ(zoo.shows.command({"shows", "list"}), status);
    EXPECT_EQ(zoo.shows.command({"shows", t}), status);
}

} // namespace
} // namespace kx1
