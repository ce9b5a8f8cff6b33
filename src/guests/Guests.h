#pragma once
// The guests of a zoo: their types and rules read from the game's data, admission at the gate, the
// once-a-second status tick with its needs and thoughts, the choice of where to go next and the walking
// along routes, until a guest leaves by the gate.
//
// One member of the World, owned by value; the World sets the pointers to its other systems and the hooks
// when a map loads. Guests refer to other records by id (buildings by their index in the placed-object
// list) and keep no pointers into other systems' vectors across frames. Main thread only.

#include "objects/PlacedObjects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class Animation;
class Animals;
class Fences;
class Piles;
class Research;
class ResourceManager;
class WorldIndex;
class WorldMap;
class WorldRenderer;
struct Drawable;
struct ResearchProgram;

// A uniform whole number from lo to hi (both included) by multiply and reject on 32-bit draws: the same
// numbers as this toolchain's uniform integer distribution gives with a 32-bit Mersenne Twister.
int uniformInt(std::mt19937& random, int lo, int hi);
// One draw made into a fraction in [0, 1) with 24 bits.
float frac24(uint32_t draw);
// A walking rate (pixels per 67 ms update, in thousandths) as tiles per second.
float speedFromRate(int rate);
// A guest's walking rate from its energy need and a bonus.
int walkRate(int energy, int bonus);
// The hand (0 food, 1 drink, 2 fun gift, 3 gift, 4 trash) that an errand or item word names; -1 none.
int itemKind(const std::string& word);

class Guests {
public:
    struct Point {
        float x = 0, y = 0;
    };
    struct Tile {
        int32_t x = 0, y = 0;
        bool operator==(const Tile& o) const { return x == o.x && y == o.y; }
    };

    // One play of a behaviour set.
    struct Move {
        std::string anim;
        std::string sound;
        int32_t rate = 0;
        float time = 0;
        std::string func;
    };

    struct Guest {
        int32_t id = 0;
        int32_t type = 0;
        std::array<int32_t, 4> colourChoice{};
        float x = 0, y = 0; // below -100: removed at the end of the update; at or below -999: out of the zoo
        float dirX = 0, dirY = 1;
        std::string animation = "stand";
        float animTime = 0;
        float animLength = 0;
        int32_t state = 1; // 1 free, 2 viewing, 3 leaving, 4 fleeing, 5 at a building, 6 caught, 7 in water
        std::vector<Point> route;
        uint64_t routeIndex = 0;
        float speed = 0.55f;
        int32_t exhibit = -1;
        std::vector<Tile> recentTiles; // the last 10 places, oldest first
        int32_t visits = 0;
        int32_t favouriteAnimal = -1;
        float happiness = 50;
        float hunger = 0, thirst = 0, bathroom = 0, tired = 0;
        float dHappiness = 0, dHunger = 0, dThirst = 0, dBathroom = 0, dTired = 0;
        float tickMs = 0;
        int32_t viewCheck = 0, leaveCheck = 0, hungerCheck = 0, thirstCheck = 0, bathroomCheck = 0, energyCheck = 0,
                chaseCheck = 0;
        bool leaving = false;
        bool afraid = false;
        bool steadyPace = false;
        int32_t building = -1;
        int32_t showTank = -1;
        int32_t grandstand = -1;
        int32_t seat = -1;
        int32_t showRating = 0;
        float returnX = 0, returnY = 0;
        float heightOffset = 0;
        float reactionLeft = 0;
        float reactionLength = 0;
        std::vector<std::string> standSet; // the lines of an audience's reaction set
        uint64_t standSetPos = 0;
        std::string standSetName;
        std::string errand;
        bool hidden = false;
        bool hasLitter = false;
        std::array<int32_t, 5> carrying{}; // food, drink, fun gift, gift, trash
        int32_t trashCheck = 0, souvenirCheck = 0, environmentCheck = 0;
        bool justDone = false;
        bool smellSick = false;
        bool predatorNear = false;
        bool sick = false;
        int32_t eatStep = -1;
        bool eatSoon = false;
        int32_t slot = -1;
        int32_t setLine = -1;
        bool inside = false;
        bool playReverse = false;
        int32_t scaredBy = -1;
        int32_t sawAnimalReset = 20;
        bool boughtSouvenir = false;
        bool wantsSouvenir = false;
        int32_t scenery = -1;
        int32_t viewSide = -1;
        double viewStart = 0, viewUntil = 0;
        std::vector<int32_t> recentKinds;
        int32_t playIndex = -1;
        float extrasMs = 0;
        int32_t lastThought = 0;
        std::string lastThoughtSubject;
        std::vector<std::string> thoughts; // the 5 newest, newest first
        std::string name;
        double arrived = 0;
        int32_t tourGuide = -1;
        bool tourBonusGiven = false;
        bool attacked = false;
        std::vector<std::string> caughtPlays;
        uint64_t caughtStep = 0;
        int32_t caughtBy = -1;
        int32_t cheatFlags = 0;
        bool sickDone = false;
        int32_t ride = 0;
        std::string setName;
        bool inWaterFlag = false;
        int32_t rideObject = -1;
        int32_t task = 0;
        int32_t legsLeft = 0;
        int32_t landTries = 0;
        int32_t setStep = 0;
        bool rideIdler = false, rideIdling = false, rideViewer = false;
        double rideTime = 0;
        Animation* cachedAnimation = nullptr; // not owned
        std::string cachedAnimationName;
        int32_t cachedType = -1;
        std::array<int32_t, 4> cachedColours{};
        int32_t cachedGeneration = 0;
    };

