// What a player met on the sample game, played again with synthetic events in the running program: the
// founding date of an exhibit, the pause around the new exhibit's name, a keeper assigned while paused, the staff's
// wages in the Books, a zoo saved while paused, the reason of an adoption refused on a hill, the reason of a path
// drag refused near its end and Back from the Mods screen.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/PlacedObjects.h"
#include "platform/FileDialogs.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "ui/Input.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kModsScreen = 7118;
constexpr int kAdoptClose = 32, kHireClose = 102;
// The zoo status window and the staff line of its books' first column.
constexpr int kBooks = 14, kStaffLine = 3937;

bool selected(int id) {
    auto* button = currentHud ? dynamic_cast<UiButton*>(currentHud->find(id)) : nullptr;
    return button && button->isSelected();
}

// The speed control's fast speeds, offered while the switch is on.
struct FastForward {
    bool was = ExtraFlags::fastforward;
    FastForward() { ExtraFlags::fastforward = true; }
    ~FastForward() { ExtraFlags::fastforward = was; }
};

struct PlayedByHand : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.frame());
    }
    void TearDown() override {
        destroyHud();
        EXPECT_EQ(run.engine->shutDown(), 0);
    }
    void newMeadow() {
        player.clickMenu(kNewZoo);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        player.clickMenu(kPlay);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
        player.frames(2);
    }
    // A pen of the sample fence round the 3 x 3 tiles from (x, y), drawn as a rectangle; the name dialog it opens
    // is left open.
    void drawPen(float x, float y) {
        player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
        if (gameWorld->fenceShape != 3) {
            player.key(SDLK_TAB, KMOD_LSHIFT); // the rectangle
            player.frames(1);
            SDL_SetModState(KMOD_NONE);
        }
        ASSERT_EQ(gameWorld->fenceShape, 3);
        player.drag(player.ground(x, y), player.ground(x + 3.0f, y + 3.0f));
    }
    // The pen drawn and its name taken as offered: its exhibit, -1 when none was made.
    int namedPen(float x, float y) {
        drawPen(x, y);
        EXPECT_TRUE(currentHud->dialogOpen()) << "no name asked";
        player.key(SDLK_RETURN);
        player.frames(2);
        return gameWorld->fences.exhibitAt(int(x) + 1, int(y) + 1);
    }

    // The scenario picker from the start screen, and Start for the scenario it shows first (Lakeside).
    void startFirstScenario() {
        player.clickMenu(kScenarios);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
        player.clickMenu(kStartScenario);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    }
    // The speed control pressed until the zoo runs at five times, as the player runs it.
    void fiveTimes() {
        while (simSpeed < 5.0f && currentHud->speedControlBox().w > 0) {
            const SDL_Rect box = currentHud->speedControlBox();
            player.clickAt(player.toWindow(box.x + box.w / 2, box.y + box.h / 2));
        }
        ASSERT_EQ(simSpeed, 5.0f);
    }

    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player{run};
};

// The world's pause, the pause and play buttons and the clock agree: running, with the pause button shown, and the
// world clock and the zoo's day move on.
void expectRunning(testkit::PlayerSession& player, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(gameWorld && currentHud);
    EXPECT_FALSE(gameWorld->paused);
    EXPECT_FALSE(currentHud->find(UiAction::Pause)->hidden) << "the pause button is shown";
    EXPECT_TRUE(currentHud->find(UiAction::Resume)->hidden) << "the play button is hidden";
    const double clock = gameWorld->worldClock, day = zooSim.dayClock();
    player.frames(10);
    EXPECT_GT(gameWorld->worldClock, clock) << "the clock runs";
    EXPECT_GT(zooSim.dayClock(), day) << "the date runs";
}

