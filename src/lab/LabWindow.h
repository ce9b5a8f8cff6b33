#pragma once
// The in-process Lab window's own state: the scene's place between the panels, the scene drag, the tab to
// bring to front and the watch on the file through which Ghidra asks the Lab to show an address.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kx1 {

// Where the window's parts go in a window of W x H pixels: a toolbar across the top, the Project panel on the
// left, the Inspector on the right, the Output panel at the bottom between them and the scene in the middle.
struct LabLayout {
    SDL_Rect toolbar, project, inspector, output, scene;
    int viewControlX = 0, viewControlY = 0;
};
LabLayout labLayout(int width, int height);

// The zoom after one wheel step from `zoom`: up by 1.25 or down by 0.8, kept within 0.25..4.
float wheelZoom(float zoom, bool up);

// The toolbar's run status: the script's name (or "(no script)"), its step and how it stands.
std::string labRunStatus(const std::string& scriptName, int step, bool loaded, bool running, bool autoRun);
// The name a view kind chosen on the toolbar gets: the current one, or a zebra's for an empty one.
std::string labViewName(const std::string& kind, const std::string& current);

struct LabWindowState {
    SDL_Rect sceneRect{0, 0, 0, 0};
    bool dragging = false;
    int dragLastX = 0, dragLastY = 0;
    std::string openTab;
    std::optional<std::filesystem::file_time_type> selectFileTime;
};

} // namespace kx1
