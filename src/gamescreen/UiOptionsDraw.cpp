// Drawing the options window: the page flow that closes the gaps of hidden rows, the window's place, its
// frame art and panels, the frame's own elements, the shown page scrolled and clipped to the page area with
// faint stripes behind its rows, and the lock glyph of a draggable window.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiOptions.h"
#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"
#include "ui/WindowLock.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Draws the options window in UI units. The outer draw picks a scale and hands over to the inner
// one, which settles the pages, closes gaps between rows, places the window, paints frame and
// panels, and lets the layout paint only the frame's own elements. The controls of the shown page
// follow, shifted up by scrollY and clipped. The order matters: flowRows writes the y keys before
// positions are measured, and windowRect must be set before panels, stripes and controls use it.
// In draw pass 2 backgrounds and stripes are left out, so they do not cover what is already on
// screen.
constexpr auto kView = CompassDirection::N;

Animation* art(ResourceManager* resources, const char* name) {
    return resources ? resources->cachedAnimation(name) : nullptr;
}

// Gives 0 by 0 when there is no animation, so callers need only test the size before dividing by
// it.
void frameSize(Animation* a, int& w, int& h) {
    w = h = 0;
    if (a)
        a->frameSize(kView, &w, &h);
}

int numberOf(const std::string& value) {
    return UiElement::leadingNumber(value);
}

// Heading ids lie in the top hundred of their page's thousand: 11100 - 9200 = 1900, whose
// remainder 900 makes it a heading, while 10201 leaves 1. The page test comes first and keeps out
// ids that belong to no page.
bool isHeading(int id) {
    return optionsPageOf(id) >= 0 && (id - 9200) % 1000 >= 900;
}

void fill(SDL_Renderer* renderer, const SDL_Rect& r, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    SDL_SetRenderDrawColor(renderer, red, green, blue, alpha);
    RenderScale::fillRect(renderer, &r);
}

// The frame art as a nine-patch: its corners kept, its edges and middle stretched.
void drawFrameArt(SDL_Renderer* renderer, Animation* frame, const SDL_Rect& window) {
    int w = 0, h = 0;
    frameSize(frame, w, h);
    if (w <= 0 || h <= 0)
        return;
    // Source cuts are measured from the art's own right and bottom edges, target cuts from a fixed
    // 640 by 440 window. The right column is 30 wide in both (610 to 640) and the bottom row 31
    // high (409 to 440), so corners keep their size whatever size the art has.
    const float sx[4] = {0, 186, static_cast<float>(w - 30), static_cast<float>(w)};
    const float sy[4] = {0, 56, static_cast<float>(h - 31), static_cast<float>(h)};
    const float dx[4] = {0, 186, 610, 640};
    const float dy[4] = {0, 56, 409, 440};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float x0 = window.x + dx[col], x1 = window.x + dx[col + 1];
            float y0 = window.y + dy[row], y1 = window.y + dy[row + 1];
            SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            float u0 = sx[col] / w, u1 = sx[col + 1] / w, v0 = sy[row] / h, v1 = sy[row + 1] / h;
            SDL_FPoint coords[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            frame->drawTinted(renderer, kView, 0, corners, coords, SDL_Color{255, 255, 255, 255});
        }
}

} // namespace

void UiOptions::draw(SDL_Renderer* renderer) {
    if (!layout || !renderer)
        return;
    int w = 800, h = 600;
    uiOutputSize(renderer, w, h);
    float s = heldUiScale > 0 ? heldUiScale : uiScale(w, h);
    // Rounded up so that the parent covers the whole output: 1000 pixels at scale 1.5 give 667
    // units, where rounding down would leave a strip uncovered.
    SDL_Rect parent{0, 0, static_cast<int>(std::ceil(w / s)), static_cast<int>(std::ceil(h / s))};
    drawAtUiScale(renderer, resources, s, [&](SDL_Renderer* r) { draw(r, &parent, 0.0f, 0.0f); });
}

