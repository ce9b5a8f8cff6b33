#pragma once
// The scroll bar element of the layouts (type "UIScrollBar"). Linked to a scrollable element (a list box, a
// paged text, a scrolling region), it stands at the right edge of the element's scroll rectangle with two
// arrows, a track and a thumb, and is there only while the element has something to scroll. Without a
// target it is a horizontal slider from 0 to 100 placed by its own section.

#include "ui/UiElement.h"

#include <functional>
#include <string>

namespace kx1 {

class Animation;
class UiScrollable;

class UiScrollBar : public UiElement {
public:
    static constexpr int MinimumWidth = 12;

    UiScrollBar(IniReader* ini, ResourceManager* resources, const std::string& section);

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;

    // The slider's value, clamped to 0..100; `onChange` is not called.
    void setValue(int v);
    // A slider drag to the x position: the value under it, reported to `onChange` when it changed.
    void setFromX(int x);

    std::function<void(int)> onChange; // slider: a drag changed the value
    UiScrollable* target = nullptr;    // the linked element; null for a slider
    Animation* background = nullptr;   // all four the resources'
    Animation* upArrow = nullptr;
    Animation* downArrow = nullptr;
    Animation* thumb = nullptr;
    SDL_Rect upRect{}, downRect{}, trackRect{}, thumbRect{};
    bool hoverUp = false, hoverDown = false;
    bool dragging = false;
    int grab = 0;
    bool hasWidth = false;
    int value = 0;

private:
    void drawLinked(SDL_Renderer* renderer);
    void drawSlider(SDL_Renderer* renderer, const SDL_Rect& parent);
    void linkedInput(const std::vector<Input>& events);
    void sliderInput(const std::vector<Input>& events);
};

} // namespace kx1
