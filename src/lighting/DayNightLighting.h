#pragma once
// The day-night lighting of one World, held by value in it: the hour and sky of the frame, the frame's lights,
// glowing patches and model instances, the short-lived light effects of actors, and the shadow-casting
// structures with the models they share. Main thread, except the light arrival functions, which worker
// threads call while the lists do not change.

#include "lighting/GpuLighting.h"
#include "lighting/GpuSurfaces.h"
#include "lighting/LightingModel.h"
#include "lighting/ShadowRaster.h"
#include "lighting/SunDepth.h"
#include "lighting/TimeOfDay.h"
#include "lighting/WorkerPool.h"
#include "objects/PlacedObjects.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kx1 {

class Ambient;
class Animals;
class Fences;
class Guests;
struct LightMaterial;
class Piles;
class ResourceManager;
class Staff;
class WorldMap;
class WorldRenderer;
struct PathTile;
using WalkwayMap = std::map<std::pair<int, int>, PathTile>;

class DayNightLighting {
public:
    using Point = LightingAssets::Point;

    // A light, or a glowing patch of a sprite (whose fields are then those of its screen region).
    struct Light {
        float x = 0, y = 0, z = 0; // world position; for a patch the owner's position and base height
        float reach = 0;
        float fixtureHeight = 0;
        uint64_t ownerId = 0;
        float keyDistance = 0; // squared screen distance of the owner from the view centre
        float anchorX = 0, anchorY = 0;
        float power = 1;
        float depth = 0;
        float placement[4] = {0, 0, 0, 0}; // x, y, width, height on the screen
        SDL_Texture* texture = nullptr;
        uint8_t colour[4] = {255, 218, 154, 255};
        int flip = 0;
        int definitionId = 0;
        Point baseDirection; // the beam before its sweep; zero for an undirected light
        Point direction;     // the beam now
        bool dim = false;
        float cone = 0;  // cosine of the beam's edge; 0 or below: no beam
        float sweep = 0; // radians per second
        bool ground = false;
        float groundLit = 1;
        SDL_Texture* haloTexture = nullptr;
        int haloRadius = 6;
    };

    // One placed model.
    struct Instance {
        const LightingAssets::Model* model = nullptr;
        const LightingAssets::Definition* definition = nullptr;
        float x = 0, y = 0, z = 0;
        float cosA = 1, sinA = 0;
        float keyDistance = 0;
        uint64_t ownerId = 0;
        Animation* art = nullptr;
        int frame = 0;
        float opacity = 1;
        bool onGround = false;
        uint8_t surfaceFlags[2] = {1, 0};
        bool selected = true;
        int actorView = -1;

        // A model point turned by the rotation and moved to the position.
        Point toWorld(const Point& p) const;
        Point toModel(const Point& p) const;
    };

    struct GlowRequest {
        Animation* animation = nullptr;
        float x = 0, y = 0;
        float strength = 0;
        int32_t material = 0;
    };

    struct ProjectorReach {
        std::array<float, 128> reach{};
        uint64_t key = 0;
    };

    // The lighting description of a placed-object type.
    struct SceneryLighting {
        float footprintX = 0.25f, footprintY = 0.25f;
        int castShadow = 0;
        int definition = 0;
        bool foliage = false;
    };

    // A model's key: the type path (":secondary" for the extra layers), the definition id and the art.
    struct ModelKey {
        std::string text;
        int definition = 0;
        Animation* art = nullptr;
        // Ordered by the art's address, then the id, then the text.
        bool operator<(const ModelKey& o) const;
    };

    // A background build: its job and the future of its model.
    struct PendingModel {
        std::shared_ptr<const LightingAssets::BuildJob> job;
        std::future<LightingAssets::Model> model;
    };

    // The screen rectangle of one object sprite of the frame.
    struct SpriteRect {
        uint64_t ownerId = 0;
        Animation* animation = nullptr;
        int facing = 0;
        float x = 0, y = 0, depth = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
        int frame = 0;
    };

    // One point of a light's pool on the ground: position, colour and the beam's attenuation (20 bytes).
    struct IrradiancePoint {
        float x = 0, y = 0, z = 0;
        uint8_t colour[4] = {0, 0, 0, 0};
        float attenuation = 0;
    };

    // The box of a light's pool as last computed, with the list it was computed for.
    struct LightBounds {
        const IrradiancePoint* points = nullptr;
        size_t count = 0;
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    };

    // The visible spans of a building patch that something stands in front of.
    struct PatchMask {
        uint64_t occluders = 0;
        uint64_t lastUse = 0;
        std::vector<SDL_Rect> spans;
    };

    // An entry of the World's list of lit sprites.
    struct LitSprite {
        Animation* animation = nullptr;
        int frame = 0;
        int facing = 0;
        float x = 0, y = 0, z = 0;
        std::string definition;
    };

    // What the preparation reads of the World beside the placed objects, the map and the view.
    struct Scene {
        Fences* fences = nullptr;
        const WalkwayMap* walkways = nullptr;
        const Staff* staff = nullptr;
        const std::vector<LitSprite>* litSprites = nullptr;
    };

    struct Statistics {
        uint32_t lights = 0, surfaces = 0, projectedSurfaces = 0, targetWidth = 0, targetHeight = 0, patchesDrawn = 0,
                 instances = 0, actors = 0, actorBuilds = 0, sunResults = 0, requests = 0, irradiancePoints = 0,
                 glints = 0;
        uint32_t actorFallbacks = 0, actorFaceCount = 0;
        uint64_t bufferTotal = 0;
    };

    // Watches for the renderer of the light target going away.
    DayNightLighting();
    // Waits for the background builds and destroys the light target.
    ~DayNightLighting();
    DayNightLighting(const DayNightLighting&) = delete;
    DayNightLighting& operator=(const DayNightLighting&) = delete;

    // Chooses the frame's hour: the hour override when it is 0 or more, else the cycle's hour of the world
    // clock; stores it with its sky. The clock override, when 0 or more, replaces the world clock as the phase
    // clock of flicker and sweeps without changing the hour.
    void chooseHour(double worldClock);

    // Erases everything kept for a surface that is being released.
    void forgetSurface(SDL_Surface* surface) {
        surfaceCache.erase(surface);
        shadowTexels.erase({surface, false});
        shadowTexels.erase({surface, true});
    }

