// Writing a zoo back into the base game's archive: the map part anew from the records, the saved state as
// the archive's own bytes with patched fields and rebuilt sections.
#include "worldcore/ZooReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace kx1 {

// Builds the byte image of an archive in memory and hands it out only after reading it back.
// Little-endian append and patch helpers feed one growing buffer, and a sticky ok flag records a
// string that is too long or a patch outside the buffer, so callers may test it late.
// ZooReader::encode writes header, habitats, shows, tiles and entities in order, then appends the
// old bytes behind the entity list, patches words there and finally swaps whole sections. Unit
// heads are merged from the record and the stored payload by a cursor that must end exactly at the
// stored head's end.
void ZooReader::Writer::u16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first, so 0x01020304 goes out as 04 03 02 01; patch32 and the archive's words use the
// same order.
void ZooReader::Writer::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The low half goes first, which keeps the eight bytes little-endian as a whole.
void ZooReader::Writer::u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
}

// Copies the bit pattern instead of converting the value, so a float keeps its exact bits, NaN
// included.
void ZooReader::Writer::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

// An empty run returns before the pointer is used, so null data with a length of zero is allowed.
void ZooReader::Writer::run(const uint8_t* data, uint64_t n) {
    if (n)
        bytes.insert(bytes.end(), data, data + n);
}

void ZooReader::Writer::fill(uint64_t n, uint8_t byte) {
    bytes.insert(bytes.end(), n, byte);
}

