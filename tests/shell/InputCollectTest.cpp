/*
 * Checks how SDL events become the game's Input records. Most tests build an event by hand, pass
 * it through translateEvent and look at the records appended or at the hooks called; one fills
 * SDL's real queue, reads it with collectInput and then thins the result with dropKeyboardInput.
 * The last test takes finished records through toLayoutSpace, from window to layout positions. The
 * translation works with globals (inputHooks, lastMousePosition and the hotkeys flag), so the
 * fixture sets up the hooks and the position before a test and puts hooks and flag back after it.
 */
#include "shell/InputCollect.h"

#include "TestFiles.h"
#include "foundation/Extras.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace kx1 {

namespace {

// The defaults describe a first press without modifiers that names window 0, which is no SDL
// window; the full-screen tests must pass a real id.
SDL_Event keyEvent(int code, bool repeat = false, Uint16 mod = 0, Uint32 window = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.repeat = repeat;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The whole-number field loses fractions: for -0.5 it holds 0 while preciseY keeps -0.5. A half
// step can therefore be recognized from preciseY alone.
SDL_Event wheelEvent(float amount, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(amount);
    e.wheel.preciseY = amount;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

SDL_Event textEvent(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text field holds 32 bytes with its terminator, so a longer text is already cut to 31
    // bytes here.
    SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
    return e;
}

// A dummy-driver window for the events that name one, and hooks that record what they were asked. Without a
// display, so that SDL does not reach for a session bus.
class InputCollection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 320, 240, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Making the window can queue events of its own; they are thrown away so that the queue
        // test finds just what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        inputHooks.toggleDiagOverlay = [this] { ++overlayToggles; };
        inputHooks.setWindowMode = [this](SDL_Window* w, int mode) { modes.push_back({w, mode}); };
        inputHooks.geometryChanged = [this](SDL_Window* w) { geometry.push_back(w); };
        lastMousePosition = {};
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
        inputHooks = {};
        ExtraFlags::hotkeys = savedHotkeys;
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // A new vector for each event lets the result show what that one event added, nothing
    // included.
    std::vector<Input> translate(const SDL_Event& e) {
        std::vector<Input> out;
        translateEvent(e, out);
        return out;
    }
    Uint32 windowId() const { return SDL_GetWindowID(window); }

    // These members are built before SetUp runs, so SDL_Init already sees the environment without
    // a display.
    testkit::ScopedEnv noDisplay{"DISPLAY", std::nullopt};
    testkit::ScopedEnv noWayland{"WAYLAND_DISPLAY", std::nullopt};
    SDL_Window* window = nullptr;
    bool savedHotkeys = ExtraFlags::hotkeys;
    int overlayToggles = 0;
    std::vector<std::pair<SDL_Window*, int>> modes;
    std::vector<SDL_Window*> geometry;
};

// A single-point record carries its position twice, in x, y and in x2, y2, and both must agree.
// The categories are passed as numbers: 1 for mouse records, 2 for keys and text. A failed ASSERT
// leaves this helper but not the test that called it.
void expectRecord(const std::vector<Input>& got, int category, int kind, int x = 0, int y = 0, int key = 0) {
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].category, category);
    EXPECT_EQ(got[0].kind, kind);
    EXPECT_EQ(got[0].x, x);
    EXPECT_EQ(got[0].y, y);
    EXPECT_EQ(got[0].x2, x);
    EXPECT_EQ(got[0].y2, y);
    EXPECT_EQ(got[0].key, key);
}

TEST_F(InputCollection, MouseEventsAndTheLastPosition) {
    const int left = SDL_BUTTON_LEFT, right = SDL_BUTTON_RIGHT;
    expectRecord(translate(buttonEvent(SDL_MOUSEBUTTONDOWN, left, 10, 20)), 1, InputKind::LeftDown, 10, 20);
    expectRecord(translate(buttonEvent(SDL_MOUSEBUTTONUP, left, 11, 21)), 1, InputKind::LeftUp, 11, 21);
    expectRecord(translate(buttonEvent(SDL_MOUSEBUTTONDOWN, right, 12, 22)), 1, InputKind::RightDown, 12, 22);
    expectRecord(translate(buttonEvent(SDL_MOUSEBUTTONUP, right, 13, 23)), 1, InputKind::RightUp, 13, 23);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -3;
    motion.motion.y = 7;
    expectRecord(translate(motion), 1, InputKind::Motion, -3, 7);
    // Positions left of or above the window stay negative and are not clamped to 0.
    EXPECT_EQ(lastMousePosition.x, -3);
    EXPECT_EQ(lastMousePosition.y, 7);

    // The middle button makes no record but still moves the remembered position.
    EXPECT_TRUE(translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 40, 50)).empty());
    EXPECT_EQ(lastMousePosition.x, 40);
    EXPECT_EQ(lastMousePosition.y, 50);

    // The wheel carries the mouse position but leaves the remembered one.
    expectRecord(translate(wheelEvent(1, 5, 6)), 1, InputKind::WheelUp, 5, 6);
    // Half a step is enough for a record, and its sign gives the direction; an amount of 0 gives
    // none.
    expectRecord(translate(wheelEvent(-0.5f, 5, 6)), 1, InputKind::WheelDown, 5, 6);
    EXPECT_TRUE(translate(wheelEvent(0, 5, 6)).empty());
    // Still the 40 of the middle press, not the wheel's 5.
    EXPECT_EQ(lastMousePosition.x, 40);
}

