// What the guests know of buildings and items: the building and scenery definition files and the item files
// read once into one record type and cached by name, and the small lookups built on them (items by id and
// kind, hands, what a building sells, its research upgrades, doors, building-relative points and names).

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Building definitions keep whole numbers and decimals in these two sections, while the item files
// read further down use a plain "characteristics" section.
const char* const kIntegers = "characteristics/integers";
const char* const kFloats = "characteristics/floats";

// The decimal whole number at the start of a text (blanks and a sign allowed); the default when the text
// holds no digits there. Numbers beyond 32 bits are held to the nearest end.
int leadingInt(const std::string& text, int def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Digits must follow the blanks and sign at once: "12abc" gives 12, while "-" or "abc" gives
    // the default.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return def;
    long long value = 0;
    // Capping the value after each digit keeps the 64-bit sum from overflowing however long the
    // number is. The cap is 2147483648, one above INT_MAX, so that "-2147483648" still negates to
    // exactly INT_MIN; a positive number that reaches the cap is brought down to INT_MAX by the
    // clamp below.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A missing key reads as an empty text here, so it takes the same default as a text without
// digits.
int intKey(const IniReader& ini, const char* section, const char* key, int def) {
    return leadingInt(ini.get(section, key, ""), def);
}

std::vector<int32_t> intList(const IniReader& ini, const std::string& section, const std::string& key) {
    std::vector<int32_t> out;
    for (const std::string& piece : ini.getList(section, key)) {
        // INT_MIN serves as the mark for a piece without digits. Such a piece is kept as 0 rather
        // than dropped, because callers read these lists in pairs and triples and a gap would
        // shift the numbers after it.
        const int v = leadingInt(piece, INT_MIN);
        out.push_back(v == INT_MIN ? 0 : v);
    }
    return out;
}

// A float key's number; `fallback` when the text is empty. A text that holds no number, or a number that
// is not finite, also takes the fallback, so that prices never become NaN.
float floatText(const std::string& text, float fallback) {
    if (text.empty())
        return fallback;
    // strtof leaves end at the start of the text when it converts nothing, which is how "abc" is
    // told from a real 0. Trailing text is ignored, so "2.5x" gives 2.5, and "1e99" overflows to
    // infinity and takes the fallback.
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(v) ? fallback : v;
}

// Prepares a raw line for the word lists. The comment is cut off first so that the blanks before
// the ";" then count as trailing ones: "  Food ; x" becomes "food". A line holding only a comment
// comes back empty.
std::string trimmedLine(std::string line) {
    line = line.substr(0, line.find(';'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    return asciiLower(line.substr(start));
}

// The definition path's base name: after the last "/" and before the last "." (the whole rest when the "."
// is missing or lies before the "/"), lower-case.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    const size_t to = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    // A path such as "a/.ai" has nothing between the "/" and the "." and gives an empty name.
    return asciiLower(path.substr(from, to > from ? to - from : 0));
}

} // namespace

// The number is the index of the hand in a guest's carrying list. "food" and "eat" share hand 0,
// so a guest on an "eat" errand finds the food it bought on a "food" errand. Words without a hand,
// such as "bathroom", give -1, which callers must test before indexing.
int itemKind(const std::string& word) {
    if (word == "food" || word == "eat")
        return 0;
    if (word == "drink")
        return 1;
    if (word == "fungift")
        return 2;
    if (word == "gift")
        return 3;
    if (word == "trash")
        return 4;
    return -1;
}

// Each path is read once and then served from the cache. The numbers come through the ini reader,
// the bare word lists through a second pass over the raw text, and the effects of the first item
// sold are copied in last.
const Guests::BuildingInfo& Guests::buildingInfo(const std::string& path) {
    if (auto found = buildingInfos.find(path); found != buildingInfos.end())
        return found->second;
    BuildingInfo info;
    // Without resources a blank record is cached as well, so later calls for this path return that
    // blank record instead of trying the file again.
    if (!resources)
        return buildingInfos[path] = info;
    if (std::unique_ptr<IniReader> ini{resources->getIniReader(path)}) {
        // At least 1, because guests are turned away once the users reach the capacity, and a
        // capacity of 0 would shut out everyone.
        info.capacity = std::max(1, intKey(*ini, kIntegers, "ccapacity", 1));
        info.timeInside = float(intKey(*ini, kIntegers, "ctimeinside", 3));
        info.hideUser = intKey(*ini, kIntegers, "chideuser", 0) != 0;
        info.hideBuilding = intKey(*ini, kIntegers, "chidebuilding", 0) != 0;
        // Flags compared with 1 accept only that number, while those compared with 0 accept any
        // other: a 2 turns chideuser on but leaves cuserstaysoutside off.
        info.userStaysOutside = intKey(*ini, kIntegers, "cuserstaysoutside", 0) == 1;
        info.name = baseName(path);
        info.adultChange = float(intKey(*ini, kIntegers, "cadultchange", 0));
        info.childChange = float(intKey(*ini, kIntegers, "cchildchange", 0));
        info.hungerChange = float(intKey(*ini, kIntegers, "chungerchange", 0));
        info.thirstChange = float(intKey(*ini, kIntegers, "cthirstchange", 0));
        info.bathroomChange = float(intKey(*ini, kIntegers, "cbathroomchange", 0));
        info.energyChange = float(intKey(*ini, kIntegers, "cenergychange", 0));
        info.usedThought = intKey(*ini, kIntegers, "cusedthought", 0);
        // Footprints count half tiles: seekBuilding takes a quarter of the number as the distance
        // from centre to edge, so the default of 2 is one tile wide.
        info.footprintX = std::max(1, intKey(*ini, kIntegers, "cfootprintx", 2));
        info.footprintY = std::max(1, intKey(*ini, kIntegers, "cfootprinty", 2));
        // The economy's default is copied into the cached record, so a later change to it does not
        // reach a building that is already cached.
        info.defaultCost = floatText(ini->get(kFloats, "cdefaultcost", ""), economy.cBuildingUseCostDefault);
        info.priceFactor = floatText(ini->get(kFloats, "cpricefactor", ""), 1.0f);
        info.lowCost = floatText(ini->get(kFloats, "clowcost", ""), 1.0f);
        info.highCost = floatText(ini->get(kFloats, "chighcost", ""), 1.0f);
        // The raw code is kept beside the flag, since only the value 1 makes the building one that
        // is paid for on leaving.
        info.commerceCode = intKey(*ini, kIntegers, "ccommerce", 0);
        info.commerce = info.commerceCode == 1;
        info.useSound = asciiLower(ini->get("usesound", "name", ""));
        info.useSoundAttenuation = intKey(*ini, "usesound", "attenuation", 0);
        // The order of this list matters: a guest's slot number is an index into info.slots, and
        // the same number picks the building's set for that slot.
        for (const std::string& section : ini->getList("slots", "name")) {
            BuildingSlot slot;
            const std::vector<int32_t> entr = intList(*ini, section, "entrpos");
            // Entrances are x, y pairs and a leftover odd number is ignored. Each pair goes both
            // into the building-wide list that doors() reads and into the slot's own list that
            // seekBuilding searches.
            for (size_t i = 0; i + 1 < entr.size(); i += 2) {
                info.entrances.push_back({entr[i], entr[i + 1]});
                slot.entrances.push_back({entr[i], entr[i + 1]});
            }
            // The first pair is also kept by itself; seekBuilding falls back on entranceX and
            // entranceY when a slot's entrance list is empty.
            if (entr.size() >= 2) {
                slot.entranceX = entr[0];
                slot.entranceY = entr[1];
            }
            if (const std::vector<int32_t> exit = intList(*ini, section, "exitpos"); exit.size() >= 2) {
                slot.exitX = exit[0];
                slot.exitY = exit[1];
            }
            slot.exitOnWater = leadingInt(ini->get(section, "exitonwater", ""), 0) != 0;
            slot.entranceOnWater = leadingInt(ini->get(section, "entranceonwater", ""), 0) != 0;
            slot.isReturnSlot = leadingInt(ini->get(section, "isreturnslot", ""), 0) != 0;
            // These are matched against the nameId of a guest's type in seekBuilding; an empty
            // list sets no restriction.
            slot.ids = intList(*ini, section, "id");
            if (const std::vector<int32_t> at = intList(*ini, section, "slotpos"); at.size() >= 2) {
                slot.slotX = at[0];
                slot.slotY = at[1];
            }
            slot.facing = leadingInt(ini->get(section, "facing", ""), 0);
            info.slots.push_back(std::move(slot));
        }
        info.buildingNameId = intKey(*ini, kIntegers, "cnameid", 0);
        info.returnBuilding = intKey(*ini, kIntegers, "creturnbuilding", 0) == 1;
        info.idler = intKey(*ini, kIntegers, "cidler", 0) == 1;
        info.exhibitViewer = intKey(*ini, kIntegers, "cexhibitviewer", 0) == 1;
        info.userTracker = intKey(*ini, kIntegers, "cusertracker", 0) == 1;
        info.strictCapacity = intKey(*ini, kIntegers, "cstrictbuildingcapacity", 0);
        // The section that holds the draw slots is itself named by a key, with "drawslots" as the
        // fallback name.
        const std::vector<int32_t> seats = intList(*ini, ini->get("slot", "chasdrawslots", "drawslots"), "p");
        // Numbers are taken in threes and an incomplete last group is dropped. The first two are
        // scaled by 64, the units per tile that buildingPoint also uses, and the third by 16: 32,
        // -64, 8 becomes 0.5, -1, 0.5.
        for (size_t i = 0; i + 2 < seats.size(); i += 3)
            info.drawSlots.push_back(
                {float(seats[i]) / 64.0f, float(seats[i + 1]) / 64.0f, float(seats[i + 2]) / 16.0f});
        info.estheticWeight = intKey(*ini, kIntegers, "cestheticweight", 0);
        info.gawkOnlyFromFront = intKey(*ini, kIntegers, "cgawkonlyfromfront", 0) != 0;
        const std::vector<int32_t> bonus = intList(*ini, "estheticbonus", "v");
        // Pairs of key and bonus; when a key is repeated, the later bonus replaces the earlier
        // one.
        for (size_t i = 0; i + 1 < bonus.size(); i += 2)
            info.estheticBonus[bonus[i]] = bonus[i + 1];
    }
    // The word lists come from the file's own lines.
    int size = 0;
    if (char* bytes = resources->getFile(path, &size)) {
        // The bytes are copied into a string before the buffer is released, since the caller owns
        // what getFile hands out. A negative size counts as empty.
        const std::string text(bytes, size_t(std::max(size, 0)));
        std::free(bytes);
        std::string section;
        bool inSection = false;
        // The last line may lack a line break: start is then set one past the text's size, which
        // ends the loop. For "a\nb", of size 3, start runs 0, 2, 4.
        for (size_t start = 0; start <= text.size();) {
            const size_t end = text.find('\n', start);
            const std::string line =
                trimmedLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() + 1 : end + 1;
            if (line.empty())
                continue;
            // Headings arrive lower-case from trimmedLine, so "[Sells]" matches "sells" below.
            // Without a closing bracket the rest of the line is the section's name.
            if (line[0] == '[') {
                const size_t close = line.find(']');
                section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
                inSection = true;
                continue;
            }
            // Only bare words count: key=value lines belong to the ini reader, and words before
            // the first heading belong to no section.
            if (!inSection || line.find('=') != std::string::npos)
                continue;
            if (section == "satisfies") {
                info.satisfies.insert(line);
            } else if (section == "sells") {
                // File order and repeats are kept. A repeated item is drawn more often in addUser,
                // and the first one becomes info.item, whose effects are copied below.
                info.sells.push_back(line);
                if (info.item.empty())
                    info.item = line;
            }
        }
    }
    // nameId here becomes that of the item sold; the building's own name stays apart in
    // buildingNameId, which buildingName uses.
    if (!info.item.empty()) {
        const BuildingInfo& sold = item(info.item);
        info.adultHappyDelta = sold.adultHappyDelta;
        info.childHappyDelta = sold.childHappyDelta;
        info.hungerDelta = sold.hungerDelta;
        info.thirstDelta = sold.thirstDelta;
        info.bathroomDelta = sold.bathroomDelta;
        info.energyDelta = sold.energyDelta;
        info.trashWhenConsumed = sold.trashWhenConsumed;
        info.consumedThought = sold.consumedThought;
        info.nameId = sold.nameId;
        info.consumeNow = sold.consumeNow;
        info.removeWhenConsumed = sold.removeWhenConsumed;
    }
    return buildingInfos[path] = std::move(info);
}

// Reads an item file once and caches it by name. An item without a file still gets a record, with
// its name set and its nameId left at the default.
const Guests::BuildingInfo& Guests::item(const std::string& name) {
    if (auto found = items.find(name); found != items.end())
        return found->second;
    BuildingInfo info;
    info.item = name;
    if (resources)
        if (std::unique_ptr<IniReader> ini{resources->getIniReader("items/" + name + ".cfg")}) {
            const char* const s = "characteristics";
            info.adultHappyDelta = float(intKey(*ini, s, "adulthappydelta", 0));
            info.childHappyDelta = float(intKey(*ini, s, "childhappydelta", 0));
            info.hungerDelta = float(intKey(*ini, s, "hungerdelta", 0));
            info.thirstDelta = float(intKey(*ini, s, "thirstdelta", 0));
            info.bathroomDelta = float(intKey(*ini, s, "bathroomdelta", 0));
            info.energyDelta = float(intKey(*ini, s, "energydelta", 0));
            info.trashWhenConsumed = intKey(*ini, s, "trashwhenconsumed", 0) != 0;
            info.consumedThought = intKey(*ini, s, "consumedthoughtid", 0);
            info.nameId = intKey(*ini, s, "nameid", 0);
            // Consuming at once and leaving the hand afterwards are the defaults; an item file has
            // to switch them off with a 0.
            info.consumeNow = intKey(*ini, s, "consumenow", 1) != 0;
            info.removeWhenConsumed = intKey(*ini, s, "removewhenconsumed", 1) != 0;
        }
    // Indexes the name so that itemById can get from the number in a guest's hand back to the
    // record. An id of 0 stands for an empty hand and is left out; when two items share an id,
    // emplace keeps the one loaded first.
    if (info.nameId != 0)
        itemNames.emplace(info.nameId, name);
    return items[name] = std::move(info);
}

// Tries the ids already indexed, then loads the item files and tries again. Null means an id of 0,
// no resources, or an id that no loaded item carries.
const Guests::BuildingInfo* Guests::itemById(int nameId) {
    if (nameId == 0)
        return nullptr;
    if (auto known = itemNames.find(nameId); known != itemNames.end())
        return &item(known->second);
    if (!resources)
        return nullptr;
    for (const std::string& file : resources->list("items/", ".cfg")) {
        // The 6 characters of "items/" and the 4 of ".cfg" are cut off: "items/burger.cfg" has 16
        // characters, so 6 are taken from position 6, giving "burger". Names that still contain a
        // "/" lie in subfolders and are skipped.
        const std::string name = file.substr(6, file.size() - 10);
        if (name.find('/') == std::string::npos)
            item(name);
    }
    auto known = itemNames.find(nameId);
    return known == itemNames.end() ? nullptr : &item(known->second);
}

// Puts an item into the hand for the given kind word, or for the guest's errand when the word is
// empty. False means that nothing was put in a hand.
bool Guests::holdItem(Guest& g, const BuildingInfo& info, const std::string& kindWord) {
    const int kind = itemKind(kindWord.empty() ? g.errand : kindWord);
    // A trash hand that is in use is not overwritten, whereas the other hands simply take the new
    // item in place of the old.
    if (kind < 0 || (kind == 4 && g.carrying[4] != 0))
        return false;
    g.carrying[size_t(kind)] = info.nameId;
    return true;
}

std::vector<std::string> Guests::sells(const std::string& path) {
    return buildingInfo(path).sells;
}

bool Guests::commerce(const std::string& path) {
    return buildingInfo(path).commerce;
}

// Collects the upgrades for one target that are done, cost nothing or were granted. The pointers
// lead into the research object's own lists, so they hold only while those lists stay unchanged.
std::vector<ResearchProgram*> Guests::researchFor(Research& research, int target) const {
    std::vector<ResearchProgram*> out;
    for (Research::Branch& branch : research.branches)
        for (Research::Category& category : branch.categories)
            for (ResearchProgram& p : category.programs)
                if (p.effect == 1 && p.target == target && (p.done || p.cost <= 0 || p.granted > 0))
                    out.push_back(&p);
    // The order is part of the result: outNow uses an object's researchChoice as an index into it.
    // Sorting by the first effect value, with ties left in research order, keeps that index
    // pointing at the same upgrade as long as the set of available ones is the same.
    std::stable_sort(out.begin(), out.end(), [](const ResearchProgram* a, const ResearchProgram* b) {
        return a->effectValues[0] < b->effectValues[0];
    });
    return out;
}

// Turns an offset from the definition file into a map position, with 64 units to a tile and facing
// in eighths of a turn. For dx 32, dy -64, facing 0 gives x - 0.5, y + 1, and facing 2 gives x -
// 1, y - 0.5.
Guests::Point Guests::buildingPoint(const PlacedObjects::Object& o, float dx, float dy) {
    const float a = float(o.facing) * 3.1415927f * 0.25f;
    const float c = std::cos(a), s = std::sin(a);
    return {o.x + (-dx * c + dy * s) / 64.0f, o.y + (-dx * s - dy * c) / 64.0f};
}

std::vector<std::pair<int32_t, int32_t>> Guests::doors(const PlacedObjects::Object& o) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& [dx, dy] : buildingInfo(o.definitionPath()).entrances) {
        const Point p = buildingPoint(o, float(dx), float(dy));
        // Floor, not a plain cast, so that -0.2 lands in tile -1 and not in tile 0.
        const std::pair<int32_t, int32_t> tile{int32_t(std::floor(p.x)), int32_t(std::floor(p.y))};
        // Entrances that share a tile count once. The order of first appearance is kept, and
        // seekBuilding tries the doors in that order.
        if (std::find(out.begin(), out.end(), tile) == out.end())
            out.push_back(tile);
    }
    return out;
}

// A name set on the object wins over the one from the string resources; with neither, the result
// is empty.
std::string Guests::buildingName(const PlacedObjects::Object& o) {
    if (!o.displayName.empty())
        return o.displayName;
    const int id = buildingInfo(o.definitionPath()).buildingNameId;
    return id > 0 && resources ? resources->getString(uint32_t(id)) : std::string();
}

} // namespace kx1