    struct Census {
        int32_t live = 0;
        int32_t hungry = 0;
        int32_t thirsty = 0;
        int32_t bathroom = 0;
        int32_t tired = 0;
        int32_t souvenir = 0;
        int32_t litter = 0;
        int32_t happiness = 0;
    };

    struct Thought {
        std::string text;
        int32_t guest = 0;
        int32_t animal = -1;
        int32_t exhibit = -1;
    };

    // One 5x5-tile square of the map.
    struct Block {
        int32_t guests = 0;
        std::map<int32_t, float> esthetic; // guest-type name id to beauty
        float stink = 0;
    };

    struct Type {
        int32_t kind = 0; // 0 man, 1 woman, 2 boy, 3 girl
        std::string name;
        int32_t nameId = 0;
        int32_t slowRate = 33;
        float walkSpeed = 0.466f;
        float runSpeed = 0.7f;
        bool female = false;
        bool child = false;
        std::map<std::string, std::string> animations;
        std::string fullPalette;
        std::array<std::vector<std::string>, 4> replacePalettes;
        std::array<int32_t, 3> gawkWeights{45, 10, 45};
        std::array<std::array<int32_t, 3>, 6> gawkObjectWeights{
            {{45, 10, 45}, {45, 10, 45}, {45, 10, 45}, {45, 10, 45}, {40, 40, 20}, {30, 60, 10}}};
        int32_t testFenceChance = 0;
        int32_t zapHappinessHit = 0;
        int32_t tapWallChance = 0;
        int32_t priceHappy1Change = 0;
        int32_t priceAngry1Change = 0;
        int32_t standAndEatChange = 0;
        std::vector<std::string> tapTankPlays;
        int32_t hungerCheck = 30;
        int32_t thirstyCheck = 30;
        int32_t bathroomCheck = 30;
        int32_t buySouvenirCheck = 40;
        int32_t energyCheck = 30;
        int32_t trashCheck = 30;
        int32_t chaseCheck = 5;
        int32_t leaveZooCheck = 20;
        int32_t viewingAreaCheck = 20;
        int32_t environmentEffectCheck = 20;
        int32_t hungerIncrement = 4;
        int32_t thirstIncrement = 3;
        int32_t bathroomIncrement = 3;
        int32_t energyIncrement = 3;
        int32_t hungerThreshold = 50;
        int32_t thirstThreshold = 50;
        int32_t bathroomThreshold = 50;
        int32_t energyThreshold = 50;
        int32_t angryFoodChange = -30;
        int32_t angryThirstChange = -30;
        int32_t angryBathroomChange = -30;
        int32_t angryEnergyChange = -15;
        int32_t maxEnergy = 100;
        int32_t leaveChanceLow = 12;
        int32_t leaveChanceMed = 24;
        int32_t leaveChanceHigh = 30;
        int32_t leaveChanceDone = 60;
        int32_t buySouvenirChanceMed = 5;
        int32_t buySouvenirChanceHigh = 10;
        int32_t angryTrashChange = -5;
        int32_t escapedAnimalChange = -100;
        int32_t initialHappiness = 50;
        int32_t objectEstheticThreshold = 200;
        int32_t happyEstheticChange = 5;
        int32_t crowdedViewingThreshold = 75;
        int32_t crowdedViewingChange = -3;
        int32_t stinkThreshold = 2;
        int32_t sickChange = -40;
        int32_t sickAnimalChange = -20;
        int32_t happyAnimalChange1 = 10;
        int32_t happyAnimalChange2 = 5;
        int32_t angryAnimalChange1 = -10;
        int32_t angryAnimalChange2 = -25;
        int32_t angryAnimalChange3 = -35;
        int32_t differentSpeciesThreshold = 4;
        int32_t differentSpeciesChange = 5;
        std::vector<int32_t> gawkTimes{10, 15, 25, 35, 45};
        std::vector<int32_t> gawkAttractionTimes{0, 1, 4, 7, 10, 20};
        int32_t sawAnimalReset = 20;
        int32_t sickChance = 20;
        std::string sickPalette;
        int32_t mimicChance = 15;
    };

