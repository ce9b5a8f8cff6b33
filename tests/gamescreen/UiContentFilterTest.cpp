// The content filter list window and setting: its rows under the mods switch and the locked packs, the
// taller variant's layout, the press that applies a choice, and what a new choice reaches.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

// The list window's layout, with the sizes from which the taller variant is worked out: the
// window's 94 and the list's 90 both grow by one row.
std::string xpacLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "22950"}, {"dx", "127"}, {"dy", "94"}});
    lyt.element("background", "UIImage", LytWriter::box(0, 0, 127, 94), {{"id", "22951"}});
    lyt.element("list", "UIListBox", LytWriter::box(2, 2, 120, 90), {{"id", "22900"}});
    return lyt.text();
}

// Sets up a button that opens the adopt panel, the filter button in that panel, and the list
// window. The adopt layout has no scrolling region, so no buy lists are made here and a test that
// needs them adds its own.
struct ContentFilter : ::testing::Test {
    ContentFilter() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}, {"layer", "2"}});
        LytWriter::Keys keys = LytWriter::box(0, 0, 40, 20);
        keys.insert(keys.end(), {{"id", "1003"}, {"action", "3"}, {"target", "3"}, {"state", "2048"}});
        hud.element("adopt", "UIButton", keys);
        LytWriter adopt;
        adopt.layoutInfo({{"id", "3"}, {"x", "0"}, {"y", "100"}, {"dx", "200"}, {"dy", "200"}});
        adopt.element("filter", "UIButton", LytWriter::box(10, 10, 80, 20),
                      {{"id", "3050"}, {"action", "1"}, {"target", "152"}});
        LytWriter list;
        list.element("a", "UILayout", {{"layout", "ui/adopt.lyt"}});
        // The captions lie at consecutive ids from 22900, so a choice is also the offset of its
        // text: choice 2 reads 22902.
        ui.strings.insert({{22900, "All"}, {22901, "Zoo"}, {22902, "Bonegrove"}, {22903, "Tidewell"}});
        for (const auto& [name, text] : std::map<std::string, std::string>{{"ui/gamescrn.lyt", hud.text()},
                                                                           {"ui/main.lyt", list.text()},
                                                                           {"ui/adopt.lyt", adopt.text()},
                                                                           {"ui/xpac.lyt", xpacLayout()}})
            ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
        screen = std::make_unique<UiGameScreen>(&ui.resources);
        screen->setupListWindow(xpacLayout());
    }
    // The mods switch is static and outlives the screen. It is saved when the fixture is made and
    // put back here, so that no other test runs with a changed value.
    ~ContentFilter() override { ExtraFlags::modfilter = savedMods; }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const UiListBox::Row& row : screen->listBox->rows)
            out.push_back(row.text);
        return out;
    }

    uitest::Ui ui{800, 600};
    bool savedMods = ExtraFlags::modfilter;
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(ContentFilter, TheTallVariantGrowsByOneRow) {
    // Row height 18 turns 94 into 112 and 90 into 108. The background has no size of its own and
    // gets both, with the width 127. The dy of another section stays at 5, and the uneven spaces
    // and line ends come out in one form.
    std::string tall = UiGameScreen::tallListLayout("[LayoutInfo]\r\nid=1\r\n dy = 94\n[Background]\nx=0\n"
                                                    "[List]\ndy=90\n[Other]\ndy=5\n",
                                                    18, 94, 90, 127);
    EXPECT_EQ(tall, "[LayoutInfo]\nid=1\ndy=112\n[Background]\ndx=127\ndy=112\nx=0\n[List]\ndy=108\n[Other]\ndy=5\n");
    ASSERT_TRUE(screen->listBoxPlain && screen->listBoxTall);
    EXPECT_EQ(screen->listBoxTall->dy, screen->listBoxPlain->dy + screen->listBoxPlain->rowHeight);
}

TEST_F(ContentFilter, RowsFollowTheModsSwitchThePanelAndTheLockedPacks) {
    ExtraFlags::modfilter = true;
    screen->openList(3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"All", "Zoo", "Bonegrove", "Tidewell", "Mods"}));
    EXPECT_EQ(screen->listBox, screen->listBoxTall);
    EXPECT_TRUE(screen->listWindowShown);
    EXPECT_EQ(screen->listKind, 3);
    screen->openList(15);
    EXPECT_EQ(rows().size(), 4u); // the research window has no Mods row

    screen->setFilter(3, 4);
    // Choice 4 was made while the Mods row existed. With the switch off that row is gone, so
    // opening the list falls back to choice 0 instead of pointing past the end.
    ExtraFlags::modfilter = false;
    screen->openList(3);
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(screen->filterChoice(3), 0);
    EXPECT_EQ(screen->listBox->selected(), 0);

    // A locked pack keeps its row and is only greyed. The rows after it therefore keep their
    // numbers, and choice 3 is still Tidewell.
    screen->lockedFilterChoices = {2};
    screen->setFilter(3, 3);
    screen->openList(3);
    std::vector<bool> greyed;
    for (const UiListBox::Row& row : screen->listBox->rows)
        greyed.push_back(row.greyed);
    EXPECT_EQ(greyed, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(screen->listBox->selected(), 3);
    EXPECT_EQ(screen->listIndex(22900), 3);
    EXPECT_EQ(screen->listText(22900), "Tidewell");
    EXPECT_EQ(screen->listIndex(4242), -1);
}

