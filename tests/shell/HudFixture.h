/*
 * Layouts are written as text, one function each, and RunningGame registers them with its own
 * resource manager under ui/ names before it builds a game screen and a world on it. Both go into
 * the shell's globals, currentHud and gameWorld, beside a freshly started zooSim, so the functions
 * under test need no reference to the fixture. As those globals are shared, only one RunningGame
 * can live at a time; its destructor clears them for the next test.
 */
#pragma once
// A running game in miniature for the shell's HUD tests: a game screen on fixture layouts (cash, rating,
// date, zoom, bulldozer, guests toggle, undo and a bar of HUD buttons along the bottom), the dialogs, and
// a world over the same resources, installed as the shell's current ones while the object lives.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <memory>

namespace kx1 {

namespace hudtest {

using testkit::LytWriter;

// Tests look elements up by these ids, for example 1016 for the cash text, so both must change
// together. The bar reaches the bottom edge of the 800 by 600 screen: 540 + 60 = 600.
inline std::string hudLayout() {
    LytWriter hud;
    hud.layoutInfo({{"id", "1"}})
        .element("cash", "UIText", LytWriter::box(320, 566, 120, 20), {{"id", "1016"}})
        .element("rating", "UIStatusImage", LytWriter::box(450, 566, 100, 10), {{"id", "1015"}})
        .element("date", "UIText", LytWriter::box(560, 566, 160, 20), {{"id", "1030"}})
        .element("zoomin", "UIButton", LytWriter::box(0, 0, 20, 20), {{"id", "1007"}})
        .element("zoomout", "UIButton", LytWriter::box(30, 0, 20, 20), {{"id", "1023"}})
        .element("bulldozer", "UIButton", LytWriter::box(60, 0, 20, 20), {{"id", "1028"}, {"state", "2048"}})
        .element("guests", "UIButton", LytWriter::box(90, 0, 20, 20), {{"id", "1068"}, {"state", "2048"}})
        .element("undo", "UIButton", LytWriter::box(120, 0, 20, 20), {{"id", "1075"}})
        .element("bar", "UIButton", LytWriter::box(0, 540, 800, 60), {{"id", "1032"}});
    return hud.text();
}

inline std::string confirmLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "45000"}, {"x", "200"}, {"y", "200"}, {"dx", "300"}, {"dy", "150"}})
        .element("text", "UIText", LytWriter::box(10, 10, 280, 40), {{"id", "45006"}})
        .element("yes", "UIButton", LytWriter::box(10, 100, 60, 20), {{"id", "45010"}})
        .element("no", "UIButton", LytWriter::box(100, 100, 60, 20), {{"id", "45011"}})
        .element("ok", "UIButton", LytWriter::box(190, 100, 60, 20), {{"id", "45012"}})
        .element("cancel", "UIButton", LytWriter::box(250, 100, 40, 20), {{"id", "45013"}});
    return lyt.text();
}

inline std::string nameLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "45300"}})
        .element("prompt", "UIText", LytWriter::box(10, 10, 280, 40), {{"id", "45306"}})
        .element("field", "UIText", LytWriter::box(10, 60, 280, 20), {{"id", "45308"}})
        .element("ok", "UIButton", LytWriter::box(10, 100, 60, 20), {{"id", "45312"}});
    return lyt.text();
}

struct RunningGame {
    RunningGame() {
        // One layout answers for all three names, so the element ids are the same whichever is
        // loaded.
        for (const char* name : {"ui/confirm.lyt", "ui/confirmm.lyt", "ui/confirml.lyt"})
            serve(name, confirmLayout());
        serve("ui/newname.lyt", nameLayout());
        serve("ui/gamescrn.lyt", hudLayout());
        currentHud = new UiGameScreen(&ui.resources);
        currentHud->draw(ui.renderer());
        gameWorld = new World(&ui.resources);
        zooSim = ZooSim{};
        zooSim.start(1000, 50);
    }
    // The body runs before the members are destroyed, so the screen and the world are deleted
    // while ui.resources, which both were given, still exists.
    ~RunningGame() {
        delete currentHud;
        currentHud = nullptr;
        delete gameWorld;
        gameWorld = nullptr;
        zooSim = ZooSim{};
        featureFlags() = saved;
    }
    void serve(const std::string& name, const std::string& text) {
        // The lambda keeps its own copy of the text, since callers pass temporaries.
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    UiGameScreen& hud() { return *currentHud; }
    World& world() { return *gameWorld; }

    uitest::Ui ui{800, 600};
    // Copied before the constructor's body runs, so the destructor can put back the flags as they
    // stood.
    FeatureFlags saved = featureFlags();
};

} // namespace hudtest

} // namespace kx1
