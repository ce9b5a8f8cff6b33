#pragma once
// The zoo's staff: keepers, maintenance workers, tour guides, scientists, marine specialists and the recovery
// helicopter. One member of the World, owned by value: the staff types read from the game's data, the members
// in hire order, the maintenance work list, the route planning of every member and the access checks of new
// exhibits. Other systems are reached through the pointers and hooks the World sets; every call tolerates a
// missing one. Main thread only.

#include "animals/Animals.h"
#include "objects/Fences.h"
#include "worldcore/ViewingAreas.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class Animation;
class Guests;
class IniReader;
class Piles;
class PlacedObjects;
class ResourceManager;
class WorldIndex;
class WorldMap;
class WorldRenderer;
struct Shows;

// Tiles per second of a walking rate of the game's data: whole pixels per 67 ms update over 64-pixel tiles.
float speedFromRate(int64_t rate);
// A path in lower case (A to Z only), cut before its first ".ani".
std::string animationBase(const std::string& path);
// A whole number as the game's files hold it: leading blanks and a sign, digits up to the first other
// character; `def` when no digit follows, clamped to 32 bits when it is longer.
int32_t readWhole(const std::string& text, int32_t def);
// The fly speed a behaviour set's "ffly(" line gives; `def` without one.
int behaviourFlySpeed(const IniReader& reader, const std::string& set, int def);

// The raised walkways as the staff's routes need them; set by the World, null when none exist. Sides are
// 0 north, 1 east, 2 south, 3 west; edge heights run west to east on the north and south sides and north to
// south on the east and west sides, as a ground tile's corners do.
struct StaffWalkways {
    virtual ~StaffWalkways() = default;
    virtual bool any() const = 0;
    virtual bool at(int x, int y) const = 0;
    virtual std::pair<int, int> edgeHeights(int x, int y, int side) const = 0;
    virtual bool connects(int x, int y, int side) const = 0;
    virtual float heightAt(int x, int y, float fx, float fy) const = 0;
};

class Staff {
public:
    enum Kind { Keeper = 0, Maintenance = 1, Guide = 2, Scientist = 3, Marine = 4, Helicopter = 5 };
    enum Task {
        None = 0,
        FixFence = 1,
        ServiceFilter = 2,
        SweepLitter = 3,
        Visit = 4,
        Catch = 5,
        Tour = 6,
        EmptyBin = 7,
        BagDung = 8,
        Flee = 9
    };

    struct Step {
        std::string anim;
        std::string sound;
        bool reverse = false;
        friend bool operator==(const Step&, const Step&) = default;
    };
    struct Sound {
        std::string name;
        int32_t attenuation = 0;
    };

    struct Type {
        std::string path;
        std::string stem;
        int32_t kind = Keeper;
        int32_t nameId = 0;
        int32_t purchaseCost = 0;
        int32_t dutiesTextId = 0;
        int32_t monthlyCost = 0;
        float walkSpeed = 0.466f;
        bool hasMaleArt = true, hasFemaleArt = false;
        std::map<std::string, std::string> animations[2]; // "m", "f": action to art path
        std::string palette;
        std::vector<std::string> hairPalettes;
        std::vector<std::string> skinPalettes;
        std::string listImage[2];
        std::string infoImage[2];
        std::map<std::string, Sound> sounds;
        std::string basePath;
        Animation* baseIdleArt = nullptr;
        Animation* baseUsedArt = nullptr;
        int32_t baseWidth = 1, baseDepth = 1;
        float slotX = -1.0f, slotY = 0, slotZ = 5.0f;
        float exitX = -1.0f, exitY = 0, exitZ = 10.0f;
        float weaponRange = 5;
        int32_t minHeight = 128, maxHeight = 256;
        int32_t ascendSpeed = 150, descendSpeed = 150, flySpeed = 150, chaseSpeed = 250;
        int32_t baseFacing = 7;
        std::string loopSound;
        std::string weaponSound = "staff/heligun1.wav";
        int32_t loopAttenuation = 0;
        int32_t tourBonus = 5;
        int32_t followChance = 60;
        int32_t maxGroupSize = 15;
        int32_t crowdCheck = 5;
        int32_t crowdRadius = 1;
        int32_t informGuestTime = 5;
        int32_t slowRate = 33, fastRate = 66;
        int32_t cleanTrashRadius = 0;
        int32_t fixFenceModifier = 0;
        int32_t clearInvalidListInterval = 10000;
        int32_t cleanTankPct = 10, cleanTankThreshold = 100;
        std::vector<int32_t> dirt;
        int32_t chaseCheck = 2;
        bool underwater = false;
        std::string fleeAnim = "run";
        int32_t fleeRate = -1;
        std::map<std::string, std::vector<Step>> behaviours;
    };

