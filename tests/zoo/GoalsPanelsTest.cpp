// Scenario message panels, the scenario button's caption and the goal texts.

#include "GoalsFixture.h"

#include <climits>

namespace kx1::testgoals {
namespace {

const std::map<uint32_t, std::u16string> kTexts = {
    {10, u"Main ten"},       {11, u"Short eleven"}, {12, u"Second twelve"}, {13, u"Caption thirteen"},
    {14, u"%d months left"}, {15, u"Raise %m"},     {16, u"%d-%d-%d-%d"},   {17, u"Adopt a %r (%d%%)"},
    {18, u"Lion"},           {19, u"Keep %m, %m"},  {20, u"Goal %d"},
};

const std::string kPanels = "[duration]\r\nnummonths=6\r\ntext=14\r\n[goals]\r\ngoal=g\r\n[g]\r\ntext=20\r\nvalue=3\r\n"
                            "[default]\r\nlayout=2\r\nbackground=bg\r\n"
                            "[1]\r\nlongtext1=pfx_MyStory\r\n"
                            "[2]\r\nlongtext1=10\r\nshorttext1=11\r\nlayout=5\r\nok=1\r\npersistentshorttext=13\r\n"
                            "[3]\r\nshorttext1=0\r\npersistentshorttext=13\r\n"
                            "[4]\r\nshorttext1=11\r\npause=0\r\nmodal=1\r\npersistentshorttext=13\r\n"
                            "[5]\r\nshorttext1=11\r\npersistentshorttext=-1\r\n"
                            "[6]\r\nshorttext1=11\r\npersistentshorttext=0\r\n"
                            "[7]\r\nlongtext1=NamedStory\r\nlongtext2=NamedSecond\r\ncancel=1\r\n"
                            "[8]\r\nshorttext1=11\r\nshorttext2=12\r\nlongtext2=123\r\npersistenttextlayout=x\r\n"
                            "[9]\r\nlongtext1=pfx_Nothing\r\nshorttext1=11\r\n";

TEST(GoalsPanels, PanelTextsCaptionsAndPauses) {
    struct Case {
        int panel;
        std::vector<std::string> calls; // before the dialog is closed
        std::vector<std::string> afterClose;
        int buttonPanel;
    } cases[] = {
        // A text beside the file, its carriage returns removed.
        {1, {"popup Line one\nLine two"}, {}, 0},
        // Digits: the text of that id; "shorttext1" is ignored; "layout" from the panel, the rest from "default".
        {2, {"button Caption thirteen", "popup Main ten"}, {}, 2},
        // No text: no popup, but the caption changes.
        {3, {"button Caption thirteen"}, {}, 3},
        // "modal" 1 pauses: the caption waits until the dialog is closed.
        {4, {"popup Short eleven paused"}, {"button Caption thirteen"}, 4},
        // -1: the current goal's line, here the running time limit.
        {5, {"button 6 months left", "popup Short eleven"}, {}, 5},
        // 0: the button is hidden and forgets the panel.
        {6, {"button ", "popup Short eleven"}, {}, 0},
        {7, {"popup Story by name"}, {}, 0},
        // A layout for the caption clears it before the popup; a "longtext2" of digits is not a resource name.
        {8, {"button ", "popup Short eleven"}, {}, 0},
        // No text of that name anywhere: the panel shows nothing.
        {9, {}, {}, 0},
    };
    GoalGame game({{"scn/deep/p.scn", kPanels}, {"scn/deep/mystory.txt", "  Line one\r\nLine two\r\n\r\n"}}, kTexts,
                  {{"NamedStory", "Story by name"}, {"NamedSecond", "Second by name"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Recorder r;
        r.dialog = true;
        Goals g;
        g.setHooks(r.hooks());
        ASSERT_TRUE(g.load(game.resources(), "scn/deep/p.scn", false));
        g.showPanel("scn/deep/p.scn", c.panel);
        EXPECT_EQ(r.take(), c.calls);
        r.dialog = false;
        g.update(0.0f);
        EXPECT_EQ(r.take(), c.afterClose);
        EXPECT_EQ(g.buttonPanel, c.buttonPanel);
    }

    Recorder r;
    Goals g;
    g.setHooks(r.hooks());
    ASSERT_TRUE(g.load(game.resources(), "scn/deep/p.scn", false));
    g.showPanel("scn/deep/p.scn", 2);
    ASSERT_EQ(r.popups.size(), 1u);
    EXPECT_EQ(r.popups[0].layout, 5);
    EXPECT_EQ(r.popups[0].background, "bg");
    EXPECT_TRUE(r.popups[0].ok);
    g.showPanel("scn/deep/p.scn", 7);
    g.showPanel("scn/deep/p.scn", 8);
    ASSERT_EQ(r.popups.size(), 3u);
    EXPECT_EQ(r.popups[1].text2, "Second by name");
    EXPECT_TRUE(r.popups[1].cancel);
    EXPECT_EQ(r.popups[2].text2, "Second twelve");
    // The scenario button reopens the last panel that set its caption.
    g.showPanel("scn/deep/p.scn", 3);
    r.take();
    g.reopenPanel();
    EXPECT_EQ(r.take(), (std::vector<std::string>{"button Caption thirteen"}));
}

TEST(GoalsPanels, TextSubstitutions) {
    struct Case {
        int text, a, b, c;
        const char* out;
    } cases[] = {
        {15, -1500, 0, 0, "Raise -$1,500"},
        {15, 999, 0, 0, "Raise $999"},
        {15, 1234567, 0, 0, "Raise $1,234,567"},
        {19, INT_MIN, INT_MAX, 0, "Keep -$2,147,483,648, $2,147,483,647"},
        {16, 1, 2, 3, "1-2-3-0"},
        {17, 18, 50, 0, "Adopt a Lion (50%%)"},
        {99, 1, 2, 3, ""},
    };
    GoalGame game({{"t.scn", "[desc]\r\nname=18\r\n"}}, kTexts);
    Goals g;
    ASSERT_TRUE(g.load(game.resources(), "t.scn", false));
    for (const Case& c : cases)
        EXPECT_EQ(g.formatText(c.text, c.a, c.b, c.c), c.out) << c.text;
}

TEST(GoalsPanels, TheGoalListWithItsIcons) {
    GoalGame game(
        {{"d.scn", "[duration]\r\nnummonths=6\r\ntext=14\r\nicon=clock\r\n"
                   "[desc]\r\nname=18\r\nstory=DStory\r\niconp=P\r\niconc=C\r\niconf=F\r\n"
                   "[goals]\r\ngoal=a;grp;hid\r\n[a]\r\ntext=20\r\nvalue=1\r\n"
                   "[grp]\r\nrtype=1\r\nchild=b;c\r\n[b]\r\ntext=20\r\nvalue=2\r\n[c]\r\ntext=20\r\nvalue=3\r\n"
                   "[hid]\r\ntext=20\r\nhidden=1\r\n"}},
        kTexts, {{"DStory", "Once"}});
    Goals g;
    ASSERT_TRUE(g.load(game.resources(), "d.scn", false));
    g.goalList[1].state = 2;
    g.goalList[2].state = 3;
    using Lines = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(g.descriptions(), (Lines{{"6 months left", "clock"}, {"Goal 1", "P"}, {"Goal 2", "F"}, {"Goal 3", "C"}}));
    EXPECT_EQ(g.scenarioName(), "Lion");
    EXPECT_EQ(g.story(), "Once");
    Goals none;
    EXPECT_TRUE(none.descriptions().empty());
}

} // namespace
} // namespace kx1::testgoals
