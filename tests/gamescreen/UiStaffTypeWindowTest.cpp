// The staff type window the hire panel's information toggle opens: what it shows from the type's
// configuration, the remembered type, and the per-frame check that closes it with the hire panel and sets
// the toggles.

#include "BuyPanelFixture.h"
#include "staff/Staff.h"
#include "ui/UiImage.h"
#include "ui/UiScrollBar.h"
#include "ui/UiScrollingRegion.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace liststest;

// Lays out panel 10 with just what these tests reach: list region 3650, its row name text 3620 and
// the information toggle 3699.
std::string hirePanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "10"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("region", "UIScrollingRegion", at(3650, 0, 40, 300, 100))
        .element("name", "UIText", at(3620, 0, 150))
        .element("info", "UIButton", join(at(3699, 0, 200), Keys{{"state", "2048"}}));
    return lyt.text();
}

std::string typeWindow() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "33"}, {"x", "320"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("name", "UIText", at(40001, 0, 0, 200))
        .element("plaque", "UIImage", at(40002, 0, 30, 64, 64))
        .element("general", "UIText", at(40003, 0, 100, 200, 120))
        .element("bar", "UIScrollBar", at(40004, 210, 100, 16, 120));
    return lyt.text();
}

// One folder with two staff types whose configurations differ on purpose. The keeper has its name
// under "m/" plus a plaque and a text key, while the handyman has a 0 under "m/" and neither
// plaque nor text. Row 0 of the hire list is the keeper and row 1 the handyman, which the rows
// passed to choose() rely on.
struct StaffTypeWindow : GameFolder {
    void SetUp() override {
        namedTexts = {{"typewinkeeperinfo", "Keepers feed the animals."}};
        start({{5001, u"Keeper"}, {5002, u"Handyman"}},
              {{"staff/keeper.ai", "[m/characteristics/integers]\ncnameid = 5001\n"
                                   "[characteristics/strings]\ncplaqueimagename = UI/Plaques/Keeper\n"
                                   "cgeneralinfotextname = typewinkeeperinfo\n"},
               {"staff/handy.ai", "[m/characteristics/integers]\ncnameid = 0\n"
                                  "[characteristics/integers]\ncnameid = 5002\n"}},
              {{"ui/gamescrn.lyt", hudText({10})}, {"ui/hire.lyt", hirePanel()}, {"ui/stafinfo.lyt", typeWindow()}},
              {{"staff/keeper.ai", {"staff"}, 500}, {"staff/handy.ai", {"staff"}, 400}});
        // Only the paths are filled in, and they match the configuration files above. The tests
        // name a type by this path throughout.
        staff.types.resize(2);
        staff.types[0].path = "staff/keeper.ai";
        staff.types[1].path = "staff/handy.ai";
        screen->setStaff(&staff, nullptr);
    }
    // The state is set before the handler runs, so onPress finds the toggle already switched, as
    // after a real click.
    void toggleInfo(bool on) {
        button(3699)->setSelected(on);
        button(3699)->onPress();
    }
    // Marks the row in the region first and then reports it to the screen by hand, so the
    // selection is in place when onListSelect runs.
    void choose(int panel, int row) {
        list(panel).region->select(row);
        screen->onListSelect(list(panel), row);
    }
    // An input call without events is enough to run the per-frame check.
    void frame() { screen->input({}); }
    Staff staff;
};

TEST_F(StaffTypeWindow, TheToggleShowsTheChosenTypeFromItsConfiguration) {
    screen->setPanel(10, true);
    choose(10, 0);
    toggleInfo(true);
    ASSERT_TRUE(screen->isPanelOpen(33));
    EXPECT_EQ(screen->shownStaffType, "staff/keeper.ai");
    EXPECT_EQ(text(40001), "Keeper");
    // The configuration spells the path "UI/Plaques/Keeper"; the image holds it in lower case.
    EXPECT_EQ(dynamic_cast<UiImage*>(element(40002))->imageName, "ui/plaques/keeper");
    EXPECT_EQ(text(40003), "Keepers feed the animals.");
    // Both elements are cast down to the types the scroll bar works with, so the comparison is
    // between two UiScrollable pointers.
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(element(40004))->target, dynamic_cast<UiScrollable*>(element(40003)));

    // A name id of 0 under "m/" falls back to the plain section; a type without texts empties them.
    choose(10, 1);
    // The toggle was left on, so choosing another row refills the open window without a second
    // press.
    EXPECT_EQ(screen->shownStaffType, "staff/handy.ai");
    EXPECT_EQ(text(40001), "Handyman");
    EXPECT_EQ(text(40003), "");

    toggleInfo(false);
    EXPECT_FALSE(screen->isPanelOpen(33));
    EXPECT_EQ(screen->shownStaffType, "");
}

TEST_F(StaffTypeWindow, TheSameTypeAgainDoesNothingUntilAFrameSeesTheWindowClosed) {
    screen->setPanel(10, true);
    screen->showStaffTypeInfo("staff/keeper.ai");
    // This closes the panel but leaves the remembered type in place, so the same request on the
    // next line counts as a repeat and opens nothing. Only the frame below clears the type, after
    // which the request works again.
    screen->setPanel(33, false);
    screen->showStaffTypeInfo("staff/keeper.ai");
    EXPECT_FALSE(screen->isPanelOpen(33));
    frame();
    EXPECT_EQ(screen->shownStaffType, "");
    screen->showStaffTypeInfo("staff/keeper.ai");
    EXPECT_TRUE(screen->isPanelOpen(33));
}

TEST_F(StaffTypeWindow, ClosingTheHirePanelClosesTheWindowAndSetsTheToggles) {
    screen->setPanel(10, true);
    frame();
    // Nothing chosen: the toggle cannot be used.
    list(10).region->select(-1);
    frame();
    EXPECT_TRUE(button(3699)->isDisabled());
    // With a row chosen the toggle becomes usable again, and the next frame must leave both it and
    // the window as they are.
    choose(10, 0);
    toggleInfo(true);
    frame();
    EXPECT_FALSE(button(3699)->isDisabled());
    EXPECT_TRUE(button(3699)->isSelected());
    EXPECT_TRUE(screen->isPanelOpen(33));

    // Closing panel 10 says nothing to window 33 directly in this test; the following frame has to
    // close it, forget the type, and release and disable the toggle.
    screen->setPanel(10, false);
    frame();
    EXPECT_FALSE(screen->isPanelOpen(33));
    EXPECT_EQ(screen->shownStaffType, "");
    EXPECT_FALSE(button(3699)->isSelected());
    EXPECT_TRUE(button(3699)->isDisabled());
}

} // namespace

} // namespace kx1
