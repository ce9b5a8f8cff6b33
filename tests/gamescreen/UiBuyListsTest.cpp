// The buy lists of the adopt, construction and hire panels: which lists are made, the details shown beside
// each row by category, the content filter, the fence tool and walkway buttons, and the accessors.

#include "BuyPanelFixture.h"
#include "ui/UiScrollingRegion.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace liststest;

// Builds a category button whose stringdata is the item tag its list is filled from. The optional
// help holds string ids separated by semicolons, from which the filter choice picks the caption.
Keys category(int id, const char* data, int x, const char* help = nullptr) {
    Keys keys = join(at(id, x, 0, 30, 20), Keys{{"stringdata", data}, {"state", "2048"}});
    if (help)
        keys.push_back({"helpid", help});
    return keys;
}

// The element ids are what the screen looks up, so they have to match the ones the details code
// shows, hides and fills. The names only need to differ within a layout, which is why the loops
// join a letter and the id, as in b2000.
std::string adoptPanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "3"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("animals", "UIButton", category(2101, "animals", 0))
        .element("shelters", "UIButton", category(2102, "shelters", 40))
        .element("region", "UIScrollingRegion", at(2040, 0, 40, 300, 100))
        .element("name", "UIText", at(2043, 0, 150))
        .element("cost", "UIText", at(2014, 50, 150))
        .element("note", "UIText", at(2009, 100, 150));
    for (int id : {2000, 2001, 2054, 2055})
        lyt.element(std::string(1, 'b').append(std::to_string(id)), "UIButton", at(id, 0, 180));
    lyt.element("info", "UIButton", join(at(2050, 0, 200), Keys{{"state", "2048"}}));
    for (int id : {2045, 2047, 2046, 2060, 2070})
        lyt.element(std::string(1, 'i').append(std::to_string(id)), "UIImage", at(id, 0, 220));
    for (int id : {2090, 2091, 2082})
        lyt.element(std::string(1, 't').append(std::to_string(id)), "UIText", at(id, 0, 240));
    // The radio set ties the two category buttons together, so that choosing one releases the
    // other.
    lyt.radioSet("categories", {2101, 2102});
    return lyt.text();
}

std::string constructionPanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "8"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("fence", "UIButton", category(3201, "fence", 0))
        .element("paths", "UIButton", category(3202, "paths", 40))
        .element("trees", "UIButton", category(3203, "trees", 80, "7001;7002"))
        .element("region", "UIScrollingRegion", at(3250, 0, 40, 300, 100));
    for (int id : {3261, 3263, 3207, 3284, 3299})
        lyt.element(std::string(1, 't').append(std::to_string(id)), "UIText", at(id, 0, 150));
    // The note has a text of its own, string 3300. The walkway note replaces it while paths are
    // shown, and it has to return when the fences do.
    lyt.element("note", "UIText", at(3296, 0, 170), {{"textid", "3300"}});
    for (int id : {3283, 3281, 3280})
        lyt.element(std::string(1, 'i').append(std::to_string(id)), "UIImage", at(id, 0, 200));
    for (int id : {3258, 3259, 3240})
        lyt.element(std::string(1, 'b').append(std::to_string(id)), "UIButton", at(id, 0, 220));
    lyt.radioSet("categories", {3201, 3202, 3203});
    return lyt.text();
}

// This panel has no category buttons, so its list cannot wait for a press and starts on its
// default category.
std::string hirePanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "10"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("region", "UIScrollingRegion", at(3650, 0, 40, 300, 100));
    for (int id : {3620, 3611, 3613, 3610, 3612})
        lyt.element(std::string(1, 't').append(std::to_string(id)), "UIText", at(id, 0, 150));
    for (int id : {3676, 3677})
        lyt.element(std::string(1, 'b').append(std::to_string(id)), "UIButton", at(id, 0, 180));
    lyt.element("info", "UIButton", join(at(3699, 0, 200), Keys{{"state", "2048"}}));
    return lyt.text();
}

// The building panel has no scrolling region: it gets no list.
std::string buildingPanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "4"}}).element("name", "UIText", at(3058, 0, 0));
    return lyt.text();
}

