// The save import check's own-format file: the imported zoo saved and loaded into the scratch world, damaged
// and incomplete copies of that file refused beside it, a write that cannot replace its destination, and the
// state the valid file gave back compared with the running world. Every damaged copy is written into the
// run's private folder, never over the saved file.

#include "checks/simulation/SaveImportCheckParts.h"
#include "objects/Fences.h"
#include "save/SaveGame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace kx1 {

namespace SaveGame {

namespace {

namespace fs = std::filesystem;

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It
// reads the latest error and therefore has to follow the load in question directly; a refusal for
// another reason answers false.
bool refusedAsMissing() {
    return lastError().rfind("Missing content:", 0) == 0;
}

// The saved bytes with the first character of a stored name made "!"; false when the name is not stored.
bool markMissing(std::vector<uint8_t>& bytes, const std::string& name) {
    // The search pattern is the name with its 32-bit length in front, lowest byte first: a name of
    // 8 letters starts with 08 00 00 00. With the length included, a name that is merely the tail
    // of a longer stored one does not match.
    std::vector<uint8_t> stored(4 + name.size());
    const uint32_t length = uint32_t(name.size());
    for (int i = 0; i < 4; ++i)
        stored[size_t(i)] = uint8_t(length >> (8 * i));
    std::memcpy(stored.data() + 4, name.data(), name.size());
    // Only the first occurrence is changed, and the length stays as it was, so everything after
    // the name keeps its place in the file.
    const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
    if (at == bytes.end())
        return false;
    *(at + 4) = '!';
    return true;
}

// Gathers up to one name of each sort that the world really uses, since markMissing can only alter
// a name present in the file. A sort the zoo lacks is left out and gets no report line.
std::vector<std::pair<std::string, std::string>> storedNames(const World& world) {
    std::vector<std::pair<std::string, std::string>> names;
    if (!world.animals.members.empty()) {
        const int type = world.animals.members.front().type;
        if (type >= 0 && size_t(type) < world.animals.types.size())
            names.emplace_back("animal", world.animals.types[size_t(type)].file);
    }
    if (!world.staff.members.empty())
        if (const Staff::Type* t = world.staff.typeOf(world.staff.members.front()))
            names.emplace_back("staff", t->path);
    if (!world.fences.pieces.empty()) {
        const int type = world.fences.pieces.begin()->second.type;
        if (world.fences.validType(type))
            names.emplace_back("fence", world.fences.types[size_t(type)].name);
    }
    // The first tile with a path decides; the loop ends there even when its index lies outside the
    // name list.
    for (int16_t index : world.map.pathGrid)
        if (index >= 0) {
            if (size_t(index) < world.map.pathNames.size())
                names.emplace_back("path", world.map.pathNames[size_t(index)]);
            break;
        }
    if (!world.objects.objects.empty())
        names.emplace_back("object", world.objects.objects.front().typeName);
    return names;
}

// A change to the running world that the own stream must refuse to load, saved and put back at once.
void missingInWorld(ImportCheckRun& run, CheckTally& tally, const std::string& kind, const std::string& path,
                    const std::function<void(World&)>& change) {
    World& running = run.running;
    bool saved = false;
    {
        // The guards hold the three containers for this block only, so the running world is itself
        // again before the load below is tried.
        ValueGuard<std::vector<Fences::Filter>> filters(running.fences.filters);
        ValueGuard<std::vector<Piles::Pile>> piles(running.piles.piles);
        ValueGuard<WalkwayMap> walkways(running.walkways);
        change(running);
        saved = save(path, running, *run.books, *run.screen, kCheckScenario);
    }
    // The save has to succeed with the unknown name in it, so that the refusal is the loader's. A
    // failed save makes the check fail instead of passing as a refusal.
    const bool loaded = saved && load(path, run.scratch.get(), run.books.get(), run.screen.get());
    tally.report("missing " + kind + " rejects a native load", saved && !loaded && refusedAsMissing());
}

// True only when the file was written and then refused, so a write error cannot pass for a
// rejection. The load aims at the run's shared scratch objects, which is why a valid load has to
// follow before their state is compared.
bool writeAndRefused(const std::string& path, const std::vector<uint8_t>& bytes, ImportCheckRun& run) {
    return writeFile(path, bytes) && !load(path, run.scratch.get(), run.books.get(), run.screen.get());
}

// The sizes are compared first because the loop indexes both lists. Amounts must be exactly equal,
// with no tolerance.
bool sameMonths(const std::vector<ZooSim::Month>& a, const std::vector<ZooSim::Month>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].month != b[i].month || a[i].year != b[i].year)
            return false;
        for (int c = 0; c < 12; ++c)
            if (a[i].amounts[c] != b[i].amounts[c])
                return false;
    }
    return true;
}

