// The ground of one frame: shading and blend data per map revision, tiles in painter's order as batched
// triangle lists, cliff faces toward the viewer, path pieces, the grid, and the replay of an unchanged frame.

#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"
#include "render/TextureTags.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace kx1 {

namespace {

// Both colour tables and the blend weights are sized by this count. A type at or above it is drawn
// magenta when it has no texture, and takes no part in blending.
constexpr int kTypes = 18;

const SDL_Color kIdColours[kTypes] = {
    {0, 255, 0, 255},   {255, 255, 0, 255},   {210, 180, 140, 255}, {139, 69, 19, 255},   {0, 100, 0, 255},
    {165, 42, 42, 255}, {128, 128, 128, 255}, {192, 192, 192, 255}, {255, 255, 255, 255}, {0, 191, 255, 255},
    {0, 0, 128, 255},   {107, 142, 35, 255},  {0, 255, 255, 255},   {47, 79, 79, 255},    {169, 169, 169, 255},
    {50, 50, 50, 255},  {160, 130, 90, 255},  {120, 170, 190, 255}};
// Used in place of the ID colours when the sprite database has no texture for a type; these are
// still shaded like textured ground.
const SDL_Color kFallbackColours[kTypes] = {
    {76, 175, 80, 255},  {139, 195, 74, 255}, {210, 180, 140, 255}, {139, 90, 43, 255},   {46, 125, 50, 255},
    {121, 85, 72, 255},  {96, 125, 139, 255}, {158, 158, 158, 255}, {240, 240, 240, 255}, {33, 150, 243, 255},
    {21, 101, 192, 255}, {104, 159, 56, 255}, {66, 165, 245, 255},  {51, 105, 30, 255},   {189, 189, 189, 255},
    {66, 66, 66, 255},   {160, 130, 90, 255}, {120, 170, 190, 255}};
constexpr SDL_Color kMagenta{255, 0, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

SDL_Color idColour(int type) {
    return type >= 0 && type < kTypes ? kIdColours[type] : kMagenta;
}
SDL_Color fallbackColour(int type) {
    return type >= 0 && type < kTypes ? kFallbackColours[type] : kMagenta;
}

// Shading can brighten by up to 1.2, so a product may pass a byte's range: 240 * 1.2 = 288 is held
// at 255.
uint8_t clampByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l));
}

// Alpha is left alone, because the blend layers carry their weights in it.
SDL_Color scaleColour(SDL_Color c, float f) {
    return {clampByte(float(c.r) * f), clampByte(float(c.g) * f), clampByte(float(c.b) * f), c.a};
}

// Packs a direction into a colour: x and y are centred on 128, and z runs from 0 to 255 with
// downward values held at 0. Straight up gives (128, 128, 255), as does a vector of zero length.
SDL_Color normalColour(float nx, float ny, float nz) {
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len <= 0)
        return {128, 128, 255, 255};
    return {clampByte(128 + 127 * nx / len), clampByte(128 + 127 * ny / len), clampByte(255 * std::max(nz / len, 0.0f)),
            255};
}

// The environment is read on the first call and the answer kept, so setting the variable later has
// no effect. Any value counts, since just its presence is tested.
bool plainCliffsAsked() {
    static const bool set = std::getenv("KX_CLIFFS_PLAIN") != nullptr;
    return set;
}

// How many tiles the texture spans before it repeats: a logical width of 256 gives 6. The result
// is at least 1 because callers divide by it and take remainders with it.
int textureRepeat(SDL_Texture* texture) {
    int w = 0;
    textureLogicalSize(texture, &w, nullptr);
    return std::max(1, int(std::lround(float(w) / 42.666668f)));
}

// The grid corner (0..3) of tile (tx, ty) that lies on grid point (px, py).
int cornerOf(int tx, int ty, int px, int py) {
    // Indexed by the x offset, then the y offset, so the point must be one of the tile's own four:
    // both differences have to be 0 or 1.
    static const int table[2][2] = {{0, 3}, {1, 2}};
    return table[px - tx][py - ty];
}

SDL_Vertex vertex(float x, float y, SDL_Color c, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = {x, y};
    out.color = c;
    out.tex_coord = {u, v};
    return out;
}

// One terrain type's texture as looked up during a frame. The done flag is set even when no
// texture was found, so a missing one is asked for once per frame and not once per tile.
struct GroundArt {
    bool done = false;
    SDL_Texture* texture = nullptr;
    int repeat = 1;
    int width = 1, height = 1; // the texture's own size, for the half-texel nudge
};

// Each flag lets one failure through to the log and is then cleared, so a renderer that fails on
// every batch does not flood it.
bool logFreshFailure = true;
bool logReplayFailure = true;
// Raised before use, so real stamps start at 1 and 0 can mean that a picture shows no recording.
uint64_t recordingsMade = 0;

// The picture of the last recorded ground, one for the program: only the world on screen shows one.
struct GroundPicture {
    SDL_Renderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t stamp = 0;              // the recording it shows
    // Remembered so that a failed texture creation is not tried again on every frame.
    SDL_Renderer* refused = nullptr; // a renderer that cannot make one
    // What watchRenderers returned; while it is 0, showGroundPicture registers its callback.
    int watch = 0;

    // Drops the pointers without destroying the texture. A caller whose renderer still lives must
    // destroy it first, or it leaks. The refusal and the watch are kept.
    void forget() {
        owner = nullptr;
        texture = nullptr;
        w = h = 0;
        stamp = 0;
    }
};

GroundPicture& groundPicture() {
    static GroundPicture picture;
    return picture;
}

} // namespace

