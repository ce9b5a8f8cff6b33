// Loading a zoo into the World: the name's resolution, the map's bytes, the rebuild of every system in order,
// the start view and an optional map design laid over the map.

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/KxdFile.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "platform/FileReplace.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

void rule() {
    SDL_Log("[World] ========================================");
}

// A regular file of at most the archive reader's entry limit; false when it cannot be read, is empty or is
// not a regular file (a folder named like a map).
bool readPlainFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::string text;
    platform::ReadStatus status = platform::readRegularFile(path, KxdFile::kMaxEntryBytes, &text);
    if (status == platform::ReadStatus::NotRegular || status == platform::ReadStatus::TooLarge)
        SDL_Log("[World] %s %s", path.string().c_str(), platform::readStatusText(status));
    if (status != platform::ReadStatus::Ok || text.empty())
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

// A path that a scenario names is read only inside the game, user and mods folders.
bool confinedPath(const std::string& path) {
    std::filesystem::path p(path);
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}

bool readConfined(const std::string& path, std::vector<uint8_t>& bytes) {
    std::vector<std::filesystem::path> roots;
    for (const std::string& folder : {Paths::gameFolder(), Paths::userFolder()})
        if (!folder.empty()) {
            roots.emplace_back(folder);
            roots.emplace_back(std::filesystem::path(folder) / "mods");
        }
    if (roots.empty())
        roots.emplace_back(".");
    for (const auto& root : roots)
        if (readPlainFile(root / path, bytes))
            return true;
    return false;
}

} // namespace

bool World::loadBlank(int w, int h) {
    if (w < 16 || h < 16 || w > 512 || h > 512)
        return false;
    pendingBlankW = w;
    pendingBlankH = h;
    bool ok = loadFreeform("");
    pendingBlankW = pendingBlankH = 0;
    return ok;
}

bool World::loadFreeform(const std::string& name) {
    rule();
    SDL_Log("[World] Loading map: %s", name.empty() ? "(a blank map)" : name.c_str());
    rule();
    int blankW = pendingBlankW, blankH = pendingBlankH;
    // The object-placing tool starts afresh: no type chosen, no ghost shown.
    ghostObject = PlacedObjects::Object();
    ghost = nullptr;
    objectType.clear();
    objectPending = false;
    std::string path = name;
    std::string design;
    bool fromScenario = false;

    size_t scn = name.size() >= 4 ? name.find(".scn") : std::string::npos;
    if (scn != std::string::npos) {
        std::string savegame;
        if (resources)
            if (std::unique_ptr<IniReader> ini{resources->getIniReader(name)}) {
                savegame = ini->get("start", "savegame", "");
                if (featureFlags().custommaps) {
                    design = ini->get("start", "design", "");
                    std::string blank = ini->get("start", "blank", "");
                    if (!design.empty() && !blank.empty()) {
                        // The same bounds as a blank map asked for directly.
                        if (std::sscanf(blank.c_str(), "%d %d", &blankW, &blankH) != 2 || blankW < 16 || blankH < 16 ||
                            blankW > 512 || blankH > 512)
                            blankW = blankH = 0;
                    }
                }
            }
        loadWorldSounds(name);
        scenarioFlyerIds.clear();
        if (resources)
            if (std::unique_ptr<IniReader> ini{resources->getIniReader(name)})
                for (const std::string& id : ini->getList("ambients", "id"))
                    if (int v = std::atoi(id.c_str()); v > 0)
                        scenarioFlyerIds.push_back(v);
        if (!savegame.empty()) {
            path = savegame;
            fromScenario = true;
        } else {
            path = name.substr(0, scn) + ".zoo";
            size_t ff = path.size() >= 9 ? path.find("freeform/") : std::string::npos;
            if (ff != std::string::npos)
                path.replace(ff, 9, "maps/");
        }
    }
    const bool blank = blankW > 0 && blankH > 0;
    SDL_Log("[World] Resolved path: %s", blank ? "" : path.c_str());

    // The map is decoded into new objects and taken over only when every step succeeded, so a failed load
    // leaves the running zoo as it was.
    ZooReader newReader;
    WorldMap newMap;
    if (blank) {
        newMap.makeBlank(blankW, blankH, 0);
    } else {
        std::vector<uint8_t> bytes;
        int size = 0;
        char* data = resources && !path.empty() ? resources->readFile(path, &size) : nullptr;
        bool read = false;
        if (data) {
            if (size > 0)
                bytes.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size);
            std::free(data);
            read = size > 0;
        } else if (!path.empty()) {
            read = fromScenario ? confinedPath(path) && readConfined(path, bytes) : readPlainFile(path, bytes);
        }
        if (!read) {
            SDL_Log("[World] ERROR: Failed to load file!");
            return false;
        }
        SDL_Log("[World] File loaded: %d bytes", int(bytes.size()));
        if (!newReader.read({bytes.data(), bytes.size()})) {
            SDL_Log("[World] ERROR: ZooReader failed to parse!");
            return false;
        }
        if (!newMap.load(newReader)) {
            SDL_Log("[World] ERROR: WorldMap failed to load!");
            return false;
        }
    }
    // A scenario whose map only carries a design fails with the design, before anything is replaced.
    std::vector<uint8_t> designBytes;
    bool designRead = false;
    if (!design.empty() && resources) {
        int size = 0;
        if (char* data = resources->readFile(design, &size)) {
            designBytes.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + std::max(size, 0));
            std::free(data);
            designRead = true;
        }
    }
    // A blank map exists only to carry its design, so the design is tried first on a World of its own.
    if (blank && !design.empty() &&
        (!designRead || !mapDesignLoader || !designFitsBlank(designBytes, blankW, blankH))) {
        SDL_Log("[World] The map design %s couldn't be put over the map", design.c_str());
        return false;
    }
    adoptMap(std::move(newReader), std::move(newMap), name, path, design, blank);

    if (!design.empty()) {
        if (designRead && mapDesignLoader && mapDesignLoader(designBytes, *this)) {
            SDL_Log("[World] The map design %s put over the map", design.c_str());
            syncFenceBuildings();
        } else {
            SDL_Log("[World] The map design %s couldn't be put over the map", design.c_str());
            if (blank)
                return false;
        }
    }

    SDL_Log("[World] === WORLD LOADED ===");
    SDL_Log("[World]   Map: %dx%d tiles", map.width, map.height);
    SDL_Log("[World]   Camera: (%d, %d)", renderer.camX, renderer.camY);
    SDL_Log("[World]   Format version: %u, heights %d..%d", reader.version, map.minHeight, map.maxHeight);
    rule();
    SDL_Log("[World] Controls:");
    SDL_Log("[World]   Arrow Keys / WASD: Move camera");
    SDL_Log("[World]   [ / ]: Zoom in/out");
    SDL_Log("[World]   Q / E (or the rotate buttons): Rotate view");
    SDL_Log("[World]   Debug views are console commands: flat, tiles, terrainids");
    rule();
    return true;
}

