// The fence and filter types from the item catalogue and their .ai files, the type lookup and the art cache.
#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

const char kSelectionArt[] = "ui/select/selsmall/selsmall";
const char kDefaultFilter[] = "scenery/other/filter1.ai";

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The .ani name without its extension: the text before the first ".ani".
std::string cutAni(std::string value) {
    size_t at = value.find(".ani");
    if (at != std::string::npos)
        value.resize(at);
    return value;
}

// An art lookup that remembers every answer, misses included.
Animation* lookupArt(ResourceManager* resources, std::map<std::string, Animation*>& cache, const std::string& name) {
    if (name.empty())
        return nullptr;
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    Animation* art = nullptr;
    if (resources && safeResourceName(name) && resources->exists(name + ".ani"))
        art = resources->ownAnimation(name);
    cache.emplace(name, art);
    return art;
}

std::unique_ptr<IniReader> openIni(ResourceManager* resources, const std::string& name) {
    return std::unique_ptr<IniReader>(resources ? resources->getIniReader(name) : nullptr);
}

} // namespace

bool safeResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

int Fences::typeIndex(const std::string& name) const {
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].key == name)
            return static_cast<int>(i);
    return -1;
}

Animation* Fences::art(const std::string& name) {
    auto found = artCache.find(name);
    if (found != artCache.end())
        return found->second;
    Animation* a = nullptr;
    if (resources && !name.empty() && safeResourceName(name) && resources->exists(name + ".ani"))
        a = resources->ownAnimation(name);
    artCache.emplace(name, a);
    return a;
}

