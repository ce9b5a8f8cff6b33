// What the game screen's panels offer beyond the first zoos' items: the shelters and show props of the adopt
// window, a garden centre of flower beds among the construction window's plants (a list of many pages), the
// terrain section's texture swatches and brush sizes, the content filter's drop-down list of packs, and the
// dung's name that the keeper rakes up.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using Keys = testkit::LytWriter::Keys;

// The ground textures the terrain section paints, by terrain type: the swatch's colour, the name and the
// price of one tile. The cliff face (14) is not painted.
struct PaintKind {
    const char* name;
    const char16_t* label;
    int colour;
    int cost;
};

// The index is the terrain type, so the order is fixed: addTerrainArt and terrainPaintKeys both
// turn it into a text id and an icon path. Entry 14 holds the place of the cliff face, and its
// null name is the mark both functions test for; taking it out would shift asphalt from 15 to 14
// and every later type with it.
const PaintKind kPaint[18] = {{"grass", u"Grass", kLeaf, 5},
                              {"savannah", u"Savannah", kGold, 70},
                              {"sand", u"Sand", kSand, 5},
                              {"dirt", u"Dirt", kBrown, 20},
                              {"forest", u"Forest Floor", kDarkLeaf, 6},
                              {"rock", u"Rock", kDarkStone, 6},
                              {"gravel", u"Gravel", kStone, 5},
                              {"concrete", u"Concrete", kLightStone, 8},
                              {"snow", u"Snow", kWhiteTone, 7},
                              {"water", u"Fresh Water", kBlue, 12},
                              {"deepwater", u"Salt Water", kDarkBlue, 14},
                              {"steppe", u"Steppe", kLightLeaf, 5},
                              {"ice", u"Ice", kLightBlue, 7},
                              {"swamp", u"Swamp", kTeal, 6},
                              {nullptr, nullptr, 0, 0},
                              {"asphalt", u"Asphalt", kNearBlack, 9},
                              {"mud", u"Mud", kDarkBrown, 4},
                              {"tundra", u"Tundra", kPurple, 6}};

// Type t has its name at 5720 + t, so the eighteen types reach up to 5737, with 5734 unused for
// the cliff face. The items' ids begin at 5740, which leaves room for two more types.
constexpr int kPaintNameIds = 5720;

// Flower beds: nine flowers in eight colours.
const char16_t* const kFlowers[9] = {u"Tulips",  u"Roses",  u"Daisies", u"Poppies", u"Lilies",
                                     u"Pansies", u"Asters", u"Irises",  u"Dahlias"};
// Same order as kFlowers, since items() reads both with one index. These spellings go into archive
// paths and registry keys, the others into the shown names.
const char* const kFlowerFiles[9] = {"tulips",  "roses",  "daisies", "poppies", "lilies",
                                     "pansies", "asters", "irises",  "dahlias"};
struct Colour {
    const char16_t* name;
    const char* file;
    int index;
};
// A colour's position is part of its flowers' name ids and is worked out again from the list index
// in addItems, so a ninth colour means changing each 8 in those sums too.
const Colour kColours[8] = {{u"Red", "red", kRed},           {u"Yellow", "yellow", kYellow},
                            {u"White", "white", kWhiteTone}, {u"Pink", "pink", kPink},
                            {u"Purple", "purple", kPurple},  {u"Orange", "orange", kOrange},
                            {u"Blue", "blue", kLightBlue},   {u"Cream", "cream", kCream}};
// The 72 beds take 5750 to 5821, one id for each pair of flower and colour.
constexpr int kFlowerNameIds = 5750;

// Filled by position in items(), so the order of the fields matters there.
struct Item {
    // Needs a folder and a three-character ending: the code cuts at the last '/' and drops the
    // last three characters. "scenery/shelters/hut.ai" gives the section "shelters" and the name
    // "hut", which also names the folder under "objects/".
    std::string file;
    std::string type;
    std::vector<std::string> members;
    int nameId;
    std::u16string name;
    int cost;
    std::string integers; // further "key = value" lines of the integers
};

// Right only for characters below 128, where UTF-8 is the same single byte; a name with an accent
// would need real encoding here.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c); // the names are plain ASCII
    return out;
}

