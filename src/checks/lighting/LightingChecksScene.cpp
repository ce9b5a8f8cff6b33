// The lighting checks' scene group on the populated fixture: pictures through the day, whole frames compared with
// the lighting on and off, the lighting's statistics against its budgets, timed camera pans, the lighting clock
// of a running zoo and the graphics quality presets.

#include "checks/lighting/LightingChecks.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace kx1 {

namespace LightingChecks {

namespace {

float cornerHeight(const World& world, int x, int y) {
    const WorldMap::Tile* t = world.map.tile(x, y);
    return t ? float(t->corner[0]) : 0.0f;
}

// The lighting's figures of the frame just drawn, as the checks name them.
struct FrameFigures {
    // A plain copy, so the figures of one frame can be kept and compared with those of a later
    // one; sceneChecks holds on to High's this way.
    uint32_t visibleLights = 0, sunShadowCasters = 0, newRays = 0, lightmapWidth = 0, lightmapHeight = 0,
             emissivePixels = 0, shapeFaces = 0, sunMapSize = 0, actorFaces = 0;
    float sunMapSoftness = 0;
};

// Reads what the last draw left behind, so a frame must be drawn between a change of hour, zoom or
// preset and this call.
FrameFigures figures(const DayNightLighting& l) {
    FrameFigures f;
    f.visibleLights = l.statistics.lights;
    f.newRays = l.statistics.irradiancePoints; // light samples traced this frame, not taken from the cache
    f.lightmapWidth = l.statistics.targetWidth;
    f.lightmapHeight = l.statistics.targetHeight;
    f.emissivePixels = l.statistics.patchesDrawn;
    // Faces are added up for each selected instance, but casters by owner, so an owner with
    // several instances counts as one caster.
    std::set<uint64_t> casters;
    for (const DayNightLighting::Instance& i : l.instances)
        if (i.selected && i.model) {
            f.shapeFaces += uint32_t(i.model->quads.size());
            casters.insert(i.ownerId);
        }
    // The sun casts shadows only while it shines; at night nothing is a sun shadow caster.
    f.sunShadowCasters = GraphicsQuality::sunShadows() && l.sky.sunStrength >= 0.02f ? uint32_t(casters.size()) : 0;
    // Clamped at 0 before the cast, since a negative resolution would turn into a huge unsigned
    // size.
    f.sunMapSize = uint32_t(std::max(l.sunSlots[0].resolution, 0));
    f.sunMapSoftness = l.sunSlots[0].softness;
    f.actorFaces = uint32_t(l.actorFaces.size());
    return f;
}

// The whole output after one frame of the world, w x h ARGB8888 words; empty when the read-back fails.
std::vector<uint32_t> capture(World& world, SDL_Renderer* renderer, int w, int h) {
    // The frame is drawn even when the size is zero and nothing can be read back.
    world.draw(renderer);
    if (w <= 0 || h <= 0)
        return {};
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    const SDL_Rect all{0, 0, w, h};
    if (RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {};
    return pixels;
}

// Used after a change of hour or preset, so that the figures are not read from the very first
// frame under the new setting.
void drawTimes(World& world, SDL_Renderer* renderer, int count) {
    for (int i = 0; i < count; ++i)
        world.draw(renderer);
}

// The height is that of tile 39, 39 whatever x and y are, so the timed pans move the camera over
// the ground without bobbing with the terrain.
void centre(World& world, float x, float y) {
    world.renderer.centerOn(x, y, cornerHeight(world, 39, 39));
}

void qualityLine(std::ostream& report, const char* name, const FrameFigures& f) {
    report << "Quality " << name << ": sun map " << f.sunMapSize << ", " << f.shapeFaces << " shape faces, "
           << f.actorFaces << " actor faces.\n";
}

} // namespace

// The steps build on each other: the unlit picture is taken first as the reference, the night
// figures rely on frames already drawn, and the view is brought back before the reference is
// compared again. It finishes with the feature flag restored, the hour following the clock and the
// High preset in use.
void sceneChecks(const LightingCheckLog& log, std::ostream& report, World& world, SDL_Renderer* renderer,
                 const std::function<void(const char*)>& shot, const SDL_Rect& viewport) {
    // This and hour below are references to the live settings, so an assignment takes effect with
    // the next frame drawn.
    bool& lit = featureFlags().daynight;
    const bool dayNight = lit;
    double& hour = world.lighting.hourOverride;
    auto take = [&](const std::string& name) { shot(name.c_str()); };

    // Scene and pixels.
    lit = false;
    take("lighting_off");
    int w = 0, h = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    // The reference for two later comparisons: the night picture must differ from it inside the
    // viewport only, and the last unlit picture must equal it. Without a renderer the size stays 0
    // and it is empty.
    const std::vector<uint32_t> off = capture(world, renderer, w, h);

    lit = true;
    hour = 12;
    drawTimes(world, renderer, 50);
    take("lighting_noon");
    FrameFigures f = figures(world.lighting);
    log.check("daytime projects solid mesh shadows", f.sunShadowCasters >= 1 && f.shapeFaces <= 80000);
    log.check("local-light index matches exhaustive obstruction rays", world.lighting.occlusionIndexMatches());
    log.check("daylight shows no electric light sources", f.visibleLights == 0 && f.newRays == 0);

    hour = 18;
    take("lighting_sunset");
    hour = 17.5;
    take("lighting_low_sun");
    hour = 0;
    take("lighting_midnight");
    // No frame is drawn here between setting the hour and reading the figures, other than the one
    // the shot itself must draw.
    f = figures(world.lighting);
    log.check("night has no directional sun shadows", f.sunShadowCasters == 0);
    log.check("night restores the source art's emissive pixels", f.emissivePixels >= 1 && f.emissivePixels <= 160);
    {
        const std::vector<uint32_t> night = capture(world, renderer, w, h);
        long inside = 0, outside = 0;
        // Images of unequal size, or none at all, skip the loop. The check then fails for want of
        // changed pixels inside.
        if (night.size() == off.size() && !night.empty())
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t at = size_t(y) * size_t(w) + size_t(x);
                    if (night[at] == off[at])
                        continue;
                    // The viewport's right and bottom edges are exclusive, so a change in the
                    // column at x plus w counts as outside.
                    const bool in = x >= viewport.x && x < viewport.x + viewport.w && y >= viewport.y &&
                                    y < viewport.y + viewport.h;
                    (in ? inside : outside) += 1;
                }
        // A failed or missing read-back counts as no change inside.
        log.check("lighting changes map pixels and leaves outside the viewport alone", inside > 10000 && outside == 0);
    }
    f = figures(world.lighting);
    log.check("light, mesh and lightmap budgets enforced", f.visibleLights >= 1 && f.visibleLights <= 96 &&
                                                               f.shapeFaces <= 80000 && f.lightmapWidth <= 640 &&
                                                               f.lightmapHeight <= 640);
    // By now midnight has been drawn for both the shot and the capture with the same camera, so
    // every light sample should come from the cache.
    log.check("warm scene reuses static 3D light rays", f.newRays == 0);
    report << "Night: " << f.visibleLights << " lights, " << f.newRays << " new rays; " << f.lightmapWidth << "x"
           << f.lightmapHeight << " lightmap.\n";

