// The OpenGL lighting on SDL's OpenGL renderer (Mesa under Xvfb): the sun atlas against the processor's map,
// the slot rotation, the depth upload, the ground shadow against the processor's drawing, the surface draw and
// its mask failures, and the GL state left as it was found.

#include "../render/GlWindow.h"
#include "TestFiles.h"
#include "checks/lighting/GpuLightingChecks.h"
#include "lighting/DayNightLighting.h"
#include "lighting/GpuLighting.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using GpuLightingChecks::roofMap;
using LightingAssets::Point;
using LightingAssets::SunDepth;

// The GL state SDL's renderer relies on, read straight from the context.
struct GlSnapshot {
    GLint ints[16] = {};
    GLint storage[7] = {};
    GLboolean enables[5] = {};
    bool operator==(const GlSnapshot& o) const {
        return std::equal(std::begin(ints), std::end(ints), std::begin(o.ints)) &&
               std::equal(std::begin(storage), std::end(storage), std::begin(o.storage)) &&
               std::equal(std::begin(enables), std::end(enables), std::begin(o.enables));
    }
};

GlSnapshot snapshot() {
    using GetInt = void(APIENTRY*)(GLenum, GLint*);
    using GetIntI = void(APIENTRY*)(GLenum, GLuint, GLint*);
    using IsEnabled = GLboolean(APIENTRY*)(GLenum);
    const auto getInt = reinterpret_cast<GetInt>(SDL_GL_GetProcAddress("glGetIntegerv"));
    const auto getIntI = reinterpret_cast<GetIntI>(SDL_GL_GetProcAddress("glGetIntegeri_v"));
    const auto isEnabled = reinterpret_cast<IsEnabled>(SDL_GL_GetProcAddress("glIsEnabled"));
    GlSnapshot s;
    const GLenum names[] = {GL_CURRENT_PROGRAM,      0x85B5 /* vertex array binding */,
                            GL_ARRAY_BUFFER_BINDING, 0x90D3 /* shader storage binding */,
                            GL_ACTIVE_TEXTURE,       GL_TEXTURE_BINDING_2D,
                            GL_BLEND_SRC_RGB,        GL_BLEND_DST_RGB,
                            GL_BLEND_SRC_ALPHA,      GL_BLEND_DST_ALPHA,
                            GL_BLEND_EQUATION_RGB,   GL_BLEND_EQUATION_ALPHA};
    for (size_t i = 0; i < std::size(names); ++i)
        getInt(names[i], &s.ints[i]);
    GLint viewport[4];
    getInt(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, s.ints + 12);
    for (GLuint i = 0; i < 7; ++i)
        getIntI(0x90D3, i, &s.storage[i]);
    const GLenum caps[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_TEXTURE_2D};
    for (size_t i = 0; i < std::size(caps); ++i)
        s.enables[i] = isEnabled(caps[i]);
    return s;
}

std::vector<uint32_t> readTarget(SDL_Renderer* renderer, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        pixels.clear();
    return pixels;
}

int difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size())
        return 255;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(
                worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    return worst;
}

// A quad of a box side with its facing normal.
struct Caster {
    Point corners[4];
    Point normal;
    uint32_t owner;
};

// The processor's map of the same casters: the flat base, then every caster facing the sun (the terrain,
// owner 0, always), in list order.
void drawOnProcessor(SunDepth& map, const std::vector<GpuLighting::Triangle>& list) {
    for (const GpuLighting::Triangle& t : list) {
        if (t.owner[0] != 0 && -t.a[3] * map.shiftX - t.b[3] * map.shiftY + t.c[3] * 0.5f <= 0)
            continue;
        map.currentId = t.owner[0];
        map.addTriangle({t.a[0], t.a[1], t.a[2]}, {t.b[0], t.b[1], t.b[2]}, {t.c[0], t.c[1], t.c[2]});
    }
}

