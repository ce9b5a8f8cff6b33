// The marine soak zoo's two tanks as the sample game draws them on OpenGL (Mesa under Xvfb): each builds its
// insides (back walls and water) into a view of its own, which the graphics-card tank layer composes once and
// every strip of the tank then shows. The renderer comparisons of the speed checks need exactly this.

#include "../../render/GlWindow.h"
#include "../../shell/ShellFixture.h"
#include "checks/ShowFixtures.h"
#include "objects/Fences.h"
#include "render/OffscreenLayers.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace kx1 {

namespace {

TEST(SoakFixtureTanksGl, BothTanksComposeTheirInsidesOnceAndShowThemThroughEveryStrip) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    std::optional<testkit::LoadedResources> loaded;
    loaded.emplace(Paths::configFile());
    rendertest::GlWindow gl(1280, 720);
    ASSERT_TRUE(gl.renderer) << SDL_GetError();
    const bool gpuWas = Fences::gpuTankLayer(), cacheWas = Fences::portalCacheOn();
    {
        auto world = std::make_unique<World>(&loaded->resources);
        ASSERT_TRUE(world->loadBlank(80, 80));
        ASSERT_EQ(dolphinShowFixture(*world, &loaded->resources).rfind("Stock marine soak ready", 0), 0u);
        world->paused = true;
        world->setViewport({0, 0, 1280, 720}, 1.0f);
        for (const float zoom : {1.0f, 0.5f}) {
            SCOPED_TRACE(zoom);
            world->renderer.zoom = zoom;
            Fences::usePortalCache(true);
            Fences::useGpuTankLayer(true);
            resetOffscreenLayerStats();
            world->draw(gl.renderer);
            const OffscreenLayerStats stats = offscreenLayerStats();
            EXPECT_EQ(stats.renders, 2u);
            EXPECT_GT(stats.draws, 2u * 8u);
        }
    }
    Fences::useGpuTankLayer(gpuWas);
    Fences::usePortalCache(cacheWas);
}

} // namespace

} // namespace kx1
