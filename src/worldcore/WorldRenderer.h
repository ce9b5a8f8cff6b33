#pragma once
// The isometric view of a world: camera, zoom, rotation and tile size, and the conversions between world
// points (tiles with fractions), view coordinates and screen points that every drawer and hit test uses.

#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class SpriteDatabase;

// The ground drawing's working buffers, the ground prepared for a map and the record of the last frame. A copy
// of a renderer (made to turn points into screen points for a hit test, or to draw at another zoom) starts
// without them and assignment leaves them as they are: with the whole map in view they hold millions of
// vertices, too many to copy for each hit test.
class WorldRendererBuffers {
public:
    using Vertex = SDL_Vertex;
    using TileList = std::vector<std::pair<int, int>>; // sorted by x, then y

    struct Batch {
        int layer = 0, key = 0;
        SDL_Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        size_t lastCount = 0; // the vertices it sent at the last flush; 0 when it was not used
    };
    struct RecordedBatch {
        SDL_Texture* texture = nullptr;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct BlendLayer {
        uint8_t type = 0;
        uint8_t alpha[4] = {};
    };
    struct FrameKey {
        const WorldMap* map = nullptr;
        SDL_Renderer* renderer = nullptr;
        uint32_t revision = 0, generation = 0;
        int camX = 0, camY = 0, halfWidth = 0, halfHeight = 0;
        float zoom = 0, heightScale = 0;
        int tileWidth = 0, tileHeight = 0, rotation = 0, mapWidth = 0, mapHeight = 0, drawRadius = 0, groundMode = 0;
        bool zoomedArt = false, heightsOn = false, terrainIds = false, gridOn = false, gridForced = false,
             culling = false;
        bool operator==(const FrameKey&) const = default;
    };

    WorldRendererBuffers() = default;
    WorldRendererBuffers(const WorldRendererBuffers&) {}
    WorldRendererBuffers& operator=(const WorldRendererBuffers&) { return *this; }

    std::vector<Vertex> queuedVertices;
    std::vector<int> queuedIndices;
    SDL_Texture* queuedTexture = nullptr;
    const WorldMap* preparedMap = nullptr;
    uint32_t preparedRevision = 0;
    std::vector<float> cornerShades;  // per tile, then grid corner 0..3
    std::vector<float> cornerNormals; // three per tile corner, unit length
    std::vector<uint32_t> blendStarts;
    std::vector<BlendLayer> blendLayers;
    std::vector<Batch> batches;
    size_t batchesInUse = 0;
    size_t batchesFlushed = 0; // the batches the last flush sent
    const TileList* tileFilter = nullptr;
    bool cacheValid = false;
    bool cacheRecording = false;
    uint32_t replayCount = 0;
    uint64_t geometryCalls = 0; // every geometry submission of the ground, fresh or replayed
    // Set by the owner for one ground draw: the part of the target the ground covers was just cleared to opaque
    // black. An unchanged frame is then shown from a picture of the recorded ground (one copy in place of every
    // batch, the same pixels); otherwise the recording is replayed batch by batch.
    bool groundOnClearedBlack = false;
    uint64_t recordingStamp = 0; // which recording the buffers hold; unique across renderers
    uint32_t pictureCopies = 0;  // unchanged frames shown from the picture
    FrameKey frameKey;
    std::vector<RecordedBatch> recordedBatches;
    std::vector<Vertex> recordedVertices;
    std::vector<int> recordedIndices;
};

class WorldRenderer : public WorldRendererBuffers {
public:
    struct Screen {
        float x = 0, y = 0, depth = 0;
    };
    struct Point {
        float x = 0, y = 0;
    };
    struct Pick {
        bool found = false;
        float x = 0, y = 0;
    };
    struct Cell {
        bool inside = false;
        int x = 0, y = 0;
    };

    float effectiveZoom() const { return zoom > 0 ? zoom : 1.0f; }
    float heightScale() const;
    // View coordinates (u, v) of a world point under the rotation, and back.
    Point toView(float x, float y) const;
    Point fromView(float u, float v) const;

    Screen worldToScreen(float x, float y, float h) const;
    Point screenToWorld(float sx, float sy, float h) const;
    // The ground point under a screen point; the height-0 point and false when no tile lies under it.
    Pick pickGround(float sx, float sy, const WorldMap& map) const;
    // The screen direction (0 NE, 1 SE, 2 SW, 3 NW) in which a world direction points.
    int facing(float dx, float dy) const;
    void centerOn(float x, float y, float h);
    void centerOnView(float u, float v);
    Point viewCentre() const;
    // Keeps the view over the map (at height 0): a view of halfW x halfH logical pixels each side of its centre
    // stays inside the map's outline on the screen, or is centred on the map along an axis where the map is the
    // smaller, and its centre stays over the map. With no size given only the centre is kept. False when the
    // camera did not move, or no map is known.
    bool keepCentreOverMap(float halfW = 0, float halfH = 0);
    Point viewExtents() const;
    Cell viewCellToTile(int ui, int vi) const;
    Cell viewPointToWorld(int u, int v) const;
    void rotate(int step);
    void setTileSize(int w, int h);
    // The view of a new game: the rotation that puts the map edge nearest the tile in front.
    void startView(const WorldMap& map, int tx, int ty);
    // A view stored by the base game; false, with nothing changed, for a rotation or zoom step it never stores.
    bool setView(const WorldMap& map, int rot, int x, int y, int step);
    // Turns a pending stored view into a camera at the current half view size.
    void refreshExtents();

