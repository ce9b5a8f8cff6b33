/*
 * Builds buttons from layout text, feeds them input records or draws them on a software canvas,
 * and checks the answer codes, callbacks, selection and pixels that result. A Ui comes first in
 * every test, since it holds the font strings and resets the clock to 1000 and the mouse buttons
 * to 0. Pressable gives a button a hit area without drawing it, while the drawing tests let draw()
 * work out the rectangle. Hooks counts what reaches the static hooks of UiButton. Time stands
 * still unless a test moves FakeDevice::now, so the repeat times are exact.
 */
#include "ui/UiButton.h"

#include "UiFixture.h"
#include "render/DrawState.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;

// The hooks are static members of UiButton and capture this object, so they must be cleared when
// it goes; otherwise a press in a later test would write into a dead object.
struct Hooks {
    int clicks = 0;
    std::vector<int> pressed;
    Hooks() {
        UiButton::clickHook = [this] { ++clicks; };
        UiButton::pressHook = [this](int id) { pressed.push_back(id); };
    }
    ~Hooks() {
        UiButton::clickHook = nullptr;
        UiButton::pressHook = nullptr;
    }
};

// The trailing newline lets sections be joined with +, as the drawing tests do to get several
// buttons from one reader.
std::string section(const std::string& name, const std::string& keys) {
    return "[" + name + "]\ntype = UIButton\n" + keys + "\n";
}

// A button with its hit area at (0, 0, 50, 50).
struct Pressable {
    // Declared before the button, so the reader is destroyed after it.
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiButton> button;
    Pressable(Ui& ui, const std::string& name, const std::string& keys) : ini(layout(section(name, keys))) {
        button = std::make_unique<UiButton>(ini.get(), &ui.resources, asciiLower(name));
        // No draw happens here to set the rectangle, and input() tests the mouse against drawRect,
        // so it is set by hand.
        button->drawRect = {0, 0, 50, 50};
    }
    // The qualified name is needed because this member hides the namespace's press().
    int press() { return button->input({uitest::press(10, 10)}); }
};

// Action 1 answers the target as it stands, even 0, and ignores the id. Action 2 adds 2000000 (7
// gives 2000007), but -5 gives 2999999. Action 3 adds 1000000, with target 0 falling back to the
// id. With no action the names "exit" and "back to main menu" decide, the latter even over id 5;
// otherwise ids 1000 to 1099 pass while 999 and 1100 give 0. The last case wraps to -2145483649.
TEST(UiButtonActions, PressAnswersByTheActionTable) {
    struct Case {
        const char* name;
        std::string keys;
        int answer;
    } cases[] = {
        {"b", "action = 1\ntarget = 42", 42},
        {"b", "action = 1\ntarget = 0\nid = 1050", 0},
        {"b", "action = 2\ntarget = 0", 2},
        {"b", "action = 2\ntarget = -5", 2999999},
        {"b", "action = 2\ntarget = 7", 2000007},
        {"b", "action = 3\ntarget = 10", 1000010},
        {"b", "action = 3\ntarget = 0\nid = 1050", 1050},
        {"exit", "", 1},
        {"back to main menu", "id = 5", 7114},
        {"b", "id = 1050", 1050},
        {"b", "id = 1000", 1000},
        {"b", "id = 1099", 1099},
        {"b", "id = 1100", 0},
        {"b", "id = 999", 0},
        {"b", "id = 7143", 7143},
        {"b", "id = 11513", 11513},
        {"b", "id = 50008", 50008},
        {"b", "action = 9\nid = 7112", 7112},
        {"b", "action = 2\ntarget = 2147483647", static_cast<int>(2000000u + 2147483647u)}, // wraps, never traps
    };
    Ui ui;
    Hooks hooks;
    for (const Case& c : cases) {
        // A new button for every row, so no hover, selection or repeat carries over to the next.
        Pressable p(ui, c.name, c.keys);
        EXPECT_EQ(p.press(), c.answer) << c.name << ": " << c.keys;
    }
    // The click hook runs once per press whatever the answer, so the rows that expect 0 count too.
    EXPECT_EQ(hooks.clicks, static_cast<int>(std::size(cases)));
}

