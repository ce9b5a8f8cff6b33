// The game screen on fixture layouts: panels from the HUD's toggles, opening rules, Escape, clicks by id,
// the speed button, the dialog queue and the message history.

#include "gamescreen/UiGameScreen.h"

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "shell/HudWiring.h"
#include "ui/UiButton.h"
#include "ui/UiText.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Runs the game screen on small generated layouts and checks how its panels, clicks, speed button,
// dialogs and messages behave. The fixture keeps the layout texts in a map, and build() serves
// them, constructs the screen and draws one frame. Tests then feed input events or call the screen
// directly and look at the open panels, the dialog text or the message history. Time moves only
// when a test advances the fake clock, and the global extra flags are restored afterwards.
LytWriter::Keys toggle(int id, int target, int x) {
    LytWriter::Keys keys = LytWriter::box(x, 0, 40, 20);
    keys.insert(keys.end(),
                {{"id", std::to_string(id)}, {"action", "3"}, {"target", std::to_string(target)}, {"state", "2048"}});
    return keys;
}

// Makes a 100 by 100 window at height 100 whose close button has ten times the window's id, so
// window 12 gets button 120. Target -1 makes that button close the window it sits in.
std::string window(int id, int x) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", std::to_string(x)}, {"y", "100"}, {"dx", "100"}, {"dy", "100"}});
    lyt.element("close", "UIButton", LytWriter::box(0, 0, 20, 20),
                {{"id", std::to_string(id * 10)}, {"action", "2"}, {"target", "-1"}});
    return lyt.text();
}

// One layout serves both questions and plain messages: the screen hides the buttons a dialog does
// not use, such as 45012 for a question and 45010 for a message.
std::string confirmLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "45000"}, {"x", "200"}, {"y", "200"}, {"dx", "300"}, {"dy", "150"}});
    lyt.element("text", "UIText", LytWriter::box(10, 10, 280, 40), {{"id", "45006"}});
    lyt.element("yes", "UIButton", LytWriter::box(10, 100, 60, 20), {{"id", "45010"}, {"altx", "30"}});
    lyt.element("no", "UIButton", LytWriter::box(100, 100, 60, 20), {{"id", "45011"}});
    lyt.element("ok", "UIButton", LytWriter::box(190, 100, 60, 20), {{"id", "45012"}});
    lyt.element("cancel", "UIButton", LytWriter::box(250, 100, 40, 20), {{"id", "45013"}});
    return lyt.text();
}

// The name dialog needs the field 45308, which takes the typed characters.
std::string nameLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "45300"}});
    lyt.element("prompt", "UIText", LytWriter::box(10, 10, 280, 40), {{"id", "45306"}});
    lyt.element("field", "UIText", LytWriter::box(10, 60, 280, 20), {{"id", "45308"}});
    lyt.element("ok", "UIButton", LytWriter::box(10, 100, 60, 20), {{"id", "45312"}});
    return lyt.text();
}

