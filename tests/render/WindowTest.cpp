/*
 * Drives the game window on SDL's dummy display through opening, remembering its geometry,
 * changing modes and pacing frames. Geometry changes are noted by one call and written to the
 * settings file by a later present, once the test's clock has moved far enough, so the tests step
 * the clock and look at the file. Recording starts only after restoreGeometry has run, which is
 * why most tests call it right after opening. Geometry state, clock and embedding hooks are static
 * and are reset around each test. The pacing tests need no window, and the last test expects the
 * process to exit.
 */
#include "render/Window.h"

#include "TestFiles.h"
#include "foundation/Settings.h"
#include "platform/Dialogs.h"
#include "render/Display.h"
#include "render/Embed.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {

namespace {

// A headless window (SDL's dummy video and audio: one 1024 x 768 display) on a settings file of its own,
// with the window's clock driven by the test.
class WindowHolder : public ::testing::Test {
protected:
    void SetUp() override {
        Window::resetGeometryState();
        Embed::hooks = {};
        // The clock reads this fixture's ticks, so it has to be taken away again before the
        // fixture is destroyed.
        Window::clock = [this] { return ticks; };
    }
    void TearDown() override {
        window.reset();
        Window::clock = nullptr;
        Embed::hooks = {};
        Window::resetGeometryState();
    }
    // The display is handed the window and renderer here, so the Display calls in the tests act on
    // this window.
    void open(int width = 800, int height = 600) {
        window = std::make_unique<Window>("KX1-Engine", width, height);
        Display::load(window->window, window->renderer);
    }
    // present() is where a pending save gets written, so a test moves time forward and presents in
    // one step.
    void presentAt(uint32_t t) {
        ticks = t;
        window->present();
    }
    SDL_Point position() const {
        SDL_Point p;
        SDL_GetWindowPosition(window->window, &p.x, &p.y);
        return p;
    }
    std::string setting(const std::string& section, const std::string& key) {
        return readSetting(section, key, "<none>");
    }

    testkit::TempDir dir;
    // Declared after dir because it needs the folder's path; it points the settings at a file that
    // doesn't exist until something is written.
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    uint32_t ticks = 1000;
    std::unique_ptr<Window> window;
};

TEST_F(WindowHolder, OpensAtTheRequestedSizeClampedToTheUsableArea) {
    testkit::LogCapture log;
    open(1920, 1080);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    // The window is kept 16 narrower and 48 lower than the usable area, then centred: (1024 -
    // 1008) / 2 = 8 and (768 - 720) / 2 = 24, the position in the log line.
    EXPECT_EQ(w, 1024 - 16);
    EXPECT_EQ(h, 768 - 48);
    EXPECT_TRUE(log.contains("[Window] 1008x720 at 8,24 on a usable 1024x768 at 0,0"));
    EXPECT_TRUE(log.contains("[Sound] audio driver dummy, 44100 Hz, 2 channels"));
    EXPECT_TRUE(log.contains("[HDR] switch off, renderer driver hint ''"));
    EXPECT_TRUE(window->renderer);
    EXPECT_EQ(window->cursor, nullptr);
    // Without this, open() would build the second window before the assignment destroyed the
    // first.
    window.reset();

    open(640, 480);
    SDL_GetWindowSize(window->window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(position().x, (1024 - 640) / 2);
}

TEST_F(WindowHolder, ThreeMovesWithin400msWriteTheGeometryOnceAbout500msLater) {
    open();
    // Before the restore nothing is recorded.
    Window::geometryChanged(window->window);
    // The clock is 2000 ms past the change, far more than a pending save would wait, so a missing
    // file means nothing was recorded.
    presentAt(3000);
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));

    Window::restoreGeometry(&window->window);
    for (auto [t, x] : {std::pair{4000u, 10}, {4200u, 20}, {4400u, 30}}) {
        // The clock is set before the change is reported, because the wait is counted from the
        // time of that report.
        ticks = t;
        SDL_SetWindowPosition(window->window, x, 40);
        Window::geometryChanged(window->window);
        presentAt(t + 5);
        EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini")) << t;
    }
    presentAt(4900); // 500 ms after the last move: not yet
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));
    // Each move starts the wait again, and the save needs more than 500 ms: 4900 - 4400 is exactly
    // 500 and writes nothing, 4901 does.
    presentAt(4901);
    EXPECT_EQ(setting("UI", "lastWindowX"), "30");
    EXPECT_EQ(setting("UI", "lastWindowY"), "40");
    EXPECT_EQ(setting("user", "screenwidth"), "800");
    EXPECT_EQ(setting("user", "screenheight"), "600");
    EXPECT_EQ(setting("user", "fullscreen"), "0");
    EXPECT_EQ(setting("user", "maximized"), "0");

    // Saved once: later frames write nothing.
    std::filesystem::remove(dir / "zoo.ini");
    presentAt(6000);
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));
}

