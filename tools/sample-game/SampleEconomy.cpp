// The zoo's money model and its sky: an economy.cfg with numbers of this sample's own, a small research tree
// (two branches of the base game and an expansion list that adds a category to one of them), and five flyer
// types with their art drawn by code and a few generated flight sounds.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::ArtFrame;

const char kArchive[] = "economy.kxd";

const char kEconomy[] = "[characteristics]\r\n"
                        "cMinAdultAdmissionPrice = 0\r\n"
                        "cMaxAdultAdmissionPrice = 100\r\n"
                        "cAdultAdmission = 49;29;19;9;0\r\n"
                        // A guest pays three and a half times the admission price, a child half of that.
                        "cAdmissionMultiple = 3.5\r\n"
                        "cCreateGuestChanceVeryLow = 3\r\n"
                        "cCreateGuestChanceLow = 5\r\n"
                        "cCreateGuestChanceMed = 25\r\n"
                        "cCreateGuestChanceHigh = 30\r\n"
                        "cCreateGuestChanceVeryHigh = 40\r\n"
                        "cDonationsAvail = 2\r\n"
                        "cDonationLow = 5000\r\n"
                        "cDonationHigh = 8000\r\n"
                        "cDonationChance = 0\r\n"
                        "cMembershipJoinHappiness = 80\r\n"
                        "cMembershipJoinChance = 15\r\n"
                        "cMembershipJoinFactor = 10\r\n"
                        "cEndowmentGiftLow = 100\r\n"
                        "cEndowmentGiftHigh = 300\r\n"
                        "cSpeciesAvailable = 20\r\n"
                        "\r\n"
                        "[checks]\r\n"
                        "message = 12000\r\n";

// The research tree: list files, branch files with their funding sections, category files and programs.
struct Program {
    const char* file;
    int name;
    int cost;
    int order;
    int target;
    int effect;
    int values[3];
};

// A program's picture is named after its file (SampleUiArt draws it).
std::string programFile(const Program& p) {
    const std::string file = p.file;
    const size_t slash = file.rfind('/');
    const std::string stem = file.substr(slash + 1, file.rfind('.') - slash - 1);
    return "[research]\r\nname = " + std::to_string(p.name) + "\r\nicon = ui/research/" + stem +
           "\r\nentityicon = ui/research/sampleentity\r\nhelpid = " + std::to_string(p.name + 1) +
           "\r\ncost = " + std::to_string(p.cost) + "\r\norder = " + std::to_string(p.order) +
           "\r\ntarget = " + std::to_string(p.target) + "\r\neffect = " + std::to_string(p.effect) +
           "\r\neffectval1 = " + std::to_string(p.values[0]) + "\r\neffectval2 = " + std::to_string(p.values[1]) +
           "\r\neffectval3 = " + std::to_string(p.values[2]) + "\r\n";
}

std::string categoryFile(int name, const std::vector<Program>& programs) {
    std::string text =
        "[category]\r\nname = " + std::to_string(name) + "\r\nhelpid = " + std::to_string(name + 1) + "\r\n";
    for (const Program& p : programs)
        text += std::string("program = ") + p.file + "\r\n";
    return text;
}

std::string branchFile(int name, const std::vector<std::string>& categories, bool withFunding) {
    std::string text = "[branch]\r\nname = " + std::to_string(name) + "\r\nnoprogicon = ui/research/samplenone\r\n";
    if (withFunding)
        text += "funding = none\r\nfunding = some\r\nfunding = full\r\n";
    for (const std::string& c : categories)
        text += "category = " + c + "\r\n";
    if (withFunding)
        text += "\r\n[none]\r\nname = 23190\r\ncost = 0\r\nwork = 0\r\n"
                "\r\n[some]\r\nname = 23191\r\ncost = 400\r\nwork = 300\r\n"
                "\r\n[full]\r\nname = 23192\r\ncost = 1800\r\nwork = 900\r\n";
    return text;
}

