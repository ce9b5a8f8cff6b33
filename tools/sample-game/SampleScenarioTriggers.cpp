// The scenario checks' script triggers and the animals they hand out: a freeform children's map whose start
// finishes every research program, the default freeform map that starts with every animal hidden and brings the
// first ones at its first check, the lion, giraffe, moose and camel of the scenarios, and a herd of plain species
// with timed unlocks, so that freeform play offers the base game's number of animals. Part of the scenario-check
// set's archive, laid into a copy of the game only by a check run.

#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

// The children's map: its start triggers finish the whole research tree, so a young player has every item.
const char kKidsMap[] = "[desc]\r\n"
                        "name=16125\r\n"
                        "[start]\r\n"
                        "triggers=allresearch\r\n"
                        "[allresearch]\r\n"
                        "trulea=10\r\n"
                        "targa=1\r\n";

// The default freeform map: every animal hidden at the start, the sample's first three back at the first check
// (months elapsed at least 0).
const char kDefaultMap[] = "[start]\r\n"
                           "triggers=hideall\r\n"
                           "[hideall]\r\n"
                           "trulea=4\r\n"
                           "truleb=7\r\n"
                           "[goals]\r\n"
                           "goal=firstanimals\r\n"
                           "[firstanimals]\r\n"
                           "rulea=7\r\n"
                           "ruleb=2\r\n"
                           "value=0\r\n"
                           "trulea=7\r\n"
                           "truleb=0\r\n"
                           "targa=600\r\n"
                           "[600]\r\n"
                           "id=5301;5302;5303\r\n";

struct Species {
    std::string stem;
    int nameId;
    std::string name;
};

// A plain land animal drawn with the ambler's art.
std::string speciesFile(const Species& s) {
    return "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\n\r\n[Member]\r\n"
           "animals\r\n\r\n[Characteristics/Integers]\r\ncNameID = " +
           std::to_string(s.nameId) +
           "\r\ncPurchaseCost = 700\r\n\r\n[m/Characteristics/Integers]\r\ncSlowRate = 30\r\ncHabitat = 9412\r\n"
           "cFootprintX = 2\r\ncFootprintY = 3\r\ncMapFootprint = 2\r\ncNumberAnimalsMax = 6\r\n"
           "\r\n[m]\r\nanimPath = animals/ambler/m\r\n"
           "\r\n[m/Animations]\r\nwalk = walk\r\nstand = stand\r\nidle = stand\r\n"
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " +
           s.name + "\r\n\r\n[Icon]\r\nIcon = ui/sample/items/ambler\r\n";
}

// The scenarios' own animals, then the herd: 41 species, six months apart in groups of eight.
std::vector<Species> species() {
    std::vector<Species> out = {{"sclion", 5006, "Lion"},
                                {"scgiraffe", 5033, "Giraffe"},
                                {"scmoose", 5029, "Moose"},
                                {"sccamel", 5034, "Camel"}};
    const char* shades[] = {"Grey", "Brown", "Spotted", "Red", "Black", "White", "Golden"};
    const char* kinds[] = {"Strider", "Grazer", "Trotter", "Roamer", "Wanderer", "Browser"};
    for (int i = 0; i < 41; ++i)
        out.push_back({"scherd" + std::to_string(i + 1), 5901 + i, std::string(shades[i % 7]) + " " + kinds[i / 7]});
    return out;
}

// The freeform unlock goals: the giraffe, moose and camel and the herd by month. The lion has no month: only
// a scenario offers it.
std::string unlockGoals(const std::vector<Species>& all) {
    std::string goals = "[goals]\r\n", sections;
    for (int level = 0; level <= 36; level += 6) {
        const std::string name = "herd" + std::to_string(level);
        goals += "goal=" + name + "\r\n";
        sections += "[" + name + "]\r\nvalue=" + std::to_string(level) + "\r\ntarga=" + name + "Items\r\n[" + name +
                    "Items]\r\n";
        for (size_t i = 1; i < all.size(); ++i)
            if (static_cast<int>((i - 1) / 8) * 6 == level)
                sections += "id=" + std::to_string(all[i].nameId) + "\r\n";
    }
    return goals + sections;
}

} // namespace

void addScenarioCheckTriggers(SampleGameBuilder& b, const std::string& archive) {
    b.addToArchive(archive, "freeform/med_kids.scn", kKidsMap);
    b.addToArchive(archive, "freeform/deathmtn.scn", kDefaultMap);
    const std::vector<Species> all = species();
    std::string registry = "; The scenario checks' species\r\n[animals]\r\n";
    for (const Species& s : all) {
        const std::string file = "animals/" + s.stem + "/" + s.stem + ".ai";
        registry += s.stem + " = " + file + "\r\n";
        b.addToArchive(archive, file, speciesFile(s));
    }
    b.addToArchive(archive, "scenchecks.cfg", registry);
    b.addToArchive(archive, "freeform/unlockscenchecks.scn", unlockGoals(all));
}

} // namespace sample

} // namespace kx1
