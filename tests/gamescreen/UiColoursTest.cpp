// The colour windows of the building window: the slots of the building's type with its current colours, the
// palette sorted by red, green and blue, and the choices that change the building.

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "objects/PlacedObjects.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

// Gives every element the same 20 by 20 box, so the layouts below differ only in place, id and the
// extra keys.
Keys colourAt(int id, int x, int y, const Keys& more = {}) {
    Keys keys = LytWriter::box(x, y, 20, 20);
    keys.push_back({"id", std::to_string(id)});
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

uint32_t rgb(int r, int g, int b) {
    return packColour(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// Builds the building window, the slot window and the palette from layouts in memory, with three
// buildings: 7 has one slot of 30 colours, 8 has none, and 9 has two slots of 5. The tests call
// the refresh themselves in place of the frame that would do so.
struct ColourWindows : ::testing::Test {
    ColourWindows() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        LytWriter building;
        building.layoutInfo({{"id", "21"}})
            .element("colours", "UIButton", colourAt(4577, 0, 0, {{"state", "2048"}}))
            .element("info", "UIButton", colourAt(4575, 30, 0, {{"state", "2048"}}))
            .radioSet("tabs", {4575, 4577});
        LytWriter slots;
        slots.layoutInfo({{"id", "302"}});
        for (int i = 0; i < 2; ++i)
            slots.element("name" + std::to_string(i), "UIText", colourAt(2451 + i, 0, 30 * i))
                .element("slot" + std::to_string(i), "UIButton", colourAt(2461 + i, 40, 30 * i));
        LytWriter palette;
        palette.layoutInfo({{"id", "37"}});
        // The palette has 24 buttons, fewer than the 30 colours of the first building, so the last
        // six in sorted order find no place. They are laid out with the same state as the tabs,
        // which the screen has to undo.
        for (int k = 0; k < 24; ++k)
            palette.element("p" + std::to_string(k), "UIButton",
                            colourAt(2401 + k, 20 * (k % 8), 20 * (k / 8), {{"state", "2048"}}));
        LytWriter list;
        list.element("b", "UILayout", {{"layout", "ui/bldg.lyt"}})
            .element("s", "UILayout", {{"layout", "ui/slots.lyt"}})
            .element("p", "UILayout", {{"layout", "ui/palette.lyt"}});
        serve("ui/gamescrn.lyt", hud.text());
        serve("ui/main.lyt", list.text());
        serve("ui/bldg.lyt", building.text());
        serve("ui/slots.lyt", slots.text());
        serve("ui/palette.lyt", palette.text());
        // The screen is made only after every layout is served, because it reads them while it is
        // built.
        screen = std::make_unique<UiGameScreen>(&ui.resources);
        screen->setObjects(&placed);

        auto add = [&](int id, const std::string& type) {
            PlacedObjects::Object object;
            object.id = id;
            object.subtype = "stalls";
            object.typeName = type;
            placed.objects.push_back(object);
        };
        add(7, "kiosk");
        add(8, "plain");
        add(9, "bench");
        auto* one = new PlacedObjects::ColorReplacement;
        PlacedObjects::ColorSlot slot;
        // 30 colours in falling red; two of them equal at the end.
        for (int i = 0; i < 30; ++i) {
            // Palettes and colours run in parallel, so one index names both. That index in table
            // order, not the place in the palette, is what a building stores as its choice.
            slot.palettes.push_back("pal" + std::to_string(i));
            slot.uiColors.push_back(rgb(200 - 5 * i, 10, i == 29 ? 5 : 20));
        }
        // Colours 28 and 29 are made equal, with a red of 50, below the 65 of colour 27. They
        // therefore sort to the front, and their order shows whether equal colours keep their
        // places.
        slot.uiColors[28] = rgb(50, 10, 20);
        slot.uiColors[29] = rgb(50, 10, 20);
        one->slots.push_back(slot);
        placed.colorTables[placed.objects[0].definitionPath()] = one;
        // A null entry stands for a type that was looked up and has no colours to choose.
        placed.colorTables[placed.objects[1].definitionPath()] = nullptr;
        auto* few = new PlacedObjects::ColorReplacement;
        PlacedObjects::ColorSlot small;
        for (int i = 0; i < 5; ++i) {
            small.palettes.push_back("p" + std::to_string(i));
            small.uiColors.push_back(rgb(10 * (5 - i), 0, 0));
        }
        few->slots.push_back(small);
        few->slots.push_back(small);
        placed.colorTables[placed.objects[2].definitionPath()] = few;
    }
    // The screen points to the resources and the placed objects, so it is released before them.
    ~ColourWindows() override { screen.reset(); }
    // The hook keeps its own copy of the text, because the writers that made it are gone once the
    // constructor ends.
    void serve(const std::string& name, const std::string& text) {
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    UiLayout* buildingWindow() {
        for (const UiGameScreen::Panel& panel : screen->panels)
            if (panel.id == 21)
                return panel.layout;
        return nullptr;
    }
    void refresh(int id) { screen->refreshColourWindows(buildingWindow(), &placed, id, true); }
    UiButton* button(int id) { return dynamic_cast<UiButton*>(screen->find(id)); }

    uitest::Ui ui{800, 600};
    PlacedObjects placed;
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(ColourWindows, SlotsAndTheSortedPalette) {
    // The colour windows open only while the colours tab is the selected one, so the tabs are set
    // by hand before the refresh.
    button(4577)->setSelected(true);
    button(4575)->setSelected(false);
    refresh(7);
    EXPECT_TRUE(screen->isPanelOpen(302));
    EXPECT_TRUE(screen->find(2452)->hidden); // one slot only
    EXPECT_TRUE(screen->find(2462)->hidden);
    EXPECT_FALSE(screen->find(2461)->hidden);
    EXPECT_EQ(button(2461)->swatch.r, 200); // the default colour 0
    EXPECT_TRUE(button(2461)->swatch.show);

    // A press on a slot swaps the slot window for the palette, which takes its place.
    button(2461)->onPress();
    EXPECT_TRUE(screen->isPanelOpen(37));
    EXPECT_FALSE(screen->isPanelOpen(302));
    refresh(7);
    EXPECT_FALSE(screen->isPanelOpen(302)); // the palette stays in its place
    ASSERT_EQ(screen->paletteOrder.size(), 30u);
    // Ascending red: the equal pair keeps its table order at the front.
    EXPECT_EQ(screen->paletteOrder[0], 28);
    EXPECT_EQ(screen->paletteOrder[1], 29);
    EXPECT_EQ(screen->paletteOrder[2], 27);
    for (int k = 0; k < 24; ++k) {
        EXPECT_FALSE(screen->find(2401 + k)->hidden) << k;
        EXPECT_EQ(button(2401 + k)->state & UiState::Toggle, 0) << k; // a palette entry never stays pressed
    }
    EXPECT_NE(button(4577)->state & UiState::Toggle, 0); // other buttons keep theirs
    // Button 2403 is the third entry, so it shows colour 27 with a red of 200 - 5 * 27 = 65.
    // Pressing it has to store 27, not its place 2, and brings the slot window back.
    EXPECT_EQ(button(2403)->swatch.r, 65);

    button(2403)->onPress();
    EXPECT_EQ(placed.objects[0].colorChoices.at(0), 27);
    EXPECT_TRUE(screen->isPanelOpen(302));
    EXPECT_FALSE(screen->isPanelOpen(37));
}

TEST_F(ColourWindows, ThePaletteFollowsTheBuildingShownNow) {
    button(4577)->setSelected(true);
    refresh(9);
    // The second slot of building 9 has five colours, which fill 2401 to 2405. The other buttons
    // have to be hidden.
    screen->chooseColourSlot(1);
    refresh(9);
    EXPECT_TRUE(screen->find(2405)->hidden == false);
    EXPECT_TRUE(screen->find(2406)->hidden);
    EXPECT_TRUE(screen->find(2424)->hidden);
    // Another building comes into the window before the palette is refreshed: its own order is used.
    screen->colourBuildingId = 7;
    screen->colourSlot = 0;
    // Button 2402 is the second entry, which is colour 29 in the order of building 7. The order
    // still on show from building 9, falling reds sorted upwards, would have given 3.
    button(2402)->onPress();
    EXPECT_EQ(placed.objects[0].colorChoices.at(0), 29);
    EXPECT_TRUE(placed.objects[2].colorChoices.empty());

    // A building that was removed: the palette entry only swaps the windows.
    screen->chooseColourSlot(0);
    // No building has this id, so there is nothing to colour, but the press must still lead out of
    // the palette.
    screen->colourBuildingId = 42;
    button(2401)->onPress();
    EXPECT_TRUE(screen->isPanelOpen(302));
    EXPECT_FALSE(screen->isPanelOpen(37));
}

TEST_F(ColourWindows, ABuildingWithoutColoursSwitchesToTheOtherTab) {
    button(4577)->setSelected(true);
    // Building 7 opens the slot window first, so the checks below prove that it is closed for a
    // building without colours, and not just that it was never opened.
    refresh(7);
    ASSERT_TRUE(screen->isPanelOpen(302));
    refresh(8);
    EXPECT_TRUE(screen->find(4577)->hidden);
    EXPECT_TRUE(button(4575)->isSelected());
    EXPECT_FALSE(button(4577)->isSelected());
    EXPECT_FALSE(screen->isPanelOpen(302));
    EXPECT_FALSE(screen->isPanelOpen(37));
}

} // namespace

} // namespace kx1