std::string definition(const Item& item) {
    std::string out = "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = " + item.type +
                      "\r\n\r\n[Member]\r\n";
    for (const std::string& m : item.members)
        out += m + "\r\n";
    out += "\r\n[Icon]\r\nIcon = " + itemPicture(item.file) + "\r\n";
    // The item's own integers follow the cost directly to stay in this section, so each of their
    // lines must bring its own line end; an empty string adds nothing.
    out += "\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(item.nameId) +
           "\r\ncPurchaseCost = " + std::to_string(item.cost) + "\r\n" + item.integers;
    out += "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + utf8(item.name) + "\r\n";
    return out;
}

// The kind sets stem height (by 3), leaves (by 2) and head shape (by 4). That combination repeats
// only after 12 kinds, so the nine flowers all look different even in one colour.
void flowerBed(Picture& p, int kind, int colour) {
    p.ellipse(20, 30, 17, 8, kDarkBrown);
    p.ellipse(20, 29, 15, 6, kBrown);
    const int spots[6][2] = {{10, 26}, {17, 22}, {25, 23}, {31, 27}, {14, 31}, {25, 31}};
    for (const auto& s : spots) {
        const int x = s[0], y = s[1];
        // Rows count downwards, so a smaller value is higher. Stems are 6, 8 or 10 pixels long:
        // kind 5 at a foot of y = 22 has 5 % 3 = 2, which puts the top at 22 - 6 - 4 = 12.
        const int top = y - 6 - kind % 3 * 2;
        p.line(x, y, x, top, kDarkLeaf, 1);
        // Only even kinds get a leaf, which means cups and rays. It is drawn before the head, so
        // the head covers part of it.
        if (kind % 2 == 0)
            p.rect(x - 1, top - 1, x + 2, top + 2, kLeaf);
        switch (kind % 4) {
        case 0: // cups
            p.polygon({{x - 3.0, top - 4.0}, {x + 3.0, top - 4.0}, {x + 2.0, top + 1.0}, {x - 2.0, top + 1.0}}, colour);
            break;
        case 1: // round heads
            p.ellipse(x, top - 1, 3, 3, colour);
            break;
        case 2: // rays round a heart
            p.ellipse(x, top - 1, 4, 2, colour);
            p.ellipse(x, top - 1, 2, 4, colour);
            p.set(x, top - 1, kGold);
            break;
        default: // spikes
            p.rect(x - 1, top - 6, x + 1, top + 1, colour);
            break;
        }
    }
}

// The order is a contract with addItems, which draws the first four by their index, takes
// everything from the fifth on as flower beds, and needs the items of one folder to stand
// together.
std::vector<Item> items() {
    std::vector<Item> out;
    out.push_back({"scenery/shelters/hut.ai",
                   "scenery",
                   {"shelters"},
                   5740,
                   u"Rest Hut",
                   350,
                   "cCapacity = 2\r\ncFootprintX = 2\r\ncFootprintY = 2\r\n"});
    out.push_back({"scenery/shelters/cave.ai",
                   "scenery",
                   {"shelters"},
                   5741,
                   u"Rock Cave",
                   600,
                   "cCapacity = 4\r\ncFootprintX = 4\r\ncFootprintY = 4\r\n"});
    out.push_back({"scenery/showtoys/hoop.ai", "toy", {"showtoys"}, 5742, u"Show Hoop", 120, ""});
    out.push_back({"scenery/showtoys/buoy.ai", "toy", {"showtoys"}, 5743, u"Show Buoy", 90, ""});
    // Flower outside, colour inside, so a bed stands at 4 + k * 8 + c. Pink daisies (k = 2, c = 3)
    // are item 23, with id 5769, cost 24 and the file pinkdaisies.ai.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 8; ++c)
            out.push_back({std::string("scenery/flowers/") + kColours[c].file + kFlowerFiles[k] + ".ai",
                           "scenery",
                           {"foliage"},
                           kFlowerNameIds + k * 8 + c,
                           std::u16string(kColours[c].name) + u" " + kFlowers[k],
                           20 + k * 2,
                           ""});
    return out;
}

