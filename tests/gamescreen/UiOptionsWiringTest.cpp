// The options window's controls on a settings file of the test's own: what each slider writes and shows
// again, the frame-rate steps, brightness and art sharpness lines, the quality preset heading, the
// renderer choices of this platform, the HDR row, the extras switches and the Interface Size row.

#include "OptionsFixture.h"
#include "foundation/Extras.h"
#include "mods/Mods.h"
#include "render/Window.h"
#include "ui/UiDevice.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace optionstest;

using OptionsControls = OptionsTest;

// Drives the options window as a user would: a test opens a page, moves a slider or clicks a
// button, then compares the settings file, the live values and the texts on screen. Slider tests
// also go the other way, from stored value back to position. The Interface Size tests add an SDL
// window, a renderer and a clock set by hand, because that control works from the window's size
// and from time passed. Several tests set or flip static values, so starting values are set or
// checked before the controls are used.
TEST_F(OptionsControls, SlidersWriteTheirKeysAndShowTheStoredValuesAgain) {
    struct Case {
        int page, slider, position;
        std::vector<std::pair<std::string, std::string>> written; // "UI" keys
    };
    // Most rows test the ends of a range. Position 4 of 13202 tests rounding: the speed runs from
    // 8 to 128, so 8 + 120 * 4 / 100 = 12.8, which is stored as 13.
    const Case cases[] = {
        {3, 12202, 0, {{"userAttenuation", "5000"}}},
        {3, 12202, 40, {{"userAttenuation", "900"}}},
        {3, 12204, 100, {{"menuMusicAttenuation", "-1000"}}},
        {3, 12204, 0, {{"menuMusicAttenuation", "4000"}}},
        {4, 13202, 0, {{"mouseScrollX", "8"}, {"mouseScrollY", "8"}}},
        {4, 13202, 100, {{"mouseScrollX", "128"}, {"mouseScrollY", "128"}}},
        {4, 13202, 4, {{"mouseScrollX", "13"}, {"mouseScrollY", "13"}}},
        {4, 13212, 0, {{"tooltipDelay", "1"}}},
        {4, 13212, 100, {{"tooltipDelay", "1001"}}},
        {4, 13214, 0, {{"tooltipDuration", "500"}}},
        {4, 13214, 100, {{"tooltipDuration", "10500"}}},
    };
    std::vector<std::pair<int, int>> told;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slider) + " at " + std::to_string(c.position));
        // Set before the page opens, so a call made merely by opening or closing the window would
        // be counted in told as well.
        window->onTooltipTiming = [&told](int delay, int duration) { told.emplace_back(delay, duration); };
        open(false, c.page);
        move(c.slider, c.position);
        for (const auto& [name, value] : c.written)
            EXPECT_EQ(setting("UI", name), value);
        window->close();
        // Opened again, the slider stands where it was left.
        open(false, c.page);
        // The position is worked out from the stored value, so rounding on the way out must not
        // shift it on the way back.
        EXPECT_EQ(slider(c.slider)->value, c.position);
        window->close();
    }
    // The callback passes both values even when one slider moves: the last case moves only the
    // duration, and the delay of 1001 is still there from an earlier case. Four calls in all match
    // the four tooltip cases, so the other sliders make none.
    EXPECT_EQ(told.back(), std::make_pair(1001, 10500));
    EXPECT_EQ(told.size(), 4u);

    // The stored scroll speed and the slider agree: the default 32 at 20, a speed beyond 128 at the end.
    for (auto [speed, position] : {std::pair{32, 20}, {8, 0}, {128, 100}, {200, 100}, {2, 0}}) {
        EXPECT_EQ(scrollSpeedPosition(speed), position) << speed;
    }
    // One position is worth 1.2 units of speed, so no two positions round to the same speed.
    // Position 4 gives 13, and 13 lies at 4.17, which goes back to 4.
    for (int p = 0; p <= 100; ++p)
        ASSERT_EQ(scrollSpeedPosition(scrollSpeedValue(p)), p) << p;
}

