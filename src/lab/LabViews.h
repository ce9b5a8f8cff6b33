#pragma once
// What the Lab shows: the view (the scene, the height map or one piece of art), the art view's frame, facing
// and zoom, the overlay switches, the frames sent to the app and the state and scene messages.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class Animation;
struct Json;
class LabApp;
class ResourceManager;

struct LabViews {
    LabViews() = default;
    ~LabViews();
    LabViews(const LabViews&) = delete;
    LabViews& operator=(const LabViews&) = delete;
    // Gives back the two textures (made again when next drawn): before their renderer goes.
    void releaseTextures();

    Animation* viewAnimation = nullptr; // the art of the view; null for the scene and the height map
    std::vector<Animation*> viewLayers; // bottom to top, the view's own animation last; empty unless layered
    std::vector<std::string> viewLayerNames;
    std::vector<Animation*> viewOwned; // loaded for "anim" views; deleted when replaced
    uint32_t ownedGeneration = 0;      // the resources' animation generation they were loaded under
    const ResourceManager* ownedFrom = nullptr;
    std::string viewSpecies;             // the species whose animation list was last announced
    std::array<char, 128> viewNameBox{}; // the view's name, cut to 127 characters, for the window's box
    int artFacing = 1;                   // 0 to 3
    float artZoom = 1.5f;                // 0.5 to 8
    int artFrame = -1;                   // -1: the art view plays
    SDL_Texture* artTexture = nullptr;   // 512 x 512 render target of the art view
    SDL_Texture* heightMapTexture = nullptr;
    int heightMapWidth = 0, heightMapHeight = 0;
    SDL_Rect sceneRect{0, 0, 0, 0}; // where the view is drawn
    int pressX = 0, pressY = 0;     // the pixel of the last mouseTile press
    bool showGrid = false, showExhibits = true, showRoutes = false, showFootprints = false;
};

// Frame statistics over windows of five seconds.
struct FrameStats {
    uint32_t windowStart = 0;
    bool started = false;
    double draw = 0, readBack = 0, alpha = 0, send = 0, bytes = 0;
    int frames = 0;
    // Adds one frame's times (seconds) and size; at 5000 ms or more since the window's start answers the log
    // line of the window and starts the next one, else answers an empty text.
    std::string add(uint32_t now, int w, int h, double drawS, double readS, double alphaS, double sendS, size_t n);
};

// The commands of the view, the camera and the mouse; false when the word is none of them.
bool viewCommand(LabApp& lab, const std::string& word, const Json& request);

// The header line of a frame of w x h pixels.
std::string frameHeader(int w, int h);
// Sets every fourth byte (the alpha of each RGBA pixel) to 255.
void setOpaque(std::vector<uint8_t>& pixels);
// Draws the current view into the scene rectangle, reads it back and sends it as one frame message. False
// when no frame was made (no output, a read-back that failed or whose size is not the viewport's).
bool sendFrame(LabApp& lab);
// Reads the whole w x h output back as RGBA bytes; empty when the output is not w x h or the read fails.
std::vector<uint8_t> readFrame(SDL_Renderer* renderer, int w, int h);

// Drawing of the view into the scene rectangle.
void drawScene(LabApp& lab);
void drawHeightMap(LabApp& lab);
void drawArtView(LabApp& lab);
// The height map's colour of a tile (alpha 255), as drawMap paints it.
SDL_Color heightMapColour(int terrain, bool path, bool inExhibit, int mean, int low, int high);

// The art view's frame after a step of s frames from f (-1 counts as 0) among n.
int stepArtFrame(int f, int s, int n);

// The state message and its parts.
std::string stateMessage(LabApp& lab);
void sendState(LabApp& lab);
std::string sceneJson(LabApp& lab);
std::string hoverJson(LabApp& lab);
std::string countsJson(LabApp& lab);

// One animation of the current "anim" view's species by name; null when it has none.
Animation* artByName(LabApp& lab, const std::string& animation);
std::string layerText(const LabApp& lab);
void sendViewAnims(LabApp& lab, const std::string& species);

// The parts of the scene object that the Lab's tool, selection, pins, route test and trace debugger make.
std::string toolJson(LabApp& lab);
std::string selectionJson(LabApp& lab);
std::string pinsJson(LabApp& lab);
std::string routeTestJson(LabApp& lab);
std::string traceJson(LabApp& lab);
// The question waiting for the user's confirm; empty when none.
std::string pendingQuestion(LabApp& lab);
// The world point of the selection; false when nothing with a place is selected.
bool selectionPoint(LabApp& lab, float& x, float& y);
// The overlays drawn over the scene view (grid, exhibits, routes, footprints and the trace's marks).
void drawOverlays(LabApp& lab);
// One mouse event ("move", "leave", "down", "up", "click", "cancel") at a pixel of the scene.
void mouseEvent(LabApp& lab, const std::string& ev, int x, int y);

} // namespace kx1