// An item's picture in the buy list, and the same drawing standing on the ground in the four views
// ("objects/<name>/idle", the animation a placed object of that name shows).
void itemArt(SampleGameBuilder& b, const Item& item, const std::function<void(Picture&)>& draw) {
    Picture p(40, 40);
    draw(p);
    // The outline comes after the drawing because it has to go round the finished shape.
    p.outline(kInk);
    addStillAnimation(b, kArchive, itemPicture(item.file), p, kThemePalette);
    const std::string base = item.file.substr(item.file.rfind('/') + 1);
    const std::string name = base.substr(0, base.size() - 3);
    const std::string folder = "objects/" + name + "/idle";
    const char* const views[] = {"NE", "SE", "SW", "NW"};
    // The box is the 40 x 40 picture measured from its pixel (20, 36): 0 - 20, 40 - 20, 0 - 36 and
    // 40 - 36. The frame below is made with the same point, so the two must change together.
    b.addToArchive(
        "objects.kxd", folder + "/idle.ani",
        testkit::aniFile({{"objects", name, "idle"}, {std::begin(views), std::end(views)}, -20, 20, -36, 4}));
    testkit::ArtFile art;
    art.form = testkit::ArtFile::Form::B;
    art.palette = kThemePalette;
    art.frames = {p.frame(20, 36)};
    // Encoded once and stored under all four views, so the object looks the same from every side.
    const std::string frame = testkit::graphicFile(art);
    for (const char* view : views)
        b.addToArchive("objects.kxd", folder + "/" + view, frame);
}

void addItems(SampleGameBuilder& b) {
    const std::vector<Item> list = items();
    std::string registry = "; The adopt window's shelters and show props and the garden centre's flower beds\r\n";
    // The goal names [panels], whose targa names [panelItems]. That section must stay last in the
    // text, as the loop below appends its id lines to the end.
    std::string unlocks = "[goals]\r\ngoal = panels\r\n\r\n[panels]\r\nvalue = 0\r\ntarga = panelItems\r\n\r\n"
                          "[panelItems]\r\n";
    std::string section;
    for (const Item& item : list) {
        const std::string folder = item.file.substr(0, item.file.rfind('/'));
        // A heading is written only when the folder differs from the item before; the empty start
        // makes the first item open one. Items of one folder that were not adjacent would repeat
        // their heading.
        if (folder != section) {
            section = folder;
            registry += "[" + folder.substr(folder.rfind('/') + 1) + "]\r\n";
        }
        const std::string base = item.file.substr(item.file.rfind('/') + 1);
        registry += base.substr(0, base.size() - 3) + " = " + item.file + "\r\n";
        unlocks += "id = " + std::to_string(item.nameId) + "\r\n";
        b.addToArchive("scenery.kxd", item.file, definition(item));
    }
    b.addToArchive("items.kxd", "samplepanels.cfg", registry);
    b.addToArchive("items.kxd", "freeform/unlockpanels.scn", unlocks);

    // The hand-drawn pictures go by position in items(): hut, cave, hoop, buoy.
    itemArt(b, list[0], [](Picture& p) {
        p.polygon({{4, 22}, {20, 6}, {36, 22}}, kBrown);
        p.rect(8, 22, 32, 36, kLightBrown);
        p.rect(16, 26, 24, 36, kDarkBrown);
    });
    itemArt(b, list[1], [](Picture& p) {
        p.ellipse(20, 24, 18, 14, kStone);
        p.ellipse(14, 18, 6, 4, kLightStone);
        p.ellipse(20, 30, 8, 8, kNearBlack);
    });
    itemArt(b, list[2], [](Picture& p) {
        p.ring(20, 20, 15, 15, 4, kRed);
        p.rect(18, 4, 22, 8, kWhiteTone);
        p.rect(18, 32, 22, 36, kWhiteTone);
    });
    itemArt(b, list[3], [](Picture& p) {
        p.ellipse(20, 26, 12, 10, kOrange);
        p.rect(8, 24, 32, 27, kWhiteTone);
        p.line(20, 16, 20, 4, kDarkStone, 2);
    });
    for (size_t i = 4; i < list.size(); ++i) {
        // Undoes the numbering of items(): item 23 gives 19 / 8 = 2 and 19 % 8 = 3, the pink
        // daisies again.
        const int k = static_cast<int>(i - 4) / 8, c = static_cast<int>(i - 4) % 8;
        itemArt(b, list[i], [k, c](Picture& p) { flowerBed(p, k, kColours[c].index); });
    }
}

