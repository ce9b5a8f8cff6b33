#pragma once
// The base game's map and saved-zoo archive (.zoo), decoded from memory: its header, tile grid, habitats,
// shows, entities with the bodies of their classes, and the saved game state that follows them.
//
// A read first follows the archive's own section order; when that stops before the entity list is complete,
// the map is taken by the old search (size from fixed offsets, a scan for the tile grid, the object list after
// it). Bytes without the archive's magic empty the reader; any other read that fails leaves it as it was.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ZooReader {
public:
    static constexpr int maxMapSize = 512;
    static constexpr int terrainTypes = 18;

    struct Buffer {
        const uint8_t* data = nullptr;
        uint64_t size = 0;
    };

    struct Tile {
        int32_t height = 0;
        uint8_t slope = 0;
        uint8_t terrain = 0;
        uint8_t edges = 0;
        bool operator==(const Tile&) const = default;
    };

    struct TankEntry {
        int32_t key = 0;
        int16_t kind = 0;
        float value = 5.5f;
        std::array<int32_t, 3> groupA{};
        std::array<int32_t, 3> groupB{};
    };

    struct Habitat {
        int32_t tileX = 0;
        int32_t tileY = 0;
        std::string name;
        int32_t wordA = -1;
        int32_t wordB = -1;
        int32_t wordC = -1;
        std::array<int32_t, 9> values{};
        bool isTank = false;
        bool hasTankBlock = false;
        int32_t tankWordA = 0;
        int32_t tankWordB = 0;
        bool tankSwitch = true;
        bool tankFlag = true;
        int32_t tankLevelA = 100;
        int32_t tankLevelB = 100;
        std::vector<uint8_t> tankBlock;
        uint64_t pairA = 0;
        uint64_t pairB = 0;
        int32_t lateWord = 0;
        int32_t tankBase = 65;
        int32_t tankWord = 0;
        int16_t tankShort = 0;
        std::vector<int32_t> tankIds;
        std::vector<TankEntry> tankEntries;
        bool hasTripleA = false;
        bool hasTriples = false;
        std::array<int32_t, 3> tripleA{};
        std::array<int32_t, 3> tripleB{};
        std::array<int32_t, 3> tripleC{};
    };

    struct ShowItem {
        int16_t kind = 0;
        std::string title;
        std::vector<uint8_t> raw;
    };

    struct Show {
        int16_t kind = 0;
        int32_t wordA = 0;
        int32_t wordB = 0;
        std::vector<ShowItem> items;
        std::vector<uint8_t> raw;
    };

    struct NameCounter {
        std::string name;
        int32_t count = 0;
    };

    struct Thought {
        std::array<uint32_t, 5> words{};
    };

    struct ResearchRecord {
        int32_t kind = 0;
        int32_t id = 0;
        int32_t value = 0;
    };

    struct Entity {
        std::string className;
        std::string typeName;
        std::string itemName;
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        uint32_t id = 0;
        std::string name;
        std::vector<uint8_t> payload;
        bool decoded = false;
        uint64_t placementStart = 0;
        uint64_t placementEnd = 0;
        uint64_t headLength = 0;
        uint64_t middleStart = 0;
        std::vector<uint8_t> tail;
        uint8_t facing = 0;

        int32_t filterWord = -1;
        std::array<int32_t, 3> filterTriple{};
        uint64_t filterPairA = 0;
        uint64_t filterPairB = 0;
        int32_t filterTail = 0;

        int32_t classWord = 0;
        int32_t ambientA = 0;
        int32_t ambientB = 0;
        std::vector<int32_t> rubbleList;
        int32_t rubbleWord = 0;
        std::vector<uint8_t> placementExtra;
        bool hasFenceExtra = false;
        int32_t fenceA = 0;
        int32_t fenceB = 0;
        bool tankWallFlag = false;
        int32_t unitWord = 0;

        bool isAnimal = false;
        std::array<int32_t, 4> animalHead{};
        bool female = false;
        int32_t animalWord = 1;
        int32_t animalLevel = 0;
        std::array<int32_t, 16> animalValues{};
        bool animalLate = false;
        bool animalFlagA = false;
        bool animalFlagB = false;
        uint64_t animalPairA = 0;
        uint64_t animalPairB = 0;
        std::array<bool, 7> animalBools{};
        bool animalBlock = false;

        bool isGuest = false;
        std::array<int32_t, 5> guestHead{50, 0, 0, 0, 0};
        std::array<int32_t, 12> guestValues{};
        uint64_t guestPair = 0;
        std::array<int32_t, 5> guestFirst{};
        std::vector<int32_t> guestList;
        std::vector<std::pair<int32_t, int32_t>> guestPairs;
        int16_t guestShort = 0;
        std::array<bool, 4> guestBools{};
        int32_t guestLate = 0;

        bool isStaff = false;
        int32_t staffA = 0;
        int32_t staffB = 0;
        int32_t tourWord = 0;
        std::array<bool, 4> maintFlags{true, true, true, true};
        std::vector<std::pair<int32_t, int32_t>> staffPairs;
        std::vector<int32_t> tourList;
        int32_t staffLate = 0;
    };

    // The reading state over a run of bytes: once a read fails, every later read fails too and yields zero, so
    // a decode runs to its end and looks at `ok` once.
    class Cursor {
    public:
        Cursor(const uint8_t* data, uint64_t size, uint32_t version)
            : version(version), begin_(data), at_(data), left_(data ? size : 0) {}
        uint8_t u8();
        int16_t i16();
        uint32_t u32();
        int32_t i32() { return static_cast<int32_t>(u32()); }
        uint64_t u64(); // two u32, low word first
        float f32();
        void skip(uint64_t n);
        // A count of elements of at least `minimum` bytes each; refused when the bytes left cannot hold them.
        uint32_t count(uint64_t minimum);
        // A u32 length and that many bytes; the length must be below `limit`.
        std::string string(uint64_t limit = 4096);
        const uint8_t* take(uint64_t n); // null when the bytes are not there
        uint64_t offset() const { return static_cast<uint64_t>(at_ - begin_); }
        uint64_t left() const { return left_; }
        const uint8_t* position() const { return at_; }

        uint32_t version = 0;
        bool ok = true;

    private:
        bool need(uint64_t n);
        const uint8_t* begin_;
        const uint8_t* at_;
        uint64_t left_;
    };

    // A growing archive: appends, and patches of positions already written. A string of 4096 bytes or more,
    // or a patch outside the bytes, clears `ok`.
    struct Writer {
        std::vector<uint8_t> bytes;
        bool ok = true;
        void u8(uint8_t v) { bytes.push_back(v); }
        void u16(uint16_t v);
        void u32(uint32_t v);
        void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
        void u64(uint64_t v); // two u32, low word first
        void f32(float v);
        void run(const uint8_t* data, uint64_t n);
        void fill(uint64_t n, uint8_t byte);
        void string(const std::string& s);
        void patch16(uint64_t at, uint16_t v);
        void patch32(uint64_t at, uint32_t v);
    };

    ZooReader() = default;

    // Decodes a whole archive; true when a map (size, view and tiles) could be taken from it. Replaces
    // everything the reader held, except `guestUnitValue`.
    bool read(Buffer buffer);
    // Writes the zoo back into the archive it was exactly decoded from: the parts the records model are
    // rewritten from them, every other byte is kept. True with the new archive in `out` and `error` emptied;
    // false with `out` empty and the reason in `error`. The result has been read back before it is handed out.
    bool encode(std::vector<uint8_t>& out, std::string& error) const;
    // The decode in the archive's own section order over a reader that was just reset; false when the map's
    // part (header, habitats, shows, tile grid, entities) could not be read.
    bool readInOrder(Buffer buffer);
    // The offset of a width x height tile grid searched from `start`, 0 when none is found.
    static uint64_t findTileGrid(const uint8_t* data, uint64_t count, uint64_t start, int width, int height);
    // The object list of the old search, at `position`.
    void readObjectList(const uint8_t* data, uint64_t count, uint64_t position);
    // Whether a class has a body layout.
    static bool knownClass(const std::string& className);
    // Parses an entity body of the entity's class from the cursor; false when the class is unknown or a read
    // failed.
    static bool parseBody(Cursor& in, Entity& entity);

    // Section boundaries: byte offsets into the archive, 0 where the ordered decode did not reach.
    uint64_t headerEnd = 0, habitatsEnd = 0, showsStart = 0, showsEnd = 0, entitiesEnd = 0, countersEnd = 0,
             booksEnd = 0, dateStart = 0, dateEnd = 0, researchStart = 0, researchEnd = 0, awardsStart = 0,
             awardsEnd = 0, eventsStart = 0, eventsEnd = 0, thoughtsStart = 0, thoughtsEnd = 0, marketingAt = 0,
             cheatsStart = 0, clockAt = 0, scenarioStart = 0, scenarioEnd = 0;
    std::string scenarioName;
    std::vector<int32_t> scenarioValues;
    bool scenarioChanged = false;
    std::vector<uint8_t> archive;
    std::vector<Show> shows;
    int16_t showWordA = 2000;
    int16_t showWordB = 1000;
    std::vector<uint8_t> showsReplacement;
    bool clearEvents = false;
    bool mapExact = false;
    bool exact = false;
    uint32_t language = 0;
    uint32_t preGridWord = 0;
    uint32_t booksWord = 0;
    int32_t headerWord = 0;
    std::vector<Habitat> habitats;
    float cash = 0;
    float statusValue = 49.0f;
    std::vector<ResearchRecord> research;
    std::vector<NameCounter> nameCounters;
    std::vector<Thought> thoughts;
    std::vector<int32_t> awards;
    uint32_t marketing = 0;
    double worldClock = -1.0;
    int32_t thoughtsExtra = 0;
    int32_t guestUnitValue = 1;
    std::vector<std::string> cheatNames;
    int32_t booksHeaderA = 0;
    int32_t booksHeaderB = 0;
    std::vector<std::array<int32_t, 12>> booksMonths;
    std::vector<std::vector<int32_t>> booksTable;
    std::vector<int32_t> booksTotals;
    std::array<int16_t, 8> date{};
    std::array<int32_t, 5> savedView{};
    int32_t decodedEntities = 0;
    std::string failure;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t version = 0;
    int32_t viewX = 0;
    int32_t viewY = 0;
    uint64_t gridOffset = 0;
    std::vector<Tile> tiles;
    std::vector<Entity> entities;

private:
    bool readHabitat(Cursor& in, Habitat& habitat);
    bool readTankBlock(Cursor& in, Habitat& habitat);
    void readShowSection(Cursor& in);
    bool readSavedState(Cursor& in);
};

} // namespace kx1
