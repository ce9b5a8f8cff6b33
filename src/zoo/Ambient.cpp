/*
 * Keeps flying things crossing the sky over the map: it reads their types from configuration,
 * launches them from the map's edges on a timer or on certain dates, and moves, sounds, draws and
 * saves them. loadTypes has to come first, because each flyer stores only an index into types, and
 * launches and restores look types up there. update then moves every flyer, keeps its sounds in
 * step with the listener, removes those whose time is up and launches new ones by clock. Sounds
 * and hearing go through replaceable callbacks, so an unset listener means silence. Saved flyers
 * and launch times refer to types by name, not by index.
 */
#include "zoo/Ambient.h"

#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "render/SoundManager.h"
#include "zoo/Economy.h"

#include <SDL_log.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The default is text too, so a missing key takes the same trim and parse path as a value that was
// read.
int integer(const IniReader& ini, const char* section, const char* key, const char* def) {
    return economyInt(trimBlanks(ini.get(section, key, def)).c_str());
}

// An animation by name: lower case, cut at ".ani", and only when its description exists.
Animation* animationNamed(ResourceManager* resources, std::string name) {
    // Configured names may or may not carry the extension. Cutting it here lets the check below
    // append ".ani" exactly once: "Bird.ANI" becomes "bird", then "bird.ani".
    name = asciiLower(trimBlanks(name));
    if (size_t at = name.find(".ani"); at != std::string::npos)
        name.erase(at);
    if (name.empty() || !resources->exists(name + ".ani"))
        return nullptr;
    return resources->ownAnimation(name);
}

// Seconds until a point moving at (vx, vy) leaves a map of that size; negative when it never would in
// reasonable time.
float timeToLeave(const WorldMap& map, float x, float y, float vx, float vy) {
    // Time for one coordinate to pass its edge. Upward it ends at size, downward at -1, so a flyer
    // starting on the last tile still crosses all of tile 0. On a map 100 wide, x = 0 at 0.5 tiles
    // a second and x = 99 at -0.5 both take 200 seconds. An axis without motion gives a huge time,
    // so the other one decides.
    auto axis = [](double size, double p, double v) {
        if (v > 0)
            return (size - p) / v;
        if (v < 0)
            return (p + 1) / -v;
        return 1.0e9;
    };
    double t = std::min(axis(map.width, x, vx), axis(map.height, y, vy));
    // Written as !(t > 0) so that NaN is rejected along with zero and negative times. With no
    // motion on either axis t is 1.0e9, which the upper limit catches.
    if (!(t > 0) || t > 1.0e8)
        return -1;
    return static_cast<float>(t);
}

// The height of a tile record, whichever form the map keeps it in.
template <class Tile> float tileHeight(const Tile& tile) {
    // Chosen at compile time: a tile type with a single height uses it, otherwise the first entry
    // of heights stands for the whole tile.
    if constexpr (requires { tile.height; })
        return static_cast<float>(tile.height);
    else
        return static_cast<float>(tile.heights[0]);
}

// Counts frames since launch without wrapping to the animation's length. A frame time of 0 falls
// back to 100 ms, so age 1.25 gives frame 12. The fmod keeps the value within int range for very
// large ages.
int frameOf(float age, const Animation* animation) {
    const double frameTime = animation->frameTime ? animation->frameTime : 100;
    const double frame = std::floor(std::max(0.0f, age) * 1000.0 / frameTime);
    return static_cast<int>(std::fmod(frame, 1.0e9));
}

} // namespace

// Routes the sound callbacks to the shared SoundManager by default. The instance is fetched at
// each call, not here, and the callbacks can be replaced or emptied; the callers below check them
// before use.
Ambient::Ambient() {
    sounds.playLoopAt = [](const std::string& name, float dx, float dy, int attenuation) {
        return SoundManager::instance().playLoopAt(name, dx, dy, attenuation);
    };
    sounds.playAt = [](const std::string& name, float dx, float dy, int attenuation) {
        return SoundManager::instance().playAt(name, dx, dy, attenuation);
    };
    sounds.updateAt = [](int track, float dx, float dy, int attenuation) {
        return SoundManager::instance().updateAt(track, dx, dy, attenuation);
    };
    sounds.stop = [](int track) { SoundManager::instance().stop(track); };
}

