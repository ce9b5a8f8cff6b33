// The once-a-second status tick: happiness from the exhibit, company, guests and captivity; hunger and
// dung; tank water and breath; health and sickness; sleep; growing up, old age, mates and breeding;
// rampages; and the pieces of it that other code calls on their own (eggs, the vet, the sleep check).

#include "animals/Animals.h"
#include "foundation/LabTrace.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx1 {

namespace {

// Builds an animal's state from many checks that run on separate countdowns kept in each Member.
// tick drives them in a fixed order, and eggs take a short path through eggTick and healthTick
// alone. Checks mostly add their effect on happiness to pending, which the next tick applies in
// one clamped step. Behaviour is steered through requestedSet, queue and plan rather than played
// directly, while births, messages and removeNext collect results that reach beyond the animal.
// heal, becomeEgg and becomeAnotherKind change the same fields outside that order.
constexpr const char* kTraceFile = "src/Animals";

// Floor rather than a plain cast keeps tiles the same width below zero: -0.5 lands on tile -1,
// where a cast would give 0.
int tileOf(float v) {
    return static_cast<int>(std::floor(v));
}

// Looks through the whole plan, not just its front, so a set still waiting its turn counts. A set
// that is merely asked for in requestedSet does not.
bool planHolds(const Animals::Member& m, const char* set) {
    return std::any_of(m.plan.begin(), m.plan.end(), [&](const Animals::PlanEntry& e) { return e.set == set; });
}

// __LINE__ expands here, so every step sent through this helper carries the same line number; the
// address and sentence tell them apart. Steps that need their own line call LabTrace::step
// directly.
void tickStep(const char* address, const char* sentence, std::initializer_list<LabTrace::Field> fields) {
    LabTrace::step(kTraceFile, __LINE__, "Animals::tick", address, sentence, fields);
}

// Runs a check whose countdown, decremented once a tick, fell below 0; the countdown starts again at reset.
bool due(int& countdown, int reset) {
    if (--countdown >= 0)
        return false;
    // The period is reset plus one: from 19 the countdown reaches -1 on the 20th call, so 19 means
    // every 20 ticks. A countdown that starts at 0 or below fires on the first call.
    countdown = reset;
    return true;
}

// Runs a check whose countdown was exactly 0 before this tick's decrement.
bool dueAtZero(int& countdown, int reset) {
    // The old value is tested, so a countdown at 29 fires on the 30th call, the same period as
    // due. Unlike due, a countdown that is already negative does not fire but goes on falling.
    if (countdown-- != 0)
        return false;
    countdown = reset;
    return true;
}

} // namespace

// Counts tiles and animals over the animal's exhibit and those joined to it. The animal itself is
// in the counts unless it is the held one, so a lone adult gives kind 1 and adults 1. Outside an
// exhibit all counts stay as Company starts them.
Animals::Company Animals::conditions(const Member& m, const WorldMap& map, const FenceQueries& fences) const {
    Company c;
    if (m.exhibit < 0)
        return c;
    // The home exhibit is inserted whatever joinedExhibits returns, and the set keeps an exhibit's
    // tiles from being added twice.
    std::set<int> group = joinedExhibits(fences, m.exhibit, map);
    group.insert(m.exhibit);
    for (int e : group)
        c.tiles += static_cast<int>(fences.tilesOf(e).size());
    for (const Member& o : members) {
        if (o.id == held || !group.count(o.exhibit))
            continue;
        if (o.type == m.type) {
            ++c.kind;
            if (!o.baby)
                ++c.kindAdults;
        }
        if (!o.baby)
            ++c.adults;
    }
    return c;
}

// The health an egg must have before eggTick lets it hatch. A nonzero cminhatchhits wins;
// otherwise it is 60 percent of the span between the two hit limits, in whole numbers: limits of
// 20 and 100 give 80 * 60 / 100 = 48.
int Animals::hatchHealth(const Member& m) const {
    const Type* type = typeOf(m);
    if (!type)
        return 0;
    return type->cminhatchhits != 0 ? type->cminhatchhits : (type->cmaxhits - type->cminhits) * 60 / 100;
}

