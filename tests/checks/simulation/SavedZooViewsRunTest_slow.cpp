// The saved-zoo view modes and the scenario page mode run as the program on the sample game: the pictures and
// log lines they promise, the guide trip report of a zoo with a guide, and the refusals that fail the run. Each
// run goes through the first panel pass first, so these take a while.

#include "../../shell/EngineRun.h"
#include "../../shell/GameStartGuard.h"
#include "../PanelShotsRun.h"
#include "checks/simulation/GuideTripReport.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "staff/Staff.h"
#include "world/World.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class SavedZooViewsRun : public PanelShotsRun {
protected:
    static void SetUpTestSuite() {
        PanelShotsRun::SetUpTestSuite();
        // The walled park with one tour guide on its walk, saved as the program saves it.
        testkit::GameStartGuard guard;
        testkit::EngineRun run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(gameWorld && gameWorld->loadFreeform("freeform/samplewalled.scn"));
        createHud(&run.engine->resources(), gameWorld, 75000);
        currentGameName = "freeform/samplewalled.scn";
        // Without a guide: the zoo's lines and the totals, no guide line at all.
        const std::string none = guideTripReport(*gameWorld, 1);
        EXPECT_TRUE(none.ends_with("guests 0, exhibits 0\n")) << none;
        EXPECT_EQ(none.find("guide"), std::string::npos) << none;
        Staff& staff = gameWorld->staff;
        for (size_t i = 0; i < staff.types.size() && guide < 0; ++i)
            if (staff.types[i].kind == Staff::Guide)
                guide = staff.hire(static_cast<int>(i), 20.5f, 30.5f, gameWorld->map, gameWorld->fences, 0);
        ASSERT_GE(guide, 0);
        // The report itself, on the running zoo: the guide is listed, followed and summed up.
        const std::string report = guideTripReport(*gameWorld, 1);
        EXPECT_NE(report.find("guide " + std::to_string(guide) + " assigned to\n"), std::string::npos) << report;
        EXPECT_NE(report.find("0s guide " + std::to_string(guide) + " at 20,30 job "), std::string::npos) << report;
        EXPECT_EQ(report.find("1s guide " + std::to_string(guide) + " at"), std::string::npos) << report;
        EXPECT_NE(report.find("guests 0, exhibits 0\n"), std::string::npos) << report;
        ASSERT_TRUE(saveRunningZoo((*dir / "a.kx1save").string()));
        destroyHud();
        run.engine->shutDown();
    }
    static inline int guide = -1;
};

TEST_F(SavedZooViewsRun, ASaveIsPhotographedTurnedAndZoomedAndResavedAsABaseGameZoo) {
    const std::string zoo = (*dir / "b.zoo").string();
    platform::ProcessResult r =
        run("samplesmall",
            {{"KX_VIEW_SAVE", (*dir / "a.kx1save").string()}, {"KX_VIEW_ZOOMS", "1"}, {"KX_VIEW_RESAVE", zoo}});
    std::string log = r.out + r.err;
    EXPECT_EQ(r.exitCode, 0) << log;
    const std::set<std::string> names = files();
    for (const char* shot : {"save_view.bmp", "save_view_rot1.bmp", "save_view_rot2.bmp", "save_view_rot3.bmp",
                             "save_zoom_50.bmp", "save_zoom_70.bmp", "save_zoom_90.bmp", "save_zoom_110.bmp",
                             "save_zoom_130.bmp", "save_zoom_160.bmp", "save_zoom_200.bmp", "save_zoom_250.bmp"})
        EXPECT_TRUE(names.count(shot)) << shot;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\[ViewSave\] frame [0-9.]+ ms, fence drawables [1-9][0-9]*)")))
        << log;
    EXPECT_NE(log.find("[ViewSave] map freeform/samplewalled.scn cash 75000 goals 24"), std::string::npos) << log;
    EXPECT_NE(log.find("resaved " + zoo + " ok"), std::string::npos) << log;

    // The base-game zoo our export wrote is viewed the same way; its guide's trips go to guides.txt.
    r = run("samplesmall", {{"KX_VIEW_SAVE", zoo}, {"KX_VIEW_ZOOMS", "1"}}, (*dir / "fromzoo").string());
    log = r.out + r.err;
    EXPECT_EQ(r.exitCode, 0) << log;
    EXPECT_TRUE(files().count("save_zoom_250.bmp")) << log;
    EXPECT_NE(log.find("[ViewSave] frame "), std::string::npos) << log;

    r = run("samplesmall", {{"KX_VIEW_SAVE", zoo}, {"KX_VIEW_GUIDES", "0"}}, (*dir / "guides").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string guides = testkit::readFile(*dir / "guides/guides.txt");
    EXPECT_TRUE(std::regex_search(guides, std::regex(R"(\nSUMMARY guide [0-9]+: trips [0-9]+, talks [0-9]+, ended )"
                                                     R"(with no group [0-9]+, average group [0-9.]+, largest [0-9]+, )"
                                                     R"(to tanks 0, exhibits [0-9]+, over 1 s\n$)")))
        << guides;
    EXPECT_FALSE(files().count("save_view.bmp")); // the report ends the mode
}

