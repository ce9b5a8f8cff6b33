#pragma once
// The zoo of one game: it owns every zoo system by value, in a fixed order, wires them together with hooks,
// and offers the shell its entries (map loading, one simulation step, one frame) and the view's conversions.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "objects/FencesQueries.h"
#include "objects/PlacedObjects.h"
#include "staff/Shows.h"
#include "staff/Staff.h"
#include "world/WorldTerrainTool.h"
#include "worldcore/EntityManager.h"
#include "worldcore/Piles.h"
#include "worldcore/Walkways.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"
#include "worldcore/ZooReader.h"
#include "zoo/Ambient.h"

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class ResourceManager;

// The program-wide zoom: one value that outlives every World, set by stepping the zoom and copied into the
// renderer by every world step.
float& programZoom();

class World {
public:
    struct ScreenPoint {
        bool ok = false;
        int x = 0, y = 0;
    };

    explicit World(ResourceManager* resources) : World(resources, false) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One step of every system: the key state (512 entries by SDL scancode), game time and real time.
    void update(const Uint8* keys, float dt, float realDt);
    void draw(SDL_Renderer* renderer);
    // Gives back what only drawing the zoo needs: its layers, the ground's picture and everything the lighting
    // keeps between frames (all made again by the next frame that draws the zoo). For when the zoo is left for
    // the start screen; the zoo stays as it is.
    void releaseDrawTextures();
    // Loads a scenario, a map or a blank map; false on failure.
    bool loadFreeform(const std::string& mapKey);
    // Why the mod's content cannot be switched off while this zoo runs; empty when it may.
    std::string customContentInUse(const std::string& mod) const;

    // The view.
    void setViewport(const SDL_Rect& rect, float scale);
    // Keeps the viewport over the map at the current zoom (WorldRenderer::keepCentreOverMap); without a viewport
    // only the view's centre, the frame's drawing keeping the whole view over the map.
    void keepViewOverMap();
    // The ground point under a window pixel; false, with the height-0 point, when no ground lies under it.
    WorldRenderer::Pick screenToWorld(int px, int py) const;
    WorldRenderer::Pick screenToTile(int px, int py) const { return screenToWorld(px, py); }
    WorldRenderer::Pick centreTile() const;
    ScreenPoint worldToScreen(float x, float y, float h) const;
    ScreenPoint tileToScreen(int x, int y) const;
    void centerOn(float x, float y);
    // Centres on a staff member or an animal; nothing when there is none with that id.
    void centerOnStaff(int id);
    void centerOnAnimal(int id);
    std::pair<int, int> getCamera() const { return {renderer.camX, renderer.camY}; }
    void setCamera(int x, int y) {
        renderer.camX = x;
        renderer.camY = y;
    }
    // Turns the view by quarter steps, keeping the ground point at the viewport's centre.
    void rotateView(int direction);
    void stepZoom(int direction);
    // The direction of the eight-direction scheme (0, 2, 4 or 6) that looks like a screen facing.
    int directionForFacing(int facing) const;
    double& lightingHour() { return lighting.hourOverride; }
    bool assigningStaff() const { return assignStaff >= 0; }
    void setGuestParams(int a, double b) {
        guestParamA = a;
        guestParamB = b;
    }

    void stepPathHeight(int direction);
    void cyclePathShape(int direction);
    // Ends a path drag; true when one was under way.
    bool cancelPathDrag();

    // The tools' undo and the pending terrain stroke, as the game shell settles them.
    struct UndoRefund {
        float construction = 0, animals = 0, staff = 0, sales = 0;
    };
    // Takes back the last edit and answers what it booked; false, with nothing changed, when none is left.
    bool undoLastEdit(UndoRefund& refund);
    // What the pending terrain stroke would cost; 0 when none is pending.
    double terrainStrokeCost() const;
    // Keeps the pending stroke and answers its cost in whole dollars.
    int finishTerrainStroke();
    void revertTerrainStroke();
    void setBulldozer(bool on);