// A slot header whose sun offsets follow its time, as the sun's do.
SunDepth header(double hour) {
    SunDepth h;
    h.resolution = 96;
    h.originX = -8;
    h.originY = -6;
    h.extent = 24;
    h.hour = hour;
    h.shiftX = static_cast<float>(0.6 - (hour - 12) * 50);
    h.shiftY = static_cast<float>(0.2 + (hour - 12) * 15);
    return h;
}

class GpuLightingGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(128, 128);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        r = gl->renderer;
    }
    void TearDown() override {
        lighting.reset();
        gl.reset();
    }

    GpuLighting& gpu() {
        if (!lighting)
            lighting = std::make_unique<GpuLighting>();
        return *lighting;
    }

    // Static casters: a box's four sides (two face the sun, two away), an overlapping coplanar roof of a second
    // owner (ties go to the lower index), and a slab under the ground (never takes a texel).
    static std::vector<GpuLighting::Triangle> staticScene() {
        std::vector<GpuLighting::Triangle> list;
        const std::vector<Caster> casters = {
            {{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}, {0, -1, 0}, 5},
            {{{4, 0, 0}, {4, 4, 0}, {4, 4, 3}, {4, 0, 3}}, {1, 0, 0}, 5},
            {{{0, 0, 3}, {4, 0, 3}, {4, 4, 3}, {0, 4, 3}}, {0, 0, 1}, 5},
            {{{2, 2, 3}, {6, 2, 3}, {6, 6, 3}, {2, 6, 3}}, {0, 0, 1}, 6},
            {{{-6, -4, -2}, {0, -4, -2}, {0, 0, -2}, {-6, 0, -2}}, {0, 0, 1}, 7},
        };
        for (const Caster& c : casters)
            GpuLighting::addQuadTriangles(list, c.corners, c.normal, c.owner);
        return list;
    }
    static std::vector<GpuLighting::Triangle> dynamicScene(float x) {
        std::vector<GpuLighting::Triangle> list;
        const Point roof[4] = {{x, 8, 1.5f}, {x + 2, 8, 1.5f}, {x + 2, 10, 2.5f}, {x, 10, 2.5f}};
        GpuLighting::addQuadTriangles(list, roof, {0, -0.3f, 1}, 9);
        const Point away[4] = {{x, 6, 0}, {x + 2, 6, 0}, {x + 2, 6, 5}, {x, 6, 5}};
        GpuLighting::addQuadTriangles(list, away, {0, 1, 0}, 10);
        return list;
    }

    std::unique_ptr<rendertest::GlWindow> gl;
    SDL_Renderer* r = nullptr;
    std::unique_ptr<GpuLighting> lighting;
    testkit::ScopedEnv on{"KX_LIGHTING_GPU", "atlas"};
};

TEST(GpuLightingSwitch, OnlyTheFourValuesCreateAnything) {
    for (const std::optional<std::string>& value :
         {std::optional<std::string>{}, std::optional<std::string>{"0"}, std::optional<std::string>{""},
          std::optional<std::string>{"true"}, std::optional<std::string>{"Atlas"}}) {
        testkit::ScopedEnv env("KX_LIGHTING_GPU", value);
        GpuLighting gpu;
        SunDepth empty;
        EXPECT_FALSE(gpu.ready(nullptr));
        EXPECT_FALSE(gpu.uploadDepth(nullptr, empty, empty, 0, 1));
        EXPECT_FALSE(gpu.drawGround(nullptr, {}, {0, 1, 2}, 0, 0, 0));
        EXPECT_EQ(gpu.backendName(), "CPU reference");
        EXPECT_EQ(gpu.stats().uploadBytes + gpu.stats().groundDraws, 0u);
    }
}

TEST(GpuLightingSwitch, AnotherRendererFailsForGood) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", "1");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(software);
    GpuLighting gpu;
    EXPECT_FALSE(gpu.ready(software));
    EXPECT_EQ(gpu.backendName(), "requires SDL OpenGL renderer");
    EXPECT_FALSE(gpu.ready(software));
    RenderScale::destroyRenderer(software);
    SDL_FreeSurface(surface);
}

