// The projection of the lit models' surfaces for the view: the quad budget, the per-pose cache and its view
// key, the lit flag, and the depth order, drawn into a picture kept as a test artifact.

#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace kx1 {

namespace {

using LightingAssets::Model;

// Places hand-made models on a blank 32 by 32 map, has DayNightLighting project them for a view
// and checks the resulting lists. An instance refers to its model by address, so a model has to
// outlive the projections that use it. Tests add instances first and then call project(), which
// changes the scene signature before projecting; calling projectModels directly keeps the
// signature and shows what is reused or noticed without it. The surfaces, their owner ids and
// their cache entries lie in parallel lists that share one index.
class Projection : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        map.makeBlank(32, 32, 0);
        view.mapWidth = view.mapHeight = 32;
        lighting.map = &map;
        lighting.sky.sunStrength = 1;
        lighting.sunSceneKey = 1;
        // A box adds six quads, the unit behind the surface counts in the tests.
        box.addBox(-0.5f, -0.5f, 0.5f, 0.5f, 0, 2);
    }
    // The settings are reached through a global accessor, so the budget test's shadowrange of 0
    // would otherwise carry over to later tests.
    void TearDown() override { GraphicsQuality::settings().shadowrange = 2; }

    // The returned reference holds only until the next add, since push_back may move the
    // instances. An owner of 0 asks for a default id, the instance's index plus one.
    DayNightLighting::Instance& add(const Model& model, float x, float y, float z = 0, uint64_t owner = 0) {
        DayNightLighting::Instance instance;
        instance.model = &model;
        instance.x = x;
        instance.y = y;
        instance.z = z;
        instance.ownerId = owner ? owner : lighting.instances.size() + 1;
        lighting.instances.push_back(instance);
        return lighting.instances.back();
    }
    // The lighting is told of a changed scene by its signature.
    void project() {
        ++lighting.sunSceneKey;
        lighting.projectModels(view);
    }
    // Finds the instance's first surface and returns the cache entry at the same index, so the
    // result is only as current as the last projection.
    const DayNightLighting::ProjectionEntry* entryOf(size_t instance) const {
        for (size_t a = 0; a < lighting.projectedSurfaces.size(); ++a)
            if (lighting.projectedSurfaces[a].instance == instance)
                return lighting.surfaceEntries[a];
        // An instance without a projected surface, such as one that the budget skipped, ends here.
        return nullptr;
    }

    WorldMap map;
    WorldRenderer view;
    DayNightLighting lighting;
    Model box;
};

// Draws the projected surfaces in their order, darkest first, with the instance in the red channel.
void drawOrder(const DayNightLighting& lighting, const char* name) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
    SDL_RenderClear(renderer);
    const size_t n = lighting.projectedSurfaces.size();
    for (size_t a = 0; a < n; ++a) {
        const auto& s = lighting.projectedSurfaces[a];
        // Runs from 60 for the first surface to 250 for the last, which still fits a Uint8; of 36
        // surfaces, number 18 gets 60 + 3420 / 35 = 157. The max keeps a single surface from
        // dividing by zero.
        const Uint8 shade = static_cast<Uint8>(60 + 190 * a / std::max<size_t>(n - 1, 1));
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) {
            v[k].position = {s.screen[k][0] + 320, s.screen[k][1] + 60};
            // Six instances get six different reds, from 0 to 200 in steps of 40; blue tells lit
            // from unlit.
            v[k].color = {static_cast<Uint8>(40 * (s.instance % 6)), shade, static_cast<Uint8>(s.lit ? 255 : 90), 255};
            v[k].tex_coord = {0, 0};
        }
        // Two triangles that share the diagonal from corner 0 to corner 2. Later surfaces paint
        // over earlier ones, so a wrong order becomes visible in the picture.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
    }
    const std::filesystem::path artifacts = std::filesystem::path(KX1_TEST_ARTIFACTS);
    std::filesystem::create_directories(artifacts);
    EXPECT_EQ(IMG_SavePNG(surface, (artifacts / name).string().c_str()), 0) << IMG_GetError();
    // The renderer draws into the surface and therefore goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

TEST_F(Projection, TheBudgetSkipsWhatDoesNotFitAndTakesLaterSmallerModels) {
    GraphicsQuality::settings().shadowrange = 0; // 20000 quads
    Model big;
    // 19990 quads leave room for 10: a second model of this size is skipped whole, while the box
    // with its 6 still fits.
    for (int i = 0; i < 19990; ++i)
        big.addQuad({0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0.1f}, {0, 0, 0.1f}, {0, -1, 0});
    add(big, 4, 4);
    add(big, 8, 8); // does not fit what is left
    add(box, 12, 12);
    lighting.instances.push_back(lighting.instances[2]);
    lighting.instances.back().selected = false; // left out by the preparation
    project();
    EXPECT_EQ(lighting.projectedSurfaces.size(), 19990u + 6u);
    for (const auto& s : lighting.projectedSurfaces)
        EXPECT_TRUE(s.instance == 0 || s.instance == 2);
    ASSERT_EQ(lighting.projectedInstanceIds.size(), lighting.projectedSurfaces.size());
    // Holds because add() gave each instance its index plus one as its owner id.
    for (size_t a = 0; a < lighting.projectedSurfaces.size(); ++a)
        EXPECT_EQ(lighting.projectedInstanceIds[a], lighting.projectedSurfaces[a].instance + 1);
    EXPECT_TRUE(lighting.instancesConsistent());
}

