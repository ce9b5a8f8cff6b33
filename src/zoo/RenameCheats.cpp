// The fixed trigger names of the rename cheats and what each sets off.

#include "zoo/RenameCheats.h"

#include "foundation/LabTrace.h"

#include <cstring>

namespace kx1 {
namespace RenameCheats {

namespace {

constexpr const char* kTraceFile = "src/RenameCheats";

// Hooks, switches and the Halloween mark are shared by the whole program and do not belong to a
// Zoo record, so they carry over when another zoo is passed in.
Hooks programHooks;
Flags programFlags;
bool halloweenDone = false;

// The flyer types that guest trigger 1 sends over the zoo.
constexpr int kStormFlyers[] = {5052, 5053};
constexpr int kHalloweenFlyer = 5084;
constexpr int kGrizzlySpecies = 5016;
constexpr int kExpansionSpecies = 5300;
// Compared with a staff member's typeNameId, not with its kind.
constexpr int kScientistNameId = 9551;

namespace names {
const char* const stormcrow = "Stormcrow";
const char* const oldSocks = "Old Socks";
const char* const fenceBreaker = "Fence Breaker";
const char* const openEveryGate = "Open Every Gate";
const char* const scrapyard = "Scrapyard Sam";
const char* const quickNest = "Quick Nest";
const char* const wanderingWren = "Wandering Wren";
const char* const leafBlower = "Leaf Blower";
const char* const menderMax = "Mender Max";
const char* const wreckingRob = "Wrecking Rob";
const char* const honeyBear = "Honey Bear Hal";
const char* const swiftSage = "Swift Sage";
const char* const loudLena = "Loud Lena";
const char* const loudLeo = "Loud Leo";
const char* const drFossil = "Dr Fossil";
const char* const bashBruin = "Bash Bruin";
const char* const clearanceDay = "Clearance Day";
const char* const starAttraction = "Star Attraction";
const char* const tipJar = "Tip Jar";
const char* const goldRush = "Gold Rush";
const char* const stoneAge = "Stone Age";
const char* const lastSecret = "Last Secret";
} // namespace names

// Ties a trigger name to the category id that guestCheat passes to grantCategory.
struct ResearchName {
    const char* name;
    int category;
};
constexpr ResearchName kResearchNames[] = {
    {"Lab Alder", 23201}, {"Lab Birch", 23202},  {"Lab Cedar", 23203}, {"Lab Dogwood", 23204}, {"Lab Elm", 23205},
    {"Lab Fir", 23206},   {"Lab Ginkgo", 23207}, {"Lab Hazel", 23213}, {"Lab Ivy", 23214},
};

// The numbers stand in the order of recolour's parameters, so "Paintbox Red" leads to
// recolour(zoo, 8, 0, 0, 21, 16).
struct ColourName {
    const char* name;
    int shirt, secondMale, secondFemale, slot0, slot1;
};
constexpr ColourName kColourNames[] = {
    {"Paintbox Red", 8, 0, 0, 21, 16}, {"Paintbox Teal", 10, 1, 0, 7, 11}, {"Paintbox Gold", 14, 5, 0, 14, 19},
    {"Paintbox Plum", 0, 6, 1, 23, 4}, {"Paintbox Moss", 15, 0, 3, 0, 22}, {"Paintbox Sky", 9, 1, 4, 15, 12},
};

// The bit values are distinct powers of two, so they can be combined in one mask. With menOnly
// set, the name does nothing for a woman, a child or a guest without a valid type.
struct BitName {
    const char* name;
    int bit;
    bool menOnly;
};
constexpr BitName kBitNames[] = {
    {"Sneezy Pete", 2, false}, {"Grumble Ogg", 4, true}, {"Bogey Bill", 8, true},
    {"Dye Dan", 16, true},     {"Tint Tom", 32, true},
};

struct ItemName {
    const char* name;
    int item;
};
constexpr ItemName kExhibitItemNames[] = {{"Hidden Wing", 5049}, {"Secret Reef", 5046}, {"Lost Valley", 5047}};

// The whole name must be equal, including case and blanks: "stormcrow" or "Stormcrow " does not
// match "Stormcrow".
bool is(const std::string& name, const char* trigger) {
    return name == trigger;
}

// The type must be valid because female and child default to false, so a guest record that was
// never filled in would otherwise pass as a man.
bool isMan(const Zoo::Guest& guest) {
    return guest.typeValid && !guest.female && !guest.child;
}

// Without the callback the count is 0, so loops over guests do nothing and guestRenamed rejects
// every index.
int guestCount(Zoo& zoo) {
    return zoo.guestCount ? zoo.guestCount() : 0;
}

std::optional<Zoo::Guest> guestAt(Zoo& zoo, int index) {
    return zoo.guest ? zoo.guest(index) : std::nullopt;
}

void setGuestColor(Zoo& zoo, int index, int slot, int key) {
    if (zoo.setGuestColor)
        zoo.setGuestColor(index, slot, key);
}

// Marks every guest to go home, then tries 15 rounds of both flyer types, so at most 30 birds
// appear. The result counts only the launches that succeeded.
int stormOfBirds(Zoo& zoo) {
    const int guests = guestCount(zoo);
    if (zoo.sendGuestHome)
        for (int i = 0; i < guests; ++i)
            zoo.sendGuestHome(i);
    int birds = 0;
    for (int round = 0; round < 15; ++round) {
        for (int id : kStormFlyers) {
            if (std::vector<int>* allowed = zoo.allowedFlyerTypes ? zoo.allowedFlyerTypes() : nullptr)
                if (!allowed->empty())
                    allowed->push_back(id);
            // An id without a type gives -1, which spawnFlyer takes as any allowed type, so a bird
            // can still be launched.
            int type = zoo.flyerTypeIndex ? zoo.flyerTypeIndex(id) : -1;
            if (zoo.spawnFlyer && zoo.spawnFlyer(type) >= 0)
                ++birds;
        }
    }
    return birds;
}

// Every man gets the two clothes colours and is counted, but only those outside a building are
// made smell-sick. The count can therefore exceed the number of sick guests.
int smellSickMen(Zoo& zoo) {
    int men = 0;
    const int guests = guestCount(zoo);
    for (int i = 0; i < guests; ++i) {
        std::optional<Zoo::Guest> guest = guestAt(zoo, i);
        if (!guest || !isMan(*guest))
            continue;
        ++men;
        setGuestColor(zoo, i, 0, 5);
        setGuestColor(zoo, i, 1, 6);
        if (!guest->insideBuilding && zoo.makeGuestSmellSick)
            zoo.makeGuestSmellSick(i);
    }
    return men;
}

void makeAvailable(int item) {
    if (programHooks.makeAvailable)
        programHooks.makeAvailable(item);
}

} // namespace

// Replaces the whole set, so a callback left empty in the argument also removes the one installed
// before. To change a single callback, go through hooks().
void setHooks(const Hooks& hooks) {
    programHooks = hooks;
}

Hooks& hooks() {
    return programHooks;
}

// Gives access to the live switches, so a write through the reference takes effect at once.
Flags& flags() {
    return programFlags;
}

void setFlags(const Flags& flags) {
    programFlags = flags;
}

bool marketingTwice() {
    return programFlags.marketingTwice != 0;
}

void setMarketingTwice(bool on) {
    // Stores exactly 1 or 0, while marketingTwice() accepts any value other than zero as on.
    programFlags.marketingTwice = on ? 1 : 0;
}

// The "Honey Bear Hal" switch has no time limit of its own and stays on until this call, or until
// the flags are replaced or reset.
void endBreedingCheat() {
    programFlags.bearBreeding = 0;
}

bool halloweenFired() {
    return halloweenDone;
}

void resetRun() {
    programFlags = Flags{};
    halloweenDone = false;
    forgetDefinitionTests();
    setNameEntry("", "", "", 0, 0, 0, 0, {}, true);
    usedOnce().clear();
}

// Compares the name with each trigger in turn and returns the tag of the first that fires, or an
// empty string. Apart from the names in kBitNames, the triggers ignore guestIndex and act on the
// whole zoo or program. A tag says that the name matched, not that a hook was there to do the
// work.
std::string guestCheat(Zoo& zoo, int guestIndex, const std::string& name) {
    if (is(name, names::stormcrow)) {
        int birds = stormOfBirds(zoo);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x607552", "Rename cheat: every guest attacked, the birds",
                       {{"birds", birds}});
        return "0x607552";
    }
    if (is(name, names::oldSocks)) {
        int men = smellSickMen(zoo);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x607434", "Rename cheat: every man's clothes, smell-sick",
                       {{"men", men}});
        return "0x607434";
    }
    if (is(name, names::fenceBreaker)) {
        int broken = breakAllFences(zoo);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x6074ed", "Rename cheat: every fence broken",
                       {{"broken", broken}});
        return "0x6074ed";
    }
    for (const ResearchName& entry : kResearchNames) {
        if (!is(name, entry.name))
            continue;
        // Without the hook the count is 0, yet the trigger still counts as fired and its tag is
        // returned.
        int programs = programHooks.grantCategory ? programHooks.grantCategory(entry.category) : 0;
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x607001",
                       "Rename cheat: a research category's effects, not done",
                       {{"category", entry.category}, {"programs", programs}});
        return "0x607001";
    }
    if (is(name, names::openEveryGate)) {
        if (programHooks.unlockAllScenarios)
            programHooks.unlockAllScenarios();
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x6000d3", "Rename cheat: every scenario unlocked", {});
        return "0x6000d3";
    }
    if (is(name, names::scrapyard)) {
        int cars = wreckCars(zoo);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x60d8e3", "Rename cheat: the cars wrecked, a donation",
                       {{"cars", cars}});
        return "0x60d8e3";
    }
    for (const ColourName& entry : kColourNames) {
        if (!is(name, entry.name))
            continue;
        // The first three values concern the guests' clothes and the last two the colour slots of
        // buildings.
        recolour(zoo, entry.shirt, entry.secondMale, entry.secondFemale, entry.slot0, entry.slot1);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x60739a",
                       "Rename cheat: every guest's clothes and building's colours", {{"name", name}});
        return "0x60739a";
    }
    if (is(name, names::quickNest)) {
        // Only sets a switch; nothing in the zoo changes during this call.
        programFlags.quickHatch = 1;
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x63cfa1", "Rename cheat: eggs hatch in 5 ticks", {});
        return "0x63cfa1";
    }
    for (const BitName& entry : kBitNames) {
        if (!is(name, entry.name))
            continue;
        // The guest is looked up for the men-only test. "Sneezy Pete" skips that test and so also
        // works on women and children.
        std::optional<Zoo::Guest> guest = guestAt(zoo, guestIndex);
        if (entry.menOnly && (!guest || !isMan(*guest)))
            continue;
        if (zoo.addGuestCheatBits)
            zoo.addGuestCheatBits(guestIndex, entry.bit);
        // Two of the names also dye colour slot 0 of this guest. "Dye Dan" on a man passes bit 16
        // and sets key 9, and "Tint Tom" passes bit 32 and sets key 1; the other bits change no
        // colour.
        if (entry.bit == 16)
            setGuestColor(zoo, guestIndex, 0, 9);
        else if (entry.bit == 32)
            setGuestColor(zoo, guestIndex, 0, 1);
        LabTrace::step(kTraceFile, __LINE__, "guestCheat", "0x43a62c", "Rename cheat: a guest's flag (+0x340)",
                       {{"name", name}, {"flag", entry.bit}});
        return "0x43a62c";
    }
    return {};
}

