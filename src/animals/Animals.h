#pragma once
// The zoo's animals: every animal of the running zoo, every species the game's data defines, the caches and
// queues the animal code keeps between frames, the animals' random generator and their clock. Other systems
// reach an animal only through its id (Animals::member), never through a pointer kept across frames; the
// World answers the animal code's questions through the hooks below, and every call site takes a fixed
// fallback while a hook is empty.

#include "animals/FenceQueries.h"
#include "animals/Pathfinder.h"
#include "assets/Animation.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class WorldRenderer;

// The text without leading and trailing blanks, tabs and double quotes.
std::string trimQuotes(const std::string& text);
// An animation path in lower case without its ".ani" and what follows it.
std::string stripAni(const std::string& path);
// The path of a few water species' animations that the game's data holds under another folder name; the path
// unchanged when no such art exists.
std::string misnamedArt(const std::string& path, ResourceManager* resources);

class Animals {
public:
    // One line of a behaviour set: its command word and arguments, lower case.
    struct Command {
        std::string name;
        std::vector<std::string> args;
        // The command code the behaviour interpreter dispatches on; 0 for an unknown word.
        int code() const;
        friend bool operator==(const Command&, const Command&) = default;
    };
    using BehaviourSet = std::vector<Command>;

    // One running behaviour set of an animal and the line it runs next.
    struct PlanEntry {
        std::string set;
        uint64_t nextLine = 0;
    };

    // A happiness band: the set runs while the rounded happiness lies in from..to, both included.
    struct Band {
        int from = 0;
        int to = 0;
        std::string set;
    };

    struct TilePoint {
        int x = 0;
        int y = 0;
    };

    // What one building or scenery object offers animals.
    struct ObjectInfo {
        struct Slot {
            std::vector<int> ids;
            int capacity = 0;
            std::string filter;
            bool isReturnSlot = false;
            std::vector<TilePoint> entrances;
        };
        int nameId = 0;
        int habitat = 0;
        int footprintX = 1;
        int footprintY = 1;
        int capacity = 0;
        int toySatisfaction = 0;
        bool foliage = false;
        bool rock = false;
        bool stink = false;
        bool shelter = false;
        bool building = false;
        bool hideBuilding = false;
        bool rubbleable = true;
        bool restsAnimals = false;
        bool hideUser = false;
        int adultChange = 0;
        int childChange = 0;
        int hungerChange = 0;
        int energyChange = 0;
        int timeInside = 10;
        std::vector<Slot> slots;
    };

    // One viewing area of an exhibit: where guests stand, what they see from there and how many stand there.
    struct ViewArea {
        std::vector<TilePoint> tiles;
        std::vector<TilePoint> seenTiles;
        int guests = 0;
    };

    struct Message {
        std::string text;
        int kind = 0; // 1 a birth or a hatching, 2 a death or a warning about one animal
        int animal = -1;
    };

    struct Birth {
        int mother = -1;
        int father = -1;
        int type = -1;
    };

    // The adoption tool's ghost.
    struct Preview {
        int type = -1;
        bool female = false;
        int facing = 4;
        float x = 0;
        float y = 0;
        int verdict = 0; // the canPlace answer for the spot
        bool unaffordable = false;
    };

    struct ReactionMark {
        uint8_t kind = 0;
        float ms = 0;
    };

    struct Sound {
        std::string path;
        int attenuation = 0;
    };

