#pragma once
// The day-night lighting of one World, held by value in it: the hour and sky of the frame, the frame's lights,
// glowing patches and model instances, the short-lived light effects of actors, and the shadow-casting
// structures with the models they share. Main thread, except the light arrival functions, which worker
// threads call while the lists do not change.

#include "lighting/LightingModel.h"
#include "lighting/TimeOfDay.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kx1 {

class Fences;
class WorldMap;
class WorldRenderer;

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

    DayNightLighting() = default;
    DayNightLighting(const DayNightLighting&) = delete;
    DayNightLighting& operator=(const DayNightLighting&) = delete;

    // Chooses the frame's hour: the hour override when it is 0 or more, else the cycle's hour of the world
    // clock; stores it with its sky. The clock override, when 0 or more, replaces the world clock as the phase
    // clock of flicker and sweeps without changing the hour.
    void chooseHour(double worldClock);

    // Erases everything kept for a surface that is being released.
    void forgetSurface(SDL_Surface* surface) { surfaceCache.erase(surface); }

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
    // Empties the frame's effect lights and glow requests.
    void clearEffects();

    // Shadow-casting structures (fence pieces and tank walls): rebuilt when their fingerprint changes, then
    // appended to the instances; answers the fingerprint.
    uint64_t collectStructures(const WorldMap& map, Fences& fences);
    uint64_t structureFingerprint(const WorldMap& map, const Fences& fences) const;
    // Adds a structure instance of the model under the key, built on first need; false when it has no
    // surface.
    bool addStructure(const std::string& key, const Point& position, float angle, uint64_t owner,
                      const std::function<void(LightingAssets::Model&)>& builder,
                      const LightingAssets::Definition* definition, uint8_t firstFlag, float opacity);
    // Erases the structure models no instance uses once there are more than 512.
    void pruneStructureModels();
    // Empties the caches keyed by model, after a model was erased.
    void forgetModelCaches();

    double hourOverride = -1.0;  // 0 or more fixes the hour shown; negative follows the clock
    double clockOverride = -1.0; // 0 or more fixes the phase clock; only the lighting checks set it
    int lampCap = 96;
    std::vector<Light> lights;
    std::vector<Light> patches;
    std::vector<Light> effectLights; // at most 8
    float haloStrength = 120;
    SDL_Renderer* renderer = nullptr;
    const WorldRenderer* view = nullptr;
    const WorldMap* map = nullptr;
    std::vector<Instance> instances;
    std::vector<Instance> actorInstances;
    double phaseClock = 0;
    std::vector<size_t> projectors;
    // Per sweeping light, per receiver, per receiver point: four intensities.
    std::vector<std::vector<std::vector<std::array<float, 4>>>> projectorSamples;
    std::map<std::pair<uint64_t, size_t>, ProjectorReach> projectorReach;
    std::vector<GlowRequest> glowRequests; // at most 64
    std::unordered_set<const Animation*> glowingAnimations;
    std::unordered_map<uint64_t, int> irradianceCache;
    std::unordered_map<uint64_t, int> surfaceIrradianceCache;
    std::unordered_map<const LightingAssets::Model*, int> modelShadowCache;
    uint64_t lightsKey = 0;
    uint64_t structureKey = 0;
    std::map<std::string, LightingAssets::Model> structureModels;
    std::vector<Instance> structureInstances;
    std::map<std::string, LightingAssets::Model> gateModels;
    float viewWidth = 0, viewHeight = 0;
    double hour = 12;
    SkyState sky = [] {
        SkyState s;
        s.sunStrength = 1;
        return s;
    }();
    std::unordered_map<SDL_Surface*, int> surfaceCache;
};

// How much of a directed light's cone covers p, 0..1; 1 for an undirected light.
float coneFactor(const DayNightLighting::Light& light, const LightingAssets::Point& p);
// The keys of structure shapes: a tank wall of a height, and a fence piece's art, frame, height and rise.
std::string structureTankKey(int wallHeight);
std::string structureFenceKey(const std::string& artName, int frame, int height, int rise);
// A fence piece's shape from its sprite: thin boxes over the opaque pixels of the frame.
void fenceShape(LightingAssets::Model& model, Animation& art, int frame, int height, bool glass, bool post, float base);
// The fluorescent material of a type, 0 for none.
int fluorescenceMaterial(const std::string& typePath);

namespace LightingAssets {
// The effect a frame of an action makes (camera flashes, shocks), 0 for none.
int effectFor(const std::string& typePath, const std::string& action, int frame);
} // namespace LightingAssets

} // namespace kx1
