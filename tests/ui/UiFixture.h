#pragma once
// What the element tests share: a software canvas, a ResourceManager whose font manager reads the strings
// given here and opens the free fonts that the build puts beside the program, a clock and mouse the test
// drives, layout sections from text and input records.

#include "../render/Canvas.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "foundation/ScopedHook.h"
#include "ui/FontManager.h"
#include "ui/Input.h"
#include "ui/UiDevice.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace kx1 {

namespace uitest {

// String ids of the test fonts: a face name at the id and its point size at the id + 1.
// The screen the widget tests draw in.
inline constexpr SDL_Rect screen{0, 0, 400, 300};

inline constexpr int Sans = 100;     // "Tahoma": DejaVu Sans, 12 points
inline constexpr int SansBold = 110; // "Arial Bold": Liberation Sans Bold, 12 points
inline constexpr int NoFace = 120;   // no string: DejaVu Sans, 10 points

// The clock, mouse buttons and keys the elements read, while the object lives.
struct FakeDevice {
    static inline uint32_t now = 1000;
    static inline uint32_t buttons = 0;
    static inline bool keyHeld = false;
    FakeDevice() {
        now = 1000;
        buttons = 0;
        keyHeld = false;
    }
    ScopedHook<uint32_t (*)()> ticks{UiDevice::ticks, [] { return now; }};
    ScopedHook<uint32_t (*)()> mouse{UiDevice::mouseButtons, [] { return buttons; }};
    ScopedHook<bool (*)()> keys{UiDevice::anyKeyHeld, [] { return keyHeld; }};
};

struct Ui {
    std::map<uint32_t, std::string> strings{
        {Sans, "Tahoma"}, {Sans + 1, "12"}, {SansBold, "Arial Bold"}, {SansBold + 1, "12"}};
    // The canvas outlives the manager: the font cache's textures belong to the canvas's renderer.
    rendertest::Canvas canvas;
    ResourceManager resources{nullptr};
    FakeDevice device;

    explicit Ui(int w = 400, int h = 300) : canvas(w, h) {
        fonts().lookup = [this](uint32_t id) {
            auto found = strings.find(id);
            return found == strings.end() ? std::string() : found->second;
        };
    }
    FontManager& fonts() { return *resources.fontManager(); }
    SDL_Renderer* renderer() { return canvas.renderer; }
};

// A layout text's reader, kept alive by the test.
inline std::unique_ptr<IniReader> layout(const std::string& text) {
    return std::make_unique<IniReader>(text.data(), text.size());
}

inline Input mouse(int kind, int x, int y) {
    Input in;
    in.category = InputCategory::Mouse;
    in.kind = kind;
    in.x = in.x2 = x;
    in.y = in.y2 = y;
    return in;
}
inline Input press(int x, int y) {
    return mouse(InputKind::LeftDown, x, y);
}
inline Input motion(int x, int y) {
    return mouse(InputKind::Motion, x, y);
}
inline Input typed(const std::string& text) {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Text;
    std::strncpy(in.text, text.c_str(), sizeof in.text - 1);
    return in;
}
inline Input keyPress(int key) {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Key;
    in.key = key;
    return in;
}
inline Input escape() {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Escape;
    return in;
}

// Packed colour components of a canvas pixel (ARGB8888).
inline int red(uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int green(uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int blue(uint32_t p) {
    return p & 0xFF;
}

} // namespace uitest

} // namespace kx1
