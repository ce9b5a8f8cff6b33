// The panel-shot harness's longer runs on the sample game: the first panel pass over all 41 rows, followed by
// the catalogue pages or by the default sequence.

#include "PanelShotsRun.h"

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class PanelShotsLongRun : public testkit::PanelShotsRun {};

TEST_F(PanelShotsLongRun, CataloguePagesShootEveryList) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_CATALOG_PAGES", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::set<std::string> names = files();
    for (const char* list : {"animals", "shelters", "toys", "showtoys", "structures", "scenery", "fence", "paths",
                             "foliage", "rocks", "staff"})
        EXPECT_TRUE(names.count(std::string("cp_") + list + "_00.bmp")) << list;
    // The plants list (74 items, five to a row, three rows shown) scrolls to row 12: four pages.
    for (const char* page : {"cp_foliage_01.bmp", "cp_foliage_02.bmp", "cp_foliage_03.bmp"})
        EXPECT_TRUE(names.count(page)) << page;
    EXPECT_FALSE(names.count("cp_foliage_04.bmp"));
    EXPECT_FALSE(names.count("cp_staff_01.bmp"));
    EXPECT_TRUE(names.count("scenario_page.bmp")); // the first panel pass came first
}

TEST_F(PanelShotsLongRun, TheDefaultSequenceShootsThePanelTableAndEndsCleanly) {
    const platform::ProcessResult r = run("samplewalled", {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::set<std::string> names = files();
    // 41 rows, the graphs page twice under one name.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".bmp"); }), 40);
    for (const char* shot :
         {"none", "animals", "staff", "research", "gameopts_extras", "escmenu", "zoo_rating_bar", "scenario_page"})
        EXPECT_TRUE(names.count(std::string(shot) + ".bmp")) << shot;
    const std::vector<std::string> lines = timings();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "0 ok, 0 FAILED");
    EXPECT_EQ(lines.size(), 2u + 41u + 1u);
    EXPECT_NE(r.err.find("[PanelShots] 0 ok, 0 FAILED"), std::string::npos);
}

} // namespace

} // namespace kx1
