// The marine show pieces of the sample game: the orca's and the dolphin's tricks (plain ones, one played with
// the orca ball toy, one on the show stage and the treat handed out between tricks), the orca's ball and beach
// poses, the orca ball, the show stage, a grandstand that faces its show tank with two doors on the land side,
// a marine plant that only grows on a tank floor, the dolphin zoo's kelp and its rock with a picture of its own,
// and an open flat park large enough for the show fixtures.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace kx1::sample {

namespace {

const int kOrcaBallId = 6801;
const int kStageId = 6811;

std::string trick(const std::string& key, int id, const std::string& extra) {
    return "[m/tricks/" + key + "]\r\nid = " + std::to_string(id) + "\r\n" + extra;
}

// A trick's behaviour: the animal plays the given pose (its stand pose unless named) for some seconds.
std::string trickSet(const std::string& set, const std::string& pose = "stand", int seconds = 2) {
    return "[m\\BehaviorSet\\" + set + "]\r\nf = fPlayTime(" + pose + ", " + std::to_string(seconds) + ")\r\n";
}

// A trick played with a toy that its art carries: the placed toy is hidden while the pose plays.
std::string toyTrickSet(const std::string& set, const std::string& pose) {
    return "[m\\BehaviorSet\\" + set + "]\r\nf = fEnterBuilding()\r\nf = fPlayTime(" + pose +
           ", 2)\r\nf = fExitBuilding()\r\n";
}

std::string scenery(int nameId, const std::string& name, const std::string& member, const std::string& integers,
                    const std::string& art) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
           "\r\n[Member]\r\n" +
           member + "\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = 125\r\n" + integers + "\r\n[Animations]\r\nidle = " + art +
           "\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/snack\r\n";
}

std::string building(int nameId, const std::string& name, const std::string& integers, const std::string& extra,
                     const std::string& art) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
           "\r\n[Member]\r\nstructures\r\n"
           "\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(nameId) + "\r\ncPurchaseCost = 500\r\n" + integers + "\r\n[Animations]\r\nidle = " + art +
           "\r\n" + extra + "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name +
           "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/snack\r\n";
}

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// The orca's trick poses, two frames each in eight directions: a body with a red ball bouncing on its nose, or
// the body lying on a sand-coloured stage with its tail raised.
void addOrcaPose(SampleGameBuilder& b, const std::string& pose) {
    const int w = 56, h = 28, body = grey(3);
    for (const char* form : {"m", "f"}) {
        const std::string folder = std::string("animals/orca/") + form + "/" + pose;
        b.addToArchive("animals.kxd", folder + "/" + pose + ".ani",
                       testkit::aniFile({{"animals", "orca", form, pose},
                                         {std::begin(kDirections), std::end(kDirections)},
                                         -w / 2,
                                         w / 2,
                                         -(h - 4),
                                         4}));
        for (int d = 0; d < 8; ++d) {
            testkit::ArtFile f;
            f.form = testkit::ArtFile::Form::B;
            f.frameTime = 250;
            f.palette = kInterfacePalette;
            const int side = d % 4 == 2 ? 22 : d % 2 == 1 ? 16 : 11;
            const int ahead = d == 0 || d == 4 ? 0 : d < 4 ? side - 3 : 3 - side;
            for (int frame = 0; frame < 2; ++frame) {
                Picture p(w, h);
                if (pose == "ball") {
                    p.ellipse(w / 2, h - 10, side, 5, body);
                    p.ellipse(w / 2 + ahead, h - 19 - 3 * frame, 4, 4, cube(5, 0, 0));
                } else {
                    p.rect(w / 2 - side - 2, h - 7, w / 2 + side + 2, h - 4, cube(5, 4, 2));
                    p.ellipse(w / 2, h - 10, side, 4, body);
                    p.rect(w / 2 - ahead - 1, h - 16 - 2 * frame, w / 2 - ahead + 1, h - 10, body);
                }
                f.frames.push_back(p.frame(int16_t(w / 2), int16_t(h - 4)));
            }
            b.addToArchive("animals.kxd", folder + "/" + kDirections[d], testkit::graphicFile(f));
        }
    }
}

// A heap of three grey stones on the tank floor, lit from above, a dark crevice between them.
void aquariumRock(Picture& p, int view) {
    const int foot = 28, turn = view % 2 ? 1 : -1;
    p.ellipse(20, foot, 18, 4, kShadow);
    p.ellipse(20 - 7 * turn, foot - 7, 10, 7, grey(10));
    p.ellipse(20 + 8 * turn, foot - 6, 9, 6, grey(13));
    p.ellipse(20, foot - 14, 8, 7, grey(16));
    p.ellipse(18, foot - 18, 4, 2, grey(22));
    p.line(20 + 2 * turn, foot - 8, 20 + 3 * turn, foot - 2, grey(4), 2);
}

} // namespace

