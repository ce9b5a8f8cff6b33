// Behaviour sets and the animal's plan: set lookup by sex and age, queueing and requests, choosing the next
// set when the plan runs dry, animations by action name and the Lab's pose and behaviour tools.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

constexpr const char* kTraceFile = "src/Animals";

// Slot 2 holds babies of either sex, slot 1 adult females and slot 0 the other adults. Slot 0 also
// serves as the fallback in the lookups below.
size_t ageIndex(const Animals::Member& m) {
    return m.baby ? 2 : m.female ? 1 : 0;
}

// Callers test LabTrace::enabled first, so the field strings are not built when tracing is off.
void chose(const char* address, const char* sentence, std::initializer_list<LabTrace::Field> fields) {
    LabTrace::step(kTraceFile, __LINE__, "Animals::chooseBehaviour", address, sentence, fields);
}

} // namespace

// Both ends are included, and an empty or reversed range returns lo without using up a draw. For a
// span of 3, 2^32 leaves remainder 1, so the single draw 4294967295 is thrown away and the rest
// split evenly.
int Animals::randomInt(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // The 64-bit sum is needed because the full int range has a span of 2^32, which would overflow
    // 32 bits.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection keeps the draw unbiased for every span.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do
        draw = random();
    while (draw >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(draw % span));
}