// Holds the layouts as plain texts until build(), so that a derived fixture can add more in its
// constructor.
struct GameScreen : ::testing::Test {
    GameScreen() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}, {"layer", "2"}});
        hud.element("adopt", "UIButton", toggle(1003, 3, 0))
            .element("hire", "UIButton", toggle(1010, 10, 50))
            .element("animals", "UIButton", toggle(1012, 12, 100))
            .element("load", "UIButton", LytWriter::box(200, 0, 40, 20), {{"id", "1501"}})
            .element("hidden", "UIButton", LytWriter::box(250, 0, 40, 20), {{"id", "1502"}, {"state", "1"}})
            .radioSet("toggles", {1003, 1010, 1012});
        LytWriter list;
        // The last three entries must not add a panel: the HUD itself spelled in other letter
        // case, a window no HUD button targets, and a layout that is not served.
        list.element("a", "UILayout", {{"layout", "ui/adopt.lyt"}})
            .element("b", "UILayout", {{"layout", "ui/hire.lyt"}})
            .element("c", "UILayout", {{"layout", "ui/animals.lyt"}})
            .element("d", "UILayout", {{"layout", "UI/GameScrn.lyt"}})
            .element("e", "UILayout", {{"layout", "ui/other.lyt"}})
            .element("f", "UILayout", {{"layout", "ui/missing.lyt"}});
        // The windows for 3, 10 and 12 start at x 0, 200 and 400 and are 100 wide, so they do not
        // overlap.
        texts = {{"ui/gamescrn.lyt", hud.text()},     {"ui/main.lyt", list.text()},
                 {"ui/adopt.lyt", window(3, 0)},      {"ui/hire.lyt", window(10, 200)},
                 {"ui/animals.lyt", window(12, 400)}, {"ui/other.lyt", window(77, 0)}};
    }
    void serve(const std::string& name, const std::string& text) {
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    std::unique_ptr<UiGameScreen> build() {
        for (const auto& [name, text] : texts)
            serve(name, text);
        auto screen = std::make_unique<UiGameScreen>(&ui.resources);
        // Drawing places the windows, so a frame is drawn before any input is sent.
        screen->draw(ui.renderer());
        return screen;
    }
    // Sends the button press alone and returns its action, then draws so that the next press meets
    // the updated screen.
    int press(UiGameScreen& screen, int x, int y) {
        int action = screen.input({uitest::press(x, y)});
        screen.draw(ui.renderer());
        return action;
    }
    // Lists the ids in the order of the screen's panels, not in the order of opening. The HUD is a
    // panel without a window and is left out.
    std::vector<int> openPanels(const UiGameScreen& screen) {
        std::vector<int> ids;
        for (const UiGameScreen::Panel& panel : screen.panels)
            if (panel.window && panel.open)
                ids.push_back(panel.id);
        return ids;
    }

    Ui ui{800, 600};
    std::map<std::string, std::string> texts;
    // These initialisers run before any test body changes the flags, so they hold the values the
    // destructor has to restore.
    bool savedSmart = ExtraFlags::smartstack, savedFast = ExtraFlags::fastforward,
         savedOptions = ExtraFlags::optionswindow;
    ~GameScreen() override {
        ExtraFlags::smartstack = savedSmart;
        ExtraFlags::fastforward = savedFast;
        ExtraFlags::optionswindow = savedOptions;
    }
};

TEST_F(GameScreen, LoadsTheWindowsTheHudOpensAndLogsEach) {
    // Capturing starts before build(), because the constructor writes these log lines.
    testkit::LogCapture log;
    auto screen = build();
    EXPECT_TRUE(log.contains("[GameScreen] panel 3 from ui/adopt.lyt"));
    EXPECT_TRUE(log.contains("[GameScreen] panel 10 from ui/hire.lyt"));
    EXPECT_TRUE(log.contains("[GameScreen] panel 12 from ui/animals.lyt"));
    EXPECT_FALSE(log.contains("panel 77")); // not opened by the HUD
    // Windows 3, 10 and 12, plus the HUD itself.
    ASSERT_EQ(screen->panels.size(), 4u);
    EXPECT_FALSE(screen->panels.back().window); // the HUD's layer 2 sorts it after the windows' layer 1
    EXPECT_EQ(screen->toggles.size(), 3u);
    EXPECT_EQ(screen->panels[1].closeId, 0);
}

TEST_F(GameScreen, AMissingHudLeavesAnEmptyScreenThatStillWorks) {
    testkit::LogCapture log;
    // Built without build(), so none of the fixture's texts has been served.
    UiGameScreen screen(&ui.resources);
    EXPECT_TRUE(log.contains("[GameScreen] ui/gamescrn.lyt not found"));
    EXPECT_TRUE(screen.panels.empty());
    EXPECT_EQ(screen.input({uitest::press(10, 10), keyPress(13)}), 0);
    screen.draw(ui.renderer());
    EXPECT_FALSE(screen.closeTopmost());
    EXPECT_EQ(screen.click(1501), 0);
}

TEST_F(GameScreen, TogglesKeepOneOfTheExclusiveGroupAndStackTheRest) {
    ExtraFlags::smartstack = true;
    auto screen = build();
    // The answer carries the target: 1000003 for opening panel 3, as 2000012 is the answer for
    // closing window 12.
    EXPECT_EQ(press(*screen, 5, 5), 1000003);
    EXPECT_EQ(openPanels(*screen), (std::vector<int>{3}));
    press(*screen, 105, 5); // a list window opens beside it
    EXPECT_EQ(openPanels(*screen), (std::vector<int>{3, 12}));
    press(*screen, 55, 5); // 10 replaces 3, 12 stays
    EXPECT_EQ(openPanels(*screen), (std::vector<int>{10, 12}));
    EXPECT_FALSE(dynamic_cast<UiButton*>(screen->find(1003))->isSelected());

    // Without stacking, opening a window closes all the others, so 10 and 12 both give way to 3.
    ExtraFlags::smartstack = false;
    press(*screen, 5, 5);
    EXPECT_EQ(openPanels(*screen), (std::vector<int>{3}));
}

