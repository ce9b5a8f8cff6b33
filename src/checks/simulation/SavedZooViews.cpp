// The saved-zoo view modes: a saved zoo loaded into the harness, described in the log and photographed after
// each quarter turn, at eight zooms and under three lights, with a terrain-painting probe, one exhibit's view,
// a tour of one animal of every kind and the tour guides' trip report.

#include "assets/Animation.h"
#include "checks/PanelShots.h"
#include "checks/simulation/GuideTripReport.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "gamescreen/UiGameScreen.h"
#include "render/HdArt.h"
#include "render/RenderScale.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Null when the variable is not set. Callers that use it as a switch test presence and not value,
// so KX_VIEW_ZOOMS=0 turns the zoom pictures on as well.
const char* env(const char* name) {
    return std::getenv(name);
}

// The kind name of a tour picture: letters, digits, '_' and '-' only, so a mod's "../x" stays in the folder.
std::string tourName(const std::string& kind) {
    // Other characters are dropped, not replaced: "Red Panda" becomes "RedPanda" and "../x"
    // becomes "x". The cast in the loop is needed because isalnum is undefined for negative char
    // values.
    std::string out;
    for (char c : kind)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
            out += c;
    // A name with nothing left still needs a usable file name.
    return out.empty() ? "unknown" : out;
}

} // namespace

