// The unit lists: rows kept while the set is unchanged, the animal list's order and categories, choosing a
// row, the message list with its pause header, and how information windows treat the open lists.

#include "UnitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using unittest::UnitWindows;

// Reduces the rows to their texts, so that one comparison checks count, order and wording
// together.
std::vector<std::string> rowTexts(const UiListBox& list) {
    std::vector<std::string> out;
    for (const UiListBox::Row& row : list.rows)
        out.push_back(row.text);
    return out;
}

TEST(UiUnitLists, AnimalListKeepsItsRowsUntilTheSetChanges) {
    UnitWindows w;
    // The names run from A101 to A112 at equal length, so sorting them as text gives the order of
    // the ids, and animal n stands in row n - 1.
    for (int id = 1; id <= 12; ++id)
        w.addAnimal(id, std::string(1, 'A').append(std::to_string(100 + id)));
    w.screen->setPanel(16, true);
    w.frame();
    auto* list = w.at<UiListBox>(3805);
    ASSERT_EQ(list->rows.size(), 12u);
    EXPECT_EQ(w.text(3835), "All animals");
    EXPECT_EQ(w.text(3816), "12");
    list->setScrollPosition(2);
    // Read back rather than assumed to be 2, so the later comparisons hold for whatever position
    // the list settled on.
    int scroll = list->scrollPosition();
    // A tracer: rows made anew would not carry this key, so finding it after the next frame shows
    // that they were left alone.
    list->rows[0].key = "marked";
    w.frame();
    EXPECT_EQ(list->rows[0].key, "marked");
    EXPECT_EQ(list->scrollPosition(), scroll);

    // Selected elsewhere: the row follows without opening anything.
    w.animals.selected = 5;
    w.frame();
    EXPECT_EQ(list->selected(), 4);
    EXPECT_TRUE(w.requests.empty());

    // A new animal rebuilds the rows and keeps the scroll position.
    w.addAnimal(13, "A000");
    w.frame();
    EXPECT_EQ(list->rows.size(), 13u);
    EXPECT_EQ(list->rows[0].text, "A000");
    EXPECT_EQ(list->scrollPosition(), scroll);
    // A000 sorts before A101 and takes row 0, which moves animal 5 from row 4 to row 5. The
    // selection follows the animal, not the index.
    EXPECT_EQ(list->selected(), 5);

    // The player's choice opens the animal's window and centres the view on it.
    list->setSelected(2);
    w.frame();
    EXPECT_TRUE(w.screen->isPanelOpen(6));
    // After the insertion the rows start with A000, A101, A102, so row 2 is animal 2.
    EXPECT_EQ(w.screen->shownAnimal, 2);
    ASSERT_FALSE(w.requests.empty());
    // The pair is the request's enum value and the animal's id, as the fixture's callback stores
    // them.
    EXPECT_EQ(w.requests.back(), (std::pair{2, 2}));
}

TEST(UiUnitLists, AnimalsSortBySpeciesNameThenId) {
    UnitWindows w;
    // Growing the vector keeps the fixture's Heron as type 0 and adds type 1, so the animals span
    // two species.
    w.animals.types.resize(2);
    w.animals.types[1].speciesName = "Auk";
    w.addAnimal(9, "Bo");
    w.addAnimal(3, "Bo");
    w.addAnimal(5, "Al");
    w.addAnimal(7, "Zed").type = 1;
    w.screen->setPanel(16, true);
    w.frame();
    // Zed leads because Auk sorts before Heron: the species outranks the name. The two Bos can be
    // told apart only by id, where 3 comes before 9 although 9 was added first.
    EXPECT_EQ(rowTexts(*w.at<UiListBox>(3805)), (std::vector<std::string>{"Zed", "Al", "Bo", "Bo"}));
    EXPECT_EQ(w.screen->animalListIds, (std::vector<int>{7, 5, 3, 9}));
}

