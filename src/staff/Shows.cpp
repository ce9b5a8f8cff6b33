// The show settings of shows.cfg, the trick definitions of the species and the lookups of show tanks,
// grandstands, portals and available species.
#include "staff/Shows.h"

#include "animals/FenceQueries.h"
#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "zoo/Research.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

// Reads the show settings and answers the questions other show code asks: which tank a grandstand
// serves, which portals lead into a tank, which species can appear there and what stops a trick.
// init() stores the world and the resource manager these lookups depend on. Trick lists are read
// on demand by tricksFor() and cached, while findGrandstands() rebuilds its map on each call;
// clear() drops both. Names and paths are compared after normalizedName(), which lowers the case
// and turns backslashes into slashes, so M\Tricks equals m/tricks.
std::string normalizedName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// A whole number of a settings text: blanks and a sign, then digits up to the first other character; the
// fallback for a text without digits or a number beyond 32 bits.
int settingInt(const IniReader& ini, const std::string& section, const std::string& key, int fallback) {
    const std::string text = ini.get(section, key, "");
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // A long long is wide enough to hold 99999999999, so the comparison with the int limits
    // catches it; ERANGE covers numbers that are longer still.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return fallback;
    return static_cast<int>(value);
}

// A decimal number of section "cost"; the fallback when missing, empty, no number or not finite.
double costValue(const IniReader& ini, const std::string& key, double fallback) {
    const std::string text = ini.get("cost", key, "");
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Characters after the number are ignored, so "5.5x" gives 5.5. strtod also accepts "inf" and
    // "nan", which isfinite sends to the fallback.
    if (end == begin || !std::isfinite(value))
        return fallback;
    return value;
}

} // namespace

void Shows::init(const Zoo& zoo, ResourceManager* res) {
    world = zoo;
    resources = res;
    maxDistToGoToShow = readSettingInt("AI", "maxDistToGoToShow", 150);
    if (world.guests) {
        // Both callbacks capture this object, so it must not be moved or destroyed while the
        // guests can still call them.
        world.guests->showChoice = [this](Guests::Guest& guest) { return pickShow(guest); };
        world.guests->showOver = [this](int object) { endShowAtGrandstand(object); };
    }
    if (!resources)
        return;
    std::unique_ptr<IniReader> ini(resources->getIniReader("shows.cfg"));
    // Without the file the members keep the values they had; the fallbacks below serve single keys
    // missing from an existing file.
    if (!ini)
        return;
    continuousShowInterval = settingInt(*ini, "timing", "continuousShowInterval", 65);
    frequentShowInterval = settingInt(*ini, "timing", "frequentShowInterval", 90);
    infrequentShowInterval = settingInt(*ini, "timing", "infrequentShowInterval", 120);
    returnToKeeperThreshold = std::max(1, settingInt(*ini, "behavior", "returnToKeeperThreshold", 5));
    // 100 is also the longest script Shows::read accepts, so a higher bound here would allow saves
    // that cannot be loaded.
    maxLength = std::clamp(settingInt(*ini, "show", "maxLength", 20), 1, 100);
    minIdealLength = settingInt(*ini, "show", "minIdealLength", 5);
    maxIdealLength = settingInt(*ini, "show", "maxIdealLength", 7);
    badTrick = settingInt(*ini, "trickSatisfactionThresholds", "badTrick", 0);
    goodTrick = settingInt(*ini, "trickSatisfactionThresholds", "goodTrick", 4);
    greatTrick = settingInt(*ini, "trickSatisfactionThresholds", "greatTrick", 8);
    badShow = settingInt(*ini, "showSatisfactionThresholds", "badShow", 33);
    goodShow = settingInt(*ini, "showSatisfactionThresholds", "goodShow", 66);
    greatShow = settingInt(*ini, "showSatisfactionThresholds", "greatShow", 100);
    defaultShowAdmission = costValue(*ini, "defaultShowAdmission", 5.5);
    // These two limits also bound the admission of every show loaded by Shows::read.
    minShowAdmission = costValue(*ini, "minShowAdmission", 0);
    maxShowAdmission = costValue(*ini, "maxShowAdmission", 12);
    showAdmissionIncrement = costValue(*ini, "showAdmissionIncrement", 0.25);
    startSound = ini->get("sounds", "startSound", "");
}

// Empties the state of the current zoo but keeps the settings, the world and the hooks from
// init(). Pointers from tank() and lists from tricksFor() are invalid afterwards.
void Shows::clear() {
    tanks.clear();
    trickCache.clear();
    messages.clear();
    grandstands.clear();
    pendingIncome = 0;
    refreshTimer = 0;
}

// Points into the map, so it holds only until that show is removed or clear() runs; null for an id
// without a show.
Shows::TankShow* Shows::tank(int id) {
    auto it = tanks.find(id);
    return it == tanks.end() ? nullptr : &it->second;
}

