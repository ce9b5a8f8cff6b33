/*
 * Pins down the built-in lighting definitions and the steps that build them. The first tests read
 * the finished registry through the lookup helpers and compare ids, regions, colours, fixtures and
 * sign outlines with literal values. Later ones run the sign builder and the amending steps on
 * small registries made on the spot, so that counters, order and rejected input can be seen
 * without touching the shared tables. The last tests compare row signatures and the lookups that
 * turn a path, animation frame or helicopter state into a definition id, where 0 stands for no
 * match.
 */
#include "lighting/DayNightLighting.h"
#include "lighting/FixtureTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace kx1 {

namespace {

using namespace LightingAssets;

// Hands back a reference to the found record itself, not a copy. The check is an EXPECT because
// gtest's ASSERT macros need a function returning void. Callers must pass an id that is in the
// registry.
const Definition& byId(int id) {
    const Definition* d = definitionById(id);
    EXPECT_NE(d, nullptr) << id;
    return *d;
}

// Same contract as byId, but by object name. Tests use it where the row's numeric id is not what
// they are checking.
const Definition& byName(const char* name) {
    const Definition* d = findDefinition(name);
    EXPECT_NE(d, nullptr) << name;
    return *d;
}

// Twice the signed area, with the last point joined to the first. For (0,0), (4,0), (4,4), (0,4)
// the terms are 0, 16, 16 and 0, so 32. The reverse point order gives -32 and an empty outline
// gives 0, so a test for more than 0 fixes the winding and also refuses degenerate shapes.
double shoelace(const Outline& o) {
    double sum = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto [x0, y0] = o[i];
        const auto [x1, y1] = o[(i + 1) % o.size()];
        sum += static_cast<double>(x0) * y1 - static_cast<double>(x1) * y0;
    }
    return sum;
}

// Compares the whole id sequence, so a row that moves fails just like one that is missing. Names
// must be unique too, because findDefinition looks rows up by name.
TEST(RegistryTables, TheRegistryInItsOrder) {
    std::vector<int> expected = {101, 102, 103, 104, 105, 106, 107, 108, 1100};
    for (int id = 200; id <= 288; ++id)
        expected.push_back(id);
    for (int id = 400; id <= 415; ++id)
        expected.push_back(id);
    // The order is not numeric: 3214 and 3224 stand between the 1001 block and the 2000 block,
    // since addMarkerDefinitions appends the bulb records before the markers.
    expected.insert(expected.end(), {1001, 1002, 1003, 1004, 3214, 3224});
    for (int id = 2000; id <= 2007; ++id)
        expected.push_back(id);
    // 320 and 321 close the list although their numbers are lower than those before them.
    expected.insert(expected.end(), {5001, 5002, 5003, 320, 321});
    // Checks the hand-built list before it is used: 9 + 89 + 16 + 6 + 8 + 5 = 133.
    ASSERT_EQ(expected.size(), 133u);
    std::vector<int> ids;
    std::set<std::string> names;
    for (const Definition& d : definitions()) {
        ids.push_back(d.id);
        // insert reports false in second when the name is already in the set, so a duplicate is
        // named at the row that repeats it.
        EXPECT_TRUE(names.insert(d.objectName).second) << d.objectName;
    }
    EXPECT_EQ(ids, expected);
    EXPECT_STREQ(byId(320).objectName, "hdogcart");
    EXPECT_STREQ(byId(321).objectName, "popcart");
    EXPECT_STREQ(byId(3214).objectName, "__cinema_bulbs");
    EXPECT_STREQ(byId(3224).objectName, "__arcade_bulbs");
}

