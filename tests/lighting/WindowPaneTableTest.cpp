/*
 * Compares the lighting definitions with ids 264 to 271 against literal expected values. Two
 * helpers serve the tests: one looks up a definition by id, the other turns corner text into float
 * pairs so that outlines can be compared exactly. The tests move from counts and shared attributes
 * to chosen corners, then to the rounding of the stored coordinates and the pane grid rule behind
 * them, and last to which views repeat one another. The grid rule works in whole thousandths, and
 * a single precision copy of it shows where float arithmetic gives a different last digit. The
 * tests share no mutable state and can run in any order.
 */
#include "lighting/FixtureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace kx1 {

namespace {

using namespace LightingAssets;

// Returns a reference to the looked-up definition itself, not a copy, because the tests compare
// its address with that of a lookup by name and the storage addresses of its lists.
const Definition& row(int id) {
    const Definition* d = definitionById(id);
    EXPECT_NE(d, nullptr) << id;
    return *d;
}

// Parses "x,y x,y" text with exactly one separator character after each number but the last. Going
// through strtof gives floats that can be compared with the table for equality, without a
// tolerance.
std::vector<std::pair<float, float>> corners(const char* text) {
    std::vector<std::pair<float, float>> out;
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        const float x = std::strtof(p, &end);
        // Here end stands on the comma, so end + 1 starts the y value, and the same call then
        // moves end past y.
        const float y = std::strtof(end + 1, &end);
        out.emplace_back(x, y);
        // Skips the space between pairs, but stays on the terminator after the last one; stepping
        // over it would make the loop read past the string.
        p = *end ? end + 1 : end;
    }
    return out;
}

TEST(WindowPaneTable, RowsViewsAndLights) {
    struct Row {
        int id;
        const char* name;
        // The number of features expected in each of the four views; the views of one object may
        // differ, as build4's 52, 33, 33 and 48 do.
        size_t views[4];
        float light[3];
    } rows[] = {
        {264, "aftorch", {1, 1, 1, 1}, {0.008f, 0.008f, 5.22f}},
        {265, "aqtick1", {4, 4, 4, 4}, {-0.059f, -0.371f, 1.29f}},
        {266, "aqtick2", {4, 4, 4, 4}, {0.043f, 0.36f, 1.163f}},
        {267, "build1", {67, 67, 67, 67}, {0.016f, 0, 7.813f}},
        {268, "build2", {15, 13, 15, 13}, {0.016f, -0.016f, 2.009f}},
        {269, "build3", {140, 140, 140, 140}, {0, 0, 7.02f}},
        {270, "build4", {52, 33, 33, 48}, {-0.065f, 0.348f, 3.518f}},
        {271, "build5", {8, 6, 8, 6}, {-0.009f, 0.009f, 3.365f}},
    };
    size_t features = 0, panes = 0, lights = 0;
    for (const Row& r : rows) {
        const Definition& d = row(r.id);
        EXPECT_STREQ(d.objectName, r.name);
        // Compares addresses, so the lookups by name and by id must lead to the same object, not
        // to two equal ones.
        EXPECT_EQ(findDefinition(r.name), &d);
        EXPECT_EQ(d.animated, r.id == 264) << r.id;
        EXPECT_FALSE(d.secondary || d.lightMaps) << r.id;
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(d.views[v].size(), r.views[v]) << r.name << " view " << v;
            for (const Feature& f : d.views[v]) {
                ++features;
                // Fatal, because the checks below index corners 0 to 3.
                ASSERT_EQ(f.outline.size(), 4u);
                // Upper left, upper right, lower right, lower left, two sides parallel to the y axis.
                EXPECT_EQ(f.outline[0].first, f.outline[3].first);
                EXPECT_EQ(f.outline[1].first, f.outline[2].first);
                EXPECT_LT(f.outline[0].first, f.outline[1].first);
                // The upper corner has the smaller y, so y grows downwards. Only the left and
                // right sides are upright; the top and bottom may slant, so each side's height is
                // checked separately.
                EXPECT_LT(f.outline[0].second, f.outline[3].second);
                EXPECT_LT(f.outline[1].second, f.outline[2].second);
                EXPECT_EQ(f.width, 0);
                const bool flame = r.id == 264;
                EXPECT_STREQ(f.label, flame ? "native flame" : "window or interior pane");
                EXPECT_EQ(f.kind, flame ? 4 : 3);
                EXPECT_EQ(f.perFrame, flame);
                EXPECT_EQ(f.notSolid, flame);
                EXPECT_EQ(f.colourClass, flame ? 1 : 0);
                // Widened to int so that the channels compare with the int table below, where the
                // bool picks the row: 0 for a pane, 1 for the flame.
                const int colour[4] = {f.colour[0], f.colour[1], f.colour[2], f.colour[3]};
                const int expected[2][4] = {{255, 207, 146, 255}, {255, 155, 65, 255}};
                EXPECT_TRUE(std::equal(colour, colour + 4, expected[flame])) << r.name;
                panes += flame ? 0 : 1;
            }
        }
        // Fatal, since the first fixture is read next; it also fixes the count at exactly one
        // light per object.
        ASSERT_EQ(d.fixtures.size(), 1u);
        ++lights;
        const PointFixture& light = d.fixtures[0];
        EXPECT_STREQ(light.label, "mapped fixture");
        EXPECT_EQ(light.x, r.light[0]);
        EXPECT_EQ(light.y, r.light[1]);
        EXPECT_EQ(light.z, r.light[2]);
        EXPECT_EQ(light.dx, 0);
        EXPECT_EQ(light.coneCos, 0);
        EXPECT_EQ(light.sweep, 0);
        EXPECT_EQ(light.power, r.id == 264 ? 0.5f : 0.25f);
        EXPECT_EQ(light.reach, r.id == 264 ? 4.0f : 3.5f);
        EXPECT_EQ(light.colour[1], r.id == 264 ? 154 : 213);
    }
    // The sum of the view counts above: 4 + 16 + 16 + 268 + 56 + 560 + 166 + 28 = 1114. Four of
    // these are the flames of id 264, one per view, which leaves 1110 panes.
    EXPECT_EQ(features, 1114u);
    EXPECT_EQ(panes, 1110u);
    EXPECT_EQ(lights, 8u);
}

