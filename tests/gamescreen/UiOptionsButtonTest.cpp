// The HUD's options button with the options window in place of the game menu: each press opens or closes the
// window, and every press that the button would report reaches the goals, the closing one too.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/ScopedHook.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

TEST(OptionsButton, EveryPressReachesTheGoalsWhileTheWindowOpensAndCloses) {
    const struct {
        const char* what;
        const char* state;      // the button's state bits
        bool greyedOnceOpen;    // the scenario greys the button while the window shows
        std::vector<bool> open; // the window after each of three presses
        std::vector<int> heard; // the presses the goals hear
    } cases[] = {
        {"a toggle", "2048", false, {true, false, true}, {1004, 1004, 1004}},
        {"a radio button", "4096", false, {true, false, true}, {1004, 1004, 1004}},
        {"a toggle greyed once the window shows", "2048", true, {true, false, false}, {1004}},
    };
    // The options window stores the settings it opens with: in a settings file of the test's own.
    testkit::TempDir dir;
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "zoo.ini").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedHook optionsWindow(ExtraFlags::optionswindow, true);
        std::vector<int> heard;
        ScopedHook pressHook(UiButton::pressHook, std::function<void(int)>([&heard](int id) { heard.push_back(id); }));
        Ui ui{800, 600};
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}, {"layer", "2"}});
        hud.element("options", "UIButton", LytWriter::box(0, 0, 40, 20),
                    {{"id", "1004"}, {"action", "3"}, {"target", "5"}, {"state", c.state}});
        LytWriter list;
        list.element("hud", "UILayout", {{"layout", "ui/gamescrn.lyt"}});
        const std::string hudText = hud.text(), listText = list.text();
        ui.resources.setTextHook("ui/gamescrn.lyt", [hudText](ResourceManager*) { return hudText; });
        ui.resources.setTextHook("ui/main.lyt", [listText](ResourceManager*) { return listText; });
        auto screen = std::make_unique<UiGameScreen>(&ui.resources);
        screen->draw(ui.renderer());

        std::vector<bool> open;
        for (int i = 0; i < 3; ++i) {
            screen->input({press(5, 5)});
            screen->input({}); // a close asked for takes effect in the window's next frame
            screen->draw(ui.renderer());
            open.push_back(screen->optionsOpen());
            if (c.greyedOnceOpen)
                screen->find(1004)->setDisabled(true);
        }
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(heard, c.heard);
    }
}

} // namespace

} // namespace kx1
