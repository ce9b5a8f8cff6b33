// The buy and hire lists of the adopt, building, construction and hire panels: one catalogue category at a
// time, chosen by the panel's pressed category button, with a selection that survives refills, and the
// accessors through which the in-world tools learn what the player is placing.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiListDetails.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"

#include <algorithm>
#include <map>
#include <set>

namespace kx1 {

namespace {

// Fills the panels' lists from the item catalogue and keeps the buttons, texts and icons around
// them in step. setupBuyPanels finds the elements and wires the callbacks; fillList copies one
// category into list.entries and gives the region one row per entry, so a row index is also an
// entry index. Selections come back through onListSelect, which remembers the choice and updates
// the texts. chosenAnimal and chosenFemale are shared with the adoption code and must follow the
// animals list. Pointers from selectedItem last only until the next fillList.
struct ListIds {
    int panel;
    // Element ids within the panel's layout. A 0 means the panel has no such element, and
    // elementOf turns it into null.
    int caption, name, cost, duties, male, female, info, rotateLeft, rotateRight, tool;
    const char* defaultCategory;
    // Rows may give fewer than ten ids; the rest are zero, and all ten are copied into the list.
    int preview[10];
};

// One row per panel. The order carries over to itemLists, so it decides which list itemToBuy looks
// at first.
constexpr ListIds kLists[] = {
    {3, 2023, 2043, 2014, 0, 2000, 2001, 2050, 2054, 2055, 0, "", {2045, 2047, 2046, 2060, 2070, 2090, 2091, 2082}},
    {4, 3061, 3058, 3016, 0, 0, 0, 0, 3054, 3055, 0, "", {}},
    {8, 3261, 3263, 3207, 0, 0, 0, 0, 3258, 3259, 3240, "", {3283, 3281, 3280, 0, 0, 0, 0, 3284, 3296, 3299}},
    {10, 0, 3620, 3611, 3613, 0, 0, 3699, 3676, 3677, 0, "staff", {}},
};

// Returns the fixed caption for a panel and category, such as 6205 for toys in panel 3, or -1 when
// there is none and fillList has to ask the button instead.
int captionId(int panel, const std::string& category) {
    static const std::map<std::pair<int, std::string>, int> captions = {
        {{3, "shelters"}, 6207},   {{3, "toys"}, 6205},    {{3, "showtoys"}, 2077},
        {{4, "structures"}, 6080}, {{4, "scenery"}, 6081}, {{8, "fence"}, 6203},
        {{8, "paths"}, 6204},      {{8, "foliage"}, 6201}, {{8, "rocks"}, 6206}};
    auto found = captions.find({panel, category});
    return found == captions.end() ? -1 : found->second;
}

// Categories that itemToBuy may return. Animals, fence and paths are left out because they have
// accessors of their own.
bool placeable(const std::string& category) {
    static const char* const names[] = {"shelters", "toys", "showtoys", "structures", "scenery", "foliage", "rocks"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return category == n; });
}

// Categories whose selection dropSelection clears: the placeable ones plus animals, fence and
// paths.
bool droppable(const std::string& category) {
    return placeable(category) || category == "animals" || category == "fence" || category == "paths";
}

// Reads a key from the ini section named after the element, and gives an empty string when there
// is no element or no ini.
std::string elementKey(const UiElement* element, const char* key) {
    return element && element->ini ? element->ini->get(element->name(), key, "") : std::string();
}

// Gives null for a missing layout, an id of 0, an unknown id or an element of another type, so one
// null test covers them all.
template <class T> T* elementOf(UiLayout* layout, int id) {
    return layout && id ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

// Walks the element tree depth first, noting the scrolling region and the category buttons. If
// there are several regions, the last one found is kept.
void scanListElements(UiElement* element, UiLayout* own, UiGameScreen::ItemList& list, const ItemCatalog& catalog,
                      ResourceManager* resources) {
    if (auto* region = dynamic_cast<UiScrollingRegion*>(element))
        list.region = region;
    if (auto* button = dynamic_cast<UiButton*>(element)) {
        std::string data = elementKey(button, "stringdata");
        // A button counts as a category button only if its stringdata names a category that has
        // items in the catalogue.
        if (!data.empty() && !catalog.sorted(data, false).empty())
            list.categoryButtons.push_back(button);
        if (button->action == 1 && button->target == 152 && resources)
            button->setText(resources->getString(22900));
    }
    for (auto& child : element->children) {
        // Nested layouts are not entered, so their regions and buttons do not end up in this list.
        if (dynamic_cast<UiLayout*>(child.get()) && child.get() != own)
            continue;
        scanListElements(child.get(), own, list, catalog, resources);
    }
}

} // namespace

// Works in two passes: the first collects the lists, the second wires callbacks and fills them. It
// appends to itemLists without clearing it.
void UiGameScreen::setupBuyPanels() {
    ItemCatalog* catalog = ItemCatalog::instance();
    loadInfoImages();
    for (const ListIds& ids : kLists) {
        UiLayout* layout = nullptr;
        for (const Panel& panel : panels)
            if (panel.window && panel.id == ids.panel) {
                layout = panel.layout;
                break;
            }
        if (!layout)
            continue;
        ItemList list;
        list.panel = ids.panel;
        list.layout = layout;
        list.defaultCategory = ids.defaultCategory;
        scanListElements(layout, layout, list, *catalog, resourceManager);
        // A list without a scrolling region is dropped here, which is why later code can use
        // list.region unchecked.
        if (!list.region)
            continue;
        list.captionText = elementOf<UiText>(layout, ids.caption);
        list.nameText = elementOf<UiText>(layout, ids.name);
        list.costText = elementOf<UiText>(layout, ids.cost);
        list.dutiesText = elementOf<UiText>(layout, ids.duties);
        list.maleButton = ids.male;
        list.femaleButton = ids.female;
        list.infoButton = ids.info;
        list.rotateLeftButton = ids.rotateLeft;
        list.rotateRightButton = ids.rotateRight;
        list.toolButton = ids.tool;
        std::copy(std::begin(ids.preview), std::end(ids.preview), list.previewIds);
        itemLists.push_back(list);
    }
    for (size_t i = 0; i < itemLists.size(); ++i) {
        ItemList& list = itemLists[i];
        // The callbacks hold the index rather than a reference, so they look the list up in
        // itemLists each time and do not depend on where it was stored when they were made.
        list.region->onSelect = [this, i](int index) { onListSelect(itemLists[i], index); };
        // An id of 0 finds no button, so panels without this pair are skipped. The flag is worked
        // out per button when the callback is made.
        for (int id : {list.maleButton, list.femaleButton})
            if (auto* button = elementOf<UiButton>(list.layout, id))
                button->onPress = [this, i, female = id == list.femaleButton] { onSexButton(itemLists[i], female); };
        if (auto* left = elementOf<UiButton>(list.layout, list.rotateLeftButton))
            left->onPress = [this, i] { rotateList(itemLists[i], -1); };
        if (auto* right = elementOf<UiButton>(list.layout, list.rotateRightButton))
            right->onPress = [this, i] { rotateList(itemLists[i], 1); };
        if (auto* tool = elementOf<UiButton>(list.layout, list.toolButton)) {
            // As a toggle the button keeps its pressed state, which the callback reads to learn
            // whether the tool was turned on or off.
            tool->state |= UiState::Toggle;
            tool->setSelected(false);
            tool->onPress = [this, tool] { setFenceTool(tool->isSelected()); };
        }
        if (auto* info = elementOf<UiButton>(list.layout, list.infoButton);
            info && (list.panel == 3 || list.panel == 10)) {
            info->setSelected(false);
            info->grayOverSelected = true;
            info->onPress = [this, i, info] { onInfoButton(itemLists[i], info->isSelected()); };
        }
        fillList(list);
    }
}

// Shows the category of the pressed button, or the default if none is pressed. It does nothing
// when that category is already shown, so a forced refill must clear list.category first, as
// refreshBuyLists does.
void UiGameScreen::fillList(ItemList& list) {
    std::string wanted = list.defaultCategory;
    for (UiButton* button : list.categoryButtons)
        if (button->isSelected())
            wanted = elementKey(button, "stringdata");
    if (wanted.empty() || wanted == list.category)
        return;
    list.category = wanted;
    if (list.captionText && resourceManager)
        for (UiButton* button : list.categoryButtons) {
            if (!button->isSelected())
                continue;
            int id = captionId(list.panel, list.category);
            if (id < 0)
                id = listkeys::helpIdAt(button, filterChoice(list.panel));
            // An id of zero or less clears the caption, so the previous category's name does not
            // stay.
            list.captionText->setText(id > 0 ? resourceManager->getString(static_cast<uint32_t>(id)) : std::string());
        }

    // Copies: the catalogue may be rebuilt while the list shows them.
    list.entries.clear();
    // An item is offered once, even when the catalogue reached its file twice.
    std::set<std::string> listed;
    // File names are compared in lower case, so Bench.ai and bench.ai would count as one item and
    // the first in sorted order is kept.
    for (const ItemCatalog::Item* item : ItemCatalog::instance()->sorted(list.category, true))
        if (itemListed(list.panel, *item) && listed.insert(asciiLower(item->file)).second)
            list.entries.push_back(*item);
    std::vector<UiScrollingRegion::Item> rows;
    for (const ItemCatalog::Item& item : list.entries)
        rows.push_back({iconAt(item, list.facing), item.name});
    list.region->setItems(rows);
    // The first entry is the default, or -1 for an empty list. A file remembered for this category
    // wins if it is still listed.
    int selection = list.entries.empty() ? -1 : 0;
    if (auto remembered = list.remembered.find(list.category); remembered != list.remembered.end())
        for (size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].file == remembered->second) {
                selection = static_cast<int>(i);
                break;
            }
    list.region->select(selection);
    showListEntry(list, selection);
    // In the animals category the choice follows the new selection, so it cannot name an animal
    // from the earlier contents.
    if (list.panel == 3 && list.category == "animals")
        chosenAnimal = selection >= 0 ? list.entries[static_cast<size_t>(selection)].file : std::string();
    // These elements are shown only while the list is empty.
    for (int note : {2009, 3009, 3609})
        if (UiElement* element = list.layout->findElement(note))
            element->hidden = !list.entries.empty();
}

