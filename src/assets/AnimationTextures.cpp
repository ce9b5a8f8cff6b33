// Textures: which of the four sets a request uses, the per-animation cache of 40 answers, building a
// direction's textures (one frame at a time for world art at the normal level), asking for
// high-definition art without stalling the frame, and releasing textures.

#include "assets/Animation.h"
#include "assets/AnimationShared.h"
#include "assets/HdArtTools.h"
#include "render/ArtScaler.h"
#include "render/DrawState.h"
#include "render/Shaders.h"
#include "render/TextureCreation.h"
#include "render/TextureTags.h"

#include <string_view>

namespace kx1 {

namespace {

// Zoomed-in work beyond this many milliseconds in one frame waits for the next frames.
constexpr double kBuildBudgetMs = 30.0;

// A text shorter than the prefix compares unequal, so "wat" does not start with "water/".
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What one request of textures asks of the high-definition art.
struct HdRequest {
    bool lookups = false; // zoomed-in world art with a folder, and high-definition folders at work
    int wanted = 2;       // the factor asked for
    int compression = 0;
};

// Sprite shaders fix the wanted factor at 4; without them it is Animation::hdLevel. Compression is
// asked for only when nothing here has to work on the pixels afterwards: no shadow mask (lit), no
// recolouring (sourceName set) and no sprite texture to make.
HdRequest hdRequest(const Animation& a, bool lit, bool zoomedIn) {
    HdRequest r;
    const bool sprites = Shaders::haveSpriteShaders();
    r.lookups = zoomedIn && !a.folder.empty() && HdArt::active();
    r.wanted = sprites ? 4 : Animation::hdLevel;
    r.compression = r.lookups && !lit && a.sourceName.empty() && !sprites ? HdArt::compression() : 0;
    return r;
}

std::string textureKeyOf(const std::string& key, bool lit) {
    // The prefix keeps the lit and unlit lists of one key apart in hdFactors and in the requests
    // to HdArt: key "a" becomes "La" when lit.
    return lit ? "L" + key : key;
}

// Counts 4 bytes a pixel whatever the texture's format, so 64 x 32 answers 8192. A null texture
// counts as 0.
uint64_t pixelBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    if (t)
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return static_cast<uint64_t>(w > 0 ? w : 0) * static_cast<uint64_t>(h > 0 ? h : 0) * 4;
}

} // namespace

bool Animation::usesHdArt() const {
    return isWorld && zoomedInAllowed &&
           (ArtScaler::loadFactor() > 1 || HdArt::active() || Shaders::haveSpriteShaders());
}

// The answer is the member itself, so a caller that adds or erases lists changes the animation's
// own set.
Animation::TextureSet& Animation::textureSet(bool lit, bool zoomedIn) {
    if (lit)
        return zoomedIn ? litZoomedInTextures : litTextures;
    return zoomedIn ? zoomedInTextures : normalTextures;
}

// Name i belongs to frame i, the order in which buildTextures reads the loaded pictures: folder
// "a/b", key "c" and 2 frames give "a/b/c_0" and "a/b/c_1".
std::vector<std::string> Animation::hdFrameNames(const std::string& key, size_t frames) const {
    std::vector<std::string> names;
    names.reserve(frames);
    for (size_t i = 0; i < frames; ++i)
        names.push_back(folder + "/" + key + "_" + std::to_string(i));
    return names;
}

// Empties the list but leaves its entry in the set. zoomedIn must match the set the list came
// from, because only zoomed-in textures were added to the byte totals.
void Animation::destroyTextures(TextureList& list, bool zoomedIn) {
    Shared& s = shared();
    for (SDL_Texture* t : list) {
        if (!t)
            continue;
        if (zoomedIn) {
            // The size has to be read while the texture still exists.
            uint64_t bytes = static_cast<uint64_t>(textureBytes(t));
            zoomedInBytes = lessOf(zoomedInBytes, bytes);
            s.zoomedInTotal = lessOf(s.zoomedInTotal, bytes);
        }
        SDL_DestroyTexture(t);
    }
    list.clear();
}

