#pragma once
// A decoded animation of the game's art: named view directions, each a sequence of frames placed on one
// canvas per direction, with an origin (the canvas point put at the drawing position). Frames are kept
// packed (runs of opaque pixels, one palette of at most 256 colours per direction, else 32-bit colours),
// unpacked into surfaces when something needs their pixels and turned into textures when drawn. Surfaces
// and textures can be dropped at any time: the packed form recreates them.
//
// Made on the main thread or on the resource manager's ahead-load thread; used on the main thread only.
// Of the process-wide state only the live-animation registry is shared between threads (one mutex); the
// byte totals, the sets of animations holding memory, the release hook and the drawing values belong to
// the main thread.
//
// Colours are 32-bit values with red in the lowest byte and alpha in the highest
// (SDL_PIXELFORMAT_ABGR8888); 0 is transparent.

#include "assets/AnimationLightMaterial.h"
#include "foundation/AniFile.h"
#include "foundation/Fnv1a.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

// The view asked of an animation, numbered as the art names its directions. Values outside 0..9 name no
// direction.
enum class CompassDirection : int { NE = 0, SE = 1, SW = 2, NW = 3, N = 4, E = 5, S = 6, W = 7, H = 8, G = 9 };

class Animation {
public:
    template <class T> using ByName = std::unordered_map<std::string, T, Fnv1aHash>;
    using TextureList = std::vector<SDL_Texture*>; // one entry per frame; null: not built yet or failed
    using TextureSet = ByName<TextureList>;
    using Point = std::pair<int32_t, int32_t>;
    // Baked-shadow spans of one frame: (offset << 32) | length, offset = row x canvas width + column, in
    // increasing order, adjacent spans merged.
    using Spans = std::vector<uint64_t>;

    // One frame: per canvas row a 16-bit run count, then per run a 16-bit skip, a 16-bit length and the
    // run's pixels (1-byte palette indices or 4-byte colours); little-endian.
    struct PackedFrame {
        bool valid = false; // false only for a frame packed from a missing surface
        int32_t width = 0, height = 0;
        std::vector<uint8_t> bytes;
    };
    struct PackedDirection {
        bool paletted = false;
        std::vector<uint32_t> palette; // at most 256 colours in order of first appearance; empty unless paletted
        std::vector<PackedFrame> frames;
    };
    struct DirectionInfo {
        int8_t state = 0; // 0 not looked up yet, 1 present, -1 absent
        int32_t mirrored = 0;
        Point origin{0, 0};
    };
    // A cached answer of `textures`, index (lit x 2 + zoomed-in) x 10 + direction.
    struct TextureSlot {
        int32_t generation = 0;
        bool hasMirror = false;
        int32_t mirrored = 0;
        TextureList* textures = nullptr;
        int32_t hdEpoch = 0;
        std::string key;
    };
    // What the lighting needs of one frame. The surface stays the animation's and lives until its sources
    // are released (at the earliest at the next enforceBudgets).
    struct LightingFrame {
        SDL_Surface* surface = nullptr;
        int32_t originX = 0, originY = 0;
        bool mirrored = false;
        const Spans* shadowSpans = nullptr; // null: none recorded, or the art has real shadows
    };

    using ColourMap = std::function<uint32_t(uint32_t)>;
    using ReleaseHook = std::function<void(SDL_Surface*)>;
    using DrawObserver = std::function<void(SDL_Renderer*, Animation*, float x, float y, CompassDirection, int frame)>;
    // Maps a corner (x, y; relative to the drawing position, y growing upwards) to its vertex position.
    using Projection = std::function<void(float x, float y, SDL_FPoint* position)>;

