// Goal evaluation: comparisons, groups, optional and sticky goals, the time limit, the measurements of
// states, interface elements and list choices, and the decision of the scenario.

#include "GoalsFixture.h"

#include <climits>

namespace kx1::testgoals {
namespace {

TEST(GoalsEvaluation, ComparisonTypes) {
    // The results for a value of 4, 5 and 6 against a target of 5: 0 is pending, 1 met and 2
    // failed. Type 0 is met from 5 on and pending below, type 6 fails below instead, and type 7 is
    // met below and fails from 5 on. Type 9 stays pending whatever the value.
    struct Case {
        int type, below, equal, above;
    } cases[] = {
        {0, 0, 1, 1}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 2, 2}, {4, 2, 0, 0},
        {5, 0, 2, 0}, {6, 2, 1, 1}, {7, 1, 2, 2}, {8, 2, 1, 2}, {9, 0, 0, 0},
    };
    Recorder r;
    Goals g;
    g.setHooks(r.hooks());
    Goals::Goal goal;
    goal.section = "x";
    // With this rule the value comes from the goalValue hook, which the recorder answers by
    // section name.
    goal.rulea = 1;
    goal.value = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        goal.type = c.type;
        r.values["x"] = 4;
        EXPECT_EQ(g.goalResult(goal), c.below);
        r.values["x"] = 5;
        EXPECT_EQ(g.goalResult(goal), c.equal);
        r.values["x"] = 6;
        EXPECT_EQ(g.goalResult(goal), c.above);
    }
    g.hooks().goalValue = nullptr;
    goal.type = 1; // measured as 0 without the hook
    // 0 lies below the target of 5, which type 1 counts as met.
    EXPECT_EQ(g.goalResult(goal), 1);
}

// Goals "a" to "d" are met at value 1 (type 0) and tell message 1 to 4 when they change; "f" fails below
// 1 (type 6) with message 6.
const std::string kGoalSections = "[a]\r\nvalue=1\r\ntrulea=1\r\ntarga=1\r\n"
                                  "[b]\r\nvalue=1\r\ntrulea=1\r\ntarga=2\r\n"
                                  "[c]\r\nvalue=1\r\ntrulea=1\r\ntarga=3\r\n"
                                  "[d]\r\nvalue=1\r\ntrulea=1\r\ntarga=4\r\n"
                                  "[f]\r\nvalue=1\r\ntype=6\r\ntrulea=1\r\ntarga=6\r\n"
                                  "[all]\r\nrtype=1\r\nchild=a;b\r\n"
                                  "[seq]\r\nrtype=2\r\nchild=a;b\r\n"
                                  "[opt]\r\nvalue=1\r\ntype=6\r\noptional=1\r\ntrulea=1\r\ntarga=7\r\n"
                                  "[empty]\r\nrtype=1\r\n"
                                  "[count]\r\nrulea=9\r\nruleb=1\r\nvalue=3\r\ntrulea=1\r\ntarga=9\r\n";

