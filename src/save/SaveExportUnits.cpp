// The export's units: animals, staff and guests, each starting from the world archive's entity of its id when
// the base is that archive, and the ambient flyers.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "save/SaveExport.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kx1 {

namespace SaveGame {

namespace {

using Entity = ZooReader::Entity;

// A NaN or infinity becomes 0, because clamping would let a NaN through to the integer cast, where
// it is undefined. Halves round away from zero, and the clamp comes before the cast, so a huge
// value stops at the bound: rounded(140.6, -100, 100) is first 141, then 100.
int32_t rounded(double v, int32_t low = -2147483647 - 1, int32_t high = 2147483647) {
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp<double>(std::round(v), low, high));
}

// A type file's name inside its folder: "animals/ambler/ambler.ai" is "ambler/ambler".
std::string typeNameOf(const std::string& file, const std::string& folder) {
    std::string name = file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
    // The suffix goes only when something is left before it, so a bare ".ai" stays as it is.
    // "staff/keeper.ai" with folder "staff/" gives "keeper".
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".ai") == 0)
        name.resize(name.size() - 3);
    return name;
}

// A species as the base game's registry names it: the registry key of a species whose file stands in a folder
// of its own ("animals/fox/fox.ai" is "fox"), else the file's name below the folder.
std::string speciesName(const std::string& file) {
    const std::string name = typeNameOf(file, "animals/");
    if (name.find('/') == std::string::npos)
        return name;
    // Only a name that still holds a slash needs the catalogue. A file the catalogue doesn't know,
    // or knows without a key, keeps its folder path, such as "ambler/ambler".
    const ItemCatalog::Item* item = ItemCatalog::instance()->find(file);
    return item && !item->key.empty() ? item->key : name;
}

// The newest entries stand at the back, and their order is kept: seven entries with n = 5 give the
// third to the seventh. A shorter list comes back whole.
template <class T> std::vector<T> lastOf(const std::vector<T>& list, size_t n) {
    return list.size() <= n ? list : std::vector<T>(list.end() - std::ptrdiff_t(n), list.end());
}

