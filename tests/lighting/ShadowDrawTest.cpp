// Shadows and lit surfaces drawn on the software renderer and read back by pixel: a unit beside a raised block
// shadows the ground and the block's wall; the lit surfaces keep the sky colour of their instance where the sun
// reaches a flat top, share one draw call per mask page, are clipped at the terrain, and look the same through
// the clip path.

#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

using LightingAssets::Model;
using Point = LightingAssets::Point;

constexpr uint64_t kAlwaysInSunMaps = uint64_t{1} << 55;

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h, Uint8 grey) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, grey, grey, grey, 255);
            SDL_RenderClear(renderer);
        }
    }
    ~Canvas() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SDL_Color at(float x, float y) const {
        SDL_RenderFlush(renderer);
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= surface->w || py >= surface->h)
            return {0, 0, 0, 0};
        const uint32_t v = static_cast<const uint32_t*>(surface->pixels)[py * (surface->pitch / 4) + px];
        return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    }
    void save(const char* name) const {
        SDL_RenderFlush(renderer);
        const std::filesystem::path artifacts = std::filesystem::path(KX1_TEST_ARTIFACTS);
        std::filesystem::create_directories(artifacts);
        IMG_SavePNG(surface, (artifacts / name).string().c_str());
    }
};

// A 64 x 64 map with a block of 4 x 4 tiles raised 3 at (30, 30), lit at 16:00.
class ShadowScene : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        GraphicsQuality::settings().shadowquality = 0;
        map.makeBlank(64, 64, 0);
        for (int y = 30; y < 34; ++y)
            for (int x = 30; x < 34; ++x) {
                map.rows[size_t(y)][size_t(x)].corner = {3, 3, 3, 3};
                map.rows[size_t(y)][size_t(x)].height = 3;
            }
        map.touch();
        view.mapWidth = view.mapHeight = 64;
        tall.addBox(-0.3f, -0.3f, 0.3f, 0.3f, 0, 8);
    }
    void TearDown() override { GraphicsQuality::settings().shadowquality = 2; }

    std::unique_ptr<DayNightLighting> lit(bool withUnit, float ux, float uy) {
        auto l = std::make_unique<DayNightLighting>();
        l->map = &map;
        l->viewWidth = 1280;
        l->viewHeight = 720;
        l->hour = 16;
        l->sky = skyAtHour(16);
        l->sceneKey = 5;
        if (withUnit) {
            DayNightLighting::Instance unit;
            unit.model = &tall;
            unit.x = ux;
            unit.y = uy;
            unit.ownerId = kAlwaysInSunMaps | 9;
            l->actorInstances.push_back(unit);
        }
        l->projectModels(view);
        l->projectActorFaces(map, view);
        l->updateSun(map, view);
        return l;
    }

    WorldMap map;
    WorldRenderer view;
    Model tall;
};

TEST_F(ShadowScene, AUnitBesideABlockShadowsTheGroundAndTheWall) {
    // The sun's shift per height unit decides which side of the block the unit stands on and which rotation
    // shows the wall its shadow falls on.
    auto probe = lit(false, 0, 0);
    const float sx = probe->sunSlots[0].shiftX, sy = probe->sunSlots[0].shiftY;
    ASSERT_GT(std::hypot(sx, sy), 0.05f);
    float ux = 32, uy = 32;
    if (std::fabs(sx) >= std::fabs(sy))
        ux = sx > 0 ? 29.5f : 34.5f;
    else
        uy = sy > 0 ? 29.5f : 34.5f;

    // The wall the shadow falls on faces the viewer in some of the four rotations.
    int ground = 0, wall = 0;
    std::unique_ptr<DayNightLighting> shaded;
    for (int rotation = 0; rotation < 4 && wall == 0; ++rotation) {
        view.rotation = rotation;
        view.centerOn(32, 32, 0);
        Canvas without(1280, 720, 255), with(1280, 720, 255);
        auto plain = lit(false, ux, uy);
        plain->drawShadows(without.renderer, view, map, {});
        shaded = lit(true, ux, uy);
        ASSERT_FALSE(shaded->actorFaces.empty());
        shaded->drawShadows(with.renderer, view, map, {});
        ASSERT_FALSE(shaded->receivers.empty());
        // Receivers darker with the unit than without, on the ground and on the wall facing the unit.
        const auto o = view.worldToScreen(0, 0, 0);
        ground = wall = 0;
        for (const auto& r : shaded->receivers) {
            float cx = 0, cy = 0;
            for (int k = 0; k < 4; ++k) {
                cx += (r.screen[k][0] + o.x) * 0.25f;
                cy += (r.screen[k][1] + o.y) * 0.25f;
            }
            if (with.at(cx, cy).r + 12 >= without.at(cx, cy).r)
                continue;
            if (r.normal.z > 0.99f)
                ++ground;
            else if (std::fabs(r.normal.z) < 0.01f)
                ++wall;
        }
        if (wall > 0)
            with.save("shadow-unit-by-block.png");
    }
    EXPECT_GT(ground, 4);
    EXPECT_GT(wall, 2);
    EXPECT_GT(shaded->drawnShadowQuads, 0u);

    // A second call in the frame (the tanks' pass) draws only what its filter accepts and samples nothing anew.
    const uint64_t frame = shaded->shadeFrame;
    Canvas again(1280, 720, 255);
    shaded->drawShadows(again.renderer, view, map, [](float, float) { return false; });
    EXPECT_EQ(shaded->drawnShadowQuads, 0u);
    EXPECT_EQ(shaded->shadeFrame, frame);
}

