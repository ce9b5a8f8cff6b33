/*
 * Runs the one shared sound manager against an open mixer and a small archive of test sounds, and
 * reads the results back through SDL_mixer, Audio and the log. The archive is built once for the
 * suite, while for each test the fixture opens the audio, empties the manager and lends it that
 * test's resources. Starting a sound answers a track number, or -1 for no track, and the tests
 * follow that number through volume, distance, pausing and stopping. Since the manager outlives
 * every test, it has to let go of its sounds and resources before the audio closes and the
 * resources are destroyed.
 */
#include "render/SoundManager.h"

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "render/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace kx1 {

namespace {

// A second of 16-bit stereo silence at the mixer's rate, long enough to stay playing during a test.
std::string silentWav() {
    // Both helpers copy the number's bytes in the machine's own order, which gives the
    // little-endian fields a WAV file needs only on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // 44100 frames of 4 bytes each (two channels of 2 bytes) make 176400 bytes, exactly one
    // second.
    std::string data(44100 * 4, '\0');
    // In the order of the WAV format chunk: PCM, channels, frames per second, bytes per second,
    // bytes per frame, bits per sample.
    std::string fmt = u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    // The RIFF size leaves out its own tag and size field: 36 bytes of headers and 176400 of data
    // give 176436.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// A game folder whose archive holds the test's sounds, and a resource manager over it.
class SoundEffects : public ::testing::Test {
protected:
    // The folder must exist before any fixture object is built, because the member initializers
    // below already dereference dir.
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        testkit::writeFile(*dir / "zoo.ini", testkit::zooIni("."));
        testkit::ZipWriter zip(*dir / "effects.kxd");
        zip.add("sounds/tone.wav", silentWav());
        zip.add("sounds/big.wav", silentWav());
        zip.add("sounds/empty.wav", "");
        // The length is given because the text holds zero bytes: without it the string would end
        // after the fifth byte.
        zip.add("sounds/broken.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
        zip.close();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // The manager is emptied first, so a name cached by an earlier test, even as missing, can't
    // answer for this one.
    void SetUp() override {
        ASSERT_TRUE(Audio::open());
        sounds.clear();
        sounds.setResources(&files.resources);
        sounds.userAttenuation = 0;
    }
    // Runs while files is still alive, so the manager never keeps a pointer to destroyed
    // resources, and its sounds are dropped before the mixer closes.
    void TearDown() override {
        sounds.clear();
        sounds.setResources(nullptr);
        sounds.userAttenuation = 0;
        Audio::close();
    }
    // Mix_Volume with -1 only asks for the channel's volume and leaves it unchanged.
    static int volume(int track) { return Mix_Volume(track, -1); }

    static testkit::TempDir* dir;
    // Declared before files, so the working directory is already the test folder when the
    // resources load, and is restored only after they are gone.
    testkit::ScopedCwd cwd{dir->path()};
    testkit::LoadedResources files{*dir / "zoo.ini"};
    SoundManager& sounds = SoundManager::instance();
};
testkit::TempDir* SoundEffects::dir = nullptr;

TEST_F(SoundEffects, AttenuationsGiveTheMixerVolumes) {
    struct Case {
        int attenuation, volume;
    };
    // The expected volumes fit 128 * 10^(-attenuation / 2000), rounded: 600 gives 64.2, so 64;
    // 2000 gives 12.8, so 13; 6000 gives 0.1, so 0. A sound at 6000 still gets a track although it
    // can't be heard.
    for (const Case& c : {Case{0, 128}, Case{600, 64}, Case{2000, 13}, Case{6000, 0}}) {
        EXPECT_EQ(SoundManager::volumeOf(c.attenuation), c.volume) << c.attenuation;
        int track = sounds.playLoop("sounds/tone", c.attenuation);
        ASSERT_GE(track, 0) << c.attenuation;
        EXPECT_EQ(volume(track), c.volume) << c.attenuation;
        sounds.stop(track);
    }
    EXPECT_EQ(sounds.playLoop("sounds/tone", 6001), -1); // too quiet to start

    // The player's attenuation adds to every sound's.
    sounds.userAttenuation = 5000;
    // 5000 + 1001 is one past the limit of 6000, while the 1000 of the next call lands on it and
    // starts at volume 0.
    EXPECT_EQ(sounds.playLoop("sounds/tone", 1001), -1);
    int track = sounds.playLoop("sounds/tone", 1000);
    ASSERT_GE(track, 0);
    EXPECT_EQ(volume(track), 0);
    // A sound's own attenuation may be negative: 5000 - 4400 leaves 600, which is volume 64 again.
    sounds.setTrackAttenuation(track, -4400);
    EXPECT_EQ(volume(track), 64);
    sounds.setTrackAttenuation(track, 2000); // 7000 in all: silent, still playing
    EXPECT_EQ(volume(track), 0);
    EXPECT_TRUE(sounds.isPlaying(track));
}

TEST_F(SoundEffects, EachNameIsReadOnceWhateverItsSpelling) {
    testkit::LogCapture log;
    Audio::Sound* tone = sounds.load("Sounds/TONE");
    ASSERT_TRUE(tone);
    EXPECT_EQ(sounds.load("sounds/tone.wav"), tone);
    EXPECT_TRUE(sounds.load("SOUNDS/BIG.WAV"));
    EXPECT_EQ(log.count("[Sound] loaded sounds/tone.wav"), 1u);
    EXPECT_EQ(log.count("[Sound] loaded sounds/big.wav"), 1u);

    // Missing and empty files play nothing.
    for (int i = 0; i < 3; ++i) {
        // Both kinds of failure are asked for three times, so the answer has to be the same on the
        // first try and on the repeated ones.
        EXPECT_EQ(sounds.playLoop("sounds/missing", 0), -1);
        EXPECT_EQ(sounds.load("sounds/empty"), nullptr);
    }

    // clear() reads every name afresh.
    sounds.clear();
    EXPECT_TRUE(sounds.load("sounds/tone"));
    EXPECT_EQ(log.count("[Sound] loaded sounds/tone.wav"), 2u);
}

TEST_F(SoundEffects, AnUndecodableSoundIsLoggedOnceAndNeverReadAgain) {
    testkit::LogCapture log;
    // play and playAt share what is remembered about a name: six requests in all leave one line in
    // the log.
    for (int i = 0; i < 3; ++i) {
        sounds.play("sounds/broken", 0);
        EXPECT_EQ(sounds.playAt("sounds/broken", 10, 10, 0), -1);
    }
    EXPECT_EQ(log.count("[Sound] can't read sounds/broken.wav: "), 1u);
    EXPECT_FALSE(sounds.isPlaying(-1));

    sounds.load("sounds/tone");
    EXPECT_TRUE(log.contains("[Sound] loaded sounds/tone.wav"));
}

TEST_F(SoundEffects, WithoutResourcesANameIsCachedAsMissing) {
    sounds.setResources(nullptr);
    EXPECT_EQ(sounds.load("sounds/tone"), nullptr);
    sounds.setResources(&files.resources);
    // The failed lookup was remembered, so lending the resources afterwards doesn't help; a
    // clear() is needed before the name is tried again.
    EXPECT_EQ(sounds.load("sounds/tone"), nullptr);
}

TEST_F(SoundEffects, PositionalSoundsFadeWithDistanceAndPanToTheirSide) {
    int track = sounds.playAt("sounds/tone", 1000, 0, 0);
    ASSERT_GE(track, 0);
    EXPECT_EQ(volume(track), 5); // 2750 for the distance
    EXPECT_EQ(sounds.lastPositionalName, "sounds/tone");
    EXPECT_EQ(sounds.lastPositionalAttenuation, 0);
    int left = 0, right = 0;
    SoundManager::gainsOf(0.6f, &left, &right);
    EXPECT_EQ(left, 102);
    EXPECT_EQ(right, 255);
    // The pan is held to -1..1, so -2 counts as fully left. Inside the range only the far side is
    // lowered: 0.6 to the right leaves the left at 0.4 * 255 = 102, and the centre keeps both at
    // 255.
    SoundManager::gainsOf(-2.0f, &left, &right);
    EXPECT_EQ(left, 255);
    EXPECT_EQ(right, 0);
    SoundManager::gainsOf(0.0f, &left, &right);
    EXPECT_EQ(left + right, 510);

    // 6050 for the distance: not started, though the call is remembered.
    EXPECT_EQ(sounds.playAt("sounds/tone", 2200, 0, 300), -1);
    EXPECT_EQ(sounds.lastPositionalAttenuation, 300);
    EXPECT_EQ(sounds.playLoopAt("sounds/tone", 2200, 0, 0), -1);
    // An empty name is turned away before it is remembered, so the last positional name stays the
    // earlier one.
    EXPECT_EQ(sounds.playAt("", 0, 0, 0), -1);
    EXPECT_EQ(sounds.lastPositionalName, "sounds/tone");

    // A running loop is kept up to 9000 and stopped beyond.
    int loop = sounds.playLoopAt("sounds/tone", 0, 100, 0);
    ASSERT_GE(loop, 0);
    // The same 6050 that kept a new sound from starting only silences a loop that already runs.
    EXPECT_TRUE(sounds.updateAt(loop, 2200, 0, 0));
    EXPECT_EQ(volume(loop), 0);
    EXPECT_TRUE(sounds.isPlaying(loop));
    // At the 2.75 a unit seen above, 3300 comes to 9075, just past 9000, so the update stops the
    // track and answers false.
    EXPECT_FALSE(sounds.updateAt(loop, 3300, 0, 0));
    EXPECT_FALSE(sounds.isPlaying(loop));
    EXPECT_FALSE(sounds.updateAt(-1, 0, 0, 0));
}

TEST_F(SoundEffects, PauseClearAndNoTrack) {
    int a = sounds.playLoop("sounds/tone", 0);
    int b = sounds.playLoop("sounds/tone", 0);
    ASSERT_GE(b, 0);
    sounds.stop(-1); // no track: nothing stops
    sounds.setTrackAttenuation(-1, 0);
    EXPECT_FALSE(sounds.isPlaying(-1));
    EXPECT_TRUE(sounds.isPlaying(a) && sounds.isPlaying(b));

    sounds.setPaused(true);
    EXPECT_TRUE(Audio::isPaused(a) && Audio::isPaused(b));
    // Resuming one track behind the manager's back shows whether the second setPaused(true) pauses
    // the tracks again or returns early.
    Audio::resume(a);
    sounds.setPaused(true); // already paused: nothing happens
    EXPECT_FALSE(Audio::isPaused(a));
    sounds.setPaused(false);
    EXPECT_FALSE(Audio::isPaused(b));

    sounds.setPaused(true);
    sounds.clear();
    EXPECT_FALSE(sounds.isPlaying(a) || sounds.isPlaying(b));
    int c = sounds.playLoop("sounds/tone", 0);
    sounds.setPaused(false); // clear() left the manager unpaused: nothing to resume
    sounds.setPaused(true);
    EXPECT_TRUE(Audio::isPaused(c));

    // All 32 tracks busy: the next start answers no track.
    sounds.setPaused(false);
    // Loops are used because they never end by themselves, so each one holds its track until the
    // manager has none left to give.
    while (sounds.playLoop("sounds/tone", 0) >= 0) {
    }
    EXPECT_EQ(sounds.playAt("sounds/tone", 0, 0, 0), -1);
}

TEST_F(SoundEffects, TheSampleGameSoundsPlay) {
    testkit::TempDir game;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(game.path(), &error)) << error;
    testkit::ScopedCwd inGame(game.path());
    testkit::LoadedResources sample(game / "zoo.ini");
    sounds.setResources(&sample.resources);
    EXPECT_GE(sounds.playLoop("sounds/uiclick", 0), 0);
    EXPECT_GE(sounds.playLoop("sounds/mainmenu", 0), 0);
    EXPECT_GE(sounds.playLoop("sounds/biplane", 0), 0);
    // sample is destroyed when this body ends, before TearDown runs, so the manager has to let go
    // of it here.
    sounds.clear();
    sounds.setResources(nullptr);
}

} // namespace

} // namespace kx1