    int lastMouseX = -1, lastMouseY = -1;
    int fitMessage = 0;
    bool pathDebug = false;
    bool footprintOutlines = false;
    double toolCash = 1e300;
    bool edgeScrollAllowed = true;
    float keyScrollX = 0, keyScrollY = 0;
    int pendingBlankW = 0, pendingBlankH = 0;
    bool newUndoGroup = false;
    ResourceManager* resources; // borrowed; outlives the World

    WorldMap map;
    WorldRenderer renderer;
    kx1::EntityManager entities;
    PlacedObjects objects;
    std::vector<int> scenarioFlyerIds;
    Staff staff;
    Animals animals;
    Shows shows;
    bool gateTool = false;
    Guests guests;
    int guestParamA = 50;
    double guestParamB = 22.0;

    // World sounds.
    int worldLoopChannel = -1;
    float randomSoundClock = 0;
    float viewingTimer = 0;
    int randomChance = 0;
    std::vector<std::pair<std::string, int>> randomSounds;
    std::map<int, int> ambientLoops; // placed object -> its loop's track
    std::map<int, int> filterSounds; // filter -> its sound's track

    std::vector<std::string> mapSources;
    PlacedObjects::Object* ghost = nullptr; // the object being placed, null when none
    int animalType = -1;
    uint8_t animalSex = 0;
    int animalFacing = 0;
    double worldClock = 0;
    kx1::DayNightLighting lighting;
    std::vector<int> tankGrid;
    float indexCountdown = 0;
    int staffType = -1;
    int assignStaff = -1;
    int followStaff = -1;
    int fenceType = -1;   // the fence type selected for building, -1 none
    std::string pathType; // the path type selected for laying, empty none
    Fences fences;
    // The animals' view of the fences.
    FencesQueries fenceAnswers{fences};
    kx1::ZooReader reader;
    bool paused = false;
    int viewW = 1280, viewH = 720;
    SDL_Rect viewport{0, 0, 0, 0};
    float viewportScale = 1.0f;

    double gameDay = 0;      // whole days plus the fraction of the current day
    double gameDayClock = 0; // the same, for the lighting
    int monthCount = 0;      // the month count of the last monthly update
    // The zoo's date as the books last showed it (day from 1, month 0 for January, year from 1): the date an
    // exhibit made now is founded on.
    int zooDay = 1, zooMonth = 0, zooYear = 1;
    SDL_Rect uiRect{0, 0, 800, 600};
    float uiScale = 1.0f;

    // Type characteristics and the occupancy index.
    struct Characteristics {
        bool cunderwater = false, csurface = false, cdeadonland = false;
        int32_t cdepth = 0, cavoidedges = 0, cheight = 0;
        bool walkable = false, walkablebytall = false, crubbleable = false, cshow = false, cswims = false,
             conlyswims = false;
    };
    // The flags and numbers of a type's file, read once per exact path; all zero when the file is missing.
    const Characteristics& characteristics(const std::string& typePath);
    // Forgets what was read from type files, for a reload of the game's data or a change of mods.
    void forgetTypeData();
    std::map<std::string, Characteristics> characteristicsCache;
    WorldIndex index;
    // Map loading, the simulation step, the frame's passes, the ground's piles, the guest entrance and the
    // world's own sounds.
    struct UseSound {
        std::string name; // lower case; empty: none
        int attenuation = 0;
        bool loops = false;
    };
    struct UseChannel {
        int channel = -1;
        int fade = 0; // added to the attenuation, 0 to 5000
        bool loops = false;
    };
    bool loadMap(const std::string& name) { return loadFreeform(name); }
    // A blank map of w x h tiles (each 16 to 512); false, with nothing changed, outside those bounds.
    bool loadBlank(int w, int h);
    void findEntrance();
    // The first tile carrying a usable path in square rings of radius 0 to 11 around (x, y), upper rows first.
    static std::pair<int, int> entranceNear(int x, int y, const std::function<bool(int, int)>& usable);
    void loadWorldSounds(const std::string& mapFile);
    UseSound useSoundFor(const std::string& path);
    void startUseSound(int index);
    void updateAmbientSounds(float dt);
    static int stepClamped(int value, int ms, bool anyUsers);
    // The dead-look pass of every placed object with a dead look: a building that turns dead puts its guests out.
    void updateDeadLooks();
    // Each exhibit's record takes the number of animals standing in it and how many of those are prehistoric.
    void countExhibitAnimals();
    // Whether the object shows its dead look where it stands now.
    bool looksDead(const PlacedObjects::Object& object);
    void drawTerrain(SDL_Renderer* renderer);
    // The tank under a world point in the last frame's grid; -1 outside tanks.
    int tankAt(float x, float y) const;
    // Answers the offset of a world point's screen point from the view centre, in zoomed pixels.
    bool screenOffset(float x, float y, float& dx, float& dy) const;
    // Called with the name of each step of the simulation as it starts; unset normally.
    std::function<void(const char* step)> stepObserver;
    kx1::Ambient ambient;
    Piles piles;
    float defaultZoom = 1.0f;
    std::map<std::string, UseSound> useSounds;
    std::map<int, UseChannel> useChannels; // placed-object id -> its use sound
    std::map<std::string, UseSound> ambientSoundTypes;
    float sinceAmbientStart = 0;
    uint64_t nextAmbientStart = 0;
    std::vector<std::string> filterSoundNames;
    // Lays a map design over the freshly loaded map; set by the saved games.
    std::function<bool(const std::vector<uint8_t>& bytes, World& world)> mapDesignLoader;
    void installLoadHooks();
    // Guests: the viewing-area and sound hooks, the exhibits' donations and the crowd sounds after their update.
    void installGuestHooks();
    void guestsAfterUpdate(float dt);
    void guestCrowdVoices(float dt);
    // The fences' answers the entrance search needs; unset: every tile inside the zoo and outside exhibits,
    // and no mod gates.
    std::function<bool(int x, int y)> insideZoo;
    std::function<int(int x, int y)> exhibitAt;
    std::function<bool(const std::string& type)> isModGate;

