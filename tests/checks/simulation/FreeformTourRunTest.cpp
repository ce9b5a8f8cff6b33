// The freeform tour run as the program on the sample game: a map toured with its save round trip, the saved zoo
// kept only when asked, the report's START, result and DONE lines appended run after run, a map without an
// entrance failing the tour, and a tour that starts beyond the last map.

#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class FreeformTourRun : public UnattendedRun {};

TEST_F(FreeformTourRun, AMapTouredWithItsRoundTrip) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_FREEFORM_TOUR", ""},
                                                           {"KX_TOUR_ONLY", "samplewalled"},
                                                           {"KX_TOUR_SAVE", "abc"},
                                                           {"KX_TOUR_KEEP", "samplewall"}});
    const std::string text = testkit::readFile(out / "freeform-tour.txt");
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_TRUE(std::regex_search(text, std::regex("^START 2 samplewalled \\(Walled Park\\)\nPASS 2 samplewalled "
                                                   "\\(Walled Park\\): size 48x48, entrance 2,24, [0-9]+ tiles "
                                                   "walkable from it, exhibit at [0-9]+,[0-9]+, path ")))
        << text;
    EXPECT_NE(text.find(", saved and loaded back ("), std::string::npos) << text;
    EXPECT_NE(text.find(", played on a month ("), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nDONE 1 maps, 0 with failures\n")) << text;
    EXPECT_TRUE(fs::exists(out / "samplewalled-1-loaded.bmp"));
    EXPECT_TRUE(fs::exists(out / "samplewalled-2-zoo.bmp"));
    // The saved zoo is deleted unless its map is listed to keep: a name that only begins it does not count.
    EXPECT_FALSE(fs::exists(out / "samplewalled.zoo"));
}

TEST_F(FreeformTourRun, TheSavedZooOfAMapListedToKeepStays) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_FREEFORM_TOUR", ""},
                                                           {"KX_TOUR_ONLY", "samplewalled"},
                                                           {"KX_TOUR_SAVE", "0"},
                                                           {"KX_TOUR_KEEP", "samplelab,samplewalled"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(out / "samplewalled.zoo"));
}

TEST_F(FreeformTourRun, ASecondTourAppendsToTheReportAndDebugAddsItsLines) {
    const std::map<std::string, std::optional<std::string>> env = {{"KX_FREEFORM_TOUR", ""},
                                                                   {"KX_TOUR_ONLY", "samplewalled"}};
    const platform::ProcessResult quiet = run("samplewalled", env);
    ASSERT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err.find("[Tour] "), std::string::npos);
    const std::string first = testkit::readFile(out / "freeform-tour.txt");
    // The second tour also writes its diagnostic lines.
    auto debugEnv = env;
    debugEnv.emplace("KX_TOUR_DEBUG", "");
    const platform::ProcessResult debug = run("samplewalled", debugEnv);
    ASSERT_EQ(debug.exitCode, 0);
    EXPECT_EQ(count(debug.err, "[Tour] map "), 29u) << debug.err;
    EXPECT_TRUE(std::regex_search(debug.err, std::regex("\\[Tour\\] map  24 .{20}#"))) << debug.err;
    EXPECT_EQ(count(debug.err, "[Tour] heights row "), 6u);
    EXPECT_EQ(count(debug.err, "[Tour] side "), 4u);
    EXPECT_NE(debug.err.find(" preview: x"), std::string::npos) << debug.err;
    const std::string both = testkit::readFile(out / "freeform-tour.txt");
    EXPECT_TRUE(both.starts_with(first)) << both;
    EXPECT_EQ(count(both, "START 2 samplewalled"), 2u) << both;
    EXPECT_EQ(count(both, "\nDONE 1 maps, 0 with failures\n"), 2u) << both;
    // Without the round trip the line ends after the minute of play.
    EXPECT_EQ(both.find("saved and loaded back"), std::string::npos) << both;
}

TEST_F(FreeformTourRun, AMapWithoutAnEntranceFailsTheTour) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_FREEFORM_TOUR", ""}, {"KX_TOUR_ONLY", "samplebare"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string text = testkit::readFile(out / "freeform-tour.txt");
    EXPECT_TRUE(std::regex_search(text, std::regex("\nFAIL [0-9]+ samplebare \\(Bare Yard\\): "
                                                   "size 24x24, entrance -1,-1\n     failed: it has an entrance\n")))
        << text;
    EXPECT_TRUE(text.ends_with("\nDONE 1 maps, 1 with failures\n")) << text;
    // The second picture is taken also when the steps were cut short.
    EXPECT_TRUE(fs::exists(out / "samplebare-2-zoo.bmp"));
}

TEST_F(FreeformTourRun, ATourBeyondTheLastMapToursNone) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_FREEFORM_TOUR", ""}, {"KX_TOUR_FROM", "999"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testkit::readFile(out / "freeform-tour.txt"), "DONE 0 maps, 0 with failures\n");
}

} // namespace

} // namespace kx1
