// Reading scenario goal files: the goal tree, extra goal files, the depth limit, triggers, and files that
// cannot be read.

#include "GoalsFixture.h"

namespace kx1::testgoals {
namespace {

// Writes each goal as file, colon and section, with a star for a primary one, in the order of
// goalList. Comparing the result therefore checks order and duplicates as well as names.
std::vector<std::string> sections(const Goals& g) {
    std::vector<std::string> out;
    for (const Goals::Goal& goal : g.goalList)
        out.push_back(goal.file + ":" + goal.section + (goal.primary ? "*" : ""));
    return out;
}

TEST(GoalsLoad, ReadsTheScenarioKeysAndTheGoalTree) {
    // The text mixes in loose spelling on purpose: spaces around the equals sign and the list
    // separators, a word after the month count, and spaces around the icon name, which must be
    // gone from the loaded value.
    GoalGame game({{"s/a.scn", "[duration]\r\nnummonths = 12 months\r\ntext=40\r\nicon= clock \r\n"
                               "[desc]\r\nname=41\r\nstory=tale\r\niconp=p\r\niconc=c\r\niconf=f\r\n"
                               "[goals]\r\ngoal = one ; grp ;odd\r\n"
                               "[one]\r\nrulea=5\r\nruleb=-2\r\ntype=1\r\nvalue=x7\r\ntext=3\r\nsticky=1\r\n"
                               "[grp]\r\nrtype=2\r\noptional=1\r\nchild=two;one\r\n"
                               "[two]\r\ntext=0\r\nhidden=0\r\nvalue=+12abc\r\n"
                               "[odd]\r\nrtype=3\r\nchild=one\r\n"}});
    Goals g;
    ASSERT_TRUE(g.load(game.resources(), "s/a.scn", false));
    EXPECT_EQ(g.scenarioFile(), "s/a.scn");
    EXPECT_EQ(g.months, 12);
    EXPECT_EQ(g.timeState, 0);
    EXPECT_EQ(g.timeText, 40);
    EXPECT_EQ(g.timeIcon, "clock");
    EXPECT_EQ(g.nameText, 41);
    EXPECT_EQ(g.storyName, "tale");
    EXPECT_EQ(g.icons[2], "f");

    // A section listed twice gives two goals; "rtype" 3 is a goal (never primary) whose "child" list is ignored.
    EXPECT_EQ(sections(g), (std::vector<std::string>{"s/a.scn:one*", "s/a.scn:two", "s/a.scn:one", "s/a.scn:odd"}));
    // The tree keeps the three top-level entries one, grp and odd, while goalList is flat in
    // reading order: one is 0, two is 1, the second one is 2 and odd is 3. That is why the second
    // child of grp points to goal 2.
    ASSERT_EQ(g.nodes().size(), 3u);
    EXPECT_EQ(g.nodes()[1].kind, 2);
    EXPECT_TRUE(g.nodes()[1].optional);
    ASSERT_EQ(g.nodes()[1].children.size(), 2u);
    EXPECT_EQ(g.nodes()[1].children[1].goal, 2);
    EXPECT_TRUE(g.nodes()[2].children.empty());

    const Goals::Goal& one = g.goalList[0];
    EXPECT_EQ(one.rulea, 5);
    EXPECT_EQ(one.ruleb, -2);
    EXPECT_EQ(one.value, 0); // no leading number
    EXPECT_TRUE(one.sticky);
    EXPECT_FALSE(one.hidden);
    // "+12abc" reads as 12: a leading plus sign is accepted and reading stops at the first
    // character that is not a digit.
    EXPECT_EQ(g.goalList[1].value, 12);
    // A text of 0 hides the goal even though its section says hidden=0.
    EXPECT_TRUE(g.goalList[1].hidden); // text 0
}

// The key "S/Extra.scn" matches without regard to case and acts as the prefix "s/extra" plus the
// ending ".scn". So extra2.scn and extra_b.scn are loaded too, while extra.cfg is left out for its
// ending. Only goals from extra.scn itself can be primary.
TEST(GoalsLoad, ExtraGoalFilesByPrefixInSortedOrderOnlyTheExactNamePrimary) {
    const std::string one = "[goals]\r\ngoal=g\r\n[g]\r\nvalue=1\r\n";
    GoalGame game({{"s/a.scn", "[start]\r\nextragoals = S/Extra.scn ; s/more\r\n[goals]\r\ngoal=main\r\n[main]\r\n"},
                   {"s/extra_b.scn", one},
                   {"s/extra.scn", "[goals]\r\ngoal=g;grp\r\n[g]\r\n[grp]\r\nrtype=1\r\nchild=g\r\n"},
                   {"s/extra2.scn", one},
                   {"s/extra.cfg", one},
                   {"s/more.scn", one}});
    Goals g;
    ASSERT_TRUE(g.load(game.resources(), "s/a.scn", false));
    // "s/more" has no "." and loads nothing; a group's child goal is never primary.
    EXPECT_EQ(sections(g), (std::vector<std::string>{"s/a.scn:main*", "s/extra.scn:g*", "s/extra.scn:g",
                                                     "s/extra2.scn:g", "s/extra_b.scn:g"}));
    EXPECT_TRUE(matchingFiles(game.resources(), "s/more").empty());
}

TEST(GoalsLoad, AChainOfGroupsIsCutAtDepthSixteen) {
    std::string text = "[goals]\r\ngoal=g0\r\n";
    // Builds groups g0 to g16, each with the next one as its only child. The chain ends in g17,
    // the one real goal.
    for (int i = 0; i <= 16; ++i)
        text += "[g" + std::to_string(i) + "]\r\nrtype=1\r\nchild=g" + std::to_string(i + 1) + "\r\n";
    text += "[g17]\r\nvalue=1\r\n";
    GoalGame game({{"deep.scn", text}});
    Goals g;
    ASSERT_TRUE(g.load(game.resources(), "deep.scn", false));
    const Goals::Node* node = &g.nodes()[0];
    int depth = 0;
    // Walks down the first children. With g0 at depth 0, the last node reached is g16 at depth 16:
    // still a group, but with no children. Its child g17 would be at depth 17 and is dropped,
    // which leaves goalList empty.
    while (!node->children.empty()) {
        node = &node->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(node->kind, 1);
    EXPECT_TRUE(g.goalList.empty());
}

// Counts every node at every level, groups included: a goal beside a group of two goals gives 4.
int countNodes(const std::vector<Goals::Node>& nodes) {
    int n = 0;
    for (const Goals::Node& node : nodes)
        n += 1 + countNodes(node.children);
    return n;
}

// The group lists itself eight times, so each level is eight times larger than the one above. The
// depth limit alone would still allow 8 to the power of 16 entries; the limit on the total count
// is what ends the load.
TEST(GoalsLoad, AGroupListedManyTimesOverDoesNotUnfoldWithoutEnd) {
    GoalGame game({{"wide.scn", "[goals]\r\ngoal=g;g\r\n[g]\r\nrtype=1\r\nchild=g;g;g;g;g;g;g;g;x\r\n[x]\r\n"}});
    Goals g;
    // Must exist before load, since the message is written while the tree is being read.
    testkit::LogCapture log;
    ASSERT_TRUE(g.load(game.resources(), "wide.scn", false));
    EXPECT_EQ(countNodes(g.nodes()), kMaxGoalEntries);
    EXPECT_TRUE(log.contains("[Goals] wide.scn: the goal tree is cut at 4096 entries"));
    // One more than the limit is allowed because the slot order begins with an extra slot that
    // belongs to no goal or group.
    EXPECT_LE(Goals::originalOrder(game.resources(), "wide.scn").size(), static_cast<size_t>(kMaxGoalEntries) + 1);
}

// The last argument of load picks the list: false runs the start triggers a and b, true runs only
// the resume trigger c. Trigger a has trulea 1 and becomes a message with id 100; b has trulea 3
// and books 50 in mode 1.
TEST(GoalsLoad, StartAndResumeTriggersRunAlone) {
    GoalGame game({{"t.scn", "[start]\r\ntriggers=a;b\r\n[resume]\r\ntriggers=c\r\n[goals]\r\n"
                             "[a]\r\ntrulea=1\r\ntarga=100\r\n[b]\r\ntrulea=3\r\ntruleb=1\r\ntarga=50\r\n"
                             "[c]\r\ntrulea=1\r\ntarga=200\r\n"}});
    Recorder r;
    Goals g;
    // Set before load, because the triggers run inside it and their calls would otherwise not be
    // recorded.
    g.setHooks(r.hooks());
    g.load(game.resources(), "t.scn", false);
    EXPECT_EQ(r.take(), (std::vector<std::string>{"message 100", "cash 50 1"}));
    g.load(game.resources(), "t.scn", true);
    EXPECT_EQ(r.take(), (std::vector<std::string>{"message 200"}));
}

TEST(GoalsLoad, AnUnreadableScenarioIsAFailureThatIsNeverDecided) {
    GoalGame game({{"empty.scn", ""}, {"free.scn", "[freeform]\r\nname=3\r\n[start]\r\ndesign=x\r\n"}});
    // A missing file and an empty one must behave alike: load returns false and sets loadFailed.
    for (const char* file : {"missing.scn", "empty.scn"}) {
        SCOPED_TRACE(file);
        Recorder r;
        Goals g;
        g.setHooks(r.hooks());
        testkit::LogCapture log;
        EXPECT_FALSE(g.load(game.resources(), file, false));
        EXPECT_TRUE(log.contains("[Goals] cannot read the scenario file"));
        EXPECT_TRUE(g.loadFailed);
        // An empty goal list must not pass for a finished scenario, so neither repeated updates
        // nor an explicit check may set a result or make a callback.
        for (int i = 0; i < 5; ++i)
            g.update(1.0f);
        g.check();
        EXPECT_EQ(g.result, 0);
        EXPECT_TRUE(r.take().empty());
    }
    // A null resource manager makes load return false as well.
    Goals none;
    EXPECT_FALSE(none.load(nullptr, "a.scn", false));

    // A freeform map has no end: without goals it is never decided, and its goals act when they are met (a
    // gift under $1,000, once) while the map still goes on.
    GoalGame freeGame({{"free.scn", "[freeform]\r\nname=3\r\n[start]\r\ndesign=x\r\n"},
                       {"gift.scn", "[freeform]\r\nname=3\r\n[goals]\r\ngoal=gift;never\r\n"
                                    "[gift]\r\nrulea=1\r\nruleb=7\r\ntype=1\r\nvalue=1000\r\n"
                                    "trulea=3\r\ntruleb=1\r\ntarga=10000\r\n"
                                    "[never]\r\nrulea=1\r\nruleb=7\r\ntype=1\r\nvalue=-5\r\n"}});
    Recorder r;
    Goals free;
    free.setHooks(r.hooks());
    EXPECT_TRUE(free.load(freeGame.resources(), "free.scn", false));
    free.update(2.0f);
    free.check();
    EXPECT_EQ(free.result, 0);
    EXPECT_TRUE(r.take().empty());

    Goals gift;
    gift.setHooks(r.hooks());
    ASSERT_TRUE(gift.load(freeGame.resources(), "gift.scn", false));
    // The goal is met below 1000. A value of 5000 does nothing, 500 books the gift, and 400 still
    // meets the goal but must not book it again, so one cash line remains. The goal "never" has no
    // entry, measures 0 and stays unmet, as 0 is not below -5.
    r.values["gift"] = 5000;
    gift.check();
    EXPECT_TRUE(r.take().empty());
    r.values["gift"] = 500;
    gift.check();
    r.values["gift"] = 400;
    gift.check();
    EXPECT_EQ(r.take(), (std::vector<std::string>{"cash 10000 1"}));
    EXPECT_EQ(gift.result, 0);
}

} // namespace
} // namespace kx1::testgoals
