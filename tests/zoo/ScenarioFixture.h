/*
 * Builds a throwaway game folder on disk and opens it through the real path and resource code, so
 * list tests can describe a game as pairs of file name and content. Folders, environment and the
 * mod switch are set up by the members, then the constructor writes the files and loads them.
 * Tests reach the result through resources(), which is valid for as long as the fixture lives.
 */
#pragma once
// A small game folder for the scenario list tests: one archive of list files, scenarios and texts, an
// optional switched-on mod, a language library and a resource manager over it all.

#include "../foundation/ResourceFixtures.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1::testscenarios {

using Files = std::vector<std::pair<std::string, std::string>>;

class ScenarioGame {
public:
    // The order matters: archives, language library and zoo.ini are written first, then the paths
    // are worked out, and after that the resources are opened from them.
    explicit ScenarioGame(const Files& files, const std::map<uint32_t, std::u16string>& strings = {},
                          const Files& modFiles = {}) {
        testkit::writeZip(game / "animals.kxd", {{"animals/none.txt", "-"}});
        testkit::writeZip(game / "ui.kxd", {{"ui/none.txt", "-"}});
        testkit::writeZip(game / "scenario.kxd", files);
        if (!modFiles.empty())
            testkit::writeZip(game / "mods" / "M1" / "m.zip", modFiles);
        testkit::PeWriter library;
        // With no strings given, one placeholder entry keeps the library's string table from being
        // empty.
        library.addStrings(strings.empty() ? std::map<uint32_t, std::u16string>{{1, u"-"}} : strings);
        library.write(game / "lang0.dll");
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        EXPECT_TRUE(Paths::init());
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        float progress = 33;
        loaded->resources.loadStrings(&progress, 66);
    }
    ResourceManager* resources() { return &loaded->resources; }

    // Creates the folder and returns it, so the game member can be set in one step and exists
    // before ScopedCwd enters it.
    static std::filesystem::path made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Declaration order is part of the setup: later members use the folders made by earlier ones.
    // Teardown runs in reverse, so the resources close first and the working directory is left
    // before the temporary folders go.
    testkit::TempDir dir;
    testkit::TempDir user;
    std::filesystem::path game = made(dir / "game");
    testkit::ScopedCwd cwd{game};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", game.string()};
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (game / "zoo.ini").string()};
    testkit::SwitchedOnMods mods{user / "mods.cfg", game / "mods", {"M1"}};
    std::unique_ptr<testkit::LoadedResources> loaded;
};

} // namespace kx1::testscenarios