TEST(RegistryTables, HelipadCinemaAndArcade) {
    const Definition& helipad = byName("helibase");
    EXPECT_TRUE(helipad.animated);
    // Panes per view. They come first in each view and are followed by five lamps, so the views
    // hold 6, 6, 7 and 7 regions.
    const size_t panes[] = {1, 1, 2, 2};
    for (int v = 0; v < 4; ++v) {
        const auto& view = helipad.views[v];
        // An ASSERT, because the loop below tells panes from lamps by position alone and would
        // misjudge every region after a missing one.
        ASSERT_EQ(view.size(), panes[v] + 5) << v;
        for (size_t i = 0; i < view.size(); ++i) {
            const Feature& f = view[i];
            if (i < panes[v]) {
                EXPECT_EQ(f.kind, 3);
                continue;
            }
            EXPECT_EQ(f.kind, 0);
            // Of the five lamps the first four have class 12 and the last has 13; in view 0 that
            // means indices 1 to 4 and index 5.
            EXPECT_EQ(f.colourClass, i + 1 == view.size() ? 13 : 12);
            EXPECT_TRUE(f.perFrame);
            // The AND of four bytes is 0xff just when each of them is 0xff, so one comparison
            // covers all the channels.
            EXPECT_EQ(f.colour[0] & f.colour[1] & f.colour[2] & f.colour[3], 0xff);
        }
    }
    EXPECT_EQ(helipad.views[2][0].outline[0], (std::pair<float, float>{-33.648f, -26.808f}));
    // Index 2 is the first lamp of this view, right after its two panes.
    EXPECT_EQ(helipad.views[2][2].outline, (Outline{{11, -112}, {15, -112}, {15, -109}, {11, -109}}));

    const Definition& cinema = byName("cinema");
    EXPECT_FALSE(cinema.animated);
    EXPECT_TRUE(cinema.secondary);
    for (int v : {1, 2}) {
        const auto& view = cinema.views[v];
        ASSERT_EQ(view.size(), 4u) << v; // star glass, two panes, lettering
        EXPECT_EQ(view[0].outline.size(), 10u);
        EXPECT_STREQ(view[1].label, "window or interior pane");
        EXPECT_STREQ(view[3].label, "steady cinema lettering");
        EXPECT_EQ(view[3].kind, 2);
    }
    // The bulbs, class 14, must be gone from the cinema row itself: they live in the companion
    // 3214, which is animated while the cinema is not. A bulb left behind would be present in both
    // records.
    for (const auto& view : cinema.views)
        for (const Feature& f : view)
            EXPECT_NE(f.colourClass, 14);
    const Definition& cinemaBulbs = byId(3214);
    EXPECT_TRUE(cinemaBulbs.animated);
    EXPECT_TRUE(cinemaBulbs.views[0].empty() && cinemaBulbs.views[3].empty());
    ASSERT_EQ(cinemaBulbs.views[1].size(), 1u);
    EXPECT_EQ(cinemaBulbs.views[1][0].width, 3.5f);
    // The first point is repeated at the end, so this path with a width closes on itself.
    EXPECT_EQ(cinemaBulbs.views[1][0].outline.front(), cinemaBulbs.views[1][0].outline.back());
    EXPECT_EQ(cinemaBulbs.views[2].size(), 1u);

    const Definition& arcade = byName("dkarcade");
    EXPECT_TRUE(arcade.animated && arcade.secondary);
    const size_t arcadePanes[] = {3, 2, 2, 2};
    for (int v = 0; v < 4; ++v) {
        const auto& view = arcade.views[v];
        // Views 0 and 3 carry one extra region, the screen, placed last. The expected sizes are
        // therefore 4, 2, 2 and 3.
        const bool screen = v == 0 || v == 3;
        ASSERT_EQ(view.size(), arcadePanes[v] + (screen ? 1 : 0)) << v;
        for (const Feature& f : view) {
            EXPECT_NE(f.kind, 2);
            EXPECT_NE(f.colourClass, 14);
        }
        if (screen) {
            EXPECT_STREQ(view.back().label, "native active arcade screen");
        }
    }
    const Definition& arcadeBulbs = byId(3224);
    // Rail counts per view; the rails are held by the companion record, and the loop above checks
    // that none stayed in the arcade row.
    const size_t rails[] = {3, 6, 6, 4};
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(arcadeBulbs.views[v].size(), rails[v]) << v;
    EXPECT_EQ(arcadeBulbs.views[0][0].outline.size(), 3u);
    EXPECT_EQ(arcadeBulbs.views[3][1].outline.size(), 16u);
    EXPECT_EQ(arcadeBulbs.views[2][3].outline, (Outline{{-44, -99}, {-35, -104}}));

    EXPECT_EQ(byId(2003).views[2][0].outline,
              (Outline{{-4.1f, -40.1f}, {-1.9f, -40.1f}, {-1.9f, -37.9f}, {-4.1f, -37.9f}}));
    const Definition& markers = byId(2004);
    EXPECT_STREQ(markers.objectName, "__helicopter_level_markers");
    for (const auto& view : markers.views) {
        ASSERT_EQ(view.size(), 2u);
        EXPECT_EQ(view[0].colour[0], 0xf0); // white first
        EXPECT_EQ(view[0].kind, 1);
    }
}