    // Light arrival: one light's intensity at a surface point with the given normal; receiverOwner all ones
    // for a point on no model.
    float lightReaching(const Light& light, const Point& p, const Point& normal, uint64_t receiverOwner,
                        bool useCone) const;
    // The sweeping lights' precomputed samples at a receiver point folded into an exposure.
    std::array<float, 3> accumulateLights(size_t receiver, size_t point, int slot, const Point& p, float r, float g,
                                          float b) const;
    // Whether any instance of the frame other than those of the two owners blocks the segment (all ones
    // skips nothing).
    bool segmentBlocked(const Point& from, const Point& to, uint64_t skipA, uint64_t skipB) const;
    // The per-angle reach of the sweeping lights, recomputed when the lights key changed.
    void updateProjectorReach();

    // Actor effects of the frame.
    void addGlowSprite(Animation* animation, int frame, const Point& p, float dirX, float dirY, uint64_t owner,
                       int definitionId, float strength);
    void requestGlow(Animation* animation, float screenX, float screenY, float strength, int material);
    // The request a unit drawn at that screen point answers to, or null.
    const GlowRequest* glowRequestAt(Animation* animation, float screenX, float screenY) const;
    // The excitation of fluorescent material at p, 0..0.85.
    float sampleLocalLight(const Point& p, uint64_t skipOwner) const;
    // One light's share of that excitation, added to `sum`: the blue part of its colour at night, faded over
    // the last 15 % of its reach, nothing when its cone faces away or a model other than its own and the
    // skipped one stands in the way.
    void addLightExcitation(const Light& light, const Point& p, uint64_t skipOwner, float& sum) const;
    // Empties the frame's effect lights and glow requests.
    void clearEffects();

    // Shadow-casting structures (fence pieces, tank walls, decks, filters and helicopter bases): rebuilt when
    // their fingerprint changes, then appended to the instances; answers the fingerprint.
    uint64_t collectStructures(const WorldMap& map, Fences& fences, const WalkwayMap* walkways = nullptr,
                               const Staff* staff = nullptr);
    uint64_t structureFingerprint(const WorldMap& map, const Fences& fences, const WalkwayMap* walkways = nullptr,
                                  const Staff* staff = nullptr) const;
    void collectDecks(const WorldMap& map, const WalkwayMap& walkways, uint64_t& nextId);
    void collectHelicopterBases(const WorldMap& map, const Staff& staff);
    // Fence gates, whose shape follows their frame, appended to the actor instances: with a view, those in or
    // near it.
    void collectGates(const WorldMap& map, const Fences& fences, const WorldRenderer* view = nullptr);
    // Adds a structure instance of the model under the key, built on first need; false when it has no
    // surface.
    bool addStructure(const std::string& key, const Point& position, float angle, uint64_t owner,
                      const std::function<void(LightingAssets::Model&)>& builder,
                      const LightingAssets::Definition* definition, uint8_t firstFlag, float opacity);
    // Erases the structure models no instance uses once there are more than 512.
    void pruneStructureModels();
    // Empties the caches keyed by model, after a model was erased.
    void forgetModelCaches();

    // The frame's steps, in the order the World's draw calls them.
    void prepare(const Scene& scene, ResourceManager* resources, const PlacedObjects& objects, const WorldMap& map,
                 WorldRenderer& view, double worldClock, int viewWidth, int viewHeight, SDL_Renderer* renderer);
    void updateSun(const WorldMap& map, const WorldRenderer& view);
    void drawShadows(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                     const std::function<bool(float x, float y)>& outside);
    // Waits for the shadows drawShadows left to the worker pool on a frame the processor reaches: before
    // anything else draws on that frame.
    void finishShadows() { frameRaster.finish(); }
    // Multiplies the frame by the light target: the hour's ambient, lamp pools, beams and lit surfaces.
    void composite(SDL_Renderer* renderer, WorldRenderer& view, const WorldMap& map, const SDL_Rect& frame);
    // On a software renderer, shades the frame's lit surfaces on the worker pool while the caller goes on to
    // draw the world's objects, after drawShadows and with the frame the composite will be given. The
    // composite takes them when its frame is the one they were shaded for, and shades them itself otherwise.
    void shadeSurfacesAhead(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                            const SDL_Rect& frame);
    // On a software renderer whose output is current, paints the frame's light after finishShadows: the ambient
    // field and the lamps' pools on the light target, read back at once, and the surfaces shaded ahead over the
    // pixels read on the worker pool while the caller draws the world's objects. The composite takes the light
    // when its frame is the one it was painted for, and paints it itself otherwise.
    void paintLightAhead(SDL_Renderer* renderer, WorldRenderer& view, const WorldMap& map, const SDL_Rect& frame);
    // Waits for the surfaces shaded and the light painted ahead: before anything they read may change.
    void finishShadingAhead();
    // Makes the light target current with the frame's ambient field (`fieldVertices`, `uniform` when its
    // vertices have one colour) painted over it; false when the target cannot be made current.
    bool paintAmbientField(SDL_Renderer* renderer, int targetWidth, int targetHeight, bool uniform);
    // The light target of a frame as far as its surfaces: made (or made again at the frame's size), with the
    // ambient field and the lamps' pools painted over it and left current. Daylight when the frame needs no light
    // (by full day with nothing lit in view), Failed when the target cannot be made or made current. With
    // `mayFill`, a field of one colour without pools is not painted: Filled, with the pixel it holds in `fill`.
    enum class LightBase { Failed, Daylight, Painted, Filled };
    struct LightPass {
        int width = 0, height = 0; // the light target's size
        float zoom = 0;            // the light target's pixels per world unit of the view
        bool whiteDay = false;     // the field is white all over and no lamp is on
        bool software = false;     // the renderer is a software one
        uint32_t fill = 0;         // the ARGB pixel of a Filled field
    };
    LightBase paintLightBase(SDL_Renderer* renderer, WorldRenderer& view, const WorldMap& map, const SDL_Rect& frame,
                             SDL_Texture* previous, LightPass& pass, bool mayFill);
    // The multiply of the frame under `to` by the read-back light on a software renderer without a known output
    // surface; false when it could not be done (the light target is then drawn with SDL's multiply blend).
    bool multiplyReadBack(SDL_Renderer* renderer, const SDL_Rect& to, int targetWidth, int targetHeight);
    // Destroys the light target and the actor-mask atlas (the next frame makes them again): for when the zoo
    // is left and nothing draws it.
    void releaseTextures();
    // The glowing patches over the darkened frame, and glints of lamp light on tank water.
    void drawLamps(SDL_Renderer* renderer, const WorldRenderer& view, const SDL_Rect& frame);
    const std::string& lightsReport(std::string& out) const;
    // Draws the glow requested for a unit drawn at that point; through the animations' draw observer.
    void drawGlows(SDL_Renderer* renderer, Animation* animation, float screenX, float screenY, int facing, int frame);

