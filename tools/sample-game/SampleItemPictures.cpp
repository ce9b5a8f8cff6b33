// The pictures of the buy lists, one per item, drawn by code: each animal's shape in its colours, a stand,
// trees, rocks, fences, a path and the staff in their work clothes. Each item's definition names its
// picture ("ui/sample/items/" and the item's file name). The goods that the stands sell have theirs too.

#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

// Paints small pictures in code and stores each as a one-picture animation in the sample game's
// archive. Two tables pair an archive name with a painter, and most painters are thin calls to
// shared shape helpers with different colours and figures. addItemPictures walks both tables,
// gives each painter a fresh canvas, outlines the result and hands it to the builder. itemPicture
// derives the matching name from a definition's file path, so its prefix and the table names must
// stay in step. The helpers use fixed coordinates for a 40 x 40 canvas, so changing this size
// alone does not rescale them.
constexpr int kSize = 40;

} // namespace

// Builds a four-legged animal facing right, from the back layers to the front. Head and body
// heights come from integer division: a neck of 6 gives top 14, and a leg length of 8 gives bodyY
// 20 with the legs ending at 20 + 4 + 8 = 32. Three more units of leg thus raise the body by one
// and lower the feet by two. It stands outside the unnamed namespaces, so other source files can
// link to it.
void beast(Picture& p, const Beast& b) {
    const int top = 16 - b.neck / 3, bodyY = 22 - b.legLength / 3;
    for (int leg : {11, 15, 25, 29})
        p.rect(leg, bodyY + 2, leg + 3, bodyY + 4 + b.legLength, b.dark);
    // The body goes over the legs, which start two rows below its centre, so their square tops are
    // hidden. The stripes must follow the body for the same reason.
    p.ellipse(20, bodyY, 12, 7, b.body);
    if (b.stripes)
        for (int x : {14, 19, 24})
            p.rect(x, bodyY - 6, x + 2, bodyY + 5, b.dark);
    // The tail leaves the body's left end and rises as it lengthens: 14 ends 7 pixels to the left
    // and 4 up, at x 1. Zero draws no tail at all.
    if (b.tail > 0)
        p.line(8, bodyY - 1, 8 - b.tail / 2, bodyY - 1 - b.tail / 3, b.body, 3);
    // The neck joins two points that move independently, one on the body and one in the head, so
    // head and body stay connected for different neck and leg lengths.
    p.line(29, bodyY - 3, 31, top + 4, b.body, 5);
    p.ellipse(32, top + 2, 5, 4, b.body);
    p.rect(35, top + 2, 38, top + 5, b.dark); // the muzzle
    p.set(32, top + 1, kInk);
    // The ears start one row below the head's upper edge, which lies at top - 2, so no gap shows
    // between them and the head.
    if (b.ears) {
        p.polygon({{28.5, top - 1.0}, {30.5, top - 7.0}, {32.5, top - 1.0}}, b.body);
        p.polygon({{32.5, top - 1.0}, {34.5, top - 7.0}, {36.5, top - 1.0}}, b.body);
    }
}