TEST_F(GameScreen, EscapeClosesTheTopmostWindowThenAnswersFalse) {
    ExtraFlags::smartstack = true;
    auto screen = build();
    EXPECT_FALSE(screen->closeTopmost());
    // Window 12 opens before 3, so Escape has to follow the order of raising and not the order of
    // loading.
    press(*screen, 105, 5);
    press(*screen, 5, 5);
    EXPECT_TRUE(screen->closeTopmost()); // 3 was raised last
    EXPECT_EQ(openPanels(*screen), (std::vector<int>{12}));
    EXPECT_TRUE(screen->closeTopmost());
    // Closing by Escape releases the HUD button too, or it would still look pressed with its
    // window gone.
    EXPECT_FALSE(dynamic_cast<UiButton*>(screen->find(1012))->isSelected());
    EXPECT_FALSE(screen->closeTopmost());
}

TEST_F(GameScreen, AWindowsCloseButtonClosesItAndReleasesItsToggle) {
    auto screen = build();
    press(*screen, 105, 5);
    ASSERT_TRUE(screen->isPanelOpen(12));
    // The close button covers 400 to 420 across and 100 to 120 down, so this point hits it. Once
    // the window is closed the same point is no longer over the interface.
    EXPECT_TRUE(screen->isOverUi(405, 105));
    EXPECT_EQ(press(*screen, 405, 105), 2000012);
    EXPECT_FALSE(screen->isPanelOpen(12));
    EXPECT_FALSE(dynamic_cast<UiButton*>(screen->find(1012))->isSelected());
    EXPECT_FALSE(screen->isOverUi(405, 105));
}

TEST_F(GameScreen, ClickByIdAnswersTheQueuedActionOrNothing) {
    auto screen = build();
    // This button has no action key, so a click answers its own id.
    EXPECT_EQ(screen->click(1501), 1501);
    EXPECT_EQ(screen->click(1502), 0); // hidden
    EXPECT_EQ(screen->click(4242), 0); // missing
}

TEST_F(GameScreen, TheSpeedButtonCyclesOneTwoFiveOne) {
    ExtraFlags::fastforward = true;
    auto screen = build();
    std::vector<int> told;
    screen->onSpeedChange = [&](int speed) { told.push_back(speed); };
    // The box is set by hand because the fixture's HUD has no speed button.
    screen->speedBox = {600, 0, 40, 20};
    // Each pass is a full click with press and release in one batch. From speed 1 four clicks give
    // 2, 5, 1 and 2.
    for (int i = 0; i < 4; ++i)
        screen->input({uitest::press(610, 5), mouse(InputKind::LeftUp, 610, 5)});
    EXPECT_EQ(told, (std::vector<int>{2, 5, 1, 2}));
    EXPECT_TRUE(screen->isOverUi(610, 5));
    // The last click left the speed at 2. With the extra off, the next input returns it to 1 even
    // when there are no events.
    ExtraFlags::fastforward = false;
    screen->input({});
    EXPECT_EQ(screen->hudSpeed, 1);
}

// The base constructor has already filled the map, so these two layouts join the rest before
// build() serves them.
struct Dialogs : GameScreen {
    Dialogs() {
        texts["ui/confirm.lyt"] = confirmLayout();
        texts["ui/newname.lyt"] = nameLayout();
    }
};

TEST_F(Dialogs, QueuedDialogsShowInCallOrder) {
    auto screen = build();
    std::vector<std::string> ran;
    // The first question opens at once and the next three calls wait behind it, whatever their
    // kind.
    screen->askConfirm("Sell it?", [&] { ran.push_back("sold"); });
    screen->tell("Told");
    screen->askName("Name?", "Rex", [&](const std::string& name) { ran.push_back("named " + name); });
    screen->askConfirm("Again?", [&] { ran.push_back("again"); });
    EXPECT_EQ(screen->dialogText(), "Sell it?");
    EXPECT_TRUE(screen->dialogElement(45012)->hidden);
    screen->input({keyPress(13)}); // Return is Yes
    EXPECT_EQ(screen->dialogText(), "Told");
    EXPECT_TRUE(screen->dialogElement(45010)->hidden);
    EXPECT_FALSE(screen->dialogElement(45012)->hidden);
    screen->input({keyPress(13)});
    ASSERT_NE(screen->dialogElement(45308), nullptr);
    // Escape keeps a name entry.
    EXPECT_TRUE(screen->closeTopmost());
    EXPECT_TRUE(screen->dialogOpen());
    // The field starts with Rex and the typed letter goes at its end, which gives Rexo.
    screen->input({typed("o")});
    screen->input({keyPress(13)});
    EXPECT_EQ(screen->dialogText(), "Again?");
    // Answering No to a plain confirmation runs nothing, so again never appears in the list.
    screen->answerDialog(false);
    EXPECT_FALSE(screen->dialogOpen());
    EXPECT_EQ(ran, (std::vector<std::string>{"sold", "named Rexo"}));
}

