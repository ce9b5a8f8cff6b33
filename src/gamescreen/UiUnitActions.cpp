// What the buttons, name fields and price field of the animal, guest and building windows do: the requests
// handed to the shell, sales with their question, renaming, and the building's price in steps and typed.

#include "gamescreen/UiUnitActions.h"

#include "animals/Animals.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "guests/Guests.h"
#include "zoo/Economy.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kx1 {

namespace {

// The share of the catalogue cost named in the sale question: an item costing 500 is asked about
// at 400.
constexpr double kSaleRefund = 0.8;
constexpr float kPriceStep = 0.25f;

// A limit of 0 sets no bound.
float upperBound(float high) {
    // The economy's maximum holds in either case, and a building's own limit can only lower it:
    // with a maximum of 20, a limit of 5 gives 5, while 50 or 0 gives 20.
    float max = economy.cBuildingUseCostMax;
    return high > 0 ? std::min(max, high) : max;
}

} // namespace

namespace unitwin {

bool nameAccepted(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 128 up are negative and would fail the test, so the
        // cast is what lets a name of only accented or non-Latin letters pass.
        auto byte = static_cast<unsigned char>(c);
        return byte > 32 && byte != 127;
    });
}

std::string centsText(int64_t cents) {
    // The negation is done unsigned because the lowest int64_t has no positive counterpart.
    uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    // 1205 cents leave a remainder of "5", padded to "05" for "$12.05".
    if (fraction.size() < 2)
        fraction = '0' + fraction;
    return (cents < 0 ? "-$" : "$") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string groupedDollars(int64_t dollars) {
    std::string digits = ZooSim::groupedNumber(static_cast<double>(dollars));
    if (!digits.empty() && digits[0] == '-')
        return "-$" + digits.substr(1);
    return "$" + digits;
}

int barValue(double value) {
    // NaN passes through clamp unchanged and has no defined conversion to int, so it is caught
    // first.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::round(value), 0.0, 100.0));
}

} // namespace unitwin

void UiGameScreen::sellShownAnimal() {
    const Animals::Member* member = animals ? animals->member(shownAnimal) : nullptr;
    if (!member)
        return;
    int id = member->id;
    // The callback holds the id by value, so it depends neither on the member pointer nor on which
    // animal is shown when it runs.
    auto sell = [this, id] {
        if (onAnimalRequest)
            onAnimalRequest(AnimalRequest::Sell, id);
        // The window closes only if it still shows the animal that was sold.
        if (shownAnimal == id) {
            shownAnimal = -1;
            setPanel(6, false);
        }
    };
    if (ZooSim::confirmSell())
        askConfirm(ZooSim::sellText(resourceManager, member->name, static_cast<float>(animals->sellValue(id))), sell);
    else
        sell();
}

void UiGameScreen::renameAnimal(const std::string& text) {
    Animals::Member* member = animals ? animals->member(shownAnimal) : nullptr;
    if (!member || !unitwin::nameAccepted(text))
        return;
    member->name = text;
    if (onAnimalRenamed)
        onAnimalRenamed(member->id, text);
}

void UiGameScreen::renameGuest(const std::string& text) {
    // A guest who has left is not renamed, and the rename hook never hears of it.
    Guests::Guest* guest = guests ? guests->guest(shownGuest) : nullptr;
    if (!guest || !unitwin::nameAccepted(text))
        return;
    guest->name = text;
    if (onGuestRenamed)
        onGuestRenamed(guest->id, text);
}

void UiGameScreen::pickUpShownGuest() {
    if (shownGuest < 0 || !onGuestPickUp)
        return;
    // The id is kept aside because shownGuest is cleared before the hook runs; the hook then finds
    // the window closed and no guest shown.
    int id = shownGuest;
    setPanel(9, false);
    shownGuest = -1;
    onGuestPickUp(id);
}

