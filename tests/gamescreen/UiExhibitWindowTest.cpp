// The exhibit window: row icons by purity, fence condition and show state; the details of the chosen
// exhibit; the tab logic and the pages behind the tabs; the gate choice that closes the unit windows; what
// counts as the list's own choice; and the tank controls' states.

#include "ExhibitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using exwintest::ExhibitWindows;
using exwintest::LytWriter;

// Puts exhibits, animals, staff and thoughts straight into the data behind the screen, then checks
// what UiGameScreen makes of them in panel 30. A change reaches the window through showExhibit,
// refreshExhibit or the next frame. An exhibit can be chosen by showExhibit, by a selection in
// list 4305, or quietly by exhibitRowHook, and the tests keep the last two apart because only the
// list's choice has side effects. shownExhibit holds the outcome and is -1 when there is no
// exhibit.
struct ExhibitWindow : ::testing::Test, ExhibitWindows {};

// The purities sit on the borders: 60 keeps the plain icon, 59.9 drops to dirt1, and 1.0 is
// already dirt2. For a show tank the show state matters too: 1 and 2 take the prg icons, while 0
// and 3 take the shw ones.
TEST_F(ExhibitWindow, RowIconsFollowPurityFenceConditionAndShows) {
    struct Case {
        float purity;
        bool showTank;
        int showState;
        const char* icon;
    } cases[] = {
        {60.0f, false, 0, "ui/tanks/exbtank/exbtank"},  {59.9f, false, 0, "ui/tanks/exbdirt1/exbdirt1"},
        {1.0f, false, 0, "ui/tanks/exbdirt2/exbdirt2"}, {100.0f, true, 0, "ui/tanks/shwtank/shwtank"},
        {30.0f, true, 2, "ui/tanks/prgdirt1/prgdirt1"}, {0.5f, true, 1, "ui/tanks/prgdirt2/prgdirt2"},
        {80.0f, true, 3, "ui/tanks/shwtank/shwtank"},
    };
    int pen = walledExhibit(4, 4, 5, 5, exwintest::Wood, "Pen");
    int state = 0;
    // The hook ignores the tank it is asked about and returns the local by reference, so assigning
    // to state in the loop is enough to change the answer.
    screen->tankShowState = [&state](int) { return state; };
    Fences::Exhibit& tank = addExhibit(50, "Pool", true);
    for (const Case& c : cases) {
        tank.purity = c.purity;
        tank.isShowTank = c.showTank;
        state = c.showState;
        EXPECT_EQ(screen->exhibitIcon(50), c.icon) << c.purity << " " << c.showState;
    }

    EXPECT_EQ(screen->exhibitIcon(pen), "fences/lsgfen/lsgfen");
    // One piece with a life of 0 is enough to change the icon of the whole pen.
    fences.pieces.at({1, 4, 4}).life = 0;
    EXPECT_EQ(screen->exhibitIcon(pen), "fences/lsrfen/lsrfen");

    // The list carries the icon and is rebuilt when it changes.
    screen->showExhibit(pen);
    auto* list = at<UiListBox>(4305);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->rows[0].iconName, "fences/lsrfen/lsrfen");
    EXPECT_EQ(list->selected(), 0);
    // A life of -1 does not count as worse than 0: the pen gets its first icon back. The frame has
    // to swap the icon while keeping both the selected row and the shown exhibit.
    fences.pieces.at({1, 4, 4}).life = -1;
    frame();
    EXPECT_EQ(list->rows[0].iconName, "fences/lsgfen/lsgfen");
    EXPECT_EQ(list->selected(), 0);
    EXPECT_EQ(screen->shownExhibit, pen);
}

TEST_F(ExhibitWindow, DetailsOfTheChosenExhibit) {
    Fences::Exhibit& e = addExhibit(7, "Meadow");
    // The month counts from 0, so 2 reads as March, while the day and the year are shown as
    // stored.
    e.builtDay = 5;
    e.builtMonth = 2;
    e.builtYear = 3;
    e.monthIncome = 1234.567;
    // Half a cent of loss rounds away from zero to a whole cent, and the minus sign goes in front
    // of the dollar sign.
    e.lastMonthIncome = -0.005;
    e.totalExpense = 20.5;
    // Every text is different, so none are merged into one row, and the 25 entries run past the
    // limit of 20. The rows kept are the first in log order, 0 to 19. The last field of an entry
    // is the exhibit it is about.
    for (int i = 0; i < 25; ++i)
        guests.thoughtLog.push_back({"thought " + std::to_string(i), 1, -1, 7});
    guests.thoughtLog.push_back({"about another", 1, -1, 8});

    screen->showExhibit(7);
    EXPECT_EQ(text(4304), "Meadow");
    EXPECT_EQ(text(4349), "March 5, Year 3");
    EXPECT_EQ(text(4317), "$1234.57");
    EXPECT_EQ(text(4319), "-$0.01");
    EXPECT_EQ(text(4347), "$20.50");
    EXPECT_EQ(text(4364), "No keeper");
    std::vector<std::string> thoughts = rows(4330);
    ASSERT_EQ(thoughts.size(), 20u);
    EXPECT_EQ(thoughts.front(), "thought 0");
    EXPECT_EQ(thoughts.back(), "thought 19");

    // The window is not opened again here; the frame alone must notice that a keeper now has
    // exhibit 7 on his list.
    addMember(3, Staff::Keeper).exhibits = {7};
    frame();
    EXPECT_EQ(text(4364), "A keeper looks after it");
}

