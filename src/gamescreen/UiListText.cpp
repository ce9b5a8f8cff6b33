// Small operations around the buy lists: reading and steering them from outside, the money texts of the
// game screen, removing sections from a layout text, the point beside an exhibit's gate and the row order of
// the zoo status window's building list.

#include "gamescreen/UiGameScreen.h"
#include "objects/Fences.h"
#include "ui/UiScrollingRegion.h"

#include <cinttypes>
#include <cstdio>

namespace kx1 {

// The return value is the list's largest scroll row, so a caller can learn the range along with
// the move. 0 also stands for a panel without a list region.
int UiGameScreen::scrollListTo(int panel, int row) {
    for (ItemList& list : itemLists)
        if (list.panel == panel && list.region) {
            list.region->setScrollPosition(row);
            return list.region->maxScroll();
        }
    return 0;
}

// Matches name against each entry's file, not a display name. A hit moves the region's selection,
// records the name under the list's current category and shows the entry; a name that is not found
// changes nothing.
bool UiGameScreen::selectListEntry(int panel, const std::string& name) {
    for (ItemList& list : itemLists) {
        if (list.panel != panel || !list.region)
            continue;
        for (size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].file == name) {
                list.region->select(static_cast<int>(i));
                list.remembered[list.category] = name;
                showListEntry(list, static_cast<int>(i));
                return true;
            }
    }
    return false;
}

std::string UiGameScreen::listSelection(int panel) const {
    for (const ItemList& list : itemLists)
        if (list.panel == panel && list.region)
            if (const ItemCatalog::Item* item = selectedItem(list))
                return item->file;
    return {};
}

int UiGameScreen::animalFacing() const {
    for (const ItemList& list : itemLists)
        if (list.panel == 3)
            return list.facing;
    return 0;
}

// female is written before the checks, so it changes even when the answer is empty. A name comes
// back only while panel 3 is open with its list on the "animals" category.
std::string UiGameScreen::animalToAdopt(bool& female) const {
    female = chosenFemale;
    if (!isPanelOpen(3))
        return {};
    for (const ItemList& list : itemLists)
        if (list.panel == 3 && list.category == "animals")
            return chosenAnimal;
    return {};
}

// -1250 gives magnitude 1250, then 1250 / 100 = 12 and 1250 % 100 = 50. Negating in unsigned
// arithmetic keeps the most negative int64_t from overflowing, and %02 pads 5 cents to "$0.05".
std::string centsText(int64_t cents) {
    // A negative amount keeps one sign in front: "-$12.50".
    uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char out[48];
    std::snprintf(out, sizeof out, "%s$%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return out;
}

// The sign follows the dollar mark here: -5 gives "$-5", unlike centsText.
std::string plainDollarText(int64_t dollars) {
    return std::string(1, '$').append(std::to_string(dollars));
}

// Negative amounts show as "$0".
std::string UiGameScreen::dollarTextGrouped(int64_t amount) {
    // Wide enough for the magnitude of the most negative 32-bit amount that callers hand over as positive.
    std::string digits = std::to_string(amount < 0 ? 0 : amount);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, "$1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return "$" + out;
}

// Copies the text line by line and drops a section from its header up to the next header. Lines
// before the first header stay, and names must match exactly.
std::string removeLayoutSections(const std::string& text, const std::set<std::string>& names) {
    std::string out;
    bool skipping = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The newline belongs to its line, so kept lines are copied unchanged and a last line
        // without one still ends the loop.
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, next - start);
        if (!line.empty() && line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos)
                skipping = names.count(line.substr(1, close - 1)) > 0;
        }
        if (!skipping)
            out += line;
        start = next;
    }
    return out;
}

// Uses the first gate found for the exhibit; x and y stay untouched when the answer is false.
bool UiGameScreen::exhibitGatePoint(int exhibit, float& x, float& y) const {
    if (!fences)
        return false;
    const Fences::Exhibit* found = fences->exhibit(exhibit);
    bool tank = found && found->isTank;
    for (const auto& [edge, piece] : fences->pieces) {
        if (!piece.isGate || fences->exhibitOf(edge) != exhibit)
            continue;
        auto [tx, ty] = edge.nearTile();
        // For an ordinary exhibit the point must lie outside it, for a tank inside. When the near
        // tile is on the wrong side, the edge's own tile is taken.
        if ((fences->exhibitAt(tx, ty) == exhibit) != tank) {
            tx = edge.x;
            ty = edge.y;
        }
        // Half a tile more gives the centre: tile 12 becomes 12.5.
        x = static_cast<float>(tx) + 0.5f;
        y = static_cast<float>(ty) + 0.5f;
        return true;
    }
    return false;
}

// Strict comparisons make equal rows come before neither, as a sort needs. The default order, by
// type and then name, ignores ascending.
bool UiGameScreen::ListRow::before(const ListRow& other, int sortKey, bool ascending) const {
    auto order = [ascending](auto a, auto b) { return ascending ? a < b : a > b; };
    switch (sortKey) {
    case 1:
        return order(monthsOpen, other.monthsOpen);
    case 2:
        return order(guestsServed, other.guestsServed);
    case 3:
        return order(profit, other.profit);
    case 4:
        return order(profitPerMonth, other.profitPerMonth);
    default:
        if (typeName != other.typeName)
            return typeName < other.typeName;
        return name < other.name;
    }
}

} // namespace kx1
