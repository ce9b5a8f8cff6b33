// The lab zoo: made from a blank map, a saved zoo or a freeform map, its exhibit site and ground, and the
// goals and engine-script hooks that join it to the Lab.

#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "lab/LabApp.h"
#include "objects/PlacedObjects.h"
#include "save/SaveGame.h"
#include "world/EngineScripts.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"
#include "zoo/ZooSim.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// The name without folder and last extension: "freeform/ff01.scn" gives "ff01" and "a.b.scn" gives
// "a.b". Without a slash find_last_of answers npos, and npos + 1 is 0, so the whole text is taken.
std::string fileStem(const std::string& path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The zoo's entrance: the last building whose type name ends in "gate"; the map's centre without one.
std::pair<float, float> gatePoint(const World& world) {
    float gx = world.map.width * 0.5f, gy = world.map.height * 0.5f;
    for (const PlacedObjects::Object& o : world.objects.objects) {
        const std::string& t = o.typeName;
        // The length is tested first because compare throws when its start lies past the end, as
        // size() - 4 would for a shorter name. The loop doesn't stop at a match, so the last gate
        // wins.
        if (o.entityClass == "building" && t.size() >= 4 && t.compare(t.size() - 4, 4, "gate") == 0) {
            gx = o.x;
            gy = o.y;
        }
    }
    return {gx, gy};
}

// Objects that levelling leaves where they are: the fence pieces a base-game map places as objects.
bool keptByLevelling(const PlacedObjects::Object& o) {
    return o.entityClass == "fences";
}

// A saved zoo decoded over the World that holds its scenario's map.
bool restoreNative(World& world, ResourceManager* resources, const std::string& path) {
    // SaveGame::load needs books and a game screen to fill. Both are thrown away on return, and
    // only the World keeps what was read.
    ZooSim books;
    UiGameScreen screen(resources, "ui/main.lyt", "ui/gamescrn.lyt");
    return SaveGame::load(path, &world, &books, &screen);
}

// The map is read first; restoreOriginal then works on the World that loadFreeform has filled and
// isn't tried when that failed.
bool loadOriginal(World& world, const std::string& path) {
    return world.loadFreeform(path) && SaveGame::restoreOriginal(world);
}

} // namespace

