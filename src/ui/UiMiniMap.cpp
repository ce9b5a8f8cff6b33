/*
 * Lays out the map rectangle at each draw and hands it to the draw hook, then turns mouse
 * positions into fractions of that same rectangle for the point hook. Input works on the last
 * drawn rectangle, so before the first draw it is empty and no press lands.
 */
#include "ui/UiMiniMap.h"

#include "ui/UiDevice.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

UiMiniMap::UiMiniMap(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", 0);
    layer = intKey("layer", 1);
    anchor = intKey("anchor", 0);
}

bool UiMiniMap::fractions(const Input& e, float* u, float* v) const {
    if (rect.w <= 0 || rect.h <= 0)
        return false;
    *u = static_cast<float>(e.x - static_cast<double>(rect.x)) / rect.w;
    *v = static_cast<float>(e.y - static_cast<double>(rect.y)) / rect.h;
    return true;
}

void UiMiniMap::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    rect = layoutRect(section(), *parent);
    bounds_ = rect;
    if (drawHook)
        drawHook(renderer, rect);
    drawChildren(renderer, rect);
}

int UiMiniMap::input(const std::vector<Input>& events) {
    for (const Input& e : events) {
        if (e.category != InputCategory::Mouse)
            continue;
        float u = 0, v = 0;
        bool onMap = fractions(e, &u, &v);
        // The distances from the centre add up to at most a half inside the diamond: (0.9, 0.5)
        // gives 0.4 and counts, (0.9, 0.9) gives 0.8 and does not.
        bool inside = onMap && std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f;
        bool press = e.kind == InputKind::LeftDown;
        if (press && inside)
            dragging = true;
        if (!dragging)
            continue;
        // The held button is polled, so a drag also ends when no release event was seen here.
        if (!(UiDevice::mouseButtons() & SDL_BUTTON_LMASK) && !press) {
            dragging = false;
            continue;
        }
        if ((press || e.kind == InputKind::Motion) && pointHook && onMap)
            pointHook(std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f));
    }
    return childrenInput(events);
}

} // namespace kx1