TEST_F(ContentFilter, AChoiceReachesEveryBuyListAndTheResearchWindowButMods) {
    for (int panel : {3, 4, 8, 10}) {
        // Each list starts with values that show what a new choice resets. The category is emptied
        // everywhere so that the list is filled again, the facing goes back to 0 for the hire list
        // alone, and the remembered rows are dropped for the adopt and hire lists.
        UiGameScreen::ItemList list;
        list.panel = panel;
        list.category = "old";
        list.facing = 2;
        list.remembered["animals"] = "x";
        screen->itemLists.push_back(list);
    }
    int researched = 0;
    screen->onResearchFilter = [&] { ++researched; };
    screen->listWindowShown = true;
    screen->setFilter(3, 2);
    EXPECT_FALSE(screen->listWindowShown);
    for (int panel : {3, 4, 8, 10, 15})
        EXPECT_EQ(screen->filterChoice(panel), 2) << panel;
    EXPECT_EQ(researched, 1);
    for (const UiGameScreen::ItemList& list : screen->itemLists) {
        EXPECT_EQ(list.category, "") << list.panel;
        EXPECT_EQ(list.facing, list.panel == 10 ? 0 : 2) << list.panel;
        EXPECT_EQ(list.remembered.empty(), list.panel == 3 || list.panel == 10) << list.panel;
    }
    auto* button = dynamic_cast<UiButton*>(screen->find(3050));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->caption, "Bonegrove");

    // Choice 4 reaches the buy lists and the panel it was made for, even one without a list. The
    // research window has no such row, so it keeps 2 and its hook is not called a second time.
    screen->setFilter(77, 4);
    for (int panel : {3, 4, 8, 10, 77})
        EXPECT_EQ(screen->filterChoice(panel), 4) << panel;
    EXPECT_EQ(screen->filterChoice(15), 2);
    EXPECT_EQ(researched, 1);
    EXPECT_EQ(button->caption, "Mods");
}

TEST_F(ContentFilter, TheFilterButtonOpensTheWindowAndTheFirstPressApplies) {
    ExtraFlags::modfilter = false;
    // Drawing gives the elements their places on the screen, so it comes before the click, and
    // again once the panel is open.
    screen->draw(ui.renderer());
    screen->click(1003);
    ASSERT_TRUE(screen->isPanelOpen(3));
    screen->draw(ui.renderer());
    // The press is used up by opening the list, so the click answers 0 instead of the button's id.
    EXPECT_EQ(screen->click(3050), 0);
    ASSERT_TRUE(screen->listWindowShown);
    // While the list is open, a point far from the panel counts as being over the interface too,
    // which keeps a press there from reaching the map.
    EXPECT_TRUE(screen->isOverUi(700, 500));
    // Moves do not close it; a press on a row chooses it.
    screen->drawListWindow(ui.renderer(), {0, 0, 800, 600});
    SDL_Rect list = screen->listBox->screenRect;
    ASSERT_GT(list.w, 0);
    EXPECT_EQ(screen->input({uitest::motion(list.x + 5, list.y + 5)}), 0);
    EXPECT_TRUE(screen->listWindowShown);
    const int row = screen->listBox->rowHeight;
    // One and a half row heights below the top is the middle of the second row, so the press
    // applies choice 1.
    screen->input({uitest::press(list.x + 5, list.y + row + row / 2)});
    EXPECT_FALSE(screen->listWindowShown);
    EXPECT_EQ(screen->filterChoice(3), 1);
    EXPECT_EQ(screen->filterChoice(15), 1);

    screen->openList(3);
    EXPECT_TRUE(screen->closeTopmost());
    EXPECT_FALSE(screen->listWindowShown);
    screen->openList(3);
    // The list belongs to the panel it was opened from. Once that panel is closed, the next
    // drawing of the list window closes the list as well.
    screen->setPanel(3, false);
    screen->drawListWindow(ui.renderer(), {0, 0, 800, 600});
    EXPECT_FALSE(screen->listWindowShown);
}

} // namespace

} // namespace kx1
