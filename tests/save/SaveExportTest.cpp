// The export of a running zoo to the base game's archive: the base it is built on, the round trip through the
// exact reader and the import, the building sections by version, the stand-ins for content of mods, the ground
// the slope format cannot hold, the thoughts kept, and the file written whole or not at all.

#include "../animals/AnimalFixtures.h"
#include "SampleMaps.h"
#include "SaveImportFixture.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveZoo.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace kx1 {
namespace {

namespace fs = std::filesystem;

// A base-game zoo of the sample game's small map, in one archive version, loaded and imported as the game
// loads a saved zoo.
struct ExportedZoo {
    // Delegates to the constructor below, so a zoo built from the sample map and one built from
    // exported bytes go through the same load and import.
    explicit ExportedZoo(uint32_t version) : ExportedZoo(testkit::zooFile(sample::smallMap(version))) {}
    explicit ExportedZoo(const std::string& archive) {
        // The archive passes through a file because loadFreeform takes a path. The import runs
        // only if the load succeeded, and either failure leaves loaded false, so a test has to
        // assert loaded before it relies on the world's content.
        const std::string path = (game.dir / "saved.zoo").string();
        testkit::writeFile(path, archive);
        loaded = world.loadFreeform(path) && SaveGame::importOriginal(world, sim, &screen);
    }
    // The export decoded again by the exact reader.
    bool exportTo(std::vector<uint8_t>& bytes, ZooReader& model) {
        // A refused export returns before the model is touched, with the reason in error. A
        // failure of the reader after that also gives false, but its reason is not copied into
        // error.
        if (!SaveGame::writeOriginal(world, sim, &screen, bytes, error))
            return false;
        return model.read({bytes.data(), bytes.size()}) && model.exact;
    }
    // Returns the first match, or null if there is none. The pointer leads into model.entities, so
    // the model has to outlive it and keep its entities unchanged.
    const ZooReader::Entity* named(const ZooReader& model, const std::string& cls, const std::string& item) const {
        for (const ZooReader::Entity& e : model.entities)
            if (e.className == cls && e.itemName == item)
                return &e;
        return nullptr;
    }
    // The order of these members matters. The world and the screen take the address of the game's
    // resources, so the game has to be constructed before them and destroyed after them.
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    ZooSim sim;
    UiGameScreen screen{&game.resources};
    std::string error;
    bool loaded = false;
};

// Reads four bytes in the machine's own byte order without checking the range, so the caller makes
// sure that at + 4 lies within the buffer.
float floatAt(const std::vector<uint8_t>& bytes, size_t at) {
    float f;
    std::memcpy(&f, bytes.data() + at, sizeof f);
    return f;
}

// The offset need not be a multiple of four: the counters test reads at o + 45. Copying the bytes
// works at any alignment, which reading through a cast pointer would not.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

TEST(SaveExport, AZooExportsOnItsOwnArchiveUnlessItsTanksNeedTheTemplate) {
    ExportedZoo zoo(82);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    std::vector<uint8_t> bytes;
    ZooReader model;
    ASSERT_TRUE(zoo.exportTo(bytes, model)) << zoo.error;
    EXPECT_EQ(model.version, 82u);
    EXPECT_EQ(model.width, 32);

    // A tank cannot be held by a version-82 archive: the export moves to the marine template, on the zoo's map.
    zoo.world.fences.exhibits.front().isTank = true;
    // A fresh reader, so that the version, width and habitats checked below can only come from
    // this second export.
    ZooReader marine;
    ASSERT_TRUE(zoo.exportTo(bytes, marine)) << zoo.error;
    EXPECT_EQ(marine.version, 106u);
    EXPECT_EQ(marine.width, 32);
    ASSERT_EQ(marine.habitats.size(), 1u);
    EXPECT_TRUE(marine.habitats[0].isTank);

    // Without the template the export is refused, and a file export leaves nothing behind.
    ResourceManager empty{&zoo.game.config};
    // The exhibit is still marked as a tank from the step above, and that is what makes this
    // version-82 zoo need the template.
    zoo.world.resources = &empty;
    EXPECT_FALSE(SaveGame::writeOriginal(zoo.world, zoo.sim, &zoo.screen, bytes, zoo.error));
    EXPECT_EQ(zoo.error, "The export template is unavailable.");
    // The buffer still held the marine archive of the export before, so a refusal has to clear it
    // and not leave an older archive that could be taken for the result.
    EXPECT_TRUE(bytes.empty());
    const fs::path target = zoo.game.dir / "refused.zoo";
    EXPECT_FALSE(SaveGame::writeOriginalFile(target.string(), zoo.world, zoo.sim, &zoo.screen, zoo.error));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target.string() + ".writing"));
    // The local manager is destroyed before the zoo, so the world must stop pointing at it before
    // the test ends.
    zoo.world.resources = &zoo.game.resources;
}