    // One species. Fields named like a characteristic key hold that key's value as the species file gives it.
    struct Type {
        // Identity.
        std::string file; // the species file's path, lower case
        std::string species;
        int nameId = 0;
        int cost = 0;
        int expansion = 0; // 0 base game, 1 dinosaur, 2 aqua
        std::string speciesName;
        bool dinosaur = false;
        // Adult movement, tiles per second.
        float slowSpeed = 0;
        float mediumSpeed = 0;
        float fastSpeed = 0;
        // Needs.
        int cinitialhappiness = 50;
        int chungerthreshold = 50;
        int chungerincrement = 10;
        int cneededfood = 100;
        int ckeeperfoodunitseaten = 20;
        int cfoodunitvalue = 1;
        int cnofoodchange = -50;
        int cenergyincrement = 15;
        int cmaxenergy = 100;
        // Water.
        bool cswims = false;
        bool cunderwater = false;
        bool csurface = false;
        int cskiptrickhappiness = 50;
        int cskiptrickchance = 10;
        int cdepth = 0;
        bool ctall = false;
        bool babyTall = false;
        bool conlyunderwater = false;
        int cdepthmin = 0;
        int cdepthmax = 0;
        int cbreaththreshold = 100;
        int cbreathincrement = 0;
        int cdepthchange = -5;
        int csalinitychange = -5;
        int csalinityhealthchange = -5;
        int cmurkywaterthreshold = 60;
        int cverymurkywaterthreshold = 20;
        int cextremelymurkywaterthreshold = 1;
        int cmurkywaterchange = -5;
        int cverymurkywaterchange = -10;
        int cextremelymurkywaterchange = -15;
        int cmurkywaterhealthchange = -5;
        int cverymurkywaterhealthchange = -10;
        int cextremelymurkywaterhealthchange = -15;
        // Care and habitat.
        int ckeeper = 9500;
        int cwaterneeded = 0;
        int clandneeded = 0;
        int centerwaterchance = 0;
        int centerlandchance = 0;
        int cunderwaterneeded = 0;
        int centertankchance = 0;
        int cdrinkwaterchance = 0;
        int cchaseanimalchance = 0;
        int cgenus = 0;
        int cfamily = 0;
        int clocation = 0;
        int chabitat = 0;
        int cera = 0;
        std::array<int, 18> terrain{};
        std::map<int, int> suitableObjects;
        std::map<int, int> compatibleAnimals;
        int ctreepref = 0;
        int crockpref = 0;
        int celevationpref = 0;
        int chabitatpreference = 50;
        int cpcthabitat = 10;
        int chappyhabitatchange = 0;
        int cangryhabitatchange = 0;
        int cveryangryhabitatchange = 0;
        int ccaptivity = 0;
        int cnumberanimalsmin = 1;
        int cnumberanimalsmax = 100;
        int cnumberminchange = 0;
        int cnumbermaxchange = 0;
        int chabitatsize = 100;
        int canimaldensity = 0;
        int callcrowdedchange = 0;
        int cotheranimalangrychange = 0;
        int ccrowd = 40;
        int ccrowdhappinesschange = -1;
        bool cneedshelter = false;
        bool cneedtoys = false;
        bool cstaysick = false;
        bool ckeepmoving = false;
        // Sounds by lower-case event name.
        std::map<std::string, Sound> sounds;
        // Fences and escapes.
        int cfacesyoffset = 0;
        int cattractiveness = 0;
        bool cisjumper = false;
        bool cisclimber = false;
        int cbashstrength = 0;
        int ccrushesfences = 0;
        // What a baby uses instead of the adult values.
        struct Young {
            float slowSpeed = 0;
            float mediumSpeed = 0;
            float fastSpeed = 0;
            int cattractiveness = 0;
            int cchaseanimalchance = 0;
            int cbashstrength = 0;
            int ctestfencechance = 0;
            bool cisjumper = false;
            bool cisclimber = false;
        } baby;
        // Fence tests.
        int ctestfencechance = 0;
        int ctestfencechancedrop = 0;
        int cmintestfencechance = 0;
        int czaphappinesschange = 0;
        int ctestfenceoffset = 0;
        // Eggs and prey.
        bool clayseggs = false;
        bool ceatseggs = false;
        int cexpansionid = 0;
        bool cbabiesattack = false;
        int ctimetohatch = 0;
        int cminhatchhits = 0;
        int cminhits = 0;
        bool preysOnGuests = false;
        bool cismaneater = false;
        bool cresetpreyposition = false;
        bool cpreattack = false;
        // Rampage.
        int crampagethreshold = 0;
        int crampagechance = 0;
        int crampagetimemin = 0;
        int crampagetimemax = 0;
        // Footprints, in half tiles.
        int cfootprintx = 0;
        int cfootprinty = 0;
        int cmapfootprint = 2;
        int cboxfootprintx = 2;
        int cboxfootprinty = 2;
        int ceggfootprintx = 2;
        int ceggfootprinty = 2;
        // Prey animal ids: adult male, adult female, young.
        std::array<std::set<int>, 3> prey;
        // Keeper food.
        int ckeeperfoodtype = 0;
        std::string keeperFood;
        // Health and the rest of the needs.
        int cmaxhits = 500;
        int cpcthits = 20;
        int csickchange = -20;
        int cotheranimalsickchange = -10;
        int csickchance = 10;
        int csickrandomchance = 10;
        int chungryhealthchange = 5;
        int csicktime = 5;
        int ckeeperarriveschange = 100;
        int ckeeperarriveschangeamphibious = 100;
        int cdirtyincrement = 15;
        int cdirtythreshold = 70;
        int cenergythreshold = 70;
        int cmaxdirty = 100;
        int cmindirty = 0;
        int cpoowaterimpact = 1;
        // Animation speeds in percent: slow, medium, fast; on land and in water.
        std::array<int, 3> animSpeed{100, 100, 100};
        std::array<int, 3> animSpeedWater{100, 100, 100};
        // Dung.
        bool cdinozoodoo = false;
        int dungSize = 0; // 2 giant, 1 small, 0 normal
        int babyDungSize = 0;
        // Life and breeding.
        int ctimedeath = 5001;
        int cdeathchance = 100;
        int creproductionchance = 0;
        int creproductioninterval = 0;
        int chappyreproducethreshold = 100;
        int coffspring = 1;
        int cbabytoadult = 0;
        bool cclimbscliffs = false;
        int cmatingtype = 0;
        int cnomatechange = -19;
        bool csmallzoodoo = false;
        int cbuildingusechance = 0;
        // By sex and age (0 adult male, 1 adult female, 2 young): action name to animation path, set name to set.
        std::array<std::map<std::string, std::string>, 3> animations;
        std::array<std::map<std::string, BehaviourSet>, 3> behaviourSets;
        // Tricks.
        std::set<std::string> trickSets;
        std::set<std::string> trickAnimations;
        // Happiness bands.
        std::vector<Band> ambient;
        std::vector<Band> ambientWater;
        std::vector<Band> ambientUnderwater;
        std::vector<Band> ambientSurface;
        std::string listImage;

