// A guest's life around a building: finding one that satisfies a need, being let in or turned away at the
// door, the building's set at a slot or a plain stay inside, buying, paying on the way out, eating at a seat
// or standing, consuming items, trash cans, and being put out when the building goes.

#include "assets/Animation.h"
#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "render/SoundManager.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"
#include "zoo/Economy.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx1 {

namespace {

// Rounds down for negative positions too, where a plain cast would round towards 0.
int floorTile(float v) {
    return int(std::floor(v));
}

// The price a guest is asked: the object's own, or the building's default when that is below 0 or not a
// number.
float askedPrice(const PlacedObjects::Object& o, const Guests::BuildingInfo& info) {
    // NaN needs its own test, because it compares false with everything and would slip past "below
    // 0". A price of 0 is kept and means free.
    return std::isnan(o.price) || o.price < 0 ? info.defaultCost : o.price;
}

// A tile a guest can be sent to: it has a path and lies in no exhibit. Without a map no tile
// qualifies; without fences only the path counts.
bool freeTile(const WorldMap* map, const Fences* fences, int x, int y) {
    return map && map->pathAt(x, y) >= 0 && (!fences || fences->exhibitAt(x, y) < 0);
}

// Ends the errand with a short stand. It clears g.errand, so callers must have finished with that
// word.
void turnedAway(Guests::Guest& g) {
    g.building = -1;
    g.errand.clear();
    Guests::stand(g, 0.5f);
}

} // namespace