// Starts a screen with four buy panels and a small catalog in which each item stands for one rule:
// a locked animal, a shelter without a price, the kinds of fence, a tank wall filed under fences,
// and a tree whose 7100 names the string of its era. The helpers then drive a list much as a
// player would: show a category, find the row, choose it.
struct BuyPanels : GameFolder {
    void SetUp() override {
        start({{3297, u"Plain fence"},
               {3298, u"Habitat fence"},
               {3299, u"Show fence"},
               {3300, u"Fences stand on edges"},
               {6203, u"Fences"},
               {7001, u"Trees"},
               {7002, u"Trees of the first pack"},
               {7100, u"Jurassic"}},
              {},
              {{"ui/gamescrn.lyt", hudText({3, 4, 8, 10})},
               {"ui/adopt.lyt", adoptPanel()},
               {"ui/build.lyt", buildingPanel()},
               {"ui/construct.lyt", constructionPanel()},
               {"ui/hire.lyt", hirePanel()}},
              {{"animals/lion.ai", {"animals"}, 1500},
               {"animals/ghost.ai", {"animals"}, 100, 0, 0, false, false},
               {"shelters/cave.ai", {"shelters"}, 0, 0, 4},
               {"shelters/hut.ai", {"shelters"}, 200},
               {"fences/wood.ai", {"fence"}, 30},
               {"fences/show.ai", {"fence"}, 40, 0, 0, true},
               {"fences/hab.ai", {"fence", "habitatfences"}, 50},
               {"tankwall/glass.ai", {"fence"}, 60},
               {"paths/dirt.ai", {"paths"}, 10},
               {"scenery/tree.ai", {"trees"}, 80, 7100},
               {"staff/keeper.ai", {"staff"}, 500}});
    }
    // Looks the row up by file, so the tests do not depend on the order of the list. An unknown
    // file is reported as a failure but does not stop the test, and the -1 returned then means
    // that no row is chosen.
    int rowOf(int panel, const std::string& file) {
        const auto& entries = list(panel).entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].file == file)
                return static_cast<int>(i);
        ADD_FAILURE() << file << " is not listed";
        return -1;
    }
    // The category has to be shown first, because that fills the entries in which the row is
    // looked up.
    void pick(int panel, const std::string& category, const std::string& file) {
        show(panel, category);
        choose(panel, rowOf(panel, file));
    }
    // The region's mark and the list's handler are set off one after the other, so the selected
    // row and the details beside it agree, as they must for the accessors.
    void choose(int panel, int row) {
        list(panel).region->select(row);
        screen->onListSelect(list(panel), row);
    }
};

// Panel 4 is in the screen too, but without a scrolling region it gets no list, so just 3, 8 and
// 10 remain, in the order of the panels.
TEST_F(BuyPanels, ListsAreMadeOnlyForPanelsWithARegion) {
    std::vector<int> made;
    for (const UiGameScreen::ItemList& l : screen->itemLists)
        made.push_back(l.panel);
    EXPECT_EQ(made, (std::vector<int>{3, 8, 10}));
    // The hire list shows its default category at once; the others wait for a category button.
    EXPECT_EQ(list(10).category, "staff");
    EXPECT_EQ(list(3).category, "");
    show(3, "animals");
    ASSERT_EQ(list(3).entries.size(), 1u); // the locked ghost stays out
}

