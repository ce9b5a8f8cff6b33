// Whether a content pack may be switched off while a zoo uses its files: the sample game's two mods supply
// files of their own, files the game has too, and a file both supply.
#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

struct CustomContent : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(written) << error; }
    // An animal of a species whose file is `file`.
    static void addAnimal(World& world, const std::string& file, const std::string& name) {
        Animals::Type type;
        type.file = file;
        world.animals.types.push_back(type);
        Animals::Member animal;
        animal.type = int(world.animals.types.size()) - 1;
        animal.name = name;
        world.animals.members.push_back(animal);
    }
    testkit::TempDir dir;
    std::string error;
    bool written = testkit::copySampleGame(dir / "game", &error);
    testkit::TempDir user;
    testkit::ScopedCwd cwd{dir / "game"};
    testkit::SwitchedOnMods mods{user / "mods.cfg", dir / "game" / "mods", {"Alpha", "Beta"}};
};

TEST_F(CustomContent, TheMapAndAnAnimalOnlyAPackSuppliesKeepItOn) {
    testkit::LoadedResources loaded(dir / "game" / "zoo.ini");
    World world(&loaded.resources);
    EXPECT_EQ(world.customContentInUse("Alpha"), "");

    // The map's files are never looked for elsewhere: a copy in the game's folders does not help.
    world.mapSources = {"config/modded.ini", "", ""};
    EXPECT_EQ(world.customContentInUse("Alpha"),
              "Required by the current map. Leave this zoo before switching this pack off.");
    world.mapSources = {"freeform/none.scn", "maps/none.zoo", ""};

    addAnimal(world, "config/modded.ini", "Pip"); // the game has it too
    addAnimal(world, "config/twomods.ini", "Bo"); // the other mod has it too
    EXPECT_EQ(world.customContentInUse("Alpha"), "");
    addAnimal(world, "config/alpha.ini", "Rex"); // only this pack
    EXPECT_EQ(world.customContentInUse("Alpha"), "Required by Rex in this zoo. Remove that custom content first.");
    EXPECT_EQ(world.customContentInUse("Beta"), "");

    // A species file seen once is not looked at again for the next animal.
    world.animals.members.push_back(world.animals.members.back());
    world.animals.members.back().name = "Rex's twin";
    EXPECT_EQ(world.customContentInUse("Alpha"), "Required by Rex in this zoo. Remove that custom content first.");
}

TEST_F(CustomContent, WithoutResourcesNothingIsRequired) {
    World world(nullptr);
    world.mapSources = {"config/alpha.ini", "", ""};
    EXPECT_EQ(world.customContentInUse("Alpha"), "");
}

} // namespace
} // namespace kx1