// Does nothing once types are loaded, which keeps the indices held by flyers valid. If a load
// finds no usable type, the next call tries again.
void Ambient::loadTypes(ResourceManager* resources) {
    if (!types.empty() || !resources)
        return;
    std::unique_ptr<IniReader> list(resources->getIniReader("ambient.cfg"));
    if (list) {
        for (const auto& [key, file] : list->getSection("ambient")) {
            std::unique_ptr<IniReader> ini(resources->getIniReader(trimBlanks(file)));
            if (!ini)
                continue;
            const char* ints = "characteristics/integers";
            FlyerType type;
            type.name = key;
            type.speed = static_cast<float>(integer(*ini, ints, "cspeed", "50"));
            type.frequency = integer(*ini, ints, "cfrequency", "0");
            type.id = integer(*ini, ints, "cnameid", "0");
            type.forceShadowBlack = integer(*ini, ints, "cforceshadowblack", "1") != 0;
            type.soundLoop = integer(*ini, ints, "csoundloop", "0") == 1;
            type.animation = animationNamed(resources, ini->get("animations", "idle", ""));

            // The sound name is looked up in the strings section first, then among the integers.
            // It names another configuration file, not a sample; that file holds the chance and
            // the list of variants.
            std::string soundFile = trimBlanks(ini->get("characteristics/strings", "csoundname", ""));
            if (soundFile.empty())
                soundFile = trimBlanks(ini->get(ints, "csoundname", ""));
            if (!soundFile.empty()) {
                std::unique_ptr<IniReader> sound(resources->getIniReader(asciiLower(soundFile)));
                if (sound) {
                    const std::string group = trimBlanks(sound->get("ambientlevels", "group", "happy"));
                    type.chance = integer(*sound, group.c_str(), "chance", "0");
                    std::vector<std::string> names = sound->getList(group, "sound");
                    std::vector<std::string> weights = sound->getList(group, "prob");
                    for (size_t i = 0; i < names.size(); ++i) {
                        SoundVariant variant;
                        variant.name = asciiLower(trimBlanks(names[i]));
                        // Names and weights are parallel lists. A name beyond the end of the
                        // weights gets 100, so two names with the single weight 30 end up as 30
                        // and 100.
                        variant.prob = i < weights.size() ? economyInt(trimBlanks(weights[i]).c_str()) : 100;
                        type.sounds.push_back(variant);
                    }
                }
            }
            if (integer(*ini, ints, "chasshadowimages", "0") != 0)
                type.shadow = animationNamed(resources, ini->get("animations", "shadowidle", ""));
            // A type without a usable idle animation is dropped, so it can be neither launched nor
            // restored.
            if (type.animation)
                types.push_back(std::move(type));
        }
    }
    SDL_Log("[Ambient] %zu flyers", types.size());
}

// A negative track means nothing is playing. Both are reset after stopping, so a second call does
// nothing.
void Ambient::stopSounds(Flyer& flyer) {
    if (flyer.launchTrack >= 0 && sounds.stop)
        sounds.stop(flyer.launchTrack);
    if (flyer.loopTrack >= 0 && sounds.stop)
        sounds.stop(flyer.loopTrack);
    flyer.launchTrack = -1;
    flyer.loopTrack = -1;
}

// Stops sounds before the flyers are dropped, since only they hold the track numbers. Loaded types
// stay. The launch times must be zeroed along with clock: a lastLaunch of 500 against a clock of 0
// would hold that type back for over 500 seconds.
void Ambient::clear() {
    for (Flyer& flyer : flyers)
        stopSounds(flyer);
    flyers.clear();
    clock = 0;
    launched = 0;
    resetCounts();
    christmasDone = false;
    septemberDone = false;
}