TEST(UiButtonActions, DisabledAnswers50900WithoutHooks) {
    Ui ui;
    Hooks hooks;
    int presses = 0;
    // The target, the id and the repeat are all set so that the disabled press has something to
    // suppress: an answer of 42, a hook call with 3, and an armed repeat.
    Pressable p(ui, "b", "action = 1\ntarget = 42\nrepeating = 1\nid = 3");
    p.button->onPress = [&] { ++presses; };
    p.button->setDisabled(true);
    EXPECT_EQ(p.press(), UiAction::DisabledButton);
    EXPECT_FALSE(p.button->repeatActive);
    EXPECT_EQ(hooks.clicks, 0);
    EXPECT_TRUE(hooks.pressed.empty());
    EXPECT_EQ(presses, 0);
    // Enabled again, the same press acts.
    p.button->setDisabled(false);
    EXPECT_EQ(p.press(), 42);
    EXPECT_EQ(hooks.clicks, 1);
    // The press hook gets the button's id, not its answer 42.
    EXPECT_EQ(hooks.pressed, std::vector<int>{3});
    EXPECT_EQ(presses, 1);
}

TEST(UiButtonActions, HitAreaEdgesAndTheLastEventDecidesHover) {
    Ui ui;
    Pressable p(ui, "b", "action = 1\ntarget = 42");
    // The area starts at 0 and is 50 wide, and x = 50 still hits, so 51 columns and 51 rows react.
    EXPECT_EQ(p.button->input({press(50, 50)}), 42); // every edge counts as inside
    EXPECT_EQ(p.button->input({press(51, 10)}), 0);
    // A press inside and a motion outside in one call: the press's answer stays, the hover does not.
    EXPECT_EQ(p.button->input({press(10, 10), motion(70, 10)}), 42);
    EXPECT_FALSE(p.button->hovered);
    p.button->input({motion(5, 5)});
    EXPECT_TRUE(p.button->hovered);
}

TEST(UiButtonGroups, ToggleAndRadioButtons) {
    Ui ui;
    Hooks hooks;
    // A radio set: a press always selects the button and deselects the rest.
    Pressable a(ui, "a", "id = 1"), b(ui, "b", "id = 2"), c(ui, "c", "id = 3");
    // The group holds plain pointers and owns no button; the three Pressables do, and must live as
    // long as the group is used.
    auto group = std::make_shared<std::vector<UiButton*>>(
        std::vector<UiButton*>{a.button.get(), b.button.get(), c.button.get()});
    for (Pressable* p : {&a, &b, &c}) {
        p->button->state = UiState::Radio;
        p->button->group = group;
    }
    auto selection = [&] {
        return std::vector<bool>{a.button->isSelected(), b.button->isSelected(), c.button->isSelected()};
    };
    b.press();
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    // Pressing the selected radio button again leaves it selected, where a toggle would flip.
    b.press();
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    c.press();
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // check() moves the selection like a press but calls no hook: id 1 is missing from the list
    // below, while the second press of b is in it.
    a.button->check();
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(hooks.pressed, (std::vector<int>{2, 2, 3}));

    // A panel toggle (action 3) starts deselected; only the press that selects it reaches the goal hook.
    hooks.pressed.clear();
    Pressable panel(ui, "panel", "id = 20\naction = 3\ntarget = 10");
    panel.button->state = UiState::Toggle;
    EXPECT_FALSE(panel.button->isSelected());
    EXPECT_EQ(panel.press(), 1000010);
    EXPECT_TRUE(panel.button->isSelected());
    // The answer is the same for selecting and deselecting, so a caller can't tell the two apart
    // by it.
    EXPECT_EQ(panel.press(), 1000010);
    EXPECT_FALSE(panel.button->isSelected());
    EXPECT_EQ(hooks.pressed, std::vector<int>{20});

    // A toggle with another action starts selected: its first press deselects it, unseen by the hook.
    hooks.pressed.clear();
    Pressable other(ui, "other", "id = 21\naction = 1\ntarget = 5");
    other.button->state = UiState::Toggle;
    EXPECT_TRUE(other.button->isSelected());
    EXPECT_EQ(other.press(), 5);
    EXPECT_FALSE(other.button->isSelected());
    EXPECT_TRUE(hooks.pressed.empty());
    // Three radio presses, two on the panel and one on the other toggle: deselecting presses click
    // as well.
    EXPECT_EQ(hooks.clicks, 6);
}

