// A guest watching an exhibit or gawking at scenery: the viewing area it stands in and the side it watches
// from, how long it gawks, what it thinks of the animals it sees, the donation when it is done, and the small
// acts while it watches (mimicking, testing an electric fence, tapping a tank's glass, a photo).

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "render/SoundManager.h"
#include "worldcore/WorldMap.h"
#include "zoo/Economy.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kx1 {

namespace {

// Rounds down, not toward zero: -0.5 lies on tile -1, where a plain cast would give tile 0.
int floorTile(float v) {
    return int(std::floor(v));
}

// Plays an animation once: its whole length, or 2 seconds when the guest has no such art.
void playOnce(Guests& guests, Guests::Guest& g, const std::string& name, int state) {
    float seconds = 2;
    const Animation* art = guests.animation(g, name);
    // frameTime is in milliseconds, so 10 frames of 100 make 1 second. Art without frames or with
    // no frame time keeps the 2 seconds, as it would otherwise end at once.
    if (art && art->maxFrames > 0 && art->frameTime >= 1)
        seconds = float(art->maxFrames) * float(art->frameTime) / 1000.0f;
    Guests::play(g, name, seconds);
    g.state = state;
}

// The four edges of a tile in the order north, east, south, west, with the direction toward each.
struct Side {
    // An edge is named by a tile and a 0 for its west side or a 1 for its north side, so
    // neighbouring tiles share one name for the edge between them.
    Fences::Edge edge;
    int dx, dy;
};
std::array<Side, 4> tileSides(int tx, int ty) {
    // The east edge is the west edge of the next tile, and the south edge is the north edge of the
    // tile below: for tile (4, 7) they are {0, 5, 7} and {1, 4, 8}. testFence and tapTank index
    // this order.
    return {{{{1, tx, ty}, 0, -1}, {{0, tx + 1, ty}, 1, 0}, {{1, tx, ty + 1}, 0, 1}, {{0, tx, ty}, -1, 0}}};
}

} // namespace

// Finds the viewing area the guest stands in, from viewAreaAt if that is set, else from the list
// viewAreas gives for its exhibit. An area that sees no tiles counts as none. The answer, not out,
// tells whether there is one, since out may be filled even when the answer is false.
bool Guests::viewArea(const Guest& g, ViewArea& out) const {
    const int tx = floorTile(g.x), ty = floorTile(g.y);
    if (viewAreaAt) {
        // With viewAreaAt a side must have been chosen by findViewSide first, and a guest standing
        // inside an exhibit has no viewing area.
        if (g.viewSide < 0 || (fences && fences->exhibitAt(tx, ty) >= 0))
            return false;
        return viewAreaAt(tx, ty, g.viewSide, out) && !out.seen.empty();
    }
    if (viewAreas && g.exhibit >= 0) {
        for (const ViewArea& a : viewAreas(g.exhibit))
            if (std::find(a.tiles.begin(), a.tiles.end(), std::pair<int, int>{tx, ty}) != a.tiles.end()) {
                out = a;
                // The area found in the list is marked with the guest's exhibit, so callers can
                // read area.exhibit the same way for both sources.
                out.exhibit = g.exhibit;
                return !out.seen.empty();
            }
    }
    return false;
}

// Guests per tile of the viewing area, times ten and cut to a whole number: 3 guests on 4 tiles
// give 7. Without an area or tiles it is 0, which also avoids dividing by zero.
int Guests::viewCrowd(const Guest& g) const {
    ViewArea a;
    if (!viewArea(g, a) || a.tiles.empty())
        return 0;
    return int(double(a.guests) / double(a.tiles.size()) * 10.0);
}

