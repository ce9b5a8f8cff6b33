// Building the catalogue: which files define items, the unlock goals of the freeform game, and each item's
// fields.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "platform/Locale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace kx1 {

namespace {

// A file that defines an item, as the first steps of the build find it.
struct Definition {
    std::string file;
    std::string category;
    std::string key;
    // Used only when the definition file names no default subtype of its own.
    std::string registrySubtype;
    bool ucFile = false;
};

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasSection(const ItemCatalog::IniText& ini, const std::string& name) {
    // Searches the headers rather than the keys, so a section that holds nothing at all is still
    // found.
    return std::find(ini.sections.begin(), ini.sections.end(), name) != ini.sections.end();
}

const std::vector<std::string>& linesOf(const ItemCatalog::IniText& ini, const std::string& section) {
    // Static, so that the reference returned for a missing section stays valid after the call. Any
    // other result refers into `ini` and lives only as long as it does.
    static const std::vector<std::string> none;
    auto it = ini.lines.find(section);
    return it == ini.lines.end() ? none : it->second;
}

// The values of every "icon" key of a section, in text order.
std::vector<std::string> iconsOf(const ItemCatalog::IniText& ini, const std::string& section) {
    // Reads `pairs` because `values` keeps just the first of several "icon" keys.
    std::vector<std::string> out;
    auto it = ini.pairs.find(section);
    if (it != ini.pairs.end())
        for (const auto& [key, value] : it->second)
            if (key == "icon")
                out.push_back(value);
    return out;
}

// Registry files: each ".ai" value names a definition file, taken once, with the section as its category.
size_t readRegistries(ResourceManager* rm, std::vector<Definition>& definitions,
                      std::unordered_set<std::string>& seen) {
    std::vector<std::string> registries;
    // The listing can include files in folders; only names without a slash, those at the top
    // level, count as registries.
    for (const std::string& name : rm->list("", ".cfg"))
        if (name.find('/') == std::string::npos)
            registries.push_back(name);
    std::unordered_map<std::string, std::string> texts = rm->readResources(registries);
    size_t count = 0;
    // Walks the list of names, not the map of texts, whose order is unspecified: this order
    // decides which registry claims a file first and the position of its items.
    for (const std::string& name : registries) {
        auto text = texts.find(name);
        if (text == texts.end())
            continue;
        ++count;
        ItemCatalog::IniText ini(text->second);
        // A header that occurs twice is visited twice with the same merged pairs; `seen` turns the
        // second visit into a no-op.
        for (const std::string& section : ini.sections) {
            auto found = ini.pairs.find(section);
            if (found == ini.pairs.end())
                continue;
            // Sorted by key, so catalogue order within a section follows the keys and not the
            // text: "b = x.ai" before "a = y.ai" yields y.ai first. Equal keys keep their text
            // order.
            std::vector<std::pair<std::string, std::string>> pairs = found->second;
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [key, value] : pairs) {
                std::string lowered = asciiLower(value);
                if (lowered.size() <= 3 || !endsWith(lowered, ".ai"))
                    continue;
                // Spellings that normalise to the same name are one file; the first to be read
                // sets its category and key, and later ones are dropped.
                std::string file = normalizeName(value);
                if (!seen.insert(file).second)
                    continue;
                Definition d{file, section, key, {}, false};
                // For a key "lion" this reads the plain lines of [lion/subtypes]; the first
                // becomes the fallback subtype.
                const std::vector<std::string>& subtypes = linesOf(ini, key + "/subtypes");
                if (!subtypes.empty())
                    d.registrySubtype = subtypes.front();
                definitions.push_back(std::move(d));
            }
        }
    }
    return count;
}

// The freeform game's unlock goals: the lowest goal level that names each item (by name id).
size_t readUnlockGoals(ResourceManager* rm, std::unordered_map<int, int>& levels) {
    std::vector<std::string> scenarios = rm->list("freeform/unlock", ".scn");
    std::unordered_map<std::string, std::string> texts = rm->readResources(scenarios);
    size_t count = 0;
    for (const std::string& name : scenarios) {
        auto text = texts.find(name);
        if (text == texts.end())
            continue;
        ++count;
        ItemCatalog::IniText ini(text->second);
        auto goals = ini.pairs.find("goals");
        if (goals == ini.pairs.end())
            continue;
        // Goals are followed through three sections. With "goal=g1" in [goals], "value=2" and
        // "targa=t1" in [g1], and "id=500" in [t1], name id 500 gets level 2. If another goal of
        // level 1 also lists 500, it ends at 1, whichever is read first.
        for (const auto& [key, value] : goals->second) {
            if (key != "goal")
                continue;
            // Section names are stored in lower case while values keep theirs, so a value used as
            // a section name must be lowered first.
            std::string goal = asciiLower(value);
            // A goal without a value reads as 0, which makes its items available from the start.
            int level = catalogNumber(ini.get(goal, "value"));
            auto targets = ini.pairs.find(asciiLower(ini.get(goal, "targa")));
            if (targets == ini.pairs.end())
                continue;
            for (const auto& [targetKey, id] : targets->second) {
                if (targetKey != "id")
                    continue;
                auto [slot, inserted] = levels.emplace(catalogNumber(id), level);
                if (!inserted)
                    slot->second = std::min(slot->second, level);
            }
        }
    }
    return count;
}

