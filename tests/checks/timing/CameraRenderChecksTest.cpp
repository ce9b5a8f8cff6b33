// The camera-render check on the software renderer over the sample game's terrain: its passing line, and the
// faults seeded into its subject (no target, no kept calls, an unannounced ground change), each turning it to FAIL.

#include "../SampleGameInPlace.h"
#include "checks/Checks.h"
#include "foundation/Paths.h"
#include "render/RenderScale.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {

namespace {

const std::string kSweep =
    " terrain pixel comparisons: four zooms, four rotations, map edges, raised cliffs, deep pits, "
    "paths and partial ground redraw; ";
const std::string kAfresh = " of 112 whole-ground draws again from the kept calls, the same pixels; a changed ground "
                            "drawn afresh";

struct CameraRender : testkit::SampleGameInPlace {
    void SetUp() override {
        SampleGameInPlace::SetUp();
        SpriteDatabase::instance().initialise(&resources);
        SpriteDatabase::instance().loadTerrainTypes();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        SpriteDatabase::instance().clearCache();
        // The fixture's resources go with it: a later world must not reach them through the database.
        SpriteDatabase::instance().release(&resources);
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
        setGroundCulling(true);
        SampleGameInPlace::TearDown();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(CameraRender, TheGroundPassesAndTheRendererIsPutBack) {
    RenderScale::setScale(renderer, 1.5f, 1.5f);
    const SDL_Rect viewport{10, 20, 300, 200}, clip{10, 20, 100, 80};
    RenderScale::setViewport(renderer, &viewport);
    RenderScale::setClipRect(renderer, &clip);
    setGroundCulling(false);

    EXPECT_EQ(runCameraRenderChecks(renderer), "PASS 224" + kSweep + "112" + kAfresh);
    float sx = 0, sy = 0;
    RenderScale::getScale(renderer, &sx, &sy);
    EXPECT_EQ(std::pair(sx, sy), std::pair(1.5f, 1.5f));
    SDL_Rect now{};
    RenderScale::getViewport(renderer, &now);
    EXPECT_TRUE(SDL_RectEquals(&now, &viewport)) << now.x << "," << now.y << " " << now.w << "x" << now.h;
    RenderScale::getClipRect(renderer, &now);
    EXPECT_TRUE(RenderScale::clipEnabled(renderer));
    EXPECT_TRUE(SDL_RectEquals(&now, &clip)) << now.x << "," << now.y << " " << now.w << "x" << now.h;
    EXPECT_EQ(RenderScale::getRenderTarget(renderer), nullptr);
    EXPECT_FALSE(groundCulling()); // the switch as it was found

    CameraRenderSeeds none;
    none.noTarget = true;
    EXPECT_EQ(runCameraRenderChecks(renderer, none), "FAIL camera render target unavailable");
    RenderScale::getScale(renderer, &sx, &sy);
    EXPECT_EQ(std::pair(sx, sy), std::pair(1.5f, 1.5f));
}

// Each sweep takes a while under the sanitizers: the seeded faults run as suites of their own.
struct CameraRenderKeptCalls : CameraRender {};
struct CameraRenderFreshGround : CameraRender {};

TEST_F(CameraRenderKeptCalls, ARendererThatKeepsNoCallsFails) {
    CameraRenderSeeds forgetful;
    forgetful.forgetKeptCalls = true;
    EXPECT_EQ(runCameraRenderChecks(renderer, forgetful), "FAIL 224" + kSweep + "0" + kAfresh);
}

TEST_F(CameraRenderFreshGround, AGroundChangeTheRendererIsNotToldOfFails) {
    CameraRenderSeeds stale;
    stale.staleGround = true;
    EXPECT_EQ(runCameraRenderChecks(renderer, stale), "FAIL 224" + kSweep + "112" + kAfresh + " (FAILED)");
}

} // namespace

} // namespace kx1
