/*
 * Keeps a zoo as plain lists and maps and wraps it in the callbacks that the rename cheats work
 * through. A test fills in the records, runs a cheat, then looks at the changed records and at the
 * recorded lines. zoo() covers guests, staff, animals, objects and fences, and hooks() the
 * program-wide effects; both write to one log, so the order of calls across them can be checked.
 * The callbacks hold the address of the FakeZoo, which must stay in place while they are in use.
 * CheatsTest clears the state that the cheats keep between calls, so that tests do not affect each
 * other.
 */
#pragma once
// A zoo of plain records for the rename cheats, with every callback recorded as a text line.

#include "zoo/RenameCheats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kx1::testcheats {

using RenameCheats::Zoo;

// Guests are addressed by their position in the list, while staff, animals and objects are found
// by the id in their record. Some callbacks change the records and others only leave a line, so a
// test has to look in the right place for each effect.
struct FakeZoo {
    std::vector<Zoo::Guest> guests;
    std::vector<Zoo::StaffMember> staff;
    std::vector<Zoo::Animal> animals;
    std::vector<std::string> species;
    std::vector<Zoo::Object> objects;
    std::map<int, int> colorSlots;  // object id -> replaceable colour slots
    // The keys also serve as the list of fence pieces. Asking for the life of an unknown piece
    // adds it with life 0, and it then appears in fencePieces.
    std::map<int, float> fenceLife; // piece -> life
    std::map<int, bool> fenceWorn;
    std::vector<Zoo::Pile> piles;
    std::map<int, int> flyerTypes; // type id -> index
    std::vector<int> allowedFlyers;
    bool rockArt = true;
    std::vector<std::string> log;

    void record(std::string line) { log.push_back(std::move(line)); }
    // Empties the log as it returns it, so each comparison covers only the calls since the last
    // one.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    Zoo zoo() {
        Zoo z;
        z.guestCount = [this] { return static_cast<int>(guests.size()); };
        // Returns a copy, or nothing for an index outside the list. Changing the copy has no
        // effect on the zoo.
        z.guest = [this](int i) -> std::optional<Zoo::Guest> {
            if (i < 0 || i >= static_cast<int>(guests.size()))
                return std::nullopt;
            return guests[i];
        };
        // Writes straight into the record and leaves no line. The index and the slot are not
        // checked, so they must be valid.
        z.setGuestColor = [this](int i, int slot, int key) { guests[i].colors[slot] = key; };
        z.sendGuestHome = [this](int i) { record("home " + std::to_string(i)); };
        z.makeGuestSmellSick = [this](int i) { record("smell " + std::to_string(i)); };
        z.addGuestCheatBits = [this](int i, int bits) {
            record("bits " + std::to_string(i) + " " + std::to_string(bits));
        };
        z.flyerTypeIndex = [this](int id) {
            auto it = flyerTypes.find(id);
            return it == flyerTypes.end() ? -1 : it->second;
        };
        // Gives the address of the member, so a change the test makes later is seen by the cheats.
        z.allowedFlyerTypes = [this] { return &allowedFlyers; };
        // The type doubles as the result, so the test can tell which type was chosen without a
        // separate record.
        z.spawnFlyer = [this](int type) { return type; };
        // Both times are cut to whole numbers to keep the lines easy to compare: 2.9 is recorded
        // as 2.
        z.setFlyerLaunch = [this](int type, float last, float frequency) {
            record("flyer " + std::to_string(type) + " " + std::to_string(static_cast<int>(last)) + " " +
                   std::to_string(static_cast<int>(frequency)));
        };
        z.fencePieces = [this] {
            std::vector<int> ids;
            for (const auto& [id, life] : fenceLife)
                ids.push_back(id);
            return ids;
        };
        z.fenceLife = [this](int p) { return fenceLife[p]; };
        z.fenceWorn = [this](int p) { return fenceWorn[p]; };
        // Piece 99 drops to life 0, while piece 100 keeps its life, so a cheat can be tested
        // against a break that has no effect. No line is recorded; the result shows in fenceLife.
        z.breakFence = [this](int p) {
            if (p < 100) // pieces from 100 on are not plain fences
                fenceLife[p] = 0;
        };
        z.repairFence = [this](int p) { record("repair " + std::to_string(p)); };
        // The copy lets a caller remove objects while it walks through the list it was given.
        z.objects = [this] { return objects; };
        // Records the call and also erases the object, so a later call to objects no longer
        // returns it.
        z.removeObject = [this](int id) {
            record("remove " + std::to_string(id));
            objects.erase(
                std::remove_if(objects.begin(), objects.end(), [&](const Zoo::Object& o) { return o.id == id; }),
                objects.end());
        };
        z.colorSlots = [this](int id) { return colorSlots[id]; };
        z.setObjectColor = [this](int id, int slot, int key) {
            record("object colour " + std::to_string(id) + " " + std::to_string(slot) + " " + std::to_string(key));
        };
        // Writes all ids on one line, such as "rubble 4 9", and returns how many there were. The
        // objects themselves stay in the list.
        z.rubbleObjects = [this](const std::vector<int>& ids) {
            std::string line = "rubble";
            for (int id : ids) {
                line.push_back(' ');
                line.append(std::to_string(id));
            }
            record(line);
            return static_cast<int>(ids.size());
        };
        // True when "need" occurs anywhere in the definition name, so a test chooses the answer
        // through the name it gives an object.
        z.satisfiesNeed = [](const std::string& definition) { return definition.find("need") != std::string::npos; };
        z.objectArt = [this](const std::string&) { return rockArt; };
        // The position is cut towards zero: 3.7 and -2.5 are recorded as "3,-2".
        z.placeObject = [this](const std::string& def, float x, float y, int facing) {
            record("place " + def + " " + std::to_string(static_cast<int>(x)) + "," +
                   std::to_string(static_cast<int>(y)) + " " + std::to_string(facing));
        };
        z.rebuildIndex = [this] { record("index"); };
        z.animal = [this](int id) -> std::optional<Zoo::Animal> {
            for (const Zoo::Animal& a : animals)
                if (a.id == id)
                    return a;
            return std::nullopt;
        };
        z.animals = [this] { return animals; };
        // Only records the call. Unlike an object, the animal stays in the list and can still be
        // found afterwards.
        z.removeAnimal = [this](int id) { record("remove animal " + std::to_string(id)); };
        z.markExhibitDirty = [this](int exhibit) { record("dirty " + std::to_string(exhibit)); };
        z.speciesNames = [this] { return species; };
        z.setBashStrength = [this](int i, int strength) {
            record("bash " + std::to_string(i) + " " + std::to_string(strength));
        };
        z.staffMember = [this](int id) -> std::optional<Zoo::StaffMember> {
            for (const Zoo::StaffMember& m : staff)
                if (m.id == id)
                    return m;
            return std::nullopt;
        };
        // The factor loses its fraction in the line: 1.5 is recorded as 1.
        z.setStaffSpeed = [this](int id, float f) {
            record("speed " + std::to_string(id) + " " + std::to_string(static_cast<int>(f)));
        };
        z.piles = [this] { return piles; };
        z.removePile = [this](int id) { record("remove pile " + std::to_string(id)); };
        return z;
    }

    // The program-wide hooks, recording into the same log.
    RenameCheats::Hooks hooks(ResourceManager* resources = nullptr) {
        RenameCheats::Hooks h;
        h.resources = resources;
        // Id 0 is refused, but its line is recorded all the same, so a test can see both the
        // attempt and the failure.
        h.grantProgram = [this](int id) {
            record("program " + std::to_string(id));
            return id != 0;
        };
        // Reports 3 for every category, a fixed count that a test can expect in the outcome.
        h.grantCategory = [this](int id) {
            record("category " + std::to_string(id));
            return 3;
        };
        // Converted to a 64-bit integer because amounts may not fit an int: 3000000000 is written
        // in full.
        h.earnDonation = [this](double d) { record("donation " + std::to_string(static_cast<long long>(d))); };
        h.earnSales = [this](double d) { record("sales " + std::to_string(static_cast<long long>(d))); };
        h.unlockAllScenarios = [this] { record("all scenarios"); };
        h.makeAvailable = [this](int id) { record("available " + std::to_string(id)); };
        return h;
    }
};