TEST_F(GpuLightingGl, AtlasMatchesTheProcessorMap) {
    ASSERT_TRUE(gpu().ready(r)) << gpu().backendName();
    const std::vector<GpuLighting::Triangle> statics = staticScene(), dynamics = dynamicScene(1);
    const SunDepth views[2] = {header(12.0), header(12.02)};
    for (float base : {0.0f, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(gpu().buildSunAtlas(r, views[0], views[1], 0.25f, 1, statics, dynamics, base == 0 ? 1 : 2, base));
        EXPECT_EQ(gpu().backendName(), "hybrid-development: GPU sun atlases and receivers, CPU local lights");
        for (int s = 0; s < 2; ++s) {
            SunDepth cpu;
            cpu.reset(96, -8, -6, 24, views[s].hour, views[s].shiftX, views[s].shiftY);
            std::fill(cpu.heights.begin(), cpu.heights.end(), base);
            drawOnProcessor(cpu, statics);
            drawOnProcessor(cpu, dynamics);
            std::vector<float> heights;
            std::vector<uint32_t> owners;
            ASSERT_TRUE(gpu().readAtlas(r, s, heights, owners));
            ASSERT_EQ(heights.size(), cpu.heights.size());
            int heightMisses = 0, ownerMisses = 0;
            std::set<uint32_t> seen;
            for (size_t i = 0; i < heights.size(); ++i) {
                heightMisses += !(heights[i] == cpu.heights[i] || std::fabs(heights[i] - cpu.heights[i]) < 1e-4f);
                ownerMisses += owners[i] != cpu.ids[i];
                seen.insert(owners[i]);
            }
            EXPECT_EQ(heightMisses, 0) << "slot " << s;
            EXPECT_EQ(ownerMisses, 0) << "slot " << s;
            // The box, the roof and the moving caster own texels, the face turned away none; the slab below the
            // ground only where no ground lies under it.
            const std::set<uint32_t> owners0 = {0, 5, 6, 9}, owners1 = {0, 5, 6, 7, 9};
            EXPECT_EQ(seen, base == 0 ? owners0 : owners1) << "slot " << s;
        }
    }
}

TEST_F(GpuLightingGl, SlotsRotateAndStaticAtlasesAreReused) {
    ASSERT_TRUE(gpu().ready(r));
    const std::vector<GpuLighting::Triangle> statics = staticScene(), dynamics = dynamicScene(1);
    auto dispatches = [&] { return gpu().stats().atlasDispatches; };
    auto build = [&](double t0, uint64_t generation) {
        const uint64_t before = dispatches();
        EXPECT_TRUE(gpu().buildSunAtlas(r, header(t0), header(t0 + 0.02), 0, 1, statics, dynamics, generation, 0));
        return dispatches() - before;
    };
    // Per pass: the clear and the resolve, and with casters the raise and the ownership phases.
    EXPECT_EQ(build(12.0, 1), 16u); // both static passes, both dynamic passes
    std::vector<float> next;
    std::vector<uint32_t> nextOwners, owners;
    ASSERT_TRUE(gpu().readAtlas(r, 1, next, nextOwners));
    EXPECT_EQ(build(12.0, 1), 8u);   // nothing changed: dynamic passes only
    EXPECT_EQ(build(12.02, 1), 12u); // slot 1's static atlas moves to slot 0; slot 1 is built anew
    std::vector<float> heights;
    ASSERT_TRUE(gpu().readAtlas(r, 0, heights, owners));
    EXPECT_EQ(heights, next);
    EXPECT_EQ(owners, nextOwners);
    EXPECT_EQ(build(12.02, 2), 16u); // a new caster generation rebuilds both

    // Equal stamps: no swap, and both slots are rebuilt for their new stamp.
    const uint64_t before = dispatches();
    EXPECT_TRUE(gpu().buildSunAtlas(r, header(13), header(13), 0, 1, statics, {}, 2, 0));
    EXPECT_EQ(dispatches() - before, 12u); // two static passes with casters, two dynamic passes without

    // Too many casters: refused before any GL work.
    const uint64_t uploaded = gpu().stats().uploadBytes;
    EXPECT_FALSE(
        gpu().buildSunAtlas(r, header(13), header(13), 0, 1, statics, std::vector<GpuLighting::Triangle>(32769), 3, 0));
    EXPECT_FALSE(
        gpu().buildSunAtlas(r, header(13), header(13), 0, 1, std::vector<GpuLighting::Triangle>(1048577), {}, 3, 0));
    EXPECT_EQ(gpu().stats().uploadBytes, uploaded);
    EXPECT_TRUE(
        gpu().buildSunAtlas(r, header(13), header(13), 0, 1, statics, std::vector<GpuLighting::Triangle>(32768), 3, 0));
}

// The sun step's card branch on a scene of boxes, one of them outside the projection budget: the atlas of slot 0
// is the processor's map of the same frame, and the processor slots are left alone.
TEST_F(GpuLightingGl, TheSunStepBuildsTheProcessorsMapOnTheCard) {
    GraphicsQuality::useRunPreset(GraphicsQuality::High);
    GraphicsQuality::settings().shadowquality = 0;
    WorldMap map;
    map.makeBlank(256, 256, 0);
    WorldRenderer view;
    view.mapWidth = view.mapHeight = 256;
    LightingAssets::Model box;
    box.addBox(-0.5f, -0.5f, 0.5f, 0.5f, 0, 3);
    DayNightLighting lighting;
    lighting.map = &map;
    lighting.renderer = r;
    lighting.viewWidth = 1280;
    lighting.viewHeight = 720;
    lighting.sceneKey = 77;
    for (float x : {120.0f, 124.0f, 130.0f}) {
        DayNightLighting::Instance instance;
        instance.model = &box;
        instance.x = x;
        instance.y = 128;
        instance.ownerId = lighting.instances.size() + 1;
        instance.selected = x != 130.0f; // the last one is outside the budget: its model casts
        lighting.instances.push_back(instance);
    }
    lighting.hour = 15.013;
    lighting.sky = skyAtHour(lighting.hour);
    view.centerOn(128, 128, 0);
    lighting.projectModels(view);
    ASSERT_FALSE(lighting.projectedSurfaces.empty());

    lighting.updateSun(map, view);
    EXPECT_TRUE(lighting.gpuAtlasBuilt);
    EXPECT_TRUE(lighting.gpuSunReady);
    EXPECT_EQ(lighting.sunSlots[0].resolution, 0); // the processor slots were not touched
    EXPECT_EQ(lighting.casterGeneration, 1u);
    std::set<uint32_t> casterOwners;
    for (const GpuLighting::Triangle& t : lighting.casterTriangles)
        casterOwners.insert(t.owner[0]);
    EXPECT_EQ(casterOwners, (std::set<uint32_t>{1, 2, 3})); // a flat map: no terrain triangles

    std::vector<float> heights;
    std::vector<uint32_t> owners;
    ASSERT_TRUE(lighting.gpuLighting.readAtlas(r, 0, heights, owners));
    lighting.computeSunSlot(0, map, 15.0, lighting.sunOrigin[0], lighting.sunOrigin[1], lighting.sunExtent);
    const LightingAssets::SunDepth& cpu = lighting.sunSlots[0];
    ASSERT_EQ(heights.size(), cpu.heights.size());
    int heightMisses = 0, ownerMisses = 0;
    std::set<uint32_t> seen;
    for (size_t i = 0; i < heights.size(); ++i) {
        heightMisses += std::fabs(heights[i] - cpu.heights[i]) > 1e-4f;
        ownerMisses += owners[i] != cpu.ids[i];
        seen.insert(owners[i]);
    }
    EXPECT_EQ(heightMisses, 0);
    EXPECT_EQ(ownerMisses, 0);
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2, 3}));

    // The same scene again keeps the list; a turned view rebuilds it.
    lighting.updateSun(map, view);
    EXPECT_EQ(lighting.casterGeneration, 1u);
    view.rotation = 1;
    lighting.updateSun(map, view);
    EXPECT_EQ(lighting.casterGeneration, 2u);

    // The other switch values keep the sun on the processor and hand its maps to the card.
    for (const char* value : {"1", "ground", "surface"}) {
        testkit::ScopedEnv env("KX_LIGHTING_GPU", value);
        lighting.updateSun(map, view);
        EXPECT_FALSE(lighting.gpuAtlasBuilt) << value;
        EXPECT_TRUE(lighting.gpuSunReady) << value;
        EXPECT_GT(lighting.sunSlots[0].resolution, 0) << value;
    }
    lighting.finishSunJobs();
    GraphicsQuality::settings().shadowquality = 2;
}