TEST_F(Projection, TheOwnerListCheckFindsSurfacesThatLostTheirInstances) {
    EXPECT_TRUE(lighting.instancesConsistent()); // nothing projected yet
    add(box, 4, 4);
    add(box, 8, 6);
    project();
    ASSERT_EQ(lighting.projectedSurfaces.size(), 12u);
    EXPECT_TRUE(lighting.instancesConsistent());
    // Each way the two lists can disagree with the instances, made on a copy of the projected state.
    const struct {
        const char* what;
        std::function<void(DayNightLighting&)> spoil;
    } cases[] = {
        {"an owner id changed", [](DayNightLighting& l) { l.instances[1].ownerId = 99; }},
        {"an instance gone", [](DayNightLighting& l) { l.instances.pop_back(); }},
        {"an owner entry missing", [](DayNightLighting& l) { l.projectedInstanceIds.pop_back(); }},
        {"a surface of another instance",
         [](DayNightLighting& l) { l.projectedSurfaces[0].instance = 1 - l.projectedSurfaces[0].instance; }},
    };
    // The cases edit the live object, so its three lists are saved here and put back after each
    // case. The check that follows the restoring keeps one case from spoiling the next.
    const auto instances = lighting.instances;
    const auto surfaces = lighting.projectedSurfaces;
    const auto owners = lighting.projectedInstanceIds;
    for (const auto& c : cases) {
        c.spoil(lighting);
        EXPECT_FALSE(lighting.instancesConsistent()) << c.what;
        lighting.instances = instances;
        lighting.projectedSurfaces = surfaces;
        lighting.projectedInstanceIds = owners;
        EXPECT_TRUE(lighting.instancesConsistent()) << c.what;
    }
}

TEST_F(Projection, ThePoseCacheReprojectsOnlyWhatMovedAndAgesOut) {
    add(box, 4, 4);
    add(box, 8, 6);
    add(box, 12, 3);
    project();
    ASSERT_EQ(lighting.projectedSurfaces.size(), 18u);
    EXPECT_EQ(lighting.projectionCache.size(), 3u);
    // The generation counts the projections that really ran, so an unchanged value means that the
    // call kept the earlier result.
    const uint64_t generation = lighting.projectionGeneration;

    // The camera moves, nothing else: nothing is projected again, and the screen points do not depend on it.
    WorldRenderer moved = view;
    moved.camX += 300;
    moved.zoom = 2;
    lighting.projectModels(moved);
    EXPECT_EQ(lighting.projectionGeneration, generation);
    // A second lighting with an empty cache has to project from scratch for the moved camera.
    // Comparing with the first alone would prove nothing, as it merely kept its list.
    DayNightLighting other;
    other.map = &map;
    other.sunSceneKey = 1;
    other.instances = lighting.instances;
    other.projectModels(moved);
    ASSERT_EQ(other.projectedSurfaces.size(), 18u);
    for (size_t a = 0; a < 18; ++a)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(other.projectedSurfaces[a].screen[k][0], lighting.projectedSurfaces[a].screen[k][0]);
            EXPECT_EQ(other.projectedSurfaces[a].screen[k][1], lighting.projectedSurfaces[a].screen[k][1]);
        }

    // The buffers' addresses are compared later: equal contents could also come from projecting
    // again, the same address shows that the entry was kept.
    const auto* first = entryOf(0)->surfaces.data();
    const auto* third = entryOf(2)->surfaces.data();
    // The changed position makes a new pose, so this instance gets a fourth entry beside the one
    // it has left.
    lighting.instances[1].x = 9;
    project();
    EXPECT_EQ(lighting.projectionGeneration, generation + 1);
    EXPECT_EQ(entryOf(0)->surfaces.data(), first); // reused as they were
    EXPECT_EQ(entryOf(2)->surfaces.data(), third);
    EXPECT_EQ(lighting.projectionCache.size(), 4u); // the old pose waits four projections more
    for (int i = 0; i < 3; ++i)
        project();
    EXPECT_EQ(lighting.projectionCache.size(), 4u);
    // The old pose was last used at the starting generation. The move and the loop brought the
    // count to 4 more, where it was still kept; this fifth projection drops it.
    project();
    EXPECT_EQ(lighting.projectionCache.size(), 3u);

    // A model that gained quads is projected again under the same key.
    box.addBox(-0.2f, -0.2f, 2, 0.2f, 0.2f, 3);
    project();
    EXPECT_EQ(lighting.projectedSurfaces.size(), 36u);

    // Turning the view empties the cache.
    view.rotation = 1;
    lighting.projectModels(view);
    // Seven projections since the start: the move, three in the loop, one that dropped the old
    // pose, one for the larger box and this one. The rotation alone was enough, as the scene
    // signature did not change.
    EXPECT_EQ(lighting.projectionGeneration, generation + 7);
    EXPECT_EQ(lighting.projectionCache.size(), 3u);
}