TEST(WindowPaneTable, CornersOfTheEdgeCases) {
    struct Case {
        // The position is the index within the view's list, so the order of the features is tested
        // along with their corners. In view 0 of id 269, positions 69 and 70 are the last pane of
        // one grid of 7 by 10 and the first of the next.
        int id, view, position;
        const char* corners;
    } cases[] = {
        {264, 1, 0, "-4,-105.8 3,-105.8 3,-59.6 -4,-59.6"},
        {264, 3, 0, "-3,-107.2 4,-107.2 4,-60.4 -3,-60.4"},
        {265, 0, 0, "-8.76,-29.58 -3.86,-28.44 -3.86,-22.74 -8.76,-25.02"},
        {266, 3, 3, "29.44,-19.45 33.36,-21.82 33.36,-17.87 29.44,-15.5"},
        {267, 0, 0, "-95.482,-195.896 -89.668,-193.183 -89.668,-185.044 -95.482,-187.757"},
        {267, 0, 8, "-95.482,-110.216 -89.668,-107.503 -89.668,-99.364 -95.482,-102.077"},
        {267, 0, 27, "19.268,-153.961 25.082,-156.674 25.082,-148.836 19.268,-146.123"},
        {267, 0, 28, "19.268,-143.647 25.082,-146.361 25.082,-138.523 19.268,-135.809"},
        {267, 0, 62, "83.018,-114.643 88.832,-117.356 88.832,-109.217 83.018,-106.504"},
        {267, 0, 66, "97.4,-54.81 110.15,-61.95 110.15,-51.24 97.4,-44.1"},
        {267, 1, 0, "-96.482,-195.896 -90.668,-193.183 -90.668,-185.044 -96.482,-187.757"},
        {267, 1, 66, "96.4,-54.81 109.15,-61.95 109.15,-51.24 96.4,-44.1"},
        {268, 0, 0, "-163.416,-135.395 -154.904,-129.893 -154.904,-88.625 -163.416,-94.127"},
        {268, 0, 2, "-100.427,-110.681 -90.213,-106.389 -90.213,-66.662 -100.427,-71.999"},
        {268, 0, 14, "43.368,48.48 72.552,59.878 72.552,70.883 43.368,59.485"},
        {268, 1, 0, "-103.04,-36.6 -85.12,-43.78 -85.12,13.66 -103.04,20.84"},
        {268, 1, 12, "162.842,-39.383 180.838,-47.521 180.838,-33.926 162.842,-26.084"},
        {268, 2, 0, "-165.416,-133.386 -156.904,-127.93 -156.904,-87.004 -165.416,-92.46"},
        {268, 2, 14, "41.368,48.965 70.552,60.268 70.552,71.182 41.368,59.879"},
        {268, 3, 12, "162.842,-40.198 180.838,-48.382 180.838,-34.711 162.842,-26.825"},
        {269, 0, 0, "-126.08,-211.414 -113.92,-204.856 -113.92,-193.868 -126.08,-200.393"},
        {269, 0, 6, "-30.08,-159.641 -17.92,-153.083 -17.92,-142.358 -30.08,-148.882"},
        {269, 0, 69, "-30.08,-32.24 -17.92,-26.076 -17.92,-15.351 -30.08,-21.481"},
        {269, 0, 70, "17.975,-153.083 30.482,-159.641 30.482,-148.882 17.975,-142.358"},
        {269, 3, 139, "116.718,-74.74 129.225,-80.904 129.225,-69.883 116.718,-63.752"},
        {269, 1, 0, "-126.08,-210.69 -113.92,-204.149 -113.92,-193.189 -126.08,-199.697"},
        {269, 1, 42, "-126.08,-123.9 -113.92,-117.62 -113.92,-106.66 -126.08,-112.906"},
        {269, 1, 69, "-30.08,-31.961 -17.92,-25.812 -17.92,-15.114 -30.08,-21.23"},
        {269, 1, 70, "17.975,-152.504 30.482,-159.046 30.482,-148.314 17.975,-141.806"},
        {269, 1, 139, "116.718,-74.356 129.225,-80.504 129.225,-69.511 116.718,-63.395"},
        {270, 0, 0, "-136.602,-143.914 -130.278,-141.498 -130.278,-135.456 -136.602,-137.872"},
        {270, 0, 38, "39.223,-17.091 44.434,-19.07 44.434,-10.761 39.223,-9"},
        {270, 0, 51, "135.168,-54.489 140.032,-56.25 140.032,-48.159 135.168,-46.18"},
        {270, 3, 47, "134.699,-82.957 139.968,-85.307 139.968,-77.251 134.699,-74.901"},
        {270, 1, 0, "-139.968,-65.948 -134.699,-64.003 -134.699,-57.004 -139.968,-58.948"},
        {270, 1, 15, "-2.779,-35.555 2.779,-37.888 2.779,-28.555 -2.779,-26.222"},
        {270, 1, 32, "129.17,-97.663 133.687,-99.703 133.687,-92.663 129.17,-90.37"},
        {270, 2, 15, "-2.779,-28.678 2.779,-26.345 2.779,-17.012 -2.779,-19.345"},
        {270, 2, 32, "135.57,-66.641 140.087,-68.641 140.087,-59.308 135.57,-57.308"},
        {271, 0, 0, "-121.6,-94.05 -108.8,-88.15 -108.8,-82.25 -121.6,-88.15"},
        {271, 2, 4, "3.2,-32.1 12.8,-29.15 12.8,-23.25 3.2,-26.2"},
        {271, 3, 5, "102.4,-81.46 115.2,-87.44 115.2,-75.48 102.4,-69.5"},
    };
    for (const Case& c : cases) {
        const auto& view = row(c.id).views[c.view];
        // Guards the index below. A failure ends the whole test, so the cases after it are not
        // run.
        ASSERT_LT(static_cast<size_t>(c.position), view.size()) << c.id;
        EXPECT_EQ(view[c.position].outline, corners(c.corners)) << c.id << " view " << c.view << " #" << c.position;
    }
    // Single values the Parts single out: nearest a halfway point, or a third decimal a running step would miss.
    EXPECT_EQ(row(269).views[0][54].outline[2].second, -51.756f);
    // With seven panes to a row, position 23 is row 3, column 2 (3 * 7 + 2), the same pane that
    // the grid rule is tested on further down.
    EXPECT_EQ(row(269).views[0][23].outline[1].second, -144.571f);
    EXPECT_EQ(row(269).views[1][5].outline[0].second, -167.654f);
    EXPECT_EQ(row(269).views[1][2].outline[3].second, -182.569f);
    EXPECT_EQ(row(270).views[2][7].outline[3].second, -58.383f);
    EXPECT_EQ(row(268).views[1][9].outline[3].second, 4.873f);
    EXPECT_EQ(row(268).views[0][10].outline[0].second, -11.508f);
    EXPECT_EQ(row(268).views[0][10].outline[1].second, -0.111f);
    EXPECT_EQ(row(268).views[2][2].outline[1].second, -104.62f);
    // Left edges of seven neighbouring panes. Adding the rounded step 5.943 to -24.887 five times
    // gives 4.828, but the right value is 4.827, so each edge must be computed from the grid's
    // bounds and rounded once.
    const float grid6[] = {-24.887f, -18.944f, -13.001f, -7.058f, -1.115f, 4.827f, 10.77f};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(row(270).views[0][31 + c].outline[0].first, grid6[c]) << c;
}

