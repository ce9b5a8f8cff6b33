// The shows window reads and changes the world's shows through this; the window keeps copies only while it
// draws them.

#include "shell/ShowsPanelAdapter.h"

#include "world/World.h"

namespace kx1 {

void WorldShowsModel::refresh() {
    if (world_)
        world_->shows.refresh();
}

// Copies the tank's show into this model's own record and returns a pointer to it. Map nodes do
// not move, so the pointer survives calls for other tanks; a later call for the same tank
// overwrites the record, or erases it when the show is gone.
const ShowsPanelModel::TankShow* WorldShowsModel::tank(int exhibit) {
    const Shows::TankShow* show = world_ ? world_->shows.tank(exhibit) : nullptr;
    if (!show) {
        copies_.erase(exhibit);
        return nullptr;
    }
    TankShow& out = copies_[exhibit];
    out.species = show->species;
    out.script = show->script;
    out.frequency = show->frequency;
    out.price = show->admission;
    out.state = show->state;
    out.statusText = show->status;
    // In the three paired arrays (counts, income, costs) index 0 is this month and index 1 is last
    // month.
    out.counts[0] = show->visitorsThisMonth;
    out.counts[1] = show->visitorsLastMonth;
    out.visitors = show->visitors;
    out.income[0] = show->incomeThisMonth;
    out.income[1] = show->incomeLastMonth;
    out.incomeTotal = show->income;
    out.costs[0] = show->upkeepThisMonth;
    out.costs[1] = show->upkeepLastMonth;
    out.costsTotal = show->upkeepTotal;
    return &out;
}

// The name comes from the exhibit, not from the show, so a tank without a show can still be named.
std::string WorldShowsModel::tankName(int exhibit) {
    const Fences::Exhibit* e = world_ ? world_->fences.exhibit(exhibit) : nullptr;
    return e ? e->name : std::string();
}

std::vector<std::string> WorldShowsModel::availableSpecies(int exhibit) {
    return world_ ? world_->shows.availableSpecies(exhibit) : std::vector<std::string>{};
}

std::string WorldShowsModel::speciesName(const std::string& species) {
    if (!world_)
        return species;
    // Both sides are normalized before they are compared, and a type matches by its species or its
    // file. The first match wins; with no match the caller gets its own string back.
    const std::string key = normalizedName(species);
    for (const Animals::Type& type : world_->animals.types)
        if (normalizedName(type.species) == key || normalizedName(type.file) == key)
            return type.speciesName.empty() ? type.species : type.speciesName;
    return species;
}

std::vector<ShowsPanelModel::Trick> WorldShowsModel::tricksFor(const std::string& species) {
    std::vector<Trick> out;
    if (!world_)
        return out;
    for (const Shows::Trick& t : world_->shows.tricksFor(species))
        out.push_back({t.key, t.text, std::string(), t.visible});
    return out;
}

// The trick is looked up among those of the species now in the show. An empty answer also stands
// for a tank without a show or a trick not found, so it does not prove that the trick can be
// performed.
std::string WorldShowsModel::trickProblem(int exhibit, const std::string& trick) {
    const Shows::TankShow* show = world_ ? world_->shows.tank(exhibit) : nullptr;
    if (!show)
        return {};
    const Shows::Trick* t = world_->shows.findTrick(show->species, trick);
    return t ? world_->shows.trickProblem(exhibit, show->species, *t) : std::string();
}

int WorldShowsModel::scriptLength(int exhibit) {
    const Shows::TankShow* show = world_ ? world_->shows.tank(exhibit) : nullptr;
    return show ? int(show->script.size()) : 0;
}

// Without a show or a world the answer is 1, not 0.
int WorldShowsModel::monthsOpen(int exhibit) {
    const Shows::TankShow* show = world_ ? world_->shows.tank(exhibit) : nullptr;
    return show ? world_->shows.monthsOpen(*show) : 1;
}

int WorldShowsModel::maxTricks() {
    return world_ ? world_->shows.maxLength : 0;
}
double WorldShowsModel::minPrice() {
    return world_ ? world_->shows.minShowAdmission : 0;
}
double WorldShowsModel::maxPrice() {
    return world_ ? world_->shows.maxShowAdmission : 0;
}
double WorldShowsModel::priceStep() {
    return world_ ? world_->shows.showAdmissionIncrement : 0;
}
// This and the other changing calls return false without a world and otherwise pass on the answer
// of the world's shows. They leave the copy in copies_ as it was, so call tank again to see the
// change.
bool WorldShowsModel::setSpecies(int exhibit, const std::string& species) {
    return world_ && world_->shows.setSpecies(exhibit, species);
}
bool WorldShowsModel::setFrequency(int exhibit, int frequency) {
    return world_ && world_->shows.setFrequency(exhibit, frequency);
}
bool WorldShowsModel::setPrice(int exhibit, double price) {
    return world_ && world_->shows.setPrice(exhibit, price);
}
bool WorldShowsModel::addTrick(int exhibit, const std::string& trick) {
    return world_ && world_->shows.addTrick(exhibit, trick);
}
bool WorldShowsModel::removeTrick(int exhibit, int index) {
    return world_ && world_->shows.removeTrick(exhibit, index);
}
bool WorldShowsModel::moveTrick(int exhibit, int index, int step) {
    return world_ && world_->shows.moveTrick(exhibit, index, step);
}

} // namespace kx1
