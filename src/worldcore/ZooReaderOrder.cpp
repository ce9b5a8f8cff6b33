// The decode of an archive in the base game's own section order, with the section boundaries.
#include "worldcore/ZooReader.h"

namespace kx1 {

namespace {

// Walks an archive from front to back with one cursor, keeping both the decoded records and the
// offsets that encode later patches and splices at. readInOrder collects the map part in locals
// and commits it once the entity list has been read, then passes the same cursor to
// readSavedState. The map can therefore be usable while the saved state is not: mapExact and exact
// report the two separately. The cursor's ok flag turns false on a failed read, and it is tested
// after each group of reads before their results count.
constexpr const char* savedStateLost = " (the map's part read exactly; no saved game state)";

// Copies the range; a null or reversed pair gives an empty vector instead of a failure.
std::vector<uint8_t> bytesBetween(const uint8_t* from, const uint8_t* to) {
    return from && to && to >= from ? std::vector<uint8_t>(from, to) : std::vector<uint8_t>();
}

void readTriple(ZooReader::Cursor& in, std::array<int32_t, 3>& out) {
    for (int32_t& v : out)
        v = in.i32();
}

} // namespace

// Parses the block mainly to find where it ends, since no length is stored. Parts that are only
// skipped here survive through the raw copy made by readHabitat.
bool ZooReader::readTankBlock(Cursor& in, Habitat& h) {
    const uint32_t v = in.version;
    h.tankBase = in.i32();
    in.skip(4);
    for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i)
        h.tankIds.push_back(in.i32());
    if (v <= 98)
        in.skip(uint64_t(in.count(8)) * 8);
    // An entry is 4 + 2 = 6 bytes before version 99, and 4 + 2 + 2 + 4 + 12 + 12 + 8 = 44 from
    // then on.
    for (uint32_t i = 0, n = in.count(v < 99 ? 6 : 44); i < n && in.ok; ++i) {
        TankEntry e;
        e.key = in.i32();
        e.kind = in.i16();
        if (v >= 99) {
            in.skip(2);
            e.value = in.f32();
            readTriple(in, e.groupA);
            readTriple(in, e.groupB);
            in.skip(8);
        }
        h.tankEntries.push_back(e);
    }
    if (v > 96) {
        in.skip(uint64_t(in.count(20)) * 20);
        h.tankWord = in.i32();
        h.tankShort = in.i16();
    }
    if (v > 104) {
        readTriple(in, h.tripleA);
        h.hasTripleA = true;
    }
    if (v > 105) {
        readTriple(in, h.tripleB);
        readTriple(in, h.tripleC);
        h.hasTriples = true;
    }
    if (v > 96) {
        in.skip(37);
        in.skip(uint64_t(in.count(14)) * 14);
    }
    if (v == 101)
        in.skip(1);
    return in.ok;
}

// Mirrors the habitat loop in encode field by field; a version bound changed in one must be
// changed in the other.
bool ZooReader::readHabitat(Cursor& in, Habitat& h) {
    const uint32_t v = in.version;
    h.tileX = in.i32();
    h.tileY = in.i32();
    h.name = in.string();
    h.wordA = in.i32();
    h.wordB = in.i32();
    h.wordC = in.i32();
    for (int32_t& value : h.values)
        value = in.i32();
    h.pairA = in.u64();
    h.pairB = in.u64();
    if (v > 82)
        h.lateWord = in.i32();
    if (v >= 85)
        h.isTank = in.u8() != 0;
    if (v >= 90) {
        h.hasTankBlock = in.u8() != 0;
        if (h.hasTankBlock) {
            // Marked before parsing, so that the bytes up to the new position can be kept whole
            // for writing back.
            const uint8_t* start = in.position();
            readTankBlock(in, h);
            if (in.ok)
                h.tankBlock = bytesBetween(start, in.position());
        }
    }
    if (h.isTank) {
        h.tankWordA = in.i32();
        h.tankWordB = in.i32();
        if (v > 87)
            h.tankFlag = in.u8() != 0;
        if (v > 99) {
            h.tankSwitch = in.u32() != 0;
            h.tankLevelA = in.i32();
            h.tankLevelB = in.i32();
        }
    }
    return in.ok;
}