// Fills what the definition file and the string tables supply. Order, members, group and unlock
// level depend on the whole build and are set by the caller.
ItemCatalog::Item makeItem(ResourceManager* rm, const Definition& d, const ItemCatalog::IniText& ini,
                           const std::string& userLcid) {
    ItemCatalog::Item item;
    item.file = d.file;
    item.category = d.category;
    item.key = d.key;
    item.type = ini.get("global", "type");

    // The file's own default subtype takes precedence over the one from the registry.
    std::string subtype = asciiLower(ini.get("global", "defaultsubtype"));
    if (subtype.empty())
        subtype = d.registrySubtype;
    std::vector<std::string> prefixes;
    // The order of the prefixes is the order of preference. With an "m/icon" icon and subtype "x",
    // a cost is sought in [m/characteristics/integers], then [x/characteristics/integers], then
    // [characteristics/integers]. Without that icon the "m/" sections are not consulted.
    if (!ini.get("m/icon", "icon").empty())
        prefixes.push_back("m/");
    if (!subtype.empty())
        prefixes.push_back(subtype + "/");
    prefixes.push_back("");
    // Holds a reference to `ini`, so it must not outlive it.
    ItemCatalog::SubtypeLookup look{prefixes, ini};

    const bool staff = d.file.compare(0, 6, "staff/") == 0;
    item.icon = look.get("icon", "icon");
    // Staff prefer the "f/" icon over whatever the lookup found, and the icon list below puts "f/"
    // first to match.
    if (staff) {
        std::string own = ini.get("f/icon", "icon");
        if (!own.empty())
            item.icon = own;
    }
    std::vector<std::string> iconPrefixes = prefixes;
    if (staff)
        iconPrefixes.insert(iconPrefixes.begin(), "f/");
    // The list comes whole from the first prefix that has icons; icons of different prefixes are
    // never mixed.
    for (const std::string& prefix : iconPrefixes) {
        item.icons = iconsOf(ini, prefix + "icon");
        if (!item.icons.empty())
            break;
    }
    // Guarantees at least one entry, though it is an empty text when the file names no icon.
    if (item.icons.empty())
        item.icons.push_back(item.icon);

    item.nameId = look.integer("cnameid");
    item.cost = look.integer("cpurchasecost");
    item.habitat = look.integer("chabitat");
    item.location = look.integer("clocation");
    item.era = look.integer("cera");
    item.family = look.integer("cfamily");
    item.genus = look.integer("cgenus");
    // Read as text first to tell a missing check from a check of 0: missing becomes -1, which
    // sorts last among the staff.
    std::string workCheck = look.get("characteristics/integers", "cworkcheck");
    item.workCheck = workCheck.empty() ? -1 : catalogNumber(workCheck);
    item.height = look.integer("cheight");
    item.showFence = look.integer("cisshowfence") != 0;
    // A tank fence also counts as a habitat fence, which is why fenceRank tests for tanks first.
    item.habitatFence = hasSection(ini, "habitatfence") || hasSection(ini, "tankfence");
    item.tankFence = hasSection(ini, "tankfence");
    item.capacity = look.integer("ccapacity");
    item.prefIcon = look.get("characteristics/strings", "cpreficon");
    item.dutiesTextId = look.integer("cdutiestextid");

    // The string tables' name, unless the file names the item itself in the user's language or its default.
    if (item.nameId != 0)
        item.name = rm->getString(static_cast<uint32_t>(item.nameId));
    std::string own = ownItemName(
        [&](const std::string& section, const std::string& key) { return ini.get(section, key); }, userLcid);
    if (!own.empty())
        item.name = std::move(own);

    item.fromMod = rm->isModResource(d.file);
    item.ucFile = d.ucFile;
    return item;
}

} // namespace

std::string ownItemName(const std::function<std::string(const std::string& section, const std::string& key)>& get,
                        const std::string& userLcid) {
    // Tries the user's language, then the file's default: with user "1033" and default "1031", the
    // "cname" of [1033] wins if it is not empty, else that of [1031].
    for (const std::string& language : {userLcid, asciiLower(get("defaultlcid", "lcid"))}) {
        // An empty language would look in the section named "", where keys before the first header
        // are kept.
        if (language.empty())
            continue;
        std::string own = get(language, "cname");
        if (!own.empty())
            return own;
    }
    return {};
}