// Counts the animals standing on the tiles the guest's area sees, the sick among them and the
// different types. True means there is an area, not that there are animals in it, so callers must
// look at the counts as well.
bool Guests::animalsInView(const Guest& g, AnimalCount& out) const {
    out = AnimalCount{};
    ViewArea a;
    if (!animals || !viewArea(g, a))
        return false;
    // A set, so that each animal's tile is looked up quickly and a tile listed twice doesn't count
    // its animals twice.
    const std::set<std::pair<int, int>> seen(a.seen.begin(), a.seen.end());
    std::set<int> kinds;
    for (const Animals::Member& m : animals->members)
        if (seen.count({floorTile(m.x), floorTile(m.y)})) {
            ++out.seen;
            out.sick += m.sick;
            kinds.insert(m.type);
        }
    out.kinds = int32_t(kinds.size());
    return true;
}

// Chooses the side the guest watches from and leaves it in g.viewSide, or -1 if there is none.
// viewArea reads that field, so it has to be written before each try.
bool Guests::findViewSide(Guest& g) {
    g.viewSide = -1;
    ViewArea a;
    if (viewAreaAt) {
        // The top three bits of the draw give a start from 0 to 7. The loop then goes round all
        // eight sides, from 6 to 7, 0, 1 and so on, and keeps the first with an area.
        const uint32_t start = random() >> 29;
        for (uint32_t i = 0; i < 8; ++i) {
            g.viewSide = int32_t((start + i) % 8);
            if (viewArea(g, a))
                return true;
        }
        g.viewSide = -1;
        return false;
    }
    // The list of areas knows no sides, so 0 just marks that the guest has a place to watch from.
    g.viewSide = 0;
    if (viewArea(g, a))
        return true;
    g.viewSide = -1;
    return false;
}

// How long the guest gawks: a base from the exhibit's rating plus a share from the attractiveness
// of its animals. With rating 50, a draw of 3 and animals adding up to 95, it is gawkTimes[2] + 3
// + gawkAttractionTimes[3].
int Guests::gawkTime(const Guest& g) {
    const Type* t = typeOf(g);
    static const Type defaults;
    const Type& type = t ? *t : defaults;
    const int rating = exhibitRating ? exhibitRating(g.exhibit) : 0;
    // Drawn whatever the rating, though just the branch above 100 uses it. Moving it into that
    // branch would shift the later draws of the shared generator.
    const int r4 = uniformInt(random, 0, 3);
    // An entry missing from the list counts as 0, so a short list can't be read past its end.
    auto times = [&](size_t i) { return i < type.gawkTimes.size() ? type.gawkTimes[i] : 0; };
    int base = 0;
    if (rating <= -60)
        base = times(0);
    else if (rating > 100)
        base = 10 + r4;
    else {
        // Ratings from -59 to 100 get 0 to 5 on top of the listed time. At -60 or less the listed
        // time stands alone.
        const int u = uniformInt(random, 0, 5);
        base = (rating <= 20 ? times(1) : rating <= 60 ? times(2) : rating <= 80 ? times(3) : times(4)) + u;
    }
    int sum = 0;
    if (animals)
        for (const Animals::Member& m : animals->members)
            if (m.exhibit == g.exhibit && m.type >= 0 && size_t(m.type) < animals->types.size()) {
                const Animals::Type& s = animals->types[size_t(m.type)];
                // Babies count with the attractiveness of the baby form of their type.
                sum += m.baby ? s.baby.cattractiveness : s.cattractiveness;
            }
    // Each limit belongs to the band above it: a sum of 19 is band 0 and 20 is band 1. From 200 on
    // it is band 5, the last.
    const size_t band = sum < 20 ? 0 : sum < 50 ? 1 : sum < 90 ? 2 : sum < 150 ? 3 : sum < 200 ? 4 : 5;
    return base + (band < type.gawkAttractionTimes.size() ? type.gawkAttractionTimes[band] : 0);
}

