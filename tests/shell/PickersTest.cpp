/*
 * Builds small picker layouts from ini text, fills them from hand-made scenario entries and reads
 * the resulting rows, texts and buttons back, with no running program or clicks. A scenario test
 * calls populateScenarioList first, which sets the global scenarioList, and then showScenarioPage,
 * which fills the story, goals and start button for the selected row. Both work on globals, as
 * does the outcome kept in goals, so the fixture resets that state after each test that uses it.
 * The name helpers are checked on plain strings.
 */
#include "shell/Pickers.h"

#include "../zoo/ScenarioFixture.h"
#include "foundation/IniReader.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {
namespace {

using testscenarios::ScenarioGame;

std::unique_ptr<UiLayout> scenarioPicker(ResourceManager* resources) {
    const std::string text = "[layoutinfo]\r\nid=1\r\n"
                             "[list]\r\ntype=UIListBox\r\nid=50002\r\n"
                             "[story]\r\ntype=UIText\r\nid=50004\r\n"
                             "[goals]\r\ntype=UIListBox\r\nid=50006\r\n"
                             "[start]\r\ntype=UIButton\r\nid=50008\r\n";
    return std::make_unique<UiLayout>(new IniReader(text.data(), text.size()), resources);
}

// The defaults describe an open scenario without an icon of its own, which the list shows with the
// shared iconp picture.
ScenarioManager::Scenario scenario(const std::string& name, const std::string& file, bool locked = false,
                                   const std::string& icon = "") {
    ScenarioManager::Scenario s;
    s.section = name;
    s.name = name;
    s.file = file;
    s.locked = locked;
    s.icon = icon;
    return s;
}

// The destructor also runs when an ASSERT ends a test early. By then the test's local layout is
// destroyed, so element globals still pointing into it must not reach the next test, nor may a
// remembered row or a lost result.
struct PickerState : ::testing::Test {
    ~PickerState() override {
        forgetPickerElements();
        rememberedScenario = -1;
        goals.result = 0;
    }
};

TEST(PickerNames, SuffixesAndFileNames) {
    struct Case {
        const char* name;
        const char* label;
        const char* suffix;
    };
    // Case does not matter, and "very advanced" has to win over the "advanced" it contains. A name
    // without a difficulty word, even an empty one, counts as Beginner; a tutorial has that label
    // too but gets no suffix.
    const Case cases[] = {
        {"Harbour TUTORIAL", "Beginner", ""},
        {"Plain Zoo", "Beginner", "(Beginner)"},
        {"Peak Zoo very advanced", "Very Advanced", "(Very Advanced)"},
        {"Hill Advanced", "Advanced", "(Advanced)"},
        {"Mid intermediate", "Intermediate", "(Intermediate)"},
        {"", "Beginner", "(Beginner)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(difficultyLabel(c.name), c.label) << c.name;
        EXPECT_EQ(difficultySuffix(c.name), c.suffix) << c.name;
    }
    EXPECT_EQ(mapDisplayName("freeform/big.kxd"), "big");
    // Either kind of slash ends the folder, and the name stops at its first dot: "c.d.e" gives
    // "c", not "c.d".
    EXPECT_EQ(mapDisplayName("a\\b\\c.d.e"), "c");
    EXPECT_EQ(mapDisplayName("plain"), "plain");
    EXPECT_EQ(pathFolder("freeform/big.kxd"), "freeform");
    EXPECT_EQ(pathFolder("plain"), "");
}

TEST_F(PickerState, ListRowsCarrySuffixesIconsAndFiles) {
    ScenarioGame game(testscenarios::Files{{"none.txt", "-"}});
    ScenarioManager m(game.resources());
    // The four names cover a tutorial, a plain name, one that already ends in brackets and so gets
    // no second suffix, and an empty one, whose row is just the joining space and the suffix.
    m.scenarios = {scenario("Harbour Tutorial", "scenario/a/a.scn"), scenario("Plain Zoo", "scenario/b/b.scn"),
                   scenario("Big Zoo (Hard)", "scenario/c/c.scn", false, "own/icon"), scenario("", "scenario/d/d.scn")};
    auto picker = scenarioPicker(game.resources());
    populateScenarioList(picker.get(), &m);
    ASSERT_NE(scenarioList, nullptr);
    ASSERT_EQ(scenarioList->rows.size(), 4u);
    EXPECT_EQ(scenarioList->rows[0].text, "Harbour Tutorial");
    EXPECT_EQ(scenarioList->rows[1].text, "Plain Zoo (Beginner)");
    EXPECT_EQ(scenarioList->rows[2].text, "Big Zoo (Hard)");
    EXPECT_EQ(scenarioList->rows[3].text, " (Beginner)");
    EXPECT_EQ(scenarioList->rows[0].iconName, "ui/scenario/iconp/iconp");
    EXPECT_EQ(scenarioList->rows[2].iconName, "own/icon");
    EXPECT_EQ(scenarioList->rows[1].key, "scenario/b/b.scn");
    // With no remembered row and no result, the first row is chosen. A double click carries the
    // start button's id, 50008.
    EXPECT_EQ(scenarioList->selected(), 0);
    EXPECT_EQ(scenarioList->clickAction, 100);
    EXPECT_EQ(scenarioList->doubleClickAction, 50008);
}

TEST_F(PickerState, LockedPageAndOutcomePage) {
    ScenarioGame game(
        testscenarios::Files{
            {"scenario/l/l.scn", "[desc]\nlosestory=30\n[goals]\n"},
        },
        {{30, u"The zoo closed.  \n"}});
    ScenarioManager m(game.resources());
    // The locked text names the tier to finish first: intermediate for an Advanced name, beginner
    // for one without a difficulty word.
    m.scenarios = {scenario("Hill Zoo (Advanced)", "scenario/x/x.scn", true),
                   scenario("Plain Zoo", "scenario/y/y.scn", true)};
    auto picker = scenarioPicker(game.resources());
    populateScenarioList(picker.get(), &m);
    showScenarioPage(picker.get(), &m, game.resources());
    ASSERT_NE(scenarioStory, nullptr);
    EXPECT_EQ(scenarioStory->getText(),
              "You must complete all of the Kestrelia intermediate scenarios to unlock this scenario.");
    EXPECT_TRUE(picker->findElement(50008)->isDisabled());
    scenarioList->setSelected(1);
    // The page is called again after the selection is changed in code, so that it reads the new
    // row.
    showScenarioPage(picker.get(), &m, game.resources());
    EXPECT_EQ(scenarioStory->getText(),
              "You must complete all of the Kestrelia beginner scenarios to unlock this scenario.");

    // After a lost scenario: no row chosen even with a remembered row beyond the list, the lose story.
    goals.load(game.resources(), "scenario/l/l.scn", false);
    // Nothing is played here, so the outcome is set by hand; 2 makes the page take the lose story
    // of the scenario just loaded.
    goals.result = 2;
    rememberedScenario = 7;
    populateScenarioList(picker.get(), &m);
    EXPECT_EQ(scenarioList->selected(), -1);
    showScenarioPage(picker.get(), &m, game.resources());
    ASSERT_NE(scenarioStory, nullptr);
    EXPECT_EQ(scenarioStory->getText(), "The zoo closed.");
    // With no row selected there is nothing to start.
    EXPECT_TRUE(picker->findElement(50008)->isDisabled());
}

TEST_F(PickerState, OpenScenarioShowsStoryAndGoalLines) {
    ScenarioGame game(testscenarios::Files{
        {"scenario/o/o.scn", "; Reach a fine zoo\n[desc]\n"},
        {"scenario/o/start.txt", "Welcome"},
    });
    ScenarioManager m(game.resources());
    m.scenarios = {scenario("Open Zoo", "scenario/o/o.scn")};
    auto picker = scenarioPicker(game.resources());
    populateScenarioList(picker.get(), &m);
    showScenarioPage(picker.get(), &m, game.resources());
    EXPECT_FALSE(picker->findElement(50008)->isDisabled());
    EXPECT_EQ(scenarioStory->getText(), "Welcome");
    auto* goalsList = dynamic_cast<UiListBox*>(picker->findElement(50006));
    ASSERT_NE(goalsList, nullptr);
    ASSERT_EQ(goalsList->rows.size(), 1u);
    EXPECT_EQ(goalsList->rows[0].text, " - Reach a fine zoo");
    EXPECT_FALSE(goalsList->richRows);
}

TEST_F(PickerState, FreeformPreviewNamesWhatItTried) {
    ScenarioGame game(testscenarios::Files{{"none.txt", "-"}});
    testkit::LogCapture log;
    ScenarioManager::FreeformMap map;
    map.file = "freeform/big.kxd";
    UiImage* none = nullptr;
    setFreeformPreview(none, game.resources(), map);
    // A null image is accepted and logs nothing, so the line expected below can only come from the
    // second call.
    EXPECT_TRUE(log.lines().empty());
    const std::string text = "[layoutinfo]\r\nid=1\r\n[pic]\r\ntype=UIImage\r\nid=11501\r\n";
    UiLayout picker(new IniReader(text.data(), text.size()), game.resources());
    setFreeformPreview(dynamic_cast<UiImage*>(picker.findElement(11501)), game.resources(), map);
    // The path tried is the map's folder and bare name plus N: freeform/big.kxd becomes
    // freeform/big/N.
    EXPECT_TRUE(log.contains("[Freeform] No preview for freeform/big.kxd (freeform/big/N)"));
}

} // namespace
} // namespace kx1
