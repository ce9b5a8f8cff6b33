// A keeper assigned to a pen looks after its animal: a player builds a pen on the Meadow, adopts a Dune Hen
// into it, hires a keeper and assigns him to the pen; the keeper's window shows a keeper's pages, he sets off
// for the pen, and over three months the hen eats the food he puts down and stays in her pen.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "ui/UiListBox.h"
#include "worldcore/Piles.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

using namespace testkit::buttons;

constexpr int kDutiesTab = 3565, kDutyList = 3587;
constexpr int kNowText = 3505, kWorkPage = 17101;

bool shown(int id) {
    UiElement* e = currentHud ? currentHud->find(id) : nullptr;
    return e && !e->hidden && e->bounds().w > 0;
}

TEST(KeeperCare, AnAssignedKeeperFeedsTheHen) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    testkit::SteadyFrames steady(50);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    World& world = *gameWorld;
    player.frames(2);

    // A pen of the sample fence round the 3 x 3 tiles from (19, 10), drawn as a rectangle and named.
    player.choose(kConstruct, kFenceButton, "fence", "fences/samplefence/samplefence.ai");
    player.key(SDLK_TAB, KMOD_LSHIFT);
    player.frames(1);
    SDL_SetModState(KMOD_NONE);
    player.drag(player.ground(19.0f, 10.0f), player.ground(22.0f, 13.0f));
    ASSERT_TRUE(currentHud->dialogOpen());
    player.key(SDLK_RETURN);
    player.frames(2);
    const int pen = world.fences.exhibitAt(20, 11);
    ASSERT_GE(pen, 0);
    ASSERT_TRUE(world.fences.exhibit(pen)->enclosed);

    // A Dune Hen adopted into it.
    player.choose(kAdopt, kAnimalsButton, "animals", "animals/dunehen/dunehen.ai");
    player.clickAt(player.ground(20.5f, 11.5f));
    ASSERT_EQ(world.animals.members.size(), 1u);
    const int hen = world.animals.members[0].id;
    player.clickHud(32); // the adoption window's X

    // A keeper hired onto the road beside the pen, then Staff, Exhibits, Assign and a click in the pen.
    player.choose(kHire, 0, "staff", "staff/keeper.ai");
    player.clickAt(player.ground(20.5f, 14.5f));
    ASSERT_EQ(world.staff.members.size(), 1u);
    const int keeper = world.staff.members[0].id;
    player.clickHud(102); // the hire window's X
    currentHud->showStaffHook(keeper);
    player.frames(2);
    ASSERT_TRUE(currentHud->isPanelOpen(kStaffWindow));
    // A keeper's window has no maintenance chores: no Duties tab, no duty list.
    EXPECT_TRUE(shown(kExhibitsTab));
    EXPECT_FALSE(shown(kDutiesTab));
    auto* workPage = dynamic_cast<UiLayout*>(currentHud->find(kWorkPage));
    ASSERT_TRUE(workPage);
    EXPECT_FALSE(workPage->findElement(kDutyList)) << "the Work page lists no chores";
    player.clickHud(kExhibitsTab);
    player.clickHud(kAssign);
    player.clickAt(player.ground(21.5f, 12.5f));
    const Staff::Member* k = world.staff.member(keeper);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->exhibits, std::vector<int32_t>{pen});
    // Within a few frames he sets off for the pen, and his window says so.
    ASSERT_TRUE(player.until([&] { return k->task == Staff::Visit && k->visitExhibit == pen; }, 120));
    player.frames(2);
    auto* now = dynamic_cast<UiText*>(currentHud->find(kNowText));
    ASSERT_TRUE(now);
    EXPECT_NE(now->text, "Looking for work");

    // Three game months, stepped as the clock steps a zoo at 1x at two frames a second. The admission price is
    // the highest the zoo status allows, so that no guests come: they cost time and play no part here. The egg
    // hatches, the hungry hen eats the food her keeper puts down, sleeps when she is tired, and stays in her pen
    // all along: in the world, counted once and in her exhibit.
    UiGameScreen::ScenarioPage page = currentHud->scenarioPage();
    page.admission = 100;
    currentHud->setScenarioPage(page);
    const size_t monthsAtStart = zooSim.months.size();
    size_t month = monthsAtStart;
    bool ate = false, ateThisMonth = false;
    for (int i = 0; zooSim.months.size() < monthsAtStart + 3; ++i) {
        ASSERT_LT(i, 30000) << "three months did not pass";
        const float before = world.animals.member(hen) ? world.animals.member(hen)->hunger : 0.0f;
        simulationStep(0.5f, 0.5f);
        ASSERT_EQ(world.animals.members.size(), 1u) << "the hen is counted once";
        const Animals::Member* a = world.animals.member(hen);
        ASSERT_TRUE(a) << "the hen is in the world";
        ASSERT_EQ(a->exhibit, pen) << "the hen left her pen at step " << i;
        ASSERT_FALSE(a->escaped || a->crated);
        ateThisMonth = ateThisMonth || (!a->egg && a->hunger < before);
        if (zooSim.months.size() != month) {
            // Every month after the one she hatched in she is fed again.
            if (month > monthsAtStart) {
                EXPECT_TRUE(ateThisMonth) << "the hen ate in month " << month - monthsAtStart + 1;
            }
            ate = ate || ateThisMonth;
            ateThisMonth = false;
            month = zooSim.months.size();
        }
    }
    EXPECT_TRUE(ate) << "the hen ate";
    const Animals::Member* a = world.animals.member(hen);
    EXPECT_GT(a->health, 0.0f) << "the hen is alive";
    EXPECT_GT(a->lastWake, 0.0) << "the hen slept and woke refreshed";
    EXPECT_GT(world.fences.exhibit(pen)->totalExpense, 0.0) << "the keeper bought her food";
    float eaten = 0;
    for (const Piles::Pile& p : world.piles.piles)
        if (p.kind == Piles::Food && p.exhibit == pen)
            eaten += p.initialAmount - p.amount;
    EXPECT_GT(eaten, 0.0f) << "food the keeper put down was eaten";
    // A runaway that a keeper crates is drawn in its crate.
    EXPECT_TRUE(world.animals.crateArtDefault);
}

} // namespace

} // namespace kx1
