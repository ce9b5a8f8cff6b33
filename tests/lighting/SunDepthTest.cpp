// The sun depth map: terrain on flat and stepped maps, the triangle raster with its bounds, the shadow sample
// with its ignored id and static layer, and the coarse tests of actors.

#include "lighting/SunDepth.h"

#include "worldcore/WorldMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kx1 {

namespace {

using LightingAssets::Point;
using LightingAssets::SunDepth;

// A map of one height with the tiles of column `raisedX` lifted by `step` at every corner.
WorldMap steppedMap(int width, int height, int level, int raisedX = -1, int step = 0) {
    WorldMap map;
    EXPECT_TRUE(map.makeBlank(width, height, level));
    for (int y = 0; y < height && raisedX >= 0; ++y)
        for (int& c : map.tile(raisedX, y)->corner)
            c += step;
    if (raisedX >= 0) {
        map.tile(raisedX, 0)->height = map.tile(raisedX, 0)->corner[0];
        map.maxHeight = std::max(map.maxHeight, level + step);
        map.minHeight = std::min(map.minHeight, level + step);
    }
    return map;
}

// A 16 x 16 pixel map over 16 tiles with the sun straight above.
SunDepth overhead() {
    SunDepth depth;
    depth.reset(16, 0, 0, 16, 12, 0, 0);
    return depth;
}

size_t written(const SunDepth& depth) {
    size_t n = 0;
    for (float h : depth.heights)
        n += std::isfinite(h);
    return n;
}

TEST(SunDepth, AFlatMapIsOneFillAndACliffOneWall) {
    const WorldMap flat = steppedMap(4, 3, 2);
    int calls = 0;
    forEachTerrainTriangle(flat, [&](const Point(&)[4]) { ++calls; });
    EXPECT_EQ(calls, 0);
    SunDepth depth = overhead();
    depth.terrain(flat);
    for (float h : depth.heights)
        ASSERT_EQ(h, 2.0f);

    // Two tiles, the east one two steps higher: two tops and the wall between them.
    const WorldMap cliff = steppedMap(2, 1, 0, 1, 2);
    std::vector<std::vector<Point>> quads;
    forEachTerrainTriangle(cliff, [&](const Point(&q)[4]) { quads.push_back({q[0], q[1], q[2], q[3]}); });
    ASSERT_EQ(quads.size(), 3u);
    const std::vector<Point>& wall = quads[1];
    const float expected[4][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 2}, {1, 0, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wall[i].x, expected[i][0]) << i;
        EXPECT_EQ(wall[i].y, expected[i][1]) << i;
        EXPECT_EQ(wall[i].z, expected[i][2]) << i;
    }
    EXPECT_EQ(quads[2][0].z, 2.0f); // the raised top
    EXPECT_EQ(groundHeightAt(cliff, 1.5f, 0.5f), 2.0f);
    EXPECT_EQ(groundHeightAt(cliff, 2.5f, 0.5f), 0.0f); // off the map
}

TEST(SunDepth, TrianglesKeepTheHighestHeightInsideTheMap) {
    SunDepth depth = overhead();
    depth.currentId = 3;
    depth.addTriangle({2, 2, 1}, {10, 2, 1}, {2, 10, 1});
    const size_t first = written(depth);
    EXPECT_GT(first, 20u);
    EXPECT_EQ(depth.heights[3 * 16 + 3], 1.0f);
    EXPECT_EQ(depth.ids[3 * 16 + 3], 3u);
    EXPECT_FALSE(std::isfinite(depth.heights[12 * 16 + 12]));
    // A lower triangle over it changes nothing; a higher one takes over with its id.
    depth.currentId = 4;
    depth.addTriangle({2, 2, 0.5f}, {10, 2, 0.5f}, {2, 10, 0.5f});
    EXPECT_EQ(depth.ids[3 * 16 + 3], 3u);
    depth.addTriangle({2, 2, 2}, {6, 2, 2}, {2, 6, 2});
    EXPECT_EQ(depth.ids[3 * 16 + 3], 4u);

    // A degenerate triangle, one wholly off the map, and one with far-off or undefined corners write nothing
    // and take no time; a pixel-sized one writes its pixel only when the pixel's centre lies inside.
    SunDepth other = overhead();
    const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    other.addTriangle({1, 1, 5}, {5, 5, 5}, {9, 9, 5});
    other.addTriangle({-1000, -1000, 5}, {-996, -1000, 5}, {-1000, -996, 5});
    other.addTriangle({huge, huge, 5}, {-huge, huge, 5}, {huge, huge * 2, 5});
    other.addTriangle({nan, 1, 5}, {5, 1, 5}, {1, 5, 5});
    other.addTriangle({4.1f, 4.1f, 5}, {4.4f, 4.1f, 5}, {4.1f, 4.4f, 5});
    EXPECT_EQ(written(other), 0u);
    other.addTriangle({4.05f, 4.05f, 5}, {4.95f, 4.2f, 5}, {4.2f, 4.95f, 5});
    EXPECT_EQ(written(other), 1u);
    // Far corners that span the map fill it without stepping outside it.
    const float far = 1e6f;
    other.addTriangle({-far, -far, 6}, {far, -far, 6}, {0, far, 6});
    EXPECT_EQ(written(other), 256u);
    other.boxRect({-huge, -huge, 0}, {huge, huge, 1});
    ASSERT_EQ(other.dirtyRects.size(), 1u);
    EXPECT_EQ(other.dirtyRects[0].width, 16);
    EXPECT_EQ(other.dirtyRects[0].height, 16);
}

