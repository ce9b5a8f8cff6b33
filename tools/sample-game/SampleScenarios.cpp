// The sample game's scenario lists, two scenarios of its own beside the goal files, the freeform map list
// with a preview picture and a description for each map, and the pictures of a locked scenario.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <cstdlib>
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

// Grass, water, path and a light frame, as a small top view of the map.
const std::vector<uint32_t> kPreviewColours = {rgb(0, 0, 0),       rgb(70, 150, 60),   rgb(40, 90, 200),
                                               rgb(150, 140, 120), rgb(230, 230, 210), rgb(255, 0, 255)};

std::string preview(const std::string& stem, bool river) {
    testkit::ArtFile f;
    f.palette = "freeform/" + stem + "/" + stem + ".pal";
    f.frames = {testkit::frameFromPicture(96, 72, [river](int x, int y) {
        if (x < 2 || y < 2 || x >= 94 || y >= 70)
            return 4;
        if (river ? (x + y / 2) % 48 < 6 : (x - 60) * (x - 60) + (y - 24) * (y - 24) < 120)
            return 2;
        if (y >= 34 && y < 38)
            return 3;
        return 1;
    })};
    return testkit::graphicFile(f);
}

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

// The pictures of the scenario list: a small scene of each of the sample's own scenarios, 320 x 240, whose origin
// centres it in the list's picture box of 370 x 276.
const std::vector<uint32_t> kSceneColours = {
    rgb(0, 0, 0),       rgb(70, 150, 60), rgb(40, 90, 200),   rgb(150, 140, 120), rgb(230, 230, 210),
    rgb(130, 180, 230), rgb(120, 90, 60), rgb(225, 205, 140), rgb(110, 70, 40),   rgb(50, 110, 45)};

std::string scenePicture(const std::string& stem) {
    enum { Frame = 4, Grass = 1, Water = 2, Path = 3, Sky = 5, Rock = 6, Sand = 7, Fence = 8, Hill = 9 };
    testkit::ArtFile f;
    f.palette = "scenario/sample/" + stem + "/" + stem + ".pal";
    constexpr int w = 320, h = 240;
    f.frames = {testkit::frameFromPicture(
        w, h,
        [&stem](int x, int y) {
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3)
                return int(Frame);
            const int dx = x - 160, dy = y - 150;
            if (stem == "lakeside") {
                // A lake with its beach, a path along it and a fenced pen.
                const int lake = (x - 90) * (x - 90) + 4 * (y - 90) * (y - 90);
                if (lake < 3600)
                    return int(Water);
                if (lake < 4900)
                    return int(Sand);
                if (y >= 160 && y < 170)
                    return int(Path);
                const bool pen = x >= 190 && x < 290 && y >= 40 && y < 130;
                if (pen && (x == 190 || x == 289 || y == 40 || y == 129 || (x % 12 == 0 && (y < 44 || y > 125))))
                    return int(Fence);
                return int(Grass);
            }
            if (stem == "ridge") {
                // A rocky ridge under the sky, the zoo on the grass below it.
                const int ridge = 90 + (std::abs(x - 130) / 3) - ((x / 17) % 3) * 4;
                if (y < ridge - 30)
                    return int(Sky);
                if (y < ridge)
                    return int(Rock);
                if (y < ridge + 30)
                    return int(Hill);
                if (y >= 190 && y < 198)
                    return int(Path);
                return int(Grass);
            }
            // The island in the sea, with the bridge that leads to it.
            const int island = dx * dx + 3 * dy * dy / 2;
            if (island < 3000)
                return int(Grass);
            if (island < 4200)
                return int(Sand);
            if (x >= 40 && x < 115 && y >= 146 && y < 154)
                return int(Path);
            if (y < 40)
                return int(Sky);
            return int(Water);
        },
        int16_t(w - 185), int16_t(h - 138))};
    return testkit::graphicFile(f);
}

void addScenarioPictures(SampleGameBuilder& b) {
    const std::string palette = testkit::palFile(kSceneColours);
    for (const std::string stem : {"lakeside", "ridge", "isle"}) {
        const std::string folder = "scenario/sample/" + stem;
        b.addToArchive("scenarios.kxd", folder + "/N", scenePicture(stem));
        b.addToArchive("scenarios.kxd", folder + "/" + stem + ".pal", palette);
    }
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
    const std::string palette = testkit::palFile(kPreviewColours);
    for (auto [stem, nameId, text, river] :
         {std::tuple{"samplesmall", 18005, "A small meadow crossed by one path.", false},
          std::tuple{"samplelarge", 18006, "A wide valley with a river and a long path.", true}}) {
        const std::string s = stem;
        b.addToArchive(archive, "freeform/" + s + ".scn", freeformFile(nameId, s));
        b.addToArchive(archive, "freeform/" + s + ".txt", std::string(text) + "\r\n");
        b.addToArchive(archive, "freeform/" + s + "/N", preview(s, river));
        b.addToArchive(archive, "freeform/" + s + "/" + s + ".pal", palette);
    }

    for (const char* folder : {"lock", "lockj", "lockk", "samplelock"}) {
        const std::string f = std::string("ui/scenario/") + folder;
        b.addToArchive(archive, f + "/N", lockPicture(f + "/" + folder + ".pal"));
        b.addToArchive(archive, f + "/" + folder + ".pal", palette);
    }
    addScenarioPictures(b);
}

} // namespace sample

} // namespace kx1
