// The sprite filtering of the sample small zoo drawn zoomed in: linear between whole zooms unless the sharp
// kind is chosen, nearest at whole zooms, and the render-scale layer's choice as it was after each frame.

#include "../shell/EngineRun.h"
#include "../shell/ShellFixture.h"
#include "render/Display.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

uint64_t frameHash(SDL_Surface* s) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            h = (h ^ testkit::EngineRun::pixel(s, x, y)) * 1099511628211ull;
    return h;
}

TEST(WorldSpriteFilter, ZoomedInSpritesAreFilteredByZoomAndKind) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager& r = loaded.resources;
    loaded.usePalettes(true);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    const int kind = Display::artUpscale();
    {
        World world(&r);
        ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
        world.draw(renderer);
        // The hut and the fountain in the middle of the view.
        world.centerOn(17.0f, 17.0f);
        auto frame = [&](float zoom, int upscale) {
            Display::setArtUpscale(upscale);
            world.renderer.zoom = zoom;
            world.draw(renderer);
            EXPECT_EQ(world.renderer.zoom, zoom);
            EXPECT_EQ(RenderScale::spriteFilter, RenderScale::SpriteFilter::Own);
            return frameHash(target);
        };
        // Between whole zooms the sharp kind keeps texels whole where the others blend them; at a whole zoom
        // both are sharp.
        EXPECT_NE(frame(1.5f, Display::Fsr), frame(1.5f, Display::Sharp));
        EXPECT_EQ(frame(2.0f, Display::Fsr), frame(2.0f, Display::Sharp));

        // A choice standing before the frame is there again after it.
        RenderScale::spriteFilter = RenderScale::SpriteFilter::Nearest;
        Display::setArtUpscale(Display::Fsr);
        world.renderer.zoom = 1.5f;
        world.draw(renderer);
        EXPECT_EQ(RenderScale::spriteFilter, RenderScale::SpriteFilter::Nearest);
        RenderScale::spriteFilter = RenderScale::SpriteFilter::Own;
    }
    Display::setArtUpscale(kind);
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
}

} // namespace
} // namespace kx1
