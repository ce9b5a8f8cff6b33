// The in-game menu's toggle over a showing drop-down list and the other bottom-bar panels, and the scenario
// page: its scrolling text, tall goal rows and the refresh when it opens.

#include "BuyPanelFixture.h"
#include "foundation/Extras.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollBar.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace liststest;

// Builds small layouts for the bottom-bar panels and drives the screen through toggleGameMenu and
// setPanel. The menu is panel 5, the scenario page is 803, and 3 and 29 stand beside them as
// ordinary panels. The toggle tests depend on order, since each call acts on what the one before
// left open. The scenario page takes its content from goalsPanelHook when it opens.
std::string plainWindow(int id) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("name", "UIText", at(id * 10, 0, 0));
    return lyt.text();
}

std::string scenarioPage() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "803"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("title", "UIText", at(4142, 0, 0, 200))
        .element("story", "UIText", at(4143, 0, 30, 200, 100))
        .element("bar", "UIScrollBar", at(4144, 210, 30, 16, 100))
        .element("goals", "UIListBox", at(4145, 0, 140, 200, 100));
    return lyt.text();
}

// The options flag is global, so its value is saved when the fixture is constructed, before SetUp
// clears it, and put back in the destructor.
struct GameMenu : GameFolder {
    void SetUp() override {
        ExtraFlags::optionswindow = false;
        start({}, {},
              {{"ui/gamescrn.lyt", hudText({3, 5, 29, 803})},
               {"ui/adopt.lyt", plainWindow(3)},
               {"ui/gamemenu.lyt", plainWindow(5)},
               {"ui/msgs.lyt", plainWindow(29)},
               {"ui/goals.lyt", scenarioPage()}},
              {});
    }
    ~GameMenu() override { ExtraFlags::optionswindow = savedOptions; }
    // Lists the open panels in the fixed order 3, 5, 29, 803, whatever order they were opened in,
    // so results can be compared directly.
    std::vector<int> open() {
        std::vector<int> out;
        for (int id : {3, 5, 29, 803})
            if (screen->isPanelOpen(id))
                out.push_back(id);
        return out;
    }
    bool savedOptions = ExtraFlags::optionswindow;
};

TEST_F(GameMenu, TheMenuIsTheOneOpenBottomBarPanelAndAShowingDropDownClosesFirst) {
    for (int panel : {3, 29}) {
        // Panel buttons have the id 1000 + panel. They are pressed by hand here so that the later
        // checks can see the menu release them.
        button(1000 + panel)->setSelected(true);
        screen->setPanel(panel, true);
    }
    ASSERT_EQ(open(), (std::vector<int>{3, 29}));

    // With the drop-down showing, the first toggle is spent on closing it and leaves panels 3 and
    // 29 open; only the second one brings up the menu.
    screen->listWindowShown = true;
    screen->toggleGameMenu();
    EXPECT_FALSE(screen->listWindowShown);
    EXPECT_EQ(open(), (std::vector<int>{3, 29}));

    screen->toggleGameMenu();
    EXPECT_EQ(open(), std::vector<int>{5});
    EXPECT_TRUE(button(1005)->isSelected());
    EXPECT_FALSE(button(1003)->isSelected());
    EXPECT_FALSE(button(1029)->isSelected());

    screen->toggleGameMenu();
    EXPECT_TRUE(open().empty());
    EXPECT_FALSE(button(1005)->isSelected());
}

TEST_F(GameMenu, TheScenarioPageScrollsItsStoryAndRefreshesWhenItOpens) {
    auto* story = dynamic_cast<UiText*>(element(4143));
    ASSERT_TRUE(story);
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(element(4144))->target, static_cast<UiScrollable*>(story));
    EXPECT_TRUE(story->paged);
    EXPECT_TRUE(dynamic_cast<UiListBox*>(element(4145))->richRows);

    int calls = 0;
    // The hook counts its calls, which tells a refresh on opening apart from one on a repeated
    // setPanel.
    screen->goalsPanelHook = [&calls] {
        ++calls;
        return UiGameScreen::GoalsPanel{"Island", "Build a zoo.", {{"Adopt 3 animals", "ui/goal/open"}}};
    };
    screen->setPanel(803, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text(4142), "Island");
    EXPECT_EQ(story->getText(), "Build a zoo.");
    ASSERT_EQ(dynamic_cast<UiListBox*>(element(4145))->rows.size(), 1u);
    // Already open: no second refresh.
    screen->setPanel(803, true);
    EXPECT_EQ(calls, 1);
}

} // namespace

} // namespace kx1
