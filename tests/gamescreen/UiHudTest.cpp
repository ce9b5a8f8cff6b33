// The HUD's bindings (speed, terrain costs), the speed control's face and hit area, the help ids of
// elements, and the tooltips of the speed control, the lock glyphs and the elements with help texts.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Sets up a game screen with a small HUD, a terrain panel and a help window, then checks what the
// HUD shows and where it reacts to the mouse. The layouts are served from memory by name and must
// be registered before a screen is constructed. Tests switch global feature flags and set fields
// of the screen directly, then read texts, rectangles or textures. Several results exist only
// after drawing, such as the speed control's hit area and a window's lock rectangle. The fixture
// restores the flags and the static picture source after each test.
std::string terraformLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "8"}, {"x", "0"}, {"y", "0"}, {"dx", "200"}, {"dy", "200"}})
        .element("cost", "UIText", LytWriter::box(10, 10, 100, 20), {{"id", "3305"}})
        .element("apply", "UIButton", LytWriter::box(10, 40, 40, 20), {{"id", "3302"}})
        .element("cancel", "UIButton", LytWriter::box(60, 40, 40, 20), {{"id", "3303"}})
        .element("total", "UIText", LytWriter::box(10, 70, 100, 20), {{"id", "3321"}});
    return lyt.text();
}

// A window with a close button, a titled strip and a button that has two help ids.
std::string helpWindow() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "12"}, {"x", "300"}, {"y", "100"}, {"dx", "200"}, {"dy", "150"}})
        .element("title", "UIText", LytWriter::box(0, 0, 150, 18), {{"id", "120"}, {"alias", "-1"}})
        .element("close", "UIButton", LytWriter::box(180, 0, 20, 18),
                 {{"id", "121"}, {"animation", "ui/sharedui/close/close"}})
        .element("help", "UIButton", LytWriter::box(20, 60, 40, 20), {{"id", "122"}, {"helpid", "17;18"}});
    return lyt.text();
}

