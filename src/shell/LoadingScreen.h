#pragma once
// The loading screen, which runs the resources' loading job on a worker thread while it draws the game's
// loading picture with a progress bar, and the detached preload of the item catalogue and the research tree.

#include "foundation/Config.h"

#include <SDL.h>

namespace kx1 {

class ResourceManager;
class Window;

// Where the picture and the filled part of the bar go in a window of w by h pixels: the picture centred,
// the bar's rectangle relative to the picture's corner, its width progress percent of the full width.
struct LoadingLayout {
    SDL_Rect picture;
    SDL_Rect bar;
};
LoadingLayout loadingLayout(int w, int h, int pictureW, int pictureH, const Config::Rect& bar, float progress);

// Shows the loading screen until the resources are loaded; answers the job's final progress. Closing the
// window ends the process at once with exit code 0.
float showLoadingScreen(Window& window, const Config& config, ResourceManager& resources);

// Starts the detached thread that builds the item catalogue and then loads the research tree.
void preloadThread(ResourceManager* resources);
// Waits until no preload thread runs: the resources must outlive it.
void waitForPreload();

} // namespace kx1