void Ambient::resetCounts() {
    for (FlyerType& type : types)
        type.lastLaunch = 0;
}

// An empty allowedTypes permits every valid index. Once the list has entries, id 5050 is refused
// even if it is listed. Only random and timed launches ask this; launch, addFlyer and the holiday
// flights do not.
bool Ambient::allowed(int typeIndex) const {
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= types.size())
        return false;
    if (allowedTypes.empty())
        return true;
    const int32_t id = types[size_t(typeIndex)].id;
    if (id == 5050)
        return false;
    return std::find(allowedTypes.begin(), allowedTypes.end(), id) != allowedTypes.end();
}

// Puts a flyer on a random map edge, heading inward, and returns its index in flyers, or -1 if
// none was added. A negative typeIndex picks at random among allowed types with a positive
// frequency. The index holds only until update next removes flyers.
int Ambient::spawn(const WorldMap& map, int typeIndex) {
    if (typeIndex < 0) {
        std::vector<int> candidates;
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].frequency > 0 && allowed(static_cast<int>(i)))
                candidates.push_back(static_cast<int>(i));
        if (candidates.empty())
            return -1;
        typeIndex = candidates[pick(static_cast<uint32_t>(candidates.size()))];
    }
    if (static_cast<size_t>(typeIndex) >= types.size() || map.width <= 0 || map.height <= 0)
        return -1;
    const FlyerType& type = types[size_t(typeIndex)];
    const uint32_t edge = pick(4);
    uint32_t variant = pick(3);
    // With four-direction art only the middle column of the table below is used, which avoids the
    // diagonals.
    if (type.animation && type.animation->directionCount == 4)
        variant = 1;

    const uint32_t w = static_cast<uint32_t>(map.width), h = static_cast<uint32_t>(map.height);
    float x = 0, y = 0;
    switch (edge) {
    case 0:
        x = static_cast<float>(pick(w));
        y = static_cast<float>(h - 1);
        break;
    case 1:
        x = static_cast<float>(pick(w));
        y = 0;
        break;
    case 2:
        x = static_cast<float>(w - 1);
        y = static_cast<float>(pick(h));
        break;
    default:
        x = 0;
        y = static_cast<float>(pick(h));
        break;
    }
    // One row per edge, one column per variant. The middle entry heads straight across and the
    // outer two are diagonals; none points back over the starting edge. Edge 0, the largest y,
    // with variant 1 gives direction 0, toward smaller y.
    static constexpr int directions[4][3] = {{1, 0, 7}, {3, 4, 5}, {7, 6, 5}, {1, 2, 3}};
    const int direction = directions[edge][variant];
    Flyer flyer;
    flyer.type = typeIndex;
    flyer.x = x;
    flyer.y = y;
    // Speed is in 64ths of a tile per second for a step of 1, so speed 32 moves half a tile each
    // second.
    flyer.vx = static_cast<float>(stepX[direction] * type.speed / 64.0);
    flyer.vy = static_cast<float>(stepY[direction] * type.speed / 64.0);
    flyer.timeLeft = timeToLeave(map, x, y, flyer.vx, flyer.vy);
    if (flyer.timeLeft < 0)
        return -1;
    flyers.push_back(flyer);
    ++launched;
    return static_cast<int>(flyers.size()) - 1;
}

// Needs position, soundName and attenuation filled in beforehand. If the listener can't hear the
// spot, launchTrack stays -1, and update only follows or stops this sound, never starts it.
void Ambient::startLaunchSound(Flyer& flyer) {
    float dx = 0, dy = 0;
    if (flyer.soundName.empty() || !listener || !listener(flyer.x, flyer.y, dx, dy) || !sounds.playLoopAt)
        return;
    flyer.launchTrack = sounds.playLoopAt(flyer.soundName, dx, dy, flyer.attenuation);
}