TEST(GoalsEvaluation, OneEvaluationDecidesOrWaits) {
    // `values` gives the measurement for each section; a goal without an entry, such as "b" in the
    // pending case, stays unmet. `months` is the time played and `result` is 0 while running, 1
    // for won and 2 for lost. With a limit of 12, month 12 still runs and month 13 is past it.
    struct Case {
        const char* what;
        std::string head; // the [goals] and [duration] sections
        std::map<std::string, int> values;
        int months;
        int result;
        std::vector<std::string> calls;
    } cases[] = {
        {"no goals and no limit win at once", "[goals]\r\n", {}, 1, 1, {"over 1"}},
        {"every goal met wins",
         "[goals]\r\ngoal=a;b\r\n",
         {{"a", 1}, {"b", 1}},
         1,
         1,
         {"message 1", "message 2", "over 1"}},
        {"a pending goal waits", "[goals]\r\ngoal=a;b\r\n", {{"a", 1}}, 1, 0, {"message 1"}},
        {"a failure decides at once, the later goals still measured",
         "[goals]\r\ngoal=f;a\r\n",
         {{"a", 0}},
         1,
         2,
         {"message 6", "over 2"}},
        {"an all-of group with a failed child fails",
         "[goals]\r\ngoal=grp\r\n[grp]\r\nrtype=1\r\nchild=a;f;b\r\n",
         {{"a", 1}, {"b", 1}},
         1,
         2,
         {"message 1", "message 6", "message 2", "over 2"}},
        {"an all-of group of met children wins",
         "[goals]\r\ngoal=all\r\n",
         {{"a", 1}, {"b", 1}},
         1,
         1,
         {"message 1", "message 2", "over 1"}},
        {"an in-order group stops at its first unmet child", "[goals]\r\ngoal=seq\r\n", {{"b", 1}}, 1, 0, {}},
        {"an in-order group in order wins",
         "[goals]\r\ngoal=seq\r\n",
         {{"a", 1}, {"b", 1}},
         1,
         1,
         {"message 1", "message 2", "over 1"}},
        {"a group without children is met", "[goals]\r\ngoal=empty\r\n", {}, 1, 1, {"over 1"}},
        {"an optional failed goal does not lose",
         "[goals]\r\ngoal=opt;a\r\n",
         {{"a", 1}},
         1,
         1,
         {"message 7", "message 1", "over 1"}},
        {"counting met entries: the time limit, the group and its children",
         "[goals]\r\ngoal=all;count\r\n",
         {{"a", 1}, {"b", 1}},
         1,
         1,
         {"message 1", "message 2", "message 9", "over 1"}},
        {"a running limit holds met goals back",
         "[duration]\r\nnummonths=12\r\n[goals]\r\ngoal=a\r\n",
         {{"a", 1}},
         12,
         0,
         {"message 1"}},
        {"the limit ran out with every goal met",
         "[duration]\r\nnummonths=12\r\n[goals]\r\ngoal=a;opt\r\n",
         {{"a", 1}},
         13,
         1,
         {"message 1", "message 7", "over 1"}},
        {"the limit ran out with a goal pending",
         "[duration]\r\nnummonths=12\r\n[goals]\r\ngoal=a;b\r\n",
         {{"a", 1}},
         13,
         2,
         {"message 1", "over 2"}},
        {"a negative limit never runs out",
         "[duration]\r\nnummonths=-1\r\n[goals]\r\ngoal=a\r\n",
         {{"a", 1}},
         99,
         0,
         {"message 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The head picks which of the shared sections take part: a section that is neither a goal
        // nor a child of one is not evaluated.
        GoalGame game({{"e.scn", c.head + kGoalSections}});
        Recorder r;
        r.values = c.values;
        r.months = c.months;
        Goals g;
        g.setHooks(r.hooks());
        ASSERT_TRUE(g.load(game.resources(), "e.scn", false));
        // Evaluation waits for a clock that adds up the steps: 1.0 is not enough, and the 0.5
        // below brings it to 1.5 and triggers exactly one evaluation.
        g.update(1.0f);
        EXPECT_TRUE(r.calls.empty());
        g.update(0.5f);
        EXPECT_EQ(g.result, c.result);
        // The order matters too: the goals' messages come in the order of evaluation, and the
        // verdict comes last.
        EXPECT_EQ(r.take(), c.calls);
    }
}

TEST(GoalsEvaluation, StickyGoalsKeepTheirStateOthersFallBackAndFireAgain) {
    // Type 7 is met below 1 and fails from 1 on, so "s" can be driven into failure and then
    // offered a value that would meet it. "n" has the same target without being sticky.
    GoalGame game({{"s.scn", "[goals]\r\ngoal=s;n;hold\r\n"
                             "[s]\r\nsticky=1\r\nvalue=1\r\ntype=7\r\ntrulea=1\r\ntarga=1\r\n"
                             "[n]\r\nvalue=1\r\ntrulea=1\r\ntarga=2\r\n[hold]\r\nvalue=1\r\n"}});
    Recorder r;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "s.scn", false));
    // "s" fails at 1 and would be met at 0, but it is sticky. A failure decides the scenario, so the nodes
    // are evaluated one by one.
    Goals::Node s = g.nodes()[0], n = g.nodes()[1];
    r.values["s"] = 1;
    g.evaluateNode(s);
    EXPECT_EQ(g.goalList[0].state, 2);
    r.values = {{"s", 0}, {"n", 1}};
    g.evaluateNode(s);
    g.evaluateNode(n);
    // 0 would meet this goal, but a sticky goal that was decided once is not measured into another
    // state.
    EXPECT_EQ(g.goalList[0].state, 2);
    EXPECT_EQ(g.goalList[1].state, 1);
    r.values["n"] = 0;
    g.evaluateNode(n);
    EXPECT_EQ(g.goalList[1].state, 0);
    r.values["n"] = 1;
    g.evaluateNode(n);
    // "n" tells its message each time it changes to met, so twice. "s" tells its message once,
    // when it fails.
    EXPECT_EQ(r.take(), (std::vector<std::string>{"message 1", "message 2", "message 2"}));
}

TEST(GoalsEvaluation, ElementsShownAndUsedOnlyAfterTheyAreWatched) {
    // Rule 10 asks about the element in `arga`: without ruleb whether it is shown, with ruleb=1
    // whether it was used.
    GoalGame game({{"u.scn", "[goals]\r\ngoal=shown;used;hold\r\n"
                             "[shown]\r\nrulea=10\r\narga=70\r\nvalue=1\r\n"
                             "[used]\r\nrulea=10\r\nruleb=1\r\narga=80\r\nvalue=1\r\n[hold]\r\n"}});
    Recorder r;
    r.values["hold"] = -1; // never met: the scenario runs on
    r.hidden[70] = true;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "u.scn", false));
    g.markSeen(80); // nobody watches it yet
    g.check();      // arms the used queries
    // Element 70 is still hidden at this point.
    EXPECT_EQ(g.goalList[0].state, 0);
    g.check(); // starts to watch 80
    EXPECT_EQ(g.goalList[1].state, 0);
    // The same call as before the first check, but 80 is watched now, so this use counts.
    g.markSeen(80);
    r.hidden[70] = false;
    g.check();
    EXPECT_EQ(g.goalList[0].state, 1);
    EXPECT_EQ(g.goalList[1].state, 1);
    g.check(); // the use is consumed
    EXPECT_EQ(g.goalList[1].state, 0);
}

