// The console's save diagnostics in the Lab's Test Zoo: the argument chooses the fixture checks, the reduced
// archive or the dumps, else the running zoo exported to a new base-game archive with books and a game screen made
// from the world's own archive, or the encoder's check of that archive written to a new file.

#include "gamescreen/UiGameScreen.h"
#include "save/SaveDiagnose.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <cmath>
#include <filesystem>

namespace kx1 {

namespace SaveGame {

namespace {

using diagnostics::kTaken;
using diagnostics::taken;

std::string exportCurrent(World& world, const std::string& path) {
    const ZooReader& archive = world.reader;
    ZooSim books;
    if (archive.exact)
        books.start(std::isfinite(archive.cash) ? double(archive.cash) : 0.0, double(archive.booksWord));
    else
        books.start(1000000, 50);
    importCalendar(world, books);
    UiGameScreen screen(world.resources, "", "");
    importResearch(world, &screen);
    UiGameScreen::ScenarioPage page = screen.scenarioPage();
    if (archive.exact && std::isfinite(archive.statusValue))
        page.admission = double(archive.statusValue);
    screen.setScenarioPage(page);
    std::string error;
    if (!writeOriginalFile(path, world, books, &screen, error))
        return error;
    return "Current zoo exported: " + path;
}

std::string validateWriter(const World& world, const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!world.reader.encode(bytes, error))
        return error;
    // Through a temporary file beside the output, so that only a whole archive ever stands at the path.
    if (taken(path))
        return kTaken;
    if (!writeFile(path, bytes))
        return "Cannot write diagnostic output.";
    return "Original-format writer validated: " + path;
}

} // namespace

std::string diagnose(World* world, const std::string& argument, bool exportCurrentZoo) {
    if (!world)
        return "No zoo.";
    const auto prefixed = [&](const char* prefix) { return argument.rfind(prefix, 0) == 0; };
    if (prefixed("wetdungcheck:"))
        return diagnostics::wetDungCheck(*world, argument.substr(13));
    if (prefixed("groundcheck:"))
        return diagnostics::groundCheck(*world, argument.substr(12));
    if (prefixed("subset:"))
        return diagnostics::subset(*world, argument);
    if (prefixed("verify:"))
        return diagnostics::verifySaved(*world, argument.substr(7));
    if (!exportCurrentZoo && argument == "-")
        return diagnostics::readArchive(world->reader, *world);
    if (!exportCurrentZoo && prefixed("read:"))
        return diagnostics::readArchiveFile(*world, argument.substr(5));
    if (argument.empty() || taken(argument))
        return kTaken;
    if (!exportCurrentZoo)
        return validateWriter(*world, argument);
    diagnostics::ProgramStateGuard kept;
    return exportCurrent(*world, argument);
}

} // namespace SaveGame

} // namespace kx1