// Rebuilds watchers and the crowd's pull from nothing on each call, so an early return leaves them
// at 0 and not at old values. tick calls it just before the company check, which reads all three.
void Animals::guestCrowd(Member& m, const FenceQueries& fences) {
    m.watchers = 0;
    m.crowdX = 0;
    m.crowdY = 0;
    if (m.egg || !viewAreas)
        return;
    int ax = tileOf(m.x), ay = tileOf(m.y);
    int exhibit = fences.exhibitAt(ax, ay);
    if (exhibit < 0)
        return;
    for (const ViewArea& area : viewAreas(exhibit)) {
        if (area.tiles.empty())
            continue;
        // An area counts only if the animal's own tile is among those it can see; guests elsewhere
        // around the exhibit add nothing.
        bool seen = std::any_of(area.seenTiles.begin(), area.seenTiles.end(),
                                [&](const TilePoint& t) { return t.x == ax && t.y == ay; });
        if (!seen)
            continue;
        // The guests are taken to stand on one randomly drawn tile of the area, so the distance,
        // and with it the weight, can differ between ticks while nothing moves. The empty check
        // above keeps the draw's upper bound from being -1.
        const TilePoint& t = area.tiles[static_cast<size_t>(randomInt(0, static_cast<int>(area.tiles.size()) - 1))];
        int dx = t.x - ax, dy = t.y - ay;
        int d = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        int w = area.guests;
        // Each tile of distance takes a tenth off; the loop stops once nothing is left to take.
        for (int i = 0; i < d && w > 0; ++i)
            w = static_cast<int>(w * 0.9);
        // The cast drops fractions at every step, so 10 guests three tiles off weigh 9, 8, then 7.
        // Far guests could shrink to 0; this keeps an area that has guests at 1 or more.
        if (area.guests > 0)
            w = std::max(w, 1);
        m.watchers += w;
        int octant = direction(dx, dy);
        bool east = octant == 1 || octant == 2 || octant == 3;
        bool north = octant == 0 || octant == 1 || octant == 7;
        // Octants 1 to 3 add to crowdX and the other five subtract; 7, 0 and 1 add to crowdY and
        // the rest subtract. Areas on opposite sides therefore cancel in the sums, while watchers
        // still counts both.
        m.crowdX += east ? w : -w;
        m.crowdY += north ? w : -w;
    }
}

