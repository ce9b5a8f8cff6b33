// The save import check's own-format sections: the imported map body read into a blank scratch world of
// another size, one of its tanks demolished there, the archive's calendar and books imported into scratch
// books, and the archive's research records imported into the research tree and prepared for the round trip.

#include "checks/simulation/SaveImportCheckParts.h"
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveStream.h"

#include <algorithm>
#include <bit>

namespace kx1 {

namespace SaveGame {

namespace {

// Each call parses from the first byte with a Reader of its own, so one snapshot can be read
// twice: over the blank world first, and again after the tank probe has changed it.
bool readBody(const std::vector<uint8_t>& bytes, World& world) {
    Reader reader(bytes);
    return readMapBody(reader, world, streamVersion);
}

// Takes down one wall of the first tank that has tiles and checks the ground left behind. It
// changes the scratch world, so the caller reads the snapshot again afterwards. Without such a
// tank it reports nothing.
void probeTankDemolition(World& scratch, CheckTally& tally) {
    ValueGuard<bool> groundBack(ExtraFlags::tankgroundback, true);
    Fences& fences = scratch.fences;
    const Fences::Exhibit* tank = nullptr;
    for (const Fences::Exhibit& e : fences.exhibits)
        if (e.isTank && !e.tiles.empty()) {
            tank = &e;
            break;
        }
    if (!tank)
        return;
    // Tiles, id and ground height are copied first, because removing a wall may change or drop the
    // exhibit that the pointer refers to. Nothing reads the pointer after the removal.
    const std::set<std::pair<int, int>> tiles = tank->tiles;
    const int id = tank->id, ground = tank->groundHeight;
    tally.report("original tank has no invented pre-excavation ground", tank->savedTiles.empty());
    bool found = false;
    for (const auto& [edge, piece] : fences.pieces)
        if (piece.tank == id || piece.otherTank == id) {
            // The key is copied and the loop left right after the removal, since remove() may
            // erase the very entry that the references and the iterator stand on.
            const Fences::Edge wall = edge;
            fences.remove(wall, scratch.map, true);
            found = true;
            break;
        }
    // Starting from `found` makes a tank without any wall piece fail, instead of passing on tiles
    // that nothing touched.
    bool level = found;
    for (const auto& [x, y] : tiles) {
        const WorldMap::Tile* t = scratch.map.tile(x, y);
        // With a ground height of 3, a tile passes when its terrain is 0, its height is 3 and its
        // corners are all 3. A missing tile fails.
        level = level && t && t->terrain == 0 && t->height == ground &&
                std::all_of(t->corner.begin(), t->corner.end(), [&](int32_t c) { return c == ground; });
    }
    tally.report("demolishing imported tank uses level surrounding-ground fallback", level);
}

} // namespace

// The answer is false just when the blank world or the first read fails. Later mismatches become
// FAIL lines but still let the following sections run, as those need a loaded scratch world and
// not a perfect one.
bool checkNativeSnapshot(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    std::vector<uint8_t> snapshot;
    writeMapBody(snapshot, running);
    run.scratch = std::make_unique<World>(running.resources);
    World& scratch = *run.scratch;
    scratch.mapDesignLoader = running.mapDesignLoader;
    const bool blank = scratch.loadBlank(32, 32);
    if (!tally.report("native world snapshot loads over a different-size bootstrap",
                      blank && readBody(snapshot, scratch)))
        return false;
    tally.report("native snapshot keeps original dimensions",
                 scratch.map.width == running.map.width && scratch.map.height == running.map.height);
    tally.report("native snapshot keeps objects and boundary pieces",
                 scratch.objects.objects.size() == running.objects.objects.size() &&
                     scratch.fences.pieces.size() == running.fences.pieces.size());
    tally.report("native snapshot keeps inside/outside zoo boundaries",
                 scratch.fences.insideGrid == running.fences.insideGrid);
    // Exhibits are paired by id, so their order in the scratch world does not matter. A tank that
    // is missing there fails, and a zoo without tanks passes.
    bool levels = true;
    for (const Fences::Exhibit& e : running.fences.exhibits) {
        if (!e.isTank)
            continue;
        const Fences::Exhibit* s = scratch.fences.exhibit(e.id);
        levels = levels && s && s->floorHeight == e.floorHeight && s->wallHeight == e.wallHeight &&
                 s->fillLevel == e.fillLevel;
    }
    tally.report("native tank floor, wall and water levels survive", levels);
    probeTankDemolition(scratch, tally);
    tally.report("native world reloads after tank-demolition probe", readBody(snapshot, scratch));
    return true;
}

// Makes the game screen and the books that the research and round-trip sections use, so it has to
// run before them.
void checkBooks(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    const ZooReader& archive = running.reader;
    run.screen = std::make_unique<UiGameScreen>(running.resources, "", "");
    run.books = std::make_unique<ZooSim>();
    ZooSim& books = *run.books;
    books.start(12345.0, 73.0);
    importCalendar(running, books);
    // Copies are kept because later loads write into the same books object; checkNativeState
    // compares the loaded books with them.
    run.importedMonths = books.months;
    run.importedLists = books.importedMonthLists;
    run.importedTotals = books.importedMonthValues;

    // The archive counts months from 1 and gives the full year, while the books count months from
    // 0 and years from 2000: a saved date of 2003, month 5 must end the history at month 4, year
    // 3.
    const int savedMonth = archive.date[1], savedYear = archive.date[0];
    tally.report("original monthly history ends at its saved calendar month",
                 !archive.exact || (!books.months.empty() && books.months.back().month == savedMonth - 1 &&
                                    books.months.back().year == savedYear - 2000));
    // Row 30 is the highest one read below, hence 31 rows, and the month must lie in 1 to 12
    // because it becomes the column index 0 to 11.
    if (!archive.exact || archive.booksMonths.size() < 31 || books.months.empty() || savedMonth < 1 || savedMonth > 12)
        return;
    const ZooSim::Month& m = books.months.back();
    const size_t k = size_t(savedMonth - 1);
    // A cell holds the bit pattern of a float, so it is reinterpreted and not converted:
    // 0x3F800000 reads as 1.0.
    const auto row = [&](size_t r) { return double(std::bit_cast<float>(archive.booksMonths[r][k])); };
    tally.report("original finance income rows match the original panel",
                 m.amounts[0] == row(4) && m.amounts[1] == row(5) && m.amounts[3] == row(6) + row(7) &&
                     m.amounts[4] == row(30));
    // Expenses are positive in the archive and negative in the books: rows 11, 12 and 13 holding
    // 10, 20 and 5 must give -35.
    tally.report("original finance expenses use the original panel signs",
                 m.amounts[6] == -row(3) && m.amounts[7] == -row(2) && m.amounts[9] == -row(11) - row(12) - row(13) &&
                     m.amounts[10] == -row(19) && m.amounts[11] == -row(29));
}

// Works on the one shared research tree. A record's kind selects its target: 0 a branch's funding
// level, 1 a category's switch, 2 a program's progress.
void checkResearch(ImportCheckRun& run, CheckTally& tally) {
    World& running = run.running;
    Research& research = Research::instance();
    run.researchBefore = research.branches;
    importResearch(running, run.screen.get());
    for (const ZooReader::ResearchRecord& record : running.reader.research) {
        int matched = 0;
        bool ok = true;
        for (const Research::Branch& branch : research.branches) {
            if (record.kind == 0 && record.id == branch.id) {
                ++matched;
                // Three funding levels give a top of 2, so a record of 5 must arrive as 2 and one
                // of -1 as 0. The outer max keeps the top at 0 for an empty list, as std::clamp
                // needs ordered bounds.
                const int top = std::max(int(branch.fundingLevels.size()) - 1, 0);
                ok = ok && branch.fundingLevel == std::clamp(record.value, 0, top);
            }
            for (size_t i = 0; i < branch.categories.size(); ++i) {
                const Research::Category& category = branch.categories[i];
                if (record.kind == 1 && record.id == category.id) {
                    ++matched;
                    ok = ok && i < branch.enabled.size() && branch.enabled[i] == (record.value != 0);
                }
                for (const ResearchProgram& program : category.programs)
                    if (record.kind == 2 && record.id == program.id) {
                        ++matched;
                        const float value = std::bit_cast<float>(record.value);
                        ok = ok && program.progress == value && program.done == (value >= program.cost);
                    }
            }
        }
        // A record that matches nothing in the tree fails too, which also covers an unexpected
        // kind.
        tally.report("research record " + std::to_string(record.kind) + "/" + std::to_string(record.id),
                     matched > 0 && ok);
    }
    // Values of its own, so that the round trip shows the tree is saved rather than left as imported.
    for (Research::Branch& branch : research.branches) {
        if (!branch.enabled.empty())
            branch.enabled[0] = false;
        // Level 1 where a second level exists, otherwise 0.
        branch.fundingLevel = std::min(1, std::max(int(branch.fundingLevels.size()) - 1, 0));
        for (Research::Category& category : branch.categories)
            for (ResearchProgram& program : category.programs)
                if (!program.done && program.cost > 1.0f) {
                    // Half a point stays below any cost above 1, so the program remains
                    // unfinished. The break leaves just the program loop, so one program in each
                    // category may be changed.
                    program.progress = 0.5f;
                    break;
                }
    }
    run.researchPrepared = research.branches;
}

} // namespace SaveGame

} // namespace kx1
