// The panel-shot harness's refusals, start-only and the map fixtures, each run as the program on the sample
// game: exit codes, the pictures and the timing file.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

struct Refusal {
    const char* what;
    const char* map;
    std::map<std::string, std::optional<std::string>> env;
    bool outIsInFile;
    std::string line;   // a line standard error holds
    std::string absent; // a line it must not hold
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.what;
}

class PanelShotsRefusal : public PanelShotsRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PanelShotsRefusal, EndsWithExitOneAndItsReason) {
    const Refusal& c = GetParam();
    const platform::ProcessResult r = run(c.map, c.env, c.outIsInFile ? (*dir / "file" / "shots").string() : "");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    if (!c.absent.empty()) {
        EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    }
    // Nothing but the timing file of a run that got that far.
    for (const std::string& name : files())
        EXPECT_EQ(name, "timings.txt");
    if (std::string(c.map) == "nosuch") {
        EXPECT_FALSE(fs::exists(fs::path(out) / "timings.txt"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, PanelShotsRefusal, ::testing::Values(
    Refusal{"unknown map", "nosuch", {}, false, "[PanelShots] map nosuch not found", "[PanelShots] map loaded"},
    Refusal{"output folder in a file", "samplewalled", {}, true, "[PanelShots] can't make the output folder ", ""}),
    testkit::CaseName());
// clang-format on

TEST_F(PanelShotsRun, StartOnlyShootsTheFirstRowAndLogsTheEntrances) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_START_ONLY", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(files(), std::set<std::string>({"none.bmp", "timings.txt"}));
    // The picture decodes at the window's size.
    std::smatch size;
    ASSERT_TRUE(std::regex_search(r.err, size, std::regex("\\[Window\\] ([0-9]+)x([0-9]+) at"))) << r.err;
    SDL_Surface* picture = SDL_LoadBMP((fs::path(out) / "none.bmp").string().c_str());
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_EQ(picture->w, std::stoi(size[1]));
    EXPECT_EQ(picture->h, std::stoi(size[2]));
    SDL_FreeSurface(picture);
    const std::vector<std::string> lines = timings();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, std::regex("(map loaded|screen built|none) [0-9]+ ms"))) << line;
    EXPECT_EQ(count(r.err, "[PanelShots] entrance "), 1u) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] entrance zoogate at 2.5,24.5 screen800 "), std::string::npos) << r.err;
}

// The program starts in the scratch folder and moves into the game folder: a relative output folder is still
// the one in the start folder.
TEST_F(PanelShotsRun, ARelativeOutputFolderIsTakenInTheStartFolder) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_START_ONLY", "1"}}, "relative/shots");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(*dir / "relative/shots/none.bmp")) << r.err;
    EXPECT_TRUE(fs::is_regular_file(*dir / "relative/shots/timings.txt"));
    EXPECT_FALSE(fs::exists(*dir / "game/relative"));
}

TEST_F(PanelShotsRun, TheLaterOfTwoMapsOfOneNameLoadsAndAGatelessMapFlattensAroundItsMiddle) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_START_ONLY", "1"}, {"KX_FLAT_LAB", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[World] Resolved path: maps/twin/samplesmall.zoo"), std::string::npos) << r.err;
    // Every tile but the 8 x 8 round the middle, at the middle tile's height.
    EXPECT_NE(r.err.find("[FlatLab] 336 tiles flat at 5, 0 objects cleared"), std::string::npos) << r.err;
    EXPECT_EQ(count(r.err, "[PanelShots] entrance "), 0u);
}

} // namespace

} // namespace kx1
