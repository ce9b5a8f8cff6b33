// The building window: the commerce form (panel 21) with the price, takings and goods sold, and the plain
// form (panel 20) with guest counts, upkeep and the research programs in force; opening it for a placed
// building and the refresh that writes what changed once a frame.

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "staff/Shows.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

// Opening and refreshing share these two panel ids. showBuilding picks one by the building's
// price, wires the controls, records shownBuilding and then calls refreshBuilding to fill in the
// values. Each refresh looks the building up again by that id and tells from the open panel which
// form to fill. Most controls exist in both forms under paired ids, such as 4516 and 4616 for the
// sell button.
constexpr int kCommerce = 21;
constexpr int kPlain = 20;

// Returns the first object with this id, or null for a null list or a negative id, such as the -1
// that marks no building shown. The pointer refers to the element inside the list, so the window
// keeps the id between calls and looks it up again.
PlacedObjects::Object* objectWithId(PlacedObjects* objects, int id) {
    if (!objects || id < 0)
        return nullptr;
    for (PlacedObjects::Object& object : objects->objects)
        if (object.id == id)
            return &object;
    return nullptr;
}

// strtod reads the leading number and ignores the rest, so "12.5x" gives 12.5 and text without a
// number gives 0. It also accepts "inf" and "nan", which is why the callers test the result with
// isfinite.
double number(const std::string& text) {
    return text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
}

// The monthly upkeep of a building type, read from its definition once for the life of the process.
double upkeepOf(ResourceManager* resources, const std::string& path) {
    // The plain form asks for the upkeep on each refresh, and the map spares it from opening the
    // definition every time.
    static std::map<std::string, double> cache;
    auto found = cache.find(path);
    if (found != cache.end())
        return found->second;
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(path) : nullptr);
    double upkeep = ini ? number(ini->get("characteristics/floats", "cupkeep", "")) : 0;
    cache.emplace(path, std::isfinite(upkeep) ? upkeep : 0);
    return cache[path];
}

void show(UiLayout* layout, int id, bool visible) {
    if (UiElement* e = layout->findElement(id))
        e->hidden = !visible;
}

std::string decimal(long long value) {
    return std::to_string(value);
}

} // namespace

namespace unitwin {

PlacedObjects::Object* shownObject(PlacedObjects* objects, int id) {
    return objectWithId(objects, id);
}

// Tries the object's own display name first, then the catalogue's name for its definition, and
// last the type name. An empty name counts as missing at the first two steps.
std::string buildingName(const PlacedObjects::Object& building) {
    if (!building.displayName.empty())
        return building.displayName;
    if (const ItemCatalog* catalog = ItemCatalog::instance())
        if (const ItemCatalog::Item* item = catalog->find(building.definitionPath()); item && !item->name.empty())
            return item->name;
    return building.typeName;
}

// Both outputs are set on every path. A missing definition, a missing key or a non-finite number
// gives 0, which refreshBuilding reads as no limit on that side.
void priceLimits(ResourceManager* resources, const std::string& path, float& low, float& high) {
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(path) : nullptr);
    low = ini ? static_cast<float>(number(ini->get("characteristics/floats", "clowcost", ""))) : 0.0f;
    high = ini ? static_cast<float>(number(ini->get("characteristics/floats", "chighcost", ""))) : 0.0f;
    if (!std::isfinite(low))
        low = 0;
    if (!std::isfinite(high))
        high = 0;
}

} // namespace unitwin