const Shows::TankShow* Shows::tank(int id) const {
    auto it = tanks.find(id);
    return it == tanks.end() ? nullptr : &it->second;
}

// -1 stands both for an unknown object and for a grandstand that faces no tank with a show.
int Shows::tankOfGrandstand(int object) const {
    auto it = grandstands.find(object);
    return it == grandstands.end() ? -1 : it->second;
}

void Shows::endShowAtGrandstand(int object) {
    const int t = tankOfGrandstand(object);
    // The grandstand map is only as fresh as the last findGrandstands(), so the show may be gone
    // by now and is checked again.
    if (t >= 0 && tanks.count(t))
        cancel(t, "");
}

std::vector<Shows::Message> Shows::takeMessages() {
    std::vector<Message> out;
    // The swap leaves the member list empty, so each message is handed out once.
    out.swap(messages);
    return out;
}

// Besides rebuilding the map, this copies the show's admission to the grandstand's price, so a
// changed admission reaches the object only when this runs.
void Shows::findGrandstands() {
    grandstands.clear();
    if (!hasWorld() || !world.objects || !world.guests)
        return;
    // A grandstand serves the exhibit found four tiles from its position, in the direction given
    // by its quarter turn.
    static const int offsets[4][2] = {{0, -4}, {4, 0}, {0, 4}, {-4, 0}};
    for (PlacedObjects::Object& o : world.objects->objects) {
        if (!world.guests->buildingInfo(o.definitionPath()).satisfies.count("grandstand"))
            continue;
        // Two facing steps make a quarter turn, and adding 4 keeps a negative facing inside the
        // table: 6 gives 3, and -2 gives -1 and then 3.
        const int q = ((o.facing / 2) % 4 + 4) % 4;
        const int tx = static_cast<int>(std::floor(o.x + static_cast<float>(offsets[q][0])));
        const int ty = static_cast<int>(std::floor(o.y + static_cast<float>(offsets[q][1])));
        const int served = world.fences->exhibitAt(tx, ty);
        const TankShow* show = tank(served);
        grandstands[o.id] = show ? served : -1;
        if (show)
            o.price = static_cast<float>(show->admission);
    }
}

std::vector<Shows::Portal> Shows::portals(int tankId) const {
    std::vector<Portal> out;
    if (!hasWorld())
        return out;
    for (const auto& [edge, piece] : world.fences->pieces) {
        // Only a piece with the tank on one side can be its portal; the portal test itself is dearer.
        const auto [nx, ny] = edge.nearTile();
        if (world.fences->exhibitAt(nx, ny) != tankId && world.fences->exhibitAt(edge.x, edge.y) != tankId)
            continue;
        // The tank must be the show side of the portal. A piece that borders it but serves another
        // tank's show is left out.
        int show = -1, holding = -1;
        if (world.fences->showPortal(edge, &show, &holding) && show == tankId)
            out.push_back({edge, holding});
    }
    return out;
}

// Lists the species with tricks that have at least one fit animal living behind one of the tank's
// portals.
std::vector<std::string> Shows::availableSpecies(int tankId) const {
    std::vector<std::string> out;
    if (!hasWorld())
        return out;
    const std::vector<Portal> links = portals(tankId);
    const Animals& animals = *world.animals;
    for (const Animals::Member& a : animals.members) {
        // The range check on type must come before the lookup in types below.
        if (a.baby || a.egg || a.dying || a.crated || a.type < 0 || a.type >= static_cast<int>(animals.types.size()))
            continue;
        const Animals::Type& type = animals.types[static_cast<size_t>(a.type)];
        // homeTank wins over the current exhibit, so an animal staying in the show tank still
        // counts for the tank it came from: home 4 while in exhibit 9 gives 4.
        const int home = a.homeTank >= 0 ? a.homeTank : a.exhibit;
        bool qualifies = false;
        // An animal qualifies if it lives right behind the portal, or if its home is the joined
        // group of that tank; the second way is closed to types with conlyunderwater set.
        for (const Portal& p : links)
            if (p.home == home ||
                (!type.conlyunderwater && home == joinedGroup(*world.fenceQueries, p.home, *world.map)))
                qualifies = true;
        const bool showSpecies = !type.trickSets.empty() || !type.trickAnimations.empty();
        if (qualifies && showSpecies && std::find(out.begin(), out.end(), type.file) == out.end())
            out.push_back(type.file);
    }
    return out;
}