TEST_F(GpuLightingGl, UploadChecksSizesBeforeTheSlotChanges) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", "1");
    SunDepth a = roofMap(), b = roofMap();
    ASSERT_TRUE(gpu().uploadDepth(r, a, b, 0.25f, 1));
    EXPECT_EQ(gpu().atlasView(1).resolution, 64);
    SunDepth bigger;
    bigger.reset(96, 0, 0, 24, 13.0, 0, 0);
    SunDepth shortOwners = bigger;
    shortOwners.ids.pop_back();
    EXPECT_FALSE(gpu().uploadDepth(r, bigger, shortOwners, 0.25f, 1));
    EXPECT_EQ(gpu().atlasView(0).resolution, 96); // slot 0 went up
    EXPECT_EQ(gpu().atlasView(1).resolution, 64); // slot 1 keeps the view its buffers were sized for
    std::vector<float> heights;
    std::vector<uint32_t> owners;
    ASSERT_TRUE(gpu().readAtlas(r, 1, heights, owners));
    EXPECT_EQ(heights, b.heights);
    EXPECT_EQ(owners, b.ids);
}

// A 17 x 17 grid of ground points at height -1 under the roof maps: the card's vertices and indices, and the
// processor's drawing of the same shade (blend 0.25, strength 1) as SDL geometry.
struct GlGroundGrid {
    std::vector<GpuLighting::GroundVertex> grid;
    std::vector<SDL_Vertex> reference;
    std::vector<uint32_t> indices;
    std::vector<int> sdlIndices;

