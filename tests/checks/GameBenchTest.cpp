// The game benchmark's arithmetic: the frame statistics of a recorded phase, their status line and the zoo
// bench's walking step.

#include "checks/GameBench.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kx1 {

namespace {

TEST(GameBenchStats, OneFrameMakesEveryStatisticItsValue) {
    const GameBench::FrameStats s = GameBench::frameStats({20.0});
    EXPECT_EQ(s.n, 1u);
    for (double v : {s.median, s.mean, s.p95, s.p99, s.max})
        EXPECT_DOUBLE_EQ(v, 20.0);
    EXPECT_DOUBLE_EQ(s.fps, 50.0);
    EXPECT_EQ(s.slow, 0u);
}

TEST(GameBenchStats, SlowFramesAreThoseAboveThirtyThreePointThreeThreeThree) {
    struct Case {
        double ms;
        std::size_t slow;
    } cases[] = {{33.333, 0}, {33.334, 1}, {16.0, 0}, {100.0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameBench::frameStats({c.ms}).slow, c.slow) << c.ms;
}

TEST(GameBenchStats, PercentilesAreTakenBySortedIndex) {
    // 1..200 given in reverse: index 100 is the median, 190 the 95th and 198 the 99th percentile.
    std::vector<double> times(200);
    std::iota(times.rbegin(), times.rend(), 1.0);
    const GameBench::FrameStats s = GameBench::frameStats(times);
    EXPECT_DOUBLE_EQ(s.median, 101.0);
    EXPECT_DOUBLE_EQ(s.p95, 191.0);
    EXPECT_DOUBLE_EQ(s.p99, 199.0);
    EXPECT_DOUBLE_EQ(s.max, 200.0);
    EXPECT_DOUBLE_EQ(s.mean, 100.5);
    EXPECT_EQ(s.slow, 200u - 33u);
    // Ten frames: index 9 for both, the last; below 100 frames the 99th percentile is the largest.
    std::vector<double> ten(10);
    std::iota(ten.begin(), ten.end(), 1.0);
    const GameBench::FrameStats s10 = GameBench::frameStats(ten);
    EXPECT_DOUBLE_EQ(s10.median, 6.0);
    EXPECT_DOUBLE_EQ(s10.p95, 10.0);
    EXPECT_DOUBLE_EQ(s10.p99, 10.0);
    EXPECT_EQ(GameBench::frameStats({}).n, 0u);
}

TEST(GameBenchStats, TheStatusLineHasItsFixedColumns) {
    EXPECT_EQ(GameBench::statsLine("day-still", GameBench::frameStats({10.0, 40.0})),
              "day-still    frames     2  fps   40.0  median  40.00 ms  mean  25.00  p95  40.00  p99  40.00  max   40.0"
              "  >33ms 1\n");
}

TEST(GameBenchZoo, TheWalkingStepFollowsTheZoom) {
    struct Case {
        float zoom;
        int step;
    } cases[] = {{2.0f, 5}, {0.5f, 20}, {1.0f, 10}, {0.75f, 13}, {4.0f, 3}, {40.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameBench::walkStep(c.zoom), c.step) << c.zoom;
    // The phases add up to 78 seconds before the captures.
    double seconds = 0;
    for (const GameBench::Phase& p : GameBench::zooPhases())
        seconds += p.seconds;
    EXPECT_DOUBLE_EQ(seconds, 78.0);
}

} // namespace

} // namespace kx1
