// The sample game's guests: guests/guests.ai with the four guest types, their rules, animations, outfit
// palettes, sounds and behaviour sets, the route costs of kxunit.ai, and a stand, a walk and a ride in a boat for
// each type drawn by code: a round head over a coloured body, smaller for the children. The adults' camera pose is
// drawn with the lighting course (SampleLightingCourse).

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

// The order matters: addBoat() passes the index to inBoat(), which takes 1 as east and 3 as west.
// The same strings name the views in the .ani files and the graphic files beside them, so a new
// order must be carried into inBoat() and a new name changes the archive paths.
const char* const kDirections[] = {"N", "E", "S", "W"};

// The type names in the section heads are the ones addGuests() loops over, and stand, walk and
// boat on the right of the animation lines match the folders written by addAnimation() and
// addBoat(). Clapping, sitting and fleeing borrow those pictures instead of having their own. Only
// the man and the woman list a camera pose. The palettes under guests/pal are written at the end
// of addGuests(), so a new pal line needs its file added there. Each doubled backslash in a
// behaviour set's head puts a single one in the file.
constexpr const char* kGuestsAi = "[characteristics/integers]\r\n"
                                  "cuithreshold = 75\r\n"
                                  "csearchradius = 30\r\n"
                                  "crandomstatnth = 2\r\n"
                                  "crandomhungermin = 41\r\n"
                                  "crandomhungermax = 50\r\n"
                                  "crandomthirstmin = 41\r\n"
                                  "crandomthirstmax = 50\r\n"
                                  "cleavezoocheck = 20\r\n"
                                  "chungerincrement = 4\r\n"
                                  "cgawktime = 10;15;25;35;45\r\n"
                                  "cgawkattrtime = 0;1;4;7;10;20\r\n"
                                  "\r\n"
                                  "[man/characteristics/integers]\r\n"
                                  "cnameid = 9501\r\n"
                                  "cslowrate = 30\r\n"
                                  "cinitialhappiness = 55\r\n"
                                  "\r\n"
                                  "[woman/characteristics/integers]\r\n"
                                  "cnameid = 9502\r\n"
                                  "\r\n"
                                  "[girl/characteristics/integers]\r\n"
                                  "cnameid = 9503\r\n"
                                  "cinitialhappiness = 65\r\n"
                                  "\r\n"
                                  "[boy/characteristics/integers]\r\n"
                                  "cnameid = 9504\r\n"
                                  "cinitialhappiness = 65\r\n"
                                  "\r\n"
                                  "[man/characteristics/strings]\r\n"
                                  "csickpalname = guests/pal/sick.pal\r\n"
                                  "\r\n"
                                  "[man/animations]\r\n"
                                  "stand = stand\r\n"
                                  "boat = boat\r\n"
                                  "gssit = stand\r\n"
                                  "gsclap = walk ; stamping\r\n"
                                  "walk = walk ; both feet\r\n"
                                  "camera = camera\r\n"
                                  "run_terror = walk\r\n"
                                  "idle = stand\r\n"
                                  "\r\n"
                                  "[woman/animations]\r\n"
                                  "stand = stand\r\n"
                                  "boat = boat\r\n"
                                  "gssit = stand\r\n"
                                  "gsclap = walk ; stamping\r\n"
                                  "walk = walk\r\n"
                                  "camera = camera\r\n"
                                  "run_terror = walk\r\n"
                                  "idle = stand\r\n"
                                  "\r\n"
                                  "[girl/animations]\r\n"
                                  "stand = stand\r\n"
                                  "boat = boat\r\n"
                                  "gssit = stand\r\n"
                                  "gsclap = walk ; stamping\r\n"
                                  "walk = walk\r\n"
                                  "run_terror = walk\r\n"
                                  "idle = stand\r\n"
                                  "\r\n"
                                  "[boy/animations]\r\n"
                                  "stand = stand\r\n"
                                  "boat = boat\r\n"
                                  "gssit = stand\r\n"
                                  "gsclap = walk ; stamping\r\n"
                                  "walk = walk\r\n"
                                  "run_terror = walk\r\n"
                                  "idle = stand\r\n"
                                  "\r\n"
                                  "[man/colorrep]\r\n"
                                  "color = guestcolours\r\n"
                                  "replace = cr_shirt\r\n"
                                  "replace = cr_hair\r\n"
                                  "\r\n"
                                  "[woman/colorrep]\r\n"
                                  "color = guestcolours\r\n"
                                  "replace = cr_shirt\r\n"
                                  "replace = cr_hair\r\n"
                                  "\r\n"
                                  "[guestcolours]\r\n"
                                  "fullpal = guests/pal/full.pal\r\n"
                                  "\r\n"
                                  "[cr_shirt]\r\n"
                                  "pal = guests/pal/red.pal\r\n"
                                  "pal = guests/pal/blue.pal\r\n"
                                  "pal = guests/pal/green.pal\r\n"
                                  "\r\n"
                                  "[cr_hair]\r\n"
                                  "pal = guests/pal/brown.pal\r\n"
                                  "\r\n"
                                  "[cr_hair_adult]\r\n"
                                  "pal = guests/pal/brown.pal\r\n"
                                  "pal = guests/pal/grey.pal\r\n"
                                  "\r\n"
                                  "[sounds]\r\n"
                                  "man_scream = uiclick;200\r\n"
                                  "woman_scream = uiclick;200\r\n"
                                  "\r\n"
                                  "[man\\behaviorset\\bgawk]\r\n"
                                  "f = fchoose(fplay(gawk1),50,fplay(camera),10,fplay(stand),40)\r\n"
                                  "\r\n"
                                  "[behaviorset\\binwater]\r\n"
                                  "f = fmove(0,0,swim,56)\r\n"
                                  "\r\n"
                                  "; applause for a good trick, ended over the seated pose\r\n"
                                  "[behaviorset\\bgoodtrick]\r\n"
                                  "f = fplay(gsclap)\r\n"
                                  "f = fplaytime(gsclap,4)\r\n"
                                  "f = fplaywithbase(gssit,gsclap)\r\n"
                                  "\r\n"
                                  "; caught by a loose predator (the lion's sets serve every species): a "
                                  "struggle, then let go\r\n"
                                  "[behaviorset\\bcaughtbylionm]\r\n"
                                  "f = fhidepredator\r\n"
                                  "f = fplaywithsound(run_terror,man_scream)\r\n"
                                  "f = fplay(run_terror)\r\n"
                                  "f = fshowpredator\r\n"
                                  "\r\n"
                                  "[behaviorset\\bcaughtbylionf]\r\n"
                                  "f = fhidepredator\r\n"
                                  "f = fplaywithsound(run_terror,man_scream)\r\n"
                                  "f = fplay(run_terror)\r\n"
                                  "f = fshowpredator\r\n"
                                  "\r\n"
                                  "; out in a boat from a boat shack, and back to it\r\n"
                                  "[behaviorset\\breturnboatshak0]\r\n"
                                  "f = fmove(0,0,boat,40)\r\n"
                                  "\r\n"
                                  "[behaviorset\\breturnchroom0]\r\n"
                                  "f = fmove(0,0,boat,40)\r\n"
                                  "\r\n"
                                  "[behaviorset\\breturndolshack0]\r\n"
                                  "f = fmove(0,0,boat,40)\r\n"
                                  "\r\n"
                                  "[behaviorset\\breturnhome]\r\n"
                                  "f = fplay(stand)\r\n"
                                  "f = fplaytime(walk,2.5)\r\n";

