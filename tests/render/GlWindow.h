#pragma once
// A hidden window with SDL's OpenGL renderer (Mesa under Xvfb) for tests labelled gl.

#include "DisplayLibraries.h"
#include "ProgramGuards.h"
#include "TestFiles.h"
#include "render/RenderScale.h"

#include <SDL.h>

namespace kx1 {

namespace rendertest {

struct GlWindow {
    testkit::SdlGuard sdl; // the renderer driver hint goes back to what it was
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    GlWindow(int w, int h) {
        testkit::keepDisplayLibrariesLoaded();
        for (int attempt = 0; attempt < 20 && !up; ++attempt) {
            up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!up)
                SDL_Delay(250);
        }
        if (!up)
            return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window = SDL_CreateWindow("gl test", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    ~GlWindow() {
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (up)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    testkit::ScopedEnv video{"SDL_VIDEODRIVER", "x11"};
    bool up = false;
};

} // namespace rendertest

} // namespace kx1