    explicit GlGroundGrid(const SunDepth (&maps)[2]) {
        for (int row = 0; row <= 16; ++row)
            for (int c = 0; c <= 16; ++c) {
                GpuLighting::GroundVertex v;
                v.world[0] = 0.5f * c;
                v.world[1] = 0.5f * row;
                v.world[2] = -1;
                v.screen[0] = 4 + 7.0f * c;
                v.screen[1] = 4 + 7.0f * row;
                grid.push_back(v);
                const Point p{v.world[0], v.world[1], -1};
                const float shade =
                    0.75f * maps[0].shadowAt(p, {0, 0}, ~0u, false) + 0.25f * maps[1].shadowAt(p, {0, 0}, ~0u, false);
                reference.push_back({{v.screen[0], v.screen[1]}, {0, 0, 0, static_cast<Uint8>(shade * 100)}, {0, 0}});
            }
        for (int row = 0; row < 16; ++row)
            for (int c = 0; c < 16; ++c) {
                const uint32_t v = 17 * row + c;
                for (uint32_t i : {v, v + 1, v + 18, v, v + 18, v + 17}) {
                    indices.push_back(i);
                    sdlIndices.push_back(static_cast<int>(i));
                }
            }
    }
    int shaded() const {
        int n = 0;
        for (const SDL_Vertex& v : reference)
            n += v.color.a > 0;
        return n;
    }
    // The processor's picture on a cleared 128 x 128 target.
    std::vector<uint32_t> drawOnProcessor(SDL_Renderer* r) const {
        SDL_SetRenderDrawColor(r, 178, 189, 200, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(r, nullptr, reference.data(), static_cast<int>(reference.size()), sdlIndices.data(),
                                    static_cast<int>(sdlIndices.size()));
        return readTarget(r, 128, 128);
    }
};

TEST_F(GpuLightingGl, GroundShadowMatchesTheProcessorAndLeavesStateAlone) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", "1");
    ASSERT_TRUE(gpu().ready(r));
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 128, 128);
    ASSERT_TRUE(target);
    SunDepth maps[2] = {roofMap(), roofMap()};
    const GlGroundGrid ground(maps);
    const std::vector<GpuLighting::GroundVertex>& grid = ground.grid;
    const std::vector<SDL_Vertex>& reference = ground.reference;
    const std::vector<uint32_t>& indices = ground.indices;
    const std::vector<int>& sdlIndices = ground.sdlIndices;
    ASSERT_GT(ground.shaded(), 4); // the roof's shadow falls on the grid

    RenderScale::setRenderTarget(r, target);
    const SDL_Rect clip{12, 9, 100, 100};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const float scale = pass == 0 ? 1.0f : 0.75f;
        auto prepare = [&] {
            RenderScale::setScale(r, 1, 1);
            RenderScale::setClipRect(r, nullptr);
            SDL_SetRenderDrawColor(r, 178, 189, 200, 255);
            SDL_RenderClear(r);
            RenderScale::setScale(r, scale, scale);
            RenderScale::setClipRect(r, pass == 0 ? nullptr : &clip);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        };
        prepare();
        RenderScale::renderGeometry(r, nullptr, reference.data(), static_cast<int>(reference.size()), sdlIndices.data(),
                                    static_cast<int>(sdlIndices.size()));
        const std::vector<uint32_t> processor = readTarget(r, 128, 128);
        prepare();
        ASSERT_TRUE(gpu().uploadDepth(r, maps[0], maps[1], 0.25f, 1));
        SDL_RenderFlush(r);
        const GlSnapshot before = snapshot();
        ASSERT_TRUE(gpu().drawGround(r, grid, indices, 1, 0, 0));
        EXPECT_TRUE(before == snapshot()) << "the GL state changed";
        const std::vector<uint32_t> card = readTarget(r, 128, 128);
        EXPECT_LE(difference(processor, card), 2);
        int darkened = 0;
        for (uint32_t px : processor)
            darkened += px != 0xFFB2BDC8u;
        EXPECT_GT(darkened, 50); // the shadow shows
    }
    // The same vertices and indices again upload nothing.
    const uint64_t uploaded = gpu().stats().uploadBytes;
    ASSERT_TRUE(gpu().drawGround(r, grid, indices, 1, 0, 0));
    EXPECT_EQ(gpu().stats().uploadBytes, uploaded);
    EXPECT_EQ(gpu().stats().groundDraws, 3u);
    EXPECT_TRUE(gpu().drawGround(r, grid, {}, 1, 0, 0)); // nothing to draw
    EXPECT_EQ(gpu().stats().groundDraws, 3u);

    // SDL draws on as before.
    RenderScale::setScale(r, 1, 1);
    RenderScale::setClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 23, 190, 66, 255);
    const SDL_Rect fill{3, 4, 11, 13};
    RenderScale::fillRect(r, &fill);
    const std::vector<uint32_t> after = readTarget(r, 128, 128);
    ASSERT_EQ(after.size(), 16384u);
    EXPECT_EQ(after[4 * 128 + 3], 0xFF17BE42u);
    RenderScale::setRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
}

