#pragma once
// The zoo's fence pieces on tile edges, the fence types read from the game's data, the exhibits and tanks the
// pieces enclose, the water filters placed in tanks, the inside-zoo grid and the entrance area.
//
// One member of the World, owned by value. Other systems refer to its records by exhibit id or by edge, never
// by pointer across calls. Everything runs on the main thread.

#include "objects/DrawList.h"
#include "objects/TankView.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class Animation;
class ResourceManager;
class WorldMap;
class WorldRenderer;
class ZooReader;

// One fence, gate or tank-wall type.
struct FenceType {
    std::string name;        // the .ai file's name without folder and extension; what saves store
    std::string key;         // the catalogue key in lower case, or `name`
    std::string path;        // the catalogue entry's .ai path
    std::string displayName; // the catalogue entry's display text
    int price = 0;
    int gatePrice = 0;
    int height = 0; // the height an animal must clear to jump the fence
    bool tankWall = false;
    bool showFence = false;
    bool seeThrough = false;
    bool gateSeeThrough = false;
    int gateHeight = 0;
    bool zooWall = false;
    bool encloses = true;                 // only enclosing pieces cut exhibits
    std::array<Animation*, 3> fenceArt{}; // straight, sloping one way, sloping the other way
    std::array<Animation*, 3> gateArt{};
    bool ownGateArt = true;
    std::array<Animation*, 12> wallArt{};
    std::array<Animation*, 4> wallTopArt{};
    Animation* platformArt = nullptr;
    Animation* ladderArt = nullptr;
    Animation* portalArt = nullptr;
    std::string portalOpenSound;
    std::string portalCloseSound;
    int portalOpenAtten = 0;
    int portalCloseAtten = 0;
    Animation* ladderOutArt = nullptr;
    int life = 10;
    int decayedLife = 5;
    int decayDelta = 25; // strength lost per life point lost
    bool indestructible = false;
    int strength = 200;
    bool jumpable = false;
    bool climbable = false;
    bool electrified = false;
    std::array<Animation*, 3> decayedArt{};
    std::array<Animation*, 3> brokenArt{};
};

class Fences {
public:
    // One entry of the frame's depth-ordered draw list.
    using Drawable = kx1::Drawable;

    // A tile edge. Side 1 lies between tiles (x, y - 1) and (x, y), side 0 between (x - 1, y) and (x, y); the
    // lower tile is the near tile, (x, y) the far tile. Edges order by side, then y, then x.
    struct Edge {
        uint8_t side = 1;
        int32_t x = 0;
        int32_t y = 0;

        bool operator==(const Edge& other) const { return side == other.side && x == other.x && y == other.y; }
        bool operator<(const Edge& other) const {
            if (side != other.side)
                return side < other.side;
            if (y != other.y)
                return y < other.y;
            return x < other.x;
        }
        std::pair<int, int> nearTile() const { return side == 1 ? std::pair{x, y - 1} : std::pair{x - 1, y}; }
        std::pair<int, int> farTile() const { return {x, y}; }
        // The edge between two tiles that share a side.
        static Edge between(int x0, int y0, int x1, int y1) {
            if (x0 == x1)
                return {1, x0, y0 > y1 ? y0 : y1};
            return {0, x0 > x1 ? x0 : x1, y0};
        }
    };

    struct Piece {
        int type = -1;
        bool isGate = false;
        int facing = 4; // the side of its drawing tile it stands on: 0, 2, 4 or 6
        int tileX = 0, tileY = 0;
        int id = 0;
        int stroke = 0; // the fence drag that laid it; 0 from a map
        int tank = -1, otherTank = -1;
        float life = -1; // -1 full, 0 broken
        float decayPeriod = 0;
        float openFrame = 0;
        double ageMs = 0;
    };

    struct Ripple {
        int x = 0, y = 0;
        int direction = 0;
        float ageMs = 0;
    };

    struct SavedTile {
        int height = 0;
        std::array<int, 4> corner{};
        int terrain = 0;
    };