TEST(RegistryTables, StreetLightsTheatreFluorescenceWaterAndEffects) {
    const Definition& lighthouse = byName("lightho");
    ASSERT_EQ(lighthouse.fixtures.size(), 1u);
    EXPECT_STREQ(lighthouse.fixtures[0].label, "lighthouse projector");
    EXPECT_EQ(lighthouse.fixtures[0].coneCos, 0.94f);
    EXPECT_EQ(lighthouse.fixtures[0].sweep, 0.62831855f);
    EXPECT_EQ(lighthouse.views[0].size(), 5u);

    const Definition& street = byName("streetlt");
    ASSERT_EQ(street.fixtures.size(), 1u);
    const PointFixture& head = street.fixtures[0];
    EXPECT_STREQ(head.label, "street-light head");
    EXPECT_GT(head.coneCos, 0);
    EXPECT_LT(head.dz, -0.99f);
    EXPECT_EQ(head.sweep, 0);
    // The head lies on the lamp glass of every view.
    for (int v = 0; v < 4; ++v) {
        const float x = head.x, y = head.y, z = head.z;
        // The projection of a world point in each of the four views. Each view is a quarter turn
        // from the one before, and height z moves the point up by 16 in all of them. The point (1,
        // 0, 2) lands at (32, -16), (-32, -16), (-32, -48) and (32, -48).
        const float screen[4][2] = {{32 * (x - y), 16 * (x + y - z)},
                                    {-32 * (x + y), 16 * (x - y - z)},
                                    {32 * (y - x), 16 * (-x - y - z)},
                                    {32 * (x + y), 16 * (y - x - z)}};
        const Outline& glass = street.views[v][0].outline;
        // Mean of the glass corners. The projected head has to come within one pixel of it on both
        // axes, so moving the fixture or the glass alone breaks the match in at least one view.
        float mx = 0, my = 0;
        for (auto [px, py] : glass) {
            mx += px / static_cast<float>(glass.size());
            my += py / static_cast<float>(glass.size());
        }
        EXPECT_NEAR(screen[v][0], mx, 1.0f) << v;
        EXPECT_NEAR(screen[v][1], my, 1.0f) << v;
    }

    const Definition& theatre = byName("asitheat");
    EXPECT_TRUE(theatre.fixtures.empty());
    const size_t panes[] = {2, 1, 2, 2};
    for (int v = 0; v < 4; ++v) {
        ASSERT_EQ(theatre.views[v].size(), panes[v]) << v;
        for (const Feature& f : theatre.views[v])
            EXPECT_EQ(f.kind, 3);
    }
    EXPECT_EQ(theatre.views[0][1].outline[0], (std::pair<float, float>{41.9f, 19.38f}));

    for (const Feature& f : byName("xmastree").views[1])
        EXPECT_TRUE(f.perFrame); // bulbs of an animated row follow the frames
    EXPECT_FALSE(byName("volcano").views[0][0].notSolid);

    // Packed with colour[0] in the lowest byte: 0xff5cf52d stands for the channels 0x2d, 0xf5,
    // 0x5c, 0xff.
    const uint32_t tissue[] = {0xff5cf52d, 0xffcde43c, 0xff7af245};
    for (int i = 0; i < 3; ++i) {
        const Definition& d = byId(5001 + i);
        EXPECT_TRUE(d.animated);
        for (const auto& view : d.views) {
            ASSERT_EQ(view.size(), 1u);
            EXPECT_EQ(view[0].kind, 7);
            EXPECT_EQ(view[0].colourClass, i == 0 ? 15 : 16);
            // The top byte is cast to unsigned before the shift, since 0xff << 24 does not fit a
            // signed int.
            EXPECT_EQ(view[0].colour[0] | view[0].colour[1] << 8 | view[0].colour[2] << 16 |
                          static_cast<uint32_t>(view[0].colour[3]) << 24,
                      tissue[i]);
        }
        // Each view owns its points; two views sharing one buffer would fail here even with equal
        // coordinates.
        EXPECT_NE(d.views[0][0].outline.data(), d.views[1][0].outline.data());
    }

    const Definition& geyser = byName("geyser1");
    EXPECT_EQ(geyser.id, 405);
    for (const auto& view : geyser.views) {
        ASSERT_EQ(view.size(), 1u);
        EXPECT_STREQ(view[0].label, "native geyser plume");
        EXPECT_EQ(view[0].outline, (Outline{{-60, -400}, {60, -400}, {60, -32}, {-60, -32}}));
    }
    const Definition& pond = byId(402);
    EXPECT_FALSE(pond.animated);
    const size_t pondPoints[] = {9, 8, 8, 8};
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(pond.views[v][0].outline.size(), pondPoints[v]);
    // Totals over all sixteen water rows. They catch an outline lost, doubled or cut short in rows
    // that have no check of their own.
    size_t waterFeatures = 0, waterPoints = 0;
    for (int id = 400; id <= 415; ++id) {
        EXPECT_TRUE(byId(id).fixtures.empty());
        for (const auto& view : byId(id).views)
            for (const Feature& f : view) {
                ++waterFeatures;
                waterPoints += f.outline.size();
                EXPECT_TRUE(f.perFrame);
                EXPECT_EQ(f.colour[0], 130);
                // Water outlines must share one winding, the one for which shoelace is positive.
                EXPECT_GT(shoelace(f.outline), 0) << id;
            }
    }
    EXPECT_EQ(waterFeatures, 100u);
    EXPECT_EQ(waterPoints, 689u);
    EXPECT_EQ(byName("fount3").views[2].size(), 4u);
    EXPECT_EQ(byName("vent1").views[0][0].kind, 6);
    EXPECT_EQ(byName("tarpit").views[0][0].colourClass, 11);
    EXPECT_FALSE(byName("tarpit").views[0][0].notSolid);
    // A water outline given by its extent spans it exactly.
    const Outline& jappond = byName("jappond").views[3][0].outline;
    EXPECT_EQ(jappond.size(), 13u);
    // Start values beyond any coordinate here, so the first point replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (auto [x, y] : jappond) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_EQ(lo, -23.92f);
    EXPECT_EQ(hi, 46.28f);

    EXPECT_EQ(byId(1002).views[2][0].outline, (Outline{{-12, -29}, {2, -29}, {2, -18}, {-12, -18}}));
    // Equal shapes in separate storage: the next line makes sure that view 3 has a copy and does
    // not refer to the points of view 0.
    EXPECT_EQ(byId(1004).views[0][0].outline, byId(1004).views[3][0].outline);
    EXPECT_NE(byId(1004).views[0][0].outline.data(), byId(1004).views[3][0].outline.data());
}

