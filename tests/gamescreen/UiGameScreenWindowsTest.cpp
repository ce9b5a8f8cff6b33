// The game screen's windows: dragging by the title with its slop and the pull back on screen, the lock
// glyph and the settings that keep locks and positions, and stacking beside earlier windows.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

LytWriter::Keys windowToggle(int id, int target, int x) {
    LytWriter::Keys keys = LytWriter::box(x, 560, 40, 20);
    keys.insert(keys.end(), {{"id", std::to_string(id)}, {"action", "3"}, {"target", std::to_string(target)}});
    return keys;
}

// A window with a title strip, a close button and a button inside.
std::string window(int id, const LytWriter::Keys& place) {
    LytWriter lyt;
    LytWriter::Keys info = {{"id", std::to_string(id)}};
    info.insert(info.end(), place.begin(), place.end());
    lyt.layoutInfo(info)
        .element("title", "UIText", LytWriter::box(0, 0, 150, 18), {{"id", std::to_string(id * 10)}, {"alias", "-1"}})
        .element("close", "UIButton", LytWriter::box(180, 0, 20, 18),
                 {{"id", std::to_string(id * 10 + 1)}, {"animation", "ui/sharedui/close/close"}})
        .element("act", "UIButton", LytWriter::box(20, 60, 40, 20), {{"id", std::to_string(id * 10 + 2)}});
    return lyt.text();
}

// A window whose body is a line of text in one colour, with a button over it that closes the window.
std::string markedWindow(int id, int r, int g, int b) {
    LytWriter::Keys mark = LytWriter::box(0, 20, 200, 40);
    for (const auto& key : LytWriter::colour("forecolor", r, g, b))
        mark.push_back(key);
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "100"}, {"y", "100"}, {"dx", "200"}, {"dy", "150"}})
        .element("mark", "UIText", mark, {{"id", std::to_string(id * 10)}, {"shadowtext", "0"}})
        .element("shut", "UIButton", LytWriter::box(20, 80, 40, 20),
                 {{"id", std::to_string(id * 10 + 2)}, {"action", "2"}, {"target", "-1"}});
    return lyt.text();
}