TEST_F(WindowHolder, FullScreenKeepsTheRememberedWindowRectangle) {
    open();
    Window::restoreGeometry(&window->window);
    Display::setWindowMode(1);
    EXPECT_EQ(Display::windowMode(), 1);
    EXPECT_EQ(setting("user", "windowmode"), "borderless");
    // In full screen only the flags are written; size and position are left out, so the full
    // screen's rectangle can't replace the window's.
    Window::saveGeometry(window->window);
    EXPECT_EQ(setting("user", "fullscreen"), "1");
    EXPECT_EQ(setting("user", "maximized"), "0");
    EXPECT_EQ(setting("user", "screenwidth"), "<none>");
    EXPECT_EQ(setting("UI", "lastWindowX"), "<none>");

    Window::setMode(window->window, 0);
    EXPECT_EQ(Display::windowMode(), 0);
    EXPECT_EQ(setting("user", "windowmode"), "window");
    EXPECT_EQ(setting("user", "fullscreen"), "0");

    // In and out again (F11 twice): the window has its own size back, and that size is the one saved.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    // Two rounds, because a size that was remembered wrongly on the way in would show when the
    // window comes back.
    for (int round = 0; round < 2; ++round) {
        Window::setMode(window->window, 1);
        Window::setMode(window->window, 0);
    }
    int afterW = 0, afterH = 0;
    SDL_GetWindowSize(window->window, &afterW, &afterH);
    EXPECT_EQ(afterW, w);
    EXPECT_EQ(afterH, h);
    Window::saveGeometry(window->window);
    EXPECT_EQ(setting("user", "screenwidth"), std::to_string(w));
    EXPECT_EQ(setting("user", "screenheight"), std::to_string(h));
}

// One settings file and what restoring from it should give; keys is the whole text of the file.
struct RestoreCase {
    const char* what;
    std::string keys;
    SDL_Point expected; // {-1, -1}: stays centred
    int mode;           // full screen leaves the position to the display
};

class WindowRestore : public WindowHolder, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(WindowRestore, PutsBackOnlyWhatADisplayShows) {
    const RestoreCase& c = GetParam();
    // The file has to be in place before the window opens and its geometry is restored.
    testkit::writeFile(dir / "zoo.ini", c.keys);
    open();
    Window::restoreGeometry(&window->window);
    EXPECT_EQ(Display::windowMode(), c.mode);
    if (c.mode == 0) {
        // An expected x of -1 stands for the centred position, (1024 - 800) / 2 = 112 by (768 -
        // 600) / 2 = 84.
        SDL_Point expected = c.expected.x == -1 ? SDL_Point{(1024 - 800) / 2, (768 - 600) / 2} : c.expected;
        EXPECT_EQ(position().x, expected.x);
        EXPECT_EQ(position().y, expected.y);
    }
    // The minimum size holds in every case, whatever was restored.
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window->window, &minW, &minH);
    EXPECT_EQ(minW, 800);
    EXPECT_EQ(minH, 600);
}

// A saved position is used only if enough of the 800 x 600 window would show. On the left, -761
// leaves 39 columns and is refused, while -759 leaves 41 and is kept as it is. At the bottom, 728
// leaves 40 rows and is refused, while 700 leaves 68 and is accepted, then moved up to 168 so that
// the whole window fits. A title bar may stand 8 above the top but not 12. With x or y missing,
// the window stays centred. For full screen, the fullscreen key wins over a windowmode of window.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRestore,
    ::testing::Values(
        RestoreCase{"no saved position", "", {-1, -1}, 0},
        RestoreCase{"on the display", "[UI]\nlastWindowX=100\nlastWindowY=50\n", {100, 50}, 0},
        RestoreCase{"right of every display", "[UI]\nlastWindowX=3000\nlastWindowY=50\n", {-1, -1}, 0},
        RestoreCase{"left of every display", "[UI]\nlastWindowX=-761\nlastWindowY=50\n", {-1, -1}, 0},
        RestoreCase{"just inside on the left", "[UI]\nlastWindowX=-759\nlastWindowY=50\n", {-759, 50}, 0},
        RestoreCase{"title bar 12 above the top", "[UI]\nlastWindowX=100\nlastWindowY=-12\n", {-1, -1}, 0},
        RestoreCase{"title bar 8 above the top", "[UI]\nlastWindowX=100\nlastWindowY=-8\n", {100, -8}, 0},
        RestoreCase{"too near the bottom", "[UI]\nlastWindowX=100\nlastWindowY=728\n", {-1, -1}, 0},
        // The window is larger than when its position was saved: it is moved back onto the display.
        RestoreCase{"past the right edge", "[UI]\nlastWindowX=500\nlastWindowY=100\n", {1024 - 800, 100}, 0},
        RestoreCase{"past the bottom edge", "[UI]\nlastWindowX=100\nlastWindowY=700\n", {100, 768 - 600}, 0},
        RestoreCase{"only x saved", "[UI]\nlastWindowX=100\n", {-1, -1}, 0},
        RestoreCase{"full screen without a mode is borderless", "[user]\nfullscreen=1\n", {-1, -1}, 1},
        RestoreCase{
            "full screen with mode window is borderless", "[user]\nfullscreen=1\nwindowmode=window\n", {-1, -1}, 1},
        RestoreCase{"exclusive full screen", "[user]\nfullscreen=1\nwindowmode=fullscreen\n", {-1, -1}, 2}),
    testkit::CaseName());

