/*
 * Runs a night-lighting self-test on a small blank map holding a helicopter team, its pad and two
 * buildings, and answers 0 or 1. The checks first read artwork directly, counting lens pixels and
 * patch weights per side and frame, then set the helicopter's clock and phase by hand, draw, and
 * inspect the lights that the draw left in the world. They run in sequence on one shared
 * helicopter and one day-night flag, so each stage starts from the state left by the one before.
 * Results gather in one log, while pictures or files that could not be written are counted beside
 * it and also fail the run.
 */
#include "checks/lighting/BeaconChecks.h"

#include "assets/Animation.h"
#include "checks/CheckKit.h"
#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "lighting/LightMaterial.h"
#include "lighting/LightingAssets.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace kx1 {

namespace BeaconChecks {

// Counts the visible pixels of one pad frame that lie inside a lens region of colour class `kind`
// and also pass that class's colour test. Zero stands both for no match and for missing artwork,
// definition or pixels, so a caller can't tell these apart. Overlapping regions of the same class
// count a shared pixel once each.
int padLensPixels(Animation* pad, int side, int frame, int kind) {
    if (!pad)
        return 0;
    const Animation::LightingFrame lf = pad->lightingFrame(static_cast<CompassDirection>(side), frame);
    const LightingAssets::Definition* helibase = LightingAssets::findDefinition("helibase");
    if (!lf.surface || !helibase)
        return 0;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(lf.surface, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0)
        return 0;
    int count = 0;
    for (const LightingAssets::Feature& f : helibase->views[LightingAssets::viewIndex(side)]) {
        if (f.colourClass != kind) // the regions are told apart by their colour test
            continue;
        for (int i = 0; i < rgba->h; ++i)
            for (int j = 0; j < rgba->w; ++j) {
                // Regions are measured from the sprite's origin, so the pixel's centre is taken
                // relative to it: column 10 with origin 8 gives 2.5, or -2.5 for a mirrored frame,
                // whose regions are stored unmirrored.
                float x = float(j) + 0.5f - float(lf.originX);
                if (lf.mirrored)
                    x = -x;
                const float y = float(i) + 0.5f - float(lf.originY);
                if (!f.contains(x, y))
                    continue;
                // Rows are stepped by the pitch, not the width, because a surface may pad its
                // rows; dividing by 4 turns bytes into 32-bit pixels.
                const uint32_t word =
                    static_cast<const uint32_t*>(rgba->pixels)[size_t(i) * size_t(rgba->pitch / 4) + size_t(j)];
                uint8_t r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(word, rgba->format, &r, &g, &b, &a);
                if (a > 0 && colourInClass(kind, r, g, b))
                    ++count;
            }
    }
    SDL_UnlockSurface(rgba.get());
    return count;
}

// Folds the rendered frame into one number by xor and multiply, letting the 64-bit product wrap.
// The result depends on pixel order as well as on the values. Compare two hashes only when both
// reads reported success through `readOk`.
uint64_t renderedFrameHash(SDL_Renderer* renderer, bool* readOk) {
    int w = 0, h = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint32_t> buffer(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    const SDL_Rect all{0, 0, w, h};
    bool ok =
        w > 0 && h > 0 && RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, buffer.data(), w * 4) == 0;
    // A failed read may have filled part of the buffer; clearing it makes the hash depend on the
    // size alone.
    if (!ok)
        std::fill(buffer.begin(), buffer.end(), 0);
    if (readOk)
        *readOk = ok;
    uint64_t hash = 0x14650fb0739d0383ull;
    for (uint32_t word : buffer)
        hash = (hash ^ word) * 0x100000001b3ull;
    return hash;
}

} // namespace BeaconChecks

