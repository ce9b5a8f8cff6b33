/*
 * Checks that one zoo map, written in many archive versions, is decoded to the same fields, and
 * that damaged or foreign files fail in a defined way. Most tests fill a spec, let the testkit's
 * `zooFile` turn it into bytes, read those back and compare, with the version thresholds spelled
 * out in the expectations. Reading has two paths: an ordered decode that walks the sections and
 * records their boundaries, and an older search for the tile grid that `read` falls back to.
 * `mapExact` says the ordered decode got through the map's part, `exact` that it also got through
 * the saved game state. Tests that call `readInOrder` directly must set `version` on the reader
 * first.
 */
#include "worldcore/ZooReader.h"

#include "TestFiles.h"
#include "ZooWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace kx1 {
namespace {

using testkit::LogCapture;
using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;
using testkit::zooFile;
using testkit::ZooHabitatSpec;

// The buffer points into `bytes`, which lives at least as long as the call, so a temporary string
// works too. A true result means that a map was loaded, not that everything was decoded; `exact`
// and `mapExact` tell that.
bool readBytes(ZooReader& reader, const std::string& bytes) {
    return reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// Overwrites four bytes in place, lowest byte first: 1000 (0x3e8) becomes e8 03 00 00. The string
// must already reach `at + 4`, since nothing here grows it.
void put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

ZooEntitySpec entity(const std::string& cls, const std::string& type, const std::string& item, int x, int y,
                     uint32_t id) {
    ZooEntitySpec e;
    e.className = cls;
    e.typeName = type;
    e.itemName = item;
    e.x = x;
    e.y = y;
    e.z = 3;
    e.id = id;
    // Derived from the id, as the name is, so that records mixed up in decoding show: id 14 faces
    // 6 and id 9 faces 1.
    e.facing = static_cast<uint8_t>(id % 8);
    e.name = item + " " + std::to_string(id);
    return e;
}

// A small map with something of every class, a tank habitat, a show and the saved state.
ZooArchiveSpec richMap(uint32_t version) {
    ZooArchiveSpec s;
    s.version = version;
    // Differs from 1033, the value the reader reports where the version stores no language, so the
    // two outcomes can be told apart. Several values below are chosen the same way, such as 1500
    // against a default of 2000 for `showWordA`, or 60.5 against 49 for `statusValue`.
    s.language = 1031;
    s.headerWord = 7;
    s.width = 6;
    s.height = 5;
    s.viewX = 2;
    s.viewY = 3;
    s.preGridWord = 0x1234;
    s.tiles = testkit::flatTiles(6, 5);
    for (size_t i = 0; i < s.tiles.size(); ++i) {
        // Heights run from -3 to 3, so negative ones are covered.
        s.tiles[i].height = static_cast<int32_t>(i % 7) - 3;
        s.tiles[i].slope = static_cast<uint8_t>((i * 37) & 0xff);
        // Covers the codes 0 to 17, which 30 tiles are enough to reach. 18 is a code the reader
        // refuses, so the modulus must not grow.
        s.tiles[i].terrain = static_cast<uint8_t>(i % 18);
        // Wraps at a byte: tile 24 gives 264, stored as 8.
        s.tiles[i].edges = static_cast<uint8_t>(i * 11);
    }

    ZooHabitatSpec h;
    h.tileX = 1;
    h.tileY = 2;
    h.name = "Lion Exhibit";
    h.values = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Eight different bytes, so a swapped half or a wrong offset changes the value.
    h.pairA = 0x1122334455667788ull;
    h.pairB = 42;
    s.habitats.push_back(h);
    ZooHabitatSpec tank;
    tank.name = "Tank";
    tank.isTank = true;
    tank.hasTankBlock = true;
    tank.tankBase = 60;
    tank.tankIds = {4, 5};
    tank.tankEntries = {{9, 2, 7.5f, {1, 2, 3}, {4, 5, 6}}};
    tank.tankWord = 11;
    tank.tankShort = -2;
    tank.tripleA = {1, 1, 1};
    tank.tripleB = {2, 2, 2};
    tank.tripleC = {3, 3, 3};
    tank.tankWordA = 21;
    tank.tankWordB = 22;
    // Set to false because the reader's default is true: a version that stores the flag can be
    // told from one that doesn't.
    tank.tankFlag = false;
    tank.tankLevelA = 80;
    s.habitats.push_back(tank);

    s.shows = {{3, 10, 20, {{1, "Jump"}, {2, "Spin"}}}};
    s.showWordA = 1500;
    s.showWordB = 900;

    ZooEntitySpec path = entity("paths", "paths", "asphalt", 64, 128, 1);
    ZooEntitySpec object = entity("objects", "scenery", "rock", 200, 100, 2);
    object.classWord = 77;
    object.placementExtra = {9, 8, 7};
    object.placementGroups = 2;
    ZooEntitySpec ambient = entity("ambient", "birds", "gull", 10, 10, 3);
    ambient.ambientA = 5;
    ambient.ambientB = 6;
    ZooEntitySpec filter = entity("filter", "filter", "filter1", 30, 30, 4);
    filter.filterWord = 12;
    filter.filterTriple = {1, 2, 3};
    filter.filterPairA = 99;
    filter.filterTail = -4;
    ZooEntitySpec rubble = entity("rubble", "rubble", "rubble1", 40, 40, 5);
    rubble.rubbleList = {7, 8};
    rubble.rubbleWord = 3;
    ZooEntitySpec gate = entity("building", "building", "entrancegate", 0, 0, 6);
    ZooEntitySpec fence = entity("fences", "fences", "chainlink", 64, 0, 7);
    fence.fenceA = 100;
    fence.fenceB = 200;
    ZooEntitySpec wall = entity("tankwall", "tankwall", "glass", 0, 64, 8);
    wall.tankWallFlag = true;
    ZooEntitySpec animal = entity("animals", "lion", "lion", 96, 96, 9);
    animal.sex = "Male";
    animal.animalHead = {1, 2, 3, 4};
    animal.animalWord = 2;
    animal.animalLevel = 5;
    // A different number in each slot, 100 to 115, shows a value that lands in the wrong one. None
    // is 0, which is what slots the version doesn't store are expected to hold.
    for (int i = 0; i < 16; ++i)
        animal.animalValues[i] = 100 + i;
    animal.animalBlock = true;
    animal.animalPairA = 0xabcdef0123ull;
    // Below version 93 this word takes the place of the unit test word, so it has to be a value
    // that test accepts, or the animal would stay undecoded in the older versions.
    animal.unitWord = 2;
    ZooEntitySpec guest = entity("guests", "girl", "guest", 150, 80, 10);
    guest.guestHead = {60, 1, 2, 3, 4};
    for (int i = 0; i < 12; ++i)
        guest.guestValues[i] = 10 * i;
    guest.guestFirst = {1, 2, 3, 4, 5, 6};
    guest.guestList = {9};
    guest.guestPairs = {{1, 2}, {3, 4}};
    guest.guestShort = 17;
    guest.guestLate = 44;
    guest.unitTest = 3;
    ZooEntitySpec keeper = entity("keeper", "keeper", "keeper", 70, 70, 11);
    keeper.staffA = 1;
    keeper.staffB = 2;
    keeper.staffPairs = {{5, 6}};
    keeper.staffLate = 9;
    ZooEntitySpec maint = entity("maint", "maint", "maint", 71, 71, 12);
    maint.maintFlags = {1, 0, 1, 0, 1};
    ZooEntitySpec tour = entity("tour", "tour", "tour", 72, 72, 13);
    tour.tourWord = 8;
    tour.tourList = {3, 4};
    ZooEntitySpec heli = entity("helicopter", "helicopter", "heli", 73, 73, 14);
    // The list order matches the ids 1 to 14, and the tests compare entities by position.
    s.entities = {path, object, ambient, filter, rubble, gate, fence, wall, animal, guest, keeper, maint, tour, heli};

    s.savedView = {2, 1, 300, 400, 5};
    s.scenarioName = "scenarios/tutorial.scn";
    s.scenarioValues = {1, -2, 3};
    s.nameCounters = {{"Lion", 3}, {"Guest", 9}};
    s.booksWord = 0xfeed;
    s.booksHeaderA = 5;
    s.booksHeaderB = 6;
    // Two rows, the second all zero. Rows here, in `booksTable` and in `booksTotals` have to agree
    // in number, since the size check on the books counts 12 + 3 + 1 words for each row.
    s.booksMonths = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}};
    s.booksTable = {{1, 2, 3}, {4, 5, 6}};
    s.booksTotals = {10, 20};
    s.statusValue = 60.5f;
    s.date = {2024, 6, 1, 2, 3, 4, 5, 6};
    s.cash = 12345.5f;
    s.thoughts = {{1, 2, 3, 4, 5}};
    s.thoughtsExtra = -7;
    s.research = {{0, 10, 100}, {1, 11, 1}, {2, 12, 0x40400000}};
    s.awards = {4, 5};
    s.marketing = 3;
    s.cheatNames = {"alpha", "beta"};
    s.clockDays = 12;
    // More than a thousand on purpose: the reader is expected to keep only 250 of it as the
    // fraction, giving 12.25 and not 14.25.
    s.clockThousandths = 2250;
    return s;
}