// Needs KX_VIEW_SAVE to be set, as its value goes straight into a string. A failed load ends the
// mode with 1; failures after that are counted while the mode goes on, so one run shows as much as
// it can.
int PanelShots::viewSaveMode() {
    currentMode = "KX_VIEW_SAVE";
    const std::string path = env("KX_VIEW_SAVE");
    // The callback is tested before the call because an empty std::function throws when called.
    // The other shell callbacks are guarded the same way.
    const bool loaded = shell.loadSavedZoo && shell.loadSavedZoo(resources, path);
    mark(("loaded save " + path + (loaded ? " ok" : " FAILED")).c_str());
    if (!loaded)
        return 1;
    // Comes after the load and before anything reads `world`; the second pass below keeps the same
    // order.
    followWorld();
    world->animals.events.clear();
    int failures = 0;

    // Done before the goal check and the terrain probe, both of which can change the zoo, so the
    // new file holds the zoo as it was loaded.
    if (const auto resave = Paths::userPathFromEnv("KX_VIEW_RESAVE")) {
        const bool saved = shell.saveRunningZoo && shell.saveRunningZoo(*resave);
        mark(("resaved " + *resave + (saved ? " ok" : " FAILED")).c_str());
        failures += saved ? 0 : 1;
    }
    if (UiGameScreen* h = hud())
        h->openCategory(0, "");

    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    const double cash = sim ? sim->cash : 0;
    const std::string game = shell.currentGameName ? *shell.currentGameName : std::string();
    SDL_Log("[ViewSave] map %s cash %.0f goals %zu", game.c_str(), cash, goals.goalList.size());
    for (const Goals::Goal& g : goals.goalList)
        SDL_Log("[ViewSave] goal %s (%s) state %d", g.section.c_str(), g.file.c_str(), g.state);
    // Cash is logged on both sides of this call, so a goal that pays out or charges shows up as
    // the difference between the two lines.
    goals.check();
    SDL_Log("[ViewSave] after one check: cash %.0f", sim ? sim->cash : 0);
    // Months are stored from 0 and logged from 1, while the year is printed as stored: month 4 of
    // year 3 appears as 5/3.
    if (sim)
        for (const ZooSim::Month& m : sim->months)
            SDL_Log("[ViewSave] month %d/%d donations %.0f total %.0f", m.month + 1, m.year, m.amounts[2], m.total());

    // The guide report replaces the rest of the mode, so no pictures are taken in such a run.
    if (const char* g = env("KX_VIEW_GUIDES")) {
        world->edgeScrollAllowed = false;
        world->paused = false;
        setGameViewport();
        const std::filesystem::path file = std::filesystem::path(outDir) / "guides.txt";
        // Text that is not a number reads as 0 and is raised to 1, so the report covers at least
        // one second.
        const int seconds = std::max(1L, std::atol(g));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << guideTripReport(*world, static_cast<int>(seconds));
        // Closing flushes the buffer, so a write error that appears only then is still seen by the
        // test of the stream on the next line.
        out.close();
        return out ? 0 : 1;
    }

    // Painting comes before the exhibit log and the pictures, so they show the zoo with the
    // painted ground.
    if (const char* t = env("KX_VIEW_TERRAIN"))
        viewTerrainProbe(static_cast<int>(std::atol(t)));

    const ZooReader& reader = world->reader;
    std::string states;
    for (int32_t v : reader.scenarioValues)
        states += " " + std::to_string(v);
    SDL_Log("[ViewSave] original scenario block: '%s', %zu goal states:%s", reader.scenarioName.c_str(),
            reader.scenarioValues.size(), states.c_str());
    for (const Fences::Exhibit& e : world->fences.exhibits)
        SDL_Log("[ViewSave] exhibit %d '%s' tank %d tiles %zu wallSub %d floor %d ground %d water %.2f", e.id,
                e.name.c_str(), e.isTank ? 1 : 0, e.tiles.size(), e.wallHeight, e.floorHeight, e.groundHeight,
                static_cast<double>(e.fillLevel));
    for (const Animals::Member& a : world->animals.members)
        SDL_Log("[ViewSave] animal %s at %.1f,%.1f exhibit %d escaped %d", a.name.c_str(), static_cast<double>(a.x),
                static_cast<double>(a.y), a.exhibit, a.escaped ? 1 : 0);
    failures += shot("save_view") ? 0 : 1;

    if (const char* e = env("KX_VIEW_EXHIBIT"))
        viewExhibit(e);

    // The second pass loads the same file again in the same process. Its counts and frame time can
    // be held against the first pass: anything left over from the earlier load would make them
    // grow.
    const int passes = env("KX_VIEW_TWICE") ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) {
            if (shell.loadSavedZoo)
                shell.loadSavedZoo(resources, path);
            followWorld();
            world->animals.events.clear();
        }
        const uint64_t t0 = SDL_GetPerformanceCounter();
        for (int i = 0; i < 20; ++i) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            setGameViewport();
            world->draw(renderer);
            presentFrame();
        }
        // Average over the 20 frames, presenting included: 4,000,000 ticks at 10,000,000 a second
        // are 400 ms, so 20 ms a frame.
        const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency()) / 20.0;
        SDL_Log("[ViewSave] counts: objects %zu guests %zu fences %zu exhibits %zu entities %zu",
                world->objects.objects.size(), world->guests.guests.size(), world->fences.pieces.size(),
                world->fences.exhibits.size(), world->entities.entities.size());
        // Collected once more outside the timed loop, only to log how many pieces the fences hand
        // to the renderer.
        std::vector<Fences::Drawable> drawables;
        world->fences.collect(world->renderer, world->map, drawables);
        SDL_Log("[ViewSave] frame %.1f ms, fence drawables %zu", ms, drawables.size());
    }

    for (int n = 1; n <= 3; ++n) {
        world->rotateView(1);
        failures += shot(("save_view_rot" + std::to_string(n)).c_str()) ? 0 : 1;
    }
    // The fourth quarter turn completes the circle, so the zoom pictures and the tour start from
    // the original direction.
    world->rotateView(1);

    if (env("KX_VIEW_ZOOMS")) {
        // The zoom lives in two places that are set together for each picture, so both old values
        // are kept and put back afterwards.
        const float before = world->renderer.zoom;
        const float programBefore = programZoom();
        for (float z : {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.6f, 2.0f, 2.5f}) {
            programZoom() = z;
            world->renderer.zoom = z;
            // The percentage is rounded because a float such as 0.7 is not exact and cutting it
            // off could give 69; the file is named save_zoom_70.
            failures += shot(("save_zoom_" + std::to_string(std::lround(z * 100))).c_str()) ? 0 : 1;
        }
        programZoom() = programBefore;
        world->renderer.zoom = before;
    }

    // The tour comes last because it advances the world while it runs; the pictures before it
    // would otherwise show a later moment of the zoo.
    if (const char* t = env("KX_VIEW_TOUR"))
        viewTour(static_cast<float>(std::atof(t)));
    // Every picture the mode was told to take must exist: a missing one fails the run.
    return failures > 0 ? 1 : 0;
}