TEST(RegistryTables, PaintedSigns) {
    // Expected painted signs per view and their points summed over the four views. For vendsoda,
    // one outline in each of views 1 and 2 and 8 points in total mean two four-cornered signs, as
    // no sign has fewer than 4 points.
    struct Count {
        const char* name;
        int outlines[4];
        int points;
    } counts[] = {
        {"aqbath", {0, 2, 2, 0}, 216},   {"bathroom", {1, 2, 2, 1}, 268},  {"bgrstnd", {2, 0, 0, 1}, 202},
        {"boatshak", {3, 2, 1, 3}, 962}, {"brontbrg", {0, 0, 0, 1}, 38},   {"crabhous", {0, 1, 1, 0}, 48},
        {"dbrgstnd", {1, 3, 9, 1}, 364}, {"dpzzastd", {1, 2, 12, 2}, 914}, {"giftshp", {6, 4, 3, 3}, 1506},
        {"hdogcart", {1, 1, 1, 1}, 16},  {"mexcafe", {1, 1, 1, 1}, 1086},  {"vendsoda", {0, 1, 1, 0}, 8},
    };
    for (const Count& c : counts) {
        const Definition& d = byName(c.name);
        int points = 0;
        for (int v = 0; v < 4; ++v) {
            int signs = 0;
            // Turns true at the first sign and stays so; any other region after that is an error
            // in the order. Signs are appended to rows that already hold their regions.
            bool after = false;
            for (const Feature& f : d.views[v]) {
                const bool sign = std::strcmp(f.label, "painted sign") == 0;
                EXPECT_FALSE(after && !sign) << c.name << ": signs come after the authored regions";
                after = after || sign;
                if (!sign)
                    continue;
                ++signs;
                points += static_cast<int>(f.outline.size());
            }
            EXPECT_EQ(signs, c.outlines[v]) << c.name << " view " << v;
        }
        EXPECT_EQ(points, c.points) << c.name;
    }

    // Second pass, over the whole registry rather than the listed names, for the rules every
    // painted sign has to keep.
    int outlines[4] = {}, points = 0, holes = 0;
    for (const Definition& d : definitions())
        for (int v = 0; v < 4; ++v)
            for (const Feature& f : d.views[v]) {
                if (std::strcmp(f.label, "painted sign") != 0)
                    continue;
                ++outlines[v];
                const Outline& o = f.outline;
                points += static_cast<int>(o.size());
                EXPECT_EQ(f.kind, 2);
                EXPECT_EQ(f.width, 0);
                EXPECT_EQ(f.colourClass, 0);
                EXPECT_FALSE(f.perFrame || f.notSolid);
                EXPECT_EQ((std::vector<int>{f.colour[0], f.colour[1], f.colour[2], f.colour[3]}),
                          (std::vector<int>{255, 236, 200, 255}));
                EXPECT_GT(shoelace(o), 0) << d.objectName << " view " << v;
                EXPECT_GE(o.size(), 4u);
                EXPECT_LE(o.size(), 360u);
                const bool whole = std::all_of(o.begin(), o.end(), [](auto p) {
                    return p.first == std::round(p.first) && p.second == std::round(p.second);
                });
                // An outline with a fractional coordinate is no pixel staircase. The named objects
                // are let off even with whole coordinates, so the edge and hole checks below, and
                // the hole total, do not cover them.
                if (!whole || std::strcmp(d.objectName, "dinogift") == 0 || std::strcmp(d.objectName, "fystand") == 0 ||
                    std::strcmp(d.objectName, "subshop") == 0 || std::strncmp(d.objectName, "vend", 4) == 0)
                    continue; // free polygons
                // Staircases: even counts, edges strictly alternating horizontal and vertical.
                EXPECT_EQ(o.size() % 2, 0u) << d.objectName;
                // Visits per corner. A ring that encloses a hole passes through one of its corners
                // twice.
                std::map<std::pair<float, float>, int> seen;
                for (size_t i = 0; i < o.size(); ++i) {
                    const auto a = o[i], b = o[(i + 1) % o.size()], c = o[(i + 2) % o.size()];
                    const bool flat = a.second == b.second, upright = a.first == b.first;
                    // Exactly one of the two must hold: a diagonal edge makes both false and an
                    // edge of no length makes both true.
                    EXPECT_NE(flat, upright) << d.objectName << " #" << i;
                    EXPECT_NE(flat, b.second == c.second) << d.objectName << " #" << i;
                    // Compared with 2 and not with more, so a third visit to the same corner would
                    // not count the hole again.
                    if (++seen[a] == 2) {
                        ++holes;
                        // The pixel the ring goes round from its doubled vertex lies outside the sign, its
                        // neighbours inside.
                        float hx = 1e9f, hy = 1e9f;
                        // The four points before the second visit are the corners of the hole.
                        // Strictly alternating edges need at least four steps to return to a
                        // point, so i is 4 or more here and i - 4 does not wrap.
                        for (size_t k = i - 4; k < i; ++k) {
                            hx = std::min(hx, o[k].first);
                            hy = std::min(hy, o[k].second);
                        }
                        // Half offsets sample pixel centres, away from the edges. With hole
                        // corners from (5,5) to (6,6), the point (5.5, 5.5) must be outside and
                        // (4.5, 5.5) and (6.5, 5.5) inside.
                        EXPECT_FALSE(f.contains(hx + 0.5f, hy + 0.5f)) << d.objectName;
                        EXPECT_TRUE(f.contains(hx - 0.5f, hy + 0.5f)) << d.objectName;
                        EXPECT_TRUE(f.contains(hx + 1.5f, hy + 0.5f)) << d.objectName;
                    }
                }
            }
    // Sums per view over all rows, 166 outlines together; a sign filed under the wrong view shifts
    // two of these numbers while the point total stays the same.
    EXPECT_EQ((std::vector<int>(outlines, outlines + 4)), (std::vector<int>{33, 45, 57, 31}));
    EXPECT_EQ(points, 10687);
    EXPECT_EQ(holes, 5);

    const Definition& bathroom = byName("bathroom");
    EXPECT_EQ(bathroom.views[0].back().outline.size(), 24u);
    EXPECT_EQ(bathroom.views[0].back().outline[0], (std::pair<float, float>{27, -52}));
    EXPECT_EQ(byName("boatshak").views[1].back().outline.front(), (std::pair<float, float>{73, -43}));
    EXPECT_EQ(byName("crabhous").views[1].back().outline[6], (std::pair<float, float>{50, -30}));
    EXPECT_EQ(byName("vendfood").views[2].back().outline, byName("vendsoda").views[2].back().outline);
    EXPECT_EQ(byName("popcart").views[3][0].outline, (Outline{{-30, -80}, {25, -80}, {25, -24}, {-30, -24}}));
    // The staircases of an object stay inside its extent and reach it.
    const Definition& gifts = byName("giftshp");
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& view : gifts.views)
        for (const Feature& f : view)
            if (std::strcmp(f.label, "painted sign") == 0)
                for (auto [x, y] : f.outline) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
    EXPECT_EQ((std::vector<float>{x0, x1, y0, y1}), (std::vector<float>{-77, 85, -155, -25}));
}

