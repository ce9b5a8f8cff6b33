// The save import check's combined .zoo: the imported zoo saved with an engine-only deck as a base-game archive
// followed by the own stream, the base-game part read back and the running zoo exported again in every camera
// setting, with its shows, bounded guest lists, thought references and identity-less objects; then the books
// the export writes, the combined file loaded whole, four damaged copies refused and repeated saves that keep
// their size. Every change to the running world is put back by a guard.

#include "checks/simulation/SaveImportCheckParts.h"
#include "objects/Fences.h"
#include "save/SaveGame.h"
#include "save/SaveOriginalTexts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace kx1 {

namespace SaveGame {

// The archive is written to memory and read straight back, without a file. The answer is true only
// if writing, reading and the exact parse all succeed; callers test it before they use the
// reader's contents.
bool exportAndRead(World& world, ZooSim& books, UiGameScreen* screen, ZooReader& reader) {
    std::vector<uint8_t> bytes;
    std::string error;
    return writeOriginal(world, books, screen, bytes, error) && reader.read({bytes.data(), bytes.size()}) &&
           reader.exact;
}

namespace {

// The deck's path type: "path" when the game has it, else the first path type the map lays.
std::string deckName(const WorldMap& map) {
    for (const std::string& name : map.pathNames)
        if (name == "path")
            return name;
    for (const std::string& name : map.pathNames)
        if (!name.empty())
            return name;
    return "path";
}

// The books keep 32-bit floats, whose steps are 1/64, about 0.016, for amounts between 131072 and
// 262144, so a sum may miss by that much. A NaN on either side makes the comparison false.
bool nearlyEqual(float a, float b) {
    return std::abs(a - b) < 0.02f;
}

// Book cells are integers that hold the bits of a float: 1.0 is stored as 1065353216. A plain
// conversion would give that huge number.
float valueOf(int32_t bits) {
    return std::bit_cast<float>(bits);
}

// A row or month that is not there gives NaN, which nearlyEqual refuses. A table that came back
// too short thus fails its line instead of being read past the end.
float monthValue(const ZooReader& r, size_t row, size_t month) {
    return row < r.booksMonths.size() && month < 12 ? valueOf(r.booksMonths[row][month]) : NAN;
}

// Unlike the month table, the slot is tested against the row's own length, since the annual rows
// are sized by the file.
float ringValue(const ZooReader& r, size_t row, size_t slot) {
    return row < r.booksTable.size() && slot < r.booksTable[row].size() ? valueOf(r.booksTable[row][slot]) : NAN;
}

float lifetimeValue(const ZooReader& r, size_t row) {
    return row < r.booksTotals.size() ? valueOf(r.booksTotals[row]) : NAN;
}

// The running zoo's own view is set to twelve positions, three zooms by four turns, and each is
// exported and read back. The camera numbers are arbitrary but the same each time, so only turn
// and zoom vary.
void checkCameraExport(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    WorldRenderer& view = running.renderer;
    struct Kept {
        int camX, camY, halfWidth, halfHeight;
        float zoom;
    };
    const int rotation = view.rotation;
    const Kept kept{view.camX, view.camY, view.halfWidth, view.halfHeight, view.zoom};
    // rotate takes a step and not a target, hence the difference. The turn comes first and the
    // kept fields last, so the camera ends on its old values whatever the turn did to it.
    ScopeGuard restore([&] {
        view.rotate(rotation - view.rotation);
        view.camX = kept.camX;
        view.camY = kept.camY;
        view.halfWidth = kept.halfWidth;
        view.halfHeight = kept.halfHeight;
        view.zoom = kept.zoom;
    });
    for (float zoom : {0.5f, 1.0f, 2.0f})
        for (int turn = 0; turn < 4; ++turn) {
            view.rotate(turn - view.rotation);
            view.zoom = zoom;
            view.camX = -1273;
            view.camY = -837;
            view.halfWidth = 640;
            view.halfHeight = 360;
            ZooReader reader;
            const bool exported = exportAndRead(running, *run.books, run.screen.get(), reader);
            // A renderer with no history must reach the same turn, zoom and camera from the four
            // saved values alone. It gets the same half sizes, so the window does not differ
            // between the two sides.
            WorldRenderer fresh;
            fresh.halfWidth = 640;
            fresh.halfHeight = 360;
            bool set = exported && fresh.setView(running.map, reader.savedView[1], reader.savedView[2],
                                                 reader.savedView[3], reader.savedView[0]);
            if (set)
                fresh.refreshExtents();
            char message[96];
            std::snprintf(message, sizeof message, "current camera export/import turn %d zoom %f", turn, double(zoom));
            // Turn and zoom must match exactly, as 0.5, 1 and 2 have exact float values. The
            // camera may be off by one in each direction, for rounding on the way through the
            // saved position.
            tally.report(message, set && fresh.rotation == turn && fresh.zoom == zoom &&
                                      std::abs(fresh.camX - -1273) <= 1 && std::abs(fresh.camY - -837) <= 1);
        }
}

// The base-game part keeps a program for a show whose tricks the base game knows, with its steps in the
// script's order, and none for a custom script.
bool showScriptsRetained(World& running, const ZooReader& r1) {
    bool ok = true;
    for (const auto& [tank, show] : running.shows.tanks) {
        const Fences::Exhibit* exhibit = running.fences.exhibit(tank);
        const ZooReader::Habitat* habitat = nullptr;
        // The archive knows a habitat by one tile and the running zoo knows a tank by its exhibit,
        // so the two are paired when that tile lies inside the exhibit.
        for (const ZooReader::Habitat& h : r1.habitats)
            if (exhibit && exhibit->tiles.count({h.tileX, h.tileY}))
                habitat = &h;
        int speciesId = 0;
        for (const Animals::Type& t : running.animals.types)
            if (t.file == show.species && running.resources)
                speciesId = typeNameId(*running.resources, t);
        // The habitat's program references name the species and the program's number.
        const ZooReader::Show* program = nullptr;
        // A reference leads to its show through the lower 16 bits of kind on both sides. The
        // species must match too, since a habitat can hold several references.
        if (habitat)
            for (const ZooReader::TankEntry& reference : habitat->tankEntries)
                if (reference.key == speciesId)
                    for (const ZooReader::Show& s : r1.shows)
                        if (uint16_t(s.kind) == uint16_t(reference.kind))
                            program = &s;
        const bool supported = running.resources && originalTricks(*running.resources, running.shows, show);
        const std::vector<Shows::Trick> tricks = running.shows.scriptTricks(show, nullptr);
        // Both directions count: a supported script needs a program with as many steps as it has
        // tricks, and an unsupported one must have none. The tank block is required in either
        // case.
        ok = ok && habitat && habitat->hasTankBlock &&
             ((supported && program && program->items.size() == tricks.size()) || (!supported && !program));
        // Each step: the trick's id, and its record's second byte the trick's visible flag.
        if (program)
            for (size_t i = 0; i < tricks.size() && i < program->items.size(); ++i) {
                // The loop stops at the shorter of the two lists, because a difference in length
                // has only cleared ok and not ended the check.
                const ZooReader::ShowItem& step = program->items[i];
                ok = ok && int(uint16_t(step.kind)) == tricks[i].id && step.raw.size() >= 2 &&
                     step.raw[1] == (tricks[i].visible ? 1 : 0);
            }
    }
    return ok;
}

// The show lines compare what a zoo without a show tank does not have.
const char kNoShowTank[] = ": this original zoo has no show tank\n";

void checkReexport(ImportCheckRun& run, CheckTally& tally, const ZooReader& r1) {
    World& running = run.running;
    checkCameraExport(run, tally);
    const bool shows = !running.shows.tanks.empty();
    if (shows)
        tally.report("original stream retains supported show scripts and omits custom programs",
                     showScriptsRetained(running, r1));
    else
        tally.note(std::string("SKIP original stream retains supported show scripts and omits custom programs") +
                   kNoShowTank);

    if (shows) {
        ZooReader r2;
        bool again = false;
        {
            // The first export stands in as the loaded archive while the zoo is exported again, so
            // programs carried over from it would add to the new ones and raise the count. The
            // guard puts the old reader back at the end of the block.
            ValueGuard<ZooReader> reader(running.reader, r1);
            again = exportAndRead(running, *run.books, run.screen.get(), r2);
        }
        tally.report("an original reimport does not accumulate unused show programs",
                     again && r2.shows.size() == r1.shows.size());
    } else {
        tally.note(std::string("SKIP an original reimport does not accumulate unused show programs") + kNoShowTank);
    }

    // Only real identities are collected. Zero is kept out because the thought check below treats
    // it as no reference.
    std::set<uint32_t> ids;
    for (const ZooReader::Entity& e : r1.entities)
        if (e.id != 0)
            ids.insert(e.id);
    bool bounded = true;
    for (const ZooReader::Entity& e : r1.entities) {
        if (!e.isGuest)
            continue;
        // The limits are the same five species and ten visits that checkGuests expects after the
        // import. Each species must also belong to a known animal type, so an id that names
        // something else fails.
        bounded = bounded && e.guestList.size() <= 5 && e.guestPairs.size() <= 10;
        for (int32_t seen : e.guestList)
            bounded =
                bounded &&
                std::any_of(running.animals.types.begin(), running.animals.types.end(), [&](const Animals::Type& t) {
                    const int id = running.resources ? typeNameId(*running.resources, t) : 0;
                    return id > 0 && id == seen;
                });
    }
    tally.report("original recent species and visits use their correct bounded lists", bounded);

    bool references = true;
    for (const ZooReader::Thought& t : r1.thoughts) {
        const uint32_t owner = t.words[1], subject = t.words[2];
        // The tile is stored in unsigned words, so a saved -1 arrives as 4294967295 and turns
        // negative again through the cast. A negative x or y means the thought names no habitat,
        // and nothing is looked up.
        const int32_t hx = int32_t(t.words[3]), hy = int32_t(t.words[4]);
        references = references && (owner == 0 || ids.count(owner)) && (subject == 0 || ids.count(subject));
        if (hx >= 0 && hy >= 0)
            references =
                references && std::any_of(r1.habitats.begin(), r1.habitats.end(),
                                          [&](const ZooReader::Habitat& h) { return h.tileX == hx && h.tileY == hy; });
    }
    tally.report("original thought references point to current actors and habitats", references);

    if (running.objects.objects.empty())
        return;
    ZooReader r3;
    bool exported = false;
    {
        // Both lists are changed for this one export, and the guards restore them when the block
        // ends, before the result is judged.
        ValueGuard<std::vector<ZooReader::Entity>> entities(running.reader.entities);
        ValueGuard<std::vector<PlacedObjects::Object>> objects(running.objects.objects);
        // Copying an object that is already there gives the probe a real type and class. Only its
        // identity, name and place are changed, so the name can find it again in the export.
        PlacedObjects::Object probe = running.objects.objects.front();
        probe.id = 0;
        probe.displayName = "Zero identity save probe";
        probe.x = 8.5f;
        probe.y = 12.5f;
        ZooReader::Entity cache;
        cache.className = probe.entityClass;
        cache.typeName = "!cache";
        cache.itemName = "!cache";
        // The cache entity shares the probe's class and is put first, so a search by class alone
        // would meet it before any real unit.
        running.reader.entities.insert(running.reader.entities.begin(), cache);
        running.objects.objects.push_back(probe);
        exported = exportAndRead(running, *run.books, run.screen.get(), r3);
    }
    const ZooReader::Entity* found = nullptr;
    for (const ZooReader::Entity& e : r3.entities)
        if (e.name == "Zero identity save probe")
            found = &e;
    // The probe at tile 8.5, 12.5 must come back at 544, 800, which is 64 units to a tile. It must
    // also have gained an id of its own in place of zero.
    tally.report("zero-id map objects export as current units instead of empty cache bodies",
                 exported && found && found->decoded && found->id != 0 && found->x == 544 && found->y == 800);
}

void checkExportedBooks(ImportCheckRun& run, CheckTally& tally, const ZooReader& r1) {
    World& running = run.running;
    // Row 30 exists only in a table of more than 30 rows. Shorter books are tested with income
    // kind 1 in row 5, longer ones with kind 4 in row 30; the expense is looked for in row 3
    // either way.
    const bool early = r1.booksMonths.size() <= 30;
    const int income = early ? 1 : 4;
    const size_t row = early ? 5 : 30;
    // Everything is booked on a copy, so run.books stays the base that r1 was written from and the
    // differences are exactly the amounts added here.
    ZooSim copy = *run.books;
    copy.earn(income, 37.0);
    copy.spend(6, 29.0);
    ZooReader r4;
    const bool first = exportAndRead(running, copy, run.screen.get(), r4);
    const size_t m = run.books->months.empty() ? 0 : size_t(std::clamp(run.books->months.back().month, 0, 11));
    const size_t g = size_t(std::clamp(r1.booksHeaderB, 0, 19));
    // Each amount must reach the month, the year's slot and the lifetime total. Lifetime row 14
    // moves by the balance, 37 - 29 = 8.
    tally.report("original monthly, annual and lifetime books include current transactions",
                 first && nearlyEqual(monthValue(r4, row, m), monthValue(r1, row, m) + 37) &&
                     nearlyEqual(monthValue(r4, 3, m), monthValue(r1, 3, m) + 29) &&
                     nearlyEqual(ringValue(r4, row, g), ringValue(r1, row, g) + 37) &&
                     nearlyEqual(ringValue(r4, 3, g), ringValue(r1, 3, g) + 29) &&
                     nearlyEqual(lifetimeValue(r4, row), lifetimeValue(r1, row) + 37) &&
                     nearlyEqual(lifetimeValue(r4, 3), lifetimeValue(r1, 3) + 29) &&
                     nearlyEqual(lifetimeValue(r4, 14), lifetimeValue(r1, 14) + 8));

    // The copy is first brought to month 0, with at most 24 tries so that the loop ends in any
    // case. Thirteen more months then take it past a whole year, so both the month and the annual
    // slot have to move.
    for (int i = 0; i < 24 && !copy.months.empty() && copy.months.back().month != 0; ++i)
        copy.newMonth();
    for (int i = 0; i < 13; ++i)
        copy.newMonth();
    // Booked only after the calendar has moved on, so the new month's cell must hold 19 alone. A
    // sum left there from the year before would show.
    copy.earn(income, 19.0);
    ZooReader r5;
    const bool second = exportAndRead(running, copy, run.screen.get(), r5);
    const int n = copy.months.empty() ? 0 : copy.months.back().month;
    const int y = copy.months.empty() ? 0 : copy.months.back().year;
    const int y0 = run.books->months.empty() ? 0 : run.books->months.back().year;
    // The first header counts months from 1, the second is a slot in a ring of 20 years. From slot
    // 19, one year later gives 20 % 20 = 0; adding 20 before the second remainder keeps a negative
    // difference in range.
    tally.report("original finance calendar and annual ring advance with the native date",
                 second && r5.booksHeaderA == n + 1 && r5.booksHeaderB == ((y - y0 + int(g)) % 20 + 20) % 20 &&
                     std::abs(monthValue(r5, row, size_t(std::clamp(n, 0, 11))) - 19.0f) < 0.02f);
}

void checkCombinedReload(ImportCheckRun& run, CheckTally& tally, const std::vector<uint8_t>& combined, bool haveBytes) {
    World& running = run.running;
    World& scratch = *run.scratch;
    const std::string& path = run.combinedPath;
    const bool loaded = load(path, &scratch, run.books.get(), run.screen.get());
    tally.report("combined save restores full native world",
                 loaded && scratch.animals.members.size() == running.animals.members.size() &&
                     scratch.guests.guests.size() == running.guests.guests.size());
    // checkCombined laid this deck only while it saved, and the running zoo has lost it again.
    // Height 7 at tile 10, 10 therefore has to come from the file.
    const PathTile* deck = walkwayAt(scratch.walkways, 10, 10);
    tally.report("engine-only elevated deck survives in the same .zoo", loaded && deck && deck->corner[0] == 7);
    if (!running.shows.tanks.empty())
        tally.report("combined save retains native show schedules",
                     loaded && running.shows.write(false) == scratch.shows.write(false));
    else
        tally.note(std::string("SKIP combined save retains native show schedules") + kNoShowTank);
    tally.report("compatibility archive excludes the engine extension",
                 loaded && scratch.reader.archive == running.reader.archive);

    // Each damage is done to a fresh copy, and true means splitCombined refused it. With footer
    // set, hasEngineFooter must still recognise the copy, so it is not mistaken for a plain
    // base-game file. The least size of 40 keeps the offsets used below inside the data.
    const auto refused = [&](const std::function<void(std::vector<uint8_t>&)>& damage, bool footer) {
        if (!haveBytes || combined.size() < 40)
            return false;
        std::vector<uint8_t> copy = combined;
        damage(copy);
        const bool signed_ = !footer || hasEngineFooter(copy);
        return signed_ && !splitCombined(copy);
    };
    tally.report("damage to compatible stream is detected",
                 refused([](std::vector<uint8_t>& b) { b[12] ^= 1; }, false));
    // The footer takes the last 36 bytes, so this is the final byte of the own stream: in a file
    // of 1000 bytes, byte 963, with the footer at 964 to 999.
    tally.report("damage to native stream is detected",
                 refused([](std::vector<uint8_t>& b) { b[b.size() - 37] ^= 1; }, false));
    tally.report("truncated footer cannot silently discard engine features",
                 refused([](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }, true));
    // Here the whole footer is gone, so the file has to be recognised by something other than its
    // end.
    tally.report("missing footer cannot silently discard engine features",
                 refused([](std::vector<uint8_t>& b) { b.resize(b.size() - 36); }, true));

    const std::string second = path + ".zoo", third = path + ".third.zoo";
    std::vector<uint8_t> secondBytes, thirdBytes;
    bool thirdRead = false;
    // The chain saves the reloaded zoo, loads that file and saves once more; any failure ends it.
    // The size of the first file is only printed, and the second and third must be equal.
    if (loaded && save(second, scratch, *run.books, *run.screen, kCheckScenario) &&
        readFile(second, secondBytes, false) && load(second, &scratch, run.books.get(), run.screen.get()) &&
        save(third, scratch, *run.books, *run.screen, kCheckScenario))
        thirdRead = readFile(third, thirdBytes, false);
    // thirdRead is needed because after an early failure both sizes could be 0 and would look
    // equal.
    tally.report("repeated combined saves do not recursively grow (" + std::to_string(haveBytes ? combined.size() : 0) +
                     "," + std::to_string(secondBytes.size()) + "," + std::to_string(thirdBytes.size()) + ")",
                 thirdRead && thirdBytes.size() == secondBytes.size() &&
                     scratch.reader.archive == running.reader.archive);
    std::error_code ec;
    std::filesystem::remove(second, ec);
    std::filesystem::remove(third, ec);
}

} // namespace

void checkCombined(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    const std::string path = run.nativePath + ".zoo";
    bool saved = false;
    {
        // The deck exists only while the file is written. The guard then restores the walkways, so
        // the exports below start from the zoo without it.
        ValueGuard<WalkwayMap> walkways(running.walkways);
        setPathTile(running.walkways, 10, 10, PathTile{deckName(running.map), {7, 7, 7, 7}});
        saved = save(path, running, *run.books, *run.screen, kCheckScenario);
    }
    // The path is recorded only for a finished save, and checkOriginalImport later removes the
    // file by it.
    if (saved)
        run.combinedPath = path;
    if (!tally.report("combined .zoo saves successfully", saved))
        return;
    std::vector<uint8_t> combined;
    const bool read = readFile(path, combined, false);
    tally.report("combined save begins with original XKDW",
                 read && combined.size() > 8 && std::equal(combined.begin(), combined.begin() + 4, "XKDW"));
    // The file starts with the base game's mark, so the mark alone must not decide the loader:
    // isOriginalZoo has to say no, and the scenario has to be readable from the own part.
    tally.report("combined save selects the native engine loader",
                 !isOriginalZoo(path) && readScenarioOf(path) == kCheckScenario);
    // The reader gets the whole file, own stream included, and must still parse the base-game part
    // exactly. The result is the baseline that the exports below are compared with.
    ZooReader r1;
    tally.report("compatible stream parses completely",
                 read && r1.read({combined.data(), combined.size()}) && r1.exact);

    checkReexport(run, tally, r1);
    checkExportedBooks(run, tally, r1);
    checkCombinedReload(run, tally, combined, read);
}

} // namespace SaveGame

} // namespace kx1
