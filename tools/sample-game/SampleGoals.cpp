// Scenario goal files of the sample game, their panels' texts and a rename-cheat name table, all written
// here. The panels take their texts from files beside the scenarios, so no language library changes.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <vector>

namespace kx1 {

namespace sample {

namespace {

// Within two years reach 40 guests and a rating of 60, then plant an oak and open a snack stand in that order;
// the extra file adds an optional goal. A welcome panel pauses the zoo at the start, leaves the scenario button
// with the goal at hand once it is closed, and a second panel follows the win. The rating is a goal to reach:
// a new zoo starts below 60, so a goal that fails while below it would lose the scenario at once.
const char kLakeside[] = "[duration]\r\n"
                         "nummonths=24\r\n"
                         "text=18030\r\n"
                         "icon=ui/scenario/clock\r\n"
                         "[desc]\r\n"
                         "name=18001\r\n"
                         "story=SAMPLE_LAKESIDE\r\n"
                         "iconp=ui/scenario/pending\r\n"
                         "iconc=ui/scenario/done\r\n"
                         "iconf=ui/scenario/failed\r\n"
                         "[start]\r\n"
                         "extragoals=scenario/sample/lakeside_more.scn\r\n"
                         "triggers=hello\r\n"
                         "[resume]\r\n"
                         "triggers=again\r\n"
                         "[goals]\r\n"
                         "goal=guests;rating;build\r\n"
                         "[hello]\r\n"
                         "trulea=2\r\n"
                         "targa=1\r\n"
                         "[again]\r\n"
                         "trulea=2\r\n"
                         "truleb=12\r\n"
                         "targa=10\r\n"
                         "[guests]\r\n"
                         "rulea=1\r\n"
                         "ruleb=3\r\n"
                         "value=40\r\n"
                         "text=18031\r\n"
                         "[rating]\r\n"
                         "rulea=1\r\n"
                         "ruleb=2\r\n"
                         "value=60\r\n"
                         "sticky=1\r\n"
                         "text=18032\r\n"
                         "[build]\r\n"
                         "rtype=2\r\n"
                         "child=pond;stand\r\n"
                         "[pond]\r\n"
                         "rulea=2\r\n"
                         "arga=5203\r\n"
                         "value=1\r\n"
                         "text=18033\r\n"
                         "trulea=3\r\n"
                         "targa=2500\r\n"
                         "[stand]\r\n"
                         "rulea=2\r\n"
                         "arga=5201\r\n"
                         "value=1\r\n"
                         "text=18034\r\n"
                         "trulea=2\r\n"
                         "targa=2\r\n"
                         "[default]\r\n"
                         "layout=1\r\n"
                         "background=ui/scenario/back\r\n"
                         "ok=1\r\n"
                         "[1]\r\n"
                         "longtext1=lakeside_welcome\r\n"
                         "pause=1\r\n"
                         "persistentshorttext=-1\r\n"
                         "[2]\r\n"
                         "longtext1=lakeside_wellplayed\r\n"
                         "[10]\r\n"
                         "id=3111\r\n";

const char kLakesideMore[] = "[goals]\r\n"
                             "goal=otters\r\n"
                             "[otters]\r\n"
                             "rulea=2\r\n"
                             "arga=5005\r\n"
                             "value=2\r\n"
                             "optional=1\r\n"
                             "text=18035\r\n"
                             "trulea=6\r\n"
                             "targa=1\r\n";

// Keep the zoo open for six months: a time limit and no goals.
const char kMeadow[] = "[duration]\r\n"
                       "nummonths=6\r\n"
                       "[goals]\r\n"
                       "goal=\r\n";

const char kWelcome[] = "Welcome to Lakeside.\r\n"
                        "Within 24 months bring in 40 guests and reach a zoo rating of 60, then plant an oak tree "
                        "and open a snack stand. Two otters earn an award. The Goals button lists every goal.\r\n";
const char kWellPlayed[] = "The snack stand is open: Lakeside is a real zoo now.\r\n";

// Names that give a unit a bonus: any unit, a female keeper, and a guest whose clothes change, every time.
const char kNameTable[] = "[Founder]\r\n"
                          "bonuscash=1000\r\n"
                          "addresearch=7001\r\n"
                          "[Marigold]\r\n"
                          "type=keeper\r\n"
                          "subtype=f\r\n"
                          "bonuscash=250\r\n"
                          "[Patchwork]\r\n"
                          "color0=4\r\n"
                          "color1=9\r\n"
                          "color2=2\r\n"
                          "onetimebonus=0\r\n";

// The icons of the goals window's lines: a goal still to do, one met, one failed, and the time limit's clock. The
// scenario set names the first three by its own names, which the scenario list's rows show as well.
void addGoalIcons(SampleGameBuilder& b) {
    const struct {
        std::vector<const char*> names;
        void (*draw)(Picture&);
    } icons[] = {
        {{"ui/scenario/pending", "ui/scenario/iconp"},
         [](Picture& p) {
             p.ellipse(6, 6, 5, 5, kCream);
             p.ellipse(6, 6, 3, 3, kFaceDark);
         }},
        {{"ui/scenario/done", "ui/scenario/iconc"},
         [](Picture& p) {
             p.line(1, 6, 4, 10, kLightLeaf, 2);
             p.line(4, 10, 11, 2, kLightLeaf, 2);
         }},
        {{"ui/scenario/failed", "ui/scenario/iconf"},
         [](Picture& p) {
             p.line(2, 2, 10, 10, kRed, 2);
             p.line(10, 2, 2, 10, kRed, 2);
         }},
        {{"ui/scenario/clock"},
         [](Picture& p) {
             p.ellipse(6, 6, 6, 6, kCream);
             p.line(6, 6, 6, 2, kInk);
             p.line(6, 6, 9, 8, kInk);
         }},
    };
    for (const auto& icon : icons) {
        Picture p(13, 13);
        icon.draw(p);
        p.outline(kInk);
        for (const char* name : icon.names)
            addStillAnimation(b, "goals.kxd", name, p, kThemePalette);
    }
}

} // namespace

std::string scenarioWelcome(int panel, const std::string& text) {
    const std::string number = std::to_string(panel);
    return "[welcome]\r\ntrulea=2\r\ntarga=" + number + "\r\n[" + number + "]\r\nlongtext1=" + text +
           "\r\npause=1\r\nok=1\r\n";
}

void addGoals(SampleGameBuilder& b) {
    addGoalIcons(b);
    b.addToArchive("goals.kxd", "scenario/sample/lakeside.scn", kLakeside);
    b.addToArchive("goals.kxd", "scenario/sample/lakeside_more.scn", kLakesideMore);
    b.addToArchive("goals.kxd", "scenario/sample/welcome.txt", kWelcome);
    b.addToArchive("goals.kxd", "scenario/sample/wellplayed.txt", kWellPlayed);
    b.addToArchive("goals.kxd", "scenario/sample/meadow.scn", kMeadow);
    b.addToArchive("goals.kxd", "skeepr01.cfg", kNameTable);
}

} // namespace sample

} // namespace kx1
