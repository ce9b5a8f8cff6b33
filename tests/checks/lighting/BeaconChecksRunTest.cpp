// The program's runs of the beacon checks, their review film, the native frame export and the lighting
// catalogue under KX_LIGHTING_BENCH on the sample game.

#include "../PanelShotsRun.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// Every file of the folder with its bytes, to show that nothing of the game changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // The map is keyed by path and holds whole files, so comparing two of these maps shows an
    // added, a removed and an altered file alike.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[e.path().string()] = testkit::readFile(e.path());
    return out;
}

// Adds nothing to its base; the run, the output folder and the scratch folder come from there, and
// the class gives these tests a suite name of their own.
class BeaconChecksRun : public PanelShotsRun {};

// One run serves three kinds of output: the report, the table of frames and the night pictures.
// The film's header must not show up on standard output in this mode.
TEST_F(BeaconChecksRun, EveryBeaconCheckPassesOnTheSample) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "beacons"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty() || r.out.find("KX_LIGHTING_FRAMES") == std::string::npos);
    const std::vector<std::string> report = testkit::splitLines(testkit::readFile(fs::path(out) / "beacon-checks.txt"));
    // The report has no closing total, so all 42 lines have to start with PASS, the last one
    // included.
    EXPECT_EQ(report.size(), 42u);
    for (const std::string& line : report)
        EXPECT_EQ(line.rfind("PASS ", 0), 0u) << line;
    EXPECT_EQ(report.back(), "PASS dkarcade empty building runs its native fixture sequence at night");
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "beacon-frames.csv"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "state,side,frame,steady_pixels,beacon_pixels");
    for (int side = 0; side < 4; ++side) {
        int pad = 0;
        // The comparison adds 1 for each matching row. The comma after the side number closes the
        // field, so only that exact side counts. Nine rows are due for each side, the same total
        // that the native frame table below gives for the used state of helibase.
        for (const std::string& row : rows)
            pad += row.rfind("helipad-used," + std::to_string(side) + ",", 0) == 0;
        EXPECT_EQ(pad, 9) << side;
    }
    for (int n = 0; n < 4; ++n) {
        // Loading decodes the picture, which proves more than the file being there. A failed load
        // gives null, which SDL_FreeSurface accepts, so the loop can go on to the next picture.
        SDL_Surface* shot = IMG_Load((fs::path(out) / ("beacons-night-" + std::to_string(n) + ".png")).c_str());
        EXPECT_NE(shot, nullptr) << n;
        SDL_FreeSurface(shot);
    }
}

// The film at 64 x 36 on standard output: its header line and exactly 1920 frames.
TEST_F(BeaconChecksRun, TheFilmFollowsThePassingChecks) {
    // The small screen keeps the stream short: a frame is 64 * 36 * 4 = 9216 bytes. The settings
    // file is removed right after the run and before the assertions, so a failing one cannot leave
    // it in the folder.
    testkit::writeFile(dir->path() / "zoo.ini", "[user]\r\nscreenwidth=64\r\nscreenheight=36\r\n");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "beacon-video"}});
    fs::remove(dir->path() / "zoo.ini");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 1920\n";
    // Other output may come before the header, so the size is counted from where the header
    // starts. From there the stream must be the header and 1920 * 9216 = 17694720 bytes, which
    // means that nothing may be printed after the last frame.
    const size_t at = r.out.find(header);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(r.out.size() - at, header.size() + size_t(1920) * 64 * 36 * 4);
}

TEST_F(BeaconChecksRun, TheNativeFramesAreCountedAndNamed) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "beacon-audit"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "frames.csv"));
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0], "resource,state,side,frame,total,anchor_x,anchor_y,mirrored,path");
    // The first row holds the column names, so the count in the text is one less than the number
    // of rows.
    EXPECT_EQ(testkit::readFile(fs::path(out) / "audit.txt"),
              "Native frames exported: " + std::to_string(rows.size() - 1) + "\n");
    // Frames count from zero while the total counts from one, so 8,9 is the last of nine frames
    // and 3,4 the last of four.
    for (const char* row : {"\"scenery/building/helibase.ai\",\"used\",NE,8,9,68,124,0,"
                            "\"native/scenery_building_helibase_ai/used/NE-8.png\"",
                            "\"scenery/building/cinema.ai\",\"used\",SW,3,4,130,140,0,"
                            "\"native/scenery_building_cinema_ai/used/SW-3.png\""})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    for (size_t i = 1; i < rows.size(); ++i) {
        // The path is the last column and is quoted. The last comma and quote pair marks its
        // start, +2 steps over both, and the next line cuts the closing quote, leaving for example
        // native/scenery_building_helibase_ai/used/NE-8.png.
        const std::string png = rows[i].substr(rows[i].rfind(",\"") + 2);
        EXPECT_TRUE(fs::is_regular_file(fs::path(out) / png.substr(0, png.size() - 1))) << rows[i];
    }
}

TEST_F(BeaconChecksRun, TheCatalogueListsEveryImageItWrote) {
    // Taken before the run and compared at the end as a plain truth value, so a difference fails
    // the test without printing the bytes of every game file.
    const std::map<std::string, std::string> before = contents(dir->path() / "game");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "coverage"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const fs::path o(out);
    EXPECT_EQ(testkit::splitLines(testkit::readFile(o / "assets.csv"))[0],
              "resource,name,category,registry_key,members,integers,animations,archive,mod");
    EXPECT_EQ(testkit::splitLines(testkit::readFile(o / "runtime.csv"))[0],
              "resource,key,electrified,tank,see_through,show_wall,height,has_gate");
    const std::vector<std::string> images = testkit::splitLines(testkit::readFile(o / "images.csv"));
    ASSERT_GT(images.size(), 100u);
    EXPECT_EQ(images[0], "resource,state,direction,frame,total_frames,anchor_x,anchor_y,mirrored,image");
    // Every row's picture is a PNG of the frame it names; spot-check its size against the art's own.
    for (size_t i = 1; i < images.size(); ++i) {
        const std::string png = images[i].substr(images[i].rfind(",\"") + 2);
        const fs::path file = o / png.substr(0, png.size() - 1);
        ASSERT_TRUE(fs::is_regular_file(file)) << images[i];
        // Each listed file must exist, but only rows 1, 51, 101 and so on are decoded, plus all
        // rows that mention helibase, so that the size check below always gets its rows.
        if (i % 50 != 1 && images[i].find("helibase") == std::string::npos)
            continue;
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr) << file;
        // A result of 0 means that the row begins with this resource and state; other helibase
        // rows are decoded but not measured.
        if (images[i].find("\"scenery/building/helibase.ai\",\"used\"") == 0) {
            EXPECT_EQ(s->w, 136);
            EXPECT_EQ(s->h, 128);
        }
        SDL_FreeSurface(s);
    }
    // Terrain textures are listed in the same table as the objects, with tile in place of a
    // direction and a single frame.
    EXPECT_NE(std::find(images.begin(), images.end(),
                        "\"terrain-id:0\",\"texture\",tile,0,1,0,0,0,\"art/terrain-id_0/texture.png\""),
              images.end());
    const std::string status = testkit::readFile(o / "audit-status.txt");
    EXPECT_EQ(status.rfind("Catalogue entries: ", 0), 0u) << status;
    EXPECT_NE(status.find("\nExported views: " + std::to_string(images.size() - 1) + "\n"), std::string::npos)
        << status;
    EXPECT_TRUE(status.ends_with("\nNo lighting profiles or game assets modified.\n")) << status;
    EXPECT_TRUE(contents(dir->path() / "game") == before);
}

} // namespace

} // namespace kx1
