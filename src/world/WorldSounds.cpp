// The zoo's own soundscape: the map's world loop, random ambient sounds, buildings' use sounds and the
// looping ambient sounds of objects near the view.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

std::string lowerName(std::string s) {
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a plain char above 127 can give.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Null stands for no resources, an empty name or a file that does not exist, so callers test the
// result and keep their defaults. The caller owns the reader.
std::unique_ptr<IniReader> openIni(ResourceManager* resources, const std::string& name) {
    if (!resources || name.empty() || !resources->exists(name))
        return nullptr;
    return std::unique_ptr<IniReader>(resources->getIniReader(name));
}

} // namespace

// Rebuilds the world loop and the random sound table. The old loop is stopped and its channel
// reset first, so a map without a loop ends up silent rather than keeping the previous one.
void World::loadWorldSounds(const std::string& mapFile) {
    SoundManager& sounds = SoundManager::instance();
    sounds.stop(worldLoopChannel);
    worldLoopChannel = -1;
    std::string loopFile = "worldlp.cfg";
    // The map may name its own loop settings; worldlp.cfg stands when it names none.
    if (auto ini = openIni(resources, mapFile)) {
        std::string named = ini->get("start", "worldconfig", "");
        if (!named.empty())
            loopFile = named;
    }
    if (auto ini = openIni(resources, loopFile)) {
        std::string loop = ini->get("worldsound", "name", "");
        if (!loop.empty())
            worldLoopChannel = sounds.playLoop(loop, ini->getIntOr("worldsound", "atten", 0));
    }
    // Cleared before reading, so a missing settings file leaves no random sounds and a chance of
    // 0.
    randomSounds.clear();
    randomChance = 0;
    if (auto ini = openIni(resources, "worldsnd.cfg")) {
        // The group read here is itself the name of the section that holds the chance and the two
        // lists.
        std::string group = ini->get("ambientlevels", "group", "happy");
        randomChance = ini->getIntOr(group, "chance", 0);
        std::vector<std::string> names = ini->getList(group, "sound");
        std::vector<std::string> probs = ini->getList(group, "prob");
        // Names and probabilities pair up by position, and the shorter list sets the end: five
        // names with four probabilities give four entries. Text that is not a number counts as 0.
        for (size_t i = 0; i < names.size() && i < probs.size(); ++i)
            randomSounds.emplace_back(names[i], std::atoi(probs[i].c_str()));
    }
}

// Reads each type file once and keeps the answer by path. A file that is missing or names no sound
// is kept too, as an empty name, so it is not looked up again.
World::UseSound World::useSoundFor(const std::string& path) {
    auto it = useSounds.find(path);
    if (it != useSounds.end())
        return it->second;
    UseSound u;
    if (auto ini = openIni(resources, path)) {
        u.name = lowerName(ini->get("usesound", "name", ""));
        u.attenuation = ini->getIntOr("usesound", "attenuation", 0);
        u.loops = ini->getIntOr("usesound", "loops", 0) == 1;
    }
    useSounds[path] = u;
    return u;
}

// Starts the use sound of an object unless its last one is still playing. Channels are kept by
// object id rather than index, since indexes shift when objects are removed.
void World::startUseSound(int index) {
    if (index < 0 || size_t(index) >= objects.objects.size())
        return;
    const PlacedObjects::Object& o = objects.objects[size_t(index)];
    UseSound u = useSoundFor(o.definitionPath());
    if (u.name.empty())
        return;
    UseChannel& entry = useChannels[o.id];
    SoundManager& sounds = SoundManager::instance();
    if (entry.channel >= 0 && sounds.isPlaying(entry.channel))
        return;
    // Without a position callback the sound plays at offset 0, 0.
    float dx = 0, dy = 0;
    if (animals.soundPosition)
        animals.soundPosition(o.x, o.y, dx, dy);
    entry.loops = u.loops;
    if (u.loops) {
        // A fresh loop starts at its full level; updateAmbientSounds then moves the fade.
        entry.fade = 0;
        entry.channel = sounds.playLoopAt(u.name, dx, dy, u.attenuation);
    } else {
        entry.channel = sounds.playAt(u.name, dx, dy, u.attenuation);
    }
}

// Answers from the object's slot in ambientKinds while the fields still match, which spares
// building the path and searching the map. The slot keeps a pointer into ambientSoundTypes, so
// removing entries there requires resetting the slots as well.
const World::UseSound& World::ambientSoundOf(AmbientKind& kind, const PlacedObjects::Object& o) {
    if (kind.sound && kind.id == o.id && kind.subtype == o.subtype && kind.typeName == o.typeName &&
        kind.extension == o.definitionExtension)
        return *kind.sound;
    const std::string path = o.definitionPath();
    auto cached = ambientSoundTypes.find(path);
    if (cached == ambientSoundTypes.end()) {
        UseSound a;
        if (auto ini = openIni(resources, path)) {
            a.name = lowerName(ini->get("ambientsound", "name", ""));
            a.attenuation = ini->getIntOr("ambientsound", "attenuation", 0);
        }
        cached = ambientSoundTypes.emplace(path, a).first;
    }
    kind = {o.id, o.subtype, o.typeName, o.definitionExtension, &cached->second};
    return cached->second;
}