// Starts a watch. It finds a side, turns away a guest who has been here, notes the kinds in view,
// sets the end time and plays the first gawk. On false the exhibit is cleared and the guest does
// not watch.
bool Guests::viewBegin(Guest& g) {
    g.viewUntil = 0;
    if (!findViewSide(g)) {
        LabTrace::step("src/Guests", __LINE__, "Guests::viewBegin", "0x42e527",
                       "Can't watch: no viewing area at its tile", {{"exhibit", g.exhibit}});
        g.exhibit = -1;
        return false;
    }
    // A guest on a tour watches even if it has been here. Others forget their visited tiles and
    // start counting anew, so this exhibit does not stay closed to them.
    if (g.tourGuide < 0 && visited(g, g.exhibit)) {
        LabTrace::step("src/Guests", __LINE__, "Guests::viewBegin", "0x42e527",
                       "Been to this exhibit: its visited list emptied, its visit count 0", {{"exhibit", g.exhibit}});
        g.recentTiles.clear();
        g.visits = 0;
        g.exhibit = -1;
        return false;
    }
    ViewArea area;
    // findViewSide keeps its area to itself, so it is fetched again here for the side just chosen.
    viewArea(g, area);
    std::vector<int32_t> fresh;
    if (animals && !area.seen.empty())
        for (const auto& [sx, sy] : area.seen)
            for (const Animals::Member& m : animals->members)
                if (floorTile(m.x) == sx && floorTile(m.y) == sy && m.type >= 0 &&
                    size_t(m.type) < animals->types.size()) {
                    // Kinds are remembered by name id, the number mimic compares, and a kind seen
                    // several times is noted once.
                    const int32_t kind = animals->types[size_t(m.type)].nameId;
                    if (std::find(fresh.begin(), fresh.end(), kind) == fresh.end())
                        fresh.push_back(kind);
                }
    const size_t n = fresh.size(), m = g.recentKinds.size();
    // At most five kinds are remembered, and the oldest, at the front, make room. With 4
    // remembered and 3 new, 2 are dropped and all 3 fit. With 2 remembered and 7 new, both are
    // dropped and the first 5 of the new ones are taken.
    if (n + m > 5)
        g.recentKinds.erase(g.recentKinds.begin(), g.recentKinds.begin() + long(std::min(m, n + m - 5)));
    const size_t room = 5 - std::min<size_t>(5, g.recentKinds.size());
    g.recentKinds.insert(g.recentKinds.end(), fresh.begin(), fresh.begin() + long(std::min(n, room)));
    const int seconds = gawkTime(g);
    g.viewStart = time;
    g.viewUntil = time + seconds;
    // A random tile of the exhibit goes into the guest's recent tiles. The tile set is known not
    // to be empty here, which the draw up to size - 1 needs. Guests on a tour skip this, as they
    // skip the visited test above.
    if (g.tourGuide < 0 && fences)
        if (const Fences::Exhibit* e = fences->exhibit(g.exhibit); e && !e->tiles.empty()) {
            auto it = e->tiles.begin();
            std::advance(it, uniformInt(random, 0, int(e->tiles.size()) - 1));
            recentTile(g, it->first, it->second);
        }
    LabTrace::step("src/Guests", __LINE__, "Guests::viewBegin", "0x42e527",
                   "Viewing animals (its area, the gawk time, the kinds it sees)",
                   {{"exhibit", g.exhibit},
                    {"way", g.viewSide},
                    {"seconds", seconds},
                    {"kinds seen", int(n)},
                    {"recent kinds", int(g.recentKinds.size())}});
    playGawk(g);
    // The guide's bonus is given once per guest, at its first successful watch while the guide is
    // guiding; tourBonusGiven guards against a second. Without a guideValue function it is 30.
    if (g.tourGuide >= 0 && !g.tourBonusGiven && isGuiding && isGuiding(g.tourGuide)) {
        g.dHappiness += float(guideValue ? guideValue(g.tourGuide) : 30);
        g.tourBonusGiven = true;
    }
    return true;
}