// Returns a reference into the cache, valid until clear(). The key is the species text as given,
// so two spellings of a path get separate entries.
const std::vector<Shows::Trick>& Shows::tricksFor(const std::string& species) {
    auto found = trickCache.find(species);
    if (found != trickCache.end())
        return found->second;
    // The entry is made before the file is opened, so a species without a file is remembered as an
    // empty list and not tried again until clear().
    std::vector<Trick>& list = trickCache[species];
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(species) : nullptr);
    if (!ini)
        return list;
    const std::string sub = normalizedName(ini->get("global", "defaultsubtype", "m"));
    std::string section = "m/tricks";
    // The section m/tricks is preferred; if it lists no tricks, that of the default subtype is
    // used, such as f/tricks for f.
    if (ini->getList(section, "trick").empty())
        section = sub + "/tricks";
    for (const std::string& entry : ini->getList(section, "trick")) {
        const std::string s = section + "/" + entry;
        Trick t;
        t.id = settingInt(*ini, s, "id", 0);
        // An id of 0, which also results from a missing or unreadable id, drops the entry.
        if (t.id == 0)
            continue;
        t.key = normalizedName(entry);
        t.animation = normalizedName(ini->get(s, "name", t.key));
        // resources needs no check here, since the ini exists only if there is a resource manager.
        // An empty string falls back to the entry's name in its original spelling.
        t.text = resources->getString(static_cast<uint32_t>(t.id));
        if (t.text.empty())
            t.text = entry;
        t.normalIcon = ini->get(s, "normalIcon", "");
        t.keeperPreTrick = normalizedName(ini->get(s, "keeperpretrick", ""));
        t.keeperPostTrick = normalizedName(ini->get(s, "keeperposttrick", ""));
        t.type = settingInt(*ini, s, "type", 0);
        t.complexity = settingInt(*ini, s, "complexity", 0);
        t.satisfaction = settingInt(*ini, s, "satisfaction", 0);
        t.satisfactionDelta = settingInt(*ini, s, "satisfactiondelta", 0);
        t.minimumDepth = settingInt(*ini, s, "minimumdepth", 0);
        t.building = settingInt(*ini, s, "building", 0);
        // Missing keys mean available and visible, so a file has to switch either off explicitly.
        t.defaultAvailable = settingInt(*ini, s, "defaultavailable", 1) != 0;
        t.visible = settingInt(*ini, s, "visible", 1) != 0;
        list.push_back(std::move(t));
    }
    return list;
}

// Accepts a key in any case or the id as plain digits; the id is compared as text, so "07" does
// not find 7. The pointer lies in the cached list and ends with clear().
const Shows::Trick* Shows::findTrick(const std::string& species, const std::string& name) {
    const std::vector<Trick>& list = tricksFor(species);
    const std::string key = normalizedName(name);
    for (const Trick& t : list)
        if (t.key == key || std::to_string(t.id) == name)
            return &t;
    return nullptr;
}

// Gives the first unmet condition as text, in the order tank, depth, research and object; an empty
// text means nothing stands in the way.
std::string Shows::trickProblem(int tankId, const std::string& species, const Trick& trick) {
    if (!hasWorld())
        return "No zoo.";
    const Fences::Exhibit* e = world.fences->exhibit(tankId);
    if (!e || !e->isTank || !e->isShowTank)
        return "Requires a show tank.";
    // The water depth is halved before the comparison: a minimumDepth of 3 needs a depth of 6, and
    // 5 is too little.
    if (Fences::waterDepth(*e) / 2 < trick.minimumDepth)
        return "Requires a deeper show tank (" + std::to_string(trick.minimumDepth) + ").";
    if (!trick.defaultAvailable) {
        bool unlocked = false;
        for (const Research::Branch& b : Research::instance().branches)
            for (const Research::Category& c : b.categories)
                for (const ResearchProgram& p : c.programs) {
                    // Only a finished program with effect 6 and this trick's id counts, and its
                    // target must be an item with the species' own file, so the same id researched
                    // for another species unlocks nothing.
                    if (!p.done || p.effect != 6 || p.effectValues[0] != trick.id)
                        continue;
                    const ItemCatalog::Item* item = ItemCatalog::instance()->findById(p.target);
                    if (item && normalizedName(item->file) == normalizedName(species))
                        unlocked = true;
                }
        if (!unlocked)
            return "Requires trick research.";
    }
    // A trick of type 1 needs an object of the matching showKind whose tile lies in this very
    // tank; one standing elsewhere does not help.
    if (trick.type == 1) {
        bool found = false;
        if (world.objects)
            for (const PlacedObjects::Object& o : world.objects->objects)
                if (o.showKind == trick.building &&
                    world.fences->exhibitAt(static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y))) ==
                        tankId)
                    found = true;
        if (!found)
            return "Requires its show object.";
    }
    return "";
}

std::string Shows::exhibitName(int id) const {
    // An unknown id, or a world without fences, gives an empty name.
    const Fences::Exhibit* e = world.fences ? world.fences->exhibit(id) : nullptr;
    return e ? e->name : std::string();
}

// Each callback is listed by hand, so a new one needs its own line here to show up in the list.
void Shows::listHooks(HookList& out) const {
    out.owner("Shows");
    KX1_HOOK(out, takeSeat);
    KX1_HOOK(out, startStandSet);
    KX1_HOOK(out, standSetNext);
    out.owner("Shows::Zoo");
    out.add("playSound", world.playSound);
}

} // namespace kx1