TEST_F(BuyPanels, DetailsFollowTheCategoryAndTheRow) {
    struct Case {
        int panel;
        const char* category;
        const char* item; // null: no row
        std::map<int, std::string> texts;
        std::vector<int> shown, hiddenIds;
    };
    // The cases run in order on one screen, so each also proves that what the previous one left
    // behind is cleared. After the lion, the case without a row expects an empty name and cost.
    // The cave costs 0, which leaves the cost blank, and its 4 appears in 2091, while the hut has
    // no such number and hides 2090 and 2091.
    const Case cases[] = {
        {3,
         "animals",
         "animals/lion.ai",
         {{2043, "Name of animals/lion.ai"}, {2014, "$1500"}},
         {2000, 2001, 2050},
         {2054, 2055, 2082, 2090, 2091}},
        {3, "animals", nullptr, {{2043, ""}, {2014, ""}}, {2000, 2001, 2050}, {2082, 2045, 2047, 2046, 2060, 2070}},
        {3,
         "shelters",
         "shelters/cave.ai",
         {{2014, ""}, {2091, "4"}},
         {2054, 2055, 2090, 2091},
         {2000, 2001, 2050, 2045}},
        {3, "shelters", "shelters/hut.ai", {{2014, "$200"}}, {2054, 2055}, {2090, 2091}},
        {8,
         "fence",
         "fences/wood.ai",
         {{3299, "Plain fence"}, {3296, "Fences stand on edges"}, {3261, "Fences"}},
         {3299, 3296, 3240},
         {3258, 3259, 3284}},
        {8, "fence", "fences/show.ai", {{3299, "Show fence"}}, {3299}, {}},
        {8, "fence", "fences/hab.ai", {{3299, "Habitat fence"}}, {3299}, {}},
        {8, "fence", "tankwall/glass.ai", {}, {3240}, {3299, 3296}}, // a tank wall is no fence of an exhibit
        {8, "fence", nullptr, {}, {3296}, {3299}},
        {8,
         "trees",
         "scenery/tree.ai",
         {{3284, "Jurassic"}, {3261, "Trees"}, {3207, "$80"}},
         {3284},
         {3240, 3258, 3296, 3299}},
        {8, "paths", "paths/dirt.ai", {}, {}, {3258, 3259, 3296, 3240}}, // no walkway hooks: neither turns nor note
        {10,
         "staff",
         "staff/keeper.ai",
         {{3620, "Name of staff/keeper.ai"}, {3611, "$500"}},
         {3610, 3612, 3620, 3699},
         {3676, 3677}},
        {10, "staff", nullptr, {{3611, ""}}, {3699}, {3610, 3612, 3620}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + (c.item ? c.item : "no row"));
        // The hire panel has no category button to press and already shows its staff.
        if (c.panel != 10)
            show(c.panel, c.category);
        // A null item becomes row -1, which clears the selection, so the same two calls cover both
        // choosing a row and having none.
        int row = c.item ? rowOf(c.panel, c.item) : -1;
        list(c.panel).region->select(row);
        screen->onListSelect(list(c.panel), row);
        for (const auto& [id, expected] : c.texts)
            EXPECT_EQ(text(id), expected) << id;
        for (int id : c.shown)
            EXPECT_FALSE(hidden(id)) << id;
        for (int id : c.hiddenIds)
            EXPECT_TRUE(hidden(id)) << id;
    }
    // Without a species system the adopt panel's era is also disabled.
    EXPECT_TRUE(element(2082)->isDisabled());
    EXPECT_TRUE(element(3676)->isDisabled()); // no helicopter team: the hire list's turn buttons are off
}

TEST_F(BuyPanels, TheCaptionOfACategoryWithoutATableEntryFollowsTheFilterChoice) {
    // The trees button carries the help ids 7001 and 7002, and choice 1 takes the second. Fences
    // have a caption in the table instead, so the filter does not change theirs.
    screen->setFilter(8, 1);
    show(8, "trees");
    EXPECT_EQ(text(3261), "Trees of the first pack");
    screen->setFilter(8, 7); // outside the help ids: the first one
    // Another category is shown in between, so that trees is chosen anew and its caption is worked
    // out again for the new filter choice.
    show(8, "fence");
    show(8, "trees");
    EXPECT_EQ(text(3261), "Trees");
}

