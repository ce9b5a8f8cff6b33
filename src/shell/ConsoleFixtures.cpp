// The console's fixtures: the guards of the check suites, the marine show fixture of the Lab's Test Zoo, and the
// diagnostic saves of the Test Zoo, which crowd guests beside buildings or grandstands and write the zoo to a file
// that must not exist yet.

#include "shell/ConsoleFixtures.h"

#include "checks/HandOffSuites.h"
#include "checks/ShowChecks.h"
#include "checks/ShowFixtures.h"
#include "checks/simulation/BuildingPolish.h"
#include "checks/simulation/SaveImportCheck.h"
#include "gamescreen/UiGameScreen.h"
#include "platform/FileReplace.h"
#include "save/SaveGame.h"
#include "shell/GameStart.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

const char kPlayerZoo[] = "Run this fixture in the Lab Test Zoo, not a player zoo.";
const char kExists[] = "Output already exists; choose a new diagnostic name.";
const char kCannotAdmit[] = "Cannot admit diagnostic guests.";
const char kNotWritten[] = "Could not write diagnostic zoo.";

// The check suites and show fixtures of the Lab, refused in a player's zoo; those this build lacks answer
// past their guard that they are missing. The save diagnostics past theirs run on the Test Zoo.
std::optional<std::string> suiteGuard(const std::vector<std::string>& words) {
    // fixtureCommand runs these five words itself while no HUD exists, so through it a word of
    // this set arrives here with a HUD up and gets the player zoo refusal.
    static const std::set<std::string> suites = {"polishcheck", "polishdemo", "activitycheck", "activitydemo",
                                                 "paritycheck"};
    const std::string& w = words[0];
    const bool playerZoo = currentHud != nullptr;
    std::string refusal;
    if (suites.count(w))
        refusal = kPlayerZoo;
    else if (w == "saveimportcheck") {
        if (playerZoo)
            return std::string("Use the Lab Test Zoo, not a player's zoo.");
        return gameWorld ? SaveGame::checkOriginalImport(*gameWorld)
                         : std::string("Load an original saved zoo in the Test Zoo first.");
    } else if (w == "originalwrite" || w == "originalexport") {
        if (playerZoo || words.size() != 2)
            return std::string("Test Zoo only: originalwrite|originalexport new-output.zoo");
        return SaveGame::diagnose(gameWorld, words[1], w == "originalexport");
    } else {
        return std::nullopt;
    }
    if (playerZoo && !refusal.empty())
        return refusal;
    return "'" + w + "' is not available in this build.";
}

