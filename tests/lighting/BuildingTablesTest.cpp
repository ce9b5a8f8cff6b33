/*
 * Checks the rows that addBuildingTables appends, before anything else in the registry build
 * touches them. The rows are built once and shared by the tests, which compare them with a golden
 * text dump, with hand-written totals per id range and per style, and with sample outlines and
 * lights given in full. Region styles are not stored as such: a letter is derived from a region's
 * label and colour, and both the dump and the style counts rest on it. The lookups by name and id
 * are tested against the registry instead, and the polygon test mostly on shapes made on the spot.
 */
#include "lighting/FixtureTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace kx1 {

namespace {

using namespace LightingAssets;

// The rows exactly as the building tables append them, before later steps of the registry build amend some.
const std::vector<Definition>& authoredRows() {
    // Built on the first call and never changed afterwards, so references and pointers into the
    // rows stay valid for the whole test run.
    static const std::vector<Definition> rows = [] {
        std::vector<Definition> out;
        addBuildingTables(out);
        return out;
    }();
    return rows;
}

// Searches the authored rows, not the registry, so a row amended by a later step is still seen
// here as the tables wrote it.
const Definition& authored(const char* name) {
    const Definition* d = findDefinitionIn(authoredRows(), name);
    EXPECT_NE(d, nullptr) << name;
    return *d;
}

// Packs the bytes with c[0] lowest, so the hex constants below read A, B, G, R: the bytes 255,
// 228, 170, 255 give 0xffaae4ff. The top byte is cast first because shifting a promoted int by 24
// could reach its sign bit.
uint32_t colourWord(const uint8_t* c) {
    return c[0] | c[1] << 8 | c[2] << 16 | static_cast<uint32_t>(c[3]) << 24;
}

// The style letter of a region, by the label and colour that go together.
char letterOf(const Feature& f) {
    const std::string label = f.label;
    // Two styles share this label and only the colour tells them apart. A pane of an unexpected
    // colour falls to 'P', where the colour check of the style test then reports it.
    if (label == "window or interior pane")
        return colourWord(f.colour) == 0xffffb4aau ? 'Q' : 'P';
    static const std::map<std::string, char> letters = {{"fixture glass", 'G'},        {"advertising or screen", 'A'},
                                                        {"native flame", 'F'},         {"hot lava", 'L'},
                                                        {"holiday bulbs", 'B'},        {"carved candle aperture", 'K'},
                                                        {"native sparkle trail", 'S'}, {"red signal lens", 'R'},
                                                        {"green signal lens", 'N'}};
    // An unlisted label becomes '?', which is in no style list: it shows up in the dump and fails
    // the style test.
    const auto it = letters.find(label);
    return it == letters.end() ? '?' : it->second;
}

// Writes the rows in the exact text form of the golden file, so a change of spacing, order or
// number format here needs a new golden file too. Outlines appear only as point counts; their
// coordinates are not written.
std::string dump(const std::vector<Definition>& rows) {
    std::ostringstream out;
    char text[160];
    for (const Definition& d : rows) {
        out << d.id << ' ' << d.objectName << " animated " << d.animated;
        // Written only when one of the two is set, which keeps the line of an ordinary row short.
        if (d.secondary || d.lightMaps)
            out << " secondary " << d.secondary << " lightMaps " << d.lightMaps;
        out << '\n';
        for (int v = 0; v < 4; ++v) {
            out << "  view " << v << ':';
            const auto& view = d.views[v];
            if (view.empty())
                out << " -";
            // Joins neighbouring regions of the same letter and point count into one entry: three
            // four-point 'P' regions in a row give "P4x3", a single one "P4". Equal regions with
            // another between them stay apart, so the dump still shows the order within the view.
            // The region at i always matches itself, so j ends past i and the loop moves on.
            for (size_t i = 0; i < view.size();) {
                size_t j = i;
                while (j < view.size() && letterOf(view[j]) == letterOf(view[i]) &&
                       view[j].outline.size() == view[i].outline.size())
                    ++j;
                out << ' ' << letterOf(view[i]) << view[i].outline.size();
                if (j - i > 1)
                    out << 'x' << j - i;
                i = j;
            }
            out << '\n';
        }
        for (const PointFixture& p : d.fixtures) {
            // Six fixed decimals keep the text stable. The buffer size bounds the line, so a very
            // long label would be cut short, taking the numbers after it along.
            std::snprintf(text, sizeof text, "  light \"%s\" %.6f %.6f %.6f %08x %.6f %.6f\n", p.label, p.x, p.y, p.z,
                          colourWord(p.colour), p.power, p.reach);
            out << text;
        }
    }
    return out.str();
}

TEST(BuildingTables, RowsMatchTheGoldenDump) {
    std::ifstream file(std::string(KX1_SOURCE_DIR) + "/tests/lighting/data/building-rows.txt");
    ASSERT_TRUE(file) << "golden file missing";
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(dump(authoredRows()), golden.str());
}

TEST(BuildingTables, IdsNamesAndTotalsPerTable) {
    const auto& rows = authoredRows();
    ASSERT_EQ(rows.size(), 89u);
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Ids follow the row order without gaps: the 89 rows run from 200 to 288. Adding or moving
        // a row shifts the ids after it and the ranges below.
        EXPECT_EQ(rows[i].id, 200 + static_cast<int>(i));
        EXPECT_TRUE(names.insert(rows[i].objectName).second) << rows[i].objectName;
    }
    struct Table {
        // The id range is inclusive. Regions and points are summed over all four views of the rows
        // in the range, lights over their fixtures. The ranges join without gaps and cover all 89
        // rows.
        int first, last;
        size_t regions, points, lights;
    } tables[] = {
        {200, 207, 149, 607, 7},   {208, 215, 122, 532, 8},  {216, 223, 125, 532, 8}, {224, 231, 147, 618, 8},
        {232, 239, 224, 908, 8},   {240, 247, 144, 632, 12}, {248, 255, 204, 822, 8}, {256, 263, 81, 392, 16},
        {264, 271, 1114, 4456, 8}, {272, 279, 339, 1356, 8}, {280, 288, 154, 626, 9},
    };
    for (const Table& t : tables) {
        size_t regions = 0, points = 0, lights = 0;
        for (const Definition& d : rows) {
            if (d.id < t.first || d.id > t.last)
                continue;
            lights += d.fixtures.size();
            for (const auto& view : d.views)
                for (const Feature& f : view) {
                    ++regions;
                    points += f.outline.size();
                    EXPECT_EQ(f.width, 0);
                    // With at least four points each, a table whose points are exactly four times
                    // its regions holds nothing but quads, as with 264 to 271: 1114 regions and
                    // 4456 points.
                    EXPECT_GE(f.outline.size(), 4u);
                    EXPECT_LE(f.outline.size(), 13u);
                }
        }
        EXPECT_EQ(regions, t.regions) << t.first;
        EXPECT_EQ(points, t.points) << t.first;
        EXPECT_EQ(lights, t.lights) << t.first;
    }
}