// The section sits in two places: right after the habitats above version 96, and behind the
// marketing word in versions 89 to 96. Both callers share this parser.
void ZooReader::readShowSection(Cursor& in) {
    const uint32_t v = in.version;
    if (v <= 88)
        return;
    // The smallest show is a short, two words and an item count: 2 + 4 + 4 + 4 = 14 bytes.
    for (uint32_t i = 0, n = in.count(14); i < n && in.ok; ++i) {
        Show show;
        const uint8_t* showStart = in.position();
        show.kind = in.i16();
        show.wordA = in.i32();
        show.wordB = in.i32();
        // The smallest item is 2 + 2 + 8 bytes, four empty strings of 4 bytes each and 25 more,
        // which makes 53.
        for (uint32_t j = 0, items = in.count(53); j < items && in.ok; ++j) {
            ShowItem item;
            const uint8_t* itemStart = in.position();
            in.skip(2);
            item.kind = in.i16();
            in.skip(8);
            item.title = in.string();
            for (int k = 0; k < 3; ++k)
                in.string();
            in.skip(25);
            if (v > 102) {
                in.skip(8);
                in.string();
                in.string();
            }
            if (in.ok)
                item.raw = bytesBetween(itemStart, in.position());
            show.items.push_back(std::move(item));
        }
        if (in.ok) {
            show.raw = bytesBetween(showStart, in.position());
            shows.push_back(std::move(show));
        }
    }
    if (v > 96) {
        // Both shorts are read before either is stored, so a truncated pair leaves the members as
        // they were.
        int16_t a = in.i16();
        int16_t b = in.i16();
        if (in.ok) {
            showWordA = a;
            showWordB = b;
        }
    }
}

