#pragma once
// The Interface Size row: a slider from 0.5x up to the largest scale the window allows, its value text
// ("Interface Size: 1.5x"), an Auto tick box and the Auto label ("Auto (1x)"). The chosen scale is written to
// [user] uiScale ("%g", 0 automatic) once, when the slider is let go. While the slider is held, either the
// options window keeps drawing at the scale it had (the hold) while the scale in use follows the slider at
// once, or, for a panel that itself changes size, the slider follows the mouse in window pixels and the
// scale in use changes only after the slider has rested on one 0.05 step for 300 ms.

#include <SDL.h>

#include <string>

namespace kx1 {

class UiButton;
class UiScrollBar;
class UiText;

struct UiScaleControl {
    // Null elements detach the control.
    void attach(UiScrollBar* slider, UiText* valueText, UiButton* autoBox, UiText* autoLabel, const std::string& prefix,
                bool holdScale);
    // Once per drawn frame, with the window x at which the 800 by 600 interface is drawn.
    void sync(SDL_Renderer* renderer, float originX);
    // The Auto tick box's click (the box has already changed its state).
    void applyAuto();
    void showValue(float scale);

    UiScrollBar* slider = nullptr;
    UiText* valueText = nullptr;
    UiText* autoLabel = nullptr;
    UiButton* autoBox = nullptr;
    bool holdScale = false;
    int windowWidth = 800, windowHeight = 600;
    std::string prefix;
    float pending = -1; // the scale chosen by the current drag, stored on release; -1 for none
    bool tracking = false;
    float dragX = 0;     // window x of the slider's left edge when the drag began
    float dragWidth = 1; // the slider's width in window pixels then
    int lastStep = -1;
    int lastStepTime = 0;
};

// "%.2fx" without trailing zeros: 1.5x, 2x, 1.25x, 0.5x.
std::string formatScale(float scale);
// The size of the renderer's window; its output size when it has none; 800 by 600 when neither is known.
void rendererWindowSize(SDL_Renderer* renderer, int& width, int& height);

} // namespace kx1