// Picks the nearest building that satisfies the need and has room, then starts the walk there. An
// only of 0 or more limits the search to that object and waives the radius, the capacity and the
// ride limit. On failure the guest's building and errand stay as they were, and searchFull and
// searchRouteFailed tell the caller why.
bool Guests::seekBuilding(Guest& g, const std::string& need, int radius, bool thinkOnFail, int only) {
    searchFull = false;
    searchRouteFailed = false;
    const Type* t = typeOf(g);
    int best = -1, bestSlot = -1, bestX = 0, bestY = 0;
    std::vector<std::pair<int32_t, int32_t>> otherDoors;
    float bestD = std::numeric_limits<float>::infinity();
    bool sawFull = false;
    int nearestFull = -1;
    float nearestFullD = std::numeric_limits<float>::infinity();
    const size_t count = objects ? objects->objects.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (only >= 0 && int(i) != only)
            continue;
        const PlacedObjects::Object& o = objects->objects[i];
        if (o.excluded)
            continue;
        const BuildingInfo& info = buildingInfo(o.definitionPath());
        if (!info.satisfies.count(need))
            continue;
        const float d = std::hypot(o.x - g.x, o.y - g.y);
        if (d > float(radius) && only < 0)
            continue;
        // A can holding 24 or more is passed over, though useBuilding still fills it up to 25,
        // which leaves a little room for guests already on their way.
        if (need == "trash" && o.fillLevels && o.fillAmount > 23)
            continue;
        // The last slot that lists ids and is not a return slot decides which kinds of guest may
        // come. A guest without a type is refused whenever such a slot exists.
        const BuildingSlot* deciding = nullptr;
        for (const BuildingSlot& s : info.slots)
            if (!s.isReturnSlot && !s.ids.empty())
                deciding = &s;
        if (deciding && (!t || std::find(deciding->ids.begin(), deciding->ids.end(), t->nameId) == deciding->ids.end()))
            continue;
        // Only guests in state 5, those already taken in, count against the capacity; guests still
        // walking here do not.
        int users = 0;
        for (const Guest& other : guests)
            users += other.state == 5 && other.building == int(i);
        if (users >= info.capacity && only < 0) {
            sawFull = true;
            if (d < nearestFullD) {
                nearestFullD = d;
                nearestFull = int(i);
            }
            continue;
        }
        // For a building that guests set out from and return to, those out on the ride are limited
        // as well. They are matched by the object's id, not by its index in the list.
        if (info.userTracker && info.returnBuilding && only < 0) {
            int riders = 0;
            for (const Guest& other : guests)
                riders += other.ride != 0 && other.rideObject == o.id;
            int limit = info.strictCapacity;
            if (limit < 1) {
                int tiles = 0;
                // Without a strict capacity the limit comes from the size of the water at the
                // slot's exit. If several slots exit on water, the last one counts.
                for (const BuildingSlot& s : info.slots)
                    if (s.exitOnWater) {
                        const Point p = buildingPoint(o, float(s.exitX), float(s.exitY));
                        tiles = waterSize(int(std::floor(p.x)), int(std::floor(p.y)));
                    }
                // Roughly one rider per ten tiles, at most 10: 23 tiles give (23 + 7) / 10 = 3,
                // and 200 tiles give 20, cut to 10. With fewer than 3 tiles the limit is 0, so
                // nobody is let on.
                limit = std::min((tiles + 7) / 10, 10);
            }
            if (riders >= limit) {
                sawFull = true;
                continue;
            }
        }
        // Slot 0 serves as the probe: if the guest has a set for this need there, it must get a
        // slot of its own. Otherwise the building is approached by its door tiles further down.
        if (!buildingSet(g, info, need, 0).empty()) {
            int slotFound = -1, sx = 0, sy = 0;
            float slotD = std::numeric_limits<float>::infinity();
            for (size_t k = 0; k < info.slots.size(); ++k) {
                if (buildingSet(g, info, need, int(k)).empty())
                    continue;
                // A slot is taken as soon as another guest has chosen it, even one still walking,
                // because the state is not looked at here. Two guests therefore do not head for
                // the same seat.
                bool taken = false;
                for (const Guest& other : guests)
                    taken = taken || (other.id != g.id && other.building == int(i) && other.slot == int(k));
                if (taken)
                    continue;
                const BuildingSlot& s = info.slots[k];
                std::vector<std::pair<int32_t, int32_t>> points = s.entrances;
                if (points.empty())
                    points.push_back({s.entranceX, s.entranceY});
                for (const auto& [px, py] : points) {
                    const Point p = buildingPoint(o, float(px), float(py));
                    const int tx = floorTile(p.x), ty = floorTile(p.y);
                    if (!freeTile(map, fences, tx, ty))
                        continue;
                    // Squared distances are enough to find the nearest entrance within one
                    // building. Between buildings the distance d to the object's position decides
                    // instead.
                    const float sq = (p.x - g.x) * (p.x - g.x) + (p.y - g.y) * (p.y - g.y);
                    if (sq < slotD) {
                        slotD = sq;
                        slotFound = int(k);
                        sx = tx;
                        sy = ty;
                    }
                }
            }
            if (slotFound >= 0) {
                if (d < bestD) {
                    bestD = d;
                    best = int(i);
                    bestSlot = slotFound;
                    bestX = sx;
                    bestY = sy;
                }
                continue;
            }
            // With no free slot an ordinary search moves on to the next building. A search for one
            // given object goes on to its door tiles and leaves bestSlot at -1, which means a
            // plain stay.
            if (only < 0)
                continue;
        }
        std::vector<std::pair<int32_t, int32_t>> tiles = doors(o);
        if (tiles.empty()) {
            // Facings 2, 3, 6 and 7 turn the building sideways, so its two footprint sides swap.
            const bool turned = (o.facing & 6) == 2 || (o.facing & 6) == 6;
            const float hx = float(turned ? info.footprintY : info.footprintX) * 0.25f;
            const float hy = float(turned ? info.footprintX : info.footprintY) * 0.25f;
            // Without entrances, the footprint and a ring of one tile around it are tried. The
            // 0.01 keeps an edge lying exactly on a tile border from adding another tile: at x
            // 10.5 with a footprint of 2, hx is 0.5 and x runs from 9 to 11.
            for (int y = floorTile(o.y - hy) - 1; y <= floorTile(o.y + hy - 0.01f) + 1; ++y)
                for (int x = floorTile(o.x - hx) - 1; x <= floorTile(o.x + hx - 0.01f) + 1; ++x)
                    tiles.push_back({x, y});
        }
        // The first free tile in the list stands for the building, whatever its distance from the
        // guest.
        for (size_t k = 0; k < tiles.size(); ++k)
            if (freeTile(map, fences, tiles[k].first, tiles[k].second)) {
                if (d < bestD) {
                    bestD = d;
                    best = int(i);
                    bestSlot = -1;
                    bestX = tiles[k].first;
                    bestY = tiles[k].second;
                    // The door tiles after it, in case no route reaches the first one.
                    otherDoors.clear();
                    for (size_t j = k + 1; j < tiles.size(); ++j)
                        if (freeTile(map, fences, tiles[j].first, tiles[j].second))
                            otherDoors.push_back(tiles[j]);
                }
                break;
            }
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::seekBuilding", "", "Looks for a building for a need",
                   {{"need", need},
                    {"search radius", radius},
                    {"found", std::string(best >= 0 ? "yes"
                                          : sawFull ? "all full"
                                                    : "none in reach")},
                    {"distance", best >= 0 ? bestD : 0.0f}});
    if (best < 0) {
        // Callers can tell from this flag that a suitable building exists but could not take the
        // guest.
        searchFull = sawFull;
        // For these four needs the whole map is searched again without regard to radius, room or
        // guest kind. If any such building exists, searchFull is set even when nothing nearby was
        // full.
        if (only < 0 && (need == "food" || need == "drink" || need == "bathroom" || need == "gift")) {
            std::vector<int> all;
            for (size_t i = 0; i < count; ++i) {
                const PlacedObjects::Object& o = objects->objects[i];
                if (!o.excluded && buildingInfo(o.definitionPath()).satisfies.count(need))
                    all.push_back(int(i));
            }
            if (!all.empty()) {
                searchFull = true;
                // The draw is made even when no thought follows, so the sequence of random numbers
                // does not depend on thinkOnFail.
                const int pick = all[size_t(uniformInt(random, 0, int(all.size()) - 1))];
                if (thinkOnFail)
                    think(g, 10243, buildingName(objects->objects[size_t(pick)]));
                return false;
            }
        }
        // nearestFull is filled only by the capacity test. If the ride limit alone kept the guest
        // out, it is still -1 and the thought carries no name.
        if (sawFull && thinkOnFail)
            think(g, 10243, nearestFull >= 0 ? buildingName(objects->objects[size_t(nearestFull)]) : std::string());
        return false;
    }
    // A building reached by its door tiles: a path tile beside it that no route reaches (a piece of path cut
    // off by a tree or a hut) must not keep guests from the others.
    bool walking = walkTo(g, bestX, bestY, t ? t->walkSpeed : g.speed, false, -1);
    // The spare tiles are used only when the winner was reached by its doors. They may still
    // belong to an earlier candidate that a nearer building with slots has since beaten.
    if (bestSlot < 0)
        for (size_t k = 0; !walking && k < otherDoors.size(); ++k)
            walking = walkTo(g, otherDoors[k].first, otherDoors[k].second, t ? t->walkSpeed : g.speed, false, -1);
    if (!walking) {
        searchRouteFailed = true;
        return false;
    }
    // The guest is committed only once a route has been found. The set line of -1 and inside =
    // false mean that nothing at the building has begun yet; useBuilding takes over at the
    // entrance.
    g.tourGuide = -1;
    g.tourBonusGiven = false;
    g.building = best;
    g.slot = bestSlot;
    g.setLine = -1;
    g.inside = false;
    g.errand = need;
    g.state = 1;
    g.exhibit = -1;
    return true;
}

