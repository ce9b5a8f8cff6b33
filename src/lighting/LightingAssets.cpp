/*
 * Builds the built-in table of light definitions (outlines for each of four views, plus point
 * fixtures) and answers lookups in it by name or id. The table is made on the first call of
 * definitions(), which runs buildDefinitions over the inline entries and then the add functions,
 * and it stays constant afterwards. Definitions added at run time live in a second registry with
 * ids from 9000, so lookups by id choose the registry by number. Feature::contains tells whether a
 * point belongs to an outline, and describeLightingDefinition condenses a definition's view data
 * into a hash that changes when that data does.
 */
#include "lighting/LightingAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

namespace kx1 {

namespace LightingAssets {

namespace {

using Points = std::vector<std::pair<float, float>>;

// Takes the word's lowest byte first, whatever the machine's byte order: 0xff9be4ff becomes ff,
// e4, 9b, ff.
void setColour(uint8_t* out, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(word >> (8 * i));
}

// A width above 0 makes the outline an open line of that thickness; width 0 makes it a closed
// polygon (see Feature::contains). Colour class 0 lies outside the tests 1 to 16, so it accepts
// pixels of any colour.
Feature region(const char* label, int kind, float width, uint32_t colour, bool perFrame, bool notSolid, int colourClass,
               Points outline) {
    Feature f;
    f.label = label;
    f.kind = kind;
    f.width = width;
    setColour(f.colour, colour);
    f.perFrame = perFrame;
    f.notSolid = notSolid;
    f.colourClass = colourClass;
    f.outline = std::move(outline);
    return f;
}

// The corners run around the perimeter, and contains closes the last edge itself. Swapping two
// neighbouring corners would turn the rectangle into a bow tie with part of its area outside.
Points rectangle(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

PointFixture fixture(const char* label, float x, float y, float z, float dx, float dy, float dz, uint32_t colour,
                     float power, float reach) {
    PointFixture p;
    p.label = label;
    p.x = x;
    p.y = y;
    p.z = z;
    p.dx = dx;
    p.dy = dy;
    p.dz = dz;
    setColour(p.colour, colour);
    p.power = power;
    p.reach = reach;
    return p;
}

Definition entry(int id, const char* name) {
    Definition d;
    d.id = id;
    d.objectName = name;
    return d;
}

// Each view gets its own copy, so a later change to one view's feature leaves the others alone.
void everyView(Definition& d, const Feature& f) {
    for (auto& view : d.views)
        view.push_back(f);
}

Feature steam(Points outline) {
    return region("steam", 6, 0, 0x00000000u, false, true, 0, std::move(outline));
}

// With width 1.4 the points are the middle of a tube: pixels within 0.7 of the line belong to it,
// and the last point is not joined to the first.
Feature redNeon(Points outline) {
    return region("red neon awning", 1, 1.4f, 0xff5b41ffu, false, false, 0, std::move(outline));
}

void addInlineEntries(std::vector<Definition>& out) {
    Definition lamp = entry(101, "lamp");
    everyView(lamp, region("lantern glass", 0, 0, 0xff9be4ffu, false, false, 0,
                           {{-4, -65}, {3, -65}, {3, -60}, {1, -58}, {-3, -60}}));
    lamp.fixtures.push_back(fixture("lantern", 0, 0, 3.9f, 0, 0, 0, 0xff9fe2ffu, 1.8f, 5));
    out.push_back(std::move(lamp));

    // Has just an id and a name at this point, which is enough for lookups to find it; it carries
    // no outlines or fixtures.
    out.push_back(entry(102, "bklamp"));

    Definition campfire = entry(103, "campfire");
    everyView(campfire,
              region("flame", 4, 0, 0xff3a97ffu, true, true, 0,
                     {{-11, -7}, {-10, -15}, {-4, -23}, {2, -29}, {6, -21}, {12, -13}, {11, -5}, {3, -2}, {-6, -3}}));
    campfire.fixtures.push_back(fixture("fire", 0, 0, 0.8f, 0, 0, 0, 0xff419bffu, 0.8f, 4));
    out.push_back(std::move(campfire));

    Definition carousal = entry(104, "carousal");
    // The arc's centre in each view. Views 1 and 2 sit 14 higher than 0 and 3 (-66 against -52),
    // the same 14 that is taken off the trim's y below.
    const float centres[4][2] = {{-13, -52}, {-13, -66}, {14, -66}, {14, -52}};
    const Points trim = {{-65, 12}, {-54, 21}, {-35, 28}, {-12, 32}, {12, 32}, {36, 27}, {56, 19}, {68, 10}};
    for (int j = 0; j < 4; ++j) {
        const float cx = centres[j][0], cy = centres[j][1];
        Points bulbs;
        // Half an ellipse in 24 steps, hence 25 points with both ends included. In view 0 it runs
        // from (-100, -52) through (-13, -5) at the middle step to (74, -52).
        for (int l = 0; l <= 24; ++l) {
            const float t = static_cast<float>(l) * 3.1415927f / 24.0f;
            bulbs.push_back({cx - 87.0f * std::cos(t), cy + 47.0f * std::sin(t)});
        }
        // The trim's x values are relative to the centre but its y values are already final for
        // views 0 and 3. The first point (-65, 12) becomes (-78, 12) in view 0 and (-78, -2) in
        // view 1.
        Points shifted;
        for (auto [x, y] : trim)
            shifted.push_back({x + cx, (j == 1 || j == 2) ? y - 14.0f : y});
        carousal.views[j].push_back(region("canopy bulbs", 0, 3.0f, 0xffa5e4ffu, false, false, 0, std::move(bulbs)));
        carousal.views[j].push_back(region("platform trim", 1, 1.2f, 0xff82d3ffu, false, false, 0, std::move(shifted)));
    }
    // Eight weak lights at steps of 45 degrees on a circle of radius 1.7 around (0.02, 0.42). The
    // loop stops before 8 because a full turn would put a second light on the first.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 6.2831855f * 0.125f;
        carousal.fixtures.push_back(fixture("canopy bulbs", 1.7f * std::cos(a) + 0.02f, 1.7f * std::sin(a) + 0.42f,
                                            3.7f, 0, 0, 0, 0xffa9e1ffu, 0.16f, 4.5f));
    }
    out.push_back(std::move(carousal));

    Definition fountain = entry(105, "fountain");
    everyView(fountain, region("water jet", 5, 0, 0xffeeb982u, true, true, 0,
                               {{-8, -130}, {8, -130}, {7, -17}, {20, -8}, {11, -1}, {-13, -1}, {-21, -8}, {-6, -20}}));
    everyView(fountain, region("basin water", 5, 0, 0xffeeb982u, true, false, 0,
                               {{-40, -13}, {-21, -28}, {8, -31}, {38, -19}, {43, -5}, {20, 5}, {-17, 5}, {-39, -3}}));
    out.push_back(std::move(fountain));

    Definition waterfall = entry(106, "watfall1");
    const Points falling[4] = {{{-18, -51}, {0, -48}, {18, -29}, {30, -10}, {35, 2}, {23, 8}, {11, -6}, {-4, -25}},
                               {{-30, -83},
                                {-18, -83},
                                {-11, -62},
                                {-2, -30},
                                {13, -17},
                                {39, -10},
                                {42, 1},
                                {17, 12},
                                {-13, 4},
                                {-28, -7},
                                {-33, -34}},
                               {{22, -91},
                                {35, -86},
                                {29, -59},
                                {23, -34},
                                {14, -23},
                                {4, -17},
                                {-3, -6},
                                {22, -5},
                                {37, -12},
                                {40, 2},
                                {11, 14},
                                {-23, 11},
                                {-35, 2},
                                {-26, -14},
                                {2, -44}},
                               {{13, -66},
                                {24, -64},
                                {9, -51},
                                {-12, -33},
                                {-21, -15},
                                {-35, -6},
                                {-45, 3},
                                {-52, -4},
                                {-40, -19},
                                {-26, -30},
                                {-12, -43}}};
    // The outlines are stored in view order, so the index into `falling` must stay the view's
    // index.
    for (int j = 0; j < 4; ++j)
        waterfall.views[j].push_back(region("falling water", 5, 0, 0xffeeb982u, true, false, 0, falling[j]));
    out.push_back(std::move(waterfall));

    Definition burgers = entry(107, "bgrstnd");
    burgers.views[0].push_back(steam(rectangle(9, -85, 31, -48)));
    // The sign and the service window are outlined in views 1 and 2 alone; views 0 and 3 get just
    // the steam.
    burgers.views[1].push_back(steam(rectangle(-51, -89, -24, -52)));
    burgers.views[1].push_back(region(
        "burger sign", 2, 0, 0xff7ccaffu, false, false, 0,
        {{8, -58}, {20, -64}, {31, -62}, {39, -54}, {40, -46}, {35, -36}, {22, -30}, {9, -31}, {3, -39}, {3, -49}}));
    burgers.views[1].push_back(
        region("service window", 3, 0, 0xff8fd0ffu, false, false, 0, {{-15, -25}, {6, -16}, {6, 1}, {-15, -7}}));
    burgers.views[2].push_back(steam(rectangle(-38, -119, -14, -79)));
    burgers.views[2].push_back(region(
        "burger sign", 2, 0, 0xff7ccaffu, false, false, 0,
        {{-26, -68}, {-14, -66}, {-8, -58}, {-8, -48}, {-15, -40}, {-28, -40}, {-40, -47}, {-42, -57}, {-37, -64}}));
    burgers.views[2].push_back(
        region("service window", 3, 0, 0xff8fd0ffu, false, false, 0, {{-43, -29}, {-22, -38}, {-22, -19}, {-43, -9}}));
    burgers.views[3].push_back(steam(rectangle(15, -113, 40, -76)));
    // Fixtures belong to the definition and not to a view, so they are listed once, with positions
    // in three coordinates instead of frame pixels.
    burgers.fixtures.push_back(fixture("burger sign", 0.05f, -0.67f, 3.8f, 0, -1, 0, 0xff74c4ffu, 0.45f, 4));
    burgers.fixtures.push_back(fixture("service window", 0, -0.55f, 0.8f, 0, -1, 0, 0xff91cfffu, 0.3f, 3));
    out.push_back(std::move(burgers));

    Definition restaurant = entry(108, "restrant");
    const Points steamOf[4] = {rectangle(-12, -147, 1, -110), rectangle(-47, -162, -32, -119),
                               rectangle(-2, -179, 13, -132), rectangle(24, -158, 40, -116)};
    const Points coffee[2] = {
        {{33, -99}, {48, -94}, {60, -85}, {63, -70}, {57, -53}, {46, -40}, {32, -38}, {22, -44}, {18, -58}, {23, -78}},
        {{-50, -96}, {-35, -94}, {-20, -78}, {-8, -57}, {-12, -39}, {-25, -33}, {-40, -41}, {-52, -59}, {-55, -80}}};
    const Points neon[4] = {
        {{-126, -51}, {-127, -44}, {-118, -37}, {-100, -28}, {-80, -18}, {-61, -12}, {-49, -12}, {-43, -13}},
        {{126, -53}, {126, -45}, {119, -38}, {105, -30}, {84, -20}, {64, -10}, {53, -9}},
        {{-55, -14},
         {-55, -5},
         {-46, 1},
         {-22, 13},
         {1, 24},
         {21, 25},
         {37, 20},
         {64, 7},
         {91, -7},
         {116, -21},
         {126, -28},
         {127, -37}},
        {{-129, -32},
         {-129, -23},
         {-118, -14},
         {-92, -1},
         {-67, 12},
         {-40, 24},
         {-15, 26},
         {9, 15},
         {36, 2},
         {52, -8},
         {53, -16}}};
    const std::pair<float, float> panes[4][4] = {{{-90, -85}, {-34, -55}, {-34, -33}, {-90, -62}},
                                                 {{-95, -10}, {-31, 20}, {-31, 43}, {-95, 12}},
                                                 {{32, -41}, {78, -65}, {78, -43}, {32, -19}},
                                                 {{4, -55}, {61, -84}, {61, -61}, {4, -32}}};
    // `coffee` holds outlines for views 1 and 2 only, hence the j - 1; the other arrays have one
    // entry per view.
    for (int j = 0; j < 4; ++j) {
        auto& view = restaurant.views[j];
        view.push_back(steam(steamOf[j]));
        if (j == 1 || j == 2)
            view.push_back(region("coffee sign", 2, 0, 0xffffa7c1u, false, false, 0, coffee[j - 1]));
        view.push_back(redNeon(neon[j]));
        addGlassPanes(view, panes[j][0], panes[j][1], panes[j][2], panes[j][3], 4);
    }
    restaurant.fixtures.push_back(fixture("coffee sign", -0.2f, -1.17f, 5.3f, 0, -1, 0, 0xffff92adu, 0.65f, 5));
    restaurant.fixtures.push_back(fixture("front neon", 1.6f, -1.2f, 1, 0, 0, 0, 0xff5a3cffu, 0.25f, 4));
    restaurant.fixtures.push_back(fixture("side neon", -1.7f, -0.6f, 1, 0, 0, 0, 0xff5a3cffu, 0.25f, 4));
    restaurant.fixtures.push_back(fixture("interior windows", -0.1f, -1.75f, 1, 0, -1, 0, 0xff8fd1ffu, 0.4f, 4));
    out.push_back(std::move(restaurant));

    Definition bar = entry(1100, "dzbar");
    // The rectangle is deliberately wider than the lamps would need: colour class 13 then narrows
    // it to the pixels that pass that test.
    everyView(bar, region("warning beacons", 0, 0, 0xff3746ffu, true, false, 13, rectangle(-40, -112, 40, -66)));
    bar.fixtures.push_back(fixture("warning beacons", 0, 0, 5.2f, 0, 0, 0, 0xff2d3cffu, 0.55f, 3));
    out.push_back(std::move(bar));
}

// A deque, because push_back leaves existing elements where they are: pointers returned by
// definitionById stay valid while definitions are added. A vector would move them when it grows.
std::deque<Definition>& dynamicRegistry() {
    static std::deque<Definition> registry;
    return registry;
}

// Owns the text that the dynamic definitions' objectName points to. Entry i names registry entry
// i, so the two must grow together; a deque also keeps short strings, whose characters can lie
// inside the string object, from moving.
std::deque<std::string>& dynamicNames() {
    static std::deque<std::string> names;
    return names;
}

} // namespace

// Two tests share the outline: distance to an open line when width is positive, otherwise even-odd
// inside a closed polygon. Fewer than two points contain nothing.
bool Feature::contains(float px, float py) const {
    const size_t n = outline.size();
    if (n < 2)
        return false;
    if (width > 0) {
        const float h = width * 0.5f;
        for (size_t i = 1; i < n; ++i) {
            const auto [x0, y0] = outline[i - 1];
            const float dx = outline[i].first - x0, dy = outline[i].second - y0;
            // The position of the nearest point along the segment, 0 to 1 after the clamp. The
            // lower bound on the divisor keeps two equal neighbouring points from dividing by
            // zero. For a segment (0, 0) to (10, 0) of width 3, the point (12, 0) gives 1.2,
            // clamped to 1; its distance 2 exceeds 1.5, so it is outside.
            float t = ((px - x0) * dx + (py - y0) * dy) / std::max(dx * dx + dy * dy, 0.0001f);
            t = std::clamp(t, 0.0f, 1.0f);
            if (h >= std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)))
                return true;
        }
        return false;
    }
    bool inside = false;
    // Starting j at the last point includes the closing edge.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = outline[i];
        const auto [xj, yj] = outline[j];
        // Counts the edges crossed to the right of the point. An edge counts when its ends lie on
        // different sides of py, which skips horizontal edges before the division and counts a
        // shared corner once. For rectangle(9, -85, 31, -48), x = 9 is inside and x = 31 outside.
        if ((yi > py) != (yj > py) && px < xi + (xj - xi) * (py - yi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

void buildDefinitions(std::vector<Definition>& out) {
    addInlineEntries(out);
    // Assigns the flag on all entries present, false included, so it has to run before the add
    // functions: later it would overwrite what they set.
    for (Definition& d : out)
        d.animated = d.id == 103 || d.id == 105 || d.id == 106 || d.id == 1100;
    addBuildingTables(out);
    addWaterSurfaces(out);
    addEffectDefinitions(out);
    addMarkerDefinitions(out);
    addStreetLightsAndFluorescence(out);
    addPaintedSigns(out);
    // Runs last so that it sees the features of all the tables: in an animated definition, colour
    // classes 3 and 4 are forced to be per frame.
    for (Definition& d : out)
        if (d.animated)
            for (auto& view : d.views)
                for (Feature& f : view)
                    if (f.colourClass == 3 || f.colourClass == 4)
                        f.perFrame = true;
}

// A local static is initialised once, even with several threads calling, and being const it never
// reallocates, so pointers into it last for the program's run.
const std::vector<Definition>& definitions() {
    static const std::vector<Definition> registry = [] {
        std::vector<Definition> out;
        buildDefinitions(out);
        return out;
    }();
    return registry;
}

// Exact, case-sensitive match; the first of several entries with the same name wins, and entries
// without a name are passed over.
const Definition* findDefinitionIn(const std::vector<Definition>& registry, const char* objectName) {
    if (!objectName)
        return nullptr;
    for (const Definition& d : registry)
        if (d.objectName && std::strcmp(d.objectName, objectName) == 0)
            return &d;
    return nullptr;
}

// as_const picks the const overload; without it this function would call itself forever. Casting
// const away is valid because the caller's registry is not const.
Definition* findDefinitionIn(std::vector<Definition>& registry, const char* objectName) {
    return const_cast<Definition*>(findDefinitionIn(std::as_const(registry), objectName));
}

// Searches the built-in table alone, not the dynamic one. Comparing length and bytes means a name
// with an embedded zero cannot match on its first part, as strcmp would allow.
const Definition* findDefinition(const std::string& objectName) {
    for (const Definition& d : definitions())
        if (d.objectName && std::strlen(d.objectName) == objectName.size() &&
            std::memcmp(d.objectName, objectName.data(), objectName.size()) == 0)
            return &d;
    return nullptr;
}

// The number decides the registry: a built-in entry with an id of 9000 or more would not be found
// here.
const Definition* definitionById(int id) {
    if (id >= 9000) {
        for (const Definition& d : dynamicRegistry())
            if (d.id == id)
                return &d;
        return nullptr;
    }
    for (const Definition& d : definitions())
        if (d.id == id)
            return &d;
    return nullptr;
}

const std::deque<Definition>& dynamicDefinitions() {
    return dynamicRegistry();
}

// Returns the id of the name's definition. A known name keeps its id and has its fixtures
// replaced, even by an empty list; a new one gets 9000, 9001 and so on.
int addDynamicDefinition(const std::string& objectName, std::vector<PointFixture> fixtures) {
    std::deque<Definition>& registry = dynamicRegistry();
    std::deque<std::string>& names = dynamicNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == objectName) {
            registry[i].fixtures = std::move(fixtures);
            return registry[i].id;
        }
    // The name goes in first because objectName must point at the stored copy, not at the caller's
    // string.
    names.push_back(objectName);
    Definition d;
    // Taken from the size before the push, so ids follow the index and stay unique as long as
    // entries are not removed.
    d.id = 9000 + static_cast<int32_t>(registry.size());
    d.objectName = names.back().c_str();
    d.fixtures = std::move(fixtures);
    d.animated = true;
    d.lightMaps = true;
    registry.push_back(std::move(d));
    return registry.back().id;
}

// Directions 0 to 2 are their own view; all others, negative ones included, share view 3, so the
// result can index the four views.
int viewIndex(int direction) {
    return direction >= 0 && direction <= 2 ? direction : 3;
}

// Splits the quad p0, p1, p2, p3 into `count` panes along its edges p0-p1 and p3-p2. A count of 0
// or less adds nothing.
void addGlassPanes(std::vector<Feature>& view, std::pair<float, float> p0, std::pair<float, float> p1,
                   std::pair<float, float> p2, std::pair<float, float> p3, int count) {
    auto along = [](std::pair<float, float> from, std::pair<float, float> to, float t) {
        return std::pair<float, float>{from.first + t * (to.first - from.first),
                                       from.second + t * (to.second - from.second)};
    };
    for (int i = 0; i < count; ++i) {
        // A pane leaves 12 percent of its slot free at both ends as the frame between panes. With
        // four, the first spans 0.03 to 0.22 of the edge and the second 0.28 to 0.47.
        const float d = (static_cast<float>(i) + 0.12f) / static_cast<float>(count);
        const float e = (static_cast<float>(i) + 0.88f) / static_cast<float>(count);
        view.push_back(region("window glass", 3, 0, 0xff88ceffu, false, false, 0,
                              {along(p0, p1, d), along(p0, p1, e), along(p3, p2, e), along(p3, p2, d)}));
    }
}

// White and per frame, with the colour class left to pick the lit pixels inside the rectangle.
Feature rectFeature(const char* label, float x0, float y0, float x1, float y1, int colourClass) {
    return region(label, 0, 0, 0xffffffffu, true, false, colourClass, rectangle(x0, y0, x1, y1));
}

} // namespace LightingAssets

// The bases are two apart to leave room for parts 0 and 1: "fly" with part 1 gives 2003. An
// unknown state or a higher part gives 0, meaning no marker.
int helicopterMarkerId(const std::string& state, unsigned part) {
    if (part >= 2)
        return 0;
    static const std::pair<const char*, int> bases[] = {
        {"warmup", 2000}, {"fly", 2002}, {"level", 2004}, {"fire", 2006}};
    for (const auto& [name, base] : bases)
        if (state == name)
            return base + static_cast<int>(part);
    return 0;
}

std::string describeLightingDefinition(int id) {
    const LightingAssets::Definition* d = LightingAssets::definitionById(id);
    return d ? describeLightingDefinition(*d) : "unknown";
}

// Writes the id, the animated flag and the views' features as text and hashes that. The name, the
// fixtures and the light-map flag are not included, so changing them leaves the result the same.
std::string describeLightingDefinition(const LightingAssets::Definition& definition) {
    const LightingAssets::Definition* d = &definition;
    std::ostringstream text;
    // Nine significant digits tell any two different floats apart, so even the smallest change to
    // an outline alters the text.
    text.precision(9);
    text << d->id << (d->animated ? 1 : 0);
    for (const auto& view : d->views) {
        // Marks where a view begins, so that the same feature in another view gives another text.
        text << '|';
        for (const LightingAssets::Feature& f : view) {
            text << f.label << f.kind << f.colourClass << f.width << (f.perFrame ? 1 : 0) << (f.notSolid ? 1 : 0);
            for (uint8_t byte : f.colour)
                text << ':' << static_cast<int>(byte);
            for (auto [x, y] : f.outline)
                text << ':' << x << ',' << y;
        }
    }
    uint64_t hash = 1469598103934665603ull;
    // The xor comes before the multiply, so the order of the bytes matters; the product wraps at
    // 64 bits. Reading the bytes as unsigned keeps values above 127 from being sign-extended into
    // the upper bits.
    for (unsigned char c : text.str()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    std::ostringstream hex;
    hex << std::hex << hash;
    return hex.str();
}

} // namespace kx1
