// The small operations of a running game: the research modifiers' arithmetic, the swap of the pause and
// resume buttons, and the cancel action with the bulldozer.

#include "shell/InGameControls.h"

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/UiButton.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

TEST(InGameControls, ModifierArithmetic) {
    const struct {
        int a, b, mode, want;
    } cases[] = {{7, 50, 0, 57}, {7, 50, 1, 50}, {7, 50, 2, 10}, {7, 50, 9, 7}, {-7, 50, 2, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(modifierValue(c.a, c.b, c.mode), c.want) << c.a << " " << c.b << " " << c.mode;
}

TEST(InGameControls, PauseSwapsTheButtonsAndEscapePutsTheBulldozerAway) {
    uitest::Ui ui(800, 600);
    LytWriter hud;
    hud.layoutInfo({{"id", "1"}})
        .element("pause", "UIButton", LytWriter::box(0, 0, 40, 20), {{"id", "1071"}})
        .element("resume", "UIButton", LytWriter::box(50, 0, 40, 20), {{"id", "1072"}, {"state", "1"}})
        .element("bulldozer", "UIButton", LytWriter::box(100, 0, 40, 20), {{"id", "1028"}, {"state", "2048"}});
    std::string text = hud.text();
    ui.resources.setTextHook("ui/gamescrn.lyt", [text](ResourceManager*) { return text; });
    currentHud = new UiGameScreen(&ui.resources);
    setPaused(true);
    EXPECT_TRUE(currentHud->find(1071)->hidden);
    EXPECT_FALSE(currentHud->find(1072)->hidden);
    setPaused(false);
    EXPECT_FALSE(currentHud->find(1071)->hidden);
    EXPECT_TRUE(currentHud->find(1072)->hidden);

    // Without a world the cancel action does nothing.
    auto* bulldozer = dynamic_cast<UiButton*>(currentHud->find(1028));
    ASSERT_NE(bulldozer, nullptr);
    EXPECT_FALSE(bulldozer->isSelected()); // released when the screen is made
    bulldozer->setSelected(true);
    pressEscape();
    EXPECT_TRUE(currentHud->bulldozerOn());
    destroyHud();
}

} // namespace

} // namespace kx1