// Works out, per tile corner, the shade, the normal and the blend weights that the drawing reads.
// The result holds for this map address and revision, so an edit that does not raise the revision
// goes on being drawn with old shading.
void WorldRenderer::prepareGround(const WorldMap& map, SpriteDatabase& sprites) {
    preparedMap = &map;
    preparedRevision = map.revision;
    const int W = map.width, H = map.height;
    const size_t tiles = size_t(std::max(W, 0)) * size_t(std::max(H, 0));
    cornerShades.assign(tiles * 4, 1.0f);
    cornerNormals.assign(tiles * 12, 0.0f);
    // Tile i owns the layers from blendStarts[i] up to blendStarts[i + 1]; the one extra entry
    // closes the last tile's range.
    blendStarts.assign(tiles + 1, 0);
    blendLayers.clear();

    std::vector<float> faces(tiles * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const auto& c = map.tile(x, y)->corner;
            float* n = &faces[(size_t(y) * W + x) * 3];
            // Each slope adds up the height differences of the tile's two opposite edges. Corners
            // 0, 1, 1, 0 rise one step toward x + 1 and give (-0.408, 0, 1), leaning away from the
            // rise.
            n[0] = -0.204f * float(c[1] + c[2] - c[0] - c[3]);
            n[1] = -0.204f * float(c[2] + c[3] - c[0] - c[1]);
            n[2] = 1.0f;
        }
    bool blends[kTypes];
    for (int t = 0; t < kTypes; ++t)
        blends[t] = sprites.terrainBlends(t);

    static const int dx[4] = {0, 1, 1, 0}, dy[4] = {0, 0, 1, 1};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t ti = size_t(y) * W + x;
            const WorldMap::Tile& T = *map.tile(x, y);
            const int own = T.terrain;
            const bool ownBlends = own < kTypes && blends[own];
            float weights[kTypes][4] = {};
            for (int k = 0; k < 4; ++k) {
                // The up to four tiles that share this grid point are visited below; those off the
                // map are skipped, so a corner on the border averages fewer.
                const int px = x + dx[k], py = y + dy[k];
                float sum[3] = {0, 0, 0};
                int counts[kTypes] = {};
                int total = 0;
                for (int ny = py - 1; ny <= py; ++ny)
                    for (int nx = px - 1; nx <= px; ++nx) {
                        const WorldMap::Tile* N = map.tile(nx, ny);
                        if (!N)
                            continue;
                        // Only faces at the same height here are averaged, so ground above and
                        // below a cliff keeps separate shading. The terrain counts below ignore
                        // height, so terrains blend across a cliff as well.
                        if (N->corner[size_t(cornerOf(nx, ny, px, py))] == T.corner[size_t(k)]) {
                            const float* f = &faces[(size_t(ny) * W + nx) * 3];
                            sum[0] += f[0], sum[1] += f[1], sum[2] += f[2];
                        }
                        if (N->terrain < kTypes && blends[N->terrain]) {
                            ++counts[N->terrain];
                            ++total;
                        }
                    }
                const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
                float shade = 0.964f;
                float* normal = &cornerNormals[(ti * 4 + size_t(k)) * 3];
                if (len > 0) {
                    // Flat ground gets 0.964. The slope (-0.408, 0, 1) has length 1.08 and gets
                    // 0.964 + 0.022 / 1.08, about 0.984.
                    shade = std::clamp(0.964f + (0.118f * sum[1] - 0.054f * sum[0]) / len, 0.5f, 1.2f);
                    normal[0] = sum[0] / len, normal[1] = sum[1] / len, normal[2] = sum[2] / len;
                }
                cornerShades[ti * 4 + size_t(k)] = shade;
                if (ownBlends && total > 0)
                    for (int m = 0; m < kTypes; ++m)
                        weights[m][k] = float(counts[m]) / float(total);
            }
            // Written before the early exit below, so that a tile without blending still has a
            // valid, empty range.
            blendStarts[ti] = uint32_t(blendLayers.size());
            if (!ownBlends)
                continue;
            // Running sum of the weights painted so far, starting with the tile's own terrain.
            // Dividing by it makes layers painted one over another end at their true shares.
            float acc[4];
            for (int k = 0; k < 4; ++k)
                acc[k] = weights[own][k];
            for (int m = 0; m < kTypes; ++m) {
                if (m == own || weights[m][0] + weights[m][1] + weights[m][2] + weights[m][3] <= 0)
                    continue;
                BlendLayer layer;
                layer.type = uint8_t(m);
                for (int k = 0; k < 4; ++k) {
                    acc[k] += weights[m][k];
                    // With an own weight of 0.5 and two others of 0.25, the first layer gets 0.25
                    // / 0.75, alpha 85, and the second 0.25 / 1, alpha 64. The base then keeps 2/3
                    // * 3/4 = 0.5. This holds for painting in ascending type order, which
                    // flushBatches keeps by sorting on the type.
                    layer.alpha[k] = acc[k] > 0 ? uint8_t(std::lround(255.0f * weights[m][k] / acc[k])) : 0;
                }
                blendLayers.push_back(layer);
            }
        }
    blendStarts[tiles] = uint32_t(blendLayers.size());
}

// Collects triangles by layer, key and texture until flushBatches sorts them. Ground and cliffs
// use layer 0, blends 1, paths 2 and the grid 3.
void WorldRenderer::batchTriangle(int layer, int key, SDL_Texture* texture, const Vertex& a, const Vertex& b,
                                  const Vertex& c) {
    Batch* batch = nullptr;
    // Searched from the newest batch, since neighbouring tiles tend to use the same ones.
    for (size_t i = batchesInUse; i-- > 0;)
        if (batches[i].layer == layer && batches[i].key == key && batches[i].texture == texture) {
            batch = &batches[i];
            break;
        }
    if (!batch) {
        if (batchesInUse == batches.size())
            batches.emplace_back();
        // Slots from earlier flushes are taken over with their vertex storage, which saves an
        // allocation for each diagonal.
        batch = &batches[batchesInUse++];
        batch->layer = layer;
        batch->key = key;
        batch->texture = texture;
        batch->vertices.clear();
    }
    batch->vertices.push_back(a);
    batch->vertices.push_back(b);
    batch->vertices.push_back(c);
}

