// The Lab's commands about the game's data: files, texts, the file index and search, the catalogue and the
// .ai keys, maps, formulas, the economy figures, mods' reasons, species values and map saving.

#include "lab/LabGameData.h"

#include "animals/Animals.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "mods/Mods.h"
#include "platform/CaseLookup.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/ScenarioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>

namespace kx1 {

namespace labdata {

namespace fs = std::filesystem;

namespace {

// Only ASCII capitals change; other bytes, such as those of UTF-8 letters, pass through, so the
// result does not depend on the locale.
char lowerByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerText(std::string text) {
    for (char& c : text)
        c = lowerByte(c);
    return text;
}

// A resource's bytes as text; empty with `ok` false when it cannot be read.
std::string resourceBytes(ResourceManager& resources, const std::string& name, bool* ok) {
    // The buffer from getFile belongs to the caller and is released with std::free, which accepts
    // null. A file of zero bytes that yields a buffer still sets `ok`, so callers can tell an
    // empty file from an unreadable one.
    int size = 0;
    char* bytes = resources.getFile(name, &size);
    *ok = bytes != nullptr;
    std::string text = bytes && size > 0 ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    std::free(bytes);
    return text;
}

// ASCII only, unlike std::isalnum, which depends on the locale and is undefined for negative char
// values.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Search text and searched line must both go through this fold, or they won't match: "cName = Red
// Fox" becomes "cname=redfox", so spacing and case stop mattering. Line feeds are kept.
std::string grepFold(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r')
            out += lowerByte(c);
    return out;
}

// The empty path is tested on its own because isResourceName accepts it. For "objects/tree" the
// candidates are objects/tree.ani and then objects/tree/tree.ani.
bool artExists(ResourceManager& resources, const std::string& path) {
    if (path.empty() || !isResourceName(path))
        return false;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the last component.
    const std::string last = path.substr(path.find_last_of("/\\") + 1);
    return resources.exists(path + ".ani") || resources.exists(path + "/" + last + ".ani");
}

// The empty name passes, so a caller that needs a real name has to test for emptiness itself, as
// artExists does.
bool isResourceName(const std::string& name) {
    return name.empty() || platform::isSafeRelativeName(name);
}

// The dot names are compared whole, so "a..b" is accepted while ".." is not. Refusing both slashes
// and the colon keeps out folders and drive prefixes on any platform.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// "data/mods/pack.ztd" gives "mods/pack.ztd". The folder shows only when another separator stands
// before it: "mods/pack.ztd" gives just "pack.ztd", and a bare name comes back unchanged.
std::string locationLabel(const std::string& location) {
    const size_t cut = location.find_last_of("/\\");
    if (cut == std::string::npos)
        return location;
    const std::string folder = location.substr(0, cut), file = location.substr(cut + 1);
    const size_t up = folder.find_last_of("/\\");
    return up == std::string::npos ? file : folder.substr(up + 1) + "/" + file;
}

std::string filesMessage(ResourceManager& resources, const std::string& prefix) {
    // The lowered prefix is used for the listing and is also what the reply carries back, so the
    // app may see a different case from the one it sent.
    const std::string lower = lowerText(prefix);
    std::vector<std::string> names = resources.list(lower, "");
    std::sort(names.begin(), names.end());
    std::string list;
    int listed = 0;
    for (const std::string& name : names) {
        if (!name.empty() && name[0] == '/')
            continue;
        // The test uses the count before the increment: 3000 names are listed and the next one
        // ends the loop. Names skipped for a leading slash don't use up the limit.
        if (listed++ == 3000)
            break;
        std::string entry;
        addString(entry, "name", name);
        addString(entry, "from", locationLabel(resources.locate(name)));
        list += (list.empty() ? "" : ",") + jsonObject(entry);
    }
    return "{\"t\":\"files\",\"prefix\":" + jsonString(lower) + ",\"list\":[" + list + "]}";
}

std::string fileMessage(ResourceManager& resources, const std::string& name) {
    std::string kind = "missing", text, from;
    long long size = 0;
    // A refused name never reaches the resources: it is answered as "missing", with size 0 and an
    // empty `from`.
    if (isResourceName(name)) {
        int count = 0;
        if (char* bytes = resources.getFile(name, &count)) {
            size = std::max(count, 0);
            // Only the first 4096 bytes decide the kind, so a large file costs no more to classify
            // than a small one.
            const size_t n = std::min<size_t>(static_cast<size_t>(size), 4096);
            size_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                const unsigned char b = static_cast<unsigned char>(bytes[i]);
                // Counts control bytes. Values 9 to 13 (tab, line feed, vertical tab, form feed,
                // carriage return) are ordinary in text and left out, and so are bytes from 128
                // up, which keeps accented or UTF-8 text from looking binary.
                c += b <= 8 || (b >= 14 && b <= 31);
            }
            // Binary means that more than one byte in 50 is a control byte. In a full 4096-byte
            // sample 81 of them still give text (81 * 50 = 4050), while 82 give binary (4100). An
            // empty file compares 0 < 0 and counts as text.
            kind = n < c * 50 ? "binary" : "text";
            // The text stops at 400000 bytes but `size` keeps the full length, so the app can tell
            // that the text was cut. A binary file sends its size and no text.
            if (kind == "text")
                text.assign(bytes, std::min<size_t>(static_cast<size_t>(size), 400000));
            std::free(bytes);
        }
        from = resources.locate(name);
    }
    std::string body;
    addString(body, "t", "file");
    addString(body, "name", name);
    addString(body, "from", from);
    addString(body, "kind", kind);
    addMember(body, "size", std::to_string(size));
    addString(body, "text", text);
    return jsonObject(body);
}

std::string filesIndexMessage(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::pair<std::string, std::string>> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    // Many names can share one location, so each location's label is built and quoted once and
    // then reused for every further entry.
    std::unordered_map<std::string, std::string> labels;
    std::string list;
    list.reserve(sorted.size() * 48);
    for (const auto& [name, location] : sorted) {
        // A name ending in a slash stands for a folder, not a file, and is left out of the index.
        if (name.empty() || name.back() == '/')
            continue;
        auto it = labels.find(location);
        if (it == labels.end())
            it = labels.emplace(location, jsonString(locationLabel(location))).first;
        if (!list.empty())
            list += ',';
        list += '[';
        list += jsonString(name);
        list += ',';
        list += it->second;
        list += ']';
    }
    return "{\"t\":\"filesIndex\",\"list\":[" + list + "]}";
}

// The needle must already be folded; each line is folded only for the comparison, and the hit
// keeps its original case and spacing. An empty needle matches every line, so filesGrepMessage
// rules it out beforehand.
std::vector<std::string> grepLines(const std::string& text, const std::string& needle, size_t most) {
    std::vector<std::string> hits;
    // The bound includes text.size() so that the empty line after a final line feed is also looked
    // at. The break below ends the loop at the last line: in "a\nb" the second pass starts at 2,
    // ends at 3, the text's size, and stops.
    for (size_t at = 0; at <= text.size() && hits.size() < most;) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (grepFold(line).find(needle) != std::string::npos)
            hits.push_back(std::move(line));
        if (end == text.size())
            break;
        at = end + 1;
    }
    return hits;
}

std::string filesGrepMessage(ResourceManager& resources, const std::string& text, int* reads) {
    // The extensions are held in lower case because the file's own extension is folded before it
    // is looked up.
    static const std::set<std::string> searched = {"ai", "cfg", "ini", "lyt", "uca", "ucb", "ucs", "txt"};
    const std::string needle = grepFold(text);
    std::string hits;
    int files = 0, read = 0;
    // A search of nothing but blanks folds to an empty needle, which would match everything. It is
    // answered with no hits and without reading a file.
    if (!needle.empty()) {
        std::vector<std::pair<std::string, std::string>> sorted = resources.entries();
        std::sort(sorted.begin(), sorted.end());
        for (const auto& entry : sorted) {
            // The limit counts files with hits, not files read, so a rare needle still goes
            // through every searchable resource. Sorting first makes it predictable which 400 are
            // reported.
            if (files >= 400)
                break;
            const std::string& name = entry.first;
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos || !searched.count(grepFold(name.substr(dot + 1))))
                continue;
            bool ok = false;
            const std::string body = resourceBytes(resources, name, &ok);
            if (!ok)
                continue;
            // Counted only after a successful read, so unreadable files are not part of the figure
            // handed back through `reads`.
            ++read;
            const std::vector<std::string> found = grepLines(body, needle, 5);
            if (!found.empty()) {
                std::string lines;
                for (const std::string& line : found)
                    lines += (lines.empty() ? "" : ",") + jsonString(line);
                hits += (files ? "," : "") + ("[" + jsonString(name) + ",[" + lines + "]]");
                ++files;
            }
        }
    }
    if (reads)
        *reads = read;
    return "{\"t\":\"filesGrep\",\"q\":" + jsonString(text) + ",\"hits\":[" + hits + "]}";
}

