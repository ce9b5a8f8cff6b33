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
#include <cstdlib>
#include <memory>
#include <vector>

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

// The small sample zoo with the game's palettes and a snack stand set beside the road.
class SampleNight : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.init());
        loaded = std::make_unique<testkit::LoadedResources>(Paths::configFile());
        loaded->usePalettes(true);
        zoo = std::make_unique<World>(&loaded->resources);
        ASSERT_TRUE(zoo->loadFreeform("maps/samplesmall.zoo"));
        ASSERT_TRUE(zoo->objects.add("scenery/building/snack.ai", 15.0f, 17.0f, 1));
    }
    World& sample() { return *zoo; }

    testkit::ShellGame shell;
    std::unique_ptr<testkit::LoadedResources> loaded;
    std::unique_ptr<World> zoo;
};

TEST_F(SampleNight, SnackStandsLightTheirSignsAtMidnight) {
    World& world = sample();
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

// A 640 x 480 frame on the processor over the middle of the sample zoo at 16:00 with the lighting on; the
// lighting switch is put back and the frame given up at the end.
struct SunUpFrame {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? RenderScale::createSoftwareRenderer(target) : nullptr;
    const bool saved = ExtraFlags::daynight;

    explicit SunUpFrame(World& world) {
        ExtraFlags::daynight = true;
        world.lightingHour() = 16;
        world.centerOn(16.5f, 17.0f);
    }
    ~SunUpFrame() {
        ExtraFlags::daynight = saved;
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (target)
            SDL_FreeSurface(target);
    }
    SunUpFrame(const SunUpFrame&) = delete;
    SunUpFrame& operator=(const SunUpFrame&) = delete;
};

// Leaving the zoo for the start screen gives back what the lighting keeps between frames (sun maps, receivers,
// projected surfaces, models, silhouettes and textures); the next lit frames make it again and look as before.
TEST_F(SampleNight, LeavingTheZooGivesTheLightingsMemoryBack) {
    World& world = sample();
    SunUpFrame frame(world); // the sun is up: sun maps, receivers and shadows
    ASSERT_TRUE(frame.renderer);
    SDL_Surface* target = frame.target;
    SDL_Renderer* renderer = frame.renderer;
    // Frames until the background model builds are in and the picture stands still.
    auto settle = [&] {
        for (int i = 0; i < 40; ++i) {
            world.draw(renderer);
            for (auto& [key, pending] : world.lighting.pendingModels)
                pending.model.wait();
            for (auto& [key, pending] : world.lighting.pendingActorModels)
                pending.model.wait();
        }
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const uint8_t*>(target->pixels);
        return std::vector<uint8_t>(p, p + size_t(target->pitch) * size_t(target->h));
    };
    const std::vector<uint8_t> before = settle();
    const uint64_t held = world.lighting.heldBytes();
    EXPECT_GT(held, uint64_t{4} << 20);
    EXPECT_GT(world.lighting.sunSlots[0].resolution, 0);

    world.releaseDrawTextures();
    EXPECT_LT(world.lighting.heldBytes(), uint64_t{64} << 10) << "of " << held;
    EXPECT_EQ(world.lighting.sunSlots[0].resolution, 0);
    EXPECT_TRUE(world.lighting.receivers.empty());
    EXPECT_TRUE(world.lighting.models.empty());

    EXPECT_EQ(settle(), before);
    EXPECT_GT(world.lighting.heldBytes(), held / 2);
}

// The zoomed-out layer is a texture, whose shadows the processor lays through the lighting's store; a frame
// drawn straight into the output needs no store, and ends with none kept, whatever layers came before it.
TEST_F(SampleNight, TheShadowStoreIsKeptOnlyWhileFramesUseIt) {
    World& world = sample();
    SunUpFrame frame(world); // the sun is up: the ground's shadows are laid
    ASSERT_TRUE(frame.renderer);
    SDL_Renderer* renderer = frame.renderer;
    const float savedZoom = world.renderer.zoom;
    // Frames at a zoom, and the store's room after them.
    auto framesAt = [&](float zoom) {
        world.renderer.zoom = zoom;
        for (int i = 0; i < 20; ++i) {
            world.draw(renderer);
            for (auto& [key, pending] : world.lighting.pendingModels)
                pending.model.wait();
        }
        return world.lighting.shadowStore.bytes();
    };
    EXPECT_GT(framesAt(0.5f), 0u);
    EXPECT_EQ(framesAt(1.0f), 0u);
    EXPECT_GT(framesAt(0.5f), 0u);
    world.releaseDrawTextures();
    EXPECT_EQ(world.lighting.shadowStore.bytes(), 0u);
    world.renderer.zoom = savedZoom;
}

// On a frame whose pixels the processor can reach the lighting lays the sun's shadows itself; the frame is the
// renderer's own but for the multiply by the light, which rounds within 2 of SDL's.
TEST_F(SampleNight, ShadowsLaidByTheProcessorLookAsTheRenderersOwn) {
    World& world = sample();
    ASSERT_TRUE(world.objects.add("scenery/building/snack.ai", 18.0f, 17.0f, 0));
    const bool saved = ExtraFlags::daynight;
    ExtraFlags::daynight = true;
    world.lightingHour() = 16;
    world.centerOn(16.5f, 18.0f);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    // The same renderer (and so the same textures) with its pixels hidden from the lighting, then shown.
    auto frame = [&](bool reachable, uint32_t& spriteShadows) {
        RenderScale::state(renderer).surface = reachable ? target : nullptr;
        for (int i = 0; i < 30; ++i) {
            world.draw(renderer);
            for (auto& [key, pending] : world.lighting.pendingModels)
                pending.model.wait();
            for (auto& [key, pending] : world.lighting.pendingActorModels)
                pending.model.wait();
        }
        SDL_RenderFlush(renderer);
        spriteShadows = world.lighting.drawnSpriteShadows;
        const auto* p = static_cast<const uint8_t*>(target->pixels);
        return std::vector<uint8_t>(p, p + size_t(target->pitch) * size_t(target->h));
    };
    uint32_t byRenderer = 0, byProcessor = 0;
    const std::vector<uint8_t> sdl = frame(false, byRenderer), ours = frame(true, byProcessor);
    ExtraFlags::daynight = saved;
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(target);
    EXPECT_GT(byProcessor, 0u);
    EXPECT_EQ(byProcessor, byRenderer);
    ASSERT_EQ(sdl.size(), ours.size());
    int worst = 0;
    for (size_t i = 0; i < sdl.size(); ++i)
        if (i % 4 != 3) // the alpha byte
            worst = std::max(worst, std::abs(int(sdl[i]) - int(ours[i])));
    EXPECT_LE(worst, 2);
}

} // namespace

} // namespace kx1
