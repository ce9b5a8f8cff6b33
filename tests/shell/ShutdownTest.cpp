// The program's shutdown, started as a separate process on the sample game folder: its window is closed
// once the start screen is up.

#include "EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(Shutdown, PrintsTheMemoryTableAndWritesNoReport) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    std::filesystem::create_directory(dir / "logs");
    platform::ProcessResult r = testkit::runEngineUntil({KX1_ENGINE_PATH},
                                                        {{"HOME", (dir / "home").string()},
                                                         {"KX1_GAME_DIR", (dir / "game").string()},
                                                         {"XDG_DATA_HOME", std::nullopt},
                                                         {"KX1_CONFIG_PATH", std::nullopt},
                                                         {"DISPLAY", std::nullopt},
                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                         {"SDL_VIDEODRIVER", "dummy"},
                                                         {"SDL_AUDIODRIVER", "dummy"}},
                                                        dir.path().string(), "[Menu] ");
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.err;

    std::string table;
    for (std::string line :
         {std::string("Writing final memory report..."), std::string("=== MEMORY TRACKER: Current Allocations ==="),
          std::string("System                    Current    Count         Peak Peak Cnt"), std::string(60, '-'),
          std::string(60, '-'), std::string("TOTAL                         0 B        0"), std::string(60, '=')})
        table += "INFO: " + line + "\n";
    // The table in one piece; only the detached preload may still log after it.
    EXPECT_NE(r.err.find(table), std::string::npos) << r.err;
    EXPECT_LT(r.err.find("Memory tracking initialized"), r.err.find("[Paths]"));
    EXPECT_LT(r.err.find("[Menu] "), r.err.find("Writing final memory report..."));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "logs")); // the shutdown report is switched off
}

} // namespace

} // namespace kx1
