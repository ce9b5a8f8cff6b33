// What the guests' choices read of the placed objects (each object's definition path and building data, the
// attractions, the scenery weights inside the zoo, the objects by tile), gathered once a step instead of once
// for every object in every choice. Within a step the objects stand still while the guests choose; outside
// one every call gathers afresh, so the answers are those of reading the objects directly.

#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

int64_t tileKey(int x, int y) {
    return (int64_t(x) << 32) ^ int64_t(uint32_t(y));
}

} // namespace

const Guests::ObjectDigest& Guests::objectDigest() {
    ObjectDigest& d = digest;
    const size_t n = objects ? objects->objects.size() : 0;
    if (d.fresh && d.stepping && d.entries.size() == n)
        return d;
    d.entries.resize(n);
    d.fun.clear();
    d.byTile.clear();
    d.byTile.reserve(n);
    d.wide.clear();
    d.scenery = 0;
    for (ObjectDigest::Kind& k : d.kinds) {
        k.info = nullptr;
        k.scenery = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        const PlacedObjects::Object& o = objects->objects[i];
        ObjectDigest::Entry& e = d.entries[i];
        if (e.kind < 0 || e.id != o.id || e.subtype != o.subtype || e.typeName != o.typeName ||
            e.extension != o.definitionExtension) {
            e.id = o.id;
            e.subtype = o.subtype;
            e.typeName = o.typeName;
            e.extension = o.definitionExtension;
            std::string path = o.definitionPath();
            auto [at, added] = d.kindOf.try_emplace(path, int32_t(d.kinds.size()));
            if (added)
                d.kinds.push_back({std::move(path), nullptr, 0});
            e.kind = at->second;
        }
        e.tx = int(std::floor(o.x));
        e.ty = int(std::floor(o.y));
        e.excluded = o.excluded;
        ObjectDigest::Kind& kind = d.kinds[size_t(e.kind)];
        if (!kind.info)
            kind.info = &buildingInfo(kind.path);
        if (e.excluded)
            continue;
        if (kind.info->satisfies.count("fun"))
            d.fun.push_back(int32_t(i));
        if (kind.info->estheticWeight > 0 && fences && fences->insideZoo(e.tx, e.ty)) {
            kind.scenery += kind.info->estheticWeight;
            d.scenery += kind.info->estheticWeight;
        }
        // The object's tile rectangle (its footprint in half tiles, rounded up), and its own tile.
        int w = (std::clamp(kind.info->footprintX, 1, 2 * WorldMap::maxSize) + 1) / 2;
        int h = (std::clamp(kind.info->footprintY, 1, 2 * WorldMap::maxSize) + 1) / 2;
        if ((o.facing & 6) == 2 || (o.facing & 6) == 6)
            std::swap(w, h);
        const int left = int(std::floor(o.x - float(w) * 0.5f)), top = int(std::floor(o.y - float(h) * 0.5f));
        const bool ownInside = e.tx >= left && e.tx < left + w && e.ty >= top && e.ty < top + h;
        if (w * h <= 16) {
            for (int y = top; y < top + h; ++y)
                for (int x = left; x < left + w; ++x)
                    d.byTile.emplace_back(tileKey(x, y), int32_t(i));
        } else {
            d.wide.push_back({int32_t(i), left, top, w, h});
        }
        if (!ownInside || w * h > 16)
            d.byTile.emplace_back(tileKey(e.tx, e.ty), int32_t(i));
    }
    std::sort(d.byTile.begin(), d.byTile.end());
    d.fresh = true;
    return d;
}

void Guests::recentKinds(const Guest& g, std::vector<int32_t>& out) {
    out.clear();
    if (!objects || g.recentTiles.empty())
        return;
    const ObjectDigest& d = objectDigest();
    for (const Tile& t : g.recentTiles) {
        const int64_t key = tileKey(t.x, t.y);
        auto at = std::lower_bound(d.byTile.begin(), d.byTile.end(), std::make_pair(key, int32_t(-1)));
        for (; at != d.byTile.end() && at->first == key; ++at)
            out.push_back(d.entries[size_t(at->second)].kind);
        for (const ObjectDigest::Wide& w : d.wide)
            if (t.x >= w.left && t.x < w.left + w.w && t.y >= w.top && t.y < w.top + w.h)
                out.push_back(d.entries[size_t(w.index)].kind);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace kx1
