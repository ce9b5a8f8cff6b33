// The crowd's sounds: a looping crowd noise whose size follows the number of guests in the zoo, and now and
// then one crowd voice at a position a caller supplies.

#include "guests/Guests.h"
#include "render/SoundManager.h"

#include <algorithm>

namespace kx1 {

// Guests taken away stand at x -1000 and are not counted.
void Guests::updateSounds(float dt) {
    if (!soundsOn)
        return;
    int n = 0;
    for (const Guest& g : guests)
        n += g.x > -999;
    // Rising and falling limits differ so that the loop does not flip back and forth around one
    // number. Level 1 becomes 2 above 85 guests but falls back only below 75. Levels climb one
    // step per call, while fewer than 15 guests lead straight to 0.
    const int L = crowdLevel;
    int level = L;
    if (n < 15)
        level = 0;
    else if (n > 20 && (L == -1 || L == 0))
        level = 1;
    else if (n > 85 && (L == -1 || L == 1))
        level = 2;
    else if (n > 160)
        level = L == -1 || L == 2 ? 3 : L;
    else if (n < 75)
        level = L == -1 || L == 2 ? 1 : L == 3 ? 2 : L;
    else if (n < 150)
        level = L == -1 || L == 3 ? 2 : L;
    if (level != L) {
        static const char* const kLoops[4] = {"sounds/quiet", "sounds/crowds", "sounds/crowdm", "sounds/crowdl"};
        // The old loop is stopped before its track is overwritten.
        SoundManager::instance().stop(crowdTrack);
        crowdTrack = SoundManager::instance().playLoop(kLoops[level], 1500);
        crowdLevel = level;
    }
    crowdVoice(dt, n < 10 ? 0u : 100u, [this](float& x, float& y) {
        // The difference of two draws favours the middle: x runs from -399 to 399, y from -299 to
        // 299.
        const int a = uniformInt(random, 0, 399), b = uniformInt(random, 0, 399);
        x = float(a - b);
        const int c = uniformInt(random, 0, 299), d = uniformInt(random, 0, 299);
        y = float(c - d);
        return true;
    });
}

void Guests::crowdVoice(float dt, unsigned chance, const std::function<bool(float& x, float& y)>& where) {
    if (!soundsOn)
        return;
    // One draw per whole second: a clock at 2.5 gives two draws and keeps 0.5. A chance of 0 still
    // uses up the seconds, so no backlog builds.
    voiceClock += dt;
    while (voiceClock >= 1) {
        voiceClock -= 1;
        if (chance == 0 || uniformInt(random, 0, int(std::min(chance, 1u << 30)) - 1) != 0)
            continue;
        static const struct {
            const char* name;
            int weight;
        } kVoices[] = {{"guests/vofem1", 20},
                       {"guests/vofem4", 10},
                       {"guests/vomale1", 20},
                       {"guests/cam1", 30},
                       {"guests/vomale4", 20}};
        // The weights add up to 100. A draw of 35 falls to 15, then 5, then -15, which picks the
        // third voice.
        int v = uniformInt(random, 0, 99);
        const char* voice = kVoices[4].name;
        for (const auto& entry : kVoices) {
            v -= entry.weight;
            if (v < 0) {
                voice = entry.name;
                break;
            }
        }
        float x = 0, y = 0;
        if (where && where(x, y))
            SoundManager::instance().playAt(voice, x, y, 0);
    }
}

} // namespace kx1
