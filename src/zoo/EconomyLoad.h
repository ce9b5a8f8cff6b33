#pragma once
// Reading the economy constants from the game's files.

#include "foundation/ResourceManager.h"
#include "zoo/Economy.h"

#include <string>

namespace kx1 {

// The built-in defaults overridden key by key by "economy.cfg", then by the economy file that the scenario's
// [start] "economy" names (when the path is not empty). Missing files and keys keep what came before.
Economy readEconomy(ResourceManager* resources, const std::string& scenarioPath);

} // namespace kx1