// Covers the three outcomes of SignBuilder::add: a sign joins the row of that name, a new record
// is made for an unknown name, or a view outside 0 to 3 is refused.
TEST(RegistryTables, TheSignBuilderMatchesNamesExactlyAndChecksTheView) {
    std::vector<Definition> registry(1);
    registry[0].id = 202;
    registry[0].objectName = "aqbath";
    int32_t counter = 320;
    // The builder works through pointers to these locals, so its effects show up in registry and
    // counter directly. Rows are read by index afterwards because a push may move the vector's
    // storage.
    SignBuilder builder{&registry, &counter};

    Outline square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    builder.add("aqbath", 1, square);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0].views[1].size(), 1u);

    Outline moved = square;
    builder.add("newcart", 2, std::move(moved));
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move): the builder takes the outline over
    // The second sign for this name must find the record made by the first: still two rows, and
    // the counter has gone from 320 to 321 once.
    builder.add("newcart", 0, square);
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[1].id, 320);
    EXPECT_EQ(counter, 321);
    EXPECT_EQ(registry[1].views[0].size() + registry[1].views[2].size(), 2u);
    EXPECT_TRUE(registry[1].fixtures.empty());
    EXPECT_FALSE(registry[1].animated || registry[1].secondary || registry[1].lightMaps);

    builder.add("Aqbath", 1, square); // another name: a record of its own, the row untouched
    EXPECT_EQ(registry[0].views[1].size(), 1u);
    EXPECT_EQ(registry.back().id, 321);

    // The view has to be checked before a record is made or an id taken. Otherwise "othercart"
    // would leave an empty row behind and push the counter past 322.
    for (int view : {-1, 4, 100}) {
        builder.add("othercart", view, square);
        builder.add("aqbath", view, square);
    }
    EXPECT_EQ(registry.size(), 3u);
    EXPECT_EQ(counter, 322);
    EXPECT_EQ(registry[0].views[1].size(), 1u);
}