TEST_F(PlayedByHand, AnExhibitIsFoundedOnTheZoosDate) {
    newMeadow();
    World& world = *gameWorld;
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    player.key(SDLK_TAB, KMOD_LSHIFT); // the rectangle
    player.frames(1);
    SDL_SetModState(KMOD_NONE);
    player.drag(player.ground(19.0f, 10.0f), player.ground(22.0f, 13.0f));
    if (currentHud->dialogOpen()) {
        player.key(SDLK_RETURN);
        player.frames(2);
    }
    const int id = world.fences.exhibitAt(20, 11);
    ASSERT_GE(id, 0);
    const Fences::Exhibit* e = world.fences.exhibit(id);
    ASSERT_EQ(zooSim.currentMonth(), 0);
    EXPECT_EQ(e->builtMonth, 0) << "built in January";
    EXPECT_EQ(e->builtDay, static_cast<int>(zooSim.dayOfMonth) + 1);
    EXPECT_EQ(e->builtYear, 1);
}

// Closing a dialog leaves the pause as it was: a paused game stays paused after its new exhibit is named, and a
// running one, paused while the dialog is open, runs again.
TEST_F(PlayedByHand, NamingANewExhibitLeavesThePauseAsItWas) {
    testkit::SteadyFrames steady(50);
    newMeadow();
    World& world = *gameWorld;
    player.clickHud(UiAction::Pause);
    ASSERT_TRUE(world.paused);
    const double day = zooSim.dayOfMonth;
    drawPen(19.0f, 10.0f);
    ASSERT_TRUE(currentHud->dialogOpen());
    player.key(SDLK_RETURN);
    player.frames(10);
    ASSERT_FALSE(currentHud->dialogOpen());
    ASSERT_GE(world.fences.exhibitAt(20, 11), 0);
    EXPECT_TRUE(world.paused);
    EXPECT_TRUE(currentHud->find(UiAction::Pause)->hidden) << "the pause button stays turned";
    EXPECT_EQ(zooSim.dayOfMonth, day) << "the clock stands";

    player.clickHud(UiAction::Resume);
    ASSERT_FALSE(world.paused);
    drawPen(24.0f, 11.0f);
    ASSERT_TRUE(currentHud->dialogOpen());
    player.frames(1);
    EXPECT_TRUE(world.paused) << "an open dialog holds the game";
    player.key(SDLK_RETURN);
    player.frames(2);
    ASSERT_FALSE(currentHud->dialogOpen());
    EXPECT_FALSE(world.paused);
    EXPECT_FALSE(currentHud->find(UiAction::Pause)->hidden);
}

// While paused, a pen built, two hens adopted into it and a keeper hired: Staff, Exhibits, Assign and a click in
// the pen assign him there. Each click on the map ends the assigning, and the Assign toggle goes off with it.
TEST_F(PlayedByHand, AKeeperIsAssignedToFreshlyAdoptedAnimalsWhilePaused) {
    testkit::SteadyFrames steady(50);
    newMeadow();
    World& world = *gameWorld;
    player.clickHud(UiAction::Pause);
    const int pen = namedPen(19.0f, 10.0f);
    ASSERT_GE(pen, 0);

    player.choose(kHire, 0, "staff", "staff/keeper.ai");
    player.clickAt(player.ground(20.5f, 14.5f));
    ASSERT_EQ(world.staff.members.size(), 1u);
    const int keeper = world.staff.members[0].id;
    player.clickHud(kHireClose);
    currentHud->showStaffHook(keeper);
    player.frames(2);
    ASSERT_TRUE(currentHud->isPanelOpen(kStaffWindow));
    player.clickHud(kExhibitsTab);

    // The pen is empty yet: refused with the reason, and the toggle is off again.
    player.clickHud(kAssign);
    ASSERT_TRUE(world.assigningStaff());
    player.clickAt(player.ground(21.5f, 12.5f));
    player.frames(1);
    EXPECT_EQ(currentHud->statusText, "This exhibit is empty: there are no animals in it.");
    EXPECT_FALSE(world.assigningStaff());
    EXPECT_FALSE(selected(kAssign)) << "the toggle follows the world";

    player.choose(kAdopt, kAnimalsButton, "animals", "animals/dunehen/dunehen.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    player.clickAt(player.ground(21.5f, 11.5f));
    ASSERT_EQ(world.animals.members.size(), 2u);
    player.clickHud(kAdoptClose);
    ASSERT_TRUE(world.paused);

    // One press of Assign and one click in the pen.
    currentHud->showStaffHook(keeper);
    player.frames(2);
    player.clickHud(kExhibitsTab);
    player.clickHud(kAssign);
    ASSERT_TRUE(world.assigningStaff());
    player.clickAt(player.ground(21.5f, 12.5f));
    player.frames(1);
    const Staff::Member* k = world.staff.member(keeper);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->exhibits, std::vector<int32_t>{pen});
    EXPECT_FALSE(selected(kAssign));
    // The assignment holds once the game runs.
    player.clickHud(UiAction::Resume);
    player.frames(20);
    EXPECT_EQ(k->exhibits, std::vector<int32_t>{pen});
}

