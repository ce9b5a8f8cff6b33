// The program on the sample game from the start screen through a picker into a running zoo, with synthetic
// clicks only: the world is loaded, its clock advances and it is drawn behind the game screen.

#include "EngineRun.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace kx1