TEST(RegistryTables, AmendingStepsOnRegistriesOfTheirOwn) {
    auto row = [](int id, const char* name) {
        Definition d;
        d.id = id;
        d.objectName = name;
        return d;
    };
    // A minimal region: the steps under test sort by kind and class, so a three-point outline is
    // enough.
    auto region = [](int kind, int colourClass) {
        Feature f;
        f.kind = kind;
        f.colourClass = colourClass;
        f.outline = {{0, 0}, {1, 0}, {1, 1}};
        return f;
    };
    // No helipad: the step passes over it; a cinema view with one Feature loses nothing.
    std::vector<Definition> registry;
    registry.push_back(row(214, "cinema"));
    registry[0].views[1].push_back(region(3, 0));
    registry.push_back(row(500, "lightho2"));
    registry.push_back(row(230, "shop"));
    registry[2].secondary = true;
    // Bulbs on both sides of a pane, so removal has to keep the pane from the middle and carry
    // both bulbs over.
    registry[2].views[0] = {region(0, 14), region(3, 0), region(0, 14)};
    registry.push_back(row(6100, "far"));
    registry[3].secondary = true;
    registry[3].views[0] = {region(0, 14)};
    addMarkerDefinitions(registry);
    // Four rows given, two bulb companions and eight markers, appended in that order: indices 4
    // and 5 are the companions and 6 is the first marker.
    ASSERT_EQ(registry.size(), 4u + 2 + 8);
    EXPECT_EQ(registry[0].views[1].size(), 2u); // the pane and the lettering; the bulbs went to 3214
    EXPECT_EQ(registry[0].views[1][0].kind, 3);
    EXPECT_EQ(registry[4].id, 3214);
    // A companion's id is the row's id plus 3000: 214 gives 3214 and 230 gives 3230. Row 6100
    // would need 9100, which is why it gets none.
    EXPECT_EQ(registry[5].id, 3230);
    EXPECT_STREQ(registry[5].objectName, "__bulbs_230"); // no second "__arcade_bulbs"
    EXPECT_EQ(registry[5].views[0].size(), 2u);
    EXPECT_EQ(registry[2].views[0].size(), 1u);
    EXPECT_FALSE(registry[2].animated);
    // A companion id from 9000 could not be found: that row keeps its bulbs and lights no second animation.
    EXPECT_FALSE(registry[3].secondary);
    EXPECT_EQ(registry[3].views[0].size(), 1u);
    EXPECT_EQ(registry[6].id, 2000);

    std::vector<Definition> theatre;
    theatre.push_back(row(207, "asitheat"));
    theatre[0].views[2] = {region(3, 0), region(0, 0), region(3, 0), region(0, 0), region(0, 0)};
    // A fourth point marks the second pane. After the step, the region at index 1 must have 4
    // points, which proves that the panes were picked out by kind and the list was not simply cut
    // to two.
    theatre[0].views[2][2].outline.push_back({9, 9});
    theatre.push_back(row(283, "Lightho"));
    theatre[1].fixtures.resize(2);
    addStreetLightsAndFluorescence(theatre);
    ASSERT_EQ(theatre[0].views[2].size(), 2u);
    EXPECT_EQ(theatre[0].views[2][1].outline.size(), 4u);
    EXPECT_EQ(theatre[1].fixtures.size(), 2u); // another spelling is left alone
    // The two rows given plus three appended records.
    EXPECT_EQ(theatre.size(), 5u);
}