    // The systems' callbacks, the index of placed objects and filters, and the fences' gate buildings.
    void rebuildIndex();
    void syncFenceBuildings();
    // The tank exhibit holding a world point, from the fences' exhibits; -1 when none.
    int tankAtPoint(float x, float y) const;
    // A placed object's footprint in half tiles, each side at least 1, exchanged for a quarter turn.
    std::pair<int, int> footprintOf(const PlacedObjects::Object& object);
    // Whether the footprint overlaps the tile by more than 0.01 on both axes.
    bool footprintCovers(const PlacedObjects::Object& object, int x, int y);
    float restingHeight(const PlacedObjects::Object& object, float height);
    // The text of a type's name id, else the type path.
    std::string typeDisplayName(const std::string& typePath);
    std::string tankBlocker(int exhibit);
    bool tankOccupied(int exhibit) const;
    int tankContentHeight(int exhibit);
    bool edgeBlocked(const Fences::Edge& edge);
    bool gateOutsideBlocked(int x, int y) const;
    // What the fences and objects show of themselves to the viewing areas, kept while the areas point at it;
    // refreshed before every rebuild.
    ViewingAreas::Zoo viewingZoo;
    void rebuildViewingAreas();
    // The resources' animation generation that the type data was read under; a data reload changes it.
    uint32_t typeDataGeneration = 0;
    // Building tools: the tool state and what a press answers, the placement rules, the terrain brush, undo,
    // ground paths, walkway decks and path drags.
    struct ToolResult {
        int32_t cost = 0;
        std::vector<int32_t> newExhibits;
        bool confirmHoveredFence = false;
        bool confirmSelectedFences = false;
        std::string selectedFencesQuestion;
        std::string hoveredQuestion;
        int32_t openExhibit = -1;
        bool outsideZoo = false;
        int32_t statusText = 0;
        int32_t openFilter = -1;
        int32_t staffCost = 0;
        float refund = 0;
        int32_t openStaff = -1;
        int32_t openAnimal = -1;
        int32_t voicedGuest = -1;
        int32_t openGuest = -1;
        int32_t openBuilding = -1;
        int32_t animalCost = 0;
        double extraCost = 0;
        bool buildingPlaced = false;
        int32_t clutteredTank = -1;
        bool fenceOffMap = false;    // a rectangle drag ran off the map and built nothing
        int32_t fenceRingGap = 0;    // a rectangle drag that could not close built nothing: a `FenceGap`
        bool groundTooSteep = false; // an adoption refused: the ground is too steep for the animal's size
        int32_t pathRefused = 0;     // a path drag left tiles it could not take unlaid: the first one's `PathRefusal`
        bool pathPartLaid = false;   // and laid the others
    };
    enum UndoKind {
        ObjectPlaced = 0,
        AnimalAdopted = 1,
        StaffHired = 2,
        PathLaid = 3,
        FenceLaid = 4,
        ObjectRemoved = 5,
        PathRemoved = 6,
        FenceRemoved = 7
    };
    struct UndoStep {
        int32_t kind = ObjectPlaced;
        int32_t id = -1;
        int32_t x = 0, y = 0;
        std::string pathName;
        int32_t oldTerrain = -1;
        Fences::Edge edge{};
        int32_t oldFenceType = -1;
        float oldLife = -1;
        PlacedObjects::Object object;
        float money = 0;
    };
    struct UndoTotals {
        float built = 0;
        float animals = 0;
        float staff = 0;
        float refundsTaken = 0;
    };
    struct FenceDragPiece {
        Fences::Edge edge;
        bool mayLay = false;
    };
    using PathTile = kx1::PathTile;
    using WalkwayPlanTile = kx1::WalkwayPlanTile;

