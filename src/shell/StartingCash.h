#pragma once
// The freeform starting cash (its limits, the picker's arrows and typed value, its display and storage in
// zoo.ini) and the item unlocks that scenarios make for good.

#include <string>

namespace kx1 {

class ResourceManager;
class UiLayout;
class UiText;

extern int cashIncrement;
extern int minCash;
extern int maxCash;
extern int startingCash;
extern UiText* cashLabel;       // the freeform picker's cash text, null when absent
extern UiText* cashRatingLabel; // its difficulty word
extern ResourceManager* menuResources;

void loadCashLimits();
// Clamps, stores in zoo.ini and shows the value.
void setStartingCash(int value);
void showStartingCash();
// One arrow step up (direction > 0) or down, with the arrows' disabled states.
void stepStartingCash(UiLayout* picker, int direction);
// The value of a typed cash text: the currency symbol and "," removed, the leading number, clamped.
void typedStartingCash(const std::string& text);
// "$50,000"; a negative amount reads "-$1,500".
std::string groupedCash(long long amount);

// Records an item as unlocked for good and unlocks it in the catalogue.
void applyUnlocks(int itemId);
// 1000 when everything counts as released (the extra, or a scenario running), else the level.
int unlockLevel(int level);

} // namespace kx1
