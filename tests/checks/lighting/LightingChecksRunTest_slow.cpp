// The lighting checks run as the program on the sample game: the report's order, its closing count and the
// exit code that follows it, the scene pictures and timing lines, the cache probes only with a cache folder, the
// Graphics page's picture, and a forced preset that fails the quality checks (and so runs no review). (Each run draws
// some thousand frames: the suite is slow under the sanitizers.)

#include "../PanelShotsRun.h"
#include "../ReportLines.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class LightingChecksRun : public PanelShotsRun {
protected:
    std::vector<std::string> report() const {
        std::vector<std::string> lines;
        std::istringstream in(testkit::readFile(fs::path(out) / "lighting-checks.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The failures the report counts, the exit code they give, and the closing line.
    void expectClosing(const platform::ProcessResult& r, const std::vector<std::string>& lines) {
        ASSERT_FALSE(lines.empty());
        int failed = 0;
        for (const std::string& line : lines)
            failed += line.starts_with("FAIL ") ? 1 : 0;
        EXPECT_EQ(lines.back(), "Failures: " + std::to_string(failed));
        EXPECT_EQ(r.exitCode, failed > 0 ? 1 : 0) << r.err;
        EXPECT_NE(r.err.find("[LightingChecks] PASS visual cycle wraps at twelve minutes"), std::string::npos);
        EXPECT_TRUE(fs::exists(fs::path(out) / "lighting_graphics_option.bmp"));
    }
};

const char* const kFirstRows[] = {
    "PASS visual cycle wraps at twelve minutes",
    "PASS visible clock uses 24-hour time and wraps at midnight",
    "PASS night is readable blue ambient and daytime is untinted",
    "PASS lights turn off in morning and on at night",
    "PASS sun shadows fade out at night",
    "PASS low sun casts longer shadows than noon, no longer than 1.25 heights",
    "PASS interface art keeps its original shadow pixels",
    "PASS invisible old shadows do not block picking or lights",
    "PASS real black animal pigment remains opaque with lighting enabled",
    "PASS baked shadow pixels disappear, near-black ink stays, Off restores source",
    "PASS 3D ray hits a solid cell",
    "PASS 3D ray passes above geometry",
    "PASS 3D ray handles reverse and inside starts",
    "PASS 3D ray misses parallel empty cells",
    "PASS 3D geometry behind source does not occlude",
    "PASS 3D ray passes through an opening",
    "PASS sunrise and sunset have no abrupt colour jumps",
    "PASS blank disposable zoo opens",
};

TEST_F(LightingChecksRun, TheReportRunsInOrderAndEndsWithItsCount) {
    // The quality and shadow settings the checks try are this run's only: the settings file is left as it was.
    const fs::path settings = dir->path() / "zoo.ini";
    const std::string before = "[UI]\r\nMSStartingCash=65000\r\n[user]\r\nshadowquality=2\r\n";
    testkit::writeFile(settings, before);
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_CHECKS", "1"}, {"KX_LIGHTING_CACHE_DIR", ""}});
    const std::vector<std::string> lines = report();
    ASSERT_GT(lines.size(), std::size(kFirstRows)) << r.err;
    for (size_t i = 0; i < std::size(kFirstRows); ++i)
        EXPECT_EQ(lines[i], kFirstRows[i]) << "line " << i + 1;
    for (const char* row :
         {"PASS real building, lamp, foliage and rock art loaded", "Building fixture:", "Fixture has ",
          "pose models made on a worker: ", "PASS pausing the zoo stops the cycle clock",
          "Animals' lit sides compared: ", "Occlusion probe lights="})
        EXPECT_TRUE(testkit::anyLineStartsWith(lines, row)) << row;
    EXPECT_FALSE(testkit::anyLineStartsWith(lines, "PASS a repeated source shape") ||
                 testkit::anyLineStartsWith(lines, "FAIL a repeated source shape"));
    // The sample game's carousel ride, jungle restaurant, campfire, broken lamp and four-view lamp earn the art
    // rows and the occlusion probe.
    for (const char* row :
         {"PASS carousel bulbs remain steady through every native ride frame and view",
          "PASS the jungle restaurant's torches have flames only in its used art",
          "junrest flame pixels: idle 0, used ", "PASS lamp glass yields emission pixels",
          "PASS campfire yields flame emission pixels", "PASS broken lamp has no imaginary glass light",
          "PASS foreground hides bulb pixels without switching off its ground light"})
        EXPECT_TRUE(testkit::anyLineStartsWith(lines, row)) << row;
    // The window is larger than the game's viewport: the viewport check counts the pixels around it as outside.
    const std::regex renderer(R"(Renderer: software, [0-9]+x[0-9]+\. Timings include moving sky, camera pans, world )"
                              R"(draw and present; HUD/simulation excluded\.)");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return std::regex_match(l, renderer);
    })) << r.err;
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Pan pass "); }), 6);
    for (const char* row :
         {"PASS lighting changes map pixels and leaves outside the viewport alone",
          "PASS switching off restores the original world pixels", "PASS running zoo advances the lighting clock",
          "PASS Low makes smaller, hard-edged sun maps", "PASS Ultra makes larger sun maps",
          "PASS High again is as it was", "Night: ", "Quality High again: sun map "})
        EXPECT_TRUE(testkit::anyLineStartsWith(lines, row)) << row;
    const std::set<std::string> names = files();
    for (const char* picture : {"lighting_off.bmp", "lighting_noon.bmp", "lighting_midnight.bmp",
                                "lighting_night_rotation_3.bmp", "lighting_night_zoom_in.bmp", "lighting_sunrise.bmp",
                                "lighting_paused_clock.bmp", "lighting_quality_low.bmp", "lighting_quality_ultra.bmp"})
        EXPECT_TRUE(names.count(picture)) << picture;
    expectClosing(r, lines);
    EXPECT_EQ(lines.back(), "Failures: 0");
    EXPECT_EQ(testkit::readFile(settings), before);
}

