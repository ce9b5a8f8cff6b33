// The game benchmark as the program runs it on the sample game (headless, software renderer): the short cycle
// bench with its tables, checks and three captures, the zoo bench's capture phase on a saved zoo, and the
// refusals that end the program with 1 before the frame loop.

#include "../animals/AnimalFixtures.h"
#include "PanelShotsRun.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Starts the real program as a child process with benchmark switches in its environment, then
// judges it by exit code, error log and the files it leaves. The suite prepares one sample game
// that its tests share, while the results go to folders of the test's own. A test hands its
// switches to bench(), which fills in the rest of the environment and waits for the result;
// lines() and pictures() then read the output folder. The zoo test first saves a zoo inside the
// test process and gives that file to the program.
class GameBenchRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both objects are made once for the suite, so they are static pointers: the path of the
        // game can only be worked out after the temporary folder exists.
        dir = new testkit::TempDir;
        std::string error;
        game = new fs::path(testkit::sampleGameToRead(*dir / "spare", &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete dir;
        game = nullptr;
        dir = nullptr;
    }
    // The program on the sample game with the benchmark's switches; its settings file in the scratch folder.
    platform::ProcessResult bench(std::map<std::string, std::optional<std::string>> env, const fs::path& gameDir = {}) {
        // The folder carries the running test's name, so tests do not share settings or a home
        // folder. Several calls within one test do share it.
        scratch = *dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(scratch / "home");
        // emplace() leaves an existing key alone, so what the test passed wins over everything
        // added here; the cycle test relies on this for its own KX1_CONFIG_PATH. An entry with
        // nullopt is not the same as an empty string: the "empty output" case passes "" and still
        // expects the bench to try to start.
        for (const char* name :
             {"KX_GAME_BENCH_OUT", "KX_GAME_BENCH_ZOO", "KX_GAME_BENCH_SMOKE", "KX_GAME_BENCH_SECONDS",
              "KX_GAME_BENCH_RATE", "KX_GAME_BENCH_LIGHTING", "KX_GAME_BENCH_SHOTS_ONLY", "KX_GAME_BENCH_NAME",
              "KX_GAME_BENCH_FPS", "KX_GAME_BENCH_KEYS", "XDG_DATA_HOME", "DISPLAY"})
            env.emplace(name, std::nullopt);
        env.emplace("HOME", (scratch / "home").string());
        env.emplace("KX1_GAME_DIR", (gameDir.empty() ? *game : gameDir).string());
        env.emplace("KX1_CONFIG_PATH", (scratch / "zoo.ini").string());
        env.emplace("KX1_MODS_CONFIG", (scratch / "mods.cfg").string());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        // The feed points at the local machine, so a run does not depend on an outside server.
        env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
        return testkit::runEngineUntil({KX1_ENGINE_PATH}, env, scratch.string(), "");
    }
    static std::vector<std::string> lines(const fs::path& file) {
        std::vector<std::string> all;
        std::istringstream in(testkit::readFile(file));
        // A final newline adds no empty entry, and an empty file gives an empty list, so the size
        // is the number of rows including the header.
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    static size_t pictures(const fs::path& folder) {
        size_t n = 0;
        // With the error code a missing folder counts as 0 pictures instead of throwing.
        // Subfolders are not searched.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            n += e.path().extension() == ".png" ? 1 : 0;
        return n;
    }

    static inline testkit::TempDir* dir = nullptr;
    static inline fs::path* game = nullptr;
    fs::path scratch;
};

TEST_F(GameBenchRun, TheShortCycleBenchWritesItsTablesChecksAndCaptures) {
    // The program itself writes the edge-scroll key at every start; the bench adds nothing.
    const std::string settings = "[user]\r\nfpslimit=30\r\nvsync=1\r\nedgescroll=1\r\n";
    testkit::TempDir own;
    testkit::writeFile(own / "zoo.ini", settings);
    // Neither "bench" nor "out" exists yet, so the program has to create both levels itself.
    const fs::path out = own / "bench/out";
    // A rate of 3 is not offered: the run asks for 1.
    const platform::ProcessResult r = bench({{"KX_GAME_BENCH_OUT", out.string()},
                                             {"KX_GAME_BENCH_SMOKE", "1"},
                                             {"KX_GAME_BENCH_SECONDS", "2"},
                                             {"KX_GAME_BENCH_RATE", "3"},
                                             {"KX1_CONFIG_PATH", (own / "zoo.ini").string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> frames = lines(out / "frames.csv");
    // The header and at least one recorded frame; without this the loop below could pass on no
    // rows at all.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], "elapsed_seconds,frame_ms,simulation_ms,game_seconds,hour,requested_rate,pending_seconds,"
                         "discarded_seconds,moving,rotation,lights,faces,actors,guests,animals,paused");
    // Without the lighting switch the lights, faces and actors columns stay 0; the zoo runs with its six animals.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i].find(",0,0,0,"), std::string::npos) << frames[i];
    const std::string status = testkit::readFile(out / "status.txt");
    // The newlines around a key pin the whole line: "\nrequested_rate=1\n" does not match a line
    // with 10 or 13.
    for (const char* line :
         {"\nrequested_rate=1\n", "\nfull_cycle_required=0\n", "\nwarmup_seconds=2\n", "\nminimum_seconds=2\n",
          "\nanimals=", "measurement_started=1\n", "progress_seconds=", "\ncomplete=1\n"})
        EXPECT_NE(status.find(line), std::string::npos) << line << "\n" << status;
    // Comparing the whole file also fixes the order of the checks and rules out a FAIL line or an
    // extra one.
    EXPECT_EQ(testkit::readFile(out / "checks.txt"), "PASS simulation advances\nPASS minimum wall-clock duration\n"
                                                     "PASS night-to-off capture sequence complete\n");
    for (const char* shot : {"daylight-before", "night-before-switch-off", "daylight-after-switch-off"})
        EXPECT_TRUE(fs::exists(out / (std::string(shot) + ".png"))) << shot;
    // Together with the three names above, this means no other picture lies in the folder.
    EXPECT_EQ(pictures(out), 3u);
    // The run's frame limit and vsync never reach the player's settings.
    EXPECT_EQ(testkit::readFile(own / "zoo.ini"), settings);
}

TEST_F(GameBenchRun, AStartThatCannotRunEndsTheProgramWithOne) {
    testkit::TempDir own;
    // A regular file cannot hold a folder, so the path "file/out" below it can never be created.
    testkit::writeFile(own / "file", "not a folder");
    struct Case {
        const char* what;
        std::map<std::string, std::optional<std::string>> env;
        const char* log;
    } cases[] = {
        {"empty output", {{"KX_GAME_BENCH_OUT", ""}}, "[GameBench] the cycle bench did not start"},
        {"output under a file", {{"KX_GAME_BENCH_OUT", (own / "file/out").string()}}, "can't make the output folder"},
        {"zoo without output", {{"KX_GAME_BENCH_ZOO", (own / "z.kx1save").string()}}, "needs KX_GAME_BENCH_OUT"},
        {"missing zoo",
         {{"KX_GAME_BENCH_ZOO", (own / "none.kx1save").string()}, {"KX_GAME_BENCH_OUT", (own / "o").string()}},
         "can't load the zoo"},
    };
    for (const Case& c : cases) {
        // bench() takes the map by value, so its additions stay out of the case table.
        const platform::ProcessResult r = bench(c.env);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.log), std::string::npos) << c.what << "\n" << r.err;
    }
}

TEST_F(GameBenchRun, TheZooBenchsCapturePhaseWritesThirtyFourPictures) {
    testkit::TempDir own;
    const fs::path zoo = own / "z.kx1save";
    {
        // Declared first in this block, so it is destroyed last: the world and the screen are
        // given pointers to its resources. The block ends before the program starts, so only the
        // saved file links the two.
        animaltest::LoadedSampleGame loaded;
        ASSERT_TRUE(loaded.ok) << loaded.error;
        World world(&loaded.resources);
        ASSERT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
        ZooSim books;
        UiGameScreen screen(&loaded.resources, "ui/main.lyt", "ui/gamescrn.lyt");
        ASSERT_TRUE(SaveGame::save(zoo.string(), world, books, screen, "freeform/samplesmall.scn"))
            << SaveGame::lastError();
    }
    const fs::path out = own / "zoo-out";
    const platform::ProcessResult r = bench(
        {{"KX_GAME_BENCH_ZOO", zoo.string()}, {"KX_GAME_BENCH_OUT", out.string()}, {"KX_GAME_BENCH_SHOTS_ONLY", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pictures(out), 34u);
    // Samples from both ends of the numbering. Numbers 0 to 7 for pan and for held make 16, with
    // "off" 17, and day and night together 34.
    for (const char* shot :
         {"day-pan0", "day-pan7", "day-held0", "day-held7", "day-off", "night-pan0", "night-held7", "night-off"})
        EXPECT_TRUE(fs::exists(out / (std::string(shot) + ".png"))) << shot;
    const std::string status = testkit::readFile(out / "status.txt");
    // rfind() from position 0 tests only the start of the text, so these must be the first two
    // lines. No bench name is passed, and the name reads "zoo".
    EXPECT_EQ(status.rfind("name=zoo\nzoo=" + zoo.string() + "\n", 0), 0u) << status;
    EXPECT_NE(status.find("\ncomplete=1\n"), std::string::npos) << status;
    // The first phase records nothing: no statistics line.
    EXPECT_EQ(status.find(" frames "), std::string::npos) << status;
    // Only the header row is expected, as no frame is recorded in this phase.
    EXPECT_EQ(lines(out / "frames.csv"),
              (std::vector<std::string>{"phase,elapsed_seconds,frame_ms,hour,camera_x,camera_y"}));
    EXPECT_EQ(testkit::readFile(out / "checks.txt"), "");
}

} // namespace

} // namespace kx1