    SceneryLighting classifyScenery(SceneryLighting& out, ResourceManager* resources, const std::string& typePath,
                                    const PlacedObjects::Object& object);
    const LightingAssets::Model* requestModel(const ModelKey& key, Animation* art,
                                              const LightingAssets::Definition& definition, float footprintX,
                                              float footprintY, int frame, bool underwater);
    void addLightMapPatches(Animation* art, int definitionId);
    // A glowing patch of one light material of a frame drawn at (screenX, screenY): its screen region, anchor,
    // textures and definition; the owner, position and depth are the caller's.
    static Light materialPatch(Animation& art, const LightMaterial& part, float screenX, float screenY,
                               CompassDirection direction, int definitionId);
    void cullPatches();
    // The water surface of the tank under a world point; -1e9 when there is none.
    float waterSurfaceAt(double x, double y) const;
    // The visible beams of the sweeping lights, drawn into the current target at the given scale.
    void drawProjectorBeams(SDL_Renderer* renderer, const WorldRenderer& view, float scale);
    // The lights that shine out of a building's windows and signs, cached by model.
    const std::vector<LightingAssets::PointFixture>&
    outwardWindowLights(const LightingAssets::Model& model, const std::vector<LightingAssets::Feature> (&views)[4]);
    // The lights' pools on the ground: per light a grid of points lit by it.
    void buildIrradiance(const WorldMap& map);
    // Empties everything kept by the address of an animation, image or model: the game's data was reloaded.
    void forgetGameData();

    // A check of the shadow code: whether every light's pool box agrees with its points.
    bool receiversCurrent() const;
    // A check of the shadow code: whether the projected surfaces and their owner list agree (as many of each,
    // every surface's instance in the instance list and owning the listed id); true when both are empty.
    bool instancesConsistent() const;

    // The object whose patches and lights prepare is handing out; set for the calls it makes.
    struct Current {
        uint64_t ownerId = 0;
        float x = 0, y = 0, z = 0;
        float screenX = 0, screenY = 0, depth = 0;
        float keyDistance = 0;
        int facing = 0;
        int frame = 0;
        const PlacedObjects::Object* object = nullptr; // its frames follow the object's clock when set
    } current;

    double hourOverride = -1.0;  // 0 or more fixes the hour shown; negative follows the clock
    double clockOverride = -1.0; // 0 or more fixes the phase clock; only the lighting checks set it
    int lampCap = 96;
    std::map<std::string, SceneryLighting> sceneryCache;
    // Per placed object, by its index: its type path, classification and model keys, kept while the object at
    // that index names the same type and art, so that a frame spells out and looks up no path.
    struct ObjectLighting {
        std::string subtype, typeName, extension;
        SceneryLighting info;
        ModelKey main, secondary;
        bool settled = false; // classified for good: before the catalogue is built it is asked again
    };
    std::vector<ObjectLighting> objectLighting;
    std::vector<Light> lights;
    std::vector<Light> patches;
    std::vector<Light> effectLights; // at most 8
    float haloStrength = 120;
    SDL_Renderer* renderer = nullptr;
    const WorldRenderer* view = nullptr;
    const WorldMap* map = nullptr;
    std::vector<SpriteRect> sprites;
    std::map<std::pair<uint64_t, SDL_Texture*>, PatchMask> patchMasks;
    std::vector<Instance> instances;
    std::vector<Instance> actorInstances;
    uint64_t frameCounter = 0;

    // ---- Actors: their collection and models, view clearance, mask atlas and face projection ----
    // What the actor collection reads of the World: its map and view, and the systems whose units it lists.
    struct ActorScene {
        const WorldMap* map = nullptr;
        const WorldRenderer* view = nullptr;
        const Fences* fences = nullptr;
        Animals* animals = nullptr;
        Piles* piles = nullptr;
        const Ambient* ambient = nullptr;
        const PlacedObjects* objects = nullptr;
        Staff* staff = nullptr;
        Guests* guests = nullptr;
    };
    struct ActorModel {
        LightingAssets::Model model;
        uint64_t lastUsed = 0;
    };
    // Animation name, then quantised frame; the names compare byte-wise.
    using ActorKey = std::pair<std::string, int>;
    // One projected surface quad of an actor.
    struct Face {
        float screen[4][2] = {};
        Point world[4];
        float modelHeight[4] = {};
        float depth = 0;
        Point normal;
        Point faceNormal;
        float localLight[3] = {};
        float clearance[4] = {1, 1, 1, 1};
        uint64_t instance = 0;
        float spare[2] = {};
        float box[4] = {}; // min x, min y, width, height
        bool sun = true;
    };
    struct MaskPage {
        SDL_Texture* texture = nullptr;
        int32_t cursorX = 4, shelfY = 4, shelfHeight = 0;
        uint64_t lastUsed = 0;
    };
    struct MaskPlacement {
        int32_t page = 0, x = 0, y = 0, width = 0, height = 0;
    };
    // Where an actor frame's silhouette lies in the atlas; a null texture draws nothing.
    struct MaskRef {
        SDL_Texture* texture = nullptr;
        float left = 0, top = 0, width = 0, height = 0;
        float u = 0, v = 0, du = 0, dv = 0;
        bool mirrored = false;
        bool hasArt = false;
    };

    // The frame's actors: adopts finished builds, lists the units near the view as instances from the centre
    // outwards, adds the gates and projects the actors' faces.
    void collectActors(const ActorScene& scene);
    // Finds or requests the model of an actor frame and appends its instance.
    void addActor(Animation* animation, int frame, const Point& p, float dirX, float dirY, float halfX, float halfY,
                  uint64_t owner, CompassDirection direction);
    CompassDirection actorFacing(const Instance& instance, const WorldRenderer& frameView) const;
    // Turns the selected actor instances' quads into faces ordered by depth, and writes the actor statistics.
    void projectActorFaces(const WorldMap& worldMap, const WorldRenderer& frameView);
    // Rebuilds the per-tile ground level seen from the viewer when the map or the view changed.
    void updateGroundHeights(const WorldMap& worldMap, const WorldRenderer& frameView);
    // A point's height above the viewed ground; -1 when the grid cannot answer. Safe from worker threads.
    float heightAboveGround(const Point& p) const;
    // The first atlas page's texture, made on first need; null when it cannot be made.
    SDL_Texture* atlasPage();
    MaskRef actorMask(const Instance& instance, const WorldRenderer& frameView);
    // Bytes held by the capacities of the lighting's working buffers.
    uint64_t bufferBytes() const;
    // Everything the lighting keeps between frames, in bytes: the working buffers and models above, the sun maps,
    // the shadow receivers, the projected surfaces and their caches, the silhouettes and the textures it made.
    uint64_t heldBytes() const;
    // Gives back all of that: for when the zoo is left and nothing draws it. Waits for the background builds
    // and sun jobs still running; the next lit frame makes everything again.
    void releaseFrameCaches();

