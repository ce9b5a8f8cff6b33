// The terrain section of the construction panel: paint mode (ground textures) and shape mode (reshaping with
// one of four shapes), the brush size picture with its arrows, the texture list with the price of one stroke,
// the buttons that keep or undo the stroke, and the settings the shell's terrain tool reads.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiListDetails.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"

#include <map>

namespace kx1 {

namespace {

// The construction panel's elements that the terrain section hides while it has the panel.
constexpr int kTakenOver[] = {3261, 3204, 3240, 3208, 3222, 3210, 3258, 3259,
                              3263, 3207, 3284, 3283, 3281, 3280, 3296, 3299};

// A button the layout lacks counts as not pressed.
bool pressed(const UiButton* button) {
    return button && button->isSelected();
}

void setText(UiLayout* layout, int id, const std::string& text) {
    if (auto* element = listkeys::find<UiText>(layout, id))
        element->setText(text);
}

} // namespace

// Finds the layout of panel 8, wires the section's controls, loads the textures and draws the
// section once. terrainLayout is cleared first and stays null when the panel is absent, which
// turns terrainTool and refreshTerrainPanel into no-ops.
void UiGameScreen::setupTerraform() {
    terrainLayout = nullptr;
    for (const Panel& panel : panels)
        if (panel.window && panel.id == 8)
            terrainLayout = panel.layout;
    if (!terrainLayout)
        return;
    UiLayout* layout = terrainLayout;
    paintButton = listkeys::find<UiButton>(layout, 3362);
    shapeButton = listkeys::find<UiButton>(layout, 3361);
    brushPicture = listkeys::find<UiImage>(layout, 3320);
    largerBrush = listkeys::find<UiButton>(layout, 3310);
    smallerBrush = listkeys::find<UiButton>(layout, 3314);
    brushImages = listkeys::animationList(brushPicture);
    for (UiButton* arrow : {largerBrush, smallerBrush})
        if (arrow)
            arrow->hidden = false;
    // Makes 3315 the one selected shape: the others in its group are released one by one before it
    // is set.
    if (auto* first = listkeys::find<UiButton>(layout, 3315)) {
        if (first->group)
            for (UiButton* other : *first->group)
                if (other)
                    other->setSelected(false);
        first->setSelected(true);
    }
    // Starts with the second picture where there is one, which terrainTool reports as brush size
    // 2.
    brushSizeIndex = brushImages.size() >= 2 ? 1 : 0;

    if (auto* keep = listkeys::find<UiButton>(layout, 3302))
        keep->onPress = [this] {
            if (onTerrainStroke)
                onTerrainStroke(true);
        };
    if (auto* undo = listkeys::find<UiButton>(layout, 3303))
        undo->onPress = [this] {
            if (onTerrainStroke)
                onTerrainStroke(false);
        };
    // The number of brush pictures limits the size. The arrows only change the index; the picture
    // and the disabled arrows follow in refreshTerrainPanel.
    if (largerBrush)
        largerBrush->onPress = [this] {
            if (brushSizeIndex + 1 < static_cast<int>(brushImages.size()))
                ++brushSizeIndex;
        };
    if (smallerBrush)
        smallerBrush->onPress = [this] {
            if (brushSizeIndex > 0)
                --brushSizeIndex;
        };

    // Keyed by type, so the list comes out in ascending type order and a later section replaces an
    // earlier one of the same type: types 4, 1, 4 give two textures, 1 and then the second 4.
    std::map<int, TerrainTexture> byType;
    if (resourceManager)
        for (const std::string& name : resourceManager->list("terrain/tiletex", ".cfg")) {
            std::string text = resourceManager->getText(name);
            if (text.empty())
                continue;
            ItemCatalog::IniText ini(text);
            for (const std::string& section : ini.sections) {
                // A value that is missing or not a whole number gives the default, so a section
                // without a type gets -1 and is skipped below.
                auto number = [&](const char* key, int def) {
                    std::string value = ini.get(section, key);
                    int out = def;
                    return UiElement::wholeNumber(value, &out) ? out : def;
                };
                TerrainTexture texture;
                texture.type = number("type", -1);
                texture.icon = ini.get(section, "icon");
                texture.cost = number("cost", 0);
                int help = number("helpid", 0);
                // Needs a type of 0 or more and an icon whose animation exists; other sections are
                // left out of the list.
                if (texture.type < 0 || texture.icon.empty() || !resourceManager->exists(texture.icon + ".ani"))
                    continue;
                texture.help = help ? resourceManager->getString(static_cast<uint32_t>(help)) : std::string();
                byType[texture.type] = texture;
            }
        }
    terrainTextures.clear();
    for (auto& [type, texture] : byType)
        terrainTextures.push_back(texture);

    // The rows are made in the order of terrainTextures, so a row number can serve directly as
    // textureIndex.
    if (auto* list = listkeys::find<UiScrollingRegion>(layout, 3350)) {
        std::vector<UiScrollingRegion::Item> rows;
        for (const TerrainTexture& texture : terrainTextures)
            rows.push_back({texture.icon, texture.help});
        list->setItems(rows);
        list->select(terrainTextures.empty() ? -1 : 0);
        list->onSelect = [this](int row) { textureIndex = row; };
    }
    // Stays 0 even when there are no textures; the methods that use the index check it against the
    // size first.
    textureIndex = 0;
    refreshTerrainPanel();
}

// Collects the settings from the controls at the moment of asking. With the panel closed or absent
// it returns a default TerrainTool, so pressed buttons in a closed panel have no effect.
UiGameScreen::TerrainTool UiGameScreen::terrainTool() const {
    TerrainTool tool;
    if (!terrainLayout || !isPanelOpen(8))
        return tool;
    // The world shapes the ground ("raising") unless the paint button is pressed; paint wins over shape, as
    // the section shows it.
    const bool paint = pressed(paintButton);
    tool.active = paint || pressed(shapeButton);
    tool.raising = !paint;
    if (textureIndex >= 0 && textureIndex < static_cast<int>(terrainTextures.size()))
        tool.texture = terrainTextures[static_cast<size_t>(textureIndex)].type;
    // Index 0 is size 1, so with index 2 the brush is 3 tiles wide, the same side length the price
    // is worked out from.
    tool.brushSize = brushSizeIndex + 1;
    auto shapePressed = [this](int id) { return pressed(listkeys::find<UiButton>(terrainLayout, id)); };
    // The highest pressed id wins, and 0 stands for 3315 as well as for no shape pressed.
    tool.shape = shapePressed(3318) ? 3 : shapePressed(3317) ? 2 : shapePressed(3316) ? 1 : 0;
    return tool;
}

// Compares the buttons with terrainActive to notice when the section takes or gives back the
// panel, then updates its own elements for the current mode.
void UiGameScreen::refreshTerrainPanel() {
    UiLayout* layout = terrainLayout;
    if (!layout)
        return;
    const bool paint = pressed(paintButton);
    const bool shape = pressed(shapeButton);
    const bool active = paint || shape;
    if (active != terrainActive) {
        if (!active) {
            for (int id : kTakenOver)
                if (UiElement* element = layout->findElement(id)) {
                    auto saved = savedHidden.find(id);
                    // Each element gets back the hidden flag saved at the takeover; one with no
                    // saved flag becomes visible.
                    element->hidden = saved != savedHidden.end() && saved->second;
                }
            terrainActive = false;
            // Comes after the flags are restored, so that whatever showSelection sets for the
            // selected item is not overwritten by them.
            for (ItemList& list : itemLists)
                if (list.layout == layout && list.region)
                    showSelection(list, selectedItem(list));
            return;
        }
        // The flags are saved only on the change to active. Saving them on each refresh would
        // record the section's own hiding, and the elements would never come back.
        for (int id : kTakenOver)
            if (UiElement* element = layout->findElement(id)) {
                savedHidden[id] = element->hidden;
                element->hidden = true;
            }
        terrainActive = true;
    } else if (!active) {
        return;
    }

    if (resourceManager)
        setText(layout, 3306, resourceManager->getString(paint ? 3362 : 3361));
    for (int id : {3350, 3355, 3304, 3321})
        listkeys::setHidden(layout, id, !paint);
    for (int id : {3315, 3316, 3317, 3318})
        listkeys::setHidden(layout, id, !shape);

    const int c = brushSizeIndex;
    const int n = static_cast<int>(brushImages.size());
    if (brushPicture && c >= 0 && c < n)
        brushPicture->setImage(brushImages[static_cast<size_t>(c)]);
    // The arrows are disabled at the ends of the range; without any pictures both are.
    if (largerBrush)
        largerBrush->setDisabled(c + 1 >= n);
    if (smallerBrush)
        smallerBrush->setDisabled(c <= 0);

    if (paint) {
        const TerrainTexture* record = textureIndex >= 0 && textureIndex < static_cast<int>(terrainTextures.size())
                                           ? &terrainTextures[static_cast<size_t>(textureIndex)]
                                           : nullptr;
        setText(layout, 3319, record ? record->help : std::string());
        // A stroke covers (c + 1) x (c + 1) tiles; 64 bits keep a large cost from a data file exact.
        const int64_t side = int64_t{c} + 1;
        // side is 64 bits wide and stands first, so the whole product is computed in 64 bits. With
        // c = 2 and a cost of 25 it is 3 * 25 * 3 = 225.
        setText(layout, 3321, record ? plainDollarText(side * record->cost * side) : std::string());
        return;
    }
    // The shape buttons' ids double as the string ids of their descriptions. The last pressed one
    // in the list wins, which agrees with the choice in terrainTool, and 3315 stands in when none
    // is pressed.
    int chosen = 3315;
    for (int id : {3315, 3316, 3317, 3318})
        if (pressed(listkeys::find<UiButton>(layout, id)))
            chosen = id;
    if (resourceManager)
        setText(layout, 3319, resourceManager->getString(static_cast<uint32_t>(chosen)));
    // Shaping shows no price, so the one left by paint mode is cleared.
    setText(layout, 3321, {});
}

} // namespace kx1