// Picks gawking, taking a photo or standing by weight, turns the guest to the middle of the
// exhibit and plays it. With weights 45, 10 and 45, draws 0 to 44 gawk, 45 to 54 take a photo and
// 55 to 99 stand.
void Guests::playGawk(Guest& g) {
    const Type* t = typeOf(g);
    const std::array<int32_t, 3> w = t ? t->gawkWeights : std::array<int32_t, 3>{45, 10, 45};
    // The upper end is held at 0, since uniformInt needs a range that is not upside down. If all
    // weights are 0, the draw is 0 and the guest stands.
    const int u = uniformInt(random, 0, std::max(0, w[0] + w[1] + w[2] - 1));
    const char* name = u < w[0] ? "gawk1" : u < w[0] + w[1] ? "camera" : "stand";
    if (const Fences::Exhibit* e = fences ? fences->exhibit(g.exhibit) : nullptr; e && !e->tiles.empty()) {
        // Averages the tile centres, hence the half added to each coordinate.
        double cx = 0, cy = 0;
        for (const auto& [x, y] : e->tiles) {
            cx += x + 0.5;
            cy += y + 0.5;
        }
        const float dx = float(cx / double(e->tiles.size())) - g.x, dy = float(cy / double(e->tiles.size())) - g.y;
        const float d = std::hypot(dx, dy);
        // Right on the middle there is no direction to take, and dividing by a length near 0 would
        // spoil it, so the old one stays.
        if (d > 0.01f) {
            g.dirX = dx / d;
            g.dirY = dy / d;
        }
    }
    playOnce(*this, g, name, 2);
    if (std::string(name) == "camera" && soundsOn)
        SoundManager::instance().play("guests/cam1", 1000);
}

// Id of an animal of the exhibit whose happiness lies from low to high, or -1 if none does. From a
// random place k it takes the first that fits at or after k, else the last that fits before it. If
// numbers 1 and 3 of five fit, k = 2 and k = 4 both give 3.
int Guests::pickAnimal(int exhibit, int low, int high) {
    if (!animals)
        return -1;
    std::vector<const Animals::Member*> list;
    for (const Animals::Member& m : animals->members)
        if (m.exhibit == exhibit)
            list.push_back(&m);
    if (list.empty())
        return -1;
    const int k = uniformInt(random, 0, int(list.size()) - 1);
    int answer = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const int h = int(list[i]->happiness);
        if (h < low || h > high)
            continue;
        answer = list[i]->id;
        if (int(i) >= k)
            break;
    }
    return answer;
}