    // Takes over the records (null ones allowed) and frees each once its frames are packed.
    explicit Animation(const AniFile::DirectionMap& directions);
    Animation();
    Animation(Animation&& other) noexcept;
    Animation& operator=(Animation&& other) noexcept;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    // Directions.
    static std::string compassName(CompassDirection direction);
    // The first stored name that serves the direction (itself, else its fallbacks, some mirrored) among
    // the keys of `map`; empty when none. Sets `lastMirrored`.
    template <class Map> std::string directionName(CompassDirection direction, const Map& map);
    std::string directionKey(CompassDirection direction) { return directionName(direction, sources); }
    const DirectionInfo* directionInfo(CompassDirection direction);
    // directionName over `sources`, remembered while the number of stored names stays the same; null when no
    // name serves the direction. Sets `lastMirrored`.
    const std::string* sourceKey(CompassDirection direction);
    void directionOffset(CompassDirection direction, int* x, int* y) const;
    bool hasDirection(CompassDirection direction);
    // The size of frame `currentFrame`; the outputs are left alone when there is none.
    void frameSize(CompassDirection direction, int* w, int* h);
    bool frameBounds(float x, float y, CompassDirection direction, float* left, float* top, float* right,
                     float* bottom);
    // A copy under new colours (packed frames only; no surfaces or textures), owned by the caller; null
    // when a direction has no packed form.
    Animation* recoloured(const ColourMap& map);
    bool sameFrames(Animation& other);

    // Source frames.
    void packLooseSources();
    SDL_Surface* sourceFrame(const std::string& name, uint32_t frame);
    SDL_Surface* frameSurface(const std::string& name, int frame);
    bool sourceFrameSize(const std::string& name, int frame, int* w, int* h);
    void releaseSources();
    void discardSources(const std::string& name);
    // Called with every surface an animation releases, before it is destroyed. An empty hook clears it,
    // but only from the owner that installed it.
    static void setReleaseHook(void* owner, ReleaseHook hook);
    // The process-wide hooks (the release hook and the draw observer) by name, with whether each is set.
    static void listHooks(HookList& out);
    // A new ABGR8888 surface of the packed frame, or null.
    static SDL_Surface* unpackFrame(const PackedDirection& direction, size_t frame);

    // Baked shadows.
    LightingFrame lightingFrame(CompassDirection direction, int frame);
    // w x h bytes, 1 where frame `frame` of the direction has a baked-shadow pixel; empty when none.
    std::vector<uint8_t> shadowMask(const std::string& name, int frame, int w, int h) const;
    // Makes the masked pixels of a 32-bit surface transparent; the surface may be a whole multiple of the
    // mask's w x h.
    static void applyShadowMask(SDL_Surface* surface, const std::vector<uint8_t>& mask, int w, int h);
    // The textures without baked shadows apply (world art drawn by the day-night lighting).
    bool litSetsApply() const;

    // Textures.
    TextureList* textures(SDL_Renderer* renderer, CompassDirection direction, bool zoomedIn, int frame);
    void buildFrameTexture(SDL_Renderer* renderer, TextureList& list, const std::string& key, bool lit, int frame);
    // The zoomed-in decision: world art in a zoomed-in view with upscaled, high-definition or shader art.
    bool usesHdArt() const;
    void releaseZoomedInTextures();
    // Drops every texture and unpacked frame the animation made from its packed frames (the next draw makes
    // them again): for art that is not on screen for a while, such as a closed window's. Textures of a
    // direction that has no packed form left stay.
    void releaseTextures();
    static void releaseAllTextures();
    static void setHdPrebuild(bool on) { hdDeferred = on; }

