// Guests in company: an audience seated on a grandstand plays the reactions of a stand set while a trick is
// performed, and a tour group follows its guide from exhibit to exhibit and gets the guide's bonus once.

#include "assets/Animation.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"

#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

// Rounding down rather than cutting off the fraction keeps tiles even across zero: -0.5 lies in
// tile -1, where a plain cast would put it in tile 0.
int tileOf(float v) {
    return int(std::floor(v));
}

// Strips blanks and tabs at both ends; a string made of nothing else comes back empty.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

// Sets the guest's position, height and direction from one draw slot of the stand. A slot number
// outside the building's list returns false before the guest is touched.
bool Guests::takeSeat(Guest& g, const PlacedObjects::Object& stand, int slot) {
    const BuildingInfo& info = buildingInfo(stand.definitionPath());
    if (slot < 0 || size_t(slot) >= info.drawSlots.size())
        return false;
    const BuildingInfo::DrawSlot& s = info.drawSlots[size_t(slot)];
    // Facing counts eighths of a turn. With facing 2 the cosine is 0 and the sine 1, so a slot at
    // (sx, sy) lands at (stand.x + sy, stand.y - sx) and the guest looks along +x.
    const float a = float(stand.facing) * 3.14159265f / 4.0f;
    const float c = std::cos(a), n = std::sin(a);
    g.x = stand.x - s.x * c + s.y * n;
    g.y = stand.y - s.x * n - s.y * c;
    // The slot's height is measured from the ground under the stand, but heightOffset from the
    // ground under the guest. With the ground at 2 and 1.5 and a slot height of 1, the offset is
    // 1.5. The new x and y must be set before this.
    g.heightOffset = groundHeight(stand.x, stand.y) + s.z - groundHeight(g.x, g.y);
    g.dirX = n;
    g.dirY = -c;
    return true;
}

// Seconds one pass of the animation takes, or -1 when it can't be played. The name is checked
// against the type first because animation() falls back to "stand", whose length would otherwise
// be given for an unknown name.
float Guests::standPlayLength(Guest& g, const std::string& name) {
    const Type* t = typeOf(g);
    if (!t || !t->animations.count(name))
        return -1;
    const Animation* art = animation(g, name);
    if (!art)
        return -1;
    // Frame time is in milliseconds: 10 frames of 100 give 1 second. Art lacking frames or a frame
    // time counts as 1 second.
    if (art->maxFrames > 0 && art->frameTime > 0)
        return float(art->maxFrames) * float(art->frameTime) / 1000.0f;
    return 1;
}

// Looks for the set under the guest's own type first, then among the shared ones. An unknown set
// leaves an empty list, which standSetNext ends at once.
void Guests::startStandSet(Guest& g, const std::string& set) {
    const std::string name = asciiLower(set);
    const Type* t = typeOf(g);
    auto found = behaviorSets.end();
    if (t)
        found = behaviorSets.find(t->name + "\\behaviorset\\" + name);
    if (found == behaviorSets.end())
        found = behaviorSets.find("behaviorset\\" + name);
    g.standSet = found == behaviorSets.end() ? std::vector<std::string>{} : found->second;
    g.standSetPos = 0;
    // Cleared before standSetNext runs, so that it returns to the animation now playing and not to
    // a base left by an earlier set.
    g.standSetName.clear();
    LabTrace::step("src/Guests", __LINE__, "Guests::startStandSet", "0x43c6c5", "A trick: the audience's set started",
                   {{"guest", g.name}, {"set", set}, {"lines", int(g.standSet.size())}});
    standSetNext(g);
}