// The region counts here add up to 1689, the same as the region totals of the previous test
// without the range 264 to 271. Adding or removing a region therefore means changing both lists.
TEST(BuildingTables, StylesGoTogetherAndAreCountedAsAuthored) {
    struct Style {
        char letter;
        int kind;
        uint32_t colour;
        bool perFrame, notSolid;
        int colourClass;
        size_t regions;
    } styles[] = {
        {'P', 3, 0xff92cfff, false, false, 0, 1331}, {'Q', 3, 0xffffb4aa, false, false, 0, 118},
        {'G', 0, 0xffaae4ff, false, false, 0, 111},  {'A', 2, 0xffb3e2ff, false, false, 0, 51},
        {'F', 4, 0xff419bff, true, true, 1, 32},     {'L', 4, 0xff1d68ff, true, false, 2, 24},
        {'B', 0, 0xffa9dfff, false, false, 3, 8},    {'K', 3, 0xff4aaaff, false, false, 0, 6},
        {'S', 1, 0xff7de6ff, true, false, 4, 4},     {'R', 1, 0xff2332ff, false, false, 5, 2},
        {'N', 1, 0xff5eff46, false, false, 6, 2},
    };
    std::map<char, size_t> counts;
    for (const Definition& d : authoredRows()) {
        if (d.id >= 264 && d.id <= 271) // the window-pane table is counted apart
            continue;
        EXPECT_FALSE(d.secondary || d.lightMaps) << d.objectName;
        for (const auto& view : d.views)
            for (const Feature& f : view) {
                const char letter = letterOf(f);
                ++counts[letter];
                // Stays false for a letter missing from the list, so a new label or a misspelt one
                // fails here instead of going uncounted.
                bool known = false;
                for (const Style& s : styles)
                    if (s.letter == letter) {
                        known = true;
                        EXPECT_EQ(f.kind, s.kind) << d.objectName;
                        EXPECT_EQ(colourWord(f.colour), s.colour) << d.objectName;
                        EXPECT_EQ(f.perFrame, s.perFrame) << d.objectName;
                        EXPECT_EQ(f.notSolid, s.notSolid) << d.objectName;
                        EXPECT_EQ(f.colourClass, s.colourClass) << d.objectName;
                    }
                EXPECT_TRUE(known) << d.objectName << " " << f.label;
            }
    }
    // Indexing the map yields 0 for a letter that never occurred, so a style that vanished from
    // the tables fails as well.
    for (const Style& s : styles)
        EXPECT_EQ(counts[s.letter], s.regions) << s.letter;
    // Colours are R, G, B, A from the lowest address.
    const Feature& glass = authored("asitheat").views[0][2];
    EXPECT_STREQ(glass.label, "fixture glass");
    EXPECT_EQ((std::vector<int>{glass.colour[0], glass.colour[1], glass.colour[2], glass.colour[3]}),
              (std::vector<int>{255, 228, 170, 255}));
    // The same byte order on a second colour: 70, 255, 94, 255 is the word 0xff5eff46 of style
    // 'N'.
    const uint8_t* green = authored("streetlt").views[1][2].colour;
    EXPECT_EQ((std::vector<int>{green[0], green[1], green[2], green[3]}), (std::vector<int>{70, 255, 94, 255}));
}

