// "zoofiles": every saved zoo and map of the base game read through the archive reader, summed up, or one of
// them described record by record.

#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "platform/CaseLookup.h"
#include "platform/FileReplace.h"
#include "shell/ConsoleFixtures.h"
#include "worldcore/ZooReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// The largest archive read from disk; the base game's own are a few megabytes.
constexpr size_t kMaxZooBytes = size_t(256) << 20;

// Lowers A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The ".zoo" files directly inside a folder, by name; none when it cannot be listed.
void addFolder(std::vector<ZooFileEntry>& entries, const fs::path& folder, const std::string& label) {
    if (folder.empty())
        return;
    std::error_code ec;
    std::vector<fs::path> files;
    // Listing errors go into ec instead of throwing: a folder that fails to open gives nothing,
    // and a failure on the way ends the loop with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && lowered(it->path().extension().string()) == ".zoo")
            files.push_back(it->path());
    }
    // A folder lists its entries in no fixed order; sorting makes the listing, and the first match
    // in zooFilesReply, the same on each run.
    std::sort(files.begin(), files.end());
    // Each entry keeps its own copy of the path and reads nothing yet, so listing is cheap and
    // only one archive's bytes need to be in memory at a time.
    for (const fs::path& file : files)
        entries.push_back({label + "/" + file.filename().string(), [file](std::vector<uint8_t>& bytes) {
                               std::string data;
                               if (platform::readRegularFile(file, kMaxZooBytes, &data) != platform::ReadStatus::Ok)
                                   return false;
                               bytes.assign(data.begin(), data.end());
                               return true;
                           }});
}

