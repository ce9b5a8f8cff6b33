/*
 * Turns an output size into the scale and offsets that centre the 800 by 600 layout space. The
 * sums start from the fitting scale, the smaller of the two side ratios, which also caps the
 * configured scale.
 */
#include "ui/UiScale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kx1 {

float configuredUiScale = 0.0f;
float heldUiScale = 0.0f;
int mouseWindowX = 0;

namespace {

float fit(int w, int h) {
    return std::min(static_cast<float>(w) / 800.0f, static_cast<float>(h) / 600.0f);
}

} // namespace

float uiScaleFor(int w, int h) {
    float m = fit(w, h);
    return std::max(0.5f, m < 1.0f ? m : std::floor(m));
}

float uiScaleStep(int w, int h) {
    float m = fit(w, h);
    // The 0.001 keeps a quotient that rounding left just under a whole step from losing it: 1920
    // by 1080 fits at 1.8, which is 36 steps.
    return std::max(0.5f, std::floor(m / 0.05f + 0.001f) * 0.05f);
}

float uiScale(int w, int h) {
    if (!(configuredUiScale > 0.0f))
        return uiScaleFor(w, h);
    float m = fit(w, h);
    // Below 1 the exact fit is allowed, 0.78 rather than the step 0.75.
    float limit = std::max(uiScaleStep(w, h), m < 1.0f ? m : 0.0f);
    return std::max(0.5f, std::min(configuredUiScale, limit));
}

UiTransform uiTransformFor(int w, int h) {
    UiTransform t;
    t.scale = uiScale(w, h);
    // The margin is rounded in layout units: 1920 wide at 1.8 leaves 133.33, so 133 units or 239.4
    // pixels.
    t.offsetX = std::round((static_cast<float>(w) - 800.0f * t.scale) * 0.5f / t.scale) * t.scale;
    t.offsetY = std::round((static_cast<float>(h) - 600.0f * t.scale) * 0.5f / t.scale) * t.scale;
    return t;
}

void uiOutputSize(SDL_Renderer* renderer, int& w, int& h) {
    w = 800;
    h = 600;
    if (!renderer)
        return;
    int tw = 0, th = 0;
    // While a texture is the target, the output is the texture.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0)
            return;
    } else if (SDL_GetRendererOutputSize(renderer, &tw, &th) != 0) {
        return;
    }
    w = tw;
    h = th;
}

UiTransform uiTransform(SDL_Renderer* renderer) {
    int w, h;
    uiOutputSize(renderer, w, h);
    return uiTransformFor(w, h);
}

bool needsFilteredScaling(float scale) {
    if (artFilterKind == 1)
        return false;
    if (artFilterKind == 2)
        return true;
    return std::fabs(scale - std::round(scale)) >= 0.01f;
}

} // namespace kx1