// The card weighs a see-through caster's texels by its opacity and spreads a soft map over five taps, as the
// processor's lookup does: a half-opaque or wholly see-through roof and soft edges draw the processor's picture.
TEST_F(GpuLightingGl, GroundShadowWeighsOpacityAndSoftnessAsTheProcessor) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", "1");
    ASSERT_TRUE(gpu().ready(r));
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 128, 128);
    ASSERT_TRUE(target);
    RenderScale::setRenderTarget(r, target);
    SunDepth plain[2] = {roofMap(), roofMap()};
    const std::vector<uint32_t> hard = GlGroundGrid(plain).drawOnProcessor(r);

    struct Case {
        const char* name;
        float roofOpacity; // below 0: no opacity table
        float softness;
        int shadedAtLeast;
    };
    const Case cases[] = {
        {"half-opaque roof", 0.5f, 0, 5},
        {"see-through roof", 0.0f, 0, 0},
        {"soft edges", -1, 1.5f, 5},
        {"half-opaque and soft", 0.5f, 2.5f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owner 3 is the roof; the table is shorter than some owners, which then count as opaque.
        const std::vector<float> opacity = {1, 1, 1, c.roofOpacity};
        SunDepth maps[2] = {roofMap(), roofMap()};
        for (SunDepth& m : maps) {
            m.softness = c.softness;
            m.opacity = c.roofOpacity < 0 ? nullptr : &opacity;
        }
        const GlGroundGrid ground(maps);
        EXPECT_GE(ground.shaded(), c.shadedAtLeast);
        const std::vector<uint32_t> processor = ground.drawOnProcessor(r);
        EXPECT_GT(difference(processor, hard), 2); // the case changes the picture
        SDL_SetRenderDrawColor(r, 178, 189, 200, 255);
        SDL_RenderClear(r);
        ASSERT_TRUE(gpu().uploadDepth(r, maps[0], maps[1], 0.25f, 1));
        ASSERT_TRUE(gpu().drawGround(r, ground.grid, ground.indices, 1, 0, 0));
        EXPECT_LE(difference(processor, readTarget(r, 128, 128)), 2);
    }
    RenderScale::setRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
}