// Each trigger is tied to a kind of staff and often to a sex, so the right name on the wrong
// person falls through and answers an empty string. No trigger here applies to kind 5.
std::string staffCheat(Zoo& zoo, const Zoo::StaffMember& member, const std::string& name) {
    const bool male = !member.female;
    // Groups kinds 0, 3 and 4, which share the triggers in the second half of the method.
    const bool carer = member.kind == 0 || member.kind == 3 || member.kind == 4;
    // The three maintenance triggers work only for men, so the sex is folded into this test.
    const bool maintenance = member.kind == 1 && male;
    if (member.kind == 2 && member.female && is(name, names::wanderingWren)) {
        programFlags.guideSwitch = 1;
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x654ad8", "Rename cheat: a flag nothing reads",
                       {{"name", name}});
        return "0x654ad8";
    }
    if (maintenance && is(name, names::leafBlower)) {
        int removed = removeFoliage(zoo);
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x607174", "Rename cheat: every tree and plant gone, $300",
                       {{"removed", removed}});
        return "0x607174";
    }
    if (maintenance && is(name, names::menderMax)) {
        int mended = repairWornFences(zoo);
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x6070ef", "Rename cheat: every worn fence as new",
                       {{"mended", mended}});
        return "0x6070ef";
    }
    if (maintenance && is(name, names::wreckingRob)) {
        int wrecked = rubbleNeedBuildings(zoo);
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x60d694",
                       "Rename cheat: everything that satisfies a need to rubble", {{"wrecked", wrecked}});
        return "0x60d694";
    }
    // Everything below is for carers. Triggers for other kinds must stand above this line or they
    // are never reached.
    if (!carer)
        return {};
    if (male && is(name, names::honeyBear)) {
        programFlags.bearBreeding = 1;
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x63c2e3",
                       "Rename cheat: the next bear breeding check passes", {});
        return "0x63c2e3";
    }
    // The switch is shared by the program, but the speed callback is called only for the renamed
    // member, with a factor of 2.
    if (member.typeNameId == kScientistNameId && is(name, names::swiftSage)) {
        programFlags.fastScientists = 1;
        if (zoo.setStaffSpeed)
            zoo.setStaffSpeed(member.id, 2.0f);
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x63c2e4",
                       "Rename cheat: scientists move at twice the rate", {});
        return "0x63c2e4";
    }
    // Two names set the same switch, each for one sex: "Loud Lena" on a man does nothing.
    if ((member.female && is(name, names::loudLena)) || (male && is(name, names::loudLeo))) {
        programFlags.marketingTwice = 1;
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x6392c1",
                       "Rename cheat: the marketing counted twice for arrivals", {{"name", name}});
        return "0x6392c1";
    }
    if (member.typeNameId == kScientistNameId && is(name, names::drFossil)) {
        programFlags.healToDinosaur = 1;
        LabTrace::step(kTraceFile, __LINE__, "staffCheat", "0x64e83a", "Rename cheat: 1 heal in 10 makes a dinosaur",
                       {});
        return "0x64e83a";
    }
    return {};
}

