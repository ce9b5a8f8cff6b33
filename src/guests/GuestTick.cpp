// A guest's status tick once a game second: the gathered changes applied, the fear of loose predators, the
// wish to leave, the four needs, litter, souvenirs, the viewing and surroundings checks and the water check;
// thoughts; the 5x5-tile blocks that count guests, beauty and stink; the zoo's scenery value; the nearest
// dangerous animal; the tiles a guest may stand on off the paths; and the swim back to a path.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Rounds down, so positions just below zero land on tile -1 and not on tile 0.
int tileOf(float v) {
    return int(std::floor(v));
}

// One need of the status tick.
struct Need {
    // Pointers to members let needCheck run the same steps for each need. This one counts the
    // ticks down to the next check.
    int32_t Guests::Guest::*countdown;
    // Gathers changes during a tick; the next tick adds them to the value and clears them.
    float Guests::Guest::*pending;
    float Guests::Guest::*value;
    int32_t Guests::Type::*rise;
    int32_t Guests::Type::*threshold;
    int32_t Guests::Type::*limit; // null: 100
    // Change in happiness at a check that finds the value at its limit.
    int32_t Guests::Type::*anger;
    int32_t Guests::Type::*period;
    int thought;
    // Thought for a search that found no building; the field before it is the thought that comes
    // with the wish itself.
    int noneFound;
    const char* name;
    int carried; // the hand that satisfies it, -1 none
};

// The order matters: needCheck treats index 1 as hunger, where the errand "eat" counts too, and
// index 3 as energy, which searches a different radius. A new row also needs the loop in tick
// widened.
const Need kNeeds[] = {
    {&Guests::Guest::bathroomCheck, &Guests::Guest::dBathroom, &Guests::Guest::bathroom,
     &Guests::Type::bathroomIncrement, &Guests::Type::bathroomThreshold, nullptr, &Guests::Type::angryBathroomChange,
     &Guests::Type::bathroomCheck, 10084, 10086, "bathroom", -1},
    {&Guests::Guest::hungerCheck, &Guests::Guest::dHunger, &Guests::Guest::hunger, &Guests::Type::hungerIncrement,
     &Guests::Type::hungerThreshold, nullptr, &Guests::Type::angryFoodChange, &Guests::Type::hungerCheck, 10079, 10081,
     "food", 0},
    {&Guests::Guest::thirstCheck, &Guests::Guest::dThirst, &Guests::Guest::thirst, &Guests::Type::thirstIncrement,
     &Guests::Type::thirstThreshold, nullptr, &Guests::Type::angryThirstChange, &Guests::Type::thirstyCheck, 10082,
     10083, "drink", 1},
    {&Guests::Guest::energyCheck, &Guests::Guest::dTired, &Guests::Guest::tired, &Guests::Type::energyIncrement,
     &Guests::Type::energyThreshold, &Guests::Type::maxEnergy, &Guests::Type::angryEnergyChange,
     &Guests::Type::energyCheck, 10092, 10093, "energy", -1},
};

} // namespace

