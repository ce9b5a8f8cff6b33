// The lighting checks' entry and report, the day-night model rows and the 3-D ray rows.

#include "checks/lighting/LightingChecks.h"

#include "checks/CheckKit.h"
#include "foundation/Extras.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace kx1 {

namespace LightingChecks {

using LightingAssets::Model;
using LightingAssets::Point;

// Samples the model through its function pointers, so a test can pass a faulty model and see the
// matching row fail. Each row joins its conditions with "and", so one wrong sample fails the whole
// row.
void dayNightChecks(const LightingCheckLog& log, const DayNightModel& m) {
    // The argument is in seconds: a cycle lasts 720 of them and starts at noon, so second 360 is
    // midnight and second 720 is noon again.
    log.check("visual cycle wraps at twelve minutes",
              m.cycleHour(0) == 12 && m.cycleHour(720) == 12 && m.cycleHour(360) == 0);
    log.check("visible clock uses 24-hour time and wraps at midnight",
              m.clockText(0) == "00:00" && m.clockText(18.5) == "18:30" && m.clockText(24) == "00:00");
    const SkyState night = m.skyAtHour(0), noon = m.skyAtHour(12);
    log.check("night is readable blue ambient and daytime is untinted",
              night.ambient[2] > night.ambient[0] && noon.ambient[0] == 255);
    // Hour 18 has to lie strictly between day and night, which a model that switches at once from
    // 0 to 1 would fail.
    const float dusk = m.skyAtHour(18).night;
    log.check("lights turn off in morning and on at night",
              m.skyAtHour(8).night == 0 && m.skyAtHour(20).night == 1 && dusk > 0 && dusk < 1);
    log.check("sun shadows fade out at night", night.sunElevation == 0 && noon.sunElevation > 0.99f);
    const float low = m.skyAtHour(17.5).shadowLength;
    log.check("low sun casts longer shadows than noon, no longer than 1.25 heights",
              low > 2 * noon.shadowLength && low <= 1.25f);
}

// Walks the whole day in 2400 steps of 0.01 hour and keeps the largest change of one channel
// between neighbouring samples. The last step compares hour 24 with hour 23.99, so the seam at
// midnight is covered too.
void colourJumpCheck(const LightingCheckLog& log, const DayNightModel& m) {
    int worst = 0;
    SkyState before = m.skyAtHour(0);
    for (int i = 1; i <= 2400; ++i) {
        const SkyState now = m.skyAtHour(i * 0.01);
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(now.ambient[c]) - int(before.ambient[c])));
        before = now;
    }
    log.check("sunrise and sunset have no abrupt colour jumps", worst <= 2);
}

namespace {

// Cells are stored with x fastest, then y, then z: the centre (1, 1, 1) is index 1 + 3 * (1 + 3) =
// 13, and the tunnel clears 12, 13 and 14.
Model grid(bool tunnel) {
    Model m;
    m.cell = {1, 1, 1};
    m.nx = m.ny = m.nz = 3;
    m.solid.assign(27, tunnel ? 1 : 0);
    auto at = [](int x, int y, int z) { return size_t(x + 3 * (y + 3 * z)); };
    if (tunnel)
        for (int x = 0; x < 3; ++x)
            m.solid[at(x, 1, 1)] = 0;
    else
        m.solid[at(1, 1, 1)] = 1;
    // The cells are filled by hand, so the count has to be set to match them: 1 for the lone
    // centre, 24 for the tunnel grid.
    m.solidCount = int32_t(std::count(m.solid.begin(), m.solid.end(), uint8_t{1}));
    return m;
}

} // namespace

Model gridA() {
    return grid(false);
}

Model gridB() {
    return grid(true);
}

// An empty `given` selects the model's own test. The solid cell of grid A spans 1 to 2 on each
// axis, and the rays run through cell centres to stay clear of shared faces.
void rayChecks(const LightingCheckLog& log, const SegmentTest& given) {
    const SegmentTest meets =
        given ? given : [](const Model& m, const Point& a, const Point& b) { return m.intersects(a, b); };
    const Model a = gridA(), b = gridB();
    log.check("3D ray hits a solid cell", meets(a, {-1, 1.5f, 1.5f}, {4, 1.5f, 1.5f}));
    log.check("3D ray passes above geometry", !meets(a, {-1, 1.5f, 2.5f}, {4, 1.5f, 2.5f}));
    log.check("3D ray handles reverse and inside starts",
              meets(a, {4, 1.5f, 1.5f}, {-1, 1.5f, 1.5f}) && meets(a, {1.5f, 1.5f, 1.5f}, {4, 1.5f, 1.5f}));
    log.check("3D ray misses parallel empty cells", !meets(a, {-1, 0.5f, 0.5f}, {4, 0.5f, 0.5f}));
    // The start at x 2.5 is already past the solid cell and the ray leads away from it; a test
    // that treats the segment as an endless line would report a hit.
    log.check("3D geometry behind source does not occlude", !meets(a, {2.5f, 1.5f, 1.5f}, {4, 1.5f, 1.5f}));
    // The first ray follows the tunnel at y 1.5, the second enters the solid row beside it at y
    // 0.5.
    log.check("3D ray passes through an opening",
              !meets(b, {-1, 1.5f, 1.5f}, {4, 1.5f, 1.5f}) && meets(b, {-1, 0.5f, 1.5f}, {4, 0.5f, 1.5f}));
}

} // namespace LightingChecks

int runLightingChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                      const std::function<void(const char*)>& shot, const SDL_Rect& viewport) {
    using namespace LightingChecks;
    std::ostringstream report;
    int failures = 0;
    const LightingCheckLog log{&report, &failures};
    // Remembered because the groups below switch the flag; it is put back once they are done.
    const bool dayNight = featureFlags().daynight;

    const DayNightModel model;
    dayNightChecks(log, model);
    bakedShadowChecks(log, renderer);
    rayChecks(log);
    colourJumpCheck(log, model);
    // The groups from here on place objects in this blank zoo, so it has to be loaded before them.
    log.check("blank disposable zoo opens", world.loadBlank(80, 80));
    world.mapEdit = true;
    materialChecks(log, report, world, resources, renderer);
    fixtureChecks(log, report, world);
    poseModelChecks(log, report, world);
    pausedClockCheck(log, world);
    facingChecks(log, report, world, renderer, viewport);
    cacheProbes(log, world);
    occlusionProbe(log, report, world, resources, renderer, viewport);
    world.setViewport(viewport, 1.0f);
    sceneChecks(log, report, world, renderer, shot, viewport);

    featureFlags().daynight = dayNight;
    world.lighting.hourOverride = -1;
    report << "Failures: " << failures << '\n';
    const std::string text = report.str();
    // The text is taken before the write, so a failed write raises the result but not the
    // "Failures" line already in it.
    const std::string path = outDir + "/lighting-checks.txt";
    // A report that is not on disk is no pass, whatever its lines say.
    if (!writeCheckFile("[LightingChecks]", path, text))
        failures += 1;
    SDL_Log("[LightingChecks] %s", text.c_str());
    // The review needs a clean run, including a written report. Its failures reach the same
    // counter through `log`, and the file is then written again with the longer report.
    if (failures == 0 && std::getenv("KX_LIGHTING_REVIEW")) {
        reviewChecks(log, world, outDir, shot);
        report << "Final failures after asset audit: " << failures << "\n";
        if (!writeCheckFile("[LightingChecks]", path, report.str()))
            failures += 1;
    }
    return failures > 0 ? 1 : 0;
}

} // namespace kx1