// Runs the fixed triggers first and the name table second, so one name can set off both. The tag
// tells only of the trigger; a match in the table alone still answers an empty string.
std::string guestRenamed(Zoo& zoo, int guestIndex, const std::string& name) {
    if (guestIndex < 0 || guestIndex >= guestCount(zoo) || !guestAt(zoo, guestIndex))
        return {};
    std::string tag = guestCheat(zoo, guestIndex, name);
    // The guest is read again because the trigger may just have changed its colours, as the
    // Paintbox names and "Dye Dan" can. With the earlier record, the loop below could write the
    // old colours back.
    std::optional<Zoo::Guest> guest = guestAt(zoo, guestIndex);
    if (!guest)
        return tag;
    // A guest has three colour keys; the table writes no more than that.
    int colors[3] = {guest->colors[0], guest->colors[1], guest->colors[2]};
    // The array starts with the guest's current keys, so a slot the table leaves alone is written
    // back unchanged. Guests are looked up with an empty subtype, where staff and animals pass "f"
    // or "m".
    if (applyNameTable(name, guest->typeValid ? guest->typeName : std::string(), "", colors, 3))
        for (int slot = 0; slot < 3; ++slot)
            setGuestColor(zoo, guestIndex, slot, colors[slot]);
    return tag;
}