    struct Point {
        float x = 0, y = 0;
    };
    struct Tile {
        int32_t x = 0, y = 0;
        friend bool operator==(const Tile&, const Tile&) = default;
    };

    struct Member {
        int32_t id = 0;
        int32_t type = 0;
        int32_t heliPhase = 0;
        int32_t heliDarts = 0;
        int32_t facing = 0;
        float flightX = 0, flightY = 0, flightZ = 0;
        float chaseX = -1.0f, chaseY = -1.0f;
        int32_t loopTrack = -1;
        float loopFade = 0;
        bool loopFading = false;
        bool loopFadeIn = false;
        double age = 0;
        bool female = false;
        int32_t hair = 0, skin = 0;
        int32_t speedFactor = 1;
        std::string name;
        float x = 0, y = 0;
        float dirX = 0, dirY = 1.0f;
        std::string anim = "idle";
        float animTime = 0;
        int32_t playsLeft = 0;
        std::vector<Step> sequence;
        bool reverse = false;
        std::vector<Point> route;
        std::vector<int32_t> routeLayers;
        int32_t layer = 0;
        uint64_t routeIndex = 0;
        int32_t wandersLeft = 0;
        float idleTime = 0;
        float workCheck = 0;
        int32_t statusText = 0;
        std::string placeName;
        bool dutyBins = true, dutyLitter = true, dutyFences = true, dutyFilters = true;
        std::vector<int32_t> exhibits;
        std::vector<Tile> unreachable;
        float unreachableClear = 0;
        int32_t job = -1;
        std::vector<int32_t> unreachableAnimals;
        int32_t task = None;
        Fences::Edge fence{0, -1, -1};
        int32_t filter = -1;
        int32_t target = -1;
        int32_t animal = -1;
        float rerouteTime = 0;
        int32_t inExhibit = -1;
        int32_t visitExhibit = -1;
        int32_t visitPhase = 0;
        float gateOutX = 0, gateOutY = 0, gateInX = 0, gateInY = 0;
        float dropX = 0, dropY = 0;
        int32_t feedAnimal = -1;
        std::string food;
        float chaseMs = 0;
        int32_t chaseCheck = 0;
        bool predatorSeen = false;
        int32_t predator = -1;
        int32_t inTank = 0;
        int32_t tank = -1;
        int32_t showTank = -1;
        float elevation = 0;
        bool climbing = false;
        bool climbReverse = false, climbFlag = false;
        float climbFromX = 0, climbFromY = 0, climbFromZ = 0, climbToX = 0, climbToY = 0, climbToZ = 0;
        float climbTime = 0;
        int32_t climbEndLevel = 0;
        bool underwater = false;
        std::vector<int32_t> group;
        float crowdCheck = 0;
        float talkTime = 0;
        bool talking = false;
        std::vector<Tile> routeTiles;
        int32_t goalX = -1, goalY = -1;
    };

    struct Message {
        std::string text;
        int32_t kind = 0;
        int32_t subject = -1;
    };

    struct Job {
        int32_t id = 0;
        int32_t kind = 0;
        int32_t x = 0, y = 0;
        int32_t object = -1;
        Fences::Edge edge{0, -1, -1};
        bool urgent = false;
        int32_t worker = -1;
    };

    Staff();

    // Types.
    void loadTypes(ResourceManager* resources);
    // One type from its definition file; `resources` (may be null) answers which art files exist.
    static Type readType(const IniReader& ini, const std::string& path, ResourceManager* resources);
    // A helicopter's base: its footprint, slot, exit and facing, and its art; nothing when the file is missing.
    static void readBase(Type& type, ResourceManager* resources);
    int typeIndex(const std::string& name) const;
    const Type* typeOf(const Member& member) const;