TEST_F(OptionsControls, FrameRateBrightnessAndSharpnessShowWhatTheyStore) {
    Display::setFpsLimit(100);
    Display::setBrightness(1.0f);
    open(false, 1);
    // A limit between two steps shows itself until the slider moves.
    EXPECT_EQ(text(10211), "Frame Rate Limit: 100");
    // Integer division makes this 42, the place of step 3 when seven intervals span the slider.
    // The limit of 100 is no step itself, so text and slider differ here until the first move.
    EXPECT_EQ(slider(10212)->value, 3 * 100 / 7);
    move(10212, 50);
    EXPECT_EQ(Display::fpsLimit(), 144);
    EXPECT_EQ(text(10211), "Frame Rate Limit: 144");
    move(10212, 100);
    // The right end means no limit, which is kept as 0 and shown as None.
    EXPECT_EQ(Display::fpsLimit(), 0);
    EXPECT_EQ(text(10211), "Frame Rate Limit: None");

    // Brightness 1.0 stands in the middle, so position 75 gives 1.5 and the line reads 150%.
    EXPECT_EQ(slider(10216)->value, 50);
    move(10216, 75);
    EXPECT_FLOAT_EQ(Display::brightness(), 1.5f);
    EXPECT_EQ(text(10215), "Brightness: 150%");

    window->showPage(2);
    EXPECT_EQ(slider(11217)->value, 90);
    move(11217, 100);
    // The top position stores 0.00, with two decimals, while contrast at its lowest position
    // stores a bare 0.
    EXPECT_EQ(setting("user", "artsharpness"), "0.00");
    move(11261, 0);
    EXPECT_EQ(text(11260), "Contrast: 0%");
    EXPECT_EQ(setting("user", "contrast"), "0");
}

TEST_F(OptionsControls, ACustomPresetChecksNoPresetAndAPresetSetsTheLightingRows) {
    // Starts from the settings in force and changes two of them to a mix that no preset has. The
    // preset is then expected to become Custom without being set here, and the heading check below
    // depends on that.
    GraphicsQuality::Settings custom = GraphicsQuality::settings();
    custom.shadowquality = 0;
    custom.lampquality = 2;
    GraphicsQuality::set(custom);
    ASSERT_EQ(GraphicsQuality::settings().preset, GraphicsQuality::Custom);
    open(false, 2);
    draw();
    EXPECT_EQ(text(11270), "Preset: Custom");
    for (int id : {11271, 11273, 11275, 11277})
        EXPECT_FALSE(button(id)->isSelected()) << id;
    click(11273); // Medium
    draw();
    EXPECT_EQ(text(11270), "Preset");
    EXPECT_TRUE(button(11273)->isSelected());
    EXPECT_EQ(setting("user", "graphicspreset"), "1");
    // The test never clicks these four; the preset has to tick them itself.
    for (int id : {11287, 11297, 11307, 11315})
        EXPECT_TRUE(button(id)->isSelected()) << id;
    // rfind with position 0 matches only at the start of the text, so the recommendation that
    // follows may differ between machines.
    EXPECT_EQ(text(11281).rfind("Recommended here: ", 0), 0u);
}

TEST_F(OptionsControls, TheGraphicsApiRowOffersThisPlatformsRenderersAndKeepsAForeignChoice) {
    // A stored renderer that this platform does not offer: no button is ticked, OpenGL is used
    // instead, and the file keeps its value until the user picks another.
    writeSetting("user", "renderer", "direct3d11");
    open(false, 1);
    EXPECT_EQ(text(10221), "Auto");
    EXPECT_EQ(text(10223), "OpenGL");
    EXPECT_EQ(text(10225), "OpenGL ES 2");
    EXPECT_EQ(text(10229), "Software");
    for (int id : {10220, 10222, 10224, 10228})
        EXPECT_FALSE(button(id)->isSelected()) << id;
    EXPECT_STREQ(Display::chooseRenderDriver(), "opengl");
    EXPECT_EQ(setting("user", "renderer"), "direct3d11");
    draw();
    click(10224);
    EXPECT_EQ(setting("user", "renderer"), "opengles2");
    EXPECT_STREQ(Display::chooseRenderDriver(), "opengles2");
    // HDR10 cannot be sent here; the row says so and the switch is only stored.
    EXPECT_NE(text(10231).find("Linux"), std::string::npos);
    // Clicking flips this static flag, so the expected text is the opposite of the value saved
    // here, and the flag is put back at the end for later tests.
    bool hdr = Window::hdrOutput;
    // The row is scrolled into view and drawn at its new place before the click.
    window->scrollBy(200);
    draw();
    click(10230);
    EXPECT_EQ(setting("user", "hdroutput"), hdr ? "0" : "1");
    Window::hdrOutput = hdr;
}