// Tries the cached slot first, then the direction's exact name among built lists and sources, then
// the substitute directionName finds among built lists, and last its substitute among the sources.
// A null answer means no source was found under any of these. The list may hold null entries:
// frames not built yet, or frames that failed.
Animation::TextureList* Animation::textures(SDL_Renderer* renderer, CompassDirection direction, bool zoomedIn,
                                            int frame) {
    if (zoomedIn) {
        // A change of high-definition folders or shaders makes every zoomed-in texture stale.
        int32_t key = HdArt::folderCount() * 100000 + Shaders::generation();
        // The key joins both numbers: 2 folders and shader generation 3 give 200003. The release
        // must come before any lookup below, or a stale list could still be handed out.
        if (key != hdKey) {
            releaseZoomedInTextures();
            hdKey = key;
        }
        lastZoomedInUse = frameCounter;
    }
    const bool lit = litSetsApply();
    TextureSet& set = textureSet(lit, zoomedIn);
    const bool lazy = !zoomedIn && !isUi && isWorld;
    const int d = static_cast<int>(direction);

    if (d >= 0 && d < 10) {
        // Ten slots for each of the four sets: lit adds 20, zoomed-in adds 10, so direction 3 of
        // the lit zoomed-in set is slot 33.
        const TextureSlot& slot = textureSlots[static_cast<size_t>(((lit ? 2 : 0) + (zoomedIn ? 1 : 0)) * 10 + d)];
        const bool hdLookups = zoomedIn && !folder.empty() && HdArt::active();
        // A slot holds a bare pointer to a list, so it counts only while textureGeneration is
        // unchanged; code that destroys lists raises that number. With high-definition lookups a
        // new hdEpoch also sends the request through reuseTextures, which checks the factor again.
        if (slot.generation == textureGeneration && slot.textures && (!hdLookups || slot.hdEpoch == hdEpoch)) {
            // directionName is not called on this path, so the mirroring found when the slot was
            // filled is put back.
            if (slot.hasMirror)
                lastMirrored = slot.mirrored;
            if (lazy)
                buildFrameTexture(renderer, *slot.textures, slot.key, lit, frame);
            return slot.textures;
        }
    }

    // A list built under the exact name wins over the sources, so a direction already built is not
    // built twice.
    const std::string exact = compassName(direction);
    if (set.count(exact)) {
        if (TextureList* list = reuseTextures(renderer, direction, set, exact, false, lit, zoomedIn, frame))
            return list;
        // A null from reuseTextures means it erased the list to change its factor, so the same
        // name is built afresh.
        return buildTextures(renderer, direction, set, exact, lit, zoomedIn, frame);
    }
    auto own = sources.find(exact);
    if (own != sources.end() && !own->second.empty())
        return buildTextures(renderer, direction, set, exact, lit, zoomedIn, frame);
    std::string name = directionName(direction, set);
    if (!name.empty()) {
        if (TextureList* list = reuseTextures(renderer, direction, set, name, true, lit, zoomedIn, frame))
            return list;
        return buildTextures(renderer, direction, set, name, lit, zoomedIn, frame);
    }
    // When directionName finds nothing the key is empty, and buildTextures answers null.
    return buildTextures(renderer, direction, set, directionName(direction, sources), lit, zoomedIn, frame);
}

