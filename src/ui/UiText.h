#pragma once
// The text element of the layouts (types "UIText" and "UIEditableText"): a text from the string tables or
// set by a screen, broken into lines that fit its box by measured width and drawn line by line with the
// font manager. Long texts scroll by pixels with the mouse wheel and a thin built-in bar, or, in paged
// mode, by rows through the scrolling interface that a scroll bar drives. Editable texts are edited in
// place; one text at most is edited in the whole program.

#include "ui/UiElement.h"
#include "ui/UiScrollable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class UiText : public UiElement, public UiScrollable {
public:
    UiText(IniReader* ini, ResourceManager* resources, const std::string& section);
    // Forgets the edit when this text is being edited, and its scroll offset.
    ~UiText() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;

    // Nothing when the text is the current one; else the text, broken at 55 characters until the next
    // draw measures it, and the scroll positions back at the top.
    void setText(const std::string& text);
    // The text as one unbroken line (wider than the box it is broken by measurement when drawn).
    void setSingleLine(const std::string& text);
    std::string getText() const { return text; }
    // The section's forecolor (each value's leading number), opaque; (255, 228, 173) without three values.
    uint32_t foreColor() const;
    bool shadowText() const;
    // Breaks at white space into lines of at most `width` characters; a longer word stands alone.
    static std::vector<std::string> wrapText(const std::string& text, int width);
    // The same rule with widths measured in the element's font; every paragraph end ends a line.
    std::vector<std::string> measuredWrap(const std::string& text, int width) const;

    void drawText(SDL_Renderer* renderer, const SDL_Rect* parent);
    void drawPaged(SDL_Renderer* renderer);

    // Rows of paged mode.
    int scrollPosition() override { return scrollRow; }
    int maxScroll() override;
    int visibleRows() override { return visibleRowCount; }
    void setScrollPosition(int row) override;
    SDL_Rect scrollRect() override { return bounds_; }

    // The pixel scroll offset of the wheel and the built-in bar.
    int scrollOffset() const;
    void setScrollOffset(int offset);

    // Editing. `edited` is the one text being edited, null when none.
    static UiText* edited;
    static void beginEditing(UiText* text);
    // Ends the edit of that text when it is the edited one: the shown text returns, and a confirmed edit
    // hands the typed text to `onCommit`.
    static void endEditing(UiText* text, bool commit);
    static bool isEditing(const UiText* text) { return text && edited == text; }
    static bool anyEditing() { return edited != nullptr; }
    static constexpr uint32_t HeldKeyGuardMs = 400;
    static constexpr uint32_t CaretBlinkMs = 500;

    std::function<std::string()> editingText;         // gives the text to edit instead of the shown one
    std::function<void(const std::string&)> onCommit; // receives the typed text of a confirmed edit
    std::string text;
    bool useColor = false; // draw in `color` instead of the layout's colour
    uint32_t color = 0xffffffff;
    bool paged = false;
    int scrollRow = 0;
    int visibleRowCount = 1;
    int pagedWidth = -1;
    std::vector<std::string> pagedLines;
    std::string pagedText;
    int fontId = -1;
    SDL_Rect box{};        // the rectangle of the last draw, after the border inset
    SDL_Rect textBounds{}; // union of the rectangles lines were drawn at in the last draw
    std::vector<std::string> lines;
    int lastWrapWidth = -1;
    bool editable = false;
    uint32_t editStart = 0;
    bool keyHeldAtStart = false;
    bool editFrame = false; // draw an input frame around the box
    bool numeric = false;   // only 0 to 9 and "." can be typed
    int charLimit = 0;      // above 0: the longest text in bytes that typing may produce
    std::string savedText;

private:
    int editInput(const std::vector<Input>& events);
    int wheelInput(const std::vector<Input>& events);
    // The line at its place, grown into `textBounds` and drawn unless only art is drawn.
    void placeLine(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y);
    int sizeId() const;
    bool inBounds(const Input& e, const SDL_Rect& r) const;
};

} // namespace kx1