// 24 bytes are six words: the magic, the version, the two sizes and the two view words. The
// language word adds four from version 69 on and the header word four more from 82 on, so version
// 81 gives 28.
uint32_t headerEndOf(uint32_t v) {
    return v >= 82 ? 32 : v >= 69 ? 28 : 24;
}

// Checks one decoded entity against its spec as version `v` would store it. Where the version has
// no room for a field, the expectation is the reader's default or the check is left out, so a new
// threshold in the reader needs its counterpart here.
void expectEntity(const ZooEntitySpec& want, const ZooReader::Entity& got, uint32_t v) {
    SCOPED_TRACE(want.className);
    EXPECT_EQ(got.className, want.className);
    EXPECT_EQ(got.typeName, want.typeName);
    EXPECT_EQ(got.itemName, want.itemName);
    EXPECT_TRUE(got.decoded);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.facing, want.facing);
    EXPECT_EQ(got.name, want.name);
    // The size comes from the testkit's own body writer, so it can also be checked for versions
    // whose files carry no body sizes.
    EXPECT_EQ(got.payload.size(), testkit::zooEntityBody(want, v).size());
    const std::string& cls = want.className;
    // In these five classes more fields follow the placement part, so it can't end the body. In
    // the others it is the last thing read.
    bool placementLast =
        cls != "filter" && cls != "rubble" && cls != "building" && cls != "fences" && cls != "tankwall";
    if (placementLast) {
        EXPECT_EQ(got.placementEnd, got.payload.size());
    }
    if (v > 66) {
        EXPECT_EQ(got.placementExtra, want.placementExtra);
    }
    const std::string& c = want.className;
    if (c == "objects" || c == "paths" || c == "filter" || c == "rubble" || c == "building" || c == "fences") {
        EXPECT_EQ(got.classWord, want.classWord);
    }
    if (c == "ambient") {
        EXPECT_EQ(got.ambientA, want.ambientA);
        EXPECT_EQ(got.ambientB, want.ambientB);
    }
    if (c == "filter") {
        EXPECT_EQ(got.filterWord, want.filterWord);
        if (v >= 95) {
            EXPECT_EQ(got.filterTriple, want.filterTriple);
            EXPECT_EQ(got.filterPairA, want.filterPairA);
            EXPECT_EQ(got.filterTail, want.filterTail);
        }
    }
    if (c == "rubble") {
        EXPECT_EQ(got.rubbleList, want.rubbleList);
        EXPECT_EQ(got.rubbleWord, want.rubbleWord);
    }
    if (c == "fences" || c == "tankwall") {
        EXPECT_EQ(got.hasFenceExtra, v > 54);
        if (v > 54) {
            EXPECT_EQ(got.fenceA, want.fenceA);
            EXPECT_EQ(got.fenceB, want.fenceB);
        }
        // True only if three things hold: the class is a tank wall, the version is above 100 and
        // the spec sets the flag. An ordinary fence passing through this branch must give false.
        EXPECT_EQ(got.tankWallFlag, c == "tankwall" && v > 100 && want.tankWallFlag);
    }
    if (c == "animals") {
        EXPECT_TRUE(got.isAnimal);
        // Only a capital M at the front makes an animal male; an empty text counts as female.
        // Testing for empty first keeps `sex[0]` meaningful.
        EXPECT_EQ(got.female, want.sex.empty() || want.sex[0] != 'M');
        EXPECT_EQ(got.animalHead, want.animalHead);
        EXPECT_EQ(got.animalWord, want.animalWord);
        EXPECT_EQ(got.animalLevel, want.animalLevel);
        EXPECT_EQ(got.animalPairA, want.animalPairA);
        for (int i = 0; i <= 12; ++i)
            EXPECT_EQ(got.animalValues[i], want.animalValues[i]) << i;
        EXPECT_EQ(got.animalValues[13], v > 42 ? want.animalValues[13] : 0);
        // The last slots don't arrive in order: slot 15 is stored from version 77 on, slot 14 only
        // from 79. Versions 77 and 78 therefore have the later slot without the earlier one.
        EXPECT_EQ(got.animalValues[14], v > 78 ? want.animalValues[14] : 0);
        EXPECT_EQ(got.animalValues[15], v >= 77 ? want.animalValues[15] : 0);
        EXPECT_EQ(got.animalBlock, v > 46 && want.animalBlock);
    }
    if (c == "guests") {
        EXPECT_TRUE(got.isGuest);
        EXPECT_EQ(got.guestHead, want.guestHead);
        EXPECT_EQ(got.guestValues, want.guestValues);
        // The spec holds six values here, but only the first five are compared.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(got.guestFirst[i], want.guestFirst[i]);
        EXPECT_EQ(got.guestList, want.guestList);
        EXPECT_EQ(got.guestPairs, want.guestPairs);
        EXPECT_EQ(got.guestShort, v > 41 ? want.guestShort : 0);
        EXPECT_EQ(got.guestLate, v >= 65 ? want.guestLate : 0);
    }
    if (c == "keeper" || c == "maint" || c == "tour" || c == "helicopter") {
        EXPECT_TRUE(got.isStaff);
        EXPECT_EQ(got.staffA, want.staffA);
        EXPECT_EQ(got.staffB, want.staffB);
        EXPECT_EQ(got.staffPairs, want.staffPairs);
        EXPECT_EQ(got.staffLate, v >= 75 ? want.staffLate : 0);
        EXPECT_GT(got.headLength, 0u);
        // The head must end exactly where the middle part begins, without a gap or an overlap. The
        // encoder's tests rely on this length too: a head shortened by one byte is refused.
        EXPECT_EQ(got.middleStart, got.headLength);
    }
    if (c == "maint") {
        // Up to version 91 the flags are not stored and all four count as set. Above it they come
        // from the spec, of whose five entries {1, 0, 1, 0, 1} the first four are used: true,
        // false, true, false.
        std::array<bool, 4> flags{true, true, true, true};
        if (v > 91)
            for (size_t i = 0; i < 4; ++i)
                flags[i] = want.maintFlags[i] != 0;
        EXPECT_EQ(got.maintFlags, flags);
    }
    if (c == "tour") {
        EXPECT_EQ(got.tourWord, v > 53 ? want.tourWord : 0);
        EXPECT_EQ(got.tourList, v > 64 ? want.tourList : std::vector<int32_t>{});
    }
}