// Pairs branches, categories and programs by position, checking each size before indexing.
// Progress is compared exactly; the prepared value of 0.5 has an exact binary form, so storing it
// as a float loses nothing.
bool sameResearch(const std::vector<Research::Branch>& a, const std::vector<Research::Branch>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Research::Branch &x = a[i], &y = b[i];
        if (x.enabled != y.enabled || x.fundingLevel != y.fundingLevel || x.currentCategory != y.currentCategory ||
            x.currentProgram != y.currentProgram || x.categories.size() != y.categories.size())
            return false;
        for (size_t c = 0; c < x.categories.size(); ++c) {
            const auto &p = x.categories[c].programs, &q = y.categories[c].programs;
            if (p.size() != q.size())
                return false;
            for (size_t j = 0; j < p.size(); ++j)
                if (p[j].progress != q[j].progress || p[j].done != q[j].done)
                    return false;
        }
    }
    return true;
}

// The favourite animal is compared as a plain index, which only means the same species while both
// worlds list their species in the same order. checkReorderedCatalogue covers the other case by
// name.
bool sameGuest(const Guests::Guest& a, const Guests::Guest& b) {
    return a.arrived == b.arrived && a.favouriteAnimal == b.favouriteAnimal && a.leaving == b.leaving &&
           a.steadyPace == b.steadyPace && a.carrying == b.carrying && a.hungerCheck == b.hungerCheck &&
           a.recentTiles == b.recentTiles && a.visits == b.visits && a.thoughts == b.thoughts &&
           a.recentKinds == b.recentKinds;
}

// The caller has already paired the two by id. Position is not compared here, so a difference in
// it would not show.
bool sameAnimal(const Animals::Member& a, const Animals::Member& b) {
    return a.life == b.life && a.growth == b.growth && a.breedCounter == b.breedCounter && a.egg == b.egg &&
           a.hatchIn == b.hatchIn && a.sick == b.sick && a.rampaging == b.rampaging &&
           a.lifeCountdown == b.lifeCountdown;
}

// Covers looks, assigned exhibits and duty switches. As with animals, pairing by id is the
// caller's part.
bool sameMember(const Staff::Member& a, const Staff::Member& b) {
    return a.female == b.female && a.hair == b.hair && a.skin == b.skin && a.exhibits == b.exhibits &&
           a.dutyBins == b.dutyBins && a.dutyLitter == b.dutyLitter && a.dutyFences == b.dutyFences &&
           a.dutyFilters == b.dutyFilters && a.workCheck == b.workCheck;
}

