// The characteristics of object, path, food, fence and staff types, read from their files once per path.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <memory>

namespace kx1 {

// Reads a type's characteristics from its file the first time the path is asked for, then answers
// from a cache keyed by that path. A path that gives no reader is cached too, with default values,
// so it is not tried again until forgetTypeData empties the cache.
const World::Characteristics& World::characteristics(const std::string& typePath) {
    if (auto it = characteristicsCache.find(typePath); it != characteristicsCache.end())
        return it->second;
    Characteristics c;
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(typePath) : nullptr);
    if (ini) {
        const char* section = "characteristics/integers";
        auto value = [&](const char* key) { return ini->getIntOr(section, key, 0); };
        c.cunderwater = value("cunderwater") != 0;
        c.csurface = value("csurface") != 0;
        c.cdeadonland = value("cdeadonland") != 0;
        c.cdepth = value("cdepth");
        c.cavoidedges = value("cavoidedges");
        c.cheight = value("cheight");
        // From here a flag needs exactly 1, while those above take any nonzero value: 2 sets
        // cunderwater but not walkable.
        c.walkable = value("walkable") == 1;
        c.walkablebytall = value("walkablebytall") == 1;
        c.crubbleable = value("crubbleable") == 1;
        c.cshow = value("cshow") == 1;
        c.cswims = value("cswims") == 1;
        c.conlyswims = value("conlyswims") == 1;
    }
    return characteristicsCache.emplace(typePath, c).first->second;
}

// Clearing the cache ends every reference that characteristics has returned, so callers must ask
// again afterwards.
void World::forgetTypeData() {
    characteristicsCache.clear();
    index.forgetTypes();
    fences.reloadArt();
}

} // namespace kx1