void Fences::loadFenceType(const std::string& path, const std::string& key, const std::string& displayName, int price,
                           int catalogHeight, bool tankWall, bool showFence, bool zooWall,
                           std::map<std::string, Animation*>& lookup) {
    std::unique_ptr<IniReader> ini = openIni(resources, path);
    if (!ini)
        return;
    FenceType t;
    t.path = path;
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    t.name = dot == std::string::npos ? file : file.substr(0, dot);
    t.key = key.empty() ? t.name : asciiLower(key);
    t.displayName = displayName;
    t.price = price;
    t.height = catalogHeight;
    t.gatePrice = ini->getIntOr("g/characteristics/integers", "cpurchasecost", price);
    t.tankWall = tankWall;
    t.showFence = showFence;
    t.zooWall = zooWall;

    int size = 0;
    char* bytes = resources->readFile(path, &size);
    t.encloses = false;
    if (bytes) {
        std::string text = asciiLower(std::string(bytes, static_cast<size_t>(std::max(size, 0))));
        std::free(bytes);
        t.encloses = text.find("[habitatfence]") != std::string::npos || text.find("[tankfence]") != std::string::npos;
    }

    auto artOf = [&](const char* set, const char* n) -> Animation* {
        std::string value = ini->get(std::string(set) + "/animations", n, "");
        if (value.empty())
            value = ini->get("animations", n, "");
        if (value.empty())
            return nullptr;
        value = asciiLower(value);
        if (value.find('/') != std::string::npos)
            return lookupArt(resources, lookup, cutAni(value));
        return lookupArt(resources, lookup, "fences/" + t.name + "/" + set + "/" + value + "/" + value);
    };
    static const char* const straight[3] = {"idle", "idle30p", "idle30n"};
    for (int i = 0; i < 3; ++i) {
        t.fenceArt[i] = artOf("f", straight[i]);
        t.gateArt[i] = artOf("g", straight[i]);
    }
    t.ownGateArt = t.gateArt[0] != nullptr;
    if (!t.ownGateArt)
        t.gateArt = t.fenceArt;

    if (tankWall) {
        static const char* const wall[12] = {"blidle", "mlidle", "tlidle", "bmidle",  "mmidle",  "tmidle",
                                             "bridle", "mridle", "tridle", "blridle", "mlridle", "tlridle"};
        for (int i = 0; i < 12; ++i)
            t.wallArt[i] = artOf("f", wall[i]);
        t.wallTopArt = {artOf("f", "tblidle"), artOf("f", "tbmidle"), artOf("f", "tbridle"), artOf("f", "tbmidle")};
        t.portalArt = artOf("f", "portal");
        if (!t.portalArt)
            t.portalArt = artOf("g", "portal");
        t.portalOpenSound = ini->get("portalsounds", "cportalopensound", "");
        t.portalCloseSound = ini->get("portalsounds", "cportalclosesound", "");
        t.portalOpenAtten = ini->getIntOr("portalsounds", "cportalopensoundatten", 0);
        t.portalCloseAtten = ini->getIntOr("portalsounds", "cportalclosesoundatten", 0);
        t.platformArt = artOf("g", "platform");
        t.ladderArt = artOf("g", "ladder");
        std::string ladder = asciiLower(ini->get("g/animations", "ladder", ""));
        size_t in = ladder.find("ladrin");
        if (ladder.size() > 5 && in != std::string::npos)
            t.ladderOutArt = lookupArt(resources, lookup, ladder.substr(0, in) + "ladrout/ladrout");
    }

    const std::string f = "f/characteristics/integers";
    t.life = ini->getIntOr(f, "clife", 10);
    t.decayedLife = ini->getIntOr(f, "cdecayedlife", 5);
    t.decayDelta = ini->getIntOr(f, "cdecaydelta", 25);
    t.strength = ini->getIntOr(f, "cstrength", 200);
    t.jumpable = ini->getIntOr(f, "cisjumpable", 0) != 0;
    t.climbable = ini->getIntOr(f, "cisclimbable", 0) != 0;
    t.seeThrough = ini->getIntOr(f, "cseethrough", 0) != 0;
    t.electrified = ini->getIntOr(f, "ciselectrified", 0) != 0;
    t.gateSeeThrough = ini->getIntOr("g/characteristics/integers", "cseethrough", 0) != 0;
    t.gateHeight = ini->getIntOr("g/characteristics/integers", "cheight", t.height);
    t.indestructible = ini->getIntOr(f, "cindestructible", 0) != 0 || zooWall || tankWall;

    static const char* const det[3] = {"det", "det30p", "det30n"};
    static const char* const broke[3] = {"broke", "broke30p", "broke30n"};
    for (int i = 0; i < 3; ++i) {
        t.decayedArt[i] = artOf("f", det[i]);
        t.brokenArt[i] = artOf("f", broke[i]);
    }
    if (!t.decayedArt[0] && !t.brokenArt[0])
        t.indestructible = true;
    if (t.fenceArt[0])
        types.push_back(std::move(t));
}

