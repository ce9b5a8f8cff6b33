#pragma once
// The sample game's resources with a settings file of the test's own, a software canvas to draw on and the
// options window, with the input the tests send it: presses, releases, motions, wheel turns and keys.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "../ui/UiFixture.h"
#include "StateGuard.h"
#include "TestFiles.h"
#include "foundation/Settings.h"
#include "gamescreen/UiOptions.h"
#include "render/Display.h"
#include "render/GraphicsEffects.h"
#include "render/GraphicsQuality.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace optionstest {

using uitest::mouse;

inline Input key(int kind) {
    Input e;
    e.category = InputCategory::System;
    e.kind = kind;
    return e;
}

struct OptionsTest : ::testing::Test {
    OptionsTest() {
        testkit::writeFile(settingsFile, "[user]\n");
        Display::load(nullptr, nullptr);
        GraphicsQuality::forget();
        GraphicsEffects::forget();
    }
    ~OptionsTest() override {
        window.reset();
        configuredUiScale = savedScale;
        heldUiScale = 0;
        GraphicsQuality::forget();
        GraphicsEffects::forget();
    }

    void open(bool fromGame = false, int page = -1) {
        window->open(fromGame, page);
        ASSERT_TRUE(window->isOpen());
    }
    void draw() {
        canvas.clear();
        const SDL_Rect area{0, 0, 800, 600};
        window->draw(canvas.renderer, &area, 0, 0);
    }
    int send(std::vector<Input> events) { return window->input(events); }
    UiElement* element(int id) { return window->layout ? window->layout->findElement(id) : nullptr; }
    UiButton* button(int id) { return dynamic_cast<UiButton*>(element(id)); }
    UiScrollBar* slider(int id) { return dynamic_cast<UiScrollBar*>(element(id)); }
    std::string text(int id) {
        auto* t = dynamic_cast<UiText*>(element(id));
        return t ? t->getText() : "<none>";
    }
    std::string setting(const std::string& section, const std::string& name) {
        return readSetting(section, name, "<none>");
    }
    // A left press and release at the middle of an element as it was last drawn.
    void click(int id) {
        SDL_Rect r = element(id)->bounds();
        send({mouse(InputKind::LeftDown, r.x + r.w / 2, r.y + r.h / 2)});
        send({mouse(InputKind::LeftUp, r.x + r.w / 2, r.y + r.h / 2)});
    }
    // The slider moved by the player to a position: its change hook runs as a drag would run it.
    void move(int id, int position) {
        UiScrollBar* s = slider(id);
        ASSERT_NE(s, nullptr) << id;
        s->value = position;
        ASSERT_TRUE(s->onChange) << id;
        s->onChange(position);
    }

    testkit::StateGuard guard;
    animaltest::LoadedSampleGame sample;
    testkit::TempDir dir;
    std::filesystem::path settingsFile = dir / "zoo.ini";
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", settingsFile.string()};
    float savedScale = configuredUiScale;
    rendertest::Canvas canvas{800, 600};
    std::unique_ptr<UiOptions> window = std::make_unique<UiOptions>(&sample.resources);
};

} // namespace optionstest

} // namespace kx1
