// The tooltip of what the mouse rests on: the speed control, a window's lock glyph, a button or picture of
// an open window with a help id (or a control of the Extras page), else the hint of the map tool in use.

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiStatusImage.h"

namespace kx1 {

namespace {

constexpr int kHelpTextBase = 30000;

bool inside(const SDL_Rect& r, int x, int y) {
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

std::string helpText(ResourceManager* resources, int helpId) {
    return resources ? resources->getString(static_cast<uint32_t>(helpId + kHelpTextBase)) : std::string();
}

// The last element under the mouse with a help text, each element visited before its children; `own` tells
// the buttons that have a tooltip of the program's own.
template <class Own>
void findHovered(UiElement* element, int x, int y, ResourceManager* resources, const Own& own, UiElement*& found) {
    for (auto& child : element->children) {
        UiElement* e = child.get();
        if (!e || e->hidden)
            continue;
        auto* button = dynamic_cast<UiButton*>(e);
        bool picture = dynamic_cast<UiImage*>(e) || dynamic_cast<UiStatusImage*>(e);
        if (button || picture) {
            SDL_Rect r = button && button->drawRect.w > 0 ? button->drawRect : e->bounds();
            int id = e->helpId();
            bool helped = id > 0 ? !picture || !helpText(resources, id).empty() : button && own(e);
            if (inside(r, x, y) && helped)
                found = e;
        }
        findHovered(e, x, y, resources, own, found);
    }
}

} // namespace

std::string UiGameScreen::tooltipText() const {
    SDL_Rect describes{};
    return tooltipText(describes);
}

std::string UiGameScreen::tooltipText(SDL_Rect& describes) const {
    describes = {};
    if (dialogOpen() || lastMouseX < 0)
        return {};
    const int x = lastMouseX, y = lastMouseY;
    if (ExtraFlags::fastforward && inside(speedBox, x, y) && !optionsOpen()) {
        bool covered = false;
        for (const Panel& panel : panels)
            covered = covered || (panel.window && panel.open && inside(panel.rect, x, y));
        if (!covered) {
            int next = hudSpeed == 1 ? 2 : hudSpeed == 2 ? 5 : 1;
            return "Game speed: " + std::to_string(hudSpeed) + "x. Click for " + std::to_string(next) + "x.";
        }
    }
    for (const Panel& panel : panels)
        if (panel.open && panel.lockRect.w > 0 && inside(panel.lockRect, x, y)) {
            describes = panel.rect;
            return panel.locked ? "Locked: this window stays where it is. Click to let it be dragged again."
                                : "Lock this window where it is, so it can't be dragged by accident.";
        }
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (!it->open || !it->layout || (it->window && !inside(it->rect, x, y)))
            continue;
        // Some controls of the options panel (5) are the program's own.
        const bool optionsPanel = it->id == 5 && !ownTips.empty();
        auto own = [&](const UiElement* e) { return optionsPanel && ownTips.count(e->id) != 0; };
        UiElement* hovered = nullptr;
        findHovered(it->layout, x, y, resourceManager, own, hovered);
        if (!hovered)
            continue;
        if (it->window)
            describes = it->rect;
        int id = hovered->helpId();
        if (id <= 0)
            return ownTips.at(hovered->id);
        auto* button = dynamic_cast<UiButton*>(hovered);
        if (button && !button->isSelected()) {
            int swapped = id == 1066 ? 31065 : id == 1067 ? 31069 : id == 1068 ? 31070 : 0;
            if (swapped)
                return resourceManager ? resourceManager->getString(static_cast<uint32_t>(swapped)) : std::string();
        }
        std::string text = helpText(resourceManager, id);
        if (auto* status = dynamic_cast<UiStatusImage*>(hovered))
            if (size_t at = text.find("%d"); at != std::string::npos)
                text.replace(at, 2, std::to_string(status->value));
        return text;
    }
    return isOverUi(x, y) ? std::string() : mapHint;
}

} // namespace kx1