// The favourite species of every guest, by name, survive a load into a world whose species list is ordered
// differently.
void checkReorderedCatalogue(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    // Rotating needs at least two species to change the order, and without guests there is no
    // favourite to follow.
    if (running.guests.guests.empty() || running.animals.types.size() < 2)
        return;
    World other(running.resources);
    other.mapDesignLoader = running.mapDesignLoader;
    other.loadBlank(32, 32);
    auto& types = other.animals.types;
    // The order has to change before the load. With A, B, C turned into B, C, A, a favourite saved
    // as index 0 must come back as index 2.
    if (!types.empty())
        std::rotate(types.begin(), types.begin() + 1, types.end());
    // Only the world is a separate one here: the run's books and screen are loaded over once more
    // from the same valid file.
    bool ok = load(run.nativePath, &other, run.books.get(), run.screen.get());
    for (const Guests::Guest& g : running.guests.guests) {
        if (!ok)
            break;
        const bool known = g.favouriteAnimal >= 0 && size_t(g.favouriteAnimal) < running.animals.types.size();
        const std::string expected = known ? running.animals.types[size_t(g.favouriteAnimal)].file : "";
        const Guests::Guest* again = other.guests.guest(g.id);
        if (!again) {
            ok = false;
        } else if (!known) {
            // A guest without a known favourite must come back without one, as a negative index,
            // and not with some species that happens to sit at the old number.
            ok = again->favouriteAnimal < 0;
        } else {
            ok = again->favouriteAnimal >= 0 && size_t(again->favouriteAnimal) < types.size() &&
                 types[size_t(again->favouriteAnimal)].file == expected;
        }
    }
    tally.report("guest favourite species survives a reordered animal catalogue", ok);
}

// Expects the valid file to have been loaded last, since it reads the scratch world, the books and
// the shared research tree as that load left them.
void checkNativeState(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    World& scratch = *run.scratch;
    const ZooSim& books = *run.books;
    tally.report("native save retains imported monthly and annual books",
                 sameMonths(books.months, run.importedMonths) && books.importedMonthLists == run.importedLists &&
                     books.importedMonthValues == run.importedTotals);
    // The reference is the tree as edited by checkResearch, so its switched-off categories and
    // half-point progress must have come through.
    tally.report("native research funding, categories and progress",
                 sameResearch(run.researchPrepared, Research::instance().branches));
    // Guests are found by id and get one line each, so a failure names the guest concerned.
    for (const Guests::Guest& g : running.guests.guests) {
        const Guests::Guest* again = scratch.guests.guest(g.id);
        tally.report("native guest state " + std::to_string(g.id), again && sameGuest(g, *again));
    }
    checkReorderedCatalogue(run, tally);
    for (const Animals::Member& a : running.animals.members) {
        const Animals::Member* again = scratch.animals.member(a.id);
        tally.report("native animal state " + std::to_string(a.id), again && sameAnimal(a, *again));
    }
    for (const Staff::Member& m : running.staff.members) {
        const Staff::Member* again = scratch.staff.member(m.id);
        tally.report("native staff state " + std::to_string(m.id), again && sameMember(m, *again));
    }
    std::set<int> ids;
    bool unique = true;
    for (const PlacedObjects::Object& o : running.objects.objects) {
        // insert() answers false in `second` for an id already seen, so two objects sharing id 5
        // fail at the second one. Ids must also be above 0, and each must exist in the scratch
        // world.
        unique = unique && o.id > 0 && ids.insert(o.id).second;
        unique = unique && std::any_of(scratch.objects.objects.begin(), scratch.objects.objects.end(),
                                       [&](const PlacedObjects::Object& s) { return s.id == o.id; });
    }
    tally.report("original object identities remain unique through native save", unique);
    tally.report("native save preserves the original compatibility archive",
                 scratch.reader.archive == running.reader.archive);
}

} // namespace