namespace {

using BeaconChecks::padLensPixels;

const char* const kStates[] = {"warmup", "fly", "level", "fire"};

// The lights a frame holds: the point lights and the patches of glowing sprite parts.
std::vector<const DayNightLighting::Light*> frameLights(const DayNightLighting& lighting) {
    // The answer points into the lighting's own lists, so use it before the next draw refills
    // them.
    std::vector<const DayNightLighting::Light*> out;
    for (const auto& l : lighting.lights)
        out.push_back(&l);
    for (const auto& l : lighting.patches)
        out.push_back(&l);
    return out;
}

// Counts the lights whose id lies in the aircraft marker range, 2000 to 2009 inclusive; each true
// comparison adds one.
int markerLights(const DayNightLighting& lighting) {
    int n = 0;
    for (const DayNightLighting::Light* l : frameLights(lighting))
        n += l->definitionId >= 2000 && l->definitionId <= 2009;
    return n;
}

// Whether a light of `id` shows one of the patch textures.
bool lightWithPatch(const DayNightLighting& lighting, int id, const std::vector<LightMaterial>& patches) {
    for (const DayNightLighting::Light* l : frameLights(lighting)) {
        // Lights without a texture are skipped, or one would match a patch that has no texture
        // either.
        if (l->definitionId != id || !l->texture)
            continue;
        for (const LightMaterial& m : patches)
            if (m.texture == l->texture)
                return true;
    }
    return false;
}

bool anyLight(const DayNightLighting& lighting, int id) {
    for (const DayNightLighting::Light* l : frameLights(lighting))
        if (l->definitionId == id)
            return true;
    return false;
}

// The aircraft at rest on its pad's slot, heading north.
void park(Staff::Member& m, const Staff::Type& type) {
    float offset[2];
    Staff::facingOffset(offset, m.facing, type.slotX, type.slotY);
    m.flightX = m.x + offset[0];
    m.flightY = m.y + offset[1];
    m.flightZ = type.slotZ;
    m.dirX = 0;
    m.dirY = -1;
}

// Carries what the checks share. The world, renderer, folder name and draw callback are held by
// reference and must outlive the run. A failed check, a lost picture and a lost file weigh the
// same in failures().
struct Run {
    World& world;
    SDL_Renderer* renderer;
    const std::string& outDir;
    const std::function<void()>& drawFrame;
    CheckLog log;
    int lostShots = 0;
    int lostFiles = 0; // the report and the table, when they could not be written

    void check(bool ok, const std::string& text) { writeCheckLine(log, text, ok); }
    int failures() const { return log.failures + lostShots + lostFiles; }

    void writeReport() {
        if (!writeCheckFile("[BeaconChecks]", outDir + "/beacon-checks.txt", log.report.str()))
            ++lostFiles;
    }

    // Reads the frame back and saves it as a PNG. The steps are chained, so the first that fails,
    // an empty output size included, skips the rest and counts one lost shot. The surface and the
    // read use the same pixel format, so the bytes need no conversion.
    void saveShot(const std::string& name) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
            w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888) : nullptr,
            SDL_FreeSurface);
        const SDL_Rect all{0, 0, w, h};
        const bool ok = s &&
                        RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
                        IMG_SavePNG(s.get(), (outDir + "/" + name + ".png").c_str()) == 0;
        if (!ok)
            ++lostShots;
    }
};

} // namespace