TEST(WindowPaneTable, EveryCoordinateIsTheFloatOfItsDecimal) {
    for (int id = 264; id <= 271; ++id)
        for (const auto& view : row(id).views)
            for (const Feature& f : view)
                for (auto [x, y] : f.outline)
                    for (float value : {x, y}) {
                        // Room enough for a sign, the digits of these coordinates, three decimals
                        // and the terminator.
                        char text[32];
                        std::snprintf(text, sizeof text, "%.3f", value);
                        // Printing to three decimals and reading back must return the identical
                        // float. A coordinate left unrounded, such as -51.7565, or one a single
                        // float step away from its decimal, fails here.
                        EXPECT_EQ(std::strtof(text, nullptr), value) << id << ": " << text;
                    }
}

// The rule in single precision, in the order of its formula: the values the Part warns would come out wrong.
float singlePrecision(const PaneGrid& g, int row, int column, int corner) {
    // Counts are converted first so that the whole calculation stays in float; one double operand
    // would promote the expression and hide the error this function has to show.
    const float n = static_cast<float>(g.columns), m = static_cast<float>(g.rows);
    // A pane fills its cell from 0.12 to 0.88 of the width, and corners 1 and 2 are the right-hand
    // ones. Column 5 of 7 at corner 2 gives u = 5.88 / 7 = 0.84.
    const float u = (static_cast<float>(column) + (corner == 1 || corner == 2 ? 0.88f : 0.12f)) / n;
    // Corners 2 and 3 are the lower ones. Row 7 of 10 at corner 2 gives v = 7.88 / 10 = 0.788.
    const float v = (static_cast<float>(row) + (corner >= 2 ? 0.88f : 0.12f)) / m;
    const float yA0 = static_cast<float>(g.yA0), yB0 = static_cast<float>(g.yB0);
    const float yA1 = static_cast<float>(g.yA1), yB1 = static_cast<float>(g.yB1);
    // Blends along the upper edge and the lower edge by u, then between the two by v. For build3
    // at u = 0.84 and v = 0.788 the edges give -163.412 and -21.7172, and the result is about
    // -51.7564976.
    const float y = (1 - v) * ((1 - u) * yA0 + u * yB0) + v * ((1 - u) * yA1 + u * yB1);
    return std::round(y * 1000.0f) / 1000.0f;
}