void Fences::loadTypes(ResourceManager* rm) {
    resources = rm;
    if (!selectionArt && resources && resources->exists(std::string(kSelectionArt) + ".ani"))
        selectionArt = resources->ownAnimation(kSelectionArt);
    if (!types.empty() || !resources)
        return;

    if (std::unique_ptr<IniReader> decay = openIni(resources, "fences/fence.ai")) {
        minDecayTime = static_cast<float>(decay->getIntOr("decay", "mindecaytime", 0)) / 1000.0f;
        maxDecayTime = static_cast<float>(decay->getIntOr("decay", "maxdecaytime", 0)) / 1000.0f;
    }

    std::map<std::string, Animation*> lookup;
    ItemCatalog* catalog = ItemCatalog::instance();
    catalog->build(resources, false);
    for (const ItemCatalog::Item& item : catalog->items)
        if (startsWith(item.file, "fences/"))
            loadFenceType(item.file, item.key, item.name, item.cost, item.height, item.category == "tankwall",
                          item.showFence, item.members.count("zoowall") > 0, lookup);

    for (const ItemCatalog::Item& item : catalog->items) {
        if (item.category != "filter" && item.file != kDefaultFilter)
            continue;
        std::unique_ptr<IniReader> ini = openIni(resources, item.file);
        if (!ini)
            continue;
        FilterType ft;
        ft.path = item.file;
        ft.price = item.cost;
        const std::string c = "characteristics/integers";
        ft.footprintX = std::max(1, (ini->getIntOr(c, "cfootprintx", 2) + 1) / 2);
        ft.footprintY = std::max(1, (ini->getIntOr(c, "cfootprinty", 2) + 1) / 2);
        ft.startingHealth = ini->getIntOr(c, "cstartinghealth", 10);
        ft.decayedHealth = ini->getIntOr(c, "cdecayedhealth", 5);
        ft.decayTime = static_cast<float>(std::max(1, ini->getIntOr(c, "cdecaytime", 200)));
        ft.filterDelay = static_cast<float>(std::max(1, ini->getIntOr(c, "cfilterdelay", 50)));
        ft.upkeep = ini->getIntOr(c, "cfilterupkeep", 50);
        ft.cleanAmount = ini->getIntOr(c, "cfiltercleanamount", 10);
        ft.decayedCleanAmount = ini->getIntOr(c, "cfilterdecayedcleanamount", 5);
        auto anim = [&](const char* k) {
            return lookupArt(resources, lookup, cutAni(asciiLower(ini->get("animations", k, ""))));
        };
        ft.idleArt = anim("idle");
        ft.decayedArt = anim("decayed");
        ft.offArt = anim("off");
        ft.brokenArt = anim("broken");
        ft.healthySound = asciiLower(ini->get("filtersounds", "chealthysound", ""));
        ft.decayedSound = asciiLower(ini->get("filtersounds", "cdecayedsound", ""));
        ft.healthyAtten = ini->getIntOr("filtersounds", "chealthyatten", 0);
        ft.decayedAtten = ini->getIntOr("filtersounds", "cdecayedatten", 0);
        if (ft.path == kDefaultFilter)
            defaultFilterType = ft;
        filterTypes[ft.path] = std::move(ft);
    }
    SDL_Log("[Fences] %zu fence types", types.size());
}

void Fences::reloadArt() {
    releaseTankViews();
    artCache.clear();
    selectionArt = nullptr;
    filterTypes.clear();
    defaultFilterType = FilterType{};
    // The type list keeps its order, since pieces index it; only the art is taken from a fresh load.
    std::vector<FenceType> kept = std::move(types);
    types.clear();
    loadTypes(resources);
    std::vector<FenceType> fresh = std::move(types);
    types = std::move(kept);
    for (FenceType& t : types) {
        auto same = std::find_if(fresh.begin(), fresh.end(), [&](const FenceType& f) { return f.name == t.name; });
        const FenceType none;
        const FenceType& from = same == fresh.end() ? none : *same;
        t.fenceArt = from.fenceArt;
        t.gateArt = from.gateArt;
        t.wallArt = from.wallArt;
        t.wallTopArt = from.wallTopArt;
        t.platformArt = from.platformArt;
        t.ladderArt = from.ladderArt;
        t.portalArt = from.portalArt;
        t.ladderOutArt = from.ladderOutArt;
        t.decayedArt = from.decayedArt;
        t.brokenArt = from.brokenArt;
    }
}

void Fences::listHooks(HookList& out) const {
    out.owner("Fences");
    KX1_HOOK(out, tankTrainers);
    KX1_HOOK(out, lightingDefinition);
    KX1_HOOK(out, edgeBlocked);
    KX1_HOOK(out, gateOutsideBlocked);
    KX1_HOOK(out, accessStep);
    KX1_HOOK(out, gateReachable);
    KX1_HOOK(out, tankBlocker);
    KX1_HOOK(out, tankOccupied);
    KX1_HOOK(out, tankContentHeight);
    KX1_HOOK(out, portalSound);
    KX1_HOOK(out, tankContents);
    KX1_HOOK(out, redrawTiles);
}

} // namespace kx1