// Handles a guest who has arrived: it drops its trash, is turned away, or enters state 5 with
// either the slot's set or a plain stay. A building index that no longer fits the list is simply
// forgotten.
void Guests::useBuilding(Guest& g) {
    if (!objects || g.building < 0 || size_t(g.building) >= objects->objects.size()) {
        g.building = -1;
        return;
    }
    PlacedObjects::Object& o = objects->objects[size_t(g.building)];
    const BuildingInfo& info = buildingInfo(o.definitionPath());
    // Turns the guest towards the building. The 0.01 limit avoids dividing by a distance of nearly
    // 0 when it stands on the object's position.
    const float dx = o.x - g.x, dy = o.y - g.y, d = std::hypot(dx, dy);
    if (d > 0.01f) {
        g.dirX = dx / d;
        g.dirY = dy / d;
    }
    if (g.errand == "trash") {
        // A can takes litter until it holds 25; after that each piece becomes a trash pile at the
        // guest's feet. Either way the guest is rid of its litter, and the visit does not count as
        // a use.
        if (o.fillLevels) {
            if (o.fillAmount < 25)
                ++o.fillAmount;
            else if (piles)
                piles->add(Piles::Trash, -1, g.x, g.y);
        }
        g.hasLitter = false;
        turnedAway(g);
        return;
    }
    // A guest coming back from a ride has a ride number and skips these checks, so a full or dear
    // building cannot refuse its return.
    if (g.ride == 0) {
        int users = 0;
        for (const Guest& other : guests)
            users += other.id != g.id && other.state == 5 && other.building == g.building;
        const float price = askedPrice(o, info);
        const bool full = users >= info.capacity;
        // Reaching the limit already counts as too dear: with a default of 10 and a cItemExpensive
        // of 1.5, a price of 15 turns the guest away and 14.99 does not. Without commerce the
        // price is not judged at the door.
        const bool tooDear = !full && info.commerce && price >= economy.cItemExpensive * info.defaultCost;
        LabTrace::step("src/Guests", __LINE__, "Guests::useBuilding", "0x42c8af",
                       "At the entrance: room, and the price against cItemExpensive",
                       {{"building", o.typeName},
                        {"users", users},
                        {"cCapacity", info.capacity},
                        {"price", price},
                        {"default", info.defaultCost},
                        {"cItemExpensive", economy.cItemExpensive},
                        {"commerce", int(info.commerce)},
                        {"verdict", std::string(full      ? "full"
                                                : tooDear ? "too dear: not in"
                                                          : "in")}});
        // recentBuilding is told about refusals as well as visits, since outNow calls it for
        // guests who did get in.
        if (full || tooDear) {
            recentBuilding(g, o);
            if (tooDear) {
                think(g, 10073, buildingName(o));
                if (const Type* t = typeOf(g))
                    g.dHappiness += float(t->priceAngry1Change);
            } else {
                think(g, 10243, buildingName(o));
            }
            turnedAway(g);
            return;
        }
    }
    // State 5 makes the guest count as a user for everyone else's capacity checks, so it must be
    // set whichever kind of stay follows.
    g.state = 5;
    g.hidden = info.hideUser;
    if (g.slot >= 0 && size_t(g.slot) < info.slots.size()) {
        const std::string set = buildingSet(g, info, g.errand, g.slot);
        if (!set.empty()) {
            const BuildingSlot& s = info.slots[size_t(g.slot)];
            const Point at = buildingPoint(o, float(s.slotX), float(s.slotY));
            g.x = at.x;
            g.y = at.y;
            // The slot's facing is added to the object's and wrapped to eight directions: 6 + 3 =
            // 9 becomes 1. Facing 0 looks along negative y, and 1 gives about (0.71, -0.71).
            const float a = float((s.facing + o.facing) & 7) * 3.1415927f * 0.25f;
            g.dirX = std::sin(a);
            g.dirY = -std::cos(a);
            g.setLine = 0;
            g.inside = false;
            LabTrace::step("src/Guests", __LINE__, "Guests::useBuilding", "0x5ad535",
                           "At its slot: the building's set begins (b<name><goal><slot>)",
                           {{"set", set}, {"slot", g.slot}});
            if (buildingSetLine(g))
                return;
            // The set ended at once but had already taken the guest in. Going on would call
            // addUser a second time, with a second purchase and a second count.
            if (g.inside) {
                stand(g, 0);
                return;
            }
        }
    }
    addUser(g, o, info);
    // A building with no time, or a negative one, still keeps the guest for 0.5.
    stand(g, std::max(info.timeInside, 0.5f));
    if (!info.useSound.empty() && soundsOn && playUseSound)
        playUseSound(g.building);
}