// Paints one spot with terrain t through the same tool and accept callback as the game screen, and
// logs price, cash and resulting tile so that the three can be compared. It changes the loaded
// zoo.
void PanelShots::viewTerrainProbe(int t) {
    world->setTerrainTool(true, true, t, 2, 0);
    const WorldMap& m = world->map;
    // A tile qualifies inside the zoo, outside any exhibit, off the paths, and with a terrain
    // other than t: painting t over t would change nothing and prove nothing.
    auto clear = [&](int x, int y) {
        const WorldMap::Tile* tile = m.tile(x, y);
        return tile && world->fences.insideZoo(x, y) && world->fences.exhibitAt(x, y) < 0 && m.pathAt(x, y) < 0 &&
               tile->terrain != t;
    };
    int bx = -1, by = -1;
    // The bounds keep the 2 x 2 block two tiles away from the map's edges: at height 32, y runs
    // from 2 to 28 and the block reaches 29. Both loops stop once bx is set.
    for (int y = 2; y < m.height - 3 && bx < 0; ++y)
        for (int x = 2; x < m.width - 3 && bx < 0; ++x)
            if (clear(x, y) && clear(x + 1, y) && clear(x, y + 1) && clear(x + 1, y + 1)) {
                bx = x;
                by = y;
            }
    if (bx < 0) {
        SDL_Log("[ViewSave] terrain: no clear 2 x 2 inside the zoo");
        return;
    }
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    const double before = sim ? sim->cash : 0;
    TerrainTool& tool = world->terrainTool();
    // Beginning and ending at the same corner makes a stroke without any drag. At this point it is
    // pending, so its cost is logged before it is accepted.
    tool.begin(bx, by, 0, 0);
    tool.endDrag();
    SDL_Log("[ViewSave] terrain: painted %d,%d with %d, price %.0f, cash %.0f", bx, by, t,
            static_cast<double>(tool.strokeCost()), before);
    // Accepting goes through the screen's callback. Without a screen or a callback the stroke is
    // not accepted here, and the last log line shows what is still pending.
    if (UiGameScreen* h = hud(); h && h->onTerrainStroke)
        h->onTerrainStroke(true);
    // With cash going from 1000 to 900, the log says that 100 was paid, to be compared with the
    // price above. Without books both values are 0.
    const double now = sim ? sim->cash : 0;
    const WorldMap::Tile* tile = m.tile(bx, by);
    SDL_Log("[ViewSave] terrain: after Accept cash %.0f (paid %.0f), tile now %d, still pending %.0f", now,
            before - now, tile ? tile->terrain : -1, static_cast<double>(tool.strokeCost()));
}