// Runs the checks in a fixed order. What they add to the gathered changes takes effect only at the
// start of the next tick, so the checks of one tick see the same happiness and needs.
void Guests::tick(Guest& g) {
    LabTrace::Scope scope("src/Guests", __LINE__, "Guests::tick", "", "A guest's status tick (once a second)");
    const Type* type = typeOf(g);
    if (!type)
        return;
    const Type& t = *type;
    // 1. The changes gathered since the last tick.
    const float was[5] = {g.happiness, g.hunger, g.thirst, g.bathroom, g.tired};
    // Happiness runs from -100 to 100, the needs from 0 to 100. A hunger of 98 with a gathered 5
    // ends at 100, and the rest is lost.
    g.happiness = std::clamp(g.happiness + g.dHappiness, -100.0f, 100.0f);
    g.hunger = std::clamp(g.hunger + g.dHunger, 0.0f, 100.0f);
    g.thirst = std::clamp(g.thirst + g.dThirst, 0.0f, 100.0f);
    g.bathroom = std::clamp(g.bathroom + g.dBathroom, 0.0f, 100.0f);
    g.tired = std::clamp(g.tired + g.dTired, 0.0f, 100.0f);
    LabTrace::step("src/Guests", __LINE__, "Guests::tick", "", "Takes what the last checks found",
                   {{"happiness", g.happiness, was[0]},
                    {"hunger", g.hunger, was[1]},
                    {"thirst", g.thirst, was[2]},
                    {"bathroom", g.bathroom, was[3]},
                    {"tired", g.tired, was[4]}});
    // Cleared before the checks below, which start gathering for the next tick.
    g.dHappiness = g.dHunger = g.dThirst = g.dBathroom = g.dTired = 0;

    const int tx = tileOf(g.x), ty = tileOf(g.y);
    const bool inExhibit = fences && fences->exhibitAt(tx, ty) >= 0;

    // 2. Fear wears off.
    if (--g.sawAnimalReset < 0) {
        // One less than the period, because the check fires when the countdown drops below zero: a
        // period of 5 stores 4 and fires on the fifth tick. The other countdowns here work the
        // same way.
        g.sawAnimalReset = t.sawAnimalReset - 1;
        // Outside the exhibits fear lasts as long as any animal is escaped, however far away.
        // Inside one it ends once no dangerous animal is found nearby.
        if (g.afraid) {
            if (!inExhibit && (!animals || animals->escapedCount() == 0))
                g.afraid = false;
            else if (inExhibit && nearestPredator(g) < 0)
                g.afraid = false;
        }
    }

    // 3. Loose predators.
    if (--g.chaseCheck < 0) {
        g.chaseCheck = t.chaseCheck - 1;
        // A guest already running (4), caught (6) or in the water (7) is left alone, so a flight
        // or a caught set is not started over.
        if (g.state != 4 && g.state != 6 && g.state != 7) {
            const int found = nearestPredator(g);
            const Animals::Member* animal = found >= 0 && animals ? animals->member(found) : nullptr;
            if (!animal) {
                // Only the nearness is cleared; the fear itself waits for step 2.
                g.predatorNear = false;
            } else {
                LabTrace::step(
                    "src/Guests", __LINE__, "Guests::tick", "0x43abf9",
                    "A predator near: afraid, no longer leaving, runs (cEscapedAnimalChange)",
                    {{"animal", animal->name}, {"was leaving", int(g.leaving)}, {"in an exhibit", int(inExhibit)}});
                g.dHappiness += float(t.escapedAnimalChange);
                g.leaving = false;
                g.afraid = true;
                g.predatorNear = true;
                g.scaredBy = animal->id;
                // Restarts the fear countdown, so fear is looked at again only after a full period
                // from this sighting.
                g.sawAnimalReset = t.sawAnimalReset - 1;
                // Has to come before the building is cleared below, because the index is what
                // finds the grandstand. It is checked against the list before use.
                if (animal->rampaging && objects && g.building >= 0 && size_t(g.building) < objects->objects.size() &&
                    showOver) {
                    LabTrace::step("src/Guests", __LINE__, "Guests::tick", "0x48e054",
                                   "A rampaging animal seen at a grandstand: the show is over",
                                   {{"animal", animal->name}});
                    showOver(objects->objects[size_t(g.building)].id);
                }
                const float ax = animal->x, ay = animal->y;
                const std::string animalName = animal->name;
                think(g, inExhibit ? 10248 : 10245, inExhibit ? std::string() : animalName);
                // Drops the errand, the tour and the viewing target, so that the flight is all the
                // guest has left to do. State 4 also stops needCheck from sending it to a building
                // in this same tick.
                g.eatStep = -1;
                g.tourGuide = -1;
                g.tourBonusGiven = false;
                g.building = -1;
                g.errand.clear();
                g.exhibit = -1;
                g.scenery = -1;
                g.state = 4;
                float dx = g.x - ax, dy = g.y - ay;
                // The lower bound avoids dividing by zero when the guest stands exactly where the
                // animal is.
                const float d = std::max(std::hypot(dx, dy), 0.01f);
                bool fled = false;
                // Tries to run straight away from the animal, first 10 tiles, then 8, 6 and 4,
                // with six tries each and up to 2 tiles of scatter per axis. With the animal at
                // (10, 10) and the guest at (13, 14), the direction is (0.6, 0.8), and the first
                // target is (19, 22) before scatter.
                for (int n : {10, 8, 6, 4}) {
                    for (int tries = 0; tries < 6 && !fled; ++tries) {
                        const int ox = int(std::lround(dx / d * float(n))), oy = int(std::lround(dy / d * float(n)));
                        const int rx = uniformInt(random, -2, 2);
                        const int ry = uniformInt(random, -2, 2);
                        const int fx = tx + ox + rx, fy = ty + oy + ry;
                        // The cheap tile test comes first, so no route is sought to a tile the
                        // guest cannot stand on.
                        fled = canStand(fx, fy) && walkTo(g, fx, fy, t.runSpeed, true, -1);
                    }
                    if (fled)
                        break;
                }
                static const char* const screams[] = {"man_scream", "woman_scream", "boy_scream", "girl_scream"};
                // The kind picks the scream; it is clamped because it indexes a list of four.
                playSound(screams[std::clamp(t.kind, 0, 3)], 800);
                // None of the 24 tries gave a route, so the guest jumps in terror on the spot,
                // still in state 4.
                if (!fled) {
                    stand(g, 2);
                    g.animation = "jump_terror";
                }
            }
        }
    }

    // 4. Unhappy enough to leave.
    if (g.justDone || --g.leaveCheck < 0) {
        // A guest that has just done something is checked at once, and its countdown starts
        // afresh. Steps 5 to 7 follow the same pattern.
        g.leaveCheck = t.leaveZooCheck - 1;
        if (!g.leaving) {
            // A roll from 0 to 99 makes a chance of 20 mean 20 percent. Happiness is cut to a
            // whole number first, so the bands leave no gaps: -40.5 counts as -40 and falls in the
            // mildest one. At -50 with a medium chance of 20, a roll of 12 makes the guest leave.
            const int roll = uniformInt(random, 0, 99);
            const int h = int(g.happiness);
            int thought = 0;
            if (h >= -40 && h <= -20 && roll < t.leaveChanceLow)
                thought = 10087;
            else if (h >= -80 && h <= -41 && roll < t.leaveChanceMed)
                thought = 10088;
            else if (h < -80 && roll < t.leaveChanceHigh)
                thought = 10089;
            LabTrace::step("src/Guests", __LINE__, "Guests::tick", "0x43ac4f",
                           "Unhappy enough to leave? (cLeaveChanceLow/Med/High)",
                           {{"happiness", h}, {"roll", roll}, {"leaves", int(thought != 0)}});
            if (thought) {
                think(g, thought, "");
                // Nothing further down in this tick takes the wish back, and needCheck and the
                // souvenir step both skip a leaving guest.
                g.leaving = true;
            }
        }
    }

    // 5. The needs.
    for (int need = 0; need < 4; ++need)
        needCheck(g, need);

    // 6. Litter.
    if (g.building < 0 && (g.justDone || --g.trashCheck < 0)) {
        g.trashCheck = t.trashCheck - 1;
        LabTrace::step("src/Guests", __LINE__, "Guests::tick", "0x43aedc",
                       "Not off to a trash can: unhappier (cAngryTrashChange)", {{"dHappy", t.angryTrashChange}});
        // Applies at each due check of a guest with no building to go to; the litter itself is
        // looked at only afterwards.
        g.dHappiness += float(t.angryTrashChange);
        if (g.hasLitter && g.state != 7) {
            think(g, 10237, "");
            // A guest that finds a can keeps its litter for now. If the search fails, the litter
            // is dropped as a pile at its feet and the guest no longer carries any.
            if (!seekBuilding(g, "trash", searchRadius)) {
                if (piles)
                    piles->add(Piles::Trash, -1, g.x, g.y);
                g.hasLitter = false;
            }
        }
    }

    // 7. Souvenirs.
    if (g.justDone || --g.souvenirCheck < 0) {
        g.souvenirCheck = t.buySouvenirCheck - 1;
        const int h = int(g.happiness);
        // Happiness of 30 or less gives no chance at all. It is cut to a whole number first, so
        // 70.9 still belongs to the middle band.
        const int chance = h >= 71 && h <= 100  ? t.buySouvenirChanceHigh
                           : h >= 31 && h <= 70 ? t.buySouvenirChanceMed
                                                : 0;
        if (!g.boughtSouvenir && g.building < 0 && !g.leaving && !g.sick && g.state != 7) {
            // Reset before each roll, so an old wish does not outlive a failed one.
            g.wantsSouvenir = false;
            const int roll = uniformInt(random, 0, 99);
            LabTrace::step("src/Guests", __LINE__, "Guests::tick", "0x43af5b", "Wants a souvenir? (by its happiness)",
                           {{"happiness", h}, {"chance", chance}, {"roll", roll}});
            if (roll < chance) {
                g.wantsSouvenir = true;
                think(g, 10090, "");
                // The second thought is held back when the search set its full or route-failed
                // flag.
                if (!seekBuilding(g, "gift", 1000) && !searchFull && !searchRouteFailed)
                    think(g, 10091, "");
            }
        }
    }

    // 8., 9. Viewing and surroundings count down also right after something was done.
    g.justDone = false;
    // By now the just-done mark is cleared, so this check and the next one follow their own
    // countdowns only.
    if (--g.viewCheck < 0) {
        g.viewCheck = t.viewingAreaCheck - 1;
        viewing(g);
    }
    if (--g.environmentCheck < 0) {
        g.environmentCheck = t.environmentEffectCheck - 1;
        surroundings(g);
    }

    // 10. Water.
    if (g.state != 7 && !g.hidden && g.showTank < 0 && g.x > -999 && map) {
        // The position is read again here instead of reusing the tile from the top of the tick.
        // The condition above leaves out guests that takeAway has moved to x -1000.
        const int wx = tileOf(g.x), wy = tileOf(g.y);
        const WorldMap::Tile* tile = map->tile(wx, wy);
        if (tile) {
            const int e = fences ? fences->exhibitAt(wx, wy) : -1;
            const Fences::Exhibit* ex = e >= 0 ? fences->exhibit(e) : nullptr;
            const bool water = tile->terrain == 9 || tile->terrain == 10;
            if ((ex && ex->isTank) || water) {
                // Open water outside the exhibits goes to enterWater. Water inside an exhibit, or
                // a tank whatever its terrain, makes the guest think about it and swim for the
                // nearest path.
                if (water && e < 0) {
                    enterWater(g);
                } else {
                    think(g, 10568, "");
                    swimToPath(g);
                }
            }
        }
    }
}