    int selectObject(const std::string& typePath, int price, int facing);
    void selectAnimal(int type, uint8_t sex, int facing);
    void selectStaff(int type, int facing);
    void selectFence(int type);
    void setFilterMode(bool on);
    void clearPlacement();
    void cycleFenceShape(int step);
    bool canAfford(double price) const { return price <= 0 || price <= toolCash; }
    // The ground point under a window pixel, taken on the tank's ground plane when it lies in a tank.
    bool screenToTankRim(int px, int py, float& wx, float& wy) const;
    Fences::Edge nearestEdge(float x, float y) const;
    static int tileTriangle(int fx, int fy);
    void layoutFenceDrag(int cx, int cy);
    int fenceDragCost() const;
    // A rectangle drag with a side off the map (or on its edge, where no fence stands): it builds nothing.
    bool fenceDragOffMap() const;
    // Why a rectangle drag on the map cannot close its ring (an edge that would stay bare), so that it builds
    // nothing rather than an open fence: in water, outside the zoo, or something else in the way.
    enum FenceGap { NoGap = 0, GapInWater = 1, GapOutsideZoo = 2, GapBlocked = 3 };
    FenceGap fenceRingGap() const;
    // A rectangle drag that builds nothing at all, for either reason above.
    bool fenceDragRefused() const { return fenceDragOffMap() || fenceRingGap() != NoGap; }
    int objectFit(const std::string& typePath, double x, double y, int facing);
    std::pair<int, int> footprintOf(const std::string& typePath);
    int typeInteger(const std::string& typePath, const std::string& key, int def);
    TerrainTool& terrainTool() { return terrain; }
    void setTerrainTool(bool on, bool paint, int texture, int size, int mode);
    void pushUndo(UndoStep step);
    UndoTotals undo();
    void pickUpAnimal(int id);
    void removeAnimal(int id);
    // The hand takes a staff member: it stops where it stands until a press puts it down.
    void pickUpStaff(int id);
    void selectPath(const std::string& name, int price);
    std::string pathNameAt(int x, int y) const;
    // Why a ground path cannot go on a tile, the first reason in the order the tile is tested; `pathBlocker`
    // answers its code (1 for the first three, 2 for the others).
    enum PathRefusal {
        PathFree = 0,
        PathOutsideZoo = 1,
        PathInExhibit = 2,
        PathTooSteep = 3,
        PathInTheWay = 4,     // an object, a tile kept clear, a walkway too low above
        PathAlreadyThere = 5, // the chosen path lies there already
    };
    PathRefusal pathRefusal(int x, int y) const;
    int pathBlocker(int x, int y) const;
    int layPathTile(int x, int y, bool recordUndo);
    int layWalkway(ToolResult& result);
    WalkwayMap& pathTiles() { return walkways; }
    int pathHeight() const { return walkwayHeight; }
    bool cancelAction();
    void beginWalkwayDrag(int x, int y, bool startsOnWalkway);
    void addPathTrail(int x, int y);
    void shapePathDrag(int x, int y);
    void bridgePathDrag();
    void layoutWalkwayDrag();
    void walkwayDragEnd(int px, int py);
    std::vector<std::pair<int, int>> shapedTileLine(int sx, int sy, int tx, int ty, int orientation) const;
    int walkwayStartEdge(int direction) const;
    // What the pending path drag would cost.
    int pathDragCost() const;
    // Gives the terrain brush its map, fences, table and hooks; run by every map load.
    void prepareBuildTools();
    // What stands on a tile as the terrain brush asks before it turns the tile to water or back.
    TerrainTool::OnTile terrainOnTile(int x, int y);
    // What a deck's drawing is made of: a solid block when low, else supports (with beams toward the decks it
    // joins when tall), an underside slab when flat, and railings on the edges that join nothing.
    struct DeckLook {
        bool fill = false;
        bool supports = false;
        float ground = 0; // the mean of the ground corners
        float top = 0;    // the mean of the deck corners
        bool beamEast = false, beamSouth = false;
        bool slab = false;
        std::array<bool, 4> railing{};
    };
    DeckLook deckLook(int x, int y, const std::array<int32_t, 4>& corner) const;
    // The frame's decks, in walkway-map order and then the planned ones, for painting after the objects.
    void collectWalkways(const WorldRenderer& view, std::vector<Drawable>& out);
    void drawWalkways(SDL_Renderer* target, const WorldRenderer& view);
    void paintDeck(SDL_Renderer* target, const WorldRenderer& projection, int x, int y, const std::array<int32_t, 4>& c,
                   const std::string& name, const SDL_Color* colour);
    // The screen y above which a deck's supports stay visible over the ground in front (1e9: no clip).
    float deckClipTop(const WorldRenderer& projection, int x, int y, float groundMean) const;
    int hoveredWalkwayX = -1, hoveredWalkwayY = -1;
    std::vector<std::pair<int, int>> bulldozeWalkways; // decks marked by the bulldozer's area