// The value is an exhibit id with an optional zoom, as in "12,1.5". atoi stops at the comma, so
// the id reads as 12.
void PanelShots::viewExhibit(const std::string& value) {
    const int id = std::atoi(value.c_str());
    std::vector<std::pair<int, int>> tiles;
    const Fences::Exhibit* found = nullptr;
    // Tiles are gathered from each exhibit with this id, while height and tank data come from the
    // first one found.
    for (const Fences::Exhibit& e : world->fences.exhibits)
        if (e.id == id) {
            found = found ? found : &e;
            tiles.insert(tiles.end(), e.tiles.begin(), e.tiles.end());
        }
    // The centre is the mean of the tile middles: tiles 4,4 and 5,4 give 5.0,4.5. With no tiles
    // the division is skipped and the centre stays at 0,0.
    double cx = 0, cy = 0;
    for (const auto& [x, y] : tiles) {
        cx += x + 0.5;
        cy += y + 0.5;
    }
    if (!tiles.empty()) {
        cx /= static_cast<double>(tiles.size());
        cy /= static_cast<double>(tiles.size());
    }
    // Bounds start from the first tile, so an exhibit without tiles must not get in here; for it,
    // and for an unknown id, only the closing log line is written.
    if (!tiles.empty() && found) {
        int minX = tiles[0].first, maxX = minX, minY = tiles[0].second, maxY = minY;
        for (const auto& [x, y] : tiles) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        const std::set<std::pair<int, int>> own(tiles.begin(), tiles.end());
        const WorldMap& m = world->map;
        // Prints the four corner heights of each tile with a margin of 4 around the exhibit. Its
        // own tiles carry a star, as in "*3/3/3/3"; places off the map print zeros.
        for (int y = minY - 4; y <= maxY + 4; ++y) {
            std::string row;
            for (int x = minX - 4; x <= maxX + 4; ++x) {
                const WorldMap::Tile* t = m.tile(x, y);
                char cell[64];
                std::snprintf(cell, sizeof cell, " %c%d/%d/%d/%d", own.count({x, y}) ? '*' : ' ', t ? t->corner[0] : 0,
                              t ? t->corner[1] : 0, t ? t->corner[2] : 0, t ? t->corner[3] : 0);
                row += cell;
            }
            SDL_Log("[ViewSave] y %d (x from %d):%s", y, minX - 4, row.c_str());
        }
        // The distance is the sum of both axis offsets, so the area is a diamond: 10 along and 5
        // across is logged, 10 and 6 is not.
        for (const PlacedObjects::Object& o : world->objects.objects)
            if (std::fabs(o.x - cx) + std::fabs(o.y - cy) < 16)
                SDL_Log("[ViewSave] near: %s/%s at %.2f,%.2f z %.1f facing %d", o.typeName.c_str(),
                        o.definitionPath().c_str(), static_cast<double>(o.x), static_cast<double>(o.y),
                        static_cast<double>(o.height), o.facing);
        // Lists the tiles around a tank that have at least one corner above its surrounding
        // ground, with a wider margin of 8, which shows raised ground beside the walls.
        if (found->isTank)
            for (int y = minY - 8; y <= maxY + 8; ++y)
                for (int x = minX - 8; x <= maxX + 8; ++x) {
                    const WorldMap::Tile* t = m.tile(x, y);
                    if (!t || *std::max_element(t->corner.begin(), t->corner.end()) <= found->groundHeight)
                        continue;
                    SDL_Log("[ViewSave] high tile %d,%d corners %d/%d/%d/%d substrate %d", x, y, t->corner[0],
                            t->corner[1], t->corner[2], t->corner[3], t->terrain);
                }
        for (const Staff::Member& s : world->staff.members) {
            if (s.type < 0 || static_cast<size_t>(s.type) >= world->staff.types.size())
                continue;
            const Staff::Type& type = world->staff.types[static_cast<size_t>(s.type)];
            if (type.kind == Staff::Helicopter)
                SDL_Log("[ViewSave] near: BRT base at %.2f,%.2f footprint %d x %d tiles", static_cast<double>(s.x),
                        static_cast<double>(s.y), type.baseWidth, type.baseDepth);
        }
        // The zoom after the comma is written to both zoom values and stays set when this method
        // returns. Without a comma the current zoom is used.
        if (const size_t comma = value.find(','); comma != std::string::npos) {
            const float z = static_cast<float>(std::atof(value.c_str() + comma + 1));
            programZoom() = z;
            world->renderer.zoom = z;
        }
        if (UiGameScreen* h = hud())
            h->openCategory(0, "");
        // Kept because the light loop below overwrites the flag for each picture.
        const bool lightingWas = ExtraFlags::daynight;
        const char* points = std::getenv("KX_VIEW_EXHIBIT_POINTS");
        for (int turn = 0; turn < 4; ++turn) {
            world->centerOn(static_cast<float>(cx), static_cast<float>(cy));
            // The points come as "x,y,height" entries separated by semicolons, and an entry
            // without three numbers is skipped. Each point is projected to the screen and the
            // ground picked there again; a differing result shows that other ground lies at that
            // spot on the screen.
            if (points) {
                setGameViewport();
                world->draw(renderer);
                std::stringstream list(points);
                for (std::string entry; std::getline(list, entry, ';');) {
                    float px = 0, py = 0, ph = 0;
                    if (std::sscanf(entry.c_str(), "%f,%f,%f", &px, &py, &ph) != 3)
                        continue;
                    const World::ScreenPoint s = world->worldToScreen(px, py, ph);
                    const WorldRenderer::Screen r = world->renderer.worldToScreen(px, py, ph);
                    const WorldRenderer::Pick g = world->renderer.pickGround(r.x, r.y, world->map);
                    SDL_Log("[ViewSave] turn %d: point %.1f,%.1f height %.1f at %d,%d (render %.0f,%.0f): ground "
                            "there %s %.2f,%.2f",
                            turn, static_cast<double>(px), static_cast<double>(py), static_cast<double>(ph), s.x, s.y,
                            static_cast<double>(r.x), static_cast<double>(r.y), g.found ? "at" : "none",
                            static_cast<double>(g.x), static_cast<double>(g.y));
                }
            }
            // Each row gives the picture's suffix, the lighting switch and the hour, so a turn
            // yields three pictures, such as exhibit12_r0_night for exhibit 12.
            const struct {
                const char* name;
                bool on;
                double hour;
            } lights[] = {{"off", false, 12}, {"day", true, 12}, {"night", true, 0}};
            for (const auto& light : lights) {
                ExtraFlags::daynight = light.on;
                world->lightingHour() = light.hour;
                // Thirty frames are presented under each light before the picture, so whatever
                // changes from frame to frame has time to follow the new hour.
                for (int f = 0; f < 30; ++f) {
                    setGameViewport();
                    world->draw(renderer);
                    presentFrame();
                }
                shot(("exhibit" + std::to_string(id) + "_r" + std::to_string(turn) + "_" + light.name).c_str());
            }
            // Four quarter turns bring the view back to the direction it started in.
            world->rotateView(1);
        }
        // The flag returns to its earlier value, whereas the hour is set to -1 and not to a
        // remembered one.
        ExtraFlags::daynight = lightingWas;
        world->lightingHour() = -1;
    }
    SDL_Log("[ViewSave] exhibit %d centred at %.1f,%.1f (%zu tiles)", id, cx, cy, tiles.size());
}