// Adds to the guest's dHappiness and gives it thoughts for what is in view: sick animals, the
// exhibit's rating, many kinds and a crowd. It chooses the viewing side anew, so g.viewSide may
// differ afterwards.
void Guests::viewing(Guest& g) {
    if (!viewAreaAt && !(g.state == 2 && g.exhibit >= 0))
        return;
    LabTrace::Scope scope("src/Guests", __LINE__, "Guests::viewing", "0x43afde",
                          "What it thinks of what it's watching");
    AnimalCount seen;
    // The order matters: animalsInView needs the side findViewSide has just set. An area without
    // animals brings no opinion at all, not even about the crowd.
    if (!findViewSide(g) || !animalsInView(g, seen) || seen.seen <= 0)
        return;
    const Type* t = typeOf(g);
    if (!t)
        return;
    ViewArea area;
    viewArea(g, area);
    // The area may name the exhibit it looks into; if it doesn't, the exhibit the guest came for
    // is used.
    const int ex = area.exhibit >= 0 ? area.exhibit : g.exhibit;
    // Thinks about one animal of the exhibit within the happiness range, and gives its name along.
    // If no animal fits there is no thought, but the change in happiness made beside it still
    // counts.
    auto animalThought = [&](int id, int low, int high) {
        const int a = pickAnimal(ex, low, high);
        if (a < 0)
            return;
        const Animals::Member* m = animals ? animals->member(a) : nullptr;
        think(g, id, m ? m->name : std::string(), a, ex);
    };
    if (seen.sick > 0) {
        // Applied once, however many animals are sick. More than one adds a further thought.
        g.dHappiness += float(t->sickAnimalChange);
        if (seen.sick > 1)
            think(g, 10096, "");
        animalThought(10545, -100, 100);
    }
    const int rating = exhibitRating ? exhibitRating(ex) : 0;
    struct Band {
        int from;
        int32_t Type::*change;
        int id, low, high;
    };
    // Ordered from the highest rating down, and the first row whose limit is reached applies: a
    // rating of 70 misses 81 and takes the row of 61, with a thought about an animal of happiness
    // 61 to 80. The last row starts at INT32_MIN, so each rating finds a row.
    static const Band bands[] = {
        {81, &Type::happyAnimalChange1, 10098, 81, 100},   {61, &Type::happyAnimalChange2, 10281, 61, 80},
        {0, &Type::angryAnimalChange1, 10282, 0, 60},      {-60, &Type::angryAnimalChange1, 10284, -61, -1},
        {-80, &Type::angryAnimalChange2, 10283, -80, -61}, {INT32_MIN, &Type::angryAnimalChange3, 10099, -100, -81}};
    for (const Band& b : bands)
        if (rating >= b.from) {
            g.dHappiness += float(t->*b.change);
            animalThought(b.id, b.low, b.high);
            break;
        }
    LabTrace::step("src/Guests", __LINE__, "Guests::viewing", "0x43afde", "What it sees",
                   {{"animals seen", seen.seen},
                    {"kinds", seen.kinds},
                    {"sick", seen.sick},
                    {"suitability", rating},
                    {"dHappy", g.dHappiness}});
    if (seen.kinds >= t->differentSpeciesThreshold) {
        g.dHappiness += float(t->differentSpeciesChange);
        think(g, 10100, "");
        LabTrace::step("src/Guests", __LINE__, "Guests::viewing", "0x43afde",
                       "Many kinds seen: happier (cDifferentSpeciesThreshold)", {{"kinds", seen.kinds}});
    }
    const int crowd = viewCrowd(g);
    if (crowd >= t->crowdedViewingThreshold) {
        g.dHappiness += float(t->crowdedViewingChange);
        animalThought(10102, -100, 100);
        LabTrace::step("src/Guests", __LINE__, "Guests::viewing", "0x43ba98",
                       "Crowded: unhappier (cCrowdedViewingThreshold)",
                       {{"crowd", crowd}, {"cCrowdedViewingThreshold", t->crowdedViewingThreshold}});
    }
}

// Ends a watch: books the time watched, works out a donation and clears the viewing fields.
// testFence calls it too, when a zap cuts the watch short.
void Guests::viewDone(Guest& g) {
    // Held at 0 or more, so a start time later than the present can't take time away from the
    // exhibit's total.
    const double watched = std::max(0.0, time - g.viewStart);
    exhibitIncome[g.exhibit][0] += watched;
    int rating = exhibitRating ? exhibitRating(g.exhibit) : 0;
    int bonus = 0, n = 0;
    bool sick = false;
    const int tx = floorTile(g.x), ty = floorTile(g.y);
    if (viewAreas || viewAreaAt) {
        AnimalCount seen;
        if (animalsInView(g, seen)) {
            n = seen.seen;
            sick = seen.sick > 0;
        }
        ViewArea area;
        if (viewAreaAt) {
            // The same tests as in viewArea, made here because the area also supplies the exhibit
            // whose rating counts and the guide bonus.
            if (g.viewSide >= 0 && !(fences && fences->exhibitAt(tx, ty) >= 0) &&
                viewAreaAt(tx, ty, g.viewSide, area) && !area.seen.empty()) {
                if (area.exhibit >= 0)
                    rating = exhibitRating ? exhibitRating(area.exhibit) : 0;
                bonus = area.guideBonus;
            }
        } else if (viewArea(g, area)) {
            bonus = guideBonusAt ? guideBonusAt(g.exhibit) : 0;
        }
    } else if (animals) {
        // With no source of viewing areas, all animals of the exhibit count as seen.
        for (const Animals::Member& m : animals->members)
            if (m.exhibit == g.exhibit) {
                ++n;
                sick = sick || m.sick;
            }
    }
    // Must come before the fields are cleared below, as the viewing area depends on the guest's
    // side and exhibit.
    const int crowd = viewCrowd(g);
    double f = 0;
    if (n > 0 && !sick && crowd < 50) {
        // Grows with the time watched and with the rating plus the guide bonus. If those two add
        // up to 0 or less, f is not above 0 and nothing is given.
        f = watched * 72000000000.0 * double(economy.cAdmissionMultiple) * double(rating + bonus) * 0.01;
        if (RenameCheats::flags().doubleViewDonation)
            f *= 2;
        if (f > 0) {
            // The limit comes after the doubling, so a single watch brings at most 10 with or
            // without the cheat.
            f = std::min(f, 10.0);
            donations += f;
            exhibitIncome[g.exhibit][1] += f;
        }
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::viewDone", "0x42ea14",
                   "Done watching: a donation (healthy, not crowded)",
                   {{"seconds watched", float(watched)},
                    {"suitability", rating},
                    {"tour bonus", bonus},
                    {"donation", float(f > 0 ? f : 0)}});
    // Cleared last, because the code above reads these fields. justDone marks the guest as having
    // finished.
    g.viewSide = -1;
    g.viewUntil = 0;
    g.exhibit = -1;
    g.justDone = true;
}