namespace {

// Draws a long-necked wader or a squat hen from one body. The feet stay at row 37 in both, so
// legTop sets the leg length: 13 rows when tall, 9 otherwise.
void bird(Picture& p, int body, int wing, int legs, bool tall) {
    const int legTop = tall ? 24 : 28;
    p.line(17, legTop, 15, 37, legs, 2);
    p.line(22, legTop, 24, 37, legs, 2);
    p.ellipse(19, legTop - 4, 10, 7, body);
    p.ellipse(16, legTop - 5, 7, 4, wing);
    if (tall) {
        // The tall bird's head, beak and eye have fixed rows, and only the lower end of the neck
        // follows legTop. The short bird's head moves with legTop as a whole.
        p.line(25, legTop - 8, 28, 8, body, 3);
        p.ellipse(29, 7, 4, 3, body);
        p.polygon({{32, 6}, {39, 8}, {32, 9}}, kYellow);
    } else {
        p.ellipse(28, legTop - 10, 5, 5, body);
        p.polygon({{32, legTop - 11.0}, {37, legTop - 9.0}, {32, legTop - 7.0}}, kOrange);
        p.polygon({{26, legTop - 15.0}, {28, legTop - 19.0}, {30, legTop - 15.0}}, kRed); // the comb
    }
    // The eye comes last so that neither head covers it: row 6 for the tall bird, 28 - 11 = 17 for
    // the short one.
    p.set(29, tall ? 6 : legTop - 11, kInk);
}

// No position depends on an argument, and the walrus entry relies on that when it adds its tusks
// at fixed points on this head.
void seal(Picture& p, int body, int dark) {
    p.ellipse(20, 28, 15, 7, body);
    p.ellipse(31, 20, 6, 6, body);
    p.polygon({{4, 30}, {0, 24}, {2, 34}}, dark);
    p.polygon({{16, 32}, {12, 38}, {22, 35}}, dark);
    p.set(33, 18, kInk);
    p.set(36, 21, kInk);
}

// A hammerhead seen from above: the body, its fins and tail, the broad head across with an eye at each end.
void hammerhead(Picture& p) {
    p.polygon({{2, 12}, {10, 20}, {2, 28}}, kDarkStone); // the tail
    p.polygon({{16, 20}, {22, 8}, {26, 20}}, kDarkStone);
    p.polygon({{16, 20}, {22, 32}, {26, 20}}, kDarkStone);
    // The body follows the fins and tail so that it covers their inner edges and they seem to grow
    // out of it.
    p.ellipse(20, 20, 13, 5, kStone);
    p.rect(32, 11, 37, 30, kStone);
    p.set(35, 12, kInk);
    p.set(35, 28, kInk);
}

void glider(Picture& p) {
    p.polygon({{2, 20}, {20, 8}, {38, 20}, {20, 28}}, kBlue);
    // The lighter middle shares its top and bottom points with the wings, and both eyes at row 14
    // fall inside it.
    p.polygon({{20, 8}, {26, 14}, {20, 28}, {14, 14}}, kLightBlue);
    p.line(20, 28, 24, 38, kDarkBlue, 2);
    p.set(17, 14, kInk);
    p.set(23, 14, kInk);
}

void tree(Picture& p, bool birch) {
    if (birch) {
        p.rect(18, 14, 22, 38, kWhiteTone);
        // Bark bands start at rows 18, 23, 28 and 33 and stop one pixel short of the trunk's right
        // edge. The crown is painted afterwards and hides the topmost band.
        for (int y = 18; y < 38; y += 5)
            p.rect(18, y, 21, y + 1, kInk);
        p.ellipse(20, 12, 9, 11, kLightLeaf);
        p.ellipse(16, 16, 5, 5, kLeaf);
    } else {
        p.rect(17, 22, 23, 38, kBrown);
        p.ellipse(20, 15, 16, 12, kLeaf);
        p.ellipse(14, 12, 6, 5, kLightLeaf);
        p.ellipse(26, 18, 6, 5, kDarkLeaf);
    }
}

void rock(Picture& p, bool pebbles) {
    if (pebbles) {
        // Only the first entry names std::tuple; the list's element type is deduced from it and
        // the other braces convert to that type. Each stone is flattened by two rows, and its
        // highlight is half as wide: radius 6 gives a 6 by 4 stone with a highlight of 3 by 1.
        for (auto [x, y, r] : {std::tuple{10, 30, 6}, {22, 32, 5}, {30, 26, 6}, {16, 22, 4}}) {
            p.ellipse(x, y, r, r - 2, kStone);
            p.ellipse(x - 1, y - 1, r / 2, 1, kLightStone);
        }
    } else {
        p.polygon({{4, 36}, {8, 16}, {18, 8}, {32, 12}, {37, 36}}, kStone);
        p.polygon({{10, 18}, {18, 11}, {26, 13}, {18, 18}}, kLightStone);
        p.polygon({{26, 22}, {34, 18}, {36, 36}, {28, 36}}, kDarkStone);
    }
}

// Chooses one of three looks, testing stone before glass, so stone wins if both flags are set.
// With neither flag it draws posts and rails.
void fence(Picture& p, int colour, int light, bool glass, bool stone) {
    if (stone) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                // Odd rows shift by 4 pixels to stagger the joints. In row 1 the last block starts
                // at 2 + 27 + 4 = 33 and would end at 41, hence the limit of 38 below.
                const int x = 2 + col * 9 + (row % 2) * 4, y = 12 + row * 6;
                p.rect(x, y, std::min(x + 8, 38), y + 5, (row + col) % 2 ? colour : light);
            }
        return;
    }
    if (glass) {
        p.rect(2, 8, 38, 36, light);
        p.rect(2, 8, 38, 11, colour);
        p.rect(2, 33, 38, 36, colour);
        p.line(8, 30, 16, 14, kWhiteTone, 2);
        return;
    }
    for (int post : {4, 17, 30})
        p.rect(post, 8, post + 6, 38, colour);
    // The rails come after the posts so that they run across them unbroken.
    p.rect(2, 14, 38, 18, light);
    p.rect(2, 26, 38, 30, light);
}

