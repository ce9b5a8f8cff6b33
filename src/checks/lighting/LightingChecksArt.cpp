// The art groups of the lighting checks: the probe sprite's baked shadow pixels, the light materials of the
// game's art and the populated fixture zoo.

#include "assets/Animation.h"
#include "checks/lighting/LightingChecks.h"
#include "foundation/AniFile.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightMaterial.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <utility>

namespace kx1 {

namespace LightingChecks {

namespace {

using D = CompassDirection;

// Game art carries its resource name and the world-art mark that lets the lighting drop baked shadows.
void nameArt(Animation& art, const std::string& name) {
    art.folder = name;
    art.isWorld = true;
}

// The 64 pixels of the 8 x 8 target as ARGB8888 words, row by row; empty when the read-back failed.
std::vector<uint32_t> readProbe(SDL_Renderer* renderer) {
    // One row is 8 pixels of 4 bytes, hence the pitch of 32 in the read below.
    std::vector<uint32_t> pixels(64, 0);
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 32) != 0)
        pixels.clear();
    return pixels;
}

// Clears the target to opaque white before drawing, so a pixel the sprite leaves out reads back as
// 0xFFFFFFFF. `lit` sets the feature flag, while `lightingActive` also needs `worldPass`; lit
// without the world pass therefore stands for interface drawing. Both globals keep their new
// values after the call, and the caller has to reset them.
std::vector<uint32_t> drawSprite(SDL_Renderer* renderer, Animation& art, bool lit, bool worldPass) {
    featureFlags().daynight = lit;
    Animation::lightingActive = lit && worldPass;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    art.draw(renderer, 0, 0, D::N, nullptr, 0);
    return readProbe(renderer);
}

// Resets viewport and scale along with the target, so that one sprite pixel lands on one target
// pixel and the read-back can be indexed directly.
void useTarget(SDL_Renderer* renderer, SDL_Texture* target) {
    RenderScale::setRenderTarget(renderer, target);
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
}

// The two values the carousel check compares between frames. The texture is borrowed: nothing here
// destroys it.
struct MaterialRef {
    SDL_Texture* texture;
    int32_t weight;
};

// A missing list and an empty one both come back as an empty vector, so callers need no null test.
std::vector<MaterialRef> materialsOf(Animation& art, SDL_Renderer* renderer, int view, int frame, int definition) {
    std::vector<MaterialRef> out;
    if (std::vector<LightMaterial>* list = findLightMaterial(art, renderer, D(view), frame, definition))
        for (const LightMaterial& m : *list)
            out.push_back({m.texture, m.weight});
    return out;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

// Indices 1 and 4 share the same opaque black on purpose: only a rule that goes by palette index
// can drop the first and keep the second.
Pallet probePalette() {
    Pallet p;
    p.count = 5;
    p.colors[0] = 0x00000000u; // transparent
    p.colors[1] = 0xFF000000u; // black: the baked shadow
    p.colors[2] = 0xFF010101u; // near-black ink
    p.colors[3] = 0xFFFF0000u; // blue (the palette holds red in its low byte)
    p.colors[4] = 0xFF000000u; // black under another index
    return p;
}

// Builds the nested direction, frame, row and run structure by hand and hands it to the animation
// through the map. The direction stores the address of `palette`, not a copy, so pass a palette
// that outlives the use of that data.
std::unique_ptr<Animation> solidSprite(const Pallet& palette, int w, int h, int index, int anchorX, int anchorY,
                                       const std::string& direction) {
    auto* d = new AniFile::Direction;
    d->width = uint16_t(w);
    d->height = uint16_t(h);
    d->palette = &palette;
    d->frameCount = 1;
    d->frames = new AniFile::Frame[1];
    AniFile::Frame& f = d->frames[0];
    f.width = uint16_t(w);
    f.height = uint16_t(h);
    f.x = int16_t(anchorX);
    f.y = int16_t(anchorY);
    f.rows = new AniFile::Row[size_t(h)];
    for (int y = 0; y < h; ++y) {
        AniFile::Row& row = f.rows[y];
        // A run's count is one byte, so a wider row is split into runs of at most 255 pixels,
        // rounded up. A width of 300 gives (300 + 254) / 255 = 2 runs, of 255 and 45 pixels; a
        // width of 255 gives one.
        const int runs = (w + 254) / 255;
        row.runCount = uint8_t(runs);
        row.runs = new AniFile::Run[size_t(runs)];
        for (int r = 0; r < runs; ++r) {
            const int count = std::min(255, w - 255 * r);
            row.runs[r].count = uint8_t(count);
            row.runs[r].pixels = new uint8_t[size_t(count)];
            std::fill(row.runs[r].pixels, row.runs[r].pixels + count, uint8_t(index));
        }
    }
    AniFile::DirectionMap map;
    map[direction] = d;
    auto art = std::make_unique<Animation>(map);
    nameArt(*art, "");
    return art;
}

// Drawn at the origin, pixel x of the top row shows palette index x + 1, which is how the checks
// on the read-back words tell the four cases apart. As in `solidSprite`, the palette is held by
// address.
std::unique_ptr<Animation> probeSprite(const Pallet& palette) {
    // The one row holds the indices 1, 2, 3, 4.
    auto* d = new AniFile::Direction;
    d->width = 4;
    d->height = 1;
    d->palette = &palette;
    d->frameCount = 1;
    d->frames = new AniFile::Frame[1];
    AniFile::Frame& f = d->frames[0];
    f.width = 4;
    f.height = 1;
    f.rows = new AniFile::Row[1];
    f.rows[0].runCount = 1;
    f.rows[0].runs = new AniFile::Run[1];
    f.rows[0].runs[0].count = 4;
    f.rows[0].runs[0].pixels = new uint8_t[4]{1, 2, 3, 4};
    AniFile::DirectionMap map;
    map["N"] = d;
    auto probe = std::make_unique<Animation>(map);
    nameArt(*probe, "");
    return probe;
}

// Draws the probe into an 8 x 8 target under different lighting states and compares the pixels
// read back. Without a renderer or a target the three inner rows are not logged, but the last row
// still is and fails, because `combined` starts false.
void bakedShadowChecks(const LightingCheckLog& log, SDL_Renderer* renderer, const Pallet& palette) {
    const bool dayNight = featureFlags().daynight;
    std::unique_ptr<Animation> probe = probeSprite(palette);
    SDL_Texture* const remembered = RenderScale::getRenderTarget(renderer);
    SDL_Texture* target =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8) : nullptr;
    bool combined = false;
    if (target) {
        useTarget(renderer, target);
        // Off, on, then off again: the third draw shows whether switching the lighting off brings
        // back exactly the first picture.
        const std::vector<uint32_t> a = drawSprite(renderer, *probe, false, true);
        const std::vector<uint32_t> b = drawSprite(renderer, *probe, true, true);
        const std::vector<uint32_t> c = drawSprite(renderer, *probe, false, true);
        // Unlit, pixel 0 is black. Lit, it shows the white background, while pixel 1 keeps
        // 0xFF010101 and pixel 3 stays black although its colour equals the dropped one. The size
        // tests come first because a failed read-back is empty and must not be indexed.
        combined = a.size() == 64 && b.size() == 64 && a[0] == 0xFF000000u && b[0] == 0xFFFFFFFFu &&
                   b[1] == 0xFF010101u && b[3] == 0xFF000000u && c == a;
        // The feature is on but this is no world pass, so the result has to equal the unlit
        // picture. An empty `a` is refused, since two failed read-backs would compare equal.
        const std::vector<uint32_t> d = drawSprite(renderer, *probe, true, false);
        log.check("interface art keeps its original shadow pixels", !a.empty() && d == a);
        // x 0.5 is the centre of the dropped shadow pixel and x 1.5 that of the ink beside it. The
        // feature flag is still on here from the last draw, while `lightingActive` is false.
        log.check("invisible old shadows do not block picking or lights",
                  !probe->hitTest(0.5f, 0.5f, 0, 0, D::N, 0) && probe->hitTest(1.5f, 0.5f, 0, 0, D::N, 0));
        // The same sprite is now named as animal art and marked as using real shadows, so its
        // index 1 counts as pigment: pixel 0 has to stay black and be pickable again.
        nameArt(*probe, "animals/lighting-pigment-check");
        probe->usesRealShadows = true;
        useTarget(renderer, target);
        const std::vector<uint32_t> e = drawSprite(renderer, *probe, true, true);
        log.check("real black animal pigment remains opaque with lighting enabled",
                  e.size() == 64 && e[0] == 0xFF000000u && probe->hitTest(0.5f, 0.5f, 0, 0, D::N, 0));
    }
    // The former target goes back before the probe's texture is destroyed, so the renderer is not
    // left drawing into a dead one.
    RenderScale::setRenderTarget(renderer, remembered);
    if (target)
        SDL_DestroyTexture(target);
    // The feature flag returns to its earlier value, but `lightingActive` is simply cleared,
    // whatever it was on entry.
    featureFlags().daynight = dayNight;
    Animation::lightingActive = false;
    log.check("baked shadow pixels disappear, near-black ink stays, Off restores source", combined);
}

// Goes through the four views and all frames, and tests each surface pixel against the view's
// regions of kind 4. A pixel inside two overlapping regions counts twice, so the result is a
// measure of presence rather than an exact area. Null art gives 0.
int flamePixels(Animation* animation, const LightingAssets::Definition& definition) {
    if (!animation)
        return 0;
    int count = 0;
    const int frames = std::max(animation->maxFrames, 1);
    for (int v = 0; v < 4; ++v)
        for (int f = 0; f < frames; ++f) {
            const Animation::LightingFrame lf = animation->lightingFrame(D(v), f);
            SDL_Surface* s = lf.surface;
            // The pixels are read below as 32-bit words, so a surface of another depth is skipped.
            if (!s || s->format->BytesPerPixel != 4)
                continue;
            for (const LightingAssets::Feature& feature : definition.views[v]) {
                if (feature.kind != 4) // the flames, lit only in the used art
                    continue;
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w; ++x) {
                        // Regions are measured from the sprite's anchor, so the pixel's centre is
                        // shifted by the origin. With an origin of 12, column 10 gives 10.5 - 12 =
                        // -1.5; a mirrored frame turns that into 1.5, because its surface holds
                        // the unflipped picture.
                        float px = x + 0.5f - float(lf.originX), py = y + 0.5f - float(lf.originY);
                        if (lf.mirrored)
                            px = -px;
                        if (!feature.contains(px, py))
                            continue;
                        // The pitch is in bytes and may exceed 4 * w, so the row offset is added
                        // to a byte pointer before the cast.
                        const uint32_t word = *reinterpret_cast<const uint32_t*>(
                            static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
                        uint8_t r = 0, g = 0, b = 0, a = 0;
                        SDL_GetRGBA(word, s->format, &r, &g, &b, &a);
                        if (a != 0 && colourInClass(1, r, g, b))
                            ++count;
                    }
            }
        }
    return count;
}

// Looks up the light materials of known art by definition number and checks where light is and is
// not found. Missing carousel, restaurant, lamp or campfire art fails its row, while the orca and
// broken lamp rows are left out when their art is absent.
void materialChecks(const LightingCheckLog& log, std::ostream& report, World& world, ResourceManager* resources,
                    SDL_Renderer* renderer) {
    Animation* carousel = resources ? resources->ownAnimation("objects/carousal/used/used") : nullptr;
    bool steady = carousel != nullptr, anyView = false;
    if (carousel) {
        const int frames = std::max(carousel->maxFrames, 1);
        for (int v = 0; v < 4; ++v) {
            // Frame 0 of each view is the reference. Every later frame has to give the same
            // textures with the same weights in the same order, so light that changed with the
            // ride's animation would fail.
            const std::vector<MaterialRef> reference = materialsOf(*carousel, renderer, v, 0, 104);
            // Empty lists in every frame would also compare equal; `anyView` keeps the row from
            // passing when no view has any light.
            anyView = anyView || !reference.empty();
            for (int f = 1; f < frames; ++f) {
                const std::vector<MaterialRef> now = materialsOf(*carousel, renderer, v, f, 104);
                bool same = now.size() == reference.size();
                for (size_t i = 0; same && i < now.size(); ++i)
                    same = now[i].texture == reference[i].texture && now[i].weight == reference[i].weight;
                steady = steady && same;
            }
        }
    }
    log.check("carousel bulbs remain steady through every native ride frame and view", steady && anyView);

    if (Animation* orca = resources ? resources->ownAnimation("animals/orca/m/subswim/subswim") : nullptr) {
        const Animation::LightingFrame lf = orca->lightingFrame(D::SE, 0);
        log.check("original orca definition preserves its black body pixels",
                  !lf.shadowSpans || lf.shadowSpans->empty());
    }

    // The definition is tested first, so nothing is placed without one. The block then reads the
    // new object from the back of the list, which relies on `add` appending it.
    const LightingAssets::Definition* junrest = LightingAssets::findDefinition("junrest");
    if (junrest && world.objects.add("scenery/building/junrest.ai", 20.5f, 20.5f, 0)) {
        const PlacedObjects::Object& o = world.objects.objects.back();
        // Null art counts as 0 pixels, which would suit the idle side but not the used side; the
        // row below therefore also asks for used art with at least one flame pixel.
        const int idle = flamePixels(o.idleArt, *junrest), used = flamePixels(o.useArt, *junrest);
        report << "junrest flame pixels: idle " << idle << ", used " << used << "\n";
        log.check("the jungle restaurant's torches have flames only in its used art, as the original draws them",
                  o.useArt != nullptr && idle == 0 && used >= 1);
    } else {
        log.check("jungle restaurant can be placed for the torch check", false);
    }

    // Each view with light logs its own anchor row, so the number of report lines depends on the
    // art. Views without light are passed over, and the row after the loop fails if that was all
    // of them or the art is missing.
    Animation* lamp = world.objects.art("scenery/other/lamp.ai");
    bool lampLit = false;
    for (int v = 0; lamp && v < 4; ++v) {
        std::vector<LightMaterial>* list = findLightMaterial(*lamp, renderer, D(v), 0, 101);
        if (!list || list->empty())
            continue;
        lampLit = true;
        const float y = list->front().centreY;
        log.check("lamp glass source uses its actual high anchor", y > -72 && y < -50);
    }
    log.check("lamp glass yields emission pixels", lamp && lampLit);

    Animation* campfire = world.objects.art("scenery/building/campfire.ai");
    bool flames = false;
    for (int v = 0; campfire && v < 4; ++v)
        flames = flames || !materialsOf(*campfire, renderer, v, 0, 103).empty();
    log.check("campfire yields flame emission pixels", campfire && flames);

    if (Animation* broken = world.objects.art("scenery/other/bklamp.ai"))
        log.check("broken lamp has no imaginary glass light", materialsOf(*broken, renderer, 0, 0, 102).empty());
}

// Fills the open zoo with a 6 x 6 pattern of buildings, lamps, foliage and rocks, lays paths and
// adds animals. It counts only placements that succeed, and the groups that run after it find this
// populated zoo.
void fixtureChecks(const LightingCheckLog& log, std::ostream& report, World& world) {
    std::vector<std::string> buildings, foliage, rocks;
    // Takes the first matches in catalogue order, at most 12 buildings, 6 foliage items and 4
    // rocks, so the same catalogue gives the same fixture. The tests are independent: one item can
    // enter more than one list.
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items) {
        if (buildings.size() < 12 && startsWith(item.file, "scenery/building/"))
            buildings.push_back(item.file);
        if (foliage.size() < 6 && item.members.count("foliage"))
            foliage.push_back(item.file);
        if (rocks.size() < 4 && item.members.count("rocks"))
            rocks.push_back(item.file);
    }
    report << "Building fixture:";
    for (const std::string& b : buildings)
        report << ' ' << b;
    report << '\n';
    int placedBuildings = 0, lamps = 0, scenery = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            // Foliage and rocks are chosen by r + c, so they repeat along diagonals. Buildings go
            // by c + 6 * r: with a full list of 12, the 36 cells use each building three times.
            const size_t n = size_t(r + c);
            const float fx = float(c) * 5, fy = float(r) * 5;
            // The empty test has to come before the remainder, which would otherwise divide by
            // zero. The last argument runs through 0, 2, 4, 6 and starts again at the fifth
            // column.
            if (!buildings.empty() &&
                world.objects.add(buildings[size_t(c + 6 * r) % buildings.size()], 25.5f + fx, 25.5f + fy, (c % 4) * 2))
                ++placedBuildings;
            if (world.objects.add("scenery/other/lamp.ai", 27.5f + fx, 27.5f + fy, 0))
                ++lamps;
            if (!foliage.empty() && world.objects.add(foliage[n % foliage.size()], 28.5f + fx, 24.5f + fy, 0))
                ++scenery;
            if (!rocks.empty() && world.objects.add(rocks[n % rocks.size()], 24.5f + fx, 28.5f + fy, 0))
                ++scenery;
        }
    // Paths cover the columns and rows 23, 28, 33 and so on up to 53. Buildings start at tile 25
    // and lamps at 27, both in steps of 5, so their own positions stay off these lines.
    for (int y = 20; y <= 57; ++y)
        for (int x = 20; x <= 57; ++x)
            if (x % 5 == 3 || y % 5 == 3)
                world.map.setPath(x, y, "path");
    world.map.touch();
    world.rebuildIndex();
    // Of the 36 cells, 12 may fail to take a building, but every lamp has to stand. Scenery can
    // reach 72 and needs at least half of that.
    log.check("real building, lamp, foliage and rock art loaded",
              placedBuildings >= 24 && lamps == 36 && scenery >= lamps);

    // `n` counts the adopted animals of all species and also spreads them out: each success moves
    // the next one 0.1 tile down. After six lions the first elephant stands at y 36.5 + 0.6 = 37.1
    // instead of on top of the first lion.
    int n = 0;
    for (const char* species : {"animals/lion.ai", "animals/elephant.ai", "animals/giraffe.ai"}) {
        const int type = world.animals.typeIndex(species);
        if (type < 0)
            continue;
        for (int i = 0; i < 6; ++i)
            if (world.animals.adopt(type, i % 2 == 1, 31.5f + float(i), 36.5f + 0.1f * float(n), &world.map,
                                    &world.fenceAnswers, true, -1) >= 0)
                ++n;
    }
    report << "Fixture has " << placedBuildings << " buildings, " << lamps << " lamps, " << scenery << " scenery, " << n
           << " animals.\n";
    // Three species of six make 18 at best; 12 lets one species be missing as long as the other
    // two are complete.
    log.check("animal sprites included in the populated fixture", n >= 12);
}

} // namespace LightingChecks

} // namespace kx1