constexpr const char* kUnitAi = "[characteristics/integers]\r\ncpredatorradius = 6\r\ncnonpathcost = 5\r\n"
                                "cnonpathcostemergency = 1\r\n";

// The picture functions return positions in this list, so its order is fixed: 2 is the clothing
// colour passed in, 3 the skin and 4 the dark brown of hair, feet and hull. A colour inserted
// before these would repaint every figure; new ones belong at the end.
std::string palette(uint8_t r, uint8_t g, uint8_t b) {
    return testkit::palFile({rgb(0, 0, 0), rgb(0, 0, 0), rgb(r, g, b), rgb(230, 190, 150), rgb(60, 40, 30)});
}

// The round head of a guest `w` wide whose head's radius is `head`: hair of colour 4 on top, a face of colour 3;
// -1 outside it.
int headColour(int x, int y, int w, int head) {
    // Distances are doubled so that a centre between two pixels stays a whole number. With w = 12
    // and head = 4 the centre is x 5.5, y 3.5, held as 11 and 7, and the head fills rows 0 to 7.
    const int dx = 2 * x - (w - 1), dy = 2 * y - (2 * head - 1);
    // The radius is doubled as well, hence the 4 on the right. For an adult the limit is 64: in
    // row 0 dy is -7, so x = 4 gives 9 + 49 = 58 and is inside, while x = 3 gives 25 + 49 = 74 and
    // is outside.
    if (dx * dx + dy * dy > 4 * head * head)
        return -1;
    // The whole-number division gives an adult three rows of hair (4 / 2 + 1) over five of face,
    // and a child two rows (3 / 2 + 1) over four.
    return y < head / 2 + 1 ? 4 : 3;
}

