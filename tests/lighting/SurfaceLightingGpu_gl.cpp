// The frame's lit surfaces drawn by the OpenGL lighting against the processor's drawing of the same frame, both
// on SDL's OpenGL renderer (Mesa under Xvfb) and read back by pixel: a building shadowed by a tower and by a
// unit in the sun, the same through the forced clip path, and lit by a lamp at night; and a mask that cannot be
// bound, which leaves that frame and every later one to the processor.

#include "../render/GlWindow.h"
#include "TestFiles.h"
#include "lighting/DayNightLighting.h"
#include "lighting/GpuLighting.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using LightingAssets::Model;

constexpr uint64_t kAlwaysInSunMaps = uint64_t{1} << 55;
constexpr int kW = 640, kH = 400;

class SurfaceLightingGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(128, 128);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        r = gl->renderer;
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        saved = GraphicsQuality::settings();
        // The unit stands where the hard-edged maps of shadow quality 0 let it shade the house's corners live; soft
        // maps on the card are held against the processor by the lighting checks on the sample game.
        GraphicsQuality::settings().shadowquality = 0;
        map.makeBlank(64, 64, 0);
        view.mapWidth = view.mapHeight = 64;
        view.centerOn(32, 32, 0);
        house.addBox(-1, -1, 1, 1, 0, 2);
        tower.addBox(-0.3f, -0.3f, 0.3f, 0.3f, 0, 7);
        unit.addBox(-0.25f, -0.25f, 0.25f, 0.25f, 0, 1.8f);
        target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        ASSERT_TRUE(target);
    }
    void TearDown() override {
        GpuLighting::overrideSwitch(std::nullopt);
        forceSurfaceClip = false;
        GraphicsQuality::settings() = saved;
        if (target)
            SDL_DestroyTexture(target);
        gl.reset();
    }

    // The house at the centre; by day the tower and the unit stand on the sun's side of it, at night a lamp.
    std::unique_ptr<DayNightLighting> scene(double hour) {
        auto l = std::make_unique<DayNightLighting>();
        l->map = &map;
        l->renderer = r;
        l->viewWidth = kW;
        l->viewHeight = kH;
        l->hour = hour;
        l->sky = skyAtHour(hour);
        add(*l, house, 32, 32);
        if (l->sky.sunElevation > 0.001f) {
            // The shadows fall along the sun's shift: a first sun step on the house alone gives it.
            l->projectModels(view);
            l->updateSun(map, view);
            const float sx = l->sunSlots[0].shiftX, sy = l->sunSlots[0].shiftY, len = std::hypot(sx, sy);
            const float dx = len > 0 ? sx / len : 1, dy = len > 0 ? sy / len : 0;
            add(*l, tower, 32 - 1.7f * dx + 0.5f * dy, 32 - 1.7f * dy - 0.5f * dx);
            DayNightLighting::Instance u;
            u.model = &unit;
            u.x = 32 - 1.45f * dx - 0.6f * dy;
            u.y = 32 - 1.45f * dy + 0.6f * dx;
            u.ownerId = kAlwaysInSunMaps | 9;
            l->actorInstances.push_back(u);
        } else {
            DayNightLighting::Light lamp;
            lamp.x = 33.6f;
            lamp.y = 33.4f;
            lamp.z = 1.6f;
            lamp.reach = 6;
            lamp.power = 2;
            lamp.ownerId = 77;
            l->lights.push_back(lamp);
            l->indexInstances();
            l->buildIrradiance(map);
        }
        return l;
    }
    static void add(DayNightLighting& l, const Model& model, float x, float y) {
        DayNightLighting::Instance b;
        b.model = &model;
        b.x = x;
        b.y = y;
        b.ownerId = l.instances.size() + 1;
        l.instances.push_back(b);
    }
    // One frame's sun step and surface draw into the target, read back.
    std::vector<uint32_t> frame(DayNightLighting& l) {
        l.projectActorFaces(map, view);
        ++l.sunSceneKey;
        ++l.sceneKey;
        l.projectModels(view);
        l.updateSun(map, view);
        RenderScale::setRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        l.drawSurfaceLighting(r, view, 1, 32);
        std::vector<uint32_t> pixels(size_t(kW) * kH);
        if (RenderScale::readPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4) != 0)
            pixels.clear();
        RenderScale::setRenderTarget(r, nullptr);
        return pixels;
    }
    std::vector<uint32_t> drawWith(const char* mode, double hour, std::unique_ptr<DayNightLighting>& l) {
        GpuLighting::overrideSwitch(std::string(mode));
        l = scene(hour);
        return frame(*l);
    }

    struct Comparison {
        int drawn = 0, apart = 0;
    };
    static Comparison compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        Comparison c;
        if (a.size() != b.size() || a.empty())
            return {0, -1};
        for (size_t i = 0; i < a.size(); ++i) {
            c.drawn += (a[i] & 0xFFFFFFu) != 0;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2) {
                    ++c.apart;
                    break;
                }
        }
        return c;
    }

    std::unique_ptr<rendertest::GlWindow> gl;
    SDL_Renderer* r = nullptr;
    SDL_Texture* target = nullptr;
    GraphicsQuality::Settings saved;
    WorldMap map;
    WorldRenderer view;
    Model house, tower, unit;
};

