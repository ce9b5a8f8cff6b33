// Goal states from saved zoos: the own order, the base game's slot order and the export into it.

#include "GoalsFixture.h"

namespace kx1::testgoals {
namespace {

// Top level: goal a (locks element 12 when reached), goal b (books money), the group grp with c and d,
// goal a again; the extra file adds goal e.
const Files kRestoreFiles = {
    {"r.scn", "[start]\r\nextragoals=r_extra.scn\r\n[goals]\r\ngoal=a;b;grp;A\r\n"
              "[a]\r\nvalue=1\r\ntrulea=2\r\ntruleb=3\r\ntarga=12\r\ntargb=4\r\n"
              "[b]\r\nvalue=1\r\ntrulea=3\r\ntarga=500\r\ntargb=10\r\n"
              "[grp]\r\nrtype=2\r\nchild=c;d\r\n[c]\r\nvalue=1\r\n[d]\r\nvalue=1\r\n"
              "[4]\r\nlongtext1=10\r\n"},
    {"r_extra.scn", "[goals]\r\ngoal=e;m\r\n[e]\r\nvalue=1\r\n[m]\r\nrulea=99\r\nvalue=1\r\n"},
};

std::vector<int32_t> states(const Goals& g) {
    std::vector<int32_t> out;
    for (const Goals::Goal& goal : g.goalList)
        out.push_back(goal.state);
    return out;
}

TEST(GoalsRestore, OwnSavesMapByCountToEveryGoalOrThePrimaryOnes) {
    GoalGame game(kRestoreFiles, {{10, u"Ten"}});
    struct Case {
        const char* what;
        std::vector<int32_t> stored;
        std::vector<int32_t> expected; // a b c d A e m
        std::vector<std::string> calls;
    } cases[] = {
        {"one state per goal", {2, 0, 1, 1, 0, 1, 0}, {2, 0, 1, 1, 0, 1, 0}, {"lock 12 1"}},
        {"as many as the primary goals", {1, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 1, 1}, {"lock 12 1"}}, // a b A e m
        {"neither: the first goals", {0, 1, 7, 1}, {0, 1, 7, 1, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        Goals g;
        g.setHooks(r.hooks());
        ASSERT_TRUE(g.load(game.resources(), "r.scn", false));
        ASSERT_EQ(g.goalList.size(), 7u);
        g.restore(c.stored);
        EXPECT_EQ(states(g), c.expected);
        // Restoring re-creates the lock without a panel and books no money.
        EXPECT_EQ(r.take(), c.calls);
        EXPECT_TRUE(r.popups.empty());
    }
}

TEST(GoalsRestore, TheBaseGameOrderWithItsGroupsAndOldVersions) {
    GoalGame game(kRestoreFiles, {{10, u"Ten"}});
    std::vector<Goals::Slot> slots = Goals::originalOrder(game.resources(), "r.scn");
    std::vector<std::string> order;
    for (const Goals::Slot& s : slots)
        order.push_back(s.section + (s.isGoal ? "g" : "") + (s.isGroup ? "G" : "") + std::to_string(s.depth));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "ag0", "bg0", "grpG0", "cg1", "dg1", "Ag0", "eg0", "mg0"}));
    EXPECT_TRUE(Goals::originalOrder(game.resources(), "missing.scn").empty());
    EXPECT_TRUE(Goals::originalOrder(nullptr, "r.scn").empty());

    struct Case {
        const char* what;
        unsigned version;
        std::vector<int32_t> stored;
        std::vector<int32_t> expected; // a b c d A e m
        int timeState;
    } cases[] = {
        {"an old version stops at the first group", 85, {0, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 0, 0}, 0},
        // Slots "a" and "A" both name the goals a and A: the later slot's state stays.
        {"every slot from version 86", 86, {3, 5, -4, 1, 2, 1, 2, 1, 1}, {2, 0, 2, 1, 2, 1, 1}, 3},
        {"5 is stored as met at the deadline", 86, {0, 1, 0, 0, 0, 0, 5}, {3, 0, 0, 0, 3, 0, 0}, 0},
        {"a short list restores its length", 86, {1, 2}, {2, 0, 0, 0, 2, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        Goals g;
        g.setHooks(r.hooks());
        ASSERT_TRUE(g.load(game.resources(), "r.scn", false));
        g.restoreOriginal(c.stored, c.version);
        EXPECT_EQ(states(g), c.expected);
        EXPECT_EQ(g.timeState, c.timeState);
    }
}

TEST(GoalsRestore, ExportFillsTheBaseGameSlots) {
    GoalGame loadedGame({{"x.scn", "[goals]\r\ngoal=a;grp\r\n[a]\r\nvalue=1\r\n"
                                   "[grp]\r\nrtype=1\r\nchild=b\r\n[b]\r\nvalue=1\r\n"}});
    Recorder r;
    r.values = {{"a", 1}, {"new", 5}};
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(loadedGame.resources(), "x.scn", false));
    g.check();
    // The file being exported names goals that were not loaded: a supported top-level one is measured now
    // unless the archive held a state for it; others keep the archive's value.
    GoalGame exported({{"x.scn", "[goals]\r\ngoal=a;grp;new;kept;old;gone\r\n[a]\r\n"
                                 "[grp]\r\nrtype=1\r\nchild=b\r\n[b]\r\n[new]\r\nrulea=99\r\nvalue=5\r\n"
                                 "[kept]\r\nrulea=99\r\nvalue=5\r\n[old]\r\nrulea=1\r\n[gone]\r\nrulea=1\r\n"}});
    g.resources = exported.resources();
    EXPECT_EQ(g.originalStates({9, 9, 9, 9, 0, 6, 4, 0}, 86), (std::vector<int32_t>{1, 1, 0, 0, 1, 6, 4, 0}));
    EXPECT_EQ(g.originalStates({}, 85), (std::vector<int32_t>{1, 1}));
    Goals none;
    EXPECT_TRUE(none.originalStates({1, 2}, 86).empty());
}

} // namespace
} // namespace kx1::testgoals
