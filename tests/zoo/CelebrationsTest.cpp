// The calendar celebrations over a simulated year: news lines, flyovers, the birthday fireworks and the
// holiday colours, with the switch on and off.

#include "zoo/Celebrations.h"

#include "../assets/AnimationFixtures.h"
#include "foundation/Extras.h"
#include "zoo/Ambient.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

using kx1::Celebrations;

// A zoo of a few guests and buildings behind the celebrations' hooks, with the world's flyers.
struct FakeZoo {
    // The flyer types get the ids 5082 to 5084, which the expected launches spell out. Guest 3 has
    // a false second field and is never dressed; guest 2 has a true third field and gets a
    // different second colour. The buildings have three, one and no colour slots.
    FakeZoo() {
        map.width = map.height = 30;
        ambient.types.resize(3);
        for (int i = 0; i < 3; ++i) {
            ambient.types[size_t(i)].name = "special" + std::to_string(i);
            ambient.types[size_t(i)].id = 5082 + i;
        }
        ambient.sounds = {};
        guests = {{1, true, false, 3, 4}, {2, true, true, 5, 6}, {3, false, false, 7, 7}};
        slots = {{10, {1, 2, 3}}, {11, {4}}, {12, {}}};
        slotCount = {{10, 3}, {11, 1}, {12, 0}};
    }
    // The hooks capture `this`, so the FakeZoo must outlive them and stay at its address. `guests`
    // and `slots` hand out copies, so a change reaches the zoo only through the setters.
    Celebrations::Zoo hooks() {
        Celebrations::Zoo z;
        z.guests = [this] { return guests; };
        z.setGuestColours = [this](int32_t id, int32_t a, int32_t b) {
            for (auto& g : guests)
                if (g.id == id) {
                    g.colourA = a;
                    g.colourB = b;
                }
        };
        z.buildings = [this] {
            std::vector<int32_t> ids;
            for (const auto& [id, s] : slots)
                ids.push_back(id);
            return ids;
        };
        z.colourSlots = [this](int32_t id) { return slotCount[id]; };
        z.slots = [this](int32_t id) { return slots[id]; };
        // Grows a short list with -1 up to the slot asked for: slot 1 of an empty list gives {-1,
        // colour}. The slot must not be negative, as the cast would make it a huge size.
        z.setColour = [this](int32_t id, int slot, int32_t colour) {
            auto& s = slots[id];
            if (s.size() <= size_t(slot))
                s.resize(size_t(slot) + 1, -1);
            s[size_t(slot)] = colour;
        };
        z.setSlots = [this](int32_t id, const std::vector<int32_t>& s) { slots[id] = s; };
        // The request is noted before it goes to the ambient flyers, so it is listed whatever
        // launch() returns.
        z.launch = [this](int32_t type, const std::string& sound, int attenuation) {
            launches.push_back(std::to_string(type) + " " + sound + " " + std::to_string(attenuation));
            return ambient.launch(map, type, sound, attenuation);
        };
        return z;
    }
    std::vector<Celebrations::Zoo::Guest> guests;
    std::map<int32_t, std::vector<int32_t>> slots;
    std::map<int32_t, int> slotCount;
    std::vector<std::string> launches;
    WorldMap map;
    kx1::Ambient ambient;
};

// The celebrations' state and their switch live outside the fixture, so it clears the one and
// restores the other around each test; otherwise one test's colours or bursts would carry over
// into the next.
class CelebrationYear : public ::testing::Test {
protected:
    void SetUp() override {
        Celebrations::reset();
        ExtraFlags::celebrations = true;
    }
    void TearDown() override {
        ExtraFlags::celebrations = saved;
        Celebrations::reset();
    }