TEST_F(Dialogs, YesNoCancelRunsTheMatchingHandlerOnly) {
    auto screen = build();
    std::vector<std::string> ran;
    bool done = false;
    screen->onDialogsDone = [&] { done = true; };
    // Each dialog is closed before the next is asked, so none of the four waits in the queue.
    auto ask = [&] {
        screen->askYesNoCancel(
            "Save?", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); });
    };
    ask();
    screen->cancelDialog();
    ask();
    EXPECT_TRUE(screen->closeTopmost()); // Escape without an edit field closes, running nothing
    ask();
    screen->answerDialog(false);
    ask();
    screen->answerDialog(true);
    // Four dialogs leave two entries: cancelling and Escape run neither handler.
    EXPECT_EQ(ran, (std::vector<std::string>{"no", "yes"}));
    EXPECT_TRUE(done);
}

TEST_F(Dialogs, FiveAlertsDuringAConfirmationMakeOneWithTheNewestText) {
    auto screen = build();
    screen->askConfirm("Sure?", [] {});
    // Waiting alerts collapse into a single one that takes the latest text, unlike messages from
    // tell(), which each keep their place.
    for (int i = 1; i <= 5; ++i)
        screen->alert("Alert " + std::to_string(i));
    screen->answerDialog(false);
    EXPECT_EQ(screen->dialogText(), "Alert 5");
    EXPECT_FALSE(screen->dialogPauses());
    screen->input({});
    EXPECT_TRUE(screen->dialogOpen());
    // An alert closes by itself on the first input at or after its show time; the input just
    // before, with no time passed, keeps it open.
    FakeDevice::now += UiGameScreen::AlertShowMs;
    screen->input({});
    EXPECT_FALSE(screen->dialogOpen());
}

TEST_F(Dialogs, AnAlertOverAnAlertTakesTheTextAndRestartsItsTime) {
    auto screen = build();
    screen->alert("One");
    FakeDevice::now += 9000;
    screen->alert("Two");
    // This is 18000 after the first alert but only 9000 after the second. Still being open shows
    // that the second restarted the time; 1000 more ends it.
    FakeDevice::now += 9000;
    screen->input({});
    EXPECT_EQ(screen->dialogText(), "Two");
    FakeDevice::now += 1000;
    screen->input({});
    EXPECT_FALSE(screen->dialogOpen());
}

