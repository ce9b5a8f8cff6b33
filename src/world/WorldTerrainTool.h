#pragma once
// The terrain brush: raises, lowers and flattens the ground or paints a terrain type over a square brush of
// one to five tiles while the pointer is dragged. Every tile a stroke touches is saved first, so the stroke can
// be priced when it ends and taken back. The World owns one and drives it from its mouse handlers.

#include "worldcore/WorldMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace kx1 {

class HookList;

class Fences;
class ResourceManager;

class TerrainTool {
public:
    struct TerrainCost {
        float price = 0;
        int32_t water = 0;
    };
    // May a tile turn to water or back: the water hook's answer.
    struct OnTile {
        uint8_t allowWater = 1;
        uint8_t keepWater = 0;
        uint8_t blocked = 0;
    };
    struct SavedTile {
        std::array<int32_t, 4> corner{};
        uint8_t terrain = 0;
        int32_t height = 0;
    };
    enum Kind { Raise, Lower, Flatten };

    std::function<bool(int x, int y)> occupied;
    std::function<OnTile(int x, int y)> waterHook;
    std::function<bool(float px, float py, int& tx, int& ty)> screenToTile;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    bool paintMode = true;
    int32_t texture = 0;
    int32_t brushSize = 2;
    int32_t brushMode = 0; // 0 smooth raise/lower, 1 sharp raise/lower, 2 smooth flatten, 3 sharp flatten
    std::map<int, TerrainCost> costs;
    WorldMap* map = nullptr;
    Fences* fences = nullptr;
    bool active = false;
    bool stroking = false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the brush: x0 <= x < x1, y0 <= y < y1
    int32_t brushX = 0, brushY = 0;
    float lastX = 0, lastY = 0;
    int32_t flattenTo = 0;
    float preview = 0;
    std::string sound;
    std::map<std::pair<int, int>, SavedTile> saved;
    std::map<std::pair<int, int>, int32_t> changedCorners;
    // What the strokes finished since the tool was switched on cost together.
    float runningTotal = 0;

    void loadTerrainTable(ResourceManager* resources);
    int terrainCost(int type) const;
    bool isWaterTile(const WorldMap::Tile& tile) const;
    bool isWater(int x, int y) const;
    bool editable(int x, int y) const;
    bool reshapable(int x, int y, const WorldMap::Tile& tile) const;
    bool canPaint(int x, int y, int type) const;

    void setActive(bool on);
    void placeBrush(int cx, int cy);
    void begin(int tx, int ty, float px, float py);
    void drag(int tx, int ty, float px, float py, float step);
    void endDrag() { stroking = false; }
    // The stroke's price, added to the running total; the saved tiles are forgotten.
    int finish();
    float strokeCost() const;
    // Puts every saved tile back as it was and forgets them.
    void revert();
    void hover(int tx, int ty);
    bool paint(int x, int y, int type);
    void paintAt(int x, int y, bool forced);
    bool applyStep(int target, bool smooth, Kind kind);

private:
    void save(int x, int y);
    void touchMap();
    bool inBrush(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    void spreadFrom(int x, int y, bool up);
    void spread(int x, int y, int corner, int height, bool up, int depth);
};

} // namespace kx1
