// The sample game's small zoo loaded from the game folder, stepped for ten seconds and drawn.

#include "../shell/EngineRun.h"
#include "../shell/ShellFixture.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {} // namespace

uint64_t worldChecksum(SDL_Surface* s) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            h = (h ^ testkit::EngineRun::pixel(s, x, y)) * 1099511628211ull;
    return h;
}

namespace {

TEST(WorldEndToEnd, TheSmallZooLoadsStepsAndIsDrawn) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager& r = loaded.resources;
    loaded.usePalettes(true);

    World world(&r);
    testkit::LogCapture log;
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    EXPECT_TRUE(log.contains("[World] File loaded: "));
    EXPECT_TRUE(log.contains("[World]   Map: 32x32 tiles"));
    // The world loop and random sounds come from the game's files.
    world.loadWorldSounds("");
    EXPECT_GE(world.worldLoopChannel, -1);
    EXPECT_EQ(world.randomChance, 3);
    EXPECT_EQ(world.randomSounds.size(), 2u);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    // The first frame places the stored view.
    world.draw(renderer);
    // The view over the hut, a fountain, street lamps, the fenced exhibit and the zoo gate at the road's west end;
    // dung and litter in its middle.
    world.centerOn(17.0f, 17.0f);
    world.draw(renderer);
    WorldRenderer::Pick centre = world.centreTile();
    ASSERT_TRUE(centre.found);
    for (int i = 0; i < 5; ++i) {
        world.piles.addDung(-1, centre.x + float(i) * 0.7f, centre.y, false, i % 3);
        world.piles.add(Piles::Trash, -1, centre.x, centre.y + float(i) * 0.6f);
    }
    // Two amblers put into the fenced exhibit as a saved zoo restores them (the map carries none that map
    // loading restores).
    const int ambler = world.animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    ASSERT_GE(world.animals.adopt(ambler, false, 21.5f, 21.5f, &world.map, &world.fenceAnswers, true, 1), 0);
    ASSERT_GE(world.animals.adopt(ambler, true, 24.5f, 23.5f, &world.map, &world.fenceAnswers, true, 5), 0);
    ASSERT_TRUE(world.piles.artFor(world.piles.piles.front()));
    ASSERT_TRUE(world.piles.artFor(world.piles.piles.back()));
    // Ten seconds on from the time of day the map stored.
    const double start = world.worldClock;
    EXPECT_EQ(start, world.reader.worldClock >= 0 ? world.reader.worldClock : 0.0);
    for (int i = 0; i < 600; ++i)
        world.update(nullptr, 1.0f / 60, 1.0f / 60);
    EXPECT_NEAR(world.worldClock, start + 10.0, 1e-3);

    world.draw(renderer);
    SDL_RenderPresent(renderer);
    testkit::EngineRun::saveArtifact(target, "world-small-zoo.png");
    const uint64_t first = worldChecksum(target);
    EXPECT_EQ(first, 0xc4ebe4d80da8ea85ull) << std::hex << first;
    // The same frame again draws the same picture, and the view's zoom is what it was.
    world.draw(renderer);
    EXPECT_EQ(worldChecksum(target), first);
    EXPECT_EQ(world.renderer.zoom, 1.0f);
    EXPECT_EQ(world.viewW, 1280);
    // The process-wide art stores hold textures of this renderer: they go first, as in the shell's clean-up.
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

} // namespace
} // namespace kx1
