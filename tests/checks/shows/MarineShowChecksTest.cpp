// The marine show suite's own rules: what the start of a show must say, which trick is a species' plain one,
// that the shows' pending admissions are taken once, and that the show window's admission check follows the
// game's shows.cfg.

#include "checks/shows/MarineShowChecks.h"

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/shows/MarineShowRun.h"
#include "checks/shows/MarineShowWatch.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// The target defaults to -1, which stands for a message about no animal; the third spoilt case
// below passes 7 to make its message one about an animal.
Shows::Message message(const std::string& text, int kind, int target = -1) {
    Shows::Message m;
    m.text = text;
    m.kind = kind;
    m.target = target;
    return m;
}

TEST(MarineShowChecks, StartMessagesNeedThreeFilledTextsOfTheirKinds) {
    const std::string tank = "Marine test 1";
    // The order matters: the notice that the show starts soon (kind 1), then its beginning and its
    // end (both kind 4). The cases below address these messages by their positions 0 to 2.
    const std::vector<Shows::Message> good = {message("A show at Marine test 1 starts soon.", 1),
                                              message("The show at Marine test 1 has begun.", 4),
                                              message("The show at Marine test 1 is over.", 4)};
    EXPECT_TRUE(showStartMessagesRight(good, tank));

    // Each case overwrites one message of the accepted list, the one at index, so a refusal can
    // only come from the rule that what names.
    struct Case {
        const char* what;
        size_t index;
        Shows::Message replacement;
    };
    const Case cases[] = {
        {"an unfilled placeholder", 1, message("The show at Marine test 1 has begun with %s.", 4)},
        {"a wrong kind", 0, message("A show at Marine test 1 starts soon.", 4)},
        {"a message about an animal", 2, message("The show at Marine test 1 is over.", 4, 7)},
        {"another tank's name", 2, message("The show at Marine test 2 is over.", 4)},
    };
    for (const Case& c : cases) {
        // The list is copied anew for each case; otherwise an earlier case's spoilt message would
        // still be there and would cause the refusal by itself.
        std::vector<Shows::Message> bad = good;
        bad[c.index] = c.replacement;
        EXPECT_FALSE(showStartMessagesRight(bad, tank)) << c.what;
    }
    // The number must be exactly three: the first two right messages alone are refused, and so is
    // the whole list with its last message repeated.
    EXPECT_FALSE(showStartMessagesRight({good[0], good[1]}, tank)) << "two messages";
    std::vector<Shows::Message> four = good;
    four.push_back(good[2]);
    EXPECT_FALSE(showStartMessagesRight(four, tank)) << "four messages";
}

TEST(MarineShowChecks, NoPlainTrickWhenEveryTrickIsHiddenOrNeedsAnObject) {
    Shows shows;
    // Each trick is ruled out for one reason: the first only by being hidden, the other two only
    // by their types, 1 and 3, as their visibility is left at its default.
    Shows::Trick hidden, toy, reward;
    hidden.key = "wave";
    hidden.visible = false;
    toy.key = "ballplay";
    toy.type = 1;
    reward.key = "treat";
    reward.type = 3;
    shows.trickCache["animals/seal.ai"] = {hidden, toy, reward};
    EXPECT_EQ(plainTrick(shows, 1, "animals/seal.ai"), "");
}

TEST(MarineShowChecks, PendingAdmissionsAreTakenOnce) {
    Shows shows;
    shows.pendingIncome = 22.0;
    // Taking the sum must also clear it. If the 22.0 stayed pending, the second call would return
    // it again and the same admissions would be counted twice.
    EXPECT_DOUBLE_EQ(takePendingShowIncome(shows), 22.0);
    EXPECT_EQ(takePendingShowIncome(shows), 0.0);
}

// A cheer restarted by the next trick before it reaches its seated line is no cheer over the seat.
TEST(MarineShowChecks, ACheerCountsOnlyOverTheSeatOfThisShow) {
    // All rows are asked about tank 3. The third, fifth and sixth rows each spoil one condition of
    // the first: no seated set to return to, no seat yet (-1), and a show at tank 4.
    struct Case {
        const char* what;
        int showTank, seat;
        const char* base;
        const char* animation;
        bool cheers;
    } cases[] = {{"clapping over its seat", 3, 0, "gssit", "gsclap", true},
                 {"booing over its seat", 3, 2, "gssit", "gsboo", true},
                 {"a set restarted before its seated line", 3, 0, "", "gsclap", false},
                 {"back on its seat", 3, 0, "", "gssit", false},
                 {"still on its way to a seat", 3, -1, "gssit", "gsclap", false},
                 {"watching another tank", 4, 0, "gssit", "gsclap", false}};
    for (const Case& c : cases) {
        Guests::Guest g;
        g.showTank = c.showTank;
        g.seat = c.seat;
        g.standSetName = c.base;
        g.animation = c.animation;
        EXPECT_EQ(marine::cheersOverSeat(g, 3), c.cheers) << c.what;
    }
}

