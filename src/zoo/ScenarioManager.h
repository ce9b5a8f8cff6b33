#pragma once
// The scenario and freeform lists and the scenario unlock state. This first form reads no lists: both stay
// empty, and the unlock state is neither read nor written.

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

// The player's locked, unlocked and completed state of the built-in scenarios.
class ScenarioDatabase {
public:
    // False when the state file is missing.
    bool loadState(const std::string& path);
    void saveState(const std::string& path);
};

class ScenarioManager {
public:
    struct Scenario {
        std::string name;
        std::string file; // the ".scn" path
        bool locked = false;
        std::string icon;
        std::string lockText;
        std::vector<std::string> unlocks;
    };
    struct FreeformMap {
        std::string file; // the map key
        std::string title;
        std::string preview;
        std::string description;
    };

    explicit ScenarioManager(ResourceManager* resources);

    void loadScenarios();
    void loadFreeformMaps();
    void syncWithDatabase();
    void sortScenarios();
    // The entry at the index, or null.
    const Scenario* getScenario(int index) const;
    const FreeformMap* getFreeform(int index) const;

    ScenarioDatabase database;
    std::vector<Scenario> scenarios;
    std::vector<FreeformMap> freeformMaps;

private:
    ResourceManager* resources_;
};

} // namespace kx1
