// The buy lists seen from outside: which catalogue items a panel's content filter lets through, opening a
// panel on a category, pressing a radio button by program, and the walkway note of the construction panel.

#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiListDetails.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

namespace kx1 {

namespace {

void pressInGroup(UiButton* button) {
    if (button->group)
        for (UiButton* other : *button->group)
            if (other)
                other->setSelected(false);
    button->setSelected(true);
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

bool UiGameScreen::itemListed(int panel, const ItemCatalog::Item& item) const {
    const int choice = filterChoice(panel);
    if (choice == 4)
        return item.fromMod;
    if (item.members.count("all"))
        return true;
    static const char* const packs[] = {"zoo", "dinosaur", "aqua"};
    bool tagged = false;
    for (int pack = 1; pack <= 3; ++pack) {
        if (!item.members.count(packs[pack - 1]))
            continue;
        tagged = true;
        if (choice == 0 ? !lockedFilterChoices.count(pack) : choice == pack)
            return true;
    }
    if (tagged)
        return false;
    return choice == 0 || choice == 1;
}

int UiGameScreen::openCategory(int panel, const std::string& category) {
    for (UiButton* button : toggles)
        if (button->target == 3 || button->target == 4 || button->target == 8 || button->target == 10) {
            button->setSelected(button->target == panel);
            setPanel(button->target, button->target == panel);
        }
    // Any other panel opens alone: the other windows close. Panel 0 closes the buy panels only.
    if (panel != 0 && panel != 3 && panel != 4 && panel != 8 && panel != 10) {
        for (Panel& record : panels)
            if (record.window && record.open && record.id != panel)
                setPanel(record.id, false);
        setPanel(panel, true);
    }
    if (!category.empty())
        for (ItemList& list : itemLists) {
            if (list.panel != panel)
                continue;
            for (UiButton* button : list.categoryButtons)
                if (lowered(listkeys::key(button, "stringdata")) == category)
                    pressInGroup(button);
            // The pages the panel's tabs show follow the pressed tab, as they do after a click.
            list.layout->syncToggles();
            fillList(list);
            refreshTerrainPanel();
        }
    return panel;
}

void UiGameScreen::pressRadio(int panel, int buttonId) {
    for (Panel& record : panels)
        if (record.window && record.id == panel && record.layout) {
            if (auto* button = listkeys::find<UiButton>(record.layout, buttonId))
                pressInGroup(button);
            record.layout->syncToggles();
        }
    for (ItemList& list : itemLists)
        if (list.panel == panel)
            fillList(list);
    // The windows that follow their tabs show the pressed one at once, before the next frame: a press on the
    // research funding arrows right after a branch tab acts on that branch.
    refreshHireInfo();
    refreshAdoptInfo();
    refreshTerrainPanel();
    refreshResearch();
    if (panel == 14)
        refreshZooStatus();
}

int UiGameScreen::staffFacing() const {
    for (const ItemList& list : itemLists)
        if (list.panel == 10)
            return list.facing;
    return 0;
}

void UiGameScreen::setPathNote(const std::string& text) {
    if (text == pathNote)
        return;
    pathNote = text;
    for (ItemList& list : itemLists)
        if (list.panel == 8 && list.category == "paths")
            if (auto* note = listkeys::find<UiText>(list.layout, list.previewIds[8]); note && !note->hidden)
                note->setText(text);
}

} // namespace kx1
