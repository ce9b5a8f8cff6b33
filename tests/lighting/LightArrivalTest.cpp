// Light arrival at a point (reach, cone, soft and hard occlusion), the effect frames of actors, their flash
// lights and glow requests, and the fluorescent glow without lights.

#include "../assets/AnimationFixtures.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightMaterial.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kx1 {

namespace {

using Light = DayNightLighting::Light;
using LightingAssets::Model;
using LightingAssets::Point;

// An owner id that no instance in these tests carries. Passed as an id to skip, it leaves every
// instance able to block the light.
constexpr uint64_t kNone = ~uint64_t{0};

// A model of one solid cell: the box from lo to hi.
Model boxModel(Point lo, Point hi) {
    // The single cell takes the whole extent of the box, so the solid grid is 1 x 1 x 1.
    // solidCount is set by hand and has to agree with the entries of solid.
    Model m;
    m.origin = lo;
    m.cell = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    m.nx = m.ny = m.nz = 1;
    m.solid = {1};
    m.solidCount = 1;
    return m;
}

// Sets place and reach and leaves power, colour, cone, direction and owner at their defaults.
// Tests that depend on one of those set it afterwards.
Light lamp(float x, float y, float z, float reach) {
    Light l;
    l.x = x;
    l.y = y;
    l.z = z;
    l.reach = reach;
    return l;
}

// No instance is added, so nothing can occlude and distance, facing and cone alone decide the
// results.
TEST(LightArrival, ReachConeAndFacing) {
    DayNightLighting lighting;
    const Light light = lamp(0, 0, 1, 3);
    const Point up{0, 0, 1};
    // The points stand exactly at the reach along x, below, level with and above the light. The
    // limit is exclusive, so all three get nothing.
    for (float z : {0.0f, 1.0f, 6.0f})
        EXPECT_EQ(lighting.lightReaching(light, {3, 0, z}, up, kNone, true), 0.0f) << z;
    // Reach counts along the ground, not through space: the point is 2.9 away horizontally but
    // sqrt(2.9 * 2.9 + 1) = 3.07 away in 3D, more than the reach of 3, and is still lit.
    EXPECT_GT(lighting.lightReaching(light, {2.9f, 0, 0}, up, kNone, true), 0.0f);
    // A point facing away from the light gets nothing.
    EXPECT_EQ(lighting.lightReaching(light, {1, 0, 0}, {0, 0, -1}, kNone, true), 0.0f);

    Light beam = lamp(0, 0, 0, 5);
    EXPECT_FLOAT_EQ(coneFactor(beam, {1, 1, 0}), 1.0f); // zero direction
    beam.direction = {1, 0, 0};
    // With no cone set, the factor is the cosine between the beam and the way to the point: 45
    // degrees gives 0.7071. Behind the light the cosine is negative and the factor stops at 0.
    EXPECT_NEAR(coneFactor(beam, {1, 1, 0}), std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(coneFactor(beam, {-1, 0.5f, 0}), 0.0f);
    // The cone is a limit on that cosine. Straight ahead gives 1 and passes 0.9, while the 0.7071
    // of the diagonal point now falls outside.
    beam.cone = 0.9f;
    EXPECT_FLOAT_EQ(coneFactor(beam, {2, 0, 0}), 1.0f);
    EXPECT_EQ(coneFactor(beam, {1, 1, 0}), 0.0f);
    // Outside the cone nothing arrives when the cone counts, and the full light when it does not.
    EXPECT_EQ(lighting.lightReaching(beam, {1, 1, 0}, up, kNone, true), 0.0f);
    // The normal points back towards the light at the origin, so facing does not take the light
    // away once the cone is ignored.
    EXPECT_GT(lighting.lightReaching(beam, {1, 1, 0}, {-1, 0, 0}, kNone, false), 0.0f);
}

TEST(LightArrival, PoleHidesTapsOfASweepingLightAndAllOrNothingOfAFixedOne) {
    // The light and the point at one height, four tiles apart along x: the sweeping light's taps sit 0.08
    // either side (y) and 0.16 above and below; thin poles at x = 2 hide some of them.
    struct Case {
        std::vector<std::pair<Point, Point>> poles;
        // The part of the unobstructed light that should remain: quarters for the four taps of the
        // sweeping light, 0 or 1 for the single ray of the fixed one.
        float sweepingShare, fixedShare;
    };
    // Halfway to the point the tap rays are at about half their offset: y = +-0.04 and z = 4 +-
    // 0.08. A pole from y = -0.02 catches both +y rays and the central ray. Starting at z = 4.02
    // it catches just the upper +y ray and the central one passes below. The wide plate of the
    // last case takes both upper rays, leaving one of four.
    const Case cases[] = {
        {{{{1.95f, -0.02f, 0}, {2.05f, 0.2f, 10}}}, 0.5f, 0},      // the +y taps
        {{{{1.95f, -0.02f, 4.02f}, {2.05f, 0.2f, 10}}}, 0.75f, 1}, // the upper +y tap
        {{{{1.95f, -0.02f, 0}, {2.05f, 0.2f, 10}}, {{1.95f, -1, 4.02f}, {2.05f, 1, 10}}}, 0.25f, 0},
    };
    const Point p{4, 0, 4}, normal{-1, 0, 0};
    Light sweeper = lamp(0, 0, 4, 8);
    sweeper.direction = {1, 0, 0};
    sweeper.cone = 0.5f;
    sweeper.sweep = 1;
    sweeper.ownerId = 7;
    // A copy that differs in sweep alone, so a different share can come from nothing but the
    // number of rays.
    Light fixed = sweeper;
    fixed.sweep = 0;
    for (const Case& c : cases) {
        DayNightLighting lighting;
        // Measured before any pole exists, as the base the shares are multiplied with.
        const float openSweeping = lighting.lightReaching(sweeper, p, normal, kNone, true);
        const float openFixed = lighting.lightReaching(fixed, p, normal, kNone, true);
        ASSERT_GT(openSweeping, 0.0f);
        std::vector<Model> models;
        // Instances keep pointers into this vector. Without the reserve, the second push_back
        // could move the models and leave the first pointer dangling.
        models.reserve(c.poles.size());
        for (const auto& [lo, hi] : c.poles) {
            models.push_back(boxModel(lo, hi));
            DayNightLighting::Instance instance;
            instance.model = &models.back();
            // Gives 101 and 102, apart from the light's own id 7, so the poles are not skipped as
            // part of the lamp.
            instance.ownerId = 100 + models.size();
            lighting.instances.push_back(instance);
        }
        // Occlusion looks instances up through the index, so it has to be built after the last
        // pole is added.
        lighting.indexInstances();
        EXPECT_NEAR(lighting.lightReaching(sweeper, p, normal, kNone, true), c.sweepingShare * openSweeping, 1e-6f);
        EXPECT_NEAR(lighting.lightReaching(fixed, p, normal, kNone, true), c.fixedShare * openFixed, 1e-6f);
        // The light's own model never shades it.
        for (auto& instance : lighting.instances)
            instance.ownerId = 7;
        // The index was not rebuilt after the ids changed. It lists instances by place, and the
        // owner is compared when a ray is tested.
        EXPECT_NEAR(lighting.lightReaching(fixed, p, normal, kNone, true), openFixed, 1e-6f);
    }
}

TEST(LightArrival, TurnedInstanceBlocksWhereItsModelStands) {
    DayNightLighting lighting;
    // A wall along local x, turned a quarter turn: it then runs along world y at x = 2.
    const Model wall = boxModel({-1, -0.05f, 0}, {1, 0.05f, 4});
    DayNightLighting::Instance instance;
    instance.model = &wall;
    instance.x = 2;
    instance.cosA = 0;
    instance.sinA = 1;
    lighting.instances.push_back(instance);
    lighting.indexInstances();
    // Turned, the wall covers x 1.95 to 2.05 and y -1 to 1, so a ray along y = 0.5 hits it.
    // Unturned it would cover y -0.05 to 0.05 and the same ray would miss.
    EXPECT_TRUE(lighting.segmentBlocked({0, 0.5f, 1}, {4, 0.5f, 1}, kNone, kNone));
    EXPECT_FALSE(lighting.segmentBlocked({0, 0.5f, 1}, {0, 4, 1}, kNone, kNone));
    // The instance kept its default owner id, and skipping id 0 lets the same ray through.
    EXPECT_FALSE(lighting.segmentBlocked({0, 0.5f, 1}, {4, 0.5f, 1}, 0, kNone));
}

TEST(ActorEffects, EffectFrames) {
    struct Case {
        const char* typePath;
        const char* action;
        int frame;
        int effect;
    };
    // Frames just beside a lit one are listed with effect 0 to fix the edges of each window. The
    // same action and frame can give another effect, or none, for another type path.
    const Case cases[] = {
        {"guests/man", "camera", 12, 0},
        {"guests/man", "camera", 13, 1001},
        {"guests/man", "camera", 14, 0},
        {"guests/woman", "camera", 13, 1002},
        {"guests/man", "fencezap", 47, 1003},
        {"guests/man", "fencezap", 48, 0},
        {"guests/man", "fencezap", 90, 1003},
        {"guests/man", "fencezap", 92, 0},
        {"guests/man", "fencezap", 106, 1003},
        {"guests/woman", "fencezap", 47, 0},
        {"animals/trex.ai", "fencezap", 10, 1004},
        {"animals/trex.ai", "test_fence", 28, 0},
        {"animals/ankylo.ai", "test_fence", 42, 1004},
        {"animals/lion.ai", "fencezap", 20, 0},
        {"animals/trex.ai", "camera", 13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightingAssets::effectFor(c.typePath, c.action, c.frame), c.effect)
            << c.typePath << " " << c.action << " " << c.frame;
    EXPECT_EQ(fluorescenceMaterial("animals/morayeel.ai"), 5001);
    EXPECT_EQ(fluorescenceMaterial("scenery/foliage/dtcoral.ai"), 5003);
    // The match is case-sensitive: a capital A is enough to lose the material.
    EXPECT_EQ(fluorescenceMaterial("Animals/morayeel.ai"), 0);
}

TEST(ActorEffects, GlowRequestsAreFoundCloseByAndCapped) {
    DayNightLighting lighting;
    lighting.viewWidth = 800;
    lighting.viewHeight = 600;
    // Never drawn: their addresses serve to tell one requester from another.
    Animation eel, other;
    lighting.requestGlow(&eel, 100, 200, 0.5f, 5001);
    // A request is found by animation and by nearness: 0.05 off on both axes still matches, 0.2
    // off on one does not.
    ASSERT_NE(lighting.glowRequestAt(&eel, 100.05f, 199.95f), nullptr);
    EXPECT_EQ(lighting.glowRequestAt(&eel, 100.05f, 199.95f)->material, 5001);
    EXPECT_EQ(lighting.glowRequestAt(&eel, 100.2f, 200), nullptr);
    EXPECT_EQ(lighting.glowRequestAt(&other, 100, 200), nullptr);
    lighting.requestGlow(&other, 1100, 200, 0.5f, 5001); // off the view
    lighting.requestGlow(&other, 10, 10, 0.001f, 5001);  // too weak
    EXPECT_EQ(lighting.glowRequests.size(), 1u);
    // All 70 lie inside the view and are strong enough, so the cap is what stops them: the eel's
    // request plus 63 of these make 64.
    for (int i = 0; i < 70; ++i)
        lighting.requestGlow(&other, 10, static_cast<float>(i), 0.5f, 5002);
    EXPECT_EQ(lighting.glowRequests.size(), 64u);
    lighting.clearEffects();
    EXPECT_EQ(lighting.glowRequestAt(&eel, 100, 200), nullptr);
}

TEST(ActorEffects, FluorescenceWithoutLightsFollowsTheSun) {
    DayNightLighting lighting;
    for (float elevation : {0.0f, 0.5f, 1.0f}) {
        lighting.sky.sunElevation = elevation;
        // At full elevation this is 1 - exp(-0.098), about 0.093, and with the sun at 0 it is
        // exactly 0.
        EXPECT_NEAR(lighting.sampleLocalLight({0, 0, 0}, kNone), 1 - std::exp(-2.8f * 0.035f * elevation), 1e-6f);
    }
    // A blue light nearby at night adds to it; a warm one does not.
    lighting.sky.sunElevation = 0;
    lighting.sky.night = 1;
    Light warm = lamp(1, 0, 1, 4);
    warm.colour[2] = 60; // B below 0.2 R + 0.15 G
    lighting.lights.push_back(warm);
    EXPECT_EQ(lighting.sampleLocalLight({0, 0, 0}, kNone), 0.0f);
    // Edited in the list, because push_back stored a copy of warm. Blue 255 is now far above 0.2 *
    // 40 + 0.15 * 40 = 14.
    lighting.lights[0].colour[2] = 255;
    lighting.lights[0].colour[0] = lighting.lights[0].colour[1] = 40;
    EXPECT_GT(lighting.sampleLocalLight({0, 0, 0}, kNone), 0.1f);
    EXPECT_LE(lighting.sampleLocalLight({0, 0, 0}, kNone), 0.85f);
}

TEST(ActorEffects, NinthFlashLightIsDroppedButItsPatchesKept) {
    animtest::Canvas canvas{64, 64};
    Animation camera;
    camera.folder = "Guests/Man";
    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    for (const char* name : {"NE", "SE", "SW", "NW"}) {
        camera.sources[name].push_back(animtest::surfaceOf(16, 16, pixels));
        camera.origins[name] = {8, 15};
    }
    LightingAssets::Definition flash;
    flash.id = 1001;
    // Every view gets the same region, so the direction the sprite is drawn in does not matter.
    for (auto& view : flash.views)
        view = {LightingAssets::rectFeature("flash", -6, -14, 6, -2, 0)};
    lightMaterialArt().reset();
    // The hook refers to the local flash, and lightMaterialArt() is shared between tests. It is
    // reset again before the first ASSERT, which could leave the test early.
    lightMaterialArt().definitionById = [&](int id) {
        return id == 1001 ? &flash : LightingAssets::definitionById(id);
    };

    DayNightLighting lighting;
    WorldRenderer view;
    view.centerOn(0, 0, 0);
    lighting.renderer = canvas.renderer;
    lighting.view = &view;
    lighting.viewWidth = 4000;
    lighting.viewHeight = 4000;
    lighting.sky.night = 1;
    for (int i = 0; i < 9; ++i)
        lighting.addGlowSprite(&camera, 0, {0.1f * i, 0, 0}, 1, 0, 10 + i, 1001, 1);
    lightMaterialArt().reset();
    ASSERT_GE(lighting.patches.size(), 9u);
    // Each call adds the same number of patches, so a total divisible by nine shows that the ninth
    // sprite was not cut short when its light was dropped.
    EXPECT_EQ(lighting.patches.size() % 9, 0u);
    ASSERT_EQ(lighting.effectLights.size(), 8u);
    const Light& light = lighting.effectLights[0];
    EXPECT_FLOAT_EQ(light.z, 1.5f);
    EXPECT_FLOAT_EQ(light.reach, 2.2f);
    EXPECT_FLOAT_EQ(light.power, 0.9f);
    EXPECT_EQ(light.colour[0], 245);
    // By day nothing is added.
    lighting.sky.night = 0;
    const size_t before = lighting.patches.size();
    lighting.addGlowSprite(&camera, 0, {0, 0, 0}, 1, 0, 30, 1001, 1);
    EXPECT_EQ(lighting.patches.size(), before);
}

// Fixes the state before any hour is set: full sun, no night, and an hourOverride of -1, which is
// no hour of the day.
TEST(DayNightLightingObject, NewObjectShowsNoon) {
    DayNightLighting lighting;
    EXPECT_EQ(lighting.hour, 12);
    EXPECT_EQ(lighting.sky.night, 0);
    EXPECT_EQ(lighting.sky.sunStrength, 1);
    EXPECT_EQ(lighting.hourOverride, -1);
    EXPECT_EQ(lighting.lampCap, 96);
}

} // namespace

} // namespace kx1
