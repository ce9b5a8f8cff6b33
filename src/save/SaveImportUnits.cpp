// Animals, staff, guests and show tanks of a base-game saved zoo put back into the world built from its map.
//
// Where the archive's unit values sit among the entity's decoded fields (the export writes them back to the
// same places):
// - animals: `animalHead` 0..3 and `animalValues` 0 are happiness, hunger, health, energy and dirtiness;
//   `animalValues` 1 the mother, 2 the third value, 3..5 the hunger-check timer, health-check timer and
//   habitat-size countdown, 6..12 the seven further counters, 13 the remaining life (float bits, present with
//   `animalLate`), 14 the value beside the egg fields, 15 the hatch timer; `animalBools` 0..6 are sick, the
//   flag beside it, dying, crated, escaped, egg and the flag beside the egg fields;
//   `animalPairA` and `animalPairB` the two time stamps;
// - guests: `guestHead` the five status values (happiness, hunger, thirst, tiredness, bathroom),
//   `guestValues` 0..8 the nine task values and 9 the favourite species' text id, `guestFirst` the
//   inventory, `guestList` the species seen, `guestPairs` the visited places, `guestShort` the visit count,
//   `guestPair` the arrival stamp, `guestBools` the four flag bytes;
// - staff: `staffPairs` the tiles of the assigned exhibits;
// - habitats: `hasTankBlock` the show flag, `tankBase` the show frequency, `tankIds` the show ids,
//   `tankEntries` the show records (amounts as float bits), `tripleA` the scores (float bits) with
//   `hasTripleA`, `tripleB` and `tripleC` the amounts (float bits) and counts with `hasTriples`;
// - show programs: a `Show` is a program (`kind` its number, `wordB` the species' text id), each item one trick
//   (`kind` its id).

#include "save/SaveImportUnits.h"

#include "foundation/IdCounter.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "save/SaveOriginalTexts.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace kx1 {

