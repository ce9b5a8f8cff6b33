// The scenario set of the scenario checks: a first tutorial and a small zoo with their list file, stories,
// goals, maps and the texts of their ends. The game ships the set in its own archive, listed after the sample's
// lakeside, ridge and island zoos, so the player's list holds them all. A second copy of the set, whose list takes
// the places of the sample's own zoos, lies in the folder "scenario-checks" out of the game's search path; a check
// run puts that archive into a copy of the game folder. The texts of the ends and the stories are in the base
// library.

#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "SamplePreviews.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

const std::string kFolder = "scenario-checks/";

// The set takes the base game's list sections, so the scenario database knows them: Tutorial 1 "aa", Tutorial 2
// "ac" (the base game's third tutorial's section; the sample has no other), Small Zoo "ba", Forest Zoo "bc" and
// Vizovurozode "ca", which needs "ba", "bb" and "bc" won. In the copy the set is laid into, Small Zoo and
// Vizovurozode take the places of the sample's lakeside and ridge zoos.
const char kList[] = "[aa]\r\n"
                     "scenario=scenario/scn01a/scn01a.scn\r\n"
                     "name=16120\r\n"
                     "unlocks=aa\r\n"
                     "[ac]\r\n"
                     "scenario=scenario/scn02/scn02.scn\r\n"
                     "name=16122\r\n"
                     "unlocks=ac\r\n"
                     "[ba]\r\n"
                     "scenario=scenario/scn03/scn03.scn\r\n"
                     "name=16121\r\n"
                     "unlocks=ba\r\n"
                     "[bc]\r\n"
                     "scenario=scenario/scn04/scn04.scn\r\n"
                     "name=16127\r\n"
                     "unlocks=bc\r\n"
                     "[ca]\r\n"
                     "scenario=scenario/scn07/scn07.scn\r\n"
                     "name=16123\r\n"
                     "locks=ba;bb;bc\r\n"
                     "unlocks=ca\r\n"
                     "[cj]\r\n"
                     "scenario=scenario/scn32/scn32.scn\r\n"
                     "name=16126\r\n"
                     "unlocks=cj\r\n"
                     "[sampleisle]\r\n"
                     "scenario=scenario/scn12/scn12.scn\r\n"
                     "name=16124\r\n"
                     "unlocks=sampleisle\r\n";

// The set as the game ships it: the same scenarios under their own section names, which sort after the sample's
// zoos and take none of their places. Each keeps the base game's progress key as the first of its unlocks, and
// Vizovurozode still needs "ba", "bb" and "bc" won.
const char kPlayerList[] = "[setaa]\r\n"
                           "scenario=scenario/scn01a/scn01a.scn\r\n"
                           "name=16120\r\n"
                           "unlocks=aa\r\n"
                           "[setac]\r\n"
                           "scenario=scenario/scn02/scn02.scn\r\n"
                           "name=16122\r\n"
                           "unlocks=ac\r\n"
                           "[setba]\r\n"
                           "scenario=scenario/scn03/scn03.scn\r\n"
                           "name=16121\r\n"
                           "unlocks=ba\r\n"
                           "[setbc]\r\n"
                           "scenario=scenario/scn04/scn04.scn\r\n"
                           "name=16127\r\n"
                           "unlocks=bc\r\n"
                           "[setca]\r\n"
                           "scenario=scenario/scn07/scn07.scn\r\n"
                           "name=16123\r\n"
                           "locks=ba;bb;bc\r\n"
                           "unlocks=ca\r\n"
                           "[setcj]\r\n"
                           "scenario=scenario/scn32/scn32.scn\r\n"
                           "name=16126\r\n"
                           "unlocks=cj\r\n";

const char kIcons[] = "iconp=ui/scenario/iconp/iconp\r\n"
                      "iconc=ui/scenario/iconc/iconc\r\n"
                      "iconf=ui/scenario/iconf/iconf\r\n";

