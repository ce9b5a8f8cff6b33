// The callbacks through which the goals and the rename cheats reach the zoo and the game screen, and the
// research effects on the animal types and the costs.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GameStart.h"
#include "shell/GiveAnimal.h"
#include "shell/GoalValues.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kx1 {

// Filled by effect 5 in applyModifier, read by scaledCost and emptied by reapplyResearch. A
// missing "" entry counts as 10000.
std::map<std::string, int> costModifiers;

namespace {

// Counts the current month as already begun: month 0 of year 1 gives 0 + 12 - 11 = 1, and month 0
// of year 2 gives 13. Without any month the result is 0.
int monthsElapsedNow() {
    if (zooSim.months.empty())
        return 0;
    return zooSim.months.back().month + 12 * zooSim.months.back().year - 11;
}

UiElement* hudElement(int id) {
    return currentHud ? currentHud->find(id) : nullptr;
}

// Null when the element is missing and also when it is not a list box, so callers need one check
// for both.
UiListBox* hudList(int id) {
    return dynamic_cast<UiListBox*>(hudElement(id));
}

void refreshBuyLists() {
    if (currentHud)
        currentHud->refreshBuyLists();
}

// The animal type statistics that research changes, in the order of effect value 1.
constexpr int kAnimalStats = 6;
// Returns the field itself, so that saving, resetting and changing share one numbering. Each
// number below kAnimalStats must have a case, because reapplyResearch dereferences the result
// unchecked; a new statistic needs both a case and a higher kAnimalStats.
int* animalStat(Animals::Type& type, int stat) {
    switch (stat) {
    case 0:
        return &type.ckeeperarriveschange;
    case 1:
        return &type.cfoodunitvalue;
    case 2:
        return &type.creproductionchance;
    case 3:
        return &type.csickchance;
    case 4:
        return &type.ctimedeath;
    case 5:
        return &type.cnumberanimalsmax;
    default:
        return nullptr;
    }
}

// The values first read from the types, by type index, with the species they belong to; taken again when
// the types are other ones.
struct BaseStats {
    std::string file;
    std::array<int, kAnimalStats> values{};
};
std::vector<BaseStats> baseAnimalStats;

// Types count as the same when their number and their files agree in order. A changed order counts
// as other types, since the base values are found by index.
bool sameTypes(const std::vector<Animals::Type>& types) {
    if (baseAnimalStats.size() != types.size())
        return false;
    for (size_t i = 0; i < types.size(); ++i)
        if (baseAnimalStats[i].file != types[i].file)
            return false;
    return true;
}

// Applies one program to one type; the three effect values are the statistic, the amount and the
// mode. An unknown statistic leaves the type and its animals alone.
void changeAnimalType(World* world, size_t typeIndex, const ResearchProgram& program) {
    Animals::Type& type = world->animals.types[typeIndex];
    const int stat = program.effectValues[0], amount = program.effectValues[1], mode = program.effectValues[2];
    int* value = animalStat(type, stat);
    if (!value)
        return;
    *value = modifiedValue(*value, amount, mode);
    // Statistic 4 is ctimedeath, and each animal carries its own life value, so the animals
    // already in the zoo are changed along with their type. In per cent mode those with a life of
    // 0 or less are left out.
    if (stat == 4)
        for (Animals::Member& animal : world->animals.members)
            if (animal.type == int(typeIndex) && (mode != 2 || animal.life > 0))
                animal.life = modifiedValue(animal.life, amount, mode);
}

// The staff type statistics that research changes: the kind's statistic number to its field.
int* staffStat(Staff::Type& type, int stat) {
    // The same number means different fields for different kinds: statistic 0 is the slow rate of
    // a keeper, the trash radius of a maintenance worker and the tour bonus of a guide. Null tells
    // the caller that there is nothing to change.
    switch (type.kind) {
    case Staff::Keeper:
    case Staff::Scientist:
    case Staff::Marine:
        return stat == 0 ? &type.slowRate : nullptr;
    case Staff::Maintenance:
        return stat == 0 ? &type.cleanTrashRadius : stat == 1 ? &type.fixFenceModifier : nullptr;
    case Staff::Guide:
        return stat == 0 ? &type.tourBonus : nullptr;
    default:
        return nullptr;
    }
}

// The walking speed that follows a slow rate: whole frames of 67 ms, at least one, in tiles per second.
float walkSpeedOf(int slowRate) {
    // The divisions before the cast are integer ones, so the speed moves in steps: a slow rate of
    // 100 gives 6 frames, then 6000 / 67 = 89, and 89 / 64 is about 1.39. A rate of 10 would give
    // 0 frames and is raised to 1.
    return float(std::max(1, slowRate * 67 / 1000) * 1000 / 67) / 64;
}

void changeStaffType(Staff::Type& type, const ResearchProgram& program) {
    const int stat = program.effectValues[0];
    int* value = staffStat(type, stat);
    if (!value)
        return;
    *value = modifiedValue(*value, program.effectValues[1], program.effectValues[2]);
    // The walking speed is derived from the slow rate and has to follow it. Comparing the pointers
    // catches this for whichever kind maps its statistic to slowRate.
    if (value == &type.slowRate)
        type.walkSpeed = walkSpeedOf(type.slowRate);
}

// The path ties the values to their type. The walking speed is kept as it was read, not worked out
// again, so a reset restores it exactly even if it did not come from walkSpeedOf.
struct BaseStaffStats {
    std::string path;
    int slowRate = 0, cleanTrashRadius = 0, fixFenceModifier = 0, tourBonus = 0;
    float walkSpeed = 0;
};
std::vector<BaseStaffStats> baseStaffStats;

// When the types are new, their present values become the base and nothing is written back. They
// must therefore not carry research effects yet at that moment, or those effects would become part
// of the base.
void resetStaffTypes(std::vector<Staff::Type>& types) {
    bool same = baseStaffStats.size() == types.size();
    // With different sizes, same is already false and the loop never runs, so neither list is read
    // past its end.
    for (size_t i = 0; same && i < types.size(); ++i)
        same = baseStaffStats[i].path == types[i].path;
    if (!same) {
        baseStaffStats.clear();
        for (const Staff::Type& t : types)
            baseStaffStats.push_back(
                {t.path, t.slowRate, t.cleanTrashRadius, t.fixFenceModifier, t.tourBonus, t.walkSpeed});
        return;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        const BaseStaffStats& b = baseStaffStats[i];
        types[i].slowRate = b.slowRate;
        types[i].cleanTrashRadius = b.cleanTrashRadius;
        types[i].fixFenceModifier = b.fixFenceModifier;
        types[i].tourBonus = b.tourBonus;
        types[i].walkSpeed = b.walkSpeed;
    }
}

// The fixed order matters where effects stack: 100 changed by +10 and then by 50 per cent gives
// 165, but 160 the other way round.
void forEachProgram(const std::function<void(ResearchProgram&)>& visit) {
    for (Research::Branch& branch : Research::instance().branches)
        for (Research::Category& category : branch.categories)
            for (ResearchProgram& program : category.programs)
                visit(program);
}

// Puts the effect of each unfinished program in force. Without markDone the programs stay
// unfinished, so the next reapplyResearch drops these changes to types and costs again, except for
// programs it applies anyway.
void completeResearch(bool markDone) {
    forEachProgram([](ResearchProgram& program) {
        if (!program.done)
            applyModifier(&program);
    });
    // Marking has to follow the first pass, which picks its programs by the done flag.
    if (markDone)
        forEachProgram([](ResearchProgram& program) {
            program.progress = program.cost;
            program.done = true;
        });
    refreshBuyLists();
}

void showPopup(const Goals::Hooks::Popup& popup) {
    if (!currentHud)
        return;
    currentHud->popup(UiGameScreen::ScenarioPopup{popup.layout, popup.background, popup.icon, popup.image1,
                                                  popup.image2, popup.text});
    // The flag is set just when the popup itself stopped a running world. FrameLoop::gameFrame
    // checks it before it lifts a dialog's pause, and a zoo that was already paused is not claimed
    // by the popup.
    if (popup.pause && gameWorld && !gameWorld->paused) {
        gameWorld->paused = true;
        pausedByPopup = true;
    }
}

// The id is recorded before the element is looked up, so the lock is remembered even if the
// element doesn't exist yet. The result tells whether an existing element really changed its
// state; false does not mean that the lock was refused.
bool lockElement(int id, bool locked) {
    if (!currentHud)
        return false;
    if (locked)
        currentHud->lockedElements.insert(id);
    else
        currentHud->lockedElements.erase(id);
    UiElement* element = currentHud->find(id);
    if (!element || element->isDisabled() == locked)
        return false;
    element->setDisabled(locked);
    return true;
}

std::string itemName(int itemId) {
    const ItemCatalog::Item* item = ItemCatalog::instance()->findById(itemId);
    return item ? item->name : std::string();
}

void postText(ResourceManager* resources, const std::string& text, int kind) {
    (void)resources;
    if (currentHud)
        currentHud->postMessage(text, kind, 0, -1);
}

// Does the press for pressElement, which reaches it through queuedPanelHandler. An action of 0
// means that the click asks for nothing more; others are queued instead of being run inside the
// goals' call.
void pressNow(int id) {
    if (!currentHud)
        return;
    const int action = currentHud->click(id);
    if (action != 0)
        queuedActions.push_back(action);
}

} // namespace

