// The game screen in a real window with the OpenGL renderer (Mesa under Xvfb).

#include "GameScreenRun.h"
#include "render/Display.h"

#include <dlfcn.h>

#include <cstdlib>

namespace kx1 {

namespace {

TEST(GameScreenRunGl, TheHudOverTheWorldInARealWindow) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // Kept loaded so that the leak check at exit can still name the system libraries' own allocations.
    for (const char* name : {"libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXext.so.6", "libXcursor.so.1",
                             "libXi.so.6", "libXrandr.so.2", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1",
                             "libXrender.so.1", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                             "libglapi.so.0", "libdrm.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);
    testkit::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    testkit::ScopedEnv renderer("KX_RENDERER", std::nullopt);
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    EXPECT_STREQ(Display::rendererName(), "opengl");
    testkit::playTheGameScreen(run, "game-screen-gl.png");
}

} // namespace

} // namespace kx1
