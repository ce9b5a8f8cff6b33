// The fixture checks of the save diagnostics (dung in and beside a tank, and the ground a tank sank, through both
// save formats) and the reduced archive of the running zoo. Fixtures live in scratch worlds; the running zoo is
// only read.

#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveDiagnose.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace SaveGame {

namespace diagnostics {

// symlink_status looks at the link itself, not its target, which is why a dangling link counts. A
// path that can't be examined, for instance for lack of permission, isn't reported as not_found
// and so counts as taken too.
bool taken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Both members are filled before the body clears activeGoals; clearing it first would lose the
// pointer that the destructor has to put back.
ProgramStateGuard::ProgramStateGuard() : research_(Research::instance().snapshot()), goals_(activeGoals) {
    activeGoals = nullptr;
}

ProgramStateGuard::~ProgramStateGuard() {
    Research::instance().restore(research_);
    activeGoals = goals_;
}

namespace {

// A private folder (mode 0700) for the reload files of one check, removed with them at the end.
class ReloadFolder {
public:
    // A failure at either step leaves path_ empty, which ok() reports; the checks ask for that
    // before they write anything.
    ReloadFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        std::string pattern = (base / "kx1-diagnose-XXXXXX").string();
        // mkdtemp replaces the six X characters inside pattern itself, so after success pattern is
        // the name of the new folder.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ReloadFolder() {
        std::error_code ec;
        // The error code overload keeps a failed removal from raising a filesystem exception in
        // the destructor.
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    ReloadFolder(const ReloadFolder&) = delete;
    ReloadFolder& operator=(const ReloadFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& prefix, const char* extension) const {
        return (path_ / (prefix + std::to_string(SDL_GetTicks()) + extension)).string();
    }

private:
    std::filesystem::path path_;
};

constexpr const char* kNoScratch = "Cannot make a private folder for the reload files.";
// Each check runs its whole reload once for each extension and reports a line for each.
constexpr const char* kExtensions[] = {".kx1save", ".zoo"};

// A fixture world with its books and game screen, the saved zoo at the path loaded into it.
struct ScratchGame {
    // Starts from a blank map and fresh books; the check then loads the saved zoo over them. The
    // resources and the design loader come from the running world, which must outlive the fixture.
    explicit ScratchGame(World& running) : world(running.resources), screen(running.resources, "", "") {
        world.mapDesignLoader = running.mapDesignLoader;
        world.loadBlank(32, 32);
        sim.start(1000000, 50);
    }
    World world;
    ZooSim sim;
    UiGameScreen screen;
};

// Saves the fixture to a new file of the folder and loads it into a fresh scratch world; null when either failed.
std::unique_ptr<World> reload(ScratchGame& game, const ReloadFolder& folder, const std::string& prefix,
                              const char* extension) {
    const std::string path = folder.file(prefix, extension);
    std::unique_ptr<World> again = std::make_unique<World>(game.world.resources);
    again->mapDesignLoader = game.world.mapDesignLoader;
    again->loadBlank(32, 32);
    // The load is tried only after a successful save. It fills the new world but reuses the
    // fixture's books and screen, while the fixture world itself stays as it was for the next
    // extension.
    const bool ok = save(path, game.world, game.sim, game.screen, "freeform/ff01.scn") &&
                    load(path, again.get(), &game.sim, &game.screen);
    std::error_code ec;
    // Removed whether or not the round trip worked.
    std::filesystem::remove(path, ec);
    return ok ? std::move(again) : nullptr;
}

// Cuts off the fraction, so a pile placed at the middle of a tile, such as 12.5, belongs to tile
// 12.
std::pair<int, int> tileOf(const Piles::Pile& pile) {
    return {int(pile.x), int(pile.y)};
}

} // namespace

// Places three piles, one submerged, one on dry ground and one on a raised tile of the tank, and
// follows them through both routes. The base-game archive must leave out the submerged pile, while
// both save formats must bring back all three.
std::string wetDungCheck(World& running, const std::string& path) {
    ProgramStateGuard kept;
    ScratchGame game(running);
    World& world = game.world;
    if (!load(path, &world, &game.sim, &game.screen))
        return "Wet dung fixture load failed.";
    // The zoo's own dung would otherwise be counted along with the three piles placed below.
    world.piles.clear();
    // A tank of one tile cannot hold submerged dung apart from dung on its bank: it is passed over.
    const Fences::Exhibit* tank = nullptr;
    for (const Fences::Exhibit& e : world.fences.exhibits)
        if (e.isTank && e.fillLevel > 0 && e.tiles.size() >= 2) {
            tank = &e;
            break;
        }
    int dx = -1, dy = -1;
    // The inner break leaves only the row, so the outer loop also tests dx to stop at the first
    // tile outside every exhibit.
    for (int y = 1; y < world.map.height && dx < 0; ++y)
        for (int x = 1; x < world.map.width; ++x)
            if (world.fences.exhibitAt(x, y) < 0) {
                dx = x;
                dy = y;
                break;
            }
    if (!tank || dx < 0)
        return "Wet dung fixture needs a filled tank and dry ground.";
    const int id = tank->id;
    // The first tile takes the submerged pile and the last becomes the bank; the two differ
    // because the tank has at least two tiles.
    const auto [tx, ty] = *tank->tiles.begin();
    const auto [bx, by] = *tank->tiles.rbegin();
    // One step above the top of the wall: a floor at 2 with a wall of 3 puts the bank at 6. All
    // four corners are raised with it, so the tile is level.
    const int bank = tank->floorHeight + tank->wallHeight + 1;
    if (WorldMap::Tile* t = world.map.tile(bx, by)) {
        t->height = bank;
        t->corner = {bank, bank, bank, bank};
    }
    // The exhibit number goes in with each pile, -1 for the dry one. The submerged and the bank
    // pile share the tank's number, so only the height of their tiles sets them apart.
    world.piles.add(Piles::Dung, id, tx + 0.5f, ty + 0.5f);
    world.piles.add(Piles::Dung, -1, dx + 0.5f, dy + 0.5f);
    world.piles.add(Piles::Dung, id, bx + 0.5f, by + 0.5f);

    std::string out;
    {
        std::vector<uint8_t> bytes;
        std::string error;
        ZooReader stock;
        const bool ok = writeOriginal(world, game.sim, &game.screen, bytes, error) &&
                        stock.read({bytes.data(), bytes.size()}) && stock.exact;
        int submerged = 0, dry = 0, banked = 0;
        for (const ZooReader::Entity& e : stock.entities) {
            if (!ok || e.className != "objects" || e.itemName != "poo")
                continue;
            // Archive positions are divided by 64 to get the tile, so an x of 800 falls on tile
            // 12.
            const std::pair<int, int> at{int(e.x / 64), int(e.y / 64)};
            submerged += at == std::pair{tx, ty};
            dry += at == std::pair{dx, dy};
            banked += at == std::pair{bx, by};
        }
        // Exact counts, so a pile written twice fails the check just as a missing one does.
        const bool pass = ok && submerged == 0 && dry == 1 && banked == 1;
        out += std::string(pass ? "PASS " : "FAIL ") +
               "stock projection omits submerged dung and retains dry ground and tank-bank dung\n";
    }
    ReloadFolder folder;
    if (!folder.ok())
        return out + kNoScratch;
    for (const char* extension : kExtensions) {
        std::unique_ptr<World> again = reload(game, folder, "kx1-wet-dung-", extension);
        bool submerged = false, dry = false, banked = false;
        if (again)
            for (const Piles::Pile& p : again->piles.piles) {
                if (p.kind != Piles::Dung)
                    continue;
                // Both the exhibit number and the tile must match: a pile that comes back in the
                // right place but has lost its tank doesn't pass.
                submerged |= p.exhibit == id && tileOf(p) == std::pair{tx, ty};
                dry |= p.exhibit == -1 && tileOf(p) == std::pair{dx, dy};
                banked |= p.exhibit == id && tileOf(p) == std::pair{bx, by};
            }
        out += std::string(again && submerged && dry && banked ? "PASS " : "FAIL ") + extension +
               " retains native submerged, dry and bank dung\n";
    }
    return out;
}

// Gives one tank tile a sloped ground record, saves and reloads the zoo, then tears down a wall of
// the tank. It passes when the records came back unchanged and the demolition gave the tile its
// old ground again.
std::string groundCheck(World& running, const std::string& path) {
    ProgramStateGuard kept;
    ScratchGame game(running);
    World& world = game.world;
    if (!load(path, &world, &game.sim, &game.screen))
        return "Ground fixture load failed.";
    Fences::Exhibit* tank = nullptr;
    for (Fences::Exhibit& e : world.fences.exhibits)
        if (e.isTank && !e.tiles.empty()) {
            tank = &e;
            break;
        }
    if (!tank)
        return "Ground fixture needs a tank.";
    const int id = tank->id;
    const std::pair<int, int> first = *tank->tiles.begin();
    Fences::SavedTile record;
    record.height = 5;
    // Uneven corners, so that ground which comes back levelled is told apart from ground truly
    // restored.
    record.corner = {5, 6, 7, 6};
    record.terrain = 4;
    tank->savedTiles[first] = record;
    // A copy of all the tank's records, not just the one set above, so the reload is also compared
    // on those the zoo brought along.
    const std::map<std::pair<int, int>, Fences::SavedTile> expected = tank->savedTiles;

    // Takes the switch's value before the next statement turns it on, and puts it back on every
    // return.
    struct SwitchGuard {
        bool saved = ExtraFlags::tankgroundback;
        ~SwitchGuard() { ExtraFlags::tankgroundback = saved; }
    } switchGuard;
    ExtraFlags::tankgroundback = true;

    ReloadFolder folder;
    if (!folder.ok())
        return kNoScratch;
    std::string out;
    for (const char* extension : kExtensions) {
        std::unique_ptr<World> again = reload(game, folder, "kx1-ground-", extension);
        bool recordsKept = false, restored = false;
        if (again) {
            const Fences::Exhibit* back = again->fences.exhibit(id);
            // The equal size rules out extra records, and the loop below then looks up each
            // expected one. It also means that back isn't null whenever recordsKept is true.
            recordsKept = back && back->savedTiles.size() == expected.size();
            for (const auto& [tile, want] : expected) {
                if (!recordsKept)
                    break;
                const auto found = back->savedTiles.find(tile);
                recordsKept = found != back->savedTiles.end() && found->second.height == want.height &&
                              found->second.terrain == want.terrain && found->second.corner == want.corner;
            }
            bool removed = false;
            for (const auto& [edge, piece] : again->fences.pieces)
                if (piece.tank == id || piece.otherTank == id) {
                    // The loop ends right after the removal, because the iterator can't be used
                    // once its piece is gone.
                    const Fences::Edge wall = edge; // the piece goes with the call
                    again->fences.remove(wall, again->map, true);
                    removed = true;
                    break;
                }
            // Looked up only after the demolition, since it's the map tile and no longer the
            // tank's record that must show the old ground.
            const WorldMap::Tile* t = again->map.tile(first.first, first.second);
            const Fences::SavedTile& want = expected.at(first);
            restored = removed && t && t->height == want.height && t->terrain == want.terrain &&
                       t->corner[0] == want.corner[0] && t->corner[1] == want.corner[1] &&
                       t->corner[2] == want.corner[2] && t->corner[3] == want.corner[3];
        }
        out += std::string(recordsKept && restored ? "PASS " : "FAIL ") + extension +
               " exact native pre-tank slope and terrain through full save and demolition\n";
    }
    return out;
}

// The argument still has its "subset:" prefix, 7 characters long, so the search for the second
// colon starts at 7. "subset:animals,objects:small.zoo" gives the classes ",animals,objects," and
// the output "small.zoo".
std::string subset(World& world, const std::string& argument) {
    const size_t colon = argument.find(':', 7);
    if (colon == std::string::npos)
        return "Use subset:class,class:new-output.zoo";
    const std::string classes = "," + argument.substr(7, colon - 7) + ",";
    const std::string output = argument.substr(colon + 1);
    if (output.empty() || taken(output))
        return kTaken;
    // Has to stand before importResearch, which works on the program-wide research.
    ProgramStateGuard kept;
    ZooSim sim;
    sim.start(1000000, 50);
    UiGameScreen screen(world.resources, "", "");
    importCalendar(world, sim);
    importResearch(world, &screen);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writeOriginal(world, sim, &screen, bytes, error))
        return error;
    ZooReader reduced;
    if (!reduced.read({bytes.data(), bytes.size()}) || !reduced.exact)
        return "Cannot parse current projection.";
    // The commas around both sides make whole names match: "fence" isn't found in ",fences,".
    std::erase_if(reduced.entities, [&](const ZooReader::Entity& e) {
        return classes.find("," + e.className + ",") == std::string::npos;
    });
    reduced.thoughts.clear();
    // Habitats stay with any other list; only the single word none drops them along with all the
    // entities.
    if (classes == ",none,")
        reduced.habitats.clear();
    if (!reduced.encode(bytes, error))
        return error;
    // Asked a second time, because something may have appeared at the path while the archive was
    // being built.
    if (taken(output))
        return kTaken;
    if (!writeFile(output, bytes))
        return "Cannot save diagnostic subset.";
    return "Diagnostic subset exported: " + output;
}

} // namespace diagnostics

} // namespace SaveGame

} // namespace kx1
