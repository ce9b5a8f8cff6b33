// The calendar celebrations on a world: the day's news once, guests dressed on Halloween by the sex of
// their type and given their own colours back the next day, and nothing without the switch.

#include "foundation/Extras.h"
#include "world/World.h"
#include "zoo/Celebrations.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

struct WorldCelebrations : ::testing::Test {
    WorldCelebrations() : world(nullptr) {
        ExtraFlags::celebrations = true;
        Celebrations::reset();
        world.guests.types.resize(2);
        world.guests.types[1].female = true;
        for (int i = 0; i < 3; ++i) {
            Guests::Guest g;
            g.id = 10 + i;
            g.type = i; // type 2 does not exist: that guest keeps its colours
            g.colourChoice = {3, 4, 5, 6};
            world.guests.guests.push_back(g);
        }
    }
    ~WorldCelebrations() override {
        Celebrations::reset();
        ExtraFlags::celebrations = saved;
    }
    void day(int d, int m, int y = 1) {
        Celebrations::dayChanged(world, d, m, y, [this](const std::string& line) { news.push_back(line); });
    }
    std::vector<std::pair<int, int>> colours() const {
        std::vector<std::pair<int, int>> out;
        for (const Guests::Guest& g : world.guests.guests)
            out.push_back({g.colourChoice[0], g.colourChoice[1]});
        return out;
    }
    bool saved = ExtraFlags::celebrations;
    World world;
    std::vector<std::string> news;
};

TEST_F(WorldCelebrations, HalloweenDressesTheGuestsForADay) {
    day(31, 9);
    EXPECT_EQ(colours(), (std::vector<std::pair<int, int>>{{10, 2}, {10, 11}, {3, 4}}));
    EXPECT_EQ(Celebrations::colouredGuests(), 2);
    day(1, 10);
    EXPECT_EQ(colours(), (std::vector<std::pair<int, int>>{{3, 4}, {3, 4}, {3, 4}}));
    EXPECT_EQ(Celebrations::colouredGuests(), 0);
}

TEST_F(WorldCelebrations, TheNewsComesOnceADayAndNotWithTheSwitchOff) {
    day(28, 11);
    day(28, 11);
    EXPECT_EQ(news, std::vector<std::string>{"New Year is three days away. Look to the skies as the old year ends."});
    ExtraFlags::celebrations = false;
    day(31, 9);
    day(21, 9);
    EXPECT_EQ(news.size(), 1u);
    EXPECT_EQ(colours()[0], (std::pair<int, int>{3, 4}));
}

} // namespace

} // namespace kx1
