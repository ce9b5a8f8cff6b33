/*
 * Checks which points a lighting feature covers, how definitions are found by id and by name, and
 * how a definition is reduced to a text signature. Built-in definitions come from one table
 * builder, while those added at run time go to a separate list with ids from 9000. That list lives
 * as long as the process and only grows here, so a test that adds to it either counts from its
 * current size or runs in a child process. The signature tests rebuild the hashed text by hand, so
 * a change to its layout, number format or hash shows up here.
 */
#include "lighting/LightingAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    // The outline crosses itself, so (1, 5) lies in the left triangle and is inside, while (5, 1)
    // lies in the open gap below the crossing and is outside.
    bowTie.outline = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    Feature line;
    line.outline = {{0, 0}, {10, 0}, {10, 10}};
    // Half the width counts on either side: (5, 1) is exactly 1 away and inside, (5, 1.5) is not.
    // The stroke is not closed either, since (5, 5) lies on the diagonal from the last point back
    // to the first and is still outside.
    line.width = 2;
    Feature point;
    // One point has no segment to measure from, so even the point itself is not covered, whatever
    // the width.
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
    // The two arrays run in parallel: ids[i] belongs to names[i], so an entry has to be added to
    // both at the same place.
    const int ids[] = {101, 102, 103, 104, 105, 106, 107, 108, 1100};
    const char* names[] = {"lamp",     "bklamp",  "campfire", "carousal", "fountain",
                           "watfall1", "bgrstnd", "restrant", "dzbar"};
    for (size_t i = 0; i < std::size(ids); ++i) {
        const Definition* d = definitionById(ids[i]);
        ASSERT_NE(d, nullptr) << ids[i];
        EXPECT_STREQ(d->objectName, names[i]);
        // Both lookups must give the same object, not equal copies, because the pointers are
        // compared.
        EXPECT_EQ(findDefinition(names[i]), d);
        EXPECT_EQ(d->animated, ids[i] == 103 || ids[i] == 105 || ids[i] == 106 || ids[i] == 1100) << ids[i];
    }
    EXPECT_EQ(definitionById(100), nullptr);
    EXPECT_EQ(definitionById(-1), nullptr);
    EXPECT_EQ(findDefinition("lam"), nullptr);
    EXPECT_EQ(findDefinition("Lamp"), nullptr);
    // The explicit length keeps the zero byte, giving a name of five characters. A lookup that
    // compared only up to the first zero would wrongly find the lamp.
    EXPECT_EQ(findDefinition(std::string("lamp\0", 5)), nullptr);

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
    // View 0 has no sign, so the first pane follows steam and neon at index 2. Its first two
    // corners lie at 3% and 22% of a span of 56 starting at -90, which is -88.32 and -77.68.
    const Feature& pane = restaurant.views[0][2];
    EXPECT_STREQ(pane.label, "window glass");
    EXPECT_NEAR(pane.outline[0].first, -90 + 0.03f * 56, 1e-4);
    EXPECT_NEAR(pane.outline[1].first, -90 + 0.22f * 56, 1e-4);

    const Definition& carousal = *definitionById(104);
    ASSERT_EQ(carousal.views[1].size(), 2u);
    EXPECT_EQ(carousal.views[1][0].outline.size(), 25u);
    EXPECT_FLOAT_EQ(carousal.views[1][0].outline[0].first, -13 - 87);
    // The same feature starts at 12 in view 0 and at -2 in view 1, so the views carry shifts of
    // their own.
    EXPECT_FLOAT_EQ(carousal.views[1][1].outline[0].second, 12 - 14);
    EXPECT_FLOAT_EQ(carousal.views[0][1].outline[0].second, 12);
    EXPECT_EQ(carousal.fixtures.size(), 8u);
    // The beacons of the animated bar are of class 13 and follow the frames.
    EXPECT_TRUE(definitionById(1100)->views[2][0].perFrame);
    EXPECT_EQ(definitionById(1100)->views[2][0].colourClass, 13);
}

