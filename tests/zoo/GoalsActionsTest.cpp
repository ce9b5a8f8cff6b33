// The actions of goals and triggers, loud and silent, and the elements the goals lock or hide.

#include "GoalsFixture.h"

namespace kx1::testgoals {
namespace {

// Section 4 is a panel whose text is number 40, so opening it is recorded as "popup P4". Section 5
// lists two ids for the actions on several targets. In section 6 each key stands for its own
// change: d locks, e unlocks, h hides and s shows.
const Files kActionFiles = {{"act.scn", "[goals]\r\n[4]\r\nlongtext1=40\r\n[5]\r\nid=12; 13\r\n"
                                        "[6]\r\nd=12\r\ne=13\r\nh=14\r\ns=15\r\n"}};
const std::map<uint32_t, std::u16string> kActionTexts = {{40, u"P4"}};

// Fills in only what applyRule needs. `file` matters, as the numbered sections are looked up in
// that file. In the table, trulea picks the kind of action and truleb its variant, targa is the
// target, and targb is the follow-up: 4 opens the panel, 101 to 103 send a message.
Goals::Goal action(int trulea, int truleb, int targa, int targb) {
    Goals::Goal g;
    g.file = "act.scn";
    g.trulea = trulea;
    g.truleb = truleb;
    g.targa = targa;
    g.targb = targb;
    return g;
}

TEST(GoalsActions, EachActionLoudAndSilent) {
    using Calls = std::vector<std::string>;
    // Silent, an action keeps what changes the zoo's state, such as locks, hidden elements, items
    // and awards. Messages, panels, money, queued actions and species calls are left out.
    struct Case {
        int trulea, truleb, targa, targb;
        Calls loud, silent;
    } cases[] = {
        {1, 0, 100, 0, {"message 100"}, {}},
        {1, 0, 0, 0, {}, {}},
        {2, 0, 4, 0, {"popup P4"}, {}},
        {2, 1, 77, 4, {"action 77", "popup P4"}, {}},
        {2, 3, 12, 4, {"lock 12 1", "popup P4"}, {"lock 12 1"}},
        {2, 5, 12, 4, {"lock 12 0"}, {"lock 12 0"}}, // was not locked: no change, no panel
        {2, 7, 12, 4, {"hide 12 1"}, {"hide 12 1"}},
        {2, 9, 12, 0, {"hide 12 0"}, {"hide 12 0"}},
        {2, 11, 12, 4, {}, {}},
        {2, 12, 5, 4, {"lock 12 1", "lock 13 1", "popup P4"}, {"lock 12 1", "lock 13 1"}},
        {2, 14, 5, 4, {"hide 12 1", "hide 13 1"}, {"hide 12 1", "hide 13 1"}},
        {2,
         16,
         6,
         4,
         {"lock 12 1", "lock 13 0", "hide 14 1", "hide 15 0"},
         {"lock 12 1", "lock 13 0", "hide 14 1", "hide 15 0"}},
        {2, 12, 99, 4, {}, {}}, // no such section
        {3, 1, 500, 101, {"cash 500 1", "message 101"}, {}},
        {4, 10, 9, 0, {"unlock 9"}, {"unlock 9"}},
        {4, 2, 900, 102, {"items 0 900 on", "item message 102 900"}, {"items 0 900 on"}},
        {4, 5, 900, 4, {"items 0 900 off", "popup P4"}, {"items 0 900 off"}},
        {4, 7, 900, 0, {"items 1 900 off"}, {"items 1 900 off"}},
        {4, 8, 900, 0, {"items 2 900 on"}, {"items 2 900 on"}},
        {5, 1, 33, 4, {"species 33 1", "popup P4"}, {}},
        {5, 3, 33, 4, {}, {}},
        {6, 0, 7, 0, {"award 7"}, {"award 7"}},
        {7, 4, 5, 4, {"items 0 12 13 on", "popup P4"}, {"items 0 12 13 on"}},
        {7, 3, 5, 103, {"items 0 12 13 off", "message 103"}, {"items 0 12 13 off"}},
        {8, 2, 44, 4, {"animals 2 44", "popup P4"}, {"animals 2 44"}},
        {9, 0, 1, 4, {"3111 1", "popup P4"}, {"3111 1"}},
        {10, 0, 0, 0, {"modifier 0"}, {"modifier 0"}},
        {11, 0, 1, 4, {}, {}},
    };
    GoalGame game(kActionFiles, kActionTexts);
    for (const Case& c : cases) {
        for (bool silent : {false, true}) {
            SCOPED_TRACE(std::to_string(c.trulea) + "/" + std::to_string(c.truleb) + (silent ? " silent" : ""));
            // A new recorder and new goals for each pass, as locks are remembered: the row that
            // unlocks 12 expects it not to be locked, though the row before locked it.
            Recorder r;
            Goals g;
            g.setHooks(r.hooks());
            ASSERT_TRUE(g.load(game.resources(), "act.scn", false));
            g.applyRule(action(c.trulea, c.truleb, c.targa, c.targb), silent);
            // take() hands over the calls and empties the list.
            EXPECT_EQ(r.take(), silent ? c.silent : c.loud);
        }
    }
}

TEST(GoalsActions, LockedAndHiddenElementsAreReleasedOnceInAscendingOrder) {
    GoalGame game(kActionFiles, kActionTexts);
    Recorder r;
    r.locked[50] = true; // locked before the goals
    r.hidden[40] = true; // hidden before the goals
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "act.scn", false));
    g.applyRule(action(2, 3, 50, 4), false); // already locked: no panel, not the goals' to release
    g.applyRule(action(2, 3, 30, 0), false);
    g.applyRule(action(2, 7, 20, 0), false);
    // Element 20 is now both hidden and locked by the goals, 30 only locked.
    g.applyRule(action(2, 3, 20, 0), false);
    g.applyRule(action(2, 7, 40, 0), false);
    EXPECT_TRUE(r.popups.empty());
    r.take();
    g.announceAll();
    // Each element the goals touched gets both releases, so 30 is shown though it was never
    // hidden. 20 comes before 30 though it was touched later. 40 and 50 are missing, as they were
    // hidden and locked beforehand.
    EXPECT_EQ(r.take(), (std::vector<std::string>{"lock 20 0", "hide 20 0", "lock 30 0", "hide 30 0"}));
    EXPECT_TRUE(g.watched.empty());
    // The first call emptied the list of elements, so a second one has nothing to release.
    g.announceAll();
    EXPECT_TRUE(r.take().empty());
}