class ZooReaderVersions : public ::testing::TestWithParam<uint32_t> {};

// The spec stays the same for each version and only the writer's output changes, so every
// condition on `v` below marks a point where the format gained or changed something. Moving one of
// them means claiming that older or newer archives are laid out differently.
TEST_P(ZooReaderVersions, TheSameMapDecodesExactlyAtEveryVersion) {
    const uint32_t v = GetParam();
    ZooArchiveSpec spec = richMap(v);
    std::string bytes = zooFile(spec);
    ZooReader r;
    ASSERT_TRUE(readBytes(r, bytes));
    EXPECT_TRUE(r.exact) << r.failure;
    EXPECT_TRUE(r.mapExact);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.version, v);
    EXPECT_EQ(r.archive.size(), bytes.size());
    EXPECT_EQ(r.language, v >= 69 ? 1031u : 1033u);
    EXPECT_EQ(r.headerWord, v >= 82 ? 7 : 0);
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.height, 5);
    EXPECT_EQ(r.viewX, 2);
    EXPECT_EQ(r.viewY, 3);
    EXPECT_EQ(r.headerEnd, headerEndOf(v));
    EXPECT_EQ(r.preGridWord, 0x1234u);
    // The grid sits right before the entity list, whose start is the pre-grid word's end.
    EXPECT_EQ(r.gridOffset, r.showsEnd + 4);
    // The slope is byte 4 of a tile record, right after the four-byte height. The mask undoes the
    // sign extension a plain `char` may bring.
    EXPECT_EQ(uint32_t(bytes[r.gridOffset + 4]) & 0xff, spec.tiles[0].slope);
    ASSERT_EQ(r.tiles.size(), spec.tiles.size());
    for (size_t i = 0; i < r.tiles.size(); ++i) {
        const auto& t = spec.tiles[i];
        EXPECT_EQ(r.tiles[i], (ZooReader::Tile{t.height, t.slope, t.terrain, t.edges})) << i;
    }

    ASSERT_EQ(r.habitats.size(), 2u);
    const ZooReader::Habitat& h = r.habitats[0];
    EXPECT_EQ(h.name, "Lion Exhibit");
    EXPECT_EQ(h.tileY, 2);
    EXPECT_EQ(h.values[8], 9);
    EXPECT_EQ(h.pairA, 0x1122334455667788ull);
    const ZooReader::Habitat& tank = r.habitats[1];
    // Tanks arrive in two steps: versions 85 to 89 know a tank but store no block for it, and from
    // 90 on the block is there. Below 85 the same habitat is still listed, only without being a
    // tank.
    EXPECT_EQ(tank.isTank, v >= 85);
    EXPECT_EQ(tank.hasTankBlock, v >= 90);
    if (v >= 85) {
        EXPECT_EQ(tank.tankWordA, 21);
        // Versions 85 to 87 keep the default of true; from 88 on the spec's false is read.
        EXPECT_EQ(tank.tankFlag, v <= 87);
        EXPECT_EQ(tank.tankLevelA, v > 99 ? 80 : 100);
    }
    if (v >= 90) {
        EXPECT_EQ(tank.tankBase, 60);
        EXPECT_EQ(tank.tankIds, (std::vector<int32_t>{4, 5}));
        ASSERT_EQ(tank.tankEntries.size(), 1u);
        EXPECT_EQ(tank.tankEntries[0].key, 9);
        // Before version 99 the entry's value is not taken from the spec's 7.5, and the reader
        // reports 5.5 in its place.
        EXPECT_EQ(tank.tankEntries[0].value, v >= 99 ? 7.5f : 5.5f);
        EXPECT_EQ(tank.tankWord, v > 96 ? 11 : 0);
        EXPECT_EQ(tank.hasTripleA, v > 104);
        EXPECT_EQ(tank.hasTriples, v > 105);
        EXPECT_FALSE(tank.tankBlock.empty());
    }

    if (v > 88) {
        ASSERT_EQ(r.shows.size(), 1u);
        EXPECT_EQ(r.shows[0].wordB, 20);
        ASSERT_EQ(r.shows[0].items.size(), 2u);
        EXPECT_EQ(r.shows[0].items[1].title, "Spin");
        // A show's raw bytes are 14 of its own plus those of its items, so a byte lost or counted
        // twice in an item shows in the sum.
        size_t itemBytes = r.shows[0].items[0].raw.size() + r.shows[0].items[1].raw.size();
        EXPECT_EQ(r.shows[0].raw.size(), 14 + itemBytes);
        EXPECT_EQ(r.showWordA, v > 96 ? 1500 : 2000);
        // Versions 89 to 96 have shows, yet the range between the two offsets is empty; it takes
        // up bytes only from 97 on, together with the show words.
        EXPECT_EQ(r.showsEnd > r.showsStart, v > 96);
    } else {
        EXPECT_TRUE(r.shows.empty());
    }

    ASSERT_EQ(r.entities.size(), spec.entities.size());
    EXPECT_EQ(r.decodedEntities, static_cast<int>(spec.entities.size()));
    for (size_t i = 0; i < spec.entities.size(); ++i)
        expectEntity(spec.entities[i], r.entities[i], v);

    EXPECT_EQ(r.savedView, spec.savedView);
    if (v > 50) {
        EXPECT_EQ(r.scenarioName, spec.scenarioName);
        EXPECT_EQ(r.scenarioValues, spec.scenarioValues);
    }
    // With the 22-character name the block takes 46 bytes from version 51 on: 4 + 8 + 22, and 12
    // for the three scenario values. Older versions have only the first four.
    EXPECT_EQ(r.scenarioEnd, r.scenarioStart + (v > 50 ? 4 + 8 + spec.scenarioName.size() + 12 : 4));
    // The saved view's five words, 20 bytes, lie between the entity list and the scenario block.
    EXPECT_EQ(r.scenarioStart, r.entitiesEnd + 20);
    ASSERT_EQ(r.nameCounters.size(), 2u);
    EXPECT_EQ(r.nameCounters[1].name, "Guest");
    EXPECT_EQ(r.booksWord, 0xfeedu);
    EXPECT_EQ(r.booksTable, spec.booksTable);
    EXPECT_EQ(r.booksTotals, spec.booksTotals);
    EXPECT_EQ(r.booksMonths[0][11], 12);
    // A fixed part of 53 bytes, then two rows of 12 months, 3 table words and 1 total, four bytes
    // each: 53 + 128 = 181.
    EXPECT_EQ(r.booksEnd, r.countersEnd + 53 + 2 * (12 + 3 + 1) * 4);
    EXPECT_EQ(r.statusValue, v >= 39 ? 60.5f : 49.0f);
    EXPECT_EQ(r.date, spec.date);
    EXPECT_EQ(r.dateEnd, r.dateStart + 16);
    EXPECT_EQ(r.cash, 12345.5f);
    ASSERT_EQ(r.thoughts.size(), 1u);
    EXPECT_EQ(r.thoughts[0].words[4], 5u);
    EXPECT_EQ(r.thoughtsExtra, -7);
    // Five words for the one thought and one for the extra value make 24 bytes.
    EXPECT_EQ(r.thoughtsEnd, r.thoughtsStart + 24);
    EXPECT_EQ(r.eventsEnd, r.researchStart);
    if (v > 39) {
        ASSERT_EQ(r.research.size(), 3u);
        EXPECT_EQ(r.research[1].value, 1);
        EXPECT_EQ(r.research[2].value, 0x40400000);
    }
    EXPECT_EQ(r.awardsStart, r.researchEnd);
    EXPECT_EQ(r.awards, v > 58 ? spec.awards : std::vector<int32_t>{});
    EXPECT_EQ(r.marketing, v > 59 ? 3u : 0u);
    EXPECT_EQ(r.cheatNames, v > 103 ? spec.cheatNames : std::vector<std::string>{});
    // The clock is the last thing in the archive, so its offset plus its size must give the file's
    // length: 8 bytes from version 67 on, 12 from 58 to 66 and none before. Bytes left over or
    // read too far would break the sum.
    EXPECT_EQ(r.clockAt + (v >= 67 ? 8 : v >= 58 ? 12 : 0), bytes.size());
    // -1 stands for an archive that gives no clock the reader can use, which includes versions 58
    // to 66 although they store something there.
    EXPECT_DOUBLE_EQ(r.worldClock, v >= 67 ? 12.25 : -1.0);
}

