// What the program tells the player when it cannot start, run as a separate process without a display, where
// message boxes go to standard error: no sound device, and a game folder setting that names no game.

#include "EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class StartupMessages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
    }

    platform::ProcessResult run(std::map<std::string, std::optional<std::string>> env) {
        env.emplace("HOME", (dir / "home").string());
        env.emplace("XDG_DATA_HOME", std::nullopt);
        env.emplace("DISPLAY", std::nullopt);
        env.emplace("WAYLAND_DISPLAY", std::nullopt);
        env.emplace("KX1_SOURCE_DIR", std::nullopt);
        env.emplace("KX1_CONFIG_PATH", std::nullopt);
        env.emplace("WINEPREFIX", std::nullopt);
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        return testkit::runEngineUntil({KX1_ENGINE_PATH}, env, dir.path().string(), "[Menu] ");
    }

    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
};

TEST_F(StartupMessages, NoSoundDeviceKeepsItsCodeAndSaysHowToPlaySilently) {
    // ALSA without a sound card: the driver starts, the device does not open.
    platform::ProcessResult r = run({{"KX1_GAME_DIR", game.string()}, {"SDL_AUDIODRIVER", "alsa"}});
    ASSERT_TRUE(r.started);
    if (r.exitCode == 0)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("couldn't init SDL_mixer: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("KX1-Engine couldn't start the sound: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SDL_AUDIODRIVER=dummy"), std::string::npos) << r.err;
}

TEST_F(StartupMessages, AGameFolderSettingThatNamesNoGameIsReported) {
    std::filesystem::create_directories(dir / "empty");
    platform::ProcessResult r = run({{"KX1_GAME_DIR", (dir / "empty").string()}});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string named = "KX1_GAME_DIR names " + (dir / "empty").string();
    EXPECT_NE(r.err.find("[Paths] " + named + ", which isn't Kestrelia's folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[Paths] no folder picker can run here"), std::string::npos) << r.err;
    // The box says it too, and how to name the folder.
    size_t box = r.err.find("KX1-Engine needs Kestrelia to play");
    ASSERT_NE(box, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("KX1_GAME_DIR names \"" + (dir / "empty").string() + "\"", box), std::string::npos);
    EXPECT_NE(r.err.find("set the environment variable KX1_GAME_DIR", box), std::string::npos);
}

TEST(MessageBoxLines, AreWrappedToFitTheScreen) {
    struct Case {
        const char* text;
        size_t width;
        const char* wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"keep\n\nbreaks here", 20, "keep\n\nbreaks here"},
        {"averyveryverylongword and more", 8, "averyveryverylongword\nand more"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wrapLines(c.text, c.width), c.wrapped) << c.text;
}

} // namespace

} // namespace kx1
