// The flyer, scenery-audit and maul-save modes run as the program on the sample game: their log lines and
// pictures, the maul zoo saved and read back, and the runs that fail (nothing to photograph or watch, a save that
// could not be written).

#include "../SavedZooLoad.h"
#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class FlyerAuditMaulRun : public UnattendedRun {};

TEST_F(FlyerAuditMaulRun, EachLaunchedFlyerIsShotByDayAndLit) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_FLYER_SHOTS", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const size_t shots = count(r.err + r.out, "[Flyers] ");
    ASSERT_GE(shots, 1u) << r.err;
    ASSERT_LE(shots, 4u);
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = "flyer-" + std::to_string(i);
        EXPECT_EQ(fs::exists(out / (name + ".bmp")), i < shots) << name;
        EXPECT_EQ(fs::exists(out / (name + "-lit.bmp")), i < shots) << name;
    }
    EXPECT_TRUE(std::regex_search(r.err + r.out, std::regex("\\[Flyers\\] 0 kind [0-9]+ at [0-9.]+,[0-9.]+")));
}

TEST_F(FlyerAuditMaulRun, TheMaulZooIsSavedWithItsBearAndLoads) {
    const fs::path file = *dir / "maul.kx1save";
    const platform::ProcessResult r = run("samplewalled", {{"KX_MAUL_SAVE", file.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::regex_search(logLine(r, "[Maul] "), std::regex("^\\[Maul\\] [1-9][0-9]* guests let in"))) << r.err;
    const std::string line = logLine(r, "[Maul] bear ");
    EXPECT_TRUE(std::regex_search(line, std::regex("^\\[Maul\\] bear [0-9]+ at [0-9]+,[0-9]+ with [1-9][0-9]* guests "
                                                   "near, [0-9]+ guests in the zoo, 0 staff let go; saved ")))
        << line;
    EXPECT_TRUE(line.ends_with("saved " + file.string() + ": 1")) << line;
    EXPECT_TRUE(fs::exists(out / "maul_save.bmp"));
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.animals, 1u);
}

TEST_F(FlyerAuditMaulRun, AMaulZooThatCannotBeSavedFailsTheRun) {
    testkit::writeFile(*dir / "blocker", "a file, not a folder");
    const std::string path = (*dir / "blocker" / "maul.kx1save").string();
    const platform::ProcessResult r = run("samplewalled", {{"KX_MAUL_SAVE", path}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(logLine(r, "[Maul] bear ").ends_with("saved " + path + ": 0")) << r.err;
}

// The six rounds' lines of an audit run.
void expectSixRounds(const std::string& log) {
    for (int round = 0; round < 6; ++round)
        EXPECT_TRUE(
            std::regex_search(log, std::regex("\\[Audit\\] round " + std::to_string(round) +
                                              ": [0-9]+ guests, [0-9]+ using, [0-9]+ on water, [0-9]+ walking")))
            << round;
}

TEST_F(FlyerAuditMaulRun, TheAuditPlacesTheLandItemsBesideThePathsAndTheGuestsUseThem) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_AUDIT_WORLD", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string log = r.err + r.out;
    for (const char* stem : {"other/bench", "other/picnic", "other/sbench", "building/swing", "building/dslide",
                             "building/bounce", "building/aqbounce", "building/bgrstnd", "building/drkstnd",
                             "building/bathroom", "building/dinoputt", "other/picnic2", "other/aqbench"}) {
        const std::string file = std::string("scenery/") + stem + ".ai";
        EXPECT_TRUE(std::regex_search(log, std::regex("\\[Audit\\] " + file + " at [0-9.]+,[0-9.]+ facing [0246]\n")))
            << file;
        const std::string shot = std::string(stem).substr(std::string(stem).find('/') + 1);
        for (int round : {0, 5})
            EXPECT_TRUE(fs::exists(out / ("audit-" + shot + "-" + std::to_string(round) + ".bmp"))) << shot;
    }
    // The boat shacks stand side by side on the pond's shore, from the walk's north end: each faces south, its
    // door on the shore path and its pier over the water behind it.
    for (const auto& [stem, at] :
         {std::pair{"boatshak", "20.5,7.5"}, {"chroom", "21.5,7.5"}, {"dolshack", "19.5,7.5"}}) {
        const std::string file = std::string("scenery/building/") + stem + ".ai";
        EXPECT_NE(log.find("[Audit] " + file + " at " + at + " facing 4\n"), std::string::npos) << file;
        for (int round : {0, 5})
            EXPECT_TRUE(fs::exists(out / ("audit-" + std::string(stem) + "-" + std::to_string(round) + ".bmp")))
                << stem;
    }
    EXPECT_EQ(log.find("[Audit] no spot for "), std::string::npos) << log;
    expectSixRounds(log);
    // Tired, hungry, thirsty and pressed guests find the seats, stands and restrooms by the paths, and guests
    // take the boats out onto the pond.
    EXPECT_TRUE(std::regex_search(log, std::regex("\\[Audit\\] round [0-5]: [0-9]+ guests, [1-9][0-9]* using"))) << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex("\\[Audit\\] round [0-5]: [0-9]+ guests, [0-9]+ using, [1-9][0-9]* on water")))
        << log;
}

TEST_F(FlyerAuditMaulRun, AnAuditWithNothingPlacedStillRunsItsRoundsAndFails) {
    // Without a zoo gate there is no path from the entrance to place the items beside.
    const platform::ProcessResult r = run("samplebare", {{"KX_AUDIT_WORLD", ""}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string log = r.err + r.out;
    EXPECT_NE(log.find("[Audit] no spot for scenery/other/bench.ai"), std::string::npos) << log;
    EXPECT_NE(log.find("[Audit] no spot for scenery/building/dolshack.ai"), std::string::npos) << log;
    EXPECT_NE(log.find("[Audit] no item could be placed: nothing to watch"), std::string::npos) << log;
    expectSixRounds(log);
}

} // namespace

} // namespace kx1