namespace {

// How many files use a word, and the first of them in the order of the entries.
struct Tally {
    int count = 0;
    std::string first;
};

// Writes each word as [word, count, first file]. The map's ordering makes the list alphabetical by
// byte value.
std::string aiKeyEntries(const std::map<std::string, Tally>& tally) {
    std::string out;
    for (const auto& [word, t] : tally)
        out += (out.empty() ? "[" : ",[") + jsonString(word) + "," + std::to_string(t.count) + "," +
               jsonString(t.first) + "]";
    return out;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

// Adds to both sets without clearing them, so the caller passes empty ones to get the words of a
// single file. Matching is case-sensitive.
void scanAiText(const std::string& text, std::set<std::string>& keys, std::set<std::string>& sets) {
    static const std::string marker = "BehaviorSet\\";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // The view points into `text` without copying; words are copied only when they enter a
        // set, so nothing refers to the text afterwards.
        const std::string_view line(text.data() + at, end - at);
        // Moved on before the tests, so the `continue` for a blank line can't repeat the same
        // line.
        at = end + 1;
        const size_t q = line.find_first_not_of(" \t");
        if (q == std::string_view::npos)
            continue;
        // A key is the line's first word, starting with "c" and a capital, with "=" anywhere after
        // it. In "\tcSpeed = 12" the word runs from 1 to 7 and yields "cSpeed"; "color = 3" is
        // passed over because "o" is not a capital.
        if (line[q] == 'c' && q + 1 < line.size() && isUpper(line[q + 1])) {
            size_t r = q;
            while (r < line.size() && isAlnum(line[r]))
                ++r;
            if (line.find('=', r) != std::string_view::npos)
                keys.emplace(line.substr(q, r - q));
        }
        // The marker is 12 characters long, so a shorter line can't hold it. In
        // "[BehaviorSet\Idle]" the marker starts at 1, the name at 13, and the closing bracket
        // ends it, giving "Idle". A marker with no letter or digit after it adds nothing.
        if (line.size() >= 12 && line[q] == '[') {
            const size_t m = line.find(marker);
            if (m != std::string_view::npos) {
                size_t s = m + marker.size(), r = s;
                while (r < line.size() && isAlnum(line[r]))
                    ++r;
                if (r > s)
                    sets.emplace(line.substr(s, r - s));
            }
        }
    }
}

std::string aiKeysMessage(ResourceManager& resources, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::map<std::string, Tally> keyTally, setTally;
    for (const auto& [name, location] : entries) {
        // The extension is compared in lower case only, and at least one character must stand
        // before it.
        if (name.size() < 4 || name.compare(name.size() - 3, 3, ".ai") != 0)
            continue;
        bool ok = false;
        const std::string text = resourceBytes(resources, name, &ok);
        if (!ok)
            continue;
        // Fresh sets for each file remove repeats, so a key written ten times in one file raises
        // its tally by one: the counts are numbers of files, not of occurrences.
        std::set<std::string> keys, sets;
        scanAiText(text, keys, sets);
        // The same merge runs twice, keys first and then sets. The pairs hold pointers so that the
        // tallies themselves are updated, not copies.
        for (auto [words, tally] : {std::pair{&keys, &keyTally}, std::pair{&sets, &setTally}})
            for (const std::string& w : *words) {
                Tally& t = (*tally)[w];
                if (t.count++ == 0)
                    t.first = name;
            }
    }
    return "{\"t\":\"aiKeys\",\"keys\":[" + aiKeyEntries(keyTally) + "],\"sets\":[" + aiKeyEntries(setTally) + "]}";
}

std::string catalogMessage(LabApp& lab) {
    ItemCatalog* catalog = ItemCatalog::instance();
    catalog->build(lab.resources, false);
    std::string items;
    for (const ItemCatalog::Item& item : catalog->items) {
        std::string members;
        for (const std::string& m : item.members)
            members += (members.empty() ? "" : ",") + jsonString(m);
        // An item with both members counts as "dinosaur", since that is tested first; one with
        // neither gets 0.
        const int pack = item.members.count("dinosaur") ? 1 : item.members.count("aqua") ? 2 : 0;
        std::string body;
        addString(body, "file", item.file);
        addString(body, "name", item.name);
        addNumber(body, "cost", item.cost);
        addNumber(body, "nameId", item.nameId);
        addString(body, "icon", item.icon);
        addNumber(body, "facings", static_cast<double>(item.icons.size()));
        addString(body, "section", item.category);
        addString(body, "type", item.type);
        addBool(body, "fromMod", item.fromMod);
        addNumber(body, "pack", pack);
        addMember(body, "members", "[" + members + "]");
        items += (items.empty() ? "" : ",") + jsonObject(body);
    }
    lab.terrainName(0);
    std::string terrains;
    for (const auto& [type, info] : lab.terrainTypes) {
        // Terrain types whose icon path contains "bogus" are not offered to the app.
        if (info.icon.find("bogus") != std::string::npos)
            continue;
        std::string body;
        addNumber(body, "type", type);
        addString(body, "name", info.name);
        addString(body, "icon", info.icon);
        addNumber(body, "cost", info.cost);
        addBool(body, "water", info.water != 0);
        terrains += (terrains.empty() ? "" : ",") + jsonObject(body);
    }
    std::string filter;
    // Without a world the filter is sent as an empty string. With one, the default path is looked
    // up among the filter types, and the separate default type serves when it isn't there.
    if (lab.world) {
        const Fences& fences = lab.world->fences;
        auto it = fences.filterTypes.find(fences.defaultFilterPath);
        filter = it != fences.filterTypes.end() ? it->second.path : fences.defaultFilterType.path;
    }
    return "{\"t\":\"catalog\",\"items\":[" + items + "],\"terrains\":[" + terrains +
           "],\"filter\":" + jsonString(filter) + "}";
}

std::string mapsMessage(LabApp& lab, const std::string& folder) {
    std::string list;
    auto add = [&](const std::string& stem, const std::string& name, const std::string& size) {
        std::string body;
        addString(body, "stem", stem);
        addString(body, "name", name);
        addString(body, "size", size);
        list += (list.empty() ? "" : ",") + jsonObject(body);
    };
    // The list ends at the first index for which getFreeform returns null.
    if (lab.scenarios)
        for (int i = 0; const ScenarioManager::FreeformMap* map = lab.scenarios->getFreeform(i); ++i)
            add(fs::path(map->file).stem().string(), map->title, map->size);
    if (!folder.empty()) {
        // A folder that cannot be listed ends the list where it stopped; the answer still goes out.
        std::error_code ec;
        fs::directory_iterator it(fs::path(folder), ec), end;
        if (ec)
            lab.logLine("The saved-games folder " + folder + " can't be listed: " + ec.message());
        // The error_code forms are used instead of a range-for, whose increment throws: an
        // exception here would reach guarded, and the maps already gathered would be lost with the
        // reply.
        for (; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.extension() != ".zoo")
                continue;
            const std::string stem = p.stem().string();
            // The "save:" prefix keeps a saved zoo's stem apart from a freeform map of the same
            // name.
            add("save:" + stem, stem + " (the original's save)", "saved zoo");
        }
    }
    return "{\"t\":\"maps\",\"list\":[" + list + "]}";
}