// Every test starts from the run's first state.
struct CheatsTest : ::testing::Test {
    // The run state is shared by the whole program, so it is reset before each test as well as
    // after it.
    void SetUp() override { RenameCheats::resetRun(); }
    void TearDown() override {
        RenameCheats::resetRun();
        // Installed hooks may point into a FakeZoo that was local to the test body and is already
        // destroyed by now. Replacing them with empty ones keeps later code from calling into it.
        RenameCheats::setHooks({});
    }
};

// The base record for the other guest helpers. Only the first colour slot can be chosen; the other
// two start at 0, so a recoloured slot is easy to spot.
inline Zoo::Guest man(int c0 = 0) {
    Zoo::Guest g;
    g.typeValid = true;
    g.typeName = "man";
    g.colors = {c0, 0, 0};
    return g;
}

// Starts from man, so the type is valid and all colours are 0; only the name and the sex differ.
inline Zoo::Guest woman() {
    Zoo::Guest g = man();
    g.typeName = "woman";
    g.female = true;
    return g;
}

inline Zoo::Guest boy() {
    Zoo::Guest g = man();
    g.typeName = "boy";
    g.child = true;
    return g;
}

// The kind and the type name are set independently, so a test that needs them to agree must pass
// both; the name stays "keeper" unless given.
inline Zoo::StaffMember member(int id, int kind, bool female, int nameId = 0, const std::string& type = "keeper") {
    Zoo::StaffMember m;
    m.id = id;
    m.typeValid = true;
    m.kind = kind;
    m.female = female;
    m.typeNameId = nameId;
    m.typeName = type;
    return m;
}

// Marks the species as valid along with its id and name. Without further arguments the exhibit is
// -1 and the expansion 0.
inline Zoo::Animal animal(int id, int speciesId, const std::string& name, int exhibit = -1, int expansion = 0) {
    Zoo::Animal a;
    a.id = id;
    a.speciesValid = true;
    a.speciesId = speciesId;
    a.speciesName = name;
    a.exhibit = exhibit;
    a.expansionId = expansion;
    return a;
}

} // namespace kx1::testcheats
