// The save round trip of a running show: the zoo written in both saved forms and read straight back into the
// same world, so that the rest of the show runs on what was loaded.

#include "checks/CheckKit.h"
#include "checks/shows/ShowPolishParts.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

struct Snapshot {
    size_t animals = 0, guests = 0, staff = 0;
    double income = 0;
};

Snapshot snapshot(const World& world, int showTank) {
    Snapshot s{world.animals.members.size(), world.guests.guests.size(), world.staff.members.size(), 0};
    if (const Shows::TankShow* show = world.shows.tank(showTank))
        s.income = show->income;
    return s;
}

} // namespace

void showSaveRoundTrip(ShowSaveContext& context, const std::string& label) {
    World& world = context.world;
    const Snapshot before = snapshot(world, context.showTank);
    ZooSim books;
    books.start(1000000.0, 50.0);
    auto screen = std::make_unique<UiGameScreen>(context.resources, "", "");
    // The saved zoos carry no scenario goals; the running ones are put back on every way out.
    ValueGuard<Goals*> goals(activeGoals, nullptr);

    // The files go into a private folder of this call under the temporary folder; without a temporary folder
    // both saves fail with the reason.
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string folderError;
    std::unique_ptr<ScratchFolder> scratch;
    if (ec)
        folderError = "The temporary folder cannot be found: " + ec.message();
    else if (scratch = std::make_unique<ScratchFolder>("kx1-show"); !scratch->ok())
        folderError = "A private folder cannot be made in " + temp.string();

    for (const char* extension : {".kx1save", ".zoo"}) {
        bool saved = false, loaded = false;
        std::string error = folderError;
        fs::path path;
        if (folderError.empty()) {
            path = scratch->file("kx1-show-save-" + std::to_string(SDL_GetTicks()) + extension);
            saved = SaveGame::save(path.string(), world, books, *screen, "freeform/ff01.scn");
            if (saved)
                loaded = SaveGame::load(path.string(), &world, &books, screen.get());
            else
                error = SaveGame::lastError();
        }
        context.tankShow = world.shows.tank(context.showTank);
        context.specialistMember = world.staff.member(context.specialist);
        const Snapshot after = snapshot(world, context.showTank);
        context.report.record(loaded && context.tankShow && context.specialistMember &&
                                  after.animals == before.animals && after.guests == before.guests &&
                                  after.staff == before.staff && std::fabs(after.income - before.income) < 0.01,
                              label + " full-file " + extension + " restores actors and income");
        if (!saved)
            context.report.out << "SAVE ERROR " << error << '\n';
        if (!path.empty())
            fs::remove(path, ec);
    }
}

} // namespace kx1