// A tutorial: its visible goals, then hidden steps that a player (or the checks' robot player) does one after
// another, each met step opening the next panel; the last panel puts the reminder bar away.
std::string tutorial(int nameId, const std::string& story, const std::string& visibleGoals,
                     const std::string& visibleSections, int steps, int firstPanel) {
    std::string goals = visibleGoals, sections;
    for (int i = 1; i <= steps; ++i) {
        const std::string step = "STEP" + std::to_string(i);
        goals += ";" + step;
        const int panel = firstPanel + i - 1;
        sections += "[" + step + "]\r\nrulea=1\r\nruleb=3\r\nvalue=" + std::to_string(100 + i) +
                    "\r\nhidden=1\r\ntrulea=2\r\ntarga=" + std::to_string(panel) + "\r\n";
        sections += "[" + std::to_string(panel) + "]\r\nlongtext1=" + std::to_string(16139 + i) + "\r\nok=1\r\n" +
                    (i == steps ? "persistentshorttext=0\r\n" : "");
    }
    return "[desc]\r\nname=" + std::to_string(nameId) + "\r\nstory=" + story + "\r\n" + kIcons +
           "[goals]\r\ngoal=" + goals + "\r\n" + visibleSections + sections;
}

// Tutorial 1: open the game options (a click on element 1004). A hidden welcome goal, met at the first check (any
// cash at all), opens the first panel, the welcome with the first step, which leaves the reminder bar with its short
// text; the goal met opens the second, and six steps follow: eight panels in all.
std::string tutorial1() {
    return tutorial(16120, "SAMPLE_TUTORIAL1", "WELCOME;GAME_OPTIONS",
                    "[WELCOME]\r\nrulea=1\r\nruleb=7\r\nvalue=1\r\nhidden=1\r\ntrulea=2\r\ntarga=1\r\n"
                    "[1]\r\nlongtext1=TUTORIAL_T1A_PROMPT2\r\npersistentshorttext=17732\r\nok=1\r\n"
                    "[GAME_OPTIONS]\r\nrulea=10\r\nruleb=1\r\narga=1004\r\nvalue=1\r\nsticky=1\r\ntext=16130\r\n"
                    "trulea=2\r\ntarga=2\r\n"
                    "[2]\r\nlongtext1=16139\r\nok=1\r\n",
                    6, 3);
}

// Tutorial 2, in the base game's third tutorial's place (scn02): bring in guests, with a welcome and nine steps of
// panels, ten in all. Its start, and again its resume, keep the construction button locked and the lion on offer.
// Its economy is the generous foundations' that the money checks read.
std::string tutorial3() {
    return tutorial(16122, "SAMPLE_TUTORIAL3", "guests", "[guests]\r\nrulea=1\r\nruleb=3\r\nvalue=40\r\ntext=16131\r\n",
                    9, 1) +
           scenarioWelcome(20, "SAMPLE_TUTORIAL3_WELCOME") +
           "[start]\r\neconomy=scenario/scn02/scn02econ.cfg\r\ntriggers=disableUI;lion;welcome\r\n"
           "[resume]\r\ntriggers=disableUI;lion\r\n"
           "[disableUI]\r\ntrulea=2\r\ntruleb=3\r\ntarga=1002\r\n[lion]\r\ntrulea=4\r\ntruleb=0\r\ntarga=5006\r\n";
}

// Six months to bring in 40 guests and to show animals in an exhibit: a new zoo meets neither at once, so the goals
// stay pending while the checks look at the page; the money checks read its six-month limit. The zoo starts with no
// animals on offer and a welcome that names the goals, and leaves no goal on the scenario button; the exhibit goal
// met brings the giraffe, the moose and the camel.
const char kSmallZoo[] = "[duration]\r\n"
                         "nummonths=6\r\n"
                         "text=16132\r\n"
                         "icon=ui/scenario/clock/clock\r\n"
                         "[desc]\r\n"
                         "name=16121\r\n"
                         "story=SAMPLE_SMALLZOO\r\n"
                         "winstory=SAMPLE_SMALLZOO_WON\r\n"
                         "losestory=SAMPLE_SMALLZOO_LOST\r\n"
                         "iconp=ui/scenario/iconp/iconp\r\n"
                         "iconc=ui/scenario/iconc/iconc\r\n"
                         "iconf=ui/scenario/iconf/iconf\r\n"
                         "[start]\r\n"
                         "setcash=30000\r\n"
                         "triggers=hideanimals;welcome\r\n"
                         "[hideanimals]\r\n"
                         "trulea=4\r\n"
                         "truleb=7\r\n"
                         "[goals]\r\n"
                         "goal=a;c\r\n"
                         "[a]\r\n"
                         "rulea=1\r\n"
                         "ruleb=3\r\n"
                         "value=40\r\n"
                         "text=16131\r\n"
                         "[c]\r\n"
                         "rulea=3\r\n"
                         "ruleb=1\r\n"
                         "value=1\r\n"
                         "text=16133\r\n"
                         "trulea=7\r\n"
                         "truleb=0\r\n"
                         "targa=500\r\n"
                         "[500]\r\n"
                         "id=5033;5029;5034\r\n";