    // Members and the step.
    void update(float dt, const WorldMap& map, Fences& fences);
    void clear();
    Member* member(int id);
    const Member* member(int id) const;
    int monthlyCost() const;
    void addToGrid(WorldIndex& index) const;
    void play(Member& m, const std::string& anim, int count);
    void playSet(Member& m, const std::string& set, const std::string& fallback, int count);
    void nextStep(Member& m);
    float animSeconds(const Member& m, const std::string& anim);
    Animation* animation(const Member& m, const std::string& anim);
    float tileSpeed(const Member& m, bool fleeing, bool fast) const;
    void idleStep(Member& m, const WorldMap& map, Fences& fences);
    int predatorNear(const Member& m, const Fences& fences) const;
    void deliverCompost(float x, float y);
    // A whole number lo..hi and a fraction in [0, 1) from the staff's generator.
    int drawBetween(int lo, int hi);
    float drawUnit();
    // What the member is doing: the text of its status with its place's name put in; empty without one.
    std::string displayName(const Member& m) const;

    // Work list and job choice.
    void noteJobs(const WorldMap& map, const Fences& fences);
    void postJob(int kind, int x, int y, int object, Fences::Edge edge, bool urgent);
    void resetJobs(const WorldMap& map, const Fences& fences);
    bool findWork(Member& m, const WorldMap& map, Fences& fences);
    static int filterAt(const Fences& fences, int x, int y);
    Tile fenceWorkTile(const Fences::Edge& edge, const Fences::Piece& piece, const WorldMap& map, const Fences& fences);
    int assign(int memberId, int exhibitId, const Fences& fences);
    int mayServe(const Member& m, const Fences::Exhibit& exhibit);
    bool caresFor(const Member& m, int species) const;
    void keepersAt(int exhibit, int exceptId, const Fences& fences, int& inside, int& count) const;

    // Routes and exhibit access.
    bool findPath(Member& m, int goalX, int goalY, const WorldMap& map, const Fences& fences, float targetX,
                  float targetY);
    bool findLayeredPath(Member& m, int goalX, int goalY, const WorldMap& map, const Fences& fences, float targetX,
                         float targetY);
    bool testRoute(int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences,
                   std::vector<std::pair<int, int>>& tiles);
    bool walkable(int x, int y, const WorldMap& map, const Fences& fences, int exhibit) const;
    bool blocked(float x, float y, const WorldMap& map, const Fences& fences) const;
    bool canStep(int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences, int exhibit);
    static bool sameLevel(int x0, int y0, int x1, int y1, const WorldMap& map);
    int accessStep(int exhibit, int x0, int y0, int x1, int y1, const WorldMap& map, const Fences& fences,
                   int& cost) const;
    bool gateReachable(int exhibit, int x, int y, const WorldMap& map, const Fences& fences);
    int exhibitAccess(int exhibit, const WorldMap& map, Fences& fences);
    void pathTrouble(const Member& m, const std::string& placeName, bool gateBlocked);
    float height(const Member& m, const WorldMap& map) const;
    // Walkable with no exhibit of its own, and a route that ends at the tile's centre.
    bool goTo(Member& m, int x, int y, const WorldMap& map, const Fences& fences);

    // The activities of their own modules.
    bool keeperWork(Member& m, const WorldMap& map, Fences& fences, int exhibit);
    bool catchWork(Member& m, const WorldMap& map, Fences& fences);
    bool tourWork(Member& m, const WorldMap& map, Fences& fences);
    void visitStep(Member& m, const WorldMap& map, Fences& fences);
    void catchStep(Member& m, float dt, const WorldMap& map, Fences& fences);
    bool flee(Member& m, const WorldMap& map, Fences& fences);
    void helicopterStep(Member& m, float dt, const WorldMap& map, Fences& fences);
    void wander(Member& m, const WorldMap& map, Fences& fences);
    void gatherGroup(Member& m, const WorldMap& map, Fences& fences);
    bool dungIn(const Member& m, const Fences::Exhibit& exhibit) const;
    void workSound(Member& m, const std::string& anim);

