// The body layouts of the archive's entity classes.
#include "worldcore/ZooReader.h"

#include <algorithm>

namespace kx1 {

namespace {

using Cursor = ZooReader::Cursor;
using Entity = ZooReader::Entity;

// The layouts parseBody chooses from. Classes that share one but differ in detail, such as
// "keeper" and "tour" or "tankwall", are told apart again by className inside the layout's reader.
enum class BodyKind { Plain, Ambient, Filter, Rubble, Building, Fence, Animal, Guest, Staff, Unknown };

// Names must match exactly, including case; anything else becomes Unknown.
BodyKind bodyKind(const std::string& c) {
    if (c == "objects" || c == "food" || c == "paths")
        return BodyKind::Plain;
    if (c == "ambient")
        return BodyKind::Ambient;
    if (c == "filter")
        return BodyKind::Filter;
    if (c == "rubble")
        return BodyKind::Rubble;
    if (c == "building")
        return BodyKind::Building;
    if (c == "fences" || c == "tankwall")
        return BodyKind::Fence;
    if (c == "animals")
        return BodyKind::Animal;
    if (c == "guests")
        return BodyKind::Guest;
    if (c == "staff" || c == "keeper" || c == "maint" || c == "tour" || c == "helicopter")
        return BodyKind::Staff;
    return BodyKind::Unknown;
}

// Stops at the first failed read, so a large count cannot keep the loop spinning. Callers get `n`
// from count(4), because even an empty string takes its four length bytes.
void skipStrings(Cursor& in, uint32_t n) {
    for (uint32_t i = 0; i < n && in.ok; ++i)
        in.string();
}

// The part all layouts share: position, facing, id and name. It follows one or two lead words in
// the placed classes but closes the body of animals, guests and staff. The start and end offsets
// are relative to the cursor's first byte.
void readPlacement(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    e.placementStart = in.offset();
    e.x = in.i32();
    e.y = in.i32();
    e.z = in.i32();
    // Stored as a whole word, of which only the low three bits count: 9 becomes 1.
    e.facing = static_cast<uint8_t>(in.u32() & 7);
    e.id = in.u32();
    e.name = in.string();
    if (v <= 62)
        in.string();
    in.skip(5);
    if (v > 57)
        in.skip(1);
    // At least one group is present, and the byte closing each group says whether another follows.
    // A shorter block for each group comes after all of them, hence the count: closing bytes 1, 1,
    // 0 mean three groups and then three blocks.
    if (v > 62) {
        uint64_t groups = 0;
        bool more = true;
        while (more && in.ok) {
            ++groups;
            in.string();
            in.skip(1);
            skipStrings(in, in.count(4));
            in.string();
            in.string();
            skipStrings(in, in.count(4));
            in.skip(3);
            more = in.u8() != 0;
        }
        for (uint64_t g = 0; g < groups && in.ok; ++g) {
            skipStrings(in, in.count(4));
            in.skip(4);
        }
    }
    // Kept as raw bytes. A length beyond the bytes left makes take return null, and placementExtra
    // then stays as it was.
    if (v > 66) {
        uint32_t n = in.u32();
        const uint8_t* extra = in.take(n);
        if (extra)
            e.placementExtra.assign(extra, extra + n);
    }
    e.placementEnd = in.offset();
}

// Steps over a part from which no values are kept; only its start is recorded, which is where the
// class's own head ends. A version 100 body takes 54 bytes here for a guest, and 56 to 60 when
// `paired` adds its two flags.
void readUnitMiddle(Cursor& in, Entity& e, bool paired) {
    const uint32_t v = in.version;
    e.headLength = e.middleStart = in.offset();
    if (v <= 57)
        in.skip(1);
    in.skip(6);
    in.skip(v > 90 ? 12 : 8);
    in.skip(16);
    // This run gets shorter from version 86 on, whereas the one in readUnitTail grows at the same
    // version.
    in.skip(v >= 86 ? 12 : 16);
    in.skip(6);
    // Only a flag of exactly 1 is followed by two more bytes; other values stand alone.
    if (paired && v > 96)
        for (int i = 0; i < 2; ++i)
            if (in.u8() == 1)
                in.skip(2);
    if (v > 97)
        in.skip(2);
}

// Closes the body of animals, guests and staff. Nearly all of it is skipped, but each length must
// be right, because the placement at the end is found only by having consumed everything before
// it.
void readUnitTail(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    in.skip(12);
    in.skip(16);
    in.skip(v >= 86 ? 24 : 16);
    in.skip(2);
    if (v > 52)
        in.skip(8);
    if (v > 71)
        in.skip(8);
    in.skip(4);
    in.skip(v >= 75 ? 12 : 8);
    in.skip(4);
    in.string();
    in.skip(1);
    // The element size depends on the version and serves both the plausibility test and the skip:
    // version 90 with a count of 5 skips 60 bytes.
    uint64_t element = v >= 84 ? 12 : 8;
    in.skip(uint64_t(in.count(element)) * element);
    if (v > 45)
        in.skip(1);
    if (v > 61)
        in.skip(1);
    if (v > 83) {
        in.skip(4);
        e.unitWord = in.i32();
        // Before version 93 unitWord itself decides what follows; later a separate word does. A 3
        // brings a block of 33 or 13 bytes, smaller values bring nothing, and larger ones have no
        // layout here, so the body is refused.
        int32_t test = v < 93 ? e.unitWord : in.i32();
        if (test == 3)
            in.skip(v >= 96 ? 33 : 13);
        else if (test > 3)
            in.ok = false;
    }
    if (v > 84)
        in.string();
    if (v > 97)
        in.skip(2);
    readPlacement(in, e);
}

// Reads an animal's own fields in archive order, with version tests for the fields that came or
// went. The indexes of animalValues do not follow that order: 15 is read before 14. isAnimal is
// set even after a failed read, so parseBody's result has to be checked.
void readAnimalHead(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    for (int32_t& w : e.animalHead)
        w = in.i32();
    e.animalFlagA = in.u8() != 0;
    e.animalFlagB = in.u8() != 0;
    in.skip(3);
    e.animalWord = in.i32();
    in.skip(21);
    std::string sex = in.string();
    // Only a text starting with a capital M makes a male; an empty one, which a failed read also
    // yields, counts as female.
    e.female = sex.empty() || sex[0] != 'M';
    in.string();
    for (int i = 0; i < 10; ++i)
        e.animalValues[i] = in.i32();
    in.skip(4);
    if (v <= 53)
        in.skip(4);
    in.skip(4);
    e.animalValues[10] = in.i32();
    e.animalLevel = in.i32();
    e.animalBools[0] = in.u8() != 0;
    in.skip(12);
    e.animalValues[11] = in.i32();
    e.animalValues[12] = in.i32();
    in.skip(4);
    e.animalPairA = in.u64();
    e.animalPairB = in.u64();
    in.skip(2);
    if (v > 40)
        in.skip(8);
    if (v > 42) {
        in.skip(4);
        e.animalValues[13] = in.i32();
        // Tells a value read from the archive apart from the default 0 that older versions leave
        // in animalValues[13].
        e.animalLate = true;
        in.skip(4);
        e.animalBools[1] = in.u8() != 0;
    }
    if (v > 43)
        e.animalBools[2] = in.u8() != 0;
    if (v > 45)
        in.skip(4);
    if (v > 46) {
        // The block follows only when the word is exactly 1, and is four bytes longer after
        // version 80.
        e.animalBlock = in.u32() == 1;
        if (e.animalBlock)
            in.skip(v > 80 ? 32 : 28);
    }
    if (v > 51) {
        in.skip(9);
        e.animalBools[3] = in.u8() != 0;
    }
    if (v > 53)
        e.animalBools[4] = in.u8() != 0;
    // The byte exists in version 57, is absent in 58 to 60 and is back from 61 on.
    if (v == 57 || v > 60)
        in.skip(1);
    if (v > 75)
        e.animalBools[5] = in.u8() != 0;
    if (v >= 77) {
        in.skip(4);
        e.animalValues[15] = in.i32();
    }
    if (v > 77)
        in.skip(1);
    if (v > 78) {
        e.animalBools[6] = in.u8() != 0;
        e.animalValues[14] = in.i32();
    }
    if (v > 86)
        in.skip(8);
    if (v > 100)
        in.skip(8);
    e.isAnimal = true;
}

// Reads a guest's own fields. The first ten guestValues come in one run, the last two further down
// between other fields.
void readGuestHead(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    for (int32_t& w : e.guestHead)
        w = in.i32();
    e.guestBools[2] = in.u8() != 0;
    in.skip(20);
    if (v > 66) {
        in.skip(8);
    } else {
        in.skip(4);
        in.skip(8);
    }
    if (v <= 64)
        in.skip(6);
    for (int i = 0; i < 10; ++i)
        e.guestValues[i] = in.i32();
    // Every word is consumed to keep the cursor in step, but only the first five are stored: of
    // seven, the last two are dropped.
    for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i) {
        int32_t w = in.i32();
        if (i < e.guestFirst.size())
            e.guestFirst[i] = w;
    }
    for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i)
        e.guestList.push_back(in.i32());
    if (v > 93) {
        in.skip(4);
        in.string();
    } else {
        in.string();
        in.string();
    }
    // Reading into two locals fixes which word comes first, as the order in which call arguments
    // are evaluated is not specified.
    for (uint32_t i = 0, n = in.count(8); i < n && in.ok; ++i) {
        int32_t a = in.i32();
        int32_t b = in.i32();
        e.guestPairs.emplace_back(a, b);
    }
    e.guestValues[10] = in.i32();
    e.guestBools[0] = in.u8() != 0;
    e.guestBools[1] = in.u8() != 0;
    in.skip(4);
    e.guestBools[3] = in.u8() != 0;
    in.skip(1);
    e.guestPair = in.u64();
    e.guestValues[11] = in.i32();
    in.skip(10);
    if (v > 41)
        e.guestShort = in.i16();
    if (v > 53)
        in.skip(1);
    if (v > 55)
        in.skip(1);
    if (v >= 65)
        e.guestLate = in.i32();
    e.isGuest = true;
}

