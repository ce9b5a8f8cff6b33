/*
 * Wraps, aligns and draws text, in one of three ways: paged text scrolled by rows, a single line
 * broken up when it is too wide, or several lines clipped to the box and scrolled by pixels.
 * `setText` makes a rough wrap by character count, and drawing replaces it with one measured in
 * the font once the box width is known. Drawing also stores `box` and `bounds_`, which the wheel
 * handling tests against, so input follows the last draw. The row position lives in the element,
 * the pixel offset in a map shared by all texts.
 */
#include "ui/UiText.h"

#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiDevice.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <unordered_map>

namespace kx1 {

namespace {

// The pixel scroll offset of every text element; reading one makes its entry.
std::unordered_map<const UiText*, int>& scrollOffsets() {
    static std::unordered_map<const UiText*, int> offsets;
    return offsets;
}

// A blank line between breaks gives an empty paragraph. Empty text gives none, and a break at the
// very end adds none.
std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string paragraph;
    while (std::getline(in, paragraph))
        out.push_back(paragraph);
    return out;
}

// Splits at any run of white space, so repeated spaces and indents are lost once a paragraph is
// wrapped.
std::vector<std::string> wordsOf(const std::string& paragraph) {
    std::vector<std::string> out;
    std::istringstream in(paragraph);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// Any other `justify` value aligns left. A box of width 0 works as an anchor point: a centred line
// of 120 then starts 60 to its left.
int alignedLineX(const SDL_Rect& box, int width, const std::string& justify) {
    if (justify == "center")
        return box.x + (box.w - width) / 2;
    if (justify == "right")
        return box.x + box.w - width;
    return box.x;
}

const uint32_t defaultForeColour = packColour(255, 228, 173);

} // namespace

UiText::UiText(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", -1);
    fontId = intKey("font", -1);
    anchor = intKey("anchor", 0);
    layer = intKey("layer", 1);
    int textId = intKey("textid", 0);
    std::string initial = textId > 0 ? getString(static_cast<uint32_t>(textId)) : std::string();
    if (initial.empty() && name_ == "version_label")
        initial = "Version: KX1-Engine 0.1";
    setText(initial);
    editable = key("type") == "UIEditableText";
    numeric = intKey("numeric", 0) == 1;
    charLimit = intKey("charlimit", 0);
}

// Both entries refer to this object by address. Left behind, `edited` would dangle, and a later
// text created at the same address could inherit the old offset.
UiText::~UiText() {
    if (edited == this)
        edited = nullptr;
    scrollOffsets().erase(this);
}

int UiText::scrollOffset() const {
    return scrollOffsets()[this];
}

void UiText::setScrollOffset(int offset) {
    scrollOffsets()[this] = offset;
}

// Setting the same text again returns at once and keeps the scroll position and the measured wrap,
// so repeated calls do not jump back to the top.
void UiText::setText(const std::string& t) {
    if (t == text)
        return;
    text = t;
    lines = wrapText(t, 55);
    // No box has this width, so the next draw of a text with several lines wraps it anew by
    // measurement.
    lastWrapWidth = -1;
    setScrollOffset(0);
    scrollRow = 0;
}

// Skips the wrap by characters: the text stays one entry in `lines`, even with line breaks in it,
// and `drawText` splits it when needed.
void UiText::setSingleLine(const std::string& t) {
    text = t;
    lines = {t};
    setScrollOffset(0);
}

uint32_t UiText::foreColor() const {
    std::vector<std::string> values = ini ? ini->getList(name_, "forecolor") : std::vector<std::string>{};
    if (values.size() < 3)
        return defaultForeColour;
    // The cast keeps the low eight bits, so 300 becomes 44; text that is not a number counts as 0.
    auto component = [](const std::string& v) { return static_cast<uint8_t>(std::atol(v.c_str())); };
    return packColour(component(values[0]), component(values[1]), component(values[2]));
}

bool UiText::shadowText() const {
    return intKey("shadowtext", 1) != 0;
}

int UiText::sizeId() const {
    return leadingNumber(key("fontsize"));
}

// Fills lines greedily by character count. At width 10, "the quick fox jumps" becomes "the quick"
// and "fox jumps", as adding "fox" to the first would make 13. A word longer than the width is not
// split but gets a line of its own.
std::vector<std::string> UiText::wrapText(const std::string& text, int width) {
    std::vector<std::string> out;
    for (const std::string& paragraph : paragraphsOf(text)) {
        if (paragraph.empty()) {
            out.emplace_back();
            continue;
        }
        std::string current;
        for (const std::string& word : wordsOf(paragraph)) {
            if (current.empty()) {
                current = word;
            } else if (current.size() + 1 + word.size() > static_cast<size_t>(std::max(width, 0))) {
                out.push_back(current);
                current = word;
            } else {
                current += " " + word;
            }
        }
        if (!current.empty())
            out.push_back(current);
    }
    return out;
}

// Fills lines like `wrapText`, but by the pixel width in the element's font. Every paragraph
// yields at least one line, so blank ones keep their place. Without a font manager the measure is
// 0 and paragraphs stay unbroken.
std::vector<std::string> UiText::measuredWrap(const std::string& text, int width) const {
    std::vector<std::string> out;
    FontManager* f = fonts();
    int size = sizeId();
    for (const std::string& paragraph : paragraphsOf(text)) {
        std::string current;
        for (const std::string& word : wordsOf(paragraph)) {
            if (current.empty()) {
                current = word;
            } else if ((f ? f->measureText(fontId, size, current + " " + word) : 0) > width) {
                out.push_back(current);
                current = word;
            } else {
                current += " " + word;
            }
        }
        out.push_back(current);
    }
    return out;
}

// Counts from the last `drawPaged`: 30 wrapped lines with 12 visible rows give 18.
int UiText::maxScroll() {
    return std::max(0, static_cast<int>(pagedLines.size()) - visibleRowCount);
}

void UiText::setScrollPosition(int row) {
    scrollRow = std::clamp(row, 0, maxScroll());
}

void UiText::placeLine(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y) {
    int tw = 0, th = 0;
    textureSize(texture, &tw, &th);
    SDL_Rect at{x, y, tw, th};
    // Width 0 means no line has been placed yet in this draw. The first line sets the rectangle
    // and later ones extend it, also in pass 1, which measures without drawing.
    if (textBounds.w == 0)
        textBounds = at;
    else
        SDL_UnionRect(&textBounds, &at, &textBounds);
    if (uiDrawPass != 1)
        RenderScale::renderTexture(renderer, texture, nullptr, &at);
}

bool UiText::inBounds(const Input& e, const SDL_Rect& r) const {
    return e.x2 >= r.x && e.x2 < r.x + r.w && e.y2 >= r.y && e.y2 < r.y + r.h;
}

void UiText::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (edited != this) {
        drawText(renderer, parent);
        return;
    }
    // The edited text shows on one line with a caret that blinks every half second.
    std::vector<std::string> shown = std::move(lines);
    bool caretOn = (UiDevice::ticks() / CaretBlinkMs) % 2 == 0;
    // A single entry sends the edited text through the one-line path of `drawText`. The space
    // stands in for the caret while it is off, and the wrapped lines are put back afterwards.
    lines = {text + (caretOn ? "|" : " ")};
    drawText(renderer, parent);
    lines = std::move(shown);
}

