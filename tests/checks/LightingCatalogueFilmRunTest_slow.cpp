// The catalogue film run as the program on the sample game after the passing lighting checks, at a tiny window
// size: its header line and exactly 5040 frames on standard output.

#include "PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class LightingCatalogueFilmRun : public PanelShotsRun {
protected:
    // The lighting checks and then five thousand small frames under the sanitizers, beside other builds.
    LightingCatalogueFilmRun() { childLimitMs = 900000; }
};

TEST_F(LightingCatalogueFilmRun, TheFilmFollowsThePassingLightingChecks) {
    // An odd width: the catalogue film takes any size.
    testkit::writeFile(dir->path() / "zoo.ini", "[user]\r\nscreenwidth=65\r\nscreenheight=36\r\n");
    const platform::ProcessResult r =
        run("samplesmall",
            {{"KX_LIGHTING_CHECKS", "1"}, {"KX_LIGHTING_CACHE_DIR", ""}, {"KX_LIGHTING_VIDEO", "catalogue"}});
    fs::remove(dir->path() / "zoo.ini");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[LightingChecks] "), std::string::npos);
    const std::string header = "\nKX_LIGHTING_FRAMES 65 36 24 5040\n";
    const size_t at = r.out.find(header);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.out.size() - at, header.size() + size_t(5040) * 65 * 36 * 4);
    EXPECT_EQ(r.err.find("not part of this build"), std::string::npos);
}

} // namespace

} // namespace kx1
