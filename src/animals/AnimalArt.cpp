// The choice of an animal's art outside the frame's drawing: the crate, the underwater variant shown in the
// panels, the preview picture of a species, its sounds, and the loading of animal art ahead of use.

#include "animals/AnimalTank.h"

namespace kx1 {

namespace {

// Picks one of the species' three animation tables: 2 for any young animal, 1 for an adult female,
// 0 otherwise. The young test comes first, so a young female uses table 2. Table 0 also serves as
// the fallback in the functions below.
const std::map<std::string, std::string>& tableFor(const Animals::Type& type, const Animals::Member& m) {
    return type.animations[m.baby ? 2 : m.female ? 1 : 0];
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Tries the crate pictures from the most specific to the most general: "box_used" while
// boxAnimTime still runs, then "box_idle", then the shared default crate. An animal of unknown
// type gets the default at once.
Animation* Animals::crateArt(const Member& m) {
    if (m.type < 0 || size_t(m.type) >= types.size())
        return crateArtDefault;
    const Type& type = types[size_t(m.type)];
    if (m.boxAnimTime > 0)
        if (Animation* used = animation(m, "box_used", false))
            return used;
    // The idle picture is asked for only when the animal's own table or table 0 lists it.
    if (tableFor(type, m).count("box_idle") || type.animations[0].count("box_idle"))
        if (Animation* idle = animation(m, "box_idle", true))
            return idle;
    return crateArtDefault;
}

namespace {

// The art that the species lists under `prefix` followed by the last part of the path `art` was loaded from;
// only animal and surface or underwater cloud art has such variants.
Animation* variantOf(const Animals::Type* type, const Animals::Member& m, Animation* art, const char* prefix,
                     const std::map<std::string, Animation*>& loadedArt, ResourceManager* resources) {
    if (!type || !resources)
        return nullptr;
    // The map goes from path to art, so finding the path of a given art means walking through it.
    // uiArt and shadowFor keep the result to avoid repeating this walk.
    for (const auto& [path, loaded] : loadedArt) {
        if (loaded != art)
            continue;
        if (!startsWith(path, "animals/") && !startsWith(path, "objects/surfcld/") &&
            !startsWith(path, "objects/subcld/"))
            continue;
        // The last path part gets the prefix: "animals/x/m/walk" with "under" looks up
        // "underwalk". Both slash kinds count as separators.
        size_t cut = path.find_last_of("/\\");
        std::string name = prefix + (cut == std::string::npos ? path : path.substr(cut + 1));
        const std::string* found = nullptr;
        if (auto it = tableFor(*type, m).find(name); it != tableFor(*type, m).end())
            found = &it->second;
        else if (auto jt = type->animations[0].find(name); jt != type->animations[0].end())
            found = &jt->second;
        if (found && !found->empty() && resources->exists(*found + ".ani"))
            return resources->ownAnimation(*found);
        // The first accepted path decides: once its variant is missing from the tables or from the
        // resources, no further path is tried.
        return nullptr;
    }
    return nullptr;
}

} // namespace

// A null result is stored too, so art without an underwater variant is searched for once. The key
// is the art alone: animals that share an art share the variant found first.
Animation* Animals::uiArt(const Member& m, Animation* art) {
    if (!art)
        return nullptr;
    if (auto cached = panelArt.find(art); cached != panelArt.end())
        return cached->second;
    Animation* variant = variantOf(typeOf(m), m, art, "under", loadedArt, resources);
    panelArt[art] = variant;
    return variant;
}

// Works like uiArt with the prefix "shadow" and a cache of its own.
Animation* shadowFor(Animals& animals, const Animals::Member& m, Animation* art) {
    if (!art)
        return nullptr;
    if (auto cached = animals.shadowArt.find(art); cached != animals.shadowArt.end())
        return cached->second;
    const Animals::Type* type =
        m.type >= 0 && size_t(m.type) < animals.types.size() ? &animals.types[size_t(m.type)] : nullptr;
    Animation* shadow = variantOf(type, m, art, "shadow", animals.loadedArt, animals.resources);
    animals.shadowArt[art] = shadow;
    return shadow;
}

// No living animal is needed: a temporary member with only type and sex filled in goes through the
// ordinary animation lookup.
Animation* Animals::previewArt(int type, bool female) {
    if (type < 0 || size_t(type) >= types.size())
        return nullptr;
    Member temporary;
    temporary.type = type;
    temporary.female = female;
    return animation(temporary, "stand", true);
}

// The event is lower-cased before the lookup, so the table's keys must be lower case. On false,
// `name` and `attenuation` keep their old values.
bool Animals::sound(int type, const std::string& event, std::string& name, int& attenuation) const {
    if (type < 0 || size_t(type) >= types.size())
        return false;
    const auto& table = types[size_t(type)].sounds;
    auto it = table.find(asciiLower(event));
    if (it == table.end())
        return false;
    name = it->second.path;
    attenuation = it->second.attenuation;
    return true;
}

// Meant to be called repeatedly: a call collects the load under way, if it is ready, and starts at
// most one more. True means that work remains, false that the queue is empty or there are no
// resources.
bool Animals::warmArt() {
    if (!resources)
        return false;
    if (!artLoading.empty()) {
        Animation* art = nullptr;
        if (resources->takeAnimationAhead(artLoading, &art, false)) {
            // emplace keeps an entry that was put under this path in the meantime.
            loadedArt.emplace(artLoading, art);
        } else if (resources->loadingAhead(artLoading)) {
            return true;
        }
        artLoading.clear();
    }
    while (!artQueue.empty()) {
        std::string path = artQueue.front();
        artQueue.pop_front();
        if (loadedArt.count(path))
            continue;
        if (!resources->exists(path + ".ani")) {
            // The null entry remembers that the file is missing, so the path is skipped if it is
            // queued again.
            loadedArt[path] = nullptr;
            continue;
        }
        if (resources->loadAnimationAhead(path))
            artLoading = path;
        else
            artQueue.push_front(path);
        return true;
    }
    return false;
}

} // namespace kx1
