// The lamp light precomputed at night: a lamp's ground field beside a wall, the two keyed caches and their
// trimming, and effect lights kept out of the cached surface light.

#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kx1 {

namespace {

using Light = DayNightLighting::Light;
using LightingAssets::Model;

Light irradianceLamp(float x, float y, float z, float reach, uint64_t owner) {
    Light l;
    l.x = x;
    l.y = y;
    l.z = z;
    l.reach = reach;
    l.power = 4;
    l.ownerId = owner;
    return l;
}

DayNightLighting::Instance place(const Model& model, float x, float y, uint64_t owner) {
    DayNightLighting::Instance instance;
    instance.model = &model;
    instance.x = x;
    instance.y = y;
    instance.ownerId = owner;
    return instance;
}

class Irradiance : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsQuality::useRunPreset(GraphicsQuality::High); // lamp scale 1: a lamp's grid is 20 x 20 cells
        map.makeBlank(24, 24, 2);
        wall.addBox(-0.1f, -3, 0.1f, 3, 0, 6); // no solid cells: its quads block
        post.addBox(-0.3f, -0.3f, 0.3f, 0.3f, 0, 3);
    }
    WorldMap map;
    Model wall, post;
};

const DayNightLighting::IrradiancePoint& sampleAt(const std::vector<DayNightLighting::IrradiancePoint>& field, int n,
                                                  int row, int column) {
    return field[static_cast<size_t>(row) * (n + 1) + column];
}

} // namespace

TEST_F(Irradiance, ALampsGroundFieldStopsAtAWall) {
    DayNightLighting lighting;
    lighting.instances.push_back(place(wall, 12, 12, 1));
    lighting.lights.push_back(irradianceLamp(10, 12, 4.5f, 5, 99));
    lighting.lights.push_back(irradianceLamp(1, 1, 4.5f, 4, 98)); // its grid reaches off the map
    lighting.buildIrradiance(map);
    ASSERT_EQ(lighting.irradiance.size(), 2u);
    const auto& field = lighting.irradiance[0];
    ASSERT_EQ(field.size(), 21u * 21u);
    // Row 10 runs through the lamp along x, from x = 5 to 15 in steps of 0.5.
    const auto& lamp0 = sampleAt(field, 20, 10, 10);
    EXPECT_FLOAT_EQ(lamp0.x, 10);
    EXPECT_FLOAT_EQ(lamp0.y, 12);
    EXPECT_FLOAT_EQ(lamp0.z, 2);
    for (int step = 5; step <= 9; ++step) {
        const auto& before = sampleAt(field, 20, 10, 10 - step); // the open side
        const auto& behind = sampleAt(field, 20, 10, 10 + step); // beyond the wall at x = 12
        EXPECT_GT(before.attenuation, 0.0f) << step;
        EXPECT_GT(before.colour[0], 0) << step;
        EXPECT_EQ(behind.attenuation, 0.0f) << step;
        EXPECT_EQ(behind.colour[0], 0) << step;
        EXPECT_EQ(behind.colour[3], 255);
    }
    // The colour is the lamp's scaled by 1 - exp(-I), truncated.
    const auto& near = sampleAt(field, 20, 10, 9);
    EXPECT_EQ(near.colour[1], static_cast<uint8_t>(218 * (1 - std::exp(-near.attenuation))));
    // Off the map the ground is at 0.
    const auto& off = sampleAt(lighting.irradiance[1], 20, 0, 0);
    EXPECT_LT(off.x, 0.0f);
    EXPECT_EQ(off.z, 0.0f);
    EXPECT_EQ(sampleAt(lighting.irradiance[1], 20, 10, 10).z, 2.0f);
}

TEST_F(Irradiance, TheGridFollowsTheLampQuality) {
    Light sweeper = irradianceLamp(8, 8, 4, 3, 99);
    sweeper.cone = 0.5f;
    sweeper.sweep = 1;
    sweeper.baseDirection = sweeper.direction = {1, 0, 0};
    Light beam = sweeper;
    beam.sweep = 0;
    struct Case {
        int lampquality;
        size_t point, beam, sweeper;
    };
    for (const Case& c : {Case{0, 11, 17, 25}, Case{1, 16, 25, 37}, Case{2, 21, 33, 49}}) {
        GraphicsQuality::settings().lampquality = c.lampquality;
        DayNightLighting lighting;
        lighting.lights = {irradianceLamp(8, 8, 4, 3, 97), beam, sweeper};
        lighting.buildIrradiance(map);
        EXPECT_EQ(lighting.irradiance[0].size(), c.point * c.point) << c.lampquality;
        EXPECT_EQ(lighting.irradiance[1].size(), c.beam * c.beam) << c.lampquality;
        EXPECT_EQ(lighting.irradiance[2].size(), c.sweeper * c.sweeper) << c.lampquality;
        EXPECT_EQ(lighting.projectors, (std::vector<size_t>{2}));
    }
    GraphicsQuality::settings().lampquality = 2;
}