void addResearch(SampleGameBuilder& b) {
    const std::vector<Program> care = {
        {"research/care/feeding.cfg", 23130, 300, 1, 0, 3, {1, 10, 2}},
        {"research/care/shelter.cfg", 23132, 600, 2, 0, 3, {2, 5, 0}},
    };
    const std::vector<Program> species = {
        {"research/species/lizard.cfg", 23134, 450, 1, 5003, 0, {0, 0, 0}},
    };
    const std::vector<Program> stalls = {
        {"research/stalls/menu.cfg", 23136, 400, 1, 0, 1, {1, 2, 1}},
        {"research/stalls/awning.cfg", 23138, 400, 1, 0, 2, {3, 20, 2}},
        // The guides' training: their tour bonus (statistic 0) up by 10.
        {"research/stalls/progex24.cfg", 23142, 500, 9, 5103, 2, {0, 10, 0}},
        // The reptile house's programs (its name id, 5794): the plain one it opens with, free, and the one
        // researched, at $120 for +10 (adults) and +12 (children).
        {"research/stalls/progex47.cfg", 23347, 0, 10, 5794, 1, {0, 5, 5}},
        {"research/stalls/progex40.cfg", 23340, 700, 11, 5794, 1, {120, 10, 12}},
    };
    const std::vector<Program> tanks = {
        {"xpack1/research/tanks/pumps.cfg", 23140, 500, 1, 0, 3, {4, 15, 2}},
    };
    for (const auto* list : {&care, &species, &stalls, &tanks})
        for (const Program& p : *list)
            b.addToArchive(kArchive, p.file, programFile(p));
    b.addToArchive(kArchive, "research/care.cfg", categoryFile(23120, care));
    b.addToArchive(kArchive, "research/species.cfg", categoryFile(23122, species));
    b.addToArchive(kArchive, "research/stalls.cfg", categoryFile(23124, stalls));
    b.addToArchive(kArchive, "xpack1/research/tanks.cfg", categoryFile(23126, tanks));

    b.addToArchive(kArchive, "research/animals.cfg",
                   branchFile(23100, {"research/care.cfg", "research/species.cfg"}, true));
    b.addToArchive(kArchive, "research/buildings.cfg", branchFile(23102, {"research/stalls.cfg"}, true));
    // The expansion's branch carries the animal branch's name: its category joins that branch.
    b.addToArchive(kArchive, "xpack1/research/animals.cfg", branchFile(23100, {"xpack1/research/tanks.cfg"}, false));

    b.addToArchive(kArchive, "research.cfg",
                   "[branches]\r\nbranch = research/animals.cfg\r\nbranch = research/buildings.cfg\r\n");
    b.addToArchive(kArchive, "researd.cfg", "[branches]\r\nbranch = xpack1/research/animals.cfg\r\n");
}

// Flyer art: a small palette and pictures of palette indices.
const char kPalette[] = "ambient/sky.pal";
enum : int {
    kBlack = 0,
    kShadow = 1,
    kWhite = 2,
    kGrey = 3,
    kRed = 4,
    kYellow = 5,
    kPurple = 6,
    kBrown = 7,
    kGreen = 8
};

std::string skyPalette() {
    using testkit::rgb;
    return testkit::palFile({rgb(0, 0, 0), rgb(20, 20, 30), rgb(245, 245, 240), rgb(150, 150, 160), rgb(200, 40, 40),
                             rgb(240, 200, 60), rgb(110, 50, 140), rgb(120, 80, 40), rgb(60, 150, 70)});
}

using Painter = std::function<int(int x, int y, int direction, int frame)>;