// Advances one animal by a tick. The order matters: pending is spent first, so what the checks
// below add shows in happiness one tick later, and hunger and tank water change health before
// healthTick judges it.
void Animals::tick(Member& m, WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::tick", "0x4378df", "Its status tick (once a second)");
    bool tracing = LabTrace::enabled;
    // An egg has neither moods nor needs here, so it leaves before happiness, hunger, mates and
    // the rest; their countdowns stand still until it hatches.
    if (m.egg) {
        eggTick(m);
        healthTick(m);
        return;
    }
    auto warn = [&](int stringId) {
        if (resources)
            messages.push_back({uiText(m, stringId), 2, m.id});
    };
    bool inShow = m.showTank >= 0;

    float before = m.happiness;
    m.happiness = std::clamp(m.happiness + m.pending, -100.0f, 100.0f);
    if (tracing)
        tickStep("0x4378df", "Happiness takes what the last checks found",
                 {{"happiness", m.happiness, before}, {"pending", m.pending}});
    // Cleared straight after use, or the same change would be applied again on each later tick.
    m.pending = 0;

    if (due(m.habitatCountdown, 19)) {
        SpeciesRating rating;
        bool rated = ratingOf && ratingOf(m, rating);
        // Without a rating the suitability is 0, which counts as a poor habitat whenever the
        // preference is above 0. Fractions round up in the animal's favour, and negative scores
        // become 0.
        int suitability = rated ? static_cast<int>(std::ceil(std::max(rating.score, 0.0f))) : 0;
        int preference = type->chabitatpreference;
        const char* verdict;
        // The percentage is tested by multiplying both sides, which avoids losing fractions. With
        // a preference of 80 and cPctHabitat 50, a suitability of 39 is far off (3900 < 4000), 40
        // to 79 is not quite enough, and 80 suits it.
        if (suitability < preference && suitability * 100 < preference * type->cpcthabitat) {
            m.pending += static_cast<float>(type->cveryangryhabitatchange);
            verdict = "far from it (cVeryAngryHabitatChange)";
            if (m.exhibit >= 0 && !inShow)
                warn(10031);
        } else if (suitability < preference) {
            m.pending += static_cast<float>(type->cangryhabitatchange);
            verdict = "not quite (cAngryHabitatChange)";
        } else {
            m.pending += static_cast<float>(type->chappyhabitatchange);
            verdict = "suits it (cHappyHabitatChange)";
        }
        if (tracing)
            tickStep("0x4378df", "Habitat check (every 20)",
                     {{"suitability", suitability},
                      {"cHabitatPreference", preference},
                      {"cPctHabitat", type->cpcthabitat},
                      {"verdict", std::string(verdict)},
                      {"pending", m.pending}});
        float sum = rated ? rating.compat : 0.0f;
        // The finite test and the clamp come before the cast, since converting NaN or an
        // out-of-range float to int is undefined. The limits also bound the result: after the
        // division by 10 it lies between -50 and 15, and sums from -9 to 9 count for nothing.
        int whole = std::isfinite(sum) ? static_cast<int>(std::clamp(std::trunc(sum), -500.0f, 150.0f)) : 0;
        int change = whole / 10;
        if (change != 0) {
            m.pending += static_cast<float>(change);
            if (tracing)
                tickStep("0x4378df", "What it thinks of the others there",
                         {{"compat", change}, {"pending", m.pending}});
        }
    }

    if (due(m.captivityCountdown, 19)) {
        // The value is subtracted, unlike the other happiness settings, so a positive cCaptivity
        // makes the animal unhappier.
        m.pending -= static_cast<float>(type->ccaptivity);
        if (tracing)
            tickStep("0x4378df", "Captivity (every 20)", {{"cCaptivity", type->ccaptivity}, {"pending", m.pending}});
    }

    guestCrowd(m, fences);

    if (due(m.companyCountdown, 29)) {
        Company c = conditions(m, map, fences);
        // Too few of its kind and too many exclude each other, but the density test below is
        // separate and can add a second change in the same check. Too few counts babies, while
        // crowding looks at adults only.
        if (c.kind < type->cnumberanimalsmin)
            m.pending += static_cast<float>(type->cnumberminchange);
        else if (type->crowded(c.kindAdults, c.tiles))
            m.pending += static_cast<float>(type->cnumbermaxchange);
        // Testing adults first prevents a division by zero. The division drops the fraction: 50
        // tiles for 8 adults is 6 each, so a cAnimalDensity of 7 finds it crowded and 6 does not.
        if (c.adults > 0 && c.tiles / c.adults < type->canimaldensity)
            m.pending += static_cast<float>(type->callcrowdedchange);
        if (tracing)
            tickStep("0x4378df", "Company (every 30)",
                     {{"its kind here", c.kind},
                      {"cNumberMin", type->cnumberanimalsmin},
                      {"cNumberMax", type->cnumberanimalsmax},
                      {"tiles", c.tiles},
                      {"cHabitatSize", type->chabitatsize},
                      {"adults", c.adults},
                      {"cAnimalDensity", type->canimaldensity},
                      {"pending", m.pending}});
        if (!inShow && m.watchers > type->ccrowd) {
            m.pending += static_cast<float>(type->ccrowdhappinesschange);
            int dx = m.crowdX, dy = m.crowdY;
            // Picks the octant opposite the crowd: positive sums on both axes give 5, negative on
            // both give 1. One zero sum leaves a straight direction, and two zeros keep the
            // direction from an earlier check.
            if (dx != 0 && dy != 0)
                m.awayDirection = dx < 1 ? (dy < 1 ? 1 : 3) : (dy < 1 ? 7 : 5);
            else if (dx != 0)
                m.awayDirection = dx > 0 ? 6 : 2;
            else if (dy != 0)
                m.awayDirection = dy >= 1 ? 4 : 0;
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4386a9", "Feeling crowded by guests (cCrowd)",
                               {{"watching", m.watchers},
                                {"cCrowd", type->ccrowd},
                                {"away", m.awayDirection},
                                {"pending", m.pending}});
        }
    }

    // due comes first in the condition so that the countdown runs every tick, even for animals the
    // other tests rule out.
    if (due(m.angryOtherCountdown, 39) && type->cotheranimalangrychange < 0 && m.exhibit >= 0) {
        for (const Member& o : members)
            if (o.id != m.id && o.exhibit == m.exhibit && o.happiness <= -81) {
                m.pending += static_cast<float>(type->cotheranimalangrychange);
                if (tracing)
                    tickStep("0x4378df", "Another here is very angry", {{"other", o.name}, {"pending", m.pending}});
                // One very angry neighbour is enough; stopping here keeps the change from growing
                // with their number.
                break;
            }
    }

    testFence(m, fences);

    // Eating ends before consumeFood is considered. stopEating sets foodPile to -1, so a full
    // animal can't take another bite from the same pile in this tick.
    if (m.eating && m.hunger <= 0)
        stopEating(m);
    if (m.foodPile >= 0 && m.hunger > 0 && (!type->ckeepmoving || !m.ateThisBeat) && planHolds(m, "beat"))
        consumeFood(m);
    if (m.eating) {
        PileInfo pile;
        // The pile is looked up again after consumeFood may have run, so a pile that is gone or
        // used up ends the meal instead of leading to another eating request.
        bool left = m.foodPile >= 0 && findPile(m.foodPile, pile) && pile.amount > 0;
        if (m.escaped || !left) {
            stopEating(m);
        } else if (m.requestedSet != "beat" && mayRest(m)) {
            // Asking for the set again keeps the meal going while food is left. It replaces
            // whatever was requested before, but only if mayRest allows it.
            m.requestedSet = "beat";
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4fd951",
                               "Food left: bEat asked for next (forced)", {{"units", pile.amount}});
        }
    }

    if (due(m.hungerCountdown, 29)) {
        LabTrace::Scope hungerScope(kTraceFile, __LINE__, "Animals::tick", "0x438a79", "Hunger check (every 30)");
        float was = m.hunger;
        m.hunger = std::min(m.hunger + static_cast<float>(type->chungerincrement), 100.0f);
        if (tracing)
            tickStep("0x438a79", "Hungrier", {{"hunger", m.hunger, was}, {"cHungerIncrement", type->chungerincrement}});
        // Food is searched for only once hunger reaches the threshold, and escaped animals skip
        // this whole branch, so they neither warn nor starve here.
        if (m.hunger >= static_cast<float>(type->chungerthreshold) && !m.escaped && nearestFood(m) < 0) {
            // The first check without food only sets the flag. Warnings start with the next such
            // check, at least 30 ticks later.
            if (!m.hungerNoted) {
                m.hungerNoted = true;
                if (tracing)
                    tickStep("0x438a79", "Hungry, no food: first time, nothing happens",
                             {{"cHungerThreshold", type->chungerthreshold}});
            } else {
                if (!inShow) {
                    warn(10030);
                    if (tracing)
                        LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x49c069",
                                       "\"Can't find any food\" message", {});
                }
                // Being hungry brings only a message; mood and health suffer once hunger is at its
                // cap of 100. Health stops at 0, which healthTick then treats as falling ill.
                if (m.hunger >= 100) {
                    float health = m.health;
                    m.pending += static_cast<float>(type->cnofoodchange);
                    m.health = std::max(m.health - static_cast<float>(type->chungryhealthchange), 0.0f);
                    if (tracing)
                        tickStep("0x438a79", "Starving: unhappier, less healthy",
                                 {{"pending", m.pending},
                                  {"cNoFoodChange", type->cnofoodchange},
                                  {"health", m.health, health},
                                  {"cHungryHealthChange", type->chungryhealthchange}});
                }
            }
        }
        bool dropped = false;
        // Dung needs an animal in an exhibit, or one that is loose and not crated; otherwise the
        // meter keeps filling up to its maximum.
        if (m.dirty >= static_cast<float>(type->cdirtythreshold) && piles &&
            (m.exhibit >= 0 || (m.escaped && !m.crated)))
            dropped = dropDung(m, fences);
        float dirty = m.dirty;
        // The increment is added even after a drop, so with cDirtyIncrement 5 the meter restarts
        // at 5 rather than 0, subject to the two limits. If dropDung returns false the meter keeps
        // its value and a drop is tried again at the next check.
        m.dirty = std::clamp((dropped ? 0.0f : m.dirty) + static_cast<float>(type->cdirtyincrement),
                             static_cast<float>(type->cmindirty), static_cast<float>(type->cmaxdirty));
        if (tracing)
            tickStep("0x438a79", "The dung meter",
                     {{"dirty", m.dirty, dirty},
                      {"cDirtyIncrement", type->cdirtyincrement},
                      {"cDirtyThreshold", type->cdirtythreshold},
                      {"dropped", dropped ? 1 : 0}});
    }

    murkyWaterTick(m, map, fences);
    breathTick(m);
    healthTick(m);

    if (m.sleeping) {
        // Held at its full value during sleep, so the first tiredness check comes 30 ticks after
        // waking.
        m.tirednessCountdown = 29;
        // Sleep is over once the animal has a plan without bsleep and isn't asking for it either.
        // The request has to be tested too: tirednessCheck sets sleeping before the set reaches
        // the plan, and the animal would otherwise wake at once.
        if (!m.plan.empty() && m.requestedSet != "bsleep" && !planHolds(m, "bsleep")) {
            m.sleeping = false;
            // Energy measures tiredness, so 0 means fully rested.
            m.energy = 0;
            m.lastWake = now;
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4384ba",
                               "Refreshed after sleeping (its bSleep cut short)", {{"energy", m.energy}});
        }
    } else if (due(m.tirednessCountdown, 29)) {
        tirednessCheck(m);
    }

    // Stops at the interval, which is all the breeding test needs, so the counter can't overflow
    // in a long-lived animal. The floor of 1 keeps the cap positive for an interval of 0 or less.
    m.breedCounter = std::min(m.breedCounter + 1, std::max(type->creproductioninterval, 1));

    // Growth advances only for babies of a type with a positive cbabytoadult; with 0 or less a
    // baby never grows up here.
    if (m.baby && type->cbabytoadult > 0 && ++m.growth >= type->cbabytoadult)
        growUp(m);

    if (due(m.lifeCountdown, 19)) {
        // Takes off the 20 ticks since the last check in one go, so life falls by one a tick on
        // average. Once it is below 1 each check rolls cDeathChance, and the animal may live on
        // for several more.
        m.life -= 20;
        if (m.life < 1 && !m.dying && randomInt(0, 99) < type->cdeathchance) {
            m.dying = true;
            // The plan and route are emptied first so that nothing is left to play or walk before
            // bdie. Types without that set are marked by hasDieSet 0.
            m.plan.clear();
            m.route.clear();
            m.routeIndex = 0;
            m.hasDieSet = set(m, "bdie") ? 1 : 0;
            if (m.hasDieSet)
                queue(m, "bdie");
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4385e5", "Old age: it's dying",
                               {{"life", m.life}, {"cDeathChance", type->cdeathchance}});
        }
        bool justLost = false;
        if (!m.baby && !m.dying) {
            if (m.mate >= 0) {
                if (mateLost(m)) {
                    justLost = true;
                    bool mourned = false;
                    if (type->cmatingtype == 1) {
                        if (m.mourning == 2) {
                            m.pending += static_cast<float>(type->cnomatechange);
                            if (tracing)
                                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4385e5", "Lost its mate",
                                               {{"cNoMateChange", type->cnomatechange}});
                        }
                        // From mourning 2, the first check with a lost mate takes the happiness
                        // change and leaves 1, the second leaves 0, and the third no longer
                        // mourns, so findMate runs and mourning goes back to 2. Other mating types
                        // look for a new mate at once.
                        mourned = m.mourning-- > 0;
                    }
                    if (!mourned) {
                        findMate(m);
                        m.mourning = 2;
                    }
                }
            } else {
                findMate(m);
            }
        }
        // Only the male starts breeding, so a pair isn't rolled for twice. justLost rules out this
        // check even if findMate has just found a new mate.
        if (!m.female && !m.baby && !m.dying && m.exhibit >= 0 && type->creproductionchance > 0 &&
            m.breedCounter >= type->creproductioninterval && !justLost) {
            bool cheat = RenameCheats::flags().bearBreeding && (type->nameId == 5016 || type->nameId == 5017);
            Member* mate = m.mate >= 0 ? member(m.mate) : nullptr;
            // The cheat replaces the happiness test and the roll, but the interval, the positive
            // chance and a mate are still needed. It is ended only when a mate is present, so an
            // attempt without one doesn't use it up.
            if ((cheat || m.happiness >= static_cast<float>(type->chappyreproducethreshold)) && mate) {
                int roll = randomInt(0, 99);
                if (cheat) {
                    RenameCheats::endBreedingCheat();
                    if (tracing)
                        LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x5db99f",
                                       "The breeding cheat: its breeding roll skipped", {{"animal", m.name}});
                }
                if (cheat || roll < type->creproductionchance) {
                    int mother = mate->id;
                    // Young are only queued here, one entry for each, and not added to members,
                    // since the caller's m and the mate pointer refer to animals that must stay
                    // where they are during the tick.
                    for (int i = 0; i < type->coffspring; ++i)
                        births.push_back({mother, m.id, m.type});
                    m.breedCounter = 0;
                    if (tracing)
                        LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x4385e5", "A baby on the way",
                                       {{"mother", mother},
                                        {"cOffspring", type->coffspring},
                                        {"cReproductionChance", type->creproductionchance},
                                        {"happiness", m.happiness},
                                        {"cHappyReproduceThreshold", type->chappyreproducethreshold}});
                }
            }
        }
    }

    waterTick(m, map, fences);

    if (!m.crated && !m.dying) {
        if (m.rampaging) {
            // A rampage ends early if happiness climbs above the threshold, and otherwise when the
            // counter passes cRampageTimeMax. Crated or dying animals skip the block, so their
            // count stands still.
            ++m.rampageTicks;
            if (m.happiness > static_cast<float>(type->crampagethreshold) || m.rampageTicks > type->crampagetimemax) {
                if (tracing)
                    LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x438514", "Stops rampaging",
                                   {{"ticks", m.rampageTicks}, {"cRampageTimeMax", type->crampagetimemax}});
                m.rampaging = false;
                m.rampageTicks = 0;
                // The plan is dropped only if it still holds a rampage set; other plans are left
                // to finish.
                if (planHolds(m, "bhabitatrampage") || planHolds(m, "bescapedrampage")) {
                    m.plan.clear();
                    m.route.clear();
                    m.routeIndex = 0;
                }
            }
        } else if (type->crampagechance >= 1 && type->crampagetimemin >= 1 &&
                   m.happiness <= static_cast<float>(type->crampagethreshold) &&
                   randomInt(0, 99) < type->crampagechance && type->crampagetimemax >= type->crampagetimemin) {
            int spread = type->crampagetimemax - type->crampagetimemin;
            int r = randomInt(0, spread);
            m.rampaging = true;
            // The counter starts partway so that the fixed upper limit yields a random length.
            // With limits of 10 and 30 and r = 5 it starts at 15, passes through 30 after 15
            // ticks, and the 16th ends the rampage.
            m.rampageTicks = spread - r;
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x438514", "Starts rampaging",
                               {{"happiness", m.happiness},
                                {"cRampageThreshold", type->crampagethreshold},
                                {"cRampageChance", type->crampagechance},
                                {"lasts (ticks)", type->crampagetimemin + r}});
        }
    }

    huntTick(m, map, fences);
    guestHuntTick(m, map, fences);

    // As above, due is called first to keep the countdown moving. The roll comes last, so a random
    // number is drawn only for an animal that could really go.
    if (due(m.buildingCountdown, 19) && m.building < 0 && m.buildingGoal < 0 && !m.inside && !m.escaped &&
        !m.sleeping && type->cbuildingusechance > 0 && randomInt(0, 99) < type->cbuildingusechance) {
        if (tracing)
            LabTrace::step(kTraceFile, __LINE__, "Animals::tick", "0x438f20", "Goes to use a shelter or toy",
                           {{"cBuildingUseChance", type->cbuildingusechance}});
        useShelter(m, map, fences);
    }

    if (due(m.unhappyCountdown, 9) && m.happiness <= -61) {
        warn(10028);
        if (tracing)
            tickStep("", "\"Not happy\" message", {{"happiness", m.happiness}, {"message", 10028}});
    }
}