    // Days count from 1, months from 0 and years from 1: {2, 0, 2} is January 2 of the second
    // year.
    struct Day {
        int day, month, year;
    };
    // Runs the books day by day from January 1 of year 1 to `last`, with two passes of the date step a day
    // and the fireworks' steps; `each` sees every day after its passes.
    void run(FakeZoo& zoo, ZooSim& books, const Day& last, const std::function<void(const Day&)>& each) {
        books.start(20000, 50);
        books.setMonthlyCost(11, 0, 3000);
        Celebrations::Zoo hooks = zoo.hooks();
        for (;;) {
            // dayOfMonth counts from 0, hence the + 1. The date is taken before the passes, so
            // both passes and `each` work with the same one.
            const Day d{int(books.dayOfMonth) + 1, books.currentMonth(), books.currentYear()};
            // The second pass has the same date as the first, so a line told on both would stand
            // twice in `news`.
            for (int pass = 0; pass < 2; ++pass) {
                Celebrations::update(hooks, d.day, d.month, d.year, [&](const std::string& line) {
                    news.push_back(std::to_string(d.month) + "/" + std::to_string(d.day) + " " + line);
                });
                Celebrations::updateFireworks(0.5f);
            }
            // `each` may be empty, as in the runs that pass nullptr. It comes before the end
            // check, so it sees `last` as well.
            if (each)
                each(d);
            // Only an exact match ends the loop, so `last` must be a date the books reach from
            // January 1 of year 1.
            if (d.day == last.day && d.month == last.month && d.year == last.year)
                break;
            books.earn(1, 120);
            books.update(12);
        }
    }

    std::vector<std::string> news;
    // Read when the fixture is built, before SetUp changes the switch.
    bool saved = ExtraFlags::celebrations;
};

TEST_F(CelebrationYear, NewsFlyoversAndFireworksComeOnTheirDays) {
    FakeZoo zoo;
    ZooSim books;
    bool fireworksInYearOne = false;
    int burstsOnTheBirthday = 0;
    // The run ends one day after the first birthday, so it sees the fireworks both start and stop.
    run(zoo, books, {2, 0, 2}, [&](const Day& d) {
        if (d.year == 1 && Celebrations::fireworksState())
            fireworksInYearOne = true;
        // The day alone is enough in year 2, as the run stops on January 2. The count is taken
        // after that day's two fireworks steps.
        if (d.year == 2 && d.day == 1)
            burstsOnTheBirthday = Celebrations::fireworkCount();
    });
    // Months are zero-based, so "1/11" is February 11, three days before the 14th. December 28
    // leads to the 31st and December 29 to January 1.
    EXPECT_EQ(news, (std::vector<std::string>{
                        "1/11 Valentine's Day is three days away. Your guests are dressing for it.",
                        "9/21 Halloween week starts in three days. Keep an eye out for witches.",
                        "11/15 Christmas week starts in three days. Santa will be flying over the zoo.",
                        "11/28 New Year is three days away. Look to the skies as the old year ends.",
                        "11/29 Your zoo turns 1 year old in three days. There will be fireworks to mark it."}));
    EXPECT_FALSE(fireworksInYearOne);
    EXPECT_GT(burstsOnTheBirthday, 0);
    EXPECT_FALSE(Celebrations::fireworksState()); // January 2 switched them off

    std::map<std::string, int> launches;
    for (const std::string& l : zoo.launches)
        ++launches[l];
    EXPECT_EQ(launches, (std::map<std::string, int>{
                            {"5082 sounds/biplane.wav 1000", 3}, {"5083 sounds/sleigh.wav 0", 8}, {"5084  0", 8}}));
    // 3 + 8 + 8 requests were noted above, and the ambient flyers counted all 19 as launched.
    EXPECT_EQ(zoo.ambient.launched, 19);
    // The age is the current year's number: in December of year 3 the zoo is about to turn 3.
    EXPECT_EQ(Celebrations::news(29, 11, 3),
              "Your zoo turns 3 years old in three days. There will be fireworks to mark it.");
    EXPECT_EQ(Celebrations::news(14, 1, 1), "");
}

