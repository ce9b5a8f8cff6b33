// The tables that follow the building tables in the registry build: water, spray, tar and steam surfaces
// (ids 400 to 415), the camera-flash and electric-shock effects of actors (1001 to 1004), the helipad's
// beacons, the marquee bulbs of the cinema and the arcade with their companions (id + 3000) and the recovery
// helicopter's markers (2000 to 2007), and the street-light heads with the marine fluorescence (5001 to 5003).

#include "lighting/FixtureTables.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <string>

namespace kx1 {

namespace LightingAssets {

namespace {

// Unpacks the word from its low byte up, so 0xffeeb982 is stored as 82, b9, ee, ff. out must have
// room for four bytes.
void setColour(uint8_t* out, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(word >> (8 * i));
}

// Members not set here keep their defaults. The outline comes by value and is moved in, so a
// temporary costs no copy of its points. perFrame and notSolid stand side by side, and swapping
// them would still compile.
Feature feature(const char* label, int kind, float width, uint32_t colour, bool perFrame, bool notSolid,
                int colourClass, Outline outline) {
    Feature f;
    f.label = label;
    f.kind = kind;
    f.outline = std::move(outline);
    f.width = width;
    setColour(f.colour, colour);
    f.perFrame = perFrame;
    f.notSolid = notSolid;
    f.colourClass = colourClass;
    return f;
}

// Four corners from the top left, clockwise on a screen whose y grows downwards, without repeating
// the first. Expects x0 < x1 and y0 < y1.
Outline box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Stores the name's pointer and not its text, so the name must live as long as the record: callers
// pass string literals or the strings kept by companionName.
Definition record(int id, const char* name, bool animated) {
    Definition d;
    d.id = id;
    d.objectName = name;
    d.animated = animated;
    return d;
}

// A record without a name matches nothing, which also keeps a null pointer out of strcmp.
bool named(const Definition& d, const char* name) {
    return d.objectName && std::strcmp(d.objectName, name) == 0;
}

// Removes the Features of a view that match, keeping the others in their order.
template <class Match> void eraseFeatures(std::vector<Feature>& view, Match match) {
    // Compacts in one pass: kept is the next slot to fill and never runs ahead of f. From A, B, C
    // with B matching, A stays, C moves to slot 1 and slot 2 is cut off at the end. An empty view
    // passes through unchanged.
    Feature* first = view.data();
    Feature* last = first + view.size();
    Feature* kept = first;
    for (Feature* f = first; f != last; ++f)
        if (!match(*f)) {
            // While nothing has been removed the two pointers are equal, and moving a Feature onto
            // itself could lose its outline.
            if (kept != f)
                moveFeatures(f, f + 1, kept);
            ++kept;
        }
    view.erase(view.begin() + (kept - first), view.end());
}

// ---- water, spray, tar and steam

struct WaterRegion {
    const char* name;
    int8_t view;
    char form; // W water, S spray, T tar, G geyser plume, M steam
    // Number of outline points: how many entries of points are filled, at most 15, or how many
    // spanning() is to make from bounds.
    uint8_t count;
    float points[15][2]; // when given in full
    float bounds[4];     // x0, x1, y0, y1 of an outline given by its extent
};

// Rows are picked up by name and keep their order within a view, so in view 0 of fount3 the water
// comes first and its three sprays after it. A row with {} for points is described by its bounds,
// and the reverse.
constexpr WaterRegion kWater[] = {
    {"dfnt1",
     0,
     'W',
     8,
     {{-49.88f, -8.74f},
      {-15.08f, -7.26f},
      {-6.96f, -23.54f},
      {12.76f, -22.06f},
      {11.6f, 6.06f},
      {-8.12f, 11.98f},
      {-13.92f, 1.62f},
      {-42.92f, 0.88f}},
     {}},
    {"dfnt1", 0, 'S', 4, {{-18.56f, -33.16f}, {-11.6f, -33.16f}, {2.32f, 11.24f}, {-8.12f, 11.24f}}, {}},
    {"dfnt1", 1, 'W', 10, {}, {-13.92f, 44.08f, -24.96f, 12.28f}},
    {"dfnt1", 1, 'S', 4, {{2.32f, -39.4f}, {9.28f, -39.4f}, {20.88f, -7.48f}, {10.44f, -5.2f}}, {}},
    {"dfnt1", 2, 'W', 10, {}, {-48.72f, 12.76f, -22.1f, 16.59f}},
    {"dfnt1", 2, 'S', 4, {{-17.4f, -32.32f}, {-10.44f, -32.32f}, {2.32f, 13.67f}, {-6.96f, 13.67f}}, {}},
    {"dfnt1", 3, 'W', 10, {}, {-9.28f, 47.56f, -17.72f, 13.67f}},
    {"dfnt1", 3, 'S', 4, {{0, -34.51f}, {8.12f, -34.51f}, {22.04f, -3.85f}, {11.6f, -1.66f}}, {}},
    {"dfnt2", 0, 'W', 12, {}, {-65.22f, 71.84f, -38.88f, 28.08f}},
    {"dfnt2", 0, 'S', 4, {{8.7f, -86}, {39.5f, -86}, {51.82f, -38.88f}, {24.1f, -33.92f}}, {}},
    {"dfnt2", 1, 'W', 12, {}, {-68.15f, 66.87f, -32.3f, 26.35f}},
    {"dfnt2", 1, 'S', 4, {{8.78f, -64.5f}, {22.91f, -64.5f}, {29.19f, -16.2f}, {11.92f, -12.75f}}, {}},
    {"dfnt2", 2, 'W', 11, {}, {-70.3f, 66.76f, -24.25f, 30.95f}},
    {"dfnt2", 2, 'S', 4, {{-48.74f, -63.35f}, {-36.42f, -63.35f}, {-21.02f, -12.75f}, {-36.42f, -9.3f}}, {}},
    {"dfnt2", 3, 'W', 11, {}, {-73.15f, 65.01f, -38.25f, 28}},
    {"dfnt2", 3, 'S', 4, {{-30.76f, -87}, {-18.2f, -87}, {-26.05f, -24.5f}, {-49.6f, -20.75f}}, {}},
    {"duckpond", 0, 'W', 9, {}, {-84.24f, 71.28f, -42.91f, 32.15f}},
    {"duckpond", 1, 'W', 8, {}, {-73.44f, 75.6f, -41.55f, 35.95f}},
    {"duckpond", 2, 'W', 8, {}, {-64.8f, 58.32f, -37.48f, 32.12f}},
    {"duckpond", 3, 'W', 8, {}, {-56.16f, 66.96f, -37.06f, 33.62f}},
    {"fount2",
     0,
     'W',
     14,
     {{-74.76f, -20.37f},
      {-48.06f, -42.35f},
      {-21.36f, -37.64f},
      {-19.58f, -4.67f},
      {-37.38f, 9.46f},
      {24.92f, 17.31f},
      {35.6f, 6.32f},
      {28.48f, -31.36f},
      {51.62f, -37.64f},
      {78.32f, -10.95f},
      {72.98f, 12.6f},
      {40.94f, 29.87f},
      {-35.6f, 34.58f},
      {-72.98f, 14.17f}},
     {}},
    {"fount2", 0, 'S', 4, {{-14.24f, -113}, {7.12f, -113}, {12.46f, -65.9f}, {-14.24f, -67.47f}}, {}},
    {"fount2", 1, 'W', 14, {}, {-74.76f, 78.32f, -40.7f, 34.76f}},
    {"fount2", 1, 'S', 4, {{-14.24f, -110}, {7.12f, -110}, {12.46f, -63.8f}, {-14.24f, -65.34f}}, {}},
    {"fount2", 2, 'W', 14, {}, {-74.76f, 78.32f, -40.7f, 34.76f}},
    {"fount2", 2, 'S', 4, {{-14.24f, -110}, {7.12f, -110}, {12.46f, -63.8f}, {-14.24f, -65.34f}}, {}},
    {"fount2", 3, 'W', 14, {}, {-74.76f, 78.32f, -41.8f, 34.64f}},
    {"fount2", 3, 'S', 4, {{-14.24f, -112}, {7.12f, -112}, {12.46f, -65.2f}, {-14.24f, -66.76f}}, {}},
    {"fount3", 0, 'W', 15, {}, {-58.96f, 61.64f, -28.56f, 28.44f}},
    {"fount3", 0, 'S', 4, {{-40.2f, -70.74f}, {-24.12f, -73.02f}, {-14.74f, -4.62f}, {-30.82f, -2.34f}}, {}},
    {"fount3", 0, 'S', 4, {{-6.7f, -81}, {4.02f, -81}, {5.36f, -57.06f}, {-4.02f, -57.06f}}, {}},
    {"fount3", 0, 'S', 4, {{16.08f, -69.6f}, {32.16f, -67.32f}, {33.5f, -4.62f}, {17.42f, -2.34f}}, {}},
    {"fount3", 1, 'W', 15, {}, {-58.96f, 61.64f, -24.24f, 28.76f}},
    {"fount3", 1, 'S', 4, {{-40.2f, -63.46f}, {-24.12f, -65.58f}, {-14.74f, -1.98f}, {-30.82f, 0.14f}}, {}},
    {"fount3", 1, 'S', 4, {{-6.7f, -73}, {4.02f, -73}, {5.36f, -50.74f}, {-4.02f, -50.74f}}, {}},
    {"fount3", 1, 'S', 4, {{16.08f, -62.4f}, {32.16f, -60.28f}, {33.5f, -1.98f}, {17.42f, 0.14f}}, {}},
    {"fount3", 2, 'W', 15, {}, {-58.96f, 61.64f, -24.24f, 28.76f}},
    {"fount3", 2, 'S', 4, {{-40.2f, -63.46f}, {-24.12f, -65.58f}, {-14.74f, -1.98f}, {-30.82f, 0.14f}}, {}},
    {"fount3", 2, 'S', 4, {{-6.7f, -73}, {4.02f, -73}, {5.36f, -50.74f}, {-4.02f, -50.74f}}, {}},
    {"fount3", 2, 'S', 4, {{16.08f, -62.4f}, {32.16f, -60.28f}, {33.5f, -1.98f}, {17.42f, 0.14f}}, {}},
    {"fount3", 3, 'W', 15, {}, {-58.96f, 61.64f, -23.7f, 28.8f}},
    {"fount3", 3, 'S', 4, {{-40.2f, -62.55f}, {-24.12f, -64.65f}, {-14.74f, -1.65f}, {-30.82f, 0.45f}}, {}},
    {"fount3", 3, 'S', 4, {{-6.7f, -72}, {4.02f, -72}, {5.36f, -49.95f}, {-4.02f, -49.95f}}, {}},
    {"fount3", 3, 'S', 4, {{16.08f, -61.5f}, {32.16f, -59.4f}, {33.5f, -1.65f}, {17.42f, 0.45f}}, {}},
    {"geyser1", 0, 'G', 4, {{-60, -400}, {60, -400}, {60, -32}, {-60, -32}}, {}},
    {"geyser1", 1, 'G', 4, {{-60, -400}, {60, -400}, {60, -32}, {-60, -32}}, {}},
    {"geyser1", 2, 'G', 4, {{-60, -400}, {60, -400}, {60, -32}, {-60, -32}}, {}},
    {"geyser1", 3, 'G', 4, {{-60, -400}, {60, -400}, {60, -32}, {-60, -32}}, {}},
    {"geyser2", 0, 'G', 4, {{-60, -400}, {60, -400}, {60, -18}, {-60, -18}}, {}},
    {"geyser2", 1, 'G', 4, {{-60, -400}, {60, -400}, {60, -18}, {-60, -18}}, {}},
    {"geyser2", 2, 'G', 4, {{-60, -400}, {60, -400}, {60, -18}, {-60, -18}}, {}},
    {"geyser2", 3, 'G', 4, {{-60, -400}, {60, -400}, {60, -18}, {-60, -18}}, {}},
    {"jgarden", 0, 'W', 7, {}, {-84, 75.6f, -13.55f, 60.55f}},
    {"jgarden", 1, 'W', 5, {{4, 19.24f}, {80.5f, 11.2f}, {118.75f, 24.6f}, {59.25f, 67.48f}, {-30, 51.4f}}, {}},
    {"jgarden",
     2,
     'W',
     5,
     {{-121.8f, 9.84f}, {-50.4f, 12.58f}, {-33.6f, 39.98f}, {-75.6f, 53.68f}, {-138.6f, 37.24f}},
     {}},
    {"jgarden",
     3,
     'W',
     5,
     {{-63.5f, -1.8f}, {8.75f, -7.96f}, {38.5f, 13.6f}, {-16.75f, 47.48f}, {-93.25f, 25.92f}},
     {}},
    {"tarpit", 0, 'T', 7, {}, {-62.54f, 53.69f, -28.18f, 34.95f}},
    {"tarpit", 1, 'T', 7, {}, {-67.1f, 62.05f, -27.65f, 32.2f}},
    {"tarpit", 2, 'T', 7, {}, {-60.76f, 54.88f, -29.18f, 30.74f}},
    {"tarpit", 3, 'T', 7, {}, {-64.1f, 63, -26.88f, 30.32f}},
    {"jappond", 0, 'W', 12, {}, {-97.81f, 56.26f, -40.33f, 47.3f}},
    {"jappond", 1, 'W', 14, {}, {-81.6f, 90.68f, -42.3f, 38.2f}},
    {"jappond", 2, 'W', 12, {}, {-77.96f, 80.45f, -36.72f, 46.36f}},
    {"jappond", 3, 'W', 13, {}, {-82.08f, 83.82f, -23.92f, 46.28f}},
    {"jmpfount", 0, 'W', 4, {{-28.8f, -4.8f}, {7.68f, -25.2f}, {29.76f, -21}, {-7.68f, 0.6f}}, {}},
    {"jmpfount", 0, 'S', 4, {{-32.64f, -10.2f}, {-12.48f, -10.2f}, {-12.48f, -0.6f}, {-33.6f, -0.6f}}, {}},
    {"jmpfount", 1, 'W', 4, {{-30.72f, -25.28f}, {-17.28f, -29.12f}, {32.64f, -2.24f}, {16.32f, 2.88f}}, {}},
    {"jmpfount", 1, 'S', 4, {{-30.72f, -40}, {-15.36f, -40}, {-10.56f, -18.24f}, {-24.96f, -18.24f}}, {}},
    {"jmpfount", 2, 'W', 4, {{-31.8f, -4.16f}, {16.65f, -26.56f}, {29, -24}, {-19.45f, 2.24f}}, {}},
    {"jmpfount", 2, 'S', 4, {{4.3f, -38.08f}, {23.3f, -38.08f}, {26.15f, -21.44f}, {12.85f, -20.16f}}, {}},
    {"jmpfount", 3, 'W', 4, {{-29.95f, -22.8f}, {-14.75f, -24}, {33.7f, 1.8f}, {14.7f, 3.6f}}, {}},
    {"jmpfount", 3, 'S', 4, {{14.7f, -15.6f}, {35.6f, -15.6f}, {31.8f, 4.2f}, {13.75f, 0.6f}}, {}},
    {"junpond", 0, 'W', 9, {}, {-38.24f, 61.58f, -32.72f, 41.7f}},
    {"junpond", 1, 'W', 13, {}, {-90.75f, 78, -27.16f, 26.6f}},
    {"junpond", 2, 'W', 9, {}, {-74.6f, 20.88f, -38.48f, 35.76f}},
    {"junpond", 3, 'W', 11, {}, {-64.5f, 90.75f, -22, 18}},
    {"sandwell", 0, 'W', 5, {{-13.2f, 4.44f}, {2.01f, 0.72f}, {6.69f, 4.44f}, {-2.67f, 12.5f}, {-13.2f, 11.26f}}, {}},
    {"sandwell", 1, 'W', 5, {{-6.12f, 4.44f}, {4.32f, 3.2f}, {12.44f, 6.3f}, {7.8f, 10.64f}, {-3.8f, 10.64f}}, {}},
    {"sandwell",
     2,
     'W',
     6,
     {{-13.71f, 7.06f}, {-2.01f, 3.36f}, {9.69f, 3.36f}, {14.37f, 6.32f}, {2.67f, 11.5f}, {-9.03f, 10.76f}},
     {}},
    {"sandwell", 3, 'W', 5, {{-15.92f, 3.34f}, {2.64f, 2.1f}, {10.76f, 7.06f}, {0.32f, 10.78f}, {-11.28f, 10.78f}}, {}},
    {"vent1", 0, 'M', 4, {{-60, -400}, {60, -400}, {60, -24}, {-60, -24}}, {}},
    {"vent1", 1, 'M', 4, {{-60, -400}, {60, -400}, {60, -24}, {-60, -24}}, {}},
    {"vent1", 2, 'M', 4, {{-60, -400}, {60, -400}, {60, -24}, {-60, -24}}, {}},
    {"vent1", 3, 'M', 4, {{-60, -400}, {60, -400}, {60, -24}, {-60, -24}}, {}},
    {"wishw2", 0, 'W', 11, {}, {-12.88f, 13.8f, -10.84f, 3.72f}},
    {"wishw2", 0, 'S', 4, {{-4.6f, -41}, {4.14f, -41}, {5.06f, -25.92f}, {-4.6f, -25.92f}}, {}},
    {"wishw2", 1, 'W', 11, {}, {-12.88f, 13.8f, -10.42f, 3.86f}},
    {"wishw2", 1, 'S', 4, {{-4.6f, -40}, {4.14f, -40}, {5.06f, -25.21f}, {-4.6f, -25.21f}}, {}},
    {"wishw2", 2, 'W', 11, {}, {-12.88f, 13.8f, -10.84f, 3.72f}},
    {"wishw2", 2, 'S', 4, {{-4.6f, -41}, {4.14f, -41}, {5.06f, -25.92f}, {-4.6f, -25.92f}}, {}},
    {"wishw2", 3, 'W', 11, {}, {-12.88f, 13.8f, -10.84f, 3.72f}},
    {"wishw2", 3, 'S', 4, {{-4.6f, -41}, {4.14f, -41}, {5.06f, -25.92f}, {-4.6f, -25.92f}}, {}},
    {"wishwell", 0, 'W', 10, {}, {-35.17f, 36.17f, -12.83f, 10.39f}},
    {"wishwell", 0, 'S', 4, {{-10.81f, -107}, {10.94f, -107}, {10.07f, -17.99f}, {-9.07f, -17.99f}}, {}},
    {"wishwell", 1, 'W', 10, {}, {-36.17f, 35.17f, -13.37f, 10.21f}},
    {"wishwell", 1, 'S', 4, {{-11.81f, -109}, {9.94f, -109}, {9.07f, -18.61f}, {-10.07f, -18.61f}}, {}},
    {"wishwell", 2, 'W', 10, {}, {-36.17f, 35.17f, -13.64f, 10.12f}},
    {"wishwell", 2, 'S', 4, {{-11.81f, -110}, {9.94f, -110}, {9.07f, -18.92f}, {-10.07f, -18.92f}}, {}},
    {"wishwell", 3, 'W', 10, {}, {-35.17f, 36.17f, -12.83f, 10.39f}},
    {"wishwell", 3, 'S', 4, {{-10.81f, -107}, {10.94f, -107}, {10.07f, -17.99f}, {-9.07f, -17.99f}}, {}},
};

// Turns a row's form letter into its Feature. W has no case of its own and comes out through
// default, as would a letter not listed. Water and tar leave notSolid off; spray, plume and steam
// set it and share colour class 10.
Feature waterFeature(char form, Outline outline) {
    // One word serves all five forms, so the colour does not tell them apart; spray and plume
    // differ by label alone.
    constexpr uint32_t blue = 0xffeeb982u;
    switch (form) {
    case 'S':
        return feature("surveyed spray", 5, 0, blue, true, true, 10, std::move(outline));
    case 'T':
        return feature("surveyed tar surface", 5, 0, blue, true, false, 11, std::move(outline));
    case 'G':
        return feature("native geyser plume", 5, 0, blue, true, true, 10, std::move(outline));
    case 'M':
        return feature("native steam", 6, 0, blue, true, true, 10, std::move(outline));
    default:
        return feature("surveyed water surface", 5, 0, blue, true, false, 9, std::move(outline));
    }
}

// Rounds to two decimals, halves away from zero: 10.4567 becomes 10.46. The arithmetic stays in
// double until the final cast.
float hundredths(double value) {
    return static_cast<float>(std::round(value * 100) / 100);
}

// A convex outline of `count` points that spans the extent exactly: the four extreme points and the rest
// spread over the quarters between them, clockwise on screen from the rightmost point.
Outline spanning(const float* bounds, int count) {
    // Centre and half extent of the box. For x from -48 to 12 that is cx -18 and rx 30; the points
    // follow the ellipse these describe.
    const double cx = (bounds[0] + bounds[1]) / 2.0, rx = (bounds[1] - bounds[0]) / 2.0;
    const double cy = (bounds[2] + bounds[3]) / 2.0, ry = (bounds[3] - bounds[2]) / 2.0;
    Outline out;
    // Points left once the four extremes are placed. A count below 4 leaves no extras, and the
    // four extremes are still returned.
    const int extra = count - 4;
    for (int q = 0; q < 4; ++q) {
        const double start = q * 1.5707963267948966;
        // The extreme coordinate is copied from bounds, not computed, since rounding could leave
        // it just off the edge. q 0 is the right edge, 1 the bottom, 2 the left and 3 the top.
        out.emplace_back(q == 0   ? bounds[1]
                         : q == 2 ? bounds[0]
                                  : hundredths(cx + rx * std::cos(start)),
                         q == 1   ? bounds[3]
                         : q == 3 ? bounds[2]
                                  : hundredths(cy + ry * std::sin(start)));
        // The remainder goes to the first quarters: a count of 10 leaves 6 extras, split 2, 2, 1,
        // 1; a count of 15 leaves 11, split 3, 3, 3, 2.
        const int m = extra / 4 + (q < extra % 4 ? 1 : 0);
        for (int j = 0; j < m; ++j) {
            // Divides the quarter into m + 1 equal angles, so no extra falls on an extreme: with m
            // at 2 they lie 30 and 60 degrees past start.
            const double a = start + 1.5707963267948966 * (j + 1) / (m + 1);
            out.emplace_back(hundredths(cx + rx * std::cos(a)), hundredths(cy + ry * std::sin(a)));
        }
    }
    return out;
}

} // namespace

void addWaterSurfaces(std::vector<Definition>& registry) {
    // animated is set for just those names whose kWater rows hold spray, a plume or steam; names
    // with water or tar alone leave it off.
    struct Row {
        int id;
        const char* name;
        bool animated;
    } static const rows[] = {
        {400, "dfnt1", true},     {401, "dfnt2", true},    {402, "duckpond", false}, {403, "fount2", true},
        {404, "fount3", true},    {405, "geyser1", true},  {406, "geyser2", true},   {407, "jgarden", false},
        {408, "tarpit", false},   {409, "jappond", false}, {410, "jmpfount", true},  {411, "junpond", false},
        {412, "sandwell", false}, {413, "vent1", true},    {414, "wishw2", true},    {415, "wishwell", true},
    };
    for (const Row& row : rows) {
        Definition d = record(row.id, row.name, row.animated);
        // The whole table is searched for each record, so the rows of a name need not stand
        // together. A name without rows would still be registered.
        for (const WaterRegion& r : kWater) {
            if (std::strcmp(r.name, row.name) != 0)
                continue;
            Outline outline;
            // A first point of 0, 0 means that the row gives bounds instead. One zero coordinate
            // is fine, as in the dfnt1 spray of view 3 starting at 0, -34.51, but an outline given
            // in full must not start at the origin.
            if (r.points[0][0] != 0 || r.points[0][1] != 0)
                for (int k = 0; k < r.count; ++k)
                    outline.emplace_back(r.points[k][0], r.points[k][1]);
            else
                outline = spanning(r.bounds, r.count);
            d.views[r.view].push_back(waterFeature(r.form, std::move(outline)));
        }
        registry.push_back(std::move(d));
    }
}

// ---- camera flashes and shocks

void addEffectDefinitions(std::vector<Definition>& registry) {
    // Flash rectangle for each view as x0, y0, x1, y1; view 0 spans 1 to 9 across and -35 to -23
    // down. Both camera records use the same four.
    static const float flash[4][4] = {{1, -35, 9, -23}, {-2, -29, 12, -18}, {-12, -29, 2, -18}, {-9, -35, -1, -23}};
    static const char* const names[] = {"__man_camera", "__woman_camera", "__guest_shock", "__animal_shock"};
    // The index gives both id and name: 0 and 1 are the camera records 1001 and 1002, 2 and 3 the
    // shock records 1003 and 1004. Reordering names would tie ids to the wrong effect.
    for (int i = 0; i < 4; ++i) {
        Definition d = record(1001 + i, names[i], true);
        for (int v = 0; v < 4; ++v) {
            if (i < 2)
                d.views[v].push_back(feature("native camera flash", 0, 0, 0xffc9f0f5u, true, false, 7,
                                             box(flash[v][0], flash[v][1], flash[v][2], flash[v][3])));
            else
                d.views[v].push_back(feature("native electrical flash and sparks", 0, 0, 0xffffebdcu, true, false, 8,
                                             box(-600, -600, 600, 300)));
        }
        registry.push_back(std::move(d));
    }
}

// ---- helipad beacons, marquee bulbs, arcade bulbs, helicopter markers

namespace {

// Swaps the helipad's kind 0 features for four guide lenses and one beacon in each view. Features
// of other kinds stay and come before the new ones.
void reviseHelipad(Definition& helipad) {
    // Indexed by view, then lens, then x0, y0, x1, y1. Positions differ from view to view, so a
    // lens moved in one view must be moved in the others too.
    static const float lenses[4][4][4] = {
        {{58, -90, 62, -86}, {-9, -88, -5, -84}, {59, -54, 62, -50}, {-15, -54, -11, -50}},
        {{11, -53, 14, -50}, {-61, -90, -57, -86}, {7, -87, 10, -83}, {-60, -53, -57, -49}},
        {{11, -112, 15, -109}, {-61, -77, -58, -73}, {5, -79, 8, -75}, {-62, -113, -59, -109}},
        {{57, -114, 60, -110}, {57, -76, 60, -73}, {-10, -80, -7, -76}, {-15, -113, -11, -110}}};
    static const float beacons[4][4] = {
        {-56, -86, -50, -81}, {48, -88, 55, -81}, {50, -36, 58, -29}, {-54, -35, -48, -28}};
    for (int v = 0; v < 4; ++v) {
        auto& view = helipad.views[v];
        // Erasing comes before the pushes; the other way round the new entries would be put to the
        // same test.
        eraseFeatures(view, [](const Feature& f) { return f.kind == 0; });
        for (const auto& l : lenses[v])
            view.push_back(rectFeature("native blue pad guide lens", l[0], l[1], l[2], l[3], 12));
        const auto& b = beacons[v];
        view.push_back(rectFeature("native red roof beacon", b[0], b[1], b[2], b[3], 13));
    }
    helipad.animated = true;
}

void reviseCinema(Definition& cinema) {
    for (int v : {1, 2}) {
        auto& view = cinema.views[v];
        // Drops the second feature of the view and closes the gap: A, B, C becomes A, C. With
        // exactly two the moved range is empty and only the pop acts. This depends on the order in
        // which the features were added earlier.
        if (view.size() >= 2) {
            moveFeatures(view.data() + 2, view.data() + view.size(), view.data() + 1);
            view.pop_back();
        }
    }
    // Colour class 0 keeps the lettering on the building when splitBulbs takes class 14 away.
    cinema.views[1].push_back(feature("steady cinema lettering", 2, 0, 0xffcdecffu, false, false, 0,
                                      {{61, -22}, {119, -45}, {119, -33}, {61, -9}}));
    cinema.views[2].push_back(feature("steady cinema lettering", 2, 0, 0xffcdecffu, false, false, 0,
                                      {{-123, -45}, {-64, -21}, {-64, -9}, {-123, -33}}));
    // Class 14 is what splitBulbs looks for. The outline repeats its first point at the end, which
    // closes the frame.
    cinema.views[1].push_back(feature("native marquee bulbs", 0, 3.5f, 0xffafecffu, true, false, 14,
                                      {{59, -22}, {122, -48}, {122, -20}, {59, 7}, {59, -22}}));
    cinema.views[2].push_back(feature("native marquee bulbs", 0, 3.5f, 0xffafecffu, true, false, 14,
                                      {{-126, -48}, {-62, -22}, {-62, 6}, {-126, -21}, {-126, -48}}));
    // secondary makes addMarkerDefinitions ask for a companion. splitBulbs then turns animated off
    // again for any building but 224, so on the others this value lasts only when the id is too
    // high for a companion.
    cinema.animated = true;
    cinema.secondary = true;
}

void reviseArcade(Definition& arcade) {
    struct Rail {
        int view;
        Outline points;
    };
    // Rails of a view share points: in view 0 the first two both start at -75, -64, and the third
    // ends at -2, -28, the middle point of the first. Moving such a point means changing it in
    // each rail that uses it.
    const Rail rails[] = {
        {0, {{-75, -64}, {-2, -28}, {87, -66}}},
        {0, {{-75, -64}, {-61, -84}, {-42, -106}, {-35, -109}, {-26, -105}}},
        {0,
         {{22, -133},
          {37, -133},
          {44, -128},
          {54, -107},
          {63, -96},
          {73, -90},
          {77, -95},
          {74, -102},
          {68, -106},
          {66, -99},
          {71, -94},
          {84, -86},
          {88, -76},
          {87, -66},
          {69, -67},
          {49, -70},
          {34, -68},
          {-2, -28}}},
        {1, {{-94, -60}, {-22, -25}, {88, -65}}},
        {1, {{-94, -60}, {-64, -75}, {-54, -83}, {-43, -84}, {-35, -80}}},
        {1, {{-94, -60}, {-72, -66}, {-59, -67}, {-44, -59}, {-32, -47}, {-24, -43}, {-11, -44}}},
        {1,
         {{-22, -25},
          {-22, -48},
          {-12, -56},
          {-1, -62},
          {10, -86},
          {15, -89},
          {22, -81},
          {30, -78},
          {41, -85},
          {49, -91},
          {57, -91},
          {63, -86},
          {68, -76},
          {69, -63},
          {88, -65}}},
        {1, {{-22, -25}, {-25, -18}, {-21, -12}, {-16, -18}, {-20, -24}, {-22, -25}}},
        {1, {{88, -65}, {76, -56}, {62, -49}, {51, -43}, {36, -34}, {18, -29}, {-2, -22}, {-13, -25}, {-22, -25}}},
        {2, {{-91, -65}, {3, -25}, {72, -59}}},
        {2,
         {{-91, -65},
          {-91, -80},
          {-86, -89},
          {-79, -92},
          {-72, -91},
          {-65, -84},
          {-65, -80},
          {-71, -77},
          {-77, -82},
          {-78, -86},
          {-72, -88}}},
        {2,
         {{-91, -65},
          {-72, -73},
          {-59, -80},
          {-51, -78},
          {-43, -84},
          {-37, -89},
          {-32, -86},
          {-26, -72},
          {-16, -57},
          {-6, -48},
          {3, -25}}},
        {2, {{-44, -99}, {-35, -104}}},
        {2, {{72, -59}, {54, -71}, {45, -82}, {38, -85}, {32, -84}}},
        {2,
         {{3, -25}, {1, -36}, {9, -43}, {19, -45}, {31, -42}, {43, -47}, {46, -56}, {52, -60}, {60, -58}, {72, -59}}},
        {3, {{-94, -64}, {0, -29}, {69, -66}}},
        {3,
         {{-94, -64},
          {-93, -83},
          {-83, -101},
          {-77, -106},
          {-72, -104},
          {-72, -98},
          {-79, -92},
          {-82, -94},
          {-77, -86},
          {-68, -83},
          {-58, -89},
          {-48, -114},
          {-45, -127},
          {-40, -133},
          {-33, -134},
          {-25, -130}}},
        {3, {{-94, -64}, {-70, -69}, {-51, -67}, {-43, -60}, {-30, -49}, {0, -29}}},
        {3, {{69, -66}, {51, -84}, {34, -105}, {27, -109}, {19, -105}}},
    };
    // Each rail becomes a class 14 feature of its own, so splitBulbs can later move them all to
    // the companion. The array is const, so the points are copied.
    for (const Rail& rail : rails)
        arcade.views[rail.view].push_back(
            feature("native roof rail bulbs", 0, 4, 0xffafecffu, true, false, 14, rail.points));
    arcade.animated = true;
    arcade.secondary = true;
}

// The name of a building's bulb companion: the cinema's and the arcade's by name, any other one after its
// id, so that no two records share a name.
const char* companionName(int id) {
    if (id == 214)
        return "__cinema_bulbs";
    if (id == 224)
        return "__arcade_bulbs";
    // Id 300 gives __bulbs_300. A deque does not relocate its elements on push_back, so earlier
    // c_str pointers stay valid; a growing vector would move short strings and leave the names
    // dangling. Each call adds an entry, even for an id seen before.
    static std::deque<std::string> others; // the registry keeps pointers to the names for the whole run
    others.push_back("__bulbs_" + std::to_string(id));
    return others.back().c_str();
}

// The companion that lights a building's bulbs with its "used" animation, under the building's id + 3000.
Definition splitBulbs(Definition& building) {
    // 214 gives 3214 and 224 gives 3224. The caller has already turned away ids of 6000 and up.
    Definition bulbs = record(building.id + 3000, companionName(building.id), true);
    for (int v = 0; v < 4; ++v) {
        auto& view = building.views[v];
        // Copies the bulbs before the erase below destroys them; both passes use the same class
        // test, so no bulb is lost or kept in both records.
        for (const Feature& f : view)
            if (f.colourClass == 14)
                bulbs.views[v].push_back(f);
        const bool arcade = building.id == 224;
        // On building 224 the kind 2 features go as well and are not copied to the companion.
        eraseFeatures(view, [arcade](const Feature& f) { return f.colourClass == 14 || (arcade && f.kind == 2); });
    }
    // Building 224 gains its own per-frame screen in views 0 and 3 and stays animated. Other
    // buildings have handed their bulbs over and end with animated off, whatever it was before.
    if (building.id == 224) {
        building.views[0].push_back(feature("native active arcade screen", 0, 0, 0xffffcda5u, true, false, 12,
                                            {{3, -120}, {27, -109}, {27, -96}, {3, -106}}));
        building.views[3].push_back(feature("native active arcade screen", 0, 0, 0xffffcda5u, true, false, 12,
                                            {{-29, -111}, {-6, -121}, {-6, -106}, {-29, -96}}));
        building.animated = true;
    } else {
        building.animated = false;
    }
    return bulbs;
}

void addHelicopterMarkers(std::vector<Definition>& registry) {
    // Names in pairs, markers then beacon, in the order warm-up, fly, level, fire; the index 2 * s
    // + side below relies on it.
    static const char* const names[] = {"__helicopter_warmup_markers", "__helicopter_warmup_beacon",
                                        "__helicopter_fly_markers",    "__helicopter_fly_beacon",
                                        "__helicopter_level_markers",  "__helicopter_level_beacon",
                                        "__helicopter_fire_markers",   "__helicopter_fire_beacon"};
    // One entry per view. colour belongs to the coloured marker; the white marker and the beacon
    // take fixed words below.
    struct Markers {
        float white[2], coloured[2];
        uint32_t colour;
        float beacon[2];
    } static const views[4] = {{{-39, -5}, {19, -14}, 0xff3245ffu, {-5, -31}},
                               {{-32, -42}, {21, -1}, 0xff74ff44u, {4, -38}},
                               {{32, -42}, {-24, -4}, 0xff3245ffu, {-3, -39}},
                               {{39, -5}, {-23, -15}, 0xff74ff44u, {-5, -31}}};
    // centre is the middle and h half the side: centre -39, -5 with h 0.75 gives a box from
    // -39.75, -5.75 to -38.25, -4.25.
    auto square = [](const char* label, const float* centre, float h, uint32_t colour) {
        return feature(label, 1, 0, colour, true, false, 0,
                       box(centre[0] - h, centre[1] - h, centre[0] + h, centre[1] + h));
    };
    for (int s = 0; s < 4; ++s)
        for (int side = 0; side < 2; ++side) {
            // Even ids hold markers and odd ids beacons: s 1 with side 1 is id 2003,
            // __helicopter_fly_beacon.
            Definition d = record(2000 + 2 * s + side, names[2 * s + side], true);
            // The positions depend on the view and not on s, so all four states use the same
            // places.
            for (int v = 0; v < 4; ++v) {
                const Markers& m = views[v];
                if (side == 0) {
                    d.views[v].push_back(square("added aircraft position marker", m.white, 0.75f, 0xffdbf0f0u));
                    d.views[v].push_back(square("added aircraft position marker", m.coloured, 1, m.colour));
                } else {
                    d.views[v].push_back(square("added powered aircraft beacon", m.beacon, 1.1f, 0xff2332ffu));
                }
            }
            registry.push_back(std::move(d));
        }
}

} // namespace

// The revisions come first since they set the secondary flags and class 14 bulbs that the split
// reads. A building not found is passed over. Each pointer is used at once, before registry grows
// and could leave it dangling.
void addMarkerDefinitions(std::vector<Definition>& registry) {
    if (Definition* helipad = findDefinitionIn(registry, "helibase"))
        reviseHelipad(*helipad);
    if (Definition* cinema = findDefinitionIn(registry, "cinema"))
        reviseCinema(*cinema);
    if (Definition* arcade = findDefinitionIn(registry, "dkarcade"))
        reviseArcade(*arcade);
    // Collected apart because appending to registry inside the loop could reallocate it under the
    // iteration.
    std::vector<Definition> companions;
    for (Definition& d : registry) {
        if (!d.secondary)
            continue;
        // A companion id from 9000 would be looked for among the run-time records and never found: such a
        // record keeps its bulbs and lights no second animation.
        if (d.id + 3000 >= 9000)
            d.secondary = false;
        else
            companions.push_back(splitBulbs(d));
    }
    for (Definition& companion : companions)
        registry.push_back(std::move(companion));
    addHelicopterMarkers(registry);
}

// ---- street lights, the lighthouse, the theatre and fluorescence

void addStreetLightsAndFluorescence(std::vector<Definition>& registry) {
    // Aimed along +x with a fall of 0.22 for each unit, so the direction is not of unit length.
    // coneCos 0.94 is the cosine of about 20 degrees.
    PointFixture projector;
    projector.label = "lighthouse projector";
    projector.z = 10.49f;
    projector.dx = 1;
    projector.dz = -0.22f;
    setColour(projector.colour, 0xfffff0e6u);
    projector.power = 260;
    projector.reach = 24;
    projector.coneCos = 0.94f;
    projector.sweep = 0.62831855f;

    // Points straight down along z. 0.55 is the cosine of about 57 degrees, a much wider cone than
    // the projector's.
    PointFixture head;
    head.label = "street-light head";
    head.x = 1.793633f;
    head.y = 0.010352f;
    head.z = 6.386406f;
    head.dz = -1;
    setColour(head.colour, 0xffaae2ffu);
    head.power = 5.5f;
    head.reach = 7;
    head.coneCos = 0.55f;

    // Fixtures are replaced, not added to, so whatever an earlier table gave these two names is
    // gone. Running this loop again would change nothing more.
    for (Definition& d : registry) {
        if (named(d, "lightho")) {
            d.fixtures.clear();
            d.fixtures.push_back(projector);
        }
        if (named(d, "streetlt"))
            d.fixtures.assign(1, head);
    }
    // The theatre loses its fixtures, and its kind 0 features in all views; features of other
    // kinds remain.
    for (Definition& d : registry)
        if (named(d, "asitheat")) {
            for (auto& view : d.views)
                eraseFeatures(view, [](const Feature& f) { return f.kind == 0; });
            d.fixtures.clear();
        }

    struct Tissue {
        const char* name;
        uint32_t colour;
        int colourClass;
    } static const tissues[] = {{"__moray_fluorescence", 0xff5cf52du, 15},
                                {"__anemone_fluorescence", 0xffcde43cu, 16},
                                {"__tree_coral_fluorescence", 0xff7af245u, 16}};
    // Ids 5001 to 5003 follow the order of tissues. Every view gets the same box, 1000 wide and
    // 800 high.
    for (int i = 0; i < 3; ++i) {
        Definition d = record(5001 + i, tissues[i].name, true);
        for (auto& view : d.views)
            view.push_back(feature("excitation-dependent tissue", 7, 0, tissues[i].colour, true, false,
                                   tissues[i].colourClass, box(-500, -500, 500, 300)));
        registry.push_back(std::move(d));
    }
}

// Moves front to back by assignment, so the slots at dest must already exist. dest may overlap the
// range only when it lies before first, as in eraseFeatures and reviseCinema; inside the range,
// entries would be overwritten before they were read. Returns the slot after the last one written,
// or dest itself for an empty range.
Feature* moveFeatures(Feature* first, Feature* last, Feature* dest) {
    for (; first != last; ++first, ++dest)
        *dest = std::move(*first);
    return dest;
}

} // namespace LightingAssets

} // namespace kx1