        // More animals than the exhibit's size allows: count > max(tiles / chabitatsize, 1) x cnumberanimalsmax.
        bool crowded(int count, int tiles) const;
    };

    // One animal. Positions in tiles, times in seconds; countdowns count status ticks.
    struct Member {
        int id = 0;
        int type = -1;
        bool female = false;
        bool baby = false;
        std::string name;
        int exhibit = -1;
        int showTank = -1;
        int homeTank = -1;
        bool performing = false;
        bool trickDone = false;
        float x = 0;
        float y = 0;
        float facingX = 0;
        float facingY = 1;
        int animMode = 1;
        std::string animation = "stand";
        float animElapsed = 0;
        float animDuration = 0;
        std::vector<std::string> pendingAnimations;
        uint64_t pendingDepth = 0;
        uint64_t pendingLine = 0;
        std::vector<PlanEntry> plan;
        bool stepRunning = false;
        std::vector<Pathfinder::Point> route;
        uint64_t routeIndex = 0;
        std::string moveAnimation = "walk";
        float moveSpeed = 0.5f;
        int gaitRate = 100;
        std::string timedAnimation;
        float movePlayTime = -1;
        std::string gaitWord = "walk";
        bool ateThisBeat = false;
        bool eating = false;
        int foodPile = -1;
        float awarenessWait = 0;
        float happiness = 0;
        float pending = 0;
        float hunger = 0;
        float food = 100;
        float health = 100;
        float energy = 0;
        double lastMeal = 0;
        double lastWake = 0;
        bool escaped = false;
        float dirty = 0;
        bool dying = false;
        int hasDieSet = 0;
        bool sick = false;
        bool hungerNoted = false;
        bool sleeping = false;
        bool takenAway = false;
        std::string requestedSet;
        int healthCountdown = 0;
        int tirednessCountdown = 0;
        int lifeCountdown = 0;
        int sickChecks = 0;
        int life = 5000;
        int breedCounter = 0;
        int growth = 0;
        int unhappyCountdown = 0;
        int mate = -1;
        int mother = -1;
        int father = -1;
        int mourning = 0;
        bool eggBreaking = false;
        int building = -1;
        int buildingCountdown = 0;
        int buildingGoal = -1;
        int buildingSlot = -1;
        bool inWater = false;
        int waterMoveCountdown = -1;
        int drinkCountdown = -1;
        int murkyCountdown = 0;
        int breath = 0;
        int breathCountdown = 0;
        int breathState = 0;
        int watchers = 0;
        int crowdX = 0;
        int crowdY = 0;
        int awayDirection = -1;
        float drinkX = -1;
        float drinkY = -1;
        float approachX = -1;
        float approachY = -1;
        float height = 0;
        float targetHeight = 0;
        int chasedGuest = -1;
        int guestSearchCountdown = 0;
        double chaseStart = 0;
        int eatenGuest = -1;
        bool hidden = false;
        int target = -1;
        int fleeingFrom = -1;
        int caughtBy = -1;
        int caughtPrey = -1;
        int huntCountdown = 0;
        bool playChase = false;
        bool standOffDone = false;
        bool rampaging = false;
        int rampageTicks = 0;
        int approachedBuilding = -1;
        int lastTileX = -1;
        int lastTileY = -1;
        double chaseTime = 0;
        float dustBallTime = 0;
        bool inside = false;
        float insideTime = 0;
        bool tranquilised = false;
        bool crated = false;
        float crateTime = 0;
        float rattleTimer = 0;
        float boxAnimTime = 0;
        int rattles = 0;
        int staffComing = -1;
        FenceEdge crossing{0, -1, -1};
        int crossInsideX = 0;
        int crossInsideY = 0;
        bool crossingBreaks = false;
        std::string breakOutAnimation;
        int crossingIndex = -1;
        std::vector<ReactionMark> reactionMarks;
        float tickTimer = 0;
        int habitatCountdown = 0;
        int captivityCountdown = 0;
        int companyCountdown = 0;
        int angryOtherCountdown = 0;
        int hungerCountdown = 0;
        int fenceTestCountdown = 0;
        int fenceChanceLeft = -1;
        bool egg = false;
        int hatchIn = 0;
    };