// Reads lines until one starts a play and returns true. At the end of the set, or at a line that
// stops it, the set is cleared, the guest goes back to the resume animation and the result is
// false. Lines with an unknown function are passed over.
bool Guests::standSetNext(Guest& g) {
    // Taken before standSetName is cleared: the base of a preceding fPlayWithBase has precedence
    // over the current animation.
    const std::string resume = !g.standSetName.empty() ? g.standSetName : g.animation;
    g.standSetName.clear();
    while (g.standSetPos < g.standSet.size()) {
        const std::string line = asciiLower(g.standSet[size_t(g.standSetPos)]);
        ++g.standSetPos;
        const size_t open = line.find('(');
        const std::string fn = trimmed(line.substr(0, open));
        std::vector<std::string> args;
        if (open != std::string::npos) {
            // A missing closing bracket is tolerated: the arguments then run to the end of the
            // line.
            const size_t close = line.find(')', open + 1);
            const std::string inner =
                line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            size_t start = 0;
            while (true) {
                const size_t comma = inner.find(',', start);
                args.push_back(
                    trimmed(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
        // Empty brackets hold one empty argument, which names no animation.
        const bool hasArgs = !args.empty() && !(args.size() == 1 && args[0].empty());
        // Ends the set here, even if more lines follow.
        if (fn == "fkeepcontrol")
            break;
        if ((fn == "fplay" || fn == "fplaytime") && hasArgs) {
            const float m = standPlayLength(g, args[0]);
            if (m < 0)
                break;
            float n = m;
            if (fn == "fplaytime" && args.size() >= 2) {
                // Text that is no number reads as 0, which leaves a single pass.
                const float want = std::strtof(args[1].c_str(), nullptr);
                // Whole repetitions that reach the time asked for, counted rather than added up one by one.
                if (m > 0 && want - m >= 0.001f && std::isfinite(want)) {
                    // A pass of 1.5 seconds and a wish for 5 give floor(4.999 / 1.5) = 3, plus 1,
                    // so 4 passes or 6 seconds. The 0.001 keeps an exact multiple from gaining a
                    // pass: a wish for 3 stays at 3. A million passes is the ceiling.
                    const double reps = std::floor(double(want - 0.001f) / double(m));
                    n = float(double(m) * std::min(reps + 1, 1e6));
                }
            }
            LabTrace::step("src/Guests", __LINE__, "Guests::standSetNext", "0x440b92",
                           "The audience's set: its next play",
                           {{"guest", g.name}, {"fn", fn}, {"anim", args[0]}, {"seconds", n}});
            play(g, args[0], n);
            return true;
        }
        if (fn == "fplaywithbase") {
            // Both animations must be playable, but the length is that of the second, the one laid
            // over the base.
            const float over = args.size() >= 2 && standPlayLength(g, args[0]) >= 0 ? standPlayLength(g, args[1]) : -1;
            LabTrace::step("src/Guests", __LINE__, "Guests::standSetNext", "0x5a90eb",
                           "fPlayWithBase: played over its base",
                           {{"guest", g.name},
                            {"base", args.empty() ? std::string() : args[0]},
                            {"over it", args.size() >= 2 ? args[1] : std::string()},
                            {"seconds", over}});
            if (over < 0)
                break;
            play(g, args[1], over);
            // Kept for the next call, which resumes with this base if no further line plays.
            g.standSetName = args[0];
            return true;
        }
    }
    g.standSet.clear();
    g.standSetPos = 0;
    g.standSetName.clear();
    const Type* t = typeOf(g);
    if (!resume.empty() && t && t->animations.count(resume)) {
        play(g, resume, 0);
    }
    return false;
}

// Still busy after the last line was read if that line was an fPlayWithBase, since its base has
// yet to be resumed.
bool Guests::standSetBusy(const Guest& g) {
    return g.standSetPos < g.standSet.size() || !g.standSetName.empty();
}

std::string Guests::standSetName(const Guest& g) {
    return g.standSetName;
}

void Guests::standSetReset(Guest& g) {
    g.standSet.clear();
    g.standSetPos = 0;
    g.standSetName.clear();
}

long long Guests::standSetRemaining(const Guest& g) {
    return (long long)g.standSet.size() - (long long)g.standSetPos;
}

// Routes the guest to the tile or to one beside it, so that a group spreads out instead of piling
// up on one spot.
bool Guests::routeNear(Guest& g, int x, int y) {
    const Type* t = typeOf(g);
    const float speed = t ? t->walkSpeed : g.speed;
    auto walk = [&](int tx, int ty) {
        if (walkTo(g, tx, ty, speed, false, -1))
            return true;
        // A failed walk still counts as success when the guest already stands on the tile: its
        // route becomes the single point where it is.
        if (tx != tileOf(g.x) || ty != tileOf(g.y))
            return false;
        g.route = {Point{g.x, g.y}};
        g.routeIndex = 0;
        g.speed = speed;
        return true;
    };
    // One time in ten the guest goes for the tile itself, and that result is final: no neighbour
    // is tried if it fails.
    if (uniformInt(random, 0, 9) == 0)
        return walk(x, y);
    const int near[4][2] = {{x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}};
    const int start = int(random() >> 30);
    for (int i = start; i <= 4; ++i) {
        const int* tile = near[i % 4];
        // Neighbouring tiles inside an exhibit are left out, so the group does not gather within a
        // fence.
        if (fences && fences->exhibitAt(tile[0], tile[1]) >= 0)
            continue;
        if (walk(tile[0], tile[1]))
            return true;
    }
    return false;
}

// Takes a free guest with no pressing need into the group. The route is tried before the group
// fields are written, so a guest with no way there does not become a member.
bool Guests::joinGroup(int guestId, int guideId, int exhibit, int x, int y) {
    Guest* found = guest(guestId);
    if (!found)
        return false;
    Guest& g = *found;
    if (g.tourGuide >= 0 || g.leaving || g.building >= 0 || g.hidden || g.showTank >= 0 || g.smellSick || g.sick ||
        g.predatorNear)
        return false;
    if (g.state == 3 || g.state == 4 || g.state == 6 || g.state == 7)
        return false;
    // Reaching a threshold is enough to refuse: a hunger equal to hungerThreshold keeps the guest
    // out.
    if (const Type* t = typeOf(g))
        if (g.hunger >= float(t->hungerThreshold) || g.thirst >= float(t->thirstThreshold) ||
            g.tired >= float(t->energyThreshold) || g.bathroom >= float(t->bathroomThreshold))
            return false;
    if (!routeNear(g, x, y))
        return false;
    g.tourGuide = guideId;
    g.state = 1;
    g.tourBonusGiven = false;
    g.exhibit = exhibit;
    return true;
}

// Unlike joinGroup, this does not look at needs, sickness or a predator, and it takes the bonus
// flag from the caller, so a guest already rewarded is not paid again.
bool Guests::rejoinGroup(int guestId, int guideId, int exhibit, int x, int y, bool bonusGiven) {
    Guest* found = guest(guestId);
    if (!found)
        return false;
    Guest& g = *found;
    if (g.tourGuide >= 0 || g.leaving || g.building >= 0 || g.hidden || g.showTank >= 0)
        return false;
    if (g.state == 3 || g.state == 4 || g.state == 6 || g.state == 7)
        return false;
    if (!routeNear(g, x, y))
        return false;
    g.tourBonusGiven = bonusGiven;
    g.tourGuide = guideId;
    g.state = 1;
    g.exhibit = exhibit;
    return true;
}

// Cuts the tie to the guide and resets the bonus flag for a later tour; state, exhibit and route
// stay as they are.
void Guests::releaseGroup(int guideId) {
    for (Guest& g : guests)
        if (g.tourGuide == guideId) {
            g.tourGuide = -1;
            g.tourBonusGiven = false;
        }
}

// Pays members in state 2 that have not had the bonus. Members in another state keep their flag
// unset, so a later call can still reach them.
void Guests::tourBonus(int guideId, int bonus) {
    for (Guest& g : guests)
        if (g.tourGuide == guideId && !g.tourBonusGiven && g.state == 2) {
            g.tourBonusGiven = true;
            g.dHappiness += float(bonus);
        }
}

} // namespace kx1