// Anything at the path, a dangling link or an entry that cannot be looked at included, counts as taken.
bool outputTaken(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a dangling link reports as a link. A failed
    // lookup reports a type other than not_found, so doubt refuses the output; the error code
    // keeps the call from throwing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Text that is no number reads as 0 and trailing text is ignored. Both callers clamp to 1..1000,
// so "abc" gives 1 guest and "5000" gives 1000.
long integerWord(const std::string& word) {
    return std::strtol(word.c_str(), nullptr, 10);
}

// Admits guests at the gate, paying nothing, until the list holds `count`, then cuts it to that length.
bool admitCrowd(Guests& guests, size_t count) {
    while (guests.guests.size() < count) {
        // admit may add nobody; without this size check a gate that takes no more guests would
        // loop forever.
        const size_t before = guests.guests.size();
        guests.admit(0);
        if (guests.guests.size() == before)
            return false;
    }
    // The list holds at least `count` here, so the start is in range. Guests already in the zoo
    // count too: with 30 present and 10 asked for, nobody is admitted and the first 10 stay.
    guests.guests.erase(guests.guests.begin() + std::ptrdiff_t(count), guests.guests.end());
    return true;
}

// A placed guest starts afresh where it stands: free, with nowhere to go.
void clearErrands(Guests::Guest& g, int k) {
    g.state = 1;
    g.route.clear();
    g.routeIndex = 0;
    g.exhibit = g.building = g.showTank = g.grandstand = g.seat = g.scenery = g.rideObject = -1;
    g.happiness = 80;
    // Staggers the guests' once-a-second status ticks.
    g.tickMs = float(k % 20) * 50.0f;
}

// The diagnostic zoo is written under a temporary name beside the output and given the output's name only
// when that name is still free, so an existing file is never replaced.
bool saveNewDiagnostic(const std::string& output, World& world, ZooSim& books, UiGameScreen& screen,
                       const std::string& mapName) {
    // The process id keeps two running programs apart and the counter two saves of one program, so
    // temporary names do not meet.
    static unsigned counter = 0;
    const fs::path target(output);
    const std::string tempName =
        ".diag-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + target.filename().string();
    const fs::path temp = target.has_parent_path() ? target.parent_path() / tempName : fs::path(tempName);
    if (!SaveGame::save(temp.string(), world, books, screen, mapName)) {
        // Removes what a failed save may have left behind; a failure to remove is ignored, since
        // the answer is false either way.
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    return platform::publishNewFile(temp, target);
}

bool nearBuilding(const World& world, size_t i) {
    const PlacedObjects::Object& o = world.objects.objects[i];
    return o.entityClass == "building" && o.structure;
}

// Grandstands are known by object id in the shows' records, not by entity class.
bool isGrandstand(const World& world, size_t i) {
    return world.shows.grandstands.count(world.objects.objects[i].id) != 0;
}

// Saves the world as it stands, with a crowd if a fourth word is given. The map word is only
// passed to the save as the map name; no map is loaded here, so the caller must name the one
// already open.
std::string labZooSave(const std::vector<std::string>& words, ResourceManager* resources) {
    if (currentHud || words.size() < 3 || words.size() > 4)
        return "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]";
    const std::string& output = words[2];
    // Checked before anything changes, so a taken name leaves the zoo and its guests as they were.
    if (outputTaken(output))
        return kExists;
    World& world = *gameWorld;
    if (words.size() == 4) {
        const std::vector<std::pair<int, int>> tiles = crowdTiles(world, 3, nearBuilding);
        if (tiles.empty())
            return "No walkable paths beside placed buildings.";
        const size_t count = size_t(std::clamp(integerWord(words[3]), 1L, 1000L));
        if (!admitCrowd(world.guests, count))
            return kCannotAdmit;
        for (size_t k = 0; k < count; ++k) {
            Guests::Guest& g = world.guests.guests[k];
            // Guests go round the tiles in turn: with 4 tiles, guests 0 and 4 share the first
            // tile.
            const auto [tx, ty] = tiles[k % tiles.size()];
            const int i = int(k);
            // Three places across the tile, at 0.35, 0.50 and 0.65, so guests 0 and 4 of that
            // example stand side by side.
            g.x = float(tx) + 0.35f + 0.15f * float(i % 3);
            g.y = float(ty) + 0.35f;
            clearErrands(g, i);
            // A third of the crowd is hungry, a third thirsty and the rest neither: guest 0 has
            // hunger 75, guest 1 thirst 75, guest 2 has 20 for both.
            g.hunger = i % 3 == 0 ? 75.0f : 20.0f;
            g.thirst = i % 3 == 1 ? 75.0f : 20.0f;
            g.bathroom = 15;
            g.tired = 15;
            g.animTime = 0;
        }
    }
    ZooSim books;
    books.start(1000000, 50);
    UiGameScreen screen(resources, "ui/gamescrn.lyt", "ui/main.lyt");
    world.rebuildIndex();
    if (!saveNewDiagnostic(output, world, books, screen, words[1]))
        return kNotWritten;
    return "Saved Test Zoo diagnostic to " + output;
}

std::string showCrowdSave(const std::vector<std::string>& words, ResourceManager* resources) {
    if (currentHud || words.size() != 4)
        return "Test Zoo only: showcrowdsave count source.kx1save output.kx1save";
    const long count = std::clamp(integerWord(words[1]), 1L, 1000L);
    const std::string& source = words[2];
    const std::string& output = words[3];
    if (outputTaken(output))
        return kExists;
    World& world = *gameWorld;
    // Kept with its mark, because the new save is written with this same name; only mapFile loses
    // the nine characters of "scenario:".
    std::string mapName = SaveGame::readScenarioOf(source);
    // A save of a scenario names it with the game's "scenario:" mark, which the map loading does not take.
    const std::string mapFile = mapName.rfind("scenario:", 0) == 0 ? mapName.substr(9) : mapName;
    if (mapFile.empty() || !world.loadFreeform(mapFile))
        return "Cannot load source map.";
    ZooSim books;
    UiGameScreen screen(resources, "ui/gamescrn.lyt", "ui/main.lyt");
    // The save is restored onto the map just loaded. A failure from here on returns with the open
    // world already changed.
    if (!SaveGame::load(source, &world, &books, &screen))
        return "Cannot restore source zoo.";
    const std::vector<std::pair<int, int>> tiles = crowdTiles(world, 8, isGrandstand);
    if (tiles.empty())
        return "No reachable paths beside grandstands.";
    if (!admitCrowd(world.guests, size_t(count)))
        return kCannotAdmit;
    for (int k = 0; k < int(count); ++k) {
        Guests::Guest& g = world.guests.guests[size_t(k)];
        const auto [tx, ty] = tiles[size_t(k) % tiles.size()];
        g.x = float(tx) + 0.3f + 0.15f * float(k % 3);
        // With three places in x and two in y the pattern repeats after six guests: guest 0 at
        // 0.3,0.3, guest 1 at 0.45,0.6.
        g.y = float(ty) + 0.3f + 0.3f * float(k % 2);
        clearErrands(g, k);
        g.animation = "stand";
        g.animTime = 1.0f + 0.15f * float(k % 7);
        g.hunger = g.thirst = g.bathroom = g.tired = 20;
    }
    world.rebuildIndex();
    if (!saveNewDiagnostic(output, world, books, screen, mapName))
        return kNotWritten;
    return "Saved " + std::to_string(count) + " guests beside grandstands to " + output;
}

} // namespace

std::vector<std::pair<int, int>> crowdTiles(const World& world, int reach,
                                            const std::function<bool(const World&, size_t object)>& gathers) {
    std::vector<std::pair<float, float>> places;
    for (size_t i = 0; i < world.objects.objects.size(); ++i)
        if (gathers(world, i))
            places.emplace_back(world.objects.objects[i].x, world.objects.objects[i].y);
    std::vector<std::pair<int, int>> tiles;
    if (places.empty())
        return tiles;
    for (int y = 0; y < world.map.height; ++y)
        for (int x = 0; x < world.map.width; ++x) {
            if (world.map.pathAt(x, y) < 0 || !world.guests.walkable(x, y))
                continue;
            // The distance runs from the object to the tile's whole coordinates and must stay
            // below reach: with reach 3 an object at 10.5,10 takes tile 8,10 (2.5) but not 7,10
            // (3.5).
            for (const auto& [ox, oy] : places)
                if (std::abs(ox - float(x)) + std::abs(oy - float(y)) < float(reach)) {
                    // The first near object settles the tile; going on would list it again for
                    // each further one.
                    tiles.emplace_back(x, y);
                    break;
                }
        }
    return tiles;
}

// The suite words run here only without a HUD and otherwise fall through to suiteGuard at the end,
// which words the refusal.
std::optional<std::string> fixtureCommand(const std::vector<std::string>& words, ResourceManager* resources) {
    // labZooSave and showCrowdSave, among others, dereference gameWorld without a test of their
    // own, so no word is answered until a world exists.
    if (words.empty() || !gameWorld)
        return std::nullopt;
    const std::string& w = words[0];
    if (w == "labzoosave")
        return labZooSave(words, resources);
    if (w == "showcrowdsave")
        return showCrowdSave(words, resources);
    if (w == "marinesoaksetup")
        return currentHud ? std::string("Test Zoo only; load flat ff01 first.")
                          : dolphinShowFixture(*gameWorld, resources);
    if ((w == "polishcheck" || w == "polishdemo") && !currentHud)
        return runBuildingPolishChecks(*gameWorld, resources, w == "polishdemo");
    if ((w == "activitycheck" || w == "activitydemo") && !currentHud)
        return runActivityPolishChecks(*gameWorld, resources, w == "activitydemo");
    if (w == "paritycheck" && !currentHud) {
        setRenameHooks(resources);
        return runParityChecks(*gameWorld, resources);
    }
    if (w == "showstartcheck" || w == "showmanagementcheck") {
        if (currentHud)
            return std::string(kPlayerZoo);
        return w == "showstartcheck" ? showStartCheck(*gameWorld) : showManagementCheck(*gameWorld);
    }
    if (w == "showpolishcheck" || w == "showpolishdemo")
        return currentHud ? std::string(kPlayerZoo) : showPolishCheck(*gameWorld, resources, w == "showpolishdemo");
    // Reads files only and changes no zoo, so it carries no HUD test.
    if (w == "zoofiles")
        return zooFilesReply(zooFileEntries(resources), words.size() > 1 ? words[1] : std::string());
    return suiteGuard(words);
}

} // namespace kx1
