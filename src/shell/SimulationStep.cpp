/*
 * Advances the running zoo by one step and settles its money. The world moves first; then, unless
 * it is paused, come the zoo's books, gifts, goals, a scenario's end, research, advice and cash
 * warnings. Popup pauses, filter upkeep and the bookkeeping follow even in a paused game. The
 * frame's keys and resources arrive through simulationFrame, and messages leave through the game
 * screen when there is one.
 */
#include "shell/SimulationStep.h"

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/AwarenessSweepCommand.h"
#include "shell/InGame.h"
#include "shell/InputCollect.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

SimulationFrame simulationFrame;
double adviceTimer = 0;
double cashWarningTimer = 0;

namespace {

std::string text(int id) {
    ResourceManager* resources = simulationFrame.resources;
    return resources ? resources->getString(static_cast<uint32_t>(id)) : std::string();
}

void post(const std::string& message, int kind) {
    if (currentHud)
        currentHud->postMessage(message, kind, 0, -1);
}

void giftRoll() {
    int amount = 0;
    // The text id doubles as the answer: zero means there is no gift to announce, and amount is
    // then not used.
    int textId = zooSim.endowment(amount);
    if (textId == 0)
        return;
    std::string message = text(textId);
    replaceFirst(message, "%s", formatMoney(amount, true));
    post(message, textId == 15002 ? 4 : 5);
    updateCashText();
}

void research(float dt) {
    // The callback charges each amount to the branch and hands the result of the payment back to
    // the research.
    Research::StepResult done =
        Research::instance().advance(dt, [](int branch, double amount) { return zooSim.pay(10, branch, amount); });
    for (ResearchProgram* program : done.finished) {
        applyModifier(program);
        std::string message = text(23020);
        replaceFirst(message, "%r", program->name);
        post(message, 1);
    }
    for (const std::string& line : done.exhausted) {
        std::string message = text(23021);
        replaceFirst(message, "%s", line);
        post(message, 0);
    }
}

void advice(float dt) {
    adviceTimer += dt * 1000.0;
    // The timer counts thousandths of dt's unit and must pass the interval, not just reach it. It
    // restarts from zero, so the excess is not carried over.
    if (adviceTimer <= kx1::economy.adviceInterval)
        return;
    adviceTimer = 0;
    Guests::Census census = gameWorld->guests.census();
    int animals = static_cast<int>(gameWorld->animals.members.size());
    int sick = 0;
    for (const Animals::Member& m : gameWorld->animals.members)
        sick += m.sick ? 1 : 0;
    for (const auto& [id, kind] : zooAdvice(census, animals, sick))
        post(text(id), kind);
}

void cashWarnings(float dt) {
    cashWarningTimer += dt * 1000.0;
    // With unlimited money the timer keeps growing without being reset, so a warning can come at
    // the first step after the setting is turned off.
    if (cashWarningTimer <= kx1::economy.adviceInterval || zooSim.unlimitedMoney)
        return;
    cashWarningTimer = 0;
    // The clamp keeps the value inside the range of long long (about 9.22e18), beyond which the
    // result of llround is unspecified. Rounding comes before the tests, so 1000.4 still counts as
    // 1000 and gets the low-cash message.
    long long cash = std::llround(std::clamp(zooSim.cash, -9.0e18, 9.0e18));
    if (cash <= 0)
        post(text(10019), 2);
    else if (cash <= 1000)
        post(text(10018), 2);
    // Negative cash gets two messages: -5 posts 10019 and then 10020, while exactly 0 posts only
    // 10019.
    if (cash < 0)
        post(text(10020), 2);
}

void membership() {
    int& members = gameWorld->guests.members;
    int stayed = 0;
    int rating = static_cast<int>(zooSim.rating);
    // Each member draws 0 to 100 and stays when the draw less the join factor is no higher than
    // the rating. With a factor of 10 and a rating of 50, draws from 0 to 60 stay, which is 61
    // chances in 101.
    for (int i = 0; i < members; ++i)
        if (std::rand() % 101 - kx1::economy.cMembershipJoinFactor <= rating)
            ++stayed;
    members = stayed;
    if (members > 0) {
        // One gift size is drawn between the low and high limits and applies to all members. With
        // limits of 10 and 20, a draw of 50 gives 15 each, so 8 members bring in 120.
        double each = (std::rand() % 101) * (kx1::economy.cEndowmentGiftHigh - kx1::economy.cEndowmentGiftLow) * 0.01 +
                      kx1::economy.cEndowmentGiftLow;
        zooSim.earn(2, each * members);
    }
}

float baseUpkeep(const std::string& definition) {
    static std::map<std::string, float> upkeepCache;
    if (auto it = upkeepCache.find(definition); it != upkeepCache.end())
        return it->second;
    float upkeep = 0;
    if (ResourceManager* resources = simulationFrame.resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(definition));
        if (ini)
            upkeep =
                static_cast<float>(std::strtod(ini->get("characteristics/floats", "cupkeep", "").c_str(), nullptr));
    }
    // Zero is stored too, so a definition without an upkeep value is not read again.
    upkeepCache[definition] = upkeep;
    return upkeep;
}

