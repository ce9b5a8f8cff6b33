// The buy lists: the pressed category button chooses what a list shows, the choice per category survives
// refills, turning changes the icons, and the accessors answer what the player is placing.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Drives the buy lists of a real game screen from a small catalog and hand-written layouts. The
// fixture swaps in five items, serves the HUD, the layout list and the adopt window, and only then
// builds the screen from them. Tests press a category through show(), which refills the list, then
// read the entries, the texts and the answers of animalToAdopt() and itemToBuy(). The catalog is
// one shared instance, so its items are put back when a test ends.
LytWriter::Keys listCategory(int id, const char* data, int x) {
    LytWriter::Keys keys = LytWriter::box(x, 0, 30, 20);
    keys.insert(keys.end(), {{"id", std::to_string(id)}, {"stringdata", data}, {"state", "2048"}});
    return keys;
}

struct BuyLists : ::testing::Test {
    BuyLists() {
        ItemCatalog& catalog = *ItemCatalog::instance();
        saved = catalog.items;
        catalog.items.clear();
        auto add = [&](const char* name, const char* member, int cost, bool unlocked,
                       std::vector<std::string> icons = {}) {
            ItemCatalog::Item item;
            item.file = std::string("objects/") + name + ".ai";
            item.name = name;
            item.members = {member};
            item.cost = cost;
            item.icon = std::string("icon/") + name;
            item.icons = std::move(icons);
            // The order is the catalog size before the push, so lion gets 0, zebra 1 and stage 4.
            item.order = static_cast<int>(catalog.items.size());
            catalog.items.push_back(item);
        };
        add("lion", "animals", 700, true, {"lion/n", "lion/e"});
        add("zebra", "animals", 900, true);
        add("ball", "toys", 30, true);
        add("kite", "toys", 20, false);
        add("stage", "showtoys", 500, false);
        // Locking kite and stage leaves one toy to list and no showtoys at all.
        for (const ItemCatalog::Item& item : catalog.items)
            catalog.setUnlocked(item, item.name != "kite" && item.name != "stage");

        LytWriter hud;
        // The button's target 3 matches the id of the adopt layout below, which is how that window
        // becomes panel 3.
        hud.layoutInfo({{"id", "1"}})
            .element("adopt", "UIButton", LytWriter::box(0, 560, 40, 20),
                     {{"id", "1003"}, {"action", "3"}, {"target", "3"}, {"state", "2048"}});
        LytWriter adopt;
        // Three categories have items in the catalog. No item is a member of rockets, so button
        // 2104 checks that such a category is left out.
        adopt.layoutInfo({{"id", "3"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
            .element("animals", "UIButton", listCategory(2101, "animals", 0))
            .element("toys", "UIButton", listCategory(2102, "toys", 40))
            .element("show", "UIButton", listCategory(2103, "showtoys", 80))
            .element("nothing", "UIButton", listCategory(2104, "rockets", 120))
            .element("region", "UIScrollingRegion", LytWriter::box(0, 40, 300, 150), {{"id", "2040"}})
            .element("name", "UIText", LytWriter::box(0, 200, 150, 20), {{"id", "2043"}})
            .element("cost", "UIText", LytWriter::box(160, 200, 100, 20), {{"id", "2014"}})
            .element("note", "UIText", LytWriter::box(0, 230, 150, 20), {{"id", "2009"}})
            .radioSet("categories", {2101, 2102, 2103});
        LytWriter list;
        list.element("a", "UILayout", {{"layout", "ui/adopt.lyt"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
        serve("ui/adopt.lyt", adopt.text());
        // Built last, because the layouts must already be served when the constructor loads them.
        screen = std::make_unique<UiGameScreen>(&ui.resources);
    }
    ~BuyLists() override { ItemCatalog::instance()->items = saved; }
    void serve(const std::string& name, const std::string& text) {
        // The hook keeps its own copy of the text, since the writers it came from are locals of
        // the constructor.
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    // Presses exactly the button whose stringdata equals data and releases the others, then
    // refills directly without a mouse click.
    void show(const char* data) {
        for (UiButton* button : list().categoryButtons)
            button->setSelected(button->ini->get(button->name(), "stringdata", "") == data);
        screen->fillList(list());
    }
    UiGameScreen::ItemList& list() { return screen->itemLists.at(0); }
    // The id must belong to a UiText, because the result of the cast is used directly.
    std::string text(int id) { return dynamic_cast<UiText*>(screen->find(id))->text; }

    // Declared before the screen, so it is destroyed after it; the screen is built on a pointer to
    // these resources.
    Ui ui{800, 600};
    std::vector<ItemCatalog::Item> saved;
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(BuyLists, TheCategoryButtonChoosesAndTheChoiceIsRemembered) {
    ASSERT_EQ(screen->itemLists.size(), 1u);
    EXPECT_EQ(list().panel, 3);
    EXPECT_EQ(list().categoryButtons.size(), 3u); // no item is a rocket
    EXPECT_EQ(list().category, "");               // nothing pressed: the adopt list waits

    show("animals");
    ASSERT_EQ(list().entries.size(), 2u);
    // With no earlier choice in this category the first entry is selected.
    EXPECT_EQ(list().region->selected, 0);
    EXPECT_EQ(text(2043), "lion");
    EXPECT_EQ(text(2014), "$700");
    EXPECT_TRUE(screen->find(2009)->hidden);
    // The choice is adopted by a map click only while its window is open.
    EXPECT_EQ(screen->animalToAdopt(), "");
    screen->setPanel(3, true);
    EXPECT_EQ(screen->animalToAdopt(), "objects/lion.ai");
    // Picks zebra, the second entry, and stores it as the choice for animals.
    screen->onListSelect(list(), 1);
    EXPECT_EQ(screen->animalToAdopt(), "objects/zebra.ai");

    // Locked items stay out; animals are no item to place, toys are while the panel is open.
    show("toys");
    ASSERT_EQ(list().entries.size(), 1u);
    // The -1 start values cannot be mistaken for the ball's cost of 30.
    int cost = -1, facing = -1;
    EXPECT_EQ(screen->itemToBuy(cost, facing), "objects/ball.ai");
    EXPECT_EQ(cost, 30);
    // The animal choice outlives the switch to toys, so both accessors can answer from different
    // categories.
    EXPECT_EQ(screen->animalToAdopt(), "objects/zebra.ai");
    show("animals");
    EXPECT_EQ(list().region->selected, 1); // the remembered zebra
    EXPECT_EQ(screen->itemToBuy(cost, facing), "");

    // A refresh keeps the selection of an open panel.
    screen->refreshBuyLists();
    EXPECT_EQ(list().region->selected, 1);
    EXPECT_EQ(screen->animalToAdopt(), "objects/zebra.ai");

    // A category with nothing unlocked shows the note and leaves no choice.
    show("showtoys");
    EXPECT_TRUE(list().entries.empty());
    EXPECT_EQ(list().region->selected, -1);
    EXPECT_FALSE(screen->find(2009)->hidden);
    EXPECT_EQ(text(2043), "");
}

TEST_F(BuyLists, TurningAndDroppingTheChoice) {
    show("animals");
    // Facings run from 0 to 3, so one step back from 0 wraps to 3. Lion has two icons and 3 modulo
    // 2 picks index 1; zebra has none of its own and keeps its plain icon.
    screen->turnList(list(), -1);
    EXPECT_EQ(list().facing, 3);
    EXPECT_EQ(list().region->items.at(0).icon, "lion/e"); // icon 3 of 2
    EXPECT_EQ(list().region->items.at(1).icon, "icon/zebra");
    screen->turnList(list(), 1);
    EXPECT_EQ(list().facing, 0);

    screen->setPanel(3, true);
    show("toys");
    int cost = 0, facing = 0;
    EXPECT_EQ(screen->itemToBuy(cost, facing), "objects/ball.ai");
    // Turns the selection from facing 0 to 1, which the next itemToBuy() hands back.
    screen->rotateSelection(1);
    screen->itemToBuy(cost, facing);
    EXPECT_EQ(facing, 1);
    // Drops the toy and the animal choice together and empties the name text, although the panel
    // stays open.
    screen->dropSelection();
    EXPECT_EQ(screen->itemToBuy(cost, facing), "");
    EXPECT_EQ(screen->animalToAdopt(), "");
    EXPECT_EQ(text(2043), "");
}

} // namespace

} // namespace kx1
