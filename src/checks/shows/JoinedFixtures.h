#pragma once
// The joined fixture zoos: two tanks sharing a wall; a pool beside land exhibits.

#include <string>

namespace kx1 {

class UiGameScreen;
class World;
class ZooSim;

// Two tanks sharing a wall, two orcas in the home tank, a marine specialist and murky water in the show tank,
// saved to `savePath`; with KX_JOIN_SIM, 300 zoo seconds in which the specialist must visit the show tank and
// then the home tank without going idle between. Answers "ok show tank #..." or the step that failed.
std::string runJoinSim(World& world, ZooSim& sim, UiGameScreen* screen, const std::string& scenario,
                       const std::string& savePath);

// A pool beside one or two land exhibits with a walrus in the pool (KX_LANDJOIN_* steer the layout, the scenery
// and the species); saved to `savePath` and answered "ok land A #...", or one rating check answered instead.
std::string runLandJoinZoo(World& world, ZooSim& sim, UiGameScreen* screen, const std::string& scenario,
                           const std::string& savePath);

// Whether a land-join run saves its zoo: not when KX_LANDJOIN_CHECK names one of its rating checks (1, 2 or 3).
bool landJoinZooSaves();

} // namespace kx1
