// Where a resource comes from: the folder's place in the search order, the switched-on mod that supplies
// it, and the game's own copy behind a mod.

#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/ModLink.h"
#include "foundation/ResourceManager.h"

#include <cstdlib>
#include <filesystem>

namespace kx1 {

// The path is normalised, written with forward slashes and lowered before the comparison, so a
// source's prefix matches when it is stored in that same form. The first matching entry of
// modSources wins, and null means the archive belongs to none of them. The pointer leads into
// modSources and holds as long as that list is unchanged.
const ResourceManager::ModSource* ResourceManager::modSourceOf(const std::string& archive) const {
    std::string path = asciiLower(std::filesystem::path(archive).lexically_normal().generic_string());
    for (const ModSource& source : modSources)
        if (path.compare(0, source.prefix.size(), source.prefix) == 0)
            return &source;
    return nullptr;
}

// The name is looked up as given, without normalizeName, so callers pass the normalised form. An
// unknown name or an unranked archive gets 0x100000, which places it behind lower ranks.
int ResourceManager::sourceRank(const std::string& name) const {
    auto it = resourceMap.find(name);
    if (it == resourceMap.end())
        return 0x100000;
    auto rank = archiveRank.find(it->second);
    return rank == archiveRank.end() ? 0x100000 : rank->second;
}

std::string ResourceManager::modOf(const std::string& name) const {
    auto it = resourceMap.find(normalizeName(name));
    if (it == resourceMap.end())
        return {};
    const ModSource* source = modSourceOf(it->second);
    return source ? source->name : std::string();
}

bool ResourceManager::inBaseGame(const std::string& name) const {
    std::string n = normalizeName(name);
    // The providers list is asked first because resourceMap names a single archive per resource,
    // which may be a mod's copy hiding the game's own.
    auto it = providers.find(n);
    if (it != providers.end()) {
        for (const std::string& archive : it->second)
            if (!modSourceOf(archive))
                return true;
        return false;
    }
    // modOf is also empty for an unknown name, hence the separate test that the resource exists.
    return resourceMap.count(n) > 0 && modOf(name).empty();
}

// True when something other than the given mod supplies the resource: an archive outside the mods,
// or another installed mod that is switched on. A mod that is listed as a provider but disabled
// does not count.
bool ResourceManager::modsProviding(const std::string& name, const std::string& mod) const {
    auto it = providers.find(normalizeName(name));
    if (it == providers.end())
        return false;
    std::vector<ModLink::ModEntry> installed = ModLink::list();
    for (const std::string& archive : it->second) {
        const ModSource* source = modSourceOf(archive);
        if (!source || source->name.empty())
            return true;
        if (source->name == mod)
            continue;
        for (const ModLink::ModEntry& m : installed)
            if (m.folder == source->name && m.enabled)
                return true;
    }
    return false;
}

std::string ResourceManager::baseText(const std::string& name) {
    if (modOf(name).empty())
        return inBaseGame(name) ? getText(name) : std::string();
    std::string n = normalizeName(name);
    // The predicate marks the mods' archives, so the choice falls on a copy from outside them.
    std::string best = bestProvider(n, [&](const std::string& archive) { return modSourceOf(archive) != nullptr; });
    if (best.empty())
        return {};
    int size = 0;
    // The buffer is copied by its size, so zero bytes inside the text survive, and is then
    // released with std::free, which accepts null.
    char* bytes = KxdFile(best).getFile(n, &size);
    std::string text = bytes && size > 0 ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    std::free(bytes);
    return text;
}

bool ResourceManager::isModResource(const std::string& name) const {
    // Ranks below modCount belong to mods: with a modCount of 3, ranks 0 to 2 answer true and 3
    // answers false.
    return sourceRank(name) < modCount;
}

} // namespace kx1
