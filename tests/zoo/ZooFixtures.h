#pragma once
// A small game folder for the zoo systems' tests: one archive of the given entries beside the two archives the
// folder search asks for (which hold nothing of interest), a language library with the given texts, and a resource
// manager over it with its map and strings loaded.

#include "../foundation/ResourceFixtures.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace zootest {

using Entries = std::vector<std::pair<std::string, std::string>>;

class ZooGame {
public:
    explicit ZooGame(const Entries& entries, const std::map<uint32_t, std::u16string>& texts = {}) {
        testkit::writeFile(game / "zoo.ini", testkit::zooIni("."));
        // Archive indexes are kept per path for the process's life: each game's entries get a name of their own.
        static int serial = 0;
        testkit::writeZip(game / ("zoo" + std::to_string(++serial) + ".kxd"), entries);
        testkit::writeZip(game / "animals.kxd", {{"animals/none.txt", "-"}});
        testkit::writeZip(game / "ui.kxd", {{"ui/none.txt", "-"}});
        testkit::PeWriter lang;
        if (!texts.empty())
            lang.addStrings(texts);
        testkit::writeFile(game / "lang0.dll", lang.bytes());
        EXPECT_TRUE(Paths::init());
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        float progress = 0;
        loaded->resources.loadStrings(&progress, 66);
    }
    ResourceManager& resources() { return loaded->resources; }

    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv data{"XDG_DATA_HOME", std::nullopt};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", game.string()};
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "game" / "zoo.ini").string()};
    testkit::ScopedEnv mods{"KX1_MODS_CONFIG", (dir / "mods.cfg").string()};
    bool made = std::filesystem::create_directories(game);
    testkit::ScopedCwd cwd{game};
    std::unique_ptr<testkit::LoadedResources> loaded;
};

} // namespace zootest

} // namespace kx1
