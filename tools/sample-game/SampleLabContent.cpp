// What the Lab's test zoo reaches for in the sample game: a chain-link fence, a zebra with its male, female and
// young forms and a walk drawn with its shadow and underwater layers, a water filter, the show settings, a
// walled freeform map whose scenario has goals on cash and on the zoo rating, and a saved zoo in the base
// game's format, written by the engine's own export once the rest of the folder is on disk.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
// The unit vector of each direction on screen, times ten.
const int kAhead[8][2] = {{0, -10}, {7, -7}, {10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}};

const char kRegistry[] = "; The Lab's items of the sample game\r\n"
                         "[fences]\r\n"
                         "chainlnk = fences/chainlnk/chainlnk.ai\r\n"
                         "[animals]\r\n"
                         "zebra = animals/zebra.ai\r\n"
                         "[zebra/subtypes]\r\n"
                         "m\r\n"
                         "f\r\n"
                         "y\r\n"
                         "[filter]\r\n"
                         "filter1 = scenery/other/filter1.ai\r\n";

// The male form holds the behaviour and the walk's layers; the female form has no energy threshold of her
// own (a lookup of it falls back to the default form), the young one walks slower.
const char kZebra[] = "; Sample species written for the KX1-Engine test game\r\n"
                      "[Global]\r\nType = animal\r\nDefaultSubtype = m\r\n"
                      "\r\n[Member]\r\nanimals\r\n"
                      "\r\n[Characteristics/Integers]\r\ncNameID = 5004\r\ncPurchaseCost = 800\r\n"
                      "\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_ZEBRA_INFO\r\n"
                      "\r\n[m/Characteristics/Integers]\r\ncSlowRate = 35\r\ncMediumRate = 50\r\ncFastRate = 80\r\n"
                      "cHabitat = 9412\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncMapFootprint = 2\r\n"
                      "cNumberAnimalsMax = 8\r\ncKeeperFoodType = 0\r\ncTimeDeath = 6000\r\ncEnergyThreshold = 30\r\n"
                      // A few trees and rocks, some grass, savannah and fresh water wanted, and company: a bare
                      // grass or savannah pen rates about 47.6.
                      "cTreePref = 3\r\ncRockPref = 5\r\ncNumberAnimalsMin = 3\r\ncNeedShelter = 1\r\n"
                      "\r\n[f/Characteristics/Integers]\r\ncSlowRate = 35\r\n"
                      "\r\n[y/Characteristics/Integers]\r\ncSlowRate = 20\r\ncEnergyThreshold = 15\r\n"
                      "\r\n[m]\r\nanimPath = animals/zebra/m\r\n"
                      "\r\n[f]\r\nanimPath = animals/zebra/f\r\n"
                      "\r\n[y]\r\nanimPath = animals/zebra/y\r\n"
                      "\r\n[cCompatibleTerrain]\r\nv = 0\r\nv = 10\r\nv = 1\r\nv = 10\r\nv = 9\r\nv = 5\r\n"
                      "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\neat = eat\r\n"
                      "lie_down = lie_down\r\nshadowwalk = shadowwalk\r\nunderwalk = underwalk\r\n"
                      "\r\n[f/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\neat = eat\r\n"
                      "lie_down = lie_down\r\n"
                      "\r\n[y/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\neat = eat\r\n"
                      "lie_down = lie_down\r\n"
                      "\r\n[m\\BehaviorSet\\bGraze]\r\nf = fWalk(0, 4)\r\nf = fPlay(eat, 2)\r\n"
                      "\r\n[m\\BehaviorSet\\bRest]\r\nf = fPlayTime(stand, 5)\r\n"
                      "\r\n[m\\BehaviorSet\\bFindKeeperFood]\r\nf = fWalk(keeperfood, 1)\r\n"
                      "\r\n[m\\BehaviorSet\\bEat]\r\nf = fFaceTowardFood()\r\nf = fPlayTime(eat, 8)\r\n"
                      // Water: to the drinking side of the nearest water tile (its food-eating set, facing the
                      // water, follows); old age: lying down a while before it is gone.
                      "\r\n[m\\BehaviorSet\\bFindOtherFood]\r\nf = fWalk(otherfood, 1)\r\n"
                      "\r\n[m\\BehaviorSet\\bDie]\r\nf = fPlayTime(lie_down, 3)\r\n"
                      "\r\n[AmbientAnims]\r\na = -100;-1;0;100\r\nb = bRest;bGraze\r\n"
                      "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Plains Zebra\r\n"
                      "\r\n[Icon]\r\nIcon = ui/sample/items/zebra\r\n";