TEST(UiUnitLists, AnimalCategoriesCount) {
    UnitWindows w;
    // Suitability is good in every exhibit, so a poor habitat can come only from standing outside
    // one.
    w.screen->animalSuitability = [](int) { return 80; };
    w.addAnimal(1).happiness = -51;
    w.addAnimal(2).sick = true;
    w.addAnimal(3).hunger = 76;
    w.addAnimal(4).exhibit = -1; // outside every exhibit: suitability 0
    // Filled in before the next addAnimal, because the reference points into a vector that may
    // reallocate when it grows.
    Animals::Member& crated = w.addAnimal(5);
    // This animal is outside the exhibits too, but it is crated, and the Poor habitat list below
    // holds animal 4 alone.
    crated.exhibit = -1;
    crated.crated = true;
    Animals::Member& loose = w.addAnimal(6);
    loose.escaped = true;
    w.animals.held = 6;
    w.screen->setPanel(16, true);
    w.frame();
    std::pair<int, const char*> counts[] = {{3816, "6"}, {3818, "1"}, {3820, "1"},
                                            {3822, "1"}, {3824, "1"}, {3839, "1"}};
    for (auto [id, count] : counts)
        EXPECT_EQ(w.text(id), count) << id;
    // The colour flag marks the category being shown: it is set on the total at first and on 3824
    // once its button 3823 is pressed.
    EXPECT_TRUE(w.at<UiText>(3816)->useColor);
    EXPECT_FALSE(w.at<UiText>(3824)->useColor);
    w.press(3823);
    w.frame();
    EXPECT_EQ(w.text(3835), "Poor habitat");
    EXPECT_EQ(w.screen->animalListIds, std::vector<int>{4});
    EXPECT_TRUE(w.at<UiText>(3824)->useColor);
}

TEST(UiUnitLists, GuestListSkipsGuestsOutsideTheZoo) {
    UnitWindows w;
    w.guests.types.resize(2);
    w.guests.types[1].kind = 7;
    w.addGuest(1, "Ann");
    // Guest 2 gets no row, so row 1 belongs to guest 3 and a row index cannot stand in for an id.
    w.addGuest(2, "Out").x = -999;
    w.addGuest(3, "Kid").type = 1;
    std::vector<std::pair<float, float>> centred;
    // Choosing a guest centres the view through this callback, which receives a position, here the
    // fixture's default (5, 6).
    w.screen->setFences(nullptr, [&centred](float x, float y) { centred.push_back({x, y}); });
    w.screen->setPanel(12, true);
    w.frame();
    auto* list = w.at<UiListBox>(3705);
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Ann", "Kid"}));
    EXPECT_EQ(list->rows[0].iconName, "guests/lsmguest/lsmguest");
    EXPECT_EQ(list->rows[1].iconName, "guests/lsgguest/lsgguest");
    list->setSelected(1);
    w.frame();
    EXPECT_EQ(w.screen->shownGuest, 3);
    EXPECT_EQ(centred, (std::vector<std::pair<float, float>>{{5, 6}}));
}

TEST(UiUnitLists, MessageListWithThePauseHeader) {
    UnitWindows w;
    w.addAnimal(8);
    // The last argument is the target: animal 8 opens when this message is chosen, while -1 leaves
    // the next one without a target.
    w.screen->postMessage("Born", 1, 1, 8);
    w.screen->postMessage("Hello", 0, 0, -1);
    w.screen->setPausedLook(true);
    w.screen->setPanel(29, true);
    w.frame();
    auto* list = w.at<UiListBox>(7201);
    // The newest message comes first, below the header, so Born, posted first, ends up in row 2.
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Game paused", "Hello", "Born"}));
    EXPECT_EQ(list->rows[1].iconName, "");
    EXPECT_EQ(list->rows[2].iconName, "ui/sharedui/mescros/mescros");
    EXPECT_EQ(list->rows[2].color, packColour(0, 255, 0));
    // The panel was opened by setPanel and not by its button, yet button 1006, whose target is
    // panel 29, shows as selected.
    EXPECT_TRUE(w.at<UiButton>(1006)->isSelected());

    // The bulldozer button serves as a witness: it stays selected while a chosen row leads nowhere
    // and is released when a message opens its target.
    w.at<UiButton>(1028)->setSelected(true);
    for (int row : {0, 1}) { // the header and a message without a target only deselect
        list->setSelected(row);
        w.frame();
        EXPECT_EQ(list->selected(), -1);
    }
    EXPECT_TRUE(w.at<UiButton>(1028)->isSelected());
    EXPECT_FALSE(w.screen->isPanelOpen(6));
    list->setSelected(2);
    w.frame();
    EXPECT_EQ(list->selected(), -1);
    EXPECT_FALSE(w.at<UiButton>(1028)->isSelected());
    EXPECT_EQ(w.screen->shownAnimal, 8);
    EXPECT_EQ(w.requests.back(), (std::pair{2, 8}));

    // Resuming drops the header; the rows are rebuilt once.
    w.screen->setPausedLook(false);
    w.frame();
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Hello", "Born"}));
}

