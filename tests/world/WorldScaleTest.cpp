// How a World frame is scaled: the path chosen by zoom, size, filter kind and art, and the own layer with its
// chain of halved layers on the software renderer.

#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using Path = World::ScalePath;
using Filter = World::ScaleFilter;

TEST(WorldScale, ThePathByZoomSizeFilterAndArt) {
    struct Case {
        float z;
        int w, h;
        bool gpu, hd;
        int filterKind, loadFactor;
        Path path;
        int layerW, layerH;
        bool zoomedArt;
        Filter filter;
    };
    const Case cases[] = {
        {1.0f, 1280, 720, false, false, 0, 1, Path::Straight, 0, 0, false, Filter::Unchanged},
        // Zooming out draws into the own layer at the unzoomed size.
        {0.5f, 1280, 720, false, false, 0, 1, Path::OwnLayer, 2560, 1440, false, Filter::Unchanged},
        // A layer above 8192 pixels on a side is not made: straight at 0.25.
        {0.25f, 4000, 3000, false, false, 0, 1, Path::Straight, 0, 0, false, Filter::Unchanged},
        {2.0f, 1280, 720, false, false, 1, 1, Path::Straight, 0, 0, false, Filter::Nearest},
        {1.5f, 1280, 720, false, false, 0, 1, Path::Straight, 0, 0, false, Filter::Linear},
        {2.0f, 1280, 720, false, false, 0, 1, Path::Straight, 0, 0, false, Filter::Nearest},
        {2.0f, 1280, 720, false, false, 0, 3, Path::Straight, 0, 0, true, Filter::Nearest},
        // Zooming in with the smooth kind goes through the own layer, unless HD art or the GPU takes it.
        {1.5f, 1280, 720, false, false, 2, 1, Path::OwnLayer, 854, 480, false, Filter::Unchanged},
        {1.5f, 1280, 720, false, true, 2, 1, Path::Straight, 0, 0, true, Filter::Linear},
        {2.0f, 1280, 720, true, false, 2, 1, Path::GpuLayer, 640, 360, false, Filter::Unchanged},
    };
    for (const Case& c : cases) {
        const World::ScalePlan p = World::planScale(c.z, c.w, c.h, c.gpu, c.hd, c.filterKind, c.loadFactor);
        SCOPED_TRACE(testing::Message() << "zoom " << c.z << " " << c.w << "x" << c.h << " kind " << c.filterKind);
        EXPECT_EQ(p.path, c.path);
        if (c.path != Path::Straight) {
            EXPECT_EQ(p.layerW, c.layerW);
            EXPECT_EQ(p.layerH, c.layerH);
        }
        EXPECT_EQ(p.zoomedArt, c.zoomedArt);
        EXPECT_EQ(p.filter, c.filter);
    }
}

TEST(WorldScale, ZoomedOutFramesGoThroughTheOwnLayerAndOneHalvedLevel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(target);
    {
        World world(nullptr);
        ASSERT_TRUE(world.loadBlank(32, 32));
        world.renderer.zoom = 0.5f;
        world.draw(target);
        EXPECT_EQ(world.layerTargets[0].w, 2560);
        EXPECT_EQ(world.layerTargets[0].h, 1440);
        EXPECT_EQ(world.layerTargets[1].w, 1280);
        EXPECT_EQ(world.layerTargets[1].h, 720);
        EXPECT_FALSE(world.layerTargets[2].texture);
        EXPECT_EQ(world.renderer.zoom, 0.5f);
        // The window is the target again.
        EXPECT_EQ(SDL_GetRenderTarget(target), nullptr);
        // The layers are kept from frame to frame.
        SDL_Texture* kept = world.layerTargets[0].texture;
        world.draw(target);
        EXPECT_EQ(world.layerTargets[0].texture, kept);
        // Back at zoom 1 the world is drawn straight.
        world.renderer.zoom = 1.0f;
        world.layerTargets[0].w = 0;
        world.draw(target);
        EXPECT_EQ(world.layerTargets[0].w, 0);
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace kx1
