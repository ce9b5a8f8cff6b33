/*
 * Adapts the running world to the interface that the shows window works with. Calls go straight
 * through to the world's shows, exhibits and animal types, and a null world gives neutral answers
 * such as empty text, zero or false. Only the show records are copied; names, limits and trick
 * lists are fetched at each call.
 */
#pragma once
// The shows window's view of the running world's tank shows.

#include "gamescreen/UiShowsPanel.h"

#include <map>

namespace kx1 {

class World;

class WorldShowsModel : public ShowsPanelModel {
public:
    explicit WorldShowsModel(World* world) : world_(world) {}
    void refresh() override;
    const TankShow* tank(int exhibit) override;
    std::string tankName(int exhibit) override;
    std::vector<std::string> availableSpecies(int exhibit) override;
    std::string speciesName(const std::string& species) override;
    std::vector<Trick> tricksFor(const std::string& species) override;
    std::string trickProblem(int exhibit, const std::string& trick) override;
    int scriptLength(int exhibit) override;
    int monthsOpen(int exhibit) override;
    int maxTricks() override;
    double minPrice() override;
    double maxPrice() override;
    double priceStep() override;
    bool setSpecies(int exhibit, const std::string& species) override;
    bool setFrequency(int exhibit, int frequency) override;
    bool setPrice(int exhibit, double price) override;
    bool addTrick(int exhibit, const std::string& trick) override;
    bool removeTrick(int exhibit, int index) override;
    bool moveTrick(int exhibit, int index, int step) override;

private:
    // Borrowed, may be null and is not deleted here; a world that is given must outlive this
    // model.
    World* world_;
    std::map<int, TankShow> copies_; // the window's copies, by tank, refreshed at each `tank` call
};

} // namespace kx1
