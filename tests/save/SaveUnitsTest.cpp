// The saved unit records: a round trip of the sample zoo at work, the records of older versions, missing content,
// guests of unknown types, damaged counts and values, and truncated sections.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace kx1 {
namespace {

// Checks that the animals, staff and guests of a world survive being written to bytes and read
// into another world, in the current layout and in older ones. The round trips run a small zoo,
// write its units and read them into a fresh world on the same map, then compare fields or a
// second writing. The tests of older versions and damage mostly build their bytes by hand through
// Units, whose order of animals, staff, guests and trailers has to match the reader's. The sample
// game has to load first, so the tests assert its ok flag before they touch a world.
std::vector<uint8_t> unitsOf(const World& world) {
    std::vector<uint8_t> out;
    SaveGame::writeUnits(out, world);
    return out;
}

// The unit bytes are read with the version passed alongside them, so hand-written records of an
// older layout must come with their own number, or fields would be looked for that were never
// written.
bool readUnits(const std::vector<uint8_t>& bytes, World& world, uint32_t version = SaveGame::streamVersion) {
    SaveGame::Reader r(bytes);
    return SaveGame::readUnits(r, world, version);
}

// The economy is a global. This copies it when constructed and puts it back when destroyed, so
// what one test loads does not reach the next.
struct SavedEconomy {
    Economy saved = economy;
    ~SavedEconomy() { economy = saved; }
};

// Hires a member of the type on the first free spot along a row.
int hireAlong(World& world, const std::string& type, int y) {
    // The search walks tile centres, such as 12.5 and 13.5, from x 12 to the map's right edge and
    // stops at the first id that is not negative. A result of -1 or another negative id means that
    // no spot in the row would do.
    const int index = world.staff.typeIndex(type);
    int id = -1;
    for (int x = 12; x < world.map.width && id < 0; ++x)
        id = world.staff.hire(index, float(x) + 0.5f, float(y) + 0.5f, world.map, world.fences, 0);
    return id;
}

// The small zoo of the sample game, started, with a keeper, a handyman and a guide hired, after some minutes.
struct WorkingZoo {
    // The order of the members matters: the world points into the game's resources, so it is built
    // after the game and destroyed before it. The economy is copied before the constructor's body
    // loads another one.
    animaltest::LoadedSampleGame game;
    SavedEconomy savedEconomy;
    World world{&game.resources};
    int pen = -1;
    // If the sample game did not load, the constructor leaves early with pen at -1 and nobody
    // hired, so a test must check game.ok before it indexes the staff or animals.
    explicit WorkingZoo(int seconds) {
        if (!game.ok)
            return;
        ZooSim::loadEconomy(&game.resources, "");
        pen = sampletest::startSmallZoo(world).id;
        // The keeper is hired first, and later tests count on finding it as staff.members[0].
        for (const char* type : {"staff/keeper/keeper.ai", "staff/handyman/handyman.ai", "staff/guide/guide.ai"})
            EXPECT_GE(hireAlong(world, type, 20), 0) << type;
        for (int i = 0; i < seconds; ++i)
            world.update(nullptr, 1.0f, 1.0f);
    }
    // A world on the same map, with no units, to read records into.
    std::unique_ptr<World> target() {
        // The new world uses the same resources as the source, so it must not outlive this
        // WorkingZoo.
        auto w = std::make_unique<World>(&game.resources);
        w->mapDesignLoader = SaveGame::loadMapDesign;
        EXPECT_TRUE(w->loadFreeform("freeform/samplesmall.scn"));
        return w;
    }
};

TEST(SaveUnits, TheSampleZooAtWorkComesBackAsItWasWritten) {
    WorkingZoo zoo(600);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    World& source = zoo.world;
    ASSERT_FALSE(source.guests.guests.empty());
    ASSERT_EQ(source.staff.members.size(), 3u);
    ASSERT_EQ(source.animals.members.size(), 2u);
    // The exhibit is not stored: the animal standing in the pen is found in it again.
    source.animals.members[0].exhibit = -1;
    source.animals.members[1].egg = true;
    // The next id must lie above the ids in use: the reader would raise a lower one, and the
    // second writing would then differ from the first.
    source.animals.nextId = 3; // the fixture put its animals in by hand
    source.animals.adoptedOfType[0] = 4;
    source.staff.hiredCount[0] = 3;
    source.staff.members[0].name = "Renamed";
    // The guide leads the first two guests.
    Staff::Member* guide = nullptr;
    for (Staff::Member& m : source.staff.members)
        if (source.staff.typeOf(m)->kind == Staff::Guide)
            guide = &m;
    ASSERT_NE(guide, nullptr);
    ASSERT_GE(source.guests.guests.size(), 2u);
    // Any group the guide gathered while the zoo was running is let go first, so that the tour set
    // up below is the only one it has.
    source.guests.releaseGroup(guide->id);
    guide->task = Staff::Tour;
    guide->goalX = int(std::floor(source.guests.guests[0].x));
    guide->goalY = int(std::floor(source.guests.guests[0].y));
    guide->group.clear();
    // A tour is recorded on both sides, as the guide's id in each guest and the guests' ids in the
    // guide's group, and the two must agree. The bonus flag is false for the first guest and true
    // for the second, so that a constant would not pass.
    for (size_t i = 0; i < 2; ++i) {
        Guests::Guest& g = source.guests.guests[i];
        g.tourGuide = guide->id;
        g.tourBonusGiven = i == 1;
        g.state = 1;
        g.leaving = false;
        g.building = -1;
        guide->group.push_back(g.id);
    }
    const std::vector<int32_t> group = guide->group;
    const int guideId = guide->id;
    const std::vector<uint8_t> bytes = unitsOf(source);

    auto target = zoo.target();
    ASSERT_TRUE(readUnits(bytes, *target));
    // Writing the target again and comparing the bytes covers the stored fields in one go. The
    // checks after it name single fields and reach those that are derived on reading, such as the
    // exhibit.
    EXPECT_EQ(unitsOf(*target), bytes);
    ASSERT_EQ(target->animals.members.size(), 2u);
    EXPECT_EQ(target->animals.members[0].exhibit, zoo.pen);
    // Food is the complement of hunger: a hunger of 30 gives a food of 70.
    EXPECT_FLOAT_EQ(target->animals.members[0].food, 100 - source.animals.members[0].hunger);
    // The animation follows from the egg flag set on this animal above.
    EXPECT_EQ(target->animals.members[1].animation, "egg_idle");
    EXPECT_EQ(target->animals.adoptedOfType, source.animals.adoptedOfType);
    EXPECT_EQ(target->animals.nextId, source.animals.nextId);
    EXPECT_EQ(target->animals.now, source.animals.now);
    EXPECT_EQ(target->staff.members[0].name, "Renamed");
    EXPECT_EQ(target->staff.hiredCount, source.staff.hiredCount);
    EXPECT_EQ(target->staff.nextId, source.staff.nextId);
    EXPECT_EQ(target->staff.member(guideId)->group, group);
    EXPECT_EQ(target->guests.guest(group[0])->tourGuide, guideId);
    EXPECT_TRUE(target->guests.guest(group[1])->tourBonusGiven);
    EXPECT_EQ(target->guests.guests.size(), source.guests.guests.size());
    EXPECT_EQ(target->guests.nextId, source.guests.nextId);
    EXPECT_EQ(target->guests.highestId, source.guests.nextId - 1);
    EXPECT_EQ(target->guests.time, source.guests.time);
    EXPECT_EQ(target->worldClock, source.worldClock);
    // The loaded zoo runs on.
    for (int i = 0; i < 60; ++i)
        target->update(nullptr, 1.0f, 1.0f);
}

TEST(SaveUnits, AMemberHeldAtSaveTimeComesBackIdleOutsideTheExhibit) {
    // No time is run, so the keeper is still where hiring put it and has only the state given
    // here.
    WorkingZoo zoo(0);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    Staff::Member& keeper = zoo.world.staff.members[0];
    keeper.task = Staff::Visit;
    keeper.inExhibit = zoo.pen;
    keeper.gateOutX = 14.5f;
    keeper.gateOutY = 20.5f;
    // Only x is moved away from the gate. The keeper was hired along row 20, so its y is 20.5
    // already, and it is x going from 22.5 to 14.5 that shows the gate position being used.
    keeper.x = 22.5f;
    // Being held is what makes the reader drop the task and the exhibit and put the member at its
    // gateOut position.
    zoo.world.staff.heldId = keeper.id;
    auto target = zoo.target();
    ASSERT_TRUE(readUnits(unitsOf(zoo.world), *target));
    const Staff::Member* back = target->staff.member(keeper.id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->task, Staff::None);
    EXPECT_EQ(back->inExhibit, -1);
    EXPECT_FLOAT_EQ(back->x, 14.5f);
    EXPECT_FLOAT_EQ(back->y, 20.5f);
}

// A task state outside 0 to 9 is read as none; the staff kind of the task block is not taken from the stream.
TEST(SaveUnits, TaskStatesOutsideTheirRangeAreReadAsNone) {
    WorkingZoo zoo(0);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    Staff::Member& keeper = zoo.world.staff.members[0];
    // Four equal bytes look the same in either byte order and are easy to find, so the task's
    // place in the stream need not be worked out from the layout. The writer stores the value as
    // it is, without a range check.
    const int32_t marker = 0x5A5A5A5A;
    keeper.task = marker;
    const std::vector<uint8_t> bytes = unitsOf(zoo.world);
    const uint8_t pattern[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    // The first match is taken, so the pattern must not occur earlier in the bytes.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    // The values -3 and 10 lie outside the range on either side, 0x80000000 is the most negative
    // int32, and 9 is the highest state that is kept.
    for (auto [stored, read] : {std::pair{-3, int(Staff::None)}, std::pair{10, int(Staff::None)},
                                std::pair{int32_t(0x80000000), int(Staff::None)}, std::pair{9, int(Staff::Flee)}}) {
        // Each case patches its own copy. Four bytes replace four, so the records after the task
        // stay where they were.
        std::vector<uint8_t> patched = bytes;
        SaveGame::Writer w;
        w.i32(stored);
        std::copy(w.bytes.begin(), w.bytes.end(), patched.begin() + (at - bytes.begin()));
        auto target = zoo.target();
        ASSERT_TRUE(readUnits(patched, *target)) << stored;
        EXPECT_EQ(target->staff.member(keeper.id)->task, read) << stored;
    }
}

// Unit sections written by hand in the layout of a given version: one list each, then the trailers.
struct Units {
    explicit Units(uint32_t version) : v(version) {}
    // The version decides only whether bytes() writes the highest guest id. The record helpers
    // below write the version 1 layout whatever it is, so a test for a later version has to add
    // the later fields itself.
    uint32_t v;
    // Records are kept as functions and written only in bytes(), which lets a test wrap or replace
    // one before the stream is made.
    std::vector<std::function<void(SaveGame::Writer&)>> animals, staff, guests;

    // The two defaults are not neighbours on purpose of telling them apart: a highest id of 40 was
    // read from the stream, while 49 was derived from the next id of 50.
    std::vector<uint8_t> bytes(int32_t nextGuest = 50, int32_t highestGuest = 40) {
        SaveGame::Writer out;
        out.u32(uint32_t(animals.size()));
        for (auto& a : animals)
            a(out);
        // The trailer of the animals starts with their next id and ends with their clock, which
        // the version 1 test expects back as 9 and 12.5.
        out.i32(9);
        out.u32(0);
        out.f64(12.5);
        out.u32(uint32_t(staff.size()));
        for (auto& s : staff)
            s(out);
        // This is the next staff id.
        out.i32(7);
        out.u32(0);
        out.u32(uint32_t(guests.size()));
        for (auto& g : guests)
            g(out);
        out.i32(nextGuest);
        if (v >= 29)
            out.i32(highestGuest);
        // The guests' time comes first and the world clock second. They differ so that a swap
        // would show.
        out.f64(3.0);
        out.f64(4.0);
        return out.bytes;
    }

    // An animal of version 1: every field before the gated ones.
    void animal(const std::string& species, int32_t id, float x, float y, float happiness = 50) {
        // The species and numbers are captured by value, because the function runs in bytes(),
        // long after this call has returned.
        animals.push_back([=](SaveGame::Writer& o) {
            o.string(species);
            o.i32(id);
            o.u8(1);
            o.u8(0);
            o.string("Old one");
            o.f32(x);
            o.f32(y);
            // The order counts: happiness is first and hunger second, so the 30 here is read back
            // as a food of 70.
            for (float need : {happiness, 30.0f, 80.0f, 60.0f, 10.0f})
                o.f32(need);
            o.u8(0);
            o.u8(0);
            o.u8(0);
            o.f64(1.0);
            o.f64(2.0);
            // The first of the three is the animal's life.
            for (int32_t i : {4000, -1, -1})
                o.i32(i);
        });
    }
    // A staff member of version 1.
    void member(const std::string& type, int32_t id, uint32_t exhibits = 1) {
        staff.push_back([=](SaveGame::Writer& o) {
            o.string(type);
            o.i32(id);
            o.u8(0);
            o.i32(1);
            o.i32(2);
            o.string("Old keeper");
            o.f32(16.5f);
            o.f32(20.5f);
            for (int i = 0; i < 4; ++i)
                o.u8(1);
            o.u32(exhibits);
            // A small count is followed by that many ids. A larger one is written without them, so
            // a test can store a count such as 0x10000000 that the bytes do not back up.
            if (exhibits <= 4)
                for (uint32_t i = 0; i < exhibits; ++i)
                    o.i32(3);
        });
    }
    // A guest of version 1.
    void guest(int32_t id, int32_t type) {
        guests.push_back([=](SaveGame::Writer& o) {
            o.i32(id);
            // The type is an index into the world's guest types, and a record whose index is
            // outside them is skipped by the reader.
            o.i32(type);
            for (int i = 0; i < 4; ++i)
                o.i32(0);
            o.f32(16.5f);
            o.f32(18.5f);
            for (int i = 0; i < 5; ++i)
                o.f32(20);
            o.i32(0);
            o.u8(0);
            o.u8(0);
            o.string("Old guest");
            o.f64(5.0);
        });
    }
};

// The sample game loaded, with a world on the small map and no units.
struct SampleWorld {
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    std::string species;
    SampleWorld() {
        if (!game.ok)
            return;
        world.mapDesignLoader = SaveGame::loadMapDesign;
        EXPECT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
        EXPECT_FALSE(world.animals.types.empty());
        // Using the file of a type that is loaded keeps the hand-written animals from being
        // refused as missing content.
        species = world.animals.types[0].file;
    }
};

TEST(SaveUnits, AVersionOneStreamKeepsTheDefaultsOfLaterFields) {
    SampleWorld s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    Units u{1};
    u.animal(s.species, 3, 21.5f, 21.5f);
    u.member("STAFF/Keeper/Keeper.ai", 5); // type names compare without regard to case
    u.guest(8, 0);
    ASSERT_TRUE(readUnits(u.bytes(), s.world, 1));
    ASSERT_EQ(s.world.animals.members.size(), 1u);
    const Animals::Member& a = s.world.animals.members[0];
    // A newly made member supplies the expected defaults, so this test need not change when a
    // default does.
    const Animals::Member fresh;
    EXPECT_EQ(a.id, 3);
    EXPECT_TRUE(a.female);
    EXPECT_EQ(a.life, 4000);
    EXPECT_FLOAT_EQ(a.food, 70);
    // The position 21.5, 21.5 lies on tile 21, 21, and the exhibit is looked up there.
    EXPECT_EQ(a.exhibit, s.world.fences.exhibitAt(21, 21));
    EXPECT_EQ(a.mate, fresh.mate);
    EXPECT_EQ(a.facingY, fresh.facingY);
    EXPECT_FALSE(a.egg);
    EXPECT_EQ(s.world.animals.nextId, 9);
    EXPECT_EQ(s.world.animals.now, 12.5);
    ASSERT_EQ(s.world.staff.members.size(), 1u);
    const Staff::Member& k = s.world.staff.members[0];
    EXPECT_EQ(k.type, s.world.staff.typeIndex("staff/keeper/keeper.ai"));
    EXPECT_EQ(k.exhibits, std::vector<int32_t>{3});
    EXPECT_EQ(k.task, Staff::None);
    EXPECT_EQ(k.speedFactor, Staff::Member{}.speedFactor);
    EXPECT_EQ(s.world.staff.nextId, 7);
    ASSERT_EQ(s.world.guests.guests.size(), 1u);
    const Guests::Guest& g = s.world.guests.guests[0];
    EXPECT_EQ(g.name, "Old guest");
    EXPECT_TRUE(g.recentTiles.empty());
    EXPECT_TRUE(g.justDone);
    EXPECT_EQ(s.world.guests.nextId, 50);
    EXPECT_EQ(s.world.guests.highestId, 49); // before version 29: the next id minus 1
    EXPECT_EQ(s.world.guests.time, 3.0);
    EXPECT_EQ(s.world.worldClock, 4.0);

    // An id at or above the stored next id moves the next id past it, so that no id is given out twice.
    Units above{1};
    above.animal(s.species, 30, 21.5f, 21.5f);
    // The trailer still says 9, but the animal has id 30, so the next id becomes 31.
    ASSERT_TRUE(readUnits(above.bytes(), s.world, 1));
    EXPECT_EQ(s.world.animals.nextId, 31);

    // A position far off the map is put on the map's edge.
    Units far{1};
    far.animal(s.species, 1, 1e9f, -5.0f);
    ASSERT_TRUE(readUnits(far.bytes(), s.world, 1));
    // The limit is the full width of the map, not the width minus one, and a negative y becomes 0.
    EXPECT_FLOAT_EQ(s.world.animals.members[0].x, float(s.world.map.width));
    EXPECT_FLOAT_EQ(s.world.animals.members[0].y, 0);

    Units latest{29};
    // No version is passed, so the current one applies and the stored highest id of 40 is used
    // instead of 50 - 1. The animal read before is gone afterwards: reading replaces the units and
    // does not add to them.
    ASSERT_TRUE(readUnits(latest.bytes(50, 40), s.world));
    EXPECT_EQ(s.world.guests.highestId, 40);
    EXPECT_TRUE(s.world.animals.members.empty());
}

TEST(SaveUnits, TheTaskRecordOfVersions24And25IsHandedToTheStaff) {
    SampleWorld s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    for (uint32_t v : {24u, 25u}) {
        SCOPED_TRACE(v);
        Units u{v};
        u.member("staff/handyman/handyman.ai", 4);
        // The version 1 writer is copied out before its slot is overwritten and is captured by
        // value. A function that went through the slot instead would call itself without end.
        auto first = u.staff.back();
        u.staff.back() = [first](SaveGame::Writer& o) {
            first(o);
            for (float f : {0.0f, 1.0f, 0.0f, 0.0f})
                o.f32(f);
            o.i32(1);               // speed factor
            o.i32(Staff::FixFence); // the legacy task
            o.i32(-1);
            o.i32(-1);
            o.u8(2); // the fence edge: side, x, y
            o.i32(17);
            o.i32(19);
            o.i32(9512); // status text
            o.i32(17);
            o.i32(19);
            o.u8(0); // walking, not standing
            o.i32(0);
            o.i32(1); // route index
            // The count has to match the points written below it, and the route index of 1 points
            // at the second of them.
            o.u32(2);
            for (int i = 0; i < 2; ++i) {
                o.f32(16.5f + float(i));
                o.f32(19.5f);
                o.i32(0);
            }
        };
        ASSERT_TRUE(readUnits(u.bytes(), s.world, v));
        ASSERT_EQ(s.world.staff.members.size(), 1u);
        const Staff::Member& m = s.world.staff.members[0];
        EXPECT_EQ(m.task, Staff::FixFence);
        EXPECT_EQ(m.fence, (Fences::Edge{2, 17, 19}));
        EXPECT_EQ(m.statusText, 9512);
        EXPECT_EQ(m.goalX, 17);
        ASSERT_EQ(m.route.size(), 2u);
        // The second point is 16.5 + 1, so both the order of the points and their size in the
        // stream are checked.
        EXPECT_FLOAT_EQ(m.route[1].x, 17.5f);
        EXPECT_EQ(m.routeIndex, 1u);
    }
}

// A guest record of a version from 12: the gated fields with the visited places in that version's form.
void laterGuest(SaveGame::Writer& o, uint32_t v, const std::vector<int32_t>& places,
                const std::vector<int32_t>& exhibits, uint32_t thoughts = 1, int32_t favourite = 0) {
    // The fields up to the f64 are those of version 1. What follows is added in version order, and
    // a gate out of step with the reader would shift everything after it.
    o.i32(11);
    o.i32(0);
    for (int i = 0; i < 4; ++i)
        o.i32(0);
    o.f32(16.5f);
    o.f32(18.5f);
    for (int i = 0; i < 5; ++i)
        o.f32(20);
    o.i32(favourite);
    o.u8(0);
    o.u8(0);
    o.string("Visitor");
    o.f64(5.0);
    o.f32(0);
    o.f32(1);
    // The first item is food, which is why the reader is expected to set eatSoon.
    for (int32_t item : {2, 0, 0, 0, 0})
        o.i32(item);
    for (int i = 0; i < 3; ++i)
        o.u8(0);
    for (int i = 0; i < 9; ++i)
        o.i32(0);
    // From version 20 a place is a pair of tile coordinates, so {5, 6} has a count of 1. Before
    // that each number is an object's id and counts by itself.
    o.u32(uint32_t(v >= 20 ? places.size() / 2 : places.size()));
    for (int32_t p : places)
        o.i32(p);
    o.u32(thoughts);
    for (uint32_t i = 0; i < thoughts; ++i)
        o.string("A thought");
    if (v >= 14) {
        o.string("");
        // Versions 14 to 19 list the ids of visited exhibits here. From version 20 a single number
        // takes their place, which is read back as the guest's visits.
        if (v >= 20) {
            o.i32(3);
        } else {
            o.u32(uint32_t(exhibits.size()));
            for (int32_t e : exhibits)
                o.i32(e);
        }
    }
    if (v >= 18)
        o.u32(0);
    // This flag comes back as steadyPace, and guests of earlier versions are expected to have it
    // false.
    if (v >= 22)
        o.u8(1);
}

TEST(SaveUnits, OlderGuestsConvertTheirVisitedPlaces) {
    SampleWorld s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    ASSERT_FALSE(s.world.objects.objects.empty());
    ASSERT_FALSE(s.world.fences.exhibits.empty());
    const PlacedObjects::Object& object = s.world.objects.objects[0];
    // An object's id is turned into the tile it stands on, found by rounding its position down.
    const Guests::Tile objectTile{int(std::floor(object.x)), int(std::floor(object.y))};
    const Fences::Exhibit& pen = s.world.fences.exhibits[0];
    const Guests::Tile penTile{pen.tiles.begin()->first, pen.tiles.begin()->second};
    using Tiles = std::vector<Guests::Tile>;
    std::vector<int32_t> twelve;
    Tiles lastTen;
    // Twelve places are stored, from {0, 0} to {11, 22}. Only the last ten are kept, so the
    // expected list starts at {2, 4}.
    for (int i = 0; i < 12; ++i) {
        twelve.insert(twelve.end(), {i, 2 * i});
        if (i >= 2)
            lastTen.push_back({i, 2 * i});
    }
    // An exhibit of id 0 without tiles: it has no first tile to give.
    const int32_t penId = pen.id;
    s.world.fences.exhibits.push_back({});
    struct Case {
        uint32_t v;
        std::vector<int32_t> places, exhibits;
        Tiles expected;
    };
    for (const Case& c : {
             Case{13, {object.id, 99999}, {}, {objectTile}}, // an unknown object id is dropped
             Case{16, {}, {penId, 77, 0}, {penTile}},        // exhibit ids become their first tile
             Case{20, {5, 6}, {}, {{5, 6}}},
             Case{22, twelve, {}, lastTen},
         }) {
        SCOPED_TRACE(c.v);
        Units u{c.v};
        // Capturing by reference is enough, as bytes() runs the function within the same pass of
        // the loop.
        u.guests.push_back([&](SaveGame::Writer& o) { laterGuest(o, c.v, c.places, c.exhibits); });
        ASSERT_TRUE(readUnits(u.bytes(), s.world, c.v));
        ASSERT_EQ(s.world.guests.guests.size(), 1u);
        const Guests::Guest& g = s.world.guests.guests[0];
        EXPECT_EQ(g.recentTiles, c.expected);
        EXPECT_EQ(g.thoughts, std::vector<std::string>{"A thought"});
        // Up to version 13 the stored index 0 is taken as the favourite. From version 14 that
        // index no longer counts.
        EXPECT_EQ(g.favouriteAnimal, c.v >= 14 ? -1 : 0);
        EXPECT_EQ(g.visits, c.v >= 20 ? 3 : 0);
        EXPECT_EQ(g.steadyPace, c.v >= 22);
        EXPECT_TRUE(g.eatSoon); // it carries food
    }
    // Before version 14 the favourite species is an index into the animal types: one outside them is none.
    for (int32_t favourite : {9999, -7, int32_t(s.world.animals.types.size())}) {
        // Of the three values, the number of types is the closest miss, being the first index past
        // the end.
        Units u{13};
        u.guests.push_back([&](SaveGame::Writer& o) { laterGuest(o, 13, {}, {}, 1, favourite); });
        ASSERT_TRUE(readUnits(u.bytes(), s.world, 13));
        EXPECT_EQ(s.world.guests.guests.at(0).favouriteAnimal, -1) << favourite;
    }
}

TEST(SaveUnits, UnknownTypesAreMissingContentAndGuestsOfUnknownTypesAreSkipped) {
    SampleWorld s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    {
        Units u{1};
        u.animal("animals/nosuch/nosuch.ai", 1, 20.5f, 20.5f);
        ASSERT_FALSE(readUnits(u.bytes(), s.world, 1));
        EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuch.ai. Enable its mod and try again.");
        EXPECT_TRUE(s.world.animals.members.empty());
    }
    {
        Units u{1};
        u.member("staff/nosuch/nosuch.ai", 1);
        // The known keeper comes after the unknown type, and the empty staff list checked below
        // shows that it is not brought in once the read has failed.
        u.member("staff/keeper/keeper.ai", 2);
        ASSERT_FALSE(readUnits(u.bytes(), s.world, 1));
        EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuch.ai. Enable its mod and try again.");
        EXPECT_TRUE(s.world.staff.members.empty());
    }
    Units u{1};
    // The number of types is one past the last valid index. A skipped guest's record must still be
    // read to its end, or the third guest would start at the wrong byte.
    u.guest(1, int32_t(s.world.guests.types.size()));
    u.guest(2, -1);
    u.guest(3, 0);
    ASSERT_TRUE(readUnits(u.bytes(), s.world, 1));
    ASSERT_EQ(s.world.guests.guests.size(), 1u);
    EXPECT_EQ(s.world.guests.guests[0].id, 3);
}

TEST(SaveUnits, DamagedCountsAndValuesFail) {
    SampleWorld s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        uint32_t version;
        std::function<std::vector<uint8_t>()> bytes;
    };
    const std::vector<Case> cases{
        {"more animals than bytes", 29,
         [] {
             SaveGame::Writer w;
             // The count asks for 1000 animals while only four more bytes follow.
             w.u32(1000);
             w.u32(0);
             return w.bytes;
         }},
        {"an animal count above the limit", 29,
         [] {
             // Read low byte first, these bytes are 0x000F4241, which is 1,000,001.
             return std::vector<uint8_t>{0x41, 0x42, 0x0f, 0x00};
         }},
        {"a staff exhibit count beyond the bytes", 1,
         [&] {
             Units u{1};
             u.member("staff/keeper/keeper.ai", 1, 0x10000000);
             return u.bytes();
         }},
        {"eleven thoughts", 12,
         [&] {
             Units u{12};
             // All eleven strings are really in the stream, so it is the count that has to be
             // refused and not a lack of bytes.
             u.guests.push_back([](SaveGame::Writer& o) { laterGuest(o, 12, {}, {}, 11); });
             return u.bytes();
         }},
        {"a visited-place count above 100,000", 20,
         [&] {
             Units u{20};
             // The vector holds two numbers for each of 100,001 places, and laterGuest halves its
             // size for the count. The bytes are complete, so only the limit can make the read
             // fail.
             std::vector<int32_t> many(2 * 100001, 1);
             u.guests.push_back([&](SaveGame::Writer& o) { laterGuest(o, 20, many, {}); });
             return u.bytes();
         }},
        {"a need that is not a number", 1,
         [&] {
             Units u{1};
             // The value goes in as happiness, the first of the needs.
             u.animal(s.species, 1, 20.5f, 20.5f, nan);
             return u.bytes();
         }},
        {"two animals with one id", 1,
         [&] {
             Units u{1};
             u.animal(s.species, 1, 20.5f, 20.5f);
             // The positions differ, so the shared id is the only thing wrong with the pair.
             u.animal(s.species, 1, 21.5f, 20.5f);
             return u.bytes();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world, so each read starts from whatever the failed one before it
        // left.
        EXPECT_FALSE(readUnits(c.bytes(), s.world, c.version));
    }
}

TEST(SaveUnits, ATruncatedSectionFailsAtEveryLength) {
    WorkingZoo zoo(300);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    const std::vector<uint8_t> bytes = unitsOf(zoo.world);
    auto target = zoo.target();
    // About 400 cuts are spread over the section, so 40,000 bytes give a step of 100. The minimum
    // of 1 keeps the loop moving when the section is shorter than 400 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 400);
    // The first 256 lengths are tried one by one and later ones by the step. The full length is
    // left out, since that read is meant to succeed.
    for (size_t n = 0; n < bytes.size(); n += n < 256 ? 1 : step) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(n));
        ASSERT_FALSE(readUnits(part, *target)) << n;
    }
    // The same target has been through all the failed reads, so this also shows that they leave
    // nothing behind that stops a complete section from loading.
    ASSERT_TRUE(readUnits(bytes, *target));
}

} // namespace
} // namespace kx1
