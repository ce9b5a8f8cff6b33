// The lighting's frame: the preparation of objects, lights and patches, the composite on the software renderer,
// the lamps and the lights report.

#include "../assets/AnimationFixtures.h"
#include "foundation/Config.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// An opaque 40 x 64 frame in each of the four views, anchored near its foot.
std::unique_ptr<Animation> solidArt(const std::string& folder) {
    auto a = std::make_unique<Animation>();
    a->folder = folder;
    for (const char* d : {"NE", "SE", "SW", "NW"}) {
        // Alpha 0xFF in each pixel leaves no transparent gap, so whatever stands behind the frame
        // is hidden wherever the frame reaches.
        a->sources[d].push_back(animtest::surfaceOf(40, 64, std::vector<uint32_t>(40 * 64, 0xFF808080u)));
        // Column 20 is the middle of the 40 wide frame, and row 56 lies 8 above its lower edge.
        a->origins[d] = {20, 56};
    }
    a->maxFrames = 1;
    return a;
}

// A test places its objects first and then calls prepareAt, which runs one whole frame of
// preparation over them. It may be called again with the same lighting, so what one frame keeps
// for the next is tested too.
struct Preparation : ::testing::Test {
    Config config{std::make_unique<IniReader>()};
    // Takes the address of config, so config has to stay declared above it: members are built in
    // order of declaration and destroyed in reverse.
    ResourceManager resources{&config};
    WorldMap map;
    WorldRenderer view;
    Fences fences;
    PlacedObjects objects;
    DayNightLighting lighting;
    std::vector<std::unique_ptr<Animation>> arts;

    void SetUp() override {
        setenv("KX_LIGHTING_CACHE_DIR", "", 1);
        ASSERT_TRUE(map.makeBlank(16, 16, 0));
        // Half of the 1280 x 720 frame that prepareAt passes on; change the two together.
        view.halfWidth = 640;
        view.halfHeight = 360;
    }
    // The environment belongs to the whole process, so the variable is removed before another
    // fixture runs.
    void TearDown() override { unsetenv("KX_LIGHTING_CACHE_DIR"); }

    // A non-empty text stands in for the type's definition file. The returned reference points
    // into the object list; the tests here ignore it and index the list afresh, which stays right
    // after further objects are placed.
    PlacedObjects::Object& place(const std::string& subtype, const std::string& type, float x, float y,
                                 const std::string& text = "") {
        PlacedObjects::Object o;
        o.entityClass = "objects";
        o.subtype = subtype;
        o.typeName = type;
        o.x = x;
        o.y = y;
        // The object keeps only a bare pointer to its art, so arts owns it. Growth of the vector
        // moves the unique_ptr, not the Animation, and earlier pointers stay good.
        arts.push_back(solidArt("objects/" + type));
        o.idleArt = arts.back().get();
        // The path is derived from the object, so its class, subtype and type name must be set by
        // now. The hook runs later, during the preparation, and therefore holds its own copy of
        // the text.
        if (!text.empty())
            resources.setTextHook(o.definitionPath(), [text](ResourceManager*) { return text; });
        objects.objects.push_back(o);
        return objects.objects.back();
    }
    void prepareAt(double hour) {
        // Has to be set before prepare, which works out the sky and the lamps for the hour it
        // finds.
        lighting.hourOverride = hour;
        DayNightLighting::Scene scene;
        scene.fences = &fences;
        lighting.prepare(scene, &resources, objects, map, view, 0, 1280, 720, nullptr);
    }
};

