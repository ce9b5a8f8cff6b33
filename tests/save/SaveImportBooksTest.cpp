// The calendar, books, research and interface locks of a base-game saved zoo, and the age of its time stamps.

#include "SaveImportFixture.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveImport.h"
#include "save/SaveImportUnits.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kx1 {
namespace {

using importtest::floatBits;

// Sets exact because the calendar import does nothing without it. In the date, slots 0, 1 and 3
// are year, month and day, and slots 4 to 6 are hour, minute and second.
ZooReader dated(std::array<int16_t, 8> date) {
    ZooReader model;
    model.exact = true;
    model.date = date;
    return model;
}

TEST(SaveImportBooks, TheAgeOfATimeStamp) {
    // March 5 is 31 + 28 + 4 = 63 days after 2001-01-01, the epoch.
    const uint64_t march5 = importtest::epoch + 63 * importtest::dayTicks;
    const struct {
        std::array<int16_t, 8> date;
        uint64_t stamp;
        double age;
    } cases[] = {
        {{2001, 3, 1, 5, 0, 0, 0, 0}, march5 - importtest::dayTicks, 12},
        {{2001, 3, 1, 5, 12, 0, 0, 0}, march5, 6},                    // half a day on the archive's clock
        {{2001, 3, 1, 5, 0, 0, 0, 0}, march5 + 1, 0},                 // after the archive's date
        {{2001, 3, 1, 5, 0, 0, 0, 0}, 0, 0},                          // no stamp
        {{1600, 3, 1, 5, 0, 0, 0, 0}, 1, 0},                          // years up to 1600 are refused
        {{2001, 13, 1, 5, 0, 0, 0, 0}, 1, 0},                         // no thirteenth month
        {{2001, 2, 1, 29, 0, 0, 0, 0}, 1, 0},                         // 2001 is no leap year
        {{2004, 2, 1, 29, 0, 0, 0, 0}, importtest::epoch, 1154 * 12}, // 2004-02-29 is day 1154
    };
    // An age counts 12 to a day, so a stamp one day old gives 12 and half a day gives 6. For
    // 2004-02-29 the days are 3 x 365 + 31 + 28 = 1154. Stamps or dates that cannot be used give
    // 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SaveGame::originalAge(dated(c.date), c.stamp), c.age) << c.date[0] << "-" << c.date[1];
}

TEST(SaveImportBooks, TheCalendarAndLedger) {
    World world(nullptr);
    // Months count from 0 and the year 2001 is year 1; at most the last twelve months are kept.
    // For 2002-02-10 06:00 they run from March of year 1 to February of year 2, nine days and a
    // quarter of the month have passed, and the day count is 365 + 31 + 9 = 405.
    const struct {
        std::array<int16_t, 8> date;
        size_t months;
        int firstMonth, firstYear, lastMonth, lastYear;
        double dayValue;
        int dayCount;
    } cases[] = {
        {{2001, 1, 1, 1, 0, 0, 0, 0}, 1, 0, 1, 0, 1, 0, 0},
        {{2001, 6, 1, 1, 12, 0, 0, 0}, 6, 0, 1, 5, 1, 0.5, 151},
        {{2002, 2, 1, 10, 6, 0, 0, 0}, 12, 2, 1, 1, 2, 9.25, 365 + 31 + 9},
        {{2001, 4, 1, 31, 0, 0, 0, 0}, 4, 0, 1, 3, 1, 29, 90 + 29}, // April has 30 days
        {{2001, 4, 1, 0, 0, 0, 0, 0}, 4, 0, 1, 3, 1, 0, 90},
        {{1999, 15, 1, 1, 0, 0, 0, 0}, 12, 0, 1, 11, 1, 0, 334}, // year 1 and December
        // A damaged clock stays inside its day: the hour 0 to 23, the minute and second 0 to 59.
        {{2001, 6, 1, 1, -1, 99, 75, 0}, 6, 0, 1, 5, 1, 3599.0 / 86400.0, 151},
        {{2001, 6, 1, 1, 25, 0, 0, 0}, 6, 0, 1, 5, 1, 23.0 / 24.0, 151},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date[0] << "-" << c.date[1] << "-" << c.date[3]);
        world.reader = dated(c.date);
        ZooSim sim;
        sim.rating = 55;
        SaveGame::importCalendar(world, sim);
        ASSERT_EQ(sim.months.size(), c.months);
        EXPECT_EQ(sim.months.front().month, c.firstMonth);
        EXPECT_EQ(sim.months.front().year, c.firstYear);
        EXPECT_EQ(sim.months.back().month, c.lastMonth);
        EXPECT_EQ(sim.months.back().year, c.lastYear);
        EXPECT_DOUBLE_EQ(sim.dayOfMonth, c.dayValue);
        EXPECT_EQ(sim.dayCount, c.dayCount);
        EXPECT_EQ(sim.months.back().amounts[12], 55);
        EXPECT_TRUE(sim.changed);
    }