// The Books' staff line of each month after a hire is the staff's wages, their types' monthly costs; the month of a
// hire holds its price as well. The sample's keeper and maintenance worker are paid their prices: $500 a month for
// the keeper alone, $1,100 for the two.
TEST_F(PlayedByHand, TheBooksStaffLineIsTheMonthsWages) {
    testkit::SteadyFrames steady(250);
    FastForward fastForward;
    newMeadow();
    World& world = *gameWorld;
    const auto wages = [&world] {
        int sum = 0;
        for (const Staff::Member& m : world.staff.members)
            sum += world.staff.typeOf(m)->monthlyCost;
        return sum;
    };
    // Runs the zoo into the month after the next, the player's speed at five times.
    const auto runTwoMonths = [&] {
        const size_t until = zooSim.months.size() + 2;
        ASSERT_NO_FATAL_FAILURE(fiveTimes());
        ASSERT_TRUE(player.until([&] { return zooSim.months.size() >= until; }, 20000));
    };
    // The zoo status window from its HUD button, and a frame to look at it; the staff line of the month `back`
    // months before this one (the columns are this month, then three, two and one back).
    const auto staffLine = [&](int back) -> std::string {
        for (UiButton* toggle : currentHud->toggles)
            if (toggle->target == kBooks && !currentHud->isPanelOpen(kBooks))
                player.clickHud(toggle->id);
        EXPECT_TRUE(currentHud->isPanelOpen(kBooks));
        player.frames(1);
        const int column = back == 0 ? 0 : 4 - back;
        UiLayout* books = currentHud->zooStatusLayout;
        auto* text = books ? dynamic_cast<UiText*>(books->findElement(kStaffLine + 15 * column)) : nullptr;
        return text ? text->getText() : "(no staff line)";
    };

    // A hire from the hire window, made early in a month so that the books after it follow that month.
    const auto hire = [&](const std::string& file, float x, float y) {
        const size_t month = zooSim.months.size(), staff = world.staff.members.size();
        player.choose(kHire, 0, "staff", file);
        player.clickAt(player.ground(x, y));
        ASSERT_EQ(world.staff.members.size(), staff + 1) << file;
        player.clickHud(kHireClose);
        ASSERT_EQ(zooSim.months.size(), month);
    };

    ASSERT_NO_FATAL_FAILURE(hire("staff/keeper.ai", 20.5f, 14.5f));
    EXPECT_EQ(wages(), 500);
    ASSERT_NO_FATAL_FAILURE(runTwoMonths());
    EXPECT_EQ(staffLine(2), "-$500") << "the month of the hire: the keeper's price";
    EXPECT_EQ(staffLine(1), "-$500") << "the month after: the keeper's wage";
    EXPECT_EQ(staffLine(0), "-$500") << "this month's wage, booked as it began";

    ASSERT_NO_FATAL_FAILURE(hire("staff/maint.ai", 22.5f, 14.5f));
    EXPECT_EQ(wages(), 1100);
    ASSERT_NO_FATAL_FAILURE(runTwoMonths());
    EXPECT_EQ(staffLine(2), "-$1,100") << "the keeper's wage and the worker's price";
    EXPECT_EQ(staffLine(1), "-$1,100") << "the two wages";
    EXPECT_EQ(staffLine(0), "-$1,100");
}