TEST_F(Irradiance, CachesRecomputeOnlyWhatAMoveTouches) {
    DayNightLighting lighting;
    lighting.instances.push_back(place(post, 6, 6, 1));   // beside the lamp
    lighting.instances.push_back(place(post, 20, 20, 2)); // far away
    lighting.lights.push_back(irradianceLamp(5, 5, 3, 4, 99));
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.lightFieldCache.size(), 1u);
    EXPECT_EQ(lighting.surfaceLightCache.size(), 2u);
    ASSERT_EQ(lighting.surfaceLight[0].size(), post.quads.size());
    EXPECT_GT(lighting.surfaceLight[0][0][0] + lighting.surfaceLight[0][2][0], 0.0f);
    EXPECT_EQ(lighting.surfaceLight[1][0][0], 0.0f);
    const auto nearLight = lighting.surfaceLight[0];

    // Unchanged: everything comes from the caches, stamped by this build.
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.lightFieldCache.size(), 1u);
    EXPECT_EQ(lighting.surfaceLightCache.size(), 2u);
    for (const auto& [key, entry] : lighting.surfaceLightCache)
        EXPECT_EQ(entry.lastUse, lighting.irradianceGeneration);
    EXPECT_EQ(lighting.surfaceLight[0], nearLight);

    // The lamp moves: a new field and new surface light for the post it reaches, the far one untouched.
    lighting.lights[0].x = 5.5f;
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.lightFieldCache.size(), 2u);
    EXPECT_EQ(lighting.surfaceLightCache.size(), 3u);
    int stamped = 0;
    for (const auto& [key, entry] : lighting.surfaceLightCache)
        stamped += entry.lastUse == lighting.irradianceGeneration;
    EXPECT_EQ(stamped, 2);

    // A sweeping beam anywhere renews every instance's key.
    Light sweeper = irradianceLamp(22, 2, 4, 2, 98);
    sweeper.cone = 0.5f;
    sweeper.sweep = 1;
    lighting.lights.push_back(sweeper);
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.surfaceLightCache.size(), 5u);
    ASSERT_EQ(lighting.projectorSamples.size(), 1u);
    EXPECT_EQ(lighting.projectorSamples[0][1].size(), post.quads.size());
}

TEST_F(Irradiance, CachesOverTheirLimitKeepOnlyWhatTheBuildUsed) {
    DayNightLighting lighting;
    lighting.instances.push_back(place(post, 6, 6, 1));
    lighting.lights.push_back(irradianceLamp(5, 5, 3, 2, 99));
    for (int i = 0; i < 256; ++i) {
        lighting.lights[0].x = 5 + 0.01f * i;
        lighting.buildIrradiance(map);
    }
    EXPECT_EQ(lighting.lightFieldCache.size(), 256u); // at the limit nothing goes
    lighting.lights[0].x = 4;
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.lightFieldCache.size(), 1u);

    lighting.lights[0].x = 20; // out of the post's reach: the surface key follows the pose alone
    lighting.surfaceLightCache.clear();
    for (int i = 0; i < 1024; ++i) {
        lighting.instances[0].x = 6 + 0.01f * i;
        lighting.buildIrradiance(map);
    }
    EXPECT_EQ(lighting.surfaceLightCache.size(), 1024u);
    lighting.instances[0].x = 3;
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.surfaceLightCache.size(), 1u);
}

TEST_F(Irradiance, AFlashDuringABuildStaysOutOfTheCachedSurfaceLight) {
    DayNightLighting plain;
    plain.instances.push_back(place(post, 6, 6, 1));
    plain.lights.push_back(irradianceLamp(5, 5, 3, 4, 99));
    plain.buildIrradiance(map);

    DayNightLighting lighting;
    lighting.instances.push_back(place(post, 6, 6, 1));
    lighting.lights.push_back(irradianceLamp(5, 5, 3, 4, 99));
    Light flash = irradianceLamp(7, 6, 1.5f, 2.2f, 50);
    flash.colour[0] = flash.colour[1] = flash.colour[2] = 250;
    lighting.effectLights.push_back(flash);
    // The flash does light the post at this moment.
    ASSERT_GT(lighting.localLightAt({6.3f, 6, 1}, {1, 0, 0}, 1, true, false)[0], 0.0f);
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.surfaceLight, plain.surfaceLight);
    const auto cached = lighting.surfaceLightCache;

    lighting.effectLights.clear(); // the flash is gone
    lighting.buildIrradiance(map);
    EXPECT_EQ(lighting.surfaceLight, plain.surfaceLight);
    ASSERT_EQ(lighting.surfaceLightCache.size(), cached.size());
    for (const auto& [key, entry] : cached)
        EXPECT_EQ(lighting.surfaceLightCache.at(key).quads, entry.quads);
}

} // namespace kx1