// Takes an egg through incubation, the hatching set and, once eggBreaking is set, the wait until
// it is listed for removal.
void Animals::eggTick(Member& m) {
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::eggTick", "0x437860", "The egg hatches");
    if (m.eggBreaking) {
        // hatchIn is used again here as the time the broken egg remains. The search keeps the id
        // from being listed twice if this runs again before removeNext is dealt with.
        if (m.hatchIn-- <= 0 && std::find(removeNext.begin(), removeNext.end(), m.id) == removeNext.end())
            removeNext.push_back(m.id);
        return;
    }
    int needs = hatchHealth(m);
    // Returning before the countdown means incubation pauses while health is too low and resumes
    // where it stopped.
    if (m.health < static_cast<float>(needs))
        return;
    // A count of 5 returns on five ticks and goes on at the sixth. A ripe egg outside an exhibit
    // or with a plan keeps waiting, its count running below 0, and hatches on the first tick that
    // allows it.
    if (m.hatchIn-- > 0 || m.exhibit < 0 || !m.plan.empty())
        return;
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::eggTick", "0x437860", "Time to hatch",
                       {{"health", m.health}, {"it needs", needs}});
    m.stepRunning = false;
    if (set(m, "bhatch"))
        queue(m, "bhatch");
    else
        m.egg = false;
}