TEST_F(CelebrationYear, HolidayColoursDressTheZooForTheDayAndComeOffBeforeASave) {
    FakeZoo zoo;
    ZooSim books;
    Celebrations::Zoo hooks = zoo.hooks();
    // The checks sit in a callback that acts on two dates only; without these flags a run that
    // missed a date would still pass.
    bool checkedHalloween = false, checkedValentines = false;
    // November 2 lies after Halloween, so the checks behind the run see the zoo once the colours
    // have come off.
    run(zoo, books, {2, 10, 1}, [&](const Day& d) {
        if (d.month == 1 && d.day == 14) {
            checkedValentines = true;
            EXPECT_EQ(zoo.guests[0].colourA, 8);
            EXPECT_EQ(zoo.guests[0].colourB, 0);
            EXPECT_EQ(zoo.slots[10], (std::vector<int32_t>{1, 2, 3}));
        }
        if (d.month == 9 && d.day == 31) {
            checkedHalloween = true;
            // Halloween gives both valid guests 10 as first colour; the second is 2 or 11,
            // depending on the guest's third field.
            EXPECT_EQ(zoo.guests[0].colourA, 10);
            EXPECT_EQ(zoo.guests[0].colourB, 2);
            EXPECT_EQ(zoo.guests[1].colourB, 11);
            EXPECT_EQ(zoo.guests[2].colourA, 7); // an invalid type stays as it is
            // Of three slots the first two change and the third keeps its own 3. A building with
            // one slot gets just the 7.
            EXPECT_EQ(zoo.slots[10], (std::vector<int32_t>{7, 5, 3}));
            EXPECT_EQ(zoo.slots[11], (std::vector<int32_t>{7}));
            // Building 12 has no slots and does not count.
            EXPECT_EQ(Celebrations::colouredBuildings(), 2);

            // A guest who comes in later that day is dressed too.
            zoo.guests.push_back({4, true, true, 1, 1});
            // The date is the one the passes already had, so an update has to look for undressed
            // guests even when the day has not changed. The news callback may be null.
            Celebrations::update(hooks, d.day, d.month, d.year, nullptr);
            EXPECT_EQ(zoo.guests[3].colourB, 11);

            // Before a save every own colour is back; the next date step dresses the zoo again.
            Celebrations::removeColours(hooks);
            EXPECT_EQ(zoo.guests[0].colourA, 3);
            EXPECT_EQ(zoo.guests[3].colourA, 1);
            EXPECT_EQ(zoo.slots[10], (std::vector<int32_t>{1, 2, 3}));
            EXPECT_EQ(Celebrations::colouredGuests(), 0);
            Celebrations::update(hooks, d.day, d.month, d.year, nullptr);
            EXPECT_EQ(zoo.guests[0].colourA, 10);

            // A guest whose colours changed meanwhile keeps them when the day ends.
            zoo.guests[1].colourA = 9;
        }
    });
    EXPECT_TRUE(checkedHalloween && checkedValentines);
    EXPECT_EQ(zoo.guests[0].colourA, 3);
    EXPECT_EQ(zoo.guests[0].colourB, 4);
    // This guest's own colour was 5 and the holiday's 10. It wears 9, which is not the colour it
    // was given, so taking the colours off leaves it alone.
    EXPECT_EQ(zoo.guests[1].colourA, 9);
    EXPECT_EQ(zoo.guests[3].colourA, 1);
    EXPECT_EQ(zoo.slots[10], (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(zoo.slots[11], (std::vector<int32_t>{4}));
    EXPECT_EQ(Celebrations::colouredGuests(), 0);
    EXPECT_EQ(Celebrations::colouredBuildings(), 0);
}

TEST_F(CelebrationYear, SwitchedOffNothingHappensAndTheBooksAreTheSame) {
    FakeZoo on, off;
    ZooSim booksOn, booksOff;
    run(on, booksOn, {3, 0, 2}, nullptr);
    EXPECT_EQ(news.size(), 5u);
    // `news` belongs to the fixture and the celebrations' state is shared, so both are cleared;
    // the second run would otherwise start with the first one's leftovers.
    news.clear();
    Celebrations::reset();
    ExtraFlags::celebrations = false;
    run(off, booksOff, {3, 0, 2}, nullptr);
    EXPECT_TRUE(news.empty());
    EXPECT_TRUE(off.launches.empty());
    EXPECT_EQ(Celebrations::fireworkCount(), 0);
    ASSERT_EQ(booksOn.months.size(), booksOff.months.size());
    for (size_t i = 0; i < booksOn.months.size(); ++i)
        for (int c = 0; c < ZooSim::categoryCount; ++c)
            EXPECT_EQ(booksOn.months[i].amounts[c], booksOff.months[i].amounts[c]);
    EXPECT_EQ(booksOn.cash, booksOff.cash);
    EXPECT_EQ(on.guests[0].colourA, off.guests[0].colourA);

    // Switching off on a colour day gives every colour back at once.
    ExtraFlags::celebrations = true;
    FakeZoo zoo;
    Celebrations::Zoo hooks = zoo.hooks();
    Celebrations::update(hooks, 31, 9, 1, nullptr);
    EXPECT_EQ(zoo.guests[0].colourA, 10);
    ExtraFlags::celebrations = false;
    // The date is the same and only the switch differs, so the colours come back because of the
    // switch and not because the day is over.
    Celebrations::update(hooks, 31, 9, 1, nullptr);
    EXPECT_EQ(zoo.guests[0].colourA, 3);
    EXPECT_EQ(zoo.slots[10], (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(Celebrations::state().current.any());
}

TEST_F(CelebrationYear, FireworksRepeatFromTheSameSeedAndNeverPassTwentyFour) {
    // The bursts alive after each step, from a given seed.
    auto burstsFrom = [](uint32_t seed) {
        // reset() leaves the generator's seed alone, so the seed is set by hand before update()
        // starts the fireworks.
        Celebrations::reset();
        Celebrations::state().fireworkSeed = seed;
        FakeZoo zoo;
        Celebrations::Zoo hooks = zoo.hooks();
        // January 1 of year 2 is the zoo's first birthday, which turns the fireworks on.
        Celebrations::update(hooks, 1, 0, 2, nullptr);
        std::vector<std::vector<Celebrations::Burst>> out;
        for (int i = 0; i < 40; ++i) {
            Celebrations::updateFireworks(0.1f);
            EXPECT_LE(Celebrations::fireworkCount(), 24);
            out.push_back(Celebrations::state().bursts);
        }
        return out;
    };
    const auto a = burstsFrom(8193), b = burstsFrom(8193);
    ASSERT_EQ(a.size(), b.size());
    for (size_t step = 0; step < a.size(); ++step) {
        ASSERT_EQ(a[step].size(), b[step].size());
        for (size_t i = 0; i < a[step].size(); ++i) {
            // Exact equality holds, since the same seed and steps go through the same float
            // arithmetic.
            EXPECT_EQ(a[step][i].x, b[step][i].x);
            EXPECT_EQ(a[step][i].age, b[step][i].age);
            EXPECT_EQ(a[step][i].colour, b[step][i].colour);
            EXPECT_GE(a[step][i].sparks, 34);
            EXPECT_LE(a[step][i].sparks, 55);
        }
    }
    // The first burst from the program's seed: one step of the generator gives its centre.
    ASSERT_FALSE(a[0].empty());
    // The sum wraps at 32 bits: 8193 * 1664525 + 1013904223 = 14651357548, which leaves
    // 1766455660.
    const uint32_t step = 8193u * 1664525u + 1013904223u;
    // The upper 24 bits over 2^24 give a fraction from 0 to below 1, so x lies between 0.12 and
    // 0.88. Here 1766455660 >> 8 = 6900217, a fraction of about 0.4113 and an x of about 0.4326.
    EXPECT_FLOAT_EQ(a[0][0].x, 0.12f + 0.76f * float(step >> 8) / 16777216.0f);
    // The burst starts within this step and has already aged by the full 0.1.
    EXPECT_FLOAT_EQ(a[0][0].age, 0.1f);

    // A long step cannot make more than 24 live bursts; the reset keeps the generator going.
    Celebrations::updateFireworks(0.0f);
    const uint32_t seed = Celebrations::state().fireworkSeed;
    Celebrations::reset();
    EXPECT_EQ(Celebrations::state().fireworkSeed, seed);
    FakeZoo zoo;
    Celebrations::Zoo hooks = zoo.hooks();
    Celebrations::update(hooks, 1, 0, 2, nullptr);
    Celebrations::updateFireworks(30);
    EXPECT_EQ(Celebrations::fireworkCount(), 24);

    // Drawn with the switch on, nothing with it off.
    Celebrations::reset();
    Celebrations::update(hooks, 1, 0, 3, nullptr);
    // Two steps, so that the bursts have some age when they are drawn.
    Celebrations::updateFireworks(0.3f);
    Celebrations::updateFireworks(0.5f);
    animtest::Canvas canvas(160, 120);
    Celebrations::drawFireworks(canvas.renderer, {0, 0, 160, 120});
    EXPECT_NE(canvas.covered()[2], 0);
    canvas.clear();
    // Neither update nor reset runs in between, so the bursts are still in the state; the empty
    // canvas comes from the switch being looked at while drawing.
    ExtraFlags::celebrations = false;
    Celebrations::drawFireworks(canvas.renderer, {0, 0, 160, 120});
    EXPECT_EQ(canvas.covered()[2], 0);
    Celebrations::drawFireworks(nullptr, {0, 0, 160, 120});
}

} // namespace

} // namespace kx1
