#pragma once
// The panel-shot tool.

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class World;

// Answers the exit code.
int runPanelShots(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                  const std::string& folder, const std::string& map);

} // namespace kx1
