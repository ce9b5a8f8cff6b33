#pragma once
// The UI scale: how the 800x600 layout space of the base game's screens maps onto a window of any size.

#include "render/DrawState.h"

#include <functional>

struct SDL_Renderer;

namespace kx1 {

class ResourceManager;

// The configured UI scale, copied from the settings at start-up and changed by the interface-size control.
// 0 or below means automatic.
extern float configuredUiScale;
// The scale the options window keeps drawing at while its Interface Size slider is held; 0 at rest. While it
// is above 0 the options window's transform and input use it in place of `uiScale`.
extern float heldUiScale;
// The window x of the most recent mouse motion, press or release, in window pixels (the input collection
// keeps it).
extern int mouseWindowX;

// The window position of the layout space's origin and the scale, in window pixels.
struct UiTransform {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// The automatic scale for an output of w by h pixels: below 1 the fitting scale, from 1 up whole numbers;
// never below 0.5.
float uiScaleFor(int w, int h);
// The largest scale the interface-size control offers: the fitting scale in steps of 0.05, at least 0.5.
float uiScaleStep(int w, int h);
// The scale in use: the configured one within its limits, or the automatic one.
float uiScale(int w, int h);
// The scale and the centred offsets for an output of w by h pixels; the offsets are whole layout units.
UiTransform uiTransformFor(int w, int h);

// The renderer's current output size in pixels (its target's size while one is set); 800 by 600 when the
// query fails.
void uiOutputSize(SDL_Renderer* renderer, int& w, int& h);
// uiTransformFor of the renderer's current output size.
UiTransform uiTransform(SDL_Renderer* renderer);

// Whether textures drawn at `scale` need filtering: never for sharp art, always for smooth art, otherwise
// when the scale is not within 0.01 of a whole number.
bool needsFilteredScaling(float scale);

// Draws one screen or window, given in layout units, at `scale`: art through the graphics card's upscaling
// or a smooth offscreen layer with the text drawn sharp over it afterwards, or everything directly at the
// scale. `draw` may be called twice, once per pass. Leaves the drawing values at rest and the render scale
// at 1.
void drawAtUiScale(SDL_Renderer* renderer, ResourceManager* resources, float scale,
                   const std::function<void(SDL_Renderer*)>& draw);
// Runs `draw` with the viewport on the centred 800x600 area of the transform, at the render-scale layer's
// current scale, then gives the whole output back as viewport.
void drawInCentredArea(SDL_Renderer* renderer, const UiTransform& transform, const std::function<void()>& draw);
// The cached offscreen texture of the smooth path; destroyed with the renderer's end.
void releaseUiSmoothTarget();

} // namespace kx1