// Many of these are neighbours on both sides of a change: 38 and 39 for the status value, 50 and
// 51 for the scenario, 88 and 89 for shows, 96 and 97 for the show words, 104 to 106 for the tank
// triples. A new threshold needs its own pair here.
INSTANTIATE_TEST_SUITE_P(Bands, ZooReaderVersions,
                         ::testing::Values(38u, 39u, 50u, 51u, 60u, 64u, 66u, 67u, 69u, 70u, 75u, 81u, 82u, 85u, 88u,
                                           89u, 90u, 96u, 97u, 99u, 100u, 101u, 102u, 103u, 104u, 105u, 106u));

TEST(ZooReader, HeaderFieldsSitWhereTheirVersionPutsThem) {
    // Hand-assembled from the header table: the width word moves with the language and header words.
    for (auto [version, widthAt] : {std::pair{60u, 8u}, {81u, 12u}, {82u, 16u}}) {
        std::string bytes = zooFile(richMap(version));
        uint32_t w;
        std::memcpy(&w, bytes.data() + widthAt, 4);
        EXPECT_EQ(w, 6u) << version;
    }
}

// Built without the testkit's writer. Writer and reader could share the same mistake and still
// agree in the other tests; bytes spelled out by hand would show it.
TEST(ZooReader, HandAssembledMinimalArchive) {
    // Version 97, 2 x 1 tiles, no habitats, no shows, no entities, no saved state.
    std::string b("XKDW", 4);
    auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    u32(97);
    u32(0);                                  // language: 1033
    u32(5);                                  // header word
    u32(2);                                  // width
    u32(1);                                  // height
    u32(1);                                  // view x
    u32(0);                                  // view y
    u32(0);                                  // habitats
    u32(0);                                  // the word after the habitats
    u32(0);                                  // shows
    // Two 16-bit values, 1 and 2. The length is given because the text contains zero bytes, which
    // would otherwise end it early; the tile records below need it for the same reason.
    b += std::string("\x01\x00\x02\x00", 4); // show words
    u32(0xabcd);                             // before the grid
    b += std::string("\x05\x00\x00\x00\x41\x02\x10\x00\x00\x00", 10);
    b += std::string("\xfe\xff\xff\xff\x00\x09\x00\x00\x00\x00", 10);
    u32(0); // entities
    ZooReader r;
    LogCapture log;
    ASSERT_TRUE(readBytes(r, b));
    EXPECT_TRUE(r.mapExact);
    // The file ends after the entity list. The map is complete, so the read succeeds, but the
    // first section of the saved state is missing and that is the one the failure text names.
    EXPECT_FALSE(r.exact);
    EXPECT_EQ(r.failure, "the view and the scenario's block (the map's part read exactly; no saved game state)");
    EXPECT_EQ(r.language, 1033u);
    EXPECT_EQ(r.headerWord, 5);
    EXPECT_EQ(r.showWordA, 1);
    EXPECT_EQ(r.showWordB, 2);
    // Thirteen four-byte words come before the grid, from the magic to the 0xabcd word: 13 * 4 =
    // 52, the 0x34 in the log line.
    EXPECT_EQ(r.gridOffset, 52u);
    EXPECT_EQ(r.tiles[0], (ZooReader::Tile{5, 0x41, 2, 0x10}));
    EXPECT_EQ(r.tiles[1], (ZooReader::Tile{-2, 0, 9, 0}));
    // The bytes are kept only for an archive that was read exactly; here the saved state is
    // missing, so there is nothing to encode from.
    EXPECT_TRUE(r.archive.empty());
    EXPECT_TRUE(log.contains("[ZooReader]   Version 97, 2x1 tiles, grid at 0x34"));
    EXPECT_TRUE(log.contains("[ZooReader]   Height range: -2 to 5"));
    EXPECT_TRUE(log.contains("[ZooReader]   Terrain  9:     1 tiles"));
}

