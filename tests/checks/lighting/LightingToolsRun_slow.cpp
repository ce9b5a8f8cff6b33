// The lighting tools of the bench in the program on the sample game: the frame-timing bench, the lamp scene,
// the material export and checks, and the detail checks.

#include "../PanelShotsRun.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// Runs the game as a process with KX_LIGHTING_BENCH naming the tool, then judges the run by its
// exit code, its error output and the files it left in the output folder. The run has to come
// first in a test, because the tables are read back from that folder. Rows are cut here at plain
// commas with no regard for quotes: "a,,b" gives three fields, but "a,b," gives two, as an empty
// last field is dropped. The tests therefore check the field count or the row count before they
// trust a column index.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        out.push_back(f);
    return out;
}

class LightingToolsRun : public PanelShotsRun {};

// The frame bench draws 1440 lit frames: minutes under the sanitizers, so it runs in the release build only.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "the frame bench runs in the release build"
#else
// GTEST_SKIP returns from the function it stands in, so this has to be a macro: inside a helper
// function it would leave only the helper and the test would go on. The empty form is still an
// expression, so the semicolon after its use is valid in both builds.
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST_F(LightingToolsRun, TheSmallBenchTimesTwoPassesOfFourModes) {
    SKIP_UNDER_SANITIZERS();
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "small"}, {"KX_BENCH_RES", "720"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> fixture = testkit::splitLines(testkit::readFile(fs::path(out) / "fixture.txt"));
    const char* const keys[] = {"scenario",
                                "renderer",
                                "width",
                                "height",
                                "objects",
                                "animals",
                                "staff",
                                "guests",
                                "first_enable_ms",
                                "private_before",
                                "simulation",
                                "private_after",
                                "lighting_buffers",
                                "lighting_texture_payload",
                                "model_cache_hits",
                                "model_cache_misses",
                                "model_cache_writes",
                                "model_cache_rejected"};
    // Stops the test on a different count, since the loop below indexes keys by the line number of
    // the fixture and would run past the array on a longer file.
    ASSERT_EQ(fixture.size(), std::size(keys));
    for (size_t i = 0; i < fixture.size(); ++i)
        EXPECT_EQ(fixture[i].substr(0, fixture[i].find('=')), keys[i]) << fixture[i];
    EXPECT_EQ(fixture[0], "scenario=small");
    EXPECT_EQ(fixture[2], "width=1280");
    EXPECT_EQ(fixture[3], "height=720");
    EXPECT_EQ(fixture[10], "simulation=0");
    EXPECT_NE(fixture[4], "objects=0");

    const std::vector<std::string> frames = testkit::splitLines(testkit::readFile(fs::path(out) / "frames.csv"));
    ASSERT_EQ(frames.size(), 1441u); // 2 passes x 4 modes x 180 recorded frames and the header
    EXPECT_EQ(frames[0], "pass,mode,frame,frame_ms,thread_cpu_ms,simulation_ms,lights,faces,actors,actor_faces,"
                         "sun_builds,actor_builds,actor_fallbacks");
    double cpu = 0;
    bool litCounters = false;
    for (size_t i = 1; i < frames.size(); ++i) {
        const std::vector<std::string> f = fields(frames[i]);
        ASSERT_EQ(f.size(), 13u) << frames[i];
        // The times are summed and only the total has to be above zero, so a single frame whose
        // time reads 0 is accepted.
        cpu += std::stod(f[4]);
        EXPECT_EQ(f[5], "0") << frames[i];
        // With lighting off the last seven columns, lights to actor_fallbacks, must be zero: seven
        // times ",0" is 14 characters. The leading comma matters, as it keeps a value such as 10
        // from passing for 0.
        if (f[1] == "off")
            EXPECT_EQ(frames[i].substr(frames[i].size() - 14), ",0,0,0,0,0,0,0") << frames[i];
        else
            litCounters = litCounters || f[6] != "0";
    }
    EXPECT_GT(cpu, 0.0);
    EXPECT_TRUE(litCounters); // the lit modes count the lamps of the scene
    // Row 0 is the header, so rows 1 to 180 are the first mode of the first pass. Frames count
    // from 0, which puts frame 179 in row 180.
    EXPECT_EQ(fields(frames[1])[1], "off");
    EXPECT_EQ(fields(frames[180])[2], "179");

    const std::vector<std::string> phases = testkit::splitLines(testkit::readFile(fs::path(out) / "phases.csv"));
    // More than 8 lines means the header and at least eight rows, as many as there are pairs of
    // pass and mode.
    ASSERT_GT(phases.size(), 8u);
    EXPECT_EQ(phases[0], "pass,mode,phase,total_ms,frames");
    // The phase totals cover 204 frames, 24 more than the 180 that frames.csv records for a mode.
    // The comma in the compared text keeps 1204 from matching.
    for (size_t i = 1; i < phases.size(); ++i)
        EXPECT_EQ(phases[i].substr(phases[i].size() - 4), ",204") << phases[i];
    EXPECT_EQ(testkit::splitLines(testkit::readFile(fs::path(out) / "frame_phases.csv")).at(0),
              "pass,mode,frame,phase,ms");
    EXPECT_NE(r.err.find("[LightingBench] small pass 1 night complete"), std::string::npos) << r.err;
}

