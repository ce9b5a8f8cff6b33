// The speed checks' renderer comparison as the program runs it on OpenGL (Mesa under Xvfb): every one of the
// 128 views is drawn by the plain path, the portal cache, the kept tank insides and the graphics-card tank layer,
// and each pair of pictures is saved. It draws more than two thousand frames at 1280 x 720, which takes minutes
// in the release build and far longer under the sanitizers, so it runs in the release build only, as four
// processes side by side: each viewport with two of the four lighting hours. Mesa's processor OpenGL draws with
// four threads of its own beside the program's, which the tests' entries hold processors for: the program would
// draw a window of this size on its calling thread alone.

#include "../UnattendedRun.h"
#include "SpeedChecksEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class FenceComparisonRun : public UnattendedRun {
protected:
    // A quarter of the matrix (KX_FENCE_COMPARE naming a viewport and two hours): 32 views, a picture pair of each.
    void compareQuarter(const std::string& parts, bool centred, const std::vector<std::string>& hours,
                        const std::vector<std::string>& pictureNames) {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the renderer comparison runs in the release build";
#endif
        const char* display = std::getenv("DISPLAY");
        if (!display)
            GTEST_SKIP() << "no X display";
        out = *dir / "compare";
        const platform::ProcessResult r =
            testkit::runPanelShotsProgram(dir->path(), *game, out.string(), "samplesmall",
                                          testkit::speedChecksEnv({{"KX_FENCE_COMPARE", parts},
                                                                   {"DISPLAY", display},
                                                                   {"SDL_VIDEODRIVER", "x11"},
                                                                   {"SDL_RENDER_DRIVER", "opengl"},
                                                                   {"LP_NUM_THREADS", "4"},
                                                                   {"KX_SOAK", std::nullopt},
                                                                   {"KX_SHOW_CHECKS", std::nullopt}}),
                                          {}, 15 * 60 * 1000);
        const std::string text = testkit::readFile(out / "speed-checks.txt");
        const std::vector<std::string> all = lines("speed-checks.txt");
        ASSERT_FALSE(all.empty()) << r.err;
        EXPECT_EQ(all.back(), "TOTAL 265 passed, 0 failed. Native renderer equivalence.") << text;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Four reads, two exact matches and the three-level bound for each view; the composition at two zooms.
        EXPECT_EQ(count(text, "\nPASS native comparison frame read\n"), 4u * 32u);
        EXPECT_EQ(count(text, "\nPASS GPU tank composite stays within 3 colour levels "), 32u);
        EXPECT_EQ(count(text, "\nPASS GPU composition was exercised "), 16u);
        // Every view of the quarter and none of the others: 16 of each of its hours, in its viewport.
        EXPECT_EQ(count(text, "\nGPU layer usage "), 32u);
        for (const std::string& hour : hours)
            EXPECT_EQ(count(text, "\nGPU layer usage " + hour + "-r"), 16u) << hour;
        EXPECT_EQ(count(text, "-centred builds="), centred ? 32u : 0u);
        size_t pictures = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            pictures += e.path().extension() == ".png" ? 1 : 0;
        EXPECT_EQ(pictures, 64u);
        for (const std::string& name : pictureNames)
            EXPECT_TRUE(fs::exists(out / name)) << name;
        // No soak follows the comparison.
        EXPECT_EQ(lines("speed-frames.csv").size(), 1u);
        EXPECT_FALSE(fs::exists(out / "state-1x-60hz.txt"));
    }
};

TEST_F(FenceComparisonRun, TheWholeOutputUnlitAndAtNightMatchesThePlainDrawing) {
    compareQuarter("uncentred,off,night", false, {"off", "night"},
                   {"reference-off-r0-z0.500000.png", "gpu-off-r0-z0.500000.png", "gpu-night-r2-z0.750000.png"});
}

TEST_F(FenceComparisonRun, TheWholeOutputByDayAndAtSunsetMatchesThePlainDrawing) {
    compareQuarter("uncentred,day,sunset", false, {"day", "sunset"},
                   {"reference-day-r1-z1.000000.png", "gpu-sunset-r3-z1.500000.png"});
}

TEST_F(FenceComparisonRun, TheCentredViewportUnlitAndAtNightMatchesThePlainDrawing) {
    compareQuarter("centred,off,night", true, {"off", "night"},
                   {"reference-off-r0-z0.500000-centred.png", "gpu-night-r2-z0.750000-centred.png"});
}

TEST_F(FenceComparisonRun, TheCentredViewportByDayAndAtSunsetMatchesThePlainDrawing) {
    compareQuarter("centred,day,sunset", true, {"day", "sunset"},
                   {"reference-sunset-r3-z1.500000-centred.png", "gpu-day-r0-z0.500000-centred.png"});
}

} // namespace

} // namespace kx1