std::string formulaMessage(const Json& request) {
    const std::string name = stringMember(request, "name");
    const Json& cases = request["cases"];
    std::string values;
    // Anything but an array gives no values, and cases beyond 2000 are dropped. Values stand in
    // the order of their cases, so the app pairs them by position.
    const size_t count = cases.kind == 4 ? std::min<size_t>(cases.items.size(), 2000) : 0;
    for (size_t i = 0; i < count; ++i) {
        const Json& row = cases.items[i];
        // An argument that isn't a number counts as 0, so it can't be told from a real 0 in the
        // result.
        auto c = [&](size_t k) {
            const Json& v = row[k];
            return v.kind == 2 ? v.number : 0.0;
        };
        // NaN stays in place when the formula's name is unknown, so each case is then answered
        // with null.
        double v = std::nan("");
        if (name == "animalSellValue") {
            v = Animals::sellValueOf(saturateInt(c(0)), saturateInt(c(1)), saturateInt(c(2)), saturateInt(c(3)),
                                     saturateInt(c(4)), c(5) != 0);
        } else if (name == "setAdmissionPrice") {
            // clampAdmissionPrice takes only the price, so the case's limits go in through the
            // shared `economy` object: c(0) is the price, c(1) the minimum and c(2) the maximum.
            // The whole object is copied first and put back at once. Returning between the two
            // would leave the running zoo with the request's limits.
            const Economy kept = economy;
            economy.cMinAdultAdmissionPrice = static_cast<float>(c(1));
            economy.cMaxAdultAdmissionPrice = static_cast<float>(c(2));
            v = clampAdmissionPrice(static_cast<float>(c(0)));
            economy = kept;
        }
        char buf[64];
        if (std::isnan(v))
            std::snprintf(buf, sizeof buf, "null");
        else
            std::snprintf(buf, sizeof buf, "%.9g", v);
        // Infinities have no JSON form: null too.
        values += (i ? "," : "") + std::string(std::isinf(v) ? "null" : buf);
    }
    return "{\"t\":\"formula\",\"name\":" + jsonString(name) + ",\"values\":[" + values + "]}";
}