TEST_F(SurfaceLightingGl, TheCardDrawsTheProcessorsPictureByDayAndByNight) {
    struct Case {
        const char* what;
        double hour;
        bool clip;
    } cases[] = {{"a sunny afternoon", 16, false}, {"the clip path forced", 16, true}, {"a lamp at night", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forceSurfaceClip = c.clip;
        std::unique_ptr<DayNightLighting> cpu, card;
        const std::vector<uint32_t> processor = drawWith("", c.hour, cpu);
        const std::vector<uint32_t> gpu = drawWith("1", c.hour, card);
        EXPECT_EQ(cpu->gpuLighting.stats().surfaceDraws, 0u);
        ASSERT_TRUE(card->gpuLighting.ready(r)) << card->gpuLighting.backendName();
        EXPECT_FALSE(card->gpuSurfaceFailed);
        EXPECT_EQ(card->gpuLighting.stats().surfaceDraws, 1u); // one mask page: one draw
        EXPECT_EQ(card->gpuFaces.size(), cpu->surfacesDrawn);
        EXPECT_EQ(card->surfacesDrawn, cpu->surfacesDrawn);

        if (c.hour > 6) {
            // The tower's shadow lies on the house's surfaces, the unit's is sampled live.
            float shadowed = 0;
            for (size_t j = 0; j < cpu->projectedSurfaces.size(); ++j)
                if (cpu->projectedSurfaces[j].instance == 0)
                    for (float v : cpu->projectedSun[0][j].value)
                        shadowed = std::max(shadowed, v);
            EXPECT_GT(shadowed, 0.5f);
            int near = 0;
            for (uint8_t f : cpu->nearCorners)
                near += f;
            EXPECT_GT(near, 0);
            EXPECT_TRUE(card->gpuSunReady);
        } else {
            float lamp = 0;
            ASSERT_FALSE(cpu->surfaceLight.empty());
            for (const auto& rgb : cpu->surfaceLight[0])
                lamp = std::max(lamp, rgb[0]);
            EXPECT_GT(lamp, 0.05f);
        }
        const Comparison d = compare(processor, gpu);
        EXPECT_GT(d.drawn, 3000);
        // Equal within 2 per channel, but for the odd pixel along an edge where the two might rasterise apart.
        EXPECT_LE(d.apart, d.drawn / 1000) << "of " << d.drawn << " drawn pixels";

        // The running frame's draws count on: a second frame is a second draw.
        frame(*card);
        EXPECT_EQ(card->gpuLighting.stats().surfaceDraws, 2u);
    }

    // "ground" keeps the surfaces on the processor.
    std::unique_ptr<DayNightLighting> cpu, ground;
    const std::vector<uint32_t> processor = drawWith("", 16, cpu);
    const std::vector<uint32_t> groundOnly = drawWith("ground", 16, ground);
    EXPECT_EQ(ground->gpuLighting.stats().surfaceDraws, 0u);
    EXPECT_EQ(compare(processor, groundOnly).apart, 0);
}

TEST_F(SurfaceLightingGl, AMaskThatCannotBeBoundFallsBackForGood) {
    std::unique_ptr<DayNightLighting> cpu;
    const std::vector<uint32_t> processor = drawWith("", 16, cpu);

    // In an atlas frame the card holds the only sun maps of the frame; the mask page is swapped for a texture of
    // another renderer, which the OpenGL lighting cannot bind.
    GpuLighting::overrideSwitch(std::string(""));
    std::unique_ptr<DayNightLighting> l = scene(16);
    GpuLighting::overrideSwitch(std::string("atlas"));
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(pixels);
    ASSERT_TRUE(software);
    SDL_Texture* foreign = SDL_CreateTexture(software, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    SDL_Texture* page = l->atlasPage();
    ASSERT_TRUE(page && foreign);
    l->maskPages[0].texture = foreign;
    const uint64_t generation = l->sunSlots[0].generation;
    const SDL_LogPriority renderPriority = SDL_LogGetPriority(SDL_LOG_CATEGORY_RENDER);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_WARN);
    {
        testkit::LogCapture logs;
        l->projectActorFaces(map, view);
        ++l->sunSceneKey;
        ++l->sceneKey;
        l->projectModels(view);
        l->updateSun(map, view);
        ASSERT_TRUE(l->gpuAtlasBuilt) << l->gpuLighting.backendName();
        RenderScale::setRenderTarget(r, target);
        l->drawSurfaceLighting(r, view, 1, 32);
        RenderScale::setRenderTarget(r, nullptr);
        EXPECT_TRUE(l->gpuSurfaceFailed);
        EXPECT_EQ(logs.count("[GpuLighting] surface fallback: mask bind failed"), 1u);
        // The same frame was drawn on the processor from maps the sun step made again on the processor.
        EXPECT_EQ(l->gpuLighting.stats().surfaceDraws, 0u);
        EXPECT_EQ(l->surfacesDrawn, cpu->surfacesDrawn);
        EXPECT_FALSE(l->gpuAtlasBuilt);
        EXPECT_NE(l->sunSlots[0].generation, generation);
        EXPECT_GT(l->sunSlots[0].resolution, 0);

        // Later frames stay on the processor, with the processor's picture, and build no atlas on the card.
        l->maskPages[0].texture = page;
        logs.clear();
        const std::vector<uint32_t> later = frame(*l);
        EXPECT_FALSE(l->gpuAtlasBuilt);
        EXPECT_EQ(l->gpuLighting.stats().surfaceDraws, 0u);
        EXPECT_EQ(logs.count("surface fallback"), 0u);
        EXPECT_EQ(compare(processor, later).apart, 0);
    }
    SDL_LogSetPriority(SDL_LOG_CATEGORY_RENDER, renderPriority);
    SDL_DestroyTexture(foreign);
    RenderScale::destroyRenderer(software);
    SDL_FreeSurface(pixels);
}

} // namespace

} // namespace kx1