const char* const kEight[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const char* const kFour[] = {"NE", "SE", "SW", "NW"};
// Screen steps of the eight directions, for pictures that lean into their flight.
const int kLean[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

int directionIndex(const std::string& name) {
    for (int i = 0; i < 8; ++i)
        if (name == kEight[i])
            return i;
    return 0;
}

// The animation of that resource name; its pictures lie in the folder that `parts` name.
void addAnimation(SampleGameBuilder& b, const std::string& animation, const std::vector<std::string>& parts,
                  const std::vector<std::string>& directions, int w, int h, int frames, const Painter& paint) {
    b.addToArchive(kArchive, animation + ".ani", testkit::aniFile({parts, directions, -w / 2, w / 2, -h, 0}));
    std::string folder;
    for (const std::string& part : parts)
        folder += part + "/";
    for (const std::string& d : directions) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 150;
        f.palette = kPalette;
        const int di = directionIndex(d);
        for (int i = 0; i < frames; ++i)
            f.frames.push_back(testkit::frameFromPicture(
                w, h, [&](int x, int y) { return paint(x, y, di, i); }, static_cast<int16_t>(-w / 2),
                static_cast<int16_t>(-h)));
        b.addToArchive(kArchive, folder + d, testkit::graphicFile(f));
    }
}

// A flyer type's own animation beside its configuration, "ambient/<type>/<name>".
void addFlyerAnimation(SampleGameBuilder& b, const std::string& type, const std::string& name,
                       const std::vector<std::string>& directions, int w, int h, int frames, const Painter& paint) {
    addAnimation(b, "ambient/" + type + "/" + name, {"ambient", type, name}, directions, w, h, frames, paint);
}

// A wide "V" whose wings rise and fall with the frame, the head a dot toward the flight.
int bird(int x, int y, int d, int frame) {
    const int cx = 8, cy = 6;
    const int lift = frame % 2 == 0 ? 1 : -1;
    const int dx = x - cx;
    if (std::abs(dx) <= 7 && y == cy - lift * (std::abs(dx) / 3))
        return kWhite;
    if (x == cx + kLean[d][0] * 2 && y == cy + kLean[d][1])
        return kYellow;
    return -1;
}

// A long grey body with a red fin.
int blimp(int x, int y, int, int) {
    const double ex = (x - 12) / 11.0, ey = (y - 5) / 4.0;
    if (ex * ex + ey * ey <= 1)
        return y == 5 ? kWhite : kGrey;
    if (x >= 21 && x <= 23 && y >= 1 && y <= 4)
        return kRed;
    return -1;
}

// Two red wings, a yellow body and a spinning propeller mark.
int biplane(int x, int y, int d, int frame) {
    if ((y == 3 || y == 7) && x >= 2 && x <= 17)
        return kRed;
    if (y == 5 && x >= 6 && x <= 13)
        return kYellow;
    if (x == 10 + kLean[d][0] * 5 && y == 5 + (frame % 2 ? 1 : -1))
        return kGrey;
    return -1;
}

// A dark figure on a brown stick.
int witch(int x, int y, int, int frame) {
    if (y == 9 && x >= 1 && x <= 16)
        return kBrown;
    if (x >= 7 && x <= 10 && y >= 3 && y <= 8)
        return kPurple;
    if (y == 2 && x >= 6 && x <= 11)
        return kBlack;
    if (frame % 2 && y == 10 && x < 3)
        return kYellow;
    return -1;
}

// A red sledge behind a green runner.
int sleigh(int x, int y, int, int) {
    if (y == 9 && x >= 1 && x <= 20)
        return kGreen;
    if (x >= 12 && x <= 19 && y >= 4 && y <= 8)
        return kRed;
    if (x >= 2 && x <= 7 && y >= 5 && y <= 8)
        return kBrown;
    return -1;
}

int shadowOf(const Painter& paint, int x, int y, int d, int frame) {
    return paint(x, y, d, frame) >= 0 ? kShadow : -1;
}

// A short tone of a square wave with a fade, as 8-bit mono PCM at 11025 Hz.
std::string toneWav(int hertz, int milliseconds) {
    const int rate = 11025;
    const int frames = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const int level = 40 * (frames - i) / frames;
        const bool high = (i * hertz * 2 / rate) % 2 == 0;
        data += static_cast<char>(128 + (high ? level : -level));
    }
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            out += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    std::string wav = "RIFF";
    le(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);
    le(wav, 1, 2);
    le(wav, rate, 4);
    le(wav, rate, 4);
    le(wav, 1, 2);
    le(wav, 8, 2);
    wav += "data";
    le(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

struct FlyerSpec {
    const char* name;
    int id;
    int speed;
    int frequency;
    bool eight; // eight directions, else the four diagonal views
    int w, h;
    Painter paint;
    const char* soundConfig; // empty for none
    bool loop;
};

void addFlyers(SampleGameBuilder& b) {
    b.addToArchive(kArchive, kPalette, skyPalette());
    const std::vector<FlyerSpec> flyers = {
        {"samplebird", 5601, 96, 45, true, 17, 10, bird, "ambient/samplebird/calls.cfg", false},
        {"sampleblimp", 5602, 40, 150, false, 25, 10, blimp, "", false},
        {"samplebiplane", 5082, 128, 0, true, 20, 10, biplane, "ambient/samplebiplane/engine.cfg", true},
        {"samplewitch", 5084, 80, 0, true, 18, 12, witch, "", false},
        {"samplesleigh", 5083, 72, 0, true, 22, 11, sleigh, "", false},
        // Sent only by hand (the default sequence's birds); the clock never sends them.
        {"seagull", 5601, 96, 0, true, 17, 10, bird, "", false},
        {"crow", 5601, 80, 0, true, 17, 10, bird, "", false},
        // The everything zoo's flyers, also sent only by hand; ids of their own, so that a flyer sent by id is
        // still the one above.
        {"bird", 5603, 96, 0, true, 17, 10, bird, "", false},
        {"bluejay", 5604, 90, 0, true, 17, 10, bird, "", false},
        {"parrot", 5605, 70, 0, true, 17, 10, bird, "", false},
        {"vulture", 5606, 60, 0, true, 17, 10, bird, "", false},
        {"biplane", 5607, 128, 0, true, 20, 10, biplane, "", false},
        {"witch", 5608, 80, 0, true, 18, 12, witch, "", false},
        {"santa", 5609, 72, 0, true, 22, 11, sleigh, "", false},
    };
    std::string list = "[ambient]\r\n";
    for (const FlyerSpec& f : flyers) {
        const std::string folder = "ambient/" + std::string(f.name);
        list += std::string(f.name) + " = " + folder + "/" + f.name + ".cfg\r\n";
        std::vector<std::string> views;
        if (f.eight)
            views.assign(kEight, kEight + 8);
        else
            views.assign(kFour, kFour + 4);
        // The seagull's idle art lies under the animals, where the panel shots' seagull sheet reads it.
        const bool gull = std::string(f.name) == "seagull";
        const std::string idle = gull ? "animals/seagull/m/idle/idle" : folder + "/idle";
        if (gull)
            addAnimation(b, idle, {"animals", "seagull", "m", "idle"}, views, f.w, f.h, 2, f.paint);
        else
            addFlyerAnimation(b, f.name, "idle", views, f.w, f.h, 2, f.paint);
        const Painter paint = f.paint;
        addFlyerAnimation(b, f.name, "shadow", views, f.w, f.h, 2,
                          [paint](int x, int y, int d, int frame) { return shadowOf(paint, x, y, d, frame); });
        std::string cfg = "[characteristics/integers]\r\ncspeed = " + std::to_string(f.speed) +
                          "\r\ncfrequency = " + std::to_string(f.frequency) + "\r\ncnameid = " + std::to_string(f.id) +
                          "\r\ncforceshadowblack = 1\r\nchasshadowimages = 1\r\ncsoundloop = " + (f.loop ? "1" : "0") +
                          "\r\n\r\n[characteristics/strings]\r\ncsoundname = " + f.soundConfig +
                          "\r\n\r\n[animations]\r\nidle = " + idle + "\r\nshadowidle = " + folder + "/shadow\r\n";
        b.addToArchive(kArchive, folder + "/" + f.name + ".cfg", cfg);
    }
    b.addToArchive(kArchive, "ambient.cfg", list);

    b.addToArchive(kArchive, "ambient/samplebird/calls.cfg",
                   "[ambientlevels]\r\ngroup = calm\r\n\r\n[calm]\r\nchance = 20\r\n"
                   "sound = sounds/samplechirp.wav\r\nsound = sounds/samplecaw.wav\r\nprob = 70\r\nprob = 30\r\n");
    b.addToArchive(
        kArchive, "ambient/samplebiplane/engine.cfg",
        "[ambientlevels]\r\ngroup = happy\r\n\r\n[happy]\r\nchance = 1\r\nsound = sounds/sampleengine.wav\r\n");
    b.addToArchive(kArchive, "sounds/samplechirp.wav", toneWav(2400, 90));
    b.addToArchive(kArchive, "sounds/samplecaw.wav", toneWav(700, 160));
    b.addToArchive(kArchive, "sounds/sampleengine.wav", toneWav(90, 400));
    b.addToArchive(kArchive, "sounds/biplane.wav", toneWav(120, 500));
    b.addToArchive(kArchive, "sounds/sleigh.wav", toneWav(1800, 300));
}

// Two scenario economies: generous foundation gifts, which the shipped Tutorial 2 (scn02) starts with, and an
// admission range of nothing at all, carried by a scenario file that no list names.
void addScenarioEconomies(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "scenario/scn02/scn02econ.cfg",
                   "[characteristics]\r\ncDonationsAvail = 3\r\ncDonationLow = 15000\r\ncDonationHigh = 20000\r\n"
                   "cDonationChance = 100\r\n");
    b.addToArchive(kArchive, "scenario/scn34/scn34.scn", "[start]\r\neconomy = scenario/scn34/scn34econ.cfg\r\n");
    b.addToArchive(kArchive, "scenario/scn34/scn34econ.cfg",
                   "[characteristics]\r\ncMinAdultAdmissionPrice = 0\r\ncMaxAdultAdmissionPrice = 0\r\n");
}

} // namespace

void addEconomy(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "economy.cfg", kEconomy);
    addScenarioEconomies(b);
    addResearch(b);
    addFlyers(b);
}

} // namespace sample

} // namespace kx1