    // One place in a building where a user stands or sits; points in 1/64 tile units relative to the building.
    struct BuildingSlot {
        int32_t entranceX = 0, entranceY = 0;
        int32_t exitX = 0, exitY = 0;
        int32_t slotX = 0, slotY = 0;
        int32_t facing = 0;
        bool exitOnWater = false, entranceOnWater = false, isReturnSlot = false;
        std::vector<int32_t> ids; // guest types (by name id) that may use it; empty: all
        std::vector<std::pair<int32_t, int32_t>> entrances;
    };

    // What the guests need of a building or scenery type's definition file, or of an item's file.
    struct BuildingInfo {
        std::set<std::string> satisfies;
        std::string item;
        std::vector<std::string> sells;
        float defaultCost = 0;
        float priceFactor = 1.0f;
        float lowCost = 0;
        float highCost = 30.0f;
        bool commerce = false;    // "ccommerce" is 1
        int32_t commerceCode = 0; // "ccommerce" as written; any non-zero value lists the building as commercial
        int32_t capacity = 1;
        float timeInside = 3;
        bool hideUser = false;
        bool hideBuilding = false;
        bool userStaysOutside = false;
        std::string name;
        float adultChange = 0, childChange = 0, hungerChange = 0, thirstChange = 0, bathroomChange = 0,
              energyChange = 0;
        float adultHappyDelta = 0, childHappyDelta = 0, hungerDelta = 0, thirstDelta = 0, bathroomDelta = 0,
              energyDelta = 0;
        bool trashWhenConsumed = false;
        int32_t nameId = 0;
        bool consumeNow = true;
        bool removeWhenConsumed = true;
        int32_t usedThought = 0;
        int32_t consumedThought = 0;
        int32_t estheticWeight = 0;
        bool gawkOnlyFromFront = false;
        std::map<int32_t, int32_t> estheticBonus;
        std::string useSound;
        int32_t useSoundAttenuation = 0;
        int32_t footprintX = 2, footprintY = 2;
        std::vector<std::pair<int32_t, int32_t>> entrances;
        struct DrawSlot {
            float x = 0, y = 0, z = 0;
        };
        std::vector<DrawSlot> drawSlots;
        int32_t buildingNameId = 0;
        int32_t strictCapacity = 0;
        bool returnBuilding = false;
        bool idler = false;
        bool exhibitViewer = false;
        bool userTracker = false;
        std::vector<BuildingSlot> slots;
    };