void refreshAwards() {
    if (!currentHud)
        return;
    currentHud->awardsWon = goals.collected;
    currentHud->awardsShown = -1;
}

int modifiedValue(int value, int amount, int mode) {
    switch (mode) {
    case 0:
        return int(int64_t(value) + amount);
    case 1:
        return amount;
    case 2:
        // The product is formed in 64 bits so that it can't overflow, and the division cuts
        // towards zero: 75 with 10 per cent gives 75 + 7 = 82.
        return int(int64_t(value) + int64_t(value) * amount / 100);
    default:
        return value;
    }
}

double scaledCost(double amount) {
    auto it = costModifiers.find("");
    if (it == costModifiers.end())
        return amount;
    // Cutting to whole cents before and after scaling keeps fractions of a cent out of the cash:
    // 1.50 with modifier 9995 is 150 cents, then 149.925, cut to 149, so 1.49.
    const double cents = std::trunc(amount * 100);
    return std::trunc(cents * it->second / 10000) * 0.01;
}

// Applies a program's effect once more on top of the present values, so repeated calls add up.
// Whoever needs an exact state goes through reapplyResearch, which starts from the base. Without a
// world nothing happens, not even an unlock.
void applyModifier(ResearchProgram* program) {
    if (!program || !gameWorld)
        return;
    const ResearchProgram& p = *program;
    std::vector<Animals::Type>& types = gameWorld->animals.types;
    switch (p.effect) {
    case 0:
        if (const ItemCatalog::Item* item = ItemCatalog::instance()->findById(p.target))
            if (ItemCatalog::instance()->setUnlocked(*item, true))
                refreshBuyLists();
        break;
    case 2:
        // The target is compared with the name ids of both staff and animal types, and every match
        // is changed.
        for (Staff::Type& staffType : gameWorld->staff.types)
            if (staffType.nameId == p.target)
                changeStaffType(staffType, p);
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].nameId == p.target)
                changeAnimalType(gameWorld, i, p);
        break;
    case 4:
        // Targets below 100 name the catalogue group the type took from its item, others a family.
        for (size_t i = 0; i < types.size(); ++i)
            if ((p.target < 100 ? types[i].expansion : types[i].cfamily) == p.target)
                changeAnimalType(gameWorld, i, p);
        break;
    case 5:
        // A first change starts from 10000 and later ones build on the result: an amount of -10 in
        // mode 2 gives 9000, and a second one 8100. Other statistics of this effect are ignored.
        if (p.effectValues[0] == 0) {
            auto it = costModifiers.find("");
            const int value = it == costModifiers.end() ? 10000 : it->second;
            costModifiers[""] = modifiedValue(value, p.effectValues[1], p.effectValues[2]);
        }
        break;
    default:
        break;
    }
}