// The request's prefix picks the source: "blank:64x64", "native:" and a path, "save:" and a name,
// or else the stem of a freeform map such as "ff01". Each way that succeeds sets the map's name,
// title and scenario file, puts the clock back to 0, installs the goal hooks and empties
// disabledElements. A failure logs its reason and answers false.
bool LabApp::setupZoo(const std::string& request) {
    ItemCatalog::instance()->build(resources, false);
    Research::instance().load(resources, false);
    world->edgeScrollAllowed = false;
    // Reset on each load, because a blank map loaded before may have left it on.
    world->fences.allInside = false;

    if (request.rfind("blank:", 0) == 0) {
        const std::string size = request.substr(6);
        int w = 0, h = 0;
        char rest = 0;
        // The extra %c catches trailing text: "64x64" fills two fields and passes, "64x64a" fills
        // three and is refused. The limits on the size are left to loadBlank.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && world->loadBlank(w, h)) {
            logLine("Lab zoo: a blank map, " + std::to_string(w) + " x " + std::to_string(h));
            mapName = request;
            mapTitle = "A blank map (" + std::to_string(w) + " x " + std::to_string(h) + ")";
            scenarioFile = "freeform/ff01.scn";
            clock = 0;
            // The hooks go in before the goals are loaded, so they're in place for whatever the
            // goals report.
            setupGoals();
            disabledElements.clear();
            labGoals.load(resources, scenarioFile, false);
            // Makes the whole blank map count as zoo ground for the insideZoo tests, such as those
            // in makeFlat.
            world->fences.allInside = true;
            return true;
        }
        logLine("Couldn't make a blank map " + size + " (16 to 512 tiles a side)");
        return false;
    }

    // A base game's saved zoo is a plain name in its folder; an own saved zoo is named by its path (the saves
    // folder is the user's, so absolute), which may not climb with "..".
    const bool nativeSave = request.rfind("native:", 0) == 0, originalSave = request.rfind("save:", 0) == 0;
    // relative_path drops the root before the check, so the absolute "/saves/a.zoo" is judged as
    // "saves/a.zoo". The 7 and 5 are the lengths of the prefixes.
    if ((nativeSave && !labdata::isResourceName(fs::path(request.substr(7)).relative_path().string())) ||
        (originalSave && !labdata::isPlainFileName(request.substr(5)))) {
        logLine("Couldn't load " + request + ": a saved zoo's name may not leave its folder");
        return false;
    }

    if (request.rfind("native:", 0) == 0) {
        const std::string path = request.substr(7);
        // The save is decoded over its scenario's map, so that map's name has to be known first;
        // without one nothing is loaded.
        const std::string scenario = SaveGame::readScenarioOf(path);
        // The save is tried on a World of its own first: one that doesn't load leaves the lab zoo as it was.
        bool mapLoaded = false, loaded = false;
        if (!scenario.empty()) {
            World trial(resources);
            // The trial World gets the same map design loader, so that it loads the map just as
            // the lab's World will.
            trial.mapDesignLoader = world->mapDesignLoader;
            mapLoaded = trial.loadFreeform(scenario);
            loaded = mapLoaded && restoreNative(trial, resources, path);
        }
        // The tests run left to right, so the lab's World is touched only after the trial went
        // well; then the same two steps are done again on it.
        if (!loaded || !world->loadFreeform(scenario) || !restoreNative(*world, resources, path)) {
            // mapLoaded tells a save that wouldn't restore from one whose scenario couldn't be
            // named or loaded.
            logLine(mapLoaded ? "Couldn't restore the native saved zoo " + path
                              : "Couldn't load the native saved zoo " + path);
            return false;
        }
        mapName = request;
        mapTitle = path.substr(path.find_last_of("/\\") + 1);
        scenarioFile = scenario;
        clock = 0;
        setupGoals();
        disabledElements.clear();
        logLine("Lab zoo: native save " + path);
        return true;
    }

    if (request.rfind("save:", 0) == 0) {
        const std::string name = request.substr(5);
        const std::string folder = Paths::savedGamesFolder();
        // No separator is added between the two, so the folder's text has to end in one.
        const std::string path = folder.empty() ? "" : folder + name + ".zoo";
        bool loaded = false;
        if (!folder.empty()) {
            World trial(resources);
            trial.mapDesignLoader = world->mapDesignLoader;
            // Again the trial comes first, and the lab's World is loaded only when it succeeds.
            loaded = loadOriginal(trial, path) && loadOriginal(*world, path);
        }
        if (!loaded) {
            logLine("Couldn't load the original's saved zoo " + path);
            return false;
        }
        logLine("Lab zoo: the original's saved zoo " + path);
        mapName = request;
        mapTitle = name + " (the original's save)";
        // The map it really came from, so that a map design saved from it names that map.
        scenarioFile = path;
        clock = 0;
        setupGoals();
        disabledElements.clear();
        return true;
    }

    const ScenarioManager::FreeformMap* entry = nullptr;
    // The list ends at the first null. Without a scenario manager the loop doesn't run at all and
    // entry stays null.
    for (int i = 0; scenarios; ++i) {
        const ScenarioManager::FreeformMap* f = scenarios->getFreeform(i);
        if (!f)
            break;
        if (fileStem(f->file) == request)
            entry = f;
    }
    // An unknown name falls back to the first freeform map, and the log says so.
    if (!entry && scenarios && scenarios->getFreeform(0)) {
        entry = scenarios->getFreeform(0);
        logLine("No map called " + request +
                " (a mod's map is listed once the mod is on and the engine started again): " + entry->title +
                " instead");
    }
    // entry is still null here when there's no scenario manager or its list is empty.
    if (!entry || !world->loadFreeform(entry->file)) {
        logLine("Couldn't load a map for the lab zoo");
        return false;
    }
    logLine("Lab zoo: " + entry->file);
    scenarioFile = entry->file;
    mapName = fileStem(entry->file);
    mapTitle = entry->title;
    clock = 0;
    setupGoals();
    disabledElements.clear();
    labGoals.load(resources, entry->file, false);
    std::vector<Goals::Goal> kept;
    int removed = 0;
    for (Goals::Goal& g : labGoals.goalList) {
        // goalValue has no case for these two rules and would answer 0 for them for ever, so the
        // goals are dropped. The others keep their order.
        if (g.rulea == 1 && (g.ruleb == 2 || g.ruleb == 7))
            ++removed;
        else
            kept.push_back(std::move(g));
    }
    labGoals.goalList = std::move(kept);
    logLine("Lab zoo goals: " + std::to_string(labGoals.goalList.size()) + " (" + std::to_string(removed) +
            " on cash or the zoo rating left out: no books here)");

    // The exhibit's site: the first 16 x 16 block inside the zoo, searched outward from the entrance.
    auto [gx, gy] = gatePoint(*world);
    const int tx = int(gx), ty = int(gy);
    // Corner 0 of the gate's tile gives the ground height that levelArea uses. If the gate's point
    // is off the map, the earlier height stays.
    if (const WorldMap::Tile* t = world->map.tile(tx, ty))
        groundHeight = t->corner[0];
    // Takes the block's lowest corner and answers at the first tile outside the zoo.
    auto blockInside = [&](int bx, int by) {
        for (int j = by; j < by + 16; ++j)
            for (int i = bx; i < bx + 16; ++i)
                if (!world->fences.insideZoo(i, j))
                    return false;
        return true;
    };
    bool found = false;
    // Each round searches a square one tile larger on every side: offsets -4 to 4 in the first,
    // -39 to 39 in the last. A nearer block is therefore found before one that needs a larger
    // square, and found ends all three loops.
    for (int k = 0; k <= 35 && !found; ++k)
        for (int dy = -4 - k; dy <= 4 + k && !found; ++dy)
            for (int dx = -4 - k; dx <= 4 + k && !found; ++dx)
                if (blockInside(tx + dx, ty + dy)) {
                    // The exhibit starts 4 tiles into the block, which leaves a margin round it.
                    // With the gate at (50, 50) the first block tried starts at (46, 46) and puts
                    // the exhibit at (50, 50).
                    exhibitX = tx + dx + 4;
                    exhibitY = ty + dy + 4;
                    found = true;
                }
    if (!found) {
        // No block fits, so the site is simply set 6 tiles from the gate, with no test that it
        // lies inside.
        exhibitX = tx + 6;
        exhibitY = ty + 6;
    }
    // Taking the 4 off again gives the block that was found. With a host the land stays as it was
    // loaded.
    if (!host)
        levelArea(exhibitX - 4, exhibitY - 4, 16, 16);
    world->centerOn(exhibitX + 4, exhibitY + 4);
    return true;
}

