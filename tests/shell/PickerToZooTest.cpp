// The program on the sample game from the start screen through a picker into a running zoo, with synthetic
// clicks only: the world is loaded, its clock advances and it is drawn behind the game screen.

#include "EngineRun.h"
#include "GameStartGuard.h"
#include "PlayerSession.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GameStart.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

// Runs frames until the condition holds; false when it did not within the count.
template <class F> bool framesUntil(testkit::EngineRun& run, F done, int count = 10) {
    for (int i = 0; i < count; ++i) {
        if (done())
            return true;
        if (!run.frame())
            return false;
    }
    return done();
}

TEST(PickerToZoo, AFreeformMapChosenByClicksRunsAndIsDrawn) {
    testkit::GameStartGuard guard;
    testkit::LogCapture log;
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(7110));
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(11513));
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_TRUE(gameWorld);
    EXPECT_TRUE(log.contains("Starting Freeform: "));
    EXPECT_GT(gameWorld->map.width, 0);
    const double day = gameWorld->gameDay;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(run.frame());
    EXPECT_GT(gameWorld->gameDay, day);
    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    testkit::EngineRun::saveArtifact(shot, "freeform-zoo.png");
    SDL_FreeSurface(shot);
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

// Escape with a goal message up closes the message, as it closes the topmost thing on the game screen, and
// nothing more: the zoo the message held runs again, and the game menu opens only once nothing is left open.
TEST(PickerToZoo, EscapeClosesAGoalMessageBeforeItOpensTheGameMenu) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.clickMenu(7111);
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Scenarios && scenarioList; }));
    player.clickMenu(50008);
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_TRUE(framesUntil(run, [] { return currentHud->dialogOpen(); }));
    const double day = gameWorld->gameDay;
    player.key(SDLK_ESCAPE);
    player.frames(2);
    EXPECT_FALSE(currentHud->dialogOpen());
    EXPECT_FALSE(currentHud->optionsOpen());
    player.frames(20);
    EXPECT_GT(gameWorld->gameDay, day);
    // The goal at hand the message leaves open is a window: the next Escape closes it, the one after that
    // opens the game menu.
    ASSERT_TRUE(currentHud->isPanelOpen(45400));
    player.key(SDLK_ESCAPE);
    player.frames(2);
    EXPECT_FALSE(currentHud->isPanelOpen(45400));
    EXPECT_FALSE(currentHud->optionsOpen());
    player.key(SDLK_ESCAPE);
    player.frames(2);
    EXPECT_TRUE(currentHud->optionsOpen());
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

TEST(PickerToZoo, AScenarioStartsWithItsCashFilterAndGoals) {
    testkit::GameStartGuard guard;
    testkit::LogCapture log;
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(7111));
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Scenarios && scenarioList; }));
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(run.click(50008));
    ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Game && currentHud; }));
    ASSERT_TRUE(gameWorld);
    EXPECT_TRUE(log.contains("Starting Scenario: "));
    EXPECT_EQ(currentGameName.rfind("scenario:scenario/sample/", 0), 0u) << currentGameName;
    EXPECT_GT(gameWorld->map.width, 0);
    EXPECT_EQ(goals.scenarioFile(), currentGameName.substr(9));
    EXPECT_FALSE(goals.loadFailed);
    EXPECT_EQ(currentHud->filterChoice(15), 0);
    EXPECT_TRUE(ItemCatalog::instance()->scenario);
    EXPECT_FALSE(currentHud->find(4107) && currentHud->find(4107)->isDisabled());
    EXPECT_DOUBLE_EQ(zooSim.cash, 75000); // the lakeside scenario sets no cash
    // A saved zoo's clock starts as a new game's.
    ASSERT_FALSE(zooSim.months.empty());
    EXPECT_EQ(zooSim.months.back().month, 0);
    EXPECT_EQ(zooSim.months.back().year, 1);
    // The welcome panel holds the zoo until its OK is pressed.
    testkit::PlayerSession player(run);
    ASSERT_TRUE(framesUntil(run, [] { return currentHud->dialogOpen(); }));
    const double day = gameWorld->gameDay;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(run.frame());
    EXPECT_EQ(gameWorld->gameDay, day);
    player.clickDialog(45212);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(run.frame());
    EXPECT_GT(gameWorld->gameDay, day);
    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    testkit::EngineRun::saveArtifact(shot, "scenario-zoo.png");
    SDL_FreeSurface(shot);

    // The goals' element callbacks on the running game screen.
    Goals::Hooks& hooks = goals.hooks();
    UiElement* button = currentHud->find(1003);
    ASSERT_TRUE(button);
    EXPECT_TRUE(hooks.lockElement(1003, true));
    EXPECT_TRUE(button->isDisabled());
    EXPECT_FALSE(hooks.lockElement(1003, true)); // already locked
    EXPECT_EQ(currentHud->lockedElements, std::set<int>{1003});
    EXPECT_TRUE(hooks.lockElement(1003, false));
    EXPECT_FALSE(button->isDisabled());
    EXPECT_FALSE(hooks.lockElement(987654, true)); // no such element
    hooks.hideElement(1003, true);
    EXPECT_FALSE(hooks.elementShown(1003));
    hooks.hideElement(1003, false);
    EXPECT_TRUE(hooks.elementShown(1003));
    // The close button of a window that was never drawn has no size yet: its press waits in the queue.
    ASSERT_TRUE(currentHud->find(32));
    queuedPanels.clear();
    hooks.queueAction(32);
    EXPECT_EQ(queuedPanels, std::vector<int>{32});
    queuedPanels.clear();
    // A drawn button is pressed at once: the adoption window opens.
    hooks.queueAction(1003);
    EXPECT_TRUE(queuedPanels.empty());
    ASSERT_TRUE(run.frame());
    EXPECT_TRUE(currentHud->isPanelOpen(3));

    // The expansion rules of a scenario on the game screen.
    ResourceManager& rm = run.engine->resources();
    const struct {
        const char* text;
        int filter;
        std::set<int> locked;
    } rules[] = {
        {"[desc]\nname=16003\nexpansion=2\n", 1, {2, 3}},
        {"[desc]\nexpansion=2\nexpansionLocked=1\n", 2, {3}},
        {"[desc]\nexpansion=3\nexpansionLocked=1\ndefaultExpansion=7\n", 0, {2}},
        {"[desc]\nexpansion=2\n", 5, {}},
    };
    for (const auto& r : rules) {
        const std::string text = r.text;
        rm.setTextHook("scenario/rules.scn", [text](ResourceManager*) { return text; });
        currentHud->setFilter(15, 5);
        currentHud->lockedFilterChoices = {1};
        applyExpansionSettings(&rm, "scenario/rules.scn");
        EXPECT_EQ(currentHud->filterChoice(15), r.filter) << r.text;
        EXPECT_EQ(currentHud->lockedFilterChoices, r.locked) << r.text;
    }
    // The admission price is held to the economy's range.
    UiGameScreen::ScenarioPage page = currentHud->scenarioPage();
    page.admission = 1e9;
    currentHud->setScenarioPage(page);
    applyExpansionSettings(&rm, "scenario/missing.scn");
    EXPECT_FLOAT_EQ(float(currentHud->scenarioPage().admission), economy.cMaxAdultAdmissionPrice);
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