    struct Exhibit {
        int id = 0;
        std::string name;
        std::set<std::pair<int, int>> tiles; // ordered by x, then y
        bool isTank = false;
        bool isShowTank = false;
        bool enclosed = false;
        bool provisional = false;
        Edge lastPiece{};
        bool hasLastPiece = false;
        int builtDay = 1, builtMonth = 0, builtYear = 1;
        int groundHeight = 0;
        int floorHeight = 0;
        std::map<std::pair<int, int>, SavedTile> savedTiles;
        float fillLevel = 0;
        int wallHeight = 0;
        float waterSurface = -1e9f;
        bool salt = true;
        bool filled = true;
        float purity = 100;
        std::vector<Ripple> ripples;
        float rippleTimer = 0, purityTimer = 0, waterStepTimer = 0;
        int extraAnimals = 0;
        bool dinosaurs = false, carnivores = false;
        int animalCount = 0, dinosaurCount = 0;
        double monthIncome = 0, lastMonthIncome = 0, totalIncome = 0;
        double monthExpense = 0, lastMonthExpense = 0, totalExpense = 0;
        double viewingDays = 0;
        double openedAt = std::numeric_limits<double>::quiet_NaN();

        float wallTop() const { return static_cast<float>(floorHeight + wallHeight); }
    };

    static uint64_t newFilterIdentity();
    struct Filter {
        std::string type = "scenery/other/filter1.ai";
        int x = 0, y = 0;
        int tank = -1;
        float health = 10;
        float decayClock = 0, cleanClock = 0;
        float facingX = 0, facingY = 0;
        std::string name;
        int placedMonth = 0;
        double placedDay = -1e300, servicedDay = -1e300;
        int monthNumber = 1;
        float monthCheckTimer = 3;
        double lastMonthUpkeep = 0, monthUpkeep = 0, totalUpkeep = 0;
        // Tells every filter made while the program runs from every other (a copy is the same filter); not
        // saved. A question about one filter acts on that filter only.
        uint64_t identity = newFilterIdentity();
    };

    struct FilterType {
        std::string path;
        int price = 200;
        int footprintX = 2, footprintY = 2;
        int startingHealth = 10, decayedHealth = 5;
        float decayTime = 200;
        float filterDelay = 50;
        int upkeep = 50;
        int cleanAmount = 10, decayedCleanAmount = 5;
        Animation* idleArt = nullptr;
        Animation* decayedArt = nullptr;
        Animation* offArt = nullptr;
        Animation* brokenArt = nullptr;
        std::string healthySound, decayedSound;
        int healthyAtten = 0, decayedAtten = 0;
    };

    struct PreviewPiece {
        Edge edge;
        bool canPlace = false;
    };

    // A zoo gate building handed to findEntrance.
    struct GateBuilding {
        std::string type;
        float x = 0, y = 0;
        int facing = 0;
    };

    struct AccessResult {
        int code = 7;
        bool found = false;
        Edge gate{};
    };

    using StepHook = std::function<int(int exhibit, int insideX, int insideY, int outsideX, int outsideY, int& cost)>;
    using ReachHook = std::function<bool(int exhibit, int x, int y)>;

    // Types.
    void loadTypes(ResourceManager* resources);
    // Drops every type's art, the art cache and the selection art and looks them up again: after a data
    // reload the old animations are gone.
    void reloadArt();
    int typeIndex(const std::string& name) const;
    Animation* art(const std::string& name);
    bool validType(int type) const { return type >= 0 && type < static_cast<int>(types.size()); }

    // Pieces.
    Piece* at(const Edge& edge);
    const Piece* at(const Edge& edge) const;
    float life(const Edge& edge) const;
    Piece pieceFor(const Edge& edge, const WorldMap& map) const;
    int fitCheck(const Edge& edge, const WorldMap& map) const;
    bool canPlace(const Edge& edge, const WorldMap& map) const { return fitCheck(edge, map) == 0; }
    // The edge lies between two tiles of the map (the map's outer edges hold no fence).
    static bool insideMap(const Edge& edge, const WorldMap& map);
    void place(const Edge& edge, int type, int stroke, const WorldMap& map);
    void remove(const Edge& edge, const WorldMap& map, bool takeTankWalls);
    int layCost(const Edge& edge, int type) const;
    int gateCost(const Edge& edge) const;
    int refund(const Edge& edge) const;
    Piece* repair(const Edge& edge);
    Piece* setLife(const Edge& edge, float life);
    void breakFence(const Edge& edge);
    bool broken(const Edge& edge) const;
    bool worn(const Edge& edge) const;
    bool live(const Edge& edge) const;
    bool passable(const Edge& edge, bool climber, bool jumper, int strength, int jumpHeight) const;
    bool canMoveGate(const Edge& edge) const;
    void moveGate(const Edge& edge);
    bool gateTile(int exhibit, int& x, int& y) const;
    bool byGate(const Exhibit& tank, int x, int y) const;
    bool nearTankWall(const Exhibit& tank, int x, int y, int radius) const;
    int condition(int exhibit) const;
    void edgeHeights(const Edge& edge, const Piece& piece, const WorldMap& map, int& x0, int& y0, int& x1, int& y1,
                     int& height0, int& height1) const;
    bool outsideZoo(const Edge& edge, const WorldMap& map) const;
    int tileAccess(int x, int y, const WorldMap& map, bool waterOk) const;
    // A piece's life, its type's full life when the field says full.
    float currentLife(const Piece& piece) const;

