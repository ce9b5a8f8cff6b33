// The audio checks' test sounds and measurements, on recordings made in memory.

#include "checks/timing/AudioSignals.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

using namespace audiocheck;

// Puts the lowest byte first, so the bytes 44 AC give 0xAC44 = 44100. The caller keeps `at +
// bytes` within the data and `bytes` at 4 or less.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}
// Skips the 44-byte header and counts samples, not frames: in stereo, frame f has its left sample
// at 2f and its right at 2f + 1. The cast brings back the sign.
int16_t sampleAt(const std::vector<uint8_t>& wav, size_t index) {
    return static_cast<int16_t>(le(wav, 44 + 2 * index, 2));
}

// A stereo recording at 44100 Hz of the 1000 Hz sine on both sides, `silence` frames before and after.
Recording sine(double amplitude, int frames, int silence = 0) {
    Recording r(static_cast<size_t>(2 * (frames + 2 * silence)), 0.0f);
    for (int i = 0; i < frames; ++i) {
        const size_t f = static_cast<size_t>(silence + i);
        // The phase runs from the start of the recording, not of the tone. After 500 silent frames
        // the sine is about 11.34 cycles in and starts loud, which lets a test expect the first
        // heard frame almost exactly there.
        const float v = static_cast<float>(amplitude * std::sin(f * 6.283185307179586 * 1000.0 / 44100));
        r[2 * f] = r[2 * f + 1] = v;
    }
    return r;
}

