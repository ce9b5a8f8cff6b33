#pragma once
// The world-view half of the game's input: the frame's presses on the game screen are answered first, the
// rest reach the world's current tool, and once a frame the tools chosen on the game screen are mirrored
// into the world.

#include "ui/Input.h"
#include "world/World.h"

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;

// Window positions of this frame's left presses that fell on the game screen's interface.
extern std::vector<std::pair<int, int>> uiClicks;
// The window position of the last mouse motion the world saw; the build-mode status box follows it.
extern SDL_Point worldMousePosition;
// The window position of the last left press that went to the map.
extern SDL_Point worldPressPosition;

// The terrain brush as the construction panel sets it.
struct TerrainChoice {
    bool active = false;
    bool raise = true;
    int texture = 0;
    int size = 2;
    int shape = 0;
};

// Stand-ins for the world's mouse entries and the construction panel's brush; unset, the world's own
// handlers and the panel's brush are used.
struct InWorldHooks {
    std::function<World::ToolResult(World&, int x, int y)> mouseDown;
    std::function<World::ToolResult(World&, int x, int y)> mouseUp;
    std::function<void(World&, int x, int y)> mouseMove;
    std::function<TerrainChoice()> terrainChoice;
};
InWorldHooks& inWorldHooks();

// Once a frame, with the frame's input (window positions): the tools mirrored into the world, then the
// presses, motions and releases that reach the map. Nothing without a game screen or a world.
void worldInputs(SDL_Renderer* renderer, ResourceManager* resources, const std::vector<Input>& inputs);

// The text between the first "/" and the first "." of a path item's resource name.
std::string pathBaseName(const std::string& item);

} // namespace kx1
