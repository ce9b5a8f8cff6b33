// The HUD's date line and scenario button, and the message line word-wrapped on the message picture.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Checks the text the HUD shows outside its windows: the wrapped message line, the date and the
// scenario button. The fixture serves a HUD, a message list window and a scenario window, then
// builds the screen from them. Wrapped lines exist only after a draw, so linesOf() posts a
// message, draws a frame and returns what that frame recorded. Time comes from the fake device's
// clock, which the expiry check moves by hand.
struct StatusLine : ::testing::Test {
    StatusLine() {
        ui.strings[7002] = "Tahoma";
        ui.strings[7003] = "12";
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}})
            .element("date", "UIText", LytWriter::box(10, 570, 120, 20), {{"id", "1030"}})
            .element("list", "UIButton", LytWriter::box(300, 0, 40, 20),
                     {{"id", "1029"}, {"action", "3"}, {"target", "29"}});
        LytWriter list;
        // The queue box is 250 wide, which sets the width of the message picture.
        list.element("queue", "kxmessagequeue", LytWriter::box(0, 520, 250, 40))
            .element("messages", "UILayout", {{"layout", "ui/msglist.lyt"}})
            .element("scenario", "UILayout", {{"layout", "ui/scenbtn.lyt"}});
        LytWriter messages, scenario;
        messages.layoutInfo({{"id", "29"}, {"x", "0"}, {"y", "0"}, {"dx", "100"}, {"dy", "100"}});
        // No HUD button targets this window; setScenarioButton() alone opens and closes it here.
        scenario.layoutInfo({{"id", "45400"}, {"x", "0"}, {"y", "0"}, {"dx", "100"}, {"dy", "40"}})
            .element("goals", "UIButton", LytWriter::box(0, 0, 100, 40), {{"id", "45406"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
        serve("ui/msglist.lyt", messages.text());
        serve("ui/scenbtn.lyt", scenario.text());
        screen = std::make_unique<UiGameScreen>(&ui.resources);
    }
    void serve(const std::string& name, const std::string& text) {
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    std::vector<std::string> linesOf(const std::string& text) {
        screen->showStatus(text, 0xffffffff, 4000);
        // Emptied before drawing, so that an empty result means this frame drew nothing rather
        // than that old lines remained.
        screen->statusLines.clear();
        screen->draw(ui.renderer());
        return screen->statusLines;
    }

    Ui ui{800, 600};
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(StatusLine, WordsWrapOnTheCentredPicture) {
    ASSERT_NE(screen->messageImage, nullptr);
    // Runs of spaces and tabs count as one gap. The two calls may run in either order, but both
    // leave the same single line behind for the next check.
    EXPECT_EQ(linesOf("The  lions   are\tfed"), linesOf("The lions are fed"));
    EXPECT_EQ(screen->statusLines, std::vector<std::string>{"The lions are fed"});
    // Half of the 800 pixel screen less half of the 250 pixel picture gives 275.
    EXPECT_EQ(screen->messageImage->bounds().x, 400 - 125);

    // A word wider than the picture less 50 stands alone; the rest wraps around it.
    std::string wide(60, 'W');
    std::vector<std::string> lines = linesOf("a " + wide + " b");
    // The limit is 250 less 50, or 200 pixels. The long word is not split: it ends the line
    // holding a, and b starts a new one.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", wide, "b"}));

    // Nothing while the message list is open; nothing once the time is up.
    screen->setPanel(29, true);
    EXPECT_TRUE(linesOf("The lions are fed").empty());
    screen->setPanel(29, false);
    screen->showStatus("Gone", 0xffffffff, 4000);
    // The end is exclusive: a message shown for 4000 is already gone at exactly 4000.
    FakeDevice::now += 4000;
    screen->statusLines.clear();
    // Draws directly, because linesOf() would post the message again and restart its time.
    screen->draw(ui.renderer());
    EXPECT_TRUE(screen->statusLines.empty());
}

TEST_F(StatusLine, TheDateLineAndTheScenarioButton) {
    ASSERT_NE(screen->dateText, nullptr);
    // A box with a size shows that a date without a time really empties it.
    screen->clockBox = {1, 1, 5, 5};
    screen->setDate("Jan 1, 2001", "");
    EXPECT_EQ(screen->dateText->text, "Jan 1, 2001");
    EXPECT_EQ(screen->clockBox.w, 0);
    EXPECT_EQ(dynamic_cast<UiText*>(screen->hudLayout->findElement(1030))->text, "Jan 1, 2001");
    screen->setDate("Jan 2, 2001", "06:00");
    // Date and time share one line, joined by three spaces.
    EXPECT_EQ(screen->dateText->text, "Jan 2, 2001   06:00");
    EXPECT_TRUE(screen->hudLayout->findElement(1030)->hidden); // the own line stands in

    // A text opens the scenario window and an empty text closes it.
    screen->setScenarioButton("Goals");
    EXPECT_TRUE(screen->isPanelOpen(45400));
    screen->setScenarioButton("");
    EXPECT_FALSE(screen->isPanelOpen(45400));
}

} // namespace

} // namespace kx1
