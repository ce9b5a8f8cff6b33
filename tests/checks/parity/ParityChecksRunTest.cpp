// The parity mode as the program runs it: on the sample game every chapter passes and the mode exits 0; a game
// whose swimming tree no longer swims fails its line and the mode.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

TEST_F(PanelShotsRun, TheParityModePassesOnTheSampleGame) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_PARITY_CHECKS", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string text = testkit::readFile(fs::path(out) / "parity-checks.txt");
    EXPECT_EQ(text.find("FAIL "), std::string::npos) << text;
    EXPECT_NE(text.find("PASS a new game keeps its map's world clock"), std::string::npos) << text;
    const size_t last = text.rfind('\n', text.size() - 2);
    const std::string summary = text.substr(last + 1);
    const std::string count = summary.substr(0, summary.find('/'));
    EXPECT_EQ(summary, count + "/" + count + " parity checks passed\n") << text;
}

TEST_F(PanelShotsRun, AFailingParityChapterFailsTheMode) {
    // A loose file comes before the archives: the tree loses its swimming.
    testkit::writeFile(*dir / "game/scenery/foliage/cypress.ai",
                       "[Global]\r\nType = scenery\r\n\r\n[Characteristics/Integers]\r\ncSwims = 0\r\n");
    const platform::ProcessResult r = run("samplewalled", {{"KX_PARITY_CHECKS", "1"}});
    std::error_code ec;
    fs::remove(*dir / "game/scenery/foliage/cypress.ai", ec);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string text = testkit::readFile(fs::path(out) / "parity-checks.txt");
    EXPECT_NE(text.find("FAIL #292: the game has a bench, a swimming and an only-swimming object\n"), std::string::npos)
        << text;
}

} // namespace

} // namespace kx1