const char kChainLink[] = "; Sample fence written for the KX1-Engine test game\r\n"
                          "[Global]\r\nType = fence\r\n"
                          "\r\n[Member]\r\nfence\r\nhabitatfences\r\n"
                          "\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = Chain-Link Fence\r\n"
                          "\r\n[Icon]\r\nIcon = ui/sample/items/chainlnk\r\n"
                          "\r\n[Characteristics/Integers]\r\ncNameID = 5702\r\ncPurchaseCost = 70\r\ncHeight = 2\r\n"
                          "\r\n[HabitatFence]\r\n"
                          "\r\n[f/Characteristics/Integers]\r\ncLife = 12\r\ncDecayedLife = 6\r\ncDecayDelta = 20\r\n"
                          "cStrength = 250\r\ncSeeThrough = 1\r\ncIsClimbable = 1\r\n"
                          "\r\n[g/Characteristics/Integers]\r\ncPurchaseCost = 60\r\ncSeeThrough = 1\r\n"
                          "\r\n[f/Animations]\r\nidle = idle\r\ndet = det\r\nbroke = broke\r\n"
                          "\r\n[g/Animations]\r\nidle = idle\r\n";

const char kFilter[] = "; Sample water filter written for the KX1-Engine test game\r\n"
                       "[Global]\r\nType = scenery\r\n"
                       "\r\n[Member]\r\nfilter\r\nfence\r\n"
                       "\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = Water Filter\r\n"
                       "\r\n[Icon]\r\nIcon = ui/sample/items/filter1\r\n"
                       "\r\n[Characteristics/Integers]\r\ncNameID = 5703\r\ncPurchaseCost = 1000\r\n"
                       "cNeedsConfirm = 1\r\n"
                       "cFootprintX = 2\r\ncFootprintY = 2\r\ncStartingHealth = 10\r\ncDecayedHealth = 5\r\n"
                       "cDecayTime = 200\r\ncFilterDelay = 50\r\ncFilterUpkeep = 50\r\n"
                       "cFilterCleanAmount = 10\r\ncFilterDecayedCleanAmount = 5\r\n"
                       "\r\n[Animations]\r\nidle = scenery/other/filter1/idle\r\n"
                       "decayed = scenery/other/filter1/decayed\r\n";

// The show settings at the values the shows use without the file.
const char kShows[] = "; Show settings of the sample game\r\n"
                      "[show]\r\nmaxLength = 20\r\n"
                      "[behavior]\r\nreturnToKeeperThreshold = 5\r\n"
                      "[timing]\r\nfrequentShowInterval = 90\r\n"
                      "[cost]\r\ndefaultShowAdmission = 5.5\r\nmaxShowAdmission = 12\r\n";

// The walled meadow: five goals, two of them on the zoo's cash and rating, all far off.
const char kLabScenario[] = "[freeform]\r\n"
                            "name=18700\r\n"
                            "icon=freeform/samplelab/samplelab\r\n"
                            "[goals]\r\n"
                            "goal=cash\r\n"
                            "goal=rating\r\n"
                            "goal=animals\r\n"
                            "goal=guests\r\n"
                            "goal=happy\r\n"
                            "[cash]\r\nrulea=1\r\nruleb=7\r\nvalue=250000\r\ntext=18701\r\n"
                            "[rating]\r\nrulea=1\r\nruleb=2\r\nvalue=95\r\ntext=18702\r\n"
                            "[animals]\r\nrulea=1\r\nruleb=4\r\nvalue=40\r\ntext=18703\r\n"
                            "[guests]\r\nrulea=1\r\nruleb=3\r\nvalue=300\r\ntext=18704\r\n"
                            "[happy]\r\nrulea=1\r\nruleb=0\r\nvalue=95\r\narga=6\r\ntext=18705\r\n";