// A member that is missing or has no valid type gets neither trigger nor table entry. No colour
// targets are passed on, so an entry's colours do not reach staff.
std::string staffRenamed(Zoo& zoo, int staffId, const std::string& name) {
    std::optional<Zoo::StaffMember> member = zoo.staffMember ? zoo.staffMember(staffId) : std::nullopt;
    if (!member || !member->typeValid)
        return {};
    std::string tag = staffCheat(zoo, *member, name);
    applyNameTable(name, member->typeName, member->female ? "f" : "m", nullptr, 0);
    return tag;
}

// The trigger depends on the species of the renamed animal, but its effect covers the whole zoo.
// The name table is applied afterwards whether or not a trigger fired.
std::string animalRenamed(Zoo& zoo, int animalId, const std::string& name) {
    std::optional<Zoo::Animal> animal = zoo.animal ? zoo.animal(animalId) : std::nullopt;
    if (!animal || !animal->speciesValid)
        return {};
    std::string tag;
    if (animal->speciesId == kGrizzlySpecies && is(name, names::bashBruin)) {
        programFlags.grizzlySwitch = 1;
        int types = 0;
        std::vector<std::string> species = zoo.speciesNames ? zoo.speciesNames() : std::vector<std::string>();
        // setBashStrength wants the position in the species list, not the species id, so the list
        // is searched by name. Every entry called "grizzly" is changed and counted.
        for (size_t i = 0; i < species.size(); ++i) {
            if (species[i] != "grizzly")
                continue;
            if (zoo.setBashStrength)
                zoo.setBashStrength(static_cast<int>(i), 501);
            ++types;
        }
        if (zoo.animals && zoo.markExhibitDirty)
            for (const Zoo::Animal& other : zoo.animals())
                if (other.speciesValid && other.speciesId == kGrizzlySpecies && other.exhibit >= 0)
                    zoo.markExhibitDirty(other.exhibit);
        LabTrace::step(kTraceFile, __LINE__, "RenameCheats::animalRenamed", "0x6075ea",
                       "Rename cheat: grizzlies break out (cBashStrength 501)", {{"types", types}});
        tag = "0x6075ea";
    } else if (animal->speciesId == kExpansionSpecies && is(name, names::clearanceDay)) {
        // The sale may remove the renamed animal too. The record in hand is a copy, so its species
        // name and sex can still be used for the table below.
        int sold = sellExpansionAnimals(zoo);
        LabTrace::step(kTraceFile, __LINE__, "RenameCheats::animalRenamed", "0x607757",
                       "Rename cheat: every Bonegrove animal sold for nothing", {{"sold", sold}});
        tag = "0x607757";
    }
    applyNameTable(name, animal->speciesName, animal->female ? "f" : "m", nullptr, 0);
    return tag;
}

