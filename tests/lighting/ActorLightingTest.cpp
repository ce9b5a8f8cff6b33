// The lighting's actors without a World: frame numbers, the line-of-sight clearance and the per-view ground
// grid, the silhouette atlas, and the face selection, projection and depth order.

#include "../assets/AnimationFixtures.h"
#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

using Point = LightingAssets::Point;

TEST(ActorFrames, QuantisedToTwelveAndWrappedFromAnyFrame) {
    struct Case {
        int frame, frames, wrapped, quantised;
    };
    for (const Case& c : {Case{5, 24, 5, 4}, Case{23, 24, 23, 22}, Case{5, 12, 5, 5}, Case{11, 12, 11, 11},
                          Case{-7, 24, 0, 0}, Case{30, 24, 6, 6}, Case{3, 0, 0, 0}, Case{12, 13, 12, 11}}) {
        EXPECT_EQ(wrapActorFrame(c.frame, c.frames), c.wrapped) << c.frame << " of " << c.frames;
        EXPECT_EQ(quantiseActorFrame(c.frame, c.frames), c.quantised) << c.frame << " of " << c.frames;
    }
}

TEST(ActorFrames, LongClocksAndBadTimesDoNotOverflow) {
    // The piles' clock after a month of play with a frame duration of 1 ms: far past the range of an int.
    EXPECT_EQ(actorFrameFromTime(3.0e6, 1), int64_t{3000000000});
    EXPECT_EQ(wrapActorFrame(actorFrameFromTime(3.0e6, 1), 7), static_cast<int>(3000000000ll % 7));
    EXPECT_EQ(actorFrameFromTime(0.25, 100), 2);
    EXPECT_EQ(actorFrameFromTime(-0.25, 100), -3);
    EXPECT_EQ(actorFrameFromTime(std::nan(""), 100), 0);
    EXPECT_EQ(actorFrameFromTime(1.0, 0), 0); // a zero duration gives no frame, not undefined behaviour
    EXPECT_GT(actorFrameFromTime(1e300, 1), int64_t{1} << 60);
}

TEST(FaceOrder, RadixSortKeepsEqualDepthsInIndexOrder) {
    const std::vector<float> depths = {0.5f, -0.0f, 0.0f, -1.0f, 3e8f, -3e8f, 0.5f};
    std::vector<uint64_t> keys, scratch;
    for (size_t i = 0; i < depths.size(); ++i)
        keys.push_back(faceDepthKey(depths[i], static_cast<uint32_t>(i)));
    sortFaceKeys(keys, scratch);
    std::vector<uint32_t> order;
    for (uint64_t k : keys)
        order.push_back(static_cast<uint32_t>(k));
    EXPECT_EQ(order, (std::vector<uint32_t>{5, 3, 1, 2, 0, 6, 4}));
    EXPECT_EQ(faceDepthKey(-0.0f, 0), faceDepthKey(0.0f, 0));
}

// A 16 x 16 flat map at height 0 with a ridge of height 4 over columns 6 and 7.
struct Clearance : ::testing::Test {
    WorldMap map;
    void SetUp() override {
        ASSERT_TRUE(map.makeBlank(16, 16, 0));
        for (int y = 0; y < 16; ++y)
            for (int x : {6, 7}) {
                WorldMap::Tile* t = map.tile(x, y);
                t->corner = {4, 4, 4, 4};
                t->height = 4;
            }
        map.maxHeight = 4;
    }
};

TEST_F(Clearance, MarchesTheLineOfSightOverTheTerrain) {
    // At or above the top no march is needed.
    EXPECT_FLOAT_EQ(viewClearance(map, 0, 0.5f, {3, 3, 4}), 0.02f);
    EXPECT_FLOAT_EQ(viewClearance(map, 0, 0.5f, {3, 3, 6}), 2.02f);
    // Behind the ridge as seen from rotation 0 (the viewer towards -x, +y) the point is hidden; seen from
    // rotation 2 (towards +x, -y) the ground is flat and the first sample's margin counts.
    EXPECT_LT(viewClearance(map, 0, 0.5f, {8.2f, 8.5f, 0}), 0);
    EXPECT_FLOAT_EQ(viewClearance(map, 2, 0.5f, {8.2f, 8.5f, 0}), 0.02f);
    // Every sample off the map.
    EXPECT_FLOAT_EQ(viewClearance(map, 0, 0.5f, {-20, 8, 0}), 1e20f);
}

