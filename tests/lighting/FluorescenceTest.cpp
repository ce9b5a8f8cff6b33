// The fluorescence excitation of one light: the blue weight of its colour, the reach and its fading edge, the
// half-counted height, the night factor, and what may and may not block the light.

#include "lighting/DayNightLighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

using Light = DayNightLighting::Light;
using LightingAssets::Model;
using LightingAssets::Point;

constexpr uint64_t kFluorescentNone = ~uint64_t{0};

Light light(uint8_t r, uint8_t g, uint8_t b, float reach = 10) {
    Light l;
    l.colour[0] = r;
    l.colour[1] = g;
    l.colour[2] = b;
    l.reach = reach;
    l.power = 1;
    l.ownerId = 7;
    return l;
}

// The term alone, by night unless asked otherwise.
float term(DayNightLighting& lighting, const Light& l, const Point& p, uint64_t skip = kFluorescentNone) {
    float sum = 0;
    lighting.addLightExcitation(l, p, skip, sum);
    return sum;
}

struct Night : ::testing::Test {
    void SetUp() override {
        lighting.sky.night = 1;
        lighting.sky.sunElevation = 0;
    }
    DayNightLighting lighting;
};

TEST_F(Night, TheBlueWeightOfTheColour) {
    struct Case {
        const char* what;
        uint8_t r, g, b;
        float weight;
    } cases[] = {
        {"white", 255, 255, 255, 0.65f},
        {"pure blue", 0, 0, 255, 1.0f},
        {"pure red", 255, 0, 0, 0},
        {"pure green", 0, 255, 0, 0},
        {"blue exactly 0.2 red + 0.15 green", 100, 100, 35, 0},
    };
    // At 1 unit (d^2 = 1), well inside the reach: the term is the weight itself.
    for (const Case& c : cases)
        EXPECT_NEAR(term(lighting, light(c.r, c.g, c.b), {1, 0, 0}), c.weight, 1e-5f) << c.what;
}

TEST_F(Night, TheReachFadesOverItsOuterFifteenPercent) {
    const Light l = light(0, 0, 255, 10);
    EXPECT_EQ(term(lighting, l, {10, 0, 0}), 0.0f);                               // at the reach: nothing
    EXPECT_NEAR(term(lighting, l, {8.5f, 0, 0}), 1 / 72.25f, 1e-7f);              // at 85 % the fade is 1
    EXPECT_NEAR(term(lighting, l, {9.25f, 0, 0}), 0.5f / (9.25f * 9.25f), 1e-7f); // half way: the fade is 0.5
    // A light 2 up and 1 across: d^2 = 1 + (2 / 2)^2 = 2.
    Light high = l;
    high.z = 2;
    EXPECT_NEAR(term(lighting, high, {1, 0, 0}), 0.5f, 1e-6f);
    // Very near: counted as d^2 = 0.2.
    EXPECT_NEAR(term(lighting, l, {0.01f, 0, 0}), 5.0f, 1e-4f);
}

TEST_F(Night, ByDayOnlyTheSunBaseIsLeft) {
    lighting.sky.night = 0;
    lighting.sky.sunElevation = 1;
    lighting.lights = {light(0, 0, 255)};
    EXPECT_EQ(term(lighting, lighting.lights[0], {1, 0, 0}), 0.0f);
    EXPECT_NEAR(lighting.sampleLocalLight({1, 0, 0}, kFluorescentNone), 1 - std::exp(-2.8f * 0.035f), 1e-6f);
    // By night the lamps and the flashes add up, and the answer stops at 0.85.
    lighting.sky.night = 1;
    lighting.effectLights = {light(0, 0, 255)};
    EXPECT_NEAR(lighting.sampleLocalLight({1, 0, 0}, kFluorescentNone), 0.85f, 1e-6f);
}

TEST_F(Night, AWallBlocksButNotTheLightsOwnModelNorTheSkippedOne) {
    Model wall;
    wall.origin = {2, -1, -1};
    wall.cell = {0.2f, 2, 4};
    wall.nx = wall.ny = wall.nz = 1;
    wall.solid = {1};
    wall.solidCount = 1;
    DayNightLighting::Instance instance;
    instance.model = &wall;
    instance.ownerId = 40;
    lighting.instances.push_back(instance);
    lighting.indexInstances();
    const Light l = light(0, 0, 255);
    const Point p{4, 0, 0};
    EXPECT_EQ(term(lighting, l, p), 0.0f);
    EXPECT_GT(term(lighting, l, p, 40), 0.0f); // the receiver's own model
    lighting.instances[0].ownerId = 7;         // the light's own model
    lighting.indexInstances();
    EXPECT_GT(term(lighting, l, p), 0.0f);
}

TEST_F(Night, ABeamFacingAwayAddsNothing) {
    Light beam = light(0, 0, 255);
    beam.direction = {-1, 0, 0};
    beam.cone = 0.5f;
    EXPECT_EQ(term(lighting, beam, {2, 0, 0}), 0.0f);
    beam.direction = {1, 0, 0};
    EXPECT_GT(term(lighting, beam, {2, 0, 0}), 0.0f);
}

} // namespace

} // namespace kx1
