// The marine show suite's own rules: what the start of a show must say, which trick is a species' plain one, and
// that the shows' pending admissions are taken once.

#include "checks/MarineShowChecks.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// The target stays -1 for a message that is about no animal; the case table passes 7 to get one
// refused.
Shows::Message message(const std::string& text, int kind, int target = -1) {
    Shows::Message m;
    m.text = text;
    m.kind = kind;
    m.target = target;
    return m;
}

TEST(MarineShowChecks, StartMessagesNeedThreeFilledTextsOfTheirKinds) {
    const std::string tank = "Marine test 1";
    // The order matters as well as the texts: kind 1 for the notice, then kind 4 for the beginning
    // and the end, each naming the tank.
    const std::vector<Shows::Message> good = {message("A show at Marine test 1 starts soon.", 1),
                                              message("The show at Marine test 1 has begun.", 4),
                                              message("The show at Marine test 1 is over.", 4)};
    EXPECT_TRUE(showStartMessagesRight(good, tank));

    struct Case {
        const char* what;
        size_t index;
        Shows::Message replacement;
    };
    // Each case swaps a single message of the good list, so a refusal can only come from that one
    // change. The placeholder case, for instance, keeps kind 4 and the right tank name and differs
    // only by its %s.
    const Case cases[] = {
        {"an unfilled placeholder", 1, message("The show at Marine test 1 has begun with %s.", 4)},
        {"a wrong kind", 0, message("A show at Marine test 1 starts soon.", 4)},
        {"a message about an animal", 2, message("The show at Marine test 1 is over.", 4, 7)},
        {"another tank's name", 2, message("The show at Marine test 2 is over.", 4)},
    };
    for (const Case& c : cases) {
        std::vector<Shows::Message> bad = good;
        bad[c.index] = c.replacement;
        EXPECT_FALSE(showStartMessagesRight(bad, tank)) << c.what;
    }
    // Both messages are right in themselves, so only the count can refuse them; the four below
    // repeat a valid one for the same reason.
    EXPECT_FALSE(showStartMessagesRight({good[0], good[1]}, tank)) << "two messages";
    std::vector<Shows::Message> four = good;
    four.push_back(good[2]);
    EXPECT_FALSE(showStartMessagesRight(four, tank)) << "four messages";
}

TEST(MarineShowChecks, NoPlainTrickWhenEveryTrickIsHiddenOrNeedsAnObject) {
    Shows shows;
    Shows::Trick hidden, toy, reward;
    hidden.key = "wave";
    hidden.visible = false;
    toy.key = "ballplay";
    toy.type = 1;
    reward.key = "treat";
    reward.type = 3;
    // The list goes straight into the cache under the path the call asks for, so the test needs no
    // animal file. One trick is ruled out by its visible flag, the others by types 1 and 3, and an
    // empty key is the answer when none is left.
    shows.trickCache["animals/seal.ai"] = {hidden, toy, reward};
    EXPECT_EQ(plainTrick(shows, 1, "animals/seal.ai"), "");
}

TEST(MarineShowChecks, PendingAdmissionsAreTakenOnce) {
    Shows shows;
    shows.pendingIncome = 22.0;
    EXPECT_DOUBLE_EQ(takePendingShowIncome(shows), 22.0);
    // The first call has to clear the amount it returns, or the same 22.0 would be paid in twice.
    EXPECT_EQ(takePendingShowIncome(shows), 0.0);
}

} // namespace

} // namespace kx1
