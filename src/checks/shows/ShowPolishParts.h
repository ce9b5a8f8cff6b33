#pragma once
// The pieces of the show polish check: the stage that keeps show tricks to shows, and the save round trip that
// each new phase of a running show goes through.

#include "checks/ShowChecks.h"
#include "staff/Shows.h"
#include "staff/Staff.h"

#include <string>

namespace kx1 {

class ResourceManager;
class World;

// What the save round trips read and refresh: the zoo's systems, the show tank, and the polish check's records
// of the tank's show and of the specialist, which each load replaces. It owns nothing.
struct ShowSaveContext {
    World& world;
    ResourceManager* resources;
    const int& showTank;
    const int& specialist;
    Shows::TankShow*& tankShow;
    Staff::Member*& specialistMember;
    ShowCheckReport& report;
};

// Saves the running zoo once as a ".kx1save" and once as a ".zoo" into a private folder under the temporary
// folder, loads each straight back into the same world and checks that the animals, guests and staff counts and
// the show tank's income survived: two check lines "<label> full-file <extension> restores actors and income",
// each failed save followed by "SAVE ERROR <reason>". The running goals are left out of the files and put back.
void showSaveRoundTrip(ShowSaveContext& context, const std::string& label);

// Five checks that show tricks are kept to shows, on a probe animal of every show species: trick sets refused at
// home even with stale show flags, allowed in the show tank, dropped from a plan at home, and show animations
// skipped outside a show. Writes them and the line "GATING <n> species; <m> sets; <k> performance animations",
// then empties the animals and guests. The probe set it lends the types is gone afterwards, on every way out.
void showGatingChecks(World& world, ShowCheckReport& report);

} // namespace kx1