TEST_F(ShadowScene, NothingIsDrawnAtNightOrWithoutHeightsForSpriteShadows) {
    view.centerOn(32, 32, 0);
    auto l = lit(true, 29, 32);
    l->sky = skyAtHour(1);
    Canvas canvas(1280, 720, 255);
    const uint64_t generation = l->receiverGeneration;
    l->drawShadows(canvas.renderer, view, map, {});
    EXPECT_EQ(l->receiverGeneration, generation); // the receivers are not touched
    EXPECT_EQ(canvas.at(640, 360).r, 255);

    // Heights switched off: a sprite offset has no ground length, so no sprite shadow is attempted.
    l->sky = skyAtHour(16);
    view.heightsOn = false;
    l->actorInstances[0].ownerId = (uint64_t{1} << 54) | 9;
    l->drawShadows(canvas.renderer, view, map, {});
    EXPECT_EQ(l->drawnSpriteShadows, 0u);
}

// Lit surfaces of plain boxes: no art, so every mask is the atlas page's white texel.
class SurfaceScene : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        map.makeBlank(64, 64, 0);
        view.mapWidth = view.mapHeight = 64;
        view.centerOn(32, 32, 0);
        box.addBox(-0.5f, -0.5f, 0.5f, 0.5f, 0, 2);
        canvas = std::make_unique<Canvas>(1280, 720, 0);
        lighting.renderer = canvas->renderer;
        lighting.map = &map;
        lighting.viewWidth = 1280;
        lighting.viewHeight = 720;
        at(15);
    }
    void at(double hour) {
        lighting.hour = hour;
        lighting.sky = skyAtHour(hour);
    }
    void add(float x, float y) {
        DayNightLighting::Instance instance;
        instance.model = &box;
        instance.x = x;
        instance.y = y;
        instance.selected = true;
        instance.ownerId = lighting.instances.size() + 1;
        lighting.instances.push_back(instance);
    }
    void frame() {
        ++lighting.sunSceneKey;
        lighting.projectModels(view);
        lighting.updateSun(map, view);
    }
    void draw() {
        SDL_SetRenderDrawColor(canvas->renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas->renderer);
        lighting.drawSurfaceLighting(canvas->renderer, view, 1, 32);
    }
    // The screen centre of a projected surface.
    SDL_FPoint centre(const DayNightLighting::ProjectedSurface& s) const {
        const auto o = view.worldToScreen(0, 0, 0);
        float x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += (s.screen[k][0] + o.x) * 0.25f;
            y += (s.screen[k][1] + o.y) * 0.25f;
        }
        return {x, y};
    }

    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;
    Model box;
    std::unique_ptr<Canvas> canvas;
};

TEST(SurfaceShading, TheConstantsOfTheSunAngle) {
    struct Case {
        float e, x, y;
    };
    for (const Case c : {Case{0, 1, 0}, Case{0.001f, 0.3f, 0.4f}, Case{0.5f, 0, 0}, Case{0.8f, -0.6f, 0.2f}}) {
        SCOPED_TRACE(c.e);
        const auto s = DayNightLighting::surfaceShading(c.e, c.x, c.y);
        if (c.e <= 0.001f) {
            EXPECT_LT(s.direct, 0.006f);
        }
        if (c.x == 0 && c.y == 0) {
            EXPECT_EQ(s.sun.x, 0.0f);
            EXPECT_EQ(s.sun.y, 0.0f);
        }
        // A flat surface facing up keeps exactly its ambient colour.
        EXPECT_FLOAT_EQ((s.sun.z * s.direct + 0.65f) / s.reference, 1.0f);
    }
    const auto night = DayNightLighting::surfaceShading(0, 1, 0);
    EXPECT_EQ(night.direct, 0.0f);
    EXPECT_EQ(night.reference, 0.65f);
}

TEST_F(SurfaceScene, ASunlitTopKeepsItsInstancesSkyColour) {
    at(18.2); // dusk: the colour changes quickly with the hour
    add(22, 32);
    add(42, 32);
    frame();
    draw();
    ASSERT_EQ(lighting.instanceSky.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        const auto expected = skyAtHour(18.2 + (lighting.instances[n].x - 32) * 0.008).ambient;
        EXPECT_EQ(lighting.instanceSky[n], expected);
    }
    EXPECT_NE(lighting.instanceSky[0], lighting.instanceSky[1]);

    // The top of each box shows its own sky colour exactly.
    int tops = 0;
    for (const auto& s : lighting.projectedSurfaces) {
        if (s.samplingNormal.z < 0.999f || !s.lit)
            continue;
        const SDL_FPoint c = centre(s);
        const SDL_Color got = canvas->at(c.x, c.y);
        const auto& sky = lighting.instanceSky[s.instance];
        EXPECT_NEAR(got.r, sky[0], 1);
        EXPECT_NEAR(got.g, sky[1], 1);
        EXPECT_NEAR(got.b, sky[2], 1);
        ++tops;
    }
    EXPECT_EQ(tops, 2);
}