TEST_F(Clearance, TakesTwentyFiveSamplesUpToTheTop) {
    // From x = -2.05 towards +x only the 25th sample (t = 4.16, x = 0.03) reaches the map.
    EXPECT_FLOAT_EQ(viewClearance(map, 2, 0.5f, {-2.05f, 8.5f, 0}), 4.16f + 0.01f);
    EXPECT_FLOAT_EQ(viewClearance(map, 2, 0.5f, {-2.2f, 8.5f, 0}), 1e20f);
}

TEST_F(Clearance, ActorClearanceUsesTheStoredMapAndTheViewScale) {
    DayNightLighting lighting;
    WorldRenderer view;
    EXPECT_EQ(actorViewClearance(lighting, {8.2f, 8.5f, 0}, view), 1);
    lighting.map = &map;
    EXPECT_FLOAT_EQ(actorViewClearance(lighting, {8.2f, 8.5f, 0}, view), viewClearance(map, 0, 0.5f, {8.2f, 8.5f, 0}));
}

struct GroundGrid : ::testing::Test {
    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;
    void SetUp() override { ASSERT_TRUE(map.makeBlank(16, 12, 2)); }
};

TEST_F(GroundGrid, AUnitOnADeckStandsItsDeckAboveTheGround) {
    EXPECT_EQ(lighting.heightAboveGround({4.5f, 4.5f, 2}), -1); // before the first build
    lighting.updateGroundHeights(map, view);
    EXPECT_NEAR(lighting.heightAboveGround({4.5f, 4.5f, 2}), 0.02f, 1e-5f);
    // A keeper on a deck 1.5 units above the ground.
    EXPECT_NEAR(lighting.heightAboveGround({4.5f, 4.5f, 3.5f}), 1.52f, 1e-5f);
    struct Case {
        Point p;
        float expected;
    };
    for (const Case& c :
         {Case{{15.99f, 11.99f, 2}, 0.02f}, Case{{16.0f, 4.5f, 2}, -1}, Case{{4.5f, 12.0f, 2}, -1},
          Case{{-0.01f, 4.5f, 2}, -1}, Case{{4.5f, 4.5f, 1.5f}, -1}, Case{{std::nanf(""), 4.5f, 2}, -1}})
        EXPECT_NEAR(lighting.heightAboveGround(c.p), c.expected, 1e-5f) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST_F(GroundGrid, HillsTowardsTheViewerRaiseTheViewedGround) {
    // A hill of height 6 at tile (3, 6), seen from rotation 0 (the viewer towards -x, +y): the tile behind it
    // at (4, 5) sees the hill's top less the distance along the line.
    WorldMap::Tile* hill = map.tile(3, 6);
    hill->corner = {6, 6, 6, 6};
    map.maxHeight = 6;
    lighting.updateGroundHeights(map, view);
    const float behind = lighting.viewGround[5 * 16 + 4];
    EXPECT_GT(behind, 2.0f);
    EXPECT_LT(lighting.heightAboveGround({4.5f, 5.5f, 2}), 0);
    view.rotation = 2;
    lighting.updateGroundHeights(map, view);
    EXPECT_GT(lighting.heightAboveGround({4.5f, 5.5f, 2}), 0);
}

TEST_F(GroundGrid, TheViewsReachEndsTheMarchWithTheSameAnswer) {
    // Rolling hills up to 9 high and a spike: a point's clearance with the reach grid equals the full march
    // from every rotation, on the ground, below it, above it and beside the map's edges.
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            WorldMap::Tile* t = map.tile(x, y);
            for (int32_t& c : t->corner)
                c = static_cast<int32_t>(next() % 10);
            t->height = t->corner[0];
        }
    map.tile(9, 3)->corner = {40, 40, 40, 40};
    map.maxHeight = 40;
    map.touch();
    lighting.map = &map;
    for (int rotation = 0; rotation < 4; ++rotation) {
        view.rotation = rotation;
        lighting.updateGroundHeights(map, view);
        ASSERT_FALSE(lighting.viewReach.empty());
        ASSERT_EQ(lighting.viewReach.size() % size_t{16 * 12}, 0u);
        int compared = 0;
        for (float y = -0.5f; y < 12.5f; y += 0.37f)
            for (float x = -0.5f; x < 16.5f; x += 0.41f)
                for (float z : {-1.0f, 0.0f, 2.5f, 4.0f, 8.0f}) {
                    const Point p{x, y, z};
                    ASSERT_EQ(actorViewClearance(lighting, p, view), viewClearance(map, rotation, 0.5f, p))
                        << x << ", " << y << ", " << z << " from rotation " << rotation;
                    ++compared;
                }
        EXPECT_GT(compared, 5000);
    }
    // A map that changed since the grid was made is marched in full.
    map.tile(2, 2)->corner = {30, 30, 30, 30};
    map.touch();
    EXPECT_EQ(actorViewClearance(lighting, {3.5f, 1.5f, 0}, view), viewClearance(map, 3, 0.5f, {3.5f, 1.5f, 0}));
}