    int dragCost = -1;
    std::vector<UndoStep> undoSteps;
    std::string objectType;
    int objectPrice = 0;
    int objectFacing = 0;
    bool objectPending = false;
    PlacedObjects::Object ghostObject; // what `ghost` points at while an object type is chosen
    float ghostX = 0, ghostY = 0;
    int ghostFacing = 0;
    int ghostFit = 0;
    std::string hoverName;
    int staffFacing = 0;
    bool fenceDragOn = false;
    std::vector<FenceDragPiece> fenceDragPieces;
    int fenceShape = 0; // 0 bend, 1 bend the other way, 2 straight, 3 rectangle
    int fenceTurn = 0;
    std::pair<int, int> fenceAnchor{-1, -1};
    std::pair<int, int> fenceDragEnd{-1, -1};
    bool fenceDragMoved = false;
    Fences::Edge fencePressEdge{};
    int fenceDragTag = 0;
    int fenceHoverX = -1, fenceHoverY = -1;
    bool filterMode = false;
    bool bulldozerOn = false;
    bool bulldozeDragOn = false, bulldozeAreaOn = false, bulldozeBlocked = false;
    int wallDragExhibit = -1;
    bool mapEdit = false;
    std::map<std::string, std::pair<int, int>> footprintCache;
    std::map<std::string, int32_t> typeIntegerCache;
    TerrainTool terrain;
    int pathPrice = 0;
    int walkwayHeight = 0;
    int pathShape = 0; // 0 bend, 1 bend the other way, 2 straight
    bool pathDragOn = false;
    bool bridgeOn = false;
    int dragStartX = -1, dragStartY = -1;
    int dragOrientation = -1;
    int lastDragX = -1, lastDragY = -1;
    std::vector<PathDragTile> pendingTiles;
    bool walkwayDragOn = false;
    bool startsOnWalkway = false;
    int walkwayStartX = -1, walkwayStartY = -1, walkwayEndX = -1, walkwayEndY = -1;
    int pressX = 0, pressY = 0;
    bool walkwayPressed = false, walkwayReleased = false, walkwayMoved = false;
    int walkwayOrientation = -1;
    std::vector<WalkwayPlanTile> walkwayPlan;
    WalkwayMap walkways;
    // The walkway map as the staff's routes and standing heights read it.
    struct StaffDecks : StaffWalkways {
        explicit StaffDecks(const WalkwayMap& decks) : decks(decks) {}
        bool any() const override { return !decks.empty(); }
        bool at(int x, int y) const override { return walkwayAt(decks, x, y) != nullptr; }
        std::pair<int, int> edgeHeights(int x, int y, int side) const override {
            int first = 0, second = 0;
            walkwayEdgeHeights(decks, x, y, side, first, second);
            return {first, second};
        }
        bool connects(int x, int y, int side) const override { return walkwayConnects(decks, x, y, side); }
        float heightAt(int x, int y, float fx, float fy) const override { return walkwayHeightAt(decks, x, y, fx, fy); }
        const WalkwayMap& decks;
    };
    StaffDecks staffDecks{walkways};
    // Tanks: whether a show portal or an exhibit gate should open now (the fences' portal update asks).
    bool portalWantsOpen(const Fences::Edge& edge) const;
    // Sets the fences' per-frame tank drawing hooks for this frame's view (cleared again after the frame).
    void installTankHooks(const WorldRenderer& logical);
    // The placement ghost: appended to the frame's draw list, or left to the tank it stands in, whose contents
    // hook draws it below the water.
    void collectGhost(const WorldRenderer& view, std::vector<Drawable>& list);
    void drawTankGhost(SDL_Renderer* renderer, const WorldRenderer& view, int tank, float surface);
    // The frame's smaller passes: fence previews of the bulldozer and gate mover, footprint outlines, the terrain
    // brush outline, a path drag's pending tiles and the path debug view.
    void collectFencePreviews(const WorldRenderer& view, std::vector<Drawable>& list);
    void drawFootprintOutlines(SDL_Renderer* target, const WorldRenderer& view);
    void drawTerrainToolOutline(SDL_Renderer* target, const WorldRenderer& view);
    void drawPathDragTiles(SDL_Renderer* target, const WorldRenderer& view);
    void drawPathDebug(SDL_Renderer* target, const WorldRenderer& view);
    // What the game screen's windows point at: the exhibit of the exhibit list, the selected list entry and the
    // water filter of the filter window; -1 none.
    int highlightExhibit = -1, highlightEntry = -1, highlightFilter = -1;

