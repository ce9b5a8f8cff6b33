// The high-definition groups: the baked lighting layers of HD art against the native light materials. "hd-materials"
// looks at one street light of an HD sample mod; "hd-review" compares the materials of a table of poses, withholds
// and breaks a baked map of an isolated review pack and switches the pack off and on, then takes review shots.

#include "assets/HdArtTools.h"
#include "checks/CheckKit.h"
#include "checks/lighting/ProjectionParts.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightMaterial.h"
#include "mods/Mods.h"
#include "render/HdArt.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace kx1 {

namespace ProjectionChecks {

namespace {

namespace fs = std::filesystem;
// The label is compared as text, through std::string, because comparing two char pointers would
// compare addresses.
constexpr const char* kBaked = "baked HD material";
// Indexed by the view number that is also cast to CompassDirection, and used to build the name of
// a body picture such as "NE_0".
const char* const kViewNames[] = {"NE", "SE", "SW", "NW"};

// Sets the global zoom permission and leaves it set, so callers reset it when they are done. The
// list is returned as a copy, which lets a caller hold the native and the HD list of one pose at
// the same time.
std::vector<LightMaterial> materials(Harness& h, Animation& art, int view, int frame, int id, bool hd) {
    Animation::zoomedInAllowed = hd;
    return *findLightMaterial(art, h.renderer, static_cast<CompassDirection>(view), frame, id);
}

bool allBaked(const std::vector<LightMaterial>& list) {
    // An empty list is not baked; otherwise a pose whose HD materials are missing would pass as
    // complete.
    if (list.empty())
        return false;
    for (const LightMaterial& m : list)
        if (std::string(m.label) != kBaked)
            return false;
    return true;
}

// A baked entry's texture is four times its rectangle, which lies within the W x H frame.
bool keepsResolution(const LightMaterial& m, int W, int H, uint64_t* pixels = nullptr) {
    int tw = 0, th = 0;
    // A failed query counts as a 0 x 0 texture, which cannot match a rectangle of real size. An 8
    // x 5 rectangle needs a texture of 32 x 20.
    if (!m.texture || SDL_QueryTexture(m.texture, nullptr, nullptr, &tw, &th) != 0)
        tw = th = 0;
    if (pixels)
        *pixels += uint64_t(tw) * uint64_t(th);
    return tw == 4 * m.width && th == 4 * m.height && m.x >= 0 && m.y >= 0 && m.x + m.width <= W && m.y + m.height <= H;
}

// The alpha of the materials drawn in order, unblended, into a (W s) x (H s) picture; zeros (and a counted
// failure) when the picture cannot be made or read.
std::vector<uint8_t> renderMaterialAlpha(Harness& h, const std::vector<LightMaterial>& list, int W, int H, int s) {
    const int w = W * s, hgt = H * s;
    std::vector<uint8_t> alpha(size_t(std::max(w, 0)) * size_t(std::max(hgt, 0)), 0);
    SDL_Texture* target =
        h.renderer ? SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, hgt) : nullptr;
    SDL_Surface* surface =
        w > 0 && hgt > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    // Either of the two may have been made, so both are released. The zeros returned have the
    // expected size, which lets callers index them without a test.
    if (!target || !surface) {
        ++h.log.failures;
        if (target)
            SDL_DestroyTexture(target);
        SDL_FreeSurface(surface);
        return alpha;
    }
    SDL_Texture* previous = RenderScale::getRenderTarget(h.renderer);
    // The scale state is copied before the target changes, because the calls below overwrite it.
    // At the end the copy is put back and reapplied once the former target is bound.
    RenderScale::State saved = RenderScale::state(h.renderer);
    RenderScale::setRenderTarget(h.renderer, target);
    RenderScale::setScale(h.renderer, 1, 1);
    RenderScale::setViewport(h.renderer, nullptr);
    RenderScale::setClipRect(h.renderer, nullptr);
    SDL_SetRenderDrawColor(h.renderer, 0, 0, 0, 0);
    SDL_RenderClear(h.renderer);
    for (const LightMaterial& m : list) {
        if (!m.texture)
            continue;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        Uint8 mod = 255;
        // Blend mode and alpha factor are saved for each texture and put back after its draw, so
        // that later frames using the same texture look the same. With blending off, the texture's
        // own alpha reaches the target, and a later material replaces an earlier one where they
        // overlap.
        SDL_GetTextureBlendMode(m.texture, &mode);
        SDL_GetTextureAlphaMod(m.texture, &mod);
        SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(m.texture, 255);
        const SDL_Rect dst{m.x * s, m.y * s, m.width * s, m.height * s};
        RenderScale::renderTexture(h.renderer, m.texture, nullptr, &dst);
        SDL_SetTextureBlendMode(m.texture, mode);
        SDL_SetTextureAlphaMod(m.texture, mod);
    }
    if (readBack()(h.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        ++h.log.failures;
    } else {
        for (int y = 0; y < hgt; ++y) {
            // Rows are found through the pitch, which may be larger than w * 4. In RGBA32 the
            // alpha is the fourth byte on either byte order.
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
            for (int x = 0; x < w; ++x)
                alpha[size_t(y) * size_t(w) + size_t(x)] = row[size_t(x) * 4 + 3];
        }
    }
    RenderScale::setRenderTarget(h.renderer, previous);
    RenderScale::state(h.renderer).current = saved.current;
    RenderScale::reapply(h.renderer);
    SDL_FreeSurface(surface);
    SDL_DestroyTexture(target);
    return alpha;
}

// Sums over all poses for the report's closing lines: `cropped` adds up the real texture pixels,
// `uncropped` what full four-times frames would have taken.
struct Totals {
    uint64_t rows = 0, alphaSamples = 0, cropped = 0, uncropped = 0;
};

// Walks the frames of one animation in four views, holding the native materials against the HD
// ones, and writes a table row per frame. Sampled frames also have their alpha compared pixel by
// pixel. The flags gather over the whole pose and are checked once at the end.
void poseChecks(Harness& h, std::ofstream& csv, const char* item, const char* state, Totals& totals) {
    const LightingAssets::Definition* definition = LightingAssets::findDefinition(item);
    Animation* animation =
        h.resources ? h.resources->ownAnimation(std::string("objects/") + item + "/" + state + "/" + state) : nullptr;
    const bool exists = definition && animation;
    uint64_t rows = 0;
    bool gates = true, anyNative = false, bounds = true, alphaHolds = true;
    // With the definition or the animation missing, the loops do not run; the checks below test
    // `exists` as well, so the untouched flags cannot pass.
    for (int v = 0; exists && v < 4; ++v) {
        const CompassDirection direction = static_cast<CompassDirection>(v);
        const auto source = animation->sources.find(animation->directionKey(direction));
        const int frames = source == animation->sources.end() ? 0 : int(source->second.size());
        for (int n = 0; n < frames; ++n) {
            // Keeps the window's event queue moving during a long run over many frames.
            SDL_PumpEvents();
            const Animation::LightingFrame lf = animation->lightingFrame(direction, n);
            if (!lf.surface)
                continue;
            const int W = lf.surface->w, H = lf.surface->h;
            const std::vector<LightMaterial> native = materials(h, *animation, v, n, definition->id, false);
            // The alpha comparison is costly, so it takes the first, middle and last frame: 0, 6
            // and 11 of twelve.
            const bool sampled = n == 0 || n == frames / 2 || n == frames - 1;
            std::vector<uint8_t> n1;
            if (sampled)
                n1 = renderMaterialAlpha(h, native, W, H, 1);
            const std::vector<LightMaterial> hd = materials(h, *animation, v, n, definition->id, true);
            const bool baked = allBaked(hd);
            uint64_t texturePixels = 0;
            for (const LightMaterial& m : hd)
                bounds = keepsResolution(m, W, H, &texturePixels) && bounds;
            // A frame without native light must have no HD light either, and a lit one must have
            // nothing but baked layers.
            gates = gates && (native.empty() ? hd.empty() : baked);
            anyNative = anyNative || !native.empty();
            uint64_t mismatches = 0;
            if (sampled && !native.empty() && baked) {
                const std::vector<uint8_t> m4 = renderMaterialAlpha(h, hd, W, H, 4);
                // A definition that is not animated uses the body picture of frame 0 for all its
                // frames.
                const int f = definition->animated ? n : 0;
                SDL_Surface* body =
                    HdArt::loadSurface(animation->folder + "/" + kViewNames[v] + "_" + std::to_string(f));
                // The comparison indexes the body at four times the native size, so a body of
                // another size is not converted and the pose fails.
                SDL_Surface* rgba = body && body->w == 4 * W && body->h == 4 * H
                                        ? SDL_ConvertSurfaceFormat(body, SDL_PIXELFORMAT_RGBA32, 0)
                                        : nullptr;
                if (rgba) {
                    for (int y = 0; y < 4 * H; ++y) {
                        const uint8_t* row =
                            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
                        for (int x = 0; x < 4 * W; ++x) {
                            // The baked alpha may exceed neither the native material nor the HD
                            // body. The HD pixel (14, 9) belongs to native pixel (3, 2); with 120
                            // there and 200 in the body, 120 is expected and 119 to 121 accepted.
                            const int expected =
                                std::min<int>(row[size_t(x) * 4 + 3], n1[size_t(y / 4) * size_t(W) + size_t(x / 4)]);
                            if (std::abs(int(m4[size_t(y) * size_t(4 * W) + size_t(x)]) - expected) > 1)
                                ++mismatches;
                        }
                    }
                    totals.alphaSamples += 16u * uint64_t(W) * uint64_t(H);
                    alphaHolds = alphaHolds && mismatches == 0;
                    SDL_FreeSurface(rgba);
                } else {
                    alphaHolds = false;
                }
                // The loaded body goes back through HdArt, while the converted copy above is a
                // plain SDL surface.
                if (body)
                    HdArt::freeSurface(body);
            }
            const uint64_t uncropped = native.empty() ? 0 : 16u * uint64_t(W) * uint64_t(H);
            csv << item << "," << state << "," << v << "," << n << "," << (native.empty() ? 0 : 1) << ","
                << (baked ? 1 : 0) << "," << texturePixels << "," << uncropped << "," << mismatches << "\n";
            ++rows;
            ++totals.rows;
            totals.cropped += texturePixels;
            totals.uncropped += uncropped;
        }
    }
    // The HD lookups leave the permission on, so it is cleared before the next pose or drawing.
    Animation::zoomedInAllowed = false;
    const std::string prefix = std::string(item) + " " + state;
    h.check(exists && rows > 0, prefix + " native animation is available");
    // anyNative demands at least one lit frame, since a pose that is dark throughout would satisfy
    // the gates without testing a baked layer.
    h.check(exists && gates && anyNative, prefix + " active and inactive poses retain their material gates");
    h.check(exists && bounds, prefix + " baked layers keep four-times resolution and native bounds");
    h.check(exists && alphaHolds, prefix + " sampled alpha stays within the approved material and HD body");
}

// The street light's first baked material after a scan of the HD folders, looked up afresh.
bool reviewMapBaked(Harness& h) {
    Animation* art = h.world.objects.art("scenery/other/streetlt.ai");
    const LightingAssets::Definition* definition = LightingAssets::findDefinition("streetlt");
    if (!art || !definition)
        return false;
    // The remembered materials are dropped first; otherwise the answer could come from before the
    // map file was changed.
    forgetLightMaterials(*art);
    const std::vector<LightMaterial> list = materials(h, *art, 0, 0, definition->id, true);
    return !list.empty() && std::string(list[0].label) == kBaked;
}

// The review pack's switch: switched off for a while, and back on when the guard leaves, however the group ends.
// The end signals are held while it is off.
struct PackSwitchGuard {
    bool off() {
        // The signals are held before the switch is touched, so that an end signal does not come
        // between the two. If switching off fails there is nothing to undo, and they are released
        // at once.
        held.emplace();
        switchedOff = Mods::setEnabled("review-pack", false);
        if (!switchedOff)
            held.reset();
        return switchedOff;
    }
    bool on() {
        const bool ok = Mods::setEnabled("review-pack", true);
        // If switching on fails, the flag stays set and the signals stay held, so the destructor
        // tries once more.
        switchedOff = !ok;
        if (ok)
            held.reset();
        return ok;
    }
    ~PackSwitchGuard() {
        if (switchedOff)
            Mods::setEnabled("review-pack", true);
    }
    std::optional<EndSignalsHeld> held; // gone after the switch is back on
    bool switchedOff = false;
};

bool copyFile(const fs::path& from, const fs::path& to, bool overwrite) {
    // Without `overwrite` an existing target is an error and stays as it is. withheldMap relies on
    // this, so that an older copy set aside is not replaced.
    std::error_code ec;
    fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    return !ec;
}

// The mods configuration the run works on: KX1_MODS_CONFIG naming a regular file (not a link) inside the run's
// scratch folder, the parent of the output folder.
bool privateModsConfig(const std::string& outDir) {
    const char* env = std::getenv("KX1_MODS_CONFIG");
    if (!env || !*env)
        return false;
    std::error_code ec;
    const fs::path config(env);
    // is_symlink looks at the path itself, while is_regular_file follows links, so both tests are
    // needed to turn away a link to a regular file.
    if (fs::is_symlink(config, ec) || !fs::is_regular_file(config, ec))
        return false;
    const fs::path scratch = fs::weakly_canonical(fs::path(outDir).parent_path(), ec);
    const fs::path file = fs::weakly_canonical(config, ec);
    // The second call resets the error code, so a failure of the first is recognised by its empty
    // path.
    if (ec || scratch.empty())
        return false;
    // Both paths are resolved before this comparison. With the scratch folder /run/a, the file
    // /run/a/mods.cfg gives "mods.cfg" and is accepted, while /run/b/mods.cfg gives
    // "../b/mods.cfg" and is refused.
    const fs::path relative = file.lexically_relative(scratch);
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

// Steps of the withheld and the wrongly sized baked map, on a copy set aside; the map is put back from it.
void withheldMap(Harness& h, const fs::path& map, const fs::path& backup) {
    std::error_code ec;
    // The chain copies first and removes only after the copy succeeded, so a failed copy leaves
    // the map in place and ends the probe.
    const bool aside = fs::is_regular_file(map, ec) && copyFile(map, backup, false) && fs::remove(map, ec);
    h.check(aside, "review layer can be temporarily withheld");
    if (!aside)
        return;
    // A rescan follows each change of the file before reviewMapBaked is asked again; without it
    // the test would not see the new state of the folder.
    HdArt::rescan();
    h.check(!reviewMapBaked(h), "missing HD map falls back to the native material");
    // A white 1 x 1 picture takes the map's place: a readable file whose size cannot fit the
    // material's rectangle.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved = false;
    if (white) {
        SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
        saved = IMG_SavePNG(white, map.c_str()) == 0;
        SDL_FreeSurface(white);
    }
    HdArt::rescan();
    h.check(saved && !reviewMapBaked(h), "incorrect HD map dimensions fall back without replacing the sprite");
    // The wrong picture goes first, then the copy is put back. The copy is deleted only after that
    // succeeded, so a failure leaves it for the recovery at the start of hdReviewGroup.
    fs::remove(map, ec);
    const bool back = copyFile(backup, map, true) && fs::remove(backup, ec);
    HdArt::rescan();
    h.check(back && reviewMapBaked(h), "restoring a map reloads the baked layer");
}

void packSwitch(Harness& h, PackSwitchGuard& guard) {
    World& world = h.world;
    world.renderer.zoom = 1.5f;
    featureFlags().daynight = true;
    world.lightingHour() = 0;
    h.draw();
    const FrameImage a = h.readFrame();
    // The switch alone is not enough: the rescan and a new draw must follow before the frame is
    // read, here and when switching on again.
    const bool off = guard.off();
    HdArt::rescan();
    h.draw();
    h.check(off && !HdArt::active(), "HD mod can be switched off in its private session");
    const FrameImage b = h.readFrame();
    const bool on = guard.on();
    HdArt::rescan();
    h.draw();
    // Three frames are compared: `c` must equal `a`, and `b` must differ from `a`. Without the
    // second condition the check would also pass if the pack had no effect on the picture.
    const FrameImage c = h.readFrame();
    h.check(on && HdArt::active() && sameFrame(c, a) && !sameFrame(b, a),
            "switching HD back on restores identical lit pixels");
}

void reviewShots(Harness& h) {
    World& world = h.world;
    for (int r = 0; r < 4; ++r) {
        world.lightingHour() = 0;
        h.captureShot("restaurant_hd_night_" + std::to_string(r));
        world.lightingHour() = 12;
        h.captureShot("restaurant_hd_day_" + std::to_string(r));
        world.rotateView(1);
    }
    h.draw();
    const FrameImage y = h.readFrame();
    // The same resources are set again between two draws of an unchanged scene, so a difference
    // could only come from recolours that were built anew.
    HdArt::setResources(h.resources);
    h.draw();
    h.check(sameFrame(h.readFrame(), y), "resetting palette references rebuilds the same HD recolours");

    world.loadBlank(96, 96);
    world.paused = true;
    featureFlags().daynight = true;
    world.lightingHour() = 0;
    world.objects.add("scenery/building/carousal.ai", 48.5f, 48.5f, 0);
    world.renderer.centerOn(48.5f, 48.5f, 1);
    world.renderer.zoom = 1.5f;
    for (int r = 0; r < 4; ++r) {
        for (int f : {0, 6}) {
            // The carousel was the last object added, so back() finds it; an empty list, after a
            // failed add, skips the posing.
            if (!world.objects.objects.empty()) {
                PlacedObjects::Object& o = world.objects.objects.back();
                Animation* art = o.useArt ? o.useArt : o.idleArt;
                // The frame time is in milliseconds, at least 1, and 100 is assumed without art.
                // Frame 6 at 100 ms sets the clocks to 0.6 seconds.
                const double frameMs = art ? std::max<double>(art->frameTime, 1) : 100;
                o.occupied = true;
                o.useClock = o.idleClock = f * frameMs / 1000;
            }
            h.captureShot("carousel_hd_" + std::to_string(r) + "_" + std::to_string(f));
        }
        world.rotateView(1);
    }

    world.loadBlank(96, 96);
    world.paused = true;
    featureFlags().daynight = true;
    world.lightingHour() = 0;
    world.mapEdit = true;
    world.rebuildIndex();
    // The search keeps the first helicopter type and stops there; -1 means there is none, and the
    // pictures are then given up after the failed check.
    int type = -1;
    for (size_t i = 0; i < world.staff.types.size() && type < 0; ++i)
        if (world.staff.types[i].kind == Staff::Helicopter)
            type = int(i);
    h.check(type >= 0, "HD helipad capture uses the real helicopter team");
    if (type < 0)
        return;
    const int id = world.staff.hire(type, 48.5f, 48.5f, world.map, world.fences, 0);
    Staff::Member* m = id >= 0 ? world.staff.member(id) : nullptr;
    h.check(m != nullptr, "HD helipad team can be hired");
    if (!m)
        return;
    // The aircraft is put in flight at (70, 70), far from the camera, which is centred on the
    // team's own position. The pictures therefore show the pad while the aircraft is away.
    m->heliPhase = 3;
    m->anim = "fly";
    m->flightX = m->flightY = 70;
    m->flightZ = 5;
    world.renderer.centerOn(m->x, m->y, 2);
    world.renderer.zoom = 1.5f;
    // The flight animation is looked up for its frame time alone, which turns frame 6 into seconds
    // as for the carousel.
    const auto flyArt = world.staff.types[size_t(type)].animations[0].find("fly");
    Animation* art = h.resources && flyArt != world.staff.types[size_t(type)].animations[0].end()
                         ? h.resources->ownAnimation(flyArt->second)
                         : nullptr;
    const double frameMs = art ? std::max<double>(art->frameTime, 1) : 100;
    for (int r = 0; r < 4; ++r) {
        for (int f : {0, 6}) {
            // The member is fetched by id for each picture, and a missing one skips the posing
            // without stopping the shots.
            if (Staff::Member* member = world.staff.member(id))
                member->animTime = float(f * frameMs / 1000);
            h.captureShot("helipad_hd_" + std::to_string(r) + "_" + std::to_string(f));
        }
        world.rotateView(1);
    }
}

} // namespace

int hdMaterialGroup(Harness& h) {
    GroupStart start(h.world);
    World& world = h.world;
    world.objects.add("scenery/other/streetlt.ai", 47.5f, 47.5f, 0);
    Animation* art = world.objects.art("scenery/other/streetlt.ai");
    const LightingAssets::Definition* definition = LightingAssets::findDefinition("streetlt");
    world.renderer.zoom = 2;
    world.renderer.centerOn(47.5f, 47.5f, 0);
    h.draw();
    h.check(HdArt::active(), "HD sample mod is loaded only in the private test session");

    // Both flags start false when the art or the definition is missing, so the checks below fail
    // instead of passing over an empty loop.
    bool loaded = art && definition, resolution = art && definition;
    if (art && definition)
        for (int v = 0; v < 4; ++v) {
            const Animation::LightingFrame lf = art->lightingFrame(static_cast<CompassDirection>(v), 0);
            const std::vector<LightMaterial> list = materials(h, *art, v, 0, definition->id, true);
            loaded = loaded && list.size() == 1 && std::string(list[0].label) == kBaked;
            // An empty list leaves the resolution flag alone; the missing layer has already failed
            // the `loaded` check.
            if (!list.empty())
                resolution = resolution && lf.surface && keepsResolution(list[0], lf.surface->w, lf.surface->h);
            h.captureShot("hd_night_" + std::to_string(v));
            world.rotateView(1);
        }
    h.check(loaded, "four native views load their matching baked emission layer");
    h.check(resolution, "HD emission has four-times texture resolution with native placement");

    world.renderer.zoom = 0.8f;
    h.draw();
    bool native = true;
    if (art && definition)
        for (const LightMaterial& m : *findLightMaterial(*art, h.renderer, CompassDirection::NE, 0, definition->id))
            native = native && std::string(m.label) != kBaked;
    h.check(native, "zooming out returns to native material patches");

    world.renderer.zoom = 2;
    world.lightingHour() = 12;
    h.captureShot("hd_day");
    h.check(switchOffRestores(h), "lighting switch off restores the same HD daylight pixels");
    h.finishReport("hd-material-checks.txt", nullptr);
    world.lightingHour() = -1;
    return h.log.failures;
}

int hdReviewGroup(Harness& h) {
    GroupStart start(h.world);
    World& world = h.world;
    // Declared before the first return, so that the pack is switched on again on whichever way the
    // group ends.
    PackSwitchGuard guard;
    // This test stands before anything writes to the pack or changes its switch, so a run on
    // another configuration ends here with a failed check and a report.
    if (!privateModsConfig(h.outDir)) {
        h.check(false, "the HD review runs only on a private mods configuration inside its scratch folder");
        h.finishReport("hd-review-checks.txt", nullptr);
        return h.log.failures;
    }
    // The pack: the last switched-on folder named "review-pack", never a link, in the expected place.
    std::error_code ec;
    fs::path pack;
    // A later match overwrites an earlier one, so of several folders with this name the last one
    // counts.
    for (const std::string& folder : Mods::enabledFolders())
        if (fs::path(folder).filename() == "review-pack")
            pack = folder;
    const fs::path expected = fs::weakly_canonical(fs::path(h.outDir).parent_path() / "mods/review-pack", ec);
    // The link test looks at the path as configured, because the canonical form beside it has
    // links already resolved.
    const bool isolated = !pack.empty() && !fs::is_symlink(pack, ec) && fs::weakly_canonical(pack, ec) == expected;
    const LightingAssets::Definition* street = LightingAssets::findDefinition("streetlt");
    fs::path map, backup;
    if (isolated && street) {
        map = expected / "hd/_lighting" / describeLightingDefinition(street->id) / std::to_string(street->id) /
              "0/objects/streetlt/idle/NE_0.png";
        backup = map.string() + ".review-backup";
        // A run stopped between setting the map aside and putting it back left the copy: the map is restored.
        if (fs::is_regular_file(backup, ec) && copyFile(backup, map, true))
            fs::remove(backup, ec);
        // The folders are scanned again because the recovery above may have put a map back.
        HdArt::rescan();
    }

    world.renderer.zoom = 1.5f;
    world.renderer.centerOn(48, 48, 0);
    world.objects.add("scenery/building/restrant.ai", 47.5f, 47.5f, 0);
    world.objects.add("scenery/other/streetlt.ai", 44.5f, 47.5f, 0);
    world.rebuildIndex();
    h.draw();
    h.check(HdArt::active(), "isolated HD review pack is active");

    Totals totals;
    {
        CheckFile csv(kLogPrefix, h.file("hd-poses.csv"));
        csv << "item,state,view,frame,native_active,baked,texture_pixels,uncropped_pixels,alpha_mismatches\n";
        static const char* const poses[][2] = {{"streetlt", "idle"}, {"lightho", "idle"},  {"restrant", "idle"},
                                               {"restrant", "used"}, {"carousal", "idle"}, {"carousal", "used"},
                                               {"helibase", "idle"}, {"helibase", "used"}};
        for (const auto& pose : poses)
            poseChecks(h, csv, pose[0], pose[1], totals);
        h.finishTable(csv);
    }

    h.check(isolated, "temporary file probes are inside the isolated review pack");
    // Without an isolated pack the file probes and the switching are left out, while the pose
    // table before and the pictures after still run.
    if (isolated) {
        if (street)
            withheldMap(h, map, backup);
        else
            h.check(false, "review layer can be temporarily withheld");
        packSwitch(h, guard);
    }
    reviewShots(h);

    std::ostringstream closing;
    closing << "Pose/view combinations: " << totals.rows << "\nAlpha samples compared: " << totals.alphaSamples
            << "\nCropped texture pixels: " << totals.cropped << "\nUncropped texture pixels: " << totals.uncropped
            << "\n";
    h.finishReport("hd-review-checks.txt", nullptr, closing.str());
    // The zoom permission and the hour are global to the later groups, so both are put back after
    // the report.
    Animation::zoomedInAllowed = false;
    world.lightingHour() = -1;
    return h.log.failures;
}

} // namespace ProjectionChecks

} // namespace kx1