// The tour fixture zoo (a zebra paddock, its viewing tiles, guests and two tour guides) played for a minute:
// every guide starts trips and gives talks to the group that gathered, and each talk is counted in its summary.
TEST_F(SavedZooViewsRun, TheGuidesOfTheTourZooTakeTripsAndTalkToTheirGroups) {
    const std::string zoo = (*dir / "tour.kx1save").string();
    platform::ProcessResult r = run("samplewalled", {{"KX_TOUR_ZOO", zoo}}, (*dir / "tourzoo").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = run("samplewalled", {{"KX_VIEW_SAVE", zoo}, {"KX_VIEW_GUIDES", "60"}}, (*dir / "tourguides").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string guides = testkit::readFile(*dir / "tourguides/guides.txt");
    EXPECT_NE(guides.find("exhibit 1 Tour paddock animals 4 viewing tiles 32\n"), std::string::npos) << guides;
    const std::regex summary(R"(\nSUMMARY guide ([0-9]+): trips ([0-9]+), talks ([0-9]+), ended with no group [0-9]+, )"
                             R"(average group ([0-9.]+), largest ([0-9]+), to tanks 0, exhibits 1, over 60 s)");
    int summaries = 0;
    for (auto it = std::sregex_iterator(guides.begin(), guides.end(), summary); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ++summaries;
        EXPECT_GE(std::stoi(m[2]), 1) << m[0];
        EXPECT_GE(std::stoi(m[3]), 1) << m[0];
        EXPECT_GE(std::stoi(m[5]), 1) << m[0];
        EXPECT_NE(guides.find("s guide " + m[1].str() + " talks to "), std::string::npos) << guides;
    }
    EXPECT_EQ(summaries, 2) << guides;
}

TEST_F(SavedZooViewsRun, AMissingSaveFailsTheRun) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_VIEW_SAVE", (*dir / "none.kx1save").string()}});
    const std::string log = r.out + r.err;
    EXPECT_EQ(r.exitCode, 1) << log;
    EXPECT_NE(log.find("loaded save " + (*dir / "none.kx1save").string() + " FAILED"), std::string::npos) << log;
    EXPECT_FALSE(files().count("save_view.bmp"));
}

TEST_F(SavedZooViewsRun, TheScenarioPageIsPhotographedAndANameNoFileHoldsFails) {
    platform::ProcessResult r = run("samplesmall", {{"KX_SCENARIO_PAGE", "lakeside:3"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(files().count("scenario_page.bmp"));
    const std::vector<std::string> lines = timings();
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(text); });
    };
    EXPECT_TRUE(
        has("scenario page: scenario/sample/lakeside.scn name 'Lakeside Zoo (Beginner)', 62 story chars, 6 lines "))
        << r.err;
    EXPECT_TRUE(has("    Bring in 40 guests [ui/scenario/pending] ")) << r.err;

    r = run("samplesmall", {{"KX_SCENARIO_PAGE", "nomatch"}}, (*dir / "nomatch").string());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::vector<std::string> refused = timings();
    EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [](const std::string& l) {
        return l.starts_with("scenario page: scenario not started FAILED ");
    }));
}

} // namespace

} // namespace kx1
