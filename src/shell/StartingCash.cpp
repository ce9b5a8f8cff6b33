/*
 * Keeps the freeform starting cash within its limits, stores and shows it, and records lasting
 * item unlocks. Arrow steps and typed text both end in setStartingCash, which clamps, writes the
 * setting and refreshes the labels. loadCashLimits has to run before the configured limits apply;
 * until then the defaults below hold. The label pointers may be null, and the display then skips
 * them.
 */
#include "shell/StartingCash.h"

#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/ShellState.h"
#include "ui/Input.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <cctype>
#include <climits>

namespace kx1 {

int cashIncrement = 5000;
int minCash = 10000;
int maxCash = 500000;
int startingCash = 50000;
UiText* cashLabel = nullptr;
UiText* cashRatingLabel = nullptr;
ResourceManager* menuResources = nullptr;

namespace {

// Takes a wide value and returns one that fits an int, since both limits are ints. With the
// defaults, 7000 becomes 10000 and 600000 becomes 500000.
int clampCash(long long value) {
    if (value < minCash)
        return minCash;
    if (value > maxCash)
        return maxCash;
    return static_cast<int>(value);
}

} // namespace

void loadCashLimits() {
    // The limits come first because clampCash uses them for the starting value. A maximum below
    // the minimum is raised to it, and the increment is at least 1, so a step between the limits
    // changes the value.
    minCash = readSettingInt("UI", "MSMinCash", 10000);
    maxCash = std::max(minCash, readSettingInt("UI", "MSMaxCash", 500000));
    cashIncrement = std::max(1, readSettingInt("UI", "MSCashIncrement", 5000));
    startingCash = clampCash(readSettingInt("UI", "MSStartingCash", 50000));
}

std::string groupedCash(long long amount) {
    const bool negative = amount < 0;
    // The magnitude as unsigned, so the lowest value has one too.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(amount) : amount;
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-$" : "$";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits left, except the
        // first: in 50000 that is index 2, with 3 left, giving "$50,000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

void setStartingCash(int value) {
    startingCash = clampCash(value);
    writeSettingInt("UI", "MSStartingCash", startingCash);
    showStartingCash();
}

void showStartingCash() {
    if (!cashLabel)
        return;
    cashLabel->setText(groupedCash(startingCash));
    if (cashRatingLabel && menuResources) {
        // Below 25000 takes 11538, from 25000 to 100000 takes 11537, and above that 11536; the
        // default 50000 gives 11537.
        const uint32_t id = startingCash < 25000 ? 11538 : startingCash <= 100000 ? 11537 : 11536;
        cashRatingLabel->setText(menuResources->getString(id));
    }
}

void stepStartingCash(UiLayout* picker, int direction) {
    const bool raising = direction > 0;
    if (!picker) {
        if (!raising)
            setStartingCash(static_cast<int>(std::max<long long>(INT_MIN, 0ll + startingCash - cashIncrement)));
        return;
    }
    const int pressed = raising ? UiAction::StartingCashUp : UiAction::StartingCashDown;
    const int opposite = raising ? UiAction::StartingCashDown : UiAction::StartingCashUp;
    // A step away from a limit makes the other arrow usable again, for example Up after stepping
    // down from the maximum.
    if (UiElement* other = picker->findElement(opposite))
        other->setDisabled(false);
    // 0ll widens the sum, so it cannot overflow an int before it is clamped.
    const long long next = 0ll + startingCash + (raising ? cashIncrement : -cashIncrement);
    setStartingCash(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    // Tested after the clamp: with the defaults, 498000 plus 5000 is held at 500000, which
    // disables Up.
    if (UiElement* button = picker->findElement(pressed))
        if (raising ? startingCash >= maxCash : startingCash <= minCash)
            button->setDisabled(true);
}

void typedStartingCash(const std::string& typed) {
    const std::string symbol = menuResources ? menuResources->getString(22100) : std::string("$");
    std::string text = typed;
    if (!symbol.empty() && text.size() >= symbol.size()) {
        const size_t at = text.find(symbol);
        if (at != std::string::npos)
            text.erase(at, symbol.size());
    }
    std::erase(text, ',');
    // The leading decimal integer, held to the int range so a long number cannot wrap.
    size_t i = 0;
    // Steps past a leading sign; only "-" makes the value negative.
    const bool negative = i < text.size() && (text[i] == '-' || text[i] == '+') ? text[i++] == '-' : false;
    long long value = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        // The cap of 2 to the 40th lies above the int range, yet leaves room for the next
        // multiplication by ten.
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1ll << 40);
    }
    if (!any)
        value = 0;
    if (negative)
        value = -value;
    // Text without leading digits counts as 0, and setStartingCash raises anything too low to the
    // minimum. "$1,250,000" becomes 1250000 and, with the defaults, ends at 500000.
    setStartingCash(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
}

void applyUnlocks(int id) {
    if (id < 1)
        return;
    const int count = readSettingInt("user", "unlockCount", 0);
    // An item already recorded returns here, so the list holds no second entry and the catalogue
    // is not touched again.
    for (int i = 0; i < count; ++i)
        if (readSettingInt("user", "unlockEntity" + std::to_string(i), 0) == id)
            return;
    // Entries are numbered from 0, so the old count is the next free number: with 3 recorded, this
    // writes unlockEntity3 and then a count of 4.
    writeSettingInt("user", "unlockEntity" + std::to_string(count), id);
    writeSettingInt("user", "unlockCount", count + 1);
    ItemCatalog* catalogue = ItemCatalog::instance();
    if (const ItemCatalog::Item* item = catalogue->findById(id))
        if (catalogue->setUnlocked(*item, true) && currentHud)
            currentHud->refreshBuyLists();
}

int unlockLevel(int level) {
    if (ExtraFlags::allunlocked || (currentGameName.size() >= 9 && currentGameName.compare(0, 9, "scenario:") == 0))
        return 1000;
    return level;
}

} // namespace kx1
