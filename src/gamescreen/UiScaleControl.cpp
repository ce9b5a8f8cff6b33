/*
 * Turns a slider position into the interface scale and back, polled once per frame. attach
 * connects the elements and clears any drag state; until it has supplied a slider, sync returns at
 * once. During a drag, sync computes a stepped scale and keeps it in pending, and the first sync
 * after the release makes it the configured scale and writes the setting. Outside a drag the data
 * runs the other way: the slider, value text and tick box follow the scale in use.
 */
#include "gamescreen/UiScaleControl.h"

#include "foundation/Settings.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiScale.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

std::string scaleSetting(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return text;
}

void setIfChanged(UiText* text, const std::string& value) {
    if (text && text->getText() != value)
        text->setText(value);
}

} // namespace

std::string formatScale(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(scale));
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        // The loop stops at the point, so 10.00 loses only its decimals and ends as 10.
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s + "x";
}

void rendererWindowSize(SDL_Renderer* renderer, int& width, int& height) {
    width = 800;
    height = 600;
    if (!renderer)
        return;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window that reports a zero size leaves the 800 by 600 set above.
        if (w > 0 && h > 0) {
            width = w;
            height = h;
        }
        return;
    }
    uiOutputSize(renderer, width, height);
}

void UiScaleControl::attach(UiScrollBar* s, UiText* value, UiButton* box, UiText* label, const std::string& text,
                            bool hold) {
    slider = s;
    valueText = value;
    autoBox = box;
    autoLabel = label;
    prefix = text;
    holdScale = hold;
    tracking = false;
    // Drops a scale that an earlier drag chose but that was not stored yet.
    pending = -1;
    // The position is read every frame by `sync`.
    if (slider)
        slider->onChange = [](int) {};
    if (autoBox)
        autoBox->onPress = [this] { applyAuto(); };
}

void UiScaleControl::showValue(float scale) {
    setIfChanged(valueText, prefix + formatScale(scale));
}

void UiScaleControl::sync(SDL_Renderer* renderer, float originX) {
    if (!slider)
        return;
    rendererWindowSize(renderer, windowWidth, windowHeight);
    const float top = uiScaleStep(windowWidth, windowHeight);

    if (slider->dragging) {
        const int now = static_cast<int>(UiDevice::ticks());
        if (!tracking) {
            tracking = true;
            lastStep = -1;
            if (holdScale) {
                heldUiScale = uiScale(windowWidth, windowHeight);
            } else {
                // The slider's place is fixed at the start of the drag. Reading it each frame
                // would move the reference whenever the panel changes size under the mouse.
                float s = uiScale(windowWidth, windowHeight);
                SDL_Rect r = slider->bounds();
                dragX = static_cast<float>(r.x) * s + originX;
                dragWidth = std::max(static_cast<float>(r.w) * s, 1.0f);
            }
        }
        int position = slider->value;
        if (!holdScale) {
            float f = std::clamp((static_cast<float>(mouseWindowX) - dragX) / dragWidth, 0.0f, 1.0f);
            position = std::clamp(static_cast<int>(std::lround(f * 100.0f)), 0, 100);
            slider->setValue(position);
        }
        // Maps 0 to 100 onto 0.5 to top and rounds to steps of 0.05. With top 2.0, position 33
        // gives 0.995, which becomes 1.0.
        float v = std::round((0.5f + static_cast<float>(position) / 100.0f * (top - 0.5f)) / 0.05f) * 0.05f;
        // The inner max keeps the upper bound from falling below 0.5, as std::clamp requires.
        v = std::clamp(v, 0.5f, std::max(top, 0.5f));
        int step = static_cast<int>(std::lround(v / 0.05f));
        // Steps start at 10, so the -1 set at the start of a drag always differs and restarts the
        // timer.
        if (step != lastStep) {
            lastStep = step;
            lastStepTime = now;
        }
        if (holdScale || now - lastStepTime >= 300)
            configuredUiScale = v;
        showValue(v);
        pending = v;
    } else {
        tracking = false;
    }

    if (pending >= 0 && !slider->dragging) {
        configuredUiScale = pending;
        heldUiScale = 0;
        writeSetting("user", "uiScale", scaleSetting(pending));
        pending = -1;
    }

    const float current = uiScale(windowWidth, windowHeight);
    if (!tracking) {
        int position = 0;
        // Without this test a top of 0.5 would divide by zero.
        if (top > 0.5f)
            position = std::clamp(static_cast<int>(std::lround((current - 0.5f) / (top - 0.5f) * 100.0f)), 0, 100);
        slider->setValue(position);
        showValue(current);
    }
    if (autoBox)
        autoBox->setSelected(configuredUiScale <= 0 && !tracking);
    setIfChanged(autoLabel, "Auto (" + formatScale(uiScaleFor(windowWidth, windowHeight)) + ")");
}

void UiScaleControl::applyAuto() {
    // Read before the setting changes, so unticking Auto fixes the size currently in use.
    float s = uiScale(windowWidth, windowHeight);
    if (autoBox && autoBox->isSelected())
        s = 0;
    configuredUiScale = s;
    writeSetting("user", "uiScale", scaleSetting(s));
}

} // namespace kx1
