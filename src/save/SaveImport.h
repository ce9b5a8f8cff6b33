#pragma once
// The pieces of the base-game import beside the entries of SaveGame.h: water filters, the calendar and books,
// research progress with the saved interface locks, and the goals that saving and loading write.

namespace kx1 {

class Fences;
class Goals;
class UiGameScreen;
class World;
class WorldMap;
class ZooReader;
class ZooSim;

// The goals of the running game that saving and loading read and write; null while none may be touched.
extern Goals* activeGoals;

namespace SaveGame {

// Places the archive's water filters again; answers how many could not be put back.
int importFilters(const ZooReader& model, Fences& fences, const WorldMap& map);
// The date and the monthly ledger of the books from the archive of the world.
void importCalendar(World& world, ZooSim& sim);
// The research progress, the chosen admission entry and the locked interface elements of the archive.
void importResearch(World& world, UiGameScreen* screen);

} // namespace SaveGame

} // namespace kx1