    std::function<int(const std::string& food, int price)> foodPriceHook;
    std::function<bool(float x, float y, float& sx, float& sy)> soundAtHook;
    std::function<float(int exhibit)> waterDepthHook;
    int32_t ringId = -1;
    int32_t selectedId = -1;
    int32_t heldId = -1;
    bool showPaths = false;
    int32_t ghostType = -1;
    int32_t ghostFacing = 0;
    float ghostX = 0, ghostY = 0;
    int32_t ghostResult = 0;
    bool ghostTooDear = false;
    std::vector<Job> jobs;
    int32_t nextJobId = 1;
    std::set<int32_t> pilesSeen, binsSeen;
    std::map<Fences::Edge, int32_t> fenceLevels;
    std::map<std::pair<int32_t, int32_t>, int32_t> filterLevels;
    ResourceManager* resources = nullptr;
    Piles* piles = nullptr;
    Animals* animals = nullptr;
    Guests* guests = nullptr;
    Shows* shows = nullptr;
    PlacedObjects* objects = nullptr;
    // Where guests watch each exhibit; rebuilt by the world's step.
    ViewingAreas viewingAreas;
    double compostIncome = 0;
    // The compost's earnings and the staff's spending since the last take; each total starts again at 0.
    double takeCompostIncome() { return std::exchange(compostIncome, 0.0); }
    double takeCosts() { return std::exchange(keeperSpending, 0.0); }
    std::map<std::string, int32_t> foodPrices;
    std::map<int32_t, double> lastVisit;
    double clock = 0;
    double keeperSpending = 0;
    std::vector<Message> messages;
    WorldIndex* index = nullptr;
    const StaffWalkways* walkways = nullptr;
    std::vector<Type> types;
    std::vector<Member> members;
    std::map<int32_t, int32_t> hiredCount;
    int32_t nextId = 1;
    std::map<std::string, Animation*> animationCache;
    Animation* selectionRing = nullptr;
    std::mt19937 rng{2001}; // the staff's own generator, fixed seed
    int32_t predatorRadius = 7;
    int32_t drawOnlyId = -2;
    bool drawOnlyFlag = false;
    // Whether a fence type is a habitat fence; unset: the viewing areas read the type's file.
    std::function<bool(int fenceType)> habitatFenceHook;