// Starts the play that g.setLine points at and returns true, or returns false when the set is
// over. It does not step past the play it starts, so g.setLine has to be moved on before the next
// call.
bool Guests::buildingSetLine(Guest& g) {
    if (!objects || g.building < 0 || size_t(g.building) >= objects->objects.size()) {
        g.setLine = -1;
        return false;
    }
    PlacedObjects::Object& o = objects->objects[size_t(g.building)];
    const BuildingInfo& info = buildingInfo(o.definitionPath());
    const std::string set = buildingSet(g, info, g.errand, g.slot);
    const std::vector<Move> plays = set.empty() ? std::vector<Move>{} : behaviorSet(g, set);
    // Every way the set can finish once the building is known comes through here: the line is
    // reset, reverse play is switched off and the guest is put at its slot's exit. It returns
    // false so that callers can pass the result straight on.
    auto end = [&] {
        g.setLine = -1;
        g.playReverse = false;
        if (g.slot >= 0 && size_t(g.slot) < info.slots.size()) {
            const BuildingSlot& s = info.slots[size_t(g.slot)];
            const Point at = buildingPoint(o, float(s.exitX), float(s.exitY));
            g.x = at.x;
            g.y = at.y;
        }
        return false;
    };
    if (g.setLine < 0 || size_t(g.setLine) >= plays.size())
        return end();
    // An enter line takes no time, so the loop goes straight on to the next line. The inside flag
    // lets only the first of them call addUser and start the sound.
    while (plays[size_t(g.setLine)].func == "fenterbuilding") {
        if (!g.inside) {
            g.inside = true;
            LabTrace::step("src/Guests", __LINE__, "Guests::buildingSetLine", "0x5ad3a6",
                           "fEnterBuilding: taken in as the building's user", {{"set", set}, {"line", g.setLine}});
            addUser(g, o, info);
            if (!info.useSound.empty() && soundsOn && playUseSound)
                playUseSound(g.building);
        }
        if (size_t(++g.setLine) >= plays.size())
            return end();
    }
    const Move& m = plays[size_t(g.setLine)];
    // An exit line ends the set even when more lines follow it.
    if (m.func == "fexitbuilding")
        return end();
    const Type* t = typeOf(g);
    Animation* art = t && t->animations.count(m.anim) ? animation(g, m.anim) : nullptr;
    if (!art) {
        LabTrace::step("src/Guests", __LINE__, "Guests::buildingSetLine", "0x440b92",
                       "An animation the kind hasn't: the set fails", {{"set", set}, {"anim", m.anim}});
        return end();
    }
    const float frames = float(art->maxFrames), ms = float(art->frameTime);
    // The length of one run in seconds: 20 frames of 100 ms make 2. An animation without frames or
    // frame time counts as 1, which also keeps the division below away from 0.
    const double t1 = frames <= 0 || ms <= 0 ? 1.0 : double(frames) * double(ms) / 1000.0;
    double seconds = t1;
    if (m.func == "fplaytime") {
        // A whole number of plays, at least one, covering the play's time.
        const double want = std::clamp(double(m.time), 0.0, 3600.0);
        // With runs of 2 seconds, a time of 5 gives ceil(2.4995) = 3 runs, or 6 seconds, and a
        // time of 4 gives exactly 2. Taking off 0.001 keeps a tiny excess from costing a whole
        // extra run; a time of 0 still plays once.
        const double runs = std::max(1.0, std::ceil((want - 0.001) / t1 + 1e-9));
        seconds = t1 * std::min(runs, 100000.0);
    }
    play(g, m.anim, float(seconds));
    g.playReverse = m.func == "fplayreverse";
    // The count test comes first because indexing soundNames with an unknown name would add an
    // empty entry.
    if (!m.sound.empty() && soundsOn && soundNames.count(m.sound))
        SoundManager::instance().play(soundNames[m.sound], soundLevels[m.sound] + 600);
    LabTrace::step("src/Guests", __LINE__, "Guests::buildingSetLine", "0x440b92", "The set's next play",
                   {{"set", set}, {"line", g.setLine}, {"fn", m.func}, {"anim", m.anim}, {"seconds", float(seconds)}});
    return true;
}