TEST(RegistryTables, SignaturesOfSampleRows) {
    // Known signatures for a spread of rows: ordinary ones, a cart, a water row, a bulb companion
    // and an effect. An intended change to one of these rows needs its value here renewed.
    struct Golden {
        int id;
        const char* hash;
    } golden[] = {
        {202, "318a7a0e1cc14b53"}, {214, "2e583d244468d1a0"}, {264, "f602b85a9ce04ec6"},  {288, "c7df4b0813df6060"},
        {320, "527d421d550b4d2a"}, {405, "35658b343b7b604d"}, {3224, "4efd9d5a892643ac"}, {5001, "4f2cd446be9ab648"},
    };
    for (const Golden& g : golden)
        EXPECT_EQ(describeLightingDefinition(g.id), g.hash) << g.id;
    // Built by hand from id, name and views, to show that the signature follows content and not
    // the record's address.
    Definition copy;
    const Definition& street = byId(288);
    copy.id = street.id;
    copy.objectName = street.objectName;
    for (int v = 0; v < 4; ++v)
        copy.views[v] = street.views[v];
    EXPECT_EQ(describeLightingDefinition(copy), describeLightingDefinition(288));
    // The views were copied, so this changes the copy and leaves the registry row alone. A
    // different label by itself must give a different signature.
    copy.views[1][2].label = "green signal lamp";
    EXPECT_NE(describeLightingDefinition(copy), describeLightingDefinition(288));
}

