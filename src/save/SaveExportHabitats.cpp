// The export's habitats: one record per exhibit with its name, gate, money, dates and tank water, the show
// bytes of every show tank, and the section of show programs that the show tanks' scripts become.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "save/SaveExport.h"
#include "save/SaveOriginalTexts.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace kx1 {

namespace SaveGame {

namespace {

using Writer = ZooReader::Writer;

// Highest value for program and habitat numbers. Both are written in 16 bits and tested before
// they are raised, so 65534 can still be handed out and 65535 cannot.
constexpr int kMaxNumber = 65534;

// Ties a show tank's habitat record to its program in the shows section: both write the same
// number and text id, so they must come from this one value.
struct Program {
    uint16_t number = 0;
    uint32_t textId = 0;
};

// The bits of v as a 32-bit float, for fields kept as integers: 1.0 gives 0x3F800000. NaN and
// infinity become 0.
int32_t floatWord(double v) {
    return std::bit_cast<int32_t>(std::isfinite(v) ? float(v) : 0.0f);
}

// The gate of an exhibit: its tile and direction; (-1, -1) and -1 without one.
void gateOf(const Fences& fences, const Fences::Exhibit& e, int32_t& x, int32_t& y, int32_t& direction) {
    x = y = direction = -1;
    // The first gate that fits, in the order of the pieces, ends the search; further gates of the
    // exhibit are not looked at.
    for (const auto& [edge, piece] : fences.pieces) {
        if (!piece.isGate)
            continue;
        const auto near = edge.nearTile(), far = edge.farTile();
        const bool nearInside = e.tiles.count(near) != 0, farInside = e.tiles.count(far) != 0;
        // A gate belongs to the exhibit's boundary when exactly one of its sides is inside. Both
        // inside or both outside means that it leads elsewhere.
        if (nearInside == farInside)
            continue;
        const FenceType* type = fences.validType(piece.type) ? &fences.types[size_t(piece.type)] : nullptr;
        // Tank walls are exported per inside tile, so the gate is given the same way, with the
        // directions that exportFences writes. On an edge of side 0 with the far tile inside, that
        // is the far tile and direction 6.
        if (e.isTank && type && type->tankWall) {
            const auto inside = nearInside ? near : far;
            x = inside.first;
            y = inside.second;
            direction = edge.side == 0 ? (nearInside ? 2 : 6) : (nearInside ? 4 : 0);
        } else {
            x = piece.tileX;
            y = piece.tileY;
            direction = piece.facing;
        }
        return;
    }
}

// Step 32: the show programs of the show tanks whose scripts the base game can hold, by exhibit id.
bool buildPrograms(Export& ex, std::map<int, Program>& programs, std::vector<uint8_t>& bytes, uint16_t& last) {
    World& world = ex.world;
    Shows& shows = world.shows;
    const uint32_t v = ex.model.version;
    for (const Fences::Exhibit& e : world.fences.exhibits) {
        if (e.tiles.empty() || !e.isShowTank)
            continue;
        const Shows::TankShow* show = shows.tank(e.id);
        if (!show || !ex.resources)
            continue;
        const int type = world.animals.typeIndex(show->species);
        // A tank that fails one of these tests is passed over without an error. It gets no entry
        // in the map, and showBytes then writes its block without a program.
        if (type < 0 || size_t(type) >= ex.nameIds.size() || ex.nameIds[size_t(type)] <= 0 ||
            !ex.available(world.animals.types[size_t(type)].file) || !originalTricks(*ex.resources, shows, *show))
            continue;
        // Tested before the increment below, so that the 16-bit number cannot wrap to 0.
        if (last >= kMaxNumber)
            return ex.fail("Too many original show programs.");
        // Unlike the tests above, an unknown trick ends the whole export.
        for (const std::string& key : show->script)
            if (!shows.findTrick(show->species, key))
                return ex.fail("A saved show trick has no installed definition.");
        const uint32_t textId = uint32_t(ex.nameIds[size_t(type)]);
        // Raised before use: the first program gets 1, and the counter ends as the last number
        // used, which exportHabitats writes behind the programs.
        const Program program{uint16_t(++last), textId};
        programs[e.id] = program;

        const std::vector<Shows::Trick> tricks = shows.scriptTricks(*show, nullptr);
        std::unique_ptr<IniReader> config(ex.resources->getIniReader(show->species));
        Writer w;
        w.u16(program.number);
        w.u32(0xFFFFFFFFu);
        w.u32(textId);
        // The count stands before the records, so each trick below must add exactly one record or
        // fail the export.
        w.u32(uint32_t(tricks.size()));
        for (const Shows::Trick& trick : tricks) {
            // The base archive's own record of the trick for this species, byte for byte, when it has one.
            const std::vector<uint8_t>* stored = nullptr;
            for (const ZooReader::Show& p : ex.model.shows) {
                if (uint32_t(p.wordB) != textId)
                    continue;
                // Both sides are cut to 16 bits because the record holds the id in 16 bits; a
                // stored kind of -1 thus equals an id of 65535.
                for (const ZooReader::ShowItem& item : p.items)
                    if (uint16_t(item.kind) == uint16_t(trick.id) && !item.raw.empty()) {
                        stored = &item.raw;
                        break;
                    }
                // The inner break leaves just the item loop; this one ends the search at the first
                // stored record.
                if (stored)
                    break;
            }
            std::vector<uint8_t> record;
            if (stored)
                record = *stored;
            else if (!builtTrickRecord(trick, config.get(), "m/tricks/" + trick.key, textId, v, record))
                return ex.fail("A show program has not been encoded.");
            w.run(record.data(), record.size());
        }
        // Appended in exhibit order, the order in which the numbers were given.
        bytes.insert(bytes.end(), w.bytes.begin(), w.bytes.end());
    }
    return true;
}

// Step 33: the show bytes of a habitat, with the decoded fields they stand for.
void showBytes(Export& ex, const Fences::Exhibit& e, const Program* program, uint16_t number, ZooReader::Habitat& h) {
    const Shows& shows = ex.world.shows;
    const Shows::TankShow* show = shows.tank(e.id);
    const uint32_t v = ex.model.version;
    const int settings[3] = {shows.continuousShowInterval, shows.frequentShowInterval, shows.infrequentShowInterval};
    uint32_t frequency = 0;
    // All bits set means that no next show is planned; it stays so without a show or with a
    // negative frequency.
    uint32_t next = 0xFFFFFFFFu;
    if (show && show->frequency < 0) {
        frequency = 0xFFFFFFFFu;
    } else if (show) {
        // The frequency picks one of the three intervals; a value above 2 takes the infrequent
        // one.
        const int interval = settings[std::clamp(show->frequency, 0, 2)];
        frequency = uint32_t(interval);
        // The clock counts as time already waited just in state 0; in other states the full
        // interval is still to come.
        const double since = show->state == 0 && std::isfinite(show->clock) ? double(show->clock) : 0.0;
        // With an interval of 300, a clock of 120.5 and a base clock of 1000, 179.5 rounds up to
        // 180 and the next show is at 1180.
        const double left = std::ceil(std::max(double(interval) - since, 0.0)) + ex.baseShowClock;
        // The upper bound stays one below all bits set, so that a planned time cannot be read as
        // none.
        next = uint32_t(std::clamp(left, 0.0, 4294967294.0));
    }
    const double admission = show ? show->admission : shows.defaultShowAdmission;
    const std::array<double, 3> amounts = show ? show->amounts : std::array<double, 3>{};
    const std::array<int, 3> counts = show ? show->counts : std::array<int, 3>{};
    const std::array<double, 3> scores = show ? show->scores : std::array<double, 3>{};
    const uint64_t opened = show && show->openedDay >= 0 ? dayTicks(show->openedDay) : 0;

    // The block is written field by field while the decoded fields of h get the same values; a
    // change to one needs the same change to the other. The order and the version tests are the
    // layout.
    Writer w;
    w.u32(frequency);
    w.u32(0);
    w.u32(program ? 1 : 0);
    if (program)
        w.u32(program->textId);
    if (v <= 98)
        w.u32(0);
    w.u32(program ? 1 : 0);
    // The habitat may be a copy of a base one, whose entries must not stay beside the new block.
    h.tankEntries.clear();
    if (program) {
        ZooReader::TankEntry entry;
        entry.key = int32_t(program->textId);
        entry.kind = int16_t(program->number);
        w.u32(program->textId);
        w.u16(program->number);
        // From version 99 the entry grows from 6 bytes to 44: a word, the admission, three
        // amounts, three counts and the opening time.
        if (v >= 99) {
            entry.value = float(admission);
            w.u16(0xFFFF);
            w.f32(entry.value);
            for (size_t i = 0; i < 3; ++i) {
                entry.groupA[i] = floatWord(amounts[i]);
                w.i32(entry.groupA[i]);
            }
            for (size_t i = 0; i < 3; ++i) {
                entry.groupB[i] = counts[i];
                w.i32(counts[i]);
            }
            w.u64(opened);
        }
        h.tankEntries.push_back(entry);
    }
    h.tankBase = int32_t(frequency);
    h.tankIds = program ? std::vector<int32_t>{int32_t(program->textId)} : std::vector<int32_t>{};
    if (v > 96) {
        w.u32(0);
        w.u32(next);
        w.u16(number);
        h.tankWord = int32_t(next);
        h.tankShort = int16_t(number);
    }
    // Set for every version, so that flags copied from a base habitat cannot disagree with the
    // block.
    h.hasTripleA = v > 104;
    h.hasTriples = v > 105;
    if (v > 104)
        for (size_t i = 0; i < 3; ++i) {
            h.tripleA[i] = floatWord(scores[i]);
            w.i32(h.tripleA[i]);
        }
    // Amounts and counts stand here even for a tank without a program, which has no entry above to
    // hold them.
    if (v > 105) {
        for (size_t i = 0; i < 3; ++i) {
            h.tripleB[i] = floatWord(amounts[i]);
            w.i32(h.tripleB[i]);
        }
        for (size_t i = 0; i < 3; ++i) {
            h.tripleC[i] = counts[i];
            w.i32(counts[i]);
        }
    }
    // A tail of 41 bytes, all zero but for the habitat's number; version 101 alone adds one more
    // byte.
    if (v > 96) {
        w.u16(0);
        w.u16(number);
        w.fill(12, 0);
        w.u16(0);
        w.fill(3, 0);
        w.fill(20, 0);
    }
    if (v == 101)
        w.u8(0);
    h.tankBlock = std::move(w.bytes);
}

} // namespace

// Builds a trick's record from its definition, for tricks that the base archive has no record of.
// Texts come from the species' configuration where it has them, else from the trick; config may be
// null.
bool builtTrickRecord(const Shows::Trick& trick, const IniReader* config, const std::string& section,
                      uint32_t speciesTextId, uint32_t version, std::vector<uint8_t>& out) {
    auto text = [&](const char* key, const std::string& fallback) {
        return config ? config->get(section, key, fallback) : fallback;
    };
    auto number = [&](const char* key) { return config ? config->getIntOr(section, key, 0) : 0; };
    Writer w;
    w.u8(trick.defaultAvailable ? 1 : 0);
    w.u8(trick.visible ? 1 : 0);
    w.u16(uint16_t(trick.id));
    w.u32(speciesTextId);
    w.u32(uint32_t(trick.type));
    w.string(text("name", trick.animation));
    w.string("");
    w.string(text("keeperpretrick", trick.keeperPreTrick));
    w.string(text("keeperposttrick", trick.keeperPostTrick));
    w.u32(uint32_t(trick.building));
    w.u32(uint32_t(trick.complexity));
    w.u8(0);
    w.u32(uint32_t(trick.satisfaction));
    w.u32(uint32_t(trick.satisfactionDelta));
    w.u32(uint32_t(trick.satisfaction));
    w.u32(uint32_t(trick.minimumDepth));
    if (version > 102) {
        w.u32(uint32_t(number("normalhelpid")));
        w.u32(uint32_t(number("grayedhelpid")));
        w.string(text("normalicon", trick.normalIcon));
        w.string(text("grayedicon", trick.normalIcon));
    }
    // On failure out is left untouched, and the caller fails the export.
    if (!w.ok)
        return false;
    out = std::move(w.bytes);
    return true;
}

bool exportHabitats(Export& ex) {
    World& world = ex.world;
    const Fences& fences = world.fences;
    const uint32_t v = ex.model.version;
    std::map<int, Program> programs;
    std::vector<uint8_t> programBytes;
    uint16_t lastProgram = 0;
    // Runs before the habitats because each show tank's block names its program by number.
    if (!buildPrograms(ex, programs, programBytes, lastProgram))
        return false;

    std::vector<ZooReader::Habitat> habitats;
    // Raised for every exhibit with tiles, show tank or not, and before use: the first habitat
    // gets 1001.
    int number = 1000;
    bool showTank = false;
    for (const Fences::Exhibit& e : fences.exhibits) {
        if (e.tiles.empty())
            continue;
        const auto [kx, ky] = *e.tiles.begin();
        ZooReader::Habitat h;
        // A base habitat with the same first tile is the starting point, so fields not set below
        // keep their values. An exhibit whose first tile differs starts blank.
        for (const ZooReader::Habitat& was : ex.baseHabitats)
            if (was.tileX == kx && was.tileY == ky) {
                h = was;
                break;
            }
        h.tileX = kx;
        h.tileY = ky;
        h.name = e.name;
        h.isTank = e.isTank;
        h.hasTankBlock = e.isShowTank;
        gateOf(fences, e, h.wordA, h.wordB, h.wordC);
        const double money[6] = {e.monthIncome,  e.lastMonthIncome,  e.totalIncome,
                                 e.monthExpense, e.lastMonthExpense, e.totalExpense};
        for (size_t i = 0; i < 6; ++i)
            h.values[i] = floatWord(money[i]);
        const Shows::TankShow* show = e.isShowTank ? world.shows.tank(e.id) : nullptr;
        // The show's opening day goes first, then the exhibit's own opening time; with neither,
        // the base habitat's value stays.
        if (show && show->openedDay >= 0)
            h.pairA = dayTicks(show->openedDay);
        else if (std::isfinite(e.openedAt))
            h.pairA = ex.agoTicks(world.guests.time - e.openedAt);
        const double age = std::isfinite(e.viewingDays) ? std::max(e.viewingDays, 0.0) : 0.0;
        // A value of 6 gives half a day of ticks. The cap keeps the rounding within 64 signed
        // bits.
        h.pairB = uint64_t(std::llround(std::min(age / 12.0 * double(kTicksPerDay), 9.0e18)));
        if (e.isTank) {
            const int n = e.wallHeight;
            h.tankWordA = n;
            // The fill as whole steps of the wall's height less one: height 3 filled to 0.5 gives
            // 1. Walls lower than 2 give 0.
            h.tankWordB = n >= 2 && std::isfinite(e.fillLevel) ? int32_t(std::lround(e.fillLevel * float(n - 1))) : 0;
            h.tankFlag = e.salt;
            h.tankSwitch = e.filled;
            h.tankLevelB = std::isfinite(e.purity) ? int32_t(std::lround(e.purity)) : 0;
        }
        if (number >= kMaxNumber)
            return ex.fail("Too many original shows.");
        ++number;
        // Drops a block copied from the base, which must not outlive a tank's change to a plain
        // exhibit.
        h.tankBlock.clear();
        if (e.isShowTank) {
            showTank = true;
            auto program = programs.find(e.id);
            showBytes(ex, e, program == programs.end() ? nullptr : &program->second, uint16_t(number), h);
        }
        habitats.push_back(std::move(h));
    }
    ex.model.habitats = std::move(habitats);

    // Step 34: the programs replace the archive's own section.
    if (showTank && v > 96) {
        Writer w;
        // The layout is the count, the programs, the last program number and the last habitat
        // number. The count is right because each program has its own exhibit id in the map.
        w.u32(uint32_t(programs.size()));
        w.run(programBytes.data(), programBytes.size());
        w.u16(lastProgram);
        w.u16(uint16_t(number));
        ex.model.showsReplacement = std::move(w.bytes);
    }
    return true;
}

} // namespace SaveGame

} // namespace kx1
