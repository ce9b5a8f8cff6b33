#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Paths.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// The tool's limit catches a hung run: writing the folder takes seconds alone, much longer beside other builds.
constexpr int kToolLimitMs = 240000;

std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), root).string()] = testkit::readFile(e.path());
    return files;
}

TEST(SampleGame, IsADeterministicGameFolder) {
    testkit::TempDir dir;
    // The tool itself, compared with the build's own run of it (or, without that folder, with a second run).
    std::filesystem::path other = testkit::builtSampleGame();
    for (const char* name : {"a", "b"}) {
        if (name[0] == 'b' && !other.empty())
            break;
        platform::ProcessResult r =
            platform::runProcess({KX1_SAMPLE_GAME_PATH, (dir / name).string()}, {}, "", kToolLimitMs);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    if (other.empty())
        other = dir / "b";
    EXPECT_TRUE(Paths::isGameFolder(dir / "a"));
    auto a = snapshot(dir / "a");
    EXPECT_EQ(a, snapshot(other));
    EXPECT_TRUE(a.count("animals.kxd") && a.count("ui.kxd") && a.count("scenery.kxd") && a.count("zoo.ini"));
    EXPECT_EQ(a["animals.kxd"].substr(0, 4), std::string("PK\x03\x04", 4));
}

} // namespace

} // namespace kx1
