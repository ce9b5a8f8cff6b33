// The spatial index of the lighting: the cells it lists instances and lights in, segment occlusion through it
// against a walk over every instance, the exposure at a point, and the self-check after a move.

#include "lighting/DayNightLighting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace kx1 {

namespace {

using Light = DayNightLighting::Light;
using LightingAssets::Model;
using LightingAssets::Point;

constexpr uint64_t kIndexNone = ~uint64_t{0};

Model indexBox(Point lo, Point hi) {
    Model m;
    m.origin = lo;
    m.cell = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    m.nx = m.ny = m.nz = 1;
    m.solid = {1};
    m.solidCount = 1;
    return m;
}

DayNightLighting::Instance place(const Model& model, float x, float y, float angle, uint64_t owner) {
    DayNightLighting::Instance instance;
    instance.model = &model;
    instance.x = x;
    instance.y = y;
    instance.cosA = std::cos(angle);
    instance.sinA = std::sin(angle);
    instance.ownerId = owner;
    return instance;
}

Light indexLamp(float x, float y, float z, float reach, uint64_t owner = 900) {
    Light l;
    l.x = x;
    l.y = y;
    l.z = z;
    l.reach = reach;
    l.power = 3;
    l.ownerId = owner;
    return l;
}

std::vector<size_t> listed(const DayNightLighting::CellMap& cells, int32_t cx, int32_t cy) {
    const auto found = cells.find(DayNightLighting::cellKey(cx, cy));
    return found == cells.end() ? std::vector<size_t>{} : found->second;
}

} // namespace

TEST(LightIndex, CellsAndKeys) {
    struct Case {
        float v;
        int32_t cell;
    };
    for (const Case& c : {Case{0, 0}, {3.99f, 0}, {4, 1}, {-0.5f, -1}, {-4, -1}, {-4.01f, -2}, {17, 4}})
        EXPECT_EQ(DayNightLighting::cellOf(c.v), c.cell) << c.v;
    EXPECT_EQ(DayNightLighting::cellKey(-1, -1), ~uint64_t{0});
    EXPECT_EQ(DayNightLighting::cellKey(1, 2), (uint64_t{1} << 32) | 2);
    EXPECT_EQ(DayNightLighting::cellKey(0, -1), uint64_t{0xffffffff});
    // The hash is FNV-1a over the key's bytes, least significant first.
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((uint64_t{0x0102030405060708} >> (8 * i)) & 0xff)) * 1099511628211ull;
    EXPECT_EQ(DayNightLighting::CellHash{}(0x0102030405060708), static_cast<size_t>(h));
}

