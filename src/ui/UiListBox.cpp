/*
 * Holds rows of text with optional icons, colours, columns and tick marks, turns mouse events into
 * hovering, scrolling and selection, and draws the rows. Fixed rows share one height; rich rows
 * are wrapped and differ in height, and richMode() decides which rules hit testing, scrolling and
 * drawing follow, so the three must agree. draw stores the screen rectangle that input tests
 * against, and in rich mode it wraps the texts from which the row heights follow. Icons are loaded
 * at the first draw that needs them and again after releaseArt has dropped their textures.
 */
#include "ui/UiListBox.h"

#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "render/TextureTags.h"
#include "ui/UiArt.h"
#include "ui/UiDevice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <sstream>

namespace kx1 {

// Shared by all list boxes; a click on a usable row calls it with the id of the list.
std::function<void(int)> UiListBox::selectHook;

namespace {

// Layout numbers far outside any screen are kept where sums of a few of them stay exact.
constexpr int CoordinateLimit = 1 << 24;
int coordinate(int v) {
    return std::clamp(v, -CoordinateLimit, CoordinateLimit);
}

// Red is in the lowest byte: 0xFF0080FF is red 255, green 128, blue 0. The top byte of the colour
// is ignored in favour of alpha.
void setColour(SDL_Renderer* renderer, uint32_t c, uint8_t alpha) {
    SDL_SetRenderDrawColor(renderer, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
}

// The text without its last UTF-8 character (a lead byte with its continuation bytes).
void dropLastCharacter(std::string& text) {
    if (text.empty())
        return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. For C3 A9 it goes from A9 to
    // C3 and cuts both, so no half character is left for the renderer.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    text.resize(i);
}

} // namespace

UiListBox::UiListBox(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", 0);
    layer = intKey("layer", 1);
    anchor = intKey("anchor", 0);
    x = coordinate(intKey("x", 0));
    y = coordinate(intKey("y", 0));
    dx = coordinate(intKey("dx", 100));
    dy = coordinate(intKey("dy", 200));
    fontId = intKey("font", 14002);
    fontSize = intKey("fontsize", 0);
    scrollBarId = intKey("scrollbar", 0);
    readColour("forecolor", &foreColor);
    readColour("backcolor", &backColor);
    readColour("highlightcolor", &highlightColor);
    readColour("selectcolor", &selectColor);
    // Must stand between the two reads: readColour leaves a missing colour as it is, so the
    // selection background falls back to the list's background.
    selectBackColor = backColor;
    readColour("selectbackcolor", &selectBackColor);
    transparent = intKey("transparent", 1) == 1;
    border = coordinate(intKey("border", 2));

    // The minimum of 8 also keeps the division below away from zero. With dy 200, border 2 and a
    // row height of 16, 196 / 16 gives 12 rows; a list too low for one row still counts one.
    rowHeight = std::max(fontHeight(fontId, fontSize) + 1, 8);
    visibleRowCount = std::max((dy - 2 * border) / rowHeight, 1);

    centred = key("justify") == "center";
    toggleSelect = intKey("toggleselect", 0) == 1;
    spacing = std::max(coordinate(intKey("spacing", 0)), 0);
    miniconWidth = coordinate(intKey("miniconwidth", 0));
    miniconHeight = coordinate(intKey("miniconheight", 0));
    if (ini)
        for (const std::string& item : ini->getList(name_, "column"))
            columns.push_back(coordinate(leadingNumber(item)));
    textHeight = fontHeight(fontId, fontSize);

    // Wide icons raise the row height, so the row count is worked out again. Without a
    // miniconheight the height is at least 30, and 196 / 30 leaves 6 rows.
    if (miniconWidth > 29 && !toggleSelect) {
        rowHeight = std::max(rowHeight, miniconHeight < 1 ? 30 : miniconHeight);
        visibleRowCount = std::max((dy - 2 * border) / rowHeight, 1);
    }
    if (toggleSelect)
        checkbox = UiArt::ownAnimation(resources, "ui/sharedui/checkbx/checkbx");
    SDL_Log("Created UiListBox: %s (id=%d, %dx%d, visible=%d items)", name_.c_str(), id, dx, dy, visibleRowCount);
}

UiListBox::~UiListBox() {
    destroyIcons();
}

// Puts the three numbers into bytes 0 to 2 and makes the colour opaque: 255, 128, 0 becomes
// 0xFF0080FF. With fewer than three values the colour keeps what the caller put there, which is
// how defaults work.
void UiListBox::readColour(const char* name, uint32_t* colour) const {
    std::vector<std::string> values = ini ? ini->getList(name_, name) : std::vector<std::string>{};
    if (values.size() < 3)
        return;
    uint32_t c = *colour;
    int read = 0;
    for (; read < 3; ++read) {
        int v = 0;
        if (!wholeNumber(values[read], &v))
            break;
        c = (c & ~(0xFFu << (8 * read))) | (static_cast<uint32_t>(v & 0xFF) << (8 * read));
    }
    if (read == 3)
        c = (c & 0x00FFFFFFu) | 0xFF000000u;
    *colour = c;
}

// The rows own iconTexture but not icon, so only the textures are destroyed. iconResolved stays
// set, which suits the callers, as both discard the rows afterwards.
void UiListBox::destroyIcons() {
    for (Row& row : rows) {
        if (row.iconTexture)
            SDL_DestroyTexture(row.iconTexture);
        row.iconTexture = nullptr;
    }
}

void UiListBox::releaseArt() {
    for (Row& row : rows) {
        UiArt::releaseArt(row.icon);
        if (row.iconTexture) {
            SDL_DestroyTexture(row.iconTexture);
            row.iconTexture = nullptr;
            // Lets resolveIcon load the texture again at the next draw. Rows whose icon was not
            // found stay resolved and are not searched for again.
            row.iconResolved = false;
        }
    }
    UiArt::releaseArt(checkbox);
    UiElement::releaseArt();
}

// The other add methods call this and then fill in rows.back(), so it must append at the end. The
// wrapped lines stay empty until a rich draw.
void UiListBox::addItem(const std::string& text, const std::string& key, const std::string& iconName) {
    Row row;
    row.text = text;
    row.key = key;
    row.iconName = iconName;
    rows.push_back(std::move(row));
}

// With the animation already set, resolveIcon leaves the row alone.
void UiListBox::addIconItem(const std::string& text, Animation* icon) {
    addItem(text);
    rows.back().icon = icon;
}

void UiListBox::addColorItem(const std::string& text, uint32_t color) {
    addItem(text);
    // A separate flag, so that a colour value of 0 can be used too.
    rows.back().hasColor = true;
    rows.back().color = color;
}

void UiListBox::addStringItem(uint32_t stringId, const std::string& key, const std::string& iconName) {
    std::string text = getString(stringId);
    // A string without text stays visible as its number, for example "String #1234".
    addItem(text.empty() ? "String #" + std::to_string(stringId) : text, key, iconName);
}

void UiListBox::addColumnsItem(const std::vector<std::string>& texts, const std::vector<uint32_t>& colors) {
    // The first column also becomes the row's text, so selectedText has something to answer.
    addItem(texts.empty() ? std::string() : texts.front());
    rows.back().columnTexts = texts;
    rows.back().columnColors = colors;
}

void UiListBox::clear() {
    // Has to come before rows.clear(), while the rows still hold the texture pointers.
    destroyIcons();
    rows.clear();
    shortCache.clear();
    scrollRow = 0;
    selectedRow = -1;
    hovered = -1;
}

std::string UiListBox::selectedKey() const {
    // The row is checked against both ends, so no selection (-1) or an index past the last row
    // gives an empty string.
    return selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()) ? rows[selectedRow].key : std::string();
}

std::string UiListBox::selectedText() const {
    return selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()) ? rows[selectedRow].text : std::string();
}

