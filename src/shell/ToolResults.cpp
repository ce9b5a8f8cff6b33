/*
 * Carries out what a map tool reported: money goes to zooSim, sounds to the SoundManager, and
 * questions, messages and windows to the game screen. Removals and information windows are reached
 * through one shared set of hooks that other code fills in. Questions are answered later, so their
 * handlers keep ids and copies and look up the world, the hooks and the exhibit afresh. Direct
 * bookings are shown by one cash update at the end of handleToolResult, while the handlers update
 * the cash text themselves.
 */
#include "shell/ToolResults.h"

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/SoundManager.h"
#include "shell/InGame.h"
#include "shell/InGameControls.h"
#include "shell/ShellState.h"

#include <vector>

namespace kx1 {

int exhibitNameCounter = 1;

namespace {

// The category under which zooSim books an amount, passed to spend and earn.
constexpr int kSales = 5;
constexpr int kConstruction = 6;
constexpr int kAnimals = 7;
constexpr int kStaff = 9;
// Ids of texts in the game's string resources, looked up through text().
constexpr int kEmptyTankQuestion = 10552;
constexpr int kDeleteSelectedQuestion = 157;
constexpr int kDeleteHoveredQuestion = 160;
constexpr int kNameTitle = 158;
constexpr int kNoRoom = 10311;
constexpr int kShowTankName = 6210;
constexpr int kTankName = 6209;
constexpr int kExhibitName = 6208;
constexpr uint32_t kRed = 0xff2828ff;
constexpr int kStatusMs = 4000;
// Compared with the kind of a staff type, not with its index in the type list; it picks the other
// staff window.
constexpr int kHelicopterKind = 5;

// Without resources the text is empty, so callers need no check of their own.
std::string text(ResourceManager* resources, int id) {
    return resources ? resources->getString(static_cast<uint32_t>(id)) : std::string();
}

// Why a path drag left tiles unlaid, and whether the rest of it was built.
std::string pathRefusalText(const World::ToolResult& result, ResourceManager* resources) {
    // The outside-the-zoo text stands alone; only the reasons below get the ending that says
    // whether part of the path was built.
    if (result.pathRefused == World::PathOutsideZoo)
        return text(resources, kNoRoom);
    const char* why = result.pathRefused == World::PathInExhibit  ? "A path can't go inside an exhibit"
                      : result.pathRefused == World::PathTooSteep ? "The ground is too steep for a path here"
                                                                  : "Something stands in the path's way";
    return std::string(why) + (result.pathPartLaid ? ": part of it was not built." : ": nothing was built.");
}

void call(const std::function<void(int)>& window, int id) {
    // Calling an empty std::function would throw, so a hook nobody has set is passed over.
    if (window)
        window(id);
}

// One name question per new exhibit that still exists; each takes the next default number.
void nameExhibits(const std::vector<int32_t>& ids, ResourceManager* resources) {
    for (int32_t id : ids) {
        if (!gameWorld || !currentHud)
            return;
        const Fences::Exhibit* exhibit = gameWorld->fences.exhibit(id);
        // An exhibit that has gone is skipped before a number is taken. With the counter at 4 and
        // exhibits 10 (gone) and 11, exhibit 11 is offered 4 and the counter moves to 5.
        if (!exhibit)
            continue;
        int number = exhibitNameCounter++;
        int nameText = exhibit->isShowTank ? kShowTankName : exhibit->isTank ? kTankName : kExhibitName;
        std::string name = text(resources, nameText) + " " + std::to_string(number);
        // Only the id is captured: by the time the player answers, the world may have been
        // replaced or the exhibit removed, and a kept pointer would dangle.
        currentHud->askName(text(resources, kNameTitle), name, [id](const std::string& answer) {
            World* world = gameWorld;
            if (!world)
                return;
            const Fences::Exhibit* current = world->fences.exhibit(id);
            if (!current)
                return;
            // An empty answer keeps the name the exhibit has at that moment, not the default that
            // was offered.
            std::string chosen = answer.empty() ? current->name : answer;
            int cost = world->fences.finishExhibit(id, chosen, world->map);
            if (cost > 0)
                zooSim.spend(kConstruction, cost);
            // Staff access is worked out after finishExhibit, so it sees the exhibit in its
            // finished state.
            world->staff.exhibitAccess(id, world->map, world->fences);
            updateCashText();
        });
    }
}

void deleteSelectedFences() {
    ToolResultHooks& hooks = toolResultHooks();
    if (!gameWorld || !hooks.deleteSelectedFences)
        return;
    // Any result but zero is booked, a negative one too.
    if (int refund = hooks.deleteSelectedFences(*gameWorld); refund != 0)
        zooSim.earn(kSales, refund);
    updateCashText();
}

} // namespace

ToolResultHooks& toolResultHooks() {
    // Made on the first call and kept until the program ends, so the reference stays valid and
    // every caller sees the same hooks.
    static ToolResultHooks hooks;
    return hooks;
}

void handleToolResult(const World::ToolResult& result, ResourceManager* resources) {
    ToolResultHooks& hooks = toolResultHooks();
    UiGameScreen* hud = currentHud;
    if (result.cost > 0)
        zooSim.spend(kConstruction, result.cost);
    // Booked whatever its sign, so a negative extra cost also reaches zooSim, unlike `cost` above.
    if (result.extraCost != 0)
        zooSim.spend(kConstruction, result.extraCost);
    if (!result.newExhibits.empty())
        SoundManager::instance().play("sounds/exhibit", 100);

    // When a new tank still has things in it, naming waits for the answer. Yes empties the tank,
    // books the refund and then asks for the names; No undoes the edit, so no names are asked.
    if (result.clutteredTank >= 0 && hud) {
        // Copied because `result` is only a reference and may be gone when the player answers.
        // `resources` is kept as a plain pointer and must outlive the question.
        const int tank = result.clutteredTank;
        const std::vector<int32_t> exhibits = result.newExhibits;
        hud->popupYesNo(
            text(resources, kEmptyTankQuestion),
            [tank, exhibits, resources] {
                ToolResultHooks& h = toolResultHooks();
                if (gameWorld && h.emptyExhibit)
                    if (float refund = h.emptyExhibit(*gameWorld, tank); refund > 0)
                        zooSim.earn(kSales, refund);
                updateCashText();
                nameExhibits(exhibits, resources);
            },
            [] {
                undoLastEdit();
                updateCashText();
            },
            "");
    } else {
        // Also reached without a game screen, where nameExhibits returns before it takes a number.
        nameExhibits(result.newExhibits, resources);
    }

    // The wording may come ready-made in the result or from the string resources; both lead to the
    // same removal, which happens only once the player confirms.
    if (hud && !result.selectedFencesQuestion.empty())
        hud->askConfirm(result.selectedFencesQuestion, [] { deleteSelectedFences(); });
    if (hud && result.confirmSelectedFences)
        hud->askConfirm(text(resources, kDeleteSelectedQuestion), [] { deleteSelectedFences(); });
    if (hud && !result.hoveredQuestion.empty())
        hud->askConfirm(result.hoveredQuestion, [] {
            ToolResultHooks& h = toolResultHooks();
            if (gameWorld && h.bulldozeHovered)
                if (float refund = h.bulldozeHovered(*gameWorld); refund > 0)
                    zooSim.earn(kSales, refund);
            updateCashText();
        });
    if (hud && result.confirmHoveredFence)
        hud->askConfirm(text(resources, kDeleteHoveredQuestion), [] {
            ToolResultHooks& h = toolResultHooks();
            if (gameWorld && h.deleteHoveredFence)
                if (int refund = h.deleteHoveredFence(*gameWorld); refund != 0)
                    zooSim.earn(kSales, refund);
            updateCashText();
        });

    // Ids are tested with >= 0 here and below: 0 is a valid id, and a negative one means nothing
    // to open.
    if (result.openExhibit >= 0)
        call(hooks.showExhibit, result.openExhibit);
    if (hud && result.outsideZoo)
        hud->showStatus(text(resources, kNoRoom), kRed, kStatusMs);
    if (hud && result.statusText != 0)
        hud->showStatus(text(resources, result.statusText), kRed, kStatusMs);
    if (hud && result.fenceOffMap)
        hud->showStatus("A fence can't run off the map: nothing was built.", kRed, kStatusMs);
    // A rectangle that could not close is built not at all, and the player is told why.
    if (hud && result.fenceRingGap == World::GapInWater)
        hud->showStatus("A fence can't stand in water: nothing was built.", kRed, kStatusMs);
    else if (hud && result.fenceRingGap == World::GapOutsideZoo)
        hud->showStatus(text(resources, kNoRoom), kRed, kStatusMs);
    else if (hud && result.fenceRingGap == World::GapBlocked)
        hud->showStatus("Something stands in the fence's way: nothing was built.", kRed, kStatusMs);
    if (hud && result.pathRefused != World::PathFree)
        hud->showStatus(pathRefusalText(result, resources), kRed, kStatusMs);
    if (hud && result.groundTooSteep)
        hud->showStatus("The ground is too steep here for an animal this big: choose a flatter spot.", kRed, kStatusMs);
    if (result.openFilter >= 0)
        call(hooks.showFilter, result.openFilter);
    if (result.refund > 0)
        zooSim.earn(kSales, result.refund);
    if (result.animalCost > 0)
        zooSim.spend(kAnimals, result.animalCost);
    if (result.openAnimal >= 0)
        call(hooks.showAnimal, result.openAnimal);
    if (result.openBuilding >= 0)
        call(hooks.showBuilding, result.openBuilding);
    if (result.buildingPlaced && hooks.refreshZooStatusNow)
        hooks.refreshZooStatusNow();
    if (result.openGuest >= 0)
        call(hooks.showGuest, result.openGuest);
    // Opens the guest's window and plays a voice. The guest is looked up again and its type
    // checked against the list, so an unknown guest stays silent and one with an unknown type gets
    // the male voice.
    if (result.voicedGuest >= 0) {
        call(hooks.showGuest, result.voicedGuest);
        if (World* world = gameWorld)
            if (const Guests::Guest* guest = world->guests.guest(result.voicedGuest)) {
                const auto& types = world->guests.types;
                bool female = guest->type >= 0 && guest->type < static_cast<int>(types.size()) &&
                              types[static_cast<size_t>(guest->type)].female;
                SoundManager::instance().play(female ? "guests/vofem3" : "guests/vomale1", 1000);
            }
    }
    if (result.staffCost > 0)
        zooSim.spend(kStaff, result.staffCost);
    // A click that cost staff money opens no window: with staffCost 300 and openStaff 4 the money
    // is booked and the window stays shut, while with staffCost 0 member 4's window opens.
    if (result.openStaff >= 0 && result.staffCost <= 0) {
        const Staff::Member* member = gameWorld ? gameWorld->staff.member(result.openStaff) : nullptr;
        bool helicopter = false;
        // The type is range-checked before it indexes the list. A missing member or an unknown
        // type falls back to the ordinary staff window.
        if (member && member->type >= 0 && member->type < static_cast<int>(gameWorld->staff.types.size()))
            helicopter = gameWorld->staff.types[static_cast<size_t>(member->type)].kind == kHelicopterKind;
        call(helicopter ? hooks.showStaffAlt : hooks.showStaff, result.openStaff);
    }
    // The page is fetched, changed in one field and set back whole, so its other entries survive.
    // The count is taken from the world's list, not added up here.
    if (hud && gameWorld && (result.staffCost > 0 || result.openStaff >= 0)) {
        UiGameScreen::ScenarioPage page = hud->scenarioPage();
        page.staff = static_cast<int>(gameWorld->staff.members.size());
        hud->setScenarioPage(page);
    }
    updateCashText();
}

} // namespace kx1