TEST_F(GroundGrid, RebuiltOnlyWhenTheMapOrTheViewChanges) {
    lighting.updateGroundHeights(map, view);
    lighting.viewGround[0] = 99;
    lighting.updateGroundHeights(map, view);
    EXPECT_EQ(lighting.viewGround[0], 99);
    map.touch();
    lighting.updateGroundHeights(map, view);
    EXPECT_NE(lighting.viewGround[0], 99);
    lighting.viewGround[0] = 99;
    view.rotation = 1;
    lighting.updateGroundHeights(map, view);
    EXPECT_NE(lighting.viewGround[0], 99);
    lighting.viewGround[0] = 99;
    view.zoom = 2; // the zoom leaves the height scale alone
    lighting.updateGroundHeights(map, view);
    EXPECT_EQ(lighting.viewGround[0], 99);
    view.heightStep = 8;
    lighting.updateGroundHeights(map, view);
    EXPECT_NE(lighting.viewGround[0], 99);
}

// One-direction art of opaque frames of the given widths, 20 pixels high, anchored at the foot.
std::unique_ptr<Animation> frames(const std::vector<int>& widths) {
    auto a = std::make_unique<Animation>();
    a->folder = "animals/test/m/stand";
    for (int w : widths)
        a->sources["NE"].push_back(animtest::surfaceOf(w, 20, std::vector<uint32_t>(size_t(w) * 20, 0xFF406080u)));
    a->origins["NE"] = {0, 19};
    a->maxFrames = static_cast<int>(widths.size());
    return a;
}

struct Masks : ::testing::Test {
    animtest::Canvas canvas{64, 64};
    DayNightLighting lighting;
    WorldRenderer view;
    void SetUp() override {
        lighting.renderer = canvas.renderer;
        lighting.viewWidth = 4096;
        lighting.viewHeight = 2048;
    }
    DayNightLighting::Instance at(Animation* art, int frame) {
        DayNightLighting::Instance i;
        i.art = art;
        i.frame = frame;
        i.actorView = 0;
        i.x = 10;
        i.y = 10;
        return i;
    }
};

TEST(MaskAtlas, SideFollowsTheRenderersLargestTexture) {
    EXPECT_EQ(maskAtlasSide(true, 8192), 4096);
    EXPECT_EQ(maskAtlasSide(true, 4096), 4096);
    EXPECT_EQ(maskAtlasSide(true, 2048), 2048);
    EXPECT_EQ(maskAtlasSide(true, 0), 2048);
    EXPECT_EQ(maskAtlasSide(false, 16384), 2048);
    DayNightLighting none;
    EXPECT_EQ(none.atlasPage(), nullptr);
    EXPECT_EQ(none.maskAtlasSize, 2048);
}

TEST_F(Masks, AnInstanceWithoutArtGetsTheWhiteTexel) {
    const DayNightLighting::MaskRef ref = lighting.actorMask(DayNightLighting::Instance{}, view);
    ASSERT_NE(ref.texture, nullptr);
    EXPECT_EQ(ref.texture, lighting.maskPages.at(0).texture);
    EXPECT_FALSE(ref.hasArt);
    EXPECT_FLOAT_EQ(ref.u, 0.5f / lighting.maskAtlasSize);
    EXPECT_FLOAT_EQ(ref.v, 0.5f / lighting.maskAtlasSize);
}