    // --- Species (read once per Animals) ---
    void loadTypes(ResourceManager* resources);
    // What a building or scenery object offers animals; read on first use and kept.
    const ObjectInfo& info(const std::string& objectFile);

    // --- Lookups ---
    Member* member(int id);
    const Member* member(int id) const;
    // The index of the type whose file equals the name in lower case; -1 when none.
    int typeIndex(const std::string& name) const;
    // Animals standing in the exhibit, the carried one not counted.
    int countIn(int exhibit) const;
    int escapedCount() const;
    bool isSelectable(int type) const;
    // 0 a keeper, 1 a scientist, 2 a marine specialist.
    int keeperKind(const Member& member) const;
    PlacedObjects::Object* objectById(int id) const;

    // --- Small operations ---
    // Forgets every animal; types, caches, hooks and the generator stay.
    void clear();
    // Enters every animal but the carried one in a unit index (unit kind 2).
    template <class UnitIndex> void addTo(UnitIndex& index) const {
        for (const Member& m : members)
            if (m.id != held)
                index.addUnit(2, m.id, m.x, m.y);
    }
    void moveTo(int id, float x, float y);
    // Whether the animal lost its mate; a mate moved to another exhibit is let go on both sides.
    bool mateLost(Member& member);
    bool mayDoTricks(const Member& member) const;
    bool mayRest(const Member& member) const;
    bool occupied(const Member& member) const;
    bool onWater(const Member& member) const;
    // Whether a pile is a food pile of the animal's own food; any record with `kind` and `name` serves.
    template <class Pile> bool ownFood(const Member& member, const Pile& pile) const {
        return ownFood(member, pile.kind, pile.name);
    }
    bool ownFood(const Member& member, int pileKind, const std::string& pileName) const;
    // The food the keepers bring the animal.
    std::string foodName(const Member& member) const;

    // --- Land joins ---
    int bestJoinedExhibit(int exhibit, int type, const WorldMap& map, const FenceQueries& fences) const;
    bool staysIn(int x, int y, const Type& type, int exhibit, const WorldMap& map, const FenceQueries& fences) const;
    std::vector<int> siblings(int exhibit, bool edit, const WorldMap& map, const FenceQueries& fences) const;
    // The habitat score of an exhibit for a type, from the rating; unset, every exhibit scores 0.
    std::function<float(int exhibit, int type)> habitatScore;

    // --- Placement and tile geometry ---
    // 0 may stand there, 1 not allowed (a message id may be left in placeVerdict), 2 no room (`placeTooSteep`
    // then says whether the ground under a big animal is what refused it).
    int canPlace(int type, double x, double y, const WorldMap& map, const FenceQueries& fences, int facing, bool egg);
    bool canDrop(int id, double x, double y, const WorldMap& map, const FenceQueries& fences);
    bool footprintFits(int type, float x, float y, const WorldMap& map, const FenceQueries& fences, int facing,
                       bool egg) const;
    static bool canStep(int x0, int y0, int x1, int y1, const WorldMap& map, const FenceQueries& fences,
                        bool climbsCliffs);
    static float groundHeight(const WorldMap& map, double x, double y);
    // The animal's size in half tiles: egg, crate, else the map size or the normal footprint.
    std::pair<int, int> footprint(const Member& member, bool mapSize) const;
    void mapFootprint(std::vector<TilePoint>& out, const Member& member) const;