    // Drawing; all through the render-scale layer. A negative frame is `currentFrame`.
    bool draw(SDL_Renderer* renderer, float x, float y, CompassDirection direction, const SDL_Color* tint = nullptr,
              int frame = -1);
    // The current frame stretched into the rectangle (null: the whole target); never advances the frame.
    void drawFrame(SDL_Renderer* renderer, const SDL_Rect* rect, CompassDirection direction);
    void drawInto(SDL_Renderer* renderer, int x, int y, CompassDirection direction);
    // Four corners with texture coordinates, in that order; drawn as the triangles 0-1-2 and 0-2-3.
    bool drawTinted(SDL_Renderer* renderer, CompassDirection direction, int frame, const SDL_FPoint* positions,
                    const SDL_FPoint* coords, SDL_Color colour);
    bool drawQuad(SDL_Renderer* renderer, CompassDirection direction, int frame, const SDL_FPoint* positions,
                  const SDL_FPoint* coords, SDL_Color colour, bool mirrorAware);
    // The frame as a black silhouette on the quad the projection makes of its corners.
    bool drawLit(SDL_Renderer* renderer, CompassDirection direction, int frame, const Projection& projection,
                 uint8_t bottomAlpha, uint8_t topAlpha);
    // The quad drawLit draws (corners top-left, top-right, bottom-right, bottom-left) and its texture; false when
    // it draws nothing.
    bool litQuad(SDL_Renderer* renderer, CompassDirection direction, int frame, const Projection& projection,
                 uint8_t bottomAlpha, uint8_t topAlpha, SDL_Vertex (&quad)[4], SDL_Texture*& texture);
    // Right after litQuad: the pixels its texture was made from, the source frame with the baked-shadow runs
    // the texture leaves out; no surface when the texture is not made from them alone (zoomed-in or
    // high-definition art) or its source cannot be told.
    LightingFrame litQuadPixels(CompassDirection direction, int frame);
    bool hitTest(float qx, float qy, float x, float y, CompassDirection direction, int frame = -1);

    // Memory budgets, once per drawn frame.
    static void enforceBudgets();
    static void enforceSourceBudget();
    static uint64_t hdBudget();
    static uint64_t sourceBudget();
    static uint64_t totalZoomedInBytes();
    static uint64_t totalUnpackedBytes();
    static std::string statsLine();
    // The bytes of a budget variable's text: decimal megabytes; missing, not a number, 0 or negative give
    // the default.
    static uint64_t budgetBytes(const char* text, uint64_t defaultMb);
    // Replaces the budgets read from the environment (0 keeps that one); for tests and benchmarks.
    static void overrideBudgets(uint64_t sourceBytes, uint64_t hdBytes);

    // Process-wide drawing values, main thread only, in one struct; the world's drawing sets them for its frame.
    // The static members below refer to its members.
    struct Statics {
        uint32_t frameCounter = 1;
        int32_t hdLevel = 2;
        int32_t hdEpoch = 1;
        bool hdDeferred = true;
        double hdBuildMs = 0;
        float zoom = 0;
        bool zoomedInAllowed = false;
        SDL_ScaleMode defaultScaleMode = SDL_ScaleModeNearest;
        bool lightingActive = false;
        bool snapToPixels = false;
        // Sees every drawn frame: set by the world's draw while the lighting is on, unset after the frame.
        DrawObserver drawObserver;
        bool layerDrawing = false; // drawing goes into an unscaled layer that is scaled up afterwards

        // Every value back to its start.
        void reset() { *this = Statics(); }
    };
    static Statics& statics();
    static uint32_t& frameCounter;
    static int32_t& hdLevel;
    static int32_t& hdEpoch;
    static bool& hdDeferred;
    static double& hdBuildMs;
    static float& zoom;
    static bool& zoomedInAllowed;
    static SDL_ScaleMode& defaultScaleMode;
    static bool& lightingActive;
    static bool& snapToPixels;
    static bool& layerDrawing;
    static DrawObserver& drawObserver;

