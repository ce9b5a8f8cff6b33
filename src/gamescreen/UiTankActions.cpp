// What the exhibit window's controls do: renaming the exhibit, and for a tank filling, draining and moving
// its walls and floor, each checked against the zoo's money and booked as construction.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/Fences.h"
#include "zoo/ZooSim.h"

namespace kx1 {

namespace {

constexpr int kConstruction = 6;
constexpr int kStatusMs = 4000;

} // namespace

bool UiGameScreen::affordable(double cost) const {
    return !zooSim || zooSim->unlimitedMoney || cost <= 0 || cost <= zooSim->cash;
}

namespace {

void refuse(UiGameScreen& screen, uint32_t stringId) {
    std::string text = screen.resourceManager ? screen.resourceManager->getString(stringId) : std::string();
    screen.showStatus(text, packColour(255, 40, 40, 255), kStatusMs);
}

} // namespace

void UiGameScreen::renameExhibit(const std::string& text) {
    if (!fences || !unitwin::nameAccepted(text))
        return;
    if (onExhibitRenamed)
        onExhibitRenamed(text);
    if (Fences::Exhibit* e = fences->exhibit(shownExhibit))
        e->name = text;
    exhibitRowsShown = -1;
}

void UiGameScreen::drainShownTank() {
    if (!fences)
        return;
    switch (fences->drainable(shownExhibit)) {
    case 0:
        fences->drainTank(shownExhibit);
        break;
    case 1:
        refuse(*this, 10551);
        break;
    default:
        break; // the gate is not part of the walls: nothing to say
    }
}

void UiGameScreen::fillShownTank(bool salt) {
    if (!fences)
        return;
    int cost = fences->fillCost(shownExhibit, salt);
    if (!affordable(cost)) {
        refuse(*this, 10002);
        return;
    }
    std::string reason;
    if (!fences->fillTank(shownExhibit, salt, &reason)) {
        // A refused fill costs nothing; the player learns what stands in the way.
        if (!reason.empty())
            showStatus(reason, packColour(255, 40, 40, 255), kStatusMs);
        return;
    }
    if (zooSim && cost > 0)
        zooSim->spend(kConstruction, cost);
}

void UiGameScreen::stepTankWalls(int step) {
    if (!fences || !fences->canAdjustTankWalls(shownExhibit, step))
        return;
    const Fences::Exhibit* e = fences->exhibit(shownExhibit);
    double cost = e ? fences->wallCost(shownExhibit, e->wallHeight, e->wallHeight + step) : 0.0;
    if (!affordable(cost)) {
        refuse(*this, 10002);
        return;
    }
    fences->adjustTankWalls(shownExhibit, step);
    if (zooSim && cost != 0)
        zooSim->spend(kConstruction, cost);
}

void UiGameScreen::stepTankFloor(int step) {
    if (!fences || !fences->canAdjustTankFloor(shownExhibit, step))
        return;
    int cost = fences->baseStepCost(shownExhibit);
    if (!affordable(cost)) {
        refuse(*this, 10002);
        return;
    }
    fences->adjustTankFloor(shownExhibit, step);
    if (zooSim && cost != 0)
        zooSim->spend(kConstruction, cost);
}

} // namespace kx1
