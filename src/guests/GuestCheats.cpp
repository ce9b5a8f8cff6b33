// Guests renamed with one of the rename-cheat names act on the other guests standing on their tile: they make
// them sick, scare women or children away, or change their clothes. And the Lab's four operations on single
// guests: the animations it can play, leaving now, playing an animation, setting a need.

#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <cmath>

namespace kx1 {

namespace {

// Floor keeps tiles distinct below zero: -0.5 gives tile -1, where a plain int cast would give 0
// and merge it with tile 0.
int tileOf(float v) {
    return int(std::floor(v));
}

} // namespace

// Each guest with cheat flags acts in turn on the others sharing its tile. The flags are tested as
// separate bits, so a value of 6 runs both the sickness and the flag 4 scare in one call.
void Guests::cheatTick() {
    if (guests.empty())
        return;
    for (size_t f = 0; f < guests.size(); ++f) {
        // The held guest neither acts here nor is acted on in forNeighbours.
        if (guests[f].cheatFlags == 0 || guests[f].id == held)
            continue;
        const int flags = guests[f].cheatFlags;
        const int fx = tileOf(guests[f].x), fy = tileOf(guests[f].y);
        const std::string by = guests[f].name;
        // Neighbours are matched by whole tile, not distance: x of 3.9 and 4.0 are on different
        // tiles, while 4.0 and 4.9 share one.
        auto forNeighbours = [&](auto&& act) {
            for (size_t n = 0; n < guests.size(); ++n) {
                Guest& other = guests[n];
                if (n != f && other.id != held && tileOf(other.x) == fx && tileOf(other.y) == fy)
                    act(other);
            }
        };
        if (flags & 2) {
            const WorldMap::Tile* tile = map ? map->tile(fx, fy) : nullptr;
            const bool water = tile && (tile->terrain == 9 || tile->terrain == 10);
            const Fences::Exhibit* e = fences ? fences->exhibit(fences->exhibitAt(fx, fy)) : nullptr;
            // Nobody is made sick on terrain 9 or 10 or inside a tank exhibit. Without a map or
            // fences, the matching test simply doesn't block the effect.
            if (!water && !(e && e->isTank))
                forNeighbours([&](Guest& n) {
                    const Type* t = typeOf(n);
                    // Testing sick keeps a later tick from restarting the animation while the
                    // guest is still marked sick.
                    if (n.building >= 0 || n.sick || !t || !t->animations.count("puke"))
                        return;
                    LabTrace::step("src/Guests", __LINE__, "Guests::cheatTick", "0x619110",
                                   "A Pongleby guest's neighbour is sick (bSick)",
                                   {{"guest", n.name}, {"pongleby", by}});
                    // The route and its index are reset together, so no old index points into the
                    // emptied route.
                    n.state = 1;
                    n.route.clear();
                    n.routeIndex = 0;
                    n.exhibit = -1;
                    n.scenery = -1;
                    n.tourGuide = -1;
                    n.tourBonusGiven = false;
                    n.sick = true;
                    n.sickDone = true;
                    // A length of zero or less falls back to 2 seconds.
                    const float length = playLength(n, "puke", 2);
                    play(n, "puke", length > 0 ? length : 2);
                    playSound(t->name + "_puke", 600);
                });
        }
        // Flag 4 picks female guests who aren't children; flag 8 picks children of either sex.
        for (const int flag : {4, 8}) {
            if (!(flags & flag))
                continue;
            forNeighbours([&](Guest& n) {
                const Type* t = typeOf(n);
                if (n.building >= 0 || !t || (flag == 4 ? !t->female || t->child : !t->child))
                    return;
                LabTrace::step("src/Guests", __LINE__, "Guests::cheatTick", "0x6191f9",
                               "Scared off by a renamed guest: attacked, leaving", {{"guest", n.name}, {"by", by}});
                n.attacked = true;
                // A guest in water is marked attacked but isn't told to leave.
                if (!n.inWaterFlag)
                    n.leaving = true;
            });
        }
        if (flags & 32)
            forNeighbours([](Guest& n) { n.colourChoice[0] = 1; });
        // Runs after flag 32, so a guest carrying both leaves its neighbours with colour 9.
        if (flags & 16)
            forNeighbours([](Guest& n) { n.colourChoice[0] = 9; });
    }
}

// The list stays empty when the id is unknown or the guest has no type.
std::vector<std::string> Guests::labAnimations(int id) const {
    std::vector<std::string> out;
    for (const Guest& g : guests)
        if (g.id == id) {
            if (const Type* t = typeOf(g))
                for (const auto& entry : t->animations)
                    out.push_back(entry.first);
            break;
        }
    return out;
}

void Guests::labLeave(int id) {
    for (size_t i = 0; i < guests.size(); ++i)
        if (guests[i].id == id) {
            // Set before decide runs, so that call already sees the guest as leaving.
            guests[i].leaving = true;
            decide(guests[i]);
        }
}

// Zero or negative seconds become 2.
void Guests::labPlay(int id, const std::string& name, float seconds) {
    for (Guest& g : guests)
        if (g.id == id)
            play(g, name, seconds > 0 ? seconds : 2);
}

// An unknown id or field name changes nothing.
void Guests::labSet(int id, const std::string& field, float value) {
    for (Guest& g : guests) {
        if (g.id != id)
            continue;
        if (field == "happiness")
            g.happiness = value;
        else if (field == "hunger")
            g.hunger = value;
        else if (field == "thirst")
            g.thirst = value;
        else if (field == "bathroom")
            g.bathroom = value;
        else if (field == "tired")
            g.tired = value;
    }
}

} // namespace kx1
