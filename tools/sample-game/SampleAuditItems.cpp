// The guests' seats, play buildings, stands, restrooms and boat shacks that the scenery audit places beside the
// paths, each with a door the guests walk to and the need it meets, and the large rock the access fixture rings
// its exhibit with. Drawn by code, seen from four sides, in the sample objects' palette.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ArtFile;

const char kPalette[] = "objects/sampleobjects/objects.pal";
// The palette's shades (SampleObjects): the shadow, then eight shades each of brick, wood, leaf, metal and bark.
constexpr int kShadow = 1, kBrick = 2, kWood = 10, kLeaf = 18, kMetal = 26, kBark = 34;

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// A picture of palette indices, -1 where nothing is drawn.
struct Picture {
    Picture(int w, int h) : w(w), h(h), px(size_t(w) * size_t(h), -1) {}
    void rect(int x0, int y0, int x1, int y1, int index) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = index;
    }
    void ellipse(int cx, int cy, int rx, int ry, int index) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                const long dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry)
                    rect(x, y, x + 1, y + 1, index);
            }
    }
    int w, h;
    std::vector<int> px;
};

using Painter = std::function<void(Picture&, int view)>;

// The animation "objects/<name>/idle/idle" in the four views, one frame each, anchored at the bottom middle.
void addArt(SampleGameBuilder& b, const std::string& name, int w, int h, const Painter& paint) {
    const std::string folder = "objects/" + name + "/idle";
    b.addToArchive(
        "objects.kxd", folder + "/idle.ani",
        testkit::aniFile(
            {{"objects", name, "idle"}, {std::begin(kViews), std::end(kViews)}, -w / 2, w / 2, -(h - 4), 4}));
    for (int v = 0; v < 4; ++v) {
        Picture p(w, h);
        paint(p, v);
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.palette = kPalette;
        f.frames = {testkit::frameFromPicture(
            w, h, [&p](int x, int y) { return p.px[size_t(y) * size_t(p.w) + size_t(x)]; }, int16_t(w / 2),
            int16_t(h - 4))};
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

// A seat: a plank on two legs, with a back for the benches and a table top for the picnic tables.
Painter seat(int colour, bool table) {
    return [colour, table](Picture& p, int view) {
        p.ellipse(16, 19, 14, 3, kShadow);
        p.rect(5, 12, 27, 15, colour + 5 + view % 2);
        p.rect(7, 15, 9, 20, colour + 2);
        p.rect(23, 15, 25, 20, colour + 2);
        if (table)
            p.rect(3, 6, 29, 9, colour + 7);
        else
            p.rect(5, 6, 27, 9, colour + 3);
    };
}

// A play building: posts and a beam, or a round bouncy hall, in bright shades.
Painter play(int colour, bool round) {
    return [colour, round](Picture& p, int view) {
        p.ellipse(32, 52, 28, 6, kShadow);
        if (round) {
            p.ellipse(32, 34, 24, 18, colour + 4 + view % 2);
            p.ellipse(32, 30, 16, 10, colour + 7);
            return;
        }
        p.rect(10, 14, 14, 52, colour + 3);
        p.rect(50, 14, 54, 52, colour + 3);
        p.rect(8, 10, 56, 15, colour + 6);
        p.rect(24 + view * 2, 15, 26 + view * 2, 40, kMetal + 6);
        p.rect(20 + view * 2, 40, 32 + view * 2, 43, kWood + 5);
    };
}

// A stand or a small hall: walls of one shade under a roof of another, a dark door in front.
Painter hall(int walls, int roof) {
    return [walls, roof](Picture& p, int view) {
        p.ellipse(32, 52, 28, 6, kShadow);
        p.rect(10, 22, 54, 52, walls + (view % 2 ? 6 : 3));
        for (int y = 0; y < 14; ++y)
            p.rect(6 + y / 2, 8 + y, 58 - y / 2, 9 + y, roof + 3 + y / 4);
        p.rect(28, 36, 36, 52, walls);
    };
}

// A large rock: two grey boulders leaning together.
void rock(Picture& p, int view) {
    p.ellipse(20, 27, 17, 4, kShadow);
    p.ellipse(16, 18, 12, 9, kMetal + 3);
    p.ellipse(24 + view, 20, 10, 7, kMetal + 5);
}

// The pictures' folder: its own name, so that another definition of the same name (the catalogue's bench of
// another format) does not take these pictures for its own.
std::string artName(const std::string& stem) {
    return "audit" + stem;
}

struct Item {
    const char* file;  // the definition's path
    const char* type;  // "scenery" or "building"
    const char* name;  // the name the guests and the player read
    int footprint;     // in half tiles, square
    int door;          // the door's distance in front of the item, in 1/64 tiles
    const char* needs; // the [satisfies] words, one a line
    const char* more;  // further integers
    Painter paint;
    int w, h;
    const char* used = nullptr; // the art of the item in use, when it has some
};

// The definition: the item's footprint, the need it meets, one slot whose door lies in front of it (its
// facing turns the door with it), and its picture.
std::string definition(const Item& item) {
    std::string stem = item.file;
    stem = stem.substr(stem.rfind('/') + 1);
    stem.resize(stem.size() - 3);
    const std::string size = std::to_string(item.footprint);
    return std::string("; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = ") + item.type +
           "\r\n\r\n[Characteristics/Integers]\r\ncFootprintX = " + size + "\r\ncFootprintY = " + size + "\r\n" +
           item.more + "\r\n[Animations]\r\nidle = objects/" + artName(stem) + "/idle/idle\r\n" +
           (item.used ? std::string("used = ") + item.used + "\r\n" : std::string()) + "\r\n[satisfies]\r\n" +
           item.needs + "\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;" + std::to_string(item.door) +
           "\r\nexitpos = 0;" + std::to_string(item.door) +
           "\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + item.name + "\r\n";
}

// A boat shack stands on the shore: its door on the path behind it, the boats leave from its front onto the
// water and come back to it.
std::string boatShack(const char* name, const char* stem) {
    return std::string("; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
                       "\r\n[Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncCapacity = 2\r\n"
                       "cReturnBuilding = 1\r\ncUserTracker = 1\r\ncTimeInside = 2\r\n"
                       "\r\n[Animations]\r\nidle = objects/") +
           artName(stem) +
           "/idle/idle\r\n"
           "\r\n[satisfies]\r\nfun\r\n"
           "\r\n[slots]\r\nname = door\r\nname = pier\r\n"
           "[door]\r\nentrpos = 0;64\r\nexitpos = 0;-96\r\nexitonwater = 1\r\n"
           "[pier]\r\nentrpos = 0;-96\r\nentranceonwater = 1\r\nexitpos = 0;64\r\nisreturnslot = 1\r\n"
           "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " +
           name + "\r\n";
}

} // namespace

void addAuditItems(SampleGameBuilder& b) {
    const char* rest = "cCapacity = 2\r\ncTimeInside = 6\r\ncEnergyChange = -60\r\n";
    const char* fun = "cCapacity = 4\r\ncTimeInside = 5\r\n";
    const std::vector<Item> items = {
        {"scenery/other/bench.ai", "scenery", "Park Bench", 2, 64, "energy\r\n", rest, seat(kWood, false), 32, 22},
        {"scenery/other/picnic.ai", "scenery", "Picnic Table", 2, 64, "energy\r\n", rest, seat(kWood, true), 32, 22},
        {"scenery/other/sbench.ai", "scenery", "Stone Bench", 2, 64, "energy\r\n", rest, seat(kMetal, false), 32, 22},
        {"scenery/other/picnic2.ai", "scenery", "Shady Picnic Table", 2, 64, "energy\r\n", rest, seat(kLeaf, true), 32,
         22},
        {"scenery/other/aqbench.ai", "scenery", "Shell Bench", 2, 64, "energy\r\n", rest, seat(kBark, false), 32, 22},
        {"scenery/building/swing.ai", "building", "Swings", 4, 96, "fun\r\n", fun, play(kBrick, false), 64, 56},
        {"scenery/building/dslide.ai", "building", "Slide", 4, 96, "fun\r\n", fun, play(kLeaf, false), 64, 56},
        {"scenery/building/bounce.ai", "building", "Bouncy Castle", 4, 96, "fun\r\n", fun, play(kBrick, true), 64, 56},
        {"scenery/building/aqbounce.ai", "building", "Bouncy Whale", 4, 96, "fun\r\n", fun, play(kMetal, true), 64, 56},
        {"scenery/building/dinoputt.ai", "building", "Mini Golf", 4, 96, "fun\r\n", fun, play(kLeaf, true), 64, 56},
        {"scenery/building/bgrstnd.ai", "building", "Burger Stand", 4, 96, "food\r\n",
         "cCapacity = 4\r\ncCommerce = 1\r\ncHungerChange = -60\r\n", hall(kWood, kBrick), 64, 56,
         "objects/auditbgrstnd/used/used"},
    };
    for (const Item& item : items) {
        b.addToArchive("scenery.kxd", item.file, definition(item));
        std::string stem = item.file;
        stem = stem.substr(stem.rfind('/') + 1);
        stem.resize(stem.size() - 3);
        addArt(b, artName(stem), item.w, item.h, item.paint);
    }
    // The drink stand and the restroom are the default sequence's buildings (their trade and prices are
    // defined with it); their pictures are drawn here with the other stands'.
    addArt(b, artName("drkstnd"), 64, 56, hall(kBark, kMetal));
    addArt(b, artName("bathroom"), 64, 56, hall(kBark, kLeaf));
    const struct {
        const char* stem;
        const char* name;
        int roof;
    } shacks[] = {
        {"boatshak", "Boat Shack", kWood}, {"chroom", "Canoe Hut", kLeaf}, {"dolshack", "Pedalo Shed", kMetal}};
    for (const auto& s : shacks) {
        b.addToArchive("scenery.kxd", std::string("scenery/building/") + s.stem + ".ai", boatShack(s.name, s.stem));
        addArt(b, artName(s.stem), 64, 56, hall(kWood, s.roof));
    }
    b.addToArchive("scenery.kxd", "scenery/other/lrock1.ai",
                   "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
                   "\r\n[Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 2\r\n"
                   "\r\n[Animations]\r\nidle = objects/auditlrock1/idle/idle\r\n"
                   "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Large Rock\r\n");
    addArt(b, artName("lrock1"), 40, 30, rock);
}

} // namespace kx1::sample