// Launches the first type with this id, from a random edge. The result tells whether a flyer was
// added, not whether its sound started.
bool Ambient::launch(const WorldMap& map, int typeId, const std::string& sound, int attenuation) {
    auto type = std::find_if(types.begin(), types.end(), [&](const FlyerType& t) { return t.id == typeId; });
    if (type == types.end())
        return false;
    const int index = spawn(map, static_cast<int>(type - types.begin()));
    if (index < 0)
        return false;
    if (!sound.empty()) {
        Flyer& flyer = flyers[size_t(index)];
        flyer.soundName = sound;
        flyer.attenuation = attenuation;
        startLaunchSound(flyer);
    }
    return true;
}

// Places a flyer at an exact spot instead of an edge. A speed of zero or less means the type's own
// speed. Returns false for an unknown type, an empty map, non-finite input or a flight that would
// not leave the map in reasonable time.
bool Ambient::addFlyer(const WorldMap& map, const std::string& typeName, float x, float y, int direction, float speed,
                       int offset) {
    auto type = std::find_if(types.begin(), types.end(), [&](const FlyerType& t) { return t.name == typeName; });
    if (type == types.end() || map.width <= 0 || map.height <= 0)
        return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(speed))
        return false;
    if (speed <= 0)
        speed = type->speed;
    // Wraps any direction into 0 to 7, negatives included: -1 becomes 7 and 9 becomes 1.
    const int d = ((direction % 8) + 8) % 8;
    Flyer flyer;
    flyer.type = static_cast<int32_t>(type - types.begin());
    flyer.vx = static_cast<float>(stepX[d] * speed / 64.0);
    flyer.vy = static_cast<float>(stepY[d] * speed / 64.0);
    // The offset is in thousandths of a 64th of a tile, measured along the heading, the same unit
    // flyerRecords writes.
    const double along = std::clamp(offset, 0, 999) / 1000.0 / 64.0;
    flyer.x = static_cast<float>(x + stepX[d] * along);
    flyer.y = static_cast<float>(y + stepY[d] * along);
    flyer.timeLeft = timeToLeave(map, flyer.x, flyer.y, flyer.vx, flyer.vy);
    if (flyer.timeLeft < 0)
        return false;
    flyers.push_back(flyer);
    return true;
}

