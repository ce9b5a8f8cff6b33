#pragma once
// Puts the renderer's target and the render-scale layer's view back as they were when the guard was made;
// the draw-state guard does the same for the draw blend mode and colour.

#include "render/RenderScale.h"

#include <SDL.h>

namespace kx1 {

class RenderTargetGuard {
public:
    explicit RenderTargetGuard(SDL_Renderer* renderer)
        : renderer_(renderer), target_(RenderScale::getRenderTarget(renderer)),
          view_(RenderScale::state(renderer).current) {}
    ~RenderTargetGuard() {
        RenderScale::setRenderTarget(renderer_, target_);
        RenderScale::state(renderer_).current = view_;
        RenderScale::reapply(renderer_);
    }
    RenderTargetGuard(const RenderTargetGuard&) = delete;
    RenderTargetGuard& operator=(const RenderTargetGuard&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* target_;
    RenderScale::View view_;
};

class DrawStateGuard {
public:
    explicit DrawStateGuard(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_GetRenderDrawBlendMode(renderer_, &blend_);
        SDL_GetRenderDrawColor(renderer_, &r_, &g_, &b_, &a_);
    }
    ~DrawStateGuard() {
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
        SDL_SetRenderDrawColor(renderer_, r_, g_, b_, a_);
    }
    DrawStateGuard(const DrawStateGuard&) = delete;
    DrawStateGuard& operator=(const DrawStateGuard&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    Uint8 r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

} // namespace kx1
