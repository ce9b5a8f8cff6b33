#pragma once
// The list element of the layouts (type "UIListBox"). Screens fill it with rows: a text with a key, an icon,
// a colour, a right-aligned second text, a greyed state or column texts. A click selects a row (outlined and
// filled), the row under the mouse is highlighted, the wheel or a linked scroll bar scrolls, and a double
// click has an action of its own. In check-box mode each click flips a row's tick instead; in rich-row mode
// every row is as tall as its wrapped text needs, with an icon column.

#include "ui/UiElement.h"
#include "ui/UiScrollable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx1 {

class Animation;

class UiListBox : public UiElement, public UiScrollable {
public:
    struct Row {
        std::string text;
        std::string key;
        std::string iconName;
        SDL_Texture* iconTexture = nullptr; // made from iconName as an image; owned by the list
        bool iconResolved = false;
        bool ticked = true; // check-box mode
        std::vector<std::string> lines;
        bool hasColor = false;
        uint32_t color = packColour(0, 0, 0);
        std::vector<std::string> columnTexts;
        std::vector<uint32_t> columnColors; // alpha 0: the row's own colour
        Animation* icon = nullptr;          // not owned
        std::string rightText;
        bool greyed = false;
    };

    static constexpr uint32_t DoubleClickMs = 500;

    UiListBox(IniReader* ini, ResourceManager* resources, const std::string& section);
    ~UiListBox() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;

    void addItem(const std::string& text, const std::string& key = {}, const std::string& iconName = {});
    void addIconItem(const std::string& text, Animation* icon);
    void addColorItem(const std::string& text, uint32_t color);
    // The text of the string id; "String #" and the id when it has none.
    void addStringItem(uint32_t stringId, const std::string& key = {}, const std::string& iconName = {});
    void addColumnsItem(const std::vector<std::string>& texts, const std::vector<uint32_t>& colors);
    void clear();

    // Read and written without checks.
    int selected() const { return selectedRow; }
    void setSelected(int row) { selectedRow = row; }
    // The selected row's key or text; empty without a valid selection.
    std::string selectedKey() const;
    std::string selectedText() const;

    // Rich-row or check-box mode: the height of a row, and how many rows from `first` fit.
    int rowHeightOf(const Row& row) const;
    int rowsFrom(int first) const;
    // The row at a point of the last draw, -1 for none.
    int rowAt(int px, int py) const;
    // Breaks the text of every row that has no lines yet into lines that fit beside the icon column.
    void layoutRows(SDL_Renderer* renderer);

    int scrollPosition() override { return scrollRow; }
    int maxScroll() override;
    int visibleRows() override;
    void setScrollPosition(int row) override;
    SDL_Rect scrollRect() override { return screenRect; }

    // Called with the row list chosen by a click on a row of any list (the scenario goals).
    static std::function<void(int)> selectHook;

    std::function<void(int)> onSelect; // the row a click chose (not in check-box mode)
    std::vector<Row> rows;
    int selectedRow = -1;
    int hovered = -1;
    int scrollRow = 0;
    int visibleRowCount = 10;
    int x = 0, y = 0, dx = 100, dy = 200;
    uint32_t foreColor = packColour(156, 205, 183);
    uint32_t backColor = packColour(121, 104, 50);
    uint32_t highlightColor = packColour(156, 205, 183);
    uint32_t selectColor = packColour(255, 255, 255);
    uint32_t selectBackColor = packColour(121, 104, 50);
    int fontId = 14002;
    int fontSize = 0;
    int rowHeight = 16;
    int scrollBarId = 0;
    bool transparent = true;
    int border = 2;
    bool centred = false;
    bool toggleSelect = false;
    bool richRows = false;
    int miniconHeight = 0;
    int spacing = 0;
    int miniconWidth = 0;
    std::vector<int> columns;
    Animation* checkbox = nullptr; // not owned
    int textHeight = 0;
    int clickAction = 0;
    int doubleClickAction = 0;
    int lastClickRow = -1;
    uint64_t lastClickTime = 0;
    SDL_Rect screenRect{};

private:
    bool richMode() const { return richRows || toggleSelect; }
    void resolveIcon(SDL_Renderer* renderer, Row& row);
    void drawRich(SDL_Renderer* renderer, bool art, bool text);
    void drawFixed(SDL_Renderer* renderer, bool art, bool text);
    void drawFixedText(SDL_Renderer* renderer, const Row& row, bool isSelected, const SDL_Rect& R, int iconWidth,
                       uint32_t colour, bool text);
    // The row's text shortened with "..." until it fits the width; empty when even "..." does not fit.
    std::string shortened(SDL_Renderer* renderer, const std::string& text, int width, uint32_t colour, bool shadow);
    void readColour(const char* key, uint32_t* colour) const;
    void destroyIcons();

    // Texts already shortened for a width, so that a long row is cut once and not at every draw.
    std::unordered_map<std::string, std::string> shortCache;
};

} // namespace kx1