struct Hud : ::testing::Test {
    Hud() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}})
            .element("land", "UIButton", LytWriter::box(0, 560, 40, 20),
                     {{"id", "1008"}, {"action", "3"}, {"target", "8"}})
            .element("animals", "UIButton", LytWriter::box(50, 560, 40, 20),
                     {{"id", "1012"}, {"action", "3"}, {"target", "12"}})
            .element("guests", "UIButton", LytWriter::box(100, 560, 40, 20),
                     {{"id", "1077"}, {"helpid", "1068"}, {"state", "2048"}})
            .element("plain", "UIButton", LytWriter::box(150, 560, 40, 20), {{"id", "1078"}});
        LytWriter list;
        list.element("t", "UILayout", {{"layout", "ui/terrain.lyt"}})
            .element("w", "UILayout", {{"layout", "ui/w.lyt"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
        serve("ui/terrain.lyt", terraformLayout());
        serve("ui/w.lyt", helpWindow());
        screen = std::make_unique<UiGameScreen>(&ui.resources);
        // Lays the elements out once, so that tests can use the mouse without drawing first.
        screen->draw(ui.renderer());
    }
    ~Hud() override {
        // Flags and picture source outlive the fixture, so a value left behind would change the
        // tests that run next.
        featureFlags() = saved;
        UiGameScreen::speedFacePicture = savedFace;
    }
    void serve(const std::string& name, const std::string& text) {
        // The hook keeps its own copy of the text, since the caller's string may be gone when the
        // layout is read.
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    // The screen remembers the last mouse position, and tooltipText answers for that position when
    // asked.
    void mouseAt(int x, int y) { screen->input({motion(x, y)}); }

    Ui ui{800, 600};
    testkit::TempDir dir;
    // Uses dir's path, so dir has to be declared first; it is also destroyed later.
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    FeatureFlags saved = featureFlags();
    std::function<std::vector<uint8_t>()> savedFace = UiGameScreen::speedFacePicture;
    // Last member, so the screen is destroyed while the resources it points to still exist.
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(Hud, GameSpeedNeedsFastForwardForTwoAndFive) {
    const struct {
        bool fast;
        int speed, shown;
    } cases[] = {{false, 5, 1}, {false, 2, 1}, {true, 5, 5}, {true, 2, 2}, {true, 3, 1}, {true, 0, 1}};
    for (const auto& c : cases) {
        ExtraFlags::fastforward = c.fast;
        // Set again for each case, because a case with the switch off clears it.
        screen->speedPressed = true;
        screen->setGameSpeed(c.speed);
        EXPECT_EQ(screen->hudSpeed, c.shown) << c.fast << " " << c.speed;
        EXPECT_EQ(screen->speedPressed, c.fast) << "the control's press is cleared with the switch off";
    }
}

TEST_F(Hud, TerrainCostsShowWholeDollarsAndSwitchTheButtons) {
    UiElement* apply = screen->find(3302);
    UiElement* cancel = screen->find(3303);
    auto* cost = dynamic_cast<UiText*>(screen->find(3305));
    ASSERT_NE(cost, nullptr);
    screen->setTerrainCost(-12.7f); // unaffordable: shown without its sign
    EXPECT_EQ(cost->text, "$12");
    EXPECT_TRUE(apply->isDisabled());
    // Work that can't be paid for can still be cancelled; only a cost of 0 disables both buttons.
    EXPECT_FALSE(cancel->isDisabled());
    screen->setTerrainCost(0);
    EXPECT_TRUE(apply->isDisabled());
    EXPECT_TRUE(cancel->isDisabled());
    // Cents are cut off, not rounded: 40.9 shows as $40.
    screen->setTerrainCost(40.9f);
    EXPECT_EQ(cost->text, "$40");
    EXPECT_FALSE(apply->isDisabled());

    auto* total = dynamic_cast<UiText*>(screen->find(3321));
    screen->setTerrainTotal(75); // only while the brush is in use
    EXPECT_EQ(total->text, "");
    screen->terraformActive = true;
    screen->setTerrainTotal(75);
    EXPECT_EQ(total->text, "$75");
}

TEST_F(Hud, CelebrationsWithoutAClockDrawTheDateOnce) {
    LytWriter hud;
    hud.layoutInfo({{"id", "1"}}).element("date", "UIText", LytWriter::box(10, 570, 120, 20), {{"id", "1030"}});
    // Replaces the HUD layout for screens made from here on; the fixture's own screen has already
    // read the earlier one.
    serve("ui/gamescrn.lyt", hud.text());
    UiGameScreen dated(&ui.resources);
    ExtraFlags::celebrations = true;
    dated.setDate("5 Jan, Year 1", "");
    dated.draw(ui.renderer());
    // With celebrations on, the layout's own date element is hidden so that the date does not
    // appear twice. Switching them off must bring it back on the next draw.
    EXPECT_TRUE(dated.hudLayout->findElement(1030)->hidden);
    ExtraFlags::celebrations = false;
    dated.setDate("Jan, Year 1", "");
    dated.draw(ui.renderer());
    EXPECT_FALSE(dated.hudLayout->findElement(1030)->hidden);
}

TEST_F(Hud, TheSpeedBoxLiesRightOfThePauseButton) {
    ExtraFlags::fastforward = false;
    // A box left over from earlier must not count while the switch is off.
    screen->speedBox = {1, 2, 3, 4};
    EXPECT_EQ(screen->speedControlBox().w, 0);
    ExtraFlags::fastforward = true;
    screen->drawSpeedControl(ui.renderer(), {100, 500, 40, 30});
    SDL_Rect box = screen->speedControlBox();
    // The pause button ends at 140 and the box starts 2 pixels before that. Its height of 22 is
    // centred in the button's 30, which leaves 4 above and below: 500 + 4 = 504.
    EXPECT_EQ(box.x, 138);
    EXPECT_EQ(box.y, 504);
    EXPECT_EQ(box.w, 22);
    EXPECT_EQ(box.h, 22);
    EXPECT_NE(screen->speedFaceTexture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(screen->speedFaceTexture, nullptr, nullptr, &w, &h);
    // Three times the width of the single 108 by 66 face that makeButtonFace gives.
    EXPECT_EQ(w, 324);
    EXPECT_EQ(h, 66);

    // A Pause button laid out with no width is drawn as 1 x 1: no control lies beside it.
    LytWriter lyt;
    lyt.layoutInfo({{"id", "1"}}).element("pause", "UIButton", LytWriter::box(100, 500, 0, 30), {{"id", "1071"}});
    const std::string text = lyt.text();
    UiLayout pauseLayout(new IniReader(text.data(), text.size()), &ui.resources);
    const SDL_Rect whole{0, 0, 800, 600};
    pauseLayout.draw(ui.renderer(), &whole);
    auto* pause = dynamic_cast<UiButton*>(pauseLayout.findElement(1071));
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->drawRect.w, 1);
    // Emptied so that a box found below could come only from this call.
    screen->speedBox = {};
    screen->drawSpeedControl(ui.renderer(), pause->drawRect);
    EXPECT_EQ(screen->speedControlBox().w, 0);
}

TEST_F(Hud, ACorruptFacePictureGivesNoTextureAndIsTriedAgain) {
    ExtraFlags::fastforward = true;
    // The bytes start like a PNG file but hold no picture that can be decoded.
    UiGameScreen::speedFacePicture = [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3}; };
    screen->drawSpeedControl(ui.renderer(), {100, 500, 40, 30});
    EXPECT_EQ(screen->speedFaceTexture, nullptr);
    EXPECT_EQ(screen->speedControlBox().w, 22); // the hit area is there all the same
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    // Nothing has been painted on the icon yet, and such an icon gives no face.
    EXPECT_EQ(makeButtonFace(ui.renderer(), icon), nullptr);
    UiGameScreen::speedFacePicture = savedFace;
    // The failure is not remembered: with a good picture back in place, the next draw makes the
    // texture.
    screen->drawSpeedControl(ui.renderer(), {100, 500, 40, 30});
    EXPECT_NE(screen->speedFaceTexture, nullptr);

    // The pause button's face, recoloured from its icon, is a face-sized picture.
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 10, 200, 30, 255));
    SDL_Texture* face = makeButtonFace(ui.renderer(), icon);
    ASSERT_NE(face, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(face, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 108);
    EXPECT_EQ(h, 66);
    // The face belongs to the caller, and the icon is not consumed: it served two calls and is
    // freed here.
    SDL_DestroyTexture(face);
    SDL_FreeSurface(icon);
}

TEST_F(Hud, HelpIdsTakeTheIndexedValueOrTheFirst) {
    UiElement* help = screen->find(122);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->helpIdAt(1), 18);
    // An index past the end of "17;18" falls back to the first id; an element with no help id at
    // all gives 0.
    EXPECT_EQ(help->helpIdAt(7), 17);
    EXPECT_EQ(help->helpId(), 17);
    EXPECT_EQ(screen->find(1078)->helpIdAt(0), 0);
    EXPECT_EQ(screen->find(121)->animationName(), "ui/sharedui/close/close");
    EXPECT_EQ(screen->find(121)->animationList(), std::vector<std::string>{"ui/sharedui/close/close"});
}