TEST_F(ExhibitWindow, AThoughtManyGuestsHadIsOneRowWithTheirCount) {
    addExhibit(7, "Meadow");
    for (int i = 0; i < 13; ++i)
        guests.thoughtLog.push_back({"I can't see any animals.", i, -1, 7});
    // The other thought goes in after the first two repeats, so the 13 are split into 2 and 11.
    // They must still be counted as one row, which shows that merging does not depend on the
    // entries being neighbours. A thought with a single guest gets no count.
    guests.thoughtLog.insert(guests.thoughtLog.begin() + 2, {"What a lovely exhibit!", 20, -1, 7});
    guests.thoughtLog.push_back({"about another", 1, -1, 8});
    screen->showExhibit(7);
    EXPECT_EQ(rows(4330), (std::vector<std::string>{"I can't see any animals. (13 guests)", "What a lovely exhibit!"}));
}

TEST_F(ExhibitWindow, TheListSelectionIsTheShownExhibitsRowWhileTheWindowIsOpen) {
    addExhibit(3, "North");
    addExhibit(7, "Meadow");
    EXPECT_EQ(screen->exhibitListSelection(), -1) << "the window is closed";
    screen->showExhibit(7);
    EXPECT_EQ(screen->exhibitListSelection(), 1);
    // Writing the field directly leaves the list on row 1, which is exhibit 7. The selection is
    // reported only while its row and the shown exhibit agree, so the answer becomes -1 although a
    // row is still selected.
    screen->shownExhibit = 3; // the row no longer matches what the window shows
    EXPECT_EQ(screen->exhibitListSelection(), -1);
}

TEST_F(ExhibitWindow, AQuietPickIsNoListSelectionAndClosingTheWindowClearsTheListsOwn) {
    addExhibit(3, "North");
    addExhibit(7, "Meadow");
    screen->setPanel(30, true);
    frame();
    // The hook changes the shown exhibit without making it the list's choice, so the two queries
    // give different answers: 7 is shown, but no selection is reported.
    screen->exhibitRowHook(7);
    EXPECT_EQ(screen->shownExhibit, 7);
    EXPECT_EQ(screen->exhibitListSelection(), -1);
    at<UiListBox>(4305)->setSelected(0);
    frame();
    EXPECT_EQ(screen->exhibitListSelection(), 0);
    // Closing must forget the choice of row 0. If it were kept, the reopened window would report a
    // selection nobody made since it opened.
    screen->setPanel(30, false);
    screen->setPanel(30, true);
    frame();
    EXPECT_EQ(screen->exhibitListSelection(), -1);
}