// One small act during a watch. They are tried in this order and the first that happens ends the
// search; if none does, the guest goes on gawking.
void Guests::viewExtras(Guest& g) {
    if (!mimic(g) && !testFence(g) && !tapTank(g))
        playGawk(g);
}

bool Guests::mimic(Guest& g) {
    const Type* t = typeOf(g);
    const char* name = nullptr;
    int kind = 0;
    // Goes from the newest kind back to the oldest and stops at the first with a mimicking
    // animation, so kind still holds that one afterwards.
    for (auto it = g.recentKinds.rbegin(); it != g.recentKinds.rend() && !name; ++it) {
        kind = *it;
        if (kind == 5003 || kind == 5021)
            name = "mimic";
        else if (kind == 5085 || kind == 5097 || kind == 5098 || kind == 5099 || kind == 5326 || kind == 5327)
            name = "mimic2";
    }
    if (!name)
        return false;
    const int roll = uniformInt(random, 0, 99);
    const int chance = t ? t->mimicChance : 0;
    LabTrace::step("src/Guests", __LINE__, "Guests::mimic", "0x425a15", "Mimics an animal it saw? (cMimicChance)",
                   {{"kind", kind}, {"roll", roll}, {"cMimicChance", chance}});
    // The roll is from 0 to 99, so a chance of 15 succeeds on 0 to 14, and a chance of 0 can't
    // succeed.
    if (roll >= chance)
        return false;
    playOnce(*this, g, name, 2);
    return true;
}

