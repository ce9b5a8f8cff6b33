// The tooltip box: wrapping, size and place against the screen, and the time it shows.

#include "../ui/UiFixture.h"
#include "gamescreen/UiGameScreen.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Ten pixels a character.
int tenEach(const std::string& s) {
    return static_cast<int>(s.size()) * 10;
}

const SDL_Rect kScreen{0, 0, 800, 600};

TEST(UiTooltipBox, OneLineThatFitsIsTheTextWidthPlusTheFrame) {
    auto laid = UiGameScreen::layoutTooltip("Sell it", 200, tenEach, 15, 100, 100, kScreen);
    ASSERT_EQ(laid.lines, std::vector<std::string>{"Sell it"});
    EXPECT_EQ(laid.wrap, 72);
    EXPECT_EQ(laid.box.w, 80);
    EXPECT_EQ(laid.box.h, 21);
    EXPECT_EQ(laid.box.x, 100);
    EXPECT_EQ(laid.box.y, 130);
}

TEST(UiTooltipBox, ALongTextWrapsAtTheShortOrTheLongLimit) {
    // Fifty characters: 500 pixels, 502 with the margin.
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += i ? " abcd" : "abcde";
    ASSERT_EQ(tenEach(text), 500);
    auto shortTip = UiGameScreen::layoutTooltip(text, 200, tenEach, 15, 0, 0, kScreen);
    EXPECT_EQ(shortTip.wrap, 200);
    EXPECT_EQ(shortTip.lines.size(), 3u);
    for (int w : shortTip.widths)
        EXPECT_LE(w, 200);
    auto longTip = UiGameScreen::layoutTooltip(text, 400, tenEach, 15, 0, 0, kScreen);
    EXPECT_EQ(longTip.wrap, 301);
    EXPECT_EQ(longTip.lines.size(), 2u);
    EXPECT_EQ(longTip.box.h, 2 * 15 + 6);
    // Runs of spaces split like one; a word wider than the wrap stays whole on its own line.
    auto spaced = UiGameScreen::layoutTooltip("ab  cd", 200, tenEach, 15, 0, 0, kScreen);
    EXPECT_EQ(spaced.lines, std::vector<std::string>{"ab cd"});
    auto wide = UiGameScreen::layoutTooltip("a " + std::string(30, 'w') + " b", 200, tenEach, 15, 0, 0, kScreen);
    EXPECT_EQ(wide.lines, (std::vector<std::string>{"a", std::string(30, 'w'), "b"}));
}

TEST(UiTooltipBox, StaysOnTheScreenAtTheRightAndTheBottom) {
    auto right = UiGameScreen::layoutTooltip("Sell it", 200, tenEach, 15, 790, 100, kScreen);
    EXPECT_EQ(right.box.x + right.box.w, 800);
    auto bottom = UiGameScreen::layoutTooltip("Sell it", 200, tenEach, 15, 100, 590, kScreen);
    EXPECT_EQ(bottom.box.y + bottom.box.h, 590 - 8);
    auto left = UiGameScreen::layoutTooltip("Sell it", 200, tenEach, 15, -20, 100, {10, 0, 790, 600});
    EXPECT_EQ(left.box.x, 10);
}

// A window's tooltip steps off the window it describes: above it from a tab at its top, below it from a button at its
// foot, below it when the window touches the screen's top, and where it was when the window fills the screen.
TEST(UiTooltipBox, StepsOffTheWindowItDescribes) {
    const SDL_Rect window{100, 200, 400, 300};
    struct Case {
        const char* what;
        int mouseY;
        SDL_Rect describes;
        int y;
    } cases[] = {
        {"a tab", 215, window, 200 - 21 - 8},
        {"a button at the foot", 460, window, 500 + 8},
        {"at the screen's top", 15, {100, 0, 400, 300}, 300 + 8},
        {"a window as big as the screen", 215, kScreen, 245},
        {"no window", 215, {}, 245},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto laid = UiGameScreen::layoutTooltip("Sell it", 200, tenEach, 15, 150, c.mouseY, kScreen, c.describes);
        EXPECT_EQ(laid.box.y, c.y);
        EXPECT_EQ(laid.box.x, 150);
    }
}

TEST(UiTooltipBox, ShowsFromTheDelayForTheDuration) {
    struct Case {
        uint32_t start, now;
        int delay, duration;
        bool shows;
    } cases[] = {
        {1000, 1599, 1, 3000, false},        {1000, 1600, 1, 3000, true},         {1000, 4600, 1, 3000, true},
        {1000, 4601, 1, 3000, false},        {1000, 1600, 0, 3000, true},         {1000, 2098, 500, 3000, false},
        {1000, 2099, 500, 3000, true},       {0xFFFFFF00u, 0x200, 1, 3000, true}, // across the tick counter's wrap
        {0xFFFFFD00u, 0x100, 1, 3000, true}, // the wait before the wrap, the showing across it
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiGameScreen::tooltipShowing(c.start, c.now, c.delay, c.duration), c.shows)
            << c.start << " " << c.now << " " << c.delay;
}

TEST(UiTooltipBox, TheScreenDrawsTheMapHintAtTheMouseAfterTheDelay) {
    uitest::Ui ui(800, 600);
    ui.strings[7002] = "Tahoma";
    ui.strings[7003] = "12";
    UiGameScreen screen(&ui.resources);
    screen.setMapHint("Click to place the bench");
    screen.input({uitest::motion(300, 200)});
    screen.drawTooltip(ui.renderer(), kScreen);
    EXPECT_EQ(screen.tooltipBox.w, 0);
    uitest::FakeDevice::now += 600;
    screen.drawTooltip(ui.renderer(), kScreen);
    EXPECT_EQ(screen.tooltipBox.x, 300);
    EXPECT_EQ(screen.tooltipBox.y, 230);
    EXPECT_GT(screen.tooltipBox.w, 10);
    EXPECT_EQ(screen.tooltipBox.h, ui.fonts().lineHeight(7002, 7003) + 6);
    uint32_t fill = ui.canvas.pixels()[size_t(232 * 800 + 302)];
    EXPECT_EQ(fill & 0xFFFFFF, 0x736531u);
    uitest::FakeDevice::now += 3001;
    screen.drawTooltip(ui.renderer(), kScreen);
    EXPECT_EQ(screen.tooltipBox.w, 0);
}

} // namespace

} // namespace kx1