int UiListBox::rowHeightOf(const Row& row) const {
    // A row not wrapped yet counts as one line. The cap of 65536 lines keeps the product within
    // int for usual font heights.
    int n = std::max<int>(static_cast<int>(std::min<size_t>(row.lines.size(), 1 << 16)), 1);
    if (richRows) {
        // Three lines of 14 with spacing 4 give 46, raised to 50 by an icon height of 50. Outside
        // richRows the same lines give 44.
        int h = n * textHeight + spacing;
        if (!toggleSelect && !row.iconName.empty())
            h = std::max(h, miniconHeight);
        return h;
    }
    return n * textHeight + 2;
}

// Counts the rows that fit whole from the given one on. With 196 pixels and rows of 46 it answers
// 4, as a fifth would need 230. The answer is at least 1, also for an index outside the list.
int UiListBox::rowsFrom(int first) const {
    if (first < 0 || first >= static_cast<int>(rows.size()))
        return 1;
    long long space = static_cast<long long>(dy) - 2LL * border;
    int count = 0;
    for (int r = first; r < static_cast<int>(rows.size()); ++r) {
        space -= rowHeightOf(rows[r]);
        if (space < 0)
            break;
        ++count;
    }
    return std::max(count, 1);
}

int UiListBox::rowAt(int px, int py) const {
    if (px < screenRect.x || px > screenRect.x + screenRect.w || py < screenRect.y || py > screenRect.y + screenRect.h)
        return -1;
    // Distance below the top border. In the border it is negative, yet both branches then answer
    // the first visible row: the division rounds towards zero, and the loop is below zero after
    // one row.
    long long d = static_cast<long long>(py) - border - screenRect.y;
    int count = static_cast<int>(rows.size());
    if (!richMode()) {
        // With scrollRow 3, row height 16 and a distance of 40 this gives 3 + 2 = 5.
        long long r = scrollRow + d / rowHeight;
        return r >= 0 && r < count ? static_cast<int>(r) : -1;
    }
    // Row heights differ, so they are taken off one by one from the first visible row until the
    // distance is used up.
    for (int r = std::max(scrollRow, 0); r < count; ++r) {
        d -= rowHeightOf(rows[r]);
        if (d < 0)
            return r;
    }
    return -1;
}