constexpr int kMapSize = 48;
// The zoo wall's ring: tiles kWallLow to kWallHigh - 1 lie inside; the gate stands in the west wall.
constexpr int kWallLow = 6, kWallHigh = 42;
constexpr int kGateRow = 24;

ZooEntitySpec thing(const char* cls, const char* type, const char* item, double tx, double ty, uint32_t id,
                    uint8_t facing = 0, const std::string& name = "") {
    return testkit::entityAt(cls, type, item, tx, ty, id, facing, name);
}

ZooEntitySpec piece(const char* type, const char* set, double x, double y, uint8_t facing, uint32_t& id) {
    ZooEntitySpec f = thing("fences", type, set, x, y, id++, facing);
    f.fenceA = 100;
    return f;
}

// The freeform map: flat grass and a savannah patch, a road from the map's west edge through the zoo gate, a
// zoo wall round most of the map and a few fountains and lamps inside.
ZooArchiveSpec labMap() {
    ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = kMapSize;
    s.viewX = s.viewY = kMapSize / 2;
    s.tiles = testkit::flatTiles(kMapSize, kMapSize);
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x) {
            testkit::ZooTileSpec& t = s.tiles[size_t(y * kMapSize + x)];
            t.height = 2;
            t.terrain = x >= 26 && x < 38 && y >= 28 && y < 38 ? 1 : 0;
        }
    uint32_t id = 1;
    for (int x = 0; x < 30; ++x)
        if (x != kWallLow)
            s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, kGateRow + 0.5, id++));
    s.entities.push_back(thing("building", "other", "zoogate", kWallLow + 0.5, kGateRow + 0.5, id++, 6, "Lab Gate"));
    for (int i = kWallLow; i < kWallHigh; ++i) {
        s.entities.push_back(piece("samplezoowall", "f", i + 0.5, kWallLow, 0, id));
        s.entities.push_back(piece("samplezoowall", "f", i + 0.5, kWallHigh, 0, id));
        if (i < kGateRow - 1 || i > kGateRow + 1)
            s.entities.push_back(piece("samplezoowall", "f", kWallLow, i + 0.5, 2, id));
        s.entities.push_back(piece("samplezoowall", "f", kWallHigh, i + 0.5, 2, id));
    }
    s.entities.push_back(thing("objects", "scenery", "samplefountain", 31.5, 20.5, id++, 0, "Fountain"));
    s.entities.push_back(thing("objects", "scenery", "samplefountain", 12.5, 36.5, id++, 2, "Fountain"));
    addRoadLamps(s, id, {{9.5, 23.5}, {15.5, 23.5}, {21.5, 23.5}, {27.5, 23.5}});

    // The state of a zoo about to open, as the base game's maps hold it.
    s.savedView = {0, 0, int32_t(32 * s.width - 608), int32_t(-360 - 16 * 2), 0};
    s.nameCounters = {{"zebra", 0}};
    testkit::newGameBooks(s);
    return s;
}

