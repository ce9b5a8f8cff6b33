// Forest Zoo of the scenario-check set: a walled map whose gate stands between two side pieces that close the
// gap in the wall, and two hidden goals that each send the zoo a new animal in a crate near the entrance (a
// male, then a female). Part of the scenario-check set's archive, laid into a copy of the game only by a check
// run.

#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <cstdint>
#include <map>
#include <string>

namespace kx1 {

namespace sample {

namespace {

constexpr uint32_t kSize = 48;
constexpr uint32_t kWallLow = 15, kWallHigh = 44; // the tiles inside the wall
constexpr uint32_t kGateRow = 40;                 // the gate's row in the west wall, and the road's

// The two goals that hand out an animal never come true by themselves: a player meets them by a scenario's own
// means, the checks by hand. Each opens the same panel about the crate.
const char kForestZoo[] = "[desc]\r\n"
                          "name=16127\r\n"
                          "story=SAMPLE_FOREST\r\n"
                          "iconp=ui/scenario/iconp/iconp\r\n"
                          "iconc=ui/scenario/iconc/iconc\r\n"
                          "iconf=ui/scenario/iconf/iconf\r\n"
                          "[start]\r\n"
                          "triggers=welcome\r\n"
                          "[goals]\r\n"
                          "goal=guests;h;i\r\n"
                          "[guests]\r\n"
                          "rulea=1\r\n"
                          "ruleb=3\r\n"
                          "value=60\r\n"
                          "text=16131\r\n"
                          "[h]\r\n"
                          "rulea=1\r\n"
                          "ruleb=7\r\n"
                          "value=2000000000\r\n"
                          "hidden=1\r\n"
                          "trulea=5\r\n"
                          "truleb=0\r\n"
                          "targa=5004\r\n"
                          "targb=701\r\n"
                          "[i]\r\n"
                          "rulea=1\r\n"
                          "ruleb=7\r\n"
                          "value=2000000000\r\n"
                          "hidden=1\r\n"
                          "trulea=5\r\n"
                          "truleb=1\r\n"
                          "targa=5004\r\n"
                          "targb=701\r\n"
                          "[701]\r\n"
                          "longtext1=16128\r\n"
                          "ok=1\r\n";

// A length of wall that flanks the zoo gate: two tiles wide once turned to face along the wall, drawn with the
// gate's art.
const char kGateSide[] = "; Sample building written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
                         "\r\n[Characteristics/Integers]\r\ncNameID = 0\r\ncFootprintX = 2\r\ncFootprintY = 4\r\n"
                         "\r\n[Animations]\r\nidle = objects/samplegate/samplegate\r\n"
                         "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Gate Side Piece\r\n";

const char kRegistry[] = "; The Forest Zoo's buildings\r\n[building]\r\ngateside = scenery/other/gateside.ai\r\n";

testkit::ZooArchiveSpec forestMap() {
    testkit::ZooArchiveSpec s = walledMap(kSize, kWallLow, kWallHigh, kGateRow, "Forest Gate");
    uint32_t id = uint32_t(s.entities.size()) + 1;
    // The wall leaves a gap of three rows round the gate; a side piece on each side of it closes the rest,
    // half outside the wall line and half inside.
    for (uint32_t row : {kGateRow - 1, kGateRow + 1})
        s.entities.push_back(
            testkit::entityAt("building", "other", "gateside", kWallLow, row + 0.5, id++, 6, "Gate Side Piece"));
    for (uint32_t x = kWallLow - 1; x <= kWallHigh; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, kGateRow + 0.5, id++));
    return s;
}

} // namespace

void addForestZoo(SampleGameBuilder& b, const std::string& archive) {
    b.addToArchive(archive, "scenario/scn04/scn04.scn", kForestZoo + scenarioWelcome(1, "SAMPLE_FOREST_WELCOME"));
    const testkit::ZooArchiveSpec map = forestMap();
    b.addToArchive(archive, "scenario/scn04/scn04.zoo", testkit::zooFile(map));
    addMapPreview(b, archive, "scenario/scn04/scn04", map);
    b.addToArchive(archive, "scenery/other/gateside.ai", kGateSide);
    b.addToArchive(archive, "forestzoo.cfg", kRegistry);
}

void addForestZooTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts) {
    strings[16127] = u"Forest Zoo";
    strings[16128] = u"A new animal has come to the zoo: it waits in its crate near the entrance.";
    texts["SAMPLE_FOREST"] = "A zoo in a clearing of the forest, behind its old stone wall.\r\n";
    texts["SAMPLE_FOREST_WELCOME"] = "Welcome to Forest Zoo.\r\nBring in 60 guests to the clearing behind the old "
                                     "wall. The Goals button lists your goals.\r\n";
}

} // namespace sample

} // namespace kx1