void Ambient::update(float seconds, const WorldMap& map) {
    for (Flyer& flyer : flyers) {
        flyer.x += flyer.vx * seconds;
        flyer.y += flyer.vy * seconds;
        flyer.age += seconds;
        float dx = 0, dy = 0;
        const bool heard = listener && listener(flyer.x, flyer.y, dx, dy);
        const FlyerType* type = static_cast<size_t>(flyer.type) < types.size() ? &types[size_t(flyer.type)] : nullptr;

        if (type && type->soundLoop && !type->sounds.empty()) {
            // A loop runs only while the flyer is heard. When updateAt reports failure the track
            // is forgotten, and the next update within earshot starts it again.
            if (flyer.loopTrack >= 0) {
                if (heard) {
                    if (!sounds.updateAt || !sounds.updateAt(flyer.loopTrack, dx, dy, 0))
                        flyer.loopTrack = -1;
                } else {
                    if (sounds.stop)
                        sounds.stop(flyer.loopTrack);
                    flyer.loopTrack = -1;
                }
            } else if (heard && sounds.playLoopAt) {
                flyer.loopTrack = sounds.playLoopAt(type->sounds.front().name, dx, dy, 0);
            }
        } else if (type && type->chance > 0 && !type->sounds.empty() && heard) {
            // Advances only while the flyer is heard, so silent stretches don't build up rolls.
            // Each full second gives one roll, and a step of 2.5 seconds gives two.
            flyer.soundClock += seconds;
            while (flyer.soundClock >= 1) {
                // Must come before the continue below, or a failed roll would repeat without end.
                flyer.soundClock -= 1;
                if (pick(static_cast<uint32_t>(type->chance)) != 0)
                    continue;
                int64_t total = 0;
                for (const SoundVariant& v : type->sounds)
                    total += v.prob;
                // Weighted choice: draw below the total, then subtract weights until the result
                // goes negative. With weights 30 and 70, a draw of 45 leaves 15 and then -55, so
                // the second plays. The clamp keeps the argument at least 1 and within 32 bits; if
                // all weights are 0, nothing plays.
                int64_t w = pick(static_cast<uint32_t>(std::clamp<int64_t>(total, 1, UINT32_MAX)));
                for (const SoundVariant& v : type->sounds) {
                    w -= v.prob;
                    if (w < 0) {
                        if (sounds.playAt)
                            sounds.playAt(v.name, dx, dy, 0);
                        break;
                    }
                }
            }
        }

        if (flyer.launchTrack >= 0) {
            float ldx = 0, ldy = 0;
            if (listener && listener(flyer.x, flyer.y, ldx, ldy)) {
                if (!sounds.updateAt || !sounds.updateAt(flyer.launchTrack, ldx, ldy, flyer.attenuation))
                    flyer.launchTrack = -1;
            } else {
                if (sounds.stop)
                    sounds.stop(flyer.launchTrack);
                flyer.launchTrack = -1;
            }
        }
        // Tracks are stopped before the removal below, because the erased flyer takes their
        // numbers with it.
        if (flyer.age >= flyer.timeLeft)
            stopSounds(flyer);
    }
    flyers.erase(std::remove_if(flyers.begin(), flyers.end(), [](const Flyer& f) { return f.age >= f.timeLeft; }),
                 flyers.end());

    // Launching comes after movement and removal, so a new flyer first moves in the next update.
    clock += seconds;
    const double c = std::floor(clock);
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].frequency <= 0 || !allowed(static_cast<int>(i)))
            continue;
        // Compares whole seconds: a frequency of 120 launches at 120, 240 and so on. A long step
        // still yields at most one launch per type.
        if (c - types[i].lastLaunch >= types[i].frequency) {
            // Set whether or not the spawn succeeds, so a failed attempt waits a full interval
            // before the next.
            types[i].lastLaunch = c;
            spawn(map, static_cast<int>(i));
        }
    }
}

// Months count from 0, so 11 is December. The two Done flags limit those flights to one for as
// long as the date holds, and any other date rearms them.
void Ambient::holidays(const WorldMap& map) {
    const bool christmas = month == 11 && day == 25;
    const bool halloween = month == 9 && day == 31;
    const bool september = month == 8 && day == 15;
    if (christmas) {
        if (!christmasDone) {
            christmasDone = true;
            launch(map, 5083, "sounds/sleigh.wav", 0);
        }
    } else {
        christmasDone = false;
    }
    // No flag guards this one: every call on this date sends another flyer, so the caller's rate
    // sets how many appear.
    if (halloween) {
        auto witch = std::find_if(types.begin(), types.end(), [](const FlyerType& t) { return t.id == 5084; });
        if (witch != types.end())
            spawn(map, static_cast<int>(witch - types.begin()));
    }
    if (unlockHook) {
        // Calls the hook only when the wanted state differs from the last one reported. As this
        // runs only with a hook set, a hook attached later still gets the pending change.
        auto follow = [this](int32_t item, bool want, bool& state) {
            if (state != want) {
                unlockHook(item, want);
                state = want;
            }
        };
        follow(7079, christmas, sleighItemsOn);
        follow(7077, christmas, christmasItemOn);
        // While the cheat callback reports true, the date leaves this item alone, so it is not
        // switched off again on ordinary days.
        if (!(halloweenCheatFired && halloweenCheatFired()))
            follow(7078, halloween, halloweenItemOn);
        // One way only: once switched on, this item is not switched off here.
        if (trioSeen && !trioItemOn) {
            unlockHook(9111, true);
            trioItemOn = true;
        }
    }
    if (september) {
        if (!septemberDone) {
            septemberDone = true;
            launch(map, 5082, "sounds/biplane.wav", 1000);
        }
    } else {
        septemberDone = false;
    }
}

