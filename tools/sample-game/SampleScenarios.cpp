// The sample game's scenario lists, two scenarios of its own beside the goal files, the freeform map list
// with a preview picture and a description for each map, and the pictures of a locked scenario.

#include "ArtWriter.h"
#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "SamplePreviews.h"

#include <string>
#include <tuple>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::rgb;

// Three scenarios: the lakeside one open from the start, the ridge one opened by winning it, and an island
// one that needs the second expansion and the ridge.
const char kScenarioList[] = "[ba]\r\n"
                             "scenario=scenario/sample/lakeside.scn\r\n"
                             "name=18001\r\n"
                             "unlocks=samplelake\r\n"
                             "[ca]\r\n"
                             "scenario=scenario/sample/ridge.scn\r\n"
                             "name=18002\r\n"
                             "locks=samplelake\r\n"
                             "unlocks=sampleridge\r\n"
                             "[sampleisle]\r\n"
                             "scenario=scenario/sample/isle.scn\r\n"
                             "name=18003\r\n"
                             "expansion=2\r\n"
                             "locks=samplelake;sampleridge\r\n"
                             "unlocks=sampleisle\r\n";

// A later list file: it renames the island scenario and adds nothing else.
const char kScenarioListMore[] = "[sampleisle]\r\n"
                                 "scenario=scenario/sample/isle.scn\r\n"
                                 "name=18004\r\n"
                                 "expansion=2\r\n"
                                 "locks=samplelake;sampleridge\r\n"
                                 "unlocks=sampleisle\r\n";

const char kRidge[] = "; Keep the ridge zoo running for two years\r\n"
                      "[desc]\r\n"
                      "name=18002\r\n"
                      "story=SAMPLE_RIDGE\r\n"
                      "iconp=ui/scenario/pending\r\n"
                      "iconc=ui/scenario/done\r\n"
                      "iconf=ui/scenario/failed\r\n"
                      "lockedstory=18012\r\n"
                      "lockedpicture=ui/scenario/samplelock/samplelock\r\n"
                      "expansion=0\r\n"
                      "[start]\r\n"
                      "setcash=20000\r\n"
                      "triggers=welcome\r\n"
                      "[goals]\r\n"
                      "goal=money\r\n"
                      "[money]\r\n"
                      "rulea=1\r\n"
                      "ruleb=7\r\n"
                      "value=60000\r\n"
                      "text=18010\r\n";

// The island zoo: bring 60 guests over the bridge. Its notes above the sections name the same work in words.
const char kIsle[] = "; $Id: isle.scn 3 $\r\n"
                     "; Build a bridge to the island\r\n"
                     "; \"Show the island's birds to the guests\"\r\n"
                     "[desc]\r\n"
                     "name=18004\r\n"
                     "story=SAMPLE_ISLE\r\n"
                     "iconp=ui/scenario/pending\r\n"
                     "iconc=ui/scenario/done\r\n"
                     "iconf=ui/scenario/failed\r\n"
                     "expansion=2\r\n"
                     "[start]\r\n"
                     "setcash=0\r\n"
                     "triggers=welcome\r\n"
                     "[goals]\r\n"
                     "goal=guests\r\n"
                     "[guests]\r\n"
                     "rulea=1\r\n"
                     "ruleb=3\r\n"
                     "value=60\r\n"
                     "text=18031\r\n";

const char kFreeformList[] = "; Small maps\r\n"
                             "[freeform]\r\n"
                             "freeform=freeform/samplesmall.scn\r\n"
                             "; Large maps\r\n"
                             "freeform=freeform/samplelarge.scn\r\n"
                             "freeform=freeform/samplewalled.scn\r\n"
                             "; Medium maps\r\n"
                             "freeform=freeform/samplelab.scn\r\n"
                             "freeform=freeform/samplebooks.scn\r\n"
                             "freeform=freeform/samplebare.scn\r\n"
                             "freeform=freeform/samplecramped.scn\r\n"
                             "freeform=freeform/sampleflat.scn\r\n"
                             "freeform=freeform/samplelandjoin.scn\r\n";

// One map of the list: its title string and its preview.
std::string freeformFile(int nameId, const std::string& stem) {
    std::string text =
        "[freeform]\r\nname=" + std::to_string(nameId) + "\r\nicon=freeform/" + stem + "/" + stem + "\r\n";
    // The small map's pen starts as a finished exhibit; both maps have the freeform goals.
    text += std::string("[start]\r\nextragoals=") + kFreeformGoalsFile + "\r\n";
    if (stem == "samplesmall")
        text += "design=maps/samplesmall.kx1map\r\n";
    return text;
}

// The lock pictures' palette: they draw with its black (0) and its light grey (4).
const std::vector<uint32_t> kLockColours = {rgb(0, 0, 0),       rgb(70, 150, 60),   rgb(40, 90, 200),
                                            rgb(150, 140, 120), rgb(230, 230, 210), rgb(255, 0, 255)};

// A padlock on grey: the picture of a locked scenario of the sample's own family.
std::string lockPicture(const std::string& palette) {
    testkit::ArtFile f;
    f.palette = palette;
    f.frames = {testkit::frameFromPicture(64, 64, [](int x, int y) {
        const int dx = x - 32, dy = y - 24;
        const bool shackle = y < 30 && dx * dx + dy * dy < 196 && dx * dx + dy * dy >= 100;
        const bool body = x >= 18 && x < 46 && y >= 30 && y < 54;
        return shackle || body ? 0 : 4;
    })};
    return testkit::graphicFile(f);
}

} // namespace

void addScenarios(SampleGameBuilder& b) {
    const std::string archive = "scenarios.kxd";
    b.addToArchive(archive, "scenar01.cfg", kScenarioList);
    b.addToArchive(archive, "scenar02.cfg", kScenarioListMore);
    b.addToArchive(archive, "scenario/sample/ridge.scn", kRidge + scenarioWelcome(1, "SAMPLE_RIDGE_WELCOME"));
    b.addToArchive(archive, "scenario/sample/start.txt", "A zoo on a windy ridge waits for its keeper.\r\n");
    b.addToArchive(archive, "scenario/sample/isle.scn", kIsle + scenarioWelcome(1, "SAMPLE_ISLE_WELCOME"));

    b.addToArchive(archive, "freeform.cfg", kFreeformList);
    for (auto [stem, nameId, text, map] :
         {std::tuple{"samplesmall", 18005,
                     "A small meadow with a pond, a fenced exhibit, a hut by its road and a raised rock shelf.",
                     smallMap(106)},
          std::tuple{"samplelarge", 18006, "A wide valley with a river and a long path.", largeMap(106)}}) {
        const std::string s = stem;
        b.addToArchive(archive, "freeform/" + s + ".scn", freeformFile(nameId, s));
        b.addToArchive(archive, "freeform/" + s + ".txt", std::string(text) + "\r\n");
        addMapPreview(b, archive, "freeform/" + s, map);
    }

    const std::string palette = testkit::palFile(kLockColours);
    for (const char* folder : {"lock", "lockj", "lockk", "samplelock"}) {
        const std::string f = std::string("ui/scenario/") + folder;
        b.addToArchive(archive, f + "/N", lockPicture(f + "/" + folder + ".pal"));
        b.addToArchive(archive, f + "/" + folder + ".pal", palette);
    }
}

} // namespace sample

} // namespace kx1