// The saved zoo before the export: the walled meadow in its second month with a chain-link exhibit by the road
// and three zebras in it.
ZooArchiveSpec labSaveSource() {
    ZooArchiveSpec s = labMap();
    uint32_t id = 1000;
    const int x0 = 14, y0 = 27, side = 6;
    for (int i = 0; i < side; ++i) {
        s.entities.push_back(piece("chainlnk", "f", x0 + i + 0.5, y0, 0, id));
        s.entities.push_back(piece("chainlnk", "f", x0 + i + 0.5, y0 + side, 0, id));
        s.entities.push_back(piece("chainlnk", "f", x0, y0 + i + 0.5, 2, id));
        s.entities.push_back(piece("chainlnk", "f", x0 + side, y0 + i + 0.5, 2, id));
    }
    // The north side's piece by the road is the exhibit's gate.
    for (ZooEntitySpec& e : s.entities)
        if (e.typeName == "chainlnk" && e.y == y0 * 64 && e.x == (x0 + 2) * 64 + 32)
            e.itemName = "g";
    testkit::ZooHabitatSpec exhibit;
    exhibit.tileX = x0;
    exhibit.tileY = y0;
    exhibit.name = "Zebra Exhibit";
    s.habitats.push_back(exhibit);
    const struct {
        const char* sex;
        const char* item;
        double x, y;
        const char* name;
    } zebras[] = {
        {"Male", "m", 15.5, 29.5, "Zed"}, {"Female", "f", 17.5, 30.5, "Zia"}, {"Female", "f", 18.5, 31.5, "Zoe"}};
    for (const auto& z : zebras) {
        ZooEntitySpec animal = thing("animals", "zebra", z.item, z.x, z.y, id++, 2, z.name);
        animal.sex = z.sex;
        animal.animalHead = {70, 15, 500, 85};
        animal.animalValues = {0, 0, 0, 12, 9, 15, 20, 0, 11, 0, 0, 7, 14, std::bit_cast<int32_t>(5000.0f), 2, 0};
        s.entities.push_back(animal);
    }
    s.nameCounters = {{"zebra", 3}};
    s.date = {2001, 2, 1, 0, 0, 0, 0, 0};
    s.cash = 64000.0f;
    s.clockDays = 31;
    return s;
}

// One animation of a zebra form in eight directions, each a 40 x 32 frame anchored where the feet meet the
// ground: "animals/zebra/<form>/<action>/<action>.ani" and a file per direction.
template <class Paint>
void addZebraAnimation(SampleGameBuilder& b, const std::string& form, const std::string& action, int frames,
                       Paint paint) {
    const std::string folder = "animals/zebra/" + form + "/" + action;
    b.addToArchive(
        "animals.kxd", folder + "/" + action + ".ani",
        testkit::aniFile(
            {{"animals", "zebra", form, action}, {std::begin(kDirections), std::end(kDirections)}, -20, 20, -28, 4}));
    for (int d = 0; d < 8; ++d) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = kInterfacePalette;
        for (int i = 0; i < frames; ++i) {
            Picture p(40, 32);
            paint(p, d, i);
            f.frames.push_back(p.frame(20, 28));
        }
        b.addToArchive("animals.kxd", folder + "/" + kDirections[d], testkit::graphicFile(f));
    }
}

// A white body with black stripes on four legs; the young one is smaller. `legsOnly` draws just the legs (the
// part under the water line), `shadowOnly` just the shadow.
// `grazing` lowers the head to the ground, bobbing a pixel from frame to frame.
void zebra(Picture& p, int d, int frame, bool walking, int scale, bool legsOnly = false, bool shadowOnly = false,
           bool grazing = false) {
    const int swing = walking ? (frame % 2 == 0 ? 2 : -2) : 0;
    if (shadowOnly) {
        p.ellipse(20, 27, 12 * scale / 10, 4, kShadow);
        return;
    }
    for (int leg = -1; leg <= 1; leg += 2)
        for (int t = 0; t < 2; ++t)
            for (int y = 19; y <= 27; ++y)
                p.set(20 + leg * 6 * scale / 10 + t + (y - 19) * swing * leg / 8, y, (y / 2) % 2 ? grey(4) : kWhite);
    if (legsOnly)
        return;
    p.ellipse(20, 16, 11 * scale / 10, 6 * scale / 10, kWhite);
    for (int s = -9; s <= 9; s += 3)
        p.ellipse(20 + s * scale / 10, 15, 0, 4 * scale / 10, grey(2));
    const int head = grazing ? 21 + frame % 2 : 13;
    p.ellipse(20 + kAhead[d][0] * scale / 10, head + kAhead[d][1] / 2, 4, 4, kWhite);
    p.set(20 + kAhead[d][0] * scale / 10, head - 2 + kAhead[d][1] / 2, grey(2));
}