TEST(GoalsActions, AnAwardIsGrantedOnce) {
    Recorder r;
    Goals g;
    g.setHooks(r.hooks());
    // No file is loaded here, as an award needs no section.
    g.applyRule(action(6, 0, 7, 0), false);
    // A silent award counts as granted as well.
    g.applyRule(action(6, 0, 8, 0), true);
    g.applyRule(action(6, 0, 7, 0), false);
    EXPECT_EQ(r.take(), (std::vector<std::string>{"award 7", "award 8"}));
    EXPECT_EQ(g.collected, (std::vector<int32_t>{7, 8}));
}

TEST(GoalsActions, MissingCallbacksSkipTheirStepOnly) {
    GoalGame game(kActionFiles, kActionTexts);
    Recorder r;
    Goals g;
    // The hooks are changed before setHooks takes them, so the goals never have these three.
    Goals::Hooks hooks = r.hooks();
    hooks.cash = nullptr;
    hooks.animalAction = nullptr;
    hooks.queueAction = nullptr;
    g.setHooks(std::move(hooks));
    ASSERT_TRUE(g.load(game.resources(), "act.scn", false));
    g.applyRule(action(3, 0, 500, 101), false); // the message goes with the money
    g.applyRule(action(8, 0, 44, 4), false);
    g.applyRule(action(2, 2, 77, 4), false);
    // The missing animal and queue callbacks cost only their own call, and the panel still opens.
    // The money row leaves no trace, as its message is sent only together with the money.
    EXPECT_EQ(r.take(), (std::vector<std::string>{"popup P4", "popup P4"}));
}

} // namespace
} // namespace kx1::testgoals