void UiGameScreen::showBuilding(int id) {
    PlacedObjects::Object* object = objectWithId(objects, id);
    if (!object)
        return;
    // The shows' grandstands are found afresh, so a grandstand's price is its show's admission from the start.
    if (shows)
        shows->refresh();
    // A negative price marks a building that charges nothing and gets the plain form; a price of
    // exactly 0 still counts as priced. The test must come after the shows' refresh, which can
    // change the price.
    bool priced = object->price >= 0;
    int panel = priced ? kCommerce : kPlain;
    // The layout is fetched before anything is opened or recorded, so a missing one leaves the
    // window state as it was.
    UiLayout* layout = unitPanelLayout(panel);
    if (!layout)
        return;
    openInfoWindow(panel);
    shownBuilding = id;
    shownBuildingPanel = panel;
    std::string path = object->definitionPath();

    if (UiElement* name = layout->findElement(priced ? 4502 : 4602)) {
        name->hidden = false;
        // Only a text element has a commit handler, so an element of another kind under this id is
        // shown without renaming.
        if (auto* text = dynamic_cast<UiText*>(name))
            text->onCommit = [this](const std::string& typed) { renameBuilding(typed); };
    }
    if (priced)
        show(layout, 4580, false);
    if (auto* picture = element<UiImage>(layout, priced ? 4550 : 4650)) {
        std::unique_ptr<IniReader> ini(resourceManager ? resourceManager->getIniReader(path) : nullptr);
        std::string name = ini ? ini->get("characteristics/strings", "cinfoimagename", "") : std::string();
        if (name.empty())
            name = "scenery/building/inbldg/inbldg";
        // Setting the image only when the name differs avoids loading the same picture again.
        if (picture->imageName != name)
            picture->setImage(name);
        picture->hidden = false;
    }
    if (auto* tab = element<UiButton>(layout, priced ? 4575 : 4675))
        tab->check();
    if (priced) {
        // The limits are kept in members because refreshBuilding compares the price with them on
        // later frames, when the definition is no longer open.
        unitwin::priceLimits(resourceManager, path, buildingLowCost, buildingHighCost);
        if (auto* raise = element<UiButton>(layout, 4557))
            raise->onPress = [this] { stepBuildingPrice(true); };
        if (auto* lower = element<UiButton>(layout, 4556))
            lower->onPress = [this] { stepBuildingPrice(false); };
        if (auto* price = element<UiText>(layout, 4555)) {
            // The edit box starts from the plain number, not the label: a price of 2.5 is shown as
            // "$2.50" but edited as "2.500000". The building is looked up when editing starts,
            // since it may be gone by then.
            price->editingText = [this] {
                PlacedObjects::Object* shown = objectWithId(objects, shownBuilding);
                if (!shown)
                    return std::string("0");
                char text[64];
                std::snprintf(text, sizeof text, "%f", static_cast<double>(shown->price));
                return std::string(text);
            };
            price->onCommit = [this](const std::string& typed) { typeBuildingPrice(typed); };
        }
    }
    if (auto* sell = element<UiButton>(layout, priced ? 4516 : 4616))
        sell->onPress = [this] { sellShownBuilding(); };
    // Fills in the values at once, so the window does not show the previous building's figures
    // until the next frame.
    refreshBuilding();
}