// Expects a valid type index; tick has returned before this point for a guest without a type. The
// value is read before this check's rise is gathered, so a rise that crosses the threshold is
// acted on at a later check.
void Guests::needCheck(Guest& g, int which) {
    const Need& n = kNeeds[which];
    const Type& t = types[size_t(g.type)];
    // On the way to satisfying this need, the guest neither grows needier nor gets angry about it.
    const bool onIt = g.errand == n.name || (which == 1 && g.errand == "eat");
    const float value = g.*n.value;
    const int limit = n.limit ? t.*n.limit : 100;
    LabTrace::step("src/Guests", __LINE__, "Guests::tick", "", "A need check",
                   {{"need", std::string(n.name)},
                    {"value", value},
                    {"just done with something", int(g.justDone)},
                    {"increment", t.*n.rise},
                    {"at its limit: happiness", value >= float(limit) ? t.*n.anger : 0},
                    {"threshold", t.*n.threshold}});
    if (!g.justDone) {
        // While just done is set, the countdown is neither lowered nor asked.
        if (--(g.*n.countdown) >= 0)
            return;
    }
    g.*n.countdown = t.*n.period - 1;
    if (!onIt) {
        // With hunger at 100, a rise of 5 and an anger of -3, the next tick takes 3 off happiness
        // while hunger stays clamped at 100.
        g.*n.pending += float(t.*n.rise);
        if (value >= float(limit))
            g.dHappiness += float(t.*n.anger);
    }
    // Something already in the matching hand, food or drink, makes a search pointless. Needs with
    // -1 have no such hand.
    if (value < float(t.*n.threshold) || (n.carried >= 0 && g.carrying[size_t(n.carried)] != 0))
        return;
    // These conditions stop only the search. The need has already risen above, so it keeps growing
    // while the guest flees, swims, eats or leaves.
    if (g.state == 5 || g.state == 4 || g.state == 7 || onIt || g.leaving || g.sick || g.eatStep != -1)
        return;
    think(g, n.thought, "");
    const bool found = seekBuilding(g, n.name, which == 3 ? searchRadius : 1000);
    if (!found && !searchFull && !searchRouteFailed)
        think(g, n.noneFound, "");
    // Energy is the last need checked, so this mark does not touch the other needs. It makes the
    // litter and souvenir steps of the same tick run at once, before tick clears it.
    if (!found && which == 3)
        g.justDone = true;
}

