// The colour windows of the building window: window 302 shows the building type's colour slots with the
// building's current colours, window 37 a palette of up to 24 colours of the chosen slot, sorted by red, green
// and blue.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiListDetails.h"
#include "objects/PlacedObjects.h"
#include "ui/UiButton.h"
#include "ui/UiElement.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <algorithm>

namespace kx1 {

namespace {

// The palette window has buttons 2401 to 2424, one for each position. A click on the building
// window's colour tab leads to window 302, a slot chosen there swaps it for window 37, and a
// palette choice stores the colour and swaps back. refreshColourWindows drives the display and
// records the building that the click handlers act on.
constexpr int kPaletteSize = 24;

// Returns null when no panel with a window has this id; if several match, the last one wins.
UiLayout* panelLayout(const std::vector<UiGameScreen::Panel>& panels, int id) {
    UiLayout* found = nullptr;
    for (const UiGameScreen::Panel& panel : panels)
        if (panel.window && panel.id == id)
            found = panel.layout;
    return found;
}

// Red sits in the lowest byte and the top byte only decides whether the swatch shows: 0xFF332211
// gives red 0x11, green 0x22, blue 0x33 and a visible swatch, while 0x00332211 hides it.
void setSwatch(UiButton* button, uint32_t colour) {
    button->swatch.r = static_cast<uint8_t>(colour & 0xFF);
    button->swatch.g = static_cast<uint8_t>((colour >> 8) & 0xFF);
    button->swatch.b = static_cast<uint8_t>((colour >> 16) & 0xFF);
    button->swatch.show = (colour >> 24) != 0;
}

// Indexes of the slot's colours sorted stably by red, then green, then blue.
std::vector<int> sortedPalette(const PlacedObjects::ColorSlot& slot) {
    std::vector<int> order(slot.uiColors.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Swaps red and blue so that red weighs most in the comparison, and drops the top byte:
    // 0xFF332211 yields the key 0x112233.
    auto key = [&slot](int i) {
        uint32_t c = slot.uiColors[static_cast<size_t>(i)];
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    };
    // Equal colours keep their order in the definition, so sorting the same slot again gives the
    // same positions. choosePaletteEntry relies on this when it maps a button back to a colour.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

PlacedObjects::Object* findObject(PlacedObjects* placed, int id) {
    if (!placed || id < 0)
        return nullptr;
    for (PlacedObjects::Object& object : placed->objects)
        if (object.id == id)
            return &object;
    return nullptr;
}

} // namespace

// Attaches the click handlers once the panels' layouts exist. Each handler captures its own slot
// or position by value, as the loop variable is gone when the click comes.
void UiGameScreen::setupColours() {
    if (UiLayout* slots = panelLayout(panels, 302))
        for (int i = 0; i < 2; ++i)
            if (auto* button = listkeys::find<UiButton>(slots, 2461 + i))
                button->onPress = [this, i] { chooseColourSlot(i); };
    if (UiLayout* palette = panelLayout(panels, 37))
        for (int k = 0; k < kPaletteSize; ++k)
            if (auto* button = listkeys::find<UiButton>(palette, 2401 + k)) {
                // A palette entry is a plain button: a click chooses, it never stays pressed.
                button->state &= ~UiState::Toggle;
                button->onPress = [this, k] { choosePaletteEntry(k); };
            }
}

void UiGameScreen::refreshColourWindows(UiLayout* buildingWindow, PlacedObjects* placed, int buildingId,
                                        bool commercial) {
    // The click handlers run later and without arguments for the building, so the list and the id
    // are kept for choosePaletteEntry.
    colourObjects = placed;
    colourBuildingId = buildingId;
    UiLayout* slots = panelLayout(panels, 302);
    UiLayout* palette = panelLayout(panels, 37);
    PlacedObjects::Object* building = findObject(placed, buildingId);
    // A null table means the building type has no replaceable colours; the tab is then hidden.
    const PlacedObjects::ColorReplacement* table = building ? placed->colors(building->definitionPath()) : nullptr;

    auto* tab = listkeys::find<UiButton>(buildingWindow, commercial ? 4577 : 4677);
    if (tab) {
        tab->hidden = table == nullptr;
        // A hidden tab must not stay selected, so the selection moves to the form's first tab
        // after the rest of the group is released.
        if (!table && tab->isSelected()) {
            if (auto* other = listkeys::find<UiButton>(buildingWindow, commercial ? 4575 : 4675)) {
                if (other->group)
                    for (UiButton* member : *other->group)
                        if (member)
                            member->setSelected(false);
                other->setSelected(true);
            }
        }
        if (table && tab->isSelected()) {
            // While the palette is open it stands in for the slot window; without this test each
            // refresh would bring window 302 back beside it.
            if (!isPanelOpen(37))
                setPanel(302, true);
            for (int i = 0; i < 2; ++i) {
                bool has = static_cast<size_t>(i) < table->slots.size();
                listkeys::setHidden(slots, 2451 + i, !has);
                listkeys::setHidden(slots, 2461 + i, !has);
                if (!has)
                    continue;
                const PlacedObjects::ColorSlot& slot = table->slots[static_cast<size_t>(i)];
                if (auto* name = listkeys::find<UiText>(slots, 2451 + i); name && resourceManager)
                    name->setText(resourceManager->getString(static_cast<uint32_t>(slot.titleId)));
                int current = placed->color(*building, i);
                // The current colour is an index into the slot's unsorted list. An index out of
                // range leaves the swatch as it was.
                if (auto* button = listkeys::find<UiButton>(slots, 2461 + i);
                    button && current >= 0 && static_cast<size_t>(current) < slot.uiColors.size())
                    setSwatch(button, slot.uiColors[static_cast<size_t>(current)]);
            }
            // The chosen slot is checked against this building's table, since it may have been
            // picked for a building with more slots.
            if (palette && isPanelOpen(37) && colourSlot >= 0 &&
                static_cast<size_t>(colourSlot) < table->slots.size()) {
                const PlacedObjects::ColorSlot& slot = table->slots[static_cast<size_t>(colourSlot)];
                paletteOrder = sortedPalette(slot);
                for (int k = 0; k < kPaletteSize; ++k)
                    if (auto* button = listkeys::find<UiButton>(palette, 2401 + k)) {
                        // Buttons past the end of the slot's colours are hidden; with 10 colours,
                        // positions 0 to 9 show and 10 to 23 do not. Colours beyond the 24th in
                        // sorted order have no button.
                        button->hidden = k >= static_cast<int>(paletteOrder.size());
                        if (!button->hidden)
                            setSwatch(button, slot.uiColors[static_cast<size_t>(paletteOrder[static_cast<size_t>(k)])]);
                    }
            }
            // Leaving here keeps the colour windows open. Every other path, such as a missing tab,
            // no table or another tab selected, falls through and closes both.
            return;
        }
    }
    setPanel(302, false);
    setPanel(37, false);
}

// Only records the slot and swaps the windows; the next refresh finds window 37 open and fills in
// its colours.
void UiGameScreen::chooseColourSlot(int slot) {
    colourSlot = slot;
    setPanel(302, false);
    setPanel(37, true);
}

void UiGameScreen::choosePaletteEntry(int position) {
    // The order is rebuilt for the building shown now: the last refresh may have sorted another one's colours.
    PlacedObjects* placed = colourObjects ? colourObjects : objects;
    if (PlacedObjects::Object* building = findObject(placed, colourBuildingId)) {
        const PlacedObjects::ColorReplacement* table = placed->colors(building->definitionPath());
        if (table && colourSlot >= 0 && static_cast<size_t>(colourSlot) < table->slots.size()) {
            std::vector<int> order = sortedPalette(table->slots[static_cast<size_t>(colourSlot)]);
            // The position is translated back to the index in the definition before it is stored:
            // with the order 2, 0, 1, a click on the first button stores colour 2.
            if (position >= 0 && position < static_cast<int>(order.size()) && position < kPaletteSize)
                placed->setColor(*building, colourSlot, order[static_cast<size_t>(position)]);
        }
    }
    // The palette's buttons are pressed only while the player presses them.
    if (UiLayout* palette = panelLayout(panels, 37))
        for (int k = 0; k < kPaletteSize; ++k)
            if (auto* button = listkeys::find<UiButton>(palette, 2401 + k))
                button->setSelected(false);
    // Returns to the slot window, where the next refresh paints the new colour. This happens even
    // if nothing was stored.
    setPanel(37, false);
    setPanel(302, true);
}

} // namespace kx1
