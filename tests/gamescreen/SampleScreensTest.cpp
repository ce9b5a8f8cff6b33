// The sample game's help window and its HUD toggles of the zoo status and research windows: the topics of
// help.cfg (an untitled one left out, a padded text name still found), the version in the first topic, and
// the two windows opening from the HUD; the zoo status window's books in the order of the months, and the
// admission it states against what the guests pay at the gate and the books take in.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "../world/SampleZooFixture.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Economy.h"
#include "zoo/ZooBookkeeping.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

TEST(SampleScreens, TheBooksColumnsReadInTheOrderOfTheMonths) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    UiGameScreen screen(&sample.resources);
    // October to January: the window fills its first column with the current month.
    ZooSim books;
    for (int i = 0; i < 4; ++i) {
        ZooSim::Month month;
        month.month = (9 + i) % 12;
        month.year = 1 + (9 + i) / 12;
        books.months.push_back(month);
    }
    screen.setZooSim(&books);
    // The books page shown and drawn once, so that its texts have their places.
    rendertest::Canvas canvas(800, 600);
    screen.setPanel(14, true);
    screen.pressRadio(14, 4154);
    screen.refreshZooStatus();
    screen.draw(canvas.renderer);
    std::vector<std::pair<int, std::string>> columns;
    for (int id = 3920; id <= 3923; ++id) {
        auto* header = dynamic_cast<UiText*>(screen.find(id));
        ASSERT_NE(header, nullptr) << id;
        EXPECT_GT(header->bounds().w, 0) << id;
        columns.emplace_back(header->bounds().x, header->getText());
    }
    std::sort(columns.begin(), columns.end());
    std::vector<std::string> shown;
    for (const auto& column : columns)
        shown.push_back(column.second);
    EXPECT_EQ(shown, (std::vector<std::string>{"October", "November", "December", "January"}));
}

// What an adult and a child pay at the gate is the multiple the zoo status window names times the prices it
// shows, and a month's books take in the guests admitted times what each of them paid.
TEST(SampleScreens, TheAdmissionTheWindowStatesIsWhatTheGuestsPayAndTheBooksTake) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    ZooSim::loadEconomy(&sample.resources, "freeform/samplesmall.scn");
    UiGameScreen screen(&sample.resources);
    UiGameScreen::ScenarioPage page = screen.scenarioPage();
    page.admission = 22.0;
    screen.setScenarioPage(page);
    // "An adult pays 3.5 x" before "$22.00": the multiple and the price as the window shows them.
    auto stated = [&](int label, int price) {
        auto* said = dynamic_cast<UiText*>(screen.find(label));
        auto* shown = dynamic_cast<UiText*>(screen.find(price));
        if (!said || !shown || shown->getText().size() < 2)
            return -1.0;
        const std::string text = said->getText();
        const size_t at = text.find(" pays ");
        return at == std::string::npos ? -1.0
                                       : std::atof(text.c_str() + at + 6) * std::atof(shown->getText().c_str() + 1);
    };
    const double adult = stated(14193, 4193), child = stated(14194, 4194);
    EXPECT_DOUBLE_EQ(adult, 77.0);
    EXPECT_DOUBLE_EQ(child, 38.5);

    World world(&sample.resources);
    sampletest::startSmallZoo(world);
    world.setGuestParams(50, page.admission);
    ZooSim month;
    month.months.emplace_back();
    int admitted = 0, adults = 0, newest = 0;
    double paid = 0;
    for (int step = 0; step < 20000 && admitted < 12; ++step) {
        world.update(nullptr, 0.25f, 0.25f);
        // Guests come in with rising ids; those who left are gone from the list.
        for (const Guests::Guest& g : world.guests.guests) {
            if (g.id <= newest)
                continue;
            newest = g.id;
            const bool isChild = world.guests.types[size_t(g.type)].child;
            paid += isChild ? child : adult;
            adults += isChild ? 0 : 1;
            ++admitted;
        }
        bookFrame({&world.guests, nullptr, nullptr, nullptr, nullptr, &month}, {});
    }
    ASSERT_GE(admitted, 12);
    EXPECT_GT(adults, 0);
    EXPECT_LT(adults, admitted);
    EXPECT_EQ(month.months.back().amounts[0], admitted);
    EXPECT_NEAR(month.months.back().amounts[1], paid, 1e-6);
    economy = Economy{};
}

} // namespace

} // namespace kx1
