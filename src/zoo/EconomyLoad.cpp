/*
 * Builds an Economy by passing one working object through the listed economy files in order, so
 * that a later file is laid over what the earlier ones left.
 */
#include "zoo/EconomyLoad.h"

#include "foundation/IniReader.h"
#include "foundation/Settings.h"

#include <memory>

namespace kx1 {

Economy readEconomy(ResourceManager* resources, const std::string& scenarioPath) {
    Economy working;
    if (!resources)
        return working;
    std::vector<std::string> files = {"economy.cfg"};
    if (!scenarioPath.empty()) {
        std::unique_ptr<IniReader> scenario(resources->getIniReader(scenarioPath));
        if (scenario)
            files.push_back(trimBlanks(scenario->get("start", "economy", "")));
    }
    for (const std::string& name : files) {
        // The name is empty when the scenario has no economy entry.
        if (name.empty())
            continue;
        std::unique_ptr<IniReader> ini(resources->getIniReader(name));
        if (ini)
            readEconomyText(*ini, working);
    }
    return working;
}

} // namespace kx1
