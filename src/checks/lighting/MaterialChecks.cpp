// The material export and checks: every authored lighting definition's art in its four views by day, at night
// with its light-material patches and as the patches alone, with the patch statistics in "materials.csv" and
// the totals in "material-checks.txt".

#include "checks/CheckKit.h"
#include "checks/lighting/LightingBenchTools.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightMaterial.h"
#include "lighting/LightingAssets.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace kx1 {

namespace {

// The placing code below counts on this size: 320 is its half, and the 530 that art is fitted into
// leaves a margin of 55 on each side.
constexpr int kCanvas = 640;
const char* const kSides[] = {"NE", "SE", "SW", "NW"};

// Water and spray patches are drawn see-through over the art.
bool translucent(const LightMaterial& patch) {
    // A patch may come without a label; building a string from a null pointer is undefined, so it
    // becomes the empty string and matches none of the words.
    const std::string label = patch.label ? patch.label : "";
    return label.find("water") != std::string::npos || label.find("spray") != std::string::npos ||
           label.find("steam") != std::string::npos;
}

// Matches the whole file stem, case included, and the first hit in catalogue order wins. Null
// means that no item has that name, which the caller must handle.
Animation* catalogueArt(World& world, const std::string& name) {
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
        if (std::filesystem::path(item.file).stem().string() == name)
            return world.objects.art(item.file);
    return nullptr;
}

// The renderer's target, viewport, clip and scale, put back when the tool ends by any way.
struct RendererState {
    // The constructor reads the state and the destructor writes it back, so a live object brackets
    // all drawing of the tool. A null renderer is accepted, because the object is made before the
    // canvas check that ends such a run.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Rect viewport{}, clip{};
    bool clipOn = false;
    float sx = 1, sy = 1;

    explicit RendererState(SDL_Renderer* r) : renderer(r) {
        if (!renderer)
            return;
        target = RenderScale::getRenderTarget(renderer);
        RenderScale::getViewport(renderer, &viewport);
        clipOn = RenderScale::clipEnabled(renderer);
        RenderScale::getClipRect(renderer, &clip);
        RenderScale::getScale(renderer, &sx, &sy);
    }
    ~RendererState() {
        if (!renderer)
            return;
        // The target goes first: SDL keeps viewport, clip and scale with the current target, so
        // setting them earlier would change the canvas instead. The scale precedes the two
        // rectangles because SDL converts them with the scale in force.
        RenderScale::setRenderTarget(renderer, target);
        RenderScale::setScale(renderer, sx, sy);
        RenderScale::setViewport(renderer, &viewport);
        // A null rectangle switches clipping off, which differs from clipping to the saved
        // rectangle.
        RenderScale::setClipRect(renderer, clipOn ? &clip : nullptr);
    }
    // A copy would put the state back a second time, at a moment nobody chose.
    RendererState(const RendererState&) = delete;
    RendererState& operator=(const RendererState&) = delete;
};

struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

} // namespace