void UiGameScreen::renameBuilding(const std::string& text) {
    PlacedObjects::Object* object = unitwin::shownObject(objects, shownBuilding);
    if (object && unitwin::nameAccepted(text))
        object->displayName = text;
}

void UiGameScreen::typeBuildingPrice(const std::string& text) {
    PlacedObjects::Object* object = unitwin::shownObject(objects, shownBuilding);
    if (!object)
        return;
    // Without the currency text the dollar sign is what the player types before a price.
    std::string sign = resourceManager ? resourceManager->getString(22100) : std::string();
    if (sign.empty())
        sign.push_back('$');
    std::string typed = text;
    if (size_t at = typed.find(sign); at != std::string::npos)
        typed.erase(at, sign.size());
    // strtod stops at the first character it can't use, so the sign and the commas go first:
    // "$1,250" reads as 1250. Text that doesn't begin with a number reads as 0.
    typed.erase(std::remove(typed.begin(), typed.end(), ','), typed.end());
    double value = std::strtod(typed.c_str(), nullptr);
    // Typed "inf" or "nan", or a number too large for a double, leaves the price alone.
    if (!std::isfinite(value))
        return;
    float f = static_cast<float>(value);
    // 1e39 fits a double but not a float; it becomes the largest float of its sign, which the
    // limits below can then bring into range.
    if (!std::isfinite(f))
        f = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    // The hook sees the price before any limit is applied; when it returns true, the object's own
    // price is left untouched here.
    if (grandstandPrice && grandstandPrice(object->id, f))
        return;
    float low = 0, high = 0;
    unitwin::priceLimits(resourceManager, object->definitionPath(), low, high);
    // Only the limit in the direction of the change applies. From a price of 5 with limits 2 and
    // 8, typing 1 gives 2 and typing 9 gives 8.
    if (f < object->price)
        object->price = std::max({f, 0.0f, low});
    else if (f > object->price)
        object->price = std::min(f, upperBound(high));
}

void UiGameScreen::stepBuildingPrice(bool raise) {
    PlacedObjects::Object* object = unitwin::shownObject(objects, shownBuilding);
    if (!object)
        return;
    float next = object->price + (raise ? kPriceStep : -kPriceStep);
    if (grandstandPrice && grandstandPrice(object->id, next))
        return;
    // A step that would pass a limit lands on it: 1.90 raised under a limit of 2.00 becomes 2.00,
    // not 2.15.
    object->price = raise ? std::min(next, upperBound(buildingHighCost)) : std::max({next, 0.0f, buildingLowCost});
}

void UiGameScreen::sellShownBuilding() {
    // Both values are copied for the callback, since the members may name another building by the
    // time it runs.
    int id = shownBuilding;
    int panel = shownBuildingPanel;
    auto sell = [this, id, panel] {
        if (onSellObject)
            onSellObject(id);
        if (shownBuilding == id) {
            setPanel(panel, false);
            shownBuilding = -1;
        }
    };
    PlacedObjects::Object* object = unitwin::shownObject(objects, id);
    if (!object || !ZooSim::sellNeedsConfirm(resourceManager, object->definitionPath())) {
        sell();
        return;
    }
    // The refund asked about is the one the sale books: the first catalogue item of the building's type.
    double refund = 0;
    // Without a catalogue or a matching item the refund stays 0, and the question is still asked.
    if (ItemCatalog* catalog = ItemCatalog::instance())
        for (const ItemCatalog::Item& item : catalog->items)
            if (item.name == object->typeName) {
                refund = kSaleRefund * item.cost;
                break;
            }
    const std::string name = unitwin::buildingName(*object);
    askConfirm(ZooSim::sellText(resourceManager, name, static_cast<float>(refund)), sell);
}

void UiGameScreen::chooseBuildingProgram(int id, int slot) {
    if (PlacedObjects::Object* object = unitwin::shownObject(objects, id))
        object->researchChoice = slot;
}

} // namespace kx1
