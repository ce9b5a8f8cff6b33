// What the default sequence's path, walkway and animal blocks buy in the sample game: the raised-path type
// "path" (Concrete, $25 a tile), an acacia among the foliage, the zebra released from the start, and enough
// further species (kept locked) that more than forty animal types load, each with its own picture in the buy
// lists. The maintenance worker it hires is the staff blocks' one.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kx1 {

namespace sample {

namespace {

constexpr int kConcreteNameId = 5851;
constexpr int kAcaciaNameId = 5852;
constexpr int kFirstSpeciesId = 5860;
constexpr int kExtraSpecies = 28;

std::string speciesKey(int i) {
    char name[24];
    std::snprintf(name, sizeof name, "seqsp%02d", i + 1);
    return name;
}

// The further species' coats, as colour cube levels (0 to 5 a channel), in the order the adopt list shows them
// (by price): each differs in hue or shade from the ones beside it.
constexpr int kCoats[kExtraSpecies][3] = {
    {5, 1, 1}, {1, 3, 5}, {5, 5, 1}, {3, 1, 4}, {1, 4, 1}, {5, 3, 1}, {1, 4, 4}, {5, 2, 4}, {3, 2, 1}, {4, 4, 4},
    {2, 5, 1}, {1, 1, 3}, {5, 4, 3}, {0, 3, 2}, {4, 1, 2}, {2, 4, 5}, {4, 3, 0}, {4, 2, 5}, {2, 3, 1}, {5, 4, 5},
    {1, 2, 2}, {5, 2, 0}, {3, 5, 3}, {2, 1, 1}, {4, 5, 2}, {3, 3, 5}, {5, 5, 3}, {2, 2, 2},
};

std::string iconName(int i) {
    return "ui/sample/items/" + speciesKey(i);
}

// The zebra's picture in the species' coat: stripes at half its levels on a light coat, three levels lighter on a
// dark one.
Picture grazerIcon(int i) {
    const auto [r, g, b] = kCoats[i];
    const bool light = std::max({r, g, b}) >= 4;
    auto stripe = [light](int level) { return light ? level / 2 : std::min(level + 3, 5); };
    Picture p = zebraIcon();
    p.recolour(kWhite, cube(r, g, b));
    p.recolour(grey(2), cube(stripe(r), stripe(g), stripe(b)));
    p.recolour(grey(4), cube(stripe(r), stripe(g), stripe(b)));
    return p;
}

std::string registry() {
    std::string out = "; The default sequence's purchases\r\n"
                      "[paths]\r\npath = paths/path.ai\r\n"
                      "[foliage]\r\nacacia = scenery/foliage/acacia.ai\r\n"
                      "[animals]\r\n";
    for (int i = 0; i < kExtraSpecies; ++i)
        out += speciesKey(i) + " = animals/" + speciesKey(i) + ".ai\r\n";
    return out;
}

// Released at level 0: the zebra, the path and the acacia. The further species stay locked, so the buy lists
// keep their pages.
const char kUnlocks[] = "[goals]\r\ngoal = seqitems\r\n\r\n[seqitems]\r\nvalue = 0\r\ntarga = seqItemIds\r\n\r\n"
                        "[seqItemIds]\r\nid = 5004\r\nid = 5851\r\nid = 5852\r\n";

std::string species(int i) {
    const std::string number = std::to_string(i + 1);
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\n"
           "\r\n[Member]\r\nanimals\r\n"
           "\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(kFirstSpeciesId + i) + "\r\ncPurchaseCost = " + std::to_string(500 + 25 * i) +
           "\r\n\r\n[m/Characteristics/Integers]\r\ncHabitat = 9412\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n"
           "\r\n[m]\r\nanimPath = animals/zebra/m\r\n"
           "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Sample Grazer " +
           number + "\r\n\r\n[Icon]\r\nIcon = " + iconName(i) + "\r\n";
}

} // namespace

// The raised-path type the fixtures lay and the walkway tool builds: its definition with its pieces' art.
std::string concretePathType() {
    return "[Global]\r\nType = path\r\n\r\n[Member]\r\npaths\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(kConcreteNameId) +
           "\r\ncPurchaseCost = 25\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Concrete\r\n"
           "\r\n[Icon]\r\nIcon = ui/sample/items/gravel\r\n\r\n[animations]\r\nidle=idle\r\n";
}

void addSequenceAnimals(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "seqpurchases.cfg", registry());
    b.addToArchive("items.kxd", "freeform/unlockseq.scn", kUnlocks);
    b.addToArchive("scenery.kxd", "scenery/foliage/acacia.ai",
                   "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                   "\r\n[Member]\r\nfoliage\r\n"
                   "\r\n[Icon]\r\nIcon = ui/sample/items/oak\r\n"
                   "\r\n[Characteristics/Integers]\r\ncNameID = " +
                       std::to_string(kAcaciaNameId) +
                       "\r\ncPurchaseCost = 120\r\ncHabitat = 9412\r\ncFoliage = 1\r\n"
                       "\r\n[Animations]\r\nidle = objects/oak/idle/idle\r\n"
                       "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Acacia\r\n");
    for (int i = 0; i < kExtraSpecies; ++i) {
        b.addToArchive("animals.kxd", "animals/" + speciesKey(i) + ".ai", species(i));
        addStillAnimation(b, "items.kxd", iconName(i), grazerIcon(i), kInterfacePalette);
    }
}

} // namespace sample

} // namespace kx1
