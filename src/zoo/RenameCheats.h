#pragma once
// Names that set off cheats when the player renames an animal, a guest, a staff member or an exhibit: a
// cheat changes the zoo once or turns on a switch the simulation reads from then on. Besides the fixed
// trigger names, a name can match an entry of the name table read from the game's "skeepr*.cfg" files,
// which gives money, research and colours.
//
// The cheats reach the books, research, the scenario list and the catalogue through `Hooks`, and the zoo's
// units, fences, objects and piles through a `Zoo` record that the owner fills from its world. Every
// callback may be empty; an empty one is skipped.

#include "foundation/ResourceManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {
namespace RenameCheats {

struct Hooks {
    ResourceManager* resources = nullptr; // object definitions for the foliage and rubble tests
    // Grants the first research program of that id (branch by branch, category by category): its granted
    // count goes up by one and its effects are applied; false when no program has the id.
    std::function<bool(int programId)> grantProgram;
    // Grants every program of every category with that id the same way; answers how many.
    std::function<int(int categoryId)> grantCategory;
    std::function<void(double dollars)> earnDonation; // income booked as Donations
    std::function<void(double dollars)> earnSales;    // income booked as Sales
    std::function<void()> unlockAllScenarios;
    std::function<void(int itemId)> makeAvailable;
};

struct Flags {
    uint8_t marketingTwice = 0;
    uint8_t quickHatch = 0;
    uint8_t bearBreeding = 0;
    uint8_t fastScientists = 0;
    uint8_t healToDinosaur = 0;
    uint8_t guideSwitch = 0;
    uint8_t grizzlySwitch = 0;
    uint8_t arrivalBonus = 0;
    uint8_t doubleViewDonation = 0;
    uint8_t doubleBuildingPay = 0;
};

// What the cheats need of the zoo, filled by the owner from its world.
struct Zoo {
    struct Guest {
        bool typeValid = false;
        std::string typeName;
        bool female = false;
        bool child = false;
        bool insideBuilding = false;
        std::array<int, 3> colors{}; // the first three colour keys
    };
    struct StaffMember {
        int id = 0;
        bool typeValid = false;
        int kind = 0; // 0 keeper, 1 maintenance worker, 2 tour guide, 3 scientist, 4 marine specialist, 5 helicopter
        std::string typeName;
        int typeNameId = 0; // the type's name id
        bool female = false;
    };
    struct Animal {
        int id = 0;
        bool speciesValid = false;
        int speciesId = 0;
        std::string speciesName;
        int expansionId = 0; // the species' "cExpansionID"
        bool female = false;
        int exhibit = -1;
    };
    struct Object {
        int id = 0;
        int itemId = 0;         // its own item id, else its catalogue item's
        std::string category;   // such as "building"
        std::string definition; // "scenery/" + category + "/" + name + extension
        std::string typePath;   // the type path; its first component names the kind of object
        bool preview = false;   // the object that stands for the one being placed
    };
    struct Pile {
        int id = 0;
        int kind = 0; // 1 dung
        std::string typeName;
        float x = 0, y = 0;
    };

    // Guests, by index.
    std::function<int()> guestCount;
    std::function<std::optional<Guest>(int index)> guest;
    std::function<void(int index, int slot, int key)> setGuestColor;
    std::function<void(int index)> sendGuestHome;      // the attacked-and-leaving mark
    std::function<void(int index)> makeGuestSmellSick; // drops the route, sets the two smell-sick marks
    std::function<void(int index, int bits)> addGuestCheatBits;

    // Flyers.
    std::function<int(int typeId)> flyerTypeIndex;        // the first type with the id, -1 when none
    std::function<std::vector<int>*()> allowedFlyerTypes; // empty list: every type allowed
    std::function<int(int typeIndex)> spawnFlyer;         // -1: any allowed type; answers the flyer or -1
    std::function<void(int typeIndex, float lastLaunch, float frequency)> setFlyerLaunch;

    // Fence pieces, by id.
    std::function<std::vector<int>()> fencePieces;
    std::function<float(int piece)> fenceLife;
    std::function<bool(int piece)> fenceWorn;
    std::function<void(int piece)> breakFence;
    std::function<void(int piece)> repairFence;

