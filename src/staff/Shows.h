#pragma once
// The marine shows: show tanks with their scripts of tricks, the marine specialist on the tank's platform, the
// performing animals that swim in from their home tanks and the guests seated on the grandstands.
//
// One member of the World, owned by value. It refers to tanks, animals, staff members, guests and placed
// objects by id only and reaches the zoo's systems through the links that `init` is given.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "staff/Staff.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

class HookList;

class FenceQueries;
class Piles;
class ResourceManager;
class WorldMap;

// A name with every backslash turned into a slash and every other character lower-cased (C locale).
std::string normalizedName(const std::string& name);

struct Shows {
    // The zoo the shows work on; without map, fences, animals or staff there is no zoo.
    struct Zoo {
        WorldMap* map = nullptr;
        Fences* fences = nullptr;
        const FenceQueries* fenceQueries = nullptr;
        Animals* animals = nullptr;
        Staff* staff = nullptr;
        Guests* guests = nullptr;
        PlacedObjects* objects = nullptr;
        Piles* piles = nullptr;
        const double* day = nullptr; // the zoo's day count
        // Plays a sound once; unset, nothing plays.
        std::function<void(const std::string& name)> playSound;
    };

    struct Trick {
        std::string key;
        std::string animation;
        std::string text;
        std::string normalIcon;
        std::string keeperPreTrick;
        std::string keeperPostTrick;
        int id = 0;
        int type = 0; // 1 needs a show object, 3 the reward
        int complexity = 0;
        int satisfaction = 0;
        int satisfactionDelta = 0;
        int minimumDepth = 0;
        int building = 0;
        bool defaultAvailable = true;
        bool visible = true;
    };

    struct Performer {
        int animal = -1;
        int home = -1;
        int stage = 0; // 0 to the portal, 1 into the show tank, 2 performing, 3 back, 4 through home, 5 done
        int trick = 0;
        int score = 0;
        int performed = 0;
        int skippedTricks = 0;
        int showObject = -1;
        float stageTime = 0;
        float entryX = 0, entryY = 0;
        Fences::Edge portal{1, 0, 0};
        std::vector<int> satisfactions;
        int fetchingFood = 0;
        float foodX = 0, foodY = 0;
    };

    struct TankShow {
        int tank = -1;
        std::string species;
        std::vector<std::string> script;
        int frequency = 1; // -1 never, 0 continuous, 1 frequent, 2 infrequent
        double admission = 5.5;
        int state = 0; // 0 waiting, 1 gathering, 2 performing, 3 returning
        float clock = 0;
        float stateTime = 0;
        int specialist = -1;
        std::vector<Performer> performers;
        int completed = 0;
        int cancelled = 0;
        int score = 0;
        int tricks = 0;
        int skipped = 0;
        int visitors = 0;
        double income = 0;
        int visitorsThisMonth = 0, visitorsLastMonth = 0;
        double incomeThisMonth = 0, incomeLastMonth = 0;
        double upkeepThisMonth = 0, upkeepLastMonth = 0, upkeepTotal = 0;
        double openedDay = -1;
        std::string status;
        bool announced = false;
        // Saved games: the figures a base-game saved zoo keeps for the show, and a value its import clears.
        std::array<double, 3> scores{};
        std::array<double, 3> amounts{};
        std::array<int, 3> counts{};
        double importCleared = 0;
    };

    struct Message {
        std::string text;
        int kind = 0;
        int target = -1;
    };

    struct Portal {
        Fences::Edge edge;
        int home = -1;
    };

    // Show timing, lengths, trick and show ratings and admission; the World sets the defaults before shows.cfg.
    int continuousShowInterval = 0;
    int frequentShowInterval = 0;
    int infrequentShowInterval = 0;
    int returnToKeeperThreshold = 0;
    int maxLength = 0;
    int minIdealLength = 0;
    int maxIdealLength = 0;
    int badTrick = 0;
    int goodTrick = 0;
    int greatTrick = 0;
    int badShow = 0;
    int goodShow = 0;
    int greatShow = 0;
    double defaultShowAdmission = 0;
    double minShowAdmission = 0;
    double maxShowAdmission = 0;
    double showAdmissionIncrement = 0;
    std::string startSound;
    int maxDistToGoToShow = 0;
    Zoo world;
    ResourceManager* resources = nullptr;
    std::map<int, TankShow> tanks;
    std::map<std::string, std::vector<Trick>> trickCache;
    double pendingIncome = 0;
    float refreshTimer = 0;
    std::map<int, int> grandstands; // grandstand object id -> show tank, -1 none
    std::map<std::string, double> upkeepCache;
    std::vector<Message> messages;