TEST(UiButtonRepeat, HeldButtonRepeatsAfter400msThenEvery100ms) {
    Ui ui;
    int presses = 0;
    Pressable p(ui, "b", "action = 1\ntarget = 77\nrepeating = 1");
    p.button->onPress = [&] { ++presses; };
    std::vector<uint32_t> answered;
    auto step = [&](std::vector<Input> events) {
        if (p.button->input(events) == 77)
            answered.push_back(FakeDevice::now);
    };

    // The mouse button must read as held before time moves on, since a repeat ends once it is seen
    // released.
    FakeDevice::buttons = SDL_BUTTON_LMASK;
    step({press(10, 10)}); // at 1000
    EXPECT_TRUE(p.button->repeatActive);
    // Input calls every 30 ms for a second, no further events.
    while (FakeDevice::now < 2000) {
        FakeDevice::now += 30;
        step({});
    }
    // Calls fall on 1000 + 30k. The first at or after 1400 is 1420. The next wait runs from that
    // answer and not from 1400: 1520 is first reached at 1540, then 1640 at 1660, and so on.
    EXPECT_EQ(answered, (std::vector<uint32_t>{1000, 1420, 1540, 1660, 1780, 1900, 2020}));
    // The press itself and six repeats, with the callback run for each answer.
    EXPECT_EQ(presses, 7);

    // Off the button the answers stop but the repeat does not end; back on it they go on.
    answered.clear();
    step({motion(100, 100)});
    // Ten calls make 300 ms, long enough for several answers if the mouse were still on the
    // button.
    for (int i = 0; i < 10; ++i) {
        FakeDevice::now += 30;
        step({});
    }
    EXPECT_TRUE(answered.empty());
    EXPECT_TRUE(p.button->repeatActive);
    // The repeat is looked at before the call's events: the call after the mouse is back answers.
    FakeDevice::now += 30;
    step({motion(10, 10)});
    EXPECT_TRUE(answered.empty());
    FakeDevice::now += 30;
    step({});
    EXPECT_EQ(answered, std::vector<uint32_t>{FakeDevice::now});

    // Releasing the mouse button ends it.
    FakeDevice::buttons = 0;
    // 200 ms is more than the repeat needs, so a further answer would show if the release were not
    // looked at first.
    FakeDevice::now += 200;
    step({});
    EXPECT_FALSE(p.button->repeatActive);
    EXPECT_EQ(answered.size(), 1u);

    // Actions 2 and 3 repeat the callback only; action 0 repeats the default answer.
    Pressable menu(ui, "b", "action = 2\ntarget = 4\nrepeating = 1");
    Pressable spin(ui, "b", "id = 1007\nrepeating = 1");
    FakeDevice::buttons = SDL_BUTTON_LMASK;
    EXPECT_EQ(menu.press(), 2000004);
    EXPECT_EQ(spin.press(), 1007);
    // Exactly 400 ms is already enough for the first repeat.
    FakeDevice::now += 400;
    EXPECT_EQ(menu.button->input({}), 0);
    EXPECT_EQ(spin.button->input({}), 1007);
}

// The canvas's colour at a point as (r, g, b).
std::vector<int> colourAt(Ui& ui, int x, int y) {
    // Rows follow one another without gaps, so a pixel's index is y * width + x. The cast makes
    // the product size_t.
    uint32_t p = ui.canvas.pixels()[static_cast<size_t>(y) * ui.canvas.surface->w + x];
    return {red(p), green(p), blue(p)};
}

// Whether some pixel of the rectangle has exactly the colour.
bool shows(Ui& ui, SDL_Rect r, std::vector<int> colour) {
    // Read once for the whole scan, where colourAt() fetches the pixels again at each call.
    std::vector<uint32_t> all = ui.canvas.pixels();
    // The loops are clipped to the canvas, so a rectangle that hangs over an edge reads nothing
    // outside the pixels. An empty one gives false.
    for (int y = std::max(r.y, 0); y < r.y + r.h && y < ui.canvas.surface->h; ++y)
        for (int x = std::max(r.x, 0); x < r.x + r.w && x < ui.canvas.surface->w; ++x) {
            uint32_t p = all[static_cast<size_t>(y) * ui.canvas.surface->w + x];
            if (std::vector<int>{red(p), green(p), blue(p)} == colour)
                return true;
        }
    return false;
}

