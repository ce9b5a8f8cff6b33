// Writing a decoded zoo back into the base game's archive.
#include "SampleMaps.h"
#include "ZooWriter.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace kx1 {
namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

// EXPECT is used because a fatal assertion compiles only in a function returning void. After a
// failed read the caller still gets a reader, so a test that depends on a full decode has to check
// `exact` itself.
ZooReader readOf(const std::vector<uint8_t>& bytes) {
    ZooReader r;
    EXPECT_TRUE(r.read({bytes.data(), bytes.size()}));
    return r;
}

// The byte vector is gone when this returns, so the returned reader must not depend on it; the
// tests below compare against the reader's own `archive`.
ZooReader readOf(const ZooArchiveSpec& spec) {
    std::string s = testkit::zooFile(spec);
    return readOf(std::vector<uint8_t>(s.begin(), s.end()));
}

// The small sample zoo with staff of every kind, a water filter and, where the version stores them, a tank.
ZooArchiveSpec fullZoo(uint32_t v) {
    ZooArchiveSpec s = sample::smallMap(v);
    ZooEntitySpec maint;
    maint.className = maint.typeName = maint.itemName = "maint";
    maint.maintFlags = {1, 0, 1, 0};
    maint.staffPairs = {{3, 4}};
    maint.id = 900;
    ZooEntitySpec tour;
    tour.className = tour.typeName = tour.itemName = "tour";
    tour.tourWord = 6;
    tour.id = 901;
    ZooEntitySpec filter;
    filter.className = "filter";
    filter.typeName = filter.itemName = "samplefilter";
    filter.filterWord = 3;
    filter.id = 902;
    s.entities.insert(s.entities.end(), {maint, tour, filter});
    // Version 90 is the first to store a tank block. The zoos these tests build for versions 69,
    // 70, 82 and 84 therefore get no tank, and their `habitats[0]` can only be the sample map's
    // own.
    if (v >= 90) {
        testkit::ZooHabitatSpec tank;
        tank.name = "Sample Tank";
        tank.isTank = true;
        tank.hasTankBlock = true;
        tank.tankIds = {7, 8};
        tank.tankWordA = 11;
        tank.tankLevelA = 60;
        tank.tankLevelB = 40;
        s.habitats.push_back(tank);
    }
    s.research = {{0, 5, 1}, {1, 6, 1}, {2, 7, 300}};
    s.awards = {1, 2};
    s.thoughts = {{1, 2, 3, 4, 5}};
    s.cheatNames = {"Ada Lovecat"};
    return s;
}

// Compares two decodes, not a decode with its spec, so a field the version doesn't store holds the
// reader's default on both sides and needs no version check. An ASSERT that fails in here ends
// only this helper; the calling test carries on.
void expectSameZoo(const ZooReader& got, const ZooReader& want) {
    EXPECT_TRUE(got.exact) << got.failure;
    EXPECT_EQ(got.tiles, want.tiles);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.viewX, want.viewX);
    ASSERT_EQ(got.habitats.size(), want.habitats.size());
    for (size_t i = 0; i < got.habitats.size(); ++i) {
        EXPECT_EQ(got.habitats[i].name, want.habitats[i].name);
        EXPECT_EQ(got.habitats[i].isTank, want.habitats[i].isTank);
        EXPECT_EQ(got.habitats[i].tankIds, want.habitats[i].tankIds);
        EXPECT_EQ(got.habitats[i].tankLevelA, want.habitats[i].tankLevelA);
        EXPECT_EQ(got.habitats[i].tankLevelB, want.habitats[i].tankLevelB);
    }
    EXPECT_EQ(got.decodedEntities, want.decodedEntities);
    ASSERT_EQ(got.entities.size(), want.entities.size());
    for (size_t i = 0; i < got.entities.size(); ++i) {
        const ZooReader::Entity& g = got.entities[i];
        const ZooReader::Entity& w = want.entities[i];
        SCOPED_TRACE(w.className + " " + w.itemName);
        EXPECT_EQ(g.className, w.className);
        EXPECT_EQ(g.itemName, w.itemName);
        EXPECT_EQ(g.x, w.x);
        EXPECT_EQ(g.y, w.y);
        EXPECT_EQ(g.facing, w.facing);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.name, w.name);
        EXPECT_EQ(g.female, w.female);
        EXPECT_EQ(g.animalValues, w.animalValues);
        EXPECT_EQ(g.guestValues, w.guestValues);
        EXPECT_EQ(g.maintFlags, w.maintFlags);
        EXPECT_EQ(g.staffPairs, w.staffPairs);
        EXPECT_EQ(g.tourWord, w.tourWord);
        EXPECT_EQ(g.filterWord, w.filterWord);
        EXPECT_EQ(g.fenceA, w.fenceA);
    }
    EXPECT_EQ(got.booksMonths, want.booksMonths);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.cash, want.cash);
    EXPECT_EQ(got.worldClock, want.worldClock);
    EXPECT_EQ(got.awards, want.awards);
    EXPECT_EQ(got.cheatNames, want.cheatNames);
    ASSERT_EQ(got.research.size(), want.research.size());
    for (size_t i = 0; i < got.research.size(); ++i)
        EXPECT_EQ(got.research[i].value, want.research[i].value);
}