// An animal whose type index is out of range or whose type file isn't available is left out
// without failing the export. Only a refused id answers false, and the entities pushed before it
// then stay in the model.
bool exportAnimals(Export& ex) {
    World& world = ex.world;
    const Animals& animals = world.animals;
    for (const Animals::Member& m : animals.members) {
        if (m.type < 0 || size_t(m.type) >= animals.types.size())
            continue;
        const Animals::Type& type = animals.types[size_t(m.type)];
        if (!ex.available(type.file))
            continue;
        bool takenOver = false;
        // takenOver is filled here and handed on to unitId, so the two calls must stay in this
        // order. The assignments below overwrite whatever the started entity already carries.
        Entity e = ex.startEntity("animals", m.id, takenOver);
        e.isAnimal = true;
        e.typeName = speciesName(type.file);
        // Youth goes before sex, so a female baby is 'y'. Her sex is still kept in e.female.
        e.itemName.assign(1, m.baby ? 'y' : m.female ? 'f' : 'm');
        if (!ex.unitId(m.id, takenOver, e.id))
            return false;
        e.name = m.name;
        ex.place(e, m.x, m.y, m.height);
        e.facing = facingOf(m.facingX, m.facingY);
        e.female = m.female;
        e.animalLevel = 1;
        e.unitWord = type.cswims ? 3 : 2;
        // Happiness alone is held to -100..100; the other three are limited just by the integer
        // range.
        e.animalHead = {rounded(m.happiness, -100, 100), rounded(m.hunger), rounded(m.health), rounded(m.energy)};
        auto& v = e.animalValues;
        v[0] = rounded(m.dirty);
        v[1] = m.mother;
        v[2] = m.growth;
        v[3] = m.hungerCountdown;
        v[4] = m.healthCountdown;
        v[5] = m.habitatCountdown;
        // The seven counters the record holds, each in its own slot (the last counter has none).
        v[6] = m.tirednessCountdown;
        v[7] = m.lifeCountdown;
        v[8] = m.sickChecks;
        v[9] = m.breedCounter;
        v[10] = m.unhappyCountdown;
        v[11] = m.captivityCountdown;
        v[12] = m.companyCountdown;
        // This slot takes the bit pattern of a float instead of a rounded number: a life of 1.0 is
        // stored as 1065353216 (0x3F800000). A reader must turn the bits back, not convert the
        // integer.
        v[13] = std::bit_cast<int32_t>(float(m.life));
        v[14] = m.mourning;
        v[15] = m.hatchIn;
        e.animalLate = true;
        e.animalBools = {m.sick, m.hungerNoted, m.dying, m.crated, m.escaped, m.egg, m.eggBreaking};
        // Both pairs hold the time that has passed, not a moment on the animals' clock, so they
        // don't depend on where that clock started.
        e.animalPairA = ex.agoTicks(animals.now - m.lastMeal);
        e.animalPairB = ex.agoTicks(animals.now - m.lastWake);
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

// The answer picks the class under which exportStaff starts the entity. Every kind without a case
// of its own is written as a keeper.
std::string staffClass(int kind) {
    switch (kind) {
    case Staff::Maintenance:
        return "maint";
    case Staff::Guide:
        return "tour";
    case Staff::Helicopter:
        return "helicopter";
    default:
        return "keeper";
    }
}

// Works like exportAnimals: members without a usable type are passed over, and a refused id ends
// the export with false.
bool exportStaff(Export& ex) {
    World& world = ex.world;
    const Staff& staff = world.staff;
    for (const Staff::Member& m : staff.members) {
        if (m.type < 0 || size_t(m.type) >= staff.types.size())
            continue;
        const Staff::Type& type = staff.types[size_t(m.type)];
        if (!ex.available(type.path))
            continue;
        const bool helicopter = type.kind == Staff::Helicopter;
        bool takenOver = false;
        Entity e = ex.startEntity(staffClass(type.kind), m.id, takenOver);
        e.isStaff = true;
        // A helicopter has a fixed type name and an empty item name, while other staff take theirs
        // from the type file and their sex.
        e.typeName = helicopter ? "helicopter" : typeNameOf(type.path, "staff/");
        e.itemName = helicopter ? std::string() : std::string(1, m.female ? 'f' : 'm');
        if (!ex.unitId(m.id, takenOver, e.id))
            return false;
        e.name = m.name;
        ex.place(e, m.x, m.y);
        e.facing = facingOf(m.dirX, m.dirY);
        e.maintFlags = {m.dutyBins, m.dutyLitter, m.dutyFences, m.dutyFilters};
        // Cleared first, because a started entity may already carry assignments that would
        // otherwise be doubled or outlive their exhibit.
        e.staffPairs.clear();
        for (int32_t id : m.exhibits)
            if (const Fences::Exhibit* x = world.fences.exhibit(id); x && !x->tiles.empty())
                e.staffPairs.push_back(*x->tiles.begin());
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

bool exportGuests(Export& ex) {
    World& world = ex.world;
    const Guests& guests = world.guests;
    for (const Guests::Guest& g : guests.guests) {
        // Guests are checked for a valid type index only; unlike animals and staff, no type file
        // has to be available.
        if (g.type < 0 || size_t(g.type) >= guests.types.size())
            continue;
        bool takenOver = false;
        Entity e = ex.startEntity("guests", g.id, takenOver);
        e.isGuest = true;
        e.typeName = guests.types[size_t(g.type)].name;
        e.itemName.clear();
        if (!ex.unitId(g.id, takenOver, e.id))
            return false;
        e.name = g.name;
        ex.place(e, g.x, g.y, g.heightOffset);
        e.facing = facingOf(g.dirX, g.dirY);
        // Four choices are packed into one word, the first in the lowest byte: 1, 2, 3, 4 give
        // 0x04030201. The cast to uint8_t keeps a negative choice from spreading its sign bits
        // over the other bytes.
        uint32_t colours = 0;
        for (size_t i = 0; i < 4; ++i)
            colours |= uint32_t(uint8_t(g.colourChoice[i])) << (8 * i);
        e.guestHead = {rounded(g.happiness, -100, 100), rounded(g.hunger), rounded(g.thirst), rounded(g.tired),
                       rounded(g.bathroom)};
        // The order of this list is the record's slot order, 0 to 8, so entries must not be
        // rearranged.
        const int32_t tasks[9] = {g.viewCheck,   g.leaveCheck, g.hungerCheck, g.thirstCheck,  g.bathroomCheck,
                                  g.energyCheck, g.chaseCheck, g.trashCheck,  g.souvenirCheck};
        for (size_t i = 0; i < 9; ++i)
            e.guestValues[i] = tasks[i];
        // The favourite is an index into nameIds. A negative index, one past the end or an id that
        // isn't positive is written as -1.
        const int favourite = g.favouriteAnimal;
        e.guestValues[9] = favourite >= 0 && size_t(favourite) < ex.nameIds.size() && ex.nameIds[size_t(favourite)] > 0
                               ? ex.nameIds[size_t(favourite)]
                               : -1;
        e.guestValues[10] = int32_t(colours);
        for (size_t i = 0; i < 5; ++i)
            e.guestFirst[i] = g.carrying[i];
        // Empty entries are filtered out before the list is cut to five, so they can't push out a
        // real one.
        std::vector<int32_t> seen;
        for (int32_t id : g.recentKinds)
            if (id > 0)
                seen.push_back(id);
        e.guestList = lastOf(seen, 5);
        e.guestPairs.clear();
        for (const auto& tile : lastOf(g.recentTiles, 10))
            e.guestPairs.emplace_back(tile.x, tile.y);
        // The count is unsigned in 16 bits and only stored through a signed type: 40000 visits
        // become -25536 with the same bits. The clamp keeps larger counts at 65535 instead of
        // wrapping to small ones.
        e.guestShort = int16_t(uint16_t(std::clamp(g.visits, 0, 65535)));
        e.guestPair = ex.agoTicks(guests.time - g.arrived);
        e.guestBools[1] = g.steadyPace;
        e.guestBools[2] = g.hasLitter;
        e.guestBools[3] = g.boughtSouvenir;
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

} // namespace

// The first group that fails stops the rest, and what was already appended stays in the model.
bool exportUnits(Export& ex) {
    return exportAnimals(ex) && exportStaff(ex) && exportGuests(ex);
}

// Each flyer is built from an empty entity, with no archive entity to start from, so every field
// that matters is set here.
bool exportFlyers(Export& ex) {
    for (const Ambient::FlyerRecord& r : ex.world.ambient.flyerRecords()) {
        if (r.typeName.empty() || !ex.available("ambient/" + r.typeName + ".ai"))
            continue;
        Entity e;
        e.decoded = true;
        e.className = "ambient";
        e.typeName = "ambient";
        e.itemName = r.typeName;
        e.x = r.xi;
        e.y = r.yi;
        e.z = 0;
        // The mask folds any direction into 0 to 7: 9 becomes 1 and -1 becomes 7.
        e.facing = uint8_t(r.direction & 7);
        // Without resources or a positive type id the name stays empty.
        if (ex.resources && r.typeId > 0)
            e.name = ex.resources->getString(uint32_t(r.typeId));
        e.ambientA = rounded(r.speed);
        e.ambientB = std::clamp(r.offset, 0, 999);
        if (!ex.recordId(e, e.id))
            return false;
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

} // namespace SaveGame

} // namespace kx1