TEST(UiButtonDrawing, FlatBoxWhenThereIsNoArt) {
    Ui ui;
    ui.strings[5000] = "Go";
    auto ini = layout(section("plain", "x = 20\ny = 20\ndx = 80\ndy = 30\ntextid = 5000\nfont = 110\n"
                                       "forecolor = 255;255;255") +
                      section("clear", "x = 20\ny = 100\ndx = 80\ndy = 30\ntransparent = 1") +
                      section("back", "x = 20\ny = 200\ndx = 80\ndy = 30\ntransparent = 1"));
    UiButton plain(ini.get(), &ui.resources, "plain");
    UiButton clear(ini.get(), &ui.resources, "clear");
    UiButton back(ini.get(), &ui.resources, "back");
    plain.draw(ui.renderer(), &screen);
    clear.draw(ui.renderer(), &screen);
    back.draw(ui.renderer(), &screen);

    // The box covers x 20 to 99 and y 20 to 49, so the next three checks touch its first corner,
    // last row and last column, and x = 100 below is already background.
    EXPECT_EQ(colourAt(ui, 20, 20), (std::vector<int>{40, 50, 40}));
    EXPECT_EQ(colourAt(ui, 21, 49), (std::vector<int>{40, 50, 40}));
    EXPECT_EQ(colourAt(ui, 99, 35), (std::vector<int>{40, 50, 40}));
    EXPECT_EQ(colourAt(ui, 50, 22), (std::vector<int>{100, 115, 85})); // top strip, 2 high
    EXPECT_EQ(colourAt(ui, 50, 23), (std::vector<int>{100, 115, 85}));
    EXPECT_EQ(colourAt(ui, 90, 24), (std::vector<int>{70, 85, 60}));
    EXPECT_EQ(colourAt(ui, 50, 46), (std::vector<int>{50, 60, 45})); // bottom strip
    EXPECT_EQ(colourAt(ui, 50, 47), (std::vector<int>{50, 60, 45}));
    EXPECT_EQ(colourAt(ui, 100, 35), (std::vector<int>{0, 0, 0}));
    // The caption in its colour with its shadow, at the box's corner plus 5.
    int tw = 0, th = 0;
    // The caption's size comes from its texture after drawing, so the rectangles below follow the
    // font's real metrics.
    ui.fonts().textSize(plain.captionTexture, &tw, &th);
    ASSERT_GT(tw, 0);
    EXPECT_TRUE(shows(ui, {25, 25, tw, th}, {255, 255, 255}));
    // None of the box's own colours is black, so a black pixel here comes from the shadow.
    EXPECT_TRUE(shows(ui, {25, 25, tw, th}, {0, 0, 0}));
    EXPECT_FALSE(shows(ui, {25 + tw, 25, 10, th}, {255, 255, 255}));
    EXPECT_EQ(plain.bounds().w, 80);

    // A transparent button draws no box, unless it is one of the menu buttons.
    EXPECT_EQ(colourAt(ui, 20, 100), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colourAt(ui, 20, 200), (std::vector<int>{40, 50, 40}));

    // The art-only pass leaves the caption out, the text-only pass the box.
    ui.canvas.clear();
    uiDrawPass = 1;
    plain.draw(ui.renderer(), &screen);
    EXPECT_FALSE(shows(ui, {25, 25, tw, th}, {255, 255, 255}));
    EXPECT_EQ(colourAt(ui, 20, 20), (std::vector<int>{40, 50, 40}));
    ui.canvas.clear();
    uiDrawPass = 2;
    plain.draw(ui.renderer(), &screen);
    // uiDrawPass is global: left at 2, it would make later tests draw captions without boxes.
    uiDrawPass = 0;
    EXPECT_TRUE(shows(ui, {25, 25, tw, th}, {255, 255, 255}));
    EXPECT_EQ(colourAt(ui, 20, 20), (std::vector<int>{0, 0, 0}));
}

TEST(UiButtonDrawing, CaptionFitsAButtonWithoutSize) {
    Ui ui;
    ui.strings[5000] = "Zebra";
    auto ini = layout(section("fit", "x = 100\ny = 100\ntextid = 5000\nfont = 110") +
                      section("play", "x = 100\ny = 100\ntextid = 5000\nfont = 110") +
                      section("centred", "x = 100\ny = 100\ntextid = 5000\nfont = 110\njustify = center") +
                      section("empty", "x = 100\ny = 100"));
    UiButton fit(ini.get(), &ui.resources, "fit");
    fit.draw(ui.renderer(), &screen);
    int tw = 0, th = 0;
    ui.fonts().textSize(fit.captionTexture, &tw, &th);
    ASSERT_GT(tw, 0);
    EXPECT_EQ(fit.drawRect.x, 100);
    EXPECT_EQ(fit.drawRect.y, 100);
    // The fitted box is the caption plus 5 in width and plus 10 in height.
    EXPECT_EQ(fit.drawRect.w, tw + 5);
    EXPECT_EQ(fit.drawRect.h, th + 10);
    EXPECT_EQ(colourAt(ui, 100, 100), (std::vector<int>{40, 50, 40}));

    ui.canvas.clear();
    UiButton play(ini.get(), &ui.resources, "play");
    play.draw(ui.renderer(), &screen);
    // The name "play" gets its own fit: 4 left and 14 up from the layout's (100, 100), and 130 by
    // 55 instead of the caption's size plus a margin.
    EXPECT_EQ(play.drawRect.x, 96);
    EXPECT_EQ(play.drawRect.y, 86);
    EXPECT_EQ(play.drawRect.w, 130);
    EXPECT_EQ(play.drawRect.h, 55);
    EXPECT_EQ(colourAt(ui, 96, 86), (std::vector<int>{40, 50, 40}));
    // The caption is centred in the fitted box.
    EXPECT_TRUE(shows(ui, {96 + (130 - tw) / 2, 86 + (55 - th) / 2, tw, th}, {0, 0, 0}));

    UiButton centred(ini.get(), &ui.resources, "centred");
    centred.draw(ui.renderer(), &screen);
    // The fitted width is what gets centred on x = 100. For a caption 40 wide the box is 45, half
    // of it truncates to 22, and x becomes 78.
    EXPECT_EQ(centred.drawRect.x, 100 - (tw + 5) / 2);

    UiButton empty(ini.get(), &ui.resources, "empty");
    empty.draw(ui.renderer(), &screen);
    // With no caption and no size the box ends up 1 by 1, not 0 by 0.
    EXPECT_EQ(empty.drawRect.w, 1);
    EXPECT_EQ(empty.drawRect.h, 1);
}