TEST_F(Preparation, ModLightsAreReadFromTheLightingSection) {
    struct Case {
        const char* value;
        bool made;
        float z;
        uint8_t red;
    };
    const Case cases[] = {
        {"1.5,2,3", true, 3, 255}, {"1,2", false, 0, 0},       {"0,0,20,300", true, 12, 255},
        {"nan,1,2", false, 0, 0},  {"1,inf,2,9", false, 0, 0}, {"1,2,3,nan", true, 3, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The reference's distance from the start of the array is the case's index, giving
        // modlamp0 to modlamp5. Each case needs its own type name, as the definition text is
        // hooked by type and a shared name would mix the cases.
        const std::string name = "modlamp" + std::to_string(&c - cases);
        place("other", name, 4.5f, 4.5f, std::string("[lighting]\nlightmap=1\nlight=") + c.value + "\n");
    }
    // Has a valid light but no lightmap=1, so it must add nothing to the count below.
    place("other", "plainlamp", 6.5f, 6.5f, "[lighting]\nlight=1,1,1\n");
    prepareAt(12);
    // Three of the six values make a light: the first, third and last. Two numbers are too few,
    // and a nan or inf among the first three rejects the whole value. The assert also guards the
    // indexing that follows.
    ASSERT_EQ(lighting.lights.size(), 3u);
    const auto& first = lighting.lights[0];
    // The first two numbers are offsets from the object: 4.5 + 1.5 = 6 across and 4.5 + 2 = 6.5
    // along.
    EXPECT_FLOAT_EQ(first.x, 4.5f + 1.5f);
    EXPECT_FLOAT_EQ(first.y, 4.5f + 2);
    EXPECT_FLOAT_EQ(first.z, 3);
    // "1.5,2,3" stops after the height, so colour, power and reach are the defaults of a light
    // given by a definition.
    EXPECT_EQ(first.colour[0], 255);
    EXPECT_EQ(first.colour[1], 226);
    EXPECT_EQ(first.colour[2], 159);
    EXPECT_FLOAT_EQ(first.power, 1);
    EXPECT_FLOAT_EQ(first.reach, 5);
    // The third value asks for height 20 and red 300; they come out as 12 and 255.
    EXPECT_FLOAT_EQ(lighting.lights[1].z, 12);
    EXPECT_EQ(lighting.lights[1].colour[0], 255);
    // "1,2,3,nan" keeps its three numbers and the defaults after them.
    EXPECT_FLOAT_EQ(lighting.lights[2].z, 3);
    EXPECT_FLOAT_EQ(lighting.lights[2].reach, 5);
    for (const auto& light : lighting.lights) {
        EXPECT_TRUE(std::isfinite(light.x) && std::isfinite(light.y) && std::isfinite(light.z));
        EXPECT_TRUE(std::isfinite(light.reach) && std::isfinite(light.power));
    }
    // By day there are lights but no patches.
    EXPECT_TRUE(lighting.patches.empty());
    // This figure is not the length of the list: three lights are held, yet it reads 0 at noon,
    // while a single lamp at midnight gives 1.
    EXPECT_EQ(lighting.statistics.lights, 0u);
}

TEST_F(Preparation, ALampTypeCastsShadowsAndLightsItsLantern) {
    // No definition text is given, so the lighting has to follow from the type name alone.
    place("other", "lamp", 5.5f, 5.5f);
    prepareAt(0);
    DayNightLighting::SceneryLighting lamp;
    lighting.classifyScenery(lamp, &resources, "scenery/other/lamp.ai", objects.objects[0]);
    EXPECT_EQ(lamp.castShadow, 1);
    EXPECT_EQ(lamp.definition, 101);
    ASSERT_EQ(lighting.lights.size(), 1u);
    EXPECT_FLOAT_EQ(lighting.lights[0].z, 3.9f);
    EXPECT_EQ(lighting.lights[0].ownerId, 0u);
    EXPECT_EQ(lighting.statistics.lights, 1u);
}

TEST_F(Preparation, AnObjectGivenAnotherTypeInItsPlaceIsLitAsTheNewType) {
    // With the catalogue built a type's lighting is kept from frame to frame; a change of type is still seen.
    const bool built = ItemCatalog::instance()->built;
    ItemCatalog::instance()->built = true;
    place("other", "lamp", 5.5f, 5.5f);
    prepareAt(0);
    EXPECT_EQ(lighting.lights.size(), 1u);
    // Only the name changes; the object keeps its place in the list and its art, so neither can
    // serve to tell that the kept lighting is out of date.
    objects.objects[0].typeName = "crate";
    prepareAt(0);
    EXPECT_TRUE(lighting.lights.empty());
    objects.objects[0].typeName = "lamp";
    prepareAt(0);
    EXPECT_EQ(lighting.lights.size(), 1u);
    ItemCatalog::instance()->built = built;
}

TEST_F(Preparation, AProfileNamingNoDefinitionCastsAPlainShadowWithoutLights) {
    for (const char* profile : {"77777", "-5", "9999"})
        place("other", std::string("odd") + profile, 3.5f, 3.5f,
              std::string("[lighting]\ncastshadow=1\nprofile=") + profile + "\n");
    prepareAt(0);
    EXPECT_TRUE(lighting.lights.empty());
    EXPECT_TRUE(lighting.patches.empty());
    // A model may still be building in the background or be finished already, so both lists are
    // counted together.
    EXPECT_GE(lighting.models.size() + lighting.pendingModels.size(), 1u);
}

TEST_F(Preparation, ADamagedLightingValueTakesItsDefaultAndTheFrameGoesOn) {
    place("other", "lamp", 5.5f, 5.5f, "[lighting]\nprofile=abc\ncastshadow=x\n");
    place("other", "crate", 8.5f, 8.5f,
          "[characteristics/integers]\ncfootprintx=wide\n[lighting]\ncastshadow=1x\nlightmap=on\n"
          "light=1,1,1\n");
    // Neither "abc" nor "x" is a number, so the lamp falls back to what its type gives, definition
    // 101 and a cast shadow, as if the text were absent.
    ASSERT_NO_THROW(prepareAt(0));
    DayNightLighting::SceneryLighting lamp, crate;
    lighting.classifyScenery(lamp, &resources, "scenery/other/lamp.ai", objects.objects[0]);
    EXPECT_EQ(lamp.definition, 101);
    EXPECT_EQ(lamp.castShadow, 1);
    lighting.classifyScenery(crate, &resources, "scenery/other/crate.ai", objects.objects[1]);
    EXPECT_EQ(crate.castShadow, 1); // "1x" reads as 1, as the conversion stops at the first letter
    EXPECT_FLOAT_EQ(crate.footprintX, 0.25f);
    // The lamp still lights its lantern; the crate's light stays off, as its light map switch is no number.
    ASSERT_EQ(lighting.lights.size(), 1u);
    EXPECT_FLOAT_EQ(lighting.lights[0].z, 3.9f);
}

TEST_F(Preparation, BackgroundBuildsAreLimitedToTwoStartedAndTwoRequestsAFrame) {
    // With builds done on the spot nothing would stay pending, and the limits could not be seen.
    if (std::getenv("KX_LIGHTING_CHECKS") || std::getenv("KX_SHADOW_CHECKS"))
        GTEST_SKIP() << "builds are synchronous in this run";
    for (int i = 0; i < 5; ++i)
        place("other", "rock" + std::to_string(i), 2.5f + i, 2.5f, "[lighting]\ncastshadow=1\n");
    // Five types each want a model of their own, more than one frame may start.
    prepareAt(12);
    // Upper bounds, not exact counts: a quick build can leave the pending list before it is looked
    // at.
    EXPECT_LE(lighting.statistics.requests, 2u);
    EXPECT_LE(lighting.pendingModels.size(), 2u);
    EXPECT_GE(lighting.pendingModels.size() + lighting.models.size(), 1u);
    // While two run, further frames start nothing more.
    for (int frame = 0; frame < 3 && lighting.pendingModels.size() == 2; ++frame) {
        // The loop ends once a build has finished, since a free place rightly lets the next frame
        // start another.
        prepareAt(12);
        EXPECT_LE(lighting.pendingModels.size(), 2u);
    }
}

// Patches at (anchor x, anchor y) with their key distances; the sprite covering the first patch stands in front.
struct Culling : ::testing::Test {
    DayNightLighting lighting;
    std::unique_ptr<Animation> cover = solidArt("objects/cover");

    DayNightLighting::Light patch(uint64_t owner, float x, float y, float distance, int id) {
        DayNightLighting::Light p;
        p.ownerId = owner;
        p.anchorX = x;
        p.anchorY = y;
        p.keyDistance = distance;
        p.definitionId = id;
        return p;
    }
};

TEST_F(Culling, KeepsThe160NearestAndDropsSmallPatchesBehindSprites) {
    for (int i = 0; i < 200; ++i)
        lighting.patches.push_back(patch(i, 1000, 1000, static_cast<float>(200 - i), 10));
    // The keys were added from 200 down to 1, farthest first, so keeping the front of the list
    // unsorted would fail. No sprite exists yet, so only the limit can drop a patch.
    lighting.cullPatches();
    ASSERT_EQ(lighting.patches.size(), 160u);
    EXPECT_FLOAT_EQ(lighting.patches.front().keyDistance, 1);
    EXPECT_FLOAT_EQ(lighting.patches.back().keyDistance, 160);

    // Three patches at one point, differing in owner or definition. Only owner 1 with definition
    // 150 is to go: 250 is not dropped behind sprites, and owner 2 is the sprite's own. The key
    // distances are equal, so the checks below also rely on the order being kept.
    lighting.patches = {patch(1, 100, 90, 0, 150), patch(1, 100, 90, 0, 250), patch(2, 100, 90, 0, 150)};
    float l, t, r, b;
    // The four bounds are uninitialised until this succeeds, hence the assert before they are
    // used.
    ASSERT_TRUE(cover->frameBounds(100, 100, CompassDirection::NE, &l, &t, &r, &b));
    lighting.sprites.push_back({2, cover.get(), 0, 100, 100, 5, l, t, r, b, 0});
    lighting.cullPatches();
    ASSERT_EQ(lighting.patches.size(), 2u);
    EXPECT_EQ(lighting.patches[0].definitionId, 250);
    EXPECT_EQ(lighting.patches[1].ownerId, 2u); // the sprite's own patch stays
}

TEST(LightTarget, LongerSideIsAtMost640InIntegers) {
    struct Case {
        int w, h, tw, th;
    };
    // The shorter side agrees with scaling and rounding up: 700 * 640 / 1058 = 423.4 gives 424,
    // and 1 * 640 / 100000 gives 1, not 0. A frame already within 640, such as 300 x 200, is not
    // enlarged.
    const Case cases[] = {{1280, 720, 640, 360}, {300, 200, 300, 200},  {1, 1, 1, 1},          {1050, 700, 640, 427},
                          {1066, 533, 640, 320}, {1098, 600, 640, 350}, {1058, 700, 640, 424}, {1115, 600, 640, 345},
                          {700, 1050, 427, 640}, {100000, 1, 640, 1}};
    for (const Case& c : cases) {
        int tw = 0, th = 0;
        lightTargetSize(c.w, c.h, tw, th);
        EXPECT_EQ(tw, c.tw) << c.w << " x " << c.h;
        EXPECT_EQ(th, c.th) << c.w << " x " << c.h;
    }
}

struct Composite : ::testing::Test {
    animtest::Canvas canvas{1280, 720};
    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;

    void SetUp() override {
        ASSERT_TRUE(map.makeBlank(40, 40, 0));
        view.halfWidth = 640;
        view.halfHeight = 360;
        view.camX = 0;
        view.camY = -20 * 16;
        // Also the mode the noon and midnight test expects to find again after compositing.
        SDL_SetRenderDrawBlendMode(canvas.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(canvas.renderer, 200, 160, 120, 255);
        SDL_RenderClear(canvas.renderer);
    }
    // Sets the sky without a full prepare; it must come before composite, which uses the hour
    // chosen here.
    void at(double hour) {
        lighting.hourOverride = hour;
        lighting.chooseHour(0);
    }
};

TEST_F(Composite, NoonLeavesTheFrameAndMidnightMultipliesItByTheNightAmbient) {
    const std::vector<uint32_t> before = canvas.read();
    at(12);
    lighting.composite(canvas.renderer, view, map, {0, 0, 1280, 720});
    EXPECT_EQ(lighting.lightTargetWidth, 640);
    EXPECT_EQ(lighting.lightTargetHeight, 360);
    // Exact equality: at noon not even a rounding step may alter a pixel.
    EXPECT_EQ(canvas.read(), before);

    at(0);
    lighting.composite(canvas.renderer, view, map, {0, 0, 1280, 720});
    const std::vector<uint32_t> after = canvas.read();
    // Integer division gives 64, 64 and 69; the tolerance of 2 below allows for rounding in the
    // blend.
    const int expected[3] = {200 * 82 / 255, 160 * 103 / 255, 120 * 148 / 255};
    // The first pixel, the centre and the last. Half of 1280 * 720 is the start of row 360, and
    // 640 more is its middle column.
    for (size_t i : {size_t{0}, after.size() / 2 + 640, after.size() - 1}) {
        const uint32_t p = after[i];
        const int got[3] = {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                            static_cast<int>(p >> 16 & 0xFF)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], expected[c], 2) << "pixel " << i << " channel " << c;
    }
    // The renderer's state is as it was.
    SDL_BlendMode blend;
    SDL_GetRenderDrawBlendMode(canvas.renderer, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_NONE);
    EXPECT_EQ(RenderScale::getRenderTarget(canvas.renderer), nullptr);
}

TEST_F(Composite, AFrameOfWidthZeroIsLeftUntouched) {
    const std::vector<uint32_t> before = canvas.read();
    // Midnight, because at noon the frame would stay the same even if it were composited.
    at(0);
    lighting.composite(canvas.renderer, view, map, {0, 0, 0, 720});
    EXPECT_EQ(canvas.read(), before);
    EXPECT_EQ(lighting.lightTarget, nullptr);
}

TEST_F(Composite, LampPoolsBrightenTheNightAroundALight) {
    at(0);
    const auto under = view.screenToWorld(640, 360, 0); // the ground point at the frame's centre
    DayNightLighting::Light lamp;
    lamp.x = under.x;
    lamp.y = under.y;
    lamp.z = 3;
    lamp.reach = 5;
    lamp.power = 2;
    lighting.lights.push_back(lamp);
    // Works from the lights list, so it follows the push and precedes the composite that shows the
    // pool.
    lighting.buildIrradiance(map);
    ASSERT_EQ(lighting.irradiance.size(), 1u);
    EXPECT_EQ(lighting.irradiance[0].size(), 21u * 21u);
    lighting.composite(canvas.renderer, view, map, {0, 0, 1280, 720});
    // The canvas was cleared to one colour, so a difference between the centre and the corner can
    // only come from the light.
    const uint32_t centre = canvas.at(640, 360);
    const uint32_t far = canvas.at(5, 5);
    EXPECT_GT(centre & 0xFF, far & 0xFF);
}

TEST(LightsReport, FirstLineThenAtMost40Lights) {
    DayNightLighting lighting;
    std::string out;
    EXPECT_EQ(lighting.lightsReport(out), "0 lights, 0 glowing patches, lamps at 0%");
    lighting.hourOverride = 0;
    lighting.chooseHour(0);
    for (int i = 0; i < 45; ++i) {
        DayNightLighting::Light l;
        l.x = static_cast<float>(i);
        l.reach = 5;
        // Light 1 is a beam, 2 a lit ground light and 3 a dark one; light 0 stays plain for the
        // exact line checked below. All four fall within the 40 that are listed.
        l.cone = i == 1 ? 0.5f : 0;
        l.ground = i == 2 || i == 3;
        l.groundLit = i == 2 ? 1.0f : 0.0f;
        lighting.lights.push_back(l);
    }
    lighting.patches.resize(3);
    lighting.lightsReport(out);
    EXPECT_EQ(out.substr(0, out.find('\n')), "45 lights, 3 glowing patches, lamps at 100%");
    // The heading and 40 lights make 41 lines, joined by 40 breaks with none after the last.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 40);
    // The breaks at both ends pin the whole line, so no suffix may follow. The colour is that of a
    // bare Light, not the 255,226,159 a definition's light gets.
    EXPECT_NE(out.find("\n  at 0.0,0.0 height 0.0  reach 5.0  power 1.00  rgb 255,218,154\n"), std::string::npos);
    EXPECT_NE(out.find("rgb 255,218,154 (beam)\n"), std::string::npos);
    EXPECT_NE(out.find("(ground, lit)\n"), std::string::npos);
    EXPECT_NE(out.find("(ground, dark)\n"), std::string::npos);
}

TEST(WaterGlints, HashWrapsInUnsignedArithmetic) {
    const uint32_t u = 2000000, v = 3000000; // products far beyond a signed int
    // The expected value is worked out in uint32_t, where overflow wraps modulo 2^32; in a signed
    // int the same products would be undefined behaviour.
    uint32_t h = (u * 73856093u) ^ (v * 19349663u);
    h = (h ^ (h >> 13)) * 1540483477u;
    EXPECT_EQ(glintHash(static_cast<int32_t>(u), static_cast<int32_t>(v)), h);
    EXPECT_EQ(glintHash(-1, -1), glintHash(-1, -1));
}

TEST(WaterSurface, TanksHoldWaterOthersNone) {
    DayNightLighting lighting;
    // Without fences there is no tank to ask; -1e9 is the answer for no water, lower than any real
    // surface.
    EXPECT_FLOAT_EQ(lighting.waterSurfaceAt(1, 1), -1e9f);
    Fences fences;
    Fences::Exhibit tank;
    tank.id = 3;
    tank.isTank = true;
    tank.enclosed = true;
    tank.tiles = {{2, 2}};
    tank.floorHeight = -4;
    tank.wallHeight = 4;
    tank.fillLevel = 0.5f;
    fences.exhibits.push_back(tank);
    // Held by pointer, so the later edits to fences.exhibits are seen without setting it again.
    lighting.fences = &fences;
    if (fences.exhibitAt(2, 2) != 3)
        GTEST_SKIP() << "the fences find exhibits by their own index";
    // Floor plus the filled part of the wall: -4 + 4 * 0.5 = -2.
    EXPECT_FLOAT_EQ(lighting.waterSurfaceAt(2.5, 2.5), -2);
    // A surface given outright takes precedence over the one worked out from the fill level.
    fences.exhibits[0].waterSurface = 1.5f;
    EXPECT_FLOAT_EQ(lighting.waterSurfaceAt(2.5, 2.5), 1.5f);
    // A nearly empty tank counts as dry, even though its surface is still set to 1.5.
    fences.exhibits[0].fillLevel = 0.01f;
    EXPECT_FLOAT_EQ(lighting.waterSurfaceAt(2.5, 2.5), -1e9f);
    EXPECT_FLOAT_EQ(lighting.waterSurfaceAt(7.5, 2.5), -1e9f);
}

TEST(GameDataReload, EmptiesTheCachesKeptByAddress) {
    DayNightLighting lighting;
    LightingAssets::Model model;
    lighting.models[{"scenery/other/x.ai", 0, nullptr}] = model;
    // Keyed by the model's address. After a reload another model could lie at the same address and
    // be given the old entry, so such caches must be emptied with the models.
    lighting.windowLightCache[&model] = {};
    lighting.patchMasks[{1, nullptr}] = {};
    lighting.sceneryCache["scenery/other/x.ai"] = {};
    lighting.structureModels["fence:x"] = model;
    // Each of the five caches holds one entry by now, so finding them empty is the work of this
    // call.
    lighting.forgetGameData();
    EXPECT_TRUE(lighting.models.empty());
    EXPECT_TRUE(lighting.windowLightCache.empty());
    EXPECT_TRUE(lighting.patchMasks.empty());
    EXPECT_TRUE(lighting.sceneryCache.empty());
    EXPECT_TRUE(lighting.structureModels.empty());
}

} // namespace

} // namespace kx1
