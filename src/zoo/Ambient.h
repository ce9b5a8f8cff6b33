#pragma once
// The flyers crossing the sky above the zoo: birds, aeroplanes and the few special flyers of holidays. Each
// kind is a flyer type read from "ambient.cfg"; a flyer enters at an edge of the map, crosses it in a straight
// line at a fixed height, is drawn with its animation and a shadow on the ground, may play a flight sound
// that follows it, and is removed when it leaves the map. The flyer clock sends each type at its interval;
// two dates send one special flyer each and switch a few catalogue items on or off.
//
// One per World, which owns it by value: it reads the types and clears the flyers when a game loads, calls
// `update` every simulation step, `drawShadows` and `draw` every frame and `holidays` for each admitted
// guest, and binds the hooks. Main thread only.

#include "assets/Animation.h"
#include "foundation/ResourceManager.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kx1 {

class HookList;

class Ambient {
public:
    struct SoundVariant {
        std::string name; // lower case
        int32_t prob = 100;
    };
    struct FlyerType {
        std::string name;      // the key in "ambient.cfg"
        float speed = 50;      // 1/64 tile per second along each axis
        int32_t id = 0;        // the type id scenarios, celebrations and cheats use
        int32_t frequency = 0; // seconds of the flyer clock between launches; 0 never by the clock
        double lastLaunch = 0;
        bool forceShadowBlack = true;
        Animation* animation = nullptr; // owned by the resources; never null in a kept type
        Animation* shadow = nullptr;
        int32_t chance = 0; // one in `chance` per second that an occasional sound plays; 0 none
        bool soundLoop = false;
        std::vector<SoundVariant> sounds;
    };
    struct Flyer {
        int32_t type = 0;
        float x = 0, y = 0;   // tiles
        float vx = 0, vy = 0; // tiles per second
        float age = 0;
        float timeLeft = 0; // the age at which it leaves the map
        float soundClock = 0;
        int32_t loopTrack = -1;
        std::string soundName; // the launch sound, empty for flyers sent by the clock
        int32_t attenuation = 0;
        int32_t launchTrack = -1;
    };
    struct FlyerRecord {
        std::string typeName;
        float x = 0, y = 0, vx = 0, vy = 0, age = 0, timeLeft = 0;
        std::string soundName;
        int32_t attenuation = 0;
        int32_t typeId = 0;
        int32_t direction = 0;  // 0 to 7, nearest to the velocity
        float speed = 0;        // the type's speed
        int32_t xi = 0, yi = 0; // 1/64 tile, rounded toward where the flyer came from
        int32_t offset = 0;     // 0 to 999
    };
    struct CountRecord {
        std::string typeName;
        double lastLaunch = 0;
    };
    // The positional calls of the sound manager; bound to the process's sound manager when made.
    struct Sounds {
        std::function<int(const std::string& name, float dx, float dy, int attenuation)> playLoopAt;
        std::function<int(const std::string& name, float dx, float dy, int attenuation)> playAt;
        std::function<bool(int track, float dx, float dy, int attenuation)> updateAt;
        std::function<void(int track)> stop;
    };
    // Whether a world point can be heard, and its offset from the listening point.
    using Listener = std::function<bool(float x, float y, float& dx, float& dy)>;
    using UnlockHook = std::function<void(int32_t item, bool on)>;
    // The view's conversion of a world point at a height to the screen.
    using Projection = std::function<SDL_FPoint(float x, float y, float height)>;

    // Direction steps, index 0 (0, -1) clockwise to 7 (-1, -1); diagonals are not normalised.
    static constexpr int stepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int stepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

    Ambient();

    void loadTypes(ResourceManager* resources);
    void clear();
    void resetCounts();
    bool allowed(int typeIndex) const;
    // Sends a flyer of the type (negative: any the clock may send) from a random edge; its index or -1.
    int spawn(const WorldMap& map, int typeIndex);
    // Sends a flyer of the type with that id, its launch sound looping after it (none when `sound` is empty).
    bool launch(const WorldMap& map, int typeId, const std::string& sound, int attenuation);
    bool addFlyer(const WorldMap& map, const std::string& typeName, float x, float y, int direction, float speed,
                  int offset);
    void update(float seconds, const WorldMap& map);
    // Adds a flyer of the type index at (x, y) moving by (vx, vy) that leaves after `timeLeft`; nothing for a
    // type index that is not a kept type.
    void spawnFlyer(int type, float x, float y, float vx, float vy, float timeLeft);
    // The date rules, called once per admitted guest.
    void holidays(const WorldMap& map);
    void draw(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map);
    void drawShadows(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map);
    static float groundHeight(const WorldMap& map, float x, float y);
    static CompassDirection screenDirection(const Projection& projection, const Flyer& flyer);
    std::vector<FlyerRecord> flyerRecords() const;
    void restore(const std::vector<FlyerRecord>& records);
    std::vector<CountRecord> saveCounts() const;
    void restoreCounts(const std::vector<CountRecord>& records);

    bool christmasDone = false;
    bool septemberDone = false;
    UnlockHook unlockHook;
    bool trioSeen = false;
    bool sleighItemsOn = false;
    bool christmasItemOn = false;
    bool halloweenItemOn = false;
    bool trioItemOn = false;
    Listener listener;
    std::vector<FlyerType> types;
    std::vector<Flyer> flyers;
    double clock = 0;
    int32_t launched = 0;
    std::vector<int32_t> allowedTypes;
    int32_t day = 1;
    int32_t month = 0;
    std::mt19937 rng{12345};
    // Whether the rename cheats' Halloween date check has fired in this run; unbound: it has not.
    std::function<bool()> halloweenCheatFired;
    Sounds sounds;
    // Every hook of the flyers and of their sounds by name, with whether it is set.
    void listHooks(HookList& out) const;

private:
    // A draw from 0 to n - 1.
    uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    void stopSounds(Flyer& flyer);
    void startLaunchSound(Flyer& flyer);
    void drawLayer(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map, bool shadows);
};

} // namespace kx1