TEST(UiButtonDrawing, CaptionColourFollowsHoverAndGray) {
    Ui ui;
    ui.strings[5000] = "Zebra";
    std::string keys = "x = 10\ny = 10\ndx = 150\ndy = 30\ntextid = 5000\nfont = 110\n"
                       "forecolor = 255;255;255\nselectcolor = 255;0;0\n";
    auto ini = layout(section("three", keys + "graycolor = 0;255;0") + section("two", keys + "graycolor = 0;255"));
    UiButton three(ini.get(), &ui.resources, "three");
    // The box's corner (10, 10) plus 5, and small enough to stay inside the 150 by 30 box.
    SDL_Rect caption{15, 15, 140, 20};
    auto drawn = [&](UiButton& b) {
        // Cleared first, or the caption's colour from the draw before could still be found.
        ui.canvas.clear();
        b.draw(ui.renderer(), &screen);
    };
    drawn(three);
    EXPECT_TRUE(shows(ui, caption, {255, 255, 255}));
    // The motion only changes the hover state; the new colour appears at the next draw.
    three.input({motion(20, 20)});
    drawn(three);
    EXPECT_TRUE(shows(ui, caption, {255, 0, 0}));
    EXPECT_FALSE(shows(ui, caption, {255, 255, 255}));
    three.input({motion(300, 200)});
    drawn(three);
    EXPECT_TRUE(shows(ui, caption, {255, 255, 255}));

    three.setDisabled(true);
    drawn(three);
    EXPECT_TRUE(shows(ui, caption, {0, 255, 0}));
    // A gray colour of two entries does not make the caption gray.
    UiButton two(ini.get(), &ui.resources, "two");
    two.setDisabled(true);
    drawn(two);
    EXPECT_TRUE(shows(ui, caption, {255, 255, 255}));
    EXPECT_FALSE(shows(ui, caption, {0, 255, 0}));

    two.setText("");
    drawn(two);
    EXPECT_EQ(two.captionTexture, nullptr);
    EXPECT_FALSE(shows(ui, caption, {255, 255, 255}));
}

TEST(UiButtonLifetime, FreesItsImagesAndLeavesCaptionsToTheFontCache) {
    Ui ui;
    ui.strings[5000] = "Zebra";
    auto ini = layout(section("b", "x = 10\ny = 10\ntextid = 5000\nfont = 110"));
    SDL_Texture* caption = nullptr;
    int before = 0;
    {
        UiButton button(ini.get(), &ui.resources, "b");
        button.draw(ui.renderer(), &screen);
        caption = button.captionTexture;
        ASSERT_TRUE(caption);
        // Counted after the draw, so the cached caption is already included. If the button freed
        // that caption too, the count would end below this value.
        before = SDL_GetNumAllocations();
        // The loop variable is a reference, so the textures land in the button's own array and
        // become its to free.
        for (SDL_Texture*& image : button.images)
            image = SDL_CreateTexture(ui.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        button.imagesLoaded = true;
        // Makes sure the textures really raised the count, without which the equality below would
        // prove nothing.
        ASSERT_GT(SDL_GetNumAllocations(), before);
    }
    EXPECT_EQ(SDL_GetNumAllocations(), before);
    int w = 0;
    EXPECT_EQ(SDL_QueryTexture(caption, nullptr, nullptr, &w, nullptr), 0); // still the cache's
}

} // namespace

} // namespace kx1