    // The guest side of an audience, set by the World; unset, a seat is taken where the guest stands and no
    // audience play runs.
    std::function<bool(Guests::Guest& guest, const PlacedObjects::Object& grandstand, int seat)> takeSeat;
    std::function<void(Guests::Guest& guest, const std::string& set)> startStandSet;
    std::function<void(Guests::Guest& guest)> standSetNext;
    // Every hook of the shows and of their zoo by name, with whether it is set.
    void listHooks(HookList& out) const;
    // The animal in the player's hand is `Animals::held`, the member `Staff::heldId`.

    // Set-up and lookups.
    void init(const Zoo& zoo, ResourceManager* resources);
    bool hasWorld() const { return world.map && world.fences && world.fenceQueries && world.animals && world.staff; }
    void clear();
    TankShow* tank(int id);
    const TankShow* tank(int id) const;
    int tankOfGrandstand(int object) const;
    void findGrandstands();
    std::vector<Portal> portals(int tank) const;
    std::vector<std::string> availableSpecies(int tank) const;
    const std::vector<Trick>& tricksFor(const std::string& species);
    const Trick* findTrick(const std::string& species, const std::string& name);
    std::string trickProblem(int tank, const std::string& species, const Trick& trick);
    std::vector<Message> takeMessages();
    void endShowAtGrandstand(int object);
    double dayCount() const { return world.day ? *world.day : 0; }

    // Management.
    std::string command(const std::vector<std::string>& words);
    std::string describe() const;
    bool setSpecies(int tank, const std::string& species);
    bool addTrick(int tank, const std::string& key);
    bool removeTrick(int tank, int index);
    bool moveTrick(int tank, int index, int offset);
    bool setFrequency(int tank, int frequency);
    bool setPrice(int tank, double admission);
    bool setGrandstandPrice(int grandstand, double admission);
    std::vector<Trick> scriptTricks(const TankShow& show, std::vector<int>* satisfactions);
    int scriptSatisfaction(int tank);
    int monthsOpen(const TankShow& show) const;
    // Moves each show tank's month counters to last month.
    void newMonth();
    void refreshUpkeep();

    // Running.
    void update(float dt);
    void refresh();
    std::string startProblem(const TankShow& show);
    bool start(int tank, std::string& reason);
    void cancel(int tank, const std::string& reason);
    bool placePerformers(TankShow& show);
    void showEnded(TankShow& show);
    void strandAnimal(Animals::Member& animal, int home, int standsIn);
    void postMessage(int textId, int kind, int target, const std::vector<std::string>& strings);
    void specialistRemoved(int staffId);

    // Performers.
    void actorStep(TankShow& show, Performer& performer, float dt);
    bool specialistStep(TankShow& show, float dt, bool allHome);
    void actorBehavior(TankShow& show, const std::string& name);

    // Audience.
    bool pickShow(Guests::Guest& guest);
    void audienceStep(TankShow& show, float dt);
    void releaseAudience(TankShow& show, bool cancelled);

    // Saved state.
    std::string write(bool live) const;
    bool read(const std::string& text);

private:
    struct Platform {
        Fences::Edge edge;
        float tankX = 0, tankY = 0, landX = 0, landY = 0;
    };
    // The gate pieces of the tank whose land tile lies in no exhibit, in the fence map's order.
    std::vector<Platform> platforms(int tank, bool usableOnly) const;
    void setStatus(TankShow& show, const std::string& text, bool logged);
    std::string exhibitName(int id) const;
    bool assignmentFits(const Staff::Member& member, int tank) const;
    void releaseGuest(Guests::Guest& guest);
    void freeShowObject(Performer& performer);
};

} // namespace kx1
