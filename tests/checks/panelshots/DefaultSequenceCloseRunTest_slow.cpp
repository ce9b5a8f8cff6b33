// The default sequence's closing blocks, run as the program on the sample game in a widescreen window larger
// than the interface: the window's X, the Snap Shot, Undo, Hide and terrain verdicts, the save round trips and
// the game menu's questions, the guest meter, the saves it leaves in its output folder; a truncated save that the
// saved-zoo view refuses; and a screenshots folder, a staff sheet and a bear scene's save that cannot be written,
// which fail their verdicts while the rest of the sequence goes on.

#include "../PanelShotsRun.h"

#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class DefaultSequenceCloseRun : public testkit::PanelShotsRun {
protected:
    static bool has(const std::vector<std::string>& v, const std::string& verdict) {
        return std::find(v.begin(), v.end(), verdict) != v.end();
    }
    static bool startsAny(const std::vector<std::string>& v, const std::string& head) {
        return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; });
    }
    // The text after `head` on the log line that holds it, up to the line's end; "" when no line has it.
    static std::string after(const std::string& log, const std::string& head) {
        const size_t at = log.find(head);
        if (at == std::string::npos)
            return "";
        const size_t from = at + head.size();
        return log.substr(from, log.find('\n', from) - from);
    }
    // Every file of the folder tree named as a screenshot is named ("Zoo" or "zoo", a number, ".jpg" or ".bmp").
    static std::vector<std::string> pictures(const fs::path& home) {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(home, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (it->is_regular_file(ec) && std::regex_match(name, std::regex("[Zz]oo[0-9]+\\.(jpg|bmp)")))
                found.push_back(it->path().string());
        }
        return found;
    }
};

TEST_F(DefaultSequenceCloseRun, TheClosingBlocksSaveLoadAskAndLeaveNoPictureBehind) {
    // A window larger than the interface's 800 x 600, in widescreen: the interface spans it from its corner.
    testkit::writeFile(*dir / "zoo.ini", "[user]\r\nscreenwidth=1008\r\nscreenheight=720\r\nwidescreen=1\r\n");
    const fs::path home = *dir / "closehome";
    const platform::ProcessResult r = run("samplewalled", {{"HOME", home.string()}});
    const std::vector<std::string> v = verdicts();
    ASSERT_FALSE(v.empty()) << r.err;
    // The window's X is clicked where the game screen takes it.
    EXPECT_TRUE(has(v, "clicking a window's X with a tool held: closed, no fence laid ok")) << r.err;

    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const std::string& s) {
        return std::regex_match(s, std::regex("Snap Shot wrote Zoo[0-9]{3}\\.(jpg|bmp) ok"));
    })) << r.err;
    // The picture taken for the check is deleted again, and nothing else of the run is left there.
    EXPECT_TRUE(pictures(home).empty()) << pictures(home).front();
    for (const char* verdict :
         {"Hide Foliage / Buildings / Guests ok", "and shown again ok", "open ground to terraform ok",
          "Accept charges it and starts again ok", "hill raised 2 units for $384 (top 2) ok",
          "Undo puts the ground back ok", "a cliff: the brush up a unit, the ground beside it left where it was ok"})
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    EXPECT_TRUE(startsAny(v, "savannah painted: ")) << r.err;
    // The escapes around the test exhibit: the bear only through its weak fence, the guests' flight and the
    // maul, the dart, the jump over the low fence; the fence laid over another; the lion's hunt.
    for (const char* verdict :
         {"black bear: out 1, fence broken 1, guests ran 1 ok", "the loose bear chases a man down and mauls him ok",
          "a bear darted mid-chase mauls nobody ok", "a komodo dragon walks out through a broken fence ok",
          "a gazelle jumps the low fence: jumped 1, landed clear 1 ok",
          "a fence laid over one replaces it: can 1, priced 1, replaced 1, same kind free 1, worn full price 1, gate "
          "kept 1 ok",
          "a lion hunts a zebra: ran 1, chased 1, dust ball 1, gone 1 ok"})
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;

    // The round trip: the same summary before the save and after the load.
    EXPECT_TRUE(has(v, "loaded it back: all the same ok")) << r.err;
    const std::string before = after(r.err, "[Save] before ");
    EXPECT_FALSE(before.empty()) << r.err;
    EXPECT_EQ(before, after(r.err, "[Save] after  "));
    for (const char* verdict :
         {"exit game asks to save first (151): asked 1, Yes/No/Cancel 1, Cancel stays 1, No goes on 1, Yes saves "
          "then goes on 1 ok",
          "main menu asks to save first (153): asked 1, Yes/No/Cancel 1, Cancel stays 1, No goes on 1, Yes saves "
          "then goes on 1 ok",
          "load game asks to save first (152): asked 1, Yes/No/Cancel 1, Cancel stays 1, No goes on 1, Yes saves "
          "then goes on 1 ok",
          "Save Game switched off: Exit Game isn't asked ok"})
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    EXPECT_NE(r.err.find("[Check] guest meter: empty 0, "), std::string::npos) << r.err;
    // The test animal's shelter, water, death of old age and every species' likeness; the tank's shark fed.
    for (const char* verdict :
         {"the zebra goes into the shelter and comes out ok", "a zebra drinks at the water's edge, never in it ok",
          "every animal's likeness to place, male and female (0 missing) ok",
          "old age: its death animation, then gone, the message ok"})
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const std::string& s) {
        return std::regex_match(s, std::regex("the hammerhead fed chum by its specialist and eats it \\([0-9]+\\) ok"));
    })) << r.err;

    const std::set<std::string> names = files();
    EXPECT_TRUE(names.count("test.kx1save"));
    EXPECT_TRUE(names.count("menu_save.kx1save"));
    EXPECT_FALSE(names.count("save_first.kx1save"));
    // The sequence's end: the summary line last, and the exit code follows the verdicts.
    int failed = 0;
    for (const std::string& line : v)
        failed += line.ends_with(" FAILED") ? 1 : 0;
    EXPECT_EQ(timings().back(), std::to_string(v.size() - failed) + " ok, " + std::to_string(failed) + " FAILED");
    EXPECT_EQ(r.exitCode, failed > 0 ? 1 : 0);

    // The saved zoo cut to 100 bytes: the saved-zoo view refuses it and fails the run.
    const fs::path cut = *dir / "cut.kx1save";
    fs::copy_file(fs::path(out) / "test.kx1save", cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, 100);
    const platform::ProcessResult viewed =
        run("samplewalled", {{"KX_VIEW_SAVE", cut.string()}}, (*dir / "cutview").string());
    EXPECT_EQ(viewed.exitCode, 1) << viewed.err;
    EXPECT_NE(viewed.err.find("loaded save " + cut.string() + " FAILED"), std::string::npos) << viewed.err;
}

