// A hidden window (1280 x 720 unless asked otherwise) with SDL's OpenGL renderer (Mesa's llvmpipe under Xvfb)
// for the frame benchmarks, made and put away the same way for each of them.
#pragma once

#include "LargeZoo.h"
#include "render/RenderScale.h"

#include <SDL.h>

#include <string>

namespace kx1::benchzoo {

class GlWindow {
public:
    explicit GlWindow(int width = 1280, int height = 720) {
        SDL_LogSetOutputFunction(quiet, nullptr);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // as the program's window batches
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "no video driver";
            return;
        }
        video = true;
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl")
            error = "no OpenGL renderer (run under Xvfb)";
    }
    ~GlWindow() {
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Empty when the window has an OpenGL renderer; otherwise why the benchmark is skipped.
    std::string error;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

private:
    bool video = false;
};

} // namespace kx1::benchzoo