TEST(SaveExport, AZooOfItsOwnIsBuiltOnTheTemplate) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    // Width and height differ so that swapping them would show; 20 x 16 gives the 320 tiles
    // expected below.
    ASSERT_TRUE(world.loadBlank(20, 16));
    world.map.setPath(2, 3, "sampleasphalt");
    ZooSim sim;
    sim.start(5000, 50);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SaveGame::writeOriginal(world, sim, nullptr, bytes, error)) << error;
    ZooReader model;
    ASSERT_TRUE(model.read({bytes.data(), bytes.size()}) && model.exact);
    EXPECT_EQ(model.width, 20);
    EXPECT_EQ(model.height, 16);
    EXPECT_EQ(model.tiles.size(), 320u);
    ASSERT_EQ(model.entities.size(), 1u); // the template's own records are gone
    EXPECT_EQ(model.entities[0].itemName, "sampleasphalt");
    // Positions count 64 units to a tile. Tile 2 starts at 128, and its centre, 32 further on, is
    // 160.
    EXPECT_EQ(model.entities[0].x, 2 * 64 + 32);
    EXPECT_FLOAT_EQ(model.cash, 5000.0f);

    ResourceManager empty{&game.config};
    world.resources = &empty;
    EXPECT_FALSE(SaveGame::writeOriginal(world, sim, nullptr, bytes, error));
    EXPECT_EQ(error, "The export template is unavailable.");
    world.resources = &game.resources;
}

TEST(SaveExport, TheExportReadsBackAsTheZooAndExportsAgainByteForByte) {
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    World& world = zoo.world;
    // The pointer is used down to the end of the test, so nothing may add to or remove from this
    // world's objects in the meantime.
    PlacedObjects::Object* hut = nullptr;
    for (PlacedObjects::Object& o : world.objects.objects)
        if (o.typeName == "samplehut")
            hut = &o;
    ASSERT_TRUE(hut);
    // Each field gets a different value, so two fields swapped on the way out or in would show.
    // The fractions are sums of powers of two, which a 32-bit float holds exactly, so the
    // comparisons after the round trip need no tolerance.
    hut->usersThisMonth = 7;
    hut->income = 12.5;
    hut->price = 3.25;
    hut->usersTotal = 40;
    hut->usersLastMonth = 5;
    hut->savedState = 2;
    hut->upkeepPaid = 8.5;
    ASSERT_FALSE(world.animals.members.empty());
    // These positions are deliberately off the archive's grid: 21.3 x 64 is 1363.2 and cannot be
    // stored whole. Read back as 1363 / 64 it is 21.296875, which is why the check below allows a
    // difference of 1/64.
    world.animals.members[0].x = 21.3;
    world.animals.members[0].y = 22.7;
    ASSERT_FALSE(zoo.sim.months.empty());
    zoo.sim.months.back().amounts[0] = 150;
    zoo.sim.months.back().amounts[7] = 40;

    std::vector<uint8_t> first;
    ZooReader model;
    ASSERT_TRUE(zoo.exportTo(first, model)) << zoo.error;
    ExportedZoo back(std::string(first.begin(), first.end()));
    ASSERT_TRUE(back.loaded) << SaveGame::lastError() << " " << back.world.reader.failure;

    // Animals are paired by id, so their order may change between the two worlds. The map holds
    // pointers into the member list, which must not change while the map is in use.
    auto byId = [](const World& w) {
        std::map<int, const Animals::Member*> m;
        for (const Animals::Member& a : w.animals.members)
            m[a.id] = &a;
        return m;
    };
    const auto before = byId(world), after = byId(back.world);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [id, a] : before) {
        ASSERT_TRUE(after.count(id)) << id;
        const Animals::Member& b = *after.at(id);
        EXPECT_EQ(b.name, a->name);
        EXPECT_EQ(b.type, a->type);
        EXPECT_NEAR(b.x, a->x, 1.0 / 64);
        EXPECT_NEAR(b.y, a->y, 1.0 / 64);
    }
    ASSERT_EQ(back.world.staff.members.size(), world.staff.members.size());
    EXPECT_EQ(back.world.staff.members[0].name, world.staff.members[0].name);
    EXPECT_EQ(back.world.staff.members[0].id, world.staff.members[0].id);
    ASSERT_EQ(back.world.guests.guests.size(), world.guests.guests.size());
    // Guests are compared by index, unlike the animals, so their order has to survive the round
    // trip as well.
    for (size_t i = 0; i < world.guests.guests.size(); ++i) {
        EXPECT_EQ(back.world.guests.guests[i].name, world.guests.guests[i].name);
        EXPECT_EQ(back.world.guests.guests[i].id, world.guests.guests[i].id);
    }
    ASSERT_EQ(back.world.fences.exhibits.size(), 1u);
    EXPECT_EQ(back.world.fences.exhibits[0].name, "Sample Exhibit");

    const PlacedObjects::Object* hutBack = nullptr;
    for (const PlacedObjects::Object& o : back.world.objects.objects)
        if (o.typeName == "samplehut")
            hutBack = &o;
    ASSERT_TRUE(hutBack);
    EXPECT_EQ(hutBack->id, hut->id);
    EXPECT_EQ(hutBack->usersThisMonth, 7);
    EXPECT_DOUBLE_EQ(hutBack->income, 12.5);
    EXPECT_DOUBLE_EQ(hutBack->price, 3.25);
    EXPECT_EQ(hutBack->usersTotal, 40);
    EXPECT_EQ(hutBack->usersLastMonth, 5u);
    EXPECT_EQ(hutBack->savedState, 2);
    EXPECT_DOUBLE_EQ(hutBack->upkeepPaid, 8.5);

    ASSERT_FALSE(back.sim.months.empty());
    EXPECT_DOUBLE_EQ(back.sim.months.back().amounts[0], 150);
    EXPECT_DOUBLE_EQ(back.sim.months.back().amounts[7], 40);

    std::vector<uint8_t> second;
    ZooReader again;
    ASSERT_TRUE(back.exportTo(second, again)) << back.error;
    // The first export has already rounded the animal's position to what the archive can hold, so
    // a second export has nothing left to round and any differing byte is a loss in the import or
    // the export.
    EXPECT_TRUE(second == first);
}