struct Windows : ::testing::Test {
    Windows() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}})
            .element("animals", "UIButton", windowToggle(1012, 12, 0))
            .element("guests", "UIButton", windowToggle(1016, 31, 50))
            .element("bar", "UIButton", LytWriter::box(0, 500, 800, 40), {{"id", "1032"}});
        LytWriter list;
        list.element("a", "UILayout", {{"layout", "ui/a.lyt"}}).element("b", "UILayout", {{"layout", "ui/b.lyt"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
    }
    ~Windows() override {
        ExtraFlags::smartstack = savedSmart;
        ExtraFlags::dragwindows = savedDrag;
    }
    void serve(const std::string& name, const std::string& text) {
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    std::unique_ptr<UiGameScreen> build() {
        auto screen = std::make_unique<UiGameScreen>(&ui.resources);
        for (int title : {120, 310})
            if (auto* text = dynamic_cast<UiText*>(screen->find(title)))
                text->setText("Window");
        screen->draw(ui.renderer());
        return screen;
    }
    void frame(UiGameScreen& screen, const Input& e) {
        screen.input({e});
        screen.draw(ui.renderer());
    }
    const UiGameScreen::Panel& panel(const UiGameScreen& screen, int id) {
        for (const UiGameScreen::Panel& p : screen.panels)
            if (p.window && p.id == id)
                return p;
        static UiGameScreen::Panel none;
        return none;
    }

    Ui ui{800, 600};
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    bool savedSmart = ExtraFlags::smartstack, savedDrag = ExtraFlags::dragwindows;
};

TEST_F(Windows, DraggedByTheTitlePastTheSlopAndPulledBackOnScreen) {
    ExtraFlags::smartstack = false;
    ExtraFlags::dragwindows = true;
    writeSetting("Windows", "l12", "0");
    serve("ui/a.lyt", window(12, LytWriter::box(100, 100, 200, 150)));
    auto screen = build();
    screen->setPanel(12, true);
    screen->draw(ui.renderer());
    ASSERT_EQ(panel(*screen, 12).rect.x, 100);

    // Within 3 pixels of the press nothing moves; the press is not taken from the layouts.
    frame(*screen, press(110, 105));
    frame(*screen, motion(113, 108));
    EXPECT_FALSE(panel(*screen, 12).hasPosition);
    // Past the slop the window follows, and while it moves the layouts get nothing.
    frame(*screen, motion(150, 130));
    EXPECT_TRUE(panel(*screen, 12).hasPosition);
    EXPECT_EQ(panel(*screen, 12).rect.x, 140);
    EXPECT_EQ(screen->input({motion(2000, 2000)}), 0);
    screen->draw(ui.renderer());
    // 60 pixels stay on screen sideways and the top edge stays on; the placed rectangle is what is saved.
    EXPECT_EQ(panel(*screen, 12).rect.x, 740);
    EXPECT_EQ(panel(*screen, 12).rect.y, 576);
    EXPECT_EQ(screen->input({mouse(InputKind::LeftUp, 2000, 2000)}), 0);
    EXPECT_EQ(readSetting("Windows", "w12", ""), "740,576");
    EXPECT_EQ(screen->dragPanel, -1);

    // A press on the window's button starts no drag.
    frame(*screen, motion(0, 0));
    EXPECT_FALSE(screen->beginDrag(760, 636));
}

TEST_F(Windows, ALockedWindowStaysUntilItsGlyphIsClicked) {
    ExtraFlags::smartstack = false;
    ExtraFlags::dragwindows = true;
    serve("ui/a.lyt", window(12, LytWriter::box(100, 100, 200, 150)));
    auto screen = build();
    screen->setPanel(12, true);
    screen->draw(ui.renderer());
    const UiGameScreen::Panel& w = panel(*screen, 12);
    EXPECT_TRUE(w.locked); // no key in the settings: locked
    ASSERT_GT(w.lockRect.w, 0);
    EXPECT_FALSE(screen->beginDrag(110, 105));

    SDL_Rect lock = w.lockRect;
    int lx = lock.x + lock.w / 2, ly = lock.y + lock.h / 2;
    frame(*screen, press(lx, ly));
    EXPECT_EQ(screen->lockPressPanel, 12);
    EXPECT_EQ(screen->input({mouse(InputKind::LeftUp, lx, ly)}), 0);
    EXPECT_FALSE(w.locked);
    EXPECT_EQ(readSetting("Windows", "l12", ""), "0");
    EXPECT_TRUE(screen->beginDrag(110, 105));

    // Without dragging windows no glyph is drawn and the title alone drags.
    ExtraFlags::dragwindows = false;
    screen->input({mouse(InputKind::LeftUp, 110, 105)});
    screen->draw(ui.renderer());
    EXPECT_EQ(w.lockRect.w, 0);
    EXPECT_TRUE(screen->beginDrag(110, 105));
    screen->input({mouse(InputKind::LeftUp, 110, 105)});
    EXPECT_FALSE(screen->beginDrag(290, 140)); // the body, below the title
}

TEST_F(Windows, SavedPositionsThatAreNotTwoNumbersGiveNone) {
    ExtraFlags::smartstack = false;
    ExtraFlags::dragwindows = true;
    serve("ui/a.lyt", window(12, LytWriter::box(100, 100, 200, 150)));
    const struct {
        const char* saved;
        bool placed;
    } cases[] = {{"abc", false}, {"12", false}, {"", false}, {"12,abc", false}, {"300,200", true}, {"-900,5", true}};
    for (const auto& c : cases) {
        writeSetting("Windows", "w12", c.saved);
        auto screen = build();
        EXPECT_EQ(panel(*screen, 12).hasPosition, c.placed) << c.saved;
    }
    // A saved place off the screen is pulled back when the window is placed.
    auto screen = build();
    screen->setPanel(12, true);
    screen->draw(ui.renderer());
    EXPECT_EQ(panel(*screen, 12).rect.x, 60 - 200);
    EXPECT_EQ(panel(*screen, 12).rect.y, 5);
}

TEST_F(Windows, StackingPutsAnOverlappingWindowBesideTheEarlierOne) {
    ExtraFlags::dragwindows = false;
    ExtraFlags::smartstack = true;
    serve("ui/a.lyt", window(12, LytWriter::box(100, 100, 200, 150)));
    serve("ui/b.lyt", window(31, LytWriter::box(150, 120, 200, 150)));
    auto screen = build();
    screen->setPanel(12, true);
    screen->setPanel(31, true);
    screen->draw(ui.renderer());
    // The nearest free candidate: below the first window (130 away; its right side is 150 away).
    EXPECT_EQ(panel(*screen, 12).rect.x, 100);
    SDL_Rect second = panel(*screen, 31).rect;
    EXPECT_EQ(second.x, 150);
    EXPECT_EQ(second.y, 250);
    // With the place below taken by the HUD's buttons the window goes right of the first.
    serve("ui/a.lyt", window(12, LytWriter::box(100, 300, 200, 150)));
    serve("ui/b.lyt", window(31, LytWriter::box(150, 320, 200, 150)));
    auto blocked = build();
    blocked->setPanel(12, true);
    blocked->setPanel(31, true);
    blocked->draw(ui.renderer());
    EXPECT_EQ(panel(*blocked, 31).rect.x, 300);
    EXPECT_EQ(panel(*blocked, 31).rect.y, 320);

    // A right-hand window (class 1) and one with an alternative place (class 2) may overlap.
    LytWriter::Keys right = {{"x", "right"}, {"y", "-366"}, {"dx", "200"}, {"dy", "150"}};
    LytWriter::Keys alt = {{"x", "650"}, {"y", "260"}, {"dx", "100"}, {"dy", "100"}, {"alty", "-200"}};
    serve("ui/a.lyt", window(12, right));
    serve("ui/b.lyt", window(31, alt));
    auto other = build();
    other->setPanel(12, true);
    other->setPanel(31, true);
    other->draw(ui.renderer());
    EXPECT_EQ(UiGameScreen::windowClass(panel(*other, 12)), 1);
    EXPECT_EQ(UiGameScreen::windowClass(panel(*other, 31)), 2);
    EXPECT_EQ(panel(*other, 12).rect.x, 600);
    EXPECT_EQ(panel(*other, 12).rect.y, 234);
    // Beside the right-hand window the second takes its alternative height, 200 above the screen's bottom.
    EXPECT_EQ(panel(*other, 31).rect.y, 400);
    EXPECT_EQ(panel(*other, 31).rect.x, 650);
}

TEST_F(Windows, TheWindowOpenedLastLiesOnTopAndTakesTheClick) {
    ExtraFlags::dragwindows = false;
    ExtraFlags::smartstack = false;
    // Two windows on one place, the red one loaded first.
    serve("ui/a.lyt", markedWindow(12, 255, 0, 0));
    serve("ui/b.lyt", markedWindow(31, 0, 0, 255));
    auto screen = build();
    for (int mark : {120, 310})
        dynamic_cast<UiText*>(screen->find(mark))->setText("MMMMMMMMMMMMMMMM");
    // Which colour the shared place shows most: 1 red, 2 blue.
    auto shown = [&] {
        ui.canvas.clear();
        screen->draw(ui.renderer());
        long red = 0, blue = 0;
        for (uint32_t p : ui.canvas.pixels()) {
            const int r = (p >> 16) & 0xFF, b = p & 0xFF;
            red += r > b + 64;
            blue += b > r + 64;
        }
        return red > blue ? 1 : blue > red ? 2 : 0;
    };
    auto click = [&] {
        screen->input({press(130, 190)});
        screen->input({mouse(InputKind::LeftUp, 130, 190)});
        screen->input({});
    };

    screen->setPanel(12, true);
    screen->setPanel(31, true);
    EXPECT_EQ(shown(), 2);
    // Opened again after the blue one, the red window comes to the top, over a window loaded after it.
    screen->setPanel(12, false);
    screen->setPanel(12, true);
    EXPECT_EQ(shown(), 1);
    // A click on the shared place goes to the window on top: its button closes it, and the other stays.
    click();
    EXPECT_FALSE(screen->isPanelOpen(12));
    EXPECT_TRUE(screen->isPanelOpen(31));
    EXPECT_EQ(shown(), 2);
}

} // namespace

} // namespace kx1
