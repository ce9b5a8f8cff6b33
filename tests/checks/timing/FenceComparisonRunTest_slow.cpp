// The speed checks' renderer comparison as the program runs it on OpenGL (Mesa under Xvfb): every one of the
// 128 views is drawn by the plain path, the portal cache, the kept tank insides and the graphics-card tank layer,
// and each pair of pictures is saved. It draws more than two thousand frames at 1280 x 720, which takes minutes
// in the release build and far longer under the sanitizers, so it runs in the release build only, as two
// processes side by side: the whole output's views and the centred viewport's. Mesa's processor OpenGL draws with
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
    // One half of the matrix (KX_FENCE_COMPARE=uncentred or centred): 64 views, a picture pair of each.
    void compareHalf(bool centred, const std::vector<std::string>& pictureNames) {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the renderer comparison runs in the release build";
#endif
        const char* display = std::getenv("DISPLAY");
        if (!display)
            GTEST_SKIP() << "no X display";
        out = *dir / "compare";
        const platform::ProcessResult r = testkit::runPanelShotsProgram(
            dir->path(), *game, out.string(), "samplesmall",
            testkit::speedChecksEnv({{"KX_FENCE_COMPARE", centred ? "centred" : "uncentred"},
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
        EXPECT_EQ(all.back(), "TOTAL 505 passed, 0 failed. Native renderer equivalence.") << text;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Four reads, two exact matches and the three-level bound for each view; the composition at two zooms.
        EXPECT_EQ(count(text, "\nPASS native comparison frame read\n"), 4u * 64u);
        EXPECT_EQ(count(text, "\nPASS GPU tank composite stays within 3 colour levels "), 64u);
        EXPECT_EQ(count(text, "\nPASS GPU composition was exercised "), 32u);
        EXPECT_EQ(count(text, "\nGPU layer usage "), 64u);
        // Every view of the half and none of the other.
        EXPECT_EQ(count(text, "-centred builds="), centred ? 64u : 0u);
        size_t pictures = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            pictures += e.path().extension() == ".png" ? 1 : 0;
        EXPECT_EQ(pictures, 128u);
        for (const std::string& name : pictureNames)
            EXPECT_TRUE(fs::exists(out / name)) << name;
        // No soak follows the comparison.
        EXPECT_EQ(lines("speed-frames.csv").size(), 1u);
        EXPECT_FALSE(fs::exists(out / "state-1x-60hz.txt"));
    }
};

TEST_F(FenceComparisonRun, EveryViewOfTheWholeOutputMatchesThePlainDrawingAndTheTanksComposeOnTheGraphicsCard) {
    compareHalf(false, {"reference-off-r0-z0.500000.png", "gpu-off-r0-z0.500000.png"});
}

TEST_F(FenceComparisonRun, EveryViewOfTheCentredViewportMatchesThePlainDrawingAndTheTanksComposeOnTheGraphicsCard) {
    compareHalf(true, {"reference-sunset-r3-z1.500000-centred.png", "gpu-night-r2-z0.750000-centred.png"});
}

} // namespace

} // namespace kx1