// Runs one pass over the objects: drops sounds of removed objects, fades use loops, plays single
// use sounds and starts, moves or stops ambient loops. dt is in seconds. Without a position
// callback nothing is done.
void World::updateAmbientSounds(float dt) {
    if (!animals.soundPosition)
        return;
    SoundManager& sounds = SoundManager::instance();
    sinceAmbientStart += dt;
    // At most one ambient loop starts in a pass, and the next must wait a second, so loops come in
    // one after another.
    bool mayStart = SDL_GetTicks64() >= nextAmbientStart;
    const int ms = int(std::lround(double(dt) * 1000.0));

    // Users per object: the guests at a building, in its slot set or come to its slot.
    std::vector<int> users(objects.objects.size(), 0);
    for (const Guests::Guest& g : guests.guests)
        if (g.state == 5 && g.building >= 0 && size_t(g.building) < users.size() && (g.setLine < 0 || g.inside))
            ++users[size_t(g.building)];

    // Use-sound entries of objects that are gone; loops keyed by id, so a removal moves no loop elsewhere.
    for (auto it = useChannels.begin(); it != useChannels.end();) {
        bool exists = std::any_of(objects.objects.begin(), objects.objects.end(),
                                  [&](const PlacedObjects::Object& o) { return o.id == it->first; });
        if (!exists) {
            sounds.stop(it->second.channel);
            it = useChannels.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = ambientLoops.begin(); it != ambientLoops.end();) {
        bool exists = std::any_of(objects.objects.begin(), objects.objects.end(),
                                  [&](const PlacedObjects::Object& o) { return o.id == it->first; });
        if (!exists) {
            sounds.stop(it->second);
            it = ambientLoops.erase(it);
        } else {
            ++it;
        }
    }

    // Slots run parallel to the objects. After a removal a slot may describe another object, which
    // the id check in ambientSoundOf notices.
    ambientKinds.resize(objects.objects.size());
    for (size_t i = 0; i < objects.objects.size(); ++i) {
        const PlacedObjects::Object& o = objects.objects[i];
        if (o.entityClass == "fences")
            continue;
        const UseSound& a = ambientSoundOf(ambientKinds[i], o);
        auto use = useChannels.find(o.id);
        // Only objects with a sound of their own, a playing use sound or a use cycle just begun need their
        // place on the screen.
        if (a.name.empty() && use == useChannels.end() && !o.randomUseStarted)
            continue;
        float dx = 0, dy = 0;
        const bool heard = animals.soundPosition(o.x, o.y, dx, dy);
        if (use != useChannels.end() && use->second.loops && use->second.channel >= 0 &&
            sounds.isPlaying(use->second.channel)) {
            // The loop fades out while nobody uses the building and back in while somebody does.
            UseChannel& c = use->second;
            c.fade = stepClamped(c.fade, ms, users[i] > 0);
            UseSound u = useSoundFor(o.definitionPath());
            // The fade is added to the attenuation, so 300 with a fade of 1000 plays at 1300. At
            // 5000 the loop is stopped, and channel -1 keeps it out of this branch until
            // startUseSound starts it again.
            if (!sounds.updateAt(c.channel, dx, dy, u.attenuation + c.fade) || c.fade >= 5000) {
                sounds.stop(c.channel);
                c.channel = -1;
            }
        }
        // A use cycle of the object's own plays its use sound once, as the type file has it now.
        if (o.randomUseStarted && heard)
            if (auto ini = openIni(resources, o.definitionPath())) {
                const std::string name = ini->get("usesound", "name", "");
                if (!name.empty())
                    sounds.playAt(name, dx, dy, ini->getIntOr("usesound", "attenuation", 0));
            }
        if (a.name.empty() || !heard)
            continue;
        // Distance weakens the sound by 2.75 per unit: offsets 300 and 400 are 500 away and add
        // 1375. With attenuation 0 the limit of 2200 is reached at 800; a higher attenuation
        // shortens the reach.
        const int level = a.attenuation + int(2.75 * std::hypot(double(dx), double(dy)));
        auto loop = ambientLoops.find(o.id);
        if (loop != ambientLoops.end()) {
            if (use != useChannels.end())
                use->second.fade = 0;
            // A loop that is too faint or can no longer be updated is forgotten, so that it may
            // start afresh later.
            if (level > 2200 || !sounds.updateAt(loop->second, dx, dy, a.attenuation)) {
                sounds.stop(loop->second);
                ambientLoops.erase(loop);
            }
        } else if (level <= 2200 && mayStart) {
            int channel = sounds.playLoopAt(a.name, dx, dy, a.attenuation);
            if (channel >= 0)
                ambientLoops[o.id] = channel;
            // A failed start also uses up the turn, so a sound that cannot play is not tried again
            // on every pass.
            mayStart = false;
            nextAmbientStart = SDL_GetTicks64() + 1000;
            sinceAmbientStart = 0;
        }
    }
}

} // namespace kx1
