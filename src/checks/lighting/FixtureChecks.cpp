// The fixture group: six street lights, a theatre, a lamp, a lighthouse and a stone beside a salt tank at night.
// The authored fixtures of the street light, theatre and lamp, and the lights the lighting made of them: six
// fixed spotlights beside one sweeping projector, their cached ground samples, their cone and the reuse of the
// static light as time passes.

#include "checks/lighting/ProjectionParts.h"
#include "foundation/Extras.h"
#include "lighting/LightingAssets.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

namespace ProjectionChecks {

namespace {

using Light = DayNightLighting::Light;
using LightingAssets::Definition;
constexpr uint64_t kNone = ~uint64_t{0};

void buildScene(Harness& h) {
    World& world = h.world;
    // Two rows of three: m = 4 gives column 1 and row 1, so it stands at (45.5, 68.5). The facing
    // runs 0, 2, 4, 6 and starts again at 0 for m = 4.
    for (int m = 0; m < 6; ++m)
        world.objects.add("scenery/other/streetlt.ai", 37.5f + 8.0f * float(m % 3), 58.5f + 10.0f * float(m / 3),
                          2 * (m % 4));
    world.objects.add("scenery/building/asitheat.ai", 61.5f, 62.5f, 0);
    world.objects.add("scenery/other/lamp.ai", 36.5f, 73.5f, 0);
    world.objects.add("scenery/other/lightho.ai", 20.5f, 20.5f, 0);
    world.objects.add("scenery/other/srock2.ai", 40.5f, 60.5f, 0);
    world.mapEdit = true;
    buildSaltTank(world, {55, 67, 61, 73}, "Street-light visibility tank");
    world.rebuildIndex();
    world.renderer.zoom = 0.7f;
    world.renderer.centerOn(47.5f, 63.5f, 0);
    // The later checks read the lights, projectors and irradiance grids that these frames leave in
    // the lighting, so the draws must come before lightChecks.
    h.draws(48);
}

bool isFixedSpot(const Light& l) {
    // The lighthouse beam sweeps and is counted among the projectors instead, which keeps the
    // expected number of spots at the six street lights.
    return l.cone > 0 && l.sweep == 0;
}

void authoredChecks(Harness& h) {
    const Definition* street = LightingAssets::findDefinition("streetlt");
    const Definition* theatre = LightingAssets::findDefinition("asitheat");
    const Definition* lamp = LightingAssets::findDefinition("lamp");
    bool cone = false;
    // The size test comes first because the fixture is then read by index. For a unit direction,
    // dz below -0.99 allows a tilt of about 8 degrees from straight down.
    if (street && street->fixtures.size() == 1) {
        const LightingAssets::PointFixture& f = street->fixtures[0];
        cone = f.coneCos > 0 && f.dz < -0.99f && f.sweep == 0;
    }
    h.check(cone, "street-light head has a stationary downward cone");
    bool aligned = street && !street->fixtures.empty();
    for (int v = 0; aligned && v < 4; ++v) {
        const LightingAssets::PointFixture& f = street->fixtures[0];
        const float x = f.x, y = f.y, z = f.z;
        // The expected pixel of the lamp head per view: 32 pixels across and 16 down for a tile,
        // 16 up for a unit of height. The point (1, 0, 0) lands at (32, 16), (-32, 16), (-32, -16)
        // and (32, -16) for views 0 to 3.
        const float px[4] = {32 * (x - y), -32 * (x + y), 32 * (y - x), 32 * (x + y)};
        const float py[4] = {16 * (x + y - z), 16 * (x - y - z), 16 * (-x - y - z), 16 * (y - x - z)};
        float cx = 0, cy = 0;
        // The centre is the mean of the outline's corners. Without an outline it stays at (0, 0),
        // which is then compared like a real centre.
        if (!street->views[v].empty() && !street->views[v][0].outline.empty()) {
            for (const auto& [ox, oy] : street->views[v][0].outline) {
                cx += ox;
                cy += oy;
            }
            cx /= float(street->views[v][0].outline.size());
            cy /= float(street->views[v][0].outline.size());
        }
        // The loop condition tests this result, so the first view that is off by a pixel or more
        // ends the loop and fails the check.
        aligned = std::hypot(cx - px[v], cy - py[v]) < 1;
    }
    h.check(aligned, "source aligns with the native lamp head within one pixel in four views");
    bool planters = theatre && theatre->fixtures.empty();
    for (int v = 0; planters && v < 4; ++v)
        for (const LightingAssets::Feature& feature : theatre->views[v])
            planters = planters && feature.kind != 0;
    h.check(planters, "theater planters no longer have glass emission or a floor lamp source");
    h.check(lamp && !lamp->fixtures.empty() && lamp->fixtures[0].coneCos == 0,
            "ordinary lantern keeps its diffuse light");
}

void lightChecks(Harness& h) {
    DayNightLighting& lighting = h.world.lighting;
    int spots = 0;
    bool cached = true, rejects = true;
    for (size_t i = 0; i < lighting.lights.size(); ++i) {
        const Light& l = lighting.lights[i];
        if (!isFixedSpot(l))
            continue;
        ++spots;
        // The ground point straight under the lamp must receive some light, otherwise the cone
        // points the wrong way or is closed.
        const bool below = lighting.lightReaching(l, {l.x, l.y, 0}, {0, 0, 1}, kNone, true) > 0;
        bool sample = false;
        // The grid holds 33 x 33 = 1089 samples. Index 550 is 16 * 33 + 22, on the middle line and
        // six samples away from the centre at 544. A missing grid leaves the sample false and
        // fails the check.
        if (i < lighting.irradiance.size() && lighting.irradiance[i].size() == 33u * 33u) {
            const DayNightLighting::IrradiancePoint& p = lighting.irradiance[i][550];
            // The attenuation is computed afresh at the cached point. A falloff left out of the
            // cache, or applied to it twice, would show as a difference wherever the falloff is
            // neither 0 nor 1.
            const float again = lighting.lightReaching(l, {p.x, p.y, p.z}, {0, 0, 1}, kNone, true);
            sample = std::fabs(again - p.attenuation) < 0.00001f;
        }
        cached = cached && below && sample;
        // One probe is two units above the head, the other on the ground seven tiles to the side,
        // and both must get exactly zero.
        rejects = rejects && coneFactor(l, {l.x, l.y, l.z + 2}) == 0 && coneFactor(l, {l.x + 7, l.y, 0}) == 0;
    }
    // Without any spot the two flags below would stay true, so this count is what shows that they
    // were tested at all.
    h.check(spots == 6 && lighting.projectors.size() == 1,
            "six fixed spotlights coexist without consuming the four sweeping slots");
    h.check(cached, "fixed-cone ground samples cache the angular falloff exactly once");
    h.check(rejects, "street lighting rejects receivers above and outside its cone");
    // Both values are taken before the clock moves. If the scene key depended on the time, the
    // draw at 3.5 would change it or raise the build count.
    const uint64_t signature = lighting.sceneKey, builds = lighting.irradianceBuilds;
    lighting.clockOverride = 3.5;
    h.draw();
    h.check(lighting.sceneKey == signature && lighting.irradianceBuilds == builds,
            "fixed spots and sweeping lighthouse reuse static irradiance as time advances");
}

void shots(Harness& h) {
    World& world = h.world;
    // Four quarter turns bring the view back to where it began, which the film relies on when it
    // starts counting from view 0. The hour also ends at night.
    for (int r = 0; r < 4; ++r) {
        world.lightingHour() = 0;
        h.captureShot("fixtures_night_" + std::to_string(r));
        world.lightingHour() = 12;
        h.captureShot("fixtures_day_" + std::to_string(r));
        world.lightingHour() = 0;
        world.rotateView(1);
    }
}

} // namespace

int fixtureGroup(Harness& h, bool video) {
    GroupStart start(h.world);
    World& world = h.world;
    world.lighting.clockOverride = 0;
    buildScene(h);
    authoredChecks(h);
    lightChecks(h);
    shots(h);
    h.check(switchOffRestores(h), "fixture showcase restores exact original pixels when switched off");
    // The film needs the lighting on, so the switch is set again after the check that turned it
    // off.
    featureFlags().daynight = true;
    h.finishReport("fixture-checks.txt", "[FixtureChecks]");
    if (video && h.log.failures == 0) {
        int view = 0;
        h.stream(
            1152,
            [&](int k) {
                // 1152 frames are four views of 288, which is 12 seconds each at the clock's 24
                // frames a second. Frame 288 is the first one of view 1.
                const int v = k / 288;
                if (v != view) {
                    world.rotateView(v - view);
                    view = v;
                }
                world.lighting.clockOverride = k / 24.0;
            },
            [](int k) { return "Stationary street-light cones - view " + std::to_string(k / 288 + 1) + " of 4"; });
    }
    // The fixed clock and hour are given up here whether or not the film ran.
    world.lighting.clockOverride = -1;
    world.lightingHour() = -1;
    return h.log.failures;
}

} // namespace ProjectionChecks

} // namespace kx1