float Ambient::groundHeight(const WorldMap& map, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    // Floor rather than a plain cast, so -0.5 becomes tile -1 and not tile 0. Clamping first keeps
    // huge coordinates within int range. Where the map returns no tile, the height is 0.
    const auto* tile = map.tile(static_cast<int>(std::floor(std::clamp(x, -1.0f, 1.0e6f))),
                                static_cast<int>(std::floor(std::clamp(y, -1.0f, 1.0e6f))));
    return tile ? tileHeight(*tile) : 0.0f;
}

// Finds the facing as seen on screen by projecting the current position and the one a second
// ahead, so it follows whatever view the projection applies. Both use height 0 to keep terrain
// from tilting the result.
CompassDirection Ambient::screenDirection(const Projection& projection, const Flyer& flyer) {
    static constexpr CompassDirection byOctant[8] = {CompassDirection::N,  CompassDirection::NE, CompassDirection::E,
                                                     CompassDirection::SE, CompassDirection::S,  CompassDirection::SW,
                                                     CompassDirection::W,  CompassDirection::NW};
    if (!projection)
        return CompassDirection::N;
    const SDL_FPoint a = projection(flyer.x, flyer.y, 0);
    const SDL_FPoint b = projection(flyer.x + flyer.vx, flyer.y + flyer.vy, 0);
    // Screen y grows downward, hence the minus sign. A move of (10, 10) gives 135 degrees, octant
    // 3, which is SE. Results left of north are negative and get wrapped below.
    const double n = std::round(std::atan2(double(b.x - a.x), -double(b.y - a.y)) / (kPi / 4));
    const int octant = ((static_cast<int>(n) % 8) + 8) % 8;
    return byOctant[octant];
}

void Ambient::drawLayer(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map, bool shadows) {
    if (!renderer || !projection)
        return;
    static const SDL_Color black{0, 0, 0, 140};
    for (const Flyer& flyer : flyers) {
        // The cast turns a negative index into a huge one, so this single test covers both ends.
        if (static_cast<size_t>(flyer.type) >= types.size())
            continue;
        const FlyerType& type = types[size_t(flyer.type)];
        Animation* art = shadows ? type.shadow : type.animation;
        if (!art)
            continue;
        const float ground = groundHeight(map, flyer.x, flyer.y);
        // The shadow lies on the terrain while the flyer is drawn 9 height units above it, so both
        // rise and fall with the ground beneath.
        const SDL_FPoint at = projection(flyer.x, flyer.y, shadows ? ground : ground + 9);
        const SDL_Color* tint = shadows && type.forceShadowBlack ? &black : nullptr;
        art->draw(renderer, at.x, at.y, screenDirection(projection, flyer), tint, frameOf(flyer.age, art));
    }
}

void Ambient::draw(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map) {
    drawLayer(renderer, projection, map, false);
}

void Ambient::drawShadows(SDL_Renderer* renderer, const Projection& projection, const WorldMap& map) {
    drawLayer(renderer, projection, map, true);
}

