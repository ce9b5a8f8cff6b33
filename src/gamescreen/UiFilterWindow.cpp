// The tank filter window (panel 46): one water filter's name, condition, service age and running costs,
// with its rename field and sell button. The window follows its filter by what the filter is, not by its
// place in the list, so that removing an earlier filter neither shows nor sells another one.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/Fences.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

constexpr int kFilterWindow = 46;
constexpr int kSales = 5;

// The key is the identity alone, so it still matches after the filter is renamed, ages or moves to
// another index.
UiGameScreen::FilterKey keyOf(const Fences::Filter& f) {
    return {f.identity};
}

bool same(const UiGameScreen::FilterKey& key, const Fences::Filter& f) {
    return key.identity == f.identity;
}

// Cuts off the cents, so 12.9 shows as 12. Infinity and NaN become 0 because converting them to an
// integer is undefined.
int64_t wholeDollars(double amount) {
    return std::isfinite(amount) ? static_cast<int64_t>(amount) : 0;
}

} // namespace

void UiGameScreen::setupFilterPanel() {
    filterLayout = unitPanelLayout(kFilterWindow);
    if (!filterLayout)
        return;
    if (auto* name = element<UiText>(filterLayout, 4904))
        name->onCommit = [this](const std::string& typed) { renameShownFilter(typed); };
    if (auto* sell = element<UiButton>(filterLayout, 4906))
        sell->onPress = [this] { sellShownFilter(); };
}

// Opens the panel on the filter at an index and stores its key, by which the other methods find it
// from then on. All bottom bar toggles are released, since none of them stays selected for this
// panel. An index out of range sets shownFilter to -1.
void UiGameScreen::showFilter(int index) {
    if (!filterLayout)
        return;
    for (UiButton* button : toggles) {
        button->setSelected(false);
        setPanel(button->target, false);
    }
    // The panel must be open before refreshTankFilter runs, because that method does nothing for a
    // closed one. With shownFilter at -1 it closes the panel again.
    setPanel(kFilterWindow, true);
    shownFilter = index;
    if (fences && index >= 0 && size_t(index) < fences->filters.size())
        shownFilterKey = keyOf(fences->filters[size_t(index)]);
    else
        shownFilter = -1;
    if (auto* tab = element<UiButton>(filterLayout, 4909))
        tab->check();
    filterLayout->syncToggles();
    refreshTankFilter();
}

// Checks the remembered index first and searches by key only if another filter stands there. With
// filter 2 shown, removing filter 0 makes the search find it at 1, and that index is stored. Once
// the filter is gone the result stays -1 until showFilter is called again.
int UiGameScreen::shownFilterIndex() {
    if (!fences || shownFilter < 0)
        return -1;
    const auto& list = fences->filters;
    if (size_t(shownFilter) < list.size() && same(shownFilterKey, list[size_t(shownFilter)]))
        return shownFilter;
    for (size_t i = 0; i < list.size(); ++i)
        if (same(shownFilterKey, list[i]))
            return shownFilter = static_cast<int>(i);
    return shownFilter = -1;
}

// Months since the last service, with each started month counted in full. Without a service date
// the count runs from the month of placement, which needs zooSim; without it the answer is 0.
int UiGameScreen::filterServiceMonths(int index) const {
    if (!fences || index < 0 || size_t(index) >= fences->filters.size())
        return 0;
    const Fences::Filter& f = fences->filters[size_t(index)];
    double now = fences->gameDay;
    double stamp = f.servicedDay;
    if (zooSim) {
        now = zooSim->dayClock();
        // Written as a negated comparison so that NaN counts as a missing date too, like the huge
        // negative values.
        if (!(stamp > -1e299)) {
            int year = 1, month = 0;
            if (!zooSim->months.empty()) {
                year = zooSim->months.back().year;
                month = zooSim->months.back().month;
            }
            // Turns the placement month into months since year 1, month 0. At year 2, month 3 with
            // ledgerMonths 10, a filter with placedMonth 4 gives 24 + 3 + 4 - 10 - 12 = 9, six
            // months before the current month 15. The clamp below keeps the number valid for the
            // cast to int.
            int64_t n = int64_t(year) * 12 + month + f.placedMonth - fences->ledgerMonths - 12;
            stamp = ZooSim::monthsToDays(static_cast<int>(std::clamp<int64_t>(n, 0, 1 << 30)));
        }
    } else if (!(stamp > -1e299)) {
        return 0;
    }
    double days = std::trunc(now - stamp);
    if (!std::isfinite(days))
        return 0;
    // Rounds up to months of 30 days: day 0 gives 29 / 30 = 0, day 1 gives 30 / 30 = 1, day 30
    // still gives 1 and day 31 gives 2. A service date in the future ends as 0.
    int months = static_cast<int>(std::trunc(days + 29.9)) / 30;
    return months < 1 ? 0 : months;
}

