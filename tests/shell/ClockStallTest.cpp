// A frame loop that stalls (a loaded machine, a debugger, a suspended process) does not play the lost time
// back: the zoo's calendar moves on by no more than the game clock's caps allow.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "shell/ShellState.h"
#include "ui/GameClock.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace testkit::buttons;

// The frame loop's clock, moved on by hand.
class HandClock {
public:
    HandClock() : now(SDL_GetTicks()) {
        FrameLoop::clock = [this] { return now; };
    }
    ~HandClock() { FrameLoop::clock = nullptr; }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    uint32_t now;
};

double zooSeconds() {
    return zooSim.dayClock() * ZooSim::dayUnits;
}

TEST(ClockStall, ATenSecondStallAtNormalSpeedMovesTheZooByAtMostTheCap) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    HandClock clock;
    auto frame = [&](uint32_t ms) {
        clock.now += ms;
        ASSERT_TRUE(run.frame());
    };
    ASSERT_TRUE(run.start());
    frame(16);
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    player.clickMenu(kPlay);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    for (int i = 0; i < 5; ++i)
        frame(16);
    ASSERT_FALSE(gameWorld->paused);
    ASSERT_EQ(simSpeed, 1.0f);

    // Ordinary frames run the zoo at the speed of real time.
    double before = zooSeconds();
    for (int i = 0; i < 10; ++i)
        frame(100);
    EXPECT_NEAR(zooSeconds() - before, 1.0, 0.01);

    // One frame that took ten seconds: the zoo moves on by at most the 2 s backlog cap (the frame cap is
    // 0.25 s), and the rest is counted as dropped.
    before = zooSeconds();
    const double dropped = gameClock.overflow;
    frame(10000);
    const double moved = zooSeconds() - before;
    EXPECT_GT(moved, 0.0);
    EXPECT_LE(moved, 2.0);
    EXPECT_GT(gameClock.overflow - dropped, 7.0);

    // The frames after it run at the speed of real time again.
    before = zooSeconds();
    for (int i = 0; i < 10; ++i)
        frame(100);
    EXPECT_NEAR(zooSeconds() - before, 1.0, 0.01);
}

} // namespace

} // namespace kx1