TEST(ZooReader, NotAnArchive) {
    LogCapture log;
    ZooReader r;
    // The magic fits into the seven bytes but the version word doesn't: it would need bytes 4 to
    // 7, one more than there are.
    EXPECT_FALSE(readBytes(r, std::string("XKDW\x01\x00\x00", 7)));
    EXPECT_TRUE(log.contains("MemoryManager: checkBounds failed - Overflow (Offset: 4, Size: 4, Buffer: 7)"));
    EXPECT_TRUE(log.contains("[ZooReader] ERROR: Not a XKDW map file"));
    log.clear();
    EXPECT_FALSE(r.read({nullptr, 100}));
    EXPECT_TRUE(log.contains("MemoryManager: checkBounds failed - data is null"));
    // Long enough to pass the length check, so only the reversed magic can be the reason for the
    // refusal.
    EXPECT_FALSE(readBytes(r, "WDKX" + std::string(40, '\0')));
    // Counts the null buffer and the reversed magic; the first refusal was wiped by `clear`.
    EXPECT_EQ(log.count("Not a XKDW map file"), 2u);
}

TEST(ZooReader, AFailedReadKeepsWhatTheReaderHeld) {
    ZooReader r;
    r.guestUnitValue = 4;
    ASSERT_TRUE(readBytes(r, zooFile(richMap(106))));
    ZooArchiveSpec bad = richMap(106);
    // A terrain code out of range makes the read fail although the layout of the file is intact,
    // so it tests whether results reach the reader before everything has been checked.
    bad.tiles[3].terrain = 18;
    LogCapture log;
    EXPECT_FALSE(readBytes(r, zooFile(bad)));
    EXPECT_EQ(r.width, 6);
    EXPECT_TRUE(r.exact);
    EXPECT_EQ(r.tiles.size(), 30u);
    EXPECT_EQ(r.entities.size(), 14u);
    EXPECT_EQ(r.guestUnitValue, 4);
    // A successful read replaces everything but the guest unit value.
    ZooArchiveSpec small = richMap(106);
    small.entities.clear();
    small.habitats.clear();
    ASSERT_TRUE(readBytes(r, zooFile(small)));
    EXPECT_TRUE(r.entities.empty());
    EXPECT_TRUE(r.habitats.empty());
    EXPECT_EQ(r.guestUnitValue, 4);
}

// Two messages are expected because both paths run: the ordered decode stops at the map's size and
// hands over, and then the old search refuses the same size.
TEST(ZooReader, MapSizeOutOfRange) {
    for (uint32_t w : {0u, 513u}) {
        ZooArchiveSpec s = richMap(106);
        s.width = w;
        // The size is refused before any tile is needed, so the file can do without a grid.
        s.tiles.clear();
        LogCapture log;
        ZooReader r;
        EXPECT_FALSE(readBytes(r, zooFile(s)));
        EXPECT_TRUE(log.contains("Not read in the original's order (habitats: the map's size)"));
        EXPECT_TRUE(log.contains("[ZooReader] ERROR: Bad dimensions " + std::to_string(w) + "x5 (version 106)"));
    }
}

// A version the ordered decode refuses, so the map comes from the old search: header words at the offsets of
// versions 82 and above, a run of `pad` bytes, then the grid and an object list.
std::string oldSearchFile(uint32_t version, uint32_t w, uint32_t h, int32_t vx, int32_t vy, const std::string& pad,
                          const std::vector<testkit::ZooTileSpec>& tiles, const std::string& objects) {
    testkit::ZooArchiveSpec s;
    s.version = version;
    s.width = w;
    s.height = h;
    s.viewX = vx;
    s.viewY = vy;
    s.mapOnly = true;
    // Takes only the header from the writer's output; the rest of the file is put together here.
    std::string header = zooFile(s).substr(0, version >= 82 ? 32 : version >= 69 ? 28 : 24);
    // For version 37 the writer's own header would be 24 bytes. It is rebuilt as the magic and
    // version, a zero language word and the four size and view words, 28 bytes in all.
    if (version < 82) { // the old search reads every version below 82 with the language word in place
        header = zooFile(s).substr(0, 8) + std::string(4, '\0');
        for (uint32_t word : {w, h, uint32_t(vx), uint32_t(vy)})
            header.append(reinterpret_cast<const char*>(&word), 4);
    }
    std::string grid;
    for (const auto& t : tiles) {
        grid.append(reinterpret_cast<const char*>(&t.height), 4);
        grid += static_cast<char>(t.slope);
        grid += static_cast<char>(t.terrain);
        grid += static_cast<char>(t.edges);
        // Three bytes of filling bring the record to its ten bytes; with any other length the
        // following tiles would be read shifted.
        grid.append(3, '\0');
    }
    return header + pad + grid + objects;
}

std::vector<testkit::ZooTileSpec> rampTiles(uint32_t w, uint32_t h) {
    std::vector<testkit::ZooTileSpec> tiles(size_t(w) * h);
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].height = 1 + static_cast<int32_t>(i % 5);
        tiles[i].terrain = static_cast<uint8_t>(1 + i % 9);
        tiles[i].slope = static_cast<uint8_t>(i % 3);
    }
    return tiles;
}

// Writes a count and then, for each object, three strings with their lengths, the body's size and
// the body. Type and item are fixed to "t" and "i". The entry {"odd", "xy"} takes 7 + 5 + 5 + 6 =
// 23 bytes.
std::string objectList(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string b;
    auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    u32(static_cast<uint32_t>(entries.size()));
    for (const auto& [cls, body] : entries) {
        for (const std::string& s : {cls, std::string("t"), std::string("i")}) {
            u32(static_cast<uint32_t>(s.size()));
            b += s;
        }
        u32(static_cast<uint32_t>(body.size()));
        b += body;
    }
    return b;
}