void UiGameScreen::refreshTankFilter() {
    if (!filterLayout || !fences || !isPanelOpen(kFilterWindow))
        return;
    int index = shownFilterIndex();
    // The shown filter no longer exists, so the panel closes itself; the reference taken below
    // needs a valid index.
    if (index < 0) {
        setPanel(kFilterWindow, false);
        return;
    }
    const Fences::Filter& f = fences->filters[size_t(index)];
    const Fences::FilterType& type = fences->filterType(f.type);
    putText(filterLayout, 4904, f.name);
    if (auto* picture = element<UiImage>(filterLayout, 4903))
        picture->setImage("objects/filter/off/off");
    auto text = [this](uint32_t id) { return resourceManager ? resourceManager->getString(id) : std::string(); };
    int health = static_cast<int>(f.health);
    // Health has lost its fraction by now, so 0.7 already counts as 0 and takes the first text.
    putText(filterLayout, 4913, text(health <= 0 ? 4999u : (health <= type.decayedHealth ? 4914u : 4913u)));
    std::string serviced = text(4916);
    // Without the marker the text is shown as it stands.
    if (size_t at = serviced.find("%s"); serviced.size() >= 2 && at != std::string::npos)
        serviced.replace(at, 2, std::to_string(filterServiceMonths(index)));
    putText(filterLayout, 4916, serviced);
    putText(filterLayout, 4918, std::to_string(f.monthNumber));
    putText(filterLayout, 4921, plainDollarText(wholeDollars(f.lastMonthUpkeep)));
    putText(filterLayout, 4923, plainDollarText(wholeDollars(f.monthUpkeep)));
    putText(filterLayout, 4925, plainDollarText(wholeDollars(f.totalUpkeep)));
}

// The index is looked up again at commit time, as the list may have changed while the user was
// typing.
void UiGameScreen::renameShownFilter(const std::string& text) {
    int index = shownFilterIndex();
    if (index >= 0 && unitwin::nameAccepted(text))
        fences->filters[size_t(index)].name = text;
}

void UiGameScreen::sellShownFilter() {
    int index = shownFilterIndex();
    if (index < 0)
        return;
    const Fences::Filter& f = fences->filters[size_t(index)];
    // The sale may run long after this method has returned, so it captures a copy of the key; the
    // index and the reference f could be out of date by then.
    FilterKey key = keyOf(f);
    // The sale finds the same filter again after the question; one that went meanwhile is not sold.
    auto sell = [this, key] {
        if (fences) {
            for (size_t i = 0; i < fences->filters.size(); ++i) {
                if (!same(key, fences->filters[i]))
                    continue;
                // The value has to be read before the removal, after which the index means another
                // filter or none.
                double value = fences->filterSellValue(static_cast<int>(i));
                fences->removeFilter(static_cast<int>(i));
                if (zooSim && value > 0)
                    zooSim->earn(kSales, value);
                break;
            }
        }
        shownFilter = -1;
        setPanel(kFilterWindow, false);
    };
    // Types that need no question are sold at once through the same function, so both ways end
    // with the panel closed.
    if (ZooSim::sellNeedsConfirm(resourceManager, f.type))
        askConfirm(ZooSim::sellText(resourceManager, f.name, fences->filterSellValue(index)), sell);
    else
        sell();
}

} // namespace kx1