TEST_F(Dialogs, ThreeMessagesBehindAConfirmationShowInOrder) {
    auto screen = build();
    screen->askConfirm("Sure?", [] {});
    for (const char* text : {"A", "B", "C"})
        screen->tell(text);
    std::vector<std::string> shown;
    // The first answer closes the question and reveals A, the next two reveal B and C, and the
    // fourth closes C and leaves an empty text.
    for (int i = 0; i < 4; ++i) {
        screen->answerDialog(true);
        shown.push_back(screen->dialogText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", ""}));
}

// Uses the base fixture, whose map has no confirm layout, so a question cannot be shown.
TEST_F(GameScreen, WithoutTheConfirmLayoutNothingRunsAndThePlayerIsTold) {
    auto screen = build();
    bool ran = false;
    screen->askConfirm("Sell it?", [&] { ran = true; });
    EXPECT_FALSE(screen->dialogOpen());
    // Return must not confirm a question the player never saw.
    screen->input({keyPress(13)});
    EXPECT_FALSE(ran);
    EXPECT_FALSE(screen->statusText.empty());
    // A message is not lost: it goes to the message line.
    screen->tell("The gate is open.");
    EXPECT_EQ(screen->statusText, "The gate is open.");
    ASSERT_FALSE(screen->messages.empty());
    EXPECT_EQ(screen->messages.front().text, "The gate is open.");
}

TEST(GameScreenMessages, HistoryKeepsTheNewestAndDropsOrdinaryRepeats) {
    FakeDevice device;
    // The message history needs no layouts, so the screen is built without resources.
    UiGameScreen screen(nullptr);
    // All 26 differ and have kind 3, so none is dropped as a repeat. The history holds 25 with the
    // newest in front, so news 1 falls out, while the count still reaches 26.
    for (int i = 1; i <= 26; ++i)
        screen.postMessage("news " + std::to_string(i), 3, 0, -1);
    ASSERT_EQ(screen.messages.size(), 25u);
    EXPECT_EQ(screen.messages.front().text, "news 26");
    EXPECT_EQ(screen.messages.back().text, "news 2");
    EXPECT_EQ(screen.messageCount, 26);

    screen.postMessage("born", 0, 0, -1);
    FakeDevice::now += 1000;
    screen.postMessage("other", 1, 0, -1);
    // Kept to show that a dropped repeat neither changes the message on display nor extends its
    // time. The count stays at 28, from 26 plus born and other.
    uint32_t until = screen.statusUntil;
    FakeDevice::now += 1000;
    screen.postMessage("born", 2, 0, -1); // a repeat of any kind's text within the interval
    EXPECT_EQ(screen.statusText, "other");
    EXPECT_EQ(screen.statusUntil, until);
    EXPECT_EQ(screen.messageCount, 28);
    screen.postMessage("born", 3, 0, -1); // kind 3 is never dropped
    EXPECT_EQ(screen.messageCount, 29);
    // The earlier other is now 61000 old, which is past the interval, so its text is accepted
    // again.
    FakeDevice::now += 60000;
    screen.postMessage("other", 0, 0, -1);
    EXPECT_EQ(screen.messageCount, 30);
    // An interval of 0 turns the repeat check off: the same text is accepted twice at the same
    // moment.
    screen.minimumMessageInterval = 0;
    screen.postMessage("other", 0, 0, -1);
    EXPECT_EQ(screen.messageCount, 31);
}

TEST(GameScreenMessages, ColoursFollowTheKindAlsoForNegativeKinds) {
    FakeDevice device;
    UiGameScreen screen(nullptr);
    // Negative kinds must also give a defined colour: -1 matches kind 5 and -3 matches kind 0.
    const std::pair<int, uint32_t> cases[] = {{0, packColour(255, 255, 255)},
                                              {4, packColour(0, 255, 0)},
                                              {5, packColour(255, 0, 0)},
                                              {-1, packColour(255, 0, 0)},
                                              {-3, packColour(255, 255, 255)}};
    for (const auto& [kind, colour] : cases) {
        // The kind is part of the text, so no case is dropped as a repeat of the one before.
        screen.postMessage("kind " + std::to_string(kind), kind, 0, -1);
        EXPECT_EQ(screen.statusColour, colour) << kind;
    }
}

TEST(HudWiring, ASaleRefundsEightyPercentOnceAndAStrokeNeedsTheCash) {
    // A local catalog, so the shared instance is untouched.
    ItemCatalog catalog;
    catalog.items.resize(3);
    catalog.items[0].name = "hut";
    catalog.items[0].cost = 1000;
    catalog.items[1].name = "hut"; // another item with the same type name
    catalog.items[1].cost = 1000;
    catalog.items[2].name = "shed";
    catalog.items[2].cost = 50;
    ZooSim sim;
    // One month must exist for the sale to be booked in.
    sim.months.assign(1, ZooSim::Month{});
    sim.start(100, 37);
    // Eighty percent of 1000 is 800, which lifts the cash from 100 to 900. Both huts match the
    // name, yet only one refund is paid.
    EXPECT_DOUBLE_EQ(bookBuildingSale(sim, catalog, "hut"), 800);
    EXPECT_DOUBLE_EQ(sim.cash, 900);
    EXPECT_DOUBLE_EQ(sim.months.back().amounts[5], 800); // sales
    // An unknown name refunds nothing and leaves the cash alone.
    EXPECT_DOUBLE_EQ(bookBuildingSale(sim, catalog, "none"), 0);
    EXPECT_DOUBLE_EQ(sim.cash, 900);

    // The limit is inclusive: a stroke may cost exactly the 900 in hand, and 901 is too much
    // unless money is unlimited.
    EXPECT_TRUE(strokeAffordable(sim, 900));
    EXPECT_FALSE(strokeAffordable(sim, 901)); // stays pending
    sim.unlimitedMoney = true;
    EXPECT_TRUE(strokeAffordable(sim, 1e9));
}

} // namespace

} // namespace kx1