// Judges health every 30 ticks for eggs and hatched animals alike; an egg can fall ill from lost
// health but doesn't catch illnesses or fall ill at random.
void Animals::healthTick(Member& m) {
    const Type* type = typeOf(m);
    if (!type || !due(m.healthCountdown, 29))
        return;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::healthTick", "0x4389aa", "Health check (every 30)");
    bool tracing = LabTrace::enabled;
    auto fallIll = [&] {
        m.sick = true;
        // Health is put at cMinHits, so an animal that ran out has that much to lose again before
        // the next collapse.
        m.health = static_cast<float>(type->cminhits);
        if (!type->conlyunderwater)
            m.inWater = false;
    };
    auto warn = [&](int stringId, int animal) {
        if (resources)
            messages.push_back({uiText(m, stringId), 2, animal});
    };
    if (m.health <= 0) {
        fallIll();
        // Counts checks in a row that find a starving animal out of health. As fallIll has just
        // raised health, it must be down to 0 again by the next check, or the count restarts.
        m.sickChecks = m.hunger >= 100 ? m.sickChecks + 1 : 0;
    } else {
        m.sickChecks = 0;
    }
    if (tracing)
        LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4389aa", "Its health",
                       {{"health", m.health},
                        {"cMaxHits", type->cmaxhits},
                        {"cPctHits", type->cpcthits},
                        {"sick", m.sick ? 1 : 0}});

    // Taking the animal away needs enough bad checks and an exhibit where keepersAt reports
    // nobody. The test for more than 0 matters when cSickTime is 0, as healthy animals would
    // qualify otherwise.
    if (m.sickChecks >= type->csicktime && m.sickChecks > 0 && m.exhibit >= 0 && keepersAt &&
        keepersAt(m.exhibit) == 0) {
        m.takenAway = true;
        if (tracing) {
            LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4808ac", "Being treated poorly",
                           {{"checks", m.sickChecks}, {"cSickTime", type->csicktime}});
            LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4fa78e",
                           "No keeper at work there: taken away", {});
        }
    } else if (m.sick) {
        warn(10029, m.id);
    }

    // Multiplying out avoids a division: with cPctHits 50 and cMaxHits 200, health of 100 or less
    // is poorly. This is separate from the sick flag.
    bool poorly = static_cast<float>(type->cpcthits) * static_cast<float>(type->cmaxhits) >= m.health * 100.0f;
    if (poorly && !m.escaped && m.chasedGuest < 0 && m.target < 0) {
        // An animal that may not rest takes the unhappiness without a request. One that may takes
        // it only if requestSet accepts bsick.
        bool counts = !mayRest(m) || requestSet(m, "bsick");
        if (counts)
            m.pending += static_cast<float>(type->csickchange);
        if (tracing)
            LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4389aa", "Poorly: unhappy",
                           {{"pending", m.pending}, {"cSickChange", type->csickchange}, {"next", m.requestedSet}});
    }

    if (!m.egg) {
        const std::vector<size_t>& here = inExhibit(m.exhibit);
        // The exhibit is compared again for each listed animal, so an entry recorded elsewhere by
        // now isn't a neighbour.
        bool sickNeighbour = m.exhibit >= 0 && std::any_of(here.begin(), here.end(), [&](size_t i) {
                                 const Member& o = members[i];
                                 return o.id != m.id && o.sick && o.exhibit == m.exhibit;
                             });
        if (sickNeighbour) {
            m.pending += static_cast<float>(type->cotheranimalsickchange);
            // Both rolls must succeed, so cSickChance 50 means 2 percent a check. The unhappiness
            // above applies even to an animal that is already sick.
            if (!m.sick && randomInt(0, 99) < type->csickchance && randomInt(0, 99) < 4) {
                fallIll();
                warn(15001, m.id);
                if (tracing)
                    LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4389aa",
                                   "Caught an illness from another", {{"sick", 1}, {"health", m.health}});
            }
        } else if (!m.sick && randomInt(0, 99) < type->csickrandomchance && randomInt(0, 99) == 0) {
            fallIll();
            warn(15000, m.id);
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::healthTick", "0x4389aa",
                               "Fell ill (cSickRandomChance in 100, then 1 in 100)",
                               {{"sick", 1}, {"health", m.health}});
        }
    }
    if (m.takenAway)
        warn(10010, -1);
}