// Answers a list that is already in the set and remembers it in the direction's slot. Null means
// the list was erased because its high-definition factor was out of date, and the caller has to
// build it again. mirrorDecision says that key came from directionName, so lastMirrored belongs to
// this request.
Animation::TextureList* Animation::reuseTextures(SDL_Renderer* renderer, CompassDirection direction, TextureSet& set,
                                                 const std::string& key, bool mirrorDecision, bool lit, bool zoomedIn,
                                                 int frame) {
    TextureList& list = set[key];
    const HdRequest hd = hdRequest(*this, lit, zoomedIn);
    const std::string textureKey = textureKeyOf(key, lit);
    if (hd.lookups) {
        auto used = hdFactors.find(textureKey);
        // A recorded factor of 0 means the list was built without loaded high-definition pictures;
        // it is not treated as a mismatch.
        if (used != hdFactors.end() && used->second != 0 && used->second != hd.wanted) {
            // Art of another factor is on screen: keep it until the wanted factor is ready (deferred), else
            // rebuild now.
            bool keep = false;
            if (hdDeferred) {
                keep = true;
                // The swap waits for both: build time left in this frame and the wanted pictures
                // already loaded.
                if (hdBuildMs < kBuildBudgetMs && HdArt::hasFrame(serial, textureKey, hd.wanted))
                    keep = false;
            }
            if (keep) {
                // The slot is left unfilled on this path, so the next request comes through here
                // again and can notice that the art has arrived.
                HdArt::lookFor(serial, textureKey, hd.wanted, hdFrameNames(key, list.size()), hd.compression);
                return &list;
            }
            // The textures go before the erase, which ends the life of list. The new generation
            // also voids the slots of other directions that borrowed this list.
            destroyTextures(list, zoomedIn);
            set.erase(key);
            hdFactors.erase(textureKey);
            ++textureGeneration;
            return nullptr;
        }
    }
    const int d = static_cast<int>(direction);
    if (d >= 0 && d < 10) {
        TextureSlot& slot = textureSlots[static_cast<size_t>(((lit ? 2 : 0) + (zoomedIn ? 1 : 0)) * 10 + d)];
        slot.generation = textureGeneration;
        slot.hasMirror = mirrorDecision;
        slot.mirrored = mirrorDecision ? lastMirrored : 0;
        slot.textures = &list;
        slot.hdEpoch = hdEpoch;
        slot.key = key;
    }
    if (!zoomedIn && !isUi && isWorld)
        buildFrameTexture(renderer, list, key, lit, frame);
    return &list;
}