TEST(LightIndex, InstancesAndLightsGoIntoTheCellsTheyTouch) {
    DayNightLighting lighting;
    const Model unit = indexBox({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2});
    const Model wide = indexBox({-1, -0.25f, 0}, {1, 0.25f, 2});
    lighting.instances.push_back(place(unit, 1, 1, 0, 1));            // cell (0, 0)
    lighting.instances.push_back(place(wide, 4, 2, 0, 2));            // x 3..5: cells (0, 0), (1, 0)
    lighting.instances.push_back(place(wide, 10, 10, 1.5707963f, 3)); // turned: y 9..11, cells (2, 2)
    lighting.instances.push_back(place(unit, 1, 2, 0, 4));            // left out of the budget
    lighting.instances.back().selected = false;
    lighting.lights.push_back(indexLamp(5, 5, 2, 0)); // reach 0: its own cell
    lighting.lights.push_back(indexLamp(2, 2, 2, 3)); // -1..5: cells -1..1
    lighting.indexInstances();

    EXPECT_EQ(listed(lighting.instanceCells, 0, 0), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(listed(lighting.instanceCells, 1, 0), (std::vector<size_t>{1}));
    EXPECT_EQ(listed(lighting.instanceCells, 2, 2), (std::vector<size_t>{2}));
    EXPECT_EQ(lighting.instanceCells.size(), 3u);
    EXPECT_EQ(listed(lighting.lightCells, 1, 1), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(listed(lighting.lightCells, -1, -1), (std::vector<size_t>{1}));
    EXPECT_EQ(lighting.lightCells.size(), 9u);
    EXPECT_TRUE(lighting.occlusionIndexMatches());

    // An unbudgeted instance never blocks, even straight through its box.
    EXPECT_FALSE(lighting.segmentBlocked({1, 1.7f, 1}, {1, 2.5f, 1}, kIndexNone, kIndexNone));
    EXPECT_TRUE(lighting.segmentBlocked({0, 1, 1}, {2, 1, 1}, kIndexNone, kIndexNone));
}

TEST(LightIndex, SegmentBlockedAgreesWithAWalkOverEveryInstance) {
    DayNightLighting lighting;
    const Model post = indexBox({-0.2f, -0.2f, 0}, {0.2f, 0.2f, 3});
    const Model wall = indexBox({-3, -0.1f, 0}, {3, 0.1f, 2});
    lighting.instances.push_back(place(post, 2, 2, 0, 10));
    lighting.instances.push_back(place(wall, 9, 6, 0.7f, 11)); // spans several cells, turned
    lighting.instances.push_back(place(post, 14.5f, 1, 0, 12));
    lighting.instances.push_back(place(wall, 20, 20, 1.5707963f, 13));
    lighting.instances.push_back(place(post, 0.5f, 0.5f, 0, 14));
    lighting.indexInstances();

    auto brute = [&](const Point& a, const Point& b, uint64_t skipA, uint64_t skipB) {
        for (const auto& instance : lighting.instances)
            if (instance.ownerId != skipA && instance.ownerId != skipB &&
                instance.model->intersects(instance.toModel(a), instance.toModel(b)))
                return true;
        return false;
    };
    struct Case {
        Point from, to;
        uint64_t skipA, skipB;
    };
    const Case cases[] = {
        {{0, 2, 1}, {4, 2, 1}, kIndexNone, kIndexNone},             // through the post in one row of cells
        {{0, 2, 1}, {4, 2, 1}, 10, kIndexNone},                     // the post skipped
        {{0, 2, 1}, {4, 2, 1}, kIndexNone, 10},                     // skipped as the second id
        {{0, 2, 4}, {4, 2, 4}, kIndexNone, kIndexNone},             // over the post
        {{1.9f, 1.9f, 1}, {2.1f, 2.1f, 1}, kIndexNone, kIndexNone}, // both ends in one cell
        {{0, 0, 1}, {30, 30, 1}, kIndexNone, kIndexNone},           // a long diagonal over many cells
        {{0, 0, 1}, {30, 30, 1}, 14, 10},
        {{9, 0, 1}, {9, 12, 1}, kIndexNone, kIndexNone}, // across the turned wall
        {{9, 12, 1}, {9, 0, 1}, 11, kIndexNone},
        {{14.5f, -3, 1}, {14.5f, 5, 1}, kIndexNone, kIndexNone},
        {{20, 15, 1}, {20, 25, 1}, kIndexNone, kIndexNone}, // along the turned wall
        {{15, 20, 1}, {25, 20, 1}, kIndexNone, kIndexNone}, // across it
        {{-3, -3, 1}, {-1, -1, 1}, kIndexNone, kIndexNone}, // outside the map, nothing there
        {{5, 5, 1}, {5, 5, 1}, kIndexNone, kIndexNone},     // a point
    };
    int blocked = 0;
    for (const Case& c : cases) {
        const bool expected = brute(c.from, c.to, c.skipA, c.skipB);
        blocked += expected;
        EXPECT_EQ(lighting.segmentBlocked(c.from, c.to, c.skipA, c.skipB), expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
    EXPECT_GE(blocked, 6); // the table exercises both answers
}

TEST(LightIndex, TheSelfCheckFailsAfterAMoveUntilTheIndexIsRebuilt) {
    DayNightLighting lighting;
    EXPECT_FALSE(lighting.occlusionIndexMatches()); // no lights
    const Model wall = indexBox({-0.1f, -2, 0}, {0.1f, 2, 4});
    lighting.instances.push_back(place(wall, 6, 4, 0, 1));
    lighting.lights.push_back(indexLamp(4, 4, 2, 4));
    lighting.indexInstances();
    EXPECT_TRUE(lighting.occlusionIndexMatches());

    lighting.instances[0].x = 12; // into cells the index does not list it in
    lighting.instances[0].y = 10;
    lighting.lights[0].x = 11;
    lighting.lights[0].y = 10;
    EXPECT_FALSE(lighting.occlusionIndexMatches());
    lighting.indexInstances();
    EXPECT_TRUE(lighting.occlusionIndexMatches());
}

TEST(LightIndex, LightsAndInstancesAtNoFinitePlaceAreLeftOut) {
    DayNightLighting lighting;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Model unit = indexBox({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2});
    lighting.instances.push_back(place(unit, nan, 1, 0, 1));
    lighting.instances.push_back(place(unit, 3, 3, 0, 2));
    for (const Light& bad : {indexLamp(inf, 0, 2, 3), indexLamp(2, 2, 2, inf), indexLamp(nan, 2, 2, 1),
                             indexLamp(2, 2, 2, 1e30f), indexLamp(-1e12f, 1e12f, 2, 5)})
        lighting.lights.push_back(bad);
    lighting.lights.push_back(indexLamp(1, 3, 2, 4));
    const auto started = std::chrono::steady_clock::now();
    lighting.indexInstances();
    // A huge reach covers the map and no further, so this returns at once instead of walking 1e30 cells.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(listed(lighting.instanceCells, 0, 0), (std::vector<size_t>{1}));
    EXPECT_EQ(listed(lighting.lightCells, 0, 0), (std::vector<size_t>{3, 5}));
    EXPECT_LE(lighting.lightCells.size(), 132u * 132u);
    EXPECT_TRUE(lighting.occlusionIndexMatches());
    EXPECT_TRUE(lighting.segmentBlocked({1, 3, 1}, {5, 3, 1}, kIndexNone, kIndexNone));
    EXPECT_FALSE(lighting.segmentBlocked({1, 3, 1}, {nan, 3, 1}, kIndexNone, kIndexNone));
}

TEST(LightIndex, LocalLightAddsTheCellsLampsAndTheEffectLights) {
    DayNightLighting lighting;
    const Point up{0, 0, 1};
    EXPECT_EQ(lighting.localLightAt({2, 2, 0}, up, kIndexNone, false, false), (std::array<float, 3>{0, 0, 0}));

    Light warm = indexLamp(2, 2, 2, 5);
    warm.colour[0] = 255;
    warm.colour[1] = 0;
    warm.colour[2] = 0;
    Light groundOnly = indexLamp(2, 2, 2, 5);
    groundOnly.ground = true;
    Light sweeper = indexLamp(2, 2, 2, 5);
    sweeper.colour[0] = sweeper.colour[1] = 0;
    sweeper.colour[2] = 255;
    sweeper.cone = 0.01f;
    sweeper.sweep = 1;
    sweeper.direction = {0, 0, -1};
    lighting.lights = {warm, groundOnly, sweeper};
    lighting.indexInstances();

    const Point p{2.5f, 2, 0};
    const float i = lighting.lightReaching(warm, p, up, kIndexNone, true);
    ASSERT_GT(i, 0.0f);
    const auto plain = lighting.localLightAt(p, up, kIndexNone, false, false);
    EXPECT_NEAR(plain[0], 1 - std::exp(-i), 1e-6f);
    EXPECT_EQ(plain[1], 0.0f); // the ground-only light adds nothing
    EXPECT_EQ(plain[2], 0.0f); // the sweeping beam only when asked for
    EXPECT_GT(lighting.localLightAt(p, up, kIndexNone, false, true)[2], 0.0f);
    EXPECT_EQ(lighting.localLightAt(p, up, kIndexNone, true, true), (std::array<float, 3>{0, 0, 0}));

    // A flash is never indexed and still adds light, also where no lamp's cell is.
    Light flash = indexLamp(30, 30, 2, 3);
    flash.colour[0] = flash.colour[1] = flash.colour[2] = 255;
    lighting.effectLights.push_back(flash);
    const auto lit = lighting.localLightAt({30.5f, 30, 0}, up, kIndexNone, false, false);
    EXPECT_GT(lit[0], 0.0f);
    EXPECT_EQ(lit[0], lit[2]);
    EXPECT_EQ(lighting.localLightAt({30.5f, 30, 0}, up, kIndexNone, true, false), lit);
}

} // namespace kx1