TEST_F(InputCollection, KeysEscapeAndTheOverlaySwitch) {
    expectRecord(translate(keyEvent(SDLK_ESCAPE)), 2, InputKind::Escape);
    expectRecord(translate(keyEvent(SDLK_ESCAPE, true)), 2, InputKind::Escape);
    expectRecord(translate(keyEvent(SDLK_a)), 2, InputKind::Key, 0, 0, 'a');
    expectRecord(translate(keyEvent(SDLK_a, true)), 2, InputKind::Key, 0, 0, 'a');

    // F3 switches the overlay once; its repeats are ordinary key presses.
    EXPECT_TRUE(translate(keyEvent(SDLK_F3)).empty());
    // The key is SDL's own code for F3, the scancode 0x3C with bit 30 set; letters such as 'a' are
    // their plain character.
    expectRecord(translate(keyEvent(SDLK_F3, true)), 2, InputKind::Key, 0, 0, 0x4000003C);
    EXPECT_EQ(overlayToggles, 1);

    // A press turned into a release: letting a key go makes no record.
    SDL_Event up = keyEvent(SDLK_a);
    up.type = SDL_KEYUP;
    EXPECT_TRUE(translate(up).empty());
}

TEST_F(InputCollection, FullScreenHotkeys) {
    ExtraFlags::hotkeys = false;
    // With the flag off both combinations fall through as ordinary keys, 13 being Return, and the
    // window is not asked to change.
    expectRecord(translate(keyEvent(SDLK_RETURN, false, KMOD_LALT, windowId())), 2, InputKind::Key, 0, 0, 13);
    expectRecord(translate(keyEvent(SDLK_F11, false, 0, windowId())), 2, InputKind::Key, 0, 0, 0x40000044);
    EXPECT_TRUE(modes.empty());

    ExtraFlags::hotkeys = true;
    EXPECT_TRUE(translate(keyEvent(SDLK_RETURN, false, KMOD_RALT, windowId())).empty());
    EXPECT_TRUE(translate(keyEvent(SDLK_F11, false, 0, windowId())).empty());
    // The hook merely notes the request, so the window is still windowed at the second key and
    // both ask for mode 1.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], std::make_pair(window, 1));

    // A full-screen window goes back to windowed; Return without Alt and repeats are ordinary keys.
    ASSERT_EQ(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    EXPECT_TRUE(translate(keyEvent(SDLK_F11, false, 0, windowId())).empty());
    ASSERT_EQ(modes.size(), 3u);
    // The mode is chosen from the window's present state: full screen asks for 0, windowed for 1.
    EXPECT_EQ(modes[2].second, 0);
    expectRecord(translate(keyEvent(SDLK_RETURN, false, 0, windowId())), 2, InputKind::Key, 0, 0, 13);
    expectRecord(translate(keyEvent(SDLK_F11, true, 0, windowId())), 2, InputKind::Key, 0, 0, 0x40000044);

    // No such window: nothing happens and nothing is recorded.
    EXPECT_TRUE(translate(keyEvent(SDLK_F11, false, 0, windowId() + 100)).empty());
    EXPECT_EQ(modes.size(), 3u);
}

TEST_F(InputCollection, TextAndWindowChanges) {
    std::vector<Input> text = translate(textEvent("h\xc3\xa9llo"));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].category, 2);
    EXPECT_EQ(text[0].kind, InputKind::Text);
    EXPECT_STREQ(text[0].text, "h\xc3\xa9llo");
    std::string longText(31, 'x');
    // 33 bytes went in and 31 come out, the most that fits beside the terminator.
    EXPECT_STREQ(translate(textEvent(longText + "yz"))[0].text, longText.c_str());

    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = windowId();
    // Five kinds of change are sent but four calls are expected: gaining the focus does not alter
    // the geometry.
    for (Uint8 what : {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MAXIMIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        moved.window.event = what;
        EXPECT_TRUE(translate(moved).empty());
    }
    moved.window.windowID = windowId() + 100;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    translate(moved);
    // The last entry comes from the unknown window id. Unlike the F11 key, this path still calls
    // its hook, with a null window, so a geometryChanged hook has to cope with null.
    EXPECT_EQ(geometry, (std::vector<SDL_Window*>{window, window, window, window, nullptr}));
}

