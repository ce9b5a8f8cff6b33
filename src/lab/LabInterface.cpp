// The Lab interface as the lab zoo answers it: the lab exhibit, its animals and objects, the engine's time,
// an animal's fields, the game's data and the base game's program.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "objects/PlacedObjects.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kx1 {

namespace {

// The tag of the fence pieces of each lab exhibit: one more for every exhibit, for the whole run.
int labFenceTag = 0;

// Building a std::string from a null pointer is undefined, so the C strings that callers pass come
// through here.
std::string orEmpty(const char* text) {
    return text ? text : "";
}

// Shared by get and set, so a name added here becomes both readable and writable. The result
// points into the animal itself; null means the name is no float field.
float* floatField(Animals::Member& m, const std::string& name) {
    if (name == "happiness")
        return &m.happiness;
    if (name == "pending")
        return &m.pending;
    if (name == "hunger")
        return &m.hunger;
    if (name == "food")
        return &m.food;
    if (name == "health")
        return &m.health;
    if (name == "energy")
        return &m.energy;
    if (name == "dirty")
        return &m.dirty;
    if (name == "x")
        return &m.x;
    if (name == "y")
        return &m.y;
    return nullptr;
}

} // namespace

// Drops a leading "tt" and puts a space before a capital that follows anything but a capital:
// "ttSavannahGrass" gives "Savannah Grass", while "ttUSGrass" stays "USGrass".
std::string terrainLabel(const std::string& section) {
    std::string name = section.size() >= 2 && section.compare(0, 2, "tt") == 0 ? section.substr(2) : section;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // std::isupper is undefined for negative values, which a plain char above 0x7f may have.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += name[i];
    }
    return out;
}

// Text beyond 2047 characters is cut off. The number in brackets is the current stepCount.
void LabApp::log(const char* format, ...) {
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format ? format : "", args);
    va_end(args);
    logLine("[" + std::to_string(stepCount) + "] " + buf);
}

// The label is the key: a repeated name overwrites its row in place, so rows keep the order in
// which they first appeared.
void LabApp::watch(const char* name, double value, const char* where) {
    const std::string label = orEmpty(name);
    for (LabWatch& w : watches)
        if (w.label == label) {
            w.value = value;
            w.where = orEmpty(where);
            return;
        }
    watches.push_back({label, value, orEmpty(where)});
}

// A series starts with its first value and then rolls: once it holds kMaxPlotValues, each new
// value pushes out the oldest.
void LabApp::plot(const char* name, double value) {
    std::vector<float>& series = plots[orEmpty(name)];
    series.push_back(static_cast<float>(value));
    if (series.size() > kMaxPlotValues)
        series.erase(series.begin());
}

// Keeps one row per distinct text and counts its results. Calls with true, false, true leave times
// 3, fails 1 and lastOk true.
void LabApp::expect(const char* what, bool ok) {
    const std::string text = orEmpty(what);
    auto it = std::find_if(checks.begin(), checks.end(), [&](const LabCheck& c) { return c.what == text; });
    // The counters start at zero because the lines below count this first call as well.
    if (it == checks.end())
        it = checks.insert(checks.end(), LabCheck{text, ok, 0, 0});
    it->lastOk = ok;
    ++it->times;
    if (!ok)
        ++it->fails;
}

void LabApp::focusAnimal(int animalId) {
    if (world->animals.member(animalId))
        world->centerOnAnimal(animalId);
}

void LabApp::focusAt(float x, float y) {
    world->centerOn(x, y);
}

// Takes down what the lab put up before the next exhibit is built. Animals and fences are looked
// up first, since the running world may have removed some of them already.
void LabApp::clearExhibit() {
    for (int id : labAnimals)
        if (world->animals.member(id))
            world->animals.remove(id);
    labAnimals.clear();
    for (const Fences::Edge& e : labFences)
        if (world->fences.at(e))
            world->fences.remove(e, world->map, true);
    labFences.clear();
    labObjects.clear();
    // Covers the largest exhibit, 8 by 8, with a margin of 4 on each side: 4 + 8 + 4 = 16.
    levelArea(exhibitX - 4, exhibitY - 4, 16, 16);
    // The exhibits are worked out again only now, after the fences have gone.
    std::vector<int> ids;
    world->fences.updateExhibits(ids, world->map, 1, 0, 1, false);
    world->fences.update(1.0f);
}