// Counts the guest as a user and then does one of three things: hands out a fun gift, sells an
// item, or lets the guest consume what it brought. Each of the first two returns before the next,
// so a building that sells things does not also serve as a seat.
void Guests::addUser(Guest& g, PlacedObjects::Object& o, const BuildingInfo& info) {
    // A guest returning from a ride was counted when it set out.
    if (g.ride != 0)
        return;
    ++o.usersThisMonth;
    ++o.usersTotal;
    if (info.usedThought != 0)
        think(g, info.usedThought, "");
    LabTrace::step("src/Guests", __LINE__, "Guests::addUser", "0x42ce0a",
                   "Taken in as the building's user: cUsedThought, then what it buys or eats",
                   {{"building", o.typeName},
                    {"cUsedThought", info.usedThought},
                    {"fungift", int(info.satisfies.count("fungift"))},
                    {"sells", int(info.sells.size())}});
    if (info.satisfies.count("fungift")) {
        if (info.sells.empty())
            return;
        // Both ends of the draw are included, hence size - 1; the list must not be empty, which
        // was checked just above.
        const std::string& name = info.sells[size_t(uniformInt(random, 0, int(info.sells.size()) - 1))];
        ++o.sold[name];
        // Hand 2 is the one itemKind gives for "fungift". It is written directly, because the
        // guest's errand may name another need.
        g.carrying[2] = item(name).nameId;
        LabTrace::step("src/Guests", __LINE__, "Guests::addUser", "0x59cd02",
                       "A fun gift: one of its Sells, no price judged", {{"item", name}});
        return;
    }
    if (!info.sells.empty()) {
        // Each entry has the same chance, so an item listed twice among three entries is drawn two
        // times in three.
        const std::string name = info.sells[size_t(uniformInt(random, 0, int(info.sells.size()) - 1))];
        const float price = askedPrice(o, info);
        const Type* t = typeOf(g);
        // Both limits include their edge: with a default of 10, a cItemExpensive of 1.5 and a
        // cItemCheap of 0.75, 15 and above is too dear and 7.5 and below is a bargain. useBuilding
        // has already made the dear test for buildings with commerce, so here it matters mainly
        // for those without.
        const bool tooDear = price >= info.defaultCost * economy.cItemExpensive;
        const bool bargain = !tooDear && price <= info.defaultCost * economy.cItemCheap;
        const BuildingInfo& bought = item(name);
        LabTrace::step("src/Guests", __LINE__, "Guests::addUser", "0x42d1e2",
                       "What it buys: one of the building's Sells at random, the price judged",
                       {{"item", name},
                        {"of", int(info.sells.size())},
                        {"price", price},
                        {"default", info.defaultCost},
                        {"verdict", std::string(tooDear   ? "too dear: nothing"
                                                : bargain ? "a bargain"
                                                          : "fair")},
                        {"consumenow", int(bought.consumeNow)}});
        // Returning here leaves the sales count and the guest's hands untouched. The guest has
        // still been counted as a user and stays out its time.
        if (tooDear) {
            think(g, 10073, buildingName(o));
            if (t)
                g.dHappiness += float(t->priceAngry1Change);
            return;
        }
        if (bargain) {
            think(g, 10072, buildingName(o));
            if (t)
                g.dHappiness += float(t->priceHappy1Change);
        }
        ++o.sold[name];
        if (g.errand == "gift") {
            g.boughtSouvenir = true;
            g.wantsSouvenir = false;
        }
        // The empty word makes holdItem choose the hand by the errand. On an errand without a
        // hand, such as "bathroom", nothing is held or consumed, though the sale still counts.
        // Food that is not consumed now stays in hand 0, and outNow then sends the guest off to
        // eat it.
        if (holdItem(g, bought, "") && bought.consumeNow)
            consumeItem(g, bought);
        return;
    }
    const int kind = itemKind(g.errand);
    // The building is a seat for the errand: on "eat" the guest consumes what hand 0 holds. The
    // kind is tested before it is used as an index, since errands without a hand give -1.
    if (info.satisfies.count(g.errand) && kind >= 0 && g.carrying[size_t(kind)] != 0) {
        if (const BuildingInfo* held = itemById(g.carrying[size_t(kind)]))
            consumeItem(g, *held);
        // What was eaten at the seat is gone even when its item keeps it in the hand; otherwise the guest
        // would carry it from seat to seat for ever.
        g.carrying[size_t(kind)] = 0;
    }
}

