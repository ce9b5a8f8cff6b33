// What the everything zoo needs of the sample game beyond the rest of it: the rubble a wrecked building leaves,
// the goods a guest may hold (a burger and a stuffed panda), the orca ball in the buy lists, the flyers' types as
// the base game files them, and the registry
// lines of the base game's types that the zoo saves without a definition of their own here (the dung and litter
// objects, the maps' road paths).

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ArtFile;

const char kPalette[] = "objects/sampleobjects/objects.pal";
// The palette's shades (SampleObjects): the shadow, then eight shades each of brick, wood, leaf, metal and bark.
constexpr int kShadow = 1, kBrick = 2, kWood = 10, kMetal = 26;

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

const char kRegistry[] = "; Base-game types the everything zoo saves: the ground's dung and litter, the maps' roads\r\n"
                         "[other]\r\n"
                         "poo = scenery/other/poo.ai\r\n"
                         "dinopoo = scenery/other/dinopoo.ai\r\n"
                         "trash = scenery/other/trash.ai\r\n"
                         "[toys]\r\n"
                         "orcaball = scenery/toys/orcaball.ai\r\n"
                         "[paths]\r\n"
                         "sampleasphalt = paths/sampleasphalt.ai\r\n"
                         "sampledirt = paths/sampledirt.ai\r\n";

// A heap of rubble: broken blocks of one shade over a dust shadow, its shape varied by `seed`.
std::vector<int> heap(int w, int h, int colour, int seed) {
    std::vector<int> px(size_t(w) * size_t(h), -1);
    auto rect = [&](int x0, int y0, int x1, int y1, int index) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = index;
    };
    rect(2, h - 8, w - 2, h - 2, kShadow);
    for (int i = 0; i < 6; ++i) {
        const int bx = 3 + (i * 7 + seed * 5) % std::max(w - 12, 1), by = h - 14 - (i % 3) * 4;
        rect(bx, by, bx + 8, by + 6, colour + 2 + (i + seed) % 5);
    }
    return px;
}

void addRubbleArt(SampleGameBuilder& b, const std::string& name, int w, int h, int colour, int seed) {
    const std::string folder = "objects/" + name + "/idle";
    b.addToArchive(
        "objects.kxd", folder + "/idle.ani",
        testkit::aniFile(
            {{"objects", name, "idle"}, {std::begin(kViews), std::end(kViews)}, -w / 2, w / 2, -(h - 4), 4}));
    for (int v = 0; v < 4; ++v) {
        const std::vector<int> px = heap(w, h, colour, seed + v);
        ArtFile f;
        f.form = ArtFile::Form::B;
        f.palette = kPalette;
        f.frames = {testkit::frameFromPicture(
            w, h, [&px, w](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }, int16_t(w / 2),
            int16_t(h - 4))};
        b.addToArchive("objects.kxd", folder + "/" + kViews[v], testkit::graphicFile(f));
    }
}

} // namespace

void addEverythingZooContent(SampleGameBuilder& b) {
    b.addToArchive("scenery.kxd", "everything.cfg", kRegistry);
    // The pieces a wrecked building leaves: four large heaps, a small one.
    addRubbleArt(b, "brubble1", 40, 28, kBrick, 1);
    addRubbleArt(b, "brubble2", 40, 28, kWood, 2);
    addRubbleArt(b, "brubble3", 40, 28, kMetal, 3);
    addRubbleArt(b, "brubble4", 40, 28, kBrick, 4);
    addRubbleArt(b, "brubls1", 24, 20, kMetal, 5);
    // The flyer types as the base game knows them, so that a flyer in the sky is saved in its part of a zoo.
    for (const char* flyer : {"bird", "bluejay", "crow", "seagull", "parrot", "vulture", "biplane", "witch", "santa"})
        b.addToArchive("scenery.kxd", std::string("ambient/") + flyer + ".ai",
                       std::string("; Sample flyer written for the KX1-Engine test game\r\n[Global]\r\nType = "
                                   "ambient\r\n\r\n[Characteristics/Strings]\r\ncFlyer = ") +
                           flyer + "\r\n");
    b.addToArchive("items.kxd", "items/burger.cfg",
                   "[characteristics]\r\nnameid = 5215\r\nicon = ui/sample/items/hotdog\r\nhungerdelta = -50\r\n"
                   "adulthappydelta = 5\r\nchildhappydelta = 5\r\ntrashwhenconsumed = 1\r\n");
    b.addToArchive("items.kxd", "items/stufpand.cfg",
                   "[characteristics]\r\nnameid = 5216\r\nicon = ui/sample/items/hotdog\r\nadulthappydelta = 4\r\n"
                   "childhappydelta = 10\r\n");
}

} // namespace kx1::sample