    // The animals standing on the tiles a guest sees.
    struct AnimalCount {
        int32_t seen = 0;
        int32_t kinds = 0;
        int32_t sick = 0;
    };

    // A viewing area of an exhibit as the World's hook gives it.
    struct ViewArea {
        std::vector<std::pair<int, int>> tiles;
        std::vector<std::pair<int, int>> seen;
        int32_t guests = 0;
        int32_t exhibit = -1;
        int32_t guideBonus = 0;
    };

    struct Event {
        std::string text;
        int32_t kind = 0;
        int32_t guest = 0;
    };

    Guests();
    ~Guests();
    Guests(const Guests&) = delete;
    Guests& operator=(const Guests&) = delete;

    // --- Types and rules ---
    void load(ResourceManager* resources);
    std::vector<Move> behaviorSet(const Guest& guest, const std::string& set) const;
    std::string buildingSet(const Guest& guest, const BuildingInfo& info, const std::string& need, int slot) const;
    const BuildingInfo& buildingInfo(const std::string& path);

    // --- The system and its update ---
    void update(float dt, int rating, double admissionPrice);
    double admit(double admissionPrice);
    void clear();
    Guest* guest(int id);
    void addToGrid(WorldIndex& index) const;
    Census census() const;
    int averageHappiness() const;
    int nearest(float x, float y, float radius) const;
    bool position(int id, float& x, float& y) const;
    bool isCaughtBy(int guestId, int animalId) const;
    bool walkable(int x, int y) const;
    bool walkableAt(int x, int y) const { return walkable(x, y); }
    // The finished, free or granted upgrades of a research target, by their first effect value.
    std::vector<ResearchProgram*> researchFor(Research& research, int target) const;

    // --- Status tick, needs and thoughts ---
    void tick(Guest& guest);
    void think(Guest& guest, int textId, const std::string& subject, int animal = -1, int exhibit = -1);
    std::vector<std::string> thoughts(int animal, int exhibit, int max) const;
    int timeInZooText(const Guest& guest) const;
    void refreshBlocks();
    const Block* blockAt(float x, float y) const;
    void surroundings(Guest& guest);
    int sceneryValue(const Guest& guest);
    int nearestPredator(const Guest& guest) const;
    bool canStand(int x, int y) const;
    void swimToPath(Guest& guest);

    // --- Decisions and walking ---
    void decide(Guest& guest);
    int pickExhibit(Guest& guest, int& x, int& y);
    int pickScenery(Guest& guest, int& x, int& y);
    int placesToSee();
    bool walkTo(Guest& guest, int x, int y, float speed, bool run, int allowedExhibit);
    float pace(const Guest& guest) const;
    void wander(Guest& guest);
    bool walkAbout(Guest& guest);
    bool stepAllowed(int x1, int y1, int x2, int y2, int allowedExhibit) const;
    bool testRoute(int x1, int y1, int x2, int y2, std::vector<std::pair<int, int>>& tiles) const;
    std::set<std::pair<int, int>> reachable(int x, int y) const;
    void recentTile(Guest& guest, int x, int y);
    bool visited(const Guest& guest, int exhibit) const;
    bool visitedObject(const Guest& guest, int objectIndex);
    // The definition paths of the placed objects, not excluded, whose tiles hold one of the guest's recent places.
    std::set<std::string> recentKindsOfObjects(const Guest& guest);
    void recentBuilding(Guest& guest, const PlacedObjects::Object& object);
    float groundHeight(float x, float y) const;

    // --- Building and item data ---
    const BuildingInfo& item(const std::string& name);
    const BuildingInfo* itemById(int nameId);
    bool holdItem(Guest& guest, const BuildingInfo& item, const std::string& kindWord);
    std::vector<std::string> sells(const std::string& path);
    bool commerce(const std::string& path);
    std::vector<std::pair<int32_t, int32_t>> doors(const PlacedObjects::Object& object);
    static Point buildingPoint(const PlacedObjects::Object& object, float dx, float dy);
    std::string buildingName(const PlacedObjects::Object& object);