float Animals::randomFraction() {
    // Keeps the upper 24 bits of a 32-bit draw, as many as a float holds exactly. The largest
    // result is 16777215/16777216, so 1 is never returned.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

// Looks in the animal's own slot first, then in slot 0, so a baby or female without a set of its
// own uses the adult one. Null means that neither has it.
const Animals::BehaviourSet* Animals::set(const Member& m, const std::string& name) const {
    const Type* type = typeOf(m);
    if (!type)
        return nullptr;
    const auto& own = type->behaviourSets[ageIndex(m)];
    if (auto it = own.find(name); it != own.end())
        return &it->second;
    const auto& adult = type->behaviourSets[0];
    if (auto it = adult.find(name); it != adult.end())
        return &it->second;
    return nullptr;
}

// Drops the request without notice if the set is unknown, the plan already holds 8 entries, or the
// set is a trick the animal may not do now. Callers that need certainty must check the plan
// afterwards.
void Animals::queue(Member& m, const std::string& name) {
    const Type* type = typeOf(m);
    if (type && type->trickSets.count(name) && !mayDoTricks(m))
        return;
    if (m.plan.size() >= 8 || !set(m, name))
        return;
    // Cleared only once the beat is sure to be queued, so a refused one leaves the flag alone.
    if (name == "beat")
        m.ateThisBeat = false;
    m.plan.push_back({name, 0});
}

// Holds a single request, and the first one wins: a second is refused until the slot is empty. A
// set already at the front of the plan is refused as well. The name is not checked against the
// type's sets.
bool Animals::requestSet(Member& m, const std::string& name) {
    if ((!m.plan.empty() && m.plan.front().set == name) || !m.requestedSet.empty())
        return false;
    m.requestedSet = name;
    return true;
}

// Mode 1 lasts the given seconds, mode 2 two rounds of the animation and other modes one round;
// seconds counts only in mode 1. The route is dropped, so playing an animation ends a walk in
// progress.
void Animals::play(Member& m, const std::string& name, int mode, float seconds) {
    m.animation = name;
    m.animMode = mode;
    m.animElapsed = 0;
    if (mode == 1)
        m.animDuration = seconds;
    else if (mode == 2)
        m.animDuration = 2 * animLength(m, name);
    else
        m.animDuration = animLength(m, name);
    m.route.clear();
    m.routeIndex = 0;
    m.stepRunning = true;
}

bool Animals::submerged(const Member& m) const {
    const Type* type = typeOf(m);
    if (!type || type->csurface || !tankAt || !tankWaterLevel)
        return false;
    int tank = tankAt(m.x, m.y);
    // The 0.03 margin keeps an animal at the surface from counting as submerged: with water at 2,
    // height 1.96 is under and 1.98 is not.
    return tank >= 0 && tankWaterLevel(tank) - 0.03f > m.height;
}

// Turns an action into artwork in three steps: rename it for water, find its path in the own slot
// and then slot 0, and load it through the loadedArt cache. It can return null, so callers must
// check.
Animation* Animals::animation(const Member& m, const std::string& action, bool fallback) {
    const Type* type = typeOf(m);
    if (!type)
        return nullptr;
    const auto& own = type->animations[ageIndex(m)];
    const auto& adult = type->animations[0];
    auto has = [&](const std::string& n) { return own.count(n) || adult.count(n); };
    std::string name = action;
    int tank = tankAt ? tankAt(m.x, m.y) : -1;
    if (type->cunderwater && tank >= 0 && tankWaterLevel) {
        std::string candidate;
        bool under = submerged(m);
        if (name == "walk" || name == "run" || name == "trot")
            candidate = under ? "subswim" : "surfswim";
        else if (name == "stand" || name == "idle")
            candidate = under ? "subidle" : "surfidle";
        // The swimming name is taken only if the type has it; otherwise the land name stays and is
        // looked up as usual.
        if (!candidate.empty() && has(candidate))
            name = candidate;
    }
    // Here the name changes without such a check, so a swimmer lacking that animation depends on
    // the fallback.
    if (type->cswims && onWater(m)) {
        if (name == "walk" || name == "run" || name == "trot")
            name = "swim";
        else if (name == "stand" || name == "idle")
            name = "water_idle";
    }
    const std::string* path = nullptr;
    if (auto it = own.find(name); it != own.end())
        path = &it->second;
    else if (auto jt = adult.find(name); jt != adult.end())
        path = &jt->second;
    else if (fallback) {
        // The fallback searches only the animal's own slot, stand before idle, and not slot 0.
        if (auto st = own.find("stand"); st != own.end())
            path = &st->second;
        else if (auto id = own.find("idle"); id != own.end())
            path = &id->second;
    }
    if (!path)
        return nullptr;
    if (auto cached = loadedArt.find(*path); cached != loadedArt.end())
        return cached->second;
    // Returns before the cache is written, so the art can still be loaded once resources are set.
    if (!resources)
        return nullptr;
    Animation* art = nullptr;
    // Takes artwork that was loaded ahead if there is any; otherwise it is loaded now, provided
    // the .ani file exists.
    if (!resources->takeAnimationAhead(*path, &art, false)) {
        art = nullptr;
        if (resources->exists(*path + ".ani"))
            art = resources->ownAnimation(*path);
    }
    // Null is stored too, so missing artwork is looked for once and not on every call.
    loadedArt[*path] = art;
    return art;
}

float Animals::animLength(const Member& m, const std::string& action) {
    Animation* art = animation(m, action, true);
    // Missing artwork counts as one second, so steps timed by it still take time and end.
    if (!art)
        return 1.0f;
    // A frame time of 0 means 100 ms, and at least one frame is counted: 12 frames without a frame
    // time last 1.2 s.
    float frameMs = art->frameTime ? static_cast<float>(art->frameTime) : 100.0f;
    return static_cast<float>(std::max(art->maxFrames, 1)) * frameMs / 1000.0f;
}

const Animals::Sound* Animals::sound(const Member& m, const std::string& event) const {
    const Type* type = typeOf(m);
    if (!type)
        return nullptr;
    // Only the event is lowered here, so the keys of the sounds map must already be in lower case.
    auto it = type->sounds.find(asciiLower(event));
    return it == type->sounds.end() ? nullptr : &it->second;
}

void Animals::playSound(const Member& m, const std::string& event) {
    const Sound* s = sound(m, event);
    float sx = 0, sy = 0;
    // Stays silent if the type has no such sound, a hook is not set or soundPosition returns
    // false.
    if (s && soundPosition && playSoundAt && soundPosition(m.x, m.y, sx, sy))
        playSoundAt(s->path, sx, sy, s->attenuation);
}

// Finds how a set moves from its first frun line or complete fmove line. The defaults, run at the
// type's fast speed, stand if frun comes first, or if the set is missing or has neither.
void Animals::moveStyle(const Member& m, const std::string& setName, std::string& anim, float& speed) const {
    const Type* type = typeOf(m);
    anim = "run";
    speed = type ? (m.baby ? type->baby.fastSpeed : type->fastSpeed) : 0.5f;
    const BehaviourSet* lines = set(m, setName);
    if (!lines)
        return;
    for (const Command& line : *lines) {
        if (line.name == "frun")
            return;
        if (line.name == "fmove" && line.args.size() >= 4) {
            std::string named = asciiLower(trimQuotes(line.args[2]));
            if (!named.empty())
                anim = named;
            // Text that is no number gives 0 and negatives are raised to 0, and both keep the
            // default speed. The upper limit keeps the multiplication by 67 from overflowing.
            long long rate = std::clamp(std::strtoll(line.args[3].c_str(), nullptr, 10), 0LL, 1000000000LL);
            // The whole-number division rounds the rate down to full steps, with at least 1. A
            // rate of 64 gives 4288 / 1000 = 4 and a speed of about 0.93; a rate of 10 would give
            // 0, is raised to 1 and yields about 0.23.
            if (rate > 0)
                speed = static_cast<float>(std::max<long long>(1, rate * 67 / 1000)) * 1000.0f / 67.0f / 64.0f;
            return;
        }
    }
}

// Goes down a fixed list of needs and stops at the first that fits: loose, hungry, bound for a
// building, out of breath, rampaging, asleep, tired, then mood. The order of the blocks is the
// priority, so moving one changes behaviour. Most blocks also require that the type has the set,
// so a missing one lets the next need have its turn.
void Animals::chooseBehaviour(Member& m) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    auto exists = [&](const char* name) { return set(m, name) != nullptr; };
    bool tracing = LabTrace::enabled;
    if (m.escaped && m.rampaging && exists("bescapedrampage")) {
        queue(m, "bescapedrampage");
        if (tracing)
            chose("0x437102", "Chooses: loose and rampaging", {{"behaviour", std::string("bescapedrampage")}});
        return;
    }
    if (m.escaped && exists("bescaped")) {
        queue(m, "bescaped");
        if (tracing)
            chose("", "Chooses: loose, its escaped behaviour", {{"behaviour", std::string("bescaped")}});
        return;
    }
    if (m.hunger >= static_cast<float>(type->chungerthreshold) && nearestFood(m) >= 0 && exists("bfindkeeperfood")) {
        const BehaviourSet& search = *set(m, "bfindkeeperfood");
        // A search set that names beat itself brings its own, so queueing another here would run
        // it twice.
        bool namesBeat = std::any_of(search.begin(), search.end(), [](const Command& c) {
            return std::find(c.args.begin(), c.args.end(), "beat") != c.args.end();
        });
        if (!namesBeat && exists("beat"))
            queue(m, "beat");
        // Forgets the pile of an earlier meal, so the search does not begin with an old choice.
        m.foodPile = -1;
        queue(m, "bfindkeeperfood");
        if (tracing)
            chose("", "Chooses: hungry with food down, goes to eat",
                  {{"behaviour", std::string("bfindkeeperfood")},
                   {"hunger", m.hunger},
                   {"cHungerThreshold", type->chungerthreshold}});
        return;
    }
    // A true result from goToBuilding means the trip has been arranged, so nothing more is chosen
    // here.
    if (m.buildingGoal >= 0 && m.building < 0 && !m.escaped && worldMap && fenceQueries &&
        goToBuilding(m, *worldMap, *fenceQueries))
        return;
    if (submerged(m) && m.breath >= type->cbreaththreshold && exists("bbreathe")) {
        m.breathState = 1;
        queue(m, "bbreathe");
        if (tracing)
            chose("0x43750c", "Chooses: out of air, up to breathe",
                  {{"behaviour", std::string("bbreathe")},
                   {"breath", m.breath},
                   {"cBreathThreshold", type->cbreaththreshold}});
        return;
    }
    const char* rampageSet = m.escaped ? "bescapedrampage" : "bhabitatrampage";
    if (m.rampaging && exists(rampageSet)) {
        queue(m, rampageSet);
        if (tracing)
            chose("0x438514", "Chooses: rampaging",
                  {{"behaviour", std::string(rampageSet)}, {"happiness", m.happiness}});
        return;
    }
    bool mayRestHere = mayRest(m);
    if (m.sleeping && !m.escaped && mayRestHere && exists("bsleep")) {
        // Sleep ends a rampage; with the flag left set, the rampage would be picked up again on
        // waking.
        m.rampaging = false;
        m.rampageTicks = 0;
        queue(m, "bsleep");
        if (tracing)
            chose("0x437102", "Chooses: asleep, its bSleep", {{"behaviour", std::string("bsleep")}});
        return;
    }
    if (!m.sleeping && mayRestHere && m.energy >= static_cast<float>(type->cenergythreshold) && exists("bsleep")) {
        // Runs the check on every 30th pass: from 29 the counter needs 30 steps to fall below 0.
        if (--m.tirednessCountdown < 0) {
            m.tirednessCountdown = 29;
            tirednessCheck(m);
        }
        // A waiting request goes first, so the animal is not held in its pose.
        if (!m.requestedSet.empty())
            return;
        // Keeps the current animation for a tenth of a second, so the countdown goes on with the
        // next choice.
        play(m, m.animation, 1, 0.1f);
        if (tracing)
            chose("0x437102", "Tired: waits for the tiredness check",
                  {{"energy", m.energy}, {"countdown", m.tirednessCountdown}});
        return;
    }
    // Bands have whole-number ends, both included. Rounding keeps a value from falling between two
    // of them: 49.6 becomes 50 and fits a band that starts at 50.
    int h = static_cast<int>(std::round(m.happiness));
    // The first matching band wins, so the order in the list matters. With mustExist, a band whose
    // set the animal lacks is passed over for a later one.
    auto firstBand = [&](const std::vector<Band>& bands, bool mustExist) -> const Band* {
        for (const Band& band : bands)
            if (band.from <= h && h <= band.to && (!mustExist || set(m, band.set)))
                return &band;
        return nullptr;
    };
    auto queueBand = [&](const Band& band, const char* address, const char* sentence) {
        queue(m, band.set);
        if (tracing)
            chose(address, sentence,
                  {{"behaviour", band.set}, {"happiness", m.happiness}, {"from", band.from}, {"to", band.to}});
    };
    // If no tank band fits, the choice falls through to the water bands and then the general ones.
    if (type->cunderwater && tankAt && tankAt(m.x, m.y) >= 0) {
        const auto& bands = tankWaterLevel && submerged(m) ? type->ambientUnderwater : type->ambientSurface;
        if (const Band* band = firstBand(bands, true)) {
            queueBand(*band, "", "Chooses: by its happiness, in its tank");
            return;
        }
    }
    if (type->cswims && onWater(m)) {
        if (const Band* band = firstBand(type->ambientWater, true)) {
            queueBand(*band, "0x43ca83", "Chooses: by its happiness, in the water");
            return;
        }
    }
    if (const Band* band = firstBand(type->ambient, false)) {
        queueBand(*band, "0x43cb33", "Chooses: by its happiness ([AmbientAnims])");
        return;
    }
    queue(m, "bidle1");
    if (tracing)
        chose("", "Chooses: nothing fits, idles", {{"behaviour", std::string("bidle1")}, {"happiness", m.happiness}});
}

