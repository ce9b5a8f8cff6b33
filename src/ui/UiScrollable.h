#pragma once
// The interface through which a scroll bar and the mouse wheel drive an element with scrolled content, by
// rows.

#include <SDL.h>

namespace kx1 {

class UiScrollable {
public:
    virtual ~UiScrollable() = default;
    // The first visible row.
    virtual int scrollPosition() = 0;
    // The largest first row: total rows minus visible rows, never below 0.
    virtual int maxScroll() = 0;
    virtual int visibleRows() = 0;
    // Sets the first row, clamped to 0..maxScroll.
    virtual void setScrollPosition(int row) = 0;
    // The screen rectangle of the scrolled area.
    virtual SDL_Rect scrollRect() = 0;
};

} // namespace kx1