// Records a thought in two lists, both newest first: the zoo-wide log, which also keeps the animal
// and exhibit, and the guest's own list of at most five.
void Guests::think(Guest& g, int textId, const std::string& subject, int animal, int exhibit) {
    if (animal >= 0 && animals)
        if (const Animals::Member* m = animals->member(animal); m && m->egg)
            textId = 10250;
    // Kept even without resources, when no text can be looked up and nothing is logged.
    g.lastThought = textId;
    g.lastThoughtSubject = subject;
    if (!resources)
        return;
    std::string text = resources->getString(uint32_t(textId));
    // Only the first mark is replaced by the subject; a text without one is used as it is.
    const size_t mark = text.find("%s");
    if (text.size() > 1 && mark != std::string::npos)
        text.replace(mark, 2, subject);
    thoughtLog.insert(thoughtLog.begin(), Thought{text, g.id, animal, exhibit});
    LabTrace::step("src/Guests", __LINE__, "Guests::think", "0x42311a", "Thinks",
                   {{"thought", text}, {"string id", textId}});
    g.thoughts.insert(g.thoughts.begin(), text);
    if (g.thoughts.size() >= 6)
        g.thoughts.resize(5);
    if (thoughtLog.size() > maxThoughts) {
        // When the log is over its limit, the oldest thought goes, and its owner's list must lose
        // it too. Both lists are newest first, so the owner's remaining log entries give its
        // index: with two left, the entry at index 2 is erased. With five or more left, the
        // owner's list of five has already dropped it.
        const int32_t owner = thoughtLog.back().guest;
        thoughtLog.pop_back();
        size_t count = 0;
        for (const Thought& th : thoughtLog)
            count += th.guest == owner;
        if (count < 5)
            if (Guest* who = owner == g.id ? &g : guest(owner); who && who->thoughts.size() > count)
                who->thoughts.erase(who->thoughts.begin() + std::ptrdiff_t(count));
    }
}

