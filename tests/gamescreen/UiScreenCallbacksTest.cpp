// What the game screen's own options window hands back (the tooltip timing and the reset of the saved
// window places) and the tooltip snapshot that waits out the art pass of a split drawing.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiPass.h"
#include "render/Embed.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {

namespace {

using testkit::LytWriter;

// Builds a small game screen from layouts made in memory, with two windows, 12 and 31, and a
// button for each. The tests then call the callbacks that the screen gave its options window and
// look at the screen's own state and the settings file. The last test draws the tooltip once per
// pass to see when the snapshot is saved. Layouts, settings and hooks must be in place before a
// UiGameScreen is constructed, as it reads them then.
std::string window(int id) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "10"}, {"y", "10"}, {"dx", "200"}, {"dy", "100"}})
        .element("title", "UIText", LytWriter::box(0, 0, 150, 18), {{"id", std::to_string(id * 10)}, {"alias", "-1"}});
    return lyt.text();
}

struct ScreenCallbacks : ::testing::Test {
    ScreenCallbacks() {
        ExtraFlags::dragwindows = true;
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        int x = 0;
        for (int target : {12, 31}) {
            // x grows before it is used, so the buttons stand at 50 and 100 and do not overlap.
            LytWriter::Keys keys = LytWriter::box(x += 50, 560, 40, 20);
            keys.insert(keys.end(),
                        {{"id", std::to_string(1000 + target)}, {"action", "3"}, {"target", std::to_string(target)}});
            hud.element(std::string(1, 't').append(std::to_string(target)), "UIButton", keys);
        }
        LytWriter list;
        list.element("a", "UILayout", {{"layout", "ui/a.lyt"}}).element("b", "UILayout", {{"layout", "ui/b.lyt"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
        serve("ui/a.lyt", window(12));
        serve("ui/b.lyt", window(31));
    }
    // These are globals that outlive the test, so each is put back for the tests that follow.
    ~ScreenCallbacks() override {
        ExtraFlags::dragwindows = savedDrag;
        Embed::hooks = {};
        uiPass = 0;
    }
    void serve(const std::string& name, const std::string& text) {
        // The hook keeps its own copy of the text, because the writers it came from are gone when
        // the constructor ends.
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    const UiGameScreen::Panel& panel(const UiGameScreen& screen, int id) {
        for (const UiGameScreen::Panel& p : screen.panels)
            if (p.window && p.id == id)
                return p;
        // The function returns a reference, so after recording the failure it still has to return
        // some panel.
        ADD_FAILURE() << "no panel " << id;
        return screen.panels.front();
    }
    // The settings the screens write go to a folder of the test's own.
    testkit::TempDir dir;
    // Declared after dir and so destroyed before it: the working folder is left before it is
    // removed.
    testkit::ScopedCwd cwd{dir.path()};
    uitest::Ui ui{800, 600};
    bool savedDrag = ExtraFlags::dragwindows;
};

TEST_F(ScreenCallbacks, TheOptionsWindowSetsTheTooltipTiming) {
    UiGameScreen screen(&ui.resources);
    ASSERT_TRUE(screen.optionsWindow && screen.optionsWindow->onTooltipTiming);
    struct Case {
        int delay, duration, wantDuration;
    };
    // The delay is taken as given, while a duration below 500 is raised to 500: 100 becomes 500,
    // and 500 and 3000 stay.
    for (const Case& c : {Case{601, 3000, 3000}, Case{1, 100, 500}, Case{11, 500, 500}}) {
        screen.optionsWindow->onTooltipTiming(c.delay, c.duration);
        EXPECT_EQ(screen.tooltipDelay, c.delay);
        EXPECT_EQ(screen.tooltipDuration, c.wantDuration) << c.duration;
    }
}

TEST_F(ScreenCallbacks, TheResetForgetsEverySavedWindowPlace) {
    ASSERT_TRUE(writeSetting("Windows", "w12", "40,50"));
    // An empty entry counts as no saved place, the same as a window that was never moved.
    ASSERT_TRUE(writeSetting("Windows", "w31", ""));
    UiGameScreen screen(&ui.resources);
    ASSERT_TRUE(panel(screen, 12).hasPosition);
    EXPECT_FALSE(panel(screen, 31).hasPosition);
    ASSERT_TRUE(screen.optionsWindow->onResetWindows);
    screen.optionsWindow->onResetWindows();
    EXPECT_FALSE(panel(screen, 12).hasPosition);
    // The reset must clear the file as well as the open panels, or the next screen would read the
    // old place again.
    EXPECT_EQ(readSetting("Windows", "w12", ""), "");
    // The next game screen places the window anew.
    UiGameScreen next(&ui.resources);
    EXPECT_FALSE(panel(next, 12).hasPosition);
}

TEST_F(ScreenCallbacks, TheTooltipSnapshotWaitsOutTheArtPass) {
    ui.strings[7002] = "Tahoma";
    ui.strings[7003] = "12";
    Embed::hooks.active = [] { return true; };
    UiGameScreen screen(&ui.resources);
    screen.setMapHint("Click to place the bench");
    screen.input({uitest::motion(300, 200)});
    // Moves the test clock on after the pointer came to rest, so that the tooltip is due when it
    // is drawn.
    uitest::FakeDevice::now += 600;
    screen.snapRequested = true;

    // In pass 1 the tooltip gets its box, but the request stays pending and no file is written.
    // Pass 2 saves the picture and clears the request.
    uiPass = 1;
    screen.drawTooltip(ui.renderer(), {0, 0, 800, 600});
    EXPECT_GT(screen.tooltipBox.w, 0);
    EXPECT_TRUE(screen.snapRequested);
    EXPECT_FALSE(std::filesystem::exists(dir / "tooltip.bmp"));

    uiPass = 2;
    screen.drawTooltip(ui.renderer(), {0, 0, 800, 600});
    EXPECT_FALSE(screen.snapRequested);
    EXPECT_TRUE(std::filesystem::exists(dir / "tooltip.bmp"));
}

} // namespace

} // namespace kx1
