// The zoo status window (panel 14): name and admission price, the counts, four months of books, twelve
// months of graphs, the marketing campaign, completed research, awards and the commercial buildings; its
// controls, and the scenario button's panel.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "ui/UiButton.h"
#include "ui/UiGraph.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

constexpr int kPanel = 14;
// The bytes are alpha, blue, green, red from the top, so red is the lowest one: kRed is
// 0xff0000ff.
constexpr uint32_t kGreen = 0xff53db53;     // 83, 219, 83
constexpr uint32_t kRed = 0xff0000ff;       // 255, 0, 0
constexpr uint32_t kHighlight = 0xff5adbff; // 255, 219, 90
constexpr uint32_t kListGreen = 0xff00ff00; // 0, 255, 0
constexpr int kMarketingCategory = 11;

// Answers null for a missing layout, an unknown id or an element of another type. Callers test for
// it, or pass it on to the setters below, which accept null.
template <typename T> T* element(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

// Whole numbers of money and counts, halves away from zero, kept inside 64 bits.
int64_t nearest(double value) {
    if (!std::isfinite(value))
        return 0;
    // 9.0e18 lies below the largest 64-bit value, about 9.22e18, so the rounding can't overflow.
    return static_cast<int64_t>(std::llround(std::clamp(value, -9.0e18, 9.0e18)));
}

std::string signedGrouped(int64_t value) {
    // The sign goes before the formatted magnitude. INT64_MIN has no positive counterpart, so
    // negating it would overflow; the largest value stands in for it.
    return value < 0
               ? std::string(1, '-').append(UiGameScreen::dollarTextGrouped(value == INT64_MIN ? INT64_MAX : -value))
               : UiGameScreen::dollarTextGrouped(value);
}

std::string twoDecimals(double value) {
    char out[64];
    if (!std::isfinite(value))
        value = 0;
    // The minus goes before the dollar sign, so -12.5 gives "-$12.50". The clamp keeps the text
    // well within the buffer.
    std::snprintf(out, sizeof out, value < 0 ? "-$%.2f" : "$%.2f", std::fabs(std::clamp(value, -1e15, 1e15)));
    return out;
}

void setPlain(UiText* text, const std::string& value) {
    // A field the player is typing in is left alone, or a timed refresh would overwrite the
    // unfinished text.
    if (text && !UiText::isEditing(text))
        text->setText(value);
}

void setColoured(UiText* text, const std::string& value, uint32_t colour) {
    if (!text)
        return;
    text->setText(value);
    text->useColor = true;
    text->color = colour;
}

// The magnitude in colour: red below zero.
void setMoney(UiText* text, double value) {
    int64_t v = nearest(value);
    setColoured(text, UiGameScreen::dollarTextGrouped(v < 0 ? (v == INT64_MIN ? INT64_MAX : -v) : v),
                v < 0 ? kRed : kGreen);
}

// A ledger figure: signed, red when negative or on an expense row.
void setLedger(UiText* text, double value, bool expense) {
    // The colour follows the rounded value: -0.4 becomes 0 and shows green on an income row.
    int64_t v = nearest(value);
    setColoured(text, signedGrouped(v), v < 0 || expense ? kRed : kGreen);
}

std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

double UiGameScreen::clampAdmissionPrice(double price) {
    if (!std::isfinite(price))
        price = 0;
    // The minimum is applied last and wins if the two limits ever cross. A price that is not
    // finite counts as 0 before the limits apply.
    return std::max<double>(economy.cMinAdultAdmissionPrice, std::min<double>(price, economy.cMaxAdultAdmissionPrice));
}

// Answers the chosen campaign's benefit, not the number of campaigns, and 0 when there are none.
// The index is clamped because the choice may come from a longer list.
int UiGameScreen::marketingCount() const {
    if (marketingCampaigns.empty())
        return 0;
    int i = std::clamp(marketingChoice, 0, static_cast<int>(marketingCampaigns.size()) - 1);
    return marketingCampaigns[static_cast<size_t>(i)].benefit;
}

void UiGameScreen::stepAdmission(double step) {
    page.admission = static_cast<float>(clampAdmissionPrice(static_cast<double>(page.admission) + step));
    refreshZooStatus();
}

void UiGameScreen::typeAdmission(const std::string& text) {
    if (text.empty())
        return;
    // Text that is not a number reads as 0; a value that is no finite number changes nothing.
    double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value))
        return;
    page.admission = static_cast<float>(clampAdmissionPrice(value));
    refreshZooStatus();
}