    // Exhibits.
    Exhibit* exhibit(int id);
    const Exhibit* exhibit(int id) const;
    int exhibitAt(int x, int y) const;
    int exhibitOf(const Edge& edge) const;
    std::vector<Edge> boundary(const Exhibit& exhibit) const;
    void detachExhibit(Exhibit& exhibit);
    void dropStrayGates();
    void updateExhibits(std::vector<int>& newIds, const WorldMap& map, int day, int month, int year, bool fromMap);
    int finishExhibit(int id, const std::string& name, const WorldMap& map);
    AccessResult access(int exhibit, const WorldMap& map, const StepHook& step, const ReachHook& reachable) const;
    bool isGate(const std::string& type);
    bool insideZoo(int x, int y) const;
    void findEntrance(const std::vector<GateBuilding>& gates);
    void loadPieces(const ZooReader& zoo, WorldMap& map);

    // A new tank: its floor sinks below the ground of the map the fences were given (`map`), its walls learn
    // the tank's id, and it starts filling unless something in it may not stand under water. Without a map the
    // ground is left as it is.
    void lowerTankFloor(Exhibit& tank);
    // Puts a tank's ground back as it was before the floor sank, when the "tankgroundback" switch is on.
    void restoreTankFloor(Exhibit& tank);

    // Water of a tank: its depth in half steps (0 without water) and its purity, kept within 0 to 100.
    static int waterDepth(const Exhibit& tank);
    void setPurity(int tank, float percent);

    // Months and upkeep.
    void newMonth();
    // The whole dollars of filter upkeep gathered since the last call; the fraction stays.
    int takeFilterUpkeep();