// The countdown runs on land too, so the first change after diving can come anywhere from 1 to 30
// ticks later.
void Animals::breathTick(Member& m) {
    const Type* type = typeOf(m);
    if (!type || !dueAtZero(m.breathCountdown, 29) || !submerged(m))
        return;
    int before = m.breath;
    m.breath = std::clamp(m.breath + type->cbreathincrement, 0, 100);
    if (LabTrace::enabled && m.breath != before)
        LabTrace::step(kTraceFile, __LINE__, "Animals::breathTick", "0x4389f7", "Breath held longer",
                       {{"breath", m.breath, before},
                        {"cBreathIncrement", type->cbreathincrement},
                        {"cBreathThreshold", type->cbreaththreshold}});
}

// Runs every 5 ticks and judges purity, depth and salt separately, so one check can add up to
// three changes.
void Animals::murkyWaterTick(Member& m, const WorldMap&, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type || !dueAtZero(m.murkyCountdown, 4))
        return;
    int tank = tankAt ? tankAt(m.x, m.y) : -1;
    if (tank < 0)
        return;
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::murkyWaterTick", "0x438a37", "The tank water check");
    float health = m.health;
    float purity = tankPurity ? tankPurity(tank) : 100.0f;
    auto add = [&](int change, int healthChange) {
        m.pending += static_cast<float>(change);
        m.health += static_cast<float>(healthChange);
    };
    // Tested from the worst grade to the mildest, so only the first match applies. With no
    // tankPurity the water counts as 100.
    if (purity < static_cast<float>(type->cextremelymurkywaterthreshold))
        add(type->cextremelymurkywaterchange, type->cextremelymurkywaterhealthchange);
    else if (purity < static_cast<float>(type->cverymurkywaterthreshold))
        add(type->cverymurkywaterchange, type->cverymurkywaterhealthchange);
    else if (purity < static_cast<float>(type->cmurkywaterthreshold))
        add(type->cmurkywaterchange, type->cmurkywaterhealthchange);
    std::optional<FenceQueries::Exhibit> record = fences.exhibit(tank);
    int depth = tankDepth ? tankDepth(tank) : record ? record->waterDepth / 2 : 0;
    // Equal depth limits switch the depth test off, as does being in a show tank. Unlike the other
    // two tests it costs no health.
    if (m.showTank < 0 && type->cdepthmin != type->cdepthmax && (depth < type->cdepthmin || depth > type->cdepthmax))
        m.pending += static_cast<float>(type->cdepthchange);
    // A tie between the two terrain values counts as wanting salt water.
    bool wantsSalt = type->terrain[10] >= type->terrain[9];
    if (record && record->salt != wantsSalt)
        add(type->csalinitychange, type->csalinityhealthchange);
    // The changes above are added without limits, so health is brought back into range once, after
    // the last of them.
    m.health = std::clamp(m.health, 0.0f, static_cast<float>(type->cmaxhits));
    if (LabTrace::enabled)
        LabTrace::step(
            kTraceFile, __LINE__, "Animals::murkyWaterTick", "0x438a37", "The tank's water",
            {{"purity", purity}, {"water level", depth}, {"pending", m.pending}, {"health", m.health, health}});
}