TEST(RegistryTables, EffectMarkerAndFluorescenceLookups) {
    // Frames are chosen around the edges of the ranges: for the man's "fencezap" 48 gives nothing,
    // 49 and 90 give 1003, 92 falls in a gap and 106 is lit again. The same animation gives
    // nothing for the woman, so path, animation and frame all count.
    struct Effect {
        const char* path;
        const char* animation;
        int frame, id;
    } effects[] = {
        {"guests/man", "camera", 13, 1001},       {"guests/woman", "camera", 13, 1002},
        {"guests/woman", "camera", 12, 0},        {"guests/man", "fencezap", 48, 0},
        {"guests/man", "fencezap", 49, 1003},     {"guests/man", "fencezap", 90, 1003},
        {"guests/man", "fencezap", 92, 0},        {"guests/man", "fencezap", 106, 1003},
        {"guests/woman", "fencezap", 49, 0},      {"animals/trex.ai", "test_fence", 27, 1004},
        {"animals/trex.ai", "test_fence", 28, 0}, {"animals/ankylo.ai", "fencezap", 7, 1004},
        {"animals/lion.ai", "fencezap", 20, 0},   {"animals/trex.ai", "walk", 20, 0},
    };
    for (const Effect& e : effects)
        EXPECT_EQ(effectFor(e.path, e.animation, e.frame), e.id) << e.path << " " << e.animation << " " << e.frame;
    // Each state has a pair of ids, one per side: "warmup" 2000 and 2001, "fly" side 1 2003,
    // "fire" side 1 2007. Side 2, an unlisted state and a capital letter all give 0.
    struct Marker {
        const char* state;
        unsigned side;
        int id;
    } markers[] = {{"warmup", 0, 2000}, {"warmup", 1, 2001}, {"fly", 1, 2003}, {"fly", 2, 0},
                   {"level", 0, 2004},  {"fire", 1, 2007},   {"idle", 0, 0},   {"Fly", 0, 0}};
    for (const Marker& m : markers)
        EXPECT_EQ(helicopterMarkerId(m.state, m.side), m.id) << m.state << " " << m.side;
    // The path must match in full, extension included: "animals/morayeel" without ".ai" gives 0.
    struct Glow {
        const char* path;
        int id;
    } glows[] = {{"animals/morayeel.ai", 5001},
                 {"scenery/foliage/anemone.ai", 5002},
                 {"scenery/foliage/dtcoral.ai", 5003},
                 {"animals/orca.ai", 0},
                 {"animals/morayeel", 0}};
    for (const Glow& g : glows)
        EXPECT_EQ(fluorescenceMaterial(g.path), g.id) << g.path;
}

} // namespace

} // namespace kx1