// Settles a stay: mood and needs, price, payment, and then where the guest goes next. True means
// it already has something to do, a ride or a meal; false leaves it in state 1 with justDone set.
// Changes go into the d fields, added to whatever is already there.
bool Guests::outNow(Guest& g) {
    if (objects && g.building >= 0 && size_t(g.building) < objects->objects.size()) {
        PlacedObjects::Object& o = objects->objects[size_t(g.building)];
        const BuildingInfo& info = buildingInfo(o.definitionPath());
        const Type* t = typeOf(g);
        recentBuilding(g, o);
        float change = t && t->child ? info.childChange : info.adultChange;
        if (o.nameId != 0) {
            const std::vector<ResearchProgram*> upgrades = researchFor(Research::instance(), o.nameId);
            if (!upgrades.empty()) {
                // A chosen upgrade replaces the building's own change in happiness instead of
                // adding to it. The choice is clamped to the list, so a 5 with two upgrades picks
                // the second; the clamp needs a list that is not empty. Effect value 1 is for
                // adults and 2 for children.
                const ResearchProgram* p = upgrades[size_t(std::clamp(o.researchChoice, 0, int(upgrades.size()) - 1))];
                change = float(t && t->child ? p->effectValues[2] : p->effectValues[1]);
            }
        }
        // A guest about to set out gets the building's effects only when it returns, otherwise it
        // would get them twice.
        const bool rideAhead = info.returnBuilding && g.ride == 0;
        if (!rideAhead) {
            g.dHappiness += change;
            g.dHunger += info.hungerChange;
            g.dThirst += info.thirstChange;
            g.dBathroom += info.bathroomChange;
            g.dTired += info.energyChange;
        }
        // Takes off the whole of the present tiredness: a guest at 40 gets -40, on top of the
        // building's own energy change.
        if (g.errand == "energy")
            g.dTired -= g.tired;
        const float price = askedPrice(o, info);
        bool tooDear = false, bargain = false;
        // Buildings that sell items had their price judged at the purchase in addUser; judging it
        // here again would give the thought and the mood change twice.
        if (info.commerce && info.sells.empty()) {
            tooDear = price >= economy.cItemExpensive * info.defaultCost;
            bargain = !tooDear && price <= economy.cItemCheap * info.defaultCost;
        }
        LabTrace::step("src/Guests", __LINE__, "Guests::outNow", "0x42d858",
                       "The price: too dear (cItemExpensive) or a bargain (cItemCheap)? Paid if cCommerce",
                       {{"price", price},
                        {"default", info.defaultCost},
                        {"cItemCheap", economy.cItemCheap},
                        {"cItemExpensive", economy.cItemExpensive},
                        {"commerce", int(info.commerce)},
                        {"verdict", std::string(tooDear   ? "too dear"
                                                : bargain ? "a bargain"
                                                          : "fair")}});
        if (info.commerce) {
            // A price of 5 with a factor of 2 pays 10, or 20 while the doubling cheat is on.
            double paid = double(price) * double(info.priceFactor);
            if (RenameCheats::flags().doubleBuildingPay)
                paid *= 2;
            // One infinite or NaN payment would spoil both running totals for good, so such an
            // amount is left out.
            if (std::isfinite(paid)) {
                spent += paid;
                o.income += paid;
            }
        }
        if (tooDear || bargain) {
            think(g, tooDear ? 10073 : 10072, buildingName(o));
            if (t)
                g.dHappiness += float(tooDear ? t->priceAngry1Change : t->priceHappy1Change);
        }
        LabTrace::step("src/Guests", __LINE__, "Guests::outNow", "0x42d858", "Out of the building: what it did to them",
                       {{"building", o.typeName},
                        {"need", g.errand},
                        {"dHappy", g.dHappiness},
                        {"dHunger", g.dHunger},
                        {"dThirst", g.dThirst},
                        {"dBathroom", g.dBathroom},
                        {"dTired", g.dTired}});
        // The guest leaves on its ride with building and errand still set, which is why this
        // returns before they are cleared. A guest being put out skips the ride and is released
        // below.
        if (info.returnBuilding && g.ride == 0 && !puttingOut) {
            rideOut(g, o, info);
            return true;
        }
        if (info.returnBuilding && g.ride != 0) {
            // The returning guest is set down at the exit of the return slot, or of the last one
            // if there are several, before its ride is ended.
            for (const BuildingSlot& s : info.slots)
                if (s.isReturnSlot) {
                    const Point p = buildingPoint(o, float(s.exitX), float(s.exitY));
                    g.x = p.x;
                    g.y = p.y;
                }
            endRide(g);
        }
    }
    // Cleared only now, because the energy test and the trace above still read the errand.
    g.building = -1;
    g.errand.clear();
    g.hidden = false;
    g.state = 1;
    // Hand 0 holds food that was bought but not consumed. A seat empties this hand in addUser, so
    // a guest who has just eaten does not start again.
    if (g.carrying[0] != 0) {
        goEat(g);
        return true;
    }
    g.justDone = true;
    return false;
}

