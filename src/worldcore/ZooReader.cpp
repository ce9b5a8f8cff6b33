/*
 * Turns the bytes of a map archive into a size, a view position, tiles and entities, working in a
 * second reader that replaces this one when the read succeeds. Control starts in read: it tests
 * magic and version and lets readInOrder decode; where mapExact stays unset, it takes the size
 * from fixed offsets, the grid from findTileGrid and the entities from readObjectList. Both routes
 * meet at gridOffset, where one loop unpacks the ten-byte tile records. The Cursor reads go
 * through take, whose sticky ok flag lets a caller test once after several reads.
 */
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace kx1 {

namespace {

// Reports a read of `size` bytes at `offset` that the buffer cannot serve; false then.
bool checkBounds(const uint8_t* data, uint64_t count, uint64_t offset, uint64_t size) {
    if (!data) {
        SDL_Log("MemoryManager: checkBounds failed - data is null");
        return false;
    }
    // Testing the offset first keeps count - offset from wrapping, and subtracting instead of
    // adding offset + size avoids overflow for huge values.
    if (offset > count || size > count - offset) {
        SDL_Log("MemoryManager: checkBounds failed - Overflow (Offset: %zu, Size: %zu, Buffer: %zu)",
                static_cast<size_t>(offset), static_cast<size_t>(size), static_cast<size_t>(count));
        return false;
    }
    return true;
}

uint32_t wordAt(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The u32 at `offset`, or nothing when it does not fit (quietly: the old search tolerates short files).
bool wordIfThere(const uint8_t* data, uint64_t count, uint64_t offset, uint32_t& out) {
    // On failure `out` keeps what the caller put there; read relies on this for its default size
    // and view.
    if (offset > count || count - offset < 4)
        return false;
    out = wordAt(data + offset);
    return true;
}

int clampInto(int v, int size) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow:
    // size 100 gives 0 to 99, size 0 gives 0.
    return std::clamp(v, 0, std::max(size - 1, 0));
}

// Judges ten readable bytes as a tile record: height within 64 of zero, terrain below
// terrainTypes, last three bytes zero. Bytes 4 and 6, slope and edges, may hold anything and are
// not tested.
bool plausibleRecord(const uint8_t* r) {
    int32_t h = static_cast<int32_t>(wordAt(r));
    return h >= -64 && h <= 64 && r[5] <= 17 && r[7] == 0 && r[8] == 0 && r[9] == 0;
}

} // namespace

bool ZooReader::Cursor::need(uint64_t n) {
    if (!ok || n > left_) {
        ok = false;
        return false;
    }
    return true;
}

const uint8_t* ZooReader::Cursor::take(uint64_t n) {
    // A refused read moves nothing, so offset() still tells where the decode stopped.
    if (!need(n))
        return nullptr;
    const uint8_t* p = at_;
    at_ += n;
    left_ -= n;
    return p;
}

uint8_t ZooReader::Cursor::u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

int16_t ZooReader::Cursor::i16() {
    const uint8_t* p = take(2);
    // The bytes are joined unsigned and only then made signed, so FE FF becomes -2.
    return p ? static_cast<int16_t>(uint16_t(p[0]) | (uint16_t(p[1]) << 8)) : 0;
}

uint32_t ZooReader::Cursor::u32() {
    const uint8_t* p = take(4);
    return p ? wordAt(p) : 0;
}

uint64_t ZooReader::Cursor::u64() {
    // Separate statements fix the order of the two reads. If only the low word is there, the
    // result is 0 and not half a value.
    uint64_t low = u32();
    uint64_t high = u32();
    return ok ? low | (high << 32) : 0;
}

float ZooReader::Cursor::f32() {
    uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void ZooReader::Cursor::skip(uint64_t n) {
    take(n);
}

uint32_t ZooReader::Cursor::count(uint64_t minimum) {
    uint32_t n = u32();
    if (!ok)
        return 0;
    // Dividing avoids the overflow that n * minimum could cause. With 20 bytes left after the
    // count and a minimum of 8, a count of 2 passes and 3 is refused; a minimum of 0 turns the
    // test off.
    if (minimum > 0 && left_ / minimum < n) {
        ok = false;
        return 0;
    }
    return n;
}

std::string ZooReader::Cursor::string(uint64_t limit) {
    uint32_t n = u32();
    if (!ok)
        return {};
    // The limit itself is already too long: 1025 admits at most 1024 bytes.
    if (n >= limit || n > left_) {
        ok = false;
        return {};
    }
    const uint8_t* p = take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Looks for width * height plausible records in a row, ten bytes apart, trying starts up to 65536
// bytes past `start`. Returning 0 for "not found" is unambiguous for read, which never searches
// from offset 0.
uint64_t ZooReader::findTileGrid(const uint8_t* data, uint64_t count, uint64_t start, int width, int height) {
    if (!data || width <= 0 || height <= 0)
        return 0;
    uint64_t n = uint64_t(width) * uint64_t(height);
    uint64_t g = 10 * n;
    if (start > count || count - start < g)
        return 0;
    // The last start to try, at which the whole grid still fits. For a 2x2 grid (40 bytes) in 100
    // bytes with start 20, it is 60.
    uint64_t limit = std::min(start + 65536, count - g);
    uint64_t span = limit + g;
    // run[i] counts the plausible records that follow each other from offset start + i.
    std::vector<uint32_t> run(span - start + 10, 0);
    // Going backwards means run[i + 10] is already known, so each offset is judged once. The ten
    // spare zero entries end the chains at the top of the range.
    for (uint64_t p = span; p-- > start;) {
        uint64_t i = p - start;
        run[i] = (p + 10 <= count && plausibleRecord(data + p)) ? run[i + 10] + 1 : 0;
    }
    for (uint64_t p = start; p <= limit; ++p) {
        if (run[p - start] < n)
            continue;
        uint64_t best = p;
        // Zero bytes ahead of the grid can make a shifted start look plausible too. The nine
        // following offsets are the other alignments of the same stride, and the last one with a
        // full run wins.
        for (uint64_t q = p + 1; q <= p + 9 && q <= limit; ++q)
            if (run[q - start] >= n)
                best = q;
        return best;
    }
    return 0;
}

// Appends to `entities`, so read empties that list before the fallback. An object cut short is
// dropped, while those before it stay.
void ZooReader::readObjectList(const uint8_t* data, uint64_t count, uint64_t position) {
    Cursor in(data, count, version);
    in.skip(position);
    uint32_t announced = in.u32();
    if (!in.ok || announced > 1000000) {
        SDL_Log("[ZooReader] No object list");
        return;
    }
    uint32_t read = 0;
    for (; read < announced; ++read) {
        Entity e;
        e.className = in.string(1025);
        e.typeName = in.string(1025);
        e.itemName = in.string(1025);
        uint32_t size = in.u32();
        const uint8_t* body = in.take(size);
        if (!in.ok)
            break;
        e.payload.assign(body, body + size);
        // These offsets fit a body with one word before its placement, as parseBody reads it for
        // "objects": word, x, y, z, facing, id, then the name's length and text.
        if (size >= 24) {
            e.x = static_cast<int32_t>(wordAt(body + 4));
            e.y = static_cast<int32_t>(wordAt(body + 8));
            e.z = static_cast<int32_t>(wordAt(body + 12));
            e.id = wordAt(body + 20);
        }
        if (size >= 28) {
            uint32_t length = wordAt(body + 24);
            // The cap of 256 also keeps 28 + length from wrapping. A 40-byte body has room for a
            // name of up to 12 bytes.
            if (length < 256 && 28 + length <= size)
                e.name.assign(reinterpret_cast<const char*>(body + 28), length);
        }
        entities.push_back(std::move(e));
    }
    if (read < announced)
        SDL_Log("[ZooReader] Object list ended early at %u of %u", read, announced);
    SDL_Log("[ZooReader]   %zu objects", entities.size());
}

bool ZooReader::read(Buffer buffer) {
    // Decoded into a fresh reader and taken over only on success.
    ZooReader next;
    next.guestUnitValue = guestUnitValue;
    const uint8_t* data = buffer.data;
    uint64_t size = data ? buffer.size : 0;

    SDL_Log("[ZooReader] Loading map file (%zu bytes)", static_cast<size_t>(buffer.size));
    // Both checks run before the test so that each can log; memcmp is reached only when the first
    // eight bytes exist.
    bool haveMagic = checkBounds(data, size, 0, 4);
    bool haveVersion = checkBounds(data, size, 4, 4);
    if (!haveMagic || !haveVersion || std::memcmp(data, "XKDW", 4) != 0) {
        SDL_Log("[ZooReader] ERROR: Not a XKDW map file");
        // Bytes that are no archive at all leave nothing of an earlier archive behind to be taken for theirs.
        *this = std::move(next);
        return false;
    }
    next.version = wordAt(data + 4);

    if (next.readInOrder({data, size})) {
        next.viewX = clampInto(next.viewX, next.width);
        next.viewY = clampInto(next.viewY, next.height);
        SDL_Log("[ZooReader]   Read in the original's order: %zu habitats, %zu entities (%d decoded)",
                next.habitats.size(), next.entities.size(), next.decodedEntities);
    } else {
        SDL_Log("[ZooReader]   Not read in the original's order (%s): the old search instead", next.failure.c_str());
        // Whatever the stopped decode had gathered must go, or readObjectList would append the
        // same entities again.
        next.entities.clear();
        next.thoughts.clear();
        // The old search knows no sections: what the failed decode marked does not describe this archive.
        next.headerEnd = next.habitatsEnd = next.showsStart = next.showsEnd = next.entitiesEnd = next.countersEnd =
            next.booksEnd = next.dateStart = next.dateEnd = next.researchStart = next.researchEnd = next.awardsStart =
                next.awardsEnd = next.eventsStart = next.eventsEnd = next.thoughtsStart = next.thoughtsEnd =
                    next.marketingAt = next.cheatsStart = next.clockAt = next.scenarioStart = next.scenarioEnd = 0;
    }

    if (!next.mapExact) {
        // Width and height sit at 12 and 16 before version 82, at 16 and 20 from then on, with the
        // two view words after them.
        uint64_t at = next.version < 82 ? 12 : 16;
        uint32_t w = 0, h = 0;
        wordIfThere(data, size, at, w);
        wordIfThere(data, size, at + 4, h);
        if (w < 1 || w > maxMapSize || h < 1 || h > maxMapSize) {
            SDL_Log("[ZooReader] ERROR: Bad dimensions %ux%u (version %u)", w, h, next.version);
            return false;
        }
        next.width = static_cast<int32_t>(w);
        next.height = static_cast<int32_t>(h);
        // Preset to the middle of the map, which stays when the file is too short for the view
        // words: width 100 gives 50.
        uint32_t vx = w / 2, vy = h / 2;
        wordIfThere(data, size, at + 8, vx);
        wordIfThere(data, size, at + 12, vy);
        next.viewX = clampInto(static_cast<int32_t>(vx), next.width);
        next.viewY = clampInto(static_cast<int32_t>(vy), next.height);
        next.gridOffset = findTileGrid(data, size, at + 8, next.width, next.height);
    }

    if (next.gridOffset == 0) {
        SDL_Log("[ZooReader] ERROR: Tile grid not found (version %u, %dx%d)", next.version, next.width, next.height);
        return false;
    }

    SDL_Log("[ZooReader]   Version %u, %dx%d tiles, grid at 0x%zX", next.version, next.width, next.height,
            static_cast<size_t>(next.gridOffset));
    size_t n = static_cast<size_t>(next.width) * static_cast<size_t>(next.height);
    // Guards the loop below for an offset from either route; dividing the bytes left avoids a
    // large product.
    if (next.gridOffset > size || (size - next.gridOffset) / 10 < n) {
        SDL_Log("[ZooReader] ERROR: Tile grid not found (version %u, %dx%d)", next.version, next.width, next.height);
        return false;
    }
    next.tiles.resize(n);
    int counts[terrainTypes] = {};
    int lowest = 64, highest = -64;
    const uint8_t* r = data + next.gridOffset;
    for (size_t i = 0; i < n; ++i, r += 10) {
        Tile& t = next.tiles[i];
        t.height = static_cast<int32_t>(wordAt(r));
        t.slope = r[4];
        t.terrain = r[5];
        t.edges = r[6];
        // Must come before the count, since `counts` has only terrainTypes slots. Returning here
        // drops `next` and leaves this reader as it was.
        if (t.terrain >= terrainTypes) {
            SDL_Log("[ZooReader] ERROR: a tile has an unknown original terrain type (%u at tile %zu)", t.terrain, i);
            return false;
        }
        ++counts[t.terrain];
        lowest = std::min(lowest, t.height);
        highest = std::max(highest, t.height);
    }
    SDL_Log("[ZooReader]   Height range: %d to %d", lowest, highest);
    for (int k = 0; k < terrainTypes; ++k)
        if (counts[k])
            SDL_Log("[ZooReader]   Terrain %2d: %5d tiles", k, counts[k]);

    // The object list starts directly behind the last ten-byte tile record.
    if (!next.mapExact)
        next.readObjectList(data, size, next.gridOffset + uint64_t(n) * 10);
    *this = std::move(next);
    return true;
}

} // namespace kx1
