// The audio checks run as the program on the sample game: the mixer records through SDL's disk driver.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// The report and the recordings are read back from `out`, so a test can look at them only once its
// run has ended.
class AudioChecksRun : public PanelShotsRun {
protected:
    std::string report() const { return testkit::readFile(fs::path(out) / "audio-checks.txt"); }
    // Has to match the files the checks record: the first test expects data in each, and the last
    // puts a folder in the way of each. A recording missing from this list would still open there,
    // and its check could pass.
    static const inline std::vector<std::string> raws = {"audio-mono.raw",   "audio-volume.raw", "audio-pan.raw",
                                                         "audio-stereo.raw", "audio-music.raw",  "audio-two.raw",
                                                         "audio-loops.raw",  "audio-game.raw"};
};

TEST_F(AudioChecksRun, EveryCheckPassesAndTheRecordingsStay) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_AUDIO_CHECKS", "1"}});
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(count(text, "PASS "), 17u) << text;
    EXPECT_EQ(count(text, "FAIL "), 0u) << text;
    EXPECT_NE(text.find("\nFailures: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PASS the game's uiclick sounds as SDL decodes it (correlation "), std::string::npos);
    // The mixer and SDL's own decoding hear the click for as long.
    std::smatch heard;
    // An ASSERT, since the captures mean nothing without a match. They point into `text`, which
    // has to outlive `heard`.
    ASSERT_TRUE(std::regex_search(
        text, heard,
        std::regex(
            "\n  \\(uiclick: AUDIO_S16LSB, 1 channel\\(s\\), 22050 Hz; heard ([0-9]+) frames, SDL's ([0-9]+)\\)\n")))
        << text;
    EXPECT_EQ(heard[1], heard[2]);
    EXPECT_NE(r.err.find("[AudioChecks]\n"), std::string::npos);
    for (const std::string& name : raws)
        EXPECT_GT(fs::file_size(fs::path(out) / name), 0u) << name;
}

TEST_F(AudioChecksRun, AMissingGameSoundIsSkipped) {
    // A loose empty file comes before the archive's sound.
    const fs::path click = *dir / "game/sounds/uiclick.wav";
    testkit::writeFile(click, "");
    const platform::ProcessResult r = run("samplewalled", {{"KX_AUDIO_CHECKS", "1"}});
    std::error_code ec;
    // The suite's tests share this game copy. Left behind, the empty file would hide the sound
    // from any test that runs later.
    fs::remove(click, ec);
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    // The checks on the game's sound drop out, 17 - 15 = 2 of them; a skip adds nothing to the
    // failures and leaves the exit code at 0.
    EXPECT_EQ(count(text, "PASS "), 15u) << text;
    EXPECT_NE(text.find("SKIP the game's uiclick (not found)\nFailures: 0\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(fs::path(out) / "audio-game.raw"));
}

TEST_F(AudioChecksRun, AMixerThatCannotOpenFailsEveryTest) {
    // A folder where each recording would go keeps the disk driver, and so the mixer, from opening.
    out = (*dir / "closed").string();
    // The folders must stand before the program starts, so `out` is set by hand and then passed to
    // the run.
    for (const std::string& name : raws)
        fs::create_directories(fs::path(out) / name);
    const platform::ProcessResult r = run("samplewalled", {{"KX_AUDIO_CHECKS", "1"}}, out);
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_EQ(count(text, "PASS "), 0u) << text;
    // Nine entries cover the ten failures, as one holds both panning lines in a row. With nothing
    // heard the gap count is -1, since 0 would read as a loop without gaps.
    for (const char* line :
         {"FAIL a tone is heard (0 frames written)\n", "FAIL volume 64 is heard (silent)\n",
          "FAIL panning is heard (silent)\nFAIL panning is heard (silent)\n", "FAIL a stereo sound is heard (silent)\n",
          "FAIL the music is heard (silent)\n", "FAIL two sounds are heard (silent)\n",
          "FAIL loops 2 plays it three times (0.0000 s)\n", "FAIL no silent gaps where it loops (-1 gaps)\n",
          "FAIL the game's uiclick is heard (silent)\n", "Failures: 10\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

} // namespace

} // namespace kx1
