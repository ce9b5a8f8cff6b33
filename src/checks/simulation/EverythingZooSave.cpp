// The everything zoo's last stage: the save as a combined .zoo, the base game's part cut back out and decoded,
// every record checked against the base game's registry, the placed kinds against the saved ones, and the JSON
// summary.

#include "checks/simulation/EverythingZooRun.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "save/SaveGame.h"
#include "world/World.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kx1::everything {

namespace {

std::string fixed6(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// Looks the key up with find(), so an unknown key answers false and adds no entry to the registry.
bool has(const Registry& registry, const std::string& key, const std::string& section) {
    const auto found = registry.find(key);
    return found != registry.end() && found->second.count(section) > 0;
}

} // namespace

// Saves the zoo, reads the file back and compares it with the registry and with `placed`. The
// failure count belongs to the run and is not reset here, so failures of the earlier steps also
// make the result 1. The base name and the catalogue must be set before the call.
int Run::saveAndCheck() {
    const std::string zooPath = outDir + "/" + base + ".zoo", jsonPath = outDir + "/" + base + ".json";
    std::filesystem::create_directories(outDir);
    bool ok = false;
    try {
        // Without a screen the save is not attempted, and the message below tells that case from a
        // failed save. An exception is turned into a failure here, so the run still ends with a
        // report.
        ok = screen && SaveGame::save(zooPath, world, sim, *screen, scenario);
    } catch (const std::exception& e) {
        fail(std::string("the save threw: ") + e.what());
        ok = false;
    }
    // Closes the report when there is nothing to check. No JSON summary is written on this way
    // out.
    auto endEarly = [&] {
        report << "\n" << failures << " failures\n";
        report.flush();
        return 1;
    };
    if (!ok) {
        fail("save: " + (screen ? SaveGame::lastError() : std::string("no game screen to save with")));
        return endEarly();
    }
    note("saved: reading its original part back");

    std::vector<uint8_t> bytes;
    {
        std::ifstream in(zooPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool footer = false, overlong = false;
    const size_t length = originalPartLength(bytes, footer, overlong);
    // Neither case stops the run: the checks go on with the length originalPartLength() fell back
    // to, and the reader decides whether that part can be used.
    if (!footer)
        fail("the save has no engine footer: not a shared zoo");
    else if (overlong)
        fail("the save's footer gives its original part as longer than the " + std::to_string(length) +
             " bytes in front of the footer");
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(length));
    ZooReader reader;
    if (!reader.read({part.data(), part.size()}) || !reader.exact) {
        fail("the original part does not read back completely");
        return endEarly();
    }

    Registry registry;
    if (resources) {
        std::vector<std::string> names;
        // A name with a slash lies in a subfolder; only the top-level files belong to the
        // registry.
        for (const std::string& name : resources->list("", ".cfg"))
            if (name.find('/') == std::string::npos)
                names.push_back(name);
        for (const auto& [name, text] : resources->readResources(names))
            readRegistryText(text, registry);
    }
    // The catalogue's own keys and categories are added to the registry, so an item counts as
    // known when either source lists it.
    for (const ItemCatalog::Item& item : catalog->items)
        registry[lower(item.key)].insert(item.category);
    // An item file of its own (.uca, .ucb, .ucs) is a type that no registry lists: the game reads a saved object
    // of its name from that file, in the folder that holds it.
    for (const ItemCatalog::Item& item : catalog->items)
        if (item.ucFile && item.key.empty())
            registry[lower(mapStem(item.file))].insert(lower(folderOf(item.file)));

    std::map<uint32_t, std::vector<std::string>> byId;
    // Records that were not decoded or that have the id 0 take no part in the search for shared
    // ids.
    for (const ZooReader::Entity& e : reader.entities)
        if (e.decoded && e.id != 0)
            byId[e.id].push_back(e.className + "/" + e.typeName + "/" + e.itemName);
    for (const std::string& line : sharedIdLines(byId))
        fail(line);

    std::map<std::string, int> kinds;
    std::set<std::string> skips;
    const Fences& fences = world.fences;
    for (const ZooReader::Entity& e : reader.entities) {
        const std::string cls = e.className, type = lower(e.typeName), sub = lower(e.itemName);
        const std::string key = cls + "/" + type + "/" + sub;
        ++kinds[key];
        // Kinds the map already held before the suite built anything are judged more mildly below:
        // their height is not checked, and an unregistered name gives a note instead of a failure.
        const bool fromMap = kept.count(key) > 0;
        if (cls == "objects" || cls == "building") {
            // Saved positions count 64 to a tile: 160 is 2.5, which is the middle of tile 2.
            // Rounding down puts -10 in tile -1, where a plain cast would give tile 0.
            const double fx = e.x / 64.0, fy = e.y / 64.0;
            const int tx = int(std::floor(fx)), ty = int(std::floor(fy));
            if (const WorldMap::Tile* t = world.map.tile(tx, ty)) {
                const double dx = fx - tx, dy = fy - ty;
                const auto& c = t->corner;
                // Blends the four corner heights at the object's place in the tile; corners 0 and
                // 1 lie on the edge where dy is 0, corners 3 and 2 on the opposite one. The result
                // is scaled by 16: heights 2, 2, 3, 3 at dy 0.5 give 2.5, so 40. A difference of 8
                // is still accepted, so z 48 passes there and 49 fails.
                const long ground =
                    std::lround(((c[0] * (1 - dx) + c[1] * dx) * (1 - dy) + (c[3] * (1 - dx) + c[2] * dx) * dy) * 16);
                if (std::labs(long(e.z) - ground) > 8 && !fromMap)
                    fail(key + ": saved at height " + std::to_string(e.z) + ", the ground there is " +
                         std::to_string(ground));
            }
            // The item name is looked up here, not the type; the type is then compared with the
            // sections found for that name.
            const auto entry = registry.find(sub);
            if (entry == registry.end()) {
                if (fromMap) {
                    note("kept from the map, the original skips it too: " + key);
                    skips.insert(key);
                } else {
                    fail(key + ": no type of that name in the original's registry");
                }
            } else if (cls == "building") {
                if (type != "building" || !entry->second.count("building"))
                    fail(key + ": a building must be a [building] type, saved as building/building");
            } else if (!entry->second.count(type)) {
                // Naming the first section is possible because each registry entry is created
                // together with a section and so is never empty.
                fail(key + ": its subclass must be the registry section that lists it (" + *entry->second.begin() +
                     ")");
            }
        } else if (cls == "fences" || cls == "tankwall") {
            const int t = fences.typeIndex(type);
            if (t < 0) {
                fail(key + ": no fence of that name");
            } else {
                const FenceType& ft = fences.types[size_t(t)];
                // Finding an index is not enough: the fence's own name must also equal the saved
                // one, apart from case.
                if (lower(ft.name) != type)
                    fail(key + ": the original names it " + ft.name);
                if (sub == "g" && (!ft.ownGateArt || !ft.gateArt[0]))
                    fail(key + ": a gate of a fence with no gate (the original drops it)");
                if (e.hasFenceExtra) {
                    // Zero means broken and 1 up to decayedLife means worn: with a decayedLife of
                    // 5, the values 1 to 5 need worn art and 6 needs none. The max() stops a
                    // negative decayedLife from turning into a huge unsigned limit that would make
                    // every fence worn. Indestructible fences are excused from the worn check.
                    const uint32_t life = uint32_t(e.fenceB);
                    if (life == 0 && !ft.brokenArt[0])
                        fail(key + ": broken, and it has no broken art");
                    else if (life >= 1 && life <= uint32_t(std::max(ft.decayedLife, 0)) && !ft.decayedArt[0] &&
                             !ft.indestructible)
                        fail(key + ": worn, and it has no worn art");
                }
            }
        }
        const bool unit = cls == "animals" || cls == "keeper" || cls == "maint" || cls == "tour";
        // In the items run each unit gets a line in the report, in the units run only the orcas
        // and the trainers.
        if (unit && (!units || type == "orca" || type == "trainer")) {
            const int ex = fences.exhibitAt(int(std::floor(e.x / 64.0)), int(std::floor(e.y / 64.0)));
            std::string where = "no exhibit";
            if (const Fences::Exhibit* x = ex >= 0 ? fences.exhibit(ex) : nullptr) {
                where = x->name;
                if (x->isTank)
                    where += " (tank, water " + fixed6(x->fillLevel) + ")";
            }
            note("unit " + key + " at " + fixed6(e.x / 64.0) + "," + fixed6(e.y / 64.0) + " z " + std::to_string(e.z) +
                 " id " + std::to_string(e.id) + " in " + where + " path " +
                 std::to_string(world.map.pathAt(e.x / 64, e.y / 64)));
        }
        // Animals are looked up by their type, paths and food by their item name, each in the
        // section of its own class.
        if (cls == "animals" && !has(registry, type, "animals"))
            fail(key + ": no animal of that name");
        if (cls == "paths" && !has(registry, sub, "paths"))
            fail(key + ": no path of that name");
        if (cls == "food" && !has(registry, sub, "food"))
            fail(key + ": no food of that name");
    }

    // The saved count may be higher than the placed one, since the map can bring things of the
    // same kind: 4 placed and 5 saved passes, 4 placed and 3 saved fails.
    for (const auto& [key, n] : placed) {
        const auto found = kinds.find(key);
        if (found == kinds.end())
            fail("placed, but not in the original part: " + key);
        else if (found->second < n)
            fail("placed " + std::to_string(n) + ", " + std::to_string(found->second) +
                 " in the original part: " + key);
    }

    Summary summary;
    const char* writer = std::getenv("KX_EVERYTHING_WRITER");
    // The variable may be unset, and a std::string must not be made from a null pointer.
    summary.writer = writer ? writer : "";
    summary.map = scenario;
    summary.version = reader.version;
    summary.width = reader.width;
    summary.height = reader.height;
    summary.records = kinds;
    summary.skips = skips;
    summary.didNotFit = didNotFit.size();
    // Copied before the file is written, so a failure to write the summary shows in the report and
    // the result but not in the JSON.
    summary.failures = failures;
    const std::string json = summaryJson(summary);
    if (!SaveGame::writeFile(jsonPath, std::vector<uint8_t>(json.begin(), json.end())))
        fail("the summary could not be written: " + jsonPath);
    note("original part: version " + std::to_string(reader.version) + ", " + std::to_string(reader.width) + "x" +
         std::to_string(reader.height) + ", " + std::to_string(reader.entities.size()) + " records, " +
         std::to_string(kinds.size()) + " kinds");
    report << "\n" << failures << " failures, " << didNotFit.size() << " did not fit\n";
    report.flush();
    SDL_Log("[Everything] %d failures, %zu did not fit: %s", failures, didNotFit.size(), zooPath.c_str());
    // A report stream that has gone bad also gives 1, because lines may then be lost from it.
    return failures > 0 || !report.good() ? 1 : 0;
}

} // namespace kx1::everything
