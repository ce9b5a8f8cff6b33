/*
 * Runs a scroll bar in two forms: a vertical one with arrows linked to a scrollable target, and a
 * horizontal slider with a value from 0 to 100. Drawing computes the rectangles that input later
 * tests, so a click is judged by the last draw. The linked form keeps no position of its own but
 * reads it from the target and writes it back. The slider keeps its value and reports the user's
 * changes through the callback.
 */
#include "ui/UiScrollBar.h"

#include "ui/UiArt.h"
#include "ui/UiDevice.h"
#include "ui/UiScrollable.h"

#include <algorithm>

namespace kx1 {

namespace {

// Left and top edges included, right and bottom edges excluded.
bool in(const SDL_Rect& r, int px, int py) {
    return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

} // namespace

UiScrollBar::UiScrollBar(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", 0);
    layer = intKey("layer", 0);
    anchor = intKey("anchor", 0);
    background = UiArt::ownAnimation(resources, key("animation"));
    upArrow = UiArt::ownAnimation(resources, key("uparrow"));
    downArrow = UiArt::ownAnimation(resources, key("downarrow"));
    thumb = UiArt::ownAnimation(resources, key("thumb"));
    // Only the slider needs a width from the layout; without one it is neither drawn nor takes
    // input. The linked bar takes its width from its art.
    hasWidth = intKey("dx", 0) > 0;
}

// Does not call the change callback, so code that sets the value is not told of its own change.
void UiScrollBar::setValue(int v) {
    value = std::clamp(v, 0, 100);
}

// Maps the thumb's left edge to a value over the distance it can travel. With a track of 200 at x
// 100, a thumb of 20 and a grab of 10, a pointer at 200 gives 90 * 100 / 180 = 50.
void UiScrollBar::setFromX(int px) {
    long long d = static_cast<long long>(trackRect.w) - thumbRect.w;
    if (d < 1)
        return;
    long long v = (static_cast<long long>(px) - grab - trackRect.x) * 100 / d;
    int next = static_cast<int>(std::clamp<long long>(v, 0, 100));
    // Motion that leaves the value as it was does not reach the callback.
    if (next == value)
        return;
    value = next;
    if (onChange)
        onChange(value);
}

void UiScrollBar::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer)
        return;
    if (target)
        drawLinked(renderer);
    else if (parent)
        drawSlider(renderer, *parent);
}

void UiScrollBar::drawLinked(SDL_Renderer* renderer) {
    int m = target->maxScroll();
    // With nothing to scroll the bar vanishes. The input makes the same test, so the old
    // rectangles cannot be clicked.
    if (m <= 0)
        return;
    int uw = 0, uh = 0, dw = 0, dh = 0, tw = 0, th = 0;
    UiArt::frameSize(upArrow, UiArt::ViewNormal, &uw, &uh);
    UiArt::frameSize(downArrow, UiArt::ViewNormal, &dw, &dh);
    UiArt::frameSize(thumb, UiArt::ViewNormal, &tw, &th);
    int width = std::max({uw, dw, tw, MinimumWidth});
    SDL_Rect area = target->scrollRect();
    // The bar stands just outside the target's rectangle, against its right edge.
    int left = area.x + area.w;
    upRect = {left, area.y, width, uh};
    downRect = {left, area.y + area.h - dh, width, dh};
    trackRect = {left, area.y + uh, width, area.h - dh - uh};
    int p = std::clamp(target->scrollPosition(), 0, m);
    // A track of 100 with a thumb of 20 at row 10 of 40 puts the thumb 80 * 10 / 40 = 20 pixels
    // down. When the track is shorter than the thumb, the thumb stays at the top.
    long long offset = static_cast<long long>(std::max(trackRect.h - th, 0)) * p / m;
    thumbRect = {left, trackRect.y + static_cast<int>(offset), width, th};
    bounds_ = {left, area.y, width, area.h};

    UiArt::drawFrame(background, renderer, trackRect, UiArt::ViewNormal);
    UiArt::drawFrame(thumb, renderer, thumbRect, UiArt::ViewNormal);
    UiArt::drawFrame(upArrow, renderer, upRect, hoverUp ? UiArt::ViewHighlight : UiArt::ViewNormal);
    UiArt::drawFrame(downArrow, renderer, downRect, hoverDown ? UiArt::ViewHighlight : UiArt::ViewNormal);
}

