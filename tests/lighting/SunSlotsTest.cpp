// The sun slots around the hour: background jobs and their adoption, the per-frame choice of the square
// (keep, switch to the pending square, launch one, jump), the look-ahead job across an hour step, and jobs
// that fail without taking the frame down.

#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace kx1 {

namespace {

using LightingAssets::Model;
using SunJob = DayNightLighting::SunJob;

class SunSlots : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        GraphicsQuality::settings().shadowquality = 0; // 512-texel maps, hard edges
        map.makeBlank(256, 256, 0);
        view.mapWidth = view.mapHeight = 256;
        box.addBox(-0.5f, -0.5f, 0.5f, 0.5f, 0, 3);
        lighting.map = &map;
        lighting.viewWidth = 1280;
        lighting.viewHeight = 720;
        lighting.sceneKey = 77;
        lighting.sunSceneKey = 78;
        for (float x : {100.0f, 120.0f, 140.0f}) {
            DayNightLighting::Instance instance;
            instance.model = &box;
            instance.x = x;
            instance.y = 128;
            instance.ownerId = lighting.instances.size() + 1;
            lighting.instances.push_back(instance);
        }
        at(10.013);
        look(128, 128);
        lighting.projectModels(view);
    }
    void TearDown() override {
        lighting.finishSunJobs();
        GraphicsQuality::settings().shadowquality = 2;
    }
    void at(double hour) {
        lighting.hour = hour;
        lighting.sky = skyAtHour(hour);
    }
    void look(float x, float y) {
        view.centerOn(x, y, 0);
        const auto c = view.screenToWorld(640, 360, 0);
        ASSERT_NEAR(c.x, x, 0.01f);
        ASSERT_NEAR(c.y, y, 0.01f);
    }
    // A sun generation taken now: maps reset later have higher ones.
    static uint64_t generationNow() {
        LightingAssets::SunDepth probe;
        probe.reset(4, 0, 0, 1, 0, 0, 0);
        return probe.generation;
    }
    void frame() {
        lighting.statistics = {};
        lighting.updateSun(map, view);
    }
    void waitForJobs() {
        for (auto& future : lighting.pendingSunJobs)
            if (future.valid())
                future.wait();
        if (lighting.nextSunJob.valid())
            lighting.nextSunJob.wait();
    }

    WorldMap map;
    WorldRenderer view;
    Model box;
    DayNightLighting lighting;
};

std::future<std::shared_ptr<SunJob>> failingJob() {
    return std::async(std::launch::async, []() -> std::shared_ptr<SunJob> { throw std::runtime_error("no memory"); });
}

} // namespace

TEST(SunSlotsScene, AnUnbudgetedInstanceStillCastsIntoTheSunMaps) {
    GraphicsQuality::useRunPreset(GraphicsQuality::High);
    GraphicsQuality::settings().shadowquality = 0;
    Model box;
    box.addBox(-1, -1, 1, 1, 0, 2);
    for (const bool budgeted : {false, true}) {
        WorldMap map;
        map.makeBlank(64, 64, 0);
        WorldRenderer view;
        view.mapWidth = view.mapHeight = 64;
        view.centerOn(32, 32, 0);
        DayNightLighting lighting;
        lighting.map = &map;
        lighting.viewWidth = 1280;
        lighting.viewHeight = 720;
        lighting.sceneKey = 5;
        lighting.sunSceneKey = 6;
        lighting.hour = 12;
        lighting.sky = skyAtHour(12);
        DayNightLighting::Instance instance;
        instance.model = &box;
        instance.x = instance.y = 32;
        instance.ownerId = 1;
        instance.selected = budgeted;
        lighting.instances.push_back(instance);
        lighting.projectModels(view);
        EXPECT_EQ(lighting.projectedSurfaces.empty(), !budgeted);
        lighting.updateSun(map, view);
        EXPECT_GT(lighting.sunSlots[0].resolution, 0) << budgeted;
        EXPECT_GT(lighting.sunSlots[1].resolution, 0) << budgeted;
        EXPECT_EQ(lighting.statistics.sunResults, 2u) << budgeted;
        lighting.finishSunJobs();
    }
    // With nothing at all to cast, a flat map keeps both slots empty.
    WorldMap map;
    map.makeBlank(64, 64, 0);
    WorldRenderer view;
    view.mapWidth = view.mapHeight = 64;
    DayNightLighting lighting;
    lighting.map = &map;
    lighting.hour = 12;
    lighting.sky = skyAtHour(12);
    lighting.updateSun(map, view);
    EXPECT_EQ(lighting.sunSlots[0].resolution, 0);
    EXPECT_EQ(lighting.statistics.sunResults, 0u);
    GraphicsQuality::settings().shadowquality = 2;
}

