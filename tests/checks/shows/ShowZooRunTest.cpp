// The orca show zoo run as the program on the sample game's flat park: its success line, the saved file and
// that it loads with its two tanks and orcas; and a save path in a missing folder, which fails with no file.

#include "../SavedZooLoad.h"
#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class ShowZooRun : public UnattendedRun {};

TEST_F(ShowZooRun, BuildsSavesAndLoadsTheOrcaShow) {
    const fs::path file = *dir / "orca.kx1save";
    const platform::ProcessResult r = run("sampleflat", {{"KX_SHOW_ZOO", file.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string line = logLine(r, "[ShowZoo] ");
    EXPECT_EQ(line.rfind("[ShowZoo] ok show tank #", 0), 0u) << r.err;
    EXPECT_NE(line.find(" home #"), std::string::npos) << line;
    EXPECT_NE(line.find(", script 8 tricks, orcas "), std::string::npos) << line;
    EXPECT_NE(line.find(", specialist "), std::string::npos) << line;
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.animals, 2u);
    ASSERT_EQ(zoo.exhibits.size(), 2u);
    for (const std::string& name : zoo.exhibits)
        EXPECT_EQ(name.rfind("Marine test ", 0), 0u) << name;
}

TEST_F(ShowZooRun, FailsWithTheSaveErrorAndNoFileInAMissingFolder) {
    const fs::path file = *dir / "missing-dir" / "x.kx1save";
    const platform::ProcessResult r = run("sampleflat", {{"KX_SHOW_ZOO", file.string()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(logLine(r, "[ShowZoo] ").rfind("[ShowZoo] save failed: ", 0), 0u) << r.err;
    std::error_code ec;
    EXPECT_FALSE(fs::exists(file, ec));
    EXPECT_FALSE(fs::exists(file.parent_path(), ec));
}

} // namespace

} // namespace kx1