    std::map<ActorKey, ActorModel> actorModels;
    std::map<ActorKey, PendingModel> pendingActorModels;
    std::unordered_set<uint64_t> submergedActors;
    std::vector<Face> actorFaces;
    std::vector<Face> actorFaceScratch;
    std::vector<std::pair<size_t, size_t>> actorSelection; // (actor instance, first face)
    std::vector<float> actorLight;                         // RGB per selected instance
    std::vector<uint64_t> faceKeys, faceKeyScratch;
    int32_t maskAtlasSize = 2048;
    std::vector<MaskPage> maskPages;
    std::map<const SDL_Surface*, MaskPlacement> masks;
    SDL_Renderer* maskRenderer = nullptr; // the renderer that owns the atlas pages
    // On a software renderer, each atlas texture's texels as the processor reads them (alpha 0 or 255), written
    // with the texture: the lit surfaces are then drawn by the lighting's own raster.
    std::map<SDL_Texture*, ShadowTexels> maskTexels;
    void mirrorMasks(SDL_Texture* texture, const SDL_Rect& rect, const uint32_t* pixels, int pitch);
    int maskWatch = 0;
    std::vector<float> viewGround;
    // Per tile, the highest terrain corner the line of sight towards the viewer can meet from it on.
    std::vector<float> viewReach;
    uint32_t viewGroundCounter = 0;
    int32_t viewGroundRotation = -1;
    int32_t viewGroundWidth = 0, viewGroundHeight = 0;
    float viewGroundScale = 0;
    float viewGroundFloor = 0;
    const WorldMap* viewGroundMap = nullptr;
    uint64_t bufferTotal = 0;
    // ---- end of the actors ----
    std::map<ModelKey, LightingAssets::Model> models;
    std::map<ModelKey, PendingModel> pendingModels;
    double phaseClock = 0;
    std::vector<size_t> projectors;
    // Per sweeping light, per receiver, per receiver point: four intensities.
    std::vector<std::vector<std::vector<std::array<float, 4>>>> projectorSamples;
    std::map<std::pair<uint64_t, size_t>, ProjectorReach> projectorReach;
    std::vector<GlowRequest> glowRequests; // at most 64
    std::unordered_set<const Animation*> glowingAnimations;
    std::map<const LightingAssets::Model*, std::vector<LightingAssets::PointFixture>> windowLightCache;
    const Fences* fences = nullptr;
    std::vector<std::vector<IrradiancePoint>> irradiance;
    std::vector<LightBounds> lightBounds;
    std::vector<SDL_Vertex> fieldVertices;
    std::vector<int> fieldIndices;
    std::vector<int> paintedFieldIndices; // the ambient field's triangles not all of the clear's colour
    std::vector<SDL_Vertex> poolVertices; // the lamps' pools on the ground, added over the field
    std::vector<int> poolIndices;
    uint64_t irradianceKey = 0;
    uint64_t irradianceBuilds = 0;
    uint64_t sceneKey = 0;
    uint64_t sunSceneKey = 0;
    std::set<std::pair<uint64_t, const LightingAssets::Model*>> selection;
    float selectionX = 0, selectionY = 0, selectionZoom = 0;
    int selectionRotation = -1;
    uint64_t selectionHash = 0;
    std::unordered_map<const LightingAssets::Model*, int> modelShadowCache;
    uint64_t lightsKey = 0;
    uint64_t structureKey = 0;
    std::map<std::string, LightingAssets::Model> structureModels;
    std::vector<Instance> structureInstances;
    std::map<std::string, LightingAssets::Model> gateModels;
    float viewWidth = 0, viewHeight = 0;
    SDL_Texture* lightTarget = nullptr;
    int lightTargetWidth = 0, lightTargetHeight = 0;
    SDL_Renderer* lightTargetRenderer = nullptr; // the renderer that owns the light target
    // The ambient field as last painted, of the light target's size, and the hash of its vertex colours: a field
    // whose colours stay is copied from here instead of painted again. Owned by the light target's renderer.
    SDL_Texture* ambientPicture = nullptr;
    uint64_t ambientPictureKey = 0;
    // The light target read back for the multiply on the processor, and its copy in the frame's pixel format.
    std::vector<uint32_t> lightPixels, convertedPixels;
    // The frame read back from a software renderer whose output surface is not known, multiplied and copied
    // back, in bands of rows from the top that take turns in these pictures. Owned by the light target's
    // renderer.
    std::vector<SDL_Texture*> framePictures;
    int framePictureWidth = 0, framePictureHeight = 0;
    bool readBackWarned = false; // a read-back that stopped part way is told once
    void releaseFramePictures();
    int rendererWatch = 0;
    double hour = 12;
    SkyState sky = [] {
        SkyState s;
        s.sunStrength = 1;
        return s;
    }();
    Statistics statistics;
    bool lightTargetFailed = false;
    std::unordered_map<SDL_Surface*, int> surfaceCache;
    // The animation generation of the game's data the address-keyed caches were filled under.
    uint32_t dataGeneration = 0;

    // Light projection: the spatial index of the instances and lights over cells of 4 x 4 tiles.
    struct CellHash {
        size_t operator()(uint64_t key) const; // FNV-1a over the key's bytes, least significant first
    };
    using CellMap = std::unordered_map<uint64_t, std::vector<size_t>, CellHash>;
    static int32_t cellOf(float v);
    static uint64_t cellKey(int32_t cx, int32_t cy);
    // Rebuilds both cell maps from the instance and light lists; every change to either list needs it before
    // the next query. Non-finite positions, reaches and footprints are left out, cell ranges kept to the map.
    void indexInstances();
    // The RGB exposure (each in [0, 1)) of the indexed lights of the point's cell, unless skipped, and of the
    // effect lights; ground-only lights never count, sweeping beams only when asked for.
    std::array<float, 3> localLightAt(const Point& p, const Point& normal, uint64_t selfId, bool skipIndexed,
                                      bool includeSweeping) const;
    // Whether both maps agree with exhaustive tests around every light.
    bool occlusionIndexMatches() const;
    CellMap instanceCells, lightCells;
    int32_t cellLow = -1, cellHigh = 0; // the cell range kept, set by indexInstances
    uint64_t indexKey = 0;              // the lights key the index was built under
    bool indexBuilt = false;
    // The indexed lamps' exposure alone: no effect lights, no sweeping beams, no ground-only lights.
    std::array<float, 3> lampLightAt(const Point& p, const Point& normal, uint64_t selfId) const;