void stand(Picture& p, int roof) {
    p.rect(6, 18, 34, 38, kLightBrown);
    p.rect(10, 24, 30, 30, kDarkBrown); // the counter's opening
    // Four pairs of coloured and white stripes, each pair 8 pixels wide, fill the awning from x 4
    // to 36. The restaurant's sign ends at row 9, just above it.
    for (int x = 4; x < 36; x += 8) {
        p.rect(x, 10, x + 4, 18, roof);
        p.rect(x + 4, 10, x + 8, 18, kWhiteTone);
    }
    p.rect(8, 30, 32, 33, kBrown);
}

void person(Picture& p, int shirt, int trousers, int hat) {
    p.ellipse(20, 9, 5, 5, kSkin);
    // The hat is painted over the top of the head, while the eyes at row 9 stay below its brim.
    p.rect(14, 3, 26, 6, hat);
    p.polygon({{11, 30}, {13, 16}, {27, 16}, {29, 30}}, shirt);
    p.rect(14, 30, 19, 39, trousers);
    p.rect(21, 30, 26, 39, trousers);
    p.set(18, 9, kInk);
    p.set(22, 9, kInk);
}

const std::vector<std::pair<std::string, std::function<void(Picture&)>>>& pictures() {
    static const std::vector<std::pair<std::string, std::function<void(Picture&)>>> table = {
        {"ui/sample/items/heron", [](Picture& p) { bird(p, kLightStone, kStone, kYellow, true); }},
        {"animals/heron/icon/m", [](Picture& p) { bird(p, kLightStone, kStone, kYellow, true); }},
        {"ui/sample/items/fox",
         [](Picture& p) {
             beast(p, {kOrange, kDarkBrown, 8, 6, 14, true, false});
         }},
        {"ui/sample/items/lizard",
         [](Picture& p) {
             beast(p, {kLeaf, kDarkLeaf, 3, 0, 18, false, true});
         }},
        {"ui/sample/items/seal", [](Picture& p) { seal(p, kStone, kDarkStone); }},
        {"ui/sample/items/otter",
         [](Picture& p) {
             beast(p, {kBrown, kDarkBrown, 4, 2, 16, false, false});
         }},
        {"ui/sample/items/ambler",
         [](Picture& p) {
             beast(p, {kLightBrown, kDarkBrown, 9, 4, 6, false, true});
         }},
        {"ui/sample/items/glider", glider},
        {"ui/sample/items/hippo",
         [](Picture& p) {
             // Details added after beast sit at fixed coordinates, here and in the entries below.
             // They do not follow when the animal's figures or beast's head formulas change, so
             // check them together.
             beast(p, {kPurple, kDarkStone, 3, 0, 4, false, false});
             p.ellipse(36, 20, 3, 2, kPink); // the broad muzzle
         }},
        {"ui/sample/items/blackbr",
         [](Picture& p) {
             beast(p, {kNearBlack, kDarkStone, 5, 0, 0, false, false});
             p.ellipse(29, 12, 2, 2, kNearBlack); // a round ear
             // These are the coordinates beast gives the muzzle when top is 16, so the lighter
             // colour replaces the dark one exactly.
             p.rect(35, 18, 38, 21, kLightBrown);
         }},
        {"ui/sample/items/walrus",
         [](Picture& p) {
             seal(p, kLightBrown, kBrown);
             p.line(34, 24, 34, 34, kWhiteTone, 2); // the tusks
             p.line(37, 23, 38, 33, kWhiteTone, 2);
         }},
        {"ui/sample/items/gazelle",
         [](Picture& p) {
             beast(p, {kSand, kBrown, 10, 8, 4, false, false});
             p.line(30, 13, 27, 4, kDarkBrown, 2); // the horns
             p.line(33, 13, 31, 3, kDarkBrown, 2);
         }},
        {"ui/sample/items/komodo",
         [](Picture& p) {
             beast(p, {kDarkStone, kBrown, 2, 0, 18, false, false});
             p.rect(38, 20, 40, 21, kRed); // the tongue
         }},
        {"ui/sample/items/hhshark", hammerhead},
        {"ui/sample/items/dunehen", [](Picture& p) { bird(p, kSand, kLightBrown, kOrange, false); }},
        {"ui/sample/items/snack", [](Picture& p) { stand(p, kRed); }},
        {"ui/sample/items/restrant",
         [](Picture& p) {
             stand(p, kBlue);
             p.rect(14, 2, 26, 9, kYellow);
         }},
        {"ui/sample/items/zoogate",
         [](Picture& p) {
             p.rect(4, 10, 10, 38, kStone);
             p.rect(30, 10, 36, 38, kStone);
             p.rect(4, 8, 36, 14, kBrown);
             p.rect(14, 2, 26, 9, kLeaf);
         }},
        {"ui/sample/items/oak", [](Picture& p) { tree(p, false); }},
        {"ui/sample/items/birch", [](Picture& p) { tree(p, true); }},
        {"ui/sample/items/boulder", [](Picture& p) { rock(p, false); }},
        {"ui/sample/items/pebbles", [](Picture& p) { rock(p, true); }},
        {"ui/sample/items/ball",
         [](Picture& p) {
             p.ellipse(20, 22, 14, 14, kRed);
             // The band's corners follow the ball's edge. At row 22 the half width is the full 14,
             // giving x 6 and 34; at row 14 it is the root of 196 - 64, about 11.5, close to x 8
             // and 32.
             p.polygon({{8, 14}, {32, 14}, {34, 22}, {6, 22}}, kYellow);
             p.ellipse(15, 16, 3, 2, kWhiteTone);
         }},
        {"ui/sample/items/hay",
         [](Picture& p) {
             p.rect(4, 14, 36, 36, kYellow);
             for (int y = 18; y < 36; y += 5)
                 p.rect(4, y, 36, y + 1, kGold);
             // The two straps follow the straw lines so that they cross over them.
             p.rect(12, 14, 15, 36, kBrown);
             p.rect(25, 14, 28, 36, kBrown);
         }},
        {"ui/sample/items/bench",
         [](Picture& p) {
             p.rect(4, 18, 36, 22, kLightBrown);
             p.rect(4, 10, 36, 14, kLightBrown);
             p.rect(6, 22, 9, 34, kDarkStone);
             p.rect(31, 22, 34, 34, kDarkStone);
         }},
        {"ui/sample/items/woodbench",
         [](Picture& p) {
             p.rect(4, 18, 36, 22, kBrown);
             p.rect(4, 10, 36, 14, kBrown);
             p.rect(6, 22, 9, 34, kDarkBrown);
             p.rect(31, 22, 34, 34, kDarkBrown);
         }},
        {"ui/sample/items/trshcan",
         [](Picture& p) {
             p.polygon({{10, 12}, {30, 12}, {27, 38}, {13, 38}}, kLeaf);
             p.rect(8, 8, 32, 12, kDarkLeaf);
             for (int x : {15, 20, 25})
                 p.rect(x, 15, x + 1, 35, kDarkLeaf);
         }},
        {"ui/sample/items/wood", [](Picture& p) { fence(p, kBrown, kLightBrown, false, false); }},
        {"ui/sample/items/samplefence", [](Picture& p) { fence(p, kLightBrown, kSand, false, false); }},
        {"ui/sample/items/tank", [](Picture& p) { fence(p, kDarkBlue, kLightBlue, true, false); }},
        {"ui/sample/items/sampletankwall", [](Picture& p) { fence(p, kBlue, kLightBlue, true, false); }},
        {"ui/sample/items/tankwal2", [](Picture& p) { fence(p, kDarkBlue, kTeal, true, false); }},
        {"ui/sample/items/tankwal3", [](Picture& p) { fence(p, kTeal, kLightBlue, true, false); }},
        {"ui/sample/items/atltank", [](Picture& p) { fence(p, kDarkBlue, kBlue, true, false); }},
        {"ui/sample/items/tankwall", [](Picture& p) { fence(p, kNearBlack, kLightBlue, true, false); }},
        {"ui/sample/items/samplezoowall", [](Picture& p) { fence(p, kStone, kLightStone, false, true); }},
        {"ui/sample/items/gravel",
         [](Picture& p) {
             p.polygon({{20, 6}, {38, 20}, {20, 34}, {2, 20}}, kSand);
             for (auto [x, y] : {std::pair{14, 16}, {22, 12}, {26, 22}, {18, 26}, {10, 21}, {30, 18}})
                 p.rect(x, y, x + 2, y + 2, kStone);
         }},
        {"staff/keeper/icon/icon", [](Picture& p) { person(p, kLeaf, kBrown, kDarkLeaf); }},
        {"staff/keeper/icon/f", [](Picture& p) { person(p, kLightLeaf, kBrown, kDarkLeaf); }},
        {"staff/keeper/icon/f2", [](Picture& p) { person(p, kLightLeaf, kDarkBrown, kLeaf); }},
        {"staff/handyman/icon/icon", [](Picture& p) { person(p, kOrange, kDarkBlue, kYellow); }},
        {"staff/guide/icon/icon", [](Picture& p) { person(p, kBlue, kDarkStone, kRed); }},
    };
    return table;
}