TEST_F(InputCollection, QueueOrderAndTheQuitRequestIsKept) {
    // Text input stays on until the queue has been read, because SDL discards waiting text events
    // when it is turned off.
    SDL_StartTextInput();
    SDL_Event events[] = {textEvent("q"), keyEvent(SDLK_ESCAPE), buttonEvent(SDL_MOUSEBUTTONDOWN, 1, 3, 4),
                          quitEvent(),    wheelEvent(1, 3, 4),   buttonEvent(SDL_MOUSEBUTTONUP, 1, 3, 4)};
    for (SDL_Event& e : events)
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    std::vector<Input> inputs = collectInput();
    SDL_StopTextInput();

    std::vector<int> kinds;
    for (const Input& in : inputs)
        kinds.push_back(in.kind);
    // Records of different categories keep the order in which the events were pushed; they are not
    // grouped by kind.
    EXPECT_EQ(kinds, (std::vector<int>{InputKind::Text, InputKind::Escape, InputKind::LeftDown, InputKind::Quit,
                                       InputKind::WheelUp, InputKind::LeftUp}));
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0) << "the queue is emptied";

    // While another part has the keyboard, its events go, but closing the window still ends the program.
    dropKeyboardInput(inputs);
    kinds.clear();
    for (const Input& in : inputs)
        kinds.push_back(in.kind);
    // The wheel goes together with the text and Escape, although its records belong to the mouse
    // category. The press and its release both stay, so no button is left looking held down.
    EXPECT_EQ(kinds, (std::vector<int>{InputKind::LeftDown, InputKind::Quit, InputKind::LeftUp}));
}

// The transform is given as scale, x offset and y offset; the layout position is the one expected
// for the window position.
struct MappingCase {
    const char* what;
    UiTransform transform;
    int windowX, windowY;
    int layoutX, layoutY;
};
// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.what;
}

class InputLayoutMapping : public ::testing::TestWithParam<MappingCase> {};

// The layout position is the window position less the offset, divided by the scale and cut toward
// zero. For 300x200, (299 + 50) / 0.5 = 698. At scale 1.5, (400 - 100) / 1.5 = 200, while (99 -
// 100) / 1.5 is about -0.67 and gives 0, where rounding down would give -1.
TEST_P(InputLayoutMapping, ClickReachesTheLayout) {
    const MappingCase& c = GetParam();
    Input click;
    click.category = InputCategory::Mouse;
    click.kind = InputKind::LeftDown;
    click.x = click.x2 = c.windowX;
    click.y = click.y2 = c.windowY;
    // A key has no position, so its zeros must not be mapped: with the offset 560 a mapped 0 would
    // turn into -560.
    Input key;
    key.category = InputCategory::System;
    key.kind = InputKind::Key;
    key.key = 'a';
    std::vector<Input> inputs{click, key};

    std::vector<Input> mapped = toLayoutSpace(inputs, c.transform);
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[0].x, c.layoutX);
    EXPECT_EQ(mapped[0].y, c.layoutY);
    EXPECT_EQ(mapped[0].x2, c.layoutX);
    EXPECT_EQ(mapped[0].y2, c.layoutY);
    EXPECT_EQ(mapped[1].x, 0);
    EXPECT_EQ(mapped[1].key, 'a');
    // The mapping returns new records and leaves its input alone, so the same frame can still be
    // read in window positions afterwards.
    EXPECT_EQ(inputs[0].x2, c.windowX) << "the frame's own records keep window positions";
}

// The automatic UI transforms of these windows: 1920x1080 (1, 560, 240), 300x200 (0.5, -50, -50),
// 1600x1200 (2, 0, 0).
// clang-format off
INSTANTIATE_TEST_SUITE_P(, InputLayoutMapping, ::testing::Values(
    MappingCase{"1920x1080 top left pixel",        {1, 560, 240},   0,    0,    -560, -240},
    MappingCase{"1920x1080 bottom right pixel",    {1, 560, 240},   1919, 1079, 1359, 839},
    MappingCase{"1920x1080 area's first pixel",    {1, 560, 240},   560,  240,  0,    0},
    MappingCase{"1920x1080 area's last pixel",     {1, 560, 240},   1359, 839,  799,  599},
    MappingCase{"300x200 top left pixel",          {0.5f, -50, -50}, 0,   0,    100,  100},
    MappingCase{"300x200 bottom right pixel",      {0.5f, -50, -50}, 299, 199,  698,  498},
    MappingCase{"1600x1200 bottom right pixel",    {2, 0, 0},       1599, 1199, 799,  599},
    MappingCase{"scale 1.5 inside",                {1.5f, 100, 50}, 400,  350,  200,  200},
    MappingCase{"scale 1.5 truncated toward zero", {1.5f, 100, 50}, 99,   49,   0,    0}),
    testkit::CaseName());
// clang-format on

} // namespace

} // namespace kx1
