#include "zoo/ScenarioManager.h"

#include <filesystem>
#include <system_error>

namespace kx1 {

bool ScenarioDatabase::loadState(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void ScenarioDatabase::saveState(const std::string&) {}

ScenarioManager::ScenarioManager(ResourceManager* resources) : resources_(resources) {}

void ScenarioManager::loadScenarios() {}
void ScenarioManager::loadFreeformMaps() {}
void ScenarioManager::syncWithDatabase() {}
void ScenarioManager::sortScenarios() {}

const ScenarioManager::Scenario* ScenarioManager::getScenario(int index) const {
    if (index < 0 || index >= static_cast<int>(scenarios.size()))
        return nullptr;
    return &scenarios[index];
}

const ScenarioManager::FreeformMap* ScenarioManager::getFreeform(int index) const {
    if (index < 0 || index >= static_cast<int>(freeformMaps.size()))
        return nullptr;
    return &freeformMaps[index];
}

} // namespace kx1