TEST_F(OptionsControls, ExtrasSwitchesSitOnTheirPagesAndStoreTheirState) {
    open(false, 7);
    draw();
    EXPECT_EQ(text(16800), "Day/night cycle");
    EXPECT_EQ(text(16801), "Game speed");
    EXPECT_EQ(text(13800), "Extra hotkeys");
    EXPECT_EQ(text(17802), "Cheat: infinite money");
    EXPECT_EQ(text(19800), "Check for updates at startup");
    // The switch and its label carry the same help text, so pointing at either explains the
    // setting.
    EXPECT_EQ(window->helpTexts.at(16600), window->helpTexts.at(16800));
    // The click toggles, so the checks after it hold only if the flag starts off.
    ASSERT_FALSE(ExtraFlags::daynight);
    click(16600);
    EXPECT_TRUE(ExtraFlags::daynight);
    EXPECT_EQ(setting("Extras", "daynight"), "1");
    EXPECT_TRUE(button(16600)->isSelected());
    // No control switches the options window itself off: the Controls page's choice does.
    EXPECT_EQ(extraPage("optionswindow"), -1);
    window->showPage(4);
    draw();
    click(13218);
    EXPECT_FALSE(ExtraFlags::optionswindow);
    EXPECT_EQ(setting("Extras", "optionswindow"), "0");
    EXPECT_EQ(updateChecksSlot(), 0);
}

TEST_F(OptionsControls, TheModSettingValueLineNeverReadsOutsideItsChoices) {
    ModSetting choice;
    choice.label = "Size";
    choice.type = "choice";
    choice.min = 0;
    choice.max = 2;
    choice.choices = {"Small", "Medium", "Large"};
    // The value is rounded to an index and held within the list: 1.4 gives 1, 9 gives the last
    // entry and -3 the first.
    EXPECT_EQ(modSettingText(choice, 1.4f), "Size: Medium");
    EXPECT_EQ(modSettingText(choice, 9), "Size: Large");
    EXPECT_EQ(modSettingText(choice, -3), "Size: Small");
    // With no choices left the value is written as a number, so an empty list is never indexed.
    choice.choices.clear();
    EXPECT_EQ(modSettingText(choice, 1), "Size: 1.00");
    ModSetting wide;
    wide.label = std::string(120, 'L');
    wide.min = 0;
    wide.max = 255;
    // The label, colon, space and number would make 124 characters; the line is cut to 95.
    EXPECT_EQ(modSettingText(wide, 12).size(), 95u);
    wide.label = "Glow";
    EXPECT_EQ(modSettingText(wide, 12.4f), "Glow: 12");
}

