#pragma once
// The export of the running zoo to the base game's archive, shared by its parts: the working model taken from a
// base archive, the ids given out, the base game's answer for each resource name, and the conversions of
// positions, facings and dates into the archive's units.
//
// Where the export puts values that the import of base-game zoos reads back, it uses the same fields (see the
// list at the top of SaveImportUnits.cpp); values the import does not read go to these fields of the entity:
// - animals: `animalLevel` 1, `unitWord` 3 for swimmers and 2 for others;
// - guests: the four outfit colour choices as the four bytes of `guestValues` 10;
// - staff: `maintFlags` the four duties of a maintenance worker;
// - habitats: `wordA`, `wordB`, `wordC` the gate's tile and direction;
// - placed objects: the colour choices as the bytes of `placementExtra`.

#include "staff/Shows.h"
#include "worldcore/ZooReader.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx1 {

class IniReader;
class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

namespace SaveGame {

// 2001-01-01 00:00 as a file time, and one day in file-time ticks.
constexpr uint64_t kOriginalEpoch = 126227808000000000ull;
constexpr uint64_t kTicksPerDay = 864000000000ull;

// The game date written into the archive and the moment it names, from which ages are counted back.
struct ExportDate {
    int year = 2001, month = 1, weekday = 0, day = 1, hour = 0, minute = 0, second = 0;
    uint64_t ticks = 0;
};

// Days from 1601-01-01 to a Gregorian date.
int64_t daysSince1601(int64_t year, int64_t month, int64_t day);
// Tile coordinates (or height steps) times `scale`, rounded to the nearest integer with halves away from zero,
// held to 32 bits.
int32_t scaledPosition(double value, double scale);
// Eighths of a turn, 0 to 7, of a direction vector; 0 for no direction.
uint8_t facingOf(double dx, double dy);
// A day number counted from 2001-01-01 as ticks, clamped at 0; a day that is not a number gives 0.
uint64_t dayTicks(double day);

struct Export {
    Export(World& world, ZooSim& sim, UiGameScreen* screen);

    World& world;
    ZooSim& sim;
    UiGameScreen* screen;
    ResourceManager* resources;
    ZooReader model;
    // The world's own archive was decoded exactly; the model is still that archive.
    bool worldExact = false;
    bool ownBase = false;
    // Units start from the world archive's entity of their class and id (the model has its version).
    bool takeOver = false;
    std::vector<ZooReader::Entity> base;
    std::string error;
    ExportDate date;
    // The base-game text id of each animal type, in type order.
    std::vector<int> nameIds;
    // Placed-object id -> entity id.
    std::map<int, uint32_t> objectIds;
    // The exhibits the archive receives (those with tiles), numbered in the world's order, by exhibit id.
    std::map<int, int> exhibitNumbers;
    // The base archive's own show clock, and its habitats and show programs as they were decoded.
    double baseShowClock = 0;
    std::vector<ZooReader::Habitat> baseHabitats;

    // Whether the base game itself has the resource; asked once per name.
    bool available(const std::string& name);
    // Records the first failure's sentence; false.
    bool fail(const char* sentence);

    // Ids. `collectBaseIds` reads the base entities; `unitId` gives a unit its engine id when it may keep it,
    // else the next free one; `recordId` gives a record without an engine id the id of the world archive's
    // record of the same class, names and place when that one is free, else the next free one. Both fail once
    // no positive 32-bit id is left.
    void collectBaseIds();
    bool unitId(int64_t engineId, bool carriesPayload, uint32_t& id);
    bool recordId(const ZooReader::Entity& record, uint32_t& id);

    // The world archive's placed entity of a class and id to start from, or a fresh entity of that class.
    ZooReader::Entity startEntity(const std::string& className, int64_t engineId, bool& takenOver);
    // The ground height at a point in sixteenths of a height step, with a lift in height steps.
    int32_t groundZ(double x, double y, double lift = 0) const;
    // The moment `elapsed` simulation clock units (12 a day) before the export's date, as ticks.
    uint64_t agoTicks(double elapsed) const;
    void place(ZooReader::Entity& e, double x, double y, double lift = 0) const;

private:
    bool give(int64_t id, uint32_t& out);

    std::unordered_map<std::string, bool> availability_;
    std::set<int64_t> baseIds_;
    std::set<int64_t> given_;
    int64_t next_ = 1;
    std::map<std::pair<std::string, int64_t>, const ZooReader::Entity*> worldEntities_;
    std::map<std::tuple<std::string, std::string, std::string, int32_t, int32_t>, std::vector<uint32_t>> records_;
};

// The parts of the rebuild, in the order the export runs them; each answers false with the sentence in `error`.
bool exportObjects(Export& ex);
bool exportPaths(Export& ex);
bool exportFences(Export& ex);
bool exportFilters(Export& ex);
bool exportPiles(Export& ex);
bool exportUnits(Export& ex);
bool exportFlyers(Export& ex);
bool exportHabitats(Export& ex);
// The export's date from the calendar, then the map, the view and the tiles.
void exportDate(Export& ex);
bool exportGround(Export& ex);
bool exportBooks(Export& ex);
void exportResearchAndGoals(Export& ex);
void filterThoughts(ZooReader& model);

// One trick record of a show program as the base game stores it, built from the trick's definition and the
// section of the species' configuration that describes it (no configuration: every key takes its default);
// false when a text is too long for the archive.
bool builtTrickRecord(const Shows::Trick& trick, const IniReader* config, const std::string& section,
                      uint32_t speciesTextId, uint32_t version, std::vector<uint8_t>& out);

} // namespace SaveGame

} // namespace kx1