int UiListBox::maxScroll() {
    int count = static_cast<int>(rows.size());
    if (!richMode())
        return std::max(count - visibleRowCount, 0);
    if (count <= 0)
        return count;
    long long space = static_cast<long long>(dy) - 2LL * border;
    int n = count;
    // Walks back from the last row while rows still fit. Ten rows of 46 in 196 pixels leave n at
    // 6, so rows 6 to 9 fill the last page.
    while (n > 0 && rowHeightOf(rows[n - 1]) <= space) {
        space -= rowHeightOf(rows[n - 1]);
        --n;
    }
    // A last row taller than the list is shown alone.
    return std::min(n, count - 1);
}

int UiListBox::visibleRows() {
    // In rich mode the number depends on the scroll position, so it can change with each scroll
    // step.
    return richMode() ? rowsFrom(scrollRow) : visibleRowCount;
}

void UiListBox::setScrollPosition(int row) {
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp requires.
    scrollRow = std::clamp(row, 0, std::max(maxScroll(), 0));
}

// Handles the events in order against the rectangle of the last draw. A later answer replaces an
// earlier one, and an answer from a child element replaces both. A disabled list still hovers and
// scrolls; only clicks are dropped.
int UiListBox::input(const std::vector<Input>& events) {
    int answer = 0;
    auto insideList = [this](const Input& e) {
        return e.x >= screenRect.x && e.x <= screenRect.x + screenRect.w && e.y >= screenRect.y &&
               e.y <= screenRect.y + screenRect.h;
    };
    for (const Input& e : events) {
        switch (e.kind) {
        case InputKind::Motion:
            hovered = rowAt(e.x, e.y);
            break;
        case InputKind::WheelUp:
            // insideList lets the wheel work over the empty space below the last row too, where
            // rowAt answers -1.
            if ((rowAt(e.x, e.y) >= 0 || insideList(e)) && scrollRow > 0)
                --scrollRow;
            break;
        case InputKind::WheelDown:
            if (rowAt(e.x, e.y) >= 0 || insideList(e))
                setScrollPosition(scrollRow + 1);
            break;
        case InputKind::LeftDown: {
            if (isDisabled())
                break;
            int r = rowAt(e.x, e.y);
            // A greyed row is treated like a click on no row, which skips the hook, the selection
            // and the double click.
            if (r >= 0 && rows[r].greyed)
                r = -1;
            if (r >= 0) {
                // Called before the selection changes, and also when the row is selected already.
                // rows[r] is used afterwards, so the hook must not remove rows.
                if (selectHook)
                    selectHook(id);
                // In toggle mode each click flips the row's tick and answers, while selectedRow
                // stays untouched. Otherwise clickAction is answered only when the selection moves
                // to another row.
                if (toggleSelect) {
                    rows[r].ticked = !rows[r].ticked;
                    if (clickAction != 0)
                        answer = clickAction;
                } else if (r != selectedRow) {
                    selectedRow = r;
                    if (clickAction != 0)
                        answer = clickAction;
                }
            }
            if (doubleClickAction != 0 && r >= 0) {
                uint64_t t = UiDevice::ticks();
                // A first click, another row or too long a gap starts a new pair. The second click
                // in time answers doubleClickAction in place of clickAction and resets the row, so
                // a third click counts as a first one.
                if (r != lastClickRow || t - lastClickTime > DoubleClickMs) {
                    lastClickRow = r;
                    lastClickTime = t;
                } else {
                    answer = doubleClickAction;
                    lastClickRow = -1;
                }
            }
            // Also called for a click on the row already selected. It comes last because the
            // callback may change the list; r is not used to reach a row after it.
            if (!toggleSelect && r >= 0 && onSelect) {
                selectedRow = r;
                onSelect(r);
            }
            break;
        }
        default:
            break;
        }
    }
    int childAnswer = childrenInput(events);
    return childAnswer != 0 ? childAnswer : answer;
}