TEST_F(SunSlots, TheFirstFrameBuildsBothSlotsAroundTheHour) {
    frame();
    EXPECT_EQ(lighting.statistics.sunResults, 2u);
    EXPECT_NEAR(lighting.sunSlots[0].hour, 10.0, 1e-9);
    EXPECT_NEAR(lighting.sunSlots[1].hour, 10.02, 1e-9);
    EXPECT_NEAR(lighting.sunBlend, 0.65f, 1e-4f);
    // 1280 x 720 at zoom 1: a 128-tile square snapped to 16 tiles around the view centre.
    EXPECT_EQ(lighting.sunExtent, 128.0f);
    EXPECT_EQ(lighting.sunOrigin[0], 64.0f);
    EXPECT_EQ(lighting.sunOrigin[1], 64.0f);
    EXPECT_EQ(lighting.sunSlots[0].resolution, 512);
    EXPECT_TRUE(lighting.nextSunJob.valid()); // the look-ahead for t0 + 0.04
    EXPECT_FALSE(lighting.pendingSunValid);
    // The boxes' lit surfaces got their sun values from both slots.
    ASSERT_EQ(lighting.projectedSun[1].size(), lighting.projectedSurfaces.size());
    EXPECT_EQ(lighting.projectedSunGeneration[0], lighting.sunSlots[0].generation);
    EXPECT_EQ(lighting.projectedSunGeneration[1], lighting.sunSlots[1].generation);

    // The night leaves everything but the version as it was.
    const uint64_t version = lighting.sunVersion, generation = lighting.sunSlots[0].generation;
    at(23);
    frame();
    EXPECT_EQ(lighting.sunVersion, version + 1);
    EXPECT_EQ(lighting.sunSlots[0].generation, generation);
    EXPECT_EQ(lighting.statistics.sunResults, 0u);
}

TEST_F(SunSlots, AJobBuildsTheSameMapAsTheFrame) {
    frame();
    auto future = lighting.launchSunJob(map, 10.02, lighting.sunOrigin[0], lighting.sunOrigin[1], 128);
    const auto job = future.get();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->depth.heights, lighting.sunSlots[1].heights);
    EXPECT_EQ(job->depth.ids, lighting.sunSlots[1].ids);
    EXPECT_EQ(job->depth.staticHeights, job->depth.heights);
    ASSERT_EQ(job->surfaceValues.size(), lighting.projectedSurfaces.size());
    for (size_t a = 0; a < job->surfaceValues.size(); ++a)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(job->surfaceValues[a].value[k], lighting.projectedSun[1][a].value[k]);
}

TEST_F(SunSlots, AdoptionTakesOnlyAJobThatStillFits) {
    frame();
    const float ox = lighting.sunOrigin[0], oy = lighting.sunOrigin[1];
    struct Case {
        const char* what;
        double time;
        float originX;
        bool accepted;
        std::function<void(DayNightLighting&)> change;
    };
    const Case cases[] = {
        {"as launched", 10.02, ox, true, {}},
        {"time within 1e-6", 10.02 + 0.9e-6, ox, true, {}},
        {"time beyond 1e-6", 10.02 + 2e-6, ox, false, {}},
        {"one snap step off", 10.02, ox + 16, false, {}},
        {"an opacity changed", 10.02, ox, false, [](DayNightLighting& l) { l.sunOpacity[2] = 0.5f; }},
        {"an actor added", 10.02, ox, true, [](DayNightLighting& l) { l.sunOpacity.push_back(1); }},
        {"the structures changed", 10.02, ox, false, [](DayNightLighting& l) { ++l.sceneKey; }},
        {"the terrain changed", 10.02, ox, false, [this](DayNightLighting&) { map.touch(); }},
    };
    for (const Case& c : cases) {
        const auto opacity = lighting.sunOpacity;
        const uint64_t key = lighting.sceneKey;
        auto future = lighting.launchSunJob(map, 10.02, ox, oy, 128);
        const auto job = future.get();
        if (c.change)
            c.change(lighting);
        const uint64_t before = lighting.sunSlots[1].generation;
        EXPECT_EQ(lighting.adoptSunJob(1, job, c.time, c.originX, oy, 128, map), c.accepted) << c.what;
        EXPECT_EQ(lighting.sunSlots[1].generation != before, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(lighting.projectedSunGeneration[1], lighting.sunSlots[1].generation) << c.what;
            EXPECT_EQ(lighting.sunSlots[1].opacity, &lighting.sunOpacity) << c.what;
        }
        lighting.sunOpacity = opacity;
        lighting.sceneKey = key;
    }
}