TEST_F(DefaultSequenceCloseRun, FilesThatCannotBeWrittenFailOnlyTheirVerdicts) {
    // A file where the screenshots folder would be: no picture can be written there. Folders where the staff
    // sheet and the bear scene's save would go.
    const fs::path home = *dir / "blockedhome";
    fs::create_directories(home / "kx1-engine");
    testkit::writeFile(home / "kx1-engine" / "screenshots", "not a folder");
    const fs::path out = *dir / "blocked";
    fs::create_directories(out / "staff_sheet.bmp");
    const fs::path bear = *dir / "bearfolder";
    fs::create_directories(bear);
    const platform::ProcessResult r =
        run("samplewalled", {{"HOME", home.string()}, {"KX_STAFF_SHEET", "1"}, {"KX_BEAR_SAVE", bear.string()}},
            out.string());
    const std::vector<std::string> v = verdicts();
    ASSERT_FALSE(v.empty()) << r.err;
    EXPECT_TRUE(has(v, "Snap Shot wrote  FAILED")) << r.err;
    EXPECT_TRUE(has(v, "wrote staff_sheet.bmp FAILED")) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] can't write " + (out / "staff_sheet.bmp").string()), std::string::npos);
    EXPECT_TRUE(has(v, "saved the bear scene FAILED")) << r.err;
    EXPECT_NE(r.err.find("[Bear] saved " + bear.string() + " at "), std::string::npos);
    EXPECT_EQ(r.exitCode, 1);
    // The blocks after it still ran and passed.
    EXPECT_TRUE(has(v, "loaded it back: all the same ok")) << r.err;
    EXPECT_TRUE(has(v, "Save Game switched off: Exit Game isn't asked ok")) << r.err;
    EXPECT_EQ(testkit::readFile(home / "kx1-engine" / "screenshots"), "not a folder");
}

} // namespace

} // namespace kx1
