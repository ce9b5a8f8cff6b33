// The program itself, started as a separate process on the sample game folder; its window is closed once
// the start screen is up.

#include "EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Paths.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Each test gets its own temporary folder holding a copy of the sample game and a home folder
// path, so nothing remembered by one test reaches another. The tests differ in the environment and
// the working folder they pass to run, the two things that decide where the game is found.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
    }

    // Starts the program with a fresh HOME, no display and no game folder setting unless given.
    platform::ProcessResult run(std::map<std::string, std::optional<std::string>> env, const std::string& cwd,
                                std::vector<std::string> args = {}) {
        // emplace leaves a key that is already in the map alone, so values passed by a test win
        // over these defaults. That is how KX1_GAME_DIR survives the nullopt further down.
        env.emplace("HOME", (dir / "home").string());
        env.emplace("XDG_DATA_HOME", std::nullopt);
        env.emplace("DISPLAY", std::nullopt);
        env.emplace("WAYLAND_DISPLAY", std::nullopt);
        env.emplace("KX1_GAME_DIR", std::nullopt);
        env.emplace("KX1_SOURCE_DIR", std::nullopt);
        env.emplace("KX1_CONFIG_PATH", std::nullopt);
        // A portable program keeps its mods config beside itself: here in the test's folder.
        env.emplace("KX1_MODS_CONFIG", (dir / "mods.cfg").string());
        env.emplace("WINEPREFIX", std::nullopt);
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        args.insert(args.begin(), KX1_ENGINE_PATH);
        return testkit::runEngineUntil(args, env, cwd, "[Menu] ");
    }

    // Declared first because the two paths below are built from it.
    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    // The place for user data under HOME when XDG_DATA_HOME is not set, which is why run clears
    // that variable.
    std::filesystem::path user = dir / "home" / ".local" / "share" / "kx1-engine";
};

TEST_F(Startup, InstalledModeOnTheSampleGame) {
    platform::ProcessResult r = run({{"KX1_GAME_DIR", game.string()}}, dir.path().string());
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Memory tracking initialized"), std::string::npos);
    EXPECT_NE(r.err.find("[Paths] installed: the game in " + game.string() + "/, our things in " + user.string() + "/"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("KX1-Engine "), std::string::npos);
    EXPECT_EQ(testkit::readFile(user / "game-folder.txt"), game.string() + "\n");
    // The default settings file, and what the display settings add to it.
    const std::string& defaults = Paths::defaultSettingsText();
    // 33 line feeds and 33 carriage returns go with Windows line endings, so an edit to the
    // default text has to keep them in pairs and update these numbers.
    EXPECT_EQ(defaults.size(), 516u);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), '\n'), 33);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), '\r'), 33);
    std::string settings = testkit::readFile(user / "zoo.ini");
    // Only the beginning is compared, because the display settings are written after the default
    // text.
    EXPECT_EQ(settings.substr(0, defaults.size()), defaults);

    // The next start keeps the file as it is.
    platform::ProcessResult again = run({{"KX1_GAME_DIR", game.string()}}, dir.path().string());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(testkit::readFile(user / "zoo.ini"), settings);
}

TEST_F(Startup, RememberedFolderServesTheNextStart) {
    // The first run stores the folder in game-folder.txt. The second gets no setting and starts
    // outside the game folder, so only that stored path can lead it to the game.
    ASSERT_EQ(run({{"KX1_GAME_DIR", game.string()}}, dir.path().string()).exitCode, 0);
    platform::ProcessResult r = run({}, dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[Paths] installed: the game in " + game.string()), std::string::npos);
}

TEST_F(Startup, PortableInTheGameFolder) {
    platform::ProcessResult r = run({}, game.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[Paths] portable: the game's files are in " + game.string() + "/"), std::string::npos)
        << r.err;
    // A portable start must leave the home folder untouched. The mods config does not interfere,
    // since run points it at the test's own folder.
    EXPECT_FALSE(std::filesystem::exists(user));
}

TEST_F(Startup, NoGameFolderEndsWithOne) {
    platform::ProcessResult r = run({}, dir.path().string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Memory tracking initialized"), std::string::npos);
    const std::string last = "KX1-Engine needs Kestrelia to play: it uses the game's own art, sounds and maps, and "
                             "comes with none of them.\n\nInstall Kestrelia, or start KX1-Engine again and pick its "
                             "folder.\n\nYou can also set the environment variable KX1_GAME_DIR to Kestrelia's "
                             "folder.\n";
    // The sizes are unsigned: with a shorter output the subtraction below would wrap round and
    // substr would throw instead of failing the test cleanly.
    ASSERT_GE(r.err.size(), last.size());
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last);
    // A failed start must not remember a folder, or the next start would take it up.
    EXPECT_FALSE(std::filesystem::exists(user / "game-folder.txt"));
}

} // namespace

} // namespace kx1
