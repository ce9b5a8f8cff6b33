// Map design files: "S1MP", the version, the design's name, the map body, the view and the shows' set-up.

#include "save/SaveGame.h"
#include "save/SaveMapBody.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Celebrations.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace SaveGame {

namespace {
constexpr uint32_t kDesignMagic = 0x504D3153; // the bytes "S1MP"
constexpr uint32_t kOldestDesign = 8;
} // namespace

std::vector<uint8_t> mapDesignBytes(World& world, const std::string& name) {
    Writer w;
    w.u32(kDesignMagic);
    w.u32(streamVersion);
    w.string(name);
    writeMapBody(w.bytes, world);
    w.i32(world.renderer.camX);
    w.i32(world.renderer.camY);
    w.f32(world.renderer.zoom);
    w.u32(uint32_t(world.renderer.rotation));
    w.string(world.shows.write(false));
    return std::move(w.bytes);
}

bool saveMapDesign(const std::string& path, World& world, const std::string& name) {
    // Recoloured guests and buildings are saved in their own colours.
    Celebrations::Zoo zoo = Celebrations::zooOf(world);
    Celebrations::removeColours(zoo);
    // Through a temporary file like a saved zoo, so that a failed write keeps the design that was there.
    return writeFile(path, mapDesignBytes(world, name));
}

bool loadMapDesign(const std::vector<uint8_t>& bytes, World& world) {
    if (bytes.size() < 8)
        return false;
    Reader r(bytes);
    const uint32_t magic = r.u32();
    const uint32_t version = r.u32();
    if (magic != kDesignMagic || version < kOldestDesign || version > streamVersion)
        return false;
    // The whole design is read and checked before the world changes: a refused one leaves it as it was.
    r.string();
    MapBody body;
    if (r.failed || !decodeMapBody(r, world, version, body))
        return false;
    const int32_t camX = r.i32(), camY = r.i32();
    const float zoom = r.f32();
    const uint32_t rotation = r.u32();
    const std::string shows = version >= 10 ? r.string() : std::string();
    if (r.failed)
        return false;

    exchangeMapBody(body, world);
    world.syncFenceBuildings();
    if (version < 10) {
        world.shows.clear();
        world.shows.refresh();
    } else if (!world.shows.read(shows)) {
        // The shows are left as they were by a block they refuse; the ground goes back to match them.
        exchangeMapBody(body, world);
        world.syncFenceBuildings();
        return false;
    }
    if (rotation <= 3) {
        world.rotateView(int((rotation - uint32_t(world.renderer.rotation) + 4) % 4));
        world.renderer.camX = camX;
        world.renderer.camY = camY;
        // The world's steps copy the program-wide zoom into the view; a zoom the view cannot show is left out.
        if (std::isfinite(zoom) && zoom > 0) {
            world.renderer.zoom = std::clamp(zoom, 0.5f, 2.0f);
            programZoom() = world.renderer.zoom;
        }
    }
    world.rebuildIndex();
    return true;
}

} // namespace SaveGame

} // namespace kx1