// What refers to the old zoo (tool, selection, pending question, lab animals, fences and objects,
// watch lists) is dropped before the new one is set up. It stays dropped when the set-up fails,
// while flat and loadCount change only on success.
bool LabApp::loadZoo(const std::string& request, bool makeItFlat) {
    running = false;
    autoRun = false;
    tool = Tool{};
    applyTool();
    selection = Selection{};
    hoverValid = false;
    pendingConfirm.clear();
    labAnimals.clear();
    labFences.clear();
    labObjects.clear();
    exhibitWidth = exhibitHeight = 0;
    watchedAnimals.clear();
    watchRows.clear();
    watchLast.clear();
    // Tells the host that the watch list is now empty.
    if (host)
        sendWatch();
    if (!setupZoo(request))
        return false;
    // Needs the new map's gate and fences, so it can't come before setupZoo.
    if (makeItFlat)
        makeFlat();
    flat = makeItFlat;
    ++loadCount;
    world->paused = !playing;
    note("Loaded " + mapTitle + (makeItFlat ? " (made flat)" : ""));
    return true;
}

// Sets each tile of the rectangle to groundHeight with terrain 0, no edges and no path, then
// removes the objects standing on it except those keptByLevelling spares. Tiles off the map come
// back null and are skipped.
void LabApp::levelArea(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (WorldMap::Tile* t = world->map.tile(i, j)) {
                // The height and the four corners are set together, since a tile is flat only when
                // they agree.
                t->height = groundHeight;
                t->corner = {groundHeight, groundHeight, groundHeight, groundHeight};
                t->terrain = 0;
                t->edges = 0;
                world->map.setPath(i, j, "");
            }
    world->map.touch();
    std::vector<PlacedObjects::Object>& objects = world->objects.objects;
    // From the back, so that removing one object doesn't shift the indices still to be visited.
    for (int k = static_cast<int>(objects.size()) - 1; k >= 0; --k) {
        const PlacedObjects::Object& o = objects[size_t(k)];
        // The far edge is left out: with x = 46 and w = 16, an object at 62.0 stands on the next
        // tile and stays.
        if (!keptByLevelling(o) && o.x >= x && o.x < x + w && o.y >= y && o.y < y + h)
            world->objects.remove(k);
    }
    // The removals change which object has which index, so the index is rebuilt once they're done.
    world->rebuildIndex();
}