// Makes the icons and name texts that terrainPaintKeys refers to; the paths and ids are built
// separately in both and must agree.
void addTerrainArt(SampleGameBuilder& b) {
    for (int type = 0; type < 18; ++type) {
        const PaintKind& k = kPaint[type];
        if (!k.name)
            continue;
        say(kPaintNameIds + type, k.label);
        Picture p(40, 40);
        p.polygon({{20, 6}, {38, 20}, {20, 34}, {2, 20}}, k.colour);
        p.outline(kInk);
        addStillAnimation(b, kArchive, std::string("ui/sample/terrain/") + k.name, p, kThemePalette);
    }
    // The brush sizes: a square of one to four tiles.
    for (int size = 1; size <= 4; ++size) {
        Picture p(30, 30);
        // The half diagonal is 6, 9, 12 or 15 pixels, so the largest diamond just fills the 30
        // pixel picture; a fifth size would need a larger one.
        const int half = 3 + size * 3;
        p.polygon({{15.0, 15.0 - half}, {15.0 + half, 15.0}, {15.0, 15.0 + half}, {15.0 - half, 15.0}}, kCream);
        p.outline(kInk);
        addStillAnimation(b, kArchive, "ui/sample/terrain/brush" + std::to_string(size), p, kThemePalette);
    }
}

// The content filter's list window: the four packs in a list box under the window whose filter button was
// pressed (beside the adopt window's caption).
std::string packList() {
    const int w = 127, h = 94;
    // The offsets come to x = 184 and y = -288, negative because the adopt window rises above the
    // dock's top.
    Layout l = Layout::bare({{"id", "22900"},
                             {"layer", "3"},
                             {"anchor", std::to_string(kDockId)},
                             {"x", std::to_string(4 + 280 - 100)},
                             // Under the filter button of the adopt window, which is 362 high and stands
                             // 8 over the dock's top.
                             {"y", std::to_string(-(8 + 362) + 82)},
                             {"dx", std::to_string(w)},
                             {"dy", std::to_string(h)}});
    l.element("background", "UIImage", {{"normal", sample::picture("well", w, h)}, {"x", "0"}, {"y", "0"}});
    // The list leaves 4 pixels free at the sides and 2 above and below. Its 90 is h - 4 written
    // out, so it has to follow a change of h.
    Keys keys = join(at(22900, 4, 2, w - 8, 90), fontKeys(kText));
    keys = join(keys, testkit::LytWriter::colour("selectcolor", 255, 255, 255));
    keys = join(keys, testkit::LytWriter::colour("highlightcolor", 120, 150, 110));
    keys = join(keys, testkit::LytWriter::colour("selectbackcolor", 84, 110, 70));
    keys.emplace_back("transparent", "1");
    l.element("list", "UIListBox", keys);
    return l.text();
}

} // namespace

// Gives an empty string for a type outside 0 to 17 and for the cliff face. The range is tested
// first, so the table is not read outside its bounds.
std::string terrainPaintKeys(int type) {
    if (type < 0 || type >= 18 || !kPaint[type].name)
        return {};
    // Type 9 gives the icon ui/sample/terrain/water, helpid 5729, cost 12 and the extra water=1
    // line, which only the two water types have.
    return std::string("icon=ui/sample/terrain/") + kPaint[type].name +
           "\r\nhelpid=" + std::to_string(kPaintNameIds + type) + "\r\ncost=" + std::to_string(kPaint[type].cost) +
           "\r\n" + (type == 9 || type == 10 ? "water=1\r\n" : "");
}

void addPanelContent(SampleGameBuilder& b) {
    // The animals' dung by its name: what a keeper's list of dirt names (cDirt) rakes up.
    b.addToArchive("scenery.kxd", "scenery/other/poo.ai",
                   "[Global]\r\nType = scenery\r\n\r\n[Characteristics/Integers]\r\ncNameID = 5130\r\n"
                   "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Dung\r\n");
    addItems(b);
    addTerrainArt(b);
    b.addToArchive(kArchive, "ui/xpac.lyt", packList());
}

} // namespace sample

} // namespace kx1