    // Four turns bring the view round to where it started, which the comparison with the first
    // unlit picture depends on.
    for (int r = 0; r < 4; ++r) {
        hour = 12;
        take("lighting_day_rotation_" + std::to_string(r));
        hour = 0;
        take("lighting_night_rotation_" + std::to_string(r));
        world.rotateView(1);
    }
    // The lightmap must keep within 640 by 640 even when zooming out brings more of the map into
    // view.
    for (const float zoom : {0.5f, 2.0f}) {
        world.renderer.zoom = zoom;
        hour = 0;
        take(zoom < 1 ? "lighting_night_zoom_out" : "lighting_night_zoom_in");
        f = figures(world.lighting);
        log.check("zoom preserves lightmap bounds", f.lightmapWidth <= 640 && f.lightmapHeight <= 640);
    }
    world.renderer.zoom = 1;

    hour = 6.5;
    take("lighting_sunrise");
    // Zoom, rotation and centre must all match those of the first capture, or the pixels would
    // differ for reasons other than the lighting.
    centre(world, 39, 39);
    lit = false;
    const std::vector<uint32_t> after = capture(world, renderer, w, h);
    // Two failed read-backs would be equal, so the reference must not be empty.
    log.check("switching off restores the original world pixels", !off.empty() && after == off);

    // Frame-timing pans: only the world's draw and the present are timed, without vertical sync.
    SDL_RendererInfo info{};
    // The flags are read before vertical sync is switched off, so that it is switched on again
    // afterwards only if it was on before.
    const bool named = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name;
    const bool vsync = named && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (renderer)
        SDL_RenderSetVSync(renderer, 0);
    report << "Renderer: " << (named ? info.name : "unknown") << ", " << w << "x" << h
           << ". Timings include moving sky, camera pans, world draw and present; HUD/simulation excluded.\n";
    FrameProfileState& profile = frameProfileState();
    const bool recording = profile.recording;
    // Each mode is timed twice, and the passes are reported apart, so costs that fall only on
    // first use show up as a difference between them.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* mode : {"off", "noon", "night"}) {
            const bool day = std::string(mode) == "noon";
            lit = std::string(mode) != "off";
            const double base = day ? 12 : 0;
            hour = base;
            profile.runTotals.clear();
            profile.recording = true;
            std::vector<double> samples;
            for (int i = 0; i < 132; ++i) {
                SDL_PumpEvents();
                // The camera follows a circle five tiles in radius about 39, 39. The last of the
                // 132 frames is at 5.24 radians, a little short of a full turn.
                const float a = 0.04f * float(i);
                centre(world, 39 + 5 * std::sin(a), 39 + 5 * std::cos(a));
                // The hour creeps forward so that the sky keeps moving: the last frame is 131/1800
                // of an hour on, a little over four minutes.
                if (lit)
                    hour = base + i / 1800.0;
                beginFrameProfile();
                const uint64_t start = SDL_GetPerformanceCounter();
                world.draw(renderer);
                RenderScale::renderPresent(renderer);
                const uint64_t end = SDL_GetPerformanceCounter();
                // The first 12 frames are warm-up and are not sampled, which leaves 120.
                if (i >= 12)
                    samples.push_back(double(end - start) * 1000.0 / double(SDL_GetPerformanceFrequency()));
            }
            profile.recording = recording;
            // These averages divide by all 132 frames, warm-up included, so they need not add up
            // to the mean below.
            for (const auto& [scope, total] : profile.runTotals)
                report << "  " << scope << ": " << total / 132 << " ms.\n";
            std::sort(samples.begin(), samples.end());
            const size_t n = samples.size();
            const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(n);
            // Of the 120 sorted samples the median is number 60 and the 95th percentile number
            // 114, counting from 0.
            report << "Pan pass " << pass << " " << mode << ": mean " << mean << " ms, median " << samples[n / 2]
                   << " ms, p95 " << samples[n * 95 / 100] << " ms.\n";
        }
    if (renderer && vsync)
        SDL_RenderSetVSync(renderer, 1);
    lit = true;
    hour = -1;