// The start of a body as the old search reads it, in words of four bytes: x in word 1, y in 2, z
// in 3, the id in 5 and the name's length in 6, with the name behind them. Words 0 and 4 stay
// zero.
std::string bodyWithPosition(int32_t x, int32_t y, uint32_t id, const std::string& name) {
    std::string b(28, '\0');
    put32(b, 4, static_cast<uint32_t>(x));
    put32(b, 8, static_cast<uint32_t>(y));
    put32(b, 12, 2);
    put32(b, 20, id);
    put32(b, 24, static_cast<uint32_t>(name.size()));
    return b + name;
}

TEST(ZooReader, VersionsOutsideTheDecodedRangeTakeTheOldSearch) {
    for (uint32_t version : {37u, 107u}) {
        SCOPED_TRACE(version);
        // The second body has two bytes, too few for a position. It must still be listed with its
        // payload and must not stop the list.
        std::string objects = objectList({{"paths", bodyWithPosition(64, 0, 9, "walk")}, {"odd", "xy"}});
        std::string bytes = oldSearchFile(version, 4, 3, -5, 900, std::string(8, '\x7f'), rampTiles(4, 3), objects);
        LogCapture log;
        ZooReader r;
        ASSERT_TRUE(readBytes(r, bytes));
        EXPECT_TRUE(log.contains("Not read in the original's order (a version the original refuses)"));
        EXPECT_FALSE(r.mapExact);
        EXPECT_FALSE(r.exact);
        EXPECT_EQ(r.headerEnd, 0u);
        EXPECT_EQ(r.viewX, 0); // -5 and 900 clamped into the map
        EXPECT_EQ(r.viewY, 2);
        EXPECT_EQ(r.gridOffset, (version < 82 ? 28u : 32u) + 8);
        EXPECT_EQ(r.tiles[5].height, 1);
        ASSERT_EQ(r.entities.size(), 2u);
        EXPECT_EQ(r.entities[0].x, 64);
        EXPECT_EQ(r.entities[0].id, 9u);
        EXPECT_EQ(r.entities[0].name, "walk");
        // Position, id and name come from fixed words of the body here, not from a decode of its
        // class, so the entity doesn't count as decoded.
        EXPECT_FALSE(r.entities[0].decoded);
        EXPECT_EQ(r.entities[1].payload, (std::vector<uint8_t>{'x', 'y'}));
        EXPECT_TRUE(log.contains("[ZooReader]   2 objects"));
    }
}

// Grass tiles with level corners and small edge codes: with four zero bytes before them, plausible records
// also start four bytes before the grid.
std::vector<testkit::ZooTileSpec> falseStartTiles(uint32_t w, uint32_t h) {
    std::vector<testkit::ZooTileSpec> tiles(size_t(w) * h);
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].height = 1 + static_cast<int32_t>(i % 5);
        // Read four bytes early, each record takes the edges of the tile before as its height and
        // the low byte of this tile's height as its slope. Tile 1 then has height 1 and slope 2,
        // with terrain 0, which looks just as valid as the real record.
        tiles[i].edges = static_cast<uint8_t>(1 + i % 60);
    }
    return tiles;
}

TEST(ZooReader, GridSearch) {
    std::vector<testkit::ZooTileSpec> tiles = falseStartTiles(8, 8);
    std::string bytes = oldSearchFile(107, 8, 8, 1, 1, std::string(4, '\0'), tiles, objectList({}));
    // A full run of plausible records starts at 32, four bytes early (found alone when the real grid's last
    // bytes are cut off); the search settles on the real grid.
    auto* start = reinterpret_cast<const uint8_t*>(bytes.data());
    // The grid takes 8 * 8 * 10 = 640 bytes from offset 36. Cutting four off the end leaves too
    // little for a start at 36 but exactly enough for one at 32.
    EXPECT_EQ(ZooReader::findTileGrid(start, 36 + 640 - 4, 24, 8, 8), 32u);
    EXPECT_EQ(ZooReader::findTileGrid(start, bytes.size(), 24, 8, 8), 36u);
    ZooReader r;
    LogCapture log;
    ASSERT_TRUE(readBytes(r, bytes));
    EXPECT_EQ(r.gridOffset, 36u);
    EXPECT_EQ(r.tiles[63].height, 1 + 63 % 5);
    EXPECT_EQ(r.tiles[63].edges, 1 + 63 % 60);
    EXPECT_TRUE(log.contains("[ZooReader]   0 objects"));

    // The search settles on the last qualifying start within the ten offsets after the first hit.
    std::string zeros(200, '\0');
    auto* data = reinterpret_cast<const uint8_t*>(zeros.data());
    // All-zero bytes are plausible tiles at any offset. A 2 x 2 grid needs 40 bytes, so 200 leave
    // plenty of starts; the first is 0, and the last one considered is 9.
    EXPECT_EQ(ZooReader::findTileGrid(data, zeros.size(), 0, 2, 2), 9u);
    // With 39 bytes no grid fits, with 40 one fits at offset 0, and both return 0. The result
    // tells the two apart only if the search starts behind a header, where 0 can't be a hit.
    EXPECT_EQ(ZooReader::findTileGrid(data, 39, 0, 2, 2), 0u);
    EXPECT_EQ(ZooReader::findTileGrid(data, 40, 0, 2, 2), 0u);
    EXPECT_EQ(ZooReader::findTileGrid(data, 41, 0, 2, 2), 1u);

    // Too far after the view words.
    std::string far = oldSearchFile(107, 4, 4, 0, 0, std::string(65536 + 40, '\xff'), rampTiles(4, 4), "");
    log.clear();
    EXPECT_FALSE(readBytes(r, far));
    EXPECT_TRUE(log.contains("[ZooReader] ERROR: Tile grid not found (version 107, 4x4)"));
    EXPECT_EQ(r.gridOffset, 36u); // the earlier map stays
}

TEST(ZooReader, ObjectListOfTheOldSearch) {
    std::string tooMany(4, '\0');
    // A count this large is taken as a sign that no object list follows. The map is loaded all the
    // same, without objects.
    put32(tooMany, 0, 1000001);
    LogCapture log;
    ZooReader r;
    ASSERT_TRUE(readBytes(r, oldSearchFile(107, 2, 2, 0, 0, "", rampTiles(2, 2), tooMany)));
    EXPECT_TRUE(log.contains("[ZooReader] No object list"));

    std::string cut = objectList({{"objects", bodyWithPosition(1, 2, 3, "")}, {"objects", "abc"}});
    // Leaves one byte of the last body where three are announced. The complete object before it is
    // kept, and the read still succeeds.
    cut.resize(cut.size() - 2);
    log.clear();
    ASSERT_TRUE(readBytes(r, oldSearchFile(107, 2, 2, 0, 0, "", rampTiles(2, 2), cut)));
    EXPECT_TRUE(log.contains("[ZooReader] Object list ended early at 1 of 2"));
    EXPECT_EQ(r.entities.size(), 1u);
}

