// The soak run as the program on the sample game: one status line a month from the first at once, the closing
// line with the findings, an exit code that follows the findings; a map without room for the land exhibit is a
// finding and builds nothing, and the short form with the land exhibit keeps its zebras in.

#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class SoakRun : public UnattendedRun {};

TEST_F(SoakRun, AYearOfMonthLinesEndsWithTheDoneLine) {
    // Text for the years reads as one year.
    const platform::ProcessResult r = run("samplewalled", {{"KX_SOAK", "abc"}, {"KX_SOAK_DT", "0.5"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> all = lines("soak.txt");
    ASSERT_GE(all.size(), 3u);
    size_t setup = 0, months = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].rfind("setup: ", 0) == 0)
            setup = i;
        if (std::regex_search(all[i], std::regex("^y[0-9]+ m[0-9]{2}  [0-9]+ MB  cash ")))
            ++months;
    }
    EXPECT_EQ(all[setup], "setup: 0 animals, 0 staff, 14 objects, day/night off, step 0.5 s");
    // The first month is written at once, before any further line.
    EXPECT_TRUE(std::regex_search(all[setup + 1], std::regex("^y1 m01  "))) << all[setup + 1];
    EXPECT_GE(months, 12u);
    EXPECT_TRUE(std::regex_match(all.back(), std::regex("DONE 1 game years, [0-9]+ steps, 0 findings"))) << all.back();
    EXPECT_EQ(count(testkit::readFile(out / "soak.txt"), "FAIL "), 0u);
}

TEST_F(SoakRun, NoRoomForTheLandExhibitIsAFindingAndBuildsNothing) {
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_SOAK", "0"}, {"KX_SOAK_DT", "4"}, {"KX_SOAK_LAND", ""}, {"KX_SOAK_NIGHT", ""}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string text = testkit::readFile(out / "soak.txt");
    EXPECT_NE(text.find("\nland exhibit site -1,-1\nFAIL no site for the land exhibit on this map\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("land exhibit -1"), std::string::npos) << text;
    EXPECT_NE(text.find("setup: 0 animals, 0 staff, 14 objects, day/night on, step 4 s\n"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\nDONE 1 game years, [0-9]+ steps, 1 findings\n$"))) << text;
}

// The short form of the soak with the land exhibit, on the large park (one year in steps of 4 s): the savannah is
// fenced with its four zebras beside the dolphins and a keeper is assigned to it; every month none is loose, and
// the year ends without findings.
TEST_F(SoakRun, TheLandExhibitKeepsItsZebrasThroughAYear) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a year of the busy zoo is a run of minutes here: the release build runs it";
#endif
    const platform::ProcessResult r = run("samplelarge", {{"KX_SOAK", "1"}, {"KX_SOAK_DT", "4"}, {"KX_SOAK_LAND", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string text = testkit::readFile(out / "soak.txt");
    // A site, the exhibit and the keeper (ids, not -1), and the two dolphins with the four zebras.
    EXPECT_TRUE(std::regex_search(text, std::regex("\nland exhibit site [0-9]+,[0-9]+\nland exhibit [0-9]+, keeper "
                                                   "[0-9]+\nsetup: 6 animals, [0-9]+ staff, ")))
        << text;
    size_t months = 0, contained = 0;
    for (const std::string& line : lines("soak.txt")) {
        if (!std::regex_search(line, std::regex("^y[0-9]+ m[0-9]{2}  ")))
            continue;
        ++months;
        contained += line.find("  animals 6 (worst hunger ") != std::string::npos &&
                     line.find(", 0 loose)  ") != std::string::npos;
    }
    EXPECT_GE(months, 12u);
    EXPECT_EQ(contained, months) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\nDONE 1 game years, [0-9]+ steps, 0 findings\n$"))) << text;
}

} // namespace

} // namespace kx1
