/*
 * Runs the whole program on the sample game and checks the game screen in it. One test hands the
 * run to the shared walk through the adoption window, which also shuts the engine down; the other
 * builds the HUD three times over the same world and reads the speed, clock, cash and unlock level
 * that each build leaves in the global state.
 */
#include "GameScreenRun.h"

#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "ui/GameClock.h"
#include "zoo/ZooSim.h"

namespace kx1 {

namespace {

TEST(GameScreenRun, TheHudOverTheWorldOpensAWindow) {
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    testkit::playTheGameScreen(run, "game-screen.png");
}

TEST(GameScreenRun, ANewGameStartsAtSpeedOneWithItsUnlockLevel) {
    // These switches are global and outlive the engine, so the test puts them back itself.
    bool savedFast = ExtraFlags::fastforward, savedUnlocked = ExtraFlags::allunlocked;
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    ExtraFlags::fastforward = true;
    const struct {
        bool allUnlocked;
        const char* game;
        int level;
    } cases[] = {{false, "freeform.zoo", 0}, {false, "scenario:tutorial.scn", 1000}, {true, "freeform.zoo", 1000}};
    for (const auto& c : cases) {
        ExtraFlags::allunlocked = c.allUnlocked;
        currentGameName = c.game;
        // Deliberately stale values: the checks below hold only if creating the HUD resets both.
        simSpeed = 5.0f;
        gameClock.accumulator = 3;
        createHud(&run.engine->resources(), gameWorld, 20000);
        EXPECT_EQ(simSpeed, 1.0f);
        EXPECT_EQ(gameClock.accumulator, 0);
        EXPECT_EQ(currentHud->hudSpeed, 1);
        EXPECT_EQ(ItemCatalog::instance()->unlockLevel, c.level) << c.game;
        EXPECT_DOUBLE_EQ(zooSim.cash, 20000);
        // The speed hook takes 1, 2 and 5 only.
        currentHud->onSpeedChange(3);
        // The refused 3 leaves the speed at 1, while 5 is taken.
        EXPECT_EQ(simSpeed, 1.0f);
        currentHud->onSpeedChange(5);
        EXPECT_EQ(simSpeed, 5.0f);
    }
    destroyHud();
    currentGameName.clear();
    ExtraFlags::fastforward = savedFast;
    ExtraFlags::allunlocked = savedUnlocked;
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