TEST(ZooReader, UnknownTerrainFailsEvenAfterAnExactDecode) {
    ZooArchiveSpec s = richMap(106);
    s.tiles[7].terrain = 18;
    ZooReader r;
    // Terrain is a hard condition: it fails the whole read, where a damaged object list or saved
    // state would still leave a usable map.
    EXPECT_FALSE(readBytes(r, zooFile(s)));
    EXPECT_TRUE(r.tiles.empty());
    EXPECT_FALSE(r.exact);
}

TEST(ZooReader, OrderedDecodeFailures) {
    struct Case {
        const char* what;
        // Gets both the spec and the finished bytes. A case either patches the bytes or changes
        // the spec and writes them again; a changed spec alone would have no effect.
        std::function<void(ZooArchiveSpec&, std::string&)> change;
        bool result;
        std::string failure;
    };
    // Added to the failure text once the map's part is complete. Those are the cases in which the
    // decode still returns true.
    const std::string suffix = " (the map's part read exactly; no saved game state)";
    std::vector<Case> cases = {
        {"habitat count beyond the file", [](ZooArchiveSpec& s, std::string& b) { put32(b, 32, 1000); }, false,
         "habitats and shows"},
        {"grid cut short",
         [](ZooArchiveSpec& s, std::string& b) {
             // Without entities a map-only file ends in the four-byte entity count, so cutting ten
             // bytes takes the count and six bytes of the last tile.
             s.mapOnly = true;
             s.entities.clear();
             b = zooFile(s);
             b.resize(b.size() - 10);
         },
         false, "tiles"},
        {"unknown class without body sizes",
         [](ZooArchiveSpec& s, std::string& b) {
             // At version 60 an entity's length follows only from its class. An unknown class
             // can't be skipped, so the whole ordered decode has to give up, whereas version 106
             // keeps such an entity undecoded.
             s.version = 60;
             s.entities[1].className = "mystery";
             b = zooFile(s);
         },
         false, "an entity of an unknown class, in a file without body sizes"},
        {"scenario block of the wrong size",
         [](ZooArchiveSpec& s, std::string& b) {
             s.scenarioBlockSize = 99;
             b = zooFile(s);
         },
         true, "the scenario's block" + suffix},
        {"research of an unknown kind",
         [](ZooArchiveSpec& s, std::string& b) {
             // Kinds 0, 1 and 2 are the ones the rich map decodes; after an unknown kind the rest
             // of the saved state can't be read.
             s.research = {{5, 1, 0}};
             b = zooFile(s);
         },
         true, "a research record of an unknown kind" + suffix},
        {"saved state cut short", [](ZooArchiveSpec& s, std::string& b) { b.resize(b.size() - 3); }, true,
         "the awards, marketing, cheats or the world clock" + suffix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZooArchiveSpec s = richMap(106);
        std::string bytes = zooFile(s);
        c.change(s, bytes);
        ZooReader r;
        LogCapture log;
        // Made after `change`, which may replace the string's memory.
        ZooReader::Buffer buffer{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        // `readInOrder` goes by the version already set on the reader, and a case may have changed
        // it, so it comes from the spec and not from the literal 106.
        r.version = s.version;
        EXPECT_EQ(r.readInOrder(buffer), c.result);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_FALSE(r.exact);
        EXPECT_EQ(r.mapExact, c.result);
    }
}

// Empty books take no bytes: an archive with few bytes after them keeps its saved game state, and one cut
// later is refused for the part that is cut.
TEST(ZooReader, EmptyBooksNeedNoBytesAfterThem) {
    // Empties the books, thoughts and research, so that very little follows the fixed part of the
    // books and a demand for too many bytes would be noticed.
    auto archive = [](uint32_t version) {
        ZooArchiveSpec s = richMap(version);
        s.booksMonths.clear();
        s.booksTable.clear();
        s.booksTotals.clear();
        s.thoughts.clear();
        s.research.clear();
        return s;
    };
    auto decode = [](ZooReader& r, const std::string& bytes, uint32_t version) {
        r.version = version;
        return r.readInOrder({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    };
    const std::string suffix = " (the map's part read exactly; no saved game state)";
    struct Case {
        uint32_t version;
        const char* cutAfter; // "" for the whole archive
        std::string failure;
    } cases[] = {{38, "", ""},
                 {38, "date", "the date and the cash" + suffix},
                 {59, "awards count", "the awards, marketing, cheats or the world clock" + suffix}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.cutAfter);
        std::string bytes = zooFile(archive(c.version));
        // The uncut archive is decoded first to learn where the sections lie; the cuts below are
        // placed by its offsets.
        ZooReader whole;
        ASSERT_TRUE(decode(whole, bytes, c.version));
        ASSERT_TRUE(whole.exact) << whole.failure;
        EXPECT_TRUE(whole.booksTable.empty());
        if (std::string(c.cutAfter) == "date")
            bytes.resize(whole.dateStart + 5);
        else if (std::string(c.cutAfter) == "awards count")
            bytes.resize(whole.awardsStart + 4);
        // Makes sure the case is as short as intended: the fixed part is 53 bytes and empty books
        // add none, so what remains must stay under 13 words. If the archive grew, the test would
        // pass without testing anything.
        EXPECT_LT(bytes.size() - (whole.countersEnd + 53), 52u); // fewer than 13 words after the books
        ZooReader r;
        EXPECT_TRUE(decode(r, bytes, c.version));
        EXPECT_EQ(r.exact, c.failure.empty());
        EXPECT_EQ(r.failure, c.failure);
    }
}

TEST(ZooReader, TheOldSearchKeepsNoBoundaryOfTheFailedDecode) {
    ZooArchiveSpec s = richMap(106);
    std::string bytes = zooFile(s);
    put32(bytes, 32, 1000); // the habitat count runs past the file: the header was read, the rest was not
    ZooReader r;
    LogCapture log;
    ASSERT_TRUE(readBytes(r, bytes));
    EXPECT_TRUE(log.contains("Not read in the original's order (habitats and shows)"));
    // The ordered decode had already read the header when it failed. Its offsets must be gone
    // after the fallback, because together with a map found by searching they would describe a
    // layout nobody confirmed.
    EXPECT_FALSE(r.mapExact);
    EXPECT_EQ(r.headerEnd, 0u);
    EXPECT_EQ(r.habitatsEnd, 0u);
    EXPECT_EQ(r.scenarioEnd, 0u);
}

TEST(ZooReader, ResearchWithoutAnEndStopsAfterAHundredThousandRecords) {
    ZooArchiveSpec s = richMap(106);
    s.research.assign(100000, {0, 1, 2});
    // Leaves out the end mark, so only the limit of 100000 can stop the reading. The awards
    // compared at the end show that it stopped right behind the last record.
    s.researchEnd = false;
    ZooReader r;
    ASSERT_TRUE(readBytes(r, zooFile(s)));
    EXPECT_TRUE(r.exact) << r.failure;
    EXPECT_EQ(r.research.size(), 100000u);
    EXPECT_EQ(r.awards, s.awards);
}

// One entity in an otherwise empty map-only archive, decoded.
ZooReader::Entity decodeOne(const ZooEntitySpec& e, uint32_t version) {
    ZooArchiveSpec s;
    s.version = version;
    s.width = s.height = 2;
    s.tiles = testkit::flatTiles(2, 2);
    s.entities = {e};
    // With no saved state in the file `exact` can't be true, so callers look at the entity's own
    // `decoded` flag.
    s.mapOnly = true;
    ZooReader r;
    std::string bytes = zooFile(s);
    EXPECT_TRUE(readBytes(r, bytes));
    EXPECT_EQ(r.entities.size(), 1u);
    // A missing entity gives a blank one, so the test fails in its checks and doesn't index an
    // empty list.
    return r.entities.empty() ? ZooReader::Entity{} : r.entities[0];
}

TEST(ZooReaderBodies, SexNames) {
    // Case matters and one letter is enough: "male" counts as female, while "M" counts as male.
    for (auto [sex, female] : {std::pair{"Male", false}, {"male", true}, {"Female", true}, {"", true}, {"M", false}}) {
        ZooEntitySpec a = entity("animals", "lion", "lion", 1, 1, 1);
        a.sex = sex;
        EXPECT_EQ(decodeOne(a, 106).female, female) << sex;
    }
}

TEST(ZooReaderBodies, UnitTestWord) {
    ZooEntitySpec g = entity("guests", "woman", "guest", 640, 320, 77);
    g.name = "Ann";
    // -1 is accepted, as the rich map's 3 is, and 4 is not.
    g.unitTest = -1;
    ZooReader::Entity ok = decodeOne(g, 106);
    EXPECT_TRUE(ok.decoded);
    g.unitTest = 4;
    ZooReader::Entity bad = decodeOne(g, 106);
    EXPECT_FALSE(bad.decoded);
    // A failed decode must leave no trace of the guest's fields, only the payload and the few
    // words read for the position.
    EXPECT_FALSE(bad.isGuest);
    EXPECT_EQ(bad.payload.size(), testkit::zooEntityBody(g, 106).size());
    // The position of an undecoded body comes from its words 1, 2, 3 and 5.
    std::string body = testkit::zooEntityBody(g, 106);
    // A guest's body has other data in word 1, so the expected value is taken from the bytes
    // themselves and not from the 640 given to the spec.
    int32_t x;
    std::memcpy(&x, body.data() + 4, 4);
    EXPECT_EQ(bad.x, x);
    // Below version 93 the unit word itself is the test word.
    g.unitTest = 0;
    g.unitWord = 3;
    EXPECT_TRUE(decodeOne(g, 90).decoded);
    EXPECT_EQ(decodeOne(g, 90).unitWord, 3);
}

TEST(ZooReaderBodies, VersionDependentLayouts) {
    ZooEntitySpec maint = entity("maint", "maint", "maint", 1, 1, 1);
    maint.maintFlags = {0, 0, 0, 0};
    EXPECT_EQ(decodeOne(maint, 91).maintFlags, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(decodeOne(maint, 92).maintFlags, (std::array<bool, 4>{}));

    // The building tail: version 67 ends after its 28 bytes, 66 carries a length-prefixed run.
    ZooEntitySpec b = entity("building", "building", "hut", 1, 1, 1);
    size_t at67 = testkit::zooEntityBody(b, 67).size();
    size_t at66 = testkit::zooEntityBody(b, 66).size();
    EXPECT_TRUE(decodeOne(b, 67).decoded);
    EXPECT_TRUE(decodeOne(b, 66).decoded);
    // Behind the placement part come 16 + 4 + 8 + 28 = 56 bytes. Version 66 adds a four-byte
    // length and the three bytes it announces, 63 in all.
    EXPECT_EQ(decodeOne(b, 67).placementEnd + 16 + 4 + 8 + 28, at67);
    EXPECT_EQ(decodeOne(b, 66).placementEnd + 16 + 4 + 8 + 28 + 4 + 3, at66);

    // A body with bytes left over stays undecoded but keeps its payload.
    ZooEntitySpec o = entity("objects", "scenery", "tree", 5, 6, 7);
    // The body is a valid one with two bytes too many. Its fields could all be read, so only a
    // check that the decode ends at the body's last byte can notice them.
    o.body = testkit::zooEntityBody(o, 106) + "zz";
    ZooReader::Entity extra = decodeOne(o, 106);
    EXPECT_FALSE(extra.decoded);
    EXPECT_EQ(extra.payload.size(), o.body->size());
    EXPECT_EQ(extra.x, 5);
    EXPECT_EQ(extra.id, 7u);

    // An unknown class with body sizes is kept and never decoded.
    ZooEntitySpec u = entity("mystery", "a", "b", 0, 0, 0);
    // Version 106 gives each body's size, which lets the reader step over a class it doesn't know.
    u.body = std::string(30, '\x01');
    ZooReader::Entity unknown = decodeOne(u, 106);
    EXPECT_FALSE(unknown.decoded);
    EXPECT_EQ(unknown.className, "mystery");
    EXPECT_EQ(unknown.payload.size(), 30u);
}

TEST(ZooReader, TankBlockOfVersion101HasOneMoreByte) {
    auto blockSize = [](uint32_t v) {
        ZooReader r;
        std::string bytes = zooFile(richMap(v));
        EXPECT_TRUE(readBytes(r, bytes));
        return r.habitats[1].tankBlock.size();
    };
    // Compared with both neighbours, because the extra byte belongs to version 101 alone: 100 and
    // 102 have blocks of the same size.
    EXPECT_EQ(blockSize(101), blockSize(100) + 1);
    EXPECT_EQ(blockSize(101), blockSize(102) + 1);
}

// Cuts the archive at each length short of the full one. No cut may count as exact, and if a map
// is still loaded, by whichever path, its tiles must equal those of the whole file and it can't
// have gained entities.
TEST(ZooReader, TruncatedAtEveryLength) {
    std::string bytes = zooFile(richMap(106));
    ZooReader whole;
    ASSERT_TRUE(readBytes(whole, bytes));
    LogCapture log;
    for (size_t n = 0; n < bytes.size(); ++n) {
        ZooReader r;
        std::string cut = bytes.substr(0, n);
        bool ok = readBytes(r, cut);
        EXPECT_FALSE(r.exact) << n;
        if (ok) {
            EXPECT_EQ(r.tiles, whole.tiles) << n;
            EXPECT_LE(r.entities.size(), whole.entities.size()) << n;
        }
        // Keeps the captured text from growing with every length tried.
        log.clear();
    }
}

} // namespace
} // namespace kx1