// Either asks for sleep or lets tiredness grow. A tired animal that is free to rest returns early
// even if another request blocks bsleep, so its energy stays put until a later check can place the
// request.
void Animals::tirednessCheck(Member& m) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    bool tracing = LabTrace::enabled;
    if (mayRest(m) && (!m.escaped || m.tranquilised) && m.chasedGuest < 0 && m.target < 0 &&
        m.energy >= static_cast<float>(type->cenergythreshold)) {
        if ((m.plan.empty() || m.plan.front().set != "bsleep") && m.requestedSet.empty()) {
            m.requestedSet = "bsleep";
            m.sleeping = true;
            if (tracing)
                LabTrace::step(kTraceFile, __LINE__, "Animals::tirednessCheck", "0x4384ba", "Tired: bSleep next",
                               {{"energy", m.energy}, {"cEnergyThreshold", type->cenergythreshold}});
        }
        return;
    }
    float before = m.energy;
    m.energy = std::min(m.energy + static_cast<float>(type->cenergyincrement), static_cast<float>(type->cmaxenergy));
    if (tracing)
        LabTrace::step(kTraceFile, __LINE__, "Animals::tirednessCheck", "0x4384ba", "Tiredness (every 30)",
                       {{"energy", m.energy, before},
                        {"cEnergyIncrement", type->cenergyincrement},
                        {"cEnergyThreshold", type->cenergythreshold}});
}

// Clears requestedSet whatever it holds, so a different request made during the meal is lost as
// well.
void Animals::stopEating(Member& m) {
    m.eating = false;
    m.foodPile = -1;
    m.requestedSet.clear();
    if (LabTrace::enabled)
        LabTrace::step("src/AnimalAwareness", __LINE__, "Animals::stopEating", "0x4fd86e", "Stopped Eating",
                       {{"hunger", m.hunger}});
}