// Works in two stages. The first groups the children of each page into rows by their y and runs
// only while rowsByPage is empty. The second runs on each draw and moves the shown rows of the
// current page up over hidden ones by rewriting their y keys.
void UiOptions::flowRows() {
    IniReader* ini = pageScroll.layoutIni;
    if (!layout || !ini)
        return;
    auto& rows = pageScroll.rowsByPage;
    if (rows.empty()) {
        std::map<int, std::vector<std::pair<int, int>>> byPage;
        for (const auto& child : layout->children) {
            int p = optionsPageOf(child->id);
            if (p < 0)
                continue;
            const std::string section = child->name();
            // The authored y is kept under y0 the first time. A later regrouping then starts from
            // it and not from a y that an earlier flow has already shifted.
            std::string y0 = ini->get(section, "y0", "");
            if (y0.empty()) {
                y0 = ini->get(section, "y", "");
                ini->set(section, "y0", y0);
            }
            int y = numberOf(y0);
            pageScroll.baseY[child->id] = y;
            byPage[p].emplace_back(y, child->id);
        }
        for (auto& [p, pairs] : byPage) {
            std::sort(pairs.begin(), pairs.end());
            std::vector<PageScroll::Row> list;
            for (const auto& [y, id] : pairs) {
                // A child less than 18 below the first one of a row joins that row, which needs
                // the sorted order. A tick at 82 and its label at 85 are one row, and a slider at
                // 112 starts the next.
                if (list.empty() || y >= list.back().y + 18) {
                    PageScroll::Row row;
                    row.y = y;
                    list.push_back(row);
                }
                list.back().ids.push_back(id);
            }
            // A row is as high as the distance to the next one, so authored spacing survives the
            // flow. The last row has no successor and gets 30.
            for (size_t i = 0; i < list.size(); ++i)
                list[i].height = i + 1 < list.size() ? list[i + 1].y - list[i].y : 30;
            // Puts the authored positions back, because the new rows know nothing of shifts still
            // standing in the y keys.
            for (const PageScroll::Row& row : list)
                for (int id : row.ids)
                    if (UiElement* e = layout->findElement(id))
                        ini->set(e->name(), "y", std::to_string(pageScroll.baseY[id]));
            rows[p] = std::move(list);
        }
    }
    auto found = rows.find(page);
    if (found == rows.end() || found->second.empty())
        return;
    std::vector<PageScroll::Row>& list = found->second;
    int t = list.front().y;
    for (PageScroll::Row& row : list) {
        bool shown = std::any_of(row.ids.begin(), row.ids.end(), [this](int id) { return !hiddenIds.count(id); });
        if (!shown)
            continue;
        // Hidden rows were skipped without advancing t, so the next shown row takes their place.
        // With rows at 82, 112 and 144 and the middle one hidden, t is 112 at the third, which
        // gets offset -32. Keys are written only when the offset changes.
        int diff = t - row.y;
        if (diff != row.offset) {
            row.offset = diff;
            for (int id : row.ids)
                if (UiElement* e = layout->findElement(id))
                    ini->set(e->name(), "y", std::to_string(pageScroll.baseY[id] + diff));
        }
        t += row.height;
    }
}