void UiGameScreen::stepMarketing(int step) {
    const int n = static_cast<int>(marketingCampaigns.size());
    // Only the sign of the step counts: the choice moves by one and stops at either end of the
    // list.
    if (step < 0 && marketingChoice > 0)
        --marketingChoice;
    else if (step > 0 && marketingChoice + 1 < n)
        ++marketingChoice;
    if (zooSim) {
        double cost = 0;
        if (n > 0)
            cost = marketingCampaigns[static_cast<size_t>(std::clamp(marketingChoice, 0, n - 1))].cost;
        // The cost is sent even when the choice did not move, and is 0 without campaigns. Finance
        // row 3940 shows this same category.
        zooSim->setMonthlyCost(kMarketingCategory, 0, cost);
    }
    refreshZooStatus();
}

// Fetches the layout, loads the campaigns and binds the controls. Until it has found the layout,
// refreshZooStatus() returns at once.
void UiGameScreen::setupZooStatus() {
    zooStatusLayout = unitPanelLayout(kPanel);
    if (!zooStatusLayout)
        return;
    marketingCampaigns.clear();
    if (resourceManager) {
        // The campaigns are reached in two steps: mktg.cfg names a second file, whose funding
        // entries name one section per campaign. If either file or the name is missing, the list
        // stays empty.
        std::unique_ptr<IniReader> list(resourceManager->getIniReader("mktg.cfg"));
        std::string second = list ? list->get("marketing", "marketing", "") : std::string();
        std::unique_ptr<IniReader> file(second.empty() ? nullptr : resourceManager->getIniReader(second));
        if (file)
            for (const std::string& section : file->getList("marketing", "funding")) {
                MarketingCampaign c;
                int nameId = file->getIntOr(section, "name", 0);
                // A campaign without a name id is labelled with its section's name.
                c.label = nameId != 0 ? resourceManager->getString(static_cast<uint32_t>(nameId)) : section;
                c.cost = std::strtof(file->get(section, "cost", "0").c_str(), nullptr);
                if (!std::isfinite(c.cost))
                    c.cost = 0;
                c.benefit = file->getIntOr(section, "benefit", 0);
                marketingCampaigns.push_back(c);
            }
    }
    // Holds the costs in the campaigns' order, so one index serves both lists.
    marketingFunding.clear();
    for (const MarketingCampaign& c : marketingCampaigns)
        marketingFunding.push_back(c.cost);

    if (auto* b = element<UiButton>(zooStatusLayout, 4052))
        b->onPress = [this] { stepMarketing(-1); };
    if (auto* b = element<UiButton>(zooStatusLayout, 4053))
        b->onPress = [this] { stepMarketing(1); };
    if (auto* b = element<UiButton>(zooStatusLayout, 4195))
        b->onPress = [this] { stepAdmission(0.25); };
    if (auto* b = element<UiButton>(zooStatusLayout, 4191))
        b->onPress = [this] { stepAdmission(-0.25); };
    for (int id : {4198, 4199})
        if (UiElement* e = zooStatusLayout->findElement(id))
            e->hidden = false;
    if (auto* name = element<UiText>(zooStatusLayout, 4199))
        name->onCommit = [this](const std::string& text) {
            // An empty name is refused, and the next refresh writes the old one back.
            if (!text.empty())
                page.name = text;
        };
    if (auto* price = element<UiText>(zooStatusLayout, 4190)) {
        // Editing starts from a bare number such as 12.50, which typeAdmission() can read back.
        // With a currency sign in front, strtod would give 0.
        price->editingText = [this] {
            char out[48];
            std::snprintf(out, sizeof out, "%.2f", page.admission);
            return std::string(out);
        };
        price->onCommit = [this](const std::string& text) { typeAdmission(text); };
    }
    // The graphs start as lines: their style toggles start released.
    for (int id : {4152, 13992, 13995, 13998})
        if (auto* b = element<UiButton>(zooStatusLayout, id))
            b->setSelected(false);
    // Pressing the current column flips its flag, while another column keeps the flag it had. The
    // rows themselves are reordered by the next refreshZooStatus().
    for (int k = 0; k < 5; ++k)
        if (auto* b = element<UiButton>(zooStatusLayout, 4175 + k))
            b->onPress = [this, k] {
                if (buildingSortKey == k)
                    buildingSortDescending[k] = !buildingSortDescending[k];
                buildingSortKey = k;
            };
}

void UiGameScreen::setupScenarioPage() {
    if (UiLayout* button = unitPanelLayout(45400))
        if (auto* b = element<UiButton>(button, 45406))
            b->onPress = [this] { runGoalsHook(); };
    setupScenarioPageList();
}