class ZooEncodeVersions : public ::testing::TestWithParam<uint32_t> {};

// Bytes up to the end of the entity list are checked through their decoded fields, the bytes
// behind it directly against the input. The last step feeds the encoder its own output: equal
// bytes show that writing settles after one round.
TEST_P(ZooEncodeVersions, DecodeEncodeDecodeIsExactAndASecondEncodeIsTheSame) {
    ZooReader first = readOf(fullZoo(GetParam()));
    ASSERT_TRUE(first.exact) << first.failure;
    std::vector<uint8_t> once;
    // Starts non-empty so that the check for "" proves a successful encode clears the text.
    std::string error = "stale";
    ASSERT_TRUE(first.encode(once, error)) << error;
    EXPECT_EQ(error, "");
    ZooReader again = readOf(once);
    expectSameZoo(again, first);
    // Everything behind the entity list that the records leave alone is the archive's own bytes.
    std::vector<uint8_t> input = first.archive;
    // Guards the iterator arithmetic below: a start past `once.end()` would be undefined
    // behaviour, not a test failure.
    ASSERT_GE(once.size(), again.entitiesEnd);
    // Each tail is cut at its own `entitiesEnd`, so the comparison still holds if the entity list
    // comes out at a different length and shifts what follows.
    EXPECT_EQ(std::vector<uint8_t>(once.begin() + static_cast<std::ptrdiff_t>(again.entitiesEnd), once.end()),
              std::vector<uint8_t>(input.begin() + static_cast<std::ptrdiff_t>(first.entitiesEnd), input.end()));

    std::vector<uint8_t> twice;
    ASSERT_TRUE(again.encode(twice, error)) << error;
    EXPECT_EQ(twice, once);
}

// 70 and 106 are the ends of the range the encoder accepts. 82 is the first version with the extra
// header word, 96 and 97 lie on both sides of the stored show words, and 101 has a tank block one
// byte longer than its neighbours'.
INSTANTIATE_TEST_SUITE_P(SampleVersions, ZooEncodeVersions, ::testing::Values(70u, 82u, 96u, 97u, 101u, 106u));

