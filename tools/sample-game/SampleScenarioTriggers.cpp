// The scenario checks' script triggers and the animals they hand out: a freeform children's map whose start
// finishes every research program, the default freeform map that starts with every animal hidden and brings the
// first ones at its first check, the lion, giraffe, moose and camel of the scenarios, and a herd of plain species
// with timed unlocks, so that freeform play offers the base game's number of animals. Part of the scenario-check
// set's archives: the one the game ships and the one a check run lays into a copy of the game.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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

// Scenario 32, the sea rescue: Sell Animal is greyed from the start and again when a saved zoo resumes; two
// manatees are taken in, and a hidden goal met takes them away again.
const char kSeaRescue[] = "[desc]\r\n"
                          "name=16126\r\n"
                          "story=SAMPLE_SEARESCUE\r\n"
                          "iconp=ui/scenario/iconp/iconp\r\n"
                          "iconc=ui/scenario/iconc/iconc\r\n"
                          "iconf=ui/scenario/iconf/iconf\r\n"
                          "[start]\r\n"
                          "triggers=disable_animalsell;welcome\r\n"
                          "[resume]\r\n"
                          "triggers=disable_animalsell\r\n"
                          "[disable_animalsell]\r\n"
                          "trulea=9\r\n"
                          "targa=0\r\n"
                          "[goals]\r\n"
                          "goal=DONATE_MANATEE_MALE;EXHIBIT_75_MANATEE;RESEARCH_MANATEE;REMOVE_MANATEE\r\n"
                          "[DONATE_MANATEE_MALE]\r\n"
                          "rulea=2\r\n"
                          "ruleb=2\r\n"
                          "arga=5416\r\n"
                          "argb=0\r\n"
                          "value=3\r\n"
                          "text=16135\r\n"
                          "[EXHIBIT_75_MANATEE]\r\n"
                          "rulea=1\r\n"
                          "ruleb=2\r\n"
                          "value=75\r\n"
                          "text=16136\r\n"
                          "[RESEARCH_MANATEE]\r\n"
                          "rulea=1\r\n"
                          "ruleb=7\r\n"
                          "value=200000\r\n"
                          "text=16137\r\n"
                          "[REMOVE_MANATEE]\r\n"
                          "rulea=1\r\n"
                          "ruleb=7\r\n"
                          "value=2000000000\r\n"
                          "hidden=1\r\n"
                          "trulea=8\r\n"
                          "truleb=0\r\n"
                          "targa=5416\r\n";

// The manatee: a swimmer drawn with the glider's art.
const char kManatee[] = "; Sample species written for the KX1-Engine test game\r\n[Global]\r\nType = animal\r\n"
                        "\r\n[Member]\r\nanimals\r\naqua\r\n\r\n[Characteristics/Integers]\r\ncNameID = 5416\r\n"
                        "cPurchaseCost = 1500\r\n\r\n[m/Characteristics/Integers]\r\ncSwims = 1\r\ncUnderwater = 1\r\n"
                        "cDepth = 2\r\ncHabitat = 9416\r\ncSlowRate = 30\r\n"
                        "\r\n[m]\r\nanimPath = animals/glider/m\r\n"
                        "\r\n[m/Animations]\r\nswim = swim\r\nsubswim = swim\r\nstand = swim\r\n"
                        "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Manatee\r\n"
                        "\r\n[Icon]\r\nIcon = ui/sample/items/scmanatee\r\n";

// The manatee seen from the side: a round grey body with a paddle tail and a flipper.
Picture manateePicture() {
    Picture p(40, 40);
    p.polygon({{8, 24}, {1, 16}, {1, 32}}, kStone);
    p.ellipse(19, 24, 13, 8, kLightStone);
    p.ellipse(32, 22, 6, 5, kLightStone);
    p.polygon({{20, 28}, {16, 37}, {25, 31}}, kStone);
    p.set(34, 20, kInk);
    p.outline(kInk);
    return p;
}

// What a species' buy-list picture adds to its animal's shape.
enum class Marks { None, Spots, Patches, Mane, Hump, Antlers };

struct Species {
    std::string stem;
    int nameId;
    std::string name;
    Beast look;
    Marks marks = Marks::None;
};

std::string iconName(const Species& s) {
    return "ui/sample/items/" + s.stem;
}

Picture speciesPicture(const Species& s) {
    Picture p(40, 40);
    beast(p, s.look);
    const int top = 16 - s.look.neck / 3, bodyY = 22 - s.look.legLength / 3;
    switch (s.marks) {
    case Marks::None:
        break;
    case Marks::Spots:
        for (auto [x, y] : {std::pair{13, -3}, {19, 1}, {25, -2}, {16, 3}, {23, 3}})
            p.ellipse(x, bodyY + y, 1, 1, s.look.dark);
        break;
    case Marks::Patches:
        for (auto [x, y] : {std::pair{12, -2}, {17, -5}, {19, 1}, {24, -3}, {27, 1}})
            p.rect(x, bodyY + y, x + 3, bodyY + y + 3, s.look.dark);
        break;
    case Marks::Mane:
        p.ellipse(29, top + 3, 5, 7, s.look.dark);
        p.ellipse(32, top + 2, 4, 3, s.look.body);
        p.set(32, top + 1, kInk);
        break;
    case Marks::Hump:
        p.ellipse(19, bodyY - 6, 6, 4, s.look.body);
        break;
    case Marks::Antlers:
        p.polygon({{27, top - 1.0}, {22, top - 8.0}, {26, top - 6.0}, {29, top - 10.0}, {31, top - 1.0}}, kLightBrown);
        break;
    }
    p.outline(kInk);
    return p;
}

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
           s.name + "\r\n\r\n[Icon]\r\nIcon = " + iconName(s) + "\r\n";
}

