#pragma once
// A game folder for the shell's tests: the sample game, found by the folder search as a player's would be,
// with a user folder of its own; optionally a resource manager over it with its map and strings.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {

namespace testkit {

class ShellGame {
public:
    ShellGame() {
        std::string error;
        EXPECT_TRUE(testkit::copySampleGame(game, &error)) << error;
    }
    // Finds the game (the working folder becomes the game folder until the object goes).
    bool init() { return Paths::init(); }

    TempDir dir;
    std::filesystem::path game = dir / "game";
    ScopedCwd cwd{dir.path()};
    ScopedEnv home{"HOME", (dir / "home").string()};
    ScopedEnv data{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv gameDir{"KX1_GAME_DIR", game.string()};
    ScopedEnv config{"KX1_CONFIG_PATH", std::nullopt};
    ScopedEnv mods{"KX1_MODS_CONFIG", (dir / "mods.cfg").string()};
    // The update check at start-up asks a closed port of this machine, never the network.
    ScopedEnv updateFeed{"KX1_UPDATE_FEED", "http://127.0.0.1:9/"};
};

} // namespace testkit

} // namespace kx1