// Each class puts its own block ahead of the fields all five share; plain "staff" has none and
// goes straight to those.
void readStaffHead(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    const std::string& c = e.className;
    if (c == "keeper") {
        in.skip(21);
        if (v >= 52 && v <= 74)
            in.skip(4);
    } else if (c == "maint") {
        in.skip(4);
        if (v > 91) {
            in.skip(10);
            uint32_t n = in.count(1);
            const uint8_t* flags = in.take(n);
            // take has already consumed all n flags; at most four are stored. With fewer than
            // four, the remaining ones keep their default of true.
            for (uint32_t i = 0; flags && i < n && i < e.maintFlags.size(); ++i)
                e.maintFlags[i] = flags[i] != 0;
        }
    } else if (c == "tour") {
        in.skip(4);
        // After the first word, versions 54 to 64 hold tourWord and four skipped bytes, 65 holds
        // tourWord and a list, and later ones add a byte behind the list.
        if (v > 53) {
            e.tourWord = in.i32();
            if (v > 64) {
                for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i)
                    e.tourList.push_back(in.i32());
                if (v > 65)
                    in.skip(1);
            } else {
                in.skip(4);
            }
        }
    } else if (c == "helicopter") {
        if (v > 74)
            in.skip(12);
    }
    e.staffA = in.i32();
    e.staffB = in.i32();
    for (uint32_t i = 0, n = in.count(8); i < n && in.ok; ++i) {
        int32_t a = in.i32();
        int32_t b = in.i32();
        e.staffPairs.emplace_back(a, b);
    }
    if (v >= 75)
        e.staffLate = in.i32();
    e.isStaff = true;
}