// The frame's shadow step: with the switch on, drawShadows hands the receivers to the card, which draws the
// ground and wall shadow of a raised block as the processor's path does.
TEST_F(GpuLightingGl, TheFramesShadowStepDrawsOnTheCardAsOnTheProcessor) {
    GraphicsQuality::useRunPreset(GraphicsQuality::High);
    GraphicsQuality::settings().shadowquality = 0;
    WorldMap map;
    map.makeBlank(64, 64, 0);
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x) {
            map.rows[size_t(y)][size_t(x)].corner = {3, 3, 3, 3};
            map.rows[size_t(y)][size_t(x)].height = 3;
        }
    map.touch();
    WorldRenderer view;
    view.mapWidth = view.mapHeight = 64;
    view.centerOn(32, 32, 0);
    constexpr int kW = 800, kH = 600;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_TRUE(target);
    auto draw = [&](const char* mode, uint64_t& cardDraws) {
        GpuLighting::overrideSwitch(std::string(mode));
        DayNightLighting l;
        l.map = &map;
        l.renderer = r;
        l.viewWidth = kW;
        l.viewHeight = kH;
        l.hour = 16;
        l.sky = skyAtHour(16);
        l.sceneKey = 5;
        l.projectModels(view);
        l.updateSun(map, view);
        RenderScale::setRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 200, 189, 178, 255);
        SDL_RenderClear(r);
        l.drawShadows(r, view, map, nullptr);
        cardDraws = l.gpuLighting.stats().groundDraws;
        std::vector<uint32_t> pixels = readTarget(r, kW, kH);
        RenderScale::setRenderTarget(r, nullptr);
        return pixels;
    };
    uint64_t processorDraws = 0, cardDraws = 0;
    const std::vector<uint32_t> processor = draw("", processorDraws);
    const std::vector<uint32_t> card = draw("1", cardDraws);
    GpuLighting::overrideSwitch(std::nullopt);
    EXPECT_EQ(processorDraws, 0u);
    EXPECT_EQ(cardDraws, 1u);
    int darkened = 0, apart = 0;
    for (size_t i = 0; i < processor.size() && i < card.size(); ++i) {
        darkened += processor[i] != 0xFFC8BDB2u;
        apart += difference({processor[i]}, {card[i]}) > 2;
    }
    EXPECT_GT(darkened, 200); // the block's shadow shows
    EXPECT_LE(apart, darkened / 50) << "of " << darkened << " shadowed pixels";
    SDL_DestroyTexture(target);
}

