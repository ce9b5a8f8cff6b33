// The walled park's scenery: a few rocks and trees in its south-east corner and along its north wall, away from
// the paths and the ground the self-checks build on, so that the occupancy index and the bulldozer have rocks
// and trees to meet.

#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

// The catalogue knows them (their names, and the prices the bulldozer gives back a share of) under a member no
// buy list shows: the park's own rocks and trees are not for sale.
const char kRegistry[] = "; The walled park's rocks and trees\r\n"
                         "[parkscenery]\r\n"
                         "parkrock = scenery/rocks/parkrock.ai\r\n"
                         "parktree = scenery/foliage/parktree.ai\r\n";

// `esthetic`: the bonus for adult guests. The zoo's esthetics are the bonuses over the tiles objects cover: the
// rocks and trees carry about as much a tile as the zoo gate, so the park's rating stays that of a new zoo.
std::string sceneryItem(const char* name, int footprint, int price, int esthetic, const char* art) {
    return std::string("; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n") +
           "\r\n[Member]\r\nparkscenery\r\n\r\n[Characteristics/Integers]\r\ncFootprintX = " +
           std::to_string(footprint) + "\r\ncFootprintY = " + std::to_string(footprint) +
           "\r\ncPurchaseCost = " + std::to_string(price) +
           "\r\n\r\n[estheticbonus]\r\nv = 9503\r\nv = " + std::to_string(esthetic) +
           "\r\n\r\n[Animations]\r\nidle = " + art +
           "\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name + "\r\n";
}

} // namespace

void addParkSceneryItems(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "parkscenery.cfg", kRegistry);
    // Footprints count half tiles: a rock covers 2 x 2 tiles, a tree one tile.
    b.addToArchive("scenery.kxd", "scenery/rocks/parkrock.ai",
                   sceneryItem("Park Rock", 4, 40, 13, "objects/auditlrock1/idle/idle"));
    b.addToArchive("scenery.kxd", "scenery/foliage/parktree.ai",
                   sceneryItem("Park Tree", 2, 70, 3, "objects/oak/idle/idle"));
}

void addParkScenery(std::vector<testkit::ZooEntitySpec>& entities, uint32_t& id) {
    // A row of trees along the north wall, one every 13 tiles: no walkway is planned beside the wall, where a
    // deck would need to clear the wall's height.
    for (double x : {10.5, 23.5, 36.5})
        entities.push_back(testkit::entityAt("objects", "foliage", "parktree", x, 4.5, id++));
    // Four rocks (16 tiles) centred on tile corners, and six trees (6 tiles) beside them.
    for (const auto& [x, y] : {std::pair{38.0, 40.0}, {41.0, 40.0}, {38.0, 43.0}, {41.0, 43.0}})
        entities.push_back(testkit::entityAt("objects", "rocks", "parkrock", x, y, id++));
    for (const auto& [x, y] :
         {std::pair{35.5, 39.5}, {35.5, 41.5}, {35.5, 43.5}, {43.5, 39.5}, {43.5, 41.5}, {43.5, 43.5}})
        entities.push_back(testkit::entityAt("objects", "foliage", "parktree", x, y, id++));
}

} // namespace kx1::sample
