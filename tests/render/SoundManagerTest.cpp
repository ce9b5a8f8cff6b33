#include "render/SoundManager.h"

#include "SampleGame.h"
#include "TestFiles.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// A second of 16-bit stereo silence at the mixer's rate, long enough to stay playing during a test.
std::string silentWav() {
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string data(44100 * 4, '\0');
    std::string fmt = u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Stands in for the resource manager: named files, and how often each name was read.
struct FakeFiles {
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};
FakeFiles* fakeFiles = nullptr;

// Never dereferenced: the sound manager only hands it back to the reader.
ResourceManager* const fakeResources = reinterpret_cast<ResourceManager*>(&fakeFiles);

class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Audio::open());
        fakeFiles = &files;
        SoundManager::fileReader = [](ResourceManager* resources, const std::string& name, int* size) -> char* {
            EXPECT_EQ(resources, fakeResources);
            ++fakeFiles->reads[name];
            auto it = fakeFiles->files.find(name);
            if (it == fakeFiles->files.end())
                return nullptr;
            char* bytes = static_cast<char*>(std::malloc(it->second.size() + 1));
            std::memcpy(bytes, it->second.data(), it->second.size());
            *size = static_cast<int>(it->second.size());
            return bytes;
        };
        sounds.clear();
        sounds.setResources(fakeResources);
        sounds.userAttenuation = 0;
        files.files["sounds/tone.wav"] = silentWav();
    }
    void TearDown() override {
        sounds.clear();
        sounds.setResources(nullptr);
        sounds.userAttenuation = 0;
        SoundManager::fileReader = nullptr;
        fakeFiles = nullptr;
        Audio::close();
    }
    static int volume(int track) { return Mix_Volume(track, -1); }

    SoundManager& sounds = SoundManager::instance();
    FakeFiles files;
};

TEST_F(SoundEffects, AttenuationsGiveTheMixerVolumes) {
    struct Case {
        int attenuation, volume;
    };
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
    EXPECT_EQ(sounds.playLoop("sounds/tone", 1001), -1);
    int track = sounds.playLoop("sounds/tone", 1000);
    ASSERT_GE(track, 0);
    EXPECT_EQ(volume(track), 0);
    sounds.setTrackAttenuation(track, -4400);
    EXPECT_EQ(volume(track), 64);
    sounds.setTrackAttenuation(track, 2000); // 7000 in all: silent, still playing
    EXPECT_EQ(volume(track), 0);
    EXPECT_TRUE(sounds.isPlaying(track));
}

TEST_F(SoundEffects, EachNameIsReadOnceWhateverItsSpelling) {
    files.files["sounds/big.wav"] = silentWav();
    Audio::Sound* tone = sounds.load("Sounds/TONE");
    ASSERT_TRUE(tone);
    EXPECT_EQ(sounds.load("sounds/tone.wav"), tone);
    EXPECT_TRUE(sounds.load("SOUNDS/BIG.WAV"));
    EXPECT_EQ(files.reads, (std::map<std::string, int>{{"sounds/big.wav", 1}, {"sounds/tone.wav", 1}}));

    // Missing and empty files play nothing and are not asked for again.
    files.files["sounds/empty.wav"] = "";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sounds.playLoop("sounds/missing", 0), -1);
        EXPECT_EQ(sounds.load("sounds/empty"), nullptr);
    }
    EXPECT_EQ(files.reads["sounds/missing.wav"], 1);
    EXPECT_EQ(files.reads["sounds/empty.wav"], 1);

    // clear() reads every name afresh.
    sounds.clear();
    EXPECT_TRUE(sounds.load("sounds/tone"));
    EXPECT_EQ(files.reads["sounds/tone.wav"], 2);
}