TEST_F(WindowHolder, EmbeddedModeLeavesGeometryAndModeAlone) {
    open();
    Window::restoreGeometry(&window->window);
    // Switched on after the restore, when recording already works, so it is the embedding that
    // keeps the calls below from changing or writing anything.
    Embed::hooks.active = [] { return true; };
    Window::geometryChanged(window->window);
    Window::setMode(window->window, 1);
    Display::setFullscreenSize(900, 700);
    presentAt(5000);
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));
    EXPECT_EQ(Display::windowMode(), 0);
    EXPECT_FALSE(Display::canPickResolution());
}

TEST_F(WindowHolder, SettingTheWindowedSizeResizesCentresAndSavesLater) {
    open();
    Window::restoreGeometry(&window->window);
    EXPECT_TRUE(Display::canPickResolution());
    // In window mode this call sets the window's own size, and the settings below show it saved as
    // screenwidth, not fullscreenwidth.
    Display::setFullscreenSize(900, 700);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    EXPECT_EQ(position().x, (1024 - 900) / 2);
    EXPECT_EQ(position().y, (768 - 700) / 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "zoo.ini"));
    // 501 ms after the change, the first moment at which the delayed save may be written.
    presentAt(ticks + 501);
    EXPECT_EQ(setting("user", "screenwidth"), "900");
    EXPECT_EQ(setting("user", "fullscreenwidth"), "<none>");

    // The sizes offered in a window: none of the dummy display's 1024 x 768 fits under its height - 32.
    std::vector<Display::Size> offered = Display::resolutions();
    EXPECT_EQ(offered, (std::vector<Display::Size>{{900, 700}, {800, 600}}));
}

TEST(WindowPacing, DelaysTheRestOfTheFrameInWholeMilliseconds) {
    // 16.67 - 10 leaves 6.67, cut to 6 so the wait never overshoots; a frame that already took 17
    // waits for nothing.
    EXPECT_EQ(Window::pacingDelay(1000.0f / 60, 10), 6u);
    EXPECT_EQ(Window::pacingDelay(1000.0f / 60, 17), 0u);
    EXPECT_EQ(Window::pacingDelay(0, 0), 0u);
}

TEST(WindowPacing, CountsThePresentInsideTheFrame) {
    const float interval = 1000.0f / 60;
    double mark = 0;
    // 10 ms of work: the rest of the frame is waited for, and the next frame is due one interval later
    // whatever the present took.
    EXPECT_EQ(Window::pacingStep(mark, 10, interval), 6u);
    EXPECT_DOUBLE_EQ(mark, interval);
    EXPECT_EQ(Window::pacingStep(mark, 30, interval), 3u);
    EXPECT_DOUBLE_EQ(mark, 2 * interval);
    // Sixty frames of a second end where the second ends: the fractions are carried.
    mark = 0;
    // The times passed in are whole milliseconds, but mark keeps its fractions; whole steps of 16
    // would end at 960 instead of 1000.
    for (int frame = 0; frame < 60; ++frame)
        Window::pacingStep(mark, static_cast<uint32_t>(frame * interval), interval);
    EXPECT_NEAR(mark, 1000.0, 1e-3);
    // A frame a whole interval late waits for nothing and starts the rhythm afresh; so does a clock that
    // went back, and no limit.
    mark = 100;
    // The frame was due at 116.67 and comes 23.33 late, more than one interval, so mark jumps to
    // 140 and later frames don't rush to catch up.
    EXPECT_EQ(Window::pacingStep(mark, 140, interval), 0u);
    EXPECT_DOUBLE_EQ(mark, 140);
    EXPECT_EQ(Window::pacingStep(mark, 20, interval), 0u);
    EXPECT_DOUBLE_EQ(mark, 20);
    EXPECT_EQ(Window::pacingStep(mark, 25, 0), 0u);
    EXPECT_DOUBLE_EQ(mark, 25);
}

TEST(WindowStartup, EndsTheProcessWhenSdlCannotStart) {
    // In this style the test binary is started anew for the child, so SDL hasn't been started
    // there by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process only, so the driver name and the dialog handler set in
    // it don't reach the other tests. The text is matched against the child's error output.
    EXPECT_EXIT(
        {
            SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            // Under a virtual display the error box would wait for a click.
            platform::setDialogHandler({[](const std::string&, unsigned) { return platform::kAnswerOk; }, {}});
            Window window("KX1-Engine", 800, 600);
        },
        ::testing::ExitedWithCode(1), "couldn't init SDL");
}

} // namespace

} // namespace kx1
