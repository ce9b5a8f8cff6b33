// The speed checks' pieces without the program: the clock probes against the shared game clock, the display
// frame's step count, and the comparison frame's read-back that refuses an output of another size.

#include "checks/timing/SpeedChecks.h"

#include "TestFiles.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

namespace kx1 {

namespace {

// The report is compared as a whole, so a probe added, dropped, reworded or moved in
// runClockProbes fails here until this list is changed to match.
TEST(SpeedClockProbes, EveryProbeOfTheSharedClockPasses) {
    testkit::TempDir dir;
    SpeedRecorder rec;
    rec.report.open((dir / "speed-checks.txt").string());
    runClockProbes(rec);
    // Closing flushes the buffered lines; read back earlier, the file could still lack some of
    // them.
    rec.report.close();
    EXPECT_EQ(rec.failed, 0);
    EXPECT_EQ(testkit::splitLines(testkit::readFile(dir / "speed-checks.txt")),
              (std::vector<std::string>{
                  "PASS production timing reaches requested 1x",
                  "PASS camera receives real time once per frame at 1x",
                  "PASS production timing reaches requested 2x",
                  "PASS camera receives real time once per frame at 2x",
                  "PASS production acceleration never enlarges movement delta",
                  "PASS production timing reaches requested 5x",
                  "PASS camera receives real time once per frame at 5x",
                  "PASS production acceleration never enlarges movement delta",
                  "PASS normal 1x retains the original single variable update",
                  "PASS stalls have bounded catch-up and report lost time",
                  "PASS pause clears fast-forward backlog",
                  "PASS resume has no stored-time burst",
                  "PASS a modal appearing within a tick stops catch-up",
                  "PASS simulation CPU budget protects input and rendering",
                  "PASS switching to 1x drops pending accelerated work",
              }));
}

TEST(SpeedSoakFrames, StepsPerDisplayFrameAddUpToTheSpeed) {
    EXPECT_EQ(stepsForFrame(0, 1, 60), 1);
    EXPECT_EQ(stepsForFrame(7, 1, 30), 2);
    EXPECT_EQ(stepsForFrame(3, 1, 15), 4);
    EXPECT_EQ(stepsForFrame(0, 5, 60), 5);
    // At 45 Hz the steps of a frame vary, but a second of frames holds 60 x the speed.
    for (int speed : {1, 2, 5}) {
        // By the formula in the large-frame check below, speed 1 at 45 Hz gives 1, 1 and 2 steps
        // for frames 0 to 2 and then repeats. Each frame takes the difference of two rounded-down
        // running totals, so the rounding cancels over a second and the sum is 60.
        int sum = 0;
        for (int f = 0; f < 45; ++f)
            sum += stepsForFrame(f, speed, 45);
        EXPECT_EQ(sum, 60 * speed) << speed;
    }
    // The products reach 300,000,000,000, which 32 bits cannot hold, hence the 64-bit arithmetic.
    // The exact rate is 300 / 7, about 42.86 steps a frame, and this frame gets 43.
    EXPECT_EQ(stepsForFrame(1000000000, 5, 7), static_cast<int>(5LL * 1000000001 * 60 / 7 - 5LL * 1000000000 * 60 / 7));
    EXPECT_EQ(leadingInt("12abc"), 12);
    EXPECT_EQ(leadingInt("abc"), 0);
}

// Owns a surface and the software renderer that draws into it. The member order matters: surface
// is initialised first because the renderer is created from it.
struct SoftwareOutput {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SoftwareOutput(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(RenderScale::createSoftwareRenderer(surface)) {}
    ~SoftwareOutput() {
        // The renderer goes first, since it still refers to the surface.
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(SpeedComparisonFrame, AnOutputOfTheFrameSizeIsReadInByteOrder) {
    SoftwareOutput out(kFrameWidth, kFrameHeight);
    ASSERT_NE(out.renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(out.renderer, 10, 20, 30, 255);
    SDL_RenderClear(out.renderer);
    std::vector<uint8_t> frame;
    ASSERT_TRUE(readComparisonFrame(out.renderer, frame));
    // 1280 x 720 pixels of 4 bytes each.
    ASSERT_EQ(frame.size(), 3686400u);
    // The last pixel comes back as red, green, blue, alpha although the surface packs its pixels
    // as ARGB8888, so the order does not depend on the output's own format.
    EXPECT_EQ((std::vector<uint8_t>(frame.end() - 4, frame.end())), (std::vector<uint8_t>{10, 20, 30, 255}));
}

TEST(SpeedComparisonFrame, AScaledOutputIsRefusedWithoutWritingPastTheFrame) {
    // A display scale of 1.25 makes the window's output 1600 x 900.
    SoftwareOutput out(1600, 900);
    ASSERT_NE(out.renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(out.renderer, 200, 200, 200, 255);
    SDL_RenderClear(out.renderer);
    // Starting from a short buffer of sevens shows that a refused read still brings the frame to
    // full size and leaves none of the old bytes in it.
    std::vector<uint8_t> frame(16, 7);
    EXPECT_FALSE(readComparisonFrame(out.renderer, frame));
    ASSERT_EQ(frame.size(), 3686400u);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 3686400);

    testkit::TempDir dir;
    SpeedRecorder rec;
    rec.report.open((dir / "speed-checks.txt").string());
    // The false result goes straight into check, so a refused read becomes one counted FAIL line
    // in the report.
    rec.check(readComparisonFrame(out.renderer, frame), "native comparison frame read");
    rec.report.close();
    EXPECT_EQ(rec.failed, 1);
    EXPECT_EQ(testkit::readFile(dir / "speed-checks.txt"), "FAIL native comparison frame read\n");
}

} // namespace

} // namespace kx1
