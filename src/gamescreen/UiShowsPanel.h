#pragma once
// What the shows window reads and changes of one zoo's tank shows. The shell gives the game screen an
// implementation over its shows system; the window keeps no show state of its own.

#include <string>
#include <vector>

namespace kx1 {

class ShowsPanelModel {
public:
    struct Trick {
        std::string name; // the key in a script
        std::string title;
        std::string description;
        bool visible = true;
    };
    // A tank show as the window shows it; the figures keep two periods.
    struct TankShow {
        std::string species;
        std::vector<std::string> script;
        int frequency = -1; // -1 never, 0 continuous, 1 frequent, 2 infrequent
        double price = 0;
        int state = 0; // 0 idle, 1 preparing, 2 running, 3 returning
        std::string statusText;
        int counts[2] = {};
        int visitors = 0;
        double income[2] = {};
        double incomeTotal = 0;
        double costs[2] = {};
        double costsTotal = 0;
    };

    virtual ~ShowsPanelModel() = default;
    // Brings the shows in step with the world's tanks.
    virtual void refresh() = 0;
    // The tank's show, or null.
    virtual const TankShow* tank(int exhibit) = 0;
    virtual std::string tankName(int exhibit) = 0;
    virtual std::vector<std::string> availableSpecies(int exhibit) = 0;
    virtual std::string speciesName(const std::string& species) = 0;
    virtual std::vector<Trick> tricksFor(const std::string& species) = 0;
    // Why the trick cannot be used in that tank; empty when it can.
    virtual std::string trickProblem(int exhibit, const std::string& trick) = 0;
    virtual int scriptLength(int exhibit) = 0;
    // Whole 30-day periods since the tank opened, at least 1.
    virtual int monthsOpen(int exhibit) = 0;
    virtual int maxTricks() = 0;
    virtual double minPrice() = 0;
    virtual double maxPrice() = 0;
    virtual double priceStep() = 0;
    // The changes; false when refused.
    virtual bool setSpecies(int exhibit, const std::string& species) = 0;
    virtual bool setFrequency(int exhibit, int frequency) = 0;
    virtual bool setPrice(int exhibit, double price) = 0;
    virtual bool addTrick(int exhibit, const std::string& trick) = 0;
    virtual bool removeTrick(int exhibit, int index) = 0;
    virtual bool moveTrick(int exhibit, int index, int step) = 0;
};

} // namespace kx1
