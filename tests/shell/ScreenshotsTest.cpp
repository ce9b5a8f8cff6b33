// Screenshots: the next number, the picture read back from the renderer, and what the message line says.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "render/RenderScale.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

TEST(ScreenshotNumbers, OneMoreThanTheLargestElseTheLowestFree) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        int want;
    } cases[] = {
        {"empty folder", {}, 1},
        {"both prefixes count", {"Zoo007.jpg", "zoo012.bmp", "notes.txt"}, 13},
        {"three characters after the prefix", {"Zoo7.jpg"}, 8},
        {"short names do not count", {"Zoo50", "zoo.bmp"}, 1},
        {"past 999 the lowest free number", {"Zoo999.jpg", "Zoo001.jpg", "Zoo002.bmp"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir dir;
        for (const std::string& f : c.files)
            touch(dir / f);
        EXPECT_EQ(nextScreenshotNumber(dir.path()), c.want);
    }
    testkit::TempDir dir;
    EXPECT_EQ(nextScreenshotNumber(dir / "missing"), -1);
}

struct ScreenshotRun : ::testing::Test {
    testkit::TempDir home;
    testkit::ScopedEnv homeVar{"HOME", home.path().string()};
    testkit::ScopedEnv configVar{"XDG_CONFIG_HOME", (home / ".config").string()};
    rendertest::Canvas canvas{64, 48};
    void TearDown() override { HudGone{}; }

    // Deletes the game screen when it goes: declared after the game, it goes before the game's art does.
    struct HudGone {
        ~HudGone() {
            delete currentHud;
            currentHud = nullptr;
        }
    };
};

TEST_F(ScreenshotRun, WritesTheNextJpegAndSaysWhere) {
    animaltest::LoadedSampleGame game;
    HudGone hudGone;
    ASSERT_TRUE(game.ok) << game.error;
    const fs::path folder = screenshotFolder();
    fs::create_directories(folder);
    touch(folder / "Zoo007.jpg");
    touch(folder / "zoo012.bmp");

    SDL_SetRenderDrawColor(canvas.renderer, 200, 40, 40, 255);
    RenderScale::fillRect(canvas.renderer, nullptr);
    currentHud = new UiGameScreen(&game.resources);
    // The answer names the file written, so that a caller can take back exactly that one.
    EXPECT_EQ(takeScreenshot(canvas.renderer, &game.resources), (folder / "Zoo013.jpg").string());

    SDL_Surface* shot = IMG_Load((folder / "Zoo013.jpg").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 48);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(fs::exists(folder / "Zoo013.part"));
    ASSERT_FALSE(currentHud->messages.empty());
    EXPECT_EQ(currentHud->messages.front().text, "Screenshot saved to " + folder.string());

    // The folder cannot be listed: nothing is written and the failure is said.
    fs::remove_all(folder);
    touch(folder);
    EXPECT_EQ(takeScreenshot(canvas.renderer, &game.resources), "");
    EXPECT_EQ(currentHud->messages.front().text, "The screenshot could not be saved.");
}

// While it lives no file of this process may grow past 0 bytes, as on a disk that takes no bytes: a write
// fails with EFBIG instead of raising the signal.
struct NoRoomForBytes {
    NoRoomForBytes() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForBytes() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = SIG_DFL;
};

TEST_F(ScreenshotRun, ADiskThatTakesNoBytesKeepsNoPictureAndSaysSo) {
    animaltest::LoadedSampleGame game;
    HudGone hudGone;
    ASSERT_TRUE(game.ok) << game.error;
    const fs::path folder = screenshotFolder();
    fs::create_directories(folder);
    currentHud = new UiGameScreen(&game.resources);
    {
        NoRoomForBytes full;
        takeScreenshot(canvas.renderer, &game.resources);
    }
    ASSERT_FALSE(currentHud->messages.empty());
    EXPECT_EQ(currentHud->messages.front().text, "The screenshot could not be saved.");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ScreenshotRun, WithoutAGameScreenOnlyThePictureIsWritten) {
    takeScreenshot(canvas.renderer, nullptr);
    EXPECT_TRUE(fs::exists(screenshotFolder() / "Zoo001.jpg"));
}

} // namespace

} // namespace kx1