// Uses the books and the screen without testing them, so checkBooks must have run, and the scratch
// world of checkNativeSnapshot must exist. The order is: save and load, refuse the damaged copies,
// load the valid file again, compare.
bool checkNativeRoundTrip(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    const std::string path = run.folder.file("kx1-native-import-check.kx1save").string();
    const bool saved = save(path, running, *run.books, *run.screen, kCheckScenario);
    // The path is recorded only once the file exists, so a non-empty nativePath means that the
    // save succeeded.
    if (saved)
        run.nativePath = path;
    const bool loaded = saved && load(path, run.scratch.get(), run.books.get(), run.screen.get());
    if (!tally.report("full native v" + std::to_string(streamVersion) + " file round-trip", loaded))
        return false;

    std::vector<uint8_t> bytes;
    // These bytes stay untouched from here on; each kind of damage is made on a copy or a part of
    // them.
    readFile(path, bytes, false);
    const std::string invalid = path + ".invalid";
    for (const auto& [kind, name] : storedNames(running)) {
        if (name.empty())
            continue;
        // A fresh copy for each name means that one file lacks one item, so a refusal can be put
        // down to that item.
        std::vector<uint8_t> copy = bytes;
        const bool marked = markMissing(copy, name);
        // The order matters: the error text is read after the load that sets it. A name not found
        // in the bytes counts as a failure, because then nothing was tested.
        const bool refused = marked && writeAndRefused(invalid, copy, run) && refusedAsMissing();
        tally.report("missing " + kind + " rejects a native load", refused);
    }
    // Filters, food piles and walkways are not among the names storedNames gathers, and a zoo may
    // have none, so an entry with an unknown name is added to the world and saved.
    missingInWorld(run, tally, "filter", invalid, [](World& w) {
        Fences::Filter f;
        f.type = "scenery/other/!missingfilter.ai";
        w.fences.filters.push_back(f);
    });
    missingInWorld(run, tally, "food", invalid, [](World& w) {
        Piles::Pile pile;
        pile.kind = 0;
        pile.name = "!missingfood";
        w.piles.piles.push_back(pile);
    });
    missingInWorld(run, tally, "walkway", invalid, [](World& w) {
        w.walkways[{10, 10}] = PathTile{"!missingpath", {0, 0, 0, 0}};
    });

    // The month records' count follows the scenario path, the books' three doubles and one 32-bit value.
    const size_t pathLength = bytes.size() >= 12 ? size_t(bytes[8]) | size_t(bytes[9]) << 8 | size_t(bytes[10]) << 16 |
                                                       size_t(bytes[11]) << 24
                                                 : 0;
    // The path starts at byte 12, after its length in bytes 8 to 11. The check's scenario path has
    // 17 characters, so it ends at 29; 24 bytes of doubles and 4 more put the month count at bytes
    // 57 to 60.
    const size_t pathEnd = 12 + pathLength;
    // The length is first compared on its own, so that the sum with 32 is only relied on for a
    // length that fits the file.
    if (bytes.size() >= 12 && pathLength < bytes.size() && bytes.size() >= pathEnd + 32) {
        std::vector<uint8_t> copy = bytes;
        // Four bytes of 0xFF make the largest 32-bit count, 4294967295 when read as unsigned. The
        // loader must refuse it, as the file cannot hold that many months.
        std::fill(copy.begin() + std::ptrdiff_t(pathEnd + 28), copy.begin() + std::ptrdiff_t(pathEnd + 32), 0xFF);
        tally.report("invalid month allocation count is rejected", writeAndRefused(invalid, copy, run));
    }
    // The division rounds down, so a file of 1001 bytes is cut to its first 500.
    const std::vector<uint8_t> half(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    tally.report("truncated native state is rejected", writeAndRefused(invalid, half, run));

    // The destination is a directory with a file in it, which an ordinary file cannot replace. The
    // write must report failure and the inner file must still hold its four bytes.
    const std::string blocked = invalid + ".blocked", keep = blocked + "/keep";
    std::error_code ec;
    fs::create_directory(blocked, ec);
    const std::vector<uint8_t> keepBytes = {'k', 'e', 'e', 'p'};
    const bool kept = writeFile(keep, keepBytes);
    const bool over = writeFile(blocked, bytes);
    std::vector<uint8_t> back;
    const bool readBack = readFile(keep, back, false);
    tally.report("failed replacement preserves an existing destination",
                 kept && !over && readBack && back == keepBytes);
    // The inner file goes first because fs::remove does not delete a directory that still has
    // contents. The error-code form keeps a failed clean-up from throwing.
    fs::remove(keep, ec);
    fs::remove(blocked, ec);
    fs::remove(invalid, ec);

    // The refused files were loaded at the same scratch objects, so this load shows that they can
    // still take a good file, and it also supplies the state that checkNativeState compares.
    if (!tally.report("valid native state still loads after rejected files",
                      load(path, run.scratch.get(), run.books.get(), run.screen.get())))
        return false;
    checkNativeState(run, tally);
    return true;
}

} // namespace SaveGame

} // namespace kx1