// With pages behind the tabs (700 to 704), the tank page shows for a tank and the status page for a land
// exhibit, a tab picked for one tank stays for the next, and without an exhibit both pages are hidden.
TEST_F(ExhibitWindow, EachPageIsItsTabsAndTheTankPageIsATanksOnly) {
    LytWriter window;
    window.layoutInfo({{"id", "30"}, {"x", "10"}, {"y", "10"}, {"dx", "300"}, {"dy", "300"}});
    window.element("list", "UIListBox", LytWriter::box(10, 0, 100, 100), {{"id", "4305"}});
    const int tabs[] = {4310, 4311, 4312, 4313, 4365};
    // Each tab's target is the id of its page, 700 + i, so tab 4310 goes with page 700, 4311 with
    // 701 and 4365 with 704.
    for (int i = 0; i < 5; ++i) {
        const std::string page = std::to_string(700 + i);
        const int state = exwintest::kRadio | (i == 0 ? 8 : 0);
        window.element(
            "tab" + page, "UIButton", LytWriter::box(120 + 30 * i, 0, 28, 16),
            {{"id", std::to_string(tabs[i])}, {"state", std::to_string(state)}, {"action", "3"}, {"target", page}});
        window.element("page" + page, "UILayout", LytWriter::box(120, 20, 150, 150),
                       {{"layout", "ui/page" + page + ".lyt"}});
        LytWriter content;
        content.layoutInfo({{"id", page}, {"x", "120"}, {"y", "20"}, {"dx", "150"}, {"dy", "150"}});
        serve("ui/page" + page + ".lyt", content.text());
    }
    window.radioSet("tabs", {4310, 4311, 4312, 4313, 4365});
    serve("ui/exhibit.lyt", window.text());
    // The layouts have to be served before this point, because the new screen reads them. It
    // replaces the fixture's screen, so the fences must be bound again.
    screen = std::make_unique<UiGameScreen>(&game.resources());
    screen->setFences(&fences, {});

    const int land = walledExhibit(1, 1, 2, 2, exwintest::Wood, "Pen");
    addExhibit(50, "Tank A", true);
    addExhibit(51, "Tank B", true);
    // A page that was never loaded counts as not shown, so the positive checks also prove that the
    // page exists.
    auto shown = [&](int id) {
        const UiElement* e = screen->exhibitElement(id);
        return e && !e->hidden;
    };
    auto pressed = [&](int id) { return at<UiButton>(id) && at<UiButton>(id)->isSelected(); };
    // Goes through the list as a player would, but refreshes directly instead of running a frame.
    // The row is looked up each time because rows are numbered by position, not by exhibit id.
    auto pick = [&](int exhibit) {
        at<UiListBox>(4305)->setSelected(screen->rowOf(exhibit));
        screen->refreshExhibit();
    };
    screen->setPanel(30, true);
    screen->refreshExhibit();
    EXPECT_FALSE(shown(700) || shown(704)) << "no exhibit";

    pick(50);
    EXPECT_TRUE(pressed(4365) && shown(704) && !shown(700)) << "a tank opens on its tank page";
    at<UiButton>(4311)->check();
    pick(51);
    EXPECT_TRUE(pressed(4311) && shown(701) && !shown(704)) << "the animals tab stays for the next tank";
    // The tank tab is pressed again on purpose, so that moving on to the land exhibit has to leave
    // a tab that is not allowed there and fall back to 4310.
    at<UiButton>(4365)->check();
    pick(50);
    pick(land);
    EXPECT_TRUE(pressed(4310) && shown(700) && !shown(704) && at<UiButton>(4365)->isDisabled()) << "land";

    // Reopened after a tank was added (the rows are rebuilt): still no exhibit.
    screen->setPanel(30, false);
    addExhibit(52, "Tank C", true);
    screen->setPanel(30, true);
    screen->refreshExhibit();
    EXPECT_EQ(screen->shownExhibit, -1);
    EXPECT_FALSE(shown(700) || shown(704)) << "reopened, no exhibit";
}

TEST_F(ExhibitWindow, AnimalsSortedByNameAndAChosenOneOpensItsWindow) {
    animals.types.resize(1);
    animals.types[0].listImage = "animals/heron/icon";
    addExhibit(1, "Pen");
    for (auto [id, name] : {std::pair{4, "Zed"}, {5, "Amy"}, {6, "Max"}}) {
        Animals::Member m;
        m.id = id;
        m.type = 0;
        m.name = name;
        m.exhibit = 1;
        // Only Max, id 6, is crated, and he is missing from the expected rows although he belongs
        // to the same exhibit.
        m.crated = id == 6;
        animals.members.push_back(m);
    }
    std::vector<std::pair<int, int>> animalRequests;
    screen->setAnimals(&animals, [&](UiGameScreen::AnimalRequest r, int id) {
        animalRequests.push_back({static_cast<int>(r), id});
    });
    screen->showExhibit(1);
    EXPECT_EQ(rows(4326), (std::vector<std::string>{"Amy", "Zed"}));
    EXPECT_EQ(at<UiListBox>(4326)->rows[0].iconName, "animals/heron/icon");

    // Row 1 is Zed, id 4, who was added first. The window must therefore map the sorted row back
    // to its animal; using the order of adding would open Amy, id 5.
    at<UiListBox>(4326)->setSelected(1);
    frame();
    EXPECT_TRUE(screen->isPanelOpen(6));
    EXPECT_EQ(screen->shownAnimal, 4);
    EXPECT_EQ(animalRequests, (std::vector<std::pair<int, int>>{{2, 4}}));
}

