/*
 * Handles the player's controls during a game: Escape, undo, terrain payment and the freeform
 * picker's details, along with goal polling and the sums for modifiers. The functions work on the
 * shared world, screen and books and do nothing when the objects they need are absent.
 */
#include "shell/InGameControls.h"

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <array>
#include <vector>

namespace kx1 {

namespace {

constexpr int kConstruction = 6;
constexpr int kAnimals = 7;
constexpr int kStaff = 9;
constexpr int kSales = 5;
constexpr int kCannotAffordStroke = 3363;

} // namespace

void pressEscape() {
    if (!gameWorld || !currentHud)
        return;
    // Each press takes back one thing: first a path drag, then a bulldozer rectangle, then the
    // bulldozer itself, and the selection only when none of these applied.
    bool cancelled = gameWorld->cancelPathDrag();
    // A bulldozer rectangle under way is taken back and the bulldozer kept; only then does it go.
    if (!cancelled && gameWorld->bulldozeAreaOn)
        cancelled = gameWorld->cancelAction();
    if (currentHud->bulldozerOn()) {
        if (!cancelled) {
            currentHud->bulldozerOff();
            gameWorld->setBulldozer(false);
        }
        return;
    }
    if (!cancelled)
        currentHud->dropSelection();
}

void pollGoals() {
    if (goals.followPending && currentHud && !currentHud->dialogOpen())
        goals.poll();
    // Only a pause marked as coming from a popup is lifted, once no dialog pauses and panel 38 is
    // closed.
    if (pausedByPopup && currentHud && !currentHud->dialogPauses() && !currentHud->isPanelOpen(38)) {
        pausedByPopup = false;
        if (gameWorld)
            gameWorld->paused = false;
    }
}

int modifierValue(int a, int b, int mode) {
    switch (mode) {
    case 0:
        return a + b;
    case 1:
        return b;
    case 2:
        // Mode 2 adds b percent in whole numbers: 200 with -10 gives 180, and 50 with 5 gives 52
        // because 2.5 is cut to 2.
        return a + (a * b) / 100;
    default:
        return a;
    }
}

void bookUndoRefund(ZooSim& sim, const World::UndoRefund& refund) {
    // Costs come back as negative spending in their own category, so they lower the expense
    // instead of counting as income. Sales go through earn with their sign kept.
    if (refund.construction != 0)
        sim.spend(kConstruction, -refund.construction);
    if (refund.animals != 0)
        sim.spend(kAnimals, -refund.animals);
    if (refund.staff != 0)
        sim.spend(kStaff, -refund.staff);
    if (refund.sales != 0)
        sim.earn(kSales, refund.sales);
}

void undoLastEdit() {
    if (!gameWorld)
        return;
    World::UndoRefund refund;
    if (gameWorld->undoLastEdit(refund))
        bookUndoRefund(zooSim, refund);
}

void settleTerraformCost(ResourceManager* resources) {
    if (!gameWorld)
        return;
    double cost = gameWorld->terrainStrokeCost();
    // A free stroke is finished here without booking, and one that costs too much is put back
    // rather than left pending.
    if (zooSim.unlimitedMoney || cost <= 0 || zooSim.cash >= cost) {
        int paid = gameWorld->finishTerrainStroke();
        if (paid > 0)
            zooSim.spend(kConstruction, paid);
    } else {
        gameWorld->revertTerrainStroke();
        if (currentHud && resources)
            currentHud->tell(resources->getString(kCannotAffordStroke));
    }
    updateCashText();
}

void showFreeformDetails(UiLayout* layout, ScenarioManager* scenarios, ResourceManager* resources) {
    if (!layout || !scenarios || !resources || !freeformList || freeformList->selected() < 0)
        return;
    const ScenarioManager::FreeformMap* map = scenarios->getFreeform(freeformList->selected());
    if (!map)
        return;
    // The element is looked up once and kept in shared state, so the pointer is good only while
    // its layout lives.
    if (!freeformText)
        freeformText = dynamic_cast<UiText*>(layout->findElement(11507));
    if (freeformText)
        freeformText->setText(map->description.empty() ? map->title : map->description);
    if (!freeformPicture)
        freeformPicture = dynamic_cast<UiImage*>(layout->findElement(11501));
    if (freeformPicture)
        setFreeformPreview(freeformPicture, resources, *map);
}

} // namespace kx1
