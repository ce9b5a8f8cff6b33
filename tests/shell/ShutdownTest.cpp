// The program's shutdown, started as a separate process on the sample game folder.

#include "SampleGame.h"
#include "TestFiles.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace {

TEST(Shutdown, PrintsTheMemoryTableAndWritesNoReport) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(sample::writeSampleGame(dir / "game", &error)) << error;
    std::filesystem::create_directory(dir / "logs");
    platform::ProcessResult r = platform::runProcess({KX1_ENGINE_PATH},
                                                     {{"HOME", (dir / "home").string()},
                                                      {"KX1_GAME_DIR", (dir / "game").string()},
                                                      {"XDG_DATA_HOME", std::nullopt},
                                                      {"KX1_CONFIG_PATH", std::nullopt},
                                                      {"DISPLAY", std::nullopt},
                                                      {"WAYLAND_DISPLAY", std::nullopt}},
                                                     dir.path().string(), 60000);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.err;

    std::string table;
    for (std::string line :
         {std::string("Writing final memory report..."), std::string("=== MEMORY TRACKER: Current Allocations ==="),
          std::string("System                    Current    Count         Peak Peak Cnt"), std::string(60, '-'),
          std::string(60, '-'), std::string("TOTAL                         0 B        0"), std::string(60, '=')})
        table += "INFO: " + line + "\n";
    ASSERT_GE(r.err.size(), table.size());
    EXPECT_EQ(r.err.substr(r.err.size() - table.size()), table);
    EXPECT_LT(r.err.find("Memory tracking initialized"), r.err.find("[Paths]"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "logs")); // the shutdown report is switched off
}

} // namespace
