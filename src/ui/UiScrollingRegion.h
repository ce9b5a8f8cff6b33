#pragma once
// The scrolled grid of picture cells of the layouts (type "UIScrollingRegion"), the game screen's buy and
// terrain choices: each cell shows an item's animation over or under a frame taken from a template button
// of the same layout, in its selected, highlighted or normal view. It scrolls by rows through the wheel and a
// linked scroll bar, and tells its owner which cell was clicked.

#include "ui/UiElement.h"
#include "ui/UiScrollable.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class Animation;

class UiScrollingRegion : public UiElement, public UiScrollable {
public:
    struct Item {
        std::string icon; // animation name of the picture
        std::string data; // kept for the owner
    };
    static constexpr int DefaultCellWidth = 48, DefaultCellHeight = 36;

    UiScrollingRegion(IniReader* ini, ResourceManager* resources, const std::string& section);
    // Deletes the frame and the item animations.
    ~UiScrollingRegion() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;

    // The cell frame's animation (its normal size becomes the cell size) and whether pictures go under it.
    void setTemplate(const std::string& animationName, bool iconFirst);
    void setItems(const std::vector<Item>& items);
    // A new picture for one item, loaded at the next draw.
    void setItemIcon(int index, const std::string& icon);
    // Selects a valid item, else nothing (-1).
    void select(int index);
    SDL_Rect cellRect(int index) const;
    int columns() const;
    int rows() const;

    int scrollPosition() override { return scrollRow; }
    int maxScroll() override;
    int visibleRows() override { return rows(); }
    void setScrollPosition(int row) override;
    SDL_Rect scrollRect() override;

    std::function<void(int)> onSelect; // the item of a clicked cell
    int templateId = 0, scrollBarId = 0;
    int spacingX = 0, spacingY = 0;
    bool iconFirst = true;
    Animation* frame = nullptr; // deleted by the region
    int cellWidth = DefaultCellWidth, cellHeight = DefaultCellHeight;
    std::vector<Item> items;
    std::vector<Animation*> itemAnimations; // deleted by the region
    std::vector<bool> tried;
    int selected = -1;
    int hovered = -1;
    int scrollRow = 0;

private:
    void deleteItemAnimations();
    bool inBox(int px, int py) const;
    // The visible items: from `first` up to, not including, `end`.
    void visibleRange(int* first, int* end) const;
};

} // namespace kx1