// The golden dump holds no coordinates, so samples are pinned here. The comparisons are exact, and
// the indices also fix the order of regions within a view and of points within an outline.
TEST(BuildingTables, RowsGivenInFull) {
    const Definition& santa = authored("santa");
    EXPECT_TRUE(santa.fixtures.empty());
    EXPECT_TRUE(santa.animated);
    EXPECT_EQ(santa.views[0][0].outline, (Outline{{-101.62f, 31.42f},
                                                  {-39.74f, 13.78f},
                                                  {122.1f, -72.95f},
                                                  {119.72f, -58.25f},
                                                  {-4.04f, 7.9f},
                                                  {-92.1f, 50.53f}}));
    EXPECT_EQ(santa.views[3][0].outline.back(), (std::pair<float, float>{-122.1f, -55.31f}));

    const auto& cinema = authored("cinema").views[1];
    ASSERT_EQ(cinema.size(), 4u);
    EXPECT_STREQ(cinema[0].label, "fixture glass");
    EXPECT_EQ(cinema[0].outline.size(), 10u);
    EXPECT_EQ(cinema[0].outline[1], (std::pair<float, float>{64, -79.84f}));
    EXPECT_EQ(cinema[1].outline, (Outline{{57.6f, -20.34f}, {121.6f, -46.52f}, {121.6f, -17.96f}, {57.6f, 8.22f}}));
    EXPECT_STREQ(cinema[3].label, "window or interior pane");
    EXPECT_EQ(cinema[3].outline[3], (std::pair<float, float>{89.6f, 27.26f}));

    const Definition& theatre = authored("asitheat");
    const size_t sizes[] = {3, 3, 3, 2};
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(theatre.views[v].size(), sizes[v]) << v;
    EXPECT_STREQ(theatre.views[1][0].label, "window or interior pane");
    EXPECT_STREQ(theatre.views[1][1].label, "fixture glass");
    EXPECT_EQ(theatre.views[3][1].outline,
              (Outline{{83.3f, -22.2f}, {94.9f, -24.43f}, {94.9f, -13.28f}, {83.3f, -11.05f}}));
    ASSERT_EQ(theatre.fixtures.size(), 1u);
    EXPECT_EQ(theatre.fixtures[0].x, 0.835f);

    // A view without regions is valid: these rows have some only in the views between the first
    // and the last, if at all.
    EXPECT_TRUE(authored("afhut").views[0].empty() && authored("afhut").views[3].empty());
    EXPECT_TRUE(authored("brontbrg").views[0].empty() && authored("brontbrg").views[3].empty());
    EXPECT_EQ(authored("streetlt").views[2][1].outline[0], (std::pair<float, float>{-84.12f, -110.16f}));
    EXPECT_EQ(authored("dgleft").views[0][3].outline[1], (std::pair<float, float>{35.51f, -36}));
    // The left and right rows must keep outlines of their own.
    EXPECT_NE(authored("dgleft").views[0][0].outline, authored("dgright").views[0][0].outline);
    EXPECT_EQ(authored("hotel").views[0].size(), 48u);
}