    // --- Behaviour sets and the plan ---
    // The set of that name for the animal's sex and age, else the adult male's; null when neither has it.
    const BehaviourSet* set(const Member& member, const std::string& name) const;
    // Pushes the set onto the plan; refused silently for a trick set outside the show, a full plan (8
    // entries) or a set the type lacks.
    void queue(Member& member, const std::string& name);
    // Leaves a set to be taken up when the plan runs dry; false when one is waiting or it already runs.
    bool requestSet(Member& member, const std::string& name);
    // Queues the next set for an animal whose plan is empty, starts a walk to a building or a short wait.
    void chooseBehaviour(Member& member);
    // Starts an animation step: mode 0 once, 1 loop for the seconds, 2 ping-pong, 3 reverse.
    void play(Member& member, const std::string& name, int mode, float seconds);
    // The animation of an action for the animal; loaded on first use and cached by resource name.
    Animation* animation(const Member& member, const std::string& action, bool fallback);
    // Seconds of one play of the action's animation (with fallback); 1 when there is none.
    float animLength(const Member& member, const std::string& action);
    void playSound(const Member& member, const std::string& event);
    // The species' sound of a lower-case event; null when none.
    const Sound* sound(const Member& member, const std::string& event) const;
    std::vector<std::string> setNames(int id) const;
    std::vector<std::string> animationNames(int id) const;
    void forceSet(int id, const std::string& name);
    void hold(int id, const std::string& animation, float seconds);
    // Whether the animal is under its tank's water surface.
    bool submerged(const Member& member) const;
    // The gait of a set: its first "fmove" line (4 arguments or more, before any "frun") gives the animation
    // and the rate; otherwise "run" at the fast speed.
    void moveStyle(const Member& member, const std::string& setName, std::string& animation, float& speed) const;

    // --- The behaviour-line interpreter ---
    // Runs the animal's lines until one starts a step (an animation or a walk).
    void nextStep(Member& member, const WorldMap& map, const FenceQueries& fences);

    // --- Per-frame update and movement ---
    void update(float dt, double gameTime, WorldMap& map, const FenceQueries& fences);
    bool walkTo(Member& member, float x, float y, const WorldMap& map, const FenceQueries& fences);
    bool testRoute(int id, int goalX, int goalY, const WorldMap& map, const FenceQueries& fences,
                   Pathfinder::Route& tiles) const;
    bool walkSomewhere(Member& member, const WorldMap& map, const FenceQueries& fences);
    bool breakOut(Member& member, const WorldMap& map, const FenceQueries& fences);
    void chase(Member& member, const WorldMap& map, const FenceQueries& fences);
    void testFence(Member& member, const FenceQueries& fences);
    float tankTargetHeight(Member& member, const std::string& where);
    float preferredDepth(int type, int tank) const;
    void setGait(Member& member, int gait, int rate);
    float face(Member& member, float x, float y) const;
    bool busy(const Member& member) const;
    bool buildingHasRoom(int building, const ObjectInfo& info, const Member& member) const;
    int shelterCount(int building) const;
    // Takes the animal out of the zoo.
    void remove(int id);

    // --- Awareness ---
    struct Extent {
        float x = 0; // half size across the facing, tiles
        float y = 0; // half size along the facing, tiles
        float z = 0; // vertical size, height units
    };
    Extent bodyExtent(const Member& member);
    float bodyRadius(const Member& member);
    float levelAt(const Member& member, float x, float y, float height) const;
    float overlap(const Member& a, float x, float y, float levelA, const Member& b, float bx, float by, float levelB);
    float wallClearance(const Member& member, float x, float y, const FenceQueries& fences, bool portalsOpen) const;
    bool spotFree(const Member& member, float x, float y, float height, bool goals);
    // Moves an idle animal that stands on another one aside; twice a second at most.
    void walkStep(Member& member, float dt, const WorldMap& map, const FenceQueries& fences);
    bool walkNear(Member& member, float x, float y, const WorldMap& map, const FenceQueries& fences);
    // One line per animal and a summary of the overlapping pairs.
    std::string awarenessText();
    // The smallest overlap of the animal at a point with the animals it can meet; 1000 when none.
    float clearance(const Member& member, float x, float y);
    bool canMeet(const Member& a, const Member& b) const;

    // What the animal code asks of the systems not reached above; every caller takes a fixed fallback while
    // one is empty.
    // Plays a sound once at a point relative to the view's centre; unset, nothing plays.
    std::function<void(const std::string& path, float dx, float dy, int attenuation)> playSoundAt;

    // --- Life: adoption, the player's hand, crates, escapes, sales and the pass after the update ---
    int adopt(int type, bool female, float x, float y, WorldMap* map, const FenceQueries* fences, bool restored,
              int facing);
    void box(int id);
    // Crates the swimmers standing on the tiles of a removed tank.
    void boxInArea(const std::set<std::pair<int, int>>& removedTiles);
    int pick(float screenX, float screenY, const WorldRenderer& view, const WorldMap& map);
    void settle(int id, WorldMap* map, const FenceQueries* fences);
    void drop(int id, float x, float y, const FenceQueries& fences);
    void relocate(WorldMap* map, const FenceQueries& fences);
    void tranquilise(int id);
    double sellValue(int id);
    static double sellValueOf(int cost, int happiness, int health, int minHits, int maxHits, bool sick);
    void processPending(WorldMap* map, const FenceQueries& fences);
    // A string about the animal: the female form (id + 30000) first for a female, the animal's name put in
    // place of the first "%s"; empty without resources.
    std::string uiText(const Member& member, int stringId) const;
    // Marks exhibits whose rating must be worked out again; -1 marks all.
    void markDirty(int exhibit);
    std::set<int> dirtyExhibits;

