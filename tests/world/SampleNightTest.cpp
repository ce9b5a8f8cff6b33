// The small sample zoo drawn at midnight with the day-night lighting on: two snack stands set beside the
// road light their signs above the darkened ground. The frame goes into the artifacts.

#include "../shell/EngineRun.h"
#include "../shell/ShellFixture.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

// Pixels brighter than midnight leaves any daylit colour, in the square of `half` round the frame's middle.
int brightAroundMiddle(SDL_Surface* s, int half) {
    int n = 0;
    for (int y = s->h / 2 - half; y < s->h / 2 + half; ++y)
        for (int x = s->w / 2 - half; x < s->w / 2 + half; ++x) {
            const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            n += std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 200;
        }
    return n;
}

TEST(SampleNight, SnackStandsLightTheirSignsAtMidnight) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager& r = loaded.resources;
    loaded.usePalettes(true);
    World world(&r);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    ASSERT_TRUE(world.objects.add("scenery/building/snack.ai", 15.0f, 17.0f, 1));
    ASSERT_TRUE(world.objects.add("scenery/building/snack.ai", 18.0f, 17.0f, 0));

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    const bool saved = ExtraFlags::daynight;
    world.draw(renderer);
    world.centerOn(16.5f, 17.0f);
    world.draw(renderer);
    const int byDay = brightAroundMiddle(target, 160);

    ExtraFlags::daynight = true;
    world.lightingHour() = 0;
    // The lit models and patches are made over a few frames.
    for (int i = 0; i < 30; ++i)
        world.draw(renderer);
    SDL_RenderPresent(renderer);
    testkit::EngineRun::saveArtifact(target, "sample-night.png");
    const int atNight = brightAroundMiddle(target, 160);
    ExtraFlags::daynight = saved;
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
    EXPECT_GT(atNight, 400) << "by day " << byDay;
}

} // namespace

} // namespace kx1
