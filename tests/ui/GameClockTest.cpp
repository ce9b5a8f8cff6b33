#include "ui/GameClock.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

struct Call {
    float dt, realDt;
};

// Runs one call of the clock from the given state and records every step it makes.
struct ClockRun {
    GameClock clock;
    std::vector<Call> calls;
    GameClock::Result result;

    ClockRun(float startSpeed, double startPending, double realDt, float speed, bool paused, int refuseAt = -1) {
        clock.speed = startSpeed;
        clock.accumulator = startPending;
        // Counted steps only: a busy machine must not cut the call at the wall-clock budget.
        clock.stepBudget = 1e9;
        result = clock.advance(realDt, speed, paused, [&](float dt, float real) {
            calls.push_back({dt, real});
            return static_cast<int>(calls.size()) != refuseAt;
        });
    }
};

constexpr float step = 1.0f / 60.0f;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Case {
    const char* what;
    float startSpeed;
    double startPending;
    double realDt;
    float speed;
    bool paused;
    // Expected: the number of steps, the first step, every later step, and the clock afterwards.
    int calls;
    Call first, later;
    double pending, overflow;
    float speedAfter;
    int steps;
    bool backlog;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class GameClockCases : public ::testing::TestWithParam<Case> {};

TEST_P(GameClockCases, StepsAndState) {
    const Case& c = GetParam();
    ClockRun run(c.startSpeed, c.startPending, c.realDt, c.speed, c.paused);
    ASSERT_EQ(static_cast<int>(run.calls.size()), c.calls);
    EXPECT_FLOAT_EQ(run.calls[0].dt, c.first.dt);
    EXPECT_FLOAT_EQ(run.calls[0].realDt, c.first.realDt);
    for (size_t i = 1; i < run.calls.size(); ++i) {
        EXPECT_FLOAT_EQ(run.calls[i].dt, c.later.dt) << "step " << i;
        EXPECT_FLOAT_EQ(run.calls[i].realDt, c.later.realDt) << "step " << i;
    }
    EXPECT_NEAR(run.clock.accumulator, c.pending, 1e-9);
    EXPECT_NEAR(run.clock.overflow, c.overflow, 1e-9);
    EXPECT_FLOAT_EQ(run.clock.speed, c.speedAfter);
    EXPECT_EQ(run.result.steps, c.steps);
    EXPECT_EQ(run.result.backlog, c.backlog);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, GameClockCases, ::testing::Values(
    // At speed 1 and below: one step of speed times the real time, capped at 0.25 s; nothing stays pending and
    // a stall's rest is dropped.
    Case{"speed 1 after a stall",          1, 0,    2.0,  1,    false, 1,  {0.25f, 0.25f}, {},       0, 1.75, 1, 1, false},
    Case{"speed 1, ten-second stall",      1, 0,    10.0, 1,    false, 1,  {0.25f, 0.25f}, {},       0, 9.75, 1, 1, false},
    Case{"speed 0.5 empties pending",      0.5f, 0.3, 0.1, 0.5f, false, 1,  {0.05f, 0.1f}, {},        0, 0, 0.5f, 1, false},
    // Above 1: the frame is capped at 0.25 s, fixed steps of 1/60 s, the real time on the first only.
    Case{"speed 2, one second",            2, 0,    1.0,  2,    false, 30, {step, 0.25f}, {step, 0}, 0, 1.5, 2, 30, false},
    Case{"speed 20 hits both caps",        20, 0,   0.25, 20,   false, 64, {step, 0.25f}, {step, 0}, 2 - 64 / 60.0, 3, 20, 64, true},
    Case{"less than a step due",           2, 0,    0.005, 2,   false, 1,  {0, 0.005f},   {},        0.01, 0, 2, 0, false},
    Case{"same speed keeps pending",       3, 0.01, 0.005, 3,   false, 1,  {step, 0.005f}, {},       0.025 - 1 / 60.0, 0, 3, 1, false},
    Case{"speed change discards pending",  2, 0.01, 0.005, 3,   false, 1,  {0, 0.005f},   {},        0.015, 0, 3, 0, false},
    // Speeds outside the range are clamped; a speed that is not a number runs as 1.
    Case{"speed 25 runs as 20",            1, 0,    0.05, 25,   false, 60, {step, 0.05f}, {step, 0}, 0, 0, 20, 60, false},
    Case{"speed 0.05 runs as 0.1",         1, 0,    0.2,  0.05f, false, 1, {0.02f, 0.2f}, {},        0, 0, 0.1f, 1, false},
    Case{"NaN speed runs as 1",            2, 0.5,  0.1,  std::numeric_limits<float>::quiet_NaN(),
                                                                false, 1,  {0.1f, 0.1f},  {},        0, 0, 1,    1, false},
    // Paused: one step of no game time, real time capped; pending time is dropped.
    Case{"paused",                         2, 1.0,  0.4,  2,    true,  1,  {0, 0.25f},    {},        0, 0, 2,    0, false},
    // Bad real times count as 0 and never reach the overflow.
    Case{"NaN real time",                  1, 0,    nan,  1,    false, 1,  {0, 0},        {},        0, 0, 1,    0, false},
    Case{"negative real time",             1, 0,    -1,   1,    false, 1,  {0, 0},        {},        0, 0, 1,    0, false},
    Case{"infinite real time, fast",       2, 0,    inf,  2,    false, 1,  {0, 0},        {},        0, 0, 2,    0, false}),
    testkit::CaseName());
// clang-format on

TEST(GameClockSteps, AStepThatPausesTheWorldEndsTheCall) {
    ClockRun run(2, 0, 0.25, 2, false, 3);
    EXPECT_EQ(run.calls.size(), 3u);
    EXPECT_EQ(run.clock.accumulator, 0);
    EXPECT_EQ(run.result.steps, 3);
}

TEST(GameClockSteps, WallClockBudgetLeavesTheRestPending) {
    GameClock clock;
    int calls = 0;
    clock.advance(0.25, 20, false, [&](float, float) {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return true;
    });
    // 8 ms of 3 ms steps: the step that crosses the budget is completed, then the loop stops.
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 3);
    EXPECT_NEAR(clock.accumulator, 2.0 - calls / 60.0, 1e-9);
    EXPECT_NEAR(clock.overflow, 3.0, 1e-9);
}

TEST(GameClockSteps, OverflowGrowsUntilAScreenChange) {
    GameClock clock;
    auto accept = [](float, float) { return true; };
    clock.advance(1.0, 2, false, accept);
    clock.advance(1.0, 2, false, accept);
    EXPECT_NEAR(clock.overflow, 3.0, 1e-9);
    clock.reset();
    EXPECT_EQ(clock.accumulator, 0);
    EXPECT_EQ(clock.overflow, 0);
    EXPECT_EQ(clock.speed, 1.0f);
}

} // namespace

} // namespace kx1
