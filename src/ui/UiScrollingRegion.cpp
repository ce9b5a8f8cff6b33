/*
 * Lays a list of items out as a grid of equal cells, centred in the element's rectangle and
 * scrolled by whole rows. Drawing stores that rectangle in `bounds_`, and the column and row
 * counts, cell positions, scroll limits and hit tests are computed from it, so input works against
 * the place of the last draw. Pictures are loaded when their cell first becomes visible. The item
 * list, its animations and its load marks are parallel vectors sharing one index, and -1 stands
 * for no selected or hovered item.
 */
#include "ui/UiScrollingRegion.h"

#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "ui/UiArt.h"

#include <algorithm>

namespace kx1 {

namespace {

// Layout numbers far outside any screen are kept where sums of a few of them stay exact.
constexpr int Limit = 1 << 24;

} // namespace

UiScrollingRegion::UiScrollingRegion(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", 0);
    layer = intKey("layer", 1);
    anchor = intKey("anchor", 0);
    templateId = intKey("template", 0);
    scrollBarId = intKey("scrollbar", 0);
    // Without an ini, or with fewer numbers than two, the spacings left out stay 0. The lower
    // clamp keeps the divisors in `columns` and `rows` positive.
    std::vector<std::string> gaps = ini ? ini->getList(name_, "spacing") : std::vector<std::string>{};
    if (gaps.size() >= 1)
        spacingX = std::clamp(leadingNumber(gaps[0]), 0, Limit);
    if (gaps.size() >= 2)
        spacingY = std::clamp(leadingNumber(gaps[1]), 0, Limit);
}

UiScrollingRegion::~UiScrollingRegion() {
    UiArt::deleteAnimation(frame);
    deleteItemAnimations();
}

// Nulls each slot after deleting it, so a later call or the destructor does not delete the same
// animation twice.
void UiScrollingRegion::deleteItemAnimations() {
    for (Animation*& a : itemAnimations) {
        UiArt::deleteAnimation(a);
        a = nullptr;
    }
}

// Replaces the owned frame. The cell size changes only when both measured sides are above 0;
// otherwise the previous size stays, which keeps the grid divisions valid.
void UiScrollingRegion::setTemplate(const std::string& animationName, bool first) {
    iconFirst = first;
    UiArt::deleteAnimation(frame);
    frame = animationName.empty() ? nullptr : UiArt::ownAnimation(resources, animationName);
    int w = 0, h = 0;
    UiArt::frameSize(frame, UiArt::ViewNormal, &w, &h);
    if (w > 0 && h > 0) {
        cellWidth = std::min(w, Limit);
        cellHeight = std::min(h, Limit);
    }
}

// Deletes the old pictures while their pointers are still held, then resizes all three vectors
// together. Scroll, selection and hover are indexes into the old list and are therefore reset.
void UiScrollingRegion::setItems(const std::vector<Item>& list) {
    deleteItemAnimations();
    items = list;
    itemAnimations.assign(items.size(), nullptr);
    tried.assign(items.size(), false);
    scrollRow = 0;
    selected = -1;
    hovered = -1;
}

// An unchanged name keeps the loaded picture. A new one clears the `tried` mark, without which
// `draw` would not load again.
void UiScrollingRegion::setItemIcon(int index, const std::string& icon) {
    if (index < 0 || index >= static_cast<int>(items.size()) || items[index].icon == icon)
        return;
    items[index].icon = icon;
    UiArt::deleteAnimation(itemAnimations[index]);
    itemAnimations[index] = nullptr;
    tried[index] = false;
}

void UiScrollingRegion::select(int index) {
    selected = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
}

// n cells need n widths but only n - 1 gaps, so one gap is added to the box before dividing. With
// a box of 200, cells of 48 and gaps of 4, 204 / 52 gives 3 columns. The minimum of 1 also
// protects the divisions by this count.
int UiScrollingRegion::columns() const {
    return std::max((bounds_.w + spacingX) / (cellWidth + spacingX), 1);
}

int UiScrollingRegion::rows() const {
    return std::max((bounds_.h + spacingY) / (cellHeight + spacingY), 1);
}

// Rows count from the scrolled one, and the space left over is split evenly on both sides. In the
// 200 wide box with 3 columns the left margin is (200 - 8 - 144) / 2 = 24; with `scrollRow` 1,
// item 7 lands in column 1, row 1.
SDL_Rect UiScrollingRegion::cellRect(int index) const {
    int cols = columns(), rowCount = rows();
    int column = index % cols, row = index / cols - scrollRow;
    int left = (bounds_.w - (cols - 1) * spacingX - cols * cellWidth) / 2;
    int top = (bounds_.h - (rowCount - 1) * spacingY - rowCount * cellHeight) / 2;
    return SDL_Rect{bounds_.x + column * (cellWidth + spacingX) + left, bounds_.y + row * (cellHeight + spacingY) + top,
                    cellWidth, cellHeight};
}

// With 3 columns, 2 rows, `scrollRow` 1 and 8 items the range is 3 up to 8. Both ends are capped
// to the item count, so a scroll row past the list gives an empty range.
void UiScrollingRegion::visibleRange(int* first, int* end) const {
    long long cols = columns();
    long long from = cols * scrollRow;
    long long to = std::min<long long>(cols * (static_cast<long long>(scrollRow) + rows()), items.size());
    *first = static_cast<int>(std::min<long long>(from, items.size()));
    *end = static_cast<int>(std::max<long long>(to, *first));
}

int UiScrollingRegion::maxScroll() {
    long long cols = columns();
    // Rounds up so a partly filled last row counts: 8 items in 3 columns make 3 rows, and with 2
    // visible the limit is 1.
    long long itemRows = (static_cast<long long>(items.size()) + cols - 1) / cols;
    return static_cast<int>(std::max<long long>(itemRows - rows(), 0));
}

void UiScrollingRegion::setScrollPosition(int row) {
    scrollRow = std::clamp(row, 0, maxScroll());
}

// Uses the same vertical centring as `cellRect`, so a linked scroll bar spans the rows and not the
// margins above and below them.
SDL_Rect UiScrollingRegion::scrollRect() {
    int rowCount = rows();
    int h = rowCount * cellHeight + (rowCount - 1) * spacingY;
    return SDL_Rect{bounds_.x, bounds_.y + (bounds_.h - h) / 2, bounds_.w, h};
}

bool UiScrollingRegion::inBox(int px, int py) const {
    return px >= bounds_.x && px < bounds_.x + bounds_.w && py >= bounds_.y && py < bounds_.y + bounds_.h;
}

void UiScrollingRegion::releaseArt() {
    UiArt::releaseArt(frame);
    for (Animation* a : itemAnimations)
        UiArt::releaseArt(a);
    UiElement::releaseArt();
}

int UiScrollingRegion::input(const std::vector<Input>& events) {
    for (const Input& e : events) {
        if (e.category != InputCategory::Mouse)
            continue;
        // A wheel step inside the box leaves `hovered` as it was; the next other mouse event finds
        // the cell under the pointer afresh.
        if ((e.kind == InputKind::WheelUp || e.kind == InputKind::WheelDown) && inBox(e.x, e.y)) {
            setScrollPosition(scrollRow + (e.kind == InputKind::WheelUp ? -1 : 1));
            continue;
        }
        // Cleared first, so a pointer outside the box or in a gap between cells highlights nothing
        // and a click there selects nothing.
        hovered = -1;
        if (!inBox(e.x, e.y))
            continue;
        int first = 0, end = 0;
        visibleRange(&first, &end);
        for (int i = first; i < end; ++i) {
            SDL_Rect cell = cellRect(i);
            if (e.x >= cell.x && e.x < cell.x + cell.w && e.y >= cell.y && e.y < cell.y + cell.h) {
                hovered = i;
                break;
            }
        }
        if (hovered >= 0 && e.kind == InputKind::LeftDown) {
            selected = hovered;
            if (onSelect)
                onSelect(hovered);
        }
    }
    return 0;
}

void UiScrollingRegion::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    // The rectangle is refreshed in every pass, even in pass 2, which draws nothing here.
    bounds_ = layoutRect(section(), *parent);
    if (uiDrawPass == 2)
        return;
    int first = 0, end = 0;
    visibleRange(&first, &end);
    for (int i = first; i < end; ++i) {
        if (!itemAnimations[i] && !items[i].icon.empty() && !tried[i]) {
            // Marked before the attempt, so a missing animation is looked up once and not on every
            // draw.
            tried[i] = true;
            if (resources && resources->exists(items[i].icon + ".ani"))
                itemAnimations[i] = UiArt::ownAnimation(resources, items[i].icon);
        }
        int view = UiArt::ViewNormal;
        // Selection wins over hover, but only if the frame has a selected view; without one a
        // selected cell can still show as highlighted.
        if (i == selected && UiArt::hasView(frame, UiArt::ViewSelected))
            view = UiArt::ViewSelected;
        else if (i == hovered && UiArt::hasView(frame, UiArt::ViewHighlight))
            view = UiArt::ViewHighlight;
        SDL_Rect cell = cellRect(i);
        auto drawPicture = [&] {
            Animation* picture = itemAnimations[i];
            int w = 0, h = 0;
            UiArt::frameSize(picture, UiArt::ViewNormal, &w, &h);
            // Centred at its own size: a picture 60 wide in a cell of 48 starts 6 to the left of
            // it.
            SDL_Rect at{cell.x + (cell.w - w) / 2, cell.y + (cell.h - h) / 2, w, h};
            UiArt::drawFrame(picture, renderer, at, UiArt::ViewNormal);
        };
        if (iconFirst) {
            drawPicture();
            UiArt::drawFrame(frame, renderer, cell, view);
        } else {
            UiArt::drawFrame(frame, renderer, cell, view);
            drawPicture();
        }
    }
}

} // namespace kx1