// The facing wraps around the number of icons: with two icons, facing 3 uses icon 1. An item
// without a set of icons shows its single icon. The facing must not be negative, which turnList
// ensures.
std::string UiGameScreen::iconAt(const ItemCatalog::Item& item, int facing) {
    if (item.icons.empty())
        return item.icon;
    return item.icons[static_cast<size_t>(facing) % item.icons.size()];
}

// Refills every list while keeping selection, scroll position and chosen animal where possible. If
// the selected file is no longer listed, the selection made by fillList stands.
void UiGameScreen::refreshBuyLists() {
    std::string chosen = chosenAnimal;
    for (ItemList& list : itemLists) {
        std::string saved;
        // The file name is copied because fillList clears the entries that the item pointer refers
        // to. Selections in closed panels are not saved here.
        if (const ItemCatalog::Item* item = selectedItem(list); item && isPanelOpen(list.panel))
            saved = item->file;
        int scroll = list.region->scrollPosition();
        list.category.clear();
        fillList(list);
        for (size_t i = 0; i < list.entries.size(); ++i)
            if (!saved.empty() && list.entries[i].file == saved) {
                list.region->select(static_cast<int>(i));
                showListEntry(list, static_cast<int>(i));
            }
        list.region->setScrollPosition(scroll);
    }
    bool shown = false;
    for (const ItemList& list : itemLists)
        if (list.panel == 3 && list.category == "animals")
            for (const ItemCatalog::Item& item : list.entries)
                shown = shown || item.file == chosen;
    // fillList may have changed chosenAnimal, so the earlier value is put back if it is still
    // listed. An empty one is put back too, so a refresh does not choose an animal when none was
    // chosen.
    if (chosen.empty() || shown)
        chosenAnimal = chosen;
}