// A guest seen from a direction: a body of colour 2, a head of colour 3 with hair of colour 4; the walking
// frames move the feet.
testkit::ArtFrame figure(bool child, int frame, bool walking) {
    // The .ani bounds in addAnimation() are written as plain numbers that go with these sizes, so
    // a change here has to be made there too.
    const int w = 12, h = child ? 18 : 26;
    // An adult's body starts at row 9 and ends at row 21, a child's runs from row 7 to row 13; the
    // last four rows are left for the feet.
    const int head = child ? 3 : 4, bodyTop = 2 * head + 1;
    // The two numbers after the picture function are the frame's origin: the middle column and two
    // rows above the bottom edge, 6 and 24 for an adult. The origin is the same in standing and
    // walking frames, so the body does not jump when one follows the other.
    return testkit::frameFromPicture(
        w, h,
        [=](int x, int y) {
            if (const int c = headColour(x, y, w, head); c >= 0)
                return c;
            if (y >= bodyTop && y < h - 4 && x >= 3 && x < w - 3)
                return 2;
            if (y >= h - 4) {
                // Even walking frames spread the feet to columns 3 and 8, odd ones bring them
                // together at 5 and 6, and a standing guest has them at 4 and 7. Frames 0 and 2
                // are therefore the same picture, as are 1 and 3.
                const int step = walking ? (frame % 2 ? 1 : -1) : 0;
                // The comparison joined by || is evaluated before the ?:, so either column gives
                // colour 4 and the rest of the row stays empty.
                return x == 4 + step || x == w - 5 - step ? 4 : -1;
            }
            return -1;
        },
        int16_t(w / 2), int16_t(h - 2));
}

// A guest out on the water: head and shoulders over a rowing boat of colour 4, its bow to the side it moves to.
testkit::ArtFrame inBoat(bool child, int direction) {
    // The bounds in addBoat() are worked out from this size and the waterline: an adult's 18 rows
    // with the waterline at row 15 leave 15 rows above it and 3 from it down. Change them
    // together.
    const int w = 22, h = child ? 14 : 18;
    // For an adult the hull covers rows 11 to 15, for a child rows 7 to 11. The two rows below the
    // waterline stay empty.
    const int head = child ? 3 : 4, waterline = h - 3, gunwale = waterline - 4;
    // The direction is an index into kDirections. North and south give 0, so those two views get
    // the same evenly shaped hull.
    const int bow = direction == 1 ? 1 : direction == 3 ? -1 : 0;
    return testkit::frameFromPicture(
        w, h,
        [=](int x, int y) {
            if (const int c = headColour(x, y, w, head); c >= 0)
                return c;
            // The body fills the rows between head and gunwale: 8 to 10 for an adult, row 6 alone
            // for a child.
            if (y >= 2 * head && y < gunwale && x >= w / 2 - 3 && x < w / 2 + 3)
                return 2;
            // The hull narrows to its keel and rises at the bow.
            const int depth = y - gunwale, inset = depth + (bow * (2 * x - w) > 0 ? 1 : 0);
            // Each row down takes one more pixel off both ends, and the bow's half loses one
            // extra. Going east, the top row covers columns 1 to 19 and the lowest 5 to 15; with
            // no bow they would be 1 to 20 and 5 to 16. Above the gunwale depth is negative, which
            // the first test rules out before it can widen the hull.
            if (y >= gunwale && y <= waterline && x >= 1 + inset && x < w - 1 - inset)
                return depth == 0 ? 3 : 4;
            return -1;
        },
        int16_t(w / 2), int16_t(waterline));
}

