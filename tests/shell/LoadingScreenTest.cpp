// The loading screen's picture and bar, the loading job on its worker, and the detached preload.

#include "shell/LoadingScreen.h"

#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "render/Window.h"
#include "zoo/Research.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(LoadingScreenLayout, PictureCentredAndBarByProgress) {
    // The window is w by h and the picture bw by bh. The bar is given relative to the picture's
    // corner, while filled is in window coordinates and already cut to the progress.
    struct Case {
        int w, h, bw, bh;
        Config::Rect bar;
        float progress;
        SDL_Rect picture, filled;
    };
    for (const Case& c : {
             // The picture starts at (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144, so the bar
             // is at 192 + 20 = 212 and 144 + 400 = 544, and 33% of 600 fills 198. In the 801 x
             // 601 case the odd pixel is dropped, and 66% of 354, 233.64, is cut to 233.
             Case{1024, 768, 640, 480, {20, 400, 600, 12}, 33, {192, 144, 640, 480}, {212, 544, 198, 12}},
             Case{1024, 768, 640, 480, {20, 400, 600, 12}, 100, {192, 144, 640, 480}, {212, 544, 600, 12}},
             Case{801, 601, 800, 600, {229, 417, 354, 23}, 66, {0, 0, 800, 600}, {229, 417, 233, 23}},
             // No picture: the bar is placed from the window's centre; no rectangle: nothing to fill.
             Case{800, 600, 0, 0, {10, 10, 100, 5}, 50, {400, 300, 0, 0}, {410, 310, 50, 5}},
             Case{800, 600, 640, 480, {0, 0, 0, 0}, 100, {80, 60, 640, 480}, {80, 60, 0, 0}},
         }) {
        LoadingLayout at = loadingLayout(c.w, c.h, c.bw, c.bh, c.bar, c.progress);
        EXPECT_TRUE(SDL_RectEquals(&at.picture, &c.picture)) << c.w << " " << c.progress;
        EXPECT_TRUE(SDL_RectEquals(&at.bar, &c.filled))
            << c.w << " " << c.progress << ": " << at.bar.x << "," << at.bar.y << " " << at.bar.w << "x" << at.bar.h;
    }
}

TEST(LoadingScreenRun, TheSampleGameLoadsToOneHundredAndPreloads) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::ScopedCwd cwd(dir / "game");
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "game" / "zoo.ini").string());
    Window::resetGeometryState();
    auto window = std::make_unique<Window>("KX1-Engine", 800, 600);
    {
        // The inner scope ends the resources and settings before the window is released.
        Config settings((dir / "game" / "zoo.ini").string());
        ResourceManager resources(&settings);
        EXPECT_EQ(showLoadingScreen(*window, settings, resources), 100.0f);
        EXPECT_TRUE(resources.exists("sounds/uiclick.wav")); // the map is there once it returns

        // The preload works on &resources, so it must be waited for before the checks below and
        // before this scope destroys them.
        preloadThread(&resources);
        waitForPreload();
        EXPECT_GT(ItemCatalog::instance()->size(), 0u);
        EXPECT_TRUE(Research::instance().loaded);
    }
    window.reset();
}

} // namespace

} // namespace kx1