// Both build3 panes fall within a few millionths of a halfway point between thousandths, closer
// than neighbouring floats lie at that size, so float arithmetic rounds them the other way.
TEST(WindowPaneTable, TheGridRuleNeedsDoublePrecision) {
    const PaneGrid build3{7, 10, -128, -16, -214.19, -153.74, -69.11, -12.69};
    // The exact value, about -51.7564976, rounds to -51756 thousandths; the integers are compared
    // without any float conversion.
    EXPECT_EQ(paneCorners(build3, 7, 5)[2].second, -51756);
    EXPECT_EQ(paneCorners(build3, 3, 2)[1].second, -144571);
    // The tolerance of four float steps is far smaller than a thousandth, so this still tells
    // -51.757 from the correct -51.756.
    EXPECT_FLOAT_EQ(singlePrecision(build3, 7, 5, 2), -51.757f);
    EXPECT_FLOAT_EQ(singlePrecision(build3, 3, 2, 1), -144.572f);

    // One column spans the full width of 7.65, so the left edge is -96.4 + 0.12 * 7.65 = -95.482
    // and the right edge -96.4 + 0.88 * 7.65 = -89.668.
    const PaneGrid build1{1, 9, -96.4, -88.75, -197.61, -194.04, -101.22, -97.65};
    const auto first = paneCorners(build1, 0, 0);
    EXPECT_EQ(first[0], (std::pair<int64_t, int64_t>{-95482, -195896}));
    EXPECT_EQ(first[2], (std::pair<int64_t, int64_t>{-89668, -185044}));
    const PaneGrid build4{5, 1, -137.6, -96, -145.25, -129.35, -137.3, -121.4};
    EXPECT_EQ(paneCorners(build4, 0, 0)[3], (std::pair<int64_t, int64_t>{-136602, -137872}));

    // The conversion must give the very float that the decimal literal gives, for negative, small
    // and zero input too, as the outlines are compared exactly.
    EXPECT_EQ(fromThousandths(-29580), -29.58f);
    EXPECT_EQ(fromThousandths(-9), -0.009f);
    EXPECT_EQ(fromThousandths(0), 0.0f);
    EXPECT_EQ(fromThousandths(71182), 71.182f);
}