std::vector<std::string> Animals::setNames(int id) const {
    std::vector<std::string> names;
    const Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return names;
    for (const auto& [name, lines] : type->behaviourSets[ageIndex(*m)])
        names.push_back(name);
    // Only the animal's own names need searching for duplicates, as the names within slot 0 are
    // already unique. The iterators are taken anew each round because push_back may move the
    // storage.
    size_t own = names.size();
    for (const auto& [name, lines] : type->behaviourSets[0])
        if (std::find(names.begin(), names.begin() + static_cast<long>(own), name) ==
            names.begin() + static_cast<long>(own))
            names.push_back(name);
    return names;
}

// Lists the own slot only, without the slot 0 names that animation would also accept.
std::vector<std::string> Animals::animationNames(int id) const {
    std::vector<std::string> names;
    const Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return names;
    for (const auto& [name, path] : type->animations[ageIndex(*m)])
        names.push_back(name);
    return names;
}

// Replaces the whole plan, and an unknown set leaves the animal as it was. Emptying the plan first
// means the limit of 8 cannot refuse the new set, though the trick rule in queue still applies.
void Animals::forceSet(int id, const std::string& name) {
    Member* m = member(id);
    if (!m || !set(*m, name))
        return;
    m->plan.clear();
    m->route.clear();
    m->routeIndex = 0;
    m->stepRunning = false;
    queue(*m, name);
}

void Animals::hold(int id, const std::string& anim, float seconds) {
    Member* m = member(id);
    if (!m)
        return;
    m->plan.clear();
    m->route.clear();
    m->routeIndex = 0;
    // Written this way so that NaN, like zero and negatives, takes the default: one round of the
    // animation, but at least a second.
    if (!(seconds > 0))
        seconds = std::max(animLength(*m, anim), 1.0f);
    play(*m, anim, 1, seconds);
}

} // namespace kx1