void UiListBox::resolveIcon(SDL_Renderer* renderer, Row& row) {
    // An icon set by addIconItem or loaded earlier is kept, and a row without an icon name needs
    // no search.
    if (row.iconResolved || row.icon || row.iconTexture || row.iconName.empty())
        return;
    // A name with a dot is loaded as an image. One without is tried as an animation first and then
    // as a graphic with a palette.
    bool dotted = row.iconName.find('.') != std::string::npos;
    if (!dotted)
        row.icon = UiArt::ownAnimation(resources, row.iconName);
    if (!row.icon) {
        if (dotted) {
            row.iconTexture = UiArt::loadTexture(resources, renderer, row.iconName);
        } else {
            // For "a/b/c" the graphic is "a/b/N" and the palette "a/b/c.pal". A name without a
            // slash serves as its own folder: "c" gives "c/N" and "c.pal".
            size_t slash = row.iconName.find_last_of("/\\");
            std::string folder = slash == std::string::npos ? row.iconName : row.iconName.substr(0, slash);
            row.iconTexture =
                UiArt::graphicPreview(resources, renderer, folder + "/N", row.iconName + ".pal", nullptr, nullptr);
        }
    }
    // Set after a failure too, so that a missing icon is not looked up at every draw.
    row.iconResolved = true;
}

// Wraps each text once, adding words to a line while its rendered width fits. Rows that have lines
// are skipped, so a text changed later is wrapped anew only if its lines are emptied. Runs of
// blanks and line breaks in the text count as one space.
void UiListBox::layoutRows(SDL_Renderer* renderer) {
    int width = dx - miniconWidth;
    for (Row& row : rows) {
        if (!row.lines.empty())
            continue;
        std::istringstream words(row.text);
        std::string word, current;
        while (words >> word) {
            if (current.empty()) {
                current = word;
                continue;
            }
            std::string candidate = current + " " + word;
            int w = 0;
            if (SDL_Texture* t = renderText(renderer, fontId, candidate, foreColor, fontSize, true))
                textureSize(t, &w, nullptr);
            // Only joined words are measured. A single word wider than the list therefore gets a
            // line of its own and is not split.
            if (w > width) {
                row.lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
        }
        // An empty text gets one empty line, so the row counts as wrapped and is not visited
        // again.
        if (!current.empty() || row.lines.empty())
            row.lines.push_back(current);
    }
}

void UiListBox::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    // Pass 1 draws backgrounds, icons and marks, pass 2 only texts; any other value draws both at
    // once.
    bool art = uiDrawPass != 2, text = uiDrawPass != 1;
    screenRect = {coordinate(x + parent->x), coordinate(y + parent->y), dx, dy};
    if (!transparent && art) {
        setColour(renderer, backColor, 255);
        RenderScale::fillRect(renderer, &screenRect);
    }
    if (richMode()) {
        // Has to run before drawRich, whose row heights and count depend on the wrapped lines.
        layoutRows(renderer);
        drawRich(renderer, art, text);
    } else {
        drawFixed(renderer, art, text);
    }
    bounds_ = screenRect;
    drawChildren(renderer, screenRect);
}