std::string smallZoo() {
    return kSmallZoo + scenarioWelcome(1, "SAMPLE_SMALLZOO_WELCOME");
}

// The island zoo: show 60 guests round.
const char kIsland[] = "[desc]\r\n"
                       "name=16124\r\n"
                       "story=SAMPLE_ISLAND\r\n"
                       "iconp=ui/scenario/iconp/iconp\r\n"
                       "iconc=ui/scenario/iconc/iconc\r\n"
                       "iconf=ui/scenario/iconf/iconf\r\n"
                       "[goals]\r\n"
                       "goal=guests\r\n"
                       "[guests]\r\n"
                       "rulea=1\r\n"
                       "ruleb=3\r\n"
                       "value=60\r\n"
                       "text=16131\r\n";

// Vizovurozode: locked until the beginner zoos are won, with its own locked story.
const char kVizovurozode[] = "[desc]\r\n"
                             "name=16123\r\n"
                             "story=SAMPLE_VIZ\r\n"
                             "lockedstory=SAMPLE_VIZ_LOCKED\r\n"
                             "iconp=ui/scenario/iconp/iconp\r\n"
                             "iconc=ui/scenario/iconc/iconc\r\n"
                             "iconf=ui/scenario/iconf/iconf\r\n"
                             "[start]\r\n"
                             "triggers=welcome\r\n"
                             "[goals]\r\n"
                             "goal=guests\r\n"
                             "[guests]\r\n"
                             "rulea=1\r\n"
                             "ruleb=3\r\n"
                             "value=60\r\n"
                             "text=16131\r\n";

} // namespace

// The set's script triggers, their scenario and their texts (their own file).
void addScenarioCheckTriggers(SampleGameBuilder& b, const std::string& archive);
// The herd's timed unlocks in freeform play, the first group at the given month.
void addScenarioCheckUnlocks(SampleGameBuilder& b, const std::string& archive, int firstMonth);
void addScenarioTriggerTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts);
// Forest Zoo: its map with the gate's side pieces, its gifts of animals and its texts (their own file).
void addForestZoo(SampleGameBuilder& b, const std::string& archive);
void addForestZooTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts);

void addScenarioCheckTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts) {
    addScenarioTriggerTexts(strings, texts);
    addForestZooTexts(strings, texts);
    strings[16100] = u"Congratulations, you have won this scenario! Keep playing this zoo?";
    strings[16101] = u"Sorry, you have lost this scenario. Keep playing this zoo?";
    strings[16105] = u"The tutorial is over for now. Go on to the next tutorial?";
    strings[16120] = u"Tutorial 1";
    strings[16121] = u"Small Zoo";
    strings[16122] = u"Tutorial 2";
    strings[16123] = u"Vizovurozode Zoo";
    strings[16124] = u"Island Zoo";
    strings[16125] = u"Children's Zoo";
    const char16_t* steps[] = {u"Well done: the options are where the game is saved.",
                               u"Next: the zoo's money.",
                               u"Next: the zoo's guests.",
                               u"Next: the zoo's animals.",
                               u"Next: the zoo's staff.",
                               u"Next: the zoo's buildings.",
                               u"Next: the zoo's paths.",
                               u"Next: the zoo's scenery.",
                               u"Next: the zoo's research.",
                               u"Next: the zoo's awards.",
                               u"That is all: the zoo is yours."};
    for (int i = 0; i < 11; ++i)
        strings[static_cast<uint32_t>(16139 + i)] = steps[i];
    strings[17732] = u"Open the game options";
    strings[16130] = u"Open the game options";
    strings[16131] = u"Bring in %d guests";
    strings[16132] = u"Finish within %d months";
    strings[16133] = u"Show animals in %d exhibit";
    // How the language library shows a text it lost: the broken fixture's goal names it.
    strings[16134] = u"String #16134";
    texts["SAMPLE_TUTORIAL1"] = "Learn your way round the zoo's buttons.\r\n";
    texts["SAMPLE_TUTORIAL3"] = "Guests come to a zoo that has something to see.\r\n";
    texts["SAMPLE_TUTORIAL3_WELCOME"] = "Welcome to the guests' tutorial.\r\nGuests come to a zoo that has "
                                        "something to see: bring in 40 guests. The Goals button lists your "
                                        "goals.\r\n";
    texts["TUTORIAL_T1A_PROMPT2"] =
        "Welcome to Tutorial 1: the zoo's buttons, one at a time.\r\nFirst click the options "
        "button at the bottom of the screen to see the game options. The Goals button "
        "lists your goal.\r\n";
    texts["SAMPLE_SMALLZOO"] = "A small zoo on a quiet plain needs guests and money.\r\n";
    texts["SAMPLE_SMALLZOO_WELCOME"] = "Welcome to Small Zoo.\r\nWithin 6 months bring in 40 guests and show animals "
                                       "in an exhibit. The Goals button lists your goals.\r\n";
    texts["SAMPLE_SMALLZOO_WON"] = "The small zoo is full of happy guests: well done.";
    texts["SAMPLE_SMALLZOO_LOST"] = "The small zoo closed its gates: try again.";
    texts["SAMPLE_ISLAND"] = "An island zoo that guests reach by boat.\r\n";
    texts["SAMPLE_VIZ"] = "A run-down zoo in the hills waits for a keeper with a plan.\r\n";
    texts["SAMPLE_VIZ_WELCOME"] = "Welcome to Vizovurozode Zoo.\r\nThe old zoo in the hills needs visitors: bring "
                                  "in 60 guests. The Goals button lists your goals.\r\n";
    texts["SAMPLE_VIZ_LOCKED"] = "Win the small, seaside and forest zoos to open this one.";
}

namespace {

// The set's scenarios, maps, species and freeform files, without a list file.
void addScenarioSet(SampleGameBuilder& b, const std::string& archive) {
    b.addToArchive(archive, "scenario/scn01a/scn01a.scn", tutorial1());
    b.addToArchive(archive, "scenario/scn03/scn03.scn", smallZoo());
    b.addToArchive(archive, "scenario/scn02/scn02.scn", tutorial3());
    b.addToArchive(archive, "scenario/scn07/scn07.scn", kVizovurozode + scenarioWelcome(1, "SAMPLE_VIZ_WELCOME"));
    b.addToArchive(archive, "scenario/scn12/scn12.scn", kIsland);
    addScenarioCheckTriggers(b, archive);
    addForestZoo(b, archive);
    const testkit::ZooArchiveSpec map = smallMap(106);
    for (const char* stem :
         {"scn01a/scn01a", "scn02/scn02", "scn03/scn03", "scn07/scn07", "scn12/scn12", "scn32/scn32"}) {
        b.addToArchive(archive, std::string("scenario/") + stem + ".zoo", testkit::zooFile(map));
        addMapPreview(b, archive, std::string("scenario/") + stem, map);
    }
}

} // namespace

void addScenarioChecks(SampleGameBuilder& b) {
    const std::string archive = kFolder + "scenchecks.kxd";
    b.addToArchive(archive, "scenar03.cfg", kList);
    addScenarioSet(b, archive);
    addScenarioCheckUnlocks(b, archive, 0);
    // The shipped set's archive sorts before the check copy's, whose list of the same name wins where both lie.
    const std::string shipped = "scenarioset.kxd";
    b.addToArchive(shipped, "scenar03.cfg", kPlayerList);
    addScenarioSet(b, shipped);
    // In the game as shipped the herd comes from the second year, so a new freeform zoo offers the animals it did.
    addScenarioCheckUnlocks(b, shipped, 12);
    // Small Zoo with a goal whose text is the library's placeholder of a lost text: a page its check must fail.
    std::string broken = smallZoo();
    broken.replace(broken.find("text=16133"), 10, "text=16134");
    b.addFile(kFolder + "scn03-broken.scn", broken);
}

} // namespace sample

} // namespace kx1
