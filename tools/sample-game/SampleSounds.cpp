// A few short sounds of our own: tones made of integer triangle waves with a linear fade, written as
// 16-bit mono PCM WAV files at 22050 Hz, so that every run gives the same bytes.

#include "SampleGameParts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

constexpr int rate = 22050;

struct Note {
    int hertz; // 0 = silence
    int milliseconds;
};

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string toneWav(const std::vector<Note>& notes, int amplitude) {
    std::string data;
    for (const Note& note : notes) {
        int frames = rate * note.milliseconds / 1000;
        for (int i = 0; i < frames; ++i) {
            int sample = 0;
            if (note.hertz > 0) {
                // Phase in 1/65536 of a period; the triangle runs from -amplitude to +amplitude.
                int64_t phase = (static_cast<int64_t>(i) * note.hertz * 65536 / rate) & 0xFFFF;
                int64_t tri = phase < 32768 ? phase * 2 - 32768 : (65535 - phase) * 2 - 32768;
                int64_t fade = frames - i;
                sample = static_cast<int>(tri * amplitude / 32768 * fade / frames);
            }
            putLe(data, static_cast<uint16_t>(static_cast<int16_t>(sample)), 2);
        }
    }
    std::string wav = "RIFF";
    putLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);
    putLe(wav, 1, 2); // PCM
    putLe(wav, 1, 2); // mono
    putLe(wav, rate, 4);
    putLe(wav, rate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

} // namespace

void addSounds(SampleGameBuilder& b) {
    b.addToArchive("sounds.kxd", "sounds/uiclick.wav", toneWav({{1760, 40}}, 12000));
    b.addToArchive("sounds.kxd", "sounds/mainmenu.wav",
                   toneWav({{440, 250}, {554, 250}, {659, 250}, {880, 500}, {0, 250}}, 8000));
    b.addToArchive("sounds.kxd", "sounds/biplane.wav", toneWav({{110, 400}, {123, 400}}, 10000));
    // An animal smiles (a rising pair of notes) or frowns (a falling pair) at a change to its exhibit.
    b.addToArchive("sounds.kxd", "sounds/smile.wav", toneWav({{660, 90}, {880, 120}}, 9000));
    b.addToArchive("sounds.kxd", "sounds/frown.wav", toneWav({{330, 90}, {247, 140}}, 9000));
}

} // namespace sample

} // namespace kx1