// The scenarios' own animals, then the herd: 41 species, six months apart in groups of eight. Each herd species
// is pictured in its shade's colours and its kind's build.
std::vector<Species> species() {
    std::vector<Species> out = {
        {"sclion", 5006, "Lion", {kGold, kBrown, 7, 4, 12, false, false}, Marks::Mane},
        {"scgiraffe", 5033, "Giraffe", {kYellow, kBrown, 12, 12, 6, true, false}, Marks::Patches},
        {"scmoose", 5029, "Moose", {kDarkBrown, kNearBlack, 10, 4, 2, false, false}, Marks::Antlers},
        {"sccamel", 5034, "Camel", {kSand, kLightBrown, 10, 6, 6, false, false}, Marks::Hump},
    };
    struct Shade {
        const char* name;
        int body, dark;
    };
    const Shade shades[] = {{"Grey", kStone, kDarkStone},      {"Brown", kBrown, kDarkBrown},
                            {"Spotted", kSand, kDarkBrown},    {"Red", kRed, kDarkRed},
                            {"Black", kNearBlack, kDarkStone}, {"White", kWhiteTone, kLightStone},
                            {"Golden", kGold, kBrown}};
    struct Kind {
        const char* name;
        int legLength, neck, tail;
        bool ears, stripes;
    };
    const Kind kinds[] = {{"Strider", 11, 4, 6, false, false}, {"Grazer", 6, 0, 8, true, false},
                          {"Trotter", 8, 6, 12, true, false},  {"Roamer", 5, 2, 4, false, true},
                          {"Wanderer", 7, 10, 6, true, true},  {"Browser", 9, 14, 4, false, false}};
    for (int i = 0; i < 41; ++i) {
        const Shade& shade = shades[i % 7];
        const Kind& kind = kinds[i / 7];
        out.push_back({"scherd" + std::to_string(i + 1),
                       5901 + i,
                       std::string(shade.name) + " " + kind.name,
                       {shade.body, shade.dark, kind.legLength, kind.neck, kind.tail, kind.ears, kind.stripes},
                       i % 7 == 2 ? Marks::Spots : Marks::None});
    }
    return out;
}

// The freeform unlock goals: the giraffe, moose and camel and the herd by month, the first group at
// `firstMonth`. The lion has no month: only a scenario offers it.
std::string unlockGoals(const std::vector<Species>& all, int firstMonth) {
    std::string goals = "[goals]\r\n", sections;
    for (int level = 0; level <= 36; level += 6) {
        const std::string name = "herd" + std::to_string(level);
        goals += "goal=" + name + "\r\n";
        sections += "[" + name + "]\r\nvalue=" + std::to_string(firstMonth + level) + "\r\ntarga=" + name +
                    "Items\r\n[" + name + "Items]\r\n";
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
        addStillAnimation(b, archive, iconName(s), speciesPicture(s), kThemePalette);
    }
    registry += "scmanatee = animals/scmanatee/scmanatee.ai\r\n";
    b.addToArchive(archive, "animals/scmanatee/scmanatee.ai", kManatee);
    addStillAnimation(b, archive, "ui/sample/items/scmanatee", manateePicture(), kThemePalette);
    b.addToArchive(archive, "scenchecks.cfg", registry);
    b.addToArchive(archive, "scenario/scn32/scn32.scn", kSeaRescue + scenarioWelcome(1, "SAMPLE_SEARESCUE_WELCOME"));
}

void addScenarioCheckUnlocks(SampleGameBuilder& b, const std::string& archive, int firstMonth) {
    b.addToArchive(archive, "freeform/unlockscenchecks.scn", unlockGoals(species(), firstMonth));
}

void addScenarioTriggerTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts) {
    strings[16126] = u"Sea Rescue Zoo";
    strings[16135] = u"Take in %d male manatees";
    strings[16136] = u"Reach a zoo rating of %d";
    strings[16137] = u"Hold %d dollars";
    texts["SAMPLE_SEARESCUE"] = "Sick sea animals need a home while they get well.\r\n";
    texts["SAMPLE_SEARESCUE_WELCOME"] = "Welcome to Sea Rescue Zoo.\r\nTake in 3 male manatees, reach a zoo rating "
                                        "of 75 and hold 200000 dollars. The Goals button lists your goals.\r\n";
}

} // namespace sample

} // namespace kx1
