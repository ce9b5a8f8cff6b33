// The items a sample zoo can buy: registry files in the data root naming definition files, three expansion
// item files, a zoo gate and the freeform game's unlock goals. Names come from lang0.dll (SampleLanguage).

#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

struct Definition {
    const char* archive;
    const char* file;
    const char* type;
    std::vector<const char*> members;
    int nameId;
    // Further lines of [characteristics/integers] ("cPurchaseCost = 800", ...).
    std::vector<const char*> integers;
    // Further sections, as they stand in the file.
    const char* extra;
};

std::string text(const Definition& d) {
    std::string out = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = ";
    out += d.type;
    out += "\r\n\r\n[Member]\r\n";
    for (const char* member : d.members)
        out += std::string(member) + "\r\n";
    out += "\r\n[Icon]\r\nIcon = " + itemPicture(d.file) + "\r\n";
    out += "\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(d.nameId) + "\r\n";
    for (const char* line : d.integers)
        out += std::string(line) + "\r\n";
    out += d.extra;
    out += catalogLikeness(d.file);
    return out;
}

const char kAnimalRegistry[] = "; Animals of the sample game\r\n"
                               "[animals]\r\n"
                               "heron = animals/heron/heron.ai\r\n"
                               "fox = animals/fox/fox.ai\r\n"
                               "lizard = animals/lizard/lizard.ai\r\n"
                               "seal = animals/seal/seal.ai\r\n"
                               "sandfox = Animals\\Fox\\Fox.ai ; the fox again: taken once\r\n"
                               "notes = animals/readme.txt\r\n"
                               "\r\n"
                               "[heron/subtypes]\r\n"
                               "m\r\n"
                               "f\r\n";

const char kStaffRegistry[] = "[staff]\r\n"
                              "keeper = staff/keeper/keeper.ai\r\n"
                              "handyman = staff/handyman/handyman.ai\r\n"
                              "guide = staff/guide/guide.ai\r\n";

const char kObjectRegistry[] = "[building]\r\n"
                               "snack = scenery/building/snack.ai\r\n"
                               "[foliage]\r\n"
                               "oak = scenery/foliage/oak.ai\r\n"
                               "[rocks]\r\n"
                               "boulder = scenery/rocks/boulder.ai\r\n"
                               "[fences]\r\n"
                               "wood = fences/wood/wood.ai\r\n"
                               "[tankwall]\r\n"
                               "tank = fences/tank/tank.ai\r\n"
                               "[paths]\r\n"
                               "gravel = paths/gravel.ai\r\n"
                               "[toys]\r\n"
                               "ball = scenery/toys/ball.ai\r\n"
                               "[food]\r\n"
                               "hay = food/hay/hay.ai\r\n";

// The freeform game's unlock goals: most items (the sample fence, all three kinds of staff and the hot dog stand,
// 5714, among them) from the start, the lizard from level 3. The glass tank wall's month is with the other tank walls'
// (SampleFenceMonths).
const char kUnlockGoals[] =
    "[goals]\r\n"
    "goal = start\r\n"
    "goal = later\r\n"
    "\r\n"
    "[start]\r\n"
    "rulea = 1\r\nruleb = 2\r\n"
    "value = 0\r\n"
    "targa = startItems\r\n"
    "\r\n"
    "[startItems]\r\n"
    "id = 5001\r\nid = 5002\r\nid = 5701\r\nid = 5101\r\nid = 5102\r\nid = 5103\r\nid = 5201\r\n"
    "id = 5202\r\nid = 5203\r\nid = 5204\r\nid = 5205\r\nid = 5207\r\n"
    "id = 5208\r\nid = 5209\r\nid = 5212\r\nid = 5104\r\nid = 5105\r\nid = 5714\r\n"
    "\r\n"
    "[later]\r\n"
    "rulea = 1\r\nruleb = 2\r\n"
    "value = 3\r\n"
    "targa = laterItems\r\n"
    "\r\n"
    "[laterItems]\r\n"
    "id = 5003\r\n";

} // namespace