// Lets the guest touch a live electric fence beside its tile. A zap changes its happiness, makes
// it think of the exhibit and ends the watch. True means the zap animation is playing.
bool Guests::testFence(Guest& g) {
    const Type* t = typeOf(g);
    // Types without the chance or the animation leave before the roll and so use no draw.
    if (!t || t->testFenceChance < 1 || !t->animations.count("fencezap"))
        return false;
    const int roll = uniformInt(random, 0, 99);
    if (roll >= t->testFenceChance || !fences)
        return false;
    const int tx = floorTile(g.x), ty = floorTile(g.y);
    const float fx = g.x - float(tx), fy = g.y - float(ty);
    // In the order of tileSides. The half of the tile the guest stands in decides, so two sides
    // qualify: at 0.3 across and 0.8 down they are south and west. The first of them with a live
    // fence is taken.
    const bool toward[4] = {fy <= 0.5f, fx > 0.5f, fy > 0.5f, fx <= 0.5f};
    const std::array<Side, 4> sides = tileSides(tx, ty);
    const Side* hit = nullptr;
    for (int i = 0; i < 4 && !hit; ++i)
        if (toward[i] && fences->live(sides[size_t(i)].edge))
            hit = &sides[size_t(i)];
    if (!hit)
        return false;
    LabTrace::Scope scope("src/Guests", __LINE__, "Guests::testFence", "0x425af4", "Tests an electric fence");
    g.dirX = float(hit->dx);
    g.dirY = float(hit->dy);
    const float before = g.dHappiness;
    g.dHappiness += float(t->zapHappinessHit);
    // The count test comes first because indexing the map with a missing name would add an empty
    // entry.
    if (soundsOn && soundNames.count("zap"))
        SoundManager::instance().play(soundNames["zap"], soundLevels["zap"] + 600);
    // Fetched before viewDone, which clears the side and the exhibit this lookup depends on.
    ViewArea area;
    viewArea(g, area);
    const int ex = area.exhibit >= 0 ? area.exhibit : g.exhibit;
    std::string exhibitName;
    if (const Fences::Exhibit* e = fences->exhibit(ex)) {
        exhibitName = e->name;
        think(g, 10249, e->name);
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::testFence", "0x425af4", "Zapped testing the fence",
                   {{"roll", roll},
                    {"cTestFenceChance", t->testFenceChance},
                    {"cZapHappinessHit", t->zapHappinessHit},
                    {"happiness to come", g.dHappiness, before},
                    {"exhibit", exhibitName}});
    viewDone(g);
    // Played after viewDone, with state 1 and not the 2 that gawking uses, as the watch is over.
    playOnce(*this, g, "fencezap", 1);
    return true;
}

// Lets the guest tap the glass of a tank beside its tile, if the roll succeeds and the wall stands
// at a height it can reach. The roll is drawn before the other tests, so a call uses a draw even
// if there is no tank.
bool Guests::tapTank(Guest& g) {
    const Type* t = typeOf(g);
    const int roll = uniformInt(random, 0, 99);
    if (!t || roll >= t->tapWallChance || !map || !fences)
        return false;
    const int tx = floorTile(g.x), ty = floorTile(g.y);
    const WorldMap::Tile* own = map->tile(tx, ty);
    if (!own)
        return false;
    const std::array<Side, 4> sides = tileSides(tx, ty);
    int way = -1;
    const WorldMap::Tile* ground = nullptr;
    const Fences::Exhibit* tank = nullptr;
    for (int i = 0; i < 4 && way < 0; ++i) {
        const Fences::Piece* p = fences->at(sides[size_t(i)].edge);
        // An edge without a piece, with a type outside the list or with a fence that is no tank
        // wall is passed over.
        if (!p || p->type < 0 || size_t(p->type) >= fences->types.size() || !fences->types[size_t(p->type)].tankWall)
            continue;
        // A wall may have a tank on either side; the piece's own tank is preferred to the other.
        const Fences::Exhibit* e = fences->exhibit(p->tank >= 0 ? p->tank : p->otherTank);
        if (!e || e->wallHeight <= 0)
            continue;
        // The wall stands on the ground of the tile its piece belongs to, which is the guest's own
        // tile or the neighbour across the edge.
        const WorldMap::Tile* wall =
            p->tileX == tx && p->tileY == ty ? own : map->tile(tx + sides[size_t(i)].dx, ty + sides[size_t(i)].dy);
        if (!wall)
            continue;
        way = i;
        ground = wall;
        tank = e;
    }
    if (way < 0)
        return false;
    const int h = own->height, l = ground->height, wallH = tank->wallHeight;
    LabTrace::step("src/Guests", __LINE__, "Guests::tapTank", "0x425a85",
                   "Taps a tank's glass? (its height over the guest's ground)",
                   {{"roll", roll},
                    {"cTapWallChance", t->tapWallChance},
                    {"way", 2 * way},
                    {"wall height", wallH},
                    {"wall ground", l},
                    {"guest ground", h}});
    // The foot of the wall may be at most one step above the guest's ground, and its top must be
    // above that ground. From ground 2, a wall of height 1 on ground 3 can be tapped, one on
    // ground 4 is too high, and a wall of height 2 on ground 0 ends at the guest's feet.
    if (l > h + 1 || l + wallH <= h)
        return false;
    g.dirX = float(sides[size_t(way)].dx);
    g.dirY = float(sides[size_t(way)].dy);
    // A sequence of plays is already running, so the guest is just turned to the glass and the
    // sequence is not started again.
    if (g.playIndex >= 0)
        return true;
    return tapPlay(g, 0);
}

