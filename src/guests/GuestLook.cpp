// How a guest looks: its type's art in the guest's own outfit colours (four palette slots recoloured),
// cached by art and outfit and swept when nobody wears an outfit any more, the per-guest memo of the
// animation it shows, its portrait for the lists, the check that both ways of making an outfit agree, and
// the start of named animations.

#include "assets/Animation.h"
#include "foundation/PalletManager.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"

#include <algorithm>
#include <memory>

namespace kx1 {

namespace {

// Entry `key` of a list, the key taken as an unsigned value so that a negative one stays in the list.
const std::string& pickFrom(const std::vector<std::string>& list, int32_t key) {
    // The list must not be empty, since its size is the divisor; the callers skip empty lists. Key
    // 12 in a list of 5 gives entry 2.
    return list[size_t(uint64_t(int64_t(key)) % uint64_t(list.size()))];
}

// Writes entries 1 to 16 of a slot palette into indices 192 + 16 x slot onwards of `out`, each only where
// the slot palette has the entry and `out` has room (`limit` indices).
void fillSlot(Pallet& out, const Pallet& slot, int s, uint32_t limit) {
    // Entry 0 of the slot palette is not copied. Slot 0 fills indices 192 to 207 and slot 3 fills
    // 240 to 255, so the four slots end exactly with a palette of 256.
    for (uint32_t j = 1; j <= 16; ++j) {
        const uint32_t index = 192 + 16 * uint32_t(s) + j - 1;
        if (j < slot.count && index < limit)
            out.colors[index] = slot.colors[j];
    }
}

} // namespace

// Keys 1, 2, 0, 3 become "#1#2#0#3". sweepOutfits cuts a cache key at its first '#', so an art
// path must not contain that character.
std::string Guests::outfitSuffix(const std::array<int32_t, 4>& keys) {
    std::string out;
    for (int32_t k : keys) {
        out += '#';
        out += std::to_string(k);
    }
    return out;
}

// The colours shown now, which may differ from those chosen: 1000 in the last place marks the sick
// palette, and outfit looks for that value in that slot. A type without a sick palette keeps its
// usual colours.
void Guests::wearing(const Guest& g, std::array<int32_t, 4>& keys) const {
    keys = g.colourChoice;
    const Type* t = typeOf(g);
    if (g.smellSick && t && !t->sickPalette.empty())
        keys[3] = 1000;
}

void Guests::forgetArt() {
    // The manager freed every animation it owned: the pointers are dropped, not deleted.
    outfitCache.clear();
    // Makes the memo in each guest out of date, as animation() compares this number.
    ++outfitGeneration;
    for (Guest& g : guests)
        g.cachedAnimation = nullptr;
    selectionArt = nullptr;
    if (resources) {
        // Recorded here so that the callers' comparison matches again; otherwise they would empty
        // the cache on each call.
        artGeneration = resources->animationGeneration();
        if (resources->exists("ui/select/selsmall/selsmall.ani"))
            selectionArt = resources->ownAnimation("ui/select/selsmall/selsmall");
    }
}

// Makes the art at this path in the colours of the keys, either by recolouring a copy or by
// loading it with a substituted palette. Missing art gives null, and a type without a full palette
// gets the art in its own colours. The caller may delete the result, as sweepOutfits and
// outfitCheck do.
Animation* Guests::outfit(const Type& t, const std::array<int32_t, 4>& keys, const std::string& path,
                          bool asCopy) const {
    if (!resources || !resources->exists(path + ".ani"))
        return nullptr;
    PalletManager& pallets = resources->palletManager();
    const Pallet* full = t.fullPalette.empty() ? nullptr : pallets.getPallet(t.fullPalette);
    if (!full)
        return resources->ownAnimation(path);
    // Works on a copy, so the manager's palette stays as it was for the other outfits.
    Pallet dressed = *full;
    for (int s = 0; s < 4; ++s) {
        const std::vector<std::string>& list = t.replacePalettes[size_t(s)];
        if (list.empty())
            continue;
        const std::string& name =
            s == 3 && keys[3] == 1000 && !t.sickPalette.empty() ? t.sickPalette : pickFrom(list, keys[size_t(s)]);
        if (const Pallet* slot = pallets.getPallet(name))
            fillSlot(dressed, *slot, s, 256);
    }
    if (asCopy) {
        // One numbered load serves all outfits of the same palette and path, so a further outfit
        // costs a recolouring and no file reading.
        std::shared_ptr<Animation>& numbered = numberedArt[t.fullPalette + "|" + path];
        if (!numbered) {
            Pallet counting = *full;
            // Each entry is given its own index plus 1 as its colour, so a loaded pixel tells
            // which entry it came from. A black entry 1 keeps its colour: its low 24 bits are 0,
            // which the recolouring below passes through unchanged.
            for (uint32_t i = 0; i < 256; ++i)
                if (!(i == 1 && full->count > 1 && (full->colors[1] & 0xFFFFFFu) == 0))
                    counting.colors[i] = i + 1;
            pallets.addPallet(t.fullPalette + "#numbered", counting);
            // The substitution must cover this one load and be cleared right after it, or later
            // loads naming this palette would also get numbers for colours.
            PalletManager::substitute(t.fullPalette, t.fullPalette + "#numbered");
            Animation* loaded = resources->getAnimation(path);
            PalletManager::clearSubstitutes();
            // A failed load is stored as an empty animation, so it is not tried again for each
            // outfit.
            numbered.reset(loaded ? loaded : new Animation());
        }
        // Turns the number back into a colour: pixel value 201 came from entry 200 and takes the
        // dressed colour there, with full alpha. Values outside 1 to 256 stay as they are.
        Animation* copy = numbered->recoloured([&dressed](uint32_t v) {
            const uint32_t n = v & 0xFFFFFFu;
            return n >= 1 && n <= 256 ? (dressed.colors[n - 1] | 0xFF000000u) : v;
        });
        if (copy)
            return resources->own(copy);
    }
    // Reached when no copy is wanted or none could be made. The name holds palette, path and keys,
    // so each outfit registers its palette under a name of its own.
    const std::string name = t.fullPalette + "#" + path + outfitSuffix(keys);
    pallets.addPallet(name, dressed);
    PalletManager::substitute(t.fullPalette, name);
    Animation* loaded = resources->ownAnimation(path);
    PalletManager::clearSubstitutes();
    return loaded;
}

// Finds the art through the shared cache, making it on first use. An animation the type lacks is
// replaced by "stand"; without that too the result is null.
Animation* Guests::animationFor(const Guest& g, const std::string& name) {
    const Type* t = typeOf(g);
    if (!t)
        return nullptr;
    auto found = t->animations.find(name);
    if (found == t->animations.end())
        found = t->animations.find("stand");
    if (found == t->animations.end())
        return nullptr;
    // Must come before the cache is searched, since after a change of generation the cached
    // pointers lead to freed art.
    if (resources && resources->animationGeneration() != artGeneration)
        forgetArt();
    std::array<int32_t, 4> keys{};
    wearing(g, keys);
    const std::string key = found->second + outfitSuffix(keys);
    if (auto cached = outfitCache.find(key); cached != outfitCache.end())
        return cached->second;
    // A null result is cached as well, so missing art is not looked for again until the cache is
    // cleared.
    return outfitCache[key] = outfit(*t, keys, found->second, true);
}

// Answers from the guest's own memo while generation, type, name and colours are unchanged, which
// spares building a key and searching the maps. A null is not taken from the memo but asked of
// animationFor again.
Animation* Guests::animation(Guest& g, const std::string& name) {
    std::array<int32_t, 4> keys{};
    wearing(g, keys);
    if (resources && resources->animationGeneration() != artGeneration)
        forgetArt();
    if (g.cachedAnimation && g.cachedGeneration == outfitGeneration && g.cachedType == g.type &&
        g.cachedAnimationName == name && g.cachedColours == keys)
        return g.cachedAnimation;
    g.cachedAnimation = animationFor(g, name);
    g.cachedGeneration = outfitGeneration;
    g.cachedType = g.type;
    g.cachedAnimationName = name;
    g.cachedColours = keys;
    return g.cachedAnimation;
}

// Deletes cached art whose colour suffix no guest wears at present, comparing suffixes alone,
// whatever the animation.
void Guests::sweepOutfits() {
    if (resources && resources->animationGeneration() != artGeneration)
        forgetArt();
    std::set<std::string> worn;
    for (const Guest& g : guests) {
        std::array<int32_t, 4> keys{};
        wearing(g, keys);
        worn.insert(outfitSuffix(keys));
    }
    for (auto it = outfitCache.begin(); it != outfitCache.end();) {
        const size_t hash = it->first.find('#');
        // List portraits are spared: listIcon keys them by the chosen colours, while the worn set
        // holds the sick marker for a sick guest, so its portrait could seem unused.
        if (hash != std::string::npos && it->first.rfind("guests/ls", 0) != 0 && !worn.count(it->first.substr(hash))) {
            delete it->second;
            it = outfitCache.erase(it);
            // Guests may still remember the deleted art; the new number makes animation() drop
            // that pointer before using it.
            ++outfitGeneration;
        } else {
            ++it;
        }
    }
}

// The portrait uses the chosen colours and not wearing(), so a guest sick from a smell keeps its
// usual look in the lists.
Animation* Guests::listIcon(const Guest& g) {
    static const char* const kArt[4] = {"guests/lsmguest/lsmguest", "guests/lsfguest/lsfguest",
                                        "guests/lsbguest/lsbguest", "guests/lsgguest/lsgguest"};
    const Type* t = typeOf(g);
    if (!t)
        return nullptr;
    if (resources && resources->animationGeneration() != artGeneration)
        forgetArt();
    // Clamped so that a kind outside 0 to 3 still picks one of the four portraits.
    const std::string art = kArt[std::clamp(t->kind, 0, 3)];
    const std::string key = art + outfitSuffix(g.colourChoice);
    if (auto cached = outfitCache.find(key); cached != outfitCache.end())
        return cached->second;
    Animation* made = nullptr;
    if (resources && resources->exists(art + ".ani")) {
        PalletManager& pallets = resources->palletManager();
        if (const Pallet* own = pallets.getPallet(art + ".pal")) {
            Pallet dressed = *own;
            for (int s = 0; s < 4; ++s) {
                const std::vector<std::string>& list = t->replacePalettes[size_t(s)];
                if (list.empty())
                    continue;
                // The limit is the portrait palette's own entry count, so a shorter palette is
                // filled just as far as it goes.
                if (const Pallet* slot = pallets.getPallet(pickFrom(list, g.colourChoice[size_t(s)])))
                    fillSlot(dressed, *slot, s, own->count);
            }
            const std::string name = art + ".pal#" + key;
            pallets.addPallet(name, dressed);
            PalletManager::substitute(art + ".pal", name);
            made = resources->ownAnimation(art);
            PalletManager::clearSubstitutes();
        } else {
            made = resources->ownAnimation(art);
        }
    }
    return outfitCache[key] = made;
}

// Makes each animation of each type in three outfits by both ways and compares the frames; the
// text returned starts with PASS or FAIL.
std::string Guests::outfitCheck() {
    static const std::array<std::array<int32_t, 4>, 3> kKeys{{{1, 2, 0, 3}, {4, 7, 7, 5}, {7, 12, 14, 7}}};
    int compared = 0, same = 0;
    std::string firstDifferent;
    for (const Type& t : types)
        for (const auto& [name, path] : t.animations)
            for (const std::array<int32_t, 4>& keys : kKeys) {
                // The unique pointers free both versions after each comparison. If both are null
                // the pair is left out of the count, while one null alone counts as a difference.
                std::unique_ptr<Animation> copy(outfit(t, keys, path, true));
                std::unique_ptr<Animation> loaded(outfit(t, keys, path, false));
                if (!copy && !loaded)
                    continue;
                ++compared;
                if (copy && loaded && copy->sameFrames(*loaded))
                    ++same;
                else if (firstDifferent.empty())
                    firstDifferent = path;
            }
    // outfit falls back to loading when a copy can't be made, and two loaded versions would agree
    // without proving anything. Hence a pass also needs at least one numbered animation with
    // frames.
    int numbered = 0;
    for (const auto& [key, art] : numberedArt)
        numbered += art && art->maxFrames > 0;
    const bool pass = compared > 0 && same == compared && numbered > 0;
    return std::string(pass ? "PASS " : "FAIL ") +
           "a guest's outfit made as a copy of its art in the outfit's colours is the art loaded in them (" +
           std::to_string(same) + " of " + std::to_string(compared) +
           " the same, every frame's pixels, shadows and anchors; " + std::to_string(numbered) +
           " animations loaded once for them" + (firstDifferent.empty() ? "" : "; first different: " + firstDifferent) +
           ")";
}

// Starts an animation from its beginning and ends any walk by clearing the route, so a route must
// be laid after this call. The name is not checked here; animationFor shows "stand" for one the
// type lacks.
void Guests::play(Guest& g, const std::string& name, float seconds) {
    g.playIndex = -1;
    g.playReverse = false;
    g.animation = name;
    g.animLength = seconds;
    g.animTime = 0;
    g.route.clear();
    g.routeIndex = 0;
}

// Plays the first usable entry of the type's list from the given position on, without wrapping
// round; a negative position means the start. False means that none was left.
bool Guests::tapPlay(Guest& g, int first) {
    const Type* t = typeOf(g);
    if (!t)
        return false;
    for (size_t j = size_t(std::max(first, 0)); j < t->tapTankPlays.size(); ++j) {
        const std::string& name = t->tapTankPlays[j];
        if (!t->animations.count(name))
            continue;
        Animation* art = animation(g, name);
        if (!art || art->frameTime == 0 || art->maxFrames <= 0)
            continue;
        // One full pass in seconds: 20 frames of 150 milliseconds give 3.
        play(g, name, float(art->frameTime) * float(art->maxFrames) / 1000.0f);
        // Set after play, which resets it to -1. A later call can go on from the entry after this
        // one.
        g.playIndex = int32_t(j);
        g.extrasMs = 0;
        g.state = 2;
        return true;
    }
    return false;
}

} // namespace kx1
