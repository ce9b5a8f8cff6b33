// The activity suite's save round trip: the running world saved in the own format and in the combined .zoo,
// the units of the base-game part read back for their cleared goals, and each file loaded into the same world,
// which must come back with every animal, staff member and guest. The files live in a private scratch folder
// of the call and go with it.

#include "checks/CheckKit.h"
#include "checks/simulation/ActivityPolish.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace activity {

namespace {

struct Actors {
    size_t animals = 0, staff = 0, guests = 0;
    bool operator==(const Actors&) const = default;
};

Actors countActors(const World& w) {
    return {w.animals.members.size(), w.staff.members.size(), w.guests.guests.size()};
}

int nonPathCost(ResourceManager* resources) {
    if (!resources)
        return -1;
    std::unique_ptr<IniReader> unit(resources->getIniReader("kxunit.ai"));
    return unit ? unit->getIntOr("characteristics/integers", "cnonpathcost", -1) : -1;
}

// The units of the combined file's base-game part: how many were looked at and how many carry cleared targets
// and their path cost.
std::pair<int, int> clearedUnits(const std::string& path, int guestCost) {
    std::vector<uint8_t> bytes;
    int units = 0, good = 0;
    if (!SaveGame::readFile(path, bytes, false))
        return {units, good};
    ZooReader reader;
    if (!reader.read({bytes.data(), bytes.size()}) || reader.clockAt == 0 || reader.entities.empty())
        return {units, good};
    const uint32_t v = reader.version;
    const uint64_t a = v <= 90 ? 8 : 12, b = v <= 57 ? 7 : 6, c = v <= 85 ? 32 : 28, end = c + a + b;
    for (const ZooReader::Entity& e : reader.entities) {
        if (!e.isGuest && !e.isAnimal && !e.isStaff)
            continue;
        const uint64_t off = e.middleStart;
        if (off == 0 || off + end + 6 > e.payload.size())
            continue;
        ++units;
        bool cleared = true;
        for (uint64_t i = off + a + 8 + b; i < off + end; ++i)
            cleared = cleared && e.payload[i] == 0xFF;
        int32_t cost = 0;
        std::memcpy(&cost, e.payload.data() + off + end + 2, 4); // little-endian, as the host
        good += cleared && cost == (e.isGuest ? guestCost : 1);
    }
    return {units, good};
}

} // namespace

} // namespace activity

void activity::ActivityRun::saveRoundTrip(const std::string& label) {
    const Actors before = countActors(world);
    ScratchFolder folder("kx1-activity-save");
    if (!folder.ok()) {
        check(label + " has a private folder for its saved files", false);
        return;
    }
    ZooSim sim;
    sim.start(1000000, 50);
    UiGameScreen screen(resources, "", "");
    // Neither saving nor loading may touch the running scenario's goals.
    ValueGuard<Goals*> goals(activeGoals, nullptr);
    for (const char* extension : {".kx1save", ".zoo"}) {
        const std::filesystem::path path =
            folder.path() / ("kx1-activity-save-" + std::to_string(SDL_GetTicks()) + extension);
        bool ok = SaveGame::save(path.string(), world, sim, screen, "freeform/ff01.scn");
        if (ok && std::string(extension) == ".zoo") {
            const auto [units, good] = clearedUnits(path.string(), nonPathCost(resources));
            const Actors none;
            check(label +
                      " .zoo units written with their goals cleared: targets -1, a guest's path cost cNonPathCost "
                      "(0x478501, 0x43e6ff, 0x422763): " +
                      std::to_string(good) + "/" + std::to_string(units),
                  good == units && (units > 0 || before == none));
        }
        if (ok)
            ok = SaveGame::load(path.string(), &world, &sim, &screen);
        check(label + " full-file " + extension + " preserves every actor", ok && countActors(world) == before);
        if (!ok)
            note("SAVE ERROR " + SaveGame::lastError() + "\n");
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}

} // namespace kx1
