// The sample zoo drawn by the OpenGL renderer in a real window (Mesa under Xvfb).

#include "../shell/EngineRun.h"
#include "../shell/ShellFixture.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {
namespace {

TEST(WorldDrawGl, TheSmallZooInAnOpenGlWindow) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // Kept loaded so that the leak check at exit can name the system libraries' own allocations.
    for (const char* name : {"libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXext.so.6", "libXcursor.so.1",
                             "libXi.so.6", "libXrandr.so.2", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1",
                             "libXrender.so.1", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                             "libglapi.so.0", "libdrm.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);
    // SDL reads this variable when its video subsystem starts, so it has to be set before
    // SDL_InitSubSystem runs.
    testkit::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager& r = loaded.resources;
    loaded.usePalettes(true);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The hint takes effect only when a renderer is created, so it must come before
    // SDL_CreateRenderer. SDL may fall back to another driver if the hint cannot be met, which is
    // why the driver's name is checked afterwards.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("world", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_TRUE(renderer) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    EXPECT_STREQ(info.name, "opengl");
    {
        // The inner block ends the World's life while the renderer still exists; the art caches
        // and then the renderer are released after it.
        World world(&r);
        ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
        world.draw(renderer);
        // Asked for only after a first draw, because that frame places the view stored in the map.
        WorldRenderer::Pick centre = world.centreTile();
        ASSERT_TRUE(centre.found);
        for (int i = 0; i < 5; ++i)
            world.piles.addDung(-1, centre.x + float(i) * 0.7f, centre.y, false, 0);
        // 600 steps of 1/60 second make ten seconds of game time, with the dung already on the
        // ground.
        for (int i = 0; i < 600; ++i)
            world.update(nullptr, 1.0f / 60, 1.0f / 60);
        world.draw(renderer);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        // The pixels are read before any SDL_RenderPresent, since the back buffer's content is
        // undefined once presented. The surface has the window's size and the requested format, so
        // the rows match its pitch.
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0);
        testkit::EngineRun::saveArtifact(shot, "world-small-zoo-gl.png");
        int lit = 0;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x)
                lit += testkit::EngineRun::pixel(shot, x, y) != 0;
        // The bar is 200 of 921,600 pixels: it tells a drawn frame from an empty one without
        // fixing the picture.
        EXPECT_GT(lit, 5 * 40);
        SDL_FreeSurface(shot);
    }
    // The process-wide art stores hold textures of this renderer: they go first, as in the shell's clean-up.
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace kx1