const ItemCatalog::Item* UiGameScreen::selectedItem(const ItemList& list) const {
    if (!list.region)
        return nullptr;
    int index = list.region->selected;
    return index >= 0 && index < static_cast<int>(list.entries.size()) ? &list.entries[static_cast<size_t>(index)]
                                                                       : nullptr;
}

// Updates the texts and the preview without moving the region's selection. An index outside the
// entries clears them, and a cost of 0 is shown as blank.
void UiGameScreen::showListEntry(ItemList& list, int index) {
    const ItemCatalog::Item* item = index >= 0 && index < static_cast<int>(list.entries.size())
                                        ? &list.entries[static_cast<size_t>(index)]
                                        : nullptr;
    if (list.nameText)
        list.nameText->setText(item ? item->name : std::string());
    if (list.costText)
        list.costText->setText(item && item->cost != 0 ? plainDollarText(item->cost) : std::string());
    if (list.dutiesText)
        list.dutiesText->setText(item && item->dutiesTextId > 0 && resourceManager
                                     ? resourceManager->getString(static_cast<uint32_t>(item->dutiesTextId))
                                     : std::string());
    showSelection(list, item);
}

// Receives row selections from the region. An index outside the entries leaves the remembered file
// alone, but in panel 3 it still clears the chosen animal.
void UiGameScreen::onListSelect(ItemList& list, int index) {
    bool valid = index >= 0 && index < static_cast<int>(list.entries.size());
    if (valid)
        list.remembered[list.category] = list.entries[static_cast<size_t>(index)].file;
    if (list.panel == 3) {
        chosenAnimal.clear();
        if (list.category == "animals" && valid) {
            chosenAnimal = list.entries[static_cast<size_t>(index)].file;
            // The two buttons are set again from chosenFemale, so the sex picked earlier carries
            // over to the next animal.
            if (auto* male = elementOf<UiButton>(list.layout, list.maleButton))
                male->setSelected(!chosenFemale);
            if (auto* female = elementOf<UiButton>(list.layout, list.femaleButton))
                female->setSelected(chosenFemale);
        }
    }
    auto* info = elementOf<UiButton>(list.layout, list.infoButton);
    // While the info button is pressed, selecting another row switches the information to that
    // entry at once.
    bool infoOn = info && info->isSelected() && valid;
    if (list.panel == 10 && infoOn && staff && onStaffTypeInfo)
        if (int type = staff->typeIndex(list.entries[static_cast<size_t>(index)].file); type >= 0)
            onStaffTypeInfo(staff->types[static_cast<size_t>(type)].path);
    if (list.panel == 3 && list.category == "animals" && infoOn && onSpeciesInfo)
        onSpeciesInfo(list.entries[static_cast<size_t>(index)].file);
    // Picking an item turns the panel's tool off. A cleared selection does not, since setFenceTool
    // clears it itself when turning the tool on.
    if (list.panel == 8 && index >= 0)
        if (auto* tool = elementOf<UiButton>(list.layout, list.toolButton))
            tool->setSelected(false);
    showListEntry(list, index);
}

