// The live-scene mode run as the program on the sample game's walled park: a small scene passes line by line
// and writes its pictures and save in the output folder only; an unknown word, a missing script, a scenario
// that is not listed and a save that does not load end with exit code 1; the interface hook lays fences.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// Each test starts the program as a process of its own and judges it from outside, by its exit
// code, its error output, its timing marks and the files it leaves.
class LiveSceneRun : public PanelShotsRun {
protected:
    // The script written beside the game and the program run on the walled park with it; extra switches too.
    platform::ProcessResult scene(const std::string& text, std::map<std::string, std::optional<std::string>> env = {}) {
        // The script is named after the running test, so two tests do not share one. A second call
        // within a test writes over the first script, which that earlier run no longer needs once
        // its result is back.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        script = (*dir / (name + ".txt")).string();
        testkit::writeFile(script, text);
        // emplace keeps an entry that is already there, so a test that passes its own
        // KX_LIVE_SCENE would win over this path.
        env.emplace("KX_LIVE_SCENE", script);
        return run("samplewalled", env);
    }
    std::string script;
};

TEST_F(LiveSceneRun, ASmallScenePassesLineByLine) {
    const platform::ProcessResult r = scene("# a pen, an animal, a keeper and a walk\n"
                                            "exhibit samplefence 10 10 4 4 Amblers\n"
                                            "animal animals/ambler/ambler.ai 11.5 11.5 f\n"
                                            "staff staff/keeper/keeper.ai 21.5 22.5\n"
                                            "guests 3\n"
                                            "run 2\n"
                                            "frames pan 2 0.5\n"
                                            "capture ../x\n"
                                            "ui lay samplefence 30 30 33 30\n"
                                            "fences 30 29 33 31\n"
                                            "save scene.zoo\n"
                                            "readback scene.zoo\n"
                                            "log\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (int line = 2; line <= 13; ++line)
        EXPECT_NE(r.err.find("[LiveScene] line " + std::to_string(line) + ": "), std::string::npos) << line;
    EXPECT_EQ(count(r.err, " - ok\n"), 12u) << r.err;
    EXPECT_NE(r.err.find("[LiveScene] done, 0 failed"), std::string::npos);
    EXPECT_NE(r.err.find("[LiveScene] fence samplefence at 30,30x"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[LiveScene] readback "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[LiveScene] animal "), std::string::npos);

    const std::set<std::string> names = files();
    // The two frames are numbered from 000. Either picture format is accepted.
    for (const char* stem : {"pan-000", "pan-001"})
        EXPECT_TRUE(names.count(std::string(stem) + ".png") || names.count(std::string(stem) + ".bmp")) << stem;
    EXPECT_TRUE(names.count("scene.zoo"));
    // "../x" stays a file of the output folder.
    for (const char* outside : {"x.png", "x.bmp"})
        EXPECT_FALSE(fs::exists(*dir / outside)) << outside;
    bool inside = false;
    // The exact safe form of "../x" is left open: a name holding "x." is enough, whatever stands
    // in for the path in front of it.
    for (const std::string& n : names)
        inside = inside || n.find("x.") != std::string::npos;
    EXPECT_TRUE(inside);
}

TEST_F(LiveSceneRun, AnUnknownWordFailsItsLineAndTheRun) {
    const platform::ProcessResult r = scene("run 1\ninfo\n\nwibble 1 2\nui lay nofence 1 1 2 1\nhappy\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[LiveScene] line 4: wibble 1 2 - FAILED"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[LiveScene] line 5: ui lay nofence 1 1 2 1 - FAILED"), std::string::npos);
    EXPECT_NE(r.err.find("[LiveScene] line 6: happy - ok"), std::string::npos);
    EXPECT_NE(r.err.find("[LiveScene] done, 2 failed"), std::string::npos);
}

TEST_F(LiveSceneRun, AMissingScriptAScenarioNotListedAndABadSaveEndTheMode) {
    const std::string missing = (*dir / "no-such-scene.txt").string();
    platform::ProcessResult r = run("samplewalled", {{"KX_LIVE_SCENE", missing}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("[LiveScene] no script " + missing), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[LiveScene] line "), std::string::npos);

    // "info" is a line that passes on its own, so exit code 1 has to come from the scenario.
    r = scene("info\n", {{"KX_LIVE_SCENARIO", "nosuch"}, {"KX_LIVE_NO_GOALS", "1"}});
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> marks = timings();
    ASSERT_FALSE(marks.empty());
    // rfind from position 0 can match only at the start, so a result of 0 means the mark begins
    // with this text. The failed start must also be the last mark: nothing is timed after it.
    EXPECT_EQ(marks.back().rfind("started scenario nosuch FAILED ", 0), 0u) << marks.back();
    EXPECT_EQ(r.err.find("[LiveScene] line "), std::string::npos);

    r = scene("info\n", {{"KX_LIVE_LOAD", (*dir / "no-such.zoo").string()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(timings().back().rfind("loaded save " + (*dir / "no-such.zoo").string() + " FAILED ", 0), 0u);
}

TEST_F(LiveSceneRun, AListedScenarioStartsBeforeTheScript) {
    const platform::ProcessResult r =
        scene("ui goals\nrun 1\n", {{"KX_LIVE_SCENARIO", "SCENARIO/SAMPLE/LAKESIDE.SCN"}, {"KX_LIVE_NO_GOALS", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // All marks are searched, because a run that goes on may add more after the start. A failed
    // start, by contrast, has to be the last one.
    bool started = false;
    for (const std::string& line : timings())
        started = started || line.rfind("started scenario SCENARIO/SAMPLE/LAKESIDE.SCN ok ", 0) == 0;
    EXPECT_TRUE(started);
    EXPECT_NE(r.err.find("[LiveScene] goals "), std::string::npos);
}

} // namespace

} // namespace kx1
