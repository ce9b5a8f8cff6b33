// The building polish suite's save round trip: the zoo saved in the middle of the recovery team's mission, in
// the own format and in the combined .zoo, and each file loaded back into the same world, which must come back
// with every animal and staff member, the BRT parked with no target and the dinosaur claimed by no one. The
// files live in the run's private scratch folder and are deleted after each load.

#include "checks/simulation/BuildingPolish.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <filesystem>

namespace kx1 {

void polish::PolishRun::saveRoundTrip(const std::string& label) {
    const size_t animals = world.animals.members.size(), staff = world.staff.members.size();
    if (!scratch)
        scratch = std::make_unique<ScratchFolder>("kx1-brt-save");
    ZooSim sim;
    sim.start(1000000, 50);
    UiGameScreen screen(resources, "", "");
    // Neither saving nor loading may touch the goals in force.
    ValueGuard<Goals*> goals(activeGoals, nullptr);
    for (const char* extension : {".kx1save", ".zoo"}) {
        const std::string text = label + " full-file " + extension + " restores actors and safely parks BRT";
        if (!scratch->ok()) {
            check(text, false);
            note("SAVE ERROR no private folder for the saved files\n");
            continue;
        }
        const std::filesystem::path path =
            scratch->path() / ("kx1-brt-save-" + std::to_string(SDL_GetTicks()) + extension);
        bool ok = SaveGame::save(path.string(), world, sim, screen, "freeform/ff01.scn");
        if (ok)
            ok = SaveGame::load(path.string(), &world, &sim, &screen);
        const Staff::Member* brt = world.staff.member(this->brt);
        const Animals::Member* dino = world.animals.member(dinosaur);
        check(text, ok && world.animals.members.size() == animals && world.staff.members.size() == staff && brt &&
                        brt->heliPhase == 0 && brt->animal < 0 && brt->target < 0 && dino && dino->staffComing < 0);
        if (!ok)
            note("SAVE ERROR " + SaveGame::lastError() + "\n");
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}

} // namespace kx1