std::vector<Ambient::FlyerRecord> Ambient::flyerRecords() const {
    // Rounds to a whole 64th of a tile on the side the flyer came from, so the remainder points
    // along its heading. Moving right at x = 10.3, the scaled 659.2 gives 659 with 0.2 left over,
    // stored as offset 200. The 0.0001 lets a value just short of a whole unit count as reaching
    // it.
    auto sixtyFourths = [](float p, float v) {
        const double scaled = double(p) * 64;
        if (v > 0)
            return std::floor(scaled + 0.0001);
        if (v < 0)
            return std::ceil(scaled - 0.0001);
        return std::round(scaled);
    };
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined.
    auto toInt = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    std::vector<FlyerRecord> out;
    for (const Flyer& flyer : flyers) {
        FlyerRecord r;
        const FlyerType* type = static_cast<size_t>(flyer.type) < types.size() ? &types[size_t(flyer.type)] : nullptr;
        r.typeName = type ? type->name : std::string();
        r.x = flyer.x;
        r.y = flyer.y;
        r.vx = flyer.vx;
        r.vy = flyer.vy;
        r.age = flyer.age;
        r.timeLeft = flyer.timeLeft;
        r.soundName = flyer.soundName;
        r.attenuation = flyer.attenuation;
        r.typeId = type ? type->id : 0;
        // Turns velocity back into a direction index: toward smaller y is 0, toward larger x is 2,
        // and toward smaller x comes out as -2 and wraps to 6.
        const double n = std::round(std::atan2(double(flyer.vx), -double(flyer.vy)) * 4 / kPi);
        r.direction = ((static_cast<int>(n) % 8) + 8) % 8;
        // This is the type's speed; a flyer added with a speed of its own keeps that in vx and vy,
        // which restore uses.
        r.speed = type ? type->speed : 0;
        const double xi = sixtyFourths(flyer.x, flyer.vx), yi = sixtyFourths(flyer.y, flyer.vy);
        r.xi = toInt(xi);
        r.yi = toInt(yi);
        const double off = std::max(std::fabs(double(flyer.x) * 64 - xi), std::fabs(double(flyer.y) * 64 - yi));
        r.offset = static_cast<int32_t>(std::clamp(std::trunc(off * 1000), 0.0, 999.0));
        out.push_back(r);
    }
    return out;
}

// Replaces all current flyers. Types must be loaded already, as records whose type name is unknown
// are skipped. Loop tracks are not in the records; update starts them again once the flyer is
// heard.
void Ambient::restore(const std::vector<FlyerRecord>& records) {
    for (Flyer& flyer : flyers)
        stopSounds(flyer);
    flyers.clear();
    for (const FlyerRecord& r : records) {
        auto type = std::find_if(types.begin(), types.end(), [&](const FlyerType& t) { return t.name == r.typeName; });
        if (type == types.end())
            continue;
        // A damaged record whose numbers are not finite would never leave the sky.
        const float numbers[] = {r.x, r.y, r.vx, r.vy, r.age, r.timeLeft};
        if (!std::all_of(std::begin(numbers), std::end(numbers), [](float v) { return std::isfinite(v); }))
            continue;
        Flyer flyer;
        flyer.type = static_cast<int32_t>(type - types.begin());
        flyer.x = r.x;
        flyer.y = r.y;
        flyer.vx = r.vx;
        flyer.vy = r.vy;
        flyer.age = r.age;
        flyer.timeLeft = r.timeLeft;
        flyer.soundName = r.soundName;
        flyer.attenuation = r.attenuation;
        // Has to run before push_back, which stores a copy: started later on this local, the track
        // number would be missing from the stored flyer and its sound could not be stopped.
        startLaunchSound(flyer);
        flyers.push_back(flyer);
    }
}

// lastLaunch is a reading of clock, which these records do not carry. Restored counts only make
// sense beside a matching clock; if it is lower, launches wait until it catches up.
std::vector<Ambient::CountRecord> Ambient::saveCounts() const {
    std::vector<CountRecord> out;
    for (const FlyerType& type : types)
        out.push_back({type.name, type.lastLaunch});
    return out;
}

// Types without a record keep their present launch time, and records for unknown types are
// ignored.
void Ambient::restoreCounts(const std::vector<CountRecord>& records) {
    for (const CountRecord& r : records) {
        auto type = std::find_if(types.begin(), types.end(), [&](const FlyerType& t) { return t.name == r.typeName; });
        if (type != types.end())
            type->lastLaunch = r.lastLaunch;
    }
}

void Ambient::listHooks(HookList& out) const {
    out.owner("Ambient");
    KX1_HOOK(out, unlockHook);
    KX1_HOOK(out, listener);
    KX1_HOOK(out, halloweenCheatFired);
    out.owner("Ambient::Sounds");
    // These names are typed by hand, so renaming a callback means changing its string as well.
    out.add("playLoopAt", sounds.playLoopAt);
    out.add("playAt", sounds.playAt);
    out.add("updateAt", sounds.updateAt);
    out.add("stop", sounds.stop);
}

} // namespace kx1