    // Mouse on the map: the hover, press and release, the bulldozer and its removals, rubble, exhibit clutter,
    // the tool previews and the minimap.
    void mouseMove(int x, int y);
    ToolResult mouseDown(int x, int y);
    ToolResult mouseUp(int x, int y);
    bool bulldozerMode() const { return bulldozerOn; }
    // What the bulldozer's rectangle has marked: path tiles, raised walkway tiles, placed objects, fence pieces.
    int bulldozeMarkCount() const {
        return int(bulldozePaths.size() + bulldozeWalkways.size() + bulldozeObjects.size() + bulldozeFences.size());
    }
    void setBulldozerMode(bool on);
    bool fenceEdgeAt(int px, int py, Fences::Edge& edge);
    ToolResult bulldozeClick(ToolResult& result, int px, int py);
    ToolResult bulldozeMarked(ToolResult& result);
    int removeFence(const Fences::Edge& edge);
    int deleteHoveredFence();
    int deleteSelectedFences();
    double wallHeightCost() const;
    float bulldozeRefund(const PlacedObjects::Object& object) const;
    float bulldozeObject(int index);
    int removeObjectGroup(const PlacedObjects::Object& object);
    // Removes a placed object as the bulldozer does, without refund or undo step: undoing a placement.
    void takeBackPlacement(int index);
    float bulldozeHovered();
    int rubbleObjects(const std::vector<int>& ids);
    int rubbleTile(int x, int y);
    void linkRubblePieces(const std::vector<int>& ids, int itemId);
    void updateAreaBulldoze();
    void clearAreaMarks();
    bool walkwayAtScreen(int x, int y, int& tileX, int& tileY);
    void traceFence(int px64, int py64);
    int fencePressSide = 0;
    void exhibitsInRect(int x0, int y0, int x1, int y1, std::vector<int>& out) const;
    int pathTileCost(int x, int y) const;
    // What building one allowed plan tile costs; the drag's shown price and the walkway's booking both use it.
    int64_t walkwayTileCost(const WalkwayPlanTile& p) const;
    bool animalNear(float x, float y) const;
    struct Clutter {
        std::vector<int> objects, piles, animals, staff;
        int guests = 0;
        bool empty() const { return objects.empty() && piles.empty() && animals.empty() && staff.empty() && !guests; }
    };
    Clutter exhibitClutter(int exhibit);
    // What emptying an exhibit gave back and whether the tank was filled; `blocked` names what kept it dry.
    struct EmptyResult {
        float money = 0;
        bool filled = false;
        std::string blocked;
    };
    EmptyResult emptyExhibit(int exhibit);
    // Fills a tank and answers whether it did; set by the fences' owner, unset nothing fills.
    std::function<bool(int tank, bool salt)> fillTank;
    void drawToolPreview(SDL_Renderer* target);
    void drawAreaPathMarks(SDL_Renderer* target);
    void drawWalkwayHover(SDL_Renderer* target);
    void drawMinimap(SDL_Renderer* target, const SDL_Rect& rect);
    void centerOnMinimap(float fx, float fy);
    void buildMinimap(SDL_Renderer* target, int w, int h);
    std::string toolMessage;
    bool hoverNameIsText = false;
    int hoveredObject = -1, hoveredFilter = -1;
    int hoveredPathX = -1, hoveredPathY = -1;
    int pathHoverWalkwayX = -1, pathHoverWalkwayY = -1;
    Fences::Edge hoveredFence{0, -1, -1};
    Fences::Edge handGate{0, -1, -1};
    int wallPressY = 0, wallSteps = 0;
    bool bulldozePressOnGround = false;
    int areaPressX = 0, areaPressY = 0, areaTileX = 0, areaTileY = 0, areaCurX = 0, areaCurY = 0;
    std::vector<std::pair<int, int>> bulldozePaths;
    std::vector<int> bulldozeObjects;
    std::vector<Fences::Edge> bulldozeFences;
    bool ghostUnaffordable = false;
    int heldObjectId = 0, heldFilterX = -1, heldFilterY = -1;
    Fences::Edge heldTankWall{0, -1, -1};
    Fences::Edge heldBorderEdge{0, -1, -1};
    std::vector<Fences::Edge> heldBorderEdges;
    std::vector<SDL_Vertex> walkwayHoverQuad;
    SDL_Texture* minimapTexture = nullptr;
    uint32_t minimapRevision = 0;
    int minimapRotation = -1, minimapW = 0, minimapH = 0;
    int minimapBuilds = 0;
    // The wrecks that rubble pieces belong to, by piece id: every piece's id and the wrecked item's catalogue id.
    struct Wreck {
        std::vector<int> pieces;
        int item = 0;
    };
    std::map<int, Wreck> wrecks;
    // Mouse on the map: tank water picks, the wall-height drag, the filter tool, staff in the hand and the hire
    // tool, the hand's hovered staff, animal and portal, reactions around edits, and the shows' cancel hook.
    bool screenToWater(int x, int y, const std::function<float(const Fences::Exhibit&)>& height, float& wx, float& wy);
    // The point for an animal of the type: on tank water at its preferred depth for a water species.
    bool animalPoint(int type, int x, int y, const WorldRenderer::Pick& ground, float& wx, float& wy);
    void beginWallDrag(int exhibit, int pressY);
    void wallDragMove(int y);
    void filterGhostMove(int x, int y);
    void placeFilterAtPress(ToolResult& result, int x, int y);
    bool hoverFilterForBulldozer(double vx, double vy);
    void carryStaff(const WorldRenderer::Pick& ground);
    void putDownStaff(ToolResult& result);
    void hireGhostMove(const WorldRenderer::Pick& ground);
    void hireAtPress(ToolResult& result, const WorldRenderer::Pick& ground, int px, int py);
    void putDownAnimal(ToolResult& result);
    void openZooWall(const PlacedObjects::Object& object);
    // The object's own catalogue item id, else that of the item named by its type path, else 0.
    int objectItemId(const PlacedObjects::Object& object) const;
    int handStaff = -1, handAnimal = -1, handPortal = -1;
    // Cancels the show of a tank with a reason; set by the shows' owner, unset nothing runs.
    std::function<void(int tank, const std::string& reason)> cancelShow;
    // The show tank a grandstand building serves, -1 when none; set by the shows' owner.
    std::function<int(int objectId)> grandstandTank;
    // This World's hooks and those of every system it owns.
    void listHooks(HookList& out) const;

