/*
 * Drives Audio through SDL_mixer with sounds built in memory as WAV files, so no sound asset is
 * needed. The fixture opens the mixer and loads one second of square wave before a test, then
 * closes it afterwards, which also releases what was loaded. Tracks and volumes belong to the
 * process rather than to an object, so the track numbers expected here depend on the order of
 * calls within a test. Volume checks read the mixer back with Mix_Volume, and the pan check
 * measures the mixed output from a callback.
 */
#include "render/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// A PCM WAV file: `frames` frames of a square wave.
std::string wavFile(int rate, int channels, int bits, int frames) {
    std::string data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Frames 0 to 19 are high, 20 to 39 low, and so on; the channels of one frame share
            // the value.
            bool high = (i / 20) % 2 == 0;
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 0x80, so these two values swing
                // 0x60 to either side of it.
                data += static_cast<char>(high ? 0xE0 : 0x20);
            } else {
                int16_t v = high ? 12000 : -12000;
                data.append(reinterpret_cast<const char*>(&v), 2);
            }
        }
    // Both helpers copy the number's bytes as they lie in memory, which yields WAV's little-endian
    // fields only on a little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, hence 176400 bytes per second at 44100
    // Hz.
    int block = channels * bits / 8;
    std::string fmt = u16(1) + u16(static_cast<uint16_t>(channels)) + u32(static_cast<uint32_t>(rate)) +
                      u32(static_cast<uint32_t>(rate * block)) + u16(static_cast<uint16_t>(block)) +
                      u16(static_cast<uint16_t>(bits));
    std::string body = "WAVE" + std::string("fmt ") + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                       u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Audio::open());
        wav = wavFile(44100, 2, 16, 44100);
        sound = Audio::loadSound(wav.data(), wav.size());
        ASSERT_TRUE(sound);
    }
    void TearDown() override {
        Audio::close();
        // The music volume outlives close(), so full volume is put back for the next test.
        Audio::setMusicVolume(128);
    }
    std::string wav;
    Audio::Sound* sound = nullptr;
};

TEST_F(AudioMixer, OpensWithTheOutputFormat) {
    EXPECT_TRUE(Audio::isOpen());
    EXPECT_TRUE(Audio::open());
    int frequency = 0, channels = 0;
    ASSERT_TRUE(Audio::outputFormat(&frequency, &channels));
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(channels, 2);
    Audio::close();
    EXPECT_FALSE(Audio::isOpen());
    EXPECT_FALSE(Audio::outputFormat(&frequency, &channels));
    EXPECT_EQ(Audio::loadSound(wav.data(), wav.size()), nullptr);
    EXPECT_EQ(Audio::play(sound, 0), -1); // freed with the mixer; not touched
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(AudioMixer, LoadsWavAndRefusesRubbish) {
    // 8-bit mono at 22050 Hz comes out as 16-bit stereo at the mixer's 44100 Hz.
    std::string small = wavFile(22050, 1, 8, 2205);
    Audio::Sound* converted = Audio::loadSound(small.data(), small.size());
    ASSERT_TRUE(converted);
    // 2205 frames at 22050 Hz last 0.1 s, which is 4410 frames at 44100 Hz, each 4 bytes long. The
    // tolerance leaves the resampler 16 frames either way.
    EXPECT_NEAR(static_cast<double>(converted->alen) / 4, 4410, 16);
    Audio::freeSound(converted);

    uint32_t seed = 12345;
    std::string noise(4096, '\0');
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>((seed >> 16) & 0x7F); // no frame-sync bytes of compressed formats
    }
    EXPECT_EQ(Audio::loadSound(noise.data(), noise.size()), nullptr);
    EXPECT_EQ(Audio::loadSound(wav.data(), 20), nullptr); // header cut short
    std::string badFormat = wav;
    // The tag follows 12 bytes of RIFF header and 8 bytes of chunk name and size, so its low byte
    // is at offset 20.
    badFormat[20] = 0x55; // unknown encoding tag
    EXPECT_EQ(Audio::loadSound(badFormat.data(), badFormat.size()), nullptr);
    EXPECT_EQ(Audio::loadSound(nullptr, 100), nullptr);
    EXPECT_EQ(Audio::loadSound(wav.data(), 0), nullptr);
    Audio::freeSound(nullptr);
}

