#pragma once
// What the shell does with the answer of a press or release on the map: it books the money, plays the
// sounds, asks the questions the tool raised and opens the windows of what was clicked.

#include "world/World.h"

#include <functional>
#include <string>

namespace kx1 {

class ResourceManager;

// The world's removals and the game screen's information windows that the answers reach; the owners set
// them. An unset removal refunds nothing; an unset window opens nothing.
struct ToolResultHooks {
    std::function<float(World&, int exhibit)> emptyExhibit;
    std::function<int(World&)> deleteSelectedFences;
    std::function<int(World&)> deleteHoveredFence;
    std::function<float(World&)> bulldozeHovered;
    std::function<void(int)> showExhibit, showFilter, showAnimal, showBuilding, showGuest, showStaff, showStaffAlt;
    std::function<void()> refreshZooStatusNow;
};
ToolResultHooks& toolResultHooks();

// The next default number of a new exhibit's name, one per exhibit named; set back by every new world.
extern int exhibitNameCounter;

// Books, sounds, questions and windows of one tool answer, in that order. The questions' handlers run when
// the player answers and use the game screen and the world as they are then.
void handleToolResult(const World::ToolResult& result, ResourceManager* resources);

} // namespace kx1