// Looks for a seat, and failing that sends the guest on a walk before it eats standing. A found
// seat needs nothing more here, because seekBuilding has already set the building, errand and
// state.
void Guests::goEat(Guest& g) {
    const bool found = seekBuilding(g, "eat", searchRadius, false, -1);
    LabTrace::step("src/Guests", __LINE__, "Guests::goEat", "0x59d479",
                   "Food in hand: a seat to eat it at (cSearchRadius)?",
                   {{"found", std::string(found ? "yes" : "no")}});
    if (found)
        return;
    g.state = 1;
    g.exhibit = -1;
    g.scenery = -1;
    // Marks the walk that comes before the meal; eatStanding sets the step to 0 when the meal
    // begins.
    g.eatStep = -2;
    const bool walking = walkAbout(g);
    LabTrace::step("src/Guests", __LINE__, "Guests::goEat", "0x52d955",
                   "No seat: a walk about first (Task6c_Eat), then it eats standing",
                   {{"walk about", std::string(walking ? "yes" : "none yet")}});
    // Without a walk to take, the guest gets only a brief stand.
    if (!walking)
        stand(g, 0.067f);
}

// Consumes what hand 0 holds, applies the type's change for having to stand, and starts the
// animation. With an empty hand or an unknown id there is no item effect, but the rest still
// happens.
void Guests::eatStanding(Guest& g) {
    if (const BuildingInfo* food = itemById(g.carrying[0]))
        consumeItem(g, *food);
    // Food that its item keeps in the hand is eaten up all the same, so that it is not eaten again.
    g.carrying[0] = 0;
    const Type* t = typeOf(g);
    if (t)
        g.dHappiness += float(t->standAndEatChange);
    LabTrace::step("src/Guests", __LINE__, "Guests::eatStanding", "0x52dd30",
                   "No seat: eats standing up (cStandAndEatChange, bEatStanding)",
                   {{"cStandAndEatChange", t ? t->standAndEatChange : 0}});
    g.state = 1;
    g.exhibit = -1;
    g.scenery = -1;
    g.eatStep = 0;
    // One second stands in when the type has no such animation or its timing is unusable;
    // otherwise one full run is played, so 30 frames of 100 ms last 3 seconds.
    float seconds = 1;
    if (Animation* art = t && t->animations.count("eatstanding") ? animation(g, "eatstanding") : nullptr)
        if (art->maxFrames > 0 && art->frameTime >= 1)
            seconds = float(art->maxFrames) * float(art->frameTime) / 1000.0f;
    play(g, "eatstanding", seconds);
}