    // --- The status tick ---
    // One species' view of one exhibit: the weighted sub-scores, the raw measures behind them and, for a
    // tank, its water scores and advice flags.
    struct SpeciesRating {
        float score = 0;
        float compat = 0;
        float terrain = 0;
        float objects = 0;
        float trees = 0;
        float rocks = 0;
        float elevation = 0;
        float shelters = 0;
        float toys = 0;
        std::array<int, 18> terrainCounts{};
        std::array<float, 18> terrainPercent{};
        float treePercent = 0;
        float rockPercent = 0;
        float elevationMeasure = 0;
        int shelterShortfall = 0;
        int toyShortfall = 0;
        int spareShelters = 0;
        int spareToys = 0;
        float stink = 0;
        std::vector<std::pair<int, int>> disliked; // {object name id, suitability}
        bool tank = false;
        float depth = 100;
        float cleanliness = 100;
        float salinity = 100;
        bool tooShallow = false;
        bool tooDeep = false;
        bool depthFarOff = false;
        bool wrongWater = false;
        bool needsLand = false;
        // The sum of the seven sub-scores the reactions compare.
        float sum() const { return terrain + objects + trees + rocks + elevation + shelters + toys; }
    };
    // The rating of the animal's species in its exhibit; unset or false, it has none.
    std::function<bool(const Member& member, SpeciesRating& out)> ratingOf;
    void tick(Member& member, WorldMap& map, const FenceQueries& fences);
    void eggTick(Member& member);
    void healthTick(Member& member);
    void breathTick(Member& member);
    void tirednessCheck(Member& member);
    void stopEating(Member& member);
    void murkyWaterTick(Member& member, const WorldMap& map, const FenceQueries& fences);
    void guestCrowd(Member& member, const FenceQueries& fences);
    Member* findMate(Member& member);
    void becomeEgg(Member& member);
    void growUp(Member& member);
    void heal(int id);
    void becomeAnotherKind(int id);
    void hide(int id);
    // The health an egg needs to hatch.
    int hatchHealth(const Member& member) const;
    // The company of an animal: its kind, its kind's adults and all adults in its exhibit's land-join set,
    // the carried animal not counted, and the tiles of that set.
    struct Company {
        int kind = 0;
        int kindAdults = 0;
        int adults = 0;
        int tiles = 0;
    };
    Company conditions(const Member& member, const WorldMap& map, const FenceQueries& fences) const;

    // --- Food, prey and shelter ---
    Piles* piles = nullptr;
    std::string keeperFood(int type) const;
    int nearestFood(const Member& member) const;
    int chooseFood(Member& member);
    void consumeFood(Member& member);
    bool dropDung(Member& member, const FenceQueries& fences);
    void keeperFeeds(int exhibit);
    bool hunts(const Member& hunter, const Member& prey) const;
    bool bothPreattack(const Member& hunter, const Member& prey) const;
    void standOff(Member& hunter, Member& prey);
    void showPredator(int animal, int guest);
    bool hasRoom(int building, const ObjectInfo& info, int slot, const Member& member) const;
    bool useShelter(Member& member, const WorldMap& map, const FenceQueries& fences);
    bool goToBuilding(Member& member, const WorldMap& map, const FenceQueries& fences);
    void leaveBuilding(Member& member);
    // At the end of a walk towards its building: the animal goes in when there is room (for the building's stay
    // time when it hides its user, else for the building's rest set), leaves it when it is full, and forgets a
    // building that is gone.
    void enterBuilding(Member& member);
    // A pile's position, amount and exhibit; false when no such pile exists.
    struct PileInfo {
        float x = 0;
        float y = 0;
        float amount = 0;
        int exhibit = -1;
    };
    bool findPile(int pile, PileInfo& out) const;

    // --- Water moves, hunts and chases ---
    void waterTick(Member& member, const WorldMap& map, const FenceQueries& fences);
    bool inFight(const Member& member) const;
    // Runs from the threat to a tile it may stay on, up to 9 tiles away; false when no route was found.
    bool flee(Member& member, const Member& threat, const WorldMap& map, const FenceQueries& fences);
    // The tick's hunting and fleeing, then a loose man-eater's hunt for guests.
    void huntTick(Member& member, const WorldMap& map, const FenceQueries& fences);
    void guestHuntTick(Member& member, const WorldMap& map, const FenceQueries& fences);