TEST_F(Masks, AFrameIsPlacedOnceAndWrappedFramesUseTheirOwnImage) {
    auto art = frames({10, 30});
    const DayNightLighting::MaskRef first = lighting.actorMask(at(art.get(), 0), view);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_TRUE(first.hasArt);
    EXPECT_FLOAT_EQ(first.width, 10);
    // Cursor 4 plus the border of 2, nudged off the texel corner by 1/256.
    EXPECT_FLOAT_EQ(first.u * lighting.maskAtlasSize, 6 + 1.0f / 256);
    const int cursor = lighting.maskPages[0].cursorX;
    EXPECT_EQ(cursor, 4 + 14);
    lighting.actorMask(at(art.get(), 0), view);
    EXPECT_EQ(lighting.masks.size(), 1u);
    EXPECT_EQ(lighting.maskPages[0].cursorX, cursor);
    // Frames outside the animation read the wrapped frame's image: -3 is frame 0, 3 is frame 1.
    EXPECT_FLOAT_EQ(lighting.actorMask(at(art.get(), -3), view).width, 10);
    EXPECT_FLOAT_EQ(lighting.actorMask(at(art.get(), 3), view).width, 30);
    EXPECT_EQ(lighting.masks.size(), 2u);
}

TEST_F(Masks, AFrameTooWideForAPageIsNeverPlacedAndTheWidestFillsAShelf) {
    auto wide = frames({2041, 2040, 8});
    EXPECT_EQ(lighting.actorMask(at(wide.get(), 0), view).texture, nullptr);
    EXPECT_TRUE(lighting.masks.empty());
    ASSERT_NE(lighting.actorMask(at(wide.get(), 1), view).texture, nullptr);
    EXPECT_EQ(lighting.maskPages[0].cursorX, 2048);
    const DayNightLighting::MaskRef next = lighting.actorMask(at(wide.get(), 2), view);
    ASSERT_NE(next.texture, nullptr);
    EXPECT_FLOAT_EQ(next.v * lighting.maskAtlasSize, 4 + 24 + 2 + 1.0f / 256); // on the next shelf
}

TEST_F(Masks, AFrameOffTheViewGetsNoMask) {
    auto art = frames({10});
    lighting.viewWidth = 100;
    lighting.viewHeight = 100;
    DayNightLighting::Instance far = at(art.get(), 0);
    far.x = 200;
    EXPECT_EQ(lighting.actorMask(far, view).texture, nullptr);
    EXPECT_TRUE(lighting.masks.empty());
}