// An animal's seven saved counters, each in its own slot of the record as the archive lays it out: four words in
// a row, 8 bytes, the fifth word, the level word, a flag byte and 12 bytes, then the sixth and seventh words.
// Read back, the seventh fills the last two of the animal's eight.
TEST(SaveExport, AnAnimalsCountersRoundTripEachInItsOwnSlot) {
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    ASSERT_FALSE(zoo.world.animals.members.empty());
    Animals::Member& a = zoo.world.animals.members[0];
    int32_t next = 7001;
    // Eight fields receive 7001 to 7008, but the record has seven slots. The seventh takes
    // companyCountdown, 7007; the 7008 of angryOtherCountdown is not stored, and the field comes
    // back as 7007.
    for (int* counter : {&a.tirednessCountdown, &a.lifeCountdown, &a.sickChecks, &a.breedCounter, &a.unhappyCountdown,
                         &a.captivityCountdown, &a.companyCountdown, &a.angryOtherCountdown})
        *counter = next++;

    std::vector<uint8_t> bytes;
    ZooReader model;
    ASSERT_TRUE(zoo.exportTo(bytes, model)) << zoo.error;
    // The words are stored low byte first: 7001 is 0x1b59, so its bytes are 59 1b 00 00.
    const uint8_t first[16] = {0x59, 0x1b, 0, 0, 0x5a, 0x1b, 0, 0, 0x5b, 0x1b, 0, 0, 0x5c, 0x1b, 0, 0}; // 7001..7004
    // The record is found by its content, since its offset depends on everything written before
    // it. Four consecutive values in a row make a chance match elsewhere unlikely.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(first), std::end(first));
    ASSERT_NE(at, bytes.end());
    const size_t o = size_t(at - bytes.begin());
    // The seventh word occupies o + 49 to o + 52, so this bound covers the three reads below.
    ASSERT_LT(o + 53, bytes.size());
    // The four words take 16 bytes and the gap 8, which puts the fifth word at 24. The level word
    // at 28, the flag at 32 and the 12 bytes from 33 put the sixth at 45 and the seventh at 49.
    EXPECT_EQ(wordAt(bytes, o + 24), 7005u);
    EXPECT_EQ(wordAt(bytes, o + 45), 7006u);
    EXPECT_EQ(wordAt(bytes, o + 49), 7007u);

    ExportedZoo back(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(back.loaded) << SaveGame::lastError();
    const Animals::Member* b = back.world.animals.member(a.id);
    ASSERT_TRUE(b);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{b->tirednessCountdown, b->lifeCountdown, b->sickChecks, b->breedCounter, b->unhappyCountdown,
                          b->captivityCountdown, b->companyCountdown, b->angryOtherCountdown}),
              (std::array{7001, 7002, 7003, 7004, 7005, 7006, 7007, 7007}));
}

