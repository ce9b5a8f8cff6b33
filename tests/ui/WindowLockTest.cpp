/*
 * Checks where the window's padlock is placed and how it is drawn. The placement test writes text
 * bounds straight into a layout and compares the rectangle that WindowLock::place returns. The
 * drawing test feeds WindowLock::draw small painted close button pictures, one colour for each
 * state, so a single pixel tells which picture was used. Chosen pixels then tell the padlock's
 * parts from what is left of the button.
 */
#include "ui/WindowLock.h"

#include "ArtFixture.h"
#include "LytWriter.h"
#include "UiFixture.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// The lock goes 4 pixels left of the title if it fits in the window: 150 - 16 - 4 = 130. Otherwise
// it goes 4 pixels right of it: 100 + 4 = 104. If that would run into the close button, as 367 + 4
// + 16 does against 370, it stands 2 pixels left of the button at 352. Titles that are hidden, in
// another row, right of the button or starting left of the window also give 352.
TEST(WindowLockPlace, ThePadlockKeepsClearOfTheTitle) {
    const SDL_Rect window{0, 0, 400, 300}, close{370, 10, 16, 16};
    struct Case {
        const char* what;
        SDL_Rect title;
        bool hidden;
        int x;
    } cases[] = {
        {"no title", {0, 0, 0, 0}, false, 370 - 16 - 2},
        {"room on the title's left", {150, 8, 100, 14}, false, 150 - 16 - 4},
        {"a title from the left edge", {0, 8, 100, 14}, false, 100 + 4},
        {"a title up to the close button", {0, 8, 367, 14}, false, 370 - 16 - 2},
        {"a hidden title", {150, 8, 100, 14}, true, 370 - 16 - 2},
        {"a text in another row", {150, 40, 100, 14}, false, 370 - 16 - 2},
        {"a text right of the close button", {380, 8, 10, 14}, false, 370 - 16 - 2},
        {"a text left of the window", {-10, 8, 100, 14}, false, 370 - 16 - 2},
    };
    Ui ui;
    std::string text = LytWriter()
                           .element("panel", "UIImage", {{"id", "1"}})
                           .element("title", "UIText", {{"id", "2"}, {"anchor", "1"}})
                           .text();
    UiLayout root(new IniReader(text.data(), text.size()), &ui.resources);
    auto* title = dynamic_cast<UiText*>(root.findElement(2));
    ASSERT_NE(title, nullptr);
    for (const Case& c : cases) {
        // place() reads the bounds that drawing would normally leave behind. Setting them directly
        // keeps fonts out of the numbers.
        title->textBounds = c.title;
        // The panel is hidden and not the title itself. The title is anchored to element 1, so
        // place() has to follow the anchor to see that the title doesn't show.
        root.findElement(1)->hidden = c.hidden;
        SDL_Rect lock = WindowLock::place(&root, window, close);
        EXPECT_EQ(lock.x, c.x) << c.what;
        EXPECT_EQ(lock.y, close.y);
        EXPECT_EQ(lock.w, close.w);
        EXPECT_EQ(lock.h, close.h);
    }
}

// A close button's face: a grey border, a background of the state's colour and a white cross.
SDL_Surface* closeFace(uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The edge is tested before the cross, and the cross runs from 4 to 11 on both
            // diagonals, so it stays clear of the border.
            bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            bool cross = x >= 4 && x <= 11 && (x == y || x == 15 - y);
            uint32_t c = edge    ? SDL_MapRGBA(s->format, 100, 100, 100, 255)
                         : cross ? SDL_MapRGBA(s->format, 255, 255, 255, 255)
                                 : SDL_MapRGBA(s->format, r, g, b, 255);
            // Indexing with y * 16 works because 16 pixels of 4 bytes fill a row of 64 bytes with
            // no padding.
            static_cast<uint32_t*>(s->pixels)[y * 16 + x] = c;
        }
    return s;
}

TEST(WindowLockDraw, StatesUseTheCloseButtonsViewsWithAPadlockForTheCross) {
    // Glyphs stay with their renderer until the program ends, so this renderer does too.
    static rendertest::Canvas* canvas = new rendertest::Canvas(100, 80);
    Ui ui;
    FakeArt art;
    FakeAnimation& close = art.animation("ui/sharedui/close/close", 16, 16);
    close.surfaces["N"] = closeFace(0, 0, 120);
    close.surfaces["H"] = closeFace(0, 120, 0);
    close.surfaces["S"] = closeFace(120, 0, 0);
    const SDL_Rect at{10, 10, 16, 16};
    auto pixel = [&](int x, int y) {
        uint32_t p = canvas->pixels()[y * 100 + x];
        return std::make_tuple(red(p), green(p), blue(p));
    };
    // Draws one state on a cleared canvas and reads face pixel (4, 4). The pictures have the white
    // cross there, so getting the background colour shows both which picture was used and that the
    // cross was painted over.
    auto look = [&](bool locked, bool hover, bool pressed) {
        canvas->clear();
        WindowLock::draw(canvas->renderer, &ui.resources, &at, locked, hover, pressed);
        return pixel(10 + 4, 10 + 4); // where the cross was
    };
    const auto normal = std::make_tuple(0, 0, 120), hovered = std::make_tuple(0, 120, 0),
               selected = std::make_tuple(120, 0, 0);
    EXPECT_EQ(look(false, false, false), normal);
    EXPECT_EQ(look(false, true, false), hovered);
    EXPECT_EQ(look(true, false, false), selected);
    EXPECT_EQ(look(true, true, false), hovered);
    // Hover wins over locked in the line above, and pressed wins over hover here: with all three
    // set the selected picture is used.
    EXPECT_EQ(look(true, true, true), selected);

    // The border stays, the cross is gone and the padlock is painted in its colour: the locked one's
    // shackle is closed on both sides, the open one's only on the right.
    look(true, false, false);
    EXPECT_EQ(pixel(10, 10), std::make_tuple(100, 100, 100));
    EXPECT_EQ(pixel(10 + 11, 10 + 11), selected); // a cross pixel outside the padlock
    // Neither (5, 7) nor (6, 5) lies on a diagonal of the cross, so white there can come only from
    // the padlock.
    EXPECT_EQ(pixel(10 + 5, 10 + 7), std::make_tuple(255, 255, 255));
    EXPECT_EQ(pixel(10 + 6, 10 + 5), std::make_tuple(255, 255, 255));
    look(false, false, false);
    EXPECT_EQ(pixel(10 + 6, 10 + 5), normal);
    EXPECT_EQ(pixel(10 + 11, 10 + 5), std::make_tuple(255, 255, 255));

    // At a scale of 2 the padlock covers twice the pixels.
    canvas->clear();
    RenderScale::setScale(canvas->renderer, 2, 2);
    WindowLock::draw(canvas->renderer, &ui.resources, &at, false, false, false);
    // The scale goes back to 1 because the canvas is static and its renderer outlives this test.
    RenderScale::setScale(canvas->renderer, 1, 1);
    EXPECT_EQ(pixel(20, 20), std::make_tuple(100, 100, 100));
    // The 16-pixel button at 10 covers 20 to 51 when doubled, so 51 is its last border pixel and
    // 53 is still background.
    EXPECT_EQ(pixel(51, 51), std::make_tuple(100, 100, 100));
    EXPECT_EQ(pixel(53, 53), std::make_tuple(0, 0, 0));
}

} // namespace

} // namespace kx1