// Makes the two buttons exclude each other. The stored choice changes only when an animal is
// selected.
void UiGameScreen::onSexButton(ItemList& list, bool female) {
    if (const ItemCatalog::Item* item = selectedItem(list); item && list.category == "animals") {
        chosenAnimal = item->file;
        chosenFemale = female;
    }
    if (auto* male = elementOf<UiButton>(list.layout, list.maleButton))
        male->setSelected(!female);
    if (auto* femaleButton = elementOf<UiButton>(list.layout, list.femaleButton))
        femaleButton->setSelected(female);
}

// For paths the rotate buttons pass their step to onPathHeight, if it is set, and the icons stay
// as they are.
void UiGameScreen::rotateList(ItemList& list, int direction) {
    if (list.category == "paths" && onPathHeight) {
        onPathHeight(direction);
        return;
    }
    turnList(list, direction);
}

void UiGameScreen::turnList(ItemList& list, int direction) {
    // Adding 4 before the second remainder keeps the facing within 0 to 3: from 0 with direction
    // -1, the first remainder is -1, then 3.
    list.facing = ((list.facing + direction) % 4 + 4) % 4;
    // Only the icons are replaced, so selection and scroll position need no restoring.
    for (size_t i = 0; i < list.entries.size(); ++i)
        list.region->setItemIcon(static_cast<int>(i), iconAt(list.entries[i], list.facing));
}

