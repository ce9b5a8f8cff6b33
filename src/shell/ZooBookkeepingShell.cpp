/*
 * Connects the zoo's bookkeeping to the running world and the game screen. In each call
 * zooBookkeeping first sets what draws guests, then lets bookFrame do the accounts through the
 * hooks made here, and after that refreshes the counts, the rating when it is due, the awards and
 * the date. Results go to zooSim, to the meters and to the scenario page, which is set again only
 * when a shown figure has changed.
 */
#include "shell/ZooBookkeepingShell.h"

#include "gamescreen/UiGameScreen.h"
#include "shell/HudTexts.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/UiStatusImage.h"
#include "world/World.h"
#include "zoo/Celebrations.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"
#include "zoo/ZooBookkeeping.h"
#include "zoo/ZooRating.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Ids by which setMeter finds the meters on the game screen.
constexpr int kAnimalMeter = 1011;
constexpr int kGuestMeter = 1013;
constexpr int kRatingMeter = 1015;
constexpr int kArrivalBonus = 30;

void setMeter(UiGameScreen& hud, int id, int value) {
    // The cast gives null when the element is missing or is no status image, and the meter is then
    // left out.
    if (auto* meter = dynamic_cast<UiStatusImage*>(hud.find(id)))
        meter->value = std::clamp(value, 0, 100);
}

// Counts 1 to 5 of the scenario page: animals, enclosed exhibits, guests, fun objects and guests admitted.
void refreshCounts(ResourceManager* resources, World& world, UiGameScreen& hud) {
    int counts[5] = {};
    counts[0] = static_cast<int>(world.animals.members.size());
    for (const Fences::Exhibit& e : world.fences.exhibits)
        counts[1] += e.enclosed ? 1 : 0;
    counts[2] = static_cast<int>(world.guests.guests.size());
    ZooRating& rating = zooRating();
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (rating.funObject(resources, PlacedObjects::typePath(resources, o.definitionPath())))
            ++counts[3];
    // Derived from the next free guest id, so guests who have left still count: a next id of 8
    // gives 7. The lower bound keeps the count from going negative.
    counts[4] = std::max(0, world.guests.nextId - 1);
    UiGameScreen::ScenarioPage page = hud.scenarioPage();
    // Counts go to slots 1 to 5, and slot 0 is left alone. Equal counts return early, so the page
    // isn't set again on every call.
    if (std::equal(counts, counts + 5, page.counts + 1))
        return;
    std::copy(counts, counts + 5, page.counts + 1);
    hud.setScenarioPage(page);
}

void rate(World& world, UiGameScreen& hud) {
    const RatingTerms terms = zooRating().rate(ratingZoo(world));

    zooSim.setMonthStat(terms.guests);
    setMeter(hud, kGuestMeter, meterPercent(terms.guestAverage, terms.guests));
    zooSim.rating = terms.total;
    setMeter(hud, kRatingMeter, terms.total);
    // Maps the average happiness from -100..100 to 0..100: a sum of 120 over 4 animals averages
    // 30, and (30 + 100) * 100 / 200 gives 65. Without animals the meter shows 0, which also
    // avoids a division by zero.
    setMeter(hud, kAnimalMeter, terms.animals > 0 ? (terms.happinessSum / terms.animals + 100) * 100 / 200 : 0);
    UiGameScreen::ScenarioPage page = hud.scenarioPage();
    if (page.zooValue != static_cast<double>(terms.zooValue) || page.rating != terms.total) {
        page.zooValue = static_cast<double>(terms.zooValue);
        page.rating = terms.total;
        hud.setScenarioPage(page);
    }
}

} // namespace

