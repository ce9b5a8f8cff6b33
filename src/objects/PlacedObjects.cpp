// The records of the placed objects and everything that turns a type into data and art.

#include "objects/PlacedObjects.h"

#include "foundation/Extras.h"
#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "platform/Locale.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>

namespace kx1 {

namespace {

// A type no buy list names is named as the catalogue names its items: by its file's own name in the user's
// language or its default one, else by the string table's.
std::string uncataloguedName(const IniReader& ini, ResourceManager* resources, int nameId) {
    const std::string own =
        ownItemName([&](const std::string& section, const std::string& key) { return ini.get(section, key, ""); },
                    std::to_string(platform::userDefaultLcid()));
    if (!own.empty())
        return own;
    return resources ? resources->getString(uint32_t(nameId)) : std::string();
}

constexpr const char* kIntegers = "characteristics/integers";
constexpr const char* kFloats = "characteristics/floats";

std::string withoutAni(std::string value) {
    if (value.size() >= 4 && value.compare(value.size() - 4, 4, ".ani") == 0)
        value.resize(value.size() - 4);
    return value;
}

// An animation value of a definition file as a full path: a value holding '/' is one already.
std::string animationPath(const std::string& typeName, const std::string& value) {
    if (value.find('/') != std::string::npos)
        return value;
    return "objects/" + typeName + "/" + value + "/" + value;
}

int intOf(const IniReader& ini, const char* key, int def) {
    return ini.getIntOr(kIntegers, key, def);
}

const std::set<std::string> kSkippedClasses = {"paths", "ambient", "fences",    "tankwall", "filter",
                                               "food",  "animals", "guests",    "staff",    "keeper",
                                               "maint", "tour",    "helicopter"};

} // namespace

std::string PlacedObjects::Object::definitionPath() const {
    return "scenery/" + subtype + "/" + typeName + definitionExtension;
}

PlacedObjects::PlacedObjects() = default;

PlacedObjects::~PlacedObjects() {
    clear();
    for (auto& [path, table] : colorTables)
        delete table;
    colorTables.clear();
    recolored.clear();
}

void PlacedObjects::setResources(ResourceManager* manager) {
    resources = manager;
    if (resources)
        artGeneration = resources->animationGeneration();
}

void PlacedObjects::refreshArt() {
    if (!resources || resources->animationGeneration() == artGeneration)
        return;
    artGeneration = resources->animationGeneration();
    animations.clear();
    recolored.clear();
    for (Object& o : objects)
        reloadObjectArt(o);
}

void PlacedObjects::reloadObjectArt(Object& o) {
    o.idleArt = o.slopeUpArt = o.slopeDownArt = o.backArt = o.useArt = o.underwaterArt = nullptr;
    o.halfArt = o.deadArt = o.explodeArt = nullptr;
    o.explodeClock = -1;
    o.idleArt = art(o.definitionPath());
    loadType(o);
}

std::string PlacedObjects::typePath(ResourceManager* resources, const std::string& path) {
    if (!resources || resources->exists(path))
        return path;
    if (path.rfind("scenery/", 0) == 0) {
        std::string other = "scenery/other/" + path.substr(path.rfind('/') + 1);
        if (resources->exists(other))
            return other;
    }
    return path;
}

void PlacedObjects::resolveTypeFile(Object& object) {
    object.definitionExtension = ".ai";
    if (!resources || resources->exists(object.definitionPath()))
        return;
    for (const char* extension : {".ucs", ".ucb", ".uca"}) {
        object.definitionExtension = extension;
        if (resources->exists(object.definitionPath()))
            return;
    }
    object.definitionExtension = ".ai";
}

Animation* PlacedObjects::loadAnimation(const std::string& path) {
    auto it = animations.find(path);
    if (it != animations.end())
        return it->second;
    if (!resources)
        return nullptr;
    Animation* a = resources->exists(path + ".ani") ? resources->ownAnimation(path) : nullptr;
    animations.emplace(path, a);
    return a;
}

Animation* PlacedObjects::art(const std::string& typePath) {
    const size_t slash = typePath.rfind('/');
    if (slash == std::string::npos)
        return nullptr;
    std::string typeName = typePath.substr(slash + 1);
    const size_t dot = typeName.rfind('.');
    if (dot != std::string::npos)
        typeName.resize(dot);
    std::string path = "objects/" + typeName + "/idle/idle";
    if (resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(typePath));
        if (ini) {
            std::string value = asciiLower(ini->get("animations", "idle", ""));
            if (value.empty() && ExtraFlags::mods)
                value = asciiLower(ini->get("animations", "empty", ""));
            if (!value.empty())
                path = animationPath(typeName, withoutAni(value));
        }
    }
    return loadAnimation(path);
}