TEST_F(SurfaceScene, OneMaskPageIsOneDrawAndTheClipPathLooksTheSame) {
    for (int i = 0; i < 5; ++i)
        add(24.0f + 3 * i, 30.0f + i);
    frame();
    draw();
    ASSERT_GT(lighting.surfacesDrawn, 10u);
    EXPECT_EQ(lighting.surfaceDraws, 1u);
    canvas->save("surface-lighting-boxes.png");
    SDL_RenderFlush(canvas->renderer);
    std::vector<uint32_t> plain(static_cast<const uint32_t*>(canvas->surface->pixels),
                                static_cast<const uint32_t*>(canvas->surface->pixels) + 1280 * 720);
    const uint32_t drawn = lighting.surfacesDrawn;

    forceSurfaceClip = true;
    draw();
    forceSurfaceClip = false;
    SDL_RenderFlush(canvas->renderer);
    EXPECT_EQ(lighting.surfacesDrawn, drawn);
    const auto* forced = static_cast<const uint32_t*>(canvas->surface->pixels);
    size_t differ = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        differ += plain[i] != forced[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u);

    // The diagnostic switch draws nothing at all.
    skipSurfaceLighting = true;
    draw();
    skipSurfaceLighting = false;
    EXPECT_EQ(lighting.surfaceDraws, 0u);
}

TEST_F(SurfaceScene, SurfacesBelowTheTerrainAreClippedOrLeftOut) {
    add(32, 32);
    frame();
    draw();
    const uint32_t drawn = lighting.surfacesDrawn;
    size_t a = 0;
    while (a < lighting.projectedSurfaces.size() && !lighting.projectedSurfaces[a].lit)
        ++a;
    ASSERT_LT(a, lighting.projectedSurfaces.size());
    auto& s = lighting.projectedSurfaces[a];
    // One corner below: still drawn, as a clipped polygon.
    s.clearance[0] = -1;
    draw();
    EXPECT_EQ(lighting.surfacesDrawn, drawn);
    // All four below: not drawn.
    for (float& c : s.clearance)
        c = -1;
    draw();
    EXPECT_EQ(lighting.surfacesDrawn, drawn - 1);
}

TEST_F(SurfaceScene, AUnitBesideABuildingShadowsItsWall) {
    add(32, 32);
    Model tall;
    tall.addBox(-0.4f, -0.4f, 0.4f, 0.4f, 0, 6);
    // The wall facing the unit is in view in some of the four rotations.
    int darker = 0;
    size_t near = 0;
    for (int rotation = 0; rotation < 4 && darker == 0; ++rotation) {
        view.rotation = rotation;
        view.centerOn(32, 32, 0);
        lighting.actorInstances.clear();
        lighting.projectActorFaces(map, view);
        frame();
        draw();
        for (uint8_t f : lighting.nearCorners)
            EXPECT_EQ(f, 0);
        std::vector<SDL_Color> before;
        for (const auto& s : lighting.projectedSurfaces) {
            const SDL_FPoint c = centre(s);
            before.push_back(canvas->at(c.x, c.y));
        }
        // A shadow falls along the sun's shift, so the unit stands against it.
        const float sx = lighting.sunSlots[0].shiftX, sy = lighting.sunSlots[0].shiftY, l = std::hypot(sx, sy);
        ASSERT_GT(l, 0.01f);
        DayNightLighting::Instance unit;
        unit.model = &tall;
        unit.x = 32 - 1.3f * sx / l;
        unit.y = 32 - 1.3f * sy / l;
        unit.ownerId = kAlwaysInSunMaps | 3;
        lighting.actorInstances.push_back(unit);
        lighting.projectActorFaces(map, view);
        frame();
        draw();
        near = 0;
        for (uint8_t f : lighting.nearCorners)
            near += f;
        EXPECT_GT(near, 0u);
        ASSERT_EQ(before.size(), lighting.projectedSurfaces.size());
        for (size_t a = 0; a < before.size(); ++a) {
            const SDL_FPoint c = centre(lighting.projectedSurfaces[a]);
            const SDL_Color now = canvas->at(c.x, c.y);
            darker += now.r + 8 < before[a].r && lighting.projectedSurfaces[a].samplingNormal.z < 0.5f ? 1 : 0;
        }
        if (darker > 0)
            canvas->save("surface-lighting-unit-shadow.png");
    }
    EXPECT_GT(darker, 0);
}

} // namespace

} // namespace kx1