// A Food Stand built beside the road sells to the guests for months. Its window shows what it took and cost, Zoo
// Status's Buildings tab lists it with the guests it served, as it lists the Meadow's hut, and the Books' concessions
// are the sum of what the zoo's buildings took; a save and a load keep the three.
TEST_F(PlayedByHand, AStandsTakingsAgreeWithTheBuildingsTabAndTheBooks) {
    testkit::SteadyFrames steady(250);
    FastForward fastForward;
    testkit::TempDir saves;
    platform::setFileChooserStandIn([&](const platform::FileDialog&) {
        return platform::FileChoice{(saves / "stand").string(), 2};
    });
    newMeadow();
    World& world = *gameWorld;
    // A fox in a pen by the road brings the guests.
    ASSERT_GE(namedPen(19.0f, 10.0f), 0);
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/fox/fox.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    ASSERT_EQ(world.animals.members.size(), 1u);
    player.clickHud(kAdoptClose);
    player.choose(kBuildings, kStructuresButton, "structures", "scenery/building/vendfood.ai");
    const size_t before = world.objects.objects.size();
    // By the road in front of the pen, where the lamps leave room.
    for (float x = 19.0f; x < 26.0f && world.objects.objects.size() == before; x += 1.0f)
        player.clickAt(player.ground(x, 14.0f));
    ASSERT_EQ(world.objects.objects.size(), before + 1) << currentHud->statusText;
    const int standId = world.objects.objects.back().id;
    player.clickHud(42); // the buildings window's X

    ASSERT_NO_FATAL_FAILURE(fiveTimes());
    const size_t months = zooSim.months.size() + 2;
    ASSERT_TRUE(player.until([&] { return zooSim.months.size() >= months; }, 20000));
    player.clickHud(UiAction::Pause);

    const auto stand = [&]() -> const PlacedObjects::Object& {
        for (const PlacedObjects::Object& o : gameWorld->objects.objects)
            if (o.id == standId)
                return o;
        static const PlacedObjects::Object none;
        ADD_FAILURE() << "the stand is gone";
        return none;
    };
    const auto holdTogether = [&](const char* when) {
        SCOPED_TRACE(when);
        const PlacedObjects::Object& s = stand();
        EXPECT_GT(s.usersTotal, 0) << "guests used the stand";
        EXPECT_GT(s.income, 0.0);
        EXPECT_GT(s.upkeepPaid, 0.0) << "its upkeep is paid";

        // Its window, opened by a click on it.
        player.clickAt(player.ground(s.x + 0.5f, s.y + 0.5f));
        ASSERT_TRUE(currentHud->isPanelOpen(21)) << "the window of a building that sells";
        UiLayout* window = currentHud->unitPanelLayout(21);
        auto text = [&](UiLayout* layout, int id) {
            auto* t = layout ? dynamic_cast<UiText*>(layout->findElement(id)) : nullptr;
            return t ? t->getText() : std::string("(none)");
        };
        EXPECT_EQ(text(window, 4502), s.displayName);
        EXPECT_EQ(text(window, 4531), unitwin::groupedDollars(int64_t(s.income))) << "its takings";
        EXPECT_EQ(text(window, 4533), unitwin::groupedDollars(int64_t(s.upkeepPaid))) << "its costs";

        // Zoo Status, Buildings: every building that sells, with the guests it served.
        for (UiButton* toggle : currentHud->toggles)
            if (toggle->target == 14 && !currentHud->isPanelOpen(14))
                player.clickHud(toggle->id);
        ASSERT_TRUE(currentHud->isPanelOpen(14));
        player.clickHud(4180);
        player.frames(1);
        auto* list = dynamic_cast<UiListBox*>(currentHud->find(4172));
        ASSERT_TRUE(list);
        double sales = 0;
        std::vector<std::string> listed;
        for (const PlacedObjects::Object& o : gameWorld->objects.objects)
            if (o.income > 0)
                sales += o.income;
        for (const auto& row : list->rows)
            listed.push_back(row.columnTexts.empty() ? row.text : row.columnTexts[0]);
        EXPECT_NE(std::find(listed.begin(), listed.end(), s.displayName), listed.end()) << "the stand is listed";
        EXPECT_NE(std::find(listed.begin(), listed.end(), "Sample Hut"), listed.end()) << "the hut is listed";
        for (const auto& row : list->rows) {
            if (row.columnTexts.size() > 2 && row.columnTexts[0] == s.displayName) {
                EXPECT_EQ(row.columnTexts[2], std::to_string(s.usersTotal)) << "the guests it served";
            }
        }
        EXPECT_EQ(list->rows.size(), size_t(2));

        // The Books' concessions, month by month, add up to what the buildings took.
        double concessions = 0;
        for (const ZooSim::Month& m : zooSim.months)
            concessions += m.amounts[3];
        EXPECT_NEAR(concessions, sales, 0.01);
    };
    holdTogether("played");

    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsSave);
    ASSERT_TRUE(std::filesystem::is_regular_file(saves / "stand.kx1save"));
    ASSERT_NO_FATAL_FAILURE(player.leaveForTheStartScreen());
    player.clickMenu(kContinue);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    player.frames(2);
    holdTogether("saved and loaded");
    platform::clearFileChooserStandIn();
}

