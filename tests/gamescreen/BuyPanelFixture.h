/*
 * Builds a UiGameScreen over a small game folder written to disk, so that a panel's item lists can
 * be tested with known texts, layouts and items. A test fills namedTexts if it needs them and
 * calls start(), which writes the folder, enters it, loads the resources, swaps the items of the
 * catalogue and makes the screen last. After that show() picks a category and refills a list, and
 * the small readers look elements up by id. The destructor drops the screen and puts the catalogue
 * back. The free functions build the layout texts to pass to start().
 */
#pragma once
// A game folder of the test's own for the game screen's panels: a language library with the texts given, an
// archive with the files given, layouts served by text hooks, and a catalogue of the test's items in place of
// the process-wide one while the fixture lives.

#include "../foundation/ResourceFixtures.h"
#include "LytWriter.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiElement.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace liststest {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

// `a` is taken by value, so the caller's list stays as it is; the keys of `b` follow those of `a`.
inline Keys join(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Keys at(int id, int x, int y, int w = 40, int h = 20) {
    return join(LytWriter::box(x, y, w, h), Keys{{"id", std::to_string(id)}});
}

// A HUD whose toggles open the given panels, with the remove tool 1028.
inline std::string hudText(const std::vector<int>& panels) {
    // Each toggle gets the id 1000 + panel and names the panel as its target: panel 12 gives
    // button 1012. The first stands at x = 0 and each next one 50 further right.
    LytWriter hud;
    hud.layoutInfo({{"id", "1"}});
    int x = 0;
    for (int panel : panels) {
        hud.element("toggle" + std::to_string(panel), "UIButton",
                    join(at(1000 + panel, x, 560),
                         Keys{{"action", "3"}, {"target", std::to_string(panel)}, {"state", "2048"}}));
        x += 50;
    }
    hud.element("bulldozer", "UIButton", join(at(1028, 700, 560), Keys{{"state", "2048"}}));
    return hud.text();
}

// What a test states about one catalogue item. start() derives the rest from `file`: for "a.ai"
// the name is "Name of a.ai" and the icon "icon/a.ai".
struct Item {
    std::string file;
    std::vector<std::string> members;
    int cost = 0;
    int era = 0;
    int capacity = 0;
    bool showFence = false;
    bool unlocked = true;
    bool fromMod = false;
};

// start() must run before the helpers below it, since they go through screen and loaded, which are
// null until then.
struct GameFolder : ::testing::Test {
    // Writes the folder, loads its texts and map, serves the layouts (file name to text) and makes the screen.
    void start(const std::map<uint32_t, std::u16string>& strings,
               const std::vector<std::pair<std::string, std::string>>& files,
               const std::map<std::string, std::string>& layouts, const std::vector<Item>& items) {
        // The folder is complete on disk before anything reads it. A failed ASSERT below leaves
        // only start(), not the test, and screen is then still null.
        std::filesystem::create_directories(game);
        testkit::PeWriter language;
        language.addStrings(strings);
        for (const auto& [name, bytes] : namedTexts)
            language.addText(name, bytes);
        testkit::writeFile(game / "lang0.dll", language.bytes());
        std::vector<std::pair<std::string, std::string>> all = files;
        // An entry of the fixture's own, so that the archive is not empty when a test passes no
        // files.
        all.push_back({"ui/readme.txt", "x"});
        ASSERT_TRUE(testkit::writeZip(game / "ui.kxd", all));
        ASSERT_TRUE(testkit::writeZip(game / "animals.kxd", {{"animals/readme.txt", "x"}}));
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        // The working folder changes before Paths::init(), which takes the game folder from it.
        cwd = std::make_unique<testkit::ScopedCwd>(game);
        ASSERT_TRUE(Paths::init());
        mods = std::make_unique<testkit::SwitchedOnMods>(user / "mods.cfg", game / "mods", std::vector<std::string>{});
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        float progress = 0;
        loaded->resources.loadStrings(&progress, 1);

        ItemCatalog& catalog = *ItemCatalog::instance();
        // The catalogue is shared by the whole process, so its items and overrides are copied
        // before the list is cleared; the destructor needs both copies.
        saved = catalog.items;
        savedOverrides = catalog.overrides;
        catalog.items.clear();
        for (const Item& spec : items) {
            ItemCatalog::Item item;
            item.file = spec.file;
            item.name = "Name of " + spec.file;
            item.members.insert(spec.members.begin(), spec.members.end());
            item.cost = spec.cost;
            item.era = spec.era;
            item.capacity = spec.capacity;
            item.showFence = spec.showFence;
            item.fromMod = spec.fromMod;
            item.icon = "icon/" + spec.file;
            // The size before the push, so items are numbered 0, 1, 2 in the order the test gives
            // them.
            item.order = static_cast<int>(catalog.items.size());
            catalog.items.push_back(item);
        }
        // A second pass, once the list is full: no later push_back can move an item that
        // setUnlocked has been given. The index fits both lists, as they were filled in step.
        for (size_t i = 0; i < items.size(); ++i)
            catalog.setUnlocked(catalog.items[i], items[i].unlocked);

        std::string list;
        LytWriter main;
        int n = 0;
        for (const auto& [file, text] : layouts) {
            // The hook runs after start() has returned, so it holds its own copy of the text
            // instead of a reference to the argument.
            std::string body = text;
            loaded->resources.setTextHook(file, [body](ResourceManager*) { return body; });
            // The HUD's layout is served but not listed as a panel. The others become panel0,
            // panel1 and so on, in the map's order, which is by file name.
            if (file != "ui/gamescrn.lyt")
                main.element("panel" + std::to_string(n++), "UILayout", {{"layout", file}});
        }
        std::string mainText = main.text();
        loaded->resources.setTextHook("ui/main.lyt", [mainText](ResourceManager*) { return mainText; });
        screen = std::make_unique<UiGameScreen>(&loaded->resources);
    }
    ~GameFolder() override {
        // The screen goes first, while the resources it points to and the test's items still
        // exist. If `loaded` is null, start() never saved the catalogue, and writing back the
        // empty copies would wipe it.
        screen.reset();
        if (loaded) {
            ItemCatalog::instance()->items = saved;
            ItemCatalog::instance()->overrides = savedOverrides;
        }
    }

    // Named texts of the language library; set before `start`.
    std::map<std::string, std::string> namedTexts;

    UiGameScreen::ItemList& list(int panel) {
        for (UiGameScreen::ItemList& l : screen->itemLists)
            if (l.panel == panel)
                return l;
        // A reference has to be returned, so after reporting the failure the first list stands in.
        ADD_FAILURE() << "no list of panel " << panel;
        return screen->itemLists.at(0);
    }
    // Presses the category button with that string data and refills.
    void show(int panel, const std::string& category) {
        // Every button is set, not just the match, so the earlier category is switched off. If
        // none matches, the list is refilled with no category selected.
        for (UiButton* button : list(panel).categoryButtons)
            button->setSelected(button->ini->get(button->name(), "stringdata", "") == category);
        screen->fillList(list(panel));
    }
    UiElement* element(int id) { return screen->find(id); }
    std::string text(int id) {
        auto* t = dynamic_cast<UiText*>(element(id));
        return t ? t->text : std::string("<no text>");
    }
    // False for an element that does not exist as well, so a false answer alone does not prove
    // that it is shown.
    bool hidden(int id) { return element(id) && element(id)->hidden; }
    UiButton* button(int id) { return dynamic_cast<UiButton*>(element(id)); }
    std::string resources(const std::string& name) { return loaded->resources.getText(name); }

    // Members are destroyed from the last to the first: the resources go before the working folder
    // is restored, and that happens before the temporary folders are removed.
    testkit::TempDir dir, user;
    std::filesystem::path game = dir / "game";
    std::unique_ptr<testkit::ScopedCwd> cwd;
    std::unique_ptr<testkit::SwitchedOnMods> mods;
    std::unique_ptr<testkit::LoadedResources> loaded;
    std::vector<ItemCatalog::Item> saved;
    std::map<std::string, bool> savedOverrides;
    std::unique_ptr<UiGameScreen> screen;
};

} // namespace liststest

} // namespace kx1
