#pragma once
// The show fixtures of the Test Zoo: fixture builders that turn an empty, flat zoo into a working marine-show zoo in
// one call, acting on the World and its systems directly.

#include <string>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

// Builds a small orca show (a show tank beside a home tank, two orcas, a marine specialist assigned to the show
// tank, a script of tricks, continuous shows and six guests) and saves the zoo to `savePath`. Answers "ok show
// tank #<show> home #<home>, script <n> tricks, orcas <a>,<b>, specialist <id>" or the text of the step that
// failed ("the tanks didn't form", "no show tank", "no orcas", "species refused", "no specialist hired",
// "specialist not assigned: <code>", "save failed: <error>"); nothing made before a failure is undone.
std::string orcaShowFixture(World& world, ZooSim* sim, UiGameScreen* screen, const std::string& scenario,
                            const std::string& savePath);

// Builds the stocked "Dolphin home" and "Dolphin show" tanks (kelp, rocks, dolphins, marine specialists, filters,
// maintenance workers, stands, a grandstand and paths on every free tile) and answers its report: "Stock marine
// soak ready; normal needs and timers. home=<id> show=<id>", one suitability line per animal and the shows'
// description; or "Load flat ff01 first." (a zoo with an exhibit, or a map narrower than 70 or shorter than 52
// tiles; nothing changed) or "Tank setup failed.". Refusals of later steps leave their piece out. Nothing is saved.
std::string dolphinShowFixture(World& world, ResourceManager* resources);

} // namespace kx1