// Newest first, up to the given maximum. An animal id takes precedence over the exhibit; with both
// negative nothing matches.
std::vector<std::string> Guests::thoughts(int animal, int exhibit, int max) const {
    std::vector<std::string> out;
    for (const Thought& t : thoughtLog) {
        if (int(out.size()) >= max)
            break;
        if (animal >= 0 ? t.animal == animal : exhibit >= 0 && t.exhibit == exhibit)
            out.push_back(t.text);
    }
    return out;
}

// Divides the time since arrival by 12 and picks one of four texts, with steps at 60, 240 and 360.
// A stay of 1200 gives 100 and so the second text; an arrival later than now counts as 0.
int Guests::timeInZooText(const Guest& g) const {
    const double s = std::max(time - g.arrived, 0.0) / 12;
    return s < 60 ? 3420 : s < 240 ? 3421 : s < 360 ? 3422 : 3423;
}

void Guests::refreshBlocks() {
    LabTrace::Scope scope("src/Guests", __LINE__, "Guests::refreshBlocks", "0x41ffdc",
                          "The 5x5-tile blocks counted again (guests, esthetic, stink)");
    const int w = map ? map->width : 0, h = map ? map->height : 0;
    // Rounded up so that a partial block at the edge still counts: a width of 52 gives 11 blocks.
    // Without a map the grid is empty.
    blocksWide = (std::max(w, 0) + 4) / 5;
    blocksHigh = (std::max(h, 0) + 4) / 5;
    blocks.assign(size_t(blocksWide) * size_t(blocksHigh), Block{});
    // Samples and guests beyond the grid's far edge belong to no block.
    auto blockOf = [this](float x, float y) -> Block* {
        // Written as a negation so that NaN is turned away as well. Negative values must stop
        // here, since the cast would round -0.5 to block 0. Guests taken away drop out here too.
        if (!(x >= 0) || !(y >= 0))
            return nullptr;
        const int bx = int(x) / 5, by = int(y) / 5;
        if (x >= float(blocksWide * 5) || y >= float(blocksHigh * 5))
            return nullptr;
        return &blocks[size_t(by) * size_t(blocksWide) + size_t(bx)];
    };
    for (const Guest& g : guests)
        if (Block* b = blockOf(g.x, g.y))
            ++b->guests;
    // Lays a by b samples half a tile apart, centred on the object, so something on a border is
    // shared among blocks. With a = 4 at x = 10 they fall at 9.25, 9.75, 10.25 and 10.75. Each
    // carries an equal part of the esthetic value but the whole stink; samples off the grid are
    // lost.
    auto spread = [&](const BuildingInfo& info, float x, float y, int a, int b, float stink) {
        if (info.estheticBonus.empty() && stink == 0)
            return;
        for (int i = 0; i < b; ++i)
            for (int j = 0; j < a; ++j) {
                const float sx = x - float(a) * 0.25f + (float(j) + 0.5f) * 0.5f;
                const float sy = y - float(b) * 0.25f + (float(i) + 0.5f) * 0.5f;
                if (Block* block = blockOf(sx, sy)) {
                    for (const auto& [id, value] : info.estheticBonus)
                        block->esthetic[id] += float(value) / float(a * b);
                    block->stink += stink;
                }
            }
    };
    if (objects)
        for (const PlacedObjects::Object& o : objects->objects) {
            if (o.excluded)
                continue;
            const BuildingInfo& info = buildingInfo(o.definitionPath());
            // Brings any facing, negative ones included, into 0 to 7 and drops the lowest bit: -1
            // becomes 7 and then 6, and 3 becomes 2. Turns 2 and 6 lie crosswise and swap the
            // footprint's sides. The lower clamp of 1 below also keeps the sample count from being
            // zero.
            const int turn = (o.facing % 8 + 8) % 8 & 6;
            int a = turn == 2 || turn == 6 ? info.footprintY : info.footprintX;
            int b = turn == 2 || turn == 6 ? info.footprintX : info.footprintY;
            // A footprint from data never reaches beyond twice the largest map.
            a = std::clamp(a, 1, WorldIndex::kMaxFootprint);
            b = std::clamp(b, 1, WorldIndex::kMaxFootprint);
            spread(info, o.x, o.y, a, b, 0);
        }
    if (piles)
        for (const Piles::Pile& p : piles->piles) {
            // Piles use a single sample right at their position. Only dung passes on a stink;
            // trash counts through its esthetic values alone.
            if (p.kind == Piles::Dung)
                spread(buildingInfo(p.name == "dinopoo" ? "scenery/other/dinopoo.ai" : "scenery/other/poo.ai"), p.x,
                       p.y, 1, 1, float(dungStink));
            else if (p.kind == Piles::Trash)
                spread(buildingInfo("scenery/other/trash.ai"), p.x, p.y, 1, 1, 0);
        }
}