void UiOptions::drawPanels(SDL_Renderer* renderer) {
    const SDL_Rect& w = windowRect;
    const SDL_Rect panels[3] = {
        {w.x + 9, w.y + 26, 170, 385}, {w.x + 182, w.y + 51, 446, 287}, {w.x + 182, w.y + 342, 446, 69}};
    Animation* back = art(resources, "ui/sharedui/zoobck/zoobck");
    int bw = 0, bh = 0;
    frameSize(back, bw, bh);
    SDL_BlendMode saved;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    for (int i = 0; i < 3; ++i) {
        // Set again on each turn because the last panel switches to blending. Without blending the
        // base colour replaces the frame art under it completely.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        if (i == 2)
            fill(renderer, panels[i], 30, 46, 33, 255);
        else
            fill(renderer, panels[i], 41, 61, 44, 255);
        if (back && bw > 15 && bh > 45) {
            RenderScale::setClipRect(renderer, &panels[i]);
            // The larger ratio makes the picture cover the whole window, and the excess is cropped
            // evenly on both sides. The first 15 columns and 45 rows of the art are left out. Art
            // of 815 by 645 leaves 800 by 600, so s is 0.8, the source part 800 by 550, and srcY
            // 45 + 25 = 70.
            float s = std::max(440.0f / (bh - 45), 640.0f / (bw - 15));
            float srcW = 640.0f / s, srcH = 440.0f / s;
            float srcX = 15 + ((bw - 15) - srcW) / 2, srcY = 45 + ((bh - 45) - srcH) / 2;
            float u0 = srcX / bw, u1 = (srcX + srcW) / bw, v0 = srcY / bh, v1 = (srcY + srcH) / bh;
            float x0 = static_cast<float>(w.x), y0 = static_cast<float>(w.y);
            // The quad spans the whole window and the clip lets through just this panel, so the
            // picture runs on from one panel to the next.
            SDL_FPoint corners[4] = {{x0, y0}, {x0 + 640, y0}, {x0 + 640, y0 + 440}, {x0, y0 + 440}};
            SDL_FPoint coords[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            back->drawTinted(renderer, kView, 0, corners, coords, SDL_Color{255, 255, 255, 255});
            RenderScale::setClipRect(renderer, nullptr);
        }
        if (i == 2) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            fill(renderer, panels[i], 0, 0, 0, 110);
            fill(renderer, {panels[i].x, panels[i].y, panels[i].w, 1}, 237, 228, 173, 70);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

void UiOptions::drawStripes(SDL_Renderer* renderer) {
    auto found = pageScroll.rowsByPage.find(page);
    if (page == 0 || found == pageScroll.rowsByPage.end())
        return;
    SDL_BlendMode saved;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Counts shown rows since the last heading. Hidden rows do not count, so dark and light
    // stripes keep alternating, and a heading resets it so that the row below starts dark.
    int k = 0;
    for (const PageScroll::Row& row : found->second) {
        if (std::all_of(row.ids.begin(), row.ids.end(), [this](int id) { return hiddenIds.count(id) != 0; }))
            continue;
        // Must apply the same shift as the controls: a row at 144 with offset -32, in a window at
        // y 80 scrolled by 20, starts at 172.
        int top = row.y + row.offset + windowRect.y - scrollY;
        if (std::any_of(row.ids.begin(), row.ids.end(), isHeading)) {
            fill(renderer, {windowRect.x + 196, top + 19, 408, 1}, 255, 218, 90, 120);
            k = 0;
        } else {
            if (k % 2 == 0)
                fill(renderer, {windowRect.x + 190, top + 1, 414, std::max(row.height - 2, 1)}, 0, 0, 0, 46);
            else
                fill(renderer, {windowRect.x + 190, top + 1, 414, std::max(row.height - 2, 1)}, 255, 255, 255, 14);
            ++k;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

void UiOptions::draw(SDL_Renderer* renderer, const SDL_Rect* parentRect, float originX, float) {
    if (!layout || !renderer)
        return;
    const SDL_Rect parent = parentRect ? *parentRect : SDL_Rect{0, 0, 800, 600};
    scaleControl.sync(renderer, originX);
    refreshPages(renderer);
    // Tested again because refreshPages has run since the first test, and everything below uses
    // the layout.
    if (!layout)
        return;
    flowRows();

    SDL_Rect rect = layout->rect(renderer, parent);
    if (!positionLoaded)
        loadPosition();
    // Keeps at least 60 units of the window's width and 24 of its height inside the parent. In an
    // 800 wide parent a 640 wide window may sit from x -580 to 740. The lower bounds are applied
    // last, so the top edge never leaves the parent. The offsets are written back, so that
    // dragging past the limit does not build up hidden distance.
    if (ExtraFlags::dragwindows) {
        int x = rect.x + offsetX;
        x = std::min(x, parent.x + parent.w - 60);
        x = std::max(x, parent.x + 60 - rect.w);
        int y = rect.y + offsetY;
        y = std::min(y, parent.y + parent.h - 24);
        y = std::max(y, parent.y);
        offsetX = x - rect.x;
        offsetY = y - rect.y;
        rect.x = x;
        rect.y = y;
    }
    windowRect = rect;

    if (uiDrawPass != 2) {
        drawFrameArt(renderer, art(resources, "ui/help/help/help"), windowRect);
        drawPanels(renderer);
    }

    std::vector<UiElement*> controls = pageControls();
    // A first height from the unscrolled positions, for use until the controls are drawn and the
    // measured height replaces it. A control that reports no height counts with its last drawn
    // height, or 16 if it has none.
    contentHeight = 0;
    for (UiElement* e : controls) {
        SDL_Rect r = e->rect(renderer, windowRect);
        int height = r.h;
        if (height < 1)
            height = e->bounds().h > 0 ? e->bounds().h : 16;
        contentHeight = std::max(contentHeight, r.y - windowRect.y + height);
    }

    // Page controls are hidden while the layout draws, so they do not appear unscrolled and
    // unclipped. The old flags are kept because some controls may be hidden for their own reasons
    // and must stay so.
    std::vector<std::pair<UiElement*, bool>> wasHidden;
    for (UiElement* e : controls) {
        wasHidden.emplace_back(e, e->hidden);
        e->hidden = true;
    }
    layout->draw(renderer, &windowRect);
    for (auto& [e, hidden] : wasHidden)
        e->hidden = hidden;

    // scrollY is in pixels while maxScroll counts steps of ten. The lower bound comes last, so the
    // result is never negative.
    scrollY = std::min(scrollY, pageScroll.maxScroll() * 10);
    scrollY = std::max(scrollY, 0);

    // Lower layers are drawn first. The stable sort keeps the order from pageControls within a
    // layer.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const UiElement* a, const UiElement* b) { return a->layer < b->layer; });

    const bool clipWasOn = RenderScale::clipEnabled(renderer);
    SDL_Rect clipWas{};
    RenderScale::getClipRect(renderer, &clipWas);
    const SDL_Rect pageArea{windowRect.x + 182, windowRect.y + 52, 446, 286};
    RenderScale::setClipRect(renderer, &pageArea);

    if (uiDrawPass != 2)
        drawStripes(renderer);

    const SDL_Rect scrolled{windowRect.x, windowRect.y - scrollY, windowRect.w, windowRect.h};
    int measured = 0;
    for (UiElement* e : controls) {
        if (e->hidden)
            continue;
        // Text disappears as a whole once its top passes above 50, near the page area's upper
        // edge, instead of being cut through. A label at 60 scrolled by 20 is at 40 and is
        // skipped.
        if (dynamic_cast<UiText*>(e) && numberOf(pageScroll.layoutIni->get(e->name(), "y", "0")) - scrollY < 50)
            continue;
        // Set before each control, so a control that changes the clip while drawing cannot affect
        // the next one.
        RenderScale::setClipRect(renderer, &pageArea);
        // The second pass of a two-pass drawing only redraws what has text, as the layouts do.
        if (uiDrawPass != 2 || !dynamic_cast<UiScrollBar*>(e))
            e->draw(renderer, &scrolled);
        SDL_Rect b = e->bounds();
        // Measured from the shifted origin, so scrolling does not change the result: a bottom edge
        // at 326 with scrolled.y at 40 gives 286 at this and any other scroll position.
        if (b.h > 0)
            measured = std::max(measured, b.y + b.h - scrolled.y);
    }
    RenderScale::setClipRect(renderer, clipWasOn ? &clipWas : nullptr);
    contentHeight = measured;

    // Emptied on each draw, so no stale lock area remains when dragging is off or the close button
    // has no drawn size. The close button's bounds are read only now, after the layout has drawn
    // it.
    lockRect = {};
    UiElement* close = layout->findElement(9102);
    if (ExtraFlags::dragwindows && close && close->bounds().w > 0) {
        lockRect = WindowLock::place(layout, windowRect, close->bounds());
        bool hover = mouseX >= lockRect.x && mouseY >= lockRect.y && mouseX < lockRect.x + lockRect.w &&
                     mouseY < lockRect.y + lockRect.h;
        if (uiDrawPass != 2)
            WindowLock::draw(renderer, resources, &lockRect, locked, hover, hover && lockPressed);
    }
}

} // namespace kx1
