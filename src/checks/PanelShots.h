#pragma once
// The panel-shot tool and the map-rendering tool.

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class World;

// Answers the exit code.
int runPanelShots(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                  const std::string& folder, const std::string& map);

// The map-rendering tool's settings, set before it runs.
extern int renderTileWidth;         // 0: automatic
extern std::string renderMapFilter; // comma-separated map names; empty: every map
extern int renderQuarterTurns;

// Renders the maps into the folder; answers the exit code.
int runRenderCheck(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                   const std::string& folder);

} // namespace kx1