void WorldRenderer::queueTriangle(SDL_Renderer* renderer, SDL_Texture* texture, const Vertex& a, const Vertex& b,
                                  const Vertex& c) {
    // The queue holds triangles of one texture, so the old run has to be sent before the new
    // texture is noted. A null texture is a run of its own, of plain coloured triangles.
    if (texture != queuedTexture) {
        flushGeometry(renderer);
        queuedTexture = texture;
    }
    for (const Vertex* v : {&a, &b, &c}) {
        queuedIndices.push_back(int(queuedVertices.size()));
        queuedVertices.push_back(*v);
    }
}

// Sends the queued run and, during a recorded frame, appends it to the recording. An empty queue
// returns early and is not counted as a call.
void WorldRenderer::flushGeometry(SDL_Renderer* renderer) {
    if (queuedVertices.empty())
        return;
    ++geometryCalls;
    if (RenderScale::renderGeometry(renderer, queuedTexture, queuedVertices.data(), int(queuedVertices.size()),
                                    queuedIndices.data(), int(queuedIndices.size())) != 0 &&
        logFreshFailure) {
        logFreshFailure = false;
        SDL_Log("[WorldRenderer] SDL_RenderGeometry failed: %s", SDL_GetError());
    }
    if (cacheRecording) {
        RecordedBatch r;
        r.texture = queuedTexture;
        // The run's place in the shared recorded arrays is taken before its data is appended; the
        // other way round it would point past itself.
        r.firstVertex = int(recordedVertices.size());
        r.vertexCount = int(queuedVertices.size());
        r.firstIndex = int(recordedIndices.size());
        r.indexCount = int(queuedIndices.size());
        recordedVertices.insert(recordedVertices.end(), queuedVertices.begin(), queuedVertices.end());
        recordedIndices.insert(recordedIndices.end(), queuedIndices.begin(), queuedIndices.end());
        recordedBatches.push_back(r);
    }
    // Clearing keeps the storage for the next run; trimBuffers gives back what is far too large.
    queuedVertices.clear();
    queuedIndices.clear();
}

// Passes one diagonal's batches to the queue in layer and key order. Runs of the same texture can
// still join across diagonals, because the queue is sent just when the texture changes.
void WorldRenderer::flushBatches(SDL_Renderer* renderer) {
    // Stable, so that batches with equal layer and key but different textures, such as cliffs and
    // ground of type 0, stay in the order they were first used.
    std::stable_sort(
        batches.begin(), batches.begin() + std::ptrdiff_t(batchesInUse),
        [](const Batch& a, const Batch& b) { return std::tie(a.layer, a.key) < std::tie(b.layer, b.key); });
    for (size_t i = 0; i < batchesInUse; ++i) {
        Batch& b = batches[i];
        for (size_t v = 0; v + 2 < b.vertices.size(); v += 3)
            queueTriangle(renderer, b.texture, b.vertices[v], b.vertices[v + 1], b.vertices[v + 2]);
        b.lastCount = b.vertices.size();
        b.vertices.clear();
    }
    // Slots this flush did not use are marked as needing nothing, so that trimBuffers can release
    // their storage.
    for (size_t i = batchesInUse; i < batches.size(); ++i) {
        batches[i].lastCount = 0;
        batches[i].vertices.clear();
    }
    batchesFlushed = batchesInUse;
    batchesInUse = 0;
}

// Draws the ground afresh and records it, or repeats the recording when nothing it depends on has
// changed. Ground data is prepared first if the map or its revision differs.
void WorldRenderer::drawTerrain(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites) {
    if (!renderer || map.width <= 0 || map.height <= 0)
        return;
    mapWidth = map.width;
    mapHeight = map.height;
    if (preparedMap != &map || preparedRevision != map.revision)
        prepareGround(map, sprites);

    // The key has to hold every input that changes the picture. A new setting read by
    // drawGroundFrame but left out here would go on showing the old frame until something else
    // changed.
    FrameKey key;
    key.map = &map;
    key.renderer = renderer;
    key.revision = map.revision;
    key.generation = sprites.generation;
    key.camX = camX, key.camY = camY, key.halfWidth = halfWidth, key.halfHeight = halfHeight;
    key.zoom = zoom, key.heightScale = heightScale();
    key.tileWidth = tileWidth, key.tileHeight = tileHeight, key.rotation = rotation;
    key.mapWidth = mapWidth, key.mapHeight = mapHeight, key.drawRadius = drawRadius, key.groundMode = groundMode;
    key.zoomedArt = RenderScale::zoomedInArt, key.heightsOn = heightsOn, key.terrainIds = terrainIds;
    key.gridOn = gridOn, key.gridForced = gridForced, key.culling = groundCulling();

    if (cacheValid && key == frameKey) {
        // The picture is tried just where the owner has cleared to black, because its copy
        // overwrites what lies beneath. If it cannot be shown, nothing has been drawn yet and the
        // recording is replayed.
        if (!groundOnClearedBlack || !showGroundPicture(renderer))
            replayRecorded(renderer);
        ++replayCount;
        return;
    }
    cacheValid = false;
    cacheRecording = true;
    // A new stamp makes any existing picture out of date, so showGroundPicture redraws it before
    // copying.
    recordingStamp = ++recordingsMade;
    recordedBatches.clear();
    recordedVertices.clear();
    recordedIndices.clear();
    drawGroundFrame(renderer, map, sprites);
    // The first draw for a renderer makes the database start a new generation of its textures.
    key.generation = sprites.generation;
    // Stored after the drawing, with the generation as it is then; the key taken beforehand would
    // not match on the next frame.
    frameKey = key;
    cacheValid = true;
    cacheRecording = false;
    trimBuffers();
}