    // Irradiance: the lamp light on the ground (`irradiance`, one grid per light), on the surface quads of the
    // budgeted instances (`surfaceLight`, RGB per quad) and the sweeping beams' corner values without their cone
    // (`projectorSamples`), each kept across builds under content keys.
    using Rgb = std::array<float, 3>;
    struct LightFieldEntry {
        std::vector<IrradiancePoint> samples;
        uint64_t lastUse = 0;
    };
    struct SurfaceLightEntry {
        std::vector<Rgb> quads;
        uint64_t lastUse = 0;
        std::vector<std::vector<std::array<float, 4>>> sweep; // per sweeping beam, per quad
    };
    std::vector<std::vector<Rgb>> surfaceLight;
    std::map<uint64_t, LightFieldEntry> lightFieldCache;
    std::map<uint64_t, SurfaceLightEntry> surfaceLightCache;
    uint64_t irradianceGeneration = 0;

    // Model projection: the surface quads of the budgeted instances in the current view, in drawing order,
    // cached per instance pose. An instance's first flag lights its view-facing surfaces at any time, the
    // second only in the dark; the on-ground flag keeps it out of the sun maps.
    struct CornerValues {
        float value[4] = {0, 0, 0, 0};
    };
    struct ProjectedSurface {
        float screen[4][2] = {}; // relative to the screen point of the world origin
        Point corners[4];        // world
        float heights[4] = {};   // model-space z
        float depth = 0;
        Point samplingNormal, facingNormal;
        float lampLight[3] = {0, 0, 0};
        float clearance[4] = {1, 1, 1, 1};
        uint64_t instance = 0;
        uint64_t quad = 0;
        float bounds[4] = {}; // min x, min y, width, height
        uint8_t lit = 1;
    };
    struct ProjectionEntry {
        std::vector<ProjectedSurface> surfaces;
        uint64_t lastUse = 0;
        std::array<std::vector<CornerValues>, 2> sun;
        uint64_t sunGeneration[2] = {0, 0};
    };
    void projectModels(const WorldRenderer& view);
    // The selected instances with a model whose quads fit, in instance order, within the frame's surface
    // budget (the shadow range, at most 80,000 quads).
    std::vector<size_t> budgetedInstances() const;
    void carryProjectedSun(int slot);
    void keepProjectedSun();
    // Drops every cached projection (a model was erased, its address may come back); the next frame projects anew.
    void forgetProjections();
    std::vector<ProjectedSurface> projectedSurfaces;
    std::array<std::vector<CornerValues>, 2> projectedSun;
    uint64_t projectedSunGeneration[2] = {0, 0};
    std::vector<uint64_t> projectedInstanceIds;
    uint64_t projectionGeneration = 0;
    bool projectedOnce = false;
    uint64_t projectedSignature = 0, projectedViewKey = 0;
    int projectedRotation = -1;
    float projectedHeightScale = 0;
    std::unordered_map<uint64_t, ProjectionEntry> projectionCache;
    uint64_t projectionViewKey = 0;
    uint64_t projectionUse = 0;
    std::vector<ProjectionEntry*> surfaceEntries;
    std::vector<uint32_t> surfaceSelection;
    std::vector<uint64_t> selectionKeys;
    std::vector<ProjectionEntry*> selectionEntries;
    std::vector<uint64_t> surfaceOrder, surfaceOrderScratch;
    std::vector<uint32_t> surfacePositions; // per concatenated position, its selection index

    // The sun: two slots hold the sun maps of the two quantised hours around the lighting hour, over one square
    // of the map near the view. Background jobs build maps ahead from snapshots of their own; the frame takes
    // them over when they still fit and builds a map itself only when none does.
    struct OccluderQuad {
        Point corners[4];
        Point normal;
        uint32_t owner = 0;
    };
    struct SunScene {
        uint64_t structureHash = 0;
        uint64_t projectionGeneration = 0;
        std::vector<OccluderQuad> occluders;
        std::vector<std::array<Point, 4>> corners;
        std::vector<Point> samplingNormals;
        std::vector<uint32_t> owners;
        std::vector<uint8_t> lit;
        std::vector<uint64_t> selectionKeys;
        std::vector<uint32_t> surfaceSelection;
        std::vector<uint32_t> quads;
    };
    struct SunGround {
        uint64_t receiverGeneration = 0;
        std::vector<Point> positions, normals;
    };
    struct SunTerrain {
        int32_t changeCounter = 0;
        bool flat = false;
        float flatHeight = 0;
        std::vector<std::array<Point, 4>> quads;
    };
    struct SunJob {
        double time = 0;
        float originX = 0, originY = 0, extent = 0;
        std::shared_ptr<const SunScene> scene;
        std::shared_ptr<const SunGround> ground;
        std::shared_ptr<const SunTerrain> terrain;
        std::vector<float> opacities;
        int32_t resolution = 0;
        float softness = 0;
        LightingAssets::SunDepth depth;
        std::vector<CornerValues> surfaceValues;
        std::vector<float> receiverValues;
        SunCellIndex surfaceCells, groundCells;
        void run();
    };
    using SunFuture = std::future<std::shared_ptr<SunJob>>;

    SunFuture launchSunJob(const WorldMap& map, double time, float originX, float originY, float extent);
    bool adoptSunJob(int slot, const std::shared_ptr<SunJob>& job, double time, float originX, float originY,
                     float extent, const WorldMap& map);
    void retireSunJobs();
    // Builds slot s on the calling thread from the live state.
    void computeSunSlot(int slot, const WorldMap& map, double time, float originX, float originY, float extent);
    // A finished job's result, or null when it failed: the failure is logged once and the job dropped.
    std::shared_ptr<SunJob> takeSunJob(SunFuture& future);
    // Waits for every background sun job; the destructor's first step.
    void finishSunJobs();

    std::array<LightingAssets::SunDepth, 2> sunSlots;
    uint64_t sunSlotsSceneKey = 0; // the instance signature the slots were built for
    float sunOrigin[2] = {0, 0};
    float sunExtent = 0;
    float sunBlend = 0;
    uint64_t structureHashSeen = 0;
    std::array<SunCellIndex, 2> groundCells, surfaceCells;
    std::vector<float> sunOpacity;
    std::array<SunFuture, 3> pendingSunJobs;
    float pendingSunOrigin[2] = {0, 0};
    float pendingSunExtent = 0;
    bool pendingSunValid = false;
    SunFuture nextSunJob;
    std::vector<SunFuture> retiredSunJobs;
    std::shared_ptr<const SunScene> sunScene;
    std::shared_ptr<const SunGround> sunGround;
    std::shared_ptr<const SunTerrain> sunTerrain;
    uint64_t sunVersion = 0;
    bool gpuSunReady = false, gpuAtlasBuilt = false;
    bool sunFailureLogged = false;