// Lets the guest look at a piece of scenery once, with an act chosen by how much its type likes
// the object.
void Guests::gawkScenery(Guest& g) {
    const int id = g.scenery;
    g.scenery = -1;
    // Set in advance so that each early return below ends the stop. It is taken back once an
    // animation has really started.
    g.justDone = true;
    if (!objects || objects->objects.empty())
        return;
    const PlacedObjects::Object* obj = nullptr;
    for (const PlacedObjects::Object& o : objects->objects)
        if (o.id == id)
            obj = &o;
    if (!obj)
        return;
    recentTile(g, floorTile(obj->x), floorTile(obj->y));
    const BuildingInfo& info = buildingInfo(obj->definitionPath());
    const Type* t = typeOf(g);
    // An object without an entry for this guest type has a bonus of 0, which falls in band 1.
    int bonus = 0;
    if (t)
        if (auto found = info.estheticBonus.find(t->nameId); found != info.estheticBonus.end())
            bonus = found->second;
    // The upper limits belong to their band: a bonus of 10 is band 2, 11 is band 3. Band 3 uses
    // the weights read from "bgawkobj4". Above 100 there is no band, and the guest does nothing.
    const int band = bonus < 0      ? 0
                     : bonus <= 5   ? 1
                     : bonus <= 10  ? 2
                     : bonus <= 15  ? 3
                     : bonus <= 25  ? 4
                     : bonus <= 100 ? 5
                                    : -1;
    if (band < 0)
        return;
    const std::array<int32_t, 3> w = t ? t->gawkObjectWeights[size_t(band)] : std::array<int32_t, 3>{45, 10, 45};
    // As in playGawk, the range is held at 0 or more, which matters here because these weights are
    // loaded without a check of their sum.
    const int u = uniformInt(random, 0, std::max(0, w[0] + w[1] + w[2] - 1));
    const char* name = u < w[0] ? "gawk1" : u < w[0] + w[1] ? "camera" : "stand";
    const float dx = obj->x - g.x, dy = obj->y - g.y, d = std::hypot(dx, dy);
    if (d > 0.01f) {
        g.dirX = dx / d;
        g.dirY = dy / d;
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::gawkScenery", "0x4a6d68",
                   "Looks at scenery (bGawkObject by its EstheticBonus)",
                   {{"object", obj->typeName}, {"bonus", bonus}, {"band", band + 1}, {"doing", std::string(name)}});
    playOnce(*this, g, name, 2);
    g.exhibit = -1;
    g.justDone = false;
    if (info.usedThought != 0)
        think(g, info.usedThought, "");
    if (std::string(name) == "camera" && soundsOn)
        SoundManager::instance().play("guests/cam1", 1000);
}

// The path tiles from which an exhibit can be watched: those sharing an edge with one of its tiles
// and lying in no exhibit themselves. An unknown exhibit or a missing map gives an empty list.
std::vector<std::pair<int, int>> Guests::viewingTiles(int exhibit) const {
    std::vector<std::pair<int, int>> out;
    const Fences::Exhibit* e = fences ? fences->exhibit(exhibit) : nullptr;
    if (!e)
        return out;
    static const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [x, y] : e->tiles)
        for (const auto& s : steps) {
            const std::pair<int, int> n{x + s[0], y + s[1]};
            if (e->tiles.count(n) || !map || map->pathAt(n.first, n.second) < 0 ||
                fences->exhibitAt(n.first, n.second) >= 0)
                continue;
            // A path tile in a corner of the exhibit borders two of its tiles and would otherwise
            // be listed twice.
            if (std::find(out.begin(), out.end(), n) == out.end())
                out.push_back(n);
        }
    return out;
}

} // namespace kx1