// What the stands sell, smaller, to fit the shop window's row.
const std::vector<std::pair<std::string, std::function<void(Picture&)>>>& goods() {
    // These painters get a 32 x 32 canvas, so their coordinates must stay below 32. The table is
    // built on the first call and kept, as is the one in pictures.
    static const std::vector<std::pair<std::string, std::function<void(Picture&)>>> table = {
        {"ui/sample/items/hotdog",
         [](Picture& p) {
             p.ellipse(16, 18, 14, 7, kLightBrown);
             p.line(4, 15, 28, 15, kDarkRed, 4);
             p.line(7, 13, 25, 13, kYellow);
         }},
        {"ui/sample/items/lemonade",
         [](Picture& p) {
             p.polygon({{8, 8}, {24, 8}, {22, 30}, {10, 30}}, kWhiteTone);
             p.polygon({{9, 13}, {23, 13}, {22, 29}, {10, 29}}, kYellow);
             p.line(19, 2, 17, 20, kRed, 2);
         }},
    };
    return table;
}

} // namespace

// Keeps the last path component without its final extension: "animals/zebra.ai" gives
// "ui/sample/items/zebra". Only forward slashes separate folders, and of two dots only the last
// one cuts, so "a.b.ai" gives "a.b".
std::string itemPicture(const std::string& file) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    // Without a slash the name starts at 0. A dot before this point belongs to a folder, so for
    // "a.b/c" it is ignored and the whole of "c" is kept.
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return "ui/sample/items/" +
           file.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

// Names go to the builder in table order without a check for repeats, so each must be unique
// across both tables.
void addItemPictures(SampleGameBuilder& b) {
    for (const auto& [name, draw] : pictures()) {
        Picture p(kSize, kSize);
        draw(p);
        // The outline comes after the painter so that it applies to the finished shape, added
        // details included.
        p.outline(kInk);
        addStillAnimation(b, kArchive, name, p, kThemePalette);
    }
    for (const auto& [name, draw] : goods()) {
        Picture p(32, 32);
        draw(p);
        p.outline(kInk);
        addStillAnimation(b, kArchive, name, p, kThemePalette);
    }
}

} // namespace sample

} // namespace kx1
