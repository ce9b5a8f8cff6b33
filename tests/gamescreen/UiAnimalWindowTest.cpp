// The animal window: its bars, the suitability colours, the time bands, thoughts, closing when the animal
// goes, and its buttons and name field.

#include "UnitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using unittest::UnitWindows;

// Happiness runs from -100 to 100 and its bar from 0 to 100, so the shown value is (happiness +
// 100) / 2 with the fraction dropped: 37.4 gives 68.7 and shows 68, -37.5 gives 31.25 and shows
// 31. Food is shown as it stands, and health as a percentage of the species' cmaxhits, here 150 of
// 200, or 75.
TEST(UiAnimalWindow, BarsShowHappinessFullnessHealthAndSuitability) {
    UnitWindows w;
    w.animals.types[0].cmaxhits = 200;
    Animals::Member& m = w.addAnimal(1);
    m.food = 40;
    m.health = 150;
    int suitability = 30;
    // Captured by reference, so that a later change to the local variable reaches the window at
    // the next frame.
    w.screen->animalSuitability = [&suitability](int) { return suitability; };
    w.screen->showAnimal(1);
    ASSERT_TRUE(w.screen->isPanelOpen(6));
    struct Case {
        float happiness;
        int shown;
    } cases[] = {{-100, 0}, {0, 50}, {100, 100}, {37.4f, 68}, {-37.5f, 31}};
    for (const Case& c : cases) {
        w.animals.members[0].happiness = c.happiness;
        w.frame();
        EXPECT_EQ(w.screen->animalBarValue(3104), c.shown) << c.happiness;
    }
    EXPECT_EQ(w.screen->animalBarValue(3108), 40);
    EXPECT_EQ(w.screen->animalBarValue(3106), 75);
    EXPECT_EQ(w.screen->animalBarValue(3110), 30);

    // An egg fills every bar but health.
    w.animals.members[0].egg = true;
    // The lowest values go in first, so that a full bar can come from nothing but the egg flag.
    // Health stays at 150 of 200.
    w.animals.members[0].happiness = -100;
    w.animals.members[0].food = 0;
    suitability = 0;
    w.frame();
    for (int id : {3104, 3108, 3110})
        EXPECT_EQ(w.screen->animalBarValue(id), 100) << id;
    EXPECT_EQ(w.screen->animalBarValue(3106), 75);

    // A species without hit points counts as one of them.
    w.animals.types[0].cmaxhits = 0;
    // Half a point against a maximum taken as 1 gives 50; dividing by the stored 0 would give no
    // usable percentage.
    w.animals.members[0].health = 0.5f;
    w.frame();
    EXPECT_EQ(w.screen->animalBarValue(3106), 50);
    // An id that belongs to no bar answers -1, which can't be mistaken for an empty bar's 0.
    EXPECT_EQ(w.screen->animalBarValue(9999), -1);
}

TEST(UiAnimalWindow, SuitabilityPicksTheBadMiddleOrGoodImage) {
    UnitWindows w;
    w.addAnimal(1);
    int suitability = 0;
    w.screen->animalSuitability = [&suitability](int) { return suitability; };
    w.screen->showAnimal(1);
    // Preference 50 at 10 per cent: below 5 is bad, below 50 is middling.
    for (auto [s, step] : {std::pair{4, 0}, {5, 1}, {49, 1}, {50, 2}, {80, 2}}) {
        // The values sit on both sides of each limit: 4 and 5 around the first, 49 and 50 around
        // the second. A value equal to a limit already belongs to the higher step.
        suitability = s;
        w.frame();
        EXPECT_EQ(w.screen->animalBarStep(3110), step) << s;
    }
    auto* bar = w.at<UiStatusImage>(3110);
    // The bar's own limits decide the step: 5 reaches neither, 6 reaches the first, and 50 is past
    // both.
    bar->transitions = {6, 7};
    for (auto [value, step] : {std::pair{5, 0}, {6, 1}, {50, 2}}) {
        bar->value = value;
        EXPECT_EQ(w.screen->animalBarStep(3110), step) << value;
    }
    // With no limits to pass, the step is 0 although the bar's value is still 50.
    bar->transitions.clear();
    EXPECT_EQ(w.screen->animalBarStep(3110), 0);
}

TEST(UiAnimalWindow, TimeBandsSexIconAndName) {
    UnitWindows w;
    Animals::Member& m = w.addAnimal(1, "Rex");
    m.female = true;
    w.animals.now = 10000;
    w.screen->showAnimal(1);
    struct Case {
        double elapsed;
        const char* meal;
        const char* sleep;
    } cases[] = {{719.9, "ate lately", "slept lately"},
                 {720, "ate a while ago", "slept a while ago"},
                 {4320, "ate a while ago", "slept a while ago"},
                 {4320.5, "ate long ago", "slept long ago"}};
    // Both limits belong to the middle band: exactly 720 and exactly 4320 read "a while ago", and
    // 4320.5 is the first case beyond. Sleep is timed from the last waking, with the same limits
    // as the meal.
    for (const Case& c : cases) {
        w.animals.members[0].lastMeal = w.animals.now - c.elapsed;
        w.animals.members[0].lastWake = w.animals.now - c.elapsed;
        w.frame();
        EXPECT_EQ(w.text(3177), c.meal) << c.elapsed;
        EXPECT_EQ(w.text(3179), c.sleep) << c.elapsed;
    }
    EXPECT_EQ(w.at<UiImage>(3172)->imageName, "ui/animal/icfemale.tga");
    EXPECT_EQ(w.text(3102), "Rex");

    // What the player is typing stays.
    auto* name = w.at<UiText>(3102);
    // Outside editing, a frame copies the animal's name into the field. While the field is being
    // edited that copy must be held back, or it would overwrite the typed text; once editing ends,
    // the next frame brings in "Other".
    UiText::beginEditing(name);
    name->setText("Re");
    w.animals.members[0].name = "Other";
    w.frame();
    EXPECT_EQ(name->getText(), "Re");
    UiText::endEditing(name, false);
    w.frame();
    EXPECT_EQ(w.text(3102), "Other");
}

