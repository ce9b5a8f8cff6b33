// The game benchmark's arithmetic: the frame statistics of a recorded phase, their status line and the zoo
// bench's walking step; and the end of a measured run whose game clock stood still.

#include "checks/timing/GameBench.h"

#include "TestFiles.h"
#include "world/World.h"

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

// The measured run ends at its minimum: a clock that did not move fails the first check, the run is marked
// failed (the program then ends with 1), and the bench goes on to its captures with the world paused.
TEST(GameBenchRunEnd, AStillGameClockFailsSimulationAdvances) {
    testkit::TempDir dir;
    World world(nullptr);
    GameBench bench;
    bench.outputFolder = dir.path().string();
    bench.framesFile.open(dir / "frames.csv");
    bench.statusFile.open(dir / "status.txt");
    bench.checksFile.open(dir / "checks.txt");
    bench.state = 1;
    bench.minimumSeconds = 0;
    bench.measureStart = bench.lastFrame = SDL_GetPerformanceCounter();
    bench.gameSecondsAtStart = world.worldClock;
    EXPECT_FALSE(bench.update(world, 0.0, 0.0));
    bench.checksFile.close();
    EXPECT_EQ(testkit::readFile(dir / "checks.txt"), "FAIL simulation advances\nPASS minimum wall-clock duration\n");
    EXPECT_TRUE(bench.failed);
    EXPECT_EQ(bench.state, 2);
    EXPECT_TRUE(world.paused);
}

} // namespace

} // namespace kx1
