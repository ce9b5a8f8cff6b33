// The two dumps of the save diagnostics: what a saved zoo brings back into a scratch world, and the fields a
// base-game archive decodes to, so that the system's view of a zoo can be set beside the archive's.

#include "gamescreen/UiGameScreen.h"
#include "save/SaveDiagnose.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveOriginalTexts.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>

namespace kx1 {

namespace SaveGame {

namespace diagnostics {

namespace {

// Six decimals, so 12.5 prints as 12.500000 and two dumps can be compared as text. A number too
// long for the buffer is cut, not overrun.
std::string fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The bytes of each habitat record as the archive holds them. The reader keeps only where the habitat list ends,
// so each record's end is found by decoding a copy whose habitat count is cut to the records up to it.
std::vector<std::vector<uint8_t>> habitatRecords(const ZooReader& reader) {
    // One entry for each habitat from the start, so that callers can index it like
    // reader.habitats; a record whose end isn't found stays empty.
    std::vector<std::vector<uint8_t>> records(reader.habitats.size());
    const std::vector<uint8_t>& bytes = reader.archive;
    if (reader.headerEnd == 0 || reader.habitatsEnd == 0 || reader.habitatsEnd > bytes.size())
        return records;
    // The habitat count is the four bytes at headerEnd, and the first record starts right behind
    // it.
    uint64_t start = reader.headerEnd + 4;
    for (size_t i = 0; i < records.size(); ++i) {
        // A fresh copy of the whole archive is decoded for each habitat, so the cost grows with
        // the archive size times the habitat count.
        std::vector<uint8_t> cut = bytes;
        // With headerEnd at 100, a count of 1 whose list ends at 150 makes record 0 the bytes 104
        // to 149; a count of 2 ending at 210 then makes record 1 the bytes 150 to 209.
        const uint32_t count = uint32_t(i + 1);
        for (int b = 0; b < 4; ++b)
            cut[reader.headerEnd + uint64_t(b)] = uint8_t(count >> (8 * b));
        ZooReader probe;
        // The result is ignored on purpose: behind the shortened list the probe meets the
        // remaining habitats where it expects other data. Only habitatsEnd matters here.
        probe.readInOrder({cut.data(), cut.size()});
        const uint64_t end = probe.habitatsEnd;
        // Without a believable end the next record has no known start either, so the rest stay
        // empty.
        if (end <= start || end > bytes.size())
            break;
        records[i].assign(bytes.begin() + int64_t(start), bytes.begin() + int64_t(end));
        start = end;
    }
    return records;
}

// The show scripts of the block after the habitats: a count, then each script with its entries; only the first
// four entries of a script are printed. A block shorter than its counts ends the listing where it failed.
std::string scripts(const ZooReader& reader) {
    // Nothing is listed for versions below 97, or when the reader's bounds for the block are empty
    // or lie outside the archive.
    if (reader.version < 97 || reader.showsEnd <= reader.showsStart || reader.showsStart >= reader.archive.size())
        return {};
    ZooReader::Cursor in(reader.archive.data() + reader.showsStart, reader.archive.size() - reader.showsStart,
                         reader.version);
    const uint32_t count = in.u32();
    if (!in.ok)
        return {};
    std::string out = "scripts=" + std::to_string(count) + "\n";
    // The limit of 1000 keeps a nonsensical count from running on, and in.ok ends the loop once a
    // read has failed.
    for (uint32_t i = 0; i < count && i < 1000 && in.ok; ++i) {
        const int16_t id = in.i16();
        const int32_t nameId = in.i32(), species = in.i32();
        const uint32_t n = in.u32();
        if (!in.ok)
            break;
        out += "script " + std::to_string(id) + " nameId=" + std::to_string(nameId) +
               " species=" + std::to_string(species) + " n=" + std::to_string(n) + "\n";
        for (uint32_t j = 0; j < n && j < 1000; ++j) {
            // The cursor moves with each read, so these declarations follow the order of the
            // stored fields and can't be rearranged, even though the line printed below has
            // another order.
            const uint32_t a = in.u32(), b = in.u32(), c = in.u32();
            std::string s[4];
            for (std::string& text : s)
                text = in.string();
            const uint32_t d = in.u32(), e = in.u32();
            const uint8_t f = in.u8();
            // Not printed, but it must be passed over to reach the next entry. Apart from its four
            // strings, an entry takes 12 + 8 + 1 + 16 = 37 bytes.
            in.skip(16);
            // Versions above 102 carry 8 more bytes and two more strings in each entry; left
            // unread, they would be taken for the start of the next one.
            if (reader.version > 102) {
                in.skip(8);
                in.string();
                in.string();
            }
            // Checked before printing, so an entry that was only partly read never shows up. The
            // outer loop then stops on the same flag.
            if (!in.ok)
                break;
            if (j < 4)
                out += "  " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                       std::to_string(d) + "," + std::to_string(e) + "," + std::to_string(f) + " [" + s[0] + "," +
                       s[1] + "," + s[2] + "," + s[3] + "]\n";
        }
    }
    return out;
}

} // namespace

// Prints the view, thoughts, entities, habitats, scripts, class totals and finally cash and date.
// It works on an archive that is already decoded, so a file and a projection of the running world
// give dumps of the same form.
std::string readArchive(const ZooReader& reader, World& world) {
    std::string out =
        "view zoom=" + std::to_string(reader.savedView[0]) + " rotation=" + std::to_string(reader.savedView[1]) +
        " scroll=" + std::to_string(reader.savedView[2]) + "," + std::to_string(reader.savedView[3]) + "\n";
    out += "thoughts=" + std::to_string(reader.thoughts.size()) + "\n";
    for (size_t i = 0; i < reader.thoughts.size() && i < 8; ++i) {
        const ZooReader::Thought& t = reader.thoughts[i];
        // The thought's words are printed as raw numbers beside the rendered text, which is left
        // empty when the world has no resources.
        out += "thought text=" + std::to_string(t.words[0]) + " owner=" + std::to_string(t.words[1]) +
               " subject=" + std::to_string(t.words[2]) + " habitat=" + std::to_string(int32_t(t.words[3])) + "," +
               std::to_string(int32_t(t.words[4])) +
               " rendered=" + (world.resources ? thoughtText(reader, t, *world.resources) : std::string()) + "\n";
    }
    // Every entity is counted by class, but only the first of each class, type and item
    // combination gets a line of its own. Ten equal fence pieces thus make one line and a total of
    // 10.
    std::map<std::string, int> classes;
    std::map<std::string, bool> printed;
    for (const ZooReader::Entity& e : reader.entities) {
        ++classes[e.className];
        const std::string key = e.className + "/" + e.typeName + "/" + e.itemName;
        if (printed[key])
            continue;
        printed[key] = true;
        out += key + " side=" + std::to_string(unsigned(e.facing)) +
               " portal=" + std::to_string(unsigned(e.tankWallFlag ? 1 : 0)) +
               " life=" + std::to_string(uint32_t(e.fenceB)) + " strength=" + std::to_string(uint32_t(e.fenceA)) +
               " id=" + std::to_string(e.id) + " xyz=" + std::to_string(e.x) + "," + std::to_string(e.y) + "," +
               std::to_string(e.z) + " bytes=" + std::to_string(e.payload.size()) + "\n";
    }
    // Has as many entries as reader.habitats, so the index below is valid even where a record
    // couldn't be cut out.
    const std::vector<std::vector<uint8_t>> records = habitatRecords(reader);
    for (size_t n = 0; n < reader.habitats.size(); ++n) {
        const ZooReader::Habitat& h = reader.habitats[n];
        const std::vector<uint8_t>& raw = records[n];
        out += "habitat " + h.name + " height=" + std::to_string(h.tankWordA) +
               " water=" + std::to_string(h.tankWordB) + " salt=" + std::to_string(h.tankFlag ? 1 : 0) +
               " show=" + std::to_string(h.hasTankBlock ? 1 : 0) + " raw=";
        static const char digits[] = "0123456789abcdef";
        // At most 160 bytes, or 320 digits. The high half of a byte comes first, so 63 prints as
        // 3f.
        for (size_t i = 0; i < raw.size() && i < 160; ++i) {
            out += digits[raw[i] >> 4];
            out += digits[raw[i] & 15];
        }
        out += "\n";
    }
    out += scripts(reader);
    for (const auto& [name, count] : classes)
        out += name + "=" + std::to_string(count) + " ";
    // date[2] is left out of the printed date.
    out += "cash=" + fixed(reader.cash) + " date=" + std::to_string(reader.date[0]) + "-" +
           std::to_string(reader.date[1]) + "-" + std::to_string(reader.date[3]) + "\n";
    return out;
}

std::string readArchiveFile(World& world, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, false))
        return "Cannot read diagnostic input.";
    ZooReader reader;
    // Both conditions are needed: an archive that reads but isn't exact is refused as well, so a
    // dump never rests on a partial decode.
    if (!reader.read({bytes.data(), bytes.size()}) || !reader.exact)
        return "Cannot parse diagnostic input.";
    return readArchive(reader, world);
}

// Loads the save into a world, books and screen of its own and lists what arrived there. The
// running world only lends its resources and its map design loader.
std::string verifySaved(World& world, const std::string& path) {
    World scratch(world.resources);
    scratch.mapDesignLoader = world.mapDesignLoader;
    if (!scratch.loadBlank(32, 32))
        return "Cannot create diagnostic world.";
    ZooSim sim;
    sim.start(0, 0);
    UiGameScreen screen(world.resources, "", "");
    // Must stand before the load, which changes program-wide research and goals. Its destructor
    // puts them back on the failed return too.
    ProgramStateGuard kept;
    if (!load(path, &scratch, &sim, &screen))
        return "Native diagnostic load failed: " + lastError();

    std::string out = "Native " + std::to_string(scratch.map.width) + "x" + std::to_string(scratch.map.height) +
                      " animals=" + std::to_string(scratch.animals.members.size()) +
                      " staff=" + std::to_string(scratch.staff.members.size()) +
                      " objects=" + std::to_string(scratch.objects.objects.size()) +
                      " decks=" + std::to_string(scratch.pathTiles().size()) + "\n";
    for (const Animals::Member& a : scratch.animals.members) {
        // A type index outside the table leaves the name blank but keeps the line, so the listing
        // still agrees with the animal count above. Staff are handled the same way below.
        const bool known = a.type >= 0 && size_t(a.type) < scratch.animals.types.size();
        out += std::to_string(a.id) + " " + (known ? scratch.animals.types[size_t(a.type)].species : "") + " " +
               a.name + "\n";
    }
    for (const Staff::Member& m : scratch.staff.members) {
        const bool known = m.type >= 0 && size_t(m.type) < scratch.staff.types.size();
        out += "staff " + std::to_string(m.id) + " " + (known ? scratch.staff.types[size_t(m.type)].stem : "") + " " +
               m.name + "\n";
    }
    for (const PlacedObjects::Object& o : scratch.objects.objects)
        out += "object " + std::to_string(o.id) + " " + o.definitionPath() + "\n";
    for (const Fences::Filter& f : scratch.fences.filters)
        out += "filter " + f.type + " at " + std::to_string(f.x) + "," + std::to_string(f.y) + "\n";
    // Only food piles are listed; other kinds are passed over.
    for (const Piles::Pile& p : scratch.piles.piles)
        if (p.kind == Piles::Food)
            out += "food " + p.name + " units=" + fixed(p.amount) + "\n";
    // Pieces are totalled by type name, and the map keeps the names sorted, so the output doesn't
    // depend on the order of the pieces. A piece with an unknown type isn't counted.
    std::map<std::string, int> fences;
    for (const auto& [edge, piece] : scratch.fences.pieces)
        if (piece.type >= 0 && size_t(piece.type) < scratch.fences.types.size())
            ++fences[scratch.fences.types[size_t(piece.type)].name];
    for (const auto& [name, count] : fences)
        out += "fence " + name + " count=" + std::to_string(count) + "\n";
    std::map<std::string, int> paths;
    for (int y = 0; y < scratch.map.height; ++y)
        for (int x = 0; x < scratch.map.width; ++x)
            if (const int p = scratch.map.pathAt(x, y); p >= 0 && size_t(p) < scratch.map.pathNames.size())
                ++paths[scratch.map.pathNames[size_t(p)]];
    for (const auto& [name, count] : paths)
        out += "path " + name + " count=" + std::to_string(count) + "\n";
    out += scratch.shows.command({"shows"});
    return out;
}

} // namespace diagnostics

} // namespace SaveGame

} // namespace kx1