// The first snprintf only measures and the second writes. The extra byte in the size is the
// string's own terminator, so the last character is not cut; a format failure gives an empty
// string.
template <typename... Args> std::string formatted(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string out(size_t(std::max(n, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// withBody and withoutBody together count every record, and exactRecords is a part of withBody.
// inOrder and toEnd count files by the reader's mapExact and exact.
struct Totals {
    int entries = 0;
    int inOrder = 0;
    int toEnd = 0;
    int exactRecords = 0;
    int withBody = 0;
    int withoutBody = 0;
};

std::string summaryLine(const Totals& t) {
    return std::to_string(t.entries) + " .zoo files: " + std::to_string(t.inOrder) +
           " read exactly in the original's order (" + std::to_string(t.toEnd) +
           " to their end, with the saved game's state); " + std::to_string(t.exactRecords) + " of " +
           std::to_string(t.withBody) + " records decoded to exactly their size (and " + std::to_string(t.withoutBody) +
           " passing effects saved with no body)\n";
}

// Both callers ignore the result and look at the reader instead; when the bytes cannot be had, the
// reader is left as it was constructed.
bool decode(const ZooFileEntry& entry, ZooReader& reader) {
    std::vector<uint8_t> bytes;
    if (!entry.read || !entry.read(bytes))
        return false;
    return reader.read({bytes.data(), bytes.size()});
}

std::string errorText(const ZooReader& reader) {
    return reader.failure.empty() ? std::string("not a readable archive") : reader.failure;
}

std::string summary(const std::vector<ZooFileEntry>& entries) {
    Totals t;
    t.entries = int(entries.size());
    std::string lines;
    for (const ZooFileEntry& entry : entries) {
        ZooReader reader;
        decode(entry, reader);
        int exact = 0, bodiless = 0;
        std::map<std::string, int> undecoded;
        for (const ZooReader::Entity& e : reader.entities) {
            // An empty payload is tested first, so a record without a body is never counted as
            // decoded or undecoded.
            if (e.payload.empty())
                ++bodiless;
            else if (e.decoded)
                ++exact;
            else
                ++undecoded[e.className];
        }
        t.exactRecords += exact;
        t.withoutBody += bodiless;
        t.withBody += int(reader.entities.size()) - bodiless;
        t.inOrder += reader.mapExact ? 1 : 0;
        t.toEnd += reader.exact ? 1 : 0;
        // A file can get both lines: one for not reading to its end, and one for records left
        // undecoded within a map that did read.
        if (!reader.exact)
            lines += "  " + entry.name + ": " + errorText(reader) + "\n";
        // What is neither exact nor bodiless is undecoded: of 100 records with 90 exact and 4
        // bodiless, 6 are left and the line is written.
        if (reader.mapExact && size_t(exact + bodiless) < reader.entities.size()) {
            lines += "  " + entry.name + " (v" + std::to_string(reader.version) + "): undecoded";
            for (const auto& [className, count] : undecoded)
                lines += " " + className + " " + std::to_string(count);
            lines += "\n";
        }
    }
    return summaryLine(t) + lines;
}

// The positional fields of the archive's records that the description names: a habitat's gate is its first
// two words and its side the third; a tank's height and water are its two tank words, its salt flag the byte
// after them and its purity the last level; an animal's happiness, hunger, health and energy open its record
// and its move is the word after its flags; a guest's five needs open its record.
std::string describe(const ZooFileEntry& entry) {
    ZooReader reader;
    decode(entry, reader);
    std::string out = entry.name + " v" + std::to_string(reader.version);
    if (!reader.mapExact)
        out += " (" + errorText(reader) + ")";
    out += ":\n";
    std::map<std::string, int> undecoded, classes;
    for (const ZooReader::Entity& e : reader.entities) {
        ++classes[e.className];
        // Only the decoded flag is tested here, so unlike in summary a record without a body can
        // be listed, with 0 bytes. Records alike in class, type, item and size share one line.
        if (!e.decoded)
            ++undecoded[e.className + "/" + e.typeName + "/" + e.itemName + " (" + std::to_string(e.payload.size()) +
                        " bytes)"];
    }
    for (const auto& [key, count] : undecoded)
        out += "  " + std::to_string(count) + " x " + key + "\n";
    for (const ZooReader::Habitat& h : reader.habitats) {
        // A tank's line goes on with its water, so only a land habitat ends its line here.
        out += formatted("  habitat \"%s\" at %d,%d gate %d,%d side %d%s", h.name.c_str(), h.tileX, h.tileY, h.wordA,
                         h.wordB, h.wordC, h.isTank ? "" : "\n");
        if (h.isTank)
            out += formatted(" tank height %d water %d %s purity %d%s\n", h.tankWordA, h.tankWordB,
                             h.tankFlag ? "salt" : "fresh", h.tankLevelB, h.hasTankBlock ? " (show)" : "");
    }
    out += "  ";
    for (const auto& [className, count] : classes)
        out += " " + className + " " + std::to_string(count);
    out += "\n";
    if (reader.exact) {
        out += formatted("  cash %.2f, admission %.2f, rating %u, date %u-%02u-%02u\n", double(reader.cash),
                         double(reader.statusValue), unsigned(reader.booksWord), unsigned(uint16_t(reader.date[0])),
                         unsigned(uint16_t(reader.date[1])), unsigned(uint16_t(reader.date[3])));
        out += formatted("  view: zoom %d, rotation %d, scroll %d, %d, brush %d\n", reader.savedView[0],
                         reader.savedView[1], reader.savedView[2], reader.savedView[3], reader.savedView[4]);
    }
    // Positions are divided by 64 for display: a stored 160 prints as 2.5.
    for (const ZooReader::Entity& e : reader.entities)
        if (e.isAnimal)
            out += formatted("  animal %s \"%s\" %s at %.1f,%.1f happy %d hunger %d health %d energy %d move %d\n",
                             e.typeName.c_str(), e.name.c_str(), e.female ? "F" : "M", e.x / 64.0, e.y / 64.0,
                             e.animalHead[0], e.animalHead[1], e.animalHead[2], e.animalHead[3], e.animalWord);
    // A guest is listed only when its record decoded, while the animals above are listed either
    // way.
    for (const ZooReader::Entity& e : reader.entities)
        if (e.isGuest && e.decoded)
            out += formatted("  guest %s/%s id %u \"%s\" at %.2f,%.2f happy %d hunger %d thirst %d tired %d "
                             "bathroom %d\n",
                             e.typeName.c_str(), e.itemName.c_str(), e.id, e.name.c_str(), e.x / 64.0, e.y / 64.0,
                             e.guestHead[0], e.guestHead[1], e.guestHead[2], e.guestHead[3], e.guestHead[4]);
    return out;
}

} // namespace

// The order here decides which file a name part finds first: resources, then maps, then saved
// games.
std::vector<ZooFileEntry> zooFileEntries(ResourceManager* resources) {
    std::vector<ZooFileEntry> entries;
    // The resource pointer is captured as it is, so the manager must outlive the entries.
    if (resources)
        for (const std::string& name : resources->list("", ".zoo"))
            entries.push_back({name, [resources, name](std::vector<uint8_t>& bytes) {
                                   int size = 0;
                                   char* data = resources->getFile(name, &size);
                                   if (!data)
                                       return false;
                                   // A negative size is taken as 0, giving an empty but successful
                                   // read.
                                   bytes.assign(data, data + std::max(size, 0));
                                   // The buffer came from getFile and belongs to this caller, so
                                   // it is freed once copied.
                                   std::free(data);
                                   return true;
                               }});
    const std::string game = Paths::gameFolder();
    if (!game.empty())
        addFolder(entries, platform::resolveCaseInsensitive(game, "maps"), "maps");
    const std::string saves = Paths::savedGamesFolder();
    if (!saves.empty())
        addFolder(entries, fs::path(saves), "Saved Games");
    return entries;
}

std::string zooFilesReply(const std::vector<ZooFileEntry>& entries, const std::string& namePart) {
    if (namePart.empty())
        return summary(entries);
    // The match is case-sensitive and the first hit wins, even if later names fit too.
    for (const ZooFileEntry& entry : entries)
        if (entry.name.find(namePart) != std::string::npos)
            return describe(entry);
    // With no match the reply is the summary line with only the file count filled in; no file is
    // read.
    Totals none;
    none.entries = int(entries.size());
    return summaryLine(none);
}

} // namespace kx1