// Flattens the zoo's ground except a small square round the gate. The level is the commonest
// corner height in that square, the corners touching the square keep its heights, and objects on
// the flattened land go. Land outside the zoo isn't changed.
void LabApp::makeFlat() {
    // Plain variables, not a structured binding: the lambda below captures them.
    const std::pair<float, float> gate = gatePoint(*world);
    const float gx = gate.first, gy = gate.second;
    auto inGateSquare = [&](int i, int j) {
        // The half measures from the tile's centre. A gate at x = 50.0 takes in columns 46 to 53,
        // one at 50.5 columns 47 to 53.
        return world->map.tile(i, j) && world->fences.insideZoo(i, j) && std::fabs(i + 0.5f - gx) < 4 &&
               std::fabs(j + 0.5f - gy) < 4;
    };
    std::map<int, int> counts;
    for (int j = int(gy) - 4; j <= int(gy) + 4; ++j)
        for (int i = int(gx) - 4; i <= int(gx) + 4; ++i)
            if (const WorldMap::Tile* t = world->map.tile(i, j))
                for (int c : t->corner)
                    ++counts[c];
    // The 4 stands only when no tile was counted. The map runs from low to high and only a greater
    // count replaces the best, so in a tie the lower height wins.
    int level = 4, best = 0;
    for (const auto& [height, count] : counts)
        if (count > best) {
            best = count;
            level = height;
        }
    // New corners first, for every tile, so the flattened land meets the gate square without a step.
    static const int cornerX[4] = {0, 1, 1, 0}, cornerY[4] = {0, 0, 1, 1};
    std::vector<std::pair<std::pair<int, int>, std::array<int32_t, 4>>> changes;
    for (int j = 0; j < world->map.height; ++j)
        for (int i = 0; i < world->map.width; ++i) {
            if (!world->fences.insideZoo(i, j) || inGateSquare(i, j))
                continue;
            std::array<int32_t, 4> corners{};
            for (int c = 0; c < 4; ++c) {
                // The map point at which this corner lies; a tile's corners run (0,0), (1,0),
                // (1,1), (0,1).
                const int px = i + cornerX[c], py = j + cornerY[c];
                // The four tiles that meet at the point, each with the number the point has among
                // its own corners. Corner 0 of tile (54, 50) is also corner 1 of tile (53, 50).
                const int sharers[4][3] = {{px, py, 0}, {px - 1, py, 1}, {px - 1, py - 1, 2}, {px, py - 1, 3}};
                corners[size_t(c)] = level;
                for (const auto& s : sharers)
                    if (inGateSquare(s[0], s[1])) {
                        // A corner shared with the gate square takes that tile's height in place
                        // of the level; the first such tile found decides.
                        corners[size_t(c)] = world->map.tile(s[0], s[1])->corner[size_t(s[2])];
                        break;
                    }
            }
            changes.push_back({{i, j}, corners});
        }
    for (const auto& [at, corners] : changes) {
        WorldMap::Tile* t = world->map.tile(at.first, at.second);
        // Beside the gate square the corners may differ, and the tile's height then follows corner
        // 0.
        t->corner = corners;
        t->height = corners[0];
        t->terrain = 0;
        t->edges = 0;
        world->map.setPath(at.first, at.second, "");
    }
    world->map.touch();
    std::vector<PlacedObjects::Object>& objects = world->objects.objects;
    for (int k = static_cast<int>(objects.size()) - 1; k >= 0; --k) {
        const PlacedObjects::Object& o = objects[size_t(k)];
        // The same distance of 4 as for the tiles, but measured from the object's own position.
        // What stands by the gate stays, as do the fence objects and anything outside the zoo.
        const bool nearGate = std::fabs(o.x - gx) < 4 && std::fabs(o.y - gy) < 4;
        if (!keptByLevelling(o) && world->fences.insideZoo(int(o.x), int(o.y)) && !nearGate)
            world->objects.remove(k);
    }
    world->rebuildIndex();
    // Later calls of levelArea then level to this same height.
    groundHeight = level;
}

