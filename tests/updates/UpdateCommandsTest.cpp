// The program's update options run as separate processes: "--check-update" [--install] against a server of the
// test's own, and "--update-ui-checks" on the sample game.

#include "../foundation/ResourceFixtures.h"
#include "../render/Canvas.h"
#include "../shell/EngineProcess.h"
#include "SampleGameCopy.h"
#include "UpdateFixtures.h"
#include "ZipWriter.h"
#include "gamescreen/UiUpdate.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx1 {

namespace {

using namespace updatetest;
namespace fs = std::filesystem;

// Gives each test a temporary folder with a game folder, a settings file and a signing key of its
// own. The settings name the key's public half, so manifests signed with the same key are accepted
// by the program that run() starts.
class UpdateCommands : public ::testing::Test {
protected:
    UpdateCommands() {
        fs::create_directories(dir / "game");
        // One byte is enough in these files for the --check-update runs. The sample game test
        // copies real content into the folder first.
        testkit::writeFile(dir / "game" / "animals.kxd", "x");
        testkit::writeFile(dir / "game" / "ui.kxd", "x");
        testkit::writeFile(dir / "zoo.ini", "[Updates]\r\npublickey=" + key.publicHex() + "\r\n");
    }
    // Starts the engine with the given options and returns its exit code and output. All paths
    // point into the temporary folder, so the settings and data of whoever runs the tests stay out
    // of it, and SDL's dummy drivers need no screen or sound device. The feed is passed on in
    // KX1_UPDATE_FEED.
    platform::ProcessResult run(std::vector<std::string> args, std::optional<std::string> feed) {
        // The program itself comes first, ahead of its options.
        args.insert(args.begin(), KX1_ENGINE_PATH);
        std::map<std::string, std::optional<std::string>> env = {{"HOME", (dir / "home").string()},
                                                                 {"XDG_DATA_HOME", std::nullopt},
                                                                 {"KX1_GAME_DIR", (dir / "game").string()},
                                                                 {"KX1_CONFIG_PATH", (dir / "zoo.ini").string()},
                                                                 {"KX1_UPDATE_FEED", feed},
                                                                 {"SDL_VIDEODRIVER", "dummy"},
                                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                                 {"DISPLAY", std::nullopt}};
        return testkit::runEngineUntil(args, env, dir.path().string(), "");
    }

    SigningKey key;
    testkit::TempDir dir;
};

// The exit codes seen here are 0 when a feed answered the check, 2 when none did and 3 when the
// requested download failed.
TEST_F(UpdateCommands, CheckUpdateAnswersWithItsExitCode) {
    const std::string installer = "the installer";
    ManifestFields fields = releaseOf("2099.1.1", installer);
    TestServer server([&](const std::string& path) {
        if (path == "/latest.yml")
            return Reply{200, manifest(key, fields)};
        // Any path but the manifest's gets three bytes, while the manifest promises the 13 bytes
        // of the installer and their hash, so a download can't pass its check.
        return Reply{200, "bad"};
    });
    platform::ProcessResult r = run({"--check-update"}, server.base());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[Updater] KX1_UPDATE_FEED offers 2099.1.1 (this is " + std::string(Updater::version()) +
                         "): " + server.base() + "KX1-Engine-Setup-2099.1.1.exe"),
              std::string::npos)
        << r.err;
    // One request means that a plain check fetches the manifest and leaves the installer alone.
    EXPECT_EQ(server.requests(), 1u);

    // "--install" counts only right after "--check-update"; here the download fails its check.
    r = run({"--check-update", "--install"}, server.base());
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("[Updater] the download failed: couldn't save the complete download"), std::string::npos)
        << r.err;
    r = run({"--install", "--check-update"}, server.base());
    // With the options the other way round the run ends like a plain check. A download attempt
    // would have given 3.
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // The server is destroyed at the end of the block, which leaves a port number that was free a
    // moment ago and has no listener. Connecting to it is then refused at once, with no wait for a
    // timeout.
    int closed;
    {
        TestServer gone([](const std::string&) { return Reply{}; });
        closed = gone.port();
    }
    r = run({"--check-update"}, "http://127.0.0.1:" + std::to_string(closed) + "/");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("[Updater] KX1_UPDATE_FEED: couldn't reach it"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[Updater] no feed answered"), std::string::npos) << r.err;
    r = run({"--check-update"}, "");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("[Updater] KX1_UPDATE_FEED: a bad address"), std::string::npos) << r.err;
}