    // Draws a whole number in lo..hi, both included, from the animals' generator; lo when hi < lo.
    int randomInt(int lo, int hi);
    // A fraction in [0, 1) from the top 24 bits of one draw.
    float randomFraction();

    // The "stand" animation of an adult of the type; null for an unknown type.
    Animation* previewArt(int type, bool female);
    // Loads the queued animal art ahead, one animation at a time; true while work is under way.
    bool warmArt();

    // --- State ---
    bool dropFits = false;
    bool worldPaused = false;
    std::function<bool(float x, float y, float& soundX, float& soundY)> soundPosition;
    std::function<int(float x, float y)> tankAt;
    int shownTank = -2;
    std::function<float(int tank)> tankWaterLevel;
    std::function<void(int tank, float percent)> setTankPurity;
    std::function<float(int tank)> tankPurity;
    bool altArtOnly = false;
    int placeVerdict = 0;
    // The last canPlace refused a big animal's footprint on ground that is neither flat nor a plain ramp.
    bool placeTooSteep = false;
    std::function<int(int tank)> tankDepth;
    int selected = -1;
    int followed = -1;
    int held = -1;
    Preview preview;
    std::function<int(float x, float y, float radius)> nearestGuest;
    std::function<bool(int guest, float& x, float& y)> guestPosition;
    std::function<void(int guest, const Member& animal)> catchGuest;
    std::function<bool(int guest, int animal)> guestHeld;
    std::function<void(int guest)> removeGuest;
    std::function<std::vector<ViewArea>(int exhibit)> viewAreas;
    std::function<int(int x, int y, const Member& animal)> rubbleAt;
    std::function<int(int object)> guestsInside;
    std::function<int(int exhibit)> keepersAt;
    Fences* fences = nullptr;
    WorldMap* worldMap = nullptr;
    ResourceManager* resources = nullptr;
    PlacedObjects* objects = nullptr;
    // The fence system's answers, set by the owner with `fences`; unset, no tile lies in an exhibit.
    const FenceQueries* fenceQueries = nullptr;
    // The unit index's occupancy code of a tile (0 free, 1 scenery, 2 building, 3 fence structure); unset, 0.
    std::function<int(int x, int y)> blockAt;
    std::map<std::string, ObjectInfo> objectInfo;
    std::vector<Type> types;
    std::vector<Member> members;
    std::map<int, int> adoptedOfType;
    int nextId = 1;
    std::map<std::string, Animation*> loadedArt;
    std::deque<std::string> artQueue;
    std::string artLoading;
    std::set<std::string> artQueued;
    std::vector<bool> typeArtQueued;
    std::map<Animation*, Animation*> panelArt;
    std::map<Animation*, Animation*> shadowArt;
    Animation* selectionArt = nullptr;
    Animation* smileArt = nullptr;
    Animation* frownArt = nullptr;
    struct Snapshot {
        std::map<int, std::map<int, float>> perExhibit;
        std::map<int, float> shared;
    } snapshot;
    std::vector<std::string> events;
    // The animal messages waiting for the game screen, moved out; none are left.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    // The share of its species' lifespan the animal has lived, in percent (100: the end of its life).
    int spanUsed(const Member& member) const;
    std::vector<FenceEdge> brokenFences;
    std::vector<int> removeNext;
    std::vector<Message> messages;
    std::vector<Birth> births;
    Animation* crateArtDefault = nullptr;
    std::mt19937 random{1999};
    double now = 0;