// Returns the present mate if the pair still holds, otherwise pairs the animal anew at random. It
// doesn't check whether m is a baby, so callers must, as tick does.
Animals::Member* Animals::findMate(Member& m) {
    if (m.mate >= 0) {
        Member* kept = member(m.mate);
        // A mate that is in no exhibit for now is kept; only one that is gone or in a different
        // exhibit is given up.
        if (kept && (kept->exhibit < 0 || kept->exhibit == m.exhibit))
            return kept;
        // The other side is released only if it still points back here, so a bond it has formed
        // since is left alone.
        if (kept && kept->mate == m.id)
            kept->mate = -1;
        m.mate = -1;
    }
    if (m.exhibit < 0)
        return nullptr;
    std::vector<int> choices;
    // Parent and child are excluded from either side, and only unpaired animals qualify, so no
    // existing pair is broken.
    for (const Member& o : members)
        if (o.id != m.id && o.exhibit == m.exhibit && o.type == m.type && !o.baby && o.female != m.female &&
            o.mate < 0 && o.mother != m.id && o.father != m.id && m.mother != o.id && m.father != o.id)
            choices.push_back(o.id);
    if (choices.empty())
        return nullptr;
    int chosen = choices[static_cast<size_t>(randomInt(0, static_cast<int>(choices.size()) - 1))];
    Member* mate = member(chosen);
    // Both links are set together, since the checks above rely on mates pointing at each other.
    mate->mate = m.id;
    m.mate = chosen;
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::findMate", "0x430a19", "Took a mate",
                       {{"mate", mate->name}, {"choices", static_cast<int>(choices.size())}});
    return mate;
}

void Animals::becomeEgg(Member& m) {
    const Type* type = typeOf(m);
    if (!type)
        return;
    m.egg = true;
    m.baby = true;
    m.growth = 0;
    // Puts the fence test out of reach for an egg by giving it the largest count.
    m.fenceTestCountdown = std::numeric_limits<int32_t>::max();
    m.hatchIn = RenameCheats::flags().quickHatch ? 5 : type->ctimetohatch;
    int needs = hatchHealth(m);
    // Starts just above what hatching needs: with 48 needed and hatchIn 5 it is 52, unless
    // cMaxHits is lower. The sum is made in 64 bits so a huge hatching time can't overflow.
    m.health = static_cast<float>(std::min<int64_t>(type->cmaxhits, int64_t{needs} + m.hatchIn - 1));
    m.plan.clear();
    m.route.clear();
    m.routeIndex = 0;
    play(m, "egg_idle", 1, 3600.0f);
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::becomeEgg", "0x5a5283", "Laid as an egg",
                       {{"cTimeToHatch", type->ctimetohatch}, {"health", m.health}, {"to hatch it needs", needs}});
}

// Drops the sleep and plan begun as a baby so the adult starts afresh. Clearing the flag also
// stops tick from counting growth.
void Animals::growUp(Member& m) {
    m.baby = false;
    m.sleeping = false;
    m.plan.clear();
    m.route.clear();
    m.routeIndex = 0;
}

void Animals::heal(int id) {
    Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return;
    m->health = static_cast<float>(type->cmaxhits);
    m->sick = false;
    // Only types that stay in their sick set need a way out of it. Clearing the plan and the
    // waiting animations lets bdonesick come next.
    if (type->cstaysick && set(*m, "bdonesick")) {
        m->plan.clear();
        m->pendingAnimations.clear();
        queue(*m, "bdonesick");
        if (LabTrace::enabled)
            LabTrace::step(kTraceFile, __LINE__, "Animals::heal", "0x5eccd0", "Healed, cStaySick: bDoneSick at once",
                           {{"animal", m->name}});
    }
}

void Animals::becomeAnotherKind(int id) {
    Member* m = member(id);
    const Type* type = m ? typeOf(*m) : nullptr;
    if (!type)
        return;
    // Candidates are compared by nameId, not index, so another entry with the same name isn't
    // offered. With none left the animal stays as it is.
    std::vector<int> candidates;
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].clayseggs && types[i].nameId != type->nameId)
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty())
        return;
    int draw = static_cast<int>(random() & 0x7fffu);
    // The remainder maps a 15-bit draw onto the list: a draw of 10 among 4 candidates picks index
    // 2.
    int to = candidates[static_cast<size_t>(draw) % candidates.size()];
    if (LabTrace::enabled)
        LabTrace::step(kTraceFile, __LINE__, "Animals::becomeAnotherKind", "0x4702e8",
                       "The healing cheat: it becomes another kind",
                       {{"animal", m->name}, {"from", type->species}, {"to", types[static_cast<size_t>(to)].species}});
    // Only the type changes; health, life and the countdowns carry over and are judged by the new
    // type's settings from then on.
    m->type = to;
    markDirty(m->exhibit);
}

void Animals::hide(int id) {
    if (Member* m = member(id))
        m->hidden = true;
}

} // namespace kx1