// A 1920 by 1080 window of the dummy driver.
struct InterfaceSize : OptionsTest {
    // The clock is replaced by the static now, so time passes only when a test changes it. If the
    // window cannot be made the renderer stays null, which the tests check first.
    InterfaceSize() {
        sdlWindow = SDL_CreateWindow("size", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
        renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        UiDevice::ticks = [] { return now; };
    }
    // The shared clock goes back to SDL, and the renderer is destroyed before the window it draws
    // to.
    ~InterfaceSize() override {
        UiDevice::ticks = SDL_GetTicks;
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (sdlWindow)
            SDL_DestroyWindow(sdlWindow);
    }
    // Not reset between tests, so a test that depends on time sets it first.
    static uint32_t now;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
};
uint32_t InterfaceSize::now = 1000;

TEST_F(InterfaceSize, TheTopIs18AndTheAutoLabelRoundsDownToAWholeStep) {
    ASSERT_NE(renderer, nullptr);
    // 0 stands for Auto; in this window Auto comes out as 1x.
    configuredUiScale = 0;
    open(false, 2);
    window->scaleControl.sync(renderer, 0);
    EXPECT_EQ(text(11204), "Auto (1x)");
    EXPECT_EQ(text(11201), "Interface Size: 1x");
    EXPECT_TRUE(button(11203)->isSelected());
    UiScrollBar* s = slider(11202);
    // Setting dragging stands in for a held mouse button, and position 100 is the top of the
    // range, 1.8x.
    s->dragging = true;
    s->value = 100;
    window->scaleControl.sync(renderer, 0);
    EXPECT_EQ(text(11201), "Interface Size: 1.8x");
    EXPECT_FALSE(button(11203)->isSelected());
    // The options window keeps its size while the slider is held; the scale in use follows at once.
    EXPECT_FLOAT_EQ(heldUiScale, 1.0f);
    EXPECT_FLOAT_EQ(configuredUiScale, 1.8f);
    // Nothing is written during the drag; the file gets the value after release.
    EXPECT_EQ(setting("user", "uiScale"), "<none>");
    s->dragging = false;
    window->scaleControl.sync(renderer, 0);
    window->scaleControl.sync(renderer, 0);
    EXPECT_EQ(setting("user", "uiScale"), "1.8");
    // 0 here means that no size is being held any more.
    EXPECT_FLOAT_EQ(heldUiScale, 0);
    // Ticking Auto stores 0; unticking it stores the scale in use, 1x here.
    button(11203)->setSelected(true);
    // Setting the tick alone stores nothing; applyAuto reads the button's state and writes the
    // setting.
    window->scaleControl.applyAuto();
    EXPECT_EQ(setting("user", "uiScale"), "0");
    button(11203)->setSelected(false);
    window->scaleControl.applyAuto();
    EXPECT_EQ(setting("user", "uiScale"), "1");
}

TEST_F(InterfaceSize, WithoutTheHoldTheScaleChangesAfterTheSliderRestsAndIsWrittenOnceOnRelease) {
    ASSERT_NE(renderer, nullptr);
    configuredUiScale = 0;
    open(false, 2);
    UiScrollBar* s = slider(11202);
    UiScaleControl control;
    // The last argument turns the hold off. The other controls are null, so this control works
    // with the slider alone.
    control.attach(s, nullptr, nullptr, nullptr, "Interface Size: ", false);
    // Drawn once, the slider has its place: x 356, 244 wide, at scale 1 and the origin 0.
    draw();
    const SDL_Rect r = s->bounds();
    s->dragging = true;
    now = 1000;
    mouseWindowX = r.x + r.w; // the right end: 1.8x
    control.sync(renderer, 0);
    EXPECT_FLOAT_EQ(configuredUiScale, 0);
    now = 1200;
    // The middle of the slider is the middle of 0.5x to 1.8x, which is 1.15x. Moving there also
    // restarts the wait.
    mouseWindowX = r.x + r.w / 2; // moved on before the rest
    control.sync(renderer, 0);
    // 450 ms after the first position but only 250 ms after the second, so nothing changes yet. At
    // 1500 the pointer has rested for 300 ms and the scale is applied.
    now = 1450;
    control.sync(renderer, 0);
    EXPECT_FLOAT_EQ(configuredUiScale, 0);
    now = 1500;
    control.sync(renderer, 0);
    EXPECT_FLOAT_EQ(configuredUiScale, 1.15f);
    EXPECT_EQ(setting("user", "uiScale"), "<none>");
    s->dragging = false;
    control.sync(renderer, 0);
    EXPECT_EQ(setting("user", "uiScale"), "1.15");
    // A marker value: a second write after the release would replace the 9.
    writeSetting("user", "uiScale", "9");
    control.sync(renderer, 0);
    EXPECT_EQ(setting("user", "uiScale"), "9"); // written once, not every frame
    control.attach(nullptr, nullptr, nullptr, nullptr, "", false);
}

TEST(InterfaceSizeText, ScalesAreWrittenWithoutTrailingZeros) {
    for (auto [scale, text] : {std::pair{1.5f, "1.5x"}, {2.0f, "2x"}, {1.25f, "1.25x"}, {0.5f, "0.5x"}})
        EXPECT_EQ(formatScale(scale), text);
}

} // namespace

} // namespace kx1