    // --- Exhibit rating, reactions and advice, drawing ---
    struct ExhibitRating {
        int draw = 0;
        bool dirty = true;
        int tiles = 0;
        int dungPiles = -1;
        int overall = 0;
        std::map<int, SpeciesRating> species;
    };
    struct Advice {
        std::string text;
        bool urgent = false;
        int stringId = 0; // the language string the text comes from
    };
    std::map<int, ExhibitRating> ratings;
    int whatIfType = -1;
    bool singleExhibit = false;
    bool trioPresent = false;
    void evaluate(int exhibit, const WorldMap& map, const FenceQueries& fences);
    void evaluateOne(int exhibit, const WorldMap& map, const FenceQueries& fences);
    // Marks the cached ratings of the exhibit's land-join group dirty; -1 marks all (called by markDirty).
    void markRatingsDirty(int exhibit);
    // The exhibit's overall rating, the map and fences the animals know (`worldMap`, `fenceQueries`).
    int exhibitRating(int exhibit);
    int exhibitScoreDetails(int exhibit, const std::function<bool(const Member&)>& filter);
    int exhibitScore(int exhibit);
    const SpeciesRating* speciesRating(const Member& member, const WorldMap& map, const FenceQueries& fences);
    int suitability(int id, const WorldMap& map, const FenceQueries& fences);
    // What the exhibit would offer an animal of the type; the cache and the random sequence stay as they were.
    float whatIfScore(int exhibit, int type, const WorldMap& map, const FenceQueries& fences);
    void checkTrio(int exhibit);
    int countDinosaurs(int exhibit) const;
    // Fills `ratingOf` and `habitatScore` with the rating above, over `worldMap` and `fenceQueries`.
    void installRating();
    void takeSnapshot(int exhibit, const WorldMap& map, const FenceQueries& fences, int mode);
    void react(int exhibit, int mode, const std::string& objectType, int type, bool removal, const WorldMap& map,
               const FenceQueries& fences);
    void reaction(int exhibit, int mode, const std::string& objectType, int type, bool removal, const WorldMap& map,
                  const FenceQueries& fences, std::map<int, float>& before);
    void advice(std::vector<Advice>& out, int id, const WorldMap& map, const FenceQueries& fences);
    // Plays an interface sound (name, attenuation); unset, the sound manager plays it.
    std::function<void(const std::string& name, int attenuation)> playUiSound;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    // The screen frame of an animation step at `elapsed` seconds in the mode of Animals::play.
    static int frameAt(const Animation* art, int mode, float elapsed);
    CompassDirection viewDirection(const WorldRenderer& view, const Member& member) const;
    Animation* crateArt(const Member& member);
    Animation* uiArt(const Member& member, Animation* art);
    bool sound(int type, const std::string& event, std::string& name, int& attenuation) const;
    // Appends the entries of every animal drawn in this pass (`shownTank`, `altArtOnly`) and the preview.
    void collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawable>& out);
    // The entries of one animal at its own point; false when it is not drawn in this pass.
    bool collectOne(const WorldRenderer& view, const WorldMap& map, const Member& member, std::vector<Drawable>& out);

private:
    const Type* typeOf(const Member& member) const;
    // The places in `members` of the animals of an exhibit, in list order; kept until the clock, the list
    // or an exhibit (through markDirty) changes.
    const std::vector<size_t>& inExhibit(int exhibit);
    std::map<int, std::vector<size_t>> exhibitIndex_;
    double exhibitIndexTime_ = -1;
    const Member* exhibitIndexList_ = nullptr;
    size_t exhibitIndexSize_ = 0;
    bool exhibitIndexValid_ = false;
    // Parts of the per-frame pass.
    void crossedFence(Member& member);
    void catchPrey(Member& hunter, Member& prey);
    std::string ballAnimation(const Member& member) const;
    void followRoute(Member& member, float dt);
};

// One species from its catalogue item and its file, with the zoo-wide keeper defaults. Without resources no
// art name is checked or repaired.
Animals::Type readSpecies(const ItemCatalog::Item& item, const IniReader& ini, ResourceManager* resources,
                          int arrivesDefault, int arrivesAmphibiousDefault);

// Commands of a behaviour-set line: "fPlay(walk, 2)" gives the word "fplay" and the arguments "walk" and "2".
bool parseList(const std::string& text, Animals::Command& out);

// Land joins, worked out from the fence pieces every time they are asked for.
// The edge joins a tank with a land exhibit level with its wall top.
bool landJoin(const FenceQueries& fences, const FenceEdge& edge, const WorldMap& map, int& tank, int& land);
// A tank's group: the land exhibit joined to it by the most edges (ties: the lower id), else the exhibit itself.
int joinedGroup(const FenceQueries& fences, int exhibit, const WorldMap& map);
// The group id of the exhibit and every tank of that group.
std::set<int> joinedExhibits(const FenceQueries& fences, int exhibit, const WorldMap& map);
// The land exhibits joined to a tank by at least one edge, ascending.
std::vector<int> landJoinedExhibits(const FenceQueries& fences, int tank, const WorldMap& map);

// The string id of an elapsed-time band of the animal panel: the meal band, or the wake band.
int ageText(double elapsed, bool wakeBand);

// The eight directions: 0 for (0, -), clockwise to 7 for (-, -); -1 for (0, 0).
int direction(int dx, int dy);
// The direction 0..7 of a facing vector.
int facing(float vx, float vy);
// Whether b lies within one eighth of a turn of a.
bool facingBetween(int a, int b);
// 1, plus one for each time step can be taken off total while what is left stays above 0.
int times(int total, int step);

} // namespace kx1