// A length word, then the characters without a terminator: "Male" takes 4 + 4 = 8 bytes. At 4096
// characters or more nothing is written and ok turns false for good, so the buffer must be thrown
// away.
void ZooReader::Writer::string(const std::string& s) {
    if (s.size() >= 4096) {
        ok = false;
        return;
    }
    u32(static_cast<uint32_t>(s.size()));
    run(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Overwrites bytes already written and never grows the buffer. The test of at against the size
// comes first, because the subtraction after it would wrap for a position beyond the end.
void ZooReader::Writer::patch16(uint64_t at, uint16_t v) {
    if (at > bytes.size() || bytes.size() - at < 2) {
        ok = false;
        return;
    }
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Same bounds rule as patch16 with four bytes: in a buffer of 32 bytes, position 28 is the last
// one accepted.
void ZooReader::Writer::patch32(uint64_t at, uint32_t v) {
    if (at > bytes.size() || bytes.size() - at < 4) {
        ok = false;
        return;
    }
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

namespace {

using Entity = ZooReader::Entity;
using Writer = ZooReader::Writer;

// The lead bytes come before the words, so words({1}, {0, 0, 0}) gives 00 00 00 01 00 00 00, seven
// bytes. A caller passing this to HeadRewriter::span must make the total equal the span's length.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values, std::initializer_list<uint8_t> lead = {}) {
    std::vector<uint8_t> out(lead);
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

// Lets a float go through patch32, which takes only words; 1.0f becomes 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Writes a unit's head: modelled fields from the record, every other span from the stored head (the
// payload's first `headLength` bytes) or, without one, its fresh default.
class HeadRewriter {
public:
    // Keeps a pointer into the entity's payload, so the entity must outlive the rewriter and its
    // payload must not change meanwhile. A head length of zero, or one longer than the payload,
    // counts as no stored head.
    HeadRewriter(Writer& out, const Entity& e) : out_(out) {
        if (e.headLength != 0 && e.payload.size() >= e.headLength) {
            head_ = e.payload.data();
            size_ = e.headLength;
        }
    }

    bool stored() const { return head_ != nullptr; }
    Writer& out() { return out_; }

    // A span the records do not model: copied, or `fresh` (zeros when empty) without a stored head.
    void span(uint64_t n, const std::vector<uint8_t>& fresh = {}) {
        if (head_ && fits(n)) {
            out_.run(head_ + at_, n);
        } else if (fresh.empty()) {
            out_.fill(n, 0);
        } else {
            out_.run(fresh.data(), fresh.size());
        }
        skip(n);
    }
    // Bytes written without a stored counterpart.
    void fresh(uint64_t n, uint8_t byte) { out_.fill(n, byte); }
    // The field writers put out the record's value and move the cursor over the stored one, so
    // output and stored head stay in step field by field.
    void field8(uint8_t v) {
        out_.u8(v);
        skip(1);
    }
    void field16(uint16_t v) {
        out_.u16(v);
        skip(2);
    }
    void field32(uint32_t v) {
        out_.u32(v);
        skip(4);
    }
    void field64(uint64_t v) {
        out_.u64(v);
        skip(8);
    }
    // The two lengths may differ: writing "Female" over a stored "Male" puts out 10 bytes while
    // the cursor moves 8.
    void fieldString(const std::string& s) {
        out_.string(s);
        skipString();
    }
    // Copies the length word and the characters as one run. Without a stored head it writes an
    // empty string; with a damaged length it does the same, and skipString then makes written()
    // false.
    void copyString() {
        if (head_ && fits(4)) {
            uint64_t n = storedWord();
            if (fits(4 + n)) {
                out_.run(head_ + at_, 4 + n);
                skip(4 + n);
                return;
            }
        }
        out_.u32(0);
        skipString();
    }
    // Passes over a stored count and its elements.
    void skipList(uint64_t element) {
        if (!head_)
            return;
        uint64_t n = fits(4) ? storedWord() : 0;
        skip(4);
        skip(n * element);
    }
    // Does nothing without a stored head. A step past the end parks the cursor there and sets a
    // lasting failure, so later calls cannot bring it back to a valid state.
    void skip(uint64_t n) {
        if (!head_)
            return;
        if (!fits(n)) {
            cursorOk_ = false;
            at_ = size_;
            return;
        }
        at_ += n;
    }
    // Looks at the word under the cursor without moving it, and gives 0 where no whole word is
    // left.
    uint32_t storedWord() const {
        if (!head_ || !fits(4))
            return 0;
        return uint32_t(head_[at_]) | uint32_t(head_[at_ + 1]) << 8 | uint32_t(head_[at_ + 2]) << 16 |
               uint32_t(head_[at_ + 3]) << 24;
    }
    // With a stored head, each of its bytes must have been passed over. Bytes left over mean the
    // field sequence for this version differs from the one that measured the head, and the entity
    // is then refused.
    bool written() const { return out_.ok && (!head_ || (cursorOk_ && at_ == size_)); }

private:
    // Compares against what is left instead of adding n to the cursor, so a huge n cannot wrap.
    bool fits(uint64_t n) const { return at_ <= size_ && size_ - at_ >= n; }
    void skipString() {
        if (!head_)
            return;
        uint64_t n = fits(4) ? storedWord() : 0;
        skip(4);
        skip(n);
    }

    Writer& out_;
    const uint8_t* head_ = nullptr;
    uint64_t size_ = 0;
    uint64_t at_ = 0;
    bool cursorOk_ = true;
};

// Writes an animal's head in archive order. Each version test adds or drops bytes at one spot, so
// moving a line or changing a bound shifts all that follows, and written() then fails for stored
// heads.
void animalHead(HeadRewriter& h, const Entity& e, uint32_t v) {
    for (int32_t w : e.animalHead)
        h.field32(static_cast<uint32_t>(w));
    h.field8(e.animalFlagA);
    h.field8(e.animalFlagB);
    h.span(7, words({1}, {0, 0, 0}));
    h.span(21, words({1, 1, 1, 1, 1}, {0}));
    // The text follows the record's flag, whatever the stored string was; the string after it is
    // kept as stored.
    h.fieldString(e.female ? "Female" : "Male");
    h.copyString();
    for (int i = 0; i < 10; ++i)
        h.field32(static_cast<uint32_t>(e.animalValues[i]));
    h.span(4);
    if (v <= 53)
        h.span(4);
    h.span(4);
    // The values are not in index order in the archive: ten come first, and the later ones are
    // scattered between spans, with index 15 ahead of index 14.
    h.field32(static_cast<uint32_t>(e.animalValues[10]));
    h.field32(static_cast<uint32_t>(e.animalLevel));
    h.field8(e.animalBools[0]);
    h.span(12);
    h.field32(static_cast<uint32_t>(e.animalValues[11]));
    h.field32(static_cast<uint32_t>(e.animalValues[12]));
    h.span(4);
    h.field64(e.animalPairA);
    h.field64(e.animalPairB);
    h.span(2);
    if (v > 40)
        h.span(8);
    if (v > 42) {
        h.span(4);
        h.field32(static_cast<uint32_t>(e.animalValues[13]));
        h.span(4);
        h.field8(e.animalBools[1]);
    }
    if (v > 43)
        h.field8(e.animalBools[2]);
    if (v > 45)
        h.span(4);
    if (v > 46) {
        // The block is copied when the stored head had one too; a new block starts as zeros, and a stored
        // block is dropped when the record has none.
        const uint64_t n = v > 80 ? 32 : 28;
        // Has to be read before field32 moves the cursor past this word.
        const bool storedBlock = h.storedWord() == 1;
        h.field32(e.animalBlock ? 1 : 0);
        if (e.animalBlock && storedBlock) {
            h.span(n);
        } else {
            if (e.animalBlock)
                h.fresh(n, 0);
            // The dropped block still has to be passed over, or the cursor would stand 28 or 32
            // bytes short for the rest of the head.
            if (storedBlock)
                h.skip(n);
        }
    }
    if (v > 51) {
        h.span(9);
        h.field8(e.animalBools[3]);
    }
    if (v > 53)
        h.field8(e.animalBools[4]);
    if (v == 57 || v > 60)
        h.span(1);
    if (v > 75)
        h.field8(e.animalBools[5]);
    if (v >= 77) {
        h.span(4);
        h.field32(static_cast<uint32_t>(e.animalValues[15]));
    }
    if (v > 77)
        h.span(1);
    if (v > 78) {
        h.field8(e.animalBools[6]);
        h.field32(static_cast<uint32_t>(e.animalValues[14]));
    }
    if (v > 86)
        h.span(8);
    if (v > 100)
        h.span(8);
}

// Writes a guest's head. Fixed fields go through the rewriter, while the lists are written
// directly to its Writer and their stored versions skipped, because a list may have changed its
// length.
void guestHead(HeadRewriter& h, const Entity& e, uint32_t v) {
    for (int32_t w : e.guestHead)
        h.field32(static_cast<uint32_t>(w));
    h.field8(e.guestBools[2]);
    h.span(20, words({1, 1, 1, 1, 1}));
    if (v <= 66)
        h.span(4);
    // Both words come from the type name and not from the stored head: "girl" gives 1 and 1,
    // "woman" 1 and 0, "boy" 0 and 1, and other names 0 and 0.
    const bool female = e.typeName == "woman" || e.typeName == "girl";
    const bool child = e.typeName == "boy" || e.typeName == "girl";
    h.field32(female ? 1 : 0);
    h.field32(child ? 1 : 0);
    if (v <= 64)
        h.span(6);
    for (int i = 0; i < 10; ++i)
        h.field32(static_cast<uint32_t>(e.guestValues[i]));
    // The five first words always go out as a list of five; the stored list is passed over.
    Writer& out = h.out();
    out.u32(5);
    for (int32_t w : e.guestFirst)
        out.i32(w);
    h.skipList(4);
    out.u32(static_cast<uint32_t>(e.guestList.size()));
    for (int32_t w : e.guestList)
        out.i32(w);
    h.skipList(4);
    // From version 94 a word and one string stand where older versions have two strings.
    if (v > 93) {
        h.span(4);
        h.copyString();
    } else {
        h.copyString();
        h.copyString();
    }
    // The count is in pairs, and each pair takes two words, hence the element size of 8 in the
    // skip below.
    out.u32(static_cast<uint32_t>(e.guestPairs.size()));
    for (const auto& [a, b] : e.guestPairs) {
        out.i32(a);
        out.i32(b);
    }
    h.skipList(8);
    h.field32(static_cast<uint32_t>(e.guestValues[10]));
    h.field8(e.guestBools[0]);
    h.field8(e.guestBools[1]);
    h.span(4);
    h.field8(e.guestBools[3]);
    h.span(1);
    h.field64(e.guestPair);
    h.field32(static_cast<uint32_t>(e.guestValues[11]));
    h.span(10, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    if (v > 41)
        h.field16(static_cast<uint16_t>(e.guestShort));
    if (v > 53)
        h.span(1);
    if (v > 55)
        h.span(1);
    if (v >= 65)
        h.field32(static_cast<uint32_t>(e.guestLate));
}

// Writes a staff head: first a part that depends on the class, then the two words and the pair
// list shared by the classes. A class without a branch here has only the shared part.
void staffHead(HeadRewriter& h, const Entity& e, uint32_t v) {
    Writer& out = h.out();
    const std::string& c = e.className;
    if (c == "keeper") {
        h.span(21);
        if (v >= 52 && v <= 74)
            h.span(4);
    } else if (c == "maint") {
        h.span(4);
        if (v > 91) {
            h.span(8, words({2, 2}));
            // This short is the number of flags that are set, not a bit mask: flags 1, 0, 1, 1
            // give 3. The flags follow as single bytes behind a count of four.
            uint16_t set = 0;
            for (bool f : e.maintFlags)
                set = static_cast<uint16_t>(set + (f ? 1 : 0));
            h.field16(set);
            out.u32(4);
            for (bool f : e.maintFlags)
                out.u8(f ? 1 : 0);
            h.skipList(1);
        }
    } else if (c == "tour") {
        h.span(4);
        if (v > 53) {
            h.field32(static_cast<uint32_t>(e.tourWord));
            if (v > 64) {
                // The list always goes out empty; a stored one is passed over and its elements are
                // dropped.
                out.u32(0);
                h.skipList(4);
                if (v > 65)
                    h.field8(0);
            } else {
                h.span(4);
            }
        }
    } else if (c == "helicopter") {
        if (v > 74)
            h.span(12);
    }
    h.field32(static_cast<uint32_t>(e.staffA));
    h.field32(static_cast<uint32_t>(e.staffB));
    out.u32(static_cast<uint32_t>(e.staffPairs.size()));
    for (const auto& [a, b] : e.staffPairs) {
        out.i32(a);
        out.i32(b);
    }
    h.skipList(8);
    // Written as zero even when the stored head holds another value here.
    if (v > 74)
        h.field32(0);
}

void minusOnes(Writer& w, int n) {
    for (int i = 0; i < n; ++i)
        w.i32(-1);
}

// The middle and tail of a unit as a fresh unit has them.
void unitMiddleAndTail(Writer& w, const Entity& e, int32_t guestUnitValue, uint32_t v) {
    if (v <= 57)
        w.u8(0);
    w.fill(6, 0);
    // These three calls together depend on the version: 2 + 4 + 4 = 10 words at 85, 2 + 4 + 3 = 9
    // at 86 to 90, and 3 + 4 + 3 = 10 from 91.
    minusOnes(w, v > 90 ? 3 : 2);
    minusOnes(w, 4);
    minusOnes(w, v < 86 ? 4 : 3);
    w.u8(0xFF);
    w.u8(0xFF);
    // Guests carry the value handed down from the reader, animals and staff a plain 1.
    w.i32(e.isGuest ? guestUnitValue : 1);
    if (v > 96 && !e.isGuest)
        w.fill(2, 0);
    if (v > 97)
        w.fill(2, 0);

    w.fill(12, 0);
    w.fill(16, 0);
    minusOnes(w, v < 86 ? 4 : 6);
    w.fill(2, 0);
    if (v > 52)
        w.fill(8, 0);
    if (v > 71)
        minusOnes(w, 2);
    w.u32(4);
    minusOnes(w, v > 74 ? 3 : 2);
    w.fill(4, 0);
    w.string("");
    w.u8(1);
    w.u32(0);
    if (v > 45)
        w.u8(0);
    if (v > 61)
        w.u8(0);
    if (v > 83) {
        w.fill(4, 0);
        w.i32(e.unitWord);
        // From version 93 one word of -1 follows whatever the unit word is; in versions 84 to 92
        // there are 13 zero bytes, and only when the unit word is 3.
        if (v > 92)
            w.i32(-1);
        else if (e.unitWord == 3)
            w.fill(13, 0);
    }
    if (v > 84)
        w.string("");
    if (v >= 98)
        w.fill(2, 0);
}

// The block shared by units and other entities: position, facing, id and name, then link fields by
// version. For a non-unit it follows a single class word, and on that layout readInOrder relies
// when it picks position, id and name out of a body it could not parse.
void placement(Writer& w, const Entity& e, uint32_t v) {
    w.i32(e.x);
    w.i32(e.y);
    w.i32(e.z);
    w.u32(e.facing);
    w.u32(e.id);
    w.string(e.name);
    if (v <= 62)
        w.string("");
    w.u8(1);
    w.u32(0);
    if (v > 57)
        w.u8(0);
    if (v > 62) {
        // One empty group of placement links.
        w.string("");
        w.u8(1);
        w.u32(0);
        w.string("");
        w.string("");
        w.u32(0);
        w.fill(4, 0);
        w.u32(0);
        w.fill(4, 0);
    }
    if (v > 66) {
        // The extra bytes go out as they are, behind their own length.
        w.u32(static_cast<uint32_t>(e.placementExtra.size()));
        w.run(e.placementExtra.data(), e.placementExtra.size());
    }
}

// Chooses the source of the bytes behind the placement: the stored tail, then the rubble record,
// then the payload after placementEnd, and only then values built per class. A filter or fence
// field therefore reaches the output only when no stored tail bytes are used.
bool classTail(Writer& w, const Entity& e, uint32_t v) {
    if (!e.tail.empty()) {
        w.run(e.tail.data(), e.tail.size());
        return true;
    }
    const std::string& c = e.className;
    // Rubble is tested before the payload is reused, so its list and word come from the record
    // even when the old bytes exist.
    if (c == "rubble") {
        w.u32(static_cast<uint32_t>(e.rubbleList.size()));
        for (int32_t x : e.rubbleList)
            w.i32(x);
        w.i32(e.rubbleWord);
        return true;
    }
    if (e.placementEnd != 0 && e.placementEnd <= e.payload.size()) {
        w.run(e.payload.data() + e.placementEnd, e.payload.size() - e.placementEnd);
        return true;
    }
    // Reached only by entities without usable stored bytes. Classes not named below get no tail at
    // all.
    if (c == "filter") {
        w.i32(e.filterWord);
        if (v >= 95) {
            for (int32_t x : e.filterTriple)
                w.i32(x);
            w.u64(e.filterPairA);
            w.u64(e.filterPairB);
            w.i32(e.filterTail);
        }
    } else if (c == "building") {
        // The zero bytes add up by version: 48 + 4 = 52 at version 70 and 48 + 4 + 4 + 4 = 60 from
        // version 75.
        w.fill(48, 0);
        if (v >= 45 && v <= 47)
            w.fill(2, 0);
        else if (v >= 48 && v <= 66)
            w.fill(4, 0);
        if (v > 67)
            w.fill(4, 0);
        if (v > 73)
            w.fill(4, 0);
        if (v > 74)
            w.fill(4, 0);
    } else if (c == "fences" || c == "tankwall") {
        if (v > 54) {
            w.i32(e.fenceA);
            w.i32(e.fenceB);
            w.fill(8, 0);
        }
        if (c == "tankwall" && v >= 101) {
            w.u8(e.tankWallFlag ? 1 : 0);
            w.u8(0);
        }
    }
    return true;
}

// One entity's body; false when it cannot be built.
bool entityBody(const Entity& e, int32_t guestUnitValue, uint32_t v, std::vector<uint8_t>& body) {
    // What could not be decoded goes back byte for byte, so changes to the fields of such a record
    // are not written.
    if (!e.decoded) {
        body = e.payload;
        return true;
    }
    Writer w;
    const bool unit = e.isAnimal || e.isGuest || e.isStaff;
    bool headWritten = true;
    if (unit) {
        HeadRewriter h(w, e);
        if (e.isAnimal)
            animalHead(h, e, v);
        else if (e.isGuest)
            guestHead(h, e, v);
        else
            staffHead(h, e, v);
        // Taken before the middle is written, since it also covers the Writer's state up to the
        // end of the head.
        headWritten = h.written();
        unitMiddleAndTail(w, e, guestUnitValue, v);
    } else {
        const std::string& c = e.className;
        if (c == "ambient") {
            w.i32(e.ambientA);
            w.i32(e.ambientB);
        } else if (c == "objects" || c == "food" || c == "paths" || c == "fences" || c == "tankwall" || c == "filter" ||
                   c == "rubble" || c == "building") {
            w.i32(e.classWord);
        } else {
            return false;
        }
    }
    placement(w, e, v);
    if (!unit)
        classTail(w, e, v);
    // A string that was too long or a misaligned head is only noticed here; body is left untouched
    // in that case.
    if (!w.ok || !headWritten)
        return false;
    body = std::move(w.bytes);
    return true;
}

// Replaces [start, end) of the archive, at its place behind the copied tail, with `section`.
bool splice(Writer& w, uint64_t base, uint64_t entitiesEnd, uint64_t start, uint64_t end,
            const std::vector<uint8_t>& section) {
    if (start < entitiesEnd || end < start)
        return false;
    uint64_t from = base + (start - entitiesEnd);
    uint64_t to = base + (end - entitiesEnd);
    if (to > w.bytes.size())
        return false;
    w.bytes.erase(w.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                  w.bytes.begin() + static_cast<std::ptrdiff_t>(to));
    w.bytes.insert(w.bytes.begin() + static_cast<std::ptrdiff_t>(from), section.begin(), section.end());
    return true;
}

} // namespace

} // namespace kx1

namespace kx1 {

// Needs a reader that has decoded an archive exactly, since that archive supplies all unmodelled
// bytes and boundaries. On failure out stays empty and error holds the reason; the records
// themselves are not changed.
bool ZooReader::encode(std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    const uint32_t v = version;
    auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    // Below version 70 entity bodies have no size word in front, while the entity loop here always
    // writes one.
    if (!exact || !mapExact || archive.empty() || v < 70 || v > 106)
        return fail("An exactly decoded original archive, version 70-106, is required.");
    const uint64_t size = archive.size();
    if (tiles.size() != uint64_t(width) * uint64_t(height) || width < 0 || height < 0 || countersEnd < entitiesEnd ||
        dateEnd + 4 > size || headerEnd > size || habitatsEnd > showsStart || showsStart > showsEnd ||
        showsEnd > size || entitiesEnd > size)
        return fail("The original archive boundaries are invalid.");

    Writer w;
    w.bytes.reserve(size + size / 8); // the archive grows only by what the records add
    const uint8_t* a = archive.data();
    // The header is copied first and then patched, which keeps the leading bytes and the language
    // word as they were.
    w.run(a, headerEnd);
    if (w.bytes.size() < (v < 82 ? 28u : 32u))
        return fail("The original header is truncated.");
    // Eight leading bytes and the language word make 12; from version 82 one more word stands
    // before the map size, making 16. Four words follow, hence the least lengths of 28 and 32.
    const uint64_t sizeAt = v < 82 ? 12 : 16;
    if (v >= 82)
        w.patch32(12, static_cast<uint32_t>(headerWord));
    w.patch32(sizeAt, static_cast<uint32_t>(width));
    w.patch32(sizeAt + 4, static_cast<uint32_t>(height));
    w.patch32(sizeAt + 8, static_cast<uint32_t>(viewX));
    w.patch32(sizeAt + 12, static_cast<uint32_t>(viewY));

    w.u32(static_cast<uint32_t>(habitats.size()));
    for (const Habitat& h : habitats) {
        w.i32(h.tileX);
        w.i32(h.tileY);
        w.string(h.name);
        w.i32(h.wordA);
        w.i32(h.wordB);
        w.i32(h.wordC);
        for (int32_t value : h.values)
            w.i32(value);
        w.u64(h.pairA);
        w.u64(h.pairB);
        if (v > 82)
            w.i32(h.lateWord);
        if (v >= 85)
            w.u8(h.isTank ? 1 : 0);
        if (v >= 90) {
            w.u8(h.hasTankBlock ? 1 : 0);
            // The block is written only from its raw bytes; the fields parsed by readTankBlock are
            // not put together again. A flag without bytes is refused, because the reader would
            // take the following data for the block.
            if (h.hasTankBlock) {
                if (h.tankBlock.empty())
                    return fail("A show program has not been encoded.");
                w.run(h.tankBlock.data(), h.tankBlock.size());
            }
        }
        if (h.isTank) {
            if (v < 85)
                return fail("This original version cannot store tanks.");
            w.i32(h.tankWordA);
            w.i32(h.tankWordB);
            if (v >= 88)
                w.u8(h.tankFlag ? 1 : 0);
            if (v >= 100) {
                // The switch word, then both levels as they were read, so an unchanged tank keeps its bytes.
                w.u32(h.tankSwitch ? 100 : 0);
                w.i32(h.tankLevelA);
                w.i32(h.tankLevelB);
            }
        }
    }

    // Whatever lies between the habitats and the shows is carried over unchanged.
    w.run(a + habitatsEnd, showsStart - habitatsEnd);
    // An empty replacement means keep the old section. A replacement goes out raw, so it must hold
    // the complete section with its count.
    if (showsReplacement.empty())
        w.run(a + showsStart, showsEnd - showsStart);
    else
        w.run(showsReplacement.data(), showsReplacement.size());

    w.u32(preGridWord);
    for (const Tile& t : tiles) {
        // Ten bytes per tile, the size readInOrder uses to step over the grid.
        w.i32(t.height);
        w.u8(t.slope);
        w.u8(t.terrain);
        w.u8(t.edges);
        w.fill(3, 0);
    }

    w.u32(static_cast<uint32_t>(entities.size()));
    std::vector<uint8_t> body;
    for (const Entity& e : entities) {
        w.string(e.className);
        w.string(e.typeName);
        w.string(e.itemName);
        // The body is built in its own buffer because its size has to be written ahead of it.
        if (!entityBody(e, guestUnitValue, v, body))
            return fail("An entity could not be encoded.");
        w.u32(static_cast<uint32_t>(body.size()));
        w.run(body.data(), body.size());
    }
    // Catches class, type or item names that were too long, which entityBody does not see.
    if (!w.ok)
        return fail("An entity could not be encoded.");

    // From here the archive's own bytes, at base + (p - entitiesEnd) for an archive position p.
    const uint64_t base = w.bytes.size();
    w.run(a + entitiesEnd, size - entitiesEnd);
    auto at = [&](uint64_t p) -> uint64_t {
        if (p < entitiesEnd) {
            w.ok = false;
            return w.bytes.size(); // any patch there fails
        }
        return base + (p - entitiesEnd);
    };
    // The five view words stand directly behind the entity list.
    for (int i = 0; i < 5; ++i)
        w.patch32(at(entitiesEnd + 4 * uint64_t(i)), static_cast<uint32_t>(savedView[i]));

    // The books keep the archive's row and column counts: every record, row and total is there, each row
    // of exactly the column count.
    if (countersEnd + 53 > size)
        return fail("The original archive boundaries are invalid.");
    auto archiveWord = [&](uint64_t p) {
        return uint32_t(a[p]) | uint32_t(a[p + 1]) << 8 | uint32_t(a[p + 2]) << 16 | uint32_t(a[p + 3]) << 24;
    };
    // The book header is 53 bytes long: the two counts sit at 45 and 49, and the first month word
    // follows at 53.
    const uint64_t rows = archiveWord(countersEnd + 45), columns = archiveWord(countersEnd + 49);
    // The books are patched in place, so neither count may change. A table of another shape would
    // run into the status and date fields.
    if (booksMonths.size() != rows || booksTable.size() != rows || booksTotals.size() != rows ||
        std::any_of(booksTable.begin(), booksTable.end(), [&](const auto& row) { return row.size() != columns; }))
        return fail("The original finance table dimensions changed.");
    w.patch32(at(countersEnd + 17), booksWord);
    w.patch32(at(countersEnd + 37), static_cast<uint32_t>(booksHeaderA));
    w.patch32(at(countersEnd + 41), static_cast<uint32_t>(booksHeaderB));
    uint64_t word = countersEnd + 53;
    // One running position serves months, table and totals, so the three loops must stay in the
    // order in which the archive stores them.
    auto bookWord = [&](int32_t value) {
        w.patch32(at(word), static_cast<uint32_t>(value));
        word += 4;
    };
    for (const auto& month : booksMonths)
        for (int32_t value : month)
            bookWord(value);
    for (const auto& row : booksTable)
        for (int32_t value : row)
            bookWord(value);
    for (int32_t value : booksTotals)
        bookWord(value);
    // The running position has to land on the boundary noted while reading, which confirms that
    // the words filled the books exactly.
    if (word != booksEnd)
        return fail("The original finance table dimensions changed.");

    if (v >= 39)
        w.patch32(at(booksEnd), floatBits(statusValue));
    for (int i = 0; i < 8; ++i)
        w.patch16(at(dateStart + 2 * uint64_t(i)), static_cast<uint16_t>(date[i]));
    w.patch32(at(dateEnd), floatBits(cash));
    if (v >= 60)
        w.patch32(at(marketingAt), marketing);
    // The clock is the last eight bytes, the thousandths before the whole days: 12.5 is stored as
    // 500 and 12. The cap at 999 keeps a rounded fraction from becoming a full day. A negative
    // clock leaves the old bytes.
    if (v >= 67 && worldClock >= 0 && clockAt + 8 == size) {
        const double days = std::floor(worldClock);
        const double thousandths = std::min(999.0, std::floor((worldClock - days) * 1000.0));
        w.patch32(at(clockAt), static_cast<uint32_t>(thousandths));
        w.patch32(at(clockAt + 4), static_cast<uint32_t>(std::min(days, 4294967295.0)));
    }
    if (!w.ok)
        return fail("An original field is outside its validated section.");

    // The rebuilt sections, from the back of the archive to the front so that every position still holds.
    bool spliced = true;
    // Comes after all patches, as the first splice of a different length would make at() wrong for
    // positions behind it.
    if (v >= 104) {
        Writer s;
        s.u32(static_cast<uint32_t>(cheatNames.size()));
        for (const std::string& name : cheatNames) {
            // Checked here because the ok flag of this local Writer is not looked at afterwards.
            if (name.size() >= 4096)
                return fail("A rename cheat's name is too long to be saved.");
            s.string(name);
        }
        spliced = spliced && splice(w, base, entitiesEnd, cheatsStart, clockAt, s.bytes);
    }
    if (v >= 59) {
        Writer s;
        s.u32(static_cast<uint32_t>(awards.size()));
        for (int32_t x : awards)
            s.i32(x);
        spliced = spliced && splice(w, base, entitiesEnd, awardsStart, awardsEnd, s.bytes);
    }
    if (v >= 40) {
        if (researchStart + 4 > size)
            return fail("Research header is truncated.");
        Writer s;
        // The section's first four bytes are kept from the archive; only the records behind them
        // are rebuilt.
        s.run(a + researchStart, 4);
        for (const ResearchRecord& r : research) {
            s.i32(r.kind);
            // The kind decides the width of the value, so a record of kind 1 takes 4 + 4 + 1 = 9
            // bytes and one of kind 0 or 2 takes 12.
            s.i32(r.id);
            if (r.kind == 1)
                s.u8(static_cast<uint8_t>(r.value));
            else if (r.kind == 0 || r.kind == 2)
                s.i32(r.value);
            else
                return fail("An unknown research record cannot be encoded.");
        }
        // There is no count: the reader stops at the first negative kind.
        s.i32(-1);
        spliced = spliced && splice(w, base, entitiesEnd, researchStart, researchEnd, s.bytes);
    }
    // Nine zero bytes are the empty form of this section: two counts of zero and one single byte.
    if (v >= 97 && clearEvents)
        spliced = spliced && splice(w, base, entitiesEnd, eventsStart, eventsEnd, std::vector<uint8_t>(9, 0));
    if (thoughtsStart < thoughtsEnd) {
        Writer s;
        s.u32(static_cast<uint32_t>(thoughts.size()));
        for (const Thought& t : thoughts)
            for (uint32_t x : t.words)
                s.u32(x);
        spliced = spliced && splice(w, base, entitiesEnd, thoughtsStart, thoughtsEnd, s.bytes);
    }
    if (scenarioChanged && v > 50 && scenarioStart < scenarioEnd) {
        Writer s;
        const uint64_t valueBytes = 4 * uint64_t(scenarioValues.size());
        // The block length covers both inner length words: a name of 3 characters and two values
        // give 3 + 8 + 8 = 19. readSavedState refuses a block whose sum does not match.
        s.u32(static_cast<uint32_t>(scenarioName.size() + valueBytes + 8));
        s.u32(static_cast<uint32_t>(scenarioName.size()));
        s.run(reinterpret_cast<const uint8_t*>(scenarioName.data()), scenarioName.size());
        s.u32(static_cast<uint32_t>(valueBytes));
        for (int32_t x : scenarioValues)
            s.i32(x);
        spliced = spliced && splice(w, base, entitiesEnd, scenarioStart, scenarioEnd, s.bytes);
    }
    if (!spliced)
        return fail("A manager replacement is outside the original archive.");

    // Handed out only when it reads back exactly with every entity that was decoded here.
    int32_t decoded = 0;
    for (const Entity& e : entities)
        decoded += e.decoded ? 1 : 0;
    // A fresh reader parses the finished bytes, so a mistake in any section above shows up as a
    // failed encode instead of a broken archive.
    ZooReader check;
    if (!check.read({w.bytes.data(), w.bytes.size()}) || !check.exact || check.decodedEntities != decoded)
        return fail("The original-format validation failed.");
    out = std::move(w.bytes);
    error.clear();
    return true;
}

} // namespace kx1