// Builds the list for key, trying up to three ways for a frame: sprite shader, high-definition
// texture, then plain or scaled native art. When zoomed-in work has to wait it answers the normal
// level's list instead. That call passes zoomedIn as false, and both detours need it true, so the
// recursion ends after one step.
Animation::TextureList* Animation::buildTextures(SDL_Renderer* renderer, CompassDirection direction, TextureSet& set,
                                                 const std::string& key, bool lit, bool zoomedIn, int frame) {
    auto slots = sources.find(key);
    if (key.empty() || slots == sources.end())
        return nullptr;
    // The budget is checked only before a build starts, so one build may overrun it: with 29 ms
    // spent, a 20 ms build still runs and brings the sum to 49, and the next one waits.
    if (zoomedIn && hdDeferred && hdBuildMs >= kBuildBudgetMs)
        return textures(renderer, direction, false, frame);

    const Uint64 start = SDL_GetPerformanceCounter();
    const size_t n = slots->second.size();
    const bool scaled = zoomedIn || isUi;
    const HdRequest hd = hdRequest(*this, lit, zoomedIn);
    const std::string textureKey = textureKeyOf(key, lit);
    std::vector<SDL_Surface*> hdList;
    int factor = 0;
    if (scaled && !folder.empty() && HdArt::active()) {
        // Interface art takes factor 4 at the normal level too.
        factor = zoomedIn ? hd.wanted : 4;
        if (zoomedIn && hdDeferred) {
            if (!HdArt::takeLoaded(serial, textureKey, factor, hdList)) {
                // Not loaded yet: asked for in the background, the normal level is drawn meanwhile.
                HdArt::lookFor(serial, textureKey, factor, hdFrameNames(key, n), hd.compression);
                return textures(renderer, direction, false, frame);
            }
        } else {
            hdList = HdArt::loadFrames(hdFrameNames(key, n), factor);
        }
    }
    // Must be found out before the frame loop, because hdSurface takes the pictures out of hdList.
    bool anyHd = false;
    for (SDL_Surface* s : hdList)
        anyHd = anyHd || s != nullptr;

    TextureList& list = set[key];
    // An existing entry may still hold textures, and the generation is raised so that no slot
    // relies on the list's earlier contents.
    destroyTextures(list, zoomedIn);
    ++textureGeneration;

    // Only the requested frame is built, wrapped into range: frame 7 of 3 is frame 1. A negative
    // frame or a single-frame direction builds everything at once.
    const bool lazyBuild = !zoomedIn && !isUi && isWorld && frame >= 0 && n >= 2;
    const size_t only = lazyBuild ? static_cast<size_t>(frame) % n : 0;
    const bool sprites =
        zoomedIn && Shaders::haveSpriteShaders() && !startsWith(folder, "water/") && !startsWith(folder, "terrain/");

    // The high-definition picture of frame i: the one loaded for the list, else read now.
    auto hdSurface = [&](size_t i, const std::string& frameName) -> SDL_Surface* {
        // The caller becomes the owner of the picture. Clearing the entry keeps the clean-up at
        // the end from freeing it a second time.
        if (i < hdList.size() && hdList[i]) {
            SDL_Surface* s = hdList[i];
            hdList[i] = nullptr;
            return s;
        }
        SDL_Surface* s = loadHdArtSurface(frameName);
        // The picture read by name is halved for factor 2, and the full-size one is freed once the
        // half exists.
        if (s && factor == 2) {
            SDL_Surface* half = HdArt::halfSize(s);
            SDL_FreeSurface(s);
            s = half;
        }
        return s;
    };

    list.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // The null keeps list positions equal to frame numbers; buildFrameTexture fills the gap
        // when that frame is asked for.
        if (lazyBuild && i != only) {
            list.push_back(nullptr);
            continue;
        }
        SDL_Surface* src = sourceFrame(key, static_cast<uint32_t>(i));
        if (!src) {
            list.push_back(nullptr);
            continue;
        }
        std::vector<uint8_t> mask;
        SDL_Surface* litCopy = nullptr;
        if (lit) {
            // The mask goes onto a copy, so the source frame stays unchanged for the unlit set.
            // The mask is kept at native size, and the larger pictures below are given src's size
            // along with it.
            mask = shadowMask(key, static_cast<int>(i), src->w, src->h);
            litCopy = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ABGR8888, 0);
            applyShadowMask(litCopy, mask, src->w, src->h);
            if (litCopy)
                src = litCopy;
        }
        const std::string frameName = folder + "/" + key + "_" + std::to_string(i);
        SDL_Texture* t = nullptr;
        // Stays true until one of the better ways has produced a texture, so each failure falls
        // through to the next way.
        bool plain = true;

        if (sprites) {
            SDL_Surface* h = hdSurface(i, frameName);
            if (h && !sourceName.empty())
                h = HdArt::recolour(h, src, sourceName, key, static_cast<int>(i));
            SDL_Surface* base = nullptr;
            // High-definition art is used only if it is the same whole multiple of the native
            // frame, at least 2, in both directions: for 32 x 48, a 128 x 192 picture passes as 4
            // and 128 x 190 does not. Otherwise the native frame is enlarged by 4.
            if (h && src->w >= 1 && h->w % src->w == 0 && h->w / src->w >= 2 && h->h == (h->w / src->w) * src->h)
                base = SDL_ConvertSurfaceFormat(h, SDL_PIXELFORMAT_ABGR8888, 0);
            HdArt::freeSurface(h);
            if (!base)
                base = upscaleSurfaceBy(src, 4);
            if (base) {
                if (lit)
                    applyShadowMask(base, mask, src->w, src->h);
                const int kind = startsWith(folder, "fences/") ? 1 : startsWith(folder, "objects/") ? 2 : 0;
                t = Shaders::spriteTexture(renderer, base, kind, src->w);
                SDL_FreeSurface(base);
            }
            plain = !t;
        }
        if (plain && scaled && !folder.empty()) {
            // If the sprite path already took the loaded picture, hdSurface reads it again by
            // name.
            if (SDL_Surface* h = hdSurface(i, frameName)) {
                if (!sourceName.empty())
                    h = HdArt::recolour(h, src, sourceName, key, static_cast<int>(i));
                if (lit)
                    applyShadowMask(h, mask, src->w, src->h);
                t = createHdTexture(renderer, h, src->w, src->h, frameName);
                HdArt::freeSurface(h);
                plain = !t;
            }
        }
        if (plain) {
            if (zoomedIn)
                t = createScaledTexture(renderer, src, ArtScaler::loadFactor(), false);
            else if (isUi)
                t = createScaledTexture(renderer, src, 0, false);
            else
                t = createTexture(renderer, src);
            if (!t)
                SDL_Log("Warning: Failed to create texture: %s", SDL_GetError());
        }
        // These sums must grow by the same textureBytes measure that destroyTextures subtracts.
        if (zoomedIn && t) {
            uint64_t bytes = static_cast<uint64_t>(textureBytes(t));
            zoomedInBytes += bytes;
            shared().zoomedInTotal += bytes;
            shared().zoomedInHolders.insert(this);
        }
        // A failed texture is stored as null too, so later frames keep their positions.
        list.push_back(t);
        SDL_FreeSurface(litCopy);
    }

    if (zoomedIn) {
        hdBuildMs += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                     static_cast<double>(SDL_GetPerformanceFrequency());
        // Records what the list was made from, for the factor check in reuseTextures.
        hdFactors[textureKey] = anyHd ? factor : 0;
    }
    // Pictures no frame took, such as those of frames without a source, are still owned here.
    for (SDL_Surface* s : hdList)
        if (s)
            HdArt::freeSurface(s);
    // Interface art keeps only its textures.
    if (!isWorld)
        discardSources(key);
    // No slot is filled here; the next request finds the list in the set, and reuseTextures fills
    // the slot then.
    return &list;
}

