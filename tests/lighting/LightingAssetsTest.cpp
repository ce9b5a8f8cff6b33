#include "lighting/LightingAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace kx1 {

namespace {

using namespace LightingAssets;

TEST(LightingFeatures, PolygonsUseEvenOddAndPolylinesTheirStroke) {
    Feature square;
    square.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A bow tie: its two triangles meet at (5, 5).
    Feature bowTie;
    bowTie.outline = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    Feature line;
    line.outline = {{0, 0}, {10, 0}, {10, 10}};
    line.width = 2;
    Feature point;
    point.outline = {{0, 0}};
    point.width = 5;
    struct Case {
        const Feature* f;
        float x, y;
        bool in;
    } cases[] = {
        {&square, 5, 5, true},  {&square, 11, 5, false}, {&square, -0.5f, 5, false}, {&bowTie, 1, 5, true},
        {&bowTie, 5, 1, false}, {&line, 5, 1, true},     {&line, 5, 1.5f, false},    {&line, 11, 5, true},
        {&line, 5, 5, false},   {&line, 0, 10, false},   {&point, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f->contains(c.x, c.y), c.in) << c.x << ", " << c.y;
}

TEST(LightingRegistry, HoldsTheInlineEntries) {
    const int ids[] = {101, 102, 103, 104, 105, 106, 107, 108, 1100};
    const char* names[] = {"lamp",     "bklamp",  "campfire", "carousal", "fountain",
                           "watfall1", "bgrstnd", "restrant", "dzbar"};
    for (size_t i = 0; i < std::size(ids); ++i) {
        const Definition* d = definitionById(ids[i]);
        ASSERT_NE(d, nullptr) << ids[i];
        EXPECT_STREQ(d->objectName, names[i]);
        EXPECT_EQ(findDefinition(names[i]), d);
        EXPECT_EQ(d->animated, ids[i] == 103 || ids[i] == 105 || ids[i] == 106 || ids[i] == 1100) << ids[i];
    }
    EXPECT_EQ(definitionById(100), nullptr);
    EXPECT_EQ(findDefinition("lam"), nullptr);

    const Definition& lamp = *definitionById(101);
    ASSERT_EQ(lamp.views[3].size(), 1u);
    const Feature& glass = lamp.views[3][0];
    EXPECT_STREQ(glass.label, "lantern glass");
    EXPECT_EQ((std::vector<int>{glass.colour[0], glass.colour[1], glass.colour[2], glass.colour[3]}),
              (std::vector<int>{0xFF, 0xE4, 0x9B, 0xFF}));
    EXPECT_TRUE(glass.contains(0, -62));
    ASSERT_EQ(lamp.fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(lamp.fixtures[0].z, 3.9f);

    // Per view of the restaurant: steam, (sign), neon, four panes.
    const Definition& restaurant = *definitionById(108);
    EXPECT_EQ(restaurant.views[0].size(), 6u);
    EXPECT_EQ(restaurant.views[1].size(), 7u);
    EXPECT_STREQ(restaurant.views[1][1].label, "coffee sign");
    const Feature& pane = restaurant.views[0][2];
    EXPECT_STREQ(pane.label, "window glass");
    EXPECT_NEAR(pane.outline[0].first, -90 + 0.03f * 56, 1e-4);
    EXPECT_NEAR(pane.outline[1].first, -90 + 0.22f * 56, 1e-4);

    const Definition& carousal = *definitionById(104);
    ASSERT_EQ(carousal.views[1].size(), 2u);
    EXPECT_EQ(carousal.views[1][0].outline.size(), 25u);
    EXPECT_FLOAT_EQ(carousal.views[1][0].outline[0].first, -13 - 87);
    EXPECT_FLOAT_EQ(carousal.views[1][1].outline[0].second, 12 - 14);
    EXPECT_FLOAT_EQ(carousal.views[0][1].outline[0].second, 12);
    EXPECT_EQ(carousal.fixtures.size(), 8u);
    // The beacons of the animated bar are of class 13 and follow the frames.
    EXPECT_TRUE(definitionById(1100)->views[2][0].perFrame);
    EXPECT_EQ(definitionById(1100)->views[2][0].colourClass, 13);
}

TEST(LightingRegistry, DynamicDefinitionsStartAt9000) {
    const size_t before = dynamicDefinitions().size();
    PointFixture light;
    light.label = "mod light";
    const int a = addDynamicDefinition("glowing-rock", {light});
    const int b = addDynamicDefinition("glowing-tree", {});
    EXPECT_EQ(a, 9000 + static_cast<int>(before));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(addDynamicDefinition("glowing-rock", {light, light}), a);
    const Definition* d = definitionById(a);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->objectName, "glowing-rock");
    EXPECT_EQ(d->fixtures.size(), 2u);
    EXPECT_TRUE(d->animated && d->lightMaps && !d->secondary);
    EXPECT_EQ(findDefinition("glowing-rock"), nullptr);
    EXPECT_EQ(definitionById(b + 1), nullptr);
}

TEST(LightingRegistry, ViewListsAndSignatures) {
    const int expected[] = {3, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int d = -1; d <= 10; ++d) {
        EXPECT_EQ(viewIndex(d), expected[d + 1]) << d;
        EXPECT_EQ(featureKindClass(d), expected[d + 1]) << d;
    }
    EXPECT_EQ(describeLightingDefinition(99), "unknown");
    const std::string lamp = describeLightingDefinition(101);
    EXPECT_EQ(lamp, describeLightingDefinition(101));
    EXPECT_NE(lamp, describeLightingDefinition(102));
    EXPECT_EQ(lamp.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_LE(lamp.size(), 16u);
    // No definition of its own outlines: the hash of "1020||||".
    uint64_t hash = 1469598103934665603ull;
    for (char c : std::string("1020||||")) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hash));
    EXPECT_EQ(describeLightingDefinition(102), hex);
}

} // namespace

} // namespace kx1