TEST(SunDepth, AQuadRecordIsItsTwoTrianglesWithTheCurrentOwner) {
    // A 2 x 2 roof at height 4 over ground at -1, as a record and as its two triangles.
    SunDepth record, triangles;
    for (SunDepth* d : {&record, &triangles}) {
        d->reset(64, -4, -4, 16, 12.0, 0.6f, 0.2f);
        std::fill(d->heights.begin(), d->heights.end(), -1.0f);
        d->currentId = 3;
    }
    const float roof[12] = {1, 1, 4, 3, 1, 4, 3, 3, 4, 1, 3, 4};
    record.addTriangleRecord(roof);
    triangles.addTriangle({1, 1, 4}, {3, 1, 4}, {3, 3, 4});
    triangles.addTriangle({1, 1, 4}, {3, 3, 4}, {1, 3, 4});
    EXPECT_EQ(record.heights, triangles.heights);
    EXPECT_EQ(record.ids, triangles.ids);
    size_t roofTexels = 0;
    for (size_t i = 0; i < record.heights.size(); ++i)
        if (record.heights[i] == 4.0f) {
            ++roofTexels;
            EXPECT_EQ(record.ids[i], 3u);
        }
    EXPECT_NEAR(double(roofTexels), 8.0 * 8.0, 16.0); // 2 x 2 units at 4 texels a unit
    // Both triangles are there: the corners on either side of the diagonal are covered.
    const auto at = [&](float x, float y) {
        const Point p{x, y, 4};
        return record.heights[size_t(int(record.pixelY(p))) * 64 + size_t(int(record.pixelX(p)))];
    };
    EXPECT_EQ(at(2.7f, 1.3f), 4.0f);
    EXPECT_EQ(at(1.3f, 2.7f), 4.0f);
}

TEST(SunDepth, TheIgnoredIdAndAnUnsavedLayerNeverShade) {
    SunDepth never;
    EXPECT_EQ(never.shadowAt({1, 1, 0}, {0, 0}, ~0u, false), 0.0f);

    SunDepth depth = overhead();
    depth.currentId = 5;
    depth.addTriangle({0, 0, 4}, {16, 0, 4}, {0, 16, 4});
    const Point ground{4, 4, 0};
    EXPECT_EQ(depth.shadowAt(ground, {0, 0}, ~0u, false), 1.0f);
    EXPECT_EQ(depth.shadowAt(ground, {0, 0}, 5, false), 0.0f);
    EXPECT_EQ(depth.shadowAt({4, 4, 5}, {0, 0}, ~0u, false), 0.0f); // above the roof
    // Half see-through by the caller's table; a softened sample still sees the same roof.
    const std::vector<float> opacity = {1, 1, 1, 1, 1, 0.5f};
    depth.opacity = &opacity;
    EXPECT_FLOAT_EQ(depth.shadowAt(ground, {0, 0}, ~0u, false), 0.5f);
    depth.opacity = nullptr;
    depth.softness = 1;
    EXPECT_FLOAT_EQ(depth.shadowAt(ground, {0, 0}, ~0u, false), 1.0f);
    // The static layer has not been saved yet: it holds nothing.
    EXPECT_EQ(depth.shadowAt(ground, {0, 0}, ~0u, true), 0.0f);
    depth.staticHeights = depth.heights;
    depth.staticIds = depth.ids;
    EXPECT_FLOAT_EQ(depth.shadowAt(ground, {0, 0}, ~0u, true), 1.0f);
}

TEST(SunDepth, ActorsDirtyTheirFootprintAndAreUndone) {
    SunDepth depth;
    depth.reset(64, 0, 0, 16, 12, 0, 0);
    depth.terrain(steppedMap(16, 16, 0));
    depth.staticHeights = depth.heights;
    depth.staticIds = depth.ids;
    depth.restoreTerrain();
    EXPECT_FALSE(depth.coarseOccluded({4, 4, 0}));

    depth.boxRect({4, 4, 0}, {5, 5, 2});
    depth.currentId = 9;
    depth.addTriangle({4, 4, 2}, {5, 4, 2}, {4, 5, 2});
    EXPECT_TRUE(depth.coarseOccluded({4.2f, 4.2f, 0}));
    EXPECT_FALSE(depth.coarseOccluded({4.2f, 4.2f, 2.5f})); // above the actor's top
    EXPECT_FALSE(depth.coarseOccluded({12, 12, 0}));        // no actor there
    EXPECT_FALSE(depth.coarseOccluded({-3, 4, 0}));         // outside the coarse grid
    EXPECT_GT(depth.shadowAt({4.2f, 4.2f, 0}, {0, 0}, ~0u, false), 0.5f);

    SunCellIndex index;
    const std::vector<Point> points = {{4.2f, 4.2f, 0}, {12, 12, 0}, {4.2f, 4.2f, 3}};
    const auto pointOf = [&](uint32_t i) { return points[i]; };
    index.rebuild(depth, 1, points.size(), pointOf);
    std::vector<uint8_t> flags(points.size(), 0);
    index.collect(depth, pointOf, flags);
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 0}));

    depth.restoreTerrain();
    EXPECT_EQ(depth.heights, depth.staticHeights);
    EXPECT_TRUE(depth.dirtyRects.empty());
    EXPECT_FALSE(depth.coarseOccluded({4.2f, 4.2f, 0}));
}

} // namespace

} // namespace kx1
