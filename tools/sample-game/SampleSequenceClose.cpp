// What the default sequence's closing blocks reach for: the HUD's Undo, Snap Shot and three Hide buttons with
// the guest meter, above the view pad; the weak small chain fence, a lean-to shelter and an elephant house, kelp
// for the tanks, and the gazelle, the komodo dragon and the hammerhead (walking or swimming with the zebra's art).

#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1::sample {

namespace {

const char kRegistry[] = "; What the default sequence's closing blocks buy\r\n"
                         "[fences]\r\n"
                         "smchain = fences/smchain/smchain.ai\r\n"
                         "[animals]\r\n"
                         "gazelle = animals/gazelle.ai\r\n"
                         "komodo = animals/komodo.ai\r\n"
                         "hhshark = animals/hhshark.ai\r\n"
                         "[gazelle/subtypes]\r\nm\r\nf\r\n"
                         "[komodo/subtypes]\r\nm\r\nf\r\n"
                         "[hhshark/subtypes]\r\nm\r\nf\r\n";

// A weak, low chain fence: a bear breaks it, a gazelle jumps it.
const char kSmallChain[] = "; Sample fence written for the KX1-Engine test game\r\n"
                           "[Global]\r\nType = fence\r\n"
                           "\r\n[Member]\r\nfence\r\nhabitatfences\r\n"
                           "\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = Small Chain Fence\r\n"
                           "\r\n[Icon]\r\nIcon = ui/sample/items/chainlnk\r\n"
                           "\r\n[Characteristics/Integers]\r\ncNameID = 5890\r\ncPurchaseCost = 40\r\ncHeight = 1\r\n"
                           "\r\n[HabitatFence]\r\n"
                           "\r\n[f/Characteristics/Integers]\r\ncLife = 6\r\ncDecayedLife = 3\r\ncDecayDelta = 20\r\n"
                           "cStrength = 40\r\ncSeeThrough = 1\r\ncIsJumpable = 1\r\n"
                           "\r\n[g/Characteristics/Integers]\r\ncPurchaseCost = 40\r\ncSeeThrough = 1\r\n"
                           "\r\n[f/Animations]\r\nidle = idle\r\ndet = det\r\nbroke = broke\r\n"
                           "\r\n[g/Animations]\r\nidle = idle\r\n";

// A 2 x 1 shelter for two animals; its door one tile in front.
const char kLeanTo[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                       "\r\n[Characteristics/Integers]\r\ncNameID = 5891\r\ncPurchaseCost = 200\r\n"
                       "cFootprintX = 2\r\ncFootprintY = 1\r\ncCapacity = 2\r\ncShelter = 1\r\ncHideUser = 1\r\n"
                       "cTimeInside = 5\r\n"
                       "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n"
                       "\r\n[satisfies]\r\nanimalrest\r\n"
                       "\r\n[slots]\r\nname = den\r\n[den]\r\ncapacity = 2\r\nentrpos = 0;64\r\n"
                       "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Lean-To\r\n";

const char kElephantHouse[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
                              "\r\n[Characteristics/Integers]\r\ncNameID = 5892\r\ncPurchaseCost = 900\r\n"
                              "cFootprintX = 4\r\ncFootprintY = 4\r\ncCapacity = 2\r\ncShelter = 1\r\n"
                              "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n"
                              "\r\n[satisfies]\r\nanimalrest\r\n"
                              "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Elephant House\r\n";

// The one kelp of the sample: a tank plant (the closing blocks' tank contents, the show fixtures' dolphin tanks),
// tall but walkable, so a swimmer goes over it and it raises no tank's least wall height (the parity suite).
const char kKelp[] = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                     "\r\n[Member]\r\nfoliage\r\n"
                     "\r\n[Characteristics/Integers]\r\ncNameID = 5893\r\ncPurchaseCost = 30\r\n"
                     "cFootprintX = 1\r\ncFootprintY = 1\r\ncUnderwater = 1\r\ncFoliage = 1\r\n"
                     "cHeight = 6\r\nWalkable = 1\r\n"
                     "\r\n[Animations]\r\nidle = objects/kelp/idle/idle\r\n"
                     "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Kelp\r\n";

// Three brown-green fronds rising from a holdfast on the tank floor, each with its blades, leaning a little to the
// side the view turns it.
void kelp(Picture& p, int view) {
    const int foot = 52, lean = view % 2 ? 2 : -2;
    p.ellipse(16, foot, 8, 2, kShadow);
    for (int f = 0; f < 3; ++f) {
        const int x0 = 11 + 5 * f, top = 8 + 8 * (f % 2), colour = f == 1 ? cube(1, 3, 0) : cube(2, 3, 0);
        const int x1 = x0 + lean * (f + 1);
        p.line(x0, foot, x1, top, colour, 2);
        for (int y = foot - 8; y > top + 2; y -= 9) {
            const int x = x0 + (x1 - x0) * (foot - y) / (foot - top);
            p.ellipse(x + (y / 9 % 2 ? 3 : -3), y, 3, 2, cube(1, 4, 1));
        }
    }
    p.ellipse(16, foot - 1, 5, 2, cube(1, 1, 0));
}

// The hammerhead is kept by a marine specialist; hungry, it swims to the food put down in its tank and eats it.
const char kSharkMeals[] = "\r\n[m\\BehaviorSet\\bFindKeeperFood]\r\nf = fWalk(keeperfood, 1)\r\n"
                           "\r\n[m\\BehaviorSet\\bEat]\r\nf = fFaceTowardFood()\r\nf = fPlayTime(stand, 4)\r\n";

} // namespace

void addClosingHudButtons(Layout& hud, int padId) {
    const testkit::LytWriter::Keys above{{"anchor", std::to_string(padId)}, {"layer", "2"}};
    hud.icon(1075, 6, -24, 20, 20, "left", u"Undo what you last built.", above);
    hud.icon(1099, 30, -24, 20, 20, "info", u"Snap Shot: a picture of your zoo.", above);
    // The Hide buttons show their part of the zoo while they are down.
    const testkit::LytWriter::Keys toggle{{"anchor", std::to_string(padId)}, {"layer", "2"}, {"state", "2048"}};
    hud.icon(1066, 54, -24, 20, 20, "plus", u"Hide or show the foliage.", toggle);
    hud.icon(1067, 78, -24, 20, 20, "house", u"Hide or show the buildings.", toggle);
    hud.icon(1068, 102, -24, 20, 20, "people", u"Hide or show the guests.", toggle);
    // The guest meter, named, in a box of its own over the world.
    hud.well(2, -44, 124, 18, above);
    hud.label(u"Guests", 6, -42, 40, kSmall, "", {{"anchor", std::to_string(padId)}, {"layer", "3"}});
    hud.bar(1013, 46, -38, 76, u"Guest happiness: %d of 100.", {"barbad", "barmiddle", "bargood"},
            {{"anchor", std::to_string(padId)}, {"layer", "3"}, {"transition", "34"}, {"transition", "67"}});
}

void addZooStatusClose(Layout& window, int width) {
    // The zoo status window's own close button, over the window's standard one.
    window.element("statusclose", "UIButton",
                   join(at(4134, width - 6 - kCloseSize, 6, kCloseSize, kCloseSize),
                        {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "3"}}));
}

void addSequenceClose(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "sequenceclose.cfg", kRegistry);
    b.addToArchive("items.kxd", "fences/smchain/smchain.ai", kSmallChain);
    addTankWallArt(b, "smchain", "fences/smchain/smchain.pal", 150, 150, 160);
    addWornFenceArt(b, "smchain", "fences/smchain/smchain.pal");
    b.addToArchive("scenery.kxd", "scenery/other/leanto1.ai", kLeanTo);
    b.addToArchive("scenery.kxd", "scenery/building/elehous1.ai", kElephantHouse);
    b.addToArchive("scenery.kxd", "scenery/foliage/kelp.ai", kKelp);
    addIdleViews(b, "kelp", 32, 56, 52, kelp);
    b.addToArchive("animals.kxd", "animals/gazelle.ai",
                   walkingSpecies("Gazelle", "gazelle", 5894, 700, "cIsJumper = 1\r\n", "", 2));
    b.addToArchive("animals.kxd", "animals/komodo.ai",
                   walkingSpecies("Komodo Dragon", "komodo", 5895, 1500, "", "", 2));
    b.addToArchive(
        "animals.kxd", "animals/hhshark.ai",
        walkingSpecies("Hammerhead Shark", "hhshark", 5896, 3000,
                       "cUnderwater = 1\r\ncSwims = 1\r\ncDepth = 1\r\ncKeeperFoodType = 11\r\ncKeeper = 9552\r\n",
                       kSharkMeals, 2));
}

} // namespace kx1::sample
