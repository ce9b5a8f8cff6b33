// Where the game screen's windows go each frame, how the player drags them by their titles, and the lock
// glyph with which a window is kept in place; positions and locks persist in the settings.

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"
#include "ui/WindowLock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kx1 {

namespace {

// Window placement and mouse handling meet in the panels' rectangles. placeWindows computes a
// rectangle for each open window, from its layout, from free space near other windows or from a
// dragged position, and drawLock adds the lock's. beginDrag tests presses against these stored
// rectangles, and dragStep turns motion into a position that the next placeWindows limits to the
// screen. dragPanel and lockPressPanel hold the id of the panel being handled and go back to -1 on
// release.
constexpr int kDragSlop = 3;
// Height of the band along a window's top that also works as a handle when dragwindows is on.
constexpr int kDragStrip = 20;
// At least this much of a dragged window stays on screen, so the player can get hold of it again.
constexpr int kKeepVisibleX = 60;
constexpr int kKeepVisibleY = 24;

// Right and bottom edges are exclusive. A zero rectangle contains no point, which is how closed
// windows and undrawn locks drop out of hit testing.
bool inside(const SDL_Rect& r, int x, int y) {
    return r.w > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// Rectangles that merely touch do not meet: one ending at x = 100 and one starting there may stand
// side by side. The stacking depends on this.
bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool within(const SDL_Rect& r, const SDL_Rect& screen) {
    return r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.x + screen.w && r.y + r.h <= screen.y + screen.h;
}

// Windows placed against the building windows: never dragged, stacked or locked.
bool attached(int id) {
    return id == 302 || id == 37;
}

// A missing layout, ini or key gives an empty string, which the callers read as "not set".
std::string layoutKey(const UiLayout* layout, const char* key) {
    return layout && layout->ini ? layout->ini->get("layoutinfo", key, "") : std::string();
}

// Any element the player works with: not a layout, picture or plain text.
bool interactiveAt(const UiElement* element, int x, int y) {
    // Searches the whole tree. A hidden child takes its subtree out with it, while passive
    // elements are still searched for active children. A child counts even where it reaches
    // outside its parent.
    for (const auto& child : element->children) {
        if (!child || child->hidden)
            continue;
        const UiElement* e = child.get();
        bool passive = dynamic_cast<const UiLayout*>(e) || dynamic_cast<const UiImage*>(e) ||
                       dynamic_cast<const UiStatusImage*>(e);
        if (auto* text = dynamic_cast<const UiText*>(e))
            passive = !text->editable;
        if (!passive && inside(e->bounds(), x, y))
            return true;
        if (interactiveAt(e, x, y))
            return true;
    }
    return false;
}

} // namespace

// Sorts windows into 1 (x "right" and y "-366"), 2 (has an alty) and 0 for the rest; a window
// fitting both is 1. placeWindows relies on the numbers, as only 1 and 2 add up to 3.
int UiGameScreen::windowClass(const Panel& panel) {
    if (!panel.layout || !panel.layout->ini)
        return 0;
    if (layoutKey(panel.layout, "x") == "right" && layoutKey(panel.layout, "y") == "-366")
        return 1;
    return layoutKey(panel.layout, "alty").empty() ? 0 : 2;
}

// Gives the place the layout asks for, before any dragging or stacking. Windows without a layout
// or ini get the whole screen.
SDL_Rect UiGameScreen::windowRect(SDL_Renderer* renderer, const Panel& panel, const SDL_Rect& screen) const {
    if (!panel.layout || !panel.layout->ini)
        return screen;
    const IniReader& ini = *panel.layout->ini;
    SDL_Rect base = screen;
    // An anchor replaces the screen as the reference only if the HUD has that element and its
    // bounds are not empty.
    if (int anchorId = ini.getIntOr("layoutinfo", "anchor", 0); anchorId && hudLayout)
        if (UiElement* element = hudLayout->findElement(anchorId)) {
            SDL_Rect b = element->bounds();
            if (b.w > 0 || b.h > 0)
                base = b;
        }
    const IniReader::Section info = ini.getSection("layoutinfo");
    // An attached window is laid out against the first open window 20 or 21. If that one has no
    // rectangle yet, it is computed here; the recursion stops there because neither id is
    // attached. With no such window open, the ordinary rules below apply.
    if (attached(panel.id))
        for (const Panel& other : panels)
            if (other.window && other.open && (other.id == 21 || other.id == 20)) {
                SDL_Rect host = other.rect.w > 0 ? other.rect : windowRect(renderer, other, screen);
                return UiElement::layoutRect(info, host);
            }
    SDL_Rect r = UiElement::layoutRect(info, base);
    std::string alty = layoutKey(panel.layout, "alty");
    bool besideClassOne = false;
    if (!alty.empty())
        for (const Panel& other : panels)
            besideClassOne =
                besideClassOne || (other.window && other.open && &other != &panel && windowClass(other) == 1);
    // Windows with an alty use their alternative place while another window of class 1 is open. A
    // negative altx counts from the right edge: -300 on a base 1024 wide from 0 gives 724. An
    // empty altx leaves x alone.
    if (besideClassOne) {
        std::string altx = layoutKey(panel.layout, "altx");
        if (altx == "right")
            r.x = base.x + base.w - r.w;
        else if (!altx.empty() && altx[0] == '-')
            r.x = base.x + base.w + UiElement::leadingNumber(altx);
        else if (!altx.empty())
            r.x = base.x + UiElement::leadingNumber(altx);
        // A leading minus counts from the bottom: -366 on a base 768 high gives 402 below its top.
        r.y = base.y + UiElement::leadingNumber(alty) + (alty[0] == '-' ? base.h : 0);
        return r;
    }
    std::string x = layoutKey(panel.layout, "x"), y = layoutKey(panel.layout, "y");
    // Negative coordinates are measured from the base's far edge, replacing what layoutRect worked
    // out.
    if (!x.empty() && x[0] == '-')
        r.x = base.x + base.w + UiElement::leadingNumber(x);
    if (!y.empty() && y[0] == '-')
        r.y = base.y + base.h + UiElement::leadingNumber(y);
    return r;
}

// The result points into panels, so it must not be kept across a change to that container.
std::vector<UiGameScreen::Panel*> UiGameScreen::stackOrder() {
    std::vector<Panel*> order;
    order.reserve(panels.size());
    for (Panel& panel : panels)
        order.push_back(&panel);
    // A colour window lies on the building window it belongs to, even after that one was dragged.
    auto raised = [](const Panel* p) { return attached(p->id) ? UINT32_MAX : p->raiseOrder; };
    // Layer decides first, then the order of raising. The stable sort leaves equal windows in the
    // order of panels.
    std::stable_sort(order.begin(), order.end(), [&](const Panel* a, const Panel* b) {
        return a->layer != b->layer ? a->layer < b->layer : raised(a) < raised(b);
    });
    return order;
}

void UiGameScreen::placeWindows(SDL_Renderer* renderer, const SDL_Rect& screen) {
    std::vector<Panel*> order;
    for (Panel& panel : panels) {
        // A zero rectangle keeps a closed window from being hit and from serving as a host with an
        // outdated place.
        if (panel.window && !panel.open)
            panel.rect = {};
        if (panel.window && panel.open)
            order.push_back(&panel);
    }
    // Windows raised least recently are placed first and keep their spots; the later ones have to
    // make way.
    std::stable_sort(order.begin(), order.end(),
                     [](const Panel* a, const Panel* b) { return a->raiseOrder < b->raiseOrder; });

    // These HUD parts limit only the alternative spots tried below. A window's own layout place is
    // not checked against them.
    std::vector<SDL_Rect> obstacles;
    if (hudLayout)
        for (int id = 1032; id <= 1039; ++id)
            if (UiElement* element = hudLayout->findElement(id)) {
                SDL_Rect b = element->bounds();
                if (b.w > 0 && b.h > 0)
                    obstacles.push_back(b);
            }

    struct Placed {
        SDL_Rect rect;
        int kind;
    };
    std::vector<Placed> placed;
    for (Panel* w : order) {
        SDL_Rect r = windowRect(renderer, *w, screen);
        int kind = windowClass(*w);
        // Windows of class 1 and 2 are allowed to overlap, as their kinds add up to 3; the
        // alternative place already deals with that pair.
        auto clear = [&](const SDL_Rect& c) {
            for (const Placed& p : placed)
                if (p.kind + kind != 3 && meets(c, p.rect))
                    return false;
            return true;
        };
        // A dragged position is limited but not stacked, so it may overlap others. On a screen
        // 1024 wide from 0, x is at most 964, and for a window 300 wide at least -240, leaving 60
        // pixels visible. The top edge never rises above the screen, which keeps the title in
        // reach.
        if (w->hasPosition) {
            int right = screen.x + screen.w - kKeepVisibleX;
            r.x = w->posX > right ? right : std::max(w->posX, screen.x + kKeepVisibleX - r.w);
            int bottom = screen.y + screen.h - kKeepVisibleY;
            r.y = w->posY > bottom ? bottom : std::max(w->posY, screen.y);
        } else if (ExtraFlags::smartstack && !attached(w->id) && r.w > 0 && r.h > 0 &&
                   !(within(r, screen) && clear(r))) {
            // If no candidate fits, best is still the layout place and the window overlaps.
            bool found = false;
            SDL_Rect best = r;
            long long bestDistance = 0;
            for (const Placed& p : placed) {
                const SDL_Rect& o = p.rect;
                // Spots flush against the placed window: above, left, below and right of it, then
                // left with the bottoms aligned and above with the right edges aligned.
                const SDL_Rect candidates[] = {{r.x, o.y - r.h, r.w, r.h},
                                               {o.x - r.w, r.y, r.w, r.h},
                                               {r.x, o.y + o.h, r.w, r.h},
                                               {o.x + o.w, r.y, r.w, r.h},
                                               {o.x - r.w, o.y + o.h - r.h, r.w, r.h},
                                               {o.x + o.w - r.w, o.y - r.h, r.w, r.h}};
                for (const SDL_Rect& c : candidates) {
                    if (!within(c, screen) || !clear(c) ||
                        std::any_of(obstacles.begin(), obstacles.end(), [&](const SDL_Rect& b) { return meets(c, b); }))
                        continue;
                    long long dx = c.x - r.x, dy = c.y - r.y;
                    // Squared distance is enough for comparing: a move of 30 and 40 gives 2500 and
                    // beats a move of 60, with 3600. On a tie the earlier candidate stays.
                    long long distance = dx * dx + dy * dy;
                    if (!found || distance < bestDistance) {
                        found = true;
                        best = c;
                        bestDistance = distance;
                    }
                }
            }
            r = best;
        }
        w->rect = r;
        // Attached windows are left out so that other windows do not make way for them.
        if (!attached(w->id))
            placed.push_back({r, kind});
    }
}

// Returns true when the press starts a drag or lands on a lock. The checks run from lock to
// controls to title, so a button within the title area still gets its click.
bool UiGameScreen::beginDrag(int x, int y) {
    Panel* hit = nullptr;
    for (Panel& panel : panels)
        if (panel.window && panel.open && inside(panel.rect, x, y) && (!hit || panel.raiseOrder > hit->raiseOrder))
            hit = &panel;
    // An attached window on top stops the search here, so the window beneath it is not dragged
    // through it.
    if (!hit || attached(hit->id))
        return false;
    if (ExtraFlags::dragwindows && hit->closeId) {
        if (inside(hit->lockRect, x, y)) {
            // Only remembered now; dragStep toggles the lock on release, and only if the pointer
            // is still on it.
            lockPressPanel = hit->id;
            return true;
        }
        if (hit->locked)
            return false;
    }
    if (interactiveAt(hit->layout, x, y))
        return false;
    UiElement* title = hit->titleId ? hit->layout->findElement(hit->titleId) : nullptr;
    bool onTitle = title && inside(title->bounds(), x, y);
    if (!onTitle && !(ExtraFlags::dragwindows && y < hit->rect.y + kDragStrip))
        return false;
    dragPanel = hit->id;
    // Keeping the grab point relative to the window stops it from jumping to the pointer when the
    // drag begins.
    dragOffsetX = x - hit->rect.x;
    dragOffsetY = y - hit->rect.y;
    dragStartX = x;
    dragStartY = y;
    dragMoved = false;
    // Raised on the press itself, so a click on the title without any motion also brings the
    // window forward.
    hit->raiseOrder = static_cast<uint32_t>(++raiseCounter);
    return true;
}

// Returns true only for a release that ends a lock press or a real drag. Presses, motion and plain
// clicks return false.
bool UiGameScreen::dragStep(const Input& e) {
    if (e.category != InputCategory::Mouse)
        return false;
    if (e.kind == InputKind::LeftDown && dragPanel < 0) {
        beginDrag(e.x, e.y);
        return false;
    }
    if (e.kind == InputKind::Motion && dragPanel >= 0) {
        // Up to 3 pixels on both axes still counts as a click; 4 on either starts the drag. After
        // that, coming back to the start does not undo it.
        if (!dragMoved && std::abs(e.x - dragStartX) <= kDragSlop && std::abs(e.y - dragStartY) <= kDragSlop)
            return false;
        dragMoved = true;
        for (Panel& panel : panels)
            if (panel.window && panel.id == dragPanel) {
                panel.hasPosition = true;
                panel.posX = e.x - dragOffsetX;
                panel.posY = e.y - dragOffsetY;
            }
        return false;
    }
    if (e.kind != InputKind::LeftUp)
        return false;
    // Letting go outside the lock cancels the toggle, yet the release still returns true. The
    // state is saved under "l" plus the id, such as "l21".
    if (lockPressPanel >= 0) {
        for (Panel& panel : panels)
            if (panel.window && panel.id == lockPressPanel && inside(panel.lockRect, e.x, e.y)) {
                panel.locked = !panel.locked;
                writeSetting("Windows", std::string(1, 'l').append(std::to_string(panel.id)), panel.locked ? "1" : "0");
            }
        lockPressPanel = -1;
        return true;
    }
    if (dragPanel >= 0) {
        bool moved = dragMoved;
        // Saves the rectangle from the last placement, which is already limited to the screen, as
        // "x,y" under "w" plus the id. With dragwindows off, a move by the title works but is not
        // saved.
        if (moved && ExtraFlags::dragwindows)
            for (const Panel& panel : panels)
                if (panel.window && panel.id == dragPanel)
                    writeSetting("Windows", std::string(1, 'w').append(std::to_string(panel.id)),
                                 std::to_string(panel.rect.x) + "," + std::to_string(panel.rect.y));
        dragPanel = -1;
        dragMoved = false;
        return moved;
    }
    return false;
}

void UiGameScreen::drawLock(SDL_Renderer* renderer, Panel& panel) {
    // Cleared before the checks, so beginDrag cannot hit a lock that is no longer drawn.
    panel.lockRect = {};
    if (!ExtraFlags::dragwindows || !panel.closeId || attached(panel.id))
        return;
    UiElement* close = panel.layout->findElement(panel.closeId);
    if (!close || close->hidden || close->bounds().w <= 0)
        return;
    panel.lockRect = WindowLock::place(panel.layout, panel.rect, close->bounds());
    bool hover = inside(panel.lockRect, lastMouseX, lastMouseY);
    // Looks pressed only while the pointer is on it, matching the rule by which the release
    // toggles it.
    bool pressed = hover && lockPressPanel == panel.id;
    WindowLock::draw(renderer, resourceManager, &panel.lockRect, panel.locked, hover, pressed);
}

} // namespace kx1