bool World::designFitsBlank(const std::vector<uint8_t>& bytes, int w, int h) {
    World trial(resources, true);
    WorldMap blankMap;
    blankMap.makeBlank(w, h, 0);
    trial.adoptMap(ZooReader(), std::move(blankMap), "", "", "", true);
    // The design sets the program-wide zoom from its view; only the running World's design may keep it.
    const float zoom = programZoom();
    const bool fits = mapDesignLoader(bytes, trial);
    programZoom() = zoom;
    return fits;
}

void World::adoptMap(ZooReader&& newReader, WorldMap&& newMap, const std::string& name, const std::string& path,
                     const std::string& design, bool blank) {
    reader = std::move(newReader);
    // The revision goes on from the old map's, so that nothing drawn for the old map is taken for the new one.
    newMap.revision += map.revision;
    lighting.forgetReceivers();
    map = std::move(newMap);
    if (stepObserver)
        stepObserver("map");

    // The rebuild, in order.
    mapSources = {name, blank ? std::string() : path, design};
    entities.loadFromMap(reader);
    objects.load(reader, resources);
    ambient.loadTypes(resources);
    ambient.clear();
    if (reader.worldClock >= 0)
        ambient.clock = reader.worldClock;
    // A new zoo's day starts at the time its map stored, else at a new world's noon, never at the hour the zoo
    // before was left at.
    worldClock = reader.worldClock >= 0 ? reader.worldClock : 0.0;
    ambient.allowedTypes = path != name ? scenarioFlyerIds : std::vector<int32_t>{};
    // The staff: types once, members cleared, then the systems they reach.
    staff.loadTypes(resources);
    staff.viewingAreas.clear();
    staff.clear();
    staff.piles = &piles;
    staff.index = &index;
    staff.walkways = &staffDecks;
    staff.animals = &animals;
    staff.guests = &guests;
    staff.shows = &shows;
    // Shows: a new zoo starts without show state; a dismissed specialist stops its show.
    shows.clear();
    staff.specialistRemovedHook = [this](int id) { shows.specialistRemoved(id); };
    staff.objects = &objects;
    // Staff at work: a guide's trip looks at fresh viewing areas; a keeper in a tank asks its water's depth.
    staff.refreshViewingAreas = [this] { rebuildViewingAreas(); };
    staff.waterDepthHook = [this](int id) {
        const Fences::Exhibit* e = fences.exhibit(id);
        return e ? float(Fences::waterDepth(*e) / 2) : 0.0f;
    };
    // Guests weigh an exhibit by the animals' rating of it.
    guests.exhibitRating = [this](int exhibit) { return animals.exhibitRating(exhibit); };
    fillTank = [this](int tank, bool salt) { return fences.fillTank(tank, salt); };
    piles.setResources(resources);
    piles.clear();
    animals.loadTypes(resources);
    animals.clear();
    guests.load(resources);
    guests.clear();
    guests.entranceX = guests.entranceY = -1;
    // The guests reach this zoo's ground and systems through these links.
    guests.map = &map;
    guests.fences = &fences;
    guests.animals = &animals;
    guests.index = &index;
    guests.objects = &objects;
    guests.piles = &piles;
    animals.nearestGuest = [this](float x, float y, float radius) { return guests.nearest(x, y, radius); };
    animals.guestPosition = [this](int id, float& x, float& y) { return guests.position(id, x, y); };
    animals.guestHeld = [this](int guest, int animal) { return guests.isCaughtBy(guest, animal); };
    installLoadHooks();
    installGuestHooks();
    installGuestHandHooks();
    // The raised walkways of the zoo before go with it.
    walkways.clear();
    hoveredWalkwayX = hoveredWalkwayY = -1;
    // The filters of the zoo before go with its fences below; the index must not see them meanwhile.
    fences.filters.clear();
    rebuildIndex();
    fences.map = &map;
    fences.loadTypes(resources);
    fences.loadPieces(reader, map);
    typeDataGeneration = resources ? resources->animationGeneration() : 0;
    prepareBuildTools();
    fenceType = -1;

    // The start view.
    renderer.zoom = 1.0f;
    if (blank) {
        renderer.startView(map, map.width / 2, map.height / 2);
    } else if (!reader.exact || !renderer.setView(map, reader.savedView[1], reader.savedView[2], reader.savedView[3],
                                                  reader.savedView[0])) {
        renderer.startView(map, reader.viewX, reader.viewY);
    }
    defaultZoom = renderer.zoom;
}

} // namespace kx1