TEST(GoalsEvaluation, ListChoicesAreConsumedByTheFirstGoalThatAsks) {
    // Rule 11 asks about a list: without ruleb for the selected row, with ruleb=1 whether the
    // selected row's text equals the text numbered in `argb`. Type 2 asks for an exact match, so
    // "again" is met only by -2, the answer when there is no use left to report.
    GoalGame game({{"l.scn", "[goals]\r\ngoal=row;again;name;hold\r\n"
                             "[row]\r\nrulea=11\r\narga=5\r\nvalue=2\r\ntype=2\r\n"
                             "[again]\r\nrulea=11\r\narga=5\r\nvalue=-2\r\ntype=2\r\n"
                             "[name]\r\nrulea=11\r\nruleb=1\r\narga=6\r\nargb=30\r\nvalue=1\r\ntype=2\r\n"
                             "[hold]\r\n"}},
                  {{30, u"Lion"}});
    Recorder r;
    r.values["hold"] = -1;
    r.selection = {{5, 2}, {6, 0}};
    r.rowText[6] = "Lion";
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "l.scn", false));
    g.check(); // arms, then starts to watch 5 and 6
    // Each use is reported once, though two goals ask about list 5.
    g.markSeen(5);
    g.markSeen(6);
    g.check();
    EXPECT_EQ(g.goalList[0].state, 1); // the selected row 2
    EXPECT_EQ(g.goalList[1].state, 1); // the use was consumed: -2
    EXPECT_EQ(g.goalList[2].state, 1); // the row's text is text 30
    r.rowText[6] = "Tiger";
    // The earlier use was spent by the last check, so the list has to be used again before its new
    // text is looked at.
    g.markSeen(6);
    g.check();
    EXPECT_EQ(g.goalList[2].state, 0);
}

TEST(GoalsEvaluation, AOneTimeEventThatMetTheLastGoalStaysMetAtTheDecision) {
    GoalGame game({{"p.scn", "[goals]\r\ngoal=a;press\r\n[a]\r\nvalue=1\r\n"
                             "[press]\r\nrulea=10\r\nruleb=1\r\narga=80\r\nvalue=1\r\n"}});
    Recorder r;
    r.values["a"] = 1;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "p.scn", false));
    // Two checks are needed before a use counts: the first arms the query, the second starts to
    // watch the element.
    g.check();
    g.check();
    // "a" is met by now, so only the press is missing.
    EXPECT_EQ(g.result, 0);
    g.markSeen(80);
    g.check();
    // The check that spends the use must also reach the verdict. Measuring "press" once more would
    // find the use gone and leave the scenario undecided.
    EXPECT_EQ(g.result, 1);
    EXPECT_EQ(r.take(), (std::vector<std::string>{"over 1"}));
}

TEST(GoalsEvaluation, APausingPanelHoldsTheDecisionUntilItIsClosed) {
    // Goal "a" opens panel 3, which pauses the game and carries a second text that becomes a
    // button caption.
    GoalGame game({{"w.scn", "[goals]\r\ngoal=a;b\r\n[a]\r\nvalue=1\r\ntrulea=2\r\ntarga=3\r\n[b]\r\nvalue=1\r\n"
                             "[3]\r\nlongtext1=20\r\npause=1\r\npersistentshorttext=21\r\n"}},
                  {{20, u"Well done"}, {21, u"Caption"}});
    Recorder r;
    r.values = {{"a", 1}, {"b", 1}};
    // The recorder reports an open panel until this is cleared.
    r.dialog = true;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "w.scn", false));
    g.update(1.5f);
    // Both values already meet their goals, but evaluation stops at the panel "a" opened.
    EXPECT_EQ(g.result, 0);
    EXPECT_TRUE(g.followPending);
    EXPECT_EQ(g.goalList[1].state, 0); // not reached
    for (int i = 0; i < 4; ++i)
        g.update(1.5f); // the clock stands while the panel waits
    // Another 6.0 of time has passed, yet the panel was opened just once and no verdict came.
    EXPECT_EQ(r.take(), (std::vector<std::string>{"popup Well done paused"}));
    r.dialog = false;
    // poll() goes on as soon as the panel is closed, without waiting for the clock: the button is
    // set, "b" is evaluated and the scenario is won, all in one call.
    g.poll();
    EXPECT_EQ(g.result, 1);
    EXPECT_EQ(r.take(), (std::vector<std::string>{"button Caption", "over 1"}));
}

} // namespace
} // namespace kx1::testgoals