void readFilterTail(Cursor& in, Entity& e) {
    e.filterWord = in.i32();
    // From version 95 on, 32 more bytes follow: three words, two 64-bit values and a last word.
    if (in.version >= 95) {
        for (int32_t& w : e.filterTriple)
            w = in.i32();
        e.filterPairA = in.u64();
        e.filterPairB = in.u64();
        e.filterTail = in.i32();
    }
}

void readRubbleTail(Cursor& in, Entity& e) {
    for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i)
        e.rubbleList.push_back(in.i32());
    e.rubbleWord = in.i32();
}

// Keeps no values and only moves the cursor over the building's part behind the placement.
// Versions below 45 and version 67 have nothing after the 28 bytes.
void readBuildingTail(Cursor& in) {
    const uint32_t v = in.version;
    in.skip(16);
    in.skip(uint64_t(in.count(8)) * 8);
    in.skip(28);
    if (v >= 45 && v <= 47) {
        in.skip(2);
    } else if (v >= 48 && v <= 66) {
        // The length is stored in front of the run it describes; one that is too long clears ok.
        in.skip(in.u32());
    } else if (v >= 68) {
        in.skip(4);
        if (v > 73)
            in.skip(4);
        if (v >= 75)
            in.skip(uint64_t(in.count(4)) * 4);
    }
}