TEST(MarineShowChecks, TheBallWatchSeesASecondBallBesideTheTricksArt) {
    PlacedObjects::Object ball;
    ball.typeName = "orcaball";
    Animals::Member orca, resting;
    // The two animals play the same animation and differ only in performing, so the last case
    // shows that the animation's name alone does not count as the trick's art.
    orca.performing = true;
    orca.animation = "ball";
    resting.animation = "ball"; // not in a trick: its art is not the trick's
    struct Case {
        const char* what;
        bool ballHidden;
        std::vector<Animals::Member> animals;
        bool art, second;
    } cases[] = {{"the placed ball hidden while the art plays", true, {orca}, true, false},
                 {"the placed ball left in view", false, {orca}, true, true},
                 {"no trick with ball art", false, {resting}, false, false}};
    for (const Case& c : cases) {
        ball.hidden = c.ballHidden;
        // A watch keeps what it has seen from pass to pass, so each case needs a new one.
        marine::BallWatch watch;
        watch.pass({ball}, c.animals);
        EXPECT_EQ(watch.art, c.art) << c.what;
        EXPECT_EQ(watch.secondBall, c.second) << c.what;
    }
    // One pass with the ball in view spoils the whole watch.
    marine::BallWatch watch;
    // The ball is hidden, in view, then hidden again. As the last pass finds nothing wrong,
    // secondBall is still true at the end only if the middle pass's finding is kept.
    ball.hidden = true;
    watch.pass({ball}, {orca});
    ball.hidden = false;
    watch.pass({ball}, {orca});
    ball.hidden = true;
    watch.pass({ball}, {orca});
    EXPECT_TRUE(watch.secondBall);
}

TEST(MarineShowChecks, TheFirstShowNeedsSixTricksAndNoSkip) {
    Shows::TankShow show;
    show.tricks = 6;
    EXPECT_TRUE(marine::allSixTricksCompleted(&show));
    // Five tricks and one skip also add up to six, so a check of the sum would wrongly accept this
    // show.
    show.tricks = 5;
    show.skipped = 1; // a refused trick
    EXPECT_FALSE(marine::allSixTricksCompleted(&show));
    // The skip from the step above is still set, so even six completed tricks are refused here.
    show.tricks = 6;
    EXPECT_FALSE(marine::allSixTricksCompleted(&show));
    EXPECT_FALSE(marine::allSixTricksCompleted(nullptr));
}

TEST(MarineShowChecks, ADrainMustEndTheShowAndFreeItsSpecialist) {
    Shows::TankShow show;
    Staff::Member specialist;
    // No tank is booked and the show is in its default state, which is how a successful drain
    // leaves both records. The steps below spoil one of them at a time.
    specialist.showTank = -1;
    EXPECT_TRUE(marine::drainCancelledShow(&show, &specialist));
    show.state = 2; // a drain that left the show running
    EXPECT_FALSE(marine::drainCancelledShow(&show, &specialist));
    // The state goes back to 0 first, so that the next refusal can only come from the specialist's
    // booking.
    show.state = 0;
    specialist.showTank = 7; // the specialist still booked for the drained tank
    EXPECT_FALSE(marine::drainCancelledShow(&show, &specialist));
    // A missing record on either side counts as a failed drain.
    EXPECT_FALSE(marine::drainCancelledShow(nullptr, &specialist));
    EXPECT_FALSE(marine::drainCancelledShow(&show, nullptr));
}

class MarineShowWindow : public testkit::CheckZoo {
protected:
    // The test replaces the map and empties its shows, animals, staff and guests, so the park is
    // loaded again afterwards.
    void TearDown() override { ASSERT_TRUE(loadPark()); }
};

// One press of the admission's up arrow gives the default admission plus one increment, at most the highest, as
// the game's shows.cfg sets them (here in place of the file's values).
TEST_F(MarineShowWindow, TheAdmissionSpinnerIsCheckedAgainstTheGamesShowSettings) {
    // In the first case 4.00 + 0.50 gives 4.50. In the second 11.90 + 0.25 would be 12.15, over
    // the highest of 12.0, so 12.00 is expected. The shown value only labels a failure.
    struct Case {
        double defaultAdmission, increment, most;
        double shown;
    } cases[] = {{4.00, 0.50, 20.0, 4.50}, {11.90, 0.25, 12.0, 12.00}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadMap("freeform/sampleflat.scn"));
        ASSERT_NE(currentHud, nullptr);
        Shows& shows = world().shows;
        ValueGuard<double> admission(shows.defaultShowAdmission, c.defaultAdmission);
        ValueGuard<double> increment(shows.showAdmissionIncrement, c.increment);
        ValueGuard<double> most(shows.maxShowAdmission, c.most);
        const testkit::TempDir dir;
        ZooSim books;
        const std::function<void(const char*)> noPictures;
        marine::Suite suite(world(), *currentHud, books, dir.path().string(), "sampleflat", noPictures);
        // The map's own shows and inhabitants go before the fixture is set up, so that the suite
        // meets only what it adds itself.
        world().shows.clear();
        world().animals.clear();
        world().staff.clear();
        world().guests.guests.clear();
        ASSERT_TRUE(suite.fixture());
        suite.showWindow();
        // The report is closed before its file is read back, so that the text searched below is
        // complete.
        EXPECT_TRUE(suite.report.close());
        const std::string report = testkit::readFile(dir.path() / "marine-show-checks.txt");
        EXPECT_NE(report.find("PASS player admission spinner works\n"), std::string::npos) << c.shown << report;
    }
}

} // namespace

} // namespace kx1