Animation* PlacedObjects::objectArt(Object& object, const std::string& name) {
    std::string path = "objects/" + object.typeName + "/" + name + "/" + name;
    if (resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(object.definitionPath()));
        if (ini) {
            std::string value = ini->get("animations", name, "");
            if (!value.empty())
                path = animationPath(object.typeName, withoutAni(asciiLower(value)));
        }
    }
    const ColorReplacement* table = colors(object.definitionPath());
    if (!table || !resources) {
        if (resources && resources->exists(path + ".ani"))
            return loadAnimation(path);
        return name == "idle" ? object.idleArt : nullptr;
    }
    std::string key = path;
    for (size_t slot = 0; slot < table->slots.size(); ++slot) {
        key += '#';
        key += std::to_string(color(object, int(slot)));
    }
    if (auto it = recolored.find(key); it != recolored.end())
        return it->second;

    Animation* made = nullptr;
    PalletManager& pallets = resources->palletManager();
    const Pallet* full = pallets.getPallet(table->fullPalette);
    if (full && resources->exists(path + ".ani")) {
        Pallet copy = *full;
        int start = table->firstColor;
        for (size_t slot = 0; slot < table->slots.size(); ++slot) {
            const ColorSlot& s = table->slots[slot];
            const int chosen = color(object, int(slot));
            if (chosen >= 0 && size_t(chosen) < s.palettes.size()) {
                if (const Pallet* p = pallets.getPallet(s.palettes[size_t(chosen)])) {
                    for (int k = 0; k < s.colorCount; ++k) {
                        if (uint32_t(k + 1) >= p->count || start + k < 0 || uint32_t(start + k) >= copy.count)
                            break;
                        copy.colors[start + k] = p->colors[k + 1];
                    }
                }
            }
            start += s.colorCount;
        }
        const std::string variant = table->fullPalette + "#" + key;
        pallets.addPallet(variant, copy);
        PalletManager::substitute(table->fullPalette, variant);
        made = resources->ownAnimation(path);
        PalletManager::clearSubstitutes();
    }
    if (!made && name == "idle")
        made = object.idleArt;
    recolored[key] = made;
    return made;
}

const PlacedObjects::ColorReplacement* PlacedObjects::colors(const std::string& definitionPath) {
    if (auto it = colorTables.find(definitionPath); it != colorTables.end())
        return it->second;
    if (!resources)
        return nullptr;
    ColorReplacement* table = nullptr;
    std::unique_ptr<IniReader> ini(resources->getIniReader(definitionPath));
    if (ini && intOf(*ini, "ciscolorreplaced", 0) != 0) {
        const std::vector<std::string> replace = ini->getList("colorrep", "replace");
        const std::vector<std::string> titles = ini->getList("colorrep", "title");
        const std::vector<std::string> defaults = ini->getList("colorrep", "defaultpal");
        const std::string colorSection = ini->get("colorrep", "color", "");
        std::unique_ptr<IniReader> shared;
        if (!replace.empty() && !colorSection.empty())
            shared.reset(resources->getIniReader("building.ai"));
        if (shared) {
            table = new ColorReplacement;
            table->fullPalette = ini->get(colorSection, "fullpal", "");
            table->firstColor = ini->getIntOr(colorSection, "ncolors", 232);
            for (size_t i = 0; i < replace.size(); ++i) {
                ColorSlot slot;
                slot.titleId = i < titles.size() ? int(std::strtol(titles[i].c_str(), nullptr, 10)) : 0;
                slot.colorCount = shared->getIntOr(replace[i], "ncolors", 16);
                slot.palettes = shared->getList(replace[i], "pal");
                for (const std::string& info : shared->getList(replace[i], "ui_info")) {
                    std::vector<int> c = shared->getIntListOr(info, "forecolor");
                    uint32_t colour = 0xFF000000u;
                    if (c.size() >= 3)
                        colour = uint32_t(c[0] & 255) | (uint32_t(c[1] & 255) << 8) | (uint32_t(c[2] & 255) << 16) |
                                 0xFF000000u;
                    slot.uiColors.push_back(colour);
                }
                slot.uiColors.resize(slot.palettes.size(), 0xFF000000u);
                if (i < defaults.size())
                    for (size_t j = 0; j < slot.palettes.size(); ++j)
                        if (slot.palettes[j] == defaults[i])
                            slot.defaultIndex = int(j);
                table->slots.push_back(std::move(slot));
            }
        }
    }
    colorTables[definitionPath] = table;
    return table;
}

