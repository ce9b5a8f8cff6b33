// The game benchmark as the program runs it on the sample game (headless, software renderer): the short cycle
// bench with its tables, checks and three captures, and the refusals that end the program with 1 before the
// frame loop.

#include "GameBenchRun.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::GameBenchRun;

TEST_F(GameBenchRun, TheShortCycleBenchWritesItsTablesChecksAndCaptures) {
    // The program itself writes the edge-scroll key at every start; the bench adds nothing.
    const std::string settings = "[user]\r\nfpslimit=30\r\nvsync=1\r\nedgescroll=1\r\n";
    testkit::TempDir own;
    testkit::writeFile(own / "zoo.ini", settings);
    const fs::path out = own / "bench/out";
    // A rate of 3 is not offered: the run asks for 1.
    const platform::ProcessResult r = bench({{"KX_GAME_BENCH_OUT", out.string()},
                                             {"KX_GAME_BENCH_SMOKE", "1"},
                                             {"KX_GAME_BENCH_SECONDS", "2"},
                                             {"KX_GAME_BENCH_RATE", "3"},
                                             {"KX1_CONFIG_PATH", (own / "zoo.ini").string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> frames = lines(out / "frames.csv");
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], "elapsed_seconds,frame_ms,simulation_ms,game_seconds,hour,requested_rate,pending_seconds,"
                         "discarded_seconds,moving,rotation,lights,faces,actors,guests,animals,paused");
    // Without the lighting switch the lights, faces and actors columns stay 0; the zoo runs with its six animals.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i].find(",0,0,0,"), std::string::npos) << frames[i];
    const std::string status = testkit::readFile(out / "status.txt");
    for (const char* line :
         {"\nrequested_rate=1\n", "\nfull_cycle_required=0\n", "\nwarmup_seconds=2\n", "\nminimum_seconds=2\n",
          "\nanimals=", "measurement_started=1\n", "progress_seconds=", "\ncomplete=1\n"})
        EXPECT_NE(status.find(line), std::string::npos) << line << "\n" << status;
    EXPECT_EQ(testkit::readFile(out / "checks.txt"), "PASS simulation advances\nPASS minimum wall-clock duration\n"
                                                     "PASS night-to-off capture sequence complete\n");
    for (const char* shot : {"daylight-before", "night-before-switch-off", "daylight-after-switch-off"})
        EXPECT_TRUE(fs::exists(out / (std::string(shot) + ".png"))) << shot;
    EXPECT_EQ(pictures(out), 3u);
    // The run's frame limit and vsync never reach the player's settings.
    EXPECT_EQ(testkit::readFile(own / "zoo.ini"), settings);
}

TEST_F(GameBenchRun, AStartThatCannotRunEndsTheProgramWithOne) {
    testkit::TempDir own;
    testkit::writeFile(own / "file", "not a folder");
    struct Case {
        const char* what;
        std::map<std::string, std::optional<std::string>> env;
        const char* log;
    } cases[] = {
        {"empty output", {{"KX_GAME_BENCH_OUT", ""}}, "[GameBench] KX_GAME_BENCH_OUT names no output folder"},
        {"output under a file", {{"KX_GAME_BENCH_OUT", (own / "file/out").string()}}, "can't make the output folder"},
        {"zoo without output", {{"KX_GAME_BENCH_ZOO", (own / "z.kx1save").string()}}, "needs KX_GAME_BENCH_OUT"},
        {"missing zoo",
         {{"KX_GAME_BENCH_ZOO", (own / "none.kx1save").string()}, {"KX_GAME_BENCH_OUT", (own / "o").string()}},
         "can't load the zoo"},
    };
    for (const Case& c : cases) {
        const platform::ProcessResult r = bench(c.env);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.log), std::string::npos) << c.what << "\n" << r.err;
    }
}

} // namespace

} // namespace kx1