void UiGameScreen::setScenarioPage(const ScenarioPage& record) {
    page = record;
    // With the panel open, the new record shows at the next timed or requested refresh.
    if (!isPanelOpen(kPanel))
        refreshZooStatus();
}

void UiGameScreen::refreshZooStatusNow() {
    if (!isPanelOpen(kPanel))
        return;
    refreshZooStatus();
    refreshGoalsPanel();
    // Zero makes the timer due, so the next updateZooStatus() that is not skipped refreshes once
    // more.
    nextZooStatusRefresh = 0;
}

void UiGameScreen::updateZooStatus(uint64_t nowMs, bool skip) {
    // Skipping leaves the timer untouched, so a refresh that falls due meanwhile runs as soon as
    // skipping ends.
    if (skip || !zooStatusLayout || !isPanelOpen(kPanel) || nowMs < nextZooStatusRefresh)
        return;
    // At most one timed refresh in ten seconds: one at 25000 sets the next for 35000.
    nextZooStatusRefresh = nowMs + 10000;
    refreshZooStatus();
    refreshGoalsPanel();
}

// Rewrites the whole panel from the page record, the economy limits, the simulation and the placed
// objects. The lists are rebuilt only when their contents changed, and the last step acts on a
// newly picked building row.
void UiGameScreen::refreshZooStatus() {
    UiLayout* L = zooStatusLayout;
    if (!L)
        return;
    auto monthName = [this](int month) {
        // Months 0 to 11 map to the strings 22101 to 22112, and a month outside that range is
        // clamped to the nearest end.
        return resourceManager ? resourceManager->getString(static_cast<uint32_t>(22101 + std::clamp(month, 0, 11)))
                               : std::string();
    };

    // Name and admission price.
    setPlain(element<UiText>(L, 4199), page.name);
    // Rounded to whole cents once, so the texts made from it agree.
    const int64_t cents = nearest(page.admission * 100);
    setPlain(element<UiText>(L, 4190), centsText(cents));
    setPlain(element<UiText>(L, 4193), centsText(cents));
    // Half the price, with half cents going up: 12.25 is 1225 cents, and 1226 / 2 gives 613.
    setPlain(element<UiText>(L, 4194), centsText((cents + 1) / 2));
    if (UiElement* up = L->findElement(4195))
        up->setDisabled(economy.cMaxAdultAdmissionPrice <= page.admission);
    if (UiElement* down = L->findElement(4191))
        down->setDisabled(economy.cMinAdultAdmissionPrice >= page.admission);

    // Counts: staff, then the five the shell keeps.
    const int countIds[6] = {4122, 4115, 4117, 4121, 4119, 4171};
    // Index 0 is replaced by the staff number, so counts[0] is not shown here.
    for (int i = 0; i < 6; ++i)
        setPlain(element<UiText>(L, countIds[i]), std::to_string(i == 0 ? page.staff : page.counts[i]));

    // Marketing.
    if (!marketingCampaigns.empty()) {
        const int n = static_cast<int>(marketingCampaigns.size());
        // The stored choice may lie beyond a list that has since been reloaded.
        marketingChoice = std::clamp(marketingChoice, 0, n - 1);
        const MarketingCampaign& c = marketingCampaigns[static_cast<size_t>(marketingChoice)];
        // Limited before the conversion to a whole number, which is undefined for values out of
        // range. The cents are cut off, so 749.9 shows as $749.
        const double funding = std::isfinite(c.cost) ? std::clamp<double>(c.cost, -1e15, 1e15) : 0.0;
        setPlain(element<UiText>(L, 4054),
                 replaceFirst(c.label, "%s",
                              std::string(1, '$').append(std::to_string(static_cast<int64_t>(std::trunc(funding))))));
        if (UiElement* prev = L->findElement(4052))
            prev->setDisabled(marketingChoice == 0);
        if (UiElement* next = L->findElement(4053))
            next->setDisabled(marketingChoice + 1 >= n);
    }

    // Four finance columns: this month, then three, two and one months back.
    static const int kBack[4] = {0, 3, 2, 1};
    // Pairs an element id of the first column with an index into the month's amounts. Each further
    // column adds 15 to the id, so category 1 is 3931, 3946, 3961 and 3976.
    static const std::pair<int, int> kRows[11] = {{3931, 1}, {3938, 2}, {3936, 3}, {3942, 4},  {3939, 5}, {3932, 6},
                                                  {3933, 7}, {3934, 8}, {3937, 9}, {3935, 10}, {3940, 11}};
    const size_t count = zooSim ? zooSim->months.size() : 0;
    for (int c = 0; c < 4; ++c) {
        const int k = kBack[c], shift = 15 * c;
        ZooSim::Month blank;
        const ZooSim::Month* m = nullptr;
        // This month's column is filled even without any record, from a default Month.
        if (static_cast<size_t>(k) < count)
            m = &zooSim->months[count - 1 - static_cast<size_t>(k)];
        else if (k == 0)
            m = &blank;
        if (!m) {
            setPlain(element<UiText>(L, 3920 + c), "");
            // The range covers the eleven ledger rows, the count in 3930 and the total in 3941.
            for (int id = 3930; id <= 3942; ++id)
                if (auto* t = element<UiText>(L, id + shift))
                    t->setText("");
            continue;
        }
        setPlain(element<UiText>(L, 3920 + c), monthName(m->month));
        setPlain(element<UiText>(L, 3930 + shift), std::to_string(nearest(m->amounts[0])));
        // Categories from 6 on are expenses and are drawn red even when positive.
        for (const auto& [id, category] : kRows)
            setLedger(element<UiText>(L, id + shift), m->amounts[category], category >= 6);
        setLedger(element<UiText>(L, 3941 + shift), m->total(), false);
    }

    // Cash, the month's total and the zoo's value.
    double cash = page.cash, current = 0;
    if (zooSim) {
        // A running simulation's cash replaces the figure from the page record.
        cash = zooSim->cash;
        current = zooSim->months.empty() ? 0 : zooSim->months.back().total();
    }
    setMoney(element<UiText>(L, 3926), cash);
    setLedger(element<UiText>(L, 3991), current, false);
    // A negative zooValue means none was given, and the value is then the objects' worth plus
    // cash.
    setMoney(element<UiText>(L, 3928), page.zooValue >= 0 ? page.zooValue : page.objectsValue + cash);

    // Graphs of the last twelve months.
    const int graphIds[4] = {4150, 13978, 13967, 13965};
    const int styleIds[4] = {4152, 13992, 13995, 13998};
    if (zooSim) {
        // With 15 months on record the graphs start at index 3; with fewer than twelve they show
        // what there is.
        const size_t first = count > 12 ? count - 12 : 0;
        for (int g = 0; g < 4; ++g) {
            auto* graph = element<UiGraph>(L, graphIds[g]);
            if (!graph)
                continue;
            // The points are built anew at each refresh; without a simulation the earlier ones
            // stay.
            graph->points.clear();
            for (size_t i = first; i < count; ++i) {
                const ZooSim::Month& m = zooSim->months[i];
                double v = g == 0   ? std::floor(m.amounts[12])
                           : g == 1 ? m.amounts[2]
                           : g == 2 ? m.total()
                                    : m.amounts[13];
                graph->points.push_back({v, monthName(m.month)});
            }
        }
    }
    for (int g = 0; g < 4; ++g)
        if (auto* graph = element<UiGraph>(L, graphIds[g])) {
            auto* style = element<UiButton>(L, styleIds[g]);
            // A pressed style button means bars; a missing one leaves the graph as lines.
            graph->bar = style && style->isSelected();
        }

    // Sort labels follow their buttons.
    for (int k = 0; k < 5; ++k)
        if (auto* label = element<UiText>(L, 4184 + k)) {
            auto* b = element<UiButton>(L, 4175 + k);
            label->useColor = b && b->isSelected();
            label->color = kHighlight;
        }

    // Completed research, rebuilt whenever the set of finished projects changes.
    if (auto* list = element<UiListBox>(L, 4164)) {
        std::vector<const ResearchProgram*> done;
        for (const Research::Branch& b : Research::instance().branches)
            for (const Research::Category& cat : b.categories)
                for (const ResearchProgram& p : cat.programs)
                    if (p.done && p.cost > 0)
                        done.push_back(&p);
        // The lists are compared by the programs' addresses and order. While nothing changes the
        // list box is not touched, which keeps its scroll position.
        if (done != researchDoneShown) {
            list->clear();
            for (const ResearchProgram* p : done)
                list->addItem(p->name, "", p->icon);
            researchDoneShown = done;
        }
    }

    // Awards won.
    if (auto* list = element<UiListBox>(L, 4124))
        if (static_cast<int>(awardsWon.size()) != awardsShown) {
            list->clear();
            for (int a : awardsWon) {
                const std::string n = std::to_string(a);
                // Award 3 takes string 29003 and the picture awards/award3/award3. Without a
                // resource manager the number itself is the label.
                list->addItem(resourceManager ? resourceManager->getString(static_cast<uint32_t>(29000 + a)) : n, "",
                              "awards/award" + n + "/award" + n);
            }
            awardsShown = static_cast<int>(awardsWon.size());
        }

    // The commercial buildings.
    auto* list = element<UiListBox>(L, 4172);
    // The buildings come last because this return ends the whole refresh.
    if (!list || !objects)
        return;
    // The object's id travels with its row through the sort, so a list position can be turned back
    // into a building.
    struct Row {
        int id;
        ListRow row;
    };
    std::vector<Row> rows;
    for (const PlacedObjects::Object& o : objects->objects) {
        if (o.displayName.empty() || o.price < 0)
            continue;
        // Objects with a commerce code of 0 are left out. Without guests there is nothing to ask,
        // and this test is passed over.
        if (guests && guests->buildingInfo(o.definitionPath()).commerceCode == 0)
            continue;
        Row r{o.id, {}};
        r.row.name = o.displayName;
        r.row.typeName = o.typeName;
        int months = 1;
        if (buildingMonthsOpen)
            months = std::max(1, buildingMonthsOpen(o.id));
        else if (zooSim && o.placedAt > -1e299) {
            double days = std::trunc(zooSim->dayClock() - o.placedAt);
            // A started month counts in full: 30 days give 59.9 / 30, cut to 1, and 31 days give
            // 60.9 / 30, cut to 2. The least is 1, which also keeps the division below from
            // dividing by zero.
            months = std::max(1, static_cast<int>(std::clamp((days + 29.9) / 30, 0.0, 1e9)));
        }
        r.row.monthsOpen = months;
        r.row.guestsServed = o.usersTotal;
        r.row.profit = o.income - o.upkeepPaid;
        r.row.profitPerMonth = r.row.profit / months;
        rows.push_back(r);
    }
    int key = 0;
    // The pressed sort button decides the column; with none pressed it is the name column.
    for (int k = 0; k < 5; ++k)
        if (auto* b = element<UiButton>(L, 4175 + k); b && b->isSelected())
            key = k;
    buildingSortKey = key;
    // Column 0 is always ascending; the others are while their flag in buildingSortDescending is
    // set.
    const bool ascending = key == 0 || buildingSortDescending[key];
    // A stable sort keeps equal rows in the objects' order, so ties don't change the signature
    // from one refresh to the next.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return a.row.before(b.row, key, ascending); });
    std::string signature;
    for (const Row& r : rows)
        signature += r.row.name + "|" + std::to_string(r.row.monthsOpen) + "|" + std::to_string(r.row.guestsServed) +
                     "|" + twoDecimals(r.row.profit) + "\n";
    if (signature != buildingSignature) {
        const int scroll = list->scrollPosition();
        list->clear();
        buildingRowIds.clear();
        int select = -1;
        for (const Row& r : rows) {
            list->addColumnsItem(
                {r.row.name, std::to_string(r.row.monthsOpen), std::to_string(r.row.guestsServed),
                 twoDecimals(r.row.profit), twoDecimals(r.row.profitPerMonth)},
                {0, 0, 0, r.row.profit < 0 ? kRed : kListGreen, r.row.profitPerMonth < 0 ? kRed : kListGreen});
            // The selection is restored by id, since a building's position changes with the sort.
            // The size before the push is this row's index.
            if (r.id == selectedBuilding)
                select = static_cast<int>(buildingRowIds.size());
            buildingRowIds.push_back(r.id);
        }
        list->setSelected(select);
        // clear() removed the rows, so the earlier position is set again once they are back.
        list->setScrollPosition(scroll);
        buildingSignature = signature;
    }
    const int row = list->selected();
    // A selected row whose id differs from selectedBuilding is a new pick. A rebuild selects by
    // id, so mere reordering is not taken for one.
    if (row >= 0 && static_cast<size_t>(row) < buildingRowIds.size() && buildingRowIds[static_cast<size_t>(row)] >= 0 &&
        buildingRowIds[static_cast<size_t>(row)] != selectedBuilding) {
        // Stored before the view moves, so each pick is acted on once and not at every refresh.
        selectedBuilding = buildingRowIds[static_cast<size_t>(row)];
        for (const PlacedObjects::Object& o : objects->objects)
            if (o.id == selectedBuilding) {
                if (centreViewHook)
                    centreViewHook(o.x, o.y);
                showBuilding(o.id);
                // Panel 14 is requested again after showBuilding(), and its toggle is set to
                // match.
                setPanel(kPanel, true);
                for (UiButton* b : toggles)
                    if (b->target == kPanel)
                        b->setSelected(true);
                break;
            }
    }
}

} // namespace kx1
