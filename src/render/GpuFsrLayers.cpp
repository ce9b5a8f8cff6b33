// The offscreen layers: a picture drawn at its native size into layer 0 (the world) or 1 (the interface) is
// drawn onto the window through EASU into an intermediate of the output's size, then RCAS (or the stylized
// pass) from the intermediate onto the window.

#include "render/GpuFsr.h"
#include "render/GpuFsrGl.h"
#include "render/RenderScale.h"

#include <algorithm>

namespace kx1 {

namespace GpuFsr {

// A change of size destroys the old texture, so its pixels are lost and pointers kept from an
// earlier call are no longer valid. Callers ask again each time instead of holding on to the
// result.
SDL_Texture* layerTexture(SDL_Renderer* renderer, SDL_Texture*& slot, int& slotWidth, int& slotHeight, int width,
                          int height) {
    if (slot && slotWidth == width && slotHeight == height)
        return slot;
    if (slot)
        SDL_DestroyTexture(slot);
    slot = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    slotWidth = slot ? width : 0;
    slotHeight = slot ? height : 0;
    if (!slot)
        return nullptr;
    SDL_SetTextureScaleMode(slot, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_NONE);
    return slot;
}

// When a check fails or the texture can't be made, the render target stays as it was. drawLayer
// notices this by comparing the target with the layer's texture.
void beginLayer(SDL_Renderer* renderer, int index, int width, int height, uint32_t colour) {
    GlState& s = glState();
    if (index < 0 || index > 1 || !renderer || renderer != s.renderer)
        return;
    SDL_Texture* layer = ownTexture(renderer, s.layers[index], std::max(width, 1), std::max(height, 1));
    if (!layer)
        return;
    RenderScale::setRenderTarget(renderer, layer);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The lowest byte is red: 0x80402010 clears to red 0x10, green 0x20, blue 0x40 and alpha 0x80.
    // The caller's draw colour and blend mode are put back after the clear.
    SDL_SetRenderDrawColor(renderer, colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff, colour >> 24);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer, mode);
}

void drawLayer(SDL_Renderer* renderer, int index, float viewWidth, float viewHeight, bool blend,
               const SDL_Rect* destination) {
    GlState& s = glState();
    if (index < 0 || index > 1 || !renderer || renderer != s.renderer || !onOpenGl())
        return;
    const OwnTexture layer = s.layers[index];
    // A layer that beginLayer didn't make the target, or that something else has since replaced as
    // the target, is not drawn.
    if (!layer.texture || RenderScale::getRenderTarget(renderer) != layer.texture)
        return;
    // SDL reports the size of the current target, so the window has to be the target before its
    // output size is asked for.
    RenderScale::setRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1)
        return;
    SDL_Texture* intermediate = ownTexture(renderer, s.intermediates[index], w, h);
    const SDL_Rect d = destination ? *destination : SDL_Rect{0, 0, w, h};
    if (!intermediate || d.w < 1 || d.h < 1)
        return;
    RenderScale::setRenderTarget(renderer, intermediate);
    // Sends SDL's queued drawing now, so that the layer's picture is complete before raw OpenGL
    // calls sample it.
    SDL_RenderFlush(renderer);
    if (bindGlTexture(layer.texture, nullptr, nullptr) != 0) {
        RenderScale::setRenderTarget(renderer, nullptr);
        return;
    }
    const GLuint second = stylizedChosen() && s.stylized ? s.stylized : s.rcas;
    bool bound = false;
    {
        SavedGl saved;
        // The intermediate is as large as the window and SDL keeps a target's top row at y = 0, so
        // the destination rectangle serves as the viewport unchanged.
        gl.Viewport(d.x, d.y, d.w, d.h);
        gl.UseProgram(s.easu);
        uniform1i(s.easu, "src", 0);
        uniform2f(s.easu, "texSize", static_cast<float>(layer.w), static_cast<float>(layer.h));
        // The view can't reach past the layer: a view 700 wide on a layer 640 wide is held to 640.
        uniform2f(s.easu, "inView", std::min(static_cast<float>(layer.w), viewWidth),
                  std::min(static_cast<float>(layer.h), viewHeight));
        uniform4f(s.easu, "dst", static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                  static_cast<float>(d.h));
        uniform1f(s.easu, "outH", static_cast<float>(h));
        uniform1f(s.easu, "flipY", 0);
        drawQuad();

        // SDL binds the window's framebuffer at once; its own viewport follows at its next draw.
        RenderScale::setRenderTarget(renderer, nullptr);
        // From here the first pass's result is the source. If it can't be bound, the second pass
        // is left out and the layer's texture is the one released at the end.
        bound = bindGlTexture(intermediate, nullptr, nullptr) == 0;
        if (bound) {
            // The window's rows count from the bottom in OpenGL. With h = 720, d.y = 100 and d.h =
            // 500 the viewport starts at 720 - 100 - 500 = 120; flipY tells the shader about the
            // same turn.
            gl.Viewport(d.x, h - d.y - d.h, d.w, d.h);
            if (blend) {
                // The colour already carries its alpha, so the source factor is one: a
                // half-covered white pixel (0.5) over a window value of 0.4 gives 0.5 + 0.4 x 0.5
                // = 0.7. Without `blend` the pass overwrites the window.
                gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                gl.Enable(GL_BLEND);
            }
            gl.UseProgram(second);
            uniform1i(second, "src", 0);
            uniform2f(second, "texSize", static_cast<float>(w), static_cast<float>(h));
            uniform4f(second, "dst", static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                      static_cast<float>(d.h));
            uniform1f(second, "outH", static_cast<float>(h));
            uniform1f(second, "flipY", 1);
            if (second == s.rcas)
                uniform1f(second, "con", con());
            else
                uniform1f(second, "strength", stylizedStrength());
            drawQuad();
        }
    }
    // Runs after the guard's scope has closed, so the saved state is back before SDL draws again.
    unbindGlTexture(bound ? intermediate : layer.texture);
}

} // namespace GpuFsr

} // namespace kx1