// Rebuilds the effects from the base values instead of undoing them, because changes that set a
// value or cut a per cent can't be reversed. Resetting has to come first and applying last, or
// effects would pile up with each call.
void reapplyResearch() {
    if (gameWorld) {
        resetStaffTypes(gameWorld->staff.types);
        std::vector<Animals::Type>& types = gameWorld->animals.types;
        // New types are recorded before any program below touches them, so the base holds
        // unmodified values.
        if (!sameTypes(types)) {
            baseAnimalStats.assign(types.size(), {});
            for (size_t i = 0; i < types.size(); ++i) {
                baseAnimalStats[i].file = types[i].file;
                for (int s = 0; s < kAnimalStats; ++s)
                    baseAnimalStats[i].values[size_t(s)] = *animalStat(types[i], s);
            }
        } else {
            for (size_t i = 0; i < types.size(); ++i)
                for (int s = 0; s < kAnimalStats; ++s)
                    *animalStat(types[i], s) = baseAnimalStats[i].values[size_t(s)];
        }
    }
    costModifiers.clear();
    forEachProgram([](ResearchProgram& program) {
        // A program that costs nothing counts as finished without being marked. Grants come on
        // top: one that is done and granted twice is applied three times.
        if (program.done || program.cost <= 0)
            applyModifier(&program);
        for (int i = 0; i < program.granted; ++i)
            applyModifier(&program);
    });
}