TEST(LightingRegistry, DynamicDefinitionsStartAt9000) {
    // Other tests in this process may have added definitions already, so the expected id is
    // counted from the present size.
    const size_t before = dynamicDefinitions().size();
    PointFixture light;
    light.label = "mod light";
    const int a = addDynamicDefinition("glowing-rock", {light});
    const int b = addDynamicDefinition("glowing-tree", {});
    EXPECT_EQ(a, 9000 + static_cast<int>(before));
    EXPECT_EQ(b, a + 1);
    // A known name keeps its id and has its fixtures replaced, not appended: one light becomes
    // two, not three.
    EXPECT_EQ(addDynamicDefinition("glowing-rock", {light, light}), a);
    const Definition* d = definitionById(a);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->objectName, "glowing-rock");
    EXPECT_EQ(d->fixtures.size(), 2u);
    EXPECT_TRUE(d->animated && d->lightMaps && !d->secondary);
    // The lookup by name covers the built-in definitions only; a dynamic one is reached through
    // its id.
    EXPECT_EQ(findDefinition("glowing-rock"), nullptr);
    EXPECT_EQ(definitionById(b + 1), nullptr);
}

TEST(LightingRegistry, ViewListsAndSignatures) {
    // Entry d + 1 belongs to direction d. Directions 0 to 3 map to themselves, and -1 and 4 to 10
    // fall back to view 3.
    const int expected[] = {3, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int d = -1; d <= 10; ++d) {
        EXPECT_EQ(viewIndex(d), expected[d + 1]) << d;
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
        // The cast keeps a char above 127 from being sign-extended over the upper bits. The xor
        // comes before the multiply, which wraps at 64 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hash));
    EXPECT_EQ(describeLightingDefinition(102), hex);
}

TEST(LightingFeatures, AStrokeReachesHalfItsWidth) {
    Feature stroke;
    stroke.outline = {{0, 0}, {10, 0}};
    stroke.width = 3;
    EXPECT_TRUE(stroke.contains(5, 1.5f));
    EXPECT_FALSE(stroke.contains(5, 1.6f));
    EXPECT_TRUE(stroke.contains(-1.5f, 0)); // beyond an end, measured from that end
    EXPECT_FALSE(stroke.contains(0, 10));
    // A width that is not above 0 makes the outline a polygon again.
    Feature square;
    square.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // NaN fails every comparison, so the stroke has to be chosen by width > 0; a test for width <=
    // 0 would send NaN to the stroke branch.
    for (float width : {0.0f, -2.0f, std::nanf("")}) {
        square.width = width;
        EXPECT_TRUE(square.contains(5, 5)) << width;
        EXPECT_FALSE(square.contains(10.5f, 5)) << width;
    }
}

TEST(LightingRegistry, SignaturesHashTheRegionsAsText) {
    // An empty definition of id 7 is the text "70||||".
    Definition seven;
    seven.id = 7;
    // Only 15 digits, because the hexadecimal text is not padded with leading zeros.
    EXPECT_EQ(describeLightingDefinition(seven), "9a0128897125db4");

    // Floats with nine significant digits, each colour byte and point behind a colon.
    Definition d;
    d.id = 7;
    d.views[1].push_back(rectFeature("x", -4, -65, 3, -60, 2));
    d.views[1][0].width = 1.2f;
    // The text is the id, the animated flag, then a bar before each of the four views. The region
    // stands after the second bar, so it belongs to view 1. Its fields run together without
    // separators, so their order is part of the signature.
    std::string text = "70||x0"
                       "2"
                       "1.20000005"
                       "10:255:255:255:255:-4,-65:3,-65:3,-60:-4,-60||";
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hash));
    const std::string base = describeLightingDefinition(d);
    EXPECT_EQ(base, hex);

    // Every region value moves the signature; fixtures and the other flags do not.
    const auto changed = [&](auto edit) {
        Definition copy = d;
        edit(copy);
        return describeLightingDefinition(copy) != base;
    };
    EXPECT_TRUE(changed([](Definition& c) { c.views[1][0].outline[2].first += 0.5f; }));
    EXPECT_TRUE(changed([](Definition& c) { c.views[1][0].colour[3] = 254; }));
    EXPECT_TRUE(changed([](Definition& c) { c.views[1][0].notSolid = true; }));
    EXPECT_TRUE(changed([](Definition& c) { c.views[1][0].label = "y"; }));
    EXPECT_TRUE(changed([](Definition& c) { c.animated = true; }));
    // The region itself is unchanged but moves behind another bar, so the view it belongs to
    // counts too.
    EXPECT_TRUE(changed([](Definition& c) { std::swap(c.views[1], c.views[2]); }));
    EXPECT_FALSE(changed([](Definition& c) { c.fixtures.push_back(PointFixture{}); }));
    EXPECT_FALSE(changed([](Definition& c) { c.secondary = c.lightMaps = true; }));
    EXPECT_FALSE(changed([](Definition& c) { c.objectName = "other"; }));
    EXPECT_EQ(describeLightingDefinition(12345), "unknown");
}