void objectUpkeep() {
    for (PlacedObjects::Object& object : gameWorld->objects.objects) {
        if (object.typeName.empty())
            continue;
        object.usersLastMonth = unsigned(object.usersThisMonth);
        object.usersThisMonth = 0;
        float upkeep = baseUpkeep(object.definitionPath());
        if (object.nameId != 0) {
            auto programs = gameWorld->guests.researchFor(Research::instance(), object.nameId);
            if (!programs.empty()) {
                int last = static_cast<int>(programs.size()) - 1;
                // The choice is held within the list: with three programs, 5 becomes 2 and -1
                // becomes 0. The program's value then replaces the base upkeep instead of adding
                // to it.
                const ResearchProgram* p = programs[std::min(last, std::max(0, object.researchChoice))];
                upkeep = static_cast<float>(p->effectValues[1]);
            }
        }
        if (upkeep > 0) {
            zooSim.spend(8, upkeep);
            object.upkeepPaid += upkeep;
        }
    }
}

void bookKeeping() {
    if (!zooSim.months.empty()) {
        // The day counts from zero with a fraction, so 0.3 is shown as day 1 and 14.6 as day 15.
        gameWorld->zooDay = static_cast<int>(std::floor(zooSim.dayOfMonth)) + 1;
        gameWorld->zooMonth = zooSim.currentMonth();
        gameWorld->zooYear = std::max(zooSim.currentYear(), 1);
    }
    // The calendar above is copied on every call; everything below waits until the books report a
    // change.
    if (!zooSim.takeChanged())
        return;
    int months = static_cast<int>(zooSim.months.size());
    // The test is for a different count, so the monthly work runs once however many months were
    // added.
    if (months != gameWorld->monthCount) {
        // The first count seen after a game starts is only recorded.
        if (gameWorld->monthCount > 0) {
            gameWorld->fences.newMonth();
            gameWorld->shows.newMonth();
            if (int cost = gameWorld->staff.monthlyCost())
                zooSim.spend(9, cost);
            membership();
            objectUpkeep();
        }
        gameWorld->monthCount = months;
        if (currentHud)
            currentHud->monthCount = months;
    }
    if (!zooSim.months.empty()) {
        const ZooSim::Month& last = zooSim.months.back();
        bool all = ExtraFlags::allunlocked || currentGameName.rfind("scenario:", 0) == 0;
        // Twelve levels make a year: year 1 with month 3 gives 4, and year 2 with month 3 gives
        // 16. Scenarios, known by the prefix of the game's name, and the unlock-all switch use
        // 1000 instead.
        int level = all ? 1000 : 12 * last.year + last.month - 11;
        ItemCatalog* catalogue = ItemCatalog::instance();
        if (level != catalogue->unlockLevel) {
            catalogue->unlockLevel = level;
            if (currentHud)
                currentHud->refreshBuyLists();
        }
    }
    updateCashText();
    if (currentHud) {
        // The page is read, changed and set whole, so its other fields keep their values.
        UiGameScreen::ScenarioPage page = currentHud->scenarioPage();
        page.staff = static_cast<int>(gameWorld->staff.members.size());
        currentHud->setScenarioPage(page);
    }
}

} // namespace

bool simulationStep(float dt, float realDt) {
    World* world = gameWorld;
    if (!world)
        return false;
    world->gameDay = world->gameDayClock = zooSim.dayClock();

    // The keys act once per frame however many steps it runs.
    const Uint8* keys = simulationFrame.keysUsed || !simulationFrame.keys ? releasedKeys() : simulationFrame.keys;
    world->update(keys, dt, realDt);
    simulationFrame.keysUsed = true;
    // The visual day follows the world clock the step has just advanced.
    world->lighting.chooseHour(world->worldClock);
    zooSim.unlimitedMoney = ExtraFlags::infinitemoney;

    if (!world->paused && dt > 0) {
        zooSim.update(dt);
        giftRoll();
        goals.update(dt);
        if (scenarioResult != 0) {
            int result = scenarioResult;
            // Cleared before the call, so the same result is not handled again and a new one set
            // during the call is not lost.
            scenarioResult = 0;
            scenarioComplete(simulationFrame.resources, result);
        }
        research(dt);
        advice(dt);
        cashWarnings(dt);
        awarenessSweepStep(dt);
    }

    if (goals.followPending && currentHud && !currentHud->dialogOpen())
        goals.poll();
    // Only a pause marked as the popup's is lifted here, and not before the dialogs and panel 38
    // have let go; other pauses stay.
    if (pausedByPopup && currentHud && !currentHud->dialogPauses() && !currentHud->isPanelOpen(38)) {
        pausedByPopup = false;
        world->paused = false;
    }
    if (int upkeep = world->fences.takeFilterUpkeep())
        zooSim.spend(8, upkeep);
    bookKeeping();
    // The pause is read again at the end, because the step itself may have set or lifted it.
    return !world->paused;
}

} // namespace kx1
