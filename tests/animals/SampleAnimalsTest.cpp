// The sample game's own species, read as the game reads them.

#include "../foundation/ResourceFixtures.h"
#include "AnimalFixtures.h"
#include "SampleGame.h"
#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(SampleAnimals, ThreeSpeciesOfTheirOwn) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ResourceManager& resources = game.resources;

    testkit::LogCapture log;
    Animals animals;
    animals.loadTypes(&resources);
    // The Lab's zebra, the lighting checks' seven (four of them swimmers: the whale shark for the show checks, the
    // moray eel for the projection checks), the fixture zoos' two and the default sequence's 28 among them, the
    // benchmark zoo's dinosaur, the closing blocks' three, the marine shows' four further show species and the
    // land-join fixture's walrus; and the 46 of the scenario set the game ships after its own zoos.
    EXPECT_TRUE(log.contains("[Animals] 110 animal types"));

    auto art = [&](const Animals::Type& type, const char* action) {
        auto found = type.animations[0].find(action);
        if (found == type.animations[0].end())
            return false;
        Animation* a = resources.ownAnimation(found->second);
        return resources.exists(found->second + ".ani") && a != nullptr;
    };

    int amblerIndex = animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(amblerIndex, 0);
    const Animals::Type& ambler = animals.types[static_cast<size_t>(amblerIndex)];
    EXPECT_NEAR(ambler.slowSpeed, 0.4664f, 0.00005f);
    EXPECT_LT(ambler.baby.slowSpeed, ambler.slowSpeed);
    EXPECT_EQ(ambler.ctimedeath, 6000);
    EXPECT_TRUE(art(ambler, "walk"));
    EXPECT_TRUE(art(ambler, "stand"));
    EXPECT_EQ(ambler.behaviourSets[0].at("bwalkabout").size(), 2u);
    EXPECT_EQ(ambler.speciesName, "Striped Ambler");
    EXPECT_EQ(ambler.ambient.size(), 2u);
    EXPECT_EQ(ambler.sounds.at("call").path, "animals/ambler/ambler/call.wav");
    EXPECT_TRUE(animals.isSelectable(amblerIndex));

    int gliderIndex = animals.typeIndex("animals/glider/glider.ai");
    ASSERT_GE(gliderIndex, 0);
    const Animals::Type& glider = animals.types[static_cast<size_t>(gliderIndex)];
    EXPECT_TRUE(glider.cswims && glider.cunderwater && glider.conlyunderwater);
    EXPECT_EQ(glider.expansion, 2);
    EXPECT_TRUE(art(glider, "swim"));
    EXPECT_EQ(glider.ambientUnderwater.size(), 1u);
    Animals::Member fish;
    fish.type = gliderIndex;
    EXPECT_EQ(animals.keeperKind(fish), 2);
    EXPECT_EQ(animals.foodName(fish), "fish");

    int henIndex = animals.typeIndex("animals/dunehen/dunehen.ai");
    ASSERT_GE(henIndex, 0);
    const Animals::Type& hen = animals.types[static_cast<size_t>(henIndex)];
    EXPECT_TRUE(hen.clayseggs);
    EXPECT_EQ(hen.ctimetohatch, 30);
    EXPECT_EQ(hen.ceggfootprintx, 1);
    EXPECT_TRUE(art(hen, "egg_idle"));
    EXPECT_EQ(hen.behaviourSets[0].at("bhatch")[1].code(), 22);
}

} // namespace
} // namespace kx1
