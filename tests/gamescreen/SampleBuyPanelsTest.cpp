// The buy lists over the sample game folder: the adopt, building and construction windows list the sample's
// animals, buildings, scenery, fences and paths with their prices and icons; a picture of the construction
// window is saved.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

namespace {

TEST(SampleBuyPanels, ListTheSampleItemsWithPricesAndIcons) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    rendertest::Canvas canvas(800, 600);
    UiGameScreen screen(&sample.resources);
    struct UnlockLevel {
        int saved = ItemCatalog::instance()->unlockLevel;
        ~UnlockLevel() { ItemCatalog::instance()->unlockLevel = saved; }
    } level;
    ItemCatalog::instance()->unlockLevel = 1000;
    screen.refreshBuyLists();

    auto list = [&](int panel) -> UiGameScreen::ItemList* {
        for (UiGameScreen::ItemList& l : screen.itemLists)
            if (l.panel == panel)
                return &l;
        return nullptr;
    };
    struct Case {
        int panel;
        const char* category;
        int nameId, costId;
    };
    for (const Case& c : {Case{3, "animals", 2043, 2014}, Case{4, "structures", 3058, 3016},
                          Case{4, "scenery", 3058, 3016}, Case{8, "fence", 3263, 3207}, Case{8, "paths", 3263, 3207}}) {
        SCOPED_TRACE(c.category);
        UiGameScreen::ItemList* l = list(c.panel);
        ASSERT_NE(l, nullptr);
        for (UiButton* button : l->categoryButtons)
            button->setSelected(button->ini->get(button->name(), "stringdata", "") == c.category);
        screen.fillList(*l);
        ASSERT_FALSE(l->entries.empty());
        ASSERT_EQ(l->region->items.size(), l->entries.size());
        for (size_t i = 0; i < l->entries.size(); ++i) {
            const ItemCatalog::Item& item = l->entries[i];
            EXPECT_EQ(l->region->items[i].icon, item.icons.empty() ? item.icon : item.icons.front()) << item.file;
        }
        const ItemCatalog::Item& first = l->entries.front();
        EXPECT_EQ(dynamic_cast<UiText*>(screen.find(c.nameId))->text, first.name);
        std::string price = dynamic_cast<UiText*>(screen.find(c.costId))->text;
        EXPECT_EQ(price, first.cost ? std::string(1, '$').append(std::to_string(first.cost)) : std::string());
    }

    // Every fence on offer says what it is for: the sample's fences and tank walls keep animals in. The water
    // filter, offered with them, is no fence and says nothing of the kind.
    UiGameScreen::ItemList* fences = list(8);
    for (UiButton* button : fences->categoryButtons)
        button->setSelected(button->stringData() == "fence");
    screen.fillList(*fences);
    ASSERT_EQ(fences->category, "fence");
    for (int i = 0; i < static_cast<int>(fences->entries.size()); ++i) {
        screen.onListSelect(*fences, i);
        auto* kind = dynamic_cast<UiText*>(screen.find(3299));
        ASSERT_NE(kind, nullptr);
        const std::string& file = fences->entries[size_t(i)].file;
        if (!file.starts_with("fences/")) {
            EXPECT_TRUE(kind->hidden) << file;
            continue;
        }
        EXPECT_FALSE(kind->hidden) << file;
        EXPECT_EQ(kind->text, "An exhibit fence: animals stay in.") << file;
    }

    for (UiButton* button : screen.toggles)
        button->setSelected(button->target == 8);
    screen.setPanel(8, true);
    screen.draw(canvas.renderer);
    std::filesystem::path folder = KX1_TEST_ARTIFACTS;
    std::filesystem::create_directories(folder);
    EXPECT_EQ(IMG_SavePNG(canvas.surface, (folder / "sample-construction-list.png").string().c_str()), 0)
        << SDL_GetError();
}

// The adopt lists tell the sample's species apart: every species they may offer with a picture, locked or not, has
// a picture of its own, and the picture is in the game data. (The sea performers and the show checks' species
// have no picture.)
TEST(SampleBuyPanels, EachSpeciesHasAPictureOfItsOwn) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    const std::vector<const ItemCatalog::Item*> species = ItemCatalog::instance()->sorted("animals", false);
    ASSERT_GT(species.size(), 100u);
    std::map<std::string, std::string> speciesOf;
    for (const ItemCatalog::Item* item : species) {
        const std::string& icon = item->icons.empty() ? item->icon : item->icons.front();
        if (icon.empty())
            continue;
        EXPECT_TRUE(sample.resources.exists(icon + ".ani")) << item->file << ": " << icon;
        auto [first, fresh] = speciesOf.emplace(icon, item->file);
        EXPECT_TRUE(fresh) << item->file << " and " << first->second << " share " << icon;
    }
}

// The construction window's Terrain and Height tabs share the category tabs' group: either shows the terrain
// page over the list (Move Gate too stays hidden), and the brush paints only under Terrain. Opening the window
// on a category by program hides the page again, as clicking the category's tab does.
TEST(SampleBuyPanels, TheTerrainTabsTakeTheConstructionWindowAndGiveItBack) {
    animaltest::LoadedSampleGame sample;
    ASSERT_TRUE(sample.ok) << sample.error;
    rendertest::Canvas canvas(800, 600);
    UiGameScreen screen(&sample.resources);
    screen.openCategory(8, "fence");
    UiElement* page = screen.find(7);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hidden);
    for (int tab : {3362, 3361}) {
        SCOPED_TRACE(tab);
        screen.pressRadio(8, tab);
        screen.draw(canvas.renderer);
        EXPECT_FALSE(page->hidden);
        EXPECT_TRUE(screen.find(3204)->hidden); // the list
        EXPECT_TRUE(screen.find(3208)->hidden); // its well
        EXPECT_TRUE(screen.find(3240)->hidden); // Move Gate
        const UiGameScreen::TerrainTool tool = screen.terrainTool();
        EXPECT_TRUE(tool.active);
        EXPECT_EQ(tool.raising, tab == 3361);
    }
    screen.openCategory(8, "foliage");
    screen.draw(canvas.renderer);
    EXPECT_TRUE(page->hidden);
    EXPECT_FALSE(screen.find(3204)->hidden);
    EXPECT_FALSE(screen.find(3208)->hidden);
    EXPECT_FALSE(screen.terrainTool().active);
}

} // namespace

} // namespace kx1