// Answers 0 when every check passed and every output was written, else 1. The two early exits come
// before the day-night flag and the lighting hour are touched, so they have nothing to put back.
int runBeaconChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                    const std::function<void()>& drawFrame) {
    Run run{world, renderer, outDir, drawFrame, {}};
    world.loadBlank(80, 80);
    world.paused = true;
    world.renderer.zoom = 1.0f;
    world.mapEdit = true;

    int typeIndex = -1;
    for (size_t i = 0; i < world.staff.types.size() && typeIndex < 0; ++i)
        if (world.staff.types[i].kind == Staff::Helicopter)
            typeIndex = int(i);
    run.check(typeIndex >= 0, "native helicopter team definition exists");
    if (typeIndex < 0) {
        run.writeReport();
        return 1;
    }
    const int id = world.staff.hire(typeIndex, 38.5f, 37.5f, world.map, world.fences, 0);
    Staff::Member* member = id >= 0 ? world.staff.member(id) : nullptr;
    run.check(member != nullptr, "real helicopter team can be hired");
    if (!member) {
        run.writeReport();
        return 1;
    }
    Staff::Member& m = *member;
    const Staff::Type& type = world.staff.types[size_t(typeIndex)];
    m.anim = "idle";
    park(m, type);
    world.objects.add("scenery/building/cinema.ai", 44.5f, 40.5f, 0);
    world.objects.add("scenery/building/dkarcade.ai", 34.5f, 44.5f, 0);
    // Lays a cross of paths, column 41 and row 42, inside the 18 by 16 tile block: 18 + 16 - 1 =
    // 33 tiles.
    for (int y = 32; y <= 47; ++y)
        for (int x = 31; x <= 48; ++x)
            if (x == 41 || y == 42)
                world.map.setPath(x, y, "path");
    world.rebuildIndex();
    world.renderer.centerOn(40, 39, 2);

    // A reference, so the assignments below switch the program's own flag; the value found on
    // entry is written back at the end.
    bool& daynight = featureFlags().daynight;
    const bool daynightOnEntry = daynight;
    daynight = true;
    world.lightingHour() = 0;
    for (int i = 0; i < 30; ++i)
        drawFrame();
    CheckFile csv("[BeaconChecks]", outDir + "/beacon-frames.csv");
    // Both kinds of rows share these columns: helipad rows hold counts of lens pixels, aircraft
    // rows hold summed patch weights.
    csv << "state,side,frame,steady_pixels,beacon_pixels\n";

    // The pad and the aircraft, per side.
    Animation* padUsed = type.baseUsedArt;
    const int padFrames = padUsed ? padUsed->maxFrames : 0;
    run.check(padUsed && padFrames == 9, "helipad has native used animation");
    for (int s = 0; s < 4; ++s) {
        const std::string side = std::to_string(s);
        int steadyMax = 0, beaconMax = 0;
        // Starts false when there are no frames, so that a loop that never runs can't pass the
        // check.
        bool everyFramePatched = padFrames > 0;
        std::set<int> beaconValues;
        bool firstPatchTexture = false;
        for (int f = 0; f < padFrames; ++f) {
            const int steady = padLensPixels(padUsed, s, f, 12), beacon = padLensPixels(padUsed, s, f, 13);
            csv << "helipad-used," << s << ',' << f << ',' << steady << ',' << beacon << '\n';
            steadyMax = std::max(steadyMax, steady);
            beaconMax = std::max(beaconMax, beacon);
            // Keeps the distinct beacon counts of this side. Counts of 5, 0, 5 leave two values
            // and show a changing beacon; the same count in every frame leaves one and fails.
            beaconValues.insert(beacon);
            const std::vector<LightMaterial>& patches =
                *findLightMaterial(*padUsed, renderer, static_cast<CompassDirection>(s), f, 239);
            everyFramePatched = everyFramePatched && !patches.empty();
            if (f == 0)
                firstPatchTexture = !patches.empty() && patches.front().texture != nullptr;
        }
        run.check(padUsed && steadyMax >= 12 && beaconMax >= 1 && everyFramePatched,
                  "helipad view " + side + " blue guide lenses and red beacon emit");
        run.check(padUsed && beaconValues.size() >= 2 && firstPatchTexture,
                  "helipad view " + side + " beacon follows native varying frames");
        for (const char* state : kStates) {
            Animation* anim = world.staff.animation(m, state);
            int markersMin = 1 << 30, beaconMin = 1 << 30, sumMax = 0;
            const int frames = anim ? anim->maxFrames : 0;
            for (int f = 0; f < frames; ++f) {
                // Sums the patch weights of one marker part in this frame: part 0 is the position
                // markers, part 1 the beacon.
                auto weight = [&](unsigned part) {
                    int sum = 0;
                    for (const LightMaterial& p : *findLightMaterial(*anim, renderer, static_cast<CompassDirection>(s),
                                                                     f, helicopterMarkerId(state, part)))
                        sum += p.weight;
                    return sum;
                };
                const int markers = weight(0), beacon = weight(1);
                csv << state << ',' << s << ',' << f << ',' << markers << ',' << beacon << '\n';
                markersMin = std::min(markersMin, markers);
                beaconMin = std::min(beaconMin, beacon);
                sumMax = std::max(sumMax, markers + beacon);
            }
            // The minimums make the weakest frame decide: each must keep a marker weight of 2 and
            // a beacon weight of 1, and none may exceed 24 together. A state whose animation
            // exists but has no frames passes.
            run.check(anim && (frames == 0 || (markersMin >= 2 && beaconMin >= 1 && sumMax <= 24)),
                      std::string(state) + " view " + side + " attachments stay on airframe in every frame");
        }
    }

    // The table is whole: a table that was lost counts before the film is decided.
    if (!csv.finish())
        ++run.lostFiles;

    run.check(!colourInClass(12, 200, 25, 20) && !colourInClass(13, 200, 180, 60),
              "painted tail and rotor are not whole-sprite glow masks");
    run.check(helicopterMarkerId("idle", 0) == 0 && helicopterMarkerId("shadowfly", 0) == 0 &&
                  helicopterMarkerId("missing", 1) == 0,
              "unknown, idle and shadow aircraft states have no powered marker map");

    // The pad's clock: the member's age drives the pad's frame and the beacon's pulse here.
    const float padMs = padUsed ? std::max(float(padUsed->frameTime), 1.0f) : 1.0f;
    // Sets the age a little past the start of frame 4: at 100 ms a frame it is 0.41 s, and 410 /
    // 100 falls in frame 4. The extra tenth keeps rounding from landing in frame 3.
    m.age = padMs * 4.1 / 1000;
    m.animTime = float(m.age);
    run.check(padUsed && world.staff.baseFrame(m, padUsed) == 4,
              "helipad uses current native frame rather than frozen frame zero");
    drawFrame();
    const int facing = world.renderer.facing(0, -1);
    run.check(padUsed && lightWithPatch(world.lighting, 239,
                                        *findLightMaterial(*padUsed, renderer, CompassDirection(facing), 4, 239)),
              "runtime helipad emission uses the same frame as its artwork");
    // The key is taken before the clock moves on by 0.1 s and must survive the next draw, although
    // the beacon's time has changed.
    const uint64_t key = world.lighting.structureKey;
    m.age += 0.1;
    m.animTime += 0.1f;
    drawFrame();
    run.check(world.lighting.structureKey == key, "beacon frames do not invalidate static geometry");
    run.check(markerLights(world.lighting) == 0, "parked aircraft markers are switched off");

    m.heliPhase = 1;
    m.anim = "warmup";
    m.animTime = 0.2f;
    m.age = 0.09;
    drawFrame();
    run.check(markerLights(world.lighting) == 2, "powered startup enables markers and pulse");
    // Only the age changes between these two draws, so the light that disappears must be the one
    // pulsed by the age; animation time and phase stay as they were.
    m.age = 0.5;
    drawFrame();
    run.check(markerLights(world.lighting) == 1, "beacon turns off between pulses while position markers stay lit");
    run.check(world.lighting.effectLights.empty(), "aircraft markers do not allocate camera-flash ground lights");

    Animation* warmup = world.staff.animation(m, "warmup");
    m.heliPhase = 7;
    m.animTime = 0.2f;
    bool spinDown = false;
    if (warmup) {
        // Spin-down plays the warm-up backwards, so the expected frame counts back from the last.
        // With 50 ms frames, 0.2 s is 4 frames, and an animation of 20 frames should show 19 - 4 =
        // 15. Times beyond its length hold at frame 0.
        const int held = int(200.0f / std::max(float(warmup->frameTime), 1.0f));
        spinDown = world.staff.frameOf(m, warmup) == std::max(0, warmup->maxFrames - 1 - held);
    }
    run.check(spinDown, "spin-down lighting samples the reversed native pose");

    world.lightingHour() = 12;
    drawFrame();
    // The fixtures of buildings stay listed by day with no night to scale them; nothing may glow.
    run.check(world.lighting.patches.empty() && world.lighting.effectLights.empty() &&
                  (world.lighting.lights.empty() || world.lighting.sky.night <= 0.001f),
              "daylight suppresses aircraft and pad emission");

    // Draws unlit, then lit, then unlit again, and compares the two unlit frames, so anything the
    // lit pass leaves behind shows up. The first is drawn with the hour at 12 and the second at 0,
    // so the hour must not affect an unlit frame either. The helicopter and the view must not
    // change in between.
    daynight = false;
    drawFrame();
    bool read1 = false, read2 = false;
    const uint64_t h1 = BeaconChecks::renderedFrameHash(renderer, &read1);
    daynight = true;
    world.lightingHour() = 0;
    drawFrame();
    daynight = false;
    drawFrame();
    const uint64_t h2 = BeaconChecks::renderedFrameHash(renderer, &read2);
    // Two failed read-backs hash alike: they prove nothing, so they fail the check.
    run.check(read1 && read2 && h1 == h2 && !Animation::lightingActive,
              "switching lighting off restores the original rendered frame");

    daynight = true;
    world.lightingHour() = 0;
    m.heliPhase = 3;
    m.anim = "fly";
    m.animTime = 0.2f;
    // Moves the aircraft off its pad and up while the member's own position stays, so the pad's
    // lights must come from the pad and not from the aircraft.
    m.flightX = m.x + 1;
    m.flightY = m.y;
    m.flightZ = 8;
    m.age = padMs * 6.1 / 1000;
    drawFrame();
    run.check(padUsed && anyLight(world.lighting, 239), "pad guide lights keep operating while the helicopter is away");

    const int view = world.renderer.facing(0, -1);
    // Checks each object that has a secondary light definition and artwork in use; others add no
    // line to the report. The patches are looked up for the object's current frame and this view,
    // under the definition's id plus 3000, the same id its light must carry.
    for (const PlacedObjects::Object& o : world.objects.objects) {
        const LightingAssets::Definition* d = LightingAssets::findDefinition(o.typeName);
        if (!d || !d->secondary || !o.useArt)
            continue;
        const std::vector<LightMaterial>& patches =
            *findLightMaterial(*o.useArt, renderer, CompassDirection(view), o.animFrame(o.useArt), d->id + 3000);
        run.check(lightWithPatch(world.lighting, d->id + 3000, patches) && !o.occupied,
                  std::string(d->objectName) + " empty building runs its native fixture sequence at night");
    }

    for (int n = 0; n < 4; ++n) {
        drawFrame();
        // The shot comes before the turn, so picture 0 shows the view in which the checks ran.
        run.saveShot("beacons-night-" + std::to_string(n));
        world.rotateView(1);
    }
    // Written before the film, so lost shots and a failed film show only in the returned value,
    // not in the report.
    run.writeReport();
    const char* word = std::getenv("KX_LIGHTING_BENCH");
    // The film runs only on request and only after a run without failures. The lost-shot count is
    // therefore 0 here, and a failed film raises it to 1.
    if (word && std::string(word) == "beacon-video" && run.failures() == 0 &&
        !BeaconChecks::streamBeaconVideo(world, resources, renderer, drawFrame, m, type))
        run.lostShots = std::max(run.lostShots, 1);
    // Hour and flag are put back only after the film, which therefore starts at hour 0 with
    // lighting on.
    world.lightingHour() = -1;
    daynight = daynightOnEntry;
    return run.failures() != 0 ? 1 : 0;
}

} // namespace kx1
