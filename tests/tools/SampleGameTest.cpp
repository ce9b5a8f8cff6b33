#include "SampleGame.h"

#include "TestFiles.h"
#include "foundation/Paths.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), root).string()] = testkit::readFile(e.path());
    return files;
}

TEST(SampleGame, IsADeterministicGameFolder) {
    testkit::TempDir dir;
    // The tool itself, twice.
    for (const char* name : {"a", "b"}) {
        platform::ProcessResult r = platform::runProcess({KX1_SAMPLE_GAME_PATH, (dir / name).string()}, {}, "", 60000);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_TRUE(Paths::isGameFolder(dir / "a"));
    auto a = snapshot(dir / "a");
    EXPECT_EQ(a, snapshot(dir / "b"));
    EXPECT_TRUE(a.count("animals.kxd") && a.count("ui.kxd") && a.count("scenery.kxd") && a.count("zoo.ini"));
    EXPECT_EQ(a["animals.kxd"].substr(0, 4), std::string("PK\x03\x04", 4));
}

} // namespace

} // namespace kx1