void ItemCatalog::build(ResourceManager* rm, bool rebuild) {
    if (!rm)
        return;
    std::lock_guard<std::mutex> lock(buildMutex);
    // Pointers handed out by the lookups become invalid here, so no one may still hold them during
    // a rebuild.
    if (rebuild) {
        items.clear();
        built = false;
    }
    if (built)
        return;
    // Set before the work is done, but other callers of `build` test it under the mutex and so see
    // it only once this run has ended.
    built = true;
    const Uint64 start = SDL_GetTicks64();
    // The main thread may reload the tables when the mods change; it waits for this.
    std::shared_lock<std::shared_mutex> tables = rm->readTables();

    std::vector<Definition> definitions;
    // Shared by all three sources. They run in order of precedence: registries, then the .uca,
    // .ucb and .ucs files, then zoo gates; a file taken by one is skipped by the next.
    std::unordered_set<std::string> seen;
    const size_t registries = readRegistries(rm, definitions, seen);

    for (const char* extension : {".uca", ".ucb", ".ucs"})
        for (const std::string& name : rm->list("", extension))
            if (seen.insert(name).second)
                definitions.push_back({name, {}, {}, {}, true});

    // Zoo gates are scenery that no registry lists; their texts are kept for the item step.
    std::unordered_map<std::string, std::string> texts;
    std::vector<std::string> gates;
    for (const std::string& name : rm->list("scenery/other", ".ai"))
        if (!seen.count(name))
            gates.push_back(name);
    std::unordered_map<std::string, std::string> gateTexts = rm->readResources(gates);
    for (const std::string& name : gates) {
        auto text = gateTexts.find(name);
        if (text == gateTexts.end())
            continue;
        // Whether a scenery file is a gate shows only in its [member] lines, so each candidate has
        // to be read and parsed first.
        IniText gate(text->second);
        const std::vector<std::string>& members = linesOf(gate, "member");
        if (std::find(members.begin(), members.end(), "zoogate") == members.end())
            continue;
        seen.insert(name);
        definitions.push_back({name, "building", {}, {}, false});
        // Moving the text here keeps the gate out of the `wanted` list below, so it is not read
        // twice.
        texts.emplace(name, std::move(text->second));
    }

    std::unordered_map<int, int> levels;
    const size_t unlockLists = readUnlockGoals(rm, levels);

    std::vector<std::string> wanted;
    for (const Definition& d : definitions)
        if (!texts.count(d.file))
            wanted.push_back(d.file);
    texts.merge(rm->readResources(wanted));

    const std::string userLcid = std::to_string(platform::userDefaultLcid());
    int order = 0;
    for (const Definition& d : definitions) {
        auto text = texts.find(d.file);
        if (text == texts.end())
            continue;
        IniText ini(text->second);
        // Counted before the member test, so positions can have gaps: if the second of three files
        // has no members, the items get 0 and 2. A file without a text takes no number.
        const int position = order++;
        const std::vector<std::string>& members = linesOf(ini, "member");
        // Items of the "food" section may lack members and are given the member "food" below; any
        // other file without members is not an item.
        if (members.empty() && d.category != "food")
            continue;
        Item item = makeItem(rm, d, ini, userLcid);
        item.order = position;
        item.members.insert(members.begin(), members.end());
        if (item.members.empty())
            item.members.insert("food");
        item.group = item.members.count("dinosaur") ? 1 : item.members.count("aqua") ? 2 : 0;
        // A goal's level comes first, even for a mod's item. Without one, items from mods and
        // .uca, .ucb or .ucs files are available from the start (0), and the rest get -1.
        auto level = levels.find(item.nameId);
        if (level != levels.end())
            item.unlockAt = level->second;
        else
            item.unlockAt = item.ucFile || item.fromMod ? 0 : -1;
        items.push_back(std::move(item));
    }

    SDL_Log("[ItemCatalog] %zu items from %zu registry files, %zu unlock lists in %u ms", items.size(), registries,
            unlockLists, static_cast<unsigned>(SDL_GetTicks64() - start));

    // The presence of the variable is enough; its value is not looked at.
    if (!std::getenv("KX_DUMP_CATALOG"))
        return;
    for (const char* category : {"animals", "shelters", "toys", "showtoys", "structures", "scenery", "fence", "paths",
                                 "foliage", "rocks", "staff"}) {
        // SDL's log cuts a message at 4 KB: a long list goes on in further lines of the same category.
        std::string line;
        // `sorted` takes no lock, so it can be called while this thread holds the build mutex. The
        // dump shows only items available at the current unlock level.
        for (const Item* item : sorted(category, true)) {
            // With 3790 bytes collected, a 20-byte name makes 3810, so the line is written out and
            // the name starts the next one.
            if (!line.empty() && line.size() + item->file.size() > 3800) {
                SDL_Log("[CATALOG] %s:%s", category, line.c_str());
                line.clear();
            }
            line += " " + item->file;
        }
        SDL_Log("[CATALOG] %s:%s", category, line.c_str());
    }
}

} // namespace kx1