TEST(ZooEncode, ChangedRecordsAreWrittenAndTheRestKept) {
    ZooReader r = readOf(fullZoo(106));
    r.cash = 1234.5f;
    r.tiles[5].height = 7;
    r.worldClock = 12.9996; // 999 thousandths and 12 days
    r.scenarioChanged = true;
    r.scenarioName = "sample";
    r.scenarioValues = {4, 5};
    r.clearEvents = true;
    // Points into `r.entities`, so nothing may add or remove entities until the index is taken
    // from it further down.
    ZooReader::Entity* animal = nullptr;
    for (ZooReader::Entity& e : r.entities)
        if (e.isAnimal && !animal)
            animal = &e;
    ASSERT_NE(animal, nullptr);
    animal->female = !animal->female;
    animal->x += 64;
    animal->animalBlock = true;

    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(r.encode(out, error)) << error;
    ZooReader back = readOf(out);
    EXPECT_EQ(back.cash, 1234.5f);
    EXPECT_EQ(back.tiles[5].height, 7);
    // The fraction is cut, not rounded: 0.9996 makes 999.6 thousandths, stored as 999. Rounding
    // would give 1000, a whole day, without the day count having moved.
    EXPECT_DOUBLE_EQ(back.worldClock, 12.999);
    EXPECT_EQ(back.scenarioName, "sample");
    EXPECT_EQ(back.scenarioValues, (std::vector<int32_t>{4, 5}));
    // The pointer difference is the animal's position in the old list; encoding keeps the order,
    // so the same index finds it in the new one.
    const ZooReader::Entity& moved = back.entities[size_t(animal - r.entities.data())];
    EXPECT_EQ(moved.female, animal->female);
    EXPECT_EQ(moved.x, animal->x);
    EXPECT_TRUE(moved.animalBlock);
    EXPECT_EQ(back.awards, r.awards);
    EXPECT_EQ(back.thoughts.size(), 1u);
}

TEST(ZooEncode, RefusalsLeaveTheOutputEmpty) {
    struct Case {
        const char* name;
        uint32_t version;
        std::function<void(ZooReader&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"not read exactly", 106, [](ZooReader& r) { r.exact = false; },
         "An exactly decoded original archive, version 70-106, is required."},
        {"version 69", 69, [](ZooReader&) {}, "An exactly decoded original archive, version 70-106, is required."},
        {"tiles missing", 106, [](ZooReader& r) { r.tiles.pop_back(); },
         "The original archive boundaries are invalid."},
        {"a books row added", 106, [](ZooReader& r) { r.booksTotals.push_back(0); },
         "The original finance table dimensions changed."},
        {"an empty books row added", 106, [](ZooReader& r) { r.booksTable.push_back({}); },
         "The original finance table dimensions changed."},
        {"a books word moved to another row", 106,
         [](ZooReader& r) {
             // Takes a word from row 0 and adds one to row 1, so the number of words stays the
             // same. A check of the total alone would let this pass; the rows' own lengths have to
             // be compared.
             r.booksTable[0].pop_back();
             r.booksTable[1].push_back(0);
         },
         "The original finance table dimensions changed."},
        {"research of kind 3", 106,
         [](ZooReader& r) {
             r.research.push_back({3, 1, 0});
         },
         "An unknown research record cannot be encoded."},
        {"a show program not encoded", 106,
         [](ZooReader& r) {
             // The flag promises a block while the bytes to write for it are empty.
             r.habitats[0].hasTankBlock = true;
             r.habitats[0].tankBlock.clear();
         },
         "A show program has not been encoded."},
        {"a tank in version 84", 84, [](ZooReader& r) { r.habitats[0].isTank = true; },
         "This original version cannot store tanks."},
        {"an entity of an unknown class", 106,
         [](ZooReader& r) {
             r.entities[0].className = "spaceship";
             // Keeps the entry marked as decoded, so it claims usable fields for a class the
             // encoder doesn't know.
             r.entities[0].decoded = true;
         },
         "An entity could not be encoded."},
        {"a long rename cheat", 106, [](ZooReader& r) { r.cheatNames.push_back(std::string(4096, 'a')); },
         "A rename cheat's name is too long to be saved."},
        {"a unit head that does not end at its length", 106,
         [](ZooReader& r) {
             // Shortens each guest's head by one byte, so the recorded length no longer matches
             // where the head's fields end. The sample map must hold a guest, or this case would
             // change nothing and the encode would succeed.
             for (ZooReader::Entity& e : r.entities)
                 if (e.isGuest)
                     e.headLength -= 1;
         },
         "An entity could not be encoded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZooReader r = readOf(fullZoo(c.version));
        c.change(r);
        // Filled beforehand, so the check for an empty vector proves that a refusal clears old
        // output.
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(r.encode(out, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
} // namespace kx1