    // ---- Shadow receivers, shadow drawing and the lit surfaces ----
    // A lit surface's four corner values against a map's static layer, never shadowed by its own instance.
    static CornerValues staticSunAt(const LightingAssets::SunDepth& depth, const ProjectedSurface& surface);
    std::vector<uint8_t> actorSkipScratch; // per actor: stands on the ground, so out of the sun maps
    // The projection receivers are built for; two views are equal only when all eight fields are.
    struct GroundView {
        int32_t rotation = 0;
        float heightRatio = 0; // height scale over tile height; 0 with the heights off
        float xAxis[2] = {0, 0}, yAxis[2] = {0, 0}, zAxis[2] = {0, 0};
        static GroundView of(const WorldRenderer& view);
        bool operator==(const GroundView& o) const;
    };
    struct ReceiverPoint {
        Point position, normal;
        float shade = 0, sun0 = 0, sun1 = 0;
    };
    // A quarter-tile quad of ground or wall; its screen corners are relative to the screen point of the origin.
    struct Receiver {
        Point corner[4];
        float screen[4][2] = {};
        Point normal;
        uint32_t point[4] = {0, 0, 0, 0};
    };
    // The corner heights of a block of tiles, copied from the map so that a background build never reads it.
    struct TerrainCopy {
        struct Corners {
            std::array<int32_t, 4> corner{};
        };
        int32_t width = 0, height = 0, minHeight = 0, maxHeight = 0; // of the whole map
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;                      // the tiles held
        std::vector<Corners> tiles;
        // Copies the rectangle grown by `rim` tiles on every side, clamped to the map.
        static TerrainCopy of(const WorldMap& map, int x0, int y0, int x1, int y1, int rim);
        const Corners* tile(int x, int y) const {
            return x >= x0 && y >= y0 && x < x1 && y < y1 ? &tiles[size_t(y - y0) * size_t(x1 - x0) + size_t(x - x0)]
                                                          : nullptr;
        }
    };
    // One background build of the receivers of a rectangle.
    struct ReceiverJob {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint64_t mapVersion = 0;
        GroundView view;
        TerrainCopy terrain;
        std::vector<float> heights;
        int32_t gridWidth = 0, gridHeight = 0;
        float minHeight = 0;
        std::vector<Receiver> receivers;
        std::vector<ReceiverPoint> points;
    };
    using ReceiverFuture = std::future<std::shared_ptr<ReceiverJob>>;
    // Appends the receivers and points of the tiles x0 <= x < x1, y0 <= y < y1; `heights` is the per-view ground
    // grid (gridWidth x gridHeight) of updateGroundHeights. Touches no lighting state.
    static void buildGround(const WorldMap& map, const GroundView& view, const std::vector<float>& heights,
                            int gridWidth, int gridHeight, float minHeight, int x0, int y0, int x1, int y1,
                            std::vector<Receiver>& receivers, std::vector<ReceiverPoint>& points);
    static void buildGround(const TerrainCopy& map, const GroundView& view, const std::vector<float>& heights,
                            int gridWidth, int gridHeight, float minHeight, int x0, int y0, int x1, int y1,
                            std::vector<Receiver>& receivers, std::vector<ReceiverPoint>& points);
    // Keeps the receiver set fitting the view: adopts a finished build, starts one ahead of need or rebuilds.
    void prepareReceivers(const WorldMap& map, const WorldRenderer& view);
    // Samples the points of `missedPoints` against slot k's static layer.
    void sampleMissed(int slot);
    // Drops the pending receiver build and the receiver set: the map is about to be replaced.
    void forgetReceivers();
    // Waits for the receiver builds still running; part of the destructor.
    void finishReceiverJobs();

    std::vector<Receiver> receivers;
    std::vector<ReceiverPoint> receiverPoints, previousPoints;
    std::vector<int32_t> pointMatch, matchGrid, matchNext;
    std::vector<uint32_t> missedPoints;
    uint64_t receiverSunGeneration[2] = {0, 0};
    ReceiverFuture receiverJob;
    std::vector<ReceiverFuture> retiredReceiverJobs;
    int32_t builtRect[4] = {0, 0, -1, -1};
    int32_t builtRotation = -1;
    uint64_t builtMapVersion = 0;
    GroundView builtView;
    uint64_t receiverGeneration = 0;
    uint64_t receiverBuilds = 0; // synchronous builds and adoptions, for the checks

