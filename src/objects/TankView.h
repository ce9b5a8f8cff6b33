#pragma once
// The kept composite view of a tank: its back walls and water as sprite lists, cut into vertical screen
// strips that the frame's draw list orders one by one against everything outside the tank. A view is kept
// between frames and reused while nothing it depends on has changed.

#include "objects/DrawList.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class Animation;

// One sprite of a tank view's layers.
struct TankSprite {
    float depth = 0;
    float x = 0, y = 0;
    Animation* art = nullptr;
    int direction = 4;
    std::array<uint8_t, 4> tint{255, 255, 255, 255};
    bool tinted = false;
    int frame = -1;
    bool asQuad = false;
    std::array<SDL_FPoint, 4> quad{}; // top, right, bottom, left on screen
    std::optional<uint32_t> seed;     // an edge ripple's animation seed
};

// The ground edge of one tank wall: world ends, and its ends on screen.
struct TankRimLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool facesViewer = false;
    int groundStart = 0, groundEnd = 0;
    SDL_FPoint screenStart{}, screenEnd{}; // at groundStart and groundEnd
    SDL_FPoint baseStart{}, baseEnd{};     // at height 0, for the strip depths
    float depthStart = 0, depthEnd = 0;
};

struct TankStrip {
    float left = 0, right = 0;
    float depth = 0;
    float bottom = 1e9f;
};

// What one build of a tank view shares between its strips.
struct TankShared {
    std::vector<TankSprite> backSprites;
    std::vector<TankSprite> waterSprites;
    std::vector<TankRimLine> rimLines;
    std::vector<TankSprite> waves; // rebuilt every frame
    std::vector<std::vector<int>> wavePicks;
    std::vector<std::pair<float, float>> stripSpans;
};

// The sprites, rim lines and terrain tiles that reach into one strip.
struct TankStripParts {
    std::vector<int> backPicks, waterPicks, rimPicks;
    std::vector<std::pair<int, int>> tiles;
};

// The offscreen layer of a large tank's composite (render/OffscreenLayers.h).
class GpuTankLayer;

struct TankGpuHolder {
    std::shared_ptr<GpuTankLayer> layer;
};

struct TankKept {
    std::string key;
    std::vector<Drawable> drawables;
    std::shared_ptr<TankShared> shared;
    std::shared_ptr<TankGpuHolder> gpuLayer;
    bool usesGpuLayer = false;
    std::vector<std::pair<size_t, uint32_t>> rippleSeeds;
    std::shared_ptr<std::vector<std::array<SDL_FPoint, 4>>> occluders;
};

// The highest (smallest y) top edge of the occluders (screen quadrilaterals of raised ground) over screen x;
// none is +infinity.
float occluderTop(const std::vector<std::array<SDL_FPoint, 4>>& occluders, float x);

// The kept views of one `Fences`. A copy or a move starts empty: kept strips call back into the fences that
// made them.
class TankViews {
public:
    TankViews() = default;
    TankViews(const TankViews&) {}
    TankViews(TankViews&&) noexcept {}
    TankViews& operator=(const TankViews&) {
        views.reset();
        return *this;
    }
    TankViews& operator=(TankViews&&) noexcept {
        views.reset();
        return *this;
    }
    std::map<int, TankKept>& get() {
        if (!views)
            views = std::make_shared<std::map<int, TankKept>>();
        return *views;
    }
    std::shared_ptr<std::map<int, TankKept>> views;
};

// How many tank views were built and reused, and how often a GPU layer drew a strip or fell back.
struct TankViewStats {
    uint64_t built = 0, reused = 0;
    uint64_t layerDrawn = 0, layerFallbacks = 0;
};
TankViewStats& tankViewStats();

} // namespace kx1