void WorldRenderer::replayRecorded(SDL_Renderer* renderer) {
    // Untextured triangles take the renderer's draw blend mode, so it is set for the replay and
    // put back for the caller.
    SDL_BlendMode saved = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const RecordedBatch& r : recordedBatches) {
        ++geometryCalls;
        // The recorded indices count from the start of their own flush.
        if (RenderScale::renderGeometry(renderer, r.texture, recordedVertices.data() + r.firstVertex, r.vertexCount,
                                        recordedIndices.data() + r.firstIndex, r.indexCount) != 0 &&
            logReplayFailure) {
            logReplayFailure = false;
            SDL_Log("[WorldRenderer] SDL_RenderGeometry failed: %s", SDL_GetError());
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

void WorldRenderer::releaseGroundPicture() {
    GroundPicture& pic = groundPicture();
    if (pic.texture && pic.owner)
        SDL_DestroyTexture(pic.texture);
    pic.forget();
}

// The picture is kept at the size of the viewport in real pixels and redrawn when its stamp
// differs from this recording's. Each false return leaves the caller to replay the batches.
bool WorldRenderer::showGroundPicture(SDL_Renderer* renderer) {
    GroundPicture& pic = groundPicture();
    RenderScale::State& st = RenderScale::state(renderer);
    const RenderScale::View view = st.current;
    const SDL_Rect area = scaledViewport(renderer);
    if (view.clipEnabled || area.w < 1 || area.h < 1 || (pic.refused == renderer))
        return false;
    // Registered once. The callback forgets the texture without destroying it, and lifts a
    // refusal, so that a new renderer at the same address starts with a clean record.
    if (!pic.watch)
        pic.watch = RenderScale::watchRenderers([](SDL_Renderer* r) {
            GroundPicture& p = groundPicture();
            if (p.owner == r)
                p.forget();
            if (p.refused == r)
                p.refused = nullptr;
        });
    // A texture belongs to the renderer that made it and cannot be used with another. It is
    // destroyed here when this renderer owns it, otherwise just forgotten.
    if (pic.texture && (pic.owner != renderer || pic.w != area.w || pic.h != area.h)) {
        if (pic.owner == renderer)
            SDL_DestroyTexture(pic.texture);
        pic.forget();
    }
    if (!pic.texture) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
        // No blending and nearest sampling make the later copy reproduce the pixels exactly.
        if (!t || SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest) != 0) {
            if (t)
                SDL_DestroyTexture(t);
            SDL_ClearError();
            pic.refused = renderer;
            return false;
        }
        pic.owner = renderer;
        pic.texture = t;
        pic.w = area.w;
        pic.h = area.h;
    }
    if (pic.stamp != recordingStamp) {
        // The clear below changes the renderer's draw colour, so the caller's is saved and
        // restored.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        bool drawn = false;
        {
            // The guard's scope ends before the copy, which must go to the caller's target and not
            // into the picture itself.
            RenderTargetGuard guard(renderer);
            if (RenderScale::setRenderTarget(renderer, pic.texture)) {
                RenderScale::setViewport(renderer, nullptr);
                // The recorded vertices are in unscaled positions, so the picture needs the same
                // scale as the view it stands for.
                RenderScale::setScale(renderer, view.scaleX, view.scaleY);
                // Opaque black is what the target was cleared to, so translucent edges mix with
                // the same background as in a direct replay.
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                replayRecorded(renderer);
                drawn = true;
            }
        }
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        if (!drawn) {
            // No recording has stamp 0, so the next unchanged frame tries to draw the picture
            // again.
            pic.stamp = 0;
            return false;
        }
        pic.stamp = recordingStamp;
    }
    // The layer's viewport is SDL's; SDL's own scale stays 1, so the picture lands pixel for pixel.
    const SDL_Rect whole{0, 0, area.w, area.h};
    if (SDL_RenderCopy(renderer, pic.texture, nullptr, &whole) != 0)
        return false;
    ++pictureCopies;
    return true;
}

namespace {

// A buffer with room for four times what the last frame put in it, and at least 64 KB more, keeps only room
// for that much.
template <class T> void trim(std::vector<T>& v, size_t need) {
    // Both limits must be passed. For 1000 vertices of 20 bytes, room for 5000 is trimmed, as 4000
    // spare take 80000 bytes; room for 4200 is above four times the need but leaves 64000 spare
    // bytes and is kept.
    if (v.capacity() > 4 * need && (v.capacity() - need) * sizeof(T) > 65536) {
        std::vector<T> kept;
        kept.reserve(need);
        kept.insert(kept.end(), v.begin(), v.end());
        kept.swap(v);
    }
}

} // namespace

// Runs after a recorded frame. The recorded buffers keep their contents, which the next replay
// reads, and lose just their spare room.
void WorldRenderer::trimBuffers() {
    trim(recordedBatches, recordedBatches.size());
    trim(recordedVertices, recordedVertices.size());
    trim(recordedIndices, recordedIndices.size());
    // The queue is flushed by now: its need is the largest run the frame sent, which the record knows.
    size_t largestRun = 0;
    for (const RecordedBatch& r : recordedBatches)
        largestRun = std::max(largestRun, size_t(r.vertexCount));
    trim(queuedVertices, largestRun);
    trim(queuedIndices, largestRun);
    // Keeps 64 slots beyond the last diagonal's need, so that small changes between diagonals do
    // not free and allocate slots again.
    if (batches.size() > 4 * batchesFlushed + 64)
        batches.resize(batchesFlushed + 64);
    for (Batch& batch : batches)
        trim(batch.vertices, batch.lastCount);
}