// Uses the same limits as refreshBlocks. The size test gives null when the grid's dimensions and
// its contents do not match.
const Guests::Block* Guests::blockAt(float x, float y) const {
    if (!(x >= 0) || !(y >= 0) || blocks.size() != size_t(blocksWide) * size_t(blocksHigh))
        return nullptr;
    if (x >= float(blocksWide * 5) || y >= float(blocksHigh * 5))
        return nullptr;
    return &blocks[size_t(int(y) / 5) * size_t(blocksWide) + size_t(int(x) / 5)];
}

// Judges the block the guest stands in, as refreshBlocks last counted it. Outside the grid all
// three values are 0.
void Guests::surroundings(Guest& g) {
    const Type& t = types[size_t(g.type)];
    int esthetic = 0, crowd = 0, stink = 0;
    if (const Block* b = blockAt(g.x, g.y)) {
        auto found = b->esthetic.find(t.nameId);
        esthetic = found == b->esthetic.end() ? 0 : int(found->second);
        // Ten times the guests per tile of a 25-tile block, rounded down: 8 guests give 3. The
        // guest itself is among them if it was there at the last count.
        crowd = b->guests * 10 / 25;
        stink = int(b->stink);
    }
    LabTrace::step("src/Guests", __LINE__, "Guests::surroundings", "0x43abac",
                   "Its surroundings: esthetic, crowd, stink",
                   {{"esthetic", esthetic},
                    {"cObjectEstheticThreshold", t.objectEstheticThreshold},
                    {"crowd", crowd},
                    {"cCrowdedViewingThreshold", t.crowdedViewingThreshold},
                    {"stink", stink},
                    {"cStinkThreshold", t.stinkThreshold}});
    if (esthetic >= t.objectEstheticThreshold) {
        g.dHappiness += float(t.happyEstheticChange);
        think(g, 10103, "");
    }
    if (crowd >= t.crowdedViewingThreshold) {
        g.dHappiness += float(t.crowdedViewingChange);
        think(g, 10104, "");
    }
    if (stink < t.stinkThreshold) {
        // The stink upsets a guest once; only a check below the threshold lets it be upset again.
        // The esthetic and crowd effects repeat at each check.
        g.smellSick = false;
    } else if (!g.smellSick) {
        g.smellSick = true;
        g.dHappiness += float(t.sickChange);
        think(g, 10241, "");
    }
}