// The programs the tests start look up no host name: a feed named by its host is refused the lookup, so that no
// query leaves this machine, and noted, which fails the test that started it. This test takes its own note away.
TEST_F(UpdateCommands, AHostNameAProgramLooksUpIsRefusedAndNoted) {
    // The variable names a file shared by the test programs, to which refused lookups are
    // appended.
    const char* notes = std::getenv("KX1_TESTS_LOOKUPS");
    ASSERT_TRUE(notes && *notes);
    const std::string before = testkit::readFile(notes);
    const platform::ProcessResult r = run({"--check-update"}, "https://updates.kx1-engine.invalid/");
    // Notes are added at the end, so whatever follows the earlier length belongs to this run.
    const std::string noted = testkit::readFile(notes).substr(before.size());
    // The file is put back before the first expectation, so it is restored even if one of them
    // fails. The .invalid ending is reserved and never belongs to a real host.
    testkit::writeFile(notes, before);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("[Updater] KX1_UPDATE_FEED: couldn't reach it"), std::string::npos) << r.err;
    EXPECT_TRUE(noted.ends_with("/kx1-engine: updates.kx1-engine.invalid\n")) << noted;
}

TEST_F(UpdateCommands, UpdateUiChecksPassOnTheSampleGame) {
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // Leftovers of an earlier run: the report must be replaced, or the search for FAIL below would
    // find this line, and the old picture must be overwritten, or it would fail the PNG check.
    testkit::writeFile(out / "checks.txt", "FAIL an earlier run\n");
    testkit::writeFile(out / "update-2.png", "old");
    // Read before the run, to compare byte for byte afterwards.
    const std::string settings = testkit::readFile(dir / "zoo.ini");
    platform::ProcessResult r = run({"--update-ui-checks", out.string()}, "http://127.0.0.1:9/");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The options window's checks at its end press switches on a copy: the settings file is as it was.
    EXPECT_EQ(testkit::readFile(dir / "zoo.ini"), settings);
    const std::string report = testkit::readFile(out / "checks.txt");
    EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
    EXPECT_NE(report.find("PASS version and status labels exist\n"), std::string::npos);
    EXPECT_NE(report.find("PASS native footer shadowtext\n"), std::string::npos);
    EXPECT_NE(report.find("PASS footer baseline Update could not finish\n"), std::string::npos);
    EXPECT_NE(report.find("PASS Escape dismisses and cancels automatic install\n"), std::string::npos);
    size_t dialogLines = 0;
    // Counts the matches by searching on from one past the last hit. Seven statuses are captured
    // and six of them show the window, with seven elements checked in each, which makes 42 lines.
    for (size_t at = report.find("dialog contains element"); at != std::string::npos;
         at = report.find("dialog contains element", at + 1))
        ++dialogLines;
    EXPECT_EQ(dialogLines, 6u * 7u); // every status but 2 shows the window
    for (int status : {2, 3, 4, 5, 6, 8, 9}) {
        const fs::path png = out / ("update-" + std::to_string(status) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        // A PNG file starts with one byte that isn't text and then the letters PNG, so the
        // comparison begins at 1.
        EXPECT_EQ(testkit::readFile(png).substr(1, 3), "PNG");
    }
    EXPECT_FALSE(fs::exists(out / "update-7.png"));
}

// Runs the checks inside the test process on a start layout that has only a title. The missing
// label gives a FAIL line and a result of 1, the footer checks that build on it are left out, and
// the dialog captures still run.
TEST(UpdateUiChecks, AStartLayoutWithoutAVersionLabelFails) {
    testkit::TempDir dir;
    testkit::ScopedCwd cwd(dir.path());
    testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
    testkit::writeZip(dir / "ui.kxd", {{"ui/startup.lyt", "[layoutinfo]\r\nid=7100\r\n[title]\r\ntype=UIText\r\n"}});
    testkit::LoadedResources files(dir / "zoo.ini");
    rendertest::Canvas canvas(800, 600);
    EXPECT_EQ(runUpdateUiChecks(canvas.renderer, &files.resources, (dir / "out").string()), 1);
    const std::string report = testkit::readFile(dir / "out" / "checks.txt");
    // Takes the first line with its line end. If the report had none, npos + 1 would wrap to 0 and
    // the comparison would fail on an empty string.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "FAIL version and status labels exist\n");
    EXPECT_EQ(report.find("native footer"), std::string::npos);
    EXPECT_EQ(report.find("footer baseline"), std::string::npos);
    EXPECT_NE(report.find("PASS capture Checking for Updates"), std::string::npos);

    // A folder that cannot be made: one line on standard error, a failure, nothing written.
    testkit::writeFile(dir / "file", "x");
    ::testing::internal::CaptureStderr();
    // "file" is a regular file, so no folder can be made beneath it, whatever rights the user has.
    EXPECT_NE(runUpdateUiChecks(canvas.renderer, &files.resources, (dir / "file" / "out").string()), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 looks only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(err.rfind("--update-ui-checks: can't make the folder ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "file"));
}

} // namespace

} // namespace kx1