TEST_F(Hud, TooltipsOfTheSpeedControlTheLockAndTheMapHint) {
    EXPECT_EQ(screen->tooltipText(), ""); // the mouse has not moved over the screen yet
    ExtraFlags::fastforward = true;
    screen->hudSpeed = 2;
    // Set by hand in place of drawing the control; the mouse at 605, 565 falls inside it.
    screen->speedBox = {600, 560, 22, 20};
    mouseAt(605, 565);
    EXPECT_EQ(screen->tooltipText(), "Game speed: 2x. Click for 5x.");
    screen->hudSpeed = 5;
    // The mouse has not moved: the text follows the current speed, and after 5 the cycle returns
    // to 1.
    EXPECT_EQ(screen->tooltipText(), "Game speed: 5x. Click for 1x.");
    ExtraFlags::fastforward = false;
    // The mouse is still over the old box, but with the switch off that box no longer takes the
    // tooltip, so the map's hint shows.
    screen->setMapHint("Lay a fence");
    EXPECT_EQ(screen->tooltipText(), "Lay a fence");

    ExtraFlags::dragwindows = true;
    screen->setPanel(12, true);
    // The lock rectangle is read after this draw, with window dragging switched on and the panel
    // open.
    screen->draw(ui.renderer());
    SDL_Rect lock{};
    for (const UiGameScreen::Panel& panel : screen->panels)
        if (panel.id == 12)
            lock = panel.lockRect;
    // Also catches a panel that was not found, as lock would then still be empty.
    ASSERT_GT(lock.w, 0);
    mouseAt(lock.x + 1, lock.y + 1);
    EXPECT_EQ(screen->tooltipText(), "Locked: this window stays where it is. Click to let it be dragged again.");
    for (UiGameScreen::Panel& panel : screen->panels)
        if (panel.id == 12)
            panel.locked = false;
    EXPECT_EQ(screen->tooltipText(), "Lock this window where it is, so it can't be dragged by accident.");
    // Inside the window but over nothing with help: no hint of the map.
    mouseAt(420, 220);
    EXPECT_EQ(screen->tooltipText(), "");
}

TEST(HudHighlight, TheHoverArtRectangleOfAButton) {
    // For a button at 200, 500 the art starts near 196.96, 497.54, about 3 pixels to the left and
    // 2.5 above. The values are fractions, so they are compared with a tolerance.
    SDL_FRect r = UiGameScreen::highlightRect({200, 500});
    EXPECT_NEAR(r.x, 200 + 167.9558f - 171, 1e-3);
    EXPECT_NEAR(r.y, 500 + 563.5359f - 566, 1e-3);
    EXPECT_NEAR(r.w, 59.668507f, 1e-4);
    EXPECT_NEAR(r.h, 36.464088f, 1e-4);
}

} // namespace

} // namespace kx1
