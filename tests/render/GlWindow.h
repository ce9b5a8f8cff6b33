#pragma once
// A hidden window with SDL's OpenGL renderer (Mesa under Xvfb) for tests labelled gl.

#include "TestFiles.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <dlfcn.h>

namespace kx1 {

namespace rendertest {

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    GlWindow(int w, int h) {
        // SDL unloads the X11 and OpenGL libraries when video stops; kept loaded, their own allocations
        // still match the leak check's suppressions at exit.
        for (const char* name :
             {"libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXext.so.6", "libXcursor.so.1", "libXi.so.6",
              "libXrandr.so.2", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1", "libXrender.so.1", "libGL.so.1",
              "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0", "libdrm.so.2",
              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(name, RTLD_LAZY | RTLD_NODELETE);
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