// Writes one .ani file and four single-frame graphics for a type. Unlike addAnimation() it draws
// each direction separately, because the bow changes sides. The palette is only named in the
// graphics; addGuests() writes the file itself.
void addBoat(SampleGameBuilder& b, const std::string& type, const std::string& pal) {
    // Any type name other than these two gets the adult's size and bounds.
    const bool child = type == "girl" || type == "boy";
    const std::string folder = "guests/" + type + "/boat/";
    b.addToArchive("objects.kxd", folder + "boat.ani",
                   testkit::aniFile({{"guests", type, "boat"},
                                     {std::begin(kDirections), std::end(kDirections)},
                                     -11,
                                     11,
                                     child ? -11 : -15,
                                     3}));
    for (int d = 0; d < 4; ++d) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 200;
        f.palette = pal;
        f.frames.push_back(inBoat(child, d));
        b.addToArchive("objects.kxd", folder + kDirections[d], graphicFile(f));
    }
}

// The action name serves as folder, .ani name and switch for the drawing: "walk" gets moving feet,
// any other name the standing figure. The folder parts given to aniFile() must spell the same path
// the graphics are stored under, such as guests/man/walk/N.
void addAnimation(SampleGameBuilder& b, const std::string& type, const std::string& action, const std::string& pal) {
    const bool child = type == "girl" || type == "boy";
    const std::string folder = "guests/" + type + "/" + action + "/";
    b.addToArchive(
        "objects.kxd", folder + action + ".ani",
        testkit::aniFile(
            {{"guests", type, action}, {std::begin(kDirections), std::end(kDirections)}, -6, 6, child ? -18 : -26, 2}));
    // figure() takes no direction, so a guest looks the same from all four sides, yet each view
    // listed in the .ani still gets its own file.
    for (const char* d : kDirections) {
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.frameTime = 200;
        f.palette = pal;
        const bool walking = action == "walk";
        // Four frames play the two foot positions twice; other actions need just one frame.
        for (int i = 0; i < (walking ? 4 : 1); ++i)
            f.frames.push_back(figure(child, i, walking));
        b.addToArchive("objects.kxd", folder + d, graphicFile(f));
    }
}

} // namespace

// Puts everything into objects.kxd. A new guest type needs a row in the table here and its own
// sections in kGuestsAi, and a child also has to be named in the tests in addBoat() and
// addAnimation().
void addGuests(SampleGameBuilder& b) {
    b.addToArchive("objects.kxd", "guests/guests.ai", kGuestsAi);
    b.addToArchive("objects.kxd", "kxunit.ai", kUnitAi);
    const struct {
        const char* name;
        uint8_t r, g, b;
    } types[] = {{"man", 60, 90, 160}, {"woman", 170, 60, 90}, {"girl", 220, 170, 40}, {"boy", 50, 150, 80}};
    for (const auto& t : types) {
        // Every graphic of the type stores this path, for example guests/man/man.pal, so it has to
        // be the path the palette is added under.
        const std::string pal = "guests/" + std::string(t.name) + "/" + t.name + ".pal";
        b.addToArchive("objects.kxd", pal, palette(t.r, t.g, t.b));
        addAnimation(b, t.name, "stand", pal);
        addAnimation(b, t.name, "walk", pal);
        addBoat(b, t.name, pal);
    }
    // These are the files named by the colour replacement sections and the man's sick palette. All
    // seven hold the same colours, with a mid grey for the clothing whatever the name says, so
    // they differ only in their paths.
    for (const char* name : {"full", "red", "blue", "green", "brown", "grey", "sick"})
        b.addToArchive("objects.kxd", std::string("guests/pal/") + name + ".pal", palette(120, 120, 120));
}

} // namespace kx1::sample
