#pragma once
// One run of the everything zoo: its report, its tallies and the tile maps its steps share.

#include "checks/simulation/EverythingZoo.h"

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ItemCatalog;

namespace everything {

struct Run {
    Run(World& w, UiGameScreen* gameScreen, ZooSim& zooSim, ResourceManager* rm, std::string out, std::string map)
        : world(w), screen(gameScreen), sim(zooSim), resources(rm), outDir(std::move(out)), scenario(std::move(map)) {}

    World& world;
    UiGameScreen* screen;
    ZooSim& sim;
    ResourceManager* resources;
    std::string outDir, scenario;

    bool units = false;
    std::string base; // "everything-<stem>-units" or "-items"
    std::ofstream report;
    int failures = 0;
    ItemCatalog* catalog = nullptr;
    std::vector<std::string> didNotFit;
    std::set<std::string> kept;        // kinds the map itself brought
    std::map<std::string, int> placed; // kinds the suite placed and expects in the saved file
    Grid grid;
    std::vector<Area> tankWallTanks, fenceExhibits, seaTanks;
    Area home, show;
    std::vector<Tile> spots;
    int tag = 10;

    // Per kind of thing (fence types, species, ...): how many were tried and how many fitted.
    std::map<std::string, std::pair<int, int>> tried;
    void tally(const std::string& kind, bool fitted) {
        ++tried[kind].first;
        tried[kind].second += fitted ? 1 : 0;
    }

    void note(const std::string& text);
    void fail(const std::string& text);

    bool buildExhibit(int w, int h, int fenceType, const std::string& name, Area& area);
    bool buildTank(int w, int h, int wallType, bool salt, const std::string& name, Area& area);
    void raiseWalls(int tank);
    void lay(int n);

    void fenceFixtures();
    void unitsPart();
    void itemsPart();
    int saveAndCheck();
};

// A kind's key: class, type and subtype, the last two in lower case.
std::string kindKey(const std::string& cls, const std::string& type, const std::string& subtype);

} // namespace everything

} // namespace kx1