std::string economyMessage(World& world, const Json& request) {
    const double rating = numberMember(request, "rating", -1);
    const double admission = numberMember(request, "admission", -1);
    // A missing, negative or NaN rating keeps the world's current one, so a request without
    // figures simply reads them. The clamp applies either way: 250 becomes 100.
    int r = rating < 0 || std::isnan(rating) ? world.guestParamA : saturateInt(rating);
    r = std::clamp(r, 0, 100);
    double price = world.guestParamB;
    // Zero is a valid admission and means free entry; a negative or non-finite value keeps the
    // current price.
    if (admission >= 0 && std::isfinite(admission))
        price = admission;
    world.setGuestParams(r, price);
    char text[64];
    // Both figures are read back from the world, so the reply shows what it holds after
    // setGuestParams and not what was asked for.
    std::snprintf(text, sizeof text, "%f", world.guestParamB);
    return "{\"t\":\"economy\",\"rating\":" + std::to_string(world.guestParamA) + ",\"admission\":" + text + "}";
}

namespace {

// Runs a command so that nothing it throws (a file system's error, a full disk) leaves it: the app is told in
// the log instead.
template <class Body> void guarded(LabApp& lab, const char* word, Body body) {
    // The commands send their reply as their last step, so a body that throws earlier sends none
    // and the log line is the app's only sign of it.
    try {
        body();
    } catch (const std::exception& e) {
        lab.logLine(std::string(word) + " failed: " + e.what());
    } catch (...) {
        lab.logLine(std::string(word) + " failed");
    }
}

void files(LabApp& lab, const Json& r) {
    lab.sendLine(filesMessage(*lab.resources, stringMember(r, "prefix")));
}

void file(LabApp& lab, const Json& r) {
    lab.sendLine(fileMessage(*lab.resources, stringMember(r, "name")));
}

void texts(LabApp& lab, const Json& r) {
    const Json& ids = r["ids"];
    std::string items;
    // At most 500 ids are answered, each paired with its text, so the app needn't rely on their
    // order.
    const size_t count = ids.kind == 4 ? std::min<size_t>(ids.items.size(), 500) : 0;
    for (size_t i = 0; i < count; ++i) {
        const Json& v = ids.items[i];
        // An entry that isn't a number is looked up as id 0 instead of being skipped.
        const uint32_t id = static_cast<uint32_t>(v.kind == 2 ? saturateInt(v.number) : 0);
        items += (i ? ",[" : "[") + std::to_string(id) + "," + jsonString(lab.resources->getString(id)) + "]";
    }
    lab.sendLine("{\"t\":\"texts\",\"items\":[" + items + "]}");
}

void maps(LabApp& lab, const Json& r) {
    lab.sendLine(mapsMessage(lab, Paths::savedGamesFolder()));
}

void catalog(LabApp& lab, const Json& r) {
    lab.sendLine(catalogMessage(lab));
}

void icon(LabApp& lab, const Json& r) {
    lab.sendLine(iconMessage(lab, stringMember(r, "path")));
}

void fileView(LabApp& lab, const Json& r) {
    lab.sendLine(fileViewMessage(lab, stringMember(r, "name"), stringMember(r, "dir")));
}

void filesGrep(LabApp& lab, const Json& r) {
    lab.sendLine(filesGrepMessage(*lab.resources, stringMember(r, "text")));
}

void filesIndex(LabApp& lab, const Json& r) {
    lab.sendLine(filesIndexMessage(lab.resources->entries()));
}

void aiKeys(LabApp& lab, const Json& r) {
    lab.sendLine(aiKeysMessage(*lab.resources, lab.resources->entries()));
}

void formula(LabApp& lab, const Json& r) {
    lab.sendLine(formulaMessage(r));
}

void economyRequest(LabApp& lab, const Json& r) {
    lab.sendLine(economyMessage(*lab.world, r));
}

void modReason(LabApp& lab, const Json& r) {
    // The id is sent back unchanged in meaning so that the app can match the answer to its
    // request.
    const int id = saturateInt(numberMember(r, "id", 0));
    std::string reason;
    // Caught here and not left to guarded, which would only log it: the app still gets a modReason
    // with its id, and the error stands as the reason.
    try {
        reason = Mods::offReason(stringMember(r, "folder"));
    } catch (const std::exception& e) {
        reason = std::string("The mods can't be read: ") + e.what();
    }
    lab.sendLine("{\"t\":\"modReason\",\"id\":" + std::to_string(id) + ",\"reason\":" + jsonString(reason) + "}");
}

void speciesValues(LabApp& lab, const Json& r) {
    const std::string species = stringMember(r, "species"), subtype = stringMember(r, "subtype");
    const Json& keys = r["keys"];
    std::string values;
    if (keys.kind == 4)
        for (const Json& k : keys.items) {
            const std::string key = k.kind == 3 ? k.text : "";
            int found = 0;
            const int value = lab.aiValue(species.c_str(), subtype.c_str(), key.c_str(), &found);
            // A key that isn't found is left out of the reply, so the app can tell a missing value
            // from one that is really 0.
            if (found)
                values += (values.empty() ? "" : ",") + jsonString(key) + ":" + std::to_string(value);
        }
    lab.sendLine("{\"t\":\"speciesValues\",\"species\":" + jsonString(species) + ",\"subtype\":" + jsonString(subtype) +
                 ",\"values\":{" + values + "}}");
}

void saveMap(LabApp& lab, const Json& r) {
    const std::string path = stringMember(r, "path");
    std::string over;
    // A zoo counts as blank if its map name starts with "blank:" or, failing that, if its scenario
    // file has a non-empty `blank` entry under `start`.
    bool blank = lab.mapName.rfind("blank:", 0) == 0;
    if (!lab.scenarioFile.empty())
        if (std::unique_ptr<IniReader> scn{lab.resources->getIniReader(lab.scenarioFile)}) {
            if (!blank)
                blank = !scn->get("start", "blank", "").empty();
            over = scn->get("start", "savegame", "");
        }
    // Blank wins over a `savegame` entry read just before.
    if (blank)
        over = "blank";
    // Runs before the design is written, and also when the save is then refused.
    lab.world->syncFenceBuildings();
    bool ok = false;
    std::string written;
    if (!over.empty() && !path.empty()) {
        // The design goes into the user's maps folder under a plain file name, never elsewhere.
        if (!isPlainFileName(path)) {
            lab.note("A map is saved under a plain file name (no folder, no \"..\"): " + path + " is refused.");
            written = "refused";
        } else {
            const fs::path folder = fs::path(Paths::userFolder()) / "maps";
            std::error_code ec;
            // A folder that already exists is not an error here, so only a real failure skips the
            // save.
            fs::create_directories(folder, ec);
            if (!ec)
                ok = SaveGame::saveMapDesign((folder / path).string(), *lab.world, over);
        }
    }
    // An empty `over` means there is no map to base the design on; otherwise the path was empty,
    // the folder couldn't be made or the write failed.
    if (!ok && written.empty())
        lab.note(!over.empty() ? "The map couldn't be saved."
                               : "This zoo isn't from one of the game's freeform maps: load one first.");
    // The reply goes out whether or not the save worked, and `ok` tells which.
    std::string body;
    addString(body, "t", "mapSaved");
    addBool(body, "ok", ok);
    addString(body, "path", path);
    addString(body, "over", over);
    addString(body, "scn", lab.scenarioFile);
    addMember(body, "w", std::to_string(lab.world->map.width));
    addMember(body, "h", std::to_string(lab.world->map.height));
    addBool(body, "blank", blank);
    lab.sendLine(jsonObject(body));
}

} // namespace