TEST_F(BuyPanels, TheFenceToolPathsAndDroppingEveryChoice) {
    screen->setPanel(8, true);
    screen->fenceToolHook = [] { return true; };
    pick(8, "fence", "fences/wood.ai");
    EXPECT_EQ(screen->fenceToBuild(), "fences/wood.ai");
    // Cost and facing are filled in by the call. The empty answer matters although a fence is
    // chosen: a fence must not also be placed as an ordinary item.
    int cost = -1, facing = -1;
    EXPECT_EQ(screen->itemToBuy(cost, facing), ""); // fences and paths are asked for apart
    // The button is set beforehand, so that the following check can fail if taking up the fence
    // tool does not release the bulldozer.
    button(1028)->setSelected(true);
    // The tool and a chosen fence type exclude each other. Taking up the tool drops the row and
    // empties the answer, and choosing a row further down releases the tool.
    screen->setFenceTool(true);
    EXPECT_FALSE(screen->bulldozerOn());
    EXPECT_TRUE(screen->fenceToolOn());
    EXPECT_EQ(screen->fenceToBuild(), "");
    EXPECT_EQ(list(8).region->selected, -1);
    choose(8, rowOf(8, "fences/show.ai")); // choosing a fence type releases the tool
    EXPECT_FALSE(screen->fenceToolOn());
    EXPECT_EQ(screen->fenceToBuild(), "fences/show.ai");

    // With the walkway hooks the turn buttons raise and lower the walkway, and the note shows its level.
    std::vector<int> steps;
    screen->onPathHeight = [&](int step) { steps.push_back(step); };
    screen->walkwayAllowed = [](const std::string& item) { return item == "paths/dirt.ai"; };
    // The note is set while fences are still shown, so the screen has to keep it until the paths
    // come up.
    screen->setPathNote("Walkway: +");
    pick(8, "paths", "paths/dirt.ai");
    EXPECT_EQ(screen->pathToBuild(), "paths/dirt.ai");
    EXPECT_EQ(screen->itemToBuy(cost, facing), "");
    EXPECT_FALSE(hidden(3258));
    EXPECT_EQ(text(3296), "Walkway: +");
    // With a walkway item chosen, 3258 reports -1 and 3259 reports 1. The same buttons turn other
    // items, so the list's facing is checked to have stayed at 0.
    button(3258)->onPress();
    button(3259)->onPress();
    EXPECT_EQ(steps, (std::vector<int>{-1, 1}));
    EXPECT_EQ(list(8).facing, 0);
    // While the paths are shown a new note replaces the old one at once, without choosing the row
    // again.
    screen->setPathNote("Walkway: ground");
    EXPECT_EQ(text(3296), "Walkway: ground");
    // Back on the fences the note is the layout's own text again.
    show(8, "fence");
    EXPECT_EQ(text(3296), "Fences stand on edges");

    // The panels are opened and each list is given a choice, and the adopt and hire answers are
    // checked first. Without that, the empty answers after the drop would prove nothing.
    screen->setPanel(3, true);
    screen->setPanel(10, true);
    pick(3, "animals", "animals/lion.ai");
    pick(8, "paths", "paths/dirt.ai");
    choose(10, 0);
    bool female = true;
    EXPECT_EQ(screen->animalToAdopt(female), "animals/lion.ai");
    EXPECT_EQ(screen->staffToHire(), "staff/keeper.ai");
    // One call has to clear the choices of all three lists, not just those of the panel used last.
    screen->dropSelection();
    EXPECT_EQ(screen->itemToBuy(cost, facing), "");
    EXPECT_EQ(screen->pathToBuild(), "");
    EXPECT_EQ(screen->fenceToBuild(), "");
    EXPECT_EQ(screen->animalToAdopt(female), "");
    EXPECT_EQ(screen->staffToHire(), "");
}

TEST_F(BuyPanels, InformationButtonsOpenAndCloseTheTypeWindows) {
    std::vector<std::string> species;
    screen->onSpeciesInfo = [&](const std::string& name) { species.push_back(name); };
    screen->setPanel(3, true);
    pick(3, "animals", "animals/lion.ai");
    // The handler is called directly, without the click that would switch the button, so the state
    // it reads is set by hand. Selected reports the animal, and released reports an empty name,
    // which closes the window.
    button(2050)->setSelected(true);
    button(2050)->onPress();
    // Choosing a row while the button is selected reports the species again, so an open window
    // follows the list. That is the second of the three entries expected below.
    choose(3, 0);
    button(2050)->setSelected(false);
    button(2050)->onPress();
    EXPECT_EQ(species, (std::vector<std::string>{"animals/lion.ai", "animals/lion.ai", ""}));
}

// Every frame the adopt info button follows the species window (closed here: never pressed) and greys while no
// animal is chosen: with shelters shown, and with the choice dropped.
TEST_F(BuyPanels, TheAdoptInfoButtonGreysWithoutAChosenAnimal) {
    screen->setPanel(3, true);
    pick(3, "animals", "animals/lion.ai");
    // The button is marked as selected although no species window was opened, so the next frame
    // has to release it.
    button(2050)->setSelected(true);
    // An empty list of events still runs the work of a frame, which is where the button is brought
    // up to date.
    screen->input(std::vector<Input>{});
    EXPECT_FALSE(button(2050)->isDisabled());
    EXPECT_FALSE(button(2050)->isSelected());
    show(3, "shelters");
    screen->input(std::vector<Input>{});
    EXPECT_TRUE(button(2050)->isDisabled());
    pick(3, "animals", "animals/lion.ai");
    screen->input(std::vector<Input>{});
    EXPECT_FALSE(button(2050)->isDisabled());
    screen->dropSelection();
    screen->input(std::vector<Input>{});
    EXPECT_TRUE(button(2050)->isDisabled());
}

