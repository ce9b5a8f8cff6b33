/*
 * Draws a screen at the UI scale in one or two passes. With upscaling or smooth art, the first
 * pass paints the art at layout size into an offscreen layer, which is stretched over the output,
 * and the second adds the text at full scale. Otherwise a single pass draws both. The pass and
 * filter values are shared state that the draw callback's drawing depends on, so they are set
 * before each call and reset at the end.
 */
#include "foundation/ResourceManager.h"
#include "render/GpuFsr.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiScale.h"

#include <SDL.h>

#include <cmath>

namespace kx1 {

namespace {

struct SmoothTarget {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};
SmoothTarget uiSmoothTarget;

// Colour and alpha as premultiplied pixels blend: one, one minus source alpha.
SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_Texture* smoothTarget(SDL_Renderer* renderer, int w, int h) {
    SmoothTarget& t = uiSmoothTarget;
    // One texture is kept between frames and replaced only when the wanted size changes.
    if (t.texture && (t.w != w || t.h != h)) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        // The texture stays null here, so the next call tries again.
        if (!t.texture)
            return nullptr;
        t.w = w;
        t.h = h;
        SDL_ScaleMode mode;
        if (SDL_GetTextureScaleMode(t.texture, &mode) != 0 || mode != SDL_ScaleModeLinear)
            SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        // Art blended onto a cleared layer already has its colour multiplied by alpha. Ordinary
        // blending would multiply it a second time and darken soft edges.
        SDL_SetTextureBlendMode(t.texture, premultipliedBlend());
    }
    return t.texture;
}

// The art pass into the smooth layer; false when the layer cannot be had (the final pass then draws all).
bool drawSmoothArt(SDL_Renderer* renderer, float scale, int w, int h, const std::function<void(SDL_Renderer*)>& draw) {
    // Rounded up so that the stretched layer reaches the right and bottom edges: 1920 at 1.8 needs
    // 1067 pixels, which cover 1920.6.
    int lw = static_cast<int>(std::ceil(w / scale));
    int lh = static_cast<int>(std::ceil(h / scale));
    SDL_Texture* layer = smoothTarget(renderer, lw, lh);
    if (!layer)
        return false;
    SDL_Texture* previous = RenderScale::getRenderTarget(renderer);
    RenderScale::setRenderTarget(renderer, layer);
    SDL_BlendMode blend;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The layer still holds the previous frame. Cleared to zero alpha, it leaves the output
    // beneath visible wherever no art is drawn.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    uiLinearFiltering = 0;
    uiDrawPass = 1;
    draw(renderer);
    // The old target must be back before the layer is drawn, or the layer would be drawn onto
    // itself.
    RenderScale::setRenderTarget(renderer, previous);
    // At the layer's own scale, like every drawing of the render-scale layer.
    SDL_FRect dst{0, 0, lw * scale, lh * scale};
    RenderScale::renderTextureF(renderer, layer, nullptr, &dst);
    // Left set for the caller, whose final draw then adds the text.
    uiDrawPass = 2;
    return true;
}

} // namespace

void drawAtUiScale(SDL_Renderer* renderer, ResourceManager* resources, float scale,
                   const std::function<void(SDL_Renderer*)>& draw) {
    if (resources && resources->fontManager())
        resources->fontManager()->scale = scale > 0 ? scale : 1.0f;
    int w, h;
    uiOutputSize(renderer, w, h);

    // At a scale of 1 the layer would be as large as the output, so the direct pass does.
    bool smooth = artFilterKind == 2 && std::fabs(scale - 1.0f) > 0.001f;
    if (GpuFsr::upscalesZoom(scale)) {
        GpuFsr::beginLayer(renderer, 1, static_cast<int>(std::ceil(w / scale)), static_cast<int>(std::ceil(h / scale)),
                           0);
        uiLinearFiltering = 0;
        uiDrawPass = 1;
        draw(renderer);
        GpuFsr::drawLayer(renderer, 1, w / scale, h / scale, true);
        uiDrawPass = 2;
    } else if (smooth) {
        // Without the layer one direct pass draws everything, unfiltered.
        if (!drawSmoothArt(renderer, scale, w, h, draw)) {
            uiDrawPass = 0;
            uiLinearFiltering = 0;
        }
    } else {
        uiLinearFiltering = needsFilteredScaling(scale) ? 1 : 0;
    }

    RenderScale::setScale(renderer, scale, scale);
    draw(renderer);
    RenderScale::setScale(renderer, 1, 1);
    uiDrawPass = 0;
    uiLinearFiltering = 0;
}

void drawInCentredArea(SDL_Renderer* renderer, const UiTransform& t, const std::function<void()>& draw) {
    RenderScale::State& st = RenderScale::state(renderer);
    RenderScale::View& v = st.current;
    v.wholeOutput = false;
    // The offset goes back to whole layout units and then to the current scale: 239.4 at 1.8 is
    // 133 units, which lands at 133 in a layer of scale 1 and at 239.4 in the direct pass.
    v.viewportX = std::round(t.offsetX / t.scale) * v.scaleX;
    v.viewportY = std::round(t.offsetY / t.scale) * v.scaleY;
    v.viewportW = 800.0 * v.scaleX;
    v.viewportH = 600.0 * v.scaleY;
    RenderScale::applyViewport(renderer, st);
    // SDL takes the clip rectangle relative to the viewport, so it is applied again after each
    // viewport change.
    if (v.clipEnabled)
        RenderScale::applyClipRect(renderer, st);
    draw();
    v.wholeOutput = true;
    RenderScale::applyViewport(renderer, st);
    if (v.clipEnabled)
        RenderScale::applyClipRect(renderer, st);
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it. The emptied record makes the next smooth draw create a new texture.
void releaseUiSmoothTarget() {
    if (uiSmoothTarget.texture)
        SDL_DestroyTexture(uiSmoothTarget.texture);
    uiSmoothTarget = {};
}

} // namespace kx1
