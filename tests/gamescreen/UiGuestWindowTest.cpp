// The guest window: its bars, texts and thoughts, closing when the guest leaves, renaming and pick-up.

#include "UnitWindowsFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using unittest::UnitWindows;

// Opens the guest window for guests placed in a test list, changes those guests or acts on the
// window's elements, and reads the results back by element id. Showing a guest opens panel 9 and
// selects that guest. Later changes to the guest's data are checked after a frame has run. When
// the guest leaves or is picked up, the panel closes and the shown guest goes back to -1.
TEST(UiGuestWindow, BarsTruncateTheNeeds) {
    UnitWindows w;
    w.addGuest(4);
    w.screen->showGuest(4);
    ASSERT_TRUE(w.screen->isPanelOpen(9));
    EXPECT_EQ(w.guests.selected, 4);
    struct Case {
        float happiness;
        float thirst;
        int shownHappiness;
        int shownThirst;
    } cases[] = {{-100, 0, 0, 100}, {0, 100, 50, 0}, {100, 99.9f, 100, 1}, {37.9f, 50, 68, 50}, {-0.5f, 0.5f, 50, 100}};
    // Happiness from -100 to 100 maps to a bar from 0 to 100, and the fraction goes before the
    // halving: -0.5 becomes 0 and shows 50, where halving 99.5 first would give 49. Thirst counts
    // down from 100 after truncation, so 99.9 leaves 1.
    for (const Case& c : cases) {
        w.guests.guests[0].happiness = c.happiness;
        w.guests.guests[0].thirst = c.thirst;
        w.frame();
        EXPECT_EQ(w.bar(3404), c.shownHappiness) << c.happiness;
        EXPECT_EQ(w.bar(3406), c.shownThirst) << c.thirst;
    }
    w.guests.guests[0].hunger = 20.7f;
    // A need above 100 would give -50 here; the bar stops at 0.
    w.guests.guests[0].tired = 150;
    w.frame();
    EXPECT_EQ(w.bar(3408), 80);
    EXPECT_EQ(w.bar(3412), 0);
    EXPECT_EQ(w.text(3402), "Ann");
    EXPECT_EQ(w.text(3475), "just arrived");
}

TEST(UiGuestWindow, FavouriteSpeciesNeedsTheHookAndASpecies) {
    UnitWindows w;
    w.addGuest(4).favouriteAnimal = 0;
    w.screen->showGuest(4);
    EXPECT_EQ(w.text(3476), "");
    w.screen->speciesName = [](int index) { return index == 0 ? std::string("Heron") : std::string(); };
    w.frame();
    EXPECT_EQ(w.text(3476), "Heron");
    // Index 0 is a real species, so -1 has to stand for no favourite.
    w.guests.guests[0].favouriteAnimal = -1;
    w.frame();
    EXPECT_EQ(w.text(3476), "");
}

TEST(UiGuestWindow, ThoughtsRefillForEachGuestShown) {
    UnitWindows w;
    w.addGuest(4).thoughts = {"nice", "hungry"};
    w.addGuest(5).thoughts = {"thirsty", "tired"};
    w.screen->showGuest(4);
    auto* list = w.at<UiListBox>(3469);
    ASSERT_EQ(list->rows.size(), 2u);
    // Moving the scroll position shows that a frame for the same guest leaves the list alone.
    list->scrollRow = 1;
    w.frame();
    EXPECT_EQ(list->scrollRow, 1);
    w.screen->showGuest(5);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->rows[0].text, "thirsty");
}

TEST(UiGuestWindow, ALeavingGuestClosesTheWindow) {
    UnitWindows w;
    w.addGuest(4);
    std::vector<int> renamed;
    w.screen->onGuestRenamed = [&renamed](int id, const std::string&) { renamed.push_back(id); };
    w.screen->showGuest(4);
    w.guests.guests.clear();
    // Renaming the guest who has just left changes nothing and tells nobody.
    w.screen->renameGuest("Bob");
    EXPECT_TRUE(renamed.empty());
    // The missing guest is noticed by the frame, which closes the panel and drops the selection.
    w.frame();
    EXPECT_FALSE(w.screen->isPanelOpen(9));
    EXPECT_EQ(w.guests.selected, -1);
    EXPECT_EQ(w.screen->shownGuest, -1);
}

TEST(UiGuestWindow, RenameAndPickUp) {
    UnitWindows w;
    w.addGuest(4);
    std::vector<std::pair<int, std::string>> renamed;
    std::vector<int> lifted;
    w.screen->onGuestRenamed = [&renamed](int id, const std::string& name) { renamed.push_back({id, name}); };
    w.screen->onGuestPickUp = [&lifted](int id) { lifted.push_back(id); };
    w.screen->showGuest(4);
    // Control characters and a space leave no usable name, so the old one stays and the hook is
    // not called.
    w.at<UiText>(3402)->onCommit("\x01\x02 ");
    EXPECT_EQ(w.guests.guests[0].name, "Ann");
    EXPECT_TRUE(renamed.empty());
    w.at<UiText>(3402)->onCommit("Bea");
    EXPECT_EQ(w.guests.guests[0].name, "Bea");
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0], (std::pair<int, std::string>{4, "Bea"}));
    w.press(3416);
    EXPECT_EQ(lifted, std::vector<int>{4});
    EXPECT_FALSE(w.screen->isPanelOpen(9));
    EXPECT_EQ(w.screen->shownGuest, -1);
}

} // namespace

} // namespace kx1