TEST(SaveExport, BuildingSectionsFollowTheVersionAndModContentIsReplacedOrLeftOut) {
    // Each pair is an archive version and the size in bytes of the section that a building without
    // occupants gets in it.
    for (const auto& [version, size] : {std::pair{75u, 60u}, {70u, 52u}}) {
        SCOPED_TRACE(version);
        ExportedZoo zoo(version);
        ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
        Fences& fences = zoo.world.fences;
        PlacedObjects::Object* hut = nullptr;
        for (PlacedObjects::Object& o : zoo.world.objects.objects)
            if (o.typeName == "samplehut")
                hut = &o;
        ASSERT_TRUE(hut);
        // A new building keeps no section of the archive; a statue of a mod is not in the base game at all.
        PlacedObjects::Object shed = *hut;
        shed.id = 900;
        shed.x += 2;
        shed.label = shed.displayName = "Shed";
        PlacedObjects::Object statue = *hut;
        statue.entityClass = "objects";
        statue.subtype = "scenery";
        statue.typeName = "modstatue";
        statue.id = 901;
        // Both copies were taken from the hut before this point, because adding to the list may
        // move its objects and leave the hut pointer dangling.
        zoo.world.objects.objects.push_back(shed);
        zoo.world.objects.objects.push_back(statue);
        // Every fence of the pen is of a mod's type, which stands in for an ordinary base-game fence: here
        // without the chain-link fence, which the sample also has.
        if (const int chain = fences.typeIndex("chainlnk"); chain >= 0)
            fences.types.erase(fences.types.begin() + chain);
        // Looked up after the erase, which shifts the index of each later type. The pieces' own
        // indices may be stale too at this moment, but the loop below gives every piece a new one.
        const int plain = fences.typeIndex("samplefence");
        ASSERT_GE(plain, 0);
        // A copy, not a reference: push_back may move the types. The new type lands last, so size
        // - 1 is its index in the loop below.
        FenceType modded = fences.types[size_t(plain)];
        modded.name = modded.key = "modfence";
        modded.path = "fences/modfence/modfence.ai";
        fences.types.push_back(modded);
        for (auto& [edge, piece] : fences.pieces)
            piece.type = int(fences.types.size()) - 1;

        std::vector<uint8_t> bytes;
        ZooReader model;
        ASSERT_TRUE(zoo.exportTo(bytes, model)) << zoo.error;
        const ZooReader::Entity* built = zoo.named(model, "building", "samplehut");
        ASSERT_TRUE(built);
        const ZooReader::Entity* fresh = nullptr;
        for (const ZooReader::Entity& e : model.entities)
            if (e.id == 900)
                fresh = &e;
        ASSERT_TRUE(fresh);
        ASSERT_GT(fresh->payload.size(), fresh->placementEnd);
        // The payload holds the placement first and the building's own section after it, so the
        // offsets below count from placementEnd.
        const std::vector<uint8_t> section(fresh->payload.begin() + std::ptrdiff_t(fresh->placementEnd),
                                           fresh->payload.end());
        EXPECT_EQ(section.size(), size);
        // The word at 16 counts the occupants, each adding 8 bytes. The shed was copied from the
        // hut but has no archive record of its own, so its count is zero.
        EXPECT_EQ(wordAt(section, 16), 0u);
        EXPECT_FLOAT_EQ(floatAt(section, 12), float(shed.price < 0 ? 29.0 : shed.price));
        EXPECT_FALSE(zoo.named(model, "objects", "modstatue"));
        for (const ZooReader::Entity& e : model.entities)
            EXPECT_NE(e.id, 901u);
        size_t pieces = 0;
        for (const ZooReader::Entity& e : model.entities)
            if (e.className == "fences") {
                ++pieces;
                EXPECT_EQ(e.typeName, "samplefence");
            }
        // Fences of a mod are replaced and not left out as the statue is, so the number of pieces
        // has to stay the same.
        EXPECT_EQ(pieces, fences.pieces.size());
    }

    // With the base game's chain-link fence installed, a mod's plain fence becomes that fence.
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    Fences& fences = zoo.world.fences;
    FenceType modded = fences.types[size_t(fences.typeIndex("samplefence"))];
    FenceType chain = modded;
    chain.name = chain.key = "chainlnk";
    modded.name = modded.key = "modfence";
    modded.path = "fences/modfence/modfence.ai";
    // The modded type has to be added last, because the loop below gives every piece the last
    // index.
    fences.types.push_back(chain);
    fences.types.push_back(modded);
    for (auto& [edge, piece] : fences.pieces)
        piece.type = int(fences.types.size()) - 1;
    std::vector<uint8_t> bytes;
    ZooReader model;
    ASSERT_TRUE(zoo.exportTo(bytes, model)) << zoo.error;
    // Without at least one fence in the export, the loop below would pass without checking
    // anything.
    ASSERT_TRUE(zoo.named(model, "fences", "f"));
    for (const ZooReader::Entity& e : model.entities) {
        if (e.className == "fences") {
            EXPECT_EQ(e.typeName, "chainlnk");
        }
    }
}