// Walks the definitions, draws each one's four sides into an off-screen canvas and counts every
// broken expectation instead of stopping at it. The result is 0 only when nothing failed and both
// text files were written; a missing canvas or surface ends the run with 1 before any definition
// is looked at.
int runMaterialChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir) {
    const std::string folder = outDir + "/materials";
    std::filesystem::create_directories(folder);
    CheckFile csv("[MaterialChecks]", outDir + "/materials.csv");
    csv << "id,item,side,pixels,patches,regions,animated,source_count\n";
    csv.flush();

    // Every way out, an early one included, gives the switches back.
    ValueGuard<bool> dayNight(featureFlags().daynight, true);
    // Covers the returns and exceptions between here and the dismissal near the end, since the
    // flag is shared by all animations and would otherwise stay on.
    ScopeGuard litPass([] { Animation::lightingActive = false; });
    // Declared before the canvas and therefore destroyed after it, so the old target is set again
    // once the canvas is gone.
    RendererState saved(renderer);

    std::unique_ptr<SDL_Texture, TextureFree> canvas(
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kCanvas, kCanvas)
                 : nullptr);
    if (!canvas) {
        SDL_Log("[MaterialChecks] the %d x %d canvas cannot be made: %s", kCanvas, kCanvas, SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kCanvas, kCanvas, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        SDL_Log("[MaterialChecks] the canvas surface cannot be made: %s", SDL_GetError());
        return 1;
    }

    // The first counts definitions whose art was found. The second counts single faults, so one
    // definition can add several.
    int inspected = 0, failures = 0;
    for (const LightingAssets::Definition& definition : LightingAssets::definitions()) {
        if (definition.id >= 1000)
            continue;
        const std::string name = definition.objectName;
        Animation* art = catalogueArt(world, name);
        std::unique_ptr<Animation> santa;
        if (!art && name == "santa" && resources) {
            // This art is made for the tool and freed by the unique_ptr at the end of the loop
            // pass; catalogue art is only borrowed, hence the separate raw pointer.
            santa.reset(resources->ownAnimation("animals/santa/m/idle/idle"));
            art = santa.get();
        }
        if (!art) {
            // The filler zeros keep the row at the eight columns of the header.
            csv << definition.id << ',' << name << ",MISSING,0,0,0,0,0\n";
            ++failures;
            continue;
        }
        ++inspected;
        int64_t emitted = 0;
        // One index picks the compass direction, the side's name and the definition's view, so all
        // three must keep the order NE, SE, SW, NW.
        for (int d = 0; d < 4; ++d) {
            const CompassDirection direction = static_cast<CompassDirection>(d);
            RenderScale::setRenderTarget(renderer, canvas.get());
            const SDL_Rect whole{0, 0, kCanvas, kCanvas};
            RenderScale::setViewport(renderer, &whole);
            RenderScale::setClipRect(renderer, nullptr);
            RenderScale::setScale(renderer, 1, 1);

            // A copy, because patches of the running art may be appended to it and the list that
            // findLightMaterial hands out must stay as it is.
            std::vector<LightMaterial> patches = *findLightMaterial(*art, renderer, direction, 0, definition.id);
            // Lives outside the condition so that the running art still exists while its patches
            // are drawn below.
            std::unique_ptr<Animation> running;
            if (definition.secondary && resources) {
                running.reset(resources->ownAnimation("objects/" + name + "/used/used"));
                if (running) {
                    // The running art's patches are filed under the id plus 3000: definition 250
                    // looks up 3250.
                    const std::vector<LightMaterial>& more =
                        *findLightMaterial(*running, renderer, direction, 0, definition.id + 3000);
                    patches.insert(patches.end(), more.begin(), more.end());
                }
            }
            int64_t pixels = 0;
            for (const LightMaterial& p : patches)
                pixels += p.weight;
            emitted += pixels;
            csv << definition.id << ',' << name << ',' << kSides[d] << ',' << pixels << ',' << patches.size() << ','
                << definition.views[d].size() << ',' << (definition.animated ? 1 : 0) << ','
                << definition.fixtures.size() << '\n';
            // From id 200 up a side may have one patch, or two when running art can add its own.
            // Id 250 with two patches fails without the secondary flag and passes with it; id 150
            // is not judged here.
            if (definition.id >= 200 && patches.size() > (definition.secondary ? 2u : 1u))
                ++failures;

            float left = 0, top = 0, right = 0, bottom = 0;
            if (!art->frameBounds(0, 0, direction, &left, &top, &right, &bottom)) {
                // A frame without pixels has no box to centre: that side cannot be shown.
                ++failures;
                SDL_PumpEvents();
                continue;
            }
            // The tighter side decides, and small art is enlarged at most twofold. A box of 1060 x
            // 400 gives min(2, 0.5, 1.325) = 0.5. The floor of 1 keeps an empty extent from
            // dividing by zero.
            const float scale =
                std::min({2.0f, 530.0f / std::max(1.0f, right - left), 530.0f / std::max(1.0f, bottom - top)});
            // The position is in units before scaling, so the centre is 320 / scale. For a box
            // from 0 to 1060 at 0.5, x is 640 - 530 = 110, and the art spans 55 to 585 on the
            // canvas.
            const float x = 320.0f / scale - (left + right) / 2, y = 320.0f / scale - (top + bottom) / 2;
            static const SDL_Color kBackground[] = {{132, 155, 141, 255}, {41, 54, 68, 255}, {0, 0, 0, 255}};
            static const char* const kPictures[] = {"-day.png", "-night.png", "-mask.png"};
            for (int k = 0; k < 3; ++k) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, kBackground[k].r, kBackground[k].g, kBackground[k].b, 255);
                SDL_RenderClear(renderer);
                RenderScale::setScale(renderer, scale, scale);
                // Day is drawn with the flag off, night and mask with it on. The mask pass draws
                // no art, leaving the patches alone on black.
                Animation::lightingActive = k != 0;
                if (k == 0)
                    art->draw(renderer, x, y, direction, nullptr, 0);
                if (k == 1) {
                    const SDL_Color tint{82, 103, 148, 255};
                    art->draw(renderer, x, y, direction, &tint, 0);
                }
                if (k >= 1)
                    for (const LightMaterial& p : patches) {
                        // Such a patch still counts in the table's pixels and patches; it just has
                        // nothing to draw.
                        if (!p.texture)
                            continue;
                        int mirrored = 0;
                        // Takes the same x and y as the art, which is what makes the patch land on
                        // it.
                        const SDL_FRect rect = frameLightRect(*art, p, x, y, direction, &mirrored);
                        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                        SDL_SetTextureAlphaMod(p.texture, translucent(p) ? 70 : 230);
                        RenderScale::renderTextureRotated(renderer, p.texture, nullptr, &rect, 0, nullptr,
                                                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                        // The alpha is stored in the texture itself and would carry over to
                        // whoever draws it next.
                        SDL_SetTextureAlphaMod(p.texture, 255);
                    }
                RenderScale::setScale(renderer, 1, 1);
                const std::string file = folder + "/" + name + "-" + kSides[d] + kPictures[k];
                // A failed read-back skips the save, so an old picture's pixels are not stored
                // under this name; either failure counts once.
                if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                            surface->pitch) != 0 ||
                    IMG_SavePNG(surface.get(), file.c_str()) != 0)
                    ++failures;
            }
            Animation::lightingActive = false;

            // Art that is not marked animated must light up alike from start to end, so the last
            // frame is compared with frame 0: with 8 frames, frame 7. Textures are compared by
            // pointer, not by content.
            if (!definition.animated && !definition.secondary && art->maxFrames > 1) {
                const std::vector<LightMaterial>& last =
                    *findLightMaterial(*art, renderer, direction, art->maxFrames - 1, definition.id);
                const std::vector<LightMaterial>& first = patches; // frame 0's: no running art here
                if (last.size() != first.size())
                    ++failures;
                // The shorter list bounds the loop, as a differing length was already counted
                // above. Each differing texture adds one more failure.
                for (size_t i = 0; i < std::min(last.size(), first.size()); ++i)
                    if (last[i].texture != first[i].texture)
                        ++failures;
            }
            SDL_PumpEvents();
        }
        // Judged over all four sides together, so a side may be dark if another emits. Id 102 and
        // the ids 400 to 499 may be dark altogether.
        if (emitted == 0 && definition.id != 102 && !(definition.id >= 400 && definition.id <= 499)) {
            csv << definition.id << ',' << name << ",NO_EMISSION,0,0,0,0,0\n";
            ++failures;
        }
        csv.flush();
    }

    litPass.dismiss();
    Animation::lightingActive = false;
    // Both files are finished before either result is looked at, so a failed table does not cost
    // the report.
    const bool tableWritten = csv.finish();
    const bool reportWritten = writeCheckFile("[MaterialChecks]", outDir + "/material-checks.txt",
                                              "Profiles inspected: " + std::to_string(inspected) +
                                                  "\nFailures: " + std::to_string(failures) + "\n");
    SDL_Log("[MaterialChecks] %d profiles inspected, %d failures", inspected, failures);
    if (!reportWritten || !tableWritten)
        return 1;
    return failures != 0 ? 1 : 0;
}

} // namespace kx1