TEST_F(SoundEffects, AnUndecodableSoundIsLoggedOnceAndNeverReadAgain) {
    files.files["sounds/broken.wav"] = std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24);
    testkit::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        sounds.play("sounds/broken", 0);
        EXPECT_EQ(sounds.playAt("sounds/broken", 10, 10, 0), -1);
    }
    EXPECT_EQ(log.count("[Sound] can't read sounds/broken.wav: "), 1u);
    EXPECT_EQ(files.reads["sounds/broken.wav"], 1);
    EXPECT_FALSE(sounds.isPlaying(-1));

    sounds.load("sounds/tone");
    EXPECT_TRUE(log.contains("[Sound] loaded sounds/tone.wav"));
}

TEST_F(SoundEffects, WithoutResourcesANameIsCachedAsMissing) {
    sounds.setResources(nullptr);
    EXPECT_EQ(sounds.load("sounds/tone"), nullptr);
    sounds.setResources(fakeResources);
    EXPECT_EQ(sounds.load("sounds/tone"), nullptr);
    EXPECT_TRUE(files.reads.empty());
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
    SoundManager::gainsOf(-2.0f, &left, &right);
    EXPECT_EQ(left, 255);
    EXPECT_EQ(right, 0);
    SoundManager::gainsOf(0.0f, &left, &right);
    EXPECT_EQ(left + right, 510);

    // 6050 for the distance: not started, though the call is remembered.
    EXPECT_EQ(sounds.playAt("sounds/tone", 2200, 0, 300), -1);
    EXPECT_EQ(sounds.lastPositionalAttenuation, 300);
    EXPECT_EQ(sounds.playLoopAt("sounds/tone", 2200, 0, 0), -1);
    EXPECT_EQ(sounds.playAt("", 0, 0, 0), -1);
    EXPECT_EQ(sounds.lastPositionalName, "sounds/tone");

    // A running loop is kept up to 9000 and stopped beyond.
    int loop = sounds.playLoopAt("sounds/tone", 0, 100, 0);
    ASSERT_GE(loop, 0);
    EXPECT_TRUE(sounds.updateAt(loop, 2200, 0, 0));
    EXPECT_EQ(volume(loop), 0);
    EXPECT_TRUE(sounds.isPlaying(loop));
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
    EXPECT_TRUE(Mix_Paused(a) && Mix_Paused(b));
    Mix_Resume(a);
    sounds.setPaused(true); // already paused: nothing happens
    EXPECT_FALSE(Mix_Paused(a));
    sounds.setPaused(false);
    EXPECT_FALSE(Mix_Paused(b));

    sounds.setPaused(true);
    sounds.clear();
    EXPECT_FALSE(sounds.isPlaying(a) || sounds.isPlaying(b));
    int c = sounds.playLoop("sounds/tone", 0);
    sounds.setPaused(false); // clear() left the manager unpaused: nothing to resume
    sounds.setPaused(true);
    EXPECT_TRUE(Mix_Paused(c));

    // All 32 tracks busy: the next start answers no track.
    sounds.setPaused(false);
    while (sounds.playLoop("sounds/tone", 0) >= 0) {
    }
    EXPECT_EQ(sounds.playAt("sounds/tone", 0, 0, 0), -1);
}

TEST_F(SoundEffects, TheSampleGameSoundsPlay) {
    testkit::TempDir game;
    std::string error;
    ASSERT_TRUE(sample::writeSampleGame(game.path(), &error)) << error;
    zip_t* archive = zip_open((game / "sounds.kxd").c_str(), ZIP_RDONLY, nullptr);
    ASSERT_TRUE(archive);
    for (const char* name : {"sounds/uiclick.wav", "sounds/mainmenu.wav", "sounds/biplane.wav"}) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(archive, name, 0, &st), 0) << name;
        std::string bytes(st.size, '\0');
        zip_file_t* file = zip_fopen(archive, name, 0);
        ASSERT_TRUE(file);
        EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
        zip_fclose(file);
        files.files[name] = bytes;
    }
    zip_close(archive);
    EXPECT_GE(sounds.playLoop("sounds/uiclick", 0), 0);
    EXPECT_GE(sounds.playLoop("sounds/mainmenu", 0), 0);
    EXPECT_GE(sounds.playLoop("sounds/biplane", 0), 0);
}

} // namespace
