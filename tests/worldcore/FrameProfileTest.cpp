#include "worldcore/FrameProfile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace kx1 {
namespace {

using testkit::LogCapture;

// The profile's state with a clock of microsecond ticks that the test moves.
class FrameProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        frameProfileState().reset();
        frameProfileState().now = [this] { return ticks; };
        frameProfileState().frequency = 1000000;
    }
    void TearDown() override { frameProfileState().reset(); }
    // One frame of `ms` milliseconds, with a mark halfway through.
    void frame(double ms) {
        beginFrameProfile();
        ticks += uint64_t(ms * 500);
        profileMark("simulation");
        ticks += uint64_t(ms * 1000) - uint64_t(ms * 500);
        frameProfileReport();
    }
    uint64_t ticks = 1000;
};

TEST_F(FrameProfileTest, SummaryOfARecording) {
    LogCapture log;
    startFrameProfile();
    EXPECT_TRUE(log.contains("[FrameProfile] recording 240 visible frames"));
    // Frames of 1..240 ms: sorted, median (t[119] + t[120]) / 2, p95 t[228], p99 t[237].
    for (int i = 240; i >= 1; --i)
        frame(i);
    EXPECT_FALSE(frameProfileState().recording);
    EXPECT_TRUE(log.contains("[FrameProfile] frames=240 mean=120.500ms median=120.500ms p95=229.000ms "
                             "p99=238.000ms observed=8.3fps"));
    EXPECT_TRUE(log.contains("[FrameProfile] max=240.000ms over33ms=207 over50ms=190 cameraSamples=0 "
                             "movedFrames=0 cameraTravel=0.0px pausedFrames=0"));
    EXPECT_TRUE(log.contains("[FrameProfile] simulation mean=60.250ms"));
    // Slow lines: only the first eight of a 240-frame recording.
    EXPECT_EQ(log.count("[FrameProfile] slow="), 8u);
    EXPECT_TRUE(log.contains("[FrameProfile] slow=240ms simulation=120ms"));
    // After the recording nothing is added.
    size_t lines = log.lines().size();
    frame(50);
    { ProfileScope scope("late"); }
    EXPECT_EQ(log.lines().size(), lines);
    EXPECT_FALSE(frameProfileState().runTotals.count("late"));
}

TEST_F(FrameProfileTest, ASlowFrameIsMoreThanTheThreshold) {
    LogCapture log;
    startFrameProfile();
    beginFrameProfile();
    ticks += 33333; // exactly 33.333 ms
    frameProfileReport();
    beginFrameProfile();
    ticks += 33334;
    frameProfileReport();
    EXPECT_EQ(log.count("[FrameProfile] slow="), 1u);
    EXPECT_TRUE(log.contains("[FrameProfile] slow=33.334ms"));
}

TEST_F(FrameProfileTest, FrameLimitFromTheEnvironment) {
    struct Case {
        std::optional<std::string> value;
        size_t frames;
    };
    for (const Case& c : {Case{std::nullopt, 240}, {"100", 240}, {"1000", 1000}, {"junk", 240}}) {
        frameProfileState().reset();
        frameProfileState().now = [this] { return ticks; };
        frameProfileState().frequency = 1000000;
        testkit::ScopedEnv env("KX_FRAME_PROFILE_FRAMES", c.value);
        LogCapture log;
        startFrameProfile();
        size_t n = 0;
        while (frameProfileState().recording && n < 5000) {
            frame(40); // every frame slow
            ++n;
        }
        EXPECT_EQ(n, c.frames) << c.value.value_or("unset");
        // Above 240 frames, up to the frame limit of slow lines.
        EXPECT_EQ(log.count("[FrameProfile] slow="), c.frames > 240 ? c.frames : 8u);
    }
}

TEST_F(FrameProfileTest, ScopesCameraSamplesAndFramesWithoutABeginning) {
    // Nothing is recorded before a recording, nor before the first frame of one.
    profileAdd("early", 5);
    startFrameProfile();
    profileMark("clear");
    profileCameraSample(1, 1, false);
    EXPECT_TRUE(frameProfileState().runTotals.empty());
    EXPECT_EQ(frameProfileState().cameraSamples, 0);

    beginFrameProfile();
    {
        ProfileScope scope("terrain");
        ticks += 2500;
    }
    profileAdd("terrain", 0.5);
    EXPECT_DOUBLE_EQ(frameProfileState().frameTotals["terrain"], 3.0);
    // The first sample never counts as a move.
    profileCameraSample(100, 100, true);
    profileCameraSample(103, 104, false);
    profileCameraSample(103, 104, true);
    EXPECT_EQ(frameProfileState().cameraSamples, 3);
    EXPECT_EQ(frameProfileState().movedFrames, 1);
    EXPECT_DOUBLE_EQ(frameProfileState().cameraTravel, 5.0);
    EXPECT_EQ(frameProfileState().pausedFrames, 2);
    // A new frame starts its totals afresh; the run totals go on.
    beginFrameProfile();
    profileAdd("terrain", 1);
    EXPECT_DOUBLE_EQ(frameProfileState().frameTotals["terrain"], 1.0);
    EXPECT_DOUBLE_EQ(frameProfileState().runTotals["terrain"], 4.0);
}

} // namespace
} // namespace kx1