// This and the commands below only wrap their workers in guarded. Capturing by reference is fine
// because the lambda runs before guarded returns.
void cmdFiles(LabApp& lab, const Json& r) {
    guarded(lab, "files", [&] { files(lab, r); });
}

void cmdFile(LabApp& lab, const Json& r) {
    guarded(lab, "file", [&] { file(lab, r); });
}

void cmdTexts(LabApp& lab, const Json& r) {
    guarded(lab, "texts", [&] { texts(lab, r); });
}

void cmdMaps(LabApp& lab, const Json& r) {
    guarded(lab, "maps", [&] { maps(lab, r); });
}

void cmdCatalog(LabApp& lab, const Json& r) {
    guarded(lab, "catalog", [&] { catalog(lab, r); });
}

void cmdIcon(LabApp& lab, const Json& r) {
    guarded(lab, "icon", [&] { icon(lab, r); });
}

void cmdFileView(LabApp& lab, const Json& r) {
    guarded(lab, "fileView", [&] { fileView(lab, r); });
}

void cmdFilesGrep(LabApp& lab, const Json& r) {
    guarded(lab, "filesGrep", [&] { filesGrep(lab, r); });
}

void cmdFilesIndex(LabApp& lab, const Json& r) {
    guarded(lab, "filesIndex", [&] { filesIndex(lab, r); });
}

void cmdAiKeys(LabApp& lab, const Json& r) {
    guarded(lab, "aiKeys", [&] { aiKeys(lab, r); });
}

void cmdFormula(LabApp& lab, const Json& r) {
    guarded(lab, "formula", [&] { formula(lab, r); });
}

void cmdEconomy(LabApp& lab, const Json& r) {
    // The worker is called economyRequest because `economy` already names the shared figures that
    // formulaMessage changes and restores.
    guarded(lab, "economy", [&] { economyRequest(lab, r); });
}

void cmdModReason(LabApp& lab, const Json& r) {
    guarded(lab, "modReason", [&] { modReason(lab, r); });
}

void cmdSpeciesValues(LabApp& lab, const Json& r) {
    guarded(lab, "speciesValues", [&] { speciesValues(lab, r); });
}

void cmdSaveMap(LabApp& lab, const Json& r) {
    guarded(lab, "saveMap", [&] { saveMap(lab, r); });
}

} // namespace labdata

} // namespace kx1