void UiGameScreen::refreshBuilding() {
    if (shownBuilding < 0 || !objects)
        return;
    PlacedObjects::Object* object = objectWithId(objects, shownBuilding);
    // Once the building is gone or both forms are closed, the id is reset and the colour windows
    // 302 and 37 close along with the forms. With the id at -1, later calls stop at the first
    // test.
    if (!object || (!isPanelOpen(kCommerce) && !isPanelOpen(kPlain))) {
        shownBuilding = -1;
        for (int panel : {kCommerce, kPlain, 302, 37})
            setPanel(panel, false);
        return;
    }
    bool commerce = isPanelOpen(kCommerce);
    UiLayout* layout = unitPanelLayout(commerce ? kCommerce : kPlain);
    if (!layout)
        return;
    const PlacedObjects::Object& b = *object;
    // The value -2 means the building is not a grandstand, also when no callback is set. Other
    // negative values mean a grandstand without a tank, and 0 or more is the tank's exhibit id.
    int tank = grandstandTank ? grandstandTank(b.id) : -2;
    bool grandstand = tank != -2;

    if (UiElement* line = layout->findElement(71110)) {
        line->hidden = !(ExtraFlags::showstatus && grandstand);
        if (!line->hidden) {
            const Fences::Exhibit* exhibit = fences && tank >= 0 ? fences->exhibit(tank) : nullptr;
            putText(layout, 71110, exhibit ? "Show: " + exhibit->name : "Face a show tank to link");
        }
    }
    refreshColourWindows(layout, objects, b.id, commerce);

    // The count is used as a divisor below, so it is held at 1 or more.
    int months = std::max(1, buildingMonthsOpen ? buildingMonthsOpen(b.id) : 1);
    if (commerce) {
        putText(layout, 4502, unitwin::buildingName(b));
        char price[64];
        std::snprintf(price, sizeof price, "$%.2f", static_cast<double>(b.price));
        putText(layout, 4555, price);
        // A grandstand's arrows are left alone here, because its price is its show's admission and
        // not bound by the building's own limits.
        if (!grandstand) {
            float max = economy.cBuildingUseCostMax;
            // A high limit of 0 means the definition sets none, and then only the general maximum
            // from the economy settings disables the arrow. The lower arrow treats its limit the
            // same way and also stops at a price of 0.
            if (auto* raise = element<UiButton>(layout, 4557))
                raise->setDisabled((buildingHighCost != 0 && b.price >= buildingHighCost) || b.price > max);
            if (auto* lower = element<UiButton>(layout, 4556))
                lower->setDisabled((buildingLowCost != 0 && buildingLowCost >= b.price) || b.price <= 0);
        }
        // Cents are cut off before the subtraction, so the net total always agrees with the two
        // totals shown: 1250.75 and 400.50 become 1250 and 400, net 850. A non-finite sum counts
        // as 0.
        auto whole = [](double v) { return std::isfinite(v) ? static_cast<int64_t>(std::trunc(v)) : int64_t{0}; };
        int64_t income = whole(b.income), costs = whole(b.upkeepPaid);
        putText(layout, 4531, unitwin::groupedDollars(income));
        putText(layout, 4533, unitwin::groupedDollars(costs));
        putText(layout, 4535, unitwin::groupedDollars(income - costs));
        putText(layout, 4559, unitwin::groupedDollars(income / months));
        putText(layout, 4561, unitwin::groupedDollars(costs / months));
        // The monthly net divides the total net instead of subtracting the two monthly figures, so
        // it can differ from their difference: income 10 and costs 5 over 3 months show 3, 1 and
        // 1.
        putText(layout, 4591, unitwin::groupedDollars((income - costs) / months));
        putText(layout, 4573, decimal(months));

        std::vector<std::string> goods = buildingGoods ? buildingGoods(b.definitionPath()) : std::vector<std::string>{};
        // Elements 4567 to 4571 show the first five goods. An image without a matching good, or
        // whose good has no icon, is hidden.
        for (int i = 0; i < 5; ++i) {
            auto* image = element<UiImage>(layout, 4567 + i);
            if (!image)
                continue;
            std::string icon;
            if (i < static_cast<int>(goods.size()) && resourceManager) {
                std::unique_ptr<IniReader> ini(resourceManager->getIniReader("items/" + goods[size_t(i)] + ".cfg"));
                icon = ini ? ini->get("characteristics", "icon", "") : std::string();
            }
            if (!icon.empty() && icon != image->imageName)
                image->setImage(icon);
            image->hidden = icon.empty();
        }
        return;
    }

    putText(layout, 4602, unitwin::buildingName(b));
    putText(layout, 4668, decimal(months));
    std::vector<const ResearchProgram*> programs =
        buildingPrograms ? buildingPrograms(b.id) : std::vector<const ResearchProgram*>{};
    int n = static_cast<int>(programs.size());
    show(layout, 4678, n > 0);
    if (n == 0) {
        // The programs tab is hidden when no program is in force. If it was the selected one, the
        // first tab is checked instead and the toggles are synced, so the visible page follows.
        if (auto* tab = element<UiButton>(layout, 4678); tab && tab->isSelected())
            if (auto* first = element<UiButton>(layout, 4675)) {
                first->check();
                layout->syncToggles();
            }
    } else {
        // The stored choice can point past the end after the list has shrunk: choice 4 with 2
        // programs becomes 1. The corrected value is written back to the building, and n is at
        // least 1 here, so the range is valid.
        object->researchChoice = std::clamp(object->researchChoice, 0, n - 1);
        int chosen = object->researchChoice;
        for (int i = 0; i < 5; ++i) {
            auto* button = element<UiButton>(layout, 4631 + i);
            if (!button)
                continue;
            button->hidden = i >= n;
            if (i >= n)
                continue;
            const std::string& icon = programs[size_t(i)]->entityIcon;
            button->icon = icon.empty() || !resourceManager ? nullptr : resourceManager->cachedAnimation(icon);
            button->setSelected(i == chosen);
            // The handler outlives this call, so it captures a copy of the id and not the
            // reference b.
            int id = b.id;
            button->onPress = [this, id, i] { chooseBuildingProgram(id, i); };
        }
        const ResearchProgram& program = *programs[size_t(chosen)];
        putText(layout, 4640, program.name);
        // Widening to 64 bits before the multiplication keeps a large dollar amount from
        // overflowing an int when it is turned into cents.
        putText(layout, 4642, unitwin::centsText(int64_t{program.effectValues[0]} * 100));
        putText(layout, 4644, std::string(1, '+').append(decimal(program.effectValues[1])));
        putText(layout, 4646, std::string(1, '+').append(decimal(program.effectValues[2])));
    }
    putText(layout, 4666, decimal(b.usersThisMonth));
    putText(layout, 4664, decimal(b.usersLastMonth));
    putText(layout, 4662, decimal(b.usersTotal));
    double upkeep = upkeepOf(resourceManager, b.definitionPath());
    // Rounds to the nearest cent, so 12.5 becomes 1250; a plain cast would cut off a value that
    // floating point holds just below a whole cent.
    putText(layout, 4696, unitwin::centsText(static_cast<int64_t>(std::llround(upkeep * 100))));
}

} // namespace kx1
