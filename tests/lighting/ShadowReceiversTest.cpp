// Shadow receivers: the ground and wall quads of a small map with a raised tile, their shared points, what the
// terrain hides and the trimmed quads at the visibility line; then the set following the view: the flat grid,
// scrolling inside the set, a change of the projection, background builds that no longer fit, a map replaced
// while a build runs, and the sun values carried over a rebuild.

#include "lighting/DayNightLighting.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

namespace kx1 {

namespace {

using Point = LightingAssets::Point;
using Receiver = DayNightLighting::Receiver;
using ReceiverPoint = DayNightLighting::ReceiverPoint;
using GroundView = DayNightLighting::GroundView;

// A 4 x 3 map at height 0 whose tile (1, 1) stands 2 high on all four corners.
WorldMap raisedTileMap() {
    WorldMap map;
    map.makeBlank(4, 3, 0);
    map.rows[1][1].corner = {2, 2, 2, 2};
    map.rows[1][1].height = 2;
    map.touch();
    return map;
}

bool onQuarterGrid(const Point& p) {
    return std::fabs(p.x * 4 - std::round(p.x * 4)) < 1e-5f && std::fabs(p.y * 4 - std::round(p.y * 4)) < 1e-5f;
}

struct Built {
    std::vector<Receiver> receivers;
    std::vector<ReceiverPoint> points;
};

Built build(const WorldMap& map, const GroundView& view) {
    Built b;
    DayNightLighting::buildGround(map, view, {}, 0, 0, 0, 0, 0, map.width, map.height, b.receivers, b.points);
    return b;
}

TEST(ShadowReceivers, GroundAndWallQuadsShareTheirPoints) {
    const WorldMap map = raisedTileMap();
    WorldRenderer view;
    view.mapWidth = 4;
    view.mapHeight = 3;
    view.rotation = 3; // the raised tile's walls towards +x and +y face the viewer
    const Built b = build(map, GroundView::of(view));
    size_t walls = 0;
    for (const Receiver& r : b.receivers)
        walls += r.normal.z == 0 ? 1 : 0;
    EXPECT_EQ(walls, 2u * 16);

    std::map<std::tuple<float, float, float>, Point> normalAt;
    for (const ReceiverPoint& p : b.points)
        normalAt[{p.position.x, p.position.y, p.position.z}] = p.normal;
    // The raised tile's ground comes before its wall, and the wall before the ground of tile (2, 1): a shared
    // point keeps the normal of the quad that made it.
    const Point top = normalAt.at({2.0f, 1.5f, 2.0f}), foot = normalAt.at({2.0f, 1.5f, 0.0f});
    EXPECT_EQ(std::make_tuple(top.x, top.y, top.z), std::make_tuple(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(std::make_tuple(foot.x, foot.y, foot.z), std::make_tuple(1.0f, 0.0f, 0.0f));
    bool groundUsesWallFoot = false;
    for (const Receiver& r : b.receivers)
        for (int k = 0; k < 4; ++k) {
            const ReceiverPoint& p = b.points[r.point[k]];
            EXPECT_EQ(std::make_tuple(p.position.x, p.position.y, p.position.z),
                      std::make_tuple(r.corner[k].x, r.corner[k].y, r.corner[k].z));
            groundUsesWallFoot = groundUsesWallFoot || (r.normal.z == 1 && p.normal.x == 1);
        }
    EXPECT_TRUE(groundUsesWallFoot);
}

TEST(ShadowReceivers, WallsFaceTheViewerOfEachRotationAndScreenOffsetsFollowTheView) {
    const WorldMap map = raisedTileMap();
    // Per rotation, the normals of the two walls kept.
    const std::array<std::array<Point, 2>, 4> expected{
        {{{{-1, 0, 0}, {0, 1, 0}}}, {{{-1, 0, 0}, {0, -1, 0}}}, {{{1, 0, 0}, {0, -1, 0}}}, {{{1, 0, 0}, {0, 1, 0}}}}};
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE(rotation);
        WorldRenderer view;
        view.mapWidth = 4;
        view.mapHeight = 3;
        view.rotation = rotation;
        const Built b = build(map, GroundView::of(view));
        std::map<std::tuple<float, float, float>, int> walls;
        for (const Receiver& r : b.receivers)
            if (r.normal.z == 0)
                ++walls[{r.normal.x, r.normal.y, r.normal.z}];
        ASSERT_EQ(walls.size(), 2u);
        for (const Point& n : expected[static_cast<size_t>(rotation)])
            EXPECT_EQ((walls[{n.x, n.y, n.z}]), 16);

        // The offsets are those of the renderer's own projection.
        const GroundView g = GroundView::of(view);
        std::vector<Receiver> receivers;
        std::vector<ReceiverPoint> points;
        DayNightLighting::buildGround(map, g, {}, 0, 0, 0, 0, 0, 4, 3, receivers, points);
        const auto o = view.worldToScreen(0, 0, 0);
        for (const Receiver& r : receivers)
            for (int k = 0; k < 4; ++k) {
                const auto s = view.worldToScreen(r.corner[k].x, r.corner[k].y, r.corner[k].z);
                ASSERT_NEAR(r.screen[k][0], s.x - o.x, 1e-3f);
                ASSERT_NEAR(r.screen[k][1], s.y - o.y, 1e-3f);
            }
    }
}

TEST(ShadowReceivers, TerrainHidesOrTrimsTheQuadsBehindARaisedTile) {
    const WorldMap map = raisedTileMap();
    WorldRenderer view;
    view.mapWidth = 4;
    view.mapHeight = 3;
    const GroundView g = GroundView::of(view);
    ASSERT_EQ(g.heightRatio, 0.5f);
    const Built b = build(map, g);

    size_t trimmed = 0;
    bool trimmedSeen = false;
    for (const Receiver& r : b.receivers) {
        bool grid = true;
        for (const Point& c : r.corner) {
            // No corner of any receiver is hidden; the trimmed ones end at the visibility line.
            EXPECT_GE(viewClearance(map, 0, g.heightRatio, c), 0) << c.x << " " << c.y << " " << c.z;
            grid = grid && onQuarterGrid(c);
        }
        if (!grid) {
            ++trimmed;
            trimmedSeen = true;
        } else {
            EXPECT_FALSE(trimmedSeen) << "a kept receiver after the trimmed ones";
        }
    }
    EXPECT_GT(trimmed, 0u);
    // Quads hidden at all four corners are gone.
    EXPECT_LT(b.receivers.size() - trimmed, 12u * 16 + 2 * 16);
}

TEST(ShadowReceivers, TheGroundGridShortcutNeverShowsAPointTheViewRayHides) {
    WorldMap map;
    map.makeBlank(24, 24, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            for (int k = 0; k < 4; ++k) {
                const int cx = x + (k == 1 || k == 2), cy = y + (k >= 2);
                map.rows[size_t(y)][size_t(x)].corner[size_t(k)] = (cx * 7 + cy * 13) % 5 + (cx % 6 == 0 ? 4 : 0);
            }
    for (auto& row : map.rows)
        for (auto& t : row)
            t.height = t.corner[0];
    map.touch();
    WorldRenderer view;
    view.mapWidth = view.mapHeight = 24;
    DayNightLighting lighting;
    lighting.updateGroundHeights(map, view);
    const GroundView g = GroundView::of(view);
    std::vector<Receiver> receivers;
    std::vector<ReceiverPoint> points;
    DayNightLighting::buildGround(map, g, lighting.viewGround, lighting.viewGroundWidth, lighting.viewGroundHeight,
                                  lighting.viewGroundFloor, 0, 0, 24, 24, receivers, points);
    ASSERT_FALSE(receivers.empty());
    for (const Receiver& r : receivers)
        for (const Point& c : r.corner)
            ASSERT_GE(viewClearance(map, 0, g.heightRatio, c), 0) << c.x << " " << c.y << " " << c.z;

    // The copy of the corner heights a background build reads gives the same set as the live map.
    const auto copy = DayNightLighting::TerrainCopy::of(map, 4, 4, 20, 20, 24);
    std::vector<Receiver> fromCopy, fromMap;
    std::vector<ReceiverPoint> copyPoints, mapPoints;
    DayNightLighting::buildGround(copy, g, lighting.viewGround, 24, 24, lighting.viewGroundFloor, 4, 4, 20, 20,
                                  fromCopy, copyPoints);
    DayNightLighting::buildGround(map, g, lighting.viewGround, 24, 24, lighting.viewGroundFloor, 4, 4, 20, 20, fromMap,
                                  mapPoints);
    ASSERT_EQ(fromCopy.size(), fromMap.size());
    ASSERT_EQ(copyPoints.size(), mapPoints.size());
    for (size_t i = 0; i < mapPoints.size(); ++i)
        ASSERT_EQ(std::make_tuple(copyPoints[i].position.x, copyPoints[i].position.y, copyPoints[i].position.z),
                  std::make_tuple(mapPoints[i].position.x, mapPoints[i].position.y, mapPoints[i].position.z));
}

class ReceiverSet : public ::testing::Test {
protected:
    void SetUp() override {
        lighting.viewWidth = 1280;
        lighting.viewHeight = 720;
        map.makeBlank(160, 160, 0);
        view.mapWidth = view.mapHeight = 160;
        look(80, 80);
    }
    void TearDown() override { lighting.finishReceiverJobs(); }
    void look(float x, float y) { view.centerOn(x, y, 0); }
    void hills() {
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int cx = x + (k == 1 || k == 2), cy = y + (k >= 2);
                    map.rows[size_t(y)][size_t(x)].corner[size_t(k)] = (cx / 5 + cy / 7) % 3;
                }
        for (auto& row : map.rows)
            for (auto& t : row)
                t.height = t.corner[0];
        map.touch();
    }
    void waitForJob() {
        if (lighting.receiverJob.valid()) {
            ASSERT_EQ(lighting.receiverJob.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        }
    }

    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;
};

TEST_F(ReceiverSet, AFlatMapGetsTheQuarterTileGridAndNeverABackgroundBuild) {
    lighting.prepareReceivers(map, view);
    const int* r = lighting.builtRect;
    const size_t nx = 4 * size_t(r[2] - r[0]), ny = 4 * size_t(r[3] - r[1]);
    ASSERT_GT(nx, 0u);
    EXPECT_EQ(lighting.receivers.size(), nx * ny);
    EXPECT_EQ(lighting.receiverPoints.size(), (nx + 1) * (ny + 1));
    for (const ReceiverPoint& p : lighting.receiverPoints)
        ASSERT_EQ(std::make_tuple(p.normal.x, p.normal.y, p.normal.z), std::make_tuple(0.0f, 0.0f, 1.0f));
    // Walking towards the edge rebuilds on the frame when needed, never in the background.
    for (int step = 0; step < 40; ++step) {
        look(80.0f + step, 80.0f);
        lighting.prepareReceivers(map, view);
        ASSERT_FALSE(lighting.receiverJob.valid());
    }
}

TEST_F(ReceiverSet, ScrollingInsideTheSetKeepsItAndAChangedProjectionRebuildsIt) {
    hills();
    lighting.prepareReceivers(map, view);
    const uint64_t generation = lighting.receiverGeneration;
    look(81, 80);
    lighting.prepareReceivers(map, view);
    EXPECT_EQ(lighting.receiverGeneration, generation);

    // The heights switched off move every receiver on the screen: the set is rebuilt at once.
    view.heightsOn = false;
    lighting.prepareReceivers(map, view);
    EXPECT_GT(lighting.receiverGeneration, generation);
    EXPECT_EQ(lighting.builtView, GroundView::of(view));
    for (const Receiver& r : lighting.receivers)
        ASSERT_EQ(r.screen[0][1], 16 * r.corner[0].y - 16 * r.corner[0].x);
}

TEST_F(ReceiverSet, ABuildFinishedAfterAnEditIsDroppedAndTheSetRebuilt) {
    hills();
    lighting.prepareReceivers(map, view);
    // Near the set's edge a background build starts.
    for (int step = 1; step < 12 && !lighting.receiverJob.valid(); ++step) {
        look(80.0f + step, 80.0f);
        lighting.prepareReceivers(map, view);
    }
    ASSERT_TRUE(lighting.receiverJob.valid());
    waitForJob();
    map.rows[80][80].corner = {3, 3, 3, 3};
    map.touch();
    const uint64_t builds = lighting.receiverBuilds;
    lighting.prepareReceivers(map, view);
    EXPECT_FALSE(lighting.receiverJob.valid());
    EXPECT_EQ(lighting.receiverBuilds, builds + 1);
    EXPECT_EQ(lighting.builtMapVersion, map.revision);
}

TEST_F(ReceiverSet, AMapReplacedWhileABuildRunsIsClean) {
    hills();
    lighting.prepareReceivers(map, view);
    for (int step = 1; step < 12 && !lighting.receiverJob.valid(); ++step) {
        look(80.0f + step, 80.0f);
        lighting.prepareReceivers(map, view);
    }
    ASSERT_TRUE(lighting.receiverJob.valid());
    // The world drops the build and the set, then frees the old tiles; the build reads only its own copy.
    const uint32_t revision = map.revision;
    lighting.forgetReceivers();
    map = WorldMap();
    map.makeBlank(40, 40, 0);
    map.revision = revision;
    view.mapWidth = view.mapHeight = 40;
    look(20, 20);
    lighting.prepareReceivers(map, view);
    EXPECT_FALSE(lighting.receivers.empty());
    for (const ReceiverPoint& p : lighting.receiverPoints)
        ASSERT_LE(p.position.x, 40.0f);
    lighting.finishReceiverJobs();
}

TEST_F(ReceiverSet, ARebuildCarriesTheSunValuesOfPointsThatStay) {
    hills();
    LightingAssets::SunDepth& depth = lighting.sunSlots[0];
    depth.reset(256, 0, 0, 160, 12, 0.1f, 0.1f);
    depth.terrain(map);
    depth.saveTerrain();
    lighting.prepareReceivers(map, view);
    for (ReceiverPoint& p : lighting.receiverPoints)
        p.sun0 = 0.75f;
    lighting.receiverSunGeneration[0] = depth.generation;
    const int oldRect[4] = {lighting.builtRect[0], lighting.builtRect[1], lighting.builtRect[2], lighting.builtRect[3]};

    look(110, 80); // beyond the set: rebuilt on the frame
    lighting.prepareReceivers(map, view);
    ASSERT_NE(lighting.builtRect[0], oldRect[0]);
    EXPECT_EQ(lighting.receiverSunGeneration[0], depth.generation);
    EXPECT_EQ(lighting.receiverSunGeneration[1], 0u);
    size_t kept = 0, sampled = 0;
    for (const ReceiverPoint& p : lighting.receiverPoints) {
        const bool old =
            p.position.x > static_cast<float>(oldRect[0]) + 1 && p.position.x < static_cast<float>(oldRect[2]) - 1 &&
            p.position.y > static_cast<float>(oldRect[1]) + 1 && p.position.y < static_cast<float>(oldRect[3]) - 1;
        if (old && p.sun0 == 0.75f)
            ++kept;
        if (!old && p.position.x > static_cast<float>(oldRect[2]) + 1)
            sampled += p.sun0 != 0.75f ? 1 : 0;
    }
    EXPECT_GT(kept, 0u);
    EXPECT_GT(sampled, 0u);
    EXPECT_FALSE(lighting.missedPoints.empty());
}

} // namespace

} // namespace kx1