// The pointer resting on Zoo Status's Books tab: its tooltip stands clear of the window, so that the month headings
// under the tabs stay readable.
TEST_F(PlayedByHand, TheBooksTabsTooltipHidesNothingOfTheWindow) {
    newMeadow();
    player.clickHud(UiAction::Pause);
    for (UiButton* toggle : currentHud->toggles)
        if (toggle->target == kBooks && !currentHud->isPanelOpen(kBooks))
            player.clickHud(toggle->id);
    ASSERT_TRUE(currentHud->isPanelOpen(kBooks));
    auto* tab = dynamic_cast<UiButton*>(currentHud->find(4154));
    ASSERT_TRUE(tab && tab->drawRect.w > 0);
    const int x = tab->drawRect.x + tab->drawRect.w / 2, y = tab->drawRect.y + tab->drawRect.h / 2;
    player.mouse(SDL_MOUSEMOTION, player.toWindow(x, y));
    player.frames(1);
    currentHud->lastMouseMove = UiDevice::ticks() - 1000; // rested there a second
    player.frames(1);
    EXPECT_EQ(currentHud->tooltipText(), "Money in and out over the last four months.");
    const SDL_Rect box = currentHud->tooltipBox;
    ASSERT_GT(box.w, 0) << "no tooltip drawn";
    for (const UiGameScreen::Panel& panel : currentHud->panels) {
        if (panel.id == kBooks && panel.open) {
            EXPECT_FALSE(SDL_HasIntersection(&box, &panel.rect)) << "the tooltip covers the window";
        }
    }
    EXPECT_GE(box.y, 0);
}

// A zoo saved while paused: with nothing changed since, Main Menu asks nothing, and Continue brings it back
// paused. Once it has run, leaving asks again.
TEST_F(PlayedByHand, AZooSavedWhilePausedIsLeftUnaskedAndContinuesPaused) {
    testkit::SteadyFrames steady(50);
    testkit::TempDir saves;
    platform::setFileChooserStandIn([&](const platform::FileDialog&) {
        return platform::FileChoice{(saves / "meadow").string(), 2};
    });
    newMeadow();
    player.clickHud(UiAction::Pause);
    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsSave);
    ASSERT_TRUE(std::filesystem::is_regular_file(saves / "meadow.kx1save"));
    player.frames(5);
    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsMainMenu);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Menu && currentLayout; }))
        << "asked to save a zoo that was just saved";

    player.clickMenu(kContinue);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    const double day = zooSim.dayOfMonth;
    player.frames(10);
    EXPECT_TRUE(gameWorld->paused);
    EXPECT_TRUE(currentHud->find(UiAction::Pause)->hidden) << "the pause button shows the pause";
    EXPECT_EQ(zooSim.dayOfMonth, day);

    player.clickHud(UiAction::Resume);
    player.frames(10);
    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsMainMenu);
    EXPECT_TRUE(currentHud && currentHud->dialogOpen()) << "the zoo ran since it was saved";
    platform::clearFileChooserStandIn();
}