void UiListBox::drawRich(SDL_Renderer* renderer, bool art, bool text) {
    // Limited by the rows left and by those that fit whole. A scroll position past the end makes
    // it negative or 0, and nothing is drawn.
    int count = std::min(static_cast<int>(rows.size()) - scrollRow, rowsFrom(scrollRow));
    int top = screenRect.y + border;
    for (int i = 0; i < count; ++i) {
        Row& row = rows[scrollRow + i];
        int h = rowHeightOf(row);
        if (toggleSelect && checkbox && art) {
            int cw = 0, ch = 0;
            UiArt::frameSize(checkbox, UiArt::ViewNormal, &cw, &ch);
            // Centred in the icon column and in the row: a box 16 wide in a column of 30 starts 7
            // pixels in.
            SDL_Rect at{(miniconWidth - cw) / 2 + screenRect.x, top + (h - ch) / 2, cw, ch};
            UiArt::drawFrame(checkbox, renderer, at, row.ticked ? UiArt::ViewSelected : UiArt::ViewNormal);
        }
        bool iconDrawn = false;
        if (richRows && !toggleSelect && !row.iconName.empty()) {
            resolveIcon(renderer, row);
            int iw = 0, ih = 0;
            if (row.icon)
                UiArt::frameSize(row.icon, UiArt::ViewNormal, &iw, &ih);
            else if (row.iconTexture)
                textureLogicalSize(row.iconTexture, &iw, &ih);
            // Set even when no icon was found or only texts are drawn, so the text keeps the same
            // height in both passes.
            iconDrawn = true;
            if (iw > 0 && ih > 0 && art) {
                int column = miniconWidth < 1 ? 24 : miniconWidth;
                // The lower limit of 0 keeps an icon wider than its column from sticking out to
                // the left of the list.
                SDL_Rect at{std::max(0, (column - iw) / 2) + screenRect.x + 1, top + (h - ih) / 2, iw, ih};
                if (row.icon) {
                    UiArt::drawFrame(row.icon, renderer, at, UiArt::ViewNormal);
                } else {
                    SDL_SetTextureBlendMode(row.iconTexture, SDL_BLENDMODE_BLEND);
                    UiArt::applyScaleMode(row.iconTexture);
                    RenderScale::renderTexture(renderer, row.iconTexture, nullptr, &at);
                }
            }
        }
        int lineCount = static_cast<int>(row.lines.size());
        // Beside an icon, or outside richRows, the lines are centred in the row: two lines of 14
        // in a row of 50 start 11 pixels down. Otherwise they start at the top.
        int lineTop = (!richRows || iconDrawn) ? top + (h - lineCount * textHeight) / 2 : top;
        uint32_t colour = row.hasColor ? row.color : foreColor;
        for (const std::string& line : row.lines) {
            if (text && !line.empty())
                if (SDL_Texture* t = renderText(renderer, fontId, line, colour, fontSize, true)) {
                    SDL_Rect at{screenRect.x + miniconWidth, lineTop, 0, 0};
                    textureSize(t, &at.w, &at.h);
                    RenderScale::renderTexture(renderer, t, nullptr, &at);
                }
            lineTop += textHeight;
        }
        top += h;
    }
}

std::string UiListBox::shortened(SDL_Renderer* renderer, const std::string& whole, int width, uint32_t colour,
                                 bool shadow) {
    // The line break separates the width from the text; without it, width 10 with "0a" and width
    // 100 with "a" would share one key.
    std::string cacheKey = std::to_string(width) + '\n' + whole;
    if (auto found = shortCache.find(cacheKey); found != shortCache.end())
        return found->second;
    std::string rest = whole, fitted;
    // The caller has found the whole text too wide, so a character is dropped before the first
    // measurement. The last try is "..." alone; if that is too wide as well, the result is empty
    // and the caller draws nothing.
    while (!rest.empty()) {
        dropLastCharacter(rest);
        int w = 0;
        if (SDL_Texture* t = renderText(renderer, fontId, rest + "...", colour, fontSize, shadow))
            textureSize(t, &w, nullptr);
        else
            continue;
        if (w <= width) {
            fitted = rest + "...";
            break;
        }
    }
    shortCache[cacheKey] = fitted;
    return fitted;
}