    // Frame scaling (WorldScale.cpp): the world-layer targets, the scaling path of a frame and the own
    // layer's chain of halved layers.
    struct LayerTarget {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::array<LayerTarget, 4> layerTargets{};
    static constexpr int kMaxLayerSide = 8192;
    enum class ScalePath { Straight, OwnLayer, GpuLayer };
    enum class ScaleFilter { Unchanged, Nearest, Linear };
    struct ScalePlan {
        ScalePath path = ScalePath::Straight;
        int layerW = 0, layerH = 0; // the layer's size for the own and the GPU layer
        bool zoomedArt = false;     // drawing straight: zoomed-in art at the frame's zoom
        ScaleFilter filter = ScaleFilter::Unchanged;
    };
    // `filterKind` 1 sharp, 2 smooth, 0 any other; `loadFactor` the art load factor.
    static ScalePlan planScale(float z, int viewW, int viewH, bool gpu, bool hd, int filterKind, int loadFactor);
    // The sprite filtering of a frame drawn straight at zoom z; its choice made the render-scale layer's.
    static ScaleFilter straightFilter(float z, int filterKind);
    static void applySpriteFilter(ScaleFilter filter);
    bool ensureLayerTarget(SDL_Renderer* target, int level, int w, int h);
    // Destroys the layers from `from` on: a frame lets go of the levels it did not draw through, so a view
    // zoomed out once does not hold its large layers for the rest of the zoo.
    void releaseLayerTargets(size_t from = 0);
    // Level 0 at w x h becomes the target, cleared; false when it cannot be made.
    bool beginOwnLayer(SDL_Renderer* target, int w, int h);
    // Halves level 0 down the chain, gives `saved` back as the target and draws the last level into `view`;
    // answers the number of levels used.
    int finishOwnLayer(SDL_Renderer* target, const SDL_Rect& view, SDL_Texture* saved);
    // The guest in the hand and the hooks between predators, tour guides and guests.
    void pickUpGuest(int id);
    bool putBackHeldGuest();
    bool moveHeldGuest(const WorldRenderer::Pick& ground);
    bool dropHeldGuest(ToolResult& result);
    int hoverGuest(double vx, double vy, const WorldRenderer& view);
    void installGuestHandHooks();
    // Speed (world sounds): each placed object's ambient sound, by list place, checked against the object.
    struct AmbientKind {
        int32_t id = -1;
        std::string subtype, typeName, extension;
        const UseSound* sound = nullptr;
    };
    std::vector<AmbientKind> ambientKinds;
    const UseSound& ambientSoundOf(AmbientKind& kind, const PlacedObjects::Object& o);

    // Base-game import: whether the loaded map archive carries a saved game state, not only ground.
    bool carriesSavedState() const { return reader.exact; }

private:
    // A World that only tries something out (a map design over a blank map) before the running zoo is
    // replaced: it leaves the program-wide art stores and the animations' release hook to the running World.
    World(ResourceManager* resources, bool trial);
    const bool trial;
    // The rebuild of every system from a new map that loaded (the map data step succeeded).
    void adoptMap(ZooReader&& newReader, WorldMap&& newMap, const std::string& name, const std::string& path,
                  const std::string& design, bool blank);
    // Whether the map design can be laid over a blank map of w x h, tried on a World of its own.
    bool designFitsBlank(const std::vector<uint8_t>& bytes, int w, int h);

    // The scale from logical to window pixels, and the renderer under it.
    float pickScale() const { return renderer.effectiveZoom() * viewportScale; }
    WorldRenderer scaledView() const;
    bool wholeOutput() const { return viewport.w < 1 || viewport.h < 1; }
};

} // namespace kx1