// Dune Hens come as eggs that hatch in their pen: each hatching is told with the hen's name, and nothing tells of a
// birth while the zoo holds only the four adopted animals.
TEST_F(PlayedByHand, AdoptedEggsHatchAndNoBirthIsToldWithoutOne) {
    testkit::SteadyFrames steady(250);
    newMeadow();
    World& world = *gameWorld;
    player.clickHud(UiAction::Pause);
    ASSERT_GE(namedPen(19.0f, 10.0f), 0);
    ASSERT_GE(namedPen(24.0f, 11.0f), 0);
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/dunehen/dunehen.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    player.clickAt(player.ground(21.5f, 11.5f));
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/ambler/ambler.ai");
    // Two in the second pen, where there is room for them.
    for (float y = 11.5f; y < 14.0f && world.animals.members.size() < 4; y += 1.0f)
        for (float x = 24.5f; x < 27.0f && world.animals.members.size() < 4; x += 1.0f)
            player.clickAt(player.ground(x, y));
    player.clickHud(kAdoptClose);
    ASSERT_EQ(world.animals.members.size(), 4u);
    std::vector<int> hens;
    for (const Animals::Member& m : world.animals.members)
        if (m.egg)
            hens.push_back(m.id);
    ASSERT_EQ(hens.size(), 2u) << "the hens come as eggs";
    const auto hatched = [&] {
        for (int id : hens)
            if (const Animals::Member* hen = world.animals.member(id); !hen || hen->egg)
                return false;
        return true;
    };

    player.clickHud(UiAction::Resume);
    ASSERT_TRUE(player.until(hatched, 400));
    player.frames(2);
    EXPECT_EQ(world.animals.members.size(), 4u);
    for (int id : hens) {
        const std::string name = world.animals.member(id)->name;
        const auto told = std::find_if(currentHud->messages.begin(), currentHud->messages.end(),
                                       [&](const UiGameScreen::Message& m) { return m.targetId == id && m.kind == 1; });
        ASSERT_NE(told, currentHud->messages.end()) << name;
        EXPECT_EQ(told->text, name + " has hatched.");
    }
    for (const UiGameScreen::Message& m : currentHud->messages)
        EXPECT_EQ(m.text.find("baby"), std::string::npos) << m.text;
}

// A new zoo left before anything changed in it (no game time has passed: every frame takes no time) is left unasked;
// one that has run since it began asks, as a saved zoo that ran since its save does.
TEST_F(PlayedByHand, ANewZooLeftAsItBeganIsLeftUnasked) {
    {
        testkit::SteadyFrames still(0);
        player.clickMenu(kNewZoo);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        player.clickMenu(kPlay);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
        player.frames(5);
        ASSERT_EQ(zooSim.dayClock(), 0.0) << "no time passed";
        player.clickHud(kGameMenu);
        player.clickOptions(kOptionsMainMenu);
        EXPECT_FALSE(currentHud && currentHud->dialogOpen()) << "asked to save a zoo as it began";
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Menu && currentLayout; }));
    }
    testkit::SteadyFrames steady(50);
    newMeadow();
    player.frames(10);
    player.clickHud(kGameMenu);
    player.clickOptions(kOptionsMainMenu);
    EXPECT_TRUE(currentHud && currentHud->dialogOpen()) << "the zoo ran since it began";
}