// Returns true as soon as the map part is complete, even if the saved state fails; callers that
// need the latter must look at exact. A false result comes before any map record is committed.
bool ZooReader::readInOrder(Buffer buffer) {
    if (!buffer.data || buffer.size <= 7)
        return false;
    const uint8_t* data = buffer.data;
    const uint32_t v =
        uint32_t(data[4]) | (uint32_t(data[5]) << 8) | (uint32_t(data[6]) << 16) | (uint32_t(data[7]) << 24);
    Cursor in(data, buffer.size, v);
    in.skip(8);

    if (v < 38 || v > 106) {
        failure = "a version the original refuses";
        return false;
    }
    // 1033 stands in both for versions without a language word and for a stored zero.
    language = 1033;
    if (v >= 69) {
        uint32_t l = in.u32();
        language = l == 0 ? 1033 : l;
    }
    if (v >= 82)
        headerWord = in.i32();
    uint32_t w = in.u32();
    uint32_t h = in.u32();
    int32_t vx = in.i32();
    int32_t vy = in.i32();
    // The sizes are read unsigned, so a negative number appears as a huge one and fails the upper
    // bound.
    if (!in.ok || w < 1 || w > maxMapSize || h < 1 || h > maxMapSize) {
        failure = "habitats: the map's size";
        return false;
    }
    headerEnd = in.offset();

    std::vector<Habitat> readHabitats;
    for (uint32_t i = 0, n = in.count(76); i < n && in.ok; ++i) {
        Habitat habitat;
        if (readHabitat(in, habitat))
            readHabitats.push_back(std::move(habitat));
    }
    if (in.ok) {
        habitatsEnd = in.offset();
        if (v >= 64)
            in.u32();
        showsStart = in.offset();
        if (v > 96)
            readShowSection(in);
        showsEnd = in.offset();
    }
    if (!in.ok) {
        failure = "habitats and shows";
        return false;
    }

    uint32_t preGrid = in.u32();
    uint64_t grid = in.offset();
    // The tiles are only stepped over here, ten bytes each, with the product taken in 64 bits;
    // gridOffset remembers where they start.
    in.skip(uint64_t(w) * h * 10);
    if (!in.ok) {
        failure = "tiles";
        return false;
    }

    std::vector<Entity> readEntities;
    int32_t decoded = 0;
    for (uint32_t i = 0, n = in.count(v < 70 ? 12 : 16); i < n && in.ok; ++i) {
        Entity e;
        e.className = in.string();
        e.typeName = in.string();
        e.itemName = in.string();
        if (!in.ok)
            break;
        if (v < 70) {
            // Parsed in place over the rest of the archive, so that body offsets count from the body's start.
            Cursor bodyIn(in.position(), in.left(), v);
            // Without a body size the next entity can only be found by parsing this one, so one
            // unknown body ends the whole read.
            if (!knownClass(e.className) || !parseBody(bodyIn, e)) {
                failure = "an entity of an unknown class, in a file without body sizes";
                return false;
            }
            e.payload = bytesBetween(in.position(), bodyIn.position());
            in.skip(bodyIn.offset());
            e.decoded = true;
            ++decoded;
        } else {
            uint32_t s = in.u32();
            const uint8_t* body = in.take(s);
            if (!in.ok)
                break;
            if (s != 0 && knownClass(e.className)) {
                Cursor bodyIn(body, s, v);
                // Parsed into a copy, so a body that fails halfway leaves no half-filled fields in
                // e. The parse also counts as failed when bytes remain.
                Entity copy = e;
                if (parseBody(bodyIn, copy) && bodyIn.left() == 0) {
                    e = std::move(copy);
                    e.decoded = true;
                    ++decoded;
                }
            }
            // The raw body is kept for decoded entities too, as encode copies unmodelled spans
            // from it.
            e.payload.assign(body, body + s);
            // Four bytes of class word, twelve of position, four skipped and four of id make 24.
            // This gives an undecoded entity a place and perhaps a name without marking it
            // decoded.
            if (!e.decoded && s >= 24) {
                Cursor words(body, s, v);
                words.skip(4);
                e.x = words.i32();
                e.y = words.i32();
                e.z = words.i32();
                words.skip(4);
                e.id = words.u32();
                if (s >= 28) {
                    uint32_t length = words.u32();
                    // The cap of 256 is tested first, so the sum cannot wrap; in a body of 40
                    // bytes a name of 12 fits and one of 13 is ignored.
                    if (length < 256 && 28 + length <= s)
                        e.name.assign(reinterpret_cast<const char*>(body + 28), length);
                }
            }
        }
        readEntities.push_back(std::move(e));
    }
    if (!in.ok) {
        failure = "entities";
        return false;
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    viewX = vx;
    viewY = vy;
    gridOffset = grid;
    habitats = std::move(readHabitats);
    preGridWord = preGrid;
    entities = std::move(readEntities);
    decodedEntities = decoded;
    mapExact = true;
    entitiesEnd = in.offset();

    // The result is not used, because a lost saved state must not discard the map read above.
    readSavedState(in);
    return true;
}

// The saved game state after the entity list. A failure here only leaves `exact` false with its reason.
bool ZooReader::readSavedState(Cursor& in) {
    const uint32_t v = in.version;
    auto fail = [&](const char* why) {
        failure = std::string(why) + savedStateLost;
        return false;
    };

    for (int32_t& word : savedView)
        word = in.i32();
    scenarioStart = in.offset();
    uint32_t block = in.u32();
    if (in.ok && block != 0 && v > 50) {
        uint32_t nameLength = in.u32();
        const uint8_t* name = in.take(nameLength);
        if (in.ok) {
            scenarioName.assign(reinterpret_cast<const char*>(name), nameLength);
            // Padding zeros are cut from the name, though the length check below still uses the
            // stored length.
            while (!scenarioName.empty() && scenarioName.back() == '\0')
                scenarioName.pop_back();
        }
        uint32_t valueBytes = in.u32();
        // Tested before the loop, so a damaged length cannot make it append values that are not
        // there.
        if (in.ok && valueBytes > in.left())
            in.ok = false;
        if (in.ok && valueBytes >= 4)
            for (uint32_t i = 0; i < valueBytes / 4; ++i)
                scenarioValues.push_back(in.i32());
        if (!in.ok)
            return fail("the view and the scenario's block");
        // The values must be whole words and the parts must fill the block exactly, 8 being the
        // two inner length words.
        if (valueBytes % 4 != 0 || uint64_t(block) != uint64_t(nameLength) + valueBytes + 8)
            return fail("the scenario's block");
    } else {
        in.skip(block);
    }
    if (!in.ok)
        return fail("the view and the scenario's block");
    scenarioEnd = in.offset();

    for (uint32_t i = 0, n = in.count(8); i < n && in.ok; ++i) {
        NameCounter counter;
        counter.name = in.string();
        counter.count = in.i32();
        if (in.ok)
            nameCounters.push_back(std::move(counter));
    }
    if (!in.ok)
        return fail("the name counters");
    countersEnd = in.offset();

    in.skip(17);
    uint32_t books = in.u32();
    in.skip(16);
    booksHeaderA = in.i32();
    booksHeaderB = in.i32();
    uint32_t rows = in.u32();
    uint32_t columns = in.u32();
    // Each row takes C + 13 words; empty books need no bytes at all.
    uint64_t words = in.left() / 4;
    // Guards the resizes below: with 10 columns and 200 words left, 200 / 23 allows 8 rows and
    // refuses 9.
    if (!in.ok || uint64_t(rows) > words / (uint64_t(columns) + 13))
        return fail("the zoo's books");
    booksMonths.resize(rows);
    for (auto& month : booksMonths)
        for (int32_t& word : month)
            word = in.i32();
    booksTable.clear();
    if (rows > 0) // only then is the column count bounded by the bytes left
        booksTable.assign(rows, std::vector<int32_t>(columns));
    for (auto& row : booksTable)
        for (int32_t& word : row)
            word = in.i32();
    booksTotals.resize(rows);
    for (int32_t& word : booksTotals)
        word = in.i32();
    if (!in.ok)
        return fail("the zoo's books");
    booksEnd = in.offset();

    // The value for version 38, which does not store one.
    float status = 49.0f;
    if (v >= 39)
        status = in.f32();
    if (v > 70)
        in.skip(8);
    dateStart = in.offset();
    // Date, cash, status and the books word stay in locals until everything has been read, so a
    // later failure does not change the members.
    std::array<int16_t, 8> readDate{};
    for (int16_t& word : readDate)
        word = in.i16();
    dateEnd = in.offset();
    float readCash = in.f32();
    if (v > 72)
        in.skip(4);
    if (!in.ok)
        return fail("the date and the cash");

    thoughtsStart = in.offset();
    for (uint32_t i = 0, n = in.count(20); i < n && in.ok; ++i) {
        Thought t;
        for (uint32_t& word : t.words)
            word = in.u32();
        thoughts.push_back(t);
    }
    thoughtsEnd = in.offset();
    in.skip(4);
    thoughtsExtra = in.i32();
    if (!in.ok)
        return fail("the thoughts");

    eventsStart = in.offset();
    if (v > 96) {
        in.skip(uint64_t(in.count(20)) * 20);
        in.skip(uint64_t(in.count(20)) * 20);
        in.skip(1);
    }
    // Up to version 96 there is no event section, and its start and end coincide.
    eventsEnd = researchStart = in.offset();
    if (v > 39) {
        in.skip(4);
        // A negative kind ends the list; the bound only keeps the loop finite.
        for (int i = 0; i < 100000 && in.ok; ++i) {
            ResearchRecord r;
            r.kind = in.i32();
            if (!in.ok || r.kind < 0)
                break;
            r.id = in.i32();
            if (r.kind == 0 || r.kind == 2)
                r.value = in.i32();
            else if (r.kind == 1)
                r.value = in.u8();
            else if (in.ok)
                return fail("a research record of an unknown kind");
            if (in.ok)
                research.push_back(r);
        }
    }
    if (!in.ok)
        return fail("the events and the research");
    researchEnd = awardsStart = in.offset();

    if (v > 58)
        for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i)
            awards.push_back(in.i32());
    awardsEnd = marketingAt = in.offset();
    if (v > 59)
        marketing = in.u32();
    if (v >= 89 && v <= 96 && in.ok)
        readShowSection(in);
    cheatsStart = in.offset();
    if (v > 103)
        for (uint32_t i = 0, n = in.count(4); i < n && in.ok; ++i) {
            std::string name = in.string();
            if (in.ok)
                cheatNames.push_back(std::move(name));
        }
    clockAt = in.offset();
    if (v >= 67) {
        uint32_t thousandths = in.u32();
        uint32_t days = in.u32();
        // The remainder keeps the fraction below one day: 12 days and 250 thousandths give 12.25,
        // and so would 1250.
        if (in.ok)
            worldClock = double(days) + double(thousandths % 1000) / 1000.0;
    } else if (v >= 58) {
        in.skip(12);
    }
    if (!in.ok)
        return fail("the awards, marketing, cheats or the world clock");

    exact = true;
    // Goes back to the start by the offset and keeps only the bytes that were read. From version
    // 67 the archive thus ends right after the clock, as encode expects when it patches those
    // eight bytes.
    archive.assign(in.position() - in.offset(), in.position());
    cash = readCash;
    statusValue = status;
    booksWord = books;
    date = readDate;
    return true;
}

} // namespace kx1