// A preset forced for the run holds for every switch: Low and Ultra equal High, and their checks fail.
TEST_F(LightingChecksRun, AForcedPresetFailsTheLowAndUltraChecks) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_CHECKS", "1"},
                                                          {"KX_LIGHTING_CACHE_DIR", ""},
                                                          {"KX_GRAPHICS_PRESET", "low"},
                                                          {"KX_LIGHTING_REVIEW", "1"}});
    const std::vector<std::string> lines = report();
    EXPECT_TRUE(testkit::anyLineStartsWith(lines, "FAIL Low makes smaller, hard-edged sun maps")) << r.err;
    EXPECT_TRUE(testkit::anyLineStartsWith(lines, "FAIL Ultra makes larger sun maps"));
    EXPECT_TRUE(testkit::anyLineStartsWith(lines, "PASS switching off restores the original world pixels"));
    expectClosing(r, lines);
    EXPECT_EQ(r.exitCode, 1);
    // After a failure the review does not run.
    EXPECT_FALSE(fs::exists(fs::path(out) / "asset-audit.json"));
    EXPECT_FALSE(testkit::anyLineStartsWith(lines, "Final failures after asset audit: "));
}

TEST_F(LightingChecksRun, ACacheFolderAddsTheCacheProbes) {
    const std::string cache = (*dir / "lighting-cache").string();
    const platform::ProcessResult r =
        run("samplesmall", {{"KX_LIGHTING_CHECKS", "1"}, {"KX_LIGHTING_CACHE_DIR", cache}});
    const std::vector<std::string> lines = report();
    for (const char* probe : {"a repeated source shape reuses its on-disk model exactly",
                              "changed source pixels select a different geometry-cache entry"})
        EXPECT_TRUE(testkit::anyLineStartsWith(lines, std::string("PASS ") + probe)) << probe;
    EXPECT_FALSE(testkit::anyLineStartsWith(lines, "FAIL native")) << r.err;
    expectClosing(r, lines);
}

} // namespace

} // namespace kx1
