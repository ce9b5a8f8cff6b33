// The catalogue film run as the program on the sample game after the passing lighting checks, at the smallest
// window those checks pass at (their night picture needs 10,000 changed pixels), with an odd width: its header
// line and exactly 5040 frames on standard output. The film is some hundred megabytes, so standard output goes
// to a file rather than into the test's memory.

#include "../PanelShotsRun.h"

#include <fstream>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class LightingCatalogueFilmRun : public PanelShotsRun {
protected:
};

TEST_F(LightingCatalogueFilmRun, TheFilmFollowsThePassingLightingChecks) {
    const fs::path scratch = dir->path();
    const fs::path film = scratch / "film.raw";
    out = (scratch / "catalogue-film").string();
    testkit::writeFile(scratch / "zoo.ini", "[user]\r\nscreenwidth=161\r\nscreenheight=90\r\n");
    std::map<std::string, std::optional<std::string>> env = {
        {"KX_LIGHTING_CHECKS", "1"},
        {"KX_LIGHTING_CACHE_DIR", ""},
        {"KX_LIGHTING_VIDEO", "catalogue"},
        {"HOME", (scratch / "home").string()},
        {"KX1_GAME_DIR", (scratch / "game").string()},
        {"KX1_CONFIG_PATH", (scratch / "zoo.ini").string()},
        {"KX1_MODS_CONFIG", (scratch / "mods.cfg").string()},
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"SDL_RENDER_DRIVER", "software"},
        {"KX1_UPDATE_FEED", "http://127.0.0.1:9/"},
    };
    for (const char* name : {"XDG_DATA_HOME", "DISPLAY", "KX_LIGHTING_BENCH", "KX_LIGHTING_GALLERY", "KX_SHADOW_CHECKS",
                             "KX_LIGHTING_REVIEW", "KX_START_ONLY"})
        env.emplace(name, std::nullopt);
    const platform::ProcessResult r = testkit::runEngineUntil(
        {"/bin/sh", "-c", "exec \"$0\" \"$@\" > film.raw", KX1_ENGINE_PATH, "--panel-shots", out, "samplesmall"}, env,
        scratch.string(), "", childLimitMs);
    fs::remove(scratch / "zoo.ini");
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(film, ec);
    std::string head(4096, '\0');
    std::ifstream(film, std::ios::binary).read(head.data(), 4096);
    fs::remove(film, ec);

    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Failures: 0"), std::string::npos);
    const std::string header = "\nKX_LIGHTING_FRAMES 161 90 24 5040\n";
    const size_t at = head.find(header);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(bytes - at, header.size() + uintmax_t(5040) * 161 * 90 * 4);
}

} // namespace

} // namespace kx1
