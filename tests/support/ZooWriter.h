#pragma once
// Writer of the base game's map and saved-zoo archive (.zoo) for fixtures: a map described in code becomes the
// archive's bytes at any format version from 38 to 106, section by section, with the entity bodies of every
// class. Bytes the format does not give a meaning are written as zero.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx1::testkit {

struct ZooTileSpec {
    int32_t height = 0;
    uint8_t slope = 0;
    uint8_t terrain = 0;
    uint8_t edges = 0;
    std::array<uint8_t, 3> trailing{}; // the bytes after the edges; zero in a real archive
};

struct ZooTankEntrySpec {
    int32_t key = 0;
    int16_t kind = 0;
    float value = 5.5f;
    std::array<int32_t, 3> groupA{};
    std::array<int32_t, 3> groupB{};
};

struct ZooHabitatSpec {
    int32_t tileX = 0;
    int32_t tileY = 0;
    std::string name;
    int32_t wordA = -1, wordB = -1, wordC = -1;
    std::array<int32_t, 9> values{};
    uint64_t pairA = 0, pairB = 0;
    int32_t lateWord = 0;
    bool isTank = false;
    bool hasTankBlock = false;
    int32_t tankBase = 65;
    std::vector<int32_t> tankIds;
    std::vector<ZooTankEntrySpec> tankEntries;
    int32_t tankWord = 0;
    int16_t tankShort = 0;
    std::array<int32_t, 3> tripleA{}, tripleB{}, tripleC{};
    int32_t tankWordA = 0, tankWordB = 0;
    bool tankFlag = true;
    bool tankSwitch = true;
    int32_t tankLevelA = 100, tankLevelB = 100;
};

struct ZooShowItemSpec {
    int16_t kind = 0;
    std::string title;
    uint8_t available = 0; // the trick's first two bytes: offered from the start, and shown in the script
    uint8_t visible = 0;
};

struct ZooShowSpec {
    int16_t kind = 0;
    int32_t wordA = 0, wordB = 0;
    std::vector<ZooShowItemSpec> items;
};

struct ZooEntitySpec {
    std::string className = "objects";
    std::string typeName;
    std::string itemName;
    int32_t x = 0, y = 0, z = 0;
    uint8_t facing = 0;
    uint32_t id = 0;
    std::string name;
    std::vector<uint8_t> placementExtra; // versions above 66
    int placementGroups = 1;             // groups of placement links (versions above 62), at least 1

    int32_t classWord = 0;
    int32_t ambientA = 0, ambientB = 0;
    int32_t filterWord = -1;
    std::array<int32_t, 3> filterTriple{};
    uint64_t filterPairA = 0, filterPairB = 0;
    int32_t filterTail = 0;
    std::vector<int32_t> rubbleList;
    int32_t rubbleWord = 0;
    int32_t fenceA = 0, fenceB = 0;
    bool tankWallFlag = false;

    // Units.
    int32_t unitWord = 0;
    int32_t unitTest = 0; // the tail's test word from version 93 (below it the test word is unitWord)
    std::string sex = "Female";
    std::array<int32_t, 4> animalHead{};
    int32_t animalWord = 1;
    int32_t animalLevel = 0;
    std::array<int32_t, 16> animalValues{};
    bool animalBlock = false;
    std::array<bool, 7> animalBools{};
    uint64_t animalPairA = 0, animalPairB = 0;
    std::array<int32_t, 5> guestHead{50, 0, 0, 0, 0};
    std::array<int32_t, 12> guestValues{};
    std::vector<int32_t> guestFirst;
    std::vector<int32_t> guestList;
    std::vector<std::pair<int32_t, int32_t>> guestPairs;
    int16_t guestShort = 0;
    int32_t guestLate = 0;
    int32_t staffA = 0, staffB = 0;
    std::vector<std::pair<int32_t, int32_t>> staffPairs;
    int32_t staffLate = 0;
    int32_t tourWord = 0;
    std::vector<int32_t> tourList;
    std::vector<uint8_t> maintFlags{1, 1, 1, 1};

    std::optional<std::string> body; // written as the body instead of the class's layout
};

struct ZooResearchSpec {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t value = 0;
};

struct ZooArchiveSpec {
    uint32_t version = 106;
    uint32_t language = 1033;
    int32_t headerWord = 0;
    uint32_t width = 0, height = 0;
    int32_t viewX = 0, viewY = 0;
    std::vector<ZooHabitatSpec> habitats;
    std::vector<ZooShowSpec> shows;
    int16_t showWordA = 2000, showWordB = 1000;
    uint32_t preGridWord = 0;
    std::vector<ZooTileSpec> tiles; // width x height, row after row
    std::vector<ZooEntitySpec> entities;

    bool mapOnly = false; // stop after the entity list
    std::array<int32_t, 5> savedView{};
    std::string scenarioName;
    std::vector<int32_t> scenarioValues;
    std::optional<uint32_t> scenarioBlockSize; // written instead of the block's true size
    std::vector<std::pair<std::string, int32_t>> nameCounters;
    uint32_t booksWord = 0;
    int32_t booksHeaderA = 0, booksHeaderB = 0;
    std::vector<std::array<int32_t, 12>> booksMonths; // one per row
    std::vector<std::vector<int32_t>> booksTable;     // one per row, each of the same column count
    std::vector<int32_t> booksTotals;                 // one per row
    float statusValue = 49.0f;
    std::array<int16_t, 8> date{};
    float cash = 0;
    std::vector<std::array<uint32_t, 5>> thoughts;
    int32_t thoughtsExtra = 0;
    std::vector<ZooResearchSpec> research;
    bool researchEnd = true; // write the negative kind that ends the research list
    std::vector<int32_t> awards;
    uint32_t marketing = 0;
    std::vector<std::string> cheatNames;
    uint32_t clockDays = 0;
    uint32_t clockThousandths = 0;
};

// The archive's bytes.
std::string zooFile(const ZooArchiveSpec& spec);
// One entity's body in its class's layout at a format version.
std::string zooEntityBody(const ZooEntitySpec& entity, uint32_t version);
// An entity of a class, type and item at a tile position (stored in 1/64 of a tile, cut towards zero).
ZooEntitySpec entityAt(const std::string& cls, const std::string& type, const std::string& item, double tileX,
                       double tileY, uint32_t id, uint8_t facing = 0, const std::string& name = "");
// A width x height grid of flat grass tiles at height 0.
std::vector<ZooTileSpec> flatTiles(uint32_t width, uint32_t height);
// The books, calendar and cash of a zoo not yet begun: 31 empty ledger rows, 1 January 2001, $75,000, the first
// day of play, and a zoo rating of 50.
void newGameBooks(ZooArchiveSpec& spec);
// A new zoo on a flat `width` x `height` map of grass at height 2, with the zoo gate in the middle of its west
// edge and the view on the map's west corner.
std::string flatGatedZoo(uint32_t width, uint32_t height);

} // namespace kx1::testkit