TEST(AudioSignals, AMonoToneIsAWavOfItsFramesAndHeader) {
    const std::vector<uint8_t> wav = tone(22050, 1, 0.4, 0.5, -1);
    // 22050 Hz for 0.4 s is 8820 frames of 2 bytes, 17640 bytes of data after the 44 of the
    // header.
    ASSERT_EQ(wav.size(), 17684u); // 8820 frames
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le(wav, 4, 4), 17640u + 36);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(wav, 16, 4), 16u);
    EXPECT_EQ(le(wav, 20, 2), 1u);
    EXPECT_EQ(le(wav, 22, 2), 1u);
    EXPECT_EQ(le(wav, 24, 4), 22050u);
    EXPECT_EQ(le(wav, 28, 4), 44100u);
    EXPECT_EQ(le(wav, 32, 2), 2u);
    EXPECT_EQ(le(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(le(wav, 40, 4), 17640u);
    // The sine starts at 0 and peaks at half of full scale.
    EXPECT_EQ(sampleAt(wav, 0), 0);
    int16_t peak = 0;
    for (size_t i = 0; i < 8820; ++i)
        peak = std::max(peak, sampleAt(wav, i));
    // Half of 32767 is 16383.5; the margin allows for a sine whose samples miss its very crest.
    EXPECT_NEAR(peak, 16384, 30);
}

TEST(AudioSignals, AStereoToneKeepsItsSilentChannelAndValuesAreClamped) {
    const std::vector<uint8_t> wav = tone(44100, 2, 0.3, 0.5, 1);
    ASSERT_EQ(wav.size(), 44u + 13230u * 4);
    bool leftSounds = false;
    for (size_t f = 0; f < 13230; ++f) {
        ASSERT_EQ(sampleAt(wav, 2 * f + 1), 0) << f;
        leftSounds = leftSounds || sampleAt(wav, 2 * f) != 0;
    }
    EXPECT_TRUE(leftSounds);

    // Values past full scale stop at 32767 on either side, so -3 gives -32767 and not the -32768
    // that 16 bits could hold.
    const std::vector<double> values = {1.2, -3, 0.5, -0.5};
    const std::vector<uint8_t> clamped = makeWav(8000, 1, 4, [&](int f, int) { return values[f]; });
    EXPECT_EQ(sampleAt(clamped, 0), 32767);
    EXPECT_EQ(sampleAt(clamped, 1), -32767);
    EXPECT_EQ(sampleAt(clamped, 2), 16384); // 16383.5, away from zero
    EXPECT_EQ(sampleAt(clamped, 3), -16384);
}

TEST(AudioSignals, ACleanSineMeasuresItsLevelPitchAndNoDistortion) {
    const Recording r = sine(0.5, 17640, 500);
    const HeardRange h = heardRange(r);
    ASSERT_TRUE(h.heard);
    EXPECT_LE(h.first, 501u);
    EXPECT_GE(h.last, 500u + 17638);
    // With frames 500 to 18139 heard, a quarter of the span is 4409, which leaves 4909 to 13730,
    // well clear of both edges of the tone.
    const auto [begin, end] = middleHalf(h);
    EXPECT_EQ(begin, h.first + (h.last - h.first) / 4);
    EXPECT_EQ(end, h.last - (h.last - h.first) / 4);
    for (int channel : {0, 1}) {
        const ToneStats t = analyseTone(r, channel, begin, end);
        // The level is the root mean square: 0.5 / sqrt(2) = 0.35355.
        EXPECT_EQ(format4(t.level), "0.3536");
        EXPECT_NEAR(t.frequency, 1000, 10);
        EXPECT_LT(t.distortion, 0.01);
    }
    // Noise on the tone shows as distortion.
    Recording noisy = r;
    // A step of 6 samples is every third frame and always even, so the noise falls on the left
    // side alone, the one measured below.
    for (size_t i = 0; i < noisy.size(); i += 6)
        noisy[i] += 0.05f;
    EXPECT_GT(analyseTone(noisy, 0, begin, end).distortion, 0.01);
}

TEST(AudioSignals, SilenceAndOneLoudFrameMeasureAsNothing) {
    EXPECT_FALSE(heardRange({}).heard);
    // 0.0015 is too quiet to count as heard, so faint residue does not stretch the range.
    EXPECT_FALSE(heardRange(Recording(200, 0.0015f)).heard);
    Recording one(200, 0.0f);
    // Frame 40, right side, negative: one side is enough to be heard, and the sign does not
    // matter.
    one[2 * 40 + 1] = -0.5f;
    const HeardRange h = heardRange(one);
    ASSERT_TRUE(h.heard);
    EXPECT_EQ(h.first, 40u);
    EXPECT_EQ(h.last, 40u);
    const auto [begin, end] = middleHalf(h);
    EXPECT_EQ(begin, end);
    // An empty range has no frames to average. The results must be plain zeros, as a NaN from 0 /
    // 0 would fail these comparisons.
    const ToneStats t = analyseTone(one, 0, begin, end);
    EXPECT_EQ(t.level, 0);
    EXPECT_EQ(t.distortion, 0);
    EXPECT_EQ(t.frequency, 0);
    // A range beyond the recording measures what is there and no more.
    EXPECT_EQ(analyseTone(one, 1, 0, 100000).level, analyseTone(one, 1, 0, 100).level);
}

TEST(AudioSignals, SilentRunsOfThreeFramesOrMoreCountOnceEach) {
    struct Case {
        int zeros;
        int gaps;
    };
    // Seven zeros still make one gap, so runs are counted and not their length. The sine's own
    // zero crossings are too short to add any.
    for (const Case c : {Case{2, 0}, Case{3, 1}, Case{7, 1}}) {
        Recording r = sine(0.5, 400);
        for (int i = 0; i < c.zeros; ++i)
            r[2 * (200 + i)] = r[2 * (200 + i) + 1] = 0.0f;
        const HeardRange h = heardRange(r);
        EXPECT_EQ(countGaps(r, h.first, h.last), c.gaps) << c.zeros << " zeros";
    }
    // Silence on one side only is no gap; a range past the end stops at the data; an empty range counts none.
    Recording r = sine(0.5, 400);
    for (int i = 200; i < 210; ++i)
        r[2 * i] = 0.0f;
    EXPECT_EQ(countGaps(r, 0, 399), 0);
    // 20 samples are 10 stereo frames. The silent run is still open where the data ends, and it
    // counts.
    EXPECT_EQ(countGaps(Recording(20, 0.0f), 0, 1000), 1);
    EXPECT_EQ(countGaps(Recording(20, 0.0f), 5, 4), 0);
}

TEST(AudioSignals, NearIsRelativeToTheSizeOfTheWant) {
    struct Case {
        double value, want, tolerance;
        bool near;
    };
    // The margin is the tolerance times the size of the want: 1000 * 0.01 lets 1010 pass and 1011
    // fail. It uses the absolute value, or a want of -1 would get a negative margin and reject
    // even itself. For a want of 0 the margin gives no room to 0.0005.
    for (const Case c : {Case{0.0, 0.0, 0.03, true}, Case{0.0005, 0.0, 0.03, false}, Case{1010, 1000, 0.01, true},
                         Case{1011, 1000, 0.01, false}, Case{-1.0, -1.0, 0.01, true}, Case{-1.005, -1.0, 0.01, true},
                         Case{-1.02, -1.0, 0.01, false}})
        EXPECT_EQ(isNear(c.value, c.want, c.tolerance), c.near) << c.value << " near " << c.want;
    EXPECT_EQ(format4(0.35355339059327373), "0.3536");
    EXPECT_EQ(format4(-1), "-1.0000");
}

TEST(AudioSignals, ARawFileReadsAsLittleEndianSamplesCutToWholeOnes) {
    testkit::TempDir dir;
    // The length is given because the first byte is a NUL, which would otherwise end the string at
    // once. 0x8000 reads as -32768 / 32768 = -1, 0x4000 as 0.5, and the odd seventh byte is
    // dropped.
    testkit::writeFile(dir / "a.raw", std::string("\x00\x80\xff\x7f\x00\x40\x01", 7));
    EXPECT_EQ(readRecording((dir / "a.raw").string()), (Recording{-1.0f, 32767 / 32768.0f, 0.5f}));
    EXPECT_TRUE(readRecording((dir / "missing.raw").string()).empty());
}

} // namespace

} // namespace kx1