TEST_F(LightingToolsRun, TheLampSceneLimitsTheLampsForItsRun) {
    SKIP_UNDER_SANITIZERS();
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "lamps40"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string fixture = testkit::readFile(fs::path(out) / "fixture.txt");
    // The newlines on both sides pin the whole line, so neither objects=400 nor a longer key
    // ending in objects can match.
    EXPECT_NE(fixture.find("\nobjects=40\n"), std::string::npos) << fixture;
    EXPECT_NE(r.err.find("[LightingBench] lamps40 done: 40 objects, lamp limit 96"), std::string::npos) << r.err;
    // With the limit at 40 no lit frame shows more than 40 lights.
    const std::vector<std::string> frames = testkit::splitLines(testkit::readFile(fs::path(out) / "frames.csv"));
    ASSERT_EQ(frames.size(), 1441u);
    int most = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        most = std::max(most, std::stoi(fields(frames[i])[6]));
    // Without a lit frame the upper bound below would hold for a scene that shows no lamps at all.
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 40);
}

TEST_F(LightingToolsRun, TheMaterialsOfEveryDefinitionAreDrawnAndChecked) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "materials"}});
    // The tables are read before the exit code is tested at the end, so a failed run first shows
    // which rows are wrong.
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "materials.csv"));
    ASSERT_GT(rows.size(), 4u);
    EXPECT_EQ(rows[0], "id,item,side,pixels,patches,regions,animated,source_count");
    // The sample game draws every authored definition, each emitting on some side; the items that other checks
    // keep out of the lists have lit forms of their own.
    std::map<std::string, std::vector<std::string>> sides;
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = fields(rows[i]);
        ASSERT_EQ(f.size(), 8u) << rows[i];
        EXPECT_LT(std::stoi(f[0]), 1000) << rows[i];
        EXPECT_NE(f[2], "MISSING") << rows[i];
        EXPECT_NE(f[2], "NO_EMISSION") << rows[i];
        // Sides are collected in file order and compared as a list further down, so a missing,
        // repeated or misplaced side fails for its item.
        sides[f[1]].push_back(f[2]);
    }
    ASSERT_FALSE(sides.empty());
    for (const char* name : {"santa", "dgate", "xmastree", "junpond", "aqrestra", "bathroom", "streetlt", "volcano"})
        EXPECT_EQ(sides.count(name), 1u) << name;
    for (const auto& [name, list] : sides)
        EXPECT_EQ(list, (std::vector<std::string>{"NE", "SE", "SW", "NW"})) << name;
    ASSERT_EQ(sides.count("lamp"), 1u);
    SDL_Surface* night = IMG_Load((fs::path(out) / "materials/lamp-NE-night.png").string().c_str());
    // The size is read through this pointer, so a picture that did not load has to end the test
    // here.
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->w, 640);
    EXPECT_EQ(night->h, 640);
    SDL_FreeSurface(night);
    const std::vector<std::string> checks =
        testkit::splitLines(testkit::readFile(fs::path(out) / "material-checks.txt"));
    ASSERT_EQ(checks.size(), 2u);
    // The tool's own count has to agree with the number of different item names in materials.csv,
    // so an item inspected but not listed shows up.
    EXPECT_EQ(checks[0], "Profiles inspected: " + std::to_string(sides.size()));
    EXPECT_EQ(checks[1], "Failures: 0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(LightingToolsRun, TheDetailChecksReportTheirScenes) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "details"}});
    const std::string report = testkit::readFile(fs::path(out) / "detail-checks.txt");
    const std::vector<std::string> rows = testkit::splitLines(report);
    ASSERT_GT(rows.size(), 3u) << r.err;
    // The first three rows are tied to their positions; the later checks are searched for anywhere
    // in the report, so their order is free.
    EXPECT_EQ(rows[0], "PASS analytic structures block rays through a physical post");
    EXPECT_EQ(rows[1], "PASS analytic structures transmit rays through the open gap");
    EXPECT_EQ(rows[2], "PASS analytic structures handle reverse rays and finite segments");
    // Two lamps and a rock: the far lamp's grid is untouched and ten fresh preparations agree.
    for (const char* line : {"PASS local placement preserves distant irradiance byte for byte",
                             "PASS local placement rebuilds only the affected lamp grid",
                             "PASS incremental placement lighting matches a fresh complete rebuild"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << line << "\n" << report;
    const std::vector<std::string> effects = testkit::splitLines(testkit::readFile(fs::path(out) / "effects.csv"));
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects[0], "resource,direction,peak_frame,pixels");
    EXPECT_EQ(effects.size(), 1u + 10 * 4); // a row per view of each of the ten species
    int pictures = 0;
    for (const std::string& name : files())
        pictures += name.size() > 4 && name.substr(name.size() - 4) == ".png";
    EXPECT_EQ(pictures, 23);
    const std::string last = rows.back();
    // Searching back from position 0 tests only the start of the line. The prefix is 10 characters
    // long, so the number read below begins at index 10.
    ASSERT_EQ(last.rfind("Failures: ", 0), 0u);
    const int failures = std::stoi(last.substr(10));
    // The closing count is compared with the FAIL lines actually in the report, so a failure that
    // is counted but not listed, or listed but not counted, is caught.
    EXPECT_EQ(failures, int(std::count_if(rows.begin(), rows.end(),
                                          [](const std::string& l) { return l.rfind("FAIL ", 0) == 0; })));
    // The exit code only says whether something failed: three failures would still give 1, not 3.
    EXPECT_EQ(r.exitCode, failures > 0 ? 1 : 0) << r.err;
    EXPECT_NE(r.err.find("[LightingDetails] PASS analytic structures"), std::string::npos);
    // The sample game carries the fence course, the prehistoric species, the camera flashes and the fixture
    // families: every check passes.
    EXPECT_EQ(failures, 0) << report;
    // These are looked up as parts of the report, not as whole rows, so a line may carry more text
    // after them. The space after gates=10 keeps 100 from matching.
    for (const char* line :
         {"Structure totals native=35 gates=10 ", "PASS animals/trex.ai native electrical emission exists",
          "PASS man native camera exposure has mapped pixels",
          "PASS simultaneous flash sources stay within eight-source bound",
          "PASS expanded native fixture places water/fire/building/holiday families"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
}

} // namespace

} // namespace kx1
