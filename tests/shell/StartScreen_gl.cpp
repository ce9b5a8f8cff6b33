// The start screen in a real window with the OpenGL renderer (Mesa under Xvfb).

#include "DisplayLibraries.h"
#include "EngineRun.h"
#include "render/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kx1 {

namespace {

TEST(StartScreenGl, TheStartScreenInARealWindow) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testkit::keepDisplayLibrariesLoaded();
    testkit::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    testkit::ScopedEnv renderer("KX_RENDERER", std::nullopt);
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    EXPECT_STREQ(Display::rendererName(), "opengl");
    ASSERT_TRUE(currentLayout);
    ASSERT_TRUE(currentLayout->findElement(7119));

    // A few frames for the window to settle, then the picture as it is presented.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run.frame());
    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    testkit::EngineRun::saveArtifact(shot, "start-screen-gl.png");
    int lit = 0;
    for (int y = 0; y < shot->h; y += 8)
        for (int x = 0; x < shot->w; x += 8)
            lit += testkit::EngineRun::pixel(shot, x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    SDL_FreeSurface(shot);

    ASSERT_TRUE(run.click(7116));
    EXPECT_FALSE(run.frame());
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