    // Members, in this order.
    std::function<void()> releaseCallback; // called once by the destructor
    ByName<Point> centreOffsets;
    bool isUi = false;
    bool isWorld = false;
    std::string folder;
    std::string sourceName; // the requested name when the art is a recoloured variant
    TextureSet zoomedInTextures;
    int32_t hdKey = -1;
    uint64_t zoomedInBytes = 0;
    uint32_t lastZoomedInUse = 0;
    uint64_t serial = 0;
    ByName<int32_t> hdFactors;
    int32_t currentFrame = 0;
    int32_t lastDirection = 4;
    int32_t lastMirrored = 0;
    uint32_t frameTime = 0;
    bool hasExtraFrame = false;
    int32_t maxFrames = 0;
    int32_t directionCount = 0;
    ByName<std::vector<SDL_Surface*>> sources;
    ByName<PackedDirection> packed;
    uint64_t unpackedBytes = 0;
    uint32_t lastSourceUse = 0;
    TextureSet normalTextures;
    bool hasShadowPixels = false;
    bool usesRealShadows = false;
    ByName<std::vector<Spans>> shadowSpans;
    TextureSet litTextures;
    TextureSet litZoomedInTextures;
    // Light materials: the glowing parts of frames per lighting definition, frame and view (their textures
    // are this animation's).
    std::map<LightMaterialKey, std::vector<LightMaterial>> lightMaterials;
    ByName<Point> origins;
    std::array<DirectionInfo, 10> directionInfos{};
    // What sourceKey found per direction (state 0 not looked up yet, 1 present, -1 absent), for
    // `sourceNameCount` stored names.
    struct SourceName {
        int8_t state = 0;
        int32_t mirrored = 0;
        std::string name;
    };
    std::array<SourceName, 10> sourceNames{};
    size_t sourceNameCount = 0;
    std::array<TextureSlot, 40> textureSlots{};
    int32_t textureGeneration = 1;

private:
    struct Shared;
    static Shared& shared();
    // The names tried for a direction, in order; null name ends the list.
    struct Candidate {
        const char* name;
        bool mirrored;
    };
    static const Candidate* candidates(CompassDirection direction);

    void enlist();
    // The texture of a frame (wrapped into the frame count; frame 0 for a negative one), or null.
    SDL_Texture* frameTexture(SDL_Renderer* renderer, CompassDirection direction, int frame);
    void addDirection(const std::string& name, AniFile::Direction* direction);
    // Drops everything this animation holds (before a move onto it, and at its end).
    void releaseEverything();
    void takeOver(Animation& other);

    TextureSet& textureSet(bool lit, bool zoomedIn);
    TextureList* reuseTextures(SDL_Renderer* renderer, CompassDirection direction, TextureSet& set,
                               const std::string& key, bool mirrorDecision, bool lit, bool zoomedIn, int frame);
    TextureList* buildTextures(SDL_Renderer* renderer, CompassDirection direction, TextureSet& set,
                               const std::string& key, bool lit, bool zoomedIn, int frame);
    std::vector<std::string> hdFrameNames(const std::string& key, size_t frames) const;
    void destroyTextures(TextureList& list, bool zoomedIn);
    static void evict(bool zoomedIn, uint64_t budget);
};

template <class Map> std::string Animation::directionName(CompassDirection direction, const Map& map) {
    lastMirrored = 0;
    const Candidate* c = candidates(direction);
    // An empty map (the plain textures while the lighting draws its own) answers without a lookup.
    if (!c || map.empty())
        return {};
    for (; c->name; ++c)
        if (map.find(std::string(c->name)) != map.end()) {
            if (c->mirrored)
                lastMirrored = 1;
            return c->name;
        }
    return {};
}

// The scale mode a texture is drawn with: linear for art upscaled 2 times or more and inside an interface
// drawing that filters, else Animation::defaultScaleMode. Changed only when it differs.
void applyTextureScaleMode(SDL_Texture* texture);
// SDL's unpacking of a pixel value of the given format (no palette).
void getRgba(uint32_t pixel, uint32_t format, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

// The bytes of an animation's textures (width x height x 4 each), light materials included, and their
// release.
uint64_t artCacheBytes(const Animation* animation);
void trimArtCache(Animation* animation);

} // namespace kx1