    // The ledger lines sum their base categories; a value that is not a number is skipped.
    world.reader = dated({2001, 2, 1, 1, 0, 0, 0, 0});
    world.reader.booksMonths.assign(26, {});
    // The books hold plain words, so each amount is stored as the bits of a float. The month is
    // the calendar month from 0, which makes 1 February.
    auto put = [&](int category, int month, float v) {
        world.reader.booksMonths[size_t(category)][size_t(month)] = floatBits(v);
    };
    put(4, 1, 30);
    put(8, 1, 5);
    put(20, 1, 7);
    put(6, 1, std::numeric_limits<float>::quiet_NaN());
    put(7, 1, 2);
    put(3, 1, 11);
    put(13, 1, 4);
    put(25, 1, 88);
    put(4, 0, 1);
    world.reader.booksTable = {{1, 2}, {3}};
    world.reader.booksTotals = {9, 8};
    ZooSim sim;
    // An older value is put in first to show that the import replaces the list and does not add to
    // it.
    sim.importedMonthValues = {1};
    SaveGame::importCalendar(world, sim);
    ASSERT_EQ(sim.months.size(), 2u);
    const ZooSim::Month& feb = sim.months[1];
    EXPECT_EQ(feb.amounts[0], 30);
    EXPECT_EQ(feb.amounts[2], 12);
    EXPECT_EQ(feb.amounts[3], 2);
    EXPECT_EQ(feb.amounts[6], -11);
    EXPECT_EQ(feb.amounts[9], -4);
    EXPECT_EQ(feb.amounts[13], 88);
    EXPECT_EQ(sim.months[0].amounts[0], 1);
    EXPECT_EQ(sim.importedMonthLists, world.reader.booksTable);
    EXPECT_EQ(sim.importedMonthValues, world.reader.booksTotals);

    // Without the game state nothing changes.
    world.reader.exact = false;
    ZooSim untouched;
    // Cleared first, so that it could only be true afterwards if the import had set it.
    untouched.changed = false;
    SaveGame::importCalendar(world, untouched);
    EXPECT_TRUE(untouched.months.empty());
    EXPECT_FALSE(untouched.changed);
}

// Puts the program-wide research and goals pointer back when the test ends.
struct ResearchGuard {
    // Copies the branches before the test overwrites them. The goals pointer is reset to null,
    // since the goals it is set to are a local of the test and do not outlive it.
    ResearchGuard() : branches(Research::instance().branches) {}
    ~ResearchGuard() {
        Research::instance().branches = branches;
        activeGoals = nullptr;
    }
    std::vector<Research::Branch> branches;
};

TEST(SaveImportBooks, ResearchProgressAndLocks) {
    ResearchGuard guard;
    Research& research = Research::instance();
    Research::Branch branch;
    branch.id = 7;
    branch.fundingLevels.resize(3);
    for (int c = 0; c < 2; ++c) {
        Research::Category category;
        category.id = 100 + c;
        for (int p = 0; p < 2; ++p) {
            ResearchProgram program;
            program.id = 1000 + 10 * c + p;
            program.cost = 50;
            // Every program starts with some progress and marked done, so a zero or a false below
            // has to come from the import.
            program.progress = 9;
            program.done = true;
            category.programs.push_back(program);
        }
        branch.categories.push_back(category);
    }
    research.branches = {branch};

    World world(nullptr);
    world.reader.exact = true;
    auto record = [](int kind, int id, int32_t value) { return ZooReader::ResearchRecord{kind, id, value}; };
    // Kind 0 sets a branch's funding level, kind 1 switches a category on or off, and kind 2 gives
    // a program's progress as the bits of a float.
    world.reader.research = {record(0, 7, 9),
                             record(1, 100, 0),
                             record(1, 101, 0),
                             record(1, 101, 1), // the later record decides
                             record(2, 1000, floatBits(-5)),
                             record(2, 1001, floatBits(std::numeric_limits<float>::quiet_NaN())),
                             record(2, 1010, floatBits(50)),
                             record(2, 1011, floatBits(12.5f))};
    world.reader.awards = {7, 3, 7};
    world.reader.marketing = 12;
    Goals goals;
    activeGoals = &goals;
    UiGameScreen screen(nullptr);
    screen.admissionEntries.assign(5, 1.0);
    screen.lockedElements = {1, 2};
    screen.lockedElementCursor = 3;
    SaveGame::importResearch(world, &screen);

    const Research::Branch& b = research.branches[0];
    // The record asks for level 9, but the branch has three levels, so the last index, 2, is used.
    EXPECT_EQ(b.fundingLevel, 2);
    EXPECT_EQ(b.enabled, (std::vector<bool>{false, true}));
    // Progress of -5 and progress that is not a number both become 0, and the program is no longer
    // done.
    const auto& first = b.categories[0].programs;
    const auto& second = b.categories[1].programs;
    for (const ResearchProgram& p : first) {
        EXPECT_EQ(p.progress, 0) << p.id;
        EXPECT_FALSE(p.done) << p.id;
    }
    EXPECT_EQ(second[0].progress, 50);
    EXPECT_TRUE(second[0].done); // progress equal to the cost
    EXPECT_EQ(second[1].progress, 12.5f);
    EXPECT_FALSE(second[1].done);
    // The awards 7, 3, 7 end up sorted and without the duplicate, and the screen's earlier 1 and 2
    // are gone.
    EXPECT_EQ(goals.lockedElements, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(screen.lockedElements, (std::set<int>{3, 7}));
    EXPECT_EQ(screen.lockedElementCursor, -1);
    EXPECT_EQ(screen.admissionEntry, 4); // index 12 of five entries

    // Starts at 1, so that the 0 below has to come from the record's -4 being raised to the lowest
    // level. This call also shows that the import works without a screen.
    research.branches[0].fundingLevel = 1;
    world.reader.research = {record(0, 7, -4)};
    SaveGame::importResearch(world, nullptr);
    EXPECT_EQ(research.branches[0].fundingLevel, 0);

    // Without price entries the chosen entry is the first.
    screen.admissionEntries.clear();
    screen.admissionEntry = 3;
    // The saved index is still 12. Limiting it to the last entry of an empty list would give -1,
    // so the empty list needs its own answer, 0.
    SaveGame::importResearch(world, &screen);
    EXPECT_EQ(screen.admissionEntry, 0);
}

} // namespace
} // namespace kx1