// Replaces the earlier lab exhibit with a fenced rectangle whose corner is exhibitX, exhibitY, and
// returns the id found at that corner tile. Sizes are held to 2 to 8 tiles, so a request for 1 by
// 20 builds 2 by 8.
int LabApp::exhibit(int width, int height, const char* fence) {
    clearExhibit();
    const int w = std::clamp(width, 2, 8), h = std::clamp(height, 2, 8);
    exhibitWidth = w;
    exhibitHeight = h;
    const std::string name = fence ? fence : "chainlnk";
    const std::vector<FenceType>& types = world->fences.types;
    exhibitFence = -1;
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == name)
            exhibitFence = static_cast<int>(i);
    // An unknown fence name falls back to the first type that is neither a tank wall nor a zoo
    // wall.
    if (exhibitFence < 0)
        for (size_t i = 0; i < types.size(); ++i)
            if (!types[i].tankWall && !types[i].zooWall) {
                exhibitFence = static_cast<int>(i);
                break;
            }
    const int tag = ++labFenceTag;
    const int x = exhibitX, y = exhibitY;
    // Only pieces really placed are remembered, so clearExhibit doesn't take down an edge that was
    // refused here.
    auto lay = [&](Fences::Edge e) {
        if (world->fences.canPlace(e, world->map)) {
            world->fences.place(e, exhibitFence, tag, world->map);
            labFences.push_back(e);
        }
    };
    // The two loops walk the outline: the first lays the sides along x, the second those along y.
    // A 3 by 2 exhibit asks for 2 * 3 + 2 * 2 = 10 pieces.
    for (int i = x; i < x + w; ++i) {
        lay({1, i, y});
        lay({1, i, y + h});
    }
    for (int j = y; j < y + h; ++j) {
        lay({0, x, j});
        lay({0, x + w, j});
    }
    std::vector<int> ids;
    world->fences.updateExhibits(ids, world->map, 1, 0, 1, false);
    for (int id : ids)
        if (world->fences.exhibit(id))
            world->fences.finishExhibit(id, "Lab Exhibit", world->map);
    for (int k = 0; k < 3; ++k)
        world->fences.update(1.0f);
    world->rebuildIndex();
    world->centerOn(x + w * 0.5f, y + h * 0.5f);
    const int id = world->fences.exhibitAt(x, y);
    logLine("exhibit " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x) + "," +
            std::to_string(y) + ": id " + std::to_string(id) + " (" + std::to_string(labFences.size()) +
            " fence pieces)");
    return id;
}

// Returns the new animal's id, or a negative number when the species is unknown or the placement
// is refused. An unknown species leaves lastPlaceResult as it was.
int LabApp::animal(const char* species, bool female) {
    const std::string name = orEmpty(species);
    const int type = world->animals.typeIndex("animals/" + name + ".ai");
    if (type < 0) {
        logLine("animal: no species " + name);
        return -1;
    }
    // Animals stand in a row at half the exhibit's height, one tile clear of the side fences when
    // the width allows it. With width 6 there are 4 places, from exhibitX + 1.5 to exhibitX + 4.5,
    // and the fifth animal starts again at the first. The max keeps the remainder below from
    // dividing by zero at width 2.
    const int n = static_cast<int>(labAnimals.size()), m = std::max(exhibitWidth - 2, 1);
    const float x = float(n % m) + float(exhibitX + 1) + 0.5f;
    const float y = float(exhibitHeight) * 0.5f + float(exhibitY);
    const int id = world->animals.adopt(type, female, x, y, &world->map, &world->fenceAnswers, false, -1);
    if (id < 0) {
        lastPlaceResult = world->animals.placeVerdict;
    } else {
        lastPlaceResult = 0;
        labAnimals.push_back(id);
    }
    return id;
}

