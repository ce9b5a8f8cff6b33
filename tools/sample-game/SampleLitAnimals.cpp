// Three plain species for the lighting checks' fixture zoo: a lion, an elephant and a giraffe, each a male and
// a female form that stands in eight directions. Bodies are solid ellipses, longer across the view when they
// face sideways, so that each direction has a silhouette of its own.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1::sample {

namespace {

struct Species {
    const char* name;
    int nameId;
    int width, height; // the frame
    int body;          // half-length of the body seen from the side
    int tall;          // the neck's height above the back
    int colour;
};

const Species kSpecies[] = {
    {"lion", 5721, 40, 32, 14, 4, cube(5, 3, 1)},
    {"elephant", 5722, 56, 44, 20, 6, grey(16)},
    {"giraffe", 5723, 40, 64, 12, 30, cube(5, 4, 0)},
    // Swimmers of a salt-water tank, for the shadow checks' marine scene.
    {"orca", 5724, 56, 28, 22, 2, grey(3)},
    {"dolphin", 5725, 48, 24, 18, 2, grey(14)},
    {"whleshrk", 6813, 64, 28, 26, 2, grey(8)},
    // A fluorescent eel for the projection checks' salt tank.
    {"morayeel", 6814, 48, 20, 18, 1, cube(3, 4, 1)},
};

std::string description(const Species& s) {
    const std::string n = s.name;
    const bool swimmer = n == "orca" || n == "dolphin" || n == "whleshrk" || n == "morayeel";
    const std::string swims = swimmer ? "swim = stand\r\nsubswim = stand\r\n" : "";
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\nDefaultSubtype = "
           "m\r\n\r\n[Member]\r\nanimals\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(s.nameId) + "\r\ncPurchaseCost = 900\r\n" +
           (n == "lion" ? "cClimbsCliffs = 0\r\ncKeeperFoodType = 2\r\n" : "") +
           "\r\n[m/Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = "
           "2\r\ncNumberAnimalsMax = 8\r\n" +
           (n == "lion" ? "cPrey = 5004\r\n" : "") + // the lion hunts the plains zebra
           // Three steps of water: a tank's walls at least 4. Trained well, it refuses a trick only when unhappy.
           (n == "orca" ? "cDepth = 3\r\ncSkipTrickHappiness = 20\r\n" : "") +
           // The swimmers' own form: they live under water in a salt-water tank, kept by marine specialists.
           (swimmer ? "cSwims = 1\r\ncSaltWater = 1\r\ncUnderwater = 1\r\ncKeeper = 9552\r\ncSlowRate = 40\r\n"
                      "cMediumRate = 60\r\ncFastRate = 80\r\n"
                    : "") +
           "\r\n[m]\r\nanimPath = animals/" + n + "/m\r\n\r\n[f]\r\nanimPath = animals/" + n +
           "/f\r\n\r\n[m/Animations]\r\nstand = stand\r\nidle = stand\r\nwalk = stand\r\n" + swims +
           "\r\n[f/Animations]\r\nstand = stand\r\nidle = stand\r\nwalk = stand\r\n" + swims +
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + n + "\r\n" + marineShowTricks(n);
}

// The body across the view for the sideways directions, foreshortened for those facing the viewer or away.
void paint(Picture& p, const Species& s, int direction, bool female) {
    const int cx = s.width / 2, ground = s.height - 4;
    const int side = direction % 4 == 2 ? s.body : direction % 2 == 1 ? s.body * 3 / 4 : s.body / 2;
    const int back = ground - 10;
    p.ellipse(cx, back, side, 6, s.colour);
    for (int leg : {-side + 2, side - 3})
        p.rect(cx + leg, back, cx + leg + 2, ground, s.colour);
    // The head ahead of the body on the side it faces; a female's is smaller.
    const int ahead = direction == 0 || direction == 4 ? 0 : direction < 4 ? side : -side;
    p.rect(cx + ahead - 1, back - s.tall, cx + ahead + 2, back, s.colour);
    p.ellipse(cx + ahead, back - s.tall, female ? 3 : 4, 3, s.colour);
}

} // namespace

void addLitAnimals(SampleGameBuilder& b) {
    std::vector<std::string> names;
    for (const Species& s : kSpecies)
        names.push_back(s.name);
    b.addToArchive("items.kxd", "litanimals.cfg",
                   speciesRegistry("The lighting checks' species of the sample game", names));
    for (const Species& s : kSpecies) {
        b.addToArchive("animals.kxd", std::string("animals/") + s.name + ".ai", description(s));
        for (const char* form : {"m", "f"})
            addSpeciesPose(b, s.name, form, "stand", s.width, s.height, kInterfacePalette,
                           [&](Picture& p, int d) { paint(p, s, d, form[0] == 'f'); });
    }
}

} // namespace kx1::sample