TEST(UiAnimalWindow, ThoughtsShowFiveAndKeepTheirScroll) {
    UnitWindows w;
    w.addAnimal(1);
    for (int i = 0; i < 6; ++i)
        w.guests.thoughtLog.push_back({"thought " + std::to_string(i), 7, 1, -1});
    // The third value is the id of the animal the thought is about, so this one doesn't belong in
    // the list of animal 1.
    w.guests.thoughtLog.push_back({"about another", 7, 2, -1});
    w.screen->showAnimal(1);
    auto* list = w.at<UiListBox>(3125);
    ASSERT_EQ(list->rows.size(), 5u);
    EXPECT_EQ(list->rows[0].text, "thought 0");
    // A frame that finds the same thoughts must leave the scrolled row alone, or the list would
    // jump back while being read.
    list->scrollRow = 2;
    w.frame();
    EXPECT_EQ(list->scrollRow, 2);
    // Rows follow the log from its front, so a thought inserted there becomes row 0 and the older
    // ones move down.
    w.guests.thoughtLog.insert(w.guests.thoughtLog.begin(), {"newest", 7, 1, -1});
    w.frame();
    EXPECT_EQ(list->rows[0].text, "newest");
}

TEST(UiAnimalWindow, ClosesWhenTheAnimalIsGone) {
    UnitWindows w;
    w.addAnimal(1);
    w.screen->showAnimal(1);
    EXPECT_EQ(w.animals.selected, 1);
    w.animals.remove(1);
    // Selecting the removed id again shows that the window closes because the member is missing,
    // not because the selection was cleared. The frame then resets both the selection and the
    // shown animal to -1.
    w.animals.selected = 1; // still named by the animals
    w.frame();
    EXPECT_FALSE(w.screen->isPanelOpen(6));
    EXPECT_EQ(w.animals.selected, -1);
    EXPECT_EQ(w.screen->shownAnimal, -1);
    // Asking for an animal that no longer exists leaves the window closed.
    w.screen->showAnimal(1);
    EXPECT_FALSE(w.screen->isPanelOpen(6));
}

TEST(UiAnimalWindow, ButtonsAndRenaming) {
    UnitWindows w;
    w.addAnimal(1, "Rex");
    w.addAnimal(2, "Max");
    std::vector<std::pair<int, std::string>> renamed;
    w.screen->onAnimalRenamed = [&renamed](int id, const std::string& name) { renamed.push_back({id, name}); };
    w.screen->showAnimal(1);

    // Spaces, nothing at all, or control characters leave no visible name, so the old name stays
    // and the hook isn't called.
    for (const char* refused : {"   ", "", "\t\x7f"})
        w.screen->renameAnimal(refused);
    EXPECT_TRUE(renamed.empty());
    EXPECT_EQ(w.animals.member(1)->name, "Rex");
    // An accepted name is stored as given, with its leading space.
    w.screen->renameAnimal(" Rexy");
    EXPECT_EQ(w.animals.member(1)->name, " Rexy");
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].first, 1);

    w.press(3115);
    ASSERT_EQ(w.requests.size(), 1u);
    // A request pairs the kind of action with the animal's id; kind 0 leaves the window open,
    // while kind 1, the sale, closes it.
    EXPECT_EQ(w.requests[0], (std::pair{0, 1}));
    EXPECT_TRUE(w.screen->isPanelOpen(6));

    // Without the question the sale goes ahead at once and the window closes.
    w.press(3111);
    ASSERT_EQ(w.requests.size(), 2u);
    EXPECT_EQ(w.requests[1], (std::pair{1, 1}));
    EXPECT_FALSE(w.screen->isPanelOpen(6));
    EXPECT_EQ(w.screen->shownAnimal, -1);

    // With it, nothing happens before the answer.
    ASSERT_TRUE(writeSettingInt("UI", "confirmSell", 1));
    w.screen->showAnimal(2);
    w.screen->sellShownAnimal();
    // The count is still 2 because the sale waits for the dialog; the third request is there after
    // the answer and a frame.
    EXPECT_EQ(w.requests.size(), 2u);
    EXPECT_TRUE(w.screen->dialogOpen());
    w.screen->answerDialog(true);
    w.frame();
    ASSERT_EQ(w.requests.size(), 3u);
    EXPECT_EQ(w.requests[2], (std::pair{1, 2}));
}

TEST(UiAnimalWindow, CareButtonOpensAndClosesTheKeeperAdvice) {
    UnitWindows w;
    w.addAnimal(1);
    // The flag beside each line of advice picks its colour: true is drawn red, false black.
    w.screen->keeperAdvice = [](int) {
        return std::vector<std::pair<std::string, bool>>{{"More trees", true}, {"All fine", false}};
    };
    w.screen->showAnimal(1);
    w.press(3122);
    ASSERT_TRUE(w.screen->isPanelOpen(28));
    auto* list = w.at<UiListBox>(26002);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->rows[0].color, packColour(255, 0, 0));
    EXPECT_EQ(list->rows[1].color, packColour(0, 0, 0));
    // The same button works as a toggle, so a second press closes the advice.
    w.press(3122);
    EXPECT_FALSE(w.screen->isPanelOpen(28));
}

} // namespace

} // namespace kx1
