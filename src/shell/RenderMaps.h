#pragma once
// The map-rendering tool: pictures of the freeform maps without opening a game. For each map of the freeform
// list it saves the map's preview and renders the whole map's ground into offscreen pictures: flat in plain
// colours, plain colours with heights, and textured with heights.

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;
class ScenarioManager;
class World;

// The tool's settings, set from the command line before it runs.
extern int renderTileWidth; // 0: automatic, and the flat and plain-coloured pictures too; below 0: automatic alone
extern std::string renderMapFilter; // comma-separated map names; empty: every map
extern int renderQuarterTurns;

// The tile width of a whole-map picture of a w x h map: the configured width when above 0, else 2400 / (w + h)
// with the lowest bit cleared, at least 4.
int renderTileWidthFor(int configured, int w, int h);
struct RenderPictureSize {
    int width = 0, height = 0;
};
// The picture that holds the whole w x h map at tile width t, heights minH to maxH and height scale hs.
RenderPictureSize renderPictureSize(int t, int w, int h, int minH, int maxH, float hs);
// Whether the filter lets the map through: empty lets every map through, else an exact name of the list.
bool renderFilterPasses(const std::string& filter, const std::string& name);

// Makes the texture the render target, reads it back and saves it as a BMP file; the frame's target is put
// back. Logs a failure and answers false.
bool saveRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture, const std::string& path);
// Renders the loaded map once with the two view flags into a picture at the path; false when no picture
// was written.
bool renderMapPass(SDL_Renderer* renderer, World* world, bool plainColours, bool heights, const std::string& path);
// Renders the maps into the folder; answers the exit code: 0 when a map was rendered and a picture written.
int runRenderCheck(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                   const std::string& folder);

} // namespace kx1
