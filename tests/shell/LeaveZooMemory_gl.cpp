// The zoo drawn with the OpenGL renderer (Mesa under Xvfb, whose textures live in the process's heap), day and
// night on and the view zoomed out and in, then left for the start screen: the memory its drawing took is
// given back there.

#include "DisplayLibraries.h"
#include "EngineRun.h"
#include "GameStartGuard.h"
#include "HeapInUse.h"
#include "PlayerSession.h"
#include "foundation/Extras.h"
#include "render/Display.h"
#include "shell/InGame.h"
#include "ui/Input.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

TEST(LeaveZooMemoryGl, LeavingTheZooGivesBackWhatDrawingItTook) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testkit::keepDisplayLibrariesLoaded();
    testkit::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    testkit::ScopedEnv renderer("KX_RENDERER", std::nullopt);
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    const bool savedDayNight = ExtraFlags::daynight;
    struct PutBack {
        bool dayNight;
        ~PutBack() { ExtraFlags::daynight = dayNight; }
    } putBack{savedDayNight};
    ASSERT_TRUE(run.start());
    ASSERT_STREQ(Display::rendererName(), "opengl");
    ExtraFlags::daynight = true;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run.frame());
    const size_t onStartScreen = testkit::heapInUse();

    player.clickMenu(7110);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker; }));
    player.clickMenu(11513);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud && gameWorld; }));
    // Night falls while the view zooms out step by step and back in: each zoom draws through layers of its
    // own size.
    double hour = 18;
    for (int step : {-1, -1, -1, 1, 1, 1, 1, -1}) {
        gameWorld->stepZoom(step);
        for (int i = 0; i < 2; ++i) {
            hour += 0.5;
            gameWorld->lightingHour() = hour;
            ASSERT_TRUE(run.frame());
        }
    }
    const size_t inZoo = testkit::heapInUse();
    ASSERT_GT(inZoo, onStartScreen);

    run.engine->loop().dispatch(UiAction::ExitToMenu, true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run.frame());
    ASSERT_EQ(screenState, ScreenState::Menu);
    const size_t left = testkit::heapInUse();
    SDL_Log("[Memory] heap on the start screen %zu KB, in the zoo %zu KB, after leaving it %zu KB",
            onStartScreen / 1024, inZoo / 1024, left / 1024);
    // The zoo itself stays loaded; its textures and drawing layers, the bulk of what it took, are gone.
    EXPECT_LT(left, onStartScreen + (inZoo - onStartScreen) / 2);

    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