TEST_F(BuyPanels, AccessorsAnswerFromTheListsOfAPanel) {
    show(3, "animals");
    // A file that is not listed returns false and leaves the selection on row 0, so a failed
    // request does not lose the current choice.
    EXPECT_FALSE(screen->selectListEntry(3, "animals/nobody.ai"));
    EXPECT_EQ(list(3).region->selected, 0);
    // This press chooses the female. The choice belongs to the panel and not to the row, so it
    // outlasts the change to shelters below.
    button(2001)->onPress();
    show(3, "shelters");
    // Choosing by file does all that a press on the row does: it moves the selection, fills the
    // details and remembers the file for this category.
    EXPECT_TRUE(screen->selectListEntry(3, "shelters/hut.ai"));
    EXPECT_EQ(screen->listSelection(3), "shelters/hut.ai");
    EXPECT_EQ(text(2014), "$200");
    EXPECT_EQ(list(3).remembered["shelters"], "shelters/hut.ai");
    // A position past the end is held at the region's largest scroll. Panel 4 has no list and
    // simply answers 0.
    EXPECT_EQ(screen->scrollListTo(3, 50), list(3).region->maxScroll());
    EXPECT_EQ(screen->scrollListTo(4, 1), 0);

    // The adopt list shows shelters: no animal to adopt, but the chosen sex is still told.
    screen->setPanel(3, true);
    // Starts as false, so the true expected below can only have been written by the call, which
    // does so even when it returns no animal.
    bool female = false;
    EXPECT_EQ(screen->animalToAdopt(female), "");
    EXPECT_TRUE(female);

    // The hire list answers only while its panel is open.
    choose(10, 0);
    EXPECT_EQ(screen->staffToHire(), "");
    screen->setPanel(10, true);
    EXPECT_EQ(screen->staffToHire(), "staff/keeper.ai");

    // Five turns wrap round to facing 1. Each list keeps its own facing, so the animals stay at 0.
    screen->turnList(list(10), 5);
    EXPECT_EQ(screen->staffFacing(), 1);
    EXPECT_EQ(screen->animalFacing(), 0);
}

// An item belongs to packs through its tags: dinosaur goes with choice 2 and aqua with choice 3.
// One without a pack tag counts for choice 1, and one tagged all passes a pack choice but not
// choice 4, which asks for items from mods. Under choice 0 an item is left out only when its packs
// are locked, so dinosaur with zoo stays listed while 2 is locked.
TEST(ItemListed, TheFilterChoiceAndTheLockedPacksDecide) {
    struct Case {
        int choice;
        std::set<std::string> tags;
        bool fromMod;
        std::set<int> locked;
        bool listed;
    };
    const Case cases[] = {
        {0, {}, false, {}, true},
        {0, {"dinosaur"}, false, {2}, false},
        {0, {"dinosaur", "zoo"}, false, {2}, true},
        {0, {"aqua"}, false, {2}, true},
        {1, {}, false, {}, true},
        {2, {}, false, {}, false},
        {3, {}, false, {}, false},
        {3, {"aqua"}, false, {}, true},
        {1, {"aqua"}, false, {}, false},
        {2, {"all"}, false, {}, true},
        {4, {"all"}, false, {}, false},
        {4, {}, true, {}, true},
    };
    // The decision needs just the filter choice, the locked choices and the item, so the screen
    // can do without resources.
    UiGameScreen screen(nullptr);
    for (const Case& c : cases) {
        ItemCatalog::Item item;
        item.members = c.tags;
        // Real items also carry the tag of their category. Adding it shows that such a tag is not
        // taken for a pack: the cases without other tags still count as untagged.
        item.members.insert("animals");
        item.fromMod = c.fromMod;
        screen.setFilter(3, c.choice);
        screen.lockedFilterChoices = c.locked;
        EXPECT_EQ(screen.itemListed(3, item), c.listed) << "choice " << c.choice << " tags " << c.tags.size();
    }
}

} // namespace

} // namespace kx1
