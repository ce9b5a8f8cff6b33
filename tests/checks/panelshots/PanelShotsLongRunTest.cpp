// The panel-shot harness's longer runs on the sample game: the first panel pass over all 41 rows, followed by
// the catalogue pages or by the default sequence; a game without the filter list window fails the row that
// names it.

#include "../PanelShotsRun.h"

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
    EXPECT_EQ(r.err.find("no filter list window"), std::string::npos) << r.err;
}

// A game whose filter list window is an empty layout: the row that names the window fails the run and is shot
// as it stands, and the pass goes on.
TEST_F(PanelShotsLongRun, TheFilterListRowFailsWithoutTheWindow) {
    const fs::path loose = *dir / "game/ui/xpac.lyt";
    testkit::writeFile(loose, "");
    const platform::ProcessResult r = run("samplewalled", {{"KX_CATALOG_PAGES", "1"}});
    std::error_code ec;
    fs::remove(loose, ec);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] filterlist: no filter list window (ui/xpac.lyt) FAILED at "), std::string::npos)
        << r.err;
    const std::set<std::string> names = files();
    for (const char* shot : {"filterlist.bmp", "filterkx.bmp", "scenario_page.bmp", "cp_staff_00.bmp"})
        EXPECT_TRUE(names.count(shot)) << shot;
}

TEST_F(PanelShotsLongRun, TheDefaultSequenceShootsThePanelTableFirstAndEndsWithItsTally) {
    const platform::ProcessResult r = run("samplewalled", {});
    const std::set<std::string> names = files();
    for (const char* shot :
         {"none", "animals", "staff", "research", "gameopts_extras", "escmenu", "zoo_rating_bar", "scenario_page"})
        EXPECT_TRUE(names.count(std::string(shot) + ".bmp")) << shot;
    const std::vector<std::string> lines = timings();
    ASSERT_GT(lines.size(), 2u + 41u);
    // The panel table's 41 rows come right after the map and the screen.
    EXPECT_EQ(lines[2 + 40].rfind("scenario_page ", 0), 0u) << lines[2 + 40];
    std::smatch tally;
    ASSERT_TRUE(std::regex_match(lines.back(), tally, std::regex("([0-9]+) ok, ([0-9]+) FAILED"))) << lines.back();
    EXPECT_EQ(r.exitCode, tally[2] == "0" ? 0 : 1) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] " + lines.back()), std::string::npos);
}

} // namespace

} // namespace kx1