TEST(SaveExport, IdsStayUniqueAndObjectsOfModsSpendNone) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadBlank(16, 16));
    PlacedObjects::Object fountain;
    fountain.entityClass = "objects";
    fountain.subtype = "scenery";
    fountain.typeName = "samplefountain";
    fountain.id = 5;
    fountain.x = fountain.y = 4.5;
    PlacedObjects::Object statue = fountain;
    statue.typeName = "modstatue";
    PlacedObjects::Object second = fountain;
    second.x = 6.5;
    // The statue stands between the two fountains and all three share id 5. If the dropped statue
    // used up an id, the second fountain would be two above the first and not one.
    world.objects.objects = {fountain, statue, second};
    ZooSim sim;
    sim.start(5000, 50);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SaveGame::writeOriginal(world, sim, nullptr, bytes, error)) << error;
    ZooReader model;
    ASSERT_TRUE(model.read({bytes.data(), bytes.size()}) && model.exact);
    ASSERT_EQ(model.entities.size(), 2u);
    EXPECT_EQ(model.entities[0].itemName, "samplefountain");
    EXPECT_EQ(model.entities[1].x, int32_t(6.5 * 64));
    // The template's records used 5, so both take the next free ids, one after the other.
    EXPECT_NE(model.entities[0].id, 5u);
    EXPECT_EQ(model.entities[1].id, model.entities[0].id + 1);
}

TEST(SaveExport, ACornerRiseAboveThreeStepsIsRefused) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadBlank(16, 16));
    ZooSim sim;
    sim.start(5000, 50);
    std::vector<uint8_t> bytes;
    std::string error;
    world.map.tile(2, 3)->corner = {0, 1, 2, 3};
    ASSERT_TRUE(SaveGame::writeOriginal(world, sim, nullptr, bytes, error)) << error;
    ZooReader model;
    ASSERT_TRUE(model.read({bytes.data(), bytes.size()}) && model.exact);
    // Corners 0, 3, 2 and 1 in two bits each.
    EXPECT_EQ(model.tiles[3 * 16 + 2].slope, uint8_t(0 | 3 << 2 | 2 << 4 | 1 << 6));
    // Two bits hold 0 to 3, so a corner 4 above the lowest does not fit. The export refuses the
    // whole zoo and does not flatten the corner.
    world.map.tile(2, 3)->corner = {0, 0, 4, 0};
    EXPECT_FALSE(SaveGame::writeOriginal(world, sim, nullptr, bytes, error));
    EXPECT_EQ(error, "An elevation cannot be represented by the original slope format.");
}

TEST(SaveExport, ABuildingWhoseOccupantCountOverrunsItsSectionIsRefused) {
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    ZooReader::Entity* hut = nullptr;
    // The count is changed in the reader's record and not in the world's object, because the
    // export takes the section of a loaded building from the record it was read from.
    for (ZooReader::Entity& e : zoo.world.reader.entities)
        if (e.itemName == "samplehut")
            hut = &e;
    ASSERT_TRUE(hut);
    // Makes sure the count written at offset 16 falls inside the payload.
    ASSERT_GE(hut->payload.size(), hut->placementEnd + 48);
    // 20 + 8 x 2^29 wraps to 20 in 32 bits.
    const uint32_t count = 0x20000000u;
    std::memcpy(hut->payload.data() + hut->placementEnd + 16, &count, sizeof count);
    std::vector<uint8_t> bytes;
    // A length worked out in 32 bits would come to 20, fit the section and pass, so the refusal
    // shows that the check does not wrap.
    EXPECT_FALSE(SaveGame::writeOriginal(zoo.world, zoo.sim, &zoo.screen, bytes, zoo.error));
    EXPECT_EQ(zoo.error, "A building occupancy record is invalid.");
}