// The offsets count from the exhibit's corner. Returns the index of the last entry in the world's
// object list, or -1 when the object doesn't fit or isn't added.
int LabApp::object(const char* type, float dx, float dy) {
    const std::string name = orEmpty(type);
    const float x = float(exhibitX) + dx, y = float(exhibitY) + dy;
    const int fit = world->objectFit(name, x, y, 4);
    // Stored before the result is tested, so lastMessage reflects this call whether or not the
    // object fits.
    lastPlaceResult = world->fitMessage;
    if (fit != 0 || !world->objects.add(name, x, y, 4))
        return -1;
    world->rebuildIndex();
    labObjects.push_back({name, x, y});
    return static_cast<int>(world->objects.objects.size()) - 1;
}

// The code left by the last object call, or by the last animal call that knew its species; an
// adopted animal leaves 0.
int LabApp::lastMessage() {
    return lastPlaceResult;
}

// Advances the world at once by the given seconds, apart from the main loop's own clock. Zero,
// negative and NaN lengths run no update.
void LabApp::runEngine(float seconds) {
    world->paused = false;
    // Whole slices of 0.25 s counted in integers, then the rest: any length ends.
    if (seconds > 0.0001f) {
        // Bounded only so that the count of slices fits its integer.
        const double total = std::min<double>(seconds, 1e15);
        // The small subtraction leaves an exact multiple's last slice to the rest: 1.0 s gives 3
        // whole slices and a rest of 0.25, and 0.6 s gives 2 and a rest of 0.1.
        const long long whole = static_cast<long long>(std::floor((total - 0.0001) / 0.25));
        for (long long i = 0; i < whole; ++i)
            world->update(nullptr, 0.25f, -1);
        const double rest = total - double(whole) * 0.25;
        // The rest can slightly exceed a slice: 0.50005 s gives one whole slice and 0.25005, which
        // is capped to 0.25.
        if (rest > 0.0001)
            world->update(nullptr, static_cast<float>(std::min(rest, 0.25)), -1);
    }
    // Set from playing, not from its earlier value, so a world the user is playing goes on.
    world->paused = !playing;
}

// Flags read as 1 or 0. An unknown animal or field also gives 0, so the result alone can't tell
// these from a real zero.
double LabApp::get(int animalId, const char* field) {
    Animals::Member* m = world->animals.member(animalId);
    if (!m)
        return 0;
    const std::string name = orEmpty(field);
    if (float* f = floatField(*m, name))
        return *f;
    if (name == "exhibit")
        return m->exhibit;
    if (name == "type")
        return m->type;
    if (name == "female")
        return m->female ? 1 : 0;
    if (name == "baby")
        return m->baby ? 1 : 0;
    if (name == "sick")
        return m->sick ? 1 : 0;
    if (name == "sleeping")
        return m->sleeping ? 1 : 0;
    if (name == "escaped")
        return m->escaped ? 1 : 0;
    return 0;
}

// Accepts the float fields and "sick". Other names that get can read, such as "exhibit" or
// "female", are only logged as unknown here; a missing animal is ignored silently.
void LabApp::set(int animalId, const char* field, double value) {
    Animals::Member* m = world->animals.member(animalId);
    if (!m)
        return;
    const std::string name = orEmpty(field);
    if (float* f = floatField(*m, name)) {
        // A value outside the float range saturates rather than overflowing the conversion.
        *f = std::isnan(value) ? NAN : static_cast<float>(std::clamp(value, -3.4e38, 3.4e38));
        return;
    }
    if (name == "sick") {
        m->sick = value != 0;
        return;
    }
    logLine("set: no field " + name);
}

// Negative results become 0, which is also the answer for an unknown animal.
int LabApp::suitability(int animalId) {
    if (!world->animals.member(animalId))
        return 0;
    return std::max(world->animals.suitability(animalId, world->map, world->fenceAnswers), 0);
}