    // Staff at work: keeper visits, walking about, hiring and placing, drawing, tour guides, catching.
    static bool needsHealing(const Animals::Member& a, const Animals::Type& t);
    bool needsVisit(const Member& m, int exhibit, const Fences& fences);
    bool starving(const Animals::Member& a) const;
    std::vector<int> dungPiles(const Member& m, int exhibit) const;
    std::string foodFor(int exhibit, const Fences& fences, bool& carnivore) const;
    int animalToFeed(const Member& m, int exhibit);
    float climbTo(Member& m, float x, float y, float height, bool reverse, bool flag, int endLevel,
                  const WorldMap& map);
    static float faceToward(Member& m, float x, float y);
    // The price a keeper pays for a food, read once per name and passed through the food-price hook.
    int foodPrice(const std::string& food);
    // Adds a keeper's cost to the spending and to the exhibit's costs.
    void bill(Fences::Exhibit* exhibit, double amount);
    void endVisit(Member& m, const WorldMap& map, Fences& fences);
    bool walkAbout(Member& m, const WorldMap& map, Fences& fences);
    int pickHabitat(const Member& m, const Fences& fences);
    bool walkTo(int id, int x, int y, const WorldMap& map, Fences& fences);
    // The task record of older saves, given back by restoreTask.
    struct SavedTask {
        int32_t task = None;
        int32_t target = -1;
        int32_t filter = -1;
        Fences::Edge fence{0, -1, -1};
        int32_t statusText = 0;
        int32_t goalX = -1, goalY = -1;
        bool standing = false;
        int32_t layer = 0;
        uint64_t routeIndex = 0;
        std::vector<Point> route;
        std::vector<int32_t> routeLayers;
    };
    int hire(int typeIndex, float x, float y, const WorldMap& map, const Fences& fences, int facing);
    int canPlace(int typeIndex, float x, float y, const WorldMap& map, const Fences& fences, int facing) const;
    int spotCheck(float x, float y, const WorldMap& map, const Fences& fences, int exhibit) const;
    std::pair<float, float> placementCenter(int typeIndex, float x, float y, int facing) const;
    std::pair<int, int> baseFootprint(int typeIndex, int facing) const;
    void placed(int id, const WorldMap& map, Fences& fences);
    void moveTo(int id, float x, float y);
    int pick(float screenX, float screenY, const WorldRenderer& view, const WorldMap& map);
    void fire(int id);
    // The shown activity: the status text with its first "%s" filled by the place name.
    std::string activity(const Member& m) const;
    void dropTarget(Member& m);
    bool resume(Member& m);
    void restoreTask(Member& m, const SavedTask& saved);
    void restoreTour(Member& m, const std::vector<std::pair<int, bool>>& group);
    bool startLoopSound(Member& m, const Type& t);
    // The guest side of tour groups and the shows a marine specialist runs; unset: nothing there.
    std::function<bool(int guest, int guide, int exhibit, int x, int y)> joinGroupHook;
    std::function<void(int guide)> releaseGroupHook;
    std::function<bool(int guest, int guide, int exhibit, int x, int y, bool bonusGiven)> rejoinGroupHook;
    std::function<void(int guide, int bonus)> tourBonusHook;
    std::function<void(int specialist)> specialistRemovedHook;
    static std::string waterName(const Member& m, const std::string& name);
    // The cache key of a member's animation: the path, with the member's hair and skin when recoloured.
    std::string animationKey(const Member& m, const std::string& path) const;
    Animation* baseArt(const Member& m) const;
    unsigned baseFrame(const Member& m, const Animation* a) const;
    int frameOf(const Member& m, const Animation* a) const;
    int orientation(const Member& m) const;
    static void facingOffset(float out[2], int facing, float dx, float dy);
    static int screenDirection(const WorldRenderer& view, const Member& m);
    void draw(const WorldRenderer& view, const WorldMap& map, std::vector<Fences::Drawable>& items,
              std::vector<Fences::Drawable>* walkwayItems);
    // The marine specialists standing on a show tank's platform, which `draw` leaves to the tank's wall: one
    // record each at the given depth.
    void drawPlatform(const WorldRenderer& view, const WorldMap& map, int tank, float depth,
                      std::vector<Fences::Drawable>& items);
    void drawTankContents(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank, bool above);
    std::vector<std::string> labAnimations(int id) const;
    void labPlay(int id, const std::string& name, int times);
    int guideBonus(const std::vector<std::pair<int, int>>& tiles) const;
    bool guiding(int id) const;
    // Brings the viewing areas and their guest counts up to date; unset: they are used as they stand.
    std::function<void()> refreshViewingAreas;
    // An animal that the helicopter may dart, and whether another existing member is catching an animal.
    bool isQuarry(const Animals::Member& a, const WorldMap& map) const;
    bool catcherElsewhere(const Animals::Member& a, int self) const;
    // Game start: the costs booked for the marine shows pass through this; unset, they are booked as given.
    std::function<double(const std::string& name, double amount)> costHook;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;

    // Saved games: whether a member's task is saved with it (not while the player holds it).
    bool savesTask(const Member& m) const { return m.id != heldId; }

private:
    bool isHabitatFence(const Fences& fences, int type);
    bool footprintHas(const Fences& fences, int x, int y, bool turned, bool held) const;
    void takeJob(Member& m, int jobId, Member* holder);
    void dropJob(Member& m);
    void binWithoutDestination(Member& m, const WorldMap& map, Fences& fences);
    void walkStep(Member& m, const Type& t, float dt, const WorldMap& map, Fences& fences);
    void arrive(Member& m, const Type& t, const WorldMap& map, Fences& fences);
    void playOver(Member& m, const Type& t, const WorldMap& map, Fences& fences);
    void idle(Member& m, const Type& t, float dt, const WorldMap& map, Fences& fences);
    bool tryBinTile(Member& m, int x, int y, const WorldMap& map, const Fences& fences, bool& wasListed);
    void serviceFilter(Fences& fences, int filter);

    ViewingAreas::Zoo fenceView_;
    // The members that are helicopters, by index, for the base footprints; rebuilt when the member count
    // changes.
    mutable std::vector<size_t> heliIndices_;
    mutable size_t heliIndexFor_ = SIZE_MAX;
    size_t fenceViewTypes_ = SIZE_MAX;
};

// The kind of a staff type from its [global] type text.
int staffKind(const std::string& typeText);
// The name of a task as the traces give it.
const char* staffTaskName(int task);

} // namespace kx1
