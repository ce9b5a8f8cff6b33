// The painted-sign table: which pixels of 30 concession stands, bathrooms, shops and carts belong to their
// painted signs, one "painted sign" region per outline, appended last of all tables to the rows of those
// objects (and to two new rows for the carts that have none, ids 320 and 321). The free polygons, the carts
// and two staircase rings are listed in full; the other staircase rings are traced along pixel edges inside
// the object's extent with the object's counts of outlines and points.

#include "lighting/FixtureTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kx1 {

namespace LightingAssets {

namespace {

struct SignObject {
    const char* name;
    uint8_t outlines[4]; // per view
    int16_t points;      // over all its outlines
    int16_t x0, x1, y0, y1;
    char form; // S staircase, F free polygons, R rectangles, E ellipses
};

struct SignLiteral {
    const char* name;
    int8_t view, position;
    uint8_t count;
    int16_t points[24][2];
};

constexpr SignObject kSignObjects[] = {
    {"aqbath", {0, 2, 2, 0}, 216, -12, 40, -32, 3, 'S'},
    {"bathroom", {1, 2, 2, 1}, 268, -31, 31, -57, -20, 'S'},
    {"bgrstnd", {2, 0, 0, 1}, 202, -41, 37, -79, -55, 'S'},
    {"boatshak", {3, 2, 1, 3}, 962, -90, 90, -139, -35, 'S'},
    {"brontbrg", {0, 0, 0, 1}, 38, -36, -27, -65, -50, 'S'},
    {"crabhous", {0, 1, 1, 0}, 48, -86, 79, -90, -29, 'E'},
    {"dbrgstnd", {1, 3, 9, 1}, 364, -45, 44, -73, -19, 'S'},
    {"ddnkstnd", {1, 2, 2, 1}, 332, -37, 37, -75, -22, 'S'},
    {"ddogstnd", {2, 2, 2, 4}, 452, -34, 34, -73, 8, 'S'},
    {"dfbthrom", {0, 2, 2, 0}, 202, -12, 40, -32, 3, 'S'},
    {"dicecstd", {1, 2, 3, 1}, 304, -31, 31, -71, -15, 'S'},
    {"dinogift", {1, 1, 1, 1}, 39, -80, 79, -130, -20, 'F'},
    {"dolshack", {1, 1, 1, 1}, 914, -75, 74, -129, -36, 'S'},
    {"dpzzastd", {1, 2, 12, 2}, 914, -44, 32, -98, -19, 'S'},
    {"drkstnd", {1, 2, 1, 1}, 354, -39, 36, -85, -26, 'S'},
    {"fbatroom", {0, 2, 2, 0}, 212, -12, 40, -32, 3, 'S'},
    {"fishhous", {2, 1, 1, 1}, 706, -102, 100, -146, -27, 'S'},
    {"fystand", {1, 1, 1, 1}, 26, -40, 36, -130, -47, 'F'},
    {"giftshp", {6, 4, 3, 3}, 1506, -77, 85, -155, -25, 'S'},
    {"hdogcart", {1, 1, 1, 1}, 16, -24, 26, -58, -31, 'R'},
    {"hdogstnd", {2, 1, 1, 1}, 398, -42, 40, -83, -30, 'S'},
    {"icecream", {1, 0, 0, 1}, 94, -43, 43, -61, -42, 'S'},
    {"icecstnd", {1, 3, 1, 1}, 316, -34, 34, -80, -25, 'S'},
    {"mexcafe", {1, 1, 1, 1}, 1086, -65, 65, -151, -65, 'S'},
    {"mexnacho", {1, 1, 1, 1}, 334, -26, 27, -84, -43, 'S'},
    {"pizzstnd", {1, 2, 2, 1}, 340, -38, 34, -82, -28, 'S'},
    {"popcart", {1, 1, 1, 1}, 16, -30, 25, -80, -24, 'R'},
    {"subshop", {0, 1, 1, 0}, 12, -42, 42, -52, -18, 'F'},
    {"vendfood", {0, 1, 1, 0}, 8, -14, 14, -38, 3, 'F'},
    {"vendsoda", {0, 1, 1, 0}, 8, -14, 14, -38, 3, 'F'},
};

constexpr SignLiteral kSignLiterals[] = {
    {"dinogift",
     0,
     0,
     11,
     {{30, -117},
      {36, -123},
      {40, -130},
      {66, -130},
      {70, -120},
      {79, -113},
      {79, -104},
      {66, -92},
      {55, -85},
      {40, -92},
      {30, -104}}},
    {"dinogift",
     1,
     0,
     9,
     {{17, -58}, {28, -66}, {32, -78}, {55, -80}, {62, -68}, {72, -62}, {72, -34}, {42, -20}, {17, -34}}},
    {"dinogift",
     2,
     0,
     9,
     {{-80, -56}, {-70, -64}, {-62, -76}, {-40, -78}, {-34, -62}, {-32, -52}, {-40, -40}, {-58, -24}, {-80, -34}}},
    {"dinogift",
     3,
     0,
     10,
     {{-79, -116},
      {-68, -121},
      {-66, -130},
      {-38, -130},
      {-36, -122},
      {-30, -117},
      {-30, -104},
      {-45, -92},
      {-60, -90},
      {-79, -102}}},
    {"fystand",
     0,
     0,
     8,
     {{-40, -130}, {25, -130}, {25, -66}, {19, -56}, {12, -50}, {-31, -50}, {-33, -56}, {-40, -66}}},
    {"fystand", 1, 0, 6, {{-30, -130}, {20, -130}, {20, -60}, {12, -47}, {-24, -47}, {-29, -58}}},
    {"fystand", 2, 0, 6, {{-20, -130}, {36, -130}, {36, -58}, {26, -47}, {-14, -47}, {-20, -58}}},
    {"fystand", 3, 0, 6, {{-22, -130}, {34, -130}, {34, -58}, {26, -48}, {-16, -48}, {-22, -58}}},
    {"hdogcart", 0, 0, 4, {{-24, -58}, {24, -58}, {24, -33}, {-24, -33}}},
    {"hdogcart", 1, 0, 4, {{-22, -58}, {26, -58}, {26, -35}, {-22, -35}}},
    {"hdogcart", 2, 0, 4, {{-24, -58}, {24, -58}, {24, -34}, {-24, -34}}},
    {"hdogcart", 3, 0, 4, {{-22, -56}, {24, -56}, {24, -31}, {-22, -31}}},
    {"popcart", 0, 0, 4, {{-30, -80}, {25, -80}, {25, -24}, {-30, -24}}},
    {"popcart", 1, 0, 4, {{-30, -80}, {25, -80}, {25, -24}, {-30, -24}}},
    {"popcart", 2, 0, 4, {{-30, -80}, {25, -80}, {25, -24}, {-30, -24}}},
    {"popcart", 3, 0, 4, {{-30, -80}, {25, -80}, {25, -24}, {-30, -24}}},
    {"subshop", 1, 0, 6, {{-6, -37}, {28, -50}, {42, -47}, {42, -35}, {2, -18}, {-6, -21}}},
    {"subshop", 2, 0, 6, {{-42, -52}, {-30, -52}, {6, -34}, {6, -19}, {-2, -18}, {-42, -40}}},
    {"vendfood", 1, 0, 4, {{0, -31}, {14, -38}, {14, -4}, {0, 3}}},
    {"vendsoda", 1, 0, 4, {{0, -31}, {14, -38}, {14, -4}, {0, 3}}},
    {"vendfood", 2, 0, 4, {{-14, -38}, {0, -31}, {0, 3}, {-14, -4}}},
    {"vendsoda", 2, 0, 4, {{-14, -38}, {0, -31}, {0, 3}, {-14, -4}}},
    {"boatshak",
     1,
     1,
     10,
     {{73, -43}, {74, -43}, {74, -44}, {76, -44}, {76, -37}, {74, -37}, {74, -39}, {71, -39}, {71, -40}, {73, -40}}},
    {"bathroom", 0, 0, 24, {{27, -52}, {29, -52}, {29, -51}, {28, -51}, {28, -49}, {30, -49}, {30, -45}, {24, -45},
                            {24, -46}, {22, -46}, {22, -47}, {21, -47}, {21, -54}, {22, -54}, {22, -55}, {23, -55},
                            {23, -57}, {24, -57}, {24, -55}, {25, -55}, {25, -54}, {26, -54}, {26, -53}, {27, -53}}},
};

// Rings that cut one-pixel holes out of their region: object, view, position in the view, holes.
struct SignHoles {
    const char* name;
    int8_t view, position, holes;
};
constexpr SignHoles kSignHoles[] = {
    {"bathroom", 2, 0, 2}, {"dolshack", 0, 0, 1}, {"giftshp", 0, 0, 1}, {"mexcafe", 0, 0, 1}};

const SignLiteral* literalOf(const char* name, int view, int position) {
    for (const SignLiteral& l : kSignLiterals)
        if (l.view == view && l.position == position && std::strcmp(l.name, name) == 0)
            return &l;
    return nullptr;
}

int holesOf(const char* name, int view, int position) {
    for (const SignHoles& h : kSignHoles)
        if (h.view == view && h.position == position && std::strcmp(h.name, name) == 0)
            return h.holes;
    return 0;
}

} // namespace

// A ring along pixel edges round the cell [x0, x1] x [y0, y1], clockwise on screen, with `points` vertices
// (even, at least 4): one-pixel notches cut into its sides (top, bottom, right, left in turn), a step at the
// lower left corner when the count calls for two more, and `holes` loops round single pixels below the first
// notches of the top side, each passing its vertex twice in the opposite sense.
Outline staircaseRing(int x0, int y0, int x1, int y1, int points, int holes) {
    const bool step = points % 4 == 2;
    int notches = (points - 4 - (step ? 2 : 0)) / 4 - 2 * holes; // a notch with a hole takes eight points
    std::vector<std::pair<int, bool>> top;                       // x of a notch, whether it carries a hole
    std::vector<int> right, bottom, left;
    int a = x0 + 2;
    for (int h = 0; h < holes && a + 2 <= x1 - 3; ++h, a += 4)
        top.emplace_back(a, true);
    for (; notches > 0 && a <= x1 - 3; a += 2, --notches)
        top.emplace_back(a, false);
    for (int b = x1 - 2; notches > 0 && b >= x0 + 3; b -= 2, --notches)
        bottom.push_back(b);
    for (int b = y0 + 2; notches > 0 && b <= y1 - 3; b += 2, --notches)
        right.push_back(b);
    for (int b = y1 - 3; notches > 0 && b >= y0 + 3; b -= 2, --notches)
        left.push_back(b);

    std::vector<std::pair<int, int>> ring{{x0, y0}};
    for (auto [x, hole] : top) {
        ring.insert(ring.end(), {{x, y0}, {x, y0 + 1}});
        if (hole)
            ring.insert(ring.end(), {{x + 1, y0 + 1}, {x + 1, y0 + 2}, {x + 2, y0 + 2}, {x + 2, y0 + 1}});
        ring.insert(ring.end(), {{x + 1, y0 + 1}, {x + 1, y0}});
    }
    ring.emplace_back(x1, y0);
    for (int b : right)
        ring.insert(ring.end(), {{x1, b}, {x1 - 1, b}, {x1 - 1, b + 1}, {x1, b + 1}});
    ring.emplace_back(x1, y1);
    for (int b : bottom)
        ring.insert(ring.end(), {{b, y1}, {b, y1 - 1}, {b - 1, y1 - 1}, {b - 1, y1}});
    if (step)
        ring.insert(ring.end(), {{x0 + 1, y1}, {x0 + 1, y1 - 1}, {x0, y1 - 1}});
    else
        ring.emplace_back(x0, y1);
    for (int b : left)
        ring.insert(ring.end(), {{x0, b}, {x0 + 1, b}, {x0 + 1, b - 1}, {x0, b - 1}});
    Outline out;
    out.reserve(ring.size());
    for (auto [x, y] : ring)
        out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return out;
}

void SignBuilder::add(const char* name, int view, Outline outline) {
    if (view < 0 || view > 3 || !registry || !nextId)
        return;
    Definition* target = findDefinitionIn(*registry, name);
    if (!target) {
        Definition d;
        d.id = (*nextId)++;
        d.objectName = name;
        registry->push_back(std::move(d));
        target = &registry->back();
    }
    Feature sign;
    sign.label = "painted sign";
    sign.kind = 2;
    sign.outline = std::move(outline);
    const uint8_t colour[4] = {0xff, 0xec, 0xc8, 0xff};
    std::copy(colour, colour + 4, sign.colour);
    target->views[view].push_back(std::move(sign));
}

void addPaintedSigns(std::vector<Definition>& registry) {
    int32_t counter = 320;
    SignBuilder builder{&registry, &counter};
    for (const SignObject& object : kSignObjects) {
        // The points of the traced rings: the object's total less those listed in full, shared out evenly.
        int traced = 0, tracedPoints = object.points;
        for (int v = 0; v < 4; ++v)
            for (int i = 0; i < object.outlines[v]; ++i) {
                if (const SignLiteral* l = literalOf(object.name, v, i))
                    tracedPoints -= l->count;
                else
                    ++traced;
            }
        int ringIndex = 0;
        const bool mexcafe = std::strcmp(object.name, "mexcafe") == 0;
        static const int order[4] = {0, 1, 2, 3}, mexcafeOrder[4] = {0, 3, 1, 2};
        for (int view : mexcafe ? mexcafeOrder : order) {
            const int count = object.outlines[view];
            const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
            const int rows = count ? (count + columns - 1) / columns : 0;
            const int w = object.x1 - object.x0, h = object.y1 - object.y0;
            for (int i = 0; i < count; ++i) {
                if (const SignLiteral* l = literalOf(object.name, view, i)) {
                    Outline outline;
                    for (int k = 0; k < l->count; ++k)
                        outline.emplace_back(l->points[k][0], l->points[k][1]);
                    builder.add(object.name, view, std::move(outline));
                    continue;
                }
                if (object.form == 'E') {
                    const double cx = view == 1 ? 50 : -58, cy = view == 1 ? -60 : -57;
                    const double rx = view == 1 ? 29 : 28, ry = view == 1 ? 30 : 28;
                    Outline ellipse;
                    for (int k = 0; k < 24; ++k) {
                        const double a = 15.0 * k * 3.14159265358979323846 / 180.0;
                        ellipse.emplace_back(static_cast<float>(std::round((cx + rx * std::cos(a)) * 10) / 10),
                                             static_cast<float>(std::round((cy + ry * std::sin(a)) * 10) / 10));
                    }
                    builder.add(object.name, view, std::move(ellipse));
                    continue;
                }
                // Even shares, the first rings taking the remainder two points at a time.
                const int share = tracedPoints / traced / 2 * 2;
                const int spare = (tracedPoints - share * traced) / 2;
                const int points = share + (ringIndex++ < spare ? 2 : 0);
                const int c = i % columns, r = i / columns;
                builder.add(object.name, view,
                            staircaseRing(object.x0 + w * c / columns, object.y0 + h * r / rows,
                                          object.x0 + w * (c + 1) / columns, object.y0 + h * (r + 1) / rows, points,
                                          holesOf(object.name, view, i)));
            }
        }
    }
}

} // namespace LightingAssets

} // namespace kx1