    int camX = 0;
    int camY = 0;
    float zoom = 1.0f;
    int halfWidth = 640;
    int halfHeight = 360;
    int tileWidth = 64;
    int tileHeight = 32;
    int heightStep = 16; // pixels per height step at a tile height of 32
    bool heightsOn = true;
    int rotation = 0;
    int drawRadius = 0;
    bool gridOn = false;
    bool gridForced = false;
    int groundMode = 0;
    int mapWidth = 0;
    bool storedViewPending = false;
    int storedX = 0;
    int storedY = 0;
    int mapHeight = 0;
    bool terrainIds = false;
    int terrainVariant = 0; // 0 normally

    // Ground drawing: every visible tile as shaded, blended triangles with cliff faces, path pieces and the
    // grid, sent per texture run. An unchanged frame is replayed from the geometry recorded when it was drawn.

    void drawTerrain(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites);
    void drawTerrainTiles(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites, const TileList& tiles);
    // The same for an ordered set of tiles.
    void drawTerrainReplay(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites,
                           const std::set<std::pair<int, int>>& tiles);
    void prepareGround(const WorldMap& map, SpriteDatabase& sprites);

    // Pieces of raised walkways, drawn at once (no batching, no frame cache). Heights are in height steps;
    // corner arrays follow the tile's corners 0..3.
    // A box over the world rectangle between two heights: its two sides toward the viewer, and its top with
    // the given alpha when asked.
    void drawColumn(SDL_Renderer* renderer, SpriteDatabase& sprites, float x0, float y0, float x1, float y1,
                    float bottom, float top, int terrain, bool withTop, uint8_t alpha) const;
    // The two visible side walls of a raised tile between its deck heights and the heights below them.
    void drawDeckSides(SDL_Renderer* renderer, SpriteDatabase& sprites, int x, int y, const std::array<float, 4>& deck,
                       const std::array<float, 4>& lower, int terrain, uint8_t alpha) const;
    // The path piece of a raised tile at its mean deck height; `joins` says whether the neighbour tile
    // (nx, ny) joins it; `tint` (null: none) modulates colour and alpha.
    void drawDeckPath(SDL_Renderer* renderer, SpriteDatabase& sprites, const std::string& pathName, int x, int y,
                      const std::array<float, 4>& deck, const std::function<bool(int nx, int ny)>& joins,
                      const SDL_Color* tint) const;
    void batchTriangle(int layer, int key, SDL_Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void queueTriangle(SDL_Renderer* renderer, SDL_Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void flushGeometry(SDL_Renderer* renderer);
    // Destroys the picture of the ground that frames copy while the ground stays as it is (one, shared by
    // every view); the next such frame makes it again.
    static void releaseGroundPicture();

private:
    void drawGroundFrame(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites);
    void replayRecorded(SDL_Renderer* renderer);
    // Copies the picture of the recorded ground into the viewport, drawing the picture first when it shows
    // another recording; false (nothing drawn) when no picture can be made here.
    bool showGroundPicture(SDL_Renderer* renderer);

    void flushBatches(SDL_Renderer* renderer);
    // Gives back what the buffers hold far beyond the last frame's need.
    void trimBuffers();
};

// The path piece of a tile from its heights at the view corners top, right, bottom and left: a slope piece
// 1 to 4, else 20 less the sides whose neighbour does not join (`joins` of 0 to 3 for the view cells
// (u - 1, v), (u, v - 1), (u + 1, v), (u, v + 1); asked only then).
template <class T, class Joins> int pathPieceCode(const T (&h)[4], Joins joins) {
    const T m = std::min(std::min(h[0], h[1]), std::min(h[2], h[3]));
    const bool up[4] = {h[0] > m, h[1] > m, h[2] > m, h[3] > m};
    if (up[2] && up[3] && !up[0] && !up[1])
        return 1;
    if (up[1] && up[2] && !up[0] && !up[3])
        return 2;
    if (up[0] && up[3] && !up[1] && !up[2])
        return 3;
    if (up[0] && up[1] && !up[2] && !up[3])
        return 4;
    int mask = 0;
    for (int side = 0; side < 4; ++side)
        if (!joins(side))
            mask |= 8 >> side;
    return 20 - mask;
}

// The program-wide switch that lets the ground drawing skip what lies outside the screen.
void setGroundCulling(bool on);
bool groundCulling();

} // namespace kx1