TEST(UiUnitLists, InformationWindowsAndTheOpenLists) {
    UnitWindows w;
    w.addAnimal(1);
    auto openLists = [&w] {
        for (auto [button, panel] : {std::pair{1016, 16}, {1017, 31}}) {
            w.at<UiButton>(button)->setSelected(true);
            w.screen->setPanel(panel, true);
        }
    };
    // These flags outlive a test; the fixture's destructor puts back the values it found.
    ExtraFlags::infocloseslists = false;

    ExtraFlags::smartstack = true;
    openLists();
    w.screen->showAnimal(1);
    EXPECT_TRUE(w.screen->isPanelOpen(16));
    EXPECT_TRUE(w.screen->isPanelOpen(31));
    EXPECT_TRUE(w.screen->isPanelOpen(6));

    ExtraFlags::smartstack = false;
    // Closed first, so that the check at the end of this step shows showAnimal opening it again.
    w.screen->setPanel(6, false);
    w.screen->setPanel(29, true);
    w.at<UiButton>(1006)->setSelected(true);
    w.screen->showAnimal(1);
    EXPECT_TRUE(w.screen->isPanelOpen(16));
    EXPECT_TRUE(w.screen->isPanelOpen(31));
    EXPECT_TRUE(w.at<UiButton>(1016)->isSelected());
    // With both flags off the message panel gives way and its button is released, while the animal
    // and 31 lists stay open.
    EXPECT_FALSE(w.screen->isPanelOpen(29));
    EXPECT_FALSE(w.at<UiButton>(1006)->isSelected());
    EXPECT_TRUE(w.screen->isPanelOpen(6));

    ExtraFlags::infocloseslists = true;
    // Seeded so that the empty vector afterwards proves the ids were cleared with the list.
    w.screen->animalListIds = {1};
    w.screen->showAnimal(1);
    EXPECT_FALSE(w.screen->isPanelOpen(16));
    EXPECT_TRUE(w.screen->animalListIds.empty());
    EXPECT_TRUE(w.screen->isPanelOpen(6));
}

TEST(UiUnitLists, GoalsPanelFromItsHook) {
    UnitWindows w;
    w.screen->refreshGoalsPanel(); // no hook: nothing
    EXPECT_EQ(w.text(4142), "");
    w.screen->goalsPanelHook = [] {
        UiGameScreen::GoalsPanel panel;
        panel.title = "Goals";
        panel.text = "Keep them happy";
        panel.lines = {{"Three herons", "ui/goal/icon"}, {"A rating of 50", ""}};
        return panel;
    };
    w.screen->refreshGoalsPanel();
    // The second call must replace the lines and not append to them: two rows are expected below,
    // not four.
    w.screen->refreshGoalsPanel();
    EXPECT_EQ(w.text(4142), "Goals");
    EXPECT_EQ(w.text(4143), "Keep them happy");
    auto* list = w.at<UiListBox>(4145);
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Three herons", "A rating of 50"}));
    EXPECT_EQ(list->rows[0].iconName, "ui/goal/icon");
}

} // namespace

} // namespace kx1