// Draws a chosen part of the ground without touching the recorded frame. The list must be sorted
// by x, then y, because it is looked up by binary search.
void WorldRenderer::drawTerrainTiles(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites,
                                     const TileList& tiles) {
    if (!renderer || map.width <= 0 || map.height <= 0 || tiles.empty())
        return;
    mapWidth = map.width;
    mapHeight = map.height;
    if (preparedMap != &map || preparedRevision != map.revision)
        prepareGround(map, sprites);
    const bool wasRecording = cacheRecording;
    // With recording on, these tiles would be appended to the stored frame and repeated with it.
    cacheRecording = false;
    // Points at the caller's list just for this draw; left set, it would limit the next full frame
    // or outlive the list.
    tileFilter = &tiles;
    drawGroundFrame(renderer, map, sprites);
    tileFilter = nullptr;
    cacheRecording = wasRecording;
}

void WorldRenderer::drawTerrainReplay(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites,
                                      const std::set<std::pair<int, int>>& tiles) {
    // A set of pairs is already ordered by x, then y.
    const TileList list(tiles.begin(), tiles.end());
    drawTerrainTiles(renderer, map, sprites, list);
}

// Walks the view cells from back to front, batching each diagonal's cliffs, ground, blends, path
// pieces and grid lines. It reads what prepareGround stored, so that has to match the map and its
// revision.
void WorldRenderer::drawGroundFrame(SDL_Renderer* renderer, const WorldMap& map, SpriteDatabase& sprites) {
    queuedVertices.clear();
    queuedIndices.clear();
    queuedTexture = nullptr;
    batchesInUse = 0;
    SDL_BlendMode savedBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &savedBlend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    const float z = effectiveZoom();
    const float s = heightScale();
    const float tw = float(tileWidth), th = float(tileHeight);
    // The constant part of worldToScreen, taken out of the loop. Positions and the screen size are
    // in pixels before zooming.
    const float originX = float(camX) + float(halfWidth) / z, originY = float(camY) + float(halfHeight) / z;
    const float screenW = 2 * float(halfWidth) / z, screenH = 2 * float(halfHeight) / z;
    const bool zoomedArt = RenderScale::zoomedInArt;

    SDL_Texture* fringe = nullptr;
    // Fringe pieces are images one height step tall, so they fit just when a step is a quarter of
    // the tile width, 16 pixels at a width of 64. Otherwise cliffs are drawn as plain faces.
    if (groundMode == 0 && !plainCliffsAsked() && std::fabs(s - tw / 4) <= 0.01f)
        fringe = sprites.fringeTexture(renderer);

    std::array<GroundArt, 256> art{};
    auto groundArt = [&](int type) -> const GroundArt& {
        GroundArt& g = art[size_t(type & 255)];
        if (g.done)
            return g;
        g.done = true;
        // With IDs shown the entry stays without a texture, which makes the callers use flat
        // colours.
        if (terrainIds)
            return g;
        SDL_Texture* t = zoomedArt ? sprites.groundTexture(renderer, type, 1) : nullptr;
        if (!t)
            t = sprites.groundTexture(renderer, type, 0);
        if (t) {
            g.texture = t;
            g.repeat = textureRepeat(t);
            SDL_QueryTexture(t, nullptr, nullptr, &g.width, &g.height);
            g.width = std::max(g.width, 1), g.height = std::max(g.height, 1);
        }
        return g;
    };

    // World grid point of a view point (integer positions).
    const int W = map.width, H = map.height;
    auto gridPoint = [&](int u, int v, int& px, int& py) {
        switch (rotation & 3) {
        case 0:
            px = W - v, py = u;
            break;
        case 1:
            px = W - u, py = H - v;
            break;
        case 2:
            px = v, py = H - u;
            break;
        default:
            px = u, py = v;
            break;
        }
    };
    struct CellTile {
        const WorldMap::Tile* tile = nullptr;
        int x = 0, y = 0;
        int corner[4] = {}; // grid corner under view corners top, right, bottom, left
        int h[4] = {};
    };
    // Finds the tile under a view cell from the grid points of its four corners; the smallest x
    // and y name it. On a 10 wide map at rotation 0, cell (3, 2) has points (8, 3), (8, 4), (7,
    // 4), (7, 3), so it is tile (7, 3) with grid corners 1, 2, 3, 0. False when the cell is off
    // the map.
    auto cellTile = [&](int u, int v, CellTile& c) -> bool {
        int px[4], py[4];
        gridPoint(u, v, px[0], py[0]);
        gridPoint(u + 1, v, px[1], py[1]);
        gridPoint(u + 1, v + 1, px[2], py[2]);
        gridPoint(u, v + 1, px[3], py[3]);
        c.x = std::min({px[0], px[1], px[2], px[3]});
        c.y = std::min({py[0], py[1], py[2], py[3]});
        c.tile = map.tile(c.x, c.y);
        if (!c.tile)
            return false;
        for (int k = 0; k < 4; ++k) {
            c.corner[k] = cornerOf(c.x, c.y, px[k], py[k]);
            c.h[k] = c.tile->corner[size_t(c.corner[k])];
        }
        return true;
    };
    auto inFilter = [&](int x, int y) {
        return !tileFilter || std::binary_search(tileFilter->begin(), tileFilter->end(), std::make_pair(x, y));
    };

    Point ext = viewExtents();
    // The ranges include u0 and v0 and exclude u1 and v1.
    int u0 = 0, v0 = 0, u1 = int(ext.x), v1 = int(ext.y);
    if (tileFilter) {
        int lu = u1, lv = v1, hu = -1, hv = -1;
        for (const auto& [x, y] : *tileFilter) {
            Point p = toView(float(x), float(y));
            // The view cell of a tile is the one whose corners are its grid points: its smallest u and v.
            Point q = toView(float(x + 1), float(y + 1));
            int cu = int(std::min(p.x, q.x)), cv = int(std::min(p.y, q.y));
            lu = std::min(lu, cu), lv = std::min(lv, cv), hu = std::max(hu, cu), hv = std::max(hv, cv);
        }
        // The filter gives just a bounding box; inFilter still tests each cell in it.
        u0 = std::max(u0, lu), v0 = std::max(v0, lv), u1 = std::min(u1, hu + 1), v1 = std::min(v1, hv + 1);
    }
    // Turns the screen rectangle, with a margin, into ranges of u - v and u + v, then into a box
    // of cells. The map's height range widens it, as high ground below the lower edge can rise
    // into view, so minHeight and maxHeight must cover every corner.
    if (groundCulling()) {
        const float half = tw / 2, halfH = th / 2;
        const float aMin = (-half - half - originX) / half, aMax = (screenW + half + half - originX) / half;
        const float bMin = (-2 * th + float(map.minHeight) * s - originY) / halfH;
        const float bMax = (screenH + float(map.maxHeight) * s - originY) / halfH;
        u0 = std::max(u0, int(std::floor((aMin + bMin) / 2)) - 1);
        u1 = std::min(u1, int(std::ceil((aMax + bMax) / 2)) + 2);
        v0 = std::max(v0, int(std::floor((bMin - aMax) / 2)) - 1);
        v1 = std::min(v1, int(std::ceil((bMax - aMin) / 2)) + 2);
    }
    const Point centre = viewCentre();

    // Draws the face under one front edge, from the tile's heights a and b down to the neighbour's
    // na and nb. B is the tile's bottom view corner, and A its right or left one.
    auto drawCliff = [&](const SDL_FPoint& A, const SDL_FPoint& B, int a, int b, int na, int nb, float shade,
                         bool rightEdge, SDL_Texture* cliffTexture, int cliffRepeat, SDL_Color cliffColour) {
        // A neighbour that stands higher counts as level, leaving no drop at that end.
        const int botA = std::min(na, a), botB = std::min(nb, b);
        const int da = a - botA, db = b - botB;
        if (da <= 0 && db <= 0)
            return;
        // The pieces cover edges that are level or slope by one step; steeper ones fall through to
        // the plain faces.
        if (fringe && std::abs(a - b) <= 1 && std::abs(botA - botB) <= 1) {
            // From here on the ends are ordered left to right on the screen, which for the right
            // edge means swapping them.
            const SDL_FPoint& L = rightEdge ? B : A;
            const int lt = rightEdge ? b : a, rt = rightEdge ? a : b;
            const int lb = rightEdge ? botB : botA, rb = rightEdge ? botA : botB;
            const float p = tw / 64;
            // One piece for each step j to j + 1, from the top down. A top edge of 1 on the left
            // and 2 on the right over ground at 0 gives the sloping piece 0001 at j = 1 and the
            // full piece 0011 at j = 0.
            for (int j = std::max(lt, rt) - 1; j >= std::min(lb, rb); --j) {
                const char* code = nullptr;
                float lift = 0;
                if (lt >= j + 1 && rt >= j + 1 && lb <= j && rb <= j)
                    code = "0011";
                else if (lt == j && rt == j + 1 && lb <= j && rb <= j)
                    code = "0001";
                else if (lt == j + 1 && rt == j && lb <= j && rb <= j)
                    code = "0010";
                else if (lt >= j + 1 && rt >= j + 1 && lb == j + 1 && rb <= j)
                    code = "1011", lift = 16 * p;
                else if (lt >= j + 1 && rt >= j + 1 && rb == j + 1 && lb <= j)
                    code = "0110";
                if (!code)
                    continue;
                const int slot = SpriteDatabase::fringeSlot(rightEdge, code);
                const float x0 = L.x, w = tw / 2, hgt = tw;
                // Starts at the left end's top, moves down to level j + 1, and goes up 16 * p for
                // the right edge, whose line climbs to the right.
                const float y0 = L.y + float(lt - (j + 1)) * s - lift - (rightEdge ? 16 * p : 0);
                // The strip holds ten pieces side by side, so a slot covers a tenth of its width.
                const float s0 = float(slot) / 10, s1 = float(slot + 1) / 10;
                Vertex tl = vertex(x0, y0, kWhite, s0, 0), tr = vertex(x0 + w, y0, kWhite, s1, 0);
                Vertex br = vertex(x0 + w, y0 + hgt, kWhite, s1, 1), bl = vertex(x0, y0 + hgt, kWhite, s0, 1);
                batchTriangle(0, 0, fringe, tl, tr, br);
                batchTriangle(0, 0, fringe, tl, br, bl);
            }
            return;
        }
        SDL_Texture* texture = groundMode == 2 ? nullptr : cliffTexture;
        SDL_Color colour;
        if (groundMode == 2) {
            // The face looks along +u (right edge) or +v (lower-left edge), turned back into world axes.
            Point o = fromView(rightEdge ? 1.0f : 0.0f, rightEdge ? 0.0f : 1.0f);
            Point z0 = fromView(0, 0);
            colour = normalColour(o.x - z0.x, o.y - z0.y, 0);
        } else {
            colour = scaleColour(cliffColour, groundMode == 1 ? 1.0f : shade);
        }
        const float repeat = float(texture ? cliffRepeat : 1);
        // The face is cut into bands no taller than one texture, so that v stays within 1. A
        // repeat of 6 gives bands of 14 steps reaching 14 * 0.068 = 0.952, and a drop of 20 takes
        // two bands.
        const int band = std::max(1, int(repeat / 0.408f));
        const float perStep = 0.408f / repeat;
        const float uB = 1.0f / repeat;
        const int drop = std::max(da, db);
        for (int k = 0; k * band < drop; ++k) {
            // Each end stops at its own bottom, so the end with the smaller drop closes first and
            // the band shrinks to a triangle there.
            const int topA = std::max(a - k * band, botA), lowA = std::max(a - (k + 1) * band, botA);
            const int topB = std::max(b - k * band, botB), lowB = std::max(b - (k + 1) * band, botB);
            const float vA = std::min(1.0f, float(topA - lowA) * perStep);
            const float vB = std::min(1.0f, float(topB - lowB) * perStep);
            Vertex at = vertex(A.x, A.y + float(a - topA) * s, colour, 0, 0);
            Vertex ab = vertex(A.x, A.y + float(a - lowA) * s, colour, 0, vA);
            Vertex bt = vertex(B.x, B.y + float(b - topB) * s, colour, uB, 0);
            Vertex bb = vertex(B.x, B.y + float(b - lowB) * s, colour, uB, vB);
            if (topA > lowA && topB > lowB) {
                batchTriangle(0, 0, texture, at, bt, bb);
                batchTriangle(0, 0, texture, at, bb, ab);
            } else if (topB > lowB) {
                batchTriangle(0, 0, texture, at, bt, bb);
            } else if (topA > lowA) {
                batchTriangle(0, 0, texture, at, bt, ab);
            }
        }
    };

    // A neighbour joins when it has a path of any kind and meets this tile at equal heights at
    // both ends of the shared edge. The numbers are view corners: mine on this tile, theirs on the
    // neighbour.
    auto joins = [&](const CellTile& self, int u, int v, int mine0, int mine1, int theirs0, int theirs1) {
        CellTile n;
        if (!cellTile(u, v, n) || map.pathAt(n.x, n.y) < 0)
            return false;
        return n.h[theirs0] == self.h[mine0] && n.h[theirs1] == self.h[mine1];
    };

    // Cells with the same u + v lie side by side, and a greater sum is nearer the viewer.
    // Finishing one diagonal before the next lets front ground cover what is behind it.
    for (int d = u0 + v0; d <= (u1 - 1) + (v1 - 1); ++d) {
        // Keeps v = d - u within its range. For a 3 by 3 block and d = 3, u runs from 1 to 2,
        // giving cells (1, 2) and (2, 1).
        const int ua = std::max(u0, d - (v1 - 1)), ub = std::min(u1 - 1, d - v0);
        for (int u = ua; u <= ub; ++u) {
            const int v = d - u;
            if (drawRadius > 0 && (std::fabs(float(u) - centre.x) > float(drawRadius) ||
                                   std::fabs(float(v) - centre.y) > float(drawRadius)))
                continue;
            CellTile c;
            if (!cellTile(u, v, c) || !inFilter(c.x, c.y))
                continue;
            const WorldMap::Tile& T = *c.tile;
            const float sx = float(u - v) * tw / 2 + originX, sy = float(u + v) * th / 2 + originY;
            const int highest = std::max({c.h[0], c.h[1], c.h[2], c.h[3]});
            // The last test uses the map's lowest height and not the tile's own, since the tile's
            // cliffs can reach down that far.
            if (sx + tw / 2 < 0 || sx - tw / 2 > screenW || sy - float(highest) * s > screenH ||
                sy + th - float(map.minHeight) * s < 0)
                continue;
            const SDL_FPoint pts[4] = {{sx, sy - float(c.h[0]) * s},
                                       {sx + tw / 2, sy + th / 2 - float(c.h[1]) * s},
                                       {sx, sy + th - float(c.h[2]) * s},
                                       {sx - tw / 2, sy + th / 2 - float(c.h[3]) * s}};

            // Cliffs toward the two front neighbours.
            const GroundArt& cliff = groundArt(T.cliffTerrain);
            const SDL_Color cliffColour =
                terrainIds ? idColour(T.cliffTerrain) : (cliff.texture ? kWhite : fallbackColour(T.cliffTerrain));
            CellTile n;
            // An edge without a neighbour tile gets no face, so the map's border shows no cliffs.
            if (cellTile(u + 1, v, n))
                drawCliff(pts[1], pts[2], c.h[1], c.h[2], n.h[0], n.h[3], 0.714f, true, cliff.texture, cliff.repeat,
                          cliffColour);
            if (cellTile(u, v + 1, n))
                drawCliff(pts[3], pts[2], c.h[3], c.h[2], n.h[0], n.h[1], 0.435f, false, cliff.texture, cliff.repeat,
                          cliffColour);

            // Splits along the diagonal whose ends differ less in height, top to bottom on a tie.
            // Heights 0, 0, 1, 0 split from left to right, which leaves three corners on one flat
            // triangle.
            const bool leftRight = std::abs(c.h[1] - c.h[3]) < std::abs(c.h[0] - c.h[2]);
            const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
            const int triLR[2][3] = {{0, 1, 3}, {3, 1, 2}};
            const auto& order = leftRight ? triLR : tri;
            const size_t ti = size_t(c.y) * size_t(W) + size_t(c.x);
            int gx[4], gy[4];
            for (int k = 0; k < 4; ++k) {
                static const int dx[4] = {0, 1, 1, 0}, dy[4] = {0, 0, 1, 1};
                // Texture positions come from these world grid points and not from view corners,
                // so the ground pattern stays on its tiles when the view turns.
                gx[k] = c.x + dx[c.corner[k]], gy[k] = c.y + dy[c.corner[k]];
            }

            // Fills the tile's four vertices, in view corner order, for one terrain type. Shades,
            // normals and alphas are stored by grid corner, so they are read through c.corner.
            auto layerVertices = [&](int type, SDL_Color base, const uint8_t* alpha, bool odd, Vertex out[4],
                                     SDL_Texture*& texture) {
                const GroundArt& g = groundArt(type);
                texture = groundMode == 2 ? nullptr : g.texture;
                SDL_Color colour = terrainIds ? idColour(type) : (g.texture ? kWhite : base);
                // A slightly darker shade on every other tile keeps neighbours of one type apart
                // when IDs are shown.
                if (terrainIds && odd)
                    colour = scaleColour(colour, 0.92f);
                const float f = float(g.repeat);
                for (int k = 0; k < 4; ++k) {
                    SDL_Color vc;
                    if (groundMode == 2) {
                        const float* nrm = &cornerNormals[(ti * 4 + size_t(c.corner[k])) * 3];
                        vc = normalColour(nrm[0], nrm[1], nrm[2]);
                    } else {
                        vc = scaleColour(colour, groundMode == 1 ? 1.0f : cornerShades[ti * 4 + size_t(c.corner[k])]);
                    }
                    vc.a = alpha ? alpha[c.corner[k]] : 255;
                    // A tile shows one slice of the texture each way. With a repeat of 6, x = 8
                    // takes the slice from 2/6 to 3/6.
                    float tu = 0, tv = 0;
                    if (texture) {
                        // The nudge off the texel edge must not carry the far edge past 1: the renderer
                        // refuses a whole submission with a coordinate outside the texture.
                        tu = std::min(1.0f, float(gx[k] - c.x) / f + float(c.x % g.repeat) / f +
                                                1.0f / (64.0f * float(g.width)));
                        tv = std::min(1.0f, float(gy[k] - c.y) / f + float(c.y % g.repeat) / f +
                                                1.0f / (64.0f * float(g.height)));
                    }
                    out[k] = vertex(pts[k].x, pts[k].y, vc, tu, tv);
                }
            };

            Vertex vs[4];
            SDL_Texture* texture = nullptr;
            layerVertices(T.terrain, fallbackColour(T.terrain), nullptr, ((c.x + c.y) & 1) != 0, vs, texture);
            for (const auto& t : order)
                batchTriangle(0, T.terrain, texture, vs[t[0]], vs[t[1]], vs[t[2]]);
            // Blend layers go over the base with their corner alphas. They are left out in mode 2,
            // where colours show normals and not terrain.
            if (groundMode != 2 && ti + 1 < blendStarts.size())
                for (uint32_t b = blendStarts[ti]; b < blendStarts[ti + 1]; ++b) {
                    const BlendLayer& layer = blendLayers[b];
                    layerVertices(layer.type, fallbackColour(layer.type), layer.alpha, false, vs, texture);
                    for (const auto& t : order)
                        batchTriangle(1, layer.type, texture, vs[t[0]], vs[t[1]], vs[t[2]]);
                }

            const int path = terrainIds ? -1 : map.pathAt(c.x, c.y);
            if (path >= 0 && size_t(path) < map.pathNames.size()) {
                // Sides follow the order pathPieceCode expects. A level path joined just on sides
                // 0 and 2 loses 4 and 1, so its piece is 20 - 5 = 15.
                const int piece = pathPieceCode(c.h, [&](int side) {
                    switch (side) {
                    case 0:
                        return joins(c, u - 1, v, 0, 3, 1, 2);
                    case 1:
                        return joins(c, u, v - 1, 0, 1, 3, 2);
                    case 2:
                        return joins(c, u + 1, v, 1, 2, 0, 3);
                    default:
                        return joins(c, u, v + 1, 3, 2, 0, 1);
                    }
                });
                const SpriteDatabase::PathArt& pa =
                    sprites.pathArt(renderer, map.pathNames[size_t(path)], piece, zoomedArt);
                SDL_Texture* pt = zoomedArt && pa.zoomedTexture ? pa.zoomedTexture : pa.texture;
                if (pt) {
                    const float p = tw / 64;
                    const float mean = float(c.h[0] + c.h[1] + c.h[2] + c.h[3]) / 4;
                    // The piece is placed by its offsets from the tile's centre at the mean corner
                    // height. The zoomed texture uses the same offsets and size, so it covers the
                    // same area.
                    const float x0 = sx - float(pa.width) * p, w = float(pa.textureWidth) * p;
                    const float y0 = sy + th / 2 - mean * s - float(pa.height) * p, hgt = float(pa.textureHeight) * p;
                    Vertex tl = vertex(x0, y0, kWhite, 0, 0), tr = vertex(x0 + w, y0, kWhite, 1, 0);
                    Vertex br = vertex(x0 + w, y0 + hgt, kWhite, 1, 1), bl = vertex(x0, y0 + hgt, kWhite, 0, 1);
                    batchTriangle(2, path, pt, tl, tr, br);
                    batchTriangle(2, path, pt, tl, br, bl);
                }
            }

            if (gridOn || gridForced) {
                // A line is a quad one pixel tall, moved down by shift, drawn without a texture.
                auto band = [&](SDL_FPoint P, SDL_FPoint Q, float shift, SDL_Color colour) {
                    Vertex a = vertex(P.x, P.y + shift, colour), b = vertex(Q.x, Q.y + shift, colour);
                    Vertex cc = vertex(Q.x, Q.y + shift + 1, colour), dd = vertex(P.x, P.y + shift + 1, colour);
                    batchTriangle(3, 0, nullptr, a, b, cc);
                    batchTriangle(3, 0, nullptr, a, cc, dd);
                };
                // Only the two back edges are drawn, each as a pair of lines of different colour;
                // the front edges come from the neighbours on the next diagonal.
                band(pts[3], pts[0], -1, {60, 27, 0, 255});
                band(pts[3], pts[0], 0, {108, 75, 48, 255});
                band(pts[0], pts[1], -1, {170, 120, 82, 255});
                band(pts[0], pts[1], 0, {84, 50, 20, 255});
            }
        }
        flushBatches(renderer);
    }
    // The last run is still queued after the loop. It has to go out before the blend mode is
    // restored, and while drawTerrain is still recording.
    flushGeometry(renderer);
    queuedTexture = nullptr;
    SDL_SetRenderDrawBlendMode(renderer, savedBlend);
}

} // namespace kx1