// A chain-link side as the view sees it: the side runs across the picture's 32 pixels and 16 pixels down to the
// right (`slope` 1) or up (-1) through the anchor at (16, 24); a mesh between posts, open in the middle for a
// gate or torn for a broken piece, leaning posts for a worn one.
int meshPixel(int x, int y, int slope, int gap, int lean) {
    const int base = 24 + slope * (2 * x - 31) / 4;
    const int up = base - y;
    if (up < 0 || up >= 18)
        return -1;
    for (int post = 1; post < 32; post += 15) {
        const int px = post + lean * up / 18;
        if (x >= px && x < px + 2)
            return grey(12);
    }
    if (up == 17)
        return grey(18);
    if (x >= 12 && x < 12 + gap)
        return -1;
    return (x + up) % 4 == 0 || (x - up + 64) % 4 == 0 ? grey(22) : -1;
}

// `frames` above 1 draws a gate swinging open: the opening widens frame by frame from `gap`.
void addMeshArt(SampleGameBuilder& b, const std::string& set, const std::string& look, int gap, int lean,
                int frames = 1) {
    const std::string folder = "fences/chainlnk/" + set + "/" + look;
    b.addToArchive(
        "items.kxd", folder + "/" + look + ".ani",
        testkit::aniFile(
            {{"fences", "chainlnk", set, look}, {std::begin(kDirections), std::end(kDirections)}, -16, 16, -24, 8}));
    for (const char* direction : kDirections) {
        const std::string dir = direction;
        const int slope = dir == "NE" || dir == "SW" || dir == "N" || dir == "S" ? 1 : -1;
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.palette = kInterfacePalette;
        for (int i = 0; i < frames; ++i) {
            const int open = frames > 1 ? gap + i * 7 / (frames - 1) : gap;
            f.frames.push_back(testkit::frameFromPicture(
                32, 32, [&](int x, int y) { return meshPixel(x, y, slope, open, lean); }, 16, 24));
        }
        b.addToArchive("items.kxd", folder + "/" + dir, testkit::graphicFile(f));
    }
}

// A filter box with a pipe, greener while it works.
Picture filterPicture(bool decayed) {
    Picture p(48, 40);
    p.polygon({{4, 20}, {24, 10}, {44, 20}, {24, 30}}, cube(1, 2, 3));
    p.rect(4, 20, 24, 34, decayed ? cube(2, 2, 1) : cube(0, 3, 2));
    p.rect(24, 20, 44, 34, decayed ? cube(1, 1, 1) : cube(0, 2, 1));
    p.rect(30, 4, 34, 16, grey(14));
    p.outline(grey(4));
    return p;
}

} // namespace

Picture zebraIcon() {
    Picture p(48, 40);
    zebra(p, 2, 0, false, 10);
    return p;
}

void addLabContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "labitems.cfg", kRegistry);

    b.addToArchive("animals.kxd", "animals/zebra.ai", kZebra);
    for (const char* form : {"m", "f", "y"}) {
        const int scale = form[0] == 'y' ? 7 : 10;
        addZebraAnimation(b, form, "walk", 4, [&](Picture& p, int d, int i) {
            zebra(p, d, i, true, scale);
            if (form[0] != 'm')
                zebra(p, d, i, true, scale, false, true);
        });
        addZebraAnimation(b, form, "stand", 1, [&](Picture& p, int d, int i) {
            zebra(p, d, i, false, scale, false, true);
            zebra(p, d, i, false, scale);
        });
        addZebraAnimation(b, form, "eat", 2, [&](Picture& p, int d, int i) {
            zebra(p, d, i, false, scale, false, true);
            zebra(p, d, i, false, scale, false, false, true);
        });
    }
    // The male's walk is drawn in three layers: its shadow, the legs under the water line, the body.
    addZebraAnimation(b, "m", "shadowwalk", 4, [](Picture& p, int d, int i) { zebra(p, d, i, true, 10, false, true); });
    addZebraAnimation(b, "m", "underwalk", 4, [](Picture& p, int d, int i) { zebra(p, d, i, true, 10, true); });

    b.addToArchive("items.kxd", "fences/chainlnk/chainlnk.ai", kChainLink);
    addMeshArt(b, "f", "idle", 0, 0);
    addMeshArt(b, "f", "det", 0, 4);
    addMeshArt(b, "f", "broke", 8, 7);
    addMeshArt(b, "g", "idle", 10, 0, 12);

    b.addToArchive("scenery.kxd", "scenery/other/filter1.ai", kFilter);
    addStillAnimation(b, "scenery.kxd", "scenery/other/filter1/idle", filterPicture(false), kInterfacePalette);
    addStillAnimation(b, "scenery.kxd", "scenery/other/filter1/decayed", filterPicture(true), kInterfacePalette);

    // The pictures of the three items in the buy lists.
    addStillAnimation(b, "items.kxd", "ui/sample/items/zebra", zebraIcon(), kInterfacePalette);
    Picture meshIcon(48, 40);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (int v = meshPixel(x, y, 1, 0, 0); v >= 0)
                meshIcon.set(x + 8, y + 4, v);
    addStillAnimation(b, "items.kxd", "ui/sample/items/chainlnk", meshIcon, kInterfacePalette);
    addStillAnimation(b, "items.kxd", "ui/sample/items/filter1", filterPicture(false), kInterfacePalette);

    b.addToArchive("items.kxd", "shows.cfg", kShows);

    const ZooArchiveSpec lab = labMap();
    b.addToArchive("maps.kxd", "maps/samplelab.zoo", testkit::zooFile(lab));
    b.addToArchive("scenarios.kxd", "freeform/samplelab.scn", kLabScenario);
    b.addToArchive("scenarios.kxd", "freeform/samplelab.txt", "A walled meadow with one gate and a long road.\r\n");
    addMapPreview(b, "scenarios.kxd", "freeform/samplelab", lab);
    b.addFolder(kLabSavedGames);
}

void addLabTexts(std::map<uint32_t, std::u16string>& s) {
    s[18700] = u"Walled Meadow";
    s[18701] = u"Hold $250,000";
    s[18702] = u"Reach a zoo rating of 95";
    s[18703] = u"Keep 40 animals";
    s[18704] = u"Welcome 300 guests";
    s[18705] = u"Keep the animals happy from the sixth month";
}

bool writeExportedZoo(const std::filesystem::path& dir, const char* file, const testkit::ZooArchiveSpec& source,
                      const std::string& what, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // Absolute: the export below runs from inside the folder.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(dir, ec) / kLabSavedGames / file;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = testkit::zooFile(source);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return fail("cannot write " + path.string());
    }
    // The zoo loaded and put back as the game loads a saved zoo, then written again by the export; the game's
    // paths are read with its folder as the current one, as the program runs.
    const std::filesystem::path before = std::filesystem::current_path(ec);
    std::filesystem::current_path(path.parent_path().parent_path(), ec);
    if (ec)
        return fail("cannot enter " + dir.string());
    struct Back {
        std::filesystem::path to;
        ~Back() {
            std::error_code ignored;
            std::filesystem::current_path(to, ignored);
            forgetLooseFiles();
        }
    } back{before};
    forgetLooseFiles();
    Config config("zoo.ini");
    ResourceManager resources(&config);
    float progress = 0;
    resources.loadResourceMap(&progress, 33);
    World world(&resources);
    ZooSim books;
    if (!world.loadFreeform(path.string()) || !SaveGame::importOriginal(world, books, nullptr))
        return fail(what + " does not load: " + SaveGame::lastError());
    std::string why;
    if (!SaveGame::writeOriginalFile(path.string(), world, books, nullptr, why))
        return fail(what + " cannot be exported: " + why);
    return true;
}

bool writeLabSavedZoo(const std::filesystem::path& dir, std::string* error) {
    return writeExportedZoo(dir, kLabSavedZoo, labSaveSource(), "the saved zoo's source", error);
}

} // namespace sample

} // namespace kx1