    // Shadow drawing on the processor: the ground and wall receivers, then the sprite shadows of units.
    void refreshPointSun();
    void drawSpriteShadows(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                           const std::function<bool(float x, float y)>& filter);
    std::vector<uint8_t> liveFlags, shadeBytes;
    std::vector<uint32_t> visibleReceivers;
    // The receivers on screen and the points they use, kept while the receiver set and the view's place and size
    // stay (the key hashes them); only these are shaded and drawn on the processor.
    void keepOnScreenReceivers(float originX, float originY);
    std::vector<uint32_t> onScreenReceivers, onScreenPoints;
    std::vector<uint32_t> onScreenPointStart, onScreenPointReceivers; // per point, the receivers on screen using it
    uint64_t onScreenKey = 0;
    // The shades of the frame at slot blend b: `shadeBytes` of every point a receiver on screen may show, and
    // `visibleReceivers`. Only points the sun maps shade (`shadedPoints`, with their receivers) and points actors may
    // shade are worked out; every other point's shade is 0.
    void shadeOnScreen(float b);
    std::vector<uint32_t> shadedPoints, shadedReceivers, liveNow, wasLive;
    uint64_t shadedKey = 0;
    uint64_t shadeFrame = ~uint64_t{0};
    std::vector<SDL_Vertex> shadowVertices;
    std::vector<int> shadowIndices;
    // The pixels of a texture target that the shadow raster reads, shades and writes back; settled at the end
    // of each frame's shadows.
    ShadowStore shadowStore;
    ShadowStore surfaceStore; // the light target's pixels that the lit surfaces' raster reaches
    // The raster of the ground's and the units' shadows and of the lit surfaces, one after another in a frame.
    ShadowRaster frameRaster;
    std::unordered_map<const LightingAssets::Model*, float> modelHeights;
    uint32_t drawnShadowQuads = 0, drawnSpriteShadows = 0;
    // The alpha of the sprite frames whose shadows the processor lays itself, by source picture and whether
    // the baked shadows are left out; forgotten with the picture.
    std::map<std::pair<const SDL_Surface*, bool>, ShadowTexels> shadowTexels;
    // The texels of the texture litQuad answered for a frame; null when the processor cannot see them.
    const ShadowTexels* silhouetteOf(Animation& art, CompassDirection facing, int frame, SDL_Texture* texture);
    // The card's ground pass: one vertex per receiver point (made again after a receiver rebuild), six indices
    // per receiver drawn.
    std::vector<GpuLighting::GroundVertex> groundVertices;
    std::vector<uint32_t> groundIndices;
    uint64_t groundVertexGeneration = ~uint64_t{0};
    // The shadow-surface module's ground pass: refreshed once per sun frame (or after a receiver rebuild), it keeps
    // the card's points, quads and point sun values keyed by this lighting's identity, and the order of the
    // receivers to draw: those in static shadow on screen, and the unlit ones that live points touch.
    bool drawCardGround(SDL_Renderer* renderer, const WorldRenderer& view,
                        const std::function<bool(float x, float y)>& filter);
    void refreshCardGround(float originX, float originY);
    bool receiverOnScreen(const Receiver& q, float originX, float originY) const;
    GpuSurfaces::Identity groundIdentity;
    uint64_t gpuFrame = ~uint64_t{0}, gpuFrameGeneration = ~uint64_t{0};
    bool gpuReady = false;
    uint64_t gpuGroundKey = GpuSurfaces::kNone, gpuSunKey = GpuSurfaces::kNone; // of the last refresh
    std::vector<uint32_t> gpuOrder, gpuDrawList, liveBits, litReceivers;
    uint64_t litSunKey = GpuSurfaces::kNone, adjacencyKey = GpuSurfaces::kNone;
    std::vector<uint8_t> litFlags;
    std::vector<uint32_t> pointReceiverStart, pointReceivers, receiverStamp;
    uint32_t stamp = 0;

    // The lit surfaces: every projected surface of a model in view as a mask quad coloured by its light.
    struct MaskPlacementLit {
        SDL_Texture* texture = nullptr;
        float bounds[4] = {0, 0, 0, 0}; // x, y, w, h in screen units
        float uv[4] = {0, 0, 0, 0};     // mu, mv, mw, mh
        bool mirrored = false, mapped = false;
    };
    // The fixed shading of a frame: the sun vector, the direct strength and the flat reference.
    struct SurfaceShading {
        Point sun;
        float direct = 0, reference = 0.65f;
    };
    static SurfaceShading surfaceShading(float elevation, float sunX, float sunY);
    // What the shading of a frame's lit surfaces takes beyond the lighting's own lists: the projection's
    // origin and the view, the sky, the light target's zoom and the lists' sizes.
    struct SurfaceShadeFrame {
        float originX = 0, originY = 0, zoom = 0, viewZoom = 0, mapMiddleX = 0;
        double hour = 0;
        int rotation = 0;
        std::array<float, 4> view{};
        float elevation = 0, lampStrength = 0, sunBlend = 0;
        SurfaceShading shading;
        bool painting = false, lampsOn = false, staticSun = false;
        size_t statics = 0, actors = 0, staticSurfaces = 0, actorFaces = 0, effectLights = 0;
        uint64_t projection = 0;
        bool operator==(const SurfaceShadeFrame& other) const;
    };
    SurfaceShadeFrame surfaceShadeFrame(const WorldRenderer& view, float zoom, float mapMiddleX) const;
    // The instances' sky, their masks and the sun's near corners of the frame.
    void surfaceInputs(const WorldRenderer& view, float mapMiddleX, const std::function<void(const char*)>& label);
    // The surfaces in view put in drawing order and shaded: on the card's list, or into the shaded slices on
    // the worker pool (their count returned).
    size_t shadeSurfaces(const SurfaceShadeFrame& frame, bool onCard);
    void drawSurfaceLighting(SDL_Renderer* renderer, WorldRenderer& view, float zoom, float mapMiddleX);
    float sunShadowAt(const Point& p, const Point& normal, size_t receiverId) const;
    void flushSurfaceBatch(SDL_Renderer* renderer);
    // Whether every mask of the frame has its texels on the processor, for the lighting's raster to paint with.
    bool masksOnProcessor() const;
    // The shaded slices' polygons drawn by the begun raster, every mask's texels being on the processor; answers
    // the number of surfaces drawn. Reads only the slices and the masks' texels.
    uint32_t paintSurfaces(ShadowRaster& raster, size_t sliceCount) const;
    // The static surfaces' cull made again after a new projection.
    void refreshStaticCull();
    // Whether any surface, an actor's or a static one, is lit within the view: the others shade nothing.
    bool anySurfaceToShade(const WorldRenderer& frameView);
    std::vector<SDL_Vertex> surfaceVertices;
    std::vector<int> surfaceIndices;
    SDL_Texture* surfaceBatchTexture = nullptr;
    // A polygon vertex of the clip path: the geometry vertex and its terrain distance.
    struct ClipVertex {
        SDL_Vertex v;
        float terrain;
    };
    // The shaded polygons of a run of surfaces in drawing order, with the clip path's scratch.
    struct ShadedSlice {
        struct Polygon {
            SDL_Texture* texture;
            uint32_t first, count;
        };
        std::vector<SDL_Vertex> vertices;
        std::vector<Polygon> polygons;
        std::vector<ClipVertex> poly, scratch;
        void clear() {
            vertices.clear();
            polygons.clear();
        }
        void add(SDL_Texture* texture, const ClipVertex* corners, size_t count) {
            polygons.push_back({texture, static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(count)});
            for (size_t i = 0; i < count; ++i)
                vertices.push_back(corners[i].v);
        }
    };
    std::vector<uint32_t> shadeOrder; // statics' and actor faces' indices in drawing order
    // The static surfaces' depth, screen bounds and lit flag side by side, made once per projection: the
    // drawing order and the view's cull read these rather than the whole surfaces.
    struct SurfaceCull {
        float depth;
        float bounds[4];
        uint8_t lit;
    };
    std::vector<SurfaceCull> staticCull;
    uint64_t staticCullGeneration = ~uint64_t{0};
    // The lit statics in view, in order, each with the deepest static depth up to it (what the actors' faces
    // are ordered against), kept for the cull and the view they were found for.
    std::vector<uint32_t> visibleStatics;
    std::vector<float> visibleReach;
    uint64_t visibleGeneration = ~uint64_t{0};
    size_t visibleCount = 0;
    std::array<float, 4> visibleView{};
    std::vector<ShadedSlice> shadedSlices;
    std::vector<uint8_t> nearCorners;
    std::vector<std::array<uint8_t, 4>> instanceSky;
    std::vector<MaskPlacementLit> instanceMasks;
    uint32_t surfaceDraws = 0, surfacesDrawn = 0; // draw calls and surfaces of the last call
    // The surfaces shaded ahead: the frame they were shaded for, whether the inputs and the slices are there,
    // the slices' count and the job shading them.
    SurfaceShadeFrame aheadFrame;
    bool shadedAhead = false, aheadShaded = false;
    size_t aheadSlices = 0;
    PoolTask aheadJob;
    // The light painted ahead: the frame and the pass it was painted for, whether it is there and the surfaces
    // its raster drew, the raster and the picture over `lightPixels` it draws into, and its job.
    SDL_Rect lightAheadFrame{};
    LightPass lightAheadPass;
    bool lightAhead = false, lightAheadPainted = false;
    uint32_t lightAheadDrawn = 0;
    ShadowRaster lightRaster;
    SDL_Surface* lightAheadPicture = nullptr;
    PoolTask lightJob;