// An unknown kind changes nothing and returns false. Each selected item is set even after a first
// change, and the buy lists are refreshed once at the end rather than per item.
bool setItemsUnlocked(int kind, const std::vector<int>& ids, bool unlocked) {
    if (kind < 0 || kind > 2)
        return false;
    ItemCatalog* catalogue = ItemCatalog::instance();
    bool changed = false;
    for (const ItemCatalog::Item& item : catalogue->items) {
        const bool selected = kind == 2 ||
                              (kind == 1 && (item.category == "animals" || item.members.count("animals"))) ||
                              (kind == 0 && std::find(ids.begin(), ids.end(), item.nameId) != ids.end());
        if (selected && catalogue->setUnlocked(item, unlocked))
            changed = true;
    }
    if (changed)
        refreshBuyLists();
    return changed;
}

void removeAnimals(World* world, int kind, int value) {
    if (!world || kind < 0 || kind > 3)
        return;
    // The ids are gathered first because removing an animal while walking the member list would
    // disturb the loop.
    std::vector<int> ids;
    for (const Animals::Member& animal : world->animals.members) {
        // An animal without a valid type index has no species to compare and would read outside
        // the type list.
        if (animal.type < 0 || size_t(animal.type) >= world->animals.types.size())
            continue;
        const Animals::Type& type = world->animals.types[size_t(animal.type)];
        const int of = kind == 1 ? type.cfamily : kind == 2 ? type.cgenus : type.nameId;
        if (of == value)
            ids.push_back(animal.id);
    }
    for (int id : ids)
        world->animals.remove(id);
}

void pressElement(int id) {
    UiElement* element = hudElement(id);
    // A missing or hidden element counts as ready, since waiting for its layout could last
    // forever. A visible one must have a size first.
    const bool ready = !element || element->hidden || (element->bounds().w > 0 && element->bounds().h > 0);
    // Earlier entries in either queue force this press to wait too, so that presses keep their
    // order.
    if (queuedActions.empty() && queuedPanels.empty() && (!currentHud || ready)) {
        if (queuedPanelHandler)
            queuedPanelHandler(id);
        return;
    }
    queuedPanels.push_back(id);
}