// Repeated views must match in value yet own their storage, both for the list of features and for
// each outline, so changing one view leaves its twin alone.
TEST(WindowPaneTable, RepeatedViewsAreEqualSeparateLists) {
    struct Same {
        int id, view, of;
    } same[] = {{264, 2, 0}, {267, 3, 0}, {267, 2, 1}, {269, 2, 0}, {269, 3, 0}};
    for (const Same& s : same) {
        const auto& a = row(s.id).views[s.view];
        const auto& b = row(s.id).views[s.of];
        // Fatal, because the loop indexes both lists by the size of the first.
        ASSERT_EQ(a.size(), b.size());
        EXPECT_NE(a.data(), b.data());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].outline, b[i].outline) << s.id << " #" << i;
            EXPECT_NE(a[i].outline.data(), b[i].outline.data());
        }
    }
    // Views the Parts keep apart differ.
    EXPECT_NE(row(264).views[1][0].outline, row(264).views[3][0].outline);
    // The two views' first panes share their y values and lie 1 apart in x: -96.482 against
    // -95.482.
    EXPECT_NE(row(267).views[1][0].outline, row(267).views[0][0].outline);
    // Each of the 140 positions must differ, not just the list as a whole. The first pane has the
    // same x in both views, but its upper left y is -210.69 in view 1 and -211.414 in view 0.
    for (size_t i = 0; i < 140; ++i)
        EXPECT_NE(row(269).views[1][i].outline, row(269).views[0][i].outline) << i;
    // build5 single panes 7 and 8 of view 2 are those of view 0.
    EXPECT_EQ(row(271).views[2][6].outline, row(271).views[0][6].outline);
    EXPECT_EQ(row(271).views[2][7].outline, row(271).views[0][7].outline);
}

} // namespace

} // namespace kx1
