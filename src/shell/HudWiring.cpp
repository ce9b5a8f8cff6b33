/*
 * Builds the game screen for a game and ties it to the world, the books and the world's tools by
 * callbacks. createHud drops the old screen, takes the waiting or a new one, resets the clock and
 * the speed, builds the catalogue, starts the books and then installs the hooks. Hooks on the
 * screen mostly capture the raw world pointer, so that world must stay alive as long as they can
 * be called. The tools' result hooks look up the shared currentHud at the moment of the call.
 * Actions that move money book it in zooSim first and refresh the cash text afterwards.
 */
#include "shell/HudWiring.h"

#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/InGameControls.h"
#include "shell/RenameZoo.h"
#include "shell/ShellState.h"
#include "shell/ShowsPanelAdapter.h"
#include "shell/ToolResults.h"
#include "ui/GameClock.h"
#include "ui/UiButton.h"
#include "ui/UiMiniMap.h"
#include "ui/UiStatusImage.h"
#include "updates/Updater.h"
#include "world/World.h"
#include "worldcore/Walkways.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <map>
#include <memory>

namespace kx1 {

// Holds at most one waiting screen. createHud takes it over as currentHud and clears this pointer,
// so the screen has one owner and a later prebuildHud can build another.
UiGameScreen* prebuiltHud = nullptr;

namespace {

constexpr int kSalesCategory = 5;
constexpr int kConstructionCategory = 6;
constexpr double kSaleRefund = 0.8;
// The meter, the scenario page and the books all start from this one value, so they agree when a
// game begins.
constexpr int kStartRating = 37;

// The text between the last "/" and the last "." of a resource name.
std::string pathItemBase(const std::string& name) {
    // "a/b/c.x" gives "c". A dot before the last slash belongs to a folder and is ignored, so
    // "a.b/c" also gives "c" and not an empty or reversed range.
    size_t slash = name.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    size_t end = dot == std::string::npos || dot < start ? name.size() : dot;
    return name.substr(start, end - start);
}

// The text between the first "/" and the first "." after it.
std::string catalogueBase(const std::string& name) {
    // Unlike pathItemBase this keeps inner folders: "a/b/c.x" gives "b/c". The dot is searched
    // from the start position on, so one in front of the slash does not cut the name.
    size_t slash = name.find('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find('.', start);
    return name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

// Whole 30-day months since a building was built, at least 1: from its build day on the books' clock, or,
// without one, from the first day of its build month.
int monthsOpen(const PlacedObjects::Object& o, int month) {
    double built = o.placedAt;
    // Written as a negated comparison so that a NaN build day also counts as missing, besides the
    // hugely negative values.
    if (!(built > -1e299)) {
        // Without booked months only the month counters are left, and the build month itself
        // counts: built in month 3 and now in month 5 gives 3.
        if (zooSim.months.empty())
            return std::max(1, month - o.buildMonth + 1);
        const ZooSim::Month& last = zooSim.months.back();
        // The last booked month is moved back by the months passed since building, and twelve are
        // taken off so that year 1, month 0 is month 0. With year 2, month 3, built in month 4 and
        // now in month 6, this is 24 + 3 - 2 - 12 = 13. Results before the start are held at 0.
        built = ZooSim::monthsToDays(std::max(0, last.year * 12 + last.month + o.buildMonth - month - 12));
    }
    const double days = std::trunc(zooSim.dayClock() - built);
    // Adding 29.9 before the division rounds whole days up to months: 30 days give 59.9 / 30, cut
    // to 1, and 31 days give 60.9 / 30, cut to 2. Day 0 would give 0 and is lifted to 1. The clamp
    // comes before the cast because converting a double outside the int range is undefined.
    return std::max(1, static_cast<int>(std::clamp((days + 29.9) / 30, 0.0, 1e9)));
}

void setMeter(UiGameScreen& hud, int id, int value) {
    // An id that is absent, or that belongs to another kind of element, is passed over silently.
    if (auto* meter = dynamic_cast<UiStatusImage*>(hud.find(id)))
        meter->value = value;
}

} // namespace

// The shows window's view of the world of the last game screen made.
static std::unique_ptr<WorldShowsModel> worldShows;

void prebuildHud(ResourceManager* resources) {
    if (!prebuiltHud)
        prebuiltHud = new UiGameScreen(resources);
}

double bookBuildingSale(ZooSim& sim, const ItemCatalog& catalog, const std::string& typeName) {
    // Several catalogue items may share a type name; the sale refunds one building, so it books once.
    for (const ItemCatalog::Item& item : catalog.items) {
        if (item.name != typeName)
            continue;
        // An item that cost 500 books and returns 400. The first match in catalogue order sets the
        // price, even if a later item of the same name costs something else.
        double refund = kSaleRefund * item.cost;
        sim.earn(kSalesCategory, refund);
        return refund;
    }
    return 0;
}

bool strokeAffordable(const ZooSim& sim, double cost) {
    // A cost of zero or less answers false even with unlimited money, so settleTerrainStroke
    // leaves such a stroke as it is.
    return cost > 0 && (sim.unlimitedMoney || sim.cash >= cost);
}

double objectsValue(const ItemCatalog& catalog, const std::vector<WorldMap::ObjectNames>& objects) {
    std::map<std::string, int> costs;
    // emplace keeps the first cost stored under a base name; later items with the same base name
    // do not replace it.
    for (const ItemCatalog::Item& item : catalog.items)
        costs.emplace(catalogueBase(item.file), item.cost);
    double value = 0;
    for (const WorldMap::ObjectNames& names : objects) {
        // The type name is tried only when the item name has no cost. An object that matches by
        // neither adds nothing to the sum.
        auto found = costs.find(names[2]);
        if (found == costs.end())
            found = costs.find(names[1]);
        if (found != costs.end())
            value += found->second;
    }
    return value;
}

void settleTerrainStroke(World* world, bool apply) {
    if (!world)
        return;
    if (!apply) {
        world->revertTerrainStroke();
        return;
    }
    if (!strokeAffordable(zooSim, world->terrainStrokeCost()))
        return;
    // The check above uses the estimated cost, but the books get the amount the finish itself
    // reports.
    int paid = world->finishTerrainStroke();
    zooSim.spend(kConstructionCategory, paid);
    updateCashText();
}

void createHud(ResourceManager* resources, World* world, int cash) {
    // This must come before currentHud is set again, since the old screen is deleted through that
    // pointer.
    destroyHud();
    // A new game notes its zoo once its start has settled; a load notes it once it is in place.
    savedFingerprint.clear();
    startFingerprintOwed = false;
    // Ownership of a waiting screen passes to currentHud here. Clearing prebuiltHud next keeps the
    // same screen from being handed out, and later deleted, twice.
    currentHud = prebuiltHud ? prebuiltHud : new UiGameScreen(resources);
    prebuiltHud = nullptr;
    UiGameScreen& hud = *currentHud;
    hud.minimumMessageInterval = minimumMessageInterval;
    hud.versionText = std::string(Updater::version()) + (Updater::testRelease() ? " (test)" : "");

    // The simulation speed, the clock and the screen are set back together, and the time the clock
    // had gathered is dropped so that none of it carries over into the new game.
    simSpeed = 1.0f;
    gameClock.accumulator = 0;
    gameClock.overflow = 0;
    gameClock.speed = 1.0f;
    hud.setGameSpeed(1);
    hud.onSpeedChange = [](int speed) {
        // A refused speed leaves simSpeed alone, and the next syncGameSpeed puts the speed still
        // in force back on the screen.
        if (!ExtraFlags::fastforward || (speed != 1 && speed != 2 && speed != 5))
            return;
        gameClock.accumulator = 0;
        simSpeed = static_cast<float>(speed);
    };
    // The adopt list's information toggle opens the species window.
    hud.onSpeciesInfo = [screen = &hud](const std::string& aiName) { screen->showSpeciesInfo(aiName); };
    if (auto* shot = dynamic_cast<UiButton*>(hud.find(1099)))
        shot->onPress = [] { screenshotRequest = (SDL_GetModState() & KMOD_SHIFT) ? 2 : 1; };
    if (auto* undo = dynamic_cast<UiButton*>(hud.find(1075))) {
        undo->hidden = false;
        undo->setDisabled(true);
        // undoLastEdit books the refund itself, so only the cash text is left to refresh.
        undo->onPress = [] {
            undoLastEdit();
            updateCashText();
        };
    }
    if (UiElement* element = hud.find(4107))
        element->setDisabled(true);

    updateZoomButtons(world);
    setMeter(hud, 1015, kStartRating);

    UiGameScreen::ScenarioPage page;
    page.name = currentGameName;
    page.admission = 22.0;
    page.cash = cash;
    page.zooValue = -1;
    page.rating = kStartRating;
    page.month = "Jan";
    ItemCatalog* catalog = ItemCatalog::instance();
    // The catalogue has to be filled before objectsValue runs below, because the worth of the
    // map's objects is looked up in its items.
    catalog->build(resources, false);
    ZooSim::loadEconomy(resources, "");
    if (world)
        page.objectsValue = objectsValue(*catalog, world->map.objects);
    hud.setScenarioPage(page);
    zooSim.start(cash, kStartRating);
    // The books start anew: the month they show first is only recorded, not settled as a month that ended.
    if (world)
        world->monthCount = 0;
    // The condition covers both tests: everything unlocked, or a game name that begins with
    // "scenario:", gives 1000, and any other game gives 0. Calling rfind with position 0 matches
    // at the very start only.
    catalog->unlockLevel = ExtraFlags::allunlocked || currentGameName.rfind("scenario:", 0) == 0 ? 1000 : 0;
    hud.refreshBuyLists();
    hud.setZooSim(&zooSim);

    // The answers of the world's tools reach the world's removals and the game screen's windows.
    ToolResultHooks& results = toolResultHooks();
    results.emptyExhibit = [](World& w, int exhibit) { return w.emptyExhibit(exhibit).money; };
    results.deleteSelectedFences = [](World& w) { return w.deleteSelectedFences(); };
    results.deleteHoveredFence = [](World& w) { return w.deleteHoveredFence(); };
    results.bulldozeHovered = [](World& w) { return w.bulldozeHovered(); };
    // The show hooks test currentHud on each call instead of capturing this screen, so they do
    // nothing once destroyHud has cleared it and reach the new screen after the next createHud.
    results.showAnimal = [](int id) {
        if (currentHud)
            currentHud->showAnimal(id);
    };
    results.showGuest = [](int id) {
        if (currentHud)
            currentHud->showGuest(id);
    };
    results.showBuilding = [](int id) {
        if (currentHud)
            currentHud->showBuilding(id);
    };
    // The exhibit, filter and staff windows open on what the world's tools clicked.
    results.showExhibit = [](int id) {
        if (currentHud)
            currentHud->showExhibit(id);
    };
    results.showFilter = [](int index) {
        if (currentHud)
            currentHud->showFilter(index);
    };
    results.showStaff = [](int id) {
        if (currentHud)
            currentHud->showStaff(id);
    };
    results.showStaffAlt = [](int id) {
        if (currentHud)
            currentHud->showStaffAlt(id);
    };
    // A building placed: the zoo status window's list of buildings follows at once.
    results.refreshZooStatusNow = [] {
        if (currentHud)
            currentHud->refreshZooStatusNow();
    };

    // Without a world the screen keeps its books and goals page, but none of the hooks in this
    // block are set.
    if (world) {
        hud.setFences(&world->fences, [world](float x, float y) { world->centerOn(x, y); });
        hud.onPathHeight = [world](int direction) {
            // The switch is read on each call, so turning elevated paths on or off takes effect
            // without building a new screen.
            if (ExtraFlags::elevatedpaths)
                world->stepPathHeight(direction);
        };
        hud.walkwayAllowed = [](const std::string& item) {
            // The item arrives as a resource path, so it is cut down to its bare name before the
            // path test.
            return ExtraFlags::elevatedpaths && isBasePathName(pathItemBase(item));
        };
        hud.setStaff(&world->staff, [world](UiGameScreen::StaffRequest request, int id) {
            switch (request) {
            case UiGameScreen::StaffRequest::Assign:
                // Assign and Follow only store the id in the world. staffFollowed below reads
                // followStaff back and takes a negative value as nobody followed.
                world->assignStaff = id;
                break;
            case UiGameScreen::StaffRequest::Follow:
                world->followStaff = id;
                break;
            case UiGameScreen::StaffRequest::Center:
                world->centerOnStaff(id);
                break;
            // The mouse on the map: the hand lifts the member; a press on the map puts it down.
            case UiGameScreen::StaffRequest::PickUp:
                world->pickUpStaff(id);
                break;
            case UiGameScreen::StaffRequest::Fire:
                world->staff.fire(id);
                break;
            }
        });
        hud.staffFollowed = [world] { return world->followStaff >= 0; };
        hud.staffAssigning = [world] { return world->assigningStaff(); };
        hud.hasExhibit = [world] {
            const auto& exhibits = world->fences.exhibits;
            // A fence line that does not close is no exhibit here; at least one must be enclosed.
            return std::any_of(exhibits.begin(), exhibits.end(), [](const Fences::Exhibit& e) { return e.enclosed; });
        };
        // The gate mover of the fence list works on the gates of enclosed exhibits.
        hud.fenceToolHook = hud.hasExhibit;
        hud.onTerrainStroke = [world](bool apply) {
            settleTerrainStroke(world, apply);
            // Runs after each outcome: finished, put back, or left pending because the cash falls
            // short.
            world->animals.markDirty(-1);
        };
        hud.setObjects(&world->objects);
        // A sale refunds its building once; the placed object with that id goes.
        hud.onSellObject = [world](int id) {
            auto& list = world->objects.objects;
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].id != id)
                    continue;
                // The sale is booked before the removal because the type name is read from the
                // list entry that is about to go. The loop ends right after, as its index no
                // longer fits the changed list. A type without a catalogue item is removed too,
                // with a refund of 0.
                bookBuildingSale(zooSim, *ItemCatalog::instance(), list[i].typeName);
                world->objects.remove(static_cast<int>(i));
                world->rebuildIndex();
                world->animals.markDirty(-1);
                updateCashText();
                return;
            }
        };
        hud.onGuestPickUp = [world](int id) { world->pickUpGuest(id); };
        hud.onGuestRenamed = [world](int id, const std::string& name) {
            RenameCheats::Zoo zoo = renameZoo(world);
            // The guest's id is turned into an index first, whereas the staff and animal hooks
            // below hand on the id as it is.
            RenameCheats::guestRenamed(zoo, guestIndexOf(world, id), name);
            updateCashText();
        };
        hud.onStaffRenamed = [world](int id, const std::string& name) {
            RenameCheats::Zoo zoo = renameZoo(world);
            RenameCheats::staffRenamed(zoo, id, name);
            updateCashText();
        };
        hud.onExhibitRenamed = [world](const std::string& name) {
            RenameCheats::Zoo zoo = renameZoo(world);
            RenameCheats::exhibitRenamed(zoo, name);
            updateCashText();
        };
        hud.onAnimalRenamed = [world](int id, const std::string& name) {
            RenameCheats::Zoo zoo = renameZoo(world);
            RenameCheats::animalRenamed(zoo, id, name);
            updateCashText();
        };
        hud.setGuests(&world->guests);
        hud.speciesName = [world, resources](int index) -> std::string {
            const auto& types = world->animals.types;
            // An index outside the species list, or a missing resource manager, answers an empty
            // name instead of reading past the list.
            if (index < 0 || index >= static_cast<int>(types.size()) || !resources)
                return {};
            return resources->getString(static_cast<uint32_t>(types[static_cast<size_t>(index)].nameId));
        };
        hud.animalAdvice = [world](std::vector<std::string>& advice, int id) {
            std::vector<Animals::Advice> lines;
            world->animals.advice(lines, id, world->map, world->fenceAnswers);
            // The caller's list is replaced, not added to. Only the text is kept here, while
            // keeperAdvice asks the same source and keeps the urgent mark as well.
            advice.clear();
            for (const Animals::Advice& line : lines)
                advice.push_back(line.text);
        };
        hud.keeperAdvice = [world](int id) {
            std::vector<Animals::Advice> lines;
            world->animals.advice(lines, id, world->map, world->fenceAnswers);
            std::vector<std::pair<std::string, bool>> out;
            for (const Animals::Advice& line : lines)
                out.emplace_back(line.text, line.urgent);
            return out;
        };
        hud.animalSuitability = [world](int id) {
            return world->animals.suitability(id, world->map, world->fenceAnswers);
        };
        hud.setShows(&world->shows);
        hud.setAnimals(&world->animals, [world](UiGameScreen::AnimalRequest request, int id) {
            // A request for an animal that is already gone is ignored, whatever it asks for.
            const Animals::Member* member = world->animals.member(id);
            if (!member)
                return;
            switch (request) {
            case UiGameScreen::AnimalRequest::Sell: {
                // The value must be read while the animal is still in the world. One worth nothing
                // is removed all the same, but no income is booked.
                double value = world->animals.sellValue(id);
                world->removeAnimal(id);
                if (value > 0)
                    zooSim.earn(kSalesCategory, value);
                updateCashText();
                break;
            }
            case UiGameScreen::AnimalRequest::Center:
                world->centerOnAnimal(id);
                break;
            case UiGameScreen::AnimalRequest::PickUp:
                world->pickUpAnimal(id);
                break;
            }
        });
        // The shows window and the exhibit window's show tank tab reach the world's shows.
        worldShows = std::make_unique<WorldShowsModel>(world);
        // The screen only borrows the model, which lives in the file's static pointer until the
        // next game with a world replaces it. By then destroyHud has already deleted the screen
        // that was using the old one.
        hud.showsModel = worldShows.get();
        hud.tankShowState = [world](int tank) {
            const Shows::TankShow* show = world->shows.tank(tank);
            // A tank without a show answers 0.
            return show ? show->state : 0;
        };
        hud.openTankShows = [](int tank, bool keep) {
            if (currentHud)
                currentHud->openShows(tank, keep);
        };
        // The building window: a grandstand's price is its show's admission; goods, programs and months open
        // come from the guests, the research and the books.
        hud.grandstandTank = [world](int object) {
            auto found = world->shows.grandstands.find(object);
            // An object that is not a listed grandstand answers -2; otherwise the stored tank
            // number is passed on unchanged.
            return found == world->shows.grandstands.end() ? -2 : found->second;
        };
        hud.grandstandPrice = [world](int object, float price) {
            return world->shows.setGrandstandPrice(object, price);
        };
        hud.buildingGoods = [world](const std::string& path) { return world->guests.sells(path); };
        hud.buildingPrograms = [world](int id) {
            std::vector<const ResearchProgram*> programs;
            for (const PlacedObjects::Object& o : world->objects.objects)
                if (o.id == id && o.nameId != 0)
                    for (const ResearchProgram* p : world->guests.researchFor(Research::instance(), o.nameId))
                        programs.push_back(p);
            return programs;
        };
        hud.buildingMonthsOpen = [world](int id) {
            for (const PlacedObjects::Object& o : world->objects.objects)
                if (o.id == id)
                    return monthsOpen(o, currentHud ? currentHud->monthCount : 0);
            // An unknown id answers 1, the same lowest value that monthsOpen can give.
            return 1;
        };
        // The overview map paints the zoo and moves the view to where it is clicked.
        if (auto* map = dynamic_cast<UiMiniMap*>(hud.find(1026))) {
            map->drawHook = [world](SDL_Renderer* renderer, const SDL_Rect& rect) {
                world->drawMinimap(renderer, rect);
            };
            map->pointHook = [world](float fx, float fy) { world->centerOnMinimap(fx, fy); };
        }
    }

    // Screens: the scenario page shows the running scenario's name, story and goal lines.
    hud.goalsPanelHook = [] {
        // The page is put together from the goals on each call, so it follows goals that are
        // started only after the screen was made.
        UiGameScreen::GoalsPanel panel;
        panel.title = goals.scenarioName();
        panel.text = goals.story();
        for (auto& [text, icon] : goals.descriptions())
            panel.lines.push_back({text, icon});
        return panel;
    };

    // Has to wait until currentHud is set and the books are started, since it shows their cash and
    // rating on that screen.
    updateCashText();
    setMeter(hud, 1011, 0);
    setMeter(hud, 1013, 0);
}

void destroyHud() {
    // Deleting a null pointer does nothing, so this may be called with no screen up. The pointer
    // is cleared because the hooks test it, and panels queued for the old screen must not open on
    // the next one. A waiting prebuiltHud is left alone.
    delete currentHud;
    currentHud = nullptr;
    queuedPanels.clear();
}

} // namespace kx1