// Takes the first open panel whose category is placeable and has a selection. An empty result
// comes with cost and facing set to 0, so callers never read stale values.
std::string UiGameScreen::itemToBuy(int& cost, int& facing) const {
    for (const ItemList& list : itemLists) {
        if (!isPanelOpen(list.panel) || !placeable(list.category))
            continue;
        if (const ItemCatalog::Item* item = selectedItem(list)) {
            cost = item->cost;
            facing = list.facing;
            return item->file;
        }
    }
    cost = 0;
    facing = 0;
    return {};
}

// Fence and paths share panel 8, so the category must match as well; otherwise a selected path
// could be returned as a fence.
std::string UiGameScreen::panelEightChoice(const char* category) const {
    if (!isPanelOpen(8))
        return {};
    for (const ItemList& list : itemLists)
        if (list.panel == 8 && list.category == category)
            if (const ItemCatalog::Item* item = selectedItem(list))
                return item->file;
    return {};
}

std::string UiGameScreen::pathToBuild() const {
    return panelEightChoice("paths");
}

std::string UiGameScreen::fenceToBuild() const {
    return panelEightChoice("fence");
}

// The tool counts as on only while the fence category is shown, even though its button may be
// pressed in another category.
bool UiGameScreen::fenceToolOn() const {
    if (!isPanelOpen(8))
        return false;
    for (const ItemList& list : itemLists)
        if (list.panel == 8 && list.category == "fence" && list.toolButton)
            if (auto* tool = elementOf<UiButton>(list.layout, list.toolButton))
                return tool->isSelected() && !tool->isDisabled();
    return false;
}

// Turning the tool on first switches the bulldozer off, then clears the fence selection, because
// tool and item exclude each other. The button is set once more at the end, so it stays pressed
// after the selection has been cleared.
void UiGameScreen::setFenceTool(bool on) {
    if (on)
        bulldozerOff();
    for (ItemList& list : itemLists) {
        auto* tool = elementOf<UiButton>(list.layout, list.toolButton);
        if (list.panel != 8 || !tool)
            continue;
        tool->setSelected(on);
        if (on && list.category == "fence") {
            list.region->select(-1);
            showListEntry(list, -1);
            tool->setSelected(true);
        }
    }
}

// Turns the item that itemToBuy reports. Paths are never reported there, so this goes straight to
// turnList and does not change the path height.
void UiGameScreen::rotateSelection(int direction) {
    int cost = 0, facing = 0;
    std::string name = itemToBuy(cost, facing);
    if (name.empty())
        return;
    for (ItemList& list : itemLists)
        if (const ItemCatalog::Item* item = selectedItem(list); item && isPanelOpen(list.panel) && item->file == name) {
            turnList(list, direction);
            return;
        }
}

// Clears what would be placed, adopted or hired, along with the panel 8 tool. The remembered files
// stay, so a later refill can select the same items again.
void UiGameScreen::dropSelection() {
    chosenAnimal.clear();
    for (ItemList& list : itemLists) {
        if (list.panel == 8)
            if (auto* tool = elementOf<UiButton>(list.layout, list.toolButton))
                tool->setSelected(false);
        if ((list.panel == 10 || droppable(list.category)) && list.region->selected >= 0) {
            list.region->select(-1);
            showListEntry(list, -1);
        }
    }
}

std::string UiGameScreen::staffToHire() const {
    if (!isPanelOpen(10))
        return {};
    for (const ItemList& list : itemLists)
        if (list.panel == 10)
            if (const ItemCatalog::Item* item = selectedItem(list))
                return item->file;
    return {};
}

// Releasing the button sends an empty string to the callback. Pressing it with nothing selected
// calls nothing, so the two cases remain distinct.
void UiGameScreen::onInfoButton(ItemList& list, bool pressed) {
    if (list.panel == 3 && onSpeciesInfo) {
        // animalToAdopt needs a variable for the sex, but only the species is used here.
        bool female = false;
        std::string species = pressed ? animalToAdopt(female) : std::string();
        if (!pressed || !species.empty())
            onSpeciesInfo(species);
    }
    if (list.panel == 10 && onStaffTypeInfo) {
        if (!pressed) {
            onStaffTypeInfo({});
        } else if (staff) {
            if (int type = staff->typeIndex(staffToHire()); type >= 0)
                onStaffTypeInfo(staff->types[static_cast<size_t>(type)].path);
        }
    }
}

} // namespace kx1