// A Striped Ambler is too big for the hill's sloping tiles, and its refused adoption says so; a Dune Hen goes in.
TEST_F(PlayedByHand, AnAdoptionRefusedOnSteepGroundSaysWhy) {
    newMeadow();
    World& world = *gameWorld;
    player.clickHud(UiAction::Pause); // the animals stand where they are put
    const int pen = namedPen(6.0f, 6.0f);
    ASSERT_GE(pen, 0);
    int steepX = -1, steepY = -1;
    for (int y = 6; y < 9 && steepX < 0; ++y)
        for (int x = 6; x < 9 && steepX < 0; ++x)
            if (!world.map.isPlainTile(x, y)) {
                steepX = x;
                steepY = y;
            }
    ASSERT_GE(steepX, 0) << "the pen stands on the hill";

    player.choose(kAdopt, kAnimalsButton, "animals", "animals/ambler/ambler.ai");
    const double cash = zooSim.cash;
    player.clickAt(player.ground(float(steepX) + 0.5f, float(steepY) + 0.5f));
    EXPECT_TRUE(world.animals.members.empty());
    EXPECT_EQ(zooSim.cash, cash);
    EXPECT_EQ(currentHud->statusText, "The ground is too steep here for an animal this big: choose a flatter spot.");

    player.choose(kAdopt, kAnimalsButton, "animals", "animals/dunehen/dunehen.ai");
    player.clickAt(player.ground(float(steepX) + 0.5f, float(steepY) + 0.5f));
    ASSERT_EQ(world.animals.members.size(), 1u);
    EXPECT_EQ(world.animals.members[0].exhibit, pen);
    // Another on top of her: no room, something in the way.
    player.clickAt(player.ground(float(steepX) + 0.5f, float(steepY) + 0.5f));
    EXPECT_EQ(world.animals.members.size(), 1u);
    EXPECT_EQ(currentHud->statusText, "Something is in the way there.");
}

// A Gravel Path dragged in the bend mode from the road north to a new pen, over the hut's tile: what the preview
// shows free is laid, the hut's tile and the pen's are not, and the status bar says why. A click on the hut lays
// nothing and says so; a drag over free ground lays all of it without a word.
TEST_F(PlayedByHand, APathDragRefusedNearItsEndSaysWhy) {
    newMeadow();
    World& world = *gameWorld;
    player.clickHud(UiAction::Pause);
    world.centerOn(9.5f, 10.5f); // the ground north of the hut clear of the construction window
    player.frames(1);
    const int pen = namedPen(12.0f, 9.0f);
    ASSERT_GE(pen, 0);
    ASSERT_EQ(world.fences.exhibitAt(12, 11), pen);
    ASSERT_NE(world.index.blockAt(12, 13), 0) << "the hut stands on the line";

    player.choose(kConstruct, kPathsButton, "paths", "paths/gravel.ai");
    ASSERT_EQ(world.pathType, "gravel");
    ASSERT_EQ(world.pathShape, 0); // Mode: Bend
    const double cash = zooSim.cash;
    player.drag(player.ground(12.5f, 15.5f), player.ground(12.5f, 11.5f));
    std::string laid;
    for (int y = 15; y >= 11; --y)
        laid += world.pathNameAt(12, y) == "gravel" ? 'P' : '.';
    EXPECT_EQ(laid, "PP.P.") << "the road, the grass before the hut and after it";
    const ItemCatalog::Item* gravel = ItemCatalog::instance()->find("paths/gravel.ai");
    ASSERT_TRUE(gravel);
    EXPECT_DOUBLE_EQ(cash - zooSim.cash, 3.0 * gravel->cost);
    EXPECT_EQ(currentHud->statusText, "Something stands in the path's way: part of it was not built.");

    player.clickAt(player.ground(12.5f, 13.5f));
    EXPECT_TRUE(world.pathNameAt(12, 13).empty());
    EXPECT_EQ(currentHud->statusText, "Something stands in the path's way: nothing was built.");

    currentHud->statusText.clear();
    player.drag(player.ground(10.5f, 14.5f), player.ground(10.5f, 12.5f));
    for (int y = 12; y <= 14; ++y)
        EXPECT_EQ(world.pathNameAt(10, y), "gravel") << y;
    EXPECT_EQ(currentHud->statusText, "");
}