int Guests::sceneryValue(const Guest& g) {
    if (!objects || !fences)
        return 0;
    // The weights inside the zoo less those of the kinds seen lately.
    const ObjectDigest& d = objectDigest();
    std::vector<int32_t> recent;
    recentKinds(g, recent);
    int64_t sum = d.scenery;
    for (const int32_t kind : recent)
        sum -= d.kinds[size_t(kind)].scenery;
    // A small positive sum still counts as 1: 50 gives 1 and 1234 gives 12. Zero or less gives 0.
    return sum > 0 ? int(std::max<int64_t>(1, sum / 100)) : 0;
}

// Returns an animal id, or -1 for none.
int Guests::nearestPredator(const Guest& g) const {
    if (!animals || !fences || !dangerous)
        return -1;
    const int r = predatorRadius;
    const int tx = tileOf(g.x), ty = tileOf(g.y);
    auto near = [&](const Animals::Member& m) {
        return std::abs(tileOf(m.x) - tx) <= r && std::abs(tileOf(m.y) - ty) <= r;
    };
    auto counts = [&](const Animals::Member& m) { return !m.crated && !m.egg && !m.tranquilised && dangerous(m.id); };
    // The animal that scared the guest last is kept while it still counts and lies within the
    // square of the radius, even if another is closer.
    if (g.scaredBy >= 0)
        if (const Animals::Member* m = animals->member(g.scaredBy); m && counts(*m) && near(*m))
            return m->id;
    const int e = fences->exhibitAt(tx, ty);
    int best = -1;
    // Other animals must be strictly closer than the radius in a straight line. With a radius of
    // 5, an offset of (4, 2) gives 20 and counts, while (5, 0) gives 25 and does not.
    int64_t bestD = int64_t(r) * r;
    for (const Animals::Member& m : animals->members) {
        if (!counts(m))
            continue;
        // Outside the exhibits only escaped animals matter; inside one, only those of the same
        // exhibit.
        if (e < 0 ? !m.escaped : (m.exhibit != e || !near(m)))
            continue;
        const int64_t dx = tileOf(m.x) - tx, dy = tileOf(m.y) - ty;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = m.id;
        }
    }
    return best;
}

bool Guests::canStand(int x, int y) const {
    if (walkable(x, y))
        return true;
    if (!map || !fences)
        return false;
    const WorldMap::Tile* tile = map->tile(x, y);
    // Off the paths a tile must lie inside the zoo but in no exhibit, be free of blocks, be
    // neither of the two water terrains and have a tile access of 0. Without an index the test for
    // blocks is skipped.
    return tile && fences->exhibitAt(x, y) < 0 && fences->insideZoo(x, y) && (!index || index->blockAt(x, y) == 0) &&
           tile->terrain != 9 && tile->terrain != 10 && fences->tileAccess(x, y, *map, false) == 0;
}

void Guests::swimToPath(Guest& g) {
    g.tourGuide = -1;
    g.tourBonusGiven = false;
    g.building = -1;
    g.errand.clear();
    g.exhibit = -1;
    g.scenery = -1;
    g.state = 7;
    g.task = 127;
    const int tx = tileOf(g.x), ty = tileOf(g.y);
    // Searches square rings outward, so a nearer ring wins over a farther one.
    for (int k = 1; k <= 20; ++k)
        for (int y = ty - k; y <= ty + k; ++y)
            for (int x = tx - k; x <= tx + k; ++x) {
                // Skips the inside of the ring, which smaller k have covered. A walkable tile
                // without a route does not end the search; only after 20 rings does the guest fall
                // back to inWater.
                if (std::max(std::abs(x - tx), std::abs(y - ty)) != k || !walkable(x, y))
                    continue;
                if (waterTo(g, x, y))
                    return;
            }
    inWater(g);
}

} // namespace kx1
