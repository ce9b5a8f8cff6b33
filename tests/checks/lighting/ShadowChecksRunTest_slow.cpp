// The lighting review and then the shadow checks run as the program after the lighting checks on the sample game:
// the audit's files, the shadow report's closing lines and exit code, the fixture zoo's 27 pictures, and the
// player's graphics settings left alone.

#include "../PanelShotsRun.h"
#include "../ReportLines.h"

#include <cstdio>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class ShadowChecksRun : public PanelShotsRun {
protected:
    std::vector<std::string> report() const {
        std::vector<std::string> lines;
        std::istringstream in(testkit::readFile(fs::path(out) / "shadow-checks.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::set<std::string> shadowShots() const {
        std::set<std::string> shots;
        for (const std::string& name : files())
            if (name.starts_with("shadow_") && name.ends_with(".bmp"))
                shots.insert(name);
        return shots;
    }
    platform::ProcessResult runBoth() {
        return run("samplesmall", {{"KX_LIGHTING_CHECKS", "1"},
                                   {"KX_LIGHTING_REVIEW", "1"},
                                   {"KX_SHADOW_CHECKS", "1"},
                                   {"KX_LIGHTING_CACHE_DIR", ""}});
    }
};

TEST_F(ShadowChecksRun, TheFixtureZooPassesWithItsPicturesAndLeavesTheSettingsFile) {
    const fs::path settings = dir->path() / "zoo.ini";
    testkit::writeFile(settings, "[user]\r\nshadowrange = 2\r\n");
    const platform::ProcessResult r = runBoth();
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("Actors=")) << lines[lines.size() - 2];
    // The closing counters are those of the land scene, whose four animals and staff cast shadows.
    int actors = 0, actorFaces = 0;
    EXPECT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "Actors=%d actorFaces=%d", &actors, &actorFaces), 2);
    EXPECT_GE(actors, 4) << lines[lines.size() - 2];
    EXPECT_GT(actorFaces, 0) << lines[lines.size() - 2];
    EXPECT_NE(lines[lines.size() - 2].find(" fallbackPoses="), std::string::npos);
    EXPECT_EQ(lines.back(), "Failures: 0") << testkit::readFile(fs::path(out) / "shadow-checks.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[ShadowChecks] PASS compressed geometry cache round-trips"), std::string::npos);
    for (const char* row : {"PASS native marine animals included in the shadow scene",
                            "PASS over the shapes' budget, the ones nearest the view are chosen",
                            "PASS keepers, guides and specialists are present in the shadow fixture"})
        EXPECT_TRUE(testkit::anyLineStartsWith(lines, row)) << row;
    const std::set<std::string> shots = shadowShots();
    EXPECT_EQ(shots.size(), 27u);
    for (const char* name : {"shadow_hills_night_3.bmp", "shadow_animation_7.bmp", "shadow_tank_original_art.bmp",
                             "shadow_tank_view_3.bmp"})
        EXPECT_TRUE(shots.count(name)) << name;
    // The review's audit: its closing line, a picture of the day, the lamp's mesh of five lines a quad and the
    // JSON file of every audited object.
    const std::string checks = testkit::readFile(fs::path(out) / "lighting-checks.txt");
    EXPECT_TRUE(checks.ends_with("\nFinal failures after asset audit: 0\n")) << checks;
    EXPECT_NE(checks.find("PASS lamp has a reconstructed solid and a surface mesh\n"), std::string::npos);
    for (const char* line :
         {"PASS lamp uses a small authored mesh\n", "PASS fountain water jet is excluded from solid shadow geometry\n",
          "PASS watfall1 has a reconstructed solid and a surface mesh\n"})
        EXPECT_NE(checks.find(line), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(fs::path(out) / "review_hour_17.500000.bmp"));
    EXPECT_TRUE(fs::exists(fs::path(out) / "review_hour_0.000000.bmp"));
    std::istringstream mesh(testkit::readFile(fs::path(out) / "lamp.obj"));
    size_t meshLines = 0, faces = 0;
    for (std::string l; std::getline(mesh, l); ++meshLines)
        faces += l.starts_with("f ") ? 1 : 0;
    EXPECT_GT(faces, 0u);
    EXPECT_EQ(meshLines, faces * 5);
    const std::string json = testkit::readFile(fs::path(out) / "asset-audit.json");
    EXPECT_TRUE(json.starts_with("{\"assets\":[{\"name\":")) << json.substr(0, 80);
    EXPECT_TRUE(json.ends_with("]}]}]}")) << json.substr(json.size() > 80 ? json.size() - 80 : 0);
    EXPECT_NE(json.find("{\"name\":\"lamp\",\"cells\":"), std::string::npos);
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
    // The shape budget's setting is this run's only: none of the graphics settings is written.
    const std::string after = testkit::readFile(settings);
    EXPECT_EQ(testkit::countOf(after, "shadowrange"), 1u) << after;
    EXPECT_NE(after.find("shadowrange = 2\r\n"), std::string::npos) << after;
    for (const char* key : {"graphicspreset", "shadowquality", "creatureshadows", "lampquality", "lightingdevice"})
        EXPECT_EQ(after.find(key), std::string::npos) << key;
}

} // namespace

} // namespace kx1