// Looks the key up in the subtype's section, then in the default subtype's. As 0 can be a real
// value, found tells a hit from a miss; it may be null.
int LabApp::aiValue(const char* species, const char* subtype, const char* key, int* found) {
    if (found)
        *found = 0;
    std::unique_ptr<IniReader> reader(resources->getIniReader("animals/" + orEmpty(species) + ".ai"));
    if (!reader)
        return 0;
    const std::string d = reader->get("Global", "DefaultSubtype", "m");
    const std::string s = subtype && *subtype ? subtype : d;
    // A marker no ordinary value equals, so an entry that is present but empty still counts as
    // found and reads as 0.
    const std::string missing(1, '\x01');
    // With subtype "f" and default "m", "f/Characteristics/Integers" is tried before
    // "m/Characteristics/Integers". Without a subtype both rounds read the same section.
    for (const std::string& section : {s, d}) {
        std::string v = reader->get(section + "/Characteristics/Integers", orEmpty(key), missing);
        if (v != missing) {
            if (found)
                *found = 1;
            return static_cast<int>(std::atol(v.c_str()));
        }
    }
    return 0;
}

uint32_t LabApp::exeU32(int address) {
    return exeImage.u32(static_cast<uint32_t>(address));
}

// Copies the bits instead of converting the number: 0x3f800000 reads as 1.0.
float LabApp::exeF32(int address) {
    uint32_t bits = exeImage.u32(static_cast<uint32_t>(address));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double LabApp::exeF64(int address) {
    std::vector<uint8_t> b = exeImage.offsetOf(static_cast<uint32_t>(address), 8) < 0
                                 ? std::vector<uint8_t>{}
                                 : exeImage.read(static_cast<uint32_t>(address), 8);
    // Keeps the copy below from reading past a short result; an address without 8 readable bytes
    // gives 0.
    if (b.size() != 8)
        return 0;
    double d;
    std::memcpy(&d, b.data(), sizeof d);
    return d;
}

// The pointer returned belongs to textStrings, which keeps the last 64 strings: it stays good
// through the next 63 calls, so callers needing it longer must copy it.
const char* LabApp::text(int textId) {
    textStrings.push_back(resources ? resources->getString(static_cast<uint32_t>(textId)) : "");
    if (textStrings.size() > 64)
        textStrings.pop_front();
    return textStrings.back().c_str();
}

int LabApp::fieldOffset(const char* structName, const char* fieldName) {
    return knowledge.fieldOffset(orEmpty(structName), orEmpty(fieldName));
}

std::string LabApp::terrainName(int type) {
    // The table is filled on first use and then kept. While it is still empty, each call tries
    // again.
    if (terrainTypes.empty() && resources) {
        for (const std::string& file : resources->list("terrain/tiletex", ".cfg")) {
            std::unique_ptr<IniReader> reader(resources->getIniReader(file));
            if (!reader)
                continue;
            for (const auto& [section, values] : reader->getSections()) {
                const int t = reader->getInt(section, "type", -1);
                // Sections without a type, or with a negative one, describe no terrain and are
                // skipped.
                if (t < 0)
                    continue;
                // When two sections name the same type, the later one read replaces the earlier.
                TerrainInfo& info = terrainTypes[t];
                info.name = terrainLabel(section);
                info.icon = reader->get(section, "icon", "");
                info.cost = reader->getInt(section, "cost", 0);
                info.water = reader->getInt(section, "water", 0);
            }
        }
    }
    auto it = terrainTypes.find(type);
    // A type not in the table still gets a label: 99 gives "type 99".
    return it == terrainTypes.end() ? "type " + std::to_string(type) : it->second.name;
}

// Among several matches the last one wins in both searches. selectedKnown is reset first, but
// selectedScript keeps its value when no script lists the address.
void LabApp::selectFunction(uint32_t address) {
    selectedKnown = -1;
    selectedAddress = address;
    for (size_t i = 0; i < knowledge.functions.size(); ++i)
        if (knowledge.functions[i].address == address)
            selectedKnown = static_cast<int>(i);
    for (size_t i = 0; i < scripts.size(); ++i)
        for (int a : scripts[i].addresses)
            if (static_cast<uint32_t>(a) == address)
                selectedScript = static_cast<int>(i);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%06x", address);
    logLine(std::string("Selected ") + hex +
            (selectedKnown >= 0 ? " " + knowledge.functions[size_t(selectedKnown)].name
                                : std::string(" (not in the knowledge base)")));
}

} // namespace kx1