TEST_F(SunSlots, TheHourCrossingAStepSwapsAndTakesTheLookAheadJob) {
    frame();
    const uint64_t slot1 = lighting.sunSlots[1].generation;
    waitForJobs();
    const uint64_t before = generationNow();
    at(10.021);
    frame();
    EXPECT_EQ(lighting.sunSlots[0].generation, slot1); // slot 1 became slot 0
    EXPECT_NEAR(lighting.sunSlots[0].hour, 10.02, 1e-9);
    EXPECT_NEAR(lighting.sunSlots[1].hour, 10.04, 1e-9);
    EXPECT_LT(lighting.sunSlots[1].generation, before); // made by the job, not on the frame
    EXPECT_EQ(lighting.statistics.sunResults, 1u);
    EXPECT_EQ(lighting.projectedSunGeneration[1], lighting.sunSlots[1].generation);
    EXPECT_TRUE(lighting.nextSunJob.valid()); // the next look-ahead, for 10.06
}

TEST_F(SunSlots, TheSquareFollowsTheViewByTheRules) {
    frame();
    ASSERT_EQ(lighting.sunOrigin[0], 64.0f);
    // Within tol / 2 (12 tiles) of the centre: the square stays and nothing is launched.
    look(138, 128);
    frame();
    EXPECT_EQ(lighting.sunOrigin[0], 64.0f);
    EXPECT_FALSE(lighting.pendingSunValid);
    // Between tol / 2 and tol (24): the square stays and a pending set is launched at the snapped origin.
    look(146, 128);
    frame();
    EXPECT_EQ(lighting.sunOrigin[0], 64.0f);
    ASSERT_TRUE(lighting.pendingSunValid);
    EXPECT_EQ(lighting.pendingSunOrigin[0], 144.0f - 64);
    // Back within tol / 2: the pending set is retired.
    look(130, 128);
    frame();
    EXPECT_FALSE(lighting.pendingSunValid);
    EXPECT_FALSE(lighting.pendingSunJobs[0].valid());

    // Out again, then beyond tol of the square and within tol of the pending one: its finished jobs are taken.
    look(146, 128);
    frame();
    ASSERT_TRUE(lighting.pendingSunValid);
    waitForJobs();
    const uint64_t before = generationNow();
    look(155, 128);
    frame();
    EXPECT_EQ(lighting.sunOrigin[0], 80.0f);
    EXPECT_FALSE(lighting.pendingSunValid);
    EXPECT_LT(lighting.sunSlots[0].generation, before);
    EXPECT_LT(lighting.sunSlots[1].generation, before);
    EXPECT_EQ(lighting.statistics.sunResults, 2u);

    // A jump far beyond the reuse limit: the new snapped square at once, both slots built on the frame.
    waitForJobs();
    const uint64_t jump = generationNow();
    look(60, 200);
    frame();
    EXPECT_EQ(lighting.sunOrigin[0], 48.0f - 64);
    EXPECT_EQ(lighting.sunOrigin[1], 192.0f - 64);
    EXPECT_GT(lighting.sunSlots[0].generation, jump);
    EXPECT_GT(lighting.sunSlots[1].generation, jump);

    // A changed structure hash rebuilds both slots on the frame and retires the pending set.
    look(80, 200);
    frame();
    ++lighting.sceneKey;
    const uint64_t changed = generationNow();
    frame();
    EXPECT_GT(lighting.sunSlots[0].generation, changed);
    EXPECT_GT(lighting.sunSlots[1].generation, changed);
    EXPECT_FALSE(lighting.pendingSunValid);
}

TEST_F(SunSlots, AFailingJobIsDroppedAndTheSlotBuiltOnTheFrame) {
    frame();
    waitForJobs();
    lighting.nextSunJob.get();
    lighting.nextSunJob = failingJob();
    at(10.021);
    EXPECT_NO_THROW(frame());
    EXPECT_NEAR(lighting.sunSlots[1].hour, 10.04, 1e-9);
    EXPECT_EQ(lighting.sunSlots[1].resolution, 512);
    EXPECT_TRUE(lighting.sunFailureLogged);

    // A pending set whose jobs all fail: the switch still happens, with both slots built on the frame.
    waitForJobs();
    lighting.retireSunJobs();
    for (auto& future : lighting.pendingSunJobs)
        future = failingJob();
    lighting.pendingSunValid = true;
    lighting.pendingSunOrigin[0] = 128; // centred at 192
    lighting.pendingSunOrigin[1] = 64;
    lighting.pendingSunExtent = 128;
    look(190, 128); // beyond the reuse limit of the current square: the frame waits for the set
    const uint64_t before = generationNow();
    EXPECT_NO_THROW(frame());
    EXPECT_GT(lighting.sunSlots[0].generation, before);
    EXPECT_EQ(lighting.sunSlots[0].resolution, 512);
}

} // namespace kx1