    // Placed objects, by id.
    std::function<std::vector<Object>()> objects;
    std::function<void(int id)> removeObject;
    std::function<int(int id)> colorSlots;
    std::function<void(int id, int slot, int key)> setObjectColor;
    std::function<int(const std::vector<int>& ids)> rubbleObjects; // answers how many became rubble
    std::function<bool(const std::string& definition)> satisfiesNeed;
    std::function<bool(const std::string& definition)> objectArt;
    std::function<void(const std::string& definition, float x, float y, int facing)> placeObject;
    std::function<void()> rebuildIndex;

    // Animals, by id, and their species.
    std::function<std::optional<Animal>(int id)> animal;
    std::function<std::vector<Animal>()> animals;
    std::function<void(int id)> removeAnimal;
    std::function<void(int exhibit)> markExhibitDirty; // -1: every exhibit
    std::function<std::vector<std::string>()> speciesNames;
    std::function<void(int speciesIndex, int strength)> setBashStrength; // adult and young

    // Staff, by id.
    std::function<std::optional<StaffMember>(int id)> staffMember;
    std::function<void(int id, float factor)> setStaffSpeed;

    // Piles of food, dung and litter.
    std::function<std::vector<Pile>()> piles;
    std::function<void(int id)> removePile;
};

// One entry of the name table.
struct Entry {
    std::string type;    // the unit's type name; empty matches every unit
    std::string subtype; // "f" or "m"; tested only with a type; empty matches every subtype
    int32_t bonusCash = 0;
    int32_t colors[3] = {0, 0, 0};
    std::vector<int32_t> addResearch;
    bool oneTimeBonus = true;
};

void setHooks(const Hooks& hooks);
Hooks& hooks();
Flags& flags();
void setFlags(const Flags& flags);
bool marketingTwice();
void setMarketingTwice(bool on);
void endBreedingCheat();
bool halloweenFired();
// Puts the run's state back as at program start: the switches, the Halloween mark, the definition tests, the
// name table, the used-once set and the suspend flag. The game never calls it; the tests do.
void resetRun();
void forgetDefinitionTests();

// The entry points answer the tag of the trigger that fired (the routine it mirrors), or "".
std::string guestRenamed(Zoo& zoo, int guestIndex, const std::string& name);
std::string staffRenamed(Zoo& zoo, int staffId, const std::string& name);
std::string animalRenamed(Zoo& zoo, int animalId, const std::string& name);
std::string exhibitRenamed(Zoo& zoo, const std::string& name);
std::string guestCheat(Zoo& zoo, int guestIndex, const std::string& name);
std::string staffCheat(Zoo& zoo, const Zoo::StaffMember& member, const std::string& name);
// The October 31 check: true on that date.
bool halloween(Zoo& zoo, int day, int month);

// The zoo-wide operations; each answers a count.
int breakAllFences(Zoo& zoo);
int repairWornFences(Zoo& zoo);
int removeFoliage(Zoo& zoo);
int rubbleNeedBuildings(Zoo& zoo);
int wreckCars(Zoo& zoo);
int sellExpansionAnimals(Zoo& zoo);
int dungToRocks(Zoo& zoo);
void recolour(Zoo& zoo, int shirt, int secondMale, int secondFemale, int buildingSlot0, int buildingSlot1);

// The name table.
void loadNameTable(ResourceManager* resources);
void setNameEntry(const std::string& name, const std::string& type, const std::string& subtype, int32_t bonusCash,
                  int32_t color0, int32_t color1, int32_t color2, const std::vector<int32_t>& addResearch,
                  bool oneTimeBonus);
const std::map<std::string, Entry>& nameTable();
// Gives the entry of the name to a unit of that type and subtype; colour targets may be null.
bool applyNameTable(const std::string& name, const std::string& typeName, const std::string& subtype, int* colorTargets,
                    int targetCount);
std::set<std::string>& usedOnce();

// Switches the name table off while it lives; guards nest.
class Suspend {
public:
    Suspend();
    ~Suspend();
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

private:
    bool saved_;
};

} // namespace RenameCheats
} // namespace kx1
