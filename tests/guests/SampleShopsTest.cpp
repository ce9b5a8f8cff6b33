// The sample game's shops and rides as a guest meets them: sent to the building for its need, in at its door
// from the path, and what it pays on leaving; and the reptile house's programs before and after research.

#include "../animals/AnimalFixtures.h"
#include "ZooKit.h"
#include "guests/Guests.h"
#include "zoo/Research.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

namespace kx1 {
namespace {

struct ShopZoo {
    explicit ShopZoo(ResourceManager& resources) {
        guests.resources = &resources;
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
    }
    Guests::Guest& add(float x, float y) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.x = x;
        g.y = y;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    testkit::ZooKit kit;
    Guests guests;
};

// A program's cost, adult and child happiness.
std::array<int32_t, 3> values(const ResearchProgram& p) {
    return {p.effectValues[0], p.effectValues[1], p.effectValues[2]};
}

TEST(SampleShops, AGuestSentForItsNeedUsesTheBuildingAndPaysItsPrice) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    const struct {
        const char* name;
        const char* need;
        float door; // tiles from the building's centre to its door
        double paid;
    } cases[] = {
        {"giftshp", "gift", 1.5f, 18}, // $6, three times over
        {"carousal", "fun", 2.0f, 10}, // $5 a round, two rounds
        {"drkstnd", "drink", 1.5f, 4}, // a $2 lemonade, two at once
    };
    for (const auto& c : cases) {
        ShopZoo zoo(game.resources);
        // Turned to face the path, its door on the path's row.
        const int shop = zoo.kit.object("building", c.name, 10.5f, 5.5f - c.door, 4);
        Guests::Guest& g = zoo.add(3.5f, 5.5f);
        ASSERT_TRUE(zoo.guests.seekBuilding(g, c.need, 40)) << c.name;
        EXPECT_EQ(g.building, shop) << c.name;
        ASSERT_FALSE(g.route.empty()) << c.name;
        EXPECT_EQ(static_cast<int>(std::floor(g.route.back().y)), 5) << c.name;
        g.x = g.route.back().x;
        g.y = g.route.back().y;
        g.route.clear();
        zoo.guests.useBuilding(g);
        EXPECT_EQ(g.state, 5) << c.name;
        zoo.guests.outNow(g);
        EXPECT_DOUBLE_EQ(zoo.kit.objects.objects[size_t(shop)].income, c.paid) << c.name;
    }
}

TEST(SampleShops, TheReptileHouseOffersItsResearchedProgramAndGuestsEnjoyIt) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    Research research;
    research.load(&game.resources, false);
    ShopZoo zoo(game.resources);
    const int house = zoo.kit.object("building", "repthous", 10.0f, 4.0f, 4);
    PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(house)];
    o.nameId = 5794;

    std::vector<ResearchProgram*> programs = zoo.guests.researchFor(research, o.nameId);
    ASSERT_EQ(programs.size(), 1u); // only the plain one before research
    EXPECT_EQ(programs[0]->name, game.resources.getString(23347));
    EXPECT_EQ(values(*programs[0]), (std::array<int32_t, 3>{0, 5, 5}));

    ResearchProgram* night = nullptr;
    for (Research::Branch& b : research.branches)
        for (Research::Category& c : b.categories)
            for (ResearchProgram& p : c.programs)
                if (p.file.find("progex40") != std::string::npos)
                    night = &p;
    ASSERT_NE(night, nullptr);
    night->done = true;
    programs = zoo.guests.researchFor(research, o.nameId);
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[1], night); // the dearer one second
    EXPECT_EQ(night->name, game.resources.getString(23340));
    EXPECT_EQ(values(*night), (std::array<int32_t, 3>{120, 10, 12}));

    // A man leaving the house on its second program is the happier by that program's adult value.
    std::swap(Research::instance().branches, research.branches); // the zoo's research for a moment
    o.researchChoice = 1;
    Guests::Guest& g = zoo.add(10.5f, 5.5f);
    g.building = house;
    zoo.guests.outNow(g);
    EXPECT_EQ(g.dHappiness, 10);
    std::swap(Research::instance().branches, research.branches);
}

} // namespace
} // namespace kx1