TEST_F(AudioMixer, ThirtyTwoTracks) {
    // Each start must take the lowest free track; once all are taken, play() returns -1 instead of
    // cutting off a running sound.
    for (int i = 0; i < Audio::trackCount; ++i)
        EXPECT_EQ(Audio::play(sound, -1), i);
    EXPECT_EQ(Audio::play(sound, -1), -1);
    EXPECT_EQ(Audio::play(nullptr, 0), -1);

    // A paused track is not free; a stopped one is.
    Audio::pause(3);
    Audio::stop(5);
    EXPECT_TRUE(Audio::isPlaying(3));
    EXPECT_FALSE(Audio::isPlaying(5));
    EXPECT_EQ(Audio::play(sound, -1), 5);
    EXPECT_EQ(Audio::play(sound, -1), -1);

    Audio::stop(-1);
    EXPECT_FALSE(Audio::isPlaying(-1));
    EXPECT_EQ(Audio::play(sound, -1), 0);
    Audio::pause(0);
    EXPECT_TRUE(Audio::isPaused(0));   // paused at once after the start, whatever the clock reads
    EXPECT_TRUE(Audio::isPlaying(-1)); // paused counts
    Audio::resume(-1);
    EXPECT_FALSE(Audio::isPaused(0));
    EXPECT_FALSE(Audio::isPlaying(32));
    Audio::stop(99); // out of range: nothing
    EXPECT_TRUE(Audio::isPlaying(0));
    Audio::pause(-7); // any negative index: every sound track
    EXPECT_TRUE(Audio::isPaused(0));
    Audio::resume(0);
    EXPECT_FALSE(Audio::isPaused(0));
}

TEST_F(AudioMixer, VolumesAreClampedAndRemembered) {
    Audio::setVolume(0, 200);
    EXPECT_EQ(Mix_Volume(0, -1), 128);
    Audio::setVolume(0, -5);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    Audio::setVolume(1, 64);
    Audio::setVolume(-1, 10); // ignored, no track
    Audio::setVolume(32, 10);
    // Channel 32 is the music's channel, one past the sound tracks, so setVolume() must leave it
    // alone.
    EXPECT_EQ(Mix_Volume(32, -1), 128);
    // Whatever plays next on a track plays at its remembered volume.
    Mix_Volume(0, 128);
    // The line above changed the channel directly in the mixer, so reading 0 again proves that
    // play() applies the remembered volume on each of these starts.
    EXPECT_EQ(Audio::play(sound, 0), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Audio::play(sound, 0), 1);
    EXPECT_EQ(Mix_Volume(1, -1), 64);

    // The music volume is remembered while closed and used by the next music.
    Audio::close();
    Audio::setMusicVolume(300);
    Audio::setMusicVolume(40);
    ASSERT_TRUE(Audio::open());
    // A fresh load is needed because close() freed the fixture's sound; TearDown's close()
    // releases this one.
    Audio::Sound* music = Audio::loadSound(wav.data(), wav.size());
    EXPECT_FALSE(Audio::musicActive());
    Audio::playMusic(music, -1);
    EXPECT_TRUE(Audio::musicActive());
    EXPECT_EQ(Mix_Volume(32, -1), 40);
    EXPECT_FALSE(Audio::isPlaying(-1)); // music is not a sound track
    Audio::pauseMusic();
    EXPECT_TRUE(Audio::musicActive());
    Audio::resumeMusic();
    // A fade of zero length must end the music at once, with no wait before the next check.
    Audio::fadeOutMusic(0);
    EXPECT_FALSE(Audio::musicActive());
    Audio::setMusicVolume(-3);
    EXPECT_EQ(Mix_Volume(32, -1), 0);
}

// Atomic because the mixer calls measure() on the audio thread while the test polls from its own.
std::atomic<long> leftSum{0}, rightSum{0};

void measure(void*, Uint8* stream, int len) {
    const int16_t* s = reinterpret_cast<const int16_t*>(stream);
    // `len` counts bytes and the samples alternate left and right: 8 bytes are 4 samples, read as
    // the pairs 0, 1 and 2, 3.
    for (int i = 0; i + 1 < len / 2; i += 2) {
        leftSum += std::abs(s[i]);
        rightSum += std::abs(s[i + 1]);
    }
}

TEST_F(AudioMixer, PanToTheLeftOnly) {
    Audio::setPan(0, 255, 0);
    Audio::setPan(0, 300, -20); // clamped to the same
    leftSum = 0;
    rightSum = 0;
    Mix_SetPostMix(measure, nullptr);
    ASSERT_EQ(Audio::play(sound, -1), 0);
    // Waits at most 300 * 10 ms = 3 s and leaves as soon as any left-hand sound was mixed.
    for (int i = 0; i < 300 && leftSum == 0; ++i)
        SDL_Delay(10);
    Mix_SetPostMix(nullptr, nullptr);
    // Without sound on the left, a silent right side would prove nothing.
    EXPECT_GT(leftSum.load(), 0);
    EXPECT_EQ(rightSum.load(), 0);
}

} // namespace

} // namespace kx1
