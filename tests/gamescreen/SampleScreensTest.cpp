// The sample game's help window and its HUD toggles of the zoo status and research windows: the topics of
// help.cfg (an untitled one left out, a padded text name still found), the version in the first topic, and
// the two windows opening from the HUD.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(SampleScreens, TheHelpWindowListsTheTitledTopicsAndShowsTheirTexts) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    UiGameScreen screen(&sample.resources);
    screen.versionText = "1.2";
    ASSERT_NE(screen.helpLayout, nullptr);
    ASSERT_EQ(screen.helpTopics.size(), 50u);
    auto* topics = dynamic_cast<UiListBox*>(screen.helpLayout->findElement(28003));
    ASSERT_NE(topics, nullptr);
    std::vector<std::string> titles;
    for (const UiListBox::Row& row : topics->rows)
        titles.push_back(row.text);
    ASSERT_EQ(titles.size(), 50u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Welcome", "Money", "Animals", "Paths"}));

    screen.openHelp(0);
    EXPECT_TRUE(screen.isPanelOpen(38));
    EXPECT_EQ(dynamic_cast<UiText*>(screen.find(28002))->text, "Welcome");
    EXPECT_EQ(screen.helpTextShown.rfind("Welcome to the sample game, version 1.2.", 0), 0u) << screen.helpTextShown;
    screen.showHelpTopic(1);
    EXPECT_EQ(screen.helpTextShown.rfind("Guests pay at the gate", 0), 0u) << screen.helpTextShown;
}

TEST(SampleScreens, TheHudOpensTheZooStatusAndResearchWindows) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    rendertest::Canvas canvas(800, 600);
    UiGameScreen screen(&sample.resources);
    // Drawn once, the buttons have their places to be pressed at.
    screen.draw(canvas.renderer);
    for (auto [panel, toggle] : {std::pair{14, 1046}, std::pair{15, 1047}}) {
        SCOPED_TRACE(panel);
        EXPECT_FALSE(screen.isPanelOpen(panel));
        screen.click(toggle);
        EXPECT_TRUE(screen.isPanelOpen(panel));
        screen.click(toggle);
        EXPECT_FALSE(screen.isPanelOpen(panel));
    }
}

} // namespace

} // namespace kx1