void addCatalog(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "animal.cfg", kAnimalRegistry);
    b.addToArchive("items.kxd", "staff.cfg", kStaffRegistry);
    b.addToArchive("items.kxd", "objects.cfg", kObjectRegistry);
    b.addToArchive("items.kxd", "freeform/unlock.scn", kUnlockGoals);

    const Definition definitions[] = {
        {"animals.kxd",
         "animals/heron/heron.ai",
         "animal",
         {"animals"},
         5001,
         {"cPurchaseCost = 900", "cHabitat = 9414", "cLocation = 2", "cFamily = 4"},
         "\r\n[m/Icon]\r\nIcon = animals/heron/icon/m\r\n"
         "\r\n[m/Characteristics/Integers]\r\ncPurchaseCost = 950\r\n"
         "\r\n[1031]\r\ncName = Graureiher\r\n"},
        {"animals.kxd",
         "animals/fox/fox.ai",
         "animal",
         {"animals"},
         5002,
         {"cPurchaseCost = 700", "cHabitat = 9412", "cLocation = 1", "cFamily = 2"},
         ""},
        {"animals.kxd",
         "animals/lizard/lizard.ai",
         "animal",
         {"animals", "dinosaur"},
         5003,
         {"cPurchaseCost = 4000", "cHabitat = 9413", "cLocation = 3", "cEra = 2"},
         ""},
        {"animals.kxd",
         "animals/seal/seal.ai",
         "animal",
         {"animals", "aqua"},
         5701,
         {"cPurchaseCost = 1500", "cHabitat = 9416", "cLocation = 4"},
         ""},
        {"scenery.kxd",
         "scenery/building/snack.ai",
         "building",
         {"structures"},
         5201,
         {"cPurchaseCost = 600", "cCapacity = 4", "cFootprintX = 4", "cFootprintY = 4", "cCommerce = 1",
          "cUserStaysOutside = 1"},
         // Footprints count half tiles: the stand stands on the 2 x 2 tiles its picture covers.
         // Its picture, so that the stand can be built, the price it asks (its window sets it), the night
         // lighting of a burger stand (its sign and service window), and the needs it meets: hungry and
         // thirsty guests walk up to its counter and pay; its window's picture, a shop.
         "\r\n[Animations]\r\nidle = idle\r\n\r\n[lighting]\r\nprofile = 107\r\n"
         "\r\n[satisfies]\r\nfood\r\ndrink\r\n"
         "\r\n[Characteristics/Floats]\r\ncDefaultCost = 2.5\r\ncLowCost = 1\r\ncHighCost = 8\r\n"
         "\r\n[sells]\r\nhotdog\r\nlemonade\r\n"
         "\r\n[Characteristics/Strings]\r\ncInfoImageName = scenery/building/inshop/inshop\r\n"},
        {"scenery.kxd",
         "scenery/other/zoogate.ai",
         "building",
         {"zoogate", "structures"},
         5202,
         {"cPurchaseCost = 400"},
         // Its picture, so that the maps' gate is placed and guests find the zoo's entrance by it. The maps
         // place theirs for nothing; a second entrance bought from the buildings window has its price. A
         // handsome gate: its esthetic bonus for adult guests gives a new zoo 3 points of esthetics (the
         // gate is all that covers its tiles).
         "\r\n[Animations]\r\nidle = objects/samplegate/samplegate\r\n"
         "\r\n[estheticbonus]\r\nv = 9503\r\nv = 3\r\n"},
        {"scenery.kxd",
         "scenery/foliage/oak.ai",
         "scenery",
         {"foliage", "scenery"},
         5203,
         {"cPurchaseCost = 90", "cHabitat = 9412"},
         ""},
        // The boulder shows the large rock's picture.
        {"scenery.kxd",
         "scenery/rocks/boulder.ai",
         "scenery",
         {"rocks"},
         5204,
         {"cPurchaseCost = 40"},
         "\r\n[Animations]\r\nidle = objects/auditlrock1/idle/idle\r\n"},
        // The fences' pictures on the map are drawn with the other fences' (SampleFences).
        {"items.kxd",
         "fences/wood/wood.ai",
         "fence",
         {"fence", "habitatfences"},
         5205,
         {"cPurchaseCost = 20", "cHeight = 2"},
         "\r\n[HabitatFence]\r\ncStrength = 200\r\n"
         "\r\n[f/Animations]\r\nidle = idle\r\ndet = det\r\nbroke = broke\r\n"},
        {"items.kxd",
         "fences/tank/tank.ai",
         "fence",
         {"fence", "habitatfences"},
         5206,
         {"cPurchaseCost = 60", "cHeight = 3"},
         "\r\n[TankFence]\r\ncStrength = 500\r\n"
         "\r\n[f/Characteristics/Integers]\r\ncSeeThrough = 1\r\n"
         // Every back and front piece draws the one picture, so the tank's insides build into its own view.
         "\r\n[f/Animations]\r\nidle = idle\r\n"
         "blidle = idle\r\nmlidle = idle\r\ntlidle = idle\r\nbmidle = idle\r\nmmidle = idle\r\ntmidle = idle\r\n"
         "bridle = idle\r\nmridle = idle\r\ntridle = idle\r\nblridle = idle\r\nmlridle = idle\r\n"
         "tlridle = idle\r\ntblidle = idle\r\ntbmidle = idle\r\ntbridle = idle\r\n"},
        {"items.kxd", "paths/gravel.ai", "path", {"paths"}, 5207, {"cPurchaseCost = 10"}, ""},
        {"scenery.kxd", "scenery/toys/ball.ai", "toy", {"toys"}, 5208, {"cPurchaseCost = 50"}, ""},
        {"items.kxd", "food/hay/hay.ai", "food", {}, 5209, {"cPurchaseCost = 5"}, ""},
        // Expansion items: without an unlock goal they are there from the start.
        {"items.kxd",
         "animals/otter/otter.uca",
         "animal",
         {"animals", "aqua"},
         5005,
         {"cPurchaseCost = 1100", "cHabitat = 9416", "cLocation = 1"},
         ""},
        // Their pictures are the objects' own of their names (SampleObjects).
        {"items.kxd",
         "scenery/other/bench.ucs",
         "scenery",
         {"scenery"},
         5210,
         {"cPurchaseCost = 80", "cFootprintX = 2", "cFootprintY = 1"},
         "\r\n[Animations]\r\nidle = idle\r\n"},
        {"items.kxd",
         "scenery/rocks/pebbles.ucb",
         "scenery",
         {"rocks"},
         5211,
         {"cPurchaseCost = 15", "cFootprintX = 1", "cFootprintY = 1"},
         "\r\n[Animations]\r\nidle = idle\r\n"},
    };
    for (const Definition& d : definitions)
        b.addToArchive(d.archive, d.file, text(d));

    // The goods the snack stand sells: what each does for a guest, its name and its picture.
    b.addToArchive("items.kxd", "items/hotdog.cfg",
                   "[characteristics]\r\nnameid = 5213\r\nicon = ui/sample/items/hotdog\r\nhungerdelta = -40\r\n"
                   "adulthappydelta = 5\r\nchildhappydelta = 5\r\ntrashwhenconsumed = 1\r\n");
    b.addToArchive("items.kxd", "items/lemonade.cfg",
                   "[characteristics]\r\nnameid = 5214\r\nicon = ui/sample/items/lemonade\r\nthirstdelta = -40\r\n"
                   "adulthappydelta = 5\r\nchildhappydelta = 5\r\ntrashwhenconsumed = 1\r\n");
}

} // namespace sample

} // namespace kx1