TEST_F(Projection, ATerrainEditRemakesTheClearancesUnderAnUnchangedScene) {
    add(box, 10, 10);
    project();
    // On flat ground nothing stands before the box, so the clearances start out positive; a
    // negative one later means that terrain hides that point.
    for (const auto& s : lighting.projectedSurfaces)
        for (float c : s.clearance)
            EXPECT_GT(c, 0.0f);
    // A hill between the box and the viewer, who looks from -x, +y at rotation 0.
    for (int x = 5; x <= 9; ++x)
        for (int y = 11; y <= 15; ++y)
            map.raiseVertex(x, y, 12);
    // project() would change the signature and force the work anyway, so the direct call is what
    // shows that the edit of the map is noticed.
    lighting.projectModels(view); // same scene signature, rotation and height scale
    int hidden = 0;
    for (const auto& s : lighting.projectedSurfaces)
        for (float c : s.clearance)
            hidden += c < 0;
    EXPECT_GT(hidden, 0);
}

TEST_F(Projection, SurfacesFacingTheViewAreLit) {
    Model facets;
    const float r = 1 / std::sqrt(2.0f);
    // The first three quads share their corners and differ only in the normal passed last, so it
    // is the normal that decides whether a surface is lit.
    facets.addQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}); // towards the viewer: lit
    facets.addQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}); // away
    // The viewer looks from -x, +y, so the two halves of this normal cancel out: -r + r = 0. Zero
    // counts as not lit.
    facets.addQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {r, r, 0}); // edge-on: exactly 0
    facets.addQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}); // up
    add(facets, 5, 5).surfaceFlags[0] = 1;
    // Taken after the last add, so the reference stays valid for the flags set below.
    auto& night = add(facets, 9, 5);
    night.surfaceFlags[0] = 0;
    night.surfaceFlags[1] = 1;
    auto litOf = [&](size_t instance) {
        // A quad missing from the list would stay at -1, which keeps it apart from one that is
        // present but unlit.
        std::vector<int> lit(4, -1);
        for (const auto& s : lighting.projectedSurfaces)
            if (s.instance == instance)
                lit[s.quad] = s.lit;
        return lit;
    };
    project();
    EXPECT_EQ(litOf(0), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(litOf(1), (std::vector<int>{0, 0, 0, 0}));
    lighting.sky.sunStrength = 0.01f;
    project();
    // With a weak sun the second flag decides in place of the first, so the instance that was dark
    // before is now lit on the quads that face the view.
    EXPECT_EQ(litOf(1), (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(Projection, SurfacesAreInDepthOrderAndEqualDepthsKeepListOrder) {
    add(box, 3, 3);
    add(box, 14, 6, 1);
    add(box, 6, 14);
    add(box, 6, 14);           // the same place: equal depths
    add(box, 0.3f, 0.3f, -80); // below the view's zero depth
    Model tall;
    tall.addBox(-1, -1, 1, 1, 0, 6);
    add(tall, 10, 12);
    project();
    // A reference to the live list, so the checks after the turn below read the new projection
    // without fetching it again.
    const auto& s = lighting.projectedSurfaces;
    ASSERT_EQ(s.size(), 36u);
    // Makes sure that depths below zero really occur, so that the order is tested across the sign
    // as well.
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const auto& x) { return x.depth < 0; }));
    for (size_t a = 1; a < s.size(); ++a) {
        ASSERT_LE(s[a - 1].depth, s[a].depth) << a;
        if (s[a - 1].depth == s[a].depth) {
            // The two boxes in the same place give such ties: the lower instance comes first, and
            // within an instance the lower quad.
            EXPECT_TRUE(s[a - 1].instance < s[a].instance ||
                        (s[a - 1].instance == s[a].instance && s[a - 1].quad < s[a].quad))
                << a;
        }
    }
    drawOrder(lighting, "projection-depth-order.png");
    view.rotation = 2;
    lighting.projectModels(view);
    for (size_t a = 1; a < s.size(); ++a)
        ASSERT_LE(s[a - 1].depth, s[a].depth) << a;
    drawOrder(lighting, "projection-depth-order-turned.png");
}

} // namespace kx1