TEST(SaveExport, ThoughtsOfUnitsAndHabitatsThatAreGoneAreDropped) {
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    ASSERT_FALSE(zoo.world.guests.guests.empty());
    const uint32_t guest = uint32_t(zoo.world.guests.guests[0].id);
    const uint32_t none = uint32_t(-1);
    // Word 0 only numbers the cases so the survivors can be told apart. Words 1 and 2 are ids of
    // units, with 0 for none, and words 3 and 4 are a habitat's tile, with all bits set for none.
    zoo.world.reader.thoughts = {
        {{1, guest, 0, none, none}}, // a guest still in the zoo
        {{2, 7777, 0, none, none}},  // one who has left
        {{3, 0, 7777, none, none}},  // about one who has left
        {{4, 0, 0, none, none}},     // about nobody
        {{5, 0, 0, 18, 18}},         // the pen, by its smallest tile
        {{6, 0, 0, 19, 18}},         // a tile of the pen that names no habitat
    };
    std::vector<uint8_t> bytes;
    ZooReader model;
    ASSERT_TRUE(zoo.exportTo(bytes, model)) << zoo.error;
    std::vector<uint32_t> kept;
    for (const ZooReader::Thought& t : model.thoughts)
        kept.push_back(t.words[0]);
    EXPECT_EQ(kept, (std::vector<uint32_t>{1, 4, 5}));
}

TEST(SaveExport, TheFileReplacesItsTargetOnlyWhenWhole) {
    ExportedZoo zoo(106);
    ASSERT_TRUE(zoo.loaded) << SaveGame::lastError();
    std::vector<uint8_t> bytes;
    std::string error;
    // This export in memory is the reference for the file below, so the zoo must not change
    // between the two calls.
    ASSERT_TRUE(SaveGame::writeOriginal(zoo.world, zoo.sim, &zoo.screen, bytes, error)) << error;
    // A name the narrow code page cannot hold is written at exactly that name.
    const fs::path target = zoo.game.dir / "Zoo \u00fc.zoo";
    // A file already stands at the target, so the export has to replace it and not just create it.
    testkit::writeFile(target, "old");
    ASSERT_TRUE(SaveGame::writeOriginalFile(target.string(), zoo.world, zoo.sim, &zoo.screen, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(testkit::readBytes(target), bytes);
    EXPECT_FALSE(fs::exists(target.string() + ".writing"));

    // A refused export and a target that cannot be replaced leave what was there.
    zoo.world.map.tile(1, 1)->corner = {0, 0, 0, 9};
    // The corner rises 9 where 3 is the limit. The target already holds the good export from
    // above, and that has to be intact after the refusal.
    EXPECT_FALSE(SaveGame::writeOriginalFile(target.string(), zoo.world, zoo.sim, &zoo.screen, error));
    EXPECT_EQ(error, "An elevation cannot be represented by the original slope format.");
    EXPECT_EQ(testkit::readBytes(target), bytes);
    // All four corners are level again and the height matches them, so the slope check passes and
    // the failures below come from the file system.
    zoo.world.map.tile(1, 1)->corner = {2, 2, 2, 2};
    zoo.world.map.tile(1, 1)->height = 2;
    const fs::path folder = zoo.game.dir / "folder.zoo";
    // A folder with something in it stands at the target's name, so a finished file cannot take
    // its place. The inner folder also shows that nothing was deleted in the attempt.
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(SaveGame::writeOriginalFile(folder.string(), zoo.world, zoo.sim, &zoo.screen, error));
    EXPECT_EQ(error, "The original-format output could not replace the destination.");
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_FALSE(fs::exists(folder.string() + ".writing"));
    // The parent folder does not exist, so the output fails at opening, before any replacing, and
    // reports a different error.
    EXPECT_FALSE(SaveGame::writeOriginalFile((zoo.game.dir / "none" / "x.zoo").string(), zoo.world, zoo.sim,
                                             &zoo.screen, error));
    EXPECT_EQ(error, "The original-format output cannot be opened.");
}

} // namespace
} // namespace kx1