    // --- Using buildings ---
    bool seekBuilding(Guest& guest, const std::string& need, int radius, bool thinkOnFail = true, int only = -1);
    void useBuilding(Guest& guest);
    bool buildingSetLine(Guest& guest);
    void addUser(Guest& guest, PlacedObjects::Object& object, const BuildingInfo& info);
    bool outNow(Guest& guest);
    void goEat(Guest& guest);
    void eatStanding(Guest& guest);
    void consumeItem(Guest& guest, const BuildingInfo& item);
    int putOut(int index);
    int buildingRemoved(int index);

    // --- Viewing exhibits ---
    bool viewArea(const Guest& guest, ViewArea& out) const;
    int viewCrowd(const Guest& guest) const;
    bool animalsInView(const Guest& guest, AnimalCount& out) const;
    bool findViewSide(Guest& guest);
    int gawkTime(const Guest& guest);
    bool viewBegin(Guest& guest);
    void viewing(Guest& guest);
    void viewDone(Guest& guest);
    void viewExtras(Guest& guest);
    bool mimic(Guest& guest);
    bool testFence(Guest& guest);
    bool tapTank(Guest& guest);
    void playGawk(Guest& guest);
    void gawkScenery(Guest& guest);
    int pickAnimal(int exhibit, int low, int high);
    std::vector<std::pair<int, int>> viewingTiles(int exhibit) const;