// Exhibit names are checked against fixed triggers only; the name table is not consulted. Three
// names set switches, the item names go through the makeAvailable hook, and only "Stone Age"
// touches the zoo record.
std::string exhibitRenamed(Zoo& zoo, const std::string& name) {
    const char* function = "RenameCheats::exhibitRenamed";
    if (is(name, names::starAttraction)) {
        programFlags.arrivalBonus = 1;
        LabTrace::step(kTraceFile, __LINE__, function, "0x6392c0",
                       "Exhibit name cheat: 30 more on the rating guests arrive by", {});
        return "0x6392c0";
    }
    if (is(name, names::tipJar)) {
        programFlags.doubleViewDonation = 1;
        LabTrace::step(kTraceFile, __LINE__, function, "0x63c54e", "Exhibit name cheat: a viewing donation doubled",
                       {});
        return "0x63c54e";
    }
    if (is(name, names::goldRush)) {
        programFlags.doubleBuildingPay = 1;
        LabTrace::step(kTraceFile, __LINE__, function, "0x63aff0",
                       "Exhibit name cheat: what guests pay at a building doubled", {});
        return "0x63aff0";
    }
    for (const ItemName& entry : kExhibitItemNames) {
        if (!is(name, entry.name))
            continue;
        // Passes on the item id paired with the name, so "Hidden Wing" asks for 5049. An empty
        // hook is skipped inside the helper and the tag is still returned.
        makeAvailable(entry.item);
        LabTrace::step(kTraceFile, __LINE__, function, "0x591325", "Exhibit name cheat: a type made available",
                       {{"name", name}, {"cNameID", entry.item}});
        return "0x591325";
    }
    if (is(name, names::stoneAge)) {
        int turned = dungToRocks(zoo);
        LabTrace::step(kTraceFile, __LINE__, function, "0x607871",
                       "Exhibit name cheat: every dinosaur dung into a rock", {{"turned", turned}});
        return "0x607871";
    }
    // Works like the names in kExhibitItemNames, with the same tag, but keeps its id here.
    if (is(name, names::lastSecret)) {
        makeAvailable(5332);
        LabTrace::step(kTraceFile, __LINE__, function, "0x591325", "Exhibit name cheat: a type made available",
                       {{"name", name}, {"cNameID", 5332}});
        return "0x591325";
    }
    return {};
}

// Answers true for every call on October 31, not just the first. The flyer and the colours are
// handled once per run, so a later October 31 in the same run does not repeat them.
bool halloween(Zoo& zoo, int day, int month) {
    if (day != 31 || month != 10)
        return false;
    if (!halloweenDone) {
        // The mark is set before the work, so the run's one chance is used up even when the flyer
        // type is not found.
        halloweenDone = true;
        int type = zoo.flyerTypeIndex ? zoo.flyerTypeIndex(kHalloweenFlyer) : -1;
        // Unlike in the bird storm, a missing type is skipped here, since a launch setting needs a
        // real type index.
        if (type >= 0) {
            if (std::vector<int>* allowed = zoo.allowedFlyerTypes ? zoo.allowedFlyerTypes() : nullptr)
                if (!allowed->empty())
                    allowed->push_back(kHalloweenFlyer);
            if (zoo.setFlyerLaunch)
                zoo.setFlyerLaunch(type, 0.0f, 30.0f);
        }
        recolour(zoo, 10, 2, 11, 7, 5);
    }
    // Stands outside the once-only block, so the item is offered again on each call that day.
    makeAvailable(7078);
    return true;
}

} // namespace RenameCheats
} // namespace kx1
