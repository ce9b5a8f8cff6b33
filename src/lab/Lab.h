#pragma once
// The Lab: the workbench window and the Lab host that a separate app drives over a local socket.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class World;

using CommandHandler = std::function<std::string(const std::vector<std::string>& words)>;

// Runs the Lab window (port 0) or the Lab host on the port, on the map; answers the exit code.
int runLab(SDL_Window* window, SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios,
           World* world, const std::string& map, int port, const CommandHandler& handler);
// Moves the window out of sight for the Lab host.
void hideLabHostWindow(SDL_Window* window);

} // namespace kx1
