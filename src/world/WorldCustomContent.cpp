// Whether a content pack may be switched off while this zoo runs: the map and every kind of content the zoo
// uses are looked up by the file a pack would supply.
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <set>

namespace kx1 {

std::string World::customContentInUse(const std::string& pack) const {
    if (!resources)
        return {};
    for (const std::string& source : mapSources)
        if (!source.empty() && resources->modOf(source) == pack)
            return "Required by the current map. Leave this zoo before switching this pack off.";

    // Each type path is looked at once per call, whatever kind of content names it.
    std::set<std::string> seen;
    auto needs = [&](const std::string& path) {
        if (path.empty() || !seen.insert(path).second)
            return false;
        return resources->modOf(path) == pack && !resources->modsProviding(path, pack);
    };
    auto required = [](const std::string& label) {
        return "Required by " + label + " in this zoo. Remove that custom content first.";
    };

    for (const Animals::Member& a : animals.members)
        if (a.type >= 0 && size_t(a.type) < animals.types.size() && needs(animals.types[size_t(a.type)].file))
            return required(a.name);
    for (const Staff::Member& m : staff.members)
        if (m.type >= 0 && size_t(m.type) < staff.types.size() && needs(staff.types[size_t(m.type)].path))
            return required(m.name);
    for (const PlacedObjects::Object& o : objects.objects)
        if (needs(o.definitionPath()))
            return required("a custom object");
    for (const Fences::Filter& f : fences.filters)
        if (needs(f.type))
            return required("a custom filter");
    for (const Piles::Pile& p : piles.piles)
        if (p.kind == Piles::Food && needs(foodItemPath(p.name)))
            return required("custom animal food");
    for (const auto& [edge, piece] : fences.pieces)
        if (piece.type >= 0 && size_t(piece.type) < fences.types.size() && needs(fences.types[size_t(piece.type)].path))
            return required("custom fencing");
    // Path types by type, not by tile: each index laid on the map, in ascending order.
    std::set<int> laid;
    for (int16_t index : map.pathGrid)
        if (index >= 0 && size_t(index) < map.pathNames.size())
            laid.insert(index);
    for (int index : laid)
        if (needs("paths/" + map.pathNames[size_t(index)] + ".ai"))
            return required("a custom path");
    for (const auto& [tile, deck] : walkways)
        if (needs("paths/" + deck.name + ".ai"))
            return required("a custom walkway");
    return {};
}

} // namespace kx1
