/*
 * SDL's queue is drained here once per call, and each event either becomes an Input record, runs a
 * hook on the spot, or is dropped. Mouse records leave collection in window coordinates with both
 * position pairs equal; a separate step maps a copy into layout units, so the window positions
 * stay available to the caller. Hooks are optional and run in the middle of the drain, before
 * later events are translated. The two key arrays have the same length, so a caller can swap one
 * for the other without further checks.
 */
#include "shell/InputCollect.h"

#include "foundation/Extras.h"

#include <algorithm>

namespace kx1 {

InputHooks inputHooks;
MousePosition lastMousePosition;

namespace {

constexpr int keyEscape = 27;
constexpr int keyReturn = 13;
constexpr int keyF3 = 0x4000003C;
constexpr int keyF11 = 0x40000044;
// Covers the left and right Alt bits of SDL's modifier mask, so either key satisfies the test.
constexpr int altKeys = 0x0300;

void setMousePosition(Input& in, int x, int y) {
    in.category = InputCategory::Mouse;
    in.x = in.x2 = x;
    in.y = in.y2 = y;
}

void windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // A window that is gone is handed on as null; the owner ignores it.
        if (inputHooks.geometryChanged)
            inputHooks.geometryChanged(SDL_GetWindowFromID(e.windowID));
        break;
    default:
        break;
    }
}

// Answers false when the press was handled here and makes no record.
bool keyDown(const SDL_KeyboardEvent& e, Input& in) {
    int code = e.keysym.sym;
    in.category = InputCategory::System;
    if (code == keyEscape) {
        in.kind = InputKind::Escape;
        return true;
    }
    // Auto-repeat must not toggle again while the key is held, so only the first press is taken
    // here; repeats pass on as ordinary key records.
    if (code == keyF3 && !e.repeat) {
        if (inputHooks.toggleDiagOverlay)
            inputHooks.toggleDiagOverlay();
        return false;
    }
    // With the hotkeys flag off, or for Return without Alt, the press falls through and becomes an
    // ordinary key record.
    if (ExtraFlags::hotkeys && !e.repeat && (code == keyF11 || (code == keyReturn && (e.keysym.mod & altKeys)))) {
        if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) {
            // SDL's desktop full screen flag contains this bit too, so both kinds of full screen
            // go back to mode 0.
            if (inputHooks.setWindowMode)
                inputHooks.setWindowMode(window, (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) ? 0 : 1);
        }
        return false;
    }
    in.kind = InputKind::Key;
    in.key = code;
    return true;
}

} // namespace

void translateEvent(const SDL_Event& event, std::vector<Input>& out) {
    Input in;
    switch (event.type) {
    case SDL_QUIT:
        in.category = InputCategory::System;
        in.kind = InputKind::Quit;
        break;
    case SDL_WINDOWEVENT:
        windowEvent(event.window);
        return;
    case SDL_KEYDOWN:
        if (!keyDown(event.key, in))
            return;
        break;
    case SDL_TEXTINPUT:
        in.category = InputCategory::System;
        in.kind = InputKind::Text;
        SDL_strlcpy(in.text, event.text.text, sizeof in.text);
        break;
    case SDL_MOUSEMOTION:
        setMousePosition(in, event.motion.x, event.motion.y);
        in.kind = InputKind::Motion;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        setMousePosition(in, event.button.x, event.button.y);
        // Other buttons set no kind, so the final test drops their record.
        if (event.button.button == SDL_BUTTON_LEFT)
            in.kind = down ? InputKind::LeftDown : InputKind::LeftUp;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            in.kind = down ? InputKind::RightDown : InputKind::RightUp;
        break;
    }
    case SDL_MOUSEWHEEL:
        setMousePosition(in, event.wheel.mouseX, event.wheel.mouseY);
        // Only the sign counts: a turn of 0.25 and one of 3 each give one record, and a purely
        // horizontal turn gives none.
        if (event.wheel.preciseY > 0)
            in.kind = InputKind::WheelUp;
        else if (event.wheel.preciseY < 0)
            in.kind = InputKind::WheelDown;
        break;
    default:
        return;
    }
    // Any button, also one that makes no record, moves the remembered mouse position.
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        lastMousePosition = {in.x2, in.y2};
        mouseWindowX = in.x2;
    }
    if (in.category != 0 && in.kind != 0)
        out.push_back(in);
}

std::vector<Input> collectInput() {
    std::vector<Input> inputs;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translateEvent(event, inputs);
    return inputs;
}

// Needs a non-zero scale. With offset 100 and scale 2, window x 300 becomes 100. Since both pairs
// are overwritten, mapping the result again would apply the transform twice.
std::vector<Input> toLayoutSpace(const std::vector<Input>& inputs, const UiTransform& transform) {
    std::vector<Input> mapped = inputs;
    for (Input& in : mapped) {
        if (in.category != InputCategory::Mouse)
            continue;
        // Truncated toward zero, so the last window pixel before the area still lands on unit 0.
        in.x = in.x2 = static_cast<int>((static_cast<float>(in.x2) - transform.offsetX) / transform.scale);
        in.y = in.y2 = static_cast<int>((static_cast<float>(in.y2) - transform.offsetY) / transform.scale);
    }
    return mapped;
}

const Uint8* keyboardState() {
    static_assert(SDL_NUM_SCANCODES == 512);
    // The array belongs to SDL and changes as events are pumped, so it must not be freed.
    return SDL_GetKeyboardState(nullptr);
}

const Uint8* releasedKeys() {
    static const Uint8 none[SDL_NUM_SCANCODES] = {};
    return none;
}

void dropKeyboardInput(std::vector<Input>& inputs) {
    // Kind and category must both match for a record to stay; wheel turns fall to the default and
    // go.
    std::erase_if(inputs, [](const Input& in) {
        switch (in.kind) {
        case InputKind::LeftDown:
        case InputKind::RightDown:
        case InputKind::Motion:
        case InputKind::LeftUp:
        case InputKind::RightUp:
            return in.category != InputCategory::Mouse;
        case InputKind::Quit:
            return in.category != InputCategory::System;
        default:
            return true;
        }
    });
}

} // namespace kx1