// Connects the goals with the zoo and the game screen. The callbacks look up the current screen
// and world on each call, so they stay valid when those are replaced; the captured resources
// pointer must outlive the hooks.
void setupGoals(ResourceManager* resources) {
    Goals::Hooks hooks;
    hooks.goalValue = goalValue;
    hooks.goalSupported = goalSupported;
    hooks.popup = showPopup;
    hooks.scenarioButton = [](const std::string& caption) {
        if (currentHud)
            currentHud->setScenarioButton(caption);
    };
    hooks.dialogOpen = [] { return currentHud && currentHud->dialogOpen(); };
    hooks.lockElement = lockElement;
    hooks.hideElement = [](int id, bool hidden) {
        if (UiElement* element = hudElement(id))
            element->hidden = hidden;
    };
    hooks.elementShown = [](int id) {
        UiElement* element = hudElement(id);
        return element && !element->hidden;
    };
    hooks.listSelection = [](int listId) {
        UiListBox* list = hudList(listId);
        return list ? list->selected() : -1;
    };
    hooks.listText = [](int listId) {
        UiListBox* list = hudList(listId);
        const int row = list ? list->selected() : -1;
        // No selection gives row -1, and a row beyond the list is refused as well; both yield an
        // empty text.
        return row >= 0 && size_t(row) < list->rows.size() ? list->rows[size_t(row)].text : std::string();
    };
    hooks.queueAction = pressElement;
    hooks.cash = [](int amount, int mode) {
        // Mode 2 sets the cash and mode 1 adds to it, both past the bookkeeping, so they mark the
        // zoo as changed themselves. Other modes book the amount through earn.
        if (mode == 2) {
            zooSim.cash = amount;
            zooSim.changed = true;
        } else if (mode == 1) {
            zooSim.cash += amount;
            zooSim.changed = true;
        } else {
            zooSim.earn(2, amount);
        }
    };
    hooks.messageId = [resources](int textId) {
        if (currentHud && resources)
            postText(resources, resources->getString(uint32_t(textId)), 1);
    };
    hooks.itemsAvailable = setItemsUnlocked;
    hooks.unlock = applyUnlocks;
    hooks.messageWithItem = [resources](int textId, int itemId) {
        if (!currentHud || !resources)
            return;
        std::string text = resources->getString(uint32_t(textId));
        // The first %s is replaced by hand, not by a format call, so other per cent signs in the
        // text do no harm. A text without it is posted as it is, and an unknown item leaves the
        // place empty.
        if (size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, itemName(itemId));
        postText(resources, text, 0);
    };
    hooks.monthsElapsed = monthsElapsedNow;
    hooks.goalsChanged = [](int) { refreshAwards(); };
    hooks.speciesCheck = [](int speciesId, int kind) { return giveAnimal(gameWorld, speciesId, kind); };
    hooks.scenarioOver = [](int result) {
        SDL_Log("[Goals] the scenario is over: %s", result == 1 ? "won" : "lost");
        scenarioResult = result;
    };
    hooks.animalAction = [](int kind, int value) { removeAnimals(gameWorld, kind, value); };
    hooks.enableElement3111 = [](bool enabled) {
        if (UiElement* element = hudElement(3111))
            element->setDisabled(!enabled);
    };
    hooks.applyModifier = completeResearch;
    goals.setHooks(std::move(hooks));

    // Without this handler pressElement would drop its immediate presses. The two hooks below it
    // report pressed buttons and selected list rows to the goals by element id.
    queuedPanelHandler = pressNow;
    UiButton::pressHook = [](int id) { goals.markSeen(id); };
    UiListBox::selectHook = [](int id) { goals.markSeen(id); };
}

void setRenameHooks(ResourceManager* resources) {
    RenameCheats::Hooks hooks;
    hooks.resources = resources;
    // The grant is counted as well as applied, so that reapplyResearch can repeat the effect after
    // it has reset the values.
    auto grant = [](ResearchProgram& program) {
        ++program.granted;
        applyModifier(&program);
    };
    // Stops at the first program with the id; false means that no program has it.
    hooks.grantProgram = [grant](int programId) {
        for (Research::Branch& branch : Research::instance().branches)
            for (Research::Category& category : branch.categories)
                for (ResearchProgram& program : category.programs)
                    if (program.id == programId) {
                        grant(program);
                        return true;
                    }
        return false;
    };
    // Grants the programs of each category with this id and returns how many there were, so 0
    // means an unknown or empty category.
    hooks.grantCategory = [grant](int categoryId) {
        int count = 0;
        for (Research::Branch& branch : Research::instance().branches)
            for (Research::Category& category : branch.categories)
                if (category.id == categoryId)
                    for (ResearchProgram& program : category.programs) {
                        grant(program);
                        ++count;
                    }
        return count;
    };
    hooks.earnDonation = [](double amount) { zooSim.earn(2, amount); };
    hooks.earnSales = [](double amount) { zooSim.earn(5, amount); };
    hooks.unlockAllScenarios = [] {
        if (!scenarioManager)
            return;
        // Just the first entry of each scenario's unlock list is written. The check for an empty
        // list is needed because front() on one is undefined.
        for (const ScenarioManager::Scenario& s : scenarioManager->scenarios)
            if (!s.unlocks.empty())
                writeSettingInt("scenario", s.unlocks.front(), 0);
    };
    hooks.makeAvailable = [](int itemId) {
        const ItemCatalog::Item* item = ItemCatalog::instance()->findById(itemId);
        if (item && ItemCatalog::instance()->setUnlocked(*item, true))
            refreshBuyLists();
    };
    RenameCheats::setHooks(hooks);
    RenameCheats::loadNameTable(resources);
    // Names used up in the zoo before are forgotten first; then those the loaded map brings along
    // are entered, so they count as used in this game from its start.
    RenameCheats::usedOnce().clear();
    if (gameWorld)
        for (const std::string& name : gameWorld->reader.cheatNames)
            RenameCheats::usedOnce().insert(name);
}

} // namespace kx1