void UiListBox::drawFixedText(SDL_Renderer* renderer, const Row& row, bool isSelected, const SDL_Rect& R, int iconWidth,
                              uint32_t rowColour, bool text) {
    int top = R.y;
    // The selection colour beats the row's own colour, and the grey of a greyed row beats both.
    uint32_t colour = row.hasColor && !isSelected ? row.color : rowColour;
    bool shadow = true;
    if (row.greyed) {
        colour = packColour(128, 128, 128);
        shadow = false;
    }

    int reserved = 0;
    if (!row.rightText.empty())
        if (SDL_Texture* t = renderText(renderer, fontId, row.rightText, colour, fontSize, true)) {
            int w = 0, h = 0;
            textureSize(t, &w, &h);
            if (text) {
                SDL_Rect at{screenRect.x + dx - w - 3, top + (rowHeight - h) / 2, w, h};
                RenderScale::renderTexture(renderer, t, nullptr, &at);
            }
            // Leaves a gap before the right-hand text. In a list 200 wide, a right text of 40
            // reserves 50, and with an icon width of 24 the main text has 126 pixels.
            reserved = w + 10;
        }

    int available = std::max(dx - reserved - iconWidth, 0);
    SDL_Texture* whole = renderText(renderer, fontId, row.text, colour, fontSize, shadow);
    if (!whole)
        return;
    int w = 0, h = 0;
    textureSize(whole, &w, &h);
    std::string shown = row.text;
    if (w > available) {
        if (!centred) {
            // Tries to break the text into two lines, at the last blank first and then further
            // left, until both parts fit. A blank at position 0 ends the search, since the left
            // part would be empty and blank - 1 would wrap around. Centred lists skip this and
            // shorten the text.
            for (size_t blank = row.text.rfind(' '); blank != std::string::npos && blank > 0;
                 blank = row.text.rfind(' ', blank - 1)) {
                SDL_Texture* left = renderText(renderer, fontId, row.text.substr(0, blank), colour, fontSize, shadow);
                int lw = 0, lh = 0;
                if (left)
                    textureSize(left, &lw, &lh);
                SDL_Texture* right = renderText(renderer, fontId, row.text.substr(blank + 1), colour, fontSize, shadow);
                int rw = 0, rh = 0;
                if (right)
                    textureSize(right, &rw, &rh);
                if (!left || !right)
                    break;
                if (lw <= available && rw <= available) {
                    // Two lines may be up to 4 pixels higher than the row together. If they are
                    // higher still, the text is shortened to one line.
                    if (lh + rh > rowHeight + 4)
                        break;
                    if (text) {
                        // The left part is looked up again: the right part's render may have pushed it out.
                        SDL_Rect first{R.x + iconWidth, top + (rowHeight - lh - rh) / 2, lw, lh};
                        if ((left = renderText(renderer, fontId, row.text.substr(0, blank), colour, fontSize, shadow)))
                            RenderScale::renderTexture(renderer, left, nullptr, &first);
                        SDL_Rect second{R.x + iconWidth, first.y + lh, rw, rh};
                        RenderScale::renderTexture(renderer, right, nullptr, &second);
                    }
                    // Leaves in the art pass too, as the two-line form has been chosen and nothing
                    // needs shortening.
                    return;
                }
            }
        }
        shown = shortened(renderer, row.text, available, colour, shadow);
        if (shown.empty())
            return;
        whole = renderText(renderer, fontId, shown, colour, fontSize, shadow);
        if (!whole)
            return;
        textureSize(whole, &w, &h);
        if (w > available)
            return;
    }
    if (!text)
        return;
    // Centring uses the full width of the row and leaves icon and right text out of account. With
    // dx 200 and a text of 100 it starts 51 pixels from R.x.
    int tx = R.x + (centred ? (dx + 2 - w) / 2 : iconWidth);
    SDL_Rect at{tx, top + (rowHeight - h) / 2, w, h};
    RenderScale::renderTexture(renderer, whole, nullptr, &at);
}