// A zoo left paused is followed by a new zoo and a scenario that run as they start, their buttons showing it.
TEST_F(PlayedByHand, AZooStartedAfterAPausedOneRuns) {
    testkit::SteadyFrames steady(50);
    newMeadow();
    player.clickHud(UiAction::Pause);
    ASSERT_TRUE(gameWorld->paused);
    ASSERT_NO_FATAL_FAILURE(player.leaveForTheStartScreen());

    newMeadow();
    expectRunning(player, "a new Meadow");

    player.clickHud(UiAction::Pause);
    ASSERT_TRUE(gameWorld->paused);
    ASSERT_NO_FATAL_FAILURE(player.leaveForTheStartScreen());
    ASSERT_NO_FATAL_FAILURE(startFirstScenario());
    // The welcome holds the game while it is read; its OK lets the scenario run.
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }));
    player.clickDialog(kPanelOk);
    ASSERT_TRUE(player.until([] { return !currentHud->dialogOpen(); }));
    expectRunning(player, "Lakeside");
}

// A new zoo and a scenario start at the time of day their maps give, the noon of a new world's clock when a map
// gives none, not at the hour the zoo before was left at.
TEST_F(PlayedByHand, AZooStartsAtItsOwnTimeOfDay) {
    testkit::SteadyFrames steady(250);
    FastForward fastForward;
    const auto startClock = [] { return gameWorld->reader.worldClock >= 0 ? gameWorld->reader.worldClock : 0.0; };
    newMeadow();
    const double meadowStart = startClock();
    EXPECT_NEAR(gameWorld->worldClock, meadowStart, 1.0);
    // Five hours on at five times the speed, as the player runs it.
    ASSERT_NO_FATAL_FAILURE(fiveTimes());
    ASSERT_TRUE(player.until([] { return gameWorld->worldClock >= 150.0; }, 400));
    ASSERT_NO_FATAL_FAILURE(player.leaveForTheStartScreen());

    newMeadow();
    EXPECT_NEAR(gameWorld->worldClock, meadowStart, 1.0) << "a new Meadow";
    player.frames(150); // on into the afternoon
    ASSERT_GT(gameWorld->worldClock, meadowStart + 30.0);
    ASSERT_NO_FATAL_FAILURE(player.leaveForTheStartScreen());
    ASSERT_NO_FATAL_FAILURE(startFirstScenario());
    EXPECT_NEAR(gameWorld->worldClock, startClock(), 1.0) << "Lakeside";
}

// Tutorial 1 picked and started from the scenario picker: its welcome box comes up within the goals' first look at
// the zoo, greets the player with the first step and names the Goals button, holds the game while it is read, and its
// OK leaves the first step's reminder and lets the game run.
TEST_F(PlayedByHand, TutorialOneGreetsThePlayer) {
    testkit::SteadyFrames steady(50);
    player.clickMenu(kScenarios);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    player.clickListRow(scenarioList, "Tutorial 1");
    player.clickMenu(kStartScenario);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_EQ(goals.scenarioFile(), "scenario/scn01a/scn01a.scn");
    ASSERT_TRUE(player.until([] { return currentHud->dialogOpen(); }, 60)) << "no box within three seconds";
    const std::string welcome = currentHud->dialogText();
    EXPECT_EQ(welcome.rfind("Welcome to Tutorial 1", 0), 0u) << welcome;
    EXPECT_NE(welcome.find("options button"), std::string::npos) << welcome;
    EXPECT_NE(welcome.find("The Goals button"), std::string::npos) << welcome;
    const double day = zooSim.dayClock();
    player.frames(5);
    EXPECT_TRUE(gameWorld->paused) << "the box holds the game";
    EXPECT_EQ(zooSim.dayClock(), day);
    player.clickDialog(kPanelOk);
    ASSERT_TRUE(player.until([] { return !currentHud->dialogOpen(); }));
    EXPECT_TRUE(currentHud->isPanelOpen(45400)) << "the first step's reminder";
    expectRunning(player, "Tutorial 1 after its welcome");
}

TEST_F(PlayedByHand, BackFromTheModsScreenIsTheStartScreen) {
    player.clickMenu(kModsScreen);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::ModsScreen; }));
    // The screen's Back button asks for the main menu.
    run.engine->loop().dispatch(UiAction::BackToMenu, false);
    player.frames(2);
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_FALSE(optionsWindow && optionsWindow->isOpen()) << "the options window stays closed";
}

} // namespace

} // namespace kx1