    // Drawing of the pieces, tank walls and previews into the frame's draw list, and picking them.
    struct WallSide {
        int insideX = 0, insideY = 0;   // the tank tile beside the edge
        int outwardX = 0, outwardY = 0; // outside tile minus inside tile
        bool facesViewer = false;
        int groundLow = 0, groundStart = 0, groundEnd = 0; // the outside tile's corners on the edge
    };
    struct WallPart {
        Animation* art = nullptr;
        float level = 0; // height step of its base
        bool glass = false;
        bool top = false; // the wall's last step
        bool ladder = false;
    };
    // A drawn plain piece whose type has a lighting definition.
    struct LitPiece {
        Animation* art = nullptr;
        int frame = 0;
        int direction = 0;
        float x = 0, y = 0; // screen
        float depth = 0;
        float worldX = 0, worldY = 0; // the edge's midpoint
        float height = 0;
        std::string type;
    };
    void collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawable>& out) const;
    int drawnTank(const Edge& edge, const Piece& piece, const WorldMap& map, const WorldRenderer& view) const;
    bool tankWallSide(const Exhibit& tank, const Edge& edge, const WorldMap& map, const WorldRenderer& view,
                      WallSide& out) const;
    void tankWallParts(const Edge& edge, const Piece& piece, const Exhibit& tank, const WorldRenderer& view,
                       bool facesViewer, std::vector<WallPart>& out) const;
    bool pickPiece(double x, double y, const WorldRenderer& renderer, const WorldMap& map, Edge& edge) const;
    // Filters as the drawing needs them: where one may stand (0 fits, 1 not possible, 2 blocked; the tank it
    // would serve, -1 none), the highest corner under its footprint (at least 0) and its state (0 healthy,
    // 1 decayed, 2 broken, 3 off).
    int filterFits(int x, int y, const WorldMap& map, int* tank) const;
    float filterHeight(const Filter& filter, const WorldMap& map) const;
    int filterState(const Filter& filter) const;
    // The water animation of a kind ("salt", "freshls", "glasshs" ...) and a part, cached with misses.
    Animation* waterArt(const std::string& kind, const std::string& part) const;
    static std::string puritySuffix(float purity);
    static void useGpuTankLayer(bool on);
    static void usePortalCache(bool on);
    static bool gpuTankLayer();
    static bool portalCacheOn();
    // The trainers standing on a show tank's platform, added to the draw list at the platform's depth: set by
    // the World's draw for the frame it draws, unset between frames.
    std::function<void(int tank, float depth, std::vector<Drawable>&)> tankTrainers;
    // Whether a fence type name has a lighting definition; asked once per name.
    std::function<bool(const std::string& typeName)> lightingDefinition;
    mutable std::vector<LitPiece> litPieces;
    mutable std::map<std::string, bool> lightingDefinitions;

    // The lists that only the diagnostic checks take; they keep at most this many entries.
    static constexpr size_t maxCheckList = 256;
    // Log lines of the loader that dropped pieces of an unknown type: at most this many a load.
    static constexpr int maxDropLines = 8;

    std::function<bool(const Edge&)> edgeBlocked;
    std::function<bool(int x, int y)> gateOutsideBlocked;
    StepHook accessStep;
    ReachHook gateReachable;
    bool worldPaused = true;
    std::function<std::string(int tank)> tankBlocker;
    std::function<bool(int tank)> tankOccupied;
    std::function<int(int tank)> tankContentHeight;
    double gameDay = 0;
    int filterPreviewX = -1, filterPreviewY = -1;
    int filterPreviewFit = 0;
    mutable float pickOffset = 1e9f; // set by pickPiece
    int hoverTankGate = -1, hoverFilter = -1;
    float clockMs = 0;
    float minDecayTime = 0, maxDecayTime = 0;
    std::mt19937 rng{2001}; // the fences' own generator, fixed seed
    Edge hoveredGate{1, -1, -1};
    int indicatorTank = -1, indicatorExhibit = -1, indicatorFilter = -1;
    Animation* selectionArt = nullptr;
    std::vector<PreviewPiece> previewPieces;
    int previewType = -1;
    bool previewRemove = false;
    std::vector<FenceType> types;
    std::map<Edge, Piece> pieces;
    std::map<Edge, Piece> stackedPieces;
    mutable std::map<std::pair<int, int>, Edge> portalCache; // the portal per (show tank, holding tank)
    FilterType defaultFilterType;
    std::map<std::string, FilterType> filterTypes;
    std::string defaultFilterPath = "scenery/other/filter1.ai";
    std::vector<Filter> filters;
    int filterSerial = 0;
    int ledgerMonths = 0;
    double filterUpkeepDue = 0;
    std::vector<Exhibit> exhibits;
    std::vector<std::set<std::pair<int, int>>> removedTanks;
    // The exhibits the player's edits closed off, for the message line; the books take them.
    std::vector<int32_t> newExhibitIds;
    std::vector<int> murkyTanks;       // bounded by maxCheckList
    std::vector<std::string> refusals; // bounded by maxCheckList
    int removedGateOwner = -1;
    int removedPieceOwner = -1;
    int nextPieceId = 0;
    int lastExhibitId = 0;
    int nextExhibitNumber = 1;
    ResourceManager* resources = nullptr;
    mutable std::map<std::string, Animation*> artCache; // the drawing's water lookups fill it too
    std::vector<uint8_t> insideGrid;
    bool allInside = false;
    std::map<std::string, bool> gateCache;
    std::vector<uint8_t> reservedGrid;
    int width = 0, height = 0;
    int entranceX = -1, entranceY = -1;
    const WorldMap* loadedMap = nullptr;
    WorldMap* map = nullptr; // the ground that tanks sink into

    // Tanks and water, filters and show portals.
    void lowerTankFloor(Exhibit& tank, WorldMap& m);
    void restoreTankFloor(Exhibit& tank, WorldMap& m);
    // Fills a tank with salt or fresh water; false when refused, with the reason (the blocker's name) given
    // when asked for and the tank left as it was.
    bool fillTank(int tank, bool salt, std::string* reason = nullptr);
    void drainTank(int tank);
    // 0 the tank may be drained at once, 1 animals are inside and a gate walls it, 2 animals and no gate.
    int drainable(int tank) const;
    int fillCost(int tank, bool salt) const;
    bool canAdjustTankFloor(int tank, int steps) const;
    void adjustTankFloor(int tank, int steps);
    int minWallHeight(int tank) const;
    bool canAdjustTankWalls(int tank, int steps) const;
    void adjustTankWalls(int tank, int steps);
    // The price of changing the walls from one height to another; negative when lowering (a refund).
    double wallCost(int tank, int fromHeight, int toHeight) const;
    double wallValue(int exhibit) const;
    int baseStepCost(int tank) const;
    static int availableSteps(const Exhibit& tank);
    static int heldSteps(const Exhibit& tank);
    static float targetSurface(const Exhibit& tank);
    static void setWaterSteps(Exhibit& tank, int steps);
    bool hasGate(int tank) const;
    int tankOf(const Edge& edge) const;
    // One simulation step of dt game seconds: fence decay, tank water, purity, ripples and filters.
    void update(float dt);
    const FilterType& filterType(const std::string& path) const;
    bool placeFilter(int x, int y, const WorldMap& m);
    int filterAt(float screenX, float screenY, const WorldRenderer& view, const WorldMap& m) const;
    std::pair<std::string, int> filterSound(const Filter& filter) const;
    void serviceFilter(int index);
    float filterSellValue(int index) const;
    void removeFilter(int index);
    // Whether the edge is the portal between a show tank and its holding tank; writes both ids once the two
    // tanks qualify.
    bool showPortal(const Edge& edge, int* showTank, int* holdingTank) const;
    const FenceType* portalType(const Edge& edge) const;
    // Moves every portal and exhibit gate toward open or shut; an empty callback keeps them shut.
    void updatePortals(float dt, const std::function<bool(const Edge&)>& wantsOpen);
    int tankGateAt(float screenX, float screenY, const WorldRenderer& view, const WorldMap& m) const;
    // The hand on the map: the show tank whose portal piece lies under a view point, -1 when none.
    int portalAt(double x, double y, const WorldRenderer& view, const WorldMap& m) const;
    // Plays a portal's opening or closing sound; unset, through the sound manager.
    std::function<void(const std::string& name, int attenuation)> portalSound;
    // Tank insides: a kept composite view per tank whose strips `collect` adds to the draw list; the World sets
    // both hooks every frame before the collect (what stands inside a tank, below or above its water; the
    // terrain tiles to paint again over a strip); unset between frames.
    std::function<void(SDL_Renderer*, int tank, bool upper, float surface)> tankContents;
    std::function<void(SDL_Renderer*, const std::vector<std::pair<int, int>>&)> redrawTiles;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    void collectTanks(const WorldRenderer& view, const WorldMap& m, std::vector<Drawable>& out) const;
    // Flat water for the tanks whose water art is missing.
    void drawWater(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& m) const;
    // Forgets every kept tank view (their sprites hold animations of the data loaded now).
    void releaseTankViews() const { keptTanks.views.reset(); }
    // An animation by name through the art cache, misses included.
    Animation* namedArt(const std::string& name) const;
    mutable TankViews keptTanks;

private:
    void startTank(Exhibit& tank);
    double wallStepPrice(const Exhibit& tank) const;
    void updateFilters(float dt);
    void playPortalSound(const std::string& name, int attenuation);
    void loadFenceType(const std::string& path, const std::string& key, const std::string& displayName, int price,
                       int catalogHeight, bool tankWall, bool showFence, bool zooWall,
                       std::map<std::string, Animation*>& lookup);
    bool retypable(const Piece& piece, int type) const;
    bool onGrid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Inside the zoo for the gate walk: on the grid and, unless the grid is empty, inside.
    bool walkInside(int x, int y) const;
    bool encloses(const Piece& piece) const {
        return !validType(piece.type) || types[static_cast<size_t>(piece.type)].encloses;
    }
};

// Whole 30-day months between two day counts, a part month counted as a whole one.
int monthsBetween(double fromDay, double toDay);

// Whether a type or path name taken from a map stays inside the game folder: no "..", no absolute path, no
// backslash and no drive colon.
bool safeResourceName(const std::string& name);

} // namespace kx1