// Visits the first animal of each type, runs the world for 60 frames with the view on it, then
// saves one picture. The zoom has a floor of 0.5, which also catches a value that is not a number.
void PanelShots::viewTour(float value) {
    const float zoom = std::max(0.5f, value);
    world->edgeScrollAllowed = false;
    world->paused = false;
    setGameViewport();
    Animation::setHdPrebuild(true);
    // A copy, because world->update can add or remove animals during the tour and would then
    // invalidate a loop over the live list.
    const std::vector<Animals::Member> animals = world->animals.members;
    const char* kindsText = std::getenv("KX_VIEW_TOUR_KINDS");
    // -1 stands for no limit. A given limit is at least 1, even when the text is not a number.
    const long limit = kindsText ? std::max(1L, std::atol(kindsText)) : -1;
    std::set<int> seen;
    int kinds = 0, frames = 0;
    double sum = 0, worst = 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (const Animals::Member& a : animals) {
        if (seen.count(a.type))
            continue;
        // Tested after the skip of known types, so repeats do not count: with a limit of 2, the
        // third new type ends the tour.
        if (limit >= 0 && static_cast<long>(seen.size()) + 1 > limit)
            break;
        seen.insert(a.type);
        programZoom() = zoom;
        world->renderer.zoom = zoom;
        for (int f = 0; f < 60; ++f) {
            const uint64_t t0 = SDL_GetPerformanceCounter();
            // Each frame advances the world by a thirtieth of a second, so 60 frames are two
            // seconds for each animal, however long the drawing takes.
            world->update(keys, 1.0f / 30, -1);
            // Centring follows the update because the animal may just have moved, and goes by id
            // because the position in the copied list is out of date.
            world->centerOnAnimal(a.id);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            setGameViewport();
            world->draw(renderer);
            presentFrame();
            const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / freq;
            sum += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
        // The type index is checked before the lookup, as an animal may carry one outside the
        // species list.
        const std::string kind = a.type >= 0 && static_cast<size_t>(a.type) < world->animals.types.size()
                                     ? world->animals.types[static_cast<size_t>(a.type)].speciesName
                                     : std::string("unknown");
        char name[128];
        // The running number from 0 keeps file names apart even when two species names shrink to
        // the same letters.
        std::snprintf(name, sizeof name, "tour_%02d_%s.png", kinds, tourName(kind).c_str());
        ++kinds;
        // One more frame is drawn and saved before it is presented, since SDL does not promise to
        // keep the back buffer's contents after presenting.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        setGameViewport();
        world->draw(renderer);
        saveOutput((std::filesystem::path(outDir) / name).string(), true);
        presentFrame();
    }
    // A zoo without animals has no frames, so the average is guarded against a division by zero.
    SDL_Log("[ViewSave] tour: %d kinds of animal at zoom %.1f, %d frames, %.1f ms a frame, worst %.1f", kinds,
            static_cast<double>(zoom), frames, frames > 0 ? sum / frames : 0.0, worst);
    SDL_Log("[ViewSave] HD art: %s", HdArt::summary().c_str());
    // Shifting by 20 bits turns bytes into whole megabytes and drops the rest: 52,428,800 bytes
    // print as 50.
    SDL_Log("[ViewSave] zoomed-in frames kept: %llu MB",
            static_cast<unsigned long long>(Animation::totalUnpackedBytes() >> 20));
    SDL_Log("[ViewSave] memory: %s", Animation::statsLine().c_str());
}

} // namespace kx1