// Fills one gap of a list in place. The list itself does not move, so slots pointing to it stay
// good and no new generation is needed. The empty check also guards the modulo below.
void Animation::buildFrameTexture(SDL_Renderer* renderer, TextureList& list, const std::string& key, bool lit,
                                  int frame) {
    if (frame < 0 || list.empty())
        return;
    const size_t i = static_cast<size_t>(frame) % list.size();
    if (list[i])
        return;
    SDL_Surface* src = sourceFrame(key, static_cast<uint32_t>(i));
    if (!src)
        return;
    SDL_Surface* litCopy = nullptr;
    if (lit) {
        litCopy = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ABGR8888, 0);
        applyShadowMask(litCopy, shadowMask(key, static_cast<int>(i), src->w, src->h), src->w, src->h);
    }
    // If the lit copy could not be made, the frame is drawn from its plain source. A failure
    // leaves null, so the next request for this frame tries again.
    list[i] = createTexture(renderer, litCopy ? litCopy : src);
    if (!list[i])
        SDL_Log("Warning: Failed to create texture: %s", SDL_GetError());
    SDL_FreeSurface(litCopy);
}

void Animation::releaseTextures() {
    // Interface art gives its packed frames up once its textures exist: nothing could make those textures
    // again, so they stay.
    for (TextureSet* set : {&normalTextures, &litTextures})
        for (auto it = set->begin(); it != set->end();) {
            if (!packed.count(it->first)) {
                ++it;
                continue;
            }
            destroyTextures(it->second, false);
            it = set->erase(it);
        }
    // World art only, which keeps its packed frames.
    releaseZoomedInTextures();
    for (auto& [key, materials] : lightMaterials)
        for (LightMaterial& m : materials) {
            if (m.texture)
                SDL_DestroyTexture(m.texture);
            if (m.glow)
                SDL_DestroyTexture(m.glow);
        }
    lightMaterials.clear();
    releaseSources();
    ++textureGeneration;
}

// Drops both zoomed-in sets at once. The textures are destroyed directly and not through
// destroyTextures, because zoomedInBytes already holds their sum and is taken off the shared total
// in one step, before it is reset.
void Animation::releaseZoomedInTextures() {
    HdArt::forgetAnimation(serial);
    hdFactors.clear();
    for (TextureSet* set : {&zoomedInTextures, &litZoomedInTextures}) {
        for (auto& [name, list] : *set)
            for (SDL_Texture* t : list)
                if (t)
                    SDL_DestroyTexture(t);
        set->clear();
    }
    Shared& s = shared();
    s.zoomedInTotal = lessOf(s.zoomedInTotal, zoomedInBytes);
    zoomedInBytes = 0;
    s.zoomedInHolders.erase(this);
    ++textureGeneration;
}