int PlacedObjects::color(const Object& object, int slot) {
    const ColorReplacement* table = colors(object.definitionPath());
    if (!table || slot < 0 || size_t(slot) >= table->slots.size())
        return -1;
    const ColorSlot& s = table->slots[size_t(slot)];
    const int choice = size_t(slot) < object.colorChoices.size() ? object.colorChoices[size_t(slot)] : -1;
    return choice >= 0 && size_t(choice) < s.palettes.size() ? choice : s.defaultIndex;
}

void PlacedObjects::setColor(Object& object, int slot, int index) {
    refreshArt();
    const ColorReplacement* table = colors(object.definitionPath());
    if (!table || slot < 0 || size_t(slot) >= table->slots.size())
        return;
    if (object.colorChoices.size() < table->slots.size())
        object.colorChoices.resize(table->slots.size(), -1);
    object.colorChoices[size_t(slot)] = index;
    object.idleArt = objectArt(object, "idle");
    loadType(object);
}

std::pair<int, int> PlacedObjects::footprint(const Object& object) {
    const std::string path = object.definitionPath();
    if (auto it = footprints.find(path); it != footprints.end())
        return it->second;
    if (!resources)
        return {0, 0};
    std::pair<int, int> size{0, 0};
    std::unique_ptr<IniReader> ini(resources->getIniReader(typePath(resources, path)));
    if (ini)
        size = {intOf(*ini, "cfootprintx", 0), intOf(*ini, "cfootprinty", 0)};
    footprints[path] = size;
    return size;
}

double PlacedObjects::useWait(const Object& o) {
    const float u = float(rng() >> 8) * (1.0f / 16777216.0f);
    return double(o.minUsePeriod + u * (o.maxUsePeriod - o.minUsePeriod));
}

void PlacedObjects::loadType(Object& o) {
    o.fillLevels = o.typeName == "trshcan";
    std::unique_ptr<IniReader> ini;
    if (resources)
        ini.reset(resources->getIniReader(o.definitionPath()));
    if (ExtraFlags::mods && ini && !o.fillLevels)
        o.fillLevels = !ini->get("animations", "empty", "").empty() && !ini->get("animations", "half", "").empty() &&
                       !ini->get("animations", "full", "").empty();
    if (ini) {
        if (o.nameId == 0)
            o.nameId = intOf(*ini, "cnameid", 0);
        // A show toy is known to the tricks that need it by its name id.
        if (o.showKind == 0)
            o.showKind = o.nameId;
        const int surface = intOf(*ini, "csurface", 0);
        o.surface = surface != 0;
        if (intOf(*ini, "chasunderwatersection", 0) != 0 && intOf(*ini, "cunderwater", 0) != 0 && surface != 0)
            o.underwaterArt = objectArt(o, "underidle");
        o.randomUse = intOf(*ini, "crandomuse", 0) != 0;
        if (o.randomUse) {
            o.minUsePeriod = std::max(float(intOf(*ini, "cminuseperiod", 20)), 1.0f);
            o.maxUsePeriod = std::max(float(intOf(*ini, "cmaxuseperiod", 60)), o.minUsePeriod);
            o.useAnimCount = std::max(intOf(*ini, "cuseanimcount", 1), 1);
            if (!o.randomUsePlaying && o.nextUseWait <= 0)
                o.nextUseWait = useWait(o);
            o.useArt = objectArt(o, "used");
        }
        o.deadOnLand = intOf(*ini, "cdeadonland", 0) == 1;
        o.deadOnFlatWater = intOf(*ini, "cdeadonflatwater", 0) == 1;
        o.deadUnderwater = intOf(*ini, "cdeadunderwater", 0) == 1;
        o.surfaceOnly = surface == 1;
        o.objectHeight = intOf(*ini, "cheight", 0);
        const bool anyDead = o.deadOnLand || o.deadOnFlatWater || o.deadUnderwater;
        o.deadArt = anyDead && !ini->get("animations", "idledead", "").empty() ? objectArt(o, "idledead") : nullptr;
    }
    // The start-up thread may still be building the catalogue: wait for it before reading.
    ItemCatalog::instance()->build(resources, false);
    if (const ItemCatalog::Item* item = ItemCatalog::instance()->find(o.definitionPath()))
        o.structure = item->members.count("structures") > 0;
    if (o.fillLevels)
        o.halfArt = objectArt(o, "half");
    if (o.subtype == "building") {
        if (colors(o.definitionPath()))
            o.idleArt = objectArt(o, "idle");
        o.backArt = objectArt(o, "bg");
        o.useArt = objectArt(o, "used");
    }
}