TEST_F(GpuLightingGl, SurfacesAreLitClippedAndMasked) {
    testkit::ScopedEnv env("KX_LIGHTING_GPU", "surface");
    ASSERT_TRUE(gpu().ready(r));
    SunDepth empty;
    ASSERT_TRUE(gpu().uploadDepth(r, empty, empty, 0, 0));
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 128, 128);
    std::vector<SDL_Texture*> masks;
    for (int i = 0; i < 5; ++i) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        const std::vector<uint32_t> white(16, 0xFFFFFFFFu);
        SDL_UpdateTexture(t, nullptr, white.data(), 16);
        masks.push_back(t);
    }
    // A quad from (10, 10) to (90, 90), clipped to x < 50; ambient (200, 100, 50) at ratio 1.
    GpuLighting::Face face;
    const float xs[4] = {10, 90, 90, 10}, ys[4] = {10, 10, 90, 90};
    for (int k = 0; k < 4; ++k) {
        face.screen[k][0] = xs[k];
        face.screen[k][1] = ys[k];
        face.screen[k][2] = 1;
        face.world[k][3] = k == 1 || k == 2 ? 1.0f : 0.0f;
        face.illumination[k][3] = k >= 2 ? 1.0f : 0.0f;
    }
    face.normal[2] = 1;
    face.ambient[0] = 200;
    face.ambient[1] = 100;
    face.ambient[2] = 50;
    face.bounds[0] = 0;
    face.bounds[1] = 0;
    face.bounds[2] = 50;
    face.bounds[3] = 128;
    face.flags[0] = 1;
    face.flags[3] = 2;
    const std::vector<GpuLighting::Face> faces(8, face);

    RenderScale::setRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderFlush(r);
    const GlSnapshot before = snapshot();
    ASSERT_TRUE(gpu().drawSurfaces(r, faces, {{masks[0], 0, 4}, {masks[1], 4, 4}}, 1, 0, 0, 0, 0, 1, 0, 0.65f, 0, 0));
    // Masks were bound through SDL: unit 0 ends without a 2D texture, as SDL expects after an unbind.
    GlSnapshot expected = before;
    expected.ints[5] = 0;
    expected.enables[4] = GL_FALSE;
    EXPECT_TRUE(expected == snapshot()) << "the GL state changed";
    EXPECT_EQ(gpu().stats().surfaceDraws, 2u);
    const std::vector<uint32_t> picture = readTarget(r, 128, 128);
    ASSERT_EQ(picture.size(), 16384u);
    EXPECT_EQ(picture[40 * 128 + 30], 0xFFC86432u); // inside: the ambient colour
    EXPECT_EQ(picture[40 * 128 + 70], 0xFF000000u); // clipped away
    EXPECT_EQ(picture[5 * 128 + 30], 0xFF000000u);  // outside the quad

    // Five distinct masks, or a null mask: false, and unit 0 is left without a 2D texture.
    std::vector<GpuLighting::SurfaceBatch> five;
    for (uint32_t i = 0; i < 5; ++i)
        five.push_back({masks[i], i, 1});
    EXPECT_FALSE(gpu().drawSurfaces(r, faces, five, 1, 0, 0, 0, 0, 1, 0, 0.65f, 0, 0));
    const GlSnapshot failed = snapshot();
    EXPECT_EQ(failed.ints[5], 0);
    EXPECT_FALSE(failed.enables[4]);
    SDL_RenderFlush(r);
    const GlSnapshot beforeNull = snapshot();
    EXPECT_FALSE(gpu().drawSurfaces(r, faces, {{nullptr, 0, 8}}, 1, 0, 0, 0, 0, 1, 0, 0.65f, 0, 0));
    EXPECT_TRUE(beforeNull == snapshot());
    EXPECT_EQ(gpu().stats().surfaceDraws, 2u);

    RenderScale::setRenderTarget(r, nullptr);
    for (SDL_Texture* t : masks)
        SDL_DestroyTexture(t);
    SDL_DestroyTexture(target);
}

} // namespace

} // namespace kx1