TEST(LightingRegistry, HelicopterStatesNameTheirMarkers) {
    const struct {
        const char* state;
        unsigned part;
        // Each state owns two ids from 2000 on, the part choosing between them: "fire" is the
        // fourth state, so part 1 gives 2000 + 2 * 3 + 1 = 2007. A part above 1 or a state that
        // does not match exactly gives 0.
        int id;
    } cases[] = {{"warmup", 0, 2000}, {"warmup", 1, 2001}, {"fly", 0, 2002}, {"level", 1, 2005}, {"fire", 1, 2007},
                 {"fly", 2, 0},       {"Fly", 0, 0},       {"", 0, 0},       {"fire ", 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(helicopterMarkerId(c.state, c.part), c.id) << c.state << " " << c.part;
}

TEST(LightingRegistry, AnimatedDefinitionsFollowTheFrameInClassesThreeAndFour) {
    for (const Definition& d : definitions())
        for (const auto& view : d.views)
            for (const Feature& f : view)
                if (d.animated && (f.colourClass == 3 || f.colourClass == 4)) {
                    EXPECT_TRUE(f.perFrame) << d.objectName << " " << f.label;
                }
    // The tables find rows to amend by name while the registry is being built.
    std::vector<Definition> building;
    buildDefinitions(building);
    // The pointer leads into the vector, so adding to the vector may leave it dangling.
    Definition* lamp = findDefinitionIn(building, "lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->id, 101);
    EXPECT_EQ(findDefinitionIn(building, "lamp "), nullptr);
    EXPECT_EQ(findDefinitionIn(building, nullptr), nullptr);
    EXPECT_EQ(building.size(), definitions().size());
}

// Run in a process of its own, where no dynamic definition was made before: exits with 0 when the ids
// count from 9000.
void makeFirstDynamicDefinitions() {
    PointFixture one, two;
    one.power = 1;
    two.power = 2;
    // Has to be read before the first add, as it proves that the ids really start from an empty
    // list.
    const bool empty = definitionById(9000) == nullptr && dynamicDefinitions().empty();
    const int first = addDynamicDefinition("foo", {one});
    const int again = addDynamicDefinition("foo", {two, two});
    const int bar = addDynamicDefinition("bar", {});
    const Definition* foo = definitionById(9000);
    const bool ok = empty && first == 9000 && again == 9000 && bar == 9001 && dynamicDefinitions().size() == 2 && foo &&
                    foo->fixtures.size() == 2 && foo->fixtures[0].power == 2 && definitionById(9001) &&
                    !definitionById(9002);
    std::exit(ok ? 0 : 1);
}

TEST(LightingRegistry, DynamicIdsCountFrom9000) {
    // This style starts the test program anew for the child, so its list is empty. A plain fork
    // would inherit the definitions that earlier tests added, and the first id would not be 9000.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makeFirstDynamicDefinitions(), testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace kx1
