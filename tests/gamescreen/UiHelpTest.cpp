// The help window's topics from help.cfg, showing a topic, and the text's lines.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

// Builds a game screen from layouts and a help.cfg held in memory, then checks how topics are
// read, chosen and shown. The text hooks and the static helpNamedText must be in place before the
// screen is made, because its topics are already there once it has been constructed. Showing a
// topic sets the title at once, while the body is checked after a draw. The destructor puts the
// static function back so that later tests get the one they had. The line wrapping is tested
// apart, with a made-up text measure.
struct Help : ::testing::Test {
    Help() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        hud.element("dummy", "UIText", LytWriter::box(0, 0, 10, 10), {{"id", "1999"}});
        LytWriter help;
        help.layoutInfo({{"id", "38"}, {"x", "0"}, {"y", "0"}, {"dx", "500"}, {"dy", "400"}});
        help.element("topics", "UIListBox", LytWriter::box(0, 0, 150, 300), {{"id", "28003"}});
        help.element("title", "UIText", LytWriter::box(160, 0, 300, 20), {{"id", "28002"}});
        help.element("body", "UIText", LytWriter::box(160, 30, 300, 300), {{"id", "28005"}});
        LytWriter list;
        list.element("h", "UILayout", {{"layout", "ui/help.lyt"}});
        const std::string cfg = "[topics]\ntopic=intro\ntopic=untitled\ntopic=paths\n"
                                "[intro]\ntitle=5001\ntext=intro_text\n"
                                "[untitled]\ntext=nothing\n"
                                "[paths]\ntitle=5002\ntext=  paths_text \r\n";
        ui.strings.insert({{5001, "Welcome"}, {5002, "Paths"}});
        for (const auto& [name, text] : std::map<std::string, std::string>{{"ui/gamescrn.lyt", hud.text()},
                                                                           {"ui/main.lyt", list.text()},
                                                                           {"ui/help.lyt", help.text()},
                                                                           {"help.cfg", cfg}})
            ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
        UiGameScreen::helpNamedText = [](const std::string& name) {
            if (name == "intro_text")
                return std::string("Version %s: %d%% ready, %s again");
            if (name == "paths_text")
                return std::string("Lay paths.\n\nGuests walk on them.");
            return std::string();
        };
        screen = std::make_unique<UiGameScreen>(&ui.resources);
        screen->versionText = "1.2";
    }
    ~Help() override { UiGameScreen::helpNamedText = saved; }
    UiText* text(int id) { return dynamic_cast<UiText*>(screen->find(id)); }

    uitest::Ui ui{800, 600};
    // Member initialisers run before the constructor's body, so this keeps the function that was
    // set before the fixture replaced it.
    std::function<std::string(const std::string&)> saved = UiGameScreen::helpNamedText;
    // Declared after ui and so destroyed before it, as the screen holds a pointer to ui's
    // resources.
    std::unique_ptr<UiGameScreen> screen;
};

// Of the three topics listed, the one without a title is dropped, so paths moves up to index 1.
// Its text name loses the spaces around it and the carriage return; otherwise the lookup by exact
// name would find nothing.
TEST_F(Help, TopicsWithoutATitleAreSkippedAndTextNamesTrimmed) {
    ASSERT_EQ(screen->helpTopics.size(), 2u);
    EXPECT_EQ(screen->helpTopics[0].title, "Welcome");
    EXPECT_EQ(screen->helpTopics[1].title, "Paths");
    EXPECT_EQ(screen->helpTopics[1].textName, "paths_text");
    auto* list = dynamic_cast<UiListBox*>(screen->find(28003));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows.size(), 2u);

    screen->showHelpTopic(1);
    EXPECT_EQ(list->selected(), 1);
    EXPECT_EQ(text(28002)->text, "Paths");
    screen->draw(ui.renderer());
    EXPECT_EQ(text(28005)->text, "Lay paths.\n\nGuests walk on them.\n");
}

TEST_F(Help, TheFirstTopicGetsTheVersionByReplacement) {
    screen->openHelp(0);
    EXPECT_TRUE(screen->isPanelOpen(38));
    // The version replaces the first %s only. The text is not used as a format string: %d, %% and
    // the second %s come through as they were.
    EXPECT_EQ(screen->helpTextShown, "Version 1.2: %d%% ready, %s again");
}

TEST_F(Help, IndexesOutsideTheTopicsChangeNothing) {
    screen->showHelpTopic(1);
    // This draw completes the wrap for topic 1, so a pending flag found below could come only from
    // a rejected index.
    screen->draw(ui.renderer());
    for (int topic : {-1, 2, 99}) {
        screen->showHelpTopic(topic);
        EXPECT_EQ(screen->helpTopicShown, 1);
        EXPECT_EQ(text(28002)->text, "Paths");
        EXPECT_FALSE(screen->helpWrapPending);
    }
}

TEST_F(Help, ChoosingARowShowsItsTopic) {
    screen->openHelp(-1);
    auto* list = dynamic_cast<UiListBox*>(screen->find(28003));
    // Selecting a row changes just the list; the screen picks up the choice in its next input
    // call, even one without events.
    list->setSelected(1);
    screen->input({});
    EXPECT_EQ(screen->helpTopicShown, 1);
    screen->setPanel(38, false);
    // With the panel closed, the next input call forgets the topic shown.
    screen->input({});
    EXPECT_EQ(screen->helpTopicShown, -1);
}

TEST(HelpLines, WrapAt272PixelsAndAWideWordStandsAlone) {
    // With ten pixels a character, the first two words and their space take 270 pixels; adding "
    // ccc" would make 310, so that word moves down.
    auto tenEach = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    // 27 characters fit on a line of 272 pixels.
    EXPECT_EQ(UiGameScreen::wrapHelpLines("aaaaaaaaaaaaa bbbbbbbbbbbbb ccc", tenEach),
              "aaaaaaaaaaaaa bbbbbbbbbbbbb\nccc\n");
    const std::string wide(40, 'w');
    // The wide word needs 400 pixels, more than a whole line. It is kept in one piece, with its
    // neighbours on lines of their own.
    EXPECT_EQ(UiGameScreen::wrapHelpLines("a " + wide + " b", tenEach), "a\n" + wide + "\nb\n");
    // Blank lines survive, but a run of spaces between words shrinks to one.
    EXPECT_EQ(UiGameScreen::wrapHelpLines("one\n\ntwo  three", tenEach), "one\n\ntwo three\n");
    // Nothing to measure with: lines are not broken.
    EXPECT_EQ(UiGameScreen::wrapHelpLines(wide + " " + wide, [](const std::string&) { return -1; }),
              wide + " " + wide + "\n");
}

} // namespace

} // namespace kx1