std::string marineShowTricks(const std::string& species) {
    if (species == "orca")
        return "\r\n[m/tricks]\r\ntrick = finswim\r\ntrick = spit\r\ntrick = ballplay\r\ntrick = beach\r\n"
               "trick = treat\r\n" +
               // Worth less each time it is played straight after itself.
               trick("finswim", 6802, "complexity = 1\r\nsatisfaction = 6\r\nsatisfactiondelta = 2\r\n") +
               trick("spit", 6803, "complexity = 1\r\nsatisfaction = 4\r\n") +
               // Played with the orca ball, which is matched by its name id, in water at least four steps deep.
               trick("ballplay", 6804,
                     "type = 1\r\nbuilding = " + std::to_string(kOrcaBallId) +
                         "\r\nsatisfaction = 8\r\nminimumdepth = 4\r\n") +
               // Slides out onto the show stage and back.
               trick("beach", 6808,
                     "type = 1\r\nbuilding = " + std::to_string(kStageId) +
                         "\r\ncomplexity = 2\r\nsatisfaction = 7\r\n") +
               // The fish the specialist hands out between tricks: never listed for the player's script.
               trick("treat", 6812, "type = 3\r\nvisible = 0\r\n") +
               // The plain tricks last long enough for the audience's cheer to run through to its seated end.
               trickSet("bfinswim", "stand", 6) + trickSet("bspit", "stand", 6) +
               toyTrickSet("borcaballballplay0", "ball") + trickSet("bstagebeach0", "beach") + trickSet("btreat") +
               // The ball and beach poses of both sexes.
               "\r\n[m/Animations]\r\nball = ball\r\nbeach = beach\r\n"
               "\r\n[f/Animations]\r\nball = ball\r\nbeach = beach\r\n";
    if (species == "dolphin")
        return "\r\n[m/tricks]\r\ntrick = airflip\r\ntrick = tailwalk\r\n" +
               trick("airflip", 6805, "complexity = 1\r\nsatisfaction = 7\r\n") +
               trick("tailwalk", 6806, "complexity = 1\r\nsatisfaction = 5\r\n") + trickSet("bairflip") +
               trickSet("btailwalk");
    return "";
}

testkit::ZooArchiveSpec flatPark() {
    testkit::ZooArchiveSpec flat = walledMap(96, 2, 93, 80, "Flat Gate");
    uint32_t id = uint32_t(flat.entities.size()) + 1;
    for (uint32_t x = 1; x <= 6; ++x) // the road in from the gate
        flat.entities.push_back(testkit::entityAt("paths", "paths", "sampleasphalt", x + 0.5, 80.5, id++, 0));
    return flat;
}

void addMarineShows(SampleGameBuilder& b) {
    const std::string a = "scenery.kxd";
    const std::string art = "objects/snack/idle/idle";
    addOrcaPose(b, "ball");
    addOrcaPose(b, "beach");
    b.addToArchive(a, "scenery/toys/orcaball.ai",
                   scenery(kOrcaBallId, "Orca Ball", "toys",
                           "cUnderwater = 1\r\ncShow = 1\r\ncHideBuilding = 1\r\ncFootprintX = 1\r\ncFootprintY = "
                           "1\r\n",
                           art));
    // The show stage the orca beaches itself on.
    b.addToArchive(a, "scenery/toys/stage.ai",
                   scenery(kStageId, "Show Stage", "toys",
                           "cUnderwater = 1\r\ncShow = 1\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n", art));
    // Grows only on the floor of a filled tank.
    b.addToArchive(a, "scenery/foliage/britstar.ai",
                   scenery(6807, "Brittle Star", "foliage",
                           "cUnderwater = 1\r\ncOnlySwims = 1\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n", art));
    // The dolphin tanks' kelp is the closing blocks' one.
    b.addToArchive(a, "scenery/other/aqrock3.ai",
                   scenery(6809, "Aquarium Rock", "rocks", "cUnderwater = 1\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n",
                           "objects/aqrock3/idle/idle"));
    addIdleViews(b, "aqrock3", 40, 32, 28, aquariumRock);
    // Faces its show tank: four tiles ahead of it lies the tank it serves; its doors are behind it.
    b.addToArchive(a, "scenery/building/gstand.ai",
                   building(6810, "Grandstand",
                            "cCapacity = 20\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncUserStaysOutside = 1\r\n",
                            "\r\n[Characteristics/Floats]\r\ncUpkeep = 40\r\n"
                            "\r\n[satisfies]\r\ngrandstand\r\n"
                            "\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = -32;96;32;96\r\n" +
                                grandstandSeats(),
                            "objects/gstand/idle/idle"));

    const testkit::ZooArchiveSpec flat = flatPark();
    b.addToArchive("maps.kxd", "maps/sampleflat.zoo", testkit::zooFile(flat));
    b.addToArchive("scenarios.kxd", "freeform/sampleflat.scn", "[freeform]\r\nname=18015\r\n");
    b.addToArchive("scenarios.kxd", "freeform/sampleflat.txt", "A flat open park for the show fixtures.\r\n");
    addMapPreview(b, "scenarios.kxd", "freeform/sampleflat", flat);
}

} // namespace kx1::sample
