#pragma once
// The buildings, scenery, toys, shelters and rocks placed on the zoo map: their records, their types'
// definition files and art (idle and named animations, recolourable buildings, footprints), the timers that
// play use animations and explosions, picking under a screen point, and the painter of the ground, which
// merges the objects with the frame's draw list and paints everything back to front.
//
// Main thread only. Every Animation* here belongs to the resource manager; the caches only point at it.

#include "foundation/Fnv1a.h"
#include "objects/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class Animation;
class ResourceManager;
class WorldMap;
class WorldRenderer;
class ZooReader;

class PlacedObjects {
public:
    struct ColorSlot {
        int titleId = 0;
        int defaultIndex = 0;
        int colorCount = 16;
        std::vector<std::string> palettes;
        std::vector<uint32_t> uiColors; // bytes red, green, blue, alpha in that order
    };
    struct ColorReplacement {
        std::string fullPalette;
        int firstColor = 232;
        std::vector<ColorSlot> slots;
    };

    struct Object {
        std::string entityClass;
        std::string subtype;
        std::string typeName;
        std::string label;
        std::string definitionExtension = ".ai";
        float x = 0, y = 0;
        float height = 0;
        int facing = 0;
        bool edgeObject = false;
        bool playerBuilt = false;
        int id = 0;
        std::string displayName;
        float price = -1;
        double income = 0;
        double upkeepPaid = 0;
        std::map<std::string, int32_t> attributes;
        int savedState = 0;       // kept for saved games
        double placedAt = -1e300; // the build day on the zoo's day clock; -1e300 unset
        int buildMonth = 0;       // the game screen's month count when it was built
        int itemId = 0;           // the catalogue item it was placed as; 0 when unknown
        int usersThisMonth = 0;
        unsigned usersLastMonth = 0;
        int usersTotal = 0;
        std::vector<int> colorChoices;
        Animation* idleArt = nullptr;
        Animation* slopeUpArt = nullptr;
        Animation* slopeDownArt = nullptr;
        Animation* backArt = nullptr;
        Animation* useArt = nullptr;
        bool surface = false;
        Animation* underwaterArt = nullptr;
        bool occupied = false;
        double idleClock = 0;
        double useClock = 0;
        bool wasOccupied = false;
        bool randomUse = false;
        bool randomUsePlaying = false;
        bool randomUseStarted = false;
        float minUsePeriod = 20;
        float maxUsePeriod = 60;
        int useAnimCount = 1;
        double nextUseWait = 0;
        double randomUseClock = 0;
        bool hidden = false;
        int fillAmount = 0;
        bool fillLevels = false;
        Animation* halfArt = nullptr;
        int nameId = 0;
        int researchChoice = 0;
        Animation* explodeArt = nullptr;
        float explodeClock = -1;
        std::vector<int> entityList; // taken over from a loaded base-game entity, written back on export
        int entityWord = 0;          // likewise
        Animation* deadArt = nullptr;
        bool dead = false;
        bool deadKnown = false;
        bool deadOnLand = false;
        bool deadOnFlatWater = false;
        bool deadUnderwater = false;
        bool surfaceOnly = false;
        int objectHeight = 0;
        bool structure = false;
        // Guests: what the guests bought here by item name, and the flag that keeps it out of their searches.
        std::map<std::string, int32_t> sold;
        bool excluded = false;
        // Shows: the kind a trick's show object is matched by, the use a performing animal makes of it, and a
        // grandstand's admission money taken, guests seated now and guests ever seated.
        int showKind = 0;
        int animalUse = 0;
        double showMoney = 0;
        int seatedNow = 0;
        int seatedEver = 0;

        // "scenery/<subtype>/<typeName><definitionExtension>".
        std::string definitionPath() const;
        // The frame of `animation` that the object shows now.
        int animFrame(const Animation* animation) const;
    };

    PlacedObjects();
    ~PlacedObjects();
    PlacedObjects(const PlacedObjects&) = delete;
    PlacedObjects& operator=(const PlacedObjects&) = delete;

    // Records.
    bool add(const std::string& typePath, float x, float y, int facing);
    void remove(int index);
    void clear();
    void load(const ZooReader& zoo, ResourceManager* resources);
    void loadType(Object& object);
    void resolveTypeFile(Object& object);
    static std::string typePath(ResourceManager* resources, const std::string& path);

    // Types and art.
    Animation* art(const std::string& typePath);
    Animation* loadAnimation(const std::string& path);
    Animation* objectArt(Object& object, const std::string& animation);
    const ColorReplacement* colors(const std::string& definitionPath);
    int color(const Object& object, int slot);
    void setColor(Object& object, int slot, int index);
    std::pair<int, int> footprint(const Object& object);
    // The manager the type lookups use; set by `load`, and by callers that place objects without a map.
    void setResources(ResourceManager* manager);

    // Timers, picking, drawing.
    void tick(float dt);
    void explode(Object& object);
    int pick(double x, double y, const WorldRenderer& view, const WorldMap& map) const;
    void draw(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, const std::vector<Drawable>& list,
              const std::function<bool(float x, float y)>& underWalkway);
    void drawTankContents(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank, bool upper,
                          float surface, const std::function<bool(const std::string& definitionPath)>& floats);
    static void useSpritePruning(bool on);
    static bool spritePruning();

    bool hideFoliage = false;
    bool hideBuildings = false;
    int selectedId = -1;
    Animation* selectionArt = nullptr;
    std::function<int(float x, float y)> tankAt;
    std::function<float(const Object&, float height)> tankHeight;
    std::function<bool(const std::string& typeName)> isGate;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    int hovered = -1;
    std::vector<int> highlighted;
    double clock = 0;
    int nextId = 1;
    std::mt19937 rng{2001};
    std::map<std::string, int> nameCounts;
    std::vector<Object> objects;
    ResourceManager* resources = nullptr;
    std::unordered_map<std::string, Animation*, Fnv1aHash> animations;
    std::map<std::string, ColorReplacement*> colorTables;
    std::map<std::string, std::pair<int, int>> footprints;
    std::unordered_map<std::string, Animation*, Fnv1aHash> recolored;

private:
    // When the resource manager deleted its animations (a data reload), every cached animation and every
    // object's art is looked up again.
    void refreshArt();
    void reloadObjectArt(Object& object);
    // A draw from `rng` between the two periods.
    double useWait(const Object& object);
    // The ground height drawing and picking use at the object's position (the tank height not applied).
    static float groundHeight(const Object& object, const WorldMap& map);
    bool leftOut(const Object& object) const;
    bool isHovered(int index) const;
    // The next id to hand out; never above the largest int.
    int freshId();

    uint32_t artGeneration = 0;
};

} // namespace kx1