void readFenceTail(Cursor& in, Entity& e) {
    const uint32_t v = in.version;
    if (v > 54) {
        // Lets fenceA and fenceB of 0 be told apart from an older archive that does not hold them.
        e.hasFenceExtra = true;
        e.fenceA = in.i32();
        e.fenceB = in.i32();
        in.skip(8);
    }
    if (e.className == "tankwall" && v > 100) {
        e.tankWallFlag = in.u8() != 0;
        in.skip(1);
    }
}

} // namespace

bool ZooReader::knownClass(const std::string& className) {
    return bodyKind(className) != BodyKind::Unknown;
}

// className must be set beforehand, since it picks the layout, and the entity should be fresh,
// since the lists are appended to. True means that the reads succeeded, not that the body was used
// up; after a false the entity may be partly filled.
bool ZooReader::parseBody(Cursor& in, Entity& e) {
    switch (bodyKind(e.className)) {
    case BodyKind::Plain:
        e.classWord = in.i32();
        readPlacement(in, e);
        break;
    case BodyKind::Ambient:
        e.ambientA = in.i32();
        e.ambientB = in.i32();
        readPlacement(in, e);
        break;
    case BodyKind::Filter:
        e.classWord = in.i32();
        readPlacement(in, e);
        readFilterTail(in, e);
        break;
    case BodyKind::Rubble:
        e.classWord = in.i32();
        readPlacement(in, e);
        readRubbleTail(in, e);
        break;
    case BodyKind::Building:
        e.classWord = in.i32();
        readPlacement(in, e);
        readBuildingTail(in);
        break;
    case BodyKind::Fence:
        e.classWord = in.i32();
        readPlacement(in, e);
        readFenceTail(in, e);
        break;
    case BodyKind::Animal:
        // Head, middle and tail must run in this order, each starting where the one before
        // stopped; the position and id arrive last, with the tail.
        readAnimalHead(in, e);
        readUnitMiddle(in, e, true);
        readUnitTail(in, e);
        break;
    case BodyKind::Guest:
        readGuestHead(in, e);
        // Guests lack the two optional flags in the middle part that animals and staff have after
        // version 96.
        readUnitMiddle(in, e, false);
        readUnitTail(in, e);
        break;
    case BodyKind::Staff:
        readStaffHead(in, e);
        readUnitMiddle(in, e, true);
        readUnitTail(in, e);
        break;
    case BodyKind::Unknown:
        // Nothing has been read at this point, so the cursor stays where it was and its ok is
        // unchanged.
        return false;
    }
    return in.ok;
}

} // namespace kx1
