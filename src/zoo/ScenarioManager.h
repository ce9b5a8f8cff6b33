#pragma once
// The scenario and freeform map lists that the pickers show and start games from, with each scenario's
// lock state, lock text and icon, and the description page and goal lines of a scenario.

#include "zoo/ScenarioDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class IniReader;
class ResourceManager;

namespace scenariotext {
// Windows-1252 text of the game's data as UTF-8.
std::string toUtf8(const std::string& text);
// The bytes of a resource without carriage returns, as UTF-8; empty when missing.
std::string readTextUtf8(ResourceManager* resources, const std::string& name);
// The text without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trimBlanks(const std::string& text);
} // namespace scenariotext

// A goal text with its "%d", "%s" and "%r" placeholders filled from the goal's section of the scenario.
std::string formatGoalText(const std::string& text, const IniReader& scn, const std::string& section,
                           ResourceManager* resources);

class ScenarioManager {
public:
    struct Scenario {
        std::string section; // lower-cased section of its list file; the identity and sort key
        int32_t nameId = 0;
        std::string name;
        std::string file; // the ".scn" resource
        std::vector<std::string> locks;
        std::vector<std::string> unlocks;
        bool locked = false;
        std::string icon;
        std::string lockText;
    };
    struct FreeformMap {
        std::string file;
        std::string title;
        std::string icon; // the preview picture
        std::string description;
        std::string size;
    };

    explicit ScenarioManager(ResourceManager* resources);

    void loadScenarios();
    void loadFreeformMaps();
    void sortScenarios();
    void syncWithDatabase();
    std::string loadStory(const std::string& scn);
    std::vector<std::string> loadGoals(const std::string& scn);
    // The entry at the index, or null.
    const Scenario* getScenario(int index) const;
    const FreeformMap* getFreeform(int index) const;

    ResourceManager* resources;
    ScenarioDatabase database;
    std::vector<Scenario> scenarios;
    std::vector<FreeformMap> freeformMaps;

private:
    void readScenarioList(const IniReader& list, int expansionMask);
    void readFreeformList(const IniReader& list);
};

} // namespace kx1
