#pragma once
// Fixtures on the sample game read in place: the game's resources alone, or a world on Basic Grass.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1::testkit {

// The sample game read in place with its mods switched on: the sample folder is made once per suite, each test
// gets its own user folder (with a temporary folder the checks use), resources and palettes read from the sample.
struct SampleGameInPlace : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new TempDir;
        std::string error;
        game = new std::filesystem::path(sampleGameToRead(*folder / "game", &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(Paths::init());
        forgetLooseFiles();
        float progress = 0;
        resources.loadResourceMap(&progress, 50);
        resources.loadPalettes(&progress, 100);
        ASSERT_TRUE(std::filesystem::create_directory(user / "tmp"));
    }
    void TearDown() override { forgetLooseFiles(); }

    static inline TempDir* folder = nullptr;
    static inline std::filesystem::path* game = nullptr; // the sample game, read in place
    TempDir user;
    ScopedEnv tmp{"TMPDIR", (user / "tmp").string()};
    ScopedCwd cwd{*game};
    SwitchedOnMods mods{user / "mods.cfg", *game / "mods", {}};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
};

// A world on Basic Grass (ff01) of the sample game, with the item catalogue built from it.
struct BasicGrassWorld : SampleGameInPlace {
    void SetUp() override {
        SampleGameInPlace::SetUp();
        if (HasFatalFailure())
            return;
        ItemCatalog::instance()->build(&resources, false);
        ASSERT_TRUE(world.loadFreeform("freeform/ff01.scn"));
    }

    World world{&resources};
};

} // namespace kx1::testkit