void UiListBox::drawFixed(SDL_Renderer* renderer, bool art, bool text) {
    int count = std::min(static_cast<int>(rows.size()) - scrollRow, visibleRowCount);
    int top = screenRect.y + border;
    // The row position advances in the loop header, so rows left early with continue still take up
    // their height.
    for (int i = 0; i < count; ++i, top += rowHeight) {
        int r = scrollRow + i;
        if (r < 0)
            continue;
        Row& row = rows[r];
        // Starts 2 pixels left of the list and is 2 wider, so its right edge matches the list's.
        SDL_Rect R{screenRect.x - 2, top, dx + 2, rowHeight};

        uint32_t rowColour = foreColor;
        // Selection takes precedence over hovering. The filled background is left out in a
        // transparent list, while the frame is drawn in both cases.
        if (r == selectedRow) {
            rowColour = selectColor;
            if (art && !transparent) {
                setColour(renderer, selectBackColor, 255);
                RenderScale::fillRect(renderer, &R);
            }
            if (art) {
                SDL_SetRenderDrawColor(renderer, 255, 217, 90, 255);
                drawScaledRect(renderer, &R);
            }
        } else if (r == hovered && art) {
            // The highlight is translucent (alpha 100 of 255), so blending is switched on for it
            // and the renderer's former mode is put back.
            SDL_BlendMode mode;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            setColour(renderer, highlightColor, 100);
            RenderScale::fillRect(renderer, &R);
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }

        // Done in the text pass too, because the indent of the text depends on whether the row has
        // an icon.
        resolveIcon(renderer, row);
        int column = miniconWidth < 1 ? 24 : miniconWidth;
        bool hasIcon = row.icon || row.iconTexture;
        if (row.icon) {
            int aw = 0, ah = 0;
            UiArt::frameSize(row.icon, UiArt::ViewNormal, &aw, &ah);
            // Shrinks the icon to fit row and column but does not enlarge it. An icon of 52 by 52
            // in a row of 30 and a column of 32 gets the factor 26 / 52 = 0.5 and is drawn 26 by
            // 26.
            float s = std::min({static_cast<float>(rowHeight - 4) / std::max(ah, 1),
                                static_cast<float>(column - 6) / std::max(aw, 1), 1.0f});
            int w = std::max(static_cast<int>(aw * s), 1), h = std::max(static_cast<int>(ah * s), 1);
            if (art) {
                SDL_Rect at{std::max(0, (column - w - 6) / 2) + R.x + 3, top + (rowHeight - h) / 2, w, h};
                UiArt::drawFrame(row.icon, renderer, at, UiArt::ViewNormal);
            }
        } else if (row.iconTexture && art) {
            // Textures are drawn 18 by 18 unless the icon column is at least 30 wide; then they
            // keep their own size.
            int w = 18, h = 18;
            if (miniconWidth >= 30)
                textureLogicalSize(row.iconTexture, &w, &h);
            SDL_Rect at{R.x + 3, top + (rowHeight - h) / 2, w, h};
            SDL_SetTextureBlendMode(row.iconTexture, SDL_BLENDMODE_BLEND);
            UiArt::applyScaleMode(row.iconTexture);
            RenderScale::renderTexture(renderer, row.iconTexture, nullptr, &at);
        }
        // With an icon column set, texts start at the same place with or without an icon.
        // Otherwise the indent is 24 with an icon and 2 without.
        int iconWidth =
            hasIcon ? (miniconWidth < 1 ? 24 : miniconWidth + 2) : (miniconWidth < 1 ? 2 : miniconWidth + 2);

        if (!row.columnTexts.empty() && columns.size() >= 2) {
            for (size_t k = 0; k + 1 < columns.size() && k < row.columnTexts.size(); ++k) {
                uint32_t colour = rowColour;
                // A column colour whose top byte is 0 counts as not set, and a selected row
                // ignores column colours.
                if (r != selectedRow && k < row.columnColors.size() && (row.columnColors[k] >> 24) != 0)
                    colour = row.columnColors[k];
                SDL_Texture* t = renderText(renderer, fontId, row.columnTexts[k], colour, fontSize, true);
                if (!t || !text)
                    continue;
                int w = 0, h = 0;
                textureSize(t, &w, &h);
                // The first text starts just after columns[1]; each further one ends just before
                // the next column, or before the right edge if there is none. With columns 0, 30,
                // 120 and dx 200, text 0 starts at 31 and text 1 ends at 199.
                int tx = screenRect.x + columns[1] + 1;
                if (k >= 1) {
                    int end = k + 2 < columns.size() ? screenRect.x + columns[k + 2] : screenRect.x + dx;
                    tx = end - w - 1;
                }
                SDL_Rect at{tx, top + (rowHeight - h) / 2, w, h};
                RenderScale::renderTexture(renderer, t, nullptr, &at);
            }
            continue;
        }
        if (!row.text.empty())
            drawFixedText(renderer, row, r == selectedRow, R, iconWidth, rowColour, text);
    }
}

} // namespace kx1