    // The lighting clock follows a running zoo; the step is compared on the cycle, across midnight too.
    world.paused = false;
    const double before = world.worldClock;
    world.update(SDL_GetKeyboardState(nullptr), 0.5f, -1.0f);
    // Adding 24 before the remainder keeps a step over midnight positive: from 23.9 to 0.1 is
    // -23.8, which becomes 0.2. A clock running backwards by 0.2 would come out as 23.8, and the
    // limit of 12 below rejects it.
    const double advanced = std::fmod(cycleHour(world.worldClock) - cycleHour(before) + 24.0, 24.0);
    log.check("running zoo advances the lighting clock",
              std::fabs(world.worldClock - before - 0.5) <= 0.0001 && advanced > 0 && advanced < 12);
    take("lighting_live_clock");
    world.paused = true;
    take("lighting_paused_clock");

    // The quality presets, each for this run only.
    hour = 12;
    // No preset is chosen before this measurement, so the run must already be at High for the
    // comparisons below to hold. Noon is used because the sun maps are what is compared.
    drawTimes(world, renderer, 20);
    const FrameFigures high = figures(world.lighting);
    qualityLine(report, "High", high);

    GraphicsQuality::useRunPreset(GraphicsQuality::Low);
    drawTimes(world, renderer, 30);
    take("lighting_quality_low");
    f = figures(world.lighting);
    qualityLine(report, "Low", f);
    log.check("Low makes smaller, hard-edged sun maps",
              f.sunMapSize > 0 && f.sunMapSize < high.sunMapSize && f.sunMapSoftness == 0);
    log.check("Low lights no more shapes than its budget", f.shapeFaces <= uint32_t(GraphicsQuality::shadowRange()));
    {
        bool onlyMarked = true;
        // A face's instance number runs through the fixed instances first and the actors after
        // them: with 200 fixed ones, 203 means actorInstances[3]. Faces of fixed instances are
        // skipped, and with no actor faces the check passes.
        const size_t statics = world.lighting.instances.size();
        for (const DayNightLighting::Face& face : world.lighting.actorFaces) {
            if (face.instance < statics)
                continue;
            const size_t k = face.instance - statics;
            // The range is tested before the actor is looked up, so an index past the end fails
            // the check instead of reading beyond the list. Both surface flags must be set for an
            // actor that still has faces.
            onlyMarked = onlyMarked && k < world.lighting.actorInstances.size() &&
                         world.lighting.actorInstances[k].surfaceFlags[0] != 0 &&
                         world.lighting.actorInstances[k].surfaceFlags[1] != 0;
        }
        log.check("Low's animals and guests are not lit in 3D", onlyMarked);
    }

    GraphicsQuality::useRunPreset(GraphicsQuality::Ultra);
    drawTimes(world, renderer, 30);
    take("lighting_quality_ultra");
    f = figures(world.lighting);
    report << "Quality Ultra: sun map " << f.sunMapSize << ".\n";
    // Strictly larger than High's, so a preset that left the old maps in place would fail.
    log.check("Ultra makes larger sun maps", f.sunMapSize > high.sunMapSize);

    GraphicsQuality::useRunPreset(GraphicsQuality::High);
    drawTimes(world, renderer, 30);
    f = figures(world.lighting);
    qualityLine(report, "High again", f);
    // The smaller count is taken from the larger, because the unsigned difference would otherwise
    // wrap round.
    const uint32_t drift =
        f.shapeFaces > high.shapeFaces ? f.shapeFaces - high.shapeFaces : high.shapeFaces - f.shapeFaces;
    // Sun map size and actor faces must return exactly, while shape faces may differ by one
    // hundredth: 5000 faces allow a drift of 50, and fewer than 100 allow none.
    log.check("High again is as it was", f.sunMapSize == high.sunMapSize &&
                                             f.shapeFaces <= uint32_t(GraphicsQuality::shadowRange()) &&
                                             drift <= high.shapeFaces / 100 && f.actorFaces == high.actorFaces);

    lit = dayNight;
    hour = -1;
}

} // namespace LightingChecks

} // namespace kx1
