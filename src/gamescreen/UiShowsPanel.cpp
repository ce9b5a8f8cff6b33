// The shows window (panel 41) of one show tank: the performing species, the script written from the
// species' tricks, how often shows run, the admission price, the show's state and its figures. Every change
// goes through the shows model; the window keeps only the tank and a signature of what its lists show.

#include "gamescreen/UiShowsPanel.h"

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

namespace {

constexpr int kShowsPanel = 41;
// Indexed by the row of the frequency list: never, infrequent, frequent, continuous. The string
// ids 11192 to 11195 follow the same order, so the two must change together.
constexpr int kFrequencies[4] = {-1, 2, 1, 0};
constexpr uint32_t kGreyed = 0xFF909090;

template <class T> T* elementOf(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

// Unlike elementOf, this needs a layout that isn't null.
void disable(UiLayout* layout, int id, bool disabled) {
    if (UiElement* e = layout->findElement(id))
        e->setDisabled(disabled);
}

// Rounds before choosing the sign, so -0.004 shows as $0.00 and not as -$0.00, while -12.5 shows
// as -$12.50.
std::string cents(double amount) {
    const double rounded = std::round(amount * 100) / 100;
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", std::fabs(rounded));
    return std::string(rounded < 0 ? "-" : "").append(text);
}

// Sets a shown text unless the player is typing into it or it is equal already.
void put(UiLayout* layout, int id, const std::string& text) {
    auto* t = elementOf<UiText>(layout, id);
    if (t && !UiText::isEditing(t) && t->text != text)
        t->setText(text);
}

// A frequency that isn't in the table counts as row 0, never.
int frequencyIndex(int frequency) {
    for (int i = 0; i < 4; ++i)
        if (kFrequencies[i] == frequency)
            return i;
    return 0;
}

} // namespace

// Removes the first occurrence of the currency text and all commas, then reads the leading number:
// with currency "$", "$1,250.50" gives 1250.5. Text after the number is ignored, and text without
// a leading number gives 0. strtod also accepts words such as "inf", so the result may not be
// finite.
double UiGameScreen::parseShowPrice(const std::string& text, const std::string& currency) {
    std::string s = text;
    if (!currency.empty())
        if (size_t at = s.find(currency); at != std::string::npos)
            s.erase(at, currency.size());
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : value;
}

// Connects the window's elements once. The handlers look up the model, the tank and the lists when
// they run, so they act on whichever tank openShows chose last.
void UiGameScreen::setupShows() {
    showsLayout = unitPanelLayout(kShowsPanel);
    if (!showsLayout)
        return;
    for (int id : {44, 45})
        if (UiElement* e = showsLayout->findElement(id))
            e->hidden = true;
    // Makes a button open and close its drop-down by flipping the hidden flag; showsAction closes
    // the drop-down after a choice.
    auto toggles = [this](int button, int dropDown) {
        if (auto* b = elementOf<UiButton>(showsLayout, button))
            b->onPress = [this, dropDown] {
                if (UiElement* e = showsLayout->findElement(dropDown))
                    e->hidden = !e->hidden;
            };
    };
    toggles(11123, 45);
    toggles(11108, 44);
    // The two click actions, 71001 for species and 71002 for frequency, are answered in
    // showsAction.
    if (auto* species = elementOf<UiListBox>(showsLayout, 11196))
        species->clickAction = 71001;
    if (auto* frequency = elementOf<UiListBox>(showsLayout, 11191)) {
        frequency->clear();
        for (uint32_t id = 11192; id <= 11195; ++id)
            frequency->addStringItem(id);
        frequency->clickAction = 71002;
    }
    auto on = [this](int id, std::function<void()> handler) {
        if (auto* b = elementOf<UiButton>(showsLayout, id))
            b->onPress = std::move(handler);
    };
    on(11113, [this] {
        const ShowsPanelModel::TankShow* show = showsModel ? showsModel->tank(showsTank) : nullptr;
        if (!show)
            return;
        // A full script gets a message instead of another trick, and nothing else changes.
        if (static_cast<int>(show->script.size()) >= showsModel->maxTricks()) {
            postMessage(getString(11493), 3, 0, -1);
            return;
        }
        if (auto* tricks = elementOf<UiListBox>(showsLayout, 11111))
            showsModel->addTrick(showsTank, tricks->selectedKey());
        // An empty signature never equals a built one, so the next refreshShows refills the lists.
        showsSignature.clear();
        refreshShows();
    });
    on(11114, [this] {
        auto* script = elementOf<UiListBox>(showsLayout, 11115);
        if (!showsModel || !script)
            return;
        showsModel->removeTrick(showsTank, script->selected());
        showsSignature.clear();
        refreshShows();
    });
    // One handler for both directions: -1 moves the entry towards the start, 1 towards the end.
    for (int step : {-1, 1})
        on(step < 0 ? 11117 : 11118, [this, step] {
            auto* script = elementOf<UiListBox>(showsLayout, 11115);
            if (!showsModel || !script)
                return;
            const int from = script->selected();
            if (!showsModel->moveTrick(showsTank, from, step))
                return;
            showsSignature.clear();
            refreshShows();
            // Comes after the refresh because the rebuild keeps the selected row number, not the
            // entry. An entry moved up from row 2 is now in row 1, and the selection has to follow
            // it.
            script->setSelected(from + step);
        });
    for (int step : {1, -1})
        on(step > 0 ? 11105 : 11106, [this, step] {
            const ShowsPanelModel::TankShow* show = showsModel ? showsModel->tank(showsTank) : nullptr;
            if (!show)
                return;
            showsModel->setPrice(showsTank, show->price + step * showsModel->priceStep());
            refreshShows();
        });
    if (auto* price = elementOf<UiText>(showsLayout, 11104)) {
        // While the field is edited it offers the bare number, without the currency sign and the
        // rounding to cents that refreshShows displays.
        price->editingText = [this] {
            const ShowsPanelModel::TankShow* show = showsModel ? showsModel->tank(showsTank) : nullptr;
            if (!show)
                return std::string("0");
            char text[64];
            std::snprintf(text, sizeof text, "%f", show->price);
            return std::string(text);
        };
        price->onCommit = [this](const std::string& typed) {
            if (!showsModel)
                return;
            const std::string currency = getString(22100);
            const double value = parseShowPrice(typed, currency);
            // Infinity and NaN can come out of the parser and are dropped here. The refresh below
            // runs in either case, so the field goes back to the price the model holds.
            if (std::isfinite(value))
                showsModel->setPrice(showsTank, value);
            refreshShows();
        };
    }
}

// Brings the model up to date first, then leaves everything as it was if the tank has no show. The
// panel has to be open before the final refreshShows, which does nothing while it is closed.
void UiGameScreen::openShows(int tankId, bool keepCategory) {
    if (!showsModel || !showsLayout)
        return;
    showsModel->refresh();
    const ShowsPanelModel::TankShow* show = showsModel->tank(tankId);
    if (!show)
        return;
    showsTank = tankId;
    // Forces the lists to be filled for this tank, even if its signature would equal the last one.
    showsSignature.clear();
    if (!keepCategory)
        openCategory(0, std::string());
    setPanel(kShowsPanel, true);
    if (auto* reset = elementOf<UiButton>(showsLayout, 11126))
        reset->setSelected(false);
    for (int id : {44, 45})
        if (UiElement* e = showsLayout->findElement(id))
            e->hidden = true;
    for (int id : {11111, 11115})
        if (auto* list = elementOf<UiListBox>(showsLayout, id))
            list->setSelected(-1);
    // A show without a species takes the first one offered, so the trick list has something to
    // show; if none is offered it stays empty.
    if (show->species.empty()) {
        std::vector<std::string> offered = showsModel->availableSpecies(tankId);
        if (!offered.empty())
            showsModel->setSpecies(tankId, offered.front());
    }
    refreshShows();
}

// Returns true for its two actions even when there is no model or layout, so the result tells
// whether the action belongs to this window, not whether anything changed.
bool UiGameScreen::showsAction(int action) {
    if (action != 71001 && action != 71002)
        return false;
    if (!showsModel || !showsLayout)
        return true;
    if (action == 71001) {
        if (auto* species = elementOf<UiListBox>(showsLayout, 11196))
            showsModel->setSpecies(showsTank, species->selectedKey());
    } else if (auto* frequency = elementOf<UiListBox>(showsLayout, 11191)) {
        const int index = frequency->selected();
        // A missing selection, or a row outside the table, sets the frequency to never.
        showsModel->setFrequency(showsTank, index >= 0 && index < 4 ? kFrequencies[index] : -1);
    }
    if (UiElement* dropDown = showsLayout->findElement(action == 71001 ? 45 : 44))
        dropDown->hidden = true;
    showsSignature.clear();
    refreshShows();
    return true;
}

// Selects the row and then takes the same path as a click on the frequency list.
void UiGameScreen::pickShowEntry(int row) {
    if (auto* frequency = elementOf<UiListBox>(showsLayout, 11191)) {
        frequency->setSelected(row);
        showsAction(71002);
    }
}

// Copies the model's state into the window: texts first, then the enabled states, the lists, the
// buttons that depend on a selection, and the figures. The lists come before those buttons because
// a rebuild can change what is selected. If the tank no longer has a show, the window closes.
void UiGameScreen::refreshShows() {
    if (!showsModel || !showsLayout || !isPanelOpen(kShowsPanel))
        return;
    showsModel->refresh();
    const ShowsPanelModel::TankShow* found = showsModel->tank(showsTank);
    if (!found) {
        setPanel(kShowsPanel, false);
        return;
    }
    // A copy, so that the model calls below can't change the values halfway through or leave a
    // pointer to old data.
    const ShowsPanelModel::TankShow show = *found;
    UiLayout* lyt = showsLayout;
    auto text = [this](uint32_t id) { return getString(id); };

    put(lyt, 11102, showsModel->tankName(showsTank));
    put(lyt, 11104, cents(show.price));
    const int length = showsModel->scriptLength(showsTank);
    // Only a positive length needs its sign added: 3 becomes +3, while 0 and -2 stay as they are.
    put(lyt, 11120, length >= 1 ? "+" + std::to_string(length) : std::to_string(length));
    auto caption = [lyt](int id, const std::string& text) {
        if (auto* button = elementOf<UiButton>(lyt, id); button && button->caption != text)
            button->setText(text);
    };
    caption(11123, show.species.empty() ? std::string() : showsModel->speciesName(show.species));

    const int index = frequencyIndex(show.frequency);
    if (auto* frequency = elementOf<UiListBox>(lyt, 11191))
        frequency->setSelected(index);
    // The button repeats the chosen row's string: frequency 1 is row 2, so it shows string 11194.
    caption(11108, text(static_cast<uint32_t>(11192 + index)));

    std::string status;
    if (ExtraFlags::showstatus) {
        // A show under way is reported even if the frequency has been set to never meanwhile,
        // since the state is tested first.
        if (show.state == 1)
            status = "Preparing show: gathering performers.";
        else if (show.state == 2)
            status = "Show in progress.";
        else if (show.state == 3)
            status = "Returning performers to their home tank.";
        else if (show.frequency == -1)
            status = "Shows disabled (Never).";
        else
            status = show.statusText;
    }
    if (auto* line = elementOf<UiText>(lyt, 71100); line && line->text != status)
        line->setSingleLine(status);

    const bool never = show.frequency == -1;
    // Editing the script or changing the species has to wait until the show is idle. The lists and
    // the price field below are blocked only by never, so they stay usable during a show.
    const bool busy = show.state != 0 || never;
    for (int id : {11113, 11114, 11117, 11118, 11123})
        disable(lyt, id, busy);
    for (int id : {11111, 11115, 11104})
        disable(lyt, id, never);
    disable(lyt, 11105, never || show.price >= showsModel->maxPrice());
    disable(lyt, 11106, never || showsModel->minPrice() >= show.price);
    // Without a species no price applies. This must follow the lines above, which would otherwise
    // put back the stored price and enable the buttons.
    if (show.species.empty()) {
        put(lyt, 11104, "$0.00");
        disable(lyt, 11105, true);
        disable(lyt, 11106, true);
    }
    // The frequency can't be opened until the script has at least one trick.
    disable(lyt, 11108, show.script.empty());

    const std::vector<ShowsPanelModel::Trick> tricks =
        show.species.empty() ? std::vector<ShowsPanelModel::Trick>{} : showsModel->tricksFor(show.species);
    // Runs parallel to tricks: problems[i] belongs to tricks[i], and an empty string means usable.
    std::vector<std::string> problems;
    for (const ShowsPanelModel::Trick& trick : tricks)
        problems.push_back(showsModel->trickProblem(showsTank, trick.name));
    const std::vector<std::string> offered = showsModel->availableSpecies(showsTank);
    // Joins everything the lists depend on. Idle, with species a, offered a and b, and script x,
    // y, it begins "0a|a;b;x,y,". The price is left out, so changing it doesn't rebuild the lists.
    // Anything new that affects a row has to be added here, or the lists will show old content.
    std::string signature = std::string(busy ? "1" : "0") + show.species + "|";
    for (const std::string& s : offered)
        signature += s + ";";
    for (const std::string& entry : show.script)
        signature += entry + ",";
    for (size_t i = 0; i < tricks.size(); ++i)
        signature += tricks[i].name + problems[i];

    // An unusable trick is greyed in any case, but its title gets the suffix only with the
    // showstatus option.
    auto trickRow = [&](UiListBox* list, size_t i) {
        std::string title = tricks[i].title;
        if (!problems[i].empty() && ExtraFlags::showstatus)
            title += " (unavailable)";
        list->addItem(title, tricks[i].name);
        if (!problems[i].empty()) {
            list->rows.back().hasColor = true;
            list->rows.back().color = kGreyed;
        }
    };
    if (signature != showsSignature) {
        showsSignature = signature;
        if (auto* species = elementOf<UiListBox>(lyt, 11196)) {
            species->clear();
            for (const std::string& s : offered)
                species->addItem(showsModel->speciesName(s), s);
        }
        if (auto* list = elementOf<UiListBox>(lyt, 11111)) {
            // Kept by key, because tricks may appear or vanish and shift the rows. If the kept
            // trick is gone, nothing is selected.
            const std::string kept = list->selectedKey();
            list->clear();
            for (size_t i = 0; i < tricks.size(); ++i)
                if (tricks[i].visible)
                    trickRow(list, i);
            list->setSelected(-1);
            for (size_t r = 0; r < list->rows.size(); ++r)
                if (!kept.empty() && list->rows[r].key == kept)
                    list->setSelected(static_cast<int>(r));
        }
        if (auto* script = elementOf<UiListBox>(lyt, 11115)) {
            const int kept = script->selected();
            script->clear();
            for (const std::string& entry : show.script)
                for (size_t i = 0; i < tricks.size(); ++i)
                    if (tricks[i].name == entry) {
                        trickRow(script, i);
                        break;
                    }
            // The script keeps its row number, limited to the last row: with row 3 selected and
            // three rows left, row 2 is selected. An empty script gives -1.
            script->setSelected(std::min(kept, static_cast<int>(script->rows.size()) - 1));
        }
    }

    auto* list = elementOf<UiListBox>(lyt, 11111);
    bool trickUsable = false;
    if (list && list->selected() >= 0)
        for (size_t i = 0; i < tricks.size(); ++i)
            if (tricks[i].name == list->selectedKey())
                trickUsable = problems[i].empty();
    // Adding needs a selected trick without a problem as well as an idle show.
    disable(lyt, 11113, busy || !trickUsable);
    auto* script = elementOf<UiListBox>(lyt, 11115);
    const int s = script ? script->selected() : -1;
    const int n = static_cast<int>(show.script.size());
    disable(lyt, 11114, busy || s < 0);
    disable(lyt, 11117, busy || s < 1);
    // The last entry can't move further down: with three entries, s = 2 gives 3 >= 3 and disables
    // the button.
    disable(lyt, 11118, busy || s < 0 || s + 1 >= n);

    if (auto* sign = elementOf<UiImage>(lyt, 11121)) {
        const char* name = length >= 1 ? "ui/show/pos/pos" : length == 0 ? "ui/show/mid/mid" : "ui/show/neg/neg";
        if (sign->imageName != name)
            sign->setImage(name);
    }

    // At least 1, because the averages below divide by it.
    const int m = std::max(showsModel->monthsOpen(showsTank), 1);
    put(lyt, 11140, std::to_string(show.counts[0]));
    put(lyt, 11141, std::to_string(show.counts[1]));
    put(lyt, 11143, std::to_string(show.visitors));
    // Integer division, so 100 visitors over 3 months show as 33; the money averages keep their
    // cents.
    put(lyt, 11142, std::to_string(show.visitors / m));
    put(lyt, 11144, cents(show.income[0]));
    put(lyt, 11145, cents(show.income[1]));
    put(lyt, 11147, cents(show.incomeTotal));
    put(lyt, 11146, cents(show.incomeTotal / m));
    // Costs are stored as positive amounts and shown negated: 12.5 appears as -$12.50.
    put(lyt, 11148, cents(-show.costs[0]));
    put(lyt, 11149, cents(-show.costs[1]));
    put(lyt, 11151, cents(-show.costsTotal));
    put(lyt, 11150, cents(-show.costsTotal / m));
    // The order matches ids 11152 to 11155: the two periods, the monthly average, then the total.
    const double balances[4] = {show.income[0] - show.costs[0], show.income[1] - show.costs[1],
                                show.incomeTotal / m - show.costsTotal / m, show.incomeTotal - show.costsTotal};
    // Takes the colour another line is drawn in, its own colour if one is set and otherwise its
    // default, with a fixed fallback when the element is missing.
    auto colourOf = [lyt](int id) {
        auto* t = elementOf<UiText>(lyt, id);
        return t ? (t->useColor ? t->color : t->foreColor()) : 0xFFADE4FFu;
    };
    for (int i = 0; i < 4; ++i) {
        const int id = 11152 + i;
        put(lyt, id, cents(balances[i]));
        if (auto* t = elementOf<UiText>(lyt, id)) {
            t->useColor = true;
            // A loss borrows the colour of the cost line, a zero balance that of the show count
            // and a gain that of the income line, so the balances follow the layout's colours.
            t->color = colourOf(balances[i] < 0 ? 11148 : balances[i] == 0 ? 11140 : 11144);
        }
    }
}

} // namespace kx1