// A cube model of the given number of quads.
LightingAssets::Model quads(size_t n) {
    LightingAssets::Model m;
    for (size_t i = 0; i < n; ++i)
        m.addQuad({0, 0, 0.1f}, {0.1f, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, {0, 0.1f, 0.1f}, {0, 0, 1});
    return m;
}

struct FaceProjection : ::testing::Test {
    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;
    GraphicsQuality::Settings saved = GraphicsQuality::settings();
    std::vector<std::unique_ptr<LightingAssets::Model>> models;
    void SetUp() override { ASSERT_TRUE(map.makeBlank(16, 16, 0)); }
    void TearDown() override { GraphicsQuality::settings() = saved; }
    void add(size_t n, uint64_t owner = uint64_t{1} << 54) {
        models.push_back(std::make_unique<LightingAssets::Model>(quads(n)));
        DayNightLighting::Instance i;
        i.model = models.back().get();
        i.x = 4;
        i.y = 4;
        i.ownerId = owner;
        lighting.actorInstances.push_back(i);
    }
};

TEST_F(FaceProjection, GreedySelectionStopsAtSixteenThousandFaces) {
    GraphicsQuality::settings().creatureshadows = 2;
    struct Case {
        std::vector<size_t> sizes;
        size_t faces;
    };
    for (const Case& c :
         {Case{{16001, 5}, 5}, Case{{16000, 0, 1}, 16000}, Case{{10, 15995, 15990}, 16000}, Case{{}, 0}}) {
        lighting.actorInstances.clear();
        for (size_t n : c.sizes)
            add(n);
        lighting.projectActorFaces(map, view);
        EXPECT_EQ(lighting.actorFaces.size(), c.faces);
        EXPECT_EQ(lighting.statistics.actorFaceCount, c.faces);
    }
}

TEST_F(FaceProjection, WithCreatureShadowsAtOneOnlyGatesAreProjected) {
    GraphicsQuality::settings().creatureshadows = 1;
    const uint64_t gate = (uint64_t{1} << 56) + (uint64_t{1} << 48);
    for (int i = 0; i < 10; ++i)
        add(6, (uint64_t{1} << 54) + uint64_t(i) * 8);
    for (int i = 0; i < 3; ++i)
        add(4, gate + uint64_t(i));
    lighting.projectActorFaces(map, view);
    ASSERT_EQ(lighting.actorFaces.size(), 12u);
    for (const DayNightLighting::Face& f : lighting.actorFaces)
        EXPECT_GE(f.instance, 10u);
    EXPECT_EQ(lighting.statistics.actors, 13u);
}

TEST_F(FaceProjection, FacesAreTurnedWithTheirInstanceAndOrderedByDepth) {
    GraphicsQuality::settings().creatureshadows = 2;
    lighting.instances.resize(3); // object instances count before the actors
    models.push_back(std::make_unique<LightingAssets::Model>());
    // A side facing +x, one facing +y, and a top, on an actor turned a quarter.
    models.back()->addQuad({0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {0.5f, -0.5f, 1}, {1, 0, 0});
    models.back()->addQuad({-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}, {0, 1, 0});
    models.back()->addQuad({-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}, {0, 0, 1});
    for (uint64_t owner : {uint64_t{1} << 54, (uint64_t{1} << 54) + 8}) {
        DayNightLighting::Instance i;
        i.model = models.back().get();
        i.x = owner & 8 ? 9.5f : 5.5f;
        i.y = 5.5f;
        i.cosA = 0;
        i.sinA = 1;
        i.ownerId = owner;
        lighting.actorInstances.push_back(i);
    }
    lighting.submergedActors.insert((uint64_t{1} << 54) + 8);
    lighting.projectActorFaces(map, view);
    ASSERT_EQ(lighting.actorFaces.size(), 6u);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_LE(lighting.actorFaces[i - 1].depth, lighting.actorFaces[i].depth);
    const auto origin = view.worldToScreen(0, 0, 0);
    for (const DayNightLighting::Face& f : lighting.actorFaces) {
        const bool swimmer = f.instance == 4;
        ASSERT_TRUE(f.instance == 3 || swimmer);
        const auto s = view.worldToScreen(f.world[0].x, f.world[0].y, f.world[0].z);
        EXPECT_FLOAT_EQ(f.screen[0][0], s.x - origin.x);
        EXPECT_GE(f.box[2], 0);
        // The +x side turned a quarter faces +y; the submerged actor's shading normal points up.
        if (f.faceNormal.z == 0 && std::fabs(f.faceNormal.y - 1) < 1e-5f) {
            EXPECT_NEAR(f.modelHeight[2], 1, 1e-6f);
        }
        if (swimmer) {
            EXPECT_EQ(f.normal.z, 1);
        }
        // On flat open ground every corner stands its own height clear of it.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(f.clearance[k], f.world[k].z + 0.02f, 1e-4f);
        // By day without slow paths no local light is computed.
        EXPECT_EQ(f.localLight[0], 0);
    }
    // From rotation 0 (the viewer towards -x, +y) both turned sides and the tops face the viewer; from
    // rotation 2 only the tops do.
    auto litFaces = [&] {
        int lit = 0;
        for (const DayNightLighting::Face& f : lighting.actorFaces)
            lit += f.sun;
        return lit;
    };
    EXPECT_EQ(litFaces(), 6);
    view.rotation = 2;
    lighting.projectActorFaces(map, view);
    EXPECT_EQ(litFaces(), 2);
}

TEST_F(FaceProjection, AtNightEveryFaceCarriesItsInstancesLampLight) {
    GraphicsQuality::settings().creatureshadows = 2;
    add(3);
    add(2);
    lighting.actorInstances[1].x = 12; // out of the lamp's reach
    DayNightLighting::Light lamp;
    lamp.x = 5;
    lamp.y = 4;
    lamp.z = 2;
    lamp.reach = 4;
    lighting.lights.push_back(lamp);
    lighting.indexInstances();
    lighting.sky.night = 1;
    lighting.projectActorFaces(map, view);
    ASSERT_EQ(lighting.actorFaces.size(), 5u);
    for (const DayNightLighting::Face& f : lighting.actorFaces) {
        if (f.instance == 0) {
            EXPECT_GT(f.localLight[0], 0);
        } else {
            EXPECT_EQ(f.localLight[0], 0);
        }
    }
}

} // namespace

} // namespace kx1