void Animation::releaseAllTextures() {
    std::vector<Animation*> all;
    {
        // The lock covers only the copying of the list, so the textures are not released while
        // registryMutex is held.
        std::lock_guard<std::mutex> lock(shared().registryMutex);
        all.assign(shared().live.begin(), shared().live.end());
    }
    for (Animation* a : all) {
        for (auto& [name, list] : a->normalTextures)
            for (SDL_Texture* t : list)
                if (t)
                    SDL_DestroyTexture(t);
        a->normalTextures.clear();
        a->releaseZoomedInTextures();
        trimArtCache(a);
    }
}

// Linear sampling is chosen for textures of factor 2 or more, and for everything while
// uiLinearFiltering is not 0; otherwise defaultScaleMode applies.
void applyTextureScaleMode(SDL_Texture* texture) {
    if (!texture)
        return;
    // Interface drawing that filters its art (the UI scale's direct path) asks for linear sampling too.
    SDL_ScaleMode wanted =
        textureFactor(texture) >= 2 || uiLinearFiltering != 0 ? SDL_ScaleModeLinear : Animation::defaultScaleMode;
    SDL_ScaleMode now;
    // The mode is set only if it differs or could not be read.
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != wanted)
        SDL_SetTextureScaleMode(texture, wanted);
}

// Any of the four outputs may be null. If SDL cannot supply the format, the outputs given are set
// to 0.
void getRgba(uint32_t pixel, uint32_t format, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    uint8_t cr = 0, cg = 0, cb = 0, ca = 0;
    if (SDL_PixelFormat* f = SDL_AllocFormat(format)) {
        SDL_GetRGBA(pixel, f, &cr, &cg, &cb, &ca);
        SDL_FreeFormat(f);
    }
    if (r)
        *r = cr;
    if (g)
        *g = cg;
    if (b)
        *b = cb;
    if (a)
        *a = ca;
}

// Sums all four sets and the light materials by pixel size, so the result can differ from the
// zoomedInBytes account, which uses textureBytes.
uint64_t artCacheBytes(const Animation* animation) {
    if (!animation)
        return 0;
    uint64_t bytes = 0;
    for (const Animation::TextureSet* set : {&animation->normalTextures, &animation->zoomedInTextures,
                                             &animation->litTextures, &animation->litZoomedInTextures})
        for (const auto& [name, list] : *set)
            for (SDL_Texture* t : list)
                bytes += pixelBytes(t);
    for (const auto& [key, materials] : animation->lightMaterials)
        for (const LightMaterial& m : materials)
            bytes += pixelBytes(m.texture) + pixelBytes(m.glow);
    return bytes;
}

void trimArtCache(Animation* animation) {
    if (!animation)
        return;
    // Plain and high-definition textures first, then the lit sets and the light materials.
    for (auto& [name, list] : animation->normalTextures)
        for (SDL_Texture* t : list)
            if (t)
                SDL_DestroyTexture(t);
    animation->normalTextures.clear();
    animation->releaseZoomedInTextures();
    // releaseZoomedInTextures has already emptied litZoomedInTextures, so only litTextures still
    // has anything to destroy.
    for (Animation::TextureSet* set : {&animation->litTextures, &animation->litZoomedInTextures}) {
        for (auto& [name, list] : *set)
            for (SDL_Texture* t : list)
                if (t)
                    SDL_DestroyTexture(t);
        set->clear();
    }
    for (auto& [key, materials] : animation->lightMaterials)
        for (LightMaterial& m : materials) {
            if (m.texture)
                SDL_DestroyTexture(m.texture);
            if (m.glow)
                SDL_DestroyTexture(m.glow);
        }
    animation->lightMaterials.clear();
    // Slots filled earlier no longer match, so none hands out a list that was just cleared.
    ++animation->textureGeneration;
}

} // namespace kx1
