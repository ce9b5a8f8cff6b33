// The catalogue's lookups: finding items, the buy-menu order and the unlock state.

#include "foundation/ItemCatalog.h"

#include "foundation/IniReader.h"

#include <algorithm>
#include <tuple>

namespace kx1 {

namespace {

// Staff types without a work check come after every other.
int workCheckKey(const ItemCatalog::Item& item) {
    // Any negative check counts as missing; types that tie keep their catalogue order, because the
    // sort that uses this key is stable.
    return item.workCheck < 0 ? 1073741824 : item.workCheck;
}

// Fences: tank fences, then show-tank fences, then the other habitat fences, then the rest; anything that is
// not a fence file first.
int fenceRank(const ItemCatalog::Item& item) {
    if (item.file.compare(0, 7, "fences/") != 0)
        return 0;
    if (item.tankFence)
        return item.showFence ? 2 : 1;
    return item.habitatFence ? 3 : 4;
}

} // namespace

ItemCatalog* ItemCatalog::instance() {
    // Constructed on the first call; C++ lets one thread do it while others wait.
    static ItemCatalog catalog;
    return &catalog;
}

const ItemCatalog::Item* ItemCatalog::find(const std::string& file) const {
    // The pointer returned points into `items`, so clearing or rebuilding the catalogue leaves it
    // dangling.
    for (const Item& item : items)
        if (item.file == file)
            return &item;
    return nullptr;
}

const ItemCatalog::Item* ItemCatalog::findById(int nameId) const {
    for (const Item& item : items)
        if (item.nameId == nameId)
            return &item;
    return nullptr;
}

bool ItemCatalog::unlockState(const Item& item) const {
    // Comes before the overrides, so outside scenarios an item with a level stays available here
    // even when forced to locked.
    if (untimed && !scenario && item.unlockAt >= 0)
        return true;
    auto forced = overrides.find(item.file);
    if (forced != overrides.end())
        return forced->second;
    // Scenarios ignore `unlockLevel`: an item with level 5 is available at once, where the
    // freeform game waits until the level reaches 5.
    if (scenario)
        return item.unlockAt >= 0;
    return item.unlockAt >= 0 && item.unlockAt <= unlockLevel;
}

bool ItemCatalog::setUnlocked(const Item& item, bool unlocked) {
    // Must be read before the write below, which would already change the answer.
    bool before = unlockState(item);
    overrides[item.file] = unlocked;
    return before != unlocked;
}

std::vector<const ItemCatalog::Item*> ItemCatalog::sorted(const std::string& member, bool availableOnly) const {
    const std::string wanted = asciiLower(member);
    std::vector<const Item*> out;
    for (const Item& item : items)
        if (item.members.count(wanted) && (!availableOnly || unlockState(item)))
            out.push_back(&item);
    // Sorting by catalogue order first settles ties: the sorts below are stable, so items they
    // find equal stay in this order.
    std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) { return a->order < b->order; });

    if (wanted == "staff") {
        std::stable_sort(out.begin(), out.end(),
                         [](const Item* a, const Item* b) { return workCheckKey(*a) < workCheckKey(*b); });
    } else if (wanted == "toys") {
        std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) { return a->cost < b->cost; });
    } else if (wanted == "fence") {
        std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) {
            int ra = fenceRank(*a), rb = fenceRank(*b);
            if (ra != rb)
                return ra < rb;
            if (ra == 1 || ra == 2)
                return a->cost < b->cost;
            // Other habitat fences run from tallest to lowest; ranks 0 and 4 fall through and keep
            // catalogue order.
            if (ra == 3)
                return a->height > b->height;
            return false;
        });
    } else {
        std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) {
            // Compares field by field: cost counts only when habitat, location, family and genus
            // are all equal.
            return std::tie(a->habitat, a->location, a->family, a->genus, a->cost) <
                   std::tie(b->habitat, b->location, b->family, b->genus, b->cost);
        });
    }
    return out;
}

} // namespace kx1
