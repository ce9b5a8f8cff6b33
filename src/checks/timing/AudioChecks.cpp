// The audio checks: each test plays a sound through the mixer while SDL's disk driver records the mixed
// output, and measures what was recorded.

#include "checks/Checks.h"
#include "checks/timing/AudioSignals.h"
#include "foundation/ResourceManager.h"
#include "render/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace kx1 {

namespace {

using namespace audiocheck;

constexpr double W = 0.35355339059327373; // the RMS level of a sine of amplitude 0.5

// Gathers the report text and the number of failed checks. Lines written straight to `out`, such
// as SKIP and the uiclick details, leave the count alone.
struct Report {
    std::ostringstream out;
    int failures = 0;
    void check(const std::string& text, bool ok, const std::string& detail) {
        out << (ok ? "PASS " : "FAIL ") << text << " (" << detail << ")\n";
        if (!ok)
            ++failures;
    }
};

// The results of one recording. For a silent one the range, both tone results and the duration
// stay 0, which is why the tests look at `heard.heard` before they judge levels.
struct Measured {
    Recording rec;
    HeardRange heard;
    ToneStats left, right;
    double duration = 0;
};

// Records one play action: the sound is loaded inside the recorder, once the mixer is open on the disk driver.
Measured measure(const std::string& path, const std::vector<uint8_t>& wav,
                 const std::function<void(Audio::Sound*)>& action) {
    Measured m;
    // Closing the mixer at the end of the recording frees the sound.
    m.rec = recordPlayback(path, [&] { action(Audio::loadSound(wav.data(), wav.size())); });
    m.heard = heardRange(m.rec);
    // Only the middle is analysed, because the zeros around the sound would pull the level down.
    // With first 1000 and last 18600 a quarter is 4400, so frames 5400 to 14200 are used, while
    // the duration below still takes the whole range: 17600 / 44100 = 0.399 s.
    const auto [begin, end] = middleHalf(m.heard);
    m.left = analyseTone(m.rec, 0, begin, end);
    m.right = analyseTone(m.rec, 1, begin, end);
    m.duration = static_cast<double>(m.heard.last - m.heard.first) / 44100.0;
    return m;
}

// The SYS and MSB/LSB names of SDL share values, so AUDIO_S16SYS needs no case of its own and
// would be a duplicate label here.
std::string formatName(SDL_AudioFormat f) {
    switch (f) {
    case AUDIO_U8:
        return "AUDIO_U8";
    case AUDIO_S8:
        return "AUDIO_S8";
    case AUDIO_S16LSB:
        return "AUDIO_S16LSB";
    case AUDIO_S16MSB:
        return "AUDIO_S16MSB";
    case AUDIO_U16LSB:
        return "AUDIO_U16LSB";
    case AUDIO_U16MSB:
        return "AUDIO_U16MSB";
    case AUDIO_S32LSB:
        return "AUDIO_S32LSB";
    case AUDIO_S32MSB:
        return "AUDIO_S32MSB";
    case AUDIO_F32LSB:
        return "AUDIO_F32LSB";
    case AUDIO_F32MSB:
        return "AUDIO_F32MSB";
    default:
        return "unknown";
    }
}

// SDL's own decoding of the WAV, converted to float stereo at 44100 Hz; empty when SDL cannot load or convert.
Recording sdlReference(const char* bytes, int size, SDL_AudioSpec* spec) {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, size);
    // The 1 makes SDL close `rw` whether or not the loading succeeds, so neither path has to. A
    // success also fills `spec`, which the conversion below depends on.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, spec, &buffer, &length))
        return {};
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
    SDL_AudioStream* stream = SDL_NewAudioStream(spec->format, spec->channels, spec->freq, AUDIO_F32SYS, 2, 44100);
    if (!stream)
        return {};
    Recording out;
    // SDL's resampler holds back the end of what it was given even when flushed: a tenth of a second of
    // silence after the sound lets all of the sound through.
    const size_t frameBytes = SDL_AUDIO_BITSIZE(spec->format) / 8 * spec->channels;
    // Filled with the format's own silence value, as zero bytes are not silence in unsigned
    // formats. The size is a whole number of frames: 16-bit mono at 22050 Hz gives 2 * 2205 = 4410
    // bytes.
    const std::vector<Uint8> silence(frameBytes * static_cast<size_t>(spec->freq / 10), spec->silence);
    // If one of the steps fails, the rest are skipped and `out` stays empty, but control still
    // reaches the freeing of the stream.
    if (SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // This is a count of bytes, not samples. The vector is first sized to give SDL room to
        // write, then cut to what was really delivered; a negative result means failure and leaves
        // it empty.
        const int available = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<size_t>(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, out.data(), available);
        out.resize(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// Slides the recording along SDL's decoding to find the best match, then judges shape and loudness
// separately. The shift is needed because the playback starts at an unknown frame of the
// recording.
void gameSoundTest(Report& r, ResourceManager* resources, const std::string& outDir) {
    int size = 0;
    std::unique_ptr<char, void (*)(void*)> bytes(resources->getFile("sounds/uiclick.wav", &size), std::free);
    // A missing sound is reported as skipped and adds no failure.
    if (!bytes || size <= 0) {
        r.out << "SKIP the game's uiclick (not found)\n";
        return;
    }
    SDL_AudioSpec spec{};
    const Recording ref = sdlReference(bytes.get(), size, &spec);
    const HeardRange refHeard = heardRange(ref);
    const std::vector<uint8_t> wav(bytes.get(), bytes.get() + size);
    const Measured m = measure(outDir + "/audio-game.raw", wav, [](Audio::Sound* s) { Audio::play(s, 0); });
    // Beyond reporting silence, this return guards the arithmetic below: once both are heard, each
    // `first` lies inside its recording and the subtractions of unsigned sizes cannot wrap.
    if (!m.heard.heard || !refHeard.heard) {
        r.check("the game's uiclick is heard", false, m.heard.heard ? "SDL couldn't decode it" : "silent");
        return;
    }
    const size_t recFrames = m.rec.size() / 2, refFrames = ref.size() / 2;
    double best = 0, bestEref = 0, bestErec = 0;
    size_t bestN = 1;
    // The two onsets may be found some frames apart, as each went through its own conversion, so
    // 64 frames either side are tried. An onset at frame 40 starts the search at 0 instead of
    // wrapping below it.
    const size_t from = m.heard.first <= 64 ? 0 : m.heard.first - 64;
    for (size_t j = from; j <= m.heard.first + 64 && j < recFrames; ++j) {
        // Compares just the overlap, so that neither index runs past its end when the recording or
        // the reference is shorter.
        const size_t n = std::min(refFrames - refHeard.first, recFrames - j);
        double s = 0, eRef = 0, eRec = 0;
        for (size_t k = 0; k < n; ++k)
            for (size_t c = 0; c < 2; ++c) {
                const double a = ref[2 * (refHeard.first + k) + c], b = m.rec[2 * (j + k) + c];
                s += a * b;
                eRef += a * a;
                eRec += b * b;
            }
        // Normalised correlation: 1 means the same shape at whatever volume, so a recording at
        // half the loudness would still score 1. That is why the levels are compared as well.
        // Silence in either part gives 0 rather than a division by zero.
        const double corr = eRef > 0 && eRec > 0 ? s / std::sqrt(eRef * eRec) : 0;
        // If no shift correlates above 0, `bestN` keeps its starting 1 and the divisions below
        // stay valid, while the final check fails on `best`.
        if (corr > best) {
            best = corr;
            bestN = n;
            bestEref = eRef;
            bestErec = eRec;
        }
    }
    r.out << "  (uiclick: " << formatName(spec.format) << ", " << int(spec.channels) << " channel(s), " << spec.freq
          << " Hz; heard " << m.heard.last - m.heard.first << " frames, SDL's " << refHeard.last - refHeard.first
          << ")\n";
    const int gaps = countGaps(m.rec, m.heard.first, m.heard.last);
    r.check("no silent gaps inside the game's uiclick", gaps == 0, std::to_string(gaps) + " gaps");
    // Both energies come from the same shift and are divided by the same frame count, so a factor
    // common to the two cancels out in the comparison.
    const double recLevel = std::sqrt(bestErec / static_cast<double>(bestN));
    const double refLevel = std::sqrt(bestEref / static_cast<double>(bestN));
    r.check("the game's uiclick sounds as SDL decodes it", best > 0.99 && isNear(recLevel, refLevel, 0.03),
            "correlation " + format4(best) + ", level " + format4(recLevel) + " want " + format4(refLevel));
}

} // namespace

// Runs the tests one after another, each with its own opening and closing of the mixer. `outDir`
// receives the raw recordings and the report; without `resources` the game's own sound is left
// out.
std::string runAudioChecks(ResourceManager* resources, const std::string& outDir) {
    Report r;
    // 1: a mono tone at half the mixer's rate.
    {
        // 0.4 s at 22050 Hz is 8820 frames, which should fill 17640 frames of the recording. Mono
        // has to reach both sides at full level.
        const Measured m = measure(outDir + "/audio-mono.raw", tone(22050, 1, 0.4, 0.5, -1),
                                   [](Audio::Sound* s) { Audio::play(s, 0); });
        r.check("a tone is heard", m.heard.heard, std::to_string(m.rec.size() / 2) + " frames written");
        // Silence counts as one failure instead of failing the five checks below too.
        if (m.heard.heard) {
            // Samples played without rate conversion would come out at 2000 Hz and last 0.2 s, so
            // this check and the one on length catch that from two sides.
            r.check("its pitch is kept (22050 Hz played at 44100)", isNear(m.left.frequency, 1000, 0.01),
                    format4(m.left.frequency) + " Hz");
            r.check("volume 128 is the sound as it is", isNear(m.left.level, W, 0.02) && isNear(m.right.level, W, 0.02),
                    "left " + format4(m.left.level) + ", right " + format4(m.right.level) + ", want " + format4(W));
            r.check("no distortion", m.left.distortion < 0.01 && m.right.distortion < 0.01,
                    "left " + format4(m.left.distortion) + ", right " + format4(m.right.distortion));
            r.check("it lasts as long as it is", isNear(m.duration, 0.4, 0.03), format4(m.duration) + " s");
            const int gaps = countGaps(m.rec, m.heard.first, m.heard.last);
            r.check("no silent gaps inside it", gaps == 0, std::to_string(gaps) + " gaps");
        }
    }
    // 2: track volume.
    {
        // The volume is set after the start because `play` returns the track it applies to.
        // Anything mixed before the call falls at the beginning, outside the middle half that is
        // measured.
        const Measured m = measure(outDir + "/audio-volume.raw", tone(22050, 1, 0.3, 0.5, -1), [](Audio::Sound* s) {
            const int track = Audio::play(s, 0);
            Audio::setVolume(track, 64);
        });
        if (m.heard.heard)
            r.check("volume 64 is half as loud", isNear(m.left.level, W / 2, 0.03),
                    format4(m.left.level) + ", want " + format4(W / 2));
        else
            r.check("volume 64 is heard", false, "silent");
    }
    // 3: panning, hard left and then mostly right.
    for (const auto& pan : {std::pair{255, 0}, std::pair{64, 255}}) {
        // Plain variables: clang cannot capture a structured binding in a lambda.
        const int l = pan.first, rt = pan.second;
        // Both pairs write to the same file; the first recording has been read back before the
        // second replaces it.
        const Measured m = measure(outDir + "/audio-pan.raw", tone(22050, 1, 0.3, 0.5, -1), [&](Audio::Sound* s) {
            const int track = Audio::play(s, 0);
            Audio::setPan(track, l, rt);
        });
        if (!m.heard.heard) {
            r.check("panning is heard", false, "silent");
            continue;
        }
        // A pan value of 255 leaves a side as it is. For 64/255 the left should measure 64 *
        // 0.3536 / 255 = 0.0887 and the right 0.3536.
        const double wantL = l * W / 255, wantR = rt * W / 255;
        // A relative tolerance shrinks to nothing at a want of 0, so a silent side is held to a
        // small absolute limit instead.
        const auto side = [](double got, double want) { return want == 0 ? got < 0.001 : isNear(got, want, 0.03); };
        r.check("panning " + std::to_string(l) + "/" + std::to_string(rt) + " scales each side",
                side(m.left.level, wantL) && side(m.right.level, wantR),
                "left " + format4(m.left.level) + " want " + format4(wantL) + ", right " + format4(m.right.level) +
                    " want " + format4(wantR));
    }
    // 4: a stereo sound keeps its sides.
    {
        // The tone is on the left only, at the mixer's own rate, so a swap or a mix of the sides
        // shows up as level on the right.
        const Measured m = measure(outDir + "/audio-stereo.raw", tone(44100, 2, 0.3, 0.5, 1),
                                   [](Audio::Sound* s) { Audio::play(s, 0); });
        if (m.heard.heard)
            r.check("a stereo sound's sides stay apart and in place",
                    isNear(m.left.level, W, 0.02) && m.right.level < 0.001,
                    "left " + format4(m.left.level) + ", right " + format4(m.right.level));
        else
            r.check("a stereo sound is heard", false, "silent");
    }
    // 5: the music's volume.
    {
        const Measured m = measure(outDir + "/audio-music.raw", tone(22050, 1, 0.3, 0.5, -1), [](Audio::Sound* s) {
            Audio::setMusicVolume(32);
            Audio::playMusic(s, 0);
        });
        // Set back to full once the recording is over, so that 32 does not carry over to music
        // played later.
        Audio::setMusicVolume(128);
        if (m.heard.heard)
            r.check("the music's volume 32 is a quarter", std::fabs(m.left.level - W / 4) <= 0.03 * W / 4,
                    format4(m.left.level) + ", want " + format4(W / 4));
        else
            r.check("the music is heard", false, "silent");
    }
    // 6: two sounds at once.
    {
        // At amplitude 0.25 the two copies reach 0.5, and so the level W, only if they run in
        // step. A period is 44.1 frames, so a start 22 frames late would nearly cancel them.
        const Measured m = measure(outDir + "/audio-two.raw", tone(22050, 1, 0.3, 0.25, -1), [&](Audio::Sound* s) {
            const int a = Audio::play(s, 0), b = Audio::play(s, 0);
            r.check("two sounds get two channels", a >= 0 && b >= 0 && a != b,
                    "channels " + std::to_string(a) + " and " + std::to_string(b));
        });
        if (m.heard.heard)
            r.check("two sounds at once add up", std::fabs(m.left.level - W) <= 0.03 * W,
                    format4(m.left.level) + ", want " + format4(W));
        else
            r.check("two sounds are heard", false, "silent");
    }
    // 7: a sound looped twice plays three times end to end.
    {
        // 4410 frames are 0.2 s, exactly 200 periods, so the end of one pass runs into the start
        // of the next without a jump. Three passes make 0.6 s.
        const std::vector<uint8_t> wav =
            makeWav(22050, 1, 4410, [](int f, int) { return std::sin(f * 6.283185307179586 * 1000.0 / 22050) * 0.5; });
        const Measured m = measure(outDir + "/audio-loops.raw", wav, [](Audio::Sound* s) { Audio::play(s, 2); });
        const double duration = m.heard.heard ? m.duration : 0.0;
        r.check("loops 2 plays it three times", std::fabs(duration - 0.6) <= 0.018, format4(duration) + " s");
        // The -1 marks a silent recording; in it no gaps would be found, which must not pass.
        const int gaps = m.heard.heard ? countGaps(m.rec, m.heard.first, m.heard.last) : -1;
        r.check("no silent gaps where it loops", m.heard.heard && gaps == 0, std::to_string(gaps) + " gaps");
    }
    // 8: one of the game's own sounds against SDL's decoding of it.
    if (resources)
        gameSoundTest(r, resources, outDir);

    r.out << "Failures: " << r.failures << "\n";
    std::string text = r.out.str();
    const std::string path = outDir + "/audio-checks.txt";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the stream is tested, because buffered text may only be written now. The test
    // then covers a failed opening, writing or closing.
    file.close();
    if (!file) {
        // A report that did not reach its file is no success.
        text += "FAIL the report is written (" + path + ")\n";
    }
    SDL_Log("[AudioChecks]\n%s", text.c_str());
    return text;
}

} // namespace kx1
