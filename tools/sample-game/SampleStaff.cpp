// The sample game's staff: a keeper, a handyman and a guide with their definition files, behaviour sets,
// sounds and walking, idle and working art drawn by code.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// A standing figure 16 pixels wide and 32 high: a shadow, legs that stride on odd frames, a body, arms that
// reach forward while it works and a head; `lying` draws it flat, as a diver swims.
int figurePixel(int x, int y, int frame, bool working, bool lying = false) {
    if (lying)
        return y >= 20 && y < 26 && x >= 1 + frame % 2 && x < 15 ? (x < 4 ? 10 : 5 + (x + y) % 3) : -1;
    if (y >= 29 && x >= 3 && x < 13)
        return 1;
    const int stride = frame % 2 ? 2 : 0;
    if (y >= 20 && y < 29 && ((x >= 5 - stride && x < 7 - stride) || (x >= 9 + stride && x < 11 + stride)))
        return 3;
    if (y >= 10 && y < 20 && x >= 4 && x < 12)
        return 5 + (x + y) % 3;
    if (working && y >= 12 + frame % 3 && y < 14 + frame % 3 && (x < 4 || x >= 12))
        return 10;
    if (y >= 2 && y < 10 && x >= 5 && x < 11)
        return 10;
    return -1;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The definition file of a staff type: what the catalogue reads and the member section the staff read. The
// art of a type lies in the folder of its [Global] type. These are the sample maps' own staff: the Hire Staff list
// offers the members of "staff", where the keeper, maintenance worker and guide that a player hires are the
// types of staff/keeper.ai, staff/maint.ai and staff/tour.ai, so these are members of "samplestaff" only.
std::string definition(const std::string& who, const std::string& type, int nameId, const std::string& catalogue,
                       const std::string& member, const std::string& rest) {
    return "; Sample staff written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Member]\r\nsamplestaff\r\n\r\n[Icon]\r\nIcon = staff/" + who + "/icon/icon\r\n" +
           "\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) + "\r\n" + catalogue +
           "\r\n[Characteristics/Strings]\r\ncGeneralInfoTextName = SAMPLE_STAFF_" + upper(type) + "\r\n" +
           "\r\n[m/Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) + "\r\n" + member + rest;
}

} // namespace

// The standing figure in a light frame, 40 pixels square.
void addStaffIcon(SampleGameBuilder& b, const std::string& who, const std::string& pal) {
    const std::string folder = "staff/" + who + "/icon";
    b.addToArchive("items.kxd", folder + "/icon.ani", testkit::aniFile({{"staff", who, "icon"}, {"N"}, 0, 40, 0, 40}));
    ArtFile f;
    f.palette = pal;
    f.frames = {testkit::frameFromPicture(40, 40, [](int x, int y) {
        if (x < 2 || y < 2 || x >= 38 || y >= 38)
            return 9;
        return x >= 12 && x < 28 && y >= 4 && y < 36 ? figurePixel(x - 12, y - 4, 0, false) : -1;
    })};
    b.addToArchive("items.kxd", folder + "/N", testkit::graphicFile(f));
}

// Black, then a shadow, eight shades of the uniform from 2 and a skin tone at 10.
std::string staffPalette(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint32_t> colours = {rgb(0, 0, 0), rgb(20, 20, 20)};
    for (int i = 0; i < 8; ++i)
        colours.push_back(rgb(static_cast<uint8_t>(r * (6 + i) / 13), static_cast<uint8_t>(g * (6 + i) / 13),
                              static_cast<uint8_t>(b * (6 + i) / 13)));
    colours.push_back(rgb(230, 190, 160));
    return testkit::palFile(colours);
}

void addStaffAnimation(SampleGameBuilder& b, const std::string& who, const std::string& action, int frames,
                       const std::string& pal, bool working, bool lying) {
    const std::string folder = "staff/" + who + "/m/" + action;
    b.addToArchive("items.kxd", folder + "/" + action + ".ani",
                   testkit::aniFile(
                       {{"staff", who, "m", action}, {std::begin(kDirections), std::end(kDirections)}, -8, 8, -32, 0}));
    for (const char* direction : kDirections) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 150;
        f.palette = pal;
        for (int i = 0; i < frames; ++i)
            f.frames.push_back(testkit::frameFromPicture(
                16, 32, [&](int x, int y) { return figurePixel(x, y, i, working, lying); }, 8, 32));
        b.addToArchive("items.kxd", folder + "/" + direction, testkit::graphicFile(f));
    }
}

void addStaff(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "staff/keeper/keeper.ai",
                   definition("keeper", "keeper", 5101,
                              "cPurchaseCost = 500\r\ncWorkCheck = 2\r\ncDutiesTextID = 5111\r\n",
                              "cPurchaseCost = 500\r\ncSlowRate = 44\r\ncChaseCheck = 5\r\n"
                              // The dung the keeper rakes up (its name id, SamplePanelContent).
                              "cDirt = 5130\r\n",
                              "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\n"
                              "\r\n[f/Icon]\r\nIcon = staff/keeper/icon/f\r\nIcon = staff/keeper/icon/f2\r\n"));
    b.addToArchive("items.kxd", "staff/handyman/handyman.ai",
                   definition("handyman", "maint", 5102, "cPurchaseCost = 300\r\ncDutiesTextID = 5112\r\n",
                              "cPurchaseCost = 300\r\ncClearInvalidListInterval = 5000\r\ncFixFenceModifier = 1\r\n",
                              "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\nfix = fix\r\n"
                              "sweep = Staff/Maint/M/Fix/Fix.ani\r\n"
                              "\r\n[sounds]\r\nhammer = staff/hammer.wav;10\r\n"
                              "\r\n[BehaviorSet\\bFix]\r\nf = fPlay(fix)\r\nf = fPlayWithSound(fix, hammer)\r\n"
                              "\r\n[BehaviorSet\\bJumpy]\r\nf = fPlay(idle)\r\nf = fJump(x)\r\n"));
    b.addToArchive("items.kxd", "staff/guide/guide.ai",
                   definition("guide", "Tour", 5103,
                              "cPurchaseCost = 400\r\ncWorkCheck = 1\r\ncDutiesTextID = 5113\r\n",
                              // A tour's guests gain 30 happiness; the guide training research adds 10.
                              "cMonthlyCost = 35\r\ncTourGuideBonus = 30\r\n",
                              "\r\n[m/Animations]\r\nwalk = walk\r\nidle = idle\r\n"));

    const struct {
        const char* who;
        const char* file; // the folder of the definition file, where its icon lies
        uint8_t r, g, b;
    } people[] = {
        {"keeper", "keeper", 60, 140, 60}, {"maint", "handyman", 200, 120, 40}, {"tour", "guide", 60, 90, 200}};
    for (const auto& p : people) {
        const std::string pal = std::string("staff/") + p.who + "/" + p.who + ".pal";
        b.addToArchive("items.kxd", pal, staffPalette(p.r, p.g, p.b));
        addStaffAnimation(b, p.who, "walk", 2, pal, false);
        addStaffAnimation(b, p.who, "idle", 1, pal, false);
        addStaffIcon(b, p.file, pal);
    }
    addStaffAnimation(b, "maint", "fix", 3, "staff/maint/maint.pal", true);
}

} // namespace sample

} // namespace kx1
