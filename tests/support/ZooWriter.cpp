/*
 * Turns a description of a zoo into the bytes of a saved game, in the layout of the version asked
 * for. zooFile writes the header, habitats, tiles and entities, then the books, date, research and
 * clock, and hands the larger parts to helpers that append to one Out. Fields carry no names or
 * tags, so a reader finds them by position alone: the order of the calls and each version test are
 * the format. Values that a test can choose come from the specs; the rest is written as zeros or
 * short fixed strings that keep the later fields in place.
 */
#include "ZooWriter.h"

#include <cstring>

namespace kx1::testkit {

namespace {

// Everything is appended at the end, and wider numbers are built from u8 with the low byte first,
// so the result does not depend on the host's byte order: u32(0x12345678) gives 78 56 34 12.
class Out {
public:
    std::string bytes;
    void u8(uint32_t v) { bytes.push_back(static_cast<char>(v & 0xff)); }
    // Only the low 16 bits are kept, because u8 masks each part; u32 relies on this when it passes
    // its whole value first.
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void f32(float f) {
        uint32_t bits;
        // memcpy takes over the float's bit pattern, where a pointer cast would break the aliasing
        // rules.
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void zeros(size_t n) { bytes.append(n, '\0'); }
    // A four-byte length and then the characters, with no terminator: "ab" takes 6 bytes and an
    // empty string 4.
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    // Writes no length, unlike str and ints; callers put a count in front themselves.
    void raw(const std::vector<uint8_t>& b) { bytes.append(b.begin(), b.end()); }
    void ints(const std::vector<int32_t>& list) {
        u32(static_cast<uint32_t>(list.size()));
        for (int32_t v : list)
            i32(v);
    }
    void pairs(const std::vector<std::pair<int32_t, int32_t>>& list) {
        // The count is of pairs, not of numbers: two pairs take 4 + 16 bytes.
        u32(static_cast<uint32_t>(list.size()));
        for (auto [a, b] : list) {
            i32(a);
            i32(b);
        }
    }
};

// The block that every generated entity body contains: position, facing, id and name, then parts
// that depend on the version. Units reach it through unitTail; the other classes write it
// directly.
void placement(Out& o, const ZooEntitySpec& e, uint32_t v) {
    o.i32(e.x);
    o.i32(e.y);
    o.i32(e.z);
    o.u32(e.facing);
    o.u32(e.id);
    o.str(e.name);
    if (v <= 62)
        o.str("");
    o.zeros(5);
    if (v > 57)
        o.zeros(1);
    if (v > 62) {
        // At least one group is written, even when the spec asks for none.
        int groups = e.placementGroups < 1 ? 1 : e.placementGroups;
        for (int g = 0; g < groups; ++g) {
            o.str("link");
            o.zeros(1);
            o.u32(1);
            o.str("a");
            o.str("");
            o.str("b");
            o.u32(0);
            o.zeros(3);
            // This byte tells whether another group follows, as the groups have no count in front:
            // two groups end in 1 and then 0.
            o.u8(g + 1 < groups ? 1 : 0);
        }
        // The second part of the groups comes after all the first parts, not interleaved with
        // them. Each one counts its two strings.
        for (int g = 0; g < groups; ++g) {
            o.u32(2);
            o.str("c");
            o.str("dd");
            o.zeros(4);
        }
    }
    if (v > 66) {
        o.u32(static_cast<uint32_t>(e.placementExtra.size()));
        o.raw(e.placementExtra);
    }
}

void unitMiddle(Out& o, uint32_t v, bool paired) {
    if (v <= 57)
        o.zeros(1);
    // The sizes are summed from runs whose lengths change at different versions. At version 106
    // this is 6 + 12 + 16 + 12 + 6 = 52 bytes; the paired flags add 4 and the last run 2, which
    // makes 58.
    o.zeros(6 + (v > 90 ? 12 : 8) + 16 + (v >= 86 ? 12 : 16) + 6);
    if (paired && v > 96) {
        o.u8(1); // a flag of 1 carries two more bytes
        o.zeros(2);
        o.u8(0);
    }
    if (v > 97)
        o.zeros(2);
}

// Closes the body of each unit, so it ends with the placement block. It has to follow unitMiddle
// directly.
void unitTail(Out& o, const ZooEntitySpec& e, uint32_t v) {
    o.zeros(12 + 16 + (v >= 86 ? 24 : 16) + 2);
    if (v > 52)
        o.zeros(8);
    if (v > 71)
        o.zeros(8);
    o.zeros(4 + (v >= 75 ? 12 : 8) + 4);
    o.str("tail");
    o.zeros(1);
    o.u32(1); // one element
    // The size of the one element counted above, which grew from 8 to 12 bytes at version 84.
    o.zeros(v >= 84 ? 12 : 8);
    if (v > 45)
        o.zeros(1);
    if (v > 61)
        o.zeros(1);
    if (v > 83) {
        o.zeros(4);
        o.i32(e.unitWord);
        // The value 3 brings an extra run of bytes. Versions 84 to 92 test unitWord itself; from
        // 93 on a separate word is written and tested instead. A 3 there adds 13 bytes up to
        // version 95 and 33 from 96.
        int32_t test = e.unitWord;
        if (v >= 93) {
            o.i32(e.unitTest);
            test = e.unitTest;
        }
        if (test == 3)
            o.zeros(v >= 96 ? 33 : 13);
    }
    if (v > 84)
        o.str("");
    if (v > 97)
        o.zeros(2);
    placement(o, e, v);
}

// The part of an animal's body that comes before the unit blocks. The indexes into animalValues
// and animalBools follow the spec, so their order here is the file's order and must not be tidied.
void animalHead(Out& o, const ZooEntitySpec& e, uint32_t v) {
    for (int32_t w : e.animalHead)
        o.i32(w);
    o.u8(1);
    o.u8(0);
    o.zeros(3);
    o.i32(e.animalWord);
    o.zeros(21);
    o.str(e.sex);
    o.str("x");
    for (int i = 0; i < 10; ++i)
        o.i32(e.animalValues[i]);
    o.zeros(v <= 53 ? 8 : 4);
    o.zeros(4);
    o.i32(e.animalValues[10]);
    o.i32(e.animalLevel);
    o.u8(e.animalBools[0]);
    o.zeros(12);
    o.i32(e.animalValues[11]);
    o.i32(e.animalValues[12]);
    o.zeros(4);
    o.u64(e.animalPairA);
    o.u64(e.animalPairB);
    o.zeros(2);
    if (v > 40)
        o.zeros(8);
    if (v > 42) {
        o.zeros(4);
        o.i32(e.animalValues[13]);
        o.zeros(4);
        o.u8(e.animalBools[1]);
    }
    if (v > 43)
        o.u8(e.animalBools[2]);
    if (v > 45)
        o.zeros(4);
    if (v > 46) {
        // The word says whether the block follows. The block is 32 bytes above version 80 and 28
        // before.
        o.u32(e.animalBlock ? 1 : 0);
        if (e.animalBlock)
            o.zeros(v > 80 ? 32 : 28);
    }
    if (v > 51) {
        o.zeros(9);
        o.u8(e.animalBools[3]);
    }
    if (v > 53)
        o.u8(e.animalBools[4]);
    // This byte is present in version 57, absent in 58 to 60 and present again from 61.
    if (v == 57 || v > 60)
        o.zeros(1);
    if (v > 75)
        o.u8(e.animalBools[5]);
    // Value 15 goes out before value 14, and versions 77 and 78 have only the former.
    if (v >= 77) {
        o.zeros(4);
        o.i32(e.animalValues[15]);
    }
    if (v > 77)
        o.zeros(1);
    if (v > 78) {
        o.u8(e.animalBools[6]);
        o.i32(e.animalValues[14]);
    }
    if (v > 86)
        o.zeros(8);
    if (v > 100)
        o.zeros(8);
}

void guestHead(Out& o, const ZooEntitySpec& e, uint32_t v) {
    for (int32_t w : e.guestHead)
        o.i32(w);
    o.u8(0);
    o.zeros(20);
    // This run shrank from 12 bytes to 8 after version 66, and the six bytes below were dropped
    // after 64.
    o.zeros(v > 66 ? 8 : 12);
    if (v <= 64)
        o.zeros(6);
    for (int i = 0; i < 10; ++i)
        o.i32(e.guestValues[i]);
    o.ints(e.guestFirst);
    o.ints(e.guestList);
    // Up to version 93 there are two strings here; later versions have four bytes and one string.
    if (v > 93) {
        o.zeros(4);
        o.str("s");
    } else {
        o.str("s");
        o.str("t");
    }
    o.pairs(e.guestPairs);
    o.i32(e.guestValues[10]);
    o.u8(0);
    o.u8(0);
    o.zeros(4);
    o.u8(0);
    o.zeros(1);
    o.u64(0);
    o.i32(e.guestValues[11]);
    o.zeros(10);
    if (v > 41)
        o.u16(static_cast<uint16_t>(e.guestShort));
    if (v > 53)
        o.zeros(1);
    if (v > 55)
        o.zeros(1);
    if (v >= 65)
        o.i32(e.guestLate);
}

// Writes what belongs to the class first and then the words all staff share. Plain "staff" has no
// part of its own, nor has a helicopter up to version 74.
void staffHead(Out& o, const ZooEntitySpec& e, uint32_t v) {
    const std::string& c = e.className;
    if (c == "keeper") {
        o.zeros(21);
        // Only versions 52 to 74 have these four bytes.
        if (v >= 52 && v <= 74)
            o.zeros(4);
    } else if (c == "maint") {
        o.zeros(4);
        if (v > 91) {
            o.zeros(10);
            o.u32(static_cast<uint32_t>(e.maintFlags.size()));
            o.raw(e.maintFlags);
        }
    } else if (c == "tour") {
        o.zeros(4);
        if (v > 53) {
            o.i32(e.tourWord);
            // Versions 54 to 64 have four zero bytes where later ones have the list, and one more
            // byte follows the list from 66.
            if (v > 64) {
                o.ints(e.tourList);
                if (v > 65)
                    o.zeros(1);
            } else {
                o.zeros(4);
            }
        }
    } else if (c == "helicopter" && v > 74) {
        o.zeros(12);
    }
    o.i32(e.staffA);
    o.i32(e.staffB);
    o.pairs(e.staffPairs);
    if (v >= 75)
        o.i32(e.staffLate);
}

void buildingTail(Out& o, uint32_t v) {
    o.zeros(16);
    o.u32(1);
    o.zeros(8);
    o.zeros(28);
    // Versions below 45 and version 67 match none of the branches and write nothing more.
    if (v >= 45 && v <= 47) {
        o.zeros(2);
    } else if (v >= 48 && v <= 66) {
        o.u32(3);
        o.zeros(3);
    } else if (v >= 68) {
        o.zeros(4);
        if (v > 73)
            o.zeros(4);
        if (v >= 75) {
            o.u32(2);
            o.zeros(8);
        }
    }
}

void tankBlock(Out& o, const ZooHabitatSpec& h, uint32_t v) {
    o.i32(h.tankBase);
    o.zeros(4);
    o.ints(h.tankIds);
    // habitat() calls this only from version 90, so this part covers 90 to 98.
    if (v <= 98) {
        o.u32(1);
        o.zeros(8);
    }
    o.u32(static_cast<uint32_t>(h.tankEntries.size()));
    for (const ZooTankEntrySpec& t : h.tankEntries) {
        o.i32(t.key);
        o.u16(static_cast<uint16_t>(t.kind));
        // Up to version 98 an entry is just its key and kind, 6 bytes; the value and both groups
        // exist from 99 on.
        if (v >= 99) {
            o.zeros(2);
            o.f32(t.value);
            for (int32_t w : t.groupA)
                o.i32(w);
            for (int32_t w : t.groupB)
                o.i32(w);
            o.zeros(8);
        }
    }
    if (v > 96) {
        o.u32(1);
        o.zeros(20);
        o.i32(h.tankWord);
        o.u16(static_cast<uint16_t>(h.tankShort));
    }
    // The first triple arrives with version 105, the other two with 106.
    if (v > 104)
        for (int32_t w : h.tripleA)
            o.i32(w);
    if (v > 105) {
        for (int32_t w : h.tripleB)
            o.i32(w);
        for (int32_t w : h.tripleC)
            o.i32(w);
    }
    if (v > 96) {
        o.zeros(37);
        o.u32(1);
        o.zeros(14);
    }
    // Version 101 alone has this byte.
    if (v == 101)
        o.zeros(1);
}

void habitat(Out& o, const ZooHabitatSpec& h, uint32_t v) {
    o.i32(h.tileX);
    o.i32(h.tileY);
    o.str(h.name);
    o.i32(h.wordA);
    o.i32(h.wordB);
    o.i32(h.wordC);
    for (int32_t w : h.values)
        o.i32(w);
    o.u64(h.pairA);
    o.u64(h.pairB);
    if (v > 82)
        o.i32(h.lateWord);
    if (v >= 85)
        o.u8(h.isTank);
    if (v >= 90) {
        // The tank block depends on its own flag, not on isTank, so a spec can set either without
        // the other.
        o.u8(h.hasTankBlock);
        if (h.hasTankBlock)
            tankBlock(o, h, v);
    }
    // The version is tested again because the isTank byte is itself written only from 85; an older
    // file must not gain these words.
    if (h.isTank && v >= 85) {
        o.i32(h.tankWordA);
        o.i32(h.tankWordB);
        if (v > 87)
            o.u8(h.tankFlag);
        if (v > 99) {
            o.u32(h.tankSwitch);
            o.i32(h.tankLevelA);
            o.i32(h.tankLevelB);
        }
    }
}

// zooFile places this section by version: right after the habitats above 96, and near the end for
// 89 to 96. The two closing words therefore appear only in the early place.
void showSection(Out& o, const ZooArchiveSpec& s) {
    uint32_t v = s.version;
    o.u32(static_cast<uint32_t>(s.shows.size()));
    for (const ZooShowSpec& show : s.shows) {
        o.u16(static_cast<uint16_t>(show.kind));
        o.i32(show.wordA);
        o.i32(show.wordB);
        o.u32(static_cast<uint32_t>(show.items.size()));
        for (const ZooShowItemSpec& item : show.items) {
            o.u8(item.available);
            o.u8(item.visible);
            o.u16(static_cast<uint16_t>(item.kind));
            o.zeros(8);
            o.str(item.title);
            o.str("");
            o.str("q");
            o.str("");
            o.zeros(25);
            if (v > 102) {
                o.zeros(8);
                o.str("");
                o.str("r");
            }
        }
    }
    if (v > 96) {
        o.u16(static_cast<uint16_t>(s.showWordA));
        o.u16(static_cast<uint16_t>(s.showWordB));
    }
}

} // namespace

std::string zooEntityBody(const ZooEntitySpec& e, uint32_t v) {
    // A body given in the spec is used as it is, whatever the class or version.
    if (e.body)
        return *e.body;
    Out o;
    const std::string& c = e.className;
    if (c == "animals") {
        animalHead(o, e, v);
        unitMiddle(o, v, true);
        unitTail(o, e, v);
    } else if (c == "guests") {
        guestHead(o, e, v);
        unitMiddle(o, v, false);
        unitTail(o, e, v);
    } else if (c == "staff" || c == "keeper" || c == "maint" || c == "tour" || c == "helicopter") {
        staffHead(o, e, v);
        unitMiddle(o, v, true);
        unitTail(o, e, v);
    } else if (c == "ambient") {
        o.i32(e.ambientA);
        o.i32(e.ambientB);
        placement(o, e, v);
    } else {
        // Classes without a branch of their own get only this word and the placement block.
        o.i32(e.classWord);
        placement(o, e, v);
        if (c == "filter") {
            o.i32(e.filterWord);
            if (v >= 95) {
                for (int32_t w : e.filterTriple)
                    o.i32(w);
                o.u64(e.filterPairA);
                o.u64(e.filterPairB);
                o.i32(e.filterTail);
            }
        } else if (c == "rubble") {
            o.ints(e.rubbleList);
            o.i32(e.rubbleWord);
        } else if (c == "building") {
            buildingTail(o, v);
        } else if (c == "fences" || c == "tankwall") {
            if (v > 54) {
                o.i32(e.fenceA);
                o.i32(e.fenceB);
                o.zeros(8);
            }
            if (c == "tankwall" && v > 100) {
                o.u8(e.tankWallFlag);
                o.zeros(1);
            }
        }
    }
    return o.bytes;
}

ZooEntitySpec entityAt(const std::string& cls, const std::string& type, const std::string& item, double tileX,
                       double tileY, uint32_t id, uint8_t facing, const std::string& name) {
    ZooEntitySpec e;
    e.className = cls;
    e.typeName = type;
    e.itemName = item;
    // Positions are in 64ths of a tile: tile 10.5 becomes 672. The cast drops what is left of the
    // fraction.
    e.x = static_cast<int32_t>(tileX * 64);
    e.y = static_cast<int32_t>(tileY * 64);
    e.id = id;
    e.facing = facing;
    e.name = name;
    return e;
}

std::vector<ZooTileSpec> flatTiles(uint32_t width, uint32_t height) {
    // Widening before the multiplication keeps the product from wrapping at 32 bits.
    return std::vector<ZooTileSpec>(size_t(width) * height);
}

// Gives all three book lists 31 rows, because zooFile writes a single row count for them. Map,
// entities and version are left alone.
void newGameBooks(ZooArchiveSpec& s) {
    s.booksMonths.assign(31, {});
    s.booksTable.assign(31, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(31, 0);
    s.statusValue = 50.0f;
    s.date = {2001, 1, 1, 0, 0, 0, 0, 0};
    s.cash = 75000.0f;
    s.clockDays = 1;
}

std::string zooFile(const ZooArchiveSpec& s) {
    const uint32_t v = s.version;
    Out o;
    // The four opening letters are written without the length that str would put in front.
    o.bytes = "XKDW";
    o.u32(v);
    if (v >= 69)
        o.u32(s.language);
    if (v >= 82)
        o.i32(s.headerWord);
    o.u32(s.width);
    o.u32(s.height);
    o.i32(s.viewX);
    o.i32(s.viewY);

    o.u32(static_cast<uint32_t>(s.habitats.size()));
    for (const ZooHabitatSpec& h : s.habitats)
        habitat(o, h, v);
    if (v >= 64)
        o.u32(0);
    if (v > 96)
        showSection(o, s);

    o.u32(s.preGridWord);
    // No tile count is written, so s.tiles must hold width x height tiles for the entities to
    // begin where a reader expects them.
    for (const ZooTileSpec& t : s.tiles) {
        o.i32(t.height);
        o.u8(t.slope);
        o.u8(t.terrain);
        o.u8(t.edges);
        for (uint8_t b : t.trailing)
            o.u8(b);
    }

    o.u32(static_cast<uint32_t>(s.entities.size()));
    for (const ZooEntitySpec& e : s.entities) {
        o.str(e.className);
        o.str(e.typeName);
        o.str(e.itemName);
        // The body is built before it is appended because its size stands in front of it from
        // version 70. Older files have no size, so there the body's length must match the layout
        // exactly.
        std::string body = zooEntityBody(e, v);
        if (v >= 70)
            o.u32(static_cast<uint32_t>(body.size()));
        o.bytes += body;
    }
    // A map-only file ends after the entities.
    if (s.mapOnly)
        return o.bytes;

    for (int32_t w : s.savedView)
        o.i32(w);
    if (v > 50 && (!s.scenarioName.empty() || !s.scenarioValues.empty() || s.scenarioBlockSize)) {
        // The 8 covers the two length words, the name's and the values': the name "abc" with two
        // values gives 3 + 8 + 8 = 19. A scenarioBlockSize in the spec replaces this number
        // without changing the content.
        uint32_t size = static_cast<uint32_t>(s.scenarioName.size() + 4 * s.scenarioValues.size() + 8);
        o.u32(s.scenarioBlockSize.value_or(size));
        o.str(s.scenarioName);
        // This is a length in bytes, four for each value, not the number of values.
        o.u32(static_cast<uint32_t>(4 * s.scenarioValues.size()));
        for (int32_t w : s.scenarioValues)
            o.i32(w);
    } else {
        // Without scenario data, or up to version 50, a size of 0 stands for the whole block.
        o.u32(0);
    }

    o.u32(static_cast<uint32_t>(s.nameCounters.size()));
    for (const auto& [name, count] : s.nameCounters) {
        o.str(name);
        o.i32(count);
    }

    o.zeros(17);
    o.u32(s.booksWord);
    o.zeros(16);
    o.i32(s.booksHeaderA);
    o.i32(s.booksHeaderB);
    // The counts come from booksMonths and the first row of booksTable and are not compared with
    // the other rows or the totals, so the spec has to keep the lists at matching sizes.
    uint32_t rows = static_cast<uint32_t>(s.booksMonths.size());
    uint32_t columns = s.booksTable.empty() ? 0 : static_cast<uint32_t>(s.booksTable[0].size());
    o.u32(rows);
    o.u32(columns);
    for (const auto& month : s.booksMonths)
        for (int32_t w : month)
            o.i32(w);
    for (const auto& row : s.booksTable)
        for (int32_t w : row)
            o.i32(w);
    for (int32_t w : s.booksTotals)
        o.i32(w);

    if (v >= 39)
        o.f32(s.statusValue);
    if (v > 70)
        o.zeros(8);
    for (int16_t w : s.date)
        o.u16(static_cast<uint16_t>(w));
    o.f32(s.cash);
    if (v > 72)
        o.zeros(4);

    o.u32(static_cast<uint32_t>(s.thoughts.size()));
    for (const auto& t : s.thoughts)
        for (uint32_t w : t)
            o.u32(w);
    o.zeros(4);
    o.i32(s.thoughtsExtra);

    if (v > 96) {
        o.u32(1);
        o.zeros(20);
        o.u32(0);
        o.zeros(1);
    }
    if (v > 39) {
        o.zeros(4);
        // The research list has no count: a -1 where the next kind would stand ends it, and
        // researchEnd can leave that out. The value takes one byte for kind 1 and four for other
        // kinds.
        for (const ZooResearchSpec& r : s.research) {
            o.i32(r.kind);
            o.i32(r.id);
            if (r.kind == 1)
                o.u8(static_cast<uint32_t>(r.value));
            else
                o.i32(r.value);
        }
        if (s.researchEnd)
            o.i32(-1);
    }
    if (v > 58)
        o.ints(s.awards);
    if (v > 59)
        o.u32(s.marketing);
    if (v >= 89 && v <= 96)
        showSection(o, s);
    if (v > 103) {
        o.u32(static_cast<uint32_t>(s.cheatNames.size()));
        for (const std::string& name : s.cheatNames)
            o.str(name);
    }
    // From version 67 the clock is two words; 58 to 66 have 12 bytes in its place and older files
    // end without it.
    if (v >= 67) {
        o.u32(s.clockThousandths);
        o.u32(s.clockDays);
    } else if (v >= 58) {
        o.zeros(12);
    }
    return o.bytes;
}

// A complete version 106 file: level ground at height 2 with one gate on the first column, halfway
// down. h / 2 is a whole-number division, so a height of 25 puts the gate at tile 12.5, which is
// 800 in file units.
std::string flatGatedZoo(uint32_t w, uint32_t h) {
    ZooArchiveSpec s;
    s.version = 106;
    s.width = w;
    s.height = h;
    s.viewX = w / 2;
    s.viewY = h / 2;
    s.tiles = flatTiles(w, h);
    for (ZooTileSpec& t : s.tiles)
        t.height = 2;
    s.entities.push_back(entityAt("building", "other", "zoogate", 0.5, h / 2 + 0.5, 1, 6, "Zoo Gate"));
    // The third number follows the width: 40 tiles give 32 * 40 - 608 = 672.
    s.savedView = {0, 0, int32_t(32 * w - 608), -360 - 32, 0};
    newGameBooks(s);
    return zooFile(s);
}

} // namespace kx1::testkit