bool PlacedObjects::add(const std::string& typePath, float x, float y, int facing) {
    refreshArt();
    const size_t first = typePath.find('/');
    const size_t second = first == std::string::npos ? first : typePath.find('/', first + 1);
    if (second == std::string::npos)
        return false;
    Object o;
    o.subtype = typePath.substr(first + 1, second - first - 1);
    std::string rest = typePath.substr(second + 1);
    const size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        o.definitionExtension = rest.substr(dot);
        rest.resize(dot);
    }
    o.typeName = rest;
    o.entityClass = o.subtype == "building" || (isGate && isGate(o.typeName)) ? "building" : "objects";
    o.playerBuilt = true;
    o.x = x;
    o.y = y;
    o.facing = facing & 7;
    o.idleArt = art(typePath);
    if (!o.idleArt)
        return false;
    o.id = freshId();
    o.placedAt = clock;
    loadType(o);
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(o.definitionPath()) : nullptr);
    if (ini) {
        o.nameId = intOf(*ini, "cnameid", 0);
        if (o.subtype == "building") {
            const int numbered = intOf(*ini, "cusenumbersinname", 1);
            const std::string cost = ini->get(kFloats, "cdefaultcost", "");
            o.price = cost.empty() ? -1.0f : float(std::strtod(cost.c_str(), nullptr));
            const ItemCatalog::Item* item = ItemCatalog::instance()->find(typePath);
            o.displayName = item ? item->name : uncataloguedName(*ini, resources, o.nameId);
            if (numbered != 0)
                o.displayName += " " + std::to_string(++nameCounts[o.typeName]);
        }
    }
    objects.push_back(std::move(o));
    return true;
}

int PlacedObjects::freshId() {
    if (nextId < INT_MAX)
        return nextId++;
    // The ids above the largest are used up: the top id when it is free, else the lowest free one.
    std::set<int> used;
    for (const Object& o : objects)
        used.insert(o.id);
    if (!used.count(INT_MAX))
        return INT_MAX;
    int id = 1;
    while (used.count(id))
        ++id;
    return id;
}

void PlacedObjects::remove(int index) {
    if (index < 0 || size_t(index) >= objects.size())
        return;
    objects.erase(objects.begin() + index);
    hovered = -1;
}

void PlacedObjects::clear() {
    objects.clear();
    nameCounts.clear();
    // The animations belong to the resource manager: the cache only forgets them.
    animations.clear();
    nextId = 1;
}

void PlacedObjects::load(const ZooReader& zoo, ResourceManager* manager) {
    clear();
    setResources(manager);
    // Ids at most 2147483646, so that the next id after the largest still fits.
    auto usable = [](uint32_t id) { return id >= 1 && id <= 2147483646u; };
    for (const ZooReader::Entity& e : zoo.entities)
        if (usable(e.id))
            nextId = std::max(nextId, int(e.id) + 1);
    std::set<int> used;
    for (const ZooReader::Entity& e : zoo.entities)
        if (usable(e.id))
            used.insert(int(e.id));
    std::set<int> taken;
    int64_t next = nextId;
    for (const ZooReader::Entity& e : zoo.entities) {
        if (kSkippedClasses.count(e.className) || e.itemName == "poo" || e.itemName == "dinopoo" ||
            e.itemName == "trash")
            continue;
        Object o;
        o.entityClass = e.className;
        o.subtype = e.typeName;
        o.typeName = e.itemName;
        resolveTypeFile(o);
        o.label = o.displayName = e.name;
        o.entityList = e.rubbleList;
        o.entityWord = e.rubbleWord;
        o.x = float(e.x) / 64.0f;
        o.y = float(e.y) / 64.0f;
        o.height = float(e.z) / 16.0f;
        o.facing = e.facing & 7;
        if (usable(e.id) && !taken.count(int(e.id))) {
            o.id = int(e.id);
        } else if (next <= INT_MAX) {
            o.id = int(next++);
        } else {
            // Nothing is left above the largest id: the lowest id no entity holds.
            int id = 1;
            while (used.count(id))
                ++id;
            o.id = id;
            used.insert(id);
        }
        taken.insert(o.id);
        o.idleArt = art(o.definitionPath());
        loadType(o);
        if (o.idleArt)
            objects.push_back(std::move(o));
    }
    nextId = int(std::min<int64_t>(next, INT_MAX));
    SDL_Log("[PlacedObjects] %zu objects with art", objects.size());
}

void PlacedObjects::listHooks(HookList& out) const {
    out.owner("PlacedObjects");
    KX1_HOOK(out, tankAt);
    KX1_HOOK(out, tankHeight);
    KX1_HOOK(out, isGate);
}

} // namespace kx1
