// Map design files: "S1MP", the version, the design's name, the map body, the view and the shows' set-up.

#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Celebrations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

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
    const std::vector<uint8_t> bytes = mapDesignBytes(world, name);
    // Written beside the target and renamed over it, so a failed write never leaves a design cut short.
    const std::string temporary = path + ".tmp";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (std::fclose(file.release()) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool loadMapDesign(const std::vector<uint8_t>& bytes, World& world) {
    if (bytes.size() < 8)
        return false;
    Reader r(bytes);
    const uint32_t magic = r.u32();
    const uint32_t version = r.u32();
    if (magic != kDesignMagic || version < kOldestDesign || version > streamVersion)
        return false;
    r.string();
    if (!readMapBody(r, world, version))
        return false;

    const uint64_t viewStart = r.position;
    const int32_t camX = r.i32(), camY = r.i32();
    const float zoom = r.f32();
    const uint32_t rotation = r.u32();
    if (!r.failed && r.position == viewStart + 16 && rotation <= 3) {
        world.rotateView(int((rotation - uint32_t(world.renderer.rotation) + 4) % 4));
        world.renderer.camX = camX;
        world.renderer.camY = camY;
        // The world's steps copy the program-wide zoom into the view; a zoom the view cannot show is left out.
        if (std::isfinite(zoom)) {
            world.renderer.zoom = std::clamp(zoom, 0.5f, 2.0f);
            programZoom() = world.renderer.zoom;
        }
    }
    if (version < 10 || r.failed) {
        world.shows.clear();
        world.shows.refresh();
    } else if (!world.shows.read(r.string()) || r.failed) {
        r.failed = true;
    }
    world.rebuildIndex();
    return !r.failed;
}

} // namespace SaveGame

} // namespace kx1