    // --- Appearance, drawing and sounds ---
    Animation* outfit(const Type& type, const std::array<int32_t, 4>& keys, const std::string& path, bool asCopy) const;
    Animation* animationFor(const Guest& guest, const std::string& name);
    Animation* animation(Guest& guest, const std::string& name);
    void wearing(const Guest& guest, std::array<int32_t, 4>& keys) const;
    Animation* listIcon(const Guest& guest);
    std::string outfitCheck();
    void collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawable>& out);
    int facing(const WorldRenderer& view, const Guest& guest) const;
    static void play(Guest& guest, const std::string& animation, float seconds);
    bool tapPlay(Guest& guest, int first);
    void updateSounds(float dt);
    void crowdVoice(float dt, unsigned chance, const std::function<bool(float& x, float& y)>& where);
    // The outfit name suffix of four keys: "#k0#k1#k2#k3".
    static std::string outfitSuffix(const std::array<int32_t, 4>& keys);
    // Drops the selection sprite and every outfit made, for a data reload that freed the animations.
    void forgetArt();

    // --- Water ---
    void waterNext(Guest& guest);
    void caughtNext(Guest& guest);
    void enterWater(Guest& guest);
    bool waterTo(Guest& guest, int x, int y);
    void inWater(Guest& guest);

    // The guest stands still for `seconds`: the stand animation from its start, the route emptied.
    static void stand(Guest& guest, float seconds);
    // The length of one play of an animation of the guest's type; `fallback` when the type has none.
    float playLength(const Guest& guest, const std::string& animation, float fallback) const;

    // --- State ---
    int32_t newMembers = 0;
    std::function<void(int animalId)> onAnimalCaught;
    std::function<void(int animalId, int guestId)> onPredatorAttack;
    std::function<bool(int staffId)> isGuiding;
    std::function<void()> onAdmitted;
    std::function<void(int buildingIndex)> playUseSound;
    std::function<int(int staffId)> guideValue;
    std::function<int(int exhibitId)> guideBonusAt;
    std::function<std::vector<ViewArea>(int exhibitId)> viewAreas;
    std::function<bool(int, int, int, ViewArea&)> viewAreaAt;
    // The overall rating of an exhibit, from the animals' rating; unset: 0 for every exhibit.
    std::function<int(int exhibitId)> exhibitRating;
    // Whether an animal is dangerous to guests (its species or, for a young one, its young are); unset:
    // none is.
    std::function<bool(int animalId)> dangerous;
    bool guestsHidden = false;
    int32_t uiThreshold = 75;
    bool useAttractionAttractiveness = false;
    bool soundsOn = true;
    int32_t selected = -1, lastPutDown = -1, held = -1;
    bool heldMayPutDown = false;
    int32_t heldRefusal = 0;
    float heldFromX = 0, heldFromY = 0;
    std::vector<Thought> thoughtLog; // the newest 1000, newest first
    double time = 0;
    ResourceManager* resources = nullptr;
    WorldMap* map = nullptr;
    Fences* fences = nullptr;
    Animals* animals = nullptr;
    WorldIndex* index = nullptr;
    PlacedObjects* objects = nullptr;
    Piles* piles = nullptr;
    double spent = 0;
    // What guests paid at buildings since the last take; the total starts again at 0.
    double takeSpent() { return std::exchange(spent, 0.0); }
    double donations = 0;
    std::map<int32_t, std::array<double, 2>> exhibitIncome;
    std::map<std::string, std::vector<std::string>> caughtSets, behaviorSets;
    std::vector<Event> events;
    std::map<std::string, BuildingInfo> buildingInfos;
    std::map<std::string, BuildingInfo> items;
    std::map<int32_t, std::string> itemNames;
    // Art decoded with a numbered palette, by full palette name, "|" and animation path.
    mutable std::map<std::string, std::shared_ptr<Animation>> numberedArt;
    // The resource manager's animation generation the outfits were made in.
    uint32_t artGeneration = 0;
    std::function<bool(Guest&)> showChoice;
    std::function<void(int objectId)> showOver;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    bool puttingOut = false;
    std::vector<int32_t> hiddenBuildings;
    std::vector<Type> types;
    std::vector<Guest> guests; // at most 1000, in admission order
    int32_t nextId = 1;
    int32_t nameCount = 0;
    int32_t entranceX = -1, entranceY = -1;
    float admitMs = 0;
    double admissionTotal = 0;
    int32_t admissionCount = 0;
    std::vector<int32_t> messages;
    std::map<std::string, Animation*> outfitCache; // owned
    float outfitSweep = 15;
    int32_t outfitGeneration = 1;
    Animation* selectionArt = nullptr;
    std::mt19937 random{1977}; // the guests' own generator, never reseeded
    int32_t searchRadius = 40, randomStatNth = 2;
    std::array<int32_t, 4> randomMin{41, 41, 0, 0}, randomMax{50, 50, 0, 0};
    std::set<int32_t> specialAnimals;
    uint64_t specialAnimalsFor = 0;
    std::vector<Block> blocks;
    int32_t blocksWide = 0, blocksHigh = 0;
    float blocksMs = 0;
    int32_t dungStink = 1;
    bool searchFull = false, searchRouteFailed = false;
    int32_t predatorRadius = 7, nonPathCost = 5, nonPathCostEmergency = 1;
    int32_t crowdLevel = -1, crowdTrack = -1;
    float voiceClock = 0;
    std::map<std::string, int32_t> soundLevels;
    std::map<std::string, std::string> soundNames;
    // The length of one play of each animation path looked up, -1 when it has none.
    mutable std::map<std::string, float> playLengths;
    // The zoo's membership, kept by the monthly step.
    int members = 0;

    static constexpr size_t maxGuests = 1000;
    static constexpr size_t maxThoughts = 1000;

    // --- The hand, water, predators, rides, audiences, tour groups, rename-cheat behaviours, Lab hooks ---
    int pick(float screenX, float screenY, const WorldRenderer& view) const;
    void pickUp(int id);
    bool canPutDown(float x, float y, int& refusal) const;
    void putDown(int id, float x, float y);
    void putBack();
    void landed(Guest& guest);
    bool nearNeedBuilding(Guest& guest);
    void drown(Guest& guest);
    bool waterTo(Guest& guest, int x, int y, const Move& move);
    int waterSize(int x, int y) const;
    bool swimmable(int x, int y) const;
    void caught(int guestId, int animalId, const std::string& species, bool female, const std::string& animalName);
    void takeAway(int guestId);
    void rideOut(Guest& guest, const PlacedObjects::Object& object, const BuildingInfo& info);
    void rideLeg(Guest& guest);
    void rideBack(Guest& guest);
    void endRide(Guest& guest);
    bool takeSeat(Guest& guest, const PlacedObjects::Object& stand, int slot);
    void startStandSet(Guest& guest, const std::string& set);
    bool standSetNext(Guest& guest);
    static bool standSetBusy(const Guest& guest);
    static std::string standSetName(const Guest& guest);
    static void standSetReset(Guest& guest);
    static long long standSetRemaining(const Guest& guest);
    bool joinGroup(int guestId, int guideId, int exhibit, int x, int y);
    bool rejoinGroup(int guestId, int guideId, int exhibit, int x, int y, bool bonusGiven);
    void releaseGroup(int guideId);
    void tourBonus(int guideId, int bonus);
    bool routeNear(Guest& guest, int x, int y);
    void cheatTick();
    std::vector<std::string> labAnimations(int id) const;
    void labLeave(int id);
    void labPlay(int id, const std::string& animation, float seconds);
    void labSet(int id, const std::string& field, float value);
    // The length of one play of a named animation for an audience's set; -1 when the guest has none.
    float standPlayLength(Guest& guest, const std::string& name);
    // A caught guest's set may hand over to another set at most this often before the guest is let go.
    static constexpr int maxCaughtSwitches = 64;

    // Speed: what the guests' choices read of the placed objects, gathered once a step (GuestObjectDigest.cpp).
    struct ObjectDigest {
        struct Entry {
            int32_t id = -1;
            std::string subtype, typeName, extension;
            int32_t kind = -1; // index into kinds
            int32_t tx = 0, ty = 0;
            bool excluded = false; // kept out of the guests' searches
        };
        // An object whose tile rectangle is too large to file tile by tile.
        struct Wide {
            int32_t index = 0;
            int32_t left = 0, top = 0, w = 0, h = 0;
        };
        struct Kind {
            std::string path;
            const BuildingInfo* info = nullptr;
            int64_t scenery = 0; // the aesthetic weights of its objects inside the zoo
        };
        std::vector<Entry> entries; // one per placed object, in list order
        std::vector<Kind> kinds;
        std::map<std::string, int32_t> kindOf;
        std::vector<int32_t> fun;                        // indices of the objects that satisfy "fun"
        std::vector<std::pair<int64_t, int32_t>> byTile; // (tile key, object index), sorted
        std::vector<Wide> wide;
        int64_t scenery = 0;
        bool fresh = false;    // gathered in this step
        bool stepping = false; // inside update: the objects stand still between choices
    };
    struct DigestStep {
        explicit DigestStep(ObjectDigest& d) : digest(d) { digest.stepping = true, digest.fresh = false; }
        ~DigestStep() { digest.stepping = false, digest.fresh = false; }
        ObjectDigest& digest;
    };
    ObjectDigest digest;
    const ObjectDigest& objectDigest();
    // The kinds of the objects whose tile rectangle or own tile holds one of the guest's recent places (objects
    // kept out of the guests' searches left out), sorted and unique.
    void recentKinds(const Guest& guest, std::vector<int32_t>& out);

    // Saved games: the highest guest id given out.
    int32_t highestId = 0;

private:
    void walkStep(Guest& guest, float dt);
    void viewGoesOn(Guest& guest, float dt);
    void stepOver(Guest& guest);
    void admissionDraw(int rating, double price);
    void needCheck(Guest& guest, int need);
    bool leaveWhenDone(Guest& guest);
    void sweepOutfits();
    void flagBuildings();
    void playSound(const std::string& key, int extra);
    const Type* typeOf(const Guest& guest) const;
    bool specialAnimal(int type);
};

} // namespace kx1