// Gives labGoals its link to the Lab: it asks goalValue for values, and most of what goals do
// becomes a note in the log. The hooks hold this, so the LabApp must outlive their use.
void LabApp::setupGoals() {
    Goals::Hooks hooks;
    hooks.goalValue = [this](const Goals::Goal& g) { return goalValue(g); };
    hooks.popup = [this](const Goals::Hooks::Popup& popup) {
        note("A goal's popup: " + popup.text);
        if (popup.pause) {
            // A pausing popup sets stopSkip even when the world isn't playing; playing and paused
            // change only if it was.
            stopSkip = true;
            if (playing) {
                playing = false;
                world->paused = true;
            }
            note("The zoo's paused on it, as the game is (run it again to go on)");
        }
    };
    hooks.lockElement = [this](int id, bool locked) {
        // Answers whether anything changed: locking an element already locked, or freeing one
        // that's free, gives false and no note.
        if (locked == (disabledElements.count(id) != 0))
            return false;
        if (locked)
            disabledElements.insert(id);
        else
            disabledElements.erase(id);
        note(std::string("A goal ") + (locked ? "disabled" : "enabled") + " UI element " + std::to_string(id) +
             (id == 2075 || id == 2080 ? " (adopting animals)" : ""));
        return true;
    };
    // Deliberately does nothing, so a goal that hides an element leaves no trace in the Lab.
    hooks.hideElement = [](int, bool) {};
    hooks.cash = [this](int amount, int) {
        note("A goal's cash: $" + std::to_string(amount) + " (the lab zoo keeps no books)");
    };
    hooks.messageId = [this](int textId) {
        note("A goal's message: " + (resources ? resources->getString(static_cast<uint32_t>(textId)) : ""));
    };
    hooks.goalsChanged = [this](int id) { note("A goal's award: " + std::to_string(id)); };
    labGoals.setHooks(std::move(hooks));
}