void UiText::drawText(SDL_Renderer* renderer, const SDL_Rect* parent) {
    // Reset before the early return, so a draw without renderer or parent leaves no old extent
    // behind.
    textBounds = SDL_Rect{0, 0, 0, 0};
    if (!renderer || !parent)
        return;
    // A text with no lines draws nothing but still takes its place: windows are laid out, dragged and hit
    // against its bounds.
    const bool nothingToDraw = lines.empty() && !paged;
    IniReader::Section sec = section();
    auto value = [&sec](const char* k) {
        auto found = sec.find(k);
        return found == sec.end() ? std::string() : found->second;
    };
    int size = leadingNumber(value("fontsize"));
    // A border far beyond any box stays where sums with the box do not overflow.
    int border = std::clamp(leadingNumber(value("border")), -(1 << 24), 1 << 24);
    std::string justify = value("justify");
    int lineHeight = fontHeight(fontId, size);

    box = layoutRect(sec, *parent);
    if (value("dy") == "fitfont" && box.h <= 0 && value("y") == "bottom") {
        // The box grows upwards from its bottom position. With a line height of 16 and a border of
        // 4 it becomes 24 high, and taking the border off below leaves exactly one line.
        int fit = lineHeight + 2 * border;
        box.y -= fit;
        box.h = fit;
    }
    // For these two the layout's x is the centre or the right edge, not the left. A centred box of
    // 200 placed at x 400 starts at 300, and a line of 120 in it at 340.
    if (justify == "center")
        box.x -= box.w / 2;
    else if (justify == "right")
        box.x -= box.w;

    if (editFrame && !nothingToDraw) {
        // A box lower than one line, or without height, still gets a frame around a full line. The
        // frame is drawn before the border shrinks the box, so it surrounds the outer size.
        int h = std::max(box.h, lineHeight);
        SDL_Rect frame{box.x - 3, box.y - 2, box.w + 6, h + 4};
        SDL_SetRenderDrawColor(renderer, 30, 30, 18, 255);
        RenderScale::fillRect(renderer, &frame);
        int right = frame.x + frame.w - 1, bottom = frame.y + frame.h - 1;
        SDL_SetRenderDrawColor(renderer, 12, 12, 6, 255);
        drawScaledLine(renderer, frame.x, frame.y, right, frame.y);
        drawScaledLine(renderer, frame.x, frame.y, frame.x, bottom);
        SDL_SetRenderDrawColor(renderer, 150, 140, 90, 255);
        drawScaledLine(renderer, frame.x, bottom, right, bottom);
        drawScaledLine(renderer, right, frame.y, right, bottom);
        SDL_Rect outline{box.x - 4, box.y - 3, box.w + 8, h + 6};
        SDL_SetRenderDrawColor(renderer, 255, 186, 16, 255);
        drawScaledRect(renderer, &outline);
    }

    if (border > 0) {
        box.x += border;
        box.y += border;
        box.w -= 2 * border;
        box.h -= 2 * border;
    }
    // Taken after the border is removed, so hits count against the inner area. The minimum of one
    // line height keeps a text without a box height from being impossible to hit.
    bounds_ = box;
    if (bounds_.h < 1)
        bounds_.h = lineHeight;
    if (nothingToDraw)
        return;

    if (paged) {
        drawPaged(renderer);
        return;
    }

    // Measuring every word is repeated only when the box width or the text changes. The result may
    // be a single line, when the rough wrap broke a text that fits; the check below then handles
    // it on each draw.
    if (box.w > 0 && lines.size() >= 2 && box.w != lastWrapWidth) {
        lines = measuredWrap(text, box.w);
        lastWrapWidth = box.w;
    }

    // One line wider than the box, or holding line breaks: broken by measurement on every draw and set
    // line under line from the box's top.
    if (lines.size() < 2 && box.w > 0) {
        // `lines[0]` exists here, because a text without lines has already returned. The line is
        // rendered once just to learn its width, which stays 0 if there is no texture.
        int width = 0;
        if (SDL_Texture* whole = renderText(renderer, fontId, lines[0], 0xffffffff, size, true))
            textureSize(whole, &width, nullptr);
        if (width > box.w || lines[0].find('\n') != std::string::npos) {
            uint32_t colour = useColor ? color : foreColor();
            std::vector<std::string> pieces = measuredWrap(lines[0], box.w);
            for (size_t k = 0; k < pieces.size(); ++k) {
                // Skipped pieces still count in `k`, so a blank line leaves its gap.
                if (pieces[k].empty())
                    continue;
                SDL_Texture* t = renderText(renderer, fontId, pieces[k], colour, size, shadowText());
                if (!t)
                    continue;
                int tw = 0;
                textureSize(t, &tw, nullptr);
                placeLine(renderer, t, alignedLineX(box, tw, justify), box.y + static_cast<int>(k) * (lineHeight + 1));
            }
            return;
        }
    }

    int advance = lineHeight + 1;
    size_t n = lines.size();
    // A text of several lines is clipped to its box, inside any clip its window already set (a scrolled page
    // keeps its lines off the window's other parts); the window's clip is put back afterwards.
    const bool outerClip = RenderScale::clipEnabled(renderer);
    SDL_Rect outer{};
    if (outerClip)
        RenderScale::getClipRect(renderer, &outer);
    if (n >= 2) {
        SDL_Rect clip = box;
        // Without any overlap the clip becomes an empty rectangle at the box, so the lines do not
        // escape the window's clip.
        if (outerClip && !SDL_IntersectRect(&box, &outer, &clip))
            clip = {box.x, box.y, 0, 0};
        RenderScale::setClipRect(renderer, &clip);
    }
    // The default stands unless all three components are whole numbers, and a colour set by code
    // overrides both.
    uint32_t colour = defaultForeColour;
    std::vector<std::string> fore = splitIniList(value("forecolor"));
    int r = 0, g = 0, b = 0;
    if (fore.size() >= 3 && wholeNumber(fore[0], &r) && wholeNumber(fore[1], &g) && wholeNumber(fore[2], &b))
        colour = packColour(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    if (useColor)
        colour = color;
    int offset = scrollOffset();
    int y = box.y - offset;
    bool shadow = shadowText();
    for (size_t k = 0; k < n; ++k, y += advance) {
        // A line starting up to 20 pixels above the box may still reach into it, so it is drawn
        // and the clip trims it: with the box at 100, a line at 80 is drawn and one at 79 is not.
        // Below the box the loop can stop, since `y` only grows.
        if (n >= 2 && y + 20 < box.y)
            continue;
        if (n >= 2 && y > box.y + box.h)
            break;
        if (lines[k].empty())
            continue;
        SDL_Texture* t = renderText(renderer, fontId, lines[k], colour, size, shadow);
        if (!t)
            continue;
        int tw = 0;
        textureSize(t, &tw, nullptr);
        // Several lines start at the left edge whatever `justify` says; only a single line is
        // aligned.
        placeLine(renderer, t, n >= 2 ? box.x : alignedLineX(box, tw, justify), y);
    }
    if (n < 2)
        return;
    RenderScale::setClipRect(renderer, outerClip ? &outer : nullptr);

    // The 15 extra pixels must match the sum in `wheelInput`, or the knob would not reach the end
    // at full scroll. For 20 lines with an advance of 16 the content is 335.
    int content = static_cast<int>(n) * advance + 15;
    int h = box.h;
    if (h < content && uiDrawPass != 2) {
        SDL_BlendMode mode;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_Rect track{box.x + box.w - 10, box.y, 8, h};
        SDL_SetRenderDrawColor(renderer, 30, 30, 30, 100);
        RenderScale::fillRect(renderer, &track);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        // The knob takes the visible share of the track, at least 20 pixels. With a height of 200
        // and a content of 335 it is 119 high, and at the largest offset, 135, it sits 81 down,
        // flush with the bottom.
        int thumb = std::max(20, static_cast<int>(static_cast<float>(h) / content * h));
        float ratio = std::clamp(offset / static_cast<float>(content - h), 0.0f, 1.0f);
        SDL_Rect knob{box.x + box.w - 9, box.y + static_cast<int>((h - thumb) * ratio), 6, thumb};
        SDL_SetRenderDrawColor(renderer, 181, 159, 109, 255);
        RenderScale::fillRect(renderer, &knob);
    }
}

void UiText::drawPaged(SDL_Renderer* renderer) {
    int size = sizeId();
    int advance = fontHeight(fontId, size) + 1;
    // The wrapped lines are cached by text and width, as measuring each word on every draw would
    // be costly.
    if (text != pagedText || box.w != pagedWidth) {
        pagedText = text;
        pagedWidth = box.w;
        pagedLines = measuredWrap(text, box.w);
    }
    visibleRowCount = std::max(1, box.h / advance);
    // Clamped again here, because a new text or box size may have lowered the limit since the last
    // scroll.
    scrollRow = std::clamp(scrollRow, 0, maxScroll());
    uint32_t colour = useColor ? color : foreColor();
    bool shadow = shadowText();
    for (int i = scrollRow; i < static_cast<int>(pagedLines.size()) && i - scrollRow < visibleRowCount; ++i) {
        if (pagedLines[i].empty())
            continue;
        if (SDL_Texture* t = renderText(renderer, fontId, pagedLines[i], colour, size, shadow))
            placeLine(renderer, t, box.x, box.y + (i - scrollRow) * advance);
    }
}

int UiText::input(const std::vector<Input>& events) {
    return editable ? editInput(events) : wheelInput(events);
}

int UiText::wheelInput(const std::vector<Input>& events) {
    if (paged) {
        for (const Input& e : events) {
            // Each wheel event inside the bounds moves one row, so several in one batch add up.
            if ((e.kind == InputKind::WheelUp || e.kind == InputKind::WheelDown) && inBounds(e, bounds_))
                setScrollPosition(scrollRow + (e.kind == InputKind::WheelUp ? -1 : 1));
        }
        return 0;
    }
    if (lines.size() < 2)
        return 0;
    // The largest pixel offset, equal to the content height minus the box height in `drawText`: 16
    // * 20 - 200 + 15 = 135. At 0 or below everything fits and the wheel does nothing.
    int most = (fontHeight(fontId, sizeId()) + 1) * static_cast<int>(lines.size()) - box.h + 15;
    if (most <= 0)
        return 0;
    int offset = scrollOffset();
    for (const Input& e : events) {
        int moved;
        if (e.kind == InputKind::WheelUp)
            moved = std::max(offset - 20, 0);
        else if (e.kind == InputKind::WheelDown)
            moved = std::min(most, offset + 20);
        else
            continue;
        // The first wheel event inside the box moves the text by up to 20 pixels and ends the
        // loop; `offset` was read once before it and would be out of date for another step.
        if (inBounds(e, box)) {
            setScrollOffset(moved);
            break;
        }
    }
    return 0;
}

} // namespace kx1