namespace SaveGame {

namespace {

using Entity = ZooReader::Entity;

constexpr int64_t kLargestId = 2147483646;

float asFloat(int32_t bits) {
    return std::bit_cast<float>(bits);
}

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Floor division by 64: the tile of a position in 1/64 of a tile.
int tileOf(int32_t v) {
    return v >= 0 ? v / 64 : -((-(int64_t(v)) + 63) / 64);
}

void headingOf(uint8_t facing, float& x, float& y) {
    const double a = double(facing & 7) * std::numbers::pi / 4.0;
    x = float(std::sin(a));
    y = float(-std::cos(a));
}

bool idTakenOver(uint32_t id) {
    return id >= 1 && int64_t(id) <= kLargestId;
}

int clampToInt(float v, int fallback) {
    if (!std::isfinite(v))
        return fallback;
    if (v >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return int(v);
}

void notPutBack(const Entity& e, ImportCounts& counts) {
    SDL_Log("[Save] the original's %s \"%s\" couldn't be put back at %.1f, %.1f", e.typeName.c_str(), e.name.c_str(),
            double(e.x) / 64.0, double(e.y) / 64.0);
    ++counts.failures;
}

bool isStaffClass(const std::string& c) {
    return c == "keeper" || c == "maint" || c == "tour" || c == "staff" || c == "helicopter";
}

// The base-game text id of every animal type; without resources the types' own ids.
std::vector<int> originalNameIds(World& world) {
    std::vector<int> ids;
    for (const Animals::Type& t : world.animals.types)
        ids.push_back(world.resources ? typeNameId(*world.resources, t) : t.nameId);
    return ids;
}

void restoreAnimal(World& world, const Entity& e, ImportCounts& counts) {
    Animals& animals = world.animals;
    int type = animals.typeIndex("animals/" + e.typeName + ".ai");
    // A species whose file stands in a folder of its own is saved under its registry key.
    if (type < 0)
        for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
            if (item.category == "animals" && item.key == asciiLower(e.typeName) && type < 0)
                type = animals.typeIndex(item.file);
    if (type < 0) {
        missingContent(e.typeName + ".ai");
        notPutBack(e, counts);
        return;
    }
    const int id = animals.adopt(type, e.female, float(e.x) / 64.0f, float(e.y) / 64.0f, &world.map,
                                 &world.fenceAnswers, true, -1);
    Animals::Member* m = id < 0 ? nullptr : animals.member(id);
    if (!m) {
        notPutBack(e, counts);
        return;
    }
    if (idTakenOver(e.id) && !animals.member(int(e.id))) {
        m->id = int(e.id);
        animals.nextId = std::max(animals.nextId, int(e.id) + 1);
    }
    const auto& v = e.animalValues;
    const auto& b = e.animalBools;
    if (!e.name.empty())
        m->name = e.name;
    headingOf(e.facing, m->facingX, m->facingY);
    m->baby = e.itemName == "y";
    m->dirty = float(v[0]);
    m->sick = b[0];
    m->hungerNoted = b[1];
    m->dying = b[2];
    if (e.animalLate)
        m->life = clampToInt(asFloat(v[13]), m->life);
    m->growth = v[2];
    m->mother = v[1];
    m->hungerCountdown = v[3];
    m->healthCountdown = v[4];
    m->habitatCountdown = v[5];
    // Each saved counter from its own slot; the seventh fills both of the last two.
    int* counters[] = {&m->tirednessCountdown, &m->lifeCountdown,      &m->sickChecks,       &m->breedCounter,
                       &m->unhappyCountdown,   &m->captivityCountdown, &m->companyCountdown, &m->angryOtherCountdown};
    const int saved[] = {v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[12]};
    for (size_t i = 0; i < 8; ++i)
        *counters[i] = saved[i];
    m->lastMeal = animals.now - originalAge(world.reader, e.animalPairA);
    m->lastWake = animals.now - originalAge(world.reader, e.animalPairB);
    m->eggBreaking = b[6];
    m->mourning = v[14];
    m->happiness = float(std::clamp(e.animalHead[0], -100, 100));
    m->hunger = float(e.animalHead[1]);
    m->health = float(e.animalHead[2]);
    m->energy = float(e.animalHead[3]);
    m->food = 100.0f - m->hunger;
    m->crated = b[3];
    m->escaped = b[4] || m->exhibit == -1;

    if (b[5] && animals.types[size_t(type)].clayseggs) {
        animals.becomeEgg(*m);
        m->hatchIn = v[15];
        m->health = float(e.animalHead[2]);
        m->growth = v[2];
    }
    if (m->dying) {
        m->plan.clear();
        m->pendingAnimations.clear();
        m->stepRunning = false;
        m->hasDieSet = animals.set(*m, "bdie") ? 1 : 0;
        if (m->hasDieSet)
            animals.queue(*m, "bdie");
    }
    ++counts.animals;
}

// Places beside the gates (of the saved tile's exhibit when there is one) that lie in no exhibit, nearest first.
std::vector<std::pair<float, float>> gatePlaces(const Fences& fences, float x, float y) {
    const int exhibit = fences.exhibitAt(int(std::floor(x)), int(std::floor(y)));
    std::vector<std::pair<float, float>> out;
    for (const auto& [edge, piece] : fences.pieces) {
        if (!piece.isGate || (exhibit != -1 && fences.exhibitOf(edge) != exhibit))
            continue;
        const std::pair<int, int> sides[2] = {
            edge.side == 0 ? std::pair(edge.x - 1, edge.y) : std::pair(edge.x, edge.y - 1), {edge.x, edge.y}};
        for (auto [tx, ty] : sides)
            if (fences.exhibitAt(tx, ty) == -1)
                out.emplace_back(float(tx) + 0.5f, float(ty) + 0.5f);
    }
    return out;
}

void nearestFirst(std::vector<std::pair<float, float>>& places, float x, float y) {
    std::stable_sort(places.begin(), places.end(), [x, y](const auto& a, const auto& b) {
        const double da = double(a.first - x) * (a.first - x) + double(a.second - y) * (a.second - y);
        const double db = double(b.first - x) * (b.first - x) + double(b.second - y) * (b.second - y);
        return da < db;
    });
}

int hireAtOneOf(Staff& staff, int type, std::vector<std::pair<float, float>> places, float x, float y,
                const World& world) {
    nearestFirst(places, x, y);
    for (const auto& [px, py] : places)
        if (int id = staff.hire(type, px, py, world.map, world.fences, 0); id >= 0)
            return id;
    return -1;
}

void restoreMember(World& world, const Entity& e, ImportCounts& counts) {
    Staff& staff = world.staff;
    int type = staff.typeIndex("staff/" + e.typeName + ".ai");
    if (type < 0 && e.className == "helicopter")
        for (size_t i = 0; i < staff.types.size() && type < 0; ++i)
            if (staff.types[i].kind == Staff::Helicopter)
                type = int(i);
    const float x = float(e.x) / 64.0f, y = float(e.y) / 64.0f;
    int id = -1;
    if (type >= 0) {
        id = staff.hire(type, x, y, world.map, world.fences, 0);
        if (id < 0)
            id = hireAtOneOf(staff, type, gatePlaces(world.fences, x, y), x, y, world);
        if (id < 0) {
            std::vector<std::pair<float, float>> free;
            for (int ty = 0; ty < world.map.height; ++ty)
                for (int tx = 0; tx < world.map.width; ++tx)
                    if (staff.canPlace(type, float(tx) + 0.5f, float(ty) + 0.5f, world.map, world.fences, 0) == 0)
                        free.emplace_back(float(tx) + 0.5f, float(ty) + 0.5f);
            id = hireAtOneOf(staff, type, std::move(free), x, y, world);
        }
    }
    Staff::Member* m = id < 0 ? nullptr : staff.member(id);
    if (!m) {
        if (type < 0)
            missingContent(e.typeName + ".ai");
        notPutBack(e, counts);
        return;
    }
    if (idTakenOver(e.id) && !staff.member(int(e.id))) {
        m->id = int(e.id);
        staff.nextId = std::max(staff.nextId, int(e.id) + 1);
    }
    if (!e.name.empty())
        m->name = e.name;
    headingOf(e.facing, m->dirX, m->dirY);
    m->female = e.itemName == "f";
    for (const auto& [tx, ty] : e.staffPairs) {
        const int exhibit = world.fences.exhibitAt(tx, ty);
        if (exhibit >= 0 && std::find(m->exhibits.begin(), m->exhibits.end(), exhibit) == m->exhibits.end())
            m->exhibits.push_back(exhibit);
    }
    ++counts.staff;
}

// The species of a list of saved text ids; ids no animal type carries are left out.
int speciesOf(const std::vector<int>& nameIds, int32_t textId, bool last) {
    int found = -1;
    for (size_t i = 0; i < nameIds.size(); ++i)
        if (nameIds[i] > 0 && nameIds[i] == textId) {
            found = int(i);
            if (!last)
                break;
        }
    return found;
}

template <class T> void keepLast(std::vector<T>& list, size_t n) {
    if (list.size() > n)
        list.erase(list.begin(), list.end() - std::ptrdiff_t(n));
}

void restoreGuest(World& world, const Entity& e, const std::vector<int>& nameIds,
                  const std::multimap<uint32_t, const ZooReader::Thought*>& thoughts, ImportCounts& counts) {
    Guests& guests = world.guests;
    int type = -1;
    for (size_t i = 0; i < guests.types.size(); ++i)
        if (guests.types[i].name == e.itemName || guests.types[i].name == e.typeName)
            type = int(i);
    if (type < 0 || int64_t(e.id) > kLargestId || !world.map.tile(tileOf(e.x), tileOf(e.y))) {
        SDL_Log("[Save] original guest %s/%s id %u could not be restored", e.typeName.c_str(), e.itemName.c_str(),
                e.id);
        ++counts.failures;
        return;
    }
    Guests::Guest g;
    // A damaged archive may give two guests one id; the second takes a fresh one.
    g.id = guests.guest(int32_t(e.id)) ? takeNextId(guests.nextId, guests.guests) : int32_t(e.id);
    g.type = type;
    g.name = e.name.empty() ? "Guest " + std::to_string(e.id) : e.name;
    g.x = float(e.x) / 64.0f;
    g.y = float(e.y) / 64.0f;
    headingOf(e.facing, g.dirX, g.dirY);
    const auto& h = e.guestHead;
    g.happiness = float(std::clamp(h[0], -100, 100));
    g.hunger = float(std::clamp(h[1], 0, 100));
    g.thirst = float(std::clamp(h[2], 0, 100));
    g.tired = float(std::clamp(h[3], 0, 100));
    g.bathroom = float(std::clamp(h[4], 0, 100));
    int32_t* tasks[] = {&g.viewCheck,   &g.leaveCheck, &g.hungerCheck, &g.thirstCheck,  &g.bathroomCheck,
                        &g.energyCheck, &g.chaseCheck, &g.trashCheck,  &g.souvenirCheck};
    for (size_t i = 0; i < 9; ++i)
        *tasks[i] = e.guestValues[i];
    for (size_t i = 0; i < 5; ++i)
        g.carrying[i] = e.guestFirst[i];
    g.steadyPace = e.guestBools[1];
    g.hasLitter = e.guestBools[2];
    g.boughtSouvenir = e.guestBools[3];
    if (int favourite = speciesOf(nameIds, e.guestValues[9], true); favourite >= 0)
        g.favouriteAnimal = favourite;
    for (int32_t seen : e.guestList)
        if (int species = speciesOf(nameIds, seen, false); species >= 0)
            g.recentKinds.push_back(nameIds[size_t(species)]);
    keepLast(g.recentKinds, 5);
    for (const auto& [tx, ty] : e.guestPairs)
        g.recentTiles.push_back({tx, ty});
    keepLast(g.recentTiles, 10);
    g.visits = int32_t(uint16_t(e.guestShort));
    g.arrived = guests.time - originalAge(world.reader, e.guestPair);
    if (world.resources)
        for (auto [at, end] = thoughts.equal_range(e.id); at != end && g.thoughts.size() < 5; ++at) {
            std::string text = thoughtText(world.reader, *at->second, *world.resources);
            if (text.empty())
                continue;
            if (g.thoughts.empty())
                g.lastThought = int32_t(at->second->words[0]);
            g.thoughts.push_back(std::move(text));
        }
    // As after a load of a saved game: the guest takes its next step at once.
    g.justDone = true;
    g.tickMs = 500;
    g.speed = guests.types[size_t(type)].walkSpeed;
    if (g.id < std::numeric_limits<int32_t>::max())
        guests.nextId = std::max(guests.nextId, g.id + 1);
    guests.guests.push_back(std::move(g));
    ++counts.guests;
}

// Ids given out while units are put back start above every id the archive's units keep, so that a unit without
// a usable id never takes the id of one restored after it.
template <class Units> void reserveSavedIds(const ZooReader& model, Units& units, bool (*of)(const Entity&)) {
    for (const Entity& e : model.entities)
        if (e.decoded && of(e) && idTakenOver(e.id))
            units.nextId = std::max(units.nextId, int(e.id) + 1);
}

} // namespace

void restoreOriginalUnits(World& world, ImportCounts& counts) {
    const ZooReader& model = world.reader;
    reserveSavedIds(model, world.animals, [](const Entity& e) { return e.isAnimal; });
    reserveSavedIds(model, world.staff, [](const Entity& e) { return isStaffClass(e.className); });
    for (const Entity& e : model.entities)
        if (e.decoded && e.isAnimal)
            restoreAnimal(world, e, counts);
    world.animals.markDirty(-1);

    for (const Entity& e : model.entities)
        if (e.decoded && isStaffClass(e.className))
            restoreMember(world, e, counts);

    world.guests.clear();
    const std::vector<int> nameIds = originalNameIds(world);
    std::multimap<uint32_t, const ZooReader::Thought*> thoughts;
    for (const ZooReader::Thought& t : model.thoughts)
        thoughts.emplace(t.words[1], &t);
    for (const Entity& e : model.entities)
        if (e.decoded && e.isGuest)
            restoreGuest(world, e, nameIds, thoughts, counts);
}

void restoreShowTanks(const ZooReader& model, Shows& shows, const Fences& fences, const std::vector<int>& nameIds,
                      const std::vector<std::string>& species) {
    shows.clear();
    shows.refresh();
    const int settings[3] = {shows.continuousShowInterval, shows.frequentShowInterval, shows.infrequentShowInterval};
    for (const ZooReader::Habitat& h : model.habitats) {
        if (!h.hasTankBlock)
            continue;
        Shows::TankShow* show = shows.tank(fences.exhibitAt(h.tileX, h.tileY));
        if (!show)
            continue;
        const ZooReader::Show* program = nullptr;
        const ZooReader::TankEntry* record = nullptr;
        for (int32_t showId : h.tankIds)
            for (const ZooReader::TankEntry& r : h.tankEntries) {
                if (r.key != showId)
                    continue;
                auto p = std::find_if(model.shows.begin(), model.shows.end(),
                                      [&](const ZooReader::Show& s) { return uint16_t(s.kind) == uint16_t(r.kind); });
                if (p != model.shows.end()) {
                    program = &*p;
                    record = &r;
                }
            }
        if (!program)
            continue;
        const int type = speciesOf(nameIds, program->wordB, false);
        if (type < 0 || size_t(type) >= species.size())
            continue;
        show->species = species[size_t(type)];
        show->script.clear();
        const std::vector<Shows::Trick>& tricks = shows.tricksFor(show->species);
        for (const ZooReader::ShowItem& item : program->items) {
            auto t = std::find_if(tricks.begin(), tricks.end(),
                                  [&](const Shows::Trick& d) { return d.id == int(uint16_t(item.kind)); });
            if (t != tricks.end() && t->type != 3)
                show->script.push_back(t->key);
        }
        if (h.tankBase <= 0) {
            show->frequency = -1;
        } else {
            int best = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(int64_t(h.tankBase) - settings[i]) < std::abs(int64_t(h.tankBase) - settings[best]))
                    best = i;
            show->frequency = best;
        }
        if (std::isfinite(record->value))
            show->admission = record->value > shows.maxShowAdmission   ? shows.maxShowAdmission
                              : record->value < shows.minShowAdmission ? shows.minShowAdmission
                                                                       : double(record->value);
        show->importCleared = 0;
        if (h.hasTripleA)
            for (size_t i = 0; i < 3; ++i)
                show->scores[i] = finiteOrZero(asFloat(h.tripleA[i]));
        if (h.hasTriples) {
            for (size_t i = 0; i < 3; ++i) {
                show->amounts[i] = finiteOrZero(asFloat(h.tripleB[i]));
                show->counts[i] = std::max(h.tripleC[i], 0);
            }
        } else {
            std::array<int64_t, 3> counted{};
            show->amounts = {};
            for (const ZooReader::TankEntry& r : h.tankEntries)
                for (size_t i = 0; i < 3; ++i) {
                    show->amounts[i] += finiteOrZero(asFloat(r.groupA[i]));
                    counted[i] = std::min<int64_t>(counted[i] + std::max(r.groupB[i], 0), INT32_MAX);
                }
            for (size_t i = 0; i < 3; ++i)
                show->counts[i] = int(counted[i]);
        }
    }
}

void restoreOriginalShowTanks(World& world, ImportCounts&) {
    std::vector<std::string> species;
    for (const Animals::Type& t : world.animals.types)
        species.push_back(t.file);
    restoreShowTanks(world.reader, world.shows, world.fences, originalNameIds(world), species);
}

} // namespace SaveGame

} // namespace kx1
