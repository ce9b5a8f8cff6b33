// A well-filled saved zoo for the import check of base-game saves: the small sample map with a glass tank and
// a show tank whose dolphin has a show of its tricks, guests who have walked, looked and thought a good deal
// (one of them the same thought twice), two animals of one name, a handyman, books with a value in every row
// and research under way. The engine's own export writes it in the base game's format,
// as for the Lab's saved zoo.

#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "ZooWriter.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <bit>
#include <filesystem>
#include <fstream>

namespace kx1 {

namespace sample {

namespace {

using testkit::ZooEntitySpec;

constexpr uint32_t kThoughts = 18720; // the first of the guests' thought texts

// The dolphin's name id and its two tricks (SampleLitAnimals, SampleMarineShows).
constexpr int32_t kDolphin = 5725;
constexpr int16_t kAirFlip = 6805, kTailWalk = 6806;

int32_t bits(float v) {
    return std::bit_cast<int32_t>(v);
}

ZooEntitySpec* named(testkit::ZooArchiveSpec& s, const std::string& name) {
    for (ZooEntitySpec& e : s.entities)
        if (e.name == name)
            return &e;
    return nullptr;
}

// A guest with the whole of a saved guest's state: needs, timers, the favourite species, what it carries,
// twelve places visited (a guest keeps ten) and seven species seen (it keeps five), with the unknown id 9999
// among them.
ZooEntitySpec richGuest(const char* type, double x, double y, uint32_t id, const char* name, int seed) {
    ZooEntitySpec g = testkit::entityAt("guests", type, "guest", x, y, id, uint8_t(seed % 8), name);
    g.guestHead = {40 + seed, 10 + seed, 20 + seed, 30 + seed, 5 + seed};
    g.guestValues = {11, 12, 13, 14, 15, 16, 17, 18, 19, 5301, 0, 0};
    g.guestFirst = {1, 0, 2, 0, 3};
    for (int i = 0; i < 12; ++i)
        g.guestPairs.push_back({15, 3 + i});
    g.guestShort = 12;
    g.guestList = {5301, 5303, 9999, 5301, 5302, 5303, 5301};
    return g;
}

// A show tank of 4 x 4 tiles north of the road, walled with the show tank's wall and full of water, with a
// dolphin in it and its show: three tricks, played every 60 seconds at $3.50 a seat, with last season's
// figures.
void addShowTank(testkit::ZooArchiveSpec& s, uint32_t& id) {
    for (int i = 15; i <= 18; ++i) {
        s.entities.push_back(testkit::entityAt("tankwall", "tankwal3", "f", i + 0.5, 3.0, id++, 0));
        s.entities.push_back(testkit::entityAt("tankwall", "tankwal3", "f", i + 0.5, 7.0, id++, 0));
    }
    for (int i = 3; i <= 6; ++i) {
        s.entities.push_back(testkit::entityAt("tankwall", "tankwal3", "f", 15.0, i + 0.5, id++, 2));
        s.entities.push_back(testkit::entityAt("tankwall", "tankwal3", "f", 19.0, i + 0.5, id++, 2));
    }
    for (ZooEntitySpec& e : s.entities)
        if (e.className == "tankwall" && e.typeName == "tankwal3")
            e.fenceA = 100;
    ZooEntitySpec dolphin = testkit::entityAt("animals", "dolphin", "f", 17.5, 5.5, id++, 2, "Flip");
    dolphin.animalHead = {70, 15, 500, 80};
    dolphin.animalValues = {0, 0, 0, 12, 9, 15, 20, 0, 11, 0, 0, 7, 14, bits(6000.0f), 2, 0};
    s.entities.push_back(dolphin);

    testkit::ZooHabitatSpec tank;
    tank.tileX = 15;
    tank.tileY = 3;
    tank.name = "Show Tank";
    tank.isTank = true;
    tank.tankWordA = 4;
    tank.tankWordB = 3;
    // The show: its frequency in seconds, the show id and the program it plays with its price and figures.
    tank.hasTankBlock = true;
    tank.tankBase = 60;
    tank.tankIds = {kDolphin};
    testkit::ZooTankEntrySpec show;
    show.key = kDolphin;
    show.kind = 1;
    show.value = 3.5f;
    show.groupA = {bits(120.0f), bits(40.0f), bits(12.0f)};
    show.groupB = {6, 3, 2};
    tank.tankEntries = {show};
    s.habitats.push_back(tank);

    testkit::ZooShowSpec program;
    program.kind = 1;
    program.wordA = -1;
    program.wordB = kDolphin;
    for (int16_t trick : {kAirFlip, kTailWalk, kAirFlip})
        program.items.push_back({trick, trick == kAirFlip ? "airflip" : "tailwalk", 1, 1});
    s.shows.push_back(program);
}

testkit::ZooArchiveSpec importZooSource() {
    testkit::ZooArchiveSpec s = smallMap(106);
    uint32_t id = 5000;

    // A glass tank of 4 x 4 tiles on the flat ground south of the road, full of water.
    for (int i = 10; i <= 13; ++i) {
        s.entities.push_back(testkit::entityAt("tankwall", "sampletankwall", "f", i + 0.5, 22.0, id++, 0));
        s.entities.push_back(testkit::entityAt("tankwall", "sampletankwall", "f", i + 0.5, 26.0, id++, 0));
    }
    for (int i = 22; i <= 25; ++i) {
        s.entities.push_back(testkit::entityAt("tankwall", "sampletankwall", "f", 10.0, i + 0.5, id++, 2));
        s.entities.push_back(testkit::entityAt("tankwall", "sampletankwall", "f", 14.0, i + 0.5, id++, 2));
    }
    for (ZooEntitySpec& e : s.entities)
        if (e.className == "tankwall")
            e.fenceA = 100;
    testkit::ZooHabitatSpec tank;
    tank.tileX = 10;
    tank.tileY = 22;
    tank.name = "Sample Tank";
    tank.isTank = true;
    tank.tankWordA = 4;
    tank.tankWordB = 3;
    s.habitats.push_back(tank);

    addShowTank(s, id);

    // A second animal called Rex: the check must tell the two apart by their ids.
    ZooEntitySpec rex = testkit::entityAt("animals", "ambler/ambler", "m", 22.5, 25.5, id++, 3, "Rex");
    rex.sex = "Male";
    rex.animalHead = {55, 25, 480, 70};
    rex.animalValues = {3, 0, 0, 10, 8, 13, 18, 0, 10, 0, 4, 6, 12, bits(4200.0f), 1, 0};
    rex.animalBools = {true, false, false, false, false, false, false};
    s.entities.push_back(rex);

    s.entities.push_back(testkit::entityAt("maint", "handyman/handyman", "m", 16.5, 12.5, id++, 2, "Hal"));

    const uint32_t cal = id++, dee = id++;
    s.entities.push_back(richGuest("man", 15.5, 10.5, cal, "Cal", 1));
    s.entities.push_back(richGuest("girl", 16.5, 15.5, dee, "Dee", 2));
    if (ZooEntitySpec* ada = named(s, "Ada")) {
        ada->guestHead = {75, 15, 25, 35, 45};
        ada->guestValues = {21, 22, 23, 24, 25, 26, 27, 28, 29, 5303, 0, 0};
        ada->guestPairs = {{15, 14}, {15, 15}, {16, 15}};
        ada->guestShort = 3;
        ada->guestList = {5303};
    }

    // Cal has six thoughts: a guest keeps five of them.
    const uint32_t none = 0xFFFFFFFFu;
    for (uint32_t t : {0u, 1u, 2u, 3u, 4u, 5u})
        s.thoughts.push_back({kThoughts + t, cal, 0, none, none});
    const uint32_t adaId = named(s, "Ada") ? named(s, "Ada")->id : 0;
    s.thoughts.push_back({kThoughts + 2, adaId, 0, 18, 18});
    // Dee thought of the fountain, then of her hunger, then of the fountain again: she keeps all three.
    for (uint32_t t : {4u, 3u, 4u})
        s.thoughts.push_back({kThoughts + t, dee, 0, none, none});

    // The third month of 2001, with a value in every row of the books.
    s.date = {2001, 3, 0, 15, 10, 30, 0, 0};
    s.clockDays = 74;
    for (size_t r = 0; r < s.booksMonths.size(); ++r) {
        for (size_t m = 0; m < 12; ++m)
            s.booksMonths[r][m] = bits(float(r * 10 + m) + 0.5f);
        s.booksTable[r][1] = bits(float(r * 100));
        s.booksTotals[r] = bits(float(r * 1000));
    }
    s.booksHeaderA = 3;
    s.booksHeaderB = 1;
    s.cash = 52000.0f;

    // The animals branch at its second funding level with the species category switched off; feeding half
    // done and the stall menu researched.
    s.research = {{0, 23100, 1}, {1, 23122, 0}, {2, 23130, bits(120.0f)}, {2, 23136, bits(400.0f)}};
    return s;
}

} // namespace

void addImportZooTexts(std::map<uint32_t, std::u16string>& s) {
    s[kThoughts + 0] = u"This zoo has lovely paths.";
    s[kThoughts + 1] = u"I could watch the amblers all day.";
    s[kThoughts + 2] = u"That exhibit is a fine sight.";
    s[kThoughts + 3] = u"I am getting hungry.";
    s[kThoughts + 4] = u"The fountain is pretty.";
    s[kThoughts + 5] = u"I would like a drink.";
}

bool writeImportCheckZoo(const std::filesystem::path& dir, std::string* error) {
    return writeExportedZoo(dir, kImportCheckZoo, importZooSource(), "the import check's saved zoo", error);
}

} // namespace sample

} // namespace kx1
