#pragma once
// Puts the renderer's target and the render-scale layer's view back as they were when the guard was made.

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

} // namespace kx1