// The result holds pointers into the world and a reference inside `footprint`, so it must not
// outlive the world. The index given to `footprint` isn't checked and must be a valid place in the
// object list.
RatingZoo ratingZoo(World& world) {
    RatingZoo zoo;
    zoo.animals = &world.animals;
    zoo.guests = &world.guests;
    zoo.fences = &world.fences;
    zoo.objects = &world.objects;
    zoo.map = &world.map;
    zoo.research = &Research::instance();
    zoo.resources = world.resources;
    zoo.cash = zooSim.cash;
    zoo.footprint = [&world](int index) {
        const PlacedObjects::Object& o = world.objects.objects[static_cast<size_t>(index)];
        return objectFootprint(world.index, o.subtype, o.typeName, world.resources);
    };
    return zoo;
}

// The hooks hold references to the world and the screen, so both must outlive them; zooBookkeeping
// makes a new set for each call.
BookkeepingHooks bookkeepingHooks(World& world, UiGameScreen& hud) {
    BookkeepingHooks hooks;
    hooks.post = [&hud](const std::string& text, int kind, int targetKind, int target) {
        hud.postMessage(text, kind, targetKind, target);
    };
    hooks.booked = [] { updateCashText(); };
    hooks.takeShowTickets = [&world] {
        const double income = world.shows.pendingIncome;
        // Cleared as it is taken, so the same ticket income can't be booked twice.
        world.shows.pendingIncome = 0;
        return income;
    };
    hooks.takeShowNews = [&world] {
        std::vector<ZooNews> news;
        for (const Shows::Message& m : world.shows.takeMessages())
            news.push_back({m.text, m.kind, m.target});
        return news;
    };
    hooks.alert = [&hud](const std::string& text) { hud.alert(text); };
    return hooks;
}

void zooBookkeeping(ResourceManager* resources, World& world, UiGameScreen& hud, uint32_t nowMs) {
    // What draws guests to the gate, and what they pay there.
    int attraction = hud.marketingCount() * (RenameCheats::marketingTwice() ? 2 : 1);
    if (RenameCheats::flags().arrivalBonus)
        attraction += kArrivalBonus;
    // Converting a non-finite or huge double to int is undefined, so the rating is made finite and
    // bounded first. With 3 campaigns doubled to 6, the bonus of 30 and a rating of 55.9, the
    // attraction is 6 + 30 + 55 = 91.
    const double rating = std::isfinite(zooSim.rating) ? std::clamp(zooSim.rating, -1e6, 1e6) : 0.0;
    attraction += static_cast<int>(rating);
    world.setGuestParams(attraction, hud.scenarioPage().admission);

    BookkeepingZoo zoo{&world.guests, &world.animals, &world.staff, &world.fences, resources, &zooSim};
    bookFrame(zoo, bookkeepingHooks(world, hud));

    refreshCounts(resources, world, hud);
    if (zooRating().due(world.paused, nowMs))
        rate(world, hud);

    // The screen's copy is replaced only when the collected awards differ, and awardsShown is
    // reset along with it.
    if (hud.awardsWon != goals.collected) {
        hud.awardsWon = goals.collected;
        hud.awardsShown = -1;
    }
    hud.updateZooStatus(nowMs, false);
    zooDateStep(world);
}

void zooDateStep(World& world) {
    // back() on an empty list is undefined, so nothing is dated until a month exists.
    if (zooSim.months.empty())
        return;
    // dayOfMonth counts from 0 with a fraction, while the day passed on counts from 1: 14.7
    // becomes 15. The clamp bounds the value before it is cast.
    world.ambient.day = static_cast<int>(std::trunc(std::clamp(zooSim.dayOfMonth, 0.0, 40.0))) + 1;
    world.ambient.month = zooSim.months.back().month;
    Celebrations::dayChanged(world, world.ambient.day, world.ambient.month, zooSim.months.back().year,
                             [](const std::string& line) {
                                 // The screen is looked up when the line arrives, and without one
                                 // the line is dropped.
                                 if (currentHud)
                                     currentHud->postMessage(line, 0, 0, -1);
                             });
}

} // namespace kx1