    // ---- The lit surfaces on the graphics card ----
    // The OpenGL path: one record per surface drawn, in drawing order, and the runs sharing a mask texture;
    // refilled by every call that takes it. A failed draw latches the fallback for the life of this object.
    std::vector<GpuLighting::Face> gpuFaces;
    std::vector<GpuLighting::SurfaceBatch> gpuBatches;
    bool gpuSurfaceFailed = false;
    // The shadow-surface module's path (one mask page, no lit sweeping or effect lights): its buffers, made on
    // first use. True when the module drew every surface; `prepared` runs once the buffers are built.
    struct CardSurfaces;
    struct CardSurfacesDeleter {
        void operator()(CardSurfaces* p) const;
    };
    std::unique_ptr<CardSurfaces, CardSurfacesDeleter> cardSurfaces;
    bool drawCardSurfaces(SDL_Renderer* renderer, const SurfaceShading& shading, float zoom, float originX,
                          float originY, const std::function<void()>& prepared);
    // ---- end of the receivers and shadow drawing ----

    // ---- The OpenGL lighting and the sun atlas it builds ----
    // The caster list holds the terrain, the projected surfaces and the model quads of the instances outside the
    // projection budget; it is remade when the scene, the projection or the view's rotation changes. The actor
    // list is remade on every call.
    GpuLighting gpuLighting;
    std::vector<GpuLighting::Triangle> casterTriangles, actorTriangles;
    uint64_t casterGeneration = 0, casterSceneHash = 0, casterProjection = 0;
    int32_t casterRotation = -1;
    // The sun step's card branch (KX_LIGHTING_GPU "atlas"): true when the card built both atlases for t0.
    bool buildGpuSunAtlas(const WorldMap& map, const WorldRenderer& view, double t0);
    // The tap offset of the sun maps' five-tap lookup at a time of day: wider as the sun weakens, 0 (hard edges)
    // with sun shadows off.
    static float sunSoftnessAt(double time);
    // Hands the processor slots to the card when its lighting is in use; sets gpuSunReady.
    void uploadSunSlots();
};

// Switches of the lighting checks around their comparison renders: draw no lit surfaces; send every surface
// through the clip path.
extern bool skipSurfaceLighting;
extern bool forceSurfaceClip;

// The smallest margin of the line of sight from p towards the viewer above the terrain (negative when the
// terrain hides p); `scale` is tile rows per height unit.
float viewClearance(const WorldMap& map, int rotation, float scale, const LightingAssets::Point& p);
// viewClearance, the march cut short by the lighting's reach grid where it was made for this map, rotation and
// scale (the same answer).
float boundedViewClearance(const DayNightLighting& lighting, const WorldMap& map, int rotation, float scale,
                           const LightingAssets::Point& p);
// viewClearance on the lighting's stored map under the view's rotation and scale; 1 without a map.
float actorViewClearance(const DayNightLighting& lighting, const LightingAssets::Point& p, const WorldRenderer& view);
// The compass direction in which a heading at a map point points on the screen.
CompassDirection screenFacing(const WorldRenderer& view, float x, float y, float dx, float dy);
// The integer part of t x 1000 / d, computed in 64 bits (0 for a value that is not finite).
int64_t actorFrameFromTime(double seconds, double frameMs);
// A frame wrapped into 0..frames-1, negatives taken as 0; at most 12 representatives for a longer animation.
int wrapActorFrame(int64_t frame, int frames);
int quantiseActorFrame(int frame, int frames);
// The flat model of a pile's frame, lying on the ground; empty when the frame has no opaque pixel.
LightingAssets::Model flatPileModel(Animation& art, int frame);
// Orders the low 32 bits of each key (face indices) by the depths in the high 32 bits with a stable radix sort;
// `scratch` is reused.
void sortFaceKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch);
// The side of the actor mask atlas for a renderer's largest texture side (0 when it names none).
int maskAtlasSide(bool haveRenderer, int maxTextureSize);
// The sort key of a face's depth at index i.
uint64_t faceDepthKey(float depth, uint32_t index);

// The light target's size for a frame: the longer side at most 640, the ratio kept, computed in integers.
void lightTargetSize(int width, int height, int& targetWidth, int& targetHeight);
// The glint hash of a water cell.
uint32_t glintHash(int32_t u, int32_t v);

// How much of a directed light's cone covers p, 0..1; 1 for an undirected light.
float coneFactor(const DayNightLighting::Light& light, const LightingAssets::Point& p);
// The keys of structure shapes: a tank wall of a height, and a fence piece's art, frame, height and rise.
std::string structureTankKey(int wallHeight);
std::string structureFenceKey(const std::string& artName, int frame, int height, int rise);
// A fence piece's shape from its sprite: thin boxes over the opaque pixels of the frame.
void fenceShape(LightingAssets::Model& model, Animation& art, int frame, int height, bool glass, bool post, float base);
// The fluorescent material of a type, 0 for none.
int fluorescenceMaterial(const std::string& typePath);
// Whether a type path of this length could name a fluorescent type (a quick test before the path is made).
bool fluorescentPathLength(size_t length);

namespace LightingAssets {
// The effect a frame of an action makes (camera flashes, shocks), 0 for none.
int effectFor(const std::string& typePath, const std::string& action, int frame);
} // namespace LightingAssets

} // namespace kx1