TEST_F(ExhibitWindow, ChoosingByItsGateClosesUnitWindowsButAQuietChoiceDoesNot) {
    int pen = walledExhibit(2, 2, 3, 3, exwintest::Wood, "Pen");
    float gateX = 0, gateY = 0;
    ASSERT_TRUE(screen->exhibitGatePoint(pen, gateX, gateY));
    animals.members.push_back({});
    animals.members.back().id = 9;
    animals.types.resize(1);

    // The animal window is opened first so that there is a unit window to be closed or left alone.
    screen->showAnimal(9);
    ASSERT_TRUE(screen->isPanelOpen(6));
    screen->setPanel(30, true);
    frame();
    screen->exhibitRowHook(pen);
    EXPECT_EQ(screen->shownExhibit, pen);
    EXPECT_TRUE(screen->isPanelOpen(6));
    EXPECT_EQ(screen->gateSelectedExhibit, -1);
    EXPECT_TRUE(centred.empty());

    // The selection is cleared and a frame is run first, so that choosing row 0 counts as a change
    // even if the quiet pick left that row selected.
    at<UiListBox>(4305)->setSelected(-1);
    frame();
    at<UiListBox>(4305)->setSelected(0);
    frame();
    EXPECT_EQ(screen->gateSelectedExhibit, pen);
    EXPECT_FALSE(screen->isPanelOpen(6));
    // Exactly one centring is expected, on the gate point read at the start; the quiet pick before
    // it must have added none.
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_FLOAT_EQ(centred[0].first, gateX);
    EXPECT_FLOAT_EQ(centred[0].second, gateY);
}

TEST_F(ExhibitWindow, TabsFollowTheKindOfExhibit) {
    addExhibit(1, "Pool", true);
    addExhibit(2, "Pen");
    auto* tankTab = at<UiButton>(4365);
    auto* defaultTab = at<UiButton>(4310);
    ASSERT_TRUE(tankTab && defaultTab);

    screen->showExhibit(1);
    EXPECT_TRUE(tankTab->isSelected());
    EXPECT_FALSE(tankTab->isDisabled());
    screen->showExhibit(2);
    // The tank tab cannot stay pressed for a land exhibit, so the default tab takes over, and it
    // is still the pressed one when the tank comes back.
    EXPECT_TRUE(defaultTab->isSelected());
    EXPECT_FALSE(tankTab->isSelected());
    EXPECT_TRUE(tankTab->isDisabled());
    // The tank tab is pressed by itself only the first time.
    screen->showExhibit(1);
    EXPECT_TRUE(defaultTab->isSelected());
    EXPECT_FALSE(tankTab->isDisabled());
}

TEST_F(ExhibitWindow, TankControlsShowAndDisableByTheTanksState) {
    int tank = walledExhibit(1, 1, 5, 2, exwintest::Glass, "Pool");
    Fences::Exhibit& e = *fences.exhibit(tank);
    e.filled = false;
    e.wallHeight = 6;
    e.fillLevel = 0.2f;
    screen->showExhibit(tank);
    EXPECT_FALSE(hidden(4874));
    EXPECT_FALSE(hidden(4869));
    EXPECT_TRUE(hidden(4885));
    EXPECT_TRUE(disabled(4869));
    EXPECT_TRUE(disabled(4870));
    EXPECT_EQ(text(4871), "$90");
    EXPECT_EQ(text(4872), "$60");
    EXPECT_EQ(text(4882), "$80");

    // Only the fill level changes, from 0.2 to 0.1, and that alone must enable 4869 again. The
    // tank is still unfilled, so the same set of controls stays visible.
    e.fillLevel = 0.1f;
    frame();
    EXPECT_FALSE(disabled(4869));
    screen->lockedElements.insert(4870);
    frame();
    EXPECT_TRUE(disabled(4870));

    e.filled = true;
    frame();
    EXPECT_TRUE(hidden(4869));
    EXPECT_FALSE(hidden(4885));
    // The test does not set the salt flag, so the expected text follows whatever value the exhibit
    // has.
    EXPECT_EQ(text(4868), e.salt ? "Salt water" : "Fresh water");

    // A plain exhibit has no tank controls.
    addExhibit(40, "Pen");
    screen->showExhibit(40);
    EXPECT_TRUE(hidden(4874));
    EXPECT_TRUE(hidden(4885));
    EXPECT_TRUE(hidden(4869));
}

TEST_F(ExhibitWindow, WithoutAnExhibitTheDetailsEmpty) {
    addExhibit(1, "Pen").monthIncome = 5;
    guests.thoughtLog.push_back({"nice", 1, -1, 1});
    screen->showExhibit(1);
    ASSERT_EQ(rows(4330).size(), 1u);
    // The exhibit goes while its window is open. Its thought is still in the guests' log, so the
    // empty list must come from the missing exhibit, and the income must fall from 5 to a written
    // zero instead of keeping the old amount.
    fences.exhibits.clear();
    frame();
    EXPECT_EQ(screen->shownExhibit, -1);
    EXPECT_TRUE(hidden(4304));
    EXPECT_TRUE(rows(4330).empty());
    EXPECT_TRUE(rows(4305).empty());
    EXPECT_EQ(text(4317), "$0.00");
}

} // namespace
} // namespace kx1