void UiScrollBar::drawSlider(SDL_Renderer* renderer, const SDL_Rect& parent) {
    if (!hasWidth)
        return;
    trackRect = layoutRect(section(), parent);
    bounds_ = trackRect;
    int tw = 0, th = 0;
    UiArt::frameSize(thumb, UiArt::ViewNormal, &tw, &th);
    // A thumb without a usable size still gets a rectangle that can be grabbed.
    if (tw < 1)
        tw = MinimumWidth;
    if (th < 1)
        th = trackRect.h;
    long long along = static_cast<long long>(std::max(trackRect.w - tw, 0)) * value / 100;
    thumbRect = {trackRect.x + static_cast<int>(along), trackRect.y + (trackRect.h - th) / 2, tw, th};
    UiArt::drawFrame(background, renderer, trackRect, UiArt::ViewNormal);
    UiArt::drawFrame(thumb, renderer, thumbRect, UiArt::ViewNormal);
}

void UiScrollBar::releaseArt() {
    for (Animation* a : {background, upArrow, downArrow, thumb})
        UiArt::releaseArt(a);
    UiElement::releaseArt();
}

int UiScrollBar::input(const std::vector<Input>& events) {
    if (target)
        linkedInput(events);
    else
        sliderInput(events);
    return 0;
}

void UiScrollBar::linkedInput(const std::vector<Input>& events) {
    if (target->maxScroll() <= 0)
        return;
    for (const Input& e : events) {
        if (e.category != InputCategory::Mouse)
            continue;
        int px = e.x, py = e.y;
        // Read anew for each event, so that several clicks in one batch add up.
        int f = target->scrollPosition();
        switch (e.kind) {
        case InputKind::LeftDown:
            if (in(upRect, px, py)) {
                // Positions past the ends, such as -1 from the first row, are passed on as they
                // are; the target has to bound them.
                target->setScrollPosition(f - 1);
            } else if (in(downRect, px, py)) {
                // The thumb is tested before the track because it lies inside it; the other way
                // round, a press on the thumb would page.
                target->setScrollPosition(f + 1);
            } else if (in(thumbRect, px, py)) {
                dragging = true;
                grab = py - thumbRect.y;
            } else if (in(trackRect, px, py)) {
                // A page is one row less than is visible, so 10 visible rows move by 9 and one
                // stays in view. It is at least 1, so a tiny list still moves.
                int page = std::max(target->visibleRows() - 1, 1);
                target->setScrollPosition(py < thumbRect.y ? f - page : f + page);
            }
            break;
        case InputKind::Motion:
            hoverUp = in(upRect, px, py);
            hoverDown = in(downRect, px, py);
            if (!dragging)
                break;
            // The linked bar handles no release event; its drag ends at the first motion that
            // finds the button up.
            if (UiDevice::mouseButtons() & SDL_BUTTON_LMASK) {
                long long d = static_cast<long long>(trackRect.h) - thumbRect.h;
                long long m = target->maxScroll();
                if (d < 1 || m < 1)
                    break;
                long long q = std::clamp<long long>(static_cast<long long>(py) - grab - trackRect.y, 0, d);
                // Adding half the distance rounds to the nearest row: with 40 rows over 80 pixels,
                // pixel 21 gives (840 + 40) / 80 = 11.
                target->setScrollPosition(static_cast<int>((m * q + d / 2) / d));
            } else {
                dragging = false;
            }
            break;
        case InputKind::WheelUp:
        case InputKind::WheelDown:
            // The wheel works over the whole column from the top of the up arrow to the bottom of
            // the down arrow.
            if (px >= upRect.x && px < upRect.x + upRect.w && py >= upRect.y && py < downRect.y + downRect.h)
                target->setScrollPosition(target->scrollPosition() + (e.kind == InputKind::WheelUp ? -1 : 1));
            break;
        default:
            break;
        }
    }
}

void UiScrollBar::sliderInput(const std::vector<Input>& events) {
    if (!hasWidth)
        return;
    for (const Input& e : events) {
        if (e.category != InputCategory::Mouse)
            continue;
        if (e.kind == InputKind::LeftDown && in(trackRect, e.x, e.y)) {
            dragging = true;
            // A press on the thumb keeps the grabbed point under the pointer, while one elsewhere
            // on the track centres the thumb there.
            grab = in(thumbRect, e.x, e.y) ? e.x - thumbRect.x : thumbRect.w / 2;
            setFromX(e.x);
        } else if (e.kind == InputKind::Motion && dragging) {
            // Motion outside the track still counts during a drag; the value then stops at 0 or
            // 100.
            setFromX(e.x);
        } else if (e.kind == InputKind::LeftUp) {
            dragging = false;
        }
    }
}

} // namespace kx1