// Adds an item's effects to the guest's pending changes, empties the hand that held it and leaves
// litter if the item makes any.
void Guests::consumeItem(Guest& g, const BuildingInfo& info) {
    if (info.consumedThought != 0)
        think(g, info.consumedThought, "");
    const Type* t = typeOf(g);
    g.dHappiness += t && t->child ? info.childHappyDelta : info.adultHappyDelta;
    g.dHunger += info.hungerDelta;
    g.dThirst += info.thirstDelta;
    g.dBathroom += info.bathroomDelta;
    g.dTired += info.energyDelta;
    LabTrace::step("src/Guests", __LINE__, "Guests::consumeItem", "0x42d380", "Consuming Item: what it does to them",
                   {{"item", info.item}, {"dHappy", g.dHappiness}, {"dHunger", g.dHunger}, {"dThirst", g.dThirst}});
    if (info.removeWhenConsumed) {
        // Empty hands hold 0, so searching for an item whose id is 0 would match one of them; such
        // an item is treated as not held. Otherwise the first hand with this id is emptied.
        auto hand = info.nameId == 0 ? g.carrying.end() : std::find(g.carrying.begin(), g.carrying.end(), info.nameId);
        // When no hand holds the item, its effects have been applied but no litter is left,
        // because this returns before the last line.
        if (hand == g.carrying.end())
            return;
        *hand = 0;
    }
    // Litter from an earlier item stays when this one makes none.
    g.hasLitter = g.hasLitter || info.trashWhenConsumed;
}

// Lets out every guest now using the building, with the usual effects and payment, and returns how
// many there were. Guests still walking towards it are not touched.
int Guests::putOut(int index) {
    int n = 0;
    for (size_t i = 0; i < guests.size(); ++i) {
        Guest& g = guests[i];
        if (g.state != 5 || g.building != index)
            continue;
        g.setLine = -1;
        g.playReverse = false;
        // The flag keeps outNow from sending the guest off on a ride from a building that is being
        // emptied. It is set only around the call, so ordinary departures are not affected.
        puttingOut = true;
        outNow(g);
        puttingOut = false;
        ++n;
    }
    return n;
}

// Must run while the object still stands at this index, since outNow reads its data there;
// afterwards the guests' indices fit the list without it. The result counts only the guests put
// out, not those whose walk was cut short.
int Guests::buildingRemoved(int index) {
    const int n = putOut(index);
    for (Guest& g : guests) {
        // This catches guests on their way here, and also one just put out with food in hand whose
        // search for a seat chose this same building again.
        if (g.building == index) {
            g.building = -1;
            g.errand.clear();
            g.route.clear();
            g.routeIndex = 0;
            g.justDone = true;
        } else if (g.building > index) {
            // Later objects move down one place in the list: when 4 is removed, a guest heading
            // for 7 must now point at 6.
            --g.building;
        }
    }
    return n;
}

// Compares definition paths, not single objects, so a visit to one building counts for all others
// with the same definition. An index outside the list gives false.
bool Guests::visitedObject(const Guest& g, int objectIndex) {
    if (!objects || objectIndex < 0 || size_t(objectIndex) >= objects->objects.size())
        return false;
    return recentKindsOfObjects(g).count(objects->objects[size_t(objectIndex)].definitionPath()) > 0;
}

} // namespace kx1