TEST(BuildingTables, LavaRimsAnimatedRowsAndLookups) {
    struct Rim {
        const char* name;
        float radius, power, reach;
    } rims[] = {{"lavapit", 1.6f, 1, 4}, {"volcano", 2.7f, 1.1f, 4.5f}, {"volcano2", 2.7f, 1.1f, 4.5f}};
    // The first fixture is the ordinary one; the next four stand on a circle at 45, 135, 225 and
    // 315 degrees. For lavapit the first of them has x = 1.6 * cos 45° = 1.131371, for volcano the
    // second has x = 2.7 * cos 135° = -1.90919.
    for (const Rim& r : rims) {
        const Definition& d = authored(r.name);
        ASSERT_EQ(d.fixtures.size(), 5u) << r.name;
        EXPECT_STREQ(d.fixtures[0].label, "mapped fixture");
        for (int i = 0; i < 4; ++i) {
            const PointFixture& p = d.fixtures[1 + i];
            const float angle = static_cast<float>(i) * 1.5707963f + 0.785398f;
            EXPECT_STREQ(p.label, "lava rim");
            EXPECT_NEAR(p.x, std::cos(angle) * r.radius, 1e-6) << r.name << i;
            EXPECT_NEAR(p.y, std::sin(angle) * r.radius, 1e-6) << r.name << i;
            EXPECT_NEAR(std::hypot(p.x, p.y), r.radius, 1e-5);
            EXPECT_EQ(p.z, 1);
            EXPECT_EQ(p.power, r.power);
            EXPECT_EQ(p.reach, r.reach);
        }
    }
    EXPECT_NEAR(authored("lavapit").fixtures[1].x, 1.131371f, 1e-6);
    EXPECT_NEAR(authored("volcano").fixtures[2].x, -1.90919f, 1e-5);

    const std::set<std::string> animated = {"santa",   "junrest", "lavapit", "volcano",  "volcano2", "xmastree",
                                            "aftorch", "darch1",  "dgate",   "juntorch", "storch",   "storch2"};
    // Checks both ways: a listed row that is not animated fails, and so does an animated row
    // missing from the list.
    for (const Definition& d : authoredRows())
        EXPECT_EQ(d.animated, animated.count(d.objectName) == 1) << d.objectName;

    // Compares addresses, so both lookups must lead to the same stored row, not to equal copies.
    // Names match only in full and in the same case.
    EXPECT_EQ(findDefinition("streetlt"), definitionById(288));
    ASSERT_NE(findDefinition("streetlt"), nullptr);
    EXPECT_EQ(findDefinition("Streetlt"), nullptr);
    EXPECT_EQ(findDefinition("streetl"), nullptr);
    // Goes from id to row to name and back, which would fail if a later registry row hid a
    // building's name from the search.
    for (int id = 200; id <= 288; ++id) {
        const Definition* d = definitionById(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(findDefinition(d->objectName), d);
    }
}

// Pins which edges belong to a polygon. On the square the left edge is inside and the right one
// outside, so of two squares side by side only one claims a point on the shared edge.
TEST(BuildingTables, PolygonEdgesAreHalfOpen) {
    Feature square;
    square.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Its one line is walked there and back, so crossings come in pairs and cancel. At (1, 2) both
    // passes cross at x = 2, to the right of the point, and the result is outside.
    Feature twoPoints;
    twoPoints.outline = {{0, 0}, {10, 10}};
    Feature triangle; // a horizontal top edge at y 0
    triangle.outline = {{0, 0}, {10, 0}, {5, 10}};
    struct Case {
        const Feature* f;
        float x, y;
        bool in;
    } cases[] = {
        {&square, 0, 5, true},                                  // on the left edge: the crossing lies to the right
        {&square, 10, 5, false},                                // on the right edge: no crossing strictly to the right
        {&square, 5, 0, true},                                  // on the top edge: the sides count from y just above 0
        {&square, 5, 10, false},                                // on the bottom edge: both side ends have y at most 10
        {&square, 0.5f, 0.5f, true}, {&triangle, 5, 0, true},   // the horizontal edge itself never counts
        {&triangle, 11, 0, false},   {&twoPoints, 5, 5, false}, // two points make a degenerate polygon
        {&twoPoints, 1, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f->contains(c.x, c.y), c.in) << c.x << ", " << c.y;
    Feature one;
    one.outline = {{3, 3}};
    EXPECT_FALSE(one.contains(3, 3));

    // Copies the region out of the shared const rows, so the move below empties only this copy.
    // The last check needs Feature to have a real move: if it fell back to copying, the outline
    // would still be here.
    Feature moved = authored("afhut").views[1][0];
    std::vector<Feature> view;
    view.push_back(std::move(moved));
    EXPECT_EQ(view[0].outline.size(), 4u);
    EXPECT_TRUE(moved.outline.empty()); // NOLINT(bugprone-use-after-move): moving hands the outline over
}

} // namespace

} // namespace kx1