// The current value for a goal, chosen by rulea and then ruleb; a pair it doesn't know gives 0.
int LabApp::goalValue(const Goals::Goal& g) {
    // Months count from 1 and last 360 units of the clock: 0 to just under 360 is month 1, 360 is
    // month 2, 720 is month 3.
    const int month = 1 - static_cast<int>(std::trunc(clock / -360.0));
    const std::vector<Animals::Member>& animals = world->animals.members;
    // Maps an average of -100 to 100 onto 0 to 100, cutting fractions at both steps: 50 gives 150
    // * 100 / 200 = 75. With nobody to ask it answers 50, the same as an average of 0.
    auto happinessValue = [](double sum, size_t n) {
        if (n == 0)
            return 50;
        const int a = static_cast<int>(std::trunc(sum / double(n)));
        return (a + 100) * 100 / 200;
    };
    if (g.rulea == 1) {
        // Before month arga these goals read 0, whatever the zoo is like.
        if (month < g.arga)
            return 0;
        switch (g.ruleb) {
        case 0: {
            double sum = 0;
            for (const Animals::Member& m : animals)
                sum += m.happiness;
            return happinessValue(sum, animals.size());
        }
        case 1:
        case 3: {
            double sum = 0;
            size_t n = 0;
            // Guests at x = -999 or lower count neither for the average nor for the number.
            for (const auto& guest : world->guests.guests)
                if (guest.x > -999) {
                    sum += guest.happiness;
                    ++n;
                }
            return g.ruleb == 1 ? happinessValue(sum, n) : static_cast<int>(n);
        }
        case 4:
            return static_cast<int>(animals.size());
        case 5: {
            int n = 0;
            for (const Animals::Member& m : animals)
                n += m.sick ? 1 : 0;
            return n;
        }
        case 6: {
            // A set, so that several animals of one species count once; those outside an exhibit
            // don't count.
            std::set<int> species;
            for (const Animals::Member& m : animals)
                if (m.exhibit >= 0)
                    species.insert(m.type);
            return static_cast<int>(species.size());
        }
        case 11:
            return static_cast<int>(labGoals.collected.size());
        default:
            return 0;
        }
    }
    if (g.rulea == 2 && g.ruleb == 2) {
        int n = 0;
        for (const Animals::Member& m : animals) {
            // Tested before the type is used as an index.
            const bool known = m.type >= 0 && size_t(m.type) < world->animals.types.size();
            // Being a baby comes before sex, so a female baby is class 3, not 1.
            const int cls = m.baby ? 3 : (m.female ? 1 : 0);
            if (known && world->animals.types[size_t(m.type)].nameId == g.arga && cls == g.argb)
                ++n;
        }
        return n;
    }
    if (g.rulea == 6 && g.ruleb == 0) {
        std::set<int> withAnimals;
        for (const Animals::Member& m : animals)
            if (m.exhibit >= 0)
                withAnimals.insert(m.exhibit);
        int n = 0;
        for (int id : withAnimals)
            if (world->animals.exhibitScore(id) >= g.value)
                ++n;
        // All or nothing: enough exhibits reaching the score give the goal's own value, fewer give
        // 0. With arga 2 and value 80, scores of 85, 90 and 60 make two, so the answer is 80. An
        // arga of 0 still asks for one, and exhibits without animals aren't looked at.
        return n >= std::max(g.arga, 1) ? g.value : 0;
    }
    if (g.rulea == 7 && g.ruleb == 2)
        return month;
    return 0;
}

// The hooks are static, so the first to set them keeps them: if onRun is already there nothing
// changes, and ownsScriptHooks is set only by the LabApp that installed them.
void LabApp::hookScripts() {
    if (EngineScripts::onRun)
        return;
    EngineScripts::onRun = [this](EngineScripts::Zoo& zoo) {
        // The selection is read each time a script runs, not when the hook is set, so the script
        // gets what is selected at that moment.
        if (selection.kind == "animal")
            zoo.animal = world->animals.member(selection.id);
        else if (selection.kind == "guest")
            zoo.guestId = selection.id;
        else if (selection.kind == "staff")
            zoo.staffId = selection.id;
        else if (selection.kind == "exhibit")
            zoo.exhibitId = selection.id;
        // Chosen apart from the above: a selected tile comes first, else the one under the mouse.
        // With an animal selected a script can thus get both the animal and the hovered tile.
        if (selection.kind == "tile") {
            zoo.tileX = selection.x;
            zoo.tileY = selection.y;
        } else if (hoverValid) {
            zoo.tileX = hoverTileX;
            zoo.tileY = hoverTileY;
        }
    };
    EngineScripts::onSay = [this](const std::string& line) { logLine(line); };
    ownsScriptHooks = true;
}

} // namespace kx1
